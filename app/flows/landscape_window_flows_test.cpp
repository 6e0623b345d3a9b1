// Live view in the landscape window a desktop opens, at a laptop's
// 1280x712 and at 1920x1080, on the simulated recorder whose first channel
// is a PTZ dome: the pointer moving over the window brings back the bars
// that hid after a while; once they have hidden again, the first click
// where a control was acts on it (the layout chooser, the stream menu, ≡,
// PTZ); an open chooser stays while the pointer rests, and the click on it
// picks its row rather than a pane beneath; a click on a tool column's
// empty part leaves the panes' choice as it was; PTZ is left by its button
// and by Esc.
#include <gtest/gtest.h>

#include <QPoint>
#include <QRect>
#include <QString>
#include <QWidget>
#include <string>
#include <vector>

#include "app/flows/flow_app.h"
#include "app/flows/flow_support.h"
#include "app/panes/screens/zq_live_collection_view_cell.h"
#include "app/shell/screens/zq_app_window.h"
#include "platform/foundation/foundation_test_support.h"
#include "testsupport/peer_process.h"

namespace landscape_window_flow {

using appflow::FlowApp;
using appflow::FlowOptions;

// The shown widget of that object name, not under another widget.
QWidget *shown(FlowApp &app, const char *name) { return app.iconOf("QWidget", name); }

// Live view's bars: its tool columns and head bar.
bool barsShown(FlowApp &app) {
  return shown(app, "leftToolView") || shown(app, "rightToolView") || shown(app, "headView");
}

QRect rectOf(FlowApp &app, const char *name) {
  QWidget *w = shown(app, name);
  if (!w) return {};
  return QRect(w->mapTo(app.window(), QPoint(0, 0)), w->size());
}

// The index of the chosen pane among those shown, -1 with none.
int chosenPane(FlowApp &app) {
  const std::vector<appflow::LivePaneShown> panes = appflow::livePanesShown(app);
  for (size_t i = 0; i < panes.size(); ++i)
    if (panes[i].cell->isSelected) return static_cast<int>(i);
  return -1;
}

// The pointer left to rest until the bars have hidden.
::testing::AssertionResult barsHideAtRest(FlowApp &app, const std::string &step) {
  if (!app.waitUntil([&] { return !barsShown(app); }, 20))
    return ::testing::AssertionFailure() << "the bars never hid (" << step << ")";
  app.pump(0.3);
  app.shot(step + ": the bars hidden");
  return ::testing::AssertionSuccess();
}

class LandscapeWindowFlow : public ::testing::Test {
 protected:
  void SetUp() override {
    port_ = appflow::startAppCamera(camera_, peers_.path(), {"SIM_PTZ_CHANNEL=1"});
    ASSERT_GT(port_, 0) << camera_.errors();
  }
  void TearDown() override { camera_.closeInput(); }

  foundation_test::ScratchFolder peers_;
  testsupport::PeerProcess camera_;
  int port_ = 0;
};

TEST_F(LandscapeWindowFlow, LiveViewsControlsActOnTheFirstClickAfterTheBarsHid) {
  FlowOptions options = appflow::addedByTheProgram(port_);
  options.args.insert(options.args.end(), {"--window", "1280x712"});
  FlowApp app("live view's bars in a landscape window", options);
  ZQAppWindow *window = app.window();
  ASSERT_TRUE(window);
  ASSERT_TRUE(app.waitFor("Demo camera 4", 60)) << app.screenText();

  for (const QSize size : {QSize(1280, 712), QSize(1920, 1080)}) {
    const std::string at =
        " at " + std::to_string(size.width()) + "x" + std::to_string(size.height());
    SCOPED_TRACE(at);
    window->resize(size);
    ASSERT_TRUE(app.waitUntil([&] { return window->size() == size; }, 10));
    app.pump(0.5);
    ASSERT_TRUE(app.waitUntil([&] { return appflow::livePanesShown(app).size() == 4; }, 30))
        << app.screenText();

    // The pointer over the window brings the bars back; where they are
    // is where the clicks below go once they have hidden again.
    ASSERT_TRUE(barsHideAtRest(app, "at rest" + at));
    app.hover(QPoint(size.width() / 2, size.height() / 2));
    ASSERT_TRUE(app.waitUntil([&] { return barsShown(app); }, 2))
        << "the pointer moved over the window brings no bars" << at;
    app.shot("the pointer moved over the window" + at);
    const QRect layoutButton = rectOf(app, "screenButton");
    const QRect streamButton = rectOf(app, "streamButton");
    const QRect ptzButton = rectOf(app, "ptzButton");
    const QRect leftColumn = rectOf(app, "leftToolView");
    QWidget *menu = app.iconOf("ZQBaseNavigationMenuButton");
    ASSERT_TRUE(menu) << app.screenText();
    const QRect menuButton(menu->mapTo(window, QPoint(0, 0)), menu->size());
    for (const QRect &r : {layoutButton, streamButton, ptzButton, leftColumn})
      ASSERT_FALSE(r.isEmpty()) << "a control of the bars is not shown" << at;

    // The layout chooser opens on the first click and stays while the
    // pointer rests; its row is what the next click picks.
    ASSERT_TRUE(barsHideAtRest(app, "before the layout button" + at));
    const int chosen = chosenPane(app);
    app.clickAt(layoutButton.center());
    EXPECT_TRUE(app.waitUntil([&] { return shown(app, "screenBtnLandBgView"); }, 3))
        << "the layout button's first click opens no chooser" << at;
    app.pump(7);
    app.shot("the layout chooser after 7 s at rest" + at);
    ASSERT_TRUE(shown(app, "screenBtnLandBgView")) << "the chooser went away" << at;
    ASSERT_TRUE(app.clickNamed("screenButton_1")) << app.screenText();
    EXPECT_TRUE(app.waitUntil([&] { return appflow::livePanesShown(app).size() == 1; }, 10))
        << "the chooser's row picked no layout" << at;
    app.shot("one pane picked in the chooser" + at);
    EXPECT_EQ(chosenPane(app), 0);

    // Back to four by the same button, the first click again.
    ASSERT_TRUE(barsHideAtRest(app, "one pane" + at));
    app.clickAt(layoutButton.center());
    ASSERT_TRUE(app.waitUntil([&] { return shown(app, "screenBtnLandBgView"); }, 3)) << at;
    ASSERT_TRUE(app.clickNamed("screenButton_4")) << app.screenText();
    ASSERT_TRUE(app.waitUntil([&] { return appflow::livePanesShown(app).size() == 4; }, 10));
    EXPECT_EQ(chosenPane(app), chosen) << at;

    // A click on the left column's empty foot, over the lower pane, is
    // the column's: the lower pane is not picked.
    ASSERT_TRUE(barsHideAtRest(app, "four panes" + at));
    const int before = chosenPane(app);
    app.clickAt(QPoint(leftColumn.center().x(), leftColumn.bottom() - 20));
    app.pump(0.5);
    app.shot("a click on the left column's foot" + at);
    EXPECT_EQ(chosenPane(app), before) << "the click on the column reached a pane" << at;
    EXPECT_TRUE(barsShown(app)) << at;

    // The stream menu: opened by the first click, kept at rest, left by Esc.
    ASSERT_TRUE(barsHideAtRest(app, "before the stream button" + at));
    app.clickAt(streamButton.center());
    EXPECT_TRUE(app.waitUntil([&] { return shown(app, "streamView"); }, 3))
        << "the stream button's first click opens no menu" << at;
    app.pump(7);
    app.shot("the stream menu after 7 s at rest" + at);
    EXPECT_TRUE(shown(app, "streamView")) << "the stream menu went away" << at;
    app.key(Qt::Key_Escape);
    EXPECT_TRUE(app.waitUntil([&] { return !shown(app, "streamView"); }, 3))
        << "Esc leaves the stream menu open" << at;

    // ≡ opens the side menu on its first click.
    ASSERT_TRUE(barsHideAtRest(app, "before ≡" + at));
    app.clickAt(menuButton.center());
    EXPECT_TRUE(appflow::settled(app, "录像回放", 3)) << "≡'s first click opens no menu" << at;
    app.shot("≡ clicked once" + at);
    app.key(Qt::Key_Escape);
    ASSERT_TRUE(app.waitGone("录像回放", 5)) << app.screenText();

    // PTZ on the dome's pane: opened by the first click on its button,
    // its button back with the pointer, left by a click on it once the
    // bars hid, and by Esc.
    ASSERT_TRUE(app.waitUntil([&] { return appflow::livePanesShown(app).size() == 4; }, 5));
    app.clickAt(appflow::livePanesShown(app)[0].rect.center());
    ASSERT_TRUE(barsHideAtRest(app, "before PTZ" + at));
    app.clickAt(ptzButton.center());
    ASSERT_TRUE(app.waitFor("云台控制", 5)) << "PTZ's first click opens no PTZ" << at;
    ASSERT_TRUE(barsHideAtRest(app, "in PTZ" + at));
    app.clickAt(ptzButton.center());
    EXPECT_TRUE(app.waitGone("云台控制", 5)) << "a click on PTZ once the bars hid stays in PTZ" << at;
    EXPECT_TRUE(app.waitUntil([&] { return appflow::livePanesShown(app).size() == 4; }, 10)) << at;
    ASSERT_TRUE(barsHideAtRest(app, "out of PTZ" + at));
    app.clickAt(ptzButton.center());
    ASSERT_TRUE(app.waitFor("云台控制", 5)) << at;
    ASSERT_TRUE(barsHideAtRest(app, "in PTZ again" + at));
    app.key(Qt::Key_Escape);
    EXPECT_TRUE(app.waitGone("云台控制", 5)) << "Esc leaves PTZ on" << at;
    EXPECT_TRUE(app.waitUntil([&] { return appflow::livePanesShown(app).size() == 4; }, 10)) << at;
    app.shot("PTZ left by Esc" + at);
  }
}

}  // namespace landscape_window_flow
