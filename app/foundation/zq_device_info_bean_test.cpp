#include "app/foundation/zq_device_info_bean.h"

#include <gtest/gtest.h>

#include <thread>

#include "app/foundation/zq_app_storage.h"
#include "app/foundation/zq_storage_test_support.h"
#include "app/foundation/zq_user_info_bean.h"

namespace {

using Device = std::shared_ptr<ZQDeviceInfoBean>;

struct DeviceBeanFixture {
  ScratchStorage scratch;
  ZQAppStorage store{*scratch.defaults};
  bool plentiful = false;
  DeviceBeanFixture() {
    ZQDeviceInfoBean::Environment e;
    e.storage = &store;
    e.isPlentifulModel = [this] { return plentiful; };
    e.loginInfoWithUserID = [](int32_t id) {
      return std::make_pair(std::string("10.0.0.") + std::to_string(id), 6000 + id);
    };
    ZQDeviceInfoBean::setEnvironment(e);
  }
  ~DeviceBeanFixture() { ZQDeviceInfoBean::setEnvironment({}); }
};

Device lan(int rowid, bool demo = false) {
  auto d = std::make_shared<ZQDeviceInfoBean>();
  auto l = std::make_shared<ZQLocalDeviceInfoBean>();
  l->rowid = rowid;
  l->isDemo = demo;
  l->deviceName = "lan" + std::to_string(rowid);
  l->ip = "192.168.1.10";
  l->port = 9000;
  d->setLocalDeviceInfo(l);
  return d;
}

Device cloud(const std::string &jq, const std::string &uid = "U") {
  auto d = std::make_shared<ZQDeviceInfoBean>();
  auto c = std::make_shared<ZQCloudDeviceInfoBean>();
  c->uid = uid;
  c->deviceJqName = jq;
  c->serialNumber = "SN" + jq;
  c->deviceName = "cloud " + jq;
  c->keepLivingState = "true";
  d->setCloudDeviceInfo(c);
  return d;
}

Device shared(const std::string &jq, uint64_t type, int32_t chl) {
  Device d = cloud(jq);
  auto s = std::make_shared<ZQShareDeviceInfoBean>();
  s->deviceShareType = type;
  s->shareChlId = chl;
  s->shareSourceShowName = "shown " + jq;
  d->setShareDeviceInfo(s);
  return d;
}

}  // namespace

TEST(ZQDeviceInfoBean, OriginsAndKeys) {
  DeviceBeanFixture f;
  Device quick = cloud("q");
  quick->cloudDeviceInfo()->isFastAddDevice = true;
  struct Case {
    const char *name;
    Device d;
    bool local, demo, cloud, quick, share, funcShare;
    int32_t type;
    std::string deviceId, onlyId, parent, shownName;
    uint64_t shareType;
  };
  const Case cases[] = {
      {"lan", lan(7), true, false, false, false, false, false, 2, "7", "7", "7", "lan7", 4},
      {"demo", lan(1, true), false, true, false, false, false, false, 0, "1", "1", "1", "lan1", 4},
      {"own cloud", cloud("J"), false, false, true, false, false, false, 0, "SNJ", "UJ", "UJ",
       "cloud J", 4},
      {"quick add", quick, false, false, true, true, false, false, 0, "fastSNq", "fastSNq", "Uq",
       "cloud q", 4},
      {"role share", shared("R", 0, 0), false, false, true, false, true, false, 1, "SNR", "UR",
       "UR", "shown R", 0},
      {"channel share", shared("C", 3, 5), false, false, true, false, true, true, 1, "UC5", "UC5",
       "UC5", "shown C", 3},
  };
  for (const auto &c : cases) {
    EXPECT_EQ(c.d->isLocalDevice(), c.local) << c.name;
    EXPECT_EQ(c.d->isDemoDevice(), c.demo) << c.name;
    EXPECT_EQ(c.d->isCloudDevice(), c.cloud) << c.name;
    EXPECT_EQ(c.d->isQuickAddDevice(), c.quick) << c.name;
    EXPECT_EQ(c.d->isShareDevice(), c.share) << c.name;
    EXPECT_EQ(c.d->isFuncShareDevice(), c.funcShare) << c.name;
    EXPECT_EQ(c.d->getDeviceType(), c.type) << c.name;
    EXPECT_EQ(c.d->deviceId(), c.deviceId) << c.name;
    EXPECT_EQ(c.d->deviceOnlyId(), c.onlyId) << c.name;
    EXPECT_EQ(c.d->getTempChannelParentDeviceId(), c.parent) << c.name;
    EXPECT_EQ(c.d->getDeviceName(), c.shownName) << c.name;
    EXPECT_EQ(c.d->deviceShareType(), c.shareType) << c.name;
  }
}

TEST(ZQDeviceInfoBean, AnEmptyRecordAnswersWithoutFailing) {
  DeviceBeanFixture f;
  ZQDeviceInfoBean d;
  EXPECT_TRUE(d.isCloudDevice());
  EXPECT_EQ(d.DVRType(), 6);
  EXPECT_EQ(d.getDeviceName(), "");
  EXPECT_EQ(d.description(), "未知设备");
  EXPECT_EQ(d.deviceShareType(), 4u);
  EXPECT_EQ(d.getCloudDevListOrder(), -1);
  EXPECT_FALSE(d.isSame(d));
  EXPECT_FALSE(d.isSupportFaceImport());
  EXPECT_FALSE(d.isSupportAlarmStorage());
  d.setDVRType(1);
  EXPECT_EQ(d.DVRType(), 6);
}

TEST(ZQDeviceInfoBean, AccessControlDeviceKeepsItsCloudKind) {
  DeviceBeanFixture f;
  Device d = cloud("door");
  d->cloudDeviceInfo()->DVRType = 10;
  EXPECT_EQ(d->DVRType(), 0);
  EXPECT_TRUE(d->isACSDevice());
  d->setDVRType(1);
  EXPECT_EQ(d->cloudDeviceInfo()->DVRType, 10);
  d->setIsACSDevice(false);
  EXPECT_TRUE(d->isACSDevice());
}

TEST(ZQDeviceInfoBean, DigestCountIsEightHexDigits) {
  const struct {
    int64_t start;
    const char *text;
  } cases[] = {{0, "00000001"},
               {9, "0000000a"},
               {15, "00000010"},
               {0xfffffffe, "ffffffff"},
               {0xffffffff, "100000000"}};
  for (const auto &c : cases) {
    ZQDeviceInfoBean d;
    d.setDigestAuthCounts(c.start);
    EXPECT_EQ(d.getZEZECommunictaCountsString(), c.text);
    EXPECT_EQ(d.digestAuthCounts(), c.start + 1);
  }
}

TEST(ZQDeviceInfoBean, ChallengeAndCountComeTogether) {
  ZQDeviceInfoBean d;
  d.setAuthDic({{"authorisedType", "Digest"}, {"nonce", "n1"}});
  std::string nc;
  EXPECT_EQ(d.authDicWithNextZEZECount(nc).at("nonce"), "n1");
  EXPECT_EQ(nc, "00000001");
  EXPECT_EQ(d.authDicWithNextZEZECount(nc).size(), 2u);
  EXPECT_EQ(nc, "00000002");
}

TEST(ZQDeviceInfoBean, ARequestReadsTheChallengeAgainOnlyWhenItChanged) {
  ZQDeviceInfoBean a, b;
  ZQDeviceInfoBean::AuthDic kept;
  uint64_t stamp = 0;
  uint32_t nc = 77;
  // The empty record a device starts with is the one a reader starts with.
  EXPECT_FALSE(a.authDicForRequest(kept, stamp, nc));
  EXPECT_EQ(stamp, 0u);
  EXPECT_EQ(nc, 77u);
  const ZQDeviceInfoBean::AuthDic digest{{"authorisedType", "Digest"}, {"nonce", "n1"}};
  a.setAuthDic(digest);
  EXPECT_TRUE(a.authDicForRequest(kept, stamp, nc));
  EXPECT_EQ(kept, digest);
  EXPECT_EQ(nc, 1u);
  const uint64_t first = stamp;
  EXPECT_NE(first, 0u);
  // Unchanged: not assigned again (what the reader made of it stays), the
  // count moves on.
  kept["mark"] = "kept";
  EXPECT_TRUE(a.authDicForRequest(kept, stamp, nc));
  EXPECT_EQ(stamp, first);
  EXPECT_EQ(kept.at("mark"), "kept");
  EXPECT_EQ(nc, 2u);
  // The same value in another record, or stored again, is another stamp.
  b.setAuthDic(digest);
  EXPECT_TRUE(b.authDicForRequest(kept, stamp, nc));
  EXPECT_EQ(kept, digest);
  EXPECT_NE(stamp, first);
  EXPECT_EQ(nc, 1u);
  a.setAuthDic({{"authorisedType", "Basic"}});
  nc = 5;
  EXPECT_FALSE(a.authDicForRequest(kept, stamp, nc));
  EXPECT_EQ(kept.at("authorisedType"), "Basic");
  EXPECT_EQ(nc, 5u);
  EXPECT_EQ(a.digestAuthCounts(), 2);
  // The count goes on the line as its low 32 bits.
  a.setAuthDic(digest);
  a.setDigestAuthCounts(0xffffffff);
  EXPECT_TRUE(a.authDicForRequest(kept, stamp, nc));
  EXPECT_EQ(nc, 0u);
}

TEST(ZQDeviceInfoBean, CloudRecordWithoutUidTakesTheAccountUid) {
  DeviceBeanFixture f;
  auto user = std::make_shared<ZQUserInfoBean>();
  user->uid = "ACC";
  f.store.writeUserInfo(user);
  Device d = cloud("J", "");
  EXPECT_EQ(d->deviceOnlyId(), "ACCJ");
  EXPECT_EQ(d->getTempChannelParentDeviceId(), "J");
}

TEST(ZQDeviceInfoBean, CloudLiveStreamTypeComesFromTheSettings) {
  DeviceBeanFixture f;
  Device d = cloud("J");
  EXPECT_EQ(d->liveStreamType(), 4);
  d->setLiveStreamType(1);
  EXPECT_EQ(d->liveStreamType(), 4);
  f.store.writeCloudDeviceLiveStreamType(2, *d);
  EXPECT_EQ(d->liveStreamType(), 2);
  Device l = lan(3);
  l->setLiveStreamType(1);
  EXPECT_EQ(l->liveStreamType(), 1);
  EXPECT_EQ(l->localDeviceInfo()->liveStreamType, 1);
  EXPECT_EQ(d->recordingStreamType(), 3);
  d->setRecordingStreamType(1);
  EXPECT_EQ(d->recordingStreamType(), 1);
}

TEST(ZQDeviceInfoBean, ShownOnlineState) {
  DeviceBeanFixture f;
  Device demo = lan(1, true), l = lan(2), c = cloud("J"), off = cloud("K"), chl = shared("S", 3, 2);
  off->cloudDeviceInfo()->keepLivingState = "false";
  chl->shareDeviceInfo()->isFuncShareChlOffline = true;
  struct Case {
    int64_t network;
    bool plentiful, lanLoggedIn;
    bool demo, lan, cloud, off, channelOff;
  };
  const Case cases[] = {
      // Without a route beyond the LAN, a device added by its address is as
      // its login says.
      {0, false, true, true, true, false, false, false},
      {0, false, false, true, false, false, false, false},
      {-1, false, false, true, false, true, false, false},
      {1, false, true, true, true, true, false, false},
      {1, true, false, true, true, true, false, false},
  };
  for (const auto &k : cases) {
    f.store.networkStatus = k.network;
    f.plentiful = k.plentiful;
    l->setUserId(k.lanLoggedIn ? 0 : -1);
    EXPECT_EQ(demo->isShowDeviceOnLine(), k.demo) << k.network;
    EXPECT_EQ(l->isShowDeviceOnLine(), k.lan) << k.network;
    EXPECT_EQ(c->isShowDeviceOnLine(), k.cloud) << k.network;
    EXPECT_EQ(off->isShowDeviceOnLine(), k.off) << k.network;
    EXPECT_EQ(chl->isShowDeviceOnLine(), k.channelOff) << k.network;
  }
}

TEST(ZQDeviceInfoBean, ReachabilityAsItBearsOnTheDevice) {
  DeviceBeanFixture f;
  Device demo = lan(1, true), l = lan(2), c = cloud("J"), s = shared("S", 3, 2);
  struct Case {
    int64_t network;
    int64_t demo, lan, cloud, share;
  };
  // No route beyond the LAN leaves a device added by its address to its
  // own login; the others need the network.
  const Case cases[] = {{0, 0, -1, 0, 0}, {-1, -1, -1, -1, -1}, {1, 1, 1, 1, 1}, {2, 2, 2, 2, 2}};
  for (const auto &k : cases) {
    SCOPED_TRACE(k.network);
    EXPECT_EQ(demo->reachabilityFor(k.network), k.demo);
    EXPECT_EQ(l->reachabilityFor(k.network), k.lan);
    EXPECT_EQ(c->reachabilityFor(k.network), k.cloud);
    EXPECT_EQ(s->reachabilityFor(k.network), k.share);
    EXPECT_EQ(l->isReachableWith(k.network), k.lan != 0);
    EXPECT_EQ(c->isReachableWith(k.network), k.cloud != 0);
  }
}

TEST(ZQDeviceInfoBean, HNVRNeedsAnAccessMarker) {
  DeviceBeanFixture f;
  Device c = cloud("J");
  c->cloudDeviceInfo()->DVRType = 3;
  c->cloudDeviceInfo()->firmwareVersion = "V5-HN-1";
  EXPECT_FALSE(c->isHNVRDevice());
  f.store.writeSDK3AccessFlag("");
  EXPECT_TRUE(c->isHNVRDevice());
  c->cloudDeviceInfo()->DVRType = 1;
  EXPECT_FALSE(c->isHNVRDevice());
  f.store.writeSDK3AccessFlag("HN");
  EXPECT_TRUE(c->isHNVRDevice());
  Device l = lan(4);
  l->setFirmwareVersion("X-HN");
  EXPECT_TRUE(l->isHNVRDevice());
}

TEST(ZQDeviceInfoBean, LoggedInOnTheDevicePath) {
  DeviceBeanFixture f;
  Device func = shared("F", 2, 0);
  struct Case {
    const char *sdk;
    int32_t userId;
    bool handle1;
    bool answer;
  };
  const Case cases[] = {{"SDK2", 0, false, true},
                        {"SDK2", -1, true, false},
                        {"SDK3", -1, true, true},
                        {"SDK3", 0, false, false},
                        {"VMSSDK", 0, true, false}};
  int token = 0;
  for (const auto &c : cases) {
    func->setSdkType(c.sdk);
    func->setUserId(c.userId);
    func->setUserId1(c.handle1 ? &token : nullptr);
    EXPECT_EQ(func->isDeviceSDKLoggedIn(), c.answer) << c.sdk << c.userId;
  }
  Device vms = cloud("V");
  vms->cloudDeviceInfo()->DVRType = 2;
  vms->setUserId(0);
  EXPECT_FALSE(vms->isDeviceSDKLoggedIn());
  vms->setUserId2(&token);
  EXPECT_TRUE(vms->isDeviceSDKLoggedIn());
}

TEST(ZQDeviceInfoBean, NeedSaveTemp) {
  DeviceBeanFixture f;
  f.store.networkStatus = 1;
  Device mine = cloud("J"), fresh = cloud("J");
  mine->setCloudDevListOrder(3);
  fresh->setCloudDevListOrder(-1);
  EXPECT_FALSE(mine->needSaveTemp(*fresh));
  fresh->setCloudDevListOrder(3);
  EXPECT_FALSE(mine->needSaveTemp(*fresh));
  fresh->setCloudDevListOrder(4);
  EXPECT_TRUE(mine->needSaveTemp(*fresh));
  fresh->setCloudDevListOrder(-1);
  fresh->cloudDeviceInfo()->deviceName = "renamed";
  EXPECT_TRUE(mine->needSaveTemp(*fresh));
  fresh->cloudDeviceInfo()->deviceName = mine->getDeviceName();
  fresh->cloudDeviceInfo()->keepLivingState = "false";
  EXPECT_TRUE(mine->needSaveTemp(*fresh));
}

TEST(ZQDeviceInfoBean, HostNameWifiAndLoginCopy) {
  DeviceBeanFixture f;
  Device l = lan(2);
  EXPECT_EQ(l->deviceHostName(), "192.168.1.10:9000");
  l->localDeviceInfo()->deviceTranslateIp = "1.2.3.4";
  l->localDeviceInfo()->deviceTranslateport = 81;
  EXPECT_EQ(l->deviceHostName(), "1.2.3.4:81");
  Device c = cloud("J");
  c->setSdkType("SDK3");
  c->setDeviceIp("5.6.7.8");
  c->setDevicePort(80);
  EXPECT_EQ(c->deviceHostName(), "5.6.7.8:80");
  c->setSdkType("SDK2");
  c->setUserId(4);
  EXPECT_EQ(c->deviceHostName(), "10.0.0.4:6004");

  ZQDeviceInfoBean none;
  EXPECT_EQ(none.getWifiSignal(), 0);
  EXPECT_EQ(none.getWifiName(), "");
  none.setWiFiSignal(3, "x");
  c->setWiFiSignal(70, "home");
  EXPECT_EQ(c->getWifiSignal(), 70);
  EXPECT_EQ(c->cloudDeviceInfo()->wifiName, "home");

  Device shown = shared("F", 2, 0);
  shown->funcShareInfoUpdateLoginResultInfo(*c);
  EXPECT_EQ(shown->userId(), 4);
  EXPECT_EQ(shown->deviceIp(), "5.6.7.8");
  EXPECT_TRUE(shown->alreadyLoginFlag());
}

TEST(ZQDeviceInfoBean, KeepUsingWhileAChannelPlays) {
  DeviceBeanFixture f;
  Device c = cloud("J");
  EXPECT_FALSE(c->needKeepUsing());
  auto channel = std::make_shared<ZQChannelInfoBean>();
  c->setChannelList({channel});
  channel->setIsChannelRecording(true);
  EXPECT_TRUE(c->needKeepUsing());
  channel->setIsChannelRecording(false);
  c->setIsOpenVoiceIntercom(true);
  EXPECT_TRUE(c->needKeepUsing());
}

TEST(ZQDeviceInfoBean, ReadersOnOtherThreadsSeeWholeValues) {
  DeviceBeanFixture f;
  Device d = cloud("J");
  std::thread writer([&] {
    for (int i = 0; i < 2000; ++i) {
      d->setSdkType(i % 2 ? "SDK2" : "SDK3");
      d->setChannelList({std::make_shared<ZQChannelInfoBean>()});
    }
  });
  for (int i = 0; i < 2000; ++i) {
    std::string s = d->sdkType();
    EXPECT_TRUE(s.empty() || s == "SDK2" || s == "SDK3");
    EXPECT_LE(d->channelList().size(), 1u);
    EXPECT_EQ(d->deviceOnlyId(), "UJ");
  }
  writer.join();
}
