// The recordings screen's calendar as a person uses it on the simulated
// recorder, whose one recording (two minutes, played by the replay server)
// lies on another day or at another hour than the present: the calendar
// opens with its time wheel at the hour and minute the screen stands at
// (not at midnight of that day); a day tapped in the calendar and a time
// turned on the wheel, 确定 plays the recording from that day and time.
#include <gtest/gtest.h>

#include <QLabel>
#include <QWidget>
#include <chrono>
#include <ctime>
#include <iomanip>
#include <sstream>
#include <string>
#include <vector>

#include "app/flows/flow_app.h"
#include "app/flows/flow_support.h"
#include "app/flows/landscape_flow_steps.h"
#include "app/panes/screens/zq_live_collection_view_cell.h"
#include "app/playback/recordings/zq_recordings_view_controller.h"
#include "app/playback/screens/zq_record_button.h"
#include "app/playback/widgets/zq_calendar_component_view.h"
#include "app/shell/screens/zq_app_window.h"
#include "platform/foundation/foundation_test_support.h"
#include "platform/ui/wheel_picker.h"
#include "testsupport/peer_process.h"
#include "testsupport/playback_fixture.h"

namespace playback_calendar_flow {

using appflow::FlowApp;
using appflow::FlowOptions;

QWidget *topOf(FlowApp &app) { return static_cast<QWidget *>(app.window()); }

std::tm localOf(long moment) {
  const time_t t = static_cast<time_t>(moment);
  std::tm out{};
  localtime_r(&t, &out);
  return out;
}

platform::ui::WheelPicker *timeWheel(FlowApp &app) { return appflow::land::calendarTimeWheel(app); }
appflow::land::WheelColumn columnOf(FlowApp &app, platform::ui::WheelPicker *wheel, int c) {
  return appflow::land::wheelColumnOf(app, wheel, c);
}
using appflow::land::turnWheelTo;

// The calendar's cell of that day of its shown month.
QWidget *dayCell(FlowApp &app, const std::tm &day) {
  for (auto *cell : topOf(app)->findChildren<ZQCalendarComponentView *>()) {
    const zq_playback::ZQCalendarDay &d = cell->representedDate;
    if (cell->isVisible() && d.inMonth && !d.blank && d.year == day.tm_year + 1900 &&
        d.month == day.tm_mon + 1 && d.day == day.tm_mday)
      return cell;
  }
  return nullptr;
}

class PlaybackCalendarFlow : public appflow::AppCameraFlow {
 protected:
  void SetUp() override {
    // The recording on the present's month, on another day when it can be
    // (a day back and two hours), else two hours back, else twenty minutes.
    const long now = static_cast<long>(std::time(nullptr));
    const std::tm present = localOf(now);
    for (long back : {22L * 3600, 2L * 3600, 20L * 60}) {
      const std::tm at = localOf(now - back);
      if (at.tm_mon != present.tm_mon || at.tm_year != present.tm_year) continue;
      base_ = (now - back) / 60 * 60;
      break;
    }
    ASSERT_GT(base_, 0);
    AppCameraFlow::SetUp();
    if (HasFatalFailure()) return;
    ASSERT_FALSE(recording_.path().empty());
    ASSERT_TRUE(appflow::startReplayServer(replay_, recording_.path(), base_, 0));
    replayPort_ = replay_.waitPort();
    ASSERT_GT(replayPort_, 0) << replay_.errors();
  }
  void TearDown() override {
    replay_.closeInput();
    AppCameraFlow::TearDown();
  }

  testsupport::PeerProcess replay_;
  testsupport::PlaybackRecording recording_{"h264", 120};
  long base_ = 0;
  int replayPort_ = 0;
};

}  // namespace playback_calendar_flow

using playback_calendar_flow::PlaybackCalendarFlow;

TEST_F(PlaybackCalendarFlow, TheWheelOpensAtTheScreensTimeAndOkPlaysFromTheDayAndTimePicked) {
  using namespace playback_calendar_flow;
  FlowOptions options = appflow::addedByTheProgram(port_);
  FlowApp app("the calendar's day and time picked", options);
  ASSERT_TRUE(app.waitFor("查看回放", 60)) << app.screenText();
  ASSERT_TRUE(appflow::waitForPictures(app, 1, 60)) << app.screenText();
  // From here the recorder hands out the replay server's addresses, and
  // its recording to the searches that cover it.
  int status = -1;
  peers_.run("curl -sf -X PUT --data-binary '{\"stream_base\": \"rtsp://127.0.0.1:" +
                 std::to_string(replayPort_) +
                 "\", \"records_window\": true, \"records\": [{\"FileName\": \"rec\", "
                 "\"RecordType\": 128, \"Begin\": " +
                 std::to_string(base_) + ", \"End\": " + std::to_string(base_ + 120) +
                 "}]}' http://127.0.0.1:" + std::to_string(port_) + "/__sim/config",
             &status);
  ASSERT_EQ(status, 0);
  ASSERT_TRUE(app.click("查看回放")) << app.screenText();
  ASSERT_TRUE(app.waitFor("回放", 20)) << app.screenText();
  ASSERT_TRUE(app.waitUntil([&] { return !appflow::recordingsTimeShown(app).empty(); }, 30))
      << app.screenText();
  app.pump(2);
  app.shot("the recordings, nothing at the present");

  // The calendar: its wheel at the hour and minute the screen stands at,
  // as its tool bar shows them (from live view's 查看回放, an hour back).
  ASSERT_TRUE(app.waitUntil([&] { return app.clickNamed("searchButton"); }, 10))
      << app.screenText();
  ASSERT_TRUE(app.waitUntil([&] { return timeWheel(app) != nullptr; }, 10)) << app.screenText();
  app.pump(1);
  app.shot("the calendar open");
  {
    platform::ui::WheelPicker *wheel = timeWheel(app);
    ASSERT_TRUE(wheel);
    const long at = appflow::desktopMoment(appflow::recordingsTimeShown(app));
    ASSERT_GT(at, 0) << appflow::recordingsTimeShown(app);
    const std::tm standing = localOf(at);
    const int hour = columnOf(app, wheel, 0).value, minute = columnOf(app, wheel, 1).value;
    const int wheelMinutes = hour * 60 + minute;
    const int screenMinutes = standing.tm_hour * 60 + standing.tm_min;
    EXPECT_LE((screenMinutes - wheelMinutes + 24 * 60) % (24 * 60), 1)
        << "the wheel shows " << hour << ":" << minute << ", the screen "
        << appflow::recordingsTimeShown(app);
  }

  // The recording's day tapped, its time (ten seconds in) on the wheel.
  const long picked = base_ + 10;
  const std::tm at = localOf(picked);
  QWidget *cell = dayCell(app, at);
  ASSERT_TRUE(cell) << "no cell of day " << at.tm_mday;
  app.clickAt(cell->mapTo(topOf(app), cell->rect().center()));
  app.pump(0.5);
  ASSERT_TRUE(turnWheelTo(app, at.tm_hour, at.tm_min, at.tm_sec));
  app.pump(0.5);
  app.shot("the recording's day and time picked");
  ASSERT_TRUE(app.click("确定")) << app.screenText();
  ASSERT_TRUE(app.waitUntil([&] { return timeWheel(app) == nullptr; }, 10)) << app.screenText();

  // Plays from there: the pane's covers gone and the time shown within the
  // recording, from the moment picked on.
  ASSERT_TRUE(app.waitUntil(
      [&] {
        const std::vector<appflow::LivePaneShown> panes = appflow::livePanesShown(app);
        const long shown = appflow::desktopMoment(appflow::recordingsTimeShown(app));
        return panes.size() == 1 && panes[0].cell->coverView->isHidden() &&
               panes[0].cell->coverView3->isHidden() && shown >= picked - 3 && shown <= picked + 30;
      },
      60))
      << "shows " << appflow::recordingsTimeShown(app) << ", picked " << picked;
  app.pump(2);
  app.shot("played from the day and time picked");
  const long shown = appflow::desktopMoment(appflow::recordingsTimeShown(app));
  EXPECT_GE(shown, picked - 3) << appflow::recordingsTimeShown(app);
  EXPECT_LE(shown, picked + 30) << appflow::recordingsTimeShown(app);
  EXPECT_TRUE(appflow::waitForPictures(app, 1, 30));
}
