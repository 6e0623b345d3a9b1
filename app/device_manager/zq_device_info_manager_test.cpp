#include "app/device_manager/zq_device_info_manager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <thread>

#include "app/device_manager/zq_device_manager_test_support.h"
#include "app/foundation/zq_app_storage.h"
#include "app/foundation/zq_notification_names.h"
#include "app/foundation/zq_storage_test_support.h"
#include "platform/foundation/http_session.h"
#include "platform/foundation/main_queue.h"
#include "platform/foundation/notification_center.h"
#include "testsupport/fresh_process.h"

using namespace device_test;

namespace {

// Records read the push switches from a scratch settings store.
struct Env {
  ScratchStorage s;
  ZQAppStorage store{*s.defaults};
  Env() {
    ZQDeviceInfoBean::Environment e;
    e.storage = &store;
    ZQDeviceInfoBean::setEnvironment(e);
  }
  ~Env() { ZQDeviceInfoBean::setEnvironment({}); }
};

struct ManagerTest : ::testing::Test {
  Env env;
  FakeWorld w;
  ZQDeviceInfoManager &m = *w.mgr;
};

}  // namespace

// ------------------------------------------------------------ identity

TEST_F(ManagerTest, VerifyDeviceInfoNeedsExactlyOneSubRecord) {
  auto both = lanDevice(1);
  both->setCloudDeviceInfo(cloudRecord(1));
  auto neither = std::make_shared<ZQDeviceInfoBean>();
  EXPECT_FALSE(m.verifyDeviceInfo(both));
  EXPECT_TRUE(w.logged("Data overlap between cloud device and local device"));
  EXPECT_FALSE(m.verifyDeviceInfo(neither));
  EXPECT_TRUE(w.logged("No data for both cloud and local devices"));
  EXPECT_TRUE(m.verifyDeviceInfo(lanDevice(2)));
  EXPECT_TRUE(m.verifyDeviceInfo(cloudDevice(2)));
}

TEST_F(ManagerTest, LookupsFindTheRightRecord) {
  auto a = cloudDevice(1), b = cloudDevice(1), lan = lanDevice(7);
  auto share = std::make_shared<ZQShareDeviceInfoBean>();
  share->deviceShareType = 3;
  share->shareChlId = 2;
  b->setShareDeviceInfo(share);  // a channel of the same device, shared
  b->setSdkType("SDK3");
  a->setSdkType("SDK2");
  lan->setUserId(42);
  m.addDeviceToDeviceInfolistWithLog(a);
  m.addDeviceToDeviceInfolistWithLog(b);
  m.addDeviceToDeviceInfolistWithLog(lan);

  EXPECT_EQ(m.deviceInfoByDeviceId(""), nullptr);
  EXPECT_EQ(m.deviceInfoByDeviceId("7"), lan);
  EXPECT_EQ(m.deviceInfoByDeviceOnlyId(""), nullptr);
  EXPECT_EQ(m.deviceInfoByDeviceOnlyId(a->deviceOnlyId()), a);
  EXPECT_EQ(m.deviceInfoByDeviceOnlyId(b->deviceOnlyId()), b);
  EXPECT_EQ(m.deviceInfoByUserId(42), lan);
  EXPECT_EQ(m.cloudDeviceInfoByDeviceJqName("jq1"), b);  // the last one added
  EXPECT_EQ(m.cloudDeviceInfoByDeviceJqName("jq1", ZQDeviceKind::SDK3), b);
  EXPECT_EQ(m.cloudDeviceInfoByDeviceJqName("jq1", ZQDeviceKind::SDK2), a);
  EXPECT_EQ(m.cloudDeviceInfoByDeviceJqName("nope"), nullptr);
  EXPECT_EQ(m.getAllCloudDeviceInfo().size(), 2u);
  EXPECT_EQ(m.getAllLocalDeviceInfo().size(), 1u);
}

// Without a route beyond the LAN a device added by its address is still
// asked; a cloud device, or one not in the list, needs the network.
TEST_F(ManagerTest, TheNetworkReachesADeviceAsItsReachabilitySays) {
  const int before = platform::Reachability::status();
  auto cloud = cloudDevice(1), lan = lanDevice(7);
  m.addDeviceToDeviceInfolistWithLog(cloud);
  // Only the cloud device in the list: it, a device not listed and the
  // list as a whole go with the network.
  const struct {
    int network;
    bool reached;
  } cases[] = {
      {platform::kReachabilityViaWiFi, true},
      {platform::kReachabilityUnknown, true},
      {platform::kReachabilityNotReachable, false},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.network);
    platform::Reachability::setStatus(c.network);
    EXPECT_EQ(m.canReach(cloud->deviceId()), c.reached);
    EXPECT_EQ(m.canReach("nope"), c.reached);
    EXPECT_EQ(m.canReachAny({cloud->deviceId()}), c.reached);
    EXPECT_EQ(m.canReachAny({}), c.reached);
  }
  m.addDeviceToDeviceInfolistWithLog(lan);
  platform::Reachability::setStatus(platform::kReachabilityNotReachable);
  EXPECT_TRUE(m.canReach("7"));
  EXPECT_EQ(m.reachabilityOf("7", 0), -1);
  EXPECT_EQ(m.reachabilityOf(cloud->deviceId(), 0), 0);
  EXPECT_TRUE(m.canReachAny({cloud->deviceId(), "7"}));
  EXPECT_TRUE(m.canReachAny({}));
  platform::Reachability::setStatus(before);
}

TEST_F(ManagerTest, LoggedListHoldsLoggedInAndCloudAlarmStorageDevicesInListOrder) {
  struct Case {
    const char *name;
    bool cloud;
    uint64_t capacity;  // cloud storage capacity of the cloud record
    bool loggedIn;
    bool listed;
  } cases[] = {
      {"LAN, not logged in", false, 0, false, false},
      {"LAN, logged in", false, 0, true, true},
      {"cloud without storage", true, 0, false, false},
      {"cloud, video storage only", true, 2, false, false},
      {"cloud, alarm storage 1", true, 1, false, true},
      {"cloud, alarm storage 3", true, 3, false, true},
      {"cloud, alarm storage 5", true, 5, false, true},
      {"cloud without storage, logged in", true, 4, true, true},
  };
  ZQDeviceInfoManager::DeviceList want;
  int n = 1;
  for (const Case &c : cases) {
    auto d = c.cloud ? cloudDevice(n) : lanDevice(n);
    if (c.cloud) d->cloudDeviceInfo()->cloudStorageCapacity = c.capacity;
    if (c.loggedIn) d->setUserId(100 + n);
    ++n;
    m.addDeviceToDeviceInfolistWithLog(d);
    if (c.listed) want.push_back(d);
  }
  EXPECT_EQ(m.getLoggedDeviceInfoList(), want);
  for (std::size_t i = 0; i < std::size(cases); ++i)
    EXPECT_EQ(ZQDeviceInfoManager::deviceListContainsDevice(m.getLoggedDeviceInfoList(),
                                                            m.deviceInfoList.snapshot()[i]),
              cases[i].listed)
        << cases[i].name;
}

TEST_F(ManagerTest, SharedStoreDeviceJoinsTheListWithoutLoginOrRow) {
  auto lan = lanDevice(9);
  m.addShareDeviceList(lan);
  EXPECT_EQ(m.deviceInfoList.snapshot(), ZQDeviceInfoManager::DeviceList{lan});
  EXPECT_EQ(m.deviceInfoByDeviceOnlyId(lan->deviceOnlyId()), lan);
  EXPECT_TRUE(w.login->calls.empty());
  EXPECT_TRUE(w.stores->calls.empty());
}

TEST_F(ManagerTest, PlentifulModelCountsDevicesButNotTheDemo) {
  struct Case {
    int devices;
    bool demo;
    bool plentiful;
  } cases[] = {{64, false, false}, {65, false, true}, {64, true, false}, {65, true, true}};
  for (auto c : cases) {
    FakeWorld fresh;
    if (c.demo) fresh.mgr->addDeviceToDeviceInfolistWithLog(lanDevice(9999, true));
    for (int i = 0; i < c.devices; ++i)
      fresh.mgr->addDeviceToDeviceInfolistWithLog(lanDevice(i + 1));
    EXPECT_EQ(fresh.mgr->isPlentifulModel(), c.plentiful) << c.devices << " demo " << c.demo;
  }
}

TEST_F(ManagerTest, CheckUserDeviceIgnoresTheDemo) {
  m.addDeviceToDeviceInfolistWithLog(lanDevice(1, true));
  EXPECT_FALSE(m.checkUserDevice());
  m.addDeviceToDeviceInfolistWithLog(cloudDevice(3));
  EXPECT_TRUE(m.checkUserDevice());
}

TEST_F(ManagerTest, QuickAddRegionUsesTheServerDomain) {
  auto q = cloudDevice(5);
  q->cloudDeviceInfo()->isFastAddDevice = true;  // server domain left empty
  m.addDeviceToDeviceInfolistWithLog(q);
  EXPECT_TRUE(m.isHasForeignQuickAddDevice("cn.quick.test"));
  EXPECT_FALSE(m.isHasChinaQuickAddDevice("cn.quick.test"));
}

TEST_F(ManagerTest, PlistPathAnswersForTheNameAsked) {
  EXPECT_EQ(m.getPlistPathWithName("/docs", "a"), "/docs/a.plist");
  EXPECT_EQ(m.getPlistPathWithName("/docs", "b"), "/docs/b.plist");
  EXPECT_EQ(m.getPlistPathWithName("/docs", "a"), "/docs/a.plist");
}

TEST_F(ManagerTest, DvrTypeRule) {
  struct Case {
    const char *name;
    int32_t fallback, want;
  } cases[] = {{"my vms box", 0, 2}, {"TESSARO-1", 1, 2}, {"nvr16", 0, 1},
               {"Ipc-bullet", 1, 0}, {"doorbell", 7, 7},  {"", 3, 3}};
  for (auto c : cases)
    EXPECT_EQ(ZQDeviceInfoManager::getDeviceDVRType(c.name, c.fallback), c.want) << c.name;
}

TEST_F(ManagerTest, KeepAliveServersOffTheAllowListGetNoCredentials) {
  EXPECT_TRUE(m.isAllowedKeepAliveServer(""));
  EXPECT_TRUE(m.isAllowedKeepAliveServer("cloud.example.test"));
  EXPECT_TRUE(m.isAllowedKeepAliveServer("ka1.example.test"));
  EXPECT_FALSE(m.isAllowedKeepAliveServer("evil.example.test"));
  EXPECT_TRUE(m.isAllowedKeepAliveServer("ka1.example.test"));
}

// ------------------------------------------------------- add and delete

TEST_F(ManagerTest, AddRefusesInvalidAndDuplicateRecords) {
  auto both = lanDevice(1);
  both->setCloudDeviceInfo(cloudRecord(1));
  ZQError e;
  m.addDevice(both, &e);
  EXPECT_EQ(e.code, -1000);
  EXPECT_EQ(e.message, "未知错误");
  EXPECT_EQ(m.deviceInfoList.count(), 0);

  auto d = lanDevice(2);
  m.addDevice(d, &e);
  EXPECT_EQ(e.code, 0);
  EXPECT_EQ(m.deviceInfoList.count(), 1);
  EXPECT_TRUE(d->isUsingDevice());
  EXPECT_EQ(w.login->count("bind"), 1);

  ZQError again;
  m.addDevice(lanDevice(2), &again);
  EXPECT_EQ(again.code, -1000);
  EXPECT_EQ(again.message, "设备已存在");
  EXPECT_TRUE(w.logged("Add device => device already exists"));
  EXPECT_EQ(m.deviceInfoList.count(), 1);
}

// A LAN device added with no name is named, before its row is written, as
// it names itself, or with the form's default name when it names itself
// not at all; a name the user gave stays.
TEST_F(ManagerTest, ADeviceAddedWithoutANameTakesItsOwn) {
  const struct {
    const char *given, *own, *kept;
  } cases[] = {
      {"", "Front Door", "Front Door"}, {"", "", "我的设备"}, {"Gate", "Front Door", "Gate"}};
  int row = 40;
  for (const auto &c : cases) {
    SCOPED_TRACE(c.own);
    w.login->ownName = c.own;
    auto d = lanDevice(row++);
    d->localDeviceInfo()->deviceName = c.given;
    ZQError e;
    m.addDevice(d, &e);
    EXPECT_EQ(e.code, 0);
    EXPECT_EQ(d->getDeviceName(), c.kept);
  }
}

// A LAN device whose row cannot be written is logged out again and not
// listed; a full disk is told as such, not as an unknown error.
TEST_F(ManagerTest, ARowThatCannotBeWrittenSaysWhy) {
  const struct {
    bool diskFull;
    int32_t code;
    const char *message;
  } cases[] = {{true, 1263, "磁盘空间不足，设备未能保存"}, {false, -1000, "未知错误"}};
  int row = 20;
  for (const auto &c : cases) {
    SCOPED_TRACE(c.message);
    w.stores->insertFails = true;
    w.stores->diskFull = c.diskFull;
    ZQError e;
    auto d = lanDevice(row++);
    m.addDevice(d, &e);
    EXPECT_EQ(e.code, c.code);
    EXPECT_EQ(e.message, c.message);
    EXPECT_EQ(w.login->count("logout " + d->deviceId()), 1);
    EXPECT_EQ(m.deviceInfoList.count(), 0);
  }
}

// Stores that can only be read would keep no row: the device is refused
// before its login (and its channels' play), saying why.
TEST_F(ManagerTest, ADeviceIsNotAddedToStoresThatCanOnlyBeRead) {
  w.stores->readOnly = true;
  w.stores->insertFails = true;
  ZQError e;
  auto d = lanDevice(30);
  m.addDevice(d, &e);
  EXPECT_EQ(e.code, -1000);
  EXPECT_EQ(e.message, "应用的数据库只能读取，设备无法保存");
  EXPECT_EQ(w.login->count("login " + d->deviceId()), 0);
  EXPECT_EQ(w.login->count("logout " + d->deviceId()), 0);
  EXPECT_EQ(m.deviceInfoList.count(), 0);
  EXPECT_TRUE(w.logged("Add device => the database can only be read: the device is not added"));
}

TEST_F(ManagerTest, FailedLoginAddsNothingAndKeepsTheCode) {
  w.login->code = 11600;
  w.login->message = "offline(11600)";
  ZQError e;
  m.addDevice(cloudDevice(1), &e);
  EXPECT_EQ(e.code, 11600);
  EXPECT_EQ(e.message, "offline(11600)");
  EXPECT_EQ(m.deviceInfoList.count(), 0);
}

TEST_F(ManagerTest, DeviceListedDuringItsLoginIsLoggedOutAndItsRowDropped) {
  auto d = lanDevice(3);
  w.login->duringLogin = [&] {
    w.login->duringLogin = nullptr;
    m.addDeviceToDeviceInfolistWithLog(lanDevice(3));
  };
  ZQError e;
  m.addDevice(d, &e);
  EXPECT_EQ(e.code, -1000);
  EXPECT_EQ(e.message, "设备已存在");
  EXPECT_EQ(m.deviceInfoList.count(), 1);
  EXPECT_EQ(w.login->count("logout 3"), 1);
  EXPECT_TRUE(w.stores->has("lanrow 3"));
  EXPECT_FALSE(d->isUsingDevice());
}

TEST_F(ManagerTest, QuickAddDeviceIsLoggedInButNotListed) {
  auto q = cloudDevice(4);
  q->cloudDeviceInfo()->isFastAddDevice = true;
  ZQError e;
  m.addDevice(q, &e);
  EXPECT_EQ(e.code, 0);
  EXPECT_EQ(m.deviceInfoList.count(), 0);
  EXPECT_FALSE(q->isUsingDevice());
}

TEST_F(ManagerTest, DeleteClearsEveryStoreOfTheDevice) {
  auto vms = cloudDevice(8);
  vms->cloudDeviceInfo()->DVRType = 2;
  auto lan = lanDevice(9);
  m.addDevice(vms, nullptr);
  m.addDevice(lan, nullptr);
  m.deleteDevice(vms, false);
  m.deleteDevice(lan, true);
  for (const char *c : {"alarms SN8", "channels SN8", "vms SN8", "thumb 9", "lanrow 9", "alarms 9",
                        "channels 9", "favourites 9"})
    EXPECT_TRUE(w.stores->has(c)) << c;
  EXPECT_FALSE(w.stores->has("favourites SN8"));
  EXPECT_FALSE(w.stores->has("thumb SN8"));
  EXPECT_EQ(m.deviceInfoList.count(), 0);
  EXPECT_EQ(m.deviceInfoByDeviceOnlyId(vms->deviceOnlyId()), nullptr);
  EXPECT_EQ(w.login->count("logout"), 2);
  EXPECT_EQ(m.usingCloudDevices.count() + m.usingLocalDevices.count(), 0);
}

TEST_F(ManagerTest, DeleteAllCloudDevicesKeepsLanAndQuickAdd) {
  auto q = cloudDevice(40);
  q->cloudDeviceInfo()->isFastAddDevice = true;
  m.addDeviceToDeviceInfolistWithLog(lanDevice(1));
  for (int i = 0; i < 3; ++i) m.addDeviceToDeviceInfolistWithLog(cloudDevice(i + 10));
  m.addDeviceToDeviceInfolistWithLog(q);
  m.deleteAllCloudDevice();
  EXPECT_EQ(m.deviceInfoList.count(), 2);
  EXPECT_FALSE(m.doDelDevice);
  EXPECT_FALSE(w.stores->has("favourites SN10"));

  FakeWorld empty;
  empty.mgr->deleteAllCloudDevice();
  EXPECT_FALSE(empty.mgr->doDelDevice);
}

// -------------------------------------------------------- devices in use

TEST_F(ManagerTest, MarkUsingKeepsDemoOutAndDevicesOnce) {
  auto demo = lanDevice(1, true), d = lanDevice(2);
  m.markUsingDevice(demo);
  m.markUsingDevice(d);
  m.markUsingDevice(d);
  EXPECT_EQ(m.usingLocalDevices.count(), 1);
  EXPECT_FALSE(demo->isUsingDevice());
  auto q = cloudDevice(3);
  q->cloudDeviceInfo()->isFastAddDevice = true;
  m.markUsingDevice(q);
  EXPECT_EQ(m.usingLocalDevices.count(), 2);
  m.dismarkUsingDevice(q);
  EXPECT_EQ(m.usingLocalDevices.count(), 1);
  EXPECT_FALSE(q->isUsingDevice());
}

TEST_F(ManagerTest, The65thDeviceEvictsOneThatNeedsNoKeeping) {
  std::vector<std::shared_ptr<ZQDeviceInfoBean>> devs;
  for (int i = 0; i < 64; ++i) {
    devs.push_back(lanDevice(i + 1));
    m.markUsingDevice(devs.back());
  }
  devs[0]->setIsOpenVoiceIntercom(true);  // kept: two-way audio is open
  auto newcomer = lanDevice(100);
  m.markUsingDevice(newcomer);
  EXPECT_EQ(m.usingLocalDevices.count(), 64);
  EXPECT_FALSE(devs[1]->isUsingDevice());
  EXPECT_TRUE(devs[0]->isUsingDevice());
  EXPECT_EQ(w.login->count("logout 2"), 1);
  EXPECT_EQ(m.usingLocalDevices.objectAtIndex(63), newcomer);
}

TEST_F(ManagerTest, FullListOfKeptDevicesHandsTheAlarmLockToTheEngine) {
  std::vector<std::shared_ptr<ZQDeviceInfoBean>> devs;
  for (int i = 0; i < 64; ++i) {
    devs.push_back(cloudDevice(i + 1));
    devs.back()->setIsOpenVoiceIntercom(true);
    m.markUsingDevice(devs.back());
  }
  w.alarms->pushOn.insert(devs[5]->deviceId());
  auto kept = cloudDevice(200);
  kept->setIsOpenVoiceIntercom(true);
  m.markUsingDevice(kept);
  EXPECT_EQ(w.alarms->switched, std::vector<std::string>{devs[5]->deviceId()});
  EXPECT_FALSE(devs[5]->isUsingDevice());
  EXPECT_TRUE(m.setAlarmLock.isLocked());  // until the engine answers, on its own thread
  std::thread([&] { w.alarms->pendingSwitches.at(0)(); }).join();
  EXPECT_FALSE(m.setAlarmLock.isLocked());
  // Nobody to evict: the list grows past its size.
  m.markUsingDevice(cloudDevice(201));
  EXPECT_EQ(m.usingCloudDevices.count(), 65);
}

// ---------------------------------------------------------- cloud refresh

TEST_F(ManagerTest, RefreshPagesAndCaps) {
  struct Case {
    int64_t count, pageSize;
    std::vector<int64_t> pages;
    int64_t listed;
  } cases[] = {{7, 3, {1, 2, 3}, 7},
               {12000, 1000, {1, 2, 3, 4, 5}, 5000},
               {5, 0, {1}, 0},
               {-3, 10, {}, 0},
               {10, -1, {}, 0}};
  for (const auto &c : cases) {
    FakeWorld f;
    f.api->count = c.count;
    f.api->pageSize = c.pageSize;
    f.mgr->updateCloudDeviceInfoAndChannelListOfAllCloudDeviceInfoListHttps();
    EXPECT_EQ(f.api->requestedPages, c.pages) << c.count << "/" << c.pageSize;
    EXPECT_EQ(f.mgr->deviceInfoList.count(), c.listed) << c.count;
    EXPECT_EQ(f.postedCount(zqnotice::kUpdateDeviceInfoListFinish), 1) << c.count;
    EXPECT_FALSE(f.mgr->reloadCloudDeviceLock.isLocked()) << c.count;
  }
}

TEST_F(ManagerTest, FailedPageAbandonsTheMergeWhateverTheOrder) {
  auto keep = cloudDevice(77);
  m.addDeviceToDeviceInfolistWithLog(keep);
  w.api->count = 7;
  w.api->pageSize = 3;
  w.api->failingPages = {2};
  w.api->answerAtOnce = false;
  m.updateCloudDeviceInfoAndChannelListOfAllCloudDeviceInfoListHttps();
  ASSERT_EQ(w.api->pending.size(), 3u);
  // A second start while this one runs asks for nothing and posts nothing.
  m.updateCloudDeviceInfoAndChannelListOfAllCloudDeviceInfoListHttps();
  EXPECT_EQ(w.api->countRequests, 1);
  w.api->pending[2]();
  w.api->pending[1]();
  EXPECT_EQ(w.postedCount(zqnotice::kUpdateDeviceInfoListFinish), 0);
  w.api->pending[0]();
  EXPECT_EQ(w.postedCount(zqnotice::kUpdateDeviceInfoListFinish), 1);
  EXPECT_EQ(m.deviceInfoList.count(), 1);  // no merge, nothing deleted
  EXPECT_EQ(m.deviceInfoList.objectAtIndex(0), keep);
  EXPECT_FALSE(m.reloadCloudDeviceLock.isLocked());
}

TEST_F(ManagerTest, MergeUpdatesInPlaceAndDeletesWhatTheAccountLost) {
  auto stays = cloudDevice(1), gone = cloudDevice(50), quick = cloudDevice(51);
  quick->cloudDeviceInfo()->isFastAddDevice = true;
  stays->setUserId(12);
  for (auto &d : {stays, gone, quick}) m.addDeviceToDeviceInfolistWithLog(d);
  w.api->count = 3;
  w.api->pageSize = 2;
  m.updateCloudDeviceInfoAndChannelListOfAllCloudDeviceInfoListHttps();
  EXPECT_EQ(m.deviceInfoByDeviceOnlyId(stays->deviceOnlyId()), stays);
  EXPECT_EQ(stays->userId(), 12);  // login state kept
  EXPECT_FALSE(stays->cloudDeviceInfo()->isCacheInfo);
  EXPECT_EQ(m.deviceInfoByDeviceOnlyId(gone->deviceOnlyId()), nullptr);
  EXPECT_NE(m.deviceInfoByDeviceOnlyId(quick->deviceOnlyId()), nullptr);
  for (const char *c : {"stream SN50 4", "fisheye SN50", "favourites SN50", "temp SN50"})
    EXPECT_TRUE(w.stores->has(c)) << c;
  EXPECT_TRUE(w.stores->has("zone " + gone->deviceOnlyId()));
  EXPECT_EQ(m.deviceInfoList.count(), 4);  // devices 0, 1, 2 and the quick-add one
}

TEST_F(ManagerTest, EmptyPageThatShouldHoldDevicesDeletesNothing) {
  auto old = cloudDevice(90);
  m.addDeviceToDeviceInfolistWithLog(old);
  w.api->count = 4;
  w.api->pageSize = 2;
  w.api->emptyPages = {2};
  m.updateCloudDeviceInfoAndChannelListOfAllCloudDeviceInfoListHttps();
  EXPECT_EQ(m.deviceInfoByDeviceOnlyId(old->deviceOnlyId()), old);
  EXPECT_EQ(m.deviceInfoList.count(), 3);
  EXPECT_EQ(w.postedCount(zqnotice::kUpdateDeviceInfoListFinish), 1);
}

TEST_F(ManagerTest, PagesOfAnEarlierRefreshAreNotReused) {
  w.api->count = 4;
  w.api->pageSize = 2;
  m.updateCloudDeviceInfoAndChannelListOfAllCloudDeviceInfoListHttps();
  EXPECT_EQ(m.segCount(), 2u);
  w.api->emptyPages = {2};
  m.updateCloudDeviceInfoAndChannelListOfAllCloudDeviceInfoListHttps();
  EXPECT_EQ(m.segCount(), 1u);
}

TEST_F(ManagerTest, RefreshEndsWithOneNotificationOnEveryPath) {
  struct Case {
    bool loggedIn, countFails;
    int64_t count;
  } cases[] = {{false, false, 3}, {true, true, 3}, {true, false, 0}};
  for (auto c : cases) {
    FakeWorld f;
    f.loggedIn = c.loggedIn;
    f.api->countFails = c.countFails;
    f.api->count = c.count;
    f.api->pageSize = 10;
    f.mgr->addDeviceToDeviceInfolistWithLog(cloudDevice(1));
    f.mgr->updateCloudDeviceInfoAndChannelListOfAllCloudDeviceInfoListHttps();
    EXPECT_EQ(f.postedCount(zqnotice::kUpdateDeviceInfoListFinish), 1);
    EXPECT_FALSE(f.mgr->reloadCloudDeviceLock.isLocked());
    EXPECT_EQ(f.mgr->deviceInfoList.count(), c.count == 0 ? 0 : 1);
  }
}

TEST_F(ManagerTest, ScanSurvivesConcurrentRemoval) {
  for (int i = 0; i < 200; ++i) m.addDeviceToDeviceInfolistWithLog(lanDevice(i + 1));
  std::thread t([&] {
    for (int i = 0; i < 200; ++i) m.deviceInfoList.removeLastObject();
  });
  for (int i = 0; i < 50; ++i) (void)m.deviceInfoByDeviceId("100000");
  t.join();
  EXPECT_EQ(m.deviceInfoByDeviceId("1"), nullptr);
}

TEST_F(ManagerTest, ReloadNotificationsSetTheFlag) {
  auto demo = lanDevice(1, true), d = lanDevice(2);
  m.postStartReloadDeviceNotification(false, d);
  EXPECT_TRUE(d->isReloadChannel());
  m.postFinishReloadDeviceNotification(true, demo, 0);
  m.postFinishReloadDeviceNotification(true, d, 0);
  EXPECT_FALSE(d->isReloadChannel());
  EXPECT_EQ(w.postedCount(zqnotice::kEventReloadDeviceEnd), 1);
  EXPECT_EQ(w.postedCount(zqnotice::kEventReloadDeviceStart), 0);
}

// ------------------------------------------------------- channel snapshot

namespace {

struct SnapshotTest : ManagerTest {
  std::vector<std::string> answers;
  std::shared_ptr<ZQDeviceInfoBean> dev = lanDevice(4);
  SnapshotTest() {
    m.addDeviceToDeviceInfolistWithLog(dev);
    auto ch = std::make_shared<ZQChannelInfoBean>();
    auto detail = std::make_shared<ZQChannelDetailInfoBean>();
    detail->setCameraThumFile("/home/app/Documents/CameraThumb/4/1.jpg");
    ch->setChannelDetailInfo(detail);
    w.snapshots->channel = ch;
  }
  std::function<void(const std::string &)> collect() {
    return [this](const std::string &a) { answers.push_back(a); };
  }
  void pictureWritten() {
    platform::NotificationCenter::defaultCenter().post(zqnotice::kGetLiveChannelScreenShotEnd);
  }
};

}  // namespace

TEST_F(SnapshotTest, PictureAnswersItsWebAddressOnce) {
  m.getLiveChannelScreenShot("4", 1, collect());
  EXPECT_TRUE(m.isTimeOut());
  EXPECT_TRUE(w.snapshots->channel->isStartCameraThumCaping());
  pictureWritten();
  EXPECT_EQ(answers,
            std::vector<std::string>{"http://127.0.0.1:8080/Documents/CameraThumb/4/1.jpg"});
  EXPECT_EQ(w.snapshots->stops, 1);
  w.timers.at(0).second();
  pictureWritten();
  EXPECT_EQ(answers.size(), 1u);
}

TEST_F(SnapshotTest, WebAddressStartsAtTheThumbnailFolder) {
  struct Case {
    const char *file;
    const char *want;
  };
  const std::vector<Case> cases = {
      {"/home/app/Documents/CameraThumb/4/1.jpg",
       "http://127.0.0.1:8080/Documents/CameraThumb/4/1.jpg"},
      // An app home inside a folder of that name.
      {"/home/u/Documents/talvex/Documents/CameraThumb/4/1.jpg",
       "http://127.0.0.1:8080/Documents/CameraThumb/4/1.jpg"},
      {"/home/app/Documents/CameraThumb/Documents/2.jpg",
       "http://127.0.0.1:8080/Documents/CameraThumb/Documents/2.jpg"},
      {"/home/app/Documents/Save/4.jpg", "http://127.0.0.1:8080/Documents/Save/4.jpg"},
      {"/tmp/4.jpg", "1"},
  };
  for (const auto &c : cases) {
    answers.clear();
    w.snapshots->channel->channelDetailInfo()->setCameraThumFile(c.file);
    m.getLiveChannelScreenShot("4", 1, collect());
    pictureWritten();
    EXPECT_EQ(answers, std::vector<std::string>{c.want}) << c.file;
  }
}

TEST_F(SnapshotTest, TimesOutOnceAfterThirtyVirtualSeconds) {
  m.getLiveChannelScreenShot("4", 1, collect());
  ASSERT_EQ(w.timers.size(), 1u);
  EXPECT_EQ(w.timers[0].first, 30);
  EXPECT_TRUE(answers.empty());
  w.timers[0].second();
  EXPECT_EQ(answers, std::vector<std::string>{"1"});
  EXPECT_FALSE(m.isTimeOut());
  w.timers[0].second();
  pictureWritten();
  EXPECT_EQ(answers.size(), 1u);
}

TEST_F(SnapshotTest, NewSnapshotEndsThePendingOneAndOldTimeOutLeavesItAlone) {
  std::vector<std::string> first;
  m.getLiveChannelScreenShot("4", 1, [&](const std::string &a) { first.push_back(a); });
  m.getLiveChannelScreenShot("4", 1, collect());
  EXPECT_EQ(first, std::vector<std::string>{"1"});
  EXPECT_EQ(w.snapshots->stops, 1);  // the first one's hidden stream
  w.timers.at(0).second();           // the first one's time-out
  EXPECT_TRUE(answers.empty());
  EXPECT_TRUE(m.isTimeOut());
  pictureWritten();
  ASSERT_EQ(answers.size(), 1u);
  EXPECT_NE(answers[0], "1");
  EXPECT_EQ(first.size(), 1u);
}

TEST_F(SnapshotTest, FailedStartOrUnknownDeviceAnswersOne) {
  w.snapshots->startCode = 11600;
  m.getLiveChannelScreenShot("4", 1, collect());
  m.getLiveChannelScreenShot("nope", 1, collect());
  EXPECT_EQ(answers, (std::vector<std::string>{"1", "1"}));
  EXPECT_FALSE(m.isTimeOut());
  EXPECT_EQ(w.snapshots->stops, 0);
}

// ------------------------------------------------------------------ reload

TEST_F(ManagerTest, ReloadAnswersByTheStateOfTheDevice) {
  auto both = lanDevice(1);
  both->setCloudDeviceInfo(cloudRecord(1));
  auto busy = lanDevice(2);
  busy->loginLock.lock();
  auto cloud = cloudDevice(3);
  struct Case {
    const char *name;
    std::shared_ptr<ZQDeviceInfoBean> device;
    int32_t loginCode;
    int32_t want;
    int endNotes;
  } cases[] = {
      {"no record", nullptr, 0, 1, 0},
      {"invalid", both, 0, 1, 0},
      {"demo", lanDevice(9, true), 0, 1, 0},
      {"busy", busy, 0, 2, 0},
      {"login fails", lanDevice(4), 11211, 1, 1},
      {"logs in", lanDevice(5), 0, 0, 1},
      {"cloud device logs in", cloud, 0, 0, 1},
  };
  for (auto &c : cases) {
    FakeWorld f;
    f.login->code = c.loginCode;
    std::vector<int32_t> results;
    f.mgr->reloadDeviceAndChannelList(c.device, true, [&](int32_t r) { results.push_back(r); });
    EXPECT_EQ(results, std::vector<int32_t>{c.want}) << c.name;
    EXPECT_EQ(f.postedCount(zqnotice::kEventReloadDeviceEnd), c.endNotes) << c.name;
    if (c.device && c.want != 2) {
      EXPECT_FALSE(c.device->loginLock.isLocked()) << c.name;
    }
  }
  EXPECT_TRUE(busy->loginLock.isLocked());  // still the other login's
}

TEST_F(ManagerTest, ReloadOfALoggedInDeviceInUseOnlyReadsItsChannels) {
  auto d = lanDevice(6);
  ZQError e;
  m.addDevice(d, &e);
  ASSERT_EQ(e.code, 0);
  int32_t result = -1;
  m.reloadDeviceAndChannelList(d, false, [&](int32_t r) { result = r; });
  EXPECT_EQ(result, 0);
  // The add's login, on the device's path; the reload logs in no more.
  EXPECT_EQ(w.login->count("login") + w.login->count("path"), 1);
  EXPECT_EQ(w.login->count("channels 6"), 1);
  EXPECT_EQ(w.postedCount(zqnotice::kEventReloadDeviceEnd), 0);
  w.login->refreshResult = 1;
  m.reloadDeviceAndChannelList(d, true, [&](int32_t r) { result = r; });
  EXPECT_EQ(result, 1);
  EXPECT_EQ(w.postedCount(zqnotice::kEventReloadDeviceEnd), 1);
}

// The app's instance takes the services it was handed before its first use;
// once it exists (or a maker was handed) nothing more is taken. In a process
// of its own: the instance is made once per process.
TEST(ZQDeviceInfoManagerShared, TakesTheServicesHandedBeforeItsFirstUse) {
  testsupport::InFreshProcess([]() -> const char * {
    int made = 0;
    auto maker = [&made] {
      ++made;
      ZQDeviceManagerServices s;
      s.keepAliveServerAllowList = {"ka.prepared.test"};
      return s;
    };
    if (ZQDeviceInfoManager::prepareSharedInstance(nullptr)) return "an empty maker was taken";
    if (!ZQDeviceInfoManager::prepareSharedInstance(maker)) return "the first maker was refused";
    if (ZQDeviceInfoManager::prepareSharedInstance(maker)) return "a second maker was taken";
    if (made != 0) return "the maker ran before the first use";
    ZQDeviceInfoManager &shared = ZQDeviceInfoManager::sharedInstance();
    if (made != 1) return "the maker did not run once at the first use";
    if (!shared.isAllowedKeepAliveServer("ka.prepared.test")) return "the services were not used";
    if (&ZQDeviceInfoManager::sharedInstance() != &shared || made != 1) return "a second instance";
    if (ZQDeviceInfoManager::prepareSharedInstance(maker)) return "a maker was taken afterwards";
    return nullptr;
  });
}

TEST_F(ManagerTest, DeviceStateReachesThePageOnTheMainThread) {
  auto device = std::make_shared<ZQDeviceInfoBean>();
  std::vector<std::shared_ptr<ZQDeviceInfoBean>> told;
  auto token = platform::NotificationCenter::defaultCenter().addObserver(
      "DEVICE_STATUS_CHANGED", [&](const platform::Notification &n) {
        told.push_back(n.userInfo.object<ZQDeviceInfoBean>("deviceInfo"));
      });
  m.updateJsDeviceInfo(nullptr);
  EXPECT_EQ(w.postedCount("DEVICE_STATUS_CHANGED"), 0) << "no record, nothing to tell";
  // Off the main thread the post goes through the main queue.
  m.updateJsDeviceInfo(device);
  EXPECT_EQ(w.postedCount("DEVICE_STATUS_CHANGED"), 1);
  EXPECT_TRUE(told.empty());
  // On it the observers hear it before the call returns.
  bool ran = false;
  platform::mainQueue()->async([&] {
    m.updateJsDeviceInfo(device);
    EXPECT_EQ(told.size(), 1u);
    ran = true;
  });
  ASSERT_TRUE(platform::mainQueue()->runUntil([&] { return ran; }, 5));
  ASSERT_EQ(told.size(), 1u);
  EXPECT_EQ(told[0], device);
  EXPECT_EQ(w.postedCount("DEVICE_STATUS_CHANGED"), 1);
}
