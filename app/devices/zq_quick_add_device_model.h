#pragma once
// Quick add without an account: one no-account cloud user and one cloud
// login per service region (China and international), the login of a
// quick-add device through its region's cloud login over the device SDK,
// the phone's push registration with each region's server, the server-issued
// user that replaces a refused one, the rename on the server and the logout.
//
// The model keeps no state of its own: the users, the handles and the two
// locks live in the settings store. What it reaches (device SDK, push
// registration, the quick-add requests, the background queue) is a table of
// calls, the real ones unless a test hands its own.
//
// A region is named by its host. Both regions' hosts are one setting of the
// app, the service areas' hosts (ZQPublicUtil::quickAddChinaHost /
// quickAddForeignHost), read by the cloud client and the device manager
// alike.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "app/device_manager/zq_device_channel_services.h"
#include "app/device_manager/zq_device_list_services.h"
#include "app/foundation/zq_cloud_device_info_bean.h"
#include "app/foundation/zq_device_info_bean.h"
#include "app/foundation/zq_user_info_bean.h"
#include "app/net/zq_afnet_work_manager.h"
#include "sdk/api/talvex_sdk_api.h"

class ZQAppStorage;
struct ZQDeviceManagerServices;

namespace zqdevices {

struct ZQQuickAddDeviceCalls {
  using User = std::shared_ptr<ZQFastAddDeviceUserInfoBean>;
  using Task = std::function<void()>;
  // Device SDK.
  std::function<void *(const std::string &server, const std::string &user,
                       const std::string &password, bool presetAccount)>
      loginCloudEx;
  std::function<void *(tagTALVEXLoginV2Info *record)> loginV2;
  std::function<int32_t()> lastError;
  std::function<bool(void *handle, int32_t type)> setDeviceType;
  std::function<bool(void *handle, TALVEX_AlarmMessCallBack callback, void *userData)>
      setAlarmCallBack;
  std::function<bool(void *handle, uint32_t *mode)> cloudDevConnMode;
  std::function<bool(void *handle)> logout;
  // The region's push registration (returns once the request is sent);
  // `errorBlock` gets the server's code.
  std::function<void(const std::string &host, uint64_t pushType,
                     std::function<void(int32_t)> errorBlock)>
      registerPush;
  // "UpdateNoAccount" to the host: the reply's user (null without data),
  // nothing on an error.
  std::function<void(const std::string &host, std::function<void(User)> success)> updateNoAccount;
  // "UpdateNoAccountDevInfo": whether it succeeded, and the reply.
  std::function<void(const ZQCloudDeviceInfoBean &record, const std::string &name,
                     std::function<void(bool ok, const QMTKHttpResponse &reply)> done)>
      updateDeviceName;
  // "v6/m/<code>" on the host with the region user.
  std::function<void(const std::string &regCode, const std::string &host, const std::string &user,
                     const std::string &password,
                     std::function<void(const QMTKHttpResponse &reply)> error,
                     std::function<void(ZQQuickAddServices::CloudRecords)> success)>
      lookUp;
  // A global background queue.
  std::function<void(Task)> runInBackground;
  // Notifications, posted on the calling thread.
  std::function<void(const std::string &name, const std::string &deviceId)> post;
  ZQAppStorage *storage = nullptr;  // none: the shared store
};

class ZQQuickAddDeviceModel {
 public:
  using Device = std::shared_ptr<ZQDeviceInfoBean>;
  using User = std::shared_ptr<ZQFastAddDeviceUserInfoBean>;

  static constexpr const char *kDefaultUserName = "aeqfdlhdq_fguohzu";
  // The built-in no-account password lives in the secure store under this
  // service; the value below is only its default.
  static constexpr const char *kNoAccountPasswordService = "ZQ_QUICK_ADD_NO_ACCOUNT_PASSWORD";
  static constexpr const char *kNoAccountPasswordDefault = "Qz7!mR2#vK9pX";

  static void loginQuickAddDeviceWithNoAccountCloud(const std::string &host);
  static void *quickAddDeviceisLoginSuccessWithHandle(const std::string &host);
  static int32_t quickLoginCloudDevice(const Device &device);
  static void setSDKAlarmCallBackWithQuickDevice(void *loginHandle);
  static void updateQuickAddDeviceToCloudWithDevInfo(const Device &device);
  static void quickAddDeviceLogOut(const Device &device);
  static void updateFastAddDeviceAccountWithServerHost(const std::string &host);
  // The screens' requests: the code's lookup and the rename, with the reply.
  static void getQuickDeviceInfoWithDeviceSn(
      const std::string &regCode, const std::string &host, const std::string &user,
      const std::string &password, std::function<void(const QMTKHttpResponse &)> error,
      std::function<void(ZQQuickAddServices::CloudRecords)> success);
  static void updateQuickAddDeviceWithDeviceInfo(
      const Device &device, const std::string &name,
      std::function<void(bool ok, const QMTKHttpResponse &reply)> done);

  static std::string chinaHost();
  static std::string foreignHost();
  // The stored user of the region the host names (null: none, or no region).
  static User regionUser(const std::string &host);
  // The built-in user: the default name and the MD5 (32 lower-case hex
  // digits) of the stored no-account password, trimmed.
  static User defaultUser();

  // The real calls; tests hand their own (nullptr: the real ones again).
  static ZQQuickAddDeviceCalls platformCalls();
  static void useCalls(const ZQQuickAddDeviceCalls *calls);

 private:
  static const ZQQuickAddDeviceCalls &calls();
  static ZQAppStorage &storage();
  static void registerPush(const std::string &host);
  static void clearHandle(const std::string &host);
};

// The model as app/device_manager's quick-add seams: the device manager's
// `quickAdd` and its channel services' `quickAdd`.
class ZQQuickAddDeviceSeam : public ::ZQQuickAddDeviceModel, public ZQQuickAddServices {
 public:
  int32_t quickLoginCloudDevice(const std::shared_ptr<ZQDeviceInfoBean> &device) override;
  void updateQuickAddDeviceToCloudWithDevInfo(
      const std::shared_ptr<ZQDeviceInfoBean> &device) override;
  void loginQuickAddDeviceWithNoAccountCloud(const std::string &serverHost) override;
  void getQuickDeviceInfoWithDeviceSn(const std::string &regCode, const std::string &serverHostName,
                                      const std::string &account, const std::string &passwd,
                                      std::function<void(int32_t)> errorHandler,
                                      std::function<void(CloudRecords)> successHandler) override;
};

void installQuickAddDeviceModel(ZQDeviceManagerServices &services);

}  // namespace zqdevices
