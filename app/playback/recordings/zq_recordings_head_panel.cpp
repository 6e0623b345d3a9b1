// The recordings screen's head bar's buttons: the side menu, back, the
// channel picker, full screen in and out, fisheye mode in and out.
#include "app/playback/recordings/zq_recordings_head_panel.h"

#include <QVariant>

#include "app/kit/screens/zq_base_navigation_controller.h"
#include "app/kit/screens/zq_open.h"
#include "app/kit/screens/zq_storyboard.h"
#include "app/kit/zq_screen_inputs_pickers.h"
#include "app/kit/screens/zq_live_device_orientation.h"
#include "app/panes/zq_video_screen_state.h"
#include "app/panes/screens/zq_live_pane_grid.h"
#include "app/playback/recordings/zq_recordings_fish_eye_requests.h"
#include "app/playback/recordings/zq_recordings_grid_panel.h"
#include "app/playback/recordings/zq_recordings_views_panel.h"
#include "platform/ui/navigation_controller.h"
#include "platform/ui/screen_metrics.h"
#include "platform/ui/side_menu_container.h"

// The host is owned, the state only referenced. The wired pointers start null and are tested
// before each use, so a button pressed before wiring skips that part instead of failing.
ZQRecordingsHeadPanel::ZQRecordingsHeadPanel(std::unique_ptr<ZQRecordingsHeadHost> host,
                                             zq_live::ZQVideoScreenState &state)
    : host_(std::move(host)), state_(state) {}

ZQRecordingsHeadPanel::~ZQRecordingsHeadPanel() = default;

void ZQRecordingsHeadPanel::onLeftNavButtonOnClick() {
  // The cast also gives null when there is no navigation at all, so both that case and a
  // controller of another class fall through to the side menu's container. With neither, the press
  // does nothing.
  if (auto *nav = dynamic_cast<ZQBaseNavigationController *>(host_->navigation()))
    nav->showMenu();
  else if (platform::ui::SideMenuContainer *container = host_->sideMenu())
    container->presentLeftMenuViewController();
}

void ZQRecordingsHeadPanel::wire(ZQRecordingsGridItems &grid) { grid_ = &grid; }

// Only addresses are kept, so the wire overloads can be called in any order and a repeated call
// replaces the earlier panels.
void ZQRecordingsHeadPanel::wire(ZQRecordingsPortraitLayout &layout, ZQRecordingsMadeGrid &madeGrid,
                                 ZQRecordingsToolsRefresh &refresh) {
  layout_ = &layout;
  madeGrid_ = &madeGrid;
  refresh_ = &refresh;
}

void ZQRecordingsHeadPanel::wire(ZQRecordingsFishEyeRequests &fishEye,
                                 ZQRecordingsTimerSwitches &timers) {
  fishEye_ = &fishEye;
  timers_ = &timers;
}

void ZQRecordingsHeadPanel::onLeftNavReturnButtonOnClick() {
  if (platform::ui::NavigationController *nav = host_->navigation())
    nav->popViewControllerAnimated(true);
}

void ZQRecordingsHeadPanel::onRightNavButtonOnClick() {
  // Holding the shared pointer keeps the model alive while both channel lists are built from it.
  const auto model = host_->model();
  if (!model) return;
  // Its choice comes back as "startPlaybackList".
  platform::ui::ViewController *picker = ZQOpen(ZQLiveCameraListInput{
      .purpose = ZQCameraListPurpose::Playback,
      .count = ZQCameraPickCount::Several,
      .delegate = host_->screenView(),
      .recordingChannelList = model->channelListFromCellList(model->getRecordCellList()),
      .existingChannelList = model->channelFlagListFromRecordCellList()});
  // The picker belongs to this method until it is pushed; with no navigation to take it, it is
  // deleted below.
  if (!picker) return;
  if (platform::ui::NavigationController *nav = host_->navigation())
    nav->pushViewController(picker, true);
  else
    delete picker;
}

// ------------------------------------------------------------ full screen

void ZQRecordingsHeadPanel::onFullScreenButtonClick() {
  using platform::ui::Orientation;
  // Read before the write below, which would otherwise leave Portrait as the value to put back.
  // For a device held sideways the sequence is Portrait, full screen on, then sideways again.
  const Orientation held = zq_live_orientation::deviceOrientation(host_->screenView());
  zq_live_orientation::writeDeviceOrientation(host_->screenView(), Orientation::Portrait);
  // Without a wired grid full screen is not entered, but both orientation writes still run.
  if (grid_) grid_->fullScreenModel();
  // Refused while full screen is on: the interface stays upright, the
  // device is still held as before.
  zq_live_orientation::writeDeviceOrientation(host_->screenView(), held);
}

void ZQRecordingsHeadPanel::cancelFullScreenButtonClicked() {
  using platform::ui::Orientation;
  // Cleared first, because orientation changes are refused while full screen is on and the turn
  // below would not take place.
  state_.setFullScreen(false);
  const Orientation held = zq_live_orientation::deviceOrientation(host_->screenView());
  // An upright device makes no turn that would lay the screen out, so this branch does the layout,
  // stops the hide timer and reloads the grid itself.
  if (!platform::ui::ScreenMetrics::isLandscape(held)) {
    if (layout_) layout_->setFrame();
    if (timers_) timers_->closeHideViewTimer();
    // Asks for the grid only if it exists already, so leaving full screen does not create one.
    if (ZQLivePaneGrid *grid = madeGrid_ ? madeGrid_->madeGrid() : nullptr) grid->reloadData();
  } else {
    // Upright and back: the turn to the device's side lays the screen out.
    zq_live_orientation::writeDeviceOrientation(host_->screenView(), Orientation::Portrait);
    // Writing the held side again after Portrait makes it a real change of orientation.
    zq_live_orientation::writeDeviceOrientation(host_->screenView(), held);
  }
  // Runs after either branch, once full screen is off and the layout or turn has been asked for.
  if (refresh_) refresh_->updateButtons();
  if (refresh_) refresh_->setChoseDateView();
}

// The sender is ignored: entering takes no pane or button, so the answering panel must work out
// for itself what to act on.
void ZQRecordingsHeadPanel::onEnterFishEyeModelButtonClick(QPushButton *) {
  if (fishEye_) fishEye_->enter();
}

void ZQRecordingsHeadPanel::onExitFishEyeModeButtonClick(QPushButton *) {
  if (fishEye_) fishEye_->exit();
}
