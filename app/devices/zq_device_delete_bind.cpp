/*
 * Releases a device by its kind and wipes what the phone keeps of it, and turns a LAN device into
 * a cloud device of the account. Deletion first picks the request that fits the device; an
 * accepted release, or one that needs no answer, ends in clearDevice, which works in the
 * background and reports back on the main queue. Binding is a chain of callbacks: register, fetch
 * the new record, add it, then switch the cloud connection on and send the time setting. The two
 * flows meet in the pending time key, which a failed fetch or add during binding fills and a
 * deletion removes.
 */
#include "app/devices/zq_device_delete_bind.h"

#include "app/device_manager/zq_device_manager_services.h"
#include "app/codes/zq_code_manager.h"
#include "app/foundation/qmtk_presenter.h"
#include "app/foundation/yy_keyed_archive.h"
#include "app/foundation/zq_cloud_device_info_bean.h"
#include "app/foundation/zq_device_info_bean.h"
#include "app/foundation/zq_device_time_beans.h"
#include "app/foundation/zq_local_device_info_bean.h"
#include "app/foundation/zq_share_device_info_bean.h"
#include "app/foundation/zq_user_info_bean.h"
#include "app/net/zq_afnet_work_manager.h"
#include "platform/foundation/localizer.h"
#include "platform/foundation/logger.h"

namespace {

std::string deleteBindText(const char *key) { return platform::Localizer::localizedString(key); }

constexpr const char *kTimeBeanSetting = "TimeBeanSetting";

// Yields the single record of a reply as type R. The result is null when the reply has no data,
// when the data holds something other than one record, such as a list, or when the record is of
// another type, so callers must test it.
template <class R>
std::shared_ptr<R> recordOf(const QMTKHttpResponse &reply) {
  if (!reply.data) return nullptr;
  if (auto *one = std::get_if<YYRecordPtr>(&*reply.data)) return std::dynamic_pointer_cast<R>(*one);
  return nullptr;
}

}  // namespace

// The services are shared and stay alive with each copy of the flow, but the storage is held by
// reference. It must therefore outlive the pending replies and background jobs, not just this
// object.
ZQDeviceDeleteBind::ZQDeviceDeleteBind(std::shared_ptr<ZQDeviceDeleteBindServices> services,
                                       ZQAppStorage &storage)
    : services_(std::move(services)), storage_(storage) {}

// Being static and of the Handler signature, it can be passed directly as the error handler of a
// request without capturing the flow.
void ZQDeviceDeleteBind::reportError(const QMTKHttpResponse &reply) {
  QMTKProgressHUD::dismiss();
  QMTKToast::showErrorWithText(
      reply.status == 2 ? reply.info : app::ZQCodeManager::httpApiErrorByCode(reply.apiErrorCode));
}

// The user id comes first, so two accounts on one phone keep separate settings for the same
// device. User u1 and name jq-SN-O give the key "u1jq-SN-O". LAN devices are keyed by serial
// number, cloud devices by deviceJqName.
std::string ZQDeviceDeleteBind::pendingTimeKey(const std::string &serialOrCloudName) const {
  return storage_.readUserId() + serialOrCloudName;
}

void ZQDeviceDeleteBind::removePendingTime(const std::string &serialOrCloudName) const {
  storage_.defaults().remove(pendingTimeKey(serialOrCloudName));
}

void ZQDeviceDeleteBind::storePendingTime(const std::string &cloudName) const {
  platform::Value setting = storage_.defaults().object(kTimeBeanSetting);
  // With no confirmed setting there is nothing to wait for the device, and an older pending value
  // under this key must not survive, so the key is removed instead of being left alone.
  if (setting.isNull()) {
    storage_.defaults().remove(pendingTimeKey(cloudName));
    return;
  }
  storage_.defaults().set(pendingTimeKey(cloudName), setting);
}

// The quick-add servers the device list knows its quick-add records by.
std::string ZQDeviceDeleteBind::chinaRegionHost() const {
  // A fresh services object is filled from the user defaults on each call, so a changed setting
  // counts from the next call on. Only the host is used; the object is dropped afterwards.
  ZQDeviceManagerServices hosts;
  ZQDeviceManagerServices::applySettings(hosts, storage_.defaults());
  return hosts.quickAddChinaHost;
}

std::string ZQDeviceDeleteBind::foreignRegionHost() const {
  ZQDeviceManagerServices hosts;
  ZQDeviceManagerServices::applySettings(hosts, storage_.defaults());
  return hosts.quickAddForeignHost;
}

// ------------------------------------------------------------------ delete

void ZQDeviceDeleteBind::deleteDevice(const Device &device) {
  if (!device) return;
  QMTKProgressHUD::showLoading();
  auto cloud = device->cloudDeviceInfo();
  // The LAN row is tested first, so a device that has one is deleted locally and no cloud request
  // is sent. Its pending time is keyed by serial number, unlike in the cloud branches below.
  if (device->localDeviceInfo()) {
    services_->deleteLocalDeviceInfo(device->localDeviceInfo());
    removePendingTime(device->getserialNumber());
    clearDevice(device);
    return;
  }
  if (!cloud) {
    // Neither kind: nothing the phone could release.
    QMTKProgressHUD::dismiss();
    QMTKToast::showErrorWithText(deleteBindText("未知错误"));
    return;
  }
  // Quick-add is settled before the share and own checks, because its release goes to the server
  // named in the record and has its own error handling.
  if (device->isQuickAddDevice()) {
    deleteQuickAddDevice(device);
    return;
  }
  const std::string cloudName = cloud->deviceJqName;
  // A function share is cleared without waiting for the answer: the success handler is empty and
  // the clearing starts right after the request. If the request fails, the user still gets the
  // error toast, but the device is already gone from the phone.
  if (device->isFuncShareDevice()) {
    auto share = device->shareDeviceInfo();
    services_->cancelShareDeviceFuncPermission(cloudName, share ? share->shareChlId : 0,
                                               &ZQDeviceDeleteBind::reportError,
                                               [](const QMTKHttpResponse &) {});
    removePendingTime(cloudName);
    clearDevice(device);
    return;
  }
  // Shared by the user share and the own device. Clearing happens only here, so a refused request
  // leaves the device and its pending time untouched. The lambda copies the flow and the device
  // pointer, which keeps a later deletion from changing what this one clears.
  auto onSuccess = [*this, device, cloudName](const QMTKHttpResponse &) {
    removePendingTime(cloudName);
    clearDevice(device);
  };
  if (device->isShareDevice())
    services_->cancelShareDeviceUserPermission(cloudName, &ZQDeviceDeleteBind::reportError,
                                               onSuccess);
  else
    services_->unbindDevice(cloud->serialNumber, &ZQDeviceDeleteBind::reportError, onSuccess);
}

void ZQDeviceDeleteBind::deleteQuickAddDevice(const Device &device) {
  auto cloud = device->cloudDeviceInfo();
  const std::string domain = cloud->serverDomain;
  const std::string china = chinaRegionHost(), foreign = foreignRegionHost();
  // The region's no-account user goes only to the region's own host.
  if (domain != china && domain != foreign) {
    APP_LOG_INFO("quick-add release refused: %s is no region host", domain.c_str());
    QMTKProgressHUD::dismiss();
    QMTKToast::showErrorWithText(deleteBindText("未知错误"));
    return;
  }
  services_->cancelBindingQuickAddDevice(
      *cloud, domain,
      [*this, domain, china](const QMTKHttpResponse &reply) {
        // This replaces reportError for quick-add devices: a status 2 reply shows its own text,
        // while the other failures show one general message instead of a text looked up by code.
        QMTKProgressHUD::dismiss();
        if (reply.status == 2) {
          QMTKToast::showErrorWithText(reply.info);
          return;
        }
        if (reply.apiErrorCode == 16) {
          // The domain was checked against the two region hosts before the request, so anything
          // that isn't the China host is the foreign one. The stored handle is dropped before the
          // region's login is run again.
          if (domain == china)
            storage_.quickChinaHandle = nullptr;
          else
            storage_.quickForeHandle = nullptr;
          // The login blocks, so it runs in the background. The job holds its own pointer to the
          // services and needs nothing else of the flow. The deletion is not repeated afterwards;
          // the user has to start it again.
          auto services = services_;
          services_->runInBackground(
              [services, domain] { services->loginQuickAddDeviceWithNoAccountCloud(domain); });
        }
        QMTKToast::showErrorWithText(deleteBindText("未知错误"));
      },
      [*this, device](const QMTKHttpResponse &) {
        // Its pending time setting goes with it, as every other kind's.
        removePendingTime(device->cloudDeviceInfo()->deviceJqName);
        clearDevice(device);
      });
}

// Copies of the services, the device and the callback go into the job, so it doesn't depend on
// this object still existing. The callback is taken as it is set at this moment; setting another
// one later doesn't affect a running clearing.
void ZQDeviceDeleteBind::clearDevice(const Device &device) const {
  auto services = services_;
  ZQAppStorage *storage = &storage_;
  auto cleared = onDeviceCleared;
  services_->runInBackground([services, storage, device, cleared] {
    services->deleteDevice(device, true);
    storage->removeDeviceZoneAndDstTimeBeanWithDeviceOnlyId(device->deviceOnlyId());
    auto cloud = device->cloudDeviceInfo();
    // The flag selects which push dictionary is read, and the same value must be used for writing
    // back. A device without a cloud record uses the one for false.
    const bool alarmStorage = cloud && cloud->isSuportAlarmStorage();
    platform::Value::Dict push = storage->readPushDictionaryIsSuportAlarmStorage(alarmStorage)
                                     .value_or(platform::Value::Dict{});
    // The re-keying comes before the switch is set to false. In the other order, an old entry
    // under deviceId, say true, could be moved over the false just written.
    services->updatePushStateDictionary(push, *device);
    push[device->deviceOnlyId()] = platform::Value(false);
    storage->writePushDictionary(push, alarmStorage);
    services->deleteAlarmEventListWithDeviceId(device->deviceId());
    services->removeAlarmEventsWithDeviceInfo(device);
    services->removeTempDeviceInfo(device);
    if (cloud) storage->writeCloudDeviceLiveStreamType(4, *device);
    storage->deleteFisheyeInfoWithDeviceInfo(*device);
    // Queued last, so the loading indicator hides and the list refreshes only after the traces
    // above are removed.
    services->runOnMain([cleared] {
      QMTKProgressHUD::dismiss();
      if (cleared) cleared();
    });
  });
}

// -------------------------------------------------------------------- bind

bool ZQDeviceDeleteBind::isAlreadyInAccount(const Device &lanDevice) {
  if (!lanDevice) return false;
  const std::string serial = lanDevice->getserialNumber();
  for (const auto &d : services_->allDeviceInfoList()) {
    // LAN rows and shares don't count: a LAN device has to be bindable while its own row is
    // listed, and a device shared by someone else isn't owned by this account.
    if (!d || !d->isCloudDevice() || d->isShareDevice()) continue;
    std::string sn = d->getserialNumber();
    // Only the listed serial is shortened, and only at exactly 30 characters.
    // "ABCDEFGHIJ0123456789KLMNOPQRST" becomes "ABCDEFGHIJ0123456789" and matches a LAN device
    // with that serial; other lengths must be equal as they stand.
    if (sn.size() == 30) sn.resize(20);
    if (sn == serial) return true;
  }
  return false;
}

void ZQDeviceDeleteBind::bindCloudDevice(const Device &lanDevice,
                                         std::function<void(const std::string &)> completion) {
  // Without a LAN row there is no active code to register, and the call ends silently: no request,
  // no indicator and no completion.
  auto row = lanDevice ? lanDevice->localDeviceInfo() : nullptr;
  if (!row) return;
  QMTKProgressHUD::showLoading();
  services_->bindDevice(
      row->activeCode, row->deviceName, &ZQDeviceDeleteBind::reportError,
      [*this, lanDevice, completion](const QMTKHttpResponse &reply) {
        auto registered = recordOf<ZQCloudDeviceBean>(reply);
        const std::string cloudName = registered ? registered->deviceJqName : "";
        services_->getDeviceInfoList(
            cloudName,
            [*this, cloudName, completion](const QMTKHttpResponse &) {
              // From here on the device is registered on the server, so a failed fetch goes to the
              // completion instead of reportError, and the time setting is kept under the new
              // cloud name.
              storePendingTime(cloudName);
              completion(deleteBindText("获取设备信息失败，请尝试刷新"));
            },
            [*this, cloudName, lanDevice, completion](const QMTKHttpResponse &reply) {
              const auto records = zqReplyRecords<ZQCloudDeviceInfoBean>(reply);
              services_->checkCloudDeviceInfoWithCloudDeviceInfoList(records);
              if (records.empty()) {
                // Registered on the server but not listed here: the user is
                // told to refresh, and the time setting waits for the device.
                storePendingTime(cloudName);
                completion(deleteBindText("获取设备信息失败，请尝试刷新"));
                return;
              }
              APP_LOG_INFO(
                  "[device login device] succeeded in obtaining device list information 02");
              // Only the first record is used. It is completed here with the user's id, the up
              // time and the final type before the background job stores it.
              auto record = records.front();
              auto user = storage_.readUserInfo();
              record->uid = user ? user->uid : "";
              record->lastRunTime = services_->systemUpTime();
              // Type 10 is kept as it is and later selects SDK3 in addCloudDevice; other values
              // are replaced by what the device manager returns for the device type.
              record->DVRType = record->DVRType == 10 ? 10
                                                      : services_->getDeviceDVRType(
                                                            record->deviceType, record->DVRType);
              record->isCacheInfo = false;
              addCloudDevice(record, lanDevice, completion);
            });
      });
}

void ZQDeviceDeleteBind::addCloudDevice(const std::shared_ptr<ZQCloudDeviceInfoBean> &record,
                                        const Device &lanDevice,
                                        std::function<void(const std::string &)> completion) const {
  auto services = services_;
  ZQAppStorage *storage = &storage_;
  const std::string cloudName = record->deviceJqName;
  const std::string pendingKey = pendingTimeKey(cloudName);
  services_->runInBackground([services, storage, record, lanDevice, completion, cloudName,
                              pendingKey] {
    auto row = lanDevice->localDeviceInfo();
    auto device = std::make_shared<ZQDeviceInfoBean>();
    device->setCloudDeviceInfo(record);
    device->setLiveStreamType(row->liveStreamType);
    device->setRecordingStreamType(row->recordingStreamType);
    // The protocol must be settled before it is read back below, since both the stored text and
    // the device's SDK kind are taken from the record.
    if (record->DVRType == 10)
      record->setProtocolKind(ZQDeviceKind::SDK3);
    else
      record->sdkTypeProtocol = row->sdkTypeProtocol;
    const std::string sdk = record->sdkTypeProtocol;
    device->setSdkKind(record->protocolKind());
    storage->writeCloudDeviceSdkTypeProtocol(sdk, *device);
    storage->writeCloudDeviceLiveStreamType(row->liveStreamType, *device);
    storage->writeCloudDeviceRecordStreamType(row->recordingStreamType, *device);

    ZQError error;
    // The outcome is only examined further down, so the cloud switch on the LAN side is set even
    // when the list refuses the device.
    services->addDevice(device, &error);
    if (lanDevice->DVRType() == 2) {
      services->vmsSetCloudState(true, device);
    } else {
      // The switch is sent over the LAN connection here, so a device without a login handle is
      // logged in first.
      if (!lanDevice->userId1()) services->localLoginSDK3(lanDevice);
      services->setCloudState(true, lanDevice);
    }
    const platform::Value setting = storage->defaults().object(kTimeBeanSetting);
    if (error.code != 0) {
      if (setting.isNull())
        storage->defaults().remove(pendingKey);
      else
        storage->defaults().set(pendingKey, setting);
      services->runOnMain([completion, error] {
        completion(error.message.empty() ? deleteBindText("未知错误") : error.message);
      });
      return;
    }
    auto time = setting.isNull() ? nullptr : yyUnarchive<ZQSystemTimeBean>(setting);
    // A second job, because these calls block. The success message below doesn't wait for it, so
    // the user may read it before the cloud switch and the time have reached the device.
    services->runInBackground([services, storage, device, lanDevice, time] {
      if (lanDevice->DVRType() == 2) {
        services->vmsSetCloudState(true, device);
        if (time) services->vmsSetDeviceSystemTime(*time, device);
        return;
      }
      // An SDK2 device is logged in with the account's name and password before the switch and the
      // time are sent to it; other kinds skip this login.
      if (device->sdkKind() == ZQDeviceKind::SDK2) {
        auto user = storage->readUserInfo();
        services->cloudLoginSDK3(device, user ? user->username : "", user ? user->password : "");
      }
      services->setCloudState(true, device);
      if (time) services->setDeviceSystemTime(*time, device);
    });
    services->runOnMain([services, completion] {
      services->postAddNewDevice();
      completion(deleteBindText("绑定至云账号成功"));
    });
  });
}
