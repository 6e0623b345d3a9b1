// The recordings screen's fisheye mode: what the mode
// (ZQRecordingsFishEyePanel) reads and calls on the screen.
#include "app/panes/screens/zq_live_pane_grid.h"
#include "app/playback/recordings/zq_recordings_view_controller.h"

namespace {

class RecordingsFishEyeHost : public ZQRecordingsFishEyeHost {
 public:
  explicit RecordingsFishEyeHost(ZQRecordingsViewController &screen) : s_(screen) {}
  ZQrecordButton *tools() override { return s_.tools(); }
  QWidget *screenView() override { return &s_; }
  ZQHeadView *headView() override { return s_.bars.headView(); }
  ZQHeadView *madeHeadView() override { return s_.bars.headView_; }
  ZQRecordMiddleView *middleView() override { return s_.bars.middleView(); }
  ZQRecordbottomView *bottomView() override { return s_.bars.bottomView(); }
  ZQLeftToolView *leftToolView() override { return s_.bars.leftToolView(); }
  ZQRightToolView *rightToolView() override { return s_.bars.rightToolView(); }
  ZQLivePaneGrid *collectionView() override { return s_.views.collectionView(); }
  std::shared_ptr<zq_playback::ZQPlaybackModel> model() override { return s_.playbackModel; }
  Pane selectedPane() override { return s_.selectedPane_(); }
  ZQLiveCollectionViewCell *selectedCell() override { return s_.selectedCell_(); }
  bool selectedPanePlays() override { return s_.play.selectRecordCellIsPlaying(false); }
  void layOutLandscapeMiddleBar() override { s_.views.setMiddleViewFrameWithIsPortrait(false); }
  void later(std::function<void()> work) override { s_.onMainQueue_(std::move(work)); }
  void stopDevicePlay(const std::shared_ptr<ZQDeviceInfoBean> &device,
                      std::function<void()> complete) override {
    s_.talk.switchSDKToStopPlayDevice(device, std::move(complete));
  }

 private:
  ZQRecordingsViewController &s_;
};

}  // namespace

std::unique_ptr<ZQRecordingsFishEyeHost> zqRecordingsFishEyeHost(
    ZQRecordingsViewController &screen) {
  return std::make_unique<RecordingsFishEyeHost>(screen);
}
