// The help, function-introduction, customer-service and guide video
// screens read back offscreen.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include "app/files/screens/ym_player.h"
#include "app/foundation/qmtk_presenter.h"
#include "app/foundation/zq_app_storage.h"
#include "app/foundation/zq_public_util.h"
#include "app/foundation/zq_url_opener.h"
#include "app/kit/screens/zq_web_page_test_support.h"
#include "app/kit/screens/zq_base_navigation_controller.h"
#include "app/kit/zq_launch_checks.h"
#include "app/settings/screens/settings_screens.h"
#include "app/settings/screens/zq_help_view_controller.h"
#include "app/settings/screens/zq_play_video_view_controller.h"
#include "app/settings/screens/zq_service_view_controller.h"
#include "app/settings/zq_service_contacts.h"
#include "platform/foundation/defaults.h"
#include "platform/foundation/http_session.h"
#include "platform/foundation/localizer.h"
#include "platform/foundation/paths.h"
#include "platform/ui/mail_composer.h"

namespace {

namespace fs = std::filesystem;

// Answers the version questions from two plain fields. A test keeps its own shared pointer to the
// installed object, so it can flip the fields while a screen is already open.
class HelpScreenVersion : public ZQVersionCheckUtil {
 public:
  bool fresh = false, must = false;
  bool hasNewVersion() const override { return fresh; }
  bool hasMustUpgradeVersion() const override { return must; }
};

// Gives each test a private folder, settings and presenter, then opens screens in a navigation
// controller. Much of what SetUp changes is process-wide (paths, language, reachability,
// presenter, storage), so a new global set there needs its counterpart in TearDown, or it leaks
// into the next test.
class HelpScreens : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test programs that run side by side out of each other's folder; the
    // removal below clears what an aborted run with the same id left behind.
    root_ = fs::temp_directory_path() / ("settings-help-screens-" + std::to_string(getpid()));
    fs::remove_all(root_);
    fs::create_directories(root_ / "bundle/Html/zh-Hans");
    fs::create_directories(root_ / "bundle/Html/en");
    settings_ = std::make_unique<platform::Defaults>((root_ / "settings.json").string());
    userDefaults_ = std::make_unique<platform::Defaults>((root_ / "user.json").string());
    // Built over settings_, so settings_ has to exist first. The members are declared in that
    // order too, which destroys storage_ before the settings it was given.
    storage_ = std::make_unique<ZQAppStorage>(*settings_);
    ZQPublicUtil::useStorage(storage_.get());
    platform::Paths::setResourcePath((root_ / "bundle").string());
    platform::Paths::setAppHome((root_ / "home").string());
    // Writes through settings_, so it can't move above the line that creates it.
    language("zh-Hans-CN");
    presenter_ = std::make_shared<QMTKRecordingPresenter>();
    setQMTKPresenter(presenter_);
    platform::Reachability::setStatus(platform::kReachabilityViaWiFi);
    zqResetOpenedURLs();
    registerSettingsScreens();
  }
  void TearDown() override {
    // The screens go first, while the storage, presenter and folder they may use are still in
    // place. In a test that never called open() the pointer is null and the delete does nothing.
    delete nav_;
    ZQVersionCheckUtil::reset();
    ZQPlayVideoViewController::setVideoEnvironment({});
    setQMTKPresenter(nullptr);
    platform::Reachability::setStatus(platform::kReachabilityUnknown);
    platform::Paths::setResourcePath("");
    platform::Paths::setAppHome("");
    ZQPublicUtil::useStorage(nullptr);
    fs::remove_all(root_);
  }
  // Sets the language in both places, the localizer and the stored AppleLanguages list, so that
  // code reading either one gets the same answer. Call it before open(), since a page already
  // loaded is not touched here.
  void language(const std::string &tag) {
    platform::Localizer::setPreferredLanguages({tag});
    settings_->set("AppleLanguages", platform::Value(platform::Value::Array{tag}));
  }
  // Overwrites nav_ without deleting the previous controller, so a test that opens a second screen
  // deletes nav_ itself beforehand. The view is loaded on return, and the test can use the
  // screen's widgets at once.
  template <class Screen>
  Screen *open() {
    nav_ = new ZQBaseNavigationController;
    nav_->resize(375, 667);
    auto *screen = new Screen;
    nav_->pushViewController(screen, false);
    nav_->show();
    screen->loadViewIfNeeded();
    return screen;
  }
  // Toast texts in the order shown, counted from SetUp and not from the last call: a later check
  // in the same test still sees the earlier ones.
  std::vector<std::string> toasts() const {
    std::vector<std::string> texts;
    for (const auto &call : presenter_->calls())
      if (call.what == "toast") texts.push_back(call.text);
    return texts;
  }

  fs::path root_;
  std::unique_ptr<platform::Defaults> settings_, userDefaults_;
  std::unique_ptr<ZQAppStorage> storage_;
  std::shared_ptr<QMTKRecordingPresenter> presenter_;
  ZQBaseNavigationController *nav_ = nullptr;
};

TEST_F(HelpScreens, TheHelpPageHidesServiceAndManualEveryTimeAndShowsTheBadge) {
  auto check = std::make_shared<HelpScreenVersion>();
  ZQVersionCheckUtil::install(check);
  auto *help = open<ZQHelpViewController>();
  EXPECT_TRUE(help->customService->isHidden());
  EXPECT_TRUE(help->deviceIntroduction->isHidden());
  EXPECT_EQ(help->feedbackViewTopPriority, 1000);
  EXPECT_TRUE(help->versionImage->isHidden());
  // Both are shown by hand so that the loop proves they are hidden again on each appearance, not
  // just once at loading.
  help->customService->show();
  help->deviceIntroduction->show();
  // One flag at a time: either a newer version or a forced upgrade is enough to bring up the
  // badge.
  for (auto [fresh, must] : {std::pair{true, false}, std::pair{false, true}}) {
    check->fresh = fresh;
    check->must = must;
    help->hide();
    help->show();
    EXPECT_TRUE(help->customService->isHidden());
    EXPECT_TRUE(help->deviceIntroduction->isHidden());
    EXPECT_FALSE(help->versionImage->isHidden());
  }
}

TEST_F(HelpScreens, ATopicPushesItsPageAndOneInNoFolderTheAppsOwn) {
  // The page is written to both language folders, so the test holds whichever one the screen
  // picks.
  for (const char *folder : {"zh-Hans", "en"})
    std::ofstream(root_ / "bundle/Html" / folder / "02-live.html") << "<html>live</html>";
  auto *intro = open<ZQFunctionIntroduceViewController>();
  ASSERT_EQ(intro->rows.size(), 9u);
  intro->rows[2]->click();  // live view
  ASSERT_EQ(nav_->viewControllers().size(), 2u);
  platform::ui::ViewController *page = nav_->topViewController();
  EXPECT_EQ(QString::fromStdString(zqWebPageOf(page).title), QString::fromUtf8("实况帮助"));
  EXPECT_EQ(zqWebPageOf(page).source, ZQWebPageSource::Local);
  const std::string url = zqWebPageOf(page).url;
  // rfind from position 0 matches at the very start only, so this is a prefix test. The next line
  // compares the last 13 characters, the length of "/02-live.html"; the folder between them is
  // left open.
  EXPECT_EQ(url.rfind((root_ / "bundle/Html/").string(), 0), 0u) << url;
  EXPECT_EQ(url.substr(url.size() - 13), "/02-live.html") << url;
  // Back to the topics alone, so that a count of 2 below again means one page was pushed.
  nav_->popViewControllerAnimated(false);
  intro->rows[7]->click();  // alarm push: in no folder, the app's own page
  ASSERT_EQ(nav_->viewControllers().size(), 2u);
  const std::string carried = zqWebPageOf(nav_->topViewController()).url;
  EXPECT_EQ(carried, (root_ / "home/Library/Caches/Html/10-alarm.html").string());
}

TEST_F(HelpScreens, TheDeviceManualNeedsTheNetwork) {
  auto *help = open<ZQHelpViewController>();
  platform::Reachability::setStatus(platform::kReachabilityNotReachable);
  help->onDeviceIntroduceButtonClick();
  EXPECT_EQ(nav_->viewControllers().size(), 1u);
  EXPECT_EQ(toasts(), std::vector<std::string>{"网络不可用，请检查网络设置"});
  platform::Reachability::setStatus(platform::kReachabilityViaWiFi);
  help->onDeviceIntroduceButtonClick();
  ASSERT_EQ(nav_->viewControllers().size(), 2u);
  EXPECT_EQ(zqWebPageOf(nav_->topViewController()).source, ZQWebPageSource::Remote);
  EXPECT_NE(zqWebPageOf(nav_->topViewController())
                .url.find("/Service/Service_Training/Download/APP/Quick_Guide/"),
            std::string::npos);
}

TEST_F(HelpScreens, TheServicePageChoosesItsPanelAndCallsOrMails) {
  // Stored before the page opens, because the button is expected to carry this number as soon as
  // the view is loaded.
  settings_->set(ZQServiceContacts::kHotlineKey, std::string("400-123-4567"));
  auto *service = open<ZQServiceViewController>();
  EXPECT_FALSE(service->chianServiceScroller->isHidden());
  EXPECT_TRUE(service->otherServiceScroller->isHidden());
  EXPECT_EQ(service->serviceTimeLabel->text(), QString::fromUtf8(" (转9键)"));
  EXPECT_EQ(service->hotlineButton->text(), "400-123-4567");
  // Emptied on purpose: the text can only come back if the page fills the label each time it
  // appears.
  service->serviceTimeLabel->clear();
  service->hide();
  service->show();
  EXPECT_EQ(service->serviceTimeLabel->text(), QString::fromUtf8(" (转9键)"));

  // Phones call, even without a network; another domain's address is a phone.
  platform::Reachability::setStatus(platform::kReachabilityNotReachable);
  service->sendEmailOrCallButtonOnClicked(service->hotlineButton);
  service->skillTelButton->setText("help@elsewhere.com");
  service->sendEmailOrCallButtonOnClicked(service->skillTelButton);
  EXPECT_EQ(zqOpenedURLs(),
            (std::vector<std::string>{"telprompt:400-123-4567", "telprompt:help@elsewhere.com"}));
  // The maker's mail address needs the network, then a mail account.
  service->sendEmailOrCallButtonOnClicked(service->skillEmailButton);
  // Still offline from above, so the mail button yields a toast, the count of opened addresses
  // stays at 2 and no composer is made.
  EXPECT_EQ(toasts(), std::vector<std::string>{"网络不可用，请检查网络设置"});
  EXPECT_EQ(zqOpenedURLs().size(), 2u);
  EXPECT_FALSE(service->mailComposer);

  // Under English only the international panel shows, the hotline as laid out.
  delete nav_;
  // Switched after the old page is gone and before the next one loads, which then chooses its
  // panel by the new language.
  language("en-US");
  service = open<ZQServiceViewController>();
  EXPECT_TRUE(service->chianServiceScroller->isHidden());
  EXPECT_FALSE(service->otherServiceScroller->isHidden());
  // The stored 400-123-4567 is still in the settings, so this shows that the page leaves it unused
  // under English.
  EXPECT_EQ(service->hotlineButton->text(), "400-800-8080");
}

TEST_F(HelpScreens, TheGuidePagePlaysTheFinishedCopyOrStreamsAndDownloads) {
  ZQUserGuideVideoEnvironment environment;
  environment.storage = storage_.get();
  environment.userDefaults = userDefaults_.get();
  environment.documentsPath = (root_ / "Documents").string();
  platform::HttpSessionConfig config;
  // Runs each delivered callback on the spot, so the test needs no event loop to receive it.
  config.deliver = [](std::function<void()> f) { f(); };
  environment.session = std::make_shared<platform::HttpSession>(config);
  ZQPlayVideoViewController::setVideoEnvironment(environment);
  // The host is this machine itself, so the test depends on no outside server; only the address
  // the page builds is checked, not any playback.
  settings_->set(ZQUserGuideVideo::kHostKey, std::string("https://127.0.0.1:1"));

  std::unique_ptr<ZQPlayVideoViewController> online(
      ZQPlayVideoViewController::initWithPresentationStyle(ZQPlayVideoPresentation::FullScreen));
  online->resize(667, 375);
  online->loadViewIfNeeded();
  EXPECT_EQ(online->playingUrl, "https://127.0.0.1:1/JQView/Guide/Version2.25.0/guide.mp4");
  ASSERT_TRUE(online->player);
  EXPECT_EQ(online->player->showView, online.get());
  EXPECT_FALSE(online->shouldAutorotate());
  online.reset();

  fs::create_directories(root_ / "Documents");
  std::ofstream(root_ / "Documents/user_guide_cn.mp4") << "copy";
  // The file, the flag and the version are all in place before the second page loads. The version
  // equals the one in the streamed path above, 2.25.0, so the copy counts as current and no
  // download starts.
  storage_->writeCnUserGuideVideoHasDownLoadFlag(true);
  userDefaults_->set("user_guide_cn_version", std::string("2.25.0"));
  std::unique_ptr<ZQPlayVideoViewController> local(
      ZQPlayVideoViewController::initWithPresentationStyle(ZQPlayVideoPresentation::FullScreen));
  local->loadViewIfNeeded();
  EXPECT_EQ(local->playingUrl, (root_ / "Documents/user_guide_cn.mp4").string());
  EXPECT_FALSE(local->video->downloading());
}

TEST_F(HelpScreens, TheMobileDataToastComesOncePerNetwork) {
  platform::Reachability::setStatus(platform::kReachabilityViaWWAN);
  ZQPlayVideoViewController page;
  page.showAlertIfNotWifi();
  // The second call must add nothing: one toast in the list, and the flag in storage is left set.
  page.showAlertIfNotWifi();
  EXPECT_EQ(toasts(), std::vector<std::string>{"您正在使用数据流量，可能产生额外费用。"});
  EXPECT_TRUE(storage_->isAgreePlayIn3G);
}

TEST_F(HelpScreens, TheGuidePromptCallsItsCallbacksAndCentresItsContent) {
  int closed = 0, played = 0;
  std::unique_ptr<ZQUserGuideView> view(
      ZQUserGuideView::userGuideViewWithCloseButtonClicked([&] { ++closed; }, [&] { ++played; }));
  view->refreshFrameWithIsPortrait(true);
  EXPECT_LT(view->width(), view->height());
  // QRect::center() rounds down because the bottom edge is top + height - 1: a 100-point box at 0
  // gives 49, hence the + 1 to reach 50. The content sits 20 above the middle of the view.
  EXPECT_EQ(view->contentView->geometry().center().y() + 1, view->height() / 2 - 20);
  EXPECT_EQ(view->tipLabel1->text(), QString::fromUtf8("新手怎么用"));
  // Both positions are compared in the same coordinates: the button lies 228 right of the
  // content's corner and 7 above it, so it must move whenever the content does.
  EXPECT_EQ(view->closeButton->pos(), view->contentView->pos() + QPoint(228, -7));
  view->refreshFrameWithIsPortrait(false);
  EXPECT_GT(view->width(), view->height());
  view->closeButton->click();
  view->playButton->click();
  // A second click on purpose: the callback runs per click, and the prompt does not go dead after
  // the first.
  view->playButton->click();
  EXPECT_EQ(closed, 1);
  EXPECT_EQ(played, 2);
}

}  // namespace
