#include "app/playback/recordings/zq_recordings_side_slide_panel.h"

#include <QPropertyAnimation>

#include "app/panes/screens/zq_live_layout_support.h"
#include "app/playback/zq_recordings_screen_panels.h"
#include "platform/ui/animations.h"

ZQRecordingsSideSlidePanel::ZQRecordingsSideSlidePanel(
    std::unique_ptr<ZQRecordingsSideSlideHost> host, zq_live::ZQVideoScreenState &state)
    : host_(std::move(host)), state_(state) {}

ZQRecordingsSideSlidePanel::~ZQRecordingsSideSlidePanel() = default;

void ZQRecordingsSideSlidePanel::showView(QWidget *view, bool show) {
  if (!view || !state_.landscape() || host_->zoomSliderOpen()) return;
  using zq_playback::ZQRecordingsSidePanel;
  const ZQRecordingsSidePanel kind =
      host_->isFishEyePanel(view) ? ZQRecordingsSidePanel::FishEye : ZQRecordingsSidePanel::Speed;
  const QRect to = zq_live_layout::toRect(zq_playback::zqRecordingsSidePanelFrame(
      zq_live_layout::profile(), kind, show, host_->timeBarHeight()));
  QPointer<QWidget> panel(view);
  if (show) {
    host_->hideBars();
    host_->showTimeBarAndZoom(kind != ZQRecordingsSidePanel::FishEye);
    view->show();
    view->raise();
    slide_(view, to, [this] { landBgViewShowed = true; });
    return;
  }
  slide_(view, to, [this, panel] {
    host_->showBars();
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
