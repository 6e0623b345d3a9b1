// The manager's services on single devices and on the whole list.

#include <gtest/gtest.h>

#include <thread>

#include "app/device_manager/zq_device_manager_test_support.h"
#include "app/foundation/zq_app_storage.h"
#include "app/foundation/zq_config_records.h"
#include "app/foundation/zq_data_base.h"
#include "app/foundation/zq_storage_test_support.h"
#include "app/system/zq_channel_info_manger.h"

using namespace device_test;

namespace {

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

struct ServicesTest : ::testing::Test {
  Env env;
  FakeWorld w;
  ZQDeviceInfoManager &m = *w.mgr;
};

// A cloud device of kind `type`, logged in or not.
std::shared_ptr<ZQDeviceInfoBean> kind(int n, int32_t type, bool loggedIn) {
  auto d = cloudDevice(n);
  d->cloudDeviceInfo()->DVRType = type;
  if (loggedIn) {
    static int handle;
    if (type == 2)
      d->setUserId2(&handle);
    else
      d->setUserId(n);
  }
  return d;
}

}  // namespace

TEST_F(ServicesTest, StatisticsCountEachKindOnce) {
  struct Case {
    const char *name;
    std::vector<std::shared_ptr<ZQDeviceInfoBean>> list, controls;
    std::string want;
  };
  auto funcShare = kind(20, 0, true);
  auto share = std::make_shared<ZQShareDeviceInfoBean>();
  share->deviceShareType = 1;
  funcShare->setShareDeviceInfo(share);
  funcShare->setSdkType("SDK2");  // a show record is logged in on its path
  std::vector<Case> cases = {
      {"empty", {}, {}, "NVR:0;IPC:0;VMS:0;DVR:0;unknown:0;off:0"},
      {"demo, NVR, IPC off, VMS",
       {lanDevice(9999, true), kind(1, 1, true), kind(2, 0, false), kind(3, 2, true)},
       {},
       "NVR:2;IPC:0;VMS:1;DVR:0;unknown:0;off:1"},
      {"other kinds are unknown",
       {kind(4, 7, true), kind(5, 0, true)},
       {},
       "NVR:0;IPC:1;VMS:0;DVR:0;unknown:1;off:0"},
      {"function share counted by its control record",
       {funcShare},
       {kind(21, 2, true), kind(22, 1, true), kind(23, 0, false)},
       "NVR:1;IPC:0;VMS:0;DVR:0;unknown:1;off:1"},
  };
  for (auto &c : cases) {
    FakeWorld f;
    for (auto &d : c.list) f.mgr->addDeviceToDeviceInfolistWithLog(d);
    EXPECT_EQ(f.mgr->getAllDevicesTypeAndCounts(c.controls), c.want) << c.name;
  }
}

TEST_F(ServicesTest, DynamicPasswordFollowsTheCloudClockInThirtySecondWindows) {
  auto d = cloudDevice(1);
  auto c = d->cloudDeviceInfo();
  c->encryptionKey = "key1";
  c->setCloudTime("1000", 0);
  m.addDeviceToDeviceInfolistWithLog(d);

  // 1000 + 100 s of uptime = 1100, taken down to 1080.
  const std::string want = "97df785f1bf6320dd16f1f48338b7f19";
  EXPECT_EQ(m.getDynamicPasswordWithDeviceInfo(d, 100), want);
  EXPECT_EQ(c->cloudTime(), std::make_pair(std::string("1100"), int64_t{100}));
  // Same window of the advanced clock: same text; a later window: another.
  EXPECT_EQ(m.getDynamicPasswordWithDeviceInfo(d, 105), want);
  EXPECT_NE(m.getDynamicPasswordWithDeviceInfo(d, 115), want);

  // A record of the same cloud device finds the listed one.
  auto twin = std::make_shared<ZQDeviceInfoBean>();
  twin->setCloudDeviceInfo(cloudRecord(1));
  EXPECT_EQ(twin->cloudDeviceInfo()->cloudUTC, "");
  EXPECT_EQ(m.getDynamicPasswordWithDeviceInfo(twin, 115).size(), 32u);

  // Not a cloud device of the list: nothing.
  EXPECT_EQ(m.getDynamicPasswordWithDeviceInfo(cloudDevice(2), 100), "");
  EXPECT_EQ(m.getDynamicPasswordWithDeviceInfo(lanDevice(3), 100), "");
  EXPECT_EQ(m.getDynamicPasswordWithDeviceInfo(nullptr, 100), "");
}

TEST_F(ServicesTest, UnreadableCloudTimeCountsAsZero) {
  auto d = cloudDevice(1);
  d->cloudDeviceInfo()->setCloudTime("12x", 0);
  m.addDeviceToDeviceInfolistWithLog(d);
  EXPECT_EQ(m.getDynamicPasswordWithDeviceInfo(d, 40).size(), 32u);
  EXPECT_EQ(d->cloudDeviceInfo()->cloudTime().first, "40");
}

TEST_F(ServicesTest, ConcurrentCallersNeverCountAnIntervalTwice) {
  auto d = cloudDevice(1);
  auto c = d->cloudDeviceInfo();
  c->setCloudTime("1000", 0);
  m.addDeviceToDeviceInfolistWithLog(d);
  std::vector<std::thread> threads;
  for (int t = 0; t < 8; ++t)
    threads.emplace_back([&, t] {
      for (int i = 1; i <= 500; ++i) m.getDynamicPasswordWithDeviceInfo(d, i * 8 + t);
    });
  for (auto &t : threads) t.join();
  // The steps telescope: the cloud clock stays 1000 ahead of the last uptime.
  auto [utc, run] = c->cloudTime();
  EXPECT_EQ(std::stoll(utc), 1000 + run);
}

namespace {

std::shared_ptr<ZQChannelInfoBean> channelOf(const std::string &deviceId, int index) {
  auto ch = std::make_shared<ZQChannelInfoBean>();
  ch->setDeviceId(deviceId);
  ch->channelDetailInfo()->setChannelIndex(index);
  return ch;
}

struct ChannelStore {
  ZQChannelInfoManger store;
  ChannelStore() { ZQChannelInfoManger::setShareInstance(&store); }
  ~ChannelStore() { ZQChannelInfoManger::setShareInstance(nullptr); }
};

}  // namespace

TEST_F(ServicesTest, OnlyDemoChannelsAreMarkedPlaying) {
  auto demo = lanDevice(9999, true);
  auto lan = lanDevice(1);
  m.addDeviceToDeviceInfolistWithLog(demo);
  m.addDeviceToDeviceInfolistWithLog(lan);
  auto d1 = channelOf(demo->deviceId(), 1), l1 = channelOf(lan->deviceId(), 1),
       orphan = channelOf("nowhere", 1);
  m.liveingOrRecordPlayingChannelList({d1, l1, orphan, nullptr}, true, true);
  m.liveingOrRecordPlayingChannelList({d1, l1}, false, true);
  EXPECT_TRUE(d1->channelDetailInfo()->isHasDemoPlayingLiveing());
  EXPECT_TRUE(d1->channelDetailInfo()->isHasDemoPlayingRecord());
  for (auto &ch : {l1, orphan}) {
    EXPECT_FALSE(ch->channelDetailInfo()->isHasDemoPlayingLiveing());
    EXPECT_FALSE(ch->channelDetailInfo()->isHasDemoPlayingRecord());
  }
  m.liveingOrRecordPlayingChannelList({d1}, true, false);
  EXPECT_FALSE(d1->channelDetailInfo()->isHasDemoPlayingLiveing());
  EXPECT_TRUE(d1->channelDetailInfo()->isHasDemoPlayingRecord());
}

TEST_F(ServicesTest, DemoPlayingFlagsFollowItsChannels) {
  struct Case {
    const char *name;
    bool live, record, streaming, cdn;
    bool wantPlaying, wantRecord;
  };
  const Case cases[] = {
      {"nothing plays", false, false, true, false, false, false},
      {"live with a stream", true, false, true, false, true, false},
      {"live from the CDN", true, false, true, true, false, false},
      {"live without a stream", true, false, false, false, false, false},
      {"playback with a stream", false, true, true, true, false, true},
      {"playback without a stream", false, true, false, false, false, false},
  };
  for (auto &c : cases) {
    ChannelStore cs;
    auto demo = lanDevice(9999, true);
    demo->localDeviceInfo()->isDemoSuppurtCdn = c.cdn;
    // Stale flags are cleared when nothing plays.
    demo->localDeviceInfo()->isDemoPlaying = true;
    demo->localDeviceInfo()->isDemoPlayingRecord = true;
    auto idle = channelOf(demo->deviceId(), 1), ch = channelOf(demo->deviceId(), 2);
    ch->channelDetailInfo()->setIsHasDemoPlayingLiveing(c.live);
    ch->channelDetailInfo()->setIsHasDemoPlayingRecord(c.record);
    static int handle;
    if (c.streaming) ch->previewInfoBean()->setStreamHandle1(&handle);
    cs.store.addChannelInfoList({idle, ch});
    m.isStartLiveingOrRecord(demo);
    EXPECT_EQ(demo->localDeviceInfo()->isDemoPlaying, c.wantPlaying) << c.name;
    EXPECT_EQ(demo->localDeviceInfo()->isDemoPlayingRecord, c.wantRecord) << c.name;
  }
}

TEST(ManagerSettings, StoredValuesReplaceTheDefaults) {
  ScratchStorage s;
  ZQDeviceManagerServices fresh;
  ZQDeviceManagerServices::applySettings(fresh, *s.defaults);
  EXPECT_EQ(fresh.demoDevicePassword, "Qarbulex847");
  EXPECT_TRUE(fresh.keepAliveServerAllowList.empty());

  s.defaults->set(ZQDeviceManagerServices::kKeepAliveAllowListKey,
                  platform::Value(platform::Value::Array{platform::Value(std::string("ka.test")),
                                                         platform::Value(std::string(""))}));
  s.defaults->set(ZQDeviceManagerServices::kDemoServerAddressKey,
                  platform::Value(std::string("127.0.0.9")));
  s.defaults->set(ZQDeviceManagerServices::kDemoDevicePasswordKey,
                  platform::Value(std::string("other")));
  ZQDeviceManagerServices::applySettings(fresh, s.restart());
  EXPECT_EQ(fresh.keepAliveServerAllowList, std::vector<std::string>{"ka.test"});
  EXPECT_EQ(fresh.demoServerAddress, "127.0.0.9");
  EXPECT_EQ(fresh.demoDevicePassword, "other");
}

TEST_F(ServicesTest, DemoRowsAreRewrittenFromTheSettings) {
  struct Case {
    const char *name;
    bool stored;
    const char *cdnSupport;
    bool english, wantCdn;
  };
  const Case cases[] = {
      {"CDN on", true, "true", false, true},
      {"CDN on but English", true, "true", true, false},
      {"CDN off", true, "false", false, false},
      {"no configuration", false, "", false, false},
  };
  for (auto &c : cases) {
    ScratchStorage s;
    ZQAppStorage store{*s.defaults};
    ZQDataBase db(s.folder.path());
    ZQLocalDeviceInfoDao dao(db);
    auto demoRow = std::make_shared<ZQLocalDeviceInfoBean>();
    demoRow->isDemo = true;
    demoRow->ip = "10.0.0.1";
    auto lanRow = std::make_shared<ZQLocalDeviceInfoBean>();
    lanRow->ip = "10.0.0.2";
    lanRow->port = 80;
    ASSERT_TRUE(dao.insertLocalDeviceInfo(demoRow));
    ASSERT_TRUE(dao.insertLocalDeviceInfo(lanRow));
    if (c.stored) {
      ZQCdnDemoChannelInfo cdn;
      cdn.cdnSupport = c.cdnSupport;
      cdn.demoChannelurl01 = "rtsp://127.0.0.1/a";
      cdn.demoChannelurl02 = "rtsp://127.0.0.1/b";
      store.writeCdnDemoInfo(&cdn);
    }
    store.isUpdateDemoDevInfo = true;

    FakeWorld f;
    auto listed = lanDevice(demoRow->rowid, true);
    f.mgr->addDeviceToDeviceInfolistWithLog(listed);
    ChannelStore cs;
    std::string id = std::to_string(demoRow->rowid);
    auto ch1 = channelOf(id, 1), ch2 = channelOf(id, 2), ch3 = channelOf(id, 3);
    ch3->channelDetailInfo()->setDemoChannelurl("kept");
    cs.store.addChannelInfoList({ch1, ch2, ch3});

    f.mgr->updateDemoDeviceInfo(dao, store, c.english);

    auto rows = dao.allLocalDeviceInfoList();
    ASSERT_EQ(rows.size(), 2u);
    auto &demo = rows[0]->isDemo ? rows[0] : rows[1];
    auto &lan = rows[0]->isDemo ? rows[1] : rows[0];
    EXPECT_EQ(demo->ip, "127.0.0.1") << c.name;
    EXPECT_EQ(demo->port, 50080);
    EXPECT_EQ(demo->password, "Qarbulex847");
    EXPECT_EQ(demo->liveStreamType, 2);
    EXPECT_EQ(demo->sdkTypeProtocol, "SDK2");
    EXPECT_EQ(demo->isDemoSuppurtCdn, c.wantCdn) << c.name;
    EXPECT_EQ(lan->ip, "10.0.0.2");
    EXPECT_EQ(lan->port, 80);
    EXPECT_EQ(listed->localDeviceInfo()->isDemoSuppurtCdn, c.wantCdn) << c.name;
    EXPECT_FALSE(store.isUpdateDemoDevInfo);
    EXPECT_EQ(ch1->channelDetailInfo()->demoChannelurl(), c.stored ? "rtsp://127.0.0.1/a" : "");
    EXPECT_EQ(ch2->channelDetailInfo()->demoChannelurl(), c.stored ? "rtsp://127.0.0.1/b" : "");
    EXPECT_EQ(ch3->channelDetailInfo()->demoChannelurl(), "kept");
    for (auto &line : f.logs) EXPECT_EQ(line.find("Qarbulex847"), std::string::npos) << line;
  }
}
