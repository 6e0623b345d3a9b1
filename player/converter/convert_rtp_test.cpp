// RTP and PS forms of the converter: H.264 and audio depacketising, RTP to
// TS, chunks to PS in RTP and back, and ffprobe's view of the program stream.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "player/converter/convert_test_support.h"
#include "player/converter/stream_format_converter.h"

namespace {

using namespace convert_test;

// Drives StreamFormatConverter through the formats that carry media in RTP and checks the bytes,
// head fields and return codes that come back. Make opens a converter that is closed with its
// pointer, Feeder pushes packets through one and collects the units it hands out, and PackRun with
// SplitRun covers the way from chunks to packets. FuA advances the test's own sequence counter,
// since a gap in the numbers counts as loss. The round trips chain two converters and feed the
// output of the first, in order, to the second. Frame chunks open with a 20-byte head, hence the
// recurring 20 in sizes and offsets.
struct ConvDeleter {
    void operator()(StreamFormatConverter *c) const { DRV_ConvertPktUninit(c); }
};
using ConvPtr = std::unique_ptr<StreamFormatConverter, ConvDeleter>;

// A failed init is reported but does not stop the test. If c is still null then, the unique_ptr
// skips its deleter, so no uninit call is made on a null converter.
ConvPtr Make(u32 src, u32 dst) {
    StreamFormatConverter *c = nullptr;
    EXPECT_EQ(DRV_ConvertPktInit(&c, src, dst), 0u);
    return ConvPtr(c);
}

// The low five bits of the first byte give the NAL type: 0x67 is type 7, a sequence parameter set,
// and 0x68 is type 8, a picture parameter set.
const Bytes kSps = {0x67, 0x42, 0x00, 0x1E, 0xAB, 0x40};
const Bytes kPps = {0x68, 0xCE, 0x38, 0x80};
// The three-byte start code expected before each NAL unit in a chunk. RTP carries NAL units
// without it, so expected sizes count 3 bytes more per NAL unit than were sent.
const Bytes kStart = {0, 0, 1};

Bytes Cat(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const Bytes &p : parts) {
        out.insert(out.end(), p.begin(), p.end());
    }
    return out;
}

// Feeds packets one by one; records every call's result and unit.
struct Feeder {
    ConvPtr c;
    // Never resized after construction, so each Feed offers the same memory and a frame can build
    // up there over several calls. Size 0 selects the converter's own buffer.
    Bytes offer;
    // One entry per Feed, refused packets included. Flush adds none, so the indices match the
    // packets fed.
    std::vector<u32> rets;
    // Copies of the units, so a test can still compare them after later calls have reused the
    // buffer.
    std::vector<Bytes> units;
    Feeder(u32 src, u32 dst, size_t offerSize) : c(Make(src, dst)), offer(offerSize) {}
    u32 Feed(const Bytes &pkt) {
        // A null pointer with length 0 offers no buffer. Otherwise len goes in as the capacity and
        // comes back as the size of the unit.
        u8 *out = offer.empty() ? nullptr : offer.data();
        u32 len = static_cast<u32>(offer.size());
        const u32 ret = c->convert(c.get(), pkt.data(), static_cast<u32>(pkt.size()), &out, &len);
        rets.push_back(ret);
        // Success does not imply output: a packet in the middle of a frame returns 0 with a null
        // pointer, and then the length must be 0 as well.
        if (out != nullptr) {
            units.emplace_back(out, out + len);
        } else {
            EXPECT_EQ(len, 0u);
        }
        return ret;
    }
    // Offers no memory of its own, so in caller-buffer mode the unit comes from the buffer given
    // to earlier Feed calls. The convert_flush call must return 0 whether or not anything was
    // pending; the bool tells the two apart.
    bool Flush() {
        u8 *out = nullptr;
        u32 len = 0;
        EXPECT_EQ(c->flush(c.get(), &out, &len), 0u);
        if (out == nullptr) {
            return false;
        }
        units.emplace_back(out, out + len);
        return true;
    }
};

// An IDR or P picture cut into FU-A fragments of `piece` bytes.
std::vector<Bytes> FuA(u8 nalHeader, const Bytes &body, size_t piece, u16 *seq, u32 ts,
                       bool markEnd) {
    std::vector<Bytes> pkts;
    // The NAL header is not sent as such but split in two: its top three bits go here beside type
    // 28, its type goes into the FU header. 0x65 gives the indicator 0x7C.
    const u8 indicator = static_cast<u8>((nalHeader & 0xE0) | 28);
    for (size_t pos = 0; pos < body.size(); pos += piece) {
        const size_t n = std::min(piece, body.size() - pos);
        const bool first = pos == 0;
        const bool last = pos + n == body.size();
        // Start bit, end bit and NAL type. For 0x65 cut in three the bytes are 0x85, 0x05 and
        // 0x45; a body that fits one piece would carry both bits, 0xC5.
        const u8 fuHdr =
            static_cast<u8>((first ? 0x80 : 0) | (last ? 0x40 : 0) | (nalHeader & 0x1F));
        Bytes payload = {indicator, fuHdr};
        payload.insert(payload.end(), body.begin() + static_cast<long>(pos),
                       body.begin() + static_cast<long>(pos + n));
        // The caller's counter moves on even for packets the test later leaves out, which is how a
        // loss is staged. The marker goes on the last fragment only, and only if markEnd asks for
        // it.
        pkts.push_back(Rtp(96, (*seq)++, ts, last && markEnd, payload));
    }
    return pkts;
}

// Parameter sets and picture share one timestamp and only the last fragment has the marker, so all
// five packets must come out as a single unit. The 3000-byte body travels as 1200, 1200 and 600
// bytes.
TEST(ConvertRtpH264, FuAFrameAfterParameterSetsIsOneChunk) {
    Feeder f(DRV_PKT_RTP, DRV_PKT_FRAME, 100000);
    u16 seq = 100;
    EXPECT_EQ(f.Feed(Rtp(96, seq++, 900000, false, kSps)), 0u);
    EXPECT_EQ(f.Feed(Rtp(96, seq++, 900000, false, kPps)), 0u);
    const Bytes body = Pattern(3000, 5);
    for (const Bytes &p : FuA(0x65, body, 1200, &seq, 900000, true)) {
        EXPECT_EQ(f.Feed(p), 0u);
    }
    ASSERT_EQ(f.units.size(), 1u);
    const Bytes &u = f.units[0];
    const DRV_FRAME_HEAD_S h = HeadOf(u.data());
    EXPECT_EQ(Bytes(u.begin() + 20, u.end()),
              Cat({kStart, kSps, kStart, kPps, kStart, {0x65}, body}));
    EXPECT_EQ(h.length + 20u, u.size());
    EXPECT_EQ(h.flags, DRV_FLAG_FIRST | DRV_FLAG_LAST);
    EXPECT_EQ(h.codec, DRV_CODEC_H264);
    // Head times run at half the 90 kHz RTP clock: 900000 / 2 = 450000. The next picture, 3600
    // ticks later, lands at 451800.
    EXPECT_EQ(h.dts, 450000u);
    EXPECT_EQ(h.pts, 450000u);
    EXPECT_EQ(h.chunk, 0);
    EXPECT_EQ(h.frameNo, 1u);
    // A P picture in one packet follows as type 1.
    EXPECT_EQ(f.Feed(Rtp(96, seq++, 903600, true, Cat({{0x41}, Pattern(50)}))), 0u);
    ASSERT_EQ(f.units.size(), 2u);
    const DRV_FRAME_HEAD_S p = HeadOf(f.units[1].data());
    EXPECT_EQ(p.flags, DRV_FLAG_FIRST | DRV_FLAG_LAST | (1 << 2));
    EXPECT_EQ(p.frameNo, 2u);
    EXPECT_EQ(p.dts, 451800u);
    // No frame is held back.
    EXPECT_FALSE(f.Flush());
}

// Covers both reasons for refusing a P picture: no key frame seen yet, and a broken chain after a
// loss.
TEST(ConvertRtpH264, WaitsForKeyFrameAndDropsFrameOnSequenceGap) {
    Feeder f(DRV_PKT_RTP, DRV_PKT_FRAME, 100000);
    u16 seq = 1;
    EXPECT_EQ(f.Feed(Rtp(96, seq++, 0, true, Cat({{0x41}, Pattern(50)}))), 1u);
    auto p = FuA(0x41, Pattern(500), 200, &seq, 0, true);
    // Only the first of three fragments is fed. The key frame that follows therefore also arrives
    // after a gap in the numbers, and must be accepted all the same.
    EXPECT_EQ(f.Feed(p[0]), 1u);
    EXPECT_TRUE(f.units.empty());
    EXPECT_EQ(f.Feed(Rtp(96, seq++, 3600, true, Cat({{0x65}, Pattern(80)}))), 0u);
    ASSERT_EQ(f.units.size(), 1u);
    // Head, start code, then the NAL header byte and its 80 bytes of body.
    EXPECT_EQ(f.units[0].size(), 20u + 3 + 81);
    // A P picture loses its middle fragment: the rest is dropped and the
    // converter waits for the next key frame.
    auto lost = FuA(0x41, Pattern(600, 9), 200, &seq, 7200, true);
    EXPECT_EQ(f.Feed(lost[0]), 0u);
    // Fragments 0 and 2 are two numbers apart. The piece already taken must not surface either,
    // which the unchanged unit count confirms two lines on.
    EXPECT_EQ(f.Feed(lost[2]), 1u);
    // This packet is complete and in sequence, yet refused, because it would refer to the damaged
    // picture.
    EXPECT_EQ(f.Feed(Rtp(96, seq++, 10800, true, Cat({{0x41}, Pattern(50)}))), 1u);
    EXPECT_EQ(f.units.size(), 1u);
    EXPECT_EQ(f.Feed(Rtp(96, seq++, 14400, true, Cat({{0x65}, Pattern(40)}))), 0u);
    ASSERT_EQ(f.units.size(), 2u);
    const DRV_FRAME_HEAD_S h = HeadOf(f.units[1].data());
    EXPECT_EQ(h.flags, DRV_FLAG_FIRST | DRV_FLAG_LAST);
    EXPECT_EQ(f.units[1].size(), 20u + 3 + 41);
}

// Tells packets that are accepted without output from those that are refused. The marker on the
// lone parameter set must not bring out a unit, as no picture has arrived.
TEST(ConvertRtpH264, SeiIsSkippedAndUnknownPacketsRefused) {
    Feeder f(DRV_PKT_RTP, DRV_PKT_FRAME, 100000);
    u16 seq = 1;
    EXPECT_EQ(f.Feed(Rtp(96, seq++, 0, true, kSps)), 0u);
    // Type 6 is supplemental information: it returns 0 but adds nothing to the output.
    EXPECT_EQ(f.Feed(Rtp(96, seq++, 0, false, {0x06, 0x05, 0x01, 0xFF})), 0u);
    // 0x18 is type 24, an aggregation packet. The one after it, 0x7C, is type 28 with no FU header
    // byte behind it.
    EXPECT_EQ(f.Feed(Rtp(96, seq++, 0, false, {0x18, 0x00, 0x02, 0x67, 0x42})), 1u);  // STAP-A
    EXPECT_EQ(f.Feed(Rtp(96, seq++, 0, false, {0x7C})), 1u);  // FU-A cut short
    EXPECT_EQ(f.Feed(Rtp(96, seq++, 0, false, {})), 1u);      // head only
    EXPECT_TRUE(f.units.empty());
}

// Without markers the converter has to find frame ends in another way. Trust holds through 19
// unmarked frames and is gone after the 20th, each frame being two fragments with a timestamp of
// its own.
TEST(ConvertRtpH264, SenderWithoutMarkerLosesMarkerTrust) {
    Feeder f(DRV_PKT_RTP, DRV_PKT_FRAME, 100000);
    u16 seq = 1;
    for (int i = 0; i < 20; ++i) {
        for (const Bytes &p : FuA(i == 0 ? 0x65 : 0x41, Pattern(300, static_cast<u8>(i)), 200, &seq,
                                  i * 3600, false)) {
            // Return values are left unchecked here, as only the trust counter matters in this
            // phase.
            f.Feed(p);
        }
        EXPECT_EQ(f.c->markerTrust, i < 19 ? 1 : 0) << i;
    }
    // Drops whatever the first phase handed out, so the indices below count from the switch.
    f.units.clear();
    // From now on every NAL unit end ends a frame; first a key frame again.
    for (const Bytes &p : FuA(0x41, Pattern(300), 200, &seq, 90000, false)) {
        // The switch leaves the converter waiting for a key frame, so this P picture is refused
        // although no packet was lost.
        EXPECT_EQ(f.Feed(p), 1u);
    }
    for (const Bytes &p : FuA(0x65, Pattern(300, 1), 200, &seq, 93600, false)) {
        EXPECT_EQ(f.Feed(p), 0u);
    }
    for (const Bytes &p : FuA(0x41, Pattern(300, 2), 200, &seq, 97200, false)) {
        EXPECT_EQ(f.Feed(p), 0u);
    }
    // Both frames are out without a marker or a following packet: the FU end bit alone closed
    // them.
    ASSERT_EQ(f.units.size(), 2u);
    EXPECT_EQ(HeadOf(f.units[0].data()).flags, DRV_FLAG_FIRST | DRV_FLAG_LAST);
    EXPECT_EQ(HeadOf(f.units[1].data()).flags, DRV_FLAG_FIRST | DRV_FLAG_LAST | (1 << 2));
    EXPECT_EQ(f.units[1].size(), 20u + 4 + 300);
}

// With no caller buffer a long frame has to leave in pieces. The payload is 9 + 4 + 20000 = 20013
// bytes and a unit holds at most 8192 - 20 = 8172, so at least three chunks are needed.
TEST(ConvertRtpH264, OwnBufferCutsChunksUnder8192Bytes) {
    Feeder f(DRV_PKT_RTP, DRV_PKT_FRAME, 0);
    u16 seq = 1;
    f.Feed(Rtp(96, seq++, 0, false, kSps));
    const Bytes body = Pattern(20000, 3);
    for (const Bytes &p : FuA(0x65, body, 1400, &seq, 0, true)) {
        EXPECT_EQ(f.Feed(p), 0u);
    }
    Bytes back;
    for (size_t i = 0; i < f.units.size(); ++i) {
        const Bytes &u = f.units[i];
        ASSERT_LE(u.size(), 8192u);
        const DRV_FRAME_HEAD_S h = HeadOf(u.data());
        // Chunk numbers start at 0 within the frame; the first flag belongs to chunk 0 only and
        // the last flag to the final one only.
        EXPECT_EQ(h.chunk, i);
        EXPECT_EQ((h.flags & DRV_FLAG_FIRST) != 0, i == 0);
        EXPECT_EQ((h.flags & DRV_FLAG_LAST) != 0, i + 1 == f.units.size());
        back.insert(back.end(), u.begin() + 20, u.end());
    }
    // Joining the payloads without their heads must give the frame exactly, so no byte is lost or
    // doubled at a cut.
    EXPECT_EQ(back, Cat({kStart, kSps, kStart, {0x65}, body}));
    // The marker has already brought out the tail, so nothing is pending.
    EXPECT_FALSE(f.Flush());
}

// Pins the size limit to the byte, for the converter's own buffer and for a caller's buffer of
// 9000 bytes.
TEST(ConvertRtpH264, PacketsThatWouldOverflowTheOutputAreRefused) {
    for (size_t offer : {size_t{0}, size_t{9000}}) {
        Feeder f(DRV_PKT_RTP, DRV_PKT_FRAME, offer);
        u16 seq = 1;
        EXPECT_EQ(f.Feed(Rtp(96, seq++, 0, true, Cat({{0x65}, Pattern(100)}))), 0u);
        // Packets up to the capacity less the head are refused whole.
        const u32 cap = offer == 0 ? 8192 : 9000;
        // The limit applies to the whole RTP packet: 12 + 1 + (8192 - 33) = 8172 bytes, exactly
        // the capacity less the head, is one too many. The key frame below is a byte shorter and
        // passes.
        EXPECT_EQ(f.Feed(Rtp(96, seq++, 0, true, Cat({{0x41}, Pattern(cap - 20 - 13)}))), 1u)
            << offer;
        // The refused packet counts as lost: only a key frame is taken next.
        EXPECT_EQ(f.Feed(Rtp(96, seq++, 0, true, Cat({{0x65}, Pattern(cap - 20 - 14)}))), 0u)
            << offer;
        ASSERT_EQ(f.units.size(), 2u);
        EXPECT_EQ(f.units[1].size(), 20 + 3 + 1 + cap - 20 - 14);
    }
}

// A frame that is still open can be fetched early: the 300 bytes of the first fragment come out
// behind the head, start code and NAL header. The second flush must find nothing.
TEST(ConvertRtpH264, FlushHandsOutWhatTheCallerBufferHolds) {
    Feeder f(DRV_PKT_RTP, DRV_PKT_FRAME, 20000);
    u16 seq = 1;
    auto p = FuA(0x65, Pattern(500), 300, &seq, 0, true);
    EXPECT_EQ(f.Feed(p[0]), 0u);
    EXPECT_TRUE(f.units.empty());
    ASSERT_TRUE(f.Flush());
    EXPECT_EQ(f.units[0].size(), 20u + 4 + 300);
    EXPECT_FALSE(f.Flush());
}

// Each audio packet makes one unit at once, with no key frame or marker needed. Sequence number
// and timestamp stay the same for all cases, so neither may influence the result.
TEST(ConvertRtpAudio, OnePacketOneChunk) {
    Feeder f(DRV_PKT_RTP, DRV_PKT_FRAME, 0);
    struct Case {
        u8 pt;
        u8 codec;
    };
    // Payload type and the codec number expected in the head. Types 3 and 18 share codec 0 with
    // type 8, while 121 is passed on unchanged.
    const Case cases[] = {{8, 0}, {0, 1}, {9, 2}, {121, 121}, {3, 0}, {18, 0}};
    u32 lastDts = 0;
    bool first = true;
    for (const Case &k : cases) {
        const Bytes payload = Pattern(160, k.pt);
        ASSERT_EQ(f.Feed(Rtp(k.pt, 5, 0, false, payload)), 0u);
        const Bytes &u = f.units.back();
        const DRV_FRAME_HEAD_S h = HeadOf(u.data());
        EXPECT_EQ(h.codec, k.codec) << int(k.pt);
        // The first two payload bytes are left out: 160 - 2 = 158, and the copy below starts at
        // offset 2.
        EXPECT_EQ(h.length, 158);
        EXPECT_EQ(h.flags, 0x93);
        EXPECT_EQ(Bytes(u.begin() + 20, u.end()), Bytes(payload.begin() + 2, payload.end()));
        if (!first) {
            // Time advances by the amount of audio and not by the RTP timestamp: 11 * 158 / 2 =
            // 869 per packet. The first value is only stored, as there is nothing to compare it
            // with.
            EXPECT_EQ(h.dts, lastDts + 11 * 158 / 2);
        }
        lastDts = h.dts;
        first = false;
    }
    // 2028 bytes of packet is the first size refused and 2027 the last one taken. The 14 bytes
    // subtracted below are the RTP head plus the two skipped bytes.
    EXPECT_EQ(f.Feed(Rtp(8, 6, 0, false, Pattern(2028 - 12))), 1u);
    EXPECT_EQ(f.Feed(Rtp(8, 6, 0, false, Pattern(2027 - 12))), 0u);
    EXPECT_EQ(f.units.back().size(), 20u + 2027 - 14);
    // A single payload byte cannot cover the two that are skipped.
    EXPECT_EQ(f.Feed(Rtp(8, 6, 0, false, {0x01})), 1u);
}

// Uses the converter's TS demultiplexer to check its multiplexer, so the test compares frames and
// not the TS bytes themselves.
TEST(ConvertRtpToTs, FrameComesBackThroughTheDemultiplexer) {
    Feeder rtp(DRV_PKT_RTP, DRV_PKT_TS, 0);
    Feeder demux(DRV_PKT_TS, DRV_PKT_FRAME, 100000);
    u16 seq = 1;
    const Bytes body = Pattern(9000, 4);
    std::vector<Bytes> pkts = {Rtp(96, seq++, 180000, false, kSps),
                               Rtp(96, seq++, 180000, false, kPps)};
    for (const Bytes &p : FuA(0x65, body, 1400, &seq, 180000, true)) {
        pkts.push_back(p);
    }
    // 162 payload bytes leave 160 after the two skipped ones, the size expected of the second
    // unit.
    pkts.push_back(Rtp(8, 1, 0, false, Pattern(162)));
    for (const Bytes &p : pkts) {
        ASSERT_EQ(rtp.Feed(p), 0u);
    }
    for (const Bytes &ts : rtp.units) {
        // TS output has no frame head: a unit is a whole number of 188-byte TS packets.
        ASSERT_EQ(ts.size() % 188, 0u);
        ASSERT_EQ(demux.Feed(ts), 0u);
    }
    ASSERT_EQ(demux.units.size(), 2u);
    const DRV_FRAME_HEAD_S h = HeadOf(demux.units[0].data());
    // Compares only the position and type bits; other flag bits may differ after the trip through
    // TS.
    EXPECT_EQ(h.flags & (DRV_FLAG_FIRST | DRV_FLAG_LAST | DRV_FLAG_TYPE_MASK),
              DRV_FLAG_FIRST | DRV_FLAG_LAST);
    EXPECT_EQ(h.dts, 90000u);
    EXPECT_EQ(Bytes(demux.units[0].begin() + 20, demux.units[0].end()),
              Cat({kStart, kSps, kStart, kPps, kStart, {0x65}, body}));
    EXPECT_EQ(demux.units[1].size(), 20u + 160);
}

// ---- program stream in RTP ----

std::vector<Bytes> SplitRun(const Bytes &run) {
    std::vector<Bytes> pkts;
    // A run is several RTP packets back to back. Each takes 12 bytes of head and 1408 of program
    // stream, and only the last may be shorter, so a fixed stride finds each head.
    for (size_t pos = 0; pos < run.size(); pos += 1420) {
        pkts.emplace_back(run.begin() + static_cast<long>(pos),
                          run.begin() + static_cast<long>(std::min(run.size(), pos + 1420)));
    }
    return pkts;
}

u32 PackRun(StreamFormatConverter *c, const Bytes &chunk, Bytes *run) {
    u8 *out = nullptr;
    u32 len = 0;
    // The length passed is that of the payload, without the 20-byte head, although the pointer is
    // to the head.
    const u32 ret = c->convert(c, chunk.data(), static_cast<u32>(chunk.size() - 20), &out, &len);
    run->assign(out, out + len);
    return ret;
}

// Checks the layout byte by byte, as a receiver sees it. The audio chunk comes first to show that
// it has no pack header and that both streams share one sequence count.
TEST(ConvertFrameToRtpPs, KeyFrameRunLayout) {
    ConvPtr c = Make(DRV_PKT_FRAME, DRV_PKT_RTP_PS);
    Bytes run;
    ASSERT_EQ(PackRun(c.get(), MakeChunk(0x93, 0, 0, 0, 100, 100, Pattern(100)), &run), 0u);
    // RTP head, 19 bytes of PES header and the payload.
    ASSERT_EQ(run.size(), 12u + 19 + 100);
    EXPECT_EQ((run[2] << 8) | run[3], 1);
    EXPECT_EQ(run[1], 0x80 | 96);  // an audio chunk ends its frame
    EXPECT_EQ(Bytes(run.begin() + 12, run.begin() + 16), Bytes({0, 0, 1, 0xC0}));
    const Bytes payload = Pattern(3000);
    ASSERT_EQ(
        PackRun(c.get(),
                MakeChunk(DRV_FLAG_FIRST | DRV_FLAG_LAST, 14, 0, 1, 0x12345678, 0, payload), &run),
        0u);
    auto pkts = SplitRun(run);
    ASSERT_EQ(pkts.size(), 3u);
    EXPECT_EQ(pkts[0].size(), 1420u);
    EXPECT_EQ(pkts[1].size(), 1420u);
    // Ahead of the payload stand 14 bytes of pack header, 18 of system header, 24 of map and 19 of
    // PES header, 75 in all. 3075 - 2 * 1408 leaves 259 for the third packet.
    EXPECT_EQ(pkts[2].size(), 12u + 259);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(pkts[i][0], 0x80);
        EXPECT_EQ(pkts[i][1], i == 2 ? 0x80 | 96 : 96);
        EXPECT_EQ((pkts[i][2] << 8) | pkts[i][3], 2 + i);
        // All packets of the run carry twice the dts. The pts given is 0, so the value cannot have
        // come from there.
        EXPECT_EQ((u32(pkts[i][4]) << 24) | (pkts[i][5] << 16) | (pkts[i][6] << 8) | pkts[i][7],
                  0x2468ACF0u);
        EXPECT_EQ(Bytes(pkts[i].begin() + 8, pkts[i].begin() + 12), Bytes(4, 0));
    }
    const u8 *h = pkts[0].data() + 12;
    EXPECT_EQ(Bytes(h, h + 4), Bytes({0, 0, 1, 0xBA}));
    // SCR base = 2 x dts, read back from its marker-split fields.
    const u64 scr = (u64((h[4] >> 3) & 7) << 30) | (u64(h[4] & 3) << 28) | (u64(h[5]) << 20) |
                    (u64(h[6] >> 3) << 15) | (u64(h[6] & 3) << 13) | (u64(h[7]) << 5) | (h[8] >> 3);
    EXPECT_EQ(scr, 2ULL * 0x12345678);
    EXPECT_EQ(Bytes(h + 9, h + 14), Bytes({0x01, 0x00, 0x3C, 0x03, 0x00}));
    EXPECT_EQ(Bytes(h + 14, h + 32), Bytes({0, 0, 1, 0xBB, 0, 12, 0x80, 0x1E, 0x01, 0x04, 0xE1,
                                            0x7F, 0xE0, 0xE1, 0x00, 0xC0, 0xC0, 0x10}));
    const u8 *psm = h + 32;
    // The map announces video as stream 0xE0 with type 0x1B, H.264, and audio as 0xC0, even though
    // this chunk is video.
    EXPECT_EQ(Bytes(psm, psm + 20), Bytes({0, 0, 1,    0xBC, 0, 18, 0x81, 0x01, 0, 0,
                                           0, 8, 0x1B, 0xE0, 0, 0,  0x90, 0xC0, 0, 0}));
    // Running the CRC over the map including its own stored CRC gives 0 when the two agree.
    EXPECT_EQ(DRV_Crc32(psm, 24), 0u);
    const u8 *pes = h + 56;
    // The length 0x0BC5 is 3013: the payload plus 3 bytes of fixed header and 10 of time stamps.
    // 0xC0 says that both PTS and DTS are present, and the two nibbles checked next mark them.
    EXPECT_EQ(Bytes(pes, pes + 9), Bytes({0, 0, 1, 0xE0, 0x0B, 0xC5, 0x84, 0xC0, 10}));
    EXPECT_EQ(pes[9] >> 4, 3);
    EXPECT_EQ(pes[14] >> 4, 1);
    // The first packet has room for 1408 - 75 = 1333 payload bytes.
    EXPECT_EQ(0, std::memcmp(pes + 19, payload.data(), 1333));
    EXPECT_EQ(0, std::memcmp(pkts[2].data() + 12, payload.data() + 3000 - 259, 259));
}

// A key frame needs a map that names its codec, so codec 5 fails there but passes as a P picture.
TEST(ConvertFrameToRtpPs, RefusedChunks) {
    ConvPtr c = Make(DRV_PKT_FRAME, DRV_PKT_RTP_PS);
    Bytes run;
    EXPECT_EQ(PackRun(c.get(),
                      MakeChunk(DRV_FLAG_FIRST | DRV_FLAG_LAST, 5, 0, 1, 0, 0, Pattern(10)), &run),
              1u);
    // A P picture of any codec needs no map.
    EXPECT_EQ(
        PackRun(c.get(), MakeChunk(DRV_FLAG_FIRST | DRV_FLAG_LAST | 4, 5, 0, 1, 0, 0, Pattern(10)),
                &run),
        0u);
    const Bytes chunk = MakeChunk(DRV_FLAG_FIRST, 14, 0, 1, 0, 0, Pattern(10));
    u8 *out = nullptr;
    u32 len = 0;
    // The length argument has to agree with the length in the head. The buffer holds only 30
    // bytes, so these calls must be refused before the payload is read.
    EXPECT_EQ(c->convert(c.get(), chunk.data(), 11, &out, &len), 1u);  // head says 10
    EXPECT_EQ(c->convert(c.get(), chunk.data(), 65536, &out, &len), 1u);
    EXPECT_EQ(c->convert(c.get(), nullptr, 10, &out, &len), 1u);
    // The largest chunk fits the packet buffer whole.
    ASSERT_EQ(
        PackRun(c.get(), MakeChunk(DRV_FLAG_FIRST | DRV_FLAG_LAST, 14, 0, 1, 0, 0, Pattern(65535)),
                &run),
        0u);
    // 65535 + 75 = 65610 bytes at 1408 per packet need 47 packets, each adding 12 bytes of head.
    EXPECT_EQ(run.size(), 65535u + 75 + 12 * 47);
}

struct PsFrame {
    Bytes data;
    bool key;
    bool audio;
    u32 dts;
};

// Frames -> PS in RTP -> chunks. Returns the units of the depacketiser.
std::vector<Bytes> PsRoundTrip(const std::vector<PsFrame> &frames, size_t offer,
                               size_t skipPackets = 0, std::vector<u32> *rets = nullptr) {
    // One packer serves all frames, so its sequence numbers run on across them as in a live
    // stream.
    ConvPtr pack = Make(DRV_PKT_FRAME, DRV_PKT_RTP_PS);
    Feeder f(DRV_PKT_RTP_PS, DRV_PKT_FRAME, offer);
    u32 frameNo = 0;
    size_t seen = 0;
    for (const PsFrame &fr : frames) {
        std::vector<Bytes> chunks;
        if (fr.audio) {
            chunks.push_back(MakeChunk(0x93, 0, 0, 0, fr.dts, fr.dts, fr.data));
        } else {
            // A frame above 30000 bytes becomes several chunks with the same frame number: 40000
            // gives 30000 and 10000. Audio leaves the number unchanged.
            chunks = SplitFrame(fr.data, 30000, fr.key, ++frameNo, fr.dts, DRV_CODEC_H264);
        }
        for (const Bytes &chunk : chunks) {
            Bytes run;
            EXPECT_EQ(PackRun(pack.get(), chunk, &run), 0u);
            for (const Bytes &pkt : SplitRun(run)) {
                // Counts packets over the whole stream, not per frame. Skipped ones are never fed,
                // so they leave no entry in the return values either.
                if (seen++ < skipPackets) {
                    continue;
                }
                f.Feed(pkt);
            }
        }
    }
    if (rets != nullptr) {
        *rets = f.rets;
    }
    return f.units;
}

// Five frames go in but four units come out: the last video frame has no later pack to release it,
// and Feeder is not flushed here.
TEST(ConvertRtpPsToFrame, FramesComeBackWholeInCallerBuffer) {
    const std::vector<PsFrame> frames = {
        {Pattern(5000, 1), true, false, 1000},   {Pattern(320, 2), false, true, 1000},
        {Pattern(40000, 3), false, false, 2800}, {Pattern(700, 4), true, false, 4600},
        {Pattern(100, 5), false, false, 6400},
    };
    const auto units = PsRoundTrip(frames, 100000);
    // The audio chunk comes at once, each video frame when the next pack begins.
    ASSERT_EQ(units.size(), 4u);
    const DRV_FRAME_HEAD_S a = HeadOf(units[0].data());
    EXPECT_EQ(a.flags & 0xFF, 0x93);
    EXPECT_EQ(a.tag, 1);
    EXPECT_EQ(Bytes(units[0].begin() + 20, units[0].end()), frames[1].data);
    // Indices of the video frames expected back, as the audio frame at index 1 has already come
    // out ahead of the first.
    const int video[] = {0, 2, 3};
    for (int i = 0; i < 3; ++i) {
        const Bytes &u = units[1 + i];
        const PsFrame &fr = frames[video[i]];
        const DRV_FRAME_HEAD_S h = HeadOf(u.data());
        EXPECT_EQ(Bytes(u.begin() + 20, u.end()), fr.data) << i;
        EXPECT_EQ(h.flags, DRV_FLAG_FIRST | DRV_FLAG_LAST | (fr.key ? 0 : 4)) << i;
        EXPECT_EQ(h.codec, DRV_CODEC_H264);
        EXPECT_EQ(h.tag, 1);
        EXPECT_EQ(h.chunk, 0);
        EXPECT_EQ(h.frameNo, static_cast<u32>(i + 1));
    }
    // A 40000-byte frame is carried by several PES packets of one pack.
    EXPECT_EQ(HeadOf(units[2].data()).length, 40000);
}

// As chunks leave before the frame is complete, the test rebuilds each frame from its pieces. The
// 10-byte third frame only serves to release the second.
TEST(ConvertRtpPsToFrame, OwnBufferChunksAddUpToTheFrame) {
    const std::vector<PsFrame> frames = {
        {Pattern(20000, 1), true, false, 1000},
        {Pattern(3000, 2), false, false, 2800},
        {Pattern(10, 3), false, false, 4600},
    };
    const auto units = PsRoundTrip(frames, 0);
    std::vector<Bytes> back(2);
    size_t frame = 0;
    for (const Bytes &u : units) {
        ASSERT_LE(u.size(), 8192u);
        const DRV_FRAME_HEAD_S h = HeadOf(u.data());
        ASSERT_LT(frame, back.size());
        back[frame].insert(back[frame].end(), u.begin() + 20, u.end());
        // After the append the sizes are equal only if this chunk is the first of its frame, so
        // the flag is checked without a separate counter.
        EXPECT_EQ((h.flags & DRV_FLAG_FIRST) != 0, back[frame].size() == h.length);
        if ((h.flags & DRV_FLAG_LAST) != 0) {
            ++frame;
        }
    }
    EXPECT_EQ(frame, 2u);
    EXPECT_EQ(back[0], frames[0].data);
    EXPECT_EQ(back[1], frames[1].data);
}

// The first frame's 5075 bytes fill four packets and the map is in the one left out. Its other
// three packets and the P frame, which brings no map, must be refused with 5 until the next key
// frame.
TEST(ConvertRtpPsToFrame, StreamJoinedMidFrameWaitsForMap) {
    const std::vector<PsFrame> frames = {
        {Pattern(5000, 1), true, false, 1000},
        {Pattern(3000, 2), false, false, 2800},
        {Pattern(3000, 3), true, false, 4600},
        {Pattern(100, 4), false, false, 6400},
    };
    std::vector<u32> rets;
    // Join at the second packet of the first frame.
    const auto units = PsRoundTrip(frames, 100000, 1, &rets);
    ASSERT_GE(rets.size(), 7u);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(rets[i], 5u) << i;
    }
    // Only the second key frame is out; the P frame after it released it and is itself still held.
    ASSERT_EQ(units.size(), 1u);
    const DRV_FRAME_HEAD_S h = HeadOf(units[0].data());
    EXPECT_EQ(h.flags, DRV_FLAG_FIRST | DRV_FLAG_LAST);
    EXPECT_EQ(h.codec, DRV_CODEC_H264);
    EXPECT_EQ(Bytes(units[0].begin() + 20, units[0].end()), frames[2].data);
}

// Each malformed packet has its own sequence number and is expected to be refused with a code that
// depends on where parsing stopped.
TEST(ConvertRtpPsToFrame, RefusedPackets) {
    Feeder f(DRV_PKT_RTP_PS, DRV_PKT_FRAME, 0);
    // A whole map: 6 bytes of start code and length, then the 18 that the length field announces.
    const Bytes map = {0,    0,    1, 0xBC, 0,    18,   0x81, 0x01, 0,    0,    0,    8,
                       0x1B, 0xE0, 0, 0,    0x90, 0xC0, 0,    0,    0xAA, 0xAA, 0xAA, 0xAA};
    const Bytes pack = {0, 0, 1, 0xBA, 0x44, 0, 4, 0, 4, 1, 0, 0x3C, 0x03, 0};
    EXPECT_EQ(f.Feed(Rtp(96, 1, 0, false, Cat({pack, {0, 0, 1}}))), 5u);  // no map yet
    EXPECT_EQ(f.Feed(Rtp(96, 2, 0, false, Cat({pack, {0, 0, 1, 0xC0}, map}))),
              4u);  // audio right after the pack
    EXPECT_EQ(f.Feed(Rtp(96, 3, 0, false, Cat({{0, 0, 1, 0xBA, 0x44}, map}))),
              7u);  // pack cut short
    EXPECT_EQ(f.Feed(Rtp(96, 4, 0, false, Cat({pack, {0, 0, 1, 0xBC, 0, 18, 0x81}}))),
              7u);  // map cut short
    EXPECT_EQ(f.Feed(Rtp(96, 5, 0, false, Cat({pack, map, {0, 0, 1, 0xE0, 0, 0}}))),
              5u);  // PES cut short
    EXPECT_EQ(f.Feed(Rtp(96, 6, 0, false, {})), 1u);
    EXPECT_TRUE(f.units.empty());
}

// The end of a PES payload is not handed out straight away: after 2000 bytes in, the flush gives
// 1996.
TEST(ConvertRtpPsToFrame, FlushKeepsTheLastBytesForTheNextChunk) {
    const std::vector<PsFrame> frames = {{Pattern(2000, 1), true, false, 1000}};
    ConvPtr pack = Make(DRV_PKT_FRAME, DRV_PKT_RTP_PS);
    Feeder f(DRV_PKT_RTP_PS, DRV_PKT_FRAME, 50000);
    Bytes run;
    ASSERT_EQ(
        PackRun(pack.get(),
                MakeChunk(DRV_FLAG_FIRST | DRV_FLAG_LAST, 14, 0, 1, 1000, 1000, frames[0].data),
                &run),
        0u);
    for (const Bytes &p : SplitRun(run)) {
        EXPECT_EQ(f.Feed(p), 0u);
    }
    EXPECT_TRUE(f.units.empty());
    ASSERT_TRUE(f.Flush());
    EXPECT_EQ(Bytes(f.units[0].begin() + 20, f.units[0].end()),
              Bytes(frames[0].data.begin(), frames[0].data.end() - 4));
}

// Hands the stream to an outside parser, so a mistake shared by the packer and the depacketiser
// would still show.
TEST(ConvertFrameToRtpPs, ProgramStreamIsAcceptedByFfprobe) {
    TempDir dir;
    const auto units = H264AccessUnits(dir, 30, 10);
    ASSERT_EQ(units.size(), 30u);
    ConvPtr c = Make(DRV_PKT_FRAME, DRV_PKT_RTP_PS);
    Bytes ps;
    u32 n = 1;
    for (const Bytes &au : units) {
        // 1800 ticks of the 45 kHz head clock are 1/25 s, the frame rate of the sample. A key
        // frame comes every ten frames, at n = 1, 11 and 21.
        for (const Bytes &chunk :
             SplitFrame(au, 60000, HasIdr(au), n, 3000 + n * 1800, DRV_CODEC_H264)) {
            Bytes run;
            ASSERT_EQ(PackRun(c.get(), chunk, &run), 0u);
            // The program stream is the RTP payloads end to end.
            for (const Bytes &pkt : SplitRun(run)) {
                ps.insert(ps.end(), pkt.begin() + 12, pkt.end());
            }
        }
        ++n;
    }
    WriteFile(dir.path / "out.mpg", ps);
    const std::string probe = RunCapture(
        "ffprobe -v error -count_frames -show_entries "
        "format=nb_streams,format_name:stream=codec_name,nb_read_frames "
        "-of default=nw=1 " +
        (dir.path / "out.mpg").string() + " 2>&1");
    // The newline is part of each search, so 30 cannot match the start of a longer number. One
    // stream is expected although the map also names audio, as no audio was packed.
    EXPECT_NE(probe.find("codec_name=h264\n"), std::string::npos) << probe;
    EXPECT_NE(probe.find("nb_read_frames=30\n"), std::string::npos) << probe;
    EXPECT_NE(probe.find("nb_streams=1\n"), std::string::npos) << probe;
    EXPECT_NE(probe.find("format_name=mpeg\n"), std::string::npos) << probe;
}

}  // namespace
