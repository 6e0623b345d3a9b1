// The FLV parser against ffmpeg: frames made from ffmpeg's FLV files equal
// ffmpeg's own extraction of the same streams; an HEVC FLV put together here
// from an ffmpeg H.265 stream gives its NAL units back.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "player/formats/flv_test_support.h"
#include "player/formats/module_flv.h"

namespace {

using flv_test::Bytes;
namespace fs = std::filesystem;

struct ParserDeleter {
    // Lets unique_ptr release the parser through the module's own destroy function.
    void operator()(CFlvParser *p) const { FLV_DestroyFlvParser(p); }
};

// Needs an ffmpeg program on the path, with the libx264 and libx265 encoders for the two video
// tests.
class FlvFfmpegTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp writes the chosen name over the X characters, so this has to be a writable
        // array.
        char tmpl[] = "/tmp/flv_ffmpeg_XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir = tmpl;
    }
    void TearDown() override { fs::remove_all(dir); }

    void Ffmpeg(const std::string &args) {
        const std::string cmd = "ffmpeg -hide_banner -loglevel error -y " + args;
        // ASSERT leaves only this helper; the calling test carries on after a failed command.
        ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
    }
    std::string Path(const std::string &name) const { return dir + "/" + name; }

    std::string dir;
};

struct Extracted {
    Bytes video;  // every video frame in order
    Bytes audio;  // every audio frame in order
    int videoFrames = 0;
    // Kept apart because the joined video bytes no longer show where the first frame ends.
    Bytes firstVideo;
};

// Feeds all units to one parser, since parameter sets and audio settings from early tags are
// needed for later ones.
Extracted ParseAll(const std::vector<Bytes> &units) {
    Extracted out;
    std::unique_ptr<CFlvParser, ParserDeleter> parser(FLV_CreateFlvParser());
    Bytes buf(FLV_MAX_FRAME_SIZE);
    for (const Bytes &u : units) {
        // A fresh record for each unit starts with length 0, which is how a unit that yields no
        // frame is told from one that does.
        FLV_STREAM_INFO_S info{};
        info.pucData = buf.data();
        const u32 r =
            FLV_UnpacketFlvData(parser.get(), u.data(), static_cast<u32>(u.size()), &info);
        if (r == 526) {
            continue;
        }
        // ffmpeg ends an AVC stream with an end-of-sequence tag (packet
        // type 2), which is outside the parser's subset.
        if (u[3] == 9 && u.size() > 15 && u[15] == 2) {
            EXPECT_EQ(r, 524u);
            continue;
        }
        EXPECT_EQ(r, 0u);
        if (info.ulLen == 0) {
            continue;
        }
        // 3 is H.264 and 8 is H.265; anything else with data is audio.
        const bool video = info.enCodec == 3 || info.enCodec == 8;
        Bytes &dst = video ? out.video : out.audio;
        dst.insert(dst.end(), buf.begin(), buf.begin() + info.ulLen);
        if (video) {
            if (out.videoFrames == 0) {
                out.firstVideo.assign(buf.begin(), buf.begin() + info.ulLen);
            }
            ++out.videoFrames;
        }
    }
    return out;
}

// Cuts an Annex-B stream at its three-byte start codes. Of a four-byte code the first zero ends up
// behind the previous unit and is stripped at the end: 00 00 00 01 67 AA 00 00 00 01 68 gives 67
// AA 00, then 67 AA.
std::vector<Bytes> SplitNals(const Bytes &s) {
    std::vector<Bytes> nals;
    size_t i = 0;
    long start = -1;
    while (i + 3 <= s.size()) {
        if (s[i] == 0 && s[i + 1] == 0 && s[i + 2] == 1) {
            if (start >= 0) {
                nals.emplace_back(s.begin() + start, s.begin() + static_cast<long>(i));
            }
            i += 3;
            start = static_cast<long>(i);
            continue;
        }
        ++i;
    }
    // The last unit has no start code behind it and runs to the end of the stream.
    if (start >= 0) {
        nals.emplace_back(s.begin() + start, s.end());
    }
    for (Bytes &n : nals) {
        while (!n.empty() && n.back() == 0) n.pop_back();
    }
    return nals;
}

// Drops SPS and PPS (H.264 types 7 and 8) or VPS, SPS and PPS (H.265 types 32 to 34), because two
// extractions may repeat them at different places. Units must not be empty, as the type is read
// from the first byte.
std::vector<Bytes> WithoutParamSets(const std::vector<Bytes> &nals, bool hevc) {
    std::vector<Bytes> out;
    for (const Bytes &n : nals) {
        const int type = hevc ? (n[0] >> 1) & 0x3F : n[0] & 0x1F;
        const bool param = hevc ? (type >= 32 && type <= 34) : (type == 7 || type == 8);
        if (!param) out.push_back(n);
    }
    return out;
}

TEST_F(FlvFfmpegTest, H264AndAacEqualFfmpegExtraction) {
    Ffmpeg(
        "-f lavfi -i testsrc=size=320x240:rate=25 -f lavfi -i sine=frequency=440:sample_rate=44100 "
        "-t 2 "
        "-c:v libx264 -g 10 -pix_fmt yuv420p -c:a aac -b:a 64k -f flv " +
        Path("av.flv"));
    Ffmpeg("-i " + Path("av.flv") + " -map 0:v -c copy -bsf:v h264_mp4toannexb -f h264 " +
           Path("v.h264"));
    Ffmpeg("-i " + Path("av.flv") + " -map 0:a -c copy -f adts " + Path("a.aac"));
    const Extracted ours = ParseAll(flv_test::SplitFile(flv_test::ReadFile(Path("av.flv"))));
    // Two seconds at 25 frames a second.
    EXPECT_EQ(ours.videoFrames, 50);
    const std::vector<Bytes> first = SplitNals(ours.firstVideo);
    // The first frame must open with the stored SPS and PPS, followed by at least one picture
    // unit.
    ASSERT_GE(first.size(), 3u);
    EXPECT_EQ(first[0][0] & 0x1F, 7);
    EXPECT_EQ(first[1][0] & 0x1F, 8);
    const auto oursNals = WithoutParamSets(SplitNals(ours.video), false);
    const auto refNals = WithoutParamSets(SplitNals(flv_test::ReadFile(Path("v.h264"))), false);
    // Keeps the comparison from passing on two empty lists.
    EXPECT_GT(refNals.size(), 50u);
    EXPECT_TRUE(oursNals == refNals);
    const Bytes refAudio = flv_test::ReadFile(Path("a.aac"));
    EXPECT_GT(refAudio.size(), 1000u);
    // Holds only if the parser puts the same ADTS header before each AAC frame as ffmpeg does.
    EXPECT_TRUE(ours.audio == refAudio);
}

TEST_F(FlvFfmpegTest, G711EqualsFfmpegExtraction) {
    const struct {
        const char *codec;
        const char *format;
    } cases[] = {{"pcm_alaw", "alaw"}, {"pcm_mulaw", "mulaw"}};
    for (const auto &c : cases) {
        const std::string flv = Path(std::string(c.format) + ".flv");
        const std::string raw = Path(std::string(c.format) + ".raw");
        Ffmpeg("-f lavfi -i sine=frequency=300:sample_rate=8000 -t 2 -ac 1 -c:a " +
               std::string(c.codec) + " -f flv " + flv);
        Ffmpeg("-i " + flv + " -c copy -f " + std::string(c.format) + " " + raw);
        const Extracted ours = ParseAll(flv_test::SplitFile(flv_test::ReadFile(flv)));
        const Bytes ref = flv_test::ReadFile(raw);
        // 8000 samples a second for 2 s, one byte each.
        EXPECT_EQ(ref.size(), 16000u) << c.format;
        EXPECT_TRUE(ours.audio == ref) << c.format;
    }
}

// Packs an H.265 Annex-B stream into FLV units: one sequence header from the
// first VPS, SPS and PPS, then one tag per access unit.
std::vector<Bytes> HevcFlvFixture(const std::vector<Bytes> &nals) {
    std::vector<Bytes> units = {flv_test::FileHeader(1)};
    Bytes vps, sps, pps;
    for (const Bytes &n : nals) {
        const int type = (n[0] >> 1) & 0x3F;
        // Only the first set of each kind goes into the sequence header; the second loop leaves
        // out all of them, repeats included.
        if (type == 32 && vps.empty()) vps = n;
        if (type == 33 && sps.empty()) sps = n;
        if (type == 34 && pps.empty()) pps = n;
    }
    units.push_back(flv_test::Unit(9, flv_test::HevcConfig(vps, sps, pps)));
    std::vector<Bytes> au;
    bool haveVcl = false, key = false;
    uint32_t ts = 0;
    // Closes the current access unit as one tag: 0x1C is a key frame and 0x2C an inter frame, both
    // with codec id 12. The clock moves on 40 ms per tag, and an empty unit writes nothing.
    auto flush = [&]() {
        if (!au.empty()) {
            units.push_back(flv_test::Unit(9, flv_test::NaluTag(key ? 0x1C : 0x2C, au), ts));
            ts += 40;
        }
        au.clear();
        haveVcl = key = false;
    };
    for (const Bytes &n : nals) {
        const int type = (n[0] >> 1) & 0x3F;
        if (type >= 32 && type <= 34) continue;
        const bool vcl = type < 32;
        // A new picture begins at a slice whose first bit after the two-byte NAL header marks it
        // as the picture's first, or at a non-slice unit that follows slices. Type 40, the suffix
        // SEI, still belongs to the picture before it.
        if ((vcl && (n[2] & 0x80) != 0 && haveVcl) || (!vcl && type != 40 && haveVcl)) flush();
        if (vcl) {
            haveVcl = true;
            // Types 16 to 21 are the random access pictures. One such slice marks the whole access
            // unit as key.
            key = key || (type >= 16 && type <= 21);
        }
        au.push_back(n);
    }
    // No further unit follows to trigger the flush, so the last picture is written here.
    flush();
    return units;
}

TEST_F(FlvFfmpegTest, HevcFixtureParses) {
    Ffmpeg(
        "-f lavfi -i testsrc=size=320x240:rate=25 -t 1 -c:v libx265 -x265-params log-level=error "
        "-pix_fmt yuv420p -f hevc " +
        Path("v.h265"));
    const auto refNals = SplitNals(flv_test::ReadFile(Path("v.h265")));
    const Extracted ours = ParseAll(HevcFlvFixture(refNals));
    const std::vector<Bytes> first = SplitNals(ours.firstVideo);
    // The parser hands out the H.265 sequence header as a frame of its own, so the first frame
    // holds just VPS, SPS and PPS.
    ASSERT_EQ(first.size(), 3u);
    EXPECT_EQ((first[0][0] >> 1) & 0x3F, 32);
    EXPECT_EQ((first[1][0] >> 1) & 0x3F, 33);
    EXPECT_EQ((first[2][0] >> 1) & 0x3F, 34);
    EXPECT_EQ(ours.videoFrames, 26);  // the parameter sets, then 25 pictures
    EXPECT_TRUE(WithoutParamSets(SplitNals(ours.video), true) == WithoutParamSets(refNals, true));
}

}  // namespace
