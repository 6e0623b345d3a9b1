#pragma once
// The recordings screen of the time line's and the search's tests: the
// phone in Berlin (so that both of its summer-time readings show), the
// recording playback model of zq_recordings_model_fake.h, the
// panes answering "playing" through the screen, the devices and channels
// the cases need, and the toasts shown.

#include <QSlider>
#include <memory>
#include <string>
#include <vector>

#include "app/foundation/qmtk_presenter.h"
#include "app/foundation/zq_device_time_beans.h"
#include "app/playback/recordings/zq_recordings_view_test_support.h"
#include "app/playback/zq_recordings_screen_time_line.h"
#include "platform/foundation/dates.h"
#include "platform/foundation/dispatch.h"

namespace recordings_view_test {

using Pane = ZQRecordingsViewController::Pane;
using Date = ZQRecordingsViewController::Date;

// A pane's "playing" answered by the screen, as the screen's panes have it.
struct PlayingAnswer : ZQRecordDataBeanDelegate {
  ZQRecordingsViewController *screen = nullptr;
  bool getRecordIsPlaying(const ZQRecordingViewDataBean *pane) override {
    return screen && screen->drive.getRecordIsPlaying(pane);
  }
};

class TimeLineScreenTest : public RecordingsViewTest {
 protected:
  void SetUp() override {
    RecordingsViewTest::SetUp();
    ASSERT_TRUE(platform::TimeZone::setSystem("Europe/Berlin"));
    setQMTKPresenter(nullptr);
    clock_->setWall(at("2024-1-10 12:00:00"));
  }
  void TearDown() override {
    settle();
    zq_playback::zqSetRecordingsStreamStatusReadForTests(nullptr);
    RecordingsViewTest::TearDown();
    platform::TimeZone::setSystem("");
  }

  static Date at(const std::string &text) {
    return *ZQPublicUtil::getDateWithGregorianDateString(text);
  }
  static std::string text(Date date) { return ZQPublicUtil::getDateStringWithDate(date); }

  // A channel of a new LAN device of that kind and path.
  Channel channelOf(int32_t dvrType, const std::string &sdk) {
    Device device = addLanDevice(++rowid_);
    device->setDVRType(dvrType);
    device->setSdkType(sdk);
    Channel c = channel(device->deviceId(), 1);
    c->channelDetailInfo()->setChannelName("CH " + std::to_string(rowid_));
    return c;
  }
  // Pane `index` plays `channel` from `from` on the "SDK3" path.
  Pane playing(size_t index, const Channel &c, Date from) {
    Pane pane = model_->bind(index, c, from);
    c->previewInfoBean()->setRecordStreamHandleSDK3(&stream_);
    pane->delegate = answer_;
    return pane;
  }
  // The screen, its line at `date` and laid out; what loading asked of the
  // model forgotten.
  ZQRecordingsViewController &screenAt(Date date, QSize size = {390, 844}) {
    ZQRecordingsViewController &s = makeScreen(size);
    answer_->screen = &s;
    s.timeLinePanel.initTimeWithDate(date);
    settle();
    model_->clearCalls();
    return s;
  }
  // Background work done and its main-queue steps run.
  void settle() {
    for (int i = 0; i < 3; ++i) {
      platform::DispatchQueue::global()->waitUntilEmpty();
      platform::mainQueue()->drain();
    }
  }
  ZQTimeLineView *line() { return screen_->views.timeBgView()->timeLineView; }
  std::vector<std::string> toasts() {
    std::vector<std::string> out;
    auto recorder = std::dynamic_pointer_cast<QMTKRecordingPresenter>(qmtkPresenter());
    if (recorder)
      for (const auto &call : recorder->calls())
        if (call.what == "toast") out.push_back(call.text);
    return out;
  }
  std::string toolBarTime() { return screen_->tools()->timeLabel()->text().toStdString(); }
  std::string toolBarDate() { return screen_->tools()->dateLabel()->text().toStdString(); }

  std::shared_ptr<PlayingAnswer> answer_ = std::make_shared<PlayingAnswer>();
  int stream_ = 0;  // the address stands for a playback handle
  int32_t rowid_ = 0;
};

}  // namespace recordings_view_test
