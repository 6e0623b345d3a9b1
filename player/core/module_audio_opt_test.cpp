// Noise suppression of decoded 8 kHz audio in batches.
#include "player/core/module_audio_opt.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "player/core/player_manager.h"
#include "player/core/player_sdk_func.h"

namespace {

// Gives each test a fresh port whose sound is open, because the noise step passes audio through
// untouched while the sound is closed.
class AudioOptTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(TQPlayer_Init());
        ASSERT_EQ(PLAYER_OK, Player_AllocPort(&ulPort_));
        pstPort_ = Player_GetPort(ulPort_);
        ASSERT_EQ(PLAYER_OK, Player_OpenSound(ulPort_));
    }
    void TearDown() override {
        Player_FreePort(ulPort_);
        TQPlayer_Cleanup();
    }
    // Puts one decoded frame into the port's PCM record and runs the step.
    u32 Feed(std::vector<u8> &pcm, u32 ulRate = 8000) {
        // The wave record only borrows the vector's memory. The step may point the plane at its
        // own output buffer and change the length, so all three fields are set again for each
        // frame.
        pstPort_->stWave.pucPlane[0] = pcm.data();
        pstPort_->stWave.ulLineSize[0] = static_cast<u32>(pcm.size());
        pstPort_->stWave.ulSampleRate = ulRate;
        return Player_AudioOptimization(pstPort_);
    }
    u32 ulPort_ = 0;
    tagPlayerPortS *pstPort_ = nullptr;
};

// One frame length and what a run of such frames must lead to. A result of 538 means the frame was
// collected but no batch is full yet.
struct BatchCase {
    u32 ulFrameLen;
    std::vector<u32> expected;  // results of successive frames
    u32 ulDeliveredLen;         // length delivered by the last frame
    u32 ulLeft;                 // bytes still collected afterwards
    u32 ulNeedPacket;
};

TEST_F(AudioOptTest, FramesAreCollectedIntoBatches) {
    // ulNeedPacket counts units of 160 bytes, which is 10 ms of 16-bit mono at 8 kHz. Frames of
    // 640 bytes need 16 units, so the fourth frame fills 2560 exactly. Frames of 3200 need 21
    // units or 3360 bytes, so two frames bring 6400 and leave 3040.
    const std::vector<BatchCase> cases = {
        {640, {538, 538, 538, 0}, 2560, 0, 16},
        {3200, {538, 0}, 3360, 3040, 21},
        // Frames longer than the 12,800-byte buffer still complete batches:
        // the buffers grow to one batch plus one frame.
        {8000, {538, 0}, 8160, 7840, 51},
        {16000, {538, 0}, 16160, 15840, 101},
    };
    for (const BatchCase &c : cases) {
        SCOPED_TRACE(c.ulFrameLen);
        // The cases share one port, so the collected bytes, the batch size and the rate of the
        // case before must go first.
        Player_ReleaseAudioOptimize(pstPort_);
        pstPort_->stAudioOpt.ulNeedPacket = 0;
        pstPort_->stAudioOpt.ulSampleRate = 0;
        std::vector<u8> pcm(c.ulFrameLen, 0);
        for (u32 ulWant : c.expected) {
            EXPECT_EQ(ulWant, Feed(pcm));
        }
        EXPECT_EQ(c.ulDeliveredLen, pstPort_->stWave.ulLineSize[0]);
        EXPECT_EQ(pstPort_->stAudioOpt.pucOutBuf, pstPort_->stWave.pucPlane[0]);
        EXPECT_EQ(c.ulLeft, pstPort_->stAudioOpt.ulInLen);
        EXPECT_EQ(c.ulNeedPacket, pstPort_->stAudioOpt.ulNeedPacket);
    }
}

TEST_F(AudioOptTest, OtherRatesAndClosedSoundPassUnchanged) {
    std::vector<u8> pcm(640, 1);
    for (u32 ulRate : {16000u, 44100u}) {
        EXPECT_EQ(PLAYER_OK, Feed(pcm, ulRate));
        // An unchanged plane pointer shows that the frame was neither copied nor collected.
        EXPECT_EQ(pcm.data(), pstPort_->stWave.pucPlane[0]);
        EXPECT_EQ(640u, pstPort_->stWave.ulLineSize[0]);
    }
    ASSERT_EQ(PLAYER_OK, Player_CloseSound(ulPort_));
    EXPECT_EQ(PLAYER_OK, Feed(pcm));
    EXPECT_EQ(pcm.data(), pstPort_->stWave.pucPlane[0]);
}

TEST_F(AudioOptTest, NoiseIsSuppressed) {
    std::mt19937 rng(7);
    std::normal_distribution<double> noise(0.0, 2000.0);
    double dIn = 0;
    double dOut = 0;
    // Frames of 320 samples make a batch every fourth frame. Counting starts at frame 60, a
    // multiple of four, so the energies cover the same ten batches on both sides.
    for (int frame = 0; frame < 100; ++frame) {
        std::vector<int16_t> samples(320);
        for (auto &s : samples) {
            s = static_cast<int16_t>(std::lround(noise(rng)));
        }
        std::vector<u8> pcm(reinterpret_cast<u8 *>(samples.data()),
                            reinterpret_cast<u8 *>(samples.data()) + 640);
        const u32 ulRet = Feed(pcm);
        ASSERT_TRUE(ulRet == 0 || ulRet == PLAYER_ERR_NO_OUTPUT) << ulRet;
        if (frame < 60) {
            continue;  // the suppressor learns the noise first
        }
        for (int16_t s : samples) {
            dIn += static_cast<double>(s) * s;
        }
        if (ulRet == 0) {
            const auto *ps = reinterpret_cast<const int16_t *>(pstPort_->stWave.pucPlane[0]);
            // The line size is in bytes, two for each sample.
            for (u32 i = 0; i < pstPort_->stWave.ulLineSize[0] / 2; ++i) {
                dOut += static_cast<double>(ps[i]) * ps[i];
            }
        }
    }
    // Stationary noise loses most of its energy.
    EXPECT_LT(dOut, dIn / 4);
}

TEST_F(AudioOptTest, ReopeningTheSoundMakesANewInstanceAndKeepsThePcm) {
    std::vector<u8> pcm(640, 0);
    for (int i = 0; i < 4; ++i) {
        Feed(pcm);
    }
    ASSERT_NE(nullptr, pstPort_->stAudioOpt.hNs);
    EXPECT_EQ(1u, pstPort_->stAudioOpt.enNsType);
    // This fifth frame starts a new batch and leaves 640 bytes waiting when the sound closes.
    EXPECT_EQ(538u, Feed(pcm));
    ASSERT_EQ(PLAYER_OK, Player_CloseSound(ulPort_));
    ASSERT_EQ(PLAYER_OK, Player_OpenSound(ulPort_));
    EXPECT_EQ(2u, pstPort_->stAudioOpt.enNsType);
    EXPECT_EQ(640u, pstPort_->stAudioOpt.ulInLen);
    // The 640 bytes kept over the reopening count, so three more frames, not four, reach 2560.
    EXPECT_EQ(538u, Feed(pcm));
    EXPECT_EQ(538u, Feed(pcm));
    EXPECT_EQ(0u, Feed(pcm));
    EXPECT_EQ(1u, pstPort_->stAudioOpt.enNsType);
    EXPECT_EQ(3u, pstPort_->stAudioOpt.ulNsPolicy);
}

TEST_F(AudioOptTest, AFailedBatchIsFlushedSoLaterFramesGoOn) {
    // A policy the suppressor refuses makes every batch fail.
    ASSERT_EQ(PLAYER_OK, Player_SetAudioOptimize(ulPort_, 0, 99));
    std::vector<u8> pcm(3200, 0);
    for (int i = 0; i < 20; ++i) {
        const u32 ulRet = Feed(pcm);
        EXPECT_TRUE(ulRet == 1 || ulRet == PLAYER_ERR_NO_OUTPUT) << i << " " << ulRet;
        // The collected bytes must not pile up behind a failing batch, so they never exceed one
        // batch of 3360 bytes.
        EXPECT_LE(pstPort_->stAudioOpt.ulInLen, 3360u);
    }
    EXPECT_EQ(nullptr, pstPort_->stAudioOpt.hNs);
    // With an accepted policy the next batch goes out.
    ASSERT_EQ(PLAYER_OK, Player_SetAudioOptimize(ulPort_, 0, 2));
    u32 ulRet = Feed(pcm);
    // Depending on what the last failing round left behind, one frame may not fill the batch, but
    // a second one does.
    if (ulRet == PLAYER_ERR_NO_OUTPUT) {
        ulRet = Feed(pcm);
    }
    EXPECT_EQ(0u, ulRet);
    EXPECT_EQ(3360u, pstPort_->stWave.ulLineSize[0]);
}

}  // namespace
