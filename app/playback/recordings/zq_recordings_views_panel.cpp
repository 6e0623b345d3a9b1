// The recordings screen's views, each made by its getter on first use at
// the frame it is made with, and its three layouts: portrait, landscape and
// portrait full screen; the bars' auto-hide and the tool buttons' refresh.
// The numbers come from zq_recordings_screen_layout.h; this file puts them
// on the views, and each bar then places the buttons it takes from
// the screen's tool set.
#include "app/playback/recordings/zq_recordings_views_panel.h"

#include <QFontMetricsF>
#include <initializer_list>

#include "app/kit/screens/zq_kit_colors.h"
#include "app/kit/screens/zq_kit_style.h"
#include "app/kit/screens/zq_kit_view_support.h"
#include "app/kit/screens/zq_toast_view.h"
#include "app/kit/screens/zq_live_panel_tap.h"
#include "app/panes/zq_video_screen_state.h"
#include "app/panes/screens/zq_live_layout_support.h"
#include "app/panes/screens/zq_live_pane_grid.h"
#include "app/playback/screens/zq_chose_date_view.h"
#include "app/playback/screens/zq_land_chose_time_view.h"
#include "app/playback/screens/zq_record_button.h"
#include "app/playback/screens/zq_record_delete_view.h"
#include "app/playback/screens/zq_record_query_list_by_event_view.h"
#include "app/playback/recordings/zq_recordings_record_type_panel.h"
#include "app/playback/screens/zq_calendar_bg_view.h"
#include "app/playback/screens/zq_head_view.h"
#include "app/playback/screens/zq_pinch_button.h"
#include "app/playback/screens/zq_record_tool_views.h"
#include "app/playback/screens/zq_time_bg_view.h"
#include "app/playback/widgets/zq_time_line_view.h"
#include "app/playback/zq_recordings_screen_layout.h"
#include "platform/ui/ground_view.h"

using zq_live_layout::bottomOf;
using zq_live_layout::toRect;
using zq_playback::ZQRecordingsLayout;

namespace {

// The layout-specific frames (bottom, choseDate, middle, left, right, fullScreenBar, deleteArea)
// are dereferenced unchecked by the callers, so each may be read only from a layout that fills it:
// middle is taken from Portrait, left and right from Landscape, fullScreenBar from FullScreen.
zq_playback::ZQRecordingsFrames recordingsLayoutFrames(ZQRecordingsLayout layout) {
  // Whether the alarm-event button shows changes only the date chooser,
  // which places itself.
  return zq_playback::zqRecordingsFrames(zq_live_layout::profile(), layout, false);
}

// The pointers are used unchecked, so the layouts pass the getters' results, which make a missing
// view first, and not the raw members, which stay null until then.
void recordingsLayoutShow(std::initializer_list<QWidget *> views, bool shown) {
  for (QWidget *view : views) view->setVisible(shown);
}

}  // namespace

// Nothing is made or observed here; views come from the getters, and notices start with observe().
ZQRecordingsViewsPanel::ZQRecordingsViewsPanel(std::unique_ptr<ZQRecordingsViewsHost> host,
                                               zq_live::ZQVideoScreenState &state)
    : host_(std::move(host)), state_(state) {}

// The observer captures this, so it must leave the state, which outlives the panel. The token
// means something only while observing_ is set.
ZQRecordingsViewsPanel::~ZQRecordingsViewsPanel() {
  if (observing_) state_.unobserve(token_);
}

void ZQRecordingsViewsPanel::wire(ZQRecordingsTimerSwitches &timers) { timers_ = &timers; }

// These six are followed without a null check all through the getters and layouts, unlike the
// timers, line scale, pane status and speaker mark, which may stay unwired.
void ZQRecordingsViewsPanel::wire(ZQRecordingsBarViews &bars, ZQRecordingsZoomSlider &zoom,
                                  ZQRecordingsCalendarView &calendar,
                                  ZQRecordingsRecordTypesView &recordTypes,
                                  ZQRecordingsSpeedSelectorFrame &speed,
                                  ZQRecordingsFishEyeViews &fisheye) {
  bars_ = &bars;
  zoom_ = &zoom;
  calendar_ = &calendar;
  recordTypes_ = &recordTypes;
  speed_ = &speed;
  fisheye_ = &fisheye;
}

// The grid, line and dateChooser are handed over once, when collectionView(), timeBgView() and
// choseTimeView() make their views. Wired later than that, they would not reach a view already
// made.
void ZQRecordingsViewsPanel::wire(ZQRecordingsGridServe &grid, ZQTimeLineViewDelegate &line,
                                  ZQRecordingsLineScale &lineScale,
                                  ZQChoseDateViewDelegate &dateChooser,
                                  ZQRecordingsPaneStatus &paneStatus,
                                  ZQRecordingsSpeakerMark &speakerMark) {
  grid_ = &grid;
  line_ = &line;
  lineScale_ = &lineScale;
  dateChooser_ = &dateChooser;
  paneStatus_ = &paneStatus;
  speakerMark_ = &speakerMark;
}

// Read at the moment of the tap, so a recogniser put on a cover before this call still finds it.
void ZQRecordingsViewsPanel::wire(ZQRecordingsCoverTapped &coverTapped) {
  coverTapped_ = &coverTapped;
}

// A second call replaces the first registration, so one notice never lays the screen out twice.
void ZQRecordingsViewsPanel::observe() {
  if (observing_) state_.unobserve(token_);
  observing_ = true;
  token_ = state_.observe([this](zq_live::ZQVideoStateChange change) {
    if (change == zq_live::ZQVideoStateChange::PaneCount) paneCountChanged_();
    // Full screen on is laid out here; the way out depends on how the
    // device is held, which the head bar's button reads.
    if (change == zq_live::ZQVideoStateChange::FullScreen && state_.fullScreen())
      setFullScreenFrame();
    // setLandFrame() switches full screen off itself. A FullScreen notice arising from that does
    // nothing here, since fullScreen() is false by then, so the layouts do not call each other in
    // a circle.
    if (change == zq_live::ZQVideoStateChange::Orientation) {
      if (state_.landscape())
        setLandFrame();
      else
        setFrame();
    }
  });
}

void zqRecordingsTurn(zq_live::ZQVideoScreenState &state, bool landscape) {
  // The old value is read before the set, as it can't be told afterwards. From false to true the
  // state's own change notice does the layout; from true to true there is no change, so the notice
  // is repeated by hand and setLandFrame() runs again.
  const bool was = state.landscape();
  state.setLandscape(landscape);
  if (was == landscape) state.tellAgain(zq_live::ZQVideoStateChange::Orientation);
}

void ZQRecordingsViewsPanel::paneCountChanged_() {
  // The tool set is null until the screen is set up, and the count may change before that;
  // updateButtons() sets the same image later from the state.
  if (host_->tools())
    host_->tools()->setImageForScreenBtnWithIsLandScreen(state_.landscape(), state_.paneCount());
}

// ------------------------------------------------------------------- views

QWidget *ZQRecordingsViewsPanel::bgCollectionView() {
  if (!bgCollectionView_) {
    // The grid's colour between the panes, drawn there alone: not under
    // each new picture.
    bgCollectionView_ = new platform::ui::GroundView(ZQKitStyle::colour(ZQKitPalette::kPaneGrid),
                                                     host_->screenView());
    bgCollectionView_->setObjectName("bgCollectionView");
  }
  return bgCollectionView_;
}

ZQLivePaneGrid *ZQRecordingsViewsPanel::collectionView() {
  if (!collectionView_) {
    collectionView_ = new ZQLivePaneGrid(host_->screenView());
    collectionView_->setObjectName("collectionView");
    zqSetRole(collectionView_, "paneGrid");
    // The page the panes stand on has the grid's colour too.
    zq_live_layout::setViewColor(collectionView_, ZQKitStyle::colour(ZQKitPalette::kPaneGrid));
    zq_live_layout::setViewColor(collectionView_->widget(),
                                 ZQKitStyle::colour(ZQKitPalette::kPaneGrid));
    // Without a wired grid server the grid is made but stays unserved, because this is asked only
    // on the first call.
    if (grid_) grid_->serve(*collectionView_);
    // Turned, the time bar lies over the panes' foot: their titles stand
    // above it while it shows.
    if (timeBgView_) collectionView_->keepTitlesClearOf(timeBgView_);
  }
  return collectionView_;
}

ZQRecordDeleteView *ZQRecordingsViewsPanel::deleteView() {
  if (!deleteView_) {
    deleteView_ = new ZQRecordDeleteView(host_->screenView());
    deleteView_->setObjectName("deleteView");
    // The target starts as the lowest 40 points of the head bar: with a head bar 64 high it covers
    // y 24 to 64. Portrait and landscape then replace this with their own deleteArea.
    deleteView_->updateFrame(
        QRect(0, bars_->headView()->height() - 40, zqkit::screenSize().width(), 40));
    deleteView_->hide();
  }
  return deleteView_;
}

// Asking for the height makes the time bar if there is none yet, so the answer before the first
// layout is that of a freshly made bar.
int ZQRecordingsViewsPanel::timeBarHeight() { return timeBgView()->height(); }

// The landscape date strip is made with the bar as its parent and so goes and comes with it; the
// zoom button is placed apart and is not touched.
void ZQRecordingsViewsPanel::showTimeBar(bool shown) { timeBgView()->setVisible(shown); }

// An eighth of the line's width after a portrait or landscape layout, until something else
// rescales the line.
double ZQRecordingsViewsPanel::lineHalfHourWidth() {
  return timeBgView()->timeLineView->halfHourWidth();
}

ZQTimeBgView *ZQRecordingsViewsPanel::timeBgView() {
  if (!timeBgView_) {
    timeBgView_ = new ZQTimeBgView(host_->tools(), host_->screenView());
    timeBgView_->setObjectName("timeBgView");
    timeBgView_->delegate = host_->timeBarDelegate();
    timeBgView_->timeLineView->setDelegate(line_);
    // The counterpart of the call in collectionView(): whichever of the two views is made second
    // makes the link, so they may be asked for in either order.
    if (collectionView_) collectionView_->keepTitlesClearOf(timeBgView_);
  }
  return timeBgView_;
}

ZQChoseDateView *ZQRecordingsViewsPanel::choseTimeView() {
  if (!choseTimeView_) {
    const QSize screen = zqkit::screenSize();
    choseTimeView_ = new ZQChoseDateView(host_->tools(), host_->screenView());
    choseTimeView_->setObjectName("choseTimeView");
    // Centred, with its foot 10 points above the time bar. On a 390 by 844 screen with a time bar
    // of 100 and a bottom bar of 50, x is (390 - 250) / 2 = 70 and y is 844 - 100 - 50 - 10 - 35 =
    // 649. Reading the height makes the time bar as a side effect.
    choseTimeView_->setGeometry(
        (screen.width() - 250) / 2,
        screen.height() - timeBgView()->height() - bars_->bottomView()->height() - 10 - 35, 250,
        35);
    choseTimeView_->delegate = dateChooser_;
  }
  return choseTimeView_;
}

ZQLandChoseTimeView *ZQRecordingsViewsPanel::landChoseTimeView() {
  if (!landChoseTimeView_) {
    // Made with the time bar as parent, so its geometry is relative to the bar;
    // setTimeLineViewFrameWithIsPortrait() has to translate it to compare it with the zoom button.
    landChoseTimeView_ = new ZQLandChoseTimeView(host_->tools(), timeBgView());
    landChoseTimeView_->setObjectName("landChoseTimeView");
  }
  return landChoseTimeView_;
}

ZQToastView *ZQRecordingsViewsPanel::toastView() {
  if (!toastView_) {
    // Its own object name carries its style sheet's background.
    toastView_ = ZQToastView::instanceView(host_->screenView());
    // Qt's stackUnder() works between siblings only, so the calendar's view has to share the
    // toast's parent. The toast then stays below the open calendar.
    toastView_->stackUnder(calendar_->dateTimeView());
    toastView_->setAlpha(0);
  }
  return toastView_;
}

QWidget *ZQRecordingsViewsPanel::blackView() {
  if (!blackView_) {
    blackView_ = new QWidget(host_->screenView());
    blackView_->setObjectName("blackView");
    // Takes the screen's size at the time it is made; portrait and landscape resize it afterwards,
    // leaving its position alone.
    blackView_->setGeometry(host_->screenView()->rect());
    zq_live_layout::setViewColor(blackView_,
                                 ZQKitStyle::colour(ZQKitPalette::kBlack, ZQKitPalette::kDimAlpha));
    blackView_->hide();
  }
  return blackView_;
}

void ZQRecordingsViewsPanel::tapGestureRecognizer(QWidget *cover) {
  // A null cover leaves the recogniser where it was, still active on the earlier cover.
  if (!cover) return;
  // One recogniser: put on another cover, it leaves the one it was on.
  delete tapGestureRecognizer_;
  // The member is a QPointer, so it reads null if the recogniser has been destroyed elsewhere, and
  // the delete above is then harmless. The weak pointer to life_ expires with the panel.
  tapGestureRecognizer_ =
      ZQLivePanelTap::attach(cover, nullptr, [this, life = std::weak_ptr<int>(life_)](QPoint) {
        // A cover may outlive the panel. The life check comes first because coverTapped_ is itself
        // a member and can't be read once the panel is gone.
        if (life.lock() && coverTapped_) coverTapped_->tapAction();
      });
}

void ZQRecordingsViewsPanel::initMainView() {
  bgCollectionView();
  collectionView();
  bars_->headView();
  // From the bottom up this gives ground, panes, head bar. The grid must be placed before the
  // ground, which is put under wherever the grid stands.
  collectionView()->stackUnder(bars_->headView());
  bgCollectionView()->stackUnder(collectionView());
  // Each raise() goes above the one before, so the order of the list is the stacking order: the
  // date pill is lowest and the zoom button ends on top, where the time bar can't cover it.
  for (QWidget *view : std::initializer_list<QWidget *>{
           choseTimeView(), deleteView(), timeBgView(), bars_->bottomView(), bars_->middleView(),
           bars_->leftToolView(), bars_->rightToolView(), calendar_->dateTimeView(),
           zoom_->sliderButton()})
    view->raise();
  // Made now, before any layout: the full-screen bar takes its buttons
  // when it is made, out of the portrait bars.
  bars_->fullSreenToolView();
}

// ---------------------------------------------------------------- portrait

void ZQRecordingsViewsPanel::setFrame() {
  const auto f = recordingsLayoutFrames(ZQRecordingsLayout::Portrait);
  // The bars share one set of buttons, so each layout has its bars take them again; a button last
  // placed in a landscape bar comes back here.
  bars_->headView()->addButton();
  bars_->middleView()->addButton();
  bars_->bottomView()->setGeometry(toRect(*f.bottom));
  choseTimeView()->setGeometry(toRect(*f.choseDate));
  bars_->bottomView()->addButton();
  recordingsLayoutShow(
      {bars_->headView(), bars_->middleView(), choseTimeView(), bars_->bottomView()}, true);
  recordingsLayoutShow({bars_->leftToolView(), bars_->rightToolView(), bars_->fullSreenToolView(),
                        landChoseTimeView()},
                       false);
  // Undoes the black ground that full screen, or landscape opened from an alarm, leaves on the
  // screen view.
  zq_live_layout::setViewColor(host_->screenView(), ZQKitStyle::colour(ZQKitPalette::kStageGround));
  blackView()->resize(toRect(f.view).size());
  setCollectionViewFrameWithIsPortrait(true);
  if (host_->tools()) {
    const Pane pane = host_->selectedPane();
    // With no selected pane, or a pane without a channel, the stream style is refreshed with 0
    // instead of being skipped, so the button does not keep the previous pane's style.
    const int32_t stream = pane && pane->channelInfo
                               ? pane->channelInfo->previewInfoBean()->recordingStreamTypePlaying()
                               : 0;
    host_->tools()->updateStreamStyleWithStreamType(stream, false);
  }
  setMiddleViewFrameWithIsPortrait(true);
  setTimeLineViewFrameWithIsPortrait(true);
  setRecordFindFrameWithIsPortrait(true);
  calendar_->dateTimeView()->updateFrameWith(false);
  speed_->setSpeedChangeViewFrameWithIsPortrait(true);
  fisheye_->setFishEyeViewWithIsPortrait(true);
  ZQTimeLineView *line = timeBgView()->timeLineView;
  // Eight half hours fill the line, so four hours show at any width: 390 points give 48.75 each.
  // The width is read only now because the bar got its portrait frame a few steps earlier.
  line->setHalfHourWidth(line->width() / 8.0);
  // Comes after the new half-hour width, so that a step worked out from lineHalfHourWidth() uses
  // the new scale.
  if (lineScale_) lineScale_->setStepLength();
  line->update();
  // Portrait keeps its bars on show, so a countdown left from landscape or full screen must not
  // hide them.
  if (timers_) timers_->closeHideViewTimer();
  zoom_->sliderButton()->updateFrameWith(state_.fullScreen() || state_.landscape());
  deleteView()->updateFrame(toRect(*f.deleteArea));
  host_->screenView()->setGeometry(toRect(f.view));
  // Has the last word on the toast: the grid step above had already put it over the grid's foot
  // through updateLocationOfToastView().
  toastView()->setGeometry(toRect(f.toast));
  bars_->headView()->fullScreenButton()->hide();
  statusBarHidden = false;
  if (timers_) timers_->closeHideViewTimer();
  zoom_->sliderButton()->show();
  zoom_->sliderButton()->setChecked(false);
}

// --------------------------------------------------------------- landscape

void ZQRecordingsViewsPanel::setLandFrame() {
  const auto f = recordingsLayoutFrames(ZQRecordingsLayout::Landscape);
  // Must come before the pieces below. setTimeLineViewFrameWithIsPortrait(false) and
  // setChoseDateView() pick the full-screen variant whenever this flag is on, so a turn out of
  // full screen would otherwise get the wrong time bar and date strip.
  state_.setFullScreen(false);
  bars_->headView()->addButtonForLandScreen();
  bars_->leftToolView()->addButton();
  bars_->rightToolView()->addButton();
  recordingsLayoutShow(
      {bars_->headView(), bars_->leftToolView(), bars_->rightToolView(), landChoseTimeView()},
      true);
  recordingsLayoutShow(
      {bars_->middleView(), choseTimeView(), bars_->fullSreenToolView(), bars_->bottomView()},
      false);
  if (host_->openedFromAlarm()) zq_live_layout::setViewColor(host_->screenView(), Qt::black);
  setCollectionViewFrameWithIsPortrait(false);
  if (host_->tools()) {
    const Pane pane = host_->selectedPane();
    const int32_t stream = pane && pane->channelInfo
                               ? pane->channelInfo->previewInfoBean()->recordingStreamTypePlaying()
                               : 0;
    host_->tools()->updateStreamStyleWithStreamType(stream, true);
  }
  setMiddleViewFrameWithIsPortrait(false);
  setTimeLineViewFrameWithIsPortrait(false);
  setRecordFindFrameWithIsPortrait(false);
  speed_->setSpeedChangeViewFrameWithIsPortrait(false);
  fisheye_->setFishEyeViewWithIsPortrait(false);
  calendar_->dateTimeView()->updateFrameWith(true);
  zoom_->sliderButton()->updateFrameWith(state_.fullScreen() || state_.landscape());
  ZQTimeLineView *line = timeBgView()->timeLineView;
  // Worked out again for the wider line: 800 points give 100 per half hour, still four hours
  // across.
  line->setHalfHourWidth(line->width() / 8.0);
  if (lineScale_) lineScale_->setStepLength();
  line->update();
  deleteView()->updateFrame(toRect(*f.deleteArea));
  blackView()->resize(toRect(f.view).size());
  host_->screenView()->setGeometry(toRect(f.view));
  toastView()->setGeometry(toRect(f.toast));
  statusBarHidden = true;
  // The bars go after 5 s.
  if (timers_) timers_->closeHideViewTimer();
  // Stopped first and then started, so a turn between the two landscapes gives the bars a full
  // countdown again.
  if (timers_) timers_->startHideViewTimer();
}

// ------------------------------------------------------------- full screen

void ZQRecordingsViewsPanel::setFullScreenFrame() {
  // Expects state_.fullScreen() to be on already, as it is when the observer calls this: the
  // pieces called below with false share the landscape path and tell full screen apart by that
  // flag alone.
  const auto f = recordingsLayoutFrames(ZQRecordingsLayout::FullScreen);
  bars_->headView()->addButtonForFullScreen();
  bars_->fullSreenToolView()->addButton();
  // The side bars keep their landscape frames.
  recordingsLayoutShow({bars_->headView(), bars_->leftToolView(), bars_->rightToolView(),
                        bars_->fullSreenToolView(), landChoseTimeView()},
                       true);
  recordingsLayoutShow({bars_->middleView(), choseTimeView(), bars_->bottomView()}, false);
  setCollectionViewFrameForFullScreen();
  setFullSreenToolViewFrame();
  // The time bar lays out the date chooser in its new frame.
  setTimeLineViewFrameWithIsPortrait(false);
  setRecordFindFrameWithIsPortrait(false);
  speed_->setSpeedChangeViewFrameWithIsPortrait(false);
  // The whole button set is refreshed here, where the other two layouts renew only the stream
  // style directly.
  updateButtons();
  if (paneStatus_) paneStatus_->updateEnableForBurttons(host_->selectedPane());
  zoom_->sliderButton()->updateFrameWith(true);
  toastView()->setGeometry(toRect(f.toast));
  statusBarHidden = true;
  if (timers_) timers_->closeHideViewTimer();
  if (timers_) timers_->startHideViewTimer();
}

// ------------------------------------------------------------------ pieces

void ZQRecordingsViewsPanel::setCollectionViewFrameWithIsPortrait(bool portrait) {
  const auto f = recordingsLayoutFrames(portrait ? ZQRecordingsLayout::Portrait
                                                 : ZQRecordingsLayout::Landscape);
  // Grid and ground take the same rectangle, so the ground's colour shows exactly where the panes
  // leave gaps. The toast step follows because it measures the grid's new foot.
  collectionView()->setGeometry(toRect(f.grid));
  bgCollectionView()->setGeometry(toRect(f.grid));
  updateLocationOfToastView();
}

void ZQRecordingsViewsPanel::setCollectionViewFrameForFullScreen() {
  // Does not go through updateLocationOfToastView(): the device is held upright in full screen, so
  // that method's landscape guard would not stop it from moving the portrait middle bar. The
  // caller places the toast itself.
  const auto f = recordingsLayoutFrames(ZQRecordingsLayout::FullScreen);
  zq_live_layout::setViewColor(host_->screenView(), Qt::black);
  collectionView()->setGeometry(toRect(f.grid));
  bgCollectionView()->setGeometry(toRect(f.grid));
  collectionView()->reloadData();
}

void ZQRecordingsViewsPanel::setFullSreenToolViewFrame() {
  const auto f = recordingsLayoutFrames(ZQRecordingsLayout::FullScreen);
  bars_->fullSreenToolView()->setGeometry(toRect(*f.fullScreenBar));
  // initMainView() raised the other bars above the grid, so this one is lifted over its siblings
  // whenever it is placed.
  bars_->fullSreenToolView()->raise();
}

void ZQRecordingsViewsPanel::setMiddleViewFrameWithIsPortrait(bool portrait) {
  // The middle bar and the two side bars stand in for each other: each branch hides one kind
  // before framing the other, so this can be called alone, outside a full layout.
  if (portrait) {
    const auto f = recordingsLayoutFrames(ZQRecordingsLayout::Portrait);
    recordingsLayoutShow({bars_->leftToolView(), bars_->rightToolView()}, false);
    bars_->middleView()->show();
    bars_->middleView()->setGeometry(toRect(*f.middle));
    return;
  }
  const auto f = recordingsLayoutFrames(ZQRecordingsLayout::Landscape);
  bars_->middleView()->hide();
  recordingsLayoutShow({bars_->leftToolView(), bars_->rightToolView()}, true);
  bars_->leftToolView()->setGeometry(toRect(*f.left));
  bars_->rightToolView()->setGeometry(toRect(*f.right));
}

void ZQRecordingsViewsPanel::setTimeLineViewFrameWithIsPortrait(bool portrait) {
  ZQTimeBgView *bar = timeBgView();
  if (portrait) {
    const auto f = recordingsLayoutFrames(ZQRecordingsLayout::Portrait);
    zq_live_layout::setViewColor(bar, Qt::white);
    bar->setGeometry(toRect(f.timeBar));
    zoom_->sliderButton()->setGeometry(toRect(f.slider));
  } else {
    // Full screen shares this branch with landscape, so the flag decides which frame is read.
    const auto f = recordingsLayoutFrames(state_.fullScreen() ? ZQRecordingsLayout::FullScreen
                                                              : ZQRecordingsLayout::Landscape);
    QColor land = ZQKitStyle::colour(ZQKitPalette::kLandBar);
    land.setAlpha(ZQKitPalette::kLandBarAlpha);
    zq_live_layout::setViewColor(bar, land);
    bar->setGeometry(toRect(f.timeBar));
    bar->addDateLabe();
    // Lays out the date chooser within the bar's new frame; the zoom button's place is measured
    // from it next, so this can't move below.
    setChoseDateView();
    // 13 points left of the date chooser, as it stands in the bar.
    const QRect chooser = landChoseTimeView()->geometry().translated(bar->pos());
    // The button is placed in screen coordinates, 36 square and centred on the bar's height. With
    // the bar at y 700 and 60 high and the chooser's left edge at 300, x is 300 - 13 - 36 = 251
    // and y is 700 + 12 = 712.
    zoom_->sliderButton()->setGeometry(chooser.x() - 13 - 36, bar->y() + (bar->height() - 36) / 2,
                                       36, 36);
  }
  bar->addView();
  // The line is drawn clear of the zoom button over its right end; off
  // portrait its hour labels keep clear of the date and time over its
  // middle.
  bar->timeLineView->setDrawnRange(0, zoom_->sliderButton()->geometry().left() - bar->x() - 4);
  // Portrait clears the gap explicitly, since one set in landscape would otherwise go on blanking
  // hour labels. Without the tool set there are no date and time labels to measure.
  if (portrait || !host_->tools()) {
    bar->timeLineView->setLabelGap(std::nullopt);
  } else {
    constexpr int kClear = 6;
    // The date's text is measured back from its label's right edge and the time's forward from its
    // left. A date label at 100, 120 wide with text of 70, and a time label at 230 with text of
    // 55, give a gap from 100 + 120 - 70 - 6 = 144 to 230 + 55 + 6 = 291. Fixed sample texts keep
    // the gap still while the clock runs.
    QLabel *date = host_->tools()->dateLabel(), *time = host_->tools()->timeLabel();
    const QFontMetricsF dateText(date->font()), timeText(time->font());
    bar->timeLineView->setLabelGap(std::make_pair(
        date->geometry().x() + date->width() - dateText.horizontalAdvance("2044-04-04") - kClear,
        time->geometry().x() + timeText.horizontalAdvance("04:44:44") + kClear));
  }
  // Brings the bar back if showTimeBar(false) had hidden it before the layout.
  bar->show();
}

void ZQRecordingsViewsPanel::setRecordFindFrameWithIsPortrait(bool portrait) {
  ZQRecordQueryListByEventView *filter = recordTypes_->recordQueryListByEventView();
  // The filter view, and either of its two event views, may be absent; what is there is switched
  // so that just one orientation's view shows.
  if (!filter) return;
  if (filter->alarmEventView) filter->alarmEventView->setVisible(portrait);
  if (filter->landEventTpyeView) filter->landEventTpyeView->setVisible(!portrait);
}

void ZQRecordingsViewsPanel::updateLocationOfToastView() {
  // In landscape the middle bar is hidden and the layout sets the toast's frame itself.
  if (state_.landscape()) return;
  const int width = zqkit::screenSize().width();
  // All three places hang from the grid's foot. With that at 400, the middle bar starts at 400,
  // the toast covers the grid from 350 to 400, and the fisheye view starts 8 points above the
  // middle bar's foot: 444 - 8 = 436.
  const int gridBottom = bottomOf(collectionView());
  bars_->middleView()->setGeometry(0, gridBottom, width, 44);
  toastView()->setGeometry(0, gridBottom - 50, width, 50);
  QWidget *fishEye = fisheye_->madeFishEyeView();
  if (state_.fishEye() && fishEye)
    fishEye->setGeometry(0, bottomOf(bars_->middleView()) - 8, width, 168);
}

void ZQRecordingsViewsPanel::setChoseDateView() {
  const Pane pane = host_->selectedPane();
  const auto device = pane ? pane->deviceInfo() : nullptr;
  // No pane or no device counts as not supporting record types; the device is tested first, so the
  // support check never receives null.
  const bool recordTypes =
      device && ZQRecordingsRecordTypePanel::isSupportSearchSmartRecordWithDeviceInfoBean(device);
  if (state_.fullScreen())
    landChoseTimeView()->updateFullScreenChoseTimeViewWith(recordTypes);
  else if (state_.landscape())
    landChoseTimeView()->updateLandChoseTimeViewWith(recordTypes);
  else
    choseTimeView()->updateChoseDateViewWith(recordTypes);
}

// ------------------------------------------------------ hiding and buttons

void ZQRecordingsViewsPanel::updateButtons() {
  if (!host_->tools()) return;
  ZQrecordButton &set = *host_->tools();
  const Pane pane = host_->selectedPane();
  // Full screen uses the landscape look of the buttons although the device is upright, so either
  // flag turns it on.
  const bool land = state_.landscape() || state_.fullScreen();
  const auto model = host_->model();
  const int64_t stuffed = model ? model->getStuffCellNum() : 0;
  const int32_t remembered = model ? model->tempFavoritesChannelNum() : 0;
  set.setButtonStatesWithSelectRecordCell(pane);
  set.setImageForSpeedButtonWith(pane, land);
  set.setImageForButtonWithIsLandScreen(land);
  set.updateStreamStyleWithStreamType(
      pane && pane->channelInfo ? pane->channelInfo->previewInfoBean()->recordingStreamTypePlaying()
                                : 0,
      land);
  // Takes landscape() alone and not land, in agreement with paneCountChanged_(), so both ways of
  // refreshing this button give the same image.
  set.setImageForScreenBtnWithIsLandScreen(state_.landscape(), state_.paneCount());
  // The first flag is for a remembered count with no pane filled, the second for either one. With
  // 3 remembered and none filled both are true; with 2 filled only the second is; with neither,
  // both are false. A null model counts as 0 and 0.
  set.setImageForRememberButtonIsLandScreen(state_.landscape(), remembered != 0 && stuffed == 0,
                                            remembered != 0 || stuffed != 0);
  set.setImageForPauseButtonWithIsLandScreen(land, pane);
  if (speakerMark_) speakerMark_->updateVoiceIntercomIconWithCellBean(pane);
}
