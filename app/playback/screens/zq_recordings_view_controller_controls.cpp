// The recordings screen's playback controls of the selected pane: the
// playing gate most buttons pass first, speed, pause and resume; the sound
// button goes to the sound panel (ZQRecordingsSoundPanel).
//
// Device commands run on the global queue (they block until the device
// answers) and come back to the main queue for their view step.
#include "app/foundation/qmtk_presenter.h"
#include "app/foundation/zq_app_storage.h"
#include "app/foundation/zq_public_util.h"
#include "app/kit/screens/zq_alert_view.h"
#include "app/panes/screens/zq_live_pane_grid.h"
#include "app/live/screens/zq_live_talk_manager.h"
#include "app/panes/zq_play_time_alert_tool.h"
#include "app/playback/screens/zq_record_bar_pictures.h"
#include "app/playback/screens/zq_record_talk_to_sound.h"
#include "app/playback/screens/zq_recordings_view_controller.h"
#include "app/playback/zq_playback_speed.h"
#include "app/playback/zq_record_player.h"
#include "app/playback/zq_recordings_screen_controls.h"
#include "platform/foundation/dispatch.h"
#include "platform/foundation/localizer.h"
#include "platform/foundation/logger.h"
#include "platform/foundation/main_queue.h"

namespace {

// Connects the sound and speed panels to the screen through two host adapters and handles pause
// and resume itself. A button first passes the playing gate, which shows a toast when it refuses;
// the pane's state then changes at once on the main thread, and the device command follows on the
// global queue. The buttons are refreshed when the command returns, provided the screen still
// exists.
std::string controlsText(const char *key) { return platform::Localizer::localizedString(key); }

}  // namespace

namespace {

// Gives the sound panel just the parts of the screen it needs. It holds a reference, so it must
// not outlive the screen.
class RecordingsSoundHost : public ZQRecordingsSoundHost {
 public:
  explicit RecordingsSoundHost(ZQRecordingsViewController &screen) : s_(screen) {}
  std::shared_ptr<zq_playback::ZQPlaybackModel> model() override { return s_.playbackModel; }
  Pane selectedPane() override { return s_.selectedPane_(); }
  // More than a question: when the pane does not play, or is paused, the user sees a toast. Ask it
  // once per action, or the toast comes twice.
  bool selectedPanePlays() override { return s_.selectRecordCellIsPlaying(false); }
  // Null while the grid has not been made or has no view for the item, so the caller has to test
  // it.
  ZQLiveCollectionViewCell *madeCellAt(int64_t item) override {
    return s_.views.collectionView_ ? s_.views.collectionView_->cellForItem(item) : nullptr;
  }
  void deviceCommand(std::function<void()> command, std::function<void()> then) override {
    s_.deviceCommand_(std::move(command), std::move(then));
  }
  void later(std::function<void()> work) override { s_.onMainQueue_(std::move(work)); }

 private:
  ZQRecordingsViewController &s_;
};

}  // namespace

std::unique_ptr<ZQRecordingsSoundHost> zqRecordingsSoundHost(ZQRecordingsViewController &screen) {
  return std::make_unique<RecordingsSoundHost>(screen);
}

namespace {

class RecordingsSpeedHost : public ZQRecordingsSpeedHost {
 public:
  explicit RecordingsSpeedHost(ZQRecordingsViewController &screen) : s_(screen) {}
  QWidget *screenView() override { return &s_; }
  std::shared_ptr<zq_playback::ZQPlaybackModel> model() override { return s_.playbackModel; }
  Pane selectedPane() override { return s_.selectedPane_(); }
  bool selectedPanePlays() override { return s_.selectRecordCellIsPlaying(false); }
  bool sidePanelOpen() override { return s_.sidePanel.landBgViewShowed; }
  // The open flag lives in the side panel and not in the speed panel, so whatever else looks at it
  // sees the same state.
  void setSidePanelOpen(bool open) override { s_.sidePanel.landBgViewShowed = open; }
  void slideSidePanel(QWidget *view, bool show) override { s_.sidePanel.showView(view, show); }
  ZQRecordingsTimersPanel &timers() override { return s_.timers; }
  void toggleBars() override { s_.bars.showOrHiddenToolView(); }
  QWidget *calendarPanel() override { return s_.calendar.dateTimeView(); }
  ZQPinchButton *sliderButton() override { return s_.zoomSlider.sliderButton(); }
  void toggleZoomSlider() override { s_.zoomSlider.pinchButtonOnClick(); }
  void tapOn(QWidget *cover) override { s_.views.tapGestureRecognizer(cover); }
  void saveLocalRecording(const Pane &pane) override { s_.pictures.saveRecordingChannelBean(pane); }
  void updateButtons() override { s_.views.updateButtons(); }
  void deviceCommand(std::function<void()> command, std::function<void()> then) override {
    s_.deviceCommand_(std::move(command), std::move(then));
  }
  QRect timeBarFrame() override { return s_.views.timeBgView()->geometry(); }
  QRect fullScreenBarFrame() override { return s_.bars.fullSreenToolView()->geometry(); }

 private:
  ZQRecordingsViewController &s_;
};

}  // namespace

std::unique_ptr<ZQRecordingsSpeedHost> zqRecordingsSpeedHost(ZQRecordingsViewController &screen) {
  return std::make_unique<RecordingsSpeedHost>(screen);
}

void ZQRecordingsViewController::onSpeedSelectButtonClick() {
  speedPanel.onSpeedSelectButtonClick();
}

// Most buttons act only on a selected pane that shows a picture: neither
// cover up and, unless the action allows it, not paused.
bool ZQRecordingsViewController::selectRecordCellIsPlaying(bool allowPaused) {
  const Pane pane = selectedPane_();
  const ZQLiveCollectionViewCell *cell = selectedCell_();
  zq_playback::ZQRecordingsGateInput in;
  in.hasPane = pane != nullptr;
  in.cellStatus = pane ? pane->cellStatus.load() : 0;
  // No cell counts as covered, so a pane without a view does not pass. isHidden() tells whether
  // the cover itself was hidden; isVisible() would also be false whenever a parent is not on show.
  in.coversHidden = cell && cell->coverView->isHidden() && cell->coverView3->isHidden();
  in.isPause = pane && pane->isPause.load();
  in.allowPaused = allowPaused;
  const auto gate = zq_playback::zqRecordingsGate(in);
  if (gate == zq_playback::ZQRecordingsGate::Pass) return true;
  QMTKToast::showWarnWithText(controlsText(zq_playback::zqRecordingsGateToast(gate)));
  return false;
}

// Runs `command` on the global queue, then `then` on the main queue while
// the screen lives.
void ZQRecordingsViewController::deviceCommand_(std::function<void()> command,
                                                std::function<void()> then) {
  platform::DispatchQueue::global()->async(
      [life = std::weak_ptr<int>(life_), command = std::move(command), then = std::move(then)] {
        command();
        // `then` is optional; without one the main queue is not troubled.
        if (!then) return;
        platform::mainQueue()->async([life, then] {
          if (life.lock()) then();
        });
      });
}

// ------------------------------------------------------------------ pause

void ZQRecordingsViewController::onPauseButtonClick() {
  // A paused pane passes here, since this same button resumes it. With false, a paused pane could
  // never be started again from it.
  if (!selectRecordCellIsPlaying(true)) return;
  // The view may not have been made yet, hence the null test. An open speed scale is closed and
  // its button unchecked before the pause, so neither stays behind on a pane that has stopped.
  if (speedPanel.graduationView_ && !speedPanel.graduationView_->isHidden()) {
    speedPanel.graduationView_->hide();
    if (gRecordButton) gRecordButton->speedSelectButton()->setChecked(false);
    sidePanel.showView(speedPanel.graduationView_, false);
  }
  pausePlayingRecordCell(selectedPane_());
}

void ZQRecordingsViewController::pausePlayingRecordCell(const Pane &pane) {
  // Local shared copies for the commands: they may still be running when the screen has let go of
  // its model.
  const Model model = playbackModel;
  if (!model || !pane || !pane->videoRecord || !pane->channelInfo) return;
  const Channel channel = pane->channelInfo;
  const auto thenButtons = [this, pane] {
    // The user may have selected another pane while the device was answering; the buttons then
    // belong to that pane and are left alone.
    if (pane == selectedPane_()) status.updateEnableForBurttons(pane);
  };
  if (pane->isPause.load()) {
    APP_LOG_INFO("Playback=>resume %s", channel->deviceId().c_str());
    // The flag changes before the device is asked, so a second press during the wait takes the
    // other branch and does not send the same command again.
    pane->isPause = false;
    pane->isLongTimeNoTouch = false;
    deviceCommand_([model, channel] { model->playbackControl_Resume(channel); }, thenButtons);
    return;
  }
  // Set before the playing list is asked for and before the buttons are refreshed. For example,
  // with one pane playing, the list is then empty and the play-time count stops; with a second
  // pane still playing it goes on.
  pane->isPause = true;
  // Nothing plays any more: no play time is counted.
  if (model->getPlayingCellList().empty()) ZQPlayTimeAlertTool::shareInstance().stopCountPlayTime();
  // A local recording is saved before the pause is sent, while its stream is still running.
  if (pane->isRecording.load()) pictures.saveRecordingChannelBean(pane);
  deviceCommand_([model, channel] { model->playbackControl_Pause(channel); }, thenButtons);
}

void ZQRecordingsViewController::onSoundButtonClick() { sound.onSoundButtonClick(); }
