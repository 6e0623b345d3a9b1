// The MP4 reader against ffmpeg: ffmpeg makes the files and its own
// extraction (Annex-B video, ADTS or raw MPEG audio, packet time stamps and
// key flags from ffprobe) is the expected output.
#include "player/formats/mp4_parse.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <mutex>
#include <sstream>
#include <string>
#include <vector>

#include "player/base/player_os.h"
#include "player/formats/mp4_boxes.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<u8>;

// Gives the command's standard output. The exit status is not passed on: a failed command shows as
// empty or short output, which the callers have to notice.
std::string run(const std::string &cmd) {
    std::string out;
    FILE *p = popen(cmd.c_str(), "r");
    if (p == nullptr) return out;
    char buf[4096];
    size_t n = 0;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
    pclose(p);
    return out;
}

// A file that cannot be opened gives an empty vector, so the tests check for emptiness before they
// use the bytes.
Bytes load(const fs::path &path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void save(const fs::path &path, const Bytes &b) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char *>(b.data()), static_cast<std::streamsize>(b.size()));
}

// One input file to encode. The h265 and aac flags must agree with args, because they choose both
// the ffmpeg extraction and the payload types the reader is held to.
struct Case {
    const char *name;
    const char *args;  // encoding arguments after the two inputs
    bool h265;
    bool aac;
    int seconds;
};

// The other tests lean on some of these by name: the 60-frame key distance of the first case
// leaves 10 s between key frames, and the faststart case has its tables in front of the media
// data. The last case puts the video track second. Each clip is long enough for at least two key
// frames.
const Case kCases[] = {
    {"h264_aac_bframes", "-map 0:v -map 1:a -c:v libx264 -g 60 -bf 2 -c:a aac -b:a 64k", false,
     true, 20},
    {"h264_mp2_faststart_90k",
     "-map 0:v -map 1:a -c:v libx264 -g 50 -c:a mp2 -movflags +faststart -video_track_timescale "
     "90000",
     false, false, 6},
    {"hevc_hev1_aac",
     "-map 0:v -map 1:a -c:v libx265 -tag:v hev1 -x265-params log-level=none -g 30 -c:a aac", true,
     true, 4},
    {"hevc_hvc1_mp2",
     "-map 0:v -map 1:a -c:v libx265 -tag:v hvc1 -x265-params log-level=none -g 30 -c:a mp2", true,
     false, 4},
    {"audio_first_h264", "-map 1:a -map 0:v -c:v libx264 -g 25 -c:a aac", false, true, 4},
};

// One elementary-stream packet as ffprobe lists it.
struct Packet {
    // Decode time in units of the track's time base; it may start below zero when there are
    // B-frames.
    i64 dts;
    bool key;
};

// What ffmpeg and ffprobe say about one file. The two den values are the time base denominators
// that ticks needs to turn packet times into 90 kHz.
struct Expected {
    std::vector<Packet> video;
    std::vector<Packet> audio;
    u32 video_den = 0;
    u32 audio_den = 0;
    Bytes annexb;
    Bytes audio_es;  // ADTS or raw MPEG audio
};

// Holds its own copy of the data, since Reader uses one buffer for all its reads.
struct Frame {
    Bytes data;
    u32 payload;
    u32 type;
    u64 ts;
    u8 aac[3];
};

std::vector<Packet> probe_packets(const fs::path &file, const char *sel) {
    std::vector<Packet> out;
    std::istringstream in(run("ffprobe -v error -select_streams " + std::string(sel) +
                              " -show_entries packet=dts,flags -of csv=p=0 '" + file.string() +
                              "'"));
    std::string line;
    while (std::getline(in, line)) {
        // A line reads like 512,K__ with the decode time before the comma and a K in the flags of
        // a key frame. Lines without a comma are passed over.
        const size_t comma = line.find(',');
        if (comma == std::string::npos) continue;
        out.push_back(
            {std::stoll(line.substr(0, comma)), line.find('K', comma) != std::string::npos});
    }
    return out;
}

u32 probe_den(const fs::path &file, const char *sel) {
    const std::string tb =
        run("ffprobe -v error -select_streams " + std::string(sel) +
            " -show_entries stream=time_base -of csv=p=0 '" + file.string() + "'");
    // The time base comes as a fraction: 1/12800 gives 12800. Output without a slash, as from a
    // failed ffprobe, gives 0.
    const size_t slash = tb.find('/');
    return slash == std::string::npos ? 0 : static_cast<u32>(std::stoul(tb.substr(slash + 1)));
}

// Log lines of the reader, for the tests that look for a message.
std::mutex g_log_mutex;
// Lines pile up for the whole process and are not cleared between tests.
std::vector<std::string> g_log;

// Matches the log callback's signature and keeps the text alone. The lock pairs with the one in
// logged.
void capture_log(u32, u32, u32, const char *, u32, const char *text) {
    std::lock_guard<std::mutex> lock(g_log_mutex);
    g_log.emplace_back(text);
}

bool logged(const std::string &needle) {
    std::lock_guard<std::mutex> lock(g_log_mutex);
    for (const auto &line : g_log) {
        if (line.find(needle) != std::string::npos) return true;
    }
    return false;
}

// Files are made on first use, so that each test process encodes only
// the inputs it reads.
class Mp4Files {
public:
    // Built on the first call and destroyed at process exit, which is when the folder with all the
    // files goes.
    static Mp4Files &get() {
        static Mp4Files files;
        return files;
    }
    fs::path dir;

    fs::path path(const std::string &name) const { return dir / (name + ".mp4"); }

    // ffmpeg's view of one case; nullptr when ffmpeg could not make it.
    const Expected *need(const std::string &name) {
        // Each case is encoded once per process. Pointers into a std::map stay good while other
        // cases are added, so a test may hold its result across further calls.
        auto it = expected_.find(name);
        if (it != expected_.end()) return &it->second;
        for (const Case &c : kCases) {
            if (name == c.name) {
                // A failed case is not stored, so the next test that asks for it runs ffmpeg
                // again.
                if (!make(c)) return nullptr;
                return &expected_.at(name);
            }
        }
        return nullptr;
    }

private:
    std::map<std::string, Expected> expected_;

    Mp4Files() {
        // Set before any reader is opened through these files, so the messages the tests look for
        // are caught.
        JQP_SetLogCallBack(capture_log);
        // mkdtemp writes the final name over the X characters, so this has to be an array and not
        // a pointer to a literal.
        char tmpl[] = "/tmp/mp4_parse_test_XXXXXX";
        dir = mkdtemp(tmpl);
    }
    ~Mp4Files() { fs::remove_all(dir); }

    // Encodes the file, then lets ffmpeg take it apart again. Only the encoding's exit status is
    // checked; a failed extraction leaves empty bytes, which the comparing test meets in its own
    // checks.
    bool make(const Case &c) {
        const fs::path f = path(c.name);
        // Test picture and tone are generated at 25 frames per second and 44100 Hz; the -t after
        // both inputs limits the output to the case's length.
        const std::string cmd =
            "ffmpeg -v error -y -f lavfi -i testsrc=size=160x120:rate=25 -f lavfi -i "
            "sine=frequency=440:sample_rate=44100 -t " +
            std::to_string(c.seconds) + " " + c.args + " '" + f.string() + "'";
        if (std::system(cmd.c_str()) != 0) return false;
        Expected e;
        e.video = probe_packets(f, "v");
        e.audio = probe_packets(f, "a");
        e.video_den = probe_den(f, "v");
        e.audio_den = probe_den(f, "a");
        const fs::path es = dir / (std::string(c.name) + ".es");
        // -c copy keeps the coded bytes as they are and the filter just swaps length fields for
        // start codes, so the units can be compared byte for byte.
        std::system(("ffmpeg -v error -y -i '" + f.string() + "' -map 0:v -c copy -bsf:v " +
                     (c.h265 ? "hevc_mp4toannexb -f hevc '" : "h264_mp4toannexb -f h264 '") +
                     es.string() + "'")
                        .c_str());
        e.annexb = load(es);
        const fs::path au = dir / (std::string(c.name) + ".au");
        // AAC is written as ADTS, which puts a header before each frame; MPEG audio frames carry
        // their own headers and are written plain.
        std::system(("ffmpeg -v error -y -i '" + f.string() + "' -map 0:a -c copy -f " +
                     (c.aac ? "adts" : "mp2") + " '" + au.string() + "'")
                        .c_str());
        e.audio_es = load(au);
        expected_[c.name] = std::move(e);
        return true;
    }
};

// GoogleTest finds this by argument lookup and prints the case name in place of the raw bytes of
// the struct.
void PrintTo(const Case &c, std::ostream *os) { *os << c.name; }

// Owns the open file, the parser and the frame buffer of one test. The parser is destroyed before
// the file is closed, and both may be null when the file is missing or refused.
class Reader {
public:
    explicit Reader(const fs::path &path)
        : file_(fopen(path.c_str(), "rb")), buffer_(FILE_FRAME_BUF_SIZE) {
        if (file_ != nullptr) parser_ = MP4_CreateMp4Parser(file_, 0);
    }
    ~Reader() {
        MP4_DestroyMp4Parser(parser_);
        if (file_ != nullptr) fclose(file_);
    }
    mp4_parser *parser() const { return parser_; }
    FILE *file() const { return file_; }
    u32 read(i32 mode, Frame *out) {
        // The buffer has the full FILE_FRAME_BUF_SIZE that the reader takes for granted behind
        // pucData.
        TQPLAYER_FRAME_S f = {};
        f.pucData = buffer_.data();
        const u32 ret = MP4_GetOneFrameData(file_, parser_, mode, &f);
        // On any other code out keeps what it held before.
        if (ret == 0) {
            out->data.assign(f.pucData, f.pucData + f.ulLen);
            out->payload = f.enPayloadType;
            out->type = f.ulFrameType;
            out->ts = f.u64TimeStamp;
            out->aac[0] = f.ucAacSampleIndex;
            out->aac[1] = f.ucAacObjectType;
            out->aac[2] = f.ucAacChannels;
        }
        return ret;
    }
    // Reads until the first code that is not 0 and hands that code back, so the caller can tell
    // the end of the file from an error.
    std::vector<Frame> read_all(i32 mode, u32 *end_code) {
        std::vector<Frame> frames;
        for (;;) {
            Frame fr;
            const u32 ret = read(mode, &fr);
            if (ret != 0) {
                *end_code = ret;
                return frames;
            }
            frames.push_back(std::move(fr));
        }
    }

private:
    FILE *file_;
    mp4_parser *parser_ = nullptr;
    Bytes buffer_;
};

bool is_video(u32 payload) {
    return payload == TQPLAYER_PAYLOAD_H264 || payload == TQPLAYER_PAYLOAD_H265;
}

// NAL units of an Annex-B stream, start codes and trailing zeros removed.
std::vector<Bytes> nal_units(const Bytes &s) {
    // Example: 00 00 00 01 67 42 00 00 00 01 68 gives the units 67 42 and 68. The second start
    // code is met at offset 7, and the zero at 6 is cut off as trailing.
    std::vector<Bytes> units;
    size_t i = 0;
    size_t start = std::string::npos;
    auto close = [&](size_t end) {
        // Nothing is open before the first start code, so bytes in front of it are dropped.
        if (start == std::string::npos) return;
        while (end > start && s[end - 1] == 0) --end;
        units.emplace_back(s.begin() + static_cast<long>(start),
                           s.begin() + static_cast<long>(end));
    };
    while (i + 2 < s.size()) {
        if (s[i] == 0 && s[i + 1] == 0 && s[i + 2] == 1) {
            close(i);
            start = i + 3;
            i += 3;
        } else {
            ++i;
        }
    }
    // The last unit has no start code behind it and ends with the stream.
    close(s.size());
    return units;
}

// Wider than the reader's own check: the picture parameter sets, 34 in H.265 and 8 in H.264, count
// here as well.
bool is_param_set(bool h265, u8 header) {
    if (h265) {
        const u8 t = (header >> 1) & 0x3F;
        return t >= 32 && t <= 34;
    }
    const u8 t = header & 0x1F;
    return t == 7 || t == 8;
}

// The reader and ffmpeg may put parameter sets in different places, so they are taken out of both
// streams before the units are compared. Empty units go too, which makes the first byte of each
// remaining one readable.
std::vector<Bytes> without_param_sets(const std::vector<Bytes> &units, bool h265) {
    std::vector<Bytes> out;
    for (const Bytes &u : units) {
        if (!u.empty() && !is_param_set(h265, u[0])) out.push_back(u);
    }
    return out;
}

// Packet time stamps as 90 kHz ticks counted from the first packet.
std::vector<u64> ticks(const std::vector<Packet> &packets, u32 den) {
    std::vector<u64> out;
    for (const Packet &p : packets) {
        // The first packet's time comes off before scaling, because the reader's clock starts at
        // 0: times -1024 and -512 at 12800 give 0 and 3600. den must not be 0 once there is a
        // packet.
        out.push_back(static_cast<u64>(p.dts - packets.front().dts) * 90000u / den);
    }
    return out;
}

class Mp4FfmpegTest : public ::testing::TestWithParam<Case> {};

TEST_P(Mp4FfmpegTest, ReadsWhatFfmpegExtracts) {
    const Case &c = GetParam();
    auto &files = Mp4Files::get();
    const Expected *pe = files.need(c.name);
    ASSERT_NE(pe, nullptr) << "ffmpeg could not make " << c.name;
    const Expected &e = *pe;
    ASSERT_FALSE(e.video.empty());
    ASSERT_FALSE(e.annexb.empty());

    Reader r(files.path(c.name));
    ASSERT_NE(r.parser(), nullptr);
    u32 end = 0;
    const std::vector<Frame> frames = r.read_all(READ_NEXT, &end);
    EXPECT_EQ(end, FILE_ERR_READ_END);

    std::vector<Frame> video;
    std::vector<Frame> audio;
    // Sound and video come mixed in file order; the payload type sorts them while each keeps its
    // own order.
    for (const Frame &f : frames) (is_video(f.payload) ? video : audio).push_back(f);

    // Video: same units in the same order as ffmpeg's Annex-B extraction;
    // every key frame carries the parameter sets ffmpeg puts in its stream.
    ASSERT_EQ(video.size(), e.video.size());
    Bytes ours;
    const std::vector<Bytes> theirs_units = nal_units(e.annexb);
    std::vector<Bytes> theirs_ps;
    for (const Bytes &u : theirs_units) {
        if (!u.empty() && is_param_set(c.h265, u[0])) theirs_ps.push_back(u);
    }
    // With an empty list the search for each parameter set below would have nothing to match
    // against.
    ASSERT_FALSE(theirs_ps.empty());
    const std::vector<u64> vts = ticks(e.video, e.video_den);
    for (size_t i = 0; i < video.size(); ++i) {
        const Frame &f = video[i];
        EXPECT_EQ(f.payload, c.h265 ? TQPLAYER_PAYLOAD_H265 : TQPLAYER_PAYLOAD_H264);
        // Stops the test here when the frame is too short for the four-byte compare that follows.
        ASSERT_GE(f.data.size(), 4u);
        EXPECT_EQ(0, memcmp(f.data.data(), "\0\0\0\1", 4)) << "frame " << i;
        EXPECT_EQ(f.type, e.video[i].key ? 0u : 1u) << "frame " << i;
        // The stamps must match exactly, as both sides round down from the same units.
        EXPECT_EQ(f.ts, vts[i]) << "frame " << i;
        if (f.type == 0) {
            size_t ps = 0;
            for (const Bytes &u : nal_units(f.data)) {
                if (!u.empty() && is_param_set(c.h265, u[0])) {
                    ++ps;
                    // Each set must be byte for byte one that ffmpeg also has, not merely of the
                    // right type.
                    EXPECT_NE(std::find(theirs_ps.begin(), theirs_ps.end(), u), theirs_ps.end());
                }
            }
            // At least VPS, SPS and PPS for H.265, and SPS and PPS for H.264.
            EXPECT_GE(ps, c.h265 ? 3u : 2u) << "key frame " << i;
        }
        ours.insert(ours.end(), f.data.begin(), f.data.end());
    }
    const std::vector<Bytes> a = without_param_sets(nal_units(ours), c.h265);
    const std::vector<Bytes> b = without_param_sets(theirs_units, c.h265);
    EXPECT_EQ(a.size(), b.size());
    for (size_t i = 0; i < a.size() && i < b.size(); ++i) {
        // One shifted unit would make all later ones differ, so the first difference is reported
        // and the loop ends.
        if (a[i] != b[i]) {
            ADD_FAILURE() << "unit " << i << " differs (type byte " << int(a[i][0]) << " vs "
                          << int(b[i][0]) << ")";
            break;
        }
    }

    // Audio: the same payloads, time stamps and configuration as ffmpeg's.
    ASSERT_EQ(audio.size(), e.audio.size());
    const std::vector<u64> ats = ticks(e.audio, e.audio_den);
    for (size_t i = 0; i < audio.size(); ++i) EXPECT_EQ(audio[i].ts, ats[i]) << "audio " << i;
    if (c.aac) {
        size_t pos = 0;
        for (size_t i = 0; i < audio.size(); ++i) {
            const Frame &f = audio[i];
            EXPECT_EQ(f.payload, TQPLAYER_PAYLOAD_AAC);
            EXPECT_EQ(f.type, 7u);
            // The fixed part of an ADTS header is 7 bytes, and it must be there before its fields
            // are read.
            ASSERT_LE(pos + 7, e.audio_es.size());
            const u8 *h = &e.audio_es[pos];
            // The lowest bit of the second byte is set when there is no checksum; otherwise two
            // more bytes follow the header.
            const size_t header = (h[1] & 1) ? 7 : 9;
            // The frame length has 13 bits spread over three bytes and includes the header: low
            // bits 0, then 0x20 and 0xFF, give 256 + 7 = 263.
            const size_t len = ((h[3] & 3u) << 11) | (static_cast<size_t>(h[4]) << 3) | (h[5] >> 5);
            // ADTS stores the object type less one, so AAC-LC, type 2, is written as 1.
            EXPECT_EQ(f.aac[1], ((h[2] >> 6) & 3) + 1);  // object type
            EXPECT_EQ(f.aac[0], (h[2] >> 2) & 0x0F);     // sampling-frequency index
            // The channel count straddles two bytes, with its top bit in the third and its low two
            // bits in the fourth.
            EXPECT_EQ(f.aac[2], ((h[2] & 1) << 2) | (h[3] >> 6));
            ASSERT_LE(pos + len, e.audio_es.size());
            // The reader gives the payload without the ADTS header, so the compare starts behind
            // it.
            EXPECT_EQ(f.data, Bytes(e.audio_es.begin() + static_cast<long>(pos + header),
                                    e.audio_es.begin() + static_cast<long>(pos + len)))
                << "audio " << i;
            pos += len;
        }
        // Ending exactly at the last byte shows that no ADTS frame was left over.
        EXPECT_EQ(pos, e.audio_es.size());
    } else {
        // These frames are stored whole, so putting them end to end must give ffmpeg's file again.
        Bytes all;
        for (const Frame &f : audio) {
            EXPECT_EQ(f.payload, TQPLAYER_PAYLOAD_MP2);
            EXPECT_EQ(f.type, 0u);
            all.insert(all.end(), f.data.begin(), f.data.end());
        }
        EXPECT_EQ(all, e.audio_es);
    }

    // Frame rate from samples over duration, whatever the timescale.
    mp4_file_info info = {};
    ASSERT_EQ(MP4_GetMp4Info(r.parser(), &info), 0u);
    EXPECT_EQ(info.ulFrameRate, 25u);
    // One second of play, since the duration is cut to whole seconds and the tracks may not end
    // exactly at the requested length.
    EXPECT_NEAR(static_cast<int>(info.ulDuration), c.seconds, 1);
}

TEST_P(Mp4FfmpegTest, KeyFramesForwardAndBackward) {
    const Case &c = GetParam();
    auto &files = Mp4Files::get();
    const Expected *pe = files.need(c.name);
    ASSERT_NE(pe, nullptr);
    const Expected &e = *pe;
    const std::vector<u64> vts = ticks(e.video, e.video_den);
    std::vector<u64> keys;
    for (size_t i = 0; i < e.video.size(); ++i) {
        if (e.video[i].key) keys.push_back(vts[i]);
    }
    // A single key frame would give the same list in both directions and prove nothing about the
    // order.
    ASSERT_GE(keys.size(), 2u);

    Reader r(files.path(c.name));
    ASSERT_NE(r.parser(), nullptr);
    u32 end = 0;
    const std::vector<Frame> fwd = r.read_all(READ_NEXT_SYNC, &end);
    EXPECT_EQ(end, FILE_ERR_READ_END);
    ASSERT_EQ(fwd.size(), keys.size());
    for (size_t i = 0; i < fwd.size(); ++i) {
        EXPECT_EQ(fwd[i].ts, keys[i]);
        EXPECT_EQ(fwd[i].type, 0u);
    }
    // The same reader goes on from the end of the file, where the forward run left its cursor, so
    // the last key frame comes first.
    const std::vector<Frame> back = r.read_all(READ_PREV_SYNC, &end);
    EXPECT_EQ(end, FILE_ERR_READ_HEAD);
    ASSERT_EQ(back.size(), keys.size());
    // The list must be the mirror of keys: with three of them, back[0] is keys[2] and back[2] is
    // keys[0].
    for (size_t i = 0; i < back.size(); ++i) EXPECT_EQ(back[i].ts, keys[keys.size() - 1 - i]);
    // Back at the head: the next forward read hands out the first key frame.
    Frame f;
    ASSERT_EQ(r.read(READ_NEXT_VIDEO, &f), 0u);
    EXPECT_EQ(f.ts, 0u);
    // Key frames are also what the key-or-marked mode gives for these files.
    Reader r2(files.path(c.name));
    // Holds as long as the encoders write no refresh marker, since a marked frame that is not a
    // key frame would add to the count.
    EXPECT_EQ(r2.read_all(READ_NEXT_KEY_OR_MARKED, &end).size(), keys.size());
}

INSTANTIATE_TEST_SUITE_P(Ffmpeg, Mp4FfmpegTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case> &info) {
                             // The name becomes part of the test's name, so case names may hold
                             // only letters, digits and underscores.
                             return std::string(info.param.name);
                         });

TEST(Mp4Reader, SeekLandsOnFirstKeyFrameAtOrAfterTarget) {
    auto &files = Mp4Files::get();
    const Expected *pe = files.need("h264_aac_bframes");
    ASSERT_NE(pe, nullptr);
    const Expected &e = *pe;
    const std::vector<u64> vts = ticks(e.video, e.video_den);
    u64 want = 0;
    // The expected landing point comes from ffprobe's packets. With key frames exactly 60 apart at
    // 25 per second they lie 216000 ticks apart, and the first at or after 10 s is the one at 12
    // s, 1080000 ticks.
    for (size_t i = 0; i < e.video.size(); ++i) {
        if (e.video[i].key && vts[i] >= 10u * 90000u) {
            want = vts[i];
            break;
        }
    }
    ASSERT_GT(want, 10u * 90000u);  // -g 60: no key frame exactly at 10 s

    Reader r(files.path("h264_aac_bframes"));
    ASSERT_NE(r.parser(), nullptr);
    // A seek made before the first read holds.
    ASSERT_EQ(MP4_SetPlayTime(r.file(), r.parser(), 10, 25), 0u);
    // Starts at a value the call must overwrite, so the 0 below really comes from the reader.
    u32 now = 99;
    ASSERT_EQ(MP4_GetCurSampleIndex(r.parser(), &now), 0u);
    EXPECT_EQ(now, 0u);
    Frame f;
    ASSERT_EQ(r.read(READ_NEXT_VIDEO, &f), 0u);
    EXPECT_EQ(f.ts, want);
    EXPECT_EQ(f.type, 0u);
    ASSERT_EQ(MP4_GetCurSampleIndex(r.parser(), &now), 0u);
    // The time is known again once a frame has been made after the seek.
    EXPECT_EQ(now, want / 90000u);

    // An hour is far past the end of this 20-second clip, so no video sample reaches the target.
    EXPECT_EQ(MP4_SetPlayTime(r.file(), r.parser(), 3600, 25), 1u);
    EXPECT_TRUE(logged("MP4_SetPlayTime Failed, Not Find Index."));
    EXPECT_EQ(MP4_SetPlayTime(r.file(), nullptr, 1, 25), FILE_ERR_PARAM);
}

// Offset of the body of the first box of this type at or after from.
size_t find_box(const Bytes &b, const char *type, size_t from = 0) {
    // Looks for the four letters at each byte instead of walking the boxes, so it also finds
    // nested ones. The search starts 4 bytes in to leave room for the size field in front of the
    // type.
    for (size_t i = from + 4; i + 4 <= b.size(); ++i) {
        if (memcmp(&b[i], type, 4) == 0) return i + 4;
    }
    return std::string::npos;
}

// Writes big-endian, as MP4 fields are, over bytes that must already exist.
void put32(Bytes *b, size_t at, u32 v) {
    (*b)[at] = static_cast<u8>(v >> 24);
    (*b)[at + 1] = static_cast<u8>(v >> 16);
    (*b)[at + 2] = static_cast<u8>(v >> 8);
    (*b)[at + 3] = static_cast<u8>(v);
}

TEST(Mp4Reader, RecordStartTimeFromPatchedFtyp) {
    auto &files = Mp4Files::get();
    ASSERT_NE(files.need("h264_mp2_faststart_90k"), nullptr);
    const fs::path src = files.path("h264_mp2_faststart_90k");
    Bytes b = load(src);
    ASSERT_GT(b.size(), 32u);
    ASSERT_EQ(0, memcmp(&b[4], "ftyp", 4));
    // The size of the first box, which is also the offset just behind it.
    const u32 ftyp = (static_cast<u32>(b[0]) << 24) | (b[1] << 16) | (b[2] << 8) | b[3];

    // An ffmpeg file carries no start time.
    FILE *plain = fopen(src.c_str(), "rb");
    ASSERT_NE(plain, nullptr);
    // Not 0 at the start, so the check below shows that the call clears it even when it finds no
    // time.
    u32 start = 7;
    EXPECT_EQ(MP4_GetRecordStartTime(plain, &start), 0);
    EXPECT_EQ(start, 0u);
    fclose(plain);

    // The last 8 bytes of the box become four zero bytes and the seconds, the form the reader
    // looks for.
    put32(&b, ftyp - 8, 0);
    put32(&b, ftyp - 4, 3600);  // 01:00:00 UTC
    const fs::path patched = files.dir / "patched.mp4";
    save(patched, b);

    const char *old_tz = getenv("TZ");
    // A copy, because the pointer from getenv may not survive the setenv calls below.
    const std::string saved = old_tz != nullptr ? old_tz : "";
    // POSIX zone strings count westward, so CST-8 is eight hours ahead of UTC and XST2 two hours
    // behind it.
    struct {
        const char *tz;
        u32 want;
    } const zones[] = {
        {"UTC0", 3600},
        {"CST-8", 3600 + 8 * 3600},
        {"XST2", 86400 - 3600},      // UTC-2: the day before
        {"IST-5:30", 3600 + 19800},  // minutes kept
    };
    for (const auto &z : zones) {
        setenv("TZ", z.tz, 1);
        // localtime_r need not look at TZ again by itself, so the change is made known here.
        tzset();
        FILE *f = fopen(patched.c_str(), "rb");
        ASSERT_NE(f, nullptr);
        fseek(f, 100, SEEK_SET);
        start = 0;
        EXPECT_EQ(MP4_GetRecordStartTime(f, &start), 1) << z.tz;
        EXPECT_EQ(start, z.want) << z.tz;
        EXPECT_EQ(ftell(f), 100) << "position kept";
        fclose(f);
    }
    setenv("TZ", "CST-8", 1);
    tzset();
    EXPECT_EQ(MP4_GetLocalHourOffset(), 8);
    // The zone belongs to the whole process, so the old state comes back for later tests; a
    // variable that was not set is removed and not left empty.
    if (old_tz != nullptr) {
        setenv("TZ", saved.c_str(), 1);
    } else {
        unsetenv("TZ");
    }
    tzset();
    // The patched file still opens as MP4.
    Reader r(patched);
    EXPECT_NE(r.parser(), nullptr);
}

TEST(Mp4Reader, HostileCountsAreRefused) {
    auto &files = Mp4Files::get();
    ASSERT_NE(files.need("h264_mp2_faststart_90k"), nullptr);
    const Bytes good = load(files.path("h264_mp2_faststart_90k"));
    ASSERT_FALSE(good.empty());
    struct Patch {
        const char *name;
        const char *box;
        // The size box has 4 bytes of version and flags and a 4-byte fixed size before its count,
        // hence 8; the other tables have the count right after version and flags, at 4. In avcC
        // the first SPS length follows six single bytes.
        size_t at;  // from the body start
        u32 value;
        bool word16;
    } const patches[] = {
        {"stsz count", "stsz", 8, 0x7FFFFFFF, false}, {"stts count", "stts", 4, 0x10000000, false},
        {"stco count", "stco", 4, 0x40000000, false}, {"stsc count", "stsc", 4, 0x20000000, false},
        {"stss count", "stss", 4, 0x7FFFFFFF, false}, {"stsd count", "stsd", 4, 0x01000000, false},
        {"sps length", "avcC", 6, 0xFFF0, true},
    };
    for (const Patch &p : patches) {
        // A fresh copy each time, so that one damaged field alone has to get the file refused.
        Bytes b = good;
        const size_t body = find_box(b, p.box);
        ASSERT_NE(body, std::string::npos) << p.name;
        if (p.word16) {
            b[body + p.at] = static_cast<u8>(p.value >> 8);
            b[body + p.at + 1] = static_cast<u8>(p.value);
        } else {
            put32(&b, body + p.at, p.value);
        }
        const fs::path f = files.dir / "hostile.mp4";
        save(f, b);
        Reader r(f);
        // One damaged table refuses the whole file; the reader does not go on with the other
        // tracks.
        EXPECT_EQ(r.parser(), nullptr) << p.name;
    }
    EXPECT_TRUE(logged("OverFlow"));
}

TEST(Mp4Reader, CutRecordingStillOpensAndEndsCleanly) {
    auto &files = Mp4Files::get();
    const Expected *pe = files.need("h264_mp2_faststart_90k");
    ASSERT_NE(pe, nullptr);
    Bytes b = load(files.path("h264_mp2_faststart_90k"));  // moov before mdat
    ASSERT_FALSE(b.empty());
    // The tables stand in front and survive the cut, which falls in the media data and leaves that
    // box longer than the rest of the file.
    b.resize(b.size() * 2 / 3);
    const fs::path f = files.dir / "cut.mp4";
    save(f, b);
    Reader r(f);
    ASSERT_NE(r.parser(), nullptr);
    EXPECT_TRUE(logged("MP4_CreateMp4Parser Failed, Box Size OverFlow."));
    u32 end = 0;
    const std::vector<Frame> frames = r.read_all(READ_NEXT, &end);
    EXPECT_EQ(end, FILE_ERR_READ_END);
    // Samples that lie whole before the cut must still play; those behind it are missing from the
    // index, so the end is reported as usual and not as a read error.
    EXPECT_GT(frames.size(), 10u);
    const size_t full = pe->video.size() + pe->audio.size();
    EXPECT_LT(frames.size(), full);
}

TEST(Mp4Reader, ProbeAndMissingParser) {
    auto &files = Mp4Files::get();
    ASSERT_NE(files.need("hevc_hvc1_mp2"), nullptr);
    FILE *f = fopen(files.path("hevc_hvc1_mp2").c_str(), "rb");
    ASSERT_NE(f, nullptr);
    // An odd position away from the start, to show that the probe puts it back.
    fseek(f, 123, SEEK_SET);
    EXPECT_EQ(MP4_ProbeFile(f), 1);
    EXPECT_EQ(ftell(f), 123);
    fclose(f);
    const fs::path shortf = files.dir / "short.mp4";
    // Seven bytes, one short of a whole box type, so the probe's read of four bytes fails. There
    // is no track to index either, so no parser comes back.
    save(shortf, Bytes{0, 0, 0, 8, 'f', 't', 'y'});
    f = fopen(shortf.c_str(), "rb");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(MP4_ProbeFile(f), 0);
    EXPECT_EQ(MP4_CreateMp4Parser(f, 0), nullptr);
    fclose(f);

    mp4_file_info info = {};
    EXPECT_EQ(MP4_GetMp4Info(nullptr, &info), FILE_ERR_PARAM);
    u32 now = 0;
    EXPECT_EQ(MP4_GetCurSampleIndex(nullptr, &now), FILE_ERR_PARAM);
    TQPLAYER_FRAME_S frame = {};
    EXPECT_EQ(MP4_GetOneFrameData(nullptr, nullptr, READ_NEXT, &frame), FILE_ERR_PARAM);
    // Passes by not crashing, as the call returns nothing.
    MP4_DestroyMp4Parser(nullptr);
}

}  // namespace
