// The screen's views and their three mode layouts: portrait, landscape and
// portrait full screen; the head bar, the middle bar and the bottom view,
// the tool columns and the fisheye strip.
#include <QDateTime>

#include "app/kit/ui/zq_base_navigation_item_view.h"
#include "app/live/screens/zq_check_recording_view.h"
#include "app/live/screens/zq_image_setting_view.h"
#include "app/live/screens/zq_live_pane_grid.h"
#include "app/live/screens/zq_live_view_controller.h"
#include "app/live/zq_live_model.h"

void ZQLiveViewController::initMainView() {
  headView = new ZQBaseNavigationItemView(this);
  leftBarButton = new QPushButton(headView);
  rightBarButton = new QPushButton(headView);
  titleLabel = new QLabel(headView);
  fullScreenButton = new QPushButton(headView);
  cancelFullScreenButton = new QPushButton(headView);
  fishEyeModelButton = new QPushButton(headView);
  exitFishEyeModelButton = new QPushButton(headView);
  fullScreenButton->hide();
  cancelFullScreenButton->hide();
  fishEyeModelButton->hide();
  exitFishEyeModelButton->hide();
  bgCollectionView = new QWidget(this);
  collectionView = new ZQLivePaneGrid(this);
  collectionView->setObjectName("collectionView");
  collectionView->numberOfItems = [this] { return numberOfItems(); };
  collectionView->sizeForItem = [this](int64_t item) { return sizeForItem(item); };
  collectionView->columnsAndRows = [this] {
    switch (screenNumbersState) {
      case 4: return QSize(2, 2);
      case 6: return gIsLandScreen.load() ? QSize(3, 2) : QSize(2, 3);
      case 9: return QSize(3, 3);
      case 12: return gIsLandScreen.load() ? QSize(4, 3) : QSize(3, 4);
      case 16: return QSize(4, 4);
      default: return QSize(1, 1);
    }
  };
  collectionView->configureCell = [this](ZQLiveCollectionViewCell *cell, int64_t item) {
    configureCell(cell, item);
  };
  collectionView->willBeginDecelerating = [this] {
    scrollViewWillBeginDecelerating(collectionView);
  };
  collectionView->didScroll = [this] { scrollViewDidScroll(collectionView); };
  collectionView->didEndDecelerating = [this] { scrollViewDidEndDecelerating(collectionView); };
  headView->raise();
  middleView = new QWidget(this);
  cameraButton = new QPushButton(middleView);
  videoButton = new QPushButton(middleView);
  screenButton = new QPushButton(middleView);
  streamButton = new QPushButton(middleView);
  soundButton = new QPushButton(middleView);
  bottomTabBar = new QWidget(this);
  alarmOutButton = new QPushButton(bottomTabBar);
  ptzButton = new QPushButton(bottomTabBar);
  voiceIntercomButton = new QPushButton(bottomTabBar);
  collectionButton = new QPushButton(bottomTabBar);
  remenberButton = new QPushButton(bottomTabBar);
  playBackButton = new QPushButton(this);
  playBackButton->hide();
  bottomView = new QWidget(this);
  checkRecordingView = ZQCheckRecordingView::instanceView(bottomView);
  imageSettingButton = new QPushButton(bottomView);
  remoteConfigButton = new QPushButton(bottomView);
  imageSetLabel = new QLabel(bottomView);
  remoteCfgLabel = new QLabel(bottomView);
  streamButton1 = new QPushButton(this);
  streamButton2 = new QPushButton(this);
  streamButton3 = new QPushButton(this);
  streamButton4 = new QPushButton(this);
  for (QPushButton *b : {streamButton1, streamButton2, streamButton3, streamButton4}) b->hide();
  pageNumLabel = new QLabel("1/1", this);
  blackView = new QWidget(this);
  blackView->hide();
}

void ZQLiveViewController::setFrame() {
  const int w = width();
  if (headView) headView->setGeometry(0, 0, w, 64);
  setCollectionViewFrameWithIsPortrait(true);
  if (!collectionView) return;
  const int bottom = collectionView->geometry().bottom() + 1;
  middleView->setGeometry(0, bottom, w, 44);
  pageNumLabel->setGeometry(0, bottom + 54, w, 14);
  bottomView->setGeometry(0, bottom + 120, w, 69);
  bottomTabBar->setGeometry(0, height() - 57, w, 57);
}

void ZQLiveViewController::setLandFrame() {}
void ZQLiveViewController::setFullScreenFrame() {}
void ZQLiveViewController::setHeadViewFrameWithIsPortrait(bool) {}
void ZQLiveViewController::setHeadViewFrameWithIsFullScreen(bool) {}
void ZQLiveViewController::setMiddleViewFrameWithIsPortrait(bool) {}
void ZQLiveViewController::setFishEyeViewWithIsPortrait(bool) {}
void ZQLiveViewController::updateViewsStatusWithDirection(bool) {}
void ZQLiveViewController::setButtonImageForFullScreen() {}
void ZQLiveViewController::printingNowTime() {}
QWidget *ZQLiveViewController::leftToolView() { return leftToolView_; }
QWidget *ZQLiveViewController::rightToolView() { return rightToolView_; }
ZQImageSettingView *ZQLiveViewController::imageSettingView() { return imageSettingView_; }

void ZQLiveViewController::viewDidLayoutSubviews() {
  ZQBaseHomeViewController::viewDidLayoutSubviews();
  if (isViewLoaded()) setFrame();
}
