// The recordings screen in the landscape window a desktop opens, at a
// laptop's 1280x712 and (on a screen that large) at 1920x1080, on the
// simulated recorder whose recording the replay server plays. Opened in
// the narrow window and widened, the screen lays itself out for the new
// width, and back, also right after the side menu shut; once its bars have
// hidden, the first click where a control was acts on it: pause, the speed
// menu with its 2X and 1X, a drag along the time line, the calendar, the
// snapshot, the recording, the pane count, the channel picker, ≡ and the
// jump to live view (full screen is offered for upright pictures only, not
// this recording's). The side menu's 录像回放 plays a channel picked on a
// pane; live view's left column draws each button on its dark disc; and a
// pane whose first start failed plays by itself once its stream server is
// there.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QImage>
#include <QLabel>
#include <QPoint>
#include <QRect>
#include <QScreen>
#include <QString>
#include <QWidget>
#include <chrono>
#include <cmath>
#include <ctime>
#include <filesystem>
#include <functional>
#include <iomanip>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "app/flows/flow_app.h"
#include "app/flows/flow_support.h"
#include "app/flows/landscape_flow_steps.h"
#include "app/panes/screens/zq_live_collection_view_cell.h"
#include "app/playback/recordings/zq_recordings_view_controller.h"
#include "app/playback/screens/zq_record_button.h"
#include "app/playback/widgets/zq_time_line_view.h"
#include "app/shell/screens/zq_app_window.h"
#include "app/shell/screens/zq_root_view_controller.h"
#include "platform/foundation/foundation_test_support.h"
#include "platform/ui/wheel_picker.h"
#include "testsupport/peer_process.h"
#include "testsupport/playback_fixture.h"

namespace landscape_playback_flow {

namespace fs = std::filesystem;
using appflow::FlowApp;
using appflow::FlowOptions;
using appflow::land::aRecordingPanePlays;
using appflow::land::calendarWheelShown;
using appflow::land::paneMessages;
using appflow::land::recordingsBarsShown;
using appflow::land::recordingsShown;
using appflow::land::recordingsTimeEvenHidden;
using appflow::land::rectOfShown;
using appflow::land::shownOf;
using appflow::land::timeLineShown;

std::string timeShown(FlowApp &app) { return recordingsTimeEvenHidden(app); }

// The time shown once it has held still for `still` seconds, empty when it
// does not within `limit`: pictures decoded before a pause may still be
// drawn after it, the more of them the busier the machine.
std::string timeHeldStill(FlowApp &app, double still, double limit) {
  using clock = std::chrono::steady_clock;
  const auto end = clock::now() + std::chrono::duration<double>(limit);
  std::string held = timeShown(app);
  auto since = clock::now();
  while (clock::now() < end) {
    app.pump(0.1);
    const std::string now = timeShown(app);
    if (now != held) {
      held = now;
      since = clock::now();
    } else if (!held.empty() && clock::now() - since >= std::chrono::duration<double>(still)) {
      return held;
    }
  }
  return {};
}

// How many times the replay server was asked to play at this scale.
int playsAtScale(const std::string &printed, double scale) {
  std::istringstream lines(printed);
  std::string line;
  int n = 0;
  while (std::getline(lines, line)) {
    const size_t sc = line.find(" scale=");
    if (line.rfind("PLAY range=", 0) == 0 && sc != std::string::npos &&
        std::atof(line.c_str() + sc + 7) == scale)
      ++n;
  }
  return n;
}

QWidget *shown(FlowApp &app, const char *name) { return appflow::land::shownNamed(app, name); }
bool barsShown(FlowApp &app) { return recordingsBarsShown(app); }
::testing::AssertionResult barsHideAtRest(FlowApp &app, const std::string &step) {
  // Hidden: the recordings shown without their bars.
  return appflow::land::barsHideAtRest(
      app, step, [&] { return !recordingsShown(app) || recordingsBarsShown(app); });
}

// The snapshots the program saved under its home.
size_t snapshotsSaved(FlowApp &app) {
  size_t n = 0;
  for (const auto &entry : fs::recursive_directory_iterator(app.home()))
    if (entry.is_regular_file() && entry.path().extension() == ".jpg" &&
        entry.path().parent_path().filename() == "Save")
      ++n;
  return n;
}

using LandscapePlaybackFlow = appflow::land::RecorderReplayFlow;

TEST_F(LandscapePlaybackFlow, ThePlaybackScreensControlsActOnTheFirstClickAfterTheBarsHid) {
  FlowApp app("the recordings screen's bars in a landscape window", options("600x712"));
  ZQAppWindow *window = app.window();
  ASSERT_TRUE(window);
  ASSERT_TRUE(recordingsFromLiveView(app));
  app.pump(1);
  app.shot("the recordings in the narrow window");

  std::vector<QSize> sizes = {QSize(1280, 712)};
  if (window->screen()->geometry().contains(QRect(0, 0, 1920, 1080)))
    sizes.push_back(QSize(1920, 1080));
  const auto laidOutFor = [&](QSize size) {
    ZQRecordingsViewController *screen = recordingsShown(app);
    ZQTimeLineView *line = timeLineShown(app);
    return screen && screen->width() == size.width() && screen->height() == size.height() && line &&
           line->width() >= size.width() / 2;
  };
  for (const QSize size : sizes) {
    const std::string at =
        " at " + std::to_string(size.width()) + "x" + std::to_string(size.height());
    SCOPED_TRACE(at);
    window->resize(size);
    ASSERT_TRUE(app.waitUntil([&] { return window->size() == size; }, 10));
    // Widened from the narrow window: the screen fills the new width.
    EXPECT_TRUE(app.waitUntil([&] { return laidOutFor(size); }, 10))
        << "the recordings keep " << (recordingsShown(app) ? recordingsShown(app)->width() : -1)
        << " px" << at;
    ASSERT_TRUE(app.waitUntil([&] { return aRecordingPanePlays(app); }, 60)) << paneMessages(app);
    app.pump(0.5);
    app.shot("widened" + at);

    // Where the controls are, with the bars brought back by the pointer.
    ASSERT_TRUE(barsHideAtRest(app, "at rest" + at));
    app.hover(QPoint(size.width() / 2, size.height() / 2));
    ASSERT_TRUE(app.waitUntil([&] { return barsShown(app); }, 3))
        << "the pointer moved over the window brings no bars" << at;
    app.pump(0.3);
    app.shot("the bars with the pointer" + at);
    const char *names[] = {
        "pauseButton",  "speedSelectButton",      "searchButton",  "cameraButton", "videoButton",
        "screenButton", "recordCameraListButton", "leftBarButton", "liveButton"};
    std::map<std::string, QRect> at_;
    for (const char *name : names) {
      at_[name] = rectOfShown(app, name);
      EXPECT_FALSE(at_[name].isEmpty()) << name << " is not shown" << at;
    }
    ZQTimeLineView *line = timeLineShown(app);
    ASSERT_TRUE(line);
    const QRect lineRect(line->mapTo(window, QPoint(0, 0)), line->size());
    ZQrecordButton *tools = recordingsShown(app)->tools();
    ASSERT_TRUE(tools);

    // Pause, then play again.
    ASSERT_TRUE(barsHideAtRest(app, "before pause" + at));
    app.clickAt(at_["pauseButton"].center());
    const std::string paused = timeHeldStill(app, 2.5, 30);
    EXPECT_FALSE(paused.empty()) << "pause's first click leaves the pane playing" << at;
    app.shot("paused" + at);
    ASSERT_TRUE(barsHideAtRest(app, "paused" + at));
    app.clickAt(at_["pauseButton"].center());
    EXPECT_TRUE(app.waitUntil([&] { return timeShown(app) != paused; }, 30))
        << "pause's first click does not play again" << at;

    // The speed menu, and its 2X.
    ASSERT_TRUE(barsHideAtRest(app, "before the speed menu" + at));
    app.clickAt(at_["speedSelectButton"].center());
    EXPECT_TRUE(app.waitUntil([&] { return shownOf<QWidget>(app, "speedTwoBtn"); }, 5))
        << "the speed button's first click opens no menu" << at;
    app.pump(0.5);
    app.shot("the speed menu" + at);
    const int twice = playsAtScale(replay_.output(), 2);
    ASSERT_TRUE(app.clickNamed("speedTwoBtn")) << app.screenText();
    EXPECT_TRUE(app.waitUntil([&] { return playsAtScale(replay_.output(), 2) > twice; }, 20))
        << "2X asks no faster play" << at;
    app.pump(1);
    app.shot("2X picked" + at);
    // Back to 1X by the same menu.
    ASSERT_TRUE(barsHideAtRest(app, "at 2X" + at));
    app.clickAt(at_["speedSelectButton"].center());
    ASSERT_TRUE(app.waitUntil([&] { return shownOf<QWidget>(app, "speedOneBtn"); }, 5)) << at;
    app.pump(0.5);
    const int once = playsAtScale(replay_.output(), 1);
    ASSERT_TRUE(app.clickNamed("speedOneBtn")) << at;
    EXPECT_TRUE(app.waitUntil([&] { return playsAtScale(replay_.output(), 1) > once; }, 20))
        << "1X asks for no play at its speed" << at;
    app.pump(1);
    app.shot("1X picked" + at);

    // A drag along the time line, towards earlier times.
    ASSERT_TRUE(barsHideAtRest(app, "before the time line" + at));
    const long before = appflow::desktopMoment(timeShown(app));
    const int y = lineRect.center().y();
    app.drag(QPoint(lineRect.center().x() - 100, y), QPoint(lineRect.center().x() + 100, y));
    app.pump(0.5);
    app.shot("the time line dragged" + at);
    EXPECT_LT(appflow::desktopMoment(timeShown(app)), before) << timeShown(app) << at;
    EXPECT_FALSE(window->root()->isMenuVisible()) << "the drag opened the side menu" << at;
    // Back on the recording by the calendar: its wheel, then 确定.
    ASSERT_TRUE(barsHideAtRest(app, "before the calendar" + at));
    app.clickAt(at_["searchButton"].center());
    EXPECT_TRUE(app.waitUntil([&] { return calendarWheelShown(app); }, 10))
        << "the calendar button's first click opens no calendar" << at;
    app.pump(0.5);
    app.shot("the calendar" + at);
    ASSERT_TRUE(app.click("确定")) << app.screenText();
    ASSERT_TRUE(app.waitUntil([&] { return !calendarWheelShown(app); }, 10)) << app.screenText();
    ASSERT_TRUE(app.waitUntil([&] { return aRecordingPanePlays(app); }, 60)) << paneMessages(app);

    // A snapshot.
    ASSERT_TRUE(barsHideAtRest(app, "before the snapshot" + at));
    const size_t snapshots = snapshotsSaved(app);
    app.clickAt(at_["cameraButton"].center());
    EXPECT_TRUE(app.waitUntil([&] { return snapshotsSaved(app) > snapshots; }, 20))
        << "the snapshot button's first click saves nothing" << at;
    app.shot("a snapshot taken" + at);

    // A recording, started and stopped.
    ASSERT_TRUE(barsHideAtRest(app, "before the recording" + at));
    app.clickAt(at_["videoButton"].center());
    EXPECT_TRUE(app.waitUntil([&] { return tools->videoButton()->isChecked(); }, 10))
        << "the record button's first click records nothing" << at;
    app.pump(2);
    app.shot("recording" + at);
    ASSERT_TRUE(barsHideAtRest(app, "recording" + at));
    app.clickAt(at_["videoButton"].center());
    EXPECT_TRUE(app.waitUntil([&] { return !tools->videoButton()->isChecked(); }, 10))
        << "the record button's first click goes on recording" << at;

    // The pane count, to four and back.
    ASSERT_TRUE(barsHideAtRest(app, "before the pane count" + at));
    const size_t panes = appflow::livePanesShown(app).size();
    app.clickAt(at_["screenButton"].center());
    EXPECT_TRUE(app.waitUntil([&] { return appflow::livePanesShown(app).size() != panes; }, 10))
        << "the pane-count button's first click keeps " << panes << " panes" << at;
    app.shot("the other pane count" + at);
    ASSERT_TRUE(barsHideAtRest(app, "the other pane count" + at));
    app.clickAt(at_["screenButton"].center());
    EXPECT_TRUE(app.waitUntil([&] { return appflow::livePanesShown(app).size() == panes; }, 10))
        << at;

    // The channel picker, and back.
    ASSERT_TRUE(barsHideAtRest(app, "before the channel picker" + at));
    app.clickAt(at_["recordCameraListButton"].center());
    EXPECT_TRUE(app.waitUntil([&] { return !recordingsShown(app); }, 10))
        << "the channel list button's first click opens no picker" << at;
    app.pump(1);
    app.shot("the channel picker" + at);
    for (int i = 0; i < 3 && !recordingsShown(app); ++i) {
      app.key(Qt::Key_Escape);
      app.pump(1);
    }
    ASSERT_TRUE(app.waitUntil([&] { return recordingsShown(app) != nullptr; }, 10))
        << app.screenText();
    ASSERT_TRUE(app.waitUntil([&] { return aRecordingPanePlays(app); }, 60)) << paneMessages(app);

    // ≡ opens the side menu.
    ASSERT_TRUE(barsHideAtRest(app, "before ≡" + at));
    app.clickAt(at_["leftBarButton"].center());
    EXPECT_TRUE(app.waitUntil([&] { return window->root()->isMenuVisible(); }, 5))
        << "≡'s first click opens no menu" << at;
    app.pump(0.5);
    app.shot("≡ clicked once" + at);
    app.key(Qt::Key_Escape);
    ASSERT_TRUE(app.waitUntil([&] { return !window->root()->isMenuVisible(); }, 5));

    // Back to the narrow window: the screen narrows with it.
    window->resize(QSize(600, 712));
    ASSERT_TRUE(app.waitUntil([&] { return window->size() == QSize(600, 712); }, 10));
    EXPECT_TRUE(app.waitUntil([&] { return laidOutFor(QSize(600, 712)); }, 10))
        << "the recordings keep " << (recordingsShown(app) ? recordingsShown(app)->width() : -1)
        << " px, narrowed";
    app.pump(0.5);
    app.shot("narrowed again" + at);
  }

  // The jump to live view, last: it leaves the recordings.
  window->resize(sizes.front());
  ASSERT_TRUE(app.waitUntil([&] { return window->size() == sizes.front(); }, 10));
  EXPECT_TRUE(app.waitUntil([&] { return laidOutFor(sizes.front()); }, 10))
      << "the recordings keep " << (recordingsShown(app) ? recordingsShown(app)->width() : -1)
      << " px, widened again";
  ASSERT_TRUE(app.waitUntil([&] { return aRecordingPanePlays(app); }, 60)) << paneMessages(app);
  app.shot("widened again");
  app.hover(QPoint(sizes.front().width() / 2, sizes.front().height() / 2));
  ASSERT_TRUE(app.waitUntil([&] { return barsShown(app); }, 3));
  const QRect live = rectOfShown(app, "liveButton");
  ASSERT_FALSE(live.isEmpty());
  ASSERT_TRUE(barsHideAtRest(app, "before live view"));
  app.clickAt(live.center());
  EXPECT_TRUE(app.waitUntil([&] { return !recordingsShown(app); }, 10))
      << "the live button's first click stays in the recordings";
  EXPECT_TRUE(app.waitFor("实况", 10)) << app.screenText();
  app.pump(1);
  app.shot("live view");
}

// From live view in the landscape window, the side menu's 录像回放 opens
// the recordings; a pane's + lists the recorder's channels, and a channel
// picked with its day and time plays there.
TEST_F(LandscapePlaybackFlow, TheSideMenusPlaybackPlaysAChannelPickedOnAPane) {
  FlowApp app("the side menu's playback in a landscape window", options("1280x712"));
  ASSERT_TRUE(app.window());
  ASSERT_TRUE(app.waitFor("Demo camera 4", 60)) << app.screenText();
  ASSERT_TRUE(appflow::waitForPictures(app, 1, 60)) << app.screenText();
  recordingsOnTheRecorder();
  if (HasFatalFailure()) return;
  ASSERT_TRUE(appflow::openSectionByMenuButton(app, "录像回放", "回放"));
  ASSERT_TRUE(app.waitUntil([&] { return recordingsShown(app) != nullptr; }, 10));
  ASSERT_TRUE(app.waitUntil([&] { return !appflow::livePanesShown(app).empty(); }, 10));
  app.pump(1);
  app.shot("the side menu's playback");
  app.clickAt(appflow::livePanesShown(app)[0].rect.center());
  ASSERT_TRUE(app.waitFor("Demo camera 1", 10)) << "a pane's + lists no channel\n"
                                                << app.screenText();
  app.shot("the channels");
  ASSERT_TRUE(app.click("Demo camera 1")) << app.screenText();
  ASSERT_TRUE(app.waitUntil([&] { return calendarWheelShown(app); }, 10)) << app.screenText();
  app.pump(0.5);
  app.shot("its day and time");
  ASSERT_TRUE(app.click("确定")) << app.screenText();
  EXPECT_TRUE(app.waitUntil([&] { return aRecordingPanePlays(app); }, 60)) << paneMessages(app);
  app.pump(1);
  app.shot("the channel picked plays");
}

// Played from live view's left column and left for live view by the
// recordings' own button, the side menu's 录像回放 opens on the panes last
// played, playing again.
TEST_F(LandscapePlaybackFlow, TheSideMenusPlaybackPlaysThePanesLastPlayed) {
  FlowApp app("the side menu's playback of the panes last played", options("1280x712"));
  ASSERT_TRUE(app.window());
  ASSERT_TRUE(app.waitFor("Demo camera 4", 60)) << app.screenText();
  ASSERT_TRUE(appflow::waitForPictures(app, 1, 60)) << app.screenText();
  recordingsOnTheRecorder();
  if (HasFatalFailure()) return;
  const QPoint middle(app.window()->width() / 2, app.window()->height() / 2);
  app.hover(middle);
  ASSERT_TRUE(app.waitUntil([&] { return app.clickNamed("playBackButton"); }, 10))
      << app.screenText();
  ASSERT_TRUE(app.waitUntil([&] { return aRecordingPanePlays(app); }, 60)) << paneMessages(app);
  app.shot("played from live view");
  app.hover(middle + QPoint(9, 9));
  ASSERT_TRUE(app.waitUntil([&] { return app.clickNamed("liveButton"); }, 10));
  ASSERT_TRUE(app.waitUntil([&] { return !recordingsShown(app); }, 10));
  ASSERT_TRUE(app.waitFor("实况", 10)) << app.screenText();
  ASSERT_TRUE(appflow::openSectionByMenuButton(app, "录像回放", "回放"));
  EXPECT_TRUE(app.waitUntil([&] { return aRecordingPanePlays(app); }, 60)) << paneMessages(app);
  app.pump(1);
  app.shot("the side menu's playback");
}

// Live view's left column in the landscape window: each of its buttons on
// the dark disc the columns' buttons stand on.
TEST_F(LandscapePlaybackFlow, LiveViewsLeftColumnDrawsEachButtonOnItsDisc) {
  FlowApp app("live view's left column in a landscape window", options("1280x712"));
  ZQAppWindow *window = app.window();
  ASSERT_TRUE(window);
  ASSERT_TRUE(app.waitFor("Demo camera 4", 60)) << app.screenText();
  app.hover(QPoint(window->width() / 2, window->height() / 2));
  QWidget *column = nullptr;
  ASSERT_TRUE(app.waitUntil([&] { return (column = shown(app, "leftToolView")) != nullptr; }, 10));
  app.pump(0.5);
  app.shot("the left column");
  const QImage screen = appflow::grabWindow(app);
  std::string bare;
  for (QAbstractButton *b : column->findChildren<QAbstractButton *>()) {
    if (!b->isVisible()) continue;
    // A ring just inside the disc's edge against one just outside it: the
    // disc darkens what lies under it, the picture it holds lies nearer
    // its middle.
    const QPoint centre = b->mapTo(window, b->rect().center());
    const double radius = b->width() / 2.0;
    double inside = 0, outside = 0;
    int n = 0;
    for (int i = 0; i < 24; ++i) {
      const double a = i * 2 * M_PI / 24;
      const QPoint in = centre + QPoint(qRound((radius - 2.5) * std::cos(a)),
                                        qRound((radius - 2.5) * std::sin(a)));
      const QPoint out = centre + QPoint(qRound((radius + 3.5) * std::cos(a)),
                                         qRound((radius + 3.5) * std::sin(a)));
      if (!screen.rect().contains(in) || !screen.rect().contains(out)) continue;
      inside += qGray(screen.pixel(in));
      outside += qGray(screen.pixel(out));
      ++n;
    }
    if (n && outside / n > 30 && inside > 0.8 * outside)
      bare += " " + b->objectName().toStdString();
  }
  EXPECT_EQ(bare, "") << "buttons without their disc";
}

// A recording whose stream server is not there when its pane first starts:
// the pane says so, and plays by itself once the server is there, with
// nothing tapped.
TEST_F(LandscapePlaybackFlow, APaneWhoseFirstStartFailedPlaysOnceItsServerIsThere) {
  FlowApp app("a playback pane whose first start failed", options("1280x712"));
  ASSERT_TRUE(app.window());
  ASSERT_TRUE(app.waitFor("Demo camera 4", 60)) << app.screenText();
  ASSERT_TRUE(appflow::waitForPictures(app, 1, 60)) << app.screenText();
  recordingsOnTheRecorder();
  if (HasFatalFailure()) return;
  replay_.stop();
  app.hover(QPoint(app.window()->width() / 2, app.window()->height() / 2));
  ASSERT_TRUE(app.waitUntil([&] { return app.clickNamed("playBackButton"); }, 10))
      << app.screenText();
  ASSERT_TRUE(app.waitUntil([&] { return recordingsShown(app) != nullptr; }, 20))
      << app.screenText();
  // Failed: a message on the pane.
  ASSERT_TRUE(app.waitUntil(
      [&] {
        for (const appflow::LivePaneShown &pane : appflow::livePanesShown(app))
          if (pane.cell->coverView3->isVisible() && !pane.cell->errorLabel->text().isEmpty())
            return true;
        return false;
      },
      60))
      << paneMessages(app);
  app.shot("the first start failed");
  ASSERT_TRUE(startReplay(replayPort_)) << replay_.errors();
  ASSERT_EQ(replay_.waitPort(), replayPort_) << replay_.errors();
  EXPECT_TRUE(app.waitUntil([&] { return aRecordingPanePlays(app); }, 60)) << paneMessages(app);
  app.pump(1);
  app.shot("the server there, the pane plays");
}

}  // namespace landscape_playback_flow
