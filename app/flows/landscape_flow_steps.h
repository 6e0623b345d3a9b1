// What the landscape window's flows share: the widgets the window shows by
// name and where, the pointer left to rest until a screen's bars hid, and
// the simulated recorder whose recording the replay server plays, with the
// recordings screen's time and panes as the window shows them.
#pragma once

#include <gtest/gtest.h>

#include <QImage>
#include <QRect>
#include <QString>
#include <ctime>
#include <functional>
#include <string>

#include "app/flows/flow_app.h"
#include "app/flows/flow_support.h"
#include "app/shell/screens/zq_app_window.h"
#include "testsupport/peer_process.h"
#include "testsupport/playback_fixture.h"

class QWidget;
class ZQRecordingsViewController;
class ZQTimeLineView;
namespace platform::ui {
class WheelPicker;
}

namespace appflow::land {

// The shown widget of that object name, not under another widget.
QWidget *shownNamed(FlowApp &app, const char *name);
// Where it is in the window; empty when none shows.
QRect rectOfShown(FlowApp &app, const char *name);

// The visible widget of type T (of that object name, when given) the
// window shows, some of it not covered; the first found.
template <typename T>
T *shownOf(FlowApp &app, const char *name = nullptr) {
  for (QWidget *w : static_cast<QWidget *>(app.window())->findChildren<QWidget *>())
    if (auto *t = dynamic_cast<T *>(w);
        t && t->isVisible() && !t->visibleRegion().isEmpty() && (!name || w->objectName() == name))
      return t;
  return nullptr;
}

// The pointer left to rest over the picture, in the window's middle, until
// `barsShown` says the bars have hidden. Panes whose streams are still
// starting show the bars again as each comes up, which on a loaded machine
// takes a while.
::testing::AssertionResult barsHideAtRest(FlowApp &app, const std::string &step,
                                          const std::function<bool()> &barsShown);

// Where, in `r` of the window's picture, the pixels hold `colour` (each
// channel within 40): their bounding rectangle, empty when fewer than
// `atLeast` do.
QRect drawnIn(const QImage &picture, QRect r, QColor colour, int atLeast = 40);

// The shown recordings screen; null while none shows.
ZQRecordingsViewController *recordingsShown(FlowApp &app);
// The date and time the recordings screen shows ("yyyy-MM-dd HH:mm:ss"),
// also while its bars are hidden; empty when it shows none.
std::string recordingsTimeEvenHidden(FlowApp &app);
// The recordings screen's bars: its head bar and tool columns.
bool recordingsBarsShown(FlowApp &app);
// The recordings screen's time line, while it shows.
ZQTimeLineView *timeLineShown(FlowApp &app);
// The calendar's time wheel shows.
bool calendarWheelShown(FlowApp &app);
// The calendar panel's time wheel, while it shows.
platform::ui::WheelPicker *calendarTimeWheel(FlowApp &app);
// The wheel's component `c` as it shows its chosen row: the number and
// where its column is in the window.
struct WheelColumn {
  int value = -1;
  QRect rect;
};
WheelColumn wheelColumnOf(FlowApp &app, platform::ui::WheelPicker *wheel, int c);
// The calendar's time wheel's three columns turned, notch by notch of the
// mouse wheel as a hand does, to hour, minute and second.
::testing::AssertionResult turnWheelTo(FlowApp &app, int hour, int minute, int second);
// A pane of the recordings screen plays: its covers gone, a time shown.
bool aRecordingPanePlays(FlowApp &app);
// What the panes' message covers say, for a failure's report.
std::string paneMessages(FlowApp &app);

// A flow on the simulated recorder and the replay server of its one
// recording, two minutes long unless the flow says otherwise, that began a
// minute and a half before the flow.
class RecorderReplayFlow : public AppCameraFlow {
 protected:
  // A recording of that many seconds, from a minute and a half ago.
  explicit RecorderReplayFlow(int seconds = 120) : seconds_(seconds), recording_{"h264", seconds} {}
  void SetUp() override;
  void TearDown() override;
  bool startReplay(int port);
  // The program started on the recorder in a window of that size.
  FlowOptions options(const char *window) const;
  // From here the recorder hands out the replay server's addresses, and
  // its one recording.
  void recordingsOnTheRecorder();
  // From live view, as the narrow window opens it, to the recordings: live
  // view offers 查看回放 and shows a picture, the recordings are put on the
  // recorder, 查看回放 is clicked and a recording pane plays.
  ::testing::AssertionResult recordingsFromLiveView(FlowApp &app);

  testsupport::PeerProcess replay_;
  const int seconds_;
  testsupport::PlaybackRecording recording_;
  const long base_ = static_cast<long>(std::time(nullptr)) - 90;
  int replayPort_ = 0;
};

}  // namespace appflow::land
