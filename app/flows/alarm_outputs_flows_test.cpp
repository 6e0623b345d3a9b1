// Live view's bell as a person meets it: the simulated recorder of two
// channels on 127.0.0.1, added by its address, live view on its first
// channel's pane; the bell's 告警输出 sheet lists the recorder's own output
// (its siren, of no channel) beside the channel's, and a recorder that
// reports none gets a sheet that says so rather than a blank one; its
// switch turns the siren on and the sheet stays until closed.
#include <gtest/gtest.h>

#include <QString>
#include <QWidget>
#include <string>
#include <vector>

#include "app/alarm/screens/zq_alarm_out_table_view_cell.h"
#include "app/flows/flow_app.h"
#include "app/flows/flow_support.h"
#include "sdk/zeze/zeze_sim_test_support.h"

namespace alarm_outputs_flow {

using appflow::FlowApp;

// The recorder with `io` as its inputs and outputs, added through the
// address form; live view shows once it is in.
void addTheRecorder(FlowApp &app, ns_RirIRE::zeze_test::SimDevice &sim, const std::string &io) {
  ASSERT_TRUE(sim.start());
  sim.config(R"({"nat_ip": "127.0.0.1", "family_state": {"system": {"channels": 2,
      "sdk_infos": [{"Type": "SDK3", "Version": "2.0.0"}]}, "io": )" +
             io + "}}");
  ASSERT_TRUE(appflow::openAddressForm(app));
  ASSERT_TRUE(appflow::fillAddressForm(app, sim.port, "admin", "admin123"));
  ASSERT_TRUE(app.click("保存"));
  ASSERT_TRUE(app.waitFor("设备添加成功", 60)) << app.screenText();
  ASSERT_TRUE(appflow::settled(app, "查看回放", 20)) << app.screenText();
}

// The bell pressed on the selected pane; true once the sheet shows `text`.
::testing::AssertionResult bellShows(FlowApp &app, const QString &text) {
  if (!app.waitUntil([&] { return app.clickNamed("alarmOutButton"); }, 20))
    return ::testing::AssertionFailure() << "no bell\n" << app.screenText();
  if (!app.waitFor("关闭", 20)) return ::testing::AssertionFailure() << app.screenText();
  if (!app.waitFor(text, 10)) return ::testing::AssertionFailure() << app.screenText();
  app.pump(0.5);  // the sheet slides up
  return ::testing::AssertionSuccess();
}

// The shown row of the sheet; null while none shows.
ZQAlarmOutTableViewCell *rowShown(FlowApp &app) {
  for (auto *row : static_cast<QWidget *>(app.window())->findChildren<ZQAlarmOutTableViewCell *>())
    if (row->isVisible() && !row->visibleRegion().isEmpty()) return row;
  return nullptr;
}

// The recorder's one output: its siren, output 5 (an ID under 100: no
// channel's), off.
constexpr const char *kTheSiren = R"({"outputs": [{"ID": 5, "Name": "Siren",
    "Status": 1, "RunMode": 1, "Duration": 10000, "RelayMode": 1}]})";

// The bodies of the writes of output 5 the recorder answered.
std::vector<std::string> sirenWrites(ns_RirIRE::zeze_test::SimDevice &sim) {
  std::vector<std::string> out;
  for (const auto &a : sim.answeredUnder("/ZEZE/V1.0/IO/OutputSwitches/5/"))
    if (a.method == "PUT") out.push_back(a.body);
  return out;
}

}  // namespace alarm_outputs_flow

TEST(AlarmOutputsFlow, TheBellListsTheRecordersOwnOutput) {
  using namespace alarm_outputs_flow;
  ns_RirIRE::zeze_test::SimDevice sim;
  appflow::FlowOptions options;
  options.consented = true;
  FlowApp app("the bell lists the recorder's output", options);
  ASSERT_NO_FATAL_FAILURE(addTheRecorder(app, sim, kTheSiren));
  ASSERT_TRUE(bellShows(app, "告警输出1"));
  EXPECT_FALSE(app.shows("暂无告警输出")) << app.screenText();
  app.shot("the recorder's siren listed");
}

TEST(AlarmOutputsFlow, TheBellOfARecorderWithoutOutputsSaysThereAreNone) {
  using namespace alarm_outputs_flow;
  ns_RirIRE::zeze_test::SimDevice sim;
  appflow::FlowOptions options;
  options.consented = true;
  FlowApp app("the bell of a recorder without outputs", options);
  ASSERT_NO_FATAL_FAILURE(addTheRecorder(app, sim, R"({"outputs": []})"));
  ASSERT_TRUE(bellShows(app, "暂无告警输出"));
  EXPECT_FALSE(app.shows("通用错误")) << app.screenText();
  app.shot("no outputs, and the sheet says so");
}

// The sheet is a panel of switches, one an output: a switch turns its
// output on at once on the recorder and shows it on; the sheet stays, for
// the next output or to see the one switched, until 关闭 closes it.
TEST(AlarmOutputsFlow, ASwitchTurnsTheSirenOnAndTheSheetStaysUntilClosed) {
  using namespace alarm_outputs_flow;
  ns_RirIRE::zeze_test::SimDevice sim;
  appflow::FlowOptions options;
  options.consented = true;
  FlowApp app("a switch of the bell's sheet turns the siren on", options);
  ASSERT_NO_FATAL_FAILURE(addTheRecorder(app, sim, kTheSiren));
  ASSERT_TRUE(bellShows(app, "告警输出1"));
  ZQAlarmOutTableViewCell *row = rowShown(app);
  ASSERT_TRUE(row);
  ASSERT_FALSE(row->alarmOutSwitch->isOn());
  app.clickAt(appflow::centreIn(row->alarmOutSwitch, static_cast<QWidget *>(app.window())));
  ASSERT_TRUE(app.waitUntil([&] { return !sirenWrites(sim).empty(); }, 20)) << app.screenText();
  EXPECT_NE(sirenWrites(sim).back().find("\"RunMode\":2"), std::string::npos)
      << sirenWrites(sim).back();
  app.pump(1);
  app.shot("the siren switched on, the sheet open");
  ASSERT_EQ(rowShown(app), row);
  EXPECT_TRUE(row->alarmOutSwitch->isOn());
  EXPECT_FALSE(app.shows("通用错误")) << app.screenText();
  ASSERT_TRUE(app.click("关闭")) << app.screenText();
  EXPECT_TRUE(app.waitUntil([&] { return !rowShown(app) && !app.shows("告警输出1"); }, 10))
      << app.screenText();
  app.shot("the sheet closed");
}
