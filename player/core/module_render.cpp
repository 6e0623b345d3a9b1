#include "player/core/module_render.h"

#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <utility>

#include "player/core/module_decode.h"
#include "player/core/module_fisheye.h"
#include "player/core/player_manager.h"

namespace {

constexpr useconds_t kMs = 1000;
constexpr u32 kEmptyPollsBeforeRepeat = 10;
constexpr u32 kFisheyeNoDewarp = 1283;
// Longest sleep of an idle draining render thread. Everything it must notice
// wakes it (a picture, a stop, a new mode, hardware output); the bound only
// backs up a wake-up that never comes.
constexpr u32 kDrainIdleWaitUs = 1000 * 1000;
// A stream whose pictures this thread calls back counts as stalled once no
// picture came for this long, or for two frame intervals if they are
// longer: only then is its last picture shown again.
constexpr u32 kStallMs = 80;

u32 StallWaitUs(const tagPlayerPortS *pstPort) {
    const u32 ulInterval = pstPort->stStat.ulFrameIntervalMs;
    return (ulInterval * 2 > kStallMs ? ulInterval * 2 : kStallMs) * kMs;
}

// The frame interval, as the time between repeats of a stalled stream's
// last picture (40 ms when the stream gives none).
u32 RepeatWaitUs(const tagPlayerPortS *pstPort) {
    const u32 ulInterval = pstPort->stStat.ulFrameIntervalMs;
    return (ulInterval == 0 || ulInterval > 1000 ? 40 : ulInterval) * kMs;
}

int P(const tagPlayerPortS *pstPort) { return static_cast<int>(pstPort->ulPort); }

i32 NowMs(JQP_TIMEVAL_S *pstNow) {
    JQP_GetTimeOfDay(pstNow, nullptr);
    return static_cast<i32>(JQP_TimeToMs(*pstNow));
}

void SleepMs(i32 lMs) { usleep(static_cast<useconds_t>(lMs) * kMs); }

u32 VideoTypeOf(u32 enCodec) {
    switch (enCodec) {
        case CODEC_H264: return 2;
        case CODEC_JPEG: return 3;
        case CODEC_H265: return 4;
        default: return 0;
    }
}

// Frame time of the render pacing before the fill corrections of mode 4.
i32 FrameTime(const tagPlayerPortS *pstPort) {
    const PLAYER_STAT_S &stStat = pstPort->stStat;
    const i32 lInterval = static_cast<i32>(stStat.ulFrameIntervalMs);
    const i32 lCapped = lInterval < 60 ? lInterval : 60;
    if (pstPort->bFilePlay == 1) {
        const u32 ulRate = pstPort->ulFileFrameRate.load();
        if (ulRate == 0) {
            return lCapped;
        }
        return static_cast<i32>(pstPort->fFrameTimeFactor * 1000.0F / static_cast<float>(ulRate));
    }
    if (pstPort->enStreamKind != PLAYER_STREAM_NET &&
        pstPort->enStreamKind != PLAYER_STREAM_INPUT) {
        return lCapped;
    }
    if (pstPort->ulSpeed >= 3 && pstPort->ulSpeed <= 6) {
        const u32 ulRate = stStat.ulFrameRate == 0 ? 25 : stStat.ulFrameRate.load();
        const i32 lF =
            static_cast<i32>(pstPort->fFrameTimeFactor * 1000.0F / static_cast<float>(ulRate));
        return lF < 5 ? 5 : lF;
    }
    const i32 lWaiting = pstPort->stFrameQueue.ulFramesWaiting.load();
    const i32 lNodes = static_cast<i32>(pstPort->stFrameQueue.ulNodeNum);
    const i32 lQueued = static_cast<i32>(pstPort->stPacketQueue.ulFramesInQueue.load());
    if (lWaiting == 0 || lWaiting == 1 ||
        lQueued + lWaiting < static_cast<i32>(pstPort->ulFluencyLevel)) {
        return lCapped + 1;
    }
    if (lWaiting == lNodes - 2) {
        return lCapped - 2;
    }
    if (lWaiting == lNodes - 1 || lWaiting == lNodes) {
        return lCapped - 3;
    }
    return lCapped;
}

void HandOverPicture(tagPlayerPortS *pstPort, QUEUE_DECODED_NODE_S *pstNode) {
    PLAYER_RENDER_PIC_S stPic;
    std::memset(&stPic, 0, sizeof(stPic));
    if (pstNode != nullptr) {
        stPic.pucPlane[0] = pstNode->pucY;
        stPic.pucPlane[1] = pstNode->pucU;
        stPic.pucPlane[2] = pstNode->pucV;
        stPic.ulLineSize[0] = pstNode->ulYLineSize;
        stPic.ulLineSize[1] = pstNode->ulULineSize;
        stPic.ulLineSize[2] = pstNode->ulVLineSize;
        stPic.ulWidth = pstNode->ulWidth;
        stPic.ulHeight = pstNode->ulHeight;
        stPic.u64TimeStamp = pstNode->u64TimeStamp;
        stPic.ulPlayTime = pstNode->ulPlayTime;
    }
    const bool bHasData = pstPort->stFrameQueue.bHasData != 0;
    if (FE_IsFishEyeWorkOn(pstPort) == 1 && FE_IsFishEyeStream(pstPort) == 1) {
        // A node without planes was queued while the pictures left from the
        // decode thread: there is nothing to dewarp or show in it.
        if (pstNode == nullptr || pstNode->pucY == nullptr || !bHasData) {
            return;
        }
        FE_RESULT_S stResult;
        std::memset(&stResult, 0, sizeof(stResult));
        JQP_MutexLock(&pstPort->stDewarpLock);
        const u32 ulRet = FE_FishEyeWork(pstNode, pstPort->pstFisheyeInfo, &stResult);
        JQP_MutexUnlock(&pstPort->stDewarpLock);
        if (ulRet == kFisheyeNoDewarp) {
            if (pstPort->lRectify == 1) {
                Player_RenderDataCallBack(pstPort, &stPic);
            }
        } else if (ulRet == PLAYER_OK) {
            PLAYER_RENDER_PIC_S stOut;
            std::memset(&stOut, 0, sizeof(stOut));
            stOut.pucPlane[0] = stResult.pucY;
            stOut.pucPlane[1] = stResult.pucUV;
            stOut.pucPlane[2] =
                stResult.pucUV == nullptr
                    ? nullptr
                    : stResult.pucUV + (stResult.ulStride / 2 * stResult.ulHeight) / 2;
            stOut.ulLineSize[0] = stResult.ulStride;
            stOut.ulLineSize[1] = stResult.ulStride / 2;
            stOut.ulLineSize[2] = stResult.ulStride / 2;
            stOut.ulWidth = stResult.ulWidth;
            stOut.ulHeight = stResult.ulHeight;
            stOut.u64TimeStamp = stPic.u64TimeStamp;
            stOut.ulPlayTime = stPic.ulPlayTime;
            if (pstPort->lRectify == 1) {
                Player_RenderDataCallBack(pstPort, &stOut);
            }
        } else {
            PLAYER_LOG(PLAYER_LOG_WARN,
                       "Port[%03d] Render Thread Warning, FE_FishEyeWork Failed, Error:[0x%x].",
                       P(pstPort), ulRet);
        }
        return;
    }
    if (pstPort->lRectify == 1 && bHasData && pstNode != nullptr && pstNode->pucY != nullptr) {
        Player_RenderDataCallBack(pstPort, &stPic);
    }
}

}  // namespace

u32 Player_SampleRateCode(u32 ulSampleRate) {
    switch (ulSampleRate) {
        case 8000: return 0;
        case 16000: return 1;
        case 44100: return 2;
        case 11025: return 3;
        case 48000: return 6;
        default: return 7;
    }
}

u32 Player_ParseDataCallBack(tagPlayerPortS *pstPort) {
    const PLAYER_CUR_FRAME_S &stCur = pstPort->stCurFrame;
    const u32 enType = VideoTypeOf(stCur.enCodec);
    const auto stCall = pstPort->stParseVideoCB.call();
    if (enType == 0 || stCall.pfnCallBack == nullptr) {
        return PLAYER_OK;
    }
    TQPLAYER_PARSE_VIDEO_DATA_S stData;
    std::memset(&stData, 0, sizeof(stData));
    stData.pucData = const_cast<u8 *>(stCur.pucData);
    stData.ulLen = stCur.ulLen;
    stData.lFrameType = stCur.lFrameType;
    stData.enVideoType = enType;
    stData.u64TimeStamp = stCur.u64TimeStamp;
    stData.ulPlayTime = stCur.ulPlayTime;
    stCall.pfnCallBack(pstPort->ulPort, &stData, stCall.pvUser, nullptr);
    return PLAYER_OK;
}

u32 Player_DecodeDataCallBack(tagPlayerPortS *pstPort) {
    if (pstPort->bAudioReady == 1) {
        const tagDecodedFrameS &stWave = pstPort->stWave;
        TQPLAYER_WAVE_DATA_S stData;
        std::memset(&stData, 0, sizeof(stData));
        stData.pucData = stWave.pucPlane[0];
        stData.ulLen = stWave.ulLineSize[0];
        stData.enSampleRate = Player_SampleRateCode(stWave.ulSampleRate);
        const auto stAudio = pstPort->stDecodeAudioCB.call();
        if (stAudio.pfnCallBack != nullptr) {
            stAudio.pfnCallBack(pstPort->ulPort, &stData, stAudio.pvUser, nullptr);
        }
        const auto stVoice = pstPort->stParseVoiceCB.call();
        if (stVoice.pfnCallBack != nullptr) {
            stVoice.pfnCallBack(pstPort->ulPort, &stData, stVoice.pvUser, nullptr);
        }
        return PLAYER_OK;
    }
    const auto stCall = pstPort->stDecodeVideoCB.call();
    if (stCall.pfnCallBack == nullptr) {
        return PLAYER_OK;
    }
    const tagDecodedFrameS &stPic = pstPort->stPicture;
    TQPLAYER_PICTURE_DATA_S stData;
    std::memset(&stData, 0, sizeof(stData));
    for (int i = 0; i < 4; ++i) {
        stData.pucData[i] = stPic.pucPlane[i];
        stData.lLineSize[i] = static_cast<i32>(stPic.ulLineSize[i]);
    }
    stData.ulHeight = stPic.ulHeight;
    stData.ulWidth = stPic.ulWidth;
    stData.ulFrameRate = pstPort->stStat.ulFrameRate;
    stData.u64TimeStamp = pstPort->stCurFrame.u64TimeStamp;
    stData.ulPlayTime = pstPort->stCurFrame.ulPlayTime;
    stData.enBufferType = static_cast<i32>(stPic.enPicKind);
    stData.hPixelBuffer = stPic.hPixelBuffer;
    stData.ucColorRange = stPic.ucColorRange;
    stData.ucColorSpace = stPic.ucColorSpace;
    stCall.pfnCallBack(pstPort->ulPort, &stData, stCall.pvUser, nullptr);
    return PLAYER_OK;
}

u32 Player_RenderDataCallBack(tagPlayerPortS *pstPort, const PLAYER_RENDER_PIC_S *pstPic) {
    const auto stCall = pstPort->stDecodeVideoCB.call();
    if (stCall.pfnCallBack == nullptr || pstPic == nullptr) {
        return PLAYER_OK;
    }
    TQPLAYER_PICTURE_DATA_S stData;
    std::memset(&stData, 0, sizeof(stData));
    for (int i = 0; i < 4; ++i) {
        stData.pucData[i] = pstPic->pucPlane[i];
        stData.lLineSize[i] = static_cast<i32>(pstPic->ulLineSize[i]);
    }
    stData.ulHeight = pstPic->ulHeight;
    stData.ulWidth = pstPic->ulWidth;
    stData.ulFrameRate = pstPort->stStat.ulFrameRate;
    stData.u64TimeStamp = pstPic->u64TimeStamp;
    stData.ulPlayTime = pstPic->ulPlayTime;
    void *apvIva[2] = {pstPort->pstIVAInfo, pstPort->pstReservedInfo};
    stCall.pfnCallBack(pstPort->ulPort, &stData, stCall.pvUser, apvIva);
    return PLAYER_OK;
}

void *__RenderThreadEntry(void *pvPort) {
    Player_RenderLoop(static_cast<tagPlayerPortS *>(pvPort));
    return nullptr;
}

u32 Player_RenderLoop(tagPlayerPortS *pstPort) {
    if (pstPort == nullptr) {
        PLAYER_LOG(PLAYER_LOG_ERROR, "Port Not Exist.");
        return PLAYER_ERR_PORT;
    }
    PLAYER_LOG(PLAYER_LOG_INFO, "Port[%03d] Start __RenderThreadEntry Thread Succeed.", P(pstPort));
    JQP_TIMEVAL_S stT0;
    i32 lT0 = NowMs(&stT0);
    QUEUE_DECODED_NODE_S *pstLast = nullptr;
    u32 ulEmpty = 0;
    bool bBlank = false;
    bool bStalled = false;
    while (pstPort->bRenderRun.load() == 1) {
        if (pstPort->bHwOutput.load() == 1) {
            JQP_TIMEVAL_S stNow;
            const i32 lNow = NowMs(&stNow);
            const i32 lUsed = lNow - lT0;
            if (lUsed < 0) {
                PLAYER_LOG(PLAYER_LOG_WARN, "Port[%03d] Render Thread Warning, Used Time:[%d] < 0.",
                           P(pstPort), lUsed);
            } else {
                i32 lFrame = 0;
                if (pstPort->bFilePlay == 1 && pstPort->ulFileFrameRate != 0) {
                    lFrame = static_cast<i32>(pstPort->fFrameTimeFactor * 1000.0F /
                                              static_cast<float>(pstPort->ulFileFrameRate));
                } else {
                    const i32 lInterval = static_cast<i32>(pstPort->stStat.ulFrameIntervalMs);
                    lFrame = lInterval < 60 ? lInterval : 60;
                }
                const i32 lWait = lFrame - lUsed;
                SleepMs(lWait >= 1 && lWait <= 999 ? lWait : 1);
            }
            lT0 = lNow;
            continue;
        }
        const u32 enMode = pstPort->enFluency;
        bool bDrain = false;
        bool bCallBackWait = false;
        bool bTimedOut = false;
        if (Player_RenderPaces(enMode)) {
            if (bBlank && enMode != 4 && pstPort->stPacketQueue.ulFramesInQueue.load() != 0) {
                bBlank = false;
                SleepMs(10);
            } else {
                JQP_TIMEVAL_S stNow;
                const i32 lUsed = NowMs(&stNow) - lT0;
                if (lUsed < 0) {
                    PLAYER_LOG(PLAYER_LOG_WARN,
                               "Port[%03d] Render Thread Warning, Used Time:[%d] < 0.", P(pstPort),
                               lUsed);
                } else {
                    i32 lWait = FrameTime(pstPort) - lUsed;
                    if (enMode == 4) {
                        const i32 lAdjust = Player_FluencyAdjust(
                            static_cast<i32>(pstPort->stPacketQueue.ulFramesInQueue.load()),
                            static_cast<i32>(pstPort->stFrameQueue.ulNodeNum),
                            static_cast<i32>(pstPort->stStat.ulFrameRate),
                            static_cast<i32>(pstPort->stStat.ulFrameIntervalMs));
                        lWait += lAdjust < 0 ? -2 : lAdjust;
                    } else if (QUEUE_WaitingPictures(&pstPort->stFrameQueue) == 0) {
                        lWait += 10;
                    }
                    if (lWait > 0 && lWait < 1000) {
                        SleepMs(lWait);
                    }
                }
            }
            lT0 = NowMs(&stT0);
        } else if (pstPort->lRectify != 1) {
            // Pictures leave from the decode thread and nothing this thread
            // takes is shown: it sleeps until there is a picture to drain
            // (or it is woken for a stop or a new mode) instead of polling
            // every few milliseconds.
            QUEUE_WaitDecodeData(&pstPort->stFrameQueue, kDrainIdleWaitUs);
            bDrain = true;
        } else {
            // This thread calls the pictures back as they come: it sleeps
            // until the next one (or a stop or a new mode) instead of
            // polling, and a stream that has stalled has its last picture
            // called back again once a frame interval.
            bTimedOut =
                QUEUE_WaitDecodeData(&pstPort->stFrameQueue,
                                     bStalled ? RepeatWaitUs(pstPort) : StallWaitUs(pstPort)) ==
                PLAYER_ERR_QUEUE_EMPTY;
            bCallBackWait = true;
        }
        QUEUE_DECODED_NODE_S *pstNode = pstLast;
        const u32 ulRet = QUEUE_GetDecodeData(&pstPort->stFrameQueue, &pstNode);
        if (ulRet == PLAYER_OK) {
            pstLast = pstNode;
            // Only empty polls in a row make a stall: counted over the
            // whole stream, they had every gap between two pictures repeat
            // the last one.
            ulEmpty = 0;
            if (bCallBackWait) {
                // A one-node ring gives its node again at the wait's end.
                bStalled = bTimedOut;
                bBlank = false;
            }
        } else if (bCallBackWait) {
            // Woken without a picture (a stop, a new mode), or a picture not
            // yet due: nothing to show.
            if (!bTimedOut || ulRet != PLAYER_ERR_QUEUE_EMPTY || pstLast == nullptr) {
                continue;
            }
            bStalled = true;
            bBlank = true;
        } else {
            if (bDrain) {
                // Nothing is shown again in this mode: the wait is the
                // only pause needed.
                continue;
            }
            SleepMs(2);
            if (pstLast == nullptr) {
                continue;
            }
            if (ulRet == PLAYER_ERR_QUEUE_EMPTY) {
                ++ulEmpty;
                if (ulEmpty < kEmptyPollsBeforeRepeat) {
                    continue;
                }
                SleepMs(static_cast<i32>(pstPort->stStat.ulFrameIntervalMs));
                bBlank = true;
            } else {
                ulEmpty = 0;
            }
        }
        // A picture the decoder lent is its reference for later ones: it is
        // never written into.
        if (bBlank && pstPort->bHwDecoder.load() == 1 && pstLast != nullptr &&
            pstLast->pucY != nullptr && QUEUE_OwnNodePlanes(pstLast) == PLAYER_OK) {
            // The node holds a quarter of the Y plane for each chroma plane.
            const size_t nY = static_cast<size_t>(pstLast->ulYLineSize) * pstLast->ulHeight;
            std::memset(pstLast->pucY, 0x3E, nY);
            for (auto [pucPlane, ulLine] : {std::pair{pstLast->pucU, pstLast->ulULineSize},
                                            std::pair{pstLast->pucV, pstLast->ulVLineSize}}) {
                if (pucPlane != nullptr) {
                    std::memset(
                        pucPlane, 0x80,
                        std::min(static_cast<size_t>(ulLine) * pstLast->ulHeight / 2, nY / 4));
                }
            }
        }
        HandOverPicture(pstPort, pstLast);
    }
    return PLAYER_OK;
}

void Player_SetHwOutput(tagPlayerPortS *pstPort, bool bOn) {
    if (pstPort->bHwOutput.exchange(bOn ? 1 : 0) != 0 || !bOn) {
        return;
    }
    // A restart of play re-creates the queue under the picture lock.
    JQP_MutexLock(&pstPort->stPictureLock);
    if (pstPort->bRenderRun.load() == 1) {
        QUEUE_WakeDecodeReader(&pstPort->stFrameQueue);
    }
    JQP_MutexUnlock(&pstPort->stPictureLock);
}

u32 Player_SetPictureFluency(u32 ulPort, u32 ulFluency) {
    tagPlayerPortS *pstPort = Player_GetPort(ulPort);
    if (pstPort == nullptr) {
        PLAYER_LOG(PLAYER_LOG_ERROR, "Get Port[%03d] Failed.", static_cast<int>(ulPort));
        return PLAYER_ERR_PORT;
    }
    if (ulFluency > 5) {
        return PLAYER_ERR_PARAM;
    }
    static const u32 kaulMode[6] = {0, 1, 0, 3, 4, 1};
    pstPort->enFluency = kaulMode[ulFluency];
    if (ulFluency != 5) {
        pstPort->ulFluencyLevel = 4;
    }
    // A render thread sleeping in the drain wait paces itself from now on.
    QUEUE_WakeDecodeReader(&pstPort->stFrameQueue);
    return PLAYER_OK;
}
