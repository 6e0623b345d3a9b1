// Building the device list from the stored rows, the quick-add servers and
// the cache of cloud records, on a scratch database.

#include <gtest/gtest.h>

#include "app/device_manager/zq_device_list_test_support.h"
#include "app/foundation/zq_config_records.h"
#include "app/foundation/zq_temp_info_dao.h"
#include "app/system/qmtk_file_util.h"

using namespace device_test;

namespace {

std::shared_ptr<ZQLocalDeviceInfoBean> lanRow(const std::string &ip, bool demo = false) {
  auto r = std::make_shared<ZQLocalDeviceInfoBean>();
  r->ip = ip;
  r->port = 80;
  r->deviceName = "lan " + ip;
  r->password = "lan-secret";
  r->isDemo = demo;
  return r;
}

std::shared_ptr<ZQChannelInfoBean> cachedChannel(const std::string &parent,
                                                 const std::string &deviceId, int index) {
  auto c = std::make_shared<ZQChannelInfoBean>();
  c->setDeviceId(deviceId);
  c->channelDetailInfo()->setParentDeviceId(parent);
  c->channelDetailInfo()->setChannelIndex(index);
  c->channelDetailInfo()->setChannelName(parent + "/" + std::to_string(index));
  return c;
}

std::vector<int32_t> indexesOf(const std::vector<std::shared_ptr<ZQChannelInfoBean>> &list) {
  std::vector<int32_t> out;
  for (auto &c : list) out.push_back(c->channelDetailInfo()->channelIndex());
  return out;
}

std::shared_ptr<ZQFastAddDeviceUserInfoBean> noAccountUser(const std::string &name) {
  auto u = std::make_shared<ZQFastAddDeviceUserInfoBean>();
  u->username = name;
  u->password = name + "-pw";
  return u;
}

std::shared_ptr<ZQCloudDeviceInfoBean> quickRow(const std::string &sn, const std::string &host,
                                                const std::string &keepAlive) {
  auto c = std::make_shared<ZQCloudDeviceInfoBean>();
  c->serialNumber = sn;
  c->deviceJqName = "jq" + sn;
  c->deviceName = "quick " + sn;
  c->regCode = "reg" + sn;
  c->serverDomain = host;
  c->keepLiveServerAddress = keepAlive;
  c->deviceUserName = "admin";
  c->dynamicPassword = "dyn-" + sn;
  c->isFastAddDevice = true;
  return c;
}

// A server's answer for a quick-add device: other names and addresses than
// the stored row, which the refresh must not take over.
std::shared_ptr<ZQCloudDeviceInfoBean> serverRecord(const std::string &sn,
                                                    const std::string &keepAlive,
                                                    const std::string &ip) {
  auto c = std::make_shared<ZQCloudDeviceInfoBean>();
  c->serialNumber = sn;
  c->deviceJqName = "jq" + sn;
  c->deviceName = "server name";
  c->regCode = "reg" + sn;
  c->keepLiveServerAddress = keepAlive;
  c->ip = ip;
  return c;
}

}  // namespace

TEST(DeviceListBuild, EmptyStoresGiveAnEmptyListAndNothingToReload) {
  ListWorld lw;
  lw.w->loggedIn = false;
  lw.mgr().initDeviceList();
  EXPECT_EQ(lw.mgr().deviceInfoList.count(), 0);
  EXPECT_TRUE(lw.w->login->calls.empty());
  EXPECT_FALSE(lw.mgr().hasAddTempDevices);
}

TEST(DeviceListBuild, LanRowsTheDemoAndTheirChannels) {
  ListWorld lw;
  ZQLocalDeviceInfoDao rows(lw.db);
  auto demo = lanRow("10.0.0.1", true), lan = lanRow("10.0.0.2"), acs = lanRow("10.0.0.3");
  acs->isACSDevice = true;
  acs->DVRType = 5;
  for (auto &r : {demo, lan, acs}) ASSERT_TRUE(rows.insertLocalDeviceInfo(r));
  ZQCdnDemoChannelInfo cdn;
  cdn.demoChannelurl01 = "rtsp://127.0.0.1/demo1";
  cdn.demoChannelurl02 = "rtsp://127.0.0.1/demo2";
  lw.store.writeCdnDemoInfo(&cdn);
  ZQDeviceZoneAndDstTimeBean zone;
  zone.deviceTimeZone = "GMT-05:00";
  lw.store.updateDeviceZoneAndDstTimeBeanWithDeviceOnlyId(std::to_string(lan->rowid), zone);
  // Cached channels: two of the LAN device, one that claims to be the
  // demo's and one of nobody's.
  ZQTempInfoDao cache(lw.db, [] { return std::string("u1"); });
  const std::string lanId = std::to_string(lan->rowid), demoId = std::to_string(demo->rowid);
  for (auto &c : {cachedChannel(lanId, lanId, 2), cachedChannel(lanId, lanId, 1),
                  cachedChannel(demoId, demoId, 7), cachedChannel("elsewhere", "x", 1)})
    ASSERT_TRUE(cache.saveChannelInfo(*c));

  lw.w->loggedIn = false;
  lw.mgr().initDeviceList();

  ASSERT_EQ(lw.mgr().deviceInfoList.count(), 3);
  auto d0 = lw.mgr().deviceInfoList.objectAtIndex(0), d1 = lw.mgr().deviceInfoList.objectAtIndex(1),
       d2 = lw.mgr().deviceInfoList.objectAtIndex(2);
  EXPECT_TRUE(d0->isDemoDevice());
  EXPECT_EQ(d0->DVRType(), 1);
  EXPECT_TRUE(d0->channelList().empty());
  auto demoChannels = lw.channels.store.channelInfoListByDeviceId(demoId);
  ASSERT_EQ(demoChannels.size(), 2u);
  const char *names[] = {"IPCamera 01", "IPCamera 02"};
  const char *urls[] = {"rtsp://127.0.0.1/demo1", "rtsp://127.0.0.1/demo2"};
  for (int i = 0; i < 2; ++i) {
    auto det = demoChannels[i]->channelDetailInfo();
    EXPECT_EQ(det->channelIndex(), i + 1);
    EXPECT_EQ(det->channelName(), names[i]);
    EXPECT_EQ(det->demoChannelurl(), urls[i]);
    EXPECT_TRUE(det->isDemo());
    EXPECT_FALSE(det->isSupportPTZ());
    EXPECT_EQ(demoChannels[i]->permission(), -1);
    EXPECT_EQ(det->cameraThumFile(), QMTKFileUtil::channelThumFilePathWithDeviceId(demoId, i + 1));
  }
  // The demo keeps its own zone; the LAN device takes the stored one.
  EXPECT_EQ(d0->localZoneAndDstTimeBean()->deviceTimeZone, "GMT+08:00");
  EXPECT_EQ(d1->localZoneAndDstTimeBean()->deviceTimeZone, "GMT-05:00");
  EXPECT_EQ(indexesOf(d1->channelList()), (std::vector<int32_t>{2, 1}));
  for (auto &c : d1->channelList()) {
    EXPECT_EQ(c->channelDetailInfo()->cameraThumFile(),
              QMTKFileUtil::channelThumFilePathWithDeviceId(
                  lanId, c->channelDetailInfo()->channelIndex()));
    EXPECT_EQ(
        lw.channels.store.channelInfoWithDeviceId(lanId, c->channelDetailInfo()->channelIndex()),
        c);
  }
  EXPECT_EQ(d2->DVRType(), 0);
  EXPECT_EQ(d2->sdkType(), "SDK3");
  // No zone stored: none made up, the device's times are the desktop's as
  // in the run that added it.
  EXPECT_EQ(d2->localZoneAndDstTimeBean()->deviceTimeZone, "");
  // The reload of the list ran for the two real devices, not the demo.
  EXPECT_EQ(lw.w->login->calls,
            (std::vector<std::string>{"path SDK2 " + lanId, "channels " + lanId,
                                      "path SDK3 " + std::to_string(acs->rowid),
                                      "channels " + std::to_string(acs->rowid)}));
}

TEST(DeviceListBuild, CachedCloudDevicesOfTheAccountOnce) {
  ListWorld lw;
  ZQTempInfoDao cache(lw.db, [&] { return lw.uid; });
  struct Cached {
    const char *jq, *uid;
    int32_t type;
    const char *sdk;
    std::vector<int> channels;
  };
  const Cached cached[] = {
      {"ipc3", "u1", 0, "SDK3", {0, 1, 2}}, {"ipc2", "u1", 0, "SDK2", {0, 1}},
      {"nvr", "u1", 1, "SDK2", {3, 1, 2}},  {"other", "u2", 1, "SDK2", {1}},
      {"listed", "u1", 1, "SDK2", {1}},
  };
  int order = 0;
  for (auto &c : cached) {
    auto d = std::make_shared<ZQDeviceInfoBean>();
    auto rec = cloudRecord(order);
    rec->deviceJqName = c.jq;
    rec->uid = c.uid;
    rec->DVRType = c.type;
    rec->listOrder = order++;
    d->setCloudDeviceInfo(rec);
    d->setSdkType(c.sdk);
    lw.uid = c.uid;
    ASSERT_TRUE(cache.saveDeviceInfo(*d)) << c.jq;
    for (int i : c.channels)
      ASSERT_TRUE(cache.saveChannelInfo(
          *cachedChannel(d->getTempChannelParentDeviceId(), d->deviceId(), i)));
  }
  lw.store.writeCloudDeviceSdkTypeProtocol("SDK2", *lw.stores->allTempDeviceInfoList()[1]);
  ZQDeviceZoneAndDstTimeBean zone;
  zone.deviceTimeZone = "GMT+09:00";
  lw.store.updateDeviceZoneAndDstTimeBeanWithDeviceOnlyId("u1nvr", zone);
  // One device of the cache is in the list already.
  auto listed = cloudDevice(40);
  listed->cloudDeviceInfo()->deviceJqName = "listed";
  lw.mgr().addDeviceToDeviceInfolistWithLog(listed);

  lw.mgr().addCacheCloudDevicesWithUid("u1");
  ASSERT_EQ(lw.mgr().deviceInfoList.count(), 4);
  auto ipc3 = lw.mgr().deviceInfoByDeviceOnlyId("u1ipc3");
  auto ipc2 = lw.mgr().deviceInfoByDeviceOnlyId("u1ipc2");
  auto nvr = lw.mgr().deviceInfoByDeviceOnlyId("u1nvr");
  ASSERT_TRUE(ipc3 && ipc2 && nvr);
  EXPECT_EQ(lw.mgr().deviceInfoByDeviceOnlyId("u1listed"), listed);
  EXPECT_EQ(lw.mgr().deviceInfoByDeviceOnlyId("u2other"), nullptr);
  EXPECT_EQ(indexesOf(ipc3->channelList()), (std::vector<int32_t>{1}));
  EXPECT_EQ(indexesOf(ipc2->channelList()), (std::vector<int32_t>{0}));
  EXPECT_EQ(indexesOf(nvr->channelList()).size(), 3u);
  EXPECT_EQ(ipc3->cloudDeviceInfo()->sdkTypeProtocol, "Default");
  EXPECT_EQ(ipc2->cloudDeviceInfo()->sdkTypeProtocol, "SDK2");
  EXPECT_EQ(nvr->localZoneAndDstTimeBean()->deviceTimeZone, "GMT+09:00");
  EXPECT_TRUE(nvr->cloudDeviceInfo()->isCacheInfo);

  // A second call of the same login adds nothing; the next login adds its
  // own account's devices.
  lw.mgr().addCacheCloudDevicesWithUid("u1");
  lw.mgr().addCacheCloudDevicesWithUid("u2");
  EXPECT_EQ(lw.mgr().deviceInfoList.count(), 4);
  lw.mgr().hasAddTempDevices = false;
  lw.mgr().addCacheCloudDevicesWithUid("u2");
  EXPECT_EQ(lw.mgr().deviceInfoList.count(), 5);
  EXPECT_NE(lw.mgr().deviceInfoByDeviceOnlyId("u2other"), nullptr);
}

TEST(DeviceListBuild, LaunchRestoresTheLoggedInAccountsCache) {
  ListWorld lw;
  auto user = std::make_shared<ZQUserInfoBean>();
  user->uid = "u1";
  lw.store.writeUserInfo(user);
  ZQTempInfoDao cache(lw.db, [] { return std::string("u1"); });
  auto d = cloudDevice(3);
  ASSERT_TRUE(cache.saveDeviceInfo(*d));
  lw.mgr().initDeviceList();
  EXPECT_EQ(lw.mgr().deviceInfoList.count(), 1);
  EXPECT_TRUE(lw.mgr().hasAddTempDevices);
}

TEST(DeviceListBuild, QuickAddRowsAreRefreshedFromTheirServers) {
  const std::string cn = "cloud-cn.talvex.example", intl = "cloud.talvex.example",
                    allowed = "ka1.example.test", stranger = "ka.stranger.test";
  struct Case {
    const char *name;
    std::string host, storedKeepAlive, replyKeepAlive;
    bool serverKnown, serverEmpty;
    std::vector<std::string> wantHosts;
    std::string wantIp;  // empty: the stored record stays
  };
  const Case cases[] = {
      {"request fails", cn, "", "", false, false, {cn}, ""},
      {"empty reply", cn, "", "", true, true, {cn}, ""},
      {"keep-alive server is the server itself", cn, cn, allowed, true, false, {cn}, "1.1.1.1"},
      {"no keep-alive server named", intl, "", "", true, false, {intl}, "1.1.1.1"},
      {"keep-alive server on the allow-list",
       cn,
       "",
       allowed,
       true,
       false,
       {cn, allowed},
       "2.2.2.2"},
      {"keep-alive server off the allow-list", cn, "", stranger, true, false, {cn}, "1.1.1.1"},
  };
  for (const auto &c : cases) {
    ListWorld lw;
    lw.store.writeNoAccountUserInfoWithChina(noAccountUser("china"));
    lw.store.writeNoAccountUserInfoWithForeing(noAccountUser("intl"));
    ZQLocalFastAddDeviceDao rows(lw.db);
    auto row = quickRow("7", c.host, c.storedKeepAlive);
    ASSERT_TRUE(rows.insertFastAddDeviceInfo(row));
    if (c.serverKnown)
      lw.quick->servers[c.host] =
          c.serverEmpty
              ? ZQQuickAddServices::CloudRecords{}
              : ZQQuickAddServices::CloudRecords{serverRecord("7", c.replyKeepAlive, "1.1.1.1")};
    lw.quick->servers[allowed] = {serverRecord("7", allowed, "2.2.2.2")};
    lw.quick->servers[stranger] = {serverRecord("7", stranger, "3.3.3.3")};
    lw.w->loggedIn = false;
    lw.mgr().initDeviceList();

    ASSERT_EQ(lw.mgr().deviceInfoList.count(), 1) << c.name;
    auto d = lw.mgr().deviceInfoList.objectAtIndex(0);
    EXPECT_EQ(lw.quick->cloudLogins, std::vector<std::string>{c.host}) << c.name;
    std::vector<std::string> hosts;
    for (auto &r : lw.quick->requests) {
      hosts.push_back(r.host);
      const std::string who = c.host == intl ? "intl" : "china";
      EXPECT_EQ(r.account, who) << c.name;
      EXPECT_EQ(r.passwd, who + "-pw") << c.name;
    }
    EXPECT_EQ(hosts, c.wantHosts) << c.name;
    auto now = d->cloudDeviceInfo();
    auto stored = rows.allFastAddDeviceInfoList();
    ASSERT_EQ(stored.size(), 1u);
    if (c.wantIp.empty()) {
      EXPECT_EQ(now->deviceName, "quick 7") << c.name;
      EXPECT_EQ(now->ip, "") << c.name;
      EXPECT_EQ(stored[0]->ip, "") << c.name;
      continue;
    }
    EXPECT_EQ(now->ip, c.wantIp) << c.name;
    // What only the phone knows stays.
    EXPECT_EQ(now->deviceName, "quick 7") << c.name;
    EXPECT_EQ(now->serverDomain, c.host);
    EXPECT_EQ(now->dynamicPassword, "dyn-7");
    EXPECT_EQ(now->deviceUserName, "admin");
    EXPECT_EQ(now->rowid, row->rowid);
    EXPECT_TRUE(now->isFastAddDevice);
    EXPECT_EQ(stored[0]->ip, c.wantIp) << c.name;
    EXPECT_EQ(stored[0]->deviceName, "quick 7");
    EXPECT_EQ(stored[0]->dynamicPassword, "dyn-7");
    if (c.replyKeepAlive == stranger) {
      EXPECT_TRUE(lw.w->logged("Keep-alive server not on the allow-list, skipped: " + stranger));
    }
    for (auto &line : lw.w->logs) EXPECT_EQ(line.find("-pw"), std::string::npos) << line;
  }
}

TEST(DeviceListBuild, UpdateQuickAddDeviceKeepsItsWifi) {
  ListWorld lw;
  lw.store.writeNoAccountUserInfoWithChina(noAccountUser("china"));
  auto row = quickRow("8", "cloud-cn.talvex.example", "");
  row->wifiName = "home";
  row->wifiSignal = 70;
  auto d = std::make_shared<ZQDeviceInfoBean>();
  d->setCloudDeviceInfo(row);
  lw.mgr().addDeviceToDeviceInfolistWithLog(d);
  lw.quick->servers["cloud-cn.talvex.example"] = {serverRecord("8", "", "4.4.4.4")};
  lw.mgr().updateQuickAddDevice(d);
  EXPECT_EQ(d->cloudDeviceInfo()->ip, "4.4.4.4");
  EXPECT_EQ(d->getWifiName(), "home");
  EXPECT_EQ(d->getWifiSignal(), 70);
  // Not a quick-add device: no request.
  lw.mgr().updateQuickAddDevice(cloudDevice(1));
  EXPECT_EQ(lw.quick->requests.size(), 1u);
}

namespace {

struct CountingAlarms : FakeAlarms {
  int pushChecks = 0;
  void checkUnSuportAlarmStorageDevicesPushOnCounts() override { ++pushChecks; }
};

}  // namespace

TEST(DeviceListBuild, LargeListsHaveTheirPushSwitchesChecked) {
  for (int devices : {64, 65}) {
    auto alarms = std::make_shared<CountingAlarms>();
    ListWorld lw([&](ZQDeviceManagerServices &s) { s.alarms = alarms; });
    ZQLocalDeviceInfoDao rows(lw.db);
    ASSERT_TRUE(rows.insertLocalDeviceInfo(lanRow("10.0.1.1", true)));
    for (int i = 0; i < devices; ++i)
      ASSERT_TRUE(rows.insertLocalDeviceInfo(lanRow("10.0.2." + std::to_string(i))));
    lw.w->loggedIn = false;
    lw.mgr().initDeviceList();
    EXPECT_EQ(lw.mgr().deviceInfoList.count(), devices + 1);
    EXPECT_EQ(alarms->pushChecks, devices > 64 ? 1 : 0) << devices;
    // A large list logs in only what is in use: nothing yet.
    EXPECT_EQ(lw.w->login->count("channels "), devices > 64 ? 0 : devices) << devices;
  }
}
