// Adding a cloud device without waiting for its login: the binding is
// already done on the server, so the list shows the device at once and the
// login catches up in the background.

#include "app/device_manager/zq_device_info_manager.h"
#include "app/foundation/zq_app_storage.h"
#include "app/foundation/zq_device_info_bean.h"
#include "app/foundation/zq_user_info_bean.h"

namespace {

ZQAppStorage &cloudAddStorage() {
  auto *s = ZQDeviceInfoBean::environment().storage;
  return s ? *s : ZQAppStorage::sharedInstance();
}

}  // namespace

void ZQDeviceInfoManager::asyAddCloudDevice(const Device &device, ZQError *error) {
  ZQError own;
  ZQError &err = error ? *error : own;
  if (!verifyDeviceInfo(device) || !device->cloudDeviceInfo()) {
    err.code = -1000;
    err.message = "未知错误";
    return;
  }
  if (isExistDevice(device)) {
    log("Add cloud device => device already exists");
    err.code = -1000;
    err.message = "设备已存在";
    return;
  }
  err.code = 0;
  err.message.clear();
  if (device->isQuickAddDevice()) return;
  markUsingDevice(device);
  addDeviceToDeviceInfolistWithLog(device);
  services_.runInBackground([this, device] {
    ZQError login;
    loginSyncDevice(device, &login);
    if (device->DVRType() != 1 || device->sdkKind() == ZQDeviceKind::SDK3 || !services_.login)
      return;
    auto user = cloudAddStorage().readUserInfo();
    services_.login->switchCloudAccessOnOverSDK3(device, user ? user->username : std::string(),
                                                 user ? user->password : std::string());
  });
}
