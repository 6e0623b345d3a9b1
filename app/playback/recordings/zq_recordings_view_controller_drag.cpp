// Lifting a pane view, exchanging it with another pane and dropping it on
// the delete area: the pane views' drag gestures go through the grid panel
// to the drag panel (ZQRecordingsPaneDragPanel), which asks the screen what
// is here.
#include "app/panes/screens/zq_live_pane_grid.h"
#include "app/playback/recordings/zq_recordings_view_controller.h"

namespace {

class RecordingsPaneDragHost : public ZQRecordingsPaneDragHost {
 public:
  explicit RecordingsPaneDragHost(ZQRecordingsViewController &screen) : s_(screen) {}
  QWidget *screenView() override { return &s_; }
  std::shared_ptr<zq_playback::ZQPlaybackModel> model() override { return s_.playbackModel; }
  ZQHeadView *madeHeadView() override { return s_.bars.headView_; }
  ZQRecordDeleteView *deleteView() override { return s_.views.deleteView(); }
  void paneRemoved() override {
    s_.views.updateButtons();
    if (s_.tools()) s_.tools()->setEnableForButtonWithEnable(nullptr);
    s_.views.setChoseDateView();
  }
  void later(std::function<void()> work) override { s_.onMainQueue_(std::move(work)); }

 private:
  ZQRecordingsViewController &s_;
};

}  // namespace

std::unique_ptr<ZQRecordingsPaneDragHost> zqRecordingsPaneDragHost(
    ZQRecordingsViewController &screen) {
  return std::make_unique<RecordingsPaneDragHost>(screen);
}
