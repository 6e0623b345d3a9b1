// The recordings screen's views, each made by its getter on first use.
#include <QMouseEvent>

#include "app/kit/ui/zq_kit_view_support.h"
#include "app/live/screens/zq_live_pane_grid.h"
#include "app/live/screens/zq_toast_view.h"
#include "app/playback/screens/zq_recordings_view_controller.h"

namespace {

void recordingsViewsFill(QWidget *view, const QColor &colour) {
  view->setAutoFillBackground(true);
  QPalette p = view->palette();
  p.setColor(QPalette::Window, colour);
  view->setPalette(p);
}

}  // namespace

ZQHeadView *ZQRecordingsViewController::headView() {
  if (!headView_) {
    headView_ = new ZQHeadView(this);
    headView_->delegate = this;
    headView_->isAlram = isAlram;
  }
  return headView_;
}

QWidget *ZQRecordingsViewController::bgCollectionView() {
  if (!bgCollectionView_) {
    bgCollectionView_ = new QWidget(this);
    recordingsViewsFill(bgCollectionView_, QColor("#94989d"));
  }
  return bgCollectionView_;
}

ZQLivePaneGrid *ZQRecordingsViewController::collectionView() {
  if (!collectionView_) {
    collectionView_ = new ZQLivePaneGrid(this);
    collectionView_->numberOfItems = [this] { return numberOfItemsInSection(); };
    collectionView_->sizeForItem = [this](int64_t item) { return sizeForItemAtIndexPath(item); };
    collectionView_->columnsAndRows = [this] {
      return recordScreenNumberState == 1 ? QSize(1, 1) : QSize(2, 2);
    };
    collectionView_->configureCell = [this](ZQLiveCollectionViewCell *cell, int64_t item) {
      configureCell(cell, item);
    };
    collectionView_->didScroll = [this] { scrollViewDidScroll(); };
  }
  return collectionView_;
}

ZQRecordDeleteView *ZQRecordingsViewController::deleteView() {
  if (!deleteView_) {
    deleteView_ = new ZQRecordDeleteView(this);
    deleteView_->hide();
  }
  return deleteView_;
}

ZQTimeBgView *ZQRecordingsViewController::timeBgView() {
  if (!timeBgView_) {
    timeBgView_ = new ZQTimeBgView(this);
    timeBgView_->delegate = this;
    timeBgView_->timeLineView->setDelegate(this);
  }
  return timeBgView_;
}

ZQRecordbottomView *ZQRecordingsViewController::bottomView() {
  if (!bottomView_) bottomView_ = new ZQRecordbottomView(this);
  return bottomView_;
}

ZQChoseDateView *ZQRecordingsViewController::choseTimeView() {
  if (!choseTimeView_) {
    choseTimeView_ = new ZQChoseDateView(this);
    choseTimeView_->delegate = this;
  }
  return choseTimeView_;
}

ZQLandChoseTimeView *ZQRecordingsViewController::landChoseTimeView() {
  if (!landChoseTimeView_) landChoseTimeView_ = new ZQLandChoseTimeView(timeBgView());
  return landChoseTimeView_;
}

ZQCalendarBgView *ZQRecordingsViewController::dateTimeView() {
  if (!dateTimeView_) {
    dateTimeView_ = new ZQCalendarBgView(this);
    dateTimeView_->calendarTitleView->delegate = this;
    dateTimeView_->datePickerView->delegate = this;
  }
  return dateTimeView_;
}

ZQRecordMiddleView *ZQRecordingsViewController::middleView() {
  if (!middleView_) middleView_ = new ZQRecordMiddleView(this);
  return middleView_;
}

ZQLeftToolView *ZQRecordingsViewController::leftToolView() {
  if (!leftToolView_) leftToolView_ = new ZQLeftToolView(this);
  return leftToolView_;
}

ZQRightToolView *ZQRecordingsViewController::rightToolView() {
  if (!rightToolView_) rightToolView_ = new ZQRightToolView(this);
  return rightToolView_;
}

ZQFullSreenToolView *ZQRecordingsViewController::fullSreenToolView() {
  if (!fullSreenToolView_) {
    fullSreenToolView_ = new ZQFullSreenToolView(this);
    fullSreenToolView_->hide();
  }
  return fullSreenToolView_;
}

ZQGraduationView *ZQRecordingsViewController::graduationView() {
  if (!graduationView_) {
    graduationView_ = new ZQGraduationView(this);
    graduationView_->initData1();
    graduationView_->delegate = this;
    graduationView_->hide();
  }
  return graduationView_;
}

ZQToastView *ZQRecordingsViewController::toastView() {
  if (!toastView_) {
    toastView_ = ZQToastView::instanceView(this);
    toastView_->stackUnder(dateTimeView());
    toastView_->setAlpha(0);
  }
  return toastView_;
}

ZQRecordQueryListByEventView *ZQRecordingsViewController::recordQueryListByEventView() {
  if (!recordQueryListByEventView_) {
    recordQueryListByEventView_ =
        ZQRecordQueryListByEventView::instanceViewWithId("ZQRecordQueryListByEventView", this);
    recordQueryListByEventView_->delegate = this;
    recordQueryListByEventView_->setGeometry(rect());
    recordQueryListByEventView_->hide();
  }
  return recordQueryListByEventView_;
}

QWidget *ZQRecordingsViewController::blackView() {
  if (!blackView_) {
    blackView_ = new QWidget(this);
    blackView_->setGeometry(rect());
    recordingsViewsFill(blackView_, QColor(0, 0, 0, 128));
    blackView_->hide();
  }
  return blackView_;
}

ZQPinchButton *ZQRecordingsViewController::sliderButton() {
  if (!sliderButton_) {
    const QSize screen = zqkit::screenSize();
    sliderButton_ = new ZQPinchButton(this);
    sliderButton_->setGeometry(screen.width() - 72, screen.height() - 72, 36, 36);
    sliderButton_->delegate = this;
  }
  return sliderButton_;
}

void ZQRecordingsViewController::tapGestureRecognizer(QWidget *) {}
