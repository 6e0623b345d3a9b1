/*
 * Switches the selected recording pane into and out of fish-eye mode and moves the shared tool
 * buttons between the bars to suit. Entering checks the pane, sets the mode flags, blanks the
 * picture, goes to one pane and then rearranges the bars; leaving undoes this. A tick for each
 * pane view keeps the fish-eye buttons right, links the control panel to its pane and ends the
 * mode when the stream turns out not to be fish-eye. The control panel's requests and the screen's
 * drag gestures are passed on to the player and the panel.
 */
#include "app/playback/recordings/zq_recordings_fish_eye_panel.h"

#include <mutex>

#include "app/files/zq_pane_picture.h"
#include "app/foundation/zq_public_util.h"
#include "app/kit/screens/zq_kit_view_support.h"
#include "app/panes/screens/zq_live_layout_support.h"
#include "app/panes/screens/zq_live_pane_grid.h"
#include "app/live/zq_live_screen_fisheye.h"
#include "app/panes/zq_video_screen_state.h"
#include "app/playback/widgets/zq_record_bar_pictures.h"
#include "app/playback/screens/zq_record_button.h"
#include "app/playback/zq_record_player.h"
#include "app/playback/zq_recordings_screen_fisheye.h"
#include "app/playback/zq_recordings_screen_layout.h"
#include "platform/foundation/localizer.h"

using zq_live_layout::bottomOf;
using zq_live_layout::toRect;
using Channel = std::shared_ptr<ZQChannelInfoBean>;

namespace {

// The planes go black where a decoder thread may be writing them: under
// the pane's lock, never freed.
void recordFishEyeBlankPicture(ZQRecordingViewDataBean &pane) {
  std::lock_guard<std::mutex> hold(pane.lock);
  pane.setYUVDataBackground();
}

// `tool` into `bar` at `frame`, shown, in the bar's look (the tool set's).
void recordFishEyePlace(ZQrecordButton *tools, QPushButton *tool, QWidget *bar,
                        const zq_live::ZQLiveRect &frame, bool portrait) {
  // Callers fill their arrays with null when there is no tool set, so a missing button is skipped
  // here and not by each caller.
  if (!tool || !bar) return;
  // The frame is in the bar's coordinates, so the tool goes into the bar before it gets its
  // geometry. Qt hides a widget when its parent changes, hence the show() at the end.
  zq_live_layout::placeIn(tool, bar);
  tool->setGeometry(toRect(frame));
  if (tools) tools->setButtonFrameWithIsPortrait(portrait, tool);
  tool->show();
}

QString recordFishEyeText(const char *key) {
  return QString::fromStdString(platform::Localizer::localizedString(key));
}

}  // namespace

ZQRecordingsFishEyePanel::ZQRecordingsFishEyePanel(std::unique_ptr<ZQRecordingsFishEyeHost> host,
                                                   zq_live::ZQVideoScreenState &state)
    : host_(std::move(host)), state_(state) {}

// These three are tested before use, so without them the mode still works, but without the pane
// switch, the pause request or the side slide.
void ZQRecordingsFishEyePanel::wire(ZQRecordingsOnePaneSwitch &onePane,
                                    ZQRecordingsPanePause &pause,
                                    ZQRecordingsSideSlide &sideSlide) {
  onePane_ = &onePane;
  pause_ = &pause;
  sideSlide_ = &sideSlide;
}

// These four are used without a null test and must be wired before the first tick, mode change or
// layout.
void ZQRecordingsFishEyePanel::wire(ZQRecordingsBarViews &bars, ZQRecordingsScreenViews &views,
                                    ZQRecordingsPlayingGate &playing,
                                    ZQRecordingsDevicePlayStop &devicePlay) {
  bars_ = &bars;
  views_ = &views;
  playing_ = &playing;
  devicePlay_ = &devicePlay;
}

ZQRecordingsFishEyePanel::~ZQRecordingsFishEyePanel() = default;

// ------------------------------------------------------------ every tick

void ZQRecordingsFishEyePanel::updateFishEyeButtonStatusWithRecordCell(
    const Pane &pane, ZQLiveCollectionViewCell *cell) {
  // Collects the state of the pane and its view, lets zqRecordFishEyeTick decide, and then carries
  // out the parts of its answer in turn.
  if (!pane || !cell) return;
  const Channel channel = pane->channelInfo;
  zq_playback::ZQRecordFishEyeTickInput in;
  in.fullScreen = state_.fullScreen();
  in.fishEyeMode = state_.fishEye();
  in.supportsFishEye = channel && channel->isSupportFishEye();
  in.notFishEyeStream = channel && channel->isNotFishEyeStream();
  // Asks for the head view that is already made, so a tick does not create one; without it the
  // head's button counts as not shown.
  in.headFullScreenShown =
      bars_->madeHeadView() && !bars_->madeHeadView()->fullScreenButton()->isHidden();
  in.cellFullScreenShown = !cell->fullScreenButton->isHidden();
  in.landscape = state_.landscape();
  in.selected = pane == host_->selectedPane();
  in.enabled = pane->isEnable.load();
  const zq_playback::ZQRecordFishEyeTickStep step = zq_playback::zqRecordFishEyeTick(in);

  // headButton is optional: an empty value leaves the head's button as it is, while the cell's own
  // button is set on every tick.
  if (step.headButton && bars_->madeHeadView())
    bars_->madeHeadView()->fishEyeModelButton()->setVisible(*step.headButton);
  cell->fishEyeModelButton->setVisible(step.cellButton);
  if (step.offerGuide) {
    zq_live::ZQFishEyeView *panel = fishEyeView();
    panel->setContollerType(2);
    panel->checkGuideViewIsFirstStep(true);
  }
  if (step.followPane) {
    zq_live::ZQFishEyeView *panel = fishEyeView();
    panel->updateStreamHandleWithChannelInfo(channel);
    // The link is made once and then refilled on each following tick. The panel is given a raw
    // pointer to it, so fishEyePane_ must stay alive until the panel is told to let go, as exit()
    // does.
    if (!fishEyePane_) fishEyePane_ = std::make_shared<zq_record_fish_eye::Pane>();
    // The cast holds because the line above is where fishEyePane_ gets its object, and it makes
    // this very type.
    auto &link = static_cast<zq_record_fish_eye::Pane &>(*fishEyePane_);
    link.view = cell;
    link.pane = pane;
    panel->setLiveCell(fishEyePane_.get());
  }
  if (step.streamNotFishEye) {
    // The mark is cleared once it is acted on, so later ticks do not ask to leave again for the
    // same report.
    channel->setIsNotFishEyeStream(false);
    if (fishEyeView_) {
      fishEyeView_->resumeFisheyeCallBack();
      if (!fishEyeView_->isHidden()) hideFishEyeView();
    }
    // The tick holds this pane's lock and walks the grid's views, which
    // leaving rebuilds: the mode ends right after the tick.
    host_->later([this] { exit(); });
  }
}

// ---------------------------------------------------------- in and out

void ZQRecordingsFishEyePanel::enter() {
  // The playing, pane and support checks come before any mode state is changed, so a refused entry
  // leaves the flags, panes and bars as they were.
  if (!playing_->selectRecordCellIsPlaying(false)) return;
  const Pane pane = host_->selectedPane();
  if (!pane || !pane->channelInfo) return;
  zq_live::ZQFishEyeView *panel = fishEyeView();
  if (!panel->supportFisheyeModelWithDeviceInfo(pane->deviceInfo(), pane->channelInfo)) return;

  state_.setFishEye(true);
  // Kept equal to the screen state's flag: enter() sets both and exit() clears both.
  zqSetFishEyeModeActive(true);  // the pane pictures read this one
  recordFishEyeBlankPicture(*pane);
  // Remembers for exit() whether the screen had one pane already. From four panes it stays false
  // and switchOnePane is called on the way in and again on the way out; from one pane it is true
  // and the grid is just reloaded.
  isOneScreen = false;
  ZQLiveCollectionViewCell *cell = host_->selectedCell();
  if (cell) cell->fishEyeModelButton->hide();
  if (state_.paneCount() == 1) {
    isOneScreen = true;
    if (cell) cell->resumeZoom();
    views_->collectionView()->reloadData();
  } else if (onePane_) {
    onePane_->switchOnePane(host_->model()->getSelectIndex());
  }
  setFishEyeModelWithIsFishEyeModel(true);
  panel->setFrameWithIsPortrait(!state_.landscape());
  // Play mode 0 is the one that needs the player's bowl flag on entry; later changes of mode go
  // through selectBtnOnClicked.
  if (panel->fisheyeModel().playModel == 0)
    if (const auto player = host_->model()->player()) player->setIsFishEyeBowlModel("true");
}

void ZQRecordingsFishEyePanel::exit() {
  // Makes a second call harmless, for example when the exit queued by a tick runs after the user
  // has already left.
  if (!state_.fishEye()) return;
  // Cleared before the panes are switched, because setFishEyeViewWithIsPortrait puts the fish-eye
  // bars back for as long as it is set.
  state_.setFishEye(false);
  zqSetFishEyeModeActive(false);
  const auto player = host_->model() ? host_->model()->player() : nullptr;
  if (player) player->setIsFishEyeBowlModel("false");
  const Pane pane = host_->selectedPane();
  if (pane) {
    if (pane->isPause.load() && pause_) pause_->pausePlayingRecordCell(pane);
    // Marks the pane as having no picture and blacks out the planes, so the last fish-eye frame
    // does not stay on view in normal mode.
    pane->hasVideoData = false;
    recordFishEyeBlankPicture(*pane);
  }
  if (isOneScreen) {
    if (ZQLiveCollectionViewCell *cell = host_->selectedCell()) cell->resumeZoom();
    views_->collectionView()->reloadData();
  } else if (host_->model() && onePane_) {
    onePane_->switchOnePane(host_->model()->getSelectIndex());
  }
  if (fishEyeView_) {
    fishEyeView_->exitFishEyeModel();
    // The panel drops its raw pointer here, before the link it points to is released below.
    fishEyeView_->setLiveCell(nullptr);
  }
  fishEyePane_.reset();
  setFishEyeModelWithIsFishEyeModel(false);
}

// ------------------------------------------------------------------ bars

QWidget *ZQRecordingsFishEyePanel::madeFishEyeView() { return fishEyeView_; }

void ZQRecordingsFishEyePanel::setFishEyeViewWithIsPortrait(bool portrait) {
  // In the mode the bars are laid out again for the new orientation, whether or not the panel
  // exists. After that an existing panel and its mark are hidden, and the panel gets its new frame
  // while out of sight.
  if (state_.fishEye()) setFishEyeModelWithIsFishEyeModel(true);
  if (!fishEyeView_) return;
  fishEyeView_->hide();
  if (fisheyeMarkView_) fisheyeMarkView_->hide();
  // Whether the alarm-event button shows changes only the date chooser.
  const auto f =
      zq_playback::zqRecordingsFrames(zq_live_layout::profile(),
                                      portrait ? zq_playback::ZQRecordingsLayout::Portrait
                                               : zq_playback::ZQRecordingsLayout::Landscape,
                                      false);
  fishEyeView_->setGeometry(toRect(*f.fishEye));
  fishEyeView_->setFrameWithIsPortrait(portrait);
}

// True moves the shared tools into the fish-eye arrangement, false gives them back to the normal
// bars. It follows the current orientation, so it can be called again after a rotation.
void ZQRecordingsFishEyePanel::setFishEyeModelWithIsFishEyeModel(bool fishEye) {
  const bool land = state_.landscape();
  ZQHeadView *head = bars_->headView();
  head->titleLabel()->setText(recordFishEyeText(fishEye ? "鱼眼模式" : "回放"));
  head->exitFishEyeModelButton()->setVisible(fishEye);
  head->leftBarButton()->setVisible(!fishEye);
  head->recordCameraListButton()->setVisible(!fishEye);
  QPushButton *screenButton = host_->tools() ? host_->tools()->screenButton() : nullptr;
  QPushButton *rememberButton = host_->tools() ? host_->tools()->rememberButton() : nullptr;
  if (fishEye) {
    if (land && host_->tools())
      recordFishEyePlace(host_->tools(), host_->tools()->soundButton(), head,
                         zq_playback::zqRecordFishEyeHeadSoundFrame(head->width(), head->height()),
                         false);
    // Uses the accessor, which makes the button if needed. The way out tests fishEyeButton_
    // instead, so no button is created just to be hidden.
    fishEyeButton()->show();
    for (QPushButton *b : {screenButton, rememberButton})
      if (b) b->hide();
    setFishEyeMiddleBottomFrameWithIsPortrait(!land);
    return;
  }
  // The mode took shared buttons into other bars, so each normal bar in use adds its own again:
  // the head here, then the side bars or the bottom bar.
  if (land)
    head->addButtonForLandScreen();
  else
    head->addButton();
  if (fishEyeButton_) fishEyeButton_->hide();
  for (QPushButton *b : {screenButton, rememberButton})
    if (b) b->show();
  if (land) {
    bars_->leftToolView()->addButton();
    bars_->rightToolView()->addButton();
    views_->setMiddleViewFrameWithIsPortrait(false);
    // The side bars follow the head, so they do not come back while the head is hidden.
    bars_->leftToolView()->setVisible(!head->isHidden());
    bars_->rightToolView()->setVisible(!head->isHidden());
  } else {
    bars_->bottomView()->addButton();
  }
}

// Portrait puts the fish-eye button in the middle bar and four tools in the bottom bar. Landscape
// uses the left and right columns, three buttons each.
void ZQRecordingsFishEyePanel::setFishEyeMiddleBottomFrameWithIsPortrait(bool portrait) {
  const QSize screen = zqkit::screenSize();
  if (portrait) {
    const zq_live::ZQFishEyeRect slot =
        zq_live::zqFishEyeMiddleButtonFrame(screen.width(), bars_->middleView()->height());
    recordFishEyePlace(host_->tools(), fishEyeButton(), bars_->middleView(),
                       {slot.x, slot.y, slot.width, slot.height}, true);
    if (!host_->tools()) return;
    ZQrecordButton &b = *host_->tools();
    // The order of the array is the order on the bar, since the index picks the slot: 0 is the
    // live button and 3 the speed button.
    QPushButton *tools[] = {b.liveButton(), b.sectionRecordButton(), b.pauseButton(),
                            b.speedSelectButton()};
    for (int i = 0; i < 4; ++i)
      recordFishEyePlace(host_->tools(), tools[i], bars_->bottomView(),
                         zq_playback::zqRecordFishEyeBottomSlot(i, screen.width(), screen.height()),
                         true);
    return;
  }
  bars_->leftToolView()->setGeometry(toRect(zq_playback::zqRecordFishEyeLeftColumnFrame(
      zq_live_layout::profile().isNotched(), screen.height())));
  // The fish-eye button takes slot 0 and is placed even without a tool set; the other two entries
  // are then null and skipped.
  QPushButton *left[] = {fishEyeButton(), host_->tools() ? host_->tools()->liveButton() : nullptr,
                         host_->tools() ? host_->tools()->sectionRecordButton() : nullptr};
  for (int i = 0; i < 3; ++i)
    recordFishEyePlace(host_->tools(), left[i], bars_->leftToolView(),
                       zq_playback::zqRecordFishEyeColumnSlot(i, true), false);
  if (!host_->tools()) return;
  QPushButton *right[] = {host_->tools()->cameraButton(), host_->tools()->videoButton(),
                          host_->tools()->streamButton()};
  // The false given to zqRecordFishEyeColumnSlot asks for the right column; the left column's loop
  // passes true.
  for (int i = 0; i < 3; ++i)
    recordFishEyePlace(host_->tools(), right[i], bars_->rightToolView(),
                       zq_playback::zqRecordFishEyeColumnSlot(i, false), false);
}

// ----------------------------------------------------------------- views

bool ZQRecordingsFishEyePanel::isFishEyePanel(QWidget *view) {
  // The second test matters when the panel is not made yet: a null view would equal the null
  // pointer and be taken for the panel.
  return view == fishEyeView_ && fishEyeView_;
}

// Hands over fishEyeView_ itself together with the screen view and the lower edges of the middle
// bar and the grid. Code that has to work without a panel tests fishEyeView_ and does not call
// this.
zq_live::ZQFishEyeView *ZQRecordingsFishEyePanel::fishEyeView() {
  return zq_record_fish_eye::panel(fishEyeView_, host_->screenView(), this,
                                   bottomOf(bars_->middleView()),
                                   bottomOf(views_->collectionView()));
}

QWidget *ZQRecordingsFishEyePanel::fisheyeMarkView() {
  return zq_record_fish_eye::markView(fisheyeMarkView_, host_->screenView());
}

QPushButton *ZQRecordingsFishEyePanel::fishEyeButton() {
  if (!fishEyeButton_) {
    fishEyeButton_ = new QPushButton(host_->screenView());
    fishEyeButton_->setObjectName("fishEyeButton");
    // The side comes from the screen height and is worked out once, when the button is made;
    // recordFishEyePlace gives it a new frame for each bar.
    const int side =
        static_cast<int>(zq_playback::zqRecordFishEyeButtonSide(zqkit::screenSize().height()));
    fishEyeButton_->resize(side, side);
    zqRecordSetButtonImage(fishEyeButton_, ZQControlState::Normal, "eyefish_selected");
    zqRecordSetButtonImage(fishEyeButton_, ZQControlState::Highlighted, "eyefish_selected", true);
    zqRecordSetButtonImage(fishEyeButton_, ZQControlState::Selected, "eyefish_selected", true);
    // The button is also the connection's context object, so the connection ends when the button
    // is destroyed.
    QObject::connect(fishEyeButton_, &QPushButton::clicked, fishEyeButton_,
                     [this] { showFishEyeView(); });
    // Starts hidden, because it belongs to the mode: setFishEyeModelWithIsFishEyeModel shows it on
    // the way in.
    fishEyeButton_->hide();
  }
  return fishEyeButton_;
}

// ------------------------------------------------------ showing and hiding

void ZQRecordingsFishEyePanel::showFishEyeView() {
  zq_record_fish_eye::toggle(fishEyeView(), fisheyeMarkView_, host_->screenView(), slide_());
}

void ZQRecordingsFishEyePanel::hideFishEyeView() {
  zq_record_fish_eye::hide(fishEyeView_, fisheyeMarkView_, slide_());
}

void ZQRecordingsFishEyePanel::hidePortraitFishEyeView() {
  zq_record_fish_eye::hidePortrait(fishEyeView_, fisheyeMarkView_);
}

void ZQRecordingsFishEyePanel::hideFishEyeViewWithTouch(QPointF pointInScreen) {
  zq_record_fish_eye::hideWithTouch(fishEyeView_, fisheyeMarkView_, host_->screenView(),
                                    pointInScreen, slide_());
}

zq_record_fish_eye::Slide ZQRecordingsFishEyePanel::slide_() {
  // sideSlide_ is read when the slide is run, not when it is made, and without one wired the call
  // does nothing.
  return [this](QWidget *view, bool show) {
    if (sideSlide_) sideSlide_->showView(view, show);
  };
}

// ------------------------------------------------------- the panel's asks

bool ZQRecordingsFishEyePanel::selectBtnOnClicked(QPushButton *) {
  // Returning false tells the panel that the pane is not playing; the bowl flag and the picture
  // are then left alone.
  if (!playing_->selectRecordCellIsPlaying(false)) return false;
  // The panel has stored the tapped mode already.
  if (const auto player = host_->model()->player())
    if (const auto flag = zq_playback::zqRecordFishEyeBowlChange(
            fishEyeView()->fisheyeModel().playModel, player->isFishEyeBowlModel()))
      player->setIsFishEyeBowlModel(*flag);
  // The picture is rebuilt from the next frames in the new mode.
  if (const Pane pane = host_->selectedPane()) pane->hasVideoData = false;
  return true;
}

void ZQRecordingsFishEyePanel::switchSDKToStopPlayDevice(
    const std::shared_ptr<ZQDeviceInfoBean> &device, std::function<void()> complete) {
  // The callback is moved on, not called here, so its timing is up to the panel that answers.
  devicePlay_->switchSDKToStopPlayDevice(device, std::move(complete));
}

// The three gesture steps go straight to the panel and are dropped while none has been made, so a
// drag does not create one.
void ZQRecordingsFishEyePanel::startPanGestureMove(QPointF point) {
  if (fishEyeView_) fishEyeView_->startPanGestureMove(point);
}

void ZQRecordingsFishEyePanel::didPanGestureMoveOffset(QPointF point) {
  if (fishEyeView_) fishEyeView_->setGesturePointOffset(point);
}

void ZQRecordingsFishEyePanel::endPanGestureMove(QPointF point) {
  if (fishEyeView_) fishEyeView_->endPanGestureMove(point);
}
