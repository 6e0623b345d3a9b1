#pragma once
// A device as the cloud account lists it; also the row of a register-free
// quick-add device in "ZQCloudDeviceInfoBean". The dynamic password and the
// encryption key are keychain items, never columns.

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>
#include <string>
#include <vector>

#include "app/codes/zq_device_kind.h"
#include "app/foundation/zq_data_base.h"
#include "app/foundation/zq_share_beans.h"
#include "app/foundation/zq_share_device_info_bean.h"

struct ZQCloudDeviceInfoBean : YYJSONHelperProtocol {
  YY_RECORD(ZQCloudDeviceInfoBean)
  std::string serialNumber;
  std::string deviceName;
  std::string deviceJqName;
  std::string deviceType;
  std::string ip;
  std::string dynamicPassword;
  std::string localIp;
  std::string ports;
  std::string localPorts;
  std::string natPorts;
  std::string STUNInfo;
  std::string stunIp;
  std::string mycloudIp;
  std::string encryptionKey;
  std::string cloudUTC;
  int64_t lastRunTime = 0;
  std::string encryptionWay;
  std::string keepLiveServerAddress;
  bool isSupportAlarmSetting = false;
  std::string keepLivingState;
  std::string uid;
  int32_t manufacturerName = 0;
  int32_t manufacturerType = 0;
  int32_t DVRType = 0;
  std::string firmwareVersion;
  std::string sdkTypeProtocolAll;
  std::string sdkTypeProtocol;
  std::string sdkVersion;
  bool isCacheInfo = false;
  int32_t distributeStatus = 0;
  int32_t connectModel = 0;
  uint64_t cloudStorageCapacity = 0;
  std::string enableStoreChl;
  int32_t rowid = 0;
  bool isFastAddDevice = false;
  std::string serverDomain;
  std::string regCode;
  int32_t listOrder = 0;
  bool isSupportFaceImport = false;
  bool isSupportCarImport = false;
  std::string shareDeviceFlagString;
  std::string expired;
  std::string deviceUserName;
  int32_t wifiSignal = 0;
  std::string wifiName;
  int64_t isSupportSearchByRecordType = 0;
  std::vector<std::shared_ptr<ZQSharePermissionBean>> permissionArray;

  ZQCloudDeviceInfoBean() { registerKeyTable(); }

  // The kind text of a reply: empty or blank is 6, else its leading number.
  void setDVRTypeString(const std::optional<std::string> &text);
  bool setValueForKey(const std::string &name, const nlohmann::json &v) override;
  // The account service's and the device service's kind keys; run once
  // before the first reply is mapped (the constructor sees to it).
  static void registerKeyTable();

  bool isSame(const ZQCloudDeviceInfoBean &o) const;
  // The record's one deep copy: texts and numbers copied, a lock of its own,
  // the permission list copied with its entries shared (they are read-only
  // once mapped).
  std::shared_ptr<ZQCloudDeviceInfoBean> copyCurrentObj() const {
    return std::make_shared<ZQCloudDeviceInfoBean>(*this);
  }
  std::string description() const;
  int32_t localPortWithKey(const std::string &key) const;
  int32_t natPortWithKey(const std::string &key) const;
  std::string aUserName() const;
  bool isProduct() const;
  std::string cloudDeviceUUID(const std::string &accountUserId) const {
    return accountUserId + "_" + deviceJqName;
  }
  // The user's choice of path as a kind; None is "Default", the app's
  // own choice.
  ZQDeviceKind protocolKind() const { return zqDeviceKindOf(sdkTypeProtocol); }
  void setProtocolKind(ZQDeviceKind kind) {
    sdkTypeProtocol = kind == ZQDeviceKind::None ? "Default" : zqDeviceKindText(kind);
  }
  // Quick-add devices always speak the newer SDK.
  std::string sdkTypeProtocolValue() {
    if (isFastAddDevice) setProtocolKind(ZQDeviceKind::SDK3);
    return sdkTypeProtocol;
  }
  bool isShareCloudDevice() const { return shareDeviceFlagString == "true"; }

  // `cloudUTC` and `lastRunTime` move together, under the record's own lock.
  void setCloudTime(const std::string &utc, int64_t runTime);
  std::pair<std::string, int64_t> cloudTime() const;
  // Moves the cloud clock on by the phone uptime that passed since the last
  // call and answers the new cloud time in seconds; one step under the lock,
  // so two callers never count the same interval twice. Unreadable stored
  // time counts as 0.
  int64_t advanceCloudTime(int64_t uptimeSeconds);

  bool isSuportAlarmStorage() const {
    return cloudStorageCapacity == 1 || cloudStorageCapacity == 3 || cloudStorageCapacity == 5;
  }
  bool isSupportVideoStorage() const {
    return cloudStorageCapacity >= 2 && cloudStorageCapacity <= 5;
  }

  static std::vector<std::string> secretFields() { return {"dynamicPassword", "encryptionKey"}; }

  static void yyDeclareFields(YYFields<ZQCloudDeviceInfoBean> &f) {
    using B = ZQCloudDeviceInfoBean;
    f.field("serialNumber", &B::serialNumber, {"sn", "DeviceSN"})
        .field("deviceName", &B::deviceName, {"n2", "DeviceName"})
        .field("deviceJqName", &B::deviceJqName, {"n", "DeviceIndex"})
        .field("deviceType", &B::deviceType, {"t", "DeviceType"})
        .field("ip", &B::ip, {"ip", "DeviceIp"})
        .field("dynamicPassword", &B::dynamicPassword, {"dp", "DynamicPwd"})
        .field("localIp", &B::localIp, {"li", "LocalIP"})
        .field("ports", &B::ports, {"pl", "PortList"})
        .field("localPorts", &B::localPorts, {"lp", "LocalPortList"})
        .field("natPorts", &B::natPorts, {"np", "NatPortList"})
        .field("STUNInfo", &B::STUNInfo, {"si", "StunInfo"})
        .field("stunIp", &B::stunIp, {"sip", "StunIP"})
        .field("mycloudIp", &B::mycloudIp, {"dip", "JQCloudServerIP"})
        .field("encryptionKey", &B::encryptionKey, {"ek", "EncrypKey"})
        .field("cloudUTC", &B::cloudUTC, {"et", "JQCloudUTCTime"})
        .field("lastRunTime", &B::lastRunTime)
        .field("encryptionWay", &B::encryptionWay, {"sm", "SecretModel"})
        .field("keepLiveServerAddress", &B::keepLiveServerAddress, {"ki", "KeepAliveServerAddress"})
        .field("isSupportAlarmSetting", &B::isSupportAlarmSetting, {"ap", "AlarmPushFlag"})
        .field("keepLivingState", &B::keepLivingState, {"os", "OnlineStatus"})
        .field("uid", &B::uid)
        .field("manufacturerName", &B::manufacturerName, {"mfn", "ManufacturersName"})
        .field("manufacturerType", &B::manufacturerType, {"mft", "ProductType"})
        .field("DVRType", &B::DVRType)
        .field("firmwareVersion", &B::firmwareVersion, {"fwv", "DeviceFwv"})
        .field("sdkTypeProtocolAll", &B::sdkTypeProtocolAll, {"st", "SDKType"})
        .field("sdkTypeProtocol", &B::sdkTypeProtocol)
        .field("sdkVersion", &B::sdkVersion, {"sv", "SDKVersion"})
        .field("isCacheInfo", &B::isCacheInfo)
        .field("distributeStatus", &B::distributeStatus, {"df", "DistributeFlag"})
        .field("connectModel", &B::connectModel, {"cm", "ConnectMode"})
        .field("cloudStorageCapacity", &B::cloudStorageCapacity, {"cos", "CloudObjectStorage"})
        .field("enableStoreChl", &B::enableStoreChl, {"ech", "EnableChannelInfo"})
        .field("rowid", &B::rowid)
        .field("isFastAddDevice", &B::isFastAddDevice)
        .field("serverDomain", &B::serverDomain)
        .field("regCode", &B::regCode)
        .field("listOrder", &B::listOrder)
        .field("isSupportFaceImport", &B::isSupportFaceImport, {"fr", "FaceRecognition"})
        .field("isSupportCarImport", &B::isSupportCarImport, {"vr", "VehiclePlateRecognition"})
        .field("shareDeviceFlagString", &B::shareDeviceFlagString, {"sf", "ShareFlag"})
        .field("expired", &B::expired, {"dt", "ShareDate"})
        .field("deviceUserName", &B::deviceUserName, {"du", "DeviceUser"})
        .field("wifiSignal", &B::wifiSignal)
        .field("wifiName", &B::wifiName)
        .field("isSupportSearchByRecordType", &B::isSupportSearchByRecordType,
               {"srt", "SupportSearchByRecordType"})
        // Its reply keys are bound by registerKeyTable: only a list fills it.
        .records("permissionArray", &B::permissionArray);
  }

 private:
  // A copy of the record gets a lock of its own.
  struct TimeLock {
    mutable std::mutex m;
    TimeLock() = default;
    TimeLock(const TimeLock &) {}
    TimeLock &operator=(const TimeLock &) { return *this; }
  } timeLock_;
};

// A device as the device service names it when it is registered or renamed.
struct ZQCloudDeviceBean : YYJSONHelperProtocol {
  YY_RECORD(ZQCloudDeviceBean)
  std::string serialNumber;
  std::string deviceName;
  std::string deviceJqName;
  std::string deviceType;

  static void yyDeclareFields(YYFields<ZQCloudDeviceBean> &f) {
    f.field("serialNumber", &ZQCloudDeviceBean::serialNumber, {"sn"})
        .field("deviceName", &ZQCloudDeviceBean::deviceName, {"n2"})
        .field("deviceJqName", &ZQCloudDeviceBean::deviceJqName, {"n"})
        .field("deviceType", &ZQCloudDeviceBean::deviceType, {"dt"});
  }
};
