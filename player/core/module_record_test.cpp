#include "player/core/module_record.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <cmath>
#include <algorithm>
#include <mutex>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "player/core/codec.h"
#include "player/core/codec_test_support.h"
#include "player/core/full_disk_test_support.h"
#include "player/core/com_report.h"
#include "player/core/net_recv.h"
#include "player/core/net_test_support.h"
#include "player/rtsp/rm_client.h"
#include "player/rtsp/rm_test_support.h"
#include "testsupport/peer_process.h"
#include "testsupport/small_disk.h"

namespace {

namespace fs = std::filesystem;
using codec_test::TempDir;

void Touch(const std::string &path) { std::ofstream(path) << "x"; }

// ---------------------------------------------------------------- names

TEST(RecordNames, IsFileExistRenumbersInsideTheFileName) {
    TempDir dir;
    const std::string folder = dir.File("cam(2).mp4.d");
    fs::create_directories(folder);
    struct Case {
        u32 kind;
        std::string name;
        std::vector<std::string> taken;
        std::string expect;
        u32 ret;
    } cases[] = {
        {21, "a_S20240101120000.temp", {}, "a_S20240101120000.temp", 0},
        {21, "a_S20240101120000.temp", {"a_S20240101120000.temp"}, "a_S20240101120000(1).temp", 0},
        {21,
         "a_S20240101120000.temp",
         {"a_S20240101120000.temp", "a_S20240101120000(1).temp"},
         "a_S20240101120000(2).temp",
         0},
        {8, "c_S1_E2.mp4", {"c_S1_E2.mp4"}, "c_S1_E2(1).mp4", 0},
        {9, "c.ts", {"c.ts"}, "c(1).ts", 0},
        {18, "c.avi", {"c.avi"}, "c(1).avi", 0},
        {8, "noext", {"noext"}, "noext", 2},
        {7, "c.mp4", {"c.mp4"}, "c.mp4", 0},  // kind not listed
    };
    for (const Case &c : cases) {
        for (const auto &t : c.taken) Touch(folder + "/" + t);
        char path[256];
        std::snprintf(path, sizeof(path), "%s/%s", folder.c_str(), c.name.c_str());
        EXPECT_EQ(Player_IsFileExist(c.kind, path, sizeof(path)), c.ret) << c.name;
        EXPECT_EQ(std::string(path), folder + "/" + c.expect) << c.name;
        for (const auto &t : c.taken) fs::remove(folder + "/" + t);
    }
    char small[16] = "abcdefghij.mp4";
    EXPECT_EQ(Player_IsFileExist(8, small, sizeof(small)), 2u);
    EXPECT_EQ(Player_IsFileExist(8, nullptr, 10), 2u);
}

TEST(RecordNames, PlayTimeCountedFrom1900IsMovedTo1970) {
    const u32 t = 1709287200;  // 2024-03-01 10:00:00 UTC
    struct tm want {};
    const time_t tt = t;
    localtime_r(&tt, &want);
    for (u32 in : {t, static_cast<u32>(t + 2208988800U)}) {
        struct tm got {};
        Player_PlayTimeToLocalTime(in, &got);
        EXPECT_EQ(got.tm_year, want.tm_year + 1900);
        EXPECT_EQ(got.tm_mon, want.tm_mon + 1);
        EXPECT_EQ(got.tm_mday, want.tm_mday);
        EXPECT_EQ(got.tm_hour, want.tm_hour);
        EXPECT_EQ(got.tm_min, want.tm_min);
    }
}

TEST(RecordNames, PayloadMappings) {
    struct Case {
        u32 codec, mp4Ret, mp4Type, aviRet, aviVideo, aviAudio;
    } cases[] = {
        {CODEC_H264, 0, 2, 0, 2, 99},  {CODEC_H265, 0, 3, 0, 3, 99}, {CODEC_JPEG, 1, 0, 0, 1, 99},
        {CODEC_G711U, 1, 0, 0, 99, 0}, {CODEC_AAC, 1, 0, 0, 99, 0},  {CODEC_IVA, 1, 0, 1, 99, 99},
    };
    for (const Case &c : cases) {
        u32 type = 0, video = 99, audio = 99;
        EXPECT_EQ(Player_PayloadToMp4Type(c.codec, &type), c.mp4Ret) << c.codec;
        EXPECT_EQ(type, c.mp4Type) << c.codec;
        EXPECT_EQ(Player_PayloadToAviType(c.codec, &video, &audio), c.aviRet) << c.codec;
        EXPECT_EQ(video, c.aviVideo) << c.codec;
        EXPECT_EQ(audio, c.aviAudio) << c.codec;
    }
    u32 v = 0;
    EXPECT_EQ(Player_PayloadToMp4Type(CODEC_H264, nullptr), 2u);
    EXPECT_EQ(Player_PayloadToAviType(CODEC_H264, nullptr, &v), 2u);
    EXPECT_EQ(Player_PayloadToAviType(CODEC_H264, &v, nullptr), 2u);
}

// ------------------------------------------------------------ recording

struct Msg {
    u32 kind, code, value;
    std::string path;
};
std::mutex g_msgLock;
std::vector<Msg> g_msgs;

void OnRunMsg(u32 kind, TQPLAYER_RUN_INFO_S *info) {
    std::lock_guard<std::mutex> lock(g_msgLock);
    g_msgs.push_back({kind, info->ulErrCode, info->ulValue, info->szPathName});
}

std::vector<Msg> WaitMsgs(u32 code, size_t count) {
    for (int i = 0; i < 100; ++i) {
        {
            std::lock_guard<std::mutex> lock(g_msgLock);
            std::vector<Msg> out;
            for (const Msg &m : g_msgs)
                if (m.kind == PLAYER_MSG_RECORD && m.code == code) out.push_back(m);
            if (out.size() >= count) return out;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return {};
}

std::string Probe(const std::string &file, const std::string &args) {
    return codec_test::Run("ffprobe -v error " + args + " -of csv=p=0 '" + file + "' 2>&1");
}

u32 FtypStartTime(const std::string &file) {
    const auto d = codec_test::ReadAll(file);
    if (d.size() < 16 || std::memcmp(d.data() + 4, "ftyp", 4) != 0) return 0;
    const u32 size = (u32{d[0]} << 24) | (u32{d[1]} << 16) | (u32{d[2]} << 8) | d[3];
    if (size < 16 || size > d.size()) return 0;
    const u8 *t = d.data() + size - 8;
    if (t[0] | t[1] | t[2] | t[3]) return 0;
    return (u32{t[4]} << 24) | (u32{t[5]} << 16) | (u32{t[6]} << 8) | t[7];
}

size_t CountText(const std::string &file, const std::string &text) {
    const auto d = codec_test::ReadAll(file);
    size_t n = 0;
    for (size_t i = 0; i + text.size() <= d.size(); ++i)
        n += std::memcmp(d.data() + i, text.data(), text.size()) == 0 ? 1 : 0;
    return n;
}

std::atomic<u32> g_packets{0};
void CountPacket(u32, u8 *, u32, u32, void *, u32) { g_packets.fetch_add(1); }

// Pictures sit on the stream's 15 frames/s grid (a lost one leaves a gap of
// whole intervals), the time line does not drift over the file, and the
// file lasts to within a frame of its last picture.
void ExpectOnFrameGrid(const std::string &f) {
    std::vector<double> pts;
    std::istringstream in(Probe(f, "-select_streams v:0 -show_entries packet=pts_time"));
    for (std::string line; std::getline(in, line);) {
        if (!line.empty()) pts.push_back(std::stod(line));
    }
    ASSERT_GT(pts.size(), 5u);
    for (size_t i = 1; i < pts.size(); ++i) {
        const double d = pts[i] - pts[i - 1];
        const double k = std::max(1.0, std::round(d * 15));
        EXPECT_NEAR(d, k / 15, 0.0015) << "picture " << i;
    }
    const double span = pts.back() - pts.front();
    EXPECT_NEAR(span, std::round(span * 15) / 15, 0.0015);
    const double dur = std::stod(Probe(f, "-select_streams v:0 -show_entries stream=duration"));
    EXPECT_GE(dur, span - 0.002);
    EXPECT_LE(dur, span + 1.0 / 15 + 0.002);
}

class RecordTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(Player_Startup(), 0u);
        Report_SetRunMsgCB(OnRunMsg);
        {
            std::lock_guard<std::mutex> lock(g_msgLock);
            g_msgs.clear();
        }
        ASSERT_EQ(Player_AllocPort(&port_), 0u);
    }
    void TearDown() override {
        Player_FreePort(port_);
        Report_SetRunMsgCB(nullptr);
        Player_Cleanup();
    }
    // Opens the port on UDP and sends `secs` seconds of live video and G.711.
    void Feed(const std::string &video, const std::string &audio, int secs, u16 local, u16 from,
              int pt = 96, int kbps = 500) {
        ASSERT_EQ(testsupport::runToEnd(
                      {"/usr/bin/python3", TALVEX_SOURCE_DIR "/tools/gst_av_rtp_send.py", video,
                       audio, "127.0.0.1", std::to_string(local), std::to_string(from),
                       std::to_string(secs), std::to_string(pt), std::to_string(kbps)}),
                  0);
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
    }
    void OpenNet(u16 *local, u16 *from, bool h265Second = false) {
        TQPLAYER_PAYLOAD_MAP_S map[2] = {{96, 0, 2, 90000}, {97, 0, 4, 90000}};
        if (!h265Second) map[1] = {8, 1, 3, 8000};
        ASSERT_EQ(Player_SetPayloadType(port_, 2, map), 0u);
        *local = testsupport::unusedPort(SOCK_DGRAM);
        *from = testsupport::unusedPort(SOCK_DGRAM);
        ASSERT_EQ(Player_OpenNetStream(port_, "127.0.0.1", *local, "127.0.0.1", *from, 0), 0u);
    }
    u32 port_ = 0;
    TempDir dir_;
};

TEST_F(RecordTest, StartStopNamesAndRefusals) {
    const std::string base = dir_.File("sub/clip");
    // No room for ".mp4" and its NUL: refused before anything starts.
    char small[4] = {'?', '?', '?', '?'};
    EXPECT_EQ(Player_StartRecord(port_, (base + ".mp4").c_str(), 0, small, sizeof(small)),
              PLAYER_ERR_PARAM);
    EXPECT_EQ(std::string(small, sizeof(small)), "????");
    EXPECT_FALSE(fs::exists(base + ".temp"));
    // Just enough room in a buffer full of garbage: the extension comes back
    // terminated, and nothing past the room given is written.
    char ext[8];
    std::memset(ext, '?', sizeof(ext));
    ASSERT_EQ(Player_StartRecord(port_, (base + ".mp4").c_str(), 0, ext, 5), 0u);
    EXPECT_STREQ(ext, ".mp4");
    EXPECT_EQ(std::string(ext + 5, 3), "???");
    struct stat st {};
    ASSERT_EQ(stat((base + ".temp").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0133, 0u);  // never executable, never writable by others
    EXPECT_EQ(Player_StartRecord(port_, base.c_str(), 2, nullptr, 0), RECORD_ERR_ALREADY);
    EXPECT_EQ(Player_StopRecord(port_), 0u);
    // No picture came: the name is reported, no file is left under it.
    EXPECT_FALSE(fs::exists(base + ".mp4"));
    EXPECT_FALSE(fs::exists(base + ".temp"));
    auto stops = WaitMsgs(RECORD_MSG_STOPPED, 1);
    ASSERT_EQ(stops.size(), 1u);
    EXPECT_EQ(stops[0].path, base + ".mp4");
    EXPECT_EQ(stops[0].value, 0u);

    // The given extension is only removed, never trusted.
    ASSERT_EQ(Player_StartRecord(port_, (base + ".mov").c_str(), 0, nullptr, 0), 0u);
    EXPECT_TRUE(fs::exists(base + ".mov.temp"));
    EXPECT_EQ(Player_StopRecord(port_), 0u);
    EXPECT_FALSE(fs::exists(base + ".mov.temp"));

    ASSERT_EQ(Player_StartRecord(port_, (base + ".mp4").c_str(), 2, nullptr, 0), 0u);
    EXPECT_EQ(Player_StopRecord(port_), 0u);
    stops = WaitMsgs(RECORD_MSG_STOPPED, 3);
    ASSERT_EQ(stops.size(), 3u);
    EXPECT_TRUE(
        std::regex_match(stops[2].path, std::regex(".*/sub/clip_S[0-9]{14}_E[0-9]{14}\\.mp4")))
        << stops[2].path;

    // The recording's own port is not the caller's to free.
    ASSERT_EQ(Player_StartRecord(port_, base.c_str(), 0, nullptr, 0), 0u);
    const u32 recPort = Player_GetPort(port_)->pstRecordPort->ulPort;
    EXPECT_TRUE(Player_IsRecordPort(recPort));
    Player_FreePort(recPort);
    EXPECT_NE(Player_GetPort(recPort), nullptr);
    EXPECT_EQ(Player_StopRecord(port_), 0u);
    EXPECT_EQ(Player_GetPort(recPort), nullptr);
    EXPECT_FALSE(Player_IsRecordPort(recPort));
    stops = WaitMsgs(RECORD_MSG_STOPPED, 4);
    ASSERT_EQ(stops.size(), 4u);

    // A final name that cannot be taken: the report gives the real path and the error.
    fs::create_directories(dir_.File("busy.mp4/inside"));
    ASSERT_EQ(Player_StartRecord(port_, dir_.File("busy").c_str(), 0, nullptr, 0), 0u);
    EXPECT_EQ(Player_StopRecord(port_), 0u);
    stops = WaitMsgs(RECORD_MSG_STOPPED, 5);
    ASSERT_EQ(stops.size(), 5u);
    EXPECT_EQ(stops[4].path, dir_.File("busy.temp"));
    EXPECT_NE(stops[4].value, 0u);
    EXPECT_FALSE(fs::exists(dir_.File("busy.temp"))) << "it held no picture";

    // Nothing running: success without a report.
    EXPECT_EQ(Player_StopRecord(port_), 0u);
    EXPECT_EQ(Player_StopRecord(PLAYER_MAX_PORT - 1), PLAYER_ERR_PORT);
    EXPECT_EQ(Player_StartRecord(port_, base.c_str(), 21, nullptr, 0), PLAYER_ERR_PARAM);
    // A folder that cannot be made.
    Touch(dir_.File("plain"));
    EXPECT_EQ(Player_StartRecord(port_, dir_.File("plain/clip").c_str(), 0, nullptr, 0),
              RECORD_ERR_OPEN);
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_EQ(WaitMsgs(RECORD_MSG_STOPPED, 1).size(), 5u);
}

// A recording stopped before any picture came is no recording: whatever
// the container, the stop is reported and no file is left, neither under
// its name nor under the name it was written under.
TEST_F(RecordTest, AStopBeforeAnyPictureLeavesNoFile) {
    size_t reported = 0;
    for (const u32 format : {0u, 1u, 2u, 13u, 14u}) {  // MP4, TS, timed MP4, TS video, AVI
        SCOPED_TRACE("format " + std::to_string(format));
        const std::string folder = dir_.File("f" + std::to_string(format));
        fs::create_directories(folder);
        ASSERT_EQ(Player_StartRecord(port_, (folder + "/clip").c_str(), format, nullptr, 0), 0u);
        EXPECT_EQ(Player_StopRecord(port_), 0u);
        ASSERT_EQ(WaitMsgs(RECORD_MSG_STOPPED, ++reported).size(), reported);
        EXPECT_TRUE(fs::is_empty(folder));
    }
}

// A recording is its owner's alone whatever the file-creation mask of the
// program recording (one using the SDK may keep none), and whatever mode a
// file left under its name had: MP4, TS and AVI files are 0600.
TEST_F(RecordTest, RecordingsAreTheOwnersAloneWhateverTheMask) {
    const mode_t oldMask = umask(0);
    for (const u32 format : {0u, 1u, 14u}) {  // MP4, TS, AVI
        SCOPED_TRACE("format " + std::to_string(format));
        const std::string base = dir_.File("m" + std::to_string(format) + "/clip");
        fs::create_directories(dir_.File("m" + std::to_string(format)));
        Touch(base + ".temp");
        ASSERT_EQ(chmod((base + ".temp").c_str(), 0666), 0);
        ASSERT_EQ(Player_StartRecord(port_, base.c_str(), format, nullptr, 0), 0u);
        struct stat st {};
        EXPECT_EQ(stat((base + ".temp").c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, 0600u);
        EXPECT_EQ(Player_StopRecord(port_), 0u);
    }
    umask(oldMask);
}

// Producers add while recordings start and stop: the queue is never freed
// under an add (the sanitizers watch), and an add never waits.
TEST_F(RecordTest, ProducersAndStopNeverMeetInTheQueue) {
    tagPlayerPortS *p = Player_GetPort(port_);
    std::atomic<bool> run{true};
    std::atomic<u32> adds{0};
    std::thread producer([&] {
        u8 pkt[1400] = {0x80, 96};
        while (run.load()) {
            Player_RecordAddPacket(p, pkt, sizeof(pkt));
            adds.fetch_add(1);
        }
    });
    for (int i = 0; i < 20; ++i) {
        ASSERT_EQ(Player_StartRecord(port_, dir_.File("c").c_str(), 0, nullptr, 0), 0u);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        ASSERT_EQ(Player_StopRecord(port_), 0u);
    }
    run.store(false);
    producer.join();
    EXPECT_GT(adds.load(), 20u);
    EXPECT_EQ(WaitMsgs(RECORD_MSG_STOPPED, 20).size(), 20u);
}

// A stop right after the last packet arrived: every packet added before it
// is in the file, none is marked to be skipped, and the file lasts as long
// as its pictures (the last one shown for a frame interval, not cut off).
TEST_F(RecordTest, StopKeepsEveryPacketAddedBeforeIt) {
    const std::string es = dir_.File("v.h264");
    ASSERT_TRUE(
        codec_test::Ffmpeg("-f lavfi -i testsrc=size=320x240:rate=15:duration=2 -c:v "
                           "libx264 -g 15 -bf 0 -x264-params aud=1 -pix_fmt yuv420p -f h264",
                           es));
    const auto aus = codec_test::SplitAccessUnits(codec_test::ReadAll(es), false);
    ASSERT_EQ(aus.size(), 30u);
    const std::string base = dir_.File("kept");
    ASSERT_EQ(Player_StartRecord(port_, base.c_str(), 0, nullptr, 0), 0u);
    tagPlayerPortS *p = Player_GetPort(port_);
    for (size_t i = 0; i < aus.size(); ++i) {
        // The framed form a port's own producers use: a header with the
        // codec, frame type and 90 kHz time, then the access unit.
        u8 head[24] = {'R', 'd', 'H', 'd'};
        const u32 codec = CODEC_H264;
        const i32 type = i % 15 == 0 ? 0 : 1;
        const u64 ts = i * 6000;
        std::memcpy(head + 4, &codec, 4);
        std::memcpy(head + 8, &type, 4);
        std::memcpy(head + 16, &ts, 8);
        ASSERT_EQ(Player_RecordAddPacket(p, head, sizeof(head)), 0u);
        ASSERT_EQ(Player_RecordAddPacket(p, aus[i].data(), static_cast<u32>(aus[i].size())), 0u);
    }
    ASSERT_EQ(Player_StopRecord(port_), 0u);
    const std::string f = base + ".mp4";
    EXPECT_EQ(Probe(f, "-count_packets -select_streams v:0 -show_entries stream=nb_read_packets"),
              "30\n");
    EXPECT_EQ(Probe(f, "-select_streams v:0 -show_entries packet=flags").find('D'),
              std::string::npos);
    EXPECT_NEAR(std::stod(Probe(f, "-show_entries format=duration")), 30 / 15.0, 0.002);
}

// A live H.264 + G.711 stream recorded with format 0 and split by size;
// every file plays, and the first one is named after the caller's name.
TEST_F(RecordTest, LiveH264WithG711SplitsIntoPlayableFiles) {
    u16 local = 0, from = 0;
    OpenNet(&local, &from);
    // Files grow in 2 MiB writes: a high rate makes them pass the limit soon.
    Player_GetPort(port_)->ulRecordSplitSize = 1000000;
    const std::string base = dir_.File("rec_part(1).mp4.d/live");
    const u32 before = static_cast<u32>(std::time(nullptr));
    ASSERT_EQ(Player_StartRecord(port_, base.c_str(), 0, nullptr, 0), 0u);
    Feed("h264", "pcmu", 5, local, from, 96, 8000);
    ASSERT_EQ(Player_StopRecord(port_), 0u);
    const u32 after = static_cast<u32>(std::time(nullptr));
    const auto splits = WaitMsgs(RECORD_MSG_SPLIT, 1);
    ASSERT_FALSE(splits.empty());
    EXPECT_EQ(splits[0].path, base + ".mp4");
    const auto stops = WaitMsgs(RECORD_MSG_STOPPED, 1);
    ASSERT_EQ(stops.size(), 1u);
    EXPECT_EQ(stops[0].path, base + "_part" + std::to_string(splits.size()) + ".mp4");
    std::vector<std::string> files;
    for (const auto &m : splits) files.push_back(m.path);
    files.push_back(stops[0].path);
    double total = 0;
    for (const auto &f : files) {
        SCOPED_TRACE(f);
        EXPECT_EQ(Probe(f, "-select_streams v:0 -show_entries stream=codec_name"), "h264\n");
        EXPECT_EQ(
            Probe(f, "-select_streams a:0 -show_entries stream=codec_name,sample_rate,channels"),
            "aac,8000,1\n");
        EXPECT_EQ(codec_test::Run("ffmpeg -nostdin -v error -i '" + f + "' -f null - 2>&1"), "");
        ExpectOnFrameGrid(f);
        const double dur = std::stod(Probe(f, "-select_streams v:0 -show_entries stream=duration"));
        total += dur;
        const u32 t = FtypStartTime(f);
        EXPECT_GE(t, before);
        EXPECT_LE(t, after);
        EXPECT_EQ(CountText(f, "ftyp"), 1u);
    }
    EXPECT_GT(total, 2.5);
}

// AAC from the stream is re-encoded with times counted per file, so that
// every file's audio starts with its video.
TEST_F(RecordTest, AacSourceStaysInStepAcrossSplits) {
    u16 local = 0, from = 0;
    OpenNet(&local, &from);
    const TQPLAYER_AUDIO_INFO_S info{2, 11, 1, 0};
    ASSERT_EQ(Player_SetAudioInfo(port_, &info), 0u);
    Player_GetPort(port_)->ulRecordSplitSize = 1000000;
    const std::string base = dir_.File("aac");
    ASSERT_EQ(Player_StartRecord(port_, base.c_str(), 0, nullptr, 0), 0u);
    Feed("h264", "aac", 5, local, from, 96, 8000);
    ASSERT_EQ(Player_StopRecord(port_), 0u);
    auto files = WaitMsgs(RECORD_MSG_SPLIT, 1);
    ASSERT_FALSE(files.empty());
    files.push_back(WaitMsgs(RECORD_MSG_STOPPED, 1).at(0));
    for (const auto &m : files) {
        SCOPED_TRACE(m.path);
        EXPECT_EQ(Probe(m.path, "-select_streams a:0 -show_entries stream=codec_name,sample_rate"),
                  "aac,8000\n");
        const double audioStart =
            std::stod(Probe(m.path, "-select_streams a:0 -show_entries stream=start_time"));
        EXPECT_LT(audioStart, 0.5);
    }
}

// Sound the player cannot decode (here G.711 named by a kind it does not
// know) cannot go into any container: the recording says once that it is
// video-only, names its file, and holds the pictures alone. Sound a
// container takes is never said to be refused.
TEST_F(RecordTest, SoundTheContainerCannotTakeMakesTheRecordingVideoOnly) {
    struct Case {
        u32 kind;    // the audio entry's kind in the payload map
        u32 format;  // 0 MP4, 1 TS, 14 AVI
        bool refused;
    };
    const Case kCases[] = {{99, 0, true}, {99, 1, true}, {99, 14, true}, {0, 1, false}};
    for (const Case &c : kCases) {
        SCOPED_TRACE(std::to_string(c.kind) + " in format " + std::to_string(c.format));
        {
            std::lock_guard<std::mutex> lock(g_msgLock);
            g_msgs.clear();
        }
        const TQPLAYER_PAYLOAD_MAP_S map[2] = {{96, 0, 2, 90000}, {0, 1, c.kind, 8000}};
        ASSERT_EQ(Player_SetPayloadType(port_, 2, map), 0u);
        const u16 local = static_cast<u16>(testsupport::unusedPort(SOCK_DGRAM));
        const u16 from = static_cast<u16>(testsupport::unusedPort(SOCK_DGRAM));
        ASSERT_EQ(Player_OpenNetStream(port_, "127.0.0.1", local, "127.0.0.1", from, 0), 0u);
        const std::string base =
            dir_.File("sound" + std::to_string(c.kind) + "_" + std::to_string(c.format));
        ASSERT_EQ(Player_StartRecord(port_, base.c_str(), c.format, nullptr, 0), 0u);
        Feed("h264", "pcmu", 2, local, from, 96);
        ASSERT_EQ(Player_StopRecord(port_), 0u);
        const auto stops = WaitMsgs(RECORD_MSG_STOPPED, 1);
        ASSERT_EQ(stops.size(), 1u);
        ASSERT_EQ(Player_CloseNetStream(port_), 0u);
        std::vector<Msg> said;
        {
            std::lock_guard<std::mutex> lock(g_msgLock);
            for (const Msg &m : g_msgs)
                if (m.kind == PLAYER_MSG_RECORD && m.code == RECORD_MSG_VIDEO_ONLY)
                    said.push_back(m);
        }
        // A TS file lists its program's streams too.
        EXPECT_NE(Probe(stops[0].path, "-select_streams v:0 -show_entries stream=codec_name")
                      .find("h264"),
                  std::string::npos);
        if (c.refused) {
            ASSERT_EQ(said.size(), 1u);
            EXPECT_FALSE(said[0].path.empty());
            EXPECT_EQ(Probe(stops[0].path, "-select_streams a -show_entries packet=pts_time"), "");
        } else {
            EXPECT_TRUE(said.empty());
            EXPECT_NE(Probe(stops[0].path, "-select_streams a -show_entries packet=pts_time"), "");
        }
    }
}

// H.265 with G.711 A-law, numbered stream-time names; a switch to H.264
// during the recording starts a new file.
TEST_F(RecordTest, LiveH265AndCodecSwitch) {
    u16 local = 0, from = 0;
    OpenNet(&local, &from, true);
    const std::string base = dir_.File("cam");
    ASSERT_EQ(Player_StartRecord(port_, base.c_str(), 8, nullptr, 0), 0u);
    Feed("h265", "pcma", 2, local, from, 97);
    Feed("h264", "pcma", 2, local, from, 96);
    ASSERT_EQ(Player_StopRecord(port_), 0u);
    const auto splits = WaitMsgs(RECORD_MSG_SPLIT, 1);
    const auto stops = WaitMsgs(RECORD_MSG_STOPPED, 1);
    ASSERT_EQ(splits.size(), 1u);
    ASSERT_EQ(stops.size(), 1u);
    const std::regex name(".*/cam_S[0-9]{14}_E[0-9]{14}(\\([0-9]+\\))?\\.mp4");
    EXPECT_TRUE(std::regex_match(splits[0].path, name)) << splits[0].path;
    EXPECT_TRUE(std::regex_match(stops[0].path, name)) << stops[0].path;
    EXPECT_EQ(Probe(splits[0].path, "-select_streams v:0 -show_entries stream=codec_name"),
              "hevc\n");
    EXPECT_EQ(Probe(stops[0].path, "-select_streams v:0 -show_entries stream=codec_name"),
              "h264\n");
    for (const auto &f : {splits[0].path, stops[0].path}) {
        EXPECT_EQ(codec_test::Run("ffmpeg -nostdin -v error -i '" + f + "' -f null - 2>&1"), "")
            << f;
    }
}

// Files that cannot grow past a limit: each failed file is reported with
// where it is and its error, the next key frame starts a new file (never a
// second header in the failed one), and the port's own stream keeps flowing.
TEST_F(RecordTest, FailedWritesAreReportedAndLiveGoesOn) {
    u16 local = 0, from = 0;
    OpenNet(&local, &from);
    ASSERT_EQ(Player_SetSourceMediaDataCB(port_, CountPacket, 1, nullptr), 0u);
    g_packets = 0;
    const std::string base = dir_.File("full");
    ASSERT_EQ(Player_StartRecord(port_, base.c_str(), 0, nullptr, 0), 0u);
    struct rlimit old {};
    getrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = old;
    small.rlim_cur = 1500000;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    Feed("h264", "pcmu", 5, local, from, 96, 8000);
    const u32 ret = Player_StopRecord(port_);
    setrlimit(RLIMIT_FSIZE, &old);
    EXPECT_EQ(ret, 0u);
    const auto splits = WaitMsgs(RECORD_MSG_SPLIT, 1);
    ASSERT_FALSE(splits.empty());
    EXPECT_EQ(splits[0].path, base + ".mp4");
    EXPECT_NE(splits[0].value, 0u);
    EXPECT_EQ(CountText(splits[0].path, "ftyp"), 1u);
    EXPECT_EQ(WaitMsgs(RECORD_MSG_STOPPED, 1).size(), 1u);
    // Five seconds of 15 pictures and 50 audio packets each reached the port.
    EXPECT_GT(g_packets.load(), 250u);
}

// A recording that runs into a full disk: the port reports the full disk
// once, and the file it leaves is finished with every whole picture it
// holds, so that a player opens it (no "moov atom not found").
TEST_F(RecordTest, AFullDiskLeavesAPlayableFile) {
    if (testsupport::smallDisk().empty()) return testsupport::runOnSmallDisk("1m");
    u16 local = 0, from = 0;
    OpenNet(&local, &from);
    const std::string base = testsupport::smallDisk() + "/cam";
    ASSERT_EQ(Player_StartRecord(port_, base.c_str(), 0, nullptr, 0), 0u);
    Feed("h264", "pcmu", 6, local, from, 96, 3000);
    const auto full = WaitMsgs(RECORD_MSG_DISK_FULL, 1);
    ASSERT_EQ(full.size(), 1u);
    EXPECT_EQ(Player_StopRecord(port_), 0u);
    const auto stops = WaitMsgs(RECORD_MSG_STOPPED, 1);
    ASSERT_EQ(stops.size(), 1u);
    EXPECT_EQ(stops[0].path, base + ".mp4");
    EXPECT_EQ(stops[0].value, static_cast<u32>(ENOSPC));
    const std::string frames = Probe(stops[0].path,
                                     "-count_frames -select_streams v:0 "
                                     "-show_entries stream=nb_read_frames");
    EXPECT_GT(std::atoi(frames.c_str()), 15) << frames;
    EXPECT_EQ(codec_test::Run("ffmpeg -nostdin -v error -i '" + stops[0].path + "' -f null - 2>&1"),
              "");
}

// A disk already full when the recording starts: the port reports the full
// disk once, as it does for one that fills, and leaves no empty file.
TEST_F(RecordTest, ADiskFullBeforeTheFirstFrameLeavesNoFile) {
    if (testsupport::smallDisk().empty()) return testsupport::runOnSmallDisk("256k");
    u16 local = 0, from = 0;
    OpenNet(&local, &from);
    const std::string disk = testsupport::smallDisk();
    ASSERT_EQ(codec_test::Run("cat /dev/zero > '" + disk + "/room' 2>/dev/null; echo done"),
              "done\n");
    const std::string base = disk + "/cam";
    ASSERT_EQ(Player_StartRecord(port_, base.c_str(), 0, nullptr, 0), 0u);
    Feed("h264", "pcmu", 3, local, from, 96, 3000);
    ASSERT_EQ(WaitMsgs(RECORD_MSG_DISK_FULL, 1).size(), 1u);
    EXPECT_EQ(Player_StopRecord(port_), 0u);
    const auto stops = WaitMsgs(RECORD_MSG_STOPPED, 1);
    ASSERT_EQ(stops.size(), 1u);
    EXPECT_EQ(stops[0].value, static_cast<u32>(ENOSPC));
    EXPECT_EQ(codec_test::Run("ls -A '" + disk + "'"), "room\n");
}

// A frame into the port's record queue in the framed form its own producers
// use: a header with the codec, frame type and 90 kHz time, then the data.
void AddFramed(tagPlayerPortS *p, u32 codec, i32 type, u64 ts, const std::vector<u8> &data) {
    u8 head[24] = {'R', 'd', 'H', 'd'};
    std::memcpy(head + 4, &codec, 4);
    std::memcpy(head + 8, &type, 4);
    std::memcpy(head + 16, &ts, 8);
    ASSERT_EQ(Player_RecordAddPacket(p, head, sizeof(head)), 0u);
    ASSERT_EQ(Player_RecordAddPacket(p, data.data(), static_cast<u32>(data.size())), 0u);
}

// A nearly full disk (about 80 KB left, the MP4 movie box's room included,
// for a 20 KB key frame and 3 KB pictures): the MP4 writer refuses the key
// frame, and the smaller pictures after it, which fit, decode to nothing:
// the full disk is reported and no file is kept. A TS file, which keeps no
// room for an index, takes the key frame: what it keeps starts with it and
// decodes whole.
TEST_F(RecordTest, ANearlyFullDiskKeepsNoRecordingWithoutItsKeyFrame) {
    if (testsupport::smallDisk().empty()) return testsupport::runOnSmallDisk("512k");
    std::vector<std::vector<uint8_t>> aus;
    ASSERT_NO_FATAL_FAILURE(codec_test::FillDiskBelowAKeyFrame(dir_.File("v.h264"), 15, 2, &aus));
    const std::string disk = testsupport::smallDisk();
    tagPlayerPortS *p = Player_GetPort(port_);
    size_t reported = 0;
    for (const u32 format : {0u, 1u}) {  // MP4, TS
        SCOPED_TRACE("format " + std::to_string(format));
        const std::string base = disk + "/cam" + std::to_string(format);
        ASSERT_EQ(Player_StartRecord(port_, base.c_str(), format, nullptr, 0), 0u);
        for (size_t i = 0; i < aus.size(); ++i)
            AddFramed(p, CODEC_H264, i % 15 == 0 ? 0 : 1, i * 6000, aus[i]);
        ASSERT_EQ(Player_StopRecord(port_), 0u);
        const auto stops = WaitMsgs(RECORD_MSG_STOPPED, ++reported);
        ASSERT_EQ(stops.size(), reported);
        EXPECT_EQ(stops.back().value, static_cast<u32>(ENOSPC));
        if (format == 0) {
            EXPECT_EQ(WaitMsgs(RECORD_MSG_DISK_FULL, 1).size(), 1u);
            EXPECT_EQ(codec_test::Run("ls -A '" + disk + "'"), "filler\n");
        } else {
            const std::string f = stops.back().path;
            ASSERT_EQ(f, base + ".ts");
            EXPECT_EQ(Probe(f,
                            "-select_streams v:0 -read_intervals %+#1 -show_entries "
                            "packet=flags")
                          .rfind('K', 0),
                      0u);
            EXPECT_EQ(codec_test::Run("ffmpeg -nostdin -v error -i '" + f + "' -f null - 2>&1"),
                      "");
        }
    }
}

// A TS recording of a camera with sound: every sound frame carries its own
// time, rising with the sound (no two alike, none behind the one before),
// and a reader meets no time that goes back. A camera without sound (its
// map names only video) records a program of its video alone: no sound
// stream, nor any other, that the file never carries.
TEST_F(RecordTest, TsSoundKeepsItsOwnTimesAndASilentCameraListsOnlyVideo) {
    const std::string es = dir_.File("v.h264");
    ASSERT_TRUE(
        codec_test::Ffmpeg("-f lavfi -i testsrc=size=320x240:rate=15:duration=3 -c:v "
                           "libx264 -g 15 -bf 0 -x264-params aud=1 -pix_fmt yuv420p -f h264",
                           es));
    const auto aus = codec_test::SplitAccessUnits(codec_test::ReadAll(es), false);
    ASSERT_EQ(aus.size(), 45u);
    std::vector<u8> sound(160);  // 20 ms of G.711 at 8 kHz
    for (size_t i = 0; i < sound.size(); ++i)
        sound[i] = static_cast<u8>(0x80 + 0x30 * std::sin(i * 2 * M_PI / 20));
    tagPlayerPortS *p = Player_GetPort(port_);
    struct Case {
        const char *name;
        u32 mapCount;
        bool sound;
        const char *streams;
    } cases[] = {{"with sound", 2, true, "video\naudio\n"}, {"silent", 1, false, "video\n"}};
    size_t reported = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TQPLAYER_PAYLOAD_MAP_S map[2] = {{96, 0, 2, 90000}, {0, 1, 0, 8000}};
        ASSERT_EQ(Player_SetPayloadType(port_, c.mapCount, map), 0u);
        const std::string base = dir_.File(c.sound ? "sound" : "silent");
        ASSERT_EQ(Player_StartRecord(port_, base.c_str(), 1, nullptr, 0), 0u);
        u64 soundAt = 0;
        for (size_t i = 0; i < aus.size(); ++i) {
            const u64 ts = i * 6000;
            AddFramed(p, CODEC_H264, i % 15 == 0 ? 0 : 1, ts, aus[i]);
            for (; c.sound && soundAt <= ts + 6000; soundAt += 1800)
                AddFramed(p, CODEC_G711U, 3, soundAt, sound);
        }
        ASSERT_EQ(Player_StopRecord(port_), 0u);
        const auto stops = WaitMsgs(RECORD_MSG_STOPPED, ++reported);
        ASSERT_EQ(stops.size(), reported);
        const std::string f = stops.back().path;
        // The program's streams, then the file's.
        EXPECT_EQ(Probe(f, "-show_entries stream=codec_type"),
                  std::string(c.streams) + "\n" + c.streams);
        const std::string psi = codec_test::Run(
            "/usr/bin/python3 " TALVEX_SOURCE_DIR "/tools/ts_psi_check.py '" + f + "'");
        EXPECT_NE(psi.find(c.sound ? "[[27, 101], [3, 132]]" : "[[27, 101]]"), std::string::npos)
            << psi;
        const std::string read =
            codec_test::Run("ffmpeg -nostdin -v warning -i '" + f + "' -f null - 2>&1");
        EXPECT_EQ(read.substr(0, 600), "");
        if (!c.sound) continue;
        std::istringstream pts(Probe(f, "-select_streams a:0 -show_entries packet=pts"));
        std::vector<long long> times;
        for (std::string line; std::getline(pts, line);)
            if (!line.empty()) times.push_back(std::stoll(line));
        // Three seconds of sound, in frames of 1152 samples at 44.1 kHz.
        EXPECT_GT(times.size(), 100u);
        for (size_t i = 1; i < times.size(); ++i)
            ASSERT_GT(times[i], times[i - 1]) << "sound frame " << i;
        const double span = (times.back() - times.front()) / 90000.0;
        EXPECT_NEAR(span, (times.size() - 1) * 1152 / 44100.0, 0.01);
    }
}

// The whole path: GStreamer's RTSP server, the RTSP client over
// interleaved TCP, the port's pushed input, and the recording.
std::atomic<u32> g_rtspPort{PLAYER_MAX_PORT};
void OnRtspState(u64, u32) {}
void OnRtspMedia(u64, const char *pcData, u32 ulLen) {
    const u8 *p = reinterpret_cast<const u8 *>(pcData);
    if (ulLen > 4 && p[0] == '$') {
        if (p[1] != 0 && p[1] != 2) return;  // RTCP
        p += 4;
        ulLen -= 4;
    }
    Player_InputMediaData(g_rtspPort.load(), p, ulLen);
}

TEST_F(RecordTest, RtspServerStreamsRecordToMp4) {
    rmtest::GstServer gst;
    ASSERT_TRUE(gst.Start({"--auth", "none"}));
    ASSERT_EQ(Player_OpenInputStream(port_, nullptr, 0), 0u);
    // Only the recording consumes the stream here: a slow software decoder
    // under the sanitizers must not hold up the RTSP reader.
    ASSERT_EQ(Player_SetSourceMediaDataCB(port_, CountPacket, 0, nullptr), 0u);
    g_rtspPort = port_;
    ASSERT_EQ(VORN_RM_Init(4, OnRtspState, OnRtspMedia, nullptr, nullptr), 0u);
    struct Case {
        const char *mount;
        const char *codec;
    } cases[] = {{"h265", "hevc"}, {"h264", "h264"}};  // with PCMA and PCMU
    size_t n = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.mount);
        const std::string base = dir_.File(std::string("rtsp_") + c.mount);
        const u32 before = static_cast<u32>(std::time(nullptr));
        const std::string url =
            "rtsp://user:pass@127.0.0.1:" + std::to_string(gst.Port()) + "/" + c.mount;
        u64 session = 0;
        char sid[64] = {};
        ASSERT_EQ(VORN_RM_StartStreamV2(static_cast<u64>(-1), url.c_str(), 0, "", 0, 0, 1, 9, 0, 0,
                                        0, nullptr, 1, &session, sid),
                  0u);
        // The session's payload types become the port's, as the app does.
        u64 count = 2;
        tagRmPayloadTypeS pts[2] = {};
        ASSERT_EQ(VORN_RM_GetPayloadType(session, &count, pts), 0u);
        TQPLAYER_PAYLOAD_MAP_S map[2] = {};
        for (u64 i = 0; i < count && i < 2; ++i) {
            const u32 codec = pts[i].enCodecType;
            const bool audio = codec == RM_MEDIA_PCMU || codec == RM_MEDIA_PCMA;
            map[i] = {pts[i].ucPayloadType, audio ? 1U : 0U,
                      codec == RM_MEDIA_H264   ? 2U
                      : codec == RM_MEDIA_H265 ? 4U
                      : codec == RM_MEDIA_PCMU ? 0U
                                               : 3U,
                      static_cast<u32>(pts[i].ulClockRate)};
        }
        ASSERT_EQ(Player_SetPayloadType(port_, static_cast<u32>(count), map), 0u);
        ASSERT_EQ(Player_StartRecord(port_, base.c_str(), 0, nullptr, 0), 0u);
        std::this_thread::sleep_for(std::chrono::seconds(4));
        EXPECT_EQ(VORN_RM_StopStream(session), 0u);
        ASSERT_EQ(Player_StopRecord(port_), 0u);
        const auto stops = WaitMsgs(RECORD_MSG_STOPPED, ++n);
        ASSERT_EQ(stops.size(), n);
        const std::string f = stops.back().path;
        EXPECT_EQ(f, base + ".mp4");
        EXPECT_EQ(Probe(f, "-select_streams v:0 -show_entries stream=codec_name"),
                  std::string(c.codec) + "\n");
        EXPECT_EQ(
            Probe(f, "-select_streams a:0 -show_entries stream=codec_name,sample_rate,channels"),
            "aac,8000,1\n");
        EXPECT_EQ(codec_test::Run("ffmpeg -nostdin -v error -i '" + f + "' -f null - 2>&1"), "");
        EXPECT_GT(std::stod(Probe(f, "-select_streams v:0 -show_entries stream=duration")), 2.0);
        ExpectOnFrameGrid(f);
        const u32 start = FtypStartTime(f);
        EXPECT_GE(start, before);
        EXPECT_LE(start, static_cast<u32>(std::time(nullptr)));
    }
    VORN_RM_Cleanup();
    g_rtspPort = PLAYER_MAX_PORT;
}

// Cameras that give the parameter sets only in the SDP (sprop-*), with key
// frames that carry none (H.265 CRA): the session's sets reach the port and
// a recording started after the first key frame is a whole, playable file.
TEST_F(RecordTest, ParameterSetsOnlyInTheSdpStillRecord) {
    rmtest::GstServer gst;
    ASSERT_TRUE(gst.Start({"--auth", "none", "--params", "sdp"}));
    ASSERT_EQ(Player_OpenInputStream(port_, nullptr, 0), 0u);
    ASSERT_EQ(Player_SetSourceMediaDataCB(port_, CountPacket, 0, nullptr), 0u);
    g_rtspPort = port_;
    ASSERT_EQ(VORN_RM_Init(4, OnRtspState, OnRtspMedia, nullptr, nullptr), 0u);
    struct Case {
        const char *mount;
        u32 codec;  // the port's stream type
        const char *name;
    } cases[] = {{"h265", 4, "hevc"}, {"h264", 2, "h264"}};
    size_t n = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.mount);
        const std::string base = dir_.File(std::string("sdp_") + c.mount);
        const std::string url =
            "rtsp://user:pass@127.0.0.1:" + std::to_string(gst.Port()) + "/" + c.mount;
        u64 session = 0;
        char sid[64] = {};
        ASSERT_EQ(VORN_RM_StartStreamV2(static_cast<u64>(-1), url.c_str(), 0, "", 0, 0, 1, 9, 0, 0,
                                        0, nullptr, 1, &session, sid),
                  0u);
        u8 sets[1024];
        u32 len = sizeof(sets);
        ASSERT_EQ(VORN_RM_GetVideoParamSets(session, sets, &len), 0u);
        ASSERT_GT(len, 12u);
        EXPECT_EQ(std::vector<u8>(sets, sets + 4), (std::vector<u8>{0, 0, 0, 1}));
        const TQPLAYER_PAYLOAD_MAP_S map[2] = {{96, 0, c.codec, 90000}, {8, 1, 3, 8000}};
        ASSERT_EQ(Player_SetPayloadType(port_, 2, map), 0u);
        ASSERT_EQ(Player_SetVideoParamSets(port_, sets, len), 0u);
        // The first key frame (the only one that may carry the sets) has
        // passed before the recording starts.
        std::this_thread::sleep_for(std::chrono::milliseconds(1500));
        ASSERT_EQ(Player_StartRecord(port_, base.c_str(), 0, nullptr, 0), 0u);
        std::this_thread::sleep_for(std::chrono::seconds(4));
        EXPECT_EQ(VORN_RM_StopStream(session), 0u);
        ASSERT_EQ(Player_StopRecord(port_), 0u);
        const auto stops = WaitMsgs(RECORD_MSG_STOPPED, ++n);
        ASSERT_EQ(stops.size(), n);
        const std::string f = stops.back().path;
        EXPECT_EQ(Probe(f, "-select_streams v:0 -show_entries stream=codec_name"),
                  std::string(c.name) + "\n");
        // Every picture stored decodes: as many frames as packets (the one
        // the file's edit marks as discarded aside), about three seconds'
        // worth at 15 a second.
        const std::string frameCount =
            Probe(f, "-count_frames -select_streams v:0 -show_entries stream=nb_read_frames");
        std::istringstream flags(Probe(f, "-select_streams v:0 -show_entries packet=flags"));
        unsigned packets = 0;
        for (std::string line; std::getline(flags, line);) {
            packets += !line.empty() && line.find('D') == std::string::npos ? 1 : 0;
        }
        const unsigned frames = static_cast<unsigned>(std::stoul(frameCount));
        EXPECT_EQ(frames, packets);
        EXPECT_GE(frames, 30u);
        EXPECT_LE(frames, 4u * 15 + 2);
        EXPECT_EQ(codec_test::Run("ffmpeg -nostdin -v error -i '" + f + "' -f null - 2>&1"), "");
    }
    VORN_RM_Cleanup();
    g_rtspPort = PLAYER_MAX_PORT;
}

}  // namespace
