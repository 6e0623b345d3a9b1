// The recording picker's date-time panel on a host of its own: it opens on
// the day of the wheels' default with the tree held, turns its months and
// hands the chosen day and time on; without a picked channel it asks for
// no month, and a month's answer that comes after the panel went is
// dropped.
#include "app/playback/camera_list/zq_recording_camera_list_date_time_panel.h"

#include <gtest/gtest.h>

#include <QTest>

#include "app/foundation/zq_public_util.h"
#include "platform/foundation/clock.h"
#include "platform/foundation/dates.h"
#include "platform/foundation/dispatch.h"
#include "platform/foundation/main_queue.h"

namespace zq_recording_camera_list_date_time_panel_test {

struct Calls {
  std::shared_ptr<ZQChannelInfoBean> channel;
  int channelsAsked = 0, layouts = 0;
  std::vector<bool> touches;
  std::vector<std::string> chosen;
};

class RecordingHost : public ZQRecordingCameraListDateTimePanel::Host {
 public:
  explicit RecordingHost(Calls &calls) : calls_(calls) {}
  std::shared_ptr<ZQChannelInfoBean> pickedChannel() override {
    ++calls_.channelsAsked;
    return calls_.channel;
  }
  void setContainerTakesTouches(bool takes) override { calls_.touches.push_back(takes); }
  void layOutAgain() override { ++calls_.layouts; }
  void startTimeChosen(const std::string &dayAndTime) override {
    calls_.chosen.push_back(dayAndTime);
  }

 private:
  Calls &calls_;
};

class RecordingCameraListDateTimePanel : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(platform::TimeZone::setSystem("UTC"));
    clock_ = std::make_shared<platform::ManualClock>(
        *ZQPublicUtil::getDateWithGregorianDateString("2024-3-1 03:00:00"));
    platform::Clock::install(clock_);
    screen_.resize(390, 844);
    panel_ = std::make_unique<ZQRecordingCameraListDateTimePanel>(
        &screen_, std::make_unique<RecordingHost>(calls_));
    screen_.show();
  }
  void TearDown() override {
    panel_.reset();
    settle();
    platform::Clock::install(nullptr);
    platform::TimeZone::setSystem("");
  }
  static void settle() {
    for (int i = 0; i < 3; ++i) {
      platform::DispatchQueue::global()->waitUntilEmpty();
      platform::mainQueue()->drain();
    }
  }

  std::shared_ptr<platform::ManualClock> clock_;
  QWidget screen_;
  Calls calls_;
  std::unique_ptr<ZQRecordingCameraListDateTimePanel> panel_;
};

TEST_F(RecordingCameraListDateTimePanel, ItOpensOnTheDefaultDayTurnsMonthsAndHandsTheTimeOn) {
  EXPECT_FALSE(panel_->isShown());
  EXPECT_TRUE(panel_->blackView->isHidden());
  EXPECT_EQ(panel_->getCurrentTime(), "2024-02-29 23:00:00");
  panel_->timeButtonClick();
  EXPECT_TRUE(panel_->isShown());
  EXPECT_FALSE(panel_->blackView->isHidden());
  EXPECT_EQ(panel_->calendarView->currentMonth(), 2u);
  EXPECT_EQ(panel_->calendarView->currentDay(), 29u);
  EXPECT_EQ(panel_->calendarTitleView->textLabel->text(), "2024-2");
  EXPECT_EQ(calls_.layouts, 1);
  // Four months on, June 2024 takes six week rows.
  for (int k = 0; k < 4; ++k) panel_->jumpToNextMonth();
  EXPECT_EQ(panel_->calendarTitleView->textLabel->text(), "2024-6");
  EXPECT_EQ(calls_.layouts, 5);
  panel_->calculateCurrentMonthRows();
  EXPECT_EQ(panel_->extraHeight, 50);
  panel_->jumpToPreviousMonth();
  panel_->calculateCurrentMonthRows();
  EXPECT_EQ(panel_->extraHeight, 0);
  // The wheels' OK: the calendar's day, unfilled, and the time.
  panel_->calendarView->updateCalendarToCurrentMonth(
      ZQPublicUtil::getDateWithGregorianDateString("2024-7-1 12:00:00"));
  panel_->calendarView->reloadViewAnimated(false);
  panel_->datePickerView->delegate->tureDatePickerWithTime("10:00:00");
  EXPECT_EQ(calls_.chosen, (std::vector<std::string>{"2024-7-1 10:00:00"}));
  EXPECT_TRUE(calls_.touches.empty()) << "the screen closes it on confirming";
}

TEST_F(RecordingCameraListDateTimePanel, ATapOnTheDimmingViewClosesItAndALateMonthIsDropped) {
  panel_->timeButtonClick();
  QTest::mouseClick(panel_->blackView, Qt::LeftButton, {}, QPoint(5, 5));
  EXPECT_FALSE(panel_->isShown());
  EXPECT_TRUE(panel_->blackView->isHidden());
  panel_->timeButtonClick();
  panel_->calendarTitleView->delegate->hiddenCalecdarView();
  EXPECT_FALSE(panel_->isShown());
  EXPECT_EQ(calls_.touches, (std::vector<bool>{true, true}));
  // No channel picked: no month is asked for, however often.
  panel_->searchMonthRecord();
  panel_->jumpToNextMonth();
  EXPECT_EQ(calls_.channelsAsked, 2);
  settle();
  // A channel of a device the list no longer has: its month comes back
  // empty, after the panel went, and is dropped.
  calls_.channel = std::make_shared<ZQChannelInfoBean>();
  calls_.channel->setDeviceId("gone");
  panel_->searchMonthRecord();
  ZQCustomCalendarView *calendar = panel_->calendarView;
  panel_.reset();
  settle();
  // Read through the gone panel, the answer would be a use after free.
  ASSERT_FALSE(calendar->cells().empty());
  for (ZQCalendarComponentView *cell : calendar->cells())
    EXPECT_TRUE(cell->dotView->isHidden()) << cell->representedDate.day;
}

}  // namespace zq_recording_camera_list_date_time_panel_test
