// The segment playing screen's bars over the picture: the landscape (and
// full-screen) bars that hide themselves and come back on a tap, the side
// panels' slides and full screen for a tall picture with the device held
// upright. Where the panels stand is the playback rules'
// (zq_recordings_screen_panels.h, zq_section_playing_layout.h).
#include "app/playback/segments/zq_section_full_screen_panel.h"

#include <QPropertyAnimation>
#include <algorithm>
#include <initializer_list>

#include "app/kit/screens/zq_base_navigation_item_view.h"
#include "app/kit/screens/zq_kit_view_support.h"
#include "app/kit/screens/zq_live_device_orientation.h"
#include "app/kit/screens/zq_pointer_bars.h"
#include "app/panes/zq_video_screen_modes.h"
#include "app/panes/zq_video_screen_state.h"
#include "app/panes/screens/zq_fish_eye_view.h"
#include "app/panes/screens/zq_live_layout_support.h"
#include "app/panes/screens/zq_live_pane_grid.h"
#include "app/playback/screens/zq_record_button.h"
#include "app/playback/widgets/zq_record_bar_pictures.h"
#include "app/playback/zq_recordings_screen_panels.h"
#include "platform/ui/animations.h"
#include "platform/ui/screen_metrics.h"

using SectionBars = ZQSectionFullScreenPanel;

namespace {

constexpr double kFullScreenHideSeconds = 5.0;

bool barsLandOrFull() { return zqVideoLandScreen() || zqVideoFullScreen(); }

// The open speed selector put away with its button.
void barsCloseSpeed(ZQSectionFullScreenHost &host, QPushButton *button) {
  if (ZQGraduationView *selector = host.viewsOfScreen().speedSelector;
      selector && !selector->isHidden()) {
    selector->hide();
    if (button) button->setChecked(false);
  }
}

}  // namespace

SectionBars::ZQSectionFullScreenPanel(QWidget *view, ZQSectionFullScreenHost &host)
    : QObject(view), view_(view), host_(host) {
  ZQPointerBars::Hooks hooks;
  hooks.hiding = [] { return barsLandOrFull(); };
  hooks.shown = [this] {
    const ZQSectionPlayingViews v = host_.viewsOfScreen();
    return v.head && !v.head->isHidden();
  };
  hooks.show = [this] { showBarsAgain_(); };
  hooks.bars = [this] {
    std::vector<QWidget *> bars = landBars();
    if (QWidget *speed = host_.viewsOfScreen().speedSelector) bars.push_back(speed);
    return bars;
  };
  hooks.menuOpen = [this] {
    const ZQSectionPlayingViews v = host_.viewsOfScreen();
    return landBgViewShowed || (v.speedSelector && v.speedSelector->isVisible()) ||
           (peers_.zoom && peers_.zoom->isOpen());
  };
  pointer_ = new ZQPointerBars(view, std::move(hooks));
}

SectionBars::~ZQSectionFullScreenPanel() {
  delete pointer_.data();
  life_.reset();
  stopHideViewTimer();
}

// ------------------------------------------------------- landscape bars

// What the layout in force shows over the picture: the bottom bar is the
// portrait one (landscape moves its buttons out), the lines between the
// corner buttons are landscape's, the left column is not full screen's.
std::vector<QWidget *> SectionBars::landBars() const {
  const ZQSectionPlayingViews v = host_.viewsOfScreen();
  std::vector<QWidget *> bars = {
      v.head,      v.searchBar,    v.speed,   v.pause,
      v.sound,     v.searchButton, v.timeBar, host_.viewsOfScreen().slider,
      v.rightTools};
  if (!host_.screenState().fullScreen())
    bars.insert(bars.end(), {v.bottomLine1, v.bottomLine2, v.leftTools});
  std::erase(bars, nullptr);
  return bars;
}

void SectionBars::hideLandView() {
  if (!barsLandOrFull()) return;
  const ZQSectionPlayingViews v = host_.viewsOfScreen();
  for (QWidget *view : landBars()) view->hide();
  for (QWidget *view : {v.bottom, v.bottomLine1, v.bottomLine2, v.leftTools})
    if (view) view->hide();
  barsCloseSpeed(host_, v.speed);
  if (peers_.zoom->isOpen()) peers_.zoom->onSliderButtonClick(nullptr);
  peers_.zoom->sliderButton()->hide();
}

void SectionBars::showLandView() {
  if (!host_.screenState().landscape()) return;
  for (QWidget *view : landBars()) view->show();
}

// A running countdown starts again on the tap (a stopped one stays stopped).
void SectionBars::LandGestureRecognizer() {
  if (!barsLandOrFull()) return;
  const ZQSectionPlayingViews v = host_.viewsOfScreen();
  const bool hidden = !v.head->isHidden();
  for (QWidget *view : landBars()) view->setHidden(hidden);
  barsCloseSpeed(host_, v.speed);
  updateHideViewTimer();
}

void SectionBars::showBarsForTap() {
  if (!barsLandOrFull()) return;
  showBarsAgain_();
  barsCloseSpeed(host_, host_.viewsOfScreen().speed);
}

void SectionBars::showBarsAgain_() {
  if (!barsLandOrFull() || landBgViewShowed) return;
  for (QWidget *view : landBars()) view->show();
  startHideViewTimer();
}

// ----------------------------------------------------------- countdown

void SectionBars::scheduleHide_() {
  // The pointer resting on a bar, or a menu open, keeps them for another
  // round.
  hideViewTimer = platform::Timer::scheduled(
      kFullScreenHideSeconds, true, [this, life = lifeWeak_](platform::Timer &) {
        if (life.lock() && !(pointer_ && pointer_->holdsBars())) hideLandView();
      });
}

void SectionBars::startHideViewTimer() {
  if (hideViewTimer) {
    updateHideViewTimer();
    return;
  }
  scheduleHide_();
}

void SectionBars::updateHideViewTimer() {
  if (!hideViewTimer || !hideViewTimer->isValid()) return;
  hideViewTimer->invalidate();
  scheduleHide_();
}

void SectionBars::stopHideViewTimer() {
  if (hideViewTimer) hideViewTimer->invalidate();
  hideViewTimer.reset();
}

// ----------------------------------------------------------- side panels

// The fisheye panel over the whole height, the speed panel above the time
// bar; the corner buttons stay with the speed panel only.
void SectionBars::showView(QWidget *view, bool withButtonSelected) {
  if (!view || !host_.screenState().landscape() || peers_.zoom->isOpen()) return;
  using zq_playback::ZQRecordingsSidePanel;
  const ZQSectionPlayingViews v = host_.viewsOfScreen();
  QWidget *const fishEyePanel = host_.viewsOfScreen().fishEyePanel;
  const bool fishEye = fishEyePanel && view == fishEyePanel;
  const QRect to = zq_live_layout::toRect(zq_playback::zqRecordingsSidePanelFrame(
      zq_live_layout::profile(),
      fishEye ? ZQRecordingsSidePanel::FishEye : ZQRecordingsSidePanel::Speed, withButtonSelected,
      v.timeBar->height()));
  // A slide still running gives way: its end would undo this one.
  if (sidePanelSlide_) sidePanelSlide_->stop();
  auto *slide = new QPropertyAnimation(view, "geometry");
  slide->setDuration(platform::ui::Animations::duration(
      static_cast<int>(zq_playback::kZQRecordingsSidePanelSeconds * 1000)));
  slide->setStartValue(view->geometry());
  slide->setEndValue(to);
  if (withButtonSelected) {
    hideLandView();
    for (QWidget *bar : std::initializer_list<QWidget *>{v.speed, v.pause, v.bottomLine1,
                                                         v.bottomLine2, v.searchBar, v.searchButton,
                                                         v.timeBar, peers_.zoom->sliderButton()})
      bar->setHidden(fishEye);
    view->show();
    view->raise();
    connect(slide, &QPropertyAnimation::finished, this, [this] { landBgViewShowed = true; });
  } else {
    const QPointer<QWidget> panel(view);
    connect(slide, &QPropertyAnimation::finished, this, [this, panel] {
      showLandView();
      if (panel) panel->hide();
      landBgViewShowed = false;
      updateHideViewTimer();
    });
  }
  sidePanelSlide_ = slide;
  platform::ui::Animations::start(slide);
}

// ------------------------------------------------------------ full screen

QPushButton *SectionBars::fullScreenButton() {
  if (!fullScreenButton_) {
    fullScreenButton_ = new zq_live_layout::ZQLiveStateButton(view_);
    fullScreenButton_->setObjectName("fullScreenButton");
    const QWidget *head = host_.viewsOfScreen().head;
    const int right = head ? head->width() : zqkit::screenSize().width();
    fullScreenButton_->setGeometry(right - 108, zq_live_layout::profile().isNotched() ? 44 : 20, 44,
                                   44);
    zqRecordSetButtonImage(fullScreenButton_, ZQControlState::Normal, "rotate_canvas");
    connect(fullScreenButton_, &QPushButton::clicked, this,
            [this] { onFullScreenButtonClick(fullScreenButton_); });
  }
  return fullScreenButton_;
}

bool SectionBars::fullScreenButtonShown() const {
  return fullScreenButton_ && !fullScreenButton_->isHidden();
}

// Held sideways, the interface turns upright for full screen and stays so
// (the flag refuses turns); the device is still held as before.
void SectionBars::onFullScreenButtonClick(QPushButton *) {
  using platform::ui::Orientation;
  const Orientation held = zq_live_orientation::deviceOrientation(view_);
  zq_live_orientation::writeDeviceOrientation(view_, Orientation::Portrait);
  fullScreenModel();
  zq_live_orientation::writeDeviceOrientation(view_, held);
}

// The pane fills the screen under floating bars; the interface stays in
// portrait while the flag refuses rotation.
void SectionBars::fullScreenModel() {
  barsCloseSpeed(host_, host_.viewsOfScreen().speed);
  // The open slider stands by the button's old place.
  if (peers_.zoom->isOpen()) peers_.zoom->onSliderButtonClick(nullptr);
  // The layout, then these bars, follow the state (stateChanged); asked
  // again before the pane's tick hid its button, they follow again.
  zq_live::ZQVideoScreenState &state = host_.screenState();
  if (state.fullScreen())
    state.tellAgain(zq_live::ZQVideoStateChange::FullScreen);
  else
    state.setFullScreen(true);
}

void SectionBars::stateChanged(zq_live::ZQVideoStateChange change) {
  if (change != zq_live::ZQVideoStateChange::FullScreen || !host_.screenState().fullScreen())
    return;
  hiddenStatusBarWithHidden(true);
  startHideViewTimer();
  peers_.zoom->sliderButton()->show();
}

QPushButton *SectionBars::cancelFullScreenButton() {
  if (!cancelFullScreenButton_) {
    cancelFullScreenButton_ = new zq_live_layout::ZQLiveStateButton(view_);
    cancelFullScreenButton_->setObjectName("cancelFullScreenButton");
    cancelFullScreenButton_->setGeometry(0, zq_live_layout::profile().isNotched() ? 44 : 20, 44,
                                         44);
    zqRecordSetButtonImage(cancelFullScreenButton_, ZQControlState::Normal, "return");
    connect(cancelFullScreenButton_, &QPushButton::clicked, this,
            [this] { cancelFullScreenButtonClicked(); });
  }
  return cancelFullScreenButton_;
}

// Held upright: the portrait layout and its bars for good. Held sideways:
// upright and back, so that the turn lays the landscape screen out.
void SectionBars::cancelFullScreenButtonClicked() {
  using platform::ui::Orientation;
  if (peers_.zoom->isOpen()) peers_.zoom->onSliderButtonClick(nullptr);
  const ZQSectionPlayingViews v = host_.viewsOfScreen();
  const QRect bar = v.timeBar->geometry();
  peers_.zoom->sliderButton()->setGeometry(bar.x() + bar.width() - 36 - 10,
                                           bar.y() + (bar.height() - 36) / 2, 36, 36);
  host_.screenState().setFullScreen(false);
  const Orientation held = zq_live_orientation::deviceOrientation(view_);
  if (!platform::ui::ScreenMetrics::isLandscape(held)) {
    peers_.layout->setFrame();
    peers_.views->rightToolView()->hide();
    v.grid->reloadData();
    hiddenStatusBarWithHidden(false);
    stopHideViewTimer();
  } else {
    zq_live_orientation::writeDeviceOrientation(view_, Orientation::Portrait);
    zq_live_orientation::writeDeviceOrientation(view_, held);
  }
  peers_.records->timeToSpaceWithNewList(std::nullopt);
  if (const auto pane = host_.sectionPane())
    peers_.records->timeToSpaceWithNewList(pane->sectionVideoRecordList.snapshot());
  peers_.zoom->sliderButton()->show();
}

// A flag here: a desktop window has no status bar.
void SectionBars::hiddenStatusBarWithHidden(bool hidden) { statusBarHidden = hidden; }
