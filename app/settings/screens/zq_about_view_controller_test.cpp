// The about page read back offscreen (its rows as the app ships, the policy
// pages and the network toast, the hidden log deletion, the version row),
// and the version alert and the notice popup on screen, behind the launch
// advertisement and after it.
#include "app/settings/screens/zq_about_view_controller.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QFile>
#include <QTest>
#include <QUrl>
#include <filesystem>
#include <fstream>

#include "app/cloud/zq_login_accounts.h"
#include "app/kit/screens/zq_web_page_test_support.h"
#include "app/kit/screens/zq_base_navigation_controller.h"
#include "app/kit/screens/zq_base_screens_test_support.h"
#include "app/kit/screens/zq_custom_alert_view.h"
#include "app/kit/screens/zq_kit_view_support.h"
#include "app/kit/screens/zq_launch_neighbours.h"
#include "app/kit/screens/zq_notice_alert_view.h"
#include "app/kit/screens/zq_storyboard.h"
#include "app/settings/screens/settings_screens.h"
#include "app/settings/screens/zq_about_prompts.h"
#include "platform/foundation/application.h"
#include "platform/foundation/clock.h"
#include "platform/foundation/main_queue.h"
#include "platform/ui/main_queue_driver.h"

namespace {

// Compares the whole text and gives null when no button matches. The tests click the result
// directly, so a changed caption ends in a null dereference and not in a failed expectation.
QAbstractButton *zqAboutButtonNamed(QMessageBox *box, const QString &text) {
  for (QAbstractButton *b : box->buttons())
    if (b->text() == text) return b;
  return nullptr;
}

// Puts the about page on a real navigation stack with a manual clock, recorded toasts and a
// counted exit. Tests that need a version check or a stored record add them through installCheck
// and storeRecord.
class AboutScreen : public BaseScreensTest {
 protected:
  void SetUp() override {
    BaseScreensTest::SetUp();
    // Registration runs once per process, at the first test's setup; the static keeps later tests
    // from repeating it.
    static const bool once = (registerSettingsScreens(), true);
    (void)once;
    // Launch state such as the current advertisement is shared between tests, so it is reset both
    // here and in TearDown.
    resetZQLaunchNeighbours();
    // Time stands still until a test advances it, so clicks made in a row have a gap of 0 however
    // slowly the test runs.
    platform::Clock::install(clock);
    platform::Reachability::setStatus(platform::kReachabilityViaWiFi);
    nav = std::make_unique<ZQBaseNavigationController>();
    nav->resize(375, 667);
    nav->show();
    // Version alerts open over the key window. Making it the navigation controller keeps them on
    // this test's own window.
    zqkit::setKeyWindow(nav.get());
    // A page below the about page, so that it is not the root of the stack.
    nav->pushViewController(new ZQStubViewController("ZQHelpViewController"), false);
    // Created by identifier, as the app would, so the test also depends on the screen's
    // registration.
    screen = dynamic_cast<ZQAboutViewController *>(
        ZQStoryboard::ZQInstantiateViewControllerWithidentifier("ZQAboutViewController"));
    ASSERT_TRUE(screen);
    nav->pushViewController(screen, false);
    // The rows and labels the tests read are created by loading the view.
    screen->loadViewIfNeeded();
    exits = 0;
    // Replaces the real exit, which would end the test process, with a counter.
    ZQVersionCheckUtil::setExitApplication([this] { ++exits; });
  }
  void TearDown() override {
    ZQVersionCheckUtil::setExitApplication(nullptr);
    // Cleared before the controller it points to is destroyed.
    zqkit::setKeyWindow(nullptr);
    nav.reset();
    // Work still queued runs now, while the fixture and its manual clock exist, and does not leak
    // into the next test.
    platform::mainQueue()->drain();
    resetZQLaunchNeighbours();
    platform::Clock::install(nullptr);
    BaseScreensTest::TearDown();
  }
  // The latest toast, or an empty string when there was none; earlier ones are overwritten on the
  // way.
  std::string lastToast() const {
    std::string out;
    for (const auto &c : presenter->calls())
      if (c.what == "toast") out = c.text;
    return out;
  }
  // Hidden boxes are skipped, since a closed box may still be a child of the window for a while.
  // The search is recursive, so boxes opened over the about page are found too.
  QMessageBox *openBox() const {
    for (QMessageBox *box : nav->findChildren<QMessageBox *>())
      if (box->isVisible()) return box;
    return nullptr;
  }
  // A checker that works without threads or a network: both queues run their task at once, and the
  // fetch is counted but gets no answer, so results can come only from the stored record.
  // `present` and the deferral stay empty, which makes zqMakeScreenVersionCheck fill in the
  // on-screen ones.
  std::shared_ptr<ZQAppVersionCheck> installCheck(const std::string &version) {
    ZQVersionCheckServices s;
    s.storage = &store;
    s.currentVersion = [version] { return version; };
    s.networkStatus = [] { return 2; };
    s.fetch = [this](std::function<void(int)>, auto) { ++fetches; };  // never answers
    s.background = [](std::function<void()> t) { t(); };
    s.main = [](std::function<void()> t) { t(); };
    auto check = zqMakeScreenVersionCheck(s);
    ZQVersionCheckUtil::install(check);
    return check;
  }
  // `newest` is the version on offer and `must` the lowest one still accepted. Notes are the same
  // in both languages, so the expected text does not depend on the language.
  void storeRecord(const std::string &newest, const std::string &must) {
    ZQVersionUpgradeBean r;
    r.versionName = newest;
    r.mustUpgradeVersion = must;
    r.trackViewUrl = "https://store.example/app";
    r.contentZh = r.contentEn = "notes";
    store.writeVersionUpgradeInfo(&r);
  }

  // Starts at 5000, the value the notice test also uses for its validity times.
  std::shared_ptr<platform::ManualClock> clock = std::make_shared<platform::ManualClock>(5000.0);
  std::unique_ptr<ZQBaseNavigationController> nav;
  ZQAboutViewController *screen = nullptr;
  int fetches = 0;
  int exits = 0;
};

}  // namespace

TEST_F(AboutScreen, LoadsNameVersionAndTheShippedRows) {
  EXPECT_EQ(screen->appNameLabel->text().toStdString(), platform::Application::displayName());
  EXPECT_EQ(ZQAboutViewController::versionText("2.27.0"),
            QString::fromUtf8("版本 2.27.0 (Build 20210809)"));
  struct Row {
    QPushButton *row;
    bool shown;
  } rows[] = {{screen->versionUpgradeView, false},   {screen->guideVideoView, false},
              {screen->experienceProgramView, true}, {screen->privacyView, true},
              {screen->serviceView, true},           {screen->openSourceLicensesView, false}};
  // Checks height as well as visibility, because a hidden row must not leave a gap in the column.
  for (const Row &r : rows) {
    EXPECT_EQ(r.row->isVisible(), r.shown) << r.row->objectName().toStdString();
    EXPECT_EQ(r.row->height(), r.shown ? 44 : 0) << r.row->objectName().toStdString();
  }
  // Laid out on screen, each shown row's arrow ends the row.
  QTest::qWait(0);
  QApplication::processEvents();
  for (const Row &r : rows) {
    if (!r.shown) continue;
    const QLabel *arrow = r.row->findChild<QLabel *>("arrow");
    ASSERT_TRUE(arrow);
    EXPECT_EQ(r.row->width(), nav->width()) << r.row->objectName().toStdString();
    // In a 375 wide row the 24 pixel arrow and the margin of 4 put its right edge at 370, inside
    // the accepted 351 to 375.
    EXPECT_GE(arrow->geometry().right(), r.row->width() - 24) << r.row->objectName().toStdString();
    EXPECT_LE(arrow->geometry().right(), r.row->width()) << r.row->objectName().toStdString();
  }
}

// The agreements open from the app's own copies, with or without a network,
// titled as their rows.
TEST_F(AboutScreen, PolicyPagesOpenTheShippedCopies) {
  struct Case {
    QPushButton *row;
    const char *title;
    const char *file;
  };
  const Case cases[] = {{screen->privacyView, "隐私政策", "/Html/privacypolicy.html"},
                        {screen->serviceView, "服务协议", "/Html/termsofservice.html"}};
  for (const Case &c : cases) {
    // With the network off, a row that went through the network check would show a toast and leave
    // the about page on top.
    platform::Reachability::setStatus(platform::kReachabilityNotReachable);
    c.row->click();
    platform::ui::ViewController *page = nav->topViewController();
    ASSERT_NE(page, screen) << c.file;
    EXPECT_EQ(page->identifier(), "ZQBaseWebViewController");
    EXPECT_EQ(QString::fromStdString(zqWebPageOf(page).title), QString::fromUtf8(c.title));
    EXPECT_EQ(zqWebPageOf(page).source, ZQWebPageSource::Local);
    // The page's address is percent-encoded, so it is decoded before it can be used as a file
    // path.
    const QString path =
        QUrl::fromPercentEncoding(QString::fromStdString(zqWebPageOf(page).url).toLatin1());
    EXPECT_TRUE(path.endsWith(c.file)) << path.toStdString();
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    // Reads the file as well, so a page that is present but holds the wrong agreement fails.
    EXPECT_TRUE(QString::fromUtf8(file.readAll()).contains(QString("<h3>") + c.title)) << c.file;
    EXPECT_NE(lastToast(), "网络不可用，请检查网络设置");
    // Back to the about page, so the next case starts from the same stack.
    nav->popViewControllerAnimated(false);
  }
}

TEST_F(AboutScreen, FiveTapsAskBeforeDeletingTheLogs) {
  const std::filesystem::path logs = std::filesystem::path(scratch.folder.path()) / "JQViewLog";
  std::filesystem::create_directories(logs);
  std::ofstream(logs / "1.txt") << "log line";
  // The page finds the folder through storage, so the scratch folder has to be stored before the
  // question is confirmed.
  store.saveObject("STORAGE_LOG_FILE_PATH", platform::Value(logs.string()));
  // The label lets the clicks through to the page, where they are counted.
  for (int i = 0; i < 4; ++i) QTest::mouseClick(screen->banBenLabel, Qt::LeftButton);
  clock->advance(1.0);  // too slow: the count starts over
  // The first of these comes 1.0 second after the last, more than the 0.5 allowed, and counts as
  // one. The count stands at four after eight clicks, so no question is open yet.
  for (int i = 0; i < 4; ++i) QTest::mouseClick(screen->banBenLabel, Qt::LeftButton);
  EXPECT_EQ(openBox(), nullptr);
  // The fifth tap of the second series.
  QTest::mouseClick(screen->banBenLabel, Qt::LeftButton);
  QMessageBox *box = openBox();
  ASSERT_TRUE(box);
  EXPECT_EQ(box->text(), QString::fromUtf8("是否删除日志记录？"));
  zqAboutButtonNamed(box, QString::fromUtf8("取消"))->click();
  EXPECT_TRUE(std::filesystem::exists(logs / "1.txt"));
  // Asks again without the taps, which are already covered above.
  screen->onClearFolderGestureRespond();
  // The cancelled box may still exist, so the new one is picked by being visible.
  box = nullptr;
  for (QMessageBox *b : screen->findChildren<QMessageBox *>())
    if (b->isVisible()) box = b;
  ASSERT_TRUE(box);
  zqAboutButtonNamed(box, QString::fromUtf8("确定"))->click();
  EXPECT_FALSE(std::filesystem::exists(logs / "1.txt"));
  // The folder itself is kept; just its content goes.
  EXPECT_TRUE(std::filesystem::exists(logs));
  EXPECT_EQ(lastToast(), "成功 size = 0");
}

TEST_F(AboutScreen, VersionRowAnswersFromTheStoredRecord) {
  auto check = installCheck("2.27.0");
  // The record equals the running version and the required 2.0 lies below it, so there is nothing
  // to offer.
  storeRecord("2.27.0", "2.0");
  screen->onVersionUpgradeButtonClicked();
  EXPECT_EQ(fetches, 1);  // started, not waited for
  EXPECT_EQ(screen->versionCheckInfoLabel->text(), QString::fromUtf8("当前已是最新版本"));
  EXPECT_TRUE(screen->versionCheckRedPoint->isHidden());
  EXPECT_EQ(zqVersionAlertOnScreen(), nullptr);
  // 2.28.0 is newer than 2.27.0, while the required 2.0 is still met: an optional update.
  storeRecord("2.28.0", "2.0");
  screen->onVersionUpgradeButtonClicked();
  EXPECT_EQ(screen->versionCheckInfoLabel->text(), QString::fromUtf8("发现新版本"));
  EXPECT_FALSE(screen->versionCheckRedPoint->isHidden());
  // A QPointer, because the box may be destroyed once its button is clicked.
  QPointer<QMessageBox> box = zqVersionAlertOnScreen();
  ASSERT_TRUE(box);
  EXPECT_EQ(box->text(), QString::fromUtf8("版本更新"));
  EXPECT_EQ(box->informativeText(), QString::fromUtf8("notes"));
  EXPECT_TRUE(check->isShowing);
  // Declining an optional update just closes the alert, and the checker no longer reports one as
  // showing.
  zqAboutButtonNamed(box, QString::fromUtf8("下次更新"))->click();
  EXPECT_FALSE(check->isShowing);
}

TEST_F(AboutScreen, ForcedUpgradeAlertWaitsBehindTheAdvertisementThenExits) {
  // The running 2.20 is below the required 2.21, which makes the update to 2.22 a forced one.
  auto check = installCheck("2.20");
  storeRecord("2.22", "2.21");
  // The record is evaluated by hand here, since no version row is clicked in this test.
  check->checkOfficialVersionWithNewVersion(store.readVersionUpgradeInfo().get());
  ZQADView ad;
  ZQADView::setLaunchADView(&ad);
  // Goes into the advertisement's block, so there is no box and the checker does not count as
  // showing one.
  check->alertNewVersionDetail();
  EXPECT_EQ(zqVersionAlertOnScreen(), nullptr);
  EXPECT_FALSE(check->isShowing);
  // Cleared before finish() runs the parked block, so the alert does not find an advertisement
  // still up.
  ZQADView::setLaunchADView(nullptr);
  ad.finish();
  QPointer<QMessageBox> box = zqVersionAlertOnScreen();
  ASSERT_TRUE(box);
  EXPECT_EQ(box->informativeText(),
            QString::fromUtf8("对不起，您目前的版本过低，请升级到最新版本。\nnotes"));
  // Declining a forced update leads to the quit alert, and the shared slot now points to that
  // second box.
  zqAboutButtonNamed(box, QString::fromUtf8("下次更新"))->click();
  QPointer<QMessageBox> quit = zqVersionAlertOnScreen();
  ASSERT_TRUE(quit);
  EXPECT_EQ(quit->objectName(), "exitAppAlertView");
  EXPECT_EQ(quit->text(), QString::fromUtf8("即将退出应用"));
  // Opening the quit alert does not exit; that takes its confirm button.
  EXPECT_EQ(exits, 0);
  zqAboutButtonNamed(quit, QString::fromUtf8("确认"))->click();
  EXPECT_EQ(exits, 1);
}

TEST_F(AboutScreen, NoticePopupOncePerCheckAndParkedAlertsOncePerClose) {
  // A folder of its own, so flags stored for accounts by other runs cannot decide the result.
  foundation_test::ScratchFolder documents;
  ZQNoticeCheckServices s;
  s.documentsFolder = documents.path();
  s.networkStatus = [] { return 2; };
  s.language = [] { return std::string("zh-Hans-CN"); };
  zqInstallNoticePopup(s);
  auto checker = std::dynamic_pointer_cast<ZQAppNoticeCheck>(ZQNoticeCheckUtil::installed());
  ASSERT_TRUE(checker);
  ZQLoginNotice notice;
  notice.noticeFlag = "true";
  notice.noticeCotent = "c1";
  // The validity begins and ends at the same 5000, and the notice is still expected to count as
  // new.
  notice.record = {
      {"ValidTimeBegin", "5000"}, {"ValidTimeEnd", "5000"}, {"Content_zh", "维护通知"}};
  checker->checkNoticeWithNoticeData(notice);
  ASSERT_TRUE(checker->hasNewNotice());
  // Set by hand so that the check after closing can see it turn false.
  checker->setNoticeOccurring(true);
  int parked = 0;
  // Stands for a prompt that waits until the notice is closed; it has to run exactly once.
  checker->noticeAlertBlock = [&] { ++parked; };

  ZQADView ad;
  ZQADView::setLaunchADView(&ad);
  // Goes through the presenter that zqInstallNoticePopup set, not straight to zqAlertNoticePopup.
  QPointer<ZQNoticeAlertView> popup = zqAlertNewNoticeDetailWithAccountUid("u1");
  ASSERT_TRUE(popup);
  EXPECT_FALSE(popup->isVisible());  // waiting behind the advertisement
  // The showing was claimed when the first popup was built, so a second request gets null although
  // nothing is visible yet.
  EXPECT_EQ(zqAlertNewNoticeDetailWithAccountUid("u1"), nullptr);
  ZQADView::setLaunchADView(nullptr);
  ad.finish();
  EXPECT_TRUE(popup->isVisible());
  EXPECT_EQ(popup->titleLbl->text(), QString::fromUtf8("公告"));
  EXPECT_EQ(popup->msgLbl->text(), QString::fromUtf8("维护通知"));
  EXPECT_EQ(popup->sureBtn->text(), QString::fromUtf8("我知道了"));
  // A separate model over the same folder, so the flags are read from what was stored. The
  // account's flag is "false" while the popup is open and becomes "true" when it is closed.
  ZQAccountModel accounts(documents.path());
  EXPECT_EQ(accounts.readNoticeOccurredFlagWithAccountUid("u1"),
            std::optional<std::string>("false"));
  popup->sureBtn->click();
  EXPECT_EQ(parked, 1);
  EXPECT_FALSE(checker->isNoticeOccurring());
  EXPECT_EQ(accounts.readNoticeOccurredFlagWithAccountUid("u1"),
            std::optional<std::string>("true"));
}

TEST_F(AboutScreen, KitPromptsWaitWhileTheVersionAlertIsUp) {
  auto check = installCheck("2.22");
  storeRecord("2.23", "2.0");
  check->checkOfficialVersionWithNewVersion(store.readVersionUpgradeInfo().get());
  check->alertNewVersionDetail();
  QPointer<QMessageBox> box = zqVersionAlertOnScreen();
  ASSERT_TRUE(box);
  // An ordinary kit prompt, raised while the version alert is still open.
  auto *prompt = new ZQCustomAlertView(nav.get());
  prompt->setTag(1004);
  QPointer<ZQCustomAlertView> guard(prompt);
  ZQCustomAlertView::showAlertView(prompt);
  EXPECT_EQ(zqNoticeParkedPrompts().upgradeAlertView, prompt);  // parked behind the alert
  zqAboutButtonNamed(box, QString::fromUtf8("下次更新"))->click();
  EXPECT_FALSE(check->isShowing);
  // Showing the parked prompt is delayed work on the main queue, so the clock has to move before
  // it runs.
  platform::mainQueue()->advanceClock(*clock, 1.0);
  EXPECT_EQ(zqNoticeParkedPrompts().upgradeAlertView, nullptr);  // shown once the alert closed
  // The guard is null if the prompt is already gone, and deleting null does nothing.
  delete guard.data();
}
