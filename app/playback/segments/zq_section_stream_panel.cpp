// The segment playing screen's stream switch: the button, its state and
// the pane's restart on the chosen stream. The time the restart plays from
// is the playback rules' (zq_section_playing_search.h).
#include "app/playback/segments/zq_section_stream_panel.h"

#include "app/device_manager/zq_device_info_manager.h"
#include "app/foundation/zq_public_util.h"
#include "app/panes/screens/zq_live_collection_view_cell.h"
#include "app/panes/screens/zq_pane_player_view.h"
#include "app/playback/zq_section_playing_search.h"
#include "platform/foundation/dispatch.h"
#include "platform/foundation/logger.h"
#include "platform/foundation/main_queue.h"

using SectionStream = ZQSectionStreamPanel;

SectionStream::ZQSectionStreamPanel(QObject *parent, ZQSectionStreamHost &host)
    : QObject(parent), host_(host) {}

// Restarts still running hold this token weakly, so once it is gone their callbacks leave the
// panel alone. leave() may have dropped it already; a second reset does nothing.
SectionStream::~ZQSectionStreamPanel() { life_.reset(); }

void SectionStream::updateStreamStatus() {
  const Pane pane = host_.sectionPane();
  const auto channel = pane ? pane->channelInfo : nullptr;
  if (!channel || !streamButton_) return;
  // Streams 1 and 2 select the button and 3 clears it; with another value the button keeps the
  // state it had.
  const int32_t playing = channel->previewInfoBean()->recordingStreamTypePlaying();
  if (playing == 1 || playing == 2) streamButton_->setChecked(true);
  if (playing == 3) streamButton_->setChecked(false);
}

void SectionStream::onStreamButtonClick(QPushButton *) {
  if (peers_.zoom->sliderCloses()) return;
  streamButton_->setChecked(!streamButton_->isChecked());
  actionStreamButton(streamButton_, streamButton_->isChecked() ? 1 : 3);
}

void SectionStream::actionStreamButton(QPushButton *, int32_t streamType) {
  const Pane pane = host_.sectionPane();
  const auto channel = pane ? pane->channelInfo : nullptr;
  // Tested before the flag is taken, so a return here leaves isChangingStream as it was. Once the
  // exchange below has taken it, the callbacks given to restartRecord must clear it.
  if (!channel || channel->previewInfoBean()->recordingStreamTypePlaying() == streamType) return;
  // The exchange reads and sets the flag in one atomic step, so a drag play sharing it cannot
  // start between a test and a set.
  if (isChangingStream.exchange(true)) return;
  if (ZQLiveCollectionViewCell *cell = peers_.views->paneCell())
    cell->playerView->setIsAutoRotateBowl(false);
  peers_.pictures->endRecording();
  channel->previewInfoBean()->setRecordingStreamType(streamType);
  restartRecord(
      pane,
      [this] {
        peers_.controls->updateBarStatus();
        isChangingStream = false;
      },
      [this, life = lifeWeak_] {
        // This callback can run on the global queue with the panel already gone, so it tests the
        // token itself. The success one needs no test: restartRecord makes it on the main queue.
        if (life.lock()) isChangingStream = false;
      });
}

// The pane stopped and searched and played again from where it was: the
// dragged-to time after a drag, else the pane's playing time.
void SectionStream::restartRecord(const Pane &pane, std::function<void()> success,
                                  std::function<void()> error) {
  // What the worker needs is read here and captured by value, so the block below touches neither
  // host_ nor peers_. A null pane leaves the time unset and fails on the queue.
  const ZQSectionStreamHost::Model model = host_.sectionModel();
  std::string when;
  if (pane) {
    const auto &toDate = peers_.drive->dragTarget();
    when = pane->isDraged.load() && toDate
               ? ZQPublicUtil::getDateStringWithDate(*toDate)
               : zq_playback::zqSectionTimeString(pane->sectionSelectTime);
  }
  // The search after the stop runs on the global queue too; it reaches the
  // screen only through the main queue, for the screen may close meanwhile.
  const ZQSectionRecordsSearch search = peers_.records->search();
  platform::DispatchQueue::global()->async([life = lifeWeak_, model, pane, when, search,
                                            success = std::move(success),
                                            error = std::move(error)] {
    const auto fail = [&error] {
      if (error) error();
    };
    if (!pane || pane->cellStatus.load() == 0 || !pane->channelInfo || !model) return fail();
    const auto channel = pane->channelInfo;
    pane->hasVideoData = false;
    const auto device =
        ZQDeviceInfoManager::sharedInstance().deviceInfoByDeviceId(channel->deviceId());
    // Cleared before the stop, so that a code found right after it comes from the stop and not
    // from an earlier playback.
    channel->previewInfoBean()->setLastRecordErrorCode(0);
    model->stopPlayWithRecordCellBean(pane);
    pane->hasStartLive = false;
    if (channel->previewInfoBean()->lastRecordErrorCode() != 0) return fail();
    if (!device) {
      APP_LOG_INFO("%s [Line %d]\n\tStart Playback=>Device information does not exist",
                   __FUNCTION__, __LINE__);
      return fail();
    }
    pane->sectionVideoRecordList.removeAllObjects();
    search.timeToSpaceWithNewList(std::nullopt);
    search.getRecordListWithTime(when);
    // A search error is logged and no more: success is still queued, and with it the caller's flag
    // is cleared.
    if (const int32_t code = channel->previewInfoBean()->lastRecordErrorCode())
      APP_LOG_INFO("%s [Line %d]\n\tFailed to start playback => ErrorCode:%d", __FUNCTION__,
                   __LINE__, code);
    // The token is tested on the main queue, just before the call, because the panel can go while
    // the search runs.
    platform::mainQueue()->async([life, success] {
      if (life.lock() && success) success();
    });
  });
}
