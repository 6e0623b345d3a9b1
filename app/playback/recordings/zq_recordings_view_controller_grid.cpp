// The recordings screen's pane grid: the grid panel (ZQRecordingsGridPanel)
// is the pane views' delegate and asks the screen what is here; the pane
// views' drags, protocol switch and fisheye gestures go from it straight to
// the panels answering them, wired by the screen.
#include "app/panes/screens/zq_live_pane_grid.h"
#include "app/playback/recordings/zq_recordings_view_controller.h"

namespace {

class RecordingsGridHost : public ZQRecordingsGridHost {
 public:
  explicit RecordingsGridHost(ZQRecordingsViewController &screen) : s_(screen) {}
  ZQrecordButton *tools() override { return s_.tools(); }
  std::shared_ptr<zq_playback::ZQPlaybackModel> model() override { return s_.playbackModel; }
  platform::ui::NavigationController *navigation() override { return s_.navigationController(); }
  ZQRecordingsTimeLinePanel &timeLine() override { return s_.timeLinePanel; }
  void closeSidePanel() override {
    s_.sidePanel.showView(s_.speedPanel.graduationView(), false);
    if (s_.fisheye.fishEyeView_) s_.sidePanel.showView(s_.fisheye.fishEyeView_, false);
  }
  void placeLandscapeZoomButton() override {
    // Left of the date chooser, on the time bar's middle.
    const QRect bar = s_.views.timeBgView()->geometry();
    const int chooser = s_.views.landChoseTimeView()->mapTo(&s_, QPoint(0, 0)).x();
    s_.zoomSlider.sliderButton()->setGeometry(chooser - 13 - 36,
                                              bar.top() + (bar.height() - 36) / 2, 36, 36);
  }
  void later(std::function<void()> work) override { s_.onMainQueue_(std::move(work)); }

 private:
  ZQRecordingsViewController &s_;
};

}  // namespace

std::unique_ptr<ZQRecordingsGridHost> zqRecordingsGridHost(ZQRecordingsViewController &screen) {
  return std::make_unique<RecordingsGridHost>(screen);
}
