// The head bar's buttons (ZQRecordingsHeadPanel) and the landscape side
// panel: what each reads and calls on the screen.
#include <QMouseEvent>
#include <QPropertyAnimation>
#include <cmath>
#include <initializer_list>

#include "app/foundation/zq_app_storage.h"
#include "app/foundation/zq_public_util.h"
#include "app/kit/screens/zq_base_navigation_controller.h"
#include "app/kit/screens/zq_kit_view_support.h"
#include "app/kit/screens/zq_storyboard.h"
#include "app/kit/screens/zq_live_device_orientation.h"
#include "app/panes/screens/zq_live_layout_support.h"
#include "app/panes/screens/zq_live_pane_grid.h"
#include "app/panes/zq_live_screen_grid.h"
#include "app/live/zq_live_screen_play.h"
#include "app/panes/zq_play_time_alert_tool.h"
#include "app/playback/screens/zq_record_slider_catcher.h"
#include "app/playback/recordings/zq_recordings_view_controller.h"
#include "app/playback/zq_record_bars_layout.h"
#include "app/playback/zq_record_player.h"
#include "app/playback/zq_recordings_screen_panels.h"
#include "platform/foundation/main_queue.h"
#include "platform/ui/animations.h"
#include "platform/ui/navigation_controller.h"
#include "platform/ui/screen_metrics.h"
#include "platform/ui/side_menu_container.h"

namespace {

// Keeps nothing but a reference and asks the screen again on each call, so a model or navigation
// controller that the screen changes later is seen by the head panel without building a new host.
class RecordingsHeadHost : public ZQRecordingsHeadHost {
 public:
  // The screen is held by reference and not owned, so the host must not outlive it.
  explicit RecordingsHeadHost(ZQRecordingsViewController &screen) : s_(screen) {}
  QWidget *screenView() override { return &s_; }
  // The shared pointer goes back by value: a caller that keeps it keeps that model alive, even if
  // the screen takes another one meanwhile.
  std::shared_ptr<zq_playback::ZQPlaybackModel> model() override { return s_.playbackModel; }
  platform::ui::NavigationController *navigation() override { return s_.navigationController(); }
  platform::ui::SideMenuContainer *sideMenu() override { return s_.sideMenuContainer(); }

 private:
  ZQRecordingsViewController &s_;
};

}  // namespace

// The caller owns the host and sees just the interface, since the concrete class is local to this
// file.
std::unique_ptr<ZQRecordingsHeadHost> zqRecordingsHeadHost(ZQRecordingsViewController &screen) {
  return std::make_unique<RecordingsHeadHost>(screen);
}

// ------------------------------------------------------------ side panels

namespace {

// The slide needs no more than the widget it moves panels on, so this host offers neither model
// nor navigation.
class RecordingsSideSlideHost : public ZQRecordingsSideSlideHost {
 public:
  explicit RecordingsSideSlideHost(ZQRecordingsViewController &screen) : s_(screen) {}
  QWidget *screenView() override { return &s_; }

 private:
  ZQRecordingsViewController &s_;
};

}  // namespace

// Same ownership as the head host above: the caller owns the result, and the screen must live
// longer than it.
std::unique_ptr<ZQRecordingsSideSlideHost> zqRecordingsSideSlideHost(
    ZQRecordingsViewController &screen) {
  return std::make_unique<RecordingsSideSlideHost>(screen);
}
