/*
 * Takes an edited form from the screen to the cloud, the device records, the local stores and the
 * device login. saveModify either goes straight to updateDeviceInfo or sends a rename whose
 * success handler, renamed, calls it later; the fisheye switch enters at the same update.
 * updateDeviceInfo writes names and streams first and then decides between a quick-add login, a
 * channel refresh and loginDevice, which may start itself again from its reload callback. Work
 * left for later holds a copy of the saver and a shared pointer to the device, so neither has to
 * outlive the call otherwise. The order of reads and writes matters, since old credentials and the
 * old protocol must be compared before they are replaced.
 */
#include "app/devices/zq_modify_cloud_device_saver.h"

#include "app/device_manager/zq_device_info_manager.h"
#include "app/device_manager/zq_device_manager_services.h"
#include "app/devices/zq_modify_local_device_saver.h"
#include "app/facade/zq_query_device_login_manager.h"
#include "app/foundation/qmtk_presenter.h"
#include "app/foundation/zq_app_storage.h"
#include "app/foundation/zq_cloud_device_info_bean.h"
#include "app/foundation/zq_device_info_bean.h"
#include "app/foundation/zq_favorites_dao.h"
#include "app/foundation/zq_notification_names.h"
#include "app/foundation/zq_public_util.h"
#include "app/foundation/zq_share_device_info_bean.h"
#include "app/foundation/zq_temp_info_dao.h"
#include "app/system/zq_channel_info_manger.h"
#include "platform/foundation/dispatch.h"
#include "platform/foundation/localizer.h"
#include "platform/foundation/logger.h"
#include "platform/foundation/main_queue.h"
#include "platform/foundation/notification_center.h"

namespace {

using Rules = ZQModifyCloudDeviceRules;
// Matched against apiErrorCode in quickAddRenameFailed, where it triggers a fresh region login.
constexpr int32_t kCloudEditLoginExpired = 16;

// The keys are the Chinese texts themselves, so rules can hand over plain text and it is localized
// only where it is shown.
std::string cloudEditText(const std::string &key) {
  return platform::Localizer::localizedString(key.c_str());
}

// Callers post from a main queue block once the update has finished, so observers read the new
// records. Without `info` the notification names no device.
void postCloudModifyDevice(platform::UserInfo info = {}) {
  platform::NotificationCenter::defaultCenter().post(zqnotice::kEventModifyDevice, nullptr,
                                                     std::move(info));
}

// The renamed name of an own device's reply; the entered one when it names
// none.
std::string cloudEditReplyName(const QMTKHttpResponse &reply, const std::string &entered) {
  if (!reply.data) return entered;
  // Both casts give null on a mismatch: get_if when the reply holds another kind of data,
  // dynamic_cast when the record is of another type or null. Each of these cases, like an empty
  // name, ends at the entered name.
  const auto *record = std::get_if<YYRecordPtr>(&*reply.data);
  const auto *bean = record ? dynamic_cast<const ZQCloudDeviceBean *>(record->get()) : nullptr;
  return bean && !bean->deviceName.empty() ? bean->deviceName : entered;
}

}  // namespace

// Binds every service to the app's shared objects. The saver reaches the cloud, the device manager
// and the stores only through these functions, so a caller can build the struct with others
// instead.
ZQModifyCloudDeviceServices ZQModifyCloudDeviceServices::app() {
  using Api = zqcloud::ZQHttpApi;
  ZQModifyCloudDeviceServices s;
  s.renameOwn = [](const std::string &sn, const std::string &jq, const std::string &name, Handler e,
                   Handler ok) {
    Api::modifyDeviceInfoWithSerialNumber(sn, jq, name, std::move(e), std::move(ok));
  };
  s.renameUserShare = [](const std::string &jq, const std::string &name, Handler e, Handler ok) {
    Api::modifyShareDeviceUserPermissionTypeWithOldDeviceName(jq, name, std::move(e),
                                                              std::move(ok));
  };
  s.renameFuncShare = [](const std::string &jq, const std::string &name, int32_t channel, Handler e,
                         Handler ok) {
    Api::modifyShareDeviceFuncPermissionTypeWithOldDeviceName(jq, name, channel, std::move(e),
                                                              std::move(ok));
  };
  s.renameQuickAdd = [](const ZQCloudDeviceInfoBean &record, const std::string &name, Handler e,
                        Handler ok) {
    Api::updateQuickAddDeviceWithDeviceInfo(record, name, std::move(e), std::move(ok));
  };
  s.logout = [](const Device &d, ZQError &e) {
    ZQDeviceInfoManager::sharedInstance().syLogoutDevice(d, &e);
  };
  s.loginQuickAdd = [](const Device &d, ZQError &e) {
    ZQDeviceInfoManager::sharedInstance().loginSynAddQuickDevice(d, &e, false);
  };
  s.markUsing = [](const Device &d) { ZQDeviceInfoManager::sharedInstance().markUsingDevice(d); };
  s.reload = [](const Device &d, std::function<void(int32_t)> done) {
    ZQDeviceInfoManager::sharedInstance().reloadDeviceAndChannelList(d, false, std::move(done));
  };
  s.detect = [](const Device &d) { ZQQueryDeviceLoginManager::queryDeviceInfo(d); };
  s.readProtocol = [](const ZQDeviceInfoBean &d) {
    return ZQPublicUtil::storage().readCloudDeviceSdkTypeProtocolWithDeviceInfo(d);
  };
  s.writeProtocol = [](const std::string &protocol, const ZQDeviceInfoBean &d) {
    ZQPublicUtil::storage().writeCloudDeviceSdkTypeProtocol(protocol, d);
  };
  s.writeStreams = [](int32_t live, int32_t recording, const ZQDeviceInfoBean &d) {
    ZQPublicUtil::storage().writeCloudDeviceLiveStreamType(live, d);
    ZQPublicUtil::storage().writeCloudDeviceRecordStreamType(recording, d);
  };
  s.saveQuickAddRow = [](const std::shared_ptr<ZQCloudDeviceInfoBean> &row) {
    return ZQLocalFastAddDeviceDao::sharedInstance().updateFastAddDeviceInfo(row);
  };
  s.updateChannels = [](const Device &d) {
    ZQChannelInfoManger::sharedInstance().updateChannelWithDevice(*d);
  };
  s.updateFavoritesNames = [](const Device &d) {
    ZQFavoritesChannelDao::sharedInstance().updateFavoritesChannelInfo(
        *d, ZQFavoritesDao::sharedInstance());
  };
  s.chinaQuickAddHost = [] {
    // The hosts are filled from the settings on each call instead of being captured once, so the
    // comparison in quickAddRenameFailed does not work with a host kept from earlier.
    ZQDeviceManagerServices hosts;
    ZQDeviceManagerServices::applySettings(hosts, ZQPublicUtil::storage().defaults());
    return hosts.quickAddChinaHost;
  };
  // The host is left unnamed because the flag alone picks the handle: one for China, one for the
  // other regions. The other handle stays as it is.
  s.resetQuickAddLogin = [](const std::string &, bool china) {
    ZQAppStorage &store = ZQPublicUtil::storage();
    (china ? store.quickChinaHandle : store.quickForeHandle) = nullptr;
  };
  s.loginNoAccountCloud = [](const std::string &host) {
    // The quick-add model is not in the app yet: the handle cleared above
    // makes its next login start afresh.
    APP_LOG_INFO("quick-add region login wanted for %s", host.c_str());
  };
  s.background = [](Work w) { platform::DispatchQueue::global()->async(std::move(w)); };
  s.main = [](Work w) { platform::mainQueue()->async(std::move(w)); };
  return s;
}

// ------------------------------------------------------------------ saving

void ZQModifyCloudDeviceSaver::saveModify(const Device &device, const ZQModifyCloudDeviceForm &form,
                                          Handler refused, Close close) const {
  // Without a device or a cloud record nothing happens at all: neither `refused` nor `close` is
  // called.
  auto cloud = device ? device->cloudDeviceInfo() : nullptr;
  if (!cloud) return;
  const ZQCloudDeviceChoices choices{form.liveStreamType, form.recordingStreamType,
                                     form.sdkTypeProtocol};
  const bool quick = device->isQuickAddDevice();
  // Credentials travel as optionals so that updateDeviceInfo can tell "not part of this save" from
  // an entered empty string.
  const std::optional<std::string> account =
      quick ? std::optional<std::string>(form.account) : std::nullopt;
  const std::optional<std::string> password =
      quick ? std::optional<std::string>(form.password) : std::nullopt;
  // With the name unchanged no cloud request is made, so `refused` has no use on this path. For a
  // device called "Gate", a form that still says "Gate" goes straight to the update, while "Porch"
  // goes on to the rename below.
  if (form.name == device->getDeviceName()) {
    ZQModifyCloudDeviceSaver self = *this;
    services_.background([self, device, form, account, password, choices, close] {
      self.updateDeviceInfo(device, form.name, account, password, choices);
      // Queued after the update returns, so the HUD stays up during a quick-add login, and the
      // notification and the close follow the written records.
      self.services_.main([close] {
        QMTKProgressHUD::dismiss();
        postCloudModifyDevice();
        if (close) close();
      });
    });
    return;
  }
  // The talk bar takes the new name at once, whatever the cloud answers.
  const ZQModifyLocalDeviceNeighbours n = ZQModifyLocalDeviceNeighbours::current();
  if (n.renameTalkBar) n.renameTalkBar(device, form.name);
  ZQModifyCloudDeviceSaver self = *this;
  // One success handler serves all four requests. It owns copies of the device, the form and
  // `close`, since the reply can arrive after saveModify has returned.
  auto done = [self, device, form, close](const QMTKHttpResponse &reply) {
    // An own device is updated with the name the service answers; its
    // record then keeps the name as entered.
    const bool own = Rules::renameKindOf(*device) == ZQCloudRenameKind::Own;
    self.renamed(device, form, own ? cloudEditReplyName(reply, form.name) : form.name, close);
  };
  // Each branch returns, so `refused` is moved from at most once. A new kind needs its own case
  // here, as nothing is sent for a kind that matches none.
  switch (Rules::renameKindOf(*device)) {
    case ZQCloudRenameKind::FuncShare: {
      auto share = device->shareDeviceInfo();
      // A missing share record sends channel id 0.
      services_.renameFuncShare(cloud->deviceJqName, form.name, share ? share->shareChlId : 0,
                                std::move(refused), done);
      return;
    }
    case ZQCloudRenameKind::UserShare:
      services_.renameUserShare(cloud->deviceJqName, form.name, std::move(refused), done);
      return;
    case ZQCloudRenameKind::QuickAdd:
      // `refused` is not passed on here: quick-add failures have their own handler, which may also
      // have to renew the region login.
      services_.renameQuickAdd(
          *cloud, form.name,
          [self, device](const QMTKHttpResponse &reply) {
            self.quickAddRenameFailed(device, reply);
          },
          done);
      return;
    case ZQCloudRenameKind::Own:
      services_.renameOwn(cloud->serialNumber, cloud->deviceJqName, form.name, std::move(refused),
                          done);
      return;
  }
}

// Two names are in play. If "Porch" was entered and the service answers "Porch-1", the update runs
// with "Porch-1" and the record is set back to "Porch" afterwards; for the other kinds both names
// are the entered one.
void ZQModifyCloudDeviceSaver::renamed(const Device &device, const ZQModifyCloudDeviceForm &form,
                                       const std::string &updateName, Close close) const {
  const bool quick = device->isQuickAddDevice();
  const std::optional<std::string> account =
      quick ? std::optional<std::string>(form.account) : std::nullopt;
  const std::optional<std::string> password =
      quick ? std::optional<std::string>(form.password) : std::nullopt;
  const ZQCloudDeviceChoices choices{form.liveStreamType, form.recordingStreamType,
                                     form.sdkTypeProtocol};
  // Set before the background work starts, so the update already finds the new name in the share
  // record.
  if (auto share = device->shareDeviceInfo()) share->shareSourceShowName = form.name;
  ZQModifyCloudDeviceSaver self = *this;
  // The update may log a quick-add device out and in: never on the main
  // queue, where the reply arrives.
  services_.background([self, device, form, updateName, account, password, choices, close] {
    self.updateDeviceInfo(device, updateName, account, password, choices);
    auto cloud = device->cloudDeviceInfo();
    if (cloud) cloud->deviceName = form.name;
    // The update saves the row only when the credentials changed. This save comes after deviceName
    // has its final value, so a plain rename reaches the table too.
    if (cloud && cloud->isFastAddDevice) self.services_.saveQuickAddRow(cloud);
    self.services_.updateFavoritesNames(device);
    self.services_.main([close] {
      QMTKProgressHUD::dismiss();
      postCloudModifyDevice();
      if (close) close();
    });
  });
}

// Handles a failed quick-add rename. The checks run in order: status 2 shows the service's own
// text and ends there, even if an error code is set as well. Any other failure ends in the general
// toast, and the rename is not sent again, so the user has to save once more.
void ZQModifyCloudDeviceSaver::quickAddRenameFailed(const Device &device,
                                                    const QMTKHttpResponse &reply) const {
  QMTKProgressHUD::dismiss();
  if (reply.status == 2) {
    QMTKToast::showErrorWithText(reply.info);
    return;
  }
  if (reply.apiErrorCode == kCloudEditLoginExpired) {
    auto cloud = device->cloudDeviceInfo();
    const std::string host = cloud ? cloud->serverDomain : std::string();
    // With no host service set, the device counts as outside China.
    const bool china = services_.chinaQuickAddHost && host == services_.chinaQuickAddHost();
    // The stored login is cleared before the new one is started, so that login finds no old handle
    // to reuse.
    if (services_.resetQuickAddLogin) services_.resetQuickAddLogin(host, china);
    auto login = services_.loginNoAccountCloud;
    // Only the function and the host are captured, as the work needs nothing else of the saver. It
    // runs in the background while the toast below appears at once.
    if (login) services_.background([login, host] { login(host); });
  }
  QMTKToast::showErrorWithText(cloudEditText("未知错误"));
}

// ------------------------------------------------------- the device update

void ZQModifyCloudDeviceSaver::updateDeviceInfo(const Device &device, const std::string &name,
                                                const std::optional<std::string> &account,
                                                const std::optional<std::string> &password,
                                                const ZQCloudDeviceChoices &choices) const {
  // Blocks during a quick-add login and calls the stores directly, so callers run it off the main
  // queue; messages to the user go back through `main`.
  auto cloud = device ? device->cloudDeviceInfo() : nullptr;
  if (!cloud) return;
  cloud->deviceName = name;
  device->setLiveStreamType(choices.liveStreamType);
  device->setRecordingStreamType(choices.recordingStreamType);
  const int32_t dvrType = device->DVRType();
  // Only DVRType 0 and 1 take the chosen protocol into the record. A device of type 10, for
  // example, keeps the one it has, whatever the form carried.
  if (dvrType == 0 || dvrType == 1) cloud->sdkTypeProtocol = choices.sdkTypeProtocol;
  const ZQModifyLocalDeviceNeighbours n = ZQModifyLocalDeviceNeighbours::current();
  const std::string id = device->deviceId();
  // The neighbour callbacks are optional; when unset, the favourites step is skipped and the rest
  // of the save goes on.
  if (n.updateLiveAutoFavorites) n.updateLiveAutoFavorites(choices.liveStreamType, id);
  if (n.updateRecordTempFavorites) n.updateRecordTempFavorites(choices.recordingStreamType, id);
  services_.writeStreams(choices.liveStreamType, choices.recordingStreamType, *device);

  const bool quick = device->isQuickAddDevice();
  if (quick) {
    // The fisheye switch passes no credentials, so for a quick-add device its update ends here,
    // with the name and streams written and the login untouched.
    if (!account || !password) return;
    // Has to be asked before the record is overwritten below; afterwards the new credentials would
    // equal the stored ones and no login would follow.
    if (Rules::credentialsChanged(*device, *account, *password)) {
      // An open talk is told to close before the logout ends the session it belongs to.
      if (device->isOpenVoiceIntercom())
        platform::NotificationCenter::defaultCenter().postOnMain(
            zqnotice::kEventCloseVoiceIntercomCallBack);
      // The login gets only the device, so the new credentials must be in its record first. They
      // are saved in the row before the login is tried and stay there if it fails.
      cloud->deviceUserName = *account;
      cloud->dynamicPassword = *password;
      services_.saveQuickAddRow(cloud);
      // Kept apart from the login's error and not looked at, so a failed logout does not decide
      // what the user is told.
      ZQError logoutError;
      services_.logout(device, logoutError);
      ZQError error;
      services_.loginQuickAdd(device, error);
      APP_LOG_INFO("quick-add device %s logged in again after new credentials: code %d", id.c_str(),
                   error.code);
      const Rules::Outcome outcome = Rules::credentialsLoginOutcome(*device, error);
      services_.main([outcome] {
        if (outcome.isError)
          QMTKToast::showErrorWithText(cloudEditText(outcome.text));
        else
          QMTKToast::showWithText(cloudEditText(outcome.text));
      });
      // A credentials save ends with the login's own message, so it reaches neither the channel
      // update nor the protocol steps below.
      return;
    }
  }
  // Read before writeProtocol replaces it, because protocolStep needs the old value. It is
  // "Default" when nothing was stored.
  const std::string stored = services_.readProtocol(*device);
  // Quick-add devices have no protocol step, and an unchanged protocol needs none. Both only
  // refresh the channels and return without a toast.
  if (quick || stored == choices.sdkTypeProtocol) {
    services_.updateChannels(device);
    return;
  }
  services_.writeProtocol(choices.sdkTypeProtocol, *device);
  const std::string deviceName = device->getDeviceName();
  // The sdkType argument is the protocol known before detection; the callback returns it read
  // again after detect has updated it. With "Default" chosen, "SDK3" stored and "SDK3" detected,
  // the session is kept; if "SDK2" is detected, the device logs in again.
  const ZQCloudProtocolStep step =
      Rules::protocolStep(choices.sdkTypeProtocol, stored, device->sdkType(), [this, device] {
        if (services_.detect) services_.detect(device);
        return device->sdkType();
      });
  // The two Keep steps only write a log line: the new choice is stored already and the running
  // session fits it.
  switch (step) {
    case ZQCloudProtocolStep::KeepDetectedDefault:
      APP_LOG_INFO("%s [Line %d]\n\t[name:%s][changeDefault][d:%s][rd:%s][deviceLogin]", __func__,
                   __LINE__, deviceName.c_str(), device->sdkType().c_str(), stored.c_str());
      break;
    case ZQCloudProtocolStep::KeepStoredDefault:
      APP_LOG_INFO("%s [Line %d]\n\t[name:%s][changeDefault][c:%s][rc:%s][deviceLogin]", __func__,
                   __LINE__, deviceName.c_str(), choices.sdkTypeProtocol.c_str(), stored.c_str());
      break;
    case ZQCloudProtocolStep::Relogin: loginDevice(device, choices.sdkTypeProtocol); break;
  }
  services_.main([] { QMTKToast::showWithText(cloudEditText("保存成功！")); });
}

// One round of the reload loop. `wanted` does not go to the reload itself; it is remembered to be
// compared with the stored protocol once the reload reports back.
void ZQModifyCloudDeviceSaver::loginDevice(const Device &device, const std::string &wanted) const {
  // A device without a session skips the logout and goes straight to the reload.
  if (device->isDeviceSDKLoggedIn()) {
    ZQError error;
    services_.logout(device, error);
    services_.markUsing(device);
  }
  ZQModifyCloudDeviceSaver self = *this;
  services_.reload(device, [self, device, wanted](int32_t result) {
    // 2: a login of the device runs already; it is not queued.
    if (result == 2) return;
    // Read again because another save may have stored a different protocol during the reload. If
    // `wanted` was "SDK2" and "SDK3" is stored now while the device runs "SDK2", the step is
    // Again; the next round has "SDK3" as `wanted` and ends in Done if the store has not changed
    // again.
    const std::string stored = self.services_.readProtocol(*device);
    const std::string name = device->getDeviceName();
    // Results 0 and 1 are treated alike here: the stored protocol decides whether to go on, not
    // whether the reload succeeded.
    switch (Rules::reloadStep(wanted, stored, device->sdkType())) {
      case ZQCloudReloadStep::Done: return;
      case ZQCloudReloadStep::StopDetectedDefault:
        APP_LOG_INFO("%s [Line %d]\n\t[name:%s][checkDefault][d:%s][rd:%s][deviceLogin]", __func__,
                     __LINE__, name.c_str(), device->sdkType().c_str(), stored.c_str());
        return;
      case ZQCloudReloadStep::StopStoredDefault:
        APP_LOG_INFO("%s [Line %d]\n\t[name:%s][checkDefault][c:%s][rc:%s][deviceLogin]", __func__,
                     __LINE__, name.c_str(), wanted.c_str(), stored.c_str());
        return;
      case ZQCloudReloadStep::Again:
        APP_LOG_INFO("%s [Line %d]\n\t[name:%s][changeSdkType][c:%s][d:%s][deviceLogin]", __func__,
                     __LINE__, name.c_str(), wanted.c_str(), stored.c_str());
        // The protocol stored in the meantime wins.
        self.services_.background([self, device, stored] { self.loginDevice(device, stored); });
        return;
    }
  });
}

void ZQModifyCloudDeviceSaver::updateDeviceInfoForFisheye(const Device &device,
                                                          const ZQCloudDeviceChoices &choices,
                                                          std::function<void()> done) const {
  // Nothing is queued for a device without a cloud record, so `done` does not run then.
  if (!device || !device->cloudDeviceInfo()) return;
  ZQModifyCloudDeviceSaver self = *this;
  services_.background([self, device, choices, done] {
    // Passing the record's own name leaves the name as it is, and the unset credentials keep a
    // quick-add device from being logged out and in.
    self.updateDeviceInfo(device, device->cloudDeviceInfo()->deviceName, std::nullopt, std::nullopt,
                          choices);
    const std::string id = device->deviceId();
    self.services_.main([id, done] {
      // Unlike the screen's saves, this one names the device, so observers can tell which one
      // changed.
      platform::UserInfo info;
      info.set(zqnotice::kKeyLoginDeviceId, platform::Value(id));
      postCloudModifyDevice(std::move(info));
      if (done) done();
    });
  });
}

bool ZQModifyCloudDeviceSaver::checkIsVoiceIntercomOpenWithDevice(const ZQDeviceInfoBean &device,
                                                                  const std::string &choice) const {
  // Both conditions come before the store is read, so without an open talk no lookup is made.
  if (device.isQuickAddDevice() || !device.isOpenVoiceIntercom()) return false;
  // Compares with the stored choice, so it must be asked before the save, which overwrites that
  // value. With "SDK3" stored, choosing "SDK2" during a talk gives true; after the save the same
  // call would give false.
  return services_.readProtocol(device) != choice;
}
