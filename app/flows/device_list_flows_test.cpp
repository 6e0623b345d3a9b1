// The device list as a person keeps it: a recorder added by address (the
// simulated ZEZE recorder on 127.0.0.1), then from the side menu's device
// management its action sheet: renamed on the edit screen, its details
// read back there, and deleted, with the question naming it, Esc and Enter
// keeping it and only the delete button removing it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QString>
#include <QWidget>
#include <cstdlib>
#include <string>

#include "app/flows/flow_app.h"
#include "app/flows/flow_support.h"
#include "app/shell/screens/zq_app_window.h"
#include "sdk/zeze/zeze_sim_test_support.h"

namespace device_list_flow {

using appflow::FlowApp;
using appflow::FlowOptions;
using appflow::Seen;

// What the text field of the row labelled `label` shows (the field level
// with the label, right of it, as FlowApp::fill finds it).
QString rowField(FlowApp &app, const QString &label) {
  QWidget *top = app.window();
  for (QLabel *l : top->findChildren<QLabel *>()) {
    if (!l->isVisible() || l->text() != label) continue;
    const QRect row(l->mapTo(top, QPoint(0, 0)), l->size());
    for (QLineEdit *e : top->findChildren<QLineEdit *>()) {
      if (!e->isVisible()) continue;
      const QRect r(e->mapTo(top, QPoint(0, 0)), e->size());
      if (r.left() > row.right() && std::abs(r.center().y() - row.center().y()) <= 8)
        return e->echoMode() == QLineEdit::Normal ? e->text() : "••••";
    }
  }
  return "<no field " + label + ">";
}

// The device's action sheet, opened by its row's more button.
void openActions(FlowApp &app) {
  ASSERT_TRUE(app.waitUntil([&] { return app.iconOf("QPushButton", "dmMoreButton"); }, 10))
      << app.screenText();
  ASSERT_TRUE(app.clickIcon("QPushButton", "dmMoreButton")) << app.screenText();
  ASSERT_TRUE(appflow::settled(app, "删除")) << app.screenText();
}

void askToDelete(FlowApp &app, const QString &name) {
  openActions(app);
  ASSERT_TRUE(app.click("删除")) << app.screenText();
  ASSERT_TRUE(app.waitFor("确定要删除设备？", 10)) << app.screenText();
  // The kit's alert, drawn inside the window, names what it deletes.
  for (const Seen &v : app.seen())
    if (v.text == "确定要删除设备？") {
      EXPECT_EQ(v.widget->window(), app.window());
    }
  EXPECT_TRUE(app.shows(name)) << app.screenText();
}

}  // namespace device_list_flow

using namespace device_list_flow;

TEST(DeviceListFlow, RenameReadAndDeleteARecorderAddedByAddress) {
  ns_RirIRE::zeze_test::SimDevice sim;
  ASSERT_TRUE(sim.start());
  sim.config(R"({"family_state":{"system":{"channels":4,
      "sdk_infos":[{"Type":"SDK3","Version":"2.0.0"}]}}})");
  FlowOptions options;
  options.consented = true;
  FlowApp app("rename, read and delete a recorder added by address", options);

  ASSERT_TRUE(appflow::openAddressForm(app));
  ASSERT_TRUE(appflow::fillAddressForm(app, sim.port, "admin", "admin123"));
  ASSERT_TRUE(app.click("保存"));
  ASSERT_TRUE(app.waitFor("设备添加成功", 30)) << app.screenText();
  ASSERT_TRUE(app.waitFor("实况", 10)) << app.screenText();
  ASSERT_TRUE(app.waitUntil([&] { return app.iconOf("ZQBaseNavigationMenuButton"); }, 10));
  app.shot("added, live view");

  // The side menu's device management.
  ASSERT_TRUE(app.clickIcon("ZQBaseNavigationMenuButton")) << app.screenText();
  ASSERT_TRUE(appflow::settled(app, "设备管理")) << app.screenText();
  app.shot("the side menu");
  ASSERT_TRUE(app.click("设备管理"));
  ASSERT_TRUE(app.waitFor("共1台，在线1台", 10)) << app.screenText();
  EXPECT_TRUE(app.shows("我的设备")) << app.screenText();
  EXPECT_TRUE(app.shows("类型:NVR")) << app.screenText();
  app.shot("the device list");

  // Renamed on the edit screen, which opens on what the add stored.
  openActions(app);
  for (const char *row : {"开始实况", "删除"}) EXPECT_TRUE(app.shows(row)) << app.screenText();
  app.shot("the action sheet");
  ASSERT_TRUE(app.click("编辑"));
  ASSERT_TRUE(app.waitFor("修改设备", 10)) << app.screenText();
  EXPECT_EQ(rowField(app, "设备名称"), "我的设备");
  ASSERT_TRUE(app.fill("设备名称", "客厅录像机")) << app.screenText();
  app.shot("the new name");
  ASSERT_TRUE(app.click("保存"));
  ASSERT_TRUE(app.waitFor("客厅录像机", 15)) << app.screenText();
  ASSERT_TRUE(app.waitGone("修改设备", 15)) << app.screenText();
  EXPECT_FALSE(app.shows("我的设备")) << app.screenText();
  app.shot("the list with the new name");

  // Its details, as the edit screen shows them again.
  openActions(app);
  EXPECT_TRUE(app.shows("客厅录像机")) << "the sheet's header: " << app.screenText();
  ASSERT_TRUE(app.click("编辑"));
  ASSERT_TRUE(app.waitFor("修改设备", 10)) << app.screenText();
  EXPECT_EQ(rowField(app, "设备名称"), "客厅录像机");
  EXPECT_EQ(rowField(app, "地址"), "127.0.0.1");
  EXPECT_EQ(rowField(app, "端口"), QString::number(sim.port));
  EXPECT_EQ(rowField(app, "用户名"), "admin");
  for (const char *row : {"预览码流", "回放码流", "媒体流协议"})
    EXPECT_TRUE(app.shows(row)) << app.screenText();
  app.shot("its details");
  ASSERT_TRUE(app.click("‹"));
  ASSERT_TRUE(app.waitFor("共1台，在线1台", 10)) << app.screenText();

  // Esc on the delete question keeps the device.
  askToDelete(app, "客厅录像机");
  app.shot("the delete question");
  app.key(Qt::Key_Escape);
  ASSERT_TRUE(app.waitGone("确定要删除设备？", 5)) << app.screenText();
  app.pump(0.5);
  EXPECT_TRUE(app.shows("客厅录像机")) << app.screenText();
  EXPECT_TRUE(app.shows("共1台，在线1台")) << app.screenText();
  app.shot("kept after Esc");

  // Enter presses the question's preferred button, which is not the
  // destructive one: the device stays.
  askToDelete(app, "客厅录像机");
  app.key(Qt::Key_Return);
  ASSERT_TRUE(app.waitGone("确定要删除设备？", 5)) << app.screenText();
  app.pump(0.5);
  EXPECT_TRUE(app.shows("客厅录像机")) << app.screenText();
  EXPECT_TRUE(app.shows("共1台，在线1台")) << app.screenText();
  app.shot("kept after Enter");

  // The delete button deletes it.
  askToDelete(app, "客厅录像机");
  ASSERT_TRUE(app.click("删除"));
  ASSERT_TRUE(app.waitFor("共0台，在线0台", 15)) << app.screenText();
  // The action sheet may still be sliding out under its title (a release
  // build answers the question before the sheet's way out ends).
  EXPECT_TRUE(app.waitGone("客厅录像机", 3)) << app.screenText();
  EXPECT_TRUE(app.shows("您还未添加设备")) << app.screenText();
  app.shot("the list without it");
}
