#include "app/cloud/zq_login_model.h"

#include <mutex>

#include "app/cloud/zq_account_records.h"
#include "app/cloud/zq_account_storage.h"
#include "app/cloud/zq_login_services.h"
#include "app/cloud/zq_push_model.h"
#include "app/codes/zq_code_manager.h"
#include "app/device_manager/zq_device_info_manager.h"
#include "app/foundation/zq_app_storage.h"
#include "platform/foundation/localizer.h"
#include "platform/foundation/logger.h"

struct ZQLoginModel::State {
  std::mutex m;
  std::shared_ptr<ZQAccountModel> accountModel;
  std::optional<std::string> noticeOccurredFlag;
  std::optional<std::string> noticeContent;
};

namespace {

// A record that is no longer a logged-in user holds none of its secrets,
// and the "JWT" item that repeats the token key goes with them.
void dropSecrets(ZQAppStorage &storage, ZQUserInfoBean &user) {
  user.password.clear();
  user.secretTokenKey.clear();
  user.UcsToken.clear();
  storage.saveSecretObject("JWT", platform::Value());
}

void addNotice(const std::shared_ptr<ZQLoginModel::State> &state, const std::string &uid);

}  // namespace

ZQLoginModel::ZQLoginModel() : state_(std::make_shared<State>()) {}

std::shared_ptr<ZQAccountModel> ZQLoginModel::accountModel() const {
  std::lock_guard<std::mutex> g(state_->m);
  return state_->accountModel;
}
std::optional<std::string> ZQLoginModel::noticeOccurredFlag() const {
  std::lock_guard<std::mutex> g(state_->m);
  return state_->noticeOccurredFlag;
}
std::optional<std::string> ZQLoginModel::noticeContent() const {
  std::lock_guard<std::mutex> g(state_->m);
  return state_->noticeContent;
}

void ZQLoginModel::loginWithAccount(const std::string &account, const std::string &password,
                                    zqaccount::Handler errorHandler,
                                    SuccessHandler successHandler) {
  ZQNoticeCheckUtil::sharedInstance()->setHasDone(false);
  ZQAppStorage &storage = zqAccountStorage();
  if (ZQAppStorage::isEmpty(storage.serverAddress()))
    storage.configServerAddress(storage.readServerAddressWithKey(account));
  auto state = state_;
  zqaccount::ZQHttpsApi::loginWithAccount(
      account, password, errorHandler,
      [state, password, errorHandler, successHandler](const QMTKHttpResponse &reply) {
        ZQCloudAccountServices &services = zqCloudAccountServices();
        ZQAppStorage &storage = zqAccountStorage();
        std::shared_ptr<ZQUserInfoBean> user;
        if (reply.data && std::holds_alternative<YYRecordPtr>(*reply.data))
          user = std::dynamic_pointer_cast<ZQUserInfoBean>(std::get<YYRecordPtr>(*reply.data));
        if (!user) {
          // The caller waits behind its loading indicator for one answer.
          QMTKHttpResponse failed = reply;
          failed.status = 1;
          failed.apiErrorCode = kZQAccountNoUserRecord;
          failed.data.reset();
          if (errorHandler) errorHandler(failed);
          return;
        }
        if (user->userRegisterType == "2") {
          dropSecrets(storage, *user);
          storage.writeUserInfo(user);
          services.showToast(
              platform::Localizer::localizedString("登录失败。请根据您的身份登录对应的app。"),
              true);
          if (successHandler) successHandler(nullptr);
          return;
        }
        user->password = password;
        storage.writeJWTUserGuid(user->uid, user->secretTokenKey);
        ZQDeviceInfoManager &devices = services.deviceManager();
        devices.addCacheCloudDevicesWithUid(user->uid);
        storage.configServerAddress(user->serverAddress);
        storage.writeServerAddressWithUserInfoBean(*user);
        if (storage.readAppModel() != 1 && user->email.empty())
          zqFillForeignPhoneFields(*user, services.countries);
        storage.writeUserInfo(user);
        addNotice(state, user->uid);
        storage.hasGetStunIp = false;
        devices.updateCloudDeviceInfoAndChannelListOfAllCloudDeviceInfoListHttps();
        if (services.alarms) services.alarms->updateAlarmEventListFormDataBase();
        if (successHandler) successHandler(&reply);
        services.background([] {
          ZQAppStorage &s = zqAccountStorage();
          std::lock_guard<platform::FlagLock> g(s.changePushTypeLock);
          ZQMobilePushModel::setMobileInfoWithPushToken(s.readPushToken(), s.readPushType());
        });
      });
}

void ZQLoginModel::addNoticeWithAccountUid(const std::string &uid) { addNotice(state_, uid); }

std::optional<std::string> zqNoticeFailureToast(const QMTKHttpResponse &reply) {
  // A request no server answered: the person's network is at fault, said in
  // the transport's words (no network, or a time-out).
  if (reply.status == 2 && reply.httpStatus == 0 && !reply.info.empty()) return reply.info;
  // A server that answered and refused (the service's code, an HTTP
  // refusal, no notice published there): the notice is the service's
  // announcement, not something the person asked for, and nothing is wrong
  // for them; their login stands. The log keeps the reason.
  return std::nullopt;
}

std::string zqNoticeFailureReason(const QMTKHttpResponse &reply) {
  if (reply.status == 1)
    return app::ZQCodeManager::httpApiErrorByCode(reply.apiErrorCode, reply.info);
  return reply.httpStatus != 0 ? "HTTP status " + std::to_string(reply.httpStatus) : reply.info;
}

namespace {

void addNotice(const std::shared_ptr<ZQLoginModel::State> &state, const std::string &uid) {
  const ZQCloudAccountServices &services = zqCloudAccountServices();
  services.deviceServiceCalls().getNoticeInfo(
      [](const QMTKHttpResponse &reply) {
        if (std::optional<std::string> said = zqNoticeFailureToast(reply))
          zqCloudAccountServices().showToast(*said, false);
        APP_LOG_INFO("the notice was not fetched: %@", zqNoticeFailureReason(reply));
      },
      [state, uid](const ZQLoginNotice &notice) {
        const ZQCloudAccountServices &services = zqCloudAccountServices();
        auto model = std::make_shared<ZQAccountModel>(services.documentsFolder);
        auto flag = model->readNoticeOccurredFlagWithAccountUid(uid);
        auto content = model->readNoticeContentWithAccountUid(uid);
        {
          std::lock_guard<std::mutex> g(state->m);
          state->accountModel = model;
          state->noticeOccurredFlag = flag;
          state->noticeContent = content;
        }
        auto installed = ZQNoticeCheckUtil::installed();
        if (notice.noticeFlag != "true" || !installed) return;
        ZQNoticeCheckUtil &checker = *installed;
        checker.checkNoticeWithNoticeData(notice);
        if (!checker.hasNewNotice()) return;
        if (flag == std::optional<std::string>("false")) {
          checker.setNoticeOccurring(true);
          model->saveAccountUidWithNoticeOccurredFlag(uid, "true");
          model->saveAccountUidWithNoticeContent(uid, notice.noticeCotent);
          std::lock_guard<std::mutex> g(state->m);
          state->noticeOccurredFlag = "true";
        } else {
          if (content == std::optional<std::string>(notice.noticeCotent)) return;
          checker.setNoticeOccurring(true);
          model->saveAccountUidWithNoticeContent(uid, notice.noticeCotent);
        }
        if (!checker.hasDone()) return;
        services.post(ZQLoginModel::kNoticeNotification);
        checker.setHasDone(false);
      });
}

}  // namespace

void ZQLoginModel::logOutWithAccount() {
  ZQCloudAccountServices &services = zqCloudAccountServices();
  ZQAppStorage &storage = zqAccountStorage();
  ZQMobilePushModel::closeCloudPushTokenWithPushtoken(storage.readPushToken(),
                                                      storage.readPushType());
  storage.writeCheckUnSuportAlarmStorageDevicesFlag(false);
  auto user = storage.readUserInfo();
  zqCloudLogoutHandle(storage.cloudHandleSDK3);
  zqCloudLogoutHandle(storage.cloudHandleVMS);
  storage.cloudHandleSDK3 = nullptr;
  storage.cloudHandleVMS = nullptr;
  if (user) {
    auto kept = std::make_shared<ZQUserInfoBean>(*user);
    kept->uid.clear();
    dropSecrets(storage, *kept);
    storage.writeUserInfo(kept);
  } else {
    storage.saveSecretObject("JWT", platform::Value());
  }
  storage.configServerAddress(std::nullopt);
  if (user) storage.cleanServerAddressWithUserInfoBean(*user);
  storage.loginOperationQueue.cancelAllOperations();
  if (services.voice && services.voice->hasOpenVoiceIntercome()) {
    auto voice = services.voice;
    services.background([voice] { voice->closeCurrentVoiceIntercomState(); });
  }
  ZQDeviceInfoManager &devices = services.deviceManager();
  APP_LOG_INFO("Update cloud device information: ==>Delete all cloud device information to start");
  devices.reloadCloudDeviceLock.lock();
  devices.deleteAllCloudDevice();
  APP_LOG_INFO("Update Cloud Device Information: ==>Delete all Cloud Device Information End");
  devices.reloadCloudDeviceLock.unlock();
  storage.getCloudDeviceListSucess = false;
  devices.hasAddTempDevices = false;
  if (services.live) {
    services.live->clearAutoFavorites();
    services.live->clearTempFavorites();
  }
  if (services.records) services.records->clearRecordTempFavorites();
  if (services.alarms) services.alarms->updateAlarmEventListFormDataBase();
  if (services.upgrade) services.upgrade->clearUpgradeCloudServer();
}
