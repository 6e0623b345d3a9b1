#pragma once
// The live screen over a scratch app folder (the live model's fixture): a
// LAN device with channels in the device list, a screen made offscreen at a
// window size, its view loaded, and the start and stop requests its model
// hands to the streams side written down instead of reaching a device.

#include <QApplication>
#include <memory>
#include <string>

#include "app/kit/ui/zq_kit_view_support.h"
#include "app/live/screens/zq_live_view_controller.h"
#include "app/live/zq_live_model_test_support.h"
#include "platform/foundation/main_queue.h"
#include "platform/ui/screen_metrics.h"

namespace live_view_test {

using live_model_test::Cell;
using live_model_test::Cells;
using live_model_test::Channel;
using live_model_test::Channels;
using live_model_test::Device;

class LiveViewTest : public live_model_test::LiveModelTest {
 protected:
  void SetUp() override {
    live_model_test::LiveModelTest::SetUp();
    gIsLandScreen = false;
    gIsFullScreen = false;
    gIsFishEyeModel = false;
  }
  void TearDown() override {
    screen_.reset();
    window_.reset();
    zqkit::setKeyWindow(nullptr);
    platform::ui::ScreenMetrics::setStatusBarOrientation(std::nullopt);
    platform::ui::ScreenMetrics::clearModePixelSize();
    platform::mainQueue()->drain();
    live_model_test::LiveModelTest::TearDown();
  }

  // `count` channels of one LAN device, named "CH 1" …
  Channels lanChannels(int count, int32_t rowid = 1) {
    Device device = addLanDevice(rowid);
    Channels out;
    for (int i = 0; i < count; ++i) {
      Channel c = channel(device->deviceId(), i + 1);
      c->channelDetailInfo()->setChannelName("CH " + std::to_string(i + 1));
      out.push_back(c);
    }
    return out;
  }

  // The screen in a window of `size` (the key window, so the screen's
  // geometry rules read it), `prepare` run before its view loads.
  ZQLiveViewController &makeScreen(QSize size = {390, 844},
                                   std::function<void(ZQLiveViewController &)> prepare = {}) {
    // The screen is the window's child: it goes first.
    screen_.reset();
    window_ = std::make_unique<QWidget>();
    window_->resize(size);
    zqkit::setKeyWindow(window_.get());
    screen_ = std::make_unique<ZQLiveViewController>(window_.get());
    screen_->resize(size);
    if (prepare) prepare(*screen_);
    screen_->loadViewIfNeeded();
    if (screen_->liveModel)
      screen_->liveModel->paneStreamRequestsForTests = [this](bool start, const Cells &cells) {
        requests_.push_back({start, cells});
      };
    return *screen_;
  }

  std::unique_ptr<QWidget> window_;
  std::unique_ptr<ZQLiveViewController> screen_;
};

}  // namespace live_view_test
