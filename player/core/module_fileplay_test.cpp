// Local files and HLS cloud recordings played through a port: pictures at
// the decoded-video callback, pause, speed, seek, the end-of-file message.
#include "player/core/module_fileplay.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "player/core/fileplay_test_support.h"
#include "player/core/module_hls_play.h"
#include "player/core/module_record.h"
#include "player/core/module_render.h"
#include "player/formats/mp4_parse.h"

namespace {

using namespace fileplay_test;
using namespace std::chrono_literals;

std::mutex g_mutex;
std::vector<u64> g_pictures;  // time stamps of the delivered pictures
std::atomic<int> g_waves{0};
std::atomic<int> g_endMsgs{0};
std::atomic<int> g_headMsgs{0};

void OnPicture(u32, TQPLAYER_PICTURE_DATA_S *data, void *, void *) {
    std::lock_guard<std::mutex> lock(g_mutex);
    g_pictures.push_back(data->u64TimeStamp);
}

void OnWave(u32, TQPLAYER_WAVE_DATA_S *data, void *, void *) {
    if (data->ulLen > 0) ++g_waves;
}

void OnRunMsg(u32 kind, TQPLAYER_RUN_INFO_S *info) {
    if (kind != PLAYER_MSG_STREAM) return;
    if (info->ulErrCode == 263) ++g_endMsgs;
    if (info->ulErrCode == 284) ++g_headMsgs;
}

size_t Pictures() {
    std::lock_guard<std::mutex> lock(g_mutex);
    return g_pictures.size();
}

u64 LastPicture() {
    std::lock_guard<std::mutex> lock(g_mutex);
    return g_pictures.empty() ? 0 : g_pictures.back();
}

bool WaitFor(const std::function<bool()> &done, std::chrono::milliseconds limit = 20s) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(5ms);
    }
    return true;
}

// The video frames of an ffmpeg TS segment packed as the recorder packs
// them: PAT and PMT in front of each key frame, the frame-end mark on each
// frame's last packet, other tables left out.
std::vector<Bytes> RecorderForm(const std::string &data) {
    std::vector<Bytes> frames;
    if (data.size() % 188 != 0) return frames;
    const u8 *ts = reinterpret_cast<const u8 *>(data.data());
    auto pid = [&](size_t at) { return ((ts[at + 1] & 0x1F) << 8) | ts[at + 2]; };
    Bytes tables;
    for (size_t at = 0; at < data.size() && tables.size() < 2 * 188; at += 188) {
        if (pid(at) == 0 || pid(at) == 4096) tables.insert(tables.end(), ts + at, ts + at + 188);
    }
    for (size_t at = 0; at < data.size(); at += 188) {
        if (pid(at) != 256) continue;
        if ((ts[at + 1] & 0x40) != 0) {
            if (!frames.empty()) frames.back()[frames.back().size() - 188 + 1] |= 0x20;
            frames.emplace_back();
            const std::string head(data, at, 188);
            if (head.find(std::string("\0\0\1\x65", 4)) != std::string::npos)
                frames.back() = tables;
        }
        if (!frames.empty()) frames.back().insert(frames.back().end(), ts + at, ts + at + 188);
    }
    if (!frames.empty()) frames.back()[frames.back().size() - 188 + 1] |= 0x20;
    return frames;
}

class FilePlayTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        dir_ = new TempDir;
        aviFrames_ = RecordAvi(*dir_, 4, dir_->File("rec.avi"));
        ASSERT_EQ(aviFrames_, 100U);
        ASSERT_TRUE(RecordZqrd(*dir_, 4, dir_->File("rec.zqrd")));
        ASSERT_TRUE(
            Ffmpeg("-f lavfi -i testsrc=size=160x120:rate=25 "
                   "-f lavfi -i sine=frequency=440:sample_rate=8000 "
                   "-t 3 -c:v libx264 -g 25 -bf 0 -pix_fmt yuv420p -c:a aac -ar 8000 -ac 1",
                   dir_->File("clip.mp4")));
    }
    static void TearDownTestSuite() {
        delete dir_;
        dir_ = nullptr;
    }
    void SetUp() override {
        LogSink::Install();
        LogSink::Clear();
        {
            std::lock_guard<std::mutex> lock(g_mutex);
            g_pictures.clear();
        }
        g_waves = 0;
        g_endMsgs = 0;
        g_headMsgs = 0;
        ASSERT_EQ(Player_Startup(), 0U);
        ASSERT_EQ(Player_AllocPort(&port_), 0U);
        ASSERT_EQ(Player_SetDecodeVideoMediaDataCB(port_, OnPicture, 1, nullptr), 0U);
        ASSERT_EQ(Player_SetDecodeAudioMediaDataCB(port_, OnWave, 1, nullptr), 0U);
        ASSERT_EQ(Player_SetRunMsgCB(port_, OnRunMsg), 0U);
    }
    void TearDown() override {
        Player_Cleanup();
        LogSink::Remove();
    }
    tagPlayerPortS *Port() const { return Player_GetPort(port_); }

    static TempDir *dir_;
    static size_t aviFrames_;
    u32 port_ = 0;
};

TempDir *FilePlayTest::dir_ = nullptr;
size_t FilePlayTest::aviFrames_ = 0;

TEST_F(FilePlayTest, Mp4PlaysPausesSeeksAndReportsTheEnd) {
    ASSERT_EQ(Player_OpenMediaFile(port_, dir_->File("clip.mp4").c_str()), 0U);
    EXPECT_EQ(LogSink::Count("Player_OpenMediaFile Success."), 1);
    EXPECT_EQ(Port()->enStreamKind, static_cast<u32>(PLAYER_STREAM_FILE));
    u32 seconds = 0;
    ASSERT_EQ(Player_GetFileTime(port_, &seconds), 0U);
    EXPECT_EQ(seconds, 3U);
    // Nothing is shown until play starts.
    std::this_thread::sleep_for(150ms);
    EXPECT_EQ(Pictures(), 0U);

    ASSERT_EQ(Player_OpenSound(port_), 0U);
    ASSERT_EQ(Player_StartPlay(port_, nullptr), 0U);
    // The play time, asked while the play thread reads on, only goes forward.
    u32 lastPlayed = 0;
    bool bBackwards = false;
    ASSERT_TRUE(WaitFor([&] {
        u32 now = 0;
        if (Player_CurPlayTime(port_, &now) == 0U) {
            bBackwards = bBackwards || now < lastPlayed;
            lastPlayed = now;
        }
        return Pictures() >= 10;
    }));
    EXPECT_FALSE(bBackwards);
    ASSERT_EQ(Player_PausePlay(port_, 1), 0U);
    std::this_thread::sleep_for(150ms);
    const size_t paused = Pictures();
    std::this_thread::sleep_for(250ms);
    EXPECT_EQ(Pictures(), paused);
    EXPECT_LT(paused, 75U);

    // A seek while paused shows one picture at the new place and stays paused.
    ASSERT_EQ(Player_SetPlayedTime(port_, 2), 0U);
    ASSERT_TRUE(WaitFor([&] { return Pictures() == paused + 1; }));
    std::this_thread::sleep_for(250ms);
    EXPECT_EQ(Pictures(), paused + 1);
    EXPECT_NEAR(static_cast<double>(LastPicture()), 2.0 * 90000, 90000.0 / 25);
    u32 played = 0;
    ASSERT_EQ(Player_CurPlayTime(port_, &played), 0U);
    EXPECT_EQ(played, 2U);

    // The fastest speed and a resume with a value other than 1 play to the end.
    ASSERT_EQ(Player_SpeedPlay(port_, 6), 0U);
    ASSERT_EQ(Player_PausePlay(port_, 2), 0U);
    ASSERT_TRUE(WaitFor([] { return g_endMsgs.load() == 1; }));
    EXPECT_EQ(Port()->ulFrameCtrl.load(), 0U);
    const size_t atEnd = Pictures();
    EXPECT_EQ(atEnd, paused + 1 + 24);  // the rest of the 3 s after the picture at 2 s
    EXPECT_GT(g_waves.load(), 0) << LogSink::All().substr(0, 8000);
    std::this_thread::sleep_for(200ms);
    EXPECT_EQ(g_endMsgs.load(), 1);
    EXPECT_EQ(LogSink::Count("FilePlay Thread: File Read End."), 1);

    // A seek after the end shows one picture and stays paused.
    ASSERT_EQ(Player_SetPlayedTime(port_, 0), 0U);
    ASSERT_TRUE(WaitFor([&] { return Pictures() == atEnd + 1; }));
    EXPECT_LT(LastPicture(), 90000U / 25 + 1);
    std::this_thread::sleep_for(200ms);
    EXPECT_EQ(Pictures(), atEnd + 1);

    ASSERT_EQ(Player_CloseMediaFile(port_), 0U);
    EXPECT_EQ(LogSink::Count("Player_CloseMediaFile Success."), 1);
    EXPECT_EQ(Port()->enStreamKind, static_cast<u32>(PLAYER_STREAM_NONE));
    EXPECT_EQ(Port()->bFilePlay, 0U);
    EXPECT_EQ(Port()->bRenderRun.load(), 0U);
    EXPECT_EQ(Player_PausePlay(port_, 1), 7U);
}

// Seconds of the local day that the file's recording start time names;
// -1 when it names none.
long RecordStart(const std::string &path) {
    FILE *f = std::fopen(path.c_str(), "rb");
    if (f == nullptr) return -1;
    u32 start = 0;
    const int has = MP4_GetRecordStartTime(f, &start);
    std::fclose(f);
    return has == 1 ? static_cast<long>(start) : -1;
}

// A clip recorded from a playing MP4 file that carries its start time starts
// at that time plus the time played, not at today's clock.
TEST_F(FilePlayTest, ClipOfAStartedMp4StartsAtTheFileTimePlusThePlayTime) {
    // The ffmpeg file with a start time (UTC, half a day from now, so that
    // the clock cannot pass for it) in the last 8 bytes of its first box.
    std::ifstream in(dir_->File("clip.mp4"), std::ios::binary);
    std::vector<char> b((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_GT(b.size(), 32U);
    ASSERT_EQ(0, std::memcmp(&b[4], "ftyp", 4));
    const size_t ftyp = (static_cast<u8>(b[0]) << 24) | (static_cast<u8>(b[1]) << 16) |
                        (static_cast<u8>(b[2]) << 8) | static_cast<u8>(b[3]);
    ASSERT_GE(ftyp, 16U);
    const u32 utc = static_cast<u32>((std::time(nullptr) + 43200) % 86400);
    const u8 tail[8] = {0,
                        0,
                        0,
                        0,
                        static_cast<u8>(utc >> 24),
                        static_cast<u8>(utc >> 16),
                        static_cast<u8>(utc >> 8),
                        static_cast<u8>(utc)};
    std::memcpy(&b[ftyp - 8], tail, 8);
    const std::string started = dir_->File("started.mp4");
    std::ofstream(started, std::ios::binary)
        .write(b.data(), static_cast<std::streamsize>(b.size()));
    const long fileStart = RecordStart(started);
    ASSERT_GE(fileStart, 0);

    // The seek is asked before the recording starts, so that the clip's
    // first picture is the seek's (a key frame, one a second) and never the
    // head's, which a busy machine's reader may hand over first otherwise.
    ASSERT_EQ(Player_OpenMediaFile(port_, started.c_str()), 0U);
    ASSERT_EQ(Player_StartPlay(port_, nullptr), 0U);
    const std::string clips = dir_->File("clips");
    std::filesystem::create_directories(clips);
    ASSERT_EQ(Player_SetPlayedTime(port_, 1), 0U);
    ASSERT_EQ(Player_StartRecord(port_, (clips + "/clip.mp4").c_str(), 0, nullptr, 0), 0U);
    ASSERT_TRUE(WaitFor([] { return Pictures() >= 1; }));
    ASSERT_EQ(Player_PausePlay(port_, 2), 0U);
    ASSERT_TRUE(WaitFor([] { return g_endMsgs.load() == 1; }));
    ASSERT_EQ(Player_StopRecord(port_), 0U);
    ASSERT_EQ(Player_CloseMediaFile(port_), 0U);

    std::vector<std::string> made;
    for (const auto &e : std::filesystem::directory_iterator(clips)) made.push_back(e.path());
    ASSERT_EQ(made.size(), 1U);
    // The play time is read when the writer starts on that key frame: 1 s,
    // or 2 s when the reader was already a second ahead.
    const long clipStart = RecordStart(made[0]);
    EXPECT_TRUE(clipStart == (fileStart + 1) % 86400 || clipStart == (fileStart + 2) % 86400)
        << "file " << fileStart << ", clip " << clipStart;
}

TEST_F(FilePlayTest, RecordedAviPlaysKeyFramesAllFramesAndPacedSpeeds) {
    ASSERT_EQ(Player_OpenMediaFile(port_, dir_->File("rec.avi").c_str()), 0U);
    u32 seconds = 0;
    ASSERT_EQ(Player_GetFileTime(port_, &seconds), 0U);
    EXPECT_EQ(seconds, 4U);

    // Without the render thread nothing is paced: key frames only, at once.
    ASSERT_EQ(Player_SpeedPlay(port_, 15), 0U);
    EXPECT_EQ(Port()->ulFrameCtrl.load(), 4U);
    ASSERT_TRUE(WaitFor([] { return g_endMsgs.load() == 1; }));
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        ASSERT_EQ(g_pictures.size(), 4U);
        for (size_t i = 0; i < g_pictures.size(); ++i) {
            EXPECT_NEAR(static_cast<double>(g_pictures[i]), static_cast<double>(i) * 90000,
                        90000.0 / 25);
        }
    }
    EXPECT_NEAR(Port()->pstFilePlay->stFile.fFrameGapMs, 1000.0F, 1.0F);

    // Every frame from the start.
    ASSERT_EQ(Player_SetPlayedTime(port_, 0), 0U);
    ASSERT_EQ(Player_SpeedPlay(port_, 2), 0U);
    ASSERT_TRUE(WaitFor([] { return g_endMsgs.load() == 2; }));
    EXPECT_EQ(Pictures(), 4U + aviFrames_);

    // The paced codes play every frame and warn in every pass.
    ASSERT_EQ(Player_SetPlayedTime(port_, 3), 0U);
    ASSERT_EQ(Player_SpeedPlay(port_, 18), 0U);
    EXPECT_EQ(Port()->ulFrameCtrl.load(), 7U);
    ASSERT_TRUE(WaitFor([] { return g_endMsgs.load() == 3; }));
    EXPECT_EQ(Pictures(), 4U + aviFrames_ + 25U);
    EXPECT_GE(LogSink::Count("Start FilePlay Thread Warning: FrameCtrl Unknown[7]."), 25);

    // Freeing the port closes the file.
    Player_FreePort(port_);
    EXPECT_EQ(LogSink::Count("Player_CloseMediaFile Success."), 1);
}

TEST_F(FilePlayTest, ZqrdRecordingPlaysToTheEnd) {
    ASSERT_EQ(Player_OpenMediaFile(port_, dir_->File("rec.zqrd").c_str()), 0U);
    u32 seconds = 0;
    ASSERT_EQ(Player_GetFileTime(port_, &seconds), 0U);
    EXPECT_GE(seconds, 3U);
    ASSERT_EQ(Player_SpeedPlay(port_, 2), 0U);
    ASSERT_TRUE(WaitFor([] { return g_endMsgs.load() == 1; }));
    EXPECT_EQ(Pictures(), 100U);
    ASSERT_EQ(Player_CurPlayTime(port_, &seconds), 0U);
    EXPECT_GE(seconds, 3U);
    ASSERT_EQ(Player_CloseMediaFile(port_), 0U);
}

TEST_F(FilePlayTest, SpeedCodesSetControlAndFactor) {
    tagFilePlayS play{};
    play.stFile.lFrameRate = 24;
    tagPlayerPortS port{};
    port.ulPort = 7;
    port.pstFilePlay = &play;
    port.bFilePlay = 1;
    port.stStat.ulFrameRate = 25;
    struct Case {
        u32 code;
        u32 result;
        u32 ctrl;
        float factor;
    };
    const Case cases[] = {
        {0, 0, 1, 4.0F},     {2, 0, 1, 1.0F},      {6, 0, 1, 0.0625F},   {9, 0, 6, 0.25F},
        {13, 0, 6, 4.0F},    {14, 0, 4, 12.5F},    {15, 0, 4, 6.0F},     {26, 0, 4, 0.75F},
        {18, 0, 7, 12.5F},   {27, 0, 7, 0.78125F}, {22, 0, 7, 0.78125F}, {25, 7, 7, 0.78125F},
        {7, 7, 7, 0.78125F}, {35, 7, 7, 0.78125F}, {36, 2, 7, 0.78125F},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(Player_FileSpeedPlay(&port, c.code), c.result);
        EXPECT_EQ(port.ulFrameCtrl.load(), c.ctrl);
        EXPECT_FLOAT_EQ(port.fFrameTimeFactor.load(), c.factor);
    }
    EXPECT_EQ(port.ulSpeed.load(), 27U);  // the last code accepted with values
    EXPECT_EQ(LogSink::Count("Player_SpeedPlay Failed, PlaySpeed:[25] not Support"), 1);
    EXPECT_EQ(LogSink::Count("Player_SpeedPlay Failed, PlaySpeed:[36] unknown"), 1);
    EXPECT_EQ(LogSink::Count("Player_SpeedPlay info, PlaySpeed:[22]"), 1);

    // Streams take the every-frame and key-frame codes only.
    port.pstFilePlay = nullptr;
    port.ulFileFrameRate = 20;
    for (const Case &c : {Case{3, 0, 1, 0.5F}, Case{16, 0, 4, 2.5F}, Case{9, 7, 4, 2.5F},
                          Case{18, 7, 4, 2.5F}, Case{40, 2, 4, 2.5F}}) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(Player_NetSpeedPlay(&port, c.code), c.result);
        EXPECT_EQ(port.ulFrameCtrl.load(), c.ctrl);
        EXPECT_FLOAT_EQ(port.fFrameTimeFactor.load(), c.factor);
    }
}

TEST_F(FilePlayTest, AacFramesOfMp4GetAnAdtsHeader) {
    FILE_PARSER_S raw{};
    ASSERT_EQ(File_CreateFileParser(dir_->File("clip.mp4").c_str(), &raw), 0U);
    tagFilePlayS play{};
    ASSERT_EQ(File_CreateFileParser(dir_->File("clip.mp4").c_str(), &play.stFile), 0U);
    tagPlayerPortS port{};
    port.pstFilePlay = &play;
    int checked = 0;
    for (int i = 0; i < 200 && checked < 3; ++i) {
        TQPLAYER_FRAME_S frame{};
        ASSERT_EQ(File_ReadOneFrame(&raw, &frame, 1), 0U);
        const std::vector<u8> bytes(frame.pucData, frame.pucData + frame.ulLen);
        ASSERT_EQ(Player_ParserFile(&port, 1), 0U);
        const PLAYER_CUR_FRAME_S &cur = port.stCurFrame;
        if (frame.enPayloadType != TQPLAYER_PAYLOAD_AAC) {
            EXPECT_EQ(cur.ulLen, frame.ulLen);
            continue;
        }
        SCOPED_TRACE(i);
        ASSERT_EQ(cur.ulLen, bytes.size() + 7);
        EXPECT_EQ(cur.pucData[0], 0xFF);
        EXPECT_EQ(cur.pucData[1], 0xF9);
        const u32 len = (static_cast<u32>(cur.pucData[3] & 3) << 11) | (cur.pucData[4] << 3) |
                        (cur.pucData[5] >> 5);
        EXPECT_EQ(len, cur.ulLen);
        EXPECT_EQ((cur.pucData[2] >> 2) & 0xF, frame.ucAacSampleIndex);
        EXPECT_EQ(cur.pucData[6], 0xFC);
        EXPECT_EQ(std::vector<u8>(cur.pucData + 7, cur.pucData + cur.ulLen), bytes);
        ++checked;
    }
    EXPECT_EQ(checked, 3);
    File_DestroyFileParser(&raw);
    File_DestroyFileParser(&play.stFile);
}

TEST_F(FilePlayTest, PortsWithoutAFileRefuseFileOperations) {
    u32 value = 0;
    EXPECT_EQ(Player_PausePlay(port_, 1), 7U);
    EXPECT_EQ(Player_SetPlayedTime(port_, 3), 7U);
    EXPECT_EQ(Player_GetFileTime(port_, &value), 7U);
    EXPECT_EQ(Player_SpeedPlay(port_, 2), 7U);
    EXPECT_EQ(Player_CurPlayTime(port_, &value), 1U);
    EXPECT_EQ(Player_CloseMediaFile(port_), 0U);
    EXPECT_EQ(LogSink::Count("This Port Not support Speed Play, Error:[0x7]."), 1);
    EXPECT_EQ(LogSink::Count("This Port Not support Set Time, Error:[0x7]."), 1);
    EXPECT_EQ(LogSink::Count("This Port Not support Get File Time, Error:[0x7]."), 1);

    // A pushed stream takes the speed codes of streams.
    ASSERT_EQ(Player_OpenInputStream(port_, nullptr, 0), 0U);
    EXPECT_EQ(Player_SpeedPlay(port_, 14), 0U);
    EXPECT_EQ(Player_SpeedPlay(port_, 9), 7U);
    // A file cannot be opened over it, and its close leaves it alone.
    EXPECT_EQ(Player_OpenMediaFile(port_, dir_->File("rec.avi").c_str()), 7U);
    EXPECT_EQ(Player_CloseMediaFile(port_), 0U);
    EXPECT_EQ(Port()->enStreamKind, static_cast<u32>(PLAYER_STREAM_INPUT));
    EXPECT_EQ(Port()->bDecodeRun.load(), 1U);
    ASSERT_EQ(Player_CloseInputStream(port_), 0U);

    EXPECT_EQ(Player_OpenMediaFile(port_, dir_->File("missing.mp4").c_str()), 262U);
    EXPECT_EQ(LogSink::Count("Player_OpenMediaFile: File_CreateFileParser Failed, Error:[0x106]."),
              1);
    EXPECT_EQ(Port()->enStreamKind, static_cast<u32>(PLAYER_STREAM_NONE));
    EXPECT_EQ(Player_OpenMediaFile(port_ + 1, dir_->File("rec.avi").c_str()), 0x103U);
    EXPECT_EQ(Player_FileSleepProc(nullptr, Port(), 1.0F), 2U);
    EXPECT_EQ(LogSink::Count("Player_FileSleepProc Failed, Invalid Param."), 1);
}

TEST_F(FilePlayTest, HlsCloudRecordingPlaysFromLocalServer) {
    TempDir web;
    HttpServer server(web.path);
    ASSERT_GT(server.port(), 0);
    const std::string base = "http://127.0.0.1:" + std::to_string(server.port()) + "/";
    ASSERT_TRUE(Ffmpeg(VideoArgs(6) +
                           " -f hls -hls_time 2 -hls_list_size 0 -hls_flags program_date_time "
                           "-hls_base_url " +
                           base + " -hls_segment_filename '" + web.path + "/seg%d.ts'",
                       web.File("index.m3u8")));

    // The caller fetches the play list and hands it over.
    const std::string fetched = HttpGet("127.0.0.1", server.port(), "/index.m3u8");
    ASSERT_FALSE(fetched.empty());
    std::vector<Segment> segments;
    const std::string cloud = ToCloudForm(fetched, &segments);
    ASSERT_EQ(segments.size(), 3U);
    ASSERT_EQ(Player_UpdatePlayInfo(port_, cloud.c_str(), 0), 0U);
    const u32 want = static_cast<u32>(segments[1].start + 1);
    ASSERT_EQ(Player_UpdatePlayInfo(port_, nullptr, want), 0U);
    EXPECT_EQ(Player_UpdatePlayInfo(port_, nullptr, static_cast<u32>(segments.back().end + 5)),
              1805U);

    // It fetches the segment that covers the time and pushes it in.
    const HLS_NODE_LIST nodes = Player_GetHlsList(port_);
    const tagHlsNodeInfoS *node = nullptr;
    for (const tagHlsNodeInfoS &n : nodes) {
        if (n.u64StartTime <= want && want <= n.u64EndTime) {
            node = &n;
            break;
        }
    }
    ASSERT_NE(node, nullptr);
    const std::string data = HttpGet(node->strHost, node->lPort, node->strPath);
    ASSERT_EQ(data, ReadText(web.path + "/seg1.ts"));
    ASSERT_EQ(Player_OpenInputStream(port_, nullptr, 0), 0U);
    // The cloud's segments are packed by the recorder: the tables go in
    // front of every key frame, in the same run, and the last packet of each
    // frame carries the frame-end mark (the transport-priority bit). ffmpeg
    // writes its tables once and no mark, so the test repacks the segment
    // the recorder's way before pushing it.
    const std::vector<Bytes> frames = RecorderForm(data);
    ASSERT_GE(frames.size(), 45U);
    for (const Bytes &frame : frames) {
        // Runs of at most ten packets, at the recording's pace.
        for (size_t at = 0; at < frame.size(); at += 10 * 188) {
            const size_t n = std::min<size_t>(10 * 188, frame.size() - at);
            ASSERT_EQ(Player_InputMediaData(port_, frame.data() + at, static_cast<u32>(n)), 0U);
        }
        std::this_thread::sleep_for(40ms);
    }
    ASSERT_TRUE(WaitFor([] { return Pictures() >= 40; })) << Pictures();

    ASSERT_EQ(Player_CloseHlsStream(port_), 0U);
    EXPECT_EQ(Port()->enStreamKind, static_cast<u32>(PLAYER_STREAM_NONE));
    EXPECT_EQ(Player_UpdatePlayInfo(port_, nullptr, want), 1805U);
}

}  // namespace
