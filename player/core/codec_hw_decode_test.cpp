// Hardware decoding path over the platform session: parameter sets, start
// code rewriting and the units that give no picture.
#include <gtest/gtest.h>

#include <cstring>

#include "player/core/codec_hw_decode.h"
#include "player/core/codec_test_support.h"

using namespace codec_test;

namespace {

// Gives the unit a four-byte start code of its own, whatever the file had, and strips trailing
// zeros, which would otherwise be counted into the unit's length. The loop stops at five bytes, so
// one byte of the unit is left.
std::vector<u8> Unit(const std::vector<u8> &d, const Nal &n) {
    std::vector<u8> v = {0, 0, 0, 1};
    v.insert(v.end(), d.begin() + static_cast<long>(n.start), d.begin() + static_cast<long>(n.end));
    while (v.size() > 5 && v.back() == 0) v.pop_back();
    return v;
}

u32 BigEndian(const u8 *p) {
    return (static_cast<u32>(p[0]) << 24) | (static_cast<u32>(p[1]) << 16) |
           (static_cast<u32>(p[2]) << 8) | p[3];
}

// The planes can be read by the CPU only between lock and unlock, so the digest is taken inside
// that pair.
std::string Md5Of(VtPixelBuffer *pb) {
    VtPixelBufferLockBaseAddress(pb, 0);
    std::string m = Md5Nv12(
        VtPixelBufferGetBaseAddressOfPlane(pb, 0), VtPixelBufferGetBytesPerRowOfPlane(pb, 0),
        VtPixelBufferGetBaseAddressOfPlane(pb, 1), VtPixelBufferGetBytesPerRowOfPlane(pb, 1),
        static_cast<int>(VtPixelBufferGetWidth(pb)), static_cast<int>(VtPixelBufferGetHeight(pb)));
    VtPixelBufferUnlockBaseAddress(pb, 0);
    return m;
}

// Decodes one access unit cut from an encoded stream and compares it with the reference digest,
// then decodes the same bytes again on the live session.
TEST(HwDecodeTest, ParameterSetsThenTwoSliceIdr) {
    TempDir dir;
    std::string file = dir.File("s.264");
    ASSERT_TRUE(
        Ffmpeg("-f lavfi -i testsrc2=size=320x240:rate=25 -frames:v 2 -c:v libx264 "
               "-bf 0 -x264-params slices=2 -f h264",
               file));
    std::vector<std::string> ref = FrameMd5(file);
    std::vector<u8> d = ReadAll(file);
    std::vector<u8> sps, pps, s1, s2;
    for (const Nal &n : SplitNals(d)) {
        // The low five bits are the H.264 unit type: 7 is an SPS, 8 a PPS and 5 an IDR slice. With
        // slices=2 the first picture gives two type 5 units.
        int t = d[n.start] & 0x1F;
        if (t == 7 && sps.empty()) sps = Unit(d, n);
        if (t == 8 && pps.empty()) pps = Unit(d, n);
        if (t == 5 && s1.empty()) {
            s1 = Unit(d, n);
        } else if (t == 5 && s2.empty()) {
            s2 = Unit(d, n);
        }
    }
    ASSERT_FALSE(sps.empty() || pps.empty() || s1.empty() || s2.empty());
    std::vector<u8> au;
    for (auto *u : {&sps, &pps, &s1, &s2}) au.insert(au.end(), u->begin(), u->end());

    tagHwDecInfoS info;
    memset(&info, 0, sizeof(info));
    // HwDecodeFrame rewrites its input, so each call gets a copy and au keeps its start codes.
    std::vector<u8> first = au;
    VtPixelBuffer *pb = HwDecodeFrame(first.data(), static_cast<i32>(first.size()), &info);
    ASSERT_NE(pb, nullptr);
    ASSERT_NE(info.hSession, nullptr);
    EXPECT_EQ(info.lSpsLen, static_cast<i32>(sps.size() - 4));
    EXPECT_EQ(info.lPpsLen, static_cast<i32>(pps.size() - 4));
    EXPECT_EQ(BigEndian(first.data()), sps.size() - 4);
    EXPECT_EQ(BigEndian(first.data() + sps.size()), pps.size() - 4);
    size_t slice = sps.size() + pps.size();
    // The first slice's length runs to the end of the buffer, so it takes in the second slice
    // along with that slice's start code.
    EXPECT_EQ(BigEndian(first.data() + slice), first.size() - slice - 4);
    EXPECT_EQ(BigEndian(first.data() + slice + s1.size()), 1u);  // second slice untouched
    EXPECT_EQ(Md5Of(pb), ref[0]);
    EXPECT_EQ(HwGetDecodeInfo(pb, &info), 0u);
    EXPECT_EQ(info.ulOutWidth, 320u);
    EXPECT_EQ(info.ulOutHeight, 240u);
    VtPixelBufferRelease(pb);

    // The same pointer after the next decode shows that unchanged parameter sets are not stored
    // again.
    u8 *kept = info.pucSps;
    std::vector<u8> again = au;
    pb = HwDecodeFrame(again.data(), static_cast<i32>(again.size()), &info);
    ASSERT_NE(pb, nullptr);
    EXPECT_EQ(info.pucSps, kept);
    EXPECT_EQ(Md5Of(pb), ref[0]);
    VtPixelBufferRelease(pb);
    HwDestroyDecoder(&info);
    EXPECT_EQ(info.hSession, nullptr);
    EXPECT_EQ(info.pucSps, nullptr);
}

// The type bits tell the cases apart: 0x41 & 0x1F is 1, a non-IDR slice; 0x65 gives 5, an IDR
// slice; for H.265, (0x2A >> 1) & 0x3F is 21, a CRA slice. None may make a session, and
// HwDestroyDecoder has to cope with a record that holds none.
TEST(HwDecodeTest, UnitsThatGiveNoPicture) {
    struct Case {
        const char *name;
        i32 kind;
        std::vector<u8> au;
    } cases[] = {
        {"non-IDR before IDR", HW_CODEC_H264, {0, 0, 0, 1, 0x41, 0x9A, 0x01, 0x02, 0x03}},
        {"three-byte start codes", HW_CODEC_H264, {0, 0, 1, 0x67, 0x42, 0, 0, 1, 0x65, 0x88}},
        {"CRA slice", HW_CODEC_H265, {0, 0, 0, 1, 0x2A, 0x01, 0xAF, 0x11, 0x22}},
        {"IDR without parameter sets", HW_CODEC_H264, {0, 0, 0, 1, 0x65, 0x88, 0x84, 0x21}},
        {"empty parameter set", HW_CODEC_H264, {0, 0, 0, 1, 0x67, 0, 0, 0, 1, 0x65, 0x88, 0x80}},
    };
    for (auto &c : cases) {
        tagHwDecInfoS info;
        memset(&info, 0, sizeof(info));
        info.enCodecKind = c.kind;
        EXPECT_EQ(HwDecodeFrame(c.au.data(), static_cast<i32>(c.au.size()), &info), nullptr)
            << c.name;
        EXPECT_EQ(info.hSession, nullptr) << c.name;
        HwDestroyDecoder(&info);
    }
    tagHwDecInfoS info;
    memset(&info, 0, sizeof(info));
    EXPECT_EQ(HwDecodeFrame(nullptr, 10, &info), nullptr);
    EXPECT_EQ(Init_HwDecoder(nullptr), 2u);
    EXPECT_EQ(Init_HwDecoder(&info), 1u);
    EXPECT_EQ(HwGetDecodeInfo(nullptr, &info), 2u);
    EXPECT_EQ(InfalteStartCodeWithNalunitData(nullptr), 2u);
    tagNalUnitS nal;
    // A start code with no byte behind it counts as no unit.
    u8 four[4] = {0, 0, 0, 1};
    EXPECT_EQ(HwFindNalUnit(four, 4, HW_CODEC_H264, &nal), 0u);
}

}  // namespace
