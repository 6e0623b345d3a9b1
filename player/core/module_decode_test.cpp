// Decode-side rules: pacing arithmetic, frame statistics, the fluency table,
// the delivery codes and the decoder a key frame makes.
#include "player/core/module_decode.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "player/base/player_log_test_support.h"
#include "player/core/codec_test_support.h"
#include "player/core/module_render.h"
#include "player/core/player_sdk_func.h"

namespace {

TEST(DecodePacing, FluencyAdjust) {
    struct Case {
        i32 lBuffered, lTarget, lRate, lInterval, lWant;
    };
    const std::vector<Case> cases = {
        {6, 4, 25, 40, -3}, {4, 4, 25, 40, 0},   {4, 5, 25, 40, 1},    {3, 4, 3, 40, -40},
        {4, 5, 0, 0, 1},    {10, 9, 25, 10, -1}, {50, 4, 25, 40, -73}, {0, 4, 25, 40, 6},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(c.lWant, Player_FluencyAdjust(c.lBuffered, c.lTarget, c.lRate, c.lInterval))
            << c.lBuffered << " " << c.lTarget << " " << c.lRate << " " << c.lInterval;
    }
}

// A live stream stamped by its source, as its pictures reach the decode
// thread: each is due its stamp's distance after the picture the clock
// started at; early ones wait, late ones go at once, and the clock starts
// again after the queue ran empty or at a break in the stamps.
TEST(DecodePacing, SourceClockWait) {
    struct Step {
        i64 llStampMs, llNowMs;
        bool bStarved;
        i64 llWant;
    };
    const std::vector<Step> steps = {
        {1000, 500, false, 0},                          // the first picture starts the clock
        {1040, 510, false, 30},                         // a burst: each waits for its time
        {1080, 550, false, 30}, {1120, 700, false, 0},  // late: at once, and still on the clock
        {1160, 705, false, 0},  {1200, 720, false, 0}, {1240, 730, false, 10},  // caught up
        {1280, 900, true, 0},  // the queue ran empty: the clock starts here
        {1320, 905, false, 35}, {1000, 910, false, 0},  // the stamps went back
        {1040, 915, false, 35}, {5000, 920, false, 0},  // a jump of seconds ahead
        {5033, 921, false, 32},
    };
    PLAYER_DECODE_S stDec{};
    for (size_t i = 0; i < steps.size(); ++i) {
        const Step &s = steps[i];
        stDec.bClockStarved = s.bStarved ? 1 : 0;
        EXPECT_EQ(s.llWant, Player_SourceClockWaitMs(&stDec, s.llStampMs * 90, s.llNowMs))
            << "step " << i;
    }
}

class PortTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(TQPlayer_Init());
        ASSERT_EQ(PLAYER_OK, Player_AllocPort(&ulPort_));
        pstPort_ = Player_GetPort(ulPort_);
    }
    void TearDown() override {
        Player_FreePort(ulPort_);
        TQPlayer_Cleanup();
    }
    u32 ulPort_ = 0;
    tagPlayerPortS *pstPort_ = nullptr;
};

TEST_F(PortTest, FrameIntervalFromTimeStamps) {
    struct Case {
        u32 ulRateBefore;
        u64 u64Diff;
        u32 ulInterval, ulRate;
    };
    const std::vector<Case> cases = {
        {0, 3600, 40, 25},
        {25, 0, 40, 25},
        {25, 89, 40, 25},
        {0, 90000, 1000, 1},
        {0, 90089, 1000, 1},
        {25, 45090, 40, 25},
        {0, 45090, 40, 25},
        {10, 900000, 100, 10},
        {25, 9000, 100, 10},
        // A rate above 1000 must not leave an interval of 0 to divide by.
        {2000, 45090, 1, 1000},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.u64Diff);
        PLAYER_STAT_S &stStat = pstPort_->stStat;
        stStat.bRateFromStream = 0;
        stStat.ulFrameRate = c.ulRateBefore;
        stStat.ulFrameIntervalMs = 40;
        stStat.u64LastTimeStamp = 0;
        pstPort_->stCurFrame.enCodec = CODEC_H264;
        pstPort_->stCurFrame.lFrameType = 1;
        pstPort_->stCurFrame.u64TimeStamp = 1000;
        ASSERT_EQ(PLAYER_OK, Player_StatisticsTimestamp(pstPort_));
        EXPECT_EQ(1000u, stStat.u64LastTimeStamp);
        pstPort_->stCurFrame.u64TimeStamp = 1000 + c.u64Diff;
        ASSERT_EQ(PLAYER_OK, Player_StatisticsTimestamp(pstPort_));
        EXPECT_EQ(c.ulInterval, stStat.ulFrameIntervalMs);
        EXPECT_EQ(c.ulRate, stStat.ulFrameRate);
    }
}

TEST_F(PortTest, RateFromStreamSetsTheInterval) {
    pstPort_->stStat.bRateFromStream = 1;
    pstPort_->stStat.ulFrameRate = 30;
    pstPort_->stCurFrame.lFrameType = 1;
    pstPort_->stCurFrame.enCodec = CODEC_H264;
    ASSERT_EQ(PLAYER_OK, Player_StatisticsTimestamp(pstPort_));
    EXPECT_EQ(33u, pstPort_->stStat.ulFrameIntervalMs);
    EXPECT_EQ(30u, pstPort_->ulFileFrameRate.load());
}

TEST_F(PortTest, PictureFluencyTable) {
    struct Case {
        u32 ulFluency, ulRet, enMode, ulLevel;
    };
    const std::vector<Case> cases = {
        {0, 0, 0, 4}, {1, 0, 1, 4}, {2, 0, 0, 4}, {3, 0, 3, 4},
        {4, 0, 4, 4}, {5, 0, 1, 9}, {6, 2, 5, 9},
    };
    for (const Case &c : cases) {
        pstPort_->enFluency = 5;
        pstPort_->ulFluencyLevel = 9;
        EXPECT_EQ(c.ulRet, Player_SetPictureFluency(ulPort_, c.ulFluency)) << c.ulFluency;
        EXPECT_EQ(c.enMode, pstPort_->enFluency) << c.ulFluency;
        EXPECT_EQ(c.ulLevel, pstPort_->ulFluencyLevel) << c.ulFluency;
    }
    EXPECT_EQ(PLAYER_ERR_PORT, Player_SetPictureFluency(PLAYER_MAX_PORT - 1, 1));
}

TEST_F(PortTest, JpegFramesAreNotDecodableAndDoNotWaitForAKeyFrame) {
    const u8 aucJpeg[4] = {0xFF, 0xD8, 0xFF, 0xD9};
    pstPort_->stCurFrame = {};
    pstPort_->stCurFrame.pucData = aucJpeg;
    pstPort_->stCurFrame.ulLen = 4;
    pstPort_->stCurFrame.enCodec = CODEC_JPEG;
    pstPort_->stCurFrame.lFrameType = -1;
    pstPort_->bWaitKeyFrame = 0;
    EXPECT_EQ(1u, Player_DecodingProcess(CODEC_JPEG, pstPort_, 0));
    EXPECT_EQ(0u, pstPort_->bWaitKeyFrame.load());
    EXPECT_EQ(PLAYER_ERR_NOT_SUPPORT, Player_FindDecode(CODEC_JPEG, pstPort_, 0));
    EXPECT_EQ(PLAYER_OK, Player_FindDecode(CODEC_IVA, pstPort_, 0));
    EXPECT_EQ(PLAYER_ERR_NOT_SUPPORT, Player_FindDecode(CODEC_NONE, pstPort_, 0));
}

TEST_F(PortTest, AFailedSoundFrameLeavesThePictureAlone) {
    // An ADTS header announcing more than the frame holds, then noise.
    const u8 aucAac[16] = {0xFF, 0xF1, 0x50, 0x80, 0x7F, 0xFF, 0xFC, 0x13,
                           0x37, 0x00, 0xFF, 0x21, 0x42, 0x84, 0x08, 0x10};
    pstPort_->stCurFrame = {};
    pstPort_->stCurFrame.pucData = aucAac;
    pstPort_->stCurFrame.ulLen = sizeof aucAac;
    pstPort_->stCurFrame.enCodec = CODEC_AAC;
    pstPort_->bWaitKeyFrame = 0;
    pstPort_->decode.bRebuildDecoder = 0;
    pstPort_->bSoundOpen = 1;
    EXPECT_EQ(1u, Player_DecodingProcess(CODEC_AAC, pstPort_, 0));
    EXPECT_EQ(0u, pstPort_->bWaitKeyFrame.load());
    EXPECT_EQ(0u, pstPort_->decode.bRebuildDecoder);
}

// The run messages the port sent, kept for the whole process: a late one
// finds them still there.
struct TrackReports {
    std::mutex m;
    std::vector<u32> codes;
};
TrackReports &TrackReportsSeen() {
    static TrackReports *pstSeen = new TrackReports;
    return *pstSeen;
}

void OnTrackReport(u32, TQPLAYER_RUN_INFO_S *pstInfo) {
    std::lock_guard<std::mutex> lock(TrackReportsSeen().m);
    TrackReportsSeen().codes.push_back(pstInfo->ulErrCode);
}

// A track whose frames the player cannot decode, frame after frame (sound
// whose every frame fails, pictures of a codec without a decoder): the
// stream's viewer is told once (the sound's or the pictures' report) and
// the log says it once, not once a frame.
TEST_F(PortTest, AnUndecodableTrackIsReportedOnceAndLoggedOnce) {
    // An ADTS header announcing more than the frame holds, then noise.
    static const u8 aucAac[16] = {0xFF, 0xF1, 0x50, 0x80, 0x7F, 0xFF, 0xFC, 0x13,
                                  0x37, 0x00, 0xFF, 0x21, 0x42, 0x84, 0x08, 0x10};
    static const u8 aucOther[8] = {0x00, 0x00, 0x01, 0xB6, 0x10, 0x20, 0x30, 0x40};
    struct Case {
        const char *what;
        u32 enCodec;
        const u8 *pucData;
        u32 ulLen;
        u32 ulReport;
        const char *pcLogged;
    } cases[] = {
        {"sound failing", CODEC_AAC, aucAac, sizeof aucAac, PLAYER_MSG_CODE_AUDIO_FORMAT,
         "CODE_Decoder Failed"},
        {"pictures of another codec", CODEC_NONE, aucOther, sizeof aucOther,
         PLAYER_MSG_CODE_UNSUPPORTED_FORMAT, "Payload[9]"},
    };
    player_test::LogSink::Install();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        TrackReports &reports = TrackReportsSeen();
        {
            std::lock_guard<std::mutex> lock(reports.m);
            reports.codes.clear();
        }
        ASSERT_TRUE(TQPlayer_SetRunMsgCB(ulPort_, OnTrackReport));
        player_test::LogSink::Clear();
        pstPort_->decode.bSoundFormatReported = 0;
        pstPort_->decode.bTrackReported = 0;
        pstPort_->decode.ulSoundFailures = 0;
        pstPort_->bSoundOpen = 1;
        pstPort_->bWaitKeyFrame = 0;
        for (int i = 0; i < 100; ++i) {
            pstPort_->stCurFrame = {};
            pstPort_->stCurFrame.pucData = c.pucData;
            pstPort_->stCurFrame.ulLen = c.ulLen;
            pstPort_->stCurFrame.enCodec = c.enCodec;
            EXPECT_EQ(1u, Player_DecodingProcess(c.enCodec, pstPort_, 0));
        }
        const auto said = [&] {
            std::lock_guard<std::mutex> lock(reports.m);
            return static_cast<int>(
                std::count(reports.codes.begin(), reports.codes.end(), c.ulReport));
        };
        for (int i = 0; i < 200 && said() == 0; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        EXPECT_EQ(1, said());
        EXPECT_EQ(1, player_test::LogSink::Count(c.pcLogged)) << player_test::LogSink::All();
    }
    player_test::LogSink::Remove();
}

// A 1080p stream is coded as 1920x1088 and cropped to 1080 lines: its
// decoder is made for 1080p (two threads), from the displayed size, while
// the port keeps the coded size it compares key frames with. A 1280x720
// stream takes two threads from a file, one from a live stream pushed in
// (its pusher decodes it, and frame threads would only add a wake a picture).
TEST_F(PortTest, H264DecoderThreadsFollowTheDisplayedSize) {
    struct Case {
        const char *size;
        u32 enKind;
        u32 ulCodedW, ulCodedH;
        int threads;
    } cases[] = {{"1920x1080", PLAYER_STREAM_FILE, 1920, 1088, 2},
                 {"1920x1088", PLAYER_STREAM_FILE, 1920, 1088, 6},
                 {"1280x720", PLAYER_STREAM_FILE, 1280, 720, 2},
                 {"1280x720", PLAYER_STREAM_INPUT, 1280, 720, 1},
                 {"1920x1080", PLAYER_STREAM_INPUT, 1920, 1088, 2}};
    codec_test::TempDir dir;
    player_test::LogSink::Install();
    const u32 enKindWas = pstPort_->enStreamKind;
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.size) + (c.enKind == PLAYER_STREAM_INPUT ? " live" : " file"));
        pstPort_->enStreamKind = c.enKind;
        const std::string file = dir.File(std::string(c.size) + ".264");
        ASSERT_TRUE(codec_test::Ffmpeg("-f lavfi -i testsrc2=size=" + std::string(c.size) +
                                           ":rate=25 -frames:v 1 -c:v libx264 -preset ultrafast "
                                           "-bsf:v h264_metadata=aud=insert -f h264",
                                       file));
        const auto aus = codec_test::SplitAccessUnits(codec_test::ReadAll(file), false);
        ASSERT_FALSE(aus.empty());
        player_test::LogSink::Clear();
        pstPort_->stCurFrame = {};
        pstPort_->stCurFrame.pucData = aus[0].data();
        pstPort_->stCurFrame.ulLen = static_cast<u32>(aus[0].size());
        pstPort_->stCurFrame.enCodec = CODEC_H264;
        pstPort_->stCurFrame.lFrameType = 0;
        ASSERT_EQ(PLAYER_OK, Player_FindDecode(CODEC_H264, pstPort_, 0));
        EXPECT_EQ(1, player_test::LogSink::Count("Call dec_h264_init, Thread Count:[" +
                                                 std::to_string(c.threads) + "]."))
            << player_test::LogSink::All();
        EXPECT_EQ(c.ulCodedW, pstPort_->stStat.ulSpsWidth);
        EXPECT_EQ(c.ulCodedH, pstPort_->stStat.ulSpsHeight);
        EXPECT_EQ(c.ulCodedH, pstPort_->stCurFrame.ulHeight);
        Player_DestroyVideoDecoder(pstPort_, 0);
    }
    pstPort_->enStreamKind = enKindWas;
    player_test::LogSink::Remove();
}

TEST(Delivery, SampleRateCodes) {
    const std::vector<std::pair<u32, u32>> cases = {{8000, 0},  {16000, 1}, {44100, 2}, {11025, 3},
                                                    {48000, 6}, {22050, 7}, {32000, 7}};
    for (const auto &[ulRate, ulCode] : cases) {
        EXPECT_EQ(ulCode, Player_SampleRateCode(ulRate)) << ulRate;
    }
}

TEST(Delivery, ThreadsRefuseAMissingPort) {
    EXPECT_EQ(PLAYER_ERR_PORT, Player_DecodeLoop(nullptr));
    EXPECT_EQ(PLAYER_ERR_PORT, Player_RenderLoop(nullptr));
}

}  // namespace
