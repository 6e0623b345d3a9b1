// Code mappings, local ports, data routing, log forwarders and the fault
// reports that turn RTSP, RTMP and player faults into device alarms.
#include "sdk/media/media_callbacks.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "sdk/records/talvex_alarm_records.h"
#include "sdk/core/single_object.h"
#include "sdk/media/media_rtsp_early.h"
#include "sdk/media/net_media.h"
#include "sdk/media/net_media_test_support.h"
#include "sdk/device/zev_adoice.h"
#include "sdk/factory/device_factory.h"
#include "sdk/zeze/zeze_sim_test_support.h"

namespace ns_RirIRE {
namespace {

using mediatest::Fake;

TEST(MediaCodes, MediaErrorTable) {
  const std::pair<int32_t, int> rows[] = {{542, 410},  {270, 411},  {1285, 412}, {1286, 413},
                                          {1537, 414}, {1538, 415}, {1539, 416}, {1540, 2540},
                                          {0, 1000},   {-1, 999},   {7, 1007}};
  for (const auto &row : rows) EXPECT_EQ(row.second, convertMediaErrorCode(row.first)) << row.first;
  EXPECT_EQ(2004, convertPlayCtrlErrorCode(313));
  EXPECT_EQ(2301, convertPlayCtrlErrorCode(318));
  EXPECT_EQ(11201, convertPlayCtrlErrorCode(705));
  EXPECT_EQ(11220, convertPlayCtrlErrorCode(704));  // Basic refused, the password unsent
  EXPECT_EQ(11221, convertPlayCtrlErrorCode(707));  // a challenge unread, nothing sent
  EXPECT_EQ(kMediaErrTransportRefused, convertPlayCtrlErrorCode(830));  // SETUP answered 461
  EXPECT_EQ(kMediaErrNoVideoTrack, convertPlayCtrlErrorCode(319));      // no video track
  EXPECT_EQ(202, convertPlayCtrlErrorCode(703));  // a reply that cannot be read
  EXPECT_EQ(114, convertPlayCtrlErrorCode(311));  // no reply in time
  EXPECT_EQ(2001, convertPlayCtrlErrorCode(0));
  EXPECT_EQ(2001, convertPlayCtrlErrorCode(101));
}

TEST(MediaCodes, RtspAndRtmpFaultsToAlarms) {
  const std::pair<uint32_t, uint32_t> rtsp[] = {
      {0, 401},   {5, 406},   {7, 409},   {201, 417}, {204, 420}, {206, 421}, {223, 425},
      {240, 426}, {253, 439}, {200, 440}, {209, 443}, {211, 444}, {215, 448}, {217, 449},
      {222, 454}, {224, 455}, {239, 470}, {254, 471}, {6, 65535}, {8, 65535}, {255, 65535}};
  for (const auto &row : rtsp)
    EXPECT_EQ(row.second, convertRMErrorToAlarmType(row.first)) << row.first;
  const std::pair<uint32_t, uint32_t> rtmp[] = {{0, 401}, {1, 402}, {2, 404},   {3, 405},
                                                {4, 407}, {5, 408}, {6, 65535}, {7, 65535}};
  for (const auto &row : rtmp)
    EXPECT_EQ(row.second, convertRtmpErrorToAlarmType(row.first)) << row.first;
}

TEST(MediaPorts, EvenPortsCycle) {
  resetLocalPortCounter();
  EXPECT_EQ(20002, allocLocalPort());
  uint16_t last = 0;
  for (int i = 1; i < 9999; ++i) last = allocLocalPort();
  EXPECT_EQ(39998, last);
  EXPECT_EQ(20000, allocLocalPort());
  EXPECT_EQ(20002, getNextLocalPort());
}

TEST(MediaPorts, CheckGivesUpAfterThreeBusyPorts) {
  std::optional<mediatest::BusyPorts> busy;
  const uint16_t base = mediatest::HoldThreePorts(busy);
  ASSERT_NE(base, 0);
  resetLocalPortCounter(base);
  uint16_t port = 0;
  EXPECT_EQ(-1, checkLocalPort("127.0.0.1", &port));
  EXPECT_EQ(base + 6, port);
  EXPECT_EQ(0, findFreeUdpPort(nullptr, &port));
  EXPECT_EQ(base + 8, port);
}

TEST(MediaLog, FinishedTextIsWrittenLiterally) {
  testing::internal::CaptureStdout();
  Player_LogCallBack(4, 355, 0, "/a/b/player.cpp", 12, "url rtsp://h/%s%d");
  RM_LogCallBack(4, "/x/rm.cpp", 7, "%s=%d", "n", 5);
  RTMP_LogCallBack(4, "/x/rtmp.cpp", 8, "%s", "50%s");
  DiscoveryLogCallBack(4, 0, 355, "/x/disc.cpp", 9, "probe", nullptr);
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_NE(std::string::npos, out.find("player.cpp-12](TQ) url rtsp://h/%s%d")) << out;
  EXPECT_NE(std::string::npos, out.find("[id:366]")) << out;
  EXPECT_NE(std::string::npos, out.find("rm.cpp-7](RM) n=5")) << out;
  EXPECT_NE(std::string::npos, out.find("[id:367]")) << out;
  EXPECT_NE(std::string::npos, out.find("rtmp.cpp-8](RTMP) 50%s")) << out;
  EXPECT_NE(std::string::npos, out.find("disc.cpp-9](probe)")) << out;
}

// ---- sessions in the registry ---------------------------------------------------

struct Delivered {
  std::mutex lock;
  std::vector<std::string> calls;
  tagTALVEXAlarmInfo v1{};
  tagTALVEXAlarmInfoV30 v30{};
  void *handle = nullptr;
};
Delivered g_delivered;

void OnAlarmV1(void *handle, int32_t, tagTALVEXAlarmInfo alarm, void *, int32_t, void *) {
  std::lock_guard<std::mutex> g(g_delivered.lock);
  g_delivered.calls.push_back("v1");
  g_delivered.v1 = alarm;
  g_delivered.handle = handle;
}
void OnAlarmV2(void *handle, tagTALVEXAlarmInfoV2 *record, void *) {
  std::lock_guard<std::mutex> g(g_delivered.lock);
  g_delivered.calls.push_back("v2");
  g_delivered.v1 = tagTALVEXAlarmInfo{};
  g_delivered.v1.dwAlarmType = record->dwAlarmType;
  g_delivered.v1.dwChannel = record->dwChannel;
  memcpy(g_delivered.v1.dwDetail, record->dwDetail, sizeof(record->dwDetail));
  g_delivered.handle = handle;
}
void OnAlarmV30(void *handle, tagTALVEXAlarmInfoV30 *record, void *, int32_t, void *) {
  std::lock_guard<std::mutex> g(g_delivered.lock);
  g_delivered.calls.push_back("v30");
  g_delivered.v30 = *record;
  g_delivered.handle = handle;
}

// The alarm callbacks the device holds, as the flat interface and the
// device's own setters store them.
struct Targets {
  TALVEX_AlarmMessCallBack v1 = nullptr;
  TALVEX_AlarmMessCallBack_V2 v2 = nullptr;
  TALVEX_AlarmMessCallBack_V30 v30 = nullptr;
};
void SetTargets(CZevAdoice *device, const Targets &t) {
  device->setAlarmCallBack(t.v1, nullptr);
  device->setEventCallBack2(t.v2, nullptr);
  device->setAlarmCBFunc_V30(t.v30, nullptr);
}

class MediaRegistryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    mediatest::InstallFake();
    so = CreateSingleObject();
    so->m_pAlarmReportThread = CAlarmReportThread::GetInstance();
    device = createDeviceObject(1, 0);
    so->m_mapDevice[device] = device;
    // Installing the V30 callback subscribes the device to its alarms: a
    // simulated device on the LAN accepts.
    ASSERT_TRUE(sim.start());
    sim.config(R"({"nat_ip": "127.0.0.1"})");
    CLoginInfo info = sim.loginInfo();
    info.m_enLoginProto = 1;
    ASSERT_EQ(device->login(info, 0, nullptr), 0);
    {
      std::lock_guard<std::mutex> g(g_delivered.lock);
      g_delivered.calls.clear();
    }
  }
  void TearDown() override {
    for (auto &entry : so->m_mapMedia) entry.second->ReleaseRef();
    so->m_mapMedia.clear();
    so->m_mapDevice.clear();
    device->ReleaseRef();
    so->m_pAlarmReportThread = nullptr;
    CAlarmReportThread::ReleaseInstance();
    DestroySingleObject();
    mediatest::RemoveFake();
  }
  // An opened session of the device registered in the media registry.
  CNetMedia *AddSession(bool rtmp, uint32_t playMode = kMediaPlayModeLive) {
    auto *media = new CNetMedia(device);
    media->setChannelID(3);
    media->setPlayMode(playMode);
    media->setStreamMode(rtmp ? 1 : 0);
    EXPECT_EQ(0, media->openUrl(rtmp ? "rtmp://127.0.0.1/live/a" : "rtsp://127.0.0.1/a",
                                kMediaTransTcp, nullptr, 0, 0, 0, 9, nullptr));
    so->m_mapMedia[media] = media;
    return media;
  }
  // The delivered callbacks once `count` arrived (the report thread
  // delivers on its own), or what arrived within a generous bound.
  std::vector<std::string> WaitDelivered(size_t count) {
    for (int i = 0; i < 100; ++i) {
      {
        std::lock_guard<std::mutex> g(g_delivered.lock);
        if (g_delivered.calls.size() >= count) break;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // A little longer, so that an extra delivery would show.
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    std::lock_guard<std::mutex> g(g_delivered.lock);
    return g_delivered.calls;
  }
  zeze_test::SimDevice sim;
  CSingleObject *so = nullptr;
  CZevAdoice *device = nullptr;
};

TEST_F(MediaRegistryTest, DataReachesTheOwningPortOnly) {
  CNetMedia *rtsp = AddSession(false);
  char data[10] = {};
  RM_MediaDataCallBack(static_cast<u64>(rtsp->getRMSessionID(RIRIRE_STREAM_RM)), data, 10);
  RM_MediaDataCallBack(99, data, 4);  // nobody's session
  RTMP_MediaDataCallBack(static_cast<uint32_t>(Fake().spareSession), nullptr, 4);  // not RTMP
  EXPECT_EQ(std::vector<std::string>{"17:10"}, Fake().inputs);
  // A session that is not open matches no data even with session number -1.
  auto *idle = new CNetMedia(device);
  so->m_mapMedia[idle] = idle;
  RM_MediaDataCallBack(static_cast<u64>(-1), data, 3);
  EXPECT_EQ(1u, Fake().inputs.size());
}

// The data path goes straight to the session that took the number; once
// that session is closed and freed its number leads nowhere (the sanitiser
// build would report any touch of the freed session), and the next session
// given the same number receives the data.
TEST_F(MediaRegistryTest, DataForAClosedSessionIsDropped) {
  char data[10] = {};
  CNetMedia *closed = AddSession(false);
  const int64_t number = closed->getRMSessionID(RIRIRE_STREAM_RM);
  ASSERT_GE(number, 0);
  so->m_mapMedia.erase(closed);
  closed->ReleaseRef();
  RM_MediaDataCallBack(static_cast<u64>(number), data, 10);
  EXPECT_TRUE(Fake().inputs.empty());

  CNetMedia *next = AddSession(false);
  ASSERT_EQ(number, next->getRMSessionID(RIRIRE_STREAM_RM));
  RM_MediaDataCallBack(static_cast<u64>(number), data, 6);
  EXPECT_EQ(std::vector<std::string>{std::to_string(next->getMediaPort()) + ":6"}, Fake().inputs);
}

// The RTSP client hands over packets from the PLAY reply on, before the
// start returns and the port has its payload map: a packet taken before the
// map is depacketised by the default types and lost (the parameter sets
// before a stream's first key frame, which may come only once). They reach
// the port after the map, in order, and later packets after them.
TEST_F(MediaRegistryTest, PacketsDuringTheStartReachThePortAfterItsPayloadMap) {
  Fake().packetsInStart = {"vps", "sps", "pps", "idr"};
  auto *media = new CNetMedia(device);
  media->setChannelID(3);
  media->setPlayMode(kMediaPlayModeLive);
  so->m_mapMedia[media] = media;
  ASSERT_EQ(0, media->openUrl("rtsp://127.0.0.1/a", kMediaTransTcp, nullptr, 0, 0, 0, 9, nullptr));
  char next[] = "p-frame";
  RM_MediaDataCallBack(static_cast<u64>(media->getRMSessionID(RIRIRE_STREAM_RM)), next, 7);
  EXPECT_EQ(Fake().inputs, (std::vector<std::string>{"17:3 vps", "17:3 sps", "17:3 pps", "17:3 idr",
                                                     "17:7 p-frame"}));
  EXPECT_EQ(CRtspEarlyPackets::held(), 0u);
}

// A start that fails after the client handed packets over leaves none
// behind for the next session given the same number.
TEST_F(MediaRegistryTest, PacketsOfAFailedStartGoWithIt) {
  Fake().packetsInStart = {"vps", "idr"};
  Fake().fail = {"VORN_RM_GetPayloadType"};
  auto *media = new CNetMedia(device);
  media->setPlayMode(kMediaPlayModeLive);
  so->m_mapMedia[media] = media;
  EXPECT_NE(0, media->openUrl("rtsp://127.0.0.1/a", kMediaTransTcp, nullptr, 0, 0, 0, 9, nullptr));
  EXPECT_TRUE(Fake().inputs.empty());
  EXPECT_EQ(CRtspEarlyPackets::held(), 0u);
}

TEST_F(MediaRegistryTest, RtspFaultReachesV1AndV30) {
  SetTargets(device, {&OnAlarmV1, nullptr, &OnAlarmV30});
  CNetMedia *media = AddSession(false);
  RM_ErrorReportCallBack(static_cast<u64>(Fake().spareSession), 206);
  const auto calls = WaitDelivered(2);
  std::lock_guard<std::mutex> g(g_delivered.lock);
  EXPECT_EQ((std::vector<std::string>{"v1", "v30"}), calls);
  EXPECT_EQ(421u, g_delivered.v1.dwAlarmType);
  EXPECT_EQ(3u, g_delivered.v1.dwChannel);
  EXPECT_EQ(kMediaPlayModeLive, g_delivered.v1.dwDetail[0]);
  EXPECT_GT(g_delivered.v1.tAlarmTime, 0);
  EXPECT_EQ(421, g_delivered.v30.dwAlarmType);
  EXPECT_EQ(3, g_delivered.v30.dwChannel);
  EXPECT_EQ(static_cast<void *>(media), g_delivered.handle);
}

TEST_F(MediaRegistryTest, PayloadChangeReloadsTheMapAndReportsNothing) {
  SetTargets(device, {&OnAlarmV1, nullptr, nullptr});
  AddSession(false);
  const int before = Fake().Count("VORN_RM_GetPayloadType");
  RM_ErrorReportCallBack(static_cast<u64>(Fake().spareSession), 6);
  EXPECT_EQ(before + 1, Fake().Count("VORN_RM_GetPayloadType"));
  EXPECT_TRUE(WaitDelivered(1).empty());
}

TEST_F(MediaRegistryTest, RtmpFaultsUseTheirTableAndNeverTheRtspMap) {
  SetTargets(device, {&OnAlarmV1, nullptr, &OnAlarmV30});
  AddSession(true);
  const int before = Fake().Count("VORN_RM_GetPayloadType");
  RTMP_ErrorReportCallBack_EX(Fake().rtmpSession, 6);
  EXPECT_EQ(before, Fake().Count("VORN_RM_GetPayloadType"));
  RTMP_ErrorReportCallBack_EX(Fake().rtmpSession, 3);
  const auto calls = WaitDelivered(1);
  std::lock_guard<std::mutex> g(g_delivered.lock);
  EXPECT_EQ(std::vector<std::string>{"v1"}, calls);  // no V30 report for RTMP
  EXPECT_EQ(405u, g_delivered.v1.dwAlarmType);
}

TEST_F(MediaRegistryTest, PlayerFaultGoesToOneCallbackOnly) {
  struct {
    bool v1, v2, v30;
    const char *expected;
  } cases[] = {{true, true, true, "v2"}, {true, false, true, "v1"}, {false, false, true, "v30"}};
  AddSession(false);
  for (const auto &c : cases) {
    {
      std::lock_guard<std::mutex> g(g_delivered.lock);
      g_delivered.calls.clear();
    }
    SetTargets(device, {c.v1 ? &OnAlarmV1 : nullptr, c.v2 ? &OnAlarmV2 : nullptr,
                        c.v30 ? &OnAlarmV30 : nullptr});
    TQPLAYER_RUN_INFO_S info{};
    info.ulPort = Fake().nextPort;
    info.ulErrCode = 542;
    info.ulValue = 77;
    snprintf(info.szPathName, sizeof(info.szPathName), "%s", "stream broke");
    Player_RunMsgCallBack(1, &info);
    const auto calls = WaitDelivered(1);
    std::lock_guard<std::mutex> g(g_delivered.lock);
    EXPECT_EQ(std::vector<std::string>{c.expected}, calls);
    if (std::string(c.expected) == "v30") {
      EXPECT_EQ(410, g_delivered.v30.dwAlarmType);
      EXPECT_STREQ("stream broke", g_delivered.v30.szSrcName);
    } else {
      EXPECT_EQ(410u, g_delivered.v1.dwAlarmType);
      EXPECT_EQ(77u, g_delivered.v1.dwDetail[1]);
      EXPECT_EQ(2u, g_delivered.v1.dwDetail[2]);  // report kind plus one
    }
  }
}

// A local recording that meets a full disk: the player's record message
// 264 reaches the caller as 1264 (the SDK's number of a player code) with
// the play handle, so the app can stop the recording and say why.
TEST_F(MediaRegistryTest, ARecordingsFullDiskReachesTheCallerWithItsPlayHandle) {
  SetTargets(device, {&OnAlarmV1, nullptr, nullptr});
  CNetMedia *media = AddSession(false);
  TQPLAYER_RUN_INFO_S info{};
  info.ulPort = Fake().nextPort;
  info.ulErrCode = 264;  // the recorder's "disk full"
  info.ulValue = 28;     // ENOSPC
  Player_RunMsgCallBack(PLAYER_MSG_RECORD, &info);
  const auto calls = WaitDelivered(1);
  std::lock_guard<std::mutex> g(g_delivered.lock);
  EXPECT_EQ(std::vector<std::string>{"v1"}, calls);
  EXPECT_EQ(1264u, g_delivered.v1.dwAlarmType);
  EXPECT_EQ(28u, g_delivered.v1.dwDetail[1]);
  EXPECT_EQ(1u, g_delivered.v1.dwDetail[2]);  // the record kind plus one
  EXPECT_EQ(static_cast<void *>(media), g_delivered.handle);
}

// What the player only tells at every good start and stop (a recording
// stopped as asked, the pictures' size) never reaches the caller as a
// fault: the report after them is the first one delivered.
TEST_F(MediaRegistryTest, ThePlayersNoticesAreNotReportedAsFaults) {
  SetTargets(device, {&OnAlarmV1, nullptr, nullptr});
  AddSession(false);
  const struct {
    u32 kind;
    u32 code;
    const char *text;
  } sent[] = {{PLAYER_MSG_RECORD, 268, "/tmp/rec/a.mp4"},
              {PLAYER_MSG_STREAM, 269, "width:1920&height:1080"},
              {PLAYER_MSG_RECORD, 264, ""}};
  for (const auto &m : sent) {
    TQPLAYER_RUN_INFO_S info{};
    info.ulPort = Fake().nextPort;
    info.ulErrCode = m.code;
    snprintf(info.szPathName, sizeof(info.szPathName), "%s", m.text);
    Player_RunMsgCallBack(m.kind, &info);
  }
  WaitDelivered(1);
  std::lock_guard<std::mutex> g(g_delivered.lock);
  ASSERT_EQ(std::vector<std::string>{"v1"}, g_delivered.calls);
  EXPECT_EQ(1264u, g_delivered.v1.dwAlarmType);
}

std::atomic<int32_t> g_exceptionType{0};
std::atomic<void *> g_exceptionHandle{nullptr};
std::string g_exceptionText;
void OnException(void *handle, int32_t type, void *, void *, TALVEX_EXCEPTION_OUTPUT_INFO_S *out) {
  std::lock_guard<std::mutex> g(g_delivered.lock);
  g_exceptionText = out->szText;
  g_exceptionHandle = handle;
  g_exceptionType = type;
}

// The player running out of memory is an exception of no device (284) that
// carries the player's text; no alarm is raised for it.
TEST_F(MediaRegistryTest, PlayerMemoryFaultIsAnExceptionWithItsText) {
  SetTargets(device, {&OnAlarmV1, nullptr, nullptr});
  CExceptionReportThread *thread = CExceptionReportThread::GetInstance();
  ASSERT_NE(thread, nullptr);
  so->m_pExceptionReportThread = thread;
  thread->setExceptionCallBack(&OnException, nullptr);
  AddSession(false);
  tagMediaPlayerReport report{};
  snprintf(report.szText, sizeof(report.szText), "%s", "no memory for the picture");
  Player_ErrorReportCallBack(static_cast<int32_t>(Fake().nextPort), 1285, 0, &report);
  for (int i = 0; i < 500 && g_exceptionType.load() == 0; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  EXPECT_EQ(g_exceptionType.load(), 284);
  EXPECT_EQ(g_exceptionHandle.load(), nullptr);
  {
    std::lock_guard<std::mutex> g(g_delivered.lock);
    EXPECT_EQ(g_exceptionText, "no memory for the picture");
  }
  EXPECT_TRUE(WaitDelivered(1).empty());
  so->m_pExceptionReportThread = nullptr;
  CExceptionReportThread::ReleaseInstance();
}

std::atomic<int> g_formatReports{0};
std::atomic<void *> g_formatPlay{nullptr};
std::atomic<int32_t> g_formatChannel{0};
void OnFormatException(void *handle, int32_t type, void *, void *user,
                       TALVEX_EXCEPTION_OUTPUT_INFO_S *out) {
  if (type != 1545 || handle != user) return;
  g_formatPlay = out->pData;
  g_formatChannel = out->dwValue;
  ++g_formatReports;
}

// The player refusing a stream's pictures (its 545) fails the start after
// the fact: the last error names it and one exception report of the
// device names the play handle; the alarm goes out as for any player fault.
TEST_F(MediaRegistryTest, UndecodablePicturesSetTheLastErrorAndReportAnException) {
  SetTargets(device, {&OnAlarmV1, nullptr, nullptr});
  CExceptionReportThread *thread = CExceptionReportThread::GetInstance();
  ASSERT_NE(thread, nullptr);
  so->m_pExceptionReportThread = thread;
  thread->setExceptionCallBack(&OnFormatException, device);
  CNetMedia *media = AddSession(false);
  so->setLastError(0);
  TQPLAYER_RUN_INFO_S info{};
  info.ulPort = Fake().nextPort;
  info.ulErrCode = 545;
  snprintf(info.szPathName, sizeof(info.szPathName), "%s", "unsupported picture format");
  Player_RunMsgCallBack(1, &info);
  EXPECT_EQ(so->getLastError(), 1545);
  for (int i = 0; i < 500 && g_formatReports.load() == 0; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  const auto calls = WaitDelivered(1);
  EXPECT_EQ(std::vector<std::string>{"v1"}, calls);
  EXPECT_EQ(g_formatReports.load(), 1);
  EXPECT_EQ(g_formatPlay.load(), static_cast<void *>(media));
  EXPECT_EQ(g_formatChannel.load(), 3);
  // Any other player fault leaves both alone.
  so->setLastError(0);
  info.ulErrCode = 542;
  Player_RunMsgCallBack(1, &info);
  WaitDelivered(2);
  EXPECT_EQ(so->getLastError(), 0);
  EXPECT_EQ(g_formatReports.load(), 1);
  so->m_pExceptionReportThread = nullptr;
  CExceptionReportThread::ReleaseInstance();
}

TEST_F(MediaRegistryTest, ReportsForGoneSessionsOrDevicesAreDropped) {
  SetTargets(device, {&OnAlarmV1, &OnAlarmV2, nullptr});
  RM_ErrorReportCallBack(5, 0);  // no session
  CNetMedia *media = AddSession(false);
  so->m_mapDevice.clear();  // its device logged out
  RM_ErrorReportCallBack(static_cast<u64>(Fake().spareSession), 0);
  Player_ErrorReportCallBack(static_cast<int32_t>(Fake().nextPort), 410, 0, nullptr);
  Player_ErrorReportCallBack(static_cast<int32_t>(Fake().nextPort), 1285, 0, nullptr);
  EXPECT_TRUE(WaitDelivered(1).empty());
  EXPECT_EQ(1, media->GetRefCount());  // the report gave its reference back
}

}  // namespace
}  // namespace ns_RirIRE
