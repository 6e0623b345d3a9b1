// A live stream pushed into a port as RTP comes out of the callbacks: paced
// pictures with the size report, noise-suppressed audio batches, the video
// callback modes, and the resumption at a key frame after a sequence gap.
#include "player/core/module_render.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "player/core/codec_test_support.h"
#include "player/base/player_log_test_support.h"
#include "player/base/player_os.h"
#include "player/core/player_manager.h"
#include "player/core/player_sdk_func.h"

using namespace codec_test;
using Clock = std::chrono::steady_clock;

namespace {

constexpr u8 kVideoPt = 96;
constexpr u8 kAudioPt = 0;

struct Sink {
    std::mutex m;
    std::vector<Clock::time_point> vPicTimes;
    std::vector<std::thread::id> vPicThreads;
    std::vector<u64> vPicStamps;
    std::vector<u32> vPicPlayTimes;
    std::vector<u32> vPicRates;
    std::vector<std::pair<u32, u32>> vPicSizes;
    u32 ulPicsWithExtra = 0;
    u32 ulPixelBuffers = 0;
    u32 ulPicsWithoutPlanes = 0;
    std::vector<u32> vAudioLens;
    std::vector<u32> vAudioCodes;
    u32 ulVoice = 0;
    std::vector<std::string> vRunMsgs;
};
Sink *g_sink = nullptr;

void PictureCB(u32, TQPLAYER_PICTURE_DATA_S *pstData, void *, void *pvExtra) {
    std::lock_guard<std::mutex> lock(g_sink->m);
    g_sink->vPicTimes.push_back(Clock::now());
    g_sink->vPicThreads.push_back(std::this_thread::get_id());
    g_sink->vPicStamps.push_back(pstData->u64TimeStamp);
    g_sink->vPicPlayTimes.push_back(pstData->ulPlayTime);
    g_sink->vPicRates.push_back(pstData->ulFrameRate);
    g_sink->vPicSizes.emplace_back(pstData->ulWidth, pstData->ulHeight);
    g_sink->ulPicsWithExtra += pvExtra != nullptr ? 1 : 0;
    if (pstData->enBufferType == 2 && pstData->hPixelBuffer != nullptr &&
        pstData->pucData[0] == nullptr && pstData->lLineSize[0] == 0) {
        ++g_sink->ulPixelBuffers;
    } else if (pstData->pucData[0] == nullptr || pstData->pucData[1] == nullptr ||
               pstData->pucData[2] == nullptr) {
        ++g_sink->ulPicsWithoutPlanes;
    }
}

void AudioCB(u32, TQPLAYER_WAVE_DATA_S *pstData, void *, void *) {
    std::lock_guard<std::mutex> lock(g_sink->m);
    g_sink->vAudioLens.push_back(pstData->ulLen);
    g_sink->vAudioCodes.push_back(pstData->enSampleRate);
}

void VoiceCB(u32, TQPLAYER_WAVE_DATA_S *, void *, void *) {
    std::lock_guard<std::mutex> lock(g_sink->m);
    ++g_sink->ulVoice;
}

void RunMsgCB(u32, TQPLAYER_RUN_INFO_S *pstInfo) {
    std::lock_guard<std::mutex> lock(g_sink->m);
    g_sink->vRunMsgs.push_back(std::to_string(pstInfo->ulErrCode) + " " + pstInfo->szPathName);
}

// RTP packets of one access unit (single NAL units, FU-A above 1400 bytes).
class RtpPacker {
public:
    std::vector<std::vector<u8>> Video(const std::vector<u8> &au, u32 ulTs) {
        std::vector<std::pair<size_t, size_t>> nals;
        size_t i = 0;
        size_t start = std::string::npos;
        while (i + 3 <= au.size()) {
            if (au[i] == 0 && au[i + 1] == 0 && au[i + 2] == 1) {
                if (start != std::string::npos) {
                    size_t end = i;
                    while (end > start && au[end - 1] == 0) --end;
                    nals.emplace_back(start, end);
                }
                i += 3;
                start = i;
            } else {
                ++i;
            }
        }
        if (start != std::string::npos) nals.emplace_back(start, au.size());
        std::vector<std::vector<u8>> out;
        for (size_t n = 0; n < nals.size(); ++n) {
            const bool bLastNal = n + 1 == nals.size();
            const u8 *p = au.data() + nals[n].first;
            const size_t len = nals[n].second - nals[n].first;
            if (len <= 1400) {
                out.push_back(Header(kVideoPt, bLastNal, ulTs));
                out.back().insert(out.back().end(), p, p + len);
                continue;
            }
            for (size_t off = 1; off < len; off += 1400) {
                const size_t chunk = std::min<size_t>(1400, len - off);
                const bool bEnd = off + chunk >= len;
                out.push_back(Header(kVideoPt, bLastNal && bEnd, ulTs));
                out.back().push_back(static_cast<u8>((p[0] & 0xE0) | 28));
                out.back().push_back(
                    static_cast<u8>((off == 1 ? 0x80 : 0) | (bEnd ? 0x40 : 0) | (p[0] & 0x1F)));
                out.back().insert(out.back().end(), p + off, p + off + chunk);
            }
        }
        return out;
    }
    // Non-zero: the video packets carry it as their play time (the 0xABAC
    // header extension).
    u32 ulPlayTime = 0;

    std::vector<u8> Audio(const u8 *p, size_t len, u32 ulTs) {
        std::vector<u8> pkt = Header(kAudioPt, true, ulTs);
        pkt.insert(pkt.end(), p, p + len);
        return pkt;
    }

private:
    std::vector<u8> Header(u8 pt, bool bMarker, u32 ulTs) {
        const u16 seq = pt == kVideoPt ? usVideoSeq_++ : usAudioSeq_++;
        std::vector<u8> head = {0x80,
                                static_cast<u8>((bMarker ? 0x80 : 0) | pt),
                                static_cast<u8>(seq >> 8),
                                static_cast<u8>(seq),
                                static_cast<u8>(ulTs >> 24),
                                static_cast<u8>(ulTs >> 16),
                                static_cast<u8>(ulTs >> 8),
                                static_cast<u8>(ulTs),
                                0x12,
                                0x34,
                                0x56,
                                0x78};
        if (pt == kVideoPt && ulPlayTime != 0) {
            head[0] |= 0x10;
            head.insert(head.end(),
                        {0xAB, 0xAC, 0x00, 0x01, static_cast<u8>(ulPlayTime >> 24),
                         static_cast<u8>(ulPlayTime >> 16), static_cast<u8>(ulPlayTime >> 8),
                         static_cast<u8>(ulPlayTime)});
        }
        return head;
    }
    u16 usVideoSeq_ = 100;
    u16 usAudioSeq_ = 5000;
};

class LiveStreamTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        dir_ = new TempDir();
        const std::string video = dir_->File("v.264");
        ASSERT_TRUE(
            Ffmpeg("-f lavfi -i testsrc2=size=320x240:rate=25 -frames:v 75 -c:v libx264 "
                   "-preset veryfast -threads 1 -bf 0 -g 10 "
                   "-x264-params repeat-headers=1 -bsf:v h264_metadata=aud=insert -f h264",
                   video));
        aus_ = new std::vector<std::vector<u8>>(SplitAccessUnits(ReadAll(video), false));
        const std::string audio = dir_->File("a.ul");
        ASSERT_TRUE(
            Ffmpeg("-f lavfi -i anoisesrc=r=8000:a=0.1:d=3 -ar 8000 -ac 1 -f mulaw", audio));
        mulaw_ = new std::vector<u8>(ReadAll(audio));
    }
    static void TearDownTestSuite() {
        delete aus_;
        delete mulaw_;
        delete dir_;
    }
    void SetUp() override {
        ASSERT_EQ(75u, aus_->size());
        g_sink = &sink_;
        ASSERT_TRUE(TQPlayer_Init());
        ASSERT_TRUE(TQPlayer_AllocPort(&ulPort_));
        if (getenv("RENDER_DEBUG") != nullptr) {
            JQP_SetLogCallBack([](u32 l, u32, u32, const char *, u32, const char *t) {
                fprintf(stderr, "%u %s\n", l, t);
            });
            TQPlayer_SetParseVideoDataCB(
                ulPort_,
                [](u32, TQPLAYER_PARSE_VIDEO_DATA_S *d, void *, void *) {
                    fprintf(stderr, "frame len %u type %d ts %llu\n", d->ulLen, d->lFrameType,
                            static_cast<unsigned long long>(d->u64TimeStamp));
                },
                1, nullptr);
        }
        const TQPLAYER_PAYLOAD_MAP_S astMap[2] = {{kVideoPt, 0, 2, 90000}, {kAudioPt, 1, 0, 8000}};
        ASSERT_TRUE(TQPlayer_SetPayloadType(ulPort_, 2, astMap));
        ASSERT_TRUE(TQPlayer_SetRunMsgCB(ulPort_, RunMsgCB));
        ASSERT_TRUE(TQPlayer_SetDecodeVideoMediaDataCB(ulPort_, PictureCB, 1, nullptr));
        ASSERT_TRUE(TQPlayer_SetDecodeAudioMediaDataCB(ulPort_, AudioCB, 1, nullptr));
        ASSERT_TRUE(TQPlayer_SetParseVoiceDataCB(ulPort_, VoiceCB, 1, nullptr));
    }
    void TearDown() override {
        TQPlayer_FreePort(ulPort_);
        TQPlayer_Cleanup();
        g_sink = nullptr;
    }
    // Pushes frame i (video with 40 ms of audio); with bLosePacket the video
    // frame loses its second packet.
    void PushFrame(RtpPacker &packer, size_t i, bool bLosePacket = false) {
        auto pkts = packer.Video((*aus_)[i], static_cast<u32>(i * 3600));
        for (size_t k = 0; k < pkts.size(); ++k) {
            if (bLosePacket && k == 1) continue;
            ASSERT_TRUE(
                TQPlayer_InputMediaData(ulPort_, pkts[k].data(), static_cast<u32>(pkts[k].size())));
        }
        if ((i + 1) * 320 <= mulaw_->size()) {
            auto a = packer.Audio(mulaw_->data() + i * 320, 320, static_cast<u32>(i * 320));
            ASSERT_TRUE(TQPlayer_InputMediaData(ulPort_, a.data(), static_cast<u32>(a.size())));
        }
    }
    // Pushes the stream in bursts of five frames every 200 ms (25 fps on
    // average, as a jittery network delivers it).
    void PushLive(size_t ulCount) {
        RtpPacker packer;
        const auto t0 = Clock::now();
        for (size_t i = 0; i < ulCount; ++i) {
            if (i % 5 == 0) std::this_thread::sleep_until(t0 + std::chrono::milliseconds(40 * i));
            PushFrame(packer, i);
        }
    }
    template <typename Pred>
    bool WaitFor(Pred pred, int iMs = 10000) {
        for (int i = 0; i < iMs / 10; ++i) {
            {
                std::lock_guard<std::mutex> lock(sink_.m);
                if (pred()) return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    }

    static TempDir *dir_;
    static std::vector<std::vector<u8>> *aus_;
    static std::vector<u8> *mulaw_;
    Sink sink_;
    u32 ulPort_ = 0;
};
TempDir *LiveStreamTest::dir_ = nullptr;
std::vector<std::vector<u8>> *LiveStreamTest::aus_ = nullptr;
std::vector<u8> *LiveStreamTest::mulaw_ = nullptr;

TEST_F(LiveStreamTest, PicturesAtTheFrameRateAndAudioInNoiseSuppressedBatches) {
    ASSERT_TRUE(TQPlayer_SetPictureFluency(ulPort_, 1));
    ASSERT_TRUE(TQPlayer_OpenInputStream(ulPort_, nullptr, 0));
    ASSERT_TRUE(TQPlayer_OpenSound(ulPort_));
    PushLive(75);
    ASSERT_TRUE(WaitFor([&] { return sink_.vPicTimes.size() >= 75; }));
    ASSERT_TRUE(WaitFor([&] { return !sink_.vRunMsgs.empty(); }));
    std::lock_guard<std::mutex> lock(sink_.m);
    ASSERT_EQ(75u, sink_.vPicTimes.size());
    const double dSec =
        std::chrono::duration<double>(sink_.vPicTimes[74] - sink_.vPicTimes[5]).count();
    const double dFps = 69.0 / dSec;
    // Each frame's wait may oversleep by a millisecond or two on a busy
    // machine, which the renderer does not make up.
    EXPECT_GE(dFps, 23.0);
    EXPECT_LE(dFps, 26.0);
    for (size_t i = 0; i < 75; ++i) {
        EXPECT_EQ(i * 3600, sink_.vPicStamps[i]);
        EXPECT_EQ((std::pair<u32, u32>(320, 240)), sink_.vPicSizes[i]);
    }
    EXPECT_EQ(25u, sink_.vPicRates.back());
    EXPECT_EQ(0u, sink_.ulPicsWithExtra);
    // One size report, for the first picture.
    EXPECT_EQ((std::vector<std::string>{"269 width:320&height:240"}), sink_.vRunMsgs);
    // 40 ms µ-law frames decode to 640 bytes; four make a 160 ms batch.
    EXPECT_EQ(18u, sink_.vAudioLens.size());
    for (size_t i = 0; i < sink_.vAudioLens.size(); ++i) {
        EXPECT_EQ(2560u, sink_.vAudioLens[i]);
        EXPECT_EQ(0u, sink_.vAudioCodes[i]);
    }
    EXPECT_EQ(sink_.vAudioLens.size(), sink_.ulVoice);
}

TEST_F(LiveStreamTest, FluencyModeOnePacesABurstAndModeZeroDoesNot) {
    // A burst of 50 frames: mode 0 decodes it as fast as it can, mode 1
    // slows down as the backlog shrinks towards its level of four frames.
    double adSec[2] = {0, 0};
    for (u32 ulMode : {0u, 1u}) {
        TQPlayer_CloseInputStream(ulPort_);
        {
            std::lock_guard<std::mutex> lock(sink_.m);
            sink_.vPicTimes.clear();
        }
        ASSERT_TRUE(TQPlayer_SetPictureFluency(ulPort_, ulMode));
        ASSERT_TRUE(TQPlayer_OpenInputStream(ulPort_, nullptr, 0));
        RtpPacker packer;
        const auto t0 = Clock::now();
        for (size_t i = 0; i < 50; ++i) PushFrame(packer, i);
        ASSERT_TRUE(WaitFor([&] { return sink_.vPicTimes.size() >= 50; }));
        std::lock_guard<std::mutex> lock(sink_.m);
        adSec[ulMode] = std::chrono::duration<double>(sink_.vPicTimes.back() - t0).count();
    }
    EXPECT_GE(adSec[1], 0.4);
    EXPECT_LT(adSec[0], adSec[1]);
}

TEST_F(LiveStreamTest, ClosedSoundDeliversNoAudio) {
    ASSERT_TRUE(TQPlayer_OpenInputStream(ulPort_, nullptr, 0));
    ASSERT_TRUE(TQPlayer_OpenSound(ulPort_));
    RtpPacker packer;
    for (size_t i = 0; i < 8; ++i) PushFrame(packer, i);
    ASSERT_TRUE(
        WaitFor([&] { return sink_.vPicTimes.size() >= 8 && sink_.vAudioLens.size() >= 2; }));
    ASSERT_TRUE(TQPlayer_CloseSound(ulPort_));
    // Audio frames that arrive now are neither decoded nor delivered: the
    // last decoded block is not handed out again.
    for (size_t i = 8; i < 20; ++i) PushFrame(packer, i);
    ASSERT_TRUE(WaitFor([&] { return sink_.vPicTimes.size() >= 20; }));
    std::lock_guard<std::mutex> lock(sink_.m);
    EXPECT_EQ(2u, sink_.vAudioLens.size());
}

// A live view shows every picture of its stream whether its sound is open
// or not, decoded by the decode thread or by the pushing thread: 75
// pictures (with their sound beside them) pushed at once give the 75
// pictures, each once and in order, and sound only while it is open.
TEST_F(LiveStreamTest, EveryPictureComesWithTheSoundOpenOrClosed) {
    ASSERT_TRUE(TQPlayer_SetPictureFluency(ulPort_, 0));
    for (const bool bSound : {false, true}) {
        for (const bool bPusherDecodes : {false, true}) {
            SCOPED_TRACE(std::string(bSound ? "sound open" : "sound closed") +
                         (bPusherDecodes ? ", decoded by the pusher" : ", decode thread"));
            {
                std::lock_guard<std::mutex> lock(sink_.m);
                sink_.vPicStamps.clear();
                sink_.vAudioLens.clear();
            }
            ASSERT_TRUE(TQPlayer_OpenInputStream(ulPort_, nullptr, 0));
            ASSERT_TRUE(TQPlayer_StartPlay(ulPort_, nullptr));
            ASSERT_TRUE(bSound ? TQPlayer_OpenSound(ulPort_) : TQPlayer_CloseSound(ulPort_));
            TQPlayer_DeferPushedDecodes(bPusherDecodes ? TRUE : FALSE);
            RtpPacker packer;
            for (size_t i = 0; i < 75; ++i) {
                PushFrame(packer, i);
                TQPlayer_DecodePushedFrames();
            }
            TQPlayer_DeferPushedDecodes(FALSE);
            EXPECT_TRUE(WaitFor([&] { return sink_.vPicStamps.size() >= 75; }));
            TQPlayer_StopPlay(ulPort_, nullptr);
            TQPlayer_CloseInputStream(ulPort_);
            std::lock_guard<std::mutex> lock(sink_.m);
            std::vector<u64> want;
            for (size_t i = 0; i < 75; ++i) want.push_back(i * 3600);
            EXPECT_EQ(want, sink_.vPicStamps);
            EXPECT_EQ(bSound, !sink_.vAudioLens.empty());
        }
    }
}

TEST_F(LiveStreamTest, AfterASequenceGapOutputResumesAtTheNextKeyFrame) {
    ASSERT_TRUE(TQPlayer_OpenInputStream(ulPort_, nullptr, 0));
    RtpPacker packer;
    for (size_t i = 0; i < 30; ++i) PushFrame(packer, i, i == 12);
    ASSERT_TRUE(
        WaitFor([&] { return !sink_.vPicStamps.empty() && sink_.vPicStamps.back() == 29 * 3600; }));
    std::lock_guard<std::mutex> lock(sink_.m);
    std::vector<u64> want;
    for (u64 i = 0; i < 30; ++i) {
        if (i < 12 || i >= 20) want.push_back(i * 3600);
    }
    EXPECT_EQ(want, sink_.vPicStamps);
}

// The RTP time need not follow a replay stream's seeks; the play time does,
// and each picture carries the one its frame came with, from the decode
// thread and from the render thread (which may show a picture twice) alike.
TEST_F(LiveStreamTest, PicturesCarryThePlayTimeOfTheirFrames) {
    const u32 ulFirst = 1699956000, ulSecond = ulFirst + 30;
    for (const u32 ulMode : {0u, 1u}) {
        SCOPED_TRACE(ulMode);
        TearDown();
        SetUp();
        size_t ulBefore = 0;
        {
            std::lock_guard<std::mutex> lock(sink_.m);
            ulBefore = sink_.vPicPlayTimes.size();
        }
        ASSERT_TRUE(TQPlayer_SetVideoCallBackMode(ulPort_, ulMode));
        if (ulMode == 1) {
            ASSERT_TRUE(TQPlayer_SetPictureFluency(ulPort_, 1));
        }
        ASSERT_TRUE(TQPlayer_OpenInputStream(ulPort_, nullptr, 0));
        if (ulMode == 1) {
            ASSERT_TRUE(TQPlayer_StartPlay(ulPort_, nullptr));
        }
        RtpPacker packer;
        for (size_t i = 0; i < 20; ++i) {
            packer.ulPlayTime = i < 10 ? ulFirst : ulSecond;
            PushFrame(packer, i);
        }
        ASSERT_TRUE(WaitFor([&] { return sink_.vPicPlayTimes.size() >= ulBefore + 20; }));
        std::lock_guard<std::mutex> lock(sink_.m);
        const std::vector<u32> seen(sink_.vPicPlayTimes.begin() + ulBefore,
                                    sink_.vPicPlayTimes.end());
        if (ulMode == 0) {
            std::vector<u32> want(10, ulFirst);
            want.resize(20, ulSecond);
            EXPECT_EQ(want, seen);
        } else {
            EXPECT_EQ(ulFirst, seen.front());
            EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
            EXPECT_EQ(ulSecond, seen.back());
        }
    }
}

TEST_F(LiveStreamTest, RectifiedModeDeliversFromTheRenderThreadAndRepeatsTheLastPicture) {
    ASSERT_TRUE(TQPlayer_SetVideoCallBackMode(ulPort_, 1));
    ASSERT_TRUE(TQPlayer_SetPictureFluency(ulPort_, 1));
    ASSERT_TRUE(TQPlayer_OpenInputStream(ulPort_, nullptr, 0));
    ASSERT_TRUE(TQPlayer_StartPlay(ulPort_, nullptr));
    PushLive(25);
    ASSERT_TRUE(WaitFor([&] { return sink_.vPicTimes.size() >= 25; }));
    // With the queue empty the last picture comes again once per frame
    // interval after ten empty polls.
    ASSERT_TRUE(WaitFor([&] { return sink_.vPicTimes.size() >= 30; }));
    std::lock_guard<std::mutex> lock(sink_.m);
    EXPECT_EQ(sink_.vPicTimes.size(), sink_.ulPicsWithExtra);
    // A picture keeps its own time stamp on the render side (frame 24, at
    // 3600 ticks a frame), not that of the audio frame the decode thread
    // handled after it.
    EXPECT_EQ(24u * 3600, sink_.vPicStamps.back());
    EXPECT_EQ((std::pair<u32, u32>(320, 240)), sink_.vPicSizes.back());
}

// Pictures pushed one at a time, each once the last has been called back:
// the stream never stalls, so the render thread calls each picture back once
// and shows none again before the stall time (80 ms at 25 fps) has passed
// without a new one, however long the stream runs. Repeats may still come
// on a loaded machine, never sooner than that.
TEST_F(LiveStreamTest, RectifiedModeRepeatsAPictureOnlyAfterTheStreamStalls) {
    ASSERT_TRUE(TQPlayer_SetVideoCallBackMode(ulPort_, 1));
    ASSERT_TRUE(TQPlayer_SetPictureFluency(ulPort_, 0));
    ASSERT_TRUE(TQPlayer_OpenInputStream(ulPort_, nullptr, 0));
    ASSERT_TRUE(TQPlayer_StartPlay(ulPort_, nullptr));
    RtpPacker packer;
    constexpr size_t kFrames = 30;
    for (size_t i = 0; i < kFrames; ++i) {
        PushFrame(packer, i);
        ASSERT_TRUE(WaitFor([&] {
            return !sink_.vPicStamps.empty() && sink_.vPicStamps.back() == i * 3600;
        })) << i;
    }
    std::lock_guard<std::mutex> lock(sink_.m);
    // Every picture is the stream's: the queue's grey placeholder (800x600)
    // is passed over even when the first picture came before the render
    // thread's first look.
    for (const auto &size : sink_.vPicSizes) EXPECT_EQ((std::pair<u32, u32>(320, 240)), size);
    const std::vector<u64> &vStamps = sink_.vPicStamps;
    const std::vector<Clock::time_point> &vTimes = sink_.vPicTimes;
    std::vector<u64> distinct;
    for (size_t k = 0; k < vStamps.size(); ++k) {
        const u64 ullStamp = vStamps[k];
        if (distinct.empty() || distinct.back() != ullStamp) {
            distinct.push_back(ullStamp);
            continue;
        }
        if (k >= 2 && vStamps[k - 2] == ullStamp) continue;  // a later repeat
        EXPECT_GE(vTimes[k] - vTimes[k - 1], std::chrono::milliseconds(80))
            << "picture " << ullStamp / 3600 << " came again too soon";
    }
    std::vector<u64> want;
    for (u64 i = 0; i < kFrames; ++i) want.push_back(i * 3600);
    EXPECT_EQ(want, distinct);
}

// The render thread repeating the last picture asks each time whether the
// port decodes in hardware, while a new picture size has the decode thread
// free its decoder and make another: under ThreadSanitizer the two sides
// must not meet on the decoder's fields. Fluency 0, so that no pacing of the
// decode thread looks at the render side's queue in between.
TEST_F(LiveStreamTest, ANewPictureSizeWhileTheLastPictureRepeatsRebuildsTheDecoder) {
    const std::string small = dir_->File("small.264");
    ASSERT_TRUE(
        Ffmpeg("-f lavfi -i testsrc2=size=160x120:rate=25 -frames:v 10 -c:v libx264 "
               "-preset veryfast -threads 1 -bf 0 -g 10 -bsf:v h264_metadata=aud=insert -f h264",
               small));
    const std::vector<std::vector<u8>> smallAus = SplitAccessUnits(ReadAll(small), false);
    ASSERT_EQ(10u, smallAus.size());
    ASSERT_TRUE(TQPlayer_SetVideoCallBackMode(ulPort_, 1));
    ASSERT_TRUE(TQPlayer_SetPictureFluency(ulPort_, 0));
    ASSERT_TRUE(TQPlayer_OpenInputStream(ulPort_, nullptr, 0));
    ASSERT_TRUE(TQPlayer_StartPlay(ulPort_, nullptr));
    RtpPacker packer;
    for (size_t i = 0; i < 10; ++i) PushFrame(packer, i);
    // Five pictures more than were sent: the last one is being repeated.
    ASSERT_TRUE(WaitFor([&] { return sink_.vPicTimes.size() >= 15; }, 30000));
    for (size_t i = 0; i < smallAus.size(); ++i) {
        for (const auto &pkt : packer.Video(smallAus[i], static_cast<u32>((10 + i) * 3600))) {
            ASSERT_TRUE(TQPlayer_InputMediaData(ulPort_, pkt.data(), static_cast<u32>(pkt.size())));
        }
    }
    ASSERT_TRUE(WaitFor([&] { return sink_.vPicStamps.back() == 19u * 3600; }, 30000));
    std::lock_guard<std::mutex> lock(sink_.m);
    EXPECT_EQ((std::pair<u32, u32>(160, 120)), sink_.vPicSizes.back());
}

TEST_F(LiveStreamTest, FastPlayWithAHighThinningTargetStillRendersPictures) {
    ASSERT_TRUE(TQPlayer_SetVideoCallBackMode(ulPort_, 1));
    // Mode 1 keeps the decoder from counting itself late, so every picture
    // reaches the thinning, not only the key frames.
    ASSERT_TRUE(TQPlayer_SetPictureFluency(ulPort_, 1));
    ASSERT_TRUE(TQPlayer_OpenInputStream(ulPort_, nullptr, 0));
    ASSERT_TRUE(TQPlayer_StartPlay(ulPort_, nullptr));
    // Speed code 6 with a tiny frame-time factor: the target is 25 / (100 *
    // 0.01) = 25, more than the counter's ten steps could ever reach.
    tagPlayerPortS *pstPort = Player_GetPort(ulPort_);
    pstPort->fFrameTimeFactor = 0.01F;
    pstPort->ulSpeed = 6;
    RtpPacker packer;
    for (size_t i = 0; i < 75; ++i) PushFrame(packer, i);
    // The counter runs up to the target: one picture in 26 is rendered.
    ASSERT_TRUE(WaitFor([&] {
        std::set<u64> stamps(sink_.vPicStamps.begin(), sink_.vPicStamps.end());
        return stamps.size() >= 2;
    }));
}

TEST_F(LiveStreamTest, HardwarePicturesGoOutFromTheDecodeThreadOnly) {
    u32 aulSwitch[2] = {1, 0};
    ASSERT_TRUE(TQPlayer_AbleGpuDecodeEx(1, aulSwitch));
    for (i32 lRectify : {0, 1}) {
        TQPlayer_CloseInputStream(ulPort_);
        ASSERT_TRUE(TQPlayer_SetVideoCallBackMode(ulPort_, lRectify));
        ASSERT_TRUE(TQPlayer_OpenInputStream(ulPort_, nullptr, 0));
        ASSERT_TRUE(TQPlayer_StartPlay(ulPort_, nullptr));
        RtpPacker packer;
        for (size_t i = 0; i < 20; ++i) PushFrame(packer, i);
        if (lRectify == 0) {
            ASSERT_TRUE(WaitFor([&] { return sink_.vPicTimes.size() >= 20; }));
        } else {
            std::this_thread::sleep_for(std::chrono::milliseconds(500));
        }
    }
    aulSwitch[0] = 0;
    TQPlayer_AbleGpuDecodeEx(0, aulSwitch);
    std::lock_guard<std::mutex> lock(sink_.m);
    // Twenty platform pixel buffers, all from mode 0; mode 1 renders none.
    EXPECT_EQ(20u, sink_.vPicTimes.size());
    EXPECT_EQ(20u, sink_.ulPixelBuffers);
    EXPECT_EQ((std::pair<u32, u32>(320, 240)), sink_.vPicSizes.back());
}

// In mode 0 the pictures leave from the decode thread. A render thread that
// does not pace (fluency 0) is handed nothing: it would only drain it. One
// that paces (fluency 1) gets a node for each picture, for the counts the
// pacing reads, without a copy of its pixels. Switched to mode 1, the render
// thread hands out the pictures queued from then on and never a node queued
// without pixels; switched back, it drains what is left: the ring is empty
// and its count of waiting pictures says so.
TEST_F(LiveStreamTest, CallbackModeQueuesOnlyForPacingAndModeSwitchesKeepTheCounts) {
    struct Case {
        u32 ulFluency;
        bool bQueued;
    };
    for (const Case &c : {Case{0, false}, Case{1, true}}) {
        SCOPED_TRACE(c.ulFluency);
        {
            std::lock_guard<std::mutex> lock(sink_.m);
            sink_.vPicTimes.clear();
            sink_.vPicStamps.clear();
            sink_.vPicSizes.clear();
            sink_.ulPicsWithExtra = 0;
            sink_.ulPicsWithoutPlanes = 0;
        }
        ASSERT_TRUE(TQPlayer_SetVideoCallBackMode(ulPort_, 0));
        ASSERT_TRUE(TQPlayer_SetPictureFluency(ulPort_, c.ulFluency));
        ASSERT_TRUE(TQPlayer_OpenInputStream(ulPort_, nullptr, 0));
        ASSERT_TRUE(TQPlayer_StartPlay(ulPort_, nullptr));
        tagPlayerPortS *pstPort = Player_GetPort(ulPort_);
        // Nodes that held one of the stream's pictures, those of them with
        // pixels, and the nodes between the read and the write position.
        // The decode thread fills nodes under the picture lock, the render
        // thread moves through the ring under the queue's lock.
        struct Ring {
            u32 ulQueued = 0;
            u32 ulWithPixels = 0;
            u32 ulWaiting = 0;
        };
        auto inspect = [&] {
            Ring r;
            JQP_MutexLock(&pstPort->stPictureLock);
            QUEUE_DECODED_BUFFER_S &stQueue = pstPort->stFrameQueue;
            JQP_MutexLock(&stQueue.stLock);
            const QUEUE_DECODED_NODE_S *pstNode = stQueue.pstReadNode;
            for (u32 i = 0; i < stQueue.ulNodeNum; ++i, pstNode = pstNode->pstNext) {
                if (pstNode->ulWidth == 320) {
                    ++r.ulQueued;
                    r.ulWithPixels += pstNode->pucY != nullptr ? 1 : 0;
                }
            }
            for (pstNode = stQueue.pstReadNode;
                 pstNode != stQueue.pstWriteNode && r.ulWaiting < stQueue.ulNodeNum;
                 pstNode = pstNode->pstNext) {
                ++r.ulWaiting;
            }
            JQP_MutexUnlock(&stQueue.stLock);
            JQP_MutexUnlock(&pstPort->stPictureLock);
            return r;
        };
        RtpPacker packer;
        for (size_t i = 0; i < 12; ++i) PushFrame(packer, i);
        ASSERT_TRUE(WaitFor([&] { return sink_.vPicTimes.size() >= 12; }));
        // A picture's node is added after its callback, before the next
        // picture's: those of all but the last are in.
        Ring r = inspect();
        EXPECT_EQ(c.bQueued, r.ulQueued >= 1);
        EXPECT_EQ(0u, r.ulWithPixels);

        ASSERT_TRUE(TQPlayer_SetVideoCallBackMode(ulPort_, 1));
        for (size_t i = 12; i < 30; ++i) PushFrame(packer, i);
        ASSERT_TRUE(WaitFor([&] { return sink_.ulPicsWithExtra >= 10; }));
        {
            std::lock_guard<std::mutex> lock(sink_.m);
            EXPECT_EQ(0u, sink_.ulPicsWithoutPlanes);
            EXPECT_EQ((std::pair<u32, u32>(320, 240)), sink_.vPicSizes.back());
        }

        ASSERT_TRUE(TQPlayer_SetVideoCallBackMode(ulPort_, 0));
        for (size_t i = 30; i < 40; ++i) PushFrame(packer, i);
        ASSERT_TRUE(WaitFor(
            [&] { return !sink_.vPicStamps.empty() && sink_.vPicStamps.back() == 39 * 3600; }));
        // Paced, the render thread takes one picture a frame interval.
        bool bDrained = false;
        for (int i = 0; i < 300 && !bDrained; ++i) {
            r = inspect();
            bDrained = r.ulWaiting == 0 && pstPort->stFrameQueue.ulFramesWaiting.load() == 0;
            if (!bDrained) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        EXPECT_TRUE(bDrained) << r.ulWaiting << " " << pstPort->stFrameQueue.ulFramesWaiting.load();
        TQPlayer_StopPlay(ulPort_, nullptr);
        TQPlayer_CloseInputStream(ulPort_);
    }
}

TEST_F(LiveStreamTest, OtherCallbackModesDeliverNoPictures) {
    ASSERT_TRUE(TQPlayer_SetVideoCallBackMode(ulPort_, 2));
    ASSERT_TRUE(TQPlayer_OpenInputStream(ulPort_, nullptr, 0));
    ASSERT_TRUE(TQPlayer_StartPlay(ulPort_, nullptr));
    ASSERT_TRUE(TQPlayer_OpenSound(ulPort_));
    RtpPacker packer;
    for (size_t i = 0; i < 20; ++i) PushFrame(packer, i);
    // Audio still arrives; it proves the stream went through.
    ASSERT_TRUE(WaitFor([&] { return sink_.vAudioLens.size() >= 4; }));
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    std::lock_guard<std::mutex> lock(sink_.m);
    EXPECT_TRUE(sink_.vPicTimes.empty());
}

namespace render_test_lone_view {
std::atomic<u32> g_ulPort{0};
std::atomic<u32> g_ulCalls{0};
// A picture callback that calls the port back, as a caller's may from the
// decode thread: no player lock is held while it runs.
void CallingBackCB(u32 ulPort, TQPLAYER_PICTURE_DATA_S *pstData, void *pvUser, void *pvExtra) {
    u32 ulRate = 0;
    if (TQPlayer_GetBitRate(g_ulPort.load(), &ulRate)) {
        g_ulCalls.fetch_add(1);
    }
    PictureCB(ulPort, pstData, pvUser, pvExtra);
}
}  // namespace render_test_lone_view

// A thread that asks for it decodes a lone live view's frames itself, each
// picture once it calls TQPlayer_DecodePushedFrames after its pushes, with
// no decode thread woken in between, the callbacks free to call the port;
// a second stream open keeps them there while the open streams' pictures
// come to no more pixels a second than the budget, and sends them back to
// the decode thread past it, as do pushes of a thread that did not ask. (A
// frame pushed while the decode thread is at work, at the start, still goes
// to it: most, not all, of the pictures are counted.)
TEST_F(LiveStreamTest, ALoneViewIsDecodedOnThePushingThreadThatAsks) {
    namespace lone = render_test_lone_view;
    lone::g_ulPort = ulPort_;
    lone::g_ulCalls = 0;
    ASSERT_TRUE(TQPlayer_SetDecodeVideoMediaDataCB(ulPort_, lone::CallingBackCB, 1, nullptr));
    ASSERT_TRUE(TQPlayer_SetPictureFluency(ulPort_, 0));
    ASSERT_TRUE(TQPlayer_OpenInputStream(ulPort_, nullptr, 0));
    ASSERT_TRUE(TQPlayer_StartPlay(ulPort_, nullptr));
    RtpPacker packer;
    const auto pushOneByOne = [&](size_t ulFrom, size_t ulTo, bool bDefer) {
        TQPlayer_DeferPushedDecodes(bDefer ? TRUE : FALSE);
        for (size_t i = ulFrom; i < ulTo; ++i) {
            PushFrame(packer, i);
            TQPlayer_DecodePushedFrames();
            ASSERT_TRUE(WaitFor([&] {
                return !sink_.vPicStamps.empty() && sink_.vPicStamps.back() == i * 3600;
            })) << i;
        }
        TQPlayer_DeferPushedDecodes(FALSE);
    };
    const auto onThisThread = [&](size_t ulFrom) {
        std::lock_guard<std::mutex> lock(sink_.m);
        return std::count(sink_.vPicThreads.begin() + static_cast<long>(ulFrom),
                          sink_.vPicThreads.end(), std::this_thread::get_id());
    };
    const auto seen = [&] {
        std::lock_guard<std::mutex> lock(sink_.m);
        return sink_.vPicThreads.size();
    };
    pushOneByOne(0, 10, false);
    EXPECT_EQ(0, onThisThread(0));
    size_t ulSeen = seen();
    pushOneByOne(10, 30, true);
    EXPECT_GE(onThisThread(ulSeen), 15);
    EXPECT_EQ(30u, seen());
    EXPECT_EQ(30u, lone::g_ulCalls.load());
    ulSeen = seen();
    u32 ulOther = 0;
    ASSERT_TRUE(TQPlayer_AllocPort(&ulOther));
    ASSERT_TRUE(TQPlayer_OpenInputStream(ulOther, nullptr, 0));
    // 320x240 at 25 fps: far within the default budget.
    pushOneByOne(30, 40, true);
    EXPECT_GE(onThisThread(ulSeen), 8);
    ulSeen = seen();
    // A budget of less than one of its pictures a second.
    const u64 ullBudget = Player_SetDecodeHereBudget(320 * 240 - 1);
    pushOneByOne(40, 50, true);
    Player_SetDecodeHereBudget(ullBudget);
    EXPECT_EQ(0, onThisThread(ulSeen));
    TQPlayer_FreePort(ulOther);
    // The port closed while frames were left to this thread: they are
    // dropped with the stream, and the thread's next call finds none.
    TQPlayer_DeferPushedDecodes(TRUE);
    PushFrame(packer, 50);
    TQPlayer_StopPlay(ulPort_, nullptr);
    TQPlayer_CloseInputStream(ulPort_);
    TQPlayer_DecodePushedFrames();
    TQPlayer_DecodePushedFrames();
    TQPlayer_DeferPushedDecodes(FALSE);
}

// The parameter sets a stream's description gives make its decoder before
// the first frame comes, so that the first key frame is decoded the moment
// it is whole. Sets of the stream's own size give the decoder that decodes
// it; sets of another size give one that the first key frame makes again.
TEST_F(LiveStreamTest, TheDescribedParameterSetsMakeTheDecoderBeforeTheFirstFrame) {
    const std::string small = dir_->File("sets.264");
    ASSERT_TRUE(
        Ffmpeg("-f lavfi -i testsrc2=size=160x120:rate=25 -frames:v 1 -c:v libx264 "
               "-preset veryfast -bsf:v h264_metadata=aud=insert -f h264",
               small));
    // The SPS and PPS of an access unit, each behind a start code.
    const auto setsOf = [](const std::vector<u8> &au) {
        std::vector<u8> sets;
        for (const Nal &n : SplitNals(au)) {
            const u8 ucType = n.start < n.end ? au[n.start] & 0x1F : 0;
            if (ucType != 7 && ucType != 8) continue;
            sets.insert(sets.end(), {0, 0, 0, 1});
            sets.insert(sets.end(), au.begin() + static_cast<long>(n.start),
                        au.begin() + static_cast<long>(n.end));
        }
        return sets;
    };
    struct Case {
        const char *pcName;
        std::vector<u8> sets;
        int iDecodersMade;
    };
    const Case aCases[] = {
        {"the stream's own sets", setsOf((*aus_)[0]), 1},
        {"sets of another size", setsOf(SplitAccessUnits(ReadAll(small), false)[0]), 2}};
    player_test::LogSink::Install();
    for (const Case &c : aCases) {
        SCOPED_TRACE(c.pcName);
        ASSERT_FALSE(c.sets.empty());
        player_test::LogSink::Clear();
        {
            std::lock_guard<std::mutex> lock(sink_.m);
            sink_.vPicSizes.clear();
        }
        ASSERT_TRUE(TQPlayer_OpenInputStream(ulPort_, nullptr, 0));
        ASSERT_TRUE(
            TQPlayer_SetVideoParamSets(ulPort_, c.sets.data(), static_cast<u32>(c.sets.size())));
        EXPECT_TRUE(WaitFor(
            [] {
                return player_test::LogSink::Count("Create Video Decoder Success, Payload:[3]") ==
                       1;
            },
            20000))
            << player_test::LogSink::All();
        RtpPacker packer;
        for (size_t i = 0; i < 5; ++i) PushFrame(packer, i);
        ASSERT_TRUE(WaitFor([&] { return sink_.vPicSizes.size() >= 5; }, 20000));
        EXPECT_EQ(c.iDecodersMade, player_test::LogSink::Count("Call dec_h264_init"))
            << player_test::LogSink::All();
        {
            std::lock_guard<std::mutex> lock(sink_.m);
            for (const auto &size : sink_.vPicSizes)
                EXPECT_EQ((std::pair<u32, u32>(320, 240)), size);
        }
        ASSERT_TRUE(TQPlayer_CloseInputStream(ulPort_));
    }
    player_test::LogSink::Remove();
}

}  // namespace
