#include "app/foundation/zq_public_util.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

#include "app/foundation/zq_app_storage.h"
#include "app/foundation/zq_storage_test_support.h"
#include "platform/foundation/localizer.h"

namespace {

struct Fixture {
  ScratchStorage s;
  ZQAppStorage store{*s.defaults};
  Fixture() { ZQPublicUtil::useStorage(&store); }
  ~Fixture() { ZQPublicUtil::useStorage(nullptr); }
  void language(const char *tag) { s.defaults->set("AppleLanguages", platform::Value::Array{tag}); }
};

struct Dummy : YYJSONHelperProtocol {
  YY_RECORD(Dummy)
  std::string name;
  static void yyDeclareFields(YYFields<Dummy> &f) { f.field("name", &Dummy::name); }
};

}  // namespace

TEST(ZQPublicUtil, LanguageTests) {
  struct Case {
    const char *tag;
    bool english, janti, fanti, en;
  };
  const Case cases[] = {{"zh-Hant-TW", true, false, true, false},
                        {"zh-Hans-CN", false, true, false, false},
                        {"en-GB", true, false, false, true},
                        {"fr-FR", true, false, false, false}};
  for (const auto &c : cases) {
    Fixture f;
    f.language(c.tag);
    EXPECT_EQ(ZQPublicUtil::showEnglish(), c.english) << c.tag;
    EXPECT_EQ(ZQPublicUtil::isJantiLanguage(), c.janti) << c.tag;
    EXPECT_EQ(ZQPublicUtil::isFantiLanguage(), c.fanti) << c.tag;
    EXPECT_EQ(ZQPublicUtil::isEnglishLanguage(), c.en) << c.tag;
  }
}

// Nothing stored under "AppleLanguages" (a desktop): the language is the
// desktop's, the same the string tables use, and decides the English texts
// and the default service area.
TEST(ZQPublicUtil, LanguageFollowsTheDesktopsEnvironment) {
  const char *names[] = {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"};
  std::vector<std::optional<std::string>> saved;
  for (const char *name : names) {
    const char *v = std::getenv(name);
    saved.push_back(v ? std::optional<std::string>(v) : std::nullopt);
  }
  struct Case {
    const char *language, *all, *lang;  // nullptr: unset
    bool english, fanti;
    int64_t appModel;
  };
  const Case cases[] = {
      {nullptr, nullptr, "zh_CN.UTF-8", false, false, 1},
      {nullptr, nullptr, "zh_TW.UTF-8", true, true, 3},
      {nullptr, nullptr, "en_US.UTF-8", true, false, 3},
      {nullptr, nullptr, "de_DE.UTF-8", true, false, 3},
      {nullptr, nullptr, "C.UTF-8", true, false, 3},
      {nullptr, "zh_CN.UTF-8", "en_US.UTF-8", false, false, 1},
      {nullptr, "C", "zh_CN.UTF-8", true, false, 3},
      {"zh_CN:en", nullptr, "en_GB.UTF-8", false, false, 1},
  };
  platform::Localizer::resetPreferredLanguages();
  for (const auto &c : cases) {
    unsetenv("LC_MESSAGES");
    const char *values[] = {c.language, c.all, nullptr, c.lang};
    for (int i = 0; i < 4; ++i)
      if (values[i])
        setenv(names[i], values[i], 1);
      else
        unsetenv(names[i]);
    const std::string trace = std::string("LANGUAGE=") + (c.language ? c.language : "-") +
                              " LC_ALL=" + (c.all ? c.all : "-") + " LANG=" + c.lang;
    Fixture f;
    EXPECT_EQ(f.store.currentLanguage(), platform::Localizer::preferredLanguages().front())
        << trace;
    EXPECT_EQ(ZQPublicUtil::showEnglish(), c.english) << trace;
    EXPECT_EQ(ZQPublicUtil::isFantiLanguage(), c.fanti) << trace;
    EXPECT_EQ(f.store.readAppModel(), c.appModel) << trace;
  }
  for (int i = 0; i < 4; ++i)
    if (saved[i])
      setenv(names[i], saved[i]->c_str(), 1);
    else
      unsetenv(names[i]);
}

TEST(ZQPublicUtil, HostName) {
  struct Case {
    int model;
    bool distributed;
    const char *address;
    std::string expected;
  };
  const Case cases[] = {
      {1, false, "", ZQPublicUtil::kChinaHostDefault},
      {1, false, "cn.user.example", "cn.user.example"},
      {3, true, "", ZQPublicUtil::kForeignHostDefault},
      {3, false, "intl.user.example", ZQPublicUtil::kForeignHostDefault},
      {3, true, "intl.user.example", "intl.user.example"},
      {2, true, "x", ""},
  };
  for (const auto &c : cases) {
    Fixture f;
    f.store.writeAppModel(c.model);
    f.store.writeDistributedFlag(c.distributed ? "true" : "false");
    f.store.configServerAddress(std::string(c.address));
    EXPECT_EQ(ZQPublicUtil::hostName(), c.expected) << c.model << " " << c.address;
  }
}

TEST(ZQPublicUtil, PaneOrderTables) {
  struct Case {
    int32_t (*fn)(int64_t, int32_t);
    int32_t m;
    std::vector<int> panes;  // of items 0..m-1 on page 0
  };
  const Case cases[] = {
      {&ZQPublicUtil::sortLiveIndexWithScreenModel, 4, {0, 2, 1, 3}},
      {&ZQPublicUtil::sortLiveIndexWithScreenModel, 12, {0, 4, 8, 1, 5, 9, 2, 6, 10, 3, 7, 11}},
      {&ZQPublicUtil::sortLiveIndexWithScreenNewModel, 12, {0, 3, 6, 9, 1, 4, 7, 10, 2, 5, 8, 11}},
      {&ZQPublicUtil::sortLiveIndexWithScreenModel, 6, {0, 3, 1, 4, 2, 5}},
      {&ZQPublicUtil::sortLiveIndexWithScreenNewModel, 6, {0, 2, 4, 1, 3, 5}},
      {&ZQPublicUtil::sortLiveIndexWithLandScreenModel, 6, {0, 3, 1, 4, 2, 5}},
      {&ZQPublicUtil::sortLiveIndexWithScreenModel, 1, {0}},
      {&ZQPublicUtil::sortLiveIndexWithScreenModel, 9, {0, 3, 6, 1, 4, 7, 2, 5, 8}},
      {&ZQPublicUtil::sortLiveIndexWithLandScreenModel, 9, {0, 0, 0, 0, 0, 0, 0, 0, 0}},
  };
  for (const auto &c : cases) {
    std::vector<int> got;
    for (int i = 0; i < c.m; ++i) got.push_back(c.fn(i, c.m));
    EXPECT_EQ(got, c.panes) << c.m;
  }
  EXPECT_EQ(ZQPublicUtil::sortLiveIndexWithScreenModel(13, 12), 16);
  EXPECT_EQ(ZQPublicUtil::sortLiveIndexWithScreenModel(5, 1), 5);
}

TEST(ZQPublicUtil, ModelNamesDomainsAndDigits) {
  const std::pair<const char *, const char *> names[] = {{"iPhone10,6", "iPhone X"},
                                                         {"iPad4,8", "iPad mini 3"},
                                                         {"x86_64", "Simulator"},
                                                         {"iPhone12,1", "iPhone12,1"},
                                                         {"iPhone5,4", "iPhone 5C"}};
  for (const auto &[id, name] : names) EXPECT_EQ(ZQPublicUtil::deviceNameForIdentifier(id), name);
  EXPECT_FALSE(ZQPublicUtil::deviceStr().empty());

  for (const char *ok : {"cam_01", "abcd", "A-b_9"})
    EXPECT_TRUE(ZQPublicUtil::isLegalDomainName(ok));
  for (const char *bad : {"abc", "cam.01", "", "a b c d"})
    EXPECT_FALSE(ZQPublicUtil::isLegalDomainName(bad)) << bad;
  EXPECT_FALSE(ZQPublicUtil::isLegalDomainName(std::string(64, 'a')));

  const std::pair<int64_t, const char *> digits[] = {
      {6, "0,1,1,"}, {1, "1,"}, {0, ""}, {-3, "-1,"}, {-4, "0,"}};
  for (const auto &[n, text] : digits) EXPECT_EQ(ZQPublicUtil::getBinaryByDecimal(n), text) << n;
  EXPECT_EQ(ZQPublicUtil::modifyDeviceName(" \tcam 1\t "), "cam 1");
  EXPECT_TRUE(ZQPublicUtil::isHasSafeArea(34, 11));
  EXPECT_FALSE(ZQPublicUtil::isHasSafeArea(34, 10));
  EXPECT_FALSE(ZQPublicUtil::isHasSafeArea(20, 13));
}

TEST(ZQPublicUtil, ReplyDataToRecords) {
  const YYRecordClass *cls = &yyRecordClass<Dummy>();
  auto number = ZQPublicUtil::toModelWithData(5, cls);
  ASSERT_TRUE(number);
  EXPECT_EQ(std::get<nlohmann::json>(*number), 5);
  EXPECT_FALSE(ZQPublicUtil::toModelWithData(nlohmann::json{{"name", "a"}}, nullptr));
  auto one = ZQPublicUtil::toModelWithData(nlohmann::json{{"name", "a"}}, cls);
  ASSERT_TRUE(one);
  EXPECT_EQ(std::dynamic_pointer_cast<Dummy>(std::get<YYRecordPtr>(*one))->name, "a");
  auto list =
      ZQPublicUtil::toModelWithData(nlohmann::json::array({{{"name", "a"}}, {{"name", "b"}}}), cls);
  ASSERT_TRUE(list);
  EXPECT_EQ(std::get<YYRecordList>(*list).size(), 2u);
  EXPECT_FALSE(ZQPublicUtil::toModelWithData(nlohmann::json::array(), cls));
  EXPECT_FALSE(ZQPublicUtil::toModelWithData(nullptr, cls));
  EXPECT_FALSE(ZQPublicUtil::logDic(nlohmann::json::object()));
  EXPECT_NE(ZQPublicUtil::logDic({{"k", "caf\u00e9"}})->find("café"), std::string::npos);
}

TEST(ZQPublicUtil, ImagePaths) {
  ScratchStorage s;
  const std::string root = s.folder / "Resources";
  foundation_test::ScratchFolder::run("mkdir -p '" + root + "/Guide/iphone5/foreign' && touch '" +
                                      root + "/Guide/iphone5/foreign/step1.png'");
  EXPECT_EQ(ZQPublicUtil::guideImagePathWithName(root, 812, "step1", "png"),
            root + "/Guide/iphone5/foreign/step1.png");
  EXPECT_FALSE(ZQPublicUtil::guideImagePathWithName(root, 480, "step1", "png"));
  EXPECT_FALSE(ZQPublicUtil::introImagePathWithName(root, 812, "step1", "png"));
  EXPECT_FALSE(ZQPublicUtil::guideImagePathWithName(root, 812, "../foreign/step1", "png"));
}
