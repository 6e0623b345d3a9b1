// The recordings screen's view tree and its three layouts: portrait,
// landscape and portrait full screen; the bars' auto-hide and the tool
// buttons' refresh. The numbers come from zq_recordings_screen_layout.h;
// this file puts them on the views, and each bar then places the buttons
// it takes from gRecordButton.
#include <QFontMetricsF>
#include <initializer_list>

#include "app/kit/screens/zq_kit_colors.h"
#include "app/kit/screens/zq_kit_view_support.h"
#include "app/panes/screens/zq_live_layout_support.h"
#include "app/panes/screens/zq_live_pane_grid.h"
#include "app/kit/screens/zq_toast_view.h"
#include "app/playback/screens/zq_recordings_view_controller.h"
#include "app/playback/zq_recordings_screen_layout.h"

using zq_live_layout::bottomOf;
using zq_live_layout::toRect;
using zq_playback::ZQRecordingsLayout;

namespace {

// Puts computed frames on the recordings screen's views. Each of the three layout methods fetches
// its frames, lets the bars it shows take their buttons, switches visibility, then calls shared
// piece methods that take a portrait flag. That flag is false for landscape and full screen alike,
// so the time bar and the date chooser also read gIsFullScreen to tell the two apart. Frames for
// parts that belong to certain layouts are optional and are dereferenced only where that layout
// uses them.
zq_playback::ZQRecordingsFrames recordingsLayoutFrames(ZQRecordingsLayout layout) {
  // Whether the alarm-event button shows changes only the date chooser,
  // which places itself.
  return zq_playback::zqRecordingsFrames(zq_live_layout::profile(), layout, false);
}

void recordingsLayoutShow(std::initializer_list<QWidget *> views, bool shown) {
  for (QWidget *view : views) view->setVisible(shown);
}

}  // namespace

void ZQRecordingsViewController::initMainView() {
  bgCollectionView();
  collectionView();
  bars.headView();
  // Stacks the background under the grid and the grid under the head bar. stackUnder works only
  // between siblings, so these three must keep the same parent.
  collectionView()->stackUnder(bars.headView());
  bgCollectionView()->stackUnder(collectionView());
  // Each raise puts a view above its siblings, so the list order is the stacking order. The zoom
  // button comes last and ends up over the time bar, which it overlaps.
  for (QWidget *view : std::initializer_list<QWidget *>{
           choseTimeView(), deleteView(), timeBgView(), bars.bottomView(), bars.middleView(),
           bars.leftToolView(), bars.rightToolView(), calendar.dateTimeView(),
           zoomSlider.sliderButton()})
    view->raise();
  // Made now, before any layout: the full-screen bar takes its buttons
  // when it is made, out of the portrait bars.
  bars.fullSreenToolView();
}

// ---------------------------------------------------------------- portrait

void ZQRecordingsViewController::setFrame() {
  const auto f = recordingsLayoutFrames(ZQRecordingsLayout::Portrait);
  bars.headView()->addButton();
  bars.middleView()->addButton();
  bars.bottomView()->setGeometry(toRect(*f.bottom));
  choseTimeView()->setGeometry(toRect(*f.choseDate));
  bars.bottomView()->addButton();
  recordingsLayoutShow({bars.headView(), bars.middleView(), choseTimeView(), bars.bottomView()},
                       true);
  recordingsLayoutShow(
      {bars.leftToolView(), bars.rightToolView(), bars.fullSreenToolView(), landChoseTimeView()},
      false);
  zq_live_layout::setViewColor(this, colorWithHexString("#f3f3f3"));
  blackView()->resize(toRect(f.view).size());
  // Also moves the middle bar and the toast by way of updateLocationOfToastView. The calls further
  // down that place those two must come later, so that the layout's own frames win.
  setCollectionViewFrameWithIsPortrait(true);
  if (gRecordButton) {
    // Takes the stream type that is playing, not the one chosen, and 0 when no pane is selected or
    // the pane has no channel.
    const Pane pane = selectedPane_();
    const int32_t stream = pane && pane->channelInfo
                               ? pane->channelInfo->previewInfoBean()->recordingStreamTypePlaying()
                               : 0;
    gRecordButton->updateStreamStyleWithStreamType(stream, false);
  }
  setMiddleViewFrameWithIsPortrait(true);
  setTimeLineViewFrameWithIsPortrait(true);
  setRecordFindFrameWithIsPortrait(true);
  calendar.dateTimeView()->updateFrameWith(false);
  speedPanel.setSpeedChangeViewFrameWithIsPortrait(true);
  fisheye.setFishEyeViewWithIsPortrait(true);
  ZQTimeLineView *line = timeBgView()->timeLineView;
  line->setHalfHourWidth(line->width() / 8.0);
  timeLinePanel.setStepLength();
  line->update();
  // Portrait bars stay up: unlike the other two layouts, this one closes the hide timer and never
  // starts it again.
  timers.closeHideViewTimer();
  zoomSlider.sliderButton()->updateFrameWith(gIsFullScreen.load() || gIsLandScreen.load());
  deleteView()->updateFrame(toRect(*f.deleteArea));
  setGeometry(toRect(f.view));
  toastView()->setGeometry(toRect(f.toast));
  bars.headView()->fullScreenButton()->hide();
  statusBarHidden = false;
  timers.closeHideViewTimer();
  // The side panel's slide can hide the zoom button, so portrait brings it back, unchecked, which
  // the slide's host reads as the zoom slider being closed.
  zoomSlider.sliderButton()->show();
  zoomSlider.sliderButton()->setChecked(false);
}

// --------------------------------------------------------------- landscape

void ZQRecordingsViewController::setLandFrame() {
  const auto f = recordingsLayoutFrames(ZQRecordingsLayout::Landscape);
  // Comes before the pieces below because they choose by gIsFullScreen. With full screen still on,
  // the time bar would take its full-screen frame here.
  zqSetLiveFullScreen(false);
  bars.headView()->addButtonForLandScreen();
  bars.leftToolView()->addButton();
  bars.rightToolView()->addButton();
  recordingsLayoutShow(
      {bars.headView(), bars.leftToolView(), bars.rightToolView(), landChoseTimeView()}, true);
  recordingsLayoutShow(
      {bars.middleView(), choseTimeView(), bars.fullSreenToolView(), bars.bottomView()}, false);
  // Without isAlram the background keeps the colour it had, for example #f3f3f3 after portrait.
  if (isAlram) zq_live_layout::setViewColor(this, Qt::black);
  setCollectionViewFrameWithIsPortrait(false);
  if (gRecordButton) {
    const Pane pane = selectedPane_();
    const int32_t stream = pane && pane->channelInfo
                               ? pane->channelInfo->previewInfoBean()->recordingStreamTypePlaying()
                               : 0;
    gRecordButton->updateStreamStyleWithStreamType(stream, true);
  }
  setMiddleViewFrameWithIsPortrait(false);
  setTimeLineViewFrameWithIsPortrait(false);
  setRecordFindFrameWithIsPortrait(false);
  speedPanel.setSpeedChangeViewFrameWithIsPortrait(false);
  fisheye.setFishEyeViewWithIsPortrait(false);
  calendar.dateTimeView()->updateFrameWith(true);
  zoomSlider.sliderButton()->updateFrameWith(gIsFullScreen.load() || gIsLandScreen.load());
  // Same scale as in portrait, worked out again because the line has a new width once the time bar
  // has been placed.
  ZQTimeLineView *line = timeBgView()->timeLineView;
  line->setHalfHourWidth(line->width() / 8.0);
  timeLinePanel.setStepLength();
  line->update();
  deleteView()->updateFrame(toRect(*f.deleteArea));
  blackView()->resize(toRect(f.view).size());
  setGeometry(toRect(f.view));
  toastView()->setGeometry(toRect(f.toast));
  statusBarHidden = true;
  // The bars go after 5 s.
  timers.closeHideViewTimer();
  timers.startHideViewTimer();
}

// ------------------------------------------------------------- full screen

void ZQRecordingsViewController::setFullScreenFrame() {
  // Sets less than the other two layouts: the screen's own geometry, the black view, the delete
  // area, the calendar, the fisheye view and the line's scale stay as the previous layout left
  // them.
  const auto f = recordingsLayoutFrames(ZQRecordingsLayout::FullScreen);
  bars.headView()->addButtonForFullScreen();
  bars.fullSreenToolView()->addButton();
  // The side bars keep their landscape frames.
  recordingsLayoutShow({bars.headView(), bars.leftToolView(), bars.rightToolView(),
                        bars.fullSreenToolView(), landChoseTimeView()},
                       true);
  recordingsLayoutShow({bars.middleView(), choseTimeView(), bars.bottomView()}, false);
  setCollectionViewFrameForFullScreen();
  setFullSreenToolViewFrame();
  // The time bar lays out the date chooser in its new frame.
  setTimeLineViewFrameWithIsPortrait(false);
  setRecordFindFrameWithIsPortrait(false);
  speedPanel.setSpeedChangeViewFrameWithIsPortrait(false);
  // Refreshes every button picture, where portrait and landscape refresh only the stream button
  // themselves.
  updateButtons();
  status.updateEnableForBurttons(selectedPane_());
  zoomSlider.sliderButton()->updateFrameWith(true);
  toastView()->setGeometry(toRect(f.toast));
  statusBarHidden = true;
  timers.closeHideViewTimer();
  timers.startHideViewTimer();
}

// ------------------------------------------------------------------ pieces

void ZQRecordingsViewController::setCollectionViewFrameWithIsPortrait(bool portrait) {
  const auto f = recordingsLayoutFrames(portrait ? ZQRecordingsLayout::Portrait
                                                 : ZQRecordingsLayout::Landscape);
  // Grid and background share one frame, so the background lies exactly behind the grid. Change
  // both together.
  collectionView()->setGeometry(toRect(f.grid));
  bgCollectionView()->setGeometry(toRect(f.grid));
  updateLocationOfToastView();
}

// Reloads the grid itself, which the portrait and landscape counterpart does not do. It also
// leaves the toast alone; setFullScreenFrame places that.
void ZQRecordingsViewController::setCollectionViewFrameForFullScreen() {
  const auto f = recordingsLayoutFrames(ZQRecordingsLayout::FullScreen);
  zq_live_layout::setViewColor(this, Qt::black);
  collectionView()->setGeometry(toRect(f.grid));
  bgCollectionView()->setGeometry(toRect(f.grid));
  collectionView()->reloadData();
}

void ZQRecordingsViewController::setFullSreenToolViewFrame() {
  const auto f = recordingsLayoutFrames(ZQRecordingsLayout::FullScreen);
  bars.fullSreenToolView()->setGeometry(toRect(*f.fullScreenBar));
  // Lifts the bar above the siblings that initMainView raised, so that none of them covers its
  // buttons.
  bars.fullSreenToolView()->raise();
}

// The middle bar and the two side bars stand in for each other: one branch hides what the other
// shows. The false branch takes landscape frames even if full screen is on; setFullScreenFrame
// doesn't call this method.
void ZQRecordingsViewController::setMiddleViewFrameWithIsPortrait(bool portrait) {
  if (portrait) {
    const auto f = recordingsLayoutFrames(ZQRecordingsLayout::Portrait);
    recordingsLayoutShow({bars.leftToolView(), bars.rightToolView()}, false);
    bars.middleView()->show();
    bars.middleView()->setGeometry(toRect(*f.middle));
    return;
  }
  const auto f = recordingsLayoutFrames(ZQRecordingsLayout::Landscape);
  bars.middleView()->hide();
  recordingsLayoutShow({bars.leftToolView(), bars.rightToolView()}, true);
  bars.leftToolView()->setGeometry(toRect(*f.left));
  bars.rightToolView()->setGeometry(toRect(*f.right));
}

// Places the time bar, then the zoom button, then the limits within which the line may draw. The
// order matters, as each step reads geometry set by the one before. In portrait the button has a
// frame of its own; otherwise it is worked out from the date chooser.
void ZQRecordingsViewController::setTimeLineViewFrameWithIsPortrait(bool portrait) {
  ZQTimeBgView *bar = timeBgView();
  if (portrait) {
    const auto f = recordingsLayoutFrames(ZQRecordingsLayout::Portrait);
    zq_live_layout::setViewColor(bar, Qt::white);
    bar->setGeometry(toRect(f.timeBar));
    zoomSlider.sliderButton()->setGeometry(toRect(f.slider));
  } else {
    const auto f = recordingsLayoutFrames(gIsFullScreen.load() ? ZQRecordingsLayout::FullScreen
                                                               : ZQRecordingsLayout::Landscape);
    zq_live_layout::setViewColor(bar, QColor(0x4C, 0x50, 0x55, 230));
    bar->setGeometry(toRect(f.timeBar));
    bar->addDateLabe();
    // Has to run before the chooser's geometry is read below, or the zoom button would be placed
    // from the previous layout.
    setChoseDateView();
    // 13 points left of the date chooser, as it stands in the bar.
    const QRect chooser = landChoseTimeView()->geometry().translated(bar->pos());
    // The chooser's position is relative to the bar, so it was first moved by the bar's position.
    // With the chooser at x 600, the 36-point button starts at 551 and ends at 587, 13 short of
    // it. In a bar at y 300 and 60 high, it sits centred at y 312.
    zoomSlider.sliderButton()->setGeometry(chooser.x() - 13 - 36,
                                           bar->y() + (bar->height() - 36) / 2, 36, 36);
  }
  bar->addView();
  // The line is drawn clear of the zoom button over its right end; off
  // portrait its hour labels keep clear of the date and time over its
  // middle.
  bar->timeLineView->setDrawnRange(0, zoomSlider.sliderButton()->geometry().left() - bar->x() - 4);
  // Clears any gap left from landscape; without the shared buttons there are no labels to measure.
  if (portrait || !gRecordButton) {
    bar->timeLineView->setLabelGap(std::nullopt);
  } else {
    // The gap runs from the left edge of the date text, measured back from its label's right edge,
    // to the right edge of the time text, with 6 points spare on both sides. The fixed sample
    // strings keep it steady while the time changes. A date label at x 100, 120 wide with 80 of
    // text, and a time label at x 230 with 60 of text, give 134 to 296.
    constexpr int kClear = 6;
    QLabel *date = gRecordButton->dateLabel(), *time = gRecordButton->timeLabel();
    const QFontMetricsF dateText(date->font()), timeText(time->font());
    bar->timeLineView->setLabelGap(std::make_pair(
        date->geometry().x() + date->width() - dateText.horizontalAdvance("2044-04-04") - kClear,
        time->geometry().x() + timeText.horizontalAdvance("04:44:44") + kClear));
  }
  bar->show();
}

void ZQRecordingsViewController::setRecordFindFrameWithIsPortrait(bool portrait) {
  ZQRecordQueryListByEventView *filter = recordTypes.recordQueryListByEventView();
  // With no filter view there is nothing to switch. Its two child views are checked separately, as
  // either may be absent.
  if (!filter) return;
  if (filter->alarmEventView) filter->alarmEventView->setVisible(portrait);
  if (filter->landEventTpyeView) filter->landEventTpyeView->setVisible(!portrait);
}

// Hangs the middle bar directly under the grid and lays the toast over the grid's last 50 points.
// With the grid ending at 300, the toast starts at 250 and the bar at 300. The fisheye view goes
// last because it is placed from the bar's new bottom, overlapping it by 8.
void ZQRecordingsViewController::updateLocationOfToastView() {
  // In landscape the middle bar is hidden and the toast gets its frame from setLandFrame.
  if (gIsLandScreen.load()) return;
  const int width = zqkit::screenSize().width();
  const int gridBottom = bottomOf(collectionView());
  bars.middleView()->setGeometry(0, gridBottom, width, 44);
  toastView()->setGeometry(0, gridBottom - 50, width, 50);
  if (gIsFishEyeModel.load() && fisheye.fishEyeView_)
    fisheye.fishEyeView_->setGeometry(0, bottomOf(bars.middleView()) - 8, width, 168);
}

void ZQRecordingsViewController::setChoseDateView() {
  const Pane pane = selectedPane_();
  const Device device = pane ? pane->deviceInfo() : nullptr;
  // False without a pane or device. This local hides the member panel of the same name for the
  // rest of the method.
  const bool recordTypes =
      device && ZQRecordingsRecordTypePanel::isSupportSearchSmartRecordWithDeviceInfoBean(device);
  // Full screen is tested first, so it wins if both flags are set.
  if (gIsFullScreen.load())
    landChoseTimeView()->updateFullScreenChoseTimeViewWith(recordTypes);
  else if (gIsLandScreen.load())
    landChoseTimeView()->updateLandChoseTimeViewWith(recordTypes);
  else
    choseTimeView()->updateChoseDateViewWith(recordTypes);
}

// ------------------------------------------------------ hiding and buttons

void ZQRecordingsViewController::updateButtons() {
  if (!gRecordButton) return;
  ZQrecordButton &set = *gRecordButton;
  const Pane pane = selectedPane_();
  // Full screen counts as landscape for most pictures. The screen-number and remember buttons are
  // given gIsLandScreen alone.
  const bool land = gIsLandScreen.load() || gIsFullScreen.load();
  const int64_t stuffed = playbackModel ? playbackModel->getStuffCellNum() : 0;
  const int32_t remembered = playbackModel ? playbackModel->tempFavoritesChannelNum() : 0;
  set.setButtonStatesWithSelectRecordCell(pane);
  set.setImageForSpeedButtonWith(pane, land);
  set.setImageForButtonWithIsLandScreen(land);
  set.updateStreamStyleWithStreamType(
      pane && pane->channelInfo ? pane->channelInfo->previewInfoBean()->recordingStreamTypePlaying()
                                : 0,
      land);
  set.setImageForScreenBtnWithIsLandScreen(gIsLandScreen.load(), gridPanel.recordScreenNumberState);
  // The first flag needs remembered channels and no stuffed cells, the second needs either. With 4
  // remembered and 0 stuffed both are true; with 4 and 2 only the second is; with 0 and 0 neither
  // is.
  set.setImageForRememberButtonIsLandScreen(gIsLandScreen.load(), remembered != 0 && stuffed == 0,
                                            remembered != 0 || stuffed != 0);
  set.setImageForPauseButtonWithIsLandScreen(land, pane);
  sound.updateVoiceIntercomIconWithCellBean(pane);
}
