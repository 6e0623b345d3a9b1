/*
 * Keeps four playback panes, finds the recordings around each pane's selected time, and starts,
 * stops and steers their streams through the player and the call path of the device. A start batch
 * logs the devices in and queues one query per bound pane; the query fills the pane's segment
 * list, picks a segment and goes straight on to the start, while stops run on a queue of their
 * own. stateLock_ guards the selection, screen model and settings, playLock_ puts batches one
 * after another, and each channel's recordStreamLock covers a single start or stop. A start and a
 * stop that collide don't wait: they leave a flag on the channel, which the running one reads when
 * it ends. The pane set can also be saved in process memory and rebuilt later from the stored
 * channels.
 */
#include "app/playback/zq_record_manager_stand_in.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <thread>

#include "app/device/zq_device_info_manager.h"
#include "app/foundation/zq_public_util.h"
#include "app/live/zq_play_time_alert_tool.h"
#include "app/playback/zq_playback_speed.h"
#include "app/playback/zq_record_month_search.h"
#include "app/playback/zq_record_paths.h"
#include "app/playback/zq_record_player.h"
#include "app/system/zq_channel_info_manger.h"
#include "platform/foundation/clock.h"
#include "platform/foundation/dispatch.h"
#include "platform/foundation/logger.h"
#include "platform/foundation/main_queue.h"

namespace zq_playback {

namespace {

using StandInPane = ZQRecordManager::Pane;

// Values of a channel's recordStreamState. A start goes through Starting to Playing, or back to
// Idle if an error code is set; a stop goes through Stopping to Idle. The state is written with
// recordStreamLock held, but is also read by callers that failed to get the lock.
constexpr int64_t kStandInIdle = 0, kStandInStarting = 1, kStandInStopping = 2, kStandInPlaying = 3;
// Put in lastErrorCode by searchWindow when the pane has no device, so that an empty result can be
// told from a search that found nothing.
constexpr int32_t kStandInNoDevice = 103;
constexpr int32_t kStandInPlaybackRight = 2;
constexpr int32_t kStandInDvrPlatform = 2;
// Error codes, one for the SDK3 path and one for the other non-Platform path, that
// playbackControl_SetProgress leaves in place even when the jump itself reports success.
constexpr int32_t kStandInSdk3Kept = 1544;
constexpr int32_t kStandInSdk2Kept = 2287;
// Seconds on each side of the chosen time, so a pane set to 12:00 gets the range 10:00 to 14:00.
constexpr double kStandInRecordWindow = 7200;
// Wait between a successful jump and marking it as succeeded in setProgressAfterStart.
constexpr auto kStandInSettle = std::chrono::milliseconds(500);

tagVEXTALTime standInTime(ZQRecordManager::Date date) {
  return ZQPublicUtil::getGregorianTimeStructWithDate(date);
}

// A channel counts as open if any one of the three kinds of handle is set.
bool standInHoldsHandle(const ZQPreviewInfoBean &p) {
  return p.recordStreamHandleSDK3() || p.recordStreamHandleSDK2() != 0 || p.recordStreamHandleVMS();
}

// Whether a segment covers the date, both ends included.
bool standInCovers(const ZQFindData::List &list, ZQRecordManager::Date date) {
  // A segment that lacks either end can't cover anything and is passed over.
  for (const auto &seg : list)
    if (seg && seg->startDate && seg->stopDate && *seg->startDate <= date && date <= *seg->stopDate)
      return true;
  return false;
}

// Posted to the main queue without waiting, as starts run on a background queue and may still hold
// the stream lock here.
void standInStartPlayTimeCount() {
  platform::mainQueue()->async([] { ZQPlayTimeAlertTool::shareInstance().startCountPlayTime(); });
}

}  // namespace

// ---- life and pane list

ZQRecordManagerStandIn::ZQRecordManagerStandIn() = default;

// Built in two steps because the player is given a shared pointer to the model, and none exists
// while the constructor is still running.
std::shared_ptr<ZQRecordManagerStandIn> ZQRecordManagerStandIn::create() {
  std::shared_ptr<ZQRecordManagerStandIn> model(new ZQRecordManagerStandIn());
  model->player_ = ZQRecordPlayer::init(model);
  model->initRecordCellList();
  return model;
}

ZQRecordManagerStandIn::~ZQRecordManagerStandIn() {
  if (player_) player_->reset();
}

void ZQRecordManagerStandIn::setSearchHalfSpan(double seconds) {
  std::lock_guard<std::mutex> hold(stateLock_);
  searchHalfSpan_ = seconds;
}

// cellStatus 0 marks an empty pane and 1 a pane with a channel bound to it. videoRecord starts as
// an empty object rather than null.
StandInPane ZQRecordManagerStandIn::newEmptyPane() {
  auto pane = std::make_shared<ZQRecordingViewDataBean>();
  pane->cellStatus = 0;
  pane->currentSpeed = kZQPlaybackSpeedNormal;
  pane->videoRecord = std::make_shared<ZQFindData>();
  return pane;
}

// Swaps in four new panes in one call. Pane pointers taken earlier stay valid but no longer belong
// to the list, so a selection that pointed at one of them falls back to the first pane in
// getSelectIndex.
void ZQRecordManagerStandIn::initRecordCellList() {
  Panes panes;
  for (int i = 0; i < 4; ++i) panes.push_back(newEmptyPane());
  recordCellList_.resetObjectsFromArray(panes);
}

void ZQRecordManagerStandIn::waitUntilQueuesAreIdle() {
  // A stop may queue a start and a start a stop: wait until all stay empty.
  for (;;) {
    queryAndPlaybackQueue_.waitUntilAllOperationsAreFinished();
    startPlaybackQueue_.waitUntilAllOperationsAreFinished();
    stopPlaybackQueue_.waitUntilAllOperationsAreFinished();
    // Work finished on a later queue may have added to one already waited for, so all three counts
    // are checked again before returning.
    if (queryAndPlaybackQueue_.operationCount() == 0 && startPlaybackQueue_.operationCount() == 0 &&
        stopPlaybackQueue_.operationCount() == 0)
      return;
  }
}

// The vector is a copy, but its pointers lead to the live panes: changing a pane through it
// changes the pane in the list.
ZQRecordManager::Panes ZQRecordManagerStandIn::getRecordCellList() {
  return recordCellList_.snapshot();
}

// The page follows from the selection. With one pane per page and pane 2 selected, the page is 2
// and holds pane 2; with four per page, the page is 0 and holds panes 0 to 3. A page that runs
// past the end of the list is cut short.
ZQRecordManager::Panes ZQRecordManagerStandIn::getCurrentPageCellList() {
  const Panes all = getRecordCellList();
  const int64_t n = screenModel();
  const int64_t first = n * getCurrentPageNum();
  Panes page;
  for (int64_t i = first; i < first + n && i < static_cast<int64_t>(all.size()); ++i)
    page.push_back(all[static_cast<size_t>(i)]);
  return page;
}

int32_t ZQRecordManagerStandIn::getCurrentPageNum() {
  const int64_t n = screenModel();
  // A screen model of 0 gives page 0 and avoids a division by zero.
  return n == 0 ? 0 : static_cast<int32_t>(getSelectIndex() / n);
}

StandInPane ZQRecordManagerStandIn::getSelectRecordCell() {
  // Called for its side effect: it moves a selection that has left the list to the first pane. It
  // must come before the lock below, since it takes stateLock_ itself and a std::mutex can't be
  // locked twice by one thread.
  getSelectIndex();
  std::lock_guard<std::mutex> hold(stateLock_);
  return selectRecordCell_;
}

// The selection is kept as a pane, not as a number, so it follows the pane through an exchange:
// select pane 0, exchange 0 and 2, and this returns 2. If the selected pane is gone, the first one
// takes over; an empty list also gives 0.
int64_t ZQRecordManagerStandIn::getSelectIndex() {
  std::lock_guard<std::mutex> hold(stateLock_);
  const int32_t at = recordCellList_.indexOfObject(selectRecordCell_);
  if (at >= 0) return at;
  if (recordCellList_.count() > 0) selectRecordCell_ = recordCellList_.objectAtIndex(0);
  return 0;
}

// 0 stands both for the first pane and for a pane that isn't in the list.
int64_t ZQRecordManagerStandIn::getIndex(const Pane &pane) {
  const int32_t at = recordCellList_.indexOfObject(pane);
  return at < 0 ? 0 : at;
}

int64_t ZQRecordManagerStandIn::getStuffCellNum() {
  int64_t n = 0;
  for (const Pane &pane : getRecordCellList())
    if (pane->cellStatus.load() == 1) ++n;
  return n;
}

ZQRecordManager::Panes ZQRecordManagerStandIn::getPlayingCellList() {
  Panes playing;
  for (const Pane &pane : getCurrentPageCellList())
    if (pane->isPlaying()) playing.push_back(pane);
  return playing;
}

// Keeps the order of the panes but leaves out null and empty ones, so positions in the result
// don't match positions in the input.
std::vector<ZQRecordManager::Channel> ZQRecordManagerStandIn::channelListFromCellList(
    const Panes &panes) {
  std::vector<Channel> channels;
  for (const Pane &pane : panes)
    if (pane && pane->cellStatus.load() == 1 && pane->channelInfo)
      channels.push_back(pane->channelInfo);
  return channels;
}

bool ZQRecordManagerStandIn::selectRecordCellWithIndex(int64_t index) {
  if (index < 0 || index >= recordCellList_.count()) {
    APP_LOG_INFO("Start playback=>Subscript (%li) out of bounds", static_cast<long>(index));
    return false;
  }
  std::lock_guard<std::mutex> hold(stateLock_);
  selectRecordCell_ = recordCellList_.objectAtIndex(static_cast<unsigned long>(index));
  return true;
}

void ZQRecordManagerStandIn::exchangeLiveCellAtIndex(int64_t i, int64_t j) {
  // Checked before the casts below, where -1 would turn into a huge unsigned index.
  if (i < 0 || j < 0) return;
  recordCellList_.exchangeObjectAtIndex(static_cast<unsigned long>(i),
                                        static_cast<unsigned long>(j));
}

// Accepts an index on the current page and refuses others. The pane is replaced rather than
// removed, so the remaining panes keep their indexes and the list keeps its length.
void ZQRecordManagerStandIn::deleteVideoCellWithIndex(int64_t index) {
  if (index < 0 || index >= recordCellList_.count()) return;
  const int64_t n = screenModel();
  const int64_t first = n * getCurrentPageNum();
  if (index < first || index >= first + n) {
    APP_LOG_INFO("Illegal Delete");
    return;
  }
  const Pane pane = recordCellList_.objectAtIndex(static_cast<unsigned long>(index));
  // Recording and sound end within this call, before the stream's stop is queued. The queued stop
  // holds the old pane, which therefore outlives its replacement in the list.
  stopSoundAndRecordWithArray({pane});
  stopRecordWithArray({pane});
  recordCellList_.replaceObjectAtIndex(static_cast<unsigned long>(index), newEmptyPane());
}

// Place k of the result takes the pane at the index that k maps to under the screen model. A
// mapped index outside the input is dropped, which can make the result shorter than the input.
ZQRecordManager::Panes ZQRecordManagerStandIn::sortRecordCellList(const Panes &panes,
                                                                  int32_t model) {
  Panes sorted;
  for (size_t k = 0; k < panes.size(); ++k) {
    const int32_t at = ZQPublicUtil::sortLiveIndexWithScreenModel(static_cast<int64_t>(k), model);
    if (at >= 0 && static_cast<size_t>(at) < panes.size())
      sorted.push_back(panes[static_cast<size_t>(at)]);
  }
  return sorted;
}

void ZQRecordManagerStandIn::recordCellLongTimeNoTouch(bool flag) {
  for (const Pane &pane : getPlayingCellList()) pane->isLongTimeNoTouch = flag;
}

// Takes stateLock_, so code that already holds that lock has to read screenModel_ directly.
int64_t ZQRecordManagerStandIn::screenModel() {
  std::lock_guard<std::mutex> hold(stateLock_);
  return screenModel_;
}

void ZQRecordManagerStandIn::setScreenModel(int64_t n) {
  std::lock_guard<std::mutex> hold(stateLock_);
  screenModel_ = n;
}

int64_t ZQRecordManagerStandIn::oldRecordIndexPath() {
  std::lock_guard<std::mutex> hold(stateLock_);
  return oldRecordIndexPath_;
}

void ZQRecordManagerStandIn::setOldRecordIndexPath(int64_t item) {
  std::lock_guard<std::mutex> hold(stateLock_);
  oldRecordIndexPath_ = item;
}

// Binds each channel to the first empty pane found from the start position on, in the order of the
// screen mapping. The position needn't move on between channels, because a pane filled for one is
// no longer empty for the next. When no empty pane is left, the channel is skipped without a
// message.
void ZQRecordManagerStandIn::addRecordCellListWithChannelInfoList(
    const std::vector<Channel> &channels, const std::string &selectTime, bool isSingleChannel,
    int64_t index) {
  const int32_t model = static_cast<int32_t>(screenModel());
  int64_t position = index;
  for (const Channel &channel : channels) {
    if (!channel) continue;
    // The old error is cleared before the duplicate check, so a channel that is already in a pane
    // gets a clean code as well.
    channel->previewInfoBean()->setLastErrorCode(0);
    bool held = false;
    for (const Pane &pane : getRecordCellList())
      if (pane->channelInfo && pane->channelInfo->isSame(*channel)) held = true;
    if (held) continue;
    if (isSingleChannel) position = ZQPublicUtil::sortLiveIndexWithScreenModel(position, model);
    const Panes panes = getRecordCellList();
    for (int64_t p = position; p < static_cast<int64_t>(panes.size()); ++p) {
      const int32_t at = ZQPublicUtil::sortLiveIndexWithScreenModel(p, model);
      if (at < 0 || static_cast<size_t>(at) >= panes.size()) continue;
      const Pane &pane = panes[static_cast<size_t>(at)];
      if (pane->cellStatus.load() != 0) continue;
      pane->cellStatus = 1;
      pane->channelInfo = channel;
      if (auto device = pane->deviceInfo())
        channel->previewInfoBean()->setRecordingStreamType(device->recordingStreamType());
      pane->isEnable = false;
      resetRecordCellBean(pane, selectTime);
      break;
    }
  }
}

// A time string that can't be parsed leaves the pane's date and range as they were. The range set
// here lasts until the first successful query, which replaces it with the span given by
// searchHalfSpan_.
void ZQRecordManagerStandIn::resetRecordCellBean(const Pane &pane, const std::string &selectTime) {
  const auto date = ZQPublicUtil::getDateWithGregorianDateString(selectTime);
  if (!pane || !date) return;
  pane->queryRangeStartDate = *date - kStandInRecordWindow;
  pane->queryRangeEndDate = *date + kStandInRecordWindow;
  pane->selectDate = *date;
}

// The rights are the channel list's: a pane's channel may be a copy that
// carries none (the live screen hands one over).
void ZQRecordManagerStandIn::clearNoPermissionChlRecordCellList() {
  const ZQChannelInfoManger &stored = *ZQChannelInfoManger::shareInstance();
  for (const Pane &pane : getRecordCellList()) {
    const auto channel = pane->channelInfo;
    if (!channel) continue;
    const auto record = stored.channelInfoWithDeviceId(
        channel->deviceId(), channel->channelDetailInfo()->channelIndex());
    // A channel that the stored list doesn't know is handled like one without the right: its pane
    // is emptied.
    if (record && record->hasPermissonType(kStandInPlaybackRight)) continue;
    // The pane is emptied in place instead of being replaced, so the selection and other pointers
    // to it still refer to a pane in the list.
    pane->cellStatus = 0;
    pane->currentSpeed = kZQPlaybackSpeedNormal;
    pane->videoRecord = std::make_shared<ZQFindData>();
    pane->videoRecordList.removeAllObjects();
    channel->previewInfoBean()->setLastRecordErrorCode(0);
    pane->channelInfo = nullptr;
  }
}

// ---- search and the start and stop of streams

void ZQRecordManagerStandIn::setPlayBackCompletionBlock(CompletionBlock block) {
  std::lock_guard<std::mutex> hold(stateLock_);
  completion_ = std::move(block);
}

void ZQRecordManagerStandIn::setTimeLineView(void *timeLineView) {
  std::lock_guard<std::mutex> hold(stateLock_);
  timeLineView_ = timeLineView;
}

// The block is copied under the lock and called after it is released, because it may call back
// into methods that take stateLock_. It runs on the caller's thread, which is the query queue's
// when a queued query ends here.
void ZQRecordManagerStandIn::callCompletion(const Pane &pane) {
  CompletionBlock block;
  {
    std::lock_guard<std::mutex> hold(stateLock_);
    block = completion_;
  }
  if (block) block(pane);
}

// Returns an empty list both when nothing was recorded and when the search couldn't run. Callers
// that need to know the difference look at the channel's lastErrorCode.
ZQFindData::List ZQRecordManagerStandIn::searchWindow(const Pane &pane, Date start, Date end) {
  ZQFindData::List found;
  const auto channel = pane->channelInfo;
  const auto device = pane->deviceInfo();
  if (!channel) return found;
  if (!device) {
    channel->previewInfoBean()->setLastErrorCode(kStandInNoDevice);
    return found;
  }
  ZQRecordPathCalls::current().query(recordPathOfDevice(*device), found, channel, device,
                                     standInTime(start), standInTime(end));
  return found;
}

// Picks the segment to play. With segments 10 to 20 and 30 to 40, time 15 gives the first, time 25
// gives the second and moves selectDate to 30, and time 50 gives the last with selectDate left at
// 50. The next segment is the first match in list order, so the list should run from early to
// late.
std::shared_ptr<ZQFindData> ZQRecordManagerStandIn::findDataForPane(ZQRecordingViewDataBean &pane) {
  const auto list = pane.videoRecordList.snapshot();
  if (!pane.selectDate) return list.empty() ? nullptr : list.back();
  const Date at = *pane.selectDate;
  for (const auto &seg : list) {
    // Both ends are excluded. A time equal to a start is caught by the next loop, and a time equal
    // to an end moves on to the following recording.
    if (seg->startDate && seg->stopDate && *seg->startDate < at && at < *seg->stopDate) {
      seg->setSelectTime(standInTime(at));
      return seg;
    }
  }
  for (const auto &seg : list) {
    if (seg->startDate && *seg->startDate >= at) {
      pane.selectDate = *seg->startDate;  // on to the next recording
      return seg;
    }
  }
  return list.empty() ? nullptr : list.back();
}

// Starts a batch and returns before the queries have run. It takes playLock_, as the stop batch
// does, so neither may be called with that lock held.
void ZQRecordManagerStandIn::startQueryRecordWithArray(const Panes &panes) {
  std::lock_guard<std::mutex> hold(playLock_);
  // Drops the queries still waiting from earlier batches, also those for panes that aren't part of
  // this one.
  queryAndPlaybackQueue_.cancelAllOperations();
  const auto channels = channelListFromCellList(panes);
  auto &devices = ZQDeviceInfoManager::sharedInstance();
  // The devices are told about the channels and logged in before any query is queued, since the
  // queries go to those devices.
  devices.liveingOrRecordPlayingChannelList(channels, false, true);
  devices.loginPlayingChannelList(channels);
  for (const Pane &pane : panes) {
    if (!pane || pane->cellStatus.load() == 0) continue;
    // The operation holds the model and the pane, so both outlive the caller and any replacement
    // of the pane in the list.
    queryAndPlaybackQueue_.addOperation(
        [self = shared_from_this(), pane] { self->queryVideoRecordWithCellBean(pane); });
  }
}

// Runs on the query queue: searches around the selected time, stores the result, then either
// starts the stream on the same thread or reports through the completion block that there is no
// video.
void ZQRecordManagerStandIn::queryVideoRecordWithCellBean(const Pane &pane) {
  if (!pane) return;
  double half = 0;
  {
    std::lock_guard<std::mutex> hold(stateLock_);
    // Read once, so the window searched and the range stored below use the same span even if the
    // setting changes meanwhile.
    half = searchHalfSpan_;
  }
  const auto selected = pane->selectDate;
  const ZQFindData::List found =
      selected ? searchWindow(pane, *selected - half, *selected + half) : ZQFindData::List{};
  if (found.empty()) {
    pane->isHasVideoFile = false;
    callCompletion(pane);
    return;
  }
  // Uses the time selected at the start, because findDataForPane may move pane->selectDate to the
  // next recording.
  pane->queryRangeStartDate = *selected - half;
  pane->queryRangeEndDate = *selected + half;
  pane->videoRecordList.addObjectsFromArray(found);
  pane->videoRecord = findDataForPane(*pane);
  pane->isHasVideoFile = true;
  const auto segment = pane->videoRecord;
  // Fails when findDataForPane fell back to the last segment and the selected time lies after it.
  // Time 50 with a last segment ending at 40 counts as no video.
  if (segment && segment->stopDate && pane->selectDate && *pane->selectDate <= *segment->stopDate) {
    startPlayWithRecordCellBean(pane);
    return;
  }
  pane->isHasVideoFile = false;
  callCompletion(pane);
}

// Widens the range already searched by querying just the missing parts. With 100 to 200 searched
// and 50 to 250 asked for, it queries 50 to 100 and 200 to 250. The block is called before this
// returns, with an empty list if nothing new was found, but not at all if the pane or its channel
// is missing.
void ZQRecordManagerStandIn::checkRecordListWithPlaybackCell(const Pane &pane, Date selectDate,
                                                             Date startDate, Date endDate,
                                                             ListBlock completed) {
  if (!pane || !pane->channelInfo) return;
  // Without a range yet, it starts as a single point at selectDate, and the two searches together
  // then cover the whole span asked for.
  if (!pane->queryRangeStartDate) pane->queryRangeStartDate = selectDate;
  if (!pane->queryRangeEndDate) pane->queryRangeEndDate = selectDate;
  const auto preview = pane->channelInfo->previewInfoBean();
  ZQFindData::List fresh;
  if (startDate < *pane->queryRangeStartDate) {
    const auto left = searchWindow(pane, startDate, *pane->queryRangeStartDate);
    fresh.insert(fresh.end(), left.begin(), left.end());
    // The edge moves outward if no error is set. After a failure it stays, so the next call asks
    // for the same part again.
    if (preview->lastErrorCode() == 0) pane->queryRangeStartDate = startDate;
  }
  if (endDate > *pane->queryRangeEndDate) {
    const auto right = searchWindow(pane, *pane->queryRangeEndDate, endDate);
    fresh.insert(fresh.end(), right.begin(), right.end());
    if (preview->lastErrorCode() == 0) pane->queryRangeEndDate = endDate;
  }
  if (!fresh.empty()) {
    // New records that begin first go before the old ones.
    const auto old = pane->videoRecordList.snapshot();
    // Without a first start date the old list counts as 0. If it is empty, both branches below
    // lead to the same list.
    const Date oldFirst = old.empty() || !old.front()->startDate ? 0 : *old.front()->startDate;
    const Date newFirst = fresh.front()->startDate.value_or(0);
    // Old records from 100 and new ones from 60 give new before old; new ones from 200 are
    // appended.
    if (oldFirst >= newFirst) {
      ZQFindData::List merged = fresh;
      merged.insert(merged.end(), old.begin(), old.end());
      pane->videoRecordList.resetObjectsFromArray(merged);
    } else {
      pane->videoRecordList.addObjectsFromArray(fresh);
    }
  }
  if (completed) completed(fresh);
}

// Jumps at once if the date lies in a known segment and a stream is open. If the date wasn't
// covered before, the jump comes after the search, once a new segment reaches it.
void ZQRecordManagerStandIn::checkRecordsWithPlaybackCell(const Pane &pane, Date selectDate,
                                                          Date startDate, Date endDate,
                                                          bool isNeedSetPragress,
                                                          ListBlock compBlock) {
  if (!pane || !pane->channelInfo) return;
  const auto channel = pane->channelInfo;
  const bool covered = standInCovers(pane->videoRecordList.snapshot(), selectDate);
  if (covered && isNeedSetPragress && standInHoldsHandle(*channel->previewInfoBean()))
    playbackControl_SetProgress(channel, standInTime(selectDate));
  // The lambda may capture by reference because the block is called before
  // checkRecordListWithPlaybackCell returns; storing it for later would leave the references
  // dangling.
  checkRecordListWithPlaybackCell(pane, selectDate, startDate, endDate,
                                  [&](const ZQFindData::List &fresh) {
                                    if (!fresh.empty() && !covered &&
                                        standInCovers(pane->videoRecordList.snapshot(), selectDate))
                                      playbackControl_SetProgress(channel, standInTime(selectDate));
                                    if (compBlock) compBlock(fresh);
                                  });
}

// Runs inside the start, with the channel's stream lock held. A start that left a record error
// returns at once, with the progress mark still false as the start set it.
void ZQRecordManagerStandIn::setProgressAfterStart(const Pane &pane, const Device &device) {
  const auto channel = pane->channelInfo;
  if (channel->previewInfoBean()->lastRecordErrorCode() != 0) return;
  if (device && device->DVRType() == kStandInDvrPlatform && device->isNeedSetProgress()) {
    // The mark is set after the pause, and just for a jump that worked. A failed jump leaves it
    // false, though the play time count still begins.
    if (pane->selectDate && playbackControl_SetProgress(channel, standInTime(*pane->selectDate))) {
      std::this_thread::sleep_for(kStandInSettle);
      channel->setIsSetProgressSucceed(true);
    }
  } else {
    channel->setIsSetProgressSucceed(true);
  }
  standInStartPlayTimeCount();
}

// Makes one attempt at the stream lock and doesn't wait for it. If another start or stop holds it,
// this leaves its wish in a flag and returns, so a queue thread isn't blocked for the length of a
// start.
void ZQRecordManagerStandIn::startPlayWithRecordCellBean(const Pane &pane) {
  if (!pane || !pane->channelInfo) return;
  const auto channel = pane->channelInfo;
  const auto preview = channel->previewInfoBean();
  const Device device = pane->deviceInfo();
  std::unique_lock<std::mutex> streamLock(channel->recordStreamLock, std::try_to_lock);
  const int64_t state = channel->recordStreamState();
  if (!streamLock.owns_lock()) {
    // A stop runs: it starts the pane again when it ends. A start runs: a
    // stop asked meanwhile is withdrawn.
    if (state == kStandInStopping) channel->setCancelStopPlayBack(true);
    if (channel->recordStreamState() == kStandInStarting && channel->cancelStartPlayBack())
      channel->setCancelStartPlayBack(false);
    return;
  }
  if (state == kStandInPlaying) {
    // Set before the old stream is stopped, so a stop arriving during the restart sees Starting
    // and leaves a request that is read below.
    channel->setRecordStreamState(kStandInStarting);
    player_->stopPlayback(pane);
  }
  channel->setRecordStreamState(kStandInStarting);
  channel->setIsSetProgressSucceed(false);
  player_->startPlayBackWithRecordCellBean(pane, pane->selectTime, device);
  setProgressAfterStart(pane, device);
  // Each path leaves its failure in one of the two codes.
  const bool started = preview->lastErrorCode() == 0 && preview->lastRecordErrorCode() == 0;
  channel->setRecordStreamState(started ? kStandInPlaying : kStandInIdle);
  // Released before the stop below, which tries the same lock: with it still held, the stop
  // couldn't take its normal path.
  streamLock.unlock();
  // A stop that came in during the start couldn't get the lock and set this flag, so it is carried
  // out now. The flag is cleared first, or the next start would be stopped too.
  if (started && channel->cancelStartPlayBack()) {
    channel->setCancelStartPlayBack(false);
    stopPlayWithRecordCellBean(pane);
    return;
  }
  // A speed chosen earlier, or restored from a saved set, is sent once the start is done. Normal
  // speed needs no call.
  if (pane->currentSpeed.load() != kZQPlaybackSpeedNormal)
    playbackControl_SetSpeed(channel, pane->currentSpeed.load());
  if (pane == getSelectRecordCell()) callCompletion(pane);
}

// Counterpart of the start, with the same single attempt at the lock. If a stop is running and a
// start has asked for a restart, a further stop withdraws that request, so the last wish wins and
// the pane stays stopped.
void ZQRecordManagerStandIn::stopPlayWithRecordCellBean(const Pane &pane) {
  if (!pane || !pane->channelInfo) return;
  const auto channel = pane->channelInfo;
  std::unique_lock<std::mutex> streamLock(channel->recordStreamLock, std::try_to_lock);
  if (!streamLock.owns_lock()) {
    const int64_t state = channel->recordStreamState();
    if (state == kStandInStarting)
      channel->setCancelStartPlayBack(true);
    else if (state == kStandInStopping && channel->cancelStopPlayBack())
      channel->setCancelStopPlayBack(false);
    player_->stopPlayback(pane);
    return;
  }
  channel->setRecordStreamState(kStandInStopping);
  player_->stopPlayback(pane);
  channel->setRecordStreamState(kStandInIdle);
  // The restart below tries this lock, so it has to be free by then.
  streamLock.unlock();
  if (channel->cancelStopPlayBack()) {
    channel->setCancelStopPlayBack(false);
    startPlayWithRecordCellBean(pane);
    callCompletion(pane);
  }
}

// Queues one stop per bound pane and returns before they have run; waitUntilQueuesAreIdle waits
// for them. Error codes are cleared right here, also for a pane that has a channel but is marked
// empty.
void ZQRecordManagerStandIn::stopRecordWithArray(const Panes &panes) {
  std::lock_guard<std::mutex> hold(playLock_);
  for (const Pane &pane : panes) {
    if (!pane) continue;
    if (pane->channelInfo) pane->channelInfo->previewInfoBean()->setLastErrorCode(0);
    if (pane->cellStatus.load() == 0) continue;
    stopPlaybackQueue_.addOperation(
        [self = shared_from_this(), pane] { self->stopPlayWithRecordCellBean(pane); });
  }
  ZQDeviceInfoManager::sharedInstance().liveingOrRecordPlayingChannelList(
      channelListFromCellList(panes), false, false);
}

// Calls the player directly on the caller's thread instead of queueing, and drops the segments
// found so far. The channel stays bound, so the pane can be queried again.
void ZQRecordManagerStandIn::playbackListControl_Stop(const Panes &panes) {
  std::lock_guard<std::mutex> hold(playLock_);
  for (const Pane &pane : panes) {
    if (!pane) continue;
    player_->stopPlayback(pane);
    pane->videoRecordList.removeAllObjects();
    pane->videoRecord = nullptr;
    pane->hasVideoData = false;
    pane->hasStreamData = false;
  }
}

void ZQRecordManagerStandIn::stopSoundAndRecordWithArray(const Panes &panes) {
  APP_LOG_INFO("stopSoundAndRecordWithArray=>%lu", static_cast<unsigned long>(panes.size()));
  for (const Pane &pane : panes) {
    if (!pane) continue;
    player_->stopRecordVideo(pane);
    pane->isRecording = false;
    // Takes no pane, so the sound is stopped whichever pane it belongs to. An empty list doesn't
    // reach this call and leaves the sound alone.
    player_->stopAudio();
    pane->isPlayAudio = false;
  }
}

// Queries again the bound panes of one device, after clearing their record error so that an old
// failure doesn't make the new start look failed.
void ZQRecordManagerStandIn::startPlayOfflineChannelWithDevice(const Device &device,
                                                               const std::string &) {
  if (!device) return;
  Panes back;
  for (const Pane &pane : getRecordCellList()) {
    const auto channel = pane->channelInfo;
    if (pane->cellStatus.load() == 0 || !channel || channel->deviceId() != device->deviceId())
      continue;
    channel->previewInfoBean()->setLastRecordErrorCode(0);
    back.push_back(pane);
  }
  // An empty batch would still cancel the queries waiting for other devices, so it isn't sent.
  if (!back.empty()) startQueryRecordWithArray(back);
}

// ---- playback controls, by the channel's path

namespace {

// The device of a pane's channel: the pane's own record, else the stored one.
ZQRecordManager::Device standInDeviceOf(const ZQRecordManager::Panes &panes,
                                        const ZQRecordManager::Channel &channel) {
  // Compares pointers: a copy of the channel doesn't match its pane and is looked up in the stored
  // list instead. Either way the result may be null, which callers check.
  for (const auto &pane : panes)
    if (pane->channelInfo == channel) return pane->deviceInfo();
  return ZQDeviceInfoManager::sharedInstance().deviceInfoByDeviceId(channel->deviceId());
}

}  // namespace

void ZQRecordManagerStandIn::playbackControl_SetSpeed(const Channel &channel, int64_t speed) {
  if (!channel) return;
  if (const auto device = standInDeviceOf(getRecordCellList(), channel))
    ZQRecordPathCalls::current().setSpeed(recordPathOfDevice(*device), channel, speed);
}

void ZQRecordManagerStandIn::playbackControl_Pause(const Channel &channel) {
  if (!channel) return;
  if (const auto device = standInDeviceOf(getRecordCellList(), channel))
    ZQRecordPathCalls::current().pause(recordPathOfDevice(*device), channel);
}

void ZQRecordManagerStandIn::playbackControl_Resume(const Channel &channel) {
  // A limitTime of 0 blocks resuming altogether, before any pane or stream is touched.
  if (!channel || ZQPlayTimeAlertTool::shareInstance().limitTime.load() == 0) return;
  for (const Pane &pane : getCurrentPageCellList())
    if (pane->channelInfo == channel) pane->isLongTimeNoTouch = false;
  const auto device = standInDeviceOf(getRecordCellList(), channel);
  if (!device) return;
  const auto preview = channel->previewInfoBean();
  const ZQRecordPath path = recordPathOfDevice(*device);
  // The SDK3 and SDK2 paths need an open handle of their own kind, while the Platform path goes
  // ahead without one. On other paths nothing is resumed.
  const bool open = path == ZQRecordPath::Platform ||
                    (path == ZQRecordPath::SDK3 && preview->recordStreamHandleSDK3()) ||
                    (path == ZQRecordPath::SDK2 && preview->recordStreamHandleSDK2() != 0);
  if (open) ZQRecordPathCalls::current().resume(path, channel);
  if (preview->lastRecordErrorCode() == 0) standInStartPlayTimeCount();
}

// Returns true if the stream really moved. The Platform path passes its result on as it is; the
// others also look at the error codes.
bool ZQRecordManagerStandIn::playbackControl_SetProgress(const Channel &channel,
                                                         const tagVEXTALTime &time) {
  if (!channel) return false;
  const auto device = standInDeviceOf(getRecordCellList(), channel);
  if (!device) return false;
  const ZQRecordPath path = recordPathOfDevice(*device);
  const bool moved = ZQRecordPathCalls::current().setProgress(path, channel, device, time);
  if (path == ZQRecordPath::Platform) return moved;
  // A stream the device cannot play keeps its code; no jump counts then.
  const auto preview = channel->previewInfoBean();
  const int32_t kept = path == ZQRecordPath::SDK3 ? kStandInSdk3Kept : kStandInSdk2Kept;
  // Checked before the codes are cleared below, which would otherwise wipe out the kept one. On
  // SDK3 with 1544 set, even a jump reported as done returns false.
  if (preview->lastRecordErrorCode() == kept || preview->lastErrorCode() == kept) return false;
  if (moved) {
    preview->setLastSectionErrorCode(0);
    // SDK3 has its failure cleared in lastRecordErrorCode and the other paths in lastErrorCode. A
    // start counts as successful when both are 0.
    if (path == ZQRecordPath::SDK3)
      preview->setLastRecordErrorCode(0);
    else
      preview->setLastErrorCode(0);
  }
  return moved;
}

tagVEXTALTime ZQRecordManagerStandIn::playbackControl_GetProgess(
    const Channel &channel, const std::function<void(bool)> &compBlock) {
  const auto device = channel ? standInDeviceOf(getRecordCellList(), channel) : nullptr;
  if (!device) {
    // The block is told about the failure before the empty time is returned, so a caller waiting
    // for it isn't left hanging.
    if (compBlock) compBlock(false);
    return {};
  }
  return ZQRecordPathCalls::current().getProgress(recordPathOfDevice(*device), channel, device,
                                                  compBlock);
}

// ---- month search, the burst count, clearing the panes

std::vector<int32_t> ZQRecordManagerStandIn::searchMonthRecord(const Pane &pane, int32_t year,
                                                               int32_t month) {
  // A missing pane, channel or device each ends in the same empty list, so an empty result doesn't
  // prove that the month has no recordings.
  const Channel channel = pane ? pane->channelInfo : nullptr;
  const Device device = channel ? standInDeviceOf(getRecordCellList(), channel) : nullptr;
  if (!device) return {};
  return zqSearchMonthRecord(*device, *channel, year, month);
}

int32_t ZQRecordManagerStandIn::captureNum() {
  std::lock_guard<std::mutex> hold(stateLock_);
  return captureNum_;
}

void ZQRecordManagerStandIn::setCaptureNum(int32_t n) {
  std::lock_guard<std::mutex> hold(stateLock_);
  captureNum_ = n;
}

// The set has to be saved first, because clearing replaces the panes it is built from.
void ZQRecordManagerStandIn::clearCellList() {
  favoritesCurrentCellList();
  clearNoFavoritesCellList();
}

// The queued stops hold the old panes, so the list can be refilled at once while the streams are
// still being closed.
void ZQRecordManagerStandIn::clearNoFavoritesCellList() {
  const Panes panes = getRecordCellList();
  stopSoundAndRecordWithArray(panes);
  stopRecordWithArray(panes);
  initRecordCellList();
  setOldRecordIndexPath(0);
}

// ---- pictures: snapshot bursts and the saved pane set

namespace {

// Function-local statics are built on first use, and the language makes that thread-safe. The
// saved set is shared by every model in the process and is lost when the process ends.
std::mutex &standInSavedLock() {
  static std::mutex lock;
  return lock;
}

// Hands out a reference to the shared set, so the caller must hold standInSavedLock for as long as
// it uses it.
std::optional<ZQRecordManagerStandIn::SavedPaneSet> &standInSaved() {
  static std::optional<ZQRecordManagerStandIn::SavedPaneSet> saved;
  return saved;
}

void standInKeepSaved(std::optional<ZQRecordManagerStandIn::SavedPaneSet> set) {
  std::lock_guard<std::mutex> hold(standInSavedLock());
  standInSaved() = std::move(set);
}

// Turns seconds since the clock's epoch into a time point, cut to the clock's tick: 1.5 becomes
// 1500 ms after the epoch. A missing date stays missing, here and in the reverse function below.
YYDate standInRowDate(std::optional<ZQRecordManager::Date> date) {
  if (!date) return std::nullopt;
  return std::chrono::system_clock::time_point(
      std::chrono::duration_cast<std::chrono::system_clock::duration>(
          std::chrono::duration<double>(*date)));
}

std::optional<ZQRecordManager::Date> standInPaneDate(const YYDate &date) {
  if (!date) return std::nullopt;
  return std::chrono::duration<double>(date->time_since_epoch()).count();
}

}  // namespace

// Lowers and reads the count under one lock and returns the new value: from 3, successive calls
// give 2, 1 and 0.
int32_t ZQRecordManagerStandIn::countCaptureDown_() {
  std::lock_guard<std::mutex> hold(stateLock_);
  return --captureNum_;
}

// Returns at once; the pictures are taken on a background queue and the result is delivered on the
// main queue. The buffer is passed as a bare pointer, so the caller has to keep it alive and leave
// it alone until compBlock runs.
void ZQRecordManagerStandIn::capturePictureWithrecordCell(const Pane &pane,
                                                          BowlImageBlock selectCell,
                                                          uint8_t *snapDisplayData,
                                                          size_t snapDisplayBytes,
                                                          CaptureBlock compBlock) {
  // The burst holds the model, not the screen: the screen may go meanwhile.
  auto self = shared_from_this();
  platform::DispatchQueue::global()->async([self, pane, selectCell = std::move(selectCell),
                                            snapDisplayData, snapDisplayBytes,
                                            compBlock = std::move(compBlock)] {
    const int32_t result = self->takeBurst_(pane, selectCell, snapDisplayData, snapDisplayBytes);
    platform::mainQueue()->syncAndWait([&] {
      if (compBlock) compBlock(result);
    });
  });
}

// Takes the pictures one by one and returns 1 or 0 for the last one that could be copied; a
// refused picture doesn't change the result. A null pane gives 0 without a pass.
int32_t ZQRecordManagerStandIn::takeBurst_(const Pane &pane, const BowlImageBlock &selectCell,
                                           uint8_t *buffer, size_t bytes) {
  int32_t result = 0;
  // The count is read again after each picture: the setting may change.
  for (int64_t pass = 0; pane && pass < ZQPublicUtil::storage().readCaptureNum(); ++pass) {
    // Taken before the copy, so the gap runs from the start of one picture to the start of the
    // next and the time spent saving is part of it.
    const double takenAt = platform::Clock::current()->uptime();
    int64_t w = 0, h = 0;
    bool copied = false;
    {
      // The size and the three planes are read under one lock, so they belong to the same frame.
      // The lock is released before the slow save and the wait for the main queue.
      std::lock_guard<std::mutex> hold(pane->lock);
      w = pane->picWith;
      h = pane->picHeight;
      // Packed I420 as the JPEG writer reads it; a size that the planes or
      // the buffer cannot hold is no picture.
      const int64_t luma = w * h, chroma = (w / 2) * (h / 2);
      // Chroma is a quarter of luma for even sizes: 640 by 480 needs 307200 bytes plus twice
      // 76800, which is 460800 in all. A smaller buffer means no copy.
      copied = buffer && luma > 0 && ZQStridedPicture::sizeFitsPanePlanes(w, h) &&
               static_cast<uint64_t>(luma + 2 * chroma) <= bytes;
      if (copied) {
        std::memcpy(buffer, pane->pucDataY(), static_cast<size_t>(luma));
        std::memcpy(buffer + luma, pane->pucDataU(), static_cast<size_t>(chroma));
        std::memcpy(buffer + luma + chroma, pane->pucDataV(), static_cast<size_t>(chroma));
      }
    }
    // Counts down for refused pictures too, as it decides below whether another gap is needed.
    const int32_t left = countCaptureDown_();
    if (copied) {
      std::vector<uint8_t> bowl;
      // The block runs on the main queue while this thread waits, so the burst must not itself run
      // on the main queue.
      if (selectCell) platform::mainQueue()->syncAndWait([&] { bowl = selectCell(); });
      const Device device = pane->deviceInfo();
      result = player_->snapPictureWithWidth(static_cast<int32_t>(w), static_cast<int32_t>(h),
                                             buffer, device && device->isHNVRDevice(),
                                             bowl.empty() ? nullptr : &bowl) == 1
                   ? 1
                   : 0;
    } else if (w != 0 || h != 0) {
      // A size of 0 by 0 means that there is no picture yet and isn't logged.
      APP_LOG_INFO("Snapshot=> picture %lldx%lld refused", static_cast<long long>(w),
                   static_cast<long long>(h));
    }
    // No wait after the last picture, when the count has reached 0.
    if (left >= 1) platform::Clock::waitUntilUptime(takenAt + kCaptureGapSeconds);
  }
  return result;
}

std::optional<ZQRecordManagerStandIn::SavedPaneSet> ZQRecordManagerStandIn::savedPaneSet() {
  std::lock_guard<std::mutex> hold(standInSavedLock());
  return standInSaved();
}

void ZQRecordManagerStandIn::setSavedPaneSetForTesting(std::optional<SavedPaneSet> set) {
  standInKeepSaved(std::move(set));
}

void ZQRecordManagerStandIn::clearRecordTempFavorites() { standInKeepSaved(std::nullopt); }

// Stores one row per bound pane, with its channel given by device id and channel index rather than
// by pointer, so a reload looks the channel up afresh.
void ZQRecordManagerStandIn::favoritesCurrentCellList() {
  const Panes panes = getRecordCellList();
  const int32_t model = static_cast<int32_t>(screenModel());
  double half = 0;
  {
    std::lock_guard<std::mutex> hold(stateLock_);
    half = searchHalfSpan_;
  }
  SavedPaneSet set;
  set.group.temp = 3;
  set.group.favoritesName = "JQViewRecordTemp";
  set.group.recordScreenNumber = model;
  set.group.currentPage = getCurrentPageNum();
  for (size_t position = 0; position < panes.size(); ++position) {
    const Pane &pane = panes[position];
    if (pane->cellStatus.load() == 0 || !pane->channelInfo) continue;
    const auto channel = pane->channelInfo;
    ZQFavoritesChannelBean row;
    // The position is mapped here and again by reloadHistoryCellList with the same screen number.
    // A pane returns to its old place if the second mapping undoes the first.
    row.cellIndex =
        ZQPublicUtil::sortLiveIndexWithScreenModel(static_cast<int64_t>(position), model);
    row.channelIndex = channel->channelDetailInfo()->channelIndex();
    row.channelName = channel->channelDetailInfo()->channelName();
    row.deviceId = channel->deviceId();
    row.recordingStreamType = channel->previewInfoBean()->recordingStreamType();
    row.selectTime = standInRowDate(pane->selectDate);
    // The window the time line shows around the play time.
    if (pane->selectDate) {
      // With a half span of 60 and a selected time of 1000, the row holds 940 to 1060.
      row.recordStartDate = standInRowDate(*pane->selectDate - half);
      row.recordEndDate = standInRowDate(*pane->selectDate + half);
    }
    row.gradutionState = pane->gradutionState.load();
    row.currentSpeed = pane->currentSpeed.load();
    row.cellStatus = pane->cellStatus.load();
    row.recordType = channel->currentRecordListTpye();
    set.rows.push_back(row);
  }
  // Nothing bound: the last set stays.
  if (set.rows.empty()) return;
  standInKeepSaved(std::move(set));
}

// Builds four new panes aside and swaps them in at the end, so readers of the list don't see a
// half-restored set. It doesn't start any stream.
void ZQRecordManagerStandIn::reloadHistoryCellList() {
  const std::optional<SavedPaneSet> set = savedPaneSet();
  if (!set) {
    APP_LOG_INFO("Reset cells with favorites=>The incoming parameter is empty");
    return;
  }
  const bool playbackSet = set->group.isRecordFavorites();
  int64_t k = playbackSet ? 0 : static_cast<int64_t>(set->rows.size());
  if (playbackSet)
    for (const auto &row : set->rows) k = std::max<int64_t>(k, row.cellIndex + 1);
  // A set with no usable rows leaves the present panes as they are.
  if (k <= 0) return;
  const int32_t perPage = playbackSet ? set->group.recordScreenNumber : 4;
  Panes panes;
  for (int i = 0; i < 4; ++i) panes.push_back(newEmptyPane());
  for (size_t i = 0; i < set->rows.size(); ++i) {
    const ZQFavoritesChannelBean &row = set->rows[i];
    const Channel channel = ZQChannelInfoManger::sharedInstance().channelInfoWithDeviceId(
        row.deviceId, row.channelIndex);
    // The channel may have been removed or lost its playback right since the set was saved; its
    // pane then stays empty.
    if (!channel || !channel->hasPermissonType(kStandInPlaybackRight)) continue;
    const int32_t at = ZQPublicUtil::sortLiveIndexWithScreenModel(
        playbackSet ? row.cellIndex : static_cast<int64_t>(i), perPage);
    if (at < 0 || at >= static_cast<int32_t>(panes.size())) continue;
    const Pane &pane = panes[static_cast<size_t>(at)];
    pane->channelInfo = channel;
    pane->cellStatus = 1;
    pane->selectDate = standInPaneDate(row.selectTime);
    if (pane->selectDate) pane->selectTime = standInTime(*pane->selectDate);
    pane->queryRangeStartDate = standInPaneDate(row.recordStartDate);
    pane->queryRangeEndDate = standInPaneDate(row.recordEndDate);
    pane->gradutionState = row.gradutionState;
    pane->currentSpeed = row.currentSpeed;
    channel->setCurrentRecordListTpye(row.recordType);
  }
  recordCellList_.resetObjectsFromArray(panes);
}

// Returns -1 without a set. It also selects the pane whose index equals the saved page: with one
// pane per page that is the pane shown, and with four the page is 0 and the first pane is taken.
// It belongs after the reload, which replaces the panes and would undo the selection.
int32_t ZQRecordManagerStandIn::getFavoritesScreenNumber() {
  const std::optional<SavedPaneSet> set = savedPaneSet();
  if (!set) return -1;
  selectRecordCellWithIndex(set->group.currentPage);
  return set->group.recordScreenNumber;
}

int32_t ZQRecordManagerStandIn::tempFavoritesChannelNum() {
  const std::optional<SavedPaneSet> set = savedPaneSet();
  return set ? static_cast<int32_t>(set->rows.size()) : 0;
}

// ---- navigation and panels

std::vector<ZQRecordManager::Channel> ZQRecordManagerStandIn::channelFlagListFromRecordCellList() {
  // Gives one entry per pane, with a blank one for an empty pane, so indexes match the pane list.
  // The entries are new objects, so changing them doesn't touch the channels in play.
  std::vector<Channel> flags;
  for (const Pane &pane : getRecordCellList()) {
    auto flag = std::make_shared<ZQChannelInfoBean>();
    if (const Channel channel = pane ? pane->channelInfo : nullptr) {
      flag->setDeviceId(channel->deviceId());
      flag->channelDetailInfo()->setChannelIndex(channel->channelDetailInfo()->channelIndex());
    }
    flags.push_back(flag);
  }
  return flags;
}

}  // namespace zq_playback
