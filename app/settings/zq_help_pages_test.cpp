// The help topics' files: a downloaded theme's page wins over the app's
// copy, a page neither holds is the app's carried one, an unknown page only
// writes its log line; the service page's
// mail domain tells mail addresses from phone numbers.
#include "app/settings/zq_help_pages.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <vector>

#include "app/foundation/zq_app_storage.h"
#include "app/foundation/zq_url_opener.h"
#include "app/kit/zq_theme_manager.h"
#include "app/settings/zq_service_contacts.h"
#include "platform/foundation/clock.h"
#include "platform/foundation/defaults.h"
#include "platform/foundation/logger.h"
#include "platform/foundation/paths.h"

namespace {

namespace fs = std::filesystem;
constexpr double kHelpNow = 1'700'000'000;

class HelpPages : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = fs::temp_directory_path() / ("settings-help-" + std::to_string(getpid()));
    fs::remove_all(root_);
    fs::create_directories(root_ / "Documents/Themes");
    fs::create_directories(root_ / "bundle");
    defaults_ = std::make_unique<platform::Defaults>((root_ / "settings.json").string());
    platform::Clock::install(std::make_shared<platform::ManualClock>(kHelpNow));
    platform::Paths::setResourcePath((root_ / "bundle").string());
    platform::Paths::setAppHome((root_ / "home").string());
    platform::Logger::setSink([this](platform::LogLevel, const std::string &line) {
      std::lock_guard<std::mutex> hold(lock_);
      lines_.push_back(line);
    });
  }
  void TearDown() override {
    platform::Logger::setSink(nullptr);
    platform::Clock::install(nullptr);
    platform::Paths::setResourcePath("");
    platform::Paths::setAppHome("");
    fs::remove_all(root_);
  }
  void touch(const fs::path &file, const std::string &text = "<html></html>") {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
  }
  // A downloaded theme "spring" in use, with the given files in its package.
  std::unique_ptr<ZQThemeManager> themeWith(const std::vector<std::string> &files) {
    const fs::path package = root_ / "Documents/Themes/spring";
    touch(package / "theme.plist",
          "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
          "<key>resource-md5-number</key><string>md5-spring</string></dict></plist>");
    for (const std::string &f : files) touch(package / f);
    ZQThemeEnvironment env;
    env.defaults = defaults_.get();
    env.documentsPath = (root_ / "Documents").string();
    env.language = [this] { return language_; };
    auto theme = std::make_unique<ZQThemeManager>(env);
    ZQThemeInfoBean info;
    info.appName = "JQ";
    info.themeName = "spring";
    info.themeVersion = 4;
    info.shouldShow = "true";
    info.resourceMd5 = "md5-spring";
    info.region = "CN";
    info.startStamp = static_cast<uint64_t>(kHelpNow) - 100;
    info.endStamp = static_cast<uint64_t>(kHelpNow) + 100;
    theme->saveThemeConfigWithThemeInfo(info);
    language_ = "zh-Hans";
    theme->initAndUpdateTheme();
    language_ = "en-GB";
    return theme;
  }
  bool logged(const std::string &text) {
    std::lock_guard<std::mutex> hold(lock_);
    for (const std::string &l : lines_) {
      if (l.find(text) != std::string::npos) return true;
    }
    return false;
  }

  fs::path root_;
  std::string language_ = "en-GB";
  std::unique_ptr<platform::Defaults> defaults_;
  std::mutex lock_;
  std::vector<std::string> lines_;
};

TEST_F(HelpPages, TheThemesLivePageWinsOverTheAppsCopy) {
  touch(root_ / "bundle/Html/en/02-live.html");
  auto theme = themeWith({"Html/en/02-live.html"});
  ASSERT_FALSE(theme->isDefaultTheme());
  const auto topic = ZQHelpPages::topicFor("onLiveHelpButtonClick:");
  ASSERT_TRUE(topic);
  EXPECT_STREQ(topic->pageName, "02-live");
  EXPECT_EQ(ZQHelpPages::helpFilePath(*theme, topic->pageName),
            (root_ / "Documents/Themes/spring/Html/en/02-live.html").string());
}

TEST_F(HelpPages, AThemeWithoutThePageOpensTheAppsCopy) {
  touch(root_ / "bundle/Html/en/02-live.html");
  auto theme = themeWith({"Html/zh-Hans/02-live.html"});
  EXPECT_EQ(ZQHelpPages::helpFilePath(*theme, "02-live"),
            (root_ / "bundle/Html/en/02-live.html").string());
}

TEST_F(HelpPages, APageNeitherThemeNorBundleHoldsOpensTheCarriedOneAndAnUnknownOneOnlyLogs) {
  auto theme = themeWith({});
  std::vector<const char *> names = {ZQHelpPages::kFaqTopic.pageName};
  for (const ZQHelpTopic &topic : ZQHelpPages::functionTopics()) names.push_back(topic.pageName);
  for (const char *name : names) {
    const auto path = ZQHelpPages::helpFilePath(*theme, name);
    ASSERT_TRUE(path) << name;
    EXPECT_EQ(*path, (root_ / "home/Library/Caches/Html" / (std::string(name) + ".html")).string());
    std::ifstream in(*path);
    const std::string page((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(page, *ZQHelpPages::bundledPage(name));
    EXPECT_NE(page.find("<h3>"), std::string::npos) << name;
  }
  EXPECT_FALSE(ZQHelpPages::helpFilePath(*theme, "99-none"));
  EXPECT_TRUE(
      logged("Help file does not exist => " + (root_ / "bundle/Html/en/99-none.html").string()));
}

TEST_F(HelpPages, EveryTopicHasItsPageAndTheDeviceManualItsHost) {
  EXPECT_STREQ(ZQHelpPages::topicFor("onFaqButtonClick:")->pageName, "08-faq");
  EXPECT_STREQ(ZQHelpPages::topicFor("pushShowLongConfigClick:")->pageName, "12-remoteconfig");
  EXPECT_EQ(ZQHelpPages::functionTopics().size(), 9u);
  EXPECT_FALSE(ZQHelpPages::topicFor("onNothing:"));
  EXPECT_EQ(ZQHelpPages::escapedPath("/a b/帮助.html"), "/a%20b/%E5%B8%AE%E5%8A%A9.html");
  ZQAppStorage storage(*defaults_);
  storage.defaults().set(ZQHelpPages::kForeignSupportHostKey, "support.test");
  EXPECT_EQ(ZQHelpPages::deviceManualAddress(storage, true),
            "https://support.test/Support/Download_Center/APP/Quick_Guide/");
  EXPECT_EQ(ZQHelpPages::deviceManualAddress(storage, false),
            std::string("https://") + ZQHelpPages::kChinaSupportHostDefault +
                "/Service/Service_Training/Download/APP/Quick_Guide/");
}

TEST(ServiceContacts, TheMailDomainTellsMailFromPhone) {
  struct Case {
    const char *title;
    bool mail;
  };
  const Case cases[] = {
      {"support@talvex.com", true}, {"Support@talvex.com.cn", true}, {"400-800-8080", false},
      {"support@other.com", false}, {"talvex.com", false},           {"", false},
  };
  for (const Case &c : cases) {
    EXPECT_EQ(ZQServiceContacts::isMailTitle(c.title, "talvex.com"), c.mail) << c.title;
  }
  EXPECT_FALSE(ZQServiceContacts::isMailTitle("a@talvex.com", ""));
  zqResetOpenedURLs();
  ZQServiceContacts::call("400-800-8080");
  EXPECT_EQ(zqOpenedURLs(), std::vector<std::string>{"telprompt:400-800-8080"});
  EXPECT_STREQ(ZQServiceContacts::resultToastKey(0), "取消发送！");
  EXPECT_STREQ(ZQServiceContacts::resultToastKey(2), "发送成功");
  EXPECT_STREQ(ZQServiceContacts::resultToastKey(7), "邮件未发送！");
}

}  // namespace
