// Parameter-set reader: sizes and rates of ffmpeg-made streams as ffprobe
// reports them, and hand-made parameter sets for the corner cases.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <iterator>

#include "player/core/codec_test_support.h"
#include "player/core/sps_reader.h"

using namespace codec_test;

namespace {

// MSB-first bit writer with exp-Golomb codes, for hand-made parameter sets.
class BitWriter {
public:
    // Writes the low n bits of v, highest first, the order in which the reader takes them.
    void U(u32 n, u64 v) {
        for (u32 i = n; i-- > 0;) Bit(static_cast<u32>((v >> i) & 1u));
    }
    // Writes len zeros and then v + 1 in len + 1 bits: for 4, x is 5 (101) and len is 2, giving
    // 00101.
    void Ue(u32 v) {
        u64 x = static_cast<u64>(v) + 1;
        u32 len = 0;
        while ((x >> len) > 1) ++len;
        U(len, 0);
        U(len + 1, x);
    }
    // Maps 1, -1, 2, -2 to the codes 1, 2, 3, 4, which ReadSe undoes.
    void Se(i32 v) { Ue(v > 0 ? static_cast<u32>(2 * v - 1) : static_cast<u32>(-2 * v)); }
    // Bytes with a stop bit, and emulation prevention applied.
    std::vector<u8> Rbsp() {
        // Works on a copy, so the stop bit and padding do not end up in this writer and more
        // fields can still be added to it.
        BitWriter w = *this;
        w.Bit(1);
        while (w.bits_ % 8) w.Bit(0);
        std::vector<u8> out;
        int zeros = 0;
        for (u8 b : w.bytes_) {
            // After two zeros a byte of 0 to 3 gets a 3 in front: 00 00 01 becomes 00 00 03 01.
            // The run starts again at 0, and the byte itself is counted below.
            if (zeros >= 2 && b <= 3) {
                out.push_back(3);
                zeros = 0;
            }
            out.push_back(b);
            zeros = b == 0 ? zeros + 1 : 0;
        }
        return out;
    }

private:
    void Bit(u32 b) {
        // A new byte is opened when the previous one is full, so the last byte is padded with
        // zeros as it stands.
        if (bits_ % 8 == 0) bytes_.push_back(0);
        if (b) bytes_.back() |= static_cast<u8>(0x80 >> (bits_ % 8));
        ++bits_;
    }
    std::vector<u8> bytes_;
    u32 bits_ = 0;
};

std::vector<u8> Nal(std::initializer_list<u8> header, const std::vector<u8> &body) {
    std::vector<u8> v = {0, 0, 0, 1};
    v.insert(v.end(), header);
    v.insert(v.end(), body.begin(), body.end());
    return v;
}

// H.264 SPS body up to the VUI; frame_mbs_only chooses progressive; a
// non-zero crop_bottom is coded as the frame cropping's bottom offset.
BitWriter H264Sps(u32 profile, u32 wmbs, u32 hmap, bool frame_mbs_only, bool scaling,
                  u32 crop_bottom = 0) {
    BitWriter w;
    w.U(8, profile);
    w.U(8, 0);
    w.U(8, 40);
    w.Ue(0);
    // The same condition as in the reader, for the one high profile used here: chroma format 1
    // (4:2:0), two bit depths of 8, then the scaling flags.
    if (profile == 100) {
        w.Ue(1);
        w.Ue(0);
        w.Ue(0);
        w.U(1, 0);
        w.U(1, scaling ? 1 : 0);
        if (scaling) {
            for (int i = 0; i < 8; ++i) {
                w.U(1, 1);
                int n = i < 6 ? 16 : 64;
                // The first delta takes the scale from 8 to 16 and the others add 1 each. It does
                // not come to 0, so the reader has to take 16 or 64 codes from each list, and a
                // miscount would spoil the size after them.
                for (int j = 0; j < n; ++j) w.Se(j == 0 ? 8 : 1);
            }
        }
    }
    w.Ue(0);
    w.Ue(0);
    w.Ue(0);
    // Four reference frames, within the reader's limits of 16 for frames and 32 for fields.
    w.Ue(4);
    w.U(1, 0);
    w.Ue(wmbs);
    w.Ue(hmap);
    w.U(1, frame_mbs_only ? 1 : 0);
    // This flag is coded just for streams that allow fields; the reader skips it under the same
    // condition.
    if (!frame_mbs_only) w.U(1, 1);
    w.U(1, 1);
    w.U(1, crop_bottom != 0 ? 1 : 0);
    if (crop_bottom != 0) {
        w.Ue(0);
        w.Ue(0);
        w.Ue(0);
        w.Ue(crop_bottom);
    }
    // The writer is returned, not the bytes, so that the caller can add the VUI flag and its
    // fields.
    return w;
}

std::vector<u8> WithIdr(std::vector<u8> au) {
    // 0x65 & 0x1F is 5, the type of an IDR slice. The payload is not decoded.
    std::vector<u8> idr = Nal({0x65}, {0x88, 0x84, 0x00, 0x33});
    au.insert(au.end(), idr.begin(), idr.end());
    return au;
}

TEST(SpsReaderTest, H264HandMadeSets) {
    // Across, 119 + 1 macroblocks make 1920. Down, 67 + 1 rows or (33 + 1) * 2 field-coded ones
    // make 1088. Crops of 4 and 2 both remove 8 lines, in units of 2 and 4. A crop of 544 would
    // remove all 1088 lines and is ignored. Counts of 5000 are held to 541 macroblocks, or 8656.
    struct Case {
        const char *name;
        u32 profile, wmbs, hmap;
        bool progressive, scaling, timing;
        u32 crop_bottom;
        u16 w, h, rate, disp_h;
    } cases[] = {
        {"1080p", 66, 119, 67, true, false, true, 4, 1920, 1088, 25, 1080},
        {"interlaced", 66, 119, 33, false, false, false, 2, 1920, 1088, 0, 1080},
        {"uncropped", 66, 119, 67, true, false, false, 0, 1920, 1088, 0, 1088},
        {"crop past the picture", 66, 119, 67, true, false, false, 544, 1920, 1088, 0, 1088},
        {"scaling lists", 100, 79, 44, true, true, true, 0, 1280, 720, 25, 720},
        {"clamped", 66, 5000, 5000, true, false, false, 0, 8656, 8656, 0, 8656},
    };
    for (const Case &c : cases) {
        BitWriter w = H264Sps(c.profile, c.wmbs, c.hmap, c.progressive, c.scaling, c.crop_bottom);
        if (c.timing) {
            w.U(1, 1);  // vui present
            // Four absent parts stand before the timing: aspect ratio, overscan, video signal and
            // chroma location.
            w.U(1, 0);
            w.U(1, 0);
            w.U(1, 0);
            w.U(1, 0);
            w.U(1, 1);
            // One unit per tick and 50 ticks per second; at two ticks a frame the expected rate is
            // 25.
            w.U(32, 1);
            w.U(32, 50);
        } else {
            w.U(1, 0);
        }
        auto au = WithIdr(Nal({0x67}, w.Rbsp()));
        tagH264SpsInfoS info{};
        EXPECT_EQ(DSP_H264_PreParse(au.data(), static_cast<u32>(au.size()), &info), 0u);
        EXPECT_EQ(info.ulStatus, 0u) << c.name;
        EXPECT_EQ(info.usWidth, c.w) << c.name;
        EXPECT_EQ(info.usHeight, c.h) << c.name;
        EXPECT_EQ(info.usFrameRate, c.rate) << c.name;
        EXPECT_EQ(info.bSpsSeen, 1u) << c.name;
        EXPECT_EQ(info.usDispWidth, c.w) << c.name;
        EXPECT_EQ(info.usDispHeight, c.disp_h) << c.name;
    }
}

// An IDR slice is enough for status 0, so a caller must look at the size as well before using it.
TEST(SpsReaderTest, H264IdrWithoutSps) {
    auto au = WithIdr({});
    tagH264SpsInfoS info{};
    DSP_H264_PreParse(au.data(), static_cast<u32>(au.size()), &info);
    EXPECT_EQ(info.ulStatus, 0u);
    EXPECT_EQ(info.usWidth, 0u);
    EXPECT_EQ(info.usHeight, 0u);
    EXPECT_EQ(info.bSpsSeen, 0u);
}

TEST(SpsReaderTest, H264TruncatedSpsReadsNothingPastTheEnd) {
    BitWriter w = H264Sps(100, 119, 67, true, true);
    auto nal = Nal({0x67}, w.Rbsp());
    // Starts at 5, the start code and the header byte, so the SPS is seen even when none of its
    // body is there. The scaling lists make the set long, with many places to cut.
    for (size_t cut = 5; cut < nal.size(); ++cut) {
        std::vector<u8> au(nal.begin(), nal.begin() + static_cast<long>(cut));
        tagH264SpsInfoS info{};
        DSP_H264_PreParse(au.data(), static_cast<u32>(au.size()), &info);
        EXPECT_EQ(info.bSpsSeen, 1u);
        // A cut set may still give some size, but not one above the reader's limit of 541 * 16.
        EXPECT_LE(info.usWidth, 8656u);
    }
}

// VPS and SPS of one layer; the layer-set count and bit depths are given.
std::vector<u8> H265Au(u32 layer_sets, u32 sub_layers_minus1, u32 luma_depth, u32 chroma_depth,
                       bool slice_first) {
    // Follows the bit layout that ProfileTierLevel reads: 96 general bits with profile 1 and level
    // 93, then flag pairs that announce no sub-layer data.
    auto ptl = [](BitWriter &w, u32 m) {
        w.U(2, 0);
        w.U(1, 0);
        w.U(5, 1);
        w.U(32, 0x60000000);
        w.U(4, 0);
        // Long runs of zeros like this one make Rbsp insert emulation-prevention bytes, so the
        // reader's removal of them is tested too.
        w.U(44, 0);
        w.U(8, 93);
        for (u32 i = 0; i < m; ++i) w.U(2, 0);
        if (m > 0) {
            for (u32 i = m; i < 8; ++i) w.U(2, 0);
        }
    };
    BitWriter v;
    v.U(4, 0);
    v.U(2, 3);
    v.U(6, 0);
    v.U(3, sub_layers_minus1);
    v.U(1, 1);
    v.U(16, 0xFFFF);
    ptl(v, sub_layers_minus1);
    v.U(1, 1);
    for (u32 i = 0; i <= sub_layers_minus1; ++i) {
        // The values rise with the sub-layer, so the largest, and the expected ulPicBuffering, is
        // sub_layers_minus1 + 1.
        v.Ue(i + 1);
        v.Ue(0);
        v.Ue(0);
    }
    v.U(6, 0);
    v.Ue(layer_sets);
    v.U(1, 1);
    v.U(32, 1);
    v.U(32, 25);
    BitWriter s;
    s.U(4, 0);
    s.U(3, 0);
    s.U(1, 1);
    ptl(s, 0);
    s.Ue(5);
    s.Ue(1);
    s.Ue(3840);
    s.Ue(2160);
    s.U(1, 0);
    // Depths are coded less 8: 10 and 8 become 2 and 0, which the reader refuses as unequal.
    s.Ue(luma_depth - 8);
    s.Ue(chroma_depth - 8);
    std::vector<u8> au;
    auto add = [&au](const std::vector<u8> &n) { au.insert(au.end(), n.begin(), n.end()); };
    // The first header byte 0x26 is one of the two slice headers at which FindUnit gives up.
    std::vector<u8> slice = Nal({0x26, 0x01}, {0xAF, 0x00, 0x11, 0x22, 0x33, 0x44});
    if (slice_first) add(slice);
    add(Nal({0x40, 0x01}, v.Rbsp()));
    add(Nal({0x42, 0x01}, s.Rbsp()));
    if (!slice_first) add(slice);
    return au;
}

TEST(SpsReaderTest, H265HandMadeSets) {
    // A sub of 6 is the largest the reader accepts and makes seven sub-layers. The count of
    // 100000000 is past the limit of 1024 and must be refused before the loop over the layer sets.
    struct Case {
        const char *name;
        u32 layer_sets, sub, luma, chroma;
        bool slice_first;
        u32 result;
    } cases[] = {
        {"plain", 0, 0, 8, 8, false, 1},
        {"seven sub-layers", 0, 6, 8, 8, false, 1},
        {"depths differ", 0, 0, 10, 8, false, 0},
        {"slice first", 0, 0, 8, 8, true, 0},
        {"layer-set count out of range", 100000000, 0, 8, 8, false, 0},
    };
    for (const Case &c : cases) {
        auto au = H265Au(c.layer_sets, c.sub, c.luma, c.chroma, c.slice_first);
        tagH265SpsInfoS info{};
        EXPECT_EQ(DSP_H265_PreParse(au.data(), static_cast<u32>(au.size()), &info), c.result)
            << c.name;
        if (c.result == 1) {
            EXPECT_EQ(info.ulWidth, 3840u) << c.name;
            EXPECT_EQ(info.ulHeight, 2160u) << c.name;
            EXPECT_EQ(info.ulProfile, 1u) << c.name;
            EXPECT_EQ(info.ulLevel, 93u) << c.name;
            EXPECT_EQ(info.ulPicBuffering, c.sub + 1) << c.name;
            // Here the time scale counts whole frames: 25 / 1 is 25, without the halving of H.264.
            EXPECT_EQ(info.ulTimeScale / info.ulUnitsInTick, 25u) << c.name;
        }
    }
    // 19 bytes is the longest input refused for its length alone.
    std::vector<u8> tiny(19, 0);
    tagH265SpsInfoS info{};
    EXPECT_EQ(DSP_H265_PreParse(tiny.data(), 19, &info), 0u);
}

// Each cut is a buffer of its own size, so that a read past its end is
// caught. Without the whole SPS there is no result; what is accepted is
// never a value read half.
TEST(SpsReaderTest, H265TruncatedUnitsStayInside) {
    auto au = H265Au(3, 2, 8, 8, false);
    const u8 spsStart[] = {0, 0, 1, 0x42, 0x01};
    // The pattern begins at the last two zeros of a four-byte start code, so one zero of that code
    // lies before the index.
    const size_t sps = static_cast<size_t>(
        std::search(au.begin(), au.end(), std::begin(spsStart), std::end(spsStart)) - au.begin());
    const u8 sliceStart[] = {0, 0, 1, 0x26, 0x01};
    const size_t slice = static_cast<size_t>(
        std::search(au.begin(), au.end(), std::begin(sliceStart), std::end(sliceStart)) -
        au.begin());
    ASSERT_LT(sps, slice);
    ASSERT_LT(slice, au.size());
    // Shorter inputs are refused by the length check and would not reach the parsing.
    for (size_t cut = 20; cut <= au.size(); ++cut) {
        std::vector<u8> part(au.begin(), au.begin() + static_cast<long>(cut));
        tagH265SpsInfoS info{};
        const u32 r = DSP_H265_PreParse(part.data(), static_cast<u32>(part.size()), &info);
        if (cut <= sps + sizeof(spsStart)) {
            EXPECT_EQ(r, 0u) << "no SPS in the first " << cut << " bytes";
        } else if (cut >= slice) {
            EXPECT_EQ(r, 1u) << "the whole SPS in the first " << cut << " bytes";
        } else {
            EXPECT_LE(r, 1u) << cut;
        }
        if (r == 1) {
            EXPECT_EQ(info.ulWidth, 3840u) << cut;
            EXPECT_EQ(info.ulHeight, 2160u) << cut;
            // Two for sub_layers_minus1, plus one.
            EXPECT_EQ(info.ulPicBuffering, 3u) << cut;
        }
    }
}

TEST(SpsReaderTest, SizesMatchFfprobe) {
    TempDir dir;
    struct Case {
        const char *name;
        bool h265;
        const char *size;
        const char *extra;
    } cases[] = {
        {"a.264", false, "1920x1080", "-c:v libx264 -preset ultrafast -r 25"},
        {"b.264", false, "704x576", "-c:v libx264 -preset veryfast -flags +ildct+ilme -r 30"},
        {"c.264", false, "636x356", "-c:v libx264 -preset veryfast -profile:v high -r 25"},
        // Crop units other than two pixels: four lines for field coding,
        // one pixel across for 4:4:4, one line down for 4:2:2.
        {"f.264", false, "720x572", "-c:v libx264 -preset veryfast -flags +ildct+ilme -r 25"},
        {"g.264", false, "636x356", "-c:v libx264 -preset veryfast -pix_fmt yuv444p -r 25"},
        {"h.264", false, "636x358", "-c:v libx264 -preset veryfast -pix_fmt yuv422p -r 25"},
        {"d.265", true, "1280x720", "-c:v libx265 -x265-params log-level=none -r 25"},
        {"e.265", true, "640x356", "-c:v libx265 -x265-params log-level=none -r 25"},
    };
    for (const Case &c : cases) {
        std::string file = dir.File(c.name);
        // The same synthetic picture is encoded in each case; two frames are enough, as just the
        // first access unit is parsed.
        ASSERT_TRUE(Ffmpeg("-f lavfi -i testsrc2=size=" + std::string(c.size) + ":rate=25 " +
                               "-frames:v 2 " + c.extra + (c.h265 ? " -f hevc" : " -f h264"),
                           file))
            << c.name;
        auto aus = SplitAccessUnits(ReadAll(file), c.h265);
        ASSERT_FALSE(aus.empty());
        std::string cw = Probe(file, "coded_width");
        std::string ch = Probe(file, "coded_height");
        std::string rate = Probe(file, "r_frame_rate");
        if (c.h265) {
            tagH265SpsInfoS info{};
            ASSERT_EQ(DSP_H265_PreParse(aus[0].data(), static_cast<u32>(aus[0].size()), &info), 1u)
                << c.name;
            // Compared with the coded size, because the H.265 reader does not apply the
            // conformance window: a height of 356 may be coded larger.
            EXPECT_EQ(std::to_string(info.ulWidth), cw) << c.name;
            EXPECT_EQ(std::to_string(info.ulHeight), ch) << c.name;
        } else {
            // ffprobe reports the cropped size; the reader gives the coded
            // size and the cropped one.
            tagH264SpsInfoS info{};
            DSP_H264_PreParse(aus[0].data(), static_cast<u32>(aus[0].size()), &info);
            EXPECT_EQ(std::to_string(info.usDispWidth), Probe(file, "width")) << c.name;
            EXPECT_EQ(std::to_string(info.usDispHeight), Probe(file, "height")) << c.name;
            // The coded H.264 size is a whole number of macroblocks, whatever the cropping takes
            // off.
            EXPECT_EQ(info.usWidth % 16, 0u) << c.name;
            EXPECT_EQ(info.usHeight % 16, 0u) << c.name;
            EXPECT_EQ(std::to_string(info.usFrameRate) + "/1", rate) << c.name;
        }
    }
}

}  // namespace
