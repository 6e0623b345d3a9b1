/*
 * Checks the ZQRD frame reader at two levels. The reader tests write a recording with the test
 * support, open it through the public calls and compare the frames' md5 sums, types and time
 * stamps with the recording's manifest, including seeks, damage, a cut file and a second thread.
 * The assembler tests need no file: they build packets by hand, feed them to ZQRD_SpellPacket_R1R3
 * and inspect the state it leaves. Expected error and payload codes are often written as plain
 * numbers, which pins their values.
 */
#include "player/formats/module_zqrd.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <thread>
#include <vector>

#include "player/base/module_file_types.h"
#include "player/zqrd/zqrd_test_support.h"

namespace {

using zqrd_test::Frame;
using zqrd_test::Recording;

// Owns one parser and one frame buffer per test. A test that opens several recordings has to
// destroy parser_ before each further Open, which overwrites the pointer.
class ZqrdReaderTest : public ::testing::Test {
protected:
    // parser_ may still be null here, which ZQRD_DestroyZqrdParser has to accept.
    void TearDown() override { ZQRD_DestroyZqrdParser(parser_); }

    void Open(const Recording &rec) {
        parser_ = ZQRD_CreateZqrdParser(rec.path.c_str(), 0);
        ASSERT_NE(parser_, nullptr);
        ZQRD_INFO_S info = {};
        ASSERT_EQ(ZQRD_GetZqrdInfo(parser_, &info), 0u);
        info_ = info;
    }
    // The buffer pointer is an input of every read, so it is set again after the frame is cleared.
    u32 Read(i32 mode) {
        frame_ = {};
        frame_.pucData = buf_.data();
        return ZQRD_GetOneFrameData(parser_, mode, &frame_);
    }
    std::string Md5() const { return zqrd_test::Md5(frame_.pucData, frame_.ulLen); }
    u32 PlayTime() {
        u32 t = 0;
        EXPECT_EQ(ZQRD_GetPlayTime(parser_, &t), 0u);
        return t;
    }
    // Reads in one mode until a failure; the frames' md5 sums in order.
    std::vector<std::string> ReadAll(i32 mode, u32 *end) {
        std::vector<std::string> out;
        // The bound turns endless reading into a failure: if it runs out, *end is still 0 and the
        // caller's check for the end code fails.
        for (int guard = 0; guard < 2000; ++guard) {
            *end = Read(mode);
            if (*end != 0) break;
            out.push_back(Md5());
        }
        return out;
    }

    ZQRD_PARSER_S *parser_ = nullptr;
    ZQRD_INFO_S info_ = {};
    ZQRD_FRAME_S frame_ = {};
    std::vector<u8> buf_ = std::vector<u8>(ZQRD_FRAME_BUF_SIZE);
};

// One recording format with the payload codes and the audio duration expected from it.
struct SourceCase {
    const char *name;
    bool hevc;
    u32 videoPayload;
    u32 audioPayload;
    u64 audioTicks;  // 90 kHz ticks per audio frame
};

class ZqrdSourceTest : public ZqrdReaderTest, public ::testing::WithParamInterface<SourceCase> {};

// Plays a whole recording and holds every frame against the manifest, in order, for content, type
// and time.
TEST_P(ZqrdSourceTest, FramesEqualTheirSourceWithTimeStamps) {
    const SourceCase &c = GetParam();
    Recording rec;
    ASSERT_TRUE(rec.Write(c.hevc ? zqrd_test::H265WithAdts("--gops-per-block 2")
                                 : zqrd_test::H264WithAlaw("--gops-per-block 2")))
        << rec.log;
    Open(rec);
    EXPECT_EQ(info_.ulTotalTime, 5u);
    EXPECT_EQ(info_.ulFrameRate, 25u);
    EXPECT_EQ(info_.u64StartTime, 0u);
    // The file's own codec codes, 1 for H.265 and 6 for H.264, as opposed to the payload codes
    // checked below.
    EXPECT_EQ(info_.ulCodec, c.hevc ? 1u : 6u);
    EXPECT_EQ(info_.ulGopRead, 1u);

    u64 lastVideo = 0;
    u64 audioSince = 0;
    size_t n = 0;
    for (const Frame &want : rec.manifest.frames) {
        SCOPED_TRACE(std::string(1, want.kind) + std::to_string(want.index));
        ASSERT_EQ(Read(READ_NEXT), 0u);
        ASSERT_EQ(frame_.ulLen, want.size);
        EXPECT_EQ(Md5(), want.md5);
        if (want.kind == 'V') {
            EXPECT_EQ(frame_.ulPayloadType, c.videoPayload);
            EXPECT_EQ(frame_.ulFrameType, want.key ? 0u : 1u);
            // At 25 frames per second one frame lasts 90000 / 25 = 3600 ticks. The reader counts
            // from the first sequence number it meets, so this holds for a manifest that starts at
            // 0.
            EXPECT_EQ(frame_.u64TimeStamp, static_cast<u64>(want.seq) * 3600u);
            lastVideo = frame_.u64TimeStamp;
            audioSince = 0;
        } else {
            EXPECT_EQ(frame_.ulPayloadType, c.audioPayload);
            ++audioSince;
            // Audio is stamped at its end: with A-law, the first frame after video at 3600 gets
            // 3600 + 3600 = 7200, the second 10800.
            EXPECT_EQ(frame_.u64TimeStamp, lastVideo + audioSince * c.audioTicks);
        }
        EXPECT_EQ(frame_.ulFrameRate, 25u);
        ++n;
    }
    EXPECT_EQ(n, rec.manifest.frames.size());
    // Asked twice, because the end has to be reported again and not just once.
    EXPECT_EQ(Read(READ_NEXT), static_cast<u32>(FILE_ERR_READ_END));
    EXPECT_EQ(Read(READ_NEXT), static_cast<u32>(FILE_ERR_READ_END));
}

// The divisions are whole-number ones like the reader's: 320 A-law bytes give 3600 ticks, and 1024
// samples at 44100 Hz give 2089.
INSTANTIATE_TEST_SUITE_P(Sources, ZqrdSourceTest,
                         ::testing::Values(SourceCase{"h264_alaw", false, 3, 5, 320 * 90000 / 8000},
                                           SourceCase{"h265_adts", true, 8, 2,
                                                      1024 * 90000 / 44100}),
                         [](const auto &info) { return std::string(info.param.name); });

// Walks all six GOPs forward and back by their key frames. Each GOP covers one second, so GOP g
// starts at second g - 1.
TEST_F(ZqrdReaderTest, SyncModesStepByGopAndReachBothEnds) {
    Recording rec;
    ASSERT_TRUE(rec.Write(zqrd_test::H264WithAlaw("--gops-per-block 2"))) << rec.log;
    Open(rec);
    const auto &m = rec.manifest;
    // Forward: the key frame of every next GOP, the last one included.
    for (int g = 2; g <= 6; ++g) {
        // Opening leaves the reader at GOP 1, so the first step already lands on GOP 2.
        ASSERT_EQ(Read(READ_NEXT_SYNC), 0u) << g;
        EXPECT_EQ(Md5(), m.FirstVideoOfGop(g)->md5) << g;
        EXPECT_EQ(frame_.ulFrameType, 0u);
        EXPECT_EQ(PlayTime(), static_cast<u32>(g - 1));
    }
    EXPECT_EQ(Read(READ_NEXT_SYNC), static_cast<u32>(FILE_ERR_READ_END));
    // Backward from the end: every previous GOP's key frame, then the head.
    for (int g = 5; g >= 1; --g) {
        // The failed step at the end does not move the position: from GOP 6 the first step back
        // gives GOP 5.
        ASSERT_EQ(Read(READ_PREV_SYNC), 0u) << g;
        EXPECT_EQ(Md5(), m.FirstVideoOfGop(g)->md5) << g;
    }
    EXPECT_EQ(Read(READ_PREV_SYNC), static_cast<u32>(FILE_ERR_READ_HEAD));
    EXPECT_EQ(Read(READ_PREV_SYNC), static_cast<u32>(FILE_ERR_READ_HEAD));
    // The head does not block forward play: it starts from the first frame.
    ASSERT_EQ(Read(READ_NEXT), 0u);
    EXPECT_EQ(Md5(), m.frames[0].md5);
    ASSERT_EQ(Read(READ_NEXT_VIDEO), 0u);
    // The second frame may be audio, which this mode has to pass over to reach the next video
    // frame.
    EXPECT_EQ(Md5(), m.frames[1].kind == 'V' ? m.frames[1].md5 : m.frames[2].md5);
}

// Runs both codecs, since the marker and the slice types are recognised by separate branches of
// the scan.
TEST_F(ZqrdReaderTest, MarkedModeGivesKeyAndMarkedFramesOnly) {
    for (const bool hevc : {false, true}) {
        SCOPED_TRACE(hevc ? "h265" : "h264");
        Recording rec;
        ASSERT_TRUE(rec.Write(hevc ? zqrd_test::H265WithAdts("--marker-sei 6")
                                   : zqrd_test::H264WithAlaw("--marker-sei 6")))
            << rec.log;
        // Null on the first pass; on the second it releases the parser of the first recording.
        ZQRD_DestroyZqrdParser(parser_);
        Open(rec);
        std::vector<std::string> want;
        for (const Frame &f : rec.manifest.frames)
            if (f.kind == 'V' && (f.key || f.marked)) want.push_back(f.md5);
        // A floor on the expected list, so that the comparison below cannot succeed on an empty or
        // very short one.
        ASSERT_GT(want.size(), 12u);
        u32 end = 0;
        EXPECT_EQ(ReadAll(READ_NEXT_KEY_OR_MARKED, &end), want);
        EXPECT_EQ(end, static_cast<u32>(FILE_ERR_READ_END));
    }
}

// Second s belongs to GOP s + 1, and a seek shows its effect at the next read.
TEST_F(ZqrdReaderTest, SeekLandsOnTheGopOfTheSecondAndZeroIsTheBeginning) {
    Recording rec;
    ASSERT_TRUE(rec.Write(zqrd_test::H264WithAlaw("--gops-per-block 2"))) << rec.log;
    Open(rec);
    const auto &m = rec.manifest;
    u32 end = 0;
    // Reading to the end first makes the seek to 0 prove that play can resume after the end was
    // reported.
    const auto all = ReadAll(READ_NEXT, &end);
    EXPECT_EQ(all.size(), m.frames.size());
    EXPECT_EQ(end, static_cast<u32>(FILE_ERR_READ_END));

    EXPECT_EQ(ZQRD_SetPlayTime(parser_, 0), 0u);
    ASSERT_EQ(Read(READ_NEXT), 0u);
    EXPECT_EQ(Md5(), m.frames[0].md5);
    EXPECT_EQ(PlayTime(), 0u);

    // The order covers a jump back, a jump forward and the last second.
    for (u32 second : {3u, 1u, 5u}) {
        EXPECT_EQ(ZQRD_SetPlayTime(parser_, second), 0u);
        ASSERT_EQ(Read(READ_NEXT), 0u) << second;
        EXPECT_EQ(Md5(), m.FirstVideoOfGop(static_cast<int>(second) + 1)->md5) << second;
        EXPECT_EQ(PlayTime(), second);
    }
    // A time beyond the recording is dropped; play goes on where it was.
    EXPECT_EQ(ZQRD_SetPlayTime(parser_, 60), 0u);
    ASSERT_EQ(Read(READ_NEXT), 0u);
    // Still the second of the previous seek, since 60 lies past the 5 seconds of the recording.
    EXPECT_EQ(PlayTime(), 5u);
}

// Three kinds of damage to GOP 3 must have the same effect: its frames are missing, all others
// arrive, and no error surfaces before the end.
TEST_F(ZqrdReaderTest, DamagedGopIsSkipped) {
    for (const char *damage : {"--bad-gop-head 3", "--bad-reserved 3", "--over-capacity 3"}) {
        SCOPED_TRACE(damage);
        Recording rec;
        ASSERT_TRUE(rec.Write(zqrd_test::H264WithAlaw(damage))) << rec.log;
        ZQRD_DestroyZqrdParser(parser_);
        Open(rec);
        // Every frame but those of GOP 3 (its video and the audio between them).
        std::vector<std::string> want;
        int gop = 0;
        for (const Frame &f : rec.manifest.frames) {
            // Audio takes the GOP of the video frame before it, because it is lost together with
            // that GOP.
            if (f.kind == 'V') gop = f.gop;
            if (gop != 3) want.push_back(f.md5);
        }
        u32 end = 0;
        EXPECT_EQ(ReadAll(READ_NEXT, &end), want);
        EXPECT_EQ(end, static_cast<u32>(FILE_ERR_READ_END));
    }
}

// With two GOPs per block the second block holds GOPs 3 and 4, so damage to it costs both.
TEST_F(ZqrdReaderTest, DamagedBlockIsSkippedBothWays) {
    Recording rec;
    ASSERT_TRUE(rec.Write(zqrd_test::H264WithAlaw("--gops-per-block 2 --sub-count 2:1")))
        << rec.log;
    Open(rec);
    std::vector<std::string> want;
    int gop = 0;
    for (const Frame &f : rec.manifest.frames) {
        if (f.kind == 'V') gop = f.gop;
        if (gop != 3 && gop != 4) want.push_back(f.md5);
    }
    u32 end = 0;
    EXPECT_EQ(ReadAll(READ_NEXT, &end), want);
    EXPECT_EQ(end, static_cast<u32>(FILE_ERR_READ_END));
    EXPECT_EQ(ZQRD_SetPlayTime(parser_, 4), 0u);
    ASSERT_EQ(Read(READ_NEXT), 0u);
    EXPECT_EQ(Md5(), rec.manifest.FirstVideoOfGop(5)->md5);
    // The step back from GOP 5 passes over 4 and 3 in a single call and lands on GOP 2, which
    // starts at second 1.
    ASSERT_EQ(Read(READ_PREV_SYNC), 0u);
    EXPECT_EQ(Md5(), rec.manifest.FirstVideoOfGop(2)->md5);
    EXPECT_EQ(PlayTime(), 1u);
}

// The file lacks its last 3000 bytes. Reading has to stop with the ordinary end code after losing
// at least one frame and at most 19.
TEST_F(ZqrdReaderTest, CutFileEndsWithoutHanging) {
    Recording rec;
    ASSERT_TRUE(rec.Write(zqrd_test::H264WithAlaw("--cut -3000"))) << rec.log;
    Open(rec);
    u32 end = 0;
    const auto got = ReadAll(READ_NEXT, &end);
    EXPECT_EQ(end, static_cast<u32>(FILE_ERR_READ_END));
    EXPECT_GT(got.size(), rec.manifest.frames.size() - 20);
    EXPECT_LT(got.size(), rec.manifest.frames.size());
}

// One thread reads frames while another asks for the play time and seeks without pause, as a user
// interface would beside playback.
TEST_F(ZqrdReaderTest, ControlSideRunsBesideThePlayThread) {
    Recording rec;
    ASSERT_TRUE(rec.Write(zqrd_test::H264WithAlaw("--gops-per-block 2"))) << rec.log;
    Open(rec);
    std::atomic<bool> stop{false};
    std::thread control([&] {
        u32 second = 0;
        while (!stop.load()) {
            u32 t = 0;
            EXPECT_EQ(ZQRD_GetPlayTime(parser_, &t), 0u);
            EXPECT_LE(t, 5u);
            ZQRD_SetPlayTime(parser_, second);
            // Cycles through seconds 0 to 5, all inside the recording.
            second = (second + 1) % 6;
            std::this_thread::yield();
        }
    });
    for (int i = 0; i < 300; ++i) {
        const u32 r = Read(READ_NEXT);
        // The end is a valid result here, because a seek to the last second can leave few frames
        // to read.
        EXPECT_TRUE(r == 0 || r == FILE_ERR_READ_END) << r;
    }
    stop = true;
    // The thread uses parser_, so it has to finish before TearDown destroys it.
    control.join();
}

// The literal 2 is FILE_ERR_PARAM.
TEST_F(ZqrdReaderTest, MissingArgumentsAreRefused) {
    ZQRD_FRAME_S f = {};
    u32 t = 0;
    EXPECT_EQ(ZQRD_GetOneFrameData(nullptr, 0, &f), 2u);
    EXPECT_EQ(ZQRD_GetPlayTime(nullptr, &t), 2u);
    EXPECT_EQ(ZQRD_SetPlayTime(nullptr, 1), 2u);
    ZQRD_INFO_S info = {};
    ZQRD_PARSER_S *p = ZQRD_CreateZqrdParser("/nonexistent.zqrd", 0);
    // Creating a parser for a missing file succeeds; the error appears only when the file is
    // opened here.
    EXPECT_EQ(ZQRD_GetZqrdInfo(p, &info), 262u);
    EXPECT_EQ(ZQRD_GetPlayTime(p, nullptr), 2u);
    ZQRD_DestroyZqrdParser(p);
    ZQRD_DestroyZqrdParser(nullptr);
}

// Packets built by hand for the assembler.
std::vector<u8> Packet(u32 flags, u8 codec, u32 seq, const std::vector<u8> &data) {
    // The sub-header takes 20 bytes, with the flags at 8, the codec at 13 and the sequence number
    // at 16. memcpy writes host byte order, which agrees with the assembler's Le32 on a
    // little-endian machine.
    std::vector<u8> p(20 + data.size());
    memcpy(&p[8], &flags, 4);
    p[13] = codec;
    memcpy(&p[16], &seq, 4);
    if (!data.empty()) memcpy(&p[20], data.data(), data.size());
    return p;
}

// The tests add the frame type shifted by 2 and the frame rate shifted by 8 to these bits.
constexpr u32 kStart = 0x2, kEnd = 0x80, kAudio = 0x1;

// Drives the assembler directly, so a test has to clear the lengths between frames itself, as
// ZQRD_SpellFrame does in normal use.
class ZqrdSpellTest : public ::testing::Test {
protected:
    // Assigning an empty state later also clears this pointer, so tests that do so have to set it
    // again.
    void SetUp() override { state_.pucFrameBuf = buf_.data(); }
    u32 Spell(const std::vector<u8> &p) {
        return ZQRD_SpellPacket_R1R3(&state_, p.data(), static_cast<u32>(p.size()));
    }
    ZQRD_SPELL_STATE_S state_ = {};
    std::vector<u8> buf_ = std::vector<u8>(ZQRD_FRAME_BUF_SIZE);
};

// Accepted lengths run from 20 to 204800. A bare sub-header passes because it lacks the end flag;
// a frame completed with no data would be an error.
TEST_F(ZqrdSpellTest, PacketLengthBounds) {
    std::vector<u8> big(204801, 0);
    EXPECT_EQ(ZQRD_SpellPacket_R1R3(&state_, big.data(), 19), 281u);
    EXPECT_EQ(ZQRD_SpellPacket_R1R3(&state_, big.data(), 204801), 281u);
    EXPECT_EQ(Spell(Packet(kStart, 6, 0, {})), 0u);
}

TEST_F(ZqrdSpellTest, VideoFrameStopsJustBelowTwoMebibytes) {
    // Sends a frame of `total` bytes in packets the assembler accepts.
    auto sendFrame = [&](u32 total, u32 seq) {
        u32 sent = 0;
        bool first = true;
        for (;;) {
            // 200000 bytes plus the sub-header stay under the packet limit of 204800.
            const u32 n = std::min<u32>(200000, total - sent);
            const bool last = sent + n == total;
            const u32 flags = 25u << 8 | (first ? kStart : 0u) | (last ? kEnd : 0u);
            const u32 r = Spell(Packet(flags, 6, seq, std::vector<u8>(n, 0x11)));
            sent += n;
            first = false;
            if (last || r != 0) return r;
        }
    };
    const u32 limit = ZQRD_FRAME_BUF_SIZE - 1;
    EXPECT_EQ(sendFrame(limit, 0), 0u);
    EXPECT_EQ(state_.ulFrameComplete, 1u);
    EXPECT_EQ(state_.ulFrameLen, limit);
    // The finished frame ended properly, so the next start packet does not discard it.
    state_.ulFrameLen = 0;
    // Ten packets bring 2000000 bytes; the last 97152 would reach exactly 2097152, so that packet
    // is refused and the gathered length cleared.
    EXPECT_EQ(sendFrame(limit + 1, 1), 280u);
    EXPECT_EQ(state_.ulFrameLen, 0u);
}

TEST_F(ZqrdSpellTest, TimeStampsUseExactNinetyKilohertzTicks) {
    struct Case {
        u32 fps;
        u64 afterNine;
    } cases[] = {{25, 32400}, {30, 27000}, {15, 54000}, {7, 115714}};
    for (const Case &c : cases) {
        state_ = {};
        state_.pucFrameBuf = buf_.data();
        for (u32 seq = 100; seq < 110; ++seq) {
            ASSERT_EQ(Spell(Packet(kStart | kEnd | c.fps << 8, 6, seq, {1, 2, 3})), 0u);
        }
        // Sequence numbers 100 to 109 span nine frames. At 7 per second the result is 810000 / 7 =
        // 115714; adding a rounded 12857 nine times would give only 115713.
        EXPECT_EQ(state_.u64VideoTimeStamp, c.afterNine) << c.fps;
    }
}

TEST_F(ZqrdSpellTest, AudioWaitsForVideoAndCountsInVideoTicks) {
    // The third byte, 0x50, holds rate index 4, which is 44100 Hz.
    std::vector<u8> adts44 = {0xFF, 0xF1, 0x50, 0x80, 0x01, 0x7F, 0xFC, 0x00};
    // Codec 6 without an ADTS header falls back to 8000 Hz, so 1024 samples last 11520 ticks.
    // Codec 3 is unknown and adds no time.
    struct Case {
        u8 codec;
        std::vector<u8> data;
        u64 ticks;
        u32 payload;
    } cases[] = {
        {0, std::vector<u8>(160, 0xD5), 160 * 90000 / 8000, 5},
        {1, std::vector<u8>(320, 0xFF), 320 * 90000 / 8000, 0},
        {2, std::vector<u8>(80, 0xFF), 80 * 90000 / 8000, 9},
        {4, adts44, 1024 * 90000 / 44100, 9},
        {6, adts44, 1024 * 90000 / 44100, 2},
        {6, {0x12, 0x34, 0x56}, 1024 * 90000 / 8000, 2},
        {3, {1, 2, 3}, 0, 9},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(static_cast<int>(c.codec));
        state_ = {};
        state_.pucFrameBuf = buf_.data();
        EXPECT_EQ(Spell(Packet(kAudio | kStart | kEnd, c.codec, 0, c.data)), 0u);
        EXPECT_EQ(state_.ulFrameComplete, 0u) << "audio before video is dropped";
        EXPECT_EQ(Spell(Packet(kStart | kEnd | 25u << 8, 6, 10, {9})), 0u);
        EXPECT_EQ(Spell(Packet(kStart | kEnd | 25u << 8, 6, 12, {9})), 0u);
        // Sequence numbers 10 and 12 lie two frames apart, and 2 * 3600 = 7200.
        EXPECT_EQ(state_.u64VideoTimeStamp, 7200u);
        EXPECT_EQ(Spell(Packet(kAudio | kStart | kEnd, c.codec, 0, c.data)), 0u);
        EXPECT_EQ(state_.ulFrameComplete, 1u);
        EXPECT_EQ(state_.u64AudioTimeStamp, 7200u + c.ticks);
        EXPECT_EQ(state_.ulFrameLen, c.data.size());
        EXPECT_EQ(ZQRD_CodecToPayload(&state_, state_.usCodec), c.payload);
        // Left in place, the old bytes would count again in the second G.711 frame's duration.
        state_.ulAudioDataLen = 0;
        EXPECT_EQ(Spell(Packet(kAudio | kStart | kEnd, c.codec, 0, c.data)), 0u);
        // No video came in between, so the second frame continues from the first one's stamp.
        EXPECT_EQ(state_.u64AudioTimeStamp, 7200u + 2 * c.ticks);
    }
}

// Codes outside the table, such as 0 and 5, map to 9, the value for no payload.
TEST_F(ZqrdSpellTest, VideoPayloadTable) {
    struct Case {
        u8 codec;
        u32 payload;
    } cases[] = {{1, 8}, {6, 3}, {7, 4}, {0, 9}, {5, 9}};
    for (const Case &c : cases) {
        EXPECT_EQ(Spell(Packet(kStart | kEnd | 25u << 8, c.codec, 1, {1})), 0u);
        EXPECT_EQ(ZQRD_CodecToPayload(&state_, state_.usCodec), c.payload)
            << static_cast<int>(c.codec);
        state_.ulFrameLen = 0;
    }
}

// The first packet opens a frame of type 1 and never ends it. The key frame that follows has to
// begin at offset 0 and not behind those three bytes.
TEST_F(ZqrdSpellTest, KeyFrameStartDropsAHalfFrame) {
    EXPECT_EQ(Spell(Packet(kStart | 1u << 2 | 25u << 8, 6, 1, {1, 1, 1})), 0u);
    EXPECT_EQ(state_.ulFrameLen, 3u);
    EXPECT_EQ(Spell(Packet(kStart | kEnd | 25u << 8, 6, 2, {2, 2})), 0u);
    EXPECT_EQ(state_.ulFrameLen, 2u);
    EXPECT_EQ(buf_[0], 2);
    EXPECT_EQ(state_.ulFrameType, 0u);
}

// 0x2C gives index 11, the last valid one, and 0x30 gives 12, the first invalid one. A missing
// sync pattern, two bytes or a null pointer also give 0.
TEST(ZqrdAdtsRate, SampleRateFromHeader) {
    struct Case {
        std::vector<u8> bytes;
        u32 rate;
    } cases[] = {
        {{0xFF, 0xF1, 0x50}, 44100}, {{0xFF, 0xF1, 0x00}, 96000}, {{0xFF, 0xF9, 0x2C}, 8000},
        {{0xFF, 0xF1, 0x30}, 0},     {{0x12, 0x34, 0x56}, 0},     {{0xFF, 0xF1}, 0},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(getBbcSampleRate(c.bytes.data(), static_cast<u32>(c.bytes.size())), c.rate);
    }
    EXPECT_EQ(getBbcSampleRate(nullptr, 8), 0u);
}

}  // namespace
