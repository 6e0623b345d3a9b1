// The events list's filter as a person uses it: the simulated ZEZE recorder
// on 127.0.0.1 added by address with two channels, its alarm push switched
// on, and then two alarms of the recorder's log, a motion alarm on channel 1
// today and a cover alarm on channel 2 the day before, pushed and listed;
// the list narrowed by alarm type, by channel and by date, each choice
// showing only its events and the filter's reset showing both again; then
// the motion event opened, its pictures paged, shared through the desktop's
// share sheet and the event deleted.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QString>
#include <QWidget>
#include <ctime>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/flows/flow_app.h"
#include "app/flows/flow_support.h"
#include "app/shell/screens/zq_app_window.h"
#include "sdk/zeze/zeze_sim_test_support.h"

namespace alarm_filter_flow {

using appflow::FlowApp;
using appflow::Seen;

// The recorder's live event subscription, "" without one.
std::string eventSubscription(ns_RirIRE::zeze_test::SimDevice &sim) {
  std::string reply;
  ns_RirIRE::HttpCallOptions opts;
  if (ns_RirIRE::httpPutAll(sim.url("/__sim/config"), "", "{}", reply, opts) != 0) return "";
  const nlohmann::json settings = nlohmann::json::parse(reply, nullptr, false);
  if (!settings.is_object() || !settings.contains("family_state")) return "";
  const auto &states = settings["family_state"];
  if (!states.contains("event") || !states["event"].contains("subscriptions")) return "";
  const auto &subs = states["event"]["subscriptions"];
  if (!subs.is_object() || subs.empty()) return "";
  return subs.begin().key();
}

// The recorder's log and pictures: motion on channel 1 at `motion`, a
// cover alarm on channel 2 at `cover`.
std::string twoAlarms(long motion, long cover) {
  const std::string m = std::to_string(motion), c = std::to_string(cover);
  return R"({"family_state": {"system_devices": {"logs": [
        {"Time": )" +
         m + R"(, "MainType": "Alarm", "SubType": "MotionAlarmOn", "ID": 1},
        {"Time": )" +
         c + R"(, "MainType": "Alarm", "SubType": "MaskImageAlarmOn", "ID": 2}],
      "log_sub_types": ["AllTypes", "MotionAlarmOn", "MotionAlarmOff", "MaskImageAlarmOn",
                        "MaskImageAlarmOff"]},
    "alarm_records": {"snapshots": [
        {"Channel": 1, "Type": "MotionAlarmOn", "Time": )" +
         m + R"(, "Name": "snap_a"},
        {"Channel": 1, "Type": "MotionAlarmOn", "Time": )" +
         m + R"(, "Name": "snap_b"}]}}})";
}

std::string motionPushed(const std::string &subscription, long at) {
  return std::string(R"({"subscription": )") + subscription +
         R"(, "notification": {"AlarmInfo": {"AlarmType": "MotionAlarmOn", "AlarmSrcType": 9,
             "AlarmSrcID": 1, "AlarmLevel": 1, "TimeStamp": )" +
         std::to_string(at) + "}}}";
}

// Which of the two events the list shows, by the channel it names.
using Listed = std::pair<bool, bool>;
Listed listed(FlowApp &app) {
  return {app.shows("来自 我的设备 Camera 001"), app.shows("来自 我的设备 Camera 002")};
}

// A filter bar button's panel, open once `offer` shows in it.
bool openPanel(FlowApp &app, const QString &button, const QString &offer) {
  return app.click(button) && app.waitFor("全选", 10) && app.waitFor(offer, 10);
}

// The open panel's OK, and the list then showing `want`.
bool applied(FlowApp &app, Listed want) {
  if (!app.click("确定")) return false;
  return app.waitGone("全选", 10) && app.waitUntil([&] { return listed(app) == want; }, 15);
}

// The day a time falls on, as the date panel offers it (the recorder keeps
// UTC).
QString dayOf(long at) {
  const time_t t = at;
  std::tm day{};
  gmtime_r(&t, &day);
  char text[16];
  std::strftime(text, sizeof text, "%Y/%m/%d", &day);
  return text;
}

}  // namespace alarm_filter_flow

TEST(AlarmFilterFlow,
     TheEventsListIsFilteredByTypeChannelAndDateThenAnEventIsPagedSharedAndDeleted) {
  using namespace alarm_filter_flow;
  ns_RirIRE::zeze_test::SimDevice sim;
  ASSERT_TRUE(sim.start());
  sim.config(R"({"nat_ip": "127.0.0.1", "family_state": {"system": {"channels": 2,
      "sdk_infos": [{"Type": "SDK3", "Version": "2.0.0"}]}}})");
  appflow::FlowOptions options;
  options.consented = true;
  FlowApp app("the events list filtered by type, channel and date", options);

  ASSERT_TRUE(app.waitFor("去添加")) << app.screenText();
  ASSERT_TRUE(app.click("去添加"));
  ASSERT_TRUE(app.waitFor("IP/域名添加")) << app.screenText();
  ASSERT_TRUE(app.click("IP/域名添加"));
  ASSERT_TRUE(app.waitFor("请输入IP地址/域名")) << app.screenText();
  ASSERT_TRUE(app.fill("地址", "127.0.0.1"));
  ASSERT_TRUE(app.fill("端口", QString::number(sim.port)));
  ASSERT_TRUE(app.fill("用户名", "admin"));
  ASSERT_TRUE(app.fill("密码", "admin123"));
  ASSERT_TRUE(app.click("保存"));
  ASSERT_TRUE(app.waitFor("设备添加成功", 30)) << app.screenText();

  // The events list, and the recorder's push switched on there.
  ASSERT_TRUE(appflow::openSectionByKitMenuButton(app, "事件管理"));
  ASSERT_TRUE(app.waitFor("暂无事件信息", 30)) << app.screenText();
  ASSERT_TRUE(app.click("推送设置"));
  ASSERT_TRUE(app.waitUntil([&] { return app.iconOf("ZQBaseSwitch", "alarmSwitchButton"); }, 15))
      << app.screenText();
  ASSERT_TRUE(app.clickIcon("ZQBaseSwitch", "alarmSwitchButton"));
  ASSERT_TRUE(app.waitUntil(
      [&] {
        auto *s = qobject_cast<QAbstractButton *>(app.iconOf("ZQBaseSwitch", "alarmSwitchButton"));
        return s && s->isChecked();
      },
      10))
      << app.screenText();
  ASSERT_TRUE(app.click("‹"));
  ASSERT_TRUE(app.waitFor("暂无事件信息", 15)) << app.screenText();

  // Two alarms in the recorder's log; the motion one pushed.
  const long motion = static_cast<long>(std::time(nullptr)) - 30;
  const long cover = motion - 86400;
  sim.config(twoAlarms(motion, cover));
  std::string subscription;
  ASSERT_TRUE(app.waitUntil([&] { return !(subscription = eventSubscription(sim)).empty(); }, 10));
  sim.post("/__sim/push", motionPushed(subscription, motion));
  ASSERT_TRUE(app.waitFor("有新的告警事件，点击查看", 30)) << app.screenText();
  ASSERT_TRUE(app.click("有新的告警事件，点击查看"));
  ASSERT_TRUE(app.waitFor("运动检测告警", 15)) << app.screenText();
  // Both are listed once the recorder's log is read again.
  app.key(Qt::Key_F5);
  ASSERT_TRUE(app.waitUntil(
      [&] {
        return listed(app) == Listed{true, true};
      },
      30))
      << app.screenText();
  ASSERT_TRUE(app.waitGone("正在刷新...", 30)) << app.screenText();
  EXPECT_TRUE(app.shows("告警通知(2)")) << app.screenText();
  app.shot("both events listed");

  // By alarm type: the motion alarms only; every type again shows both.
  ASSERT_TRUE(openPanel(app, "告警类型 ▾", "视频丢失告警（包含遮挡）")) << app.screenText();
  for (const char *type : {"运动检测告警", "智能告警", "开关量告警", "其他告警"})
    EXPECT_TRUE(app.shows(type)) << type << ": " << app.screenText();
  ASSERT_TRUE(app.click("运动检测告警"));
  app.shot("the motion alarms chosen");
  ASSERT_TRUE(applied(app, {true, false})) << app.screenText();
  EXPECT_TRUE(app.shows("告警通知(1)")) << app.screenText();
  app.shot("only the motion alarm");
  ASSERT_TRUE(openPanel(app, "告警类型 ▾", "视频丢失告警（包含遮挡）")) << app.screenText();
  ASSERT_TRUE(app.clickNamed("allSelectButton"));
  ASSERT_TRUE(applied(app, {true, true})) << app.screenText();

  // By channel: the recorder's tree opened, its channel 2 ticked.
  ASSERT_TRUE(openPanel(app, "设备 ▾", "我的设备")) << app.screenText();
  ASSERT_TRUE(app.click("我的设备"));
  ASSERT_TRUE(app.waitFor("Camera 002", 10)) << app.screenText();
  ASSERT_TRUE(app.click("Camera 002"));
  app.shot("channel 2 chosen");
  ASSERT_TRUE(applied(app, {false, true})) << app.screenText();
  app.shot("only channel 2's alarm");
  ASSERT_TRUE(openPanel(app, "设备 ▾", "我的设备")) << app.screenText();
  ASSERT_TRUE(app.clickNamed("allSelectButton"));
  ASSERT_TRUE(applied(app, {true, true})) << app.screenText();

  // By date: the days the events fell on, today's chosen.
  ASSERT_TRUE(openPanel(app, "日期 ▾", dayOf(cover))) << app.screenText();
  ASSERT_TRUE(app.shows(dayOf(motion))) << app.screenText();
  app.shot("the days of the events");
  ASSERT_TRUE(app.click(dayOf(motion)));
  ASSERT_TRUE(applied(app, {true, false})) << app.screenText();
  app.shot("only today's alarm");

  // The motion event's pictures, fetched from the recorder, in its gallery.
  std::vector<QWidget *> squares;
  ASSERT_TRUE(appflow::openAlarmPictures(app, 2, squares));
  app.pump(0.5);
  app.shot("the event's two pictures");

  // Paged in the pager (its guide put away first), shared from there.
  app.clickAt(squares[0]->mapTo(app.window(), squares[0]->rect().center()));
  ASSERT_TRUE(app.waitFor("我知道了", 15)) << app.screenText();
  ASSERT_TRUE(app.click("我知道了"));
  ASSERT_TRUE(app.waitGone("我知道了", 10)) << app.screenText();
  app.shot("the first picture");
  app.key(Qt::Key_Right);
  app.pump(0.5);
  app.shot("the second picture");
  ASSERT_TRUE(app.click("分享"));
  ASSERT_TRUE(app.waitFor("存储到文件夹", 10)) << app.screenText();
  EXPECT_TRUE(app.shows("拷贝")) << app.screenText();
  app.shot("the picture's share sheet");
  app.key(Qt::Key_Escape);
  ASSERT_TRUE(app.waitGone("存储到文件夹", 10)) << app.screenText();
  ASSERT_TRUE(app.clickIcon("QAbstractButton")) << app.screenText();
  ASSERT_TRUE(app.waitFor("告警图片", 10)) << app.screenText();
  ASSERT_TRUE(app.click("‹"));
  ASSERT_TRUE(app.waitUntil(
      [&] {
        return listed(app) == Listed{true, false};
      },
      15))
      << app.screenText();

  // Deleted from the filtered list: the cover alarm stays, shown again with
  // every day.
  ASSERT_TRUE(app.click("编辑"));
  ASSERT_TRUE(app.waitFor("全选", 10)) << app.screenText();
  ASSERT_TRUE(app.click("全选"));
  ASSERT_TRUE(app.click("删除"));
  ASSERT_TRUE(app.waitFor("确认删除？", 10)) << app.screenText();
  QRect question, answer;
  for (const Seen &v : app.seen())
    if (v.text == "确认删除？") question = v.rect;
  for (const Seen &v : app.seen())
    if (v.text == "删除" && !question.isNull() &&
        (answer.isNull() || (v.rect.center() - question.center()).manhattanLength() <
                                (answer.center() - question.center()).manhattanLength()))
      answer = v.rect;
  ASSERT_FALSE(answer.isNull()) << app.screenText();
  app.shot("the delete question");
  app.clickAt(answer.center());
  ASSERT_TRUE(app.waitUntil(
      [&] {
        return listed(app) == Listed{false, false};
      },
      15))
      << app.screenText();
  ASSERT_TRUE(openPanel(app, "日期 ▾", dayOf(cover))) << app.screenText();
  EXPECT_FALSE(app.shows(dayOf(motion))) << "the deleted event's day: " << app.screenText();
  ASSERT_TRUE(app.clickNamed("allSelectButton"));
  ASSERT_TRUE(applied(app, {false, true})) << app.screenText();
  app.shot("the cover alarm left");
}
