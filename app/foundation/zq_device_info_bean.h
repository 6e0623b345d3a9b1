#pragma once
// The app's device record: a LAN row, or a cloud record with an optional
// share record. Only what the stores of this folder read is here so far; the
// device manager's state joins it in this same class.

#include <cstdint>
#include <memory>
#include <string>

#include "app/foundation/zq_cloud_device_info_bean.h"
#include "app/foundation/zq_local_device_info_bean.h"

class ZQDeviceInfoBean {
 public:
  std::shared_ptr<ZQLocalDeviceInfoBean> localDeviceInfo;
  std::shared_ptr<ZQCloudDeviceInfoBean> cloudDeviceInfo;
  std::shared_ptr<ZQShareDeviceInfoBean> shareDeviceInfo;
  std::string sdkType;
  bool isSupportZEZE = false;
  // The account's uid for a cloud record without one (the settings store's
  // user); set by whoever owns the device list.
  std::string accountUid;

  bool isLocalDevice() const { return localDeviceInfo && !localDeviceInfo->isDemo; }
  bool isDemoDevice() const { return localDeviceInfo && localDeviceInfo->isDemo; }
  bool isCloudDevice() const { return !localDeviceInfo; }
  bool isQuickAddDevice() const { return cloudDeviceInfo && cloudDeviceInfo->isFastAddDevice; }
  bool isShareDevice() const { return !localDeviceInfo && shareDeviceInfo != nullptr; }
  bool isFuncShareDevice() const {
    return isShareDevice() && shareDeviceInfo->deviceShareType != 0;
  }
  int32_t getDeviceType() const {
    if (isLocalDevice()) return 2;
    return isCloudDevice() && isShareDevice() ? 1 : 0;
  }

  std::string getDeviceName() const {
    if (localDeviceInfo) return localDeviceInfo->deviceName;
    if (isShareDevice()) return shareDeviceInfo->shareSourceShowName;
    return cloudDeviceInfo ? cloudDeviceInfo->deviceName : std::string();
  }

  std::string deviceId() const {
    if (localDeviceInfo) return std::to_string(localDeviceInfo->rowid);
    if (!cloudDeviceInfo) return {};
    if (isQuickAddDevice()) return "fast" + cloudDeviceInfo->serialNumber;
    if (isFuncShareDevice())
      return cloudDeviceInfo->uid + cloudDeviceInfo->deviceJqName +
             std::to_string(shareDeviceInfo->shareChlId);
    return cloudDeviceInfo->serialNumber;
  }

  std::string deviceOnlyId() const {
    if (!isCloudDevice() || !cloudDeviceInfo)
      return localDeviceInfo ? std::to_string(localDeviceInfo->rowid) : std::string();
    if (isQuickAddDevice()) return "fast" + cloudDeviceInfo->serialNumber;
    std::string uid = cloudDeviceInfo->uid.empty() ? accountUid : cloudDeviceInfo->uid;
    std::string id = uid + cloudDeviceInfo->deviceJqName;
    if (isFuncShareDevice()) id += std::to_string(shareDeviceInfo->shareChlId);
    return id;
  }

  std::string getTempChannelParentDeviceId() const {
    if (localDeviceInfo || !cloudDeviceInfo)
      return localDeviceInfo ? std::to_string(localDeviceInfo->rowid) : std::string();
    std::string id = cloudDeviceInfo->uid + cloudDeviceInfo->deviceJqName;
    if (isFuncShareDevice()) id += std::to_string(shareDeviceInfo->shareChlId);
    return id;
  }

  int32_t DVRType() const {
    if (localDeviceInfo) return localDeviceInfo->DVRType;
    if (cloudDeviceInfo) return cloudDeviceInfo->DVRType == 10 ? 0 : cloudDeviceInfo->DVRType;
    return 6;
  }
  bool isACSDevice() const {
    if (localDeviceInfo) return localDeviceInfo->isACSDevice;
    return cloudDeviceInfo && cloudDeviceInfo->DVRType == 10;
  }

  int32_t getCloudDevListOrder() const {
    if (!cloudDeviceInfo) return -1;
    return isShareDevice() ? shareDeviceInfo->listOrder : cloudDeviceInfo->listOrder;
  }
  void setCloudDevListOrder(int32_t order) {
    if (!cloudDeviceInfo) return;
    if (isShareDevice())
      shareDeviceInfo->listOrder = order;
    else
      cloudDeviceInfo->listOrder = order;
  }

  // `networkStatus` is the settings store's reachability (0: no network).
  bool isShowDeviceOnLine(int64_t networkStatus = -1, bool lanOnline = false) const {
    if (isDemoDevice()) return true;
    if (networkStatus == 0) return false;
    if (isShareDevice() && shareDeviceInfo->deviceShareType == 3)
      return !shareDeviceInfo->isFuncShareChlOffline;
    if (cloudDeviceInfo && cloudDeviceInfo->keepLivingState != "true") return false;
    if (!isLocalDevice()) return true;
    return lanOnline;
  }
};
