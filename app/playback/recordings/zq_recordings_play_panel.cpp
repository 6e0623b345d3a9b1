// The recordings screen's play of its current page: the page started and
// its starts reported, the playing gate, pause and resume, the device
// commands, and leaving.
//
// Device commands run on the global queue (they block until the device
// answers) and come back to the main queue for their view step.
#include "app/playback/recordings/zq_recordings_play_panel.h"

#include "app/foundation/qmtk_presenter.h"
#include "app/foundation/zq_app_storage.h"
#include "app/foundation/zq_public_util.h"
#include "app/panes/screens/zq_live_collection_view_cell.h"
#include "app/panes/screens/zq_live_pane_grid.h"
#include "app/panes/screens/zq_pane_player_view.h"
#include "app/panes/zq_play_time_alert_tool.h"
#include "app/playback/zq_recordings_screen_controls.h"
#include "platform/foundation/dispatch.h"
#include "platform/foundation/localizer.h"
#include "platform/foundation/logger.h"
#include "platform/foundation/main_queue.h"

ZQRecordingsPlayPanel::ZQRecordingsPlayPanel(std::unique_ptr<ZQRecordingsPlayHost> host)
    : host_(std::move(host)) {}

void ZQRecordingsPlayPanel::wire(ZQRecordingsPaneSearch &search,
                                 ZQRecordingsTimerSwitches &timers) {
  search_ = &search;
  timers_ = &timers;
}

void ZQRecordingsPlayPanel::wire(ZQRecordingsToolsRefresh &refresh, ZQRecordingsMadeGrid &grid,
                                 ZQRecordingsLineRedraw &line, ZQRecordingsLocalRecordingSave &save,
                                 ZQRecordingsSoundSwitch &sound, ZQRecordingsToolsEnable &tools,
                                 ZQRecordingsMobileDataToast &toast,
                                 ZQRecordingsSegmentScreen &segment) {
  refresh_ = &refresh;
  grid_ = &grid;
  line_ = &line;
  save_ = &save;
  sound_ = &sound;
  tools_ = &tools;
  toast_ = &toast;
  segment_ = &segment;
}

ZQRecordingsPlayPanel::~ZQRecordingsPlayPanel() = default;

// Readies the page's panes, sets the block that receives their starts, and only then asks the
// model to search and play. A start reported at once therefore finds both the block and the reset
// panes in place.
void ZQRecordingsPlayPanel::recordCurrentPageCell() {
  const Model model = host_->model();
  if (!model) return;
  const Panes page = model->getCurrentPageCellList();
  bool anyChannel = false;
  for (const Pane &pane : page) {
    if (!pane) continue;
    pane->delegate = host_->paneDelegate();
    // Cleared for a new start, so a value left from an earlier play doesn't count for this one.
    pane->hasVideoData = false;
    anyChannel = anyChannel || pane->channelInfo != nullptr;
  }
  // One pane with a channel is enough: a page of four with a single channel starts the timer, a
  // page of empty panes does not.
  if (anyChannel && timers_) timers_->startPlayTimer();
  // The model reports from its queues.
  model->setPlayBackCompletionBlock([this, life = std::weak_ptr<int>(life_)](const Pane &pane) {
    // The life test runs inside the main-queue task, right before the panel is used, and not when
    // the model reports, since the panel may go in between. The pane is captured by value, so it
    // stays alive until then.
    platform::mainQueue()->async([this, life, pane] {
      if (life.lock()) startStreamFinish(pane);
    });
  });
  model->startQueryRecordWithArray(page);
  const Pane selected = host_->selectedPane();
  // With no selected pane the line is given an empty time.
  if (line_) line_->updateMiddleTimeOfTimeView(selected ? selected->selectDate : std::nullopt);
}

// Runs on the main queue for each start the model reports. The buttons and the two timers follow
// any pane's start, while the line and the date chooser follow only the selected pane's.
void ZQRecordingsPlayPanel::startStreamFinish(const Pane &pane) {
  if (host_->disappearing() || !pane) return;
  // Cleared before the buttons are refreshed, so the refresh sees a pane that is no longer paused.
  pane->isPause = false;
  if (refresh_) refresh_->updateButtons();
  if (timers_) timers_->startProofreadTimer();
  if (timers_) timers_->startTimeLineTimer();
  if (pane == host_->selectedPane()) {
    if (line_) line_->updateTimeLineViewWithIsNeedClearOldList(true);
    if (refresh_) refresh_->setChoseDateView();
  }
  if (toast_) toast_->mobileDataToast();
}

// Most buttons act only on a selected pane that shows a picture: neither
// cover up and, unless the action allows it, not paused.
bool ZQRecordingsPlayPanel::selectRecordCellIsPlaying(bool allowPaused) {
  const Pane pane = host_->selectedPane();
  const ZQLiveCollectionViewCell *cell = host_->selectedCell();
  // The gate decides from plain values alone. A missing pane gives status 0 and not paused, and a
  // missing view counts as covers up, so nothing here dereferences null.
  zq_playback::ZQRecordingsGateInput in;
  in.hasPane = pane != nullptr;
  in.cellStatus = pane ? pane->cellStatus.load() : 0;
  in.coversHidden = cell && cell->coverView->isHidden() && cell->coverView3->isHidden();
  in.isPause = pane && pane->isPause.load();
  in.allowPaused = allowPaused;
  const auto gate = zq_playback::zqRecordingsGate(in);
  if (gate == zq_playback::ZQRecordingsGate::Pass) return true;
  QMTKToast::showWarnWithText(
      platform::Localizer::localizedString(zq_playback::zqRecordingsGateToast(gate)));
  return false;
}

// The command runs even if the panel has gone by then, so it must hold what it needs by value and
// not touch the panel. Only `then` is tied to the panel's life and may use `this`; an empty `then`
// ends the work after the command.
void ZQRecordingsPlayPanel::deviceCommand(std::function<void()> command,
                                          std::function<void()> then) {
  platform::DispatchQueue::global()->async(
      [life = std::weak_ptr<int>(life_), command = std::move(command), then = std::move(then)] {
        command();
        if (!then) return;
        platform::mainQueue()->async([life, then] {
          if (life.lock()) then();
        });
      });
}

// A toggle: a paused pane resumes, a playing one pauses. A pane without a found record or a
// channel is left as it is.
void ZQRecordingsPlayPanel::pausePlayingRecordCell(const Pane &pane) {
  const Model model = host_->model();
  if (!model || !pane || !pane->videoRecord || !pane->channelInfo) return;
  const Channel channel = pane->channelInfo;
  // Captures `this`, which holds because deviceCommand runs it only while the panel lives. The
  // selection is compared when the device has answered, so a pane that lost the selection
  // meanwhile leaves the tools alone.
  const auto thenButtons = [this, pane] {
    if (pane == host_->selectedPane() && tools_) tools_->updateEnableForBurttons(pane);
  };
  if (pane->isPause.load()) {
    APP_LOG_INFO("Playback=>resume %s", channel->deviceId().c_str());
    // The flag changes at once, before the device answers, so a second call made meanwhile takes
    // the other branch.
    pane->isPause = false;
    pane->isLongTimeNoTouch = false;
    deviceCommand([model, channel] { model->playbackControl_Resume(channel); }, thenButtons);
    return;
  }
  // Set before the playing list is read, so this pane is already marked paused when the model is
  // asked what still plays.
  pane->isPause = true;
  // Nothing plays any more: no play time is counted.
  if (model->getPlayingCellList().empty()) ZQPlayTimeAlertTool::shareInstance().stopCountPlayTime();
  // A recording ends along with the play, before the pause command is queued.
  if (pane->isRecording.load() && save_) save_->saveRecordingChannelBean(pane);
  deviceCommand([model, channel] { model->playbackControl_Pause(channel); }, thenButtons);
}

// Recordings are ended first, while the list still holds every pane; the streams are stopped after
// that, then the timers, play-time count and sound. The grid is reloaded last, when the panes have
// reached their final state.
void ZQRecordingsPlayPanel::recordViewLeave() {
  const Model model = host_->model();
  if (model) {
    Panes panes = model->getRecordCellList();
    for (const Pane &pane : panes)
      if (pane && pane->isRecording.load() && save_) save_->saveRecordingChannelBean(pane);
    if (segment_ && segment_->segmentScreenOpen()) {
      const Pane selected = host_->selectedPane();
      // Taken out of the list so its stream is not stopped below: with A, B and C in the list and
      // B selected, only A and C are handed to the stop. Its recording, if one ran, has already
      // ended above.
      std::erase(panes, selected);
      if (selected && selected->channelInfo) selected->channelInfo->setRecordStreamState(0);
    }
    model->favoritesCurrentCellList();
    model->stopRecordWithArray(panes);
  }
  if (line_) line_->timeToSpaceWithNewList(nullptr);
  // Closes the play, proofread and time line timers started by this panel as well as the hide and
  // drag ones. A start that arrives later doesn't reopen them while the host reports the screen as
  // disappearing.
  if (timers_) timers_->closeTimeLineTimer();
  if (timers_) timers_->closePlayTimer();
  if (timers_) timers_->closeProofreadTimer();
  if (timers_) timers_->closeHideViewTimer();
  if (timers_) timers_->closeDragPlayTimer();
  // The shared instance outlives this screen, so its blocks are cleared here along with the count.
  ZQPlayTimeAlertTool &tool = ZQPlayTimeAlertTool::shareInstance();
  tool.clearAllBlock();
  tool.stopCountPlayTime();
  // A remembered group comes back by itself only when nothing else plays.
  ZQPublicUtil::storage().isResumeRemember =
      model && model->tempFavoritesChannelNum() > 0 && model->getStuffCellNum() == 0;
  if (sound_) sound_->closeSoundApplication();
  if (ZQLivePaneGrid *grid = grid_ ? grid_->madeGrid() : nullptr) grid->reloadData();
}

void ZQRecordingsPlayPanel::actionStreamButtonWithStreamType(int32_t streamType) {
  const Pane pane = host_->selectedPane();
  if (!pane || !pane->channelInfo) {
    // No restart follows from here, so the change has to be reported as over at this point;
    // otherwise the caller's flag would stay set.
    host_->streamChangeEnded();
    return;
  }
  pane->channelInfo->setIsSetProgressSucceed(false);
  // The type is stored in the channel before the restart is asked for, because the restart call
  // itself carries only the pane.
  pane->channelInfo->previewInfoBean()->setRecordingStreamType(streamType);
  if (ZQLiveCollectionViewCell *cell = host_->selectedCell())
    if (cell->playerView) cell->playerView->setIsAutoRotateBowl(false);
  if (search_) search_->restartSelectRecordCell(pane);
}
