// The stream and one-screen buttons, and the jumps to live view and to
// segment playback with the return from it.
#include "app/foundation/qmtk_presenter.h"
#include "app/foundation/zq_app_storage.h"
#include "app/foundation/zq_public_util.h"
#include "app/kit/screens/zq_base_navigation_controller.h"
#include "app/kit/screens/zq_kit_view_support.h"
#include "app/kit/screens/zq_storyboard.h"
#include "app/panes/screens/zq_live_pane_grid.h"
#include "app/live/screens/zq_live_view_controller.h"
#include "app/panes/screens/zq_pane_player_view.h"
#include "app/panes/zq_play_time_alert_tool.h"
#include "app/playback/screens/zq_record_live_jump.h"
#include "app/playback/screens/zq_recordings_view_controller.h"
#include "app/playback/screens/zq_section_recording_view_controller.h"
#include "app/playback/zq_playback_speed.h"
#include "app/playback/zq_record_player.h"
#include "app/playback/zq_recordings_screen_panels.h"
#include "app/system/zq_channel_info_manger.h"
#include "platform/foundation/dispatch.h"
#include "platform/foundation/localizer.h"
#include "platform/foundation/logger.h"
#include "platform/foundation/main_queue.h"
#include "platform/ui/navigation_controller.h"
#include "platform/ui/side_menu_container.h"

namespace {

// Handles the taps that change the stream, reduce the grid to one pane or leave for another
// screen. A stream change is guarded by isChangingStream, which is set here and cleared elsewhere
// when the pane's restart ends. The jump to live view builds its section, hands it the channel and
// only then shows it. Segment playback belongs to the segment member, which reaches back into this
// screen through the host adapter defined here.
std::string navigationText(const char *key) { return platform::Localizer::localizedString(key); }

}  // namespace

// ------------------------------------------------------------- stream

void ZQRecordingsViewController::onStreamButtonClick() {
  const Pane pane = selectedPane_();
  // A pane whose cellStatus is 0 is treated like one with no channel: the user is asked to add a
  // device.
  if (!pane || pane->cellStatus.load() == 0 || !pane->channelInfo) {
    QMTKToast::showWarnWithText(navigationText("请添加设备！"));
    return;
  }
  if (pane->isPause) {
    QMTKToast::showWarnWithText(navigationText("正在加载中，请稍后"));
    return;
  }
  // The next type follows from the chosen type, not from the playing type that the layouts show on
  // the button.
  const int32_t type = zq_playback::zqRecordingsNextStreamType(
      pane->channelInfo->previewInfoBean()->recordingStreamType());
  // One change at a time: the pane's restart clears the flag when it ends.
  if (isChangingStream) {
    APP_LOG_INFO("stream change still running: tap ignored");
    return;
  }
  // Set only after every early return, so a refused tap can't leave the flag on and block later
  // ones.
  isChangingStream = true;
  play.actionStreamButtonWithStreamType(type);
}

void ZQRecordingsViewController::onScreenButtonClick() {
  // Without a model the first pane, index 0, is used.
  gridPanel.screenNumberTo1FromNumber(
      gridPanel.recordScreenNumberState,
      ZQPaneIndexPath{0, playbackModel ? playbackModel->getSelectIndex() : 0});
}

// --------------------------------------------------------------- live

void ZQRecordingsViewController::onLiveButtonClick() {
  const Pane pane = selectedPane_();
  const Channel channel = pane ? pane->channelInfo : nullptr;
  // Nothing has been touched yet, so a refusal leaves the recordings screen as it was.
  if (!zq_record_live::mayWatchLive(channel)) return;
  const Channel bean = zq_record_live::liveChannel(channel);
  notices.stopObserving();
  platform::ui::ViewController *section = zq_record_live::makeLiveSection();
  if (!section) return;
  // A channel without a device id can't be handed over, so the section opens without one and no
  // loading sign is shown.
  if (bean->deviceId().empty()) {
    zq_record_live::showSection(*this, section);
    return;
  }
  QMTKProgressHUD::showLoading();
  if (platform::ui::ViewController *first = zq_record_live::handChannel(section, bean)) {
    // Creates the view ahead of its display, so that it already has the screen's size when the
    // section appears.
    first->loadViewIfNeeded();
    first->resize(zqkit::screenSize());
  }
  // Runs whether or not the hand-over returned a controller, so the loading sign always goes
  // before the section appears.
  QMTKProgressHUD::dismiss();
  zq_record_live::showSection(*this, section);
}

// ------------------------------------------------------------ segments

namespace {

// Narrows the screen to what segment playback needs. It holds a plain reference and owns nothing,
// so the screen must outlive it.
class RecordingsSegmentHost : public ZQRecordingsSegmentHost {
 public:
  explicit RecordingsSegmentHost(ZQRecordingsViewController &screen) : s_(screen) {}
  std::shared_ptr<zq_playback::ZQPlaybackModel> model() override { return s_.playbackModel; }
  Pane selectedPane() override { return s_.selectedPane_(); }
  bool selectedPanePlays() override { return s_.play.selectRecordCellIsPlaying(false); }
  platform::ui::NavigationController *navigation() override { return s_.navigationController(); }
  // Queues the work through the screen's own main-queue helper instead of running it on the spot.
  void later(std::function<void()> work) override { s_.onMainQueue_(std::move(work)); }
  ZQRecordingsFishEyePanel &fisheye() override { return s_.fisheye; }
  ZQRecordingsSpeedPanel &speed() override { return s_.speedPanel; }

 private:
  ZQRecordingsViewController &s_;
};

}  // namespace

// The caller owns the adapter and sees only the interface; the class itself stays private to this
// code.
std::unique_ptr<ZQRecordingsSegmentHost> zqRecordingsSegmentHost(
    ZQRecordingsViewController &screen) {
  return std::make_unique<RecordingsSegmentHost>(screen);
}

void ZQRecordingsViewController::onSectionRecordButtonClick() {
  segment.onSectionRecordButtonClick();
}
