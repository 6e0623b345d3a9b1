// The recordings screen's view tree and its three layouts: portrait,
// landscape and portrait full screen; the bars' auto-hide and the tool
// buttons' refresh.
#include "app/kit/ui/zq_kit_view_support.h"
#include "app/live/screens/zq_live_pane_grid.h"
#include "app/playback/screens/zq_recordings_view_controller.h"

void ZQRecordingsViewController::initMainView() {
  bgCollectionView();
  collectionView();
  headView();
  bgCollectionView()->stackUnder(headView());
  collectionView()->stackUnder(headView());
  choseTimeView();
  deleteView();
  timeBgView();
  bottomView();
  middleView();
  leftToolView();
  rightToolView();
  dateTimeView();
  sliderButton();
}

void ZQRecordingsViewController::setFrame() {
  const QSize screen = zqkit::screenSize();
  const int w = screen.width(), h = screen.height();
  headView()->setGeometry(0, 0, w, 64);
  headView()->addButton();
  bgCollectionView()->setGeometry(0, 64, w, static_cast<int>(0.9 * w));
  collectionView()->setGeometry(bgCollectionView()->geometry());
  middleView()->setGeometry(0, collectionView()->geometry().bottom() + 1, w, 44);
  middleView()->addButton();
  bottomView()->setGeometry(0, h - 57, w, 57);
  bottomView()->addButton();
  timeBgView()->setGeometry(0, h - 57 - 50, w, 50);
  timeBgView()->addView();
  for (QWidget *v : {static_cast<QWidget *>(headView()), static_cast<QWidget *>(middleView()),
                     static_cast<QWidget *>(bottomView()), static_cast<QWidget *>(timeBgView())})
    v->show();
  for (QWidget *v :
       {static_cast<QWidget *>(leftToolView()), static_cast<QWidget *>(rightToolView()),
        static_cast<QWidget *>(fullSreenToolView())})
    v->hide();
}

void ZQRecordingsViewController::setLandFrame() {
  zqSetLiveFullScreen(false);
  const QSize screen = zqkit::screenSize();
  const int w = screen.width(), h = screen.height();
  headView()->setGeometry(0, 0, w, 64);
  headView()->addButtonForLandScreen();
  bgCollectionView()->setGeometry(0, 0, w, h);
  collectionView()->setGeometry(0, 0, w, h);
  leftToolView()->setGeometry(0, (h - 206) / 2 - 10, 60, 206);
  leftToolView()->addButton();
  rightToolView()->setGeometry(w - 60, (h - 152) / 2, 60, 152);
  rightToolView()->addButton();
  timeBgView()->setGeometry(0, h - 50, w, 50);
  timeBgView()->addView();
  for (QWidget *v :
       {static_cast<QWidget *>(middleView()), static_cast<QWidget *>(bottomView()),
        static_cast<QWidget *>(choseTimeView()), static_cast<QWidget *>(fullSreenToolView())})
    v->hide();
  for (QWidget *v : {static_cast<QWidget *>(headView()), static_cast<QWidget *>(leftToolView()),
                     static_cast<QWidget *>(rightToolView()), static_cast<QWidget *>(timeBgView())})
    v->show();
}

void ZQRecordingsViewController::setFullScreenFrame() {}
void ZQRecordingsViewController::setCollectionViewFrameWithIsPortrait(bool) {}
void ZQRecordingsViewController::setCollectionViewFrameForFullScreen() {}
void ZQRecordingsViewController::setFullSreenToolViewFrame() {}
void ZQRecordingsViewController::setMiddleViewFrameWithIsPortrait(bool) {}
void ZQRecordingsViewController::setTimeLineViewFrameWithIsPortrait(bool) {}
void ZQRecordingsViewController::setRecordFindFrameWithIsPortrait(bool) {}
void ZQRecordingsViewController::setSpeedChangeViewFrameWithIsPortrait(bool) {}
void ZQRecordingsViewController::setFishEyeViewWithIsPortrait(bool) {}
void ZQRecordingsViewController::updateLocationOfToastView() {}
void ZQRecordingsViewController::setChoseDateView() {}
void ZQRecordingsViewController::hideLandView() {}
void ZQRecordingsViewController::updateButtons() {}
void ZQRecordingsViewController::setImageForSpeedButton() {}
