// The scanner's camera against a host of its own: a frame painted, its
// codes handed on and its brightness only once the reports are on, the
// frame timer taking frames until stopped; without a camera, or with a
// frame shorter than its size, nothing is painted.
#include "app/devices/screens/zq_scan_qrcode_camera_panel.h"

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <string>
#include <utility>

#include "platform/foundation/clock.h"
#include "platform/foundation/main_queue.h"

namespace zq_scan_qrcode_camera_panel_test {

namespace qrscan = platform::qrscan;

struct FakeHost : ZQScanQRCodeCameraPanel::Host {
  QWidget parent;
  std::vector<std::vector<std::string>> codes;
  std::vector<double> brightness;
  QWidget *panelParent() override { return &parent; }
  void codesRead(const std::vector<qrscan::ScannedCode> &read) override {
    codes.emplace_back();
    for (const auto &code : read) codes.back().push_back(code.text);
  }
  void frameBrightness(double value) override { brightness.push_back(value); }
};

// Frames of `side` × `side` with `luma` bytes, as many as brightness values.
struct Frames : qrscan::FrameSource {
  std::deque<double> brightness;
  int side = 8;
  size_t luma = 64;
  bool *torch = nullptr;
  std::function<void()> reading;  // while a frame is read
  std::optional<qrscan::Frame> nextFrame() override {
    if (reading) reading();
    if (brightness.empty()) return std::nullopt;
    qrscan::Frame frame;
    frame.image.width = frame.image.height = side;
    frame.image.luma.assign(luma, 200);
    frame.brightness = brightness.front();
    brightness.pop_front();
    return frame;
  }
  void setTorch(bool on) override {
    if (torch) *torch = on;
  }
};

class ScanCameraPanel : public testing::Test {
 protected:
  void make(std::unique_ptr<Frames> frames) {
    frames_ = frames.get();
    auto host = std::make_unique<FakeHost>();
    host_ = host.get();
    panel_ = std::make_unique<ZQScanQRCodeCameraPanel>(
        std::move(host), std::move(frames),
        [](const qrscan::GreyImage &, const qrscan::CropRect &) {
          return std::vector<qrscan::ScannedCode>{{qrscan::Symbology::QR, "SN-1"}};
        });
  }
  void TearDown() override {
    panel_.reset();
    platform::mainQueue()->drain();
    platform::Clock::install(nullptr);
  }

  Frames *frames_ = nullptr;
  FakeHost *host_ = nullptr;
  std::unique_ptr<ZQScanQRCodeCameraPanel> panel_;
};

TEST_F(ScanCameraPanel, AFramesCodesGoOnItsBrightnessOnceReportedAndTheTimerTakesFrames) {
  auto frames = std::make_unique<Frames>();
  frames->brightness = {0.5, -2, 0.1, 0.2, 0.3, 0.4};
  bool torch = false;
  frames->torch = &torch;
  make(std::move(frames));
  EXPECT_EQ(panel_->previewView->parentWidget(), &host_->parent);
  EXPECT_EQ(panel_->scanningView->parentWidget(), &host_->parent);
  panel_->scanNextFrame();
  EXPECT_EQ(panel_->previewView->frame().size(), QSize(8, 8));
  EXPECT_EQ(host_->codes, (std::vector<std::vector<std::string>>{{"SN-1"}}));
  EXPECT_TRUE(host_->brightness.empty()) << "not before the screen appeared";
  panel_->setBrightnessReports(true);
  panel_->scanNextFrame();
  EXPECT_EQ(host_->brightness, std::vector<double>{-2});
  panel_->setTorch(true);
  EXPECT_TRUE(torch);
  // 15 frames a second while started.
  auto clock = std::make_shared<platform::ManualClock>();
  platform::Clock::install(clock);
  panel_->startFrames();
  ASSERT_TRUE(panel_->framesRunning());
  platform::mainQueue()->advanceClock(*clock, 2.5 / 15);
  EXPECT_EQ(host_->codes.size(), 4u);
  panel_->stopFrames();
  platform::mainQueue()->advanceClock(*clock, 1.0);
  EXPECT_EQ(host_->codes.size(), 4u);
  EXPECT_EQ(frames_->brightness.size(), 2u);
}

TEST_F(ScanCameraPanel, AFrameSlowerToReadThanTheRateLeavesTheNextAFrameTimeLater) {
  auto frames = std::make_unique<Frames>();
  frames->brightness = {0.1, 0.2, 0.3, 0.4, 0.5, 0.6};
  auto clock = std::make_shared<platform::ManualClock>();
  platform::Clock::install(clock);
  // The first frame takes four frame times to read, as on a busy machine.
  bool slow = true;
  frames->reading = [&] {
    if (std::exchange(slow, false)) clock->advance(4.0 / 15);
  };
  make(std::move(frames));
  panel_->startFrames();
  clock->advance(1.0 / 15);
  platform::mainQueue()->drain();
  // The frames it was slow for are not read back to back after it.
  EXPECT_EQ(host_->codes.size(), 1u);
  EXPECT_NEAR(platform::mainQueue()->nextDueIn(), 1.0 / 15, 1e-9);
  platform::mainQueue()->advanceClock(*clock, 1.0 / 15);
  EXPECT_EQ(host_->codes.size(), 2u);
  EXPECT_TRUE(panel_->framesRunning());
  panel_->stopFrames();
  EXPECT_FALSE(panel_->framesRunning());
}

TEST_F(ScanCameraPanel, WithoutACameraOrWithAShortFrameNothingIsPainted) {
  make(nullptr);
  panel_->scanNextFrame();
  panel_->startFrames();
  panel_->setTorch(true);
  EXPECT_FALSE(panel_->framesRunning());
  EXPECT_FALSE(panel_->frameSource());
  EXPECT_TRUE(host_->codes.empty());
  // A frame whose bytes do not fill its size is not painted from.
  auto frames = std::make_unique<Frames>();
  frames->brightness = {0.5};
  frames->luma = 63;
  make(std::move(frames));
  panel_->scanNextFrame();
  EXPECT_TRUE(panel_->previewView->frame().isNull());
}

TEST_F(ScanCameraPanel, TheLayoutCentresTheFrameAndRestackingMovesTheLine) {
  make(nullptr);
  QWidget above(&host_->parent);
  panel_->layout(390, 600, 90);
  EXPECT_EQ(panel_->scanningView->geometry(), QRect(0, 0, 390, 600));
  EXPECT_EQ(panel_->previewView->geometry(), QRect(0, 0, 390, 600));
  EXPECT_EQ(panel_->scanningView->scanFrameX, (390 - 225) / 2);
  EXPECT_EQ(panel_->scanningView->scanFrameY, (600 - 225) / 2);
  EXPECT_FALSE(panel_->scanningView->timerRunning());
  panel_->restack(&above);
  EXPECT_TRUE(panel_->scanningView->timerRunning());
  const QObjectList children = host_->parent.children();
  EXPECT_EQ(children.indexOf(panel_->previewView), 0);
  EXPECT_EQ(children.indexOf(panel_->scanningView) + 1, children.indexOf(&above));
}

}  // namespace zq_scan_qrcode_camera_panel_test
