/*
 * Plays a media file on a player port with one thread per open file. Each pass of that thread
 * reads a frame, may queue it for recording, runs the parse callback, decodes it, hands the
 * picture to the render queue and sleeps until the next picture is due. Pause, speed and seek
 * calls do not touch the reader: they store atomics on the port, which the thread picks up on its
 * next pass. Play time goes the other way, packed with its result code into one atomic. Opening
 * fills in the port before it starts the thread, and closing joins the thread before it frees
 * anything the thread uses. Speed codes are shared with network and pushed streams, which accept
 * fewer of them.
 */
#include "player/core/module_fileplay.h"

#include <unistd.h>

#include <climits>
#include <cstdint>
#include <cstring>
#include <new>

#include "player/core/com_report.h"
#include "player/core/module_decode.h"
#include "player/core/module_render.h"
#include "player/core/net_recv.h"
#include "player/core/module_block.h"
#include "player/core/module_iva.h"
#include "player/core/module_record.h"
#include "player/formats/mp4_parse.h"

namespace {

// A paused thread sleeps this long per pass, so a resume, seek or close can take up to about 50 ms
// to be noticed.
constexpr useconds_t kPausePollUs = 50 * 1000;
constexpr useconds_t kFullRetryUs = 10 * 1000;
constexpr useconds_t kBlockPollUs = 2 * 1000;
// Layout: tag at 0, codec at 4, frame type at 8, four zero bytes at 12 and the 64-bit timestamp at
// 16, which makes 24 bytes.
constexpr u32 kRecordHeadSize = 24;
constexpr u32 kAdtsSize = 7;
constexpr u32 kAdtsMaxLen = 0x1FFF;  // the 13-bit frame length of the header
// Marks that no earlier key frame timestamp is known, so that no gap is computed from it.
constexpr u32 kNoKeyTs = 0xFFFFFFFFU;
constexpr i32 kNoSeek = -1;
// Result code of Player_CurPlayTime for a stream without a play time yet; it is not a time value.
constexpr u32 kNoPlayTime = 1;

int P(const tagPlayerPortS *pstPort) { return static_cast<int>(pstPort->ulPort); }

bool IsVideo(u32 enCodec) {
    return enCodec == CODEC_H264 || enCodec == CODEC_JPEG || enCodec == CODEC_H265;
}

bool IsAvc(u32 enCodec) { return enCodec == CODEC_H264 || enCodec == CODEC_H265; }

// Usage is tracked per codec: a port that decodes H264 in hardware still takes the software path
// for H265 unless that flag is set too.
bool HwInUse(const tagPlayerPortS *pstPort, u32 enCodec) {
    return (pstPort->bGpu264Used != 0 && enCodec == CODEC_H264) ||
           (pstPort->bGpu265Used != 0 && enCodec == CODEC_H265);
}

// Takes bits 1 and 2 and ignores the rest: 0x02 and 0x03 both give 1, 0x04 gives 2.
u32 UcodeMode(u8 ucState) { return (ucState >> 1) & 0x3; }

tagPlayerPortS *PortOrLog(u32 ulPort) {
    tagPlayerPortS *pstPort = Player_GetPort(ulPort);
    if (pstPort == nullptr) {
        PLAYER_LOG(PLAYER_LOG_ERROR, "Get Port[%03d] Failed.", static_cast<int>(ulPort));
    }
    return pstPort;
}

// Both conditions are needed because opening sets pstFilePlay before the thread starts but
// bFilePlay only once it runs, so control calls are refused until the open has succeeded.
bool IsFilePort(const tagPlayerPortS *pstPort) {
    return pstPort->bFilePlay == 1 && pstPort->pstFilePlay != nullptr;
}

// Run by the reader's one user after it moved the reader.
void PublishPlayTime(tagFilePlayS *pstPlay) {
    u32 ulSeconds = 0;
    const u32 ulRet = File_GetPlayTime(&pstPlay->stFile, &ulSeconds);
    // Result code and seconds share one 64-bit word, so another thread can never pair the code of
    // one read with the time of another. Code 0 with 75 seconds is stored as 0x4B.
    pstPlay->ullPlayTime.store(static_cast<u64>(ulRet) << 32 | ulSeconds,
                               std::memory_order_release);
}

// One row of the speed tables: the frame control and how the factor is formed.
enum FactorKind { FIXED, PORT_RATE, FILE_RATE };
struct SpeedRow {
    u32 ulCode;
    u32 ulFrameCtrl;
    FactorKind enKind;
    float fValue;  // the factor, or the divisor of the rate
    bool bNet;     // also accepted for network and pushed streams
};

// In the FIXED rows the factor stretches the frame interval, so a larger value plays slower: at 25
// fps the interval is 40 ms, which code 0 turns into 160 ms and code 4 into 10 ms times 1, that is
// 0.25 of it. Rows are found by code, not by position, which is why 26 and 27 may stand beside the
// codes they extend.
constexpr SpeedRow kSpeedRows[] = {
    {0, FILE_CTRL_PLAY, FIXED, 4.0F, true},
    {1, FILE_CTRL_PLAY, FIXED, 2.0F, true},
    {2, FILE_CTRL_PLAY, FIXED, 1.0F, true},
    {3, FILE_CTRL_PLAY, FIXED, 0.5F, true},
    {4, FILE_CTRL_PLAY, FIXED, 0.25F, true},
    {5, FILE_CTRL_PLAY, FIXED, 0.125F, true},
    {6, FILE_CTRL_PLAY, FIXED, 0.0625F, true},
    {9, FILE_CTRL_PLAY_FAST, FIXED, 0.25F, false},
    {10, FILE_CTRL_PLAY_FAST, FIXED, 0.5F, false},
    {11, FILE_CTRL_PLAY_FAST, FIXED, 1.0F, false},
    {12, FILE_CTRL_PLAY_FAST, FIXED, 2.0F, false},
    {13, FILE_CTRL_PLAY_FAST, FIXED, 4.0F, false},
    {14, FILE_CTRL_KEY_ONLY, PORT_RATE, 2.0F, true},
    {15, FILE_CTRL_KEY_ONLY, FILE_RATE, 4.0F, true},
    {16, FILE_CTRL_KEY_ONLY, FILE_RATE, 8.0F, true},
    {17, FILE_CTRL_KEY_ONLY, FILE_RATE, 16.0F, true},
    {26, FILE_CTRL_KEY_ONLY, FILE_RATE, 32.0F, true},
    {18, FILE_CTRL_PLAY_PACED, PORT_RATE, 2.0F, false},
    {19, FILE_CTRL_PLAY_PACED, PORT_RATE, 4.0F, false},
    {20, FILE_CTRL_PLAY_PACED, PORT_RATE, 8.0F, false},
    {21, FILE_CTRL_PLAY_PACED, PORT_RATE, 16.0F, false},
    {27, FILE_CTRL_PLAY_PACED, PORT_RATE, 32.0F, false},
};

// Separates two errors: a code up to 35 without a usable row, such as 25, is "not supported",
// while 36 and above is a bad parameter.
constexpr u32 kMaxSpeedCode = 35;

// The rate the speed tables call the file rate: the open file's, or for a
// stream the rate its decode thread measured.
u32 FileRateOf(const tagPlayerPortS *pstPort) {
    if (pstPort->pstFilePlay != nullptr) {
        const i32 lRate = pstPort->pstFilePlay->stFile.lFrameRate;
        // The file rate is signed, and casting a negative one would give a huge rate, so it is
        // reported as 0.
        return lRate > 0 ? static_cast<u32>(lRate) : 0;
    }
    return pstPort->ulFileFrameRate;
}

u32 ApplySpeed(tagPlayerPortS *pstPort, u32 ulSpeed, bool bNet) {
    // These codes are accepted but change nothing: control, factor and stored speed stay as they
    // were.
    if (ulSpeed >= 22 && ulSpeed <= 24) {
        PLAYER_LOG(PLAYER_LOG_INFO, "Port[%03d] Player_SpeedPlay info, PlaySpeed:[%d]", P(pstPort),
                   static_cast<int>(ulSpeed));
        return PLAYER_OK;
    }
    for (const SpeedRow &stRow : kSpeedRows) {
        // A row closed to streams is skipped like a wrong code, so code 9 on a network port ends
        // in the "not supported" branch below.
        if (stRow.ulCode != ulSpeed || (bNet && !stRow.bNet)) {
            continue;
        }
        float fFactor = stRow.fValue;
        if (stRow.enKind == PORT_RATE) {
            // The rate is sampled here once. With a port rate of 25, code 19 stores 25 / 4 = 6.25,
            // and a later change of rate does not alter it until the speed is set again.
            fFactor = static_cast<float>(pstPort->stStat.ulFrameRate) / stRow.fValue;
        } else if (stRow.enKind == FILE_RATE) {
            fFactor = static_cast<float>(FileRateOf(pstPort)) / stRow.fValue;
        }
        pstPort->fFrameTimeFactor.store(fFactor);
        // Pause is a value of this same field, so setting a speed on a paused port also makes it
        // run.
        pstPort->ulFrameCtrl.store(stRow.ulFrameCtrl);
        pstPort->ulSpeed.store(ulSpeed);
        PLAYER_LOG(PLAYER_LOG_INFO, "Set Player_FileSpeedPlay FrameCtrl:[%u] FilePlaySpeed:[%f]",
                   stRow.ulFrameCtrl, static_cast<double>(fFactor));
        return PLAYER_OK;
    }
    if (ulSpeed > kMaxSpeedCode) {
        PLAYER_LOG(PLAYER_LOG_ERROR, "Port[%03d] Player_SpeedPlay Failed, PlaySpeed:[%d] unknown",
                   P(pstPort), static_cast<int>(ulSpeed));
        return PLAYER_ERR_PARAM;
    }
    PLAYER_LOG(PLAYER_LOG_ERROR, "Port[%03d] Player_SpeedPlay Failed, PlaySpeed:[%d] not Support",
               P(pstPort), static_cast<int>(ulSpeed));
    return PLAYER_ERR_NOT_SUPPORT;
}

// Puts the ADTS header in front of a raw AAC frame read from an MP4 file,
// inside the reader's frame buffer.
u32 AddAdtsHeader(FILE_PARSER_S *pstFile, TQPLAYER_FRAME_S *pstFrame) {
    // A pointer below the buffer would wrap to a huge offset here; the first test of the condition
    // below rejects that case.
    const size_t nOffset = static_cast<size_t>(pstFrame->pucData - pstFile->pucFrameBuf);
    const u32 ulLen = pstFrame->ulLen + kAdtsSize;
    // A frame the header cannot describe, or that would not fit the buffer
    // once moved, stays raw rather than overrun the buffer.
    if (pstFrame->pucData < pstFile->pucFrameBuf || ulLen > kAdtsMaxLen ||
        nOffset + ulLen > FILE_FRAME_BUF_SIZE) {
        return PLAYER_ERR_PARAM;
    }
    u8 *pucData = pstFrame->pucData;
    // The two ranges overlap, hence memmove, and the payload has to move before the header bytes
    // are written or its first seven bytes would be lost.
    std::memmove(pucData + kAdtsSize, pucData, pstFrame->ulLen);
    const u32 ulP = pstFrame->ucAacObjectType;
    const u32 ulI = pstFrame->ucAacSampleIndex;
    const u32 ulC = pstFrame->ucAacChannels;
    // The first 12 bits set are the sync word. The lowest bit of 0xF9 says that no checksum
    // follows, which is what makes the header 7 bytes long.
    pucData[0] = 0xFF;
    pucData[1] = 0xF9;
    // The profile field holds the object type minus one, and the channel count is split over this
    // byte and the next. Object type 2, sample index 4 and 2 channels give 0x50 here and 0x80 in
    // the top bits of the next byte.
    pucData[2] = static_cast<u8>((((ulP - 1) & 0x3) << 6) | ((ulI & 0xF) << 2) | ((ulC >> 2) & 1));
    pucData[3] = static_cast<u8>(((ulC & 3) << 6) | (ulLen >> 11));
    // The 13-bit length counts the header too and is spread over three bytes. A payload of 200
    // gives 207: the two bits in byte 3 are 0, byte 4 is 0x19 and byte 5 is 0xE0 with the filler
    // bits added, 0xFF.
    pucData[4] = static_cast<u8>((ulLen >> 3) & 0xFF);
    pucData[5] = static_cast<u8>(((ulLen & 7) << 5) | 0x1F);
    // Together with the low five bits of the byte before, the upper six bits form a buffer
    // fullness of all ones, meaning variable rate; the last two bits say one data block per frame.
    pucData[6] = 0xFC;
    // The length changes on success only, so a rejected frame leaves here exactly as it came.
    pstFrame->ulLen = ulLen;
    return PLAYER_OK;
}

// Adds one packet to the record queue, waiting while it is full when the
// port is set to wait and bGoOn says the wait is still wanted.
template <typename GoOn>
u32 AddRecordPacket(tagPlayerPortS *pstPort, const u8 *pucData, u32 ulLen, GoOn bGoOn) {
    u32 ulRet =
        QUEUE_AddStreamPacket(pucData, ulLen, pstPort->pstPayloadMap, &pstPort->stRecordQueue);
    // Only a full queue is retried; any other error returns at once. The first attempt is made
    // before bGoOn is asked, so a packet that fits is added even if the wait is no longer wanted.
    while (ulRet == PLAYER_ERR_QUEUE_FULL && pstPort->bWaitWhenFull == 1 && bGoOn()) {
        usleep(kFullRetryUs);
        ulRet =
            QUEUE_AddStreamPacket(pucData, ulLen, pstPort->pstPayloadMap, &pstPort->stRecordQueue);
    }
    return ulRet;
}

void RecordFrame(tagPlayerPortS *pstPort) {
    const PLAYER_CUR_FRAME_S &stCur = pstPort->stCurFrame;
    u8 aucHead[kRecordHeadSize];
    // Clearing the whole head keeps the unused bytes 12 to 15 from carrying stack contents into
    // the recording.
    std::memset(aucHead, 0, sizeof(aucHead));
    std::memcpy(aucHead, "RdHd", 4);
    // Local copies give the fields the exact widths that the copies below use, 4, 4 and 8 bytes,
    // in the byte order of the host.
    const u32 ulCodec = stCur.enCodec;
    const i32 lType = stCur.lFrameType;
    const u64 u64Ts = stCur.u64TimeStamp;
    std::memcpy(aucHead + 4, &ulCodec, 4);
    std::memcpy(aucHead + 8, &lType, 4);
    std::memcpy(aucHead + 16, &u64Ts, 8);
    u32 ulRet = AddRecordPacket(pstPort, aucHead, kRecordHeadSize,
                                [pstPort] { return pstPort->ulRecordFlag.load() != 0; });
    // The payload is queued only after its head, so a reader of the queue does not meet a payload
    // whose head was refused.
    if (ulRet == PLAYER_OK) {
        // This wait watches the run flag, not the record flag: with the head already queued,
        // stopping the recording must not cut off the payload that belongs to it. A close still
        // ends the wait.
        ulRet = AddRecordPacket(pstPort, stCur.pucData, stCur.ulLen,
                                [pstPort] { return pstPort->bDecodeRun.load() != 0; });
    }
    if (ulRet != PLAYER_OK) {
        PLAYER_LOG(
            PLAYER_LOG_WARN,
            "Port[%03d] FilePlay Thread Warning: QUEUE_AddPacket Record Failed, Error:[0x%x].",
            P(pstPort), ulRet);
    }
}

// Multi-block decoding of one frame: 0 once the joined picture is ready.
u32 DecodeBlocks(tagPlayerPortS *pstPort) {
    Player_CatchBlockInfo(pstPort);
    // The wait also ends when the block thread is not running, since nobody would then complete
    // the blocks.
    while (BLOCK_IsThreadRun(pstPort) == 1 && BLOCK_CheckDecComplete(pstPort) == 0 &&
           pstPort->bDecodeRun.load() != 0) {
        usleep(kBlockPollUs);
    }
    // A close ends the wait with blocks still decoding: their decoders and
    // pictures are still theirs, so this frame gives no picture.
    if (BLOCK_CheckDecComplete(pstPort) == 0) {
        return PLAYER_ERR_NO_OUTPUT;
    }
    BLOCK_FIRST_INFO_S stFirst;
    std::memset(&stFirst, 0, sizeof(stFirst));
    BLOCK_GetFirstBlockInfo(pstPort, &stFirst);
    // Completed is not the same as decoded: the blocks may all be finished and still have failed
    // or given no picture, which ends the pass without touching the size of the port's picture.
    const u32 ulRet = BLOCK_CheckDecStatus(pstPort);
    if (ulRet != PLAYER_OK) {
        if (ulRet != PLAYER_ERR_NO_OUTPUT) {
            PLAYER_LOG(
                PLAYER_LOG_WARN,
                "Port[%03d] __FilePlayThreadEntry Thread Warning, BLOCK_CheckDecStatus Failed, "
                "Error:[0x%x].",
                P(pstPort), ulRet);
        }
        return ulRet;
    }
    pstPort->bAudioReady = 0;
    pstPort->stVideoCodec.enCodecType = stFirst.enCodecType;
    Player_PublishHwDecoder(pstPort);
    // The picture is a grid of blocks sized like the first one: 1920x1080 blocks in 2 columns and
    // 2 rows give 3840x2160. Line sizes grow with the columns alone, because rows add lines, not
    // width.
    pstPort->stPicture.ulWidth = stFirst.ulWidth * stFirst.ulColumns;
    pstPort->stPicture.ulHeight = stFirst.ulHeight * stFirst.ulRows;
    for (int i = 0; i < 3; ++i) {
        pstPort->stPicture.ulLineSize[i] = stFirst.aulLineSize[i] * stFirst.ulColumns;
    }
    return PLAYER_OK;
}

// Hands the decoded picture to the render thread (steps of the pass after
// the callbacks); false when the pass ends without pacing.
bool HandToRender(tagPlayerPortS *pstPort) {
    const u32 enCodec = pstPort->stCurFrame.enCodec;
    if (pstPort->bRenderRun.load() != 1) {
        return false;
    }
    // The same lock covers the freeing of the analysis data when the play loop ends.
    JQP_MutexLock(&pstPort->stAnalysisLock);
    Player_AttachIvaData(pstPort);
    JQP_MutexUnlock(&pstPort->stAnalysisLock);
    // A hardware picture does not go through the frame queue; marking the output is enough, and
    // the pass is still paced.
    if (HwInUse(pstPort, enCodec)) {
        Player_SetHwOutput(pstPort, true);
        return true;
    }
    Player_SetHwOutput(pstPort, false);
    const tagDecodedFrameS &stPic = pstPort->stPicture;
    QUEUE_PICTURE_S stIn;
    // Zeroing matters for the fields set only in some cases: bBlock stays 0 for an ordinary
    // picture, and a block picture gets neither a hold nor a release function.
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
    if (BLOCK_IsActive(pstPort) == 1 && IsAvc(enCodec) && stPic.bBlockMode == 1) {
        stIn.bBlock = 1;
        stIn.ulBlockNum = pstPort->pstBlockCodec->ulBlockCount;
        stIn.pstBlockPicture = &stPic;
        stIn.pstBlockCodec = pstPort->pstBlockCodec;
    }
    // A restart of play re-creates the queue under this lock.
    u32 ulRet = PLAYER_OK;
    JQP_MutexLock(&pstPort->stPictureLock);
    // Play may have stopped since the test at the top of this function, so the flag is tested
    // again now that the queue cannot be replaced.
    if (pstPort->bRenderRun.load() == 1) {
        if (stIn.bBlock == 0) {
            // The hold is taken only when the picture is really about to be queued, and its
            // release function travels with it so that the consumer can give the picture back.
            stIn.pvHeld = CODE_HoldPicture(&pstPort->stVideoCodec, &stPic);
            stIn.pfnRelease = CODE_ReleasePicture;
        }
        ulRet = QUEUE_AddDecodeData(&stIn, &pstPort->stFrameQueue);
    }
    JQP_MutexUnlock(&pstPort->stPictureLock);
    if (ulRet != PLAYER_OK) {
        PLAYER_LOG(PLAYER_LOG_WARN,
                   "Port[%03d] FilePlay Thread Warning: QUEUE_AddDecodeData Failed, Error:[0x%x].",
                   P(pstPort), ulRet);
    }
    // A picture the queue refused is dropped with a log line, but the pass is still paced, so a
    // full queue does not make the file run ahead.
    return true;
}

// The end of play: the port pauses and the caller hears of it.
void StopAndReport(tagPlayerPortS *pstPort, u32 ulCode) {
    // The pause comes before the message: a listener that answers with a seek or a resume would
    // otherwise have its request overwritten by this store.
    pstPort->ulFrameCtrl.store(FILE_CTRL_PAUSE);
    const u32 ulSend = Report_PostMsg(PLAYER_MSG_STREAM, pstPort->ulPort, ulCode, 0, nullptr);
    if (ulSend != PLAYER_OK) {
        PLAYER_LOG(PLAYER_LOG_WARN,
                   "Port[%03d] FilePlay Thread Warning: Send Report Failed, Error[0x%x].",
                   P(pstPort), ulSend);
    }
}

void Pace(const JQP_TIMEVAL_S &stPass, tagPlayerPortS *pstPort) {
    // Without a known rate there is no frame interval to wait for, so the pass goes on at once.
    if (pstPort->pstFilePlay->stFile.lFrameRate != 0) {
        Player_FileSleepProc(&stPass, pstPort, pstPort->fFrameTimeFactor.load());
    }
}

// One pass of the file play thread.
void FilePass(tagPlayerPortS *pstPort) {
    tagFilePlayS *pstPlay = pstPort->pstFilePlay;
    FILE_PARSER_S &stFile = pstPlay->stFile;
    PLAYER_CUR_FRAME_S &stCur = pstPort->stCurFrame;
    JQP_TIMEVAL_S stPass;
    JQP_GetTimeOfDay(&stPass, nullptr);

    // Read once, so that the whole reading part of the pass acts on one mode even if a caller
    // changes it meanwhile.
    const u32 ulCtrl = pstPort->ulFrameCtrl.load();
    // Taking and clearing the request in one step serves each seek once. Of several seeks made
    // between two passes the last one wins, and one made after this line waits for the next pass.
    const i32 lSeek = pstPort->lSeekTime.exchange(kNoSeek);
    // A pending seek skips the pause test, so a paused port still reads one frame at the new
    // position before it goes back to sleeping.
    if (lSeek == kNoSeek) {
        if (ulCtrl == FILE_CTRL_PAUSE) {
            usleep(kPausePollUs);
            return;
        }
        // An unknown mode is only logged; it is still passed on to the reader.
        if (ulCtrl > FILE_CTRL_PLAY_FAST) {
            PLAYER_LOG(PLAYER_LOG_WARN,
                       "Port[%03d] Start FilePlay Thread Warning: FrameCtrl Unknown[%d].",
                       P(pstPort), static_cast<int>(ulCtrl));
        }
    } else {
        // Without this, key-only play would take the distance of the jump for the gap between two
        // key frames.
        stFile.ulPrevKeyTs = kNoKeyTs;
        pstPlay->ulReadFailures = 0;
        // Whatever the reader lands on, decoding restarts at a key frame.
        pstPort->bWaitKeyFrame = 1;
        // Before the first decoded picture the port has no rate of its own:
        // the file's stands in, a seek at rate 0 could not place a frame.
        const u32 ulPortRate = pstPort->stStat.ulFrameRate;
        const i32 lRate = ulPortRate != 0 ? static_cast<i32>(ulPortRate) : stFile.lFrameRate;
        const u32 ulRet = File_SetPlayTime(&stFile, static_cast<u32>(lSeek), lRate);
        // A failed seek does not end the pass: reading goes on from wherever the reader stands,
        // under the key frame wait set above.
        if (ulRet != PLAYER_OK) {
            PLAYER_LOG(PLAYER_LOG_WARN,
                       "Port[%03d] Start FilePlay Thread Warning: File_SetPlayTime Failed, "
                       "Error:[0x%x].",
                       P(pstPort), ulRet);
        }
    }

    // The current frame is filled in on success only, so nothing below may use it before the
    // result has been checked.
    const u32 ulRead = Player_ParserFile(pstPort, ulCtrl);
    // The first frame of type 0 read outside a pause ends one-frame mode and asks for a new
    // decoder.
    if (ulCtrl != FILE_CTRL_PAUSE && pstPort->bOneFrameMode != 0 && ulRead == PLAYER_OK &&
        stCur.lFrameType == 0) {
        pstPort->decode.bRebuildDecoder = 1;
        pstPort->bOneFrameMode = 0;
    }
    // Reaching either end of the file pauses the port and reports it, while the thread stays
    // alive, so a later seek or resume works without reopening the file.
    if (ulRead == FILE_ERR_READ_END || ulRead == FILE_ERR_READ_HEAD) {
        const bool bEnd = ulRead == FILE_ERR_READ_END;
        PLAYER_LOG(PLAYER_LOG_INFO,
                   bEnd ? "Port[%03d] FilePlay Thread: File Read End."
                        : "Port[%03d] FilePlay Thread: File Read Head.",
                   P(pstPort));
        pstPlay->ulReadFailures = 0;
        StopAndReport(pstPort, ulRead);
        return;
    }
    if (ulRead != PLAYER_OK) {
        // A frame of an unknown stream is skipped without counting as a failure, so a file with
        // many of them is not taken for unreadable.
        if (ulRead != TS_ERR_UNKNOWN_STREAM) {
            // Frames after a lost one may refer to it, so decoding waits for the next key frame.
            pstPort->bWaitKeyFrame = 1;
            // A reader skips a frame it cannot read; one that keeps failing
            // has no readable frame left, and the file ends here rather than
            // being asked again and again.
            if (++pstPlay->ulReadFailures >= FILE_PLAY_MAX_READ_FAILURES) {
                PLAYER_LOG(PLAYER_LOG_WARN,
                           "Port[%03d] FilePlay Thread: File Unreadable After %u Failed Reads, "
                           "Play Ends, Error:[0x%x].",
                           P(pstPort), pstPlay->ulReadFailures, ulRead);
                pstPlay->ulReadFailures = 0;
                StopAndReport(pstPort, FILE_ERR_READ_END);
                return;
            }
        }
        static JQP_LOG_LIMIT_S s_stFailLimit{};
        PLAYER_LOG_LIMITED(
            &s_stFailLimit, PLAYER_LOG_WARN,
            "Port[%03d] FilePlay Thread Warning: Player_ParserFile Failed, Error:[0x%x].",
            P(pstPort), ulRead);
        return;
    }
    // The limit is meant for failures in a row: one good read starts the count again.
    pstPlay->ulReadFailures = 0;

    // Counting and recording come before the callbacks and the key frame wait, so frames that are
    // never decoded are still counted and recorded.
    NET_CountBitRate(stCur.ulLen, &pstPort->stStat);
    if (pstPort->ulRecordFlag.load() != 0) {
        RecordFrame(pstPort);
    }

    const u32 enCodec = stCur.enCodec;
    if (IsVideo(enCodec)) {
        Player_ParseDataCallBack(pstPort);
        // The callback can end the pass here; the frame is then neither decoded nor paced.
        if (pstPort->stParseVideoCB.continueFlag() == 0) {
            return;
        }
        if (stCur.lFrameType == 0 && pstPort->pstSeiInfo != nullptr) {
            pstPort->pstSeiInfo->ucUcodeState = 0;
        }
    }
    // The wait applies to H264 and H265 alone, so audio and JPEG frames pass while it is on, and
    // they do not clear it.
    if (pstPort->bWaitKeyFrame == 1 && IsAvc(enCodec)) {
        if (stCur.lFrameType != 0) {
            return;
        }
        pstPort->bWaitKeyFrame = 0;
    }
    // These frames carry nothing to decode, so they end here, after they have been counted and
    // recorded.
    if (enCodec == CODEC_IVA) {
        return;
    }
    if (stCur.lFrameType == 0 && HwInUse(pstPort, enCodec)) {
        tagSeiInfoS *pstSei = pstPort->pstSeiInfo;
        if (pstSei != nullptr &&
            (UcodeMode(pstSei->ucUcodeState) == 1) != (UcodeMode(pstSei->ucPrevUcodeState) == 1)) {
            pstPort->decode.bRebuildDecoder = 1;
            pstSei->ucPrevUcodeState = pstSei->ucUcodeState;
        }
    }

    if (BLOCK_IsActive(pstPort) == 1 && IsAvc(enCodec)) {
        if (DecodeBlocks(pstPort) != PLAYER_OK) {
            return;
        }
    } else {
        const u32 ulRet = Player_DecodingProcess(enCodec, pstPort, 0);
        // "No output yet" (a decoder still gathering, audio with the sound
        // closed) is not worth a line per frame.
        if (ulRet == PLAYER_ERR_NO_OUTPUT) {
            return;
        }
        if (ulRet != PLAYER_OK) {
            PLAYER_LOG(PLAYER_LOG_WARN,
                       "Port[%03d] __FilePlayThreadEntry Thread Warning, Player_DecodingProcess "
                       "Failed, Error:[0x%x].",
                       P(pstPort), ulRet);
            return;
        }
    }
    // Audio goes to the callback without pacing; a sleep here would count against the interval of
    // the pictures.
    if (pstPort->bAudioReady == 1) {
        Player_DecodeDataCallBack(pstPort);
        return;
    }
    // Read afresh, since the mode may have changed during decoding, and the pacing below reads it
    // anew as well.
    if (pstPort->ulFrameCtrl.load() == FILE_CTRL_KEY_ONLY) {
        const u32 ulTs = static_cast<u32>(stCur.u64TimeStamp);
        if (stFile.ulPrevKeyTs != kNoKeyTs && stFile.ulPrevKeyTs != ulTs) {
            // The timestamps run at 90 ticks per millisecond: key frames 180000 ticks apart give a
            // gap of 2000 ms. A repeated timestamp keeps the previous gap instead of setting it to
            // 0.
            stFile.fFrameGapMs = static_cast<float>(ulTs - stFile.ulPrevKeyTs) / 90.0F;
        }
        stFile.ulPrevKeyTs = ulTs;
    }
    if (pstPort->lRectify == 0) {
        Player_DecodeDataCallBack(pstPort);
        if (pstPort->stDecodeVideoCB.continueFlag() == 0) {
            // A callback that keeps the picture from the renderer is still held to play speed,
            // otherwise it would be fed as fast as the file can be read.
            Pace(stPass, pstPort);
            return;
        }
    }
    if (!HandToRender(pstPort)) {
        return;
    }
    Pace(stPass, pstPort);
}

}  // namespace

u32 Player_OpenMediaFile(u32 ulPort, const char *pcPath) {
    tagPlayerPortS *pstPort = PortOrLog(ulPort);
    if (pstPort == nullptr) {
        return PLAYER_ERR_PORT;
    }
    // A second stream on the port would orphan the running thread.
    if (pstPort->enStreamKind != PLAYER_STREAM_NONE || pstPort->pstFilePlay != nullptr) {
        PLAYER_LOG(PLAYER_LOG_ERROR,
                   "Port[%03d] Player_OpenMediaFile Failed, Stream Opened, Kind:[%d].",
                   static_cast<int>(ulPort), static_cast<int>(pstPort->enStreamKind));
        return PLAYER_ERR_NOT_SUPPORT;
    }
    auto *pstPlay = new (std::nothrow) tagFilePlayS{};
    if (pstPlay == nullptr) {
        return PLAYER_ERR_NOMEM;
    }
    const u32 ulRet = File_CreateFileParser(pcPath, &pstPlay->stFile);
    if (ulRet != PLAYER_OK) {
        PLAYER_LOG(PLAYER_LOG_ERROR,
                   "Port[%03d] Player_OpenMediaFile: File_CreateFileParser Failed, Error:[0x%x].",
                   static_cast<int>(ulPort), ulRet);
        File_DestroyFileParser(&pstPlay->stFile);
        delete pstPlay;
        return ulRet;
    }
    pstPlay->stFile.ulPrevKeyTs = kNoKeyTs;
    // Published before the thread exists, while this caller is still the reader's one user, so a
    // time query right after opening has a value.
    PublishPlayTime(pstPlay);
    pstPlay->bHasRecordStartTime =
        MP4_GetRecordStartTime(pstPlay->stFile.pFile, &pstPlay->ulRecordStartTime) == 1 ? 1 : 0;
    // Everything from here to the thread's start is read by the new thread: without pstFilePlay
    // its loop would refuse to run, and with the run flag at 0 it would end at once.
    pstPort->pstFilePlay = pstPlay;
    pstPort->lSeekTime.store(kNoSeek);
    pstPort->ulFileFrameRate =
        pstPlay->stFile.lFrameRate > 0 ? static_cast<u32>(pstPlay->stFile.lFrameRate) : 0;
    pstPort->bDecodeRun.store(1);
    // The thread starts paused, so an opened file does not play until it is resumed or given a
    // speed.
    pstPort->ulFrameCtrl.store(FILE_CTRL_PAUSE);
    const int iRet =
        VORN_SDK_thr_create(__FilePayThreadEntry, pstPort, 0, 0, nullptr, &pstPort->hDecodeThread);
    if (iRet != 0) {
        PLAYER_LOG(PLAYER_LOG_ERROR, "Port[%03d] Create FilePlay Thread Failed, Error:[0x%x].",
                   static_cast<int>(ulPort), static_cast<u32>(iRet));
        // Undoes the steps above so that the port looks unopened and a later open is not refused.
        pstPort->bDecodeRun.store(0);
        pstPort->hDecodeThread = 0;
        File_DestroyFileParser(&pstPlay->stFile);
        pstPort->pstFilePlay = nullptr;
        delete pstPlay;
        pstPort->enStreamKind = PLAYER_STREAM_NONE;
        return PLAYER_ERR_THREAD;
    }
    PLAYER_LOG(PLAYER_LOG_INFO, "Port[%03d] Player_OpenMediaFile Success.",
               static_cast<int>(ulPort));
    pstPort->enStreamKind = PLAYER_STREAM_FILE;
    pstPort->bFilePlay = 1;
    pstPort->enFluency = 0;
    return PLAYER_OK;
}

u32 Player_CloseMediaFile(u32 ulPort) {
    tagPlayerPortS *pstPort = PortOrLog(ulPort);
    if (pstPort == nullptr) {
        return PLAYER_ERR_PORT;
    }
    // Only a file port is torn down here: the run flag and thread handle of
    // any other stream belong to its own close.
    if (pstPort->pstFilePlay == nullptr) {
        return PLAYER_OK;
    }
    // Recording, sound and rendering are stopped while the play thread still runs; only then is
    // the thread itself told to end.
    if (pstPort->ulRecordFlag.load() != 0) {
        Player_StopRecord(ulPort);
    }
    if (pstPort->bSoundOpen != 0) {
        Player_CloseSound(ulPort);
    }
    if (pstPort->bRenderRun.load() == 1) {
        Player_StopPlay(ulPort, nullptr);
    }
    // Besides the loop, the waits for blocks, for room for a record payload and for the next
    // picture all watch this flag, so none of them holds up the join for long.
    pstPort->bDecodeRun.store(0);
    pstPort->ulFrameCtrl.store(FILE_CTRL_PAUSE);
    if (pstPort->hDecodeThread != 0) {
        // The thread uses the reader, the current frame and the decoders up to its last pass, so
        // nothing is freed before the join. For the same reason this function must be called from
        // another thread than the play thread.
        VORN_SDK_thr_join(pstPort->hDecodeThread);
        pstPort->hDecodeThread = 0;
    }
    // Queued pictures may still be held through the video codec, so the queue goes before that
    // codec is freed.
    QUEUE_DestroyDecodedBufferQueue(&pstPort->stFrameQueue);
    File_DestroyFileParser(&pstPort->pstFilePlay->stFile);
    delete pstPort->pstFilePlay;
    pstPort->pstFilePlay = nullptr;
    CODE_FreeCode(&pstPort->stVideoCodec);
    Player_PublishHwDecoder(pstPort);
    CODE_FreeCode(&pstPort->decode.stAudioCodec);
    pstPort->bFilePlay = 0;
    pstPort->lSeekTime.store(kNoSeek);
    pstPort->enStreamKind = PLAYER_STREAM_NONE;
    PLAYER_LOG(PLAYER_LOG_INFO, "Port[%03d] Player_CloseMediaFile Success.",
               static_cast<int>(ulPort));
    return PLAYER_OK;
}

u32 Player_PausePlay(u32 ulPort, u32 bPause) {
    tagPlayerPortS *pstPort = PortOrLog(ulPort);
    if (pstPort == nullptr) {
        return PLAYER_ERR_PORT;
    }
    if (!IsFilePort(pstPort)) {
        return PLAYER_ERR_NOT_SUPPORT;
    }
    // Only 1 pauses; any other value resumes. Resuming selects normal play and does not bring back
    // a mode such as key-only, while the time factor stays as last set.
    pstPort->ulFrameCtrl.store(bPause == 1 ? FILE_CTRL_PAUSE : FILE_CTRL_PLAY);
    return PLAYER_OK;
}

u32 Player_FileSpeedPlay(tagPlayerPortS *pstPort, u32 ulSpeed) {
    return ApplySpeed(pstPort, ulSpeed, false);
}

u32 Player_NetSpeedPlay(tagPlayerPortS *pstPort, u32 ulSpeed) {
    return ApplySpeed(pstPort, ulSpeed, true);
}

u32 Player_SpeedPlay(u32 ulPort, u32 ulSpeed) {
    tagPlayerPortS *pstPort = PortOrLog(ulPort);
    if (pstPort == nullptr) {
        return PLAYER_ERR_PORT;
    }
    // Checked first because a file port accepts every row of the speed table, while streams take
    // the reduced set.
    if (IsFilePort(pstPort)) {
        return Player_FileSpeedPlay(pstPort, ulSpeed);
    }
    if (pstPort->enStreamKind == PLAYER_STREAM_NET ||
        pstPort->enStreamKind == PLAYER_STREAM_INPUT) {
        return Player_NetSpeedPlay(pstPort, ulSpeed);
    }
    PLAYER_LOG(
        PLAYER_LOG_ERROR,
        "Port[%03d] Player_SpeedPlay Failed, This Port Not support Speed Play, Error:[0x%x].",
        static_cast<int>(ulPort), static_cast<u32>(PLAYER_ERR_NOT_SUPPORT));
    return PLAYER_ERR_NOT_SUPPORT;
}

u32 Player_SetPlayedTime(u32 ulPort, u32 ulTime) {
    tagPlayerPortS *pstPort = PortOrLog(ulPort);
    if (pstPort == nullptr) {
        return PLAYER_ERR_PORT;
    }
    if (!IsFilePort(pstPort)) {
        PLAYER_LOG(PLAYER_LOG_ERROR,
                   "Port[%03d] Player_SetPlayedTime Failed, This Port Not support Set Time, "
                   "Error:[0x%x].",
                   static_cast<int>(ulPort), static_cast<u32>(PLAYER_ERR_NOT_SUPPORT));
        return PLAYER_ERR_NOT_SUPPORT;
    }
    // -1 means "no seek": a time beyond the signed range is held at its top.
    pstPort->lSeekTime.store(ulTime > static_cast<u32>(INT_MAX) ? INT_MAX
                                                                : static_cast<i32>(ulTime));
    return PLAYER_OK;
}

u32 Player_GetFileTime(u32 ulPort, u32 *pulTime) {
    tagPlayerPortS *pstPort = PortOrLog(ulPort);
    if (pstPort == nullptr) {
        return PLAYER_ERR_PORT;
    }
    if (!IsFilePort(pstPort)) {
        PLAYER_LOG(
            PLAYER_LOG_ERROR,
            "Port[%03d] Player_GetFileTime: This Port Not support Get File Time, Error:[0x%x].",
            static_cast<int>(ulPort), static_cast<u32>(PLAYER_ERR_NOT_SUPPORT));
        return PLAYER_ERR_NOT_SUPPORT;
    }
    if (pulTime == nullptr) {
        return PLAYER_ERR_PARAM;
    }
    // The reader gives a signed length; a negative one is handed out as 0 below.
    i32 lSeconds = 0;
    const u32 ulRet = File_GetFileTime(&pstPort->pstFilePlay->stFile, &lSeconds);
    if (ulRet != PLAYER_OK) {
        PLAYER_LOG(PLAYER_LOG_ERROR,
                   "Port[%03d] Player_GetFileTime: File_GetFileTime Failed, Error:[0x%x].",
                   static_cast<int>(ulPort), ulRet);
        return ulRet;
    }
    *pulTime = lSeconds > 0 ? static_cast<u32>(lSeconds) : 0;
    return PLAYER_OK;
}

u32 Player_CurPlayTime(u32 ulPort, u32 *pulTime) {
    tagPlayerPortS *pstPort = PortOrLog(ulPort);
    if (pstPort == nullptr) {
        return PLAYER_ERR_PORT;
    }
    if (pulTime == nullptr) {
        return PLAYER_ERR_PARAM;
    }
    if (IsFilePort(pstPort)) {
        const u32 ulRet = Player_FilePlayedTime(pstPort->pstFilePlay, pulTime);
        if (ulRet != PLAYER_OK) {
            PLAYER_LOG(PLAYER_LOG_ERROR,
                       "Port[%03d] Player_CurPlayTime: File_GetPlayTime Failed, Error:[0x%x].",
                       static_cast<int>(ulPort), ulRet);
        }
        return ulRet;
    }
    // The play time of the frame being decoded, which came with it from the
    // receiving stage.
    const u32 ulPlayTime = pstPort->ulCurPlayTime.load();
    // Zero stands for "no play time yet": the caller then gets kNoPlayTime as the result and its
    // variable is left untouched.
    if (ulPlayTime != 0) {
        *pulTime = ulPlayTime;
        return PLAYER_OK;
    }
    return kNoPlayTime;
}

u32 Player_FilePlayedTime(const tagFilePlayS *pstPlay, u32 *pulSeconds) {
    if (pstPlay == nullptr || pulSeconds == nullptr) {
        return PLAYER_ERR_PARAM;
    }
    // Works from the published word and never touches the reader, so it may run while the play
    // thread is reading. The caller must make sure the file is not closed meanwhile.
    const u64 ullTime = pstPlay->ullPlayTime.load(std::memory_order_acquire);
    // The upper half is the result code of the last query and the lower half the seconds; on a
    // failure the caller's variable is not written.
    const u32 ulRet = static_cast<u32>(ullTime >> 32);
    if (ulRet == PLAYER_OK) {
        *pulSeconds = static_cast<u32>(ullTime);
    }
    return ulRet;
}

u32 Player_ParserFile(tagPlayerPortS *pstPort, u32 ulFrameCtrl) {
    if (pstPort == nullptr || pstPort->pstFilePlay == nullptr) {
        return PLAYER_ERR_PARAM;
    }
    FILE_PARSER_S &stFile = pstPort->pstFilePlay->stFile;
    TQPLAYER_FRAME_S stFrame;
    std::memset(&stFrame, 0, sizeof(stFrame));
    const u32 ulRet = File_ReadOneFrame(&stFile, &stFrame, ulFrameCtrl);
    // Published before the result is checked, because a failed read may have moved the reader too.
    PublishPlayTime(pstPort->pstFilePlay);
    if (ulRet != PLAYER_OK) {
        if (ulRet != FILE_ERR_READ_END && ulRet != FILE_ERR_READ_HEAD) {
            static JQP_LOG_LIMIT_S s_stFailLimit{};
            PLAYER_LOG_LIMITED(
                &s_stFailLimit, PLAYER_LOG_ERROR,
                "Port[%03d] Player_ParserFile Failed, File_ReadOneFrame Failed, Error:[0x%x].",
                P(pstPort), ulRet);
        }
        return ulRet;
    }
    if (IsVideo(stFrame.enPayloadType)) {
        const u32 ulPortRate = pstPort->stStat.ulFrameRate;
        // A measured rate from 1 to 60 replaces the one from the file and so drives the pacing: 25
        // is taken over, while 0 or 90 leaves the old value.
        if (ulPortRate >= 1 && ulPortRate <= 60) {
            stFile.lFrameRate = static_cast<i32>(ulPortRate);
        }
    } else if (stFrame.enPayloadType == TQPLAYER_PAYLOAD_AAC &&
               (stFile.pstMp4Parser != nullptr || stFrame.ucAacObjectType != 0)) {
        // Raw AAC (MP4, and AVI tracks that give their configuration).
        if (AddAdtsHeader(&stFile, &stFrame) != PLAYER_OK) {
            // Not an error for the read: the frame goes on without a header, and the logged length
            // is still that of the raw data.
            PLAYER_LOG(PLAYER_LOG_WARN,
                       "Port[%03d] Player_ParserFile Warning, AAC Frame Len:[%u] Kept Raw.",
                       P(pstPort), stFrame.ulLen);
        }
    }
    PLAYER_CUR_FRAME_S &stCur = pstPort->stCurFrame;
    stCur.u64TimeStamp = stFrame.u64TimeStamp;
    stCur.enCodec = stFrame.enPayloadType;
    stCur.lFrameType = static_cast<i32>(stFrame.ulFrameType);
    // The pointer is handed on without a copy, so the frame has to be used up before the next read
    // reuses the buffer.
    stCur.pucData = stFrame.pucData;
    stCur.ulLen = stFrame.ulLen;
    return PLAYER_OK;
}

u32 Player_FileSleepProc(const JQP_TIMEVAL_S *pstPassTime, tagPlayerPortS *pstPort, float fFactor) {
    if (pstPassTime == nullptr || pstPort == nullptr || pstPort->pstFilePlay == nullptr) {
        PLAYER_LOG(PLAYER_LOG_ERROR, "Player_FileSleepProc Failed, Invalid Param.");
        return PLAYER_ERR_PARAM;
    }
    tagFilePlayS &stPlay = *pstPort->pstFilePlay;
    JQP_TIMEVAL_S stNow;
    JQP_GetTimeOfDay(&stNow, nullptr);
    i64 llInterval = 0;
    if (pstPort->ulFrameCtrl.load() == FILE_CTRL_KEY_ONLY) {
        // The gap is cut to whole milliseconds before it is scaled, so 40.9 with a factor of 2
        // gives 80.
        llInterval = static_cast<i64>(
            static_cast<float>(static_cast<i64>(stPlay.stFile.fFrameGapMs)) * fFactor);
    } else if (stPlay.stFile.lFrameRate != 0) {
        // At 25 fps a factor of 1 gives 40 ms, 0.5 gives 20 ms and 2 gives 80 ms.
        llInterval =
            static_cast<i64>(1000.0F * fFactor / static_cast<float>(stPlay.stFile.lFrameRate));
    }
    // The time spent since the previous picture was released.
    const i64 llElapsed = JQP_TimeToMs(stNow) - JQP_TimeToMs(stPlay.tvLastRelease);
    // Reading and decoding time is taken off the interval, with 2 ms kept in reserve: with 40 ms
    // due and 15 ms spent, the sleep is 23 ms. A late picture gives a result of 0 or less and goes
    // out without a sleep.
    const i64 llSleep = llInterval - llElapsed - 2;
    if (llSleep > 0) {
        // Sleep in slices so that a close does not wait out a long hold.
        i64 llLeft = llSleep;
        while (llLeft > 0 && pstPort->bDecodeRun.load() != 0) {
            // A wait of 120 ms is slept as 50, 50 and 20, with the run flag tested before each
            // slice.
            const i64 llStep = llLeft > 50 ? 50 : llLeft;
            usleep(static_cast<useconds_t>(llStep * 1000));
            llLeft -= llStep;
        }
    }
    // Taken after the sleep and also when there was none, so a delay is not made up by hurrying
    // the pictures that follow.
    JQP_GetTimeOfDay(&stPlay.tvLastRelease, nullptr);
    return PLAYER_OK;
}

void *__FilePayThreadEntry(void *pvPort) {
    const u32 ulRet = Player_FilePlayLoop(static_cast<tagPlayerPortS *>(pvPort));
    // The detour through uintptr_t widens the 32-bit code to pointer size before it becomes the
    // thread's result.
    return reinterpret_cast<void *>(static_cast<uintptr_t>(ulRet));
}

u32 Player_FilePlayLoop(tagPlayerPortS *pstPort) {
    if (pstPort == nullptr || pstPort->pstFilePlay == nullptr) {
        PLAYER_LOG(PLAYER_LOG_ERROR, "Port Not Exist.");
        return PLAYER_ERR_PORT;
    }
    PLAYER_LOG(PLAYER_LOG_INFO, "Port[%03d] Start __FilePayThreadEntry Thread Succeed.",
               P(pstPort));
    // Decoding can only start at a key frame, so the frames before the first one are dropped.
    pstPort->bWaitKeyFrame = 1;
    // Gives the first picture a start to measure from; with a zero time the elapsed span would be
    // huge and the picture would not be paced.
    JQP_GetTimeOfDay(&pstPort->pstFilePlay->tvLastRelease, nullptr);
    while (pstPort->bDecodeRun.load() != 0) {
        FilePass(pstPort);
    }
    // The lock keeps this from running while the data is being attached, and the pointer is
    // cleared inside it so that nobody finds freed memory there.
    JQP_MutexLock(&pstPort->stAnalysisLock);
    DataFree(pstPort->decode.pvPictureIva);
    pstPort->decode.pvPictureIva = nullptr;
    JQP_MutexUnlock(&pstPort->stAnalysisLock);
    return PLAYER_OK;
}
