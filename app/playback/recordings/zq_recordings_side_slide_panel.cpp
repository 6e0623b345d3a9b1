#include "app/playback/recordings/zq_recordings_side_slide_panel.h"

#include <QPropertyAnimation>

#include "app/panes/screens/zq_live_layout_support.h"
#include "app/playback/zq_recordings_screen_panels.h"
#include "platform/ui/animations.h"

ZQRecordingsSideSlidePanel::ZQRecordingsSideSlidePanel(
    std::unique_ptr<ZQRecordingsSideSlideHost> host, zq_live::ZQVideoScreenState &state)
    : host_(std::move(host)), state_(state) {}

ZQRecordingsSideSlidePanel::~ZQRecordingsSideSlidePanel() = default;

void ZQRecordingsSideSlidePanel::wire(ZQRecordingsFishEyePanelView &fisheye,
                                      ZQRecordingsZoomButton &zoom, ZQRecordingsTimeBar &timeBar,
                                      ZQRecordingsLandscapeBars &bars) {
  fisheye_ = &fisheye;
  zoom_ = &zoom;
  timeBar_ = &timeBar;
  bars_ = &bars;
}

void ZQRecordingsSideSlidePanel::showView(QWidget *view, bool show) {
  if (!view || !state_.landscape() || (zoom_ && zoom_->zoomSliderOpen())) return;
  using zq_playback::ZQRecordingsSidePanel;
  const ZQRecordingsSidePanel kind = fisheye_ && fisheye_->isFishEyePanel(view)
                                         ? ZQRecordingsSidePanel::FishEye
                                         : ZQRecordingsSidePanel::Speed;
  const QRect to = zq_live_layout::toRect(zq_playback::zqRecordingsSidePanelFrame(
      zq_live_layout::profile(), kind, show, timeBar_ ? timeBar_->timeBarHeight() : 0));
  QPointer<QWidget> panel(view);
  if (show) {
    if (bars_) bars_->hideLandView();
    // The zoom button first, then the time bar, as they always went.
    const bool shown = kind != ZQRecordingsSidePanel::FishEye;
    if (zoom_) zoom_->showZoomButton(shown);
    if (timeBar_) timeBar_->showTimeBar(shown);
    view->show();
    view->raise();
    slide_(view, to, [this] { landBgViewShowed = true; });
    return;
  }
  slide_(view, to, [this, panel] {
    if (bars_) bars_->showLandView();
    if (panel) panel->hide();
    landBgViewShowed = false;
  });
}

void ZQRecordingsSideSlidePanel::slide_(QWidget *view, const QRect &to,
                                        std::function<void()> done) {
  // A slide still running gives way: its end would undo this one.
  if (sidePanelSlide_) sidePanelSlide_->stop();
  auto *slide = new QPropertyAnimation(view, "geometry");
  slide->setDuration(platform::ui::Animations::duration(
      static_cast<int>(zq_playback::kZQRecordingsSidePanelSeconds * 1000)));
  slide->setStartValue(view->geometry());
  slide->setEndValue(to);
  QObject::connect(slide, &QPropertyAnimation::finished, host_->screenView(), std::move(done));
  sidePanelSlide_ = slide;
  platform::ui::Animations::start(slide);
}
