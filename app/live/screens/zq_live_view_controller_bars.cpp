// The bottom tab bar and the tool columns that take over its buttons in
// landscape and full screen, the button styles and icons per orientation,
// full-screen mode, the bars' auto-hide, and the screen's rotation handling.
#include <QMouseEvent>

#include "app/live/screens/zq_live_view_controller.h"

void ZQLiveViewController::setBottomTabBarViewFrameWithIsPortrait(bool) {}
void ZQLiveViewController::setBottomTabBarViewFrameWithIsFullScreen(bool) {}
void ZQLiveViewController::setButtonFrameWithIsPortrait(bool, QPushButton *) {}
void ZQLiveViewController::setButtonImageInPortrait(bool) {}
void ZQLiveViewController::setImageViewWithPopUpSwitchBoxInPortrait(bool) {}
void ZQLiveViewController::fullScreenModel() {}
void ZQLiveViewController::onFullScreenButtonClick() {}
void ZQLiveViewController::cancelFullScreenButtonClicked() {}
void ZQLiveViewController::setCollectionViewFrameWithFullScreen(bool) {}
void ZQLiveViewController::hiddenStatusBarWithHidden(bool hidden) { statusBarHidden = hidden; }
void ZQLiveViewController::updateFullScreenHidden() {}
void ZQLiveViewController::startHideBottomTabBarTimer() {}
void ZQLiveViewController::hideBottomTabBar() {}
void ZQLiveViewController::hideAction() {}
void ZQLiveViewController::showAction() {}
void ZQLiveViewController::hiddenMiddleView(bool) {}
void ZQLiveViewController::willRotateToInterfaceOrientation(platform::ui::Orientation, double) {}
void ZQLiveViewController::willAnimateRotationToInterfaceOrientation(platform::ui::Orientation,
                                                                     double) {}
void ZQLiveViewController::didRotateFromInterfaceOrientation(platform::ui::Orientation) {}

void ZQLiveViewController::mousePressEvent(QMouseEvent *event) {
  ZQBaseHomeViewController::mousePressEvent(event);
}
