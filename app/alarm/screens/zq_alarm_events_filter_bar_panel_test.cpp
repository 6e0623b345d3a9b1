// The filter bar against a host of its own: without a filter the whole
// list is shown, without events its buttons are off, a button opens its
// panel over the screen, and a confirmed alarm type hands the host the
// matching events.
#include "app/alarm/screens/zq_alarm_events_filter_bar_panel.h"

#include <gtest/gtest.h>

#include <QWidget>

#include "app/alarm/screens/zq_alarm_events_panel_test_support.h"
#include "platform/ui/main_queue_driver.h"

namespace zq_alarm_events_filter_bar_panel_test {

struct FakeHost : ZQAlarmEventsFilterBarPanel::Host {
  QWidget *parent = nullptr;
  std::vector<ZQAlarmEventsFilterBarPanel::Events> found;
  QWidget *panelParent() override { return parent; }
  void filterFound(const ZQAlarmEventsFilterBarPanel::Events &shown) override {
    found.push_back(shown);
  }
  void filterApplied() override {}
};

class AlarmEventsFilterBarPanel : public AlarmEventsPanelTest {
 protected:
  ZQAlarmEventsFilterBarPanel &make() {
    screen_.resize(390, 844);
    auto host = std::make_unique<FakeHost>();
    host_ = host.get();
    host_->parent = &screen_;
    panel_ = std::make_unique<ZQAlarmEventsFilterBarPanel>(std::move(host));
    panel_->makeViews(&screen_);
    panel_->layout(390, 0, 0, 64);
    screen_.show();
    return *panel_;
  }

  QWidget screen_;
  FakeHost *host_ = nullptr;
  std::unique_ptr<ZQAlarmEventsFilterBarPanel> panel_;
};

TEST_F(AlarmEventsFilterBarPanel, AConfirmedAlarmTypeHandsTheHostTheMatchingEvents) {
  ZQAlarmEventsFilterBarPanel &panel = make();
  for (QPushButton *b :
       {panel.deviceFilterButton, panel.alarmTypeFilterButton, panel.timeFilterButton})
    EXPECT_FALSE(b->isEnabled());

  Events events = {panelEvent(false), panelEvent(false), panelEvent(true)};
  for (auto &e : events) e->sdkType = "SDK3";
  events[0]->subType = 5;                        // motion
  events[1]->subType = events[2]->subType = 11;  // other alarms
  EXPECT_EQ(panel.applyFilter(events), events);
  EXPECT_TRUE(host_->found.empty());  // the list's own load is taken by the list
  panel.updateFilterBar();
  EXPECT_TRUE(panel.alarmTypeFilterButton->isEnabled());

  panel.alarmTypeFilterButton->click();
  EXPECT_TRUE(panel.alarmFilterBgView->isVisibleTo(&screen_));
  panel.filter().tickAlarmType(ZQAlarmFilterModel::kOtherAlarmIndex, true);
  panel.filter().confirm();
  ASSERT_TRUE(platform::ui::pumpUntil([&] { return !host_->found.empty(); }, 5));
  EXPECT_EQ(host_->found.back(), (Events{events[1], events[2]}));
}

}  // namespace zq_alarm_events_filter_bar_panel_test
