// AVI recording and playback: recordings checked by ffprobe/ffmpeg against
// their source, ffmpeg-made and cut files read in every read mode.
#include "player/formats/module_avi.h"

#include <gtest/gtest.h>

#include <map>
#include <sstream>

#include "player/formats/avi_chunk.h"
#include "player/formats/avi_test_support.h"

namespace {

using namespace avi_test;
using Bytes = std::vector<u8>;

// The outcome of one read, held apart from the reader: data owns a copy of the bytes, so a Got
// keeps its content after the next Read has overwritten the shared buffer. It stays empty when the
// read fails or yields no bytes.
struct Got {
    u32 ret;
    u32 payload;
    i32 type;
    u64 ts;
    Bytes data;
};

// Owns one parser handle and the buffer that its frames are read into. The destructor closes the
// handle, so a test that leaves early through an ASSERT still gives the file back.
class AviReader {
public:
    explicit AviReader(const std::string &path) : buf_(FILE_FRAME_BUF_SIZE) {
        // The handle is null for a file the parser refuses, so tests check handle() before they
        // read.
        handle_ = AVI_CreateAviParser(path.c_str());
    }
    ~AviReader() {
        if (handle_ != nullptr) {
            AVI_FileClose(nullptr, handle_);
        }
    }
    void *handle() const { return handle_; }
    // The record is zeroed for each call and given the whole buffer, so a field the parser leaves
    // alone comes back as 0. The length is checked before the copy because it is signed: a
    // negative one would make an invalid vector range.
    Got Read(i32 mode) {
        AVI_FRAME_DATA_S rec{};
        rec.pucBuf = buf_.data();
        Got g{};
        g.ret = AVI_GetOneFrameData(handle_, mode, &rec);
        g.payload = rec.enPayloadType;
        g.type = rec.lFrameType;
        g.ts = rec.u64TimeStamp;
        if (g.ret == 0 && rec.lLen > 0) {
            g.data.assign(buf_.begin(), buf_.begin() + rec.lLen);
        }
        return g;
    }
    // Reads until a non-zero result; returns the frames and that result.
    std::vector<Got> ReadToEnd(i32 mode, u32 *end) {
        std::vector<Got> all;
        // The cap keeps a reader that reports no end from hanging the test. When it is hit, the
        // end result becomes 0, which a caller can tell from a real stop because those are
        // non-zero.
        for (int i = 0; i < 100000; ++i) {
            Got g = Read(mode);
            if (g.ret != 0) {
                *end = g.ret;
                return all;
            }
            all.push_back(std::move(g));
        }
        *end = 0;
        return all;
    }

private:
    Bytes buf_;
    void *handle_ = nullptr;
};

// Video frames (payload 3) of a read, as frame numbers from their times.
std::vector<u64> VideoFrames(const std::vector<Got> &got, u64 ticks) {
    // Frame number is time divided by ticks per frame. On a 90 kHz clock 25 frames per second
    // gives 3600 ticks, so a time of 180000 is frame 50. Sound is filtered out here, so its
    // presence has to be checked separately.
    std::vector<u64> frames;
    for (const Got &g : got) {
        if (g.payload == TQPLAYER_PAYLOAD_H264) {
            frames.push_back(g.ts / ticks);
        }
    }
    return frames;
}

// Access units of an H.264 elementary stream with their key flags.
std::vector<std::pair<Bytes, bool>> SplitAccessUnits(const Bytes &es) {
    // Two passes: first the offsets of all start codes, then the NAL units between them are joined
    // into access units. The pieces are copied with their start codes, so the units put end to end
    // give the stream back from its first start code on.
    std::vector<size_t> starts;
    for (size_t i = 0; i + 3 < es.size(); ++i) {
        if (es[i] == 0 && es[i + 1] == 0 && es[i + 2] == 1) {
            // A zero in front of 00 00 01 is part of a four-byte start code, so the NAL unit is
            // taken to begin one byte earlier. Otherwise that zero would end up at the tail of the
            // unit before.
            starts.push_back(i > 0 && es[i - 1] == 0 ? i - 1 : i);
            i += 2;
        }
    }
    std::vector<std::pair<Bytes, bool>> units;
    Bytes cur;
    bool slice = false, key = false;
    for (size_t k = 0; k < starts.size(); ++k) {
        const size_t begin = starts[k];
        const size_t end = k + 1 < starts.size() ? starts[k + 1] : es.size();
        // Finds the NAL header behind either form of start code: byte 2 is 1 in 00 00 01, giving
        // 3, and 0 in 00 00 00 01, giving 4.
        size_t hdr = begin + (es[begin + 2] == 1 ? 3 : 4);
        const u8 type = es[hdr] & 0x1F;
        // A slice header opens with the number of its first macroblock in Exp-Golomb code, where a
        // set top bit means 0. Such a slice starts a new picture, while further slices of the same
        // picture have the bit clear and stay in the current unit.
        const bool first = (type == 1 || type == 5) && hdr + 1 < es.size() && (es[hdr + 1] & 0x80);
        // A unit can close once it holds a slice, so parameter sets and SEI go with the picture
        // behind them. For NAL types 7, 8, 6, 5, 1, with the last a first slice, the result is a
        // key unit of four NAL units and a non-key unit of one.
        if (slice && (type == 6 || type == 7 || type == 8 || type == 9 || first)) {
            units.emplace_back(cur, key);
            cur.clear();
            slice = key = false;
        }
        cur.insert(cur.end(), es.begin() + begin, es.begin() + end);
        slice = slice || type == 1 || type == 5;
        key = key || type == 5;
    }
    // The last unit has no NAL unit behind it to close it.
    if (!cur.empty()) {
        units.emplace_back(cur, key);
    }
    return units;
}

std::vector<std::string> Hashes(const std::string &path) {
    // Compares decoded pictures rather than stored bytes, so container padding and timestamps do
    // not matter. In framemd5 output the hash is the last comma-separated field and lines with #
    // are headers. If ffmpeg fails the list is empty, so callers check its size too.
    std::istringstream in(
        Capture("ffmpeg -v error -i '" + path + "' -map 0:v -f framemd5 - 2>/dev/null"));
    std::vector<std::string> out;
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line[0] != '#') {
            out.push_back(line.substr(line.rfind(',') + 1));
        }
    }
    return out;
}

// MPEG-1 layer II frames of a stream (fixed bit rate, 44.1/48/32 kHz).
std::vector<Bytes> SplitMp2(const Bytes &es) {
    // Both tables are indexed straight from header bits. A 0 entry marks an index that gives no
    // usable rate, and the split stops there, which also prevents a division by zero below.
    static const u32 kKbps[] = {0,   32,  48,  56,  64,  80,  96,  112,
                                128, 160, 192, 224, 256, 320, 384, 0};
    static const u32 kRates[] = {44100, 48000, 32000, 0};
    std::vector<Bytes> frames;
    size_t i = 0;
    while (i + 4 <= es.size() && es[i] == 0xFF && (es[i + 1] & 0xF0) == 0xF0) {
        const u32 kbps = kKbps[es[i + 2] >> 4], rate = kRates[(es[i + 2] >> 2) & 3];
        if (kbps == 0 || rate == 0) {
            break;
        }
        // A layer II frame holds 1152 samples, hence 144 times the bit rate over the sample rate,
        // plus one byte when the padding bit is set. At 64 kbit/s and 44100 Hz that is 208 bytes,
        // or 209 with padding.
        const size_t len = 144 * kbps * 1000 / rate + ((es[i + 2] >> 1) & 1);
        // A frame cut off by the end of the data is left out, so each returned frame is whole.
        if (i + len > es.size()) {
            break;
        }
        frames.emplace_back(es.begin() + i, es.begin() + i + len);
        i += len;
    }
    return frames;
}

// A recording of synthetic frames straight through the recorder, with one
// audio frame (real ones when given) after each video frame.
void Record(const std::string &path, u32 videoType, u32 rate,
            const std::vector<std::pair<Bytes, bool>> &frames, bool audio,
            const std::vector<Bytes> &audioFrames = {}) {
    // An ASSERT in here leaves only this helper, not the calling test, which goes on to its own
    // check of the reader handle.
    void *h = AVI_CreateAviFile(path.c_str());
    ASSERT_NE(h, nullptr);
    // Filled by position: picture size, frame rate, then 44100 Hz, 16-bit, mono sound, and the
    // video type further on. The tests use type 2 for H.264 and type 1 for Motion JPEG.
    const AVI_ENC_PARAM_S param{320, 240, rate, 44100, 16, 1, 0, videoType, 0};
    ASSERT_EQ(AVI_EncInit(&param, h), 0u);
    const u8 mp2[] = {0xFF, 0xFD, 0x10, 0x00, 0x11};
    for (size_t k = 0; k < frames.size(); ++k) {
        const auto &f = frames[k];
        // The first field is the frame kind, 0 for video and 1 for the audio frames below. The
        // frame rate goes along with each video frame because the recorder follows changes of it.
        const AVI_ENC_FRAME_S v{0,   f.first.data(), static_cast<u32>(f.first.size()), f.second, 0,
                                rate};
        ASSERT_EQ(AVI_EncFrame(h, &v), 0u);
        // Real sound is used as long as it lasts. Video frames past its end get the stub if audio
        // is set, and no sound otherwise.
        if (k < audioFrames.size()) {
            const Bytes &m = audioFrames[k];
            const AVI_ENC_FRAME_S a{1, m.data(), static_cast<u32>(m.size()), 1, 0, 0};
            ASSERT_EQ(AVI_EncFrame(h, &a), 0u);
        } else if (audio) {
            const AVI_ENC_FRAME_S a{1, mp2, sizeof(mp2), 1, 0, 0};
            ASSERT_EQ(AVI_EncFrame(h, &a), 0u);
        }
    }
    // Starts at 1 so that the check for 0 proves AVI_FileClose wrote the value.
    u32 ready = 1;
    ASSERT_EQ(AVI_FileClose(&ready, h), 0u);
    EXPECT_EQ(ready, 0u);
}

// Builds a minimal frame: delimiter, optional SEI, one slice, 13 bytes in all or 20 with the SEI.
// The slice header byte gives NAL type 5 for 0x65 and type 1 for 0x41. The last byte is the fill
// value, which tells frames apart. It is made for indexing and scanning, not for decoding.
Bytes H264Frame(bool idr, bool refreshSei, u8 fill) {
    Bytes f = {0, 0, 0, 1, 0x09, 0xF0};  // access unit delimiter
    if (refreshSei) {
        f.insert(f.end(), {0, 0, 1, 0x06, 0x21, 0x01, 0x80});
    }
    f.insert(f.end(), {0, 0, 0, 1, static_cast<u8>(idr ? 0x65 : 0x41), 0x88, fill});
    return f;
}

class ModuleAviTest : public ::testing::Test {
protected:
    ScratchDir dir_;
};

TEST_F(ModuleAviTest, RecordingPassesFfprobeAndMatchesSourceFrames) {
    const std::string src = dir_.File("src.h264"), avi = dir_.File("rec.avi");
    // The encoder settings make the result predictable: a key frame every tenth frame with none
    // added at scene cuts, and no B-frames, so stored order equals display order and the time of
    // frame k is simply k * 3600.
    ASSERT_EQ(Shell("ffmpeg -v error -y -f lavfi -i testsrc=size=320x240:rate=25 -frames:v 50 "
                    "-c:v libx264 -preset ultrafast -g 10 -keyint_min 10 -sc_threshold 0 -bf 0 "
                    "-pix_fmt yuv420p '" +
                    src + "'"),
              0);
    ASSERT_EQ(Shell("ffmpeg -v error -y -f lavfi -i sine=sample_rate=44100 -t 3 -ac 1 -c:a mp2 "
                    "-b:a 64k -f mp2 '" +
                    dir_.File("src.mp2") + "'"),
              0);
    const auto units = SplitAccessUnits(ReadBytes(src));
    ASSERT_EQ(units.size(), 50u);
    const auto mp2 = SplitMp2(ReadBytes(dir_.File("src.mp2")));
    // Each of the 50 video frames needs a real audio frame, or Record would fall back on its stub.
    // Three seconds at 1152 samples a frame give well over a hundred.
    ASSERT_GE(mp2.size(), 50u);
    Record(avi, 2, 25, units, true, mp2);

    const std::string probe = Capture(
        "ffprobe -v error -count_packets -show_entries "
        "stream=codec_name,codec_tag_string,r_frame_rate,nb_read_packets,sample_rate,channels "
        "-of default=nw=1 '" +
        avi + "'");
    for (const char *want :
         {"codec_name=h264", "codec_tag_string=avc1", "r_frame_rate=25/1", "nb_read_packets=50",
          "codec_name=mp2", "sample_rate=44100", "channels=1"}) {
        EXPECT_NE(probe.find(want), std::string::npos) << want << "\n" << probe;
    }
    std::istringstream flags(
        Capture("ffprobe -v error -select_streams v -show_entries packet=flags "
                "-of csv=p=0 '" +
                avi + "'"));
    size_t i = 0;
    for (std::string line; std::getline(flags, line); ++i) {
        ASSERT_LT(i, units.size());
        // ffprobe prints the packet flags with a leading K for key packets, so this compares the
        // index flag in the AVI with the key flag found in the source stream.
        EXPECT_EQ(line[0] == 'K', units[i].second) << i;
    }
    EXPECT_EQ(i, units.size());
    const auto want = Hashes(src);
    // Without this check two failed ffmpeg runs would compare as two equal empty lists.
    EXPECT_EQ(want.size(), 50u);
    EXPECT_EQ(Hashes(avi), want);

    // Read back by index: each frame as recorded, its exact length.
    AviReader reader(avi);
    ASSERT_NE(reader.handle(), nullptr);
    for (size_t k = 0; k < units.size(); ++k) {
        const Got g = reader.Read(READ_NEXT_VIDEO);
        ASSERT_EQ(g.ret, 0u) << k;
        const Bytes &u = units[k].first;
        // AVI chunks are padded to an even size and this read mode counts the pad byte: a 13-byte
        // unit comes back as 14 bytes. That is why the comparison below runs over the unit's own
        // length.
        ASSERT_EQ(g.data.size(), u.size() + (u.size() & 1)) << k;
        EXPECT_TRUE(std::equal(u.begin(), u.end(), g.data.begin())) << k;
        // Frame type 0 is a key frame and 1 is any other. Times run on a 90 kHz clock from 0, 3600
        // ticks a frame.
        EXPECT_EQ(g.type, units[k].second ? 0 : 1) << k;
        EXPECT_EQ(g.ts, k * 3600);
    }
}

TEST_F(ModuleAviTest, FfmpegMadeAndCutFilesReadInEveryMode) {
    const std::string full = dir_.File("ffm.avi"), cut = dir_.File("cut.avi");
    ASSERT_EQ(Shell("ffmpeg -v error -y -f lavfi -i testsrc=size=160x120:rate=25 -f lavfi "
                    "-i sine=sample_rate=44100 -t 4 -c:v libx264 -preset ultrafast -g 25 "
                    "-keyint_min 25 -sc_threshold 0 -bf 0 -vtag avc1 -c:a mp2 -ac 1 '" +
                    full + "'"),
              0);
    Bytes bytes = ReadBytes(full);
    // An AVI keeps its index behind the frame data, so keeping 60 percent of the file removes the
    // index and most likely ends in the middle of a chunk. The reader then has to find the frames
    // by walking the data.
    bytes.resize(bytes.size() * 6 / 10);
    WriteBytes(cut, bytes);

    for (const std::string &path : {full, cut}) {
        SCOPED_TRACE(path);
        FILE *f = std::fopen(path.c_str(), "rb");
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(AVI_CheckHeader(f), 1u);
        std::fclose(f);
        AviReader r(path);
        ASSERT_NE(r.handle(), nullptr);
        const i64 count = AVI_frame_count(static_cast<AVI_FILE_S *>(r.handle()));
        if (path == full) {
            EXPECT_EQ(count, 100);
            AVI_FILE_INFO_S info{};
            EXPECT_EQ(AVI_GetAviInfo(r.handle(), &info), 0u);
            EXPECT_EQ(info.ulFrameRate, 25u);
            EXPECT_EQ(info.ulDuration, 4u);
        } else {
            EXPECT_GT(count, 30);
            EXPECT_LT(count, 100);
        }
        std::vector<u64> all, keys;
        // The expected lists are built from the reader's own count, since the number of frames
        // left in the cut file is not known beforehand. With a key frame every 25 frames the whole
        // file gives keys 0, 25, 50 and 75.
        for (i64 k = 0; k < count; ++k) {
            all.push_back(static_cast<u64>(k));
            if (k % 25 == 0) {
                keys.push_back(static_cast<u64>(k));
            }
        }
        u32 end = 0;
        // File order: every video frame once, with audio between.
        auto got = r.ReadToEnd(READ_NEXT, &end);
        EXPECT_EQ(end, FILE_ERR_READ_END);
        EXPECT_EQ(VideoFrames(got, 3600), all);
        size_t audio = 0;
        for (const Got &g : got) {
            audio += g.payload == TQPLAYER_PAYLOAD_MP2 ? 1 : 0;
            if (g.payload == TQPLAYER_PAYLOAD_H264) {
                EXPECT_EQ(g.type, (g.ts / 3600) % 25 == 0 ? 0 : 1);
            }
        }
        EXPECT_GT(audio, 0u);
        // All read modes move one shared position, so each forward pass starts by seeking back to
        // 0.
        ASSERT_EQ(AVI_SetPlayTime(r.handle(), 0, 25), 0u);
        got = r.ReadToEnd(READ_NEXT_VIDEO, &end);
        EXPECT_EQ(end, FILE_ERR_READ_END);
        EXPECT_EQ(VideoFrames(got, 3600), all);
        // VideoFrames drops sound, so this size check is what shows that no audio frame was
        // delivered in the video mode.
        EXPECT_EQ(got.size(), all.size());

        ASSERT_EQ(AVI_SetPlayTime(r.handle(), 0, 25), 0u);
        got = r.ReadToEnd(READ_NEXT_SYNC, &end);
        EXPECT_EQ(end, FILE_ERR_READ_END);
        EXPECT_EQ(VideoFrames(got, 3600), keys);

        ASSERT_EQ(AVI_SetPlayTime(r.handle(), 0, 25), 0u);
        got = r.ReadToEnd(READ_NEXT_KEY_OR_MARKED, &end);
        EXPECT_EQ(end, FILE_ERR_READ_END);
        EXPECT_EQ(VideoFrames(got, 3600), keys);

        // Backward from the end of the file, down to the head.
        got = r.ReadToEnd(READ_PREV_SYNC, &end);
        EXPECT_EQ(end, FILE_ERR_READ_HEAD);
        const std::vector<u64> back(keys.rbegin(), keys.rend());
        EXPECT_EQ(VideoFrames(got, 3600), back);
    }
}

TEST_F(ModuleAviTest, KeyOrMarkedReadFindsRefreshFramesAndTheLastFrame) {
    const std::string path = dir_.File("sei.avi");
    // 0 IDR, 1 P, 2 P+refresh, 3 P, 4 P+refresh (last).
    Record(path, 2, 25,
           {{H264Frame(true, false, 0), true},
            {H264Frame(false, false, 1), false},
            {H264Frame(false, true, 2), false},
            {H264Frame(false, false, 3), false},
            {H264Frame(false, true, 4), false}},
           true);
    AviReader r(path);
    ASSERT_NE(r.handle(), nullptr);
    u32 end = 0;
    auto got = r.ReadToEnd(READ_NEXT_KEY_OR_MARKED, &end);
    EXPECT_EQ(end, FILE_ERR_READ_END);
    EXPECT_EQ(VideoFrames(got, 3600), (std::vector<u64>{0, 2, 4}));
    // Exact (odd) index length in this mode.
    EXPECT_EQ(got[1].data, H264Frame(false, true, 2));

    // A codec the scan does not know fails at its first non-key frame.
    AVI_FILE_S *w = AVI_create_output_file(dir_.File("xvid.avi").c_str());
    ASSERT_NE(w, nullptr);
    AVI_set_video_format(w, 16, 16, 25, "XVID");
    const Bytes k = H264Frame(true, false, 0), p = H264Frame(false, false, 1);
    ASSERT_EQ(AVI_put_video_frame(w, k.data(), k.size(), 1), 0);
    ASSERT_EQ(AVI_put_video_frame(w, p.data(), p.size(), 0), 0);
    ASSERT_EQ(AVI_close_file(w), 0);
    AviReader x(dir_.File("xvid.avi"));
    ASSERT_NE(x.handle(), nullptr);
    // An unknown codec code reads as payload 0 but does not fail. Plain reading needs no knowledge
    // of the codec, while the search for refresh frames has to look inside the frames.
    EXPECT_EQ(x.Read(READ_NEXT).payload, 0u);
    EXPECT_EQ(x.Read(READ_NEXT).ret, 0u);
    ASSERT_EQ(AVI_SetPlayTime(x.handle(), 0, 25), 0u);
    EXPECT_EQ(x.Read(READ_NEXT_KEY_OR_MARKED).ret, 0u);
    EXPECT_EQ(x.Read(READ_NEXT_KEY_OR_MARKED).ret, FILE_ERR_GENERAL);
}

TEST_F(ModuleAviTest, MotionJpegPlaysBackwardFrameByFrame) {
    const std::string path = dir_.File("mjpg.avi");
    std::vector<std::pair<Bytes, bool>> frames;
    for (u8 i = 0; i < 6; ++i) {
        // The third byte carries the frame number, checked after the backward pass. Each JPEG
        // picture stands alone and is recorded as a key frame, so a step back to the previous key
        // frame is a step of one frame.
        frames.push_back({Bytes{0xFF, 0xD8, i, 0xFF, 0xD9}, true});
    }
    Record(path, 1, 25, frames, false);
    AviReader r(path);
    ASSERT_NE(r.handle(), nullptr);
    u32 end = 0;
    auto got = r.ReadToEnd(READ_NEXT_KEY_OR_MARKED, &end);
    EXPECT_EQ(got.size(), 6u);  // the last frame included
    EXPECT_EQ(end, FILE_ERR_READ_END);
    got = r.ReadToEnd(READ_PREV_SYNC, &end);
    EXPECT_EQ(end, FILE_ERR_READ_HEAD);
    ASSERT_EQ(got.size(), 6u);
    for (size_t i = 0; i < got.size(); ++i) {
        EXPECT_EQ(got[i].payload, static_cast<u32>(TQPLAYER_PAYLOAD_MJPEG));
        // Entry 0 is the last frame recorded, number 5 with time 18000, and entry 5 is frame 0.
        EXPECT_EQ(got[i].ts, (5 - i) * 3600);
        EXPECT_EQ(got[i].data[2], 5 - i);
        EXPECT_EQ(got[i].data.size(), 6u);  // odd frame delivered with its pad byte
    }
}

TEST_F(ModuleAviTest, SeekTimesAndInformation) {
    const std::string path = dir_.File("seek.avi");
    std::vector<std::pair<Bytes, bool>> frames;
    for (int i = 0; i < 200; ++i) {
        // Key frames at 0, 50, 100 and 150 in a recording of 8 seconds.
        frames.push_back({H264Frame(i % 50 == 0, false, static_cast<u8>(i)), i % 50 == 0});
    }
    Record(path, 2, 25, frames, false);
    AviReader r(path);
    ASSERT_NE(r.handle(), nullptr);
    auto *avi = static_cast<AVI_FILE_S *>(r.handle());
    // A seek goes forward to the next key frame: 3 s at 25 is frame 75 and lands on 100, 2 s at 30
    // is frame 60 and also lands on 100. Rates 0 and 61 act like 25, for at 61 frame 244 would lie
    // past the end. A negative time gives frame 0, and 10 s, frame 250, is refused with 1.
    struct Case {
        i32 seconds, rate;
        u32 ret;
        i64 pos;
    };
    for (const Case &c :
         {Case{10, 25, 1, -1}, Case{4, 25, 0, 100}, Case{3, 25, 0, 100}, Case{4, 0, 0, 100},
          Case{4, 61, 0, 100}, Case{2, 30, 0, 100}, Case{-1, 25, 0, 0}}) {
        // 7 is the result of none of the cases, so a refused seek shows by leaving it in place.
        avi->llVideoPos = 7;
        EXPECT_EQ(AVI_SetPlayTime(r.handle(), c.seconds, c.rate), c.ret) << c.seconds;
        EXPECT_EQ(avi->llVideoPos, c.ret == 0 ? c.pos : 7) << c.seconds;
    }
    AVI_seek_video_frame(avi, 50);
    EXPECT_EQ(r.Read(READ_NEXT_VIDEO).ts, 180000u);
    AVI_seek_video_frame(avi, 99);
    u32 secs = 0;
    EXPECT_EQ(AVI_GetCurSampleIndex(r.handle(), &secs), 0u);
    // Position 99 at 25 frames per second is 3.96 s, cut to whole seconds.
    EXPECT_EQ(secs, 3u);
    // Backward from position 120 gives 100, 50, 0, then the head.
    AVI_seek_video_frame(avi, 120);
    u32 end = 0;
    EXPECT_EQ(VideoFrames(r.ReadToEnd(READ_PREV_SYNC, &end), 3600), (std::vector<u64>{100, 50, 0}));
    EXPECT_EQ(end, FILE_ERR_READ_HEAD);

    // A file stating an absurdly slow rate: whole-number results saturate.
    Bytes slow = ReadBytes(path);
    // Offsets 128 and 132 are the scale and rate fields of the first stream header. The patch
    // makes one frame last 0xFFFFFFFF seconds: the rate rounds down to 0, and 200 frames exceed 32
    // bits, so the duration is held at the largest value instead of wrapping.
    PutLe32(slow, 128, 0xFFFFFFFF);
    PutLe32(slow, 132, 1);
    WriteBytes(dir_.File("slow.avi"), slow);
    AviReader sr(dir_.File("slow.avi"));
    ASSERT_NE(sr.handle(), nullptr);
    AVI_FILE_INFO_S slowInfo{};
    EXPECT_EQ(AVI_GetAviInfo(sr.handle(), &slowInfo), 0u);
    EXPECT_EQ(slowInfo.ulFrameRate, 0u);
    EXPECT_EQ(slowInfo.ulDuration, 0xFFFFFFFFu);
    AVI_seek_video_frame(static_cast<AVI_FILE_S *>(sr.handle()), 199);
    EXPECT_EQ(AVI_GetCurSampleIndex(sr.handle(), &secs), 0u);
    EXPECT_EQ(secs, 0xFFFFFFFFu);

    // Information at 29.97 and without a frame rate.
    for (const auto &[rate, wantRate, wantSecs] :
         {std::tuple{29.97, 29u, 6u}, std::tuple{0.0, 25u, 0u}}) {
        const std::string p = dir_.File("info.avi");
        AVI_FILE_S *w = AVI_create_output_file(p.c_str());
        AVI_set_video_format(w, 16, 16, rate, "avc1");
        const Bytes k = H264Frame(true, false, 0);
        for (int i = 0; i < 200; ++i) {
            ASSERT_EQ(AVI_put_video_frame(w, k.data(), k.size(), 1), 0);
        }
        ASSERT_EQ(AVI_close_file(w), 0);
        AviReader q(p);
        AVI_FILE_INFO_S info{};
        EXPECT_EQ(AVI_GetAviInfo(q.handle(), &info), 0u);
        // Both values are cut to whole numbers: 29.97 gives 29, and 200 frames at that rate last
        // 6.67 s and give 6. With a stored rate of 0 the reader reports 25 and a duration of 0.
        EXPECT_EQ(info.ulFrameRate, wantRate);
        EXPECT_EQ(info.ulDuration, wantSecs);
    }
}

TEST_F(ModuleAviTest, RecorderEdgesAndFailures) {
    // Closed without any frame: the header area and an empty index.
    const std::string empty = dir_.File("empty.avi");
    void *h = AVI_CreateAviFile(empty.c_str());
    ASSERT_NE(h, nullptr);
    // Differs from a valid parameter set by its video type 4, which the recorder refuses with
    // result 2.
    const AVI_ENC_PARAM_S bad{320, 240, 25, 44100, 16, 1, 0, 4, 0};
    EXPECT_EQ(AVI_EncInit(&bad, h), 2u);
    EXPECT_EQ(ReadBytes(empty), Bytes(2048, 0));  // nothing written by the refusal
    EXPECT_EQ(AVI_EncInit(nullptr, h), 2u);
    EXPECT_EQ(AVI_EncFrame(h, nullptr), 2u);
    EXPECT_EQ(AVI_FileClose(nullptr, h), 0u);
    // The 2048 bytes reserved for the header plus the 8-byte head of an index chunk without
    // entries.
    EXPECT_EQ(std::filesystem::file_size(empty), 2056u);
    EXPECT_EQ(AVI_CreateAviParser(empty.c_str()), nullptr);
    EXPECT_EQ(AVI_FileClose(nullptr, nullptr), 2u);

    // A frame-rate change is followed; rate 0 never changes it.
    const std::string path = dir_.File("rate.avi");
    h = AVI_CreateAviFile(path.c_str());
    const AVI_ENC_PARAM_S param{320, 240, 25, 44100, 16, 1, 0, 2, 0};
    ASSERT_EQ(AVI_EncInit(&param, h), 0u);
    const Bytes k = H264Frame(true, false, 0);
    // One file holds one frame rate, and the last non-zero value given wins. The sequence 25, 0,
    // 30, 0 therefore ends as 30, even for the frame written at 25.
    for (u32 rate : {25u, 0u, 30u, 0u}) {
        const AVI_ENC_FRAME_S f{0, k.data(), static_cast<u32>(k.size()), 1, 0, rate};
        EXPECT_EQ(AVI_EncFrame(h, &f), 0u);
    }
    const AVI_ENC_FRAME_S other{7, k.data(), static_cast<u32>(k.size()), 1, 0, 0};
    EXPECT_EQ(AVI_EncFrame(h, &other), 0u);  // unknown kinds write nothing
    ASSERT_EQ(AVI_FileClose(nullptr, h), 0u);
    AviReader r(path);
    ASSERT_NE(r.handle(), nullptr);
    EXPECT_DOUBLE_EQ(AVI_get_frame_rate(static_cast<AVI_FILE_S *>(r.handle())), 30.0);
    EXPECT_EQ(AVI_frame_count(static_cast<AVI_FILE_S *>(r.handle())), 4);

    // A chunk that can no longer be read is a failure, not an empty frame.
    std::filesystem::resize_file(path, 2060);
    for (i32 mode :
         {READ_NEXT, READ_NEXT_VIDEO, READ_NEXT_SYNC, READ_PREV_SYNC, READ_NEXT_KEY_OR_MARKED}) {
        // The reader took in the index before the file was shortened, so it still knows four
        // frames. Just 12 bytes remain behind the 2048-byte header area, too few even for the
        // first one. Position 1 gives both forward and backward modes a frame to try.
        AVI_seek_video_frame(static_cast<AVI_FILE_S *>(r.handle()), 1);
        EXPECT_EQ(r.Read(mode).ret, FILE_ERR_GENERAL) << mode;
    }
    // Missing handles.
    AVI_FRAME_DATA_S rec{};
    AVI_FILE_INFO_S info{};
    u32 secs = 0;
    EXPECT_EQ(AVI_GetOneFrameData(nullptr, 0, &rec), 2u);
    EXPECT_EQ(AVI_GetAviInfo(nullptr, &info), 2u);
    EXPECT_EQ(AVI_SetPlayTime(nullptr, 0, 25), 2u);
    EXPECT_EQ(AVI_GetCurSampleIndex(nullptr, &secs), 2u);
    // This one answers a question rather than reporting an error, so a missing file is a plain 0,
    // not an AVI, where the others give 2.
    EXPECT_EQ(AVI_CheckHeader(nullptr), 0u);
}

// Other writers name their codecs in many spellings; each reads back as its
// codec, and so do the wave format tags of their audio.
TEST_F(ModuleAviTest, CodecCodesOfOtherWritersAreKnown) {
    // One row per spelling: the codes written to the file, then the payload types expected from
    // reading it. The XVID row shows that sound is still recognised when the video codec is not.
    struct Case {
        const char *fourcc;
        i32 formatTag;
        u32 video;
        u32 audio;
    };
    const Case cases[] = {
        {"H264", 0x50, TQPLAYER_PAYLOAD_H264, TQPLAYER_PAYLOAD_MP2},
        {"h264", 0x55, TQPLAYER_PAYLOAD_H264, TQPLAYER_PAYLOAD_MP2},
        {"X264", 0xFF, TQPLAYER_PAYLOAD_H264, TQPLAYER_PAYLOAD_AAC},
        {"x264", 0x706D, TQPLAYER_PAYLOAD_H264, TQPLAYER_PAYLOAD_AAC},
        {"AVC1", 0x06, TQPLAYER_PAYLOAD_H264, TQPLAYER_PAYLOAD_G711A},
        {"avc1", 0x07, TQPLAYER_PAYLOAD_H264, TQPLAYER_PAYLOAD_G711U},
        {"HEVC", 0x01, TQPLAYER_PAYLOAD_H265, TQPLAYER_PAYLOAD_PCM},
        {"hev1", 0x50, TQPLAYER_PAYLOAD_H265, TQPLAYER_PAYLOAD_MP2},
        {"hvc1", 0x50, TQPLAYER_PAYLOAD_H265, TQPLAYER_PAYLOAD_MP2},
        {"H265", 0x50, TQPLAYER_PAYLOAD_H265, TQPLAYER_PAYLOAD_MP2},
        {"MJPG", 0x50, TQPLAYER_PAYLOAD_MJPEG, TQPLAYER_PAYLOAD_MP2},
        {"XVID", 0x2000, 0, TQPLAYER_PAYLOAD_MP2},
    };
    const Bytes audio = {1, 2, 3, 4};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.fourcc);
        const std::string path = dir_.File(std::string("codes_") + c.fourcc + ".avi");
        AVI_FILE_S *w = AVI_create_output_file(path.c_str());
        ASSERT_NE(w, nullptr);
        AVI_add_audio_track(w, 1, 8000, 16, c.formatTag, 64);
        AVI_set_video_format(w, 320, 240, 25, c.fourcc);
        const Bytes frame = H264Frame(true, false, 1);
        // File order reads end with the last video frame: the sound comes first.
        ASSERT_EQ(AVI_put_audio_chunk(w, audio.data(), audio.size()), 0);
        ASSERT_EQ(AVI_put_video_frame(w, frame.data(), frame.size(), 1), 0);
        ASSERT_EQ(AVI_close_file(w), 0);
        AviReader r(path);
        ASSERT_NE(r.handle(), nullptr);
        // Reading in file order gives the chunks as written, so the first read must be the sound.
        // Its four bytes are an even length and come back without padding.
        const Got sound = r.Read(READ_NEXT);
        EXPECT_EQ(sound.ret, 0u);
        EXPECT_EQ(sound.payload, c.audio);
        EXPECT_EQ(sound.data, audio);
        const Got video = r.Read(READ_NEXT);
        EXPECT_EQ(video.ret, 0u);
        EXPECT_EQ(video.payload, c.video);
    }
}

// ffmpeg's AVI carries raw AAC with its decoder configuration in the wave
// format; the frames come with it, ready for a header in front.
TEST_F(ModuleAviTest, AacTrackOfAnFfmpegAviGivesItsConfiguration) {
    const std::string path = dir_.File("aac.avi");
    ASSERT_EQ(Shell("ffmpeg -v error -y -f lavfi -i testsrc=size=160x120:rate=25 -f lavfi "
                    "-i sine=sample_rate=44100 -t 1 -c:v libx264 -pix_fmt yuv420p -c:a aac "
                    "-ac 1 '" +
                    path + "'"),
              0);
    AviReader r(path);
    ASSERT_NE(r.handle(), nullptr);
    u32 end = 0;
    const std::vector<Got> got = r.ReadToEnd(READ_NEXT, &end);
    EXPECT_EQ(end, FILE_ERR_READ_END);
    size_t video = 0, aac = 0;
    for (const Got &g : got) {
        video += g.payload == TQPLAYER_PAYLOAD_H264 ? 1 : 0;
        aac += g.payload == TQPLAYER_PAYLOAD_AAC ? 1 : 0;
    }
    EXPECT_EQ(video, 25u);
    // One second at 1024 samples a frame is about 43 AAC frames, so the bound leaves room for how
    // the encoder starts and ends.
    EXPECT_GT(aac, 20u);
    TQPLAYER_FRAME_S f{};
    // The configuration belongs to the open file, not to the frame last read, so it can be fetched
    // after the end has been reached.
    AVI_GetAacConfig(r.handle(), &f);
    EXPECT_EQ(f.ucAacObjectType, 2);   // AAC LC
    EXPECT_EQ(f.ucAacSampleIndex, 4);  // 44100 Hz
    EXPECT_EQ(f.ucAacChannels, 1);
}

}  // namespace
