#pragma once
// What the device manager reaches to build channel lists and to log in
// quick-add devices: the cloud's device and share service, the quick-add
// model, the device-SDK calls that read channels, and the stores that keep
// per-channel data. The app installs the real ones when their areas start;
// every default here fails or does nothing, so an area not yet started
// never reports a success it did not have.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/foundation/zq_channel_info_bean.h"
#include "app/foundation/yy_json_helper.h"
#include "app/foundation/zq_cloud_device_info_bean.h"
#include "app/system/zq_in_vms_beans.h"
#include "platform/foundation/value.h"

class ZQDeviceInfoBean;
class ZQChannelInfoManger;
class ZQInVmsOrganizationInfoBeanManager;
class ZQInVmsDeviceInfoManager;
class ZQInVmsChannelInfoManager;

// One share this account made of its device or of one channel of it, as
// the cloud lists it: one entry of a "v4/p" element's "sr" list. The cloud
// client reads the entries into this record and the device manager and the
// share records take it as it is.
struct ZQShareFuncTypeRecordDetailInfoBean : YYJSONHelperProtocol {
  YY_RECORD(ZQShareFuncTypeRecordDetailInfoBean)
  int32_t channelIndex = 0;  // 0: the whole device
  std::string sharedUsername;
  std::string sharedMobile;
  std::string sharedEmail;
  std::string permissionStr;
  std::string expired;  // seconds left, may carry a fraction
  std::string shareDescription;
  std::string channelName;
  std::string shareRecordCreatTime;
  static void yyDeclareFields(YYFields<ZQShareFuncTypeRecordDetailInfoBean> &f) {
    using B = ZQShareFuncTypeRecordDetailInfoBean;
    f.field("expired", &B::expired, {"sdt"})
        .field("permissionStr", &B::permissionStr, {"sp"})
        .field("channelIndex", &B::channelIndex, {"ch"})
        .field("sharedUsername", &B::sharedUsername, {"stu"})
        .field("sharedMobile", &B::sharedMobile, {"stm"})
        .field("sharedEmail", &B::sharedEmail, {"ste"})
        .field("shareDescription", &B::shareDescription, {"sd"})
        .field("channelName", &B::channelName, {"chn"})
        .field("shareRecordCreatTime", &B::shareRecordCreatTime, {"ct"});
  }
};

// The shares of one device.
struct ZQShareFuncTypeRecordInfoBean {
  std::string deviceName;
  std::string deviceJqName;
  std::vector<ZQShareFuncTypeRecordDetailInfoBean> shareFuncTypeRecordDetailInfos;
};

// One channel the cloud keeps for a recorder.
struct ZQCloudChannelInfo {
  int32_t channelID = 0;
  std::string channelName;
  int64_t channelOnlineStatus = 0;
  int32_t supportPTZ = 0;
};

// The cloud's device and share service. Replies may come on any thread.
// A success whose data is missing or not an array passes nothing.
class ZQHttpApi {
 public:
  using ErrorHandler = std::function<void(int32_t apiErrorCode)>;
  virtual ~ZQHttpApi() = default;
  virtual void getChannelListWithDeviceSN(
      const std::string &serialNumber, bool enableDistributionFlag, bool channelStatusFlag,
      bool shareChannelFlag, ErrorHandler errorHandler,
      std::function<void(std::optional<std::vector<ZQCloudChannelInfo>>)> successHandler) = 0;
  virtual void getShareInfoFuncPermissionTypeListWithDeviceName(
      const std::string &deviceJqName, ErrorHandler errorHandler,
      std::function<void(std::optional<std::vector<ZQShareFuncTypeRecordInfoBean>>)>
          successHandler) = 0;
  // `ownerFlag` 1: the sharer withdraws; 0: the receiver gives the share up.
  virtual void cancelShareDeviceFuncPermissionTypeWithOwnerFlag(
      int32_t ownerFlag, const std::string &deviceJqName, int32_t channelId,
      const std::vector<std::string> &destCloudAccounts, ErrorHandler errorHandler,
      std::function<void()> successHandler) = 0;
  virtual void getSingleDeviceInfoWithDeviceName(
      const std::string &deviceJqName, const std::string &serverAddress, ErrorHandler errorHandler,
      std::function<void(std::optional<std::vector<std::shared_ptr<ZQCloudDeviceInfoBean>>>)>
          successHandler) = 0;
};

// The register-free login of quick-add devices.
class ZQQuickAddDeviceModel {
 public:
  virtual ~ZQQuickAddDeviceModel() = default;
  // 0 on success; the reason is in the record's `lastErrorCode`.
  virtual int32_t quickLoginCloudDevice(const std::shared_ptr<ZQDeviceInfoBean> &device) = 0;
  virtual void updateQuickAddDeviceToCloudWithDevInfo(
      const std::shared_ptr<ZQDeviceInfoBean> &device) = 0;
};

// Channel reads of the device SDKs. Each leaves its outcome in the record's
// `lastErrorCode`.
class ZQDeviceChannelFacade {
 public:
  using Channels = std::vector<std::shared_ptr<ZQChannelInfoBean>>;
  virtual ~ZQDeviceChannelFacade() = default;
  // PTZ support of an "SDK3" camera.
  virtual bool queryIPCPtzSupportSDK3(const std::shared_ptr<ZQDeviceInfoBean> &) { return false; }
  virtual void queryChannerListSDK3(Channels &, const std::shared_ptr<ZQDeviceInfoBean> &device);
  virtual void queryChannerList(Channels &, const std::shared_ptr<ZQDeviceInfoBean> &device);
  virtual void queryEncodeFormatInfoSDK3(const std::shared_ptr<ZQChannelInfoBean> &,
                                         const std::shared_ptr<ZQDeviceInfoBean> &) {}
  virtual void queryEncodeFormatInfo(const std::shared_ptr<ZQChannelInfoBean> &,
                                     const std::shared_ptr<ZQDeviceInfoBean> &) {}
  virtual void logoutSDK3(const std::shared_ptr<ZQDeviceInfoBean> &) {}
  // A camera's Wi-Fi link; the reply holds a "Data" dictionary on success.
  virtual void getWiFiLinkStatusWithDeviceInfo(
      const std::shared_ptr<ZQDeviceInfoBean> &,
      std::function<void(int32_t error, const platform::Value &reply)>) {}
};

// The lists of a logged-in video-management platform, read through the
// platform's device SDK. Each call leaves its outcome in the record's
// `lastErrorCode`.
class ZQVmsSDKLists {
 public:
  using Device = std::shared_ptr<ZQDeviceInfoBean>;
  using Orgs = std::vector<std::shared_ptr<ZQInVmsOrganizationBean>>;
  virtual ~ZQVmsSDKLists() = default;
  // The logged-in user's own organisations (none for administrators); one
  // of them is the root, id 1.
  virtual Orgs inVmsCustomOrgByDeviceInfo(const Device &device) = 0;
  virtual std::vector<std::shared_ptr<ZQInVmsDeviceInfoBean>> inVmsDeviceInfoListBydeviceInfo(
      const Device &device, int32_t type) = 0;
  virtual Orgs inVmsOrganizationListBydeviceInfo(const Device &device) = 0;
  virtual std::vector<std::shared_ptr<ZQInVmsChannelInfoBean>> inVmsChannelInfoListBydeviceInfo(
      const Device &device) = 0;
  virtual std::vector<int32_t> inVmscustomOrgChlIDsByDeviceInfo(const Device &device,
                                                                int32_t orgID) = 0;
};

// Per-channel data kept outside the records.
class ZQChannelListStores {
 public:
  virtual ~ZQChannelListStores() = default;
  virtual void updateDeviceTimeZoneWithDeviceInfo(const std::shared_ptr<ZQDeviceInfoBean> &) {}
  virtual void queryUpgradeInfoWithBean(const std::shared_ptr<ZQDeviceInfoBean> &) {}
  virtual void updateFavoritesChannelInfo(const std::shared_ptr<ZQDeviceInfoBean> &) {}
  virtual void saveChannelInfo(const std::shared_ptr<ZQChannelInfoBean> &) {}
  // A device's channel list at once; a store may keep it in one write.
  virtual void saveChannelInfoList(const std::vector<std::shared_ptr<ZQChannelInfoBean>> &list) {
    for (const auto &c : list) saveChannelInfo(c);
  }
  virtual void delteNotIncloudDeviceChannelFile(const std::shared_ptr<ZQDeviceInfoBean> &) {}
  // "<documents>/CameraThumb/<deviceId>/<index>.jpg"; "" for an id that
  // cannot name a folder.
  virtual std::string channelThumFilePath(const std::string &deviceId, int32_t channelIndex);
};

struct ZQDeviceChannelServices {
  std::shared_ptr<ZQHttpApi> httpApi;
  std::shared_ptr<ZQQuickAddDeviceModel> quickAdd;
  // Without one, the login facade reads a logged-in device's channels itself
  // (`ZQDeviceLoginFacade::refreshChannelList`).
  std::shared_ptr<ZQDeviceChannelFacade> facade;
  std::shared_ptr<ZQChannelListStores> stores = std::make_shared<ZQChannelListStores>();
  // Without one, platforms answer -1 to every channel read.
  std::shared_ptr<ZQVmsSDKLists> vms;
  // The app's channel store and platform stores; none: the shared ones.
  ZQChannelInfoManger *channelStore = nullptr;
  ZQInVmsOrganizationInfoBeanManager *vmsOrganizations = nullptr;
  ZQInVmsDeviceInfoManager *vmsDevices = nullptr;
  ZQInVmsChannelInfoManager *vmsChannels = nullptr;
  // The demo settings: whether the demo rows must be rewritten, and the
  // rewrite.
  std::function<bool()> isUpdateDemoDevInfo;
  std::function<void()> updateDemoDeviceInfo;
};
