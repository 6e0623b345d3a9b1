// The recordings screen's pane status: what the status panel
// (ZQRecordingsStatusPanel) reads and calls on the screen.
#include "app/playback/recordings/zq_recordings_view_controller.h"

namespace {

class RecordingsStatusHost : public ZQRecordingsStatusHost {
 public:
  explicit RecordingsStatusHost(ZQRecordingsViewController &screen) : s_(screen) {}
  ZQrecordButton *tools() override { return s_.tools(); }
  std::shared_ptr<zq_playback::ZQPlaybackModel> model() override { return s_.playbackModel; }

 private:
  ZQRecordingsViewController &s_;
};

}  // namespace

std::unique_ptr<ZQRecordingsStatusHost> zqRecordingsStatusHost(ZQRecordingsViewController &screen) {
  return std::make_unique<RecordingsStatusHost>(screen);
}
