// Live view in the landscape window a desktop opens, at a laptop's
// 1280x712 and (on a screen that large) at 1920x1080, on the simulated recorder whose first channel
// is a PTZ dome: the pointer moving over the window brings back the bars
// that hid after a while; once they have hidden again, the first click
// where a control was acts on it (the layout chooser, the stream menu, ≡,
// PTZ), and a drag off the left edge opens the side menu; an open chooser stays while the pointer
// rests, and the click on it picks its row rather than a pane beneath; a click on a tool column's
// empty part leaves the panes' choice as it was; PTZ is left by its button
// and by Esc, and a resize in PTZ keeps its one pane whole; each other column
// button (record, snapshot, ☆, ⏻, 🔔, talk, 录像回放) acts on its first click
// too, and the window shows what it did. In the
// picture viewer turned landscape, ↓, 🗑 and ‹ act on their first click
// after the bar hid, and the window draws what they open.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QImage>
#include <QPoint>
#include <QRect>
#include <QScreen>
#include <QString>
#include <QWidget>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "app/file_cells/screens/zq_file_manger_collection_view_cell.h"
#include "app/files/screens/zq_picture_view_controller.h"
#include "app/flows/flow_app.h"
#include "app/flows/flow_support.h"
#include "app/flows/landscape_flow_steps.h"
#include "app/panes/screens/zq_live_collection_view_cell.h"
#include "app/playback/recordings/zq_recordings_view_controller.h"
#include "app/shell/screens/zq_app_window.h"
#include "platform/foundation/foundation_test_support.h"
#include "testsupport/peer_process.h"

namespace landscape_window_flow {

namespace fs = std::filesystem;
using appflow::FlowApp;
using appflow::FlowOptions;

QWidget *shown(FlowApp &app, const char *name) { return appflow::land::shownNamed(app, name); }
QRect rectOf(FlowApp &app, const char *name) { return appflow::land::rectOfShown(app, name); }

// Live view's bars: its tool columns and head bar.
bool barsShown(FlowApp &app) {
  return shown(app, "leftToolView") || shown(app, "rightToolView") || shown(app, "headView");
}

// The right tool column's buttons that are not wholly inside the window
// and on its screen, where a person sees them.
std::string rightColumnCut(FlowApp &app) {
  QWidget *column = shown(app, "rightToolView");
  if (!column) return "no right column";
  ZQAppWindow *window = app.window();
  const QRect screen = window->screen()->geometry();
  std::string out;
  int buttons = 0;
  for (QAbstractButton *b : column->findChildren<QAbstractButton *>()) {
    if (!b->isVisible()) continue;
    ++buttons;
    const QRect r(b->mapTo(window, QPoint(0, 0)), b->size());
    const QRect global(window->mapToGlobal(r.topLeft()), r.size());
    if (!window->rect().contains(r) || !screen.contains(global))
      out += " " + b->objectName().toStdString();
  }
  return buttons ? out : "no button in the right column";
}

// The index of the chosen pane among those shown, -1 with none.
int chosenPane(FlowApp &app) {
  const std::vector<appflow::LivePaneShown> panes = appflow::livePanesShown(app);
  for (size_t i = 0; i < panes.size(); ++i)
    if (panes[i].cell->isSelected) return static_cast<int>(i);
  return -1;
}

::testing::AssertionResult barsHideAtRest(FlowApp &app, const std::string &step) {
  return appflow::land::barsHideAtRest(app, step, [&] { return barsShown(app); });
}

template <typename T>
T *shownOf(FlowApp &app) {
  return appflow::land::shownOf<T>(app);
}

// Whether the screen (not the widgets' own drawing) shows the alert that
// holds `text` in its place: its face is light where the viewer is black.
bool alertDrawn(FlowApp &app, const QString &text) {
  const QImage screen = appflow::grabWindow(app);
  for (const appflow::Seen &v : app.seen()) {
    if (!v.text.contains(text)) continue;
    QWidget *alert = v.widget->parentWidget() ? v.widget->parentWidget() : v.widget;
    const QRect r(alert->mapTo(app.window(), QPoint(0, 0)), alert->size());
    int light = 0, all = 0;
    for (int y = r.top(); y <= r.bottom(); y += 3)
      for (int x = r.left(); x <= r.right(); x += 3) {
        if (!screen.rect().contains(x, y)) continue;
        ++all;
        if (qGray(screen.pixel(x, y)) > 200) ++light;
      }
    return all > 0 && light * 2 > all;
  }
  return false;
}

class LandscapeWindowFlow : public appflow::AppCameraFlow {
 protected:
  std::vector<std::string> cameraSettings() const override { return {"SIM_PTZ_CHANNEL=1"}; }
};

TEST_F(LandscapeWindowFlow, LiveViewsControlsActOnTheFirstClickAfterTheBarsHid) {
  FlowOptions options = appflow::addedByTheProgram(port_);
  options.args.insert(options.args.end(), {"--window", "1280x712"});
  FlowApp app("live view's bars in a landscape window", options);
  ZQAppWindow *window = app.window();
  ASSERT_TRUE(window);
  ASSERT_TRUE(app.waitFor("Demo camera 4", 60)) << app.screenText();
  // The four cameras in the layout the landscape window opens at.
  const size_t panes = appflow::livePanesShown(app).size();
  ASSERT_GE(panes, 4u) << app.screenText();
  const QString panesButton = QString("screenButton_%1").arg(panes);

  // 1920x1080 on a screen that holds it (the CTest entry of that screen),
  // for its pictures.
  std::vector<QSize> sizes = {QSize(1280, 712)};
  if (window->screen()->geometry().contains(QRect(0, 0, 1920, 1080)))
    sizes.push_back(QSize(1920, 1080));
  for (const QSize size : sizes) {
    const std::string at =
        " at " + std::to_string(size.width()) + "x" + std::to_string(size.height());
    SCOPED_TRACE(at);
    window->resize(size);
    ASSERT_TRUE(app.waitUntil([&] { return window->size() == size; }, 20));
    app.pump(0.5);
    ASSERT_TRUE(app.waitUntil([&] { return appflow::livePanesShown(app).size() == panes; }, 30))
        << app.screenText();

    // The pointer over the window brings the bars back; where they are
    // is where the clicks below go once they have hidden again.
    ASSERT_TRUE(barsHideAtRest(app, "at rest" + at));
    app.hover(QPoint(size.width() / 2, size.height() / 2));
    ASSERT_TRUE(app.waitUntil([&] { return barsShown(app); }, 20))
        << "the pointer moved over the window brings no bars" << at;
    app.shot("the pointer moved over the window" + at);
    EXPECT_EQ(rightColumnCut(app), "") << "cut off the window or the screen" << at;
    const QRect layoutButton = rectOf(app, "screenButton");
    const QRect streamButton = rectOf(app, "streamButton");
    const QRect ptzButton = rectOf(app, "ptzButton");
    const QRect leftColumn = rectOf(app, "leftToolView");
    EXPECT_FALSE(rectOf(app, "playBackButton").isEmpty()) << "no 录像回放 in the left column" << at;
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
    EXPECT_TRUE(app.waitUntil([&] { return shown(app, "screenBtnLandBgView"); }, 20))
        << "the layout button's first click opens no chooser" << at;
    app.pump(7);
    app.shot("the layout chooser after 7 s at rest" + at);
    ASSERT_TRUE(shown(app, "screenBtnLandBgView")) << "the chooser went away" << at;
    ASSERT_TRUE(app.clickNamed("screenButton_1")) << app.screenText();
    EXPECT_TRUE(app.waitUntil([&] { return appflow::livePanesShown(app).size() == 1; }, 20))
        << "the chooser's row picked no layout" << at;
    app.shot("one pane picked in the chooser" + at);
    EXPECT_EQ(chosenPane(app), 0);

    // Back to the first layout by the same button, the first click again.
    ASSERT_TRUE(barsHideAtRest(app, "one pane" + at));
    app.clickAt(layoutButton.center());
    ASSERT_TRUE(app.waitUntil([&] { return shown(app, "screenBtnLandBgView"); }, 20)) << at;
    ASSERT_TRUE(app.clickNamed(panesButton)) << app.screenText();
    ASSERT_TRUE(app.waitUntil([&] { return appflow::livePanesShown(app).size() == panes; }, 20));
    EXPECT_EQ(chosenPane(app), chosen) << at;

    // A click on the left column's empty edge beside its foot, over the
    // lower pane, is the column's: the lower pane is not picked.
    ASSERT_TRUE(barsHideAtRest(app, "the first layout" + at));
    const int before = chosenPane(app);
    app.clickAt(QPoint(leftColumn.left() + 6, leftColumn.bottom() - 20));
    app.pump(0.5);
    app.shot("a click on the left column's foot" + at);
    EXPECT_EQ(chosenPane(app), before) << "the click on the column reached a pane" << at;
    EXPECT_TRUE(barsShown(app)) << at;

    // The stream menu: opened by the first click, kept at rest, left by Esc.
    ASSERT_TRUE(barsHideAtRest(app, "before the stream button" + at));
    app.clickAt(streamButton.center());
    EXPECT_TRUE(app.waitUntil([&] { return shown(app, "streamView"); }, 20))
        << "the stream button's first click opens no menu" << at;
    app.pump(7);
    app.shot("the stream menu after 7 s at rest" + at);
    EXPECT_TRUE(shown(app, "streamView")) << "the stream menu went away" << at;
    app.key(Qt::Key_Escape);
    EXPECT_TRUE(app.waitUntil([&] { return !shown(app, "streamView"); }, 20))
        << "Esc leaves the stream menu open" << at;

    // ≡ opens the side menu on its first click.
    ASSERT_TRUE(barsHideAtRest(app, "before ≡" + at));
    app.clickAt(menuButton.center());
    EXPECT_TRUE(appflow::settled(app, "录像回放", 20)) << "≡'s first click opens no menu" << at;
    app.shot("≡ clicked once" + at);
    app.key(Qt::Key_Escape);
    ASSERT_TRUE(app.waitGone("录像回放", 20)) << app.screenText();
    // And from a drag off the window's left edge.
    ASSERT_TRUE(barsHideAtRest(app, "before the edge drag" + at));
    app.drag(QPoint(3, size.height() / 2), QPoint(size.width() / 2, size.height() / 2));
    EXPECT_TRUE(appflow::settled(app, "录像回放", 20))
        << "a drag off the left edge opens no menu" << at;
    app.shot("dragged off the left edge" + at);
    app.key(Qt::Key_Escape);
    ASSERT_TRUE(app.waitGone("录像回放", 20)) << app.screenText();

    // PTZ on the dome's pane: opened by the first click on its button,
    // its button back with the pointer, left by a click on it once the
    // bars hid, and by Esc.
    ASSERT_TRUE(app.waitUntil([&] { return appflow::livePanesShown(app).size() == panes; }, 20));
    app.clickAt(appflow::livePanesShown(app)[0].rect.center());
    ASSERT_TRUE(barsHideAtRest(app, "before PTZ" + at));
    app.clickAt(ptzButton.center());
    ASSERT_TRUE(app.waitFor("云台控制", 20)) << "PTZ's first click opens no PTZ" << at;
    // The PTZ tools' strip leaves the pane's ▼ in view.
    {
      const QRect strip = rectOf(app, "PTZToolView");
      QRect down;
      for (const appflow::Seen &v : app.seen())
        if (v.text == QString::fromUtf8("\u25BC")) down = v.rect;
      EXPECT_FALSE(strip.isEmpty()) << at;
      EXPECT_FALSE(down.isEmpty()) << "no ▼ shown" << at;
      EXPECT_FALSE(strip.intersects(down)) << "the PTZ strip covers ▼" << at;
    }
    ASSERT_TRUE(barsHideAtRest(app, "in PTZ" + at));
    app.clickAt(ptzButton.center());
    EXPECT_TRUE(app.waitGone("云台控制", 20))
        << "a click on PTZ once the bars hid stays in PTZ" << at;
    EXPECT_TRUE(app.waitUntil([&] { return appflow::livePanesShown(app).size() == panes; }, 20))
        << at;
    ASSERT_TRUE(barsHideAtRest(app, "out of PTZ" + at));
    app.clickAt(ptzButton.center());
    ASSERT_TRUE(app.waitFor("云台控制", 20)) << at;
    // A resize in PTZ (as a maximise does) keeps the dome's page whole.
    const QSize smaller = size - QSize(160, 80);
    window->resize(smaller);
    ASSERT_TRUE(app.waitUntil([&] { return window->size() == smaller; }, 20));
    app.pump(1);
    app.shot("PTZ in a smaller window" + at);
    EXPECT_EQ(appflow::livePanesShown(app).size(), 1u) << "PTZ's page cut in two" << at;
    window->resize(size);
    ASSERT_TRUE(app.waitUntil([&] { return window->size() == size; }, 20));
    app.pump(1);
    EXPECT_EQ(appflow::livePanesShown(app).size(), 1u) << "PTZ's page cut in two" << at;
    ASSERT_TRUE(barsHideAtRest(app, "in PTZ again" + at));
    app.key(Qt::Key_Escape);
    EXPECT_TRUE(app.waitGone("云台控制", 20)) << "Esc leaves PTZ on" << at;
    EXPECT_TRUE(app.waitUntil([&] { return appflow::livePanesShown(app).size() == panes; }, 20))
        << at;
    app.shot("PTZ left by Esc" + at);
  }
}

// Each of the columns' buttons once the bars hid, its first click acting:
// recording starts (the pane's recording mark on) and stops (its file
// saved), the snapshot is saved, ☆ asks for the group's name, ⏻ asks
// before every pane is closed, 🔔 lists the alarm outputs, talk answers
// (on, or why not) and 录像回放 opens the recordings.
TEST_F(LandscapeWindowFlow, EachColumnButtonActsOnItsFirstClickAfterTheBarsHid) {
  FlowOptions options = appflow::addedByTheProgram(port_);
  options.args.insert(options.args.end(), {"--window", "1280x712"});
  FlowApp app("each column button of live view in a landscape window", options);
  ZQAppWindow *window = app.window();
  ASSERT_TRUE(window);
  ASSERT_TRUE(app.waitFor("Demo camera 4", 60)) << app.screenText();
  ASSERT_TRUE(appflow::waitForPictures(app, 1, 60)) << app.screenText();
  // The first pane picked; the buttons where the bars show them.
  app.clickAt(appflow::livePanesShown(app)[0].rect.center());
  app.hover(QPoint(window->width() / 2, window->height() / 2));
  ASSERT_TRUE(app.waitUntil([&] { return barsShown(app); }, 20));
  std::map<std::string, QRect> at;
  for (const char *name : {"videoButton", "cameraButton", "collectionButton", "remenberButton",
                           "alarmOutButton", "voiceIntercomButton", "playBackButton"}) {
    at[name] = rectOf(app, name);
    ASSERT_FALSE(at[name].isEmpty()) << name << " is not in the columns";
  }
  app.shot("the columns");
  const auto firstPane = [&]() -> ZQLiveCollectionViewCell * {
    const std::vector<appflow::LivePaneShown> panes = appflow::livePanesShown(app);
    return panes.empty() ? nullptr : panes[0].cell;
  };
  const auto clickOnce = [&](const char *name) {
    ASSERT_TRUE(barsHideAtRest(app, std::string("before ") + name));
    app.clickAt(at[name].center());
  };

  // Recording: on, the pane marked while it lasts, then off and saved.
  clickOnce("videoButton");
  if (HasFatalFailure()) return;
  EXPECT_TRUE(app.waitFor("开始录像", 10)) << "the record button's first click starts nothing";
  ASSERT_TRUE(app.waitUntil(
      [&] {
        ZQLiveCollectionViewCell *pane = firstPane();
        return pane && pane->videoButton->isChecked() &&
               !pane->videoButton->visibleRegion().isEmpty();
      },
      10))
      << "the recording pane shows no recording mark";
  app.shot("recording");
  app.pump(4);  // longer than the shortest recording kept
  clickOnce("videoButton");
  if (HasFatalFailure()) return;
  EXPECT_TRUE(app.waitFor("录像已保存", 20)) << "the record button's first click stops nothing\n"
                                             << app.screenText();
  EXPECT_TRUE(
      app.waitUntil([&] { return firstPane() && !firstPane()->videoButton->isChecked(); }, 10));
  app.shot("the recording saved");

  clickOnce("cameraButton");
  if (HasFatalFailure()) return;
  EXPECT_TRUE(app.waitFor("图片已保存", 20)) << "the snapshot button's first click saves nothing\n"
                                             << app.screenText();
  app.shot("the snapshot saved");

  // ☆ asks for the favourite group's name; Esc leaves it.
  clickOnce("collectionButton");
  if (HasFatalFailure()) return;
  EXPECT_TRUE(app.waitUntil([&] { return shown(app, "favortiesView"); }, 10) &&
              app.waitFor("请输入名称", 5))
      << "☆'s first click asks no name\n"
      << app.screenText();
  app.shot("☆ clicked once");
  ASSERT_TRUE(app.click("取消")) << app.screenText();
  ASSERT_TRUE(app.waitUntil([&] { return !shown(app, "favortiesView"); }, 10));

  // ⏻ asks before it closes every pane; 取消 keeps them.
  clickOnce("remenberButton");
  if (HasFatalFailure()) return;
  EXPECT_TRUE(app.waitFor("确认关闭所有画面？", 10)) << "⏻'s first click asks nothing";
  app.shot("⏻ clicked once");
  ASSERT_TRUE(app.click("取消")) << app.screenText();
  ASSERT_TRUE(app.waitGone("确认关闭所有画面？", 10));
  EXPECT_GE(appflow::livePanesShown(app).size(), 4u);

  // 🔔 lists the dome's alarm outputs.
  clickOnce("alarmOutButton");
  if (HasFatalFailure()) return;
  EXPECT_TRUE(app.waitFor("告警输出1", 20)) << "🔔's first click lists no alarm output\n"
                                            << app.screenText();
  app.pump(0.5);  // the panel slides in
  app.shot("🔔 clicked once");
  app.key(Qt::Key_Escape);
  if (app.shows("告警输出1")) app.clickAt(QPoint(window->width() / 2, 20));
  ASSERT_TRUE(app.waitGone("告警输出1", 10)) << app.screenText();

  // Talk answers: on, or why it cannot be, on a machine without a
  // microphone.
  clickOnce("voiceIntercomButton");
  if (HasFatalFailure()) return;
  EXPECT_TRUE(app.waitUntil(
      [&] { return app.shows("开启语音对讲成功") || app.shows("未检测到麦克风，无法语音对讲"); },
      20))
      << "talk's first click answers nothing\n"
      << app.screenText();
  app.shot("talk clicked once");
  if (app.shows("开启语音对讲成功")) {
    ASSERT_TRUE(app.waitGone("开启语音对讲成功", 10));
    clickOnce("voiceIntercomButton");
    if (HasFatalFailure()) return;
    app.pump(1);
    EXPECT_FALSE(app.shows("关闭失败")) << app.screenText();
  }

  // 录像回放 opens the recordings of the picked pane.
  clickOnce("playBackButton");
  if (HasFatalFailure()) return;
  const auto recordingsShown = [&] {
    for (auto *screen : window->findChildren<ZQRecordingsViewController *>())
      if (screen->isVisible()) return true;
    return false;
  };
  EXPECT_TRUE(app.waitUntil(recordingsShown, 20)) << "录像回放's first click opens no recordings\n"
                                                  << app.screenText();
  app.pump(1);
  app.shot("录像回放 clicked once");
}

TEST_F(LandscapeWindowFlow, ThePictureViewersButtonsActOnTheFirstClickAndTheWindowShowsThem) {
  FlowOptions options = appflow::addedByTheProgram(port_);
  options.args.insert(options.args.end(), {"--window", "1280x712"});
  const fs::path pictures = fs::path(peers_.path()) / "desktop" / "Bilder";
  fs::create_directories(pictures);
  options.env.push_back("XDG_PICTURES_DIR=" + pictures.string());
  FlowApp app("the picture viewer's buttons in a landscape window", options);
  ZQAppWindow *window = app.window();
  ASSERT_TRUE(window);
  ASSERT_TRUE(app.waitFor("Mbps", 60)) << app.screenText();

  // A snapshot of the chosen pane, and its toast's 查看 to the local files.
  app.hover(QPoint(window->width() / 2, window->height() / 2));
  ASSERT_TRUE(app.waitUntil([&] { return app.clickNamed("cameraButton"); }, 10))
      << app.screenText();
  ASSERT_TRUE(app.waitFor("图片已保存", 20)) << app.screenText();
  ASSERT_TRUE(app.click("查看")) << app.screenText();
  ZQFileMangerCollectionViewCell *cell = nullptr;
  ASSERT_TRUE(app.waitUntil(
      [&] { return (cell = shownOf<ZQFileMangerCollectionViewCell>(app)) != nullptr; }, 20))
      << app.screenText();
  app.pump(1);
  app.clickAt(appflow::centreIn(cell, window));
  ASSERT_TRUE(app.waitUntil([&] { return shownOf<ZQPictureViewController>(app); }, 10))
      << app.screenText();
  ASSERT_TRUE(app.waitUntil([&] { return shown(app, "LandNaviitem"); }, 5)) << app.screenText();
  app.shot("the viewer turned");
  const QRect exportButton = rectOf(app, "navExportButton");
  const QRect deleteButton = rectOf(app, "navDeleteButton");
  const QRect backButton = rectOf(app, "landBackButton");
  for (const QRect &r : {exportButton, deleteButton, backButton}) ASSERT_FALSE(r.isEmpty());

  const auto barHides = [&](const std::string &step) {
    const bool hid = app.waitUntil([&] { return !shown(app, "LandNaviitem"); }, 15);
    app.shot(step + ": the bar hidden");
    return hid;
  };
  // ↓ asks where to, and the window shows the question.
  ASSERT_TRUE(barHides("before ↓"));
  app.clickAt(exportButton.center());
  EXPECT_TRUE(app.waitFor("确认导出到", 5)) << "↓'s first click asks nothing";
  EXPECT_TRUE(app.waitUntil([&] { return alertDrawn(app, "确认导出到"); }, 5))
      << "the window does not draw the question";
  app.shot("↓ clicked once");
  ASSERT_TRUE(app.click("取消")) << app.screenText();
  ASSERT_TRUE(app.waitGone("确认导出到", 5));

  // 🗑 asks before it deletes.
  ASSERT_TRUE(barHides("before 🗑"));
  app.clickAt(deleteButton.center());
  EXPECT_TRUE(app.waitFor("确认删除？", 5)) << "🗑's first click asks nothing";
  EXPECT_TRUE(app.waitUntil([&] { return alertDrawn(app, "确认删除？"); }, 5))
      << "the window does not draw the question";
  app.shot("🗑 clicked once");
  ASSERT_TRUE(app.click("取消")) << app.screenText();
  ASSERT_TRUE(app.waitGone("确认删除？", 5));

  // ‹ goes back to the local files.
  ASSERT_TRUE(barHides("before ‹"));
  app.clickAt(backButton.center());
  EXPECT_TRUE(app.waitUntil([&] { return !shownOf<ZQPictureViewController>(app); }, 5))
      << "‹'s first click stays in the viewer";
  app.pump(0.5);
  app.shot("‹ clicked once");
}

}  // namespace landscape_window_flow
