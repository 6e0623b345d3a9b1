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
  ZQLiveCollectionViewCell *madeCellAt(int64_t item) override {
    return s_.views.collectionView_ ? s_.views.collectionView_->cellForItem(item) : nullptr;
  }
  void devicePlayStopped() override {
    s_.timeLinePanel.timeToSpaceWithNewList(nullptr);
    s_.views.updateButtons();
  }

 private:
  ZQRecordingsViewController &s_;
};

}  // namespace

std::unique_ptr<ZQRecordingsTalkHost> zqRecordingsTalkHost(ZQRecordingsViewController &screen) {
  return std::make_unique<RecordingsTalkHost>(screen);
}
