// The bar views: each takes its buttons from gRecordButton and lays them
// out in a row or a column; their looks come with the layout's work.
#include "app/playback/screens/zq_record_bars.h"

#include <initializer_list>

#include "app/playback/screens/zq_record_button.h"
#include "app/playback/screens/zq_time_line_view.h"

namespace {

// Moves the buttons into `bar`, button i at `frame(i)`.
template <typename Frame>
void barsTake(QWidget *bar, std::initializer_list<QPushButton *> buttons, Frame frame,
              bool portrait) {
  int i = 0;
  for (QPushButton *button : buttons) {
    if (!button) continue;
    button->setParent(bar);
    button->setGeometry(frame(i++));
    if (gRecordButton) gRecordButton->setButtonFrameWithIsPortrait(portrait, button);
    button->show();
  }
}

QRect barsColumnSlot(int i, int x = 0) { return QRect(x, 54 * i, 44, 44); }

void barsBackground(QWidget *view, const char *colour) {
  view->setAutoFillBackground(true);
  QPalette p = view->palette();
  p.setColor(QPalette::Window, QColor(colour));
  view->setPalette(p);
}

}  // namespace

// ------------------------------------------------------------------ head bar

ZQHeadView::ZQHeadView(QWidget *parent) : ZQBaseNavigationItemView(parent) {
  setObjectName("ZQHeadView");
  makeButtons_();
}

void ZQHeadView::makeButtons_() {
  titleLabel = new QLabel(this);
  titleLabel->setAlignment(Qt::AlignCenter);
  leftBarButton = new QPushButton(this);
  recordCameraListButton = new QPushButton(this);
  fullScreenButton = new QPushButton(this);
  cancelFullScreenButton = new QPushButton(this);
  fishEyeModelButton = new QPushButton(this);
  exitFishEyeModelButton = new QPushButton(this);
  for (QPushButton *b :
       {fullScreenButton, cancelFullScreenButton, fishEyeModelButton, exitFishEyeModelButton})
    b->hide();
  connect(leftBarButton, &QPushButton::clicked, this, [this] {
    if (!delegate) return;
    if (isAlram)
      delegate->onLeftNavReturnButtonOnClick();
    else
      delegate->onLeftNavButtonOnClick();
  });
  connect(recordCameraListButton, &QPushButton::clicked, this, [this] {
    if (delegate) delegate->onRightNavButtonOnClick();
  });
  connect(fishEyeModelButton, &QPushButton::clicked, this, [this] {
    if (delegate) delegate->onEnterFishEyeModelButtonClick(fishEyeModelButton);
  });
  connect(exitFishEyeModelButton, &QPushButton::clicked, this, [this] {
    if (delegate) delegate->onExitFishEyeModeButtonClick(exitFishEyeModelButton);
  });
}

void ZQHeadView::addButton() {
  setStyleWithIsLand(false);
  const int h = height();
  leftBarButton->setGeometry(8, h - 44, 44, 44);
  recordCameraListButton->setGeometry(width() - 52, h - 44, 44, 44);
  titleLabel->setGeometry(60, h - 44, width() - 120, 44);
}

void ZQHeadView::addButtonForLandScreen() {
  setStyleWithIsLand(true);
  addButton();
}

void ZQHeadView::addButtonForFullScreen() {
  setStyleWithIsLand(true);
  addButton();
}

// ------------------------------------------------------------ the tool bars

ZQRecordMiddleView::ZQRecordMiddleView(QWidget *parent) : QWidget(parent) {
  setObjectName("ZQRecordMiddleView");
}

void ZQRecordMiddleView::addButton() {
  if (!gRecordButton) return;
  ZQrecordButton &b = *gRecordButton;
  const int slot = width() / 5;
  barsTake(
      this,
      {b.cameraButton(), b.videoButton(), b.screenButton(), b.streamButton(), b.soundButton()},
      [&](int i) { return QRect(slot * i + (slot - 44) / 2, (height() - 44) / 2, 44, 44); }, true);
}

ZQRecordbottomView::ZQRecordbottomView(QWidget *parent) : QWidget(parent) {
  setObjectName("ZQRecordbottomView");
  barsBackground(this, "#353535");
}

void ZQRecordbottomView::addButton() {
  if (!gRecordButton) return;
  ZQrecordButton &b = *gRecordButton;
  const int slot = width() / 5;
  barsTake(
      this,
      {b.liveButton(), b.sectionRecordButton(), b.pauseButton(), b.speedSelectButton(),
       b.rememberButton()},
      [&](int i) { return QRect(slot * i + (slot - 70) / 2, 0, 70, 57); }, true);
}

ZQLeftToolView::ZQLeftToolView(QWidget *parent) : QWidget(parent) {
  setObjectName("ZQLeftToolView");
}

void ZQLeftToolView::addButton() {
  if (!gRecordButton) return;
  ZQrecordButton &b = *gRecordButton;
  barsTake(
      this, {b.screenButton(), b.rememberButton(), b.sectionRecordButton(), b.liveButton()},
      [](int i) { return barsColumnSlot(i, 16); }, false);
}

ZQRightToolView::ZQRightToolView(QWidget *parent) : QWidget(parent) {
  setObjectName("ZQRightToolView");
}

void ZQRightToolView::addButton() {
  if (!gRecordButton) return;
  ZQrecordButton &b = *gRecordButton;
  barsTake(
      this, {b.cameraButton(), b.videoButton(), b.streamButton()},
      [](int i) { return barsColumnSlot(i); }, false);
}

ZQFullSreenToolView::ZQFullSreenToolView(QWidget *parent) : QWidget(parent) {
  setObjectName("ZQFullSreenToolView");
}

void ZQFullSreenToolView::addButton() {
  if (!gRecordButton) return;
  ZQrecordButton &b = *gRecordButton;
  barsTake(
      this,
      {b.cameraButton(), b.videoButton(), b.streamButton(), b.speedSelectButton(), b.pauseButton()},
      [](int i) { return barsColumnSlot(i); }, false);
}

// ------------------------------------------------------------ date choosers

ZQLandChoseTimeView::ZQLandChoseTimeView(QWidget *parent) : QWidget(parent) {
  setObjectName("ZQLandChoseTimeView");
}

void ZQLandChoseTimeView::updateLandChoseTimeViewWith(bool) {}
void ZQLandChoseTimeView::updateFullScreenChoseTimeViewWith(bool) {}

ZQChoseDateView::ZQChoseDateView(QWidget *parent) : QWidget(parent) {
  setObjectName("ZQChoseDateView");
  barsBackground(this, "#ffffff");
  searchButton = new QPushButton(this);
  searchImageView = new QLabel(this);
  connect(searchButton, &QPushButton::clicked, this, [this] {
    if (delegate) delegate->onSearchButtonClick();
  });
}

void ZQChoseDateView::updateChoseDateViewWith(bool) {}

// ----------------------------------------------------------------- time bar

ZQTimeBgView::ZQTimeBgView(QWidget *parent) : QWidget(parent) {
  setObjectName("ZQTimeBgView");
  timeLineView = new ZQTimeLineView(this);
  middleLine = new QWidget(this);
  barsBackground(middleLine, "#ff0000");
}

void ZQTimeBgView::addView() {
  timeLineView->setGeometry(0, 0, width(), height());
  middleLine->setGeometry(width() / 2, 0, 1, height());
  middleLine->raise();
  timeLineView->initialize();
}

void ZQTimeBgView::addDateLabe() {}

void ZQTimeBgView::pinch(ZQPinchGestureRecognizer &gesture) {
  if (delegate) delegate->handlePinchAction(gesture);
}

// -------------------------------------------------------- zoom-slider button

ZQPinchButton::ZQPinchButton(QWidget *parent) : QPushButton(parent) {
  setObjectName("ZQPinchButton");
  setCheckable(true);
  connect(this, &QPushButton::clicked, this, [this] {
    if (delegate) delegate->pinchButtonOnClick();
  });
}

void ZQPinchButton::updateFrameWith(bool) {}

QSlider *ZQPinchButton::timeLineSlider() {
  if (!timeLineSlider_) {
    timeLineSlider_ = new QSlider(Qt::Vertical, parentWidget());
    timeLineSlider_->setRange(0, 6);
    timeLineSlider_->hide();
    connect(timeLineSlider_, &QSlider::valueChanged, this, [this] {
      if (delegate) delegate->timeLineSliderValueChanged(timeLineSlider_);
    });
  }
  return timeLineSlider_;
}

void ZQPinchButton::resetTimeLineSlider() {
  delete timeLineSlider_;
  timeLineSlider_ = nullptr;
}

// -------------------------------------------------------------- delete area

ZQRecordDeleteView::ZQRecordDeleteView(QWidget *parent) : QWidget(parent) {
  setObjectName("ZQRecordDeleteView");
  imageView = new QLabel(this);
  dushbinCloseView();
}

void ZQRecordDeleteView::updateFrame(const QRect &frame) { setGeometry(frame); }

void ZQRecordDeleteView::dushbinOpenView() { barsBackground(this, "#e64340"); }
void ZQRecordDeleteView::dushbinCloseView() { barsBackground(this, "#b3e64340"); }
