/*
 * Tests multi-block decoding on three levels. The first tests drive the block record by hand,
 * without threads. CheckGeneratedLayout decodes generated streams block by block on the test's own
 * thread and compares the joined pictures with the expected ones. PlayBlocksThenSingles sends such
 * a stream as RTP into a real port, follows it with single pictures, and checks what the picture
 * callback received.
 */
#include "player/core/module_block.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <fstream>
#include <mutex>
#include <sstream>
#include <thread>

#include "player/core/module_render.h"
#include "player/core/module_sei_test_support.h"
#include "player/core/player_sdk_func.h"

namespace {

using namespace sei_test;

// Both records start zeroed because BLOCK_InitBlockCodec first frees what an active record holds,
// and leftover bytes in bActive would pass for a live layout.
class BlockTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::memset(&block, 0, sizeof(block));
        std::memset(&pic, 0, sizeof(pic));
    }
    // Has no effect when the test has already freed the layout itself.
    void TearDown() override { BLOCK_FreeBlockCodec(&block, &pic); }
    LogCapture logs;
    tagBlockCodecS block;
    tagDecodedFrameS pic;
};

TEST_F(BlockTest, LayoutLimits) {
    struct Case {
        u32 rows, cols, ret;
        const char *log;
    } cases[] = {
        {0, 2, PLAYER_ERR_PARAM, "BLOCK_InitBlockCodec Failed, Invalid Param."},
        {1, 5, PLAYER_ERR_PARAM, "BLOCK_InitBlockCodec Failed, Blocks Out Of Range"},
        {3, 2, PLAYER_ERR_PARAM, "BLOCK_InitBlockCodec Failed, Blocks Out Of Range"},
        {2, 2, PLAYER_OK, nullptr},
        {1, 2, PLAYER_OK, nullptr},
    };
    // All cases use the same record, so the last one also replaces a live 2x2 layout by 1x2
    // without a free in between.
    for (const auto &c : cases) {
        EXPECT_EQ(c.ret, BLOCK_InitBlockCodec(c.rows, c.cols, &block, &pic))
            << c.rows << "x" << c.cols;
        if (c.log != nullptr) {
            EXPECT_TRUE(LogCapture::Has(c.log));
            // A refused layout must not leave a half-built record behind.
            EXPECT_EQ(0u, block.bActive);
        } else {
            EXPECT_EQ(1u, block.bActive);
            EXPECT_EQ(1u, pic.bBlockMode);
            EXPECT_EQ(c.rows * c.cols, block.ulBlockCount);
            // Idle units count as done until a block is handed to them.
            EXPECT_EQ(1u, BLOCK_CheckDecComplete(&block));
        }
    }
    BLOCK_FreeBlockCodec(&block, &pic);
    EXPECT_EQ(0u, pic.bBlockMode);
    EXPECT_EQ(nullptr, pic.pstBlockTab);
    EXPECT_EQ(PLAYER_ERR_PARAM, BLOCK_InitBlockCodec(1, 1, nullptr, &pic));
}

// No thread runs here; BLOCK_SetUnitDone plays the part of the block threads.
TEST_F(BlockTest, HandOverAndStatus) {
    ASSERT_EQ(0u, BLOCK_InitBlockCodec(1, 2, &block, &pic));
    EXPECT_EQ(0u, BLOCK_SetBlockParam(1, 1, 2, 100, 50, &block));
    // Unit 0 is still idle and counts as done, so the one pending unit alone makes the picture
    // incomplete.
    EXPECT_EQ(0u, BLOCK_CheckDecComplete(&block));
    EXPECT_EQ(PLAYER_ERR_PARAM, BLOCK_SetBlockParam(2, 1, 1, 0, 0, &block));
    EXPECT_TRUE(LogCapture::Has("BLOCK_SetBlockParam Failed, Invalid Param."));
    EXPECT_EQ(0u, BLOCK_GetCurThreadID(&block));
    EXPECT_EQ(1u, BLOCK_GetCurThreadID(&block));

    // Pairs of unit results and the status they must add up to. Missing output gives 538, but any
    // other nonzero result wins and becomes 1, as 5 does here.
    struct Case {
        i32 a, b;
        u32 status;
    } cases[] = {{0, 0, 0}, {538, 0, 538}, {538, 1, 1}, {0, 5, 1}, {538, 538, 538}};
    for (const auto &c : cases) {
        BLOCK_SetUnitDone(&block, 0, c.a);
        BLOCK_SetUnitDone(&block, 1, c.b);
        EXPECT_EQ(1u, BLOCK_CheckDecComplete(&block));
        EXPECT_EQ(c.status, BLOCK_CheckDecStatus(&block)) << c.a << "," << c.b;
    }
    // The cast chooses between the overloads for a block record and for a port; a bare nullptr
    // would be ambiguous.
    EXPECT_EQ(PLAYER_ERR_PARAM, BLOCK_CheckDecStatus(static_cast<tagBlockCodecS *>(nullptr)));
    EXPECT_EQ(0u, BLOCK_CheckDecComplete(static_cast<tagBlockCodecS *>(nullptr)));

    // A new table has no planes at all, which counts as incomplete and not as an empty success.
    EXPECT_EQ(1u, BLOCK_CheckBlockData(&pic));
    u8 plane[4] = {};
    for (int b = 0; b < 2; ++b)
        for (int p = 0; p < 3; ++p) pic.pstBlockTab[b].pucPlane[p] = plane;
    EXPECT_EQ(0u, BLOCK_CheckBlockData(&pic));
    // The second entry now has two planes out of three, which must not be mistaken for the end of
    // the table.
    pic.pstBlockTab[1].pucPlane[2] = nullptr;
    EXPECT_EQ(1u, BLOCK_CheckBlockData(&pic));
    // The table lives until TearDown, but the buffer ends with this function, so the pointers are
    // taken out.
    for (int b = 0; b < 2; ++b)
        for (int p = 0; p < 3; ++p) pic.pstBlockTab[b].pucPlane[p] = nullptr;
}

// Every block of the generated streams decodes on its own decoder; the
// joined picture must equal the separate decodes placed side by side.
void CheckGeneratedLayout(u32 rows, u32 cols, bool h265 = false) {
    const u32 codec = h265 ? CODEC_H265 : CODEC_H264;
    sei_test::TempDir out;
    ASSERT_TRUE(RunStreamGen("blocks --rows " + std::to_string(rows) + " --cols " +
                             std::to_string(cols) + (h265 ? " --codec h265" : "") + " --out " +
                             out.path()));
    const auto aus = ReadAus(out.path() + "/blocks.aus");
    const Bytes expect = ReadFile(out.path() + "/expect.yuv");
    // In a 2x2 layout the joined picture is 256x192 and takes 73,728 bytes in 4:2:0.
    const u32 bw = 128, bh = 96, w = bw * cols, h = bh * rows;
    const size_t frameSize = static_cast<size_t>(w) * h * 3 / 2;
    ASSERT_EQ(aus.size() * frameSize, expect.size());

    tagSeiInfoS sei;
    Sei_InitSeiInfo(&sei);
    tagBlockCodecS block{};
    tagDecodedFrameS pic{};
    // BLOCK_InitBlockCodec makes locks for the block entries only. The picture's own lock is the
    // caller's to create and, at the end, to destroy.
    pthread_mutex_init(&pic.stLock, nullptr);
    Bytes joined(frameSize);
    size_t compared = 0;
    for (size_t k = 0; k < aus.size(); ++k) {
        const Bytes &au = aus[k];
        Sei_Parse(codec, au.data(), static_cast<i32>(au.size()), &sei);
        ASSERT_NE(0u, sei.ulFlags & SEI_FLAG_BLOCK_GROUP) << k;
        ASSERT_EQ(rows, sei.ulBlockRows);
        ASSERT_EQ(cols, sei.ulBlockColumns);
        ASSERT_EQ(rows * cols, sei.ulNextBlockIndex) << "scan did not reach every block";
        // Done once, at the first access unit. The decoders must then stay open, because later
        // pictures refer to earlier ones. The setup only allocates empty decoder records, so each
        // is opened here.
        if (block.bActive == 0) {
            ASSERT_EQ(0u, BLOCK_InitBlockCodec(rows, cols, &block, &pic));
            for (u32 i = 0; i < rows * cols; ++i) {
                tagCodecCreateParamS param = {0, bw, bh, 25, 1};
                ASSERT_EQ(0u, CODE_CreateCode(CODEC_MODE_DECODER, codec, &param,
                                              block.pstUnits[i].pstDecoder));
            }
        }
        for (u32 i = 0; i < rows * cols; ++i) {
            const tagSeiBlockS &e = sei.pstBlockTab[i];
            ASSERT_EQ(0u,
                      BLOCK_SetBlockParam(i, e.usRow, e.usColumn, e.ulOffset, e.ulLength, &block));
        }
        u32 status = 0;
        for (u32 i = 0; i < rows * cols; ++i) {
            const tagBlockUnitS &u = block.pstUnits[i];
            // Added in 64 bits so that a wrong offset cannot wrap round and pass. The decoder is
            // about to read this range from the access unit.
            ASSERT_LE(static_cast<u64>(u.ulOffset) + u.ulLength, au.size());
            tagCodecInputS in = {const_cast<u8 *>(au.data()) + u.ulOffset, u.ulLength, k,
                                 k % 4 == 0 ? 0 : 1};
            // The blocks are decoded one after another and marked done the way a block thread
            // would do it, so the status checks below see a finished picture.
            BLOCK_SetUnitDone(
                &block, i,
                static_cast<i32>(CODE_Decoder(u.pstDecoder, &in, 0, &pic, static_cast<i32>(i))));
        }
        ASSERT_EQ(1u, BLOCK_CheckDecComplete(&block));
        status = BLOCK_CheckDecStatus(&block);
        // Not a failure at this point, but the access unit then goes uncompared and the count
        // after the loop no longer matches.
        if (status == PLAYER_ERR_NO_OUTPUT) {
            continue;
        }
        ASSERT_EQ(0u, status) << k;
        ASSERT_EQ(0u, BLOCK_CheckBlockData(&pic));
        // U starts after w * h bytes and V a quarter of that later: 49,152 and 61,440 for 256x192.
        u8 *planes[3] = {joined.data(), joined.data() + w * h, joined.data() + w * h * 5 / 4};
        const u32 lines[3] = {w, w / 2, w / 2};
        ASSERT_EQ(0u, BLOCK_JoinPicture(&block, &pic, planes, lines, h));
        // Decoders without reordering hand out picture k for access unit k.
        EXPECT_EQ(0, std::memcmp(joined.data(), expect.data() + k * frameSize, frameSize))
            << rows << "x" << cols << " picture " << k;
        ++compared;
    }
    // Without this check a decoder that never gave output would pass.
    EXPECT_EQ(aus.size(), compared);
    for (u32 i = 0; i < rows * cols; ++i) {
        CODE_FreeCode(block.pstUnits[i].pstDecoder);
    }
    BLOCK_FreeBlockCodec(&block, &pic);
    pthread_mutex_destroy(&pic.stLock);
    Sei_FreeSeiInfo(&sei);
}

// Two blocks of 4x2 pixels side by side need a target of 8x2 with chroma lines of 4 bytes. Each
// refusal changes one thing about that fitting case.
TEST_F(BlockTest, JoinRefusesBlocksThatDoNotFit) {
    ASSERT_EQ(0u, BLOCK_InitBlockCodec(1, 2, &block, &pic));
    u8 src[64] = {};
    for (int b = 0; b < 2; ++b) {
        tagBlockPicS &e = pic.pstBlockTab[b];
        for (int p = 0; p < 3; ++p) e.pucPlane[p] = src;
        e.ulLineSize[0] = 4;
        e.ulLineSize[1] = e.ulLineSize[2] = 2;
        e.ulWidth = 4;
        e.ulHeight = 2;
    }
    u8 y[16], u[4], v[4];
    u8 *planes[3] = {y, u, v};
    const u32 lines[3] = {8, 4, 4};
    const u32 narrow[3] = {6, 3, 3};
    EXPECT_EQ(0u, BLOCK_JoinPicture(&block, &pic, planes, lines, 2));
    // The target must hold the layout: too few rows or too short a line.
    EXPECT_EQ(PLAYER_ERR_PARAM, BLOCK_JoinPicture(&block, &pic, planes, lines, 1));
    // Lines of 6 bytes cannot take two blocks of 4.
    EXPECT_EQ(PLAYER_ERR_PARAM, BLOCK_JoinPicture(&block, &pic, planes, narrow, 2));
    // A block larger than block 0 would write past the joined picture.
    pic.pstBlockTab[1].ulWidth = 8;
    // The line size grows with the width, so that the refusal comes from the size differing from
    // block 0 and not from a source line that is too short.
    pic.pstBlockTab[1].ulLineSize[0] = 8;
    EXPECT_EQ(PLAYER_ERR_PARAM, BLOCK_JoinPicture(&block, &pic, planes, lines, 2));
    // The planes point to a local buffer, which is gone by the time TearDown frees the table.
    for (int b = 0; b < 2; ++b)
        for (int p = 0; p < 3; ++p) pic.pstBlockTab[b].pucPlane[p] = nullptr;
}

TEST_F(BlockTest, GeneratedOneByTwo) { CheckGeneratedLayout(1, 2); }
TEST_F(BlockTest, GeneratedTwoByTwo) { CheckGeneratedLayout(2, 2); }
TEST_F(BlockTest, GeneratedTwoByTwoH265) { CheckGeneratedLayout(2, 2, true); }

// ---- A port fed with a block stream over RTP.

constexpr u8 kVideoPt = 96;

// RTP packets of one access unit, one NAL unit each: a fragmented unit
// would end the frame at its last fragment.
std::vector<Bytes> RtpPackets(const Bytes &au, u32 ulTs, u16 *pusSeq) {
    std::vector<std::pair<size_t, size_t>> nals;
    size_t start = 0;
    bool bOpen = false;
    // Looks for the three-byte start code 00 00 01. A unit's end is known only when the next start
    // code turns up, so the last unit is added after the loop.
    for (size_t i = 0; i + 3 <= au.size();) {
        if (au[i] == 0 && au[i + 1] == 0 && au[i + 2] == 1) {
            if (bOpen) {
                // A four-byte start code is found from its second byte on. Its first zero would
                // stay at the end of the unit before it, so zeros there are dropped.
                size_t end = i;
                while (end > start && au[end - 1] == 0) --end;
                nals.emplace_back(start, end);
            }
            i += 3;
            start = i;
            bOpen = true;
        } else {
            ++i;
        }
    }
    if (bOpen) nals.emplace_back(start, au.size());
    std::vector<Bytes> out;
    for (size_t n = 0; n < nals.size(); ++n) {
        // The counter belongs to the caller and runs on over access units, as a jump would look
        // like lost packets to the receiver.
        const u16 seq = (*pusSeq)++;
        const bool bLast = n + 1 == nals.size();
        // A 12-byte RTP header with its numbers in big-endian order. Only the last packet carries
        // the marker bit, which ends the access unit: its second byte is 0xE0, that of the others
        // 0x60.
        out.push_back(
            Bytes{0x80, static_cast<u8>((bLast ? 0x80 : 0) | kVideoPt), static_cast<u8>(seq >> 8),
                  static_cast<u8>(seq), static_cast<u8>(ulTs >> 24), static_cast<u8>(ulTs >> 16),
                  static_cast<u8>(ulTs >> 8), static_cast<u8>(ulTs), 0x12, 0x34, 0x56, 0x78});
        out.back().insert(out.back().end(), au.begin() + static_cast<long>(nals[n].first),
                          au.begin() + static_cast<long>(nals[n].second));
    }
    return out;
}

// Filled from the player's threads while the test reads it, hence the mutex.
struct Shown {
    std::mutex m;
    std::vector<std::pair<std::pair<u32, u32>, Bytes>> pics;  // size, compact yuv420p
};
Shown *g_shown = nullptr;

void ShownCB(u32, TQPLAYER_PICTURE_DATA_S *d, void *, void *) {
    // Copied row by row without line padding, so that the result can be compared byte for byte
    // with the expected pictures. The copy is made before the lock is taken, which keeps the lock
    // short.
    Bytes yuv;
    for (int p = 0; p < 3; ++p) {
        const u32 w = p == 0 ? d->ulWidth : d->ulWidth / 2;
        const u32 h = p == 0 ? d->ulHeight : d->ulHeight / 2;
        for (u32 r = 0; r < h; ++r) {
            const u8 *row = d->pucData[p] + static_cast<size_t>(r) * d->lLineSize[p];
            yuv.insert(yuv.end(), row, row + w);
        }
    }
    std::lock_guard<std::mutex> lock(g_shown->m);
    g_shown->pics.push_back({{d->ulWidth, d->ulHeight}, std::move(yuv)});
}

// The top-left w x h corner of a yuv420p picture of width W and height H.
Bytes Corner(const u8 *pic, u32 W, u32 H, u32 w, u32 h) {
    Bytes out;
    // The planes follow each other without gaps, U after W * H bytes and V after another quarter.
    const u8 *planes[3] = {pic, pic + W * H, pic + W * H * 5 / 4};
    for (int p = 0; p < 3; ++p) {
        const u32 s = p == 0 ? 0 : 1;
        for (u32 r = 0; r < (h >> s); ++r) {
            const u8 *row = planes[p] + static_cast<size_t>(r) * (W >> s);
            out.insert(out.end(), row, row + (w >> s));
        }
    }
    return out;
}

// Which of the wanted pictures each shown picture of the size equals, in
// order of showing, repeats of one picture counted once; -1 for a picture
// that equals none.
std::vector<int> Matches(const std::vector<std::pair<std::pair<u32, u32>, Bytes>> &pics, u32 w,
                         u32 h, const std::vector<Bytes> &want) {
    std::vector<int> out;
    for (const auto &[size, yuv] : pics) {
        if (size != std::make_pair(w, h)) continue;
        int k = -1;
        for (size_t i = 0; i < want.size() && k < 0; ++i) {
            if (want[i] == yuv) k = static_cast<int>(i);
        }
        // The render side may show a picture more than once, so 0, 0, 1, 2 becomes 0, 1, 2. A
        // picture that equals none stays in the list as -1 and makes the comparison fail.
        if (out.empty() || out.back() != k) out.push_back(k);
    }
    return out;
}

// A 2x2 block stream pushed into a port delivers the joined pictures, from
// the decode thread (callback mode 0) or through the frame queue and the
// render thread (mode 1). Single pictures after it (block 0 alone, without
// its block group) end block mode and play on the port's own decoder.
void PlayBlocksThenSingles(i32 lCallBackMode) {
    sei_test::TempDir out;
    ASSERT_TRUE(RunStreamGen("blocks --rows 2 --cols 2 --out " + out.path()));
    const auto aus = ReadAus(out.path() + "/blocks.aus");
    const Bytes expect = ReadFile(out.path() + "/expect.yuv");
    const u32 bw = 128, bh = 96, w = 2 * bw, h = 2 * bh;
    const size_t frameSize = static_cast<size_t>(w) * h * 3 / 2;
    ASSERT_EQ(aus.size() * frameSize, expect.size());
    std::vector<Bytes> wantJoined, wantTile;
    for (size_t k = 0; k < aus.size(); ++k) {
        const u8 *pic = expect.data() + k * frameSize;
        wantJoined.emplace_back(pic, pic + frameSize);
        // Block 0 fills the top-left corner, so that corner is what block 0 must look like when it
        // is decoded alone.
        wantTile.push_back(Corner(pic, w, h, bw, bh));
    }
    // Block 0 of each access unit without the block-group SEI in front.
    std::vector<Bytes> singles;
    for (const Bytes &au : aus) {
        tagSeiInfoS sei;
        Sei_InitSeiInfo(&sei);
        Sei_Parse(CODEC_H264, au.data(), static_cast<i32>(au.size()), &sei);
        ASSERT_EQ(4u, sei.ulBlockCount);
        // Copied out because the table goes away with Sei_FreeSeiInfo.
        const u32 len0 = sei.pstBlockTab[0].ulLength;
        Sei_FreeSeiInfo(&sei);
        // Skips the start code at the front and searches for the next four-byte one. What precedes
        // it is the first NAL unit, the SEI; the rest up to the end of block 0 is kept.
        size_t at = 4;
        while (at + 4 <= len0 &&
               !(au[at] == 0 && au[at + 1] == 0 && au[at + 2] == 0 && au[at + 3] == 1)) {
            ++at;
        }
        ASSERT_LT(at + 4, len0);
        singles.emplace_back(au.begin() + static_cast<long>(at), au.begin() + len0);
    }

    Shown shown;
    g_shown = &shown;
    ASSERT_TRUE(TQPlayer_Init());
    if (getenv("BLOCK_DEBUG") != nullptr) {
        JQP_SetLogCallBack([](u32 l, u32, u32, const char *, u32, const char *t) {
            fprintf(stderr, "%u %s\n", l, t);
        });
    }
    u32 ulPort = 0;
    ASSERT_TRUE(TQPlayer_AllocPort(&ulPort));
    const TQPLAYER_PAYLOAD_MAP_S astMap[1] = {{kVideoPt, 0, 2, 90000}};
    ASSERT_TRUE(TQPlayer_SetPayloadType(ulPort, 1, astMap));
    ASSERT_TRUE(TQPlayer_SetDecodeVideoMediaDataCB(ulPort, ShownCB, 1, nullptr));
    ASSERT_TRUE(TQPlayer_SetVideoCallBackMode(ulPort, lCallBackMode));
    ASSERT_TRUE(TQPlayer_SetPictureFluency(ulPort, 1));
    ASSERT_TRUE(TQPlayer_OpenInputStream(ulPort, nullptr, 0));
    // In mode 1 the pictures come from the render thread, which needs playing to be started.
    if (lCallBackMode == 1) {
        ASSERT_TRUE(TQPlayer_StartPlay(ulPort, nullptr));
    }
    u16 usSeq = 1;
    u32 ulTs = 0;
    auto push = [&](const Bytes &au) {
        for (const Bytes &pkt : RtpPackets(au, ulTs, &usSeq)) {
            ASSERT_TRUE(TQPlayer_InputMediaData(ulPort, pkt.data(), static_cast<u32>(pkt.size())));
        }
        // 3600 ticks of the 90 kHz clock are 40 ms, the same as the pause below.
        ulTs += 3600;
        // At the stream's own rate, so that the render side shows every picture.
        std::this_thread::sleep_for(std::chrono::milliseconds(40));
    };
    auto waitFor = [&](u32 pw, u32 ph, int last) {
        // Waits up to about 20 seconds for the last picture and returns as soon as it is there.
        for (int i = 0; i < 2000; ++i) {
            {
                std::lock_guard<std::mutex> lock(shown.m);
                const auto m = Matches(shown.pics, pw, ph, pw == w ? wantJoined : wantTile);
                if (!m.empty() && m.back() == last) return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    };
    const int last = static_cast<int>(aus.size()) - 1;
    for (const Bytes &au : aus) push(au);
    // The joined pictures must all be out before the first single one arrives, since that one ends
    // block mode and frees the block tables.
    EXPECT_TRUE(waitFor(w, h, last));
    // Sequence numbers and timestamps simply go on, so to the port this is one stream that changes
    // its layout.
    for (const Bytes &au : singles) push(au);
    EXPECT_TRUE(waitFor(bw, bh, last));
    // The port goes before g_shown is cleared, because its callback uses that pointer. After this
    // the pictures are read without the lock.
    TQPlayer_FreePort(ulPort);
    TQPlayer_Cleanup();
    g_shown = nullptr;

    // The expected order is 0, 1, 2 and so on, with no picture missing, swapped or damaged.
    std::vector<int> all(aus.size());
    for (size_t k = 0; k < aus.size(); ++k) all[k] = static_cast<int>(k);
    // Every picture is shown, in order, and each equals the separately
    // decoded tiles placed side by side (then tile 0 alone).
    EXPECT_EQ(all, Matches(shown.pics, w, h, wantJoined));
    EXPECT_EQ(all, Matches(shown.pics, bw, bh, wantTile));
}

TEST(BlockPort, RenderThreadShowsJoinedPicturesThenSinglePictures) { PlayBlocksThenSingles(1); }
TEST(BlockPort, DecodeThreadDeliversJoinedPicturesThenSinglePictures) { PlayBlocksThenSingles(0); }

}  // namespace
