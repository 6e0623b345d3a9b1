// The recordings screen's side of its five timers and of the drive of
// playback along the time line that they call.
#include "app/panes/screens/zq_live_pane_grid.h"
#include "app/playback/recordings/zq_recordings_view_controller.h"

// ----------------------------------------------------------- the timers

namespace {

// Gives the timers their single condition. While isLeaveViewController is set, starting a timer
// creates none, which keeps ticks from beginning on a screen that is being left.
class RecordingsTimersHost : public ZQRecordingsTimersHost {
 public:
  explicit RecordingsTimersHost(ZQRecordingsViewController &screen) : screen_(screen) {}
  bool timersHeld() const override { return screen_.isLeaveViewController; }

 private:
  // Borrowed, so the host must not be used after the screen is gone.
  ZQRecordingsViewController &screen_;
};

}  // namespace

std::unique_ptr<ZQRecordingsTimersHost> zqRecordingsTimersHost(ZQRecordingsViewController &screen) {
  return std::make_unique<RecordingsTimersHost>(screen);
}

namespace {

// Connects the drive of playback with the screen's model, selected pane and time line, all read at
// the time of the call.
class RecordingsDriveHost : public ZQRecordingsDriveHost {
 public:
  explicit RecordingsDriveHost(ZQRecordingsViewController &screen) : s_(screen) {}
  std::shared_ptr<zq_playback::ZQPlaybackModel> model() override { return s_.playbackModel; }
  Pane selectedPane() override { return s_.selectedPane_(); }
  bool streamChanging() override { return s_.isChangingStream; }
  // The flag lives on the screen and not here, so a stream change begun elsewhere on the screen
  // also holds back the drag-play step.
  void setStreamChanging(bool changing) override { s_.isChangingStream = changing; }
  // Hands out the screen's own panel by reference, so what the drive does to it shows on the line
  // directly.
  ZQRecordingsTimeLinePanel &timeLine() override { return s_.timeLinePanel; }

 private:
  ZQRecordingsViewController &s_;
};

}  // namespace

std::unique_ptr<ZQRecordingsDriveHost> zqRecordingsDriveHost(ZQRecordingsViewController &screen) {
  return std::make_unique<RecordingsDriveHost>(screen);
}
