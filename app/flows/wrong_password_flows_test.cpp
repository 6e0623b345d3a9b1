// A wrong password as a person meets it: the add screen's address form
// against the simulated recorder on 127.0.0.1 (tools/zeze_sim.py), which
// counts the requests whose credentials it refused: each costs the account
// one of its tries before it locks.
#include <gtest/gtest.h>

#include <QLabel>
#include <QString>
#include <string>

#include "app/flows/flow_app.h"
#include "app/flows/flow_support.h"
#include "app/shell/screens/zq_app_window.h"
#include "sdk/zeze/zeze_sim_test_support.h"

namespace wrong_password_flows {

using appflow::FlowApp;
using appflow::FlowOptions;
using ns_RirIRE::zeze_test::SimDevice;

FlowOptions aReturningOwner() {
  FlowOptions options;
  options.consented = true;
  return options;
}

// The text of the visible label of that object name in the main window.
QString labelNamed(FlowApp &app, const char *name) {
  for (auto *l : app.window()->findChildren<QLabel *>(name))
    if (l->isVisible()) return l->text();
  return "<no " + QString::fromUtf8(name) + ">";
}

}  // namespace wrong_password_flows

TEST(WrongPasswordFlow, AWrongPasswordCostsTheAccountOneTry) {
  using namespace wrong_password_flows;
  SimDevice sim;
  ASSERT_TRUE(sim.start());
  // A recorder of four channels on the newer SDK; its account has five
  // tries before it locks.
  sim.config(R"({"family_state":{"system":{"channels":4,
      "sdk_infos":[{"Type":"SDK3","Version":"2.0.0"}]}}})");
  FlowApp app("a wrong password costs the account one try", aReturningOwner());
  ASSERT_TRUE(appflow::openAddressForm(app));
  ASSERT_TRUE(appflow::fillAddressForm(app, sim.port, "admin", "wrong"));
  app.shot("the form with a wrong password");
  ASSERT_TRUE(app.click("保存"));
  // The refusal says the tries left after this one.
  EXPECT_TRUE(app.waitFor("您还能输入4次", 30)) << app.screenText();
  app.shot("the tries left");
  // The device was asked what it is without the password, and the password
  // went once, to the login.
  EXPECT_EQ(sim.refusedCount(), 1);
  const auto answers = sim.answeredUnder("/ZEZE/");
  ASSERT_EQ(answers.size(), 1u);
  EXPECT_EQ(answers[0].path, "/ZEZE/V1.0/System/Security/Login");

  // The right password then, once the note is gone from over the form:
  // added, and no further try spent.
  ASSERT_TRUE(app.waitGone("您还能输入4次", 30)) << app.screenText();
  ASSERT_TRUE(app.fill("密码", "admin123")) << app.screenText();
  ASSERT_TRUE(app.click("保存"));
  EXPECT_TRUE(app.waitFor("设备添加成功", 30)) << app.screenText();
  app.shot("added");
  EXPECT_EQ(sim.refusedCount(), 1);
}

TEST(WrongPasswordFlow, AWrongPasswordSavedOnTheEditScreenSaysWhyAndKeepsTheScreen) {
  using namespace wrong_password_flows;
  SimDevice sim;
  ASSERT_TRUE(sim.start());
  sim.config(R"({"family_state":{"system":{"channels":4,
      "sdk_infos":[{"Type":"SDK3","Version":"2.0.0"}]}}})");
  FlowApp app("a wrong password saved on the edit screen", aReturningOwner());
  ASSERT_TRUE(appflow::openAddressForm(app));
  ASSERT_TRUE(appflow::fillAddressForm(app, sim.port, "admin", "admin123"));
  ASSERT_TRUE(app.click("保存"));
  ASSERT_TRUE(app.waitFor("设备添加成功", 30)) << app.screenText();
  ASSERT_TRUE(appflow::openSectionByKitMenuButton(app, "设备管理"));
  ASSERT_TRUE(app.waitFor("共1台，在线1台", 10)) << app.screenText();
  ASSERT_TRUE(app.waitUntil([&] { return app.iconOf("QPushButton", "dmMoreButton"); }, 10));
  ASSERT_TRUE(app.clickIcon("QPushButton", "dmMoreButton")) << app.screenText();
  ASSERT_TRUE(appflow::settled(app, "编辑")) << app.screenText();
  ASSERT_TRUE(app.click("编辑"));
  ASSERT_TRUE(app.waitFor("修改设备", 10)) << app.screenText();
  ASSERT_TRUE(app.fill("密码", "wrong")) << app.screenText();
  app.shot("the edit screen with a wrong password");
  ASSERT_TRUE(app.click("保存"));
  // The device's refusal, with the tries left, over the screen the user
  // can mend the password on.
  EXPECT_TRUE(app.waitFor("您还能输入4次", 30)) << app.screenText();
  app.shot("the refusal");
  EXPECT_TRUE(app.shows("修改设备")) << app.screenText();
  // Back in the list, long after the note, the device's row still says why
  // it is offline and what to do, not a type it could not be asked for.
  ASSERT_TRUE(app.click("‹"));
  ASSERT_TRUE(app.waitFor("共1台，在线0台", 15)) << app.screenText();
  EXPECT_TRUE(app.waitFor("密码错误，请编辑设备修改密码", 10)) << app.screenText();
  EXPECT_FALSE(app.shows("类型:未知")) << app.screenText();
  app.shot("the list says why");
  EXPECT_EQ(appflow::textsCutOff(app.seen(), app.window()), "");
}

// A new name and a password the recorder refuses, saved together: the edit
// screen stays, says the refusal with the tries left before the recorder
// locks, and its header names the device as it is now called (the name was
// kept; only the login failed).
TEST(WrongPasswordFlow, ARenameWithAWrongPasswordSaysTheTriesLeftUnderTheNewName) {
  using namespace wrong_password_flows;
  SimDevice sim;
  ASSERT_TRUE(sim.start());
  sim.config(R"({"family_state":{"system":{"channels":4,
      "sdk_infos":[{"Type":"SDK3","Version":"2.0.0"}]}}})");
  FlowApp app("a rename with a wrong password", aReturningOwner());
  ASSERT_TRUE(appflow::openAddressForm(app));
  ASSERT_TRUE(appflow::fillAddressForm(app, sim.port, "admin", "admin123"));
  ASSERT_TRUE(app.click("保存"));
  ASSERT_TRUE(app.waitFor("设备添加成功", 30)) << app.screenText();
  ASSERT_TRUE(appflow::openSectionByKitMenuButton(app, "设备管理"));
  ASSERT_TRUE(app.waitFor("共1台，在线1台", 10)) << app.screenText();
  ASSERT_TRUE(app.waitUntil([&] { return app.iconOf("QPushButton", "dmMoreButton"); }, 10));
  ASSERT_TRUE(app.clickIcon("QPushButton", "dmMoreButton")) << app.screenText();
  ASSERT_TRUE(appflow::settled(app, "编辑")) << app.screenText();
  ASSERT_TRUE(app.click("编辑"));
  ASSERT_TRUE(app.waitFor("修改设备", 10)) << app.screenText();
  ASSERT_TRUE(app.fill("设备名称", "Front door")) << app.screenText();
  ASSERT_TRUE(app.fill("密码", "wrong")) << app.screenText();
  app.shot("renamed, with a wrong password");
  ASSERT_TRUE(app.click("保存"));
  // Said on this screen, with the tries the recorder still allows.
  ASSERT_TRUE(app.waitUntil([&] { return app.shows("您还能输入4次"); }, 30)) << app.screenText();
  app.shot("the refusal on the edit screen");
  EXPECT_TRUE(app.shows("修改设备")) << app.screenText();
  EXPECT_EQ(sim.refusedCount(), 1);
  // The header follows the name kept, and the refusal stays on the screen
  // after the passing note has gone.
  EXPECT_TRUE(app.waitUntil([&] { return labelNamed(app, "deviceName") == "Front door"; }, 10))
      << app.screenText();
  app.pump(5);
  EXPECT_TRUE(app.shows("您还能输入4次")) << app.screenText();
  app.shot("the refusal kept");
}

// The recorder's password changed on the recorder while it is listed
// online: the device management screen's request that meets the refusal
// (its alarm outputs) says the password was refused and what to do, never
// a generic error naming nothing; asked again, the SDK answers it from the
// refusal it holds, without the recorder, and the screen says the same.
namespace wrong_password_flows {

void passwordChangedOnDeviceManagement(FlowOptions options, const std::string &flow) {
  SimDevice sim;
  ASSERT_TRUE(sim.start());
  sim.config(R"({"family_state":{"system":{"channels":4,
      "sdk_infos":[{"Type":"SDK3","Version":"2.0.0"}]}}})");
  FlowApp app(flow, options);
  ASSERT_TRUE(appflow::openAddressForm(app));
  ASSERT_TRUE(appflow::fillAddressForm(app, sim.port, "admin", "admin123"));
  ASSERT_TRUE(app.click("保存"));
  ASSERT_TRUE(app.waitFor("设备添加成功", 30)) << app.screenText();
  ASSERT_TRUE(appflow::openSectionByKitMenuButton(app, "设备管理"));
  ASSERT_TRUE(app.waitFor("共1台，在线1台", 10)) << app.screenText();
  app.shot("the recorder listed online");

  sim.config(R"({"password": "Changed-On-The-Recorder-7"})");
  ASSERT_TRUE(app.waitUntil([&] { return app.iconOf("QPushButton", "dmMoreButton"); }, 10));
  ASSERT_TRUE(app.clickIcon("QPushButton", "dmMoreButton")) << app.screenText();
  ASSERT_TRUE(appflow::settled(app, "告警输出")) << app.screenText();
  app.shot("the device's actions");
  ASSERT_TRUE(app.click("告警输出"));
  const QString refusal = QStringLiteral("密码错误，请编辑设备修改密码");
  // Whatever the screen says of it names the refusal.
  app.waitUntil([&] { return app.shows(refusal) || app.shows("通用错误"); }, 30);
  app.shot("after the alarm outputs were asked for");
  EXPECT_FALSE(app.shows("通用错误")) << app.screenText();
  EXPECT_TRUE(app.shows(refusal)) << app.screenText();
  // Said, the refused password is not sent again meanwhile.
  const int refused = sim.refusedCount();
  EXPECT_GE(refused, 1);
  ASSERT_TRUE(app.waitGone(refusal, 15)) << app.screenText();
  ASSERT_TRUE(app.clickIcon("QPushButton", "dmMoreButton")) << app.screenText();
  ASSERT_TRUE(appflow::settled(app, "告警输出")) << app.screenText();
  ASSERT_TRUE(app.click("告警输出"));
  app.waitUntil([&] { return app.shows(refusal) || app.shows("通用错误"); }, 30);
  app.shot("asked again");
  EXPECT_FALSE(app.shows("通用错误")) << app.screenText();
  EXPECT_TRUE(app.shows(refusal)) << app.screenText();
  EXPECT_EQ(sim.refusedCount(), refused) << "the refused password went again";
}

}  // namespace wrong_password_flows

TEST(WrongPasswordFlow, APasswordChangedOnTheRecorderIsSaidOnTheDeviceManagementScreen) {
  wrong_password_flows::passwordChangedOnDeviceManagement(
      wrong_password_flows::aReturningOwner(),
      "a password changed on the recorder, on device management");
}

TEST(WrongPasswordFlow, APasswordChangedOnTheRecorderIsSaidOnTheDeviceManagementScreenLandscape) {
  appflow::FlowOptions options = wrong_password_flows::aReturningOwner();
  options.desktopWindow = true;
  wrong_password_flows::passwordChangedOnDeviceManagement(
      options, "a password changed on the recorder, on device management, landscape");
}
