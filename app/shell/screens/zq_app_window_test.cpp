// The app's window drives the life cycle: hidden is the background (the
// menu closes), shown again the foreground, closed the termination; a click
// outside the text field being edited puts the keyboard down; the snapshot
// draws the window closed and with the menu open.
#include "app/shell/screens/zq_app_window.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

#include "app/kit/ui/kit_screens.h"
#include "app/kit/ui/zq_base_screens_test_support.h"
#include "app/shell/screens/shell_screens.h"
#include "app/shell/screens/zq_menu_view_controller.h"
#include "app/shell/screens/zq_root_view_controller.h"
#include "platform/foundation/application.h"
#include "platform/ui/orientation_rules.h"

namespace {

struct LifeJournal : platform::ApplicationDelegate {
  std::vector<std::string> lines;
  void applicationWillEnterForeground() override { lines.push_back("foreground"); }
  void applicationDidEnterBackground() override { lines.push_back("background"); }
  void applicationWillTerminate() override { lines.push_back("terminate"); }
};

class AppWindowTest : public BaseScreensTest {
 protected:
  void SetUp() override {
    BaseScreensTest::SetUp();
    registerKitScreens();
    registerShellScreens();
    ZQMenuViewController::services().unreadCount = [] { return int64_t{0}; };
    ZQRootViewController::services().login = nullptr;
    previous = platform::Application::shared().delegate();
    platform::Application::shared().setDelegate(&journal);
  }
  void TearDown() override {
    platform::Application::shared().setDelegate(previous);
    ZQMenuViewController::resetServices();
    ZQRootViewController::resetServices();
    BaseScreensTest::TearDown();
  }
  ZQRootViewController *makeRoot() {
    auto *root = new ZQRootViewController;
    root->awakeFromNib();
    return root;
  }
  LifeJournal journal;
  platform::ApplicationDelegate *previous = nullptr;
};

}  // namespace

TEST_F(AppWindowTest, HiddenShownAndClosedDriveTheLifeCycle) {
  int closed = 0;
  ZQAppWindow window(makeRoot(), [&] { ++closed; });
  window.show();
  EXPECT_TRUE(journal.lines.empty()) << "the first show is the launch";
  EXPECT_EQ(window.root()->size(), window.size());
  window.root()->presentLeftMenuViewController();
  window.hide();
  EXPECT_TRUE(window.inBackground());
  EXPECT_FALSE(window.root()->isMenuVisible());
  EXPECT_EQ(platform::Application::shared().applicationState(),
            platform::Application::State::Background);
  window.show();
  EXPECT_FALSE(window.inBackground());
  window.close();
  EXPECT_EQ(journal.lines, (std::vector<std::string>{"background", "foreground", "terminate"}));
  EXPECT_EQ(closed, 1);
}

TEST_F(AppWindowTest, AClickOutsideTheTextFieldPutsTheKeyboardDown) {
  ZQAppWindow window(makeRoot());
  auto *field = new QLineEdit(window.root()->contentViewController());
  field->setGeometry(20, 200, 200, 30);
  field->show();
  window.show();
  QApplication::setActiveWindow(&window);
  field->setFocus();
  ASSERT_TRUE(field->hasFocus());
  QTest::mouseClick(field, Qt::LeftButton);
  EXPECT_TRUE(field->hasFocus()) << "a click in the field keeps it";
  QTest::mouseClick(window.root()->contentViewController(), Qt::LeftButton, {}, QPoint(200, 600));
  EXPECT_FALSE(field->hasFocus());
}

TEST_F(AppWindowTest, SnapshotDrawsTheWindowClosedAndOpen) {
  QTemporaryDir dir;
  ZQAppWindow window(makeRoot());
  window.show();
  ASSERT_TRUE(window.snapshot(dir.path()));
  EXPECT_TRUE(QFile::exists(dir.filePath("window.png")));
  EXPECT_TRUE(QFile::exists(dir.filePath("window-menu.png")));
  EXPECT_FALSE(window.root()->isMenuVisible());
}

TEST_F(AppWindowTest, TurnsAsTheRulesAllow) {
  using platform::ui::Orientation;
  using platform::ui::ScreenMetrics;
  bool drawArea = false;
  platform::ui::OrientationRules::setWindowRule([&] { return drawArea ? 24u : 26u; });
  ZQAppWindow window(makeRoot());  // first start: the welcome section, upright
  window.show();
  struct Case {
    const char *current;
    bool drawArea;
    Orientation to;
    bool turned;
    QSize size;
  };
  const Case cases[] = {
      {"welcomeLoginNavigationController", false, Orientation::LandscapeLeft, false, {390, 844}},
      {"LiveNavigationController", false, Orientation::LandscapeLeft, true, {844, 390}},
      {"LiveNavigationController", false, Orientation::LandscapeRight, true, {844, 390}},
      {"LiveNavigationController", true, Orientation::Portrait, false, {844, 390}},
      {"LiveNavigationController", false, Orientation::Portrait, true, {390, 844}},
      {"LiveNavigationController", false, Orientation::PortraitUpsideDown, false, {390, 844}},
  };
  for (const Case &c : cases) {
    store.currentIdentifier = c.current;
    drawArea = c.drawArea;
    const Orientation before = ScreenMetrics::statusBarOrientation(&window);
    EXPECT_EQ(window.requestOrientation(c.to), c.turned) << c.current << int(c.to);
    EXPECT_EQ(window.size(), c.size) << c.current << int(c.to);
    EXPECT_EQ(window.root()->size(), c.size);
    EXPECT_EQ(ScreenMetrics::statusBarOrientation(&window), c.turned ? c.to : before);
  }
  platform::ui::OrientationRules::setWindowRule(nullptr);
}
