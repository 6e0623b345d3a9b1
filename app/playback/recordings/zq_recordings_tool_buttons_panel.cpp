// The recordings screen's tool-bar buttons: the stream, one-screen, live,
// pause and remember taps, and the taps the other panels own.
#include "app/playback/recordings/zq_recordings_tool_buttons_panel.h"

#include "app/foundation/qmtk_presenter.h"
#include "app/kit/screens/zq_kit_view_support.h"
#include "app/playback/screens/zq_record_live_jump.h"
#include "app/playback/zq_recordings_screen_panels.h"
#include "platform/foundation/localizer.h"
#include "platform/foundation/logger.h"
#include "platform/ui/view_controller.h"

namespace {

std::string toolText(const char *key) { return platform::Localizer::localizedString(key); }

}  // namespace

ZQRecordingsToolButtonsPanel::ZQRecordingsToolButtonsPanel(
    std::unique_ptr<ZQRecordingsToolButtonsHost> host)
    : host_(std::move(host)) {}

// The overloads are told apart by their interface types. An object that implements the interfaces
// of both two-argument forms must be cast at the call.
void ZQRecordingsToolButtonsPanel::wire(ZQRecordingsOnePaneSwitch &onePane,
                                        ZQRecordingsPanePause &pause) {
  onePane_ = &onePane;
  pause_ = &pause;
}

void ZQRecordingsToolButtonsPanel::wire(ZQRecordingsSpeedSelectorTap &speed,
                                        ZQRecordingsSoundTap &sound,
                                        ZQRecordingsSegmentsTap &segments,
                                        ZQRecordingsPictureTaps &pictures,
                                        ZQRecordingsCalendarTap &calendar,
                                        ZQRecordingsRecordTypesTap &recordTypes) {
  speed_ = &speed;
  sound_ = &sound;
  segments_ = &segments;
  pictures_ = &pictures;
  calendar_ = &calendar;
  recordTypes_ = &recordTypes;
}

void ZQRecordingsToolButtonsPanel::wire(ZQRecordingsPlayingGate &gate, ZQRecordingsPagePlay &page) {
  gate_ = &gate;
  page_ = &page;
}

void ZQRecordingsToolButtonsPanel::wire(ZQRecordingsNoticesStop &notices) { notices_ = &notices; }

ZQRecordingsToolButtonsPanel::~ZQRecordingsToolButtonsPanel() = default;

// ------------------------------------------------------------- stream

void ZQRecordingsToolButtonsPanel::onStreamButtonClick() {
  const auto pane = host_->selectedPane();
  // An empty pane is refused first, because the steps below read channelInfo without another
  // check.
  if (!pane || pane->cellStatus.load() == 0 || !pane->channelInfo) {
    QMTKToast::showWarnWithText(toolText("请添加设备！"));
    return;
  }
  if (pane->isPause) {
    QMTKToast::showWarnWithText(toolText("正在加载中，请稍后"));
    return;
  }
  // Worked out before the change flag is read, so the value goes unused when a change is running.
  // For a channel on type 3 the next type is 1.
  const int32_t type = zq_playback::zqRecordingsNextStreamType(
      pane->channelInfo->previewInfoBean()->recordingStreamType());
  // One change at a time: the pane's restart clears the flag when it ends.
  if (host_->streamChanging()) {
    APP_LOG_INFO("stream change still running: tap ignored");
    return;
  }
  // Set before the page is asked, so a second tap during the restart is turned away above. This
  // panel does not clear the flag itself.
  host_->setStreamChanging(true);
  if (page_) page_->actionStreamButtonWithStreamType(type);
}

void ZQRecordingsToolButtonsPanel::onScreenButtonClick() {
  const auto model = host_->model();
  // Without a model the switch is asked for item 0.
  if (onePane_) onePane_->switchOnePane(model ? model->getSelectIndex() : 0);
}

// --------------------------------------------------------------- live

void ZQRecordingsToolButtonsPanel::onLiveButtonClick() {
  const auto pane = host_->selectedPane();
  const zq_record_live::Channel channel = pane ? pane->channelInfo : nullptr;
  // With no selected pane the channel is null here, and mayWatchLive decides on that null. What
  // follows reads the live channel without a null check, so this test has to stay ahead of it.
  if (!zq_record_live::mayWatchLive(channel)) return;
  const zq_record_live::Channel bean = zq_record_live::liveChannel(channel);
  if (notices_) notices_->stopObserving();
  // An empty device id takes the unbound path: the section is made from an empty channel and shown
  // at once, with no loading indicator and no early load of its first screen.
  const bool bound = !bean->deviceId().empty();
  platform::ui::ViewController *section =
      zq_record_live::makeLiveSection(bound ? bean : zq_record_live::Channel());
  if (!section) return;
  if (!bound) {
    zq_record_live::showSection(host_->screen(), section);
    return;
  }
  QMTKProgressHUD::showLoading();
  // The first screen is loaded and sized while the loading indicator is up, so that work is done
  // before the section is shown.
  if (platform::ui::ViewController *first = zq_record_live::firstScreen(section)) {
    first->loadViewIfNeeded();
    first->resize(zqkit::screenSize());
  }
  QMTKProgressHUD::dismiss();
  zq_record_live::showSection(host_->screen(), section);
}

// ------------------------------------------------------ pause, remember

void ZQRecordingsToolButtonsPanel::onPauseButtonClick() {
  // An unwired gate counts as not playing. The return comes before the speed selector is touched,
  // so a refused tap leaves an open selector open.
  if (!(gate_ && gate_->selectRecordCellIsPlaying(true))) return;
  if (speed_) speed_->closeSpeedSelector();
  if (pause_) pause_->pausePlayingRecordCell(host_->selectedPane());
}

void ZQRecordingsToolButtonsPanel::onRememberButtonClick() {
  // Closed ahead of the model check, so the selector closes even when there is no model to empty
  // or refill.
  if (speed_) speed_->closeSpeedSelector();
  const auto model = host_->model();
  if (!model) return;
  QMTKProgressHUD::showLoading();
  // The count covers the model's panes, not just the selected one: a single filled pane is enough
  // to make this tap empty the set instead of restoring it.
  if (model->getStuffCellNum() > 0) {
    // Saved as the remembered set, then emptied.
    model->clearCellList();
    host_->panesEmptied();
  } else {
    // The history is reloaded before its screen number is asked. That second call is made for its
    // effect on the selection, so pane 0 is selected after it and the page's play starts last, on
    // the restored panes.
    model->reloadHistoryCellList();
    model->getFavoritesScreenNumber();
    model->selectRecordCellWithIndex(0);
    if (page_) page_->recordCurrentPageCell();
  }
  // Both branches meet here: the indicator goes before the host redraws.
  QMTKProgressHUD::dismiss();
  host_->refresh();
}

// ------------------------------------------------- the other panels' taps

void ZQRecordingsToolButtonsPanel::onSpeedSelectButtonClick() {
  if (speed_) speed_->onSpeedSelectButtonClick();
}

void ZQRecordingsToolButtonsPanel::onSoundButtonClick() {
  if (sound_) sound_->onSoundButtonClick();
}

void ZQRecordingsToolButtonsPanel::onSectionRecordButtonClick() {
  if (segments_) segments_->onSectionRecordButtonClick();
}

void ZQRecordingsToolButtonsPanel::onCameraButtonClick() {
  if (pictures_) pictures_->onCameraButtonClick();
}

void ZQRecordingsToolButtonsPanel::onVideoButtonClick() {
  if (pictures_) pictures_->onVideoButtonClick();
}

// One override answers both base delegates, the tool bar's and the date pill's, so a change here
// affects the two buttons alike.
void ZQRecordingsToolButtonsPanel::onSearchButtonClick() {
  if (calendar_) calendar_->onSearchButtonClick();
}

void ZQRecordingsToolButtonsPanel::onAlarmEventButtonClick() {
  if (recordTypes_) recordTypes_->onAlarmEventButtonClick();
}
