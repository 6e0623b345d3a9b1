#include "app/devices/zq_quick_add_device_model.h"

#include <atomic>
#include <cstring>
#include <mutex>

#include "app/cloud/zq_cloud_service_api.h"
#include "app/cloud/zq_push_model.h"
#include "app/device_manager/zq_device_manager_services.h"
#include "app/facade/zq_talvex_sdk.h"
#include "app/facade/zq_talvex_sdk_rules.h"
#include "app/foundation/zq_app_storage.h"
#include "app/foundation/zq_key_chain.h"
#include "app/foundation/zq_notification_names.h"
#include "app/foundation/zq_public_util.h"
#include "app/text/zq_string_ext.h"
#include "platform/foundation/dispatch.h"
#include "platform/foundation/logger.h"
#include "platform/foundation/notification_center.h"

namespace zqdevices {

namespace {

std::atomic<const ZQQuickAddDeviceCalls *> quickAddCallsInUse{nullptr};

void quickAddLog(const std::string &line) { APP_LOG_INFO("%s", line.c_str()); }

// At most 63 bytes, always terminated.
void copyQuickAddField(char (&field)[64], const std::string &text) {
  const size_t n = std::min(text.size(), sizeof field - 1);
  std::memcpy(field, text.data(), n);
  field[n] = '\0';
}

std::string quickAddTrimmed(const std::string &text) {
  const char *blank = " \t\r\n\f\v";
  const size_t first = text.find_first_not_of(blank);
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(blank) - first + 1);
}

ZQQuickAddServices::CloudRecords quickAddRecordsOf(const QMTKHttpResponse &r) {
  ZQQuickAddServices::CloudRecords out;
  auto add = [&out](const YYRecordPtr &p) {
    if (auto d = std::dynamic_pointer_cast<ZQCloudDeviceInfoBean>(p)) out.push_back(d);
  };
  if (r.data && std::holds_alternative<YYRecordPtr>(*r.data))
    add(std::get<YYRecordPtr>(*r.data));
  else if (r.data && std::holds_alternative<YYRecordList>(*r.data))
    for (const auto &p : std::get<YYRecordList>(*r.data)) add(p);
  return out;
}

}  // namespace

// ------------------------------------------------------------------ calls

ZQQuickAddDeviceCalls ZQQuickAddDeviceModel::platformCalls() {
  ZQQuickAddDeviceCalls c;
  c.loginCloudEx = [](const std::string &server, const std::string &user,
                      const std::string &password, bool preset) {
    return TALVEX_LoginCloudEx(server.c_str(), user.c_str(), password.c_str(), preset ? 1 : 0);
  };
  c.loginV2 = [](tagTALVEXLoginV2Info *record) { return TALVEX_LoginV2(record); };
  c.lastError = [] { return TALVEX_GetLastError(); };
  c.setDeviceType = [](void *h, int32_t t) { return TALVEX_SetDeviceType(h, t) != 0; };
  c.setAlarmCallBack = [](void *h, TALVEX_AlarmMessCallBack cb, void *user) {
    return TALVEX_SetAlarmCallBack(h, cb, user) != 0;
  };
  c.cloudDevConnMode = [](void *h, uint32_t *mode) {
    return TALVEX_GetCloudDevConnMode(h, mode) != 0;
  };
  c.logout = [](void *h) { return TALVEX_Logout(h) != 0; };
  c.registerPush = [](const std::string &host, uint64_t type, std::function<void(int32_t)> e) {
    ZQMobilePushModel::setQuickAddMobileInfoWithQuickAddServer(host, type, std::move(e));
  };
  c.updateNoAccount = [](const std::string &host, std::function<void(User)> success) {
    zqcloud::ZQHttpApi::updateQuickAddDeviceCloudAccountWithServerHost(
        host, [](const QMTKHttpResponse &) {},
        [success](const QMTKHttpResponse &r) {
          User user;
          if (r.data && std::holds_alternative<YYRecordPtr>(*r.data))
            user = std::dynamic_pointer_cast<ZQFastAddDeviceUserInfoBean>(
                std::get<YYRecordPtr>(*r.data));
          if (success) success(user);
        });
  };
  c.updateDeviceName = [](const ZQCloudDeviceInfoBean &record, const std::string &name,
                          std::function<void(bool, const QMTKHttpResponse &)> done) {
    zqcloud::ZQHttpApi::updateQuickAddDeviceWithDeviceInfo(
        record, name, [done](const QMTKHttpResponse &r) { done(false, r); },
        [done](const QMTKHttpResponse &r) { done(true, r); });
  };
  c.lookUp = [](const std::string &code, const std::string &host, const std::string &user,
                const std::string &password, std::function<void(const QMTKHttpResponse &)> e,
                std::function<void(ZQQuickAddServices::CloudRecords)> s) {
    zqcloud::ZQHttpApi::getQuickDeviceInfoWithDeviceSn(
        code, host, user, password, std::move(e),
        [s](const QMTKHttpResponse &r) { s(quickAddRecordsOf(r)); });
  };
  c.runInBackground = [](ZQQuickAddDeviceCalls::Task t) {
    platform::DispatchQueue::global(platform::QueuePriority::Default)->async(std::move(t));
  };
  c.post = [](const std::string &name, const std::string &deviceId) {
    platform::UserInfo info;
    if (!deviceId.empty()) info = {{zqnotice::kKeyLoginDeviceId, platform::Value(deviceId)}};
    platform::NotificationCenter::defaultCenter().post(name, nullptr, std::move(info));
  };
  return c;
}

void ZQQuickAddDeviceModel::useCalls(const ZQQuickAddDeviceCalls *calls) {
  quickAddCallsInUse.store(calls);
}

const ZQQuickAddDeviceCalls &ZQQuickAddDeviceModel::calls() {
  if (const auto *c = quickAddCallsInUse.load()) return *c;
  static const ZQQuickAddDeviceCalls real = platformCalls();
  return real;
}

ZQAppStorage &ZQQuickAddDeviceModel::storage() {
  if (calls().storage) return *calls().storage;
  return ZQPublicUtil::storage();
}

// ---------------------------------------------------------------- regions

std::string ZQQuickAddDeviceModel::chinaHost() {
  return ZQPublicUtil::quickAddChinaHost(storage().defaults());
}

std::string ZQQuickAddDeviceModel::foreignHost() {
  return ZQPublicUtil::quickAddForeignHost(storage().defaults());
}

ZQQuickAddDeviceModel::User ZQQuickAddDeviceModel::regionUser(const std::string &host) {
  if (host == chinaHost()) return storage().readNoAccountUserInfoWithChina();
  if (host == foreignHost()) return storage().readNoAccountUserInfoWithForeign();
  return nullptr;
}

ZQQuickAddDeviceModel::User ZQQuickAddDeviceModel::defaultUser() {
  std::string password = kNoAccountPasswordDefault;
  const auto stored = ZQKeyChain::load(kNoAccountPasswordService);
  if (stored && stored->string() && !stored->string()->empty()) password = *stored->string();
  auto user = std::make_shared<ZQFastAddDeviceUserInfoBean>();
  user->username = kDefaultUserName;
  user->password = ZQStringExt::md5String32(quickAddTrimmed(password));
  return user;
}

void ZQQuickAddDeviceModel::loginQuickAddDeviceWithNoAccountCloud(const std::string &host) {
  ZQAppStorage &s = storage();
  std::lock_guard<std::mutex> hold(s.quickAddDevCloudLoginLock);
  if (!s.readNoAccountUserInfoWithChina()) s.writeNoAccountUserInfoWithChina(defaultUser());
  if (!s.readNoAccountUserInfoWithForeign()) s.writeNoAccountUserInfoWithForeing(defaultUser());
  const bool china = host == chinaHost();
  const bool foreign = !china && host == foreignHost();
  void *&handle = china ? s.quickChinaHandle : s.quickForeHandle;
  if ((!china && !foreign) || handle) return;
  User user = china ? s.readNoAccountUserInfoWithChina() : s.readNoAccountUserInfoWithForeign();
  void *h = user ? calls().loginCloudEx(host, user->username, user->password, true) : nullptr;
  if (h) handle = h;
  quickAddLog(std::string("[NO ACCOUNT]:region login ") + (h ? "success" : "failed"));
  registerPush(host);
}

void *ZQQuickAddDeviceModel::quickAddDeviceisLoginSuccessWithHandle(const std::string &host) {
  ZQAppStorage &s = storage();
  if (host == chinaHost()) return s.quickChinaHandle;
  if (host == foreignHost()) return s.quickForeHandle;
  return nullptr;
}

void ZQQuickAddDeviceModel::clearHandle(const std::string &host) {
  ZQAppStorage &s = storage();
  if (host == chinaHost())
    s.quickChinaHandle = nullptr;
  else
    s.quickForeHandle = nullptr;
}

void ZQQuickAddDeviceModel::registerPush(const std::string &host) {
  calls().runInBackground([host] {
    ZQAppStorage &s = storage();
    s.changePushTypeLock.lock();
    calls().registerPush(host, s.readPushType(), [host](int32_t code) {
      clearHandle(host);
      if (code == 16) updateFastAddDeviceAccountWithServerHost(host);
    });
    s.changePushTypeLock.unlock();
  });
}

void ZQQuickAddDeviceModel::updateFastAddDeviceAccountWithServerHost(const std::string &host) {
  calls().updateNoAccount(host, [host](User user) {
    if (host == chinaHost())
      storage().writeNoAccountUserInfoWithChina(user);
    else
      storage().writeNoAccountUserInfoWithForeing(user);
  });
}

// ----------------------------------------------------------------- device

int32_t ZQQuickAddDeviceModel::quickLoginCloudDevice(const Device &d) {
  auto r = d ? d->cloudDeviceInfo() : nullptr;
  if (!r) return -1;
  const std::string host = r->serverDomain;
  loginQuickAddDeviceWithNoAccountCloud(host);
  void *region = quickAddDeviceisLoginSuccessWithHandle(host);
  if (!region) {
    quickAddLog("[NO ACCOUNT]:Cloud account login failed");
    return -1;
  }
  tagTALVEXLoginV2Info login{};
  tagTALVEXCloudDevLoginInfo cloud{};
  login.dwLoginType = TALVEX_LOGIN_CLOUD_REGISTER;
  login.lpUserID = region;
  copyQuickAddField(login.szUserName, r->deviceUserName);
  copyQuickAddField(login.szPassword, r->dynamicPassword);
  copyQuickAddField(login.szRegisterCode, r->regCode);
  login.pstCloudInfo = &cloud;
  cloud.dwConnectMode = static_cast<int32_t>(r->connectModel);
  cloud.dwLoginProto = d->isSupportZEZE() ? TALVEX_LOGIN_PROTO_ZEZE : TALVEX_LOGIN_PROTO_ONVIF;
  void *h = calls().loginV2(&login);
  if (!h) {
    // The SDK's last error is only this login's on a failure: a success
    // leaves an older one standing.
    int32_t error = calls().lastError();
    if (error == 34) {
      clearHandle(host);
      loginQuickAddDeviceWithNoAccountCloud(host);
    }
    d->setUserId1(nullptr);
    d->setLastErrorCode(error != 0 ? error : -1);
    return d->lastErrorCode();
  }
  d->setUserId1(h);
  d->setDeviceIp(std::string(login.szDevIP, strnlen(login.szDevIP, sizeof login.szDevIP)));
  d->setDevicePort(login.dwDevPort);
  const bool zeze = d->isSupportZEZE();
  int32_t type = login.dwDevType;
  if (zeze) {
    type = d->DVRType() != 0 ? TALVEX_DEV_TYPE_NVR : TALVEX_DEV_TYPE_IPC;
    if (!calls().setDeviceType(h, type)) quickAddLog("[NO ACCOUNT]:TALVEX_SetDeviceType failed");
  }
  setSDKAlarmCallBackWithQuickDevice(h);
  uint32_t mode = 255;
  if (calls().cloudDevConnMode(h, &mode))
    quickAddLog("[NO ACCOUNT]:connect mode " + std::to_string(mode));
  // The same kinds as the account's cloud logins: 4 and 10 mean different
  // kinds for ZEZE and ONVIF devices.
  ZQTalvexSDK::applyCloudDeviceType(*d, type, zeze);
  d->setLastErrorCode(0);
  d->setAlreadyLoginFlag(true);
  calls().post(zqnotice::kEventSdkDeviceLogin, d->deviceId());
  return 0;
}

void ZQQuickAddDeviceModel::setSDKAlarmCallBackWithQuickDevice(void *loginHandle) {
  // The SDK3 facade's callback: the same alarm types and notification, so
  // live view and playback treat a quick-add device like any other.
  if (!calls().setAlarmCallBack(loginHandle, ZQTalvexSDK::alarmMessageCallBack, loginHandle))
    quickAddLog("[NO ACCOUNT]:TALVEX_SetAlarmCallBack failed");
}

void ZQQuickAddDeviceModel::updateQuickAddDeviceToCloudWithDevInfo(const Device &d) {
  auto r = d ? d->cloudDeviceInfo() : nullptr;
  if (!r) return;
  calls().runInBackground([r] {
    calls().updateDeviceName(*r, r->deviceName, [](bool ok, const QMTKHttpResponse &reply) {
      quickAddLog(ok ? "[NO ACCOUNT]:device name updated"
                     : "[NO ACCOUNT]:device name update failed " +
                           std::to_string(reply.apiErrorCode));
    });
  });
}

void ZQQuickAddDeviceModel::quickAddDeviceLogOut(const Device &d) {
  if (!d) return;
  d->setAlreadyLoginFlag(false);
  if (calls().logout(d->userId1())) {
    d->setLastErrorCode(0);
    d->setUserId1(nullptr);
  } else {
    d->setLastErrorCode(calls().lastError());
  }
  if (void *second = d->pstLoginCBInfoSDK3().lpUserID) {
    calls().logout(second);
    d->setPstLoginCBInfoSDK3(ZQSdk3LoginCBInfo{});
  }
  calls().post(zqnotice::kEventSdkDeviceLogout, std::string());
}

void ZQQuickAddDeviceModel::getQuickDeviceInfoWithDeviceSn(
    const std::string &regCode, const std::string &host, const std::string &user,
    const std::string &password, std::function<void(const QMTKHttpResponse &)> error,
    std::function<void(ZQQuickAddServices::CloudRecords)> success) {
  calls().lookUp(regCode, host, user, password, std::move(error), std::move(success));
}

void ZQQuickAddDeviceModel::updateQuickAddDeviceWithDeviceInfo(
    const Device &d, const std::string &name,
    std::function<void(bool, const QMTKHttpResponse &)> done) {
  auto r = d ? d->cloudDeviceInfo() : nullptr;
  if (!r) return;
  calls().updateDeviceName(*r, name, std::move(done));
}

// ------------------------------------------------------------------- seam

int32_t ZQQuickAddDeviceSeam::quickLoginCloudDevice(const std::shared_ptr<ZQDeviceInfoBean> &d) {
  return zqdevices::ZQQuickAddDeviceModel::quickLoginCloudDevice(d);
}

void ZQQuickAddDeviceSeam::updateQuickAddDeviceToCloudWithDevInfo(
    const std::shared_ptr<ZQDeviceInfoBean> &d) {
  zqdevices::ZQQuickAddDeviceModel::updateQuickAddDeviceToCloudWithDevInfo(d);
}

void ZQQuickAddDeviceSeam::loginQuickAddDeviceWithNoAccountCloud(const std::string &host) {
  zqdevices::ZQQuickAddDeviceModel::loginQuickAddDeviceWithNoAccountCloud(host);
}

void ZQQuickAddDeviceSeam::getQuickDeviceInfoWithDeviceSn(
    const std::string &regCode, const std::string &host, const std::string &account,
    const std::string &passwd, std::function<void(int32_t)> errorHandler,
    std::function<void(CloudRecords)> successHandler) {
  zqdevices::ZQQuickAddDeviceModel::getQuickDeviceInfoWithDeviceSn(
      regCode, host, account, passwd,
      [errorHandler](const QMTKHttpResponse &r) {
        if (errorHandler) errorHandler(r.apiErrorCode);
      },
      [successHandler](CloudRecords records) {
        if (successHandler) successHandler(std::move(records));
      });
}

void installQuickAddDeviceModel(ZQDeviceManagerServices &services) {
  auto seam = std::make_shared<ZQQuickAddDeviceSeam>();
  services.quickAdd = seam;
  services.channelServices.quickAdd = seam;
}

}  // namespace zqdevices
