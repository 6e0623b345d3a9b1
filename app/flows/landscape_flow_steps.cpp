/*
 * Finds what the running app shows on its recordings screen and works it the way a person would,
 * for flows that play a recording. The lookups search the window afresh on each call and give
 * null, an empty value or false when nothing matches, so they can be polled from waitUntil.
 * RecorderReplayFlow builds on them: its set-up starts a replay server and learns the port, and
 * recordingsFromLiveView lists the recording on the recorder before it opens the recordings.
 */
#include "app/flows/landscape_flow_steps.h"

#include <QLabel>
#include <QPoint>
#include <QWidget>
#include <algorithm>
#include <cstdlib>

#include "app/panes/screens/zq_live_collection_view_cell.h"
#include "app/playback/recordings/zq_recordings_view_controller.h"
#include "app/playback/screens/zq_record_button.h"
#include "app/playback/widgets/zq_time_line_view.h"
#include "app/shell/screens/zq_app_window.h"
#include "platform/ui/wheel_picker.h"

namespace appflow::land {

QWidget *shownNamed(FlowApp &app, const char *name) { return app.iconOf("QWidget", name); }

QRect rectOfShown(FlowApp &app, const char *name) {
  QWidget *w = shownNamed(app, name);
  if (!w) return {};
  return QRect(w->mapTo(app.window(), QPoint(0, 0)), w->size());
}

::testing::AssertionResult barsHideAtRest(FlowApp &app, const std::string &step,
                                          const std::function<bool()> &barsShown) {
  // The pointer moves once and is then left alone; the condition polled below sends no input that
  // could bring the bars back.
  app.hover(QPoint(app.window()->width() / 2 + 7, app.window()->height() / 2 + 5));
  if (!app.waitUntil([&] { return !barsShown(); }, 60)) {
    app.shot(step + ": the bars still shown");
    return ::testing::AssertionFailure() << "the bars never hid (" << step << ")";
  }
  app.pump(0.3);
  app.shot(step + ": the bars hidden");
  return ::testing::AssertionSuccess();
}

// The box around the pixels within 40 of the colour in each of red, green and blue: for a red of
// 200, 160 to 240 match. Both r and the result count the picture's own pixels, which are not
// widget coordinates where its device pixel ratio is above 1. A single stray match widens the box,
// since atLeast only guards the total.
QRect drawnIn(const QImage &picture, QRect r, QColor colour, int atLeast) {
  r &= picture.rect();
  // The edges start inside out, so the first match sets all four.
  int n = 0, left = r.right() + 1, right = -1, top = r.bottom() + 1, bottom = -1;
  for (int y = r.top(); y <= r.bottom(); ++y)
    for (int x = r.left(); x <= r.right(); ++x) {
      const QColor c = picture.pixelColor(x, y);
      if (std::abs(c.red() - colour.red()) > 40 || std::abs(c.green() - colour.green()) > 40 ||
          std::abs(c.blue() - colour.blue()) > 40)
        continue;
      ++n;
      left = std::min(left, x);
      right = std::max(right, x);
      top = std::min(top, y);
      bottom = std::max(bottom, y);
    }
  if (n < atLeast) return {};
  return QRect(QPoint(left, top), QPoint(right, bottom));
}

ZQRecordingsViewController *recordingsShown(FlowApp &app) {
  for (auto *screen : app.window()->findChildren<ZQRecordingsViewController *>())
    if (screen->isVisible()) return screen;
  return nullptr;
}

// Label texts can be read while the bars holding them are hidden. The result is empty unless both
// date and time are filled in.
std::string recordingsTimeEvenHidden(FlowApp &app) {
  ZQRecordingsViewController *screen = recordingsShown(app);
  ZQrecordButton *tools = screen ? screen->tools() : nullptr;
  if (!tools) return {};
  const QString date = tools->dateLabel()->text(), time = tools->timeLabel()->text();
  if (date.isEmpty() || time.isEmpty()) return {};
  return (date + " " + time).toStdString();
}

// One bar of the three is enough, so this turns false only when all are gone or the recordings are
// left.
bool recordingsBarsShown(FlowApp &app) {
  return recordingsShown(app) && (shownNamed(app, "headView") || shownNamed(app, "leftToolView") ||
                                  shownNamed(app, "rightToolView"));
}

ZQTimeLineView *timeLineShown(FlowApp &app) {
  for (auto *line : app.window()->findChildren<ZQTimeLineView *>())
    if (line->isVisible() && line->width() > 0) return line;
  return nullptr;
}

bool calendarWheelShown(FlowApp &app) {
  for (auto *wheel : app.window()->findChildren<platform::ui::WheelPicker *>("timePickView"))
    if (wheel->isVisible()) return true;
  return false;
}

// Several wheels may share this object name; the time wheel is told by its three or more columns.
platform::ui::WheelPicker *calendarTimeWheel(FlowApp &app) {
  for (auto *wheel : app.window()->findChildren<platform::ui::WheelPicker *>("timePickView"))
    if (wheel->isVisible() && wheel->numberOfComponents() >= 3) return wheel;
  return nullptr;
}

// The selected row's label gives the value ("07" reads as 7), and its parent gives the area to
// scroll, in window coordinates.
WheelColumn wheelColumnOf(FlowApp &app, platform::ui::WheelPicker *wheel, int c) {
  auto *row = qobject_cast<QLabel *>(wheel->viewForRow(wheel->selectedRowInComponent(c), c));
  if (!row || !row->parentWidget()) return {};
  QWidget *column = row->parentWidget();
  return {row->text().toInt(), QRect(column->mapTo(app.window(), QPoint(0, 0)), column->size())};
}

::testing::AssertionResult turnWheelTo(FlowApp &app, int hour, int minute, int second) {
  const int wanted[3] = {hour, minute, second};
  for (int c = 0; c < 3; ++c) {
    const bool there = app.waitUntil(
        [&] {
          // Looked up again on each try, so no pointer is kept while events run.
          platform::ui::WheelPicker *wheel = calendarTimeWheel(app);
          if (!wheel) return false;
          const WheelColumn col = wheelColumnOf(app, wheel, c);
          if (col.value < 0) return false;
          // Tested before turning, so a column already right is not touched. From 58 to 2 the
          // wheel goes back row by row, never forward over the end.
          if (col.value == wanted[c]) return true;
          // A notch away from the person turns to the row before.
          app.wheelAt(col.rect.center(), col.value > wanted[c] ? 1 : -1);
          app.pump(0.05);
          return false;
        },
        30);
    if (!there)
      return ::testing::AssertionFailure()
             << "the wheel's column " << c << " never showed " << wanted[c] << "\n"
             << app.screenText();
  }
  return ::testing::AssertionSuccess();
}

bool aRecordingPanePlays(FlowApp &app) {
  if (!recordingsShown(app) || recordingsTimeEvenHidden(app).empty()) return false;
  // isHidden asks about the cover itself; isVisible would also be false merely because a parent is
  // hidden.
  for (const LivePaneShown &pane : livePanesShown(app))
    if (!pane.title.isEmpty() && pane.cell->coverView->isHidden() &&
        pane.cell->coverView3->isHidden())
      return true;
  return false;
}

std::string paneMessages(FlowApp &app) {
  std::string out;
  for (const LivePaneShown &pane : livePanesShown(app))
    out += "[" + pane.title.toStdString() + ": " +
           (pane.cell->coverView3->isVisible() ? pane.cell->errorLabel->text().toStdString()
                                               : std::string()) +
           "] ";
  return out;
}

void RecorderReplayFlow::SetUp() {
  AppCameraFlow::SetUp();
  // A fatal failure in the base set-up returns only from that function, so it has to be checked
  // here.
  if (HasFatalFailure()) return;
  ASSERT_FALSE(recording_.path().empty());
  ASSERT_TRUE(startReplay(0));
  // The server was started with port 0, so its real port is known only now;
  // recordingsOnTheRecorder needs it.
  replayPort_ = replay_.waitPort();
  ASSERT_GT(replayPort_, 0) << replay_.errors();
}

void RecorderReplayFlow::TearDown() {
  replay_.closeInput();
  AppCameraFlow::TearDown();
}

bool RecorderReplayFlow::startReplay(int port) {
  return startReplayServer(replay_, recording_.path(), base_, port);
}

FlowOptions RecorderReplayFlow::options(const char *window) const {
  FlowOptions o = addedByTheProgram(port_);
  o.args.insert(o.args.end(), {"--window", window});
  return o;
}

void RecorderReplayFlow::recordingsOnTheRecorder() {
  int status = -1;
  // With -f curl exits non-zero on an HTTP error, so status 0 means the settings were accepted.
  // Begin is the same base_ the replay server was given: with base_ 1000 and seconds_ 60 the
  // record runs from 1000 to 1060.
  peers_.run("curl -sf -X PUT --data-binary '{\"stream_base\": \"rtsp://127.0.0.1:" +
                 std::to_string(replayPort_) +
                 "\", \"records\": [{\"FileName\": \"rec\", \"RecordType\": 128, "
                 "\"Begin\": " +
                 std::to_string(base_) + ", \"End\": " + std::to_string(base_ + seconds_) +
                 "}]}' http://127.0.0.1:" + std::to_string(port_) + "/__sim/config",
             &status);
  ASSERT_EQ(status, 0);
}

::testing::AssertionResult RecorderReplayFlow::recordingsFromLiveView(FlowApp &app) {
  if (!app.waitFor("查看回放", 60))
    return ::testing::AssertionFailure() << "live view offers no 查看回放\n" << app.screenText();
  if (!waitForPictures(app, 1, 60))
    return ::testing::AssertionFailure() << "live view shows no picture\n" << app.screenText();
  recordingsOnTheRecorder();
  // The ASSERT in the void helper ends only the helper; without this check the flow would go on
  // with no recording listed.
  if (::testing::Test::HasFatalFailure())
    return ::testing::AssertionFailure() << "the recordings were not put on the recorder";
  if (!app.click("查看回放")) return ::testing::AssertionFailure() << app.screenText();
  if (!app.waitUntil([&] { return aRecordingPanePlays(app); }, 60))
    return ::testing::AssertionFailure() << "no recording plays\n" << paneMessages(app);
  return ::testing::AssertionSuccess();
}

}  // namespace appflow::land
