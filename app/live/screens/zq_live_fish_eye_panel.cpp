// Fisheye mode on the live screen: one pane, the fisheye bars and the
// fisheye panel, and the calls between the screen and the panel. Where the
// tools go is app/live's (zq_live_screen_fisheye.h).
#include "app/live/screens/zq_live_fish_eye_panel.h"

#include "app/live/screens/zq_live_pane_selection.h"
#include "app/live/screens/zq_live_screen_views.h"

#include <QScrollArea>

#include "app/device_manager/zq_device_info_manager.h"
#include "app/kit/screens/zq_kit_view_support.h"
#include "app/live/zq_live_model.h"
#include "app/live/zq_live_screen_fisheye.h"
#include "app/panes/screens/zq_live_button_images.h"
#include "app/panes/screens/zq_live_collection_view_cell.h"
#include "app/panes/screens/zq_live_pane_grid.h"
#include "platform/foundation/localizer.h"

namespace {

// The screens' flag and the pane pictures' (which the pane views and the
// facades read) always move together.
void fishEyeSetModeFlags(zq_live::ZQLiveScreenState &state, bool on) {
  // Both callers set the flags before they touch the grid, so panes reloaded by the switch already
  // read the new mode.
  state.setFishEye(on);
  zqSetFishEyeModeActive(on);
}

// The four values are rounded one by one, so the right edge may differ by a pixel from the rounded
// sum: x 10.5 and width 20.5 give 11 and 21, ending at 32 where the exact edge is 31.
QRect fishEyeQRect(const zq_live::ZQFishEyeRect &r) {
  return QRect(qRound(r.x), qRound(r.y), qRound(r.width), qRound(r.height));
}

// The bottom bar's buttons sit in its content when it scrolls.
QWidget *fishEyeBarContent(QWidget *bar) {
  // A bar that is no scroll area, or a scroll area with no content widget yet, is itself the
  // container. A null bar comes back as null, which fishEyePlace ignores.
  if (auto *area = qobject_cast<QScrollArea *>(bar))
    if (area->widget()) return area->widget();
  return bar;
}

// Moves a tool into a container at a frame; a move keeps the tool shown or
// hidden as it was.
void fishEyePlace(QWidget *tool, QWidget *container, const QRect &frame) {
  // The views record may lack a tool or a column; the pair is then skipped and the rest of the
  // arrangement goes on.
  if (!tool || !container) return;
  if (tool->parentWidget() != container) {
    // Must be read before setParent, which hides the widget. A child never shown or hidden by a
    // call also reports isHidden, so the explicit attribute is tested too: such a tool counts as
    // shown and appears after the move, while one hidden by a call stays hidden.
    const bool hidden = tool->isHidden() && tool->testAttribute(Qt::WA_WState_ExplicitShowHide);
    tool->setParent(container);
    tool->setVisible(!hidden);
  }
  // The frame is in the container's coordinates, so it is set after the move to the new parent.
  tool->setGeometry(frame);
}

std::string fishEyeText(const char *key) { return platform::Localizer::localizedString(key); }

}  // namespace

ZQLiveFishEyePanel::ZQLiveFishEyePanel(std::unique_ptr<Host> host,
                                       zq_live::ZQLiveScreenState &state,
                                       const ZQLivePanelLinks &links)
    : host_(std::move(host)), state_(state), links_(links) {}

// The fisheye view is the screen's child and may outlive the panel by a
// moment while the screen goes: it finds no delegate then.
ZQLiveFishEyePanel::~ZQLiveFishEyePanel() {
  // The pointer is a QPointer: it is null if the view was never made or the screen has already
  // destroyed it.
  if (fishEyeView_) fishEyeView_->setDelegate(nullptr);
}

// Enters fisheye mode on the selected pane. Everything that can refuse comes first, so a refusal
// leaves the mode, the pane count and the bars as they were. After that the order matters: flags,
// grid, bars, and last the news to the observers, who then find the new state in place.
void ZQLiveFishEyePanel::onEnterFishEyeModelButtonClick() {
  const std::shared_ptr<zq_live::ZQLiveModel> liveModel = host_->liveModel();
  if (!links_.selection->checkLiveSelectCell() || !liveModel) return;
  const Cell pane = liveModel->getSelectLiveCell();
  if (!pane || !pane->channelInfo) return;
  const Device device =
      ZQDeviceInfoManager::sharedInstance().deviceInfoByDeviceId(pane->channelInfo->deviceId());
  // The question goes to the fisheye view, so the first press makes that view even when the answer
  // is no; it stays hidden then.
  if (!fishEyeView()->supportFisheyeModelWithDeviceInfo(device, pane->channelInfo)) {
    if (device && device->isOpenVoiceIntercom())
      liveModel->favoritesCurrentCellList2AutoFavorites();
    return;
  }
  fishEyeSetModeFlags(state_, true);
  pane->setYUVDataBackground();
  // Cleared on each entry, since it would otherwise keep the value of an earlier one; the one-pane
  // branch below sets it again.
  isOneScreen = false;
  if (ZQLiveCollectionViewCell *cell = links_.selection->selectCell())
    cell->fishEyeModelButton->hide();
  // A page that already shows one pane needs no change of count, so its zoom is resumed and the
  // grid reloaded to pick up the mode. Otherwise the grid does the switch and is given the count
  // now on show, for example 4, not 1.
  if (state_.paneCount() == 1) {
    isOneScreen = true;
    if (ZQLiveCollectionViewCell *cell = links_.selection->selectCell()) cell->resumeZoom();
    links_.grid->reloadPanes();
  } else {
    switchPaneCount_(state_.paneCount());
  }
  // Comes after the grid has changed, because the arrangement measures the pane area to place what
  // lies under it.
  setFishEyeModelWithIsFishEyeModel(true);
  fishEyeView()->setFrameWithIsPortrait(!state_.landscape());
  state_.tellPanesChanged(zq_live::ZQLiveStateChange::PaneTools);
  // The model's bowl flag otherwise changes on a tap on a mode button or on leaving. Mode 0 can be
  // current at entry without a tap, so its flag is written here; other modes leave the flag alone.
  if (fishEyeView()->fisheyeModel().playModel == 0)
    liveModel->setIsFishEyeBowlModel(zq_live::zqFishEyeBowlFlag(0));
}

// Undoes the entry in the same order: flags, pane, grid, bars, observers. A missing model or pane
// skips just the steps that need it, so the screen still gets its normal bars back.
void ZQLiveFishEyePanel::onExitFishEyeModeButtonClick() {
  // A call outside fisheye mode must do nothing, or it would free the pane's buffers and switch
  // the grid to an old pane count.
  if (!state_.fishEye()) return;
  const std::shared_ptr<zq_live::ZQLiveModel> liveModel = host_->liveModel();
  fishEyeSetModeFlags(state_, false);
  if (liveModel) liveModel->setIsFishEyeBowlModel("false");
  const Cell pane = liveModel ? liveModel->getSelectLiveCell() : nullptr;
  if (pane) {
    // Releases the pane's YUV buffer that fisheye mode used, and sets the frame counter back to
    // -1.
    pane->freeYUVBuff();
    pane->fishEyeDataCount.store(-1);
  }
  // The choice mirrors the entry: with isOneScreen set, the page had one pane before, so the grid
  // is reloaded as it stands. Otherwise the count that the screen state kept from before the
  // switch is handed to the grid.
  if (zq_live::zqFishEyeExitKeepsOnePane(state_.previousPaneCount(), isOneScreen)) {
    if (ZQLiveCollectionViewCell *cell = links_.selection->selectCell()) cell->resumeZoom();
    links_.grid->reloadPanes();
  } else {
    switchPaneCount_(state_.previousPaneCount());
  }
  fishEyeView()->exitFishEyeModel();
  setFishEyeModelWithIsFishEyeModel(false);
  state_.tellPanesChanged(zq_live::ZQLiveStateChange::PaneTools);
}

// Arranges the screen for the mode given in the argument, not the one in the state, and can be run
// again after a rotation. The head and tools come first, then the pane area, then the views below
// it, and last the current page is drawn into the final geometry.
void ZQLiveFishEyePanel::setFishEyeModelWithIsFishEyeModel(bool fishEye) {
  const bool portrait = !state_.landscape();
  const ZQLiveScreenViews &v = *links_.views;
  if (v.titleLabel)
    v.titleLabel->setText(QString::fromStdString(fishEyeText(fishEye ? "鱼眼模式" : "实况")));
  if (v.exitFishEyeModelButton) v.exitFishEyeModelButton->setVisible(fishEye);
  // The head's left and right buttons give way to the exit button, so one or the other set is on
  // show.
  for (QWidget *bar : {v.leftBarButton, v.rightBarButton})
    if (bar) bar->setVisible(!fishEye);
  if (fishEye) {
    setFishEyeHeadViewFrameWithIsPortrait(portrait);
    // Shown before it is placed: the getter makes the button hidden, and fishEyePlace carries the
    // shown state over to the new container.
    fishEyeButton()->show();
    for (QWidget *tool : normalTools_())
      if (tool) tool->hide();
    setFishEyeMiddleBottomFrameWithIsPortrait(portrait);
  } else {
    // The normal places of the tools belong to the layout and the bars. They move back whatever
    // fisheye mode had put into other containers.
    links_.layout->setHeadViewFrameWithIsPortrait(portrait);
    // The member is used instead of the getter, so that a screen that never entered fisheye mode
    // does not make the button here.
    if (fishEyeButton_) fishEyeButton_->hide();
    for (QWidget *tool : normalTools_())
      if (tool) tool->show();
    links_.bars->setBottomTabBarViewFrameWithIsPortrait(portrait);
  }
  // Must precede followPaneAreaBelow_, which reads the new bottom edge of the pane area.
  links_.layout->setCollectionViewFrameWithIsPortrait(portrait);
  if (portrait) followPaneAreaBelow_();
  showCurrentPage_();
}

void ZQLiveFishEyePanel::setFishEyeHeadViewFrameWithIsPortrait(bool portrait) {
  const ZQLiveScreenViews &v = *links_.views;
  QWidget *headView = v.headView;
  if (!headView) return;
  const int side = static_cast<int>(zq_live::kFishEyeToolSide);
  // Tools stand on the bottom edge of the head: with a head 64 high and a side of 40, top is 24.
  const int top = headView->height() - side;
  // The sound button moves to the head's right end in landscape alone; in portrait this method
  // leaves it where it is.
  if (!portrait)
    fishEyePlace(v.soundButton, headView, QRect(headView->width() - side, top, side, side));
  if (QPushButton *exit = v.exitFishEyeModelButton) {
    // The exit button keeps its x and its size; just its top is lined up with the tools.
    const QRect was = exit->geometry();
    exit->setGeometry(was.x(), top, was.width(), was.height());
  }
}

// Spreads the fisheye tools. In portrait the fisheye button goes to the middle bar and two tools
// to the bottom bar; in landscape the tools fill the left and right columns. Tools change parent
// between the two, so both branches set parent and frame anew.
void ZQLiveFishEyePanel::setFishEyeMiddleBottomFrameWithIsPortrait(bool portrait) {
  const QSize screen = zqkit::screenSize();
  const ZQLiveScreenViews &v = *links_.views;
  if (portrait) {
    if (QWidget *middleView = v.middleView)
      fishEyePlace(
          fishEyeButton(), middleView,
          fishEyeQRect(zq_live::zqFishEyeMiddleButtonFrame(screen.width(), middleView->height())));
    links_.bars->setButtonFrameWithIsPortrait(true, fishEyeButton());
    // The middle bar is white: the dark picture (the tool column's is white).
    zqLiveSetButtonImage(fishEyeButton(), ZQControlState::Normal, "portrait_eyefish_normal");
    QWidget *bar = fishEyeBarContent(v.bottomTabBar);
    // The shorter side is the portrait width whichever way round the size is reported: 390 by 844
    // and 844 by 390 both give 390.
    const double shortSide = std::min(screen.width(), screen.height());
    QPushButton *bottom[] = {v.alarmOutButton, v.voiceIntercomButton};
    // The index is the tool's slot in the bar: the alarm output takes slot 0, the intercom slot 1.
    for (int i = 0; i < 2; ++i)
      fishEyePlace(bottom[i], bar,
                   fishEyeQRect(zq_live::zqFishEyeBottomToolFrame(i, shortSide, screen.height())));
    return;
  }
  QWidget *left = links_.layout->leftToolView();
  QWidget *right = links_.layout->rightToolView();
  // The position in this list decides the place, so reordering it moves buttons. The list and
  // kFishEyeColumnTools must change together: a smaller constant does not compile, and a larger
  // one leaves null entries that fishEyePlace skips but the bars are still called with.
  QPushButton *column[zq_live::kFishEyeColumnTools] = {
      v.alarmOutButton, fishEyeButton(), v.playBackButton,     v.cameraButton,
      v.videoButton,    v.streamButton,  v.voiceIntercomButton};
  for (int i = 0; i < zq_live::kFishEyeColumnTools; ++i) {
    // A missing left column counts as width 0; the tools meant for it are then not moved.
    const zq_live::ZQFishEyeColumnPlace place =
        zq_live::zqFishEyeColumnPlace(i, left ? left->width() : 0);
    fishEyePlace(column[i], place.leftColumn ? left : right, fishEyeQRect(place.frame));
    links_.bars->setButtonFrameWithIsPortrait(false, column[i]);
  }
  // The getter sets this picture just once, when it makes the button, so it must be set again here
  // to replace the dark one after portrait.
  zqLiveSetButtonImage(fishEyeButton(), ZQControlState::Normal, "eyefish_normal");
}

// A toggle despite its name: a second press closes the panel. In landscape the grid slides it,
// told to open if it is hidden now; in portrait it is shown or hidden in place, together with its
// mark and the views it covers.
void ZQLiveFishEyePanel::showFishEyeView() {
  zq_live::ZQFishEyeView *panel = fishEyeView();
  if (state_.landscape()) {
    links_.grid->showView(panel, panel->isHidden(), false);
  } else {
    panel->setVisible(panel->isHidden());
    // The mark catches the taps beside the open panel; with the panel
    // closed it would only swallow the screen's taps.
    QWidget *mark = fisheyeMarkView();
    // Read after the toggle above, so isHidden here already tells the new state.
    mark->setVisible(!panel->isHidden());
    // Raise first, then stack the mark: this puts the mark directly beneath the panel and above
    // its other siblings. The other way round, the mark would stay low in the stack. Both share
    // one parent, which stackUnder needs.
    panel->raise();
    mark->stackUnder(panel);
    coverUnderFishEyePanel_(!panel->isHidden());
  }
  panel->updateButtonFrame();
}

// Closes the panel in the way that fits the orientation. It uses the member, so closing a panel
// that was never opened makes none.
void ZQLiveFishEyePanel::hideFishEyeView() {
  if (state_.landscape()) {
    if (fishEyeView_) links_.grid->showView(fishEyeView_, false, false);
    return;
  }
  hidePortraitFishEyeView();
}

// The mark, the panel and the covered views change together. With the panel already closed this
// alters nothing on the screen.
void ZQLiveFishEyePanel::hidePortraitFishEyeView() {
  if (fisheyeMarkView_) fisheyeMarkView_->hide();
  if (fishEyeView_) fishEyeView_->hide();
  coverUnderFishEyePanel_(false);
}

// One fisheye pane is shorter than six or twelve: the middle bar, the page
// label, the bottom view and the panel move up under it (their contents
// stay), or a gap would open above the middle bar.
void ZQLiveFishEyePanel::followPaneAreaBelow_() {
  const ZQLiveScreenViews &v = *links_.views;
  if (!v.collectionView || !v.middleView) return;
  const int paneBottom = v.collectionView->geometry().y() + v.collectionView->height();
  // Negative when the pane area ends above the middle bar: a bottom at 360 and a bar at 400 give
  // -40, and the views move up by 40. Moving them all by one amount keeps the gaps between them,
  // and a second run finds 0. The two positions are compared directly, so both views must share a
  // parent.
  const int shift = paneBottom - v.middleView->y();
  if (shift == 0) return;
  for (QWidget *view : {v.middleView, static_cast<QWidget *>(v.pageNumLabel), v.bottomView,
                        static_cast<QWidget *>(fishEyeView_.data())})
    if (view) view->move(view->x(), view->y() + shift);
}

// The open portrait panel is see-through and lies over the page label and
// the bottom view: they step aside while it is open, so that its buttons
// do not read over their texts.
void ZQLiveFishEyePanel::coverUnderFishEyePanel_(bool open) {
  // Keeps a repeated opening from recording the views as hidden when it was the panel that hid
  // them; they would then not come back on closing.
  if (open == fishEyePanelCovers_) return;
  fishEyePanelCovers_ = open;
  const ZQLiveScreenViews &v = *links_.views;
  for (QWidget *view : {static_cast<QWidget *>(v.pageNumLabel), v.bottomView}) {
    if (!view) continue;
    if (open) {
      // Noted on the view before hiding it, so that closing brings back just what was on show: a
      // bottom view hidden for another reason stays hidden.
      view->setProperty("shownUnderFishEyePanel", !view->isHidden());
      view->hide();
    } else if (view->property("shownUnderFishEyePanel").toBool()) {
      view->show();
    }
  }
}

void ZQLiveFishEyePanel::hideFishEyeViewWithTouch(QPointF pointInScreen) {
  if (!fishEyeView_ || fishEyeView_->isHidden()) return;
  // The geometry is relative to the panel's parent, so the point must be in that widget's
  // coordinates.
  if (!QRectF(fishEyeView_->geometry()).contains(pointInScreen)) hideFishEyeView();
}

// The button itself is not looked at; the mode comes from the fisheye view's model. False tells
// the view that no pane or model was there to act on.
bool ZQLiveFishEyePanel::selectBtnOnClicked(QPushButton *) {
  const std::shared_ptr<zq_live::ZQLiveModel> liveModel = host_->liveModel();
  if (!links_.selection->checkLiveSelectCell() || !liveModel) return false;
  // The panel has stored the tapped mode already.
  const std::string bowl = zq_live::zqFishEyeBowlFlag(fishEyeView()->fisheyeModel().playModel);
  // The flag is written when the bowl mode begins, goes on or ends. Going from "true" to "false"
  // writes "false"; between two modes that are both "false" nothing is written.
  if (bowl == "true" || liveModel->isFishEyeBowlModel() == "true")
    liveModel->setIsFishEyeBowlModel(bowl);
  links_.stream->showLoadingWhenChangeStream();
  return true;
}

void ZQLiveFishEyePanel::switchSDKToStopPlayDevice(const Device &device,
                                                   std::function<void()> complete) {
  links_.page->switchSDKToStopPlayDevice(device, std::move(complete));
}

// Drags steer a dewarped view only in fisheye mode: outside it the panel
// still holds the last fisheye channel, which a pan elsewhere must not move.
void ZQLiveFishEyePanel::startPanGestureMove(QPointF point) {
  if (state_.fishEye() && fishEyeView_) fishEyeView_->startPanGestureMove(point);
}

void ZQLiveFishEyePanel::didPanGestureMoveOffset(QPointF point) {
  if (state_.fishEye() && fishEyeView_) fishEyeView_->setGesturePointOffset(point);
}

void ZQLiveFishEyePanel::endPanGestureMove(QPointF point) {
  if (state_.fishEye() && fishEyeView_) fishEyeView_->endPanGestureMove(point);
}

void ZQLiveFishEyePanel::placeFishEyeView(const QRect &frame) {
  // Tested first because the getter would make the view; a layout pass must not do that.
  if (hasFishEyeView()) fishEyeView()->setGeometry(frame);
}

void ZQLiveFishEyePanel::setFishEyeViewFrameWithIsPortrait(const QRect &frame, bool portrait) {
  if (!hasFishEyeView()) return;
  zq_live::ZQFishEyeView *strip = fishEyeView();
  // A new layout closes the panel and its mark. The mark's getter makes it shown, so the hide
  // below is needed on first use as well.
  strip->hide();
  if (QWidget *mark = fisheyeMarkView()) mark->hide();
  strip->setGeometry(frame);
  strip->setFrameWithIsPortrait(portrait);
}

// More than a getter: each call also passes on the orientation and the bottom of the pane area,
// which change with rotation and pane count. Code that must not make the view uses fishEyeView_ or
// hasFishEyeView instead.
zq_live::ZQFishEyeView *ZQLiveFishEyePanel::fishEyeView() {
  const bool land = state_.landscape();
  const ZQLiveScreenViews &v = *links_.views;
  if (!fishEyeView_) {
    const QSize screen = zqkit::screenSize();
    // The panel's place is reckoned from the middle bar's lower edge: a bar at 400 that is 60 high
    // gives 460, and no bar gives 0.
    const double middleBottom = v.middleView ? v.middleView->y() + v.middleView->height() : 0;
    fishEyeView_ = new zq_live::ZQFishEyeView(host_->panelParent());
    fishEyeView_->setObjectName("fishEyeView");
    fishEyeView_->setGeometry(fishEyeQRect(
        zq_live::zqFishEyePanelFrame(land, screen.width(), screen.height(), middleBottom)));
    fishEyeView_->setFrameWithIsPortrait(!land);
    fishEyeView_->setDelegate(this);
    // Starts hidden, so that the first toggle in showFishEyeView opens it.
    fishEyeView_->hide();
    fishEyeView_->setIsLive(true);
  }
  fishEyeView_->setIsLandScreen(land);
  if (v.collectionView)
    fishEyeView_->setMiddleViewTop(v.collectionView->y() + v.collectionView->height());
  return fishEyeView_;
}

QWidget *ZQLiveFishEyePanel::fisheyeMarkView() {
  if (!fisheyeMarkView_) {
    fisheyeMarkView_ = new QWidget(host_->panelParent());
    fisheyeMarkView_->setObjectName("fisheyeMarkView");
    // Clear, and its taps pass to the screen's touch handling.
    fisheyeMarkView_->setAttribute(Qt::WA_NoSystemBackground);
    fisheyeMarkView_->setGeometry(QRect(QPoint(0, 0), zqkit::screenSize()));
    // Made shown; the callers that fetch it set its visibility right afterwards.
    fisheyeMarkView_->show();
  }
  return fisheyeMarkView_;
}

QPushButton *ZQLiveFishEyePanel::fishEyeButton() {
  if (!fishEyeButton_) {
    QWidget *middleView = links_.views->middleView;
    fishEyeButton_ = new QPushButton(middleView ? middleView : host_->panelParent());
    fishEyeButton_->setObjectName("fishEyeButton");
    zqLiveSetButtonImage(fishEyeButton_, ZQControlState::Normal, "eyefish_normal");
    zqLiveSetButtonImage(fishEyeButton_, ZQControlState::Highlighted, "eyefish_selected", true);
    // The button is the screen's child: its taps reach a panel still there.
    const std::weak_ptr<int> life = life_;
    QObject::connect(fishEyeButton_, &QPushButton::clicked, fishEyeButton_, [this, life] {
      // The connection lives as long as the button, which may be longer than the panel. The token
      // expires with the panel, and `this` must not be used once it has.
      if (life.lock()) showFishEyeView();
    });
    fishEyeButton_->hide();
  }
  return fishEyeButton_;
}

// Read from the views record on each call, so it follows views made later. Entries may be null,
// and the callers test each one.
std::array<QWidget *, 8> ZQLiveFishEyePanel::normalTools_() const {
  const ZQLiveScreenViews &v = *links_.views;
  return {v.screenButton,       v.ptzButton,          v.collectionButton, v.remenberButton,
          v.imageSettingButton, v.remoteConfigButton, v.imageSetLabel,    v.remoteCfgLabel};
}

void ZQLiveFishEyePanel::switchPaneCount_(uint64_t count) {
  const std::shared_ptr<zq_live::ZQLiveModel> model = host_->liveModel();
  // The selected pane's index goes along so that the grid can keep that pane; without a model it
  // is pane 0.
  links_.grid->screenNumberTo1FromNumber(count,
                                         ZQPaneIndexPath{0, model ? model->getSelectIndex() : 0});
}

void ZQLiveFishEyePanel::showCurrentPage_() {
  const std::shared_ptr<zq_live::ZQLiveModel> model = host_->liveModel();
  links_.page->refreshPlayerViewWithCurrentPage(model ? model->getCurrentPageNum() : 0);
}
