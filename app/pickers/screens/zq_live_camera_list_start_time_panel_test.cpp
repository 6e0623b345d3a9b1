// The playback picker's start time on a host of its own: it opens only
// over checked channels, marks the days the channels recorded, takes the
// chosen day and time, and a search that answers after the panel is gone
// marks nothing.
#include "app/pickers/screens/zq_live_camera_list_start_time_panel.h"

#include <gtest/gtest.h>

#include <QTest>

#include "app/device_manager/zq_device_info_manager.h"
#include "app/foundation/zq_local_device_info_bean.h"
#include "app/kit/screens/zq_base_screens_test_support.h"
#include "app/system/zq_channel_info_manger.h"
#include "platform/foundation/dispatch.h"
#include "platform/foundation/main_queue.h"

namespace zq_live_camera_list_start_time_panel_test {

// Lives in the fixture, not in the host, because the panel owns its host and destroys it; the
// tests can still read these values after the panel is gone.
struct HostState {
  std::vector<zqdevices::ZQMonthChannel> channels;
  bool treeTakesTouches = true;
  int layouts = 0;
};

class StateHost : public ZQLiveCameraListStartTimePanel::Host {
 public:
  explicit StateHost(HostState &state) : s_(state) {}
  // Follows from the list, so adding channels to the state is enough to let the panel open.
  bool hasCheckedChannels() override { return !s_.channels.empty(); }
  std::vector<zqdevices::ZQMonthChannel> monthChannels() override { return s_.channels; }
  bool allTypesSelected() override { return true; }
  bool isLandscape() override { return false; }
  void applyLandscapeFrames() override {}
  void layOutAgain() override { ++s_.layouts; }
  void setTreeTakesTouches(bool takes) override { s_.treeTakesTouches = takes; }

 private:
  HostState &s_;
};

class LiveCameraListStartTimePanel : public BaseScreensTest {
 protected:
  void SetUp() override {
    BaseScreensTest::SetUp();
    ZQChannelInfoManger::setShareInstance(&channels_);
    screen_.resize(390, 844);
    panel_ = std::make_unique<ZQLiveCameraListStartTimePanel>(&screen_,
                                                              std::make_unique<StateHost>(state_));
    // Stands in for the device query. Index 0 is day 1, so channel 1 sets index 4 and marks day 5,
    // and any other channel sets index 9 and marks day 10.
    panel_->monthQuery = [this](const ZQDeviceInfoBean &, const ZQChannelInfoBean &channel, int32_t,
                                int32_t) {
      asked_.push_back(channel.channelDetailInfo()->channelIndex());
      std::vector<int32_t> days(31, 0);
      days[channel.channelDetailInfo()->channelIndex() == 1 ? 4 : 9] = 1;
      return days;
    };
  }
  void TearDown() override {
    // The panel goes first, then the queues are emptied, so that no queued search is left to touch
    // the fixture's members or the shared managers reset below.
    panel_.reset();
    settle();
    ZQDeviceInfoManager::sharedInstance().deviceInfoList.removeAllObjects();
    ZQChannelInfoManger::setShareInstance(nullptr);
    BaseScreensTest::TearDown();
  }
  static void settle() {
    // A search runs on the global queue and hands its days to the main queue, so one round empties
    // both in that order; the further rounds catch work queued by the round before.
    for (int i = 0; i < 3; ++i) {
      platform::DispatchQueue::global()->waitUntilEmpty();
      platform::mainQueue()->drain();
    }
  }
  // A recorder's channels 1 and 2, checked.
  void checkRecorderChannels() {
    auto d = std::make_shared<ZQDeviceInfoBean>();
    auto row = std::make_shared<ZQLocalDeviceInfoBean>();
    row->rowid = 1;
    row->deviceName = "Yard";
    d->setLocalDeviceInfo(row);
    d->setDVRType(1);
    d->setSdkType("SDK3");
    // Static, so that the pointer given to the device stays valid after this helper returns.
    static int handle = 0;
    d->setUserId1(&handle);
    for (int32_t i : {1, 2}) {
      auto c = std::make_shared<ZQChannelInfoBean>();
      c->setDeviceId(d->deviceId());
      c->channelDetailInfo()->setChannelIndex(i);
      c->channelDetailInfo()->setDVRType(1);
      state_.channels.push_back(c);
    }
    ZQDeviceInfoManager::sharedInstance().deviceInfoList.addObject(d);
  }
  std::vector<int> markedDays() const {
    std::vector<int> out;
    // The grid also holds days of the neighbouring months; these are skipped, or their numbers
    // would mix with the shown month's.
    for (ZQCalendarComponentView *cell : panel_->calendarView->cells())
      if (cell->representedDate.inMonth && !cell->dotView->isHidden())
        out.push_back(cell->representedDate.day);
    return out;
  }
  std::vector<std::string> toasts() const {
    std::vector<std::string> out;
    for (const auto &call : presenter->calls())
      if (call.what == "toast") out.push_back(call.text);
    return out;
  }

  ZQChannelInfoManger channels_;
  QWidget screen_;
  HostState state_;
  std::vector<int32_t> asked_;
  std::unique_ptr<ZQLiveCameraListStartTimePanel> panel_;
};

TEST_F(LiveCameraListStartTimePanel, WithoutACheckedChannelThePanelStaysClosed) {
  panel_->timeButton->click();
  EXPECT_EQ(toasts(), std::vector<std::string>{"请选择通道"});
  EXPECT_TRUE(panel_->dateTimeView->isHidden());
  EXPECT_TRUE(panel_->blackView->isHidden());
  EXPECT_TRUE(state_.treeTakesTouches);
  // Emptying the queues first makes the next check meaningful: a search that had been started by
  // mistake would have asked by now.
  settle();
  EXPECT_TRUE(asked_.empty());
}

TEST_F(LiveCameraListStartTimePanel, ItMarksTheRecordedDaysAndTakesTheChosenDayAndTime) {
  checkRecorderChannels();
  const std::string now = panel_->time;
  EXPECT_EQ(panel_->timeButton->text().toStdString(), " " + now);
  panel_->timeButton->click();
  EXPECT_FALSE(panel_->dateTimeView->isHidden());
  EXPECT_FALSE(state_.treeTakesTouches);
  EXPECT_EQ(state_.layouts, 1);
  // `asked_` is filled by the search off this thread, so it is read only after the queues are
  // empty.
  settle();
  EXPECT_EQ(asked_, (std::vector<int32_t>{1, 2}));
  EXPECT_EQ(markedDays(), (std::vector<int>{5, 10}));
  EXPECT_EQ(panel_->calendarTitleView->textLabel->text().toStdString(),
            panel_->calendarView->navigationBarTitle());
  // A month's rows set the panel's extra height.
  panel_->jumpToNextMonth();
  panel_->calculateCurrentMonthRows();
  EXPECT_EQ(panel_->extraHeight, panel_->calendarView->rows() >= 6 ? 50 : 0);
  // One layout came from opening and one from the month jump; counting the rows asks for none.
  EXPECT_EQ(state_.layouts, 2);
  settle();
  // Read before the time is picked, as the expected text is built from the day the calendar has
  // selected.
  const std::string day = panel_->calendarView->dateString();
  panel_->tureDatePickerWithTime("08:30:00");
  EXPECT_TRUE(panel_->dateTimeView->isHidden());
  EXPECT_TRUE(state_.treeTakesTouches);
  EXPECT_EQ(panel_->time, day + " 08:30:00");
  EXPECT_EQ(panel_->timeButton->text().toStdString(), " " + day + " 08:30:00");
  // A tap on the dimming view closes and keeps the time.
  panel_->timeButton->click();
  // No layout ran in this test, so the dimming view needs a size before a click at (5, 5) can land
  // on it.
  panel_->blackView->setGeometry(screen_.rect());
  QTest::mouseClick(panel_->blackView, Qt::LeftButton, {}, QPoint(5, 5));
  EXPECT_TRUE(panel_->dateTimeView->isHidden());
  EXPECT_EQ(panel_->time, day + " 08:30:00");
}

TEST_F(LiveCameraListStartTimePanel, ASearchAnsweringAfterThePanelWentMarksNothing) {
  checkRecorderChannels();
  // Kept aside because `panel_` is about to be reset; the calendar belongs to `screen_` and stays
  // valid.
  ZQCustomCalendarView *calendar = panel_->calendarView;
  panel_->timeButton->click();
  // Gone before the main queue hands the days over; its widgets stay.
  panel_.reset();
  settle();
  // Both channels were asked, so the missing marks below come from dropping the result and not
  // from a search that never ran.
  EXPECT_EQ(asked_.size(), 2u) << "the search itself ran";
  for (ZQCalendarComponentView *cell : calendar->cells())
    EXPECT_TRUE(!cell->representedDate.inMonth || cell->dotView->isHidden());
}

}  // namespace zq_live_camera_list_start_time_panel_test
