// Remote configuration as a person uses it on the simulated ZEZE recorder
// (four channels, added by address): from the side menu's 远程配置 the
// recorder's page, its disk-full switch turned off and read back off, its
// record plan written to every channel; a channel's page, whose record plan
// opens on what the recorder's save wrote and is changed again; each row's
// page with its own texts (the audio import, the restart question), and
// the restart the recorder is sent; what the recorder refuses (each read
// and write of the page) said by its code, and Esc leaving without
// writing. What the recorder received is read in its request log.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QCheckBox>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QRegularExpression>
#include <QString>
#include <QWidget>
#include <chrono>
#include <string>
#include <vector>

#include "app/devices/screens/ra_table_view_cell.h"
#include "app/flows/flow_app.h"
#include "app/flows/flow_support.h"
#include "app/shell/screens/zq_app_window.h"
#include "platform/foundation/foundation_test_support.h"
#include "sdk/zeze/zeze_sim_test_support.h"
#include "testsupport/peer_process.h"

// Named: the flows build as one unit, where anonymous names meet.
namespace remote_config_flow {

using appflow::FlowApp;
using appflow::FlowOptions;
using ns_RirIRE::zeze_test::SimDevice;

QWidget *topOf(FlowApp &app) { return static_cast<QWidget *>(app.window()); }

// The device tree's visible row named `name`; null if none.
RATableViewCell *treeRow(FlowApp &app, const QString &name) {
  for (QWidget *w : topOf(app)->findChildren<QWidget *>()) {
    auto *cell = dynamic_cast<RATableViewCell *>(w);
    if (cell && cell->isVisible() && cell->deviceName && cell->deviceName->text() == name)
      return cell;
  }
  return nullptr;
}

// A click on the arrow button at the end of the tree row `name`.
bool clickTreeRowButton(FlowApp &app, const QString &name) {
  RATableViewCell *row = nullptr;
  if (!app.waitUntil([&] { return (row = treeRow(app, name)) != nullptr; }, 20)) return false;
  if (!row->selectBtn || !row->selectBtn->isVisible()) return false;
  app.clickAt(appflow::centreIn(row->selectBtn, topOf(app)));
  return true;
}

// The right-most column the row's expand arrow draws in, in the row's
// coordinates; -1 when it draws nothing.
int arrowInkRight(const RATableViewCell *row) {
  const QPixmap picture = row->arrow->pixmap();
  if (picture.isNull()) return -1;
  const QImage image = picture.toImage();
  int right = -1;
  for (int y = 0; y < image.height(); ++y)
    for (int x = right + 1; x < image.width(); ++x)
      if (qAlpha(image.pixel(x, y)) > 0) right = x;
  const int width = static_cast<int>(picture.width() / picture.devicePixelRatio());
  const int scaled = image.width() > 0 ? right * width / image.width() : right;
  return row->arrow->x() + (row->arrow->width() - width) / 2 + scaled;
}

// The channel whose page the flow opens, as the recorder names it.
const QString kChannel = "Camera 002";

// The tree's visible rows, for a failure's message.
std::string treeRows(FlowApp &app) {
  std::string out;
  for (QWidget *w : topOf(app)->findChildren<QWidget *>()) {
    auto *cell = dynamic_cast<RATableViewCell *>(w);
    if (cell && cell->isVisible() && cell->deviceName)
      out += "  row \"" + cell->deviceName->text().toStdString() + "\"\n";
  }
  return out;
}

// What the visible label named `name` shows.
QString labelText(FlowApp &app, const char *name) {
  for (auto *l : topOf(app)->findChildren<QLabel *>(name))
    if (l->isVisible()) return l->text();
  return "<no " + QString::fromUtf8(name) + ">";
}

// The visible disk-full switch; null if none.
QCheckBox *fullCoverSwitch(FlowApp &app) {
  for (auto *s : topOf(app)->findChildren<QCheckBox *>("fullCoverSwitch"))
    if (s->isVisible()) return s;
  return nullptr;
}

// The bodies of the answered requests `method` `path`, oldest first.
std::vector<std::string> bodiesOf(SimDevice &sim, const std::string &method,
                                  const std::string &path) {
  std::vector<std::string> out;
  for (const auto &a : sim.answeredUnder(path))
    if (a.method == method && a.path == path) out.push_back(a.body);
  return out;
}

std::string schedulePath(int channel) {
  return "/ZEZE/V1.0/Channels/" + std::to_string(channel) + "/Storage/Schedule/Record";
}

// The arming type of each day of a written week plan (-1: no section
// recording that day), Monday first.
std::vector<int> armingByDay(const std::string &body) {
  std::vector<int> out;
  cJSON *doc = cJSON_Parse(body.c_str());
  const cJSON *days = cJSON_GetObjectItem(cJSON_GetObjectItem(doc, "WeekPlan"), "Days");
  for (const cJSON *d = days ? days->child : nullptr; d; d = d->next) {
    const cJSON *num = cJSON_GetObjectItem(d, "Num");
    const cJSON *s = cJSON_GetArrayItem(cJSON_GetObjectItem(d, "TimeSectionInfos"), 0);
    const cJSON *type = cJSON_GetObjectItem(s, "ArmingType");
    out.push_back(cJSON_IsNumber(num) && num->valueint > 0 && cJSON_IsNumber(type) ? type->valueint
                                                                                   : -1);
  }
  cJSON_Delete(doc);
  return out;
}

// Opens the plan editor's sheet of the row `caption`, sees the rows
// `shown` there, clicks the rows `rows` in order and closes it with 确定.
void chooseInSheet(FlowApp &app, const QString &caption, const std::vector<QString> &rows,
                   const std::vector<QString> &shown = {}) {
  ASSERT_TRUE(appflow::settled(app, caption)) << app.screenText();
  ASSERT_TRUE(app.click(caption)) << app.screenText();
  ASSERT_TRUE(appflow::settled(app, "确定")) << app.screenText();
  for (const QString &row : shown) EXPECT_TRUE(app.shows(row)) << row.toStdString();
  for (const QString &row : rows) {
    // The tick is the button at the end of the row, level with its name.
    QWidget *top = topOf(app);
    QAbstractButton *tick = nullptr;
    ASSERT_TRUE(app.waitUntil(
        [&] {
          for (auto *l : top->findChildren<QLabel *>()) {
            if (!l->isVisible() || l->text() != row || !l->parentWidget()) continue;
            for (auto *b : l->parentWidget()->findChildren<QAbstractButton *>())
              if (b->isVisible() && b->objectName().startsWith("menuRow")) tick = b;
          }
          return tick != nullptr;
        },
        10))
        << row.toStdString() << "\n"
        << app.screenText();
    app.clickAt(appflow::centreIn(tick, top));
    app.pump(0.3);
  }
  app.shot("the " + caption.toStdString() + " sheet");
  ASSERT_TRUE(app.click("确定")) << app.screenText();
  ASSERT_TRUE(app.waitGone("确定", 10)) << app.screenText();
}

// Saves the open plan editor through its overwrite question.
void savePlan(FlowApp &app) {
  ASSERT_TRUE(app.click("保存")) << app.screenText();
  ASSERT_TRUE(app.waitFor("设备上保存的配置将被覆盖，是否继续？", 10)) << app.screenText();
  app.shot("the overwrite question");
  ASSERT_TRUE(app.click("继续")) << app.screenText();
  ASSERT_TRUE(app.waitFor("配置录像计划成功", 30)) << app.screenText();
  app.shot("the plan saved");
}

TEST(RemoteConfigFlow, ARecordersSwitchAndRecordPlansAreSavedToItAndReadBack) {
  SimDevice sim;
  ASSERT_TRUE(sim.start());
  sim.config(R"({"family_state":{"system":{"channels":4,
      "sdk_infos":[{"Type":"SDK3","Version":"2.0.0"}]}}})");
  FlowOptions options;
  options.consented = true;
  FlowApp app("a recorder's configuration saved and read back", options);

  ASSERT_TRUE(appflow::openAddressForm(app));
  ASSERT_TRUE(appflow::fillAddressForm(app, sim.port, "admin", "admin123"));
  ASSERT_TRUE(app.click("保存"));
  ASSERT_TRUE(app.waitFor("设备添加成功", 30)) << app.screenText();
  ASSERT_TRUE(app.waitGone("设备添加成功", 30)) << app.screenText();

  // The side menu's 远程配置: the recorder and its channels.
  ASSERT_TRUE(appflow::openSectionByKitMenuButton(app, "远程配置", 20));
  ASSERT_TRUE(appflow::settled(app, "我的设备", 20)) << app.screenText();
  app.shot("the devices to configure");

  // The recorder's page: its four rows, the switch on as the recorder
  // overwrites when its disks are full.
  ASSERT_TRUE(clickTreeRowButton(app, "我的设备")) << app.screenText();
  ASSERT_TRUE(app.waitFor("满盘覆盖", 20)) << app.screenText();
  for (const char *row : {"录像计划", "设备重启", "音频导入"})
    EXPECT_TRUE(app.shows(row)) << row << "\n" << app.screenText();
  ASSERT_TRUE(app.waitUntil([&] { return fullCoverSwitch(app); }, 10));
  EXPECT_TRUE(fullCoverSwitch(app)->isChecked());
  app.shot("the recorder's page");

  // Off: the recorder is told to stop recording when full.
  const std::string strategy = "/ZEZE/V1.0/Storage/StoreStrategy";
  app.clickAt(appflow::centreIn(fullCoverSwitch(app), topOf(app)));
  ASSERT_TRUE(app.waitUntil([&] { return !bodiesOf(sim, "PUT", strategy).empty(); }, 20))
      << app.screenText();
  EXPECT_NE(bodiesOf(sim, "PUT", strategy).back().find("\"StoreStrategy\":1"), std::string::npos)
      << bodiesOf(sim, "PUT", strategy).back();
  app.pump(1);
  EXPECT_FALSE(fullCoverSwitch(app)->isChecked());
  EXPECT_FALSE(app.shows("操作失败，原因未知")) << app.screenText();
  app.shot("the switch off");

  // The record plan, written to every channel: motion detection on
  // Monday and Wednesday.
  ASSERT_TRUE(app.click("录像计划")) << app.screenText();
  ASSERT_TRUE(appflow::settled(app, "保存", 20)) << app.screenText();
  for (const char *row : {"通道", "类型", "时间"})
    EXPECT_TRUE(app.shows(row)) << row << "\n" << app.screenText();
  app.shot("the recorder's record plan");
  // It opens on what the recorder holds: every channel chosen, the plan
  // its first channel has (every day, all the time).
  EXPECT_EQ(labelText(app, "channelDetailLabel"), "全部");
  EXPECT_EQ(labelText(app, "recordTypeDetailLabel"), "全部");
  EXPECT_EQ(labelText(app, "recordTimeDetailLabel"), "每天");
  chooseInSheet(app, "通道", {}, {"全选", "Camera 001", "Camera 002", "Camera 003", "Camera 004"});
  chooseInSheet(app, "类型", {"运动检测"}, {"全部"});
  // Every day chosen: 全选 clears them, then two are chosen.
  chooseInSheet(app, "时间", {"全选", "周一", "周三"}, {"全选", "周日"});
  EXPECT_EQ(labelText(app, "recordTypeDetailLabel"), "运动检测");
  EXPECT_EQ(labelText(app, "recordTimeDetailLabel"), "周一、周三");
  savePlan(app);
  ASSERT_TRUE(appflow::settled(app, "满盘覆盖", 20)) << app.screenText();
  for (int channel = 1; channel <= 4; ++channel) {
    const auto sent = bodiesOf(sim, "PUT", schedulePath(channel));
    ASSERT_EQ(sent.size(), 1u) << channel;
    EXPECT_EQ(armingByDay(sent.back()), (std::vector<int>{1, -1, 1, -1, -1, -1, -1}))
        << channel << ": " << sent.back();
  }

  // The page again: the switch as the recorder now has it.
  ASSERT_TRUE(app.click("‹")) << app.screenText();
  ASSERT_TRUE(appflow::settled(app, "我的设备", 20)) << app.screenText();
  ASSERT_TRUE(clickTreeRowButton(app, "我的设备")) << app.screenText();
  ASSERT_TRUE(app.waitFor("满盘覆盖", 20)) << app.screenText();
  ASSERT_TRUE(app.waitUntil([&] { return fullCoverSwitch(app); }, 10));
  EXPECT_FALSE(fullCoverSwitch(app)->isChecked());
  app.shot("the recorder's page again");

  // Its audio import, with its own texts.
  ASSERT_TRUE(app.click("音频导入")) << app.screenText();
  ASSERT_TRUE(appflow::settled(app, "导出到设备", 20)) << app.screenText();
  for (const char *text : {"文件名称", "文字转语音", "录制语音", "按住录音"})
    EXPECT_TRUE(app.shows(text)) << text << "\n" << app.screenText();
  app.shot("the audio import");
  ASSERT_TRUE(app.click("‹")) << app.screenText();
  ASSERT_TRUE(appflow::settled(app, "满盘覆盖", 20)) << app.screenText();

  // A channel's page: the record plan alone with the audio import, its plan
  // as the recorder's save wrote it.
  ASSERT_TRUE(app.click("‹")) << app.screenText();
  ASSERT_TRUE(appflow::settled(app, "我的设备", 20)) << app.screenText();
  ASSERT_TRUE(app.click("我的设备")) << app.screenText();
  ASSERT_TRUE(app.waitUntil([&] { return treeRow(app, kChannel); }, 20))
      << treeRows(app) << app.screenText();
  app.shot("the recorder's channels");
  // The recorder's arrow, turned down, stays clear of its icon.
  if (RATableViewCell *recorder = treeRow(app, "我的设备"))
    EXPECT_LT(arrowInkRight(recorder), recorder->deviceIcon->x())
        << "the arrow draws up to x " << arrowInkRight(recorder) << ", the icon starts at "
        << recorder->deviceIcon->x();
  else
    ADD_FAILURE() << treeRows(app);
  ASSERT_TRUE(app.click(kChannel)) << app.screenText();
  ASSERT_TRUE(appflow::settled(app, "录像计划", 20)) << app.screenText();
  EXPECT_TRUE(app.shows("音频导入")) << app.screenText();
  EXPECT_FALSE(app.shows("满盘覆盖")) << app.screenText();
  EXPECT_FALSE(app.shows("设备重启")) << app.screenText();
  EXPECT_TRUE(app.shows(kChannel)) << "its title\n" << app.screenText();
  app.shot("the channel's page");
  ASSERT_TRUE(app.click("录像计划")) << app.screenText();
  ASSERT_TRUE(appflow::settled(app, "类型", 20)) << app.screenText();
  EXPECT_FALSE(app.shows("通道")) << app.screenText();
  EXPECT_EQ(labelText(app, "recordTypeDetailLabel"), "运动检测");
  // The days by the names the day sheet gives them.
  EXPECT_EQ(labelText(app, "recordTimeDetailLabel"), "周一、周三");
  app.shot("the channel's plan as the recorder's save wrote it");

  // Changed to every day, all the time, on this channel alone.
  chooseInSheet(app, "类型", {"全部"});
  chooseInSheet(app, "时间", {"全选"});
  EXPECT_EQ(labelText(app, "recordTypeDetailLabel"), "全部");
  EXPECT_EQ(labelText(app, "recordTimeDetailLabel"), "每天");
  savePlan(app);
  ASSERT_TRUE(appflow::settled(app, "录像计划", 20)) << app.screenText();
  for (int channel = 1; channel <= 4; ++channel)
    EXPECT_EQ(bodiesOf(sim, "PUT", schedulePath(channel)).size(), channel == 2 ? 2u : 1u)
        << channel;
  EXPECT_EQ(armingByDay(bodiesOf(sim, "PUT", schedulePath(2)).back()), std::vector<int>(7, 0));
  ASSERT_TRUE(app.click("录像计划")) << app.screenText();
  ASSERT_TRUE(appflow::settled(app, "类型", 20)) << app.screenText();
  EXPECT_EQ(labelText(app, "recordTypeDetailLabel"), "全部");
  EXPECT_EQ(labelText(app, "recordTimeDetailLabel"), "每天");
  app.shot("the channel's plan read again");

  // The recorder restarted from its page, after its question (the save's
  // notice may still show: it keeps clear of the question's panel). The
  // way back is taken once the page stands still after its save.
  ASSERT_TRUE(appflow::settled(app, "‹", 10)) << app.screenText();
  ASSERT_TRUE(app.click("‹")) << app.screenText();
  ASSERT_TRUE(appflow::settled(app, "录像计划", 20)) << app.screenText();
  // The channel's audio import, the page the recorder's opens.
  ASSERT_TRUE(app.click("音频导入")) << app.screenText();
  ASSERT_TRUE(appflow::settled(app, "导出到设备", 20)) << app.screenText();
  EXPECT_TRUE(app.shows("请输入文本信息")) << app.screenText();
  app.shot("the channel's audio import");
  ASSERT_TRUE(app.click("‹")) << app.screenText();
  ASSERT_TRUE(appflow::settled(app, "录像计划", 20)) << app.screenText();
  ASSERT_TRUE(app.click("‹")) << app.screenText();
  ASSERT_TRUE(appflow::settled(app, "我的设备", 20)) << app.screenText();
  ASSERT_TRUE(clickTreeRowButton(app, "我的设备")) << app.screenText();
  ASSERT_TRUE(appflow::settled(app, "设备重启", 20)) << app.screenText();
  ASSERT_TRUE(app.click("设备重启")) << app.screenText();
  ASSERT_TRUE(app.waitFor("确认重启设备吗？", 10)) << app.screenText();
  app.shot("the restart question");
  const std::string reboot = "/ZEZE/V1.0/System/Reboot";
  ASSERT_TRUE(app.click("取消")) << app.screenText();
  ASSERT_TRUE(app.waitGone("确认重启设备吗？", 10)) << app.screenText();
  app.pump(0.5);
  EXPECT_TRUE(bodiesOf(sim, "PUT", reboot).empty());
  ASSERT_TRUE(app.click("设备重启")) << app.screenText();
  ASSERT_TRUE(app.waitFor("确认重启设备吗？", 10)) << app.screenText();
  ASSERT_TRUE(app.click("重启")) << app.screenText();
  ASSERT_TRUE(app.waitFor("设备重启成功", 30)) << app.screenText();
  EXPECT_EQ(bodiesOf(sim, "PUT", reboot).size(), 1u);
  ASSERT_TRUE(appflow::settled(app, "我的设备", 20)) << app.screenText();
  app.shot("restarted, back on the devices");

  // The recorder's plan once its channels hold different ones (channel 2
  // every day, all the time; the others motion on Monday and Wednesday):
  // the form says so rather than showing one channel's, and a form
  // without a type, then without a day, is refused before the overwrite
  // question, with nothing written.
  ASSERT_TRUE(clickTreeRowButton(app, "我的设备")) << app.screenText();
  ASSERT_TRUE(appflow::settled(app, "录像计划", 20)) << app.screenText();
  ASSERT_TRUE(app.click("录像计划")) << app.screenText();
  ASSERT_TRUE(appflow::settled(app, "保存", 20)) << app.screenText();
  EXPECT_EQ(labelText(app, "channelDetailLabel"), "全部");
  EXPECT_EQ(labelText(app, "recordTypeDetailLabel"), "各通道不同");
  EXPECT_EQ(labelText(app, "recordTimeDetailLabel"), "各通道不同");
  app.shot("the recorder's channels hold different plans");
  ASSERT_TRUE(app.click("保存")) << app.screenText();
  EXPECT_TRUE(app.waitFor("请选择录像类型", 10)) << app.screenText();
  EXPECT_FALSE(app.shows("设备上保存的配置将被覆盖，是否继续？")) << app.screenText();
  ASSERT_TRUE(app.waitGone("请选择录像类型", 10)) << app.screenText();
  chooseInSheet(app, "类型", {"运动检测"});
  EXPECT_EQ(labelText(app, "recordTypeDetailLabel"), "运动检测");
  EXPECT_EQ(labelText(app, "recordTimeDetailLabel"), "各通道不同");
  ASSERT_TRUE(app.click("保存")) << app.screenText();
  EXPECT_TRUE(app.waitFor("请选择录像时间", 10)) << app.screenText();
  EXPECT_FALSE(app.shows("设备上保存的配置将被覆盖，是否继续？")) << app.screenText();
  app.shot("a form without a day refused");
  app.pump(1);
  for (int channel = 1; channel <= 4; ++channel)
    EXPECT_EQ(bodiesOf(sim, "PUT", schedulePath(channel)).size(), channel == 2 ? 2u : 1u)
        << channel;
}

// Enter on the restart question keeps the device running: its default is
// 取消, and only a click on 重启 restarts it.
TEST(RemoteConfigFlow, EnterOnTheRestartQuestionKeepsTheDeviceRunning) {
  SimDevice sim;
  ASSERT_TRUE(sim.start());
  sim.config(R"({"family_state":{"system":{"channels":4,
      "sdk_infos":[{"Type":"SDK3","Version":"2.0.0"}]}}})");
  FlowApp app("enter on the restart question keeps the device running",
              appflow::addedByTheProgram(sim.port));
  ASSERT_TRUE(app.waitFor("Camera 001", 60)) << app.screenText();
  ASSERT_TRUE(appflow::openSectionByMenuButton(app, "远程配置", "我的设备"));
  ASSERT_TRUE(appflow::settled(app, "我的设备", 20)) << app.screenText();
  ASSERT_TRUE(clickTreeRowButton(app, "我的设备")) << app.screenText();
  ASSERT_TRUE(appflow::settled(app, "设备重启", 20)) << app.screenText();
  ASSERT_TRUE(app.click("设备重启")) << app.screenText();
  ASSERT_TRUE(app.waitFor("确认重启设备吗？", 10)) << app.screenText();
  app.pump(0.5);
  app.shot("the restart question");
  app.key(Qt::Key_Return);
  ASSERT_TRUE(app.waitGone("确认重启设备吗？", 10)) << app.screenText();
  app.pump(2);
  app.shot("Enter answered it");
  EXPECT_TRUE(bodiesOf(sim, "PUT", "/ZEZE/V1.0/System/Reboot").empty())
      << "Enter restarted the device";
  EXPECT_FALSE(app.shows("设备重启成功")) << app.screenText();
}

// A route that answers `method path` with the refusal a recorder gives a
// request it does not support (status 8), or null to take it away again.
std::string refusal(const std::string &method, const std::string &path, bool refused = true) {
  return R"({"routes": {")" + method + " " + path + R"(": )" +
         (refused ? R"({"json": {"Response": {"ResponseCode": 0, "StatusCode": 8,
             "StatusString": "Not Supported", "Data": {}}}})"
                  : "null") +
         "}}";
}

// The recorder's page opened from the devices to configure.
void openRecordersPage(FlowApp &app) {
  ASSERT_TRUE(appflow::settled(app, "我的设备", 20)) << app.screenText();
  ASSERT_TRUE(clickTreeRowButton(app, "我的设备")) << app.screenText();
  ASSERT_TRUE(app.waitFor("满盘覆盖", 20)) << app.screenText();
  ASSERT_TRUE(app.waitUntil([&] { return fullCoverSwitch(app); }, 10));
}

// What the recorder refuses its page says so, by its code, and changes
// nothing: its disk-full switch read and written, its restart, its record
// plan read and written. Esc leaves the plan editor and the page without
// writing anything.
TEST(RemoteConfigFlow, WhatTheRecorderRefusesThePageSaysAndEscLeavesWithoutSaving) {
  SimDevice sim;
  ASSERT_TRUE(sim.start());
  sim.config(R"({"family_state":{"system":{"channels":4,
      "sdk_infos":[{"Type":"SDK3","Version":"2.0.0"}]}}})");
  const std::string strategy = "/ZEZE/V1.0/Storage/StoreStrategy";
  sim.config(refusal("GET", strategy));
  FlowApp app("what the recorder refuses its page says", appflow::addedByTheProgram(sim.port));
  ASSERT_TRUE(app.waitFor("Camera 001", 60)) << app.screenText();
  ASSERT_TRUE(appflow::openSectionByMenuButton(app, "远程配置", "我的设备"));

  // The switch's state could not be read: the page says why, in words.
  openRecordersPage(app);
  EXPECT_TRUE(app.waitFor("设备不支持(8)", 10)) << app.screenText();
  EXPECT_FALSE(app.shows("还有数据")) << app.screenText();
  app.shot("the switch's state refused");
  sim.config(refusal("GET", strategy, false));

  // A write the recorder refuses puts the switch back.
  sim.config(refusal("PUT", strategy));
  ASSERT_TRUE(appflow::settled(app, "满盘覆盖", 10)) << app.screenText();
  const bool before = fullCoverSwitch(app)->isChecked();
  app.clickAt(appflow::centreIn(fullCoverSwitch(app), topOf(app)));
  EXPECT_TRUE(app.waitFor("操作失败，原因未知(8)", 20)) << app.screenText();
  app.pump(0.5);
  EXPECT_EQ(fullCoverSwitch(app)->isChecked(), before);
  app.shot("the switch's write refused");
  sim.config(refusal("PUT", strategy, false));

  // A restart the recorder refuses: said, and the page stays.
  const std::string reboot = "/ZEZE/V1.0/System/Reboot";
  sim.config(refusal("PUT", reboot));
  ASSERT_TRUE(appflow::settled(app, "设备重启", 10)) << app.screenText();
  ASSERT_TRUE(app.click("设备重启")) << app.screenText();
  ASSERT_TRUE(app.waitFor("确认重启设备吗？", 10)) << app.screenText();
  ASSERT_TRUE(app.click("重启")) << app.screenText();
  EXPECT_TRUE(app.waitFor("设备重启失败(8)", 20)) << app.screenText();
  app.shot("the restart refused");
  EXPECT_TRUE(appflow::settled(app, "满盘覆盖", 10)) << app.screenText();
  sim.config(refusal("PUT", reboot, false));

  // A plan the recorder refuses to give opens no editor over it.
  sim.config(refusal("GET", schedulePath(1)));
  ASSERT_TRUE(appflow::settled(app, "录像计划", 10)) << app.screenText();
  ASSERT_TRUE(app.click("录像计划")) << app.screenText();
  EXPECT_TRUE(app.waitFor("设备不支持(8)", 20)) << app.screenText();
  app.pump(1);
  EXPECT_FALSE(app.shows("保存")) << app.screenText();
  app.shot("the plan's read refused");
  sim.config(refusal("GET", schedulePath(1), false));

  // A plan changed and left with Esc is not written.
  ASSERT_TRUE(appflow::settled(app, "录像计划", 10)) << app.screenText();
  ASSERT_TRUE(app.click("录像计划")) << app.screenText();
  ASSERT_TRUE(appflow::settled(app, "保存", 20)) << app.screenText();
  chooseInSheet(app, "类型", {"运动检测"});
  chooseInSheet(app, "时间", {"周二"});
  app.key(Qt::Key_Escape);
  ASSERT_TRUE(app.waitFor("满盘覆盖", 10)) << app.screenText();
  app.pump(1);
  for (int channel = 1; channel <= 4; ++channel)
    EXPECT_TRUE(bodiesOf(sim, "PUT", schedulePath(channel)).empty()) << channel;
  app.shot("the plan left with Esc");

  // A plan one channel refuses to take: the save says it failed, and the
  // other channels have it.
  sim.config(refusal("PUT", schedulePath(3)));
  ASSERT_TRUE(appflow::settled(app, "录像计划", 10)) << app.screenText();
  ASSERT_TRUE(app.click("录像计划")) << app.screenText();
  ASSERT_TRUE(appflow::settled(app, "保存", 20)) << app.screenText();
  chooseInSheet(app, "类型", {"运动检测"});
  chooseInSheet(app, "时间", {"周二"});
  // Enter on the overwrite question keeps the recorder's plan: its
  // default is 取消.
  ASSERT_TRUE(app.click("保存")) << app.screenText();
  ASSERT_TRUE(app.waitFor("设备上保存的配置将被覆盖，是否继续？", 10)) << app.screenText();
  app.pump(0.5);
  app.key(Qt::Key_Return);
  ASSERT_TRUE(app.waitGone("设备上保存的配置将被覆盖，是否继续？", 10)) << app.screenText();
  app.pump(1);
  for (int channel = 1; channel <= 4; ++channel)
    EXPECT_TRUE(bodiesOf(sim, "PUT", schedulePath(channel)).empty()) << "Enter wrote " << channel;
  app.shot("Enter kept the plan");
  ASSERT_TRUE(app.click("保存")) << app.screenText();
  ASSERT_TRUE(app.waitFor("设备上保存的配置将被覆盖，是否继续？", 10)) << app.screenText();
  ASSERT_TRUE(app.click("继续")) << app.screenText();
  // The channel that kept its old plan is named.
  EXPECT_TRUE(app.waitFor("配置录像计划失败(8)：Camera 003", 30)) << app.screenText();
  EXPECT_FALSE(app.shows("配置录像计划成功")) << app.screenText();
  app.shot("the plan's write refused on one channel");
  for (int channel : {1, 2, 4})
    EXPECT_EQ(bodiesOf(sim, "PUT", schedulePath(channel)).size(), 1u) << channel;

  // A recorder whose first channel records nothing while the others hold
  // the plan written above opens saying its channels differ, nothing of
  // one channel's chosen: saving it as it is is refused, with nothing
  // asked and nothing written.
  app.key(Qt::Key_Escape);
  ASSERT_TRUE(app.waitFor("满盘覆盖", 10)) << app.screenText();
  sim.config(R"({"routes": {"GET )" + schedulePath(1) + R"(": {"json": {"Response": {
      "ResponseCode": 0, "StatusCode": 0, "StatusString": "OK", "Data": {"Enabled": 0,
      "IsRedundantStorage": 0, "TimeTemplateID": 0,
      "RecordRule": {"PreRecordTime": 10, "PostRecordTime": 60},
      "WeekPlan": {"Enabled": 0, "Num": 0, "Days": []}}}}}}})");
  ASSERT_TRUE(appflow::settled(app, "录像计划", 10)) << app.screenText();
  ASSERT_TRUE(app.click("录像计划")) << app.screenText();
  ASSERT_TRUE(appflow::settled(app, "保存", 20)) << app.screenText();
  EXPECT_EQ(labelText(app, "recordTypeDetailLabel"), "各通道不同");
  EXPECT_EQ(labelText(app, "recordTimeDetailLabel"), "各通道不同");
  ASSERT_TRUE(app.click("保存")) << app.screenText();
  EXPECT_TRUE(app.waitFor("请选择录像类型", 10)) << app.screenText();
  EXPECT_FALSE(app.shows("设备上保存的配置将被覆盖，是否继续？")) << app.screenText();
  app.shot("an empty plan refused");
  for (int channel : {1, 2, 4})
    EXPECT_EQ(bodiesOf(sim, "PUT", schedulePath(channel)).size(), 1u) << channel;
  sim.config(R"({"routes": {"GET )" + schedulePath(1) + R"(": null}})");

  // Esc leaves the editor and then the page, back on the devices.
  app.key(Qt::Key_Escape);
  ASSERT_TRUE(app.waitFor("满盘覆盖", 10)) << app.screenText();
  app.key(Qt::Key_Escape);
  ASSERT_TRUE(app.waitGone("满盘覆盖", 10)) << app.screenText();
  EXPECT_TRUE(app.waitFor("我的设备", 10)) << app.screenText();
  app.shot("back on the devices");

  // A firmware's modes the app does not know: a disk-full strategy past
  // its two reads as off, and a plan section of an unknown arming type on
  // Monday opens the editor without a number in its words.
  const std::string answer = R"({"json": {"Response": {"ResponseCode": 0, "StatusCode": 0,
      "StatusString": "OK", "Data": )";
  std::string days;
  for (int day = 0; day < 7; ++day)
    days += std::string(day ? ", " : "") + "{\"ID\": " + std::to_string(day) +
            (day == 0 ? R"(, "Num": 1, "TimeSectionInfos": [{"Begin": "00:00:00",
                "End": "24:00:00", "ArmingType": 7}]})"
                      : R"(, "Num": 0, "TimeSectionInfos": []})");
  sim.config(R"({"routes": {"GET )" + strategy + "\": " + answer +
             R"({"StoreStrategy": 2}}}}, "GET )" + schedulePath(1) + "\": " + answer +
             R"({"Enabled": 1, "IsRedundantStorage": 0, "TimeTemplateID": 1,
                 "RecordRule": {"PreRecordTime": 10, "PostRecordTime": 60},
                 "WeekPlan": {"Enabled": 1, "Num": 7, "Days": [)" +
             days + "]}}}}}}}");
  openRecordersPage(app);
  app.pump(1);
  EXPECT_FALSE(fullCoverSwitch(app)->isChecked());
  EXPECT_FALSE(app.shows("设备不支持") || app.shows("操作失败")) << app.screenText();
  ASSERT_TRUE(app.click("录像计划")) << app.screenText();
  ASSERT_TRUE(appflow::settled(app, "保存", 20)) << app.screenText();
  for (const char *label : {"recordTypeDetailLabel", "recordTimeDetailLabel"})
    EXPECT_FALSE(labelText(app, label).contains(QRegularExpression("[0-9]")))
        << label << ": " << labelText(app, label).toStdString();
  app.shot("a firmware's unknown modes");
}

// Another maker's ONVIF camera (tools/onvif_sim.py behind
// tools/liveview/sim_camera.sh, no ZEZE on its port) in the devices to
// configure: its page says what the camera does not have, and restarts it.
TEST(RemoteConfigFlow, AnOnvifCamerasConfiguration) {
  using namespace std::chrono_literals;
  foundation_test::ScratchFolder peers;
  testsupport::PeerProcess camera;
  const std::string script = std::string(TALVEX_SOURCE_DIR) + "/tools/liveview/sim_camera.sh";
  ASSERT_TRUE(camera.start({"/bin/bash", "-c",
                            "source \"$0\"; trap sim_camera_stop EXIT; "
                            "sim_onvif_camera_start \"$1\" || exit 1; "
                            "curl -sf -X PUT --data-binary '{\"zeze\": false}' "
                            "http://127.0.0.1:$SIM_PORT/__sim/config >/dev/null || exit 1; "
                            "echo \"PORT $SIM_PORT\"; read -r _",
                            script, peers.path()}));
  const int port = camera.waitPort(60s);
  ASSERT_GT(port, 0) << camera.errors();
  FlowOptions options;
  options.consented = true;
  FlowApp app("an onvif camera's configuration", options);
  ASSERT_TRUE(appflow::openAddressForm(app));
  ASSERT_TRUE(appflow::fillAddressForm(app, port, "admin", "pa:ss@w0rd"));
  ASSERT_TRUE(app.click("保存"));
  ASSERT_TRUE(app.waitFor("设备添加成功", 60)) << app.screenText();
  ASSERT_TRUE(app.waitGone("设备添加成功", 30)) << app.screenText();
  ASSERT_TRUE(appflow::openSectionByKitMenuButton(app, "远程配置", 20));
  ASSERT_TRUE(appflow::settled(app, "我的设备", 20)) << app.screenText();
  app.shot("the devices to configure");
  ASSERT_TRUE(clickTreeRowButton(app, "我的设备")) << app.screenText();
  ASSERT_TRUE(app.waitFor("满盘覆盖", 20)) << app.screenText();
  ASSERT_TRUE(app.waitUntil([&] { return fullCoverSwitch(app); }, 10));
  // The camera has no disk-full strategy: the page says it does not.
  EXPECT_TRUE(app.waitFor("设备不支持(203)", 10)) << app.screenText();
  EXPECT_FALSE(fullCoverSwitch(app)->isChecked());
  app.shot("the camera's page");
  ASSERT_TRUE(app.waitGone("设备不支持(203)", 10)) << app.screenText();
  // Nor a record plan the app reads (the SDK's "not supported", or the
  // camera's answer it cannot read): no editor over it.
  ASSERT_TRUE(app.click("录像计划")) << app.screenText();
  EXPECT_TRUE(app.waitUntil(
      [&] { return app.shows("设备不支持(203)") || app.shows("操作失败，原因未知(202)"); }, 20))
      << app.screenText();
  app.pump(1);
  EXPECT_FALSE(app.shows("保存")) << app.screenText();
  app.shot("its record plan");
  // Its restart, through ONVIF, is done.
  ASSERT_TRUE(appflow::settled(app, "设备重启", 10)) << app.screenText();
  ASSERT_TRUE(app.click("设备重启")) << app.screenText();
  ASSERT_TRUE(app.waitFor("确认重启设备吗？", 10)) << app.screenText();
  ASSERT_TRUE(app.click("重启")) << app.screenText();
  EXPECT_TRUE(app.waitFor("设备重启成功", 30)) << app.screenText();
  EXPECT_TRUE(appflow::settled(app, "我的设备", 20)) << app.screenText();
  EXPECT_FALSE(app.shows("满盘覆盖")) << app.screenText();
  app.shot("restarted");
  camera.closeInput();
}

}  // namespace remote_config_flow
