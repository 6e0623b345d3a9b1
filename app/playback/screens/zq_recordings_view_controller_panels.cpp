// The navigation and full-screen buttons and the landscape side panel.
#include <QMouseEvent>
#include <QPropertyAnimation>
#include <cmath>
#include <initializer_list>

#include "app/foundation/zq_app_storage.h"
#include "app/foundation/zq_public_util.h"
#include "app/kit/screens/zq_base_navigation_controller.h"
#include "app/kit/screens/zq_kit_view_support.h"
#include "app/kit/screens/zq_storyboard.h"
#include "app/live/screens/zq_live_device_orientation.h"
#include "app/panes/screens/zq_live_layout_support.h"
#include "app/panes/screens/zq_live_pane_grid.h"
#include "app/panes/zq_live_screen_grid.h"
#include "app/live/zq_live_screen_play.h"
#include "app/panes/zq_play_time_alert_tool.h"
#include "app/playback/screens/zq_record_slider_catcher.h"
#include "app/playback/screens/zq_recordings_view_controller.h"
#include "app/playback/zq_record_bars_layout.h"
#include "app/playback/zq_record_player.h"
#include "app/playback/zq_recordings_screen_panels.h"
#include "platform/foundation/main_queue.h"
#include "platform/ui/animations.h"
#include "platform/ui/navigation_controller.h"
#include "platform/ui/screen_metrics.h"
#include "platform/ui/side_menu_container.h"

// Handles the head bar's buttons and the switch into and out of full screen, and gives the
// landscape side panel its access to the screen. Full-screen changes go through the device
// orientation: it is read first, written as portrait, then written back, so the turn itself can
// lay out the screen. When the device is upright no such turn comes, and the layout is called
// directly. The side panel works through a small host adapter that forwards to the bars, the time
// bar and the zoom button.
void ZQRecordingsViewController::onLeftNavButtonOnClick() {
  if (auto *nav = dynamic_cast<ZQBaseNavigationController *>(navigationController()))
    nav->showMenu();
  else if (platform::ui::SideMenuContainer *container = sideMenuContainer())
    container->presentLeftMenuViewController();
}

void ZQRecordingsViewController::onLeftNavReturnButtonOnClick() {
  if (platform::ui::NavigationController *nav = navigationController())
    nav->popViewControllerAnimated(true);
}

void ZQRecordingsViewController::onRightNavButtonOnClick() {
  const Model model = playbackModel;
  if (!model) return;
  // The picker has no owner until it is pushed, so each way out of this method must either push it
  // or delete it.
  platform::ui::ViewController *picker =
      ZQStoryboard::ZQInstantiateViewControllerWithidentifier("ZQLiveCameraListViewController");
  if (!picker) return;
  // Its choice comes back as "startPlaybackList".
  picker->setProperty("cameraListTypeMode", 1);
  // Properties go by name: Qt quietly adds a dynamic property if the name isn't declared, so a
  // misspelt one gives no error here. All are set before the push, so the picker has them when it
  // appears.
  picker->setProperty(
      "recordingChannelList",
      QVariant::fromValue(model->channelListFromCellList(model->getRecordCellList())));
  // Passed as a bare QObject pointer, which keeps nothing alive.
  picker->setProperty("delegate", QVariant::fromValue<QObject *>(this));
  picker->setProperty("cameraListMode", 1);
  picker->setProperty("existingChannelList",
                      QVariant::fromValue(model->channelFlagListFromRecordCellList()));
  if (platform::ui::NavigationController *nav = navigationController())
    nav->pushViewController(picker, true);
  else
    delete picker;
}

// ------------------------------------------------------------ full screen

void ZQRecordingsViewController::onFullScreenButtonClick() {
  using platform::ui::Orientation;
  // Read before the first write; read later, it would give Portrait and the real orientation would
  // be lost.
  const Orientation held = zq_live_orientation::deviceOrientation(this);
  zq_live_orientation::writeDeviceOrientation(this, Orientation::Portrait);
  gridPanel.fullScreenModel();
  // Refused while full screen is on: the interface stays upright, the
  // device is still held as before.
  zq_live_orientation::writeDeviceOrientation(this, held);
}

void ZQRecordingsViewController::cancelFullScreenButtonClicked() {
  using platform::ui::Orientation;
  // Full screen ends first because setFrame, updateButtons and setChoseDateView all read the flags
  // to choose frames and pictures.
  zqSetLiveFullScreen(false);
  const Orientation held = zq_live_orientation::deviceOrientation(this);
  // Held upright, the device gives no turn that would lay out the screen, so the portrait layout
  // is applied here.
  if (!platform::ui::ScreenMetrics::isLandscape(held)) {
    views.setFrame();
    timers.closeHideViewTimer();
    // setFrame doesn't reload the grid. The field is tested rather than the accessor called, so a
    // grid that doesn't exist is skipped.
    if (views.collectionView_) views.collectionView_->reloadData();
  } else {
    // Upright and back: the turn to the device's side lays the screen out.
    zq_live_orientation::writeDeviceOrientation(this, Orientation::Portrait);
    zq_live_orientation::writeDeviceOrientation(this, held);
  }
  // Done after either branch, since the button pictures and the date chooser depend on the mode
  // just left.
  views.updateButtons();
  views.setChoseDateView();
}

// ------------------------------------------------------------ side panels

namespace {

// Holds a plain reference to the screen, which must outlive it.
class RecordingsSideSlideHost : public ZQRecordingsSideSlideHost {
 public:
  explicit RecordingsSideSlideHost(ZQRecordingsViewController &screen) : s_(screen) {}
  QWidget *screenView() override { return &s_; }
  bool isFishEyePanel(QWidget *view) override {
    // The second test matters when no fisheye view exists: a null view would otherwise equal the
    // null field and count as the panel.
    return view == s_.fisheye.fishEyeView_ && s_.fisheye.fishEyeView_;
  }
  bool zoomSliderOpen() override { return s_.zoomSlider.sliderButton()->isChecked(); }
  int timeBarHeight() override { return s_.views.timeBgView()->height(); }
  // The zoom button is placed in the screen's coordinates, not the bar's, so hiding the bar alone
  // would leave it floating. The two are always switched together.
  void showTimeBarAndZoom(bool shown) override {
    s_.zoomSlider.sliderButton()->setVisible(shown);
    s_.views.timeBgView()->setVisible(shown);
  }
  void hideBars() override { s_.bars.hideLandView(); }
  void showBars() override { s_.bars.showLandView(); }

 private:
  ZQRecordingsViewController &s_;
};

}  // namespace

// Gives the caller ownership of the adapter through its interface.
std::unique_ptr<ZQRecordingsSideSlideHost> zqRecordingsSideSlideHost(
    ZQRecordingsViewController &screen) {
  return std::make_unique<RecordingsSideSlideHost>(screen);
}
