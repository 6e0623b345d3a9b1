/*
 * Checks a filled form, then adds the device either over the LAN or through the cloud account. The
 * LAN path turns the form into a row and runs zqAddLanDevice in the background; the cloud path
 * chains binding, fetching the record and adding it, each step started by the reply to the one
 * before. Blocking work stays off the main queue, and results come back to it for toasts and
 * callbacks. One shared state marks an add as running from begin() to end(), so each way out of an
 * add has to reach end() or later requests are dropped.
 */
#include "app/devices/zq_add_device_model.h"

#include <cstdlib>

#include "app/cloud/zq_cloud_service_settings.h"
#include "app/codes/zq_code_manager.h"
#include "app/device_manager/zq_default_device_credentials.h"
#include "app/facade/zq_call_deadline.h"
#include "app/foundation/qmtk_presenter.h"
#include "app/foundation/zq_cloud_device_info_bean.h"
#include "app/foundation/zq_device_info_bean.h"
#include "app/foundation/zq_public_util.h"
#include "app/foundation/zq_user_info_bean.h"
#include "app/text/zq_verify_input_util.h"
#include "app/net/zq_afnet_work_manager.h"
#include "platform/foundation/localizer.h"
#include "platform/foundation/logger.h"

namespace {

std::string addText(const std::string &key) { return platform::Localizer::localizedString(key); }

// Null covers a reply without data, data that is not a single record, and a record of another
// type, so the caller has one test to make.
template <class R>
std::shared_ptr<R> addRecordOf(const QMTKHttpResponse &reply) {
  if (!reply.data) return nullptr;
  if (auto *one = std::get_if<YYRecordPtr>(&*reply.data)) return std::dynamic_pointer_cast<R>(*one);
  return nullptr;
}

// The text of a refused request: the transport's own (status 2), else the
// service's text of its code.
std::string replyErrorText(const QMTKHttpResponse &reply) {
  return reply.status == 2 ? reply.info
                           : app::ZQCodeManager::httpApiErrorByCode(reply.apiErrorCode);
}

// Messages travel as localization keys and are translated here, just before they are shown; an
// error without one falls back to the text for an unknown error.
std::string failureText(const ZQError &error) {
  return addText(error.message.empty() ? "未知错误" : error.message);
}

// The device offered only Basic where its password may not go in clear.
constexpr int32_t kBasicRefusedCode = 11220;

// Reads the digits up to the first other character, and gives 0 for text without leading digits,
// so it relies on verifyPort having passed the text first.
int32_t leadingPort(const std::string &text) {
  return static_cast<int32_t>(std::strtol(text.c_str(), nullptr, 10));
}

}  // namespace

// ------------------------------------------------------------------ rules

std::string ZQAddDeviceRules::addTypeOfViewType(ZQAddDeviceView viewType) {
  if (viewType == ZQAddDeviceView::RegistrationCode) return kP2P;
  if (viewType == ZQAddDeviceView::Address || viewType == ZQAddDeviceView::AddressTab)
    return kIpDomain;
  return kHomeDNS;
}

std::vector<std::string> ZQAddDeviceRules::ddnsServers(ZQAppStorage &storage) {
  std::vector<std::string> servers = ZQCloudServiceSettings::ddnsServers(storage);
  // Keeps the first and the last host only: a, b, c becomes a, c. If the two left are equal, the
  // next line drops one, so the same host is not offered twice.
  if (servers.size() > 2) servers.erase(servers.begin() + 1, servers.end() - 1);
  if (servers.size() == 2 && servers.front() == servers.back()) servers.pop_back();
  return servers;
}

std::string ZQAddDeviceRules::ddnsServerOfArea(ZQAppStorage &storage) {
  const std::vector<std::string> servers = ddnsServers(storage);
  // With a single host left, front and back are the same one and the area makes no difference.
  return storage.readAppModel() == 1 ? servers.front() : servers.back();
}

ZQAddDeviceForm ZQAddDeviceRules::defaultForm(ZQAddDeviceView viewType, ZQAppStorage &storage) {
  ZQAddDeviceForm form;
  form.addTypeString = addTypeOfViewType(viewType);
  form.name = addText("我的设备");
  form.port = "80";
  form.userName = ZQDefaultDeviceCredentials::kUserName;
  form.password = ZQDefaultDeviceCredentials::password(storage);
  form.server = ddnsServerOfArea(storage);
  return form;
}

// Inner spaces stay: " cam 1 " has its first other character at 1 and its last at 5, so five
// characters from 1 give "cam 1". Text of white space alone gives an empty string.
std::string ZQAddDeviceRules::trimmed(const std::string &text) {
  const char *space = " \t\r\n\v\f";
  const size_t first = text.find_first_not_of(space);
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(space) - first + 1);
}

bool ZQAddDeviceRules::verifySerialNumber(const std::string &code) {
  return ZQVerifyInputUtil::verifySerialNumber(code);
}

// The checks run in order and stop at the first that fails, so the user sees one warning at a
// time. The password is not checked in either form.
ZQAddDeviceRules::Row ZQAddDeviceRules::localParamCheck(const ZQAddDeviceForm &form) {
  auto row = std::make_shared<ZQLocalDeviceInfoBean>();
  const std::string name = trimmed(form.name);
  if (form.addTypeString == kHomeDNS) {
    if (!ZQVerifyInputUtil::verifyDeviceName(name)) return nullptr;
    if (!ZQVerifyInputUtil::verifyIpAddress(form.domain)) return nullptr;
    if (!ZQVerifyInputUtil::verifyDeviceUserName(form.userName)) return nullptr;
    if (!ZQPublicUtil::isLegalDomainName(form.domain)) {
      QMTKToast::showWithText(addText("域名不存在"));
      return nullptr;
    }
    row->domain = form.domain;
    // The row has one address field, so a DDNS device packs both parts into it: domain "cam1" on
    // server "host" is stored as "cam1/host". The form's port is not read for this type.
    row->ip = form.domain + "/" + form.server;
    row->port = 0;
  } else if (form.addTypeString == kIpDomain) {
    // A name left empty is the device's own, read at the add's login.
    if (!ZQVerifyInputUtil::verifyIpAddress(form.address)) return nullptr;
    if (!ZQVerifyInputUtil::verifyPort(form.port)) return nullptr;
    if (!ZQVerifyInputUtil::verifyDeviceUserName(form.userName)) return nullptr;
    row->ip = form.address;
    row->port = leadingPort(form.port);
  } else {
    // The P2P form has no LAN values to check; its name and registration code are checked in
    // bindCloundDeviceWithBlock.
    return row;
  }
  row->deviceName = name;
  row->deviceUserName = form.userName;
  row->password = form.password;
  row->sdkTypeProtocol = form.sdkType;
  row->allowPlainBasic = form.allowPlainBasic;
  return row;
}

// ------------------------------------------------------------------ LAN add

void zqAddLanDevice(const std::shared_ptr<ZQAddDeviceServices> &services,
                    const std::shared_ptr<ZQDeviceInfoBean> &device, ZQError &error) {
  // One deadline over the whole add, on this thread only: a device that
  // never answers costs the person waiting a login's time, not the
  // detection's, the login's and the reads' one after the other.
  const zqfacade::CallDeadline whole(zqfacade::kAddDeadlineMs);
  // The manager logs in on what the record says; without the detection a
  // ZEZE device would be asked the ONVIF way, which it does not answer.
  services->probeDevice(device);
  if (const int32_t fault = device->detectionFault()) {
    // The port the login would go to sent nothing any of its protocols
    // reads, or nothing in time: the login would meet the same fault, and
    // the person adding it learns what the device did.
    error.code = fault;
    error.message = app::ZQCodeManager::errorStringByCode(fault, 1);
    return;
  }
  services->addDevice(device, &error);
  if (device->sdkKind() == ZQDeviceKind::SDK3) {
    services->getDevManageInfo(device);
    services->updateLocalDeviceInfo(device);
  }
  // From here on the device counts as added. Nothing below writes `error`, so a background read
  // that brings nothing does not undo the add.
  if (error.code != 0) return;
  // The add keeps the channels its login read in the record alone.
  services->addOrUpdateChannelList(device);
  if (device->DVRType() == 1 && device->sdkKind() != ZQDeviceKind::SDK3) {
    // A recorder reached through the older SDK tells its serial number
    // and activation code only over SDK3.
    services->runInBackground([services, device] {
      // This login exists only for the read that follows and is closed once the row is updated.
      // The work runs on another thread, outside the deadline held above, and the caller does not
      // wait for it.
      services->localLoginSDK3(device);
      services->getDevManageInfo(device);
      services->updateLocalDeviceInfo(device);
      services->logoutSDK3(device);
    });
  } else if (device->DVRType() == 2) {
    services->runInBackground([services, device] {
      services->vmsGetDevManageInfo(device);
      services->updateLocalDeviceInfo(device);
    });
  }
}

// ------------------------------------------------------------------ model

ZQAddDeviceModel::ZQAddDeviceModel(std::shared_ptr<ZQAddDeviceServices> services,
                                   ZQAppStorage &storage)
    : services_(std::move(services)), storage_(storage) {}

bool ZQAddDeviceModel::isCloudSignedIn() const {
  auto user = storage_.readUserInfo();
  return user && !user->password.empty();
}

// The flag is set before the callback, so a handler that asks isAdding() gets the new state. The
// public methods test the flag themselves first, so a second tap does not even bring up a form
// warning.
bool ZQAddDeviceModel::begin() {
  if (state_->adding) return false;
  state_->adding = true;
  if (state_->onAddingChanged) state_->onAddingChanged(true);
  QMTKProgressHUD::showLoading();
  return true;
}

// Static and given the state, so a late reply can finish the add without the model. The flag falls
// before the callback, which may therefore start the next add.
void ZQAddDeviceModel::end(const std::shared_ptr<State> &state) {
  QMTKProgressHUD::dismiss();
  state->adding = false;
  if (state->onAddingChanged) state->onAddingChanged(false);
}

void ZQAddDeviceModel::addLocalDeviceWithBlock(const ZQAddDeviceForm &form, Completion completion) {
  if (state_->adding) return;
  // The check comes before begin(), so a refused form leaves no loading display or running add to
  // undo.
  const ZQAddDeviceRules::Row row = ZQAddDeviceRules::localParamCheck(form);
  if (!row) return;
  begin();
  auto services = services_;
  auto state = state_;
  ZQAddDeviceModel *self = this;
  services_->runInBackground([self, services, state, row, form, completion] {
    ZQError error;
    auto device = std::make_shared<ZQDeviceInfoBean>();
    device->setLocalDeviceInfo(row);
    device->setLiveStreamType(form.liveStreamType);
    device->setRecordingStreamType(form.recordingStreamType);
    device->setCloudDeviceInfo(nullptr);
    zqAddLanDevice(services, device, error);
    // Asks only when the form had no leave yet. A retry that meets the same code again falls
    // through to the plain error below, so the question cannot repeat in a loop.
    if (error.code == kBasicRefusedCode && !form.allowPlainBasic) {
      services->runOnMain([self, state, form, completion, error] {
        // The add ends before the question is put: the retry goes through addLocalDeviceWithBlock,
        // which drops requests while an add is running.
        end(state);
        if (!state->onBasicRefused) {
          QMTKToast::showErrorWithText(failureText(error));
          return;
        }
        // The retry is the screen's to make, once the owner said yes.
        state->onBasicRefused([self, completion](const ZQAddDeviceForm &now) {
          // Takes the form as it stands when the owner answers, not the one first sent, and
          // changes only the leave; localParamCheck then copies that into the new row.
          ZQAddDeviceForm withLeave = now;
          withLeave.allowPlainBasic = true;
          self->addLocalDeviceWithBlock(withLeave, completion);
        });
      });
      return;
    }
    if (error.code != 0) {
      services->runOnMain([state, error] {
        end(state);
        QMTKToast::showErrorWithText(failureText(error));
      });
      return;
    }
    // The add is over before the notice and the completion run, so either may open a screen or
    // begin another add.
    services->runOnMain([services, state, device, completion] {
      end(state);
      services->postAddNewDevice();
      if (completion) completion(device);
    });
  });
}

void ZQAddDeviceModel::bindCloundDeviceWithBlock(const ZQAddDeviceForm &form, bool startLive,
                                                 Completion completion) {
  if (state_->adding) return;
  const std::string name = ZQAddDeviceRules::trimmed(form.name);
  if (!ZQVerifyInputUtil::verifyDeviceName(name)) return;
  if (!ZQAddDeviceRules::verifySerialNumber(form.regCode)) return;
  begin();
  auto state = state_;
  // A copy, because the replies may arrive after the screen has let go of its model. It shares the
  // services and the state with the original, so end() reaches the same callbacks.
  const ZQAddDeviceModel self = *this;
  services_->bindDevice(
      form.regCode, name,
      [self, state](const QMTKHttpResponse &reply) {
        QMTKToast::showErrorWithText(replyErrorText(reply));
        if (reply.apiErrorCode == 16) {
          // end() is left to signOut(), which calls it after the logout, so no new add can start
          // on the account being closed.
          self.signOut();
          return;
        }
        end(state);
      },
      [self, state, form, startLive, completion](const QMTKHttpResponse &reply) {
        auto bound = addRecordOf<ZQCloudDeviceBean>(reply);
        if (!bound) {
          QMTKToast::showWithText(addText("未知错误"));
          end(state);
          return;
        }
        // The name from the binding's reply is the key for fetching the record. The add stays
        // marked as running across both requests.
        self.getCloudDevicePassword(bound->deviceJqName, form, startLive, completion);
      });
}

// Logs out in the background, then returns to the main queue. The identifier is stored before
// onSignedOut runs, so the handler already finds it. The storage is held by a bare pointer and has
// to outlive the queued work.
void ZQAddDeviceModel::signOut() const {
  auto services = services_;
  auto state = state_;
  ZQAppStorage *storage = &storage_;
  services_->runInBackground([services, state, storage] {
    services->logOutWithAccount();
    services->runOnMain([state, storage] {
      storage->currentIdentifier = "CloudLoginNavigationController";
      end(state);
      if (state->onSignedOut) state->onSignedOut();
    });
  });
}

// Fetches the cloud record of the device just bound and passes it on to addCloudDevice.
void ZQAddDeviceModel::getCloudDevicePassword(const std::string &deviceJqName,
                                              const ZQAddDeviceForm &form, bool startLive,
                                              Completion completion) const {
  auto state = state_;
  const ZQAddDeviceModel self = *this;
  services_->getDeviceInfoList(
      deviceJqName,
      [state](const QMTKHttpResponse &reply) {
        end(state);
        QMTKToast::showErrorWithText(replyErrorText(reply));
      },
      [self, state, form, startLive, completion](const QMTKHttpResponse &reply) {
        const auto records = zqReplyRecords<ZQCloudDeviceInfoBean>(reply);
        if (records.empty()) {
          // Bound on the server but not readable yet: the next refresh of
          // the cloud list brings it.
          end(state);
          QMTKToast::showErrorWithText(addText("获取设备信息失败，请尝试刷新"));
        } else {
          APP_LOG_INFO("[device login device] succeeded in obtaining device list information 03");
          // Only the first record is added; the account's uid and the current up time are filled
          // in here, before the record goes to the background.
          auto record = records.front();
          auto user = self.storage_.readUserInfo();
          record->uid = user ? user->uid : std::string();
          record->lastRunTime = self.services_->systemUpTime();
          // Type 10 is kept as it came, since addCloudDevice tests for it to choose SDK3; other
          // types are worked out from the device type.
          if (record->DVRType != 10)
            record->DVRType = self.services_->getDeviceDVRType(record->deviceType, record->DVRType);
          record->isCacheInfo = false;
          self.addCloudDevice(record, form, startLive, completion);
        }
        // Gets the whole list on both branches, an empty one included.
        self.services_->checkCloudDeviceInfoWithCloudDeviceInfoList(records);
      });
}

void ZQAddDeviceModel::addCloudDevice(const std::shared_ptr<ZQCloudDeviceInfoBean> &record,
                                      const ZQAddDeviceForm &form, bool startLive,
                                      Completion completion) const {
  auto services = services_;
  auto state = state_;
  ZQAppStorage *storage = &storage_;
  services_->runInBackground([services, state, storage, record, form, startLive, completion] {
    ZQError error;
    auto device = std::make_shared<ZQDeviceInfoBean>();
    device->setCloudDeviceInfo(record);
    device->setLiveStreamType(form.liveStreamType);
    device->setRecordingStreamType(form.recordingStreamType);
    if (record->DVRType == 10)
      record->setProtocolKind(ZQDeviceKind::SDK3);
    else
      record->sdkTypeProtocol = form.sdkType;
    // Read back from the record, so one line stores the protocol whether it was set by the kind or
    // taken from the form.
    const std::string protocol = record->sdkTypeProtocol;
    // The three choices are stored before any login, so they remain when the add fails below; the
    // device is bound to the account by then.
    storage->writeCloudDeviceSdkTypeProtocol(protocol, *device);
    storage->writeCloudDeviceLiveStreamType(form.liveStreamType, *device);
    storage->writeCloudDeviceRecordStreamType(form.recordingStreamType, *device);
    if (startLive) {
      services->addDevice(device, &error);
      // A recorder on another SDK is also logged in over SDK3, just long enough to set its cloud
      // state. This happens only after a successful add for the live view.
      if (error.code == 0 && device->DVRType() == 1 && device->sdkKind() != ZQDeviceKind::SDK3) {
        auto user = storage->readUserInfo();
        // Name and password are copied out as strings, so the job does not depend on the user
        // record; without a user both are empty.
        const std::string name = user ? user->username : "";
        const std::string password = user ? user->password : "";
        services->runInBackground([services, device, name, password] {
          services->cloudLoginSDK3(device, name, password);
          services->setCloudState(true, device);
          services->logoutSDK3(device);
        });
      }
    } else {
      services->asyAddCloudDevice(device, &error);
    }
    if (error.code != 0) {
      // The device is bound to the account; the list shows it after the
      // next refresh, but nothing opens for it now.
      services->runOnMain([state, error] {
        end(state);
        QMTKToast::showErrorWithText(failureText(error));
      });
      return;
    }
    // Unlike the recorder's step above, this runs for Save as well as for the live view. The kind
    // is settled before the call that goes over that SDK.
    if (device->DVRType() == 2)
      services->runInBackground([services, device] {
        device->settleSdkKind({.found = ZQDeviceKind::VMSSDK});
        services->vmsSetCloudState(true, device);
      });
    services->runOnMain([services, state, device, completion] {
      end(state);
      services->postAddNewDevice();
      if (completion) completion(device);
    });
  });
}
