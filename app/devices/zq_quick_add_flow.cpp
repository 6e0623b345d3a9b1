#include "app/devices/zq_quick_add_flow.h"

#include <atomic>

#include "app/codes/zq_code_manager.h"
#include "app/device_manager/zq_device_info_manager.h"
#include "app/devices/zq_quick_add_device_model.h"
#include "app/facade/zq_talvex_sdk.h"
#include "app/foundation/zq_temp_info_dao.h"
#include "app/text/zq_string_ext.h"
#include "platform/foundation/dispatch.h"
#include "platform/foundation/localizer.h"
#include "platform/foundation/logger.h"
#include "platform/foundation/main_queue.h"

namespace zqdevices {

namespace {

std::atomic<const ZQQuickAddFlowServices *> quickAddFlowInUse{nullptr};

bool typeHolds(const std::string &type, const char *word) {
  return ZQStringExt::containsString(type, word, false);
}

}  // namespace

int32_t zqQuickAddKindOfType(const std::string &type, int32_t received) {
  if (typeHolds(type, "VMS") || typeHolds(type, "Tessaro")) return 2;
  if (typeHolds(type, "NVR")) return 1;
  if (typeHolds(type, "IPC")) return 0;
  return received;
}

void zqCompleteQuickAddRecord(ZQCloudDeviceInfoBean &r, const std::string &host,
                              const std::string &account, const std::string &password,
                              const std::string &regCode) {
  r.isFastAddDevice = true;
  r.serverDomain = host;
  r.deviceUserName = account;
  r.dynamicPassword = password;
  r.regCode = regCode;
  r.deviceName = r.deviceType;
  r.DVRType = zqQuickAddKindOfType(r.deviceType, r.DVRType);
}

std::optional<std::string> zqQuickAddLookupErrorText(const QMTKHttpResponse &reply) {
  if (reply.status == 2) return std::nullopt;
  return app::ZQCodeManager::httpApiQuickAddDeviceErrorByCode(reply.apiErrorCode);
}

std::string zqQuickAddRenameErrorText(const QMTKHttpResponse &reply) {
  if (reply.status == 2) return reply.info;
  if (auto text = app::ZQCodeManager::httpApiQuickAddDeviceErrorByCode(reply.apiErrorCode))
    return *text;
  return platform::Localizer::localizedString("未知错误") + "(" +
         std::to_string(reply.apiErrorCode) + ")";
}

// ---------------------------------------------------------------- services

ZQQuickAddFlowServices ZQQuickAddFlowServices::platformDefaults() {
  ZQQuickAddFlowServices s;
  s.runInBackground = [](Task t) {
    platform::DispatchQueue::global(platform::QueuePriority::Default)->async(std::move(t));
  };
  s.runOnMain = [](Task t) { platform::mainQueue()->async(std::move(t)); };
  s.isAllowedKeepAliveServer = [](const std::string &host) {
    return ZQDeviceInfoManager::sharedInstance().isAllowedKeepAliveServer(host);
  };
  s.cloudDevices = [] { return ZQDeviceInfoManager::sharedInstance().getAllCloudDeviceInfo(); };
  s.loginAdd = [](const Device &d, ZQError *e) {
    ZQDeviceInfoManager::sharedInstance().loginSynAddQuickDevice(d, e, true);
  };
  s.insertRow = [](const std::shared_ptr<ZQCloudDeviceInfoBean> &r) {
    return ZQLocalFastAddDeviceDao::sharedInstance().insertFastAddDeviceInfo(r);
  };
  s.addToList = [](const Device &d) {
    auto &m = ZQDeviceInfoManager::sharedInstance();
    m.deviceAddToDeviceListWithDeviceInfo(d);
    m.markUsingDevice(d);
  };
  s.logout = [](const Device &d) { ZQTalvexSDK::logoutSDK3(d); };
  return s;
}

ZQQuickAddFlowServices &ZQQuickAddFlowServices::current() {
  if (const auto *s = quickAddFlowInUse.load()) return const_cast<ZQQuickAddFlowServices &>(*s);
  static ZQQuickAddFlowServices real = platformDefaults();
  return real;
}

void ZQQuickAddFlowServices::useForTests(const ZQQuickAddFlowServices *services) {
  quickAddFlowInUse.store(services);
}

bool zqQuickAddCodeExists(const ZQQuickAddFlowServices &s, const std::string &regCode) {
  if (!s.cloudDevices) return false;
  for (const auto &d : s.cloudDevices()) {
    auto c = d ? d->cloudDeviceInfo() : nullptr;
    if (c && c->isFastAddDevice && c->regCode == regCode) return true;
  }
  return false;
}

// --------------------------------------------------------------------- add

namespace {

using Done = std::function<void(ZQQuickAddOutcome)>;

void quickAddFinish(const ZQQuickAddFlowServices &s, const Done &done, ZQQuickAddOutcome o) {
  s.runOnMain([done, o] { done(o); });
}

// The device's first login, on the thread the lookup answered on.
void quickAddLogin(const ZQQuickAddFlowServices &s, const Done &done,
                   const std::shared_ptr<ZQCloudDeviceInfoBean> &record) {
  ZQQuickAddOutcome o;
  o.device = std::make_shared<ZQDeviceInfoBean>();
  o.device->setCloudDeviceInfo(record);
  if (s.loginAdd) s.loginAdd(o.device, &o.error);
  o.kind = o.error.code == 0 ? ZQQuickAddOutcome::LoggedIn : ZQQuickAddOutcome::LoginFailed;
  quickAddFinish(s, done, std::move(o));
}

void quickAddLookupFailed(const ZQQuickAddFlowServices &s, const Done &done,
                          const QMTKHttpResponse &r) {
  ZQQuickAddOutcome o;
  o.kind = ZQQuickAddOutcome::LookupFailed;
  o.reply = r;
  quickAddFinish(s, done, std::move(o));
}

}  // namespace

void zqRunQuickAdd(const ZQQuickAddFlowServices &s, const std::string &code,
                   const std::string &host, const std::string &account, const std::string &password,
                   Done done) {
  s.runInBackground([s, code, host, account, password, done] {
    ZQQuickAddDeviceModel::loginQuickAddDeviceWithNoAccountCloud(host);
    const bool foreign = host == ZQQuickAddDeviceModel::foreignHost();
    auto user = foreign ? ZQQuickAddDeviceModel::regionUser(host)
                        : ZQQuickAddDeviceModel::regionUser(ZQQuickAddDeviceModel::chinaHost());
    const std::string u = user ? user->username : std::string();
    const std::string p = user ? user->password : std::string();
    auto complete = [host, account, password,
                     code](const std::shared_ptr<ZQCloudDeviceInfoBean> &r) {
      zqCompleteQuickAddRecord(*r, host, account, password, code);
    };
    ZQQuickAddDeviceModel::getQuickDeviceInfoWithDeviceSn(
        code, host, u, p,
        [s, done](const QMTKHttpResponse &r) { quickAddLookupFailed(s, done, r); },
        [s, done, complete, foreign, host, code, u, p](ZQQuickAddServices::CloudRecords list) {
          if (list.empty() || !list.front()) {
            quickAddFinish(s, done, ZQQuickAddOutcome{});
            return;
          }
          auto r = list.front();
          complete(r);
          const std::string keepAlive = r->keepLiveServerAddress;
          if (!foreign || keepAlive.empty() || keepAlive == host) {
            quickAddLogin(s, done, r);
            return;
          }
          // The region's no-account user goes only to a server the app
          // trusts, whatever the record names.
          if (!s.isAllowedKeepAliveServer || !s.isAllowedKeepAliveServer(keepAlive)) {
            APP_LOG_INFO("[NO ACCOUNT]:keep-alive server not allowed, the region's record kept");
            quickAddLogin(s, done, r);
            return;
          }
          ZQQuickAddDeviceModel::getQuickDeviceInfoWithDeviceSn(
              code, keepAlive, u, p,
              [s, done](const QMTKHttpResponse &e) { quickAddLookupFailed(s, done, e); },
              [s, done, complete](ZQQuickAddServices::CloudRecords again) {
                if (again.empty() || !again.front()) {
                  quickAddFinish(s, done, ZQQuickAddOutcome{});
                  return;
                }
                complete(again.front());
                quickAddLogin(s, done, again.front());
              });
        });
  });
}

}  // namespace zqdevices
