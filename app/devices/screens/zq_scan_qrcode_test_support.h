#pragma once
// What the scanner's tests share: the recovery screens' stack (a root to
// go back to, the toasts), the scanner registered, a camera of scripted
// frames, a code reader that answers what the test queued and an album
// that hands back what the test chose.

#include <deque>
#include <memory>

#include "app/devices/screens/zq_device_pwd_recovery_test_support.h"
#include "app/devices/screens/zq_scan_qrcode_view_controller.h"

namespace scan_test {

namespace qrscan = platform::qrscan;

// Frames of a given brightness, each a small grey picture; the codes the
// reader finds in a frame come from `codes`.
struct ScriptedCamera {
  std::deque<double> brightness;
  std::deque<std::vector<std::string>> codes;
  bool torch = false;
};

class ScriptedFrames : public qrscan::FrameSource {
 public:
  explicit ScriptedFrames(std::shared_ptr<ScriptedCamera> camera) : camera_(std::move(camera)) {}
  std::optional<qrscan::Frame> nextFrame() override {
    if (camera_->brightness.empty()) return std::nullopt;
    qrscan::Frame frame;
    frame.image.width = 8;
    frame.image.height = 8;
    frame.image.luma.assign(64, 128);
    frame.brightness = camera_->brightness.front();
    camera_->brightness.pop_front();
    return frame;
  }
  void setTorch(bool on) override {
    FrameSource::setTorch(on);
    camera_->torch = on;
  }

 private:
  std::shared_ptr<ScriptedCamera> camera_;
};

class ScanScreensTest : public recovery_test::RecoveryScreensTest {
 protected:
  void SetUp() override {
    RecoveryScreensTest::SetUp();
    static const bool once = (registerScanQRCodeScreens(), true);
    (void)once;
    store.isPushPsdGuide = false;
    store.isNeverPromptPsdGuide = false;
    auto cam = camera;
    ZQScanQRCodeViewController::useFrameSourceFactory(
        [cam] { return std::make_unique<ScriptedFrames>(cam); });
    ZQScanQRCodeViewController::useDecoder(
        [cam](const qrscan::GreyImage &, const qrscan::CropRect &crop) {
          std::vector<qrscan::ScannedCode> out;
          // The scanning frame's square of the picture, as the camera reads it.
          EXPECT_DOUBLE_EQ(crop.x, 0.25);
          EXPECT_DOUBLE_EQ(crop.width, 0.5);
          if (cam->codes.empty()) return out;
          for (const std::string &text : cam->codes.front()) out.push_back({{}, text});
          cam->codes.pop_front();
          return out;
        });
    ZQScanQRCodeViewController::useAlbum(
        [this](QWidget *) { return pickedPath; },
        [this](const std::string &path, std::string *) -> std::optional<qrscan::ScannedCode> {
          pickedPaths.push_back(path);
          if (!albumCode) return std::nullopt;
          return qrscan::ScannedCode{qrscan::Symbology::QR, *albumCode};
        });
  }
  void TearDown() override {
    ZQScanQRCodeViewController::useFrameSourceFactory(nullptr);
    ZQScanQRCodeViewController::useDecoder(nullptr);
    ZQScanQRCodeViewController::useAlbum(nullptr, nullptr);
    RecoveryScreensTest::TearDown();
  }

  // A scanner of `type` pushed over the root and shown.
  ZQScanQRCodeViewController *scanner(ZQScanQRCodeKind type) {
    auto *screen = new ZQScanQRCodeViewController(type);
    nav->pushViewController(screen, false);
    screen->loadViewIfNeeded();
    platform::ui::pumpUntil([&] { return screen->isVisible(); }, 5);
    return screen;
  }
  std::string stored() {
    auto value = store.defaults().stringFor("qrCodeData");
    return value ? *value : std::string("<none>");
  }

  std::shared_ptr<ScriptedCamera> camera = std::make_shared<ScriptedCamera>();
  std::string pickedPath;
  std::optional<std::string> albumCode;
  std::vector<std::string> pickedPaths;
};

}  // namespace scan_test
