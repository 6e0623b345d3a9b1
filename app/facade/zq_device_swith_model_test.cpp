// ZQDeviceSwithModel: the entry of a new P2P login, the move of a device
// record to it, and the live stream switch thread. The panes and the live
// model's switch streams are fakes here, the pauses are recorded and
// instant; the last tests log one device in twice (tools/zeze_sim.py,
// tools/vmp_sim.py) for a real old and new login.
#include "app/facade/zq_device_swith_model.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "app/device_manager/zq_device_info_manager.h"
#include "app/facade/zq_facade_neighbours.h"
#include "app/facade/zq_sdk.h"
#include "app/facade/zq_sdk_live.h"
#include "app/facade/zq_talvex_sdk.h"
#include "app/facade/zq_talvex_sdk_live.h"
#include "app/foundation/zq_app_storage.h"
#include "app/foundation/zq_public_util.h"
#include "app/foundation/zq_share_device_info_bean.h"
#include "app/foundation/zq_storage_test_support.h"
#include "platform/foundation/logger.h"
#include "sdk/api/talvex_sdk_api.h"
#include "sdk/zeze/zeze_sim_test_support.h"
#include "testsupport/peer_process.h"
#include "vextal/base/sdk_client.h"
#include "vextal/base/vextal_sdk_api.h"
#include "vextal/core/vmp_sim_ops_test_support.h"

namespace {

using Device = ZQDeviceSwithModel::Device;
using Channel = ZQDeviceSwithModel::Channel;
using Pane = ZQDeviceSwithModel::Pane;

// Handles that name nothing in either SDK: their logouts fail harmlessly.
char oldLogin, newLogin, oldStream1, oldStream2;
void *const kOld = &oldLogin;
void *const kNew = &newLogin;

class SwithModel : public ::testing::Test {
 public:
  static void SetUpTestSuite() { ASSERT_TRUE(TALVEX_Init()); }
  static void TearDownTestSuite() { TALVEX_Cleanup(); }

  void SetUp() override {
    ZQPublicUtil::useStorage(&store_);
    ZQDeviceInfoManager::setLogOutDevicequeue([](std::function<void()> work) { work(); });
    platform::Logger::setSink([this](platform::LogLevel, const std::string &line) {
      std::lock_guard<std::mutex> g(lock_);
      lines_.push_back(line);
    });
    ZQDeviceSwithModel::setPause([this](double seconds) {
      std::function<void()> hook;
      {
        std::lock_guard<std::mutex> g(lock_);
        pauses_.push_back(seconds);
        hook = onPause;
      }
      if (hook) hook();
    });
    ZQFacadeNeighbours n;
    n.getLiveCellList = [this] {
      std::lock_guard<std::mutex> g(lock_);
      return live_;
    };
    n.getRecordCellList = [this] {
      std::lock_guard<std::mutex> g(lock_);
      return records_;
    };
    // The live model: the new stream opens with the playing type (or what
    // `openType` says) on a fresh handle, unless refused; a stop resets the
    // switch type as the facades do.
    n.switchStartLive = [this](const Channel &c, const Device &) {
      auto p = c->previewInfoBean();
      std::lock_guard<std::mutex> g(lock_);
      ++starts_;
      if (refuseOpen) return false;
      p->setSwitchLiveStreamType(openType ? openType : p->liveStreamTypePlaying());
      if (p->streamHandle() != -1)
        p->setCopyStreamHandle1(nextSdk2_++);
      else
        p->setCopyStreamHandle2(&fresh_[nextFresh_++]);
      return true;
    };
    n.switchStopLive = [this](const Channel &c, const Device &, int32_t sdk2, void *sdk3) {
      c->previewInfoBean()->setSwitchLiveStreamType(0);
      std::lock_guard<std::mutex> g(lock_);
      stopped_.push_back({sdk2, sdk3});
    };
    ZQFacadeNeighbours::install(std::move(n));
  }
  void TearDown() override {
    ASSERT_TRUE(ZQDeviceSwithModel::waitUntilLiveSwitchThreadEnds(30));
    for (const auto &d : listed_)
      ZQDeviceInfoManager::sharedInstance().deviceInfoList.removeObject(d);
    ZQFacadeNeighbours::install({});
    ZQDeviceSwithModel::setPause(nullptr);
    platform::Logger::setSink(nullptr);
    ZQDeviceInfoManager::setLogOutDevicequeue(nullptr);
    ZQPublicUtil::useStorage(nullptr);
  }

  // A cloud device of the account, on the old login of its path.
  Device cloud(const std::string &name, const std::string &sdkType, int32_t dvrType = 0) {
    auto d = std::make_shared<ZQDeviceInfoBean>();
    auto c = std::make_shared<ZQCloudDeviceInfoBean>();
    c->serialNumber = name;
    c->deviceName = name;
    c->deviceJqName = name;
    c->DVRType = dvrType;
    d->setCloudDeviceInfo(c);
    d->setSdkType(sdkType);
    if (dvrType == 2)
      d->setUserId2(kOld);
    else if (sdkType == "SDK2")
      d->setUserId(7);
    else
      d->setUserId1(kOld);
    d->setIp("10.0.0.1");
    d->setPort(80);
    return d;
  }
  // Listed in the device manager, where the switch thread looks.
  Device listed(const Device &d) {
    ZQDeviceInfoManager::sharedInstance().deviceInfoList.addObject(d);
    listed_.push_back(d);
    return d;
  }
  static ZQSdk3LoginCBInfo sdk3Login(void *handle) {
    ZQSdk3LoginCBInfo i;
    i.lpUserID = handle;
    i.szDevIP = "10.0.0.2";
    i.dwDevPort = 8000;
    return i;
  }
  static ZQSdk2LoginCBInfo sdk2Login(int32_t handle) {
    ZQSdk2LoginCBInfo i;
    i.lpUserID = handle;
    i.szDevIP = "10.0.0.3";
    i.dwDevPort = 9000;
    return i;
  }
  // A pane playing channel `index` on `old` ("SDK3" / platform) or `old2`.
  Pane playing(const Device &d, int32_t index, void *old, int32_t old2 = -1) {
    Pane pane;
    pane.deviceInfo = d;
    pane.channelInfo = std::make_shared<ZQChannelInfoBean>();
    pane.channelInfo->setDeviceId(d->deviceId());
    pane.channelInfo->channelDetailInfo()->setChannelIndex(index);
    pane.channelInfo->channelDetailInfo()->setChannelName("chl " + std::to_string(index));
    auto p = pane.channelInfo->previewInfoBean();
    if (d->DVRType() == 2)
      p->setStreamHandle2(old);
    else if (old2 != -1)
      p->setStreamHandle(old2);
    else
      p->setStreamHandle1(old);
    p->setLiveStreamTypePlaying(old || old2 != -1 ? 2 : 0);
    return pane;
  }
  void setLive(std::vector<Pane> panes) {
    std::lock_guard<std::mutex> g(lock_);
    live_ = std::move(panes);
  }
  void setRecords(std::vector<Pane> panes) {
    std::lock_guard<std::mutex> g(lock_);
    records_ = std::move(panes);
  }
  size_t linesWith(const std::string &part) {
    std::lock_guard<std::mutex> g(lock_);
    return static_cast<size_t>(std::count_if(lines_.begin(), lines_.end(), [&](const auto &l) {
      return l.find(part) != std::string::npos;
    }));
  }
  std::vector<double> pauses() {
    std::lock_guard<std::mutex> g(lock_);
    return pauses_;
  }
  std::vector<void *> stoppedSdk3() {
    std::lock_guard<std::mutex> g(lock_);
    std::vector<void *> out;
    for (const auto &s : stopped_)
      if (s.second) out.push_back(s.second);
    return out;
  }
  void *freshHandle(int i) { return &fresh_[i]; }

  ScratchStorage scratch_;
  ZQAppStorage store_{*scratch_.defaults};
  std::mutex lock_;
  std::vector<std::string> lines_;
  std::vector<double> pauses_;
  std::function<void()> onPause;
  std::vector<Pane> live_, records_;
  std::vector<Device> listed_;
  bool refuseOpen = false;
  int32_t openType = 0;
  int starts_ = 0;
  char fresh_[16] = {};
  int nextFresh_ = 0;
  int32_t nextSdk2_ = 500;
  std::vector<std::pair<int32_t, void *>> stopped_;
};

// What the device cannot take is logged out and never becomes pending.
TEST_F(SwithModel, EntryRefusesWhatTheDeviceCannotTake) {
  struct Case {
    const char *name;
    std::function<Device()> make;
    bool sdk3;  // else an "SDK2" login
    const char *line;
  } cases[] = {
      {"no record", [] { return Device(); }, true, "deviceInfo Error"},
      {"lan",
       [] {
         auto d = std::make_shared<ZQDeviceInfoBean>();
         d->setLocalDeviceInfo(std::make_shared<ZQLocalDeviceInfoBean>());
         d->setUserId1(kOld);
         return d;
       },
       true, "deviceInfo Error"},
      {"demo",
       [] {
         auto d = std::make_shared<ZQDeviceInfoBean>();
         auto l = std::make_shared<ZQLocalDeviceInfoBean>();
         l->isDemo = true;
         d->setLocalDeviceInfo(l);
         return d;
       },
       false, "deviceInfo Error"},
      {"sdk3 login of an sdk2 device", [this] { return cloud("a", "SDK2"); }, true,
       "[QPLLOGIN]Strun Logout Success talking = 0 (a)"},
      {"sdk2 login of an sdk3 device", [this] { return cloud("b", "SDK3"); }, false,
       "[QPLLOGIN] SDK2 Strun Logout Success talking = "},
      {"sdk2 login of a platform device", [this] { return cloud("c", "SDK3", 2); }, false,
       "[QPLLOGIN] SDK2 Strun Logout Success talking = "},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    Device d = c.make();
    void *before1 = d ? d->userId1() : nullptr;
    const ZQSdk3LoginCBInfo s3 = c.sdk3 ? sdk3Login(kNew) : ZQSdk3LoginCBInfo{};
    const ZQSdk2LoginCBInfo s2 = c.sdk3 ? ZQSdk2LoginCBInfo{} : sdk2Login(4242);
    const size_t lines = linesWith(c.line);
    EXPECT_FALSE(ZQDeviceSwithModel::tryTurnTotryStunWithSDK3LoginCBInfo(s3, s2, nullptr, d));
    EXPECT_EQ(linesWith(c.line), lines + 1);
    if (!d) continue;
    EXPECT_FALSE(ZQDeviceSwithModel::hasPendingSwitch(*d));
    EXPECT_EQ(d->userId1(), before1);
  }
  EXPECT_TRUE(pauses().empty());
}

// An idle device moves at once, on its path's handle, and the old login
// is logged out.
TEST_F(SwithModel, EntryMovesAnIdleDeviceAtOnce) {
  struct Case {
    const char *sdkType;
    int32_t dvrType;
    const char *line;
  } cases[] = {
      {"SDK3", 0, "[QPLLOGIN]:LgRst = 0 userID  = "},
      {"SDK3", 2, "VMS(p2)"},
      {"SDK2", 1, "userID  = 4242 CallBackID = 4242 OldID = 7  SDK2:(p3)"},
  };
  int n = 0;
  for (const auto &c : cases) {
    SCOPED_TRACE(c.line);
    Device d = cloud("p" + std::to_string(++n), c.sdkType, c.dvrType);
    const bool sdk2 = std::string(c.sdkType) == "SDK2";
    const ZQSdk3LoginCBInfo s3 = sdk2 ? ZQSdk3LoginCBInfo{} : sdk3Login(kNew);
    const ZQSdk2LoginCBInfo s2 = sdk2 ? sdk2Login(4242) : ZQSdk2LoginCBInfo{};
    EXPECT_TRUE(ZQDeviceSwithModel::tryTurnTotryStunWithSDK3LoginCBInfo(s3, s2, nullptr, d));
    EXPECT_FALSE(ZQDeviceSwithModel::hasPendingSwitch(*d));
    EXPECT_EQ(linesWith(c.line), 1u);
    if (sdk2) {
      EXPECT_EQ(d->userId(), 4242);
      EXPECT_EQ(d->ip(), "10.0.0.3");
      EXPECT_EQ(d->port(), 9000);
      EXPECT_EQ(d->SDK2byP2PType(), 1);
    } else {
      EXPECT_EQ(c.dvrType == 2 ? d->userId2() : d->userId1(), kNew);
      EXPECT_EQ(d->ip(), "10.0.0.2");
      EXPECT_EQ(d->port(), 8000);
    }
  }
  EXPECT_TRUE(pauses().empty());
}

// The playback-only move minds playback panes that hold a stream (and
// talk), not the panes that only show the device.
TEST_F(SwithModel, PlaybackOnlyMoveMindsPlayingPanes) {
  struct Case {
    const char *name;
    bool playbackHandle;
    bool moved;
  } cases[] = {{"shown only", false, true}, {"playing back", true, false}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    Device d = cloud(c.name, "SDK3");
    d->setPstLoginCBInfoSDK3(sdk3Login(kNew));
    Pane pane = playing(d, 1, nullptr);
    if (c.playbackHandle) pane.channelInfo->previewInfoBean()->setRecordStreamHandleSDK3(kOld);
    setLive({playing(d, 2, nullptr)});
    setRecords({pane});
    EXPECT_EQ(ZQDeviceSwithModel::switchRecordCopyUserID(d), c.moved);
    EXPECT_EQ(d->userId1(), c.moved ? kNew : kOld);
    EXPECT_EQ(ZQDeviceSwithModel::hasPendingSwitch(*d), !c.moved);
    EXPECT_EQ(linesWith(std::string("[QPLLOGIN]Record:isCanSwitch = ") + (c.moved ? "1" : "0") +
                        " recordCellList = 1(" + c.name + ")"),
              1u);
  }
  EXPECT_FALSE(ZQDeviceSwithModel::switchRecordCopyUserID(nullptr));
  EXPECT_EQ(linesWith("[QPLLOGIN] Record: deviceError ()"), 1u);
}

// A function share moves its control record, and every record shown for
// it takes the new login.
TEST_F(SwithModel, FunctionShareMovesTheControlRecordAndItsShownRecords) {
  Device control = cloud("ctl", "SDK3");
  auto share = std::make_shared<ZQShareDeviceInfoBean>();
  share->deviceShareType = 1;
  control->setShareDeviceInfo(share);
  Device shown = cloud("shown", "SDK3");
  auto shownShare = std::make_shared<ZQShareDeviceInfoBean>();
  shownShare->deviceShareType = 3;
  shownShare->controlInfo = control;
  shown->setShareDeviceInfo(shownShare);
  share->showInfoArray->addObject(shown);
  EXPECT_TRUE(ZQDeviceSwithModel::tryTurnTotryStunWithSDK3LoginCBInfo(sdk3Login(kNew), {}, nullptr,
                                                                      control));
  EXPECT_EQ(control->userId1(), kNew);
  EXPECT_EQ(shown->userId1(), kNew);
  EXPECT_EQ(shown->ip(), "10.0.0.2");
  EXPECT_TRUE(shown->alreadyLoginFlag());
}

// A busy device keeps the new login pending and hands it to the thread.
// A pane that shows the device without playing ends its switch at once, so
// the thread moves that device; playback and talk keep the login pending.
TEST_F(SwithModel, EntryOnABusyDeviceKeepsItPendingAndStartsTheThread) {
  struct Case {
    const char *name;
    bool livePane, recordPane, talk;
    bool movedByThread;
  } cases[] = {
      {"shown in a pane that does not play", true, false, false, true},
      {"shown in a playback pane", false, true, false, false},
      {"talking", false, false, true, false},
  };
  int n = 0;
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    Device d = listed(cloud("busy" + std::to_string(++n), "SDK3"));
    setLive(c.livePane ? std::vector<Pane>{playing(d, 1, nullptr)} : std::vector<Pane>{});
    setRecords(c.recordPane ? std::vector<Pane>{playing(d, 1, nullptr)} : std::vector<Pane>{});
    if (c.talk) d->setTalkHandle(kOld);
    std::atomic<bool> pendingSeen{false};
    onPause = [&] {
      pendingSeen = ZQDeviceSwithModel::hasPendingSwitch(*d);
      d->setPstLoginCBInfoSDK3({});  // the thread then ends
    };
    const size_t passes = pauses().size();
    EXPECT_FALSE(
        ZQDeviceSwithModel::tryTurnTotryStunWithSDK3LoginCBInfo(sdk3Login(kNew), {}, nullptr, d));
    ASSERT_TRUE(ZQDeviceSwithModel::waitUntilLiveSwitchThreadEnds(30));
    onPause = nullptr;
    EXPECT_EQ(pauses().size(), passes + 1);
    EXPECT_EQ(pendingSeen.load(), !c.movedByThread);
    EXPECT_EQ(d->userId1(), c.movedByThread ? kNew : kOld);
    EXPECT_EQ(linesWith("[QPLLOGIN]loadingSwitch SDK3 = "), static_cast<size_t>(n));
  }
}

// A move that finds another move holding the lock reports "not moved": the
// entry then hands the login to the thread instead of answering YES.
TEST_F(SwithModel, MoveThatFindsTheLockHeldReportsNotMoved) {
  Device d = listed(cloud("locked", "SDK3"));
  d->switchLock.lock();
  d->setPstLoginCBInfoSDK3(sdk3Login(kNew));
  EXPECT_FALSE(ZQDeviceSwithModel::switchDeviceIDwithSDKTpye(ZQDeviceKind::SDK3, d));
  EXPECT_TRUE(ZQDeviceSwithModel::hasPendingSwitch(*d));
  EXPECT_FALSE(ZQDeviceSwithModel::switchCopyIDToUserID(d));

  // The thread passes; once the other move let go, a later move (a live
  // stop, say) takes the login and the thread ends.
  std::atomic<bool> moved{false};
  onPause = [&] {
    d->switchLock.unlock();
    moved = ZQDeviceSwithModel::switchCopyIDToUserID(d);
  };
  EXPECT_FALSE(
      ZQDeviceSwithModel::tryTurnTotryStunWithSDK3LoginCBInfo(sdk3Login(kNew), {}, nullptr, d));
  EXPECT_EQ(linesWith("[QPLLOGIN]loadingSwitch SDK3"), 1u);
  ASSERT_TRUE(ZQDeviceSwithModel::waitUntilLiveSwitchThreadEnds(30));
  onPause = nullptr;
  EXPECT_TRUE(moved.load());
  EXPECT_EQ(d->userId1(), kNew);
  EXPECT_EQ(d->switchLock.isLocked(), false);
}

TEST_F(SwithModel, FreeTests) {
  Device d = cloud("free", "SDK3");
  Device other = cloud("other", "SDK3");
  struct Case {
    const char *name;
    std::function<void(Pane &)> playback;  // on a playback pane of `d`
    bool recordFree;
  } cases[] = {
      {"not playing", [](Pane &) {}, true},
      {"sdk3 playback",
       [](Pane &p) { p.channelInfo->previewInfoBean()->setRecordStreamHandleSDK3(kOld); }, false},
      {"sdk2 handle on an sdk3 device",
       [](Pane &p) { p.channelInfo->previewInfoBean()->setRecordStreamHandleSDK2(3); }, true},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    Pane pane = playing(d, 1, nullptr);
    c.playback(pane);
    EXPECT_FALSE(ZQDeviceSwithModel::deviceInfoisLivingOrRecordingWithliveCellList({}, {pane}, d));
    EXPECT_EQ(ZQDeviceSwithModel::deviceInfoisRcordingWithRecordCellList({pane}, d), c.recordFree);
    EXPECT_TRUE(ZQDeviceSwithModel::deviceInfoisLivingOrRecordingWithliveCellList(
        {playing(other, 1, nullptr)}, {}, d));
  }
  // A function share's control record is busy while any shown record talks.
  auto control = cloud("ctl", "SDK3");
  auto share = std::make_shared<ZQShareDeviceInfoBean>();
  share->deviceShareType = 1;
  control->setShareDeviceInfo(share);
  auto shown = cloud("shown", "SDK3");
  auto shownShare = std::make_shared<ZQShareDeviceInfoBean>();
  shownShare->deviceShareType = 3;
  shownShare->controlInfo = control;
  shown->setShareDeviceInfo(shownShare);
  share->showInfoArray->addObject(shown);
  EXPECT_TRUE(ZQDeviceSwithModel::voiceintercomIsCanSwitch(shown));
  shown->setTalkHandle(kOld);
  EXPECT_FALSE(ZQDeviceSwithModel::voiceintercomIsCanSwitch(control));
  EXPECT_FALSE(ZQDeviceSwithModel::voiceintercomIsCanSwitch(shown));
}

// The P2P way of an "SDK2" login is counted from the record; a missing
// handle counts nothing.
TEST_F(SwithModel, ConnectionStatisticsOfTheSdk2Login) {
  struct Case {
    int32_t userId, p2pType, dvrType;
    const char *upnp, *stun;
  } cases[] = {
      {-1, 1, 1, "NVR:0;IPC:0", "NVR:0;IPC:0"},
      {5, 1, 1, "NVR:0;IPC:0", "NVR:1;IPC:0"},
      {5, 0, 0, "NVR:0;IPC:1", "NVR:0;IPC:0"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.userId);
    ScratchStorage scratch;
    ZQAppStorage store{*scratch.defaults};
    ZQPublicUtil::useStorage(&store);
    Device d = cloud("stat", "SDK2", c.dvrType);
    d->setUserId(c.userId);
    d->setSDK2byP2PType(c.p2pType);
    ZQDeviceSwithModel::saveCloudDevConnModeWithDeviceInfo(d);
    EXPECT_EQ(store.getUpnpLoginTypeStr().rfind(c.upnp, 0), 0u) << store.getUpnpLoginTypeStr();
    EXPECT_EQ(store.getStunLoginTypeStr().rfind(c.stun, 0), 0u) << store.getStunLoginTypeStr();
    ZQPublicUtil::useStorage(&store_);
  }
}

// Two panes of a device: each gets its new stream and drops the old one,
// then the device moves once and the copies are reset.
TEST_F(SwithModel, ThreadSwapsPanesAndMovesTheDeviceOnce) {
  Device d = listed(cloud("two", "SDK3"));
  d->setPstLoginCBInfoSDK3(sdk3Login(kNew));
  Pane a = playing(d, 1, &oldStream1), b = playing(d, 2, &oldStream2);
  setLive({a, b});
  ZQDeviceSwithModel::liveSwitchThreadMethod();
  EXPECT_EQ(stoppedSdk3(), (std::vector<void *>{&oldStream1, &oldStream2}));
  EXPECT_EQ(a.channelInfo->previewInfoBean()->streamHandle1(), freshHandle(0));
  EXPECT_EQ(b.channelInfo->previewInfoBean()->streamHandle1(), freshHandle(1));
  for (const Pane &p : {a, b}) {
    EXPECT_EQ(p.channelInfo->previewInfoBean()->copyStreamHandle2(), nullptr);
    EXPECT_EQ(p.channelInfo->previewInfoBean()->copyStreamHandle1(), -1);
  }
  EXPECT_EQ(d->userId1(), kNew);
  EXPECT_FALSE(ZQDeviceSwithModel::hasPendingSwitch(*d));
  EXPECT_EQ(linesWith("[QPLLOGIN]:LgRst = "), 1u);
  EXPECT_EQ(linesWith("[QPLLOGIN] SDK3 stopLiveHandle = "), 2u);
  EXPECT_EQ(pauses(), (std::vector<double>{1}));
}

// The thread gives up on a pane, drops its new stream and keeps the old
// one and the old login, when the pane cannot finish.
TEST_F(SwithModel, ThreadDropsTheNewStreamWhenThePaneCannotFinish) {
  struct Case {
    const char *name;
    std::function<void(SwithModel &, Pane &)> set;
    const char *line;
  } cases[] = {
      {"stream type changed", [](SwithModel &t, Pane &) { t.openType = 3; },
       "[QPLLOGIN] StreamLvingDontSame chl 1(drop)"},
      {"recording", [](SwithModel &, Pane &p) { p.isRecording = true; },
       "[QPLLOGIN] StreamLvingHasRecording chl 1(drop)"},
      {"playback",
       [](SwithModel &t, Pane &p) {
         Pane r = p;
         r.channelInfo->previewInfoBean()->setRecordStreamHandleVMS(kOld);
         t.setRecords({r});
       },
       "[QPLLOGIN] HasRecord chl 1(drop)"},
      {"record search",
       [](SwithModel &t, Pane &p) {
         p.channelInfo->setRecordStreamInquiryVideoState(5);
         t.setRecords({p});
       },
       "[QPLLOGIN] HasRecord chl 1(drop)"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    Device d = cloud("drop", "SDK3");
    d->setPstLoginCBInfoSDK3(sdk3Login(kNew));
    Pane pane = playing(d, 1, &oldStream1);
    openType = 0;
    setRecords({});
    c.set(*this, pane);
    setLive({pane});
    const size_t before = stoppedSdk3().size();
    const size_t lines = linesWith(c.line);
    EXPECT_TRUE(ZQDeviceSwithModel::ListenLiveAndRecordisSwitchWithLiveArray());
    auto p = pane.channelInfo->previewInfoBean();
    ASSERT_EQ(stoppedSdk3().size(), before + 1);
    EXPECT_EQ(stoppedSdk3().back(), p->copyStreamHandle2());  // the new one
    EXPECT_EQ(p->streamHandle1(), &oldStream1);
    EXPECT_EQ(d->userId1(), kOld);
    EXPECT_TRUE(ZQDeviceSwithModel::hasPendingSwitch(*d));
    EXPECT_EQ(linesWith(c.line), lines + 1);
    EXPECT_EQ(pauses().back(), 10);
  }
}

// A pane already on its new stream keeps playing while another pane of the
// device waits for its local recording to end; then the device moves.
TEST_F(SwithModel, SwappedPaneKeepsPlayingWhileAnotherWaits) {
  Device d = listed(cloud("wait", "SDK3"));
  d->setPstLoginCBInfoSDK3(sdk3Login(kNew));
  Pane a = playing(d, 1, &oldStream1), b = playing(d, 2, &oldStream2);
  b.isRecording = true;
  setLive({a, b});
  ZQDeviceSwithModel::ListenLiveAndRecordisSwitchWithLiveArray();
  ZQDeviceSwithModel::ListenLiveAndRecordisSwitchWithLiveArray();
  void *swapped = a.channelInfo->previewInfoBean()->streamHandle1();
  EXPECT_EQ(swapped, freshHandle(0));
  for (void *h : stoppedSdk3()) EXPECT_NE(h, swapped);
  EXPECT_EQ(b.channelInfo->previewInfoBean()->streamHandle1(), &oldStream2);
  EXPECT_EQ(d->userId1(), kOld);

  b.isRecording = false;
  setLive({a, b});
  ZQDeviceSwithModel::liveSwitchThreadMethod();
  EXPECT_EQ(a.channelInfo->previewInfoBean()->streamHandle1(), swapped);
  EXPECT_NE(b.channelInfo->previewInfoBean()->streamHandle1(), &oldStream2);
  EXPECT_EQ(d->userId1(), kNew);
  EXPECT_EQ(linesWith("[QPLLOGIN]:LgRst = "), 1u);
}

// Busy lock, failed open and a left-behind new stream: the pass pauses and
// goes on; a failed open pauses only after the lock is released.
TEST_F(SwithModel, PassPausesOnBusyLockFailedOpenAndLeftoverStream) {
  Device d = cloud("pause", "SDK3");
  d->setPstLoginCBInfoSDK3(sdk3Login(kNew));

  Pane busy = playing(d, 1, &oldStream1);
  setLive({busy});
  {
    std::lock_guard<std::mutex> hold(busy.channelInfo->streamLock);
    std::thread pass([] { ZQDeviceSwithModel::ListenLiveAndRecordisSwitchWithLiveArray(); });
    pass.join();
  }
  EXPECT_EQ(pauses().back(), 1);
  EXPECT_EQ(starts_, 0);

  refuseOpen = true;
  bool lockFree = false;
  onPause = [&] {
    lockFree = busy.channelInfo->streamLock.try_lock();
    if (lockFree) busy.channelInfo->streamLock.unlock();
  };
  ZQDeviceSwithModel::ListenLiveAndRecordisSwitchWithLiveArray();
  EXPECT_EQ(pauses().back(), 2);
  EXPECT_TRUE(lockFree);
  onPause = nullptr;

  Pane stopped = playing(d, 2, nullptr);
  stopped.channelInfo->previewInfoBean()->setCopyStreamHandle2(&oldStream2);
  setLive({stopped});
  ZQDeviceSwithModel::ListenLiveAndRecordisSwitchWithLiveArray();
  EXPECT_EQ(pauses().back(), 3);
  EXPECT_EQ(stoppedSdk3(), (std::vector<void *>{&oldStream2}));
  EXPECT_EQ(stopped.channelInfo->previewInfoBean()->copyStreamHandle2(), nullptr);
  EXPECT_EQ(linesWith("[QPLLOGIN] StreamHandleError chl 2(pause)"), 1u);
}

// With nothing pending the thread ends at once; a second start while one
// runs starts nothing.
TEST_F(SwithModel, ThreadEndsOnceNoneIsPendingAndRunsOneAtATime) {
  ZQDeviceSwithModel::startLiveSwitchManage();
  ASSERT_TRUE(ZQDeviceSwithModel::waitUntilLiveSwitchThreadEnds(30));
  EXPECT_TRUE(pauses().empty());

  Device d = listed(cloud("once", "SDK3"));
  d->setPstLoginCBInfoSDK3(sdk3Login(kNew));
  std::mutex gate;
  gate.lock();
  std::atomic<int> passes{0};
  onPause = [&] {
    if (++passes == 1) {
      ZQDeviceSwithModel::startLiveSwitchManage();  // one runs: nothing new
      std::lock_guard<std::mutex> g(gate);
    }
    if (passes == 3) d->setPstLoginCBInfoSDK3({});
  };
  ZQDeviceSwithModel::startLiveSwitchManage();
  ZQDeviceSwithModel::startLiveSwitchManage();
  gate.unlock();
  ASSERT_TRUE(ZQDeviceSwithModel::waitUntilLiveSwitchThreadEnds(30));
  EXPECT_EQ(passes.load(), 3);
  onPause = nullptr;
}

// "SDK3": two logins of one device on tools/zeze_sim.py. The live stream
// moves to the new login through the real facade, the old login is logged
// out.
TEST_F(SwithModel, Sdk3TwoLoginsMoveTheLiveStream) {
  testsupport::PeerProcess rtsp;
  const std::string script = std::string(TALVEX_SOURCE_DIR) + "/tools/rtsp_server.py";
  ASSERT_TRUE(rtsp.start({"/usr/bin/python3", script, "--auth", "digest", "--user", "admin",
                          "--password", "admin123"}));
  const int rtspPort = rtsp.waitPort();
  ASSERT_GT(rtspPort, 0) << rtsp.errors();
  ns_RirIRE::zeze_test::SimDevice sim;
  ASSERT_TRUE(sim.start());
  sim.config(
      R"({"live_rsa": "refuse", "family_state":{"system":{"device_info":{"DeviceType":0},"channels":1}},)"
      R"("routes": {"GET /ZEZE/V1.0/Channels/1/Media/Video/Streams/1/LiveStreamURL": {"json": )"
      R"({"Response": {"ResponseCode": 0, "StatusCode": 0, "StatusString": "OK", "Data": )"
      R"({"URL": "rtsp://127.0.0.1:)" +
      std::to_string(rtspPort) + R"(/h264", "LoginName": "admin", "PIN": "admin123"}}}}}})");
  // The SDK shares one login among logins to the same address: the second
  // goes to the device by its name, as another path would reach it.
  auto login = [&](const std::string &address) {
    auto l = std::make_shared<ZQLocalDeviceInfoBean>();
    l->ip = address;
    l->port = sim.port;
    l->deviceUserName = "admin";
    l->password = "admin123";
    l->sdkTypeProtocol = "SDK3";
    l->deviceName = "sim camera";
    auto d = std::make_shared<ZQDeviceInfoBean>();
    d->setLocalDeviceInfo(l);
    d->setIsSupportZEZE(true);
    ZQTalvexSDK::localLoginSDK3(d);
    void *h = d->userId1();
    d->setUserId1(nullptr);  // the cloud record below owns it
    return h;
  };
  void *first = login("127.0.0.1"), *second = login("localhost");
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  ASSERT_NE(first, second);

  Device d = listed(cloud("sim camera", "SDK3"));
  d->setUserId1(first);
  Pane pane = playing(d, 1, nullptr);
  auto p = pane.channelInfo->previewInfoBean();
  p->setLiveStreamType(2);
  ZQTalvexSDK::startLiveWithChannlInfo(pane.channelInfo, d, nullptr, nullptr, nullptr, nullptr);
  void *old = p->streamHandle1();
  ASSERT_NE(old, nullptr) << p->lastErrorCode();
  setLive({pane});
  ZQFacadeNeighbours n = ZQFacadeNeighbours::current();
  n.switchStartLive = nullptr;  // the real facade of the device's path
  n.switchStopLive = nullptr;
  ZQFacadeNeighbours::install(n);

  EXPECT_FALSE(
      ZQDeviceSwithModel::tryTurnTotryStunWithSDK3LoginCBInfo(sdk3Login(second), {}, nullptr, d));
  ASSERT_TRUE(ZQDeviceSwithModel::waitUntilLiveSwitchThreadEnds(60));
  EXPECT_EQ(d->userId1(), second);
  EXPECT_FALSE(ZQDeviceSwithModel::hasPendingSwitch(*d));
  void *now = p->streamHandle1();
  EXPECT_NE(now, nullptr);
  EXPECT_NE(now, old);
  EXPECT_EQ(p->copyStreamHandle2(), nullptr);
  EXPECT_FALSE(TALVEX_StopRealPlay(old));  // stopped by the switch
  EXPECT_FALSE(TALVEX_Logout(first));      // logged out by the move
  ZQTalvexSDK::stopLiveSDK3(pane.channelInfo, d);
  EXPECT_TRUE(TALVEX_Logout(second));
  d->setUserId1(nullptr);
}

// "SDK2": two logins of one recorder on tools/vmp_sim.py; idle, the device
// takes the new login at once and the old one is logged out.
TEST_F(SwithModel, Sdk2TwoLoginsMoveAnIdleDevice) {
  if (vextal::SDK_Client() == nullptr) {
    ASSERT_EQ(ZQSDK::init(), 0);
  }
  vextal::testing::VmpOpsSim sim;
  const int32_t first = sim.login(), second = sim.login();
  ASSERT_GT(first, 0);
  ASSERT_GT(second, 0);
  ASSERT_NE(first, second);
  Device d = cloud("vmp", "SDK2", 1);
  d->setUserId(first);
  EXPECT_TRUE(
      ZQDeviceSwithModel::tryTurnTotryStunWithSDK3LoginCBInfo({}, sdk2Login(second), nullptr, d));
  EXPECT_EQ(d->userId(), second);
  EXPECT_EQ(d->SDK2byP2PType(), 1);
  EXPECT_EQ(VEXTAL_Logout(first), 0);  // already logged out
  EXPECT_EQ(VEXTAL_Logout(second), 1);
}

// "SDK2": a recorder plays on its first login when the second comes; the
// thread opens the stream again over the second through the real facade,
// stops the first stream and moves the device, whose first login ends.
TEST_F(SwithModel, Sdk2TwoLoginsMoveTheLiveStream) {
  if (vextal::SDK_Client() == nullptr) {
    ASSERT_EQ(ZQSDK::init(), 0);
  }
  store_.networkStatus = 1;
  vextal::testing::VmpOpsSim sim;
  const int32_t first = sim.login(), second = sim.login();
  ASSERT_GT(first, 0);
  ASSERT_GT(second, 0);
  Device d = listed(cloud("vmp live", "SDK2", 1));
  d->setUserId(first);
  Pane pane = playing(d, 1, nullptr);
  pane.channelInfo->channelDetailInfo()->setStatusCode(1);
  auto p = pane.channelInfo->previewInfoBean();
  p->setLiveStreamType(2);
  ZQSDK::startLiveWithChannlInfo(pane.channelInfo, d, nullptr, nullptr, nullptr, nullptr, nullptr,
                                 nullptr);
  const int32_t old = p->streamHandle();
  ASSERT_GT(old, 0) << p->lastErrorCode();
  setLive({pane});
  ZQFacadeNeighbours n = ZQFacadeNeighbours::current();
  n.switchStartLive = nullptr;
  n.switchStopLive = nullptr;
  ZQFacadeNeighbours::install(n);

  EXPECT_FALSE(
      ZQDeviceSwithModel::tryTurnTotryStunWithSDK3LoginCBInfo({}, sdk2Login(second), nullptr, d));
  ASSERT_TRUE(ZQDeviceSwithModel::waitUntilLiveSwitchThreadEnds(60));
  EXPECT_EQ(d->userId(), second);
  EXPECT_EQ(d->SDK2byP2PType(), 1);
  EXPECT_FALSE(ZQDeviceSwithModel::hasPendingSwitch(*d));
  const int32_t now = p->streamHandle();
  EXPECT_GT(now, 0);
  EXPECT_NE(now, old);
  EXPECT_EQ(p->copyStreamHandle1(), -1);
  EXPECT_EQ(VEXTAL_StopRealPlay(old), 0);  // stopped by the switch
  EXPECT_EQ(VEXTAL_Logout(first), 0);      // logged out by the move
  ZQSDK::stopLive(pane.channelInfo, d);
  EXPECT_EQ(VEXTAL_Logout(second), 1);
}

}  // namespace
