// The recordings screen's fisheye mode: what the mode
// (ZQRecordingsFishEyePanel) reads and calls on the screen.
#include "app/panes/screens/zq_live_pane_grid.h"
#include "app/playback/recordings/zq_recordings_view_controller.h"

namespace {

// Adapter that gives the fisheye panel its view of the recordings screen. Getters read the screen
// anew at each call, so a changed selection or model shows up at the next one, and work passed to
// later goes to the screen's main queue. It holds a plain reference: the screen must outlive it.
class RecordingsFishEyeHost : public ZQRecordingsFishEyeHost {
 public:
  explicit RecordingsFishEyeHost(ZQRecordingsViewController &screen) : s_(screen) {}
  ZQrecordButton *tools() override { return s_.tools(); }
  QWidget *screenView() override { return &s_; }
  std::shared_ptr<zq_playback::ZQPlaybackModel> model() override { return s_.playbackModel; }
  Pane selectedPane() override { return s_.selectedPane_(); }
  ZQLiveCollectionViewCell *selectedCell() override { return s_.selectedCell_(); }
  void later(std::function<void()> work) override { s_.onMainQueue_(std::move(work)); }

 private:
  ZQRecordingsViewController &s_;
};

}  // namespace

std::unique_ptr<ZQRecordingsFishEyeHost> zqRecordingsFishEyeHost(
    ZQRecordingsViewController &screen) {
  return std::make_unique<RecordingsFishEyeHost>(screen);
}
