// The recordings screen's 48 Hz render tick, the pinch on the time bar, the
// tap that closes the pop-ups, touches and rotation.
#include <QMouseEvent>

#include "app/files/zq_hard_decode_util.h"
#include "app/foundation/zq_app_storage.h"
#include "app/foundation/zq_notification_names.h"
#include "app/foundation/zq_public_util.h"
#include "app/kit/screens/zq_alert_view.h"
#include "app/kit/screens/zq_kit_view_support.h"
#include "app/live/screens/zq_live_device_orientation.h"
#include "app/panes/screens/zq_live_pane_grid.h"
#include "app/panes/zq_play_time_alert_tool.h"
#include "app/playback/screens/zq_record_pane_render.h"
#include "app/playback/screens/zq_recordings_view_controller.h"
#include "app/playback/zq_recordings_screen_render.h"
#include "platform/foundation/clock.h"
#include "platform/foundation/notification_center.h"

namespace {

// A view that has not been built yet counts as not shown. The test reads the view's own hidden
// flag, not whether its parents are on screen.
bool renderShown(const QWidget *view) { return view && !view->isHidden(); }

}  // namespace

// One tick gathers the screen's state and callbacks into a single struct, then renders the panes
// one after another with it. The results are cleared first, so without a model the list is empty
// rather than left over from the tick before.
void ZQRecordingsViewController::updateRecordPlayer() {
  lastRenderResults_.clear();
  if (!playbackModel) return;
  zq_playback_screens::RecordPaneTick tick;
  tick.panesPerPage = gridPanel.recordScreenNumberState;
  tick.landscape = gIsLandScreen.load();
  tick.fullScreen = gIsFullScreen.load();
  tick.fishEyeMode = gIsFishEyeModel.load();
  tick.headFullScreenButton = bars.headView_ ? bars.headView_->fullScreenButton() : nullptr;
  // The size goes to zero along with a missing buffer, so pointer and length never disagree.
  tick.displayData = displayData;
  tick.displayBytes = displayData ? ZQAppStorage::kSnapBufferBytes : 0;
  tick.errorLabel = [this](ZQLiveCollectionViewCell *view, const Pane &pane) {
    status.errorlabel(view, pane);
  };
  tick.updateFishEyeButton = [this](const Pane &pane, ZQLiveCollectionViewCell *view) {
    fisheye.updateFishEyeButtonStatusWithRecordCell(pane, view);
  };
  tick.thumbnail = [](const uint8_t *yuv, const Pane &pane, int32_t w, int32_t h) {
    ZQHardDecodeUtil::cameraThumH265PictureData(yuv, pane->channelInfo, w, h);
  };
  tick.pictureReached = [] {
    platform::NotificationCenter::defaultCenter().post(zqnotice::kImageNotification);
  };
  const Panes panes = playbackModel->getRecordCellList();
  for (size_t i = 0; i < panes.size(); ++i) {
    // The position in the model's list is also the grid's cell index. A pane whose view is missing
    // is still rendered with a null view, which keeps one result per pane in list order.
    ZQLiveCollectionViewCell *view =
        views.collectionView_ ? views.collectionView_->cellForItem(static_cast<int64_t>(i))
                              : nullptr;
    lastRenderResults_.push_back(
        static_cast<int>(zq_playback_screens::renderRecordPane(panes[i], view, tick)));
  }
}

// The render tick redraws every pane anyway.
void ZQRecordingsViewController::handlePinchAction(ZQPinchGestureRecognizer &gesture) {
  const Pane selected = playbackModel ? playbackModel->getSelectRecordCell() : nullptr;
  if (!selected) return;
  ZQTimeLineView *line = views.timeBgView()->timeLineView;
  const double W = zqkit::screenSize().width();

  // The time under the middle line, in device time.
  std::optional<Date> date = ZQPublicUtil::getDateWithCurCalendarDateString(
      timeLinePanel.dateLabelString + " " + timeLinePanel.timeLabelString);
  // If the label text does not parse as a date, the pane's own date is used, and failing that the
  // present time, so the date is set from here on.
  if (!date) date = selected->selectDate;
  if (!date) date = platform::Clock::current()->wallNow();
  if (selected->isDstTimeIn && selected->channelInfo)
    if (const auto dst = selected->channelInfo->previewDstTimeBean()) *date -= dst->deviceTimeDST;

  // The decision is made by zqRecordPinchStep from these values alone; the rest of the method only
  // applies what it returns.
  zq_playback::ZQRecordPinchInput in;
  in.gradution = selected->gradutionState.load();
  in.scale = gesture.scale;
  in.gestureState = gesture.state;
  in.halfHourWidth = line->halfHourWidth();
  in.pinchStart = gPinchStartHalfHourWidth;
  in.screenWidth = W;
  const zq_playback::ZQRecordPinchStep step = zq_playback::zqRecordPinchStep(in);
  // The width is applied even for a step that is at its end. Such a step then returns, leaving the
  // pinch start, the graduation and the gesture's scale as they were.
  line->setHalfHourWidth(step.halfHourWidth);
  if (step.atEnd) return;

  gPinchStartHalfHourWidth = step.pinchStart;
  // The new graduation is stored before the search because queryRecordFile works out its time
  // window from the pane's graduation and the line's half-hour width. Searching first would use
  // the old scale.
  if (step.gradutionChanged) {
    selected->gradutionState = step.gradution;
    if (step.queryAtChange) search.queryRecordFile(selected, true);
    timeLinePanel.updateGradution(step.gradution, *date);
  }
  timeLinePanel.updateGradution(selected->gradutionState.load(), *date);
  // Zero or less means that the step has no new value, and the present half width stays.
  if (step.halfScreenWidthOfTime > 0)
    timeLinePanel.halfScreenWidthOfTime = step.halfScreenWidthOfTime;
  if (step.queryAtEnd) search.queryRecordFile(selected, true);
  // The scale is written back into the gesture, so the recogniser carries on from the value the
  // step chose.
  gesture.scale = step.scale;
}

// The three pop-ups are tested independently, so one tap can close several of them.
void ZQRecordingsViewController::tapAction() {
  if (renderShown(recordTypes.recordQueryListByEventView_))
    recordTypes.dismissAlarmEventAlertView();
  if (renderShown(speedPanel.graduationView_)) {
    speedPanel.graduationView_->hide();
    if (gRecordButton) gRecordButton->speedSelectButton()->setChecked(false);
  }
  // The calendar may be hidden through one of its parents, so it is tested up to the screen and
  // not by its own flag alone.
  if (calendar.dateTimeView_ && calendar.dateTimeView_->calendarView->isVisibleTo(this))
    calendar.hiddenCalecdarView();
}

void ZQRecordingsViewController::willAnimateRotationToInterfaceOrientation(
    platform::ui::Orientation to, double) {
  // An open zoom slider is closed through its own button handler before the new layout is chosen.
  if (zoomSlider.sliderButton()->isChecked()) zoomSlider.pinchButtonOnClick();
  zoomSlider.sliderButton()->resetTimeLineSlider();
  if (sound.voiceIntercomAlertView)
    sound.voiceIntercomAlertView->setGeometry(QRect(QPoint(0, 0), zqkit::screenSize()));

  // The old value must be read before the next line overwrites it. Portrait to landscape compares
  // false with true and sets isResumeZoom to false; one landscape to the other compares true with
  // true and sets it to true.
  const bool wasLand = gIsLandScreen.load();
  gIsLandScreen = platform::ui::ScreenMetrics::isLandscape(to);
  if (gIsLandScreen)
    views.setLandFrame();
  else
    views.setFrame();
  // Between portrait and landscape a pane keeps its zoom; between the two
  // landscapes it starts afresh.
  if (playbackModel)
    for (const Pane &pane : playbackModel->getRecordCellList())
      pane->isResumeZoom = wasLand == gIsLandScreen.load();

  // The panes reload only after the new frames and zoom marks are in place.
  if (views.collectionView_) views.collectionView_->reloadData();
  timeLinePanel.updateTimeLineViewWithIsNeedClearOldList(true);
  views.setChoseDateView();
  views.updateButtons();
  status.updateEnableForBurttons(playbackModel ? playbackModel->getSelectRecordCell() : nullptr);
}

// Every touch restarts the play-time allowance.
bool ZQRecordingsViewController::canPerformAction() {
  ZQPlayTimeAlertTool::shareInstance().resetTime();
  return true;
}

void ZQRecordingsViewController::mousePressEvent(QMouseEvent *event) {
  ZQBaseHomeViewController::mousePressEvent(event);
  ZQPlayTimeAlertTool::shareInstance().resetTime();
  fisheye.hideFishEyeViewWithTouch(event->position());
}

// Each layout pass is compared with the last one: a changed orientation runs the rotation code, a
// changed size alone runs the present layout again, and anything else does nothing.
void ZQRecordingsViewController::viewDidLayoutSubviews() {
  ZQBaseHomeViewController::viewDidLayoutSubviews();
  if (!isViewLoaded()) return;
  using platform::ui::Orientation;
  const Orientation now = zq_live_orientation::interfaceOrientation(window());
  // While the last orientation is unknown it is inferred from gIsLandScreen. If the flag says
  // landscape and the window is portrait, the old one becomes LandscapeRight and a turn follows;
  // if they agree, no turn is seen.
  Orientation was = laidOutOrientation_;
  // The first layout went by the status bar, which set gIsLandScreen.
  if (was == Orientation::Unknown)
    was = gIsLandScreen.load() == platform::ui::ScreenMetrics::isLandscape(now)
              ? now
              : (gIsLandScreen.load() ? Orientation::LandscapeRight : Orientation::Portrait);
  // Orientation and size are stored before any frame is set, so a layout pass caused by those
  // frames finds nothing changed and does not start over.
  laidOutOrientation_ = now;
  const bool resized = laidOutSize_.isValid() && size() != laidOutSize_;
  laidOutSize_ = size();
  if (was != now) {
    willAnimateRotationToInterfaceOrientation(now, 0);
  } else if (resized) {
    // A new size without a turn (a window reshaped by hand): the layout on
    // show runs again for it.
    if (gIsFullScreen)
      views.setFullScreenFrame();
    else if (gIsLandScreen)
      views.setLandFrame();
    else
      views.setFrame();
  }
}
