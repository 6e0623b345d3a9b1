// The recordings screen's protocol switch and two-way audio: the pane
// views' switch button goes through the grid panel to the talk panel
// (ZQRecordingsTalkPanel), which asks the screen what is here.
#include "app/panes/screens/zq_live_pane_grid.h"
#include "app/playback/recordings/zq_recordings_view_controller.h"

namespace {

class RecordingsTalkHost : public ZQRecordingsTalkHost {
 public:
  explicit RecordingsTalkHost(ZQRecordingsViewController &screen) : s_(screen) {}
  QWidget *screenView() override { return &s_; }
  std::shared_ptr<zq_playback::ZQPlaybackModel> model() override { return s_.playbackModel; }

 private:
  ZQRecordingsViewController &s_;
};

}  // namespace

std::unique_ptr<ZQRecordingsTalkHost> zqRecordingsTalkHost(ZQRecordingsViewController &screen) {
  return std::make_unique<RecordingsTalkHost>(screen);
}
