// The segment playing screen's panels' hosts (zq_section_playing_hosts.h),
// the screen's file of that concern: each answer reaches the screen's
// entries, state, panels or views. Device commands run on the global
// queue (they block until the device answers) and come back to the main
// queue for their view step while the screen lives.
#include "app/kit/screens/zq_custom_alert_view.h"
#include "app/playback/segments/zq_section_playing_hosts.h"

#include <optional>

#include "app/foundation/qmtk_presenter.h"
#include "app/panes/screens/zq_live_pane_grid.h"
#include "app/playback/segments/zq_section_record_playing_view_controller.h"
#include "app/playback/zq_record_player.h"
#include "platform/foundation/dispatch.h"
#include "platform/foundation/localizer.h"
#include "platform/foundation/main_queue.h"

namespace {

using PlayingHosts = ZQSectionPlayingHosts;

constexpr const char *kPanesLoadingToast = "正在加载中，请稍后";

// `then` on the main queue while the screen lives.
void playingHostsThenOnMain(const std::weak_ptr<int> &life, std::function<void()> then) {
  platform::mainQueue()->async([life, then = std::move(then)] {
    if (life.lock()) then();
  });
}

}  // namespace

// ----------------------------------------------------------- the entries

zq_live::ZQVideoScreenState &PlayingHosts::screenState() { return s_.screenState; }

PlayingHosts::Pane PlayingHosts::sectionPane() const { return s_.entries_.recordCellBean; }
PlayingHosts::Model PlayingHosts::sectionModel() const { return s_.entries_.recordModel; }
PlayingHosts::Segment PlayingHosts::sectionSegment() const { return s_.entries_.playDataBean; }
PlayingHosts::Device PlayingHosts::sectionDevice() const { return s_.entries_.deviceInfoBean; }

// ------------------------------------------------------------ the views

QWidget &PlayingHosts::viewsScreen_() { return s_; }
platform::ui::ViewController &PlayingHosts::controlsPage_() { return s_; }
ZQTimeLineView *PlayingHosts::driveTimeLine() const { return s_.views_->timeLineView; }
ZQTimeLineView *PlayingHosts::zoomTimeLine() const { return s_.views_->timeLineView; }

PlayingHosts::Pane PlayingHosts::zoomSelectedPane() const {
  return s_.entries_.recordModel ? s_.entries_.recordModel->getSelectRecordCell() : nullptr;
}

// ------------------------------------------------------------- controls

void PlayingHosts::recordsNoNetwork_() { s_.showNoNetworkAlertView(); }

void PlayingHosts::onPauseButtonClick(QPushButton *sender) {
  s_.controls_->onPauseButtonClick(sender);
}

void PlayingHosts::controlsCommand_(std::function<void()> command, std::function<void()> then) {
  platform::DispatchQueue::global()->async(
      [life = s_.lifeWeak_, command = std::move(command), then = std::move(then)] {
        command();
        if (!then) return;
        playingHostsThenOnMain(life, then);
      });
}

bool PlayingHosts::controlsSliderCloses_() {
  if (!s_.zoom_->sliderButton()->isChecked()) return false;
  s_.zoom_->onSliderButtonClick(nullptr);
  return true;
}

int32_t PlayingHosts::controlsStreamError_() const {
  const auto channel =
      s_.entries_.recordCellBean ? s_.entries_.recordCellBean->channelInfo : nullptr;
  return channel ? channel->previewInfoBean()->lastRecordErrorCode() : 0;
}

std::shared_ptr<zq_playback::ZQRecordPlayer> PlayingHosts::controlsPlayer_() const {
  return s_.entries_.recordModel ? s_.entries_.recordModel->player() : nullptr;
}

ZQLiveCollectionViewCell *PlayingHosts::controlsCell_() const {
  return s_.views_->collectionView ? s_.views_->collectionView->cellForItem(0) : nullptr;
}

void PlayingHosts::controlsEndRecording_() { s_.pictures_->endRecording(); }

// -------------------------------------------------------------- the pane

bool PlayingHosts::checkRecordSelectCell() {
  const ZQLiveCollectionViewCell *cell = s_.views_->collectionView->cellForItem(0);
  const Pane pane = s_.entries_.recordCellBean;
  const bool ready = cell && cell->coverView->isHidden() && cell->coverView3->isHidden() && pane &&
                     !pane->isPause.load();
  if (!ready) QMTKToast::showWarnWithText(platform::Localizer::localizedString(kPanesLoadingToast));
  return ready;
}

void PlayingHosts::switchSDKToStopPlayDevice(const Device &, std::function<void()> complete) {
  const Pane pane = s_.entries_.recordCellBean;
  const Model model = s_.entries_.recordModel;
  const std::weak_ptr<int> life = s_.lifeWeak_;
  ZQSectionRecordPlayingViewController *const screen = &s_;
  platform::DispatchQueue::global()->async([screen, life, pane, model, complete] {
    playingHostsThenOnMain(life, [screen, pane] {
      if (pane && pane->isRecording.load()) screen->pictures_->saveRecordingChannelBean(pane);
    });
    if (pane && model) model->stopPlayWithRecordCellBean(pane);
    playingHostsThenOnMain(life, [screen, pane, complete] {
      ZQSectionDrivePanel &drive = *screen->drive_;
      if (drive.timeLineTimer) drive.timeLineTimer->invalidate();
      drive.timeLineTimer.reset();
      // The editing screen changes the device after this.
      if (complete) complete();
      screen->records_->timeToSpaceWithNewList(std::nullopt);
      screen->controls_->updateBarStatus();
      if (pane) pane->isHasVideoFile = false;
    });
  });
}

// ------------------------------------------------------ the other panels

bool PlayingHosts::controlsPausePlaying() const { return s_.controls_->isPausePlaying; }
bool PlayingHosts::controlsStopStream() const { return s_.controls_->isStopStream; }
void PlayingHosts::controlsJumpToFileManager() { s_.controls_->jumpToFileManager(); }
void PlayingHosts::controlsUpdateBarStatus() { s_.controls_->updateBarStatus(); }
void PlayingHosts::driveSetDragMargin(bool held) { s_.drive_->isDragMargin = held; }
void PlayingHosts::driveSetLastQueryDate(std::optional<double> date) {
  s_.drive_->lastQueryDate = date;
}
std::optional<std::string> PlayingHosts::drivePauseTime() const { return s_.drive_->pauseTime; }
void PlayingHosts::driveClearPauseTime() { s_.drive_->pauseTime.reset(); }
void PlayingHosts::driveStopTickAndProofread() {
  for (auto *timer : {&s_.drive_->timeLineTimer, &s_.drive_->proofreadTimer}) {
    if (*timer) (*timer)->invalidate();
    timer->reset();
  }
}

double PlayingHosts::driveRedLineDate() const { return s_.drive_->redLineDate; }
void PlayingHosts::driveSearchPickedTime(const std::string &time) {
  s_.drive_->searchPickedTime(time);
}
void PlayingHosts::driveSetSpeed() { s_.drive_->setSpeed(); }
void PlayingHosts::driveStartProofread() { s_.drive_->startProofread(); }
void PlayingHosts::driveStartTimeLineTimer() { s_.drive_->startTimeLineTimer(); }
void PlayingHosts::driveStepLength() { s_.drive_->stepLength(); }
void PlayingHosts::driveStopTimers() { s_.drive_->stopTimers(); }
void PlayingHosts::driveTimeToSpaceWithPlayDataBean(
    const std::shared_ptr<ZQPlayDataBean> &segment) {
  s_.drive_->timeToSpaceWithPlayDataBean(segment);
}
std::optional<double> PlayingHosts::driveToDate() const { return s_.drive_->toDate; }
void PlayingHosts::driveUpdateRecordBlockWithTimeline(ZQTimeLineView *line) {
  s_.drive_->updateRecordBlockWithTimeline(line);
}
void PlayingHosts::driveUpdateTimeLineView() { s_.drive_->updateTimeLineView(); }
std::string PlayingHosts::driveDateLabelString() const { return s_.drive_->dateLabelString; }
std::string PlayingHosts::driveTimeLabelString() const { return s_.drive_->timeLabelString; }
ZQTimeLineViewDelegate *PlayingHosts::driveLineDelegate() { return s_.drive_; }
QPushButton *PlayingHosts::fishEyeButton() { return s_.fishEye_->fishEyeButton(); }
QPushButton *PlayingHosts::fishEyeModelButton() { return s_.fishEye_->fishEyeModelButton(); }
void PlayingHosts::fishEyeOnEnterFishEyeModelButtonClick(QPushButton *sender) {
  s_.fishEye_->onEnterFishEyeModelButtonClick(sender);
}
void PlayingHosts::fishEyeOnExitFishEyeModeButtonClick(QPushButton *sender) {
  s_.fishEye_->onExitFishEyeModeButtonClick(sender);
}
void PlayingHosts::fishEyeUpdateFishEyeButtonStatusWithRecordCell(
    const std::shared_ptr<ZQRecordingViewDataBean> &pane, ZQLiveCollectionViewCell *cell) {
  s_.fishEye_->updateFishEyeButtonStatusWithRecordCell(pane, cell);
}
void PlayingHosts::fullScreenLandGestureRecognizer() { s_.fullScreen_->LandGestureRecognizer(); }
QPushButton *PlayingHosts::fullScreenCancelFullScreenButton() {
  return s_.fullScreen_->cancelFullScreenButton();
}
void PlayingHosts::fullScreenCancelFullScreenButtonClicked() {
  s_.fullScreen_->cancelFullScreenButtonClicked();
}
QPushButton *PlayingHosts::fullScreenButton() { return s_.fullScreen_->fullScreenButton(); }
bool PlayingHosts::fullScreenButtonShown() const { return s_.fullScreen_->fullScreenButtonShown(); }
void PlayingHosts::fullScreenModel() { s_.fullScreen_->fullScreenModel(); }
bool PlayingHosts::fullScreenLandBgViewShowed() const { return s_.fullScreen_->landBgViewShowed; }
void PlayingHosts::fullScreenSetLandBgViewShowed(bool shown) {
  s_.fullScreen_->landBgViewShowed = shown;
}
void PlayingHosts::fullScreenShowView(QWidget *view, bool withButtonSelected) {
  s_.fullScreen_->showView(view, withButtonSelected);
}
void PlayingHosts::fullScreenStartHideViewTimer() { s_.fullScreen_->startHideViewTimer(); }
void PlayingHosts::fullScreenSetStatusBarHidden(bool hidden) {
  s_.fullScreen_->statusBarHidden = hidden;
}
void PlayingHosts::fullScreenStopHideViewTimer() { s_.fullScreen_->stopHideViewTimer(); }
void PlayingHosts::fullScreenUpdateHideViewTimer() { s_.fullScreen_->updateHideViewTimer(); }
void PlayingHosts::layoutSetLaidOutOrientation(platform::ui::Orientation orientation) {
  s_.layout_->laidOutOrientation_ = orientation;
}
void PlayingHosts::layoutSetFishEyeModelWithIsFishEyeModel(bool fishEye) {
  s_.layout_->setFishEyeModelWithIsFishEyeModel(fishEye);
}
void PlayingHosts::layoutSetFrame() { s_.layout_->setFrame(); }
void PlayingHosts::layoutSetLandFrame() { s_.layout_->setLandFrame(); }
void PlayingHosts::picturesCapturePicture(const platform::Notification *notification) {
  s_.pictures_->capturePicture(notification);
}
void PlayingHosts::picturesOnVideoButtonClick(QPushButton *sender) {
  s_.pictures_->onVideoButtonClick(sender);
}
void PlayingHosts::picturesSaveRecordingChannelBean(
    const std::shared_ptr<ZQRecordingViewDataBean> &pane) {
  s_.pictures_->saveRecordingChannelBean(pane);
}
double PlayingHosts::recordsAbsDateFromXoffset(double x) {
  return s_.records_->absDateFromXoffset(x);
}
std::optional<double> PlayingHosts::recordsGetDateWithFindData(
    const std::shared_ptr<ZQFindData> &record) {
  return s_.records_->getDateWithFindData(record);
}
std::optional<double> PlayingHosts::recordsGetDateWithTime(const tagVEXTALTime &time) {
  return s_.records_->getDateWithTime(time);
}
std::shared_ptr<ZQFindData> PlayingHosts::recordsGetFindDataWithSelectTime(
    const tagVEXTALTime &time) {
  return s_.records_->getFindDataWithSelectTime(time);
}
void PlayingHosts::recordsGetVideoRecordListWithNewList(ZQFindData::List newList) {
  s_.records_->getVideoRecordListWithNewList(newList);
}
double PlayingHosts::recordsHalfScreenWidthOfTime() const {
  return s_.records_->halfScreenWidthOfTime;
}
void PlayingHosts::recordsInitTimeWithDate(std::optional<double> date) {
  s_.records_->initTimeWithDate(date);
}
void PlayingHosts::recordsLocationTimeLineViewWithTime(const tagVEXTALTime &time) {
  s_.records_->locationTimeLineViewWithTime(time);
}
ZQSectionRecordsSearch PlayingHosts::recordsSearch() { return s_.records_->search(); }
void PlayingHosts::recordsSpanChanged(double half) { s_.records_->spanChanged(half); }
void PlayingHosts::recordsTimeToSpaceWithNewList(const std::optional<ZQFindData::List> &list) {
  s_.records_->timeToSpaceWithNewList(list);
}
double PlayingHosts::recordsXOffsetFromAbsDate(double date) {
  return s_.records_->xOffsetFromAbsDate(date);
}
double PlayingHosts::recordsZeroClock() const { return s_.records_->zeroClock; }
bool PlayingHosts::renderIsCorridorModel() const { return s_.render_->isCorridorModel; }
void PlayingHosts::renderStartPlay() { s_.render_->startPlay(); }
void PlayingHosts::renderStopPlay() { s_.render_->stopPlay(); }
ZQCustomPickerView *PlayingHosts::searchDatePickerView() { return s_.search_->datePickerView(); }
void PlayingHosts::searchMakeBar(QWidget *parent) { s_.search_->makeBar(parent); }
void PlayingHosts::searchShowLabels(const std::string &time, const std::string &date) {
  s_.search_->showLabels(time, date);
}
void PlayingHosts::soundCloseSound() { s_.sound_->closeSound(); }
void PlayingHosts::soundStopAudio() { s_.sound_->stopAudio(); }
void PlayingHosts::soundUpdateVoiceIntercomIconWithCellBean() {
  s_.sound_->updateVoiceIntercomIconWithCellBean();
}
ZQCustomAlertView *PlayingHosts::soundVoiceIntercomAlertView() const {
  return s_.sound_->voiceIntercomAlertView;
}
ZQGraduationView *PlayingHosts::speedGraduationView() { return s_.speed_->graduationView(); }
void PlayingHosts::speedPictures(bool asSelected) { s_.speed_->speedPictures(asSelected); }
bool PlayingHosts::streamTakeChangingStream() {
  return s_.stream_->isChangingStream.exchange(true);
}
void PlayingHosts::streamSetChangingStream(bool changing) {
  s_.stream_->isChangingStream = changing;
}
void PlayingHosts::streamUpdateStreamStatus() { s_.stream_->updateStreamStatus(); }
ZQSectionPlayingViews PlayingHosts::viewsOfScreen() const {
  ZQSectionPlayingViews v = s_.views_->handedOut();
  const ZQSectionSearchPanel &search = *s_.search_;
  v.searchBar = search.bottomView3;
  v.searchButton = search.searchButton;
  v.searchMiddle = search.searchMiddleView;
  v.searchImage = search.searchImageView;
  v.dateLabel = search.dateLabel;
  v.timeLabel = search.timeLabel;
  v.datePicker = search.datePickerViewIfMade();
  v.fishEyeButton = s_.fishEye_->fishEyeButtonIfMade();
  v.fishEyePanel = s_.fishEye_->fishEyeViewIfMade();
  v.fishEyeMark = s_.fishEye_->fisheyeMarkViewIfMade();
  v.fullScreenButton = s_.fullScreen_->fullScreenButtonIfMade();
  v.slider = s_.zoom_->sliderButton_;
  v.speedSelector = s_.speed_->graduationViewIfMade();
  return v;
}
QWidget *PlayingHosts::viewsBlackView() const { return s_.views_->blackView; }
ZQLivePaneGrid *PlayingHosts::viewsCollectionView() const { return s_.views_->collectionView; }
QWidget *PlayingHosts::viewsMiddleView() const { return s_.views_->middleView; }
QWidget *PlayingHosts::viewsLeftToolView() { return s_.views_->leftToolView(); }
QWidget *PlayingHosts::viewsRightToolView() { return s_.views_->rightToolView(); }
ZQToastView *PlayingHosts::viewsToastView() { return s_.views_->toastView(); }
bool PlayingHosts::zoomIsOpen() const { return s_.zoom_->isOpen(); }
void PlayingHosts::zoomOnClickGradution(int32_t gradution) {
  s_.zoom_->onClickGradution(gradution);
}
void PlayingHosts::zoomOnSliderButtonClick(QPushButton *sender) {
  s_.zoom_->onSliderButtonClick(sender);
}
QPushButton *PlayingHosts::zoomSliderButton() { return s_.zoom_->sliderButton(); }
