// The "SDK2" facade's logins and logout over the real VexTal SDK:
// tools/vmp_sim.py plays the recorder, tools/vextal_cloud_sim.py the cloud
// service (the phone's public address faked to match the device's, so the
// cloud login goes straight to the recorder).
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "app/device_manager/zq_device_info_manager.h"
#include "app/facade/zq_login_info_bean.h"
#include "app/facade/zq_sdk.h"
#include "app/foundation/yy_keyed_archive.h"
#include "app/foundation/zq_app_storage.h"
#include "app/foundation/zq_notification_names.h"
#include "app/foundation/zq_public_util.h"
#include "app/foundation/zq_share_device_info_bean.h"
#include "app/foundation/zq_storage_test_support.h"
#include "app/system/zq_channel_info_manger.h"
#include "platform/foundation/dispatch.h"
#include "platform/foundation/logger.h"
#include "platform/foundation/notification_center.h"
#include "platform/foundation/paths.h"
#include "player/rtsp/rm_test_support.h"
#include "sdk/api/talvex_sdk_api.h"
#include "sdk/zeze/zeze_sim_test_support.h"
#include "testsupport/peer_process.h"
#include "vextal/base/sdk_client.h"
#include "vextal/core/sdk_cloud.h"
#include "vextal/core/sdk_neighbours.h"
#include "vextal/core/vmp_sim_ops_test_support.h"
#include "vextal/rm/xzelo_rm.h"
#include "vextal/soap/soap_cam_test_support.h"

namespace {

using vextal::testing::VmpOpsSim;

const auto *const kStopRtspForLogins =
    ::testing::AddGlobalTestEnvironment(new vextal::soap::testing::StopRtspClient);

int fakePublicIp(char out[20]) {
  std::snprintf(out, 20, "198.51.100.9");
  return 0;
}

struct Seen {
  std::string name;
  platform::UserInfo info;
};

class SdkLogin : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    sim_ = new VmpOpsSim;
    char dir[] = "/tmp/zq_sdk_login_XXXXXX";
    cloudDir_ = mkdtemp(dir);
    cloud_ = new testsupport::PeerProcess;
    ASSERT_TRUE(cloud_->start(
        {"/usr/bin/python3", TALVEX_SOURCE_DIR "/tools/vextal_cloud_sim.py", "--dir", cloudDir_}));
    vextal::SDK_CLOUD_SetCaFile(cloud_->waitLine("CA ").value_or(""));
    cloudBase_ = "https://127.0.0.1:" + std::to_string(cloud_->waitPort());
    // The device cache of a cloud login lands in a folder of the test's.
    platform::Paths::setAppHome(cloudDir_);
  }
  static void TearDownTestSuite() {
    platform::DispatchQueue::global()->waitUntilEmpty();
    delete cloud_;
    delete sim_;
    platform::Paths::setAppHome("");
  }
  void SetUp() override {
    ZQSDK::init();  // a second start is refused; the record's lookup goes in all the same
    ASSERT_NE(vextal::SDK_Client(), nullptr);
    ZQPublicUtil::useStorage(&store_);
    ZQDeviceInfoBean::Environment env = ZQDeviceInfoBean::environment();
    env.storage = &store_;
    ZQDeviceInfoBean::setEnvironment(env);
    ZQDeviceInfoManager::setLogOutDevicequeue([](std::function<void()> work) { work(); });
    ZQChannelInfoManger::setShareInstance(&channels_);
    vextal::SDK_Neighbours().getPublicIp = fakePublicIp;
    sim_->reset();
    platform::Logger::setSink([this](platform::LogLevel, const std::string &line) {
      std::lock_guard<std::mutex> hold(logLock_);
      logLines_.push_back(line);
    });
    for (const char *name : {zqnotice::kEventSdkDeviceLogin, zqnotice::kEventSdkDeviceLogout,
                             zqnotice::kEventNvrRtspExceptionCallBack})
      tokens_.push_back(platform::NotificationCenter::defaultCenter().addObserver(
          name, [this](const platform::Notification &n) {
            seen_.push_back({n.name, n.userInfo});
          }));
  }
  void TearDown() override {
    platform::DispatchQueue::global()->waitUntilEmpty();
    platform::Logger::setSink(nullptr);
    // No password of a device or an account reaches the app log.
    for (const auto &line : logLines_)
      for (const char *secret : {"secret", "PW", "admin123"})
        EXPECT_EQ(line.find(secret), std::string::npos) << line;
    tokens_.clear();
    vextal::SDK_Neighbours().getPublicIp = nullptr;
    ZQChannelInfoManger::setShareInstance(nullptr);
    ZQDeviceInfoManager::setLogOutDevicequeue(nullptr);
    ZQPublicUtil::useStorage(nullptr);
    ZQDeviceInfoBean::Environment env = ZQDeviceInfoBean::environment();
    env.storage = nullptr;
    ZQDeviceInfoBean::setEnvironment(env);
  }

  std::shared_ptr<ZQDeviceInfoBean> lanDevice(const std::string &password = "secret") {
    auto d = std::make_shared<ZQDeviceInfoBean>();
    auto l = std::make_shared<ZQLocalDeviceInfoBean>();
    l->rowid = 17;
    l->ip = "127.0.0.1";
    l->port = sim_->web;
    l->deviceUserName = "admin";
    l->password = password;
    l->deviceName = "vmp";
    l->serialNumber = "SN9";
    d->setLocalDeviceInfo(l);
    return d;
  }
  std::shared_ptr<ZQDeviceInfoBean> cloudDevice(const std::string &server) {
    auto d = std::make_shared<ZQDeviceInfoBean>();
    auto c = std::make_shared<ZQCloudDeviceInfoBean>();
    c->deviceJqName = "front";
    c->serialNumber = "SN1";
    c->deviceName = "front door";
    c->keepLiveServerAddress = server;
    d->setCloudDeviceInfo(c);
    return d;
  }
  // The cloud service's entry for the recorder, on the phone's own network.
  std::string entryJson(int cm = 0, const std::string &ip = "198.51.100.9",
                        const std::string &online = "true") {
    return "{\"pl\": \"http;sdk\", \"lp\": \"" + std::to_string(sim_->web) + ";" +
           std::to_string(sim_->vmp) + "\", \"np\": \"0;0\", \"ip\": \"" + ip +
           "\", \"li\": \"127.0.0.1\", \"du\": \"admin\", \"dp\": \"secret\", \"n\": "
           "\"front\", \"sn\": \"SN1\", \"sip\": \"\", \"os\": \"" +
           online +
           "\", \"sm\": \"AB\", \"et\": \"1481472001\", \"ek\": \"key\", \"dvt\": "
           "\"1\", \"cm\": " +
           std::to_string(cm) + ", \"sc\": []}";
  }
  void cloudConfig(const std::string &json) {
    std::string reply;
    ASSERT_EQ(vextal::SDK_CLOUD_HttpPost(cloudBase_ + "/__sim/config", nullptr, 0, json, &reply),
              200);
  }
  void cloudEntry(int cm = 0, const std::string &ip = "198.51.100.9") {
    cloudConfig("{\"entries\": [" + entryJson(cm, ip) + "], \"account_user\": \"owner\"}");
  }
  std::vector<std::string> names() const {
    std::vector<std::string> out;
    for (const auto &s : seen_) out.push_back(s.name);
    return out;
  }
  std::shared_ptr<ZQChannelInfoBean> playingChannel(const std::string &deviceId, int index) {
    auto c = std::make_shared<ZQChannelInfoBean>();
    c->setDeviceId(deviceId);
    c->channelDetailInfo()->setChannelIndex(index);
    c->previewInfoBean()->setStreamHandle(300 + index);
    c->previewInfoBean()->setCopyStreamHandle1(400 + index);
    channels_.addOrUpdateChannelInfo(c);
    return c;
  }

  inline static VmpOpsSim *sim_ = nullptr;
  inline static testsupport::PeerProcess *cloud_ = nullptr;
  inline static std::string cloudBase_;
  inline static char *cloudDir_ = nullptr;
  ScratchStorage scratch_;
  ZQAppStorage store_{*scratch_.defaults};
  ZQChannelInfoManger channels_;
  std::vector<platform::ObserverToken> tokens_;
  std::vector<Seen> seen_;
  std::mutex logLock_;
  std::vector<std::string> logLines_;
};

// Type codes and channel counts of the login reply give the kind and the
// channel count; the record gets the address the SDK reached.
TEST_F(SdkLogin, LanLoginKindsAndTheLoginNotice) {
  struct Case {
    int type, first, second;
    int dvrType, channels;
  } cases[] = {
      {4, 8, 4, 1, 12}, {2, 1, 16, 0, 16}, {2, 2, 0, 1, 2}, {1, 1, 0, 1, 1}, {0, 0, 1, 0, 1}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.type * 1000 + c.first * 100 + c.second);
    sim_->config("{\"dev_type\": " + std::to_string(c.type) + ", \"local_channels\": " +
                 std::to_string(c.first) + ", \"ip_channels\": " + std::to_string(c.second) + "}");
    seen_.clear();
    auto d = lanDevice();
    ZQSDK::localLogin(d);
    ASSERT_GT(d->userId(), 0) << d->lastErrorCode();
    EXPECT_EQ(d->DVRType(), c.dvrType);
    EXPECT_EQ(d->IPChanNum(), c.channels);
    EXPECT_EQ(d->sdkType(), "SDK2");
    EXPECT_EQ(d->lastErrorCode(), 0);
    EXPECT_TRUE(d->alreadyLoginFlag());
    EXPECT_EQ(d->ip(), "127.0.0.1");
    EXPECT_EQ(d->port(), sim_->web);
    ASSERT_EQ(names(), std::vector<std::string>{zqnotice::kEventSdkDeviceLogin});
    EXPECT_EQ(seen_[0].info.value("DeviceId").asString(), "17");
    ZQSDK::logout(d);
  }
}

TEST_F(SdkLogin, RefusedLanLoginKeepsTheSdkCodeAndPostsNothing) {
  auto d = lanDevice("wrong");
  d->setUserId(5);
  ZQSDK::localLogin(d);
  EXPECT_EQ(d->userId(), -1);
  EXPECT_NE(d->lastErrorCode(), 0);
  EXPECT_NE(d->lastErrorCode(), -1);
  EXPECT_FALSE(d->alreadyLoginFlag());
  EXPECT_TRUE(seen_.empty());
}

TEST_F(SdkLogin, LoginInfoOfAnUnknownUserIsNone) {
  EXPECT_EQ(ZQLoginInfoBean::loginInfoWithUserID(987654), nullptr);
  int32_t id = sim_->login();
  ASSERT_GT(id, 0);
  auto info = ZQLoginInfoBean::loginInfoWithUserID(id);
  ASSERT_NE(info, nullptr);
  EXPECT_EQ(info->address, "127.0.0.1");
  EXPECT_EQ(info->port, sim_->web);
  VEXTAL_Logout(id);
}

TEST_F(SdkLogin, CloudLoginSetsTheKindAndThePath) {
  cloudEntry();
  sim_->config("{\"dev_type\": 4, \"local_channels\": 8, \"ip_channels\": 4}");
  auto d = cloudDevice(cloudBase_);
  ZQSDK::cloudLogin(d, "owner", "PW");
  ASSERT_GT(d->userId(), 0) << d->lastErrorCode();
  EXPECT_EQ(d->lastErrorCode(), 0);
  EXPECT_EQ(d->SDK2byP2PType(), 0);
  EXPECT_EQ(d->DVRType(), 1);
  EXPECT_EQ(d->IPChanNum(), 12);
  EXPECT_EQ(d->sdkType(), "SDK2");
  EXPECT_TRUE(d->alreadyLoginFlag());
  EXPECT_FALSE(d->isHNVRLoginSDK2());
  ASSERT_EQ(names(), std::vector<std::string>{zqnotice::kEventSdkDeviceLogin});
  EXPECT_EQ(seen_[0].info.value("DeviceId").asString(), "SN1");
  // The record's own lookup of the address answers from the SDK.
  EXPECT_EQ(d->deviceHostName(), "127.0.0.1:" + std::to_string(sim_->web));
  ZQSDK::logout(d);
}

// The request: an account name cut at 63 characters, and the share flag
// picking the entry of a device shared to the account as a client.
TEST_F(SdkLogin, CloudLoginRequestFields) {
  const std::string longName(70, 'u');
  struct Case {
    bool shareClient;
    bool loggedIn;
  } cases[] = {{true, true}, {false, false}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.shareClient);
    // Two entries: the first (no shares of its own) reachable, the second
    // offline.
    cloudConfig("{\"entries\": [" + entryJson() + ", " + entryJson(0, "198.51.100.9", "false") +
                "], \"account_user\": \"" + longName.substr(0, 63) + "\"}");
    auto d = cloudDevice(cloudBase_);
    if (c.shareClient) {
      auto share = std::make_shared<ZQShareDeviceInfoBean>();
      share->shareClient = 1;
      d->setShareDeviceInfo(share);
    }
    ZQSDK::cloudLogin(d, longName, "PW");
    EXPECT_EQ(d->userId() > 0, c.loggedIn) << d->lastErrorCode();
    ZQSDK::logout(d);
  }
}

TEST_F(SdkLogin, NetworkCalls) {
  EXPECT_EQ(ZQSDK::getPublicNetworkIP(), std::optional<std::string>("198.51.100.9"));
  vextal::SDK_Neighbours().getPublicIp = nullptr;
  EXPECT_EQ(ZQSDK::getPublicNetworkIP(), std::nullopt);
  EXPECT_TRUE(ZQSDK::setNetWorkChange());
  EXPECT_EQ(ZQSDK::getHandleWithSession(987654), -1);
  EXPECT_EQ(ZQSDK::setExceptionCB(nullptr), 5);
  EXPECT_EQ(ZQSDK::setExceptionCB([](uint32_t, int32_t, int32_t, void *) {}), 0);
}

// The cloud-login callback logged the device in while the login ran: its
// user ID stays, the new one is let go.
TEST_F(SdkLogin, CloudLoginAfterTheCallbackKeepsTheCallbacksUser) {
  cloudEntry();
  int32_t callbackUser = sim_->login();
  ASSERT_GT(callbackUser, 0);
  const size_t logoutsBefore = sim_->requests(1).size();
  auto d = cloudDevice(cloudBase_);
  d->setUserId(callbackUser);
  ZQSDK::cloudLogin(d, "owner", "PW");
  EXPECT_EQ(d->userId(), callbackUser);
  EXPECT_EQ(d->SDK2byP2PType(), 1);
  EXPECT_EQ(d->lastErrorCode(), 0);
  EXPECT_EQ(sim_->requests(1).size(), logoutsBefore + 1);  // the new login went
  EXPECT_NE(ZQLoginInfoBean::loginInfoWithUserID(callbackUser), nullptr);
  ZQSDK::logout(d);
}

// A hybrid recorder is marked instead of announced.
TEST_F(SdkLogin, HybridRecorderPostsNoLoginNotice) {
  cloudEntry();
  store_.writeSDK3AccessFlag("HNVR");
  auto d = cloudDevice(cloudBase_);
  d->cloudDeviceInfo()->firmwareVersion = "V1.HNVR.2";
  ZQSDK::cloudLogin(d, "owner", "PW");
  ASSERT_GT(d->userId(), 0) << d->lastErrorCode();
  EXPECT_TRUE(d->isHNVRLoginSDK2());
  EXPECT_TRUE(seen_.empty());
  ZQSDK::logout(d);
}

// Without a keep-alive server the service area's host is asked.
TEST_F(SdkLogin, EmptyKeepAliveServerUsesTheHostName) {
  cloudEntry();
  store_.writeAppModel(1);
  store_.configServerAddress(cloudBase_);
  auto d = cloudDevice("");
  ZQSDK::cloudLogin(d, "owner", "PW");
  EXPECT_GT(d->userId(), 0) << d->lastErrorCode();
  ZQSDK::logout(d);
}

// A cloud login that fails without a reason from the SDK records -1, and a
// login the callback made meanwhile is let go.
TEST_F(SdkLogin, FailedCloudLoginWithoutAReasonRecordsMinusOne) {
  // Another network, no forwarded ports and a connect mode the SDK does not
  // know: it gives up without a reason.
  cloudEntry(2, "203.0.113.7");
  int32_t callbackUser = sim_->login();
  ASSERT_GT(callbackUser, 0);
  auto d = cloudDevice(cloudBase_);
  d->setUserId(callbackUser);
  vextal::SDK_SetLastError(0);
  ZQSDK::cloudLogin(d, "owner", "PW");
  EXPECT_EQ(d->userId(), -1);
  EXPECT_EQ(d->lastErrorCode(), -1);
  EXPECT_EQ(ZQLoginInfoBean::loginInfoWithUserID(callbackUser), nullptr);
  EXPECT_TRUE(seen_.empty());
}

TEST_F(SdkLogin, LogoutWithoutAUserOnlyResetsTheChannels) {
  auto d = lanDevice();
  auto c = playingChannel(d->deviceId(), 1);
  d->setAlreadyLoginFlag(true);
  d->setLastErrorCode(33);
  ZQSDK::logout(d);
  EXPECT_EQ(c->previewInfoBean()->streamHandle(), -1);
  EXPECT_EQ(c->previewInfoBean()->copyStreamHandle1(), -1);
  EXPECT_TRUE(d->alreadyLoginFlag());
  EXPECT_EQ(d->lastErrorCode(), 33);
  EXPECT_TRUE(seen_.empty());
}

// The record is cleared and the logout announced even when the SDK no
// longer knows the user; the callback's second login is let go as well.
TEST_F(SdkLogin, LogoutClearsAndPostsThoughTheSdkLogoutFails) {
  auto d = lanDevice();
  auto c = playingChannel(d->deviceId(), 2);
  int32_t second = sim_->login();
  ASSERT_GT(second, 0);
  d->setUserId(987654);
  d->setAlreadyLoginFlag(true);
  d->setLastErrorCode(33);
  d->setAuthDic({{"realm", "x"}});
  ZQSdk2LoginCBInfo cb;
  cb.lpUserID = second;
  cb.szDevIP = "127.0.0.1";
  d->setPstLoginCBInfoSDK2(cb);
  ZQSDK::logout(d);
  EXPECT_EQ(d->userId(), -1);
  EXPECT_FALSE(d->alreadyLoginFlag());
  EXPECT_EQ(d->lastErrorCode(), 0);
  EXPECT_TRUE(d->authDic().empty());
  EXPECT_EQ(d->pstLoginCBInfoSDK2().lpUserID, 0);
  EXPECT_EQ(d->pstLoginCBInfoSDK2().szDevIP, "");
  EXPECT_EQ(c->previewInfoBean()->streamHandle(), -1);
  EXPECT_EQ(c->previewInfoBean()->copyStreamHandle1(), -1);
  EXPECT_EQ(ZQLoginInfoBean::loginInfoWithUserID(second), nullptr);
  EXPECT_EQ(names(), std::vector<std::string>{zqnotice::kEventSdkDeviceLogout});
}

TEST_F(SdkLogin, RtspExceptionsPostTheirNumbersAsDecimalText) {
  struct Case {
    uint32_t type;
    bool posts;
  } cases[] = {{0, true},  {1, true}, {2, true},  {3, true},
               {4, false}, {5, true}, {6, false}, {0xFFFFFFFF, false}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.type);
    seen_.clear();
    ZQSDK::rtspExceptionCallBack(-12, c.type);
    if (!c.posts) {
      EXPECT_TRUE(seen_.empty());
      continue;
    }
    ASSERT_EQ(names(), std::vector<std::string>{zqnotice::kEventNvrRtspExceptionCallBack});
    EXPECT_EQ(seen_[0].info.value("sessionNo").asString(), "-12");
    EXPECT_EQ(seen_[0].info.value("errorType").asString(), std::to_string(c.type));
  }
}

// The callback `init` installs hears the RTSP client: a session the device
// ends is announced as over.
TEST_F(SdkLogin, InitInstallsTheRtspExceptionCallback) {
  rmtest::ToolPeer dev;
  ASSERT_TRUE(dev.Start("fake_rtsp_device.py", {"--user", "admin", "--password", "pw"}));
  const std::string url =
      "rtsp://admin:pw@127.0.0.1:" + std::to_string(dev.Port()) + "/live_ann2002";
  u64 session = 0;
  char id[RM_SESSION_ID_LEN + 1] = {};
  ASSERT_EQ(XZELO_RM_StartStream(url.c_str(), 0, "", 0, 0, &session, id), 0u);
  auto over = [&] {
    for (const auto &s : seen_)
      if (s.info.value("sessionNo").asString() == std::to_string(session) &&
          s.info.value("errorType").asString() == "5")
        return true;
    return false;
  };
  for (int i = 0; i < 3000 && !over(); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_TRUE(over());
  XZELO_RM_StopStream(session);
}

// A device of both paths: the "SDK2" record logged in, the same LAN row
// answering "SDK3" logins on the ZEZE simulator, a time setting pending.
class SdkPendingTime : public SdkLogin {
 protected:
  void SetUp() override {
    SdkLogin::SetUp();
    ASSERT_TRUE(TALVEX_Init());
    ASSERT_TRUE(sdk3_.start());
    sdk3_.config(R"({"family_state":{"system":{"device_info":{"DeviceType":0},"channels":1}}})");
    ZQSystemTimeBean pending;
    pending.zone = 31;
    scratch_.defaults->set(key(), yyArchive(pending));
    device_ = lanDevice();
    auto l = device_->localDeviceInfo();
    l->port = sdk3_.port;
    l->password = "admin123";
    l->sdkTypeProtocol = "SDK3";
    device_->setIsSupportZEZE(true);
    device_->setUserId(42);
    device_->setSdkType("SDK2");
    device_->setDVRType(1);
    device_->setIPChanNum(12);
    device_->setIp("10.0.0.8");
    device_->setPort(6060);
    device_->setAlreadyLoginFlag(true);
    device_->setLastErrorCode(0);
  }
  void TearDown() override {
    TALVEX_Cleanup();
    SdkLogin::TearDown();
  }
  std::string key() { return store_.readUserId() + "SN9"; }

  ns_RirIRE::zeze_test::SimDevice sdk3_;
  std::shared_ptr<ZQDeviceInfoBean> device_;
};

// The "SDK3" login and logout stay on a record of their own: the "SDK2"
// record keeps its login, kind, address and row.
TEST_F(SdkPendingTime, PushLeavesTheSdk2RecordAlone) {
  auto row = device_->localDeviceInfo();
  ZQSdk2LoginCBInfo waiting;
  waiting.lpUserID = 43;
  device_->setPstLoginCBInfoSDK2(waiting);
  ZQSDK::pushPendingSystemTime(device_, "SN9", std::nullopt);
  EXPECT_GT(sdk3_.requestCount(), 0u);  // the "SDK3" login reached the device
  EXPECT_EQ(device_->userId(), 42);
  EXPECT_EQ(device_->userId1(), nullptr);
  EXPECT_EQ(device_->sdkType(), "SDK2");
  EXPECT_EQ(device_->DVRType(), 1);
  EXPECT_EQ(device_->IPChanNum(), 12);
  EXPECT_EQ(device_->ip(), "10.0.0.8");
  EXPECT_EQ(device_->port(), 6060);
  EXPECT_TRUE(device_->alreadyLoginFlag());
  EXPECT_FALSE(device_->isACSDevice());
  EXPECT_EQ(device_->lastErrorCode(), 0);
  EXPECT_EQ(device_->localDeviceInfo(), row);
  EXPECT_EQ(device_->pstLoginCBInfoSDK2().lpUserID, 43);
  // The "SDK3" session's own login and logout are not the device's.
  EXPECT_TRUE(seen_.empty());
}

TEST_F(SdkPendingTime, NothingPendingLogsNothingIn) {
  scratch_.defaults->remove(key());
  ZQSDK::pushPendingSystemTime(device_, "SN9", std::nullopt);
  EXPECT_EQ(sdk3_.requestCount(), 0u);
  EXPECT_TRUE(seen_.empty());
}

// Written, the setting waits no more. Needs the "SDK3" time writer.
TEST_F(SdkPendingTime, WrittenSettingIsRemoved) {
  ZQSDK::pushPendingSystemTime(device_, "SN9", std::nullopt);
  EXPECT_TRUE(scratch_.defaults->object(key()).isNull());
}

}  // namespace
