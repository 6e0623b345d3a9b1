#pragma once
// What building the device list, the cloud merge and the device services
// reach outside the manager: the rows and caches the phone keeps, the
// quick-add service, and the device services of the SDK facades and the
// direct ZEZE client. The facades sit above this layer, so the manager
// sees them only through these interfaces; the app installs the real ones,
// tests install fakes.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/foundation/zq_alarm_out_bean.h"
#include "app/foundation/zq_channel_info_bean.h"
#include "app/foundation/zq_cloud_device_info_bean.h"
#include "app/foundation/zq_local_device_info_bean.h"

class ZQDeviceInfoBean;

// The stored rows the list is built from, the cache of cloud records, and
// the favourite rows that follow a device's name.
class ZQDeviceListStores {
 public:
  using Device = std::shared_ptr<ZQDeviceInfoBean>;
  using Channel = std::shared_ptr<ZQChannelInfoBean>;
  virtual ~ZQDeviceListStores() = default;
  // LAN rows, the demo row included, in table order.
  virtual std::vector<std::shared_ptr<ZQLocalDeviceInfoBean>> allLocalDeviceInfoList() = 0;
  // Quick-add rows, in table order.
  virtual std::vector<std::shared_ptr<ZQCloudDeviceInfoBean>> allFastAddDeviceInfoList() = 0;
  virtual bool updateFastAddDeviceInfo(const std::shared_ptr<ZQCloudDeviceInfoBean> &record) = 0;
  // Cached cloud devices by list order, and cached channels.
  virtual std::vector<Device> allTempDeviceInfoList() = 0;
  virtual std::vector<Channel> allTempChannelInfoList() = 0;
  virtual bool saveTempDeviceInfo(const Device &device) = 0;
  // The devices saved as saveTempDeviceInfo saves each, in one transaction;
  // NO, with none of them saved, when a save fails.
  virtual bool saveTempDeviceInfoList(const std::vector<Device> &devices) = 0;
  // The device's favourite rows take its current name.
  virtual void updateFavoritesChannelInfo(const Device &device) = 0;
};

// The quick-add service: the no-account cloud login of a server
// (`ZQQuickAddDeviceModel`) and the device query on that server
// (`ZQHttpApi`). Replies may arrive on any thread.
class ZQQuickAddServices {
 public:
  using CloudRecords = std::vector<std::shared_ptr<ZQCloudDeviceInfoBean>>;
  virtual ~ZQQuickAddServices() = default;
  virtual void loginQuickAddDeviceWithNoAccountCloud(const std::string &serverHost) = 0;
  virtual void getQuickDeviceInfoWithDeviceSn(
      const std::string &regCode, const std::string &serverHostName, const std::string &account,
      const std::string &passwd, std::function<void(int32_t apiErrorCode)> errorHandler,
      std::function<void(CloudRecords)> successHandler) = 0;
};

// The account's single-device request (`ZQHttpApi`), asked of the server
// that keeps a distributed device alive. It carries the account's
// credentials. Replies may arrive on any thread.
class ZQHttpApiDeviceQueries {
 public:
  using CloudRecords = std::vector<std::shared_ptr<ZQCloudDeviceInfoBean>>;
  virtual ~ZQHttpApiDeviceQueries() = default;
  virtual void getSingleDeviceInfoWithDeviceName(
      const std::string &deviceName, const std::string &serverAddress,
      std::function<void(int32_t apiErrorCode)> errorHandler,
      std::function<void(CloudRecords)> successHandler) = 0;
};

// Device services of the facades, one interface per facade, each operation
// named as the facade names it. A network test leaves its result code in
// the record's `lastErrorCode`.
using ZQAlarmOuts = std::vector<ZQAlarmOutBean>;

// `ZQTalvexSDK`, the device SDK path ("SDK3").
class ZQTalvexSDKDeviceServices {
 public:
  using Device = std::shared_ptr<ZQDeviceInfoBean>;
  virtual ~ZQTalvexSDKDeviceServices() = default;
  virtual void setNetworkDiagnosisWithDeviceInfoSDK3(const Device &device, int64_t packetSize,
                                                     int64_t packetNum, int64_t duration,
                                                     const std::string &urlString) = 0;
  virtual bool getAlarmOutCfgWithDevSDK3(const Device &device, ZQAlarmOuts &alarmList) = 0;
};

// `ZQSDK`, the VexTal device SDK path ("SDK2").
class ZQSDKDeviceServices {
 public:
  using Device = std::shared_ptr<ZQDeviceInfoBean>;
  virtual ~ZQSDKDeviceServices() = default;
  virtual void setNetworkDiagnosisWithDeviceInfo(const Device &device, int64_t packetSize,
                                                 int64_t packetNum, int64_t duration,
                                                 const std::string &urlString) = 0;
  virtual bool getAlarmOutCfgWithDev(const Device &device, ZQAlarmOuts &alarmList) = 0;
  virtual void setStunAddress(const std::string &address) = 0;
  virtual bool setNetWorkChange() = 0;
};

// `ZQZezeApi`, the app's own ZEZE client. A reply is a result code (0
// success) and the reply dictionary.
class ZQZezeApiDeviceServices {
 public:
  using Device = std::shared_ptr<ZQDeviceInfoBean>;
  using ResultHandler = std::function<void(int64_t code, const nlohmann::json &reply)>;
  virtual ~ZQZezeApiDeviceServices() = default;
  virtual void setNetworkDiagnosisWithDeviceInfo(const Device &device, int64_t packetSize,
                                                 int64_t packetNum, int64_t duration,
                                                 const std::string &urlString) = 0;
  virtual void queryOutputSwitchBasicInfosWithDeviceInfo(const Device &device,
                                                         ResultHandler resultHandler) = 0;
};
