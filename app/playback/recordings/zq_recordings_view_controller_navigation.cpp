// The screen's side of the tool-bar buttons (ZQRecordingsToolButtonsPanel)
// and of the way to segment playback and back (ZQRecordingsSegmentPanel).
#include "app/foundation/qmtk_presenter.h"
#include "app/foundation/zq_app_storage.h"
#include "app/foundation/zq_public_util.h"
#include "app/kit/screens/zq_base_navigation_controller.h"
#include "app/kit/screens/zq_kit_view_support.h"
#include "app/kit/screens/zq_storyboard.h"
#include "app/panes/screens/zq_live_pane_grid.h"
#include "app/panes/screens/zq_pane_player_view.h"
#include "app/panes/zq_play_time_alert_tool.h"
#include "app/playback/screens/zq_record_live_jump.h"
#include "app/playback/recordings/zq_recordings_view_controller.h"
#include "app/playback/segments/zq_section_recording_view_controller.h"
#include "app/playback/zq_playback_speed.h"
#include "app/playback/zq_record_player.h"
#include "app/playback/zq_recordings_screen_panels.h"
#include "app/system/zq_channel_info_manger.h"
#include "platform/foundation/dispatch.h"
#include "platform/foundation/localizer.h"
#include "platform/foundation/logger.h"
#include "platform/foundation/main_queue.h"
#include "platform/ui/navigation_controller.h"
#include "platform/ui/side_menu_container.h"

// ----------------------------------------------------------- tool bar

namespace {

// Adapter through which the tool-button panel reaches the screen. It keeps no state of its own:
// each call reads or changes the screen's current fields, so the panel sees a model or selection
// that has changed since.
class RecordingsToolButtonsHost : public ZQRecordingsToolButtonsHost {
 public:
  explicit RecordingsToolButtonsHost(ZQRecordingsViewController &screen) : s_(screen) {}
  std::shared_ptr<zq_playback::ZQPlaybackModel> model() override { return s_.playbackModel; }
  Pane selectedPane() override { return s_.selectedPane_(); }
  platform::ui::ViewController &screen() override { return s_; }
  bool streamChanging() override { return s_.isChangingStream; }
  void setStreamChanging(bool changing) override { s_.isChangingStream = changing; }
  // Puts the screen in its empty state. The three timers are closed before the time line is reset,
  // and the grid is reloaded last. Tools and model may be null, so both are checked.
  void panesEmptied() override {
    s_.timers.closePlayTimer();
    s_.timers.closeTimeLineTimer();
    s_.timers.closeProofreadTimer();
    s_.bars.headView()->fullScreenButton()->hide();
    s_.bars.headView()->fishEyeModelButton()->hide();
    // No date at all, in contrast to a date at the start of the epoch.
    s_.timeLinePanel.initTimeWithDate(std::nullopt);
    if (s_.tools()) s_.tools()->setEnableForButtonWithEnable(nullptr);
    if (s_.playbackModel) s_.gridPanel.showCurrentPage(s_.playbackModel->getCurrentPageNum());
    s_.views.collectionView()->reloadData();
  }
  // The lighter update: grid, buttons and date chooser, with the timers and the time line left
  // alone.
  void refresh() override {
    s_.views.collectionView()->reloadData();
    s_.views.updateButtons();
    s_.views.setChoseDateView();
  }

 private:
  // A plain reference, so the screen has to outlive this host.
  ZQRecordingsViewController &s_;
};

}  // namespace

// The class is local to this file, so this is how others get one. The caller owns the result.
std::unique_ptr<ZQRecordingsToolButtonsHost> zqRecordingsToolButtonsHost(
    ZQRecordingsViewController &screen) {
  return std::make_unique<RecordingsToolButtonsHost>(screen);
}

// ------------------------------------------------------------ segments

namespace {

// The same kind of adapter for the segment panel, with the navigation stack and the fisheye panel
// added.
class RecordingsSegmentHost : public ZQRecordingsSegmentHost {
 public:
  explicit RecordingsSegmentHost(ZQRecordingsViewController &screen) : s_(screen) {}
  std::shared_ptr<zq_playback::ZQPlaybackModel> model() override { return s_.playbackModel; }
  Pane selectedPane() override { return s_.selectedPane_(); }
  platform::ui::NavigationController *navigation() override { return s_.navigationController(); }
  // Runs the work later through the screen's own main-queue helper, not inside this call.
  void later(std::function<void()> work) override { s_.onMainQueue_(std::move(work)); }
  // The screen's own panel, not a copy: changes made through it show on the screen.
  ZQRecordingsFishEyePanel &fisheye() override { return s_.fisheye; }

 private:
  ZQRecordingsViewController &s_;
};

}  // namespace

// The caller owns the host, which refers to the screen and must not be used after it.
std::unique_ptr<ZQRecordingsSegmentHost> zqRecordingsSegmentHost(
    ZQRecordingsViewController &screen) {
  return std::make_unique<RecordingsSegmentHost>(screen);
}
