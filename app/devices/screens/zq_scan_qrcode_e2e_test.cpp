// The scanner over the real reader: a folder of pictures drawn by
// tools/qr_fixtures.py as its camera, zbar reading each frame inside the
// scanning frame's crop and the album's picture whole, and the real add
// screen taking the code. The frame timer runs on a manual clock moved
// through the main queue.
#include <stdlib.h>

#include <filesystem>
#include <optional>

#include "app/devices/screens/devices_screens.h"
#include "app/devices/screens/zq_add_device_view_controller.h"
#include "app/devices/screens/zq_quick_add_screens.h"
#include "app/devices/screens/zq_scan_qrcode_test_support.h"
#include "platform/foundation/clock.h"
#include "platform/qrscan/qr_scanner.h"
#include "platform/ui/registry.h"
#include "testsupport/peer_process.h"

namespace {

namespace fs = std::filesystem;
namespace qrscan = platform::qrscan;

const std::string kStickerCode = "TVX8A3F0C21B7D4QR2WLM9PZK";
constexpr double kFrameTick = 1.0 / 15;

class ScanEndToEnd : public scan_test::ScanScreensTest {
 protected:
  static void SetUpTestSuite() {
    char pattern[] = "/tmp/scan_e2e_XXXXXX";
    if (!mkdtemp(pattern)) return;
    if (testsupport::runToEnd({"/usr/bin/python3",
                               std::string(TALVEX_SOURCE_DIR) + "/tools/qr_fixtures.py",
                               pattern}) == 0)
      pictures_ = pattern;
  }
  static void TearDownTestSuite() {
    std::error_code ec;
    if (!pictures_.empty()) fs::remove_all(pictures_, ec);
    pictures_.clear();
  }
  void SetUp() override {
    ScanScreensTest::SetUp();
    ASSERT_FALSE(pictures_.empty()) << "tools/qr_fixtures.py did not draw the pictures";
    // The real device screens for this test only: the scanner's other
    // tests read the stand-ins they hand their codes to.
    registrations_.emplace();
    registerDevicesScreens();
    store.isPushPsdGuide = true;
    platform::Clock::install(clock);
    // No stand-ins: zbar reads the frames and the album's picture.
    ZQScanQRCodeViewController::useDecoder(nullptr);
    ZQScanQRCodeViewController::useAlbum([this](QWidget *) { return pickedPath; }, nullptr);
  }
  void TearDown() override {
    ScanScreensTest::TearDown();
    platform::Clock::install(nullptr);
    registrations_.reset();
  }

  static std::string picture(const std::string &name) { return pictures_ + "/" + name; }
  // The camera: copies of the named pictures, in this order, over and over.
  void camera(const std::string &sub, const std::vector<std::string> &names) {
    const std::string folder = pictures_ + "/" + sub;
    fs::create_directories(folder);
    for (size_t i = 0; i < names.size(); ++i)
      fs::copy_file(picture(names[i]), folder + "/" + std::to_string(10 + i) + "_" + names[i],
                    fs::copy_options::overwrite_existing);
    ZQScanQRCodeViewController::useFrameSourceFactory(
        [folder] { return qrscan::makeFolderFrameSource(folder); });
  }
  // The frame timer's next ticks.
  void frames(int count) { platform::mainQueue()->advanceClock(*clock, count * kFrameTick); }
  // The serial-number field of the quick-add screen on top.
  std::string quickAddSerial() {
    auto *quick = dynamic_cast<ZQQuickAddDeviceViewController *>(nav->topViewController());
    return quick ? quick->snNumberTextField->text().toStdString() : "<no quick-add screen>";
  }

  static inline std::string pictures_;
  std::optional<platform::ui::ScreenRegistry::Scoped> registrations_;
  std::shared_ptr<platform::ManualClock> clock = std::make_shared<platform::ManualClock>();
};

TEST_F(ScanEndToEnd, DeviceStickerOpensTheAddScreenWithItsCode) {
  camera("sticker", {"qr_add_code.png"});
  auto *screen = scanner(ZQScanQRCodeKind::AddDevice);
  ASSERT_TRUE(screen->frameSource());
  platform::mainQueue()->advanceClock(*clock, kFrameTick + 0.001);
  ASSERT_TRUE(settlesAt(3));
  EXPECT_EQ(screen->cameraPanel().previewView->frame().size(), QSize(640, 480));
  ASSERT_EQ(topIdentifier(), "ZQAddDeviceViewController");
  auto *add = dynamic_cast<ZQAddDeviceViewController *>(top());
  ASSERT_TRUE(add);
  EXPECT_EQ(add->viewType, ZQAddDeviceView::RegistrationCode);
  EXPECT_TRUE(add->p2pForm().cloudDeviceView->isVisible());
  EXPECT_EQ(add->p2pForm().QrCodeTextField->text().toStdString(), kStickerCode);
  // The add screen took the code from the slot as it appeared.
  EXPECT_EQ(stored(), "<none>");
  // The scanner's camera stopped with it: later frames open nothing more.
  frames(10);
  EXPECT_EQ(nav->viewControllers().size(), 3);
}

TEST_F(ScanEndToEnd, QuickAddTakesTheStickerAfterACodeOutsideTheFrame) {
  // The first picture's code lies in its corner, outside the scanning
  // frame: the camera reads nothing there.
  camera("quick", {"qr_corner.png", "qr_add_code.png"});
  auto *screen = scanner(ZQScanQRCodeKind::QuickAdd);
  platform::mainQueue()->advanceClock(*clock, kFrameTick + 0.001);
  EXPECT_EQ(top(), screen);
  EXPECT_FALSE(screen->dispatchPanel().isViewDisappear);
  EXPECT_EQ(stored(), "<none>");
  frames(1);
  ASSERT_TRUE(settlesAt(3));
  EXPECT_EQ(topIdentifier(), "ZQQuickAddDeviceViewController");
  // The quick-add screen took the code out of the slot as it loaded.
  EXPECT_EQ(quickAddSerial(), kStickerCode);
  EXPECT_EQ(stored(), "<none>");
}

TEST_F(ScanEndToEnd, DarkPictureShowsTheTorchAndBrightOnesHideIt) {
  // One dim picture, then five well-lit ones; neither has a code inside
  // the frame.
  camera("torch", {"qr_dark_corner.png", "qr_corner.png", "qr_corner.png", "qr_corner.png",
                   "qr_corner.png", "qr_corner.png"});
  auto *screen = scanner(ZQScanQRCodeKind::AddDevice);
  platform::mainQueue()->advanceClock(*clock, kFrameTick + 0.001);
  ASSERT_TRUE(screen->torchPanel().flashlightShown());
  QPushButton *torch = screen->torchPanel().flashlightBtn();
  EXPECT_EQ(torch->geometry().bottom() + 1, screen->cameraPanel().scanningView->scanFrameY + 225);
  // The next, bright picture: the button goes 0.2 s later.
  frames(1);
  EXPECT_TRUE(screen->torchPanel().flashlightShown());
  platform::mainQueue()->advanceClock(*clock, 0.2);
  EXPECT_FALSE(screen->torchPanel().flashlightShown());
  // Round again to the dim one; the user turns the torch on and bright
  // pictures leave it on.
  frames(4);
  ASSERT_TRUE(screen->torchPanel().flashlightShown());
  torch->click();
  EXPECT_TRUE(screen->frameSource()->torch());
  frames(6);
  EXPECT_TRUE(screen->torchPanel().flashlightShown());
  EXPECT_TRUE(screen->frameSource()->torch());
  // Off again: button and torch go together.
  torch->click();
  platform::mainQueue()->advanceClock(*clock, 0.25);
  EXPECT_FALSE(screen->frameSource()->torch());
  EXPECT_EQ(top(), screen);
}

TEST_F(ScanEndToEnd, AlbumPictureOfTwoCodesTakesTheLastOne) {
  camera("album", {"qr_corner.png"});
  // zbar's order of the two codes decides which is last.
  auto bitmap = qrscan::readPictureFile(picture("qr_pair.png"));
  ASSERT_TRUE(bitmap);
  const auto codes =
      qrscan::decodeCodes(qrscan::GreyImage::fromBitmap(*bitmap), qrscan::kWholePicture);
  ASSERT_EQ(codes.size(), 2u);
  ASSERT_NE(codes[0].text, codes[1].text);
  // A picture without a code the scanner reads: the toast, still scanning.
  auto *screen = scanner(ZQScanQRCodeKind::QuickAdd);
  pickedPath = picture("off_code39.png");
  screen->_albumButton->click();
  EXPECT_EQ(lastToast(), "二维码格式不正确");
  EXPECT_EQ(top(), screen);
  EXPECT_FALSE(screen->dispatchPanel().isViewDisappear);
  pickedPath = picture("qr_pair.png");
  screen->_albumButton->click();
  ASSERT_TRUE(settlesAt(3));
  EXPECT_EQ(topIdentifier(), "ZQQuickAddDeviceViewController");
  EXPECT_EQ(quickAddSerial(), codes[1].text);
}

}  // namespace
