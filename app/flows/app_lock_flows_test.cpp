// The app lock as a person meets it: a gesture lock set in the settings,
// the window minimised and brought back, and then nothing gets past the
// lock screen (a rightward drag for the side menu, Esc, the keys) until the
// right pattern is drawn; a wrong one says how many tries are left.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QMouseEvent>
#include <QTest>
#include <QWidget>
#include <QWindow>
#include <vector>

#include "app/flows/flow_app.h"
#include "app/flows/flow_support.h"
#include "app/shell/screens/zq_app_window.h"

namespace app_lock_flow {

using appflow::FlowApp;
using appflow::FlowOptions;

// A rightward drag from the content's left part, where the side menu
// comes out from.
void dragForTheMenu(FlowApp &app) { appflow::dragOutSideMenu(app); }

}  // namespace app_lock_flow

TEST(AppLockFlow, AGestureLockHoldsAfterTheWindowComesBackUntilThePatternIsDrawn) {
  appflow::FlowOptions options;
  options.consented = true;
  appflow::FlowApp app("a gesture lock holds after the window comes back", options);
  ASSERT_TRUE(app.waitFor("去添加")) << app.screenText();
  app.pump(1);  // the first screen settled

  // The drag that opens the side menu, where nothing is locked.
  app_lock_flow::dragForTheMenu(app);
  ASSERT_TRUE(app.waitFor("选项", 10)) << app.screenText();
  app.shot("the side menu by a rightward drag");
  ASSERT_TRUE(app.click("选项"));
  ASSERT_TRUE(app.waitFor("密码保护", 10)) << app.screenText();
  ASSERT_TRUE(app.click("密码保护"));
  ASSERT_TRUE(app.waitFor("手势密码", 10)) << app.screenText();
  ASSERT_TRUE(app.click("手势密码"));
  ASSERT_TRUE(app.waitFor("绘制手势密码", 10)) << app.screenText();
  ASSERT_TRUE(app.waitUntil([&] { return app.iconOf("QWidget", "maxPWDView") != nullptr; }, 10));
  app.shot("set the gesture lock");
  const std::vector<int> pattern = {1, 2, 3, 6, 9};
  appflow::drawPattern(app, pattern);
  ASSERT_TRUE(app.waitFor("再次绘制手势密码", 10)) << app.screenText();
  appflow::drawPattern(app, pattern);
  ASSERT_TRUE(app.waitFor("手势密码设置成功！", 10)) << app.screenText();
  app.shot("the gesture lock set");

  // Down and back (the window taken off the screen and put back, as a
  // window manager minimises it; the flows' X server has no window manager
  // to ask): the lock is over everything.
  QWindow *window = app.windowHandle();
  window->hide();
  ASSERT_TRUE(app.waitUntil([&] { return app.window()->inBackground(); }, 10))
      << "the window did not go down";
  window->show();
  window->requestActivate();
  ASSERT_TRUE(app.waitFor("请绘制解锁图案", 10)) << app.screenText();
  ASSERT_TRUE(app.waitUntil([&] { return app.iconOf("QWidget", "maxPWDView") != nullptr; }, 10));
  app.pump(0.5);
  app.shot("locked after the window came back");

  // Nothing past it: no side menu by the drag, Esc and Enter leave it up.
  app_lock_flow::dragForTheMenu(app);
  app.pump(0.5);
  EXPECT_FALSE(app.shows("实时预览")) << app.screenText();
  EXPECT_FALSE(app.shows("设备管理")) << app.screenText();
  app.shot("the drag opened nothing");
  for (int key : {Qt::Key_Escape, Qt::Key_Escape, Qt::Key_Return, Qt::Key_Tab, Qt::Key_Space})
    app.key(key);
  app.pump(0.5);
  // Tab and Space may have reached the lock screen's own way back for a
  // forgotten pattern: its question is on the lock, and Esc puts it away.
  if (app.shows("清除数据并退出")) {
    app.key(Qt::Key_Escape);
    ASSERT_TRUE(app.waitGone("清除数据并退出", 10)) << app.screenText();
  }
  EXPECT_TRUE(app.shows("请绘制解锁图案")) << app.screenText();
  EXPECT_FALSE(app.shows("去添加")) << app.screenText();
  EXPECT_FALSE(app.shows("实时预览")) << app.screenText();
  app.shot("the keys left the lock up");

  // A wrong pattern is counted and said; the right one opens the app.
  appflow::drawPattern(app, {1, 4, 7, 8});
  EXPECT_TRUE(app.waitFor("密码输入错误，您还能输入4次", 10)) << app.screenText();
  EXPECT_TRUE(app.shows("请绘制解锁图案")) << app.screenText();
  app.shot("a wrong pattern");
  appflow::drawPattern(app, pattern);
  ASSERT_TRUE(app.waitGone("请绘制解锁图案", 10)) << app.screenText();
  ASSERT_TRUE(app.waitFor("密码保护", 10)) << app.screenText();
  app.shot("unlocked, back where it was");
  // And the menu comes out again.
  app_lock_flow::dragForTheMenu(app);
  EXPECT_TRUE(app.waitFor("实时预览", 10)) << app.screenText();
  app.shot("the side menu again");
}
