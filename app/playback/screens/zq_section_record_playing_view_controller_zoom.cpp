// The segment playing screen's time-line zoom: a pinch on the line (or
// Ctrl+wheel) and the upright slider its round button opens beside the
// line. Both step the pane's minutes per graduation through 60, 30, 10
// and 5 and stretch the line's graduation width between the steps; the
// steps and the slider's bands are the playback screens' shared rules
// (zq_recordings_screen_render.h, zq_recordings_screen_time_line.h).
// After every change the line is centred on the red line's time again and
// the searched window checked.
#include <QGestureEvent>
#include <QLabel>
#include <QPropertyAnimation>
#include <QTouchEvent>
#include <QWheelEvent>
#include <cmath>

#include "app/foundation/zq_device_time_beans.h"
#include "app/foundation/zq_public_util.h"
#include "app/kit/screens/zq_kit_colors.h"
#include "app/kit/screens/zq_kit_view_support.h"
#include "app/live/screens/zq_live_layout_support.h"
#include "app/live/screens/zq_toast_view.h"
#include "app/playback/screens/zq_record_bar_pictures.h"
#include "app/playback/screens/zq_record_slider_catcher.h"
#include "app/playback/screens/zq_section_record_playing_view_controller.h"
#include "app/playback/zq_recordings_screen_panels.h"
#include "app/playback/zq_recordings_screen_render.h"
#include "app/playback/zq_recordings_screen_time_line.h"
#include "platform/foundation/main_queue.h"
#include "platform/ui/animations.h"

namespace {

using Screen = ZQSectionRecordPlayingViewController;

// The graduation width when the running pinch began or last turned; one
// for the screen class, as a pinch runs on one screen at a time.
float gSectionZoomPinchStart = 0;

constexpr double kZoomSliderSteps = 100;  // slider units per band value
constexpr double kZoomCheckDelay = 0.5;   // seconds after a slider move

// The pinch recogniser and the Ctrl+wheel of the time line. Touches that
// land two fingers at once are the pinch's alone: the line does not pan
// under them (a pan is ended by a drag play).
class SectionZoomPinchWatch : public QObject {
 public:
  SectionZoomPinchWatch(QObject *parent, std::function<bool(QEvent *)> handle)
      : QObject(parent), handle_(std::move(handle)) {}

 protected:
  bool eventFilter(QObject *, QEvent *event) override {
    switch (event->type()) {
      case QEvent::TouchBegin:
        pinchOnly_ = static_cast<QTouchEvent *>(event)->points().size() >= 2;
        break;
      case QEvent::TouchUpdate: break;
      case QEvent::TouchEnd:
      case QEvent::TouchCancel: {
        const bool swallow = pinchOnly_;
        pinchOnly_ = false;
        if (!swallow) return false;
        event->accept();
        return true;
      }
      default: return handle_(event);
    }
    if (!pinchOnly_) return false;
    event->accept();
    return true;
  }

 private:
  std::function<bool(QEvent *)> handle_;
  bool pinchOnly_ = false;
};

// The slider's rounded background, its corners clipped at every size it
// grows or sinks through.
class SectionZoomSliderGround : public QWidget {
 public:
  using QWidget::QWidget;

 protected:
  void resizeEvent(QResizeEvent *event) override {
    QWidget::resizeEvent(event);
    zq_live_layout::setCornerRadius(this, 15);
  }
};

zq_live::ZQLiveRect sectionZoomRect(const QRect &r) {
  return {static_cast<double>(r.x()), static_cast<double>(r.y()), static_cast<double>(r.width()),
          static_cast<double>(r.height())};
}

void sectionZoomAnimate(QObject *owner, QWidget *view, const QRect &to,
                        std::function<void()> done = {}) {
  auto *move = new QPropertyAnimation(view, "geometry");
  move->setDuration(platform::ui::Animations::duration(
      static_cast<int>(zq_playback::kZQRecordingsSliderSeconds * 1000)));
  move->setStartValue(view->geometry());
  move->setEndValue(to);
  if (done) QObject::connect(move, &QPropertyAnimation::finished, owner, std::move(done));
  platform::ui::Animations::start(move);
}

// Upright outside full screen the slider stands on the white time bar.
bool sectionZoomOnLightBar() { return !gIsLandScreen.load() && !gIsFullScreen.load(); }

}  // namespace

// ------------------------------------------------------------ shared steps

Screen::Date Screen::zoomRedLineDate_() {
  const Pane pane = recordCellBean;
  int32_t dst = 0;
  if (pane && pane->channelInfo)
    if (const auto bean = pane->channelInfo->previewDstTimeBean()) dst = bean->deviceTimeDST;
  const std::optional<Date> shown = zq_playback::zqRecordingsMiddleDateFromLabels(
      dateLabelString, timeLabelString, pane && pane->isDstTimeIn, dst);
  return shown ? *shown : absDateFromXoffset(timeLineView->xOffset());
}

double Screen::zoomSliderValue_(const QSlider *slider) {
  return slider ? slider->value() / kZoomSliderSteps : 0;
}

void Screen::zoomSetSliderValue_(QSlider *slider, double value) {
  if (!slider) return;
  // Set from the scale, not by the user: the slider does not report it.
  const QSignalBlocker quiet(slider);
  slider->setValue(static_cast<int>(std::lround(value * kZoomSliderSteps)));
}

void Screen::updateTimeLineViewWith(ZQPinchGestureRecognizer &gesture, Date currentTime,
                                    int32_t gradution) {
  initTimeWithDate(currentTime);
  onClickGradution(gradution);
  gesture.scale = 1;
}

// ------------------------------------------------------------------ pinch

void Screen::zoomWatchPinch_() {
  timeLineView->grabGesture(Qt::PinchGesture);
  timeLineView->installEventFilter(new SectionZoomPinchWatch(timeLineView, [this](QEvent *event) {
    const auto pinch = [this](ZQPinchGestureRecognizer &g) { handlePinch(g); };
    if (event->type() == QEvent::Wheel)
      return zqRecordWheelPinch(static_cast<QWheelEvent *>(event), 1.1, pinch);
    return zqRecordTouchPinch(event, touchPinch_, pinch);
  }));
}

void Screen::handlePinch(ZQPinchGestureRecognizer &gesture) {
  const Pane pane = recordCellBean;
  if (!pane || !timeLineView) return;
  const Date c = zoomRedLineDate_();
  zq_playback::ZQRecordPinchInput in;
  in.gradution = pane->gradutionState.load();
  in.scale = gesture.scale;
  in.gestureState = gesture.state;
  in.halfHourWidth = timeLineView->halfHourWidth();
  in.pinchStart = gSectionZoomPinchStart;
  in.screenWidth = zqkit::screenSize().width();
  in.segmentTurns = true;
  const zq_playback::ZQRecordPinchStep step = zq_playback::zqRecordPinchStep(in);
  if (step.atEnd) {
    timeLineView->setHalfHourWidth(step.halfHourWidth);
    return;
  }
  if (step.gradutionChanged) {
    pane->gradutionState = step.gradution;
    if (step.queryAtChange) updateRecordBlockWithTimeline(nullptr);
  }
  timeLineView->setHalfHourWidth(step.halfHourWidth);
  gSectionZoomPinchStart = step.pinchStart;
  // The gesture goes on from scale 1 at the new graduation.
  if (step.gradutionChanged) updateTimeLineViewWith(gesture, c, step.gradution);
  initTimeWithDate(c);
  onClickGradution(pane->gradutionState.load());
  if (step.halfScreenWidthOfTime > 0) halfScreenWidthOfTime = step.halfScreenWidthOfTime;
  pane->sectionNowTime = getTimeWithDate(absDateFromXoffset(timeLineView->xOffset()));
  updateTimelineSliderWithRecordingBean(pane, &gesture);
  if (gesture.state != 3) return;
  if (gesture.scale < 1) updateRecordBlockWithTimeline(nullptr);
  gesture.scale = 1;
}

// ----------------------------------------------------------------- slider

void Screen::updateTimelineSliderWithRecordingBean(const Pane &pane,
                                                   ZQPinchGestureRecognizer *gesture) {
  if (!pane || !timeLineView) return;
  const double value = zq_playback::zqRecordingsSliderValue(
      pane->gradutionState.load(), timeLineView->halfHourWidth(), zqkit::screenSize().width(),
      gesture ? std::optional<double>(gesture->scale) : std::nullopt);
  // A closed slider is not made for this.
  zoomSetSliderValue_(timeLineSlider_, value);
  oldSliderValue = value;
}

void Screen::timeLineSliderValueChanged(QSlider *slider) {
  const Pane pane = recordCellBean;
  if (!pane || !timeLineView) return;
  const double v = zoomSliderValue_(slider);
  const double W = zqkit::screenSize().width();
  const Date c = zoomRedLineDate_();
  const zq_playback::ZQRecordingsSliderChange change =
      zq_playback::zqRecordingsSliderChange(v, oldSliderValue, W);
  if (change.changes) {
    pane->gradutionState = change.gradution;
    timeLineView->setHalfHourWidth(change.halfHourWidth);
  }
  oldSliderValue = v;
  initTimeWithDate(c);
  onClickGradution(pane->gradutionState.load());
  if (gIsLandScreen.load() || gIsFullScreen.load()) {
    updateHideViewTimer();
  } else if (hideViewTimer) {
    hideViewTimer->invalidate();
    hideViewTimer.reset();
  }
  const double half = zq_playback::zqRecordingsHalfScreenWidthOfTime(W, pane->gradutionState.load(),
                                                                     timeLineView->halfHourWidth());
  if (half > 0) halfScreenWidthOfTime = half;
  pane->sectionNowTime = getTimeWithDate(absDateFromXoffset(timeLineView->xOffset()));
  // A wider half screen may reach past the searched window.
  platform::mainQueue()->after(kZoomCheckDelay, [this, life = lifeWeak_] {
    if (life.lock()) updateRecordBlockWithTimeline(nullptr);
  });
}

QPushButton *Screen::sliderButton() {
  if (!sliderButton_) {
    sliderButton_ = new zq_live_layout::ZQLiveStateButton(this);
    sliderButton_->setObjectName("sliderButton");
    const QSize screen = zqkit::screenSize();
    sliderButton_->setGeometry(screen.width() - 72, screen.height() - 72, 36, 36);
    connect(sliderButton_, &QPushButton::clicked, this,
            [this] { onSliderButtonClick(sliderButton_); });
  }
  return sliderButton_;
}

QWidget *Screen::timeSliderBgView() {
  if (!timeSliderBgView_) {
    timeSliderBgView_ = new SectionZoomSliderGround(this);
    timeSliderBgView_->setObjectName("timeSliderBgView");
    const QRect button = sliderButton()->geometry();
    if (sectionZoomOnLightBar())
      timeSliderBgView_->setGeometry(button.x() + 3, button.y(), 30, 30);
    else
      timeSliderBgView_->setGeometry(button.x(), button.y(), 36, 36);
    zq_live_layout::setCornerRadius(timeSliderBgView_, 15);
    timeSliderBgView_->hide();
  }
  return timeSliderBgView_;
}

QLabel *Screen::sliderImageView() {
  if (!sliderImageView_) {
    sliderImageView_ = new QLabel(timeSliderBgView());
    sliderImageView_->setObjectName("sliderImageView");
    const std::string name = sectionZoomOnLightBar() ? "playback_timeline_zoom_axis3"
                                                     : "playback_cross_timeline_zoom_axis";
    sliderImageView_->setProperty("image", QString::fromStdString(name));
    // Drawn for the open background (the square stub grown upwards);
    // stretched while it grows.
    const int side = timeSliderBgView_->width();
    const QSize open(side, side + static_cast<int>(zq_playback::kZQRecordingsSliderGrowth));
    sliderImageView_->setPixmap(zqRecordBarPicture(name, open));
    sliderImageView_->setScaledContents(true);
    sliderImageView_->setGeometry(timeSliderBgView_->rect());
  }
  return sliderImageView_;
}

QSlider *Screen::timeLineSlider() {
  if (!timeLineSlider_) {
    QWidget *ground = timeSliderBgView();
    timeLineSlider_ = new QSlider(Qt::Vertical, ground);
    timeLineSlider_->setObjectName("timeLineSlider");
    timeLineSlider_->setProperty("thumbImage", QString("playback_timeline_zoom_handle"));
    QColor thumb = themeColorWithName("navigation.backgroundcolor.portrait");
    if (!thumb.alpha()) thumb = QColor(0x1b, 0x86, 0xfc);
    timeLineSlider_->setStyleSheet(
        QString("QSlider { background: transparent; }"
                "QSlider::groove:vertical { background: transparent; width: 18px; }"
                "QSlider::handle:vertical { background: %1; border: 2px solid white;"
                " width: 14px; height: 14px; border-radius: 9px; margin: 0; }")
            .arg(thumb.name()));
    timeLineSlider_->setRange(0, static_cast<int>(6 * kZoomSliderSteps));
    timeLineSlider_->setFocusPolicy(Qt::NoFocus);
    // Turned upright (0 at the bottom), centred a little above the middle
    // of the open background.
    const double cx = ground->width() * 0.5 + 1;
    const double cy = (ground->width() + zq_playback::kZQRecordingsSliderGrowth) * 0.5 - 10;
    timeLineSlider_->setGeometry(static_cast<int>(std::lround(cx - 9)),
                                 static_cast<int>(std::lround(cy - 50)), 18, 100);
    zoomSetSliderValue_(timeLineSlider_, 1);
    updateTimelineSliderWithRecordingBean(
        recordModel ? recordModel->getSelectRecordCell() : nullptr, nullptr);
    oldSliderValue = zoomSliderValue_(timeLineSlider_);
    connect(timeLineSlider_, &QSlider::valueChanged, this,
            [this] { timeLineSliderValueChanged(timeLineSlider_); });
    timeLineSlider_->hide();
  }
  return timeLineSlider_;
}

void Screen::onSliderButtonClick(QPushButton *) {
  QPushButton *button = sliderButton();
  button->setAttribute(Qt::WA_TransparentForMouseEvents, true);
  // The catcher may be what was touched: it goes once its touch is over.
  if (QWidget *catcher = zqkit::viewWithTag(this, ZQRecordSliderCatcher::kTag)) {
    zqkit::setTag(catcher, 0);
    catcher->hide();
    catcher->deleteLater();
  }
  const QPointer<QPushButton> guard(button);
  const auto takeTouches = [guard](bool selected) {
    if (!guard) return;
    guard->setChecked(selected);
    guard->setAttribute(Qt::WA_TransparentForMouseEvents, false);
  };

  if (timeSliderBgView_ || button->isChecked()) {
    // Open: it sinks into its button and goes.
    landBgViewShowed = false;
    if (!timeSliderBgView_) return takeTouches(false);
    if (timeLineSlider_) timeLineSlider_->hide();
    const QRect closed = zq_live_layout::toRect(
        zq_playback::zqRecordingsSliderClosedFrom(sectionZoomRect(timeSliderBgView_->geometry())));
    if (sliderImageView_)
      sectionZoomAnimate(this, sliderImageView_, QRect(0, 0, sliderImageView_->width(), 0));
    const QPointer<QWidget> ground(timeSliderBgView_);
    sectionZoomAnimate(this, timeSliderBgView_, closed, [this, ground, takeTouches] {
      if (ground && ground == timeSliderBgView_) {
        delete timeSliderBgView_;
        timeSliderBgView_ = nullptr;
        sliderImageView_ = nullptr;
        timeLineSlider_ = nullptr;
      }
      takeTouches(false);
    });
    return;
  }

  landBgViewShowed = true;
  if (gIsLandScreen.load() || isCorridorModel) updateHideViewTimer();
  QWidget *ground = timeSliderBgView();
  sliderImageView();
  ground->show();
  ground->raise();
  ground->stackUnder(button);
  auto *catcher = new ZQRecordSliderCatcher(this, [this] { onSliderButtonClick(nullptr); });
  catcher->setGeometry(rect());
  catcher->show();
  catcher->stackUnder(ground);
  // Grown upwards from the button, as tall as the slider needs.
  const int growth = static_cast<int>(zq_playback::kZQRecordingsSliderGrowth);
  const QRect open = ground->geometry().adjusted(0, -growth, 0, 0);
  sectionZoomAnimate(this, sliderImageView_, QRect(QPoint(0, 0), open.size()));
  sectionZoomAnimate(this, ground, open, [this, takeTouches] {
    if (timeSliderBgView_) {
      QSlider *slider = timeLineSlider();
      slider->show();
      slider->raise();
    }
    takeTouches(true);
  });
}
