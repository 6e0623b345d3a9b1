/*
 * Forwards calls made on the ZQAlarmEventsSeam interface to an alarm events manager, so callers
 * depend on the interface and not on the engine. The manager is obtained through a callable at
 * each forwarded call; the app's seam uses the shared instance, and a test can supply its own.
 * Push-state updates go to a static function of the manager and need no instance.
 */
#include "app/alarm/zq_alarm_events_shared_seam.h"

#include <functional>
#include <utility>
#include <vector>

#include "app/alarm/zq_alarm_events_manager.h"
#include "app/device_manager/zq_device_info_manager.h"

namespace {

// Keeps no state besides the callable. An engine it returns must stay alive for the length of the
// forwarded call.
class ZQAlarmEventsSharedSeam final : public ZQAlarmEventsSeam {
 public:
  using Device = std::shared_ptr<ZQDeviceInfoBean>;
  explicit ZQAlarmEventsSharedSeam(std::function<ZQAlarmEventsManager &()> engine)
      : engine_(std::move(engine)) {}
  void queryAlarmEventAndPostNoticeWithDevice(const Device &device) override {
    sharedAlarmEngine().queryAlarmEventAndPostNoticeWithDevice(device);
  }
  // An ONVIF camera's notifications reach the engine only through here:
  // the base's default keeps nothing.
  void storeReportedAlarmEvents(
      const Device &device, const std::vector<std::shared_ptr<ZQAlarmEventBean>> &events) override {
    sharedAlarmEngine().storeReportedAlarmEvents(device, events);
  }
  void setDeviceAlarmStatusWithDeviceInfo(const Device &device,
                                          std::function<void(bool ok)> resultBlock) override {
    sharedAlarmEngine().setDeviceAlarmStatusWithDeviceInfo(device, std::move(resultBlock));
  }
  bool readPushStatus(const Device &device) override {
    return sharedAlarmEngine().readPushStatus(device);
  }
  void checkUnSuportAlarmStorageDevicesPushOnCounts() override {
    sharedAlarmEngine().checkUnSuportAlarmStorageDevicesPushOnCounts();
  }
  // Does not call engine_, so updating a dictionary does not bring a manager into being.
  bool updatePushStateDictionary(platform::Value::Dict &dictionary,
                                 const ZQDeviceInfoBean &device) override {
    return ZQAlarmEventsManager::updatePushStateDictionaryForDevice(dictionary, device);
  }
  void updateAlarmEventListFormDataBase() override {
    sharedAlarmEngine().updateAlarmEventListFormDataBase();
  }
  std::vector<Device> getCanSetPushStatesDeviceList() override {
    return sharedAlarmEngine().getCanSetPushStatesDeviceList();
  }
  void startAlarmTimerWithTimeInterval(double seconds) override {
    sharedAlarmEngine().startAlarmTimerWithTimeInterval(seconds);
  }
  void removeAlarmEventsWithDeviceInfo(const Device &device) override {
    sharedAlarmEngine().removeAlarmEventsWithDeviceInfo(device);
  }
  void stopAlarmTimer() override { sharedAlarmEngine().stopAlarmTimer(); }
  void fireAlarmTimer() override { sharedAlarmEngine().fireAlarmTimer(); }
  void queryAlarmSettingWithDeviceName(const std::string &deviceName,
                                       std::function<void(bool ok)> resultBlock) override {
    sharedAlarmEngine().queryAlarmSettingWithDeviceName(deviceName, std::move(resultBlock));
  }

 private:
  // Asked anew on each call and not cached, so building the seam does not yet touch the engine.
  ZQAlarmEventsManager &sharedAlarmEngine() const { return engine_(); }
  std::function<ZQAlarmEventsManager &()> engine_;
};

}  // namespace

std::shared_ptr<ZQAlarmEventsSeam> zqAlarmEventsSeamOn(
    std::function<ZQAlarmEventsManager &()> engine) {
  return std::make_shared<ZQAlarmEventsSharedSeam>(std::move(engine));
}

// The local static is built once, on first use, even with several threads calling.
// sharedInstance() runs only when a call is forwarded, not here.
std::shared_ptr<ZQAlarmEventsSeam> zqAlarmEventsSharedSeam() {
  static const std::shared_ptr<ZQAlarmEventsSeam> seam = zqAlarmEventsSeamOn(
      []() -> ZQAlarmEventsManager & { return *ZQAlarmEventsManager::sharedInstance(); });
  return seam;
}

// Looks the device up by deviceOnlyId first and falls back to deviceId. If neither finds one, the
// result is false and the dictionary is left as it was, because the update is not reached.
bool zqAlarmUpdatePushStateDictionary(platform::Value::Dict &dictionary,
                                      const std::string &deviceId,
                                      const std::string &deviceOnlyId) {
  ZQDeviceInfoManager &devices = ZQDeviceInfoManager::sharedInstance();
  auto device = devices.deviceInfoByDeviceOnlyId(deviceOnlyId);
  if (!device) device = devices.deviceInfoByDeviceId(deviceId);
  return device && ZQAlarmEventsManager::updatePushStateDictionaryForDevice(dictionary, *device);
}
