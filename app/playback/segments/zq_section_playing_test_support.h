#pragma once
// The segment playing screen opened as the segment overview opens it: over
// the screens' fake playback model, a logged-in LAN recorder with one
// channel "CH 1" in the device list, the model's first pane holding that
// channel and two recordings (2024-03-10 09:00–10:30 and 10:40–12:00), and
// the segment 10:00–12:00 over both. The test clock, Wi-Fi, the toasts
// written down; the screen in a key window of a given size, its status bar
// turned as the size says. The fake reaches no device.

#include <QWidget>
#include <functional>
#include <memory>
#include <string>

#include "app/foundation/qmtk_presenter.h"
#include "app/foundation/zq_public_util.h"
#include "app/kit/screens/zq_kit_view_support.h"
#include "app/kit/screens/zq_screen_test_support.h"
#include "app/live/zq_live_model_test_support.h"
#include "app/panes/zq_video_screen_modes.h"
#include "app/playback/screens/zq_recordings_model_fake.h"
#include "app/playback/segments/zq_section_record_playing_view_controller.h"
#include "platform/foundation/clock.h"
#include "platform/foundation/http_session.h"
#include "platform/foundation/main_queue.h"
#include "platform/ui/screen_metrics.h"

namespace section_playing_test {

using Screen = ZQSectionRecordPlayingViewController;
using Pane = Screen::Pane;
using Channel = Screen::Channel;
using Device = Screen::Device;
using Segment = Screen::Segment;
using Date = Screen::Date;
using recordings_view_test::RecordingModel;

// The screen shapes the layouts are checked on: points, and the display
// mode's pixels upright.
struct SectionTestScreen {
  const char *name;
  QSize portrait;
  QSize mode;
};
inline constexpr SectionTestScreen kSectionTestScreens[] = {
    {"750x1334", {375, 667}, {750, 1334}},   {"1125x2436", {375, 812}, {1125, 2436}},
    {"1170x2532", {390, 844}, {1170, 2532}}, {"2048x2732", {1024, 1366}, {2048, 2732}},
    {"320x480", {320, 480}, {320, 480}},
};

// "2024-03-10 HH:MM:SS" as a date (the phone's zone).
inline Date at(const std::string &clock) {
  return *ZQPublicUtil::getDateWithGregorianDateString("2024-03-10 " + clock);
}
inline tagVEXTALTime timeAt(const std::string &clock) {
  return ZQPublicUtil::getGregorianTimeStructWithDate(at(clock));
}

class SectionPlayingTest : public live_model_test::LiveModelTest {
 protected:
  using Screen = section_playing_test::Screen;

  void SetUp() override {
    live_model_test::LiveModelTest::SetUp();
    platform::Clock::install(clock_);
    platform::Reachability::setStatus(platform::kReachabilityViaWiFi);
    setQMTKPresenter(toasts_);
    zqSetVideoLandScreen(false);
    zqSetVideoFullScreen(false);
    zqSetVideoFishEyeMode(false);

    device_ = addLanDevice(1);
    device_->setDVRType(1);
    device_->setUserId(1);  // logged in
    channel_ = channel(device_->deviceId(), 1);
    channel_->channelDetailInfo()->setChannelName("CH 1");

    model_ = std::make_shared<RecordingModel>();
    records_ = {recordings_view_test::segment(at("09:00:00"), at("10:30:00")),
                recordings_view_test::segment(at("10:40:00"), at("12:00:00"))};
    model_->deviceRecords = records_;
    pane_ = model_->bind(0, channel_, at("10:00:00"));
    model_->selectRecordCellWithIndex(0);

    segment_ = std::make_shared<ZQPlayDataBean>();
    segment_->sectionStartTime = timeAt("10:00:00");
    segment_->sectionEndTime = timeAt("12:00:00");
    segment_->videoRecordList.addObjectsFromArray(records_);
    pane_->sectionRecordFrameImageList.addObject(segment_);
    // As the overview leaves the pane for this screen.
    pane_->sectionVideoRecordList.addObjectsFromArray(records_);
    pane_->sectionVideoRecord = records_.front();
    pane_->sectionSelectTime = segment_->sectionStartTime;
    pane_->isSectionPlaying = false;
    pane_->isSectionEnable = false;
  }
  void TearDown() override {
    screen_test::closeScreen(screen_, window_);
    setQMTKPresenter(nullptr);
    platform::Reachability::setStatus(platform::kReachabilityUnknown);
    zqSetVideoFullScreen(false);
    zqSetVideoLandScreen(false);
    zqSetVideoFishEyeMode(false);
    platform::Clock::install(nullptr);
    live_model_test::LiveModelTest::TearDown();
  }

  // The screen in a key window of `size` (landscape when wider than high),
  // its inputs set as the overview sets them, `prepare` run before its
  // view loads.
  Screen &makeScreen(QSize size = {390, 844}, std::function<void(Screen &)> prepare = {}) {
    screen_.reset();  // the screen is the window's child: it goes first
    window_ = screen_test::keyWindow(size);
    platform::ui::ScreenMetrics::setStatusBarOrientation(orientationOf(size));
    screen_ = std::make_unique<Screen>(window_.get());
    screen_->resize(size);
    screen_->entries().deviceInfoBean = device_;
    screen_->entries().recordCellBean = pane_;
    screen_->entries().recordModel = model_;
    screen_->entries().playDataBean = segment_;
    if (prepare) prepare(*screen_);
    screen_->loadViewIfNeeded();
    return *screen_;
  }
  // The screen of `shape`'s display mode in portrait or landscape.
  Screen &makeScreen(const SectionTestScreen &shape, bool landscape,
                     std::function<void(Screen &)> prepare = {}) {
    platform::ui::ScreenMetrics::setModePixelSize(shape.mode);
    return makeScreen(landscape ? shape.portrait.transposed() : shape.portrait, std::move(prepare));
  }

  static platform::ui::Orientation orientationOf(QSize size) {
    return screen_test::orientationOf(size);
  }

  // The window and the screen take `size` and the status bar turns with
  // it; nothing is laid out (the rotation's own code does that).
  void resize(QSize size) {
    platform::ui::ScreenMetrics::setStatusBarOrientation(orientationOf(size));
    window_->resize(size);
    screen_->resize(size);
  }
  // A turn of the phone to `size`: the rotation callbacks in their order.
  void rotate(QSize size) {
    const auto from = platform::ui::ScreenMetrics::statusBarOrientation(screen_->window());
    const auto to = orientationOf(size);
    screen_->layout().willRotateToInterfaceOrientation(to, 0.3);
    resize(size);
    screen_->layout().willAnimateRotationToInterfaceOrientation(to, 0.3);
    screen_->layout().didRotateFromInterfaceOrientation(from);
  }

  void appear() { screen_test::appear(*screen_); }
  void disappear() { screen_test::disappear(*screen_); }
  std::vector<std::string> toastTexts() const { return screen_test::toastTexts(*toasts_); }
  // Moves the test clock on, running what falls due on the way.
  void seconds(double s) { platform::mainQueue()->advanceClock(*clock_, s); }

  std::shared_ptr<platform::ManualClock> clock_ = std::make_shared<platform::ManualClock>();
  std::shared_ptr<QMTKRecordingPresenter> toasts_ = std::make_shared<QMTKRecordingPresenter>();
  std::shared_ptr<RecordingModel> model_;
  Device device_;
  Channel channel_;
  Pane pane_;
  Segment segment_;
  ZQFindData::List records_;
  std::unique_ptr<QWidget> window_;
  std::unique_ptr<Screen> screen_;
};

}  // namespace section_playing_test
