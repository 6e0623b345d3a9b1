// Streams made by ffmpeg, fed to a port as RTP packets or transport-stream
// blocks, come out as ffmpeg decodes the same files: picture for picture
// (framemd5) and sample for sample.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "player/base/player_log_test_support.h"
#include "player/core/codec_test_support.h"
#include "vextal/play/xplayer.h"
#include "vextal/play/xplayer_port.h"

namespace {

using Bytes = std::vector<u8>;
using codec_test::TempDir;

// 25 pictures a second; at most kDecoderLatency pictures are in flight at a
// time, fewer than the picture queue holds (400 ms of pictures).
constexpr u32 kTicksPerFrame = 3600;
constexpr size_t kDecoderLatency = 4;

Bytes RtpHeader(u8 ucPt, u16 usSeq, u32 ulTs, bool bMarker) {
  return {0x80,
          static_cast<u8>((bMarker ? 0x80 : 0) | ucPt),
          static_cast<u8>(usSeq >> 8),
          static_cast<u8>(usSeq),
          static_cast<u8>(ulTs >> 24),
          static_cast<u8>(ulTs >> 16),
          static_cast<u8>(ulTs >> 8),
          static_cast<u8>(ulTs),
          0x11,
          0x22,
          0x33,
          0x44};
}

// RTP packets of one access unit: single units up to 1200 bytes, FU
// fragments beyond (FU-A for H.264, FU for H.265).
std::vector<Bytes> Packetise(const Bytes &au, bool h265, u8 ucPt, u32 ulTs, u16 *pusSeq) {
  std::vector<Bytes> out;
  const auto nals = codec_test::SplitNals(au);
  for (size_t n = 0; n < nals.size(); ++n) {
    const Bytes nal(au.begin() + nals[n].start, au.begin() + nals[n].end);
    const bool last = n + 1 == nals.size();
    if (nal.size() <= 1200) {
      Bytes p = RtpHeader(ucPt, (*pusSeq)++, ulTs, last);
      p.insert(p.end(), nal.begin(), nal.end());
      out.push_back(p);
      continue;
    }
    const size_t hdr = h265 ? 2 : 1;
    size_t pos = hdr;
    while (pos < nal.size()) {
      const size_t take = std::min<size_t>(1200, nal.size() - pos);
      const bool start = pos == hdr;
      const bool end = pos + take == nal.size();
      Bytes p = RtpHeader(ucPt, (*pusSeq)++, ulTs, last && end);
      if (h265) {
        const u8 type = (nal[0] >> 1) & 0x3F;
        p.push_back(static_cast<u8>((nal[0] & 0x81) | (49 << 1)));
        p.push_back(nal[1]);
        p.push_back(static_cast<u8>((start ? 0x80 : 0) | (end ? 0x40 : 0) | type));
      } else {
        p.push_back(static_cast<u8>((nal[0] & 0xE0) | 28));
        p.push_back(static_cast<u8>((start ? 0x80 : 0) | (end ? 0x40 : 0) | (nal[0] & 0x1F)));
      }
      p.insert(p.end(), nal.begin() + pos, nal.begin() + pos + take);
      out.push_back(p);
      pos += take;
    }
  }
  return out;
}

struct Sink {
  std::mutex lock;
  std::condition_variable cv;
  std::vector<std::string> md5s;
  Bytes pcm;
  size_t audioBlocks = 0;
  size_t parsed = 0;

  size_t Parsed() {
    std::lock_guard<std::mutex> guard(lock);
    return parsed;
  }

  bool WaitPictures(size_t n) {
    std::unique_lock<std::mutex> guard(lock);
    return cv.wait_for(guard, std::chrono::seconds(5), [&] { return md5s.size() >= n; });
  }
  bool WaitParsed(size_t n) {
    std::unique_lock<std::mutex> guard(lock);
    return cv.wait_for(guard, std::chrono::seconds(5), [&] { return parsed >= n; });
  }
  bool WaitAudio(size_t n) {
    std::unique_lock<std::mutex> guard(lock);
    return cv.wait_for(guard, std::chrono::seconds(5), [&] { return audioBlocks >= n; });
  }
};

void OnPicture(u32, void *pRecord, u64, u64, void *pUser3, u32) {
  auto *rec = static_cast<XPLAYER_DECODED_PICTURE_S *>(pRecord);
  auto *sink = static_cast<Sink *>(pUser3);
  const uint8_t *planes[3] = {rec->apucPlane[0], rec->apucPlane[1], rec->apucPlane[2]};
  const uint32_t lines[3] = {rec->aulLineSize[0], rec->aulLineSize[1], rec->aulLineSize[2]};
  const std::string md5 = codec_test::Md5Yuv420(planes, lines, static_cast<int>(rec->ulWidth),
                                                static_cast<int>(rec->ulHeight));
  std::lock_guard<std::mutex> guard(sink->lock);
  sink->md5s.push_back(md5);
  sink->cv.notify_all();
}

void OnParsed(u32, void *, u64, u64, void *pUser3, u32) {
  auto *sink = static_cast<Sink *>(pUser3);
  std::lock_guard<std::mutex> guard(sink->lock);
  ++sink->parsed;
  sink->cv.notify_all();
}

void OnAudio(u32, void *pRecord, u64, u64, void *pUser3, u32) {
  auto *rec = static_cast<XPLAYER_DECODED_AUDIO_S *>(pRecord);
  auto *sink = static_cast<Sink *>(pUser3);
  std::lock_guard<std::mutex> guard(sink->lock);
  sink->pcm.insert(sink->pcm.end(), rec->pucPcm, rec->pucPcm + rec->ulLen);
  ++sink->audioBlocks;
  sink->cv.notify_all();
}

class XPlayerMediaTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(0u, XPlayer_Startup());
    ASSERT_EQ(0u, XPlayer_GetPort(&port));
    ASSERT_EQ(0u, XPlayer_SetDecodeVideoMediaDataCB(port, OnPicture, 1, 0, 0, &sink));
    ASSERT_EQ(0u, XPlayer_SetDecodeAudioMediaDataCB(port, OnAudio, 1, 0, 0, &sink));
    ASSERT_EQ(0u, XPlayer_SetParseVideoDataCB(port, OnParsed, 1, 0, 0, &sink));
  }
  void TearDown() override {
    XPlayer_FreePort(port);
    XPlayer_Cleanup();
  }
  void Feed(const Bytes &block) {
    if (!opened) {
      ASSERT_EQ(0u, XPlayer_OpenInputStream(port, block.data(), static_cast<u32>(block.size())));
      opened = true;
    } else {
      ASSERT_EQ(0u, XPlayer_InputMediaData(port, block.data(), static_cast<u32>(block.size())));
    }
  }

  // Every picture that came matches ffmpeg's picture of the same place.
  void ExpectPrefix(const std::vector<std::string> &want) {
    std::lock_guard<std::mutex> guard(sink.lock);
    ASSERT_LE(sink.md5s.size(), want.size());
    EXPECT_EQ(
        std::vector<std::string>(want.begin(), want.begin() + static_cast<long>(sink.md5s.size())),
        sink.md5s);
  }

  TempDir dir;
  u32 port = 0;
  bool opened = false;
  Sink sink;
};

struct VideoCase {
  const char *name;
  bool h265;
  const char *codec;
};

TEST_F(XPlayerMediaTest, RtpVideoDecodesAsFfmpegDoes) {
  for (const VideoCase &c : {VideoCase{"h264", false,
                                       "-c:v libx264 -bf 0 -tune zerolatency "
                                       "-x264-params slice-max-size=1200:aud=1"},
                             VideoCase{"h265", true,
                                       "-c:v libx265 -x265-params "
                                       "bframes=0:aud=1:log-level=none"}}) {
    SCOPED_TRACE(c.name);
    const std::string file = dir.File(std::string("in.") + c.name);
    ASSERT_TRUE(codec_test::Ffmpeg(std::string("-f lavfi -i testsrc=size=320x240:rate=25 "
                                               "-frames:v 20 -pix_fmt yuv420p ") +
                                       c.codec + " -f " + (c.h265 ? "hevc" : "h264"),
                                   file));
    const std::vector<std::string> want = codec_test::FrameMd5(file);
    ASSERT_EQ(20u, want.size());
    const auto aus = codec_test::SplitAccessUnits(codec_test::ReadAll(file), c.h265);
    u16 seq = 1;
    for (size_t i = 0; i < aus.size(); ++i) {
      for (const Bytes &p : Packetise(aus[i], c.h265, c.h265 ? 108 : 96,
                                      static_cast<u32>(kTicksPerFrame * i), &seq)) {
        Feed(p);
      }
      ASSERT_TRUE(sink.WaitPictures(i + 1 > kDecoderLatency ? i + 1 - kDecoderLatency : 0)) << i;
    }
    // Decoders may keep their last pictures until more data come.
    ASSERT_TRUE(sink.WaitPictures(want.size() - kDecoderLatency))
        << sink.md5s.size() << " parsed " << sink.parsed;
    ExpectPrefix(want);
    XPlayer_CloseInputStream(port);
    opened = false;
    std::lock_guard<std::mutex> guard(sink.lock);
    sink.md5s.clear();
    sink.parsed = 0;
  }
}

// The thread count the H.264 decoder was made with, from the codec's log; -1
// when no decoder was made within 10 s.
int LoggedThreadCount() {
  const std::string key = "Thread Count:[";
  for (int i = 0; i < 200; ++i) {
    const std::string log = player_test::LogSink::All();
    const size_t at = log.find(key);
    if (at != std::string::npos) return std::atoi(log.c_str() + at + key.size());
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return -1;
}

// A 1080p stream is coded 1920x1088; its decoder gets the threads of a
// 1080p picture, and a stream really coded 1920x1088 those of a larger one.
TEST_F(XPlayerMediaTest, H264DecoderThreadsFollowTheDisplayedSize) {
  for (const auto &[size, threads] : {std::pair{"1920x1080", 2}, std::pair{"1920x1088", 6}}) {
    SCOPED_TRACE(size);
    const std::string file = dir.File(std::string(size) + ".264");
    ASSERT_TRUE(codec_test::Ffmpeg(std::string("-f lavfi -i testsrc2=size=") + size +
                                       ":rate=25 -frames:v 1 -c:v libx264 -preset ultrafast "
                                       "-x264-params slice-max-size=1200:aud=1 -f h264",
                                   file));
    const auto aus = codec_test::SplitAccessUnits(codec_test::ReadAll(file), false);
    ASSERT_FALSE(aus.empty());
    player_test::LogSink::Clear();
    player_test::LogSink::Install();
    u16 seq = 1;
    for (const Bytes &p : Packetise(aus[0], false, 96, 0, &seq)) Feed(p);
    const int got = LoggedThreadCount();
    player_test::LogSink::Remove();
    EXPECT_EQ(threads, got);
    XPlayer_CloseInputStream(port);
    opened = false;
  }
}

TEST_F(XPlayerMediaTest, TransportStreamDecodesAsFfmpegDoes) {
  const std::string file = dir.File("in.ts");
  ASSERT_TRUE(
      codec_test::Ffmpeg("-f lavfi -i testsrc=size=320x240:rate=25 -frames:v 20 "
                         "-pix_fmt yuv420p -c:v libx264 -bf 0 -tune zerolatency -f mpegts",
                         file));
  const std::vector<std::string> want = codec_test::FrameMd5(file);
  ASSERT_EQ(20u, want.size());
  const Bytes ts = codec_test::ReadAll(file);
  // The system's devices mark the last packet of every frame with the
  // transport-priority bit; ffmpeg's video is on PID 0x100.
  Bytes marked = ts;
  const auto pid = [&](size_t at) { return ((marked[at + 1] & 0x1F) << 8) | marked[at + 2]; };
  size_t lastVideo = SIZE_MAX;
  for (size_t at = 0; at + 188 <= marked.size(); at += 188) {
    if (pid(at) != 0x100) {
      continue;
    }
    if ((marked[at + 1] & 0x40) != 0 && lastVideo != SIZE_MAX) {
      marked[lastVideo + 1] |= 0x20;
    }
    lastVideo = at;
  }
  marked[lastVideo + 1] |= 0x20;
  size_t frames = 0;
  for (size_t at = 0; at + 188 <= marked.size(); at += 188) {
    Feed(Bytes(marked.begin() + static_cast<long>(at),
               marked.begin() + static_cast<long>(at + 188)));
    if (pid(at) == 0x100 && (marked[at + 1] & 0x20) != 0) {
      ++frames;
      ASSERT_TRUE(sink.WaitPictures(frames > kDecoderLatency ? frames - kDecoderLatency : 0));
    }
  }
  ASSERT_TRUE(sink.WaitPictures(want.size() - kDecoderLatency))
      << sink.md5s.size() << " parsed " << sink.parsed;
  ExpectPrefix(want);
}

TEST_F(XPlayerMediaTest, G711OverRtpDecodesAsFfmpegDoes) {
  const std::string law = dir.File("in.ulaw");
  const std::string pcm = dir.File("out.pcm");
  ASSERT_TRUE(
      codec_test::Ffmpeg("-f lavfi -i sine=frequency=440:sample_rate=8000 -t 1 -f mulaw", law));
  ASSERT_TRUE(codec_test::Ffmpeg("-f mulaw -ar 8000 -i '" + law + "' -f s16le", pcm));
  const Bytes in = codec_test::ReadAll(law);
  const Bytes want = codec_test::ReadAll(pcm);
  u16 seq = 1;
  size_t blocks = 0;
  for (size_t pos = 0; pos + 160 <= in.size(); pos += 160) {
    Bytes p = RtpHeader(0, seq++, static_cast<u32>(pos), false);
    p.insert(p.end(), in.begin() + pos, in.begin() + pos + 160);
    Feed(p);
    if (blocks == 0) {
      // Compared sample for sample: no noise suppression (the first block
      // is passed over in any case).
      vextal_play::XXPlayer_SetAudioNs(vextal_play::GetPortRecord(port), 1, 0);
    }
    ++blocks;
  }
  // Before any picture the first two audio frames are passed over.
  ASSERT_TRUE(sink.WaitAudio(blocks - 2));
  std::lock_guard<std::mutex> guard(sink.lock);
  EXPECT_EQ(Bytes(want.begin() + 640, want.begin() + static_cast<long>(blocks * 320)), sink.pcm);
}

}  // namespace

namespace {

TEST_F(XPlayerMediaTest, AacOverRtpDecodesAsFfmpegDoes) {
  const std::string adts = dir.File("in.aac");
  const std::string pcm = dir.File("out.pcm");
  ASSERT_TRUE(codec_test::Ffmpeg(
      "-f lavfi -i sine=frequency=440:sample_rate=16000 -t 2 -ac 1 -c:a aac -f adts", adts));
  ASSERT_TRUE(codec_test::Ffmpeg("-i '" + adts + "' -f s16le", pcm));
  const Bytes in = codec_test::ReadAll(adts);
  const Bytes want = codec_test::ReadAll(pcm);
  u16 seq = 1;
  size_t frames = 0;
  for (size_t pos = 0; pos + 7 <= in.size();) {
    const size_t len = ((in[pos + 3] & 3u) << 11) | (in[pos + 4] << 3) | (in[pos + 5] >> 5);
    ASSERT_GE(len, 7u);
    Bytes p = RtpHeader(120, seq++, static_cast<u32>(1024 * frames), false);
    p.insert(p.end(), in.begin() + static_cast<long>(pos),
             in.begin() + static_cast<long>(pos + len));
    Feed(p);
    pos += len;
    ++frames;
  }
  // Before any picture the first two audio frames are passed over; the
  // decoder may hold one frame back.
  ASSERT_TRUE(sink.WaitAudio(frames - 3));
  std::lock_guard<std::mutex> guard(sink.lock);
  ASSERT_GE(sink.pcm.size(), 3 * 2048u);
  // The decoder starts without the frames passed over, so its first frame
  // lacks their overlap; from the next frame on our samples are ffmpeg's.
  const Bytes ours(sink.pcm.begin() + 2048, sink.pcm.end());
  const auto at = std::search(want.begin(), want.end(), ours.begin(), ours.begin() + 2048);
  ASSERT_NE(want.end(), at);
  const size_t off = static_cast<size_t>(at - want.begin());
  const size_t n = std::min(ours.size(), want.size() - off);
  EXPECT_GE(n, want.size() / 2);
  EXPECT_TRUE(std::equal(ours.begin(), ours.begin() + static_cast<long>(n),
                         want.begin() + static_cast<long>(off)));
}

}  // namespace

// A camera that switches to a larger picture size mid-stream: once the
// pictures queued at the old size are shown, the new ones come through, as
// ffmpeg decodes them, instead of being refused for good.
TEST_F(XPlayerMediaTest, PicturesThatGrowMidStreamKeepComing) {
  const std::string small = dir.File("small.264"), large = dir.File("large.264");
  const std::string codec =
      " -pix_fmt yuv420p -c:v libx264 -bf 0 -tune zerolatency "
      "-x264-params slice-max-size=1200:aud=1 -f h264";
  ASSERT_TRUE(
      codec_test::Ffmpeg("-f lavfi -i testsrc=size=320x240:rate=25 -frames:v 10" + codec, small));
  ASSERT_TRUE(
      codec_test::Ffmpeg("-f lavfi -i testsrc=size=640x480:rate=25 -frames:v 30" + codec, large));
  const std::vector<std::string> wantLarge = codec_test::FrameMd5(large);
  ASSERT_EQ(30u, wantLarge.size());
  auto aus = codec_test::SplitAccessUnits(codec_test::ReadAll(small), false);
  const auto second = codec_test::SplitAccessUnits(codec_test::ReadAll(large), false);
  aus.insert(aus.end(), second.begin(), second.end());
  // The large part comes at the camera's pace, as a camera sends it.
  u16 seq = 1;
  for (size_t i = 0; i < aus.size(); ++i) {
    for (const Bytes &p : Packetise(aus[i], false, 96, static_cast<u32>(kTicksPerFrame * i), &seq))
      Feed(p);
    if (i >= 10) std::this_thread::sleep_for(std::chrono::milliseconds(40));
  }
  // The large pictures that come are ffmpeg's, in order; the last ones of
  // the stream among them.
  size_t lastAt = 0;  // where the last matched picture is in ffmpeg's
  const auto matched = [&] {
    size_t n = 0, from = 0;
    for (const std::string &md5 : sink.md5s) {
      const auto it = std::find(wantLarge.begin() + static_cast<long>(from), wantLarge.end(), md5);
      if (it == wantLarge.end()) continue;
      from = static_cast<size_t>(it - wantLarge.begin()) + 1;
      lastAt = from - 1;
      ++n;
    }
    return n;
  };
  std::unique_lock<std::mutex> guard(sink.lock);
  sink.cv.wait_for(guard, std::chrono::seconds(10), [&] {
    return matched() > 0 && lastAt + 1 + kDecoderLatency >= wantLarge.size();
  });
  ASSERT_GT(matched(), 0u) << sink.md5s.size() << " pictures";
  // A few at the switch may go while the small ones are still shown.
  EXPECT_GE(matched(), wantLarge.size() / 2) << sink.md5s.size() << " pictures";
  EXPECT_EQ(sink.md5s.back(), wantLarge[lastAt]);
  EXPECT_GE(lastAt + 1 + kDecoderLatency, wantLarge.size());
}
