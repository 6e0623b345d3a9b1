/*
 * The tests pack frames made in memory with the multiplexer, check single header bytes of the
 * packets, then feed the packets to the demultiplexer and compare what comes out. One fixture
 * holds the context of both sides, so continuity counters and the PIDs learned from a PAT and PMT
 * carry over from call to call within a test. File_CreatePacketDec therefore comes before the
 * first packing, and a key frame is parsed before an inter frame is. Other cases damage good
 * packets or build a PMT by hand to reach the error returns. Log lines are captured because some
 * outcomes show up there.
 */
#include "player/formats/module_ts.h"

#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "player/core/net_recv.h"
#include "player/core/player_manager.h"
#include "player/base/player_os.h"
#include "player/formats/module_file.h"

namespace {

using Bytes = std::vector<u8>;

// Guards g_logs: the callback, the counter and SetUp each take it before they touch the list.
std::mutex g_logMutex;
std::vector<std::string> g_logs;

void Capture(u32, u32, u32, const char *, u32, const char *pcText) {
    std::lock_guard<std::mutex> lock(g_logMutex);
    g_logs.emplace_back(pcText);
}

// Counts messages that contain the text, not occurrences: a message holding it twice adds one.
int CountLogs(const std::string &strNeedle) {
    std::lock_guard<std::mutex> lock(g_logMutex);
    int n = 0;
    for (const auto &s : g_logs) {
        n += s.find(strNeedle) != std::string::npos ? 1 : 0;
    }
    return n;
}

// Reference CRC-32/MPEG-2 computed bit by bit, apart from the module's table.
u32 BitCrc(const u8 *p, size_t n) {
    u32 c = 0xFFFFFFFFU;
    for (size_t i = 0; i < n; ++i) {
        // Each byte enters at the top of the register and bits leave from bit 31, with no
        // reflection and no final inversion, as the MPEG-2 section CRC demands.
        c ^= static_cast<u32>(p[i]) << 24;
        for (int b = 0; b < 8; ++b) {
            c = (c & 0x80000000U) != 0 ? (c << 1) ^ 0x04C11DB7U : c << 1;
        }
    }
    return c;
}

// Byte i is seed + 7 * i modulo 256, so seed 1 gives 1, 8, 15. The sequence repeats only after 256
// bytes, so a lost 184-byte payload shows in a comparison, and as no two neighbours are equal the
// data never contains a start code.
Bytes Pattern(size_t n, u8 seed) {
    Bytes v(n);
    for (size_t i = 0; i < n; ++i) {
        v[i] = static_cast<u8>(seed + i * 7);
    }
    return v;
}

// Gives each test a zeroed multiplexer, a zeroed demultiplexer and an empty log list, so expected
// counter values and log counts do not depend on the tests run before.
class TsTest : public ::testing::Test {
protected:
    void SetUp() override {
        {
            std::lock_guard<std::mutex> lock(g_logMutex);
            g_logs.clear();
        }
        JQP_SetLogCallBack(Capture);
        mux_.reset(new TS_MUX_S{});
        out_.assign(FILE_FRAME_BUF_SIZE, 0);
        demux_ = TS_DEMUX_S{};
        // The demultiplexer writes into memory owned by out_. Any test that assigns a new
        // TS_DEMUX_S loses this pointer and must set it again before it parses frame data.
        demux_.pucOutBuf = out_.data();
    }
    void TearDown() override { JQP_SetLogCallBack(nullptr); }

    // Packs one frame and returns a copy of the packets, so the results of several calls can be
    // held side by side. The frame descriptor is local, so a payload type rewritten by the packer
    // is not seen by the caller. When nothing is packed the result is empty.
    Bytes Pack(i32 lPayload, u32 ulType, const Bytes &data, u64 ts, u32 *pulRet = nullptr) {
        TQPLAYER_FRAME_INFO_S f{data.data(), static_cast<i32>(data.size()), lPayload, ulType, ts};
        u8 *p = nullptr;
        u32 n = 0;
        const u32 r = File_PacketData(mux_.get(), &f, 1, &p, &n);
        if (pulRet != nullptr) {
            *pulRet = r;
        }
        return Bytes(p, p + n);
    }

    u32 Parse(const Bytes &b) {
        return TS_ParseData(b.data(), static_cast<i32>(b.size()), &demux_);
    }
    // Holds the joined payload of the last frame; ulOutLen gives the valid part of the much larger
    // buffer.
    Bytes Output() const { return Bytes(out_.begin(), out_.begin() + demux_.ulOutLen); }

    std::unique_ptr<TS_MUX_S> mux_;
    Bytes out_;
    TS_DEMUX_S demux_{};
};

TEST_F(TsTest, SmallH264KeyFrameMakesPatPmtAndOneStuffedPacket) {
    ASSERT_EQ(File_CreatePacketDec(1, TQPLAYER_PAYLOAD_H264, TQPLAYER_PAYLOAD_MP2, mux_.get()), 0U);
    const Bytes frame = Pattern(100, 1);
    const Bytes ts = Pack(TQPLAYER_PAYLOAD_H264, 0, frame, 180000);
    // Three packets of 188 bytes: PAT at 0, PMT at 188, video at 376.
    ASSERT_EQ(ts.size(), 564U);
    const u8 aucPat[] = {0x00, 0xB0, 0x0D, 0x00, 0x01, 0xC1, 0x00, 0x00, 0x00, 0x01, 0xE0, 0x62};
    EXPECT_EQ(Bytes(ts.begin() + 5, ts.begin() + 17), Bytes(std::begin(aucPat), std::end(aucPat)));
    const u32 ulPatCrc = (ts[17] << 24) | (ts[18] << 16) | (ts[19] << 8) | ts[20];
    // The section starts at byte 5, after the four header bytes and the pointer field; the CRC
    // covers its 12 bytes up to byte 17.
    EXPECT_EQ(ulPatCrc, BitCrc(ts.data() + 5, 12));
    // PMT: video, audio and metadata entries, PCR on the video PID.
    const u8 *pmt = ts.data() + 188;
    EXPECT_EQ(((pmt[1] & 0x1F) << 8) | pmt[2], 0x62);
    // The section length counts what follows it: 9 fixed bytes, three entries of 5 bytes and 4 CRC
    // bytes, 28 in all. The CRC thus starts at 8 + 28 - 4 = 32.
    EXPECT_EQ(pmt[7], 13 + 15);
    EXPECT_EQ(((pmt[13] & 0x1F) << 8) | pmt[14], 0x65);
    const u32 ulPmtCrc = (pmt[32] << 24) | (pmt[33] << 16) | (pmt[34] << 8) | pmt[35];
    EXPECT_EQ(ulPmtCrc, BitCrc(pmt + 5, 27));
    const u8 *v = ts.data() + 376;
    EXPECT_EQ(v[1], 0x60);  // start of unit, end-of-frame mark
    EXPECT_EQ(v[2], 0x65);
    // Flags and PCR take 7 bytes and stuffing 51. With 4 header bytes and the length byte that
    // makes 63, leaving 125 bytes for the 19-byte PES header, the 6-byte AUD and the 100 frame
    // bytes.
    EXPECT_EQ(v[4], 7 + 51);
    EXPECT_EQ(v[5], 0x70);
    const u8 *pes = v + 12 + 51;
    EXPECT_EQ(pes[3], 0xE0);
    EXPECT_EQ(pes[9] >> 4, 0x3);   // PTS prefix
    EXPECT_EQ(pes[14] >> 4, 0x1);  // DTS prefix
    const u8 aucAud[] = {0, 0, 0, 1, 0x09, 0xF0};
    EXPECT_EQ(Bytes(pes + 19, pes + 25), Bytes(std::begin(aucAud), std::end(aucAud)));
    EXPECT_EQ(Bytes(pes + 25, pes + 125), frame);

    // Read back: key frame, payload 3, PCR base = time stamp.
    ASSERT_EQ(Parse(ts), 0U);
    EXPECT_EQ(demux_.lFrameType, 0);
    EXPECT_EQ(demux_.enPayloadType, 3U);
    EXPECT_EQ(demux_.u64TimeStamp, 180000U);
    Bytes want(std::begin(aucAud), std::end(aucAud));
    want.insert(want.end(), frame.begin(), frame.end());
    EXPECT_EQ(Output(), want);
}

TEST_F(TsTest, H265InterFrameOfThousandBytesTakesSixPackets) {
    ASSERT_EQ(File_CreatePacketDec(1, TQPLAYER_PAYLOAD_H265, TQPLAYER_PAYLOAD_MP2, mux_.get()), 0U);
    const Bytes frame = Pattern(1000, 3);
    const Bytes ts = Pack(TQPLAYER_PAYLOAD_H265, 1, frame, 3600);
    ASSERT_EQ(ts.size(), 6U * 188);
    EXPECT_EQ(ts[5], 0x10);
    const u8 *last = ts.data() + 5 * 188;
    EXPECT_EQ(last[1] & 0x20, 0x20);
    // An adaptation length of 68 leaves 188 - 4 - 1 - 68 = 115 payload bytes in the last packet.
    EXPECT_EQ(last[4], 1 + 67);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(ts[i * 188 + 1] & 0x20, 0) << i;
        // The counters run from 0 because the context is fresh and an inter frame brings no PAT or
        // PMT with it.
        EXPECT_EQ(ts[i * 188 + 3] & 0x0F, i) << "continuity counter";
    }
}

TEST_F(TsTest, AudioOnlyRecordingRepeatsPsiEveryTwentyFiveFrames) {
    ASSERT_EQ(File_CreatePacketDec(1, TQPLAYER_PAYLOAD_NONE, TQPLAYER_PAYLOAD_MP2, mux_.get()), 0U);
    const Bytes frame = Pattern(100, 5);
    for (int i = 0; i < 52; ++i) {
        const Bytes ts = Pack(TQPLAYER_PAYLOAD_MP2, 3, frame, 1000 + i);
        // A unit start on PID 0 marks the PAT. Over 52 frames it is expected at frames 0, 25 and
        // 50.
        const bool bPsi = ts[1] == 0x40 && ts[2] == 0x00;
        EXPECT_EQ(bPsi, i % 25 == 0) << i;
        if (bPsi) {
            EXPECT_EQ(((ts[15] & 0x1F) << 8) | ts[16], 0x82);              // PMT PID in the PAT
            EXPECT_EQ(((ts[188 + 13] & 0x1F) << 8) | ts[188 + 14], 0x84);  // PCR PID
        }
    }
}

TEST_F(TsTest, RecodeFlagPacksG711AndAacAsMp2) {
    ASSERT_EQ(File_CreatePacketDec(1, TQPLAYER_PAYLOAD_H264, TQPLAYER_PAYLOAD_MP2, mux_.get()), 0U);
    const Bytes frame = Pattern(50, 9);
    // Called without Pack, since the payload type is written back into this descriptor and has to
    // be read afterwards.
    TQPLAYER_FRAME_INFO_S f{frame.data(), 50, TQPLAYER_PAYLOAD_AAC, 3, 0};
    u8 *p = nullptr;
    u32 n = 0;
    ASSERT_EQ(File_PacketData(mux_.get(), &f, 1, &p, &n), 0U);
    EXPECT_EQ(f.lPayloadType, TQPLAYER_PAYLOAD_MP2);
    EXPECT_EQ(n, 188U);
    EXPECT_EQ(((p[1] & 0x1F) << 8) | p[2], 0x84);
    // With 0 as first argument a null context is accepted; with 1 it gives error 2.
    EXPECT_EQ(File_CreatePacketDec(0, 3, 1, nullptr), 0U);
    EXPECT_EQ(File_CreatePacketDec(1, 3, 1, nullptr), 2U);
}

TEST_F(TsTest, FrameWithoutPatIsInterAndSplitFramesJoin) {
    ASSERT_EQ(File_CreatePacketDec(1, TQPLAYER_PAYLOAD_H264, TQPLAYER_PAYLOAD_MP2, mux_.get()), 0U);
    // The key frame teaches the demultiplexer the PIDs; the inter frame that follows carries no
    // tables of its own.
    ASSERT_EQ(Parse(Pack(3, 0, Pattern(400, 1), 7200)), 0U);
    const Bytes frame = Pattern(900, 2);
    const Bytes ts = Pack(3, 1, frame, 10800);
    ASSERT_GT(ts.size(), 376U);
    EXPECT_EQ(Parse(Bytes(ts.begin(), ts.begin() + 376)), TS_ERR_INCOMPLETE);
    ASSERT_EQ(Parse(Bytes(ts.begin() + 376, ts.end())), 0U);
    EXPECT_EQ(demux_.lFrameType, 1);
    EXPECT_EQ(demux_.u64TimeStamp, 10800U);
    const Bytes got = Output();
    // The first 6 bytes are the AUD added by the packer.
    EXPECT_EQ(Bytes(got.begin() + 6, got.end()), frame);
    // A continuation packet with no frame in progress.
    EXPECT_EQ(Parse(Bytes(ts.begin() + 188, ts.begin() + 376)), TS_ERR_BROKEN);
}

TEST_F(TsTest, ContinuityGapBreaksVideoButNotAudio) {
    ASSERT_EQ(File_CreatePacketDec(1, TQPLAYER_PAYLOAD_H264, TQPLAYER_PAYLOAD_MP2, mux_.get()), 0U);
    ASSERT_EQ(Parse(Pack(3, 0, Pattern(100, 1), 0)), 0U);
    Bytes v = Pack(3, 1, Pattern(600, 2), 3600);
    // Cuts out the second packet, so the continuity counter jumps by two inside the frame.
    v.erase(v.begin() + 188, v.begin() + 376);
    EXPECT_EQ(Parse(v), TS_ERR_BROKEN);
    Bytes a = Pack(1, 3, Pattern(600, 4), 3600);
    ASSERT_EQ(a.size(), 4U * 188);
    a.erase(a.begin() + 188, a.begin() + 376);
    EXPECT_EQ(Parse(a), 0U);
    EXPECT_EQ(demux_.enPayloadType, 1U);
    // Sound was packed with frame type 3 but is reported as type 0, so enPayloadType is what tells
    // it from a key frame.
    EXPECT_EQ(demux_.lFrameType, 0);
    EXPECT_EQ(CountLogs("Loss of Audio Data"), 1);
}

// A PMT packet with the given (stream type, PID, ES info length) entries.
Bytes MakePmt(u16 usPid, const std::vector<std::array<u16, 3>> &entries) {
    Bytes p(188, 0xFF);
    u32 n = 17;
    for (const auto &e : entries) {
        p[n++] = static_cast<u8>(e[0]);
        p[n++] = static_cast<u8>(0xE0 | (e[1] >> 8));
        p[n++] = static_cast<u8>(e[1]);
        p[n++] = static_cast<u8>(0xF0 | (e[2] >> 8));
        p[n++] = static_cast<u8>(e[2]);
        // The limit on n keeps the last four bytes of the packet for the CRC.
        for (u16 k = 0; k < e[2] && n < 184; ++k) {
            p[n++] = 0;
        }
    }
    // The length counts from byte 8 to the end of the CRC. One entry without ES info ends at n =
    // 22 and gives 18 = 9 + 5 + 4.
    const u32 ulSecLen = n + 4 - 8;
    const u8 head[] = {0x47,
                       static_cast<u8>(0x40 | (usPid >> 8)),
                       static_cast<u8>(usPid),
                       0x10,
                       0,
                       0x02,
                       static_cast<u8>(0xB0 | (ulSecLen >> 8)),
                       static_cast<u8>(ulSecLen),
                       0,
                       1,
                       0xC1,
                       0,
                       0,
                       0xE1,
                       0x00,
                       0xF0,
                       0x00};
    std::copy(std::begin(head), std::end(head), p.begin());
    const u32 c = BitCrc(p.data() + 5, n - 5);
    p[n] = c >> 24;
    p[n + 1] = c >> 16;
    p[n + 2] = c >> 8;
    p[n + 3] = c;
    return p;
}

TEST_F(TsTest, PmtStreamTypesFollowTheirOrder) {
    demux_.usPmtPid = 0x100;
    ASSERT_EQ(TS_ParsePMT(MakePmt(0x100, {{0x1B, 0x65, 0}, {0x90, 0x85, 0}}).data(), &demux_), 0U);
    EXPECT_EQ(demux_.usVideoPid, 0x65);
    EXPECT_EQ(demux_.lVideoPayload, 3);
    demux_ = TS_DEMUX_S{};
    // usPmtPid is zero here, yet the table is accepted: TS_ParsePMT does not need the PID set
    // beforehand.
    ASSERT_EQ(TS_ParsePMT(MakePmt(0x100, {{0x90, 0x85, 0}, {0x1B, 0x65, 0}}).data(), &demux_), 0U);
    EXPECT_EQ(demux_.usVideoPid, 0x65);
    demux_ = TS_DEMUX_S{};
    ASSERT_EQ(
        TS_ParsePMT(MakePmt(0x100, {{0x0F, 0x94, 2}, {0x06, 0x70, 0}, {0x24, 0x68, 0}}).data(),
                    &demux_),
        0U);
    EXPECT_EQ(demux_.usAudioPid, 0x94);
    // The 0x24 entry stands after the unknown type 0x06 and is not taken, so the video PID stays
    // 0.
    EXPECT_EQ(demux_.usVideoPid, 0);
    // The number in the message is the stream type 0x06, not PID 0x70.
    EXPECT_EQ(CountLogs("Unknown Elementary_PID:[6]."), 1);
    for (int i = 0; i < 12; ++i) {
        TS_ParsePMT(MakePmt(0x100, {{0x06, 0x70, 0}}).data(), &demux_);
    }
    // Thirteen tables with the unknown type have been parsed by now, but the message may appear
    // ten times at most.
    EXPECT_LE(CountLogs("Unknown Elementary_PID:[6]."), 10);
}

TEST_F(TsTest, OffsetsFromThePacketAreBounded) {
    ASSERT_EQ(File_CreatePacketDec(1, TQPLAYER_PAYLOAD_H264, TQPLAYER_PAYLOAD_MP2, mux_.get()), 0U);
    const Bytes good = Pack(3, 0, Pattern(100, 1), 0);
    struct Case {
        const char *name;
        size_t at;
        u8 value;
    };
    // Offsets count from the start of the PAT packet. For example, an adaptation length of 184
    // would end at byte 5 + 184 = 189, one past the packet, and the PES header length sits at byte
    // 8 of the PES header.
    const Case cases[] = {
        {"adaptation length past the packet", 376 + 4, 184},
        {"PES header length past the packet", 376 + 12 + 51 + 8, 200},
        {"PAT section past the packet", 7, 0xFF},
        {"PMT section past the packet", 188 + 7, 0xFF},
    };
    for (const Case &c : cases) {
        demux_ = TS_DEMUX_S{};
        demux_.pucOutBuf = out_.data();
        Bytes bad = good;
        bad[c.at] = c.value;
        if (c.at == 7 || c.at == 188 + 7) {
            // Section lengths have 12 bits: 0xBF here supplies the upper four, so with 0xFF below
            // the length becomes 4095.
            bad[c.at - 1] = 0xBF;
        }
        EXPECT_EQ(Parse(bad), TS_ERR_BROKEN) << c.name;
    }
    // ES info length running past the section.
    Bytes pmt = MakePmt(0x100, {{0x1B, 0x65, 0}});
    pmt[17 + 3] = 0xF0;
    // Claims 64 bytes of ES info where only the four CRC bytes follow the entry.
    pmt[17 + 4] = 0x40;
    demux_ = TS_DEMUX_S{};
    EXPECT_EQ(TS_ParsePMT(pmt.data(), &demux_), TS_ERR_BROKEN);
}

TEST_F(TsTest, FrameLargerThanTheOutputIsRefused) {
    ASSERT_EQ(File_CreatePacketDec(1, TQPLAYER_PAYLOAD_H264, TQPLAYER_PAYLOAD_MP2, mux_.get()), 0U);
    const Bytes ts = Pack(3, 0, Pattern(1000, 1), 0);
    // The frame needs 1006 bytes with its AUD. The refusal must also end the frame in progress, so
    // that the same packets can be parsed again below.
    demux_.ulOutCap = 300;
    EXPECT_EQ(Parse(ts), TS_ERR_BROKEN);
    EXPECT_EQ(demux_.bFrameInProgress, 0);
    demux_.ulOutCap = 0;
    EXPECT_EQ(Parse(ts), 0U);
    // The packer drops a frame it could never hold.
    Bytes huge(TS_MUX_BUF_SIZE, 0x11);
    // Starts at 1 so that the 0 checked below must come from the packer: a dropped frame is
    // reported as success with no output.
    u32 r = 1;
    EXPECT_TRUE(Pack(3, 1, huge, 0, &r).empty());
    EXPECT_EQ(r, 0U);
}

TEST_F(TsTest, NetworkStreamParserHandsOutTsFrames) {
    ASSERT_EQ(File_CreatePacketDec(1, TQPLAYER_PAYLOAD_H265, TQPLAYER_PAYLOAD_MP2, mux_.get()), 0U);
    auto port = std::make_unique<tagPlayerPortS>();
    Bytes frameBuf(PLAYER_FRAME_BUF_SIZE);
    port->recv.pcFrameDataAddr = frameBuf.data();
    port->recv.ulFrameDataSize = static_cast<u32>(frameBuf.size());
    const Bytes key = Pattern(700, 1);
    const Bytes inter = Pattern(300, 2);
    const Bytes ts1 = Pack(TQPLAYER_PAYLOAD_H265, 0, key, 36000);
    const Bytes ts2 = Pack(TQPLAYER_PAYLOAD_H265, 1, inter, 39600);
    // Packet by packet, as a receiver may hand them over.
    u32 r = 0;
    for (size_t at = 0; at < ts1.size(); at += 188) {
        r = Player_ParseStream(ts1.data() + at, 188, port.get());
        if (at + 188 < ts1.size()) {
            // The PAT and PMT packets also count as incomplete; only the packet that ends the
            // frame returns 0.
            EXPECT_EQ(r, TS_ERR_INCOMPLETE) << at;
        }
    }
    ASSERT_EQ(r, 0U);
    // A reference, so after the second parse it shows the second frame.
    const PLAYER_CUR_FRAME_S &cur = port->recv.stFrame;
    EXPECT_EQ(cur.enCodec, 8U);
    EXPECT_EQ(cur.lFrameType, 0);
    EXPECT_EQ(cur.u64TimeStamp, 36000U);
    EXPECT_EQ(Bytes(cur.pucData, cur.pucData + cur.ulLen), key);
    // The parser's length is back at 0 once the frame is handed out, ready for the next one.
    EXPECT_EQ(port->recv.stTsParser.ulOutLen, 0U);
    ASSERT_EQ(Player_ParseStream(ts2.data(), static_cast<u32>(ts2.size()), port.get()), 0U);
    EXPECT_EQ(cur.lFrameType, 1);
    EXPECT_EQ(Bytes(cur.pucData, cur.pucData + cur.ulLen), inter);
}

TEST(TsPacket, PcrAndSyncHelpers) {
    // The adaptation length 7 just holds the flags byte and the 6 PCR bytes. The 33-bit base takes
    // its top bit from the first 0x80 (0x80 << 25 = 2^32) and its lowest bit from the second (0x80
    // >> 7 = 1).
    u8 pkt[188] = {0x47, 0x41, 0x00, 0x30, 7, 0x10, 0x80, 0, 0, 0, 0x80, 0};
    u64 pcr = 0;
    u16 pid = 0;
    ASSERT_EQ(TS_GetPCR(pkt, &pid, &pcr), 0U);
    EXPECT_EQ(pid, 0x100);
    EXPECT_EQ(pcr, (1ULL << 32) + 1);
    // A PID of 0 accepted the packet and was filled in; a PID already set must match the packet's.
    pid = 0x101;
    EXPECT_EQ(TS_GetPCR(pkt, &pid, &pcr), 1U);
    pkt[4] = 1;  // no room for a PCR
    // The null PID rules out a mismatch, so the refusal comes from the length alone.
    EXPECT_EQ(TS_GetPCR(pkt, nullptr, &pcr), 1U);
    u8 win[376] = {};
    u32 off = 0;
    EXPECT_EQ(TS_FindSyncOffset(win, 188, &off), 1U);
    EXPECT_EQ(off, 0xFFFFU);
    // The two sync bytes lie one stride apart, 10 + 188 = 198.
    win[10] = win[198] = 0x47;
    EXPECT_EQ(TS_FindSyncOffset(win, 188, &off), 0U);
    EXPECT_EQ(off, 10U);
}

}  // namespace
