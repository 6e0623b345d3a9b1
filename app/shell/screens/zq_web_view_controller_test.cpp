// The simple web page screen: the address loads as soon as it is set, the
// head bar and the page take the notched phone's and the large tablet's
// frames in both orientations, and the back button pops the screen.
#include "app/shell/screens/zq_web_view_controller.h"

#include <gtest/gtest.h>

#include "app/kit/screens/zq_base_navigation_controller.h"
#include "app/shell/screens/zq_web_screens_test_support.h"

namespace {

using SimpleWebScreen = WebScreensTest;

}  // namespace

// The screen is never shown here: setting the address alone has to make the view and start the
// load. The checks on isLoading() come before events are pumped, while the load cannot yet have
// finished.
TEST_F(SimpleWebScreen, AddressLoadsAtOnce) {
  loader->store("https://h/event.html", "text/html; charset=ISO-8859-1", "<p>event</p>");
  ZQWebViewController screen;
  screen.setUrlStr("https://h/event.html");
  EXPECT_TRUE(screen.isViewLoaded()) << "the view is made with the web view";
  EXPECT_TRUE(screen.webView()->isLoading()) << "before the screen is shown";
  EXPECT_EQ(screen.webView()->url(), QUrl("https://h/event.html"));
  screen.setTitleStr("报警详情");
  EXPECT_EQ(screen.titleLabel()->text(), "报警详情");
  // White text, the bold font and the bar's colour are set while the view loads, which setUrlStr
  // has already caused.
  EXPECT_EQ(screen.titleLabel()->palette().color(QPalette::WindowText), QColor(Qt::white));
  EXPECT_TRUE(screen.titleLabel()->font().bold());
  EXPECT_EQ(screen.titleLabel()->font().pixelSize(), 16);
  EXPECT_EQ(screen.headView()->palette().color(QPalette::Window), QColor("#4d97e4"));
  ASSERT_TRUE(platform::ui::pumpUntil([&] { return !screen.webView()->isLoading(); }, 20));
  EXPECT_TRUE(screen.webView()->textView()->toPlainText().contains("event"));
  EXPECT_EQ(screen.webView()->pageEncoding(), "ISO-8859-1")
      << "no page scripts here: the page's own charset stays";
  EXPECT_EQ(screen.supportedInterfaceOrientations(), platform::ui::kMaskAllButUpsideDown);
}

// One screen goes through all the cases in turn, so each case also proves that the frames of the
// one before are replaced. The numbers follow from the window: upright, the title is 375 - 2 * 48
// = 279 wide and the page 812 - 88 = 724 high; on the large tablet the page is 1024 - 64 - 20 =
// 940 high.
TEST_F(SimpleWebScreen, FramesByScreenAndOrientation) {
  const struct {
    QSize mode;
    QSize window;
    platform::ui::Orientation orientation;
    QRect head, back, title, web;
  } cases[] = {
      {{1125, 2436},
       {375, 812},
       platform::ui::Orientation::Portrait,
       {0, 0, 375, 88},
       {4, 44, 44, 44},
       {48, 44, 279, 44},
       {0, 88, 375, 724}},
      {{1125, 2436},
       {812, 375},
       platform::ui::Orientation::LandscapeRight,
       {0, 0, 812, 64},
       {48, 20, 44, 44},
       {48, 20, 716, 44},
       {44, 64, 724, 290}},
      {{2048, 2732},
       {1366, 1024},
       platform::ui::Orientation::LandscapeLeft,
       {0, 0, 1366, 64},
       {4, 20, 44, 44},
       {48, 20, 1270, 44},
       {0, 64, 1366, 940}},
      // Back upright: the frames it was made with.
      {{1125, 2436},
       {375, 812},
       platform::ui::Orientation::PortraitUpsideDown,
       {0, 0, 375, 88},
       {4, 44, 44, 44},
       {48, 44, 279, 44},
       {0, 88, 375, 724}},
  };
  loader->store("https://h/none.html", "text/html", "<p>none</p>");
  ZQWebViewController screen;
  screen.setUrlStr("https://h/none.html");
  for (const auto &c : cases) {
    // The mode and orientation are set before the resize because the layout pass reads both; set
    // afterwards, the pass would still see the previous case's values.
    platform::ui::ScreenMetrics::setModePixelSize(c.mode);
    platform::ui::ScreenMetrics::setStatusBarOrientation(c.orientation);
    screen.resize(c.window);
    // In the first round the widget is still hidden, and Qt delivers the pending resize when it is
    // shown. In later rounds it is already visible and the resize itself brings the layout.
    screen.show();
    EXPECT_EQ(screen.headView()->geometry(), c.head) << c.window.width();
    EXPECT_EQ(screen.backButton()->geometry(), c.back) << c.window.width();
    EXPECT_EQ(screen.titleLabel()->geometry(), c.title) << c.window.width();
    EXPECT_EQ(screen.webView()->geometry(), c.web) << c.window.width();
  }
  // An orientation that is neither leaves the frames as they are.
  platform::ui::ScreenMetrics::setStatusBarOrientation(platform::ui::Orientation::Unknown);
  // The window size is one no case used, so newly computed frames would differ from the last
  // case's, which are expected here.
  screen.resize(500, 500);
  EXPECT_EQ(screen.webView()->geometry(), QRect(0, 88, 375, 724));
}

TEST_F(SimpleWebScreen, BackButtonPops) {
  loader->store("https://h/none.html", "text/html", "<p>none</p>");
  ZQBaseNavigationController nav;
  // A plain screen lies underneath so that the pop has something to go back to; the stack then
  // shrinks from two to one.
  nav.pushViewController(new ZQBaseViewController, false);
  auto *screen = new ZQWebViewController;
  nav.pushViewController(screen, false);
  screen->setUrlStr("https://h/none.html");
  nav.resize(platform::ui::kDefaultWindowSize);
  nav.show();
  QTest::mouseClick(screen->backButton(), Qt::LeftButton);
  // The pop is animated, so the stack is polled while events run instead of being read once.
  ASSERT_TRUE(platform::ui::pumpUntil([&] { return nav.viewControllers().size() == 1; }, 5));
}
