// Fisheye mode: one pane, the fisheye bars and the fisheye panel, and the
// calls between the screen and the panel.
#include "app/live/screens/zq_live_view_controller.h"

void ZQLiveViewController::onEnterFishEyeModelButtonClick(QPushButton *) {}
void ZQLiveViewController::onExitFishEyeModeButtonClick() {}
void ZQLiveViewController::setFishEyeModelWithIsFishEyeModel(bool) {}
void ZQLiveViewController::setFishEyeHeadViewFrameWithIsPortrait(bool) {}
void ZQLiveViewController::setFishEyeMiddleBottomFrameWithIsPortrait(bool) {}
void ZQLiveViewController::showFishEyeView() {}
void ZQLiveViewController::hideFishEyeView() {}
void ZQLiveViewController::hidePortraitFishEyeView() {}
void ZQLiveViewController::hideFishEyeViewWithTouch(QPointF) {}
bool ZQLiveViewController::selectBtnOnClicked(QPushButton *) { return false; }
void ZQLiveViewController::startPanGestureMove(QPointF) {}
void ZQLiveViewController::didPanGestureMoveOffset(QPointF) {}
void ZQLiveViewController::endPanGestureMove(QPointF) {}
zq_live::ZQFishEyeView *ZQLiveViewController::fishEyeView() { return fishEyeView_; }
QWidget *ZQLiveViewController::fisheyeMarkView() { return fisheyeMarkView_; }
QPushButton *ZQLiveViewController::fishEyeButton() { return fishEyeButton_; }
