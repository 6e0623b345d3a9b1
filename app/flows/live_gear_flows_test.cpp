// Live view's ⚙ (the selected camera's remote configuration) on the
// simulated four-channel recorder: in the landscape window, once the bars
// have hidden, the first click where ⚙ was opens the configuration; in
// the portrait window its first click does too. In the narrowest window
// (600 px, the portrait layout) 图像调节 opens on its click and Esc leaves
// it.
#include <gtest/gtest.h>

#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <QWidget>
#include <string>

#include "app/flows/flow_app.h"
#include "app/flows/flow_support.h"
#include "app/shell/screens/zq_app_window.h"
#include "platform/foundation/foundation_test_support.h"
#include "testsupport/peer_process.h"

namespace live_gear_flow {

using appflow::FlowApp;
using appflow::FlowOptions;

// The shown widget of that object name, not under another widget.
QWidget *shownNamed(FlowApp &app, const char *name) { return app.iconOf("QWidget", name); }

QRect rectIn(FlowApp &app, const char *name) {
  QWidget *w = shownNamed(app, name);
  if (!w) return {};
  return QRect(w->mapTo(app.window(), QPoint(0, 0)), w->size());
}

// Live view's bars in the landscape window: its tool columns and head bar.
bool barsUp(FlowApp &app) {
  return shownNamed(app, "leftToolView") || shownNamed(app, "rightToolView") ||
         shownNamed(app, "headView");
}

// Whether the remote configuration of the selected camera (the first)
// shows in place of live view: its title and its rows.
bool configurationShown(FlowApp &app) {
  return app.shows("录像计划") && app.shows("Demo camera 1") &&
         !shownNamed(app, "remoteConfigButton") && appflow::livePanesShown(app).empty();
}

// Until the four cameras' panes draw their pictures.
bool allPlaying(FlowApp &app, double seconds) {
  return app.waitUntil([&] { return appflow::livePanesShown(app).size() >= 4; }, seconds) &&
         appflow::waitForPictures(app, 4, seconds);
}

class LiveGearFlow : public appflow::AppCameraFlow {};

}  // namespace live_gear_flow

using live_gear_flow::LiveGearFlow;

TEST_F(LiveGearFlow, TheGearOpensTheConfigurationOnTheFirstClickAfterTheBarsHid) {
  using namespace live_gear_flow;
  FlowOptions options = appflow::addedByTheProgram(port_);
  options.args.insert(options.args.end(), {"--window", "1280x712"});
  FlowApp app("⚙ in the landscape window", options);
  ASSERT_TRUE(app.window());
  ASSERT_TRUE(app.waitFor("Demo camera 4", 60)) << app.screenText();
  ASSERT_TRUE(allPlaying(app, 60)) << app.screenText();
  const QSize size = app.window()->size();
  app.hover(QPoint(size.width() / 2, size.height() / 2));
  ASSERT_TRUE(app.waitUntil([&] { return barsUp(app); }, 5)) << "no bars with the pointer";
  const QRect gear = rectIn(app, "remoteConfigButton");
  ASSERT_FALSE(gear.isEmpty()) << "no ⚙ on the bars\n" << app.screenText();
  app.shot("the bars with ⚙");
  // At rest until the bars hide (four panes' streams starting keep them a
  // while on a busy machine).
  app.hover(QPoint(size.width() / 2 + 7, size.height() / 2 + 5));
  ASSERT_TRUE(app.waitUntil([&] { return !barsUp(app); }, 60)) << "the bars never hid";
  app.pump(0.3);
  app.shot("the bars hidden");
  app.clickAt(gear.center());
  EXPECT_TRUE(app.waitUntil([&] { return configurationShown(app); }, 10))
      << "⚙'s first click opens no configuration\n"
      << app.screenText();
  app.pump(0.5);
  app.shot("⚙ clicked once");
}

TEST_F(LiveGearFlow, TheGearOpensTheConfigurationOnTheFirstClickInPortrait) {
  using namespace live_gear_flow;
  FlowApp app("⚙ in the portrait window", appflow::addedByTheProgram(port_));
  ASSERT_TRUE(app.window());
  ASSERT_TRUE(app.waitFor("Demo camera 4", 60)) << app.screenText();
  ASSERT_TRUE(allPlaying(app, 60)) << app.screenText();
  const QRect gear = rectIn(app, "remoteConfigButton");
  ASSERT_FALSE(gear.isEmpty()) << "no ⚙ in live view\n" << app.screenText();
  app.shot("live view with ⚙");
  app.clickAt(gear.center());
  EXPECT_TRUE(app.waitUntil([&] { return configurationShown(app); }, 10))
      << "⚙'s first click opens no configuration\n"
      << app.screenText();
  app.pump(0.5);
  app.shot("⚙ clicked once");
}

TEST_F(LiveGearFlow, EscLeavesTheImageSettingsInTheNarrowestWindow) {
  using namespace live_gear_flow;
  FlowOptions options = appflow::addedByTheProgram(port_);
  options.args.insert(options.args.end(), {"--window", "600x712"});
  FlowApp app("图像调节 and Esc in the narrowest window", options);
  ASSERT_TRUE(app.window());
  ASSERT_TRUE(app.waitFor("Demo camera 4", 60)) << app.screenText();
  ASSERT_TRUE(allPlaying(app, 60)) << app.screenText();
  const QRect button = rectIn(app, "imageSettingButton");
  ASSERT_FALSE(button.isEmpty()) << "no 图像调节\n" << app.screenText();
  app.clickAt(button.center());
  ASSERT_TRUE(app.waitUntil([&] { return app.iconOf("ZQImageSettingView") != nullptr; }, 10))
      << "图像调节 opens nothing\n"
      << app.screenText();
  app.pump(0.5);
  app.shot("图像调节 open");
  app.key(Qt::Key_Escape);
  EXPECT_TRUE(app.waitUntil([&] { return app.iconOf("ZQImageSettingView") == nullptr; }, 5))
      << "Esc leaves 图像调节 open\n"
      << app.screenText();
  EXPECT_TRUE(app.waitUntil([&] { return appflow::livePanesShown(app).size() >= 4; }, 10));
  app.pump(0.5);
  app.shot("图像调节 left by Esc");
}
