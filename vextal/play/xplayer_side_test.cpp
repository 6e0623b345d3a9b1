// Scrambled streams, the fisheye report and the audio optimisation of a
// port, with streams from tools/stream_gen.py and ffmpeg.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <condition_variable>
#include <mutex>
#include <string>
#include <vector>

#include "player/core/codec_test_support.h"
#include "player/core/module_rtp.h"
#include "player/core/module_scramble.h"
#include "player/core/module_sei_test_support.h"
#include "vextal/play/xplayer.h"
#include "vextal/play/xplayer_port.h"

namespace {

using Bytes = std::vector<u8>;

// Gathers what the callbacks deliver. They write under lock and then notify cv, so a test can
// sleep in Wait until enough has arrived.
struct Sink {
  std::mutex lock;
  std::condition_variable cv;
  std::vector<std::string> md5s;
  std::vector<u32> audioLens;
  std::vector<u32> reports;  // codes
  std::vector<Bytes> aacFrames;
  size_t parsedVideo = 0;
  // One entry for each entry of aacFrames at the same index, holding ulKind * 100 + ulParam.
  std::vector<u32> aacKinds;

  // Waits at most five seconds and returns the last value of pred, so false means the time ran
  // out. The predicate runs with lock held: it may read the fields freely but must not lock the
  // mutex again.
  template <typename Pred>
  bool Wait(Pred pred) {
    std::unique_lock<std::mutex> guard(lock);
    return cv.wait_for(guard, std::chrono::seconds(5), pred);
  }
};

// The report callback has no user pointer, so it finds the running test's sink here.
Sink *g_sink = nullptr;

void OnReport(u32 ulType, void *pBody) {
  const auto *pul = static_cast<const u32 *>(pBody);
  std::lock_guard<std::mutex> guard(g_sink->lock);
  EXPECT_EQ(1u, ulType);
  // The code is the second word of the report body.
  g_sink->reports.push_back(pul[1]);
  g_sink->cv.notify_all();
}

void OnPicture(u32, void *pRecord, u64, u64, void *pUser3, u32) {
  auto *rec = static_cast<XPLAYER_DECODED_PICTURE_S *>(pRecord);
  auto *sink = static_cast<Sink *>(pUser3);
  const uint8_t *planes[3] = {rec->apucPlane[0], rec->apucPlane[1], rec->apucPlane[2]};
  const uint32_t lines[3] = {rec->aulLineSize[0], rec->aulLineSize[1], rec->aulLineSize[2]};
  // The picture is hashed before the lock is taken, so a waiting test is not held up by the MD5
  // work.
  const std::string md5 = codec_test::Md5Yuv420(planes, lines, static_cast<int>(rec->ulWidth),
                                                static_cast<int>(rec->ulHeight));
  std::lock_guard<std::mutex> guard(sink->lock);
  sink->md5s.push_back(md5);
  sink->cv.notify_all();
}

void OnAudio(u32, void *pRecord, u64, u64, void *pUser3, u32) {
  auto *rec = static_cast<XPLAYER_DECODED_AUDIO_S *>(pRecord);
  auto *sink = static_cast<Sink *>(pUser3);
  std::lock_guard<std::mutex> guard(sink->lock);
  sink->audioLens.push_back(rec->ulLen);
  sink->cv.notify_all();
}

void OnParsedVideo(u32, void *, u64, u64, void *pUser3, u32) {
  auto *sink = static_cast<Sink *>(pUser3);
  std::lock_guard<std::mutex> guard(sink->lock);
  ++sink->parsedVideo;
  sink->cv.notify_all();
}

void OnParsedAudio(u32, void *pRecord, u64, u64, void *pUser3, u32) {
  auto *rec = static_cast<XPLAYER_PARSED_AUDIO_S *>(pRecord);
  auto *sink = static_cast<Sink *>(pUser3);
  std::lock_guard<std::mutex> guard(sink->lock);
  // The bytes are copied, so the test can look at them after the callback has returned and the
  // stream is closed.
  sink->aacFrames.emplace_back(rec->pucData, rec->pucData + rec->ulLen);
  sink->aacKinds.push_back(rec->ulKind * 100 + rec->ulParam);
  sink->cv.notify_all();
}

// Builds the fixed 12-byte RTP header: version 2, no padding, extension or CSRC, with the numbers
// in network byte order. The marker is the top bit of the second byte, so payload type 96 gives
// 0x60 without it and 0xE0 with it. The SSRC is the same for all packets, which keeps them in one
// RTP source.
Bytes RtpHeader(u8 ucPt, u16 usSeq, u32 ulTs, bool bMarker) {
  return {0x80,
          static_cast<u8>((bMarker ? 0x80 : 0) | ucPt),
          static_cast<u8>(usSeq >> 8),
          static_cast<u8>(usSeq),
          static_cast<u8>(ulTs >> 24),
          static_cast<u8>(ulTs >> 16),
          static_cast<u8>(ulTs >> 8),
          static_cast<u8>(ulTs),
          9,
          9,
          9,
          9};
}

// FU packets of one access unit (1000-byte fragments).
std::vector<Bytes> Packetise(const Bytes &au, bool h265, u32 ulTs, u16 *pusSeq) {
  std::vector<Bytes> out;
  const auto nals = codec_test::SplitNals(au);
  for (size_t n = 0; n < nals.size(); ++n) {
    const Bytes nal(au.begin() + static_cast<long>(nals[n].start),
                    au.begin() + static_cast<long>(nals[n].end));
    // The marker ends the access unit, so it goes only on the last packet of the last NAL unit.
    const bool last = n + 1 == nals.size();
    // The NAL header is one byte in H.264 and two in H.265. Fragments leave it out of their
    // payload, because the FU bytes carry what is needed to rebuild it.
    const size_t hdr = h265 ? 2 : 1;
    if (nal.size() <= 1000) {
      Bytes p = RtpHeader(h265 ? 108 : 96, (*pusSeq)++, ulTs, last);
      p.insert(p.end(), nal.begin(), nal.end());
      out.push_back(p);
      continue;
    }
    // A 2500-byte H.264 NAL unit is cut at 1, 1001 and 2001 into payloads of 1000, 1000 and 499
    // bytes. The first has the start bit and the last the end bit.
    for (size_t pos = hdr; pos < nal.size(); pos += 1000) {
      const size_t take = std::min<size_t>(1000, nal.size() - pos);
      const bool start = pos == hdr;
      const bool end = pos + take == nal.size();
      Bytes p = RtpHeader(h265 ? 108 : 96, (*pusSeq)++, ulTs, last && end);
      if (h265) {
        // Type 49 marks an H.265 fragment, and the real type moves to the low six bits of the
        // third byte. A NAL unit starting with 0x26 (type 19) gives 0x62 here and 0x93 in its
        // first FU header.
        p.push_back(static_cast<u8>((nal[0] & 0x81) | (49 << 1)));
        p.push_back(nal[1]);
        p.push_back(
            static_cast<u8>((start ? 0x80 : 0) | (end ? 0x40 : 0) | ((nal[0] >> 1) & 0x3F)));
      } else {
        // Type 28 marks an FU-A packet. The top three bits stay, and the real type goes into the
        // next byte: 0x65 becomes 0x7C, followed by 0x85 in the first fragment and 0x45 in the
        // last.
        p.push_back(static_cast<u8>((nal[0] & 0xE0) | 28));
        p.push_back(static_cast<u8>((start ? 0x80 : 0) | (end ? 0x40 : 0) | (nal[0] & 0x1F)));
      }
      p.insert(p.end(), nal.begin() + static_cast<long>(pos),
               nal.begin() + static_cast<long>(pos + take));
      out.push_back(p);
    }
  }
  return out;
}

class XPlayerSideTest : public ::testing::Test {
 protected:
  // The key path is set once for the whole suite, to a file in a temporary directory that has to
  // outlive its tests.
  static void SetUpTestSuite() {
    keys = new sei_test::TempDir();
    TQRSA_SetKeyPath((keys->path() + "/player.key").c_str());
    TQRSA_ResetPlayerKey();
  }
  // The path is switched back before the directory behind it is deleted.
  static void TearDownTestSuite() {
    TQRSA_SetKeyPath("");
    TQRSA_ResetPlayerKey();
    delete keys;
  }
  void SetUp() override {
    // Set before the report callback is registered, since OnReport uses the pointer without
    // checking it.
    g_sink = &sink;
    ASSERT_EQ(0u, XPlayer_Startup());
    XPlayer_SetReportCB(OnReport);
    ASSERT_EQ(0u, XPlayer_GetPort(&port));
    ASSERT_EQ(0u, XPlayer_SetDecodeVideoMediaDataCB(port, OnPicture, 1, 0, 0, &sink));
    ASSERT_EQ(0u, XPlayer_SetDecodeAudioMediaDataCB(port, OnAudio, 1, 0, 0, &sink));
  }
  // The port goes first and the report callback next. g_sink is cleared only after the cleanup, so
  // that a late report does not meet a null pointer.
  void TearDown() override {
    XPlayer_FreePort(port);
    XPlayer_SetReportCB(nullptr);
    XPlayer_Cleanup();
    g_sink = nullptr;
  }
  // The first packet after a Close opens the stream and is part of its data; the following ones go
  // in as media data. A failed assertion here leaves only this helper, not the test that called
  // it.
  void Feed(const Bytes &b) {
    if (!opened) {
      ASSERT_EQ(0u, XPlayer_OpenInputStream(port, b.data(), static_cast<u32>(b.size())));
      opened = true;
    } else {
      ASSERT_EQ(0u, XPlayer_InputMediaData(port, b.data(), static_cast<u32>(b.size())));
    }
  }
  // Plays access units as RTP at 25 pictures a second, a few in flight.
  void Play(const std::vector<Bytes> &aus, bool h265) {
    u16 seq = 1;
    for (size_t i = 0; i < aus.size(); ++i) {
      // At the 90 kHz video clock, 3600 ticks are one picture of 25 a second.
      for (const Bytes &p : Packetise(aus[i], h265, static_cast<u32>(3600 * i), &seq)) {
        Feed(p);
      }
      // Lets the decoder lag by at most four pictures: after the tenth unit (i = 9) six must have
      // come out. A report also ends the wait, since a stream that cannot be decoded may bring no
      // pictures.
      ASSERT_TRUE(
          sink.Wait([&] { return sink.md5s.size() + 4 >= i + 1 || !sink.reports.empty(); }));
    }
  }
  void Close() {
    XPlayer_CloseInputStream(port);
    opened = false;
  }

  static sei_test::TempDir *keys;
  Sink sink;
  u32 port = 0;
  bool opened = false;
};

sei_test::TempDir *XPlayerSideTest::keys = nullptr;

TEST_F(XPlayerSideTest, AScrambledStreamDecodesLikeTheClearOne) {
  // The stream is scrambled for this player's own modulus, so its private key can undo it.
  const TQRSA_KEY_S *key = TQRSA_GetPlayerKey();
  ASSERT_NE(nullptr, key);
  sei_test::TempDir out;
  ASSERT_TRUE(sei_test::RunStreamGen(std::string("scramble --codec h264 --modulus ") + key->szN +
                                     " --out " + out.path()));
  const auto clear = sei_test::ReadAus(out.path() + "/clear.aus");
  const auto scrambled = sei_test::ReadAus(out.path() + "/scrambled.aus");
  // What ffmpeg makes of the clear stream.
  Bytes clearStream;
  for (const Bytes &au : clear) {
    clearStream.insert(clearStream.end(), au.begin(), au.end());
  }
  const std::string clearFile = out.path() + "/clear.h264";
  {
    FILE *f = fopen(clearFile.c_str(), "wb");
    ASSERT_NE(nullptr, f);
    fwrite(clearStream.data(), 1, clearStream.size(), f);
    fclose(f);
  }
  const std::vector<std::string> want = codec_test::FrameMd5(clearFile);
  // One picture per access unit is what lets Play count pictures against the units it has fed.
  ASSERT_EQ(clear.size(), want.size());
  Play(scrambled, false);
  // The last four pictures may still be held back when the input ends, so only those that arrived
  // are compared, as a prefix of the full list.
  ASSERT_TRUE(sink.Wait([&] { return sink.md5s.size() + 4 >= want.size(); }));
  Close();
  std::lock_guard<std::mutex> guard(sink.lock);
  // Must hold before the next check, which builds a range of that length from want.
  ASSERT_LE(sink.md5s.size(), want.size());
  EXPECT_EQ(
      std::vector<std::string>(want.begin(), want.begin() + static_cast<long>(sink.md5s.size())),
      sink.md5s);
  EXPECT_TRUE(sink.reports.empty());
}

TEST_F(XPlayerSideTest, WithoutTheKeyEveryKeyFrameIsReported) {
  // A second key pair, unknown to the player: what is scrambled for its modulus cannot be opened
  // with the player's key.
  TQRSA_KEY_S other{};
  ASSERT_EQ(0u, TQRSA_GenerateKey(&other));
  sei_test::TempDir out;
  ASSERT_TRUE(sei_test::RunStreamGen(std::string("scramble --codec h264 --modulus ") + other.szN +
                                     " --out " + out.path()));
  const auto scrambled = sei_test::ReadAus(out.path() + "/scrambled.aus");
  size_t keyFrames = 0;
  for (const Bytes &au : scrambled) {
    // The check answers 0 for a key frame, hence the comparison.
    keyFrames += RTP_CheckKeyFrame(3, au.data(), static_cast<u32>(au.size())) == 0 ? 1 : 0;
  }
  // With a single key frame, one report per stream would look the same as one report per key
  // frame.
  ASSERT_GE(keyFrames, 2u);
  u16 seq = 1;
  for (size_t i = 0; i < scrambled.size(); ++i) {
    for (const Bytes &p : Packetise(scrambled[i], false, static_cast<u32>(3600 * i), &seq)) {
      Feed(p);
    }
  }
  ASSERT_TRUE(sink.Wait([&] { return sink.reports.size() >= keyFrames; }));
  Close();
  std::lock_guard<std::mutex> guard(sink.lock);
  // Comparing whole lists checks the number of reports as well as the code of each.
  EXPECT_EQ(std::vector<u32>(keyFrames, 544u), sink.reports);
}

TEST_F(XPlayerSideTest, AFisheyeStreamIsReportedOnce) {
  sei_test::TempDir out;
  ASSERT_TRUE(sei_test::RunStreamGen("sei --codec h264 --out " + out.path()));
  const auto aus = sei_test::ReadAus(out.path() + "/sei.aus");
  ASSERT_FALSE(aus.empty());
  // The sequence number runs on and the time stamp moves by 3600, so the copies arrive as three
  // pictures and not as repeated packets.
  u16 seq = 1;
  for (u32 i = 0; i < 3; ++i) {  // the same key frame three times
    for (const Bytes &p : Packetise(aus[0], false, 3600 * i, &seq)) {
      Feed(p);
    }
  }
  ASSERT_TRUE(sink.Wait([&] { return !sink.reports.empty(); }));
  Close();
  std::lock_guard<std::mutex> guard(sink.lock);
  // The generator's key material is not for this install: those frames
  // also report 544; the fisheye report comes once.
  EXPECT_EQ(1, std::count(sink.reports.begin(), sink.reports.end(), 1285u));
}

TEST_F(XPlayerSideTest, EightKilohertzAudioComesIn2560ByteBlocks) {
  codec_test::TempDir dir;
  const std::string law = dir.File("in.ulaw");
  ASSERT_TRUE(
      codec_test::Ffmpeg("-f lavfi -i sine=frequency=440:sample_rate=8000 -t 2 -f mulaw", law));
  const Bytes in = codec_test::ReadAll(law);
  u16 seq = 1;
  size_t blocks = 0;
  // Each packet holds 160 mu-law bytes, 20 ms at 8000 samples a second. With one byte per sample,
  // the byte position also serves as the time stamp.
  for (size_t pos = 0; pos + 160 <= in.size(); pos += 160) {
    Bytes p = RtpHeader(0, seq++, static_cast<u32>(pos), false);
    p.insert(p.end(), in.begin() + static_cast<long>(pos),
             in.begin() + static_cast<long>(pos + 160));
    Feed(p);
    ++blocks;
  }
  // 320 bytes of PCM per packet, the first two passed over: 8 packets a block.
  const size_t want = (blocks - 2) / 8;
  // Two seconds make 100 packets, so (100 - 2) / 8 gives 12 blocks of 8 * 320 = 2560 bytes. The
  // PCM of the two packets left over does not fill another block.
  ASSERT_TRUE(sink.Wait([&] { return sink.audioLens.size() >= want; }));
  Close();
  std::lock_guard<std::mutex> guard(sink.lock);
  EXPECT_EQ(std::vector<u32>(want, 2560u), sink.audioLens);
}

TEST_F(XPlayerSideTest, ParsedAudioIsG711TranscodedToAacAndNothingForPcm) {
  ASSERT_EQ(0u, XPlayer_SetParseAudioDataCB(port, OnParsedAudio, 1, 0, 0, &sink));
  codec_test::TempDir dir;
  const std::string law = dir.File("in.ulaw");
  ASSERT_TRUE(
      codec_test::Ffmpeg("-f lavfi -i sine=frequency=440:sample_rate=8000 -t 2 -f mulaw", law));
  const Bytes in = codec_test::ReadAll(law);
  u16 seq = 1;
  // Of the 100 packets 98 are counted: 15680 samples, or 15 whole AAC frames, so waiting for 14
  // leaves one to spare.
  for (size_t pos = 0; pos + 160 <= in.size(); pos += 160) {
    Bytes p = RtpHeader(0, seq++, static_cast<u32>(pos), false);
    p.insert(p.end(), in.begin() + static_cast<long>(pos),
             in.begin() + static_cast<long>(pos + 160));
    Feed(p);
  }
  // 98 packets of 160 samples: at least 14 AAC frames of 1024 samples.
  ASSERT_TRUE(sink.Wait([&] { return sink.aacFrames.size() >= 14; }));
  Close();
  {
    std::lock_guard<std::mutex> guard(sink.lock);
    for (size_t i = 0; i < sink.aacFrames.size(); ++i) {
      EXPECT_FALSE(sink.aacFrames[i].empty());
      // Kind 3 with parameter 0.
      EXPECT_EQ(300u, sink.aacKinds[i]);
      // Raw frames: no ADTS sync word in front.
      EXPECT_FALSE(sink.aacFrames[i].size() > 1 && sink.aacFrames[i][0] == 0xFF &&
                   (sink.aacFrames[i][1] & 0xF0) == 0xF0);
    }
    // Emptied after the stream is closed, so whatever is found at the end came from the PCM
    // stream.
    sink.aacFrames.clear();
    sink.audioLens.clear();
  }
  // 16-bit PCM (payload type 121) has no parsed audio: after its packets a
  // video frame, parsed in order behind them, finds none delivered.
  ASSERT_EQ(0u, XPlayer_SetParseVideoDataCB(port, OnParsedVideo, 0, 0, 0, &sink));
  // Close ended the first stream, so the next Feed opens a new one and the numbering starts again.
  seq = 1;
  for (u32 i = 0; i < 40; ++i) {
    Bytes p = RtpHeader(121, seq++, 160 * i, false);
    // Adds 320 bytes, 160 samples of 16 bits, which matches the time stamp step of 160.
    p.resize(p.size() + 320, static_cast<u8>(i));
    Feed(p);
  }
  Bytes idr = RtpHeader(96, 1, 0, true);
  idr.insert(idr.end(), {0x65, 0x88, 0x84, 0x21});
  Feed(idr);
  ASSERT_TRUE(sink.Wait([&] { return sink.parsedVideo > 0; }));
  Close();
  std::lock_guard<std::mutex> guard(sink.lock);
  EXPECT_TRUE(sink.aacFrames.empty());
}

}  // namespace
