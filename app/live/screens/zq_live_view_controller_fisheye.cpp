// Fisheye mode: one pane, the fisheye bars and the fisheye panel, and the
// calls between the screen and the panel. Where the tools go is app/live's
// (zq_live_screen_fisheye.h).
#include <QScrollArea>

#include "app/device_manager/zq_device_info_manager.h"
#include "app/kit/screens/zq_base_navigation_item_view.h"
#include "app/kit/screens/zq_kit_view_support.h"
#include "app/panes/screens/zq_live_button_images.h"
#include "app/panes/screens/zq_live_pane_grid.h"
#include "app/live/screens/zq_live_view_controller.h"
#include "app/live/zq_live_model.h"
#include "app/live/zq_live_screen_fisheye.h"
#include "platform/foundation/localizer.h"

namespace {

// The screens' flag and the pane pictures' (which the pane views and the
// facades read) always move together.
void fishEyeSetModeFlags(bool on) {
  gIsFishEyeModel.store(on);
  zqSetFishEyeModeActive(on);
}

QRect fishEyeQRect(const zq_live::ZQFishEyeRect &r) {
  return QRect(qRound(r.x), qRound(r.y), qRound(r.width), qRound(r.height));
}

// The bottom bar's buttons sit in its content when it scrolls.
QWidget *fishEyeBarContent(QWidget *bar) {
  if (auto *area = qobject_cast<QScrollArea *>(bar))
    if (area->widget()) return area->widget();
  return bar;
}

// Moves a tool into a container at a frame; a move keeps the tool shown or
// hidden as it was.
void fishEyePlace(QWidget *tool, QWidget *container, const QRect &frame) {
  if (!tool || !container) return;
  if (tool->parentWidget() != container) {
    const bool hidden = tool->isHidden() && tool->testAttribute(Qt::WA_WState_ExplicitShowHide);
    tool->setParent(container);
    tool->setVisible(!hidden);
  }
  tool->setGeometry(frame);
}

std::string fishEyeText(const char *key) { return platform::Localizer::localizedString(key); }

}  // namespace

void ZQLiveViewController::onEnterFishEyeModelButtonClick(QPushButton *) {
  if (!checkLiveSelectCell() || !liveModel) return;
  const Cell pane = liveModel->getSelectLiveCell();
  if (!pane || !pane->channelInfo) return;
  const Device device =
      ZQDeviceInfoManager::sharedInstance().deviceInfoByDeviceId(pane->channelInfo->deviceId());
  if (!fishEyeView()->supportFisheyeModelWithDeviceInfo(device, pane->channelInfo)) {
    if (device && device->isOpenVoiceIntercom())
      liveModel->favoritesCurrentCellList2AutoFavorites();
    return;
  }
  fishEyeSetModeFlags(true);
  pane->setYUVDataBackground();
  isOneScreen = false;
  if (ZQLiveCollectionViewCell *cell = selectCell()) cell->fishEyeModelButton->hide();
  if (screenNumbersState == 1) {
    isOneScreen = true;
    if (ZQLiveCollectionViewCell *cell = selectCell()) cell->resumeZoom();
    if (collectionView) collectionView->reloadData();
  } else {
    screenNumberTo1FromNumber(screenNumbersState, ZQPaneIndexPath{0, liveModel->getSelectIndex()});
  }
  setFishEyeModelWithIsFishEyeModel(true);
  fishEyeView()->setFrameWithIsPortrait(!gIsLandScreen.load());
  updateBarStatus();
  if (fishEyeView()->fisheyeModel().playModel == 0)
    liveModel->setIsFishEyeBowlModel(zq_live::zqFishEyeBowlFlag(0));
}

void ZQLiveViewController::onExitFishEyeModeButtonClick() {
  if (!gIsFishEyeModel.load()) return;
  fishEyeSetModeFlags(false);
  if (liveModel) liveModel->setIsFishEyeBowlModel("false");
  const Cell pane = liveModel ? liveModel->getSelectLiveCell() : nullptr;
  if (pane) {
    pane->freeYUVBuff();
    pane->fishEyeDataCount.store(-1);
  }
  if (zq_live::zqFishEyeExitKeepsOnePane(oldNumberState, isOneScreen)) {
    if (ZQLiveCollectionViewCell *cell = selectCell()) cell->resumeZoom();
    if (collectionView) collectionView->reloadData();
  } else {
    screenNumberTo1FromNumber(oldNumberState,
                              ZQPaneIndexPath{0, liveModel ? liveModel->getSelectIndex() : 0});
  }
  fishEyeView()->exitFishEyeModel();
  setFishEyeModelWithIsFishEyeModel(false);
  updateBarStatus();
}

void ZQLiveViewController::setFishEyeModelWithIsFishEyeModel(bool fishEye) {
  const bool portrait = !gIsLandScreen.load();
  QWidget *normalTools[] = {screenButton,   ptzButton,          collectionButton,
                            remenberButton, imageSettingButton, remoteConfigButton,
                            imageSetLabel,  remoteCfgLabel};
  if (titleLabel)
    titleLabel->setText(QString::fromStdString(fishEyeText(fishEye ? "鱼眼模式" : "实况")));
  if (exitFishEyeModelButton) exitFishEyeModelButton->setVisible(fishEye);
  for (QWidget *bar :
       {static_cast<QWidget *>(leftBarButton), static_cast<QWidget *>(rightBarButton)})
    if (bar) bar->setVisible(!fishEye);
  if (fishEye) {
    setFishEyeHeadViewFrameWithIsPortrait(portrait);
    fishEyeButton()->show();
    for (QWidget *tool : normalTools)
      if (tool) tool->hide();
    setFishEyeMiddleBottomFrameWithIsPortrait(portrait);
  } else {
    setHeadViewFrameWithIsPortrait(portrait);
    if (fishEyeButton_) fishEyeButton_->hide();
    for (QWidget *tool : normalTools)
      if (tool) tool->show();
    setBottomTabBarViewFrameWithIsPortrait(portrait);
  }
  setCollectionViewFrameWithIsPortrait(portrait);
  if (portrait) followPaneAreaBelow_();
  refreshPlayerViewWithCurrentPage(liveModel ? liveModel->getCurrentPageNum() : 0);
}

void ZQLiveViewController::setFishEyeHeadViewFrameWithIsPortrait(bool portrait) {
  if (!headView) return;
  const int side = static_cast<int>(zq_live::kFishEyeToolSide);
  const int top = headView->height() - side;
  if (!portrait)
    fishEyePlace(soundButton, headView, QRect(headView->width() - side, top, side, side));
  if (exitFishEyeModelButton) {
    const QRect was = exitFishEyeModelButton->geometry();
    exitFishEyeModelButton->setGeometry(was.x(), top, was.width(), was.height());
  }
}

void ZQLiveViewController::setFishEyeMiddleBottomFrameWithIsPortrait(bool portrait) {
  const QSize screen = zqkit::screenSize();
  if (portrait) {
    if (middleView)
      fishEyePlace(
          fishEyeButton(), middleView,
          fishEyeQRect(zq_live::zqFishEyeMiddleButtonFrame(screen.width(), middleView->height())));
    setButtonFrameWithIsPortrait(true, fishEyeButton());
    // The middle bar is white: the dark picture (the tool column's is white).
    zqLiveSetButtonImage(fishEyeButton(), ZQControlState::Normal, "portrait_eyefish_normal");
    QWidget *bar = fishEyeBarContent(bottomTabBar);
    const double shortSide = std::min(screen.width(), screen.height());
    QPushButton *tools[] = {alarmOutButton, voiceIntercomButton};
    for (int i = 0; i < 2; ++i)
      fishEyePlace(tools[i], bar,
                   fishEyeQRect(zq_live::zqFishEyeBottomToolFrame(i, shortSide, screen.height())));
    return;
  }
  QWidget *left = leftToolView();
  QWidget *right = rightToolView();
  QPushButton *tools[zq_live::kFishEyeColumnTools] = {
      alarmOutButton, fishEyeButton(), playBackButton,     cameraButton,
      videoButton,    streamButton,    voiceIntercomButton};
  for (int i = 0; i < zq_live::kFishEyeColumnTools; ++i) {
    const zq_live::ZQFishEyeColumnPlace place =
        zq_live::zqFishEyeColumnPlace(i, left ? left->width() : 0);
    fishEyePlace(tools[i], place.leftColumn ? left : right, fishEyeQRect(place.frame));
    setButtonFrameWithIsPortrait(false, tools[i]);
  }
  zqLiveSetButtonImage(fishEyeButton(), ZQControlState::Normal, "eyefish_normal");
}

void ZQLiveViewController::showFishEyeView() {
  zq_live::ZQFishEyeView *panel = fishEyeView();
  if (gIsLandScreen.load()) {
    showView(panel, panel->isHidden(), false);
  } else {
    panel->setVisible(panel->isHidden());
    // The mark catches the taps beside the open panel; with the panel
    // closed it would only swallow the screen's taps.
    QWidget *mark = fisheyeMarkView();
    mark->setVisible(!panel->isHidden());
    panel->raise();
    mark->stackUnder(panel);
    coverUnderFishEyePanel_(!panel->isHidden());
  }
  panel->updateButtonFrame();
}

void ZQLiveViewController::hideFishEyeView() {
  if (gIsLandScreen.load()) {
    if (fishEyeView_) showView(fishEyeView_, false, false);
    return;
  }
  hidePortraitFishEyeView();
}

void ZQLiveViewController::hidePortraitFishEyeView() {
  if (fisheyeMarkView_) fisheyeMarkView_->hide();
  if (fishEyeView_) fishEyeView_->hide();
  coverUnderFishEyePanel_(false);
}

// One fisheye pane is shorter than six or twelve: the middle bar, the page
// label, the bottom view and the panel move up under it (their contents
// stay), or a gap would open above the middle bar.
void ZQLiveViewController::followPaneAreaBelow_() {
  if (!collectionView || !middleView) return;
  const int paneBottom = collectionView->geometry().y() + collectionView->height();
  const int shift = paneBottom - middleView->y();
  if (shift == 0) return;
  for (QWidget *view : {middleView, static_cast<QWidget *>(pageNumLabel), bottomView,
                        static_cast<QWidget *>(fishEyeView_)})
    if (view) view->move(view->x(), view->y() + shift);
}

// The open portrait panel is see-through and lies over the page label and
// the bottom view: they step aside while it is open, so that its buttons
// do not read over their texts.
void ZQLiveViewController::coverUnderFishEyePanel_(bool open) {
  if (open == fishEyePanelCovers_) return;
  fishEyePanelCovers_ = open;
  for (QWidget *view : {static_cast<QWidget *>(pageNumLabel), bottomView}) {
    if (!view) continue;
    if (open) {
      view->setProperty("shownUnderFishEyePanel", !view->isHidden());
      view->hide();
    } else if (view->property("shownUnderFishEyePanel").toBool()) {
      view->show();
    }
  }
}

void ZQLiveViewController::hideFishEyeViewWithTouch(QPointF pointInScreen) {
  if (!fishEyeView_ || fishEyeView_->isHidden()) return;
  if (!QRectF(fishEyeView_->geometry()).contains(pointInScreen)) hideFishEyeView();
}

bool ZQLiveViewController::selectBtnOnClicked(QPushButton *) {
  if (!checkLiveSelectCell() || !liveModel) return false;
  // The panel has stored the tapped mode already.
  const std::string bowl = zq_live::zqFishEyeBowlFlag(fishEyeView()->fisheyeModel().playModel);
  if (bowl == "true" || liveModel->isFishEyeBowlModel() == "true")
    liveModel->setIsFishEyeBowlModel(bowl);
  showLoadingWhenChangeStream();
  return true;
}

// Drags steer a dewarped view only in fisheye mode: outside it the panel
// still holds the last fisheye channel, which a pan elsewhere must not move.
void ZQLiveViewController::startPanGestureMove(QPointF point) {
  if (gIsFishEyeModel.load() && fishEyeView_) fishEyeView_->startPanGestureMove(point);
}

void ZQLiveViewController::didPanGestureMoveOffset(QPointF point) {
  if (gIsFishEyeModel.load() && fishEyeView_) fishEyeView_->setGesturePointOffset(point);
}

void ZQLiveViewController::endPanGestureMove(QPointF point) {
  if (gIsFishEyeModel.load() && fishEyeView_) fishEyeView_->endPanGestureMove(point);
}

zq_live::ZQFishEyeView *ZQLiveViewController::fishEyeView() {
  const bool land = gIsLandScreen.load();
  if (!fishEyeView_) {
    const QSize screen = zqkit::screenSize();
    const double middleBottom = middleView ? middleView->y() + middleView->height() : 0;
    fishEyeView_ = new zq_live::ZQFishEyeView(this);
    fishEyeView_->setObjectName("fishEyeView");
    fishEyeView_->setGeometry(fishEyeQRect(
        zq_live::zqFishEyePanelFrame(land, screen.width(), screen.height(), middleBottom)));
    fishEyeView_->setFrameWithIsPortrait(!land);
    fishEyeView_->setDelegate(this);
    fishEyeView_->hide();
    fishEyeView_->setIsLive(true);
  }
  fishEyeView_->setIsLandScreen(land);
  if (collectionView)
    fishEyeView_->setMiddleViewTop(collectionView->y() + collectionView->height());
  return fishEyeView_;
}

QWidget *ZQLiveViewController::fisheyeMarkView() {
  if (!fisheyeMarkView_) {
    fisheyeMarkView_ = new QWidget(this);
    fisheyeMarkView_->setObjectName("fisheyeMarkView");
    // Clear, and its taps pass to the screen's touch handling.
    fisheyeMarkView_->setAttribute(Qt::WA_NoSystemBackground);
    fisheyeMarkView_->setGeometry(QRect(QPoint(0, 0), zqkit::screenSize()));
    fisheyeMarkView_->show();
  }
  return fisheyeMarkView_;
}

QPushButton *ZQLiveViewController::fishEyeButton() {
  if (!fishEyeButton_) {
    fishEyeButton_ = new QPushButton(middleView ? middleView : static_cast<QWidget *>(this));
    fishEyeButton_->setObjectName("fishEyeButton");
    zqLiveSetButtonImage(fishEyeButton_, ZQControlState::Normal, "eyefish_normal");
    zqLiveSetButtonImage(fishEyeButton_, ZQControlState::Highlighted, "eyefish_selected", true);
    connect(fishEyeButton_, &QPushButton::clicked, this, [this] { showFishEyeView(); });
    fishEyeButton_->hide();
  }
  return fishEyeButton_;
}
