// The flat media functions end to end: a ZEZE device simulated by
// tools/zeze_sim.py hands out addresses of GStreamer's RTSP server
// (tools/rtsp_server.py, Digest-protected), and the real player and RTSP
// client play them.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "sdk/api/media_api_test_support.h"
#include "sdk/api/talvex_media_api.h"
#include "sdk/api/talvex_sdk_api.h"
#include "sdk/core/single_object.h"
#include "sdk/media/net_media.h"
#include "sdk/service/report_threads.h"
#include "testsupport/peer_process.h"
#include "wire/http_auth.h"

namespace ns_RirIRE {
namespace {

using media_api_test::RegisteredDevice;
using media_api_test::registeredSessions;

const auto *const kCurlEnv = ::testing::AddGlobalTestEnvironment(new http_test::CurlEnvironment);

struct Pictures {
  std::atomic<int> count{0};
  std::atomic<int> width{0}, height{0};
};

void onPicture(void *, tagTALVEXPictureDataV30 *picture, void *user) {
  auto *pictures = static_cast<Pictures *>(user);
  pictures->width = picture->dwPicWidth;
  pictures->height = picture->dwPicHeight;
  ++pictures->count;
}

// Waits (at most 20 s, so a broken stream fails instead of hanging) until
// `pictures` counted `atLeast`.
bool waitPictures(const Pictures &pictures, int atLeast) {
  for (int i = 0; i < 200; ++i) {
    if (pictures.count.load() >= atLeast) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  return false;
}

std::string envelope(const std::string &data) {
  return R"({"Response": {"ResponseCode": 0, "StatusCode": 0, "StatusString": "OK", "Data": )" +
         data + "}}";
}

class MediaApiLive : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    ASSERT_NE(CreateSingleObject(), nullptr);
    CNetMedia::init(0);
  }
  static void TearDownTestSuite() {
    CNetMedia::cleanup();
    DestroySingleObject();
  }
  void SetUp() override {
    const std::string script = std::string(TALVEX_SOURCE_DIR) + "/tools/rtsp_server.py";
    ASSERT_TRUE(rtsp_.start({"/usr/bin/python3", script, "--auth", "digest", "--user", "admin",
                             "--password", "admin123"}));
    rtspPort_ = rtsp_.waitPort();
    ASSERT_GT(rtspPort_, 0) << rtsp_.errors();
    ASSERT_TRUE(sim_.start());
    // The device hands out the server's mounts, and its stream credentials
    // in their plain form (in clear).
    sim_.config(R"({"live_rsa": "refuse", "routes": {)"
                R"("GET /ZEZE/V1.0/Channels/1/Media/Video/Streams/0/LiveStreamURL": {"json": )" +
                envelope(R"({"URL": ")" + mount("/h264") +
                         R"(", "LoginName": "admin", "PIN": "admin123"})") +
                "}}}");
    device_ = std::make_unique<RegisteredDevice>(sim_);
    ASSERT_EQ(device_->loginResult(), 0);
  }
  void TearDown() override {
    device_.reset();
    EXPECT_EQ(registeredSessions(), 0u);
  }

  // tools/rtsp_replay_server.py with the login's credentials; its port, or 0.
  static int startReplayServer(testsupport::PeerProcess &server) {
    const std::string script = std::string(TALVEX_SOURCE_DIR) + "/tools/rtsp_replay_server.py";
    if (!server.start({"/usr/bin/python3", script, "--user", "admin", "--password", "admin123"}))
      return 0;
    return server.waitPort();
  }
  std::string mount(const char *path) const {
    return "rtsp://127.0.0.1:" + std::to_string(rtspPort_) + path;
  }
  static tagTALVEXPreviewInfo preview(int32_t linkMode) {
    tagTALVEXPreviewInfo p{};
    p.dwChannelID = 1;
    p.dwLinkMode = linkMode;
    p.dwTransType = 1;
    return p;
  }
  void *startLive(int32_t linkMode, Pictures &pictures) {
    tagTALVEXPreviewInfo p = preview(linkMode);
    void *h = TALVEX_RealPlay(device_->handle(), &p, nullptr, nullptr);
    if (h == nullptr) return nullptr;
    EXPECT_TRUE(TALVEX_SetPlayDecodeVideoCB_V30(h, onPicture, 1, &pictures));
    return h;
  }

  testsupport::PeerProcess rtsp_;
  int rtspPort_ = 0;
  zeze_test::SimDevice sim_;
  std::unique_ptr<RegisteredDevice> device_;
};

TEST_F(MediaApiLive, LiveByHandleDeliversPicturesOverTcpAndUdp) {
  for (int32_t linkMode : {1, 0}) {
    SCOPED_TRACE(linkMode);
    Pictures pictures;
    void *h = startLive(linkMode, pictures);
    ASSERT_NE(h, nullptr) << TALVEX_GetLastError();
    EXPECT_TRUE(waitPictures(pictures, 5));
    EXPECT_EQ(pictures.width.load(), 320);
    EXPECT_EQ(pictures.height.load(), 240);
    int32_t bitRate = 0;
    EXPECT_TRUE(TALVEX_GetBitRate(h, &bitRate));
    EXPECT_TRUE(TALVEX_StopRealPlay(h));
    const int after = pictures.count.load();
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_EQ(pictures.count.load(), after);
  }
}

TEST_F(MediaApiLive, LocalRecordingWritesAnMp4ThatFfprobeAccepts) {
  Pictures pictures;
  void *h = startLive(1, pictures);
  ASSERT_NE(h, nullptr) << TALVEX_GetLastError();
  ASSERT_TRUE(waitPictures(pictures, 3));
  char dir[] = "/tmp/talvex_rec_XXXXXX";
  ASSERT_NE(mkdtemp(dir), nullptr);
  const std::string file = std::string(dir) + "/live.mp4";
  ASSERT_TRUE(TALVEX_SaveRealData(h, file.c_str(), 0)) << TALVEX_GetLastError();
  // Some seconds of stream, counted in pictures (15 per second).
  ASSERT_TRUE(waitPictures(pictures, pictures.count.load() + 45));
  EXPECT_TRUE(TALVEX_StopSaveRealData(h));
  EXPECT_TRUE(TALVEX_StopRealPlay(h));
  std::string codecs;
  EXPECT_EQ(testsupport::runToEnd({"/usr/bin/ffprobe", "-v", "error", "-show_entries",
                                   "stream=codec_name", "-of", "csv=p=0", file},
                                  std::chrono::seconds(60), &codecs),
            0);
  EXPECT_NE(codecs.find("h264"), std::string::npos) << codecs;
  std::remove(file.c_str());
  rmdir(dir);
}

// Waits (at most 20 s) for a line of the replay server that starts with
// `prefix`; the line, or "" when none came.
std::string nextLine(testsupport::PeerProcess &server, const std::string &prefix) {
  const std::optional<std::string> rest = server.waitLine(prefix, std::chrono::seconds(20));
  return rest ? prefix + *rest : "";
}

// Pause, resume, speed code 10 and a jump to 22:23:20 on a playback
// session; `nextPlay` and `nextPause` give what the server saw of the next
// PLAY / PAUSE request ("" when none came).
void runControls(void *h, const std::function<std::string()> &nextPlay,
                 const std::function<std::string()> &nextPause) {
  EXPECT_TRUE(TALVEX_PlayBackControl(h, TALVEX_PLAY_CTRL_PAUSE, nullptr)) << TALVEX_GetLastError();
  EXPECT_NE(nextPause(), "");
  EXPECT_TRUE(TALVEX_PlayBackControl(h, TALVEX_PLAY_CTRL_RESUME, nullptr)) << TALVEX_GetLastError();
  EXPECT_NE(nextPlay(), "");

  // Speed code 10 is twice the normal speed: the server is asked for Scale
  // 2.0 and the player paces to match, so the session records 10.
  int32_t speed = 10;
  EXPECT_TRUE(TALVEX_PlayBackControl(h, TALVEX_PLAY_CTRL_SETPLAYSPEED, &speed))
      << TALVEX_GetLastError();
  const std::string fast = nextPlay();
  EXPECT_NE(fast.find("2.0"), std::string::npos) << fast;
  speed = 0;
  EXPECT_TRUE(TALVEX_PlayBackControl(h, TALVEX_PLAY_CTRL_GETPLAYSPEED, &speed));
  EXPECT_EQ(speed, 10);

  uint32_t at = 1700000600;
  EXPECT_TRUE(TALVEX_PlayBackControl(h, TALVEX_PLAY_CTRL_SETPLAYTIME, &at))
      << TALVEX_GetLastError();
  const std::string seek = nextPlay();
  EXPECT_NE(seek.find("clock=20231114T222320Z"), std::string::npos) << seek;
}

tagTALVEXPlayBackInfo playBackInfo() {
  // 2023-11-14 22:13:20 UTC and an hour after, starting a minute in.
  tagTALVEXPlayBackInfo pb{};
  pb.dwChannelID = 1;
  pb.tBeginTime = 1700000000;
  pb.tEndTime = 1700003600;
  pb.tPlayTime = 1700000060;
  pb.dwLinkMode = 1;
  pb.dwPlaySpeed = 9;
  return pb;
}

TEST_F(MediaApiLive, PlaybackByTimePlaysPausesSeeksAndChangesSpeed) {
  testsupport::PeerProcess replay;
  const int port = startReplayServer(replay);
  ASSERT_GT(port, 0);
  const std::string url = "rtsp://127.0.0.1:" + std::to_string(port) + "/replay";
  sim_.config(
      R"({"routes": {"GET /ZEZE/V1.0/Channels/1/Media/Video/Streams/RecordURL": {"json": )" +
      envelope(R"({"URL": ")" + url + R"("})") + "}}}");
  // A recorder kind that resumes from the stream's start when the stream
  // carries no time of its own (GStreamer's test source does not).
  RegisteredDevice recorder(sim_, 0, 501);
  ASSERT_EQ(recorder.loginResult(), 0);
  tagTALVEXPlayBackInfo pb = playBackInfo();
  void *h = TALVEX_PlayBackByTime(recorder.handle(), &pb);
  ASSERT_NE(h, nullptr) << TALVEX_GetLastError();
  EXPECT_NE(nextLine(replay, "PLAY ").find("clock=20231114T221420Z-20231114T231320Z"),
            std::string::npos);
  Pictures pictures;
  EXPECT_TRUE(TALVEX_SetPlayDecodeVideoCB_V30(h, onPicture, 1, &pictures));
  EXPECT_TRUE(waitPictures(pictures, 3));
  runControls(
      h, [&] { return nextLine(replay, "PLAY "); }, [&] { return nextLine(replay, "PAUSE"); });
  const int before = pictures.count.load();
  EXPECT_TRUE(waitPictures(pictures, before + 3));
  EXPECT_TRUE(TALVEX_StopPlayBack(h));
}

void countData(void *, uint8_t *, int32_t length, int32_t, void *user) {
  if (length > 0) ++*static_cast<std::atomic<int> *>(user);
}

// The single-request start of a replay address belongs to the devices'
// dialect, which tools/fake_rtsp_device.py speaks; its stream is not
// decodable, so playing shows as received stream data.
TEST_F(MediaApiLive, PlaybackByUrlPlaysPausesSeeksAndChangesSpeed) {
  char dir[] = "/tmp/talvex_pb_XXXXXX";
  ASSERT_NE(mkdtemp(dir), nullptr);
  const std::string log = std::string(dir) + "/requests.log";
  testsupport::PeerProcess fake;
  const std::string script = std::string(TALVEX_SOURCE_DIR) + "/tools/fake_rtsp_device.py";
  ASSERT_TRUE(fake.start(
      {"/usr/bin/python3", script, "--user", "admin", "--password", "admin123", "--log", log}));
  const int fakePort = fake.waitPort();
  ASSERT_GT(fakePort, 0) << fake.errors();
  const std::string url = "rtsp://127.0.0.1:" + std::to_string(fakePort) + "/live";
  RegisteredDevice recorder(sim_, 0, 501);
  ASSERT_EQ(recorder.loginResult(), 0);

  // Requests of `method` the device logged, in order.
  auto requests = [&](const std::string &method) {
    std::vector<std::string> out;
    FILE *f = std::fopen(log.c_str(), "r");
    if (f == nullptr) return out;
    std::string text;
    char buf[4096];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) text.append(buf, n);
    std::fclose(f);
    size_t pos = 0;
    while ((pos = text.find(method + " rtsp://", pos)) != std::string::npos) {
      if (pos > 0 && text[pos - 1] != '\n') {  // "PLAY" inside "FASTPLAY"
        ++pos;
        continue;
      }
      const size_t end = text.find("\n----\n", pos);
      out.push_back(text.substr(pos, end == std::string::npos ? std::string::npos : end - pos));
      pos = end == std::string::npos ? text.size() : end;
    }
    return out;
  };
  // The next request of `method` after those already seen (waits at most 10 s).
  std::map<std::string, size_t> seen;
  auto next = [&](const std::string &method) -> std::string {
    for (int i = 0; i < 100; ++i) {
      const auto all = requests(method);
      // Authenticated requests only: a 401 round repeats the request.
      size_t &k = seen[method];
      while (k < all.size()) {
        const std::string &r = all[k++];
        if (r.find("Authorization:") != std::string::npos) return r;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return "";
  };

  tagTALVEXPlayBackInfo pb = playBackInfo();
  void *h = TALVEX_FastPlayBackByUrl(recorder.handle(), url.c_str(), &pb);
  ASSERT_NE(h, nullptr) << TALVEX_GetLastError();
  const std::string start = next("FASTPLAY");
  EXPECT_NE(start.find("Range: clock=20231114T221420Z-20231114T231320Z"), std::string::npos)
      << start;
  std::atomic<int> blocks{0};
  EXPECT_TRUE(TALVEX_SetPlayDataCallBack(h, countData, 1, &blocks));
  for (int i = 0; i < 100 && blocks.load() == 0; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_GT(blocks.load(), 0);
  runControls(
      h, [&] { return next("PLAY"); }, [&] { return next("PAUSE"); });
  EXPECT_TRUE(TALVEX_StopPlayBack(h));
  std::remove(log.c_str());
  rmdir(dir);
}

TEST_F(MediaApiLive, TalkOpensAndSendsAudio) {
  testsupport::PeerProcess talkServer;
  const int port = startReplayServer(talkServer);
  ASSERT_GT(port, 0);
  sim_.config(R"({"routes": {"GET /ZEZE/V1.0/Channels/1/Media/Talk": {"json": )" +
              envelope(R"({"URL": "rtsp://127.0.0.1:)" + std::to_string(port) + R"(/talk"})") +
              "}}}");
  void *h = TALVEX_StartInputVoiceSrv(device_->handle(), 1);
  if (h == nullptr) {
    // The one refusal that is not a fault: no local port for the talk.
    ASSERT_EQ(TALVEX_GetLastError(), 316);
    return;
  }
  EXPECT_TRUE(TALVEX_SetParseVoiceDataCB(h, nullptr, 1, nullptr));
  std::vector<uint8_t> pcm(640, 0x10);
  tagTALVEXVoiceParam vp{{1, 8000, 1}};
  for (int i = 0; i < 10; ++i) {
    EXPECT_TRUE(TALVEX_InputVoiceData(h, pcm.data(), static_cast<int32_t>(pcm.size()), &vp))
        << TALVEX_GetLastError();
  }
  // The microphone audio reached the device side as PCMU (payload type 0)
  // on the back channel's interleaved channel, the one after video and audio.
  EXPECT_EQ(nextLine(talkServer, "SENT "), "SENT channel=4 pt=0");
  EXPECT_TRUE(TALVEX_SetParseVoiceDataCB(h, nullptr, 1, nullptr));
  EXPECT_TRUE(TALVEX_StopInputVoiceSrv(h));
}

struct StreamExceptions {
  std::atomic<int> reports{0};
  std::atomic<int32_t> type{0};
  std::atomic<void *> play{nullptr};
};
StreamExceptions g_streamExceptions;

void onStreamException(void *, int32_t type, void *, void *, TALVEX_EXCEPTION_OUTPUT_INFO_S *out) {
  if (out == nullptr || out->pData == nullptr) return;
  g_streamExceptions.type = type;
  g_streamExceptions.play = out->pData;
  ++g_streamExceptions.reports;
}

// How far the stream's video has come, on its RTP clock (90 kHz): the
// stream's own time, from the packets the session receives.
struct StreamClock {
  std::atomic<bool> started{false};
  std::atomic<uint32_t> first{0};
  std::atomic<uint32_t> last{0};
  uint32_t ticks() const { return last.load() - first.load(); }
};

void onStreamPacket(void *, uint8_t *p, int32_t length, int32_t type, void *user) {
  constexpr int32_t kRtpPacket = 3;
  if (type != kRtpPacket || p == nullptr || length < 12 || (p[0] >> 6) != 2) return;
  if ((p[1] & 0x7F) < 96) return;  // the audio's static payload type
  auto *clock = static_cast<StreamClock *>(user);
  const uint32_t stamp =
      (uint32_t{p[4]} << 24) | (uint32_t{p[5]} << 16) | (uint32_t{p[6]} << 8) | p[7];
  if (!clock->started.exchange(true)) clock->first = stamp;
  clock->last = stamp;
}

// An H.265 camera whose encoder took no picture format (x265 then sends
// 4:4:4 12-bit pictures, which the decoder refuses): the start fails after
// the fact, with 1545 as the last error and one exception report naming the
// play handle, however long the stream runs on. Fed 8-bit 4:2:0, the same
// camera plays.
TEST_F(MediaApiLive, PicturesTheDecoderRefusesEndTheStartWithOneReport) {
  testsupport::PeerProcess anyFormat;
  const std::string script = std::string(TALVEX_SOURCE_DIR) + "/tools/rtsp_server.py";
  ASSERT_TRUE(anyFormat.start({"/usr/bin/python3", script, "--auth", "digest", "--user", "admin",
                               "--password", "admin123", "--format", "any"}));
  const int anyPort = anyFormat.waitPort();
  ASSERT_GT(anyPort, 0) << anyFormat.errors();
  auto handOut = [this](const std::string &url) {
    sim_.config(
        R"({"routes": {"GET /ZEZE/V1.0/Channels/1/Media/Video/Streams/0/LiveStreamURL": {"json": )" +
        envelope(R"({"URL": ")" + url + R"(", "LoginName": "admin", "PIN": "admin123"})") + "}}}");
  };
  ASSERT_TRUE(TALVEX_SetExceptionCallBack(onStreamException, nullptr));
  CSingleObject *sdk = GetSingleObject();
  sdk->setLastError(0);

  handOut("rtsp://127.0.0.1:" + std::to_string(anyPort) + "/h265");
  Pictures pictures;
  StreamClock clock;
  void *h = startLive(1, pictures);
  ASSERT_NE(h, nullptr) << TALVEX_GetLastError();
  EXPECT_TRUE(TALVEX_SetPlayDataCallBack(h, onStreamPacket, 1, &clock));
  for (int i = 0; i < 200 && g_streamExceptions.reports.load() == 0; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_EQ(TALVEX_GetLastError(), 1545);
  EXPECT_EQ(g_streamExceptions.type.load(), 1545);
  EXPECT_EQ(g_streamExceptions.play.load(), h);
  // Three more seconds of stream, three more key frames refused: still the
  // one report.
  const uint32_t at = clock.ticks();
  for (int i = 0; i < 200 && clock.ticks() - at < 3 * 90000; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_GE(clock.ticks() - at, 3u * 90000);
  EXPECT_EQ(g_streamExceptions.reports.load(), 1);
  EXPECT_EQ(pictures.count.load(), 0);
  EXPECT_TRUE(TALVEX_StopRealPlay(h));

  sdk->setLastError(0);
  handOut(mount("/h265"));
  Pictures shown;
  void *h420 = startLive(1, shown);
  ASSERT_NE(h420, nullptr) << TALVEX_GetLastError();
  EXPECT_TRUE(waitPictures(shown, 5));
  EXPECT_EQ(shown.width.load(), 320);
  EXPECT_EQ(TALVEX_GetLastError(), 0);
  EXPECT_EQ(g_streamExceptions.reports.load(), 1);
  EXPECT_TRUE(TALVEX_StopRealPlay(h420));

  TALVEX_SetExceptionCallBack(nullptr, nullptr);
  sdk->m_pExceptionReportThread = nullptr;
  CExceptionReportThread::ReleaseInstance();
}

// A camera whose sound is G.722, which the player has no decoder for: the
// view says so once (exception 1522 naming the play handle, no last error)
// and its pictures keep coming, however long the stream runs on.
TEST_F(MediaApiLive, SoundThePlayerCannotDecodeIsReportedOnceAndThePicturesPlayOn) {
  sim_.config(
      R"({"routes": {"GET /ZEZE/V1.0/Channels/1/Media/Video/Streams/0/LiveStreamURL": {"json": )" +
      envelope(R"({"URL": ")" + mount("/h264-g722") +
               R"(", "LoginName": "admin", "PIN": "admin123"})") +
      "}}}");
  ASSERT_TRUE(TALVEX_SetExceptionCallBack(onStreamException, nullptr));
  CSingleObject *sdk = GetSingleObject();
  sdk->setLastError(0);
  g_streamExceptions.reports = 0;
  g_streamExceptions.type = 0;

  Pictures pictures;
  void *h = startLive(1, pictures);
  ASSERT_NE(h, nullptr) << TALVEX_GetLastError();
  for (int i = 0; i < 200 && g_streamExceptions.reports.load() == 0; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_EQ(g_streamExceptions.type.load(), 1522);
  EXPECT_EQ(g_streamExceptions.play.load(), h);
  EXPECT_EQ(TALVEX_GetLastError(), 0);
  // Two more seconds of pictures (15 a second) after the report, and
  // the sound's frames of all that time: still the one report.
  const int at = pictures.count.load();
  EXPECT_TRUE(waitPictures(pictures, at + 30));
  EXPECT_EQ(pictures.width.load(), 320);
  EXPECT_EQ(g_streamExceptions.reports.load(), 1);
  EXPECT_TRUE(TALVEX_StopRealPlay(h));

  TALVEX_SetExceptionCallBack(nullptr, nullptr);
  sdk->m_pExceptionReportThread = nullptr;
  CExceptionReportThread::ReleaseInstance();
  g_streamExceptions.reports = 0;
}

// A camera whose RTSP server asks only for Basic: by default the live view
// does not start and says why (11220: the password would go in clear and was
// not sent), not that the password is wrong (11201); where the process
// allows Basic in clear (TALVEX_ALLOW_PLAIN_BASIC=1), or the device's owner
// did for this device, the same camera plays.
TEST_F(MediaApiLive, ABasicOnlyCameraIsRefusedWithItsOwnCodeUnlessPlainBasicIsAllowed) {
  testsupport::PeerProcess basic;
  const std::string script = std::string(TALVEX_SOURCE_DIR) + "/tools/rtsp_server.py";
  ASSERT_TRUE(basic.start({"/usr/bin/python3", script, "--auth", "basic", "--user", "admin",
                           "--password", "admin123"}));
  const int basicPort = basic.waitPort();
  ASSERT_GT(basicPort, 0) << basic.errors();
  sim_.config(
      R"({"routes": {"GET /ZEZE/V1.0/Channels/1/Media/Video/Streams/0/LiveStreamURL": {"json": )" +
      envelope(R"({"URL": "rtsp://127.0.0.1:)" + std::to_string(basicPort) +
               R"(/h264", "LoginName": "admin", "PIN": "admin123"})") +
      "}}}");
  CSingleObject *sdk = GetSingleObject();

  setPlainBasicAllowed(false);
  sdk->setLastError(0);
  Pictures refused;
  EXPECT_EQ(startLive(1, refused), nullptr);
  EXPECT_EQ(TALVEX_GetLastError(), 11220);

  setPlainBasicAllowed(true);
  sdk->setLastError(0);
  Pictures shown;
  void *h = startLive(1, shown);
  setPlainBasicAllowed(false);
  ASSERT_NE(h, nullptr) << TALVEX_GetLastError();
  EXPECT_TRUE(waitPictures(shown, 3));
  EXPECT_TRUE(TALVEX_StopRealPlay(h));

  // The owner's word for this one device does the same; taken back, the
  // camera is refused again.
  ASSERT_TRUE(TALVEX_SetPlainBasicAllowed(device_->handle(), 1));
  sdk->setLastError(0);
  Pictures worded;
  void *w = startLive(1, worded);
  ASSERT_NE(w, nullptr) << TALVEX_GetLastError();
  EXPECT_TRUE(waitPictures(worded, 3));
  EXPECT_TRUE(TALVEX_StopRealPlay(w));
  ASSERT_TRUE(TALVEX_SetPlainBasicAllowed(device_->handle(), 0));
  sdk->setLastError(0);
  Pictures again;
  EXPECT_EQ(startLive(1, again), nullptr);
  EXPECT_EQ(TALVEX_GetLastError(), 11220);
}

TEST_F(MediaApiLive, SixteenLiveSessionsRunAtOnceAndStopCleanly) {
  constexpr int kSessions = 16;
  std::vector<Pictures> pictures(kSessions);
  std::vector<void *> handles;
  for (int i = 0; i < kSessions; ++i) {
    void *h = startLive(1, pictures[i]);
    ASSERT_NE(h, nullptr) << i << ": " << TALVEX_GetLastError();
    handles.push_back(h);
  }
  EXPECT_EQ(registeredSessions(), static_cast<size_t>(kSessions));
  for (int i = 0; i < kSessions; ++i) EXPECT_TRUE(waitPictures(pictures[i], 2)) << i;
  std::vector<std::thread> stoppers;
  for (void *h : handles) stoppers.emplace_back([h] { EXPECT_TRUE(TALVEX_StopRealPlay(h)); });
  for (auto &t : stoppers) t.join();
  EXPECT_EQ(registeredSessions(), 0u);
}

}  // namespace
}  // namespace ns_RirIRE
