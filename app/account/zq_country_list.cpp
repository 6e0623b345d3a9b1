#include "app/account/zq_country_list.h"

#include <plist/plist.h>
#include <unicode/alphaindex.h>
#include <unicode/locid.h>
#include <unicode/unistr.h>

#include <cstdlib>
#include <memory>
#include <mutex>
#include <set>
#include <utility>

#include "app/account/zq_country_code_support_bean.h"
#include "app/cloud/zq_account_api.h"
#include "app/cloud/zq_plist_file.h"
#include "platform/foundation/localizer.h"

// Made by the build from resources/*.plist.
const std::map<std::string, std::string> &zqCountryResourceTexts();

namespace {

zqplist::Plist parseDictionary(const std::string &xml) {
  plist_t root = nullptr;
  plist_from_xml(xml.data(), static_cast<uint32_t>(xml.size()), &root);
  zqplist::Plist tree = zqplist::own(root);
  if (tree && plist_get_node_type(tree.get()) != PLIST_DICT) return zqplist::own(nullptr);
  return tree;
}

// Calls `each` with every key and value of the dictionary.
template <typename Each>
void forEachEntry(plist_t dict, Each each) {
  plist_dict_iter it = nullptr;
  plist_dict_new_iter(dict, &it);
  if (!it) return;
  for (;;) {
    char *key = nullptr;
    plist_t value = nullptr;
    plist_dict_next_item(dict, it, &key, &value);
    if (!key) break;
    std::string name(key);
    free(key);
    each(name, value);
  }
  free(it);
}

// The shipped tables are compiled in and never change: each is read once,
// not on every lookup.
const ZQCountryDictionary &shipped(const std::string &name) {
  static const std::map<std::string, ZQCountryDictionary> tables = [] {
    std::map<std::string, ZQCountryDictionary> read;
    for (const char *table : {"CodeByCountry", "CountryByCode", "PhoneByCountry"}) {
      const std::string *xml = zqCountryResource(table);
      read[table] = xml ? zqReadCountryDictionary(*xml) : ZQCountryDictionary{};
    }
    return read;
  }();
  static const ZQCountryDictionary none;
  auto it = tables.find(name);
  return it == tables.end() ? none : it->second;
}

// The tables as the user reads them: the shipped ones hold English names;
// in another language each region is named as ICU names it there, and the
// list is sectioned by that language's index letters (Chinese by pinyin).
// The English names stay keys of the name lookups, so that a name stored
// before (a login record, a label) still finds its code.
struct ShownTables {
  ZQCountryDictionary codeByCountry, countryByCode, phoneByCountry;
  ZQCountrySections sections;
};

// The user's first language as an ICU tag; "" for English, which the
// shipped names already are.
std::string shownLanguage() {
  const std::vector<std::string> languages = platform::Localizer::preferredLanguages();
  const std::string first = languages.empty() ? std::string("en") : languages.front();
  if (first.empty() || first == "en" || first.rfind("en-", 0) == 0) return "";
  return first;
}

std::string utf8(const icu::UnicodeString &text) {
  std::string out;
  text.toUTF8String(out);
  return out;
}

ShownTables localTables(const std::string &language) {
  const ZQCountryDictionary &codes = shipped("CodeByCountry");
  const ZQCountryDictionary &names = shipped("CountryByCode");
  const ZQCountryDictionary &phones = shipped("PhoneByCountry");
  ShownTables t{codes, {}, phones, {}};
  UErrorCode status = U_ZERO_ERROR;
  icu::Locale in = icu::Locale::forLanguageTag(language, status);
  if (U_FAILURE(status)) in = icu::Locale::getChinese();
  status = U_ZERO_ERROR;
  std::map<std::string, std::string> shownOf;  // English name -> shown name
  std::set<std::string> taken;
  for (const auto &[code, english] : names) {
    icu::UnicodeString name;
    icu::Locale("und", code.c_str()).getDisplayCountry(in, name);
    std::string shown = utf8(name);
    // ICU answers the code itself for a region it cannot name; two
    // regions never share a shown name.
    if (shown.empty() || shown == code || !taken.insert(shown).second) shown = english;
    shownOf[english] = shown;
    t.countryByCode[code] = shown;
    t.codeByCountry[shown] = code;
    if (auto phone = phones.find(english); phone != phones.end())
      t.phoneByCountry[shown] = phone->second;
  }
  icu::AlphabeticIndex index(in, status);
  const std::string *xml = zqCountryResource("CountryListSortedEn");
  const ZQCountrySections english = xml ? zqReadCountrySections(*xml) : ZQCountrySections{};
  for (const auto &[title, list] : english)
    for (const std::string &name : list) {
      auto it = shownOf.find(name);
      index.addRecord(icu::UnicodeString::fromUTF8(it == shownOf.end() ? name : it->second),
                      nullptr, status);
    }
  if (U_FAILURE(status)) {
    // Without the language's index the regions keep the English sections.
    t.sections.clear();
    for (const auto &[title, list] : english)
      for (const std::string &name : list) {
        auto it = shownOf.find(name);
        t.sections[title].push_back(it == shownOf.end() ? name : it->second);
      }
    return t;
  }
  while (index.nextBucket(status))
    while (index.nextRecord(status))
      t.sections[utf8(index.getBucketLabel())].push_back(utf8(index.getRecordName()));
  return t;
}

// The tables in the user's language, made once a language.
const ShownTables &shown() {
  static std::mutex mutex;
  static std::map<std::string, std::unique_ptr<ShownTables>> made;
  const std::string language = shownLanguage();
  std::lock_guard<std::mutex> lock(mutex);
  std::unique_ptr<ShownTables> &t = made[language];
  if (!t) {
    if (language.empty()) {
      const std::string *xml = zqCountryResource("CountryListSortedEn");
      t = std::make_unique<ShownTables>(
          ShownTables{shipped("CodeByCountry"), shipped("CountryByCode"), shipped("PhoneByCountry"),
                      xml ? zqReadCountrySections(*xml) : ZQCountrySections{}});
    } else {
      t = std::make_unique<ShownTables>(localTables(language));
    }
  }
  return *t;
}

std::optional<std::string> find(const ZQCountryDictionary &d, const std::string &key) {
  auto it = d.find(key);
  if (it == d.end()) return std::nullopt;
  return it->second;
}

// Letter case only: "Åland" is not "aland".
icu::UnicodeString folded(const std::string &text) {
  return icu::UnicodeString::fromUTF8(text).foldCase();
}

}  // namespace

const std::string *zqCountryResource(const std::string &name) {
  const auto &texts = zqCountryResourceTexts();
  auto it = texts.find(name);
  return it == texts.end() ? nullptr : &it->second;
}

ZQCountryDictionary zqReadCountryDictionary(const std::string &xml) {
  ZQCountryDictionary out;
  zqplist::Plist tree = parseDictionary(xml);
  if (!tree) return out;
  forEachEntry(tree.get(), [&](const std::string &key, plist_t value) {
    if (auto text = zqplist::textOf(value)) out[key] = *text;
  });
  return out;
}

ZQCountrySections zqReadCountrySections(const std::string &xml) {
  ZQCountrySections out;
  zqplist::Plist tree = parseDictionary(xml);
  if (!tree) return out;
  forEachEntry(tree.get(), [&](const std::string &key, plist_t value) {
    if (plist_get_node_type(value) != PLIST_ARRAY) return;
    std::vector<std::string> names;
    const uint32_t n = plist_array_get_size(value);
    for (uint32_t i = 0; i < n; ++i)
      if (auto text = zqplist::textOf(plist_array_get_item(value, i))) names.push_back(*text);
    out[key] = std::move(names);
  });
  return out;
}

std::string ZQCountryList::getPhoneCodeWithCountryCode(const std::string &countryCode) {
  const std::string name = getCountryNameWithCountryCode(countryCode);
  return find(shown().phoneByCountry, name).value_or("");
}

std::string ZQCountryList::getCountryNameWithCountryCode(const std::string &countryCode) {
  return find(shown().countryByCode, countryCode).value_or("");
}

std::string ZQCountryList::getCountryCodeWithCountryName(const std::string &countryName) {
  return find(shown().codeByCountry, countryName).value_or("");
}

void ZQCountryList::isSupportPhoneWithCountryCode(const std::string &countryCode,
                                                  std::function<void(bool)> resultBlock) {
  // The client sends nothing and answers nobody for an empty code; the
  // caller still waits for its answer.
  if (countryCode.empty()) {
    resultBlock(false);
    return;
  }
  yyRecordClass<ZQCountryCodeSupportBean>();  // the client names the class
  auto result = std::make_shared<std::function<void(bool)>>(std::move(resultBlock));
  zqaccount::ZQHttpsApi::isSupportPhoneSignUpByCountryCode(
      countryCode, [result](const QMTKHttpResponse &) { (*result)(false); },
      [result](const QMTKHttpResponse &r) {
        bool support = false;
        if (r.data)
          if (auto *p = std::get_if<YYRecordPtr>(&*r.data))
            if (auto bean = std::dynamic_pointer_cast<ZQCountryCodeSupportBean>(*p))
              support = bean->isSupport;
        (*result)(support);
      });
}

void ZQCountryList::loadData() {
  const ShownTables &t = shown();
  codeByCountryDic_ = t.codeByCountry;
  countryByCodeDic_ = t.countryByCode;
  phoneByCodeDic_ = t.phoneByCountry;
}

std::optional<std::string> ZQCountryList::codeForCountry(const std::string &countryName) const {
  return find(codeByCountryDic_, countryName);
}

std::optional<std::string> ZQCountryList::countryForCode(const std::string &countryCode) const {
  return find(countryByCodeDic_, countryCode);
}

std::optional<std::string> ZQCountryList::phoneCodeForCountry(
    const std::string &countryName) const {
  return find(phoneByCodeDic_, countryName);
}

const ZQCountrySections &ZQCountryList::countryDic() {
  if (!countryDic_) countryDic_ = shown().sections;
  return *countryDic_;
}

ZQCountrySections ZQCountryList::searchResult(const std::string &text) {
  ZQCountrySections out;
  const icu::UnicodeString needle = folded(text);
  for (const auto &[title, names] : countryDic())
    for (const std::string &name : names)
      if (folded(name).indexOf(needle) >= 0) out[title].push_back(name);
  return out;
}

std::vector<std::string> ZQCountryList::indexArray(const ZQCountrySections &sections) {
  std::vector<std::string> titles;
  for (const auto &entry : sections) titles.push_back(entry.first);
  return titles;
}

ZQCountryCodeLookup zqCountryCodeLookup() {
  return {ZQCountryList::getPhoneCodeWithCountryCode, ZQCountryList::getCountryNameWithCountryCode};
}
