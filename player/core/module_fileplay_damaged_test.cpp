// Files as ffmpeg writes them, whole and damaged, played through a port:
// the whole ones show pictures, and every damaged one either is refused at
// open or plays to a run message that ends it, without a thread that turns
// on the same spot (bounded log lines and processor time per file).
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "player/core/fileplay_test_support.h"
#include "player/core/module_fileplay.h"
#include "player/core/module_render.h"
#include "player/core/player_sdk_func.h"

namespace {

using namespace fileplay_test;
using namespace std::chrono_literals;

std::atomic<int> g_pictures{0};
std::atomic<int> g_endMsgs{0};
std::atomic<int> g_waves{0};

void OnPicture(u32, TQPLAYER_PICTURE_DATA_S *, void *, void *) { ++g_pictures; }

void OnWave(u32, TQPLAYER_WAVE_DATA_S *data, void *, void *) {
    if (data->ulLen > 0) ++g_waves;
}

void OnRunMsg(u32 kind, TQPLAYER_RUN_INFO_S *info) {
    if (kind == PLAYER_MSG_STREAM && (info->ulErrCode == PLAYER_MSG_CODE_FILE_END ||
                                      info->ulErrCode == PLAYER_MSG_CODE_FILE_HEAD)) {
        ++g_endMsgs;
    }
}

double CpuSeconds() {
    struct rusage use {};
    getrusage(RUSAGE_SELF, &use);
    return static_cast<double>(use.ru_utime.tv_sec + use.ru_stime.tv_sec) +
           static_cast<double>(use.ru_utime.tv_usec + use.ru_stime.tv_usec) / 1e6;
}

Bytes ReadBytes(const std::string &path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

void WriteBytes(const std::string &path, const Bytes &b) {
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char *>(b.data()), static_cast<std::streamsize>(b.size()));
}

// What one file did on a port.
struct PlayResult {
    bool opened = false;
    bool ended = false;
    int pictures = 0;
    int waves = 0;
    int logLines = 0;
    double cpuSeconds = 0;
};

// Plays a file at full speed (no render thread: nothing paces the pictures)
// until its run message; a thread that never sends one shows as not ended.
PlayResult Play(const std::string &path) {
    PlayResult run;
    u32 port = 0;
    if (TQPlayer_AllocPort(&port) != TRUE) {
        return run;
    }
    TQPlayer_SetDecodeVideoMediaDataCB(port, OnPicture, 1, nullptr);
    TQPlayer_SetDecodeAudioMediaDataCB(port, OnWave, 1, nullptr);
    TQPlayer_SetRunMsgCB(port, OnRunMsg);
    g_pictures = 0;
    g_endMsgs = 0;
    g_waves = 0;
    LogSink::Clear();
    const double cpuStart = CpuSeconds();
    run.opened = TQPlayer_OpenMediaFile(port, path.c_str()) == TRUE;
    if (run.opened) {
        TQPlayer_OpenSound(port);
        TQPlayer_SpeedPlay(port, 2);
        // A generous wait: a whole file here takes well under a second.
        const auto limit = std::chrono::steady_clock::now() + 60s;
        while (g_endMsgs.load() == 0 && std::chrono::steady_clock::now() < limit) {
            std::this_thread::sleep_for(2ms);
        }
        run.ended = g_endMsgs.load() > 0;
        TQPlayer_CloseMediaFile(port);
    }
    run.cpuSeconds = CpuSeconds() - cpuStart;
    run.pictures = g_pictures.load();
    run.waves = g_waves.load();
    run.logLines = LogSink::Count("");
    TQPlayer_FreePort(port);
    return run;
}

class DamagedFileTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        dir_ = new TempDir;
        // Two seconds of a 320x240 picture and a tone, as ffmpeg writes them
        // by default for each container (H.264 with B-frames, AAC); 4:2:0, the
        // picture format the decoder takes.
        const std::string in =
            "-f lavfi -i testsrc=size=320x240:rate=25 -f lavfi -i sine=frequency=440 -t 2 "
            "-c:v libx264 -pix_fmt yuv420p -c:a aac";
        for (const char *name : {"clip.avi", "clip.ts", "clip.mp4"}) {
            ASSERT_TRUE(Ffmpeg(in, dir_->File(name))) << name;
        }
    }
    static void TearDownTestSuite() {
        delete dir_;
        dir_ = nullptr;
    }
    void SetUp() override {
        LogSink::Install();
        ASSERT_EQ(TQPlayer_Init(), TRUE);
    }
    void TearDown() override {
        TQPlayer_Cleanup();
        LogSink::Remove();
    }

    static TempDir *dir_;
};

TempDir *DamagedFileTest::dir_ = nullptr;

// Processor time and log lines a single two-second file may take, far above
// what a whole file needs and far below what a turning thread takes.
constexpr double kCpuSecondsPerFile = 5.0;
constexpr int kLogLinesPerFile = 5000;

// An AVI whose index names frames that cannot be read: each is passed
// over, and when no frame of a long run can be read the file ends with its
// run message instead of being asked for the same frame for ever.
TEST_F(DamagedFileTest, UnreadableFramesAreSkippedAndEndTheFile) {
    const std::string path = dir_->File("unreadable.avi");
    ASSERT_EQ(RecordAvi(*dir_, 12, path), 300U);
    Bytes b = ReadBytes(path);
    size_t idx = 0;
    for (size_t i = 0; i + 8 <= b.size(); ++i) {
        if (std::string(b.begin() + static_cast<long>(i), b.begin() + static_cast<long>(i) + 4) ==
            "idx1") {
            idx = i;
        }
    }
    ASSERT_GT(idx, 0U);
    // All but the first video frame get a length no frame buffer holds.
    int patched = 0;
    for (size_t e = idx + 8 + 16; e + 16 <= b.size(); e += 16) {
        if (b[e + 2] == 'd' && b[e + 3] == 'b') {
            b[e + 12] = 0xFF;
            b[e + 13] = 0xFF;
            b[e + 14] = 0xFF;
            ++patched;
        }
    }
    ASSERT_EQ(patched, 299);
    WriteBytes(path, b);

    const PlayResult run = Play(path);
    ASSERT_TRUE(run.opened);
    EXPECT_TRUE(run.ended);
    EXPECT_EQ(LogSink::Count("File Unreadable After 250 Failed Reads, Play Ends"), 1)
        << LogSink::All().substr(0, 4000);
    // 250 failed reads, their warning lines held back to a few.
    EXPECT_LT(LogSink::Count("FilePlay Thread Warning: Player_ParserFile Failed"), 10);
    EXPECT_LT(run.logLines, kLogLinesPerFile);
}

TEST_F(DamagedFileTest, WholeFfmpegFilesShowTheirPictures) {
    for (const char *name : {"clip.avi", "clip.ts", "clip.mp4"}) {
        const PlayResult run = Play(dir_->File(name));
        ASSERT_TRUE(run.opened) << name;
        EXPECT_TRUE(run.ended) << name;
        // 50 pictures; a decoder may hold the last few back.
        EXPECT_GE(run.pictures, 40) << name;
        EXPECT_LE(run.pictures, 50) << name;
        // The AAC sound decodes too (raw in the AVI and MP4, with a header
        // in the TS).
        EXPECT_GT(run.waves, 20) << name;
        EXPECT_LT(run.logLines, kLogLinesPerFile) << name;
    }
}

TEST_F(DamagedFileTest, EveryDamagedFileEndsWithARunMessage) {
    int made = 0;
    int opened = 0;
    for (const char *name : {"clip.avi", "clip.ts", "clip.mp4"}) {
        const Bytes whole = ReadBytes(dir_->File(name));
        ASSERT_GT(whole.size(), 10000U) << name;
        std::vector<std::pair<std::string, Bytes>> variants;
        // Cut at spread offsets, from inside the header to the last byte.
        for (const double at : {0.01, 0.05, 0.1, 0.2, 0.3, 0.45, 0.6, 0.75, 0.9, 0.99}) {
            const size_t len = static_cast<size_t>(static_cast<double>(whole.size()) * at);
            variants.emplace_back("cut" + std::to_string(len),
                                  Bytes(whole.begin(), whole.begin() + static_cast<long>(len)));
        }
        variants.emplace_back("cut-1", Bytes(whole.begin(), whole.end() - 1));
        // Seeded bit flips: one to a few hundred, anywhere in the file.
        for (u32 seed = 1; seed <= 49; ++seed) {
            std::mt19937 rng(seed * 7919U);
            Bytes b = whole;
            const int flips = 1 << (seed % 9);
            for (int i = 0; i < flips; ++i) {
                const size_t at = rng() % b.size();
                b[at] = static_cast<u8>(b[at] ^ (1U << (rng() % 8)));
            }
            variants.emplace_back("flip" + std::to_string(seed), std::move(b));
        }
        for (const auto &[label, bytes] : variants) {
            const std::string path = dir_->File(label + "_" + name);
            WriteBytes(path, bytes);
            const PlayResult run = Play(path);
            ++made;
            opened += run.opened ? 1 : 0;
            if (run.opened) {
                EXPECT_TRUE(run.ended) << label << " " << name;
            }
            EXPECT_LT(run.cpuSeconds, kCpuSecondsPerFile) << label << " " << name;
            EXPECT_LT(run.logLines, kLogLinesPerFile) << label << " " << name;
            std::filesystem::remove(path);
        }
    }
    EXPECT_EQ(made, 180);
    // Most damage leaves the file readable in part.
    EXPECT_GT(opened, made / 2);
}

}  // namespace
