// Live view against the VMP recorder simulator: the pictures of a file sent
// by the simulator's media port equal ffmpeg's, framed data reach the
// parse callbacks, a stop sends 102 (also after a failed player half), and
// many streams stop cleanly.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "player/core/codec_test_support.h"
#include "vextal/play/xplayer.h"
#include "vextal/base/sdk_errors.h"
#include "vextal/core/sdk_media.h"
#include "vextal/core/sdk_sessions.h"
#include "vextal/core/vmp_media_sim_test_support.h"

using namespace vextal;
using vextal_test::MediaSim;

namespace {

// The decoder may still hold this many pictures when the file ends: of 20 sent, 16 are enough.
constexpr size_t kDecoderLatency = 4;

// What the callbacks gathered. The lists, the set and msgUser are covered by the lock, while the
// counters are atomic and can be polled without it.
struct Seen {
  std::mutex lock;
  std::condition_variable cv;
  std::vector<std::string> md5s;
  std::set<int32_t> handles;
  std::atomic<int> parsedVideo{0};
  std::atomic<int> source{0};
  std::atomic<int> parsedAudio{0};
  std::vector<int32_t> msgs;
  void *msgUser = nullptr;
};
// onMsg receives the user value given to VEXTAL_RealPlay, which need not be a Seen, so it finds
// the record here. SetUp points it at the running test's own.
Seen *g_seen;

// Hashes the visible picture from its planes and line sizes, so the result can be compared with
// ffmpeg's checksum of the same frame.
void onPicture(int32_t handle, void *data, void *user, int32_t) {
  auto *s = static_cast<Seen *>(user);
  const auto *p = static_cast<tagVEXTALPictureData *>(data);
  const uint8_t *planes[3] = {p->apucPlane[0], p->apucPlane[1], p->apucPlane[2]};
  const uint32_t lines[3] = {p->aulLineSize[0], p->aulLineSize[1], p->aulLineSize[2]};
  std::string md5 = codec_test::Md5Yuv420(planes, lines, static_cast<int>(p->ulWidth),
                                          static_cast<int>(p->ulHeight));
  // Taken after the hashing, so the waiting test is not held up by it.
  std::lock_guard<std::mutex> g(s->lock);
  s->md5s.push_back(md5);
  s->handles.insert(handle);
  s->cv.notify_all();
}

// Counts only frames that carry data; an empty one would prove nothing.
void onParsedVideo(int32_t, void *data, void *user, int32_t) {
  const auto *f = static_cast<XPLAYER_PARSED_VIDEO_S *>(data);
  if (f->ulLen > 0) static_cast<Seen *>(user)->parsedVideo.fetch_add(1);
}

void onParsedAudio(int32_t, void *data, void *user, int32_t) {
  const auto *f = static_cast<XPLAYER_PARSED_AUDIO_S *>(data);
  if (f->ulLen > 0) static_cast<Seen *>(user)->parsedAudio.fetch_add(1);
}

void onSource(int32_t, const uint8_t *, uint32_t len, uint32_t kind, uint32_t, void *user) {
  if (len > 0 && kind == 3) static_cast<Seen *>(user)->source.fetch_add(1);
}

// Each message adds two entries, the handle and then the code, so a list of size 2 holds one
// message.
void onMsg(int32_t handle, VEXTAL_PLAYER_RUN_INFO_S *info, void *user) {
  std::lock_guard<std::mutex> g(g_seen->lock);
  g_seen->msgs.push_back(handle);
  g_seen->msgs.push_back(info->lMsgCode);
  g_seen->msgUser = user;
  g_seen->cv.notify_all();
}

// One codec's settings: pt and format go into the simulator's payload list, encoder holds the
// ffmpeg arguments for the bare stream, and raw is the input format that reads it back.
struct Media {
  const char *kind;
  int pt;
  int format;
  const char *encoder;
  const char *raw;
};

class VextalLive : public vextal_test::MediaSimTest {
 protected:
  void SetUp() override {
    MediaSimTest::SetUp();
    // A fatal failure in the base SetUp returns only from that function, so it has to be checked
    // for here.
    if (HasFatalFailure()) return;
    g_seen = &seen_;
  }

  // An ffmpeg-made file in a container, and ffmpeg's pictures of it.
  std::vector<std::string> makeFile(const Media &m, std::string *mkv, int frames = 20) {
    // The bare encoded stream is written first. The container is then filled by copying it, so
    // both hold the same pictures.
    const std::string es = dir_.File(std::string("in.") + m.kind);
    EXPECT_TRUE(codec_test::Ffmpeg("-f lavfi -i testsrc=size=320x240:rate=25 -frames:v " +
                                       std::to_string(frames) + " -pix_fmt yuv420p " +
                                       std::string(m.encoder),
                                   es));
    *mkv = es + ".mkv";
    // A bare stream is read back at a stated 25 frames a second, the rate it was encoded with.
    EXPECT_TRUE(
        codec_test::Ffmpeg(std::string("-r 25 -f ") + m.raw + " -i '" + es + "' -c copy", *mkv));
    return codec_test::FrameMd5(es);
  }

  // link is 1 for TCP and 0 for UDP.
  tagVEXTALRealPlayInfo request(int channel, int link) {
    tagVEXTALRealPlayInfo info{};
    info.lChannel = channel;
    info.lStreamIndex = 1;
    info.lLinkMode = link;
    info.lDecodeWaitMs = 300;
    info.lPacketSlots = 500;
    info.pfnPlayerMsg = onMsg;
    return info;
  }

  // Request 102 is the stop. Its handle is the device's own, not the one VEXTAL_RealPlay returned.
  std::vector<double> stopHandles() {
    std::vector<double> out;
    for (cJSON *e : sim_->entries(102)) out.push_back(MediaSim::num(e, "handle"));
    return out;
  }

  Seen seen_;
  codec_test::TempDir dir_;
};

// Two codecs over two transports make four runs, each with its own file and simulator settings.
TEST_F(VextalLive, PicturesEqualFfmpegsOverTcpAndUdp) {
  const Media cases[] = {
      {"h264", 96, 2,
       "-c:v libx264 -bf 0 -tune zerolatency -x264-params slice-max-size=1200 -f h264", "h264"},
      {"h265", 108, 3, "-c:v libx265 -x265-params bframes=0:log-level=none -f hevc", "hevc"},
  };
  for (const Media &m : cases) {
    for (int link : {1, 0}) {
      SCOPED_TRACE(std::string(m.kind) + (link ? " tcp" : " udp"));
      std::string mkv;
      std::vector<std::string> want = makeFile(m, &mkv);
      ASSERT_EQ(want.size(), 20u);
      // For H.264 the payload list becomes [[2, 96], [1, 0]]: the codec under test and one audio
      // entry.
      sim_->config(std::string("{\"media\": {\"kind\": \"") + m.kind + "\", \"file\": \"" + mkv +
                   "\", \"pt\": " + std::to_string(m.pt) + "}, \"payloads\": [[" +
                   std::to_string(m.format) + ", " + std::to_string(m.pt) + "], [1, 0]]}");
      {
        // Emptied before the start, while no stream of this run can add to them.
        std::lock_guard<std::mutex> g(seen_.lock);
        seen_.md5s.clear();
        seen_.handles.clear();
      }
      seen_.parsedVideo = 0;
      seen_.source = 0;
      tagVEXTALRealPlayInfo info = request(1, link);
      int32_t h = VEXTAL_RealPlay(user_, &info, onSource, &seen_, 0);
      ASSERT_GT(h, 200000000) << VEXTAL_GetLastError();
      ASSERT_EQ(VEXTAL_SetDecodeVideoMediaDataCB(h, onPicture, &seen_, 0), 1);
      ASSERT_EQ(VEXTAL_SetParseVideoDataCB(h, onParsedVideo, &seen_), 1);
      {
        std::unique_lock<std::mutex> g(seen_.lock);
        ASSERT_TRUE(seen_.cv.wait_for(g, std::chrono::seconds(20), [&] {
          return seen_.md5s.size() >= want.size() - kDecoderLatency;
        })) << seen_.md5s.size();
        // Has to be fatal: the next line builds a range of this length from want, which must not
        // run past its end.
        ASSERT_LE(seen_.md5s.size(), want.size());
        EXPECT_EQ(std::vector<std::string>(want.begin(), want.begin() + seen_.md5s.size()),
                  seen_.md5s);
        // Every picture came with this stream's handle and no other.
        EXPECT_EQ(seen_.handles, std::set<int32_t>{h});
      }
      EXPECT_GT(seen_.parsedVideo.load(), 0);
      EXPECT_GT(seen_.source.load(), 0);
      tagVEXTALStreamDiagnosis diag{};
      EXPECT_EQ(VEXTAL_GetStreamDiagnosis(h, &diag), 1);
      // Starts at a value the call would not give, so the 0 below shows that it was written.
      uint32_t scrambled = 9;
      EXPECT_EQ(VEXTAL_RealPlayIsSupportScrambling(h, &scrambled), 0);
      EXPECT_EQ(scrambled, 0u);

      // The start told the device where to send: the reserved client port.
      auto starts = sim_->entries(100);
      ASSERT_FALSE(starts.empty());
      EXPECT_EQ(MediaSim::num(starts.back(), "link"), link);
      EXPECT_GE(MediaSim::num(starts.back(), "port"), 10000);

      ASSERT_EQ(VEXTAL_StopRealPlay(h), 1);
      auto stops = stopHandles();
      ASSERT_FALSE(stops.empty());
      // The stop must name the handle that the device gave out at the start.
      EXPECT_EQ(stops.back(), MediaSim::num(starts.back(), "handle"));
      // The first stop removed the record, so the same handle is now unknown.
      EXPECT_EQ(VEXTAL_StopRealPlay(h), 0);
      EXPECT_EQ(VEXTAL_GetLastError(), kErrNoLive);
      sim_->reset();
    }
  }
}

// Video with G.711 or AAC audio: both reach their parse callbacks with the
// payload types the start reply named.
TEST_F(VextalLive, FramedVideoAndAudioReachTheParseCallbacks) {
  // A file's video and its 8000 Hz AAC track as well as the test streams.
  const std::string file = dir_.File("av.mkv");
  // Two seconds with a key frame every 10 pictures and a mono audio track.
  ASSERT_TRUE(codec_test::Ffmpeg(
      "-f lavfi -i testsrc=size=320x240:rate=25 -f lavfi -i sine=frequency=440:sample_rate=8000 "
      "-t 2 -pix_fmt yuv420p -c:v libx264 -bf 0 -g 10 -c:a aac -ac 1 -ar 8000",
      file));
  // Each pair is the media settings and the payload list. Format 2 is the video with type 96,
  // format 1 is PCMU with type 0 and format 4 is AAC with type 104. The first two cases use the
  // simulator's own streams, the last the file made above.
  const std::string cases[][2] = {
      {R"("audio": "pcmu", "seconds": 2)", "[[2, 96], [1, 0]]"},
      {R"("audio": "aac", "seconds": 2)", "[[2, 96], [4, 104]]"},
      {R"("audio": "aac", "file": ")" + file + "\"", "[[2, 96], [4, 104]]"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c[0]);
    sim_->reset();
    sim_->config(R"({"media": {"kind": "h264", "pt": 96, )" + c[0] + R"(}, "payloads": )" + c[1] +
                 "}");
    seen_.parsedVideo = 0;
    seen_.parsedAudio = 0;
    tagVEXTALRealPlayInfo info = request(1, 1);
    int32_t h = VEXTAL_RealPlay(user_, &info, nullptr, nullptr, 0);
    ASSERT_GT(h, 0);
    ASSERT_EQ(VEXTAL_SetParseVideoDataCB(h, onParsedVideo, &seen_), 1);
    ASSERT_EQ(VEXTAL_SetParseAudioDataCB(h, onParsedAudio, &seen_), 1);
    // Polls for at most 200 * 50 ms = 10 s and stops early once both counts are reached.
    for (int i = 0; i < 200 && (seen_.parsedAudio < 5 || seen_.parsedVideo < 10); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_GE(seen_.parsedVideo.load(), 10);
    EXPECT_GE(seen_.parsedAudio.load(), 5);
    // Removing the audio callback stops audio only.
    ASSERT_EQ(VEXTAL_SetParseAudioDataCB(h, nullptr, nullptr), 1);
    EXPECT_EQ(VEXTAL_StopRealPlay(h), 1);
  }
}

// The player counts packets over windows of a second and the bit rate over
// 2.5 s: a stream of four seconds shows both.
TEST_F(VextalLive, DiagnosisCountsTheStreamsPackets) {
  const Media m{"h264", 96, 2, "-c:v libx264 -bf 0 -tune zerolatency -f h264", "h264"};
  std::string mkv;
  // 100 frames at 25 a second last the four seconds.
  std::vector<std::string> want = makeFile(m, &mkv, 100);
  ASSERT_EQ(want.size(), 100u);
  sim_->config("{\"media\": {\"kind\": \"h264\", \"file\": \"" + mkv + "\", \"pt\": 96}}");
  tagVEXTALRealPlayInfo info = request(1, 1);
  int32_t h = VEXTAL_RealPlay(user_, &info, nullptr, nullptr, 0);
  ASSERT_GT(h, 0);
  ASSERT_EQ(VEXTAL_SetDecodeVideoMediaDataCB(h, onPicture, &seen_, 0), 1);
  {
    std::unique_lock<std::mutex> g(seen_.lock);
    // Picture 90 lies 3.6 s into the stream, past both the one-second and the 2.5 s window.
    ASSERT_TRUE(
        seen_.cv.wait_for(g, std::chrono::seconds(30), [&] { return seen_.md5s.size() >= 90; }));
  }
  tagVEXTALStreamDiagnosis diag{};
  ASSERT_EQ(VEXTAL_GetStreamDiagnosis(h, &diag), 1);
  EXPECT_GT(diag.ulPackets, 0u);
  EXPECT_GT(diag.ulBitRate, 0u);
  EXPECT_EQ(diag.ulLost, 0u);
  EXPECT_EQ(VEXTAL_StopRealPlay(h), 1);
}

// The device accepts the start but the player cannot connect. VMP_RealPlay must then send the stop
// itself, and VEXTAL_RealPlay must take the record out again.
TEST_F(VextalLive, FailedPlayerHalfStopsTheDeviceHalf) {
  UserRef user;
  ASSERT_EQ(SDK_FindUserCB(static_cast<uint32_t>(user_), &user), 0);
  // Nothing listens on this port, so the TCP connection of the player half fails.
  user->mediaPort = static_cast<uint16_t>(testsupport::unusedPort());
  tagVEXTALRealPlayInfo info = request(2, 1);
  size_t before = SDK_LiveCount();
  EXPECT_EQ(VEXTAL_RealPlay(user_, &info, nullptr, nullptr, 0), -1);
  EXPECT_NE(VEXTAL_GetLastError(), 0);
  // One start and one stop: nothing is left running on the device.
  EXPECT_EQ(sim_->entries(100).size(), 1u);
  EXPECT_EQ(stopHandles().size(), 1u);
  EXPECT_EQ(SDK_LiveCount(), before);
}

TEST_F(VextalLive, ReplyWithoutNatSessionOpensNothing) {
  sim_->config("{\"no_nat\": true}");
  tagVEXTALRealPlayInfo info = request(1, 1);
  EXPECT_EQ(VEXTAL_RealPlay(user_, &info, nullptr, nullptr, 0), -1);
  // The reply is refused while it is being decoded, before any handle is taken from it. So there
  // is no player to close and no stop to send.
  EXPECT_EQ(VEXTAL_GetLastError(), kErrDecode);
  EXPECT_TRUE(stopHandles().empty());
  EXPECT_EQ(SDK_LiveCount(), 0u);
}

TEST_F(VextalLive, SixteenChannelsStopCleanly) {
  std::vector<int32_t> handles;
  for (int ch = 1; ch <= 16; ++ch) {
    tagVEXTALRealPlayInfo info = request(ch, 1);
    int32_t h = VEXTAL_RealPlay(user_, &info, nullptr, nullptr, 0);
    ASSERT_GT(h, 0) << ch << " " << VEXTAL_GetLastError();
    handles.push_back(h);
  }
  // A set drops duplicates, so 16 entries mean 16 different handles; the client ports are checked
  // the same way below.
  EXPECT_EQ(std::set<int32_t>(handles.begin(), handles.end()).size(), 16u);
  EXPECT_EQ(SDK_LiveCount(), 16u);
  auto starts = sim_->entries(100);
  std::set<double> ports;
  for (cJSON *e : starts) ports.insert(MediaSim::num(e, "port"));
  EXPECT_EQ(ports.size(), 16u);
  for (int32_t h : handles) EXPECT_EQ(VEXTAL_StopRealPlay(h), 1);
  EXPECT_EQ(stopHandles().size(), 16u);
  EXPECT_EQ(SDK_LiveCount(), 0u);
}

// Calls the player's report function by hand. The port in the report must lead to the stream's
// handle and to the user value given at its start.
TEST_F(VextalLive, ReportsBecomeStreamMessagesOfTheirStream) {
  tagVEXTALRealPlayInfo info = request(1, 1);
  int dummy = 0;
  int32_t h = VEXTAL_RealPlay(user_, &info, nullptr, &dummy, 0);
  ASSERT_GT(h, 0);
  LiveRef live;
  ASSERT_EQ(SDK_GetLiveCB(static_cast<uint32_t>(h), live.out()), 0);
  const uint32_t port = static_cast<uint32_t>(live->playerPort);
  // The reference is dropped before the stop, so the test does not keep the record alive.
  live.reset();
  // Code 544 becomes message 2287 and 1285 becomes 2285, while 7 has no message and is dropped.
  for (uint32_t code : {544u, 1285u, 7u}) {
    uint32_t body[3] = {port, code, 0};
    SDK_PlayerReport(1, body);
  }
  // The code is one that counts, but the report's type is 2 instead of 1, so nothing may come of
  // it.
  uint32_t other[3] = {port, 544, 0};
  SDK_PlayerReport(2, other);
  {
    std::lock_guard<std::mutex> g(seen_.lock);
    EXPECT_EQ(seen_.msgs, (std::vector<int32_t>{h, 2287, h, 2285}));
    EXPECT_EQ(seen_.msgUser, &dummy);
  }
  EXPECT_EQ(VEXTAL_StopRealPlay(h), 1);
}

// The simulator's key frames carry what the player reports: fisheye lens
// data (2285) or key material it cannot decrypt (2287), on H.264 and H.265.
TEST_F(VextalLive, SideInformationOfTheStreamBecomesRunMessages) {
  const Media kinds[] = {
      {"h264", 96, 2, "-c:v libx264 -bf 0 -g 10 -tune zerolatency -f h264", "h264"},
      {"h265", 108, 3, "-c:v libx265 -x265-params bframes=0:keyint=10:log-level=none -f hevc",
       "hevc"},
  };
  for (const Media &m : kinds) {
    std::string mkv;
    // 30 frames with a key frame every 10 give three key frames. The returned checksums are not
    // needed, as only the number of pictures counts here.
    makeFile(m, &mkv, 30);
    // 0 leaves the message setting out, which is the control run: pictures but no messages.
    for (int code : {0, 2285, 2287}) {
      SCOPED_TRACE(std::string(m.kind) + " " + std::to_string(code));
      sim_->reset();
      sim_->config(std::string("{\"media\": {\"kind\": \"") + m.kind + "\", \"file\": \"" + mkv +
                   "\", \"pt\": " + std::to_string(m.pt) +
                   (code ? ", \"message\": " + std::to_string(code) : std::string()) +
                   "}, \"payloads\": [[" + std::to_string(m.format) + ", " + std::to_string(m.pt) +
                   "]]}");
      {
        std::lock_guard<std::mutex> g(seen_.lock);
        seen_.msgs.clear();
        seen_.md5s.clear();
      }
      tagVEXTALRealPlayInfo info = request(1, 1);
      int32_t h = VEXTAL_RealPlay(user_, &info, nullptr, &seen_, 0);
      ASSERT_GT(h, 0) << VEXTAL_GetLastError();
      ASSERT_EQ(VEXTAL_SetDecodeVideoMediaDataCB(h, onPicture, &seen_, 0), 1);
      {
        std::unique_lock<std::mutex> g(seen_.lock);
        // Pictures after the key frames, or a failed key frame's message.
        ASSERT_TRUE(seen_.cv.wait_for(g, std::chrono::seconds(20), [&] {
          // Twelve pictures reach past the second key frame, at the eleventh, so a repeated
          // message would have shown by then. With 2287 the pictures may never come, so its
          // message ends the wait as well.
          return seen_.md5s.size() >= 12 || (code == 2287 && seen_.msgs.size() >= 2);
        })) << seen_.md5s.size();
        if (code == 2285) {
          // Once per stream however many key frames tell it; the pictures
          // still come.
          EXPECT_EQ(seen_.msgs, (std::vector<int32_t>{h, 2285}));
        } else if (code == 2287) {
          // This message may come more than once, so only the first pair is checked.
          ASSERT_GE(seen_.msgs.size(), 2u);
          EXPECT_EQ(seen_.msgs[0], h);
          EXPECT_EQ(seen_.msgs[1], 2287);
        } else {
          EXPECT_TRUE(seen_.msgs.empty());
        }
      }
      EXPECT_EQ(VEXTAL_StopRealPlay(h), 1);
    }
  }
}

TEST_F(VextalLive, LogoutStopsEveryStreamEvenWhenTheDeviceIsGone) {
  for (int ch = 1; ch <= 3; ++ch) {
    tagVEXTALRealPlayInfo info = request(ch, 1);
    ASSERT_GT(VEXTAL_RealPlay(user_, &info, nullptr, nullptr, 0), 0);
  }
  UserRef user;
  ASSERT_EQ(SDK_FindUserCB(static_cast<uint32_t>(user_), &user), 0);
  sim_->config("{\"close\": true}");
  // The stops cannot reach the recorder, but all three streams still count as stopped and leave
  // the list.
  EXPECT_EQ(SDK_StopUserStreams(user, true), 3);
  EXPECT_EQ(SDK_LiveCount(), 0u);
  sim_->config("{\"close\": false}");
}

TEST_F(VextalLive, UnknownHandlesAndUsers) {
  tagVEXTALRealPlayInfo info = request(1, 1);
  EXPECT_EQ(VEXTAL_RealPlay(99, &info, nullptr, nullptr, 0), -1);
  EXPECT_EQ(VEXTAL_GetLastError(), kErrNoUser);
  EXPECT_EQ(VEXTAL_RealPlay(user_, nullptr, nullptr, nullptr, 0), -1);
  EXPECT_EQ(VEXTAL_GetLastError(), kErrParam);
  tagVEXTALStreamDiagnosis diag;
  // No stream is open in this test, so the handle is unknown. This call answers 0 for that, while
  // the scrambling query below answers -1.
  EXPECT_EQ(VEXTAL_GetStreamDiagnosis(200000000, &diag), 0);
  EXPECT_EQ(VEXTAL_GetLastError(), kErrNoLive);
  uint32_t flag = 0;
  EXPECT_EQ(VEXTAL_RealPlayIsSupportScrambling(200000000, &flag), -1);
  // A marker value: an unknown session gives -1 and must leave the last error as it was.
  SDK_SetLastError(77);
  EXPECT_EQ(VEXTAL_GetHandleWithSession(12345), -1);
  EXPECT_EQ(VEXTAL_GetLastError(), 77);
}

}  // namespace
