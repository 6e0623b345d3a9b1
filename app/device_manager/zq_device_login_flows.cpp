// Login, logout and reload of one device on its path: cloud and quick-add
// devices, function shares that log in through one control record, and the
// reload that the screens and the keep-alive use to bring devices online.

#include <functional>
#include <string>

#include "app/codes/zq_code_manager.h"
#include "app/device_manager/zq_device_info_manager.h"
#include "app/foundation/zq_app_storage.h"
#include "app/foundation/zq_share_device_info_bean.h"
#include "platform/foundation/localizer.h"
#include "app/system/zq_channel_info_manger.h"

namespace {

const char *const kUnknownError = "未知错误";
const char *const kFuncShareLogging = "funcSharelogging";
const char *const kConnectFailed = "连接失败";
// The newer SDK's codes of a refused password and of an account locked.
constexpr int32_t kRefusedAccountCode = 11201;
constexpr int32_t kLockedAccountCode = 11211;
// The device offered only Basic and its owner has not allowed the password
// to go unencrypted: asking again meets the same refusal until they decide.
constexpr int32_t kBasicRefusedCode = 11220;

// A refusal of the account itself: the device said how many tries are
// left or how long it stays locked, or answered with a code of refused
// credentials. Asking again with the same password costs another try.
// The codes are the newer SDK's.
bool refusedTheAccount(const ZQDeviceInfoBean &device, int32_t code, bool sdk3) {
  if (device.loginRemainTries() >= 0 || device.loginRemainUnlockSeconds() > 0) return true;
  if (code == kBasicRefusedCode) return true;
  return sdk3 &&
         (code == 3 || code == kRefusedAccountCode || code == kLockedAccountCode || code == 401);
}

size_t passwordHash(const std::string &password) { return std::hash<std::string>{}(password); }

// The detection before a login. An add that has just run it to learn the
// port's fault asks the device nothing twice; every other login asks anew.
void detectBeforeLogin(ZQDeviceLoginFacade *login, const std::shared_ptr<ZQDeviceInfoBean> &device,
                       bool isAddDevice) {
  const bool fresh = isAddDevice && device->isDetectedForLogin();
  if (!fresh && login) login->queryDeviceInfo(device);
  device->setIsDetectedForLogin(false);
}

std::string normalisedChoice(const std::string &choice) {
  return choice.empty() ? "Default" : choice;
}

// The path a choice resolves to once the device kind is known.
std::string resolvedPath(const std::string &choice, const std::string &detected) {
  if (choice == "Default") return detected;
  return choice;
}

}  // namespace

std::string ZQDeviceInfoManager::protocolChoiceOf(const ZQDeviceInfoBean &device) {
  if (auto c = device.cloudDeviceInfo()) return normalisedChoice(c->sdkTypeProtocolValue());
  if (auto l = device.localDeviceInfo()) return normalisedChoice(l->sdkTypeProtocol);
  return "Default";
}

bool ZQDeviceInfoManager::checkDeviceInfo(const Device &device, const std::string &desSdkType) {
  if (!device) return false;
  std::string now = protocolChoiceOf(*device);
  std::string was = normalisedChoice(desSdkType);
  if (now == was) return false;
  // "Default" on one side is no change while it resolves to the same path.
  std::string detected = device->sdkType();
  if (resolvedPath(now, detected) == resolvedPath(was, detected)) return false;
  log("[DeviceLogin] path choice of " + device->getDeviceName() + " changed from " + was + " to " +
      now + " during its login");
  syLogoutDevice(device, nullptr);
  markUsingDevice(device);
  return true;
}

// ------------------------------------------------------------------ login

void ZQDeviceInfoManager::loginSyncDevice(const Device &device, ZQError *error,
                                          bool insertLocalDevice, bool isAddDevice) {
  ZQError local;
  if (!error) error = &local;
  auto refuse = [error] {
    error->code = -1000;
    error->message = kUnknownError;
  };
  if (!device || !device->loginLock.tryLock()) {
    refuse();
    return;
  }
  auto unlock = [this, device] {
    log("loginUnlock => " + device->getDeviceName());
    device->loginLock.unlock();
  };
  if (!verifyDeviceInfo(device) || device->isDeviceSDKLoggedIn()) {
    refuse();
    unlock();
    return;
  }
  if (insertLocalDevice && isExistDevice(device)) {
    refuse();
    log("Add device = > device already exists");
    unlock();
    return;
  }
  if (device->localDeviceInfo()) {
    loginOnItsPath(device, *error, isAddDevice);
    if (error->code != 0) {
      unlock();
      return;
    }
    if (insertLocalDevice && services_.stores) services_.stores->insertLocalDeviceInfo(device);
  } else {
    loginOnItsPath(device, *error, isAddDevice);
    if (error->code != 0) {
      // The cloud still knows the channels of a recorder it reports offline.
      if (error->code == kDeviceOfflineCode && readsChannelsFromCloud(*device))
        queryChannelListInCloud(device, {});
      unlock();
      return;
    }
    if (insertLocalDevice && device->isQuickAddDevice() && services_.stores)
      services_.stores->insertFastAddDeviceInfo(device);
  }
  if (!device->isDemoDevice()) {
    log("[DeviceLogin] Query Channel Start");
    addOrUpdateChannelListWithDeviceInfo(device, {});
    log("[DeviceLogin] Query Channel End");
  }
  unlock();
  updateJsDeviceInfo(device);
}

void ZQDeviceInfoManager::loginSyncDevice(const Device &device, ZQError *error) {
  ZQError local;
  if (!error) error = &local;
  loginSyncDevice(device, error, false, false);
  if (error->code != 0) return;
  if (device->DVRType() != 2 && services_.login) services_.login->bindAlarmEventWithDevice(device);
  if (services_.alarms) services_.alarms->queryAlarmEventAndPostNoticeWithDevice(device);
}

void ZQDeviceInfoManager::loginAskedByUser(const Device &device, ZQError *error) {
  if (!device) return;
  if (device->loginHold().code != 0)
    log("[DeviceLogin]Local device == " + device->getDeviceName() +
        " asked again by the user: its refused password is tried once more");
  device->setLoginHold({});
  loginSyncDevice(device, error);
}

void ZQDeviceInfoManager::holdRefusedAccount(const Device &device, int32_t code) {
  auto lan = device ? device->localDeviceInfo() : nullptr;
  // The newer SDK's request whose HTTP authentication the device refused.
  if (code == 401 && device && device->sdkKind() == ZQDeviceKind::SDK3) code = kRefusedAccountCode;
  if (!lan || lan->isDemo || (code != kRefusedAccountCode && code != kLockedAccountCode)) return;
  log("[DeviceLogin]Local device == " + device->getDeviceName() +
      " given up: its account refused the password (" + std::to_string(code) + ")");
  device->setLoginHold(
      {code, app::ZQCodeManager::errorStringByCode(code, 1), 0, passwordHash(lan->password)});
}

std::string ZQDeviceInfoManager::loginRefusalTextOf(const Device &device) const {
  if (!device) return {};
  const ZQLoginHold hold = device->loginHold();
  if (hold.code == 0) return {};
  // A device that offered only Basic: its password may well be right, and
  // the person's way on is the choice on its edit screen, not a new one.
  if (hold.code == kBasicRefusedCode) return app::ZQCodeManager::errorStringByCode(hold.code, 1);
  // Whatever code the device refused it with: what the person can do.
  if (hold.until == 0) return platform::Localizer::localizedString("密码错误，请编辑设备修改密码");
  const int64_t left = hold.until - uptimeNow();
  if (left <= 0) return {};
  return app::ZQCodeManager::loginRefusalText(hold.code, 1, -1, static_cast<int32_t>(left));
}

std::string ZQDeviceInfoManager::requestFailureText(const Device &device, int32_t code,
                                                    bool zezeClient) {
  if (!device) return app::ZQCodeManager::errorStringByCode(code, 1);
  const bool newer = zezeClient || device->sdkKind() == ZQDeviceKind::SDK3;
  const bool refused =
      code == kRefusedAccountCode || code == kLockedAccountCode || (code == 401 && newer);
  if (refused) {
    holdRefusedAccount(device, code == 401 ? kRefusedAccountCode : code);
    const std::string held = loginRefusalTextOf(device);
    return held.empty() ? platform::Localizer::localizedString("密码错误，请编辑设备修改密码")
                        : held;
  }
  return app::ZQCodeManager::errorStringByCode(
      code, zezeClient || device->DVRType() == 2 || newer ? 1 : 0);
}

void ZQDeviceInfoManager::loginOnItsPath(const Device &device, ZQError &error, bool isAddDevice) {
  if (device && device->cloudDeviceInfo())
    loginCloudDevice(device, error, isAddDevice);
  else
    loginLocalDevice(device, error, isAddDevice);
}

void ZQDeviceInfoManager::loginLocalDevice(const Device &device, ZQError &error, bool isAddDevice) {
  auto lan = device ? device->localDeviceInfo() : nullptr;
  log("deviceInfo.ip:" + (lan ? lan->ip : std::string()) +
      " ,userID:" + std::to_string(device ? device->userId() : -1));
  if (!lan) {
    log("Wrong login device type");
    error.code = -1000;
    error.message = kConnectFailed;
    return;
  }
  if (!device->isUsingDevice() && !isAddDevice) markUsingDevice(device);
  // The password the device refused is not offered again before the user
  // types another or the account's lock is over: the keep-alive round
  // would use up the account's tries, and a locked account's lock would
  // never end.
  const ZQLoginHold hold = device->loginHold();
  if (hold.code != 0 && hold.password == passwordHash(lan->password)) {
    const int64_t left = hold.until > 0 ? hold.until - uptimeNow() : 0;
    if (hold.until == 0 || left > 0) {
      log("[DeviceLogin]Local device == " + device->getDeviceName() +
          " not asked: its account refused this password (" + std::to_string(hold.code) + ")");
      error.code = hold.code;
      error.message = hold.until > 0 ? app::ZQCodeManager::loginRefusalText(
                                           hold.code, 1, -1, static_cast<int32_t>(left))
                                     : hold.message;
      device->setLastErrorCode(hold.code);
      return;
    }
  }
  // The demo recorder is not probed: the older SDK, unless chosen.
  if (lan->isDemo)
    device->settleSdkKind({.found = ZQDeviceKind::SDK2, .choice = lan->protocolKind()});
  else
    detectBeforeLogin(services_.login.get(), device, isAddDevice);
  if (device->isACSDevice()) {
    lan->setProtocolKind(ZQDeviceKind::SDK3);
    device->settleSdkKind({.accessControl = true});
    device->setDVRType(0);
  }
  auto loginOn = [&](ZQDeviceKind path) {
    ZQError r;
    if (services_.login)
      services_.login->loginOnPath(device, path, r);
    else
      r.code = -1;
    device->setLastErrorCode(r.code);
    return r;
  };
  std::string name = device->getDeviceName();
  const ZQDeviceKind path = device->loginPath(lan->protocolKind());
  if (path == ZQDeviceKind::VMSSDK) {
    log("[DeviceLogin]Local device == " + name + " Start VMS");
    error = loginOn(ZQDeviceKind::VMSSDK);
    log("[DeviceLogin]Local device == " + name +
        " End VMS deviceInfo.lastErrorCode: " + std::to_string(error.code) + "]");
    return;
  }
  const bool sdk3 = path == ZQDeviceKind::SDK3;
  log("[DeviceLogin]Local device == " + name + " Start " + zqDeviceKindText(path));
  ZQError r = loginOn(path);
  log("[DeviceLogin]Local device == " + name + " End " + zqDeviceKindText(path) +
      " deviceInfo.lastErrorCode: " + std::to_string(r.code) + "]");
  // A device of unknown kind that refuses the device SDK with its "wrong
  // kind" code may be a platform: one try there.
  if (r.code == (sdk3 ? 20 : 19) && device->DVRType() == 6) r = loginOn(ZQDeviceKind::VMSSDK);
  if (r.code == 0) {
    device->setLoginHold({});
    return;
  }
  if (!lan->isDemo && refusedTheAccount(*device, r.code, sdk3)) {
    const int32_t unlock = device->loginRemainUnlockSeconds();
    device->setLoginHold(
        {r.code, r.message, unlock > 0 ? uptimeNow() + unlock : 0, passwordHash(lan->password)});
  }
  log(std::string(sdk3 ? "[SDK3.0]:" : "") +
      "Login to local device failed => ErrorCode : " + std::to_string(r.code) + " | " + lan->ip);
  error = r;
}

void ZQDeviceInfoManager::loginCloudDevice(const Device &device, ZQError &error, bool isAddDevice) {
  auto cloud = device ? device->cloudDeviceInfo() : nullptr;
  if (!cloud) {
    log("Wrong login device type");
    error.code = -1000;
    error.message = kUnknownError;
    return;
  }
  // A device the cloud reports offline cannot be reached through it; saying
  // so keeps a caller from treating the untouched record as a success.
  if (cloud->keepLivingState != "true") {
    log("Login device cloud device is not online, os field is not true devicename= " +
        device->getDeviceName());
    device->setLastErrorCode(kDeviceOfflineCode);
    error.code = kDeviceOfflineCode;
    return;
  }
  if (!cloud->isProduct() && cloud->keepLiveServerAddress.empty()) {
    log("Non online products of equipment");
    error.code = -1000;
    error.message = kConnectFailed;
    return;
  }
  if (!device->isUsingDevice() && !isAddDevice) markUsingDevice(device);
  detectBeforeLogin(services_.login.get(), device, isAddDevice);
  if (device->isACSDevice()) {
    cloud->setProtocolKind(ZQDeviceKind::SDK3);
    device->settleSdkKind({.accessControl = true});
  }
  ZQDeviceKind path = ZQDeviceKind::None;
  if (device->isQuickAddDevice() && services_.channelServices.quickAdd) {
    cloud->setProtocolKind(ZQDeviceKind::SDK3);
    device->settleSdkKind({.quickAdd = true});
    auto quick = services_.channelServices.quickAdd;
    int32_t r = quick->quickLoginCloudDevice(device);
    quick->updateQuickAddDeviceToCloudWithDevInfo(device);
    // A refusal that left no code in the record is still a refusal.
    int32_t code = r == 0 ? 0 : (device->lastErrorCode() != 0 ? device->lastErrorCode() : r);
    error.code = code;
    error.message = app::ZQCodeManager::errorStringByCode(code, 1);
    return;
  }
  if (device->isQuickAddDevice()) {
    cloud->setProtocolKind(ZQDeviceKind::SDK3);
    device->settleSdkKind({.quickAdd = true});
    path = ZQDeviceKind::SDK3;
  }
  std::string choice = protocolChoiceOf(*device);
  if (path == ZQDeviceKind::None) path = device->loginPath(zqDeviceKindOf(choice));
  ZQError result;
  if (services_.login)
    services_.login->loginOnPath(device, path, result);
  else
    result.code = -1;
  device->setLastErrorCode(result.code);
  if (result.code != 0) {
    log("Login to cloud device failed => ErrorCode : " + std::to_string(result.code) + " | " +
        device->getDeviceName());
    error = result;
    return;
  }
  if (path != ZQDeviceKind::VMSSDK && !device->isQuickAddDevice() &&
      checkDeviceInfo(device, choice)) {
    error.code = -1;
    error.message = result.message;
    return;
  }
  error = result;
  log("Successfully logged in to the cloud device => " + device->getDeviceName());
}

ZQDeviceInfoManager::Device ZQDeviceInfoManager::getCurrentControlInfoWithShowInfo(
    const Device &show) {
  auto share = show ? show->shareDeviceInfo() : nullptr;
  auto showCloud = show ? show->cloudDeviceInfo() : nullptr;
  if (!share || !showCloud) return nullptr;
  std::lock_guard<std::mutex> g(getFuncShareConInfoLock);
  if (auto control = share->controlInfo.lock()) {
    if (control->sdkKind() == show->sdkKind()) return control;
    // The path was switched: the show record leaves its old control.
    if (auto cs = control->shareDeviceInfo()) cs->showInfoArray->removeObject(show);
    share->controlInfo.reset();
  }
  for (int64_t i = 0; i < shareControlInfoList.count(); ++i) {
    auto c = shareControlInfoList.objectAtIndex(static_cast<unsigned long>(i));
    auto cc = c ? c->cloudDeviceInfo() : nullptr;
    auto cs = c ? c->shareDeviceInfo() : nullptr;
    if (!cc || !cs || cc->uid != showCloud->uid || cc->deviceJqName != showCloud->deviceJqName ||
        c->sdkKind() != show->sdkKind())
      continue;
    if (!cs->showInfoArray->containsObject(show)) cs->showInfoArray->addObject(show);
    share->controlInfo = c;
    return c;
  }
  auto control = std::make_shared<ZQDeviceInfoBean>();
  control->setSdkKind(show->sdkKind());
  auto cloud = std::make_shared<ZQCloudDeviceInfoBean>();
  cloud->uid = showCloud->uid;
  cloud->deviceJqName = showCloud->deviceJqName;
  cloud->DVRType = showCloud->DVRType;
  control->setCloudDeviceInfo(cloud);
  auto controlShare = std::make_shared<ZQShareDeviceInfoBean>();
  controlShare->deviceShareType = 1;
  control->setShareDeviceInfo(controlShare);
  control->setIsSupportZEZE(show->isSupportZEZE());
  controlShare->showInfoArray->addObject(show);
  share->controlInfo = control;
  shareControlInfoList.addObject(control);
  return control;
}

void ZQDeviceInfoManager::loginFuncShareDevice(const Device &show, ZQError &error) {
  if (!show || !show->cloudDeviceInfo() || !show->isFuncShareDevice()) {
    log("Login function sharing device: wrong device type");
    error.code = -1000;
    error.message = kUnknownError;
    return;
  }
  if (!show->isUsingDevice()) markUsingDevice(show);
  // A show record is made without a kind: its cloud record tells it, before
  // the control of that kind is looked up and the path read from it.
  detectBeforeLogin(services_.login.get(), show, false);
  auto control = getCurrentControlInfoWithShowInfo(show);
  if (!control) {
    error.code = -1000;
    error.message = kUnknownError;
    return;
  }
  if (control->isDeviceSDKLoggedIn()) {
    show->funcShareInfoUpdateLoginResultInfo(*control);
    error.code = 0;
    return;
  }
  // Held past this call: the reload that asked releases it, together with
  // the locks of the other show records that waited on this login.
  if (!control->loginLock.tryLock()) {
    error.code = -1;
    error.message = kFuncShareLogging;
    return;
  }
  // The facade's login takes the same path, read by the same rule.
  std::string choice = protocolChoiceOf(*show);
  const std::string path = zqDeviceKindText(show->loginPath(zqDeviceKindOf(choice)));
  log("[DeviceLogin][Feature sharing device][" + path + "][name:" + show->getDeviceName() +
      "][start]");
  ZQError result;
  if (services_.login)
    services_.login->loginDevice(show, result);
  else
    result.code = -1;
  show->setLastErrorCode(result.code);
  error = result;
  if (checkDeviceInfo(show, choice)) {
    error.code = -1;
    return;
  }
  control->funcShareInfoUpdateLoginResultInfo(*show);
  log("[DeviceLogin][Feature sharing device][" + path + "][name:" + show->getDeviceName() + "][" +
      (result.code == 0 ? "success" : "fail") + "]");
  if (auto cs = control->shareDeviceInfo())
    cs->updateShowInfosLoginResultWithCurrentShowInfo(*show);
  control->setDVRType(show->DVRType());
}

// ------------------------------------------------------------------ logout

void ZQDeviceInfoManager::syLogoutDevice(const Device &device, ZQError *error) {
  ZQError local;
  if (!error) error = &local;
  if (!device) return;
  if (device->userId() == -1 && !device->userId1() && !device->userId2()) {
    log("[syLogoutDevice][dev has logouted]");
    return;
  }
  if (services_.login) {
    services_.login->unbindAlarmEventWithDevice(device);
    if (device->lastErrorCode() != 0)
      log("Unbind device alarm failed => ErrorCode : " + std::to_string(device->lastErrorCode()) +
          " | " + device->getDeviceName());
  }
  auto cloud = device->cloudDeviceInfo();
  if (cloud && !cloud->isProduct()) log("Non online products of equipment==> logoutDevice");
  bool sdk3 = device->sdkKind() == ZQDeviceKind::SDK3;
  for (auto &c : channelStore().channelInfoListByDeviceId(device->deviceId())) {
    auto d = c ? c->channelDetailInfo() : nullptr;
    if (!d) continue;
    if (sdk3)
      d->setStatusCode1(0);
    else
      d->setStatusCode(0);
  }
  if (device->isFuncShareDevice()) {
    logOutFuncShareDeviceWithDevice(device, error);
    return;
  }
  if (services_.login) services_.login->logoutDevice(device);
  device->setUserId(-1);
  device->setUserId1(nullptr);
  device->setUserId2(nullptr);
  if (int32_t code = device->lastErrorCode(); code != 0) {
    error->code = code;
    error->message = app::ZQCodeManager::errorStringByCode(
        code, device->DVRType() == 2 || device->sdkKind() == ZQDeviceKind::SDK3 ? 1 : 0);
  }
  updateJsDeviceInfo(device);
}

void ZQDeviceInfoManager::logoutDevice(const Device &device, std::shared_ptr<ZQError> error) {
  if (!error) error = std::make_shared<ZQError>();
  services_.runInBackground([this, device, error] { syLogoutDevice(device, error.get()); });
}

void ZQDeviceInfoManager::logOutFuncShareDeviceWithDevice(const Device &show, ZQError *error) {
  ZQError local;
  if (!error) error = &local;
  auto share = show ? show->shareDeviceInfo() : nullptr;
  if (!share) return;
  // Switched to "SDK2" while still holding an "SDK3" handle.
  if (show->sdkKind() == ZQDeviceKind::SDK2 && show->userId1() && services_.channelServices.facade)
    services_.channelServices.facade->logoutSDK3(show);
  show->setUserId(-1);
  show->setUserId1(nullptr);
  show->setAlreadyLoginFlag(false);
  auto control = share->controlInfo.lock();
  share->controlInfo.reset();
  if (!control) return;
  auto cs = control->shareDeviceInfo();
  bool anyLoggedIn = false;
  if (cs) {
    cs->showInfoArray->removeObject(show);
    for (int64_t i = 0; i < cs->showInfoArray->count(); ++i) {
      auto s = cs->showInfoArray->objectAtIndex(static_cast<unsigned long>(i));
      if (s && s->isDeviceSDKLoggedIn()) anyLoggedIn = true;
    }
  }
  if (anyLoggedIn) return;
  if (control->userId() != -1 || control->userId1()) {
    if (services_.login) services_.login->logoutDevice(control);
    control->setUserId(-1);
    control->setUserId1(nullptr);
  }
  if (control->lastErrorCode() != 0) error->code = control->lastErrorCode();
  shareControlInfoList.removeObject(control);
}

// ------------------------------------------------------------------ reload

void ZQDeviceInfoManager::releaseFuncShareLocks(const Device &show) {
  auto share = show->shareDeviceInfo();
  auto control = share ? share->controlInfo.lock() : nullptr;
  if (!control) return;
  if (auto cs = control->shareDeviceInfo()) cs->unlockShowInfosWithCurrentShowInfo(*show);
  control->loginLock.unlock();
}

void ZQDeviceInfoManager::reloadWithLock(const Device &device, bool postNot,
                                         std::function<void(int32_t)> handler) {
  bool funcShare = device->isFuncShareDevice();
  auto finish = [this, device, postNot, handler, funcShare](int32_t r) {
    if (funcShare) releaseFuncShareLocks(device);
    device->loginLock.unlock();
    postFinishReloadDeviceNotification(postNot, device, r);
    handler(r);
  };
  // Another show record is logging the control in: this one keeps its own
  // lock, which that login's end releases.
  auto busy = [this, device, postNot, handler] {
    postFinishReloadDeviceNotification(postNot, device, 2);
    handler(2);
  };
  auto channels = [this, device, finish] { addOrUpdateChannelListWithDeviceInfo(device, finish); };
  if (device->isDeviceSDKLoggedIn() && device->isUsingDevice()) {
    if (funcShare) {
      auto share = device->shareDeviceInfo();
      auto control = share ? share->controlInfo.lock() : nullptr;
      if (control && !control->loginLock.tryLock()) {
        busy();
        return;
      }
    }
    services_.runInBackground(channels);
    return;
  }
  services_.runInBackground([this, device, finish, busy, channels, funcShare] {
    ZQError error;
    if (funcShare) {
      loginFuncShareDevice(device, error);
      if (error.code != 0 && error.message == kFuncShareLogging) {
        log("Login device:" + device->getDeviceName() + " => function sharing device logging in");
        busy();
        return;
      }
    } else {
      loginOnItsPath(device, error, false);
    }
    if (error.code != 0) {
      log("Login device:" + device->getDeviceName() + " => Login failed(" +
          std::to_string(error.code) + ")");
      // A recorder that keeps its channels in the cloud still shows them.
      if (!funcShare && device->cloudDeviceInfo() && !device->isQuickAddDevice() &&
          readsChannelsFromCloud(*device)) {
        queryChannelListInCloud(device, finish);
        return;
      }
      finish(1);
      return;
    }
    channels();
  });
}

void ZQDeviceInfoManager::reloadUsingDevice(const Device &device) {
  if (!device || device->isDemoDevice()) return;
  if (!isPlentifulModel()) {
    reloadDeviceAndChannelList(device, false);
    return;
  }
  // A large list logs in only what is in use or pushes alarms: logging in
  // hundreds of devices each keep-alive round would swamp the login queue.
  auto *st = ZQDeviceInfoBean::environment().storage;
  ZQAppStorage &store = st ? *st : ZQAppStorage::sharedInstance();
  auto push = store.readPushDictionaryIsSuportAlarmStorage(false).value_or(platform::Value::Dict{});
  std::string onlyId = device->deviceOnlyId();
  if (store.updatePushStateDictionary &&
      store.updatePushStateDictionary(push, device->deviceId(), onlyId))
    store.writePushDictionary(push, false);
  auto entry = push.find(onlyId);
  bool pushOn = entry != push.end() && entry->second.asBool();
  if (pushOn || device->isUsingDevice())
    reloadDeviceAndChannelList(device, false);
  else if (readsChannelsFromCloud(*device))
    queryChannelListInCloud(device, {});
}

void ZQDeviceInfoManager::reloadAllUsingDevice() {
  for (const auto &d : snapshot()) reloadUsingDevice(d);
}
