// The recordings screen's views, each made by its getter on first use at
// the frame it is made with; the layouts move them afterwards.
#include <QMouseEvent>

#include "app/kit/screens/zq_kit_colors.h"
#include "app/kit/screens/zq_kit_view_support.h"
#include "app/panes/screens/zq_live_layout_support.h"
#include "app/panes/screens/zq_live_pane_grid.h"
#include "app/live/screens/zq_live_panel_tap.h"
#include "app/kit/screens/zq_toast_view.h"
#include "app/playback/screens/zq_recordings_view_controller.h"
#include "app/playback/zq_recordings_screen_layout.h"

namespace {

class RecordingsBarsHost : public ZQRecordingsBarsHost {
 public:
  explicit RecordingsBarsHost(ZQRecordingsViewController &screen) : s_(screen) {}
  QWidget *screenView() override { return &s_; }
  ZQheadViewDelegate *headDelegate() override { return &s_; }
  bool openedFromAlarm() override { return s_.isAlram; }
  QRect gridFrame() override { return s_.collectionView()->geometry(); }
  ZQTimeBgView *timeBgView() override { return s_.timeBgView(); }
  ZQPinchButton *sliderButton() override { return s_.zoomSlider.sliderButton(); }
  ZQGraduationView *madeSpeedSelector() override { return s_.speedPanel.graduationView_; }
  void toggleZoomSlider() override { s_.zoomSlider.pinchButtonOnClick(); }
  ZQRecordingsTimersPanel &timers() override { return s_.timers; }

 private:
  ZQRecordingsViewController &s_;
};

}  // namespace

std::unique_ptr<ZQRecordingsBarsHost> zqRecordingsBarsHost(ZQRecordingsViewController &screen) {
  return std::make_unique<RecordingsBarsHost>(screen);
}

QWidget *ZQRecordingsViewController::bgCollectionView() {
  if (!bgCollectionView_) {
    bgCollectionView_ = new QWidget(this);
    bgCollectionView_->setObjectName("bgCollectionView");
    zq_live_layout::setViewColor(bgCollectionView_, colorWithHexString("#94989d"));
  }
  return bgCollectionView_;
}

ZQLivePaneGrid *ZQRecordingsViewController::collectionView() {
  if (!collectionView_) {
    collectionView_ = new ZQLivePaneGrid(this);
    collectionView_->setObjectName("collectionView");
    collectionView_->setStyleSheet("ZQLivePaneGrid { background: #94989d; border: none; }");
    // The page the panes stand on has the grid's colour too.
    zq_live_layout::setViewColor(collectionView_, colorWithHexString("#94989d"));
    zq_live_layout::setViewColor(collectionView_->widget(), colorWithHexString("#94989d"));
    gridPanel.serve(*collectionView_);
  }
  return collectionView_;
}

ZQRecordDeleteView *ZQRecordingsViewController::deleteView() {
  if (!deleteView_) {
    deleteView_ = new ZQRecordDeleteView(this);
    deleteView_->setObjectName("deleteView");
    deleteView_->updateFrame(
        QRect(0, bars.headView()->height() - 40, zqkit::screenSize().width(), 40));
    deleteView_->hide();
  }
  return deleteView_;
}

ZQTimeBgView *ZQRecordingsViewController::timeBgView() {
  if (!timeBgView_) {
    timeBgView_ = new ZQTimeBgView(this);
    timeBgView_->setObjectName("timeBgView");
    timeBgView_->delegate = this;
    timeBgView_->timeLineView->setDelegate(&timeLinePanel);
  }
  return timeBgView_;
}

ZQChoseDateView *ZQRecordingsViewController::choseTimeView() {
  if (!choseTimeView_) {
    const QSize screen = zqkit::screenSize();
    choseTimeView_ = new ZQChoseDateView(this);
    choseTimeView_->setObjectName("choseTimeView");
    choseTimeView_->setGeometry(
        (screen.width() - 250) / 2,
        screen.height() - timeBgView()->height() - bars.bottomView()->height() - 10 - 35, 250, 35);
    choseTimeView_->delegate = this;
  }
  return choseTimeView_;
}

ZQLandChoseTimeView *ZQRecordingsViewController::landChoseTimeView() {
  if (!landChoseTimeView_) {
    landChoseTimeView_ = new ZQLandChoseTimeView(timeBgView());
    landChoseTimeView_->setObjectName("landChoseTimeView");
  }
  return landChoseTimeView_;
}

ZQToastView *ZQRecordingsViewController::toastView() {
  if (!toastView_) {
    // Its own object name carries its style sheet's background.
    toastView_ = ZQToastView::instanceView(this);
    toastView_->stackUnder(calendar.dateTimeView());
    toastView_->setAlpha(0);
  }
  return toastView_;
}

QWidget *ZQRecordingsViewController::blackView() {
  if (!blackView_) {
    blackView_ = new QWidget(this);
    blackView_->setObjectName("blackView");
    blackView_->setGeometry(rect());
    zq_live_layout::setViewColor(blackView_, QColor(0, 0, 0, 128));
    blackView_->hide();
  }
  return blackView_;
}

void ZQRecordingsViewController::tapGestureRecognizer(QWidget *cover) {
  if (!cover) return;
  // One recogniser: put on another cover, it leaves the one it was on.
  delete tapGestureRecognizer_;
  tapGestureRecognizer_ = ZQLivePanelTap::attach(cover, nullptr, [this](QPoint) { tapAction(); });
}
