#include "vextal/core/sdk_devops.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

#include "vextal/base/sdk_client.h"
#include "vextal/base/sdk_errors.h"
#include "vextal/core/sdk_keepalive.h"
#include "vextal/vmp/vmp_fill.h"
#include "vextal/core/vmp_sim_ops_test_support.h"

using namespace vextal;
using vextal::testing::VmpOpsSim;

namespace {

std::mutex g_devopsLogLock;
std::vector<std::string> g_devopsLog;
void captureDevopsLog(int32_t, const char *, int32_t, const char *text) {
  std::lock_guard<std::mutex> lock(g_devopsLogLock);
  g_devopsLog.emplace_back(text);
}
bool logged(const std::string &text) {
  std::lock_guard<std::mutex> lock(g_devopsLogLock);
  for (const auto &l : g_devopsLog)
    if (l == text) return true;
  return false;
}

struct Seen {
  std::atomic<int> exceptions{0}, alarms{0};
  std::atomic<uint32_t> excType{0};
  std::atomic<int32_t> excValue{0}, excUser{0}, alarmUser{0};
  std::atomic<uint32_t> alarmChannel{0}, alarmLen{0};
  uint8_t record[16] = {};
} g_seen;

void onException(uint32_t type, int32_t user, int32_t value, void *) {
  g_seen.excType = type;
  g_seen.excUser = user;
  g_seen.excValue = value;
  ++g_seen.exceptions;
}
void onAlarm(int32_t user, uint32_t channel, void *data, uint32_t len) {
  g_seen.alarmUser = user;
  g_seen.alarmChannel = channel;
  g_seen.alarmLen = len;
  if (len == 16) std::memcpy(g_seen.record, data, 16);
  ++g_seen.alarms;
}

template <typename Pred>
bool eventually(Pred pred) {
  for (int i = 0; i < 2000 && !pred(); ++i) SDK_Sleep(5);
  return pred();
}

std::string hex(const uint8_t *p, size_t n) {
  std::string s;
  char b[3];
  for (size_t i = 0; i < n; ++i) {
    std::snprintf(b, sizeof b, "%02x", p[i]);
    s += b;
  }
  return s;
}

class DevOps : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // Keep the background rounds out of the requests these tests count.
    SDK_KeepAliveSettings().periodMs = 24u * 3600u * 1000u;
    SDK_KeepAliveSettings().encryptPeriodMs = 24u * 3600u * 1000u;
    if (SDK_Client() == nullptr) {
      ASSERT_EQ(SDK_Init(), 1);
    }
    VEXTAL_SetAppLogCallBack(captureDevopsLog);
    VEXTAL_SetExceptionCallBack(0, nullptr, onException, nullptr);
    VEXTAL_SetAlarmCallBack(onAlarm);
    sim_ = new VmpOpsSim;
    sim_->config(R"({"local_channels": 8, "ip_channels": 4})");
    id_ = sim_->login();
    ASSERT_GT(id_, 0);
  }
  static void TearDownTestSuite() {
    VEXTAL_Logout(id_);
    delete sim_;
  }
  void SetUp() override {
    sim_->reset(), sim_->config(R"({"local_channels": 8, "ip_channels": 4})");
  }
  static UserRef user() {
    UserRef u;
    EXPECT_EQ(SDK_FindUserCB(static_cast<uint32_t>(id_), &u), 0);
    return u;
  }
  static VmpOpsSim *sim_;
  static int32_t id_;
};
VmpOpsSim *DevOps::sim_ = nullptr;
int32_t DevOps::id_ = 0;

TEST_F(DevOps, ChannelListHoldsLocalAndIpChannelsAndRefreshesTheKinds) {
  for (int round = 0; round < 2; ++round) {
    tagVEXTALChannelList list{};
    ASSERT_EQ(VEXTAL_QueryVideoChlDetailList(id_, &list), 1);
    ASSERT_EQ(list.ulCount, 12u);
    int ip = 0;
    for (uint32_t i = 0; i < list.ulCount; ++i) ip += list.pstChannels[i].ulIsIpChannel;
    EXPECT_EQ(ip, 4);
    const tagVEXTALChannelInfo &nine = list.pstChannels[8];
    EXPECT_EQ(nine.ulChannel, 9u);
    EXPECT_EQ(nine.ulIsIpChannel, 1u);
    EXPECT_STREQ(nine.szName, "Camera 9");
    EXPECT_STREQ(nine.szIpAddr, "192.168.1.109");
    EXPECT_EQ(nine.ulStatus, 1u);
    EXPECT_EQ(nine.ulStreamCnt, 2u);
    EXPECT_EQ(nine.ulCameraType, 3u);
    EXPECT_EQ(list.pstChannels[7].ulIsIpChannel, 0u);
    free(list.pstChannels);
    // The kinds are replaced as a whole by each refresh.
    auto entry = vmp::VMP_FindLoginHandle(vmp::SDK_LoginHandle(*user()));
    ASSERT_TRUE(entry);
    std::lock_guard<std::mutex> lock(entry->lock);
    EXPECT_EQ(entry->kinds.size(), 12u);
  }
}

TEST_F(DevOps, StreamSettingsReadShortFormUpToTheLocalCountAndLongFormAbove) {
  const uint8_t local = user()->devInfo[4];
  ASSERT_EQ(local, 8);
  struct Case {
    int channel;
    const char *config;
    int count;
    int bitRateBase;
  } cases[] = {
      {local, "{}", 5, 1000},      // at the local count: local
      {local + 1, "{}", 5, 2000},  // above it: IP, long form
      {local + 1, R"({"stream_entries": 4, "long_entries": 2})", 2, 2000},
      {local + 1, R"({"stream_entries": 3, "long_entries": 0})", 0, 0},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.channel);
    sim_->config(c.config);
    tagVEXTALVideoCfg cfg{};
    ASSERT_EQ(VEXTAL_GetStreamCfg(id_, c.channel, &cfg), 1);
    EXPECT_EQ(cfg.iStreamCnt, c.count);
    EXPECT_EQ(cfg.iVinWidth, 2560);
    EXPECT_EQ(cfg.iVinHeight, 1440);
    EXPECT_EQ(cfg.iVinFrameRate, 20);
    for (int i = 0; i < cfg.iStreamCnt; ++i) {
      const tagVEXTALStreamCfg &s = cfg.astStreamInfo[i];
      EXPECT_EQ(s.byIndex, i);
      EXPECT_EQ(s.byCodeType, 2);
      EXPECT_EQ(s.byCodeMode, 4);
      EXPECT_EQ(s.iImageQuality, 3);
      EXPECT_EQ(s.iSmoothLevel, 5);
      EXPECT_EQ(s.iFrameRate, 25);
      EXPECT_EQ(s.iBitRate, c.bitRateBase + i);
      EXPECT_EQ(s.iGopSize, 50);
      EXPECT_EQ(s.iWidth, 1280);
      EXPECT_EQ(s.iHeight, 720);
      EXPECT_EQ(s.iVinWidth, 1920);
      EXPECT_EQ(s.iVinHeight, 1080);
      EXPECT_EQ(s.iVinFrameRate, 30);
    }
    sim_->reset();
    sim_->config(R"({"local_channels": 8, "ip_channels": 4})");
  }
  EXPECT_TRUE(logged("limit stream cnt 7 to 5"));
}

TEST_F(DevOps, StreamSettingsWriteLongEntries) {
  tagVEXTALVideoCfg cfg{};
  cfg.iStreamCnt = 2;
  cfg.astStreamInfo[1] = {1, 1, 2, 4, 3, 5, 25, 0x12345, 50, 1280, 720, 1920, 1080, 30};
  ASSERT_EQ(VEXTAL_SetStreamCfg(id_, 9, &cfg), 1);
  auto reqs = sim_->requests(707);
  ASSERT_EQ(reqs.size(), 1u);
  EXPECT_EQ(reqs[0].count(669), 2);
  EXPECT_EQ(reqs[0].count(523), 2);
  EXPECT_EQ(reqs[0].count(7), 0);
  EXPECT_EQ(reqs[0].ie(523, 1), std::string(48, '0'));
  EXPECT_EQ(reqs[0].ie(669, 1),
            "01010204"
            "03000000050000001900000045230100"
            "32000000"
            "d0020005800738041e000000");
  EXPECT_EQ(reqs[0].ie(5).substr(0, 2), "11");
  EXPECT_EQ(reqs[0].ie(5).substr(14, 2), "09");
}

TEST_F(DevOps, ResourceIdsOfAlarmInputsAndChannels) {
  char id[17] = {};
  ASSERT_EQ(VEXTAL_GetResID(id_, 3, kResTypeAlarmIn, id), 1);
  EXPECT_STREQ(id, "1000000007000003");
  ASSERT_EQ(VEXTAL_GetResID(id_, 3, 1, id), 1);
  EXPECT_STREQ(id, "1000030001000003");
  EXPECT_EQ(VEXTAL_GetResID(id_, 3, 1, nullptr), 0);
  EXPECT_EQ(VEXTAL_GetLastError(), kErrParam);
}

TEST_F(DevOps, PresetAndPtzBytes) {
  struct Case {
    int action, preset;
    int code;  // 0: nothing sent
    int ie;    // the IE that carries the values
    const char *value;
  } cases[] = {
      {0, 1, 400, 555, "00"},     {0, 0, 400, 555, "00"},     {0, 6, 400, 555, "05"},
      {1, 5, 407, 560, "030604"}, {2, 5, 407, 560, "020604"}, {3, 5, 0, 0, ""},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.action * 100 + c.preset);
    sim_->reset();
    ASSERT_EQ(VEXTAL_PTZPreset(id_, 2, c.action, c.preset), 1);
    if (c.code == 0) {
      EXPECT_TRUE(sim_->requests(400).empty());
      EXPECT_TRUE(sim_->requests(407).empty());
      continue;
    }
    auto reqs = sim_->requests(c.code);
    ASSERT_EQ(reqs.size(), 1u);
    EXPECT_EQ(reqs[0].ie(c.ie).substr(0, std::strlen(c.value)), c.value);
    EXPECT_EQ(reqs[0].ie(5), "1000020001000002");
  }
  sim_->reset();
  ASSERT_EQ(VEXTAL_PTZControl(id_, 2, 514, 0, 5), 1);
  auto reqs = sim_->requests(407);
  ASSERT_EQ(reqs.size(), 1u);
  EXPECT_EQ(reqs[0].ie(560), "020205050000000000000000");
  EXPECT_EQ(VEXTAL_PTZControl(12345, 2, 514, 0, 5), 0);
  EXPECT_EQ(VEXTAL_GetLastError(), kErrNoUser);
}

TEST_F(DevOps, AlarmOutputsStopAt256AndSwitchOne) {
  tagVEXTALAlarmOutputList *list = new tagVEXTALAlarmOutputList{};
  ASSERT_EQ(VEXTAL_GetAlarmOutTrigger(id_, list), 1);
  EXPECT_EQ(list->ulCount, 256u);
  EXPECT_EQ(list->astOutputs[1].ulState, 1u);
  EXPECT_EQ(list->astOutputs[255].abyResCode[7], 0);  // output 256 wraps the byte
  EXPECT_EQ(list->astOutputs[254].abyResCode[7], 255);
  const uint8_t code[8] = {0x10, 0, 3, 0, 2, 0, 0, 3};
  ASSERT_EQ(VEXTAL_SetAlarmOutTrigger(id_, code, 1), 1);
  auto reqs = sim_->requests(1004);
  ASSERT_EQ(reqs.size(), 1u);
  EXPECT_EQ(reqs[0].ie(536), "01010000");
  EXPECT_EQ(reqs[0].ie(5), "1000030002000003");
  EXPECT_EQ(reqs[0].count(2), 1);
  delete list;
}

TEST_F(DevOps, LogQueryFillsAtMostThePage) {
  tagVEXTALLogCond cond{};
  cond.iMainType = 1;
  cond.iSubType = 257;
  cond.ullBeginSeconds = 1700000000;
  cond.ullEndSeconds = 1700086400;
  tagVEXTALLogPage page{200, 1};
  tagVEXTALLogCount count{};
  std::vector<tagVEXTALOptLogInfo> records(200);
  ASSERT_EQ(VEXTAL_FindLog(id_, &cond, &page, &count, records.data()), 1);
  EXPECT_EQ(count.ulReturned, 200u);
  EXPECT_EQ(count.ulTotal, 1000u);
  EXPECT_EQ(records[0].ullSeconds, 1700000000u);
  EXPECT_EQ(records[0].iMainType, 1);
  EXPECT_EQ(records[0].iSubType, 257);
  EXPECT_EQ(records[3].ulNumber, 302u);  // "D3-2"
  EXPECT_STREQ(records[3].szText, "event 3");
  EXPECT_STREQ(records[3].szAddr, "10.0.0.4");
  auto reqs = sim_->requests(1602);
  ASSERT_EQ(reqs.size(), 1u);
  EXPECT_EQ(reqs[0].count(2), 0);
  EXPECT_EQ(reqs[0].count(638), 0);
  EXPECT_EQ(reqs[0].ie(636), "c800000001000000");
  EXPECT_EQ(reqs[0].ie(4), "00f1536580425565");
  EXPECT_EQ(reqs[0].ie(553), "01000101");

  EXPECT_EQ(VEXTAL_FindLog(id_, &cond, &page, &count, nullptr), 0);
  EXPECT_EQ(VEXTAL_GetLastError(), kErrNullPtr);
}

TEST(DevOpsLogNumber, DigitRunsAfterALetter) {
  struct Case {
    const char *text;
    uint32_t number;
  } cases[] = {{"D12", 12}, {"D1-2", 102}, {"12D", 0}, {"", 0}, {"AB", 0}, {"D3-04-5", 304}};
  for (const auto &c : cases) EXPECT_EQ(SDK_ParseLogNumber(c.text, 8), c.number) << c.text;
}

TEST_F(DevOps, StreamCapabilityAndIFrame) {
  uint32_t cap = 0;
  ASSERT_EQ(VEXTAL_GetStreamCap(id_, 1, &cap), 1);
  EXPECT_EQ(cap, 0x1Fu);
  auto caps = sim_->requests(506);
  ASSERT_EQ(caps.size(), 1u);
  EXPECT_EQ(caps[0].ie(592), "01000000");
  ASSERT_EQ(VEXTAL_ForceIFrame(id_, 2, 1), 1);
  auto reqs = sim_->requests(1715);
  ASSERT_EQ(reqs.size(), 1u);
  EXPECT_EQ(reqs[0].ie(503), "01000000" + std::string(40, '0'));
  EXPECT_EQ(reqs[0].count(2), 0);
}

int g_soapStream = -1, g_soapPreset = -1;
int soapIFrame(SdkUser *, int, int stream) {
  g_soapStream = stream;
  return 0;
}
int soapPreset(int, int, int preset, SdkUser *) {
  g_soapPreset = preset;
  return 0;
}

TEST_F(DevOps, CameraUsersGoTheirOwnPathOrGetNotSupported) {
  SDK_SoapOps().SOAP_ForceIFrame = soapIFrame;
  SDK_SoapOps().SOAP_PTZPreset = soapPreset;
  UserRef u = user();
  u->protocol = 1;
  tagVEXTALVideoCfg cfg{};
  EXPECT_EQ(VEXTAL_GetStreamCfg(id_, 1, &cfg), 0);
  EXPECT_EQ(VEXTAL_GetLastError(), kErrNotSupported);
  EXPECT_EQ(VEXTAL_BindAlarm(id_), 0);  // no SOAP layer installed
  EXPECT_EQ(VEXTAL_GetLastError(), kErrNotSupported);
  // The camera numbers its streams from 0; presets go as given.
  ASSERT_EQ(VEXTAL_ForceIFrame(id_, 1, 1), 1);
  EXPECT_EQ(g_soapStream, 0);
  ASSERT_EQ(VEXTAL_PTZPreset(id_, 1, 2, 5), 1);
  EXPECT_EQ(g_soapPreset, 5);
  u->protocol = 0;
  EXPECT_TRUE(sim_->requests(706).empty());
  EXPECT_TRUE(sim_->requests(1715).empty());
  EXPECT_TRUE(sim_->requests(3).empty());
  SDK_SoapOps() = SoapOps{};
}

TEST_F(DevOps, AlarmSubscriptionDeliversNoticesAndReportsUntilUnsubscribed) {
  EXPECT_EQ(VEXTAL_UnbindAlarm(id_), 0);
  EXPECT_EQ(VEXTAL_GetLastError(), kErrNotBound);
  EXPECT_TRUE(sim_->requests(4).empty());

  // A recorder whose port refuses: no subscription is left behind.
  const uint16_t port = user()->devPort;
  user()->devPort = static_cast<uint16_t>(testsupport::unusedPort());
  EXPECT_EQ(VEXTAL_BindAlarm(id_), 0);
  EXPECT_NE(VEXTAL_GetLastError(), 0);
  EXPECT_EQ(user()->vmp.alarmSock, 0);
  EXPECT_EQ(user()->vmp.pending.size(), 0u);
  user()->devPort = port;

  ASSERT_EQ(VEXTAL_BindAlarm(id_), 1);
  EXPECT_NE(user()->vmp.alarmSock, 0);
  const int exceptions = g_seen.exceptions, alarms = g_seen.alarms;
  sim_->push(5);
  ASSERT_TRUE(eventually([&] { return g_seen.exceptions > exceptions; }));
  EXPECT_EQ(g_seen.excType, 0x1234u);
  EXPECT_EQ(g_seen.excUser, id_);
  EXPECT_EQ(g_seen.excValue, 2);
  sim_->push(7);
  ASSERT_TRUE(eventually([&] { return g_seen.alarms > alarms; }));
  EXPECT_EQ(g_seen.alarmUser, id_);
  EXPECT_EQ(g_seen.alarmChannel, 3u);
  EXPECT_EQ(g_seen.alarmLen, 16u);
  EXPECT_EQ(hex(g_seen.record, 16), "11121314151617180201000000000000");

  ASSERT_EQ(VEXTAL_UnbindAlarm(id_), 1);
  EXPECT_EQ(user()->vmp.alarmSock, 0);
  auto unbinds = sim_->requests(4);
  ASSERT_EQ(unbinds.size(), 1u);
  EXPECT_EQ(VEXTAL_UnbindAlarm(id_), 0);
  EXPECT_EQ(VEXTAL_GetLastError(), kErrNotBound);
}

}  // namespace
