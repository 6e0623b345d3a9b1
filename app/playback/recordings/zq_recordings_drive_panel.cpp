// What the recordings screen's five timers (time line, proofread, drag
// play) drive: the line following playback, the play time corrected from
// the devices, and the step that plays from where a drag of the line
// ended.
#include "app/playback/recordings/zq_recordings_drive_panel.h"

#include <QCoreApplication>
#include <QLabel>
#include <QThread>

#include "app/device_manager/zq_device_info_manager.h"
#include "app/foundation/qmtk_presenter.h"
#include "app/foundation/zq_public_util.h"
#include "app/panes/screens/zq_live_collection_view_cell.h"
#include "app/panes/screens/zq_live_pane_grid.h"
#include "app/playback/recordings/zq_recordings_speed_panel.h"
#include "app/playback/recordings/zq_recordings_time_line_panel.h"
#include "app/playback/widgets/zq_time_line_view.h"
#include "app/playback/zq_playback_speed.h"
#include "app/playback/zq_recordings_screen_time_line.h"
#include "app/system/zq_in_vms_managers.h"
#include "platform/foundation/dispatch.h"
#include "platform/foundation/localizer.h"
#include "platform/foundation/main_queue.h"

namespace {

// One handle of the three kinds is enough. The time line tick skips panes without one, as there is
// no stream to follow or to move.
bool drivePaneHasStream(const ZQChannelInfoBean &channel) {
  const auto preview = channel.previewInfoBean();
  return preview->recordStreamHandleSDK2() != 0 || preview->recordStreamHandleSDK3() ||
         preview->recordStreamHandleVMS();
}

}  // namespace

ZQRecordingsDrivePanel::ZQRecordingsDrivePanel(std::unique_ptr<ZQRecordingsDriveHost> host)
    : host_(std::move(host)) {}

ZQRecordingsDrivePanel::~ZQRecordingsDrivePanel() = default;

// The pane's own device is preferred; the manager is asked by device id when the pane has none.
// The result can still be null, and the callers here then use 0 or an empty sdkType.
ZQRecordingsDrivePanel::Device ZQRecordingsDrivePanel::deviceOf(const Pane &pane) {
  if (!pane || !pane->channelInfo) return nullptr;
  if (Device d = pane->deviceInfo()) return d;
  return ZQDeviceInfoManager::sharedInstance().deviceInfoByDeviceId(pane->channelInfo->deviceId());
}

void ZQRecordingsDrivePanel::wire(ZQRecordingsMadeGrid &grid) { madeGrid_ = &grid; }

void ZQRecordingsDrivePanel::wire(ZQRecordingsSpeedSelector &speed) { speed_ = &speed; }

void ZQRecordingsDrivePanel::wire(ZQRecordingsPanePause &pause, ZQRecordingsPaneSearch &search,
                                  ZQRecordingsTimerSwitches &timers) {
  pause_ = &pause;
  search_ = &search;
  timers_ = &timers;
}

// Returns 0 when the pane, the device or the platform record is missing, so callers can pass the
// result on without a test of their own.
int32_t ZQRecordingsDrivePanel::vmsAccessProtocol(const Pane &pane, const Device &device) {
  if (!pane || !pane->channelInfo || !device) return 0;
  const auto record = ZQInVmsDeviceInfoManager::sharedInstance().inVmsDeviceInfoBeanV2ByVmsDeviceId(
      device->deviceId(), pane->channelInfo->channelDetailInfo()->vmsDevId());
  return record ? record->accessProtocol() : 0;
}

// ------------------------------------------------------------ is playing

bool ZQRecordingsDrivePanel::getRecordIsPlaying(const ZQRecordingViewDataBean *pane) {
  if (!pane || pane->cellStatus.load() == 0) return false;
  // The pane's view decides, where it is shown; its widgets are read on the
  // main thread only (the model asks from its queues too).
  const bool onMain = QCoreApplication::instance() &&
                      QThread::currentThread() == QCoreApplication::instance()->thread();
  // Off the main thread both grid and model stay null, so the view check is skipped and the answer
  // rests on isPause alone.
  ZQLivePaneGrid *grid = onMain ? (madeGrid_ ? madeGrid_->madeGrid() : nullptr) : nullptr;
  const Model model = onMain ? host_->model() : nullptr;
  if (grid && model) {
    for (const Pane &p : model->getRecordCellList()) {
      if (p.get() != pane) continue;
      // With a cell on show, the pane plays if its error label exists and is empty and it is not
      // paused. A pane found without a cell falls through to the isPause answer.
      if (ZQLiveCollectionViewCell *cell = grid->cellForItem(model->getIndex(p)))
        return cell->errorLabel && cell->errorLabel->text().isEmpty() && !pane->isPause;
      break;
    }
  }
  return !pane->isPause;
}

// ---------------------------------------------------- following playback

void ZQRecordingsDrivePanel::timeLineTimerHander() {
  const Model model = host_->model();
  if (!model) return;
  const Pane selected = host_->selectedPane();
  // Each playing pane of the page is checked for the end of its segment, but the line moves for
  // the selected pane alone. Panes that are paused, in error or without a stream are passed over.
  for (const Pane &pane : model->getCurrentPageCellList()) {
    const Channel channel = pane ? pane->channelInfo : nullptr;
    if (!channel || !getRecordIsPlaying(pane.get()) ||
        channel->previewInfoBean()->lastRecordErrorCode() != 0 || !drivePaneHasStream(*channel))
      continue;
    if (pane == selected) {
      ZQTimeLineView *line = host_->timeLine().line_();
      // One tick lowers the offset by stepLength, and update() asks Qt to repaint the line at its
      // new place.
      line->setXOffset(line->xOffset() - host_->timeLine().stepLength);
      line->update();
    }
    // With a segment that stops at 1000, a selectDate of 999 leaves the pane alone, while 1000 or
    // more counts as played out and goes on below.
    const std::shared_ptr<ZQFindData> current = pane->videoRecord;
    if (!current || !current->stopDate || !pane->selectDate ||
        *pane->selectDate < *current->stopDate)
      continue;
    // The segment has been played out.
    const ZQFindData::List list = pane->videoRecordList.snapshot();
    // The index is valid for this snapshot only, so the segment is taken from the same list and
    // not from the pane's live one.
    const std::optional<size_t> next = zq_playback::zqRecordingsNextSegment(list, current);
    if (!next) {
      // Nothing follows the finished segment: the line stops and the pane's record files are
      // queried again.
      if (timers_) timers_->closeTimeLineTimer();
      pane->hasVideoData = false;
      if (search_) search_->queryRecordFile(pane, true);
      continue;
    }
    const std::shared_ptr<ZQFindData> segment = list[*next];
    // Both fields move on before any device work is queued. Otherwise the next tick would compare
    // with the finished segment again and start a second change.
    pane->videoRecord = segment;
    pane->selectDate = segment->startDate;
    const Device device = deviceOf(pane);
    const std::weak_ptr<int> life = life_;
    if (zq_playback::zqRecordingsSegmentChangeRestarts(device ? device->DVRType() : 0,
                                                       vmsAccessProtocol(pane, device))) {
      // The old stream is stopped here, before the start is queued, so the new one cannot begin
      // first. The queued task holds the pane and the model alive.
      model->stopRecordWithArray({pane});
      platform::DispatchQueue::global()->async([this, life, model, pane] {
        model->startPlayWithRecordCellBean(pane);
        // The start is not given a speed here, so a pane at another speed has it sent again, after
        // the start has returned and on the main queue.
        if (pane->currentSpeed.load() == zq_playback::kZQPlaybackSpeedNormal) return;
        platform::mainQueue()->async([this, life, pane] {
          if (life.lock() && speed_) speed_->setSpeedWithRecordCell(pane);
        });
      });
    } else {
      // The start time is copied out, so the task needs neither the segment nor this panel.
      const tagVEXTALTime start = segment->startTime();
      platform::DispatchQueue::global()->async(
          [model, channel, start] { model->playbackControl_SetProgress(channel, start); });
    }
  }
}

// ------------------------------------------------------------ proofread

void ZQRecordingsDrivePanel::proofreadRecordPlayer() {
  // Works in three steps: the page's panes are listed here, their devices are asked on the global
  // queue, and the answers are stored on the main queue. A slow device therefore does not hold up
  // the screen.
  const Model model = host_->model();
  if (!model) return;
  const Panes panes = model->getCurrentPageCellList();
  const std::weak_ptr<int> life = life_;
  platform::DispatchQueue::global()->async([this, life, model, panes] {
    for (const Pane &pane : panes) {
      const Channel channel = pane ? pane->channelInfo : nullptr;
      if (!channel || !pane->hasVideoData) continue;
      // The callback writes to this local and the flag is tested straight after the call, so the
      // callback has to run before the call returns. A failed read leaves the pane's time
      // unchanged.
      bool read = false;
      const tagVEXTALTime position =
          model->playbackControl_GetProgess(channel, [&read](bool ok) { read = ok; });
      if (!read) continue;
      const std::optional<Date> date = ZQPublicUtil::getDateWithTime(position);
      if (!date) continue;
      platform::mainQueue()->async([this, life, pane, position, date] {
        if (!life.lock()) return;
        // selectDate and selectTime describe the same moment and are written together. The
        // selection is looked up now, since it may have changed while the device was asked.
        pane->selectDate = date;
        pane->selectTime = position;
        if (pane == host_->selectedPane()) host_->timeLine().updateMiddleTimeOfTimeView(date);
      });
    }
  });
}

// ------------------------------------------------------------ drag play

void ZQRecordingsDrivePanel::dragPlay() {
  const Pane pane = host_->selectedPane();
  const Model model = host_->model();
  const Device device = deviceOf(pane);
  const std::string sdkType = device ? device->sdkType() : std::string();
  // Each way out of dragPlay goes through this: the line follows playback again and the drag timer
  // ends, so one drag leads to one pass.
  const auto leave = [this] {
    if (timers_) timers_->startTimeLineTimer();
    if (timers_) timers_->closeDragPlayTimer();
  };
  if (!pane || !model || !pane->selectDate) return leave();
  const Channel channel = pane->channelInfo;
  const int32_t error = channel ? channel->previewInfoBean()->lastRecordErrorCode() : 0;
  // The flag is cleared on first sight, so it affects one drag. A pane that is not playing goes to
  // pausePlayingRecordCell, unless its last error is an SDK2 refusal, which takes the normal path
  // below.
  if (pane->isLongTimeNoTouch) {
    // Playback was stopped by the play-time limit.
    pane->isLongTimeNoTouch = false;
    if (!pane->isPlaying() && !zq_playback::zqRecordingsIsSdk2Refusal(error, sdkType)) {
      if (pause_) pause_->pausePlayingRecordCell(pane);
      return leave();
    }
  }
  const ZQFindData::List list = pane->videoRecordList.snapshot();
  const zq_playback::ZQDragPlayTarget target =
      zq_playback::zqRecordingsDragPlayTarget(list, *pane->selectDate);
  // While another change runs the drag is not acted on, but the timers are still switched. Both
  // exits after this point clear the flag set on the next line.
  if (host_->streamChanging()) return leave();
  host_->setStreamChanging(true);
  if (target.place == zq_playback::ZQDragPlayPlace::Outside) {
    model->stopRecordWithArray({pane});
    // Forgetting the segment keeps the time line tick from treating it as played out, as that tick
    // skips panes without a videoRecord.
    pane->videoRecord = nullptr;
    pane->isHasVideoFile = false;
    QMTKToast::showWithText(platform::Localizer::localizedString("该时间点没有录像"));
    host_->setStreamChanging(false);
    return leave();
  }
  if (target.place == zq_playback::ZQDragPlayPlace::InGap && target.next) {
    // A drop between two recordings goes to the next one. If that starts at 300 and the line was
    // left at 250, then the line, the device and selectDate are all moved to 300.
    host_->timeLine().updateMiddleTimeOfTimeView(target.next->startDate);
    const tagVEXTALTime start = target.next->startTime();
    platform::DispatchQueue::global()->async(
        [model, channel, start] { model->playbackControl_SetProgress(channel, start); });
    pane->selectDate = ZQPublicUtil::getDateWithTime(start);
  }
  // Read again because the gap case may have moved selectDate, and the conversion there can give
  // an empty value, which counts as 0.
  const Date at = pane->selectDate.value_or(0);
  if (const auto holding = zq_playback::zqRecordingsSegmentHolding(list, at))
    pane->videoRecord = holding;

  // Gathers what the choice of step depends on into one value, so the decision itself reads
  // neither panes nor devices.
  zq_playback::ZQDragPlayStream stream;
  stream.dvrType = device ? device->DVRType() : 0;
  stream.sdkType = sdkType;
  stream.isPlaying = pane->isPlaying();
  stream.isPause = pane->isPause;
  stream.lastRecordErrorCode = error;
  if (channel) {
    const auto preview = channel->previewInfoBean();
    stream.hasSdk2Handle = preview->recordStreamHandleSDK2() != 0;
    stream.hasSdk3Handle = preview->recordStreamHandleSDK3() != nullptr;
    stream.hasVmsHandle = preview->recordStreamHandleVMS() != nullptr;
  }
  stream.vmsAccessProtocol = vmsAccessProtocol(pane, device);
  // The stop time itself counts as past: with a last segment that stops at 400, 400 gives true and
  // 399 false. An empty list gives false.
  stream.pastLastSegment =
      !list.empty() && list.back() && list.back()->stopDate && !(at < *list.back()->stopDate);
  switch (zq_playback::zqRecordingsDragPlayStreamStep(stream)) {
    case zq_playback::ZQDragPlayStreamStep::Keep:
    case zq_playback::ZQDragPlayStreamStep::Leave: break;
    case zq_playback::ZQDragPlayStreamStep::LeaveNoPicture: pane->hasVideoData = false; break;
    case zq_playback::ZQDragPlayStreamStep::Restart: {
      // While this is false proofreadRecordPlayer skips the pane, so the old stream's position is
      // not read back over the time just dragged to.
      pane->hasVideoData = false;
      const std::weak_ptr<int> life = life_;
      platform::DispatchQueue::global()->async([this, life, model, pane] {
        // Stop and start share one task to keep their order. The line's timer is started once more
        // on the main queue when the start has returned.
        model->stopPlayWithRecordCellBean(pane);
        pane->hasVideoData = false;
        pane->isHasVideoFile = true;
        model->startPlayWithRecordCellBean(pane);
        platform::mainQueue()->async([this, life] {
          if (life.lock() && timers_) timers_->startTimeLineTimer();
        });
      });
      break;
    }
  }
  host_->setStreamChanging(false);
  leave();
}
