// Cloud records in the device list: a record of the account service becomes
// a device record (one per shared channel for a function share) and is
// merged into the record already listed, which keeps its place, login state
// and identity while taking the fresh cloud data.

#include <algorithm>
#include <ctime>

#include "app/device_manager/zq_device_info_manager.h"
#include "app/foundation/zq_share_device_info_bean.h"

ZQAppStorage &ZQDeviceInfoManager::settings() const {
  if (ZQAppStorage *s = ZQDeviceInfoBean::environment().storage) return *s;
  return ZQAppStorage::sharedInstance();
}

int64_t ZQDeviceInfoManager::uptimeNow() const {
  if (services_.uptimeSeconds) return services_.uptimeSeconds();
  // Time since boot, suspended time included, as the phone's uptime is.
  timespec ts{};
  clock_gettime(CLOCK_BOOTTIME, &ts);
  return static_cast<int64_t>(ts.tv_sec);
}

ZQDeviceInfoManager::Device ZQDeviceInfoManager::deviceInfoWithCloudDeviceInfo(
    const std::shared_ptr<ZQCloudDeviceInfoBean> &c) const {
  if (!c) return nullptr;
  if (c->DVRType != 10) c->DVRType = getDeviceDVRType(c->deviceType, c->DVRType);
  c->isCacheInfo = false;
  auto d = std::make_shared<ZQDeviceInfoBean>();
  d->setCloudDeviceInfo(c);
  d->setDigestAuthCounts(0);
  if (isAvailableKeepLiveServerAddress(c->keepLiveServerAddress))
    if (auto same = cloudDeviceInfoByDeviceJqName(c->deviceJqName))
      if (auto sc = same->cloudDeviceInfo()) c->keepLivingState = sc->keepLivingState;
  ZQAppStorage &store = settings();
  d->setLiveStreamType(static_cast<int32_t>(store.readCloudDeviceLiveStreamWithDeviceInfo(*d)));
  d->setRecordingStreamType(
      static_cast<int32_t>(store.readCloudDeviceRecordStreamWithDeviceInfo(*d)));
  if (c->DVRType == 10)
    c->setProtocolKind(ZQDeviceKind::SDK3);
  else
    c->sdkTypeProtocol = store.readCloudDeviceSdkTypeProtocolWithDeviceInfo(*d);
  return d;
}

ZQDeviceInfoManager::Device ZQDeviceInfoManager::shareDeviceInfoWithDeviceInfo(
    const Device &d, const std::shared_ptr<ZQSharePermissionBean> &p) {
  if (!d) return nullptr;
  auto c = d->cloudDeviceInfo();
  if (!c) return d;
  auto share = std::make_shared<ZQShareDeviceInfoBean>();
  if (!p) {
    share->deviceShareType = 0;
    share->shareSourceShowName = c->deviceName;
    share->expired = c->expired;
    share->deviceUserName = c->deviceUserName;
    share->shareClient = 1;
    d->setShareDeviceInfo(share);
    return d;
  }
  share->deviceShareType = p->channelIndex != 0 ? 3 : 2;
  share->shareSourceShowName = p->channelName;
  share->expired = p->expired;
  share->shareChlId = p->channelIndex;
  share->permissionStr = p->permissionStr;
  share->shareClient = 0;
  auto copy = c->copyCurrentObj();
  copy->deviceName = p->channelName;
  auto n = std::make_shared<ZQDeviceInfoBean>();
  n->setCloudDeviceInfo(copy);
  n->setShareDeviceInfo(share);
  n->setDigestAuthCounts(0);
  // A shared channel keeps its own stream and path choices, stored under
  // its own device id.
  ZQAppStorage &store = settings();
  n->setLiveStreamType(static_cast<int32_t>(store.readCloudDeviceLiveStreamWithDeviceInfo(*n)));
  n->setRecordingStreamType(
      static_cast<int32_t>(store.readCloudDeviceRecordStreamWithDeviceInfo(*n)));
  copy->sdkTypeProtocol = store.readCloudDeviceSdkTypeProtocolWithDeviceInfo(*n);
  return n;
}

void ZQDeviceInfoManager::addOrUpdateCloudDeviceInfoWithAllCloudDevices(const CloudList &records) {
  ZQAppStorage &store = settings();
  auto user = store.readUserInfo();
  const int64_t uptime = uptimeNow();
  int32_t order = 0;
  DeviceList saves;
  for (const auto &c : records) {
    if (!c || (c->deviceName.empty() && c->permissionArray.empty())) continue;
    auto d = deviceInfoWithCloudDeviceInfo(c);
    if (user) c->uid = user->uid;
    // The VexTal SDK traverses NAT through one STUN server per cloud login:
    // the first record that names one sets it.
    if (!c->stunIp.empty() && !store.hasGetStunIp) {
      if (services_.vextalSDK) {
        services_.vextalSDK->setStunAddress(c->stunIp);
        services_.vextalSDK->setNetWorkChange();
      }
      store.hasGetStunIp = true;
    }
    c->setCloudTime(c->cloudTime().first, uptime);
    if (!c->isShareCloudDevice()) {
      d->setCloudDevListOrder(order);
      addOrUpdateCloudDeviceInfo(d, &saves);
      ++order;
    } else if (!c->permissionArray.empty()) {
      auto permissions = c->permissionArray;
      std::stable_sort(permissions.begin(), permissions.end(), [](const auto &a, const auto &b) {
        return (a ? a->channelIndex : 0) < (b ? b->channelIndex : 0);
      });
      int32_t k = 0;
      for (const auto &p : permissions) {
        if (!p) continue;
        auto shared = shareDeviceInfoWithDeviceInfo(d, p);
        shared->setCloudDevListOrder(order + k);
        addOrUpdateCloudDeviceInfo(shared, &saves);
        ++k;
      }
      order += k;
    } else {
      auto shared = shareDeviceInfoWithDeviceInfo(d, nullptr);
      shared->setCloudDevListOrder(order);
      addOrUpdateCloudDeviceInfo(shared, &saves);
      ++order;
    }
  }
  saveTempDeviceInfos(std::move(saves));
}

ZQDeviceInfoManager::Device ZQDeviceInfoManager::addOrUpdateCloudDeviceInfo(const Device &f,
                                                                            DeviceList *saves) {
  if (!f) return nullptr;
  Device r = deviceInfoByDeviceOnlyId(f->deviceOnlyId());
  if (r) {
    bool needSave = r->needSaveTemp(*f);
    updateDeviceInfo(r, f);
    r->setIsValid(true);
    if (!needSave) return r;
  } else {
    addDeviceToDeviceInfolistWithLog(f);
    f->setIsValid(true);
    r = f;
  }
  if (saves)
    saves->push_back(r);
  else
    saveTempDeviceInfos({r});
  return r;
}

void ZQDeviceInfoManager::saveTempDeviceInfos(DeviceList saves) {
  auto stores = services_.listStores;
  if (saves.empty() || !stores) return;
  services_.runInBackground([saves = std::move(saves), stores, log = services_.log] {
    for (const auto &r : saves)
      if (r->isACSDevice()) r->settleSdkKind({.accessControl = true});
    // A single save also answers NO for a device the cache does not keep,
    // so only a failed list is logged.
    if (saves.size() == 1)
      stores->saveTempDeviceInfo(saves.front());
    else if (!stores->saveTempDeviceInfoList(saves) && log)
      log("Failed to save " + std::to_string(saves.size()) + " devices to the cache");
  });
}

void ZQDeviceInfoManager::updateDeviceInfo(const Device &r, const Device &f) {
  if (!r || !f) return;
  auto rc = r->cloudDeviceInfo();
  auto fc = f->cloudDeviceInfo();
  if (!fc) return;
  if (r->DVRType() != 6) f->setDVRType(r->DVRType());
  f->setWiFiSignal(r->getWifiSignal(), r->getWifiName());
  if (rc && rc->deviceName != fc->deviceName) {
    auto stores = services_.listStores;
    if (stores) services_.runInBackground([stores, f] { stores->updateFavoritesChannelInfo(f); });
  }
  if (rc && !rc->isCacheInfo && rc->isSuportAlarmStorage() != fc->isSuportAlarmStorage())
    moveAlarmPushSwitch(r, f);
  if (f->getCloudDevListOrder() == -1) f->setCloudDevListOrder(r->getCloudDevListOrder());
  r->setCloudDeviceInfo(fc);
  auto fs = f->shareDeviceInfo();
  if (fs)
    if (auto rs = r->shareDeviceInfo()) {
      fs->controlInfo = rs->controlInfo;
      fs->showInfoArray = rs->showInfoArray;
      fs->isFuncShareChlOffline = rs->isFuncShareChlOffline;
    }
  r->setShareDeviceInfo(fs);
}

// The push switch of a device lives in one of two dictionaries, by whether
// the device keeps its alarms in the cloud; a device that changes kind takes
// its switch along.
void ZQDeviceInfoManager::moveAlarmPushSwitch(const Device &r, const Device &f) {
  ZQAppStorage &store = settings();
  auto rec = [](const Device &d) { return d->cloudDeviceInfo()->isSuportAlarmStorage(); };
  const bool rKind = rec(r), fKind = rec(f);
  auto rekey = [this](platform::Value::Dict &dic, const Device &d) {
    return services_.alarms && services_.alarms->updatePushStateDictionary(dic, *d);
  };
  platform::Value::Dict mine =
      store.readPushDictionaryIsSuportAlarmStorage(rKind).value_or(platform::Value::Dict{});
  if (rekey(mine, r)) store.writePushDictionary(mine, rKind);
  auto at = mine.find(r->deviceOnlyId());
  const bool on = at != mine.end() && at->second.asBool();
  platform::Value::Dict theirs =
      store.readPushDictionaryIsSuportAlarmStorage(fKind).value_or(platform::Value::Dict{});
  rekey(theirs, f);
  theirs[f->deviceOnlyId()] = platform::Value(on);
  store.writePushDictionary(theirs, fKind);
}
