// The flat media functions over fake player and RTSP-client calls: argument
// and handle checks, the live start's direct and cloud roads with their
// clean-up, playback start positions and controls, recording, talk and
// fisheye wrappers. Devices are ZEZE device objects logged in to the
// simulator.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "sdk/api/media_api_test_support.h"
#include "sdk/api/talvex_media_api.h"
#include "sdk/api/talvex_media_internal.h"
#include "sdk/base/encoding.h"
#include "sdk/media/media_lib_calls.h"
#include "sdk/media/media_rtmp_seam.h"
#include "sdk/media/net_media.h"

namespace ns_RirIRE {
namespace {

using media_api_test::FakeCloud;
using media_api_test::RegisteredDevice;
using media_api_test::registeredSessions;

const auto *const kCurlEnv = ::testing::AddGlobalTestEnvironment(new http_test::CurlEnvironment);

// ---- fake player and RTSP client ------------------------------------------
// Player calls succeed with TRUE, client calls with 0; the ones below record
// what they were given or fail on demand.
template <typename F>
struct OkCall;
template <typename R, typename... A>
struct OkCall<R (*)(A...)> {
  static R player(A...) {
    if constexpr (!std::is_void_v<R>) return static_cast<R>(1);
  }
  static R client(A...) {
    if constexpr (!std::is_void_v<R>) return static_cast<R>(0);
  }
};

struct Seen {
  std::string url;
  i64 begin = -1, end = -1;
  u32 scale = 0, method = 0;
  std::string recordPath;
  u32 point = 0, mouseCalls = 0;
  u32 startFail = 0;  // client code StartStreamV2 answers
  bool voiceFail = false;
  u32 nextPort = 1;
  u64 nextSession = 40;
};
Seen g_seen;

u32 fakeLastError() { return 5; }
BOOL fakeAllocPort(u32 *port) {
  *port = g_seen.nextPort++;
  return 1;
}
u32 fakeSpareSession(u64 *session) {
  *session = g_seen.nextSession++;
  return 0;
}
u32 fakeStart(u64 session, const char *url, u32, const char *, u16, u16, u32, u32 scale, i64 begin,
              i64 end, u64, RM_DATA_FN, u32 method, u64 *out, char *) {
  g_seen.url = url;
  g_seen.begin = begin;
  g_seen.end = end;
  g_seen.scale = scale;
  g_seen.method = method;
  if (g_seen.startFail != 0) return g_seen.startFail;
  if (out != nullptr) *out = session;
  return 0;
}
u32 fakePayload(u64, u64 *count, tagRmPayloadTypeS *) {
  *count = 0;
  return 0;
}
BOOL fakeStartRecord(u32, const char *path, u32, char *, u32) {
  g_seen.recordPath = path;
  return 1;
}
BOOL fakeMouseMove(u32, u32, u32 point) {
  g_seen.point = point;
  ++g_seen.mouseCalls;
  return 1;
}
BOOL fakeVoiceInput(u32, const u8 *, u32, void *) { return g_seen.voiceFail ? 0 : 1; }

int32_t fakeRtmpStart(const char *, int32_t, const char *, uint16_t, int32_t, void *, void *,
                      TQRtmp_ReportCallBack, TQRtmp_DataCallBack, int32_t, void *,
                      uint32_t *session, void *) {
  *session = 3;
  return 0;
}

CMediaLibCalls fakeLib() {
  CMediaLibCalls calls{};
#define TALVEX_FAKE_CALL(name)                                  \
  calls.name = std::string_view(#name).starts_with("TQPlayer_") \
                   ? &OkCall<decltype(&::name)>::player         \
                   : &OkCall<decltype(&::name)>::client;
  TALVEX_MEDIA_LIB_CALLS(TALVEX_FAKE_CALL)
#undef TALVEX_FAKE_CALL
  calls.TQPlayer_GetLastError = fakeLastError;
  calls.TQPlayer_AllocPort = fakeAllocPort;
  calls.VORN_RM_GetSpareSessionNo = fakeSpareSession;
  calls.VORN_RM_StartStreamV2 = fakeStart;
  calls.VORN_RM_GetPayloadType = fakePayload;
  calls.TQPlayer_StartRecord = fakeStartRecord;
  calls.TQPlayer_OnMouseMove = fakeMouseMove;
  calls.TQPlayer_VoiceInputData = fakeVoiceInput;
  return calls;
}

constexpr int64_t kDay = 1700000000;

class MediaApi : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    ASSERT_NE(CreateSingleObject(), nullptr);
    CNetZEZE keyMaker;
    ASSERT_EQ(keyMaker.generateRSAKey(nullptr), 0);
    const CMediaLibCalls calls = fakeLib();
    SetMediaLibCalls(&calls);
    CMediaRtmpCalls rtmp{};
    rtmp.TQRtmp_StartStream = fakeRtmpStart;
    SetMediaRtmpCalls(&rtmp);
    CNetMedia::init(0);
  }
  static void TearDownTestSuite() {
    CNetMedia::cleanup();
    SetMediaLibCalls(nullptr);
    SetMediaRtmpCalls(nullptr);
    DestroySingleObject();
  }
  void SetUp() override {
    g_seen = Seen{};
    FakeCloud::install();
    ASSERT_TRUE(sim_.start());
    device_ = std::make_unique<RegisteredDevice>(sim_);
    ASSERT_EQ(device_->loginResult(), 0);
    GetSingleObject()->setLastError(0);
  }
  void TearDown() override {
    device_.reset();
    FakeCloud::uninstall();
    EXPECT_EQ(registeredSessions(), 0u);
  }

  static tagTALVEXPreviewInfo preview() {
    tagTALVEXPreviewInfo p{};
    p.dwChannelID = 1;
    p.dwLinkMode = 1;
    p.dwTransType = 1;
    p.dwLiveMode = 2;  // direct unless a test asks for the cloud
    return p;
  }
  static tagTALVEXPlayBackInfo playBack(int64_t begin, int64_t end, int64_t play) {
    tagTALVEXPlayBackInfo pb{};
    pb.dwChannelID = 1;
    pb.tBeginTime = begin;
    pb.tEndTime = end;
    pb.tPlayTime = play;
    pb.dwLinkMode = 1;
    pb.dwPlaySpeed = 9;
    return pb;
  }

  zeze_test::SimDevice sim_;
  std::unique_ptr<RegisteredDevice> device_;
};

// ---- checks before any lookup ----

TEST_F(MediaApi, NullArgumentsAnswer102BeforeTheHandleIsLookedUp) {
  // An unregistered handle: a check that ran after the lookup would say 2003.
  void *h = reinterpret_cast<void *>(0x5150);
  void *dev = device_->handle();
  tagTALVEXPreviewInfo p = preview();
  tagTALVEXPlayBackInfo pb = playBack(kDay, kDay + 60, kDay);
  tagTALVEXPointInfo pt{};
  int32_t n = 0;
  uint32_t radius = 0;
  uint8_t data[4] = {};
  tagTALVEXVoiceParam vp{};
  const std::vector<std::pair<const char *, std::function<bool()>>> calls = {
      {"RealPlay user", [&] { return TALVEX_RealPlay(nullptr, &p, nullptr, nullptr) != nullptr; }},
      {"RealPlay info", [&] { return TALVEX_RealPlay(dev, nullptr, nullptr, nullptr) != nullptr; }},
      {"ByUrl url", [&] { return TALVEX_FastRealPlayByUrl(dev, nullptr, &p, nullptr, nullptr); }},
      {"ByUrlV30 info",
       [&] {
         return TALVEX_FastRealPlayByUrl_V30(dev, "rtsp://a/b", "", "", nullptr, nullptr, nullptr);
       }},
      {"CloudLive", [&] { return TALVEX_GetCloudLiveByUrl(nullptr, nullptr, nullptr); }},
      {"StopRealPlay", [&] { return TALVEX_StopRealPlay(nullptr) != 0; }},
      {"DataCB", [&] { return TALVEX_SetPlayDataCallBack(nullptr, nullptr, 1, nullptr) != 0; }},
      {"ParseCB", [&] { return TALVEX_SetPlayParseCB(nullptr, nullptr, 1, nullptr) != 0; }},
      {"VideoCB",
       [&] { return TALVEX_SetPlayDecodeVideoCB_V30(nullptr, nullptr, 1, nullptr) != 0; }},
      {"AudioCB", [&] { return TALVEX_SetPlayDecodeAudioCB(nullptr, nullptr, 1, nullptr) != 0; }},
      {"ByTime info", [&] { return TALVEX_PlayBackByTime(dev, nullptr) != nullptr; }},
      {"PbByUrl url", [&] { return TALVEX_FastPlayBackByUrl(dev, nullptr, &pb) != nullptr; }},
      {"StopPlayBack", [&] { return TALVEX_StopPlayBack(nullptr) != 0; }},
      {"Control", [&] { return TALVEX_PlayBackControl(nullptr, 1, nullptr) != 0; }},
      {"OneFrameTime", [&] { return TALVEX_SetOneFramePlayWithTime(nullptr, kDay) != 0; }},
      {"SaveRealData", [&] { return TALVEX_SaveRealData(h, nullptr, 0) != 0; }},
      {"BitRate", [&] { return TALVEX_GetBitRate(h, nullptr) != 0; }},
      {"LostPackets", [&] { return TALVEX_GetLostPacketRate(h, &n, nullptr) != 0; }},
      {"Status", [&] { return TALVEX_GetStatusByType(h, nullptr) != 0; }},
      {"VoiceData", [&] { return TALVEX_InputVoiceData(h, nullptr, 4, &vp) != 0; }},
      {"VoiceParam", [&] { return TALVEX_InputVoiceData(h, data, 4, nullptr) != 0; }},
      {"StartTalk", [&] { return TALVEX_StartInputVoiceSrv(nullptr, 1) != nullptr; }},
      {"StopTalk", [&] { return TALVEX_StopInputVoiceSrv(nullptr) != 0; }},
      {"FishEye radius", [&] { return TALVEX_GetFishEyeParam(h, &pt, nullptr, nullptr) != 0; }},
      {"FishEye centre", [&] { return TALVEX_GetFishEyeParam(h, nullptr, &radius, nullptr) != 0; }},
      {"Mouse", [&] { return TALVEX_SetMouseMoveMode(h, 0, 0, 0, nullptr) != 0; }},
      {"Gpu", [&] { return TALVEX_EnabledGPUDecodeEx(true, nullptr) != 0; }},
  };
  for (const auto &[name, call] : calls) {
    GetSingleObject()->setLastError(0);
    EXPECT_FALSE(call()) << name;
    EXPECT_EQ(TALVEX_GetLastError(), 102) << name;
  }
}

TEST_F(MediaApi, UnknownHandlesAnswer2003AndUnknownLogins101200) {
  void *h = reinterpret_cast<void *>(0x5150);
  tagTALVEXPreviewInfo p = preview();
  tagTALVEXPlayBackInfo pb = playBack(kDay, kDay + 60, kDay);
  int32_t n = 0;
  const std::vector<std::tuple<const char *, std::function<bool()>, int32_t>> calls = {
      {"RealPlay", [&] { return TALVEX_RealPlay(h, &p, nullptr, nullptr) != nullptr; }, 101200},
      {"ByTime", [&] { return TALVEX_PlayBackByTime(h, &pb) != nullptr; }, 101200},
      {"PbByUrl", [&] { return TALVEX_FastPlayBackByUrl(h, "rtsp://x/y", &pb) != nullptr; },
       101200},
      {"StartTalk", [&] { return TALVEX_StartInputVoiceSrv(h, 1) != nullptr; }, 101200},
      {"StopRealPlay", [&] { return TALVEX_StopRealPlay(h) != 0; }, 2003},
      {"StopPlayBack", [&] { return TALVEX_StopPlayBack(h) != 0; }, 2003},
      {"StopTalk", [&] { return TALVEX_StopInputVoiceSrv(h) != 0; }, 2003},
      {"VideoCB", [&] { return TALVEX_SetPlayDecodeVideoCB_V30(h, nullptr, 1, nullptr) != 0; },
       2003},
      {"Control", [&] { return TALVEX_PlayBackControl(h, 1, nullptr) != 0; }, 2003},
      {"OpenSound", [&] { return TALVEX_OpenSound(h) != 0; }, 2003},
      {"BitRate", [&] { return TALVEX_GetBitRate(h, &n) != 0; }, 2003},
      {"VideoMode", [&] { return TALVEX_SetVideoCallBackMode(h, 1) != 0; }, 2003},
  };
  for (const auto &[name, call, code] : calls) {
    EXPECT_FALSE(call()) << name;
    EXPECT_EQ(TALVEX_GetLastError(), code) << name;
  }
}

// ---- live ----

TEST_F(MediaApi, DirectLiveCarriesTheDeviceCredentialsAndStopsOnce) {
  tagTALVEXPreviewInfo p = preview();
  void *h = TALVEX_RealPlay(device_->handle(), &p, nullptr, nullptr);
  ASSERT_NE(h, nullptr) << TALVEX_GetLastError();
  // The protected form came back decoded: used as it came.
  EXPECT_EQ(g_seen.url, "rtsp://viewer:v1ew-Pass@127.0.0.1:554/live/1/0");
  EXPECT_EQ(g_seen.method, 1u);
  EXPECT_EQ(registeredSessions(), 1u);
  EXPECT_EQ(FakeCloud::starts, 0);
  EXPECT_TRUE(TALVEX_StopRealPlay(h));
  EXPECT_FALSE(TALVEX_StopRealPlay(h));
  EXPECT_EQ(TALVEX_GetLastError(), 2003);
}

TEST_F(MediaApi, PlainCredentialsAreUsedAsTheyCameAndAStraightUrlGoesUdp) {
  // A device without the RSA form hands its stream credentials out in clear.
  sim_.config(R"({"live_rsa": "refuse", "stream_base": "rtsp://127.0.0.1:554/straight"})");
  tagTALVEXPreviewInfo p = preview();
  void *h = TALVEX_RealPlay(device_->handle(), &p, nullptr, nullptr);
  ASSERT_NE(h, nullptr) << TALVEX_GetLastError();
  EXPECT_EQ(g_seen.url, "rtsp://viewer:v1ew-Pass@127.0.0.1:554/straight/live/1/0");
  EXPECT_EQ(p.dwLinkMode, 0);
  EXPECT_TRUE(TALVEX_StopRealPlay(h));
}

TEST_F(MediaApi, StreamModeFollowsLiveModeDistributionAndPermission) {
  struct Case {
    int32_t liveMode, distribute;
    uint8_t allow;
    bool cloud;
  } cases[] = {
      {2, 1, 1, false}, {1, 0, 0, true}, {0, 0, 1, false},
      {0, 3, 0, false}, {0, 3, 1, true}, {0, 3, 2, false},  // only bit 0 counts
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(testing::Message() << c.liveMode << "/" << c.distribute << "/" << int(c.allow));
    FakeCloud::reset();
    tagTALVEXPreviewInfo p = preview();
    p.dwLiveMode = c.liveMode;
    p.dwDistributeStatus = c.distribute;
    std::memcpy(&p.bAllowDistribution, &c.allow, 1);
    p.dwFluency = 1;
    void *h = TALVEX_RealPlay(device_->handle(), &p, nullptr, nullptr);
    ASSERT_NE(h, nullptr) << TALVEX_GetLastError();
    EXPECT_EQ(FakeCloud::starts, c.cloud ? 1 : 0);
    EXPECT_EQ(p.dwFluency, c.cloud ? 4 : 1);
    EXPECT_TRUE(TALVEX_StopRealPlay(h));
    EXPECT_EQ(FakeCloud::stops, c.cloud ? 1 : 0);
    EXPECT_EQ(FakeCloud::keepAliveDeletes, c.cloud ? 1 : 0);
  }
}

TEST_F(MediaApi, CloudFailuresGiveTheirCodesAndGiveThePullStreamBack) {
  struct Case {
    const char *name;
    std::function<void()> arrange;
    int32_t code, codeV30, stops;
  } cases[] = {
      {"live id", [] { FakeCloud::liveIdOk = false; }, 46, 46, 0},
      {"pull start", [] { FakeCloud::pullOk = false; }, 20011, 20011, 0},
      {"rtmp url", [] { FakeCloud::rtmpUrlOk = false; }, 20009, 2001, 1},
      {"status read", [] { FakeCloud::statusOk = false; }, 20010, 2001, 1},
      {"status 0", [] { FakeCloud::status = 0; }, 20010, 20010, 1},
      {"status 4", [] { FakeCloud::status = 4; }, 20010, 20010, 1},
      {"open", [] { g_seen.startFail = 7; }, 2001, 2001, 1},
  };
  // The open case needs an RTSP open: the cloud then serves the stream
  // directly.
  for (const Case &c : cases) {
    for (bool v30 : {false, true}) {
      SCOPED_TRACE(std::string(c.name) + (v30 ? " V30" : ""));
      FakeCloud::reset();
      g_seen.startFail = 0;
      c.arrange();
      if (std::string(c.name) == "open") FakeCloud::liveModeServer = 1;
      tagTALVEXPreviewInfo p = preview();
      p.dwLiveMode = 1;
      void *h = v30 ? TALVEX_FastRealPlayByUrl_V30(device_->handle(), "rtsp://127.0.0.1/x", "u",
                                                   "p", &p, nullptr, nullptr)
                    : TALVEX_RealPlay(device_->handle(), &p, nullptr, nullptr);
      EXPECT_EQ(h, nullptr);
      EXPECT_EQ(TALVEX_GetLastError(), v30 ? c.codeV30 : c.code);
      EXPECT_EQ(FakeCloud::stops, c.stops);
      EXPECT_EQ(registeredSessions(), 0u);
    }
  }
}

TEST_F(MediaApi, PullStreamOfADirectCloudAnswerIsKeptAliveAndStopped) {
  FakeCloud::liveModeServer = 2;
  tagTALVEXPreviewInfo p = preview();
  p.dwLiveMode = 1;
  void *h = TALVEX_RealPlay(device_->handle(), &p, nullptr, nullptr);
  ASSERT_NE(h, nullptr) << TALVEX_GetLastError();
  EXPECT_EQ(g_seen.url.rfind("rtsp://", 0), 0u);  // played directly
  EXPECT_EQ(FakeCloud::keepAliveAdds, 1);
  {
    CMediaRefHolder media(h);
    ASSERT_NE(media.get(), nullptr);
    EXPECT_EQ(media.get()->getLiveID(), "live-7");
    EXPECT_EQ(media.get()->getRequestID(), "request-9");
  }
  // The cloud refuses the stop: reported, and the keep-alive entry goes
  // anyway along with the session.
  FakeCloud::stopOk = false;
  EXPECT_FALSE(TALVEX_StopRealPlay(h));
  EXPECT_EQ(TALVEX_GetLastError(), -1);
  EXPECT_EQ(FakeCloud::stops, 1);
  EXPECT_EQ(FakeCloud::keepAliveDeletes, 1);
  EXPECT_FALSE(TALVEX_StopRealPlay(h));
  EXPECT_EQ(TALVEX_GetLastError(), 2003);
}

TEST_F(MediaApi, StoppingACloudSessionOfAGoneDeviceStillClosesIt) {
  tagTALVEXPreviewInfo p = preview();
  p.dwLiveMode = 1;
  void *h = TALVEX_RealPlay(device_->handle(), &p, nullptr, nullptr);
  ASSERT_NE(h, nullptr) << TALVEX_GetLastError();
  device_->unregister();
  EXPECT_FALSE(TALVEX_StopRealPlay(h));
  EXPECT_EQ(TALVEX_GetLastError(), 101200);
  EXPECT_EQ(FakeCloud::stops, 0);
  EXPECT_EQ(registeredSessions(), 0u);
}

TEST_F(MediaApi, FailedDeviceUrlGivesBackAPullStreamStartedForIt) {
  FakeCloud::liveModeServer = 2;
  sim_.config(R"({"live_rsa": "drop"})");
  tagTALVEXPreviewInfo p = preview();
  p.dwLiveMode = 1;
  EXPECT_EQ(TALVEX_RealPlay(device_->handle(), &p, nullptr, nullptr), nullptr);
  EXPECT_NE(TALVEX_GetLastError(), 0);
  EXPECT_EQ(FakeCloud::starts, 1);
  EXPECT_EQ(FakeCloud::stops, 1);
}

TEST_F(MediaApi, NoLogLineCarriesCredentialsOrTokens) {
  testing::internal::CaptureStdout();
  tagTALVEXPreviewInfo p = preview();
  void *direct = TALVEX_RealPlay(device_->handle(), &p, nullptr, nullptr);
  p.dwLiveMode = 1;
  void *cloud = TALVEX_RealPlay(device_->handle(), &p, nullptr, nullptr);
  void *byUrl = TALVEX_GetCloudLiveByUrl(FakeCloud::rtmpUrl.c_str(), nullptr, nullptr);
  g_seen.startFail = 7;
  tagTALVEXPlayBackInfo pb = playBack(kDay, kDay + 60, kDay);
  EXPECT_EQ(TALVEX_PlayBackByTime(device_->handle(), &pb), nullptr);
  const std::string out = testing::internal::GetCapturedStdout();
  ASSERT_NE(direct, nullptr);
  ASSERT_NE(cloud, nullptr);
  ASSERT_NE(byUrl, nullptr);
  EXPECT_EQ(out.find("v1ew-Pass"), std::string::npos);
  EXPECT_EQ(out.find("admin123"), std::string::npos);
  EXPECT_EQ(out.find("s3cr3t-token"), std::string::npos);
  EXPECT_NE(out.find("rtmp://127.0.0.1:1935/live"), std::string::npos);
  EXPECT_EQ(out.find("live/cam"), std::string::npos);
  for (void *h : {direct, cloud, byUrl}) EXPECT_TRUE(TALVEX_StopRealPlay(h));
}

TEST_F(MediaApi, CloudLiveByUrlHasNoLiveIdAndOnlyClosesOnStop) {
  void *h = TALVEX_GetCloudLiveByUrl(FakeCloud::rtmpUrl.c_str(), nullptr, nullptr);
  ASSERT_NE(h, nullptr) << TALVEX_GetLastError();
  EXPECT_TRUE(TALVEX_StopRealPlay(h));
  EXPECT_EQ(FakeCloud::stops, 0);
  EXPECT_EQ(FakeCloud::keepAliveDeletes, 0);
}

// ---- playback ----

TEST_F(MediaApi, PlaybackStartsInsideTheSpan) {
  struct Case {
    int64_t play, expected;
  } cases[] = {
      {kDay + 30, kDay + 30},
      {kDay - 5, kDay},
      {kDay + 90, kDay + 60},
      {0, kDay},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.play);
    tagTALVEXPlayBackInfo pb = playBack(kDay, kDay + 60, c.play);
    void *h = TALVEX_PlayBackByTime(device_->handle(), &pb);
    ASSERT_NE(h, nullptr) << TALVEX_GetLastError();
    EXPECT_EQ(g_seen.begin, c.expected);
    EXPECT_EQ(g_seen.end, kDay + 60);
    EXPECT_EQ(g_seen.url, "rtsp://admin:admin123@127.0.0.1:554/record/1");
    EXPECT_TRUE(TALVEX_StopPlayBack(h));
  }
}

TEST_F(MediaApi, OneFrameDecodeDecidesTheStartSpeed) {
  for (bool oneFrame : {false, true}) {
    tagTALVEXPlayBackInfo pb = playBack(kDay, kDay + 60, kDay);
    pb.bOneFrameDecode = oneFrame;
    pb.dwPlaySpeed = 11;
    void *h = TALVEX_PlayBackByTime(device_->handle(), &pb);
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(g_seen.scale, oneFrame ? 11u : 9u);
    EXPECT_TRUE(TALVEX_StopPlayBack(h));
  }
}

TEST_F(MediaApi, PlaybackByUrlOpensWithFastPlayAndFailedOpensLeaveNothing) {
  tagTALVEXPlayBackInfo pb = playBack(kDay, kDay + 60, kDay);
  void *h = TALVEX_FastPlayBackByUrl(device_->handle(), "rtsp://127.0.0.1:554/record/1", &pb);
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(g_seen.method, 2u);
  EXPECT_EQ(g_seen.url, "rtsp://admin:admin123@127.0.0.1:554/record/1");
  {
    CMediaRefHolder media(h);
    EXPECT_EQ(media.get()->getChannelID(), 0);
  }
  EXPECT_TRUE(TALVEX_StopPlayBack(h));
  EXPECT_FALSE(TALVEX_StopPlayBack(h));
  EXPECT_EQ(TALVEX_GetLastError(), 2003);

  g_seen.startFail = 318;
  EXPECT_EQ(TALVEX_FastPlayBackByUrl(device_->handle(), "rtsp://127.0.0.1/r", &pb), nullptr);
  EXPECT_EQ(TALVEX_GetLastError(), 2301);
  EXPECT_EQ(TALVEX_PlayBackByTime(device_->handle(), &pb), nullptr);
  EXPECT_EQ(TALVEX_GetLastError(), 2301);
}

TEST_F(MediaApi, ControlCommandsCheckTheirBuffersAndCodes) {
  tagTALVEXPlayBackInfo pb = playBack(kDay, kDay + 60, kDay);
  void *h = TALVEX_PlayBackByTime(device_->handle(), &pb);
  ASSERT_NE(h, nullptr);
  int32_t value = 25;
  struct Case {
    int32_t code;
    void *buffer;
    int32_t error;
  } cases[] = {
      {7, &value, 102},  {9, &value, -1},   {-1, &value, -1},  {3, nullptr, 102}, {4, nullptr, 102},
      {5, nullptr, 102}, {6, nullptr, 102}, {7, nullptr, 102}, {8, nullptr, 102},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.code);
    EXPECT_FALSE(TALVEX_PlayBackControl(h, c.code, c.buffer));
    EXPECT_EQ(TALVEX_GetLastError(), c.error);
  }
  GetSingleObject()->setLastError(0);
  EXPECT_TRUE(TALVEX_PlayBackControl(h, TALVEX_PLAY_CTRL_PAUSE, nullptr));
  value = 11;
  EXPECT_TRUE(TALVEX_PlayBackControl(h, TALVEX_PLAY_CTRL_SETPLAYSPEED, &value));
  value = 0;
  EXPECT_TRUE(TALVEX_PlayBackControl(h, TALVEX_PLAY_CTRL_GETPLAYSPEED, &value));
  EXPECT_EQ(value, 11);
  EXPECT_EQ(TALVEX_GetLastError(), 0);
  EXPECT_TRUE(TALVEX_StopPlayBack(h));
}

// ---- recording, talk, statistics, fisheye ----

TEST_F(MediaApi, RecordingNameIsCutTo259Characters) {
  tagTALVEXPreviewInfo p = preview();
  void *h = TALVEX_RealPlay(device_->handle(), &p, nullptr, nullptr);
  ASSERT_NE(h, nullptr);
  const std::string name = "/tmp/" + std::string(295, 'r');
  EXPECT_TRUE(TALVEX_SaveRealData(h, name.c_str(), 0));
  EXPECT_EQ(g_seen.recordPath, name.substr(0, 259));
  EXPECT_TRUE(TALVEX_StopSaveRealData(h));
  EXPECT_TRUE(TALVEX_StopRealPlay(h));
}

TEST_F(MediaApi, TalkStoresTheSessionsOwnCodeAndStopsOnce) {
  sim_.config(R"({"routes": {"GET /ZEZE/V1.0/Channels/1/Media/Talk": {"json": )"
              R"({"Response": {"ResponseCode": 0, "StatusCode": 0, "StatusString": "OK", )"
              R"("Data": {"URL": "rtsp://127.0.0.1:554/talk/1"}}}}}})");
  void *h = TALVEX_StartInputVoiceSrv(device_->handle(), 1);
  ASSERT_NE(h, nullptr) << TALVEX_GetLastError();
  EXPECT_EQ(g_seen.url.rfind("rtsp://admin:admin123@127.0.0.1:554/talk/1", 0), 0u) << g_seen.url;
  uint8_t pcm[640] = {};
  tagTALVEXVoiceParam vp{{1, 8000, 1}};
  EXPECT_TRUE(TALVEX_InputVoiceData(h, pcm, sizeof pcm, &vp));
  g_seen.voiceFail = true;
  EXPECT_FALSE(TALVEX_InputVoiceData(h, pcm, sizeof pcm, &vp));
  EXPECT_EQ(TALVEX_GetLastError(), 1005);  // the player's 5, converted
  EXPECT_TRUE(TALVEX_StopInputVoiceSrv(h));
  EXPECT_FALSE(TALVEX_StopInputVoiceSrv(h));
  EXPECT_EQ(TALVEX_GetLastError(), 2003);
  EXPECT_FALSE(TALVEX_InputVoiceData(h, pcm, sizeof pcm, &vp));
  EXPECT_EQ(TALVEX_GetLastError(), 2003);
}

TEST_F(MediaApi, TalkWithoutAnAddressGivesTheDevicesCode) {
  sim_.config(R"({"routes": {"GET /ZEZE/V1.0/Channels/1/Media/Talk": {"json": )"
              R"({"Response": {"ResponseCode": 0, "StatusCode": 0, "StatusString": "OK", )"
              R"("Data": {}}}}}})");
  EXPECT_EQ(TALVEX_StartInputVoiceSrv(device_->handle(), 1), nullptr);
  EXPECT_EQ(TALVEX_GetLastError(), 204);
}

TEST_F(MediaApi, FisheyeAndStatusWrappers) {
  tagTALVEXPreviewInfo p = preview();
  void *h = TALVEX_RealPlay(device_->handle(), &p, nullptr, nullptr);
  ASSERT_NE(h, nullptr);
  tagTALVEXPointInfo point{70000, 3};
  EXPECT_TRUE(TALVEX_SetMouseMoveMode(h, 0, 0, 0, &point));
  EXPECT_EQ(g_seen.point, (3u << 16) | (70000u & 0xffffu));
  EXPECT_FALSE(TALVEX_SetMouseMoveMode(h, 4, 0, 0, &point));
  EXPECT_EQ(g_seen.mouseCalls, 1u);
  tagTALVEXSupportInfo info{};
  info.udwType = 5;
  info.bSupport = true;
  EXPECT_TRUE(TALVEX_GetStatusByType(h, &info));
  EXPECT_FALSE(info.bSupport);
  EXPECT_TRUE(TALVEX_SetPtzAndFixMode(h, 1, 2));
  EXPECT_TRUE(TALVEX_SetVideoCallBackMode(h, 1));
  EXPECT_TRUE(TALVEX_OpenSound(h));
  EXPECT_TRUE(TALVEX_CloseSound(h));
  EXPECT_TRUE(TALVEX_StopRealPlay(h));
}

TEST_F(MediaApi, AStoppedSessionsDeviceLogoutLeavesItsHandleUnknown) {
  tagTALVEXPreviewInfo p = preview();
  void *h = TALVEX_RealPlay(device_->handle(), &p, nullptr, nullptr);
  ASSERT_NE(h, nullptr);
  EXPECT_TRUE(TALVEX_SetPlayDecodeVideoCB_V30(h, nullptr, 5, nullptr));
  EXPECT_TRUE(TALVEX_SetPlayDecodeVideoCB_V30(h, nullptr, 0, nullptr));
  EXPECT_TRUE(TALVEX_StopRealPlay(h));
  EXPECT_FALSE(TALVEX_SetPlayDecodeVideoCB_V30(h, nullptr, 1, nullptr));
  EXPECT_EQ(TALVEX_GetLastError(), 2003);
}

TEST_F(MediaApi, CallsRacingAStopNeverTouchAFreedSession) {
  tagTALVEXPreviewInfo p = preview();
  void *h = TALVEX_RealPlay(device_->handle(), &p, nullptr, nullptr);
  ASSERT_NE(h, nullptr);
  std::atomic<bool> go{false};
  std::atomic<int> refused{0};
  std::vector<std::thread> callers;
  for (int i = 0; i < 4; ++i) {
    callers.emplace_back([&, i] {
      while (!go.load()) std::this_thread::yield();
      int32_t value = 0;
      for (;;) {
        const BOOL ok = i % 2 == 0
                            ? TALVEX_GetBitRate(h, &value)
                            : TALVEX_PlayBackControl(h, TALVEX_PLAY_CTRL_GETPLAYSPEED, &value);
        if (!ok) {
          ++refused;
          return;
        }
      }
    });
  }
  go = true;
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_TRUE(TALVEX_StopRealPlay(h));
  for (auto &t : callers) t.join();
  EXPECT_EQ(refused.load(), 4);
  EXPECT_EQ(TALVEX_GetLastError(), 2003);
}

// A cloud stream whose push status is 3 asks the device to push it for
// distribution: one PUT of the trigger, without a body.
TEST_F(MediaApi, CloudLiveWithPushStatus3SendsTheTrigger) {
  const std::string trigger = "/ZEZE/V1.0/Network/Cloud/Distribution/Trigger";
  for (int status : {1, 3}) {
    SCOPED_TRACE(status);
    FakeCloud::reset();
    FakeCloud::status = status;
    const size_t before = sim_.requestsTo(trigger).size();
    tagTALVEXPreviewInfo p = preview();
    p.dwLiveMode = 1;
    void *h = TALVEX_RealPlay(device_->handle(), &p, nullptr, nullptr);
    ASSERT_NE(h, nullptr) << TALVEX_GetLastError();
    EXPECT_TRUE(TALVEX_StopRealPlay(h));
    const auto sent = sim_.requestsTo(trigger);
    ASSERT_EQ(sent.size() - before, status == 3 ? 1u : 0u);
    if (status != 3) continue;
    cJSON *e = cJSON_Parse(sent.back().c_str());
    EXPECT_STREQ(cJSON_GetObjectItem(e, "method")->valuestring, "PUT");
    EXPECT_STREQ(cJSON_GetObjectItem(e, "body")->valuestring, "");
    cJSON_Delete(e);
  }
}

}  // namespace
}  // namespace ns_RirIRE
