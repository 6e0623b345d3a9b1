#include "app/kit/zq_theme_manager.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <future>
#include <memory>
#include <string>
#include <vector>

#include "app/foundation/zq_app_storage.h"
#include "app/foundation/zq_public_util.h"
#include "platform/foundation/clock.h"
#include "platform/foundation/defaults.h"
#include "platform/foundation/main_queue.h"
#include "platform/foundation/paths.h"

namespace {

namespace fs = std::filesystem;

TEST(ZQThemeManager, TheBuiltInThemeAnswersFromItsTable) {
  ZQThemeManager::initThemeManager();
  ZQThemeManager &theme = ZQThemeManager::sharedInstance();
  EXPECT_FALSE(theme.shouldUseRemoteTheme());
  EXPECT_TRUE(theme.isDefaultTheme());
  EXPECT_EQ(theme.themeName(), "ZQ_DEFAULT_THEME_NAME");
  EXPECT_EQ(theme.md5String(), "DefaultMD5");
  EXPECT_EQ(theme.keyboardStyle(), 0);
  EXPECT_FALSE(theme.isStatusBarStyleDefault());

  // Every key the screens read is in the table and parses to an opaque colour.
  for (const char *key :
       {"navigation.backgroundcolor.portrait", "navigation.backgroundcolor.landscape",
        "navigation.button.highlighted.color", "navigation.search.textcolor",
        "navigation.search.backgroundcolor", "menu.normal.text.color", "menu.selected.option.color",
        "menu.selected.backgroundcolor", "welcome.separate.line.color"}) {
    EXPECT_EQ(theme.themeColorWithName(key).a, 255) << key;
  }
  EXPECT_TRUE((theme.themeColorWithName("navigation.backgroundcolor.portrait") ==
               platform::Rgba{27, 134, 252, 255}));
  for (const char *key : {"navigation.search.background.alpha", "separate.line.alpha",
                          "menu.selected.background.alpha"}) {
    EXPECT_GT(theme.themeAlphaWithName(key), 0.0) << key;
  }
  // Missing keys: clear colour and no transparency.
  EXPECT_TRUE((theme.themeColorWithName("no.such.key") == platform::Rgba{0, 0, 0, 0}));
  EXPECT_EQ(theme.themeAlphaWithName("no.such.key"), 0.0);
}

// The built-in table keeps the very texts it always held, now made from the
// palette: a package compared with it sees the same colours.
TEST(ZQThemeManager, TheBuiltInTableHoldsItsColoursAsSmallHexTexts) {
  const std::map<std::string, std::string> expected = {
      {"navigation.backgroundcolor.portrait", "#1b86fc"},
      {"navigation.backgroundcolor.landscape", "#1b1b1b"},
      {"navigation.button.highlighted.color", "#1471dc"},
      {"navigation.search.textcolor", "#ffffff"},
      {"navigation.search.backgroundcolor", "#ffffff"},
      {"menu.normal.text.color", "#333333"},
      {"menu.selected.option.color", "#1b86fc"},
      {"menu.selected.backgroundcolor", "#1b86fc"},
      {"welcome.separate.line.color", "#e5e5e5"},
  };
  EXPECT_EQ(ZQThemeManager::defaultThemeTable().colors, expected);
}

TEST(ZQThemeManager, ImagesOfTheBuiltInThemeComeFromTheBundle) {
  platform::Paths::setResourcePath("/tmp/kit-theme-resources");
  ZQThemeManager &theme = ZQThemeManager::sharedInstance();
  EXPECT_EQ(theme.themeImageWithName("cloud_login_is_selected"),
            "/tmp/kit-theme-resources/cloud_login_is_selected.png");
  EXPECT_EQ(theme.themeImageWithName("back.jpg"), "/tmp/kit-theme-resources/back.jpg");
  EXPECT_EQ(theme.themeImageWithName(""), "");
  EXPECT_FALSE(theme.themeImageTintWithName("back").asTemplate);
  EXPECT_TRUE(theme.themeImageWithName("back", true).asTemplate);
  EXPECT_EQ(theme.themeHtmlPathWithName("help"), "/tmp/kit-theme-resources/Html/en/help.html");
  platform::Paths::setResourcePath("");
}

TEST(ZQThemeManager, ALoadedTableReplacesTheColoursAndKeyboard) {
  ZQThemeManager theme;
  theme.loadConfig(ZQThemeTable{"abc", {{"menu.normal.text.color", "0x80ff0000"}}, {}, 1});
  EXPECT_TRUE(
      (theme.themeColorWithName("menu.normal.text.color") == platform::Rgba{255, 0, 0, 128}));
  EXPECT_TRUE((theme.themeColorWithName("navigation.backgroundcolor.portrait") ==
               platform::Rgba{0, 0, 0, 0}));
  EXPECT_EQ(theme.keyboardStyle(), 1);
  EXPECT_TRUE(theme.isStatusBarStyleDefault());
  EXPECT_EQ(theme.md5String(), "abc");
  theme.loadDefaultConfig();
  EXPECT_EQ(theme.keyboardStyle(), 0);
}

// A documents folder, user defaults and language of the test's own, on a
// clock that stands at `kNow`.
class ThemeFolder : public ::testing::Test {
 protected:
  static constexpr double kNow = 1'700'000'000;

  void SetUp() override {
    root_ = fs::temp_directory_path() /
            ("kit-theme-" + std::to_string(getpid()) + "-" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(root_);
    fs::create_directories(root_ / "Documents/Themes");
    fs::create_directories(root_ / "bundle");
    defaults_ = std::make_unique<platform::Defaults>((root_ / "settings.json").string());
    platform::Clock::install(std::make_shared<platform::ManualClock>(kNow));
    platform::Paths::setResourcePath((root_ / "bundle").string());
  }
  void TearDown() override {
    platform::Clock::install(nullptr);
    platform::Paths::setResourcePath("");
    fs::remove_all(root_);
  }

  ZQThemeEnvironment environment(int scale = 2) {
    ZQThemeEnvironment env;
    env.defaults = defaults_.get();
    env.documentsPath = (root_ / "Documents").string();
    env.language = [this] { return language_; };
    env.screenScale = scale;
    return env;
  }

  static ZQThemeInfoBean record(const std::string &name = "spring") {
    ZQThemeInfoBean info;
    info.appName = "JQ";
    info.themeName = name;
    info.themeUrl = "https://themes.test/" + name + ".zip";
    info.themeVersion = 4;
    info.shouldShow = "true";
    info.resourceMd5 = "md5-" + name;
    info.region = "CN";
    info.startStamp = static_cast<uint64_t>(kNow) - 100;
    info.endStamp = static_cast<uint64_t>(kNow) + 100;
    return info;
  }

  fs::path package(const std::string &name) const { return root_ / "Documents/Themes" / name; }

  void touch(const fs::path &file, const std::string &text = "x") {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
  }

  void writeTable(const std::string &name, const std::string &md5) {
    touch(package(name) / "theme.plist",
          R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict>
<key>resource-md5-number</key><string>)" +
              md5 + R"(</string>
<key>theme-color</key><dict>
<key>menu.normal.text.color</key><string>#ff8800</string>
<key>menu.selected.backgroundcolor</key><string>#00aa44</string>
</dict>
<key>theme-alpha</key><dict>
<key>menu.selected.background.alpha</key><real>0.25</real>
<key>separate.line.alpha</key><integer>1</integer>
</dict>
<key>app-keyboard-appearance</key><integer>1</integer>
</dict></plist>
)");
  }

  fs::path root_;
  std::unique_ptr<platform::Defaults> defaults_;
  std::string language_ = "zh-Hans-CN";
};

TEST_F(ThemeFolder, TheStoredRecordIsTheRecordsDictionary) {
  ZQThemeManager theme(environment());
  EXPECT_FALSE(theme.getRemoteThemeConfig());
  theme.saveThemeConfigWithThemeInfo(record());
  // Written out, under the record's own property names.
  platform::Defaults reread((root_ / "settings.json").string());
  auto dict = reread.dictionaryFor("ZQ_THEME_CONFIG_KEY");
  ASSERT_TRUE(dict);
  EXPECT_EQ(dict->at("themeName").asString(), "spring");
  EXPECT_EQ(dict->at("themeVersion").asInt(), 4);
  EXPECT_EQ(dict->at("resourceMd5").asString(), "md5-spring");
  auto back = theme.getRemoteThemeConfig();
  ASSERT_TRUE(back);
  EXPECT_EQ(back->themeUrl, "https://themes.test/spring.zip");
  EXPECT_EQ(back->endStamp, static_cast<uint64_t>(kNow) + 100);
}

TEST_F(ThemeFolder, WhetherTheStoredRecordApplies) {
  struct Case {
    const char *name;
    void (*change)(ZQThemeInfoBean &);
    const char *language;
    bool folder;
    bool applies;
  };
  const Case cases[] = {
      {"all hold", [](ZQThemeInfoBean &) {}, "zh-Hans-CN", true, true},
      {"not shown", [](ZQThemeInfoBean &r) { r.shouldShow = "TRUE"; }, "zh-Hans-CN", true, false},
      {"starts now", [](ZQThemeInfoBean &r) { r.startStamp = kNow; }, "zh-Hans-CN", true, true},
      {"ends now", [](ZQThemeInfoBean &r) { r.endStamp = kNow; }, "zh-Hans-CN", true, true},
      {"not yet", [](ZQThemeInfoBean &r) { r.startStamp = kNow + 1; }, "zh-Hans-CN", true, false},
      {"ended", [](ZQThemeInfoBean &r) { r.endStamp = kNow - 1; }, "zh-Hans-CN", true, false},
      {"CN in English", [](ZQThemeInfoBean &) {}, "en-GB", true, false},
      {"CN in zh-Hant", [](ZQThemeInfoBean &) {}, "zh-Hant-TW", true, false},
      {"abroad in English", [](ZQThemeInfoBean &r) { r.region = "EU"; }, "en-GB", true, true},
      {"abroad in Chinese", [](ZQThemeInfoBean &r) { r.region = "EU"; }, "zh-Hans", true, false},
      {"no package", [](ZQThemeInfoBean &) {}, "zh-Hans-CN", false, false},
      {"a way out", [](ZQThemeInfoBean &r) { r.themeName = "../Themes"; }, "zh-Hans", true, false},
  };
  for (const Case &c : cases) {
    fs::remove_all(root_ / "Documents/Themes");
    fs::create_directories(root_ / "Documents/Themes");
    ZQThemeInfoBean info = record();
    c.change(info);
    if (c.folder) writeTable("spring", info.resourceMd5);
    language_ = c.language;
    ZQThemeManager theme(environment());
    theme.saveThemeConfigWithThemeInfo(info);
    theme.initAndUpdateTheme();
    EXPECT_EQ(theme.isDefaultTheme(), !c.applies) << c.name;
    // A package that does not apply stays where it is.
    EXPECT_EQ(fs::exists(package("spring") / "theme.plist"), c.folder) << c.name;
  }
  // A file in place of the folder is no package.
  fs::remove_all(package("spring"));
  touch(package("spring"));
  language_ = "zh-Hans";
  ZQThemeManager theme(environment());
  theme.initAndUpdateTheme();
  EXPECT_TRUE(theme.isDefaultTheme());
}

// The update check goes to the cloud service: on a first start it waits for
// the privacy consent, then starts once.
TEST_F(ThemeFolder, AnAppliedPackageGivesItsTableAndStartsTheUpdateOnceConsentIsGiven) {
  writeTable("spring", "md5-spring");
  ZQAppStorage store(*defaults_);
  ZQPublicUtil::useStorage(&store);
  ZQThemeManager theme(environment());
  theme.saveThemeConfigWithThemeInfo(record());
  std::promise<void> ran;
  ZQThemeManager::setUpdateHook([&ran] { ran.set_value(); });
  theme.initAndUpdateTheme();
  EXPECT_EQ(store.tasksAwaitingConsent(), 1u) << "the check waits for the consent";
  store.writeSecurityFlag(true);
  platform::mainQueue()->drain();
  ran.get_future().wait();
  ZQThemeManager::setUpdateHook({});
  theme.initAndUpdateTheme();  // once per process: nothing more
  EXPECT_EQ(store.tasksAwaitingConsent(), 0u);
  ZQPublicUtil::useStorage(nullptr);

  EXPECT_FALSE(theme.isDefaultTheme());
  EXPECT_TRUE(theme.shouldUseRemoteTheme());
  EXPECT_EQ(theme.themeName(), "spring");
  EXPECT_EQ(theme.md5String(), "md5-spring");
  EXPECT_TRUE(
      (theme.themeColorWithName("menu.normal.text.color") == platform::Rgba{255, 136, 0, 255}));
  EXPECT_EQ(theme.themeAlphaWithName("menu.selected.background.alpha"), 0.25);
  EXPECT_EQ(theme.themeAlphaWithName("separate.line.alpha"), 1.0);
  EXPECT_EQ(theme.keyboardStyle(), 1);
  EXPECT_TRUE(theme.isStatusBarStyleDefault());
  EXPECT_TRUE(theme.themeImageTintWithName("back").asTemplate);
}

TEST_F(ThemeFolder, AForeignPackageIsDeletedAndDownloadedAgainNextTime) {
  writeTable("spring", "md5-of-another");
  ZQThemeManager theme(environment());
  theme.saveThemeConfigWithThemeInfo(record());
  theme.initAndUpdateTheme();
  EXPECT_TRUE(theme.isDefaultTheme());
  EXPECT_EQ(theme.md5String(), "DefaultMD5");
  EXPECT_FALSE(fs::exists(package("spring")));
  auto stored = theme.getRemoteThemeConfig();
  ASSERT_TRUE(stored);
  EXPECT_EQ(stored->themeVersion, -1);
  EXPECT_EQ(stored->themeName, "spring");
  ZQThemeInfoBean offered = record();
  EXPECT_TRUE(zqThemeNeedsDownload(offered, &*stored, false));
}

TEST_F(ThemeFolder, AnUnreadableTableMeansTheBuiltInTheme) {
  for (const char *text : {"", "not a plist", "<plist><array/></plist>"}) {
    fs::remove_all(package("spring"));
    touch(package("spring") / "theme.plist", text);
    ZQThemeManager theme(environment());
    theme.saveThemeConfigWithThemeInfo(record());
    theme.initAndUpdateTheme();
    EXPECT_TRUE(theme.isDefaultTheme()) << text;
    EXPECT_EQ(theme.md5String(), "DefaultMD5") << text;
    EXPECT_TRUE(fs::exists(package("spring"))) << text;
  }
}

TEST_F(ThemeFolder, PackageImagesAreFoundInTheirFixedOrder) {
  struct Case {
    const char *name;
    int scale;
    const char *language;
    std::vector<std::string> files;  // in the package
    std::string found;               // "" for the bundle's
  };
  const std::vector<std::string> all = {
      "a@3x.png",           "a@2x.png", "a.png", "zh-Hans.lproj/a@3x.png", "zh-Hans.lproj/a@2x.png",
      "zh-Hans.lproj/a.png"};
  const Case cases[] = {
      {"3x first", 3, "zh-Hans", all, "a@3x.png"},
      {"then 2x", 3, "zh-Hans", {all.begin() + 1, all.end()}, "a@2x.png"},
      {"then plain", 3, "zh-Hans", {all.begin() + 2, all.end()}, "a.png"},
      {"then the language's 3x",
       3,
       "zh-Hans",
       {all.begin() + 3, all.end()},
       "zh-Hans.lproj/a@3x.png"},
      {"its 2x", 3, "zh-Hans", {all.begin() + 4, all.end()}, "zh-Hans.lproj/a@2x.png"},
      {"its plain", 3, "zh-Hans", {all.begin() + 5, all.end()}, "zh-Hans.lproj/a.png"},
      {"then the bundle", 3, "zh-Hans", {}, ""},
      {"2x screen: 2, 3, 1", 2, "zh-Hans", {"a@3x.png", "a.png"}, "a@3x.png"},
      {"1x screen: 1, 2, 3", 1, "zh-Hans", {"a@3x.png", "a@2x.png", "a.png"}, "a.png"},
      {"English", 2, "en-US", {"zh-Hans.lproj/a.png", "en.lproj/a.png"}, "en.lproj/a.png"},
      {"zh-Hant: Base", 2, "zh-Hant", {"en.lproj/a.png", "Base.lproj/a.png"}, "Base.lproj/a.png"},
      {"a folder is no image", 2, "zh-Hans", {"a@2x.png/inner"}, ""},
  };
  for (const Case &c : cases) {
    fs::remove_all(package("spring"));
    writeTable("spring", "md5-spring");
    for (const std::string &f : c.files) touch(package("spring") / f);
    language_ = c.language;
    ZQThemeManager theme(environment(c.scale));
    theme.saveThemeConfigWithThemeInfo(record());
    language_ = "zh-Hans";  // the record is a CN one
    theme.initAndUpdateTheme();
    ASSERT_FALSE(theme.isDefaultTheme()) << c.name;
    language_ = c.language;
    const std::string expected = c.found.empty() ? (root_ / "bundle/a.png").string()
                                                 : (package("spring") / c.found).string();
    EXPECT_EQ(theme.getImageNamed("a.png"), expected) << c.name;
    EXPECT_EQ(theme.themeImageWithName("a"), expected) << c.name;
  }
}

TEST_F(ThemeFolder, HelpPagesComeFromThePackageForTheLanguage) {
  struct Case {
    const char *name;
    const char *language;
    std::vector<std::string> files;
    std::string found;  // in the package; "" for the bundle's
    const char *bundleFolder;
  };
  const Case cases[] = {
      {"Chinese", "zh-Hans-CN", {"Html/zh-Hans/help.html"}, "Html/zh-Hans/help.html", ""},
      {"English", "en-GB", {"Html/en/help.html"}, "Html/en/help.html", ""},
      {"zh-Hant reads English", "zh-Hant", {"Html/en/help.html"}, "Html/en/help.html", ""},
      {"missing: the bundle's", "zh-Hans", {"Html/en/help.html"}, "", "zh-Hans"},
  };
  for (const Case &c : cases) {
    fs::remove_all(package("spring"));
    writeTable("spring", "md5-spring");
    for (const std::string &f : c.files) touch(package("spring") / f);
    language_ = "zh-Hans";
    ZQThemeManager theme(environment());
    theme.saveThemeConfigWithThemeInfo(record());
    theme.initAndUpdateTheme();
    language_ = c.language;
    const std::string expected =
        c.found.empty() ? (root_ / "bundle/Html" / c.bundleFolder / "help.html").string()
                        : (package("spring") / c.found).string();
    EXPECT_EQ(theme.themeHtmlPathWithName("help"), expected) << c.name;
  }
}

}  // namespace
