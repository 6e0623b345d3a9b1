/*
 * Builds transport stream recordings in memory, writes them to a temporary directory and opens
 * them with the file parser, so the reader is tested on bytes that the module's own packer made.
 * Clip or a hand-written frame list gives the frames, Record packs them, Write stores them, and
 * File_CreateFileParser fills the record that the read and seek calls then move along. The log
 * callback fills one list for the whole process, so the fixture empties it before each test.
 * Results are judged by return codes, time stamps, the file position and the captured messages.
 */
#include "player/formats/module_file.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <sstream>
#include <string>
#include <vector>

#include "player/base/player_os.h"

namespace fs = std::filesystem;

namespace {

using Bytes = std::vector<u8>;

std::mutex g_logMutex;
std::vector<std::string> g_logs;

// Log callback installed by SetUp. The text is copied into a string because the pointer is only
// relied on during the call.
void Capture(u32, u32, u32, const char *, u32, const char *pcText) {
    std::lock_guard<std::mutex> lock(g_logMutex);
    g_logs.emplace_back(pcText);
}

// Counts messages that contain the text, not occurrences, so a message holding it twice adds one.
int CountLogs(const std::string &strNeedle) {
    std::lock_guard<std::mutex> lock(g_logMutex);
    int n = 0;
    for (const auto &s : g_logs) {
        n += s.find(strNeedle) != std::string::npos ? 1 : 0;
    }
    return n;
}

// One frame to pack. Type 0 is a key frame and 1 another video frame; Clip gives audio type 3.
// Time stamps are in 90 kHz ticks, so 3600 is 40 ms.
struct Frame {
    i32 lPayload;
    u32 ulType;
    Bytes data;
    u64 ts;
};

Bytes Body(size_t n, u8 seed) {
    // Start-code free filler so that only deliberate markers are found.
    Bytes v(n);
    for (size_t i = 0; i < n; ++i) {
        // The top bit is set in each byte, so values run from 0x80 to 0xFF and neither 00 00 01
        // nor the sync byte 0x47 can occur. With seed 1, i = 126 gives 0xFF and i = 127 starts
        // again at 0x80.
        v[i] = static_cast<u8>(0x80 | ((seed + i) & 0x7F));
    }
    return v;
}

// Packs the frames the way a TS recording does and returns the bytes.
Bytes Record(const std::vector<Frame> &frames, i32 lVideo = TQPLAYER_PAYLOAD_H264) {
    // One packer serves the whole list, so whatever state it keeps runs on from frame to frame as
    // in a single recording.
    auto mux = std::make_unique<TS_MUX_S>();
    EXPECT_EQ(File_CreatePacketDec(1, static_cast<u32>(lVideo), TQPLAYER_PAYLOAD_MP2, mux.get()),
              0U);
    Bytes out;
    for (const Frame &f : frames) {
        TQPLAYER_FRAME_INFO_S info{f.data.data(), static_cast<i32>(f.data.size()), f.lPayload,
                                   f.ulType, f.ts};
        u8 *p = nullptr;
        u32 n = 0;
        EXPECT_EQ(File_PacketData(mux.get(), &info, 1, &p, &n), 0U);
        // The packets are copied out before the packer is called again, and p is not freed here.
        out.insert(out.end(), p, p + n);
    }
    return out;
}

// Gives each test an empty log, its own directory and a zeroed parser record.
class FileTest : public ::testing::Test {
protected:
    void SetUp() override {
        {
            std::lock_guard<std::mutex> lock(g_logMutex);
            g_logs.clear();
        }
        JQP_SetLogCallBack(Capture);
        // The process id and the test name keep test processes that run at the same time out of
        // each other's files.
        dir_ = fs::temp_directory_path() /
               ("frontts_file_" + std::to_string(::getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir_);
        // TearDown destroys the record even when a test never opened a file, so it must start
        // zeroed.
        rec_ = FILE_PARSER_S{};
    }
    void TearDown() override {
        // The parser goes first, while the log callback and the directory with its open file still
        // exist.
        File_DestroyFileParser(&rec_);
        JQP_SetLogCallBack(nullptr);
        fs::remove_all(dir_);
    }
    std::string Write(const std::string &name, const Bytes &b) {
        const std::string p = (dir_ / name).string();
        // The stream is a temporary that closes at the end of this statement, so the file is
        // complete before its path is returned.
        std::ofstream(p, std::ios::binary)
            .write(reinterpret_cast<const char *>(b.data()),
                   static_cast<std::streamsize>(b.size()));
        return p;
    }
    // A recording: video at 25 frames a second, a key frame every ulGop
    // frames, an MP2 frame after every second video frame; frames listed in
    // pulMarked carry the refresh-marker SEI.
    std::vector<Frame> Clip(u32 ulFrames, u32 ulGop, u64 ullStart,
                            const std::vector<u32> &marked = {}) {
        std::vector<Frame> v;
        for (u32 i = 0; i < ulFrames; ++i) {
            // Sizes cycle through 300, 350 and so on to 600 bytes, so frames take up differing
            // numbers of packets.
            Bytes data = Body(300 + (i % 7) * 50, static_cast<u8>(i));
            if (std::find(marked.begin(), marked.end(), i) != marked.end()) {
                // The array holds two start codes: the marker is a NAL unit of its own, and the
                // filler becomes the body of the unit behind it.
                const u8 sei[] = {0, 0, 0, 1, 0x06, 0x21, 0x01, 0x80, 0, 0, 0, 1, 0x61, 0x88};
                data.insert(data.begin(), std::begin(sei), std::end(sei));
            }
            v.push_back(
                {TQPLAYER_PAYLOAD_H264, i % ulGop == 0 ? 0U : 1U, data, ullStart + i * 3600ULL});
            // Audio follows the odd video frames, so 100 video frames bring 50 audio frames. Their
            // time stamp is 0; only video carries the clock.
            if (i % 2 == 1) {
                v.push_back({TQPLAYER_PAYLOAD_MP2, 3, Body(384, 9), 0});
            }
        }
        return v;
    }

    fs::path dir_;
    FILE_PARSER_S rec_{};
};

TEST_F(FileTest, RecordingReopensWithRateDurationAndKeyInterval) {
    const u64 ullStart = 90000;
    const std::string p = Write("clip.ts", Record(Clip(500, 25, ullStart)));
    ASSERT_EQ(File_CreateFileParser(p.c_str(), &rec_), 0U);
    EXPECT_EQ(rec_.lFrameRate, 25);
    // The duration runs from the first to the last time stamp, not over the frame count: 499 *
    // 3600 / 90000 is 19.96, cut to 19, where 500 frames would give 20.
    EXPECT_EQ(rec_.ulDuration, 499U * 3600 / 90000);
    EXPECT_EQ(rec_.ullStartTime, ullStart);
    EXPECT_EQ(rec_.usPcrPid, 0x65);
    // Key frames 25 frames apart at 40 ms each make 1000 ms.
    EXPECT_FLOAT_EQ(rec_.fFrameGapMs, 1000.0f);
    // Opening reads through the file to find these values and must leave the position at the start
    // again.
    EXPECT_EQ(std::ftell(rec_.pFile), 0L);
    i32 lTime = 0;
    EXPECT_EQ(File_GetFileTime(&rec_, &lTime), 0U);
    EXPECT_EQ(lTime, 19);
}

TEST_F(FileTest, ReadModesGiveAllFramesKeysOnlyAndBackwardSteps) {
    const u64 ullStart = 90000;
    const std::string p = Write("clip.ts", Record(Clip(100, 25, ullStart, {10, 60})));
    ASSERT_EQ(File_CreateFileParser(p.c_str(), &rec_), 0U);
    TQPLAYER_FRAME_S f{};
    u32 ulVideo = 0, ulAudio = 0, r = 0;
    while ((r = File_ReadOneFrame(&rec_, &f, 1)) == 0) {
        if (f.enPayloadType == TQPLAYER_PAYLOAD_H264) {
            // The marked frames 10 and 60 still count as type 1 here; the marker does not make
            // them key frames.
            EXPECT_EQ(f.ulFrameType, ulVideo % 25 == 0 ? 0U : 1U);
            EXPECT_EQ(f.u64TimeStamp, ullStart + ulVideo * 3600ULL);
            ++ulVideo;
        } else {
            EXPECT_EQ(f.enPayloadType, 1U);
            EXPECT_EQ(f.ulLen, 384U);
            ++ulAudio;
        }
    }
    EXPECT_EQ(r, FILE_ERR_READ_END);
    EXPECT_EQ(CountLogs("File_ReadOneFrame Failed, TS_GetOneFrameData Failed, Error[0x107]."), 1);
    EXPECT_EQ(ulVideo, 100U);
    EXPECT_EQ(ulAudio, 50U);

    struct Mode {
        u32 ctrl;
        std::vector<u64> frames;  // video frame numbers expected in order
    };
    // Mode 4 stops at key frames only, while mode 5 also stops at the two marked frames.
    const Mode modes[] = {{4, {0, 25, 50, 75}}, {5, {0, 10, 25, 50, 60, 75}}};
    for (const Mode &m : modes) {
        // The loop before ran to the end of the file, so each mode needs a rewind first.
        ASSERT_EQ(File_SetPlayTime(&rec_, 0, 25), 0U);
        std::vector<u64> got;
        while (File_ReadOneFrame(&rec_, &f, m.ctrl) == 0) {
            // Turns a time stamp back into a frame number: 180000 gives (180000 - 90000) / 3600 =
            // 25. A stamp below ullStart would wrap to a huge number and fail the comparison.
            got.push_back((f.u64TimeStamp - ullStart) / 3600);
        }
        EXPECT_EQ(got, m.frames) << "FrameCtrl " << m.ctrl;
    }
    // Backwards from the end: the key frames in reverse, then the head.
    std::vector<u64> back;
    // There is no rewind here on purpose: the mode 5 loop left the position at the end, where the
    // backward walk has to begin.
    while ((r = File_ReadOneFrame(&rec_, &f, 3)) == 0) {
        EXPECT_EQ(f.ulFrameType, 0U);
        back.push_back((f.u64TimeStamp - ullStart) / 3600);
    }
    EXPECT_EQ(r, FILE_ERR_READ_HEAD);
    EXPECT_EQ(back, (std::vector<u64>{75, 50, 25, 0}));
}

TEST_F(FileTest, SeekLandsOnKeyFrameSoonAfterTarget) {
    const u64 ullStart = 450000;
    const u32 ulGop = 10;
    const std::string p = Write("long.ts", Record(Clip(1500, ulGop, ullStart)));
    ASSERT_EQ(File_CreateFileParser(p.c_str(), &rec_), 0U);
    // The last stamp lies 1499 * 3600 ticks after the first, which is 59.96 s and is cut to 59.
    ASSERT_EQ(rec_.ulDuration, 59U);
    for (u32 t : {1U, 7U, 30U, 58U}) {
        ASSERT_EQ(File_SetPlayTime(&rec_, t, 25), 0U) << t;
        TQPLAYER_FRAME_S f{};
        ASSERT_EQ(File_ReadOneFrame(&rec_, &f, 1), 0U) << t;
        const u64 ullTarget = ullStart + t * 90000ULL;
        // Mode 1 returns whatever frame comes next, so a key frame here shows that the seek itself
        // chose the position.
        EXPECT_EQ(f.ulFrameType, 0U);
        EXPECT_GT(f.u64TimeStamp, ullTarget) << t;
        // Accepted PCR within 2 s after the target, then the next key frame.
        EXPECT_LE(f.u64TimeStamp, ullTarget + 180000 + ulGop * 3600) << t;
        u32 ulPlay = 0;
        EXPECT_EQ(File_GetPlayTime(&rec_, &ulPlay), 0U);
        EXPECT_GE(ulPlay, t);
        // The frame may lie up to 2.4 s past the target (2 s plus ten frames of 40 ms), which t +
        // 3 covers in whole seconds.
        EXPECT_LE(ulPlay, t + 3);
    }
    // At the duration nothing moves; 0 rewinds to the file start.
    const long lPos = std::ftell(rec_.pFile);
    // This seek returns 0 as well, so the return code alone does not tell whether the position
    // changed.
    EXPECT_EQ(File_SetPlayTime(&rec_, rec_.ulDuration, 25), 0U);
    EXPECT_EQ(std::ftell(rec_.pFile), lPos);
    EXPECT_EQ(File_SetPlayTime(&rec_, 0, 25), 0U);
    EXPECT_EQ(std::ftell(rec_.pFile), 0L);
}

struct PropertyCase {
    const char *name;
    std::vector<u64> ts;  // video frame time stamps; the first is a key frame
    i32 rate;
    u32 duration;
    bool zeroGapLog;
};

TEST_F(FileTest, PropertiesFromPcrs) {
    // Three seconds before the 33-bit clock wraps. The last frame comes ten seconds later, at
    // 630000 after the wrap, and the difference taken modulo 2^33 is again 900000 ticks, or 10 s.
    const u64 ullWrapStart = (1ULL << 33) - 3 * 90000;
    // The expected rates equal 90000 divided by the first gap: 3600 gives 25 and 3750 gives 24.
    // With equal stamps there is no gap to divide by, so the rate is 0 and a message is logged,
    // yet the file opens.
    const PropertyCase cases[] = {
        {"25 fps", {0, 3600, 7200, 90000}, 25, 1, false},
        {"24 fps", {0, 3750, 7500, 90000}, 24, 1, false},
        {"ten minutes", {1000, 4600, 8200, 1000 + 54000000}, 25, 600, false},
        {"equal PCRs", {2000, 2000, 2000, 2000 + 5 * 90000}, 0, 5, true},
        {"PCR wrap",
         {ullWrapStart, ullWrapStart + 3600, (ullWrapStart + 10 * 90000) & ((1ULL << 33) - 1)},
         25,
         10,
         false},
    };
    for (const PropertyCase &c : cases) {
        std::vector<Frame> frames;
        for (size_t i = 0; i < c.ts.size(); ++i) {
            frames.push_back({TQPLAYER_PAYLOAD_H264, i == 0 ? 0U : 1U, Body(200, 1), c.ts[i]});
        }
        const std::string p = Write("p.ts", Record(frames));
        FILE_PARSER_S rec{};
        // Messages pile up over the cases, so each case compares the count with the one before it.
        const int before = CountLogs("NextNextPCR - FirstPCR = 0.");
        ASSERT_EQ(File_CreateFileParser(p.c_str(), &rec), 0U) << c.name;
        EXPECT_EQ(rec.lFrameRate, c.rate) << c.name;
        EXPECT_EQ(rec.ulDuration, c.duration) << c.name;
        EXPECT_EQ(CountLogs("NextNextPCR - FirstPCR = 0.") - before, c.zeroGapLog ? 1 : 0)
            << c.name;
        File_DestroyFileParser(&rec);
    }
}

TEST_F(FileTest, SingleKeyFrameKeepsIntervalAndStillOpens) {
    std::vector<Frame> frames;
    for (u32 i = 0; i < 30; ++i) {
        frames.push_back({TQPLAYER_PAYLOAD_H264, i == 0 ? 0U : 1U, Body(200, 2), i * 3600ULL});
    }
    const std::string p = Write("one.ts", Record(frames));
    ASSERT_EQ(File_CreateFileParser(p.c_str(), &rec_), 0U);
    EXPECT_EQ(CountLogs("File_GetIFrameInterval Failed, Get Second I Frame Failed."), 1);
    // With no second key frame there is no interval to measure. The field keeps its zero, and the
    // open still succeeds.
    EXPECT_EQ(rec_.fFrameGapMs, 0.0f);
    EXPECT_EQ(std::ftell(rec_.pFile), 0L);
}

TEST_F(FileTest, LeadingJunkIsSkippedButRewindGoesToZero) {
    // Zero bytes contain no 0x47, so the first sync byte is that of the real packet at offset 100.
    Bytes b(100, 0x00);
    const Bytes ts = Record(Clip(60, 25, 0));
    b.insert(b.end(), ts.begin(), ts.end());
    const std::string p = Write("junk.ts", b);
    ASSERT_EQ(File_CreateFileParser(p.c_str(), &rec_), 0U);
    EXPECT_EQ(rec_.ullFirstPacketOffset, 100U);
    EXPECT_EQ(std::ftell(rec_.pFile), 0L);
}

TEST_F(FileTest, UnrecognisedFilesAreRefused) {
    const Bytes ts = Record(Clip(60, 25, 0));
    Bytes avi = {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'A', 'V', 'I', ' '};
    avi.insert(avi.end(), ts.begin(), ts.end());  // TS-like bytes inside an AVI
    Bytes flv = {'F', 'L', 'V', 1, 5, 0, 0, 0, 9};
    // A well-formed FLV head followed by filler without a sync byte; this reader does not open FLV
    // files.
    flv.resize(4000, 0x11);
    struct Case {
        const char *name;
        Bytes data;
    };
    const Case cases[] = {
        {"text", Bytes(5000, 'a')},
        {"TS shorter than three packets", Bytes(ts.begin(), ts.begin() + 500)},
        {"AVI holding TS bytes", avi},
        {"FLV", flv},
        {"stray sync bytes",
         [] {
             Bytes b(5000, 0);
             for (size_t i = 0; i < b.size(); i += 188)
                 b[i] = 0x47;  // no third in a row? all aligned
             // Clears every third mark. Sync bytes stay at 0 and 188, then 564 and 752, and so on,
             // so there are never three in a row at packet distance.
             for (size_t i = 376; i < b.size(); i += 564) b[i] = 0;
             return b;
         }()},
    };
    for (const Case &c : cases) {
        FILE_PARSER_S rec{};
        // The AVI reader claims the RIFF head and refuses the body itself
        // (2): what matters is that the bytes are never read as TS.
        const u32 expected = c.data == avi ? FILE_ERR_PARAM : FILE_ERR_NOT_SUPPORT;
        EXPECT_EQ(File_CreateFileParser(Write("u.bin", c.data).c_str(), &rec), expected) << c.name;
        // A failed open must leave no file handle and no buffers in the record, as these cases
        // never call the destroy function.
        EXPECT_EQ(rec.pFile, nullptr) << c.name;
        EXPECT_EQ(rec.pucFrameBuf, nullptr) << c.name;
        EXPECT_EQ(rec.pucTsBuf, nullptr) << c.name;
    }
    // Recognition reads three packets, 3 * 188 = 564 bytes, and only the shortened TS case has
    // fewer.
    EXPECT_GE(CountLogs("Read Data != 564, Read Len = 500"), 1);
    FILE_PARSER_S rec{};
    EXPECT_EQ(File_CreateFileParser((dir_ / "missing.ts").c_str(), &rec), FILE_ERR_NOT_OPENED);
}

TEST_F(FileTest, OversizedFrameIsDroppedAndReadingGoesOn) {
    std::vector<Frame> frames = {{TQPLAYER_PAYLOAD_H264, 0, Body(500, 1), 0},
                                 {TQPLAYER_PAYLOAD_H264, 1, Body(2000000, 2), 3600},
                                 {TQPLAYER_PAYLOAD_H264, 1, Body(100000, 3), 7200},
                                 {TQPLAYER_PAYLOAD_H264, 1, Body(500, 4), 10800},
                                 {TQPLAYER_PAYLOAD_H264, 0, Body(500, 5), 90000 * 3}};
    Bytes b = Record(frames);
    // Take away the big frame's end mark: its packets and the next frame's
    // now run past the 2 MiB packet buffer.
    const size_t ulBigEnd = 5 * 188 + (1 + (2000000 - 151 + 181) / 182) * 188;
    // Bit 0x20 of a packet's second byte serves as the end mark. Finding it set proves that the
    // arithmetic above hit the frame's last packet, and must come before the bit is cleared.
    ASSERT_NE(b[ulBigEnd - 188 + 1] & 0x20, 0);
    b[ulBigEnd - 188 + 1] &= static_cast<u8>(~0x20);
    const std::string p = Write("big.ts", b);
    ASSERT_EQ(File_CreateFileParser(p.c_str(), &rec_), 0U);
    TQPLAYER_FRAME_S f{};
    ASSERT_EQ(File_ReadOneFrame(&rec_, &f, 1), 0U);
    EXPECT_EQ(f.u64TimeStamp, 0U);
    std::vector<u64> rest;
    u32 r = 0;
    // A dropped frame may show up as an error code other than the end code, so the loop goes on
    // until the end is reported.
    while ((r = File_ReadOneFrame(&rec_, &f, 1)) != FILE_ERR_READ_END) {
        if (r == 0) rest.push_back(f.u64TimeStamp);
        ASSERT_LT(rest.size(), 10U);
    }
    EXPECT_GE(CountLogs("Frame Over Buffer"), 1);
    // The frame at 3600 lost its end and took the one at 7200 with it. Reading picks up again at
    // 10800.
    EXPECT_EQ(rest, (std::vector<u64>{10800, 90000 * 3}));
}

}  // namespace
