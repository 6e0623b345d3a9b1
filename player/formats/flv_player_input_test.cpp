// FLV units through the player's stream parsing: frames reach the port's
// current frame with 90 kHz time stamps; units without a frame answer 526.
#include <gtest/gtest.h>

#include "player/core/net_recv.h"
#include "player/core/player_manager.h"
#include "player/core/stream_formats.h"
#include "player/formats/flv_test_support.h"

namespace {

using flv_test::Bytes;

// Stands in for a port set up by the player: the zeroed record has no parser at first, and the
// frame buffer is lent to it for as long as the struct lives.
struct FlvPort {
    tagPlayerPortS *p = new tagPlayerPortS{};
    Bytes frame = Bytes(PLAYER_FRAME_BUF_SIZE);
    FlvPort() {
        p->recv.pcFrameDataAddr = frame.data();
        p->recv.ulFrameDataSize = static_cast<u32>(frame.size());
    }
    // The parser hangs on the port record, so it is released while that record still exists.
    ~FlvPort() {
        Player_ReleaseFlvParser(p);
        delete p;
    }
    u32 Parse(const Bytes &u) {
        return Player_ParseStream(u.data(), static_cast<u32>(u.size()), p);
    }
};

TEST(FlvPlayerInput, FramesAndUnitsWithoutFrames) {
    FlvPort port;
    const Bytes sps = {0x67, 0x42, 0, 0x1E}, pps = {0x68, 0xCE, 0x38, 0x80},
                idr = {0x65, 0x88, 0x84};
    EXPECT_EQ(port.Parse(flv_test::FileHeader()), 526u);
    EXPECT_NE(port.p->recv.pvFlvParser, nullptr);
    EXPECT_EQ(port.Parse(flv_test::Unit(18, {2, 0, 1, 'x'})), 526u);
    EXPECT_EQ(port.Parse(flv_test::Unit(9, flv_test::AvcConfig(sps, pps))), 526u);
    ASSERT_EQ(port.Parse(flv_test::Unit(9, flv_test::NaluTag(0x17, {idr}), 1000)), 0u);
    // A reference, so the checks after the audio units see the record as the latest parse left it.
    const PLAYER_CUR_FRAME_S &cur = port.p->recv.stFrame;
    EXPECT_EQ(cur.enCodec, 3u);
    EXPECT_EQ(cur.lFrameType, 0);
    // Tag times are milliseconds: 1000 ms * 90 ticks = 90000.
    EXPECT_EQ(cur.u64TimeStamp, 90000u);
    // SPS, PPS and IDR each gain four bytes in front: 8 + 8 + 7 = 23.
    EXPECT_EQ(cur.ulLen, 4u + 4 + 4 + 4 + 4 + 3);
    EXPECT_EQ(cur.pucData, port.frame.data());
    // An AAC configuration completes no frame; a raw frame does.
    EXPECT_EQ(port.Parse(flv_test::Unit(8, {0xAF, 0, 0x12, 0x10})), 526u);
    ASSERT_EQ(port.Parse(flv_test::Unit(8, {0xAF, 1, 9, 9, 9}, 2000)), 0u);
    EXPECT_EQ(cur.enCodec, 2u);
    // Three payload bytes plus seven, the size of an ADTS header without CRC.
    EXPECT_EQ(cur.ulLen, 10u);
    EXPECT_EQ(cur.u64TimeStamp, 180000u);
    EXPECT_EQ(port.Parse(flv_test::Unit(8, {0x22, 1, 2})), 524u);
    EXPECT_EQ(port.p->recv.ulParseKind, static_cast<u32>(PLAYER_PARSE_FLV));
}

}  // namespace
