/*
 * Opens and closes the zoom slider by animating its column between a stub at the button and its
 * full height. Taps on the button and on the cover both end in one toggle, which picks its
 * direction from the host's side panel flag, not from the button's check. The flag flips before
 * the column moves; the check and the button's touches come back when the movement is over. The
 * slider goes into the column only once that has grown, and is then handed to the time line.
 */
#include "app/playback/recordings/zq_recordings_zoom_slider_panel.h"

#include <QLabel>
#include <QPointer>
#include <QPropertyAnimation>

#include "app/kit/screens/zq_kit_view_support.h"
#include "app/panes/screens/zq_live_layout_support.h"
#include "app/playback/screens/zq_record_slider_catcher.h"
#include "app/playback/zq_record_bars_layout.h"
#include "app/playback/zq_recordings_screen_panels.h"
#include "platform/ui/animations.h"

namespace {

// The layout rules take rectangles of doubles; their results come back to whole pixels through
// toRect.
zq_live::ZQLiveRect zoomSliderLiveRect(const QRect &r) {
  return {static_cast<double>(r.x()), static_cast<double>(r.y()), static_cast<double>(r.width()),
          static_cast<double>(r.height())};
}

}  // namespace

ZQRecordingsZoomSliderPanel::ZQRecordingsZoomSliderPanel(
    std::unique_ptr<ZQRecordingsZoomSliderHost> host, zq_live::ZQVideoScreenState &state)
    : host_(std::move(host)), state_(state) {}

ZQRecordingsZoomSliderPanel::~ZQRecordingsZoomSliderPanel() = default;

void ZQRecordingsZoomSliderPanel::timeLineSliderValueChanged(QSlider *slider) {
  if (line_) line_->timeLineSliderValueChanged(slider);
}

void ZQRecordingsZoomSliderPanel::wire(ZQRecordingsTimerSwitches &timers) { timers_ = &timers; }

void ZQRecordingsZoomSliderPanel::wire(ZQRecordingsLineSlider &line) { line_ = &line; }

// The check is set by the toggle as an animation ends, while the host's flag changes at its start,
// so the two can differ while the column moves. Asking also makes the button if there is none yet.
bool ZQRecordingsZoomSliderPanel::zoomSliderOpen() { return sliderButton()->isChecked(); }

void ZQRecordingsZoomSliderPanel::showZoomButton(bool shown) { sliderButton()->setVisible(shown); }

ZQPinchButton *ZQRecordingsZoomSliderPanel::sliderButton() {
  if (!sliderButton_) {
    const QSize screen = zqkit::screenSize();
    sliderButton_ = new ZQPinchButton(host_->screenView());
    sliderButton_->setObjectName("sliderButton");
    // A 36 by 36 button, 36 clear of the right and bottom edges: on a 390 by 844 screen it lies at
    // (318, 772) and ends at 354 and 808.
    sliderButton_->setGeometry(screen.width() - 72, screen.height() - 72, 36, 36);
    sliderButton_->delegate = this;
  }
  return sliderButton_;
}

void ZQRecordingsZoomSliderPanel::pinchButtonOnClick() {
  ZQPinchButton *button = sliderButton();
  // Deaf to the mouse until takeTouches runs, so a second tap on the button cannot start another
  // animation midway. Each way out of this method has to reach takeTouches, or the button stays
  // deaf.
  button->setAttribute(Qt::WA_TransparentForMouseEvents, true);
  // The cover may be what was touched: it goes once its touch is over.
  if (QWidget *cover = zqkit::viewWithTag(host_->screenView(), ZQRecordSliderCatcher::kTag)) {
    // deleteLater leaves the cover in place until the event loop runs; without its tag a lookup in
    // the meantime no longer finds it.
    zqkit::setTag(cover, 0);
    cover->hide();
    cover->deleteLater();
  }
  // The callbacks run after this method has returned, when the button may have been deleted; the
  // guard is null by then.
  const QPointer<ZQPinchButton> guard(button);
  const auto takeTouches = [guard](bool selected) {
    if (!guard) return;
    guard->setChecked(selected);
    guard->setAttribute(Qt::WA_TransparentForMouseEvents, false);
  };
  if (host_->sidePanelOpen()) {
    host_->setSidePanelOpen(false);
    // With no column there is nothing to shrink and no animation to wait for, so the button is
    // given back at once.
    if (!button->hasTimeSliderBgView()) {
      takeTouches(false);
      return;
    }
    QWidget *column = button->timeSliderBgView();
    if (button->hasTimeLineSlider()) button->timeLineSlider()->hide();
    const QRect open = column->geometry();
    grow_(
        column, open,
        zq_live_layout::toRect(zq_playback::zqRecordingsSliderClosedFrom(zoomSliderLiveRect(open))),
        [guard, takeTouches] {
          // Reset only at the end, as the column is still being moved until then.
          if (guard) guard->resetSliderViews();
          takeTouches(false);
        });
    return;
  }
  host_->setSidePanelOpen(true);
  // Full screen counts as landscape here, both for the hide timer and for the column's starting
  // frame.
  const bool land = state_.landscape() || state_.fullScreen();
  if (land && timers_) timers_->startHideViewTimer();
  QWidget *column = button->timeSliderBgView();
  if (!button->isHidden()) {
    zq_live_layout::placeIn(column, host_->screenView());
    column->stackUnder(button);
    column->show();
    QLabel *scale = button->sliderImageView();
    zq_live_layout::placeIn(scale, column);
    scale->show();
  }
  auto *catcher = new ZQRecordSliderCatcher(host_->screenView(), [this] { pinchButtonOnClick(); });
  catcher->setGeometry(host_->screenView()->rect());
  catcher->show();
  // A new child lies on top of its siblings. Lowered, the cover leaves the column and the button
  // above it within reach and takes the touches beside them.
  catcher->stackUnder(column);
  // The column's stub on the button, then grown upwards.
  button->updateFrameWith(land);
  if (button->hasTimeLineSlider()) button->timeLineSlider()->hide();
  // Read after updateFrameWith has set the starting frame, since the grown frame is worked out
  // from this one.
  const QRect stub = column->geometry();
  grow_(column, stub,
        zq_live_layout::toRect(zq_playback::zqRecordingsSliderGrownFrom(zoomSliderLiveRect(stub))),
        [this, guard, takeTouches] {
          if (!guard || !guard->hasTimeSliderBgView()) return takeTouches(true);
          // Into the grown column, centred by it as it is now, however early
          // the slider was first read.
          QWidget *grown = guard->timeSliderBgView();
          QSlider *shown = guard->timeLineSlider();
          zq_live_layout::placeIn(shown, grown);
          shown->setGeometry(zq_live_layout::toRect(
              zq_playback::zqPinchSliderFrame(grown->width(), grown->height())));
          shown->show();
          const auto pane = host_->selectedPane();
          // With no pane selected, the line is told 30.
          if (line_) line_->sliderShown(shown, pane ? pane->gradutionState.load() : 30);
          takeTouches(true);
        });
}

// Serves both directions. The callbacks hang on the screen view, so none runs once that is
// destroyed.
void ZQRecordingsZoomSliderPanel::grow_(QWidget *column, const QRect &from, const QRect &to,
                                        std::function<void()> done) {
  column->setGeometry(from);
  auto *grow = new QPropertyAnimation(column, "geometry");
  grow->setDuration(platform::ui::Animations::duration(
      static_cast<int>(zq_playback::kZQRecordingsSliderSeconds * 1000)));
  grow->setStartValue(from);
  grow->setEndValue(to);
  // The scale picture takes the column's height as it goes.
  QPointer<QWidget> scale = sliderButton()->hasTimeSliderBgView()
                                ? static_cast<QWidget *>(sliderButton()->sliderImageView())
                                : nullptr;
  // The scale lies inside the column, so it takes the size alone: a column of 36 by 200 at (318,
  // 600) gives it (0, 0, 36, 200).
  QObject::connect(grow, &QPropertyAnimation::valueChanged, host_->screenView(),
                   [scale](const QVariant &frame) {
                     if (scale) scale->setGeometry(QRect(QPoint(), frame.toRect().size()));
                   });
  QObject::connect(grow, &QPropertyAnimation::finished, host_->screenView(),
                   [scale, to, done = std::move(done)] {
                     // Given its last size before `done`, which on closing resets the slider's
                     // views.
                     if (scale) scale->setGeometry(QRect(QPoint(), to.size()));
                     done();
                   });
  // Started after both connections, because an animation of zero length finishes inside its start.
  platform::ui::Animations::start(grow);
}
