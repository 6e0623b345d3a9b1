// The rows' actions against a host of its own: each reads its row first,
// a row that is gone does nothing, a device event without a logged-in
// device toasts instead of opening the gallery, and snapshots prepared
// after the panel went open nothing.
#include "app/alarm/screens/zq_alarm_events_row_actions_panel.h"

#include <gtest/gtest.h>

#include "app/alarm/screens/zq_alarm_events_manager_view_controller.h"
#include "app/alarm/screens/zq_alarm_events_panel_test_support.h"

namespace zq_alarm_events_row_actions_panel_test {

struct FakeHost : ZQAlarmEventsRowActionsPanel::Host {
  ZQAlarmEventsListModel *model = nullptr;
  ZQAlarmEventsScreenServices s;
  int read = 0;
  ZQAlarmEventsListModel &listModel() override { return *model; }
  const ZQAlarmEventsScreenServices &services() override { return s; }
  platform::ui::NavigationController *navigation() override { return nullptr; }
  QSize windowSize() override { return QSize(390, 844); }
  void rowRead() override { ++read; }
};

class AlarmEventsRowActionsPanel : public AlarmEventsPanelTest {
 protected:
  ZQAlarmEventsRowActionsPanel &make(ZQAlarmEventsListModel &m) {
    auto host = std::make_unique<FakeHost>();
    host_ = host.get();
    host_->model = &m;
    host_->s.deviceByDeviceId = [](const std::string &) { return nullptr; };
    host_->s.prepareDevicePictures = [this](const Event &, std::function<void()> done) {
      prepared = std::move(done);
    };
    panel_ = std::make_unique<ZQAlarmEventsRowActionsPanel>(std::move(host));
    return *panel_;
  }

  FakeHost *host_ = nullptr;
  std::unique_ptr<ZQAlarmEventsRowActionsPanel> panel_;
  std::function<void()> prepared;
};

TEST_F(AlarmEventsRowActionsPanel, ADeviceEventWithoutItsDeviceToastsAndAGoneRowDoesNothing) {
  ZQAlarmEventsListModel &m = makeModel({panelEvent(false)});
  ZQAlarmEventsRowActionsPanel &panel = make(m);
  panel.alarmImage(3);  // no such row
  panel.checkACSAlarmDetail(3);
  EXPECT_EQ(host_->read, 0);
  EXPECT_TRUE(toasts().empty());

  panel.alarmImage(0);
  EXPECT_TRUE(engine[0]->read);
  EXPECT_EQ(host_->read, 1);
  EXPECT_EQ(toasts(), std::vector<std::string>{"该设备已离线，请检查设备状态"});
}

TEST_F(AlarmEventsRowActionsPanel, SnapshotsPreparedAfterThePanelWentOpenNothing) {
  auto cloud = panelEvent(false);
  cloud->isCloudAlarm = true;
  cloud->linkImageFlag = 1;
  ZQAlarmEventsListModel &m = makeModel({cloud});
  make(m).alarmImage(0);
  ASSERT_TRUE(prepared);
  panel_.reset();
  prepared();  // under ASan a panel reached after it went fails here
  EXPECT_TRUE(toasts().empty());
}

}  // namespace zq_alarm_events_row_actions_panel_test
