#include "app/cloud/zq_push_model.h"

#include <cstdio>
#include <mutex>

#include "app/cloud/zq_account_storage.h"
#include "app/cloud/zq_login_services.h"
#include "app/device_manager/zq_device_info_manager.h"
#include "app/foundation/zq_app_storage.h"
#include "app/foundation/zq_key_chain.h"
#include "app/foundation/zq_public_util.h"
#include "app/text/zq_string_ext.h"
#include "platform/foundation/logger.h"

namespace {

// A serial number of the account's own devices has this many characters.
constexpr size_t kCloudSerialLength = 30;

ZQCloudDeviceServiceCalls *service() { return &zqCloudAccountServices().deviceServiceCalls(); }

void noCode(int32_t) {}

void logOutcome(const char *what, int32_t code) {
  APP_LOG_INFO("PUSH:%@ code = %@", what, std::to_string(code));
}

void storeLimits(const ZQMobileInfoReply &reply) {
  if (reply.limtDic) zqAccountStorage().writeCollectUserInfoLimit(*reply.limtDic);
}

}  // namespace

std::string ZQMobilePushModel::chinaWebHost() {
  return ZQPublicUtil::quickAddChinaHost(zqAccountStorage().defaults());
}
std::string ZQMobilePushModel::foreignWebHost() {
  return ZQPublicUtil::quickAddForeignHost(zqAccountStorage().defaults());
}

ZQMobilePushModel::ZQMobilePushModel() {
  if (auto client = zqCloudAccountServices().pushClient) client->requestAuthorizationAndRegister();
}

std::string ZQMobilePushModel::deviceTokenStringWithDeviceToken(
    const std::vector<uint8_t> &deviceToken) {
  std::string out;
  char two[3];
  for (uint8_t b : deviceToken) {
    std::snprintf(two, sizeof two, "%02x", b);
    out += two;
  }
  return out;
}

void ZQMobilePushModel::postToCloudDeviceTokenWithDeviceToken(const std::vector<uint8_t> &,
                                                              CodeBlock clearErrorBlock) {
  zqAccountStorage().writePushType(uint64_t{0});
  if (clearErrorBlock) clearErrorBlock(0);
}

void ZQMobilePushModel::pushClientDidLogin(const std::string &registrationId) {
  if (registrationId.empty()) return;
  ZQAppStorage &storage = zqAccountStorage();
  const std::string stored = storage.readPushToken();
  clearOldMobileIDWithPushToken(registrationId);
  if (!stored.empty() && stored == registrationId) return;
  storage.writePushToken(registrationId);
  if (storage.isLogin()) setMobileInfoWithPushToken(registrationId, 0);
  setQuickAddMobileInfoWithQuickAddServer(chinaWebHost(), 0, noCode);
  setQuickAddMobileInfoWithQuickAddServer(foreignWebHost(), 0, noCode);
}

void ZQMobilePushModel::setMobileInfoWithPushToken(const std::string &pushToken,
                                                   uint64_t pushPlatfrom) {
  if (pushToken.empty()) {
    APP_LOG_INFO("PUSH:Binding Push=> pushToken is empty");
    return;
  }
  service()->setMobileInfoWithMobileId(
      pushToken, false, true, pushPlatfrom, [](int32_t code) { logOutcome("MobileInfo", code); },
      [](const ZQMobileInfoReply &reply) {
        storeLimits(reply);
        changeServerPushStateWithDeviceListWithHostName(ZQPublicUtil::hostName(), false);
      });
}

void ZQMobilePushModel::setQuickAddMobileInfoWithQuickAddServer(const std::string &quickAddServer,
                                                                uint64_t pushPlatfrom,
                                                                CodeBlock errorBlock) {
  ZQAppStorage &storage = zqAccountStorage();
  const std::string token = storage.readPushToken();
  if (token.empty()) {
    APP_LOG_INFO("PUSH:NoAccount pushToken is empty");
    return;
  }
  auto user = quickAddServer == chinaWebHost() ? storage.readNoAccountUserInfoWithChina()
                                               : storage.readNoAccountUserInfoWithForeign();
  if (!user) {
    APP_LOG_INFO("PUSH:NoAccount setMobileNotUserInfo");
    return;
  }
  service()->setMobileInfoWithMobileIdOnHost(
      token, quickAddServer, user->username, user->password, false, true, pushPlatfrom,
      [errorBlock](int32_t code) {
        logOutcome("NoAccount MobileInfo", code);
        if (errorBlock) errorBlock(code);
      },
      [quickAddServer](const ZQMobileInfoReply &reply) {
        storeLimits(reply);
        changeServerPushStateWithDeviceListWithHostName(quickAddServer, true);
      });
}

ZQMobilePushModel::SwitchLists ZQMobilePushModel::pushSwitchLists() {
  const ZQCloudAccountServices &services = zqCloudAccountServices();
  SwitchLists lists;
  if (!services.alarms) return lists;
  ZQAppStorage &storage = zqAccountStorage();
  const std::string foreign = foreignWebHost();
  for (const auto &d : services.alarms->getCanSetPushStatesDeviceList()) {
    if (!d) continue;
    auto cloud = d->cloudDeviceInfo();
    const bool isCloud = d->isCloudDevice() && cloud;
    const bool storage_ = isCloud && cloud->isSuportAlarmStorage();
    platform::Value::Dict m =
        storage.readPushDictionaryIsSuportAlarmStorage(storage_).value_or(platform::Value::Dict{});
    services.alarms->updatePushStateDictionary(m, *d);
    auto it = m.find(d->deviceOnlyId());
    const int64_t v = it == m.end() ? 0 : it->second.asInt();
    if (d->isQuickAddDevice() && cloud) {
      nlohmann::json entry = {{"deviceSerial", cloud->serialNumber}, {"enable", v}};
      (cloud->serverDomain == foreign ? lists.foreign : lists.china).push_back(entry);
    } else if (isCloud && cloud->serialNumber.size() == kCloudSerialLength) {
      lists.account.push_back({{"deviceSerial", cloud->serialNumber}, {"enable", v}});
    }
  }
  return lists;
}

void ZQMobilePushModel::changeServerPushStateWithDeviceListWithHostName(const std::string &,
                                                                        bool isNoAccount) {
  const SwitchLists lists = pushSwitchLists();
  const std::string token = zqAccountStorage().readPushToken();
  auto done = [](int32_t code) { logOutcome("BatchAlarmSet", code); };
  if (!isNoAccount) {
    if (!lists.account.empty())
      service()->setMobileEventNotifyWithDeviceToken(token, lists.account, done, done);
    return;
  }
  if (!lists.foreign.empty())
    service()->quickAddSetMobileEventNotifyWithDeviceToken(token, lists.foreign, foreignWebHost(),
                                                           done, done);
  if (!lists.china.empty())
    service()->quickAddSetMobileEventNotifyWithDeviceToken(token, lists.china, chinaWebHost(), done,
                                                           done);
}

void ZQMobilePushModel::postToCloudBadgeNumber(int64_t badgeNumber,
                                               const std::string &deviceToken) {
  auto done = [](int32_t code) { logOutcome("badge", code); };
  ZQDeviceInfoManager &devices = zqCloudAccountServices().deviceManager();
  const std::string china = chinaWebHost();
  if (zqAccountStorage().isLogin())
    service()->setAPNsMobileInfoBadgeWithDeviceToken(deviceToken, badgeNumber, done, done);
  if (devices.isHasChinaQuickAddDevice(china))
    service()->chinaQuickAddDeviceSetAPNsMobileInfoBadgeWithDeviceToken(deviceToken, badgeNumber,
                                                                        done, done);
  if (devices.isHasForeignQuickAddDevice(china))
    service()->foreignQuickAddDeviceSetAPNsMobileInfoBadgeWithDeviceToken(deviceToken, badgeNumber,
                                                                          done, done);
}

void ZQMobilePushModel::clearBadgeWithapplication() {
  const ZQCloudAccountServices &services = zqCloudAccountServices();
  ZQAppStorage &storage = zqAccountStorage();
  if (services.pushClient) services.pushClient->resetBadge();
  if (storage.readPushType() != 0) postToCloudBadgeNumber(0, storage.readPushToken());
  if (services.pushClient) {
    services.pushClient->setApplicationIconBadgeNumber(0);
    services.pushClient->cancelAllLocalNotifications();
  }
}

void ZQMobilePushModel::closeCloudPushTokenWithPushtoken(const std::string &pushToken,
                                                         uint64_t pushPlatfrom) {
  if (pushToken.empty()) {
    APP_LOG_INFO("PUSH:Close Push=> pushToken is empty");
    return;
  }
  auto done = [](int32_t code) { logOutcome("close MobileInfo", code); };
  service()->setMobileInfoWithMobileId(
      pushToken, false, false, pushPlatfrom, done,
      [done](const ZQMobileInfoReply &r) { done(r.apiErrorCode); });
}

void ZQMobilePushModel::clearCloudPushTokenWithHostName(const std::string &hostName,
                                                        const std::string &pushToken,
                                                        uint64_t pushPlatfrom,
                                                        CodeBlock clearErrorBlock,
                                                        CodeBlock successBlock) {
  if (pushToken.empty()) {
    if (clearErrorBlock) clearErrorBlock(0);
    return;
  }
  const std::string digest = ZQStringExt::md5String32(pushToken);
  service()->setMobileInfoWithMobileIdOnHost(
      pushToken, hostName, digest, digest, false, false, pushPlatfrom,
      [clearErrorBlock](int32_t code) {
        if (clearErrorBlock) clearErrorBlock(code);
      },
      [successBlock](const ZQMobileInfoReply &r) {
        if (successBlock) successBlock(r.apiErrorCode);
      });
}

void ZQMobilePushModel::clearLocalPushTokenWithNowPushType(uint64_t nowPushType) {
  ZQAppStorage &storage = zqAccountStorage();
  const uint64_t old = storage.readPushType();
  if (old == nowPushType) return;
  const std::string token = storage.readPushToken();
  if (!token.empty())
    for (const std::string &host : {ZQPublicUtil::hostName(), chinaWebHost(), foreignWebHost()})
      clearCloudPushTokenWithHostName(host, token, old, noCode, noCode);
  storage.removePushToken();
}

void ZQMobilePushModel::firstLaunchclearAlarmWithPushtoken(const std::string &pushToken,
                                                           uint64_t pushPlatfrom) {
  if (pushToken.empty()) {
    APP_LOG_INFO("PUSH:first launch clear => pushToken is empty");
    return;
  }
  if (!zqAccountStorage().isFirstLaunch) return;
  clearCloudPushTokenWithHostName(chinaWebHost(), pushToken, pushPlatfrom, noCode, noCode);
  clearCloudPushTokenWithHostName(foreignWebHost(), pushToken, pushPlatfrom, noCode, noCode);
}

void ZQMobilePushModel::clearOldMobileIDWithPushToken(const std::string &pushToken) {
  const std::string old = ZQKeyChain::keyChainLoad().value_or("");
  if (old.empty()) {
    ZQKeyChain::keyChainSave(pushToken);
    firstLaunchclearAlarmWithPushtoken(pushToken, 0);
    firstLaunchclearAlarmWithPushtoken(pushToken, 1);
    return;
  }
  if (old == pushToken) return;
  ZQKeyChain::keyChainDelete();
  ZQKeyChain::keyChainSave(pushToken);
  firstLaunchclearAlarmWithPushtoken(old, 0);
  firstLaunchclearAlarmWithPushtoken(old, 1);
  firstLaunchclearAlarmWithPushtoken(pushToken, 0);
  firstLaunchclearAlarmWithPushtoken(pushToken, 1);
}

void ZQMobilePushModel::getPushTypeResultBolck(std::function<void(uint64_t)> completion) {
  ZQAppStorage &storage = zqAccountStorage();
  const uint64_t stored = storage.readPushType();
  auto finish = [completion](uint64_t t) {
    if (completion) completion(t);
  };
  for (const auto &d : zqCloudAccountServices().deviceManager().getAllCloudDeviceInfo()) {
    auto cloud = d ? d->cloudDeviceInfo() : nullptr;
    if (cloud && cloud->serialNumber.size() != kCloudSerialLength) {
      APP_LOG_INFO("PUSH:SN Error PushType = %@", std::to_string(stored));
      return finish(stored);
    }
  }
  const uint64_t wanted = storage.readPushTypeCfg();
  if (wanted == stored) return finish(stored);
  const std::string token = storage.readPushToken();
  if (token.empty()) {
    storage.writePushType(wanted);
    return finish(wanted);
  }
  clearCloudPushTokenWithHostName(chinaWebHost(), token, stored, noCode, noCode);
  clearCloudPushTokenWithHostName(foreignWebHost(), token, stored, noCode, noCode);
  storage.changePushTypeLock.lock();
  clearCloudPushTokenWithHostName(
      ZQPublicUtil::hostName(), token, stored,
      [finish, stored](int32_t) {
        APP_LOG_INFO("PUSH:CHAGE clear Error");
        zqAccountStorage().changePushTypeLock.unlock();
        finish(stored);
      },
      [finish, wanted](int32_t) {
        ZQAppStorage &s = zqAccountStorage();
        APP_LOG_INFO("PUSH:CHAGE PushType = %@", std::to_string(wanted));
        s.writePushType(wanted);
        s.removePushToken();
        s.changePushTypeLock.unlock();
        finish(wanted);
      });
}
