// Channel lists of the manager's devices: read from the device over its
// path, from the cloud for recorders that keep their channels there, or
// derived from a shared recorder's list for function shares; then installed
// in the record and the channel store, with what must survive a refresh
// carried over and the shares of vanished channels withdrawn.

#include <string>
#include <utility>

#include "app/device_manager/zq_device_info_manager.h"
#include "app/foundation/zq_app_storage.h"
#include "app/foundation/zq_notification_names.h"
#include "app/foundation/zq_share_device_info_bean.h"
#include "app/foundation/zq_shown_name.h"
#include "app/system/qmtk_file_util.h"
#include "app/system/zq_channel_info_manger.h"
#include "app/system/zq_in_vms_managers.h"

namespace {

// A storage set in the device records' environment comes first; the shared instance serves when
// none is set.
ZQAppStorage &storage() {
  auto *s = ZQDeviceInfoBean::environment().storage;
  return s ? *s : ZQAppStorage::sharedInstance();
}

// Empty when no user is stored. The receiver side of a share names itself to the cloud with this
// text.
std::string accountUserName() {
  auto user = storage().readUserInfo();
  return user ? user->username : std::string();
}

// Works on a copy of the channel's preview record, so another holder of the old one sees no
// change. Fields other than the three device settings are carried over from it; a channel without
// a preview record starts from a new one.
void copyPreviewFromDevice(ZQChannelInfoBean &channel, ZQDeviceInfoBean &device) {
  auto p = std::make_shared<ZQPreviewInfoBean>();
  if (auto old = channel.previewInfoBean()) *p = *old;
  p->setLiveStreamType(device.liveStreamType());
  p->setRecordingStreamType(device.recordingStreamType());
  p->setLinkMode(device.linkMode());
  channel.setPreviewInfoBean(p);
}

// Null entries never match. A stored channel for which this answers false has vanished from the
// fresh list.
bool hasSameChannel(const ZQDeviceInfoManager::Channels &list, const ZQChannelInfoBean &c) {
  for (auto &n : list)
    if (n && n->isSame(c)) return true;
  return false;
}

}  // namespace

// ------------------------------------------------------------ default seams

void ZQDeviceChannelFacade::queryChannerListSDK3(Channels &,
                                                 const std::shared_ptr<ZQDeviceInfoBean> &device) {
  // The code makes the callers mark the query as failed, so the channels already installed stay
  // instead of being replaced by nothing.
  device->setLastErrorCode(-1);
}

void ZQDeviceChannelFacade::queryChannerList(Channels &,
                                             const std::shared_ptr<ZQDeviceInfoBean> &device) {
  device->setLastErrorCode(-1);
}

std::string ZQChannelListStores::channelThumFilePath(const std::string &deviceId,
                                                     int32_t channelIndex) {
  return QMTKFileUtil::channelThumFilePathWithDeviceId(deviceId, channelIndex);
}

// ------------------------------------------------------------------ helpers

ZQChannelInfoManger &ZQDeviceInfoManager::channelStore() const {
  if (auto *s = services_.channelServices.channelStore) return *s;
  return *ZQChannelInfoManger::shareInstance();
}

// The cloud list serves only an own recorder without an SDK session. As soon as the SDK is logged
// in this answers false, and the device itself is asked.
bool ZQDeviceInfoManager::readsChannelsFromCloud(const ZQDeviceInfoBean &device) const {
  return device.DVRType() == 1 && device.isSupportCloudStroeChlInfo() &&
         !device.isDeviceSDKLoggedIn() && !device.isShareDevice();
}

void ZQDeviceInfoManager::postUpdateChannelListFinishNotification() {
  services_.postOnMain(zqnotice::kEventDevicChannelUpdateSucceed, {});
}

// ------------------------------------------------------------------ entries

void ZQDeviceInfoManager::updateChannelListWithDeviceInfo(const Device &device) {
  if (!device || !verifyDeviceInfo(device)) return;
  // Past this check the device has an SDK session, so this entry reads from the device and not
  // from the cloud list.
  if (!device->isDeviceSDKLoggedIn()) {
    log("Refresh channel = > device not online");
    return;
  }
  if (device->isDemoDevice()) return;
  log("Update Channel loginLock => " + device->getDeviceName());
  addOrUpdateChannelListWithDeviceInfo(device, [this, device](int32_t) {
    log("Update Channel loginUnlock => " + device->getDeviceName());
  });
}

// The device must not be null: it is dereferenced without a test. The optional handler is wrapped,
// so the paths below receive a callable one even if the caller passed none.
void ZQDeviceInfoManager::addOrUpdateChannelListWithDeviceInfo(const Device &device,
                                                               ResultHandler resultHandler) {
  auto handler = [resultHandler](int32_t r) {
    if (resultHandler) resultHandler(r);
  };
  auto &cs = services_.channelServices;
  if (cs.facade && device->DVRType() == 0) {
    // Not waited for: the signal only decorates the device list.
    cs.facade->getWiFiLinkStatusWithDeviceInfo(
        device, [device](int32_t error, const platform::Value &reply) {
          // An error, or a reply without the dictionary, leaves the signal and SSID the record
          // already had.
          if (error != 0) return;
          const auto &data = reply["Data"];
          if (!data.dict()) return;
          device->setWiFiSignal(static_cast<int32_t>(data["SignalOnPCT"].asInt()),
                                data["SSID"].asString());
        });
  }
  if (device->isFuncShareDevice())
    addOrUpdateChannelListWithFuncShareDeviceInfo(device, handler);
  else
    addOrUpdateChannelListWithNotFuncShareDeviceInfo(device, handler);
}

// The time zone and upgrade queries run aside and do not hold up the list. The cloud test comes
// before the facade test, because a recorder whose list is in the cloud can be served without a
// channel facade.
void ZQDeviceInfoManager::addOrUpdateChannelListWithNotFuncShareDeviceInfo(
    const Device &device, ResultHandler resultHandler) {
  auto stores = services_.channelServices.stores;
  services_.runInBackground([stores, device] {
    if (!stores) return;
    stores->updateDeviceTimeZoneWithDeviceInfo(device);
    if (device->isCloudDevice()) stores->queryUpgradeInfoWithBean(device);
  });
  if (readsChannelsFromCloud(*device))
    queryChannelListInCloud(device, std::move(resultHandler));
  else if (!services_.channelServices.facade)
    readChannelsThroughLogin(device, std::move(resultHandler));
  else
    queryChannelListInSDK(device, std::move(resultHandler));
}

// Hands on the code of the login facade, or 1 when there is none. Nothing is installed from here:
// this path does not pass through replaceOldChannelInfoListWithDeviceInfo.
void ZQDeviceInfoManager::readChannelsThroughLogin(const Device &device,
                                                   ResultHandler resultHandler) {
  // No channel reader installed: the login facade reads the list itself.
  int32_t r = services_.login ? services_.login->refreshChannelList(device) : 1;
  if (resultHandler) resultHandler(r);
}

// Reads the full list through the share's own record; replaceOldChannelInfoListWithDeviceInfo then
// cuts it down to what the share covers. Type 1 is read as a list, any other type as one camera
// channel.
void ZQDeviceInfoManager::addOrUpdateChannelListWithFuncShareDeviceInfo(
    const Device &show, ResultHandler resultHandler) {
  if (!services_.channelServices.facade) {
    readChannelsThroughLogin(show, std::move(resultHandler));
    return;
  }
  auto stores = services_.channelServices.stores;
  services_.runInBackground([stores, show] {
    if (stores) stores->updateDeviceTimeZoneWithDeviceInfo(show);
  });
  Channels fresh;
  if (show->DVRType() == 1) {
    if (auto l = queryNVRChannelListInSDK(show)) fresh = std::move(*l);
  } else {
    fresh = queryIPCChannelListInSDK(show);
  }
  // Must be set before the replace step, which refuses to touch the old list while this flag is
  // false.
  show->setIsQueryChlSuc(show->lastErrorCode() == 0);
  replaceOldChannelInfoListWithDeviceInfo(show, fresh);
  if (resultHandler) resultHandler(0);
}

// The order of the cases matters. An ACS device gets one channel whatever its IPChanNum says.
// After that the count decides for records that are not type 1: a type 0 device with IPChanNum 4
// is read as a list, while one with IPChanNum 1 gets the single camera channel.
void ZQDeviceInfoManager::queryChannelListInSDK(const Device &device, ResultHandler resultHandler) {
  Channels fresh;
  if (device->DVRType() == 2) {
    fresh = queryVMSChannelListInSDK(device);
  } else if (device->isACSDevice()) {
    fresh = queryIPCChannelListInSDK(device);
  } else if (device->DVRType() == 1 || device->IPChanNum() != 1) {
    if (auto l = queryNVRChannelListInSDK(device)) fresh = std::move(*l);
  } else {
    fresh = queryIPCChannelListInSDK(device);
  }
  device->setIsQueryChlSuc(device->lastErrorCode() == 0);
  replaceOldChannelInfoListWithDeviceInfo(device, fresh);
  // The 0 means that the read ran to its end, not that it worked; whether it worked is in the
  // record's isQueryChlSuc.
  if (resultHandler) resultHandler(0);
}

// ------------------------------------------------------------------ queries

ZQDeviceInfoManager::Channels ZQDeviceInfoManager::queryIPCChannelListInSDK(const Device &device) {
  // Makes the camera's one channel out of the device record, without asking the device for a list.
  // The name is the device's own, and the result holds exactly one entry even when the camera is
  // offline.
  auto &cs = services_.channelServices;
  auto channel = std::make_shared<ZQChannelInfoBean>();
  auto detail = channel->channelDetailInfo();
  channel->setDeviceId(device->deviceId());
  copyPreviewFromDevice(*channel, *device);
  detail->setChannelName(device->getDeviceName());
  // Formats known from the previous channel are carried over, which also spares the background
  // query further down: it runs only when the array is empty.
  auto old = device->channelList();
  if (!old.empty() && old.front())
    detail->setEncodeFormatInfoArray(old.front()->channelDetailInfo()->encodeFormatInfoArray());
  bool sdk3 = device->sdkKind() == ZQDeviceKind::SDK3;
  // The index is 1 for SDK3 and 0 otherwise, and it has to be set before the thumbnail path is
  // built from it. PTZ support is asked of an SDK3 camera and assumed for the others.
  if (sdk3) {
    detail->setChannelIndex(1);
    detail->setIsSupportPTZ(cs.facade && cs.facade->queryIPCPtzSupportSDK3(device));
  } else {
    detail->setChannelIndex(0);
    detail->setIsSupportPTZ(true);
  }
  bool loggedIn = device->isDeviceSDKLoggedIn();
  // Each SDK has its own status field, so only the one that belongs to this camera is set. Without
  // a login neither is touched.
  if (loggedIn) {
    if (sdk3)
      detail->setStatusCode1(1);
    else
      detail->setStatusCode(1);
  }
  auto stores = cs.stores;
  services_.runInBackground([stores, device] {
    if (stores) stores->updateFavoritesChannelInfo(device);
  });
  if (stores)
    detail->setCameraThumFile(
        stores->channelThumFilePath(device->deviceId(), detail->channelIndex()));
  detail->setDVRType(0);
  detail->setParentDeviceId(device->getTempChannelParentDeviceId());
  // The task holds the same channel object that is returned, so formats it fetches can still
  // appear in the channel after the list has been installed.
  auto facade = cs.facade;
  services_.runInBackground([facade, channel, device, sdk3] {
    if (!facade || !channel->channelDetailInfo()->encodeFormatInfoArray().empty()) return;
    if (sdk3)
      facade->queryEncodeFormatInfoSDK3(channel, device);
    else
      facade->queryEncodeFormatInfo(channel, device);
  });
  // A camera always has its one channel, but a camera that is not logged in
  // keeps the code of its failed login: the channel read nothing from it, so
  // the list it had stays.
  if (loggedIn) device->setLastErrorCode(0);
  return {channel};
}

// Gives nullopt after a failed read and a list, perhaps empty, after a good one. The callers end
// up with an empty list in both cases, so the record's lastErrorCode is what tells a failure from
// a recorder without channels.
std::optional<ZQDeviceInfoManager::Channels> ZQDeviceInfoManager::queryNVRChannelListInSDK(
    const Device &device) {
  auto facade = services_.channelServices.facade;
  if (!facade) {
    device->setLastErrorCode(-1);
    return std::nullopt;
  }
  Channels fresh;
  bool sdk3 = device->sdkKind() == ZQDeviceKind::SDK3;
  if (sdk3) {
    facade->queryChannerListSDK3(fresh, device);
  } else {
    facade->queryChannerList(fresh, device);
    // Such a recorder's login is announced once its channels are known.
    if (device->isHNVRLoginSDK2()) {
      // Cleared before posting, so that a later refresh does not announce the same login again.
      device->setIsHNVRLoginSDK2(false);
      services_.postOnMain(zqnotice::kEventSdkDeviceLogin,
                           {{zqnotice::kKeyLoginDeviceId, device->deviceId()}});
    }
  }
  if (device->lastErrorCode() != 0) {
    log("Failed to update channel = > ErrorCode : " + std::to_string(device->lastErrorCode()) +
        " | " + device->getDeviceName());
    return std::nullopt;
  }
  auto stores = services_.channelServices.stores;
  for (auto &c : fresh) {
    // Null entries are skipped but stay in the list, which is why the later loops over it test for
    // null again.
    if (!c) continue;
    copyPreviewFromDevice(*c, *device);
    // Every channel has its thumbnail path: the clean-up after the refresh
    // keeps only the files the channels name.
    auto d = c->channelDetailInfo();
    if (stores && d->cameraThumFile().empty())
      d->setCameraThumFile(stores->channelThumFilePath(device->deviceId(), d->channelIndex()));
  }
  // Set only for function shares. For other devices it is null, and the task below takes no lock
  // and updates no copies.
  auto share = device->isFuncShareDevice() ? device->shareDeviceInfo() : nullptr;
  auto cloud = device->cloudDeviceInfo();
  // Taken as a plain pointer into the background task, so the channel store must outlive that
  // task.
  ZQChannelInfoManger *store = &channelStore();
  services_.runInBackground([facade, fresh, device, share, cloud, sdk3, store] {
    // This is the lock replaceOldChannelInfoListWithDeviceInfo holds while it copies and installs
    // the channels of the shares. Formats are therefore never added halfway through that swap. It
    // is held over the whole loop, device queries included, so an install may have to wait for
    // them.
    auto lock = share ? share->updateEncodeFormatLock() : nullptr;
    if (lock) lock->lock();
    for (auto &c : fresh) {
      if (!c) continue;
      auto detail = c->channelDetailInfo();
      if (detail->encodeFormatInfoArray().empty()) {
        if (sdk3)
          facade->queryEncodeFormatInfoSDK3(c, device);
        else
          facade->queryEncodeFormatInfo(c, device);
      }
      if (!share || !cloud) continue;
      // The show records hold copies of the recorder's channels: they get
      // the formats the copies were made too early to have.
      int32_t index = detail->channelIndex();
      auto formats = detail->encodeFormatInfoArray();
      // The store is searched under uid, deviceJqName and channel index joined without a
      // separator: "7", "ab" and index 3 give "7ab3". If nothing is stored under the key, the loop
      // has nothing to do.
      std::string key = cloud->uid + cloud->deviceJqName + std::to_string(index);
      for (auto &held : store->channelInfoListByDeviceId(key)) {
        auto hd = held ? held->channelDetailInfo() : nullptr;
        if (!hd || hd->channelIndex() != index) continue;
        for (auto &f : formats) hd->addEncodeFormat(f);
      }
    }
    if (lock) lock->unlock();
  });
  return fresh;
}

// Refreshes the platform's rows in the organisation, device and channel stores, then turns the
// listed platform channels into ordinary channel records. Success is not reported here: the caller
// judges by the lastErrorCode the SDK calls leave in the record.
ZQDeviceInfoManager::Channels ZQDeviceInfoManager::queryVMSChannelListInSDK(const Device &device) {
  auto &cs = services_.channelServices;
  auto vms = cs.vms;
  if (!vms) {
    device->setLastErrorCode(-1);
    return {};
  }
  auto &orgStore = cs.vmsOrganizations ? *cs.vmsOrganizations
                                       : ZQInVmsOrganizationInfoBeanManager::sharedInstance();
  auto &devStore = cs.vmsDevices ? *cs.vmsDevices : ZQInVmsDeviceInfoManager::sharedInstance();
  auto &chlStore = cs.vmsChannels ? *cs.vmsChannels : ZQInVmsChannelInfoManager::sharedInstance();
  std::string platform = device->deviceId();

  auto customOrgs = vms->inVmsCustomOrgByDeviceInfo(device);
  // Old rows are deleted only once a non-empty answer is there to replace them, so a failed or
  // empty read keeps what was stored. With organisations of the user's own, the device list is not
  // read and its rows stay as they are.
  if (!customOrgs.empty()) {
    orgStore.deleteInVmsOrganizationInfoBeanListByVmsDeviceId(platform);
    orgStore.addInVmsOrganizationFromArray(customOrgs);
  } else {
    auto devices = vms->inVmsDeviceInfoListBydeviceInfo(device, 255);
    if (!devices.empty()) {
      devStore.deleteInVmsDeviceInfoBeanListByVmsDeviceId(platform);
      devStore.addInVmsDeviceFromArray(devices);
    }
    auto orgs = vms->inVmsOrganizationListBydeviceInfo(device);
    if (!orgs.empty()) {
      orgStore.deleteInVmsOrganizationInfoBeanListByVmsDeviceId(platform);
      orgStore.addInVmsOrganizationFromArray(orgs);
    }
  }
  auto platformChannels = vms->inVmsChannelInfoListBydeviceInfo(device);
  std::vector<std::shared_ptr<ZQInVmsChannelInfoBean>> listed;
  if (!customOrgs.empty()) {
    // A user with organisations of their own sees only the channels in
    // them: each once in the list, and once more in its ring for every
    // further organisation that holds it.
    for (auto &org : customOrgs) {
      // Id 1 is the root. Skipping it means that a channel held by the root alone is not listed
      // for this user.
      if (!org || org->orgId() == 1) continue;
      auto ids = vms->inVmscustomOrgChlIDsByDeviceInfo(device, org->orgId());
      for (auto &chl : platformChannels) {
        if (!chl) continue;
        // Listing a channel once rests on linkIntoCustomOrg answering true for the first
        // organisation only. With channel 12 in organisations 5 and 8, the pass for 5 lists it,
        // and the pass for 8 must only link it.
        for (int32_t id : ids)
          if (id == chl->chlId() && chl->linkIntoCustomOrg(org->orgId())) listed.push_back(chl);
      }
    }
  } else {
    for (auto &chl : platformChannels)
      if (chl) listed.push_back(chl);
  }
  // Again nothing is deleted without a replacement, here for the channels that passed the filter
  // above.
  if (!listed.empty()) {
    chlStore.deleteInVmsChannelInfoBeanListByVmsDeviceId(platform);
    chlStore.addInVmsChannelFromArray(listed);
  }
  // Sorting follows the adds, so that new rows take their place among those of other platforms.
  orgStore.sortInVmsOrganizationInfoBeanList();
  devStore.sortInVmsdeviceInfoBeanList();
  chlStore.sortInVmsChannelInfoBeanList();

  Channels fresh;
  // The platform's channel id becomes the channel index and the platform's id the device id; the
  // device behind the channel is kept apart in VmsDevId. Null channels were dropped when the list
  // was built, so none is tested for here.
  for (auto &chl : listed) {
    auto c = std::make_shared<ZQChannelInfoBean>();
    auto d = c->channelDetailInfo();
    d->setIsIPC(false);
    d->setChannelName(chl->chlName());
    d->setChannelIndex(chl->chlId());
    d->setDVRType(2);
    d->setStatusCode(chl->chlStat());
    d->setVmsDevId(chl->devId());
    d->setCameraThumFile(chl->cameraThumFile());
    d->setIsSupportPTZ(chl->isSupportPTZ());
    c->setDeviceId(platform);
    copyPreviewFromDevice(*c, *device);
    c->setPermission(chl->permission());
    c->setAllowDistribution(chl->allowDistribution());
    fresh.push_back(c);
  }
  return fresh;
}

// Answers 1 when the service or the cloud record is missing or the request fails, and the old list
// then stays. It answers 0 after the reply has gone through the replace step.
void ZQDeviceInfoManager::queryChannelListInCloud(const Device &device,
                                                  ResultHandler resultHandler) {
  auto handler = [resultHandler](int32_t r) {
    if (resultHandler) resultHandler(r);
  };
  auto api = services_.channelServices.httpApi;
  auto cloud = device ? device->cloudDeviceInfo() : nullptr;
  if (!api || !cloud) {
    log("Update channel information:" + (device ? device->getDeviceName() : std::string()) +
        " = > failed to update cloud storage channel information(-1)");
    handler(1);
    return;
  }
  // The reply may come on another thread. The handlers keep the device alive, but they hold the
  // manager as a plain pointer, so the manager must outlive the request.
  api->getChannelListWithDeviceSN(
      cloud->serialNumber, false, false, false,
      [this, device, handler](int32_t apiError) {
        log("Update channel information:" + device->getDeviceName() +
            " = > failed to update cloud storage channel information(" + std::to_string(apiError) +
            ")");
        handler(1);
      },
      [this, device, handler](std::optional<std::vector<ZQCloudChannelInfo>> data) {
        // The replace step does nothing while this is false, so it is set first. A success without
        // data then counts as a recorder with no channels: an empty list is installed, though no
        // shares are withdrawn on the strength of it.
        device->setIsQueryChlSuc(true);
        if (!data) {
          replaceOldChannelInfoListWithDeviceInfo(device, {});
          handler(0);
          return;
        }
        auto stores = services_.channelServices.stores;
        std::string parent = device->getTempChannelParentDeviceId();
        Channels fresh;
        for (auto &e : *data) {
          auto c = std::make_shared<ZQChannelInfoBean>();
          auto d = c->channelDetailInfo();
          d->setChannelIndex(e.channelID);
          d->setChannelName(zqtext::zqShownDeviceName(e.channelName));
          d->setParentDeviceId(parent);
          d->setIsCacheInfo(false);
          d->setStatusCodeCloud(e.channelOnlineStatus);
          d->setIsSupportPTZ(e.supportPTZ != 0);
          c->setDeviceId(device->deviceId());
          copyPreviewFromDevice(*c, *device);
          c->setPermission(-1);
          if (stores)
            d->setCameraThumFile(stores->channelThumFilePath(device->deviceId(), e.channelID));
          fresh.push_back(c);
        }
        auto facade = services_.channelServices.facade;
        // A device that is not in use but still has a userId1 is logged out of SDK3 before the
        // install; its channels have already come from the cloud.
        if (!device->isUsingDevice() && device->userId1() && facade) facade->logoutSDK3(device);
        replaceOldChannelInfoListWithDeviceInfo(device, fresh);
        handler(0);
      });
}

// ------------------------------------------------------------- installation

void ZQDeviceInfoManager::replaceOldChannelInfoListWithDeviceInfo(const Device &device,
                                                                  const Channels &fresh) {
  // Both the SDK and the cloud path end here. The order is fixed: carry over from the old list,
  // replace the rows in the store, save, clean up thumbnails, then notify.
  if (!device || device->isDemoDevice()) return;
  // After a failed read the fresh list is usually empty. Going on would wipe good channels, so
  // record, store and files stay as they are and no notification is posted.
  if (!device->isQueryChlSuc()) {
    log("Update channel = > [device name:" + device->getDeviceName() + "] [update channel failed]");
    return;
  }
  // Has to come before the deletes below, because it fetches the old channels from the store.
  saveInfoFromOldChannelInfoListWithDeviceInfo(device, fresh);
  auto &store = channelStore();
  Channels collected;
  if (device->isFuncShareDevice()) {
    auto share = device->shareDeviceInfo();
    // Keeps the background format task out while the copies are made and stored; without it
    // formats could be added to rows that are just being replaced.
    auto lock = share ? share->updateEncodeFormatLock() : nullptr;
    if (lock) lock->lock();
    // The link is weak and may have expired. While it holds, one read serves all the shows listed
    // under the control record; otherwise only this device is updated.
    auto control = share ? share->controlInfo.lock() : nullptr;
    auto controlShare = control ? control->shareDeviceInfo() : nullptr;
    DeviceList shows;
    if (controlShare) {
      for (int64_t i = 0; i < controlShare->showInfoArray->count(); ++i)
        if (auto s = controlShare->showInfoArray->objectAtIndex(static_cast<unsigned long>(i)))
          shows.push_back(s);
    } else {
      shows.push_back(device);
    }
    for (auto &show : shows) {
      // The old rows go first, even if the share turns out to cover none of the fresh channels.
      store.deleteChannelInfoListByDeviceId(show->deviceId());
      Channels own = creatFuncShareChannlWithShowInfo(show, fresh);
      if (own.empty()) continue;
      collected.insert(collected.end(), own.begin(), own.end());
      show->setChannelList(own);
    }
    store.addChannelInfoList(collected);
    if (lock) lock->unlock();
  } else {
    store.deleteChannelInfoListByDeviceId(device->deviceId());
    collected = fresh;
    device->setChannelList(fresh);
    store.addChannelInfoList(collected);
  }
  auto stores = services_.channelServices.stores;
  // Type 2 channels are not written to the cache. The task has its own copy of the vector, so it
  // does not depend on this call still running.
  if (device->DVRType() != 2 && stores)
    services_.runInBackground([stores, collected] { stores->saveChannelInfoList(collected); });
  // Runs after the new list is in the record, since the files to keep are those its channels name.
  // The notification comes last, so that listeners find the new list in place.
  if (stores) stores->delteNotIncloudDeviceChannelFile(device);
  postUpdateChannelListFinishNotification();
}

// Works for the account's own devices only; type 2 and shared ones are left out. Upgrade
// information moves to the matching fresh channels, and for a type 1 device with a cloud record
// the shares of vanished channels are withdrawn as well.
void ZQDeviceInfoManager::saveInfoFromOldChannelInfoListWithDeviceInfo(const Device &device,
                                                                       const Channels &fresh) {
  if (!device || device->DVRType() == 2 || device->isShareDevice()) return;
  Channels old = channelStore().channelInfoListByDeviceId(device->deviceId());
  if (old.empty()) return;
  // Both lists are captured by value, but their entries are shared pointers. The copy can thus run
  // after the store has been refilled and still reach the channel objects that were installed.
  auto copyUpgrade = [old, fresh] {
    for (auto &n : fresh)
      for (auto &o : old)
        if (n && o && n->isSame(*o))
          n->channelDetailInfo()->setUpgradeInfo(o->channelDetailInfo()->upgradeInfo());
  };
  auto cloud = device->cloudDeviceInfo();
  if (device->DVRType() != 1 || !cloud) {
    copyUpgrade();
    return;
  }
  std::string jq = cloud->deviceJqName;
  int64_t appModel = services_.appModel;
  // Here the upgrade information waits for the share query. It is copied whatever the outcome,
  // because the query calls back with null when it fails.
  queryFuncShareChlsRecordWithDevJqName(
      jq, [this, copyUpgrade, old, fresh, jq,
           appModel](std::shared_ptr<ZQShareFuncTypeRecordInfoBean> record) {
        copyUpgrade();
        // A recorder that answered no channels at all has not lost them all:
        // its shares are kept until a list says which channel went.
        if (!record || fresh.empty()) return;
        auto api = services_.channelServices.httpApi;
        // With old channels 1, 2 and 3 and fresh ones 1 and 3, only 2 counts as vanished. Each
        // share entry with channelIndex 2 is withdrawn by a request of its own, while an entry
        // with 0, which covers the whole device, is left alone.
        for (auto &o : old) {
          if (!o || hasSameChannel(fresh, *o)) continue;
          int32_t index = o->channelDetailInfo()->channelIndex();
          for (auto &e : record->shareFuncTypeRecordDetailInfos) {
            if (e.channelIndex != index) continue;
            // App model 1 identifies the receiver by mobile number, the others by e-mail address.
            std::string account = appModel == 1 ? e.sharedMobile : e.sharedEmail;
            log("[share initiator side] channel has been deleted. Clear the share record "
                "synchronously [chl:" +
                std::to_string(index) + "][n2:" + jq + "][account:" + account + "]");
            if (!api) continue;
            api->cancelShareDeviceFuncPermissionTypeWithOwnerFlag(
                1, jq, index, {account},
                [this, index, jq, account](int32_t err) {
                  log("[share initiator side] failed to clear share record [errCode:" +
                      std::to_string(err) + "][chl:" + std::to_string(index) + "][n2:" + jq +
                      "][account:" + account + "]");
                },
                [] {});
          }
        }
      });
}

// Each way out calls the result: null stands for no service, a failed request, missing data or no
// entry for this device. Callers can therefore hang work on the callback that must happen in any
// case.
void ZQDeviceInfoManager::queryFuncShareChlsRecordWithDevJqName(
    const std::string &deviceJqName,
    std::function<void(std::shared_ptr<ZQShareFuncTypeRecordInfoBean>)> result) {
  auto api = services_.channelServices.httpApi;
  if (!api) {
    log("Update channel = >[n2:" + deviceJqName + "][QueryShareRecord][funcType][requset Failed]");
    result(nullptr);
    return;
  }
  api->getShareInfoFuncPermissionTypeListWithDeviceName(
      deviceJqName,
      [this, deviceJqName, result](int32_t) {
        log("Update channel = >[n2:" + deviceJqName +
            "][QueryShareRecord][funcType][requset Failed]");
        result(nullptr);
      },
      [this, deviceJqName, result](std::optional<std::vector<ZQShareFuncTypeRecordInfoBean>> data) {
        if (!data) {
          log("Update channel = >[n2:" + deviceJqName +
              "][QueryShareRecord][funcType][dataUnvaluable]");
          result(nullptr);
          return;
        }
        // The reply may name other devices, so the name is compared and the first match taken. It
        // is copied into its own object because the reply's vector ends with this handler.
        for (auto &r : *data)
          if (r.deviceJqName == deviceJqName) {
            result(std::make_shared<ZQShareFuncTypeRecordInfoBean>(r));
            return;
          }
        result(nullptr);
      });
}

// Derives one show's channels from the recorder's list. The result is empty without share data,
// for an empty list, or when the shared channel is not in it.
ZQDeviceInfoManager::Channels ZQDeviceInfoManager::creatFuncShareChannlWithShowInfo(
    const Device &show, const Channels &fresh) {
  Channels out;
  auto share = show ? show->shareDeviceInfo() : nullptr;
  if (!share) return out;
  bool ptzGranted = share->shareInfoHasPermissType(1);
  std::string permission = share->permissionStr;
  // PTZ needs both sides: a channel that supports it is still marked as not supporting it when the
  // share does not grant it. Device id and parent id both become the show's, so the store files
  // the channel under the show and not under the recorder.
  auto mark = [&](const std::shared_ptr<ZQChannelInfoBean> &c, bool sourcePtz) {
    auto d = c->channelDetailInfo();
    c->setDeviceId(show->deviceId());
    d->setParentDeviceId(show->deviceId());
    d->setIsSupportPTZ(sourcePtz && ptzGranted);
    c->setIsFuncShareChlInfo(true);
    c->setFuncSharePermission(permission);
  };
  // A share of the whole device takes the fresh channel objects themselves and marks them in
  // place, without copying.
  if (share->shareChlId == 0) {
    for (auto &c : fresh) {
      if (!c) continue;
      mark(c, c->channelDetailInfo()->isSupportPTZ());
      out.push_back(c);
    }
    return out;
  }
  // A single-channel share gets a copy, because the copy takes the show's name and ids while the
  // fresh channel keeps its own for the other shows. The offline flag follows the source channel's
  // state at this refresh.
  for (auto &c : fresh) {
    if (!c || c->channelDetailInfo()->channelIndex() != share->shareChlId) continue;
    auto copy = c->copyCurrentObj();
    copy->channelDetailInfo()->setChannelName(show->getDeviceName());
    mark(copy, c->channelDetailInfo()->isSupportPTZ());
    share->isFuncShareChlOffline = !c->channelDetailInfo()->isChannelOnline();
    out.push_back(copy);
  }
  // An empty list says nothing about the shared channel: only a list
  // without it means the sharer deleted it.
  if (!out.empty() || fresh.empty()) return out;
  // Reached, for example, when the share names channel 4 and the recorder listed 1, 2 and 3. The
  // receiver gives the share up under its own account name. The request is not waited for, and a
  // failure is only logged.
  auto cloud = show->cloudDeviceInfo();
  std::string jq = cloud ? cloud->deviceJqName : std::string();
  std::string account = accountUserName();
  int32_t chl = share->shareChlId;
  log("[share receiver side] channel has been deleted. Clear the share record synchronously "
      "[chl:" +
      std::to_string(chl) + "][n2:" + jq + "][account:" + account + "]");
  if (auto api = services_.channelServices.httpApi)
    api->cancelShareDeviceFuncPermissionTypeWithOwnerFlag(
        0, jq, chl, {account},
        [this, chl, jq, account](int32_t err) {
          log("[share recipient side] failed to clear share record [errCode:" +
              std::to_string(err) + "][chl:" + std::to_string(chl) + "][n2:" + jq +
              "][account:" + account + "]");
        },
        [] {});
  return out;
}
