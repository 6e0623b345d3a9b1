// The segment playing screen's time-line zoom panel: the pinch and the
// slider, their steps from the playback screens' shared rules.
#include <QGestureEvent>
#include <QLabel>
#include <QPointer>
#include <QPropertyAnimation>
#include <QTouchEvent>
#include <QWheelEvent>
#include <cmath>

#include "app/foundation/zq_device_time_beans.h"
#include "app/foundation/zq_public_util.h"
#include "app/kit/screens/zq_kit_colors.h"
#include "app/kit/screens/zq_kit_style.h"
#include "app/kit/screens/zq_kit_view_support.h"
#include "app/panes/screens/zq_live_layout_support.h"
#include "app/kit/screens/zq_toast_view.h"
#include "app/playback/screens/zq_record_button.h"
#include "app/playback/widgets/zq_record_bar_pictures.h"
#include "app/playback/screens/zq_record_slider_catcher.h"
#include "app/playback/segments/zq_section_zoom_panel.h"
#include "app/playback/widgets/zq_time_line_view.h"
#include "app/panes/zq_video_screen_modes.h"
#include "app/panes/zq_video_screen_state.h"
#include "app/playback/zq_recordings_screen_panels.h"
#include "app/playback/zq_recordings_screen_render.h"
#include "app/playback/zq_recordings_screen_time_line.h"
#include "platform/foundation/main_queue.h"
#include "platform/ui/animations.h"

namespace {

using Zoom = ZQSectionZoomPanel;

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
  // The parent is the watched line, so the filter goes when the line does.
  SectionZoomPinchWatch(QObject *parent, std::function<bool(QEvent *)> handle)
      : QObject(parent), handle_(std::move(handle)) {}

 protected:
  // Touch events are decided here and never reach handle_, which gets everything else, such as the
  // wheel and Qt's gesture events. Returning true keeps an event from the line; returning false
  // lets the line handle it as usual.
  bool eventFilter(QObject *, QEvent *event) override {
    switch (event->type()) {
      case QEvent::TouchBegin:
        // Decided once, as the touch begins, and kept to its end. A finger that joins later does
        // not set it, so a pan already under way goes on.
        pinchOnly_ = static_cast<QTouchEvent *>(event)->points().size() >= 2;
        break;
      case QEvent::TouchUpdate: break;
      case QEvent::TouchEnd:
      case QEvent::TouchCancel: {
        // The flag is copied before it is cleared: this last event must still be kept from the
        // line, while the next touch has to start afresh.
        const bool swallow = pinchOnly_;
        pinchOnly_ = false;
        if (!swallow) return false;
        event->accept();
        return true;
      }
      default: return handle_(event);
    }
    if (!pinchOnly_) return false;
    // An accepted TouchBegin keeps the rest of the touch coming to this widget.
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
  // The animation belongs to the view and goes with it. It starts from the geometry the view has
  // now, so a view caught halfway moves on from there without a jump. `done` is tied to `owner`
  // and is not called once that is gone.
  auto *move = new QPropertyAnimation(view, "geometry");
  move->setDuration(platform::ui::Animations::duration(
      static_cast<int>(zq_playback::kZQRecordingsSliderSeconds * 1000)));
  move->setStartValue(view->geometry());
  move->setEndValue(to);
  if (done) QObject::connect(move, &QPropertyAnimation::finished, owner, std::move(done));
  platform::ui::Animations::start(move);
}

// Upright outside full screen the slider stands on the white time bar.
bool sectionZoomOnLightBar() { return !zqVideoLandScreen() && !zqVideoFullScreen(); }

// The slider's 0 … 600 read as 0 … 6, and set so without a report.
double zoomSliderValue(const QSlider *slider) {
  // A slider at 350 reads as 3.5; no slider reads as 0.
  return slider ? slider->value() / kZoomSliderSteps : 0;
}

void zoomSetSliderValue(QSlider *slider, double value) {
  if (!slider) return;
  // Set from the scale, not by the user: the slider does not report it.
  const QSignalBlocker quiet(slider);
  // Rounded, not cut: 0.29 * 100 is 28.999… in floating point and must become 29. QSlider keeps
  // the result in its range, so 6.4 would end at 600. With its signals on, this would run
  // timeLineSliderValueChanged() and write the graduation back.
  slider->setValue(static_cast<int>(std::lround(value * kZoomSliderSteps)));
}

}  // namespace

// ------------------------------------------------------------ shared steps

Zoom::ZQSectionZoomPanel(QWidget *view, ZQSectionZoomHost &host)
    : QObject(view), view_(view), host_(host) {}

// Lays the line out again around `currentTime`, then sets the caller's gesture back to scale 1. As
// the gesture is a reference, whatever handlePinch() does with the scale after this call sees 1.
void Zoom::updateTimeLineViewWith(ZQPinchGestureRecognizer &gesture, Date currentTime,
                                  int32_t gradution) {
  peers_.records->initTimeWithDate(currentTime);
  onClickGradution(gradution);
  gesture.scale = 1;
}

// ------------------------------------------------------------------ pinch

void Zoom::watchPinch(ZQTimeLineView *line) {
  // Without the grab Qt would not send pinch gesture events to the line, and the filter would have
  // none to see.
  line->grabGesture(Qt::PinchGesture);
  // The line may outlive the panel as the screen's children go.
  line->installEventFilter(
      new SectionZoomPinchWatch(line, [this, self = QPointer<Zoom>(this)](QEvent *event) {
        // With the panel gone the line handles its events by itself; `this` must not be touched
        // before this check.
        if (!self) return false;
        // Wheel and touch both end in handlePinch(), so the two share one set of zoom rules.
        const auto pinch = [this](ZQPinchGestureRecognizer &g) { handlePinch(g); };
        if (event->type() == QEvent::Wheel)
          return zqRecordWheelPinch(static_cast<QWheelEvent *>(event), 1.1, pinch);
        return zqRecordTouchPinch(event, touchPinch_, pinch);
      }));
}

// Runs for each pinch event. The shared rule turns the scale, the present width and the width at
// the pinch's start into a new width and perhaps a new graduation; the rest puts the same moment
// back under the red line at that zoom.
void Zoom::handlePinch(ZQPinchGestureRecognizer &gesture) {
  const Pane pane = host_.sectionPane();
  ZQTimeLineView *timeLineView = peers_.views->timeLine();
  if (!pane || !timeLineView) return;
  // Read before the width or graduation changes. It may come from the line's offset, which stands
  // for another moment once the zoom differs.
  const Date c = redLineDate_();
  zq_playback::ZQRecordPinchInput in;
  in.gradution = pane->gradutionState.load();
  in.scale = gesture.scale;
  in.gestureState = gesture.state;
  in.halfHourWidth = timeLineView->halfHourWidth();
  in.pinchStart = gSectionZoomPinchStart;
  in.screenWidth = zqkit::screenSize().width();
  in.segmentTurns = true;
  const zq_playback::ZQRecordPinchStep step = zq_playback::zqRecordPinchStep(in);
  // At the end of the zoom range just the width is set. The graduation, the pinch's start width
  // and the gesture's scale stay as they were.
  if (step.atEnd) {
    timeLineView->setHalfHourWidth(step.halfHourWidth);
    return;
  }
  if (step.gradutionChanged) {
    pane->gradutionState = step.gradution;
    if (step.queryAtChange) peers_.drive->updateRecordBlockWithTimeline(nullptr);
  }
  timeLineView->setHalfHourWidth(step.halfHourWidth);
  // Carried to the next event, where it is the width the rule measures the scale against.
  gSectionZoomPinchStart = step.pinchStart;
  // The gesture goes on from scale 1 at the new graduation.
  if (step.gradutionChanged) updateTimeLineViewWith(gesture, c, step.gradution);
  // Needed without a turn as well: a new width alone moves the offset of the date and the places
  // of the recordings. After a turn this repeats what updateTimeLineViewWith() did.
  peers_.records->initTimeWithDate(c);
  onClickGradution(pane->gradutionState.load());
  peers_.records->spanChanged(step.halfScreenWidthOfTime);
  updateTimelineSliderWithRecordingBean(pane, &gesture);
  if (gesture.state != 3) return;
  // A turn in this same event has already set the scale to 1, so this query is then skipped and
  // the one at the change, if the step asked for it, is the only one.
  if (gesture.scale < 1) peers_.drive->updateRecordBlockWithTimeline(nullptr);
  gesture.scale = 1;
}

// ----------------------------------------------------------------- slider

void Zoom::updateTimelineSliderWithRecordingBean(const Pane &pane,
                                                 ZQPinchGestureRecognizer *gesture) {
  ZQTimeLineView *timeLineView = peers_.views->timeLine();
  if (!pane || !timeLineView) return;
  const double value = zq_playback::zqRecordingsSliderValue(
      pane->gradutionState.load(), timeLineView->halfHourWidth(), zqkit::screenSize().width(),
      gesture ? std::optional<double>(gesture->scale) : std::nullopt);
  // A closed slider is not made for this.
  zoomSetSliderValue(timeLineSlider_, value);
  // Kept even when there is no slider. This is the unrounded value, while the slider itself holds
  // hundredths.
  oldSliderValue = value;
}

// Runs for changes made by the user, as the code's own go through zoomSetSliderValue(), which
// keeps the slider quiet. The graduation and width are written only if the rule reports a change;
// the steps after that run either way.
void Zoom::timeLineSliderValueChanged(QSlider *slider) {
  const Pane pane = host_.sectionPane();
  ZQTimeLineView *timeLineView = peers_.views->timeLine();
  if (!pane || !timeLineView) return;
  const double v = zoomSliderValue(slider);
  const double W = zqkit::screenSize().width();
  // Taken before the width changes, for the same reason as in handlePinch().
  const Date c = redLineDate_();
  const zq_playback::ZQRecordingsSliderChange change =
      zq_playback::zqRecordingsSliderChange(v, oldSliderValue, W);
  if (change.changes) {
    pane->gradutionState = change.gradution;
    timeLineView->setHalfHourWidth(change.halfHourWidth);
  }
  // Moved on only after the rule has compared the two; any earlier and it would see the same value
  // twice and no movement.
  oldSliderValue = v;
  peers_.records->initTimeWithDate(c);
  onClickGradution(pane->gradutionState.load());
  sliderMoved_();
  peers_.records->spanChanged(zq_playback::zqRecordingsHalfScreenWidthOfTime(
      W, pane->gradutionState.load(), timeLineView->halfHourWidth()));
  // A wider half screen may reach past the searched window.
  platform::mainQueue()->after(kZoomCheckDelay, [this, life = std::weak_ptr<int>(life_)] {
    // The panel may go within the half second, so its life token is tried before `this` is used.
    // Each move queues its own check and none cancels an earlier one.
    if (life.lock()) peers_.drive->updateRecordBlockWithTimeline(nullptr);
  });
}

bool Zoom::sliderCloses() {
  // The button is checked when the opening animation ends, not when it starts, so a tap during the
  // growth gets false here.
  if (!sliderButton()->isChecked()) return false;
  onSliderButtonClick(nullptr);
  return true;
}

QPushButton *Zoom::sliderButton() {
  if (!sliderButton_) {
    sliderButton_ = new zq_live_layout::ZQLiveStateButton(view_);
    sliderButton_->setObjectName("sliderButton");
    const QSize screen = zqkit::screenSize();
    // On a 390 by 844 screen this is x 318, y 772, which leaves 36 free to the right and below.
    sliderButton_->setGeometry(screen.width() - 72, screen.height() - 72, 36, 36);
    connect(sliderButton_, &QPushButton::clicked, this,
            [this] { onSliderButtonClick(sliderButton_); });
  }
  return sliderButton_;
}

QWidget *Zoom::timeSliderBgView() {
  // That this view exists is what onSliderButtonClick() takes as open. Calling the getter merely
  // to look would make the next tap a closing one; test timeSliderBgView_ instead.
  if (!timeSliderBgView_) {
    timeSliderBgView_ = new SectionZoomSliderGround(view_);
    timeSliderBgView_->setObjectName("timeSliderBgView");
    // Placed from where the button stands at this moment. Closing deletes the ground, so each
    // opening reads the button's place and the screen's mode anew. On the light bar the 30 wide
    // ground is centred on the 36 wide button: (36 - 30) / 2 = 3.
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

QLabel *Zoom::sliderImageView() {
  if (!sliderImageView_) {
    // This call makes the ground if need be, so timeSliderBgView_ can be used below without a
    // check. The ground owns the picture.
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

QSlider *Zoom::timeLineSlider() {
  if (!timeLineSlider_) {
    QWidget *ground = timeSliderBgView();
    timeLineSlider_ = new QSlider(Qt::Vertical, ground);
    timeLineSlider_->setObjectName("timeLineSlider");
    timeLineSlider_->setProperty("thumbImage", QString("playback_timeline_zoom_handle"));
    QColor thumb = themeColorWithName("navigation.backgroundcolor.portrait");
    // The style sheet takes thumb.name(), which drops the alpha, so a fully clear theme colour
    // would be drawn solid. The theme blue is used instead.
    if (!thumb.alpha()) thumb = ZQKitStyle::colour(ZQKitPalette::kThemeBlue);
    timeLineSlider_->setStyleSheet(
        ZQKitStyle::sheet("QSlider { background: transparent; }"
                          "QSlider::groove:vertical { background: transparent; width: 18px; }"
                          "QSlider::handle:vertical { background: %1; border: 2px solid $white;"
                          " width: 14px; height: 14px; border-radius: $chipRadius; margin: 0; }")
            .arg(thumb.name()));
    timeLineSlider_->setRange(0, static_cast<int>(6 * kZoomSliderSteps));
    timeLineSlider_->setFocusPolicy(Qt::NoFocus);
    // Turned upright (0 at the bottom), centred a little above the middle
    // of the open background.
    const double cx = ground->width() * 0.5 + 1;
    // The height is worked out as width plus growth, since the ground starts as a square. Its
    // present height is not read, so the result is the same at any stage of the growth.
    const double cy = (ground->width() + zq_playback::kZQRecordingsSliderGrowth) * 0.5 - 10;
    // A ground 30 wide has its centre line at 16, so the slider's left edge is at 7; one 36 wide
    // gives 19 and 10.
    timeLineSlider_->setGeometry(static_cast<int>(std::lround(cx - 9)),
                                 static_cast<int>(std::lround(cy - 50)), 18, 100);
    // The value that stays if there is no pane or time line, when the update below returns early.
    zoomSetSliderValue(timeLineSlider_, 1);
    // timeLineSlider_ is already set here, so the update finds the slider and does not come back
    // into this getter.
    updateTimelineSliderWithRecordingBean(host_.zoomSelectedPane(), nullptr);
    // Read back from the slider, so that the first move is compared in the slider's own
    // hundredths: a computed 2.346 is held as 235 and remembered as 2.35.
    oldSliderValue = zoomSliderValue(timeLineSlider_);
    // Connected after the starting values are in, so that setting up the slider cannot change the
    // zoom.
    connect(timeLineSlider_, &QSlider::valueChanged, this,
            [this] { timeLineSliderValueChanged(timeLineSlider_); });
    timeLineSlider_->hide();
  }
  return timeLineSlider_;
}

// Opens or closes the slider, for the button, the catcher and sliderCloses() alike; the sender is
// not used.
void Zoom::onSliderButtonClick(QPushButton *) {
  QPushButton *button = sliderButton();
  // The button takes no mouse input while the slider moves. Every way out has to end in
  // takeTouches(), or the button would stay dead.
  button->setAttribute(Qt::WA_TransparentForMouseEvents, true);
  // The catcher may be what was touched: it goes once its touch is over.
  if (QWidget *catcher = zqkit::viewWithTag(view_, ZQRecordSliderCatcher::kTag)) {
    // deleteLater() leaves the catcher in place until the event loop runs again, so its tag is
    // cleared to keep a search before then from finding it. Deleting it at once could destroy it
    // inside its own callback.
    zqkit::setTag(catcher, 0);
    catcher->hide();
    catcher->deleteLater();
  }
  const QPointer<QPushButton> guard(button);
  // The checked state is set at the end of a movement, together with the return of touches.
  const auto takeTouches = [guard](bool selected) {
    if (!guard) return;
    guard->setChecked(selected);
    guard->setAttribute(Qt::WA_TransparentForMouseEvents, false);
  };

  // The ground exists from the first step of opening, before the button is checked, so a call
  // during the growth counts as closing.
  if (timeSliderBgView_ || button->isChecked()) {
    // Open: it sinks into its button and goes.
    sliderShown_(false);
    // Checked but with no ground, there is nothing to sink and just the button's state is put
    // back.
    if (!timeSliderBgView_) return takeTouches(false);
    if (timeLineSlider_) timeLineSlider_->hide();
    const QRect closed = zq_live_layout::toRect(
        zq_playback::zqRecordingsSliderClosedFrom(sectionZoomRect(timeSliderBgView_->geometry())));
    if (sliderImageView_)
      sectionZoomAnimate(this, sliderImageView_, QRect(0, 0, sliderImageView_->width(), 0));
    const QPointer<QWidget> ground(timeSliderBgView_);
    sectionZoomAnimate(this, timeSliderBgView_, closed, [this, ground, takeTouches] {
      // The ground may have been deleted or replaced during the animation, so only the one this
      // closing began with is removed. Deleting it takes its children along, which is why the
      // picture and slider pointers are cleared too; left set, the getters would hand out dead
      // views.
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

  sliderShown_(true);
  QWidget *ground = timeSliderBgView();
  sliderImageView();
  ground->show();
  ground->raise();
  ground->stackUnder(button);
  // The order ends as button, ground, catcher from the top down. The button and the slider get
  // their own touches, and one that lands beside them meets the catcher and closes the slider.
  auto *catcher = new ZQRecordSliderCatcher(view_, [this] { onSliderButtonClick(nullptr); });
  catcher->setGeometry(view_->rect());
  catcher->show();
  catcher->stackUnder(ground);
  // Grown upwards from the button, as tall as the slider needs.
  const int growth = static_cast<int>(zq_playback::kZQRecordingsSliderGrowth);
  // Only the top edge moves, so the foot stays at the button.
  const QRect open = ground->geometry().adjusted(0, -growth, 0, 0);
  sectionZoomAnimate(this, sliderImageView_, QRect(QPoint(0, 0), open.size()));
  sectionZoomAnimate(this, ground, open, [this, takeTouches] {
    // A closing may have removed the ground by now. Without this check timeLineSlider() would make
    // a new one.
    if (timeSliderBgView_) {
      QSlider *slider = timeLineSlider();
      slider->show();
      slider->raise();
    }
    takeTouches(true);
  });
}

// ------------------------------------------------------------ graduation

void ZQSectionZoomPanel::onClickGradution(int32_t gradution) {
  // Upright the graduation view is simply hidden; in landscape it goes through showView(), and
  // only while a side panel is out.
  if (!host_.screenState().landscape())
    peers_.speed->graduationView()->hide();
  else if (peers_.fullScreen->sidePanelOut())
    peers_.fullScreen->showView(peers_.speed->graduationView(), false);
  const Pane pane = host_.sectionPane();
  if (!pane) return;
  // The pinch and the slider have stored this value already; for a direct pick this is where it
  // reaches the pane.
  pane->gradutionState = gradution;
  peers_.drive->stepLength();
  std::optional<Date> shown = ZQPublicUtil::getDateWithCurCalendarDateString(
      peers_.drive->shownDate() + " " + peers_.drive->shownTime());
  // If the shown date and time cannot be read, the new graduation stays but the line is not moved.
  if (!shown) return;
  const auto channel = pane->channelInfo;
  const auto zone = channel ? channel->previewDstTimeBean() : nullptr;
  // The labels show daylight time while the offset is counted from the absolute date, so the
  // device's shift is taken off first.
  if (pane->isDstTimeIn && zone) *shown -= zone->deviceTimeDST;
  peers_.views->timeLine()->setXOffset(peers_.records->xOffsetFromAbsDate(*shown));
  peers_.records->timeToSpaceWithNewList(pane->sectionVideoRecordList.snapshot());
}

// ------------------------------------------------------- the red line, bars

ZQSectionZoomPanel::Date ZQSectionZoomPanel::redLineDate_() {
  // The labels come first and the line's own offset is the fallback when they give no date. That
  // fallback uses the time line unchecked, so callers make sure beforehand that it exists.
  const Pane pane = host_.sectionPane();
  int32_t dst = 0;
  if (pane && pane->channelInfo)
    if (const auto bean = pane->channelInfo->previewDstTimeBean()) dst = bean->deviceTimeDST;
  const std::optional<Date> shown = zq_playback::zqRecordingsMiddleDateFromLabels(
      peers_.drive->shownDate(), peers_.drive->shownTime(), pane && pane->isDstTimeIn, dst);
  return shown ? *shown : peers_.records->absDateFromXoffset(peers_.views->timeLine()->xOffset());
}

void ZQSectionZoomPanel::sliderShown_(bool open) {
  // An open slider counts as a side panel being out, the same flag onClickGradution() tests in
  // landscape.
  peers_.fullScreen->setSidePanelOut(open);
  if (open && (host_.screenState().landscape() || peers_.render->corridor()))
    peers_.fullScreen->updateHideViewTimer();
}

void ZQSectionZoomPanel::sliderMoved_() {
  // Full screen counts here as well as landscape, while sliderShown_() goes by landscape or
  // corridor. In the remaining case each move stops the timer.
  if (host_.screenState().landscape() || host_.screenState().fullScreen())
    peers_.fullScreen->updateHideViewTimer();
  else
    peers_.fullScreen->stopHideViewTimer();
}
