// The new-event notice against a host of its own: the engine's news show
// it only while the screen shows, its close hides it and its tap goes to
// the host.
#include "app/alarm/screens/zq_alarm_events_notice_panel.h"

#include <gtest/gtest.h>

#include <QWidget>

#include "app/alarm/zq_alarm_events_manager.h"
#include "platform/foundation/clock.h"
#include "platform/foundation/main_queue.h"
#include "platform/foundation/notification_center.h"

namespace zq_alarm_events_notice_panel_test {

struct FakeHost : ZQAlarmEventsNoticePanel::Host {
  bool editing = false;
  int tapped = 0, moved = 0;
  bool isEditing() override { return editing; }
  void noticeTapped() override { ++tapped; }
  void noticeShownChanged() override { ++moved; }
};

class AlarmEventsNoticePanel : public ::testing::Test {
 protected:
  void SetUp() override { platform::Clock::install(clock_); }
  void TearDown() override {
    panel_.reset();
    platform::mainQueue()->drain();
    platform::Clock::install(nullptr);
  }
  ZQAlarmEventsNoticePanel &make() {
    auto host = std::make_unique<FakeHost>();
    host_ = host.get();
    panel_ = std::make_unique<ZQAlarmEventsNoticePanel>(std::move(host));
    panel_->makeViews(&content_);
    panel_->reset();
    return *panel_;
  }
  static void news() {
    platform::NotificationCenter::defaultCenter().post(ZQAlarmEventsManager::kHasNewAlarmEvent);
  }

  std::shared_ptr<platform::ManualClock> clock_ = std::make_shared<platform::ManualClock>();
  QWidget content_;
  FakeHost *host_ = nullptr;
  std::unique_ptr<ZQAlarmEventsNoticePanel> panel_;
};

TEST_F(AlarmEventsNoticePanel, NewsShowTheBarOnlyWhileTheScreenShows) {
  ZQAlarmEventsNoticePanel &panel = make();
  news();  // not shown yet
  EXPECT_FALSE(panel.notice().visible());
  panel.viewWillAppear();
  news();
  ASSERT_TRUE(panel.notice().visible());
  EXPECT_EQ(panel.layout(44, 390), 44 + 36);
  EXPECT_EQ(panel.hasNewEventNotice->geometry(), QRect(0, 44, 390, 36));
  EXPECT_GT(host_->moved, 0);
  panel.hasNewEventButton->click();
  EXPECT_EQ(host_->tapped, 1);
  panel.hasNewEventCloseButton->click();
  EXPECT_FALSE(panel.notice().visible());
  EXPECT_EQ(panel.layout(44, 390), 44);

  // Gone from the screen: news after the hold show nothing.
  platform::mainQueue()->advanceClock(*clock_, 10.5);
  panel.viewDidDisappear();
  news();
  EXPECT_FALSE(panel.notice().visible());
}

}  // namespace zq_alarm_events_notice_panel_test
