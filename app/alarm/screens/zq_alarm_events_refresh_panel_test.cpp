// The list's refresh against a host of its own: one manual query per
// refresh with the header shown until it ends, the cloud settings first
// when logged in, the offline toast that ends the header but still sends
// the query, and no refresh while edit mode took the header away.
#include "app/alarm/screens/zq_alarm_events_refresh_panel.h"

#include <gtest/gtest.h>

#include <QWidget>

#include "app/alarm/screens/zq_alarm_events_manager_view_controller.h"
#include "app/alarm/screens/zq_alarm_events_panel_test_support.h"
#include "app/foundation/zq_app_storage.h"
#include "app/foundation/zq_public_util.h"

namespace zq_alarm_events_refresh_panel_test {

struct FakeHost : ZQAlarmEventsRefreshPanel::Host {
  QWidget *parent = nullptr;
  ZQAlarmEventsScreenServices s;
  int starting = 0;
  QWidget *panelParent() override { return parent; }
  platform::ui::TableView *listView() override { return nullptr; }
  const ZQAlarmEventsScreenServices &services() override { return s; }
  void refreshStarting() override { ++starting; }
  void headerShownChanged() override {}
};

class AlarmEventsRefreshPanel : public AlarmEventsPanelTest {
 protected:
  ZQAlarmEventsRefreshPanel &make(int network, bool login) {
    auto host = std::make_unique<FakeHost>();
    host_ = host.get();
    host_->parent = &screen_;
    host_->s.networkStatus = [network] { return network; };
    host_->s.isLogin = [login] { return login; };
    host_->s.manualQuery = [this] { steps.push_back("events"); };
    host_->s.querySettings = [this](std::function<void(bool)> done) {
      steps.push_back("settings");
      done(true);
    };
    panel_ = std::make_unique<ZQAlarmEventsRefreshPanel>(std::move(host));
    panel_->makeViews(&screen_);
    return *panel_;
  }

  QWidget screen_;
  FakeHost *host_ = nullptr;
  std::unique_ptr<ZQAlarmEventsRefreshPanel> panel_;
  std::vector<std::string> steps;
};

TEST_F(AlarmEventsRefreshPanel, ARefreshSendsOneQueryAndShowsTheHeaderUntilItEnds) {
  struct Case {
    bool login;
    std::vector<std::string> steps;
  } cases[] = {{false, {"events"}}, {true, {"settings", "events"}}};
  for (const Case &c : cases) {
    steps.clear();
    store.defaults().set("isNeedLoadAlarmSettingInfo", true);
    ZQAlarmEventsRefreshPanel &panel = make(1, c.login);
    panel.beginRefreshing();
    panel.beginRefreshing();  // one runs: no second query
    EXPECT_EQ(steps, c.steps) << c.login;
    EXPECT_EQ(host_->starting, 1) << c.login;
    EXPECT_TRUE(panel.isRefreshing());
    EXPECT_EQ(panel.layout(44, 390), 44 + 44) << c.login;
    // The settings' reply clears the time settings' request.
    EXPECT_EQ(store.defaults().boolFor("isNeedLoadAlarmSettingInfo"), !c.login);
    panel.endRefreshing();
    EXPECT_EQ(panel.layout(44, 390), 44) << c.login;
  }
  EXPECT_TRUE(toasts().empty());
}

TEST_F(AlarmEventsRefreshPanel, OfflineTheHeaderEndsButTheQueryGoesAndEditModeHasNoRefresh) {
  ZQAlarmEventsRefreshPanel &panel = make(0, false);
  panel.beginRefreshing();
  EXPECT_EQ(toasts(), std::vector<std::string>{"网络不可用，请检查网络设置"});
  EXPECT_FALSE(panel.isRefreshing());
  EXPECT_EQ(steps, std::vector<std::string>{"events"});

  panel.setHeaderPresent(false);
  panel.beginRefreshing();
  EXPECT_EQ(steps.size(), 1u);
  EXPECT_FALSE(panel.hasRefreshHeader());
  panel.setHeaderPresent(true);
  panel.beginRefreshing();
  EXPECT_EQ(steps.size(), 2u);
}

}  // namespace zq_alarm_events_refresh_panel_test
