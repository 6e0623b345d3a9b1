// Logins outside the common flow: register-free quick-add devices, the demo
// device (logged in only while something of it plays), the devices of
// channels about to be played, and the refresh of one cloud device from the
// cloud followed by its reload.

#include <ctime>
#include <string>

#include "app/codes/zq_code_manager.h"
#include "app/device_manager/zq_device_info_manager.h"
#include "app/foundation/zq_app_storage.h"

namespace {

const char *const kUnknownError = "未知错误";
const char *const kConnectFailed = "连接失败";
const char *const kDeviceExists = "设备已存在";

ZQAppStorage &storage() {
  auto *s = ZQDeviceInfoBean::environment().storage;
  return s ? *s : ZQAppStorage::sharedInstance();
}

int64_t phoneUptimeSeconds() {
  timespec ts{};
  clock_gettime(CLOCK_BOOTTIME, &ts);
  return static_cast<int64_t>(ts.tv_sec);
}

}  // namespace

void ZQDeviceInfoManager::loginSynAddQuickDevice(const Device &device, ZQError *error,
                                                 bool isFristAdd) {
  ZQError local;
  if (!error) error = &local;
  auto fail = [error](int32_t code, const char *message) {
    error->code = code;
    error->message = message;
  };
  auto cloud = device ? device->cloudDeviceInfo() : nullptr;
  if (!cloud) {
    log("Wrong login device type");
    fail(-1000, kUnknownError);
    return;
  }
  if (isFristAdd && isExistDevice(device)) {
    log("Add device = > device already exists");
    fail(-1000, kDeviceExists);
    return;
  }
  if (!device->loginLock.tryLock()) {
    fail(-1000, kUnknownError);
    return;
  }
  auto unlock = [this, device] {
    log("loginUnlock => " + device->getDeviceName());
    device->loginLock.unlock();
  };
  if (!verifyDeviceInfo(device) || device->isDeviceSDKLoggedIn()) {
    fail(-1000, kUnknownError);
    unlock();
    return;
  }
  if (!cloud->isProduct() && cloud->keepLiveServerAddress.empty()) {
    log("Non online products of equipment");
    fail(-1000, kConnectFailed);
    unlock();
    return;
  }
  if (!device->isQuickAddDevice()) {
    fail(-1000, kUnknownError);
    unlock();
    return;
  }
  cloud->setProtocolKind(ZQDeviceKind::SDK3);
  if (services_.login) services_.login->queryDeviceInfo(device);
  device->settleSdkKind({.quickAdd = true});
  auto quick = services_.channelServices.quickAdd;
  int32_t r = quick ? quick->quickLoginCloudDevice(device) : -1;
  if (r != 0) {
    error->code = r;
    error->message = app::ZQCodeManager::errorStringByCode(r, 1);
    unlock();
    return;
  }
  markUsingDevice(device);
  if (!device->isDemoDevice() && isFristAdd) addOrUpdateChannelListWithDeviceInfo(device, {});
  unlock();
}

// ------------------------------------------------------------------- demo

void ZQDeviceInfoManager::loginDemo(const Device &device, bool isUpdateDemo) {
  if (!device) return;
  isStartLiveingOrRecord(device);
  auto &cs = services_.channelServices;
  if (isUpdateDemo && cs.isUpdateDemoDevInfo && cs.isUpdateDemoDevInfo() && cs.updateDemoDeviceInfo)
    cs.updateDemoDeviceInfo();
  auto row = device->localDeviceInfo();
  if (!row) return;
  bool loggedIn = device->isDeviceSDKLoggedIn();
  if (row->isDemoSuppurtCdn) {
    if (!row->isDemoPlayingRecord || loggedIn) return;
  } else {
    if (!row->isDemoPlaying && !row->isDemoPlayingRecord) {
      log("demo is NOT playing");
      return;
    }
    if (loggedIn) return;
  }
  loginDemoForced(device);
}

void ZQDeviceInfoManager::loginDemoForced(const Device &device, std::shared_ptr<ZQError> error) {
  if (!error) error = std::make_shared<ZQError>();
  services_.runInBackground(
      [this, device, error] { loginSyncDevice(device, error.get(), false, false); });
}

void ZQDeviceInfoManager::logoutDemoDeviceOrLogin() {
  for (int64_t i = 0; i < deviceInfoList.count(); ++i) {
    auto d = deviceInfoList.objectAtIndex(static_cast<unsigned long>(i));
    if (!d || !d->isDemoDevice()) continue;
    loginDemo(d, false);
    auto row = d->localDeviceInfo();
    if (row && row->isDemo && d->isDeviceSDKLoggedIn() && !row->isDemoPlaying &&
        !row->isDemoPlayingRecord)
      break;
  }
}

// ------------------------------------------------- logins of what is played

void ZQDeviceInfoManager::loginPlayingChannelList(const Channels &channels) {
  for (auto &c : channels) {
    if (!c) continue;
    auto d = deviceInfoByDeviceId(c->deviceId());
    if (!d) break;
    auto row = d->localDeviceInfo();
    if (row && row->isDemo)
      loginDemo(d, true);
    else if (!d->isDeviceSDKLoggedIn())
      reloadDeviceAndChannelList(d, false);
  }
}

void ZQDeviceInfoManager::reloginAllUsingDevice() {
  DeviceList using_;
  for (auto *list : {&usingLocalDevices, &usingCloudDevices})
    for (int64_t i = 0; i < list->count(); ++i)
      if (auto d = list->objectAtIndex(static_cast<unsigned long>(i))) using_.push_back(d);
  // Without a network a device added by its address is still asked: it may
  // answer over a LAN without a gateway.
  const int64_t network = storage().networkStatus;
  for (auto &d : using_)
    if (!d->isDeviceSDKLoggedIn() && d->isReachableWith(network))
      reloadDeviceAndChannelList(d, false);
}

// ------------------------------------------------- one cloud device again

void ZQDeviceInfoManager::updateDeviceInfoAndChannelList(const Device &device, bool,
                                                         ResultHandler resultHandler) {
  auto handler = [resultHandler](int32_t r) {
    if (resultHandler) resultHandler(r);
  };
  auto cloud = device ? device->cloudDeviceInfo() : nullptr;
  auto api = services_.channelServices.httpApi;
  if (!cloud || !api) {
    log("Failed to update the specified cloud device information: http request failed => "
        "DevName:" +
        (device ? device->getDeviceName() : std::string()) + " error:-1");
    handler(1);
    return;
  }
  std::string name = device->getDeviceName();
  // The request carries the account's credentials to the server the record
  // names: only to one of the service's own hosts.
  if (!isAllowedKeepAliveServer(cloud->keepLiveServerAddress)) {
    handler(1);
    return;
  }
  api->getSingleDeviceInfoWithDeviceName(
      cloud->deviceJqName, cloud->keepLiveServerAddress,
      [this, name, handler](int32_t apiError) {
        log("Failed to update the specified cloud device information: http request failed => "
            "DevName:" +
            name + " error:" + std::to_string(apiError));
        handler(1);
      },
      [this, name,
       handler](std::optional<std::vector<std::shared_ptr<ZQCloudDeviceInfoBean>>> data) {
        if (!data || data->empty() || !data->front()) {
          log("Failed to update the specified cloud device: the information is empty = > "
              "DevName:" +
              name);
          handler(1);
          return;
        }
        auto record = data->front();
        record->uid = storage().readUserId();
        auto fresh = std::make_shared<ZQDeviceInfoBean>();
        fresh->setCloudDeviceInfo(record);
        record->sdkTypeProtocol = storage().readCloudDeviceSdkTypeProtocolWithDeviceInfo(*fresh);
        record->lastRunTime = phoneUptimeSeconds();
        auto held = addOrUpdateCloudDeviceInfo(fresh);
        reloadDeviceAndChannelList(held ? held : fresh, false, handler);
      });
}
