// The recordings screen's 48 Hz render tick, the pinch on the time bar, the
// tap that closes the pop-ups, and rotation.
#include "app/playback/recordings/zq_recordings_render_panel.h"

#include "app/files/zq_hard_decode_util.h"
#include "app/foundation/zq_app_storage.h"
#include "app/foundation/zq_notification_names.h"
#include "app/foundation/zq_public_util.h"
#include "app/kit/screens/zq_custom_alert_view.h"
#include "app/kit/screens/zq_kit_view_support.h"
#include "app/kit/screens/zq_live_device_orientation.h"
#include "app/panes/zq_video_screen_state.h"
#include "app/panes/screens/zq_live_pane_grid.h"
#include "app/panes/zq_play_time_alert_tool.h"
#include "app/playback/screens/zq_calendar_bg_view.h"
#include "app/playback/screens/zq_pinch_button.h"
#include "app/playback/screens/zq_record_button.h"
#include "app/playback/screens/zq_record_pane_render.h"
#include "app/playback/screens/zq_record_pinch.h"
#include "app/playback/screens/zq_record_query_list_by_event_view.h"
#include "app/playback/recordings/zq_recordings_views_panel.h"
#include "app/playback/screens/zq_head_view.h"
#include "app/playback/screens/zq_time_bg_view.h"
#include "app/playback/widgets/zq_time_line_view.h"
#include "app/playback/zq_recordings_screen_render.h"
#include "platform/foundation/clock.h"
#include "platform/foundation/notification_center.h"

// The half-hour width a pinch is measured from. It is a global defined elsewhere;
// handlePinchAction reads it and writes it back after each step that is not at the end of the
// scale.
extern float gPinchStartHalfHourWidth;

namespace {

// A null view counts as not shown. isHidden() is false for a widget that was not itself hidden,
// even while its parent is.
bool renderShown(const QWidget *view) { return view && !view->isHidden(); }

}  // namespace

ZQRecordingsRenderPanel::ZQRecordingsRenderPanel(std::unique_ptr<ZQRecordingsRenderHost> host,
                                                 zq_live::ZQVideoScreenState &state)
    : host_(std::move(host)), state_(state) {}

void ZQRecordingsRenderPanel::wire(ZQRecordingsPaneSearch &search) { search_ = &search; }

void ZQRecordingsRenderPanel::wire(ZQRecordingsScreenViews &views,
                                   ZQRecordingsToolsRefresh &refresh, ZQRecordingsBarViews &bars,
                                   ZQRecordingsLineScale &lineScale, ZQRecordingsPaneStatus &status,
                                   ZQRecordingsFishEyeViews &fisheye,
                                   ZQRecordingsRecordTypesView &recordTypes,
                                   ZQRecordingsSpeedSelector &speed,
                                   ZQRecordingsCalendarView &calendar, ZQRecordingsZoomSlider &zoom,
                                   ZQRecordingsTalkAlert &talkAlert) {
  views_ = &views;
  refresh_ = &refresh;
  bars_ = &bars;
  lineScale_ = &lineScale;
  status_ = &status;
  fisheye_ = &fisheye;
  recordTypes_ = &recordTypes;
  speed_ = &speed;
  calendar_ = &calendar;
  zoom_ = &zoom;
  talkAlert_ = &talkAlert;
}

ZQRecordingsRenderPanel::~ZQRecordingsRenderPanel() = default;

// The results are cleared before the model is checked, so without a model the list is empty.
// Otherwise entry i belongs to pane i of the model's list.
void ZQRecordingsRenderPanel::updateRecordPlayer() {
  lastRenderResults_.clear();
  if (!host_->model()) return;
  zq_playback_screens::RecordPaneTick tick;
  tick.panesPerPage = state_.paneCount();
  tick.landscape = state_.landscape();
  tick.fullScreen = state_.fullScreen();
  tick.fishEyeMode = state_.fishEye();
  tick.headFullScreenButton =
      bars_->madeHeadView() ? bars_->madeHeadView()->fullScreenButton() : nullptr;
  tick.displayData = displayData;
  // The size is 0 without a buffer, so the renderer is not told of bytes that do not exist.
  tick.displayBytes = tick.displayData ? ZQAppStorage::kSnapBufferBytes : 0;
  tick.errorLabel = [this](ZQLiveCollectionViewCell *view, const Pane &pane) {
    status_->errorlabel(view, pane);
  };
  tick.updateFishEyeButton = [this](const Pane &pane, ZQLiveCollectionViewCell *view) {
    fisheye_->updateFishEyeButtonStatusWithRecordCell(pane, view);
  };
  tick.thumbnail = [](const uint8_t *yuv, const Pane &pane, int32_t w, int32_t h) {
    ZQHardDecodeUtil::cameraThumH265PictureData(yuv, pane->channelInfo, w, h);
  };
  tick.pictureReached = [] {
    platform::NotificationCenter::defaultCenter().post(zqnotice::kImageNotification);
  };
  const Panes panes = host_->model()->getRecordCellList();
  for (size_t i = 0; i < panes.size(); ++i) {
    // A missing grid or cell gives a null view, and the pane still goes through the renderer. Four
    // panes without a grid therefore still give four results.
    ZQLivePaneGrid *grid = views_->madeGrid();
    ZQLiveCollectionViewCell *view = grid ? grid->cellForItem(static_cast<int64_t>(i)) : nullptr;
    lastRenderResults_.push_back(
        static_cast<int>(zq_playback_screens::renderRecordPane(panes[i], view, tick)));
  }
}

// Feeds the gesture, the line's width and the pane's scale step to zqRecordPinchStep, then applies
// its answer to the line, the pane and the gesture. The scale written back to the gesture is what
// the next call starts from.
void ZQRecordingsRenderPanel::handlePinchAction(ZQPinchGestureRecognizer &gesture) {
  const Pane selected = host_->model() ? host_->model()->getSelectRecordCell() : nullptr;
  if (!selected) return;
  ZQTimeLineView *line = views_->timeBgView()->timeLineView;
  const double W = zqkit::screenSize().width();

  // The time under the middle line, in device time.
  std::optional<Date> date =
      ZQPublicUtil::getDateWithCurCalendarDateString(lineScale_->shownDateAndTime());
  // The date falls back from the text on the line to the pane's own date and then to the wall
  // clock, so it holds a value wherever it is dereferenced below.
  if (!date) date = selected->selectDate;
  if (!date) date = platform::Clock::current()->wallNow();
  // The correction is in seconds: a deviceTimeDST of 3600 turns a shown 10:00 into 09:00.
  if (selected->isDstTimeIn && selected->channelInfo)
    if (const auto dst = selected->channelInfo->previewDstTimeBean()) *date -= dst->deviceTimeDST;

  zq_playback::ZQRecordPinchInput in;
  in.gradution = selected->gradutionState.load();
  in.scale = gesture.scale;
  in.gestureState = gesture.state;
  in.halfHourWidth = line->halfHourWidth();
  in.pinchStart = gPinchStartHalfHourWidth;
  in.screenWidth = W;
  const zq_playback::ZQRecordPinchStep step = zq_playback::zqRecordPinchStep(in);
  line->setHalfHourWidth(step.halfHourWidth);
  // At the end of the scale just the line's width has been applied; the pinch start, the pane's
  // scale step and the gesture's scale stay as they were.
  if (step.atEnd) return;

  gPinchStartHalfHourWidth = step.pinchStart;
  if (step.gradutionChanged) {
    // Stored before the query, because queryRecordFile works out its search window from the pane's
    // gradutionState.
    selected->gradutionState = step.gradution;
    if (step.queryAtChange && search_) search_->queryRecordFile(selected, true);
    lineScale_->updateGradution(step.gradution, *date);
  }
  // Runs on each step that gets this far, so the line follows the new width even when the scale
  // step stayed the same.
  lineScale_->updateGradution(selected->gradutionState.load(), *date);
  // A width of 0 or less means the step gave none, and the line keeps the one it has.
  if (step.halfScreenWidthOfTime > 0)
    lineScale_->setHalfScreenWidthOfTime(step.halfScreenWidthOfTime);
  if (step.queryAtEnd && search_) search_->queryRecordFile(selected, true);
  gesture.scale = step.scale;
}

// Each pop-up is tested separately, so one tap can close several. The made getter of the
// record-type sheet returns null rather than building it, so a tap creates no sheet.
void ZQRecordingsRenderPanel::tapAction() {
  if (renderShown(recordTypes_->madeRecordQueryListByEventView()))
    recordTypes_->dismissAlarmEventAlertView();
  if (QWidget *speed = speed_->madeSpeedSelector(); renderShown(speed)) {
    speed->hide();
    if (host_->tools()) host_->tools()->speedSelectButton()->setChecked(false);
  }
  // isVisibleTo looks at the widgets between the calendar and the screen, so the answer does not
  // depend on the screen itself being visible.
  if (ZQCalendarBgView *calendar = calendar_->madeDateTimeView();
      calendar && calendar->calendarView->isVisibleTo(host_->screenView()))
    calendar_->hiddenCalecdarView();
}

void ZQRecordingsRenderPanel::willAnimateRotationToInterfaceOrientation(
    platform::ui::Orientation to, double) {
  if (zoom_->sliderButton()->isChecked()) zoom_->pinchButtonOnClick();
  zoom_->sliderButton()->resetTimeLineSlider();
  if (QWidget *alert = talkAlert_->madeVoiceIntercomAlertView())
    alert->setGeometry(QRect(QPoint(0, 0), zqkit::screenSize()));

  // Taken before the turn changes the state, since it is compared with the new value below. From
  // portrait to landscape the comparison is false == true and isResumeZoom becomes false; between
  // the two landscapes it becomes true.
  const bool wasLand = state_.landscape();
  // The views lay the screen out on the state's notice.
  zqRecordingsTurn(state_, platform::ui::ScreenMetrics::isLandscape(to));
  // Between portrait and landscape a pane keeps its zoom; between the two
  // landscapes it starts afresh.
  if (host_->model())
    for (const Pane &pane : host_->model()->getRecordCellList())
      pane->isResumeZoom = wasLand == state_.landscape();

  // From here on the calls read the state after the turn, so they have to follow it.
  if (ZQLivePaneGrid *grid = views_->madeGrid()) grid->reloadData();
  lineScale_->updateTimeLineViewWithIsNeedClearOldList(true);
  refresh_->setChoseDateView();
  refresh_->updateButtons();
  status_->updateEnableForBurttons(host_->model() ? host_->model()->getSelectRecordCell()
                                                  : nullptr);
}

// Every touch restarts the play-time allowance.
bool ZQRecordingsRenderPanel::canPerformAction() {
  ZQPlayTimeAlertTool::shareInstance().resetTime();
  return true;
}

// Finds out what changed by comparing the window's orientation and size with those of the last
// layout. A changed orientation runs the rotation, a changed size alone runs the current layout
// again, and with neither nothing happens.
void ZQRecordingsRenderPanel::viewDidLayoutSubviews() {
  QWidget *screen = host_->screenView();
  using platform::ui::Orientation;
  const Orientation now = zq_live_orientation::interfaceOrientation(screen->window());
  // On the first layout the earlier orientation is worked out from the state. With the state in
  // landscape and the window in portrait it becomes LandscapeRight, which differs from the
  // window's and starts a rotation; when both agree no turn is seen.
  Orientation was = laidOutOrientation_;
  // The first layout went by the status bar, which set state_.landscape().
  if (was == Orientation::Unknown)
    was = state_.landscape() == platform::ui::ScreenMetrics::isLandscape(now)
              ? now
              : (state_.landscape() ? Orientation::LandscapeRight : Orientation::Portrait);
  // Stored before anything is laid out, so a layout pass set off by the calls below compares equal
  // and does not start the same turn again.
  laidOutOrientation_ = now;
  // A default QSize is invalid, so the first layout does not count as a resize.
  const bool resized = laidOutSize_.isValid() && screen->size() != laidOutSize_;
  laidOutSize_ = screen->size();
  // A turn usually changes the size too; it is handled as a rotation only, and the resize branch
  // is left out.
  if (was != now) {
    willAnimateRotationToInterfaceOrientation(now, 0);
  } else if (resized) {
    // A new size without a turn (a window reshaped by hand): the layout on
    // show runs again for it.
    if (state_.fullScreen())
      views_->setFullScreenFrame();
    else if (state_.landscape())
      views_->setLandFrame();
    else
      views_->setFrame();
  }
}
