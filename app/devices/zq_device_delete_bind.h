#pragma once
// Deleting a device of the devices manager by its kind (a LAN row locally,
// a quick-add device on its region's server, a share by giving it up, an
// own cloud device by unbinding it) and clearing what the phone keeps of it;
// and binding a LAN device to the cloud account: registration, the new
// cloud record, the add to the device list, the device's cloud switch and
// the time setting the user last confirmed.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/foundation/zq_app_storage.h"
#include "app/net/zq_afnet_work_manager.h"
#include "platform/foundation/value.h"

class ZQDeviceInfoBean;
struct ZQCloudDeviceInfoBean;
struct ZQLocalDeviceInfoBean;
struct ZQSystemTimeBean;

// The alarm engine's share of a deletion: events held in memory and the
// re-keying of push switches (`deviceId` to `deviceOnlyId`).
class ZQDeviceAlarmTraces {
 public:
  virtual ~ZQDeviceAlarmTraces() = default;
  virtual void removeAlarmEventsWithDeviceInfo(const std::shared_ptr<ZQDeviceInfoBean> &device) = 0;
  virtual bool updatePushStateDictionary(platform::Value::Dict &dictionary,
                                         const ZQDeviceInfoBean &device) = 0;
};

// The cloud requests, the device manager, the stores and the device
// facades the two flows use. Cloud replies arrive on the main queue.
class ZQDeviceDeleteBindServices : public ZQDeviceAlarmTraces {
 public:
  using Device = std::shared_ptr<ZQDeviceInfoBean>;
  using Handler = std::function<void(const QMTKHttpResponse &)>;
  using CloudList = std::vector<std::shared_ptr<ZQCloudDeviceInfoBean>>;

  // --- cloud device service (error handler first)
  virtual void cancelBindingQuickAddDevice(const ZQCloudDeviceInfoBean &record,
                                           const std::string &serverDomain, Handler error,
                                           Handler success) = 0;
  virtual void cancelShareDeviceFuncPermission(const std::string &deviceJqName, int32_t channelId,
                                               Handler error, Handler success) = 0;
  virtual void cancelShareDeviceUserPermission(const std::string &deviceJqName, Handler error,
                                               Handler success) = 0;
  virtual void unbindDevice(const std::string &serialNumber, Handler error, Handler success) = 0;
  // Success data: a ZQCloudDeviceBean.
  virtual void bindDevice(const std::string &serialNumber, const std::string &deviceName,
                          Handler error, Handler success) = 0;
  // Success data: a list of ZQCloudDeviceInfoBean.
  virtual void getDeviceInfoList(const std::string &deviceJqName, Handler error,
                                 Handler success) = 0;

  // --- device manager
  virtual std::vector<Device> allDeviceInfoList() = 0;
  virtual void deleteDevice(const Device &device, bool deleteFavorites) = 0;
  virtual void addDevice(const Device &device, ZQError *error) = 0;
  virtual void checkCloudDeviceInfoWithCloudDeviceInfoList(const CloudList &records) = 0;
  virtual int32_t getDeviceDVRType(const std::string &deviceType, int32_t dvrType) = 0;

  // --- stores
  virtual bool deleteLocalDeviceInfo(const std::shared_ptr<ZQLocalDeviceInfoBean> &row) = 0;
  virtual void deleteAlarmEventListWithDeviceId(const std::string &deviceId) = 0;
  virtual void removeTempDeviceInfo(const Device &device) = 0;

  // --- device facades (blocking; outcome also in the record's lastErrorCode)
  virtual bool setCloudState(bool on, const Device &device) = 0;
  virtual bool vmsSetCloudState(bool on, const Device &device) = 0;
  virtual void localLoginSDK3(const Device &device) = 0;
  virtual void cloudLoginSDK3(const Device &device, const std::string &user,
                              const std::string &password) = 0;
  virtual bool setDeviceSystemTime(const ZQSystemTimeBean &time, const Device &device) = 0;
  virtual bool vmsSetDeviceSystemTime(const ZQSystemTimeBean &time, const Device &device) = 0;

  // --- quick add: the region's no-account login again (blocking)
  virtual void loginQuickAddDeviceWithNoAccountCloud(const std::string &regionHost) = 0;

  // --- phone
  virtual int64_t systemUpTime() = 0;
  virtual void runInBackground(std::function<void()> work) = 0;
  virtual void runOnMain(std::function<void()> work) = 0;
  // "EVENT_ADD_NEW_DEVICE", on the main queue.
  virtual void postAddNewDevice() = 0;
};

// Light to copy: the requests' callbacks hold copies, so the flow may go
// before its replies come.
class ZQDeviceDeleteBind {
 public:
  using Device = std::shared_ptr<ZQDeviceInfoBean>;

  ZQDeviceDeleteBind(std::shared_ptr<ZQDeviceDeleteBindServices> services, ZQAppStorage &storage);

  // After a deletion cleared the device, on the main queue (the list needs
  // a refresh).
  std::function<void()> onDeviceCleared;
  // The standard reporting of a failed request: hide the loading
  // indicator, error toast of the reply's text (status 2) or of its code.
  static void reportError(const QMTKHttpResponse &reply);

  // --- deletion: the device is the one confirmed, whatever is confirmed
  // later. The loading indicator shows until the clearing ends or a request
  // fails.
  void deleteDevice(const Device &device);
  // Every local trace of the device; the list refresh follows on the main
  // queue.
  void clearDevice(const Device &device) const;

  // --- binding
  // A non-shared cloud device of the list has the LAN device's serial
  // number (a 30-character serial counts by its first 20).
  bool isAlreadyInAccount(const Device &lanDevice);
  // Registers the LAN device and, once its cloud record is added, switches
  // the cloud connection on and hands over the time setting. `completion`
  // gets the message to show, on the main queue, once the binding ended
  // (success only once the device was added); a failed registration is
  // reported through reportError instead.
  void bindCloudDevice(const Device &lanDevice,
                       std::function<void(const std::string &)> completion);

  // The user-defaults key of a device's pending time setting.
  std::string pendingTimeKey(const std::string &serialOrCloudName) const;
  // The China and the international quick-add region hosts.
  std::string chinaRegionHost() const;
  std::string foreignRegionHost() const;

 private:
  void deleteQuickAddDevice(const Device &device);
  void removePendingTime(const std::string &serialOrCloudName) const;
  void storePendingTime(const std::string &cloudName) const;
  void addCloudDevice(const std::shared_ptr<ZQCloudDeviceInfoBean> &record, const Device &lanDevice,
                      std::function<void(const std::string &)> completion) const;

  std::shared_ptr<ZQDeviceDeleteBindServices> services_;
  ZQAppStorage &storage_;
};
