// The segment playing screen's one-pane grid and its cell's events,
// fisheye mode with its panel and mark view, and the restart after a
// device was edited.
#include "app/playback/screens/zq_section_record_playing_view_controller.h"

// Answers the grid's cell, scroll, drag and pan events and the fisheye calls with bodies that do
// nothing or return a fixed value, as this screen shows a single pane. A call that lands here
// therefore changes no state. The few bodies with an effect on the caller pass something on: a
// completion is run, a pane is handed back, or a view pointer is read from its field. Code that
// needs fisheye behaviour on this screen goes through the fishEye_ member, as the layout and the
// render tick do.
void ZQSectionRecordPlayingViewController::configureCell(ZQLiveCollectionViewCell *, int64_t) {}
// A default QSize is -1 by -1, which Qt counts as invalid, not as a zero size. A caller must not
// use it as a real cell size.
QSize ZQSectionRecordPlayingViewController::sizeForItemAtIndexPath(int64_t) const { return {}; }
// Half a unit on each side takes one off the width and one off the height: a pane area of 375 by
// 300 leaves 374 by 299.
QMarginsF ZQSectionRecordPlayingViewController::insetForSectionAtIndex() const {
  return {0.5, 0.5, 0.5, 0.5};
}
void ZQSectionRecordPlayingViewController::scrollViewDidScroll() {}
void ZQSectionRecordPlayingViewController::scrollViewDidEndDecelerating() {}
bool ZQSectionRecordPlayingViewController::checkRecordSelectCell() { return false; }
void ZQSectionRecordPlayingViewController::screenNumberTo1FromNumber(uint64_t, ZQPaneIndexPath) {}
void ZQSectionRecordPlayingViewController::didSelectedCellWithIndexPath(ZQPaneIndexPath) {}
void ZQSectionRecordPlayingViewController::refreshCellWithIndexPath(ZQPaneIndexPath) {}
void ZQSectionRecordPlayingViewController::onEnterFishEyeModelButtonClick(QPushButton *) {}
void ZQSectionRecordPlayingViewController::startPanGestureMove(QPointF) {}
void ZQSectionRecordPlayingViewController::didPanGestureMoveOffset(QPointF) {}
void ZQSectionRecordPlayingViewController::endPanGestureMove(QPointF) {}
void ZQSectionRecordPlayingViewController::updateLiveScreenYUVData() {}
void ZQSectionRecordPlayingViewController::addButtonClickedWithIndexPath(ZQPaneIndexPath) {}
void ZQSectionRecordPlayingViewController::willDragCellWithGestureRecognizer(QPointF) {}
void ZQSectionRecordPlayingViewController::startDragCellWithGestureRecognizer(QPointF) {}
void ZQSectionRecordPlayingViewController::didDragCellWithGestureRecognizer(QPointF) {}
void ZQSectionRecordPlayingViewController::cancelledDragCellWithGestureRecognizer(QPointF) {}
bool ZQSectionRecordPlayingViewController::selectBtnOnClicked(QPushButton *) { return false; }
void ZQSectionRecordPlayingViewController::switchSDKToStopPlayDevice(
    const Device &, std::function<void()> complete) {
  // The device is not touched, but the completion still has to run or a caller waiting on it would
  // stall. It runs on the caller's thread before this method returns. The check is needed because
  // calling an empty std::function throws.
  if (complete) complete();
}
void ZQSectionRecordPlayingViewController::onExitFishEyeModeButtonClick(QPushButton *) {}
void ZQSectionRecordPlayingViewController::showFishEyeView() {}
void ZQSectionRecordPlayingViewController::hideFishEyeView() {}
void ZQSectionRecordPlayingViewController::hideFishEyeViewWithTouch(QPointF) {}
void ZQSectionRecordPlayingViewController::hidePortraitFishEyeView() {}
void ZQSectionRecordPlayingViewController::setFishEyeModelWithIsFishEyeModel(bool) {}
void ZQSectionRecordPlayingViewController::setFishEyeHeadViewFrameWithIsPortrait(bool) {}
void ZQSectionRecordPlayingViewController::setFishEyeMiddleBottomFrameWithIsPortrait(bool) {}
// This reads the field and makes nothing, so a caller has to be ready for null.
zq_live::ZQFishEyeView *ZQSectionRecordPlayingViewController::fishEyeView() { return fishEyeView_; }
QWidget *ZQSectionRecordPlayingViewController::fisheyeMarkView() { return fisheyeMarkView_; }
void ZQSectionRecordPlayingViewController::onDeviceStartPlaybackNotification(
    const platform::Notification &) {}
ZQSectionRecordPlayingViewController::Pane
ZQSectionRecordPlayingViewController::updateStartAndEndTimeWithCell(const Pane &pane) {
  // The same pane comes back with its times unchanged, and null comes back as null.
  return pane;
}
void ZQSectionRecordPlayingViewController::presentSingleCameraListViewControllerWithClickIndex(
    int64_t) {}
int64_t ZQSectionRecordPlayingViewController::indexOfPoint(QPointF,
                                                           ZQLiveCollectionViewCell *) const {
  // With one pane the index is 0 for every point, even one outside the cell, so the result is no
  // proof of a hit.
  return 0;
}
