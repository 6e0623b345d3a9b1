// Building the device list from what the phone stores: LAN rows and the
// demo device, quick-add rows refreshed from their servers, and the cached
// cloud devices of the logged-in account; the demo rows' settings.

#include <cstdio>

#include "app/device_manager/zq_device_info_manager.h"
#include "app/foundation/zq_config_records.h"
#include "app/foundation/zq_public_util.h"
#include "app/system/qmtk_file_util.h"
#include "app/system/zq_channel_info_manger.h"

namespace {

// Gives a cached channel its thumbnail path and registers it.
void attachChannel(const std::shared_ptr<ZQChannelInfoBean> &ch,
                   std::vector<std::shared_ptr<ZQChannelInfoBean>> &into) {
  auto detail = ch->channelDetailInfo();
  detail->setCameraThumFile(
      QMTKFileUtil::channelThumFilePathWithDeviceId(ch->deviceId(), detail->channelIndex()));
  ZQChannelInfoManger::shareInstance()->addOrUpdateChannelInfo(ch);
  into.push_back(ch);
}

std::shared_ptr<ZQChannelInfoBean> demoChannel(const std::string &deviceId, int32_t index,
                                               const std::string &url) {
  auto ch = std::make_shared<ZQChannelInfoBean>();
  ch->setDeviceId(deviceId);
  ch->setPermission(-1);
  auto detail = ch->channelDetailInfo();
  detail->setChannelIndex(index);
  detail->setIsDemo(true);
  detail->setDemoChannelurl(url);
  char name[32];
  std::snprintf(name, sizeof name, "IPCamera 0%d", static_cast<int>(index));
  detail->setChannelName(name);
  detail->setIsSupportPTZ(false);
  detail->setCameraThumFile(QMTKFileUtil::channelThumFilePathWithDeviceId(deviceId, index));
  return ch;
}

}  // namespace

void ZQDeviceInfoManager::initDeviceList() {
  auto stores = services_.listStores;
  std::vector<std::shared_ptr<ZQLocalDeviceInfoBean>> lanRows;
  std::vector<std::shared_ptr<ZQCloudDeviceInfoBean>> quickRows;
  if (stores) {
    lanRows = stores->allLocalDeviceInfoList();
    quickRows = stores->allFastAddDeviceInfoList();
  }
  initLocalDeviceList(lanRows);
  initQuickAddDeviceList(quickRows);
  if (services_.isCloudLoggedIn()) {
    auto user = settings().readUserInfo();
    if (user) addCacheCloudDevicesWithUid(user->uid);
  }
  if (isPlentifulModel() && services_.alarms)
    services_.alarms->checkUnSuportAlarmStorageDevicesPushOnCounts();
  services_.runInBackground([this] { reloadAllUsingDevice(); });
}

void ZQDeviceInfoManager::initLocalDeviceList(
    const std::vector<std::shared_ptr<ZQLocalDeviceInfoBean>> &rows) {
  std::vector<std::shared_ptr<ZQChannelInfoBean>> cached;
  if (services_.listStores) cached = services_.listStores->allTempChannelInfoList();
  std::shared_ptr<ZQCdnDemoChannelInfo> demoConfig;
  for (const auto &row : rows) {
    if (!row) continue;
    auto d = std::make_shared<ZQDeviceInfoBean>();
    d->setLocalDeviceInfo(row);
    // A zone is the device's own word or none: a LAN device's times are
    // the desktop's until its zone is known, as in the run that added it.
    // The demo recorder's streams are recorded in its own zone.
    if (row->isDemo) d->localZoneAndDstTimeBean()->deviceTimeZone = "GMT+08:00";
    if (row->isACSDevice) {
      d->setDVRType(0);
      d->settleSdkKind({.accessControl = true});
    }
    addDeviceToDeviceInfolistWithLog(d);
    const std::string id = d->deviceId();
    if (row->isDemo) {
      d->setDVRType(1);
      if (!demoConfig) demoConfig = settings().readCdnDemoInfo();
      std::string url1 = demoConfig ? demoConfig->demoChannelurl01 : std::string();
      std::string url2 = demoConfig ? demoConfig->demoChannelurl02 : std::string();
      ZQChannelInfoManger::shareInstance()->addChannelInfoList(
          {demoChannel(id, 1, url1), demoChannel(id, 2, url2)});
      continue;
    }
    const std::string parent = d->getTempChannelParentDeviceId();
    std::vector<std::shared_ptr<ZQChannelInfoBean>> mine;
    for (const auto &ch : cached)
      if (ch && ch->channelDetailInfo()->parentDeviceId() == parent) attachChannel(ch, mine);
    d->setChannelList(mine);
  }
}

void ZQDeviceInfoManager::initQuickAddDeviceList(
    const std::vector<std::shared_ptr<ZQCloudDeviceInfoBean>> &rows) {
  for (const auto &row : rows) {
    if (!row) continue;
    auto d = std::make_shared<ZQDeviceInfoBean>();
    d->setCloudDeviceInfo(row);
    addDeviceToDeviceInfolistWithLog(d);
    services_.runInBackground([this, d, row] { refreshQuickAddRecord(d, row, false); });
  }
}

void ZQDeviceInfoManager::updateQuickAddDevice(const Device &device) {
  if (!device || !device->isQuickAddDevice()) return;
  refreshQuickAddRecord(device, device->cloudDeviceInfo(), true);
}

void ZQDeviceInfoManager::refreshQuickAddRecord(const Device &d,
                                                std::shared_ptr<ZQCloudDeviceInfoBean> stored,
                                                bool withWifi) {
  auto quick = services_.quickAdd;
  if (!d || !stored || !quick) return;
  quick->loginQuickAddDeviceWithNoAccountCloud(stored->serverDomain);
  ZQAppStorage &store = settings();
  auto user = stored->serverDomain == services_.quickAddForeignHost
                  ? store.readNoAccountUserInfoWithForeign()
                  : store.readNoAccountUserInfoWithChina();
  if (!user) {
    log("[quickAdd] no no-account user for " + stored->serverDomain);
    return;
  }
  // The fresh record keeps what only the phone knows of the device.
  auto carryOver = [stored](const std::shared_ptr<ZQCloudDeviceInfoBean> &fresh) {
    fresh->serverDomain = stored->serverDomain;
    fresh->deviceName = stored->deviceName;
    fresh->regCode = stored->regCode;
    fresh->deviceUserName = stored->deviceUserName;
    fresh->dynamicPassword = stored->dynamicPassword;
    fresh->rowid = stored->rowid;
    fresh->isFastAddDevice = true;
  };
  auto adopt = [this, d](const std::shared_ptr<ZQCloudDeviceInfoBean> &chosen) {
    d->setCloudDeviceInfo(chosen);
    if (services_.listStores) services_.listStores->updateFastAddDeviceInfo(chosen);
  };
  auto account = user->username, passwd = user->password;
  quick->getQuickDeviceInfoWithDeviceSn(
      stored->regCode, stored->serverDomain, account, passwd, [](int32_t) {},
      [this, d, stored, withWifi, carryOver, adopt, quick, account,
       passwd](ZQQuickAddServices::CloudRecords records) {
        if (records.empty() || !records.front()) return;
        auto fresh = records.front();
        carryOver(fresh);
        if (withWifi) {
          fresh->wifiName = d->getWifiName();
          fresh->wifiSignal = d->getWifiSignal();
        }
        const std::string keepAlive = fresh->keepLiveServerAddress;
        if (keepAlive.empty() || stored->keepLiveServerAddress == stored->serverDomain) {
          adopt(fresh);
          return;
        }
        // The no-account user's password goes only to a server the app
        // trusts, whatever the reply names.
        if (!isAllowedKeepAliveServer(keepAlive)) {
          adopt(fresh);
          return;
        }
        quick->getQuickDeviceInfoWithDeviceSn(
            fresh->regCode, keepAlive, account, passwd, [adopt, fresh](int32_t) { adopt(fresh); },
            [adopt, carryOver, fresh](ZQQuickAddServices::CloudRecords again) {
              if (again.empty() || !again.front()) {
                adopt(fresh);
                return;
              }
              carryOver(again.front());
              adopt(again.front());
            });
      });
}

void ZQDeviceInfoManager::addCacheCloudDevicesWithUid(const std::string &uid) {
  if (hasAddTempDevices.exchange(true)) return;
  auto stores = services_.listStores;
  if (!stores) return;
  auto devices = stores->allTempDeviceInfoList();
  auto channels = stores->allTempChannelInfoList();
  ZQAppStorage &store = settings();
  for (const auto &d : devices) {
    auto c = d ? d->cloudDeviceInfo() : nullptr;
    if (!c || c->uid != uid) continue;
    const std::string key = d->deviceOnlyId();
    {
      std::lock_guard<std::mutex> g(dicLock_);
      if (deviceInfoDic_.count(key)) continue;
    }
    if (d->isACSDevice())
      c->setProtocolKind(ZQDeviceKind::SDK3);
    else
      c->sdkTypeProtocol = store.readCloudDeviceSdkTypeProtocolWithDeviceInfo(*d);
    d->setLocalZoneAndDstTimeBean(store.readDeviceZoneAndDstTimeBeanWithDeviceOnlyId(key));
    {
      std::lock_guard<std::mutex> g(dicLock_);
      if (deviceInfoDic_.count(key)) continue;
      deviceInfoDic_[key] = d;
    }
    deviceInfoList.addObject(d);
    const std::string parent = d->getTempChannelParentDeviceId();
    const bool camera = d->DVRType() == 0;
    const ZQDeviceKind sdk = d->sdkKind();
    std::vector<std::shared_ptr<ZQChannelInfoBean>> mine;
    for (const auto &ch : channels) {
      if (!ch || ch->channelDetailInfo()->parentDeviceId() != parent) continue;
      // A camera has one channel; its number depends on the path it speaks.
      int32_t index = ch->channelDetailInfo()->channelIndex();
      if (camera && sdk == ZQDeviceKind::SDK3 && index != 1) continue;
      if (camera && sdk == ZQDeviceKind::SDK2 && index != 0) continue;
      attachChannel(ch, mine);
    }
    d->setChannelList(mine);
  }
}

void ZQDeviceInfoManager::updateDemoDeviceInfo(ZQLocalDeviceInfoDao &dao, ZQAppStorage &store,
                                               bool showEnglish) {
  auto cdn = store.readCdnDemoInfo();
  bool cdnSupport = cdn && cdn->cdnSupport == "true" && !showEnglish;
  for (auto &row : dao.allLocalDeviceInfoList()) {
    if (!row || !row->isDemo) continue;
    row->ip = services_.demoServerAddress;
    row->port = 50080;
    row->password = services_.demoDevicePassword;
    row->liveStreamType = 2;
    row->setProtocolKind(ZQDeviceKind::SDK2);
    row->isDemoSuppurtCdn = cdnSupport;
    bool written = dao.updateLocalDeviceInfo(row);

    std::string deviceId = std::to_string(row->rowid);
    for (auto &ch : ZQChannelInfoManger::shareInstance()->channelInfoListByDeviceId(deviceId)) {
      auto detail = ch->channelDetailInfo();
      if (detail->channelIndex() == 1) detail->setDemoChannelurl(cdn ? cdn->demoChannelurl01 : "");
      if (detail->channelIndex() == 2) detail->setDemoChannelurl(cdn ? cdn->demoChannelurl02 : "");
    }
    if (!written) {
      log("[demo] row " + deviceId + " not updated");
      return;
    }
    store.isUpdateDemoDevInfo = false;
    if (auto listed = deviceInfoByDeviceId(deviceId))
      if (auto own = listed->localDeviceInfo()) own->isDemoSuppurtCdn = cdnSupport;
  }
}
