// The channel picker's two layouts, its panels placed in them; the frames
// come from app/devices' zq_live_camera_list_rules.h.
#include <algorithm>

#include "app/pickers/screens/zq_live_camera_list_view_controller.h"
#include "app/kit/screens/zq_kit_style.h"
#include "app/kit/screens/zq_kit_text.h"
#include "app/kit/screens/zq_kit_view_support.h"
#include "app/kit/screens/zq_live_device_orientation.h"
#include "app/panes/screens/zq_live_layout_support.h"
#include "app/playback/zq_recordings_screen_camlist.h"

void ZQLiveCameraListViewController::viewDidLayoutSubviews() {
  ZQCameraListViewController::viewDidLayoutSubviews();
  if (!isViewLoaded() || !containView) return;
  // Every pass lays out for the orientation the window shows: a turn of
  // the window is a rotation.
  layoutFor(platform::ui::ScreenMetrics::isLandscape(
      zq_live_orientation::interfaceOrientation(window())));
}

void ZQLiveCameraListViewController::layoutFor(bool landscape) {
  if (startTimePanel) startTimePanel->calculateCurrentMonthRows();
  if (landscape)
    setLandFrame();
  else
    setFrame();
}

void ZQLiveCameraListViewController::setFrame() {
  isLandScreen = false;
  applyFrames_();
}

void ZQLiveCameraListViewController::setLandFrame() {
  isLandScreen = true;
  applyFrames_();
}

void ZQLiveCameraListViewController::applyFrames_() {
  const bool open = eventTypesPanel && eventTypesPanel->isOpen();
  const zqdevices::ZQLivePickerFrames f =
      zqdevices::zqLivePickerFrames(zq_live_layout::profile(), isLandScreen, kind(),
                                    startTimePanel ? startTimePanel->extraHeight : 0, open);
  const int W = width();
  // The head bar with the search field between the bar buttons' room.
  ZQBaseNavigationBar *bar = navigationBar();
  const int head = static_cast<int>(f.headHeight), margin = static_cast<int>(f.barMargin);
  bar->setMetrics(head, margin, margin);
  bar->setGeometry(0, 0, W, head);
  const int rowTop = head - 44;
  rightBarButton->setGeometry(W - margin - 60 + 8, rowTop, 44, 44);
  searchPanel->layout(margin + 60, rowTop, W - 2 * margin - 120);

  containView->setGeometry(zq_live_layout::toRect(f.container));
  treeView()->setGeometry(zq_live_layout::toRect(f.tree));
  // The bar's white runs on under the home indicator's inset.
  QRect barFrame = zq_live_layout::toRect(f.bar);
  barFrame.setHeight(barFrame.height() + static_cast<int>(f.bottomInset));
  bottomBar->setGeometry(barFrame);
  lineView->setGeometry(0, 0, bottomBar->width(), 1);
  startLiveButton->setGeometry(margin, 1, std::max(0, bottomBar->width() - 2 * margin),
                               std::max(0, static_cast<int>(f.bottomBar) - 1));
  bottomBar->raise();
  // The dimming view and the panel stay over everything while shown.
  if (startTimePanel) startTimePanel->keepOnTop();
  if (treeRowInset != margin) {
    treeRowInset = margin;
    reloadTreeViewWithAnimationDisabled();
  }
  if (!isPlayback()) return;

  eventTypesPanel->layout(containView->width(), containView->height(), margin, isLandScreen);
  startTimePanel->layout(f, rect(), isLandScreen);
}
