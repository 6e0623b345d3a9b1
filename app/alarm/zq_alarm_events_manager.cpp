// The engine's timer, its in-memory list with the snapshot fetches, its
// notices and the events screen's linked actions. The polling itself is in
// zq_alarm_events_manager_polling.cpp.
#include "app/alarm/zq_alarm_events_manager.h"

#include <utility>

#include "app/foundation/zq_alarm_event_dao.h"

std::shared_ptr<ZQAlarmEventsManager> ZQAlarmEventsManager::sharedInstance() {
  static std::shared_ptr<ZQAlarmEventsManager> shared = create(zqAlarmEngineDefaultCalls());
  return shared;
}

std::shared_ptr<ZQAlarmEventsManager> ZQAlarmEventsManager::create(ZQAlarmEngineCalls calls) {
  return std::shared_ptr<ZQAlarmEventsManager>(new ZQAlarmEventsManager(std::move(calls)));
}

ZQAlarmEventsManager::ZQAlarmEventsManager(ZQAlarmEngineCalls calls) : calls_(std::move(calls)) {
  // The first load gives every event its picture record but starts no
  // snapshot fetch: the fetch queue does not exist yet.
  if (calls_.dao) {
    Events list = calls_.dao().queryAllAlarmEventList();
    for (const auto &event : list)
      if (event) event->picInfo = std::make_shared<ZQAlarmPicInfo>();
    alarmEvents_.resetObjectsFromArray(list);
  }
  loadAlarmPicQueue_ = std::make_shared<platform::OperationQueue>(20, "alarm snapshots");
}

ZQAlarmEventsManager::~ZQAlarmEventsManager() {
  // The main loop keeps a scheduled timer alive; it must not outlive us.
  if (alarmTimer_) alarmTimer_->invalidate();
}

void ZQAlarmEventsManager::log(const std::string &line) const {
  if (calls_.log) calls_.log(line);
}

// ------------------------------------------------------------------ timer

void ZQAlarmEventsManager::startAlarmTimerWithTimeInterval(double seconds) {
  std::lock_guard<std::mutex> g(timerMutex_);
  // The same interval keeps the running timer, so its next tick is not moved.
  if (alarmTimer_ && alarmTimer_->isValid() && alarmTimer_->interval() == seconds) return;
  if (alarmTimer_) alarmTimer_->invalidate();
  std::weak_ptr<ZQAlarmEventsManager> weak = weak_from_this();
  alarmTimer_ = platform::Timer::scheduled(seconds, true, [weak](platform::Timer &) {
    if (auto self = weak.lock()) self->queryAlarmEventsTimerAciton();
  });
}

void ZQAlarmEventsManager::stopAlarmTimer() {
  std::lock_guard<std::mutex> g(timerMutex_);
  if (alarmTimer_) alarmTimer_->invalidate();
  alarmTimer_.reset();
}

void ZQAlarmEventsManager::fireAlarmTimer() {
  std::shared_ptr<platform::Timer> timer = alarmTimer();
  if (timer) timer->fire();
}

std::shared_ptr<platform::Timer> ZQAlarmEventsManager::alarmTimer() const {
  std::lock_guard<std::mutex> g(timerMutex_);
  return alarmTimer_;
}

void ZQAlarmEventsManager::queryAlarmEventsTimerAciton() {
  // The pass runs whatever the settings answered; the manager is not kept
  // alive by a reply that comes late.
  std::weak_ptr<ZQAlarmEventsManager> weak = weak_from_this();
  queryAlarmSettingWithDeviceName(
      "", std::function<void(bool)>([weak](bool) {
        auto self = weak.lock();
        if (!self) return;
        self->calls_.runInBackground([weak] {
          if (auto manager = weak.lock())
            manager->queryAlarmEventAndPostNoticeForAllDeviceWithType(0);
        });
      }));
}

// -------------------------------------------------------- in-memory list

ZQAlarmEventsManager::Events ZQAlarmEventsManager::getLastAlarmEvents() const {
  return alarmEvents_.snapshot();
}

namespace {
// The list without the events `drop` picks, compared by identity (the
// records have no equality of their own).
template <class Pick>
void zqAlarmListRemoveIf(QMTKSaveMutableArray<ZQAlarmEventBean> &list, Pick drop) {
  ZQAlarmEventsManager::Events kept;
  for (const auto &event : list.snapshot())
    if (!drop(event)) kept.push_back(event);
  list.resetObjectsFromArray(kept);
}
}  // namespace

void ZQAlarmEventsManager::removeAlarmEventInLastAlarmEvents(const Event &event) {
  zqAlarmListRemoveIf(alarmEvents_, [&](const Event &e) { return e == event; });
}

void ZQAlarmEventsManager::removeAllAlarmEventsInLastAlarmEvents() {
  alarmEvents_.removeAllObjects();
}

void ZQAlarmEventsManager::removeAlarmEventsWithDeviceInfo(const Device &device) {
  if (!device) return;
  const std::string deviceId = device->deviceId();
  zqAlarmListRemoveIf(alarmEvents_, [&](const Event &e) { return e->deviceId == deviceId; });
}

void ZQAlarmEventsManager::updateAlarmEventListFormDataBase() {
  if (!calls_.dao) return;
  Events list = calls_.dao().queryAllAlarmEventList();
  loadAlarmEventPicInfoWithDataList(list, alarmEvents_.snapshot());
  alarmEvents_.resetObjectsFromArray(list);
}

// -------------------------------------------------------------- snapshots

void ZQAlarmEventsManager::loadAlarmEventPicInfoWithDataList(const Events &list,
                                                             const Events &oldList) {
  for (const auto &event : list) {
    if (!event) continue;
    event->picInfo = std::make_shared<ZQAlarmPicInfo>();
    // An event already in memory keeps its record, so fetched snapshots
    // survive the reload.
    for (const auto &old : oldList) {
      if (old && old->picInfo && ZQAlarmEventDao::isSameAlarmEvent(*old, *event)) {
        event->picInfo = old->picInfo;
        break;
      }
    }
  }
  loadAlarmEventPicInfo(list);
}

namespace {
bool zqAlarmHasNoSnapshotItems(const ZQAlarmEventBean &event) {
  if (!event.picInfo) return true;
  std::lock_guard<std::mutex> g(event.picInfo->mutex);
  return event.picInfo->alarmPicList.empty();
}
}  // namespace

void ZQAlarmEventsManager::loadAlarmEventPicInfo(const Events &list) {
  if (!calls_.deviceByDeviceId) return;
  std::weak_ptr<ZQAlarmEventsManager> weak = weak_from_this();
  for (const auto &event : list) {
    if (!event || event->isCloudAlarm || event->mainType != 1) continue;
    if (!zqAlarmHasNoSnapshotItems(*event)) continue;
    Device device = calls_.deviceByDeviceId(event->deviceId);
    if (!device) continue;
    // A recorder's channel 0 is the recorder itself: it has no snapshot.
    if (device->DVRType() == 1 && event->channelIndex == 0) continue;
    if (!device->isDeviceSDKLoggedIn()) continue;
    loadAlarmPicQueue_->addOperation([weak, event, device] {
      if (auto self = weak.lock()) self->getCatchImageURLForEventBean(event, device);
    });
  }
}

void ZQAlarmEventsManager::getCatchImageURLForEventBean(const Event &event, const Device &device) {
  if (!event || !device) return;
  if (!event->picInfo) event->picInfo = std::make_shared<ZQAlarmPicInfo>();
  std::shared_ptr<ZQAlarmPicInfo> picInfo = event->picInfo;
  {
    std::lock_guard<std::mutex> g(picInfo->mutex);
    if (!picInfo->alarmPicList.empty() || picInfo->queryPicInfoStatus > 1) return;
  }
  // A second fetch of the same event is skipped, not queued.
  if (!picInfo->loadPicLock.tryLock()) return;
  if (device->sdkKind() == ZQDeviceKind::SDK3) {
    if (calls_.queryImagesSdk3) calls_.queryImagesSdk3(*event, device);
  } else if (calls_.queryImagesSdk2) {
    calls_.queryImagesSdk2(*event, device);
  }
  picInfo->loadPicLock.unlock();
}

void ZQAlarmEventsManager::waitUntilSnapshotFetchesFinished() {
  loadAlarmPicQueue_->waitUntilAllOperationsAreFinished();
}

// ---------------------------------------------------------------- notices

void ZQAlarmEventsManager::postHasNewAlarmEventsNotification(int64_t count) {
  if (calls_.postOnMain) calls_.postOnMain(kHasNewAlarmEvent, count, true);
}

void ZQAlarmEventsManager::postManualQueryHasNewAlarmEventsNotification() {
  if (calls_.postOnMain) calls_.postOnMain(kManualQueryHasNewAlarmEvent, 0, false);
}

void ZQAlarmEventsManager::postHasUnreadAlarmEventsNotification(int64_t count) {
  if (calls_.postOnMain) calls_.postOnMain(kHasUnreadAlarmEvent, count, true);
}

void ZQAlarmEventsManager::postUnreadIfAny() {
  if (!calls_.dao) return;
  int64_t unread = calls_.dao().unreadCount();
  if (unread >= 1) postHasUnreadAlarmEventsNotification(unread);
}

// ------------------------------------------------------- linked actions

bool ZQAlarmEventsManager::isAlarmEventHideLinkageActionBtn(const ZQAlarmEventBean &event) const {
  if (event.kind() == ZQDeviceKind::VMSSDK) {
    if (event.isInputSwitchAlarm() && event.inputSwitchAlarmType == 1) return false;
    return !isVmsAlarmEventFromDecodeChannel(event);
  }
  return event.mainType != 1;
}

bool ZQAlarmEventsManager::isVmsAlarmEventFromDecodeChannel(const ZQAlarmEventBean &event) const {
  return calls_.isVmsDecodeChannel && calls_.isVmsDecodeChannel(event.deviceId, event.channelIndex);
}
