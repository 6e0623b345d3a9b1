// The system's TS flavour against ffmpeg's tools: a recording packed from
// ffmpeg-made H.264 and MP2 is checked with ffprobe, compared frame by frame
// with framemd5 against the source, its PAT/PMT CRCs are checked by an
// independent script, and ffmpeg's own TS files are read without harm.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "player/core/module_record.h"
#include "player/core/player_manager.h"
#include "player/formats/module_file.h"
#include <chrono>
#include <thread>

namespace fs = std::filesystem;

namespace {

using Bytes = std::vector<u8>;

std::string Shell(const std::string &cmd, int *pRc = nullptr) {
    std::string out;
    FILE *p = ::popen(cmd.c_str(), "r");
    if (p == nullptr) {
        return out;
    }
    char buf[4096];
    size_t n = 0;
    while ((n = std::fread(buf, 1, sizeof(buf), p)) > 0) {
        out.append(buf, n);
    }
    const int rc = ::pclose(p);
    if (pRc != nullptr) {
        *pRc = rc;
    }
    return out;
}

Bytes ReadAll(const fs::path &p) {
    std::ifstream f(p, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

// Access units of an Annex-B stream whose every unit begins with an AUD.
std::vector<Bytes> SplitAtAud(const Bytes &b) {
    std::vector<size_t> starts;
    for (size_t i = 0; i + 4 < b.size(); ++i) {
        if (b[i] == 0 && b[i + 1] == 0 && b[i + 2] == 0 && b[i + 3] == 1 &&
            (b[i + 4] & 0x1F) == 9) {
            starts.push_back(i);
        }
    }
    std::vector<Bytes> aus;
    for (size_t k = 0; k < starts.size(); ++k) {
        const size_t end = k + 1 < starts.size() ? starts[k + 1] : b.size();
        aus.emplace_back(b.begin() + starts[k], b.begin() + end);
    }
    return aus;
}

bool HasIdr(const Bytes &au) {
    for (size_t i = 0; i + 3 < au.size(); ++i) {
        if (au[i] == 0 && au[i + 1] == 0 && au[i + 2] == 1 && (au[i + 3] & 0x1F) == 5) {
            return true;
        }
    }
    return false;
}

// The md5 column of a framemd5 listing.
std::vector<std::string> Md5s(const std::string &text) {
    std::vector<std::string> v;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') {
            continue;
        }
        // stream, dts, pts, duration, size, hash[, side data]
        std::istringstream fields(line);
        std::string f;
        for (int i = 0; i < 6 && std::getline(fields, f, ','); ++i) {
        }
        v.push_back(f);
    }
    return v;
}

class TsPeerTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        dir_ = fs::temp_directory_path() / ("frontts_peer_" + std::to_string(::getpid()));
        fs::create_directories(dir_);
        const std::string d = dir_.string();
        int rc = 0;
        Shell(
            "ffmpeg -v error -y -f lavfi -i testsrc=size=320x240:rate=25 -t 12 -c:v libx264 -g 25 "
            "-bf 0 -pix_fmt yuv420p -x264-params aud=1 -f h264 " +
                d + "/src.h264 2>&1",
            &rc);
        ASSERT_EQ(rc, 0);
        Shell(
            "ffmpeg -v error -y -f lavfi -i sine=frequency=440:sample_rate=48000 -t 12 -ac 1 "
            "-c:a mp2 -b:a 128k -f mp2 " +
                d + "/src.mp2 2>&1",
            &rc);
        ASSERT_EQ(rc, 0);
        Shell("ffmpeg -v error -y -i " + d + "/src.h264 -c copy -f mpegts " + d + "/ffmpeg.ts 2>&1",
              &rc);
        ASSERT_EQ(rc, 0);

        // The flavour writes its AUD as 09 F0 (any picture kind); the source's
        // AUDs are brought to the same form so that frames compare whole.
        Bytes h264 = ReadAll(dir_ / "src.h264");
        for (size_t i = 0; i + 5 < h264.size(); ++i) {
            if (h264[i] == 0 && h264[i + 1] == 0 && h264[i + 2] == 0 && h264[i + 3] == 1 &&
                h264[i + 4] == 0x09) {
                h264[i + 5] = 0xF0;
            }
        }
        std::ofstream(dir_ / "src_aud.h264", std::ios::binary)
            .write(reinterpret_cast<const char *>(h264.data()),
                   static_cast<std::streamsize>(h264.size()));
        const std::vector<Bytes> aus = SplitAtAud(h264);
        const Bytes mp2 = ReadAll(dir_ / "src.mp2");
        ASSERT_EQ(aus.size(), 300U);
        auto mux = std::make_unique<TS_MUX_S>();
        ASSERT_EQ(File_CreatePacketDec(1, TQPLAYER_PAYLOAD_H264, TQPLAYER_PAYLOAD_MP2, mux.get()),
                  0U);
        Bytes out;
        auto pack = [&](const u8 *p, size_t n, i32 payload, u32 type, u64 ts) {
            TQPLAYER_FRAME_INFO_S f{p, static_cast<i32>(n), payload, type, ts};
            u8 *o = nullptr;
            u32 len = 0;
            ASSERT_EQ(File_PacketData(mux.get(), &f, 1, &o, &len), 0U);
            out.insert(out.end(), o, o + len);
        };
        size_t audioAt = 0;
        u64 audioTime = 0;  // in 90 kHz ticks: 1152 samples at 48 kHz = 2160
        for (size_t i = 0; i < aus.size(); ++i) {
            const u64 ts = 90000 + i * 3600;
            // The packer writes its own AUD: hand it the unit without one.
            pack(aus[i].data() + 6, aus[i].size() - 6, TQPLAYER_PAYLOAD_H264,
                 HasIdr(aus[i]) ? 0 : 1, ts);
            while (audioAt + 384 <= mp2.size() && audioTime <= i * 3600) {
                ASSERT_EQ(mp2[audioAt], 0xFF);
                pack(mp2.data() + audioAt, 384, TQPLAYER_PAYLOAD_MP2, 3, 90000 + audioTime);
                audioAt += 384;
                audioTime += 2160;
            }
        }
        std::ofstream(dir_ / "ours.ts", std::ios::binary)
            .write(reinterpret_cast<const char *>(out.data()),
                   static_cast<std::streamsize>(out.size()));
    }
    static void TearDownTestSuite() {
        if (std::getenv("FRONTTS_KEEP") == nullptr) fs::remove_all(dir_);
    }

    static fs::path dir_;
};

fs::path TsPeerTest::dir_;

TEST_F(TsPeerTest, FfprobeSeesOneProgramWithFixedPidsAndCodecs) {
    const std::string out = Shell(
        "ffprobe -v error -show_entries program=program_id:stream=id,codec_name "
        "-of compact=p=0:nk=1 " +
        (dir_ / "ours.ts").string());
    EXPECT_EQ(out.rfind("1|h264|0x65", 0), 0U) << out;  // program 1 first
    EXPECT_NE(out.find("\nmp2|0x84"), std::string::npos) << out;
}

TEST_F(TsPeerTest, VideoFramesMatchTheSourceByFramemd5) {
    const std::string src = Shell("ffmpeg -v error -i " + (dir_ / "src_aud.h264").string() +
                                  " -map 0:v -c copy -f framemd5 -");
    const std::string ours = Shell("ffmpeg -v error -i " + (dir_ / "ours.ts").string() +
                                   " -map 0:v -c copy -f framemd5 -");
    const auto a = Md5s(src);
    const auto b = Md5s(ours);
    ASSERT_EQ(a.size(), 300U);
    EXPECT_EQ(a, b);
}

TEST_F(TsPeerTest, PatAndPmtPassAnIndependentCrcCheck) {
    int rc = -1;
    const std::string out = Shell("/usr/bin/python3 " TALVEX_SOURCE_DIR "/tools/ts_psi_check.py " +
                                      (dir_ / "ours.ts").string(),
                                  &rc);
    EXPECT_EQ(rc, 0) << out;
    EXPECT_NE(out.find("\"program\": 1"), std::string::npos) << out;
    EXPECT_NE(out.find("\"tsid\": 1"), std::string::npos) << out;
    EXPECT_NE(out.find("\"pmt_pid\": 98"), std::string::npos) << out;  // 0x62
    EXPECT_NE(out.find("[[27, 101], [3, 132], [164, 165]]"), std::string::npos) << out;
}

TEST_F(TsPeerTest, RecordingReopensAndReadsEveryFrame) {
    FILE_PARSER_S rec{};
    ASSERT_EQ(File_CreateFileParser((dir_ / "ours.ts").c_str(), &rec), 0U);
    EXPECT_EQ(rec.bTsUnmarked, 0U);
    EXPECT_EQ(rec.lFrameRate, 25);
    EXPECT_EQ(rec.ulDuration, 299U * 3600 / 90000);
    const std::vector<Bytes> aus = SplitAtAud(ReadAll(dir_ / "src_aud.h264"));
    TQPLAYER_FRAME_S f{};
    size_t video = 0;
    while (File_ReadOneFrame(&rec, &f, 2) == 0) {
        if (f.enPayloadType != TQPLAYER_PAYLOAD_H264) {
            continue;
        }
        ASSERT_LT(video, aus.size());
        EXPECT_EQ(Bytes(f.pucData, f.pucData + f.ulLen), aus[video]) << video;
        EXPECT_EQ(f.ulFrameType, HasIdr(aus[video]) ? 0U : 1U) << video;
        ++video;
    }
    EXPECT_EQ(video, aus.size());
    File_DestroyFileParser(&rec);
}

TEST_F(TsPeerTest, FfmpegMadeTsReadsEveryFrameInAllModes) {
    FILE_PARSER_S rec{};
    // Without the flavour's end-of-frame marks a frame ends at the next PES
    // start of its stream, and the last at the end of the file.
    ASSERT_EQ(File_CreateFileParser((dir_ / "ffmpeg.ts").c_str(), &rec), 0U);
    EXPECT_EQ(rec.bTsUnmarked, 1U);
    EXPECT_GE(rec.ulDuration, 11U);
    EXPECT_NEAR(rec.fFrameGapMs, 1000.0F, 1.0F);
    const std::vector<Bytes> aus = SplitAtAud(ReadAll(dir_ / "src.h264"));
    ASSERT_EQ(aus.size(), 300U);
    TQPLAYER_FRAME_S f{};
    u32 r = 0;
    size_t video = 0;
    u64 firstTs = 0;
    while ((r = File_ReadOneFrame(&rec, &f, 1)) == 0) {
        ASSERT_EQ(f.enPayloadType, static_cast<u32>(TQPLAYER_PAYLOAD_H264));
        ASSERT_LT(video, aus.size());
        EXPECT_EQ(Bytes(f.pucData, f.pucData + f.ulLen), aus[video]) << video;
        EXPECT_EQ(f.ulFrameType, HasIdr(aus[video]) ? 0U : 1U) << video;
        if (video == 0) {
            firstTs = f.u64TimeStamp;
        }
        EXPECT_EQ(f.u64TimeStamp - firstTs, video * 3600ULL) << video;
        ++video;
    }
    EXPECT_EQ(r, FILE_ERR_READ_END);
    EXPECT_EQ(video, aus.size());

    // Key frames only, after a return to the start.
    ASSERT_EQ(File_SetPlayTime(&rec, 0, 25), 0U);
    size_t keys = 0;
    while ((r = File_ReadOneFrame(&rec, &f, 4)) == 0) {
        EXPECT_EQ(f.ulFrameType, 0U);
        EXPECT_EQ(f.u64TimeStamp - firstTs, keys * 90000ULL);
        ++keys;
    }
    EXPECT_EQ(r, FILE_ERR_READ_END);
    EXPECT_EQ(keys, 12U);

    // A seek lands near its time, and play goes on from there.
    ASSERT_EQ(File_SetPlayTime(&rec, 5, 25), 0U);
    ASSERT_EQ(File_ReadOneFrame(&rec, &f, 4), 0U);
    EXPECT_GE(f.u64TimeStamp - firstTs, 4U * 90000);
    EXPECT_LE(f.u64TimeStamp - firstTs, 8U * 90000);
    u32 played = 0;
    EXPECT_EQ(File_GetPlayTime(&rec, &played), 0U);
    EXPECT_GE(played, 4U);
    File_DestroyFileParser(&rec);
    EXPECT_EQ(rec.pFile, nullptr);
}

// The recording path: the flavour's TS pushed into a port is parsed by the
// port's stream parser, re-packed by a TS recording, and reads back with
// the same video frames.
TEST_F(TsPeerTest, TsPushedIntoAPortRecordsToTheFlavour) {
    const std::vector<Bytes> aus = SplitAtAud(ReadAll(dir_ / "src_aud.h264"));
    ASSERT_EQ(Player_Startup(), 0U);
    u32 port = 0;
    ASSERT_EQ(Player_AllocPort(&port), 0U);
    ASSERT_EQ(Player_OpenInputStream(port, nullptr, 0), 0U);
    const std::string base = (dir_ / "rec").string();
    ASSERT_EQ(Player_StartRecord(port, base.c_str(), 1, nullptr, 0), 0U);
    auto mux = std::make_unique<TS_MUX_S>();
    ASSERT_EQ(File_CreatePacketDec(1, TQPLAYER_PAYLOAD_H264, TQPLAYER_PAYLOAD_MP2, mux.get()), 0U);
    const size_t frames = 100;
    for (size_t i = 0; i < frames; ++i) {
        TQPLAYER_FRAME_INFO_S f{aus[i].data() + 6, static_cast<i32>(aus[i].size() - 6),
                                TQPLAYER_PAYLOAD_H264, HasIdr(aus[i]) ? 0U : 1U, 90000 + i * 3600};
        u8 *o = nullptr;
        u32 len = 0;
        ASSERT_EQ(File_PacketData(mux.get(), &f, 1, &o, &len), 0U);
        // Runs of at most ten packets, a new run at every frame start.
        for (u32 at = 0; at < len; at += 10 * 188) {
            const u32 n = len - at < 10 * 188 ? len - at : 10 * 188;
            ASSERT_EQ(Player_InputMediaData(port, o + at, n), 0U);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    ASSERT_EQ(Player_StopRecord(port), 0U);
    Player_FreePort(port);
    Player_Cleanup();

    const std::string out = base + ".ts";
    ASSERT_TRUE(fs::exists(out));
    FILE_PARSER_S rec{};
    ASSERT_EQ(File_CreateFileParser(out.c_str(), &rec), 0U);
    EXPECT_EQ(rec.lFrameRate, 25);
    TQPLAYER_FRAME_S f{};
    size_t got = 0;
    while (File_ReadOneFrame(&rec, &f, 2) == 0) {
        ASSERT_LT(got, frames);
        // The parsed frames still hold the first packing's AUD; the
        // recording's packer puts its own in front of it.
        Bytes want = {0, 0, 0, 1, 0x09, 0xF0};
        want.insert(want.end(), aus[got].begin(), aus[got].end());
        EXPECT_EQ(Bytes(f.pucData, f.pucData + f.ulLen), want) << got;
        ++got;
    }
    EXPECT_EQ(got, frames);
    File_DestroyFileParser(&rec);
    int rc = -1;
    Shell("/usr/bin/python3 " TALVEX_SOURCE_DIR "/tools/ts_psi_check.py " + out, &rc);
    EXPECT_EQ(rc, 0);
}

}  // namespace
