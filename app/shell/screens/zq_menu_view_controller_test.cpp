// The side menu read back: picks (Live again makes a new screen,
// Recordings again only closes, the cloud entry twice switches once), the
// two dots (the alarm dot changes on the main queue, whatever thread
// posts), the account line, the entries' looks and the labels spread in a
// Chinese interface only (one character stays as laid out).
#include "app/shell/screens/zq_menu_view_controller.h"

#include <gtest/gtest.h>

#include <QFontMetricsF>
#include <QTest>
#include <memory>
#include <thread>

#include "app/foundation/zq_notification_names.h"
#include "app/foundation/zq_user_info_bean.h"
#include "app/kit/screens/kit_screens.h"
#include "app/kit/screens/zq_base_screens_test_support.h"
#include "app/shell/screens/shell_screens.h"
#include "app/shell/screens/zq_root_view_controller.h"
#include "app/shell/zq_theme_test_support.h"
#include "app/kit/zq_theme_manager.h"
#include "platform/ui/main_queue_driver.h"

using platform::ui::ViewController;

namespace {

class MenuTest : public BaseScreensTest {
 protected:
  void SetUp() override {
    BaseScreensTest::SetUp();
    registerKitScreens();
    registerShellScreens();
    ZQMenuViewController::services().unreadCount = [this] { return unread; };
    ZQMenuViewController::services().hasNewVersion = [this] { return newVersion; };
    ZQMenuViewController::services().hasMustUpgradeVersion = [this] { return mustUpgrade; };
    ZQRootViewController::services().login = nullptr;
    store.saveBool("PRIVACY_POLICY_FLAG", true);
    store.writeLaunchFlag(true);
  }
  void TearDown() override {
    root.reset();
    ZQMenuViewController::resetServices();
    ZQRootViewController::resetServices();
    BaseScreensTest::TearDown();
  }
  void makeRoot() {
    root = std::make_unique<ZQRootViewController>();
    root->resize(platform::ui::kDefaultWindowSize);
    root->awakeFromNib();
    root->show();
    menu = dynamic_cast<ZQMenuViewController *>(root->menuViewController());
    ASSERT_NE(menu, nullptr);
    root->presentLeftMenuViewController();
  }
  void signIn() {
    auto user = std::make_shared<ZQUserInfoBean>();
    user->username = "owner@talvex.example";
    user->password = "pw";
    store.writeUserInfo(user);
  }
  std::string content() const { return root->contentViewController()->identifier().toStdString(); }
  // The label's colour as its style names it.
  static QString labelColour(const ZQMenuViewController::Entry &entry) {
    return entry.label->styleSheet();
  }

  std::unique_ptr<ZQRootViewController> root;
  ZQMenuViewController *menu = nullptr;
  int64_t unread = 0;
  bool newVersion = false;
  bool mustUpgrade = false;
};

}  // namespace

TEST_F(MenuTest, PicksSwitchTheContentAsTheEntryWants) {
  using Pick = std::function<void(ZQMenuViewController *)>;
  const Pick live = [](ZQMenuViewController *m) { m->onLiveButtonClick(); };
  const Pick recordings = [](ZQMenuViewController *m) { m->onRecordingsButtonClick(); };
  const Pick events = [](ZQMenuViewController *m) { m->onEventsManagerButtonClick(); };
  const Pick cloud = [](ZQMenuViewController *m) { m->onCloudAccountButtonClick(); };
  struct Step {
    Pick pick;
    const char *content;
    bool newScreen;
    const char *current, *last;
  };
  struct Case {
    const char *what;
    bool signedIn;
    std::vector<Step> steps;
  };
  const char *L = "LiveNavigationController", *R = "RecordingsNavigationController",
             *E = "EventsManagerNavigationController", *A = "CloudAccountNavigationController",
             *C = "CloudLoginNavigationController";
  const Case cases[] = {
      {"live again", false, {{live, L, true, L, L}, {live, L, true, L, L}}},
      {"recordings twice", false, {{recordings, R, true, R, L}, {recordings, R, false, R, L}}},
      {"cloud twice, signed in",
       true,
       {{events, E, true, E, L}, {cloud, A, true, A, E}, {cloud, A, false, A, E}}},
      {"cloud twice, signed out",
       false,
       {{events, E, true, E, L}, {cloud, C, true, C, E}, {cloud, C, true, C, E}}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    if (c.signedIn)
      signIn();
    else
      store.clearUserInfo();
    makeRoot();
    for (const Step &step : c.steps) {
      root->presentLeftMenuViewController();
      ViewController *before = root->contentViewController();
      step.pick(menu);
      EXPECT_EQ(content(), step.content);
      EXPECT_EQ(root->contentViewController() != before, step.newScreen) << step.content;
      EXPECT_FALSE(root->isMenuVisible());
      EXPECT_EQ(store.currentIdentifier, step.current);
      EXPECT_EQ(store.lastIdentifier, step.last);
      const auto *entry = menu->entryFor(step.current);
      if (entry) {
        EXPECT_TRUE(entry->button->isChecked());
      }
    }
  }
}

TEST_F(MenuTest, ClickingAnEntryButtonPicksIt) {
  makeRoot();
  QTest::mouseClick(menu->entries()[2].button, Qt::LeftButton);
  EXPECT_EQ(content(), "DevicesManagerNavigationController");
  EXPECT_TRUE(menu->entries()[2].button->isChecked());
  EXPECT_FALSE(menu->entries()[0].button->isChecked());
}

TEST_F(MenuTest, EntryLooksFollowTheCurrentSection) {
  makeRoot();
  root->hideMenuViewController();
  store.currentIdentifier = "EventsManagerNavigationController";  // set by the life cycle
  root->presentLeftMenuViewController();
  for (const auto &entry : menu->entries()) {
    const bool current = std::string(entry.identifier) == "EventsManagerNavigationController";
    EXPECT_EQ(entry.button->isChecked(), current) << entry.identifier;
    EXPECT_EQ(entry.selectView->isVisible(), current) << entry.identifier;
    EXPECT_EQ(labelColour(entry),
              current ? "color: rgba(255, 255, 255, 255);" : "color: rgba(51, 51, 51, 255);")
        << entry.identifier;
  }
}

TEST_F(MenuTest, DotsAndTheAccountLine) {
  unread = 0;
  makeRoot();
  EXPECT_FALSE(menu->eventImage->isVisible());
  EXPECT_FALSE(menu->versionImage->isVisible());
  EXPECT_EQ(menu->acountName->text(), "您还没有登录哦");

  // Posted from an alarm thread: the dot changes on the main queue only.
  std::thread([] {
    platform::NotificationCenter::defaultCenter().post(zqnotice::kEventHasNewAlarm);
  }).join();
  EXPECT_FALSE(menu->eventImage->isVisible()) << "not on the posting thread";
  EXPECT_TRUE(platform::ui::pumpUntil([&] { return menu->eventImage->isVisible(); }, 2));
  platform::NotificationCenter::defaultCenter().post(zqnotice::kEventNoNewAlarm);
  EXPECT_TRUE(platform::ui::pumpUntil([&] { return !menu->eventImage->isVisible(); }, 2));
  platform::NotificationCenter::defaultCenter().post(zqnotice::kDeviceHasUnreadAlarmEvent);
  EXPECT_TRUE(platform::ui::pumpUntil([&] { return menu->eventImage->isVisible(); }, 2));

  // A forced upgrade shows the version dot as the menu appears, not at a
  // refresh; a newer version at both.
  root->hideMenuViewController();
  unread = 0;
  mustUpgrade = true;
  menu->hide();
  menu->show();
  EXPECT_TRUE(menu->versionImage->isVisible());
  root->presentLeftMenuViewController();
  EXPECT_FALSE(menu->versionImage->isVisible());
  EXPECT_FALSE(menu->eventImage->isVisible()) << "the refresh reads the count again";
  root->hideMenuViewController();
  newVersion = true;
  unread = 2;
  signIn();
  root->presentLeftMenuViewController();
  EXPECT_TRUE(menu->versionImage->isVisible());
  EXPECT_TRUE(menu->eventImage->isVisible());
  EXPECT_EQ(menu->acountName->text(), "owner@talvex.example");
}

TEST_F(MenuTest, LabelsAreSpreadInAChineseInterfaceOnly) {
  struct Case {
    const char *language;
    bool spread;
  };
  for (const Case &c : {Case{"zh-Hans-CN", true}, Case{"zh-Hant-TW", true}, Case{"en", false}}) {
    SCOPED_TRACE(c.language);
    setLanguage(c.language);
    makeRoot();
    for (const auto &entry : menu->entries()) {
      QFont plain = entry.label->font();
      const qreal spacing = plain.letterSpacing();
      plain.setLetterSpacing(QFont::AbsoluteSpacing, 0);
      const QString text = entry.label->text();
      if (!c.spread) {
        EXPECT_EQ(spacing, 0) << entry.title;
        continue;
      }
      // The first character at the left edge, the last ending at the right.
      const qreal spanned =
          QFontMetricsF(plain).horizontalAdvance(text) + spacing * (text.size() - 1);
      EXPECT_NEAR(spanned, entry.label->width(), 0.5) << entry.title;
    }
  }
  // Fewer than two characters: nothing to spread between.
  for (const char *text : {"帮", ""}) {
    QLabel label(QString::fromUtf8(text));
    label.resize(96, 20);
    const QFont before = label.font();
    ZQMenuViewController::changeAlignmentRightandLeft(&label);
    EXPECT_EQ(label.font(), before) << text;
  }
}

// A downloaded theme in force: every entry's title takes the package's menu
// text colour, the current one sits on its selection colour, and the root
// draws the package's menu background.
TEST_F(MenuTest, ADownloadedThemeColoursTheMenu) {
  ZQThemeEnvironment environment;
  environment.defaults = scratch.defaults.get();
  environment.documentsPath = scratch.folder / "Documents";
  environment.language = [] { return std::string("zh-Hans-CN"); };
  const double now = static_cast<double>(std::time(nullptr));
  {
    ZQThemeManager install(environment);
    ASSERT_TRUE(zqthemetest::installPackage(install, now));
  }
  ZQThemeManager next(environment);
  next.initAndUpdateTheme();
  ASSERT_TRUE(next.shouldUseRemoteTheme());
  const ZQThemeManager before = ZQThemeManager::sharedInstance();
  ZQThemeManager::sharedInstance() = next;

  makeRoot();
  menu->isBeSelectedWithIdenfiier();
  for (const ZQMenuViewController::Entry &entry : menu->entries())
    EXPECT_TRUE(labelColour(entry).contains("rgba(255, 255, 255, 255)"))
        << entry.identifier << ": " << labelColour(entry).toStdString();
  EXPECT_TRUE(menu->acountName->styleSheet().contains("rgba(255, 255, 255, 255)"));
  EXPECT_FALSE(root->backgroundImage().isNull());
  EXPECT_EQ(root->backgroundImage().toImage().pixelColor(4, 4), QColor(0x5c, 0x1f, 0x06));
  if (const char *dir = std::getenv("TALVEX_SHOTS_DIR"))
    root->grab().save(QString::fromUtf8(dir) + "/shell.menu.downloaded-theme.png");

  root.reset();
  ZQThemeManager::sharedInstance() = before;
}
