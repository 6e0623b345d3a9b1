// The recordings screen's side of the selected pane's sound, its speed and
// the play of the page (ZQRecordingsPlayPanel).
#include "app/foundation/qmtk_presenter.h"
#include "app/foundation/zq_app_storage.h"
#include "app/foundation/zq_public_util.h"
#include "app/kit/screens/zq_custom_alert_view.h"
#include "app/panes/screens/zq_live_pane_grid.h"
#include "app/live/zq_live_talk_manager.h"
#include "app/panes/zq_play_time_alert_tool.h"
#include "app/playback/widgets/zq_record_bar_pictures.h"
#include "app/playback/screens/zq_record_talk_to_sound.h"
#include "app/playback/recordings/zq_recordings_view_controller.h"
#include "app/playback/zq_playback_speed.h"
#include "app/playback/zq_record_player.h"
#include "app/playback/zq_recordings_screen_controls.h"
#include "platform/foundation/dispatch.h"
#include "platform/foundation/localizer.h"
#include "platform/foundation/logger.h"
#include "platform/foundation/main_queue.h"

namespace {

// Gives the sound panel its narrow way back into the screen: every getter reads the screen's
// current member when called and caches nothing. That matters because the model and the button set
// are made during set-up, so a host built before then still hands out the real objects afterwards,
// and null until then.
class RecordingsSoundHost : public ZQRecordingsSoundHost {
 public:
  explicit RecordingsSoundHost(ZQRecordingsViewController &screen) : s_(screen) {}
  ZQrecordButton *tools() override { return s_.tools(); }
  std::shared_ptr<zq_playback::ZQPlaybackModel> model() override { return s_.playbackModel; }
  Pane selectedPane() override { return s_.selectedPane_(); }
  // Work still queued when the screen goes is dropped, so nothing that must run, such as a
  // release, can depend on it.
  void later(std::function<void()> work) override { s_.onMainQueue_(std::move(work)); }

 private:
  // Borrowed, not owned: the host must not outlive the screen.
  ZQRecordingsViewController &s_;
};

}  // namespace

// The concrete host is local to this file, so callers reach it only through the interface; the
// caller owns the result.
std::unique_ptr<ZQRecordingsSoundHost> zqRecordingsSoundHost(ZQRecordingsViewController &screen) {
  return std::make_unique<RecordingsSoundHost>(screen);
}

namespace {

class RecordingsSpeedHost : public ZQRecordingsSpeedHost {
 public:
  explicit RecordingsSpeedHost(ZQRecordingsViewController &screen) : s_(screen) {}
  ZQrecordButton *tools() override { return s_.tools(); }
  QWidget *screenView() override { return &s_; }
  std::shared_ptr<zq_playback::ZQPlaybackModel> model() override { return s_.playbackModel; }
  Pane selectedPane() override { return s_.selectedPane_(); }
  QWidget *calendarPanel() override { return s_.calendar.dateTimeView(); }
  ZQPinchButton *sliderButton() override { return s_.zoomSlider.sliderButton(); }
  // Geometry is in the coordinates of the bar's parent widget, as is the full-screen bar's below;
  // both bars are dereferenced unchecked, so their getters must return a view.
  QRect timeBarFrame() override { return s_.views.timeBgView()->geometry(); }
  QRect fullScreenBarFrame() override { return s_.bars.fullSreenToolView()->geometry(); }

 private:
  ZQRecordingsViewController &s_;
};

}  // namespace

std::unique_ptr<ZQRecordingsSpeedHost> zqRecordingsSpeedHost(ZQRecordingsViewController &screen) {
  return std::make_unique<RecordingsSpeedHost>(screen);
}

namespace {

// Besides lookups, this host lets the play panel change one piece of screen state, the
// stream-change flag.
class RecordingsPlayHost : public ZQRecordingsPlayHost {
 public:
  explicit RecordingsPlayHost(ZQRecordingsViewController &screen) : s_(screen) {}
  std::shared_ptr<zq_playback::ZQPlaybackModel> model() override { return s_.playbackModel; }
  Pane selectedPane() override { return s_.selectedPane_(); }
  // Null until the grid exists, so callers check it before use.
  ZQLiveCollectionViewCell *selectedCell() override { return s_.selectedCell_(); }
  std::shared_ptr<ZQRecordDataBeanDelegate> paneDelegate() override { return s_.paneDelegate_; }
  // Already true while the screen is still animating out, earlier than isLeaveViewController,
  // which waits for viewDidDisappear.
  bool disappearing() override { return s_.isViewDisappear; }
  // Only lowers the flag; this host offers no way to raise it.
  void streamChangeEnded() override { s_.isChangingStream = false; }

 private:
  ZQRecordingsViewController &s_;
};

}  // namespace

std::unique_ptr<ZQRecordingsPlayHost> zqRecordingsPlayHost(ZQRecordingsViewController &screen) {
  return std::make_unique<RecordingsPlayHost>(screen);
}
