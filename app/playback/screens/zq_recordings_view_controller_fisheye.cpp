// Fisheye mode: the fisheye buttons on every tick, entering and leaving,
// the bars in the mode, the panel with its touch-catching mark view, and the
// panel's questions to the screen. The rules without widgets are
// zq_recordings_screen_fisheye.h's; the panel is the live screen's, told it
// serves playback.
#include <mutex>

#include "app/files/zq_pane_picture.h"
#include "app/foundation/zq_public_util.h"
#include "app/kit/screens/zq_kit_view_support.h"
#include "app/live/screens/zq_live_layout_support.h"
#include "app/live/screens/zq_live_pane_grid.h"
#include "app/live/zq_live_screen_fisheye.h"
#include "app/playback/screens/zq_record_bar_pictures.h"
#include "app/playback/screens/zq_recordings_view_controller.h"
#include "app/playback/zq_record_player.h"
#include "app/playback/zq_recordings_screen_fisheye.h"
#include "platform/foundation/localizer.h"

using zq_live_layout::bottomOf;
using zq_live_layout::toRect;

namespace {

// The planes go black where a decoder thread may be writing them: under
// the pane's lock, never freed.
void recordFishEyeBlankPicture(ZQRecordingViewDataBean &pane) {
  std::lock_guard<std::mutex> hold(pane.lock);
  pane.setYUVDataBackground();
}

// `tool` into `bar` at `frame`, shown, in the bar's look.
void recordFishEyePlace(QPushButton *tool, QWidget *bar, const zq_live::ZQLiveRect &frame,
                        bool portrait) {
  if (!tool || !bar) return;
  zq_live_layout::placeIn(tool, bar);
  tool->setGeometry(toRect(frame));
  if (gRecordButton) gRecordButton->setButtonFrameWithIsPortrait(portrait, tool);
  tool->show();
}

QString recordFishEyeText(const char *key) {
  return QString::fromStdString(platform::Localizer::localizedString(key));
}

}  // namespace

// ------------------------------------------------------------ every tick

void ZQRecordingsViewController::updateFishEyeButtonStatusWithRecordCell(
    const Pane &pane, ZQLiveCollectionViewCell *cell) {
  if (!pane || !cell) return;
  const Channel channel = pane->channelInfo;
  zq_playback::ZQRecordFishEyeTickInput in;
  in.fullScreen = gIsFullScreen.load();
  in.fishEyeMode = gIsFishEyeModel.load();
  in.supportsFishEye = channel && channel->isSupportFishEye();
  in.notFishEyeStream = channel && channel->isNotFishEyeStream();
  in.headFullScreenShown = headView_ && !headView_->fullScreenButton()->isHidden();
  in.cellFullScreenShown = !cell->fullScreenButton->isHidden();
  in.landscape = gIsLandScreen.load();
  in.selected = pane == selectedPane_();
  in.enabled = pane->isEnable.load();
  const zq_playback::ZQRecordFishEyeTickStep step = zq_playback::zqRecordFishEyeTick(in);

  if (step.headButton && headView_) headView_->fishEyeModelButton()->setVisible(*step.headButton);
  cell->fishEyeModelButton->setVisible(step.cellButton);
  if (step.offerGuide) {
    zq_live::ZQFishEyeView *panel = fishEyeView();
    panel->setContollerType(2);
    panel->checkGuideViewIsFirstStep(true);
  }
  if (step.followPane) {
    zq_live::ZQFishEyeView *panel = fishEyeView();
    panel->updateStreamHandleWithChannelInfo(channel);
    if (!fishEyePane_) fishEyePane_ = std::make_shared<zq_record_fish_eye::Pane>();
    auto &link = static_cast<zq_record_fish_eye::Pane &>(*fishEyePane_);
    link.view = cell;
    link.pane = pane;
    panel->setLiveCell(fishEyePane_.get());
  }
  if (step.streamNotFishEye) {
    channel->setIsNotFishEyeStream(false);
    if (fishEyeView_) {
      fishEyeView_->resumeFisheyeCallBack();
      if (!fishEyeView_->isHidden()) hideFishEyeView();
    }
    // The tick holds this pane's lock and walks the grid's views, which
    // leaving rebuilds: the mode ends right after the tick.
    onMainQueue_([this] { onExitFishEyeModeButtonClick(nullptr); });
  }
}

// ---------------------------------------------------------- in and out

void ZQRecordingsViewController::onEnterFishEyeModelButtonClick(QPushButton *) {
  if (!selectRecordCellIsPlaying(false)) return;
  const Pane pane = selectedPane_();
  if (!pane || !pane->channelInfo) return;
  zq_live::ZQFishEyeView *panel = fishEyeView();
  if (!panel->supportFisheyeModelWithDeviceInfo(pane->deviceInfo(), pane->channelInfo)) return;

  zq_record_fish_eye::setModeFlags(true);
  recordFishEyeBlankPicture(*pane);
  isOneScreen = false;
  ZQLiveCollectionViewCell *cell = selectedCell_();
  if (cell) cell->fishEyeModelButton->hide();
  if (recordScreenNumberState == 1) {
    isOneScreen = true;
    if (cell) cell->resumeZoom();
    collectionView()->reloadData();
  } else {
    screenNumberTo1FromNumber(recordScreenNumberState, {0, playbackModel->getSelectIndex()});
  }
  setFishEyeModelWithIsFishEyeModel(true);
  panel->setFrameWithIsPortrait(!gIsLandScreen.load());
  if (panel->fisheyeModel().playModel == 0)
    if (const auto player = playbackModel->player()) player->setIsFishEyeBowlModel("true");
}

void ZQRecordingsViewController::onExitFishEyeModeButtonClick(QPushButton *) {
  if (!gIsFishEyeModel.load()) return;
  zq_record_fish_eye::setModeFlags(false);
  const auto player = playbackModel ? playbackModel->player() : nullptr;
  if (player) player->setIsFishEyeBowlModel("false");
  const Pane pane = selectedPane_();
  if (pane) {
    if (pane->isPause.load()) pausePlayingRecordCell(pane);
    pane->hasVideoData = false;
    recordFishEyeBlankPicture(*pane);
  }
  if (isOneScreen) {
    if (ZQLiveCollectionViewCell *cell = selectedCell_()) cell->resumeZoom();
    collectionView()->reloadData();
  } else if (playbackModel) {
    screenNumberTo1FromNumber(recordScreenNumberState, {0, playbackModel->getSelectIndex()});
  }
  if (fishEyeView_) {
    fishEyeView_->exitFishEyeModel();
    fishEyeView_->setLiveCell(nullptr);
  }
  fishEyePane_.reset();
  setFishEyeModelWithIsFishEyeModel(false);
}

// ------------------------------------------------------------------ bars

void ZQRecordingsViewController::setFishEyeModelWithIsFishEyeModel(bool fishEye) {
  const bool land = gIsLandScreen.load();
  ZQHeadView *head = headView();
  head->titleLabel()->setText(recordFishEyeText(fishEye ? "鱼眼模式" : "回放"));
  head->exitFishEyeModelButton()->setVisible(fishEye);
  head->leftBarButton()->setVisible(!fishEye);
  head->recordCameraListButton()->setVisible(!fishEye);
  QPushButton *screenButton = gRecordButton ? gRecordButton->screenButton() : nullptr;
  QPushButton *rememberButton = gRecordButton ? gRecordButton->rememberButton() : nullptr;
  if (fishEye) {
    if (land && gRecordButton)
      recordFishEyePlace(gRecordButton->soundButton(), head,
                         zq_playback::zqRecordFishEyeHeadSoundFrame(head->width(), head->height()),
                         false);
    fishEyeButton()->show();
    for (QPushButton *b : {screenButton, rememberButton})
      if (b) b->hide();
    setFishEyeMiddleBottomFrameWithIsPortrait(!land);
    return;
  }
  if (land)
    head->addButtonForLandScreen();
  else
    head->addButton();
  if (fishEyeButton_) fishEyeButton_->hide();
  for (QPushButton *b : {screenButton, rememberButton})
    if (b) b->show();
  if (land) {
    leftToolView()->addButton();
    rightToolView()->addButton();
    setMiddleViewFrameWithIsPortrait(false);
    leftToolView()->setVisible(!head->isHidden());
    rightToolView()->setVisible(!head->isHidden());
  } else {
    bottomView()->addButton();
  }
}

void ZQRecordingsViewController::setFishEyeMiddleBottomFrameWithIsPortrait(bool portrait) {
  const QSize screen = zqkit::screenSize();
  if (portrait) {
    const zq_live::ZQFishEyeRect slot =
        zq_live::zqFishEyeMiddleButtonFrame(screen.width(), middleView()->height());
    recordFishEyePlace(fishEyeButton(), middleView(), {slot.x, slot.y, slot.width, slot.height},
                       true);
    if (!gRecordButton) return;
    ZQrecordButton &b = *gRecordButton;
    QPushButton *tools[] = {b.liveButton(), b.sectionRecordButton(), b.pauseButton(),
                            b.speedSelectButton()};
    for (int i = 0; i < 4; ++i)
      recordFishEyePlace(tools[i], bottomView(),
                         zq_playback::zqRecordFishEyeBottomSlot(i, screen.width(), screen.height()),
                         true);
    return;
  }
  leftToolView()->setGeometry(toRect(zq_playback::zqRecordFishEyeLeftColumnFrame(
      zq_live_layout::profile().isNotched(), screen.height())));
  QPushButton *left[] = {fishEyeButton(), gRecordButton ? gRecordButton->liveButton() : nullptr,
                         gRecordButton ? gRecordButton->sectionRecordButton() : nullptr};
  for (int i = 0; i < 3; ++i)
    recordFishEyePlace(left[i], leftToolView(), zq_playback::zqRecordFishEyeColumnSlot(i, true),
                       false);
  if (!gRecordButton) return;
  QPushButton *right[] = {gRecordButton->cameraButton(), gRecordButton->videoButton(),
                          gRecordButton->streamButton()};
  for (int i = 0; i < 3; ++i)
    recordFishEyePlace(right[i], rightToolView(), zq_playback::zqRecordFishEyeColumnSlot(i, false),
                       false);
}

// ----------------------------------------------------------------- views

zq_live::ZQFishEyeView *ZQRecordingsViewController::fishEyeView() {
  return zq_record_fish_eye::panel(fishEyeView_, this, this, bottomOf(middleView()),
                                   bottomOf(collectionView()));
}

QWidget *ZQRecordingsViewController::fisheyeMarkView() {
  return zq_record_fish_eye::markView(fisheyeMarkView_, this);
}

QPushButton *ZQRecordingsViewController::fishEyeButton() {
  if (!fishEyeButton_) {
    fishEyeButton_ = new QPushButton(this);
    fishEyeButton_->setObjectName("fishEyeButton");
    const int side =
        static_cast<int>(zq_playback::zqRecordFishEyeButtonSide(zqkit::screenSize().height()));
    fishEyeButton_->resize(side, side);
    zqRecordSetButtonImage(fishEyeButton_, ZQControlState::Normal, "eyefish_selected");
    zqRecordSetButtonImage(fishEyeButton_, ZQControlState::Highlighted, "eyefish_selected", true);
    zqRecordSetButtonImage(fishEyeButton_, ZQControlState::Selected, "eyefish_selected", true);
    connect(fishEyeButton_, &QPushButton::clicked, this, [this] { showFishEyeView(); });
    fishEyeButton_->hide();
  }
  return fishEyeButton_;
}

// ------------------------------------------------------ showing and hiding

void ZQRecordingsViewController::showFishEyeView() {
  zq_record_fish_eye::toggle(fishEyeView(), fisheyeMarkView_, this, slideFishEyePanel());
}

void ZQRecordingsViewController::hideFishEyeView() {
  zq_record_fish_eye::hide(fishEyeView_, fisheyeMarkView_, slideFishEyePanel());
}

void ZQRecordingsViewController::hidePortraitFishEyeView() {
  zq_record_fish_eye::hidePortrait(fishEyeView_, fisheyeMarkView_);
}

void ZQRecordingsViewController::hideFishEyeViewWithTouch(QPointF pointInScreen) {
  zq_record_fish_eye::hideWithTouch(fishEyeView_, fisheyeMarkView_, this, pointInScreen,
                                    slideFishEyePanel());
}

zq_record_fish_eye::Slide ZQRecordingsViewController::slideFishEyePanel() {
  return [this](QWidget *view, bool show) { showView(view, show); };
}

// ------------------------------------------------------- the panel's asks

bool ZQRecordingsViewController::selectBtnOnClicked(QPushButton *) {
  if (!selectRecordCellIsPlaying(false)) return false;
  // The panel has stored the tapped mode already.
  if (const auto player = playbackModel->player())
    if (const auto flag = zq_playback::zqRecordFishEyeBowlChange(
            fishEyeView()->fisheyeModel().playModel, player->isFishEyeBowlModel()))
      player->setIsFishEyeBowlModel(*flag);
  // The picture is rebuilt from the next frames in the new mode.
  if (const Pane pane = selectedPane_()) pane->hasVideoData = false;
  return true;
}

void ZQRecordingsViewController::startPanGestureMove(QPointF point) {
  if (fishEyeView_) fishEyeView_->startPanGestureMove(point);
}

void ZQRecordingsViewController::didPanGestureMoveOffset(QPointF point) {
  if (fishEyeView_) fishEyeView_->setGesturePointOffset(point);
}

void ZQRecordingsViewController::endPanGestureMove(QPointF point) {
  if (fishEyeView_) fishEyeView_->endPanGestureMove(point);
}
