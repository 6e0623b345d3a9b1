#include "app/account/zq_country_list.h"

#include <plist/plist.h>
#include <unicode/unistr.h>

#include <cstdlib>
#include <memory>
#include <utility>

#include "app/account/zq_country_code_support_bean.h"
#include "app/cloud/zq_account_api.h"
#include "app/cloud/zq_plist_file.h"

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
  return find(shipped("PhoneByCountry"), name).value_or("");
}

std::string ZQCountryList::getCountryNameWithCountryCode(const std::string &countryCode) {
  return find(shipped("CountryByCode"), countryCode).value_or("");
}

std::string ZQCountryList::getCountryCodeWithCountryName(const std::string &countryName) {
  return find(shipped("CodeByCountry"), countryName).value_or("");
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
  codeByCountryDic_ = shipped("CodeByCountry");
  countryByCodeDic_ = shipped("CountryByCode");
  phoneByCodeDic_ = shipped("PhoneByCountry");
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
  if (!countryDic_) {
    const std::string *xml = zqCountryResource("CountryListSortedEn");
    countryDic_ = xml ? zqReadCountrySections(*xml) : ZQCountrySections{};
  }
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
