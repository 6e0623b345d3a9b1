// The segment playing screen's controls over the picture: the landscape
// (and full-screen) bars that hide themselves and come back on a tap, the
// speed and fisheye panels that slide in from the sides, full screen for
// a tall picture with the device held upright, the switch between the
// main and the third stream, the saved-file toast's place and the pause
// button's pictures.
//
// The stream switch stops and restarts the pane on the global queue (the
// device calls block); its success comes back on the main queue.
#include <QPropertyAnimation>
#include <initializer_list>

#include "app/device_manager/zq_device_info_manager.h"
#include "app/foundation/zq_public_util.h"
#include "app/kit/screens/zq_base_navigation_item_view.h"
#include "app/kit/screens/zq_kit_view_support.h"
#include "app/panes/screens/zq_fish_eye_view.h"
#include "app/live/screens/zq_live_device_orientation.h"
#include "app/panes/screens/zq_live_layout_support.h"
#include "app/panes/screens/zq_live_pane_grid.h"
#include "app/panes/screens/zq_pane_player_view.h"
#include "app/kit/screens/zq_toast_view.h"
#include "app/playback/screens/zq_record_bar_pictures.h"
#include "app/playback/screens/zq_section_record_playing_view_controller.h"
#include "app/playback/zq_recordings_screen_panels.h"
#include "app/playback/zq_section_playing_layout.h"
#include "app/playback/zq_section_playing_search.h"
#include "platform/foundation/dispatch.h"
#include "platform/foundation/logger.h"
#include "platform/foundation/main_queue.h"
#include "platform/ui/animations.h"

namespace {

using Screen = ZQSectionRecordPlayingViewController;

constexpr double kFullScreenHideSeconds = 5.0;

bool fullScreenLandOrFull() { return gIsLandScreen.load() || gIsFullScreen.load(); }

void fullScreenStopTimer(std::shared_ptr<platform::Timer> &timer) {
  if (timer) timer->invalidate();
  timer.reset();
}

}  // namespace

// ------------------------------------------------------- landscape bars

// What the layout in force shows over the picture: the bottom bar is the
// portrait one (landscape moves its buttons out), the lines between the
// corner buttons are landscape's, the left column is not full screen's.
std::vector<QWidget *> Screen::landBars_() const {
  std::vector<QWidget *> bars = {headView,    search_->bottomView3, speedSelectButton,
                                 pauseButton, soundButton,          search_->searchButton,
                                 timeBgView,  zoom_->sliderButton_, rightToolView_};
  if (!gIsFullScreen.load()) bars.insert(bars.end(), {bottomLine1, bottomLine2, leftToolView_});
  std::erase(bars, nullptr);
  return bars;
}

void Screen::hideLandView() {
  if (!fullScreenLandOrFull()) return;
  for (QWidget *view : landBars_()) view->hide();
  for (QWidget *view : {bottomView2, bottomLine1, bottomLine2, leftToolView_})
    if (view) view->hide();
  if (ZQGraduationView *selector = speed_->graduationViewIfMade();
      selector && !selector->isHidden()) {
    selector->hide();
    speedSelectButton->setChecked(false);
  }
  if (zoom_->isOpen()) zoom_->onSliderButtonClick(nullptr);
  zoom_->sliderButton()->hide();
}

void Screen::showLandView() {
  if (!gIsLandScreen.load()) return;
  for (QWidget *view : landBars_()) view->show();
}

// A tap on the picture: the bars go if shown, come if gone, and a running
// countdown starts again (a stopped one stays stopped).
void Screen::LandGestureRecognizer() {
  if (!fullScreenLandOrFull()) return;
  const bool hidden = !headView->isHidden();
  for (QWidget *view : landBars_()) view->setHidden(hidden);
  if (ZQGraduationView *selector = speed_->graduationViewIfMade();
      selector && !selector->isHidden()) {
    selector->hide();
    speedSelectButton->setChecked(false);
  }
  updateHideViewTimer();
}

// ----------------------------------------------------------- side panels

// The fisheye panel from the left over the whole height, the speed panel
// from the right above the time bar; the corner buttons stay with the
// speed panel only. Landscape only, and not over the open zoom slider.
void Screen::showView(QWidget *view, bool withButtonSelected) {
  if (!view || !gIsLandScreen.load() || zoom_->isOpen()) return;
  using zq_playback::ZQRecordingsSidePanel;
  QWidget *const fishEyePanel = fishEye_->fishEyeViewIfMade();
  const bool fishEye = fishEyePanel && view == fishEyePanel;
  const QRect to = zq_live_layout::toRect(zq_playback::zqRecordingsSidePanelFrame(
      zq_live_layout::profile(),
      fishEye ? ZQRecordingsSidePanel::FishEye : ZQRecordingsSidePanel::Speed, withButtonSelected,
      timeBgView->height()));
  // A slide still running gives way: its end would undo this one.
  if (sidePanelSlide_) sidePanelSlide_->stop();
  auto *slide = new QPropertyAnimation(view, "geometry");
  slide->setDuration(platform::ui::Animations::duration(
      static_cast<int>(zq_playback::kZQRecordingsSidePanelSeconds * 1000)));
  slide->setStartValue(view->geometry());
  slide->setEndValue(to);
  if (withButtonSelected) {
    hideLandView();
    for (QWidget *bar : std::initializer_list<QWidget *>{
             speedSelectButton, pauseButton, bottomLine1, bottomLine2, search_->bottomView3,
             search_->searchButton, timeBgView, zoom_->sliderButton()})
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

// --------------------------------------------------------------- the toast

// Over the bottom of the picture: in landscape clear of the notch and the
// home indicator; upright on the pane's lower edge, the tool bar under it
// (and the fisheye panel under that in the mode).
void Screen::updateLocationOfToastView() {
  const zq_playback::ZQSectionPlayingScreen screen = zq_live_layout::profile();
  const double W = screen.width, H = screen.height;
  if (gIsLandScreen.load()) {
    const zq_playback::ZQSectionPlayingInsets in = zq_playback::zqSectionPlayingInsets(screen);
    toastView()->setGeometry(zq_live_layout::toRect({in.L, H - 50 - in.landB, W - 2 * in.L, 50}));
    return;
  }
  const double B = zq_live_layout::bottomOf(collectionView);
  toastView()->setGeometry(zq_live_layout::toRect({0, B - 50, W, 50}));
  middleView->setGeometry(zq_live_layout::toRect({0, B, W, 50}));
  if (gIsFishEyeModel.load() && fishEye_->fishEyeViewIfMade())
    fishEye_->fishEyeViewIfMade()->setGeometry(
        zq_live_layout::toRect({0, zq_live_layout::bottomOf(middleView) - 8.0, W, 168}));
}

// ------------------------------------------------------------ full screen

QPushButton *Screen::fullScreenButton() {
  if (!fullScreenButton_) {
    fullScreenButton_ = new zq_live_layout::ZQLiveStateButton(this);
    fullScreenButton_->setObjectName("fullScreenButton");
    const int right = headView ? headView->width() : zqkit::screenSize().width();
    fullScreenButton_->setGeometry(right - 108, zq_live_layout::profile().isNotched() ? 44 : 20, 44,
                                   44);
    zqRecordSetButtonImage(fullScreenButton_, ZQControlState::Normal, "rotate_canvas");
    connect(fullScreenButton_, &QPushButton::clicked, this,
            [this] { onFullScreenButtonClick(fullScreenButton_); });
  }
  return fullScreenButton_;
}

// Held sideways, the interface turns upright for full screen and stays so
// (the flag refuses turns); the device is still held as before.
void Screen::onFullScreenButtonClick(QPushButton *) {
  using platform::ui::Orientation;
  const Orientation held = zq_live_orientation::deviceOrientation(this);
  zq_live_orientation::writeDeviceOrientation(this, Orientation::Portrait);
  fullScreenModel();
  zq_live_orientation::writeDeviceOrientation(this, held);
}

// The pane fills the screen under floating bars; the interface stays in
// portrait while the flag refuses rotation.
void Screen::fullScreenModel() {
  if (ZQGraduationView *selector = speed_->graduationViewIfMade();
      selector && !selector->isHidden()) {
    selector->hide();
    speedSelectButton->setChecked(false);
  }
  // The open slider stands by the button's old place.
  if (zoom_->isOpen()) zoom_->onSliderButtonClick(nullptr);
  zqSetLiveFullScreen(true);
  setFullScreenFrame();
  setButtonImageForFullScreen(true, true);
  hiddenStatusBarWithHidden(true);
  startHideViewTimer_();
  zoom_->sliderButton()->show();
}

QPushButton *Screen::cancelFullScreenButton() {
  if (!cancelFullScreenButton_) {
    cancelFullScreenButton_ = new zq_live_layout::ZQLiveStateButton(this);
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
void Screen::cancelFullScreenButtonClicked() {
  using platform::ui::Orientation;
  if (zoom_->isOpen()) zoom_->onSliderButtonClick(nullptr);
  const QRect bar = timeBgView->geometry();
  zoom_->sliderButton()->setGeometry(bar.x() + bar.width() - 36 - 10,
                                     bar.y() + (bar.height() - 36) / 2, 36, 36);
  zqSetLiveFullScreen(false);
  const Orientation held = zq_live_orientation::deviceOrientation(this);
  if (!platform::ui::ScreenMetrics::isLandscape(held)) {
    setFrame();
    rightToolView()->hide();
    collectionView->reloadData();
    hiddenStatusBarWithHidden(false);
    fullScreenStopTimer(hideViewTimer);
  } else {
    zq_live_orientation::writeDeviceOrientation(this, Orientation::Portrait);
    zq_live_orientation::writeDeviceOrientation(this, held);
  }
  timeToSpaceWithNewList(std::nullopt);
  if (recordCellBean) timeToSpaceWithNewList(recordCellBean->sectionVideoRecordList.snapshot());
  zoom_->sliderButton()->show();
}

// A flag here: a desktop window has no status bar.
void Screen::hiddenStatusBarWithHidden(bool hidden) { statusBarHidden = hidden; }

// The landscape look in full screen and off portrait, else the portrait
// one; the state code then gives pause and speed theirs.
void Screen::setButtonImageForFullScreen(bool fullScreen, bool portrait) {
  const bool landscapeLook = fullScreen || !portrait;
  applyToolLooks_(landscapeLook);
  QFont font = streamButton->font();
  if (landscapeLook) font.setPixelSize(fullScreen ? 12 : 14);
  streamButton->setFont(font);
  updateBarStatus();
}

// Playing shows the pause glyph, held still the play glyph; the landscape
// pictures in landscape and full screen. Selected (playing) wears the
// normal picture, so that a playing pane's button is not lit.
void Screen::setImageForPauseButton() {
  const bool playing = recordCellBean && recordCellBean->isSectionPlaying.load();
  const std::string glyph = playing ? "pause_" : "play_";
  const std::string land = fullScreenLandOrFull() ? "_section_Land" : "";
  zqRecordSetButtonImage(pauseButton, ZQControlState::Normal, glyph + "normal" + land);
  zqRecordSetButtonImage(pauseButton, ZQControlState::Selected, glyph + "normal" + land);
  zqRecordSetButtonImage(pauseButton, ZQControlState::Highlighted, glyph + "selected" + land, true);
  zqRecordSetButtonImage(pauseButton, ZQControlState::Disabled, glyph + "disable" + land);
}

// ---------------------------------------------------------- stream switch

// Selected while the main or the sub stream plays, not for the third.
void Screen::updateStreamStatus() {
  const Channel channel = recordCellBean ? recordCellBean->channelInfo : nullptr;
  if (!channel) return;
  const int32_t playing = channel->previewInfoBean()->recordingStreamTypePlaying();
  if (playing == 1 || playing == 2) streamButton->setChecked(true);
  if (playing == 3) streamButton->setChecked(false);
}

void Screen::onStreamButtonClick(QPushButton *) {
  if (controlsSliderCloses_()) return;
  streamButton->setChecked(!streamButton->isChecked());
  actionStreamButton(streamButton, streamButton->isChecked() ? 1 : 3);
}

// One switch at a time, and none to the stream already playing.
void Screen::actionStreamButton(QPushButton *, int32_t streamType) {
  const Pane pane = recordCellBean;
  const Channel channel = pane ? pane->channelInfo : nullptr;
  if (!channel || channel->previewInfoBean()->recordingStreamTypePlaying() == streamType) return;
  if (isChangingStream.exchange(true)) return;
  if (ZQLiveCollectionViewCell *cell = controlsCell_())
    cell->playerView->setIsAutoRotateBowl(false);
  controlsEndRecording_();
  channel->previewInfoBean()->setRecordingStreamType(streamType);
  restartRecord(
      pane,
      [this] {
        updateBarStatus();
        isChangingStream = false;
      },
      [this, life = lifeWeak_] {
        if (life.lock()) isChangingStream = false;
      });
}

// The pane stopped and searched and played again from where it was: the
// dragged-to time after a drag, else the pane's playing time.
void Screen::restartRecord(const Pane &pane, std::function<void()> success,
                           std::function<void()> error) {
  const Model model = recordModel;
  std::string when;
  if (pane)
    when = pane->isDraged.load() && drive_->toDate
               ? ZQPublicUtil::getDateStringWithDate(*drive_->toDate)
               : zq_playback::zqSectionTimeString(pane->sectionSelectTime);
  platform::DispatchQueue::global()->async([this, life = lifeWeak_, model, pane, when,
                                            success = std::move(success),
                                            error = std::move(error)] {
    const auto fail = [&error] {
      if (error) error();
    };
    if (!pane || pane->cellStatus.load() == 0 || !pane->channelInfo || !model) return fail();
    const Channel channel = pane->channelInfo;
    pane->hasVideoData = false;
    const Device device =
        ZQDeviceInfoManager::sharedInstance().deviceInfoByDeviceId(channel->deviceId());
    channel->previewInfoBean()->setLastRecordErrorCode(0);
    model->stopPlayWithRecordCellBean(pane);
    pane->hasStartLive = false;
    if (channel->previewInfoBean()->lastRecordErrorCode() != 0) return fail();
    if (!device) {
      APP_LOG_INFO("%s [Line %d]\n\tStart Playback=>Device information does not exist",
                   __FUNCTION__, __LINE__);
      return fail();
    }
    pane->sectionVideoRecordList.removeAllObjects();
    if (!life.lock()) return;
    timeToSpaceWithNewList(std::nullopt);
    getRecordListWithTime(when);
    if (const int32_t code = channel->previewInfoBean()->lastRecordErrorCode())
      APP_LOG_INFO("%s [Line %d]\n\tFailed to start playback => ErrorCode:%d", __FUNCTION__,
                   __LINE__, code);
    platform::mainQueue()->async([life, success] {
      if (life.lock() && success) success();
    });
  });
}
