// The older flow's Wi-Fi QR code and add-mode pages offscreen: the code's
// bytes read back from the page's own picture, its zoom through turns, the
// ways on and back, and the add-mode rows' fresh records.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <cstdio>
#include <filesystem>

#include "app/kit/screens/kit_screens.h"
#include "app/kit/screens/zq_base_navigation_controller.h"
#include "app/kit/screens/zq_base_screens_test_support.h"
#include "app/kit/screens/zq_open.h"
#include "app/kit/zq_screen_inputs_wifi.h"
#include "app/wifi/screens/wifi_screens.h"
#include "app/wifi/screens/zq_wifi_choose_add_mode_view_controller.h"
#include "app/wifi/screens/zq_wifi_qr_code_view_controller.h"
#include "platform/foundation/main_queue.h"
#include "platform/ui/registry.h"
#include "platform/ui/screen_metrics.h"

namespace {

using platform::ui::Orientation;
using platform::ui::ScreenMetrics;

// Holds one navigation stack per test in nav. The tests that need several stacks delete nav and
// set it to null before the next open, because open overwrites the pointer and TearDown deletes
// whatever it still holds.
class WifiQRCodeScreens : public BaseScreensTest {
 protected:
  void SetUp() override {
    BaseScreensTest::SetUp();
    registerKitScreens();
    registerWifiScreens();
  }
  // Runs what is still waiting on the main queue, then takes back the screen size and orientation.
  // Those two are static state of ScreenMetrics and would otherwise carry over into the next test.
  void TearDown() override {
    delete nav;
    platform::mainQueue()->drain();
    ScreenMetrics::clearModePixelSize();
    ScreenMetrics::setStatusBarOrientation(std::nullopt);
    BaseScreensTest::TearDown();
  }
  // The add-device menu, two Wi-Fi settings pages and `page` on a stack.
  template <typename Page>
  Page &open(Page *page, QSize size = {375, 812}, QSize mode = {1125, 2436}) {
    // The metrics are set before the stack exists, so the first layout already sees the right
    // phone and orientation. A square size counts as portrait, since the width must exceed the
    // height.
    ScreenMetrics::setModePixelSize(mode);
    ScreenMetrics::setStatusBarOrientation(
        size.width() > size.height() ? Orientation::LandscapeRight : Orientation::Portrait);
    nav = new ZQBaseNavigationController;
    nav->resize(size);
    // The order of pushes fixes the indexes the tests use: 0 is the menu, 1 and 2 the settings
    // pages, 3 the page under test. Two settings pages let a test tell a return to the upper one
    // from a return to the lower one.
    for (const char *below : {"ZQAddDeviceTypeChooseViewController", "ZQWifiSettingViewController",
                              "ZQWifiSettingViewController"}) {
      auto *screen = new ZQBaseViewController;
      screen->setIdentifier(below);
      nav->pushViewController(screen, false);
    }
    nav->pushViewController(page, false);
    nav->show();
    // Lets the show and layout events run. The tests use the page's child widgets straight after
    // open, and those pointers are null until the page has built its views.
    QApplication::processEvents();
    return *page;
  }
  // Sets the orientation before the resize, because the resize brings on the layout that reads it.
  // For example, 812 x 375 gives LandscapeRight and 375 x 812 gives Portrait.
  void turn(QSize size) {
    ScreenMetrics::setStatusBarOrientation(
        size.width() > size.height() ? Orientation::LandscapeRight : Orientation::Portrait);
    nav->resize(size);
    QApplication::processEvents();
  }
  QString topIdentifier() const { return nav->topViewController()->identifier(); }

  ZQBaseNavigationController *nav = nullptr;
};

// Fills in just the name and password; the other fields keep the bean's defaults. The record is
// shared, so tests can compare pointers to see whether a page was handed this very one.
ZQWiFiAddInfo Record(const std::string &name, const std::string &password) {
  auto info = std::make_shared<ZQWiFiAddInfoBean>();
  info->wifiName = name;
  info->wifiPassword = password;
  return info;
}

// Writes the picture to a temporary PNG and returns what zbarimg prints for it. Nothing is trimmed
// or converted here, so a stray byte shows up in the comparison. The result is empty if the
// command cannot start or finds no code.
std::string ZbarBytes(const QImage &image) {
  const auto path =
      std::filesystem::temp_directory_path() /
      ("wifi_qr_page_" + std::to_string(reinterpret_cast<uintptr_t>(&image)) + ".png");
  image.save(QString::fromStdString(path.string()));
  std::string out;
  const std::string cmd = "zbarimg --raw -q -Sbinary '" + path.string() + "' 2>/dev/null";
  if (FILE *pipe = popen(cmd.c_str(), "r")) {
    char buf[256];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, pipe)) > 0) out.append(buf, n);
    pclose(pipe);
  }
  // The file goes after pclose, which waits for the command to end, so it is still there while
  // being read.
  std::filesystem::remove(path);
  return out;
}

// Alternates between the main queue, where the finished picture is delivered, and Qt's own events.
// It gives up after 500 rounds of 5 ms, about 2.5 seconds at the least, and then returns false.
bool WaitForPicture(ZQWifiQRCodeViewController &page) {
  for (int i = 0; i < 500 && !page.hasQRImage(); ++i) {
    platform::mainQueue()->drain();
    QTest::qWait(5);
  }
  return page.hasQRImage();
}

TEST_F(WifiQRCodeScreens, TheCodeCarriesExactlyTheNameAndPassword) {
  if (std::system("command -v zbarimg >/dev/null 2>&1") != 0) GTEST_SKIP() << "no zbarimg";
  // The expected bytes are "0", the name and the password, parted by newlines. The first case has
  // 1 + 1 + 4 + 1 + 8 = 15 bytes. An empty password still leaves the newline after the name, the
  // Chinese name stands as its three UTF-8 bytes, and the percent sign is not escaped.
  const struct {
    std::string name, password, bytes;
  } cases[] = {
      {"Home", "12345678", std::string("0\nHome\n12345678")},
      {"Open", "", std::string("0\nOpen\n")},
      {"家", "a%b", std::string("0\n\xE5\xAE\xB6\na%b")},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.bytes);
    auto *page = new ZQWifiQRCodeViewController;
    // Must come before open: the page asks for its picture while it builds its views and does not
    // ask again when the record changes.
    page->wifiAddInfo = Record(c.name, c.password);
    open(page);
    ASSERT_TRUE(WaitForPicture(*page));
    EXPECT_EQ(ZbarBytes(page->qrImage()), c.bytes);
    if (c.password == "12345678") {
      EXPECT_EQ(c.bytes.size(), 15u);
    }
    // Shown in the square, stretched without smoothing: only black and white.
    const QImage shown = page->QRImageView->pixmap().toImage();
    ASSERT_FALSE(shown.isNull());
    EXPECT_EQ(shown.size(), page->QRBgView->size());
    bool onlyTwo = true;
    // Looks at one pixel in three along both axes and stops at the first grey one, which smoothing
    // would leave at the edges of the modules.
    for (int y = 0; y < shown.height() && onlyTwo; y += 3)
      for (int x = 0; x < shown.width() && onlyTwo; x += 3) {
        const int g = qGray(shown.pixel(x, y));
        onlyTwo = g == 0 || g == 255;
      }
    EXPECT_TRUE(onlyTwo);
    delete nav;
    nav = nullptr;
  }
}

TEST_F(WifiQRCodeScreens, TheZoomWorksInPortraitAndSurvivesTurns) {
  auto &page = open(new ZQWifiQRCodeViewController);
  // Set after open, so the picture was requested without this record. That does no harm here,
  // since this test looks at sizes, texts and visibility and not at the code.
  page.wifiAddInfo = Record("Home", "pw");
  EXPECT_EQ(page.clickButton->text(), "点击放大");
  EXPECT_FALSE(page.clickButton->isHidden());
  const int normal = page.QRBgView->width();
  // 271 x 812 / 667 is about 329.9, below the limit of 335, so the normal size is not cut.
  // Enlarged, 335 x 812 / 667 would be about 407.8, so there the limit decides.
  EXPECT_NEAR(normal, 271 * 812 / 667.0, 1);  // under 375 - 40
  page.QRBtn->click();
  EXPECT_TRUE(page.isBigQRCode());
  EXPECT_NEAR(page.QRBgView->width(), 375 - 40, 1);  // 335 x kL would be wider
  EXPECT_TRUE(page.titleWarningLabel->isHidden());
  EXPECT_TRUE(page.devScanNoticeView->isHidden());
  EXPECT_EQ(page.clickButton->text(), "点击缩小");

  turn({812, 375});
  // The page is still enlarged, yet landscape shows the title and hint again and hides the zoom
  // button: visibility depends on the zoom and the orientation together.
  EXPECT_FALSE(page.titleWarningLabel->isHidden());
  EXPECT_FALSE(page.devScanNoticeView->isHidden());
  EXPECT_TRUE(page.clickButton->isHidden());
  EXPECT_NEAR(page.QRBgView->width(), page.QRBgView->height(), 1);
  // The code's left edge moves in by 44 on a notched phone.
  EXPECT_NEAR(page.QRBgView->x(), 40 * 812 / 667.0 + 44, 1);
  page.QRBtn->click();  // nothing in landscape
  EXPECT_TRUE(page.isBigQRCode());

  turn({375, 812});
  EXPECT_TRUE(page.titleWarningLabel->isHidden());
  EXPECT_EQ(page.clickButton->text(), "点击缩小");
  // The text button and the button over the code lead to the same handler, so one can undo what
  // the other did. The width then matches the first one exactly, as the layout is worked out
  // afresh and not from the previous size.
  page.clickButton->click();
  EXPECT_FALSE(page.isBigQRCode());
  EXPECT_EQ(page.QRBgView->width(), normal);
}

TEST_F(WifiQRCodeScreens, TheWaysOnAndBack) {
  const auto record = Record("Home", "pw");
  {
    SCOPED_TRACE("next");
    // The LAN search page as a stand-in: only what it is handed counts here.
    platform::ui::ScreenRegistry::add("ZQWiFiAutoSearchDevViewController", [] {
      return new ZQStubViewController("ZQWiFiAutoSearchDevViewController");
    });
    auto &page = open(new ZQWifiQRCodeViewController);
    page.wifiAddInfo = record;
    page.nextButton->click();
    QApplication::processEvents();
    EXPECT_EQ(topIdentifier(), "ZQWiFiAutoSearchDevViewController");
    ASSERT_TRUE(zqInputOf<ZQWifiSetUpPageInput>(nav->topViewController()));
    // Compares pointers, not contents: the next page has to go on with the same record. It was
    // assigned after open, so this also shows that the button reads it at the click.
    EXPECT_EQ(zqInputOf<ZQWifiSetUpPageInput>(nav->topViewController())->wifiAddInfo, record);
    delete nav;
    nav = nullptr;
  }
  {
    SCOPED_TRACE("back to the last Wi-Fi settings page");
    auto &page = open(new ZQWifiQRCodeViewController);
    // Copied before the click, because the pop changes the stack. Index 2 is the upper settings
    // page.
    const auto settings = nav->viewControllers();
    page.navigationBar()->backButton->click();
    QApplication::processEvents();
    EXPECT_EQ(nav->topViewController(), settings[2]);
    delete nav;
    nav = nullptr;
  }
  {
    SCOPED_TRACE("close");
    auto &page = open(new ZQWifiQRCodeViewController);
    page.closeButton->click();
    QApplication::processEvents();
    EXPECT_EQ(topIdentifier(), "ZQAddDeviceTypeChooseViewController");
    delete nav;
    nav = nullptr;
  }
  {
    SCOPED_TRACE("troubleshooting");
    auto &page = open(new ZQWifiQRCodeViewController);
    page.problemButton->click();
    QApplication::processEvents();
    // The answers are presented over the page, not pushed, so they are found through the page and
    // not on top of the stack.
    platform::ui::ViewController *presented = page.presentedViewController();
    ASSERT_TRUE(presented);
    EXPECT_EQ(presented->identifier(), "ZQWifiQuestionViewController");
    ASSERT_TRUE(zqInputOf<ZQWifiQuestionInput>(presented));
    EXPECT_EQ(zqInputOf<ZQWifiQuestionInput>(presented)->question, ZQWifiQuestion::ScanFailed);
  }
}

TEST_F(WifiQRCodeScreens, EachAddModeRowStartsAFreshRecord) {
  auto &page = open(new ZQWiFiChooseAddModeViewController);
  EXPECT_TRUE(page.devScan.bgView->isVisible());
  EXPECT_TRUE(page.apHotspot.bgView->isVisible());
  EXPECT_EQ(page.devScan.title->text(), "设备扫码添加");
  EXPECT_EQ(page.apHotspot.title->text(), "AP热点添加");
  page.devScan.btn->click();
  QApplication::processEvents();
  ASSERT_EQ(topIdentifier(), "ZQWiFiChooseAddTypeViewController");
  // The record the page on top was handed.
  const auto recordOnTop = [this]() -> ZQWiFiAddInfo {
    const auto *handed = zqInputOf<ZQWifiSetUpPageInput>(nav->topViewController());
    return handed ? handed->wifiAddInfo : nullptr;
  };
  // Holding this pointer keeps the first record alive after its page is popped. The second record
  // therefore cannot land at the same address, and comparing the two pointers is meaningful.
  auto first = recordOnTop();
  ASSERT_TRUE(first);
  EXPECT_EQ(first->wifiDevAddMode, 0);
  // Leaves marks in the first record. If the second row reused it, the name and type checked at
  // the end would still carry them.
  first->wifiName = "typed on the way";
  first->wifiDevAddType = 1;
  nav->popViewControllerAnimated(false);
  QApplication::processEvents();
  page.apHotspot.btn->click();
  QApplication::processEvents();
  auto second = recordOnTop();
  ASSERT_TRUE(second);
  EXPECT_NE(second, first);
  EXPECT_EQ(second->wifiDevAddMode, 1);
  EXPECT_EQ(second->wifiName, "");
  EXPECT_EQ(second->wifiDevAddType, 0);
}

TEST_F(WifiQRCodeScreens, AddModeRowsStopGrowingOnALargeTablet) {
  auto &page = open(new ZQWiFiChooseAddModeViewController, {1024, 1366}, {2048, 2732});
  EXPECT_EQ(page.devScan.bgView->height(), 96);
  // QRect::bottom() is y + height - 1, hence the extra 1. With a row at y 100 and height 96,
  // bottom is 195; a next row at 214 gives 214 - 195 - 1 = 18.
  EXPECT_EQ(page.apHotspot.bgView->y() - page.devScan.bgView->geometry().bottom() - 1, 18);
  EXPECT_NEAR(page.devScan.img->width(), 34.5, 0.6);
  // Landscape on a notched phone: the icons and arrows move in by 44.
  delete nav;
  nav = nullptr;
  // The mode stays in portrait pixels although the window is landscape. The icon is expected at 25
  // + 44 = 69, and the arrow's right edge at 812 - 59 = 753.
  auto &phone = open(new ZQWiFiChooseAddModeViewController, {812, 375}, {1125, 2436});
  EXPECT_EQ(phone.devScan.img->x(), static_cast<int>(std::lround(25 + 44)));
  EXPECT_EQ(phone.devScan.rightImg->geometry().right() + 1,
            812 - static_cast<int>(std::lround(15 + 44)));
}

}  // namespace
