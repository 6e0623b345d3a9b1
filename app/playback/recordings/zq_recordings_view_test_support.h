#pragma once
// The recordings screen over a scratch app folder: the test clock, Wi-Fi,
// the toasts written down, the play-time tool at rest, a LAN recorder with
// channels in the device list, and a screen made in a key window of a given
// size with its view loaded, its playback model a fake that writes down
// what it is asked (the test may hand another).

#include <QWidget>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/foundation/qmtk_presenter.h"
#include "app/kit/screens/zq_kit_view_support.h"
#include "app/kit/screens/zq_screen_test_support.h"
#include "app/live/zq_live_model_test_support.h"
#include "app/panes/zq_video_screen_modes.h"
#include "app/panes/zq_play_time_alert_tool.h"
#include "app/playback/screens/zq_recordings_model_fake.h"
#include "app/playback/recordings/zq_recordings_view_controller.h"
#include "platform/foundation/clock.h"
#include "platform/foundation/http_session.h"
#include "platform/foundation/main_queue.h"
#include "platform/ui/screen_metrics.h"

namespace recordings_view_test {

using Channel = ZQRecordingsViewController::Channel;
using Channels = ZQRecordingsViewController::Channels;
using Device = ZQRecordingsViewController::Device;
using Model = ZQRecordingsViewController::Model;

class RecordingsViewTest : public live_model_test::LiveModelTest {
 protected:
  void SetUp() override {
    live_model_test::LiveModelTest::SetUp();
    platform::Clock::install(clock_);
    platform::Reachability::setStatus(platform::kReachabilityViaWiFi);
    setQMTKPresenter(toasts_);
    restTool();
    zqSetVideoLandScreen(false);
    zqSetVideoFullScreen(false);
    zqSetVideoFishEyeMode(false);
    ZQRecordingsViewController::setModelFactoryForTesting([this] { return makeModel(); });
  }
  void TearDown() override {
    ZQRecordingsViewController::setModelFactoryForTesting(nullptr);
    screen_test::closeScreen(screen_, window_);
    restTool();
    setQMTKPresenter(nullptr);
    platform::Reachability::setStatus(platform::kReachabilityUnknown);
    platform::Clock::install(nullptr);
    live_model_test::LiveModelTest::TearDown();
  }

  // The playback model each new screen gets.
  virtual Model makeModel() {
    model_ = std::make_shared<RecordingModel>();
    return model_;
  }

  static ZQPlayTimeAlertTool &tool() { return ZQPlayTimeAlertTool::shareInstance(); }
  static void restTool() {
    tool().clearAllBlock();
    tool().stopCountPlayTime();
    tool().resetTime();
  }

  void appear() { screen_test::appear(*screen_); }
  void disappear() { screen_test::disappear(*screen_); }
  std::vector<std::string> toastTexts() const { return screen_test::toastTexts(*toasts_); }

  // `count` channels of one logged-in LAN recorder, named "CH 1" …
  Channels lanChannels(int count, int32_t rowid = 1) {
    Device device = addLanDevice(rowid);
    device->setDVRType(1);
    device->setUserId(1);  // a pane of a device without a login shows no picture
    Channels out;
    for (int i = 0; i < count; ++i) {
      Channel c = channel(device->deviceId(), i + 1);
      c->channelDetailInfo()->setChannelName("CH " + std::to_string(i + 1));
      out.push_back(c);
    }
    return out;
  }

  // `count` channels of one of the account's cloud recorders, which only
  // the network reaches, named "CH 1" …
  Channels cloudChannels(int count, const std::string &serial = "SN-CLOUD") {
    Device device = addDevice(serial, 1);
    device->setUserId(1);
    Channels out;
    for (int i = 0; i < count; ++i) {
      Channel c = channel(device->deviceId(), i + 1);
      c->channelDetailInfo()->setChannelName("CH " + std::to_string(i + 1));
      out.push_back(c);
    }
    return out;
  }

  // The screen in a window of `size` (the key window, so that the screen's
  // geometry rules read it), `prepare` run before its view loads.
  ZQRecordingsViewController &makeScreen(
      QSize size = {390, 844}, std::function<void(ZQRecordingsViewController &)> prepare = {}) {
    screen_.reset();  // the screen is the window's child: it goes first
    window_ = screen_test::keyWindow(size);
    platform::ui::ScreenMetrics::setStatusBarOrientation(screen_test::orientationOf(size));
    screen_ = std::make_unique<ZQRecordingsViewController>(window_.get());
    screen_->resize(size);
    if (prepare) prepare(*screen_);
    screen_->loadViewIfNeeded();
    return *screen_;
  }

  // Moves the test clock on, running what falls due on the way.
  void seconds(double s) { platform::mainQueue()->advanceClock(*clock_, s); }

  std::shared_ptr<platform::ManualClock> clock_ = std::make_shared<platform::ManualClock>();
  std::shared_ptr<QMTKRecordingPresenter> toasts_ = std::make_shared<QMTKRecordingPresenter>();
  std::shared_ptr<RecordingModel> model_;  // the last screen's
  std::unique_ptr<QWidget> window_;
  std::unique_ptr<ZQRecordingsViewController> screen_;
};

}  // namespace recordings_view_test
