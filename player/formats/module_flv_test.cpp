/*
 * Feeds hand-built FLV units to the parser and checks the frame bytes, the output record, the
 * return codes and the log text. Feed passes one unit to a parser that lives for the whole test,
 * because configuration from one tag shapes the frames of later ones, and Frame returns the bytes
 * just written. The order of the Feed calls is therefore part of each test. Captured messages go
 * to a list shared by all tests, which is cleared before it is checked again.
 */
#include "player/formats/module_flv.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "player/base/player_os.h"
#include "player/formats/flv_test_support.h"

namespace {

using flv_test::Bytes;
using flv_test::Unit;

std::mutex g_logMutex;
std::vector<std::string> g_logs;

void CaptureLog(u32, u32, u32, const char *, u32, const char *text) {
    std::lock_guard<std::mutex> lock(g_logMutex);
    g_logs.emplace_back(text);
}

// True if at least one message contains the text, so tests need to quote only the part that
// matters.
bool Logged(const std::string &needle) {
    std::lock_guard<std::mutex> lock(g_logMutex);
    for (const auto &l : g_logs) {
        if (l.find(needle) != std::string::npos) return true;
    }
    return false;
}

struct ParserDeleter {
    void operator()(CFlvParser *p) const { FLV_DestroyFlvParser(p); }
};

class FlvTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_logs.clear();
        JQP_SetLogCallBack(CaptureLog);
        parser.reset(FLV_CreateFlvParser());
        // The 0xEE fill makes bytes that the parser failed to write stand out in a comparison.
        buf.assign(FLV_MAX_FRAME_SIZE, 0xEE);
        info = {};
        info.pucData = buf.data();
    }
    void TearDown() override { JQP_SetLogCallBack(nullptr); }

    // Only the length is reset. The other fields keep their values from call to call, which lets
    // tests see what the parser leaves alone.
    u32 Feed(const Bytes &unit) {
        info.ulLen = 0;
        return FLV_UnpacketFlvData(parser.get(), unit.data(), static_cast<u32>(unit.size()), &info);
    }
    Bytes Frame() const { return Bytes(buf.begin(), buf.begin() + info.ulLen); }

    std::unique_ptr<CFlvParser, ParserDeleter> parser;
    Bytes buf;
    FLV_STREAM_INFO_S info{};
};

// The low five bits of the first byte give the NAL type: 7 for the SPS, 8 for the PPS, 5 for the
// key picture and 1 for the plain slice.
const Bytes kSps = {0x67, 0x64, 0x00, 0x1F, 0xAC};
const Bytes kPps = {0x68, 0xEE, 0x3C, 0x80};
const Bytes kIdr = {0x65, 0x88, 0x84, 0x00, 0x33};
const Bytes kSlice = {0x41, 0x9A, 0x02};

// Builds the expected output: each unit behind a four-byte start code, in the order given.
Bytes AnnexB(std::initializer_list<Bytes> nals) {
    Bytes out;
    for (const Bytes &n : nals) {
        out.insert(out.end(), {0, 0, 0, 1});
        out.insert(out.end(), n.begin(), n.end());
    }
    return out;
}

TEST(FlvCheckHeader, Signatures) {
    JQP_SetLogCallBack(CaptureLog);
    const struct {
        const char *text;
        // The signature counts in all capitals or all small letters; mixed case is refused.
        u32 expect;
    } cases[] = {{"FLV\x01", 1}, {"flv\x09", 1}, {"FlV\x01", 0}, {"fLV\x01", 0}, {"XYZ\x01", 0}};
    for (const auto &c : cases) {
        EXPECT_EQ(FLV_CheckHeader(reinterpret_cast<const u8 *>(c.text), 4), c.expect) << c.text;
    }
    g_logs.clear();
    EXPECT_EQ(FLV_CheckHeader(reinterpret_cast<const u8 *>("FL"), 2), 0u);
    EXPECT_TRUE(Logged("Module_flv, Data Buffer Is Null Or Buffer Len Is Zero!"));
    // This test has no fixture, so it must take the callback out itself.
    JQP_SetLogCallBack(nullptr);
}

TEST_F(FlvTest, HeaderUnitAnswers526AndWritesNothing) {
    info.ulLen = 77;
    const Bytes header = flv_test::FileHeader(5);
    // The length of 13 is the nine-byte header plus the four-byte size field behind it. Feed is
    // not used because it would overwrite the 77 that shows the record is untouched.
    EXPECT_EQ(FLV_UnpacketFlvData(parser.get(), header.data(), 13, &info), 526u);
    EXPECT_EQ(info.ulLen, 77u);
    EXPECT_EQ(parser->pstHeader->lVersion, 1);
    EXPECT_EQ(parser->pstHeader->lVideoPresent, 1);
    EXPECT_EQ(parser->pstHeader->lAudioPresent, 1);
    EXPECT_EQ(parser->pstHeader->lHeaderSize, 9);
    const Bytes shortHeader = {'F', 'L', 'V', 1, 5};
    // Five bytes pass the entry check, which asks for four, but not the header parser's nine. The
    // answer is 2, the code for bad arguments, and not 524.
    EXPECT_EQ(Feed(shortHeader), 2u);
    EXPECT_TRUE(Logged("Parse Flv Header Fail, Invalid Param."));
    EXPECT_TRUE(Logged("Module_flv, Parse Flv Header Fail!"));
}

TEST_F(FlvTest, AvcParameterSetsGoOnceBeforeTheNextKeyFrame) {
    info.ulLen = 0;
    // 99 is no codec value, so finding it again proves that the record was not written.
    info.enCodec = 99;
    const Bytes seq = Unit(9, flv_test::AvcConfig(kSps, kPps));
    EXPECT_EQ(FLV_UnpacketFlvData(parser.get(), seq.data(), static_cast<u32>(seq.size()), &info),
              0u);
    EXPECT_EQ(info.ulLen, 0u);
    EXPECT_EQ(info.enCodec, 99u);  // record untouched

    ASSERT_EQ(Feed(Unit(9, flv_test::NaluTag(0x17, {kIdr}), 40)), 0u);
    // The sets stored from the configuration tag are put in front of the first key frame; 0x17
    // means key frame, H.264.
    EXPECT_EQ(Frame(), AnnexB({kSps, kPps, kIdr}));
    EXPECT_EQ(info.enCodec, 3u);
    EXPECT_EQ(info.lFrameType, 0);
    EXPECT_EQ(info.u64TimeStamp, 40u);

    ASSERT_EQ(Feed(Unit(9, flv_test::NaluTag(0x27, {kSlice, kSlice}), 80)), 0u);
    // Both NAL units of the tag come out in one frame, each with its own start code.
    EXPECT_EQ(Frame(), AnnexB({kSlice, kSlice}));
    EXPECT_EQ(info.lFrameType, 1);

    ASSERT_EQ(Feed(Unit(9, flv_test::NaluTag(0x17, {kIdr}), 120)), 0u);
    // The second key frame comes without the sets, as they were already sent.
    EXPECT_EQ(Frame(), AnnexB({kIdr}));
}

TEST_F(FlvTest, TwoByteNalLengths) {
    // The last argument is the length size minus one, so 1 means two-byte lengths. It must agree
    // with the 2 given to NaluTag below, since the parser remembers it from here.
    ASSERT_EQ(Feed(Unit(9, flv_test::AvcConfig(kSps, kPps, 1))), 0u);
    ASSERT_EQ(Feed(Unit(9, flv_test::NaluTag(0x27, {kSlice, kIdr}, 2))), 0u);
    EXPECT_EQ(Frame(), AnnexB({kSlice, kIdr}));
}

TEST_F(FlvTest, HevcSequenceHeaderIsAFrame) {
    const Bytes vps = {0x40, 0x01, 0x0C}, sps = {0x42, 0x01, 0x01, 0x60}, pps = {0x44, 0x01, 0xC1};
    ASSERT_EQ(Feed(Unit(9, flv_test::HevcConfig(vps, sps, pps))), 0u);
    // Unlike H.264, the H.265 configuration comes out at once as a key frame, and the next picture
    // follows without it.
    EXPECT_EQ(Frame(), AnnexB({vps, sps, pps}));
    EXPECT_EQ(info.enCodec, 8u);
    EXPECT_EQ(info.lFrameType, 0);
    const Bytes idr = {0x26, 0x01, 0xAF, 0x10};
    ASSERT_EQ(Feed(Unit(9, flv_test::NaluTag(0x1C, {idr}))), 0u);
    EXPECT_EQ(Frame(), AnnexB({idr}));
}

TEST_F(FlvTest, AacConfigAndAdtsFrame) {
    // AAC LC (2), 44.1 kHz (index 4), stereo.
    ASSERT_EQ(Feed(Unit(8, {0xAF, 0, 0x12, 0x10})), 0u);
    EXPECT_EQ(info.ulLen, 0u);
    // The configuration tag sets the codec although it gives no frame.
    EXPECT_EQ(info.enCodec, 2u);
    Bytes raw(100, 0x5A);
    Bytes data = {0xAF, 1};
    data.insert(data.end(), raw.begin(), raw.end());
    info.lFrameType = 7;
    ASSERT_EQ(Feed(Unit(8, data)), 0u);
    // 100 raw bytes plus a seven-byte ADTS header.
    ASSERT_EQ(info.ulLen, 107u);
    const Bytes f = Frame();
    EXPECT_EQ(f[0], 0xFF);
    EXPECT_EQ(f[1], 0xF1);
    EXPECT_EQ(f[2] >> 6, 1);          // profile LC - 1
    EXPECT_EQ((f[2] >> 2) & 0xF, 4);  // 44.1 kHz
    // The channel count is split over two bytes: its top bit ends byte 2 and its low two bits
    // start byte 3.
    EXPECT_EQ(((f[2] & 1) << 2) | (f[3] >> 6), 2);
    // The 13-bit frame length covers the header too and spans three bytes: 107 is stored as 0, 13
    // and 3, and 13 * 8 + 3 = 107.
    EXPECT_EQ(((f[3] & 3) << 11) | (f[4] << 3) | (f[5] >> 5), 107);
    EXPECT_EQ(Bytes(f.begin() + 7, f.end()), raw);
    EXPECT_EQ(info.lFrameType, 7);  // audio leaves the frame type alone
}

TEST_F(FlvTest, AacConfigBelongsToItsParser) {
    std::unique_ptr<CFlvParser, ParserDeleter> other(FLV_CreateFlvParser());
    ASSERT_EQ(Feed(Unit(8, {0xAF, 0, 0x12, 0x10})), 0u);  // LC 44.1 kHz stereo
    const Bytes cfg = Unit(8, {0xAF, 0, 0x15, 0x88});     // LC 8 kHz mono
    ASSERT_EQ(FLV_UnpacketFlvData(other.get(), cfg.data(), static_cast<u32>(cfg.size()), &info),
              0u);
    ASSERT_EQ(Feed(Unit(8, {0xAF, 1, 0x21, 0x22})), 0u);
    // The rate index must still be 4, for 44.1 kHz. If the configuration were shared, the other
    // parser's 8 kHz would appear here.
    EXPECT_EQ((buf[2] >> 2) & 0xF, 4);
}

TEST_F(FlvTest, G711Tags) {
    const struct {
        uint8_t flags;
        u32 codec;
    } cases[] = {{0x72, 5}, {0x82, 0}};
    // The high four bits of the flags give the format, 7 for A-law and 8 for mu-law. Of the 161
    // bytes only the flags byte is dropped, and no header is added.
    for (const auto &c : cases) {
        Bytes data(161, 0x33);
        data[0] = c.flags;
        ASSERT_EQ(Feed(Unit(8, data)), 0u);
        EXPECT_EQ(info.ulLen, 160u);
        EXPECT_EQ(info.enCodec, c.codec);
    }
}

TEST_F(FlvTest, TimestampAndFrameTypes) {
    // The stamp exceeds 24 bits, so its top byte, 1, has to travel in the extension field. Frame
    // type 3 in 0x37 is neither key nor inter and comes out as 2.
    ASSERT_EQ(Feed(Unit(9, flv_test::NaluTag(0x37, {kSlice}), 0x1FFFFFF)), 0u);
    EXPECT_EQ(info.u64TimeStamp, 0x1FFFFFFu);
    EXPECT_EQ(info.lFrameType, 2);
}

TEST_F(FlvTest, RefusedUnits) {
    Bytes overLong = flv_test::AvcConfig(Bytes(40, 0x67), kPps);
    // Five bytes of video tag header and six of the configuration record come before the SPS
    // length, so index 11 is its high byte: 40 becomes 0x7F28.
    overLong[11] = 0x7F;  // SPS length far beyond the tag
    Bytes hugeNal = flv_test::NaluTag(0x27, {kSlice});
    // The four-byte NAL length starts after the five bytes of tag header; its top byte turns 3
    // into 0x7F000003.
    hugeNal[5] = 0x7F;  // NAL length beyond the tag
    const struct {
        const char *name;
        Bytes unit;
        u32 expect;
        const char *log;
    } cases[] = {
        {"prev size off by one", Unit(9, flv_test::NaluTag(0x27, {kSlice}), 0, 1), 524,
         "Module_flv, Parse Flv Data Fail!"},
        {"DataSize 0", Unit(8, {}), 524, "Invalid DataSize"},
        {"DataSize 1", Unit(8, {0x72}), 524, "Invalid DataSize"},
        {"unknown type", Unit(7, {1, 2, 3}), 524, "Module_flv, Unknown Tag Type[0x7]."},
        {"sound format 2", Unit(8, {0x22, 1, 2}), 524, "Module_flv, Parse Flv Data Fail!"},
        {"AVC packet type 2", Unit(9, {0x17, 2, 0, 0, 0, 1}), 524,
         "Module_flv, Parse Flv Data Fail!"},
        {"AAC packet type 3", Unit(8, {0xAF, 3, 1}), 524, "Module_flv, Parse Flv Data Fail!"},
        {"SPS beyond tag", Unit(9, overLong), 524, "ParseAvcDecoderConfig Fail"},
        {"NAL beyond tag", Unit(9, hugeNal), 524,
         "ParseH264Nalu Fail, _nMediaLen and nNaluLen Too long"},
        {"short AAC config", Unit(8, {0xAF, 0, 0x12}), 524, "ParseAacConfig Fail"},
        {"truncated", Bytes{'F', 'L', 'V', 9, 0, 0, 9, 0, 0, 0, 0, 0, 0, 0, 0x27, 1, 0, 0}, 524,
         "Parse Flv Data Fail"},
    };
    // All cases end in 524 but at different checks, which the log text tells apart. The truncated
    // unit has 15 bytes from its type byte on, where its data size of 9 needs 24.
    for (const auto &c : cases) {
        // Without this, a message from an earlier case could satisfy the check of a later one.
        g_logs.clear();
        EXPECT_EQ(Feed(c.unit), c.expect) << c.name;
        EXPECT_TRUE(Logged(c.log)) << c.name;
    }
    // The parser stays usable.
    ASSERT_EQ(Feed(Unit(8, {0x72, 1, 2, 3})), 0u);
    EXPECT_EQ(info.ulLen, 3u);
}

TEST_F(FlvTest, ScriptDataAndMissingOutput) {
    ASSERT_EQ(Feed(Unit(18, {2, 0, 10, 'o', 'n', 'M', 'e', 't', 'a', 'D', 'a', 't', 'a'})), 0u);
    // Script data succeed with codec 9, the value for no codec, and length 0.
    EXPECT_EQ(info.enCodec, 9u);
    EXPECT_EQ(info.ulLen, 0u);
    EXPECT_TRUE(Logged("ParseFlvData Fail, Invalid Header type: [0x12]."));
    info.pucData = nullptr;
    const Bytes u = Unit(8, {0x72, 1, 2});
    EXPECT_EQ(FLV_UnpacketFlvData(parser.get(), u.data(), static_cast<u32>(u.size()), &info), 2u);
    EXPECT_TRUE(Logged("Module_flv, PstStreamInfo PchData Is Null!"));
    // Three bytes are refused by the length check before the type at index 3 is read.
    EXPECT_EQ(FLV_UnpacketFlvData(parser.get(), u.data(), 3, &info), 2u);
    FLV_DestroyFlvParser(nullptr);
}

TEST_F(FlvTest, LargeVideoTagEnlargesBuffers) {
    Bytes big(1500000, 0x11);
    big[0] = 0x41;
    ASSERT_EQ(Feed(Unit(9, flv_test::NaluTag(0x27, {big}))), 0u);
    // Each four-byte length is replaced by a four-byte start code, so only the NAL unit and its
    // start code are counted.
    EXPECT_EQ(info.ulLen, big.size() + 4);
    Bytes tooBig(FLV_MAX_FRAME_SIZE, 0x22);
    // The tag's own nine bytes push the data size past the frame limit, so it is refused from its
    // header alone.
    EXPECT_EQ(Feed(Unit(9, flv_test::NaluTag(0x27, {tooBig}))), 524u);
}

}  // namespace
