// A recorder's alarm as a person meets it: the simulated ZEZE recorder on
// 127.0.0.1 added by address, its alarm push switched on in the events
// list's push settings, then the recorder's motion alarm pushed to the
// program: the events list tells of it with its notice and shows it, F5
// asks the recorder again, the event's two pictures come from the recorder
// into its gallery and open in the pager, which pages with the arrow key
// and shares through the desktop's share sheet, as the list's share does;
// back in the list the event's row shows its first picture, and the event
// is deleted.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QPushButton>
#include <QStyle>
#include <QImage>
#include <QString>
#include <QWidget>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/flows/flow_app.h"
#include "app/flows/flow_support.h"
#include "app/panes/screens/zq_live_collection_view_cell.h"
#include "app/panes/screens/zq_live_view_pictures.h"
#include "app/panes/screens/zq_pane_spinner.h"
#include "app/shell/screens/zq_app_window.h"
#include "sdk/zeze/zeze_sim_test_support.h"
#include "testsupport/peer_process.h"
#include "testsupport/playback_fixture.h"

namespace alarm_flow {

using appflow::FlowApp;
using appflow::FlowOptions;
using appflow::Seen;

// The recorder's live event subscription (the one the program's login
// made; an earlier login's is gone with its logout), "" without one.
std::string liveSubscription(ns_RirIRE::zeze_test::SimDevice &sim) {
  std::string reply;
  ns_RirIRE::HttpCallOptions opts;
  // An empty patch changes nothing and answers the settings.
  if (ns_RirIRE::httpPutAll(sim.url("/__sim/config"), "", "{}", reply, opts) != 0) return "";
  const nlohmann::json settings = nlohmann::json::parse(reply, nullptr, false);
  const nlohmann::json *subs = nullptr;
  if (settings.is_object() && settings.contains("family_state")) {
    const auto &states = settings["family_state"];
    if (states.contains("event") && states["event"].contains("subscriptions"))
      subs = &states["event"]["subscriptions"];
  }
  if (!subs || !subs->is_object() || subs->empty()) return "";
  return subs->begin().key();
}

// The recorder's log and pictures once its channel 1 saw motion at `at`.
std::string alarmHappened(long at) {
  const std::string t = std::to_string(at);
  return R"({"family_state": {"system_devices": {"logs": [{"Time": )" + t +
         R"(, "MainType": "Alarm", "SubType": "MotionAlarmOn", "ID": 1}],
             "log_sub_types": ["AllTypes", "MotionAlarmOn", "MotionAlarmOff"]},
           "alarm_records": {"snapshots": [
             {"Channel": 1, "Type": "MotionAlarmOn", "Time": )" +
         t + R"(, "Name": "snap_a"},
             {"Channel": 1, "Type": "MotionAlarmOn", "Time": )" +
         t + R"(, "Name": "snap_b"}]}}})";
}

std::string motionPush(const std::string &subscription, long at) {
  return std::string(R"({"subscription": )") + subscription +
         R"(, "notification": {"AlarmInfo": {"AlarmType": "MotionAlarmOn", "AlarmSrcType": 9,
             "AlarmSrcID": 1, "AlarmLevel": 1, "TimeStamp": )" +
         std::to_string(at) + "}}}";
}

// The recorder's log and push of a motion alarm on `channel` at `at`.
std::string motionOn(int channel, long at) {
  const std::string t = std::to_string(at), c = std::to_string(channel);
  return R"({"family_state": {"system_devices": {"logs": [{"Time": )" + t +
         R"(, "MainType": "Alarm", "SubType": "MotionAlarmOn", "ID": )" + c +
         R"(}], "log_sub_types": ["AllTypes", "MotionAlarmOn", "MotionAlarmOff"]}}})";
}

std::string motionPushOn(const std::string &subscription, int channel, long at) {
  return std::string(R"({"subscription": )") + subscription +
         R"(, "notification": {"AlarmInfo": {"AlarmType": "MotionAlarmOn", "AlarmSrcType": 9,
             "AlarmSrcID": )" +
         std::to_string(channel) + R"(, "AlarmLevel": 1, "TimeStamp": )" + std::to_string(at) +
         "}}}";
}

// The seconds since 1970 of the first "clock=YYYYMMDDTHHMMSSZ" in `line`;
// -1 without one.
long clockOf(const std::string &line) {
  const size_t at = line.find("clock=");
  if (at == std::string::npos || line.size() < at + 6 + 15) return -1;
  std::tm t{};
  const std::string c = line.substr(at + 6, 15);
  if (std::sscanf(c.c_str(), "%4d%2d%2dT%2d%2d%2d", &t.tm_year, &t.tm_mon, &t.tm_mday, &t.tm_hour,
                  &t.tm_min, &t.tm_sec) != 6)
    return -1;
  t.tm_year -= 1900;
  t.tm_mon -= 1;
  return static_cast<long>(timegm(&t));
}

// The events list row's playback button (its picture names it).
QWidget *rowPlaybackButton(FlowApp &app) {
  for (QAbstractButton *b : app.window()->findChildren<QAbstractButton *>())
    if (b->isVisible() && b->property("image.selected").toString() == "check_playback_selected")
      return b;
  return nullptr;
}

}  // namespace alarm_flow

TEST(AlarmFlow, APushedAlarmReachesTheEventsListItsPicturesArePagedItIsSharedAndDeleted) {
  using appflow::FlowApp;
  using appflow::FlowOptions;
  ns_RirIRE::zeze_test::SimDevice sim;
  ASSERT_TRUE(sim.start());
  // A recorder of the newer SDK on this host's own network (it sees this
  // host's address as it is).
  sim.config(R"({"nat_ip": "127.0.0.1", "family_state": {"system": {"channels": 1,
      "sdk_infos": [{"Type": "SDK3", "Version": "2.0.0"}]}}})");
  FlowOptions options;
  options.consented = true;
  FlowApp app("a pushed alarm in the events list", options);

  ASSERT_TRUE(appflow::openAddressForm(app));
  ASSERT_TRUE(appflow::fillAddressForm(app, sim.port, "admin", "admin123"));
  ASSERT_TRUE(app.click("保存"));
  ASSERT_TRUE(app.waitFor("设备添加成功", 30)) << app.screenText();

  // The events list, and the recorder's push switched on there.
  ASSERT_TRUE(appflow::openSectionByKitMenuButton(app, "事件管理"));
  ASSERT_TRUE(app.waitFor("推送设置", 10)) << app.screenText();
  ASSERT_TRUE(app.waitFor("暂无事件信息", 30)) << app.screenText();
  app.shot("the events list, empty");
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
  app.shot("the recorder's push on");
  ASSERT_TRUE(app.click("‹"));
  ASSERT_TRUE(app.waitFor("暂无事件信息", 15)) << app.screenText();

  // Channel 1 sees motion; the recorder pushes it to the program.
  const long at = static_cast<long>(std::time(nullptr)) - 30;
  sim.config(alarm_flow::alarmHappened(at));
  std::string subscription;
  ASSERT_TRUE(app.waitUntil(
      [&] { return !(subscription = alarm_flow::liveSubscription(sim)).empty(); }, 10));
  sim.post("/__sim/push", alarm_flow::motionPush(subscription, at));
  ASSERT_TRUE(app.waitFor("有新的告警事件，点击查看", 30)) << app.screenText();
  app.shot("the new-event notice");
  ASSERT_TRUE(app.click("有新的告警事件，点击查看"));
  ASSERT_TRUE(app.waitFor("运动检测告警", 15)) << app.screenText();
  EXPECT_TRUE(app.shows("我的设备")) << app.screenText();
  EXPECT_FALSE(app.shows("暂无事件信息")) << app.screenText();
  app.shot("the pushed event in the list");

  // F5 asks the recorder again (its log is read once more), and the event
  // stays, once.
  const size_t logQueries = sim.answeredUnder("/ZEZE/V1.0/System/Logs").size();
  app.key(Qt::Key_F5);
  ASSERT_TRUE(app.waitUntil(
      [&] { return sim.answeredUnder("/ZEZE/V1.0/System/Logs").size() > logQueries; }, 20))
      << app.screenText();
  ASSERT_TRUE(app.waitGone("正在刷新...", 30)) << app.screenText();
  EXPECT_TRUE(app.shows("告警通知(1)")) << app.screenText();

  // Its pictures, fetched from the recorder, in the event's gallery.
  std::vector<QWidget *> squares;
  ASSERT_TRUE(appflow::openAlarmPictures(app, 2, squares));
  EXPECT_EQ(sim.answeredUnder("/ZEZE/V1.0/Channels/1/Alarm/Snapshot/Files/").size(), 2u);
  app.pump(0.5);
  app.shot("the event's two pictures");

  // The first picture opens the pager; the arrow key pages to the second,
  // and the pager's share brings up the desktop's share sheet.
  app.clickAt(squares[0]->mapTo(app.window(), squares[0]->rect().center()));
  // The pager's first visit shows its guide over the picture, put away
  // with 我知道了.
  ASSERT_TRUE(app.waitFor("我知道了", 15)) << app.screenText();
  app.shot("the pager's guide");
  ASSERT_TRUE(app.click("我知道了"));
  ASSERT_TRUE(app.waitGone("我知道了", 10)) << app.screenText();
  app.shot("the first picture in the pager");
  app.key(Qt::Key_Right);
  app.pump(0.5);
  app.shot("the second picture in the pager");
  ASSERT_TRUE(app.click("分享"));
  ASSERT_TRUE(app.waitFor("拷贝", 10)) << app.screenText();
  EXPECT_TRUE(app.shows("存储到文件夹")) << app.screenText();
  app.shot("the pager's share sheet");
  app.key(Qt::Key_Escape);
  ASSERT_TRUE(app.waitGone("存储到文件夹", 10)) << app.screenText();
  // Back over the pager's arrow (its top left), then the gallery's.
  ASSERT_TRUE(app.clickIcon("QAbstractButton")) << app.screenText();
  ASSERT_TRUE(app.waitFor("告警图片", 10)) << app.screenText();
  ASSERT_TRUE(app.click("‹"));
  ASSERT_TRUE(app.waitFor("告警通知(0)", 15)) << app.screenText();
  // Its pictures fetched, the event's row shows the first of them, not the
  // placeholder.
  EXPECT_TRUE(app.waitUntil(
      [&] {
        QWidget *thumb = app.iconOf("QPushButton", "alarmEventImageButton");
        if (!thumb) return false;
        const QRect r(thumb->mapTo(app.window(), QPoint(0, 0)), thumb->size());
        return appflow::holdsAPicture(appflow::grabWindow(app), r);
      },
      10))
      << "the row's thumbnail stayed the placeholder";
  app.shot("the event's row with its picture");

  // Shared from the list's edit mode: the desktop's share sheet comes up.
  ASSERT_TRUE(app.click("编辑"));
  ASSERT_TRUE(app.waitFor("全选", 10)) << app.screenText();
  ASSERT_TRUE(app.click("全选"));
  ASSERT_TRUE(app.click("分享"));
  ASSERT_TRUE(app.waitFor("拷贝", 10)) << app.screenText();
  EXPECT_TRUE(app.shows("存储到文件夹")) << app.screenText();
  app.shot("the share sheet");
  app.key(Qt::Key_Escape);
  ASSERT_TRUE(app.waitGone("存储到文件夹", 10)) << app.screenText();

  // Deleted: the question, its delete button, and the list is empty again.
  ASSERT_TRUE(app.click("删除"));
  ASSERT_TRUE(app.waitFor("确认删除？", 10)) << app.screenText();
  app.shot("the delete question");
  // The question's own 删除 (the bar under the list has one too): the
  // one nearest the question.
  QRect question, answer;
  for (const appflow::Seen &v : app.seen())
    if (v.text == "确认删除？") question = v.rect;
  for (const appflow::Seen &v : app.seen())
    if (v.text == "删除" && !question.isNull() &&
        (answer.isNull() || (v.rect.center() - question.center()).manhattanLength() <
                                (answer.center() - question.center()).manhattanLength()))
      answer = v.rect;
  ASSERT_FALSE(answer.isNull()) << app.screenText();
  app.clickAt(answer.center());
  ASSERT_TRUE(app.waitFor("暂无事件信息", 15)) << app.screenText();
  EXPECT_FALSE(app.shows("运动检测告警")) << app.screenText();
  app.shot("the list after the delete");
}

TEST(AlarmFlow, AnEventsPlaybackOpensAtItsTimeOnItsChannelOrSaysThereIsNoRecording) {
  using appflow::FlowApp;
  using appflow::FlowOptions;
  // Channel 2's one recording, from half an hour ago: two minutes, served
  // by the replay server at that channel's replay addresses only.
  testsupport::PlaybackRecording recording("h264", 120);
  ASSERT_FALSE(recording.path().empty());
  const long base = static_cast<long>(std::time(nullptr)) - 1800;
  const long at = base + 60;
  testsupport::PeerProcess replay;
  ASSERT_TRUE(replay.start({"/usr/bin/python3",
                            std::string(TALVEX_SOURCE_DIR) + "/tools/rtsp_replay_server.py",
                            "--user", "admin", "--password", "admin123", "--mount-pattern",
                            "/c2/b[0-9]+/e[0-9]+/.*?/replay", "--file", recording.path(), "--base",
                            std::to_string(base)}));
  const int replayPort = replay.waitPort();
  ASSERT_GT(replayPort, 0) << replay.errors();

  ns_RirIRE::zeze_test::SimDevice sim;
  ASSERT_TRUE(sim.start());
  sim.config(R"({"nat_ip": "127.0.0.1", "records_window": true,
      "family_state": {"system": {"channels": 4,
      "sdk_infos": [{"Type": "SDK3", "Version": "2.0.0"}]}}})");
  sim.config("{\"stream_base\": \"rtsp://127.0.0.1:" + std::to_string(replayPort) +
             "\", \"records\": [{\"FileName\": \"rec\", \"RecordType\": 255, \"Begin\": " +
             std::to_string(base) + ", \"End\": " + std::to_string(base + 120) + "}]}");
  FlowOptions options;
  options.consented = true;
  FlowApp app("an event's playback", options);
  ASSERT_TRUE(appflow::openAddressForm(app));
  ASSERT_TRUE(appflow::fillAddressForm(app, sim.port, "admin", "admin123"));
  ASSERT_TRUE(app.click("保存"));
  ASSERT_TRUE(app.waitFor("设备添加成功", 30)) << app.screenText();

  // The events list with the recorder's push on, and channel 2's motion.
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
  sim.config(alarm_flow::motionOn(2, at));
  std::string subscription;
  ASSERT_TRUE(app.waitUntil(
      [&] { return !(subscription = alarm_flow::liveSubscription(sim)).empty(); }, 10));
  sim.post("/__sim/push", alarm_flow::motionPushOn(subscription, 2, at));
  ASSERT_TRUE(app.waitFor("有新的告警事件，点击查看", 30)) << app.screenText();
  ASSERT_TRUE(app.click("有新的告警事件，点击查看"));
  ASSERT_TRUE(app.waitFor("运动检测告警", 15)) << app.screenText();
  app.shot("the event in the list");

  // Its playback asks the replay server for the event's time on channel 2.
  ASSERT_TRUE(app.waitUntil([&] { return alarm_flow::rowPlaybackButton(app); }, 10))
      << app.screenText();
  app.clickAt(appflow::centreIn(alarm_flow::rowPlaybackButton(app), app.window()));
  const auto play = replay.waitLine("PLAY range=", std::chrono::seconds(40));
  ASSERT_TRUE(play) << app.screenText() << replay.output();
  const long asked = alarm_flow::clockOf(*play);
  EXPECT_GE(asked, base) << *play;
  EXPECT_LE(asked, at) << *play;
  ASSERT_TRUE(app.waitUntil(
      [&] {
        const auto panes = appflow::livePanesShown(app);
        return !panes.empty() && panes.front().cell->coverView->isHidden() &&
               panes.front().cell->coverView3->isHidden();
      },
      30))
      << app.screenText();
  ASSERT_EQ(appflow::livePanesShown(app).size(), 1u);
  EXPECT_TRUE(appflow::livePanesShown(app).front().title.startsWith("Camera 002"))
      << appflow::livePanesShown(app).front().title.toStdString();
  app.pump(2);
  app.shot("the event's recording playing");

  // Without a recording at its time, its playback says so.
  ASSERT_TRUE(app.clickNamed("leftBarButton")) << app.screenText();
  ASSERT_TRUE(app.waitFor("运动检测告警", 15)) << app.screenText();
  sim.config(R"({"records": []})");
  ASSERT_TRUE(app.waitUntil([&] { return alarm_flow::rowPlaybackButton(app); }, 10))
      << app.screenText();
  app.clickAt(appflow::centreIn(alarm_flow::rowPlaybackButton(app), app.window()));
  EXPECT_TRUE(app.waitFor("该时间点没有录像", 30)) << app.screenText();
  app.pump(2);
  // A pane that found no recording is done loading: no spinner beside its
  // text.
  ASSERT_EQ(appflow::livePanesShown(app).size(), 1u);
  const ZQLiveCollectionViewCell *pane = appflow::livePanesShown(app).front().cell;
  EXPECT_FALSE(pane->indicatorView->isVisible());
  EXPECT_TRUE(pane->coverView->isHidden());
  // Its retry reads as one: the word beside the app's own arrow, not the
  // desktop style's reload arrows, which look like a spinner.
  ASSERT_TRUE(pane->refreshButton->isVisible());
  EXPECT_EQ(pane->refreshButton->text(), "重试");
  EXPECT_TRUE(app.shows("重试")) << app.screenText();
  const auto image = [](const QIcon &icon) {
    return icon.pixmap(QSize(26, 26)).toImage().convertToFormat(QImage::Format_ARGB32);
  };
  const QImage own = zqLiveViewPicture("live_refresh", QSize(26, 26))
                         .toImage()
                         .convertToFormat(QImage::Format_ARGB32);
  EXPECT_EQ(image(pane->refreshButton->icon()), own);
  EXPECT_NE(image(pane->refreshButton->icon()),
            image(pane->refreshButton->style()->standardIcon(QStyle::SP_BrowserReload)));
  app.shot("no recording at its time");
  replay.closeInput();
}
