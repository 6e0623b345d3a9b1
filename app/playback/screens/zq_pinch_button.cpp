/*
 * Turns clicks and slider moves into delegate calls, and builds the zoom slider, its background
 * column and its scale picture when first read. The three are held in QPointers, so a part
 * destroyed along with its parent reads as null and is built again. Read the column first: the
 * scale and the slider take their parent and size from it, and wait hidden outside it when it is
 * missing.
 */
#include "app/playback/screens/zq_pinch_button.h"

#include <QPainter>
#include <algorithm>
#include <QStyleOptionSlider>

#include "app/panes/screens/zq_live_layout_support.h"
#include "app/playback/widgets/zq_record_bar_pictures.h"
#include "app/playback/zq_record_bars_layout.h"

namespace {

constexpr const char *kPinchButtonThumb = "playback_timeline_zoom_handle";

// The zoom slider: clear tracks, only its handle's picture drawn.
class PinchButtonSlider : public QSlider {
 public:
  explicit PinchButtonSlider(QWidget *parent) : QSlider(Qt::Vertical, parent) {
    setProperty("thumbImage", QString(kPinchButtonThumb));
  }

 protected:
  // The base paint is not called, so no groove shows, but the handle's place still comes from the
  // style, which keeps the picture where the slider can be grabbed.
  void paintEvent(QPaintEvent *) override {
    QStyleOptionSlider option;
    initStyleOption(&option);
    const QRect handle =
        style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, this);
    const int side = std::min(width(), 18);
    // QRect::center() rounds down, hence the + 1: a handle spanning 0 to 17 has its centre at 8,
    // and 8 - 9 + 1 puts an 18-point picture back at 0.
    const QRect at(handle.center().x() - side / 2 + 1, handle.center().y() - side / 2 + 1, side,
                   side);
    QPainter(this).drawPixmap(at, zqRecordBarPicture(kPinchButtonThumb, at.size()));
  }
};

// The slider's background: rounded however it grows.
class PinchButtonColumn : public QWidget {
 public:
  using QWidget::QWidget;

 protected:
  void resizeEvent(QResizeEvent *event) override {
    QWidget::resizeEvent(event);
    zq_live_layout::setCornerRadius(this, property("cornerRadius").toDouble());
  }
};

// The scale: its picture drawn for the size it has, as the column grows.
class PinchButtonScale : public QLabel {
 public:
  explicit PinchButtonScale(QWidget *parent) : QLabel(parent) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
  }

 protected:
  void paintEvent(QPaintEvent *) override {
    const QString name = property("image").toString();
    // Nothing is drawn until updateFrameWith has set a name.
    if (name.isEmpty() || size().isEmpty()) return;
    QPainter(this).drawPixmap(rect(), zqRecordBarPicture(name.toStdString(), size()));
  }
};

}  // namespace

ZQPinchButton::ZQPinchButton(QWidget *parent) : QPushButton(parent) {
  setObjectName("ZQPinchButton");
  // Checkable for its selected look, yet a click leaves the state alone, since nextCheckState is
  // empty; the owner has to call setChecked.
  setCheckable(true);
  setFlat(true);
  setFocusPolicy(Qt::NoFocus);
  connect(this, &QPushButton::clicked, this, [this] {
    if (delegate) delegate->pinchButtonOnClick();
  });
}

QWidget *ZQPinchButton::timeSliderBgView() {
  if (!timeSliderBgView_) {
    // Until the owner places it, beside the button and out of sight.
    timeSliderBgView_ = new PinchButtonColumn(timeSliderBgParent_());
    timeSliderBgView_->setObjectName("timeSliderBgView");
    timeSliderBgView_->hide();
    timeSliderBgView_->setGeometry(
        zq_live_layout::toRect(zq_playback::zqPinchButtonBackgroundAtCreation(x(), y())));
    zq_live_layout::setCornerRadius(timeSliderBgView_, 15);
  }
  return timeSliderBgView_;
}

QLabel *ZQPinchButton::sliderImageView() {
  if (!sliderImageView_) {
    // The member, not the getter, so that reading the scale does not create the column.
    QWidget *column = timeSliderBgView_;
    sliderImageView_ = new PinchButtonScale(column ? column : timeSliderBgParent_());
    sliderImageView_->setObjectName("sliderImageView");
    if (!column) sliderImageView_->hide();
    sliderImageView_->setGeometry(0, 0, column ? column->width() : 0,
                                  column ? column->height() : 0);
  }
  return sliderImageView_;
}

QSlider *ZQPinchButton::timeLineSlider() {
  if (!timeLineSlider_) {
    QWidget *column = timeSliderBgView_;
    timeLineSlider_ = new PinchButtonSlider(column ? column : timeSliderBgParent_());
    timeLineSlider_->setObjectName("timeLineSlider");
    if (!column) timeLineSlider_->hide();
    timeLineSlider_->setGeometry(zq_live_layout::toRect(zq_playback::zqPinchSliderFrame(
        column ? column->width() : 0, column ? column->height() : 0)));
    timeLineSlider_->setRange(static_cast<int>(zq_playback::kZQPinchSliderMinimum),
                              static_cast<int>(zq_playback::kZQPinchSliderMaximum));
    // Set after the range, which would clamp it, and before the connect, so the start value is not
    // reported as a move.
    timeLineSlider_->setValue(static_cast<int>(zq_playback::kZQPinchSliderStart));
    // Every move while dragged, not only where the drag ends.
    timeLineSlider_->setTracking(true);
    connect(timeLineSlider_, &QSlider::valueChanged, this, [this] { lineSliderValueChanged(); });
  }
  return timeLineSlider_;
}

QWidget *ZQPinchButton::timeSliderBgParent_() { return parentWidget() ? parentWidget() : this; }

void ZQPinchButton::lineSliderValueChanged() {
  if (delegate) delegate->timeLineSliderValueChanged(timeLineSlider_);
}

void ZQPinchButton::resetTimeLineSlider() {
  // Deletes at once, so keep this out of timeLineSliderValueChanged, where the slider is still
  // emitting.
  delete timeLineSlider_;
  timeLineSlider_ = nullptr;
}

void ZQPinchButton::resetSliderViews() {
  resetTimeLineSlider();
  // Deleted one by one, as the scale may sit outside the column; the QPointers clear themselves.
  delete sliderImageView_;
  delete timeSliderBgView_;
}

void ZQPinchButton::updateFrameWith(bool land) {
  // The background's frame is worked out from the button's position, so move the button before
  // calling this.
  const auto look = zq_playback::zqPinchButtonLook(land, x(), y());
  zqRecordSetButtonImage(this, ZQControlState::Normal, look.normal);
  zqRecordSetButtonImage(this, ZQControlState::Selected, look.selected, true);
  zqRecordSetButtonImage(this, ZQControlState::Highlighted, look.selected, true);
  QWidget *column = timeSliderBgView();
  QLabel *scale = sliderImageView();
  scale->setProperty("image", QString(look.scale));
  column->setGeometry(zq_live_layout::toRect(look.background));
  scale->setGeometry(0, 0, column->width(), column->height());
  // Setting a dynamic property does not repaint, and the size may be unchanged.
  scale->update();
}
