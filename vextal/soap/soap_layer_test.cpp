// The SOAP interface layer against the SOAP camera simulator, reached
// through the VEXTAL_ interface where one exists: login choice, user IDs,
// keep-alive, PTZ table, presets, I-frame and alarm subscription.
#include "vextal/soap/soap_layer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <string>
#include <vector>

#include "testsupport/peer_process.h"
#include "vextal/core/sdk_devops.h"
#include "vextal/base/sdk_deadline.h"
#include "vextal/base/sdk_errors.h"
#include "vextal/core/sdk_keepalive.h"
#include "vextal/core/sdk_neighbours.h"
#include "vextal/soap/soap_cam_test_support.h"
#include "vextal/soap/soap_client.h"
#include "vextal/base/vextal_sdk_api.h"
#include "vextal/base/vextal_sdk_ops_api.h"

namespace vextal::soap {
namespace {

const auto *const kStopRtsp = ::testing::AddGlobalTestEnvironment(new testing::StopRtspClient);

using testing::entryText;
using testing::fieldText;
using testing::SoapCam;

std::vector<int32_t> g_lost;
void onException(uint32_t type, int32_t userId, int32_t, void *) {
  if (type == kExceptionDeviceLost) g_lost.push_back(userId);
}

int64_t g_now = 1000;
int64_t fakeClock() { return g_now; }

class SoapLayer : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    SDK_KeepAliveSettings().periodMs = 24u * 3600u * 1000u;
    if (SDK_Client() == nullptr) {
      ASSERT_EQ(SDK_Init(), 1);
    }
    SOAP_Init();
    MW_SDK_Timeouts().common = 1;
    MW_SDK_Timeouts().loginConnect = 1;
    MW_SDK_Timeouts().keepAlive = 1;
  }
  void SetUp() override {
    ASSERT_TRUE(cam.start());
    ASSERT_EQ(SDK_AddUserCB(&user), 0);
    user->protocol = 1;
    user->rtspPort = 8554;
    g_lost.clear();
    SDK_Client()->exceptionCb = onException;
    SDK_KeepAliveSettings().clock = fakeClock;
  }
  void TearDown() override {
    SDK_KeepAliveSettings().clock = nullptr;
    SOAP_Settings().oldLoginAllowed = nullptr;
    UserRef left;
    if (user && SDK_FindUserCB(user->userId, &left) == 0) SDK_DelUserCB(user);
  }

  int32_t login(const char *password = "secret") {
    return SOAP_Login("127.0.0.1", static_cast<uint16_t>(cam.port()), "admin", password, user.get(),
                      &info);
  }

  std::vector<std::string> ops() {
    std::vector<std::string> out;
    auto log = cam.log();
    const cJSON *e = nullptr;
    cJSON_ArrayForEach(e, log.get()) out.push_back(entryText(e, "op"));
    return out;
  }

  SoapCam cam;
  UserRef user;
  tagVEXTALDeviceInfo info{};
};

TEST_F(SoapLayer, DigestLoginDrawsAUserIdAndFillsTheDeviceInformation) {
  info.abyInfo[0] = 0x77;
  info.abyInfo[20] = 0x55;
  int32_t first = login();
  ASSERT_GT(first, 0);
  EXPECT_EQ(static_cast<uint32_t>(first), user->userId);
  const uint8_t want[] = {0x77, 0, 1, 0, 0, 1, 1, 1, 1, 1, 0, 0, 0};
  EXPECT_EQ(std::memcmp(info.abyInfo, want, sizeof want), 0);
  EXPECT_EQ(info.abyInfo[20], 0x55);
  EXPECT_EQ(ops(), (std::vector<std::string>{"SDK-LoginEx", "SDK-LoginEx", "SDK-GetCapability"}));
  auto *s = SOAP_Session(*user);
  EXPECT_STREQ(s->login.szUserID, "U-77");
  EXPECT_STREQ(s->login.szPassword, "secret");
  // The next login's ID follows.
  EXPECT_EQ(login(), first + 1);
}

TEST_F(SoapLayer, ACloudKeyOfFortyCharactersLogsInWithItsFirstEight) {
  std::string key = "abcdefgh" + std::string(32, 'z');
  cam.configure(R"({"password": "abcdefgh"})");
  EXPECT_GT(login(key.c_str()), 0);
  cam.configure(R"({"password": ")" + key.substr(0, 39) + "\"}");
  EXPECT_GT(login(key.substr(0, 39).c_str()), 0);
}

TEST_F(SoapLayer, OldLoginOnlyWhereAllowedAndNeverAfterTheDigestLoginWorked) {
  cam.configure(R"({"nonce": ""})");
  EXPECT_EQ(login(), -1);
  EXPECT_EQ(VEXTAL_GetLastError(), kErrNotSupported);
  EXPECT_EQ(ops(), std::vector<std::string>{"SDK-LoginEx"});

  SOAP_Settings().oldLoginAllowed = [](const char *addr, uint16_t) {
    return std::strcmp(addr, "127.0.0.1") == 0;
  };
  EXPECT_GT(login(), 0);
  EXPECT_EQ(ops(), (std::vector<std::string>{"SDK-LoginEx", "SDK-LoginEx", "SDK-Login",
                                             "SDK-GetCapability"}));

  // A session that once logged in by digest never falls back.
  UserRef other;
  ASSERT_EQ(SDK_AddUserCB(&other), 0);
  cam.configure(R"({"nonce": "n1"})");
  ASSERT_GT(SOAP_Login("127.0.0.1", static_cast<uint16_t>(cam.port()), "admin", "secret",
                       other.get(), nullptr),
            0);
  cam.configure(R"({"nonce": ""})");
  size_t before = ops().size();
  EXPECT_EQ(SOAP_Login("127.0.0.1", static_cast<uint16_t>(cam.port()), "admin", "secret",
                       other.get(), nullptr),
            -1);
  EXPECT_EQ(ops().size(), before + 1);
  SDK_DelUserCB(other);
}

TEST_F(SoapLayer, AFailedCapabilityQueryLogsOutAndFailsWith32) {
  cam.configure(R"({"fault": {"SDK-GetCapability": [12, "SOAP-ENC:CommonFail"]}})");
  EXPECT_EQ(login(), -1);
  EXPECT_EQ(VEXTAL_GetLastError(), 32);
  EXPECT_EQ(ops(), (std::vector<std::string>{"SDK-LoginEx", "SDK-LoginEx", "SDK-GetCapability",
                                             "SDK-Logout"}));
}

// A camera whose web pages send the login to a SOAP port that never
// answers, or trickles its reply a byte a second (tools/bad_peer.py): the
// SOAP login ends within the login's deadline, set short here, as a
// time-out, with the calls' own time-outs as they are by default.
TEST_F(SoapLayer, ASilentOrTricklingSoapPortEndsTheLoginWithinItsDeadline) {
  const uint32_t saved = SDK_LoginDeadlineMs().load();
  SDK_LoginDeadlineMs() = 2000;
  MW_SDK_Timeouts() = SoapTimeouts{};
  for (const char *mode : {"half-open", "trickle"}) {
    SCOPED_TRACE(mode);
    testsupport::PeerProcess peer;
    ASSERT_TRUE(peer.start({"/usr/bin/python3", TALVEX_SOURCE_DIR "/tools/bad_peer.py", mode}));
    const int port = peer.waitPort();
    ASSERT_GT(port, 0) << peer.errors();
    cam.configure(R"({"app_port": )" + std::to_string(port) + "}");
    tagVEXTALDeviceInfo device{};
    const auto start = std::chrono::steady_clock::now();
    EXPECT_LT(
        VEXTAL_Login("127.0.0.1", static_cast<uint16_t>(cam.port()), "admin", "secret", &device),
        0);
    EXPECT_EQ(VEXTAL_GetLastError(), kErrTimeout);
    // Generous beside the 2 s deadline, short of the calls' own 3 s and 5 s.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(9));
  }
  MW_SDK_Timeouts().common = 1;
  MW_SDK_Timeouts().loginConnect = 1;
  MW_SDK_Timeouts().keepAlive = 1;
  SDK_LoginDeadlineMs() = saved;
}

TEST_F(SoapLayer, PtzTableThroughTheInterface) {
  int32_t id = login();
  ASSERT_GT(id, 0);
  struct Case {
    uint16_t command;
    int stop;
    int speed;
    const char *sent[3];  // command, parameter 1, parameter 2; null: nothing sent
  } cases[] = {
      {0x0402, 0, 5, {"1026", "0", "5"}}, {0x0502, 0, 4, {"1282", "4", "0"}},
      {0x0702, 0, 3, {"1794", "3", "3"}}, {0x0101, 0, 3, {"2305", "0", "0"}},
      {0x0102, 0, 7, {"258", "0", "0"}},  {0x0A01, 0, 7, {"2561", "0", "0"}},
      {0x0402, 1, 5, {"2305", "0", "0"}}, {0x0600, 0, 5, {nullptr, nullptr, nullptr}},
  };
  for (const Case &c : cases) {
    size_t before = ops().size();
    EXPECT_EQ(VEXTAL_PTZControl(id, 2, c.command, c.stop, c.speed), 1) << c.command;
    auto log = cam.log();
    if (c.sent[0] == nullptr) {
      EXPECT_EQ(static_cast<size_t>(cJSON_GetArraySize(log.get())), before);
      continue;
    }
    const cJSON *e = cJSON_GetArrayItem(log.get(), cJSON_GetArraySize(log.get()) - 1);
    EXPECT_EQ(fieldText(e, "ulPTZCmdID"), c.sent[0]) << c.command;
    EXPECT_EQ(fieldText(e, "lPTZCmdPara1"), c.sent[1]) << c.command;
    EXPECT_EQ(fieldText(e, "lPTZCmdPara2"), c.sent[2]) << c.command;
    EXPECT_EQ(fieldText(e, "lPTZCmdPara3"), "0");
    EXPECT_EQ(fieldText(e, "ulChannel"), "2");
  }
}

TEST_F(SoapLayer, PresetsIFrameAndAlarmsThroughTheInterface) {
  int32_t id = login();
  ASSERT_GT(id, 0);
  size_t start = ops().size();
  EXPECT_EQ(VEXTAL_PTZPreset(id, 1, 0, 5), 1);
  EXPECT_EQ(VEXTAL_PTZPreset(id, 1, 2, 5), 1);
  EXPECT_EQ(VEXTAL_PTZPreset(id, 1, 1, 5), 1);
  EXPECT_EQ(VEXTAL_PTZPreset(id, 1, 9, 5), 1);  // nothing sent
  EXPECT_EQ(VEXTAL_ForceIFrame(id, 1, 2), 1);
  EXPECT_EQ(VEXTAL_BindAlarm(id), 1);
  EXPECT_EQ(VEXTAL_BindAlarm(id), 1);  // kept: nothing sent
  EXPECT_EQ(VEXTAL_UnbindAlarm(id), 1);
  auto log = cam.log();
  std::vector<std::string> got;
  for (int i = static_cast<int>(start); i < cJSON_GetArraySize(log.get()); ++i)
    got.push_back(entryText(cJSON_GetArrayItem(log.get(), i), "op"));
  EXPECT_EQ(got, (std::vector<std::string>{"SetPreset", "GotoPreset", "RemovePreset",
                                           "SetSynchronizationPoint", "Subscribe", "Unsubscribe"}));
  const cJSON *preset = cJSON_GetArrayItem(log.get(), static_cast<int>(start));
  EXPECT_EQ(fieldText(preset, "PresetToken"), "5ld");
  const cJSON *sync = cJSON_GetArrayItem(log.get(), static_cast<int>(start) + 3);
  EXPECT_EQ(fieldText(sync, "ProfileToken"), "media_profile2");

  cam.configure(R"({"fault": {"Subscribe": [12, "ter:NotAuthorized"]}})");
  EXPECT_EQ(VEXTAL_BindAlarm(id), 0);
  EXPECT_EQ(VEXTAL_GetLastError(), kSoapCommonFail);
}

TEST_F(SoapLayer, KeepAliveGapAndFailuresEndTheLoginOnce) {
  int32_t id = login();
  ASSERT_GT(id, 0);
  user->lastKeepAlive = 0;
  g_now = 1000;
  SOAP_KeepAlive(static_cast<uint32_t>(id));  // sends
  g_now = 1090;
  SOAP_KeepAlive(static_cast<uint32_t>(id));  // 90 s: still sends
  auto sent = [this] {
    int n = 0;
    for (const std::string &op : ops()) n += op == "SDK-UserKeepAlive";
    return n;
  };
  EXPECT_EQ(sent(), 2);
  EXPECT_TRUE(g_lost.empty());

  // Six jobs whose two requests fail; five failures and a success reset.
  cam.configure(R"({"fault": {"SDK-UserKeepAlive": [12, "SOAP-ENC:CommonFail"]}})");
  for (int i = 0; i < 5; ++i) SOAP_KeepAlive(static_cast<uint32_t>(id));
  EXPECT_EQ(SOAP_Session(*user)->keepAliveFailures.load(), 5);
  cam.configure(R"({"fault": {}})");
  SOAP_KeepAlive(static_cast<uint32_t>(id));
  EXPECT_EQ(SOAP_Session(*user)->keepAliveFailures.load(), 0);
  cam.configure(R"({"fault": {"SDK-UserKeepAlive": [12, "SOAP-ENC:CommonFail"]}})");
  for (int i = 0; i < 6; ++i) SOAP_KeepAlive(static_cast<uint32_t>(id));
  EXPECT_EQ(g_lost, std::vector<int32_t>{id});
  EXPECT_EQ(sent(), 2 + 10 + 1 + 12);
  EXPECT_EQ(ops().back(), "SDK-Logout");
  // Logged out: the next job frees the record.
  size_t users = SDK_UserCount();
  SOAP_KeepAlive(static_cast<uint32_t>(id));
  EXPECT_EQ(SDK_UserCount(), users - 1);
}

TEST_F(SoapLayer, AGapOver90SecondsSendsNothingAndLogsOut) {
  int32_t id = login();
  ASSERT_GT(id, 0);
  g_now = 5000;
  user->lastKeepAlive = 5000 - 91;
  SOAP_KeepAlive(static_cast<uint32_t>(id));
  EXPECT_EQ(g_lost, std::vector<int32_t>{id});
  for (const std::string &op : ops()) EXPECT_NE(op, "SDK-UserKeepAlive");
  UserRef again;
  EXPECT_NE(SDK_FindUserCB(static_cast<uint32_t>(id), &again), 0);
}

TEST_F(SoapLayer, PlaybackControlActsOnThePlaybacksOwnStream) {
  user->userId = SDK_DrawId(SDK_Client()->nextUserId, kUserIdBase);
  // The playback's stream, then a newer live stream of the same user.
  LiveNode *mine = nullptr;
  LiveNode *other = nullptr;
  ASSERT_EQ(SDK_AddLiveCB(*user, &mine), 0);
  mine->liveId = 777001;
  ASSERT_EQ(SDK_InsertLiveCB(mine), 0);
  ASSERT_EQ(SDK_AddLiveCB(*user, &other), 0);
  other->liveId = 777002;
  ASSERT_EQ(SDK_InsertLiveCB(other), 0);
  VodNode vod;
  vod.vodId = 777001;
  vod.userId = user->userId;
  EXPECT_EQ(SOAP_PlayBackControl(&vod, user.get(), 0, nullptr, nullptr, nullptr), 1);
  int32_t speed = 0;
  uint32_t outLen = 0;
  EXPECT_EQ(SOAP_PlayBackControl(&vod, user.get(), 5, nullptr, &speed, &outLen), 1);
  EXPECT_EQ(speed, 9);
  EXPECT_EQ(outLen, 4u);
  EXPECT_EQ(mine->rtspPlayState, 9);
  EXPECT_EQ(other->rtspPlayState, 0);
  EXPECT_EQ(SOAP_PlayBackControl(&vod, user.get(), 99, nullptr, nullptr, nullptr), 0);
  EXPECT_EQ(SOAP_PlayBackControl(nullptr, user.get(), 0, nullptr, nullptr, nullptr), 5);
  vod.vodId = 1;
  EXPECT_EQ(SOAP_PlayBackControl(&vod, user.get(), 0, nullptr, nullptr, nullptr), 5);
  EXPECT_EQ(SDK_DelLiveCB(777001), 0);
  EXPECT_EQ(SDK_DelLiveCB(777002), 0);
}

}  // namespace
}  // namespace vextal::soap
