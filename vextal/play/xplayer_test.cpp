/*
 * Drives the player's port interface and checks its return codes, the state of the port records
 * and the frames and reports that come back. Tests take ports through the fixture, whose teardown
 * frees every port number before the cleanup. Some read the port record directly or run the parser
 * on it without opening a stream; others open one and gather what the callbacks bring. Packets are
 * put together by hand from a few H.264 bytes, enough to be framed and typed, and no test here
 * waits for a decoded picture.
 */
#include "vextal/play/xplayer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "player/core/module_scramble.h"
#include "vextal/play/xplayer_port.h"
#include "vextal/play/xplayer_report.h"

namespace {

using Bytes = std::vector<u8>;
using vextal_play::GetPortRecord;

// A non-empty ext sets the extension bit and is inserted as it stands, so it has to bring its own
// four-byte extension header with a matching word count.
Bytes Rtp(u8 ucPt, u16 usSeq, u32 ulTs, bool bMarker, const Bytes &payload, const Bytes &ext = {}) {
  Bytes b = {static_cast<u8>(0x80 | (ext.empty() ? 0 : 0x10)),
             static_cast<u8>((bMarker ? 0x80 : 0) | ucPt),
             static_cast<u8>(usSeq >> 8),
             static_cast<u8>(usSeq),
             static_cast<u8>(ulTs >> 24),
             static_cast<u8>(ulTs >> 16),
             static_cast<u8>(ulTs >> 8),
             static_cast<u8>(ulTs),
             1,
             2,
             3,
             4};
  b.insert(b.end(), ext.begin(), ext.end());
  b.insert(b.end(), payload.begin(), payload.end());
  return b;
}

// The low five bits of the first byte are the H.264 NAL type: 7 for this parameter set, 5 for the
// IDR slice and 1 for the plain slice below.
const Bytes kSps = {0x67, 0x42, 0x00, 0x1E, 0xAB};
const Bytes kIdr = {0x65, 0x88, 0x84, 0x21, 0x0F};
const Bytes kSlice = {0x41, 0x9A, 0x02, 0x03};

class XPlayerTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(0u, XPlayer_Startup()); }
  void TearDown() override {
    // Covers numbers that were not taken or are already free, so a test may stop early or free its
    // ports itself.
    for (u32 i = 0; i < XPLAYER_PORT_COUNT; ++i) {
      XPlayer_FreePort(i);
    }
    XPlayer_Cleanup();
  }
  u32 Take() {
    // Not a possible port number, so a call that fails to write its result shows up in the
    // comparison.
    u32 ulPort = 999;
    EXPECT_EQ(0u, XPlayer_GetPort(&ulPort));
    return ulPort;
  }
};

TEST_F(XPlayerTest, PortsAreHandedOutRoundRobinAndThe130thIsRefused) {
  EXPECT_EQ(0u, Take());
  XPlayer_FreePort(0);
  EXPECT_EQ(1u, Take());  // not 0 again
  // Takes the rest up to 128; the only free number is then 0, behind the search position.
  for (u32 i = 2; i < XPLAYER_PORT_COUNT; ++i) {
    EXPECT_EQ(i, Take());
  }
  EXPECT_EQ(0u, Take());  // the search wraps to the freed number
  u32 ulPort = 0;
  // All 129 ports are in use now.
  EXPECT_EQ(259u, XPlayer_GetPort(&ulPort));
  XPlayer_FreePort(5);
  EXPECT_EQ(5u, Take());
  EXPECT_EQ(2u, XPlayer_GetPort(nullptr));
}

TEST_F(XPlayerTest, PortNumbersAndUnallocatedPortsAnswer259) {
  // The lambdas capture nothing, so they convert to plain function pointers and calls with
  // different parameters fit in one table.
  struct Case {
    const char *name;
    u32 (*call)(u32);
  } cases[] = {
      {"packet buffer", [](u32 p) { return XPlayer_SetPacketBuffer(p, 600, 10); }},
      {"nat", [](u32 p) { return XPlayer_SetNatParam(p, 1, "abc"); }},
      {"bit rate",
       [](u32 p) {
         u32 v;
         return XPlayer_GetBitRate(p, &v);
       }},
      {"play time",
       [](u32 p) {
         u32 v;
         return XPlayer_CurPlayTime(p, &v);
       }},
      {"one frame", [](u32 p) { return XPlayer_SetOneFrameDecodeMode(p); }},
      {"callback", [](u32 p) { return XPlayer_SetParseVideoDataCB(p, nullptr, 1, 0, 0, nullptr); }},
      {"audio info",
       [](u32 p) {
         const u8 a[3] = {2, 3, 1};
         return XPlayer_SetAudioInfo(p, a);
       }},
  };
  for (const Case &c : cases) {
    // The valid numbers are 0 to 128, which makes 129 the first one out of range.
    EXPECT_EQ(259u, c.call(129)) << c.name;
    EXPECT_EQ(259u, c.call(7)) << c.name;  // in range, not allocated
  }
  // Starting and stopping have answers of their own for a number in range that was not allocated;
  // 259 comes back only for one out of range, such as 200 below.
  EXPECT_EQ(0u, XPlayer_StartPlay(3));
  EXPECT_EQ(8u, XPlayer_StopPlay(3));
  EXPECT_EQ(7u, XPlayer_StopVoiceSvc(3));
  EXPECT_EQ(259u, XPlayer_StopPlay(200));
}

TEST_F(XPlayerTest, PacketBufferSettingsAreClamped) {
  const u32 ulPort = Take();
  struct Case {
    u32 slots, wait, wantSlots, wantWait;
  } cases[] = {{100, 20000, 500, 10000}, {9000, 5, 5000, 5}, {1200, 300, 1200, 300}};
  for (const Case &c : cases) {
    EXPECT_EQ(0u, XPlayer_SetPacketBuffer(ulPort, c.slots, c.wait));
    EXPECT_EQ(c.wantSlots, GetPortRecord(ulPort)->ulPacketSlots);
    EXPECT_EQ(c.wantWait, GetPortRecord(ulPort)->ulDecodeWaitMs);
  }
}

TEST_F(XPlayerTest, PayloadTableKeepsTwoEntriesAndMapsCodecs) {
  const u32 ulPort = Take();
  // Only the first two of the five entries are kept. The codec numbers are translated on the way
  // in: 3 in the audio entry is stored as 5 and 4 in a video entry as 8, while 9 stays as it is.
  const XPLAYER_PAYLOAD_S entries[5] = {
      {97, 1, 3, 8000}, {96, 0, 9, 90000}, {98, 0, 2, 90000}, {99, 0, 2, 1}, {100, 0, 2, 1}};
  EXPECT_EQ(2u, XPlayer_SetPayloadType(ulPort, 5, nullptr));
  EXPECT_EQ(0u, XPlayer_SetPayloadType(ulPort, 5, entries));
  const auto *pstPort = GetPortRecord(ulPort);
  EXPECT_EQ(97, pstPort->astMap[0].ucPayloadType);
  EXPECT_EQ(5, pstPort->astMap[0].lCodec);
  EXPECT_EQ(96, pstPort->astMap[1].ucPayloadType);
  EXPECT_EQ(9, pstPort->astMap[1].lCodec);
  const XPLAYER_PAYLOAD_S video[1] = {{96, 0, 4, 90000}};
  EXPECT_EQ(0u, XPlayer_SetPayloadType(ulPort, 1, video));
  EXPECT_EQ(8, pstPort->astMap[0].lCodec);
  // A new table with one entry clears the second slot as well, so nothing of the old table is
  // left.
  EXPECT_EQ(0u, pstPort->astMap[1].ulClockRate);  // replaced, not merged
}

TEST_F(XPlayerTest, RecordAudioInfoGivesTheRateOfEveryIndex) {
  const u32 ulPort = Take();
  i32 lObject = 0;
  i32 lRate = 0;
  // Before any audio info is set, the port answers with its defaults.
  EXPECT_EQ(0u, XPlayer_GetRecordAudioInfo(ulPort, &lObject, &lRate));
  EXPECT_EQ(3, lObject);
  EXPECT_EQ(8000, lRate);
  // The second byte is the MPEG-4 sampling frequency index. Index 15 stands for no table rate and
  // falls back to 8000.
  struct Case {
    u8 index;
    i32 rate;
  } cases[] = {{3, 48000}, {8, 16000}, {4, 44100}, {6, 24000}, {11, 8000}, {0, 96000}, {15, 8000}};
  for (const Case &c : cases) {
    const u8 aucInfo[3] = {2, c.index, 1};
    EXPECT_EQ(0u, XPlayer_SetAudioInfo(ulPort, aucInfo));
    EXPECT_EQ(0u, XPlayer_GetRecordAudioInfo(ulPort, &lObject, &lRate));
    EXPECT_EQ(2, lObject);
    EXPECT_EQ(c.rate, lRate) << int(c.index);
  }
}

TEST_F(XPlayerTest, PlayTimeComesFromAnyHeaderExtension) {
  const u32 ulPort = Take();
  u32 ulTime = 0;
  // Until a packet with a header extension has been parsed there is no time to give, and the call
  // answers 1.
  EXPECT_EQ(1u, XPlayer_CurPlayTime(ulPort, &ulTime));
  auto *pstPort = GetPortRecord(ulPort);
  // The parser is called directly here, with no stream opened, so the test sizes the frame buffers
  // itself.
  pstPort->video.assign(vextal_play::kVideoFrameBufSize, 0);
  pstPort->audio.assign(vextal_play::kAudioFrameBufSize, 0);
  // The extension has profile 0x1234, a length of one word and the word 0x00000E10, which is 3600.
  // The profile is an arbitrary one, since the time is taken whatever it says.
  const Bytes pkt = Rtp(96, 1, 1, true, kSlice, {0x12, 0x34, 0x00, 0x01, 0x00, 0x00, 0x0E, 0x10});
  EXPECT_EQ(0u, vextal_play::Player_ParseStream(pkt.data(), static_cast<u32>(pkt.size()), pstPort));
  EXPECT_EQ(0u, XPlayer_CurPlayTime(ulPort, &ulTime));
  EXPECT_EQ(3600u, ulTime);
  EXPECT_EQ(3u, pstPort->stCur.ullStreamType);
  // Two bytes that start neither like TS nor like RTP version 2.
  const u8 other[2] = {0x12, 0x34};
  EXPECT_EQ(524u, vextal_play::Player_ParseStream(other, 2, pstPort));
}

TEST_F(XPlayerTest, ThePayloadTableIsReplacedSafelyWhileTheDecodeSideParses) {
  const u32 ulPort = Take();
  auto *pstPort = GetPortRecord(ulPort);
  pstPort->video.assign(vextal_play::kVideoFrameBufSize, 0);
  pstPort->audio.assign(vextal_play::kAudioFrameBufSize, 0);
  std::atomic<bool> bStop{false};
  // Plays the decode side. Its results are ignored: the test is about both threads using the table
  // at once, which a thread sanitizer run shows best.
  std::thread parser([&] {
    u16 usSeq = 1;
    while (!bStop.load()) {
      const Bytes pkt = Rtp(96, usSeq, usSeq, true, kSlice);
      vextal_play::Player_ParseStream(pkt.data(), static_cast<u32>(pkt.size()), pstPort);
      ++usSeq;
    }
  });
  for (u32 i = 0; i < 2000; ++i) {
    // The codec of payload type 96 flips between 2 and 4, so each call replaces the very entry the
    // parser is looking up.
    const XPLAYER_PAYLOAD_S entries[2] = {{96, 0, (i % 2) != 0 ? 2u : 4u, 90000}, {97, 1, 0, 8000}};
    EXPECT_EQ(0u, XPlayer_SetPayloadType(ulPort, 2, entries));
  }
  bStop.store(true);
  // The thread uses bStop and pstPort by reference, so it has to end before they go out of scope
  // and the port is freed.
  parser.join();
}

// frames and kinds grow together under the lock, so the same index belongs to one delivery.
struct Collected {
  std::mutex lock;
  std::vector<Bytes> frames;
  std::vector<u32> kinds;
};

void OnParsedVideo(u32, void *pRecord, u64, u64, void *pUser3, u32) {
  auto *pstRec = static_cast<XPLAYER_PARSED_VIDEO_S *>(pRecord);
  auto *pstOut = static_cast<Collected *>(pUser3);
  std::lock_guard<std::mutex> guard(pstOut->lock);
  pstOut->frames.emplace_back(pstRec->pucData, pstRec->pucData + pstRec->ulLen);
  pstOut->kinds.push_back(pstRec->ulFrameType);
}

// Has no lock: the test reads it straight after the input call, relying on the callback having run
// inside that call.
struct XPlayerSourceSeen {
  std::vector<u32> kinds;
};

void OnXPlayerSource(u32, const u8 *, u32, u32 ulKind, u64, u64, void *pUser3, u32) {
  static_cast<XPlayerSourceSeen *>(pUser3)->kinds.push_back(ulKind);
}

// Every input packet reaches the source callback with its kind (TS 0, RTP
// 3, anything else not at all), a dropped one too; a callback that takes the
// packets over (bContinue 0) answers for them.
TEST_F(XPlayerTest, TheSourceCallbackSeesEachInputPacketAndMayAnswerForIt) {
  struct Case {
    const char *name;
    u32 bContinue;
    u8 ucFirst;
    u32 ulLen;
    u32 ulRc;
    std::vector<u32> kinds;
  };
  // The first byte alone decides the kind: 0x47 is the TS sync byte, 0x80 is RTP version 2 and
  // 0x10 is neither. A block of 10237 bytes is over the size limit and is refused with 2, but only
  // if the callback lets the player go on.
  const Case cases[] = {
      {"TS", 1, 0x47, 188, 0, {0}},
      {"RTP", 1, 0x80, 12, 0, {3}},
      {"neither", 1, 0x10, 12, 0, {}},
      {"too large", 1, 0x80, 10237, 2, {3}},
      {"too large, taken over", 0, 0x80, 10237, 0, {3}},
      {"too large, neither, taken over", 0, 0x10, 10237, 0, {}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    const u32 ulPort = Take();
    XPlayerSourceSeen seen;
    ASSERT_EQ(0u, XPlayer_SetSourceMediaDataCB(ulPort, OnXPlayerSource, c.bContinue, 0, 0, &seen));
    const Bytes first = Rtp(96, 1, 90, false, kSps);
    ASSERT_EQ(0u, XPlayer_OpenInputStream(ulPort, first.data(), static_cast<u32>(first.size())));
    // The packet given at opening reaches the callback too; dropping it leaves only the one under
    // test.
    seen.kinds.clear();
    Bytes packet(c.ulLen, 0);
    packet[0] = c.ucFirst;
    EXPECT_EQ(c.ulRc, XPlayer_InputMediaData(ulPort, packet.data(), c.ulLen));
    EXPECT_EQ(seen.kinds, c.kinds);
    // Freed inside the loop, because the port's callback points at seen, which ends with this
    // round.
    XPlayer_FreePort(ulPort);
  }
}

TEST_F(XPlayerTest, InputStreamDeliversParsedFramesAndDropsOversizeBlocks) {
  const u32 ulPort = Take();
  Collected out;
  EXPECT_EQ(0u, XPlayer_SetParseVideoDataCB(ulPort, OnParsedVideo, 1, 0, 0, &out));
  // Media data is refused with 2 as long as no stream is open.
  EXPECT_EQ(2u, XPlayer_InputMediaData(ulPort, kSlice.data(), 4));  // no stream open
  const Bytes first = Rtp(96, 1, 90, false, kSps);
  EXPECT_EQ(0u, XPlayer_OpenInputStream(ulPort, first.data(), static_cast<u32>(first.size())));
  // The IDR slice shares time stamp 90 with the parameter set and carries the marker, so the two
  // form one frame. The slice at 180 makes the second.
  const std::vector<Bytes> rest = {Rtp(96, 2, 90, true, kIdr), Rtp(96, 3, 180, true, kSlice)};
  for (const Bytes &p : rest) {
    EXPECT_EQ(0u, XPlayer_InputMediaData(ulPort, p.data(), static_cast<u32>(p.size())));
  }
  // The size alone gets this block refused, as its first byte looks like RTP. It is counted and
  // does not disturb the frames around it.
  const Bytes big(10237, 0x80);
  EXPECT_EQ(2u, XPlayer_InputMediaData(ulPort, big.data(), static_cast<u32>(big.size())));
  EXPECT_EQ(1u, GetPortRecord(ulPort)->stStats.ulOversizeCount.load());
  // Polls for up to about ten seconds and stops as soon as both frames are there.
  for (int i = 0; i < 5000; ++i) {
    {
      std::lock_guard<std::mutex> guard(out.lock);
      if (out.frames.size() >= 2) {
        break;
      }
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  XPlayer_FreePort(ulPort);  // closes the stream and joins its thread first
  ASSERT_EQ(2u, out.frames.size());
  EXPECT_EQ(
      (Bytes{0, 0, 0, 1, 0x67, 0x42, 0x00, 0x1E, 0xAB, 0, 0, 0, 1, 0x65, 0x88, 0x84, 0x21, 0x0F}),
      out.frames[0]);
  // Frame type 0 is the key frame and 1 the plain slice after it.
  EXPECT_EQ(0u, out.kinds[0]);
  EXPECT_EQ(1u, out.kinds[1]);
}

TEST_F(XPlayerTest, RsaKeyGivesOnlyThePublicHalf) {
  const auto dir =
      std::filesystem::temp_directory_path() / ("xplayer_key_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  // The process id in the directory name keeps runs side by side from sharing a key file.
  TQRSA_SetKeyPath((dir / "player.key").c_str());
  TQRSA_ResetPlayerKey();
  XPLAYER_RSA_KEY_S stKey;
  EXPECT_EQ(2u, XPlayer_GetRsaKey(nullptr));
  ASSERT_EQ(0u, XPlayer_GetRsaKey(&stKey));
  EXPECT_EQ(1024u, stKey.ulKeyBits);
  EXPECT_EQ(65537u, stKey.ulExponent);
  // A modulus of 1024 bits is 128 bytes, written as 256 hex digits.
  EXPECT_EQ(256u, std::string(stKey.szN).size());
  EXPECT_EQ(std::string(TQRSA_GetPlayerKey()->szN), stKey.szN);
  // The private exponent and the primes' fields must come back as empty strings, so a caller gets
  // only the modulus and the public exponent.
  EXPECT_EQ('\0', stKey.szD[0]);
  EXPECT_EQ('\0', stKey.szP[0]);
  EXPECT_EQ('\0', stKey.szQP[0]);
  TQRSA_SetKeyPath("");
  TQRSA_ResetPlayerKey();
  std::filesystem::remove_all(dir);
}

}  // namespace

namespace {

std::atomic<u32> g_reports{0};
// Checks the type and the code of each report, so a message mixed up with another thread's would
// fail here.
void CountReport(u32 ulType, void *pBody) {
  EXPECT_EQ(1u, ulType);
  EXPECT_EQ(1285u, static_cast<const u32 *>(pBody)[1]);
  g_reports.fetch_add(1);
}

TEST_F(XPlayerTest, ReportsFromManyPortsArriveWhole) {
  XPlayer_SetReportCB(CountReport);
  std::vector<std::thread> writers;
  for (u32 w = 0; w < 4; ++w) {
    writers.emplace_back([w] {
      for (u32 i = 0; i < 30; ++i) {
        // The first word arrives as the report type and the rest as its body, which puts 1285 at
        // index 1 for the callback.
        const u32 msg[4] = {1, w, 1285, 0};
        EXPECT_EQ(0u, vextal_play::Report_SendMsg(w, msg));
      }
    });
  }
  for (std::thread &t : writers) {
    t.join();
  }
  // Four writers with 30 messages each make 120. Sending does not wait for delivery, so the count
  // is polled for about five seconds.
  for (int i = 0; i < 5000 && g_reports.load() < 120; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  EXPECT_EQ(120u, g_reports.load());
  EXPECT_EQ(2u, vextal_play::Report_SendMsg(0, nullptr));
  XPlayer_SetReportCB(nullptr);
}

}  // namespace
