// Placeholder bodies until the polling lands.
#include "app/alarm/zq_alarm_events_manager.h"

std::shared_ptr<ZQAlarmEventsManager> ZQAlarmEventsManager::sharedInstance() {
  static std::shared_ptr<ZQAlarmEventsManager> shared = create(zqAlarmEngineDefaultCalls());
  return shared;
}
std::shared_ptr<ZQAlarmEventsManager> ZQAlarmEventsManager::create(ZQAlarmEngineCalls calls) {
  return std::shared_ptr<ZQAlarmEventsManager>(new ZQAlarmEventsManager(std::move(calls)));
}
ZQAlarmEventsManager::ZQAlarmEventsManager(ZQAlarmEngineCalls calls)
    : calls_(std::move(calls)),
      loadAlarmPicQueue_(std::make_shared<platform::OperationQueue>(20)) {}
ZQAlarmEventsManager::~ZQAlarmEventsManager() = default;
void ZQAlarmEventsManager::log(const std::string &line) const {
  if (calls_.log) calls_.log(line);
}

void ZQAlarmEventsManager::startAlarmTimerWithTimeInterval(double) {}
void ZQAlarmEventsManager::stopAlarmTimer() {}
void ZQAlarmEventsManager::fireAlarmTimer() {}
std::shared_ptr<platform::Timer> ZQAlarmEventsManager::alarmTimer() const { return nullptr; }
void ZQAlarmEventsManager::queryAlarmEventsTimerAciton() {}
void ZQAlarmEventsManager::queryAlarmEventAndPostNoticeForAllDeviceWithType(int) {}
void ZQAlarmEventsManager::queryAllAlarmEventComplete(Task complete) {
  if (complete) complete();
}
void ZQAlarmEventsManager::queryAlarmEventAndPostNoticeWithDevice(const Device &) {}
void ZQAlarmEventsManager::queryAlarmEventWithDevice(const Device &, Task complete) {
  if (complete) complete();
}
bool ZQAlarmEventsManager::isReadyToQueryAlarmEventWithDevice(const Device &) { return false; }
void ZQAlarmEventsManager::queryAlarmEventFromCloudDeviceInfo(const Device &, int64_t, int64_t,
                                                              Task complete) {
  if (complete) complete();
}
void ZQAlarmEventsManager::queryAlarmEventFromDeviceInfo(const Device &, int64_t) {}
int ZQAlarmEventsManager::queryAlarmEventFromDeviceInfo(const Device &, int64_t, Events &) {
  return 0;
}
ZQAlarmEventsManager::Events ZQAlarmEventsManager::getLastAlarmEvents() const {
  return alarmEvents_.snapshot();
}
void ZQAlarmEventsManager::removeAlarmEventInLastAlarmEvents(const Event &) {}
void ZQAlarmEventsManager::removeAllAlarmEventsInLastAlarmEvents() {}
void ZQAlarmEventsManager::removeAlarmEventsWithDeviceInfo(const Device &) {}
void ZQAlarmEventsManager::updateAlarmEventListFormDataBase() {}
void ZQAlarmEventsManager::loadAlarmEventPicInfoWithDataList(const Events &, const Events &) {}
void ZQAlarmEventsManager::loadAlarmEventPicInfo(const Events &) {}
void ZQAlarmEventsManager::getCatchImageURLForEventBean(const Event &, const Device &) {}
void ZQAlarmEventsManager::postHasNewAlarmEventsNotification(int64_t) {}
void ZQAlarmEventsManager::postManualQueryHasNewAlarmEventsNotification() {}
void ZQAlarmEventsManager::postHasUnreadAlarmEventsNotification(int64_t) {}
bool ZQAlarmEventsManager::isAlarmEventHideLinkageActionBtn(const ZQAlarmEventBean &) const {
  return true;
}
bool ZQAlarmEventsManager::isVmsAlarmEventFromDecodeChannel(const ZQAlarmEventBean &) const {
  return false;
}
