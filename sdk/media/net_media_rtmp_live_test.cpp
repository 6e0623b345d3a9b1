// Cloud live views over RTMP end to end: a private nginx RTMP server
// (tools/nginx_rtmp.py) with ffmpeg publishing, the cloud SDK faked to hand
// out the server's address, and the real RTMP layer, FLV parser, player and
// decoder behind the flat live functions.
#include <gtest/gtest.h>
#include <unistd.h>

#include <sstream>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "player/core/player_sdk_func.h"
#include "player/formats/flv_test_support.h"
#include "player/rtmp/rtmp_sdk_func.h"
#include "player/rtmp/rtmp_test_support.h"
#include "sdk/api/media_api_test_support.h"
#include "sdk/records/talvex_alarm_records.h"
#include "sdk/api/talvex_media_api.h"
#include "sdk/core/single_object.h"
#include "sdk/media/media_callbacks.h"
#include "sdk/media/media_lib_calls.h"
#include "sdk/media/media_rtmp_seam.h"
#include "sdk/media/net_media.h"
#include "sdk/service/report_threads.h"
#include "testsupport/peer_process.h"

namespace ns_RirIRE {
namespace {

namespace fs = std::filesystem;
using media_api_test::FakeCloud;
using media_api_test::RegisteredDevice;
using media_api_test::registeredSessions;

const auto *const kCurlEnv = ::testing::AddGlobalTestEnvironment(new http_test::CurlEnvironment);

template <typename Pred>
bool WaitFor(Pred pred, int seconds) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  while (std::chrono::steady_clock::now() < end) {
    if (pred()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return pred();
}

using rtmp_test::Kill;
using Publisher = std::unique_ptr<testsupport::PeerProcess>;

// Player ports still free: allocated until the table refuses, then freed.
int FreePlayerPorts() {
  std::vector<u32> ports;
  u32 port = 0;
  while (ports.size() < 1024 && TQPlayer_AllocPort(&port)) ports.push_back(port);
  for (u32 p : ports) TQPlayer_FreePort(p);
  return static_cast<int>(ports.size());
}

struct Pictures {
  std::atomic<int> count{0};
  std::atomic<int> width{0}, height{0};
};

void OnPicture(void *, tagTALVEXPictureDataV30 *picture, void *user) {
  auto *pictures = static_cast<Pictures *>(user);
  pictures->width = picture->dwPicWidth;
  pictures->height = picture->dwPicHeight;
  ++pictures->count;
}

struct Alarm {
  void *handle;
  uint32_t type;
  int32_t channel;
  uint32_t playMode;
};
std::mutex g_alarmMutex;
std::vector<Alarm> g_alarms;

void OnAlarm(void *handle, int32_t, tagTALVEXAlarmInfo info, void *, int32_t, void *) {
  std::lock_guard<std::mutex> lock(g_alarmMutex);
  g_alarms.push_back(
      {handle, info.dwAlarmType, static_cast<int32_t>(info.dwChannel), info.dwDetail[0]});
}

// The stream faults among the alarms (the player's run messages, such as
// the first picture's resolution, arrive as alarms of their own).
std::vector<Alarm> StreamAlarms() {
  std::lock_guard<std::mutex> lock(g_alarmMutex);
  std::vector<Alarm> out;
  for (const Alarm &a : g_alarms) {
    if (a.type >= 401 && a.type <= 408) out.push_back(a);
  }
  return out;
}

// Counts the calls that move an RTSP session's payload map into a player
// port; the real functions still run.
std::atomic<int> g_payloadCalls{0};
u32 CountedGetPayloadType(u64 session, u64 *count, tagRmPayloadTypeS *entries) {
  ++g_payloadCalls;
  return MediaLibReal().VORN_RM_GetPayloadType(session, count, entries);
}
BOOL CountedSetPayloadType(u32 port, u32 count, const TQPLAYER_PAYLOAD_MAP_S *map) {
  ++g_payloadCalls;
  return MediaLibReal().TQPlayer_SetPayloadType(port, count, map);
}

class NetMediaRtmpLive : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    char tmpl[] = "/tmp/rtmp_live_XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir_ = tmpl;
    ASSERT_EQ(rtmp_test::MakeAvFlv(dir_ + "/av.flv"), 0);
    fs::permissions(dir_, fs::perms::all, fs::perm_options::add);
    ASSERT_TRUE(nginx_.Start(dir_));
    ASSERT_NE(CreateSingleObject(), nullptr);
    CNetMedia::init(0);
  }
  static void TearDownTestSuite() {
    CNetMedia::cleanup();
    DestroySingleObject();
    nginx_.Stop();
    if (!dir_.empty()) fs::remove_all(dir_);
  }
  void SetUp() override {
    freeBefore_ = FreePlayerPorts();
    std::lock_guard<std::mutex> lock(g_alarmMutex);
    g_alarms.clear();
  }
  void TearDown() override {
    EXPECT_EQ(registeredSessions(), 0u);
    EXPECT_EQ(freeBefore_, FreePlayerPorts());
  }

  static std::string Url(const std::string &app, const std::string &name) {
    return nginx_.Url(app, name);
  }
  static Publisher Publish(const std::string &name) {
    Publisher pub = nginx_.Publish(dir_ + "/av.flv", "live", name);
    EXPECT_TRUE(nginx_.Publishing(name)) << name;
    return pub;
  }

  static std::string dir_;
  static rtmp_test::Nginx nginx_;
  int freeBefore_ = 0;
};
std::string NetMediaRtmpLive::dir_;
rtmp_test::Nginx NetMediaRtmpLive::nginx_;

// The device distributes through the cloud: the cloud's RTMP address plays,
// pictures reach the V30 picture callback, and when the publisher quits the
// RTMP layer's report reaches the device's alarm callback with the play
// handle. Stopping gives the pull stream back.
TEST_F(NetMediaRtmpLive, CloudRealPlayPlaysAndAQuitPublisherIsAnAlarm) {
  zeze_test::SimDevice sim;
  ASSERT_TRUE(sim.start());
  RegisteredDevice device(sim);
  ASSERT_EQ(device.loginResult(), 0);
  FakeCloud::install();
  FakeCloud::rtmpUrl = Url("live", "cam1") + "?token=s3cr3t-token";
  CSingleObject *so = GetSingleObject();
  so->m_pAlarmReportThread = CAlarmReportThread::GetInstance();
  static_cast<CZevAdoice *>(device.handle())->setAlarmCallBack(&OnAlarm, nullptr);

  Publisher publisher = Publish("cam1");
  // The counting table goes in before the session starts and out after it
  // has stopped: the stream's threads call through the table all along.
  CMediaLibCalls counted{};
  counted.VORN_RM_GetPayloadType = &CountedGetPayloadType;
  counted.TQPlayer_SetPayloadType = &CountedSetPayloadType;
  SetMediaLibCalls(&counted);
  tagTALVEXPreviewInfo p{};
  p.dwChannelID = 1;
  p.dwLinkMode = 1;
  p.dwLiveMode = 1;
  p.dwTransType = 1;
  testing::internal::CaptureStdout();
  void *h = TALVEX_RealPlay(device.handle(), &p, nullptr, nullptr);
  const std::string log = testing::internal::GetCapturedStdout();
  ASSERT_NE(h, nullptr) << TALVEX_GetLastError();
  // Neither the stream key nor the token reaches the log.
  EXPECT_NE(log.find("Get RTMP Url"), std::string::npos);
  EXPECT_EQ(log.find("s3cr3t"), std::string::npos);
  EXPECT_EQ(log.find("cam1"), std::string::npos);
  Pictures pictures;
  EXPECT_TRUE(TALVEX_SetPlayDecodeVideoCB_V30(h, &OnPicture, 1, &pictures));
  EXPECT_EQ(p.dwFluency, 4);
  EXPECT_EQ(FakeCloud::starts, 1);
  EXPECT_EQ(FakeCloud::keepAliveAdds, 1);
  auto *media = static_cast<CNetMedia *>(h);
  EXPECT_GE(media->getRMSessionID(RIRIRE_STREAM_RTMP), 0);
  EXPECT_EQ(media->getRMSessionID(RIRIRE_STREAM_RM), -1);

  EXPECT_TRUE(WaitFor([&] { return pictures.count.load() >= 10; }, 30));
  EXPECT_EQ(pictures.width.load(), 320);
  EXPECT_EQ(pictures.height.load(), 240);

  // A payload-change report of the RTMP layer neither touches the RTSP
  // client's payload maps nor becomes an alarm.
  g_payloadCalls = 0;
  RTMP_ErrorReportCallBack_EX(static_cast<uint32_t>(media->getRMSessionID(RIRIRE_STREAM_RTMP)), 6);
  EXPECT_EQ(g_payloadCalls.load(), 0);

  // The live application refuses the reconnect once nobody publishes.
  Kill(publisher);
  EXPECT_TRUE(WaitFor([] { return !StreamAlarms().empty(); }, 60));
  const std::vector<Alarm> alarms = StreamAlarms();
  EXPECT_EQ(alarms.size(), 1u);
  if (!alarms.empty()) {
    EXPECT_EQ(alarms[0].handle, h);
    EXPECT_EQ(alarms[0].type, 407u);  // a reconnect could not reach the stream
    EXPECT_EQ(alarms[0].channel, 1);
    EXPECT_EQ(alarms[0].playMode, kMediaPlayModeLive);
  }

  EXPECT_TRUE(TALVEX_StopRealPlay(h));
  EXPECT_EQ(FakeCloud::stops, 1);
  EXPECT_EQ(FakeCloud::keepAliveDeletes, 1);
  EXPECT_FALSE(TALVEX_StopRealPlay(h));
  EXPECT_EQ(TALVEX_GetLastError(), 2003);
  SetMediaLibCalls(nullptr);

  so->m_pAlarmReportThread = nullptr;
  CAlarmReportThread::ReleaseInstance();
  FakeCloud::uninstall();
}

// A CDN address of no device: several views of the same stream play at
// once, each on its own RTMP session, and stop cleanly.
TEST_F(NetMediaRtmpLive, CloudLiveByUrlPlays) {
  Publisher publisher = Publish("cdn");
  std::vector<void *> handles;
  std::vector<std::unique_ptr<Pictures>> pictures;
  for (int i = 0; i < 3; ++i) {
    void *h = TALVEX_GetCloudLiveByUrl(Url("live", "cdn").c_str(), nullptr, nullptr);
    ASSERT_NE(h, nullptr) << TALVEX_GetLastError();
    pictures.push_back(std::make_unique<Pictures>());
    EXPECT_TRUE(TALVEX_SetPlayDecodeVideoCB_V30(h, &OnPicture, 1, pictures.back().get()));
    handles.push_back(h);
  }
  for (size_t i = 0; i < handles.size(); ++i) {
    EXPECT_TRUE(WaitFor([&] { return pictures[i]->count.load() >= 5; }, 30)) << i;
    EXPECT_EQ(pictures[i]->width.load(), 320);
  }
  for (void *h : handles) EXPECT_TRUE(TALVEX_StopRealPlay(h));
  Kill(publisher);
}

// Starts that cannot play leave neither a session, a player port nor an
// RTMP session behind.
TEST_F(NetMediaRtmpLive, FailedCloudStartsLeaveNothingBehind) {
  int port = 0;
  {
    rtmp_test::Nginx stopped;
    ASSERT_TRUE(stopped.Start());
    port = stopped.rtmpPort;
  }

  const std::string gone = "rtmp://127.0.0.1:" + std::to_string(port) + "/live/cam";
  for (const std::string &url : {gone, std::string("not an address")}) {
    SCOPED_TRACE(url);
    EXPECT_EQ(TALVEX_GetCloudLiveByUrl(url.c_str(), nullptr, nullptr), nullptr);
    EXPECT_EQ(TALVEX_GetLastError(), 2001);
  }
  // The media layer's stop takes the RTMP layer down with it, and its start
  // brings it back.
  uint32_t no = 0;
  CNetMedia::cleanup();
  EXPECT_EQ(TQRtmp_StartStream(gone.c_str(), 0, "", 0, 0, nullptr, nullptr, nullptr, nullptr, 0,
                               nullptr, &no, nullptr),
            TQRTMP_ERR_NO_SESSION);
  CNetMedia::init(0);
  EXPECT_EQ(TQRtmp_StartStream(gone.c_str(), 0, "", 0, 0, nullptr, nullptr, nullptr, nullptr, 0,
                               nullptr, &no, nullptr),
            TQRTMP_ERR_CONNECT);

  // The RTMP layer still has all its session numbers.
  std::vector<uint32_t> sessions;
  Publisher publisher = Publish("all");
  for (uint32_t i = 0; i < TQRTMP_MAX_SESSIONS; ++i) {
    uint32_t no = 0;
    if (TQRtmp_StartStream(Url("live", "all").c_str(), 0, "", 0, 0, nullptr, nullptr, nullptr,
                           nullptr, 0, nullptr, &no, nullptr) != TQRTMP_OK) {
      break;
    }
    sessions.push_back(no);
  }
  EXPECT_EQ(sessions.size(), TQRTMP_MAX_SESSIONS);
  for (uint32_t no : sessions) TQRtmp_StopStream(no);
  Kill(publisher);
}

// The RTMP layer may deliver the stream's first units (FLV header, decoder
// configurations) before the start has handed the session number back; a
// live server sends those only once, so without them nothing decodes. Here
// the whole recording arrives that early, and still plays.
std::vector<flv_test::Bytes> g_earlyUnits;
int32_t EarlyStart(const char *, int32_t, const char *, uint16_t, int32_t, void *, void *,
                   TQRtmp_ReportCallBack, TQRtmp_DataCallBack data, int32_t, void *,
                   uint32_t *sessionNo, void *) {
  for (flv_test::Bytes &unit : g_earlyUnits) {
    data(41, unit.data(), static_cast<uint32_t>(unit.size()));
  }
  *sessionNo = 41;
  return 0;
}
void EarlyStop(uint32_t) {}

TEST_F(NetMediaRtmpLive, UnitsBeforeTheSessionNumberAreKept) {
  g_earlyUnits = flv_test::SplitFile(flv_test::ReadFile(dir_ + "/av.flv"));
  ASSERT_GT(g_earlyUnits.size(), 50u);
  CMediaRtmpCalls calls{};
  calls.TQRtmp_StartStream = &EarlyStart;
  calls.TQRtmp_StopStream = &EarlyStop;
  SetMediaRtmpCalls(&calls);
  void *h = TALVEX_GetCloudLiveByUrl("rtmp://127.0.0.1/live/early", nullptr, nullptr);
  EXPECT_NE(h, nullptr);
  EXPECT_EQ(CRtmpUnclaimedUnits::held(), 0u);
  if (h != nullptr) {
    Pictures pictures;
    EXPECT_TRUE(TALVEX_SetPlayDecodeVideoCB_V30(h, &OnPicture, 1, &pictures));
    EXPECT_TRUE(WaitFor([&] { return pictures.count.load() >= 5; }, 30));
    EXPECT_EQ(pictures.width.load(), 320);
    EXPECT_TRUE(TALVEX_StopRealPlay(h));
  }
  // A number no start claims is not held.
  RTMP_MediaDataCallBack(42, g_earlyUnits[0].data(), static_cast<uint32_t>(g_earlyUnits[0].size()));
  EXPECT_EQ(CRtmpUnclaimedUnits::held(), 0u);
  SetMediaRtmpCalls(nullptr);
}

// What ffprobe says of a file, one line per entry.
std::vector<std::string> ProbeLines(const std::string &file, const std::vector<std::string> &args) {
  std::vector<std::string> argv{"/usr/bin/ffprobe", "-v", "error"};
  argv.insert(argv.end(), args.begin(), args.end());
  argv.insert(argv.end(), {"-of", "csv=p=0", file});
  std::string out;
  testsupport::runToEnd(argv, std::chrono::seconds(30), &out);
  std::vector<std::string> lines;
  std::istringstream in(out);
  for (std::string line; std::getline(in, line);) {
    if (!line.empty()) lines.push_back(line);
  }
  return lines;
}

// A pulled stream made with x264's defaults (B-frames) and AAC at the
// source's rate, recorded once it plays: the decoder configurations came
// only at the stream's start, and still the file holds every picture at its
// own time and the AAC at the stream's rate, decoding cleanly. A TS file
// (format 1) holds them as well, its sound as MP2.
TEST_F(NetMediaRtmpLive, ARecordingStartedLateHoldsEveryPictureAndItsAudio) {
  struct Case {
    int rate;
    int fps;
    int format;  // 0 MP4, 1 TS
  } cases[] = {{48000, 25, 0}, {16000, 30, 0}, {48000, 25, 1}};
  for (const Case &c : cases) {
    SCOPED_TRACE(std::to_string(c.rate) + (c.format == 1 ? " TS" : " MP4"));
    const std::string name = "rate" + std::to_string(c.rate) + (c.format == 1 ? "ts" : "");
    const std::string flv = dir_ + "/" + name + ".flv";
    ASSERT_EQ(rtmp_test::MakeAvFlv(flv, {c.fps, c.rate, 1, 10}), 0);
    Publisher publisher = nginx_.Publish(flv, "live", name);
    ASSERT_TRUE(nginx_.Publishing(name));
    void *h = TALVEX_GetCloudLiveByUrl(Url("live", name).c_str(), nullptr, nullptr);
    ASSERT_NE(h, nullptr) << TALVEX_GetLastError();
    Pictures pictures;
    EXPECT_TRUE(TALVEX_SetPlayDecodeVideoCB_V30(h, &OnPicture, 1, &pictures));
    ASSERT_TRUE(WaitFor([&] { return pictures.count.load() >= 10; }, 30));
    const std::string file = dir_ + "/" + name + (c.format == 1 ? ".ts" : ".mp4");
    ASSERT_TRUE(TALVEX_SaveRealData(h, file.c_str(), c.format)) << TALVEX_GetLastError();
    std::this_thread::sleep_for(std::chrono::seconds(4));
    EXPECT_TRUE(TALVEX_StopSaveRealData(h));
    EXPECT_TRUE(TALVEX_StopRealPlay(h));
    Kill(publisher);

    if (c.format == 1) {
      // Listed under its program and on its own.
      const std::vector<std::string> audio =
          ProbeLines(file, {"-select_streams", "a:0", "-show_entries", "stream=codec_name"});
      ASSERT_FALSE(audio.empty());
      EXPECT_EQ(audio.front(), "mp2");
    } else {
      EXPECT_EQ(ProbeLines(file, {"-select_streams", "a:0", "-show_entries",
                                  "stream=codec_name,sample_rate,channels"}),
                std::vector<std::string>{"aac," + std::to_string(c.rate) + ",1"});
    }
    // The TS file's sound is stamped with the pictures' time, several
    // frames at one time: its pictures are what is decoded here.
    std::string errors;
    testsupport::runToEnd({"/bin/sh", "-c",
                           std::string("ffmpeg -nostdin -v error -i '") + file + "'" +
                               (c.format == 1 ? " -an" : "") + " -f null - 2>&1"},
                          std::chrono::seconds(60), &errors);
    EXPECT_EQ(errors, "");
    std::vector<double> pts, dts;
    for (const std::string &line : ProbeLines(
             file, {"-select_streams", "v:0", "-show_entries", "packet=pts_time,dts_time"})) {
      double p = 0, d = 0;
      if (std::sscanf(line.c_str(), "%lf,%lf", &p, &d) == 2) pts.push_back(p), dts.push_back(d);
    }
    ASSERT_GE(pts.size(), static_cast<size_t>(3 * c.fps));
    size_t reordered = 0;
    for (size_t i = 1; i < pts.size(); ++i) {
      EXPECT_GT(dts[i], dts[i - 1]) << "packet " << i;
      reordered += pts[i] < pts[i - 1] ? 1 : 0;
    }
    EXPECT_GT(reordered, 0u) << "the pictures are in their decode order";
    // Every picture, one frame interval apart; the stop may come before the
    // last B-frames.
    std::sort(pts.begin(), pts.end());
    for (size_t i = 1; i + 4 < pts.size(); ++i)
      EXPECT_NEAR(pts[i] - pts[i - 1], 1.0 / c.fps, 0.0015) << "picture " << i;
  }
}

// What reached the player and what it showed of one live view: the RTMP
// layer's units pass through a counting data function on their way to the
// media session.
struct LiveTrace {
  std::atomic<TQRtmp_DataCallBack> forward{nullptr};
  std::atomic<int64_t> lastVideoMs{-1};
  std::mutex lock;
  std::vector<int64_t> shownMs;  // each picture's stream time, in the order shown
  std::vector<int64_t> lagMs;    // the newest picture received less the one shown
  std::atomic<int> holdMs{0};    // how long the view takes over each picture
};
LiveTrace g_trace;

void TraceData(uint32_t sessionNo, uint8_t *data, uint32_t length) {
  // "FLV", then an AVC video tag whose packet type is 1: a coded picture.
  if (length >= 16 && data[3] == 9 && (data[14] & 0x0F) == 7 && data[15] == 1) {
    const int64_t ms =
        (int64_t{data[10]} << 24) | (int64_t{data[7]} << 16) | (int64_t{data[8]} << 8) | data[9];
    g_trace.lastVideoMs = ms;
  }
  g_trace.forward.load()(sessionNo, data, length);
}

int32_t TraceStart(const char *url, int32_t r1, const char *r2, uint16_t r3, int32_t r4, void *r5,
                   void *r6, TQRtmp_ReportCallBack report, TQRtmp_DataCallBack data, int32_t r7,
                   void *r8, uint32_t *sessionNo, void *r9) {
  g_trace.forward = data;
  return ::TQRtmp_StartStream(url, r1, r2, r3, r4, r5, r6, report, &TraceData, r7, r8, sessionNo,
                              r9);
}

void OnShown(void *, tagTALVEXPictureDataV30 *picture, void *) {
  const int64_t ms = picture->tTimeStamp / 90;
  std::lock_guard<std::mutex> guard(g_trace.lock);
  g_trace.shownMs.push_back(ms);
  g_trace.lagMs.push_back(g_trace.lastVideoMs.load() - ms);
  // Called on the decode thread: a slow view holds the decoding up, as a
  // loaded machine does.
  if (const int hold = g_trace.holdMs.load(); hold > 0)
    std::this_thread::sleep_for(std::chrono::milliseconds(hold));
}

// A cloud live view (the player's smoothest fluency) of a stream that ffmpeg
// publishes at 25 and at 30 pictures a second shows every picture, one
// frame interval after the other in the stream's own time, and keeps up
// with what arrives: the newest picture received is never more than a few
// pictures ahead of the one shown (the decoder's reordering and one
// picture in flight), however long the view runs.
TEST_F(NetMediaRtmpLive, LiveViewShowsEveryPictureAtTheSourcesRate) {
  constexpr int kAheadMax = 8;  // pictures
  for (const int fps : {25, 30}) {
    SCOPED_TRACE(fps);
    const std::string name = "pace" + std::to_string(fps);
    const std::string flv = dir_ + "/" + name + ".flv";
    ASSERT_EQ(rtmp_test::MakeAvFlv(flv, {fps, 48000, 0, 20}), 0);
    Publisher publisher = nginx_.Publish(flv, "live", name);
    ASSERT_TRUE(nginx_.Publishing(name));
    {
      std::lock_guard<std::mutex> guard(g_trace.lock);
      g_trace.shownMs.clear();
      g_trace.lagMs.clear();
    }
    g_trace.lastVideoMs = -1;
    CMediaRtmpCalls calls{};
    calls.TQRtmp_StartStream = &TraceStart;
    SetMediaRtmpCalls(&calls);
    void *h = TALVEX_GetCloudLiveByUrl(Url("live", name).c_str(), nullptr, nullptr);
    ASSERT_NE(h, nullptr) << TALVEX_GetLastError();
    EXPECT_TRUE(TALVEX_SetPlayDecodeVideoCB_V30(h, &OnShown, 1, nullptr));
    // Eight seconds of pictures, counted, not timed.
    const size_t want = static_cast<size_t>(8 * fps);
    EXPECT_TRUE(WaitFor(
        [&] {
          std::lock_guard<std::mutex> guard(g_trace.lock);
          return g_trace.shownMs.size() >= want;
        },
        60));
    EXPECT_TRUE(TALVEX_StopRealPlay(h));
    SetMediaRtmpCalls(nullptr);
    Kill(publisher);

    std::lock_guard<std::mutex> guard(g_trace.lock);
    ASSERT_GE(g_trace.shownMs.size(), want);
    // FLV times are whole milliseconds: 40 ms apart at 25, 33 or 34 at 30.
    const int64_t stepMin = 1000 / fps, stepMax = (1000 + fps - 1) / fps;
    for (size_t i = 1; i < g_trace.shownMs.size(); ++i) {
      const int64_t step = g_trace.shownMs[i] - g_trace.shownMs[i - 1];
      EXPECT_TRUE(step >= stepMin && step <= stepMax) << "picture " << i << " step " << step;
    }
    const int64_t ahead = *std::max_element(g_trace.lagMs.begin(), g_trace.lagMs.end());
    EXPECT_LE(ahead, kAheadMax * 1000 / fps) << "the view fell behind the stream";
  }
}

// A live view that takes twice a frame interval over each picture (the
// decoding of a machine under load) cannot show every picture: it drops to
// the newest key picture queued whenever it falls half a second behind, so
// that it stays within about a key-frame interval (a second here) of the
// stream for as long as it runs, where it would drift half a second further
// behind every second.
TEST_F(NetMediaRtmpLive, LiveViewThatCannotKeepUpStaysNearTheStream) {
  constexpr int kFps = 25;
  constexpr int64_t kLagMaxMs = 2000;  // two key-frame intervals
  const std::string flv = dir_ + "/slow.flv";
  ASSERT_EQ(rtmp_test::MakeAvFlv(flv, {kFps, 48000, 0, 20}), 0);
  Publisher publisher = nginx_.Publish(flv, "live", "slow");
  ASSERT_TRUE(nginx_.Publishing("slow"));
  {
    std::lock_guard<std::mutex> guard(g_trace.lock);
    g_trace.shownMs.clear();
    g_trace.lagMs.clear();
  }
  g_trace.lastVideoMs = -1;
  g_trace.holdMs = 2 * 1000 / kFps;
  CMediaRtmpCalls calls{};
  calls.TQRtmp_StartStream = &TraceStart;
  SetMediaRtmpCalls(&calls);
  void *h = TALVEX_GetCloudLiveByUrl(Url("live", "slow").c_str(), nullptr, nullptr);
  ASSERT_NE(h, nullptr) << TALVEX_GetLastError();
  EXPECT_TRUE(TALVEX_SetPlayDecodeVideoCB_V30(h, &OnShown, 1, nullptr));
  // Twelve seconds of the view's time: six of the stream's pictures.
  const size_t want = 6 * kFps;
  EXPECT_TRUE(WaitFor(
      [&] {
        std::lock_guard<std::mutex> guard(g_trace.lock);
        return g_trace.shownMs.size() >= want;
      },
      90));
  EXPECT_TRUE(TALVEX_StopRealPlay(h));
  SetMediaRtmpCalls(nullptr);
  g_trace.holdMs = 0;
  Kill(publisher);

  std::lock_guard<std::mutex> guard(g_trace.lock);
  ASSERT_GE(g_trace.shownMs.size(), want);
  for (size_t i = 1; i < g_trace.shownMs.size(); ++i)
    EXPECT_GT(g_trace.shownMs[i], g_trace.shownMs[i - 1]) << "picture " << i;
  const int64_t behind = *std::max_element(g_trace.lagMs.begin(), g_trace.lagMs.end());
  EXPECT_LE(behind, kLagMaxMs) << "the view fell behind the stream";
  // It showed the stream on: more of it than it had time to show in full.
  EXPECT_GT(g_trace.shownMs.back() - g_trace.shownMs.front(),
            static_cast<int64_t>(want) * 1000 / kFps * 3 / 2);
}

}  // namespace
}  // namespace ns_RirIRE
