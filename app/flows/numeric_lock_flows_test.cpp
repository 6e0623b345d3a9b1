// The numeric app lock as a person meets it: a code set in the settings,
// the window minimised and brought back, and then nothing gets past the
// lock screen (Esc, Tab, Enter, Alt+F4, the drag that brings out the side
// menu) until the right code is typed; a wrong one says how many tries are
// left. The lock is cleared in the settings behind the same code, set once
// more, and five wrong codes then lock the pad out: the right code too is
// refused while the lock-out runs (its clock is the wall clock, so the flow
// checks the refusal rather than sitting out the 30 seconds).
#include <gtest/gtest.h>

#include <QString>
#include <QWindow>

#include "app/flows/flow_app.h"
#include "app/flows/flow_support.h"
#include "app/shell/screens/zq_app_window.h"

namespace numeric_lock_flow {

using appflow::FlowApp;

constexpr const char *kCode = "2468";
constexpr const char *kEntryField = "请输入数字密码";

// The side menu, brought out by a rightward drag over the content.
bool openSideMenuFor(FlowApp &app, const QString &row) {
  appflow::dragOutSideMenu(app);
  if (!app.waitFor(row, 10)) return false;
  app.pump(0.5);  // the menu's slide
  return true;
}

// Down and back, as a window manager minimises the window and restores it
// (the flows' X server has no window manager to ask).
bool downAndBack(FlowApp &app) {
  QWindow *window = app.windowHandle();
  window->hide();
  if (!app.waitUntil([&] { return app.window()->inBackground(); }, 10)) return false;
  window->show();
  window->requestActivate();
  return app.waitUntil([&] { return !app.window()->inBackground(); }, 10);
}

// A code typed into the check screen's field and sent with its OK.
bool enterCode(FlowApp &app, const QString &code) {
  if (!app.fill(kEntryField, code)) return false;
  return app.click("确定");
}

// The lock screen is what the window shows: its field and title, and
// nothing of the screens under it.
bool lockShown(FlowApp &app) {
  return app.shows(kEntryField) && app.shows("数字密码") && !app.shows("实时预览") &&
         !app.shows("状态：数字密码保护中");
}

// From the settings screen to the numeric code's set screen, and the code
// set there twice.
::testing::AssertionResult setCode(FlowApp &app) {
  if (!app.click("数字密码")) return ::testing::AssertionFailure() << app.screenText();
  if (!app.waitFor("设置数字密码", 10)) return ::testing::AssertionFailure() << app.screenText();
  if (!app.fill("请输入1-6位数字密码", kCode) || !app.fill("请再次输入密码", kCode))
    return ::testing::AssertionFailure() << "the code fields: " << app.screenText();
  app.shot("the code typed twice");
  if (!app.click("确定")) return ::testing::AssertionFailure() << app.screenText();
  if (!app.waitFor("数字密码设置成功！", 10))
    return ::testing::AssertionFailure() << app.screenText();
  return ::testing::AssertionSuccess();
}

}  // namespace numeric_lock_flow

TEST(NumericLockFlow, ANumericLockHoldsUntilTheCodeIsTypedAndLocksOutAfterFiveWrongCodes) {
  using namespace numeric_lock_flow;
  appflow::FlowOptions options;
  options.consented = true;
  FlowApp app("a numeric lock holds until the code is typed", options);
  ASSERT_TRUE(app.waitFor("去添加")) << app.screenText();
  app.pump(1);  // the first screen settled

  ASSERT_TRUE(openSideMenuFor(app, "选项")) << app.screenText();
  ASSERT_TRUE(app.click("选项"));
  ASSERT_TRUE(app.waitFor("状态：无密码保护", 10)) << app.screenText();
  ASSERT_TRUE(app.click("密码保护"));
  ASSERT_TRUE(app.waitFor("无密码", 10)) << app.screenText();
  app.shot("the lock's kinds");
  ASSERT_TRUE(setCode(app));
  app.shot("the numeric lock set");

  // Down and back: the lock is over everything.
  ASSERT_TRUE(downAndBack(app)) << "the window did not go down and come back";
  ASSERT_TRUE(app.waitFor(kEntryField, 10)) << app.screenText();
  app.pump(0.5);
  EXPECT_TRUE(lockShown(app)) << app.screenText();
  app.shot("locked after the window came back");

  // Nothing past it: the keys and the drag for the menu leave it up.
  for (int key : {Qt::Key_Escape, Qt::Key_Escape, Qt::Key_Tab, Qt::Key_Return, Qt::Key_Space})
    app.key(key);
  app.key(Qt::Key_F4, Qt::AltModifier);
  appflow::dragOutSideMenu(app);
  app.pump(0.8);
  // Tab and Enter may have reached the lock screen's own way back for a
  // forgotten code: its question is on the lock, and Esc puts it away.
  if (app.shows("清除数据并退出")) {
    app.key(Qt::Key_Escape);
    ASSERT_TRUE(app.waitGone("清除数据并退出", 10)) << app.screenText();
  }
  EXPECT_TRUE(lockShown(app)) << app.screenText();
  EXPECT_FALSE(app.shows("设备管理")) << app.screenText();
  EXPECT_TRUE(app.window()->isVisible());
  app.shot("the keys and the drag left the lock up");

  // A wrong code is counted and said; the right one opens the app where it
  // was.
  ASSERT_TRUE(enterCode(app, "1357")) << app.screenText();
  EXPECT_TRUE(app.waitFor("密码输入错误，您还能输入4次", 10)) << app.screenText();
  EXPECT_TRUE(lockShown(app)) << app.screenText();
  app.shot("a wrong code");
  ASSERT_TRUE(enterCode(app, kCode)) << app.screenText();
  ASSERT_TRUE(app.waitGone(kEntryField, 10)) << app.screenText();
  ASSERT_TRUE(app.waitFor("重置数字密码", 10)) << app.screenText();
  app.shot("unlocked, back where it was");

  // Cleared in the settings, behind the same code.
  app.key(Qt::Key_Escape);
  ASSERT_TRUE(app.waitFor("状态：数字密码保护中", 10)) << app.screenText();
  ASSERT_TRUE(app.click("密码保护"));
  ASSERT_TRUE(app.waitFor(kEntryField, 10)) << app.screenText();
  app.shot("the settings ask the code");
  ASSERT_TRUE(enterCode(app, kCode)) << app.screenText();
  ASSERT_TRUE(app.waitFor("无密码", 10)) << app.screenText();
  ASSERT_TRUE(app.click("无密码"));
  ASSERT_TRUE(app.waitGone("重置数字密码", 10)) << app.screenText();
  app.key(Qt::Key_Escape);
  ASSERT_TRUE(app.waitFor("状态：无密码保护", 10)) << app.screenText();
  app.shot("the lock cleared");
  ASSERT_TRUE(downAndBack(app));
  app.pump(0.8);
  EXPECT_FALSE(app.shows(kEntryField)) << app.screenText();
  EXPECT_TRUE(app.shows("状态：无密码保护")) << app.screenText();
  app.shot("no lock after the window came back");

  // Set once more; five wrong codes lock the pad out, and then the right
  // code is refused with the lock-out's message and the lock stays.
  ASSERT_TRUE(app.click("密码保护"));
  ASSERT_TRUE(app.waitFor("无密码", 10)) << app.screenText();
  ASSERT_TRUE(setCode(app));
  ASSERT_TRUE(downAndBack(app));
  ASSERT_TRUE(app.waitFor(kEntryField, 10)) << app.screenText();
  for (int left = 4; left >= 1; --left) {
    ASSERT_TRUE(enterCode(app, "1111")) << app.screenText();
    ASSERT_TRUE(app.waitFor(QString("密码输入错误，您还能输入%1次").arg(left), 10))
        << app.screenText();
  }
  ASSERT_TRUE(enterCode(app, "1111")) << app.screenText();
  ASSERT_TRUE(app.waitFor("输入错误5次，请30秒后再试", 10)) << app.screenText();
  app.shot("locked out after five wrong codes");
  ASSERT_TRUE(app.waitGone("输入错误5次，请", 15)) << app.screenText();
  ASSERT_TRUE(enterCode(app, kCode)) << app.screenText();
  EXPECT_TRUE(app.waitFor("秒后再试", 10)) << app.screenText();
  app.pump(1);  // a passed check would have closed the screen by now
  EXPECT_TRUE(lockShown(app)) << app.screenText();
  app.shot("the right code refused while locked out");
}
