// The locks as a person meets them when the secret is lost or mistyped: the
// numeric code's fields take digits only, whatever the keyboard sends; the
// lock screen offers a way back for a forgotten code or pattern, which says
// that it clears the app's data, keeps the data on Enter, and quits when
// chosen; the next start begins again without a lock. A pattern lock turned
// into a numeric one asks for the pattern once.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QString>
#include <QWindow>
#include <filesystem>
#include <vector>

#include "app/flows/flow_app.h"
#include "app/flows/flow_support.h"
#include "app/shell/screens/zq_app_window.h"

namespace lock_recovery_flow {

using appflow::FlowApp;
namespace fs = std::filesystem;

constexpr const char *kEntryField = "请输入数字密码";

::testing::AssertionResult toLockKinds(FlowApp &app) {
  appflow::dragOutSideMenu(app);
  if (!app.waitFor("选项", 10)) return ::testing::AssertionFailure() << app.screenText();
  app.pump(0.5);
  if (!app.click("选项") || !app.waitFor("密码保护", 10))
    return ::testing::AssertionFailure() << app.screenText();
  if (!app.click("密码保护")) return ::testing::AssertionFailure() << app.screenText();
  return ::testing::AssertionSuccess();
}

bool downAndBack(FlowApp &app) {
  QWindow *window = app.windowHandle();
  window->hide();
  if (!app.waitUntil([&] { return app.window()->inBackground(); }, 10)) return false;
  window->show();
  window->requestActivate();
  return app.waitUntil([&] { return !app.window()->inBackground(); }, 10);
}

// The text a code field holds (it shows dots).
QString fieldText(FlowApp &app, const char *name) {
  auto *field = qobject_cast<QLineEdit *>(app.iconOf("QLineEdit", name));
  return field ? field->text() : QString("<no field %1>").arg(name);
}

}  // namespace lock_recovery_flow

TEST(LockRecoveryFlow, TheCodeTakesDigitsOnlyAndAForgottenCodeClearsTheAppAfterAskingOnce) {
  using namespace lock_recovery_flow;
  appflow::FlowOptions options;
  options.consented = true;
  FlowApp app("a forgotten code clears the app", options);
  ASSERT_TRUE(app.waitFor("去添加")) << app.screenText();
  app.pump(1);
  ASSERT_TRUE(toLockKinds(app));
  ASSERT_TRUE(app.waitFor("无密码", 10)) << app.screenText();
  ASSERT_TRUE(app.click("数字密码"));
  ASSERT_TRUE(app.waitFor("设置数字密码", 10)) << app.screenText();

  // Letters and signs typed on the keyboard are refused; digits stay, six
  // at most.
  // (A fill answers whether the field took the text whole.)
  EXPECT_FALSE(app.fill("请输入1-6位数字密码", "12ab3-4"));
  EXPECT_EQ(fieldText(app, "pwd1TextField"), "1234");
  EXPECT_FALSE(app.fill("请再次输入密码", "1234x5678"));
  EXPECT_EQ(fieldText(app, "pwd2TextField"), "123456");
  ASSERT_TRUE(app.fill("请输入1-6位数字密码", "2468"));
  ASSERT_TRUE(app.fill("请再次输入密码", "2468"));
  ASSERT_TRUE(app.click("确定"));
  ASSERT_TRUE(app.waitFor("数字密码设置成功！", 10)) << app.screenText();

  ASSERT_TRUE(app.waitFor("重置数字密码", 10)) << app.screenText();
  app.key(Qt::Key_Escape);
  ASSERT_TRUE(app.waitFor("状态：数字密码保护中", 10)) << app.screenText();

  // The settings ask for the code before the lock's kinds: the check takes
  // digits only too, and offers the way back, which says what it clears;
  // Enter keeps the data.
  ASSERT_TRUE(app.click("密码保护"));
  ASSERT_TRUE(app.waitFor(kEntryField, 10)) << app.screenText();
  EXPECT_FALSE(app.fill(kEntryField, "24z6"));
  EXPECT_EQ(fieldText(app, "pwdTextField"), "246");
  ASSERT_TRUE(app.click("忘记密码？"));
  ASSERT_TRUE(app.waitFor("清除数据并退出", 10)) << app.screenText();
  EXPECT_TRUE(app.shows("取消"));
  EXPECT_NE(app.screenText().find("已添加的设备"), std::string::npos) << app.screenText();
  app.shot("what a reset clears");
  app.key(Qt::Key_Return);
  ASSERT_TRUE(app.waitGone("清除数据并退出", 10)) << app.screenText();
  EXPECT_NE(app.iconOf("QLineEdit", "pwdTextField"), nullptr) << "still at the check";
  EXPECT_FALSE(fs::exists(app.home() / ".reset-requested")) << "Enter cleared nothing";
  app.key(Qt::Key_Escape);
  ASSERT_TRUE(app.waitFor("状态：数字密码保护中", 10)) << app.screenText();

  // At the lock over the whole app, chosen: the app quits, asking the next
  // start to clear its data.
  ASSERT_TRUE(downAndBack(app));
  ASSERT_TRUE(app.waitFor(kEntryField, 10)) << app.screenText();
  app.shot("the lock screen with its way back");
  ASSERT_TRUE(app.click("忘记密码？"));
  ASSERT_TRUE(app.waitFor("清除数据并退出", 10)) << app.screenText();
  ASSERT_TRUE(app.click("清除数据并退出"));
  EXPECT_TRUE(app.waitUntil([&] { return !app.window()->isVisible(); }, 10))
      << "the app quits: " << app.screenText();
  EXPECT_TRUE(fs::exists(app.home() / ".reset-requested"));
}

TEST(LockRecoveryFlow, TheStartAfterAResetBeginsAgainWithoutTheLock) {
  using namespace lock_recovery_flow;
  appflow::FlowOptions options;
  options.consented = true;
  options.settings = {{"kPasswordType", "9001"}};
  options.files = {{".reset-requested", ""}, {"Documents/left-over.jpg", "x"}};
  FlowApp app("the start after a reset", options);
  // The stored consent went with the data: the first start's question.
  ASSERT_TRUE(app.waitFor("服务协议及隐私政策")) << app.screenText();
  EXPECT_FALSE(app.shows(kEntryField));
  app.shot("the first start again");
  EXPECT_FALSE(fs::exists(app.home() / ".reset-requested"));
  EXPECT_FALSE(fs::exists(app.home() / "Documents/left-over.jpg"));
}

TEST(LockRecoveryFlow, AGestureLockTurnedNumericAsksForThePatternOnce) {
  using namespace lock_recovery_flow;
  appflow::FlowOptions options;
  options.consented = true;
  FlowApp app("a gesture lock turned numeric", options);
  ASSERT_TRUE(app.waitFor("去添加")) << app.screenText();
  app.pump(1);
  ASSERT_TRUE(toLockKinds(app));
  ASSERT_TRUE(app.waitFor("手势密码", 10)) << app.screenText();
  ASSERT_TRUE(app.click("手势密码"));
  ASSERT_TRUE(app.waitUntil([&] { return app.iconOf("QWidget", "maxPWDView") != nullptr; }, 10));
  const std::vector<int> pattern = {1, 2, 3, 6, 9};
  appflow::drawPattern(app, pattern);
  ASSERT_TRUE(app.waitFor("再次绘制手势密码", 10)) << app.screenText();
  appflow::drawPattern(app, pattern);
  ASSERT_TRUE(app.waitFor("手势密码设置成功！", 10)) << app.screenText();
  ASSERT_TRUE(app.waitFor("重置手势密码", 10)) << app.screenText();
  app.key(Qt::Key_Escape);
  ASSERT_TRUE(app.waitFor("状态：手势密码保护中", 10)) << app.screenText();

  // The settings ask for the pattern once, then the kinds.
  ASSERT_TRUE(app.click("密码保护"));
  ASSERT_TRUE(app.waitUntil([&] { return app.iconOf("QWidget", "maxPWDView") != nullptr; }, 10));
  app.shot("the settings ask the pattern");
  appflow::drawPattern(app, pattern);
  ASSERT_TRUE(app.waitFor("重置手势密码", 10)) << app.screenText();
  ASSERT_TRUE(app.click("数字密码"));
  ASSERT_TRUE(app.waitFor("设置数字密码", 10)) << app.screenText();
  app.shot("straight to the new code");
  ASSERT_TRUE(app.fill("请输入1-6位数字密码", "2468"));
  ASSERT_TRUE(app.fill("请再次输入密码", "2468"));
  ASSERT_TRUE(app.click("确定"));
  ASSERT_TRUE(app.waitFor("重置数字密码", 10)) << app.screenText();
  app.pump(1);
  EXPECT_FALSE(app.shows(kEntryField)) << "asked again: " << app.screenText();
  EXPECT_FALSE(app.iconOf("QWidget", "maxPWDView")) << app.screenText();
  app.key(Qt::Key_Escape);
  ASSERT_TRUE(app.waitFor("状态：数字密码保护中", 10)) << app.screenText();
  app.shot("the lock is numeric now");

  // And the next time, the code is what the settings ask for.
  ASSERT_TRUE(app.click("密码保护"));
  ASSERT_TRUE(app.waitFor(kEntryField, 10)) << app.screenText();
  EXPECT_FALSE(app.iconOf("QWidget", "maxPWDView")) << app.screenText();
}
