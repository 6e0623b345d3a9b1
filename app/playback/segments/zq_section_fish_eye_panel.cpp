// The segment playing screen's fisheye mode: its buttons, the panel and
// mark view shared with the recordings screen (zq_record_fish_eye_panel.h),
// the mode in and out, and the render tick's step, whose rules are
// zq_recordings_screen_fisheye.h's.
#include "app/playback/segments/zq_section_fish_eye_panel.h"

#include "app/kit/screens/zq_kit_view_support.h"
#include "app/panes/zq_video_screen_state.h"
#include "app/panes/screens/zq_live_collection_view_cell.h"
#include "app/panes/screens/zq_live_layout_support.h"
#include "app/panes/screens/zq_live_pane_grid.h"
#include "app/playback/widgets/zq_record_bar_pictures.h"
#include "app/playback/screens/zq_record_fish_eye_panel.h"
#include "app/playback/zq_record_player.h"
#include "app/playback/zq_recordings_screen_fisheye.h"
#include "platform/foundation/main_queue.h"

using FishEye = ZQSectionFishEyePanel;

namespace {

// A plain button whose selected state the code sets (a tap never flips it).
QPushButton *fishEyeButtonNamed(QWidget *parent, const char *name) {
  auto *button = new zq_live_layout::ZQLiveStateButton(parent);
  button->setObjectName(name);
  button->setFocusPolicy(Qt::NoFocus);
  return button;
}

}  // namespace

FishEye::ZQSectionFishEyePanel(QWidget *view, ZQSectionFishEyeHost &host)
    : QObject(view), view_(view), host_(host) {}

std::function<void(QWidget *, bool)> FishEye::slide() {
  return [this](QWidget *panel, bool show) { peers_.fullScreen->showView(panel, show); };
}

// ---------------------------------------------------------------- buttons

QPushButton *FishEye::fishEyeModelButton() {
  if (!fishEyeModelButton_) {
    fishEyeModelButton_ = fishEyeButtonNamed(view_, "fishEyeModelButton");
    fishEyeModelButton_->resize(44, 44);
    zqRecordSetButtonImage(fishEyeModelButton_, ZQControlState::Normal, "eyefish_normal");
    zqRecordSetButtonImage(fishEyeModelButton_, ZQControlState::Highlighted, "eyefish_selected",
                           true);
    connect(fishEyeModelButton_, &QPushButton::clicked, this,
            [this] { onEnterFishEyeModelButtonClick(fishEyeModelButton_); });
    fishEyeModelButton_->hide();
  }
  return fishEyeModelButton_;
}

QPushButton *FishEye::fishEyeButton() {
  if (!fishEyeButton_) {
    fishEyeButton_ = fishEyeButtonNamed(view_, "fishEyeButton");
    const int side = zqkit::screenSize().height() == 480 ? 69 : 76;
    fishEyeButton_->resize(side, side);
    zqRecordSetButtonImage(fishEyeButton_, ZQControlState::Normal, "eyefish_selected");
    zqRecordSetButtonImage(fishEyeButton_, ZQControlState::Highlighted, "eyefish_selected", true);
    zqRecordSetButtonImage(fishEyeButton_, ZQControlState::Selected, "eyefish_selected", true);
    connect(fishEyeButton_, &QPushButton::clicked, this, [this] { showFishEyeView(); });
    fishEyeButton_->hide();  // the fisheye code puts it up
  }
  return fishEyeButton_;
}

// --------------------------------------------------------- fisheye in, out

void FishEye::onEnterFishEyeModelButtonClick(QPushButton *) {
  if (!host_.checkRecordSelectCell()) return;
  const Pane pane = host_.sectionPane();
  if (!pane || !pane->channelInfo) return;
  ZQLiveCollectionViewCell *cell = peers_.views->paneCell();
  zq_live::ZQFishEyeView *panel = fishEyeView();
  if (!fishEyePane_) fishEyePane_ = std::make_shared<zq_record_fish_eye::Pane>();
  auto &link = static_cast<zq_record_fish_eye::Pane &>(*fishEyePane_);
  link.view = cell;
  link.pane = pane;
  panel->setLiveCell(fishEyePane_.get());
  // The panel tells the user itself why a channel cannot.
  if (!panel->supportFisheyeModelWithDeviceInfo(host_.sectionDevice(), pane->channelInfo)) return;

  zq_record_fish_eye::setModeFlags(true);
  if (cell) {
    cell->resumeZoom();
    cell->fishEyeModelButton->hide();
  }
  peers_.views->paneGrid()->reloadData();
  peers_.layout->setFishEyeModelWithIsFishEyeModel(true);
  panel->setFrameWithIsPortrait(!host_.screenState().landscape());
  const ZQSectionFishEyeHost::Model model = host_.sectionModel();
  if (panel->fisheyeModel().playModel == 0 && model)
    if (const auto player = model->player()) player->setIsFishEyeBowlModel("true");
}

void FishEye::onExitFishEyeModeButtonClick(QPushButton *) {
  if (!host_.screenState().fishEye()) return;
  zq_record_fish_eye::setModeFlags(false);
  if (fishEyeView_) {
    fishEyeView_->exitFishEyeModel();
    fishEyeView_->setLiveCell(nullptr);
  }
  fishEyePane_.reset();
  const ZQSectionFishEyeHost::Model model = host_.sectionModel();
  if (model)
    if (const auto player = model->player()) player->setIsFishEyeBowlModel("false");
  const Pane pane = host_.sectionPane();
  if (pane && pane->isPause.load()) peers_.controls->onPauseButtonClick(nullptr);
  peers_.layout->setFishEyeModelWithIsFishEyeModel(false);
  peers_.views->paneGrid()->reloadData();
}

bool FishEye::selectBtnOnClicked(QPushButton *) {
  if (!host_.checkRecordSelectCell()) return false;
  // The panel has stored the tapped mode already.
  if (const ZQSectionFishEyeHost::Model model = host_.sectionModel())
    if (const auto player = model->player())
      if (const auto flag = zq_playback::zqRecordFishEyeBowlChange(
              fishEyeView()->fisheyeModel().playModel, player->isFishEyeBowlModel()))
        player->setIsFishEyeBowlModel(*flag);
  // The picture is rebuilt from the next frames in the new mode.
  if (const Pane pane = host_.sectionPane()) pane->hasVideoData = false;
  return true;
}

// --------------------------------------------------------- fisheye panel

zq_live::ZQFishEyeView *FishEye::fishEyeView() {
  const int middleBarBottom = zq_live_layout::bottomOf(peers_.views->toolBar());
  const int collectionBottom = zq_live_layout::bottomOf(peers_.views->paneGrid());
  return zq_record_fish_eye::panel(fishEyeView_, view_, this, middleBarBottom, collectionBottom);
}

QWidget *FishEye::fisheyeMarkView() {
  return zq_record_fish_eye::markView(fisheyeMarkView_, view_);
}

void FishEye::showFishEyeView() {
  zq_record_fish_eye::toggle(fishEyeView(), fisheyeMarkView_, view_, slide());
}

void FishEye::hideFishEyeView() {
  zq_record_fish_eye::hide(fishEyeView_, fisheyeMarkView_, slide());
}

void FishEye::hideFishEyeViewWithTouch(QPointF pointInScreen) {
  zq_record_fish_eye::hideWithTouch(fishEyeView_, fisheyeMarkView_, view_, pointInScreen, slide());
}

void FishEye::hidePortraitFishEyeView() {
  zq_record_fish_eye::hidePortrait(fishEyeView_, fisheyeMarkView_);
}

void FishEye::switchSDKToStopPlayDevice(const Device &device, std::function<void()> complete) {
  host_.switchSDKToStopPlayDevice(device, std::move(complete));
}

// ------------------------------------------------------------ render tick

// A fisheye channel offers the mode outside full screen and the mode: on
// the pane in portrait, on the head bar in landscape while the pane can be
// operated; a shown full-screen button takes the place. In the mode the
// panel follows the stream, until the stream says it is no fisheye.
void FishEye::updateFishEyeButtonStatusWithRecordCell(const Pane &pane,
                                                      ZQLiveCollectionViewCell *cell) {
  if (!pane || !cell) return;
  const auto channel = pane->channelInfo;
  zq_playback::ZQRecordFishEyeTickInput in;
  in.fullScreen = host_.screenState().fullScreen();
  in.fishEyeMode = host_.screenState().fishEye();
  in.supportsFishEye = channel && channel->isSupportFishEye();
  in.notFishEyeStream = channel && channel->isNotFishEyeStream();
  in.headFullScreenShown = peers_.fullScreen->fullScreenButtonShown();
  in.cellFullScreenShown = !cell->fullScreenButton->isHidden();
  in.landscape = host_.screenState().landscape();
  in.selected = true;  // the screen's one pane
  in.enabled = pane->isEnable.load();
  const zq_playback::ZQRecordFishEyeTickStep step = zq_playback::zqRecordFishEyeTick(in);

  if (step.headButton) fishEyeModelButton()->setVisible(*step.headButton);
  cell->fishEyeModelButton->setVisible(step.cellButton);
  if (step.offerGuide) {
    zq_live::ZQFishEyeView *panel = fishEyeView();
    panel->setContollerType(1);
    panel->checkGuideViewIsFirstStep(true);
    return;
  }
  if (step.followPane) fishEyeView()->updateStreamHandleWithChannelInfo(channel);
  if (step.streamNotFishEye) {
    channel->setIsNotFishEyeStream(false);
    if (fishEyeView_) fishEyeView_->resumeFisheyeCallBack();
    hideFishEyeView();
    // The tick walks the grid's cell, which leaving the mode rebuilds: the
    // mode ends right after the tick.
    platform::mainQueue()->async([this, life = std::weak_ptr<int>(life_)] {
      if (life.lock()) onExitFishEyeModeButtonClick(nullptr);
    });
  }
}
