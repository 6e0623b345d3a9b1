#include "app/devices/zq_modify_local_device_saver.h"

#include <mutex>

#include "app/codes/zq_code_manager.h"
#include "app/device_manager/zq_device_info_manager.h"
#include "app/devices/zq_modify_local_device_form.h"
#include "app/foundation/qmtk_presenter.h"
#include "app/foundation/zq_app_storage.h"
#include "app/foundation/zq_device_info_bean.h"
#include "app/foundation/zq_favorites_dao.h"
#include "app/foundation/zq_local_device_info_dao.h"
#include "app/foundation/zq_notification_names.h"
#include "app/system/zq_channel_info_manger.h"
#include "platform/foundation/dispatch.h"
#include "platform/foundation/localizer.h"
#include "platform/foundation/logger.h"
#include "platform/foundation/main_queue.h"
#include "platform/foundation/notification_center.h"

namespace {

std::mutex &neighboursMutex() {
  static std::mutex m;
  return m;
}

ZQModifyLocalDeviceNeighbours &neighbours() {
  static ZQModifyLocalDeviceNeighbours n;
  return n;
}

std::string L(const char *key) { return platform::Localizer::localizedString(key); }

void postModifyDevice(platform::UserInfo info = {}) {
  platform::NotificationCenter::defaultCenter().post(zqnotice::kEventModifyDevice, nullptr,
                                                     std::move(info));
}

}  // namespace

void ZQModifyLocalDeviceNeighbours::install(ZQModifyLocalDeviceNeighbours n) {
  std::lock_guard<std::mutex> g(neighboursMutex());
  neighbours() = std::move(n);
}

ZQModifyLocalDeviceNeighbours ZQModifyLocalDeviceNeighbours::current() {
  std::lock_guard<std::mutex> g(neighboursMutex());
  return neighbours();
}

void ZQModifyLocalDeviceNeighbours::closeTalkThen(const Device &device,
                                                  std::function<void()> next) {
  const auto close = current().closeVoiceIntercom;
  if (device && device->talkHandle() && close) {
    close(std::move(next));
    return;
  }
  next();
}

ZQModifyLocalDeviceServices ZQModifyLocalDeviceServices::app() {
  ZQModifyLocalDeviceServices s;
  s.isExistDevice = [](const Device &d) {
    return ZQDeviceInfoManager::sharedInstance().isExistDevice(d);
  };
  s.logout = [](const Device &d, ZQError &e) {
    ZQDeviceInfoManager::sharedInstance().syLogoutDevice(d, &e);
  };
  // The user saved the device's account: a password its device refused
  // before is offered once more.
  s.login = [](const Device &d, ZQError &e) {
    ZQDeviceInfoManager::sharedInstance().loginAskedByUser(d, &e);
  };
  s.updateDeviceList = [](const Device &d) {
    ZQDeviceInfoManager::sharedInstance().updateDeviceListWithDeviceInfo(d);
  };
  s.saveRow = [](const Row &row) {
    return ZQLocalDeviceInfoDao::sharedInstance().updateLocalDeviceInfo(row);
  };
  s.updateChannels = [](const Device &d) {
    ZQChannelInfoManger::sharedInstance().updateChannelWithDevice(*d);
  };
  s.updateFavoritesNames = [](const Device &d) {
    ZQFavoritesChannelDao::sharedInstance().updateFavoritesChannelInfo(
        *d, ZQFavoritesDao::sharedInstance());
  };
  s.dropAddressSettings = [](const Device &d) {
    ZQFavoritesChannelDao::sharedInstance().deleteFavoritesChannelWithDeviceId(d->deviceId());
    ZQAppStorage::sharedInstance().deleteFisheyeInfoWithDeviceInfo(*d);
  };
  s.background = [](Work w) { platform::DispatchQueue::global()->async(std::move(w)); };
  s.main = [](Work w) { platform::mainQueue()->async(std::move(w)); };
  return s;
}

void ZQModifyLocalDeviceSaver::updateDevice(const Device &device, const Row &fresh, int32_t live,
                                            int32_t recording, Close close, Refused refused) const {
  Row row = device ? device->localDeviceInfo() : nullptr;
  if (!row || !fresh) return;
  row->deviceName = fresh->deviceName;
  device->setLiveStreamType(live);
  device->setRecordingStreamType(recording);
  const ZQModifyLocalDeviceNeighbours n = ZQModifyLocalDeviceNeighbours::current();
  const std::string id = device->deviceId();
  if (n.updateLiveAutoFavorites) n.updateLiveAutoFavorites(live, id);
  if (n.updateRecordTempFavorites) n.updateRecordTempFavorites(recording, id);
  const bool saved = services_.saveRow(row);
  services_.updateChannels(device);
  if (n.renameTalkBar) n.renameTalkBar(device, fresh->deviceName);

  if (!ZQModifyLocalDeviceRules::isNeedReload(*fresh, *row)) {
    // A device that refused its password is logged in again by a save
    // that leaves the account as it was: the person typed it again or set
    // it back on the device.
    if (saved && device->loginHold().code != 0) {
      services_.updateFavoritesNames(device);
      reloadDevice(device, fresh, std::move(close));
      return;
    }
    if (!saved) {
      // Closing would tell the user the edit was kept.
      QMTKToast::showWithText(L("修改设备信息失败"));
      return;
    }
    services_.updateFavoritesNames(device);
    postModifyDevice();
    if (close) close();
    return;
  }
  auto probe = std::make_shared<ZQDeviceInfoBean>();
  auto probeRow = std::make_shared<ZQLocalDeviceInfoBean>();
  probeRow->ip = fresh->ip;
  probeRow->port = fresh->port;
  probe->setLocalDeviceInfo(probeRow);
  if (services_.isExistDevice(probe) && ZQModifyLocalDeviceRules::sameCredentials(*fresh, *row)) {
    QMTKToast::showErrorWithText(L("设备已存在"));
    return;
  }
  reloadDevice(device, fresh, std::move(close), std::move(refused));
}

void ZQModifyLocalDeviceSaver::reloadDevice(const Device &device, const Row &fresh, Close close,
                                            Refused refused) const {
  QMTKProgressHUD::showLoading();
  if (device->isOpenVoiceIntercom())
    platform::NotificationCenter::defaultCenter().post(zqnotice::kEventCloseVoiceIntercomCallBack);
  ZQModifyLocalDeviceServices s = services_;
  // The new values copied here, on the main queue, so the form's row is
  // not read off it.
  const std::string ip = fresh->ip, domain = fresh->domain, password = fresh->password,
                    user = fresh->deviceUserName, protocol = fresh->sdkTypeProtocol;
  const int32_t port = fresh->port;
  const bool plainBasic = fresh->allowPlainBasic;
  s.background([s, device, ip, domain, password, user, protocol, port, plainBasic, close, refused] {
    ZQError logoutError;
    s.logout(device, logoutError);
    Row row = device->localDeviceInfo();
    const std::string oldIp = row->ip;
    row->ip = ip;
    // A DDNS row keeps its domain beside "domain/server"; an address clears it.
    row->domain = domain;
    row->port = port;
    row->password = password;
    row->deviceUserName = user;
    row->sdkTypeProtocol = protocol;
    row->allowPlainBasic = plainBasic;
    s.updateDeviceList(device);
    if (oldIp != ip) s.dropAddressSettings(device);
    ZQError error;
    s.login(device, error);
    const bool saved = s.saveRow(row);
    const std::string failure = loginFailureText(*device, error);
    APP_LOG_INFO("edit of device %s: login code %d, saved %d", device->deviceId().c_str(),
                 error.code, saved ? 1 : 0);
    s.main([failure, saved, close, refused] {
      QMTKProgressHUD::dismiss();
      if (!failure.empty()) {
        if (refused)
          refused(failure);
        else
          QMTKToast::showWithText(failure);
        return;
      }
      QMTKToast::showWithText(L(saved ? "保存成功！" : "修改设备信息失败"));
      postModifyDevice();
      if (close) close();
    });
  });
}

void ZQModifyLocalDeviceSaver::updateDeviceInfo(const Device &device,
                                                std::function<void()> done) const {
  if (!device || !device->localDeviceInfo()) return;
  ZQModifyLocalDeviceServices s = services_;
  s.background([s, device, done] {
    Row row = device->localDeviceInfo();
    row->setProtocolKind(ZQDeviceKind::SDK3);
    s.updateDeviceList(device);
    ZQError logoutError;
    s.logout(device, logoutError);
    ZQError error;
    s.login(device, error);
    const std::string failure = loginFailureText(*device, error);
    const bool saved = failure.empty() && s.saveRow(row);
    const std::string id = device->deviceId();
    s.main([failure, saved, id, done] {
      if (!failure.empty()) {
        QMTKToast::showWithText(failure);
      } else {
        QMTKToast::showWithText(L(saved ? "保存成功！" : "修改设备信息失败"));
        platform::UserInfo info;
        info.set(zqnotice::kKeyLoginDeviceId, platform::Value(id));
        postModifyDevice(std::move(info));
      }
      if (done) done();
    });
  });
}

ZQModifyLocalDeviceSaver::Device ZQModifyLocalDeviceSaver::generateNewDevice(const Device &device) {
  auto copy = std::make_shared<ZQDeviceInfoBean>();
  auto row = std::make_shared<ZQLocalDeviceInfoBean>();
  if (Row old = device ? device->localDeviceInfo() : nullptr) {
    row->deviceName = old->deviceName;
    row->ip = old->ip;
    row->port = old->port;
    row->deviceUserName = old->deviceUserName;
    row->password = old->password;
  }
  row->setProtocolKind(ZQDeviceKind::SDK3);
  copy->setLocalDeviceInfo(row);
  return copy;
}

bool ZQModifyLocalDeviceSaver::checkIsVoiceIntercomOpenWithDevice(const ZQDeviceInfoBean &device,
                                                                  const Row &fresh) {
  Row row = device.localDeviceInfo();
  return row && fresh && row->sdkTypeProtocol != fresh->sdkTypeProtocol &&
         device.isOpenVoiceIntercom();
}

std::string ZQModifyLocalDeviceSaver::loginFailureText(const ZQDeviceInfoBean &device,
                                                       const ZQError &error) {
  if (!error.message.empty()) return error.message;
  if (error.code == 0) return {};
  // A failure without a message is still a failure.
  return app::ZQCodeManager::errorStringByCode(error.code,
                                               device.sdkKind() == ZQDeviceKind::SDK2 ? 0 : 1);
}
