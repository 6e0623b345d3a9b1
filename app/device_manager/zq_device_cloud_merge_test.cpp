// Cloud records in the device list: conversion, share records per
// permission, the merge into listed records, the cache and favourite rows it
// writes, the push switch it moves and the STUN server it hands on.

#include <gtest/gtest.h>

#include <thread>

#include "app/device_manager/zq_device_list_test_support.h"
#include "app/foundation/zq_favorites_dao.h"
#include "app/foundation/zq_temp_info_dao.h"

using namespace device_test;

namespace {

std::shared_ptr<ZQSharePermissionBean> permission(int channel, const std::string &name) {
  auto p = std::make_shared<ZQSharePermissionBean>();
  p->channelIndex = channel;
  p->channelName = name;
  p->expired = "2030-01-0" + std::to_string(channel % 9 + 1);
  p->permissionStr = "1;0;1;0;0;" + std::to_string(channel % 2);
  return p;
}

std::shared_ptr<ZQCloudDeviceInfoBean> shared(int n, std::vector<int> channels) {
  auto c = cloudRecord(n, "NVR");
  c->shareDeviceFlagString = "true";
  c->expired = "2031-02-03";
  c->deviceUserName = "owner";
  for (int ch : channels) c->permissionArray.push_back(permission(ch, "chn " + std::to_string(ch)));
  return c;
}

ZQDeviceInfoManager::Device listedAt(ZQDeviceInfoManager &m, int i) {
  return m.deviceInfoList.objectAtIndex(static_cast<unsigned long>(i));
}

}  // namespace

TEST(CloudMerge, ConversionAppliesTheTypeRuleAndStoredChoices) {
  struct Case {
    const char *type;
    int32_t own, want;
    const char *wantProtocol;
  } cases[] = {{"myVMS-1", 0, 2, "Default"}, {"TESSARO x", 1, 2, "Default"},
               {"NVR3208", 0, 1, "Default"}, {"IPC2122", 1, 0, "Default"},
               {"DVR", 7, 7, "Default"},     {"IPC", 10, 10, "SDK3"}};
  for (auto &c : cases) {
    ListWorld lw;
    auto rec = cloudRecord(1, c.type);
    rec->DVRType = c.own;
    rec->isCacheInfo = true;
    auto d = lw.mgr().deviceInfoWithCloudDeviceInfo(rec);
    EXPECT_EQ(rec->DVRType, c.want) << c.type;
    EXPECT_EQ(rec->sdkTypeProtocol, c.wantProtocol) << c.type;
    EXPECT_FALSE(rec->isCacheInfo);
    EXPECT_EQ(d->liveStreamType(), 4);
    EXPECT_EQ(d->recordingStreamType(), 3);
  }
  ListWorld lw;
  auto rec = cloudRecord(2);
  auto probe = std::make_shared<ZQDeviceInfoBean>();
  probe->setCloudDeviceInfo(rec);
  lw.store.writeCloudDeviceLiveStreamType(2, *probe);
  lw.store.writeCloudDeviceRecordStreamType(1, *probe);
  lw.store.writeCloudDeviceSdkTypeProtocol("SDK2", *probe);
  auto d = lw.mgr().deviceInfoWithCloudDeviceInfo(rec);
  EXPECT_EQ(d->liveStreamType(), 2);
  EXPECT_EQ(d->recordingStreamType(), 1);
  EXPECT_EQ(rec->sdkTypeProtocol, "SDK2");
}

TEST(CloudMerge, SharedDevicesBecomeOneRecordPerPermission) {
  ListWorld lw;
  auto user = std::make_shared<ZQUserInfoBean>();
  user->uid = "me";
  lw.store.writeUserInfo(user);
  auto nameless = cloudRecord(9);
  nameless->deviceName.clear();
  auto namelessShared = shared(8, {5});
  namelessShared->deviceName.clear();
  lw.mgr().addOrUpdateCloudDeviceInfoWithAllCloudDevices(
      {cloudRecord(1), shared(2, {3, 1, 0}), nameless, shared(3, {}), namelessShared});

  struct Want {
    std::string name;
    uint64_t shareType;
    int32_t chl, order;
    int64_t client;
  };
  const Want want[] = {{"cam 1", 99, 0, 0, 0}, {"chn 0", 2, 0, 1, 0}, {"chn 1", 3, 1, 2, 0},
                       {"chn 3", 3, 3, 3, 0},  {"cam 3", 0, 0, 4, 1}, {"chn 5", 3, 5, 5, 0}};
  auto &m = lw.mgr();
  ASSERT_EQ(m.deviceInfoList.count(), 6);
  for (int i = 0; i < 6; ++i) {
    auto d = listedAt(m, i);
    const auto &w = want[i];
    EXPECT_EQ(d->getDeviceName(), w.name) << i;
    EXPECT_EQ(d->getCloudDevListOrder(), w.order) << i;
    EXPECT_EQ(d->cloudDeviceInfo()->uid, "me") << i;
    EXPECT_EQ(d->cloudDeviceInfo()->lastRunTime, 5000) << i;
    EXPECT_TRUE(d->isValid());
    auto s = d->shareDeviceInfo();
    if (w.shareType == 99) {
      EXPECT_EQ(s, nullptr);
      continue;
    }
    ASSERT_NE(s, nullptr) << i;
    EXPECT_EQ(s->deviceShareType, w.shareType) << i;
    EXPECT_EQ(s->shareChlId, w.chl) << i;
    EXPECT_EQ(s->shareClient, w.client) << i;
    EXPECT_EQ(s->shareSourceShowName, w.name) << i;
    if (w.shareType == 0) {
      EXPECT_EQ(s->expired, "2031-02-03");
      EXPECT_EQ(s->deviceUserName, "owner");
      EXPECT_EQ(s->permissionStr, "");
    } else {
      EXPECT_EQ(s->permissionStr, permission(w.chl, "")->permissionStr) << i;
      EXPECT_EQ(s->expired, permission(w.chl, "")->expired) << i;
      EXPECT_EQ(s->deviceUserName, "");
    }
  }
  // Each shared channel is a device of its own.
  EXPECT_EQ(listedAt(m, 2)->deviceId(), "mejq21");
  EXPECT_NE(listedAt(m, 2)->cloudDeviceInfo(), listedAt(m, 3)->cloudDeviceInfo());
}

TEST(CloudMerge, FetchedListIsCachedInOneBatch) {
  auto sql = [](ListWorld &lw, const std::string &q) {
    return foundation_test::ScratchFolder::run("sqlite3 '" + lw.db.path() + "' \"" + q + "\"");
  };
  const ZQDeviceInfoManager::CloudList fetched = {cloudRecord(1), cloudRecord(2), shared(3, {1, 2}),
                                                  cloudRecord(4)};
  {
    ListWorld lw;
    lw.mgr().addOrUpdateCloudDeviceInfoWithAllCloudDevices(fetched);
    EXPECT_EQ(sql(lw,
                  "SELECT GROUP_CONCAT(deviceName) FROM (SELECT deviceName FROM "
                  "ZQTempDeviceInfoBean ORDER BY listOrder)"),
              "cam 1,cam 2,chn 1,chn 2,cam 4\n");
  }
  // The database refuses one row of the list: none of the list is cached,
  // the failure is logged, and the device list itself holds every device.
  ListWorld lw;
  sql(lw,
      "CREATE TRIGGER refuse BEFORE INSERT ON ZQTempDeviceInfoBean "
      "WHEN NEW.deviceName = 'chn 2' BEGIN SELECT RAISE(ABORT, 'refused'); END;");
  lw.mgr().addOrUpdateCloudDeviceInfoWithAllCloudDevices(fetched);
  EXPECT_EQ(sql(lw, "SELECT COUNT(*) FROM ZQTempDeviceInfoBean"), "0\n");
  EXPECT_TRUE(lw.w->logged("Failed to save 5 devices to the cache"));
  EXPECT_EQ(lw.mgr().deviceInfoList.count(), 5);
}

TEST(CloudMerge, FreshRecordMergesIntoTheListedOne) {
  ListWorld lw;
  auto &m = lw.mgr();
  auto r = m.deviceInfoWithCloudDeviceInfo(cloudRecord(1));
  r->cloudDeviceInfo()->listOrder = 7;
  r->setUserId(42);
  r->setWiFiSignal(80, "home");
  m.addOrUpdateCloudDeviceInfo(r);

  // The user's favourites hold a channel of the device under its old name.
  ZQFavoritesDao groups(lw.db, [] { return std::string("u1"); });
  ZQFavoritesChannelDao favourites(lw.db);
  auto group = std::make_shared<ZQFavoritesBean>();
  group->favoritesName = "mine";
  ASSERT_TRUE(groups.insertFavorites(group));
  auto row = std::make_shared<ZQFavoritesChannelBean>();
  row->deviceId = r->deviceId();
  row->deviceName = "cam 1";
  ASSERT_TRUE(favourites.insertFavoritesChannelList({row}, *group));

  auto freshRecord = cloudRecord(1, "NVR9");
  freshRecord->deviceName = "renamed";
  freshRecord->listOrder = -1;
  auto f = m.deviceInfoWithCloudDeviceInfo(freshRecord);
  auto out = m.addOrUpdateCloudDeviceInfo(f);

  EXPECT_EQ(out, r);
  EXPECT_EQ(m.deviceInfoList.count(), 1);
  EXPECT_EQ(r->cloudDeviceInfo(), freshRecord);
  EXPECT_EQ(r->getDeviceName(), "renamed");
  EXPECT_EQ(r->getCloudDevListOrder(), 7);
  EXPECT_EQ(r->DVRType(), 0);  // the listed kind wins over the type name
  EXPECT_EQ(r->userId(), 42);
  EXPECT_EQ(r->getWifiName(), "home");
  EXPECT_EQ(r->getWifiSignal(), 80);
  auto rows = favourites.queryFavoritesChannelByFavoritesId(group->rowid);
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0]->deviceName, "renamed");
  // The cache holds the device under its new name.
  ZQTempInfoDao cache(lw.db, [] { return std::string("u1"); });
  auto cached = cache.allDeviceInfoList();
  ASSERT_EQ(cached.size(), 1u);
  EXPECT_EQ(cached[0]->getDeviceName(), "renamed");
  EXPECT_EQ(foundation_test::ScratchFolder::run("sqlite3 '" + lw.db.path() +
                                                "' 'SELECT deviceName FROM ZQTempDeviceInfoBean'"),
            "renamed\n");
}

TEST(CloudMerge, ShareRecordKeepsItsControlRecordAndShownRecords) {
  ListWorld lw;
  auto &m = lw.mgr();
  m.addOrUpdateCloudDeviceInfoWithAllCloudDevices({shared(2, {4})});
  auto r = listedAt(m, 0);
  auto control = cloudDevice(50);
  auto rs = r->shareDeviceInfo();
  rs->controlInfo = control;
  rs->showInfoArray->addObject(cloudDevice(51));
  rs->isFuncShareChlOffline = true;
  m.addOrUpdateCloudDeviceInfoWithAllCloudDevices({shared(2, {4})});
  ASSERT_EQ(m.deviceInfoList.count(), 1);
  auto now = r->shareDeviceInfo();
  EXPECT_NE(now, rs);
  EXPECT_EQ(now->controlInfo.lock(), control);
  EXPECT_EQ(now->showInfoArray, rs->showInfoArray);
  EXPECT_TRUE(now->isFuncShareChlOffline);
}

TEST(CloudMerge, StunServerIsHandedOnOncePerCloudLogin) {
  ListWorld lw;
  auto a = cloudRecord(1), b = cloudRecord(2);
  a->stunIp = "127.0.0.11";
  b->stunIp = "127.0.0.12";
  lw.mgr().addOrUpdateCloudDeviceInfoWithAllCloudDevices({cloudRecord(3), a, b});
  EXPECT_EQ(lw.facades->stunAddresses, std::vector<std::string>{"127.0.0.11"});
  EXPECT_EQ(lw.facades->networkChanges, 1);
  EXPECT_TRUE(lw.store.hasGetStunIp);
  lw.mgr().addOrUpdateCloudDeviceInfoWithAllCloudDevices({b});
  EXPECT_EQ(lw.facades->stunAddresses.size(), 1u);
  lw.store.hasGetStunIp = false;  // the next cloud login
  lw.mgr().addOrUpdateCloudDeviceInfoWithAllCloudDevices({b});
  EXPECT_EQ(lw.facades->stunAddresses.back(), "127.0.0.12");
}

TEST(CloudMerge, PushSwitchFollowsADeviceThatChangesAlarmStorage) {
  struct Case {
    const char *name;
    bool pushOn, keyedByDeviceId, cached;
    bool wantOnInCloud;
    bool wantWritten;
  } cases[] = {
      {"on stays on", true, false, false, true, true},
      {"off stays off", false, false, false, false, true},
      {"old key is moved first", true, true, false, true, true},
      {"cached record moves nothing", true, false, true, false, false},
  };
  for (auto &c : cases) {
    ListWorld lw;
    auto &m = lw.mgr();
    auto r = cloudDevice(1);
    r->cloudDeviceInfo()->cloudStorageCapacity = 0;
    r->cloudDeviceInfo()->isCacheInfo = c.cached;
    m.addDeviceToDeviceInfolistWithLog(r);
    platform::Value::Dict local;
    local[c.keyedByDeviceId ? r->deviceId() : r->deviceOnlyId()] = platform::Value(c.pushOn);
    lw.store.writePushDictionary(local, false);

    auto fresh = cloudRecord(1);
    fresh->cloudStorageCapacity = 1;
    m.addOrUpdateCloudDeviceInfo(m.deviceInfoWithCloudDeviceInfo(fresh));

    auto cloud = lw.store.readPushDictionaryIsSuportAlarmStorage(true);
    ASSERT_EQ(cloud.has_value(), c.wantWritten) << c.name;
    if (!cloud) continue;
    auto it = cloud->find(r->deviceOnlyId());
    ASSERT_NE(it, cloud->end()) << c.name;
    EXPECT_EQ(it->second.asBool(), c.wantOnInCloud) << c.name;
  }
}

TEST(CloudMerge, DistributedDevicesAreAskedOfTheirOwnServers) {
  ListWorld lw;
  lw.store.writeDistributedFlag("true");
  auto &m = lw.mgr();
  auto rec = [](int n, const std::string &keepAlive) {
    auto c = cloudRecord(n);
    c->keepLiveServerAddress = keepAlive;
    return c;
  };
  const std::string ka = "ka1.example.test";
  ZQDeviceInfoManager::CloudList records = {rec(1, ka),
                                            rec(2, "ka.stranger.test"),
                                            rec(3, "cloud.example.test"),
                                            rec(4, ka),
                                            rec(5, ka),
                                            shared(6, {1}),
                                            shared(7, {2})};
  m.addOrUpdateCloudDeviceInfoWithAllCloudDevices(records);
  auto stale = cloudDevice(90);
  m.addDeviceToDeviceInfolistWithLog(stale);
  ASSERT_EQ(m.deviceInfoList.count(), 8);

  auto one = cloudRecord(1);
  one->deviceName = "renamed";
  one->keepLivingState = "false";
  auto whole6 = cloudRecord(6, "NVR");
  whole6->shareDeviceFlagString = "true";
  auto perChannel6 = shared(6, {});
  perChannel6->permissionArray = {permission(1, "chn 1 new")};
  auto whole7 = cloudRecord(7, "NVR"), alsoWhole7 = cloudRecord(7, "NVR");
  lw.httpApi->servers[ka] = {
      {"jq1", {one}}, {"jq5", {}}, {"jq6", {whole6, perChannel6}}, {"jq7", {whole7, alsoWhole7}}};
  lw.httpApi->atOnce = false;
  m.checkCloudDeviceInfoWithCloudDeviceInfoList(records);
  EXPECT_EQ(lw.httpApi->requests, (std::vector<std::string>{ka + " jq1", ka + " jq4", ka + " jq5",
                                                            ka + " jq6", ka + " jq7"}));
  EXPECT_TRUE(lw.w->logged("Keep-alive server not on the allow-list, skipped: ka.stranger.test"));
  ASSERT_EQ(lw.httpApi->pending.size(), 5u);
  for (size_t i = 0; i + 1 < 5; ++i) lw.httpApi->pending[i]();
  EXPECT_EQ(m.deviceInfoByDeviceOnlyId(stale->deviceOnlyId()), stale);  // not all answered yet

  // The deletion waits for a refresh that holds the lock and sees what that
  // refresh confirmed.
  m.reloadCloudDeviceLock.lock();
  std::thread last([&] { lw.httpApi->pending[4](); });
  stale->setIsValid(true);
  m.reloadCloudDeviceLock.unlock();
  last.join();
  EXPECT_EQ(m.deviceInfoByDeviceOnlyId(stale->deviceOnlyId()), stale);
  EXPECT_FALSE(m.reloadCloudDeviceLock.isLocked());

  auto d1 = m.deviceInfoByDeviceOnlyId("u1jq1");
  ASSERT_NE(d1, nullptr);
  EXPECT_EQ(d1->getDeviceName(), "renamed");
  EXPECT_EQ(d1->cloudDeviceInfo()->keepLivingState, "false");
  EXPECT_EQ(d1->getCloudDevListOrder(), 0);
  EXPECT_EQ(d1->cloudDeviceInfo()->lastRunTime, 5000);
  auto d6 = m.deviceInfoByDeviceOnlyId("u1jq61");
  ASSERT_NE(d6, nullptr);
  EXPECT_EQ(d6->getDeviceName(), "chn 1 new");
  EXPECT_EQ(d6->getCloudDevListOrder(), 5);
  EXPECT_TRUE(lw.w->logged("Failed to verify distributed device information = > jq4 error:401"));
  EXPECT_TRUE(lw.w->logged(
      "Failed to verify distributed device information = > result quantity is empty jq5"));
  EXPECT_TRUE(
      lw.w->logged("Verify that the distributed device information has no corresponding "
                   "shared device information = >jq7"));
  EXPECT_EQ(m.deviceInfoList.count(), 8);

  // A record nobody confirmed goes once the last answer is in.
  stale->setIsValid(false);
  lw.httpApi->atOnce = true;
  m.checkCloudDeviceInfoWithCloudDeviceInfoList({rec(1, ka)});
  EXPECT_EQ(m.deviceInfoByDeviceOnlyId(stale->deviceOnlyId()), nullptr);
}

TEST(CloudMerge, NoDistributedCheckOutsideADistributedService) {
  ListWorld lw;
  lw.mgr().checkCloudDeviceInfoWithCloudDeviceInfoList({cloudRecord(1)});
  EXPECT_TRUE(lw.httpApi->requests.empty());
}
