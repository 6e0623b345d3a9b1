// The channel picker's two layouts; the frames come from
// zq_recordings_screen_camlist.h.
#include "app/kit/screens/zq_kit_style.h"
#include "app/foundation/zq_public_util.h"
#include "app/kit/screens/zq_kit_text.h"
#include "app/kit/screens/zq_kit_view_support.h"
#include "app/kit/screens/zq_live_device_orientation.h"
#include "app/panes/screens/zq_live_layout_support.h"
#include "app/playback/camera_list/zq_recording_camera_list_view_controller.h"
#include "app/playback/zq_recordings_screen_camlist.h"
#include "platform/ui/navigation_controller.h"

// Places the head bar, the container, the date-time panel and the add-device chooser for portrait
// or landscape. A layout pass reads the window's orientation into isLandScreen and goes on to
// layoutForOrientation, which other callers enter directly with the flag as it stands. From there
// setFrame or setLandFrame computes one set of frames and shares it among the head, the container
// and the date-time panel, so their edges agree.
void ZQRecordingCameraListViewController::viewDidLayoutSubviews() {
  ZQCameraListViewController::viewDidLayoutSubviews();
  if (!isViewLoaded() || !conTainerView) return;
  // Every pass lays out again for the orientation the window shows: a turn
  // of the window is a rotation.
  isLandScreen =
      platform::ui::ScreenMetrics::isLandscape(zq_live_orientation::interfaceOrientation(window()));
  layoutForOrientation();
}

void ZQRecordingCameraListViewController::layoutForOrientation() {
  // Done first because the frames computed next read the panel's extraHeight, which has to suit
  // the month on show.
  dateTime_->calculateCurrentMonthRows();
  if (isLandScreen)
    setLandFrame();
  else
    setFrame();
}

void ZQRecordingCameraListViewController::setFrame() {
  isLandScreen = false;
  const auto frames = zq_playback::zqCameraListFrames(
      zq_live_layout::profile(), false, dateTime_->extraHeight, recordTypes_->isOpen());
  headViewHgConstrait = frames.headHeight;
  leftBarBtnLeftConstrait = rightBarBtnRightConstrait = frames.barInset;
  layoutHead_();
  layoutContainer_(frames);
  dateTime_->layout(frames, rect(), isLandScreen);
  const QSize screen = zqkit::screenSize();
  // Portrait fills the screen below the head: a head of 64 on a screen 667 high leaves 603.
  chooseAddDeviceTypeView()->setGeometry(0, static_cast<int>(frames.headHeight), screen.width(),
                                         screen.height() - static_cast<int>(frames.headHeight));
}

void ZQRecordingCameraListViewController::setLandFrame() {
  isLandScreen = true;
  const auto frames = zq_playback::zqCameraListFrames(
      zq_live_layout::profile(), true, dateTime_->extraHeight, recordTypes_->isOpen());
  headViewHgConstrait = frames.headHeight;
  leftBarBtnLeftConstrait = rightBarBtnRightConstrait = frames.barInset;
  layoutHead_();
  layoutContainer_(frames);
  if (platform::ui::NavigationController *navigation = navigationController())
    navigation->setNavigationBarHidden(true);
  dateTime_->layout(frames, rect(), isLandScreen);
  ZQChooseAddDeviceTypeView *chooser = chooseAddDeviceTypeView();
  // Landscape keeps the chooser's own size and aligns it right: 200 wide on a screen of 812 puts
  // it at x 612.
  chooser->move(zqkit::screenSize().width() - chooser->width(), 64);
}

void ZQRecordingCameraListViewController::layoutHead_() {
  ZQBaseNavigationBar *bar = navigationBar();
  const int head = static_cast<int>(headViewHgConstrait);
  const int left = static_cast<int>(leftBarBtnLeftConstrait);
  const int right = static_cast<int>(rightBarBtnRightConstrait);
  bar->setMetrics(head, left, right);
  bar->setGeometry(0, 0, width(), head);
  // The buttons sit in the head's lowest 44 points, so a head of 64 starts the row at 20.
  const int rowTop = head - 44;
  rightBarButton->setGeometry(width() - right - 60 + 8, rowTop, 44, 44);
  // The search field between the bar buttons' room of 60 on each side.
  search_->layout(left + 60, rowTop, width() - left - right - 120);
}

void ZQRecordingCameraListViewController::layoutContainer_(
    const zq_playback::ZQCameraListFrames &frames) {
  const int head = static_cast<int>(frames.headHeight);
  // A screen still shorter than the head gives the container height 0 instead of a negative one.
  conTainerView->setGeometry(0, head, width(), std::max(0, height() - head));
  const int inset = static_cast<int>(frames.barInset);
  recordTypes_->layout(conTainerView->width(), inset);
  // The tree is the container's child, so its frame counts from the container's corner.
  treeView()->setGeometry(zq_live_layout::toRect(frames.tree));
  // Layout passes are frequent, so rows are reloaded only when the inset differs. It is stored
  // before the reload so that the new rows can use it.
  if (treeRowInset != inset) {
    treeRowInset = inset;
    reloadTreeViewWithAnimationDisabled();
  }
}
