/*
 * Drives the writer through its C interface and checks it in two ways: by asking it for its state
 * between calls, and by reading the finished file's bytes or running ffprobe and ffmpeg over it. A
 * test opens a descriptor, starts a writer on it, hands over frames, then finishes or releases the
 * writer and closes the descriptor last, since the caller owns it and the closing boxes still go
 * through it. State checks use tiny hand-made NAL units, while playback and full-disk checks use
 * streams encoded by ffmpeg and split into access units.
 */
#include "player/core/mp4_writer.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <vector>

#include "player/core/codec_test_support.h"
#include "player/core/full_disk_test_support.h"
#include "testsupport/small_disk.h"

namespace {

using codec_test::Probe;
using codec_test::ReadAll;

using codec_test::TempDir;

// A rate of 1000 makes the video time base one millisecond, so stamps read back in the same unit
// as llTime; tests that need real frame units pass 25. The sampling index 11 stands for 8000 Hz in
// MPEG-4, so it has to change together with ulSampleRate. Fields not set here stay zero, which for
// ulCreateTime means the current time.
tagMp4EncParamS Params(u32 ulVideo, u32 ulAudio, u32 ulRate = 1000) {
    tagMp4EncParamS st{};
    st.ucObjectType = 2;
    st.ucSampleRateIndex = 11;
    st.ucChannels = 1;
    st.ulWidth = 320;
    st.ulHeight = 240;
    st.ulFrameRate = ulRate;
    st.ulSampleRate = 8000;
    st.ulBitsPerSample = 16;
    st.ulChannels = 1;
    st.ulVideoType = ulVideo;
    st.ulAudioType = ulAudio;
    return st;
}

// Puts the four-byte Annex B start code before the body, whose first byte is the NAL header.
std::vector<u8> Nal(std::initializer_list<u8> body) {
    std::vector<u8> v{0, 0, 0, 1};
    v.insert(v.end(), body);
    return v;
}

std::vector<u8> Cat(std::initializer_list<std::vector<u8>> parts) {
    std::vector<u8> v;
    for (const auto &p : parts) v.insert(v.end(), p.begin(), p.end());
    return v;
}

// Raw AAC frames of an ADTS stream (headers removed).
std::vector<std::vector<u8>> AdtsFrames(const std::vector<u8> &d) {
    // The 13-bit frame length is spread over bytes 3 to 5 and counts the header too: low bits 0 in
    // byte 3, 0x10 in byte 4 and 0x1F in byte 5 give 0x10 << 3 = 128 bytes, of which 121 are
    // payload behind a 7-byte header.
    std::vector<std::vector<u8>> out;
    size_t i = 0;
    while (i + 7 <= d.size() && d[i] == 0xFF && (d[i + 1] & 0xF0) == 0xF0) {
        const size_t len = ((d[i + 3] & 3u) << 11) | (d[i + 4] << 3) | (d[i + 5] >> 5);
        // The low bit of byte 1 says that no checksum follows; when it is clear, two CRC bytes
        // make the header 9 long.
        const size_t hdr = (d[i + 1] & 1) ? 7 : 9;
        // A length below the header's would make the payload range run backwards, and one past the
        // end marks a cut-off last frame; both end the scan and keep the frames found so far.
        if (len < hdr || i + len > d.size()) break;
        out.emplace_back(d.begin() + i + hdr, d.begin() + i + len);
        i += len;
    }
    return out;
}

// Holds one descriptor at a time. Open overwrites fd_ without closing the old one, so a test that
// opens several files closes the first and sets fd_ back to -1 before the next.
class Mp4WriterTest : public ::testing::Test {
protected:
    i64 Open(const std::string &name) {
        path_ = dir_.File(name);
        fd_ = MP4Writer_OpenFile(path_.c_str(), O_WRONLY | O_CREAT, 0644);
        return fd_;
    }
    // Runs after a failed ASSERT as well, so an early return from a test still closes its file.
    // The -1 left by a test that closed the file itself prevents a second close.
    void TearDown() override {
        if (fd_ >= 0) MP4Writer_CloseFile(fd_);
    }
    TempDir dir_;
    std::string path_;
    i64 fd_ = -1;
};

TEST_F(Mp4WriterTest, AacConfigFromParameters) {
    ASSERT_GE(Open("a.mp4"), 0);
    tagMp4EncParamS p = Params(MP4_VIDEO_H264, MP4_AUDIO_AAC);
    tagMp4WriterS *w = MP4Writer_Init(&p, fd_);
    ASSERT_NE(w, nullptr);
    // The two bytes pack object type 2 in five bits, sampling index 11 in four and one channel in
    // four, then three zero bits: 00010 1011 0001 000 is 0x15 0x88.
    EXPECT_EQ(MP4Writer_GetAacConfig(w)[0], 0x15);
    EXPECT_EQ(MP4Writer_GetAacConfig(w)[1], 0x88);
    MP4Writer_Release(w);
}

TEST_F(Mp4WriterTest, RefusesBadArguments) {
    ASSERT_GE(Open("a.mp4"), 0);
    tagMp4EncParamS p = Params(4, MP4_AUDIO_AAC);
    EXPECT_EQ(MP4Writer_Init(&p, fd_), nullptr);
    EXPECT_EQ(MP4Writer_Init(nullptr, fd_), nullptr);
    // An audio type that is neither 0 nor 2 is accepted and gives a file with video alone, so the
    // refusal below comes from writing to track 1, which does not exist.
    p = Params(MP4_VIDEO_H264, 1);  // no audio track
    tagMp4WriterS *w = MP4Writer_Init(&p, fd_);
    ASSERT_NE(w, nullptr);
    const u8 data[4] = {1, 2, 3, 4};
    tagMp4FrameS f{1, data, 4, 1, 0, 0, 0};
    EXPECT_EQ(MP4Writer_WriteFrame(w, &f), -1);
    EXPECT_EQ(MP4Writer_WriteFrame(w, nullptr), -1);
    EXPECT_EQ(MP4Writer_WriteFrame(nullptr, &f), -1);
    MP4Writer_Release(w);
    EXPECT_EQ(MP4Writer_OpenFile(dir_.File("no/such/dir.mp4").c_str(), O_WRONLY | O_CREAT, 0644),
              -1);
    EXPECT_EQ(MP4Writer_CloseFile(-1), -1);
}

TEST_F(Mp4WriterTest, ParameterSetStore) {
    // The low five bits of an H.264 NAL header give its type: 0x67 is 7 (SPS), 0x68 is 8 (PPS),
    // 0x06 is 6 (SEI), 0x65 is 5 (IDR slice) and 0x41 is 1 (other slice).
    const auto sps = Nal({0x67, 0x42, 0x00, 0x1e});
    const auto pps = Nal({0x68, 0xce, 0x38, 0x80});
    const auto sei = Nal({0x06, 0x05, 0x01, 0x00});
    const auto idr = Nal({0x65, 0x88, 0x84});
    const auto pslice = Nal({0x41, 0x9a});
    const auto spspps = Cat({sps, pps});
    std::vector<u8> big = Nal({0x67});
    // The resize counts the start code and header, so this unit is 1034 bytes long, ten more than
    // the store holds.
    big.resize(MP4_PARAM_SET_STORE + 10, 0x11);
    // The cases share one writer and run in order. The last three expect what the earlier ones
    // left in the store, so moving one of them to the front would change its result.
    struct Case {
        const char *name;
        std::vector<u8> frame;
        u32 key;
        std::vector<u8> expect;
    } cases[] = {
        {"sps pps sei idr", Cat({sps, pps, sei, idr}), 1, spspps},
        {"sps pps idr", Cat({sps, pps, idr}), 1, spspps},
        {"zero padding before slice", Cat({sps, pps, {0, 0}, idr}), 1, spspps},
        {"idr only keeps store", idr, 1, spspps},
        {"p frame not scanned", Cat({Nal({0x67, 1}), pslice}), 0, spspps},
        {"too large keeps store", Cat({big, idr}), 1, spspps},
    };
    ASSERT_GE(Open("a.mp4"), 0);
    tagMp4EncParamS p = Params(MP4_VIDEO_H264, 9);
    tagMp4WriterS *w = MP4Writer_Init(&p, fd_);
    ASSERT_NE(w, nullptr);
    i64 t = 0;
    for (const Case &c : cases) {
        tagMp4FrameS f{0, c.frame.data(), static_cast<u32>(c.frame.size()), c.key, t += 40, 0, 0};
        MP4Writer_WriteFrame(w, &f);
        // Six pictures are fewer than the sixteen held back at a file's start, so this also shows
        // that the store is filled when a frame is handed over, not when it reaches the muxer.
        const u8 *store = nullptr;
        const u32 len = MP4Writer_GetParamSets(w, &store);
        EXPECT_EQ(std::vector<u8>(store, store + len), c.expect) << c.name;
    }
    MP4Writer_Release(w);
}

// The first pictures are held until the reordering is known; equal times
// then still give rising stamps.
TEST_F(Mp4WriterTest, EqualTimesGetIncreasingStamps) {
    ASSERT_GE(Open("a.mp4"), 0);
    tagMp4EncParamS p = Params(MP4_VIDEO_H264, MP4_AUDIO_AAC);
    tagMp4WriterS *w = MP4Writer_Init(&p, fd_);
    ASSERT_NE(w, nullptr);
    const auto frame = Nal({0x41, 0x9a, 0x00});
    tagMp4FrameS f{0, frame.data(), static_cast<u32>(frame.size()), 0, 120, 0, 0};
    // Hands over 15 pictures, one short of the probe, so nothing has gone to the muxer and the
    // stamp stays at -1.
    for (u32 i = 1; i < MP4_REORDER_PROBE; ++i) {
        ASSERT_EQ(MP4Writer_WriteFrame(w, &f), 0);
        EXPECT_EQ(MP4Writer_GetLastStamp(w, 0), -1);
    }
    ASSERT_EQ(MP4Writer_WriteFrame(w, &f), 0);
    // The sixteenth picture releases the whole batch. All carry time 120, so the decode times are
    // pushed apart by one unit each, from 120 to 135; the next picture then gets 136.
    EXPECT_EQ(MP4Writer_GetLastStamp(w, 0), 120 + MP4_REORDER_PROBE - 1);
    ASSERT_EQ(MP4Writer_WriteFrame(w, &f), 0);
    EXPECT_EQ(MP4Writer_GetLastStamp(w, 0), 120 + MP4_REORDER_PROBE);
    const u8 aac[6] = {0x21, 0x10, 0x04, 0x60, 0x8c, 0x1c};
    tagMp4FrameS a{1, aac, sizeof(aac), 1, 256, 0, 0};
    ASSERT_EQ(MP4Writer_WriteFrame(w, &a), 0);
    EXPECT_EQ(MP4Writer_GetLastStamp(w, 1), 256 * 8);  // ms x 8000 / 1000
    MP4Writer_Release(w);
}

TEST_F(Mp4WriterTest, FileTypeBoxCarriesStartTime) {
    struct Case {
        // The box is one four-byte word longer for H.264 than for H.265, so the position of the
        // start time depends on the codec and is counted back from the box's end.
        u32 video;
        u32 size;
    } cases[] = {{MP4_VIDEO_H264, 40}, {MP4_VIDEO_H265, 36}};
    for (const Case &c : cases) {
        ASSERT_GE(Open("ftyp" + std::to_string(c.video) + ".mp4"), 0);
        tagMp4EncParamS p = Params(c.video, MP4_AUDIO_AAC);
        p.ulCreateTime = 1700000000;
        tagMp4WriterS *w = MP4Writer_Init(&p, fd_);
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(MP4Writer_Destroy(w), 0);
        MP4Writer_CloseFile(fd_);
        fd_ = -1;
        const std::vector<u8> d = ReadAll(path_);
        // The extra 8 bytes cover the size and type of the following box, which the last check
        // reads.
        ASSERT_GE(d.size(), c.size + 8);
        EXPECT_EQ(std::string(d.begin() + 4, d.begin() + 8), "ftyp");
        EXPECT_EQ((u32{d[0]} << 24) | (u32{d[1]} << 16) | (u32{d[2]} << 8) | d[3], c.size);
        const std::vector<u8> tail(d.begin() + c.size - 8, d.begin() + c.size);
        // 1700000000 is 0x6553F100, stored big-endian in the second of the two words.
        EXPECT_EQ(tail, (std::vector<u8>{0, 0, 0, 0, 0x65, 0x53, 0xF1, 0x00}));
        EXPECT_EQ(std::string(d.begin() + c.size + 4, d.begin() + c.size + 8), "free");
    }
}

TEST_F(Mp4WriterTest, WriteFailureIsReported) {
    // Opening /dev/full succeeds but writes to it fail with ENOSPC, so the error path is reached
    // without filling a disk.
    const int fd = open("/dev/full", O_WRONLY);
    ASSERT_GE(fd, 0);
    tagMp4EncParamS p = Params(MP4_VIDEO_H264, 9);
    tagMp4WriterS *w = MP4Writer_Init(&p, fd);
    // The header may already reach the device; either step reports it.
    if (w != nullptr) {
        EXPECT_LT(MP4Writer_Destroy(w), 0);
    }
    close(fd);
}

// Real streams made by ffmpeg, written frame by frame and checked by ffprobe.
TEST_F(Mp4WriterTest, RecordedFilesPlay) {
    struct Case {
        const char *enc;
        u32 video;
        const char *codec;
    } cases[] = {{"libx264", MP4_VIDEO_H264, "h264"}, {"libx265", MP4_VIDEO_H265, "hevc"}};
    const std::string aacPath = dir_.File("a.aac");
    ASSERT_TRUE(
        codec_test::Ffmpeg("-f lavfi -i sine=frequency=440:sample_rate=8000:duration=2 "
                           "-ac 1 -c:a aac -f adts",
                           aacPath));
    const auto aac = AdtsFrames(ReadAll(aacPath));
    ASSERT_GT(aac.size(), 10u);
    for (const Case &c : cases) {
        const std::string es = dir_.File(std::string("v.") + c.codec);
        const bool h265 = c.video == MP4_VIDEO_H265;
        // With B-frames off, decode order equals display order, so picture i can simply be stamped
        // i * 40 ms. The -g 25 below matches the key flag set at every 25th picture.
        const std::string x265 =
            h265 ? "-x265-params log-level=error:aud=1 " : "-x264-params aud=1 ";
        ASSERT_TRUE(codec_test::Ffmpeg("-f lavfi -i testsrc=size=320x240:rate=25:duration=2 -c:v " +
                                           std::string(c.enc) + " -g 25 -bf 0 " + x265 +
                                           "-pix_fmt yuv420p -f " + (h265 ? "hevc" : "h264"),
                                       es))
            << c.enc;
        const auto aus = codec_test::SplitAccessUnits(ReadAll(es), h265);
        ASSERT_EQ(aus.size(), 50u) << c.enc;

        ASSERT_GE(Open(std::string("out_") + c.codec + ".mp4"), 0);
        tagMp4EncParamS p = Params(c.video, MP4_AUDIO_AAC);
        tagMp4WriterS *w = MP4Writer_Init(&p, fd_);
        ASSERT_NE(w, nullptr);
        size_t ai = 0;
        for (size_t i = 0; i < aus.size(); ++i) {
            const i64 t = static_cast<i64>(i) * 40;
            tagMp4FrameS f{
                0,  aus[i].data(),      static_cast<u32>(aus[i].size()), i % 25 == 0 ? 1u : 0u, t,
                25, static_cast<i64>(i)};
            ASSERT_EQ(MP4Writer_WriteFrame(w, &f), 0);
            // An AAC frame holds 1024 samples, 128 ms at 8000 Hz. Audio that starts before the
            // current picture ends goes in right after it: frame 0 follows picture 0, and frame 1
            // (128 ms) follows picture 3, which covers 120 to 160 ms.
            for (; ai < aac.size() && static_cast<i64>(ai) * 128 < t + 40; ++ai) {
                tagMp4FrameS a{1,
                               aac[ai].data(),
                               static_cast<u32>(aac[ai].size()),
                               1,
                               static_cast<i64>(ai) * 128,
                               0,
                               0};
                ASSERT_EQ(MP4Writer_WriteFrame(w, &a), 0);
            }
        }
        ASSERT_EQ(MP4Writer_Destroy(w), 0);
        MP4Writer_CloseFile(fd_);
        fd_ = -1;
        EXPECT_EQ(Probe(path_, "codec_name"), c.codec);
        EXPECT_EQ(codec_test::Run("ffprobe -v error -select_streams a:0 -show_entries "
                                  "stream=codec_name,sample_rate,channels -of csv=p=0 '" +
                                  path_ + "'"),
                  "aac,8000,1\n");
        const double dur =
            std::stod(codec_test::Run("ffprobe -v error -select_streams v:0 -show_entries "
                                      "stream=duration -of csv=p=0 '" +
                                      path_ + "'"));
        // The tolerance is one 40 ms picture and a little rounding.
        EXPECT_NEAR(dur, 2.0, 0.041) << c.codec;
        // ffmpeg decodes the whole file and prints errors alone, so empty output means that it
        // found nothing to complain about.
        EXPECT_EQ(codec_test::Run("ffmpeg -nostdin -v error -i '" + path_ + "' -f null - 2>&1"), "")
            << c.codec;
    }
}

// A disk that fills up: the frame that no longer fits is refused with
// ENOSPC before any of it is written, and the file finishes with every frame
// before it, whole and playable, with no blocks kept past its end.
TEST_F(Mp4WriterTest, AFullDiskEndsTheFileAtItsLastWholeFrame) {
    // Without a small disk the test hands over to the helper and ends here; what follows needs
    // smallDisk() to name a directory.
    if (testsupport::smallDisk().empty()) return testsupport::runOnSmallDisk("1m");
    const std::string es = dir_.File("v.h264");
    ASSERT_TRUE(
        codec_test::Ffmpeg("-f lavfi -i testsrc=size=320x240:rate=25:duration=2 -c:v libx264 -g 25 "
                           "-bf 0 -qp 12 -x264-params aud=1 "
                           "-pix_fmt yuv420p -f h264",
                           es));
    const auto aus = codec_test::SplitAccessUnits(ReadAll(es), false);
    ASSERT_EQ(aus.size(), 50u);
    const std::string path = testsupport::smallDisk() + "/full.mp4";
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ASSERT_GE(fd, 0);
    tagMp4EncParamS p = Params(MP4_VIDEO_H264, 9, 25);
    tagMp4WriterS *w = MP4Writer_Init(&p, fd);
    ASSERT_NE(w, nullptr);
    i64 written = 0;
    i32 ret = 0;
    // The stream goes round until the disk is full; far more than a
    // megabyte would fit otherwise.
    for (; written < 5000; ++written) {
        // The 50 units repeat while time and index keep rising. As 50 is a multiple of 25, the key
        // flag still falls on a key frame after each wrap: picture 50 is unit 0 again.
        const auto &au = aus[static_cast<size_t>(written) % aus.size()];
        tagMp4FrameS f{
            0,  au.data(), static_cast<u32>(au.size()), written % 25 == 0 ? 1u : 0u, written * 40,
            25, written};
        ret = MP4Writer_WriteFrame(w, &f);
        // Leaves before the increment, so written counts the accepted pictures and not the refused
        // one.
        if (ret < 0) break;
    }
    ASSERT_LT(ret, 0) << "the disk never filled";
    EXPECT_EQ(MP4Writer_GetError(w), ENOSPC);
    EXPECT_TRUE(MP4Writer_CanFinish(w));
    // More than 25 puts the refusal well past the sixteen held at the start, where one failing
    // call could stand for several pictures, and so lets written be compared with the file's frame
    // count below.
    ASSERT_GT(written, 25);
    ASSERT_EQ(MP4Writer_Destroy(w), 0);
    struct stat st {};
    ASSERT_EQ(fstat(fd, &st), 0);
    // st_blocks counts units of 512 bytes; the 4096 allows for a partly filled last block, while
    // space reserved beyond the end and not given back would exceed it.
    EXPECT_LE(st.st_blocks * 512, st.st_size + 4096);
    close(fd);
    EXPECT_EQ(codec_test::Run("ffprobe -v error -count_frames -select_streams v:0 -show_entries "
                              "stream=nb_read_frames -of csv=p=0 '" +
                              path + "' 2>&1"),
              std::to_string(written) + "\n");
    EXPECT_EQ(codec_test::Run("ffmpeg -nostdin -v error -i '" + path + "' -f null - 2>&1"), "");
}

// A disk with room for a small picture and not for the key frame before it
// (about 80 KB left, the movie box's room included, for a 20 KB key frame
// and 3 KB pictures): the key frame is refused, and the pictures held
// behind it stop there, since none of them decodes without it. The file
// holds no picture: its writer is to be released and the file removed.
TEST_F(Mp4WriterTest, ANearlyFullDiskWritesNoPictureAfterARefusedKeyFrame) {
    if (testsupport::smallDisk().empty()) return testsupport::runOnSmallDisk("512k");
    std::vector<std::vector<uint8_t>> aus;
    // A fatal failure inside the helper returns from the helper alone; this wrapper makes it end
    // the test too, before aus is used.
    ASSERT_NO_FATAL_FAILURE(codec_test::FillDiskBelowAKeyFrame(dir_.File("v.h264"), 25, 1, &aus));
    const std::string disk = testsupport::smallDisk();
    const int fd = open((disk + "/nearly.mp4").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ASSERT_GE(fd, 0);
    tagMp4EncParamS p = Params(MP4_VIDEO_H264, 9, 25);
    tagMp4WriterS *w = MP4Writer_Init(&p, fd);
    ASSERT_NE(w, nullptr);
    i32 ret = 0;
    size_t i = 0;
    // Unlike the loop of the test before, this one increments after a failed call as well, so i
    // counts the refused picture: failing on index 15 leaves 16.
    for (; i < aus.size() && ret == 0; ++i) {
        tagMp4FrameS f{0,
                       aus[i].data(),
                       static_cast<u32>(aus[i].size()),
                       i == 0 ? 1u : 0u,
                       static_cast<i64>(i) * 40,
                       25,
                       static_cast<i64>(i)};
        ret = MP4Writer_WriteFrame(w, &f);
    }
    // The pictures go in once the stream's order is known: the refusal
    // comes with the last of those held.
    EXPECT_EQ(i, static_cast<size_t>(MP4_REORDER_PROBE));
    EXPECT_LT(ret, 0);
    EXPECT_EQ(MP4Writer_GetError(w), ENOSPC);
    EXPECT_FALSE(MP4Writer_HasPicture(w));
    // The smaller pictures would still have fitted, so a stamp other than -1 would mean that the
    // writer went on past the refused key frame.
    EXPECT_EQ(MP4Writer_GetLastStamp(w, 0), -1) << "a picture after the refused key frame";
    MP4Writer_Release(w);
    close(fd);
}

}  // namespace
