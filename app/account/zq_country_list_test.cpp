/*
 * Checks the shipped region tables first as raw data, against each other and against outside
 * references, and then through the lookups and the search a user's language shapes. The raw checks
 * read the resources directly, so they hold the English names whatever language is set. Tests that
 * expect names in a given language set the preferred languages before the first lookup and reset
 * them at the end, since the lookups choose their tables by that setting. The last part asks a
 * test account service about phone support.
 */
#include "app/account/zq_country_list.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <set>
#include <sstream>

#include "app/cloud/zq_account_test_support.h"
#include "platform/foundation/localizer.h"

namespace {

// Each instance parses the four resources anew, past the tables cached for lookups. The resource
// pointers are dereferenced unchecked, so the four names must exist in the build.
struct Tables {
  ZQCountrySections sorted = zqReadCountrySections(*zqCountryResource("CountryListSortedEn"));
  ZQCountryDictionary codeByCountry = zqReadCountryDictionary(*zqCountryResource("CodeByCountry"));
  ZQCountryDictionary countryByCode = zqReadCountryDictionary(*zqCountryResource("CountryByCode"));
  ZQCountryDictionary phoneByCountry =
      zqReadCountryDictionary(*zqCountryResource("PhoneByCountry"));
};

bool isUpperPair(const std::string &s) {
  return s.size() == 2 && std::isupper(static_cast<unsigned char>(s[0])) &&
         std::isupper(static_cast<unsigned char>(s[1]));
}

}  // namespace

TEST(CountryTables, EveryListedNameHasACodeAndACallingCode) {
  Tables t;
  ASSERT_GT(t.countryByCode.size(), 200u);
  std::set<std::string> listed;
  for (const auto &[title, names] : t.sorted)
    for (const std::string &name : names) {
      // insert reports false for a name already seen, so this catches a repeat within one section
      // as well as across two.
      EXPECT_TRUE(listed.insert(name).second) << "listed twice: " << name;
      EXPECT_TRUE(t.codeByCountry.count(name)) << name;
      EXPECT_TRUE(t.phoneByCountry.count(name)) << name;
    }
  // Every region is listed once, and the two directions agree.
  EXPECT_EQ(listed.size(), t.codeByCountry.size());
  // Equal sizes and the loop below together prove a one-to-one mapping: if two names shared a
  // code, countryByCode could give back only one of them and the other would fail.
  EXPECT_EQ(t.codeByCountry.size(), t.countryByCode.size());
  for (const auto &[name, code] : t.codeByCountry) {
    EXPECT_TRUE(isUpperPair(code)) << name << " " << code;
    EXPECT_EQ(t.countryByCode[code], name);
  }
  for (const auto &[name, phone] : t.phoneByCountry) {
    ASSERT_GE(phone.size(), 2u) << name;
    EXPECT_EQ(phone[0], '+') << name;
    // The search starts at index 1 to pass over the "+"; finding nothing means the rest is digits
    // only.
    EXPECT_EQ(phone.find_first_not_of("0123456789", 1), std::string::npos) << name;
  }
}

// Calling codes as libphonenumber gives them, region codes as ICU knows
// them (tools/country_reference.py).
TEST(CountryTables, AgreeWithPhoneNumberAndRegionReferences) {
  Tables t;
  foundation_test::ScratchFolder dir;
  {
    // The inner block closes the stream before the script runs, so that the whole list is on disk
    // when it is read.
    std::ofstream codes(dir / "codes");
    for (const auto &entry : t.countryByCode) codes << entry.first << "\n";
  }
  // Starts as a failure, so the assertion below passes only if the run sets it to 0.
  int status = 1;
  const std::string out = foundation_test::ScratchFolder::run(
      "/usr/bin/python3 '" + std::string(TALVEX_SOURCE_DIR) + "/tools/country_reference.py' < '" +
          (dir / "codes") + "'",
      &status);
  ASSERT_EQ(status, 0) << out;
  std::istringstream lines(out);
  std::string code, calling, kind;
  size_t checked = 0;
  // Each line holds three words split by white space. The loop ends at the first incomplete
  // triple, so only the count after it shows that no region was left out.
  while (lines >> code >> calling >> kind) {
    ++checked;
    EXPECT_EQ(kind, "territory") << code;
    EXPECT_EQ(t.phoneByCountry[t.countryByCode[code]], calling) << code;
  }
  EXPECT_EQ(checked, t.countryByCode.size());
}

TEST(CountryList, ClassOperationsAnswerEmptyForUnknownKeys) {
  platform::Localizer::setPreferredLanguages({"en"});  // the shipped names
  struct Case {
    std::string code, phone, name;
  } cases[] = {
      {"CN", "+86", "China"},
      {"US", "+1", "United States"},
      {"GB", "+44", "United Kingdom"},
      {"cn", "", ""},  // codes are upper case
      {"XX", "", ""},
      {"", "", ""},
  };
  for (const Case &c : cases) {
    EXPECT_EQ(ZQCountryList::getPhoneCodeWithCountryCode(c.code), c.phone) << c.code;
    EXPECT_EQ(ZQCountryList::getCountryNameWithCountryCode(c.code), c.name) << c.code;
    // An unknown code has no name to look up in the other direction.
    if (!c.name.empty()) {
      EXPECT_EQ(ZQCountryList::getCountryCodeWithCountryName(c.name), c.code);
    }
  }
  EXPECT_EQ(ZQCountryList::getCountryCodeWithCountryName("Atlantis"), "");
  platform::Localizer::resetPreferredLanguages();
}

TEST(CountryList, LookupsAndSearch) {
  platform::Localizer::setPreferredLanguages({"en"});  // the shipped names
  ZQCountryList list;
  // The three lookup dictionaries stay empty until loadData; countryDic needs no such call, as it
  // fills itself on first use.
  EXPECT_EQ(list.codeForCountry("Germany"), std::nullopt);  // not loaded yet
  list.loadData();
  EXPECT_EQ(list.codeForCountry("Germany"), "DE");
  EXPECT_EQ(list.countryForCode("DE"), "Germany");
  EXPECT_EQ(list.phoneCodeForCountry("Germany"), "+49");
  EXPECT_EQ(list.codeForCountry("Atlantis"), std::nullopt);

  // "ÅLAND" is found because name and needle are both case-folded, while the ring on the letter
  // still counts. "guin" matches inside a word and gathers names from three sections.
  struct Case {
    const char *text;
    ZQCountrySections found;
  } cases[] = {
      {"kINGd", {{"U", {"United Kingdom"}}}},
      {"ÅLAND", {{"A", {"Åland Islands"}}}},
      {"guin",
       {{"E", {"Equatorial Guinea"}},
        {"G", {"Guinea", "Guinea-Bissau"}},
        {"P", {"Papua New Guinea"}}}},
      {"qqq", {}},
  };
  // Whole maps are compared, so a surplus section, a missing name or another order within a
  // section fails too. "qqq" must give an empty map, not titles with empty lists.
  for (const Case &c : cases) EXPECT_EQ(list.searchResult(c.text), c.found) << c.text;
  const std::vector<std::string> titles = ZQCountryList::indexArray(list.countryDic());
  EXPECT_TRUE(std::is_sorted(titles.begin(), titles.end()));
  EXPECT_EQ(titles.front(), "A");
  platform::Localizer::resetPreferredLanguages();
}

// A user whose language is Chinese reads the regions in Chinese, under
// pinyin letters, finds 中国 by its name and gets its code and calling
// code back from that name; the English name still finds its code.
TEST(CountryList, AChineseUserReadsAndSearchesTheRegionsInChinese) {
  platform::Localizer::setPreferredLanguages({"zh-Hans-CN"});
  ZQCountryList list;
  list.loadData();
  const ZQCountrySections found = list.searchResult("中国");
  // Stops the test here if the section is missing, because at() on the next line would throw.
  ASSERT_TRUE(found.count("Z")) << found.size();
  EXPECT_EQ(found.at("Z").front(), "中国");
  EXPECT_EQ(list.codeForCountry("中国"), "CN");
  EXPECT_EQ(list.countryForCode("DE"), "德国");
  EXPECT_EQ(list.phoneCodeForCountry("中国"), "+86");
  EXPECT_EQ(ZQCountryList::getCountryNameWithCountryCode("CN"), "中国");
  EXPECT_EQ(ZQCountryList::getPhoneCodeWithCountryCode("CN"), "+86");
  EXPECT_EQ(ZQCountryList::getCountryCodeWithCountryName("中国"), "CN");
  // The English name still works because the localised table starts as a copy of the shipped one
  // and the Chinese names are added to it.
  EXPECT_EQ(ZQCountryList::getCountryCodeWithCountryName("China"), "CN");
  // Every region is listed once, under the letter its pinyin starts with.
  size_t listed = 0;
  for (const auto &[title, names] : list.countryDic()) listed += names.size();
  // The raw code table gives the expected total, so a region lost or doubled while the index is
  // built changes the sum.
  EXPECT_EQ(listed, zqReadCountryDictionary(*zqCountryResource("CountryByCode")).size());
  const auto &a = list.countryDic().at("A");
  EXPECT_NE(std::find(a.begin(), a.end(), "阿富汗"), a.end());
  // The search walks the displayed sections, not the lookup keys, so an English name that still
  // finds its code finds nothing here.
  EXPECT_EQ(list.searchResult("Germany"), ZQCountrySections{});

  // An English-speaking user keeps the English names.
  platform::Localizer::setPreferredLanguages({"en-GB"});
  // The class operations read the language on each call and follow the switch at once. A loaded
  // list keeps its copies, which is why a new one is made below.
  EXPECT_EQ(ZQCountryList::getCountryNameWithCountryCode("CN"), "China");
  ZQCountryList english;
  english.loadData();
  EXPECT_EQ(english.searchResult("中国"), ZQCountrySections{});
  EXPECT_EQ(english.countryForCode("DE"), "Germany");
  platform::Localizer::resetPreferredLanguages();
}

TEST(CountryList, ReadersTakeOnlyStrings) {
  const std::string head = R"(<?xml version="1.0" encoding="UTF-8"?><plist version="1.0">)";
  // Text that does not parse leaves no tree, and the reader answers with an empty dictionary
  // instead of failing.
  EXPECT_TRUE(zqReadCountryDictionary("not a list").empty());
  EXPECT_TRUE(zqReadCountryDictionary(head + "<array><string>a</string></array></plist>").empty());
  EXPECT_EQ(zqReadCountryDictionary(head + "<dict><key>a</key><string>A</string>"
                                           "<key>n</key><integer>1</integer></dict></plist>"),
            (ZQCountryDictionary{{"a", "A"}}));
  // The integer is dropped from A's array and the string beside it stays, but B is left out as a
  // whole because its value is no array.
  EXPECT_EQ(
      zqReadCountrySections(head + "<dict><key>A</key><array><string>x</string><integer>2</integer>"
                                   "</array><key>B</key><string>y</string></dict></plist>"),
      (ZQCountrySections{{"A", {"x"}}}));
}

TEST(CountryList, FillsTheForeignPhoneFieldsOfAnAccount) {
  ZQUserInfoBean user;
  user.areaCode = "DE";
  user.mobile = "4915112345678";
  // The lookup goes from DE to the region's name and from there to "+49". The number's leading 49
  // is then set apart, so 4915112345678 reads "+49 15112345678". No language is set, as the code
  // and the calling code come out the same in each.
  zqFillForeignPhoneFields(user, zqCountryCodeLookup());
  EXPECT_EQ(user.phoneCode, "+49");
  EXPECT_EQ(user.phoneForeignCode, "+49 15112345678");
}

// One test account service is started for the whole suite and shared by its tests, so requests and
// scripted replies carry over from one call to the next.
class CountrySupport : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    world = new account_test::AccountWorld;
    ASSERT_TRUE(world->start());
  }
  static void TearDownTestSuite() { delete world; }
  static account_test::AccountWorld *world;

  // Runs the main queue until the answer arrives or the limit passes. Without an answer the result
  // is nullopt, which equals neither true nor false, so a lost callback fails either expectation.
  static std::optional<bool> ask(const std::string &code) {
    std::optional<bool> got;
    ZQCountryList::isSupportPhoneWithCountryCode(code, [&](bool r) { got = r; });
    platform::mainQueue()->runUntil([&] { return got.has_value(); }, 30);
    return got;
  }
};
account_test::AccountWorld *CountrySupport::world = nullptr;

TEST_F(CountrySupport, AnswersNoWhenUnsupportedOrFailed) {
  EXPECT_EQ(ask("CN"), true);
  EXPECT_EQ(world->nextRequest()["query"], "country_code=CN");
  EXPECT_EQ(ask("FR"), false);
  world->command("next {\"Result\": 5, \"Description\": \"busy\"}", "NEXT");
  // CN was answered with true above, so a NO here comes from the scripted error reply and not from
  // the region.
  EXPECT_EQ(ask("CN"), false);
  // No code: the answer comes at once, nothing is sent.
  EXPECT_EQ(ask(""), false);
}
