#include "player/core/module_sei.h"

#include <gtest/gtest.h>

#include "player/core/codec.h"
#include "player/core/module_sei_test_support.h"

namespace {

using namespace sei_test;

class SeiTest : public ::testing::Test {
protected:
    void SetUp() override { Sei_InitSeiInfo(&info); }
    void TearDown() override { Sei_FreeSeiInfo(&info); }
    u32 Parse(const Bytes &frame, u32 codec = CODEC_H264) {
        return Sei_Parse(codec, frame.data(), static_cast<i32>(frame.size()), &info);
    }
    LogCapture logs;
    tagSeiInfoS info;
};

Bytes RandBody(u32 v, u8 major = 3, u8 minor = 0) { return Cat({{major, minor}, Be32(v)}); }

TEST_F(SeiTest, ArgumentsAndCodecs) {
    const Bytes f = H264Slice(true);
    EXPECT_EQ(PLAYER_ERR_NOT_SUPPORT, Sei_Parse(CODEC_JPEG, f.data(), 10, &info));
    EXPECT_EQ(PLAYER_ERR_PARAM, Sei_Parse(CODEC_H264, nullptr, 10, &info));
    EXPECT_EQ(PLAYER_ERR_PARAM, Sei_Parse(CODEC_H264, f.data(), 0, &info));
    EXPECT_EQ(PLAYER_ERR_PARAM, Sei_Parse(CODEC_H265, f.data(), 10, nullptr));
}

TEST_F(SeiTest, SliceFirstSetsNothing) {
    info.ulFlags = 0xFFF;
    EXPECT_EQ(0u, Parse(H264Slice(true)));
    EXPECT_EQ(0u, info.ulFlags);
    EXPECT_EQ(0u, info.ulStripLen);
}

TEST_F(SeiTest, RandomValueAndStripLength) {
    const Bytes sei = H264Container(20, RandBody(0xA1B2C3D4));
    EXPECT_EQ(0u, Parse(Cat({sei, H264Slice(true)})));
    EXPECT_EQ(SEI_FLAG_RAND, info.ulFlags);
    EXPECT_EQ(0xA1B2C3D4u, info.ulRandValue);
    EXPECT_EQ(sei.size(), info.ulStripLen);

    // A three-byte start code: parsed, but not stripped.
    Bytes sei3(sei.begin() + 1, sei.end());
    EXPECT_EQ(0u, Parse(Cat({sei3, H264Slice(true)})));
    EXPECT_EQ(SEI_FLAG_RAND, info.ulFlags);
    EXPECT_EQ(0u, info.ulStripLen);

    EXPECT_EQ(PLAYER_ERR_PARAM,
              Parse(Cat({H264Container(20, RandBody(1, 2, 0)), H264Slice(true)})));
    EXPECT_EQ(0u, info.ulFlags);
    EXPECT_TRUE(LogCapture::Has("Sei_ScrambleRandParse Failed, Unknown ver2.0"));
}

TEST_F(SeiTest, ContainerWithoutTrailingByteIsRejected) {
    Bytes sei = H264Container(20, RandBody(5), false);
    sei.push_back(0x11);
    EXPECT_EQ(PLAYER_ERR_PARAM, Parse(Cat({sei, H264Slice(true)})));
    EXPECT_EQ(0u, info.ulFlags);
    EXPECT_TRUE(LogCapture::Has("Sei_Parse_Type_V2 Failed, Sei (Len:7) Data Not Complete"));
}

TEST_F(SeiTest, SizeField) {
    struct Case {
        Bytes bytes;
        i32 remain;
        u32 ret, size, count;
    } cases[] = {
        {{0xFF, 0xFF, 0x05}, 600, 0, 515, 3},        {{0x07}, 8, 0, 7, 1},
        {{0x07}, 7, PLAYER_ERR_PARAM, 0, 0},  // body would run past the data
        {{0x00}, 8, PLAYER_ERR_PARAM, 0, 0},         {{0xFF, 0xFF}, 2, PLAYER_ERR_PARAM, 0, 0},
        {{0xFF, 0x01}, 257, PLAYER_ERR_PARAM, 0, 0},
    };
    for (const auto &c : cases) {
        Bytes buf = c.bytes;
        buf.resize(std::max<size_t>(buf.size(), static_cast<size_t>(c.remain)), 0x22);
        u32 size = 99, count = 99;
        EXPECT_EQ(c.ret, Sei_MathSeiLen(buf.data(), c.remain, &size, &count));
        EXPECT_EQ(c.size, size);
        EXPECT_EQ(c.count, count);
    }
}

TEST_F(SeiTest, KeyMaterialLimits) {
    Bytes key(130, 0x33);
    EXPECT_EQ(0u, Parse(Cat({H264Container(36, key), H264Slice(true)})));
    EXPECT_EQ(SEI_FLAG_KEYM, info.ulFlags);
    EXPECT_EQ(130, info.lKeyMLen);
    EXPECT_EQ(0x33, info.aucKeyM[129]);

    key.push_back(0x44);
    EXPECT_EQ(PLAYER_ERR_PARAM, Parse(Cat({H264Container(36, key), H264Slice(true)})));
    EXPECT_EQ(0u, info.ulFlags);
    EXPECT_TRUE(LogCapture::Has("Sei_ScrambleKeyMParse Failed, KeyM Len[132] out of Max[132]."));

    EXPECT_EQ(0u, Parse(Cat({H264Container(37, Bytes(62, 1)), H264Slice(true)})));
    EXPECT_EQ(SEI_FLAG_FILE_KEYM, info.ulFlags);
    EXPECT_EQ(PLAYER_ERR_PARAM, Parse(Cat({H264Container(37, Bytes(63, 1)), H264Slice(true)})));
    EXPECT_TRUE(LogCapture::Has("Sei_FileKeyMRsaParse Failed, KeyM Len[64] out of Max[64]"));
}

TEST_F(SeiTest, DebugWithLittleEndianSizeIsStripped) {
    Bytes body(300, 0x11);
    const Bytes unit = Cat({kSc4, {0x06, 25, 0x2C, 0x01}, body, {0x80}});
    const Bytes second = H264Container(20, RandBody(9));
    Parse(Cat({unit, second, H264Slice(true)}));
    EXPECT_EQ(unit.size() + second.size(), info.ulStripLen);
    EXPECT_NE(0u, info.ulFlags & SEI_FLAG_DEBUG);
    EXPECT_NE(0u, info.ulFlags & SEI_FLAG_RAND);

    // Standard size coding: the body is kept unchanged.
    Parse(Cat({H264Sei(25, {0x00, 0x00, 0x03, 0x01}), H264Slice(true)}));
    EXPECT_EQ(4, info.lDebugLen);
    EXPECT_EQ(0x03, info.pucDebugBuf[2]);
}

TEST_F(SeiTest, EmulationPreventionRemoval) {
    struct Case {
        Bytes in, out;
    } cases[] = {
        {{0x00, 0x00, 0x03, 0x01}, {0x00, 0x00, 0x01}},
        {{0x00, 0x00, 0x03, 0x00, 0x00, 0x03}, {0x00, 0x00, 0x00, 0x00}},
        {{0x00, 0x00, 0x03, 0x03}, {0x00, 0x00, 0x03}},
        {{0x00, 0x03, 0x00}, {0x00, 0x03, 0x00}},
    };
    for (const auto &c : cases) {
        i32 len = 0;
        ASSERT_EQ(0u, Sei_RemoveEmulation(c.in.data(), static_cast<i32>(c.in.size()), &info, &len));
        EXPECT_EQ(c.out, Bytes(info.pucWorkBuf, info.pucWorkBuf + len));
    }
}

TEST_F(SeiTest, PayloadTypesOfH264) {
    // ucode: mode 2, flag 1, level 2; the untouched bits 0, 4, 5 stay.
    info.ucUcodeState = 0x31;
    Parse(Cat({H264Sei(33, {0x52}), H264Sei(34, Cat({Be16(5000), Be16(4000), Be16(4500)})),
               H264Sei(26, Bytes(40, 0x77)), H264Slice(true)}));
    EXPECT_EQ(SEI_FLAG_UCODE | SEI_FLAG_FISHEYE | SEI_FLAG_WATERMARK, info.ulFlags);
    EXPECT_EQ(0x31 | (2 << 1) | (1 << 3) | (2 << 6), info.ucUcodeState);
    EXPECT_EQ(5000, info.usFishCenterX);
    EXPECT_EQ(4000, info.usFishCenterY);
    EXPECT_EQ(4500u, info.ulFishRadius);
    EXPECT_EQ(40, info.lWatermarkLen);
    EXPECT_EQ(0x77, info.aucWatermark[31]);

    // Voice location and position text in the container.
    const Bytes pos = Cat({{1}, Be32(0x01020304), Be32(4), {0x00, 'A', 0x4E, 0x2D}});
    Parse(Cat({H264Container(25, Be16(0xFFFE)), H264Container(19, pos), H264Slice(true)}));
    EXPECT_EQ(SEI_FLAG_VOICE | SEI_FLAG_POSITION, info.ulFlags);
    EXPECT_EQ(-2, info.sVoiceLocation);
    EXPECT_EQ(0x01020304u, info.ulPosValue);
    ASSERT_NE(nullptr, info.pulPosText);
    EXPECT_EQ(u32('A'), info.pulPosText[0]);
    EXPECT_EQ(0x4E2Du, info.pulPosText[1]);
    EXPECT_EQ(0u, info.pulPosText[2]);
}

TEST_F(SeiTest, LengthsFromTheStreamAreChecked) {
    // Position text longer than its body, a version other than 1.
    Parse(Cat({H264Container(19, Cat({{1}, Be32(1), Be32(400), {0, 'A'}})), H264Slice(true)}));
    EXPECT_EQ(0u, info.ulFlags);
    Parse(Cat({H264Container(19, Cat({{2}, Be32(1), Be32(0)})), H264Slice(true)}));
    EXPECT_TRUE(LogCapture::Has("Sei_PosInfoParse fail, Pos_version(2) Is Not True"));
    // Fisheye body too short for its three values: the flag stands, the
    // values stay.
    info.usFishCenterX = 77;
    Parse(Cat({H264Sei(34, {1, 2}), H264Slice(true)}));
    EXPECT_EQ(SEI_FLAG_FISHEYE, info.ulFlags);
    EXPECT_EQ(77, info.usFishCenterX);
    // Block group with more lengths than its body holds, or lengths past the frame.
    Parse(Cat({H264Container(35, {3, 0, 0, 0, 10}), H264Slice(true)}));
    EXPECT_EQ(0u, info.ulFlags);
    Parse(Cat({H264Container(35, Cat({{2}, Be32(0), Be32(100000)})), H264Slice(true)}));
    EXPECT_EQ(0u, info.ulFlags);
    // Voice location with one byte.
    Parse(Cat({H264Container(25, {1}), H264Slice(true)}));
    EXPECT_EQ(SEI_FLAG_VOICE, info.ulFlags);
}

// Each second-generation payload sets its flag once read; voice location
// and the analysis lists set theirs even when the read fails, a single
// block sets none.
TEST_F(SeiTest, SecondGenerationFlagsOnReadAndOnFailure) {
    const struct {
        u8 sub;
        Bytes good, bad;
        u32 flag;
        bool flagOnFailure;
    } cases[] = {
        {19, Cat({{1}, Be32(1), Be32(0)}), Cat({{2}, Be32(1), Be32(0)}), SEI_FLAG_POSITION, false},
        {20, RandBody(1), RandBody(1, 2, 0), SEI_FLAG_RAND, false},
        {25, Be16(5), {1}, SEI_FLAG_VOICE, true},
        {32, {0}, {}, SEI_FLAG_IVA_RESULT, true},
        {33, {0}, {}, SEI_FLAG_IVA_RULE, true},
        {34, {0, 0, 0, 0, 0, 0, 1, 1}, {}, 0, false},
        {35, Cat({{1}, Be32(0)}), {3, 0, 0, 0, 10}, SEI_FLAG_BLOCK_GROUP, false},
        {36, {1, 2, 3}, Bytes(SEI_KEYM_SIZE, 0), SEI_FLAG_KEYM, false},
        {37, {1, 2}, Bytes(SEI_FILE_KEYM_SIZE, 0), SEI_FLAG_FILE_KEYM, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(static_cast<int>(c.sub));
        EXPECT_EQ(0u, Parse(Cat({H264Container(c.sub, c.good), H264Slice(true)})));
        EXPECT_EQ(c.flag, info.ulFlags);
        EXPECT_NE(0u, Parse(Cat({H264Container(c.sub, c.bad), H264Slice(true)})));
        EXPECT_EQ(c.flagOnFailure ? c.flag : 0u, info.ulFlags);
    }
}

TEST_F(SeiTest, H265FisheyeFlagStandsOnBadSize) {
    info.usFishCenterX = 11;
    info.usFishCenterY = 12;
    info.ulFishRadius = 13;
    const Bytes bad = Cat({kSc4, {0x4E, 0x01, 231, 0x00}});
    Bytes slice = Cat({kSc4, {0x26, 0x01}, Bytes(30, 0x44)});
    Parse(Cat({bad, slice}), CODEC_H265);
    EXPECT_EQ(SEI_FLAG_FISHEYE, info.ulFlags);
    EXPECT_EQ(11, info.usFishCenterX);
    EXPECT_EQ(12, info.usFishCenterY);
    EXPECT_EQ(13u, info.ulFishRadius);
    EXPECT_EQ(0u, info.ulStripLen);

    Parse(Cat({H265Container(20, RandBody(42)), slice}), CODEC_H265);
    EXPECT_EQ(SEI_FLAG_RAND, info.ulFlags);
    EXPECT_EQ(42u, info.ulRandValue);
}

TEST_F(SeiTest, UnknownTypesAreLoggedOncePerHundred) {
    const Bytes frame = Cat({H264Sei(99, {1, 2}), H264Slice(true)});
    for (int i = 0; i < 201; ++i) {
        Parse(frame);
    }
    EXPECT_EQ(1,
              LogCapture::Count("Sei_H264_Parse Failed, Unknown Sei Value Type[0x63], Count:[1]."));
    EXPECT_EQ(
        1, LogCapture::Count("Sei_H264_Parse Failed, Unknown Sei Value Type[0x63], Count:[101]."));
    EXPECT_EQ(
        1, LogCapture::Count("Sei_H264_Parse Failed, Unknown Sei Value Type[0x63], Count:[201]."));
    EXPECT_FALSE(
        LogCapture::Has("Sei_H264_Parse Failed, Unknown Sei Value Type[0x63], Count:[2]."));
}

Bytes TargetList(u16 count, const std::vector<u32> &attLens, u32 header2 = 7) {
    Bytes out = Cat({Be32(1), Be32(header2), Be16(count), Be16(200)});
    for (u32 a : attLens) {
        Bytes t = Cat({Be32(0x11), Be32(0x22), Be16(1), Be16(2), Be16(3), Be16(4), Be32(5), Be32(6),
                       Be32(7), Be32(a), Be32(9)});
        t.insert(t.end(), a, 0xAB);
        out.insert(out.end(), t.begin(), t.end());
    }
    return out;
}

TEST_F(SeiTest, AnalysisListsInOneFrame) {
    Bytes rules = Cat({Be32(1), Be32(7), Be16(1), Be16(400)});
    rules.resize(12 + 108, 0);
    Parse(
        Cat({H264Container(32, TargetList(2, {4, 0})), H264Container(33, rules), H264Slice(true)}));
    EXPECT_EQ(SEI_FLAG_IVA_RESULT | SEI_FLAG_IVA_RULE, info.ulFlags);
    EXPECT_EQ(2u, info.stIvaInfo.ulDataVersion);
    EXPECT_EQ(1u, info.stIvaInfo.bTargetValid);
    EXPECT_EQ(1u, info.stIvaInfo.bRuleValid);
    EXPECT_EQ(4u, info.stIvaInfo.Attlen);
}

// Two blocks: block 0 carries the group and its position, block 1 its own
// position; the scan must jump to block 1 and read it.
TEST_F(SeiTest, MultiBlockScanVisitsEveryBlock) {
    const Bytes pos1 = H264Container(34, Cat({Be32(9), {1, 2, 1, 2}}));
    const Bytes block1 = Cat({pos1, H264Slice(true, 60)});
    const u32 ulL1 = static_cast<u32>(block1.size());
    const Bytes group = H264Container(35, Cat({{2}, Be32(0), Be32(ulL1)}));
    const Bytes pos0 = H264Container(34, Cat({Be32(9), {1, 2, 1, 1}}));
    const Bytes block0 = Cat({group, pos0, H264Slice(true, 50)});
    const Bytes frame = Cat({block0, block1});
    Parse(frame);
    EXPECT_EQ(SEI_FLAG_BLOCK_GROUP, info.ulFlags);
    ASSERT_EQ(2u, info.ulBlockCount);
    EXPECT_EQ(0u, info.pstBlockTab[0].ulOffset);
    EXPECT_EQ(frame.size() - ulL1, info.pstBlockTab[0].ulLength);
    EXPECT_EQ(block0.size(), info.pstBlockTab[1].ulOffset);
    EXPECT_EQ(ulL1, info.pstBlockTab[1].ulLength);
    EXPECT_EQ(2u, info.pstBlockTab[1].usColumn);
    EXPECT_EQ(2u, info.ulNextBlockIndex);
    EXPECT_EQ(group.size() + pos0.size(), info.ulStripLen);

    // Without block 1's position SEI the scan does not go back: it ends.
    const Bytes bare1 = Cat({H264Slice(true, 60), H264Container(20, RandBody(3))});
    const Bytes group2 =
        H264Container(35, Cat({{2}, Be32(0), Be32(static_cast<u32>(bare1.size()))}));
    Parse(Cat({group2, pos0, H264Slice(true, 50), bare1}));
    EXPECT_EQ(SEI_FLAG_BLOCK_GROUP, info.ulFlags);
    EXPECT_EQ(1u, info.ulNextBlockIndex);
}

TEST_F(SeiTest, BlockIndexRunsAlongRows) {
    const Bytes group = H264Container(35, Cat({{4}, Be32(0), Be32(10), Be32(10), Be32(10)}));
    // Row 2, column 1 of a 2 x 2 layout is the third block.
    const Bytes pos = H264Container(34, Cat({Be32(1), {2, 2, 2, 1}}));
    Parse(Cat({group, pos, H264Slice(true, 50)}));
    ASSERT_EQ(4u, info.ulBlockCount);
    EXPECT_EQ(2u, info.pstBlockTab[2].usRow);
    EXPECT_EQ(1u, info.pstBlockTab[2].usColumn);
    EXPECT_EQ(3u, info.ulNextBlockIndex);

    // Layouts that do not match the group, or above four blocks.
    Parse(Cat({group, H264Container(34, Cat({Be32(1), {1, 3, 1, 1}})), H264Slice(true)}));
    EXPECT_TRUE(LogCapture::Has("Sei_MutiBlockParse Fail, Blocks Number Out Of Range"));
}

}  // namespace

namespace {

// The generator's first access unit carries every SEI kind; the values are
// those it lists in its expect.json.
TEST_F(SeiTest, GeneratedStreamsSetEveryFlag) {
    for (const bool h265 : {false, true}) {
        TempDir out;
        ASSERT_TRUE(RunStreamGen(std::string("sei --codec ") + (h265 ? "h265" : "h264") +
                                 " --out " + out.path()));
        const auto aus = ReadAus(out.path() + "/sei.aus");
        ASSERT_FALSE(aus.empty());
        Sei_FreeSeiInfo(&info);
        Sei_InitSeiInfo(&info);
        Parse(aus[0], h265 ? CODEC_H265 : CODEC_H264);
        u32 want = SEI_FLAG_UCODE | SEI_FLAG_FISHEYE | SEI_FLAG_VOICE | SEI_FLAG_IVA_RESULT |
                   SEI_FLAG_IVA_RULE | SEI_FLAG_KEYM | SEI_FLAG_RAND | SEI_FLAG_FILE_KEYM |
                   SEI_FLAG_POSITION | SEI_FLAG_BLOCK_GROUP;
        if (!h265) {
            want |= SEI_FLAG_DEBUG | SEI_FLAG_WATERMARK;
        }
        EXPECT_EQ(want, info.ulFlags) << (h265 ? "h265" : "h264");
        EXPECT_EQ(0x5EED1234u, info.ulRandValue);
        EXPECT_EQ(-321, info.sVoiceLocation);
        EXPECT_EQ(0x01020304u, info.ulPosValue);
        ASSERT_NE(nullptr, info.pulPosText);
        EXPECT_EQ(0x5317u, info.pulPosText[4]);
        EXPECT_EQ(128, info.lKeyMLen);
        EXPECT_EQ(60, info.lFileKeyMLen);
        EXPECT_EQ(77u, info.ulBlockSeq);
        EXPECT_EQ(1u, info.ulBlockCount);
        EXPECT_EQ(5000, info.usFishCenterX);
        EXPECT_EQ(4500u, info.ulFishRadius);
        EXPECT_EQ((2 << 1) | (1 << 3) | (2 << 6), info.ucUcodeState);
        EXPECT_EQ(1u, info.stIvaInfo.bTargetValid);
        EXPECT_EQ(4u, info.stIvaInfo.Attlen);
        EXPECT_EQ(1u, info.stIvaInfo.bRuleValid);
        if (!h265) {
            EXPECT_EQ(0x5F, info.aucWatermark[31]);
            EXPECT_EQ(14, info.lDebugLen);
            EXPECT_GT(info.ulStripLen, 0u);
        }
    }
}

}  // namespace
