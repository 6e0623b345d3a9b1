// Another maker's ONVIF camera's alarm as a person meets it: the simulated
// ONVIF camera on 127.0.0.1 (tools/onvif_sim.py, with no ZEZE on its port)
// added by address with the newer SDK's protocol, its alarm push switched
// on in the events list's push settings; the camera's login subscribed
// this host to its notifications, so its motion notification reaches the
// program: the events list tells of it with its notice and lists it as the
// camera's motion alarm with its time; a tap reads it and its ▶ opens the
// camera's live view.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDateTime>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QMenu>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include "app/flows/flow_app.h"
#include "app/flows/flow_support.h"
#include "app/shell/screens/zq_app_window.h"
#include "sdk/http/http.h"
#include "sdk/onvif/onvif_sim_test_support.h"

namespace onvif_alarm_flow {

using appflow::FlowApp;
using appflow::FlowOptions;
using appflow::Seen;

// The row's red unread dots shown.
int unreadDots(QWidget *row) {
  int n = 0;
  for (QLabel *l : row->findChildren<QLabel *>())
    if (l->isVisible() && !l->pixmap().isNull() && l->width() < 12) ++n;
  return n;
}

// The row's shown icon buttons under its texts (▶ then the clock), left
// to right.
std::vector<QPushButton *> rowIcons(QWidget *row) {
  std::vector<QPushButton *> icons;
  for (QPushButton *b : row->findChildren<QPushButton *>())
    if (b->isVisible() && b->text().isEmpty() && !b->icon().isNull() && b->isEnabled())
      icons.push_back(b);
  std::sort(icons.begin(), icons.end(), [](QPushButton *a, QPushButton *b) {
    return a->mapToGlobal(QPoint()).x() < b->mapToGlobal(QPoint()).x();
  });
  return icons;
}

// How many consumers the camera has been asked to notify.
int consumers(ns_RirIRE::onvif_test::OnvifSim &sim) {
  const std::string state = sim.fetch("/__sim/state");
  cJSON *root = cJSON_Parse(state.c_str());
  const cJSON *list = root ? cJSON_GetObjectItem(root, "state_consumers") : nullptr;
  const int n = cJSON_IsArray(list) ? cJSON_GetArraySize(list) : 0;
  cJSON_Delete(root);
  return n;
}

// A Notify of the camera's first video source seeing motion at `at`.
std::string motionNotify(long at) {
  const std::string utc =
      QDateTime::fromSecsSinceEpoch(at, Qt::UTC).toString(Qt::ISODate).toStdString();
  const std::string message = "<tt:Message UtcTime=\"" + utc +
                              "\" PropertyOperation=\"Changed\">"
                              "<tt:Source><tt:SimpleItem Name=\"VideoSourceToken\" "
                              "Value=\"VideoSource_1\"/></tt:Source><tt:Data><tt:SimpleItem "
                              "Name=\"State\" Value=\"true\"/></tt:Data></tt:Message>";
  std::string quoted;
  for (char c : message) {
    if (c == '"' || c == '\\') quoted += '\\';
    quoted += c;
  }
  return R"({"messages": [{"topic": "tns1:VideoSource/MotionAlarm", "message": ")" + quoted +
         "\"}]}";
}

}  // namespace onvif_alarm_flow

TEST(OnvifCameraAlarmFlow, AnOnvifCamerasMotionAlarmReachesTheEventsListAndOpens) {
  using onvif_alarm_flow::FlowApp;
  using onvif_alarm_flow::FlowOptions;
  ns_RirIRE::onvif_test::OnvifSim sim;
  ASSERT_TRUE(sim.start());
  sim.config(R"({"zeze": false})");
  FlowOptions options;
  options.consented = true;
  FlowApp app("an onvif camera's alarm in the events list", options);

  // Added by address with ZEZE/ONVIF, the protocol that logs in over ONVIF.
  ASSERT_TRUE(appflow::openAddressForm(app));
  ASSERT_TRUE(appflow::fillOnvifAddressForm(app, sim.port, ns_RirIRE::onvif_test::kSimUser,
                                            ns_RirIRE::onvif_test::kSimPassword));
  ASSERT_TRUE(app.shows("ZEZE/ONVIF")) << app.screenText();
  app.shot("the form filled in");
  ASSERT_TRUE(app.click("保存"));
  ASSERT_TRUE(app.waitFor("设备添加成功", 60)) << app.screenText();
  ASSERT_TRUE(app.waitUntil([&] { return app.iconOf("ZQBaseNavigationMenuButton"); }, 10));
  app.shot("added");

  // The events list, and the camera's push switched on there.
  ASSERT_TRUE(app.clickIcon("ZQBaseNavigationMenuButton")) << app.screenText();
  ASSERT_TRUE(appflow::settled(app, "事件管理")) << app.screenText();
  ASSERT_TRUE(app.click("事件管理"));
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
  app.shot("the camera's push on");
  ASSERT_TRUE(app.click("‹"));
  ASSERT_TRUE(app.waitFor("暂无事件信息", 15)) << app.screenText();

  // The camera sees motion and notifies this host, which its login
  // subscribed.
  ASSERT_TRUE(app.waitUntil([&] { return onvif_alarm_flow::consumers(sim) > 0; }, 20))
      << sim.fetch("/__sim/state");
  const long at = static_cast<long>(std::time(nullptr)) - 30;
  std::string reply;
  ASSERT_EQ(
      ns_RirIRE::httpPostBody(sim.url("/__sim/notify"), onvif_alarm_flow::motionNotify(at), reply),
      0);
  ASSERT_NE(reply.find("\"sent\": 1"), std::string::npos) << reply;
  ASSERT_TRUE(app.waitFor("有新的告警事件，点击查看", 30)) << app.screenText();
  app.shot("the new-event notice");
  ASSERT_TRUE(app.click("有新的告警事件，点击查看"));
  ASSERT_TRUE(app.waitFor("运动检测告警", 15)) << app.screenText();
  EXPECT_FALSE(app.shows("暂无事件信息")) << app.screenText();
  EXPECT_TRUE(app.shows("告警通知(1)")) << app.screenText();
  // From the camera, under the name it was added with.
  EXPECT_TRUE(app.shows("来自 我的设备")) << app.screenText();
  const QString time = QDateTime::fromSecsSinceEpoch(at).toString("HH:mm:ss");
  EXPECT_NE(app.screenText().find(time.toStdString()), std::string::npos)
      << time.toStdString() << app.screenText();
  app.shot("the camera's event in the list");

  // Opened: a tap reads it (its red dot goes), and its ▶ opens the
  // camera's live view.
  QWidget *row = app.window()->findChild<QWidget *>("alarmRowContent");
  ASSERT_TRUE(row) << app.screenText();
  ASSERT_EQ(onvif_alarm_flow::unreadDots(row), 1);
  ASSERT_TRUE(app.click("运动检测告警(5)"));
  ASSERT_TRUE(app.waitUntil([&] { return onvif_alarm_flow::unreadDots(row) == 0; }, 10))
      << app.screenText();
  app.shot("the event read");
  const std::vector<QPushButton *> icons = onvif_alarm_flow::rowIcons(row);
  ASSERT_EQ(icons.size(), 2u) << app.screenText();
  app.clickAt(icons[0]->mapTo(app.window(), icons[0]->rect().center()));
  ASSERT_TRUE(app.waitFor("实况", 20)) << app.screenText();
  app.shot("the camera's live view from its event");
}
