/*
 * Makes the bars of the recordings screen on first request and shows, hides or toggles them
 * together in landscape and full screen. The screen wires in the other panels first, since the
 * bars take the time bar, zoom button, speed selector and head delegate from them. The head bar
 * comes with a pointer watcher whose hooks call back into this panel, and its visibility answers
 * for the whole group. Toggling, or tapping while the bars show, restarts the hide timer.
 */
#include "app/playback/recordings/zq_recordings_bars_panel.h"

#include <initializer_list>

#include "app/kit/screens/zq_kit_view_support.h"
#include "app/kit/screens/zq_pointer_bars.h"
#include "app/panes/screens/zq_live_layout_support.h"
#include "app/panes/screens/zq_live_pane_grid.h"
#include "app/playback/screens/zq_pinch_button.h"
#include "app/playback/screens/zq_record_button.h"
#include "app/playback/screens/zq_time_bg_view.h"
#include "app/playback/zq_recordings_screen_layout.h"

ZQRecordingsBarsPanel::ZQRecordingsBarsPanel(std::unique_ptr<ZQRecordingsBarsHost> host,
                                             zq_live::ZQVideoScreenState &state)
    : host_(std::move(host)), state_(state) {}

void ZQRecordingsBarsPanel::wire(ZQRecordingsTimerSwitches &timers) { timers_ = &timers; }

// Only pointers are kept, so the four must outlive the panel. The middle bar and the show, hide
// and toggle methods use them without a null check.
void ZQRecordingsBarsPanel::wire(ZQRecordingsScreenViews &views, ZQRecordingsZoomSlider &zoom,
                                 ZQRecordingsSpeedSelector &speed, ZQheadViewDelegate &head) {
  views_ = &views;
  zoom_ = &zoom;
  speed_ = &speed;
  head_ = &head;
}

// The watcher's hooks hold this panel's address, so it must not outlive the panel. If the screen's
// view has already deleted it, the QPointer reads null and the delete does nothing.
ZQRecordingsBarsPanel::~ZQRecordingsBarsPanel() { delete pointer_.data(); }

// ------------------------------------------------------------------ bars

ZQHeadView *ZQRecordingsBarsPanel::headView() {
  if (!headView_) {
    const QSize screen = zqkit::screenSize();
    headView_ = new ZQHeadView(host_->tools(), host_->screenView());
    headView_->setObjectName("headView");
    headView_->setGeometry(
        0, 0, screen.width(),
        static_cast<int>(zq_playback::zqRecordingsInsets(zq_live_layout::profile()).g));
    headView_->delegate = head_;
    // Right after the bar is made: its left button reads it when first made.
    headView_->isAlram = host_->openedFromAlarm();
    // Comes last because the hooks read headView_, which must be set by then.
    makePointerBars_();
  }
  return headView_;
}

void ZQRecordingsBarsPanel::makePointerBars_() {
  ZQPointerBars::Hooks hooks;
  hooks.hiding = [this] { return state_.landscape() || state_.fullScreen(); };
  hooks.shown = [this] { return landViewShown_(); };
  hooks.show = [this] {
    // The speed selector stands in for the bars while it is open.
    if (QWidget *speed = speed_ ? speed_->madeSpeedSelector() : nullptr;
        speed && speed->isVisible())
      return;
    showToolViewForTap();
  };
  hooks.bars = [this] {
    // Reads the fields and not the getters, so asking for the list does not create a tool bar;
    // entries can therefore be null.
    std::vector<QWidget *> bars = {headView_, leftToolView_, rightToolView_, fullSreenToolView_};
    if (views_) bars.push_back(views_->timeBgView());
    if (zoom_) bars.push_back(zoom_->sliderButton());
    return bars;
  };
  // An open speed selector or zoom slider counts as a menu.
  hooks.menuOpen = [this] {
    QWidget *speed = speed_ ? speed_->madeSpeedSelector() : nullptr;
    return (speed && speed->isVisible()) || (zoom_ && zoom_->sliderButton()->isChecked());
  };
  pointer_ = new ZQPointerBars(host_->screenView(), std::move(hooks));
}

ZQRecordbottomView *ZQRecordingsBarsPanel::bottomView() {
  if (!bottomView_) {
    const QSize screen = zqkit::screenSize();
    bottomView_ = new ZQRecordbottomView(host_->tools(), host_->screenView());
    bottomView_->setObjectName("bottomView");
    bottomView_->setGeometry(0, screen.height() - 57, screen.width(), 57);
  }
  return bottomView_;
}

ZQRecordMiddleView *ZQRecordingsBarsPanel::middleView() {
  if (!middleView_) {
    // The grid's frame is read once, here, so the grid must have its frame by then. With a grid at
    // y 64 and 300 high, the bar starts at 364.
    const QRect grid = views_->collectionView()->geometry();
    middleView_ = new ZQRecordMiddleView(host_->tools(), host_->screenView());
    middleView_->setObjectName("middleView");
    middleView_->setGeometry(0, grid.y() + grid.height(), zqkit::screenSize().width(), 44);
  }
  return middleView_;
}

ZQLeftToolView *ZQRecordingsBarsPanel::leftToolView() {
  if (!leftToolView_) {
    leftToolView_ = new ZQLeftToolView(host_->tools(), host_->screenView());
    leftToolView_->setObjectName("leftToolView");
  }
  return leftToolView_;
}

ZQRightToolView *ZQRecordingsBarsPanel::rightToolView() {
  if (!rightToolView_) {
    rightToolView_ = new ZQRightToolView(host_->tools(), host_->screenView());
    rightToolView_->setObjectName("rightToolView");
  }
  return rightToolView_;
}

ZQFullSreenToolView *ZQRecordingsBarsPanel::fullSreenToolView() {
  if (!fullSreenToolView_) {
    fullSreenToolView_ = new ZQFullSreenToolView(host_->tools(), host_->screenView());
    fullSreenToolView_->setObjectName("fullSreenToolView");
    // Starts hidden so that the first toggle in full screen shows it.
    fullSreenToolView_->hide();
  }
  return fullSreenToolView_;
}

// ------------------------------------------------------- showing and hiding

void ZQRecordingsBarsPanel::hideLandView() {
  if (!state_.landscape() && !state_.fullScreen()) return;
  // The getters make any bar that does not exist yet, so it is there, hidden, for the next toggle.
  for (QWidget *view : std::initializer_list<QWidget *>{
           views_->timeBgView(), headView(), leftToolView(), rightToolView(), fullSreenToolView()})
    view->hide();
  // madeSpeedSelector() gives null if the selector was never made. Its button is unchecked along
  // with it, so that the button does not look pressed with nothing open.
  if (QWidget *speed = speed_->madeSpeedSelector(); speed && !speed->isHidden()) {
    speed->hide();
    if (host_->tools()) host_->tools()->speedSelectButton()->setChecked(false);
  }
  if (ZQPinchButton *zoom = zoom_->sliderButton(); !zoom->isHidden()) {
    zoom->hide();
    // Run only while the button is checked: the handler is a click, and calling it on an unchecked
    // button would not close the slider.
    if (zoom->isChecked()) zoom_->pinchButtonOnClick();
  }
}

void ZQRecordingsBarsPanel::showLandView() {
  // Full screen without landscape is left alone here, and the full-screen tool bar is not among
  // the views shown.
  if (!state_.landscape()) return;
  for (QWidget *view :
       std::initializer_list<QWidget *>{views_->timeBgView(), headView(), rightToolView(),
                                        leftToolView(), zoom_->sliderButton()})
    view->show();
}

// Reads the field, so that asking does not make the head bar; one not made yet counts as hidden.
bool ZQRecordingsBarsPanel::landViewShown_() { return headView_ && !headView_->isHidden(); }

void ZQRecordingsBarsPanel::showToolViewForTap() {
  if (!landViewShown_()) {
    // The toggle starts the hide timer itself, so this branch returns before the restart below.
    showOrHiddenToolView();
    return;
  }
  if (timers_) timers_->closeHideViewTimer();
  if (timers_) timers_->startHideViewTimer();
}

bool ZQRecordingsBarsPanel::landViewHeld() { return pointer_ && pointer_->holdsBars(); }

void ZQRecordingsBarsPanel::showOrHiddenToolView() {
  const bool land = state_.landscape(), full = state_.fullScreen();
  if (!land && !full) return;
  // Each view turns over from its own state, not towards a common target, so the bars move
  // together only if they were in step before. isHidden() asks about the view's own flag, whether
  // or not its parent is on screen.
  const auto toggle = [](QWidget *view) { view->setVisible(view->isHidden()); };
  // Landscape and full screen can both be on, and then the left column and the full-screen bar are
  // both turned over.
  if (land) toggle(leftToolView());
  if (full) toggle(fullSreenToolView());
  for (QWidget *view : std::initializer_list<QWidget *>{headView(), views_->timeBgView(),
                                                        rightToolView(), zoom_->sliderButton()})
    toggle(view);
  if (QWidget *speed = speed_->madeSpeedSelector(); speed && !speed->isHidden()) {
    speed->hide();
    if (host_->tools()) host_->tools()->speedSelectButton()->setChecked(false);
  }
  // Closed before it is started, so the count begins anew rather than going on from an earlier
  // tap.
  if (timers_) timers_->closeHideViewTimer();
  if (timers_) timers_->startHideViewTimer();
}
