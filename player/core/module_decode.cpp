#include "player/core/module_decode.h"

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "player/core/com_report.h"
#include "player/core/module_audio_opt.h"
#include "player/core/module_render.h"
#include "player/core/net_recv.h"
#include "player/core/module_block.h"
#include "player/core/module_fisheye.h"
#include "player/core/module_iva.h"
#include "player/core/module_scramble.h"
#include "player/core/module_sei.h"
#include "player/core/sps_reader.h"

namespace {

constexpr useconds_t kEmptyPollUs = 2 * 1000;
constexpr i64 kHugePicture = 24000000;
constexpr u32 kRenderFullSize = 921600;
constexpr u32 kUcodeFlagBit = 0x8;

int P(const tagPlayerPortS *pstPort) { return static_cast<int>(pstPort->ulPort); }

bool IsVideo(u32 enCodec) {
    return enCodec == CODEC_H264 || enCodec == CODEC_JPEG || enCodec == CODEC_H265;
}

bool IsAudio(u32 enCodec) {
    return enCodec == CODEC_G711U || enCodec == CODEC_MP2 || enCodec == CODEC_AAC ||
           enCodec == CODEC_G711A || enCodec == CODEC_PCM || enCodec == CODEC_OPUS;
}

i32 ElapsedMs(const JQP_TIMEVAL_S &stFrom) {
    JQP_TIMEVAL_S stNow;
    JQP_GetTimeOfDay(&stNow, nullptr);
    return static_cast<i32>(JQP_TimeToMs(stNow) - JQP_TimeToMs(stFrom));
}

u32 UcodeMode(u8 ucState) { return (ucState >> 1) & 0x3; }

u32 PortUcodeMode(const tagPlayerPortS *pstPort) {
    return pstPort->pstSeiInfo == nullptr ? 0 : UcodeMode(pstPort->pstSeiInfo->ucUcodeState);
}

bool HwInUse(const tagPlayerPortS *pstPort, u32 enCodec) {
    return (pstPort->bGpu264Used != 0 && enCodec == CODEC_H264) ||
           (pstPort->bGpu265Used != 0 && enCodec == CODEC_H265);
}

bool BlockMode(const tagPlayerPortS *pstPort, u32 enCodec) {
    return BLOCK_IsActive(pstPort) == 1 && (enCodec == CODEC_H264 || enCodec == CODEC_H265);
}

// The codec object and picture a decode works on: the port's, or those of a
// block in multi-block decoding.
tagCodecS *VideoCodecOf(tagPlayerPortS *pstPort, i32 lBlockIndex) {
    if (lBlockIndex > 0 || BLOCK_IsActive(pstPort) == 1) {
        tagCodecS *pstCodec = BLOCK_GetCodec(pstPort, lBlockIndex);
        if (pstCodec != nullptr) {
            return pstCodec;
        }
    }
    return &pstPort->stVideoCodec;
}

tagDecodedFrameS *PictureOf(tagPlayerPortS *pstPort, i32 lBlockIndex) {
    if (lBlockIndex > 0 || BLOCK_IsActive(pstPort) == 1) {
        tagDecodedFrameS *pstPic = BLOCK_GetPicture(pstPort, lBlockIndex);
        if (pstPic != nullptr) {
            return pstPic;
        }
    }
    return &pstPort->stPicture;
}

// The block threads share the port's statistics, rebuild flag, hardware
// switches and SEI flags: they make their decoder choice and read the SEI
// flags one at a time, under the block record's mutex (the tear-down takes
// it only briefly and joins the threads after releasing it).
class BlockThreadLock {
public:
    BlockThreadLock(tagPlayerPortS *pstPort, i32 lBlockIndex)
        : pstMutex_(BLOCK_GetCodec(pstPort, lBlockIndex) != nullptr
                        ? &pstPort->pstBlockCodec->stMutex
                        : nullptr) {
        if (pstMutex_ != nullptr) {
            JQP_MutexLock(pstMutex_);
        }
    }
    ~BlockThreadLock() {
        if (pstMutex_ != nullptr) {
            JQP_MutexUnlock(pstMutex_);
        }
    }
    BlockThreadLock(const BlockThreadLock &) = delete;
    BlockThreadLock &operator=(const BlockThreadLock &) = delete;

private:
    JQP_MUTEX_T *pstMutex_;
};

// A picture that failed: decoding waits for the next key frame, with its
// decoder made again when asked.
void MarkPictureBroken(tagPlayerPortS *pstPort, i32 lBlockIndex, bool bRebuild) {
    BlockThreadLock stLock(pstPort, lBlockIndex);
    if (bRebuild) {
        pstPort->decode.bRebuildDecoder = 1;
    }
    pstPort->bWaitKeyFrame = 1;
}

bool IsParamSetUnit(u32 enCodec, u8 ucHead) {
    if (enCodec == CODEC_H264) {
        const u8 ucType = ucHead & 0x1F;
        return ucType == 7 || ucType == 8;
    }
    const u8 ucType = (ucHead >> 1) & 0x3F;
    return ucType >= 32 && ucType <= 34;
}

bool IsSliceUnit(u32 enCodec, u8 ucHead) {
    if (enCodec == CODEC_H264) {
        const u8 ucType = ucHead & 0x1F;
        return ucType >= 1 && ucType <= 5;
    }
    return ((ucHead >> 1) & 0x3F) < 32;
}

size_t NextStartCode(const u8 *pucData, size_t ulLen, size_t ulFrom) {
    for (size_t i = ulFrom; i + 3 <= ulLen; ++i) {
        if (pucData[i] == 0 && pucData[i + 1] == 0 && pucData[i + 2] == 1) {
            return i;
        }
    }
    return ulLen;
}

// The parameter sets ahead of an Annex-B frame's first slice, each behind a
// four-byte start code.
std::vector<u8> LeadingParamSets(u32 enCodec, const u8 *pucData, u32 ulLen) {
    std::vector<u8> vecSets;
    if (pucData == nullptr || (enCodec != CODEC_H264 && enCodec != CODEC_H265)) {
        return vecSets;
    }
    const size_t ulSize = ulLen;
    size_t ulAt = NextStartCode(pucData, ulSize, 0);
    while (ulAt + 3 < ulSize) {
        const size_t ulBegin = ulAt + 3;
        const u8 ucHead = pucData[ulBegin];
        if (IsSliceUnit(enCodec, ucHead)) {
            break;  // the sets come first: the picture itself is not read
        }
        ulAt = NextStartCode(pucData, ulSize, ulBegin);
        // A unit ends with its stop bit: zeros before the next start code
        // belong to that code.
        size_t ulEnd = ulAt;
        while (ulEnd > ulBegin && pucData[ulEnd - 1] == 0) {
            --ulEnd;
        }
        if (IsParamSetUnit(enCodec, ucHead) && ulEnd > ulBegin) {
            vecSets.insert(vecSets.end(), {0, 0, 0, 1});
            vecSets.insert(vecSets.end(), pucData + ulBegin, pucData + ulEnd);
        }
    }
    return vecSets;
}

// Whether the sets describe a stream by themselves: an H.265 SPS without its
// VPS (lost with its packet) does not.
bool WholeParamSets(u32 enCodec, const std::vector<u8> &vecSets) {
    bool abHas[3] = {false, false, false};
    for (size_t i = 0; i + 4 < vecSets.size(); ++i) {
        if (vecSets[i] != 0 || vecSets[i + 1] != 0 || vecSets[i + 2] != 0 || vecSets[i + 3] != 1) {
            continue;
        }
        const u8 ucHead = vecSets[i + 4];
        const u32 ulType = enCodec == CODEC_H264 ? (ucHead & 0x1Fu) : ((ucHead >> 1) & 0x3Fu);
        const u32 ulFirst = enCodec == CODEC_H264 ? 6 : 32;  // H.264 has no VPS
        if (ulType >= ulFirst && ulType <= ulFirst + 2) {
            abHas[ulType - ulFirst] = true;
        }
    }
    return (enCodec == CODEC_H264 || abHas[0]) && abHas[1] && abHas[2];
}

// Keeps a key frame's own parameter sets for a decoder made later; false
// when the frame carries no whole set. Multi-block decoding is left as it was.
bool NoteParamSets(tagPlayerPortS *pstPort, i32 lBlockIndex) {
    const PLAYER_CUR_FRAME_S &stCur = pstPort->stCurFrame;
    if (lBlockIndex != 0 || BLOCK_IsActive(pstPort) == 1 ||
        (stCur.enCodec != CODEC_H264 && stCur.enCodec != CODEC_H265)) {
        return true;
    }
    if (stCur.lFrameType != 0) {
        return false;
    }
    std::vector<u8> vecSets = LeadingParamSets(stCur.enCodec, stCur.pucData, stCur.ulLen);
    if (!WholeParamSets(stCur.enCodec, vecSets)) {
        return false;  // a loss took some: the ones known go first
    }
    pstPort->decode.vecParamSets = std::move(vecSets);
    pstPort->decode.enParamSetsCodec = stCur.enCodec;
    return true;
}

// A decoder just made meets a frame without a whole set of its own: it takes
// those the caller gave (an SDP's), then the stream's last seen, which
// replace them where they differ; the frame's own come after.
void FeedKnownParamSets(tagPlayerPortS *pstPort) {
    const PLAYER_CUR_FRAME_S &stCur = pstPort->stCurFrame;
    PLAYER_DECODE_S &stDec = pstPort->decode;
    const std::vector<u8> vecGiven = Player_VideoParamSetsOf(pstPort);
    std::vector<u8> vecSets =
        LeadingParamSets(stCur.enCodec, vecGiven.data(), static_cast<u32>(vecGiven.size()));
    if (stDec.enParamSetsCodec == stCur.enCodec) {
        vecSets.insert(vecSets.end(), stDec.vecParamSets.begin(), stDec.vecParamSets.end());
    }
    if (vecSets.empty()) {
        return;
    }
    tagCodecInputS stIn;
    std::memset(&stIn, 0, sizeof(stIn));
    stIn.pucData = vecSets.data();
    stIn.ulLen = static_cast<u32>(vecSets.size());
    stIn.lFrameType = 0;
    stIn.u64TimeStamp = stCur.u64TimeStamp;
    const u32 ulRet = CODE_Decoder(&pstPort->stVideoCodec, &stIn, 0, &pstPort->stPicture, 0);
    PLAYER_LOG(PLAYER_LOG_INFO,
               "Port[%03d] New Video Decoder Given The Stream's Parameter Sets (%d Bytes), "
               "Result:[0x%x].",
               P(pstPort), static_cast<int>(stIn.ulLen), ulRet);
}

u32 SendReport(u32 ulPort, u32 ulCode, const char *pcText) {
    return Report_PostMsg(PLAYER_MSG_STREAM, ulPort, ulCode, 0, pcText);
}

u32 RoundUp4(u32 ulV) { return (ulV % 4 == 0) ? ulV : ulV + (4 - ulV % 4); }

// Sound frames that fail to decode in a row before the track counts as one
// the decoder cannot read (about a second of most streams' sound): a frame
// or two broken by a loss are not, a codec whose every frame fails is.
constexpr u32 kSoundFailuresUndecodable = 25;

// The stream's sound said once as not decodable: the viewer learns why
// there is none, and the log has one line rather than one a frame.
void ReportSoundUndecodable(tagPlayerPortS *pstPort, const char *pcText) {
    if (pstPort->decode.bSoundFormatReported != 0) {
        return;
    }
    pstPort->decode.bSoundFormatReported = 1;
    const u32 ulSend = SendReport(pstPort->ulPort, PLAYER_MSG_CODE_AUDIO_FORMAT, pcText);
    PLAYER_LOG(PLAYER_LOG_ERROR,
               "Port[%03d] Decode Thread: Unsupported Audio Format (%s), Report:[0x%x].",
               P(pstPort), pcText, ulSend);
}

// A sound frame failed to decode: the track is said once as not decodable
// when its frames keep failing.
void NoteSoundFailure(tagPlayerPortS *pstPort) {
    u32 &ulFailures = pstPort->decode.ulSoundFailures;
    if (ulFailures < kSoundFailuresUndecodable) {
        ++ulFailures;
    }
    if (ulFailures == kSoundFailuresUndecodable) {
        ReportSoundUndecodable(pstPort, "the sound cannot be decoded: it is not played");
    }
}

// Whether a failure of a frame of `enCodec` is logged: a sound frame only
// when it starts a run of failures, so that a track whose every frame fails
// logs once.
bool FailureLogged(const tagPlayerPortS *pstPort, u32 enCodec) {
    return !IsAudio(enCodec) || pstPort->decode.ulSoundFailures <= 1;
}

// Step 15: hands the decoded picture to the render thread's queue.
void HandOver(tagPlayerPortS *pstPort) {
    PLAYER_DECODE_S &stThin = pstPort->decode;
    const u32 enCodec = pstPort->stCurFrame.enCodec;
    if (pstPort->bRenderRun.load() != 1 ||
        (pstPort->decode.bDecodeLate != 0 && pstPort->stCurFrame.lFrameType != 0)) {
        return;
    }
    JQP_MutexLock(&pstPort->stAnalysisLock);
    Player_AttachIvaData(pstPort);
    JQP_MutexUnlock(&pstPort->stAnalysisLock);
    if (HwInUse(pstPort, enCodec)) {
        Player_SetHwOutput(pstPort, true);
        return;
    }
    Player_SetHwOutput(pstPort, false);
    const bool bFisheye = FE_IsFishEyeStream(pstPort) == 1;
    if (pstPort->ulSpeed >= 3 && pstPort->ulSpeed <= 6) {
        if (bFisheye) {
            stThin.ulThinDivisor = 20;
        }
        const float fTarget =
            static_cast<float>(pstPort->stStat.ulFrameRate) /
            (static_cast<float>(stThin.ulThinDivisor) * pstPort->fFrameTimeFactor);
        const u32 ulTarget = fTarget > 0.0F && fTarget < 4.0e9F ? static_cast<u32>(fTarget) : 0;
        if (stThin.ulThinCounter == ulTarget) {
            stThin.ulThinCounter = 0;
        } else {
            // Counting modulo 11 could never reach a target above 10, which
            // would stop the pictures for good: count up to the target.
            const u32 ulModulus = ulTarget > 10 ? ulTarget + 1 : 11;
            stThin.ulThinCounter = (stThin.ulThinCounter + 1) % ulModulus;
            if (pstPort->stFrameQueue.ulNodeNum >= 4) {
                return;
            }
        }
    }
    const tagDecodedFrameS &stPic = pstPort->stPicture;
    QUEUE_PICTURE_S stIn;
    std::memset(&stIn, 0, sizeof(stIn));
    stIn.pucY = stPic.pucPlane[0];
    stIn.pucU = stPic.pucPlane[1];
    stIn.pucV = stPic.pucPlane[2];
    stIn.ulYLineSize = stPic.ulLineSize[0];
    stIn.ulULineSize = stPic.ulLineSize[1];
    stIn.ulVLineSize = stPic.ulLineSize[2];
    stIn.ulWidth = stPic.ulWidth;
    stIn.ulHeight = stPic.ulHeight;
    stIn.u64TimeStamp = pstPort->stCurFrame.u64TimeStamp;
    stIn.ulPlayTime = pstPort->stCurFrame.ulPlayTime;
    const bool bBlock = BlockMode(pstPort, enCodec) && stPic.bBlockMode == 1;
    if (bBlock) {
        // The queue joins the block pictures into its node.
        stIn.bBlock = 1;
        stIn.ulBlockNum = pstPort->pstBlockCodec->ulBlockCount;
        stIn.pstBlockPicture = &stPic;
        stIn.pstBlockCodec = pstPort->pstBlockCodec;
    }
    const i32 lRectify = pstPort->lRectify;
    if ((bFisheye || lRectify != 0) && lRectify != 1) {
        return;
    }
    // The picture has left through the decode-thread callback. A render
    // thread that does not pace only drains its queue: a node queued for it
    // would wake it for nothing. One that paces reads the queue's counts, as
    // does this thread's own pacing, so it still gets a node for each
    // picture.
    if (lRectify == 0 && !Player_RenderPaces(pstPort->enFluency)) {
        return;
    }
    // A restart of play re-creates the queue under this lock: the picture is
    // never added to a queue that is being replaced.
    JQP_MutexLock(&pstPort->stPictureLock);
    if (pstPort->bRenderRun.load() == 1) {
        // Halving reads a picture's own planes, which a block picture does
        // not have: it is joined at full size instead of not shown at all.
        if ((bFisheye || lRectify != 0) && !bBlock &&
            static_cast<u64>(stPic.ulWidth) * stPic.ulHeight > kRenderFullSize) {
            QUEUE_AddDecodeDataCompress(&stIn, RoundUp4(stIn.ulYLineSize / 2),
                                        RoundUp4(stIn.ulWidth / 2), RoundUp4(stIn.ulHeight / 2),
                                        &pstPort->stFrameQueue);
        } else if (lRectify == 0) {
            // The render thread never reads a node's pixels in this mode:
            // the node keeps the pacing counts without a copy of the
            // picture, which at 1080p would cost more than a quarter of the
            // stream's CPU time and 12 MB.
            QUEUE_AddDecodeDataWithoutPixels(&stIn, &pstPort->stFrameQueue);
        } else {
            if (!bBlock) {
                stIn.pvHeld = CODE_HoldPicture(&pstPort->stVideoCodec, &stPic);
                stIn.pfnRelease = CODE_ReleasePicture;
            }
            QUEUE_AddDecodeData(&stIn, &pstPort->stFrameQueue);
        }
    }
    JQP_MutexUnlock(&pstPort->stPictureLock);
}

// Step 12 in multi-block mode: 0 when the whole picture is ready.
u32 CollectBlocks(tagPlayerPortS *pstPort) {
    while (BLOCK_IsThreadRun(pstPort) == 1 && BLOCK_CheckDecComplete(pstPort) == 0 &&
           pstPort->bDecodeRun.load() != 0) {
        usleep(kEmptyPollUs);
    }
    // A stop ends the wait with blocks still decoding: their decoders and
    // pictures are still theirs, so this access unit gives no picture.
    if (BLOCK_CheckDecComplete(pstPort) == 0) {
        return PLAYER_ERR_NO_OUTPUT;
    }
    BLOCK_FIRST_INFO_S stFirst;
    std::memset(&stFirst, 0, sizeof(stFirst));
    BLOCK_GetFirstBlockInfo(pstPort, &stFirst);
    const u32 ulRet = BLOCK_CheckDecStatus(pstPort);
    if (ulRet == PLAYER_ERR_NO_OUTPUT) {
        pstPort->stVideoCodec.enCodecType = stFirst.enCodecType;
        Player_PublishHwDecoder(pstPort);
        return ulRet;
    }
    if (ulRet != PLAYER_OK) {
        pstPort->bWaitKeyFrame = 1;
        PLAYER_LOG(PLAYER_LOG_WARN,
                   "Port[%03d] Decode Thread Warning, BLOCK_CheckDecStatus Failed, Error:[0x%x].",
                   P(pstPort), ulRet);
        return ulRet;
    }
    pstPort->bAudioReady = 0;
    pstPort->stVideoCodec.enCodecType = stFirst.enCodecType;
    Player_PublishHwDecoder(pstPort);
    pstPort->stPicture.ulWidth = stFirst.ulWidth * stFirst.ulColumns;
    pstPort->stPicture.ulHeight = stFirst.ulHeight * stFirst.ulRows;
    for (int i = 0; i < 3; ++i) {
        pstPort->stPicture.ulLineSize[i] = stFirst.aulLineSize[i] * stFirst.ulColumns;
    }
    return PLAYER_OK;
}

// The decode-thread callback takes whole pictures: the blocks are joined
// into the port's own buffer, which the picture record then points at until
// the next decode. false when the blocks cannot be joined.
bool JoinBlocksForCallBack(tagPlayerPortS *pstPort) {
    tagDecodedFrameS &stPic = pstPort->stPicture;
    const u32 aulLine[3] = {stPic.ulLineSize[0], stPic.ulLineSize[0] / 2, stPic.ulLineSize[0] / 2};
    const size_t nY = static_cast<size_t>(aulLine[0]) * stPic.ulHeight;
    const size_t nNeed = nY + 2 * (nY / 4);
    if (nY == 0 ||
        BLOCK_CheckJoin(pstPort->pstBlockCodec, &stPic, aulLine, stPic.ulHeight) != PLAYER_OK) {
        return false;
    }
    if (pstPort->decode.ulBlockJoinBufSize < nNeed) {
        u8 *pucBuf = static_cast<u8 *>(std::realloc(pstPort->decode.pucBlockJoinBuf, nNeed));
        if (pucBuf == nullptr) {
            PLAYER_LOG(PLAYER_LOG_ERROR, "Malloc (Size:%d) Failed", static_cast<int>(nNeed));
            return false;
        }
        pstPort->decode.pucBlockJoinBuf = pucBuf;
        pstPort->decode.ulBlockJoinBufSize = nNeed;
    }
    u8 *apucPlane[3] = {pstPort->decode.pucBlockJoinBuf, pstPort->decode.pucBlockJoinBuf + nY,
                        pstPort->decode.pucBlockJoinBuf + nY + nY / 4};
    if (BLOCK_JoinPicture(pstPort->pstBlockCodec, &stPic, apucPlane, aulLine, stPic.ulHeight) !=
        PLAYER_OK) {
        return false;
    }
    for (int i = 0; i < 3; ++i) {
        stPic.pucPlane[i] = apucPlane[i];
        stPic.ulLineSize[i] = aulLine[i];
    }
    return true;
}

// Steps 6 and 7 for a video frame: false when the frame goes no further.
bool VideoSideSteps(tagPlayerPortS *pstPort, bool *pbPace) {
    PLAYER_CUR_FRAME_S &stCur = pstPort->stCurFrame;
    const u32 ulQueued = QUEUE_GetUsedSlots(&pstPort->stPacketQueue);
    const i64 lPixels = static_cast<i64>(
        static_cast<i32>(pstPort->stPicture.ulWidth * pstPort->stPicture.ulHeight));
    const u32 ulMode = PortUcodeMode(pstPort);
    if (lPixels > kHugePicture && ulMode != 1 && ulMode != 2 &&
        ulQueued > pstPort->ulPacketBufSize * 9 / 10) {
        pstPort->bWaitKeyFrame = 1;
        PLAYER_LOG(PLAYER_LOG_INFO, "Port[%03d] Decode Thread: Drop Frame(PacketBufNum = %d)",
                   P(pstPort), static_cast<int>(ulQueued));
        return false;
    }
    *pbPace = true;
    tagSeiInfoS *pstSei = pstPort->pstSeiInfo;
    if (pstSei != nullptr) {
        if (stCur.lFrameType == 0) {
            pstSei->ucUcodeState = 0;
        }
        Sei_Parse(stCur.enCodec, stCur.pucData, static_cast<i32>(stCur.ulLen), pstSei);
    }
    Player_CatchFishState(pstPort);
    if (pstSei != nullptr && (pstSei->ulFlags & SEI_FLAG_VOICE) != 0) {
        FE_SetVoiceLocation(pstSei->sVoiceLocation, pstPort->pstFisheyeInfo);
        pstSei->ulFlags &= ~SEI_FLAG_VOICE;
    }
    // The frame lies in the packet queue's output buffer, which belongs to
    // this thread until its next take: it may be descrambled in place.
    if (pstSei != nullptr && pstPort->pstScramble != nullptr &&
        Player_ScrambleWork(pstPort->ulPort, stCur.enCodec, stCur.lFrameType,
                            const_cast<u8 *>(stCur.pucData), &stCur.ulLen, pstSei,
                            pstPort->pstScramble) != PLAYER_OK) {
        const u32 ulSend = SendReport(pstPort->ulPort, PLAYER_MSG_CODE_DESCRAMBLE, nullptr);
        if (ulSend != PLAYER_OK) {
            PLAYER_LOG(PLAYER_LOG_WARN,
                       "Port[%03d] Decode Thread Warning: Send Report Failed, Error[0x%x].",
                       P(pstPort), ulSend);
        }
        pstPort->bWaitKeyFrame = 1;
        return false;
    }
    Player_ParseDataCallBack(pstPort);
    return pstPort->stParseVideoCB.continueFlag() != 0;
}

// A key frame that turns smart coding on or off has a hardware decoder made
// again. This runs before the frame's blocks go to their threads: those
// threads set the port's hardware flags as they make their decoders, and the
// rebuild must reach them with the frame, as their hand-over publishes it.
void RebuildOnUcodeChange(tagPlayerPortS *pstPort) {
    if (pstPort->stCurFrame.lFrameType != 0 || !HwInUse(pstPort, pstPort->stCurFrame.enCodec)) {
        return;
    }
    tagSeiInfoS *pstSei = pstPort->pstSeiInfo;
    if (pstSei != nullptr &&
        (UcodeMode(pstSei->ucUcodeState) == 1) != (UcodeMode(pstSei->ucPrevUcodeState) == 1)) {
        pstPort->decode.bRebuildDecoder = 1;
        pstSei->ucPrevUcodeState = pstSei->ucUcodeState;
    }
}

// Makes the video decoder from the parameter sets the stream's description
// gave, before the stream's first frame. That frame's own sets find the
// decoder made for their size and keep it; other ones make it again, as any
// change of size does.
void PrepareVideoDecoder(tagPlayerPortS *pstPort) {
    const u32 enCodec = pstPort->ulPrepareCodec.exchange(0, std::memory_order_acquire);
    if (pstPort->stVideoCodec.enCodecType == enCodec) {
        return;
    }
    // A copy: the caller may set other sets while the decoder is made.
    std::vector<u8> sets = Player_VideoParamSetsOf(pstPort);
    if (sets.empty()) {
        return;
    }
    PLAYER_CUR_FRAME_S &stCur = pstPort->stCurFrame;
    const PLAYER_CUR_FRAME_S stKept = stCur;
    stCur = PLAYER_CUR_FRAME_S{};
    stCur.pucData = sets.data();
    stCur.ulLen = static_cast<u32>(sets.size());
    stCur.enCodec = enCodec;
    stCur.lFrameType = 0;
    if (Player_FindDecode(enCodec, pstPort, 0) != PLAYER_OK) {
        PLAYER_LOG(PLAYER_LOG_WARN,
                   "Port[%03d] No Video Decoder From The Parameter Sets, Made At The First Frame.",
                   P(pstPort));
    }
    stCur = stKept;
}

void AnalysisFrame(tagPlayerPortS *pstPort) {
    const PLAYER_CUR_FRAME_S &stCur = pstPort->stCurFrame;
    if (pstPort->pstIvaRecord == nullptr) {
        return;
    }
    const u32 ulRet = DataParse(pstPort->pstIvaRecord, stCur.pucData, stCur.ulLen);
    if (ulRet != PLAYER_OK) {
        PLAYER_LOG(PLAYER_LOG_WARN,
                   "Port[%03d] Decode Thread Warning, IVA DataParse Failed, Error:[0x%x].",
                   P(pstPort), ulRet);
    }
    if (pstPort->pstIVAInfo != nullptr) {
        std::memcpy(pstPort->pstIVAInfo, pstPort->pstIvaRecord, PLAYER_IVA_INFO_SIZE);
    }
}

}  // namespace

void *__DecodeThreadEntry(void *pvPort) {
    Player_DecodeLoop(static_cast<tagPlayerPortS *>(pvPort));
    return nullptr;
}

namespace {

enum class DecodeStep { kDone, kEmpty, kFailed };

// One frame of the packet queue through the decode steps, by the holder of
// the port's decode turn.
DecodeStep DecodeOne(tagPlayerPortS *pstPort) {
    if (pstPort->ulPrepareCodec.load(std::memory_order_relaxed) != 0) {
        PrepareVideoDecoder(pstPort);
    }
    // A stream stamped by its source is paced by those stamps, frame by
    // frame below, not by its frame interval.
    if (pstPort->decode.bPace && pstPort->stCurFrame.bSourceClock == 0) {
        Player_WaitForDecodeTime(pstPort);
    }
    pstPort->decode.bPace = false;
    Player_CatchUpLive(pstPort);
    // The receiving stage queued whole frames: this stage only decodes.
    u8 *pucData = nullptr;
    u32 ulLen = 0;
    QUEUE_FRAME_INFO_S stInfo;
    const u32 ulTake = QUEUE_GetFrame(&pstPort->stPacketQueue, &stInfo, &pucData, &ulLen);
    if (ulTake == PLAYER_ERR_QUEUE_EMPTY) {
        // The source's schedule starts again with the next frame.
        pstPort->decode.bClockStarved = 1;
        return DecodeStep::kEmpty;
    }
    if (ulTake != PLAYER_OK) {
        return DecodeStep::kFailed;
    }
    if (stInfo.bPlayEnd != 0) {
        Player_ReportPlayEnd(pstPort, stInfo.ulPlayEndTime);
    }
    if (ulLen == 0) {
        return DecodeStep::kDone;  // the entry carried only the end of the playback
    }
    if (stInfo.bLost != 0) {
        pstPort->bWaitKeyFrame = 1;
    }
    Player_UseFrame(pstPort, stInfo, pucData, ulLen);
    PLAYER_CUR_FRAME_S &stCur = pstPort->stCurFrame;
    const u32 enCodec = stCur.enCodec;
    if (pstPort->bWaitKeyFrame == 1 && (enCodec == CODEC_H264 || enCodec == CODEC_H265)) {
        if (stCur.lFrameType != 0) {
            return DecodeStep::kDone;
        }
        pstPort->bWaitKeyFrame = 0;
    }
    if (pstPort->pstSeiInfo != nullptr) {
        pstPort->pstSeiInfo->ulStripLen = 0;
    }
    if (IsVideo(enCodec)) {
        if (stCur.bSourceClock != 0) {
            Player_WaitForSourceTime(pstPort);
        }
        if (!VideoSideSteps(pstPort, &pstPort->decode.bPace)) {
            return DecodeStep::kDone;
        }
        RebuildOnUcodeChange(pstPort);
        // The block threads read the frame in place: they get it only
        // once it is descrambled and certain to be decoded, and the
        // frame stays until they are done (the wait below), so a frame
        // left out never has its buffer refilled under them.
        Player_CatchBlockInfo(pstPort);
    } else if (enCodec == CODEC_IVA) {
        AnalysisFrame(pstPort);
        return DecodeStep::kDone;
    } else if (enCodec == CODEC_AUDIO_UNKNOWN) {
        // Said once, whether or not the sound is on; its frames go.
        ReportSoundUndecodable(pstPort, "unsupported audio format: the sound is not played");
        return DecodeStep::kDone;
    } else if (Player_DecodeDropsFrame(pstPort, enCodec)) {
        // The PCM record would still hold an old block.
        return DecodeStep::kDone;
    }
    if (BlockMode(pstPort, enCodec)) {
        if (CollectBlocks(pstPort) != PLAYER_OK) {
            return DecodeStep::kDone;
        }
    } else {
        const u32 ulRet = Player_DecodingProcess(enCodec, pstPort, 0);
        if (ulRet != PLAYER_OK && FailureLogged(pstPort, enCodec)) {
            PLAYER_LOG(PLAYER_LOG_WARN,
                       "Port[%03d] Decode Thread Warning, Player_DecodingProcess Failed, "
                       "Error:[0x%x].",
                       P(pstPort), ulRet);
            return DecodeStep::kDone;
        }
    }
    if (pstPort->bAudioReady == 1) {
        if (Player_AudioOptimization(pstPort) == PLAYER_OK) {
            Player_DecodeDataCallBack(pstPort);
        }
        return DecodeStep::kDone;
    }
    // Whether the pushers may decode the open streams themselves goes by
    // how many pixels a second they come to.
    Player_NotePictureRate(pstPort, pstPort->stPicture.ulWidth, pstPort->stPicture.ulHeight,
                           pstPort->stStat.ulFrameRate.load());
    if (pstPort->lRectify == 0 &&
        (!BlockMode(pstPort, enCodec) || JoinBlocksForCallBack(pstPort))) {
        Player_DecodeDataCallBack(pstPort);
        if (pstPort->stDecodeVideoCB.continueFlag() == 0) {
            return DecodeStep::kDone;
        }
    }
    HandOver(pstPort);
    return DecodeStep::kDone;
}

}  // namespace

bool Player_TakeDecodeTurn(tagPlayerPortS *pstPort, bool bWait) {
    PLAYER_DECODE_S &stDec = pstPort->decode;
    std::unique_lock<std::mutex> stLock(stDec.mtxTurn);
    if (bWait) {
        stDec.cvTurn.wait(stLock, [&stDec] { return !stDec.bTurnHeld; });
    } else if (stDec.bTurnHeld) {
        return false;
    }
    stDec.bTurnHeld = true;
    return true;
}

void Player_GiveDecodeTurn(tagPlayerPortS *pstPort) {
    PLAYER_DECODE_S &stDec = pstPort->decode;
    // Told under the lock: a close that waits may free the port once it
    // has the lock back, so nothing of it is touched after the unlock.
    std::lock_guard<std::mutex> stLock(stDec.mtxTurn);
    stDec.bTurnHeld = false;
    stDec.cvTurn.notify_all();
}

void Player_AwaitDecodeTurn(tagPlayerPortS *pstPort) {
    PLAYER_DECODE_S &stDec = pstPort->decode;
    std::unique_lock<std::mutex> stLock(stDec.mtxTurn);
    stDec.cvTurn.wait(stLock, [&stDec] { return !stDec.bTurnHeld; });
}

u32 Player_DecodeLoop(tagPlayerPortS *pstPort) {
    if (pstPort == nullptr) {
        PLAYER_LOG(PLAYER_LOG_ERROR, "Port Not Exist.");
        return PLAYER_ERR_PORT;
    }
    Player_TakeDecodeTurn(pstPort, true);
    // The loop is the port's one packet reader while it runs; anyone else
    // taking packets would get them refused rather than corrupt the queue.
    // (A pusher decoding in its turn holds the claim lent.)
    if (QUEUE_ClaimReader(&pstPort->stPacketQueue) != PLAYER_OK) {
        Player_GiveDecodeTurn(pstPort);
        PLAYER_LOG(PLAYER_LOG_ERROR, "Port[%03d] Packet Queue Already Has A Reader.", P(pstPort));
        return PLAYER_ERR_PARAM;
    }
    PLAYER_LOG(PLAYER_LOG_INFO, "Port[%03d] Start __DecodeThreadEntry Thread Succeed.", P(pstPort));
    JQP_GetTimeOfDay(&pstPort->decode.tvLastDecode, nullptr);
    PLAYER_LOG(PLAYER_LOG_INFO, "Port[%03d] Start Decode......", P(pstPort));
    pstPort->decode.bFormatReported = 0;  // every stream opened is judged anew
    pstPort->decode.bSoundFormatReported = 0;
    pstPort->decode.bTrackReported = 0;
    pstPort->decode.ulSoundFailures = 0;
    pstPort->decode.vecParamSets.clear();
    pstPort->decode.bPace = false;
    pstPort->decode.ulThinDivisor = 100;
    pstPort->decode.ulThinCounter = 0;
    Player_GiveDecodeTurn(pstPort);
    while (pstPort->bDecodeRun.load() != 0) {
        Player_TakeDecodeTurn(pstPort, true);
        const DecodeStep eStep = DecodeOne(pstPort);
        Player_GiveDecodeTurn(pstPort);
        if (eStep == DecodeStep::kEmpty) {
            // Woken by the next frame, a flush or a stop (every stop clears
            // the run flag, then wakes the reader): nothing else happens in
            // the loop while the queue is empty, so an idle or paused stream
            // never wakes it. A pusher that decodes its own frames queues
            // them without a wake.
            QUEUE_WaitPacketWhileRunning(&pstPort->stPacketQueue, pstPort->bDecodeRun);
        } else if (eStep == DecodeStep::kFailed) {
            usleep(kEmptyPollUs);
        }
    }
    Player_TakeDecodeTurn(pstPort, true);
    JQP_MutexLock(&pstPort->stAnalysisLock);
    DataFree(pstPort->decode.pvPictureIva);
    pstPort->decode.pvPictureIva = nullptr;
    JQP_MutexUnlock(&pstPort->stAnalysisLock);
    QUEUE_ReleaseReader(&pstPort->stPacketQueue);
    Player_GiveDecodeTurn(pstPort);
    return PLAYER_OK;
}

bool Player_DecodesHere(tagPlayerPortS *pstPort, bool bTurnHeld) {
    // The decode pacing of modes 1, 3 and 4 sleeps between pictures, and a
    // multi-block picture is waited for by polling: both stay on the
    // decode thread, as does a stopping stream. (The block record is the
    // turn holder's: it is only looked at with the turn.)
    const u32 enMode = pstPort->enFluency;
    if (pstPort->bDecodeRun.load() != 1 || enMode == 1 || enMode == 3 || enMode == 4 ||
        (bTurnHeld && BLOCK_IsActive(pstPort) == 1)) {
        return false;
    }
    // Until the caller takes the pictures or the sound (through the decode
    // callbacks, which the render thread also calls back through), they go
    // to the decode thread: a start hands the packets that came with its
    // reply over before it returns, and its caller sets the callbacks only
    // after that; decoded there and then, the first key frame's picture
    // would be given to nobody.
    return pstPort->stDecodeVideoCB.call().pfnCallBack != nullptr ||
           pstPort->stDecodeAudioCB.call().pfnCallBack != nullptr;
}

void Player_DecodePushedFrames(tagPlayerPortS *pstPort) {
    const u64 ulLent = QUEUE_LendReader(&pstPort->stPacketQueue);
    DecodeStep eStep = DecodeStep::kDone;
    while (eStep == DecodeStep::kDone && Player_DecodesHere(pstPort, true)) {
        eStep = DecodeOne(pstPort);
    }
    QUEUE_ReturnReader(&pstPort->stPacketQueue, ulLent);
    if (eStep != DecodeStep::kEmpty) {
        // What is left (a take that failed, or frames the stream now has its
        // decode thread take) goes to the decode thread, which these frames
        // did not wake.
        QUEUE_WakeReader(&pstPort->stPacketQueue);
    }
}

bool Player_DecodeDropsFrame(const tagPlayerPortS *pstPort, u32 enCodec) {
    return IsAudio(enCodec) && pstPort->bSoundOpen == 0;
}

void Player_WaitForDecodeTime(tagPlayerPortS *pstPort) {
    if (pstPort->ulSpeed == 3 || pstPort->ulSpeed == 4) {
        return;
    }
    const u32 enMode = pstPort->enFluency;
    i32 lLevel = static_cast<i32>(pstPort->ulFluencyLevel);
    if (enMode == 3) {
        lLevel >>= 1;
    } else if (enMode == 4) {
        lLevel *= 20;
    }
    const i32 lInterval = static_cast<i32>(pstPort->stStat.ulFrameIntervalMs);
    const i32 lFrames = static_cast<i32>(pstPort->stPacketQueue.ulFramesInQueue.load());
    if (enMode != 1 && enMode != 4) {
        if (lLevel < lFrames && (lFrames - lLevel) * lInterval > 500) {
            pstPort->decode.bDecodeLate = 1;
            JQP_GetTimeOfDay(&pstPort->decode.tvLastDecode, nullptr);
            return;
        }
        pstPort->decode.bDecodeLate = 0;
    }
    const i32 lUsed = ElapsedMs(pstPort->decode.tvLastDecode);
    i32 lWait = 0;
    if (lUsed < 0) {
        PLAYER_LOG(PLAYER_LOG_WARN,
                   "Port[%03d] Player_WaitForDecodeTime Warning, Used Time:[%d] < 0.", P(pstPort),
                   lUsed);
    } else {
        lWait = lInterval - lUsed;
    }
    if (enMode == 1 || enMode == 3 || enMode == 4) {
        const i32 lWaiting = pstPort->stFrameQueue.ulFramesWaiting.load();
        const i32 lBuffered = lFrames + lWaiting;
        i32 lAdjust = Player_FluencyAdjust(
            lBuffered, lLevel, static_cast<i32>(pstPort->stStat.ulFrameRate), lInterval);
        if (enMode == 4) {
            lAdjust /= 20;
            if (lAdjust < -3) {
                lAdjust += 3;
            } else if (lAdjust > -3 && lAdjust < 0) {
                lAdjust = 0;
            }
        } else if (lLevel / 2 < lBuffered && pstPort->bRenderRun.load() == 1 &&
                   pstPort->bHwOutput.load() == 0 && pstPort->stDecodeVideoCB.continueFlag() == 1) {
            const i32 lNodes = static_cast<i32>(pstPort->stFrameQueue.ulNodeNum);
            const i32 lC = lNodes < lLevel ? lNodes : lLevel;
            if (lWaiting == 0 || lWaiting == 1) {
                lAdjust -= 1;
            } else if (lWaiting == lC - 1) {
                lAdjust += 1;
            } else if (lWaiting == lC) {
                lAdjust += 2;
            }
        }
        lWait += lAdjust;
        if (lWait > 0 && lWait < 1000) {
            usleep(static_cast<useconds_t>(lWait) * 1000);
        }
    }
    JQP_GetTimeOfDay(&pstPort->decode.tvLastDecode, nullptr);
}

void Player_CatchUpLive(tagPlayerPortS *pstPort) {
    // A paced live view (fluency other than 0; a playback runs at 0) shows
    // pictures as they come; one that falls behind them (a slow machine, a
    // burst after a stall) goes on from the newest key picture queued
    // rather than drifting ever further behind the stream. A few frames
    // queued are the decoder's reordering and the sound beside them: the
    // queue is looked through only beyond that, and only for a stream whose
    // frames carry the source's clock (the last one taken did).
    constexpr u32 kFramesBeforeLook = 8;
    constexpr u64 kBehindMax = 500 * 90;  // 90 kHz stamps
    if (pstPort->enFluency == 0 || pstPort->ulSpeed == 3 || pstPort->ulSpeed == 4 ||
        pstPort->stCurFrame.bSourceClock == 0 ||
        pstPort->stPacketQueue.ulFramesInQueue.load() < kFramesBeforeLook) {
        return;
    }
    const u32 ulDropped = QUEUE_SkipToLastKeyPicture(&pstPort->stPacketQueue, kBehindMax, &IsVideo);
    if (ulDropped == 0) {
        return;
    }
    // The source's schedule starts again at the key picture, which is on
    // time by then, however early its frames came.
    pstPort->decode.bClockStarved = 1;
    PLAYER_LOG(PLAYER_LOG_WARN,
               "Port[%03d] Live View Behind The Stream: %u Queued Frames Dropped To The Newest "
               "Key Picture.",
               P(pstPort), ulDropped);
}

i64 Player_SourceClockWaitMs(PLAYER_DECODE_S *pstDecode, i64 llStamp, i64 llNowMs) {
    constexpr i64 kJumpMs = 1000;
    PLAYER_DECODE_S &stDec = *pstDecode;
    if (stDec.bClockSet != 0 && stDec.bClockStarved == 0 && llStamp >= stDec.llClockStamp) {
        const i64 llWait = stDec.llClockWallMs + (llStamp - stDec.llClockStamp) / 90 - llNowMs;
        if (llWait < kJumpMs) {
            return llWait > 0 ? llWait : 0;
        }
    }
    stDec.bClockSet = 1;
    stDec.bClockStarved = 0;
    stDec.llClockStamp = llStamp;
    stDec.llClockWallMs = llNowMs;
    return 0;
}

void Player_WaitForSourceTime(tagPlayerPortS *pstPort) {
    // The catch-up by skipping pictures belongs to the interval pacing.
    pstPort->decode.bDecodeLate = 0;
    const i64 llNow = std::chrono::duration_cast<std::chrono::milliseconds>(
                          std::chrono::steady_clock::now().time_since_epoch())
                          .count();
    const i64 llWait = Player_SourceClockWaitMs(
        &pstPort->decode, static_cast<i64>(pstPort->stCurFrame.u64TimeStamp), llNow);
    if (llWait > 0 && pstPort->enFluency != 0 && pstPort->ulSpeed != 3 && pstPort->ulSpeed != 4) {
        usleep(static_cast<useconds_t>(llWait) * 1000);
    }
}

i32 Player_FluencyAdjust(i32 lBuffered, i32 lTarget, i32 lFrameRate, i32 lInterval) {
    if (lFrameRate == 0 || lInterval == 0) {
        lFrameRate = 25;
        lInterval = 40;
    }
    i32 lD = (lTarget - lBuffered) * lInterval;
    const i32 lAbs = lD < 0 ? -lD : lD;
    if (lAbs >= 1 && lAbs <= 24) {
        lD = lD < 0 ? -1 : 1;
    } else {
        lD /= 25;
    }
    if (lD > 0 && lFrameRate < 5) {
        return -lInterval;
    }
    return lD;
}

u32 Player_StatisticsTimestamp(tagPlayerPortS *pstPort) {
    PLAYER_STAT_S &stStat = pstPort->stStat;
    const PLAYER_CUR_FRAME_S &stCur = pstPort->stCurFrame;
    if (stCur.lFrameType == 0) {
        if (stCur.enCodec == CODEC_H264) {
            tagH264SpsInfoS stSps;
            std::memset(&stSps, 0, sizeof(stSps));
            DSP_H264_PreParse(stCur.pucData, stCur.ulLen, &stSps);
            if (stSps.usFrameRate >= 1 && stSps.usFrameRate <= 120) {
                stStat.ulFrameRate = stSps.usFrameRate;
                stStat.bRateFromStream = 1;
            }
            if (stSps.usWidth != 0 && stSps.usHeight != 0) {
                if (stSps.usWidth != stStat.ulSpsWidth || stSps.usHeight != stStat.ulSpsHeight) {
                    pstPort->decode.bRebuildDecoder = 1;
                    stStat.ulSpsWidth = stSps.usWidth;
                    stStat.ulSpsHeight = stSps.usHeight;
                    stStat.ulSpsRefNum = 1;
                }
                stStat.ulDispWidth = stSps.usDispWidth;
                stStat.ulDispHeight = stSps.usDispHeight;
            } else if (stSps.ulStatus == 255) {
                PLAYER_LOG(PLAYER_LOG_ERROR,
                           "Port[%03d] Player_StatisticsTimestamp Fail, DSP_H264_PreParse Fail",
                           P(pstPort));
                return 1;
            }
        } else if (stCur.enCodec == CODEC_H265) {
            tagH265SpsInfoS stSps;
            std::memset(&stSps, 0, sizeof(stSps));
            DSP_H265_PreParse(stCur.pucData, stCur.ulLen, &stSps);
            if (stSps.ulUnitsInTick != 0 && stSps.ulTimeScale != 0 &&
                stSps.ulTimeScale / stSps.ulUnitsInTick != 0) {
                stStat.ulFrameRate = stSps.ulTimeScale / stSps.ulUnitsInTick;
                stStat.bRateFromStream = 1;
            }
            if (stSps.ulWidth != 0 && stSps.ulHeight != 0 &&
                (stSps.ulWidth != stStat.ulSpsWidth || stSps.ulHeight != stStat.ulSpsHeight)) {
                pstPort->decode.bRebuildDecoder = 1;
                stStat.ulSpsWidth = stSps.ulWidth;
                stStat.ulSpsHeight = stSps.ulHeight;
                stStat.ulSpsRefNum = stSps.ulPicBuffering;
                stStat.ulDispWidth = stSps.ulWidth;
                stStat.ulDispHeight = stSps.ulHeight;
            }
        } else if (stCur.enCodec == CODEC_JPEG) {
            stStat.bRateFromStream = 0;
        }
        tagCodecS &stCodec = pstPort->stVideoCodec;
        if (stCodec.bDefaultSize == 1 && pstPort->stPicture.ulWidth != 0 &&
            pstPort->stPicture.ulHeight != 0) {
            stStat.ulSpsWidth = pstPort->stPicture.ulWidth;
            stStat.ulSpsHeight = pstPort->stPicture.ulHeight;
            stStat.ulDispWidth = stStat.ulSpsWidth;
            stStat.ulDispHeight = stStat.ulSpsHeight;
            stCodec.bDefaultSize = 0;
            pstPort->decode.bRebuildDecoder = 1;
            PLAYER_LOG(PLAYER_LOG_INFO, "Port[%03d] Used default size, need rebuild(%d * %d)",
                       P(pstPort), static_cast<int>(stStat.ulSpsWidth),
                       static_cast<int>(stStat.ulSpsHeight));
        }
    }
    if (stStat.bRateFromStream == 1) {
        stStat.ulFrameIntervalMs = stStat.ulFrameRate == 0 ? 0 : 1000 / stStat.ulFrameRate;
        pstPort->ulFileFrameRate.store(stStat.ulFrameRate.load());
        return PLAYER_OK;
    }
    if (stStat.u64LastTimeStamp == 0) {
        stStat.u64LastTimeStamp = stCur.u64TimeStamp;
        return PLAYER_OK;
    }
    const u32 ulDiff = static_cast<u32>(stCur.u64TimeStamp - stStat.u64LastTimeStamp);
    if (ulDiff != 0) {
        u32 ulInterval = ulDiff / 90;
        if (ulInterval == 0) {
            ulInterval = 40;
        } else if (ulInterval > 500 && ulInterval != 1000) {
            ulInterval = stStat.ulFrameRate == 0 ? 40 : 1000 / stStat.ulFrameRate;
        }
        // A frame rate above 1000 would give an interval of 0.
        if (ulInterval == 0) {
            ulInterval = 1;
        }
        stStat.ulFrameIntervalMs = ulInterval;
        stStat.ulFrameRate = 1000 / ulInterval;
        stStat.u64LastTimeStamp = stCur.u64TimeStamp;
    }
    return PLAYER_OK;
}

u32 Player_CreateVideoDecoder(tagPlayerPortS *pstPort, i32 lBlockIndex) {
    PLAYER_CUR_FRAME_S &stCur = pstPort->stCurFrame;
    tagCodecS *pstCodec = VideoCodecOf(pstPort, lBlockIndex);
    const u32 enCodec = stCur.enCodec;
    void *pvParam = nullptr;
    tagCodecCreateParamS stParam;
    std::memset(&stParam, 0, sizeof(stParam));
    if (enCodec != CODEC_JPEG) {
        if (FE_IsFishEyeWorkOn(pstPort) == 1) {
            pstPort->bGpu264Used = 0;
            pstPort->bGpu265Used = 0;
        } else {
            u32 aulSwitch[2] = {0, 0};
            CODE_GetHwDecAbility(aulSwitch);
            pstPort->bGpu264Used = aulSwitch[0] == 1 ? 1 : 0;
            pstPort->bGpu265Used = aulSwitch[1] == 1 ? 1 : 0;
        }
        pstCodec->bGpu264 = pstPort->bGpu264Used;
        pstCodec->bGpu265 = pstPort->bGpu265Used;
        stCur.ulWidth = pstPort->stStat.ulSpsWidth;
        stCur.ulHeight = pstPort->stStat.ulSpsHeight;
        stCur.ulFrameRate = pstPort->stStat.ulFrameRate;
        stCur.ulRefNum = pstPort->stStat.ulSpsRefNum;
        stCur.bOneFrame = pstPort->bOneFrameMode;
        const bool bHw = (enCodec == CODEC_H264 && pstPort->bGpu264Used == 1) ||
                         (enCodec == CODEC_H265 && pstPort->bGpu265Used == 1);
        if (bHw) {
            pstCodec->ulSmartHint = pstPort->ulPort;
            PLAYER_LOG(
                PLAYER_LOG_INFO, "Port[%03d] Player_FindDecode info, Used GPU Decord Hwnd :%d",
                P(pstPort),
                static_cast<int>(static_cast<u32>(reinterpret_cast<uintptr_t>(pstPort->hPlayWnd))));
            pvParam = pstPort->hPlayWnd;
        } else {
            pstPort->bGpu264Used = 0;
            pstPort->bGpu265Used = 0;
            pstCodec->bGpu264 = 0;
            pstCodec->bGpu265 = 0;
            PLAYER_LOG(PLAYER_LOG_INFO, "Port[%03d] Player_FindDecode info, Used CPU Decord",
                       P(pstPort));
            stParam.bOneFrame = stCur.bOneFrame;
            stParam.ulWidth = stCur.ulWidth;
            stParam.ulHeight = stCur.ulHeight;
            // The H.264 decoder takes the size only to choose its thread
            // count, whose rule speaks of displayed sizes; the H.265 decoder
            // sizes its picture buffers from it and keeps the coded size.
            const PLAYER_STAT_S &stStat = pstPort->stStat;
            if (enCodec == CODEC_H264 && stStat.ulDispWidth != 0 && stStat.ulDispHeight != 0) {
                stParam.ulWidth = stStat.ulDispWidth;
                stParam.ulHeight = stStat.ulDispHeight;
            }
            stParam.ulFrameRate = stCur.ulFrameRate;
            stParam.ulRefNum = stCur.ulRefNum;
            stParam.bLive = pstPort->enStreamKind == PLAYER_STREAM_INPUT ? 1 : 0;
            pvParam = &stParam;
        }
    }
    const u32 ulRet = CODE_CreateCode(CODEC_MODE_DECODER, enCodec, pvParam, pstCodec);
    if (pstCodec == &pstPort->stVideoCodec) {
        Player_PublishHwDecoder(pstPort);
    }
    if (ulRet != PLAYER_OK) {
        PLAYER_LOG(PLAYER_LOG_ERROR,
                   "Port[%03d] Player_CreateVideoDecoder Payload[%d] Fail, Error:[0x%x]",
                   P(pstPort), static_cast<int>(enCodec), ulRet);
        return ulRet;
    }
    PLAYER_LOG(PLAYER_LOG_INFO, "Port[%03d] Create Video Decoder Success, Payload:[%d]", P(pstPort),
               static_cast<int>(enCodec));
    return PLAYER_OK;
}

void Player_DestroyVideoDecoder(tagPlayerPortS *pstPort, i32 lBlockIndex) {
    JQP_MutexLock(&pstPort->stVideoDecoderLock);
    if (pstPort->bGpu264Used != 0 || pstPort->bGpu265Used != 0) {
        pstPort->bHwOutput.store(0);
    }
    tagCodecS *pstCodec = VideoCodecOf(pstPort, lBlockIndex);
    if (pstCodec == &pstPort->stVideoCodec) {
        // The render thread must not go on taking the port for a hardware
        // decoder's once that decoder is gone.
        pstPort->bHwDecoder.store(0);
    }
    CODE_FreeCode(pstCodec);
    tagDecodedFrameS *pstPic = PictureOf(pstPort, lBlockIndex);
    // A block decoder's picture is its own entry of the block table, which
    // pointed into the decoder just freed; the whole picture is the decode
    // thread's.
    if (BLOCK_GetCodec(pstPort, lBlockIndex) != nullptr && pstPic->bBlockMode == 1 &&
        pstPic->pstBlockTab != nullptr) {
        tagBlockPicS &stBlockPic = pstPic->pstBlockTab[lBlockIndex];
        pthread_mutex_lock(&stBlockPic.stLock);
        for (int i = 0; i < 3; ++i) {
            stBlockPic.pucPlane[i] = nullptr;
        }
        stBlockPic.ulWidth = 0;
        stBlockPic.ulHeight = 0;
        pthread_mutex_unlock(&stBlockPic.stLock);
        JQP_MutexUnlock(&pstPort->stVideoDecoderLock);
        return;
    }
    for (int i = 0; i < 3; ++i) {
        pstPic->pucPlane[i] = nullptr;
    }
    pstPic->ulWidth = 0;
    pstPic->ulHeight = 0;
    pstPic->hPixelBuffer = nullptr;
    pstPic->enPicKind = 0;
    JQP_MutexUnlock(&pstPort->stVideoDecoderLock);
}

void Player_PublishHwDecoder(tagPlayerPortS *pstPort) {
    const u64 enType = pstPort->stVideoCodec.enCodecType;
    const bool bHw = (pstPort->bGpu264Used != 0 && enType == CODEC_H264) ||
                     (pstPort->bGpu265Used != 0 && enType == CODEC_H265);
    pstPort->bHwDecoder.store(bHw ? 1 : 0);
}

u32 Player_FindDecode(u32 enCodec, tagPlayerPortS *pstPort, i32 lBlockIndex) {
    if (IsVideo(enCodec)) {
        BlockThreadLock stLock(pstPort, lBlockIndex);
        const u32 ulStat = Player_StatisticsTimestamp(pstPort);
        if (ulStat != PLAYER_OK) {
            return ulStat;
        }
        tagCodecS *pstCodec = VideoCodecOf(pstPort, lBlockIndex);
        const tagDecodedFrameS *pstPic = PictureOf(pstPort, lBlockIndex);
        const bool bHw = pstPort->bGpu264Used != 0 || pstPort->bGpu265Used != 0;
        if (pstCodec->enCodecType != enCodec || pstPort->decode.bRebuildDecoder == 1 ||
            (bHw && (pstPic->ulWidth != pstCodec->ulHwWidth ||
                     pstPic->ulHeight != pstCodec->ulHwHeight))) {
            Player_DestroyVideoDecoder(pstPort, lBlockIndex);
            PLAYER_LOG(
                PLAYER_LOG_INFO,
                "Port[%03d] Player_FindDecode Info, Player_CreateVideoDecoder(payload:%d) Failed",
                P(pstPort), static_cast<int>(enCodec));
            const u32 ulRet = Player_CreateVideoDecoder(pstPort, lBlockIndex);
            if (ulRet != PLAYER_OK) {
                PLAYER_LOG(
                    PLAYER_LOG_ERROR,
                    "Port[%03d] Player_FindDecode Failed, Player_CreateVideoDecoder(Payload:%d) "
                    "Failed, Error(%d)",
                    P(pstPort), static_cast<int>(enCodec), static_cast<int>(ulRet));
                return ulRet;
            }
            if (pstCodec == &pstPort->stVideoCodec) {
                pstPort->decode.bDecoderFresh = 1;
            }
            if (BLOCK_IsActive(pstPort) == 1) {
                const u32 ulStatus = BLOCK_CheckDecStatus(pstPort);
                if (ulStatus == PLAYER_OK || ulStatus == PLAYER_ERR_NO_OUTPUT) {
                    pstPort->decode.bRebuildDecoder = 0;
                }
            } else {
                pstPort->decode.bRebuildDecoder = 0;
            }
        }
        return PLAYER_OK;
    }
    if (IsAudio(enCodec)) {
        tagCodecS &stCodec = pstPort->decode.stAudioCodec;
        if (stCodec.enCodecType == enCodec) {
            return PLAYER_OK;
        }
        CODE_FreeCode(&stCodec);
        const u32 ulRet = CODE_CreateCode(CODEC_MODE_DECODER, enCodec, nullptr, &stCodec);
        // A decoder made again after every failed frame is logged once.
        const bool bLog = pstPort->decode.ulSoundFailures == 0;
        if (ulRet != PLAYER_OK) {
            if (bLog) {
                PLAYER_LOG(PLAYER_LOG_ERROR, "CODE_CreateCode Payload[%d] Failed, Error:[0x%x].",
                           static_cast<int>(enCodec), ulRet);
            }
            return ulRet;
        }
        if (bLog) {
            PLAYER_LOG(PLAYER_LOG_ERROR, "Port[%03d] Create Audio Decoder Success, Payload:[%d].",
                       P(pstPort), static_cast<int>(enCodec));
        }
        return PLAYER_OK;
    }
    if (enCodec == CODEC_IVA) {
        return PLAYER_OK;
    }
    return PLAYER_ERR_NOT_SUPPORT;
}

u32 Player_DecodingProcess(u32 enCodec, tagPlayerPortS *pstPort, i32 lBlockIndex) {
    if (pstPort == nullptr) {
        return 1;
    }
    // A picture that failed breaks the pictures after it until the next key
    // frame; a sound frame that failed breaks nothing but itself, so it must
    // not blank the picture or rebuild the video decoder.
    const bool bVideo = IsVideo(enCodec);
    const bool bSound = IsAudio(enCodec);
    if (!bVideo && !bSound && enCodec != CODEC_IVA) {
        // A track of a codec the player has no decoder for (pictures in
        // another codec than H.264, H.265 and JPEG): nothing of it will be
        // shown. Said once, as pictures that cannot be shown are; its
        // frames go without a line each.
        if (pstPort->decode.bTrackReported == 0) {
            pstPort->decode.bTrackReported = 1;
            const u32 ulSend =
                SendReport(pstPort->ulPort, PLAYER_MSG_CODE_UNSUPPORTED_FORMAT,
                           "unsupported video codec: only H.264, H.265 and JPEG are shown");
            PLAYER_LOG(PLAYER_LOG_ERROR,
                       "Port[%03d] Player_DecodingProcess: No Decoder For Payload[%d], "
                       "Report:[0x%x].",
                       P(pstPort), static_cast<int>(enCodec), ulSend);
        }
        return 1;
    }
    const bool bOwnSets = !bVideo || NoteParamSets(pstPort, lBlockIndex);
    u32 ulRet = Player_FindDecode(enCodec, pstPort, lBlockIndex);
    if (ulRet != PLAYER_OK) {
        if (ulRet != PLAYER_ERR_NOT_SUPPORT && bVideo) {
            MarkPictureBroken(pstPort, lBlockIndex, false);
        }
        if (bSound) {
            NoteSoundFailure(pstPort);
        }
        if (FailureLogged(pstPort, enCodec)) {
            PLAYER_LOG(PLAYER_LOG_ERROR,
                       "Port[%03d] Player_DecodingProcess: Player_FindDecode Failed, Error:[0x%x].",
                       P(pstPort), ulRet);
        }
        return 1;
    }
    if (bVideo && lBlockIndex == 0 && BLOCK_IsActive(pstPort) != 1 &&
        pstPort->decode.bDecoderFresh != 0) {
        pstPort->decode.bDecoderFresh = 0;
        if (!bOwnSets) {
            FeedKnownParamSets(pstPort);
        }
    }
    ulRet = Player_Decoder(&pstPort->stCurFrame, pstPort, lBlockIndex);
    bool bGpuRetry = false;
    {
        // The blocks of one picture decode at once and share the port's
        // flags: each block thread reads and sets them under the block
        // record's mutex.
        BlockThreadLock stLock(pstPort, lBlockIndex);
        if (ulRet == PLAYER_OK) {
            // A picture shown again: a refusal after it is said again. A
            // sound frame says nothing of the pictures.
            if (bVideo) {
                pstPort->decode.bFormatReported = 0;
            } else {
                pstPort->decode.ulSoundFailures = 0;
            }
            return PLAYER_OK;
        }
        if (ulRet == PLAYER_ERR_UNSUPPORTED_FORMAT) {
            // The decoder's limits stay; what is said is that nothing will be
            // shown and why, once, rather than an endless silent retry.
            if (pstPort->decode.bFormatReported == 0) {
                pstPort->decode.bFormatReported = 1;
                const u32 ulSend =
                    SendReport(pstPort->ulPort, PLAYER_MSG_CODE_UNSUPPORTED_FORMAT,
                               "unsupported picture format: only 8-bit 4:2:0 is shown");
                PLAYER_LOG(
                    PLAYER_LOG_ERROR,
                    "Port[%03d] Player_DecodingProcess: Unsupported Picture Format, Payload[%d], "
                    "Report:[0x%x].",
                    P(pstPort), static_cast<int>(enCodec), ulSend);
            }
            pstPort->decode.bRebuildDecoder = 1;
            pstPort->bWaitKeyFrame = 1;
            return 1;
        }
        const u32 ulMode = PortUcodeMode(pstPort);
        bGpuRetry = pstPort->bGpu265Used != 0 && enCodec == CODEC_H265 &&
                    pstPort->stCurFrame.lFrameType == 0 && (ulMode == 1 || ulMode == 2);
        if (bGpuRetry) {
            pstPort->decode.bRebuildDecoder = 1;
        }
    }
    if (bGpuRetry) {
        ulRet = Player_FindDecode(enCodec, pstPort, lBlockIndex);
        if (ulRet != PLAYER_OK) {
            MarkPictureBroken(pstPort, lBlockIndex, false);
            PLAYER_LOG(
                PLAYER_LOG_ERROR,
                "Port[%03d] Player_DecodingProcess: H265 GPU Find Decode Failed, Error:[0x%x].",
                P(pstPort), ulRet);
            return 1;
        }
        ulRet = Player_Decoder(&pstPort->stCurFrame, pstPort, lBlockIndex);
        if (ulRet == PLAYER_OK || ulRet == PLAYER_ERR_NO_OUTPUT) {
            return PLAYER_OK;
        }
        PLAYER_LOG(PLAYER_LOG_ERROR,
                   "Port[%03d] Player_DecodingProcess: H265 GPU Decoder Failed, Error:[0x%x].",
                   P(pstPort), ulRet);
        return 1;
    }
    if (ulRet == PLAYER_ERR_NO_OUTPUT) {
        return ulRet;
    }
    if (bSound) {
        NoteSoundFailure(pstPort);
    }
    if (FailureLogged(pstPort, enCodec)) {
        PLAYER_LOG(PLAYER_LOG_ERROR,
                   "Port[%03d] Player_DecodingProcess: Decoder Failed, Error:[0x%x].", P(pstPort),
                   ulRet);
    }
    if (bVideo) {
        MarkPictureBroken(pstPort, lBlockIndex, true);
    }
    return 1;
}

u32 Player_Decoder(PLAYER_CUR_FRAME_S *pstFrame, tagPlayerPortS *pstPort, i32 lBlockIndex) {
    const u32 enCodec = pstFrame->enCodec;
    const u32 ulStrip = pstPort->pstSeiInfo == nullptr ? 0 : pstPort->pstSeiInfo->ulStripLen;
    tagCodecInputS stIn;
    std::memset(&stIn, 0, sizeof(stIn));
    stIn.pucData = const_cast<u8 *>(pstFrame->pucData);
    stIn.ulLen = pstFrame->ulLen;
    stIn.lFrameType = pstFrame->lFrameType;
    stIn.u64TimeStamp = pstFrame->u64TimeStamp;
    if (ulStrip <= stIn.ulLen) {
        stIn.pucData += ulStrip;
        stIn.ulLen -= ulStrip;
    }
    const bool bBlock = BLOCK_IsActive(pstPort) == 1 && IsVideo(enCodec);
    if (bBlock) {
        u32 ulOffset = 0;
        u32 ulLen = 0;
        if (BLOCK_GetSlice(pstPort, lBlockIndex, &ulOffset, &ulLen) == PLAYER_OK &&
            static_cast<u64>(ulOffset) + ulLen <= pstFrame->ulLen) {
            stIn.pucData = const_cast<u8 *>(pstFrame->pucData) + ulOffset;
            stIn.ulLen = ulLen;
        }
    }
    if (IsVideo(enCodec)) {
        tagCodecS *pstCodec = VideoCodecOf(pstPort, lBlockIndex);
        tagDecodedFrameS *pstPic = PictureOf(pstPort, lBlockIndex);
        tagSeiInfoS *pstSei = pstPort->pstSeiInfo;
        {
            BlockThreadLock stLock(pstPort, lBlockIndex);
            if (pstSei != nullptr && (pstSei->ulFlags & SEI_FLAG_UCODE) != 0) {
                if ((pstSei->ucUcodeState & kUcodeFlagBit) == 0) {
                    pstCodec->bDropNext = 1;
                }
                pstCodec->ulSmartHint = 1;
                pstSei->ulFlags &= ~SEI_FLAG_UCODE;
            }
        }
        const u32 ulRet = CODE_Decoder(pstCodec, &stIn, 0, pstPic, lBlockIndex);
        if (ulRet != PLAYER_OK) {
            if (ulRet != PLAYER_ERR_NO_OUTPUT) {
                PLAYER_LOG(PLAYER_LOG_ERROR, "Port [%03d] CODE_Decoder Failed, Error(0x%x)",
                           P(pstPort), ulRet);
            }
            return ulRet;
        }
        const bool bOwnBlock =
            bBlock && pstPic->bBlockMode == 1 && pstPic->pstBlockTab != nullptr && lBlockIndex >= 0;
        const u32 ulW = bOwnBlock ? pstPic->pstBlockTab[lBlockIndex].ulWidth : pstPic->ulWidth;
        const u32 ulH = bOwnBlock ? pstPic->pstBlockTab[lBlockIndex].ulHeight : pstPic->ulHeight;
        if (ulW != pstCodec->ulHwWidth || ulH != pstCodec->ulHwHeight) {
            BlockThreadLock stLock(pstPort, lBlockIndex);
            if (static_cast<u64>(ulW) > static_cast<u64>(ulH) * 10 ||
                static_cast<u64>(ulH) > static_cast<u64>(ulW) * 10) {
                PLAYER_LOG(PLAYER_LOG_WARN,
                           "Port[%03d] CODE_Decoder Warning, Pic Width:[%d] Height:[%d] Unusual.",
                           P(pstPort), static_cast<int>(pstPort->stPicture.ulWidth),
                           static_cast<int>(pstPort->stPicture.ulHeight));
                return PLAYER_ERR_NO_OUTPUT;
            }
            char szText[64];
            std::snprintf(szText, sizeof(szText), "width:%d&height:%d", static_cast<int>(ulW),
                          static_cast<int>(ulH));
            const u32 ulSend = SendReport(pstPort->ulPort, PLAYER_MSG_CODE_RESOLUTION, szText);
            if (ulSend == PLAYER_OK) {
                PLAYER_LOG(
                    PLAYER_LOG_INFO,
                    "Port[%03d] Player_Decoder Success, Pic Resolution:[%d * %d], Payload[%d].",
                    P(pstPort), static_cast<int>(ulW), static_cast<int>(ulH),
                    static_cast<int>(enCodec));
            } else {
                PLAYER_LOG(PLAYER_LOG_WARN,
                           "Port[%03d] Player_Decoder Warning, Send Report Failed, Error:[0x%x].",
                           P(pstPort), ulSend);
            }
            if (HwInUse(pstPort, enCodec)) {
                PLAYER_LOG(PLAYER_LOG_INFO,
                           "Port[%03d] Player_Decoder, GPU Decode Mode: Pic Size Changed.",
                           P(pstPort));
            } else {
                pstCodec->ulHwWidth = ulW;
                pstCodec->ulHwHeight = ulH;
            }
        }
        if (!bBlock) {
            pstPort->bAudioReady = 0;
        }
        return PLAYER_OK;
    }
    if (IsAudio(enCodec)) {
        if (pstPort->bSoundOpen == 0) {
            return PLAYER_ERR_NO_OUTPUT;
        }
        const u32 ulRet =
            CODE_Decoder(&pstPort->decode.stAudioCodec, &stIn, 0, &pstPort->stWave, 0);
        // Only the first failure of a run is logged (NoteSoundFailure).
        const bool bLog = pstPort->decode.ulSoundFailures == 0;
        if (ulRet == PLAYER_ERR_AUDIO_DECODE) {
            if (bLog) {
                PLAYER_LOG(PLAYER_LOG_ERROR, "Port [%03d] CODE_Decoder Failed, Error(0x%x)",
                           P(pstPort), ulRet);
            }
            CODE_FreeCode(&pstPort->decode.stAudioCodec);
            return ulRet;
        }
        if (ulRet != PLAYER_OK) {
            if (ulRet != PLAYER_ERR_NO_OUTPUT && bLog) {
                PLAYER_LOG(PLAYER_LOG_ERROR, "Port [%03d] CODE_Decoder Failed, Error(0x%x)",
                           P(pstPort), ulRet);
            }
            return ulRet;
        }
        pstPort->bAudioReady = 1;
        return PLAYER_OK;
    }
    return PLAYER_OK;
}

void Player_AttachIvaData(tagPlayerPortS *pstPort) {
    DataFree(pstPort->decode.pvPictureIva);
    pstPort->decode.pvPictureIva =
        pstPort->pstIvaRecord == nullptr
            ? nullptr
            : DataCopy(pstPort->stStat.ulFrameRate, pstPort->pstIvaRecord, IVA_COPY_DISPLAY);
    if (pstPort->decode.pvPictureIva == nullptr) {
        pstPort->decode.pvPictureIva =
            pstPort->pstSeiInfo == nullptr
                ? nullptr
                : DataCopy(pstPort->stStat.ulFrameRate, &pstPort->pstSeiInfo->stIvaInfo,
                           IVA_COPY_DISPLAY);
    }
}
