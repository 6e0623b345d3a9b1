#include "player/core/player_manager.h"

#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <mutex>
#include <new>

#include "player/core/com_report.h"
#include "player/core/module_audio_opt.h"
#include "player/core/net_recv.h"
#include "player/core/module_block.h"
#include "player/core/module_decode.h"
#include "player/core/module_fileplay.h"
#include "player/core/module_fisheye.h"
#include "player/core/module_hls_play.h"
#include "player/core/module_iva.h"
#include "player/core/module_record.h"
#include "player/core/module_render.h"
#include "player/core/module_scramble.h"
#include "player/core/module_sei.h"
#include "player/core/module_talk.h"
#include "player/core/stream_formats.h"

namespace {

std::atomic<tagPlayerPortS *> gapstPort[PLAYER_MAX_PORT];
std::mutex ghPortTableLock;
u32 gulNextPort = 0;
// Ports with an input stream open. The caller pushing a lone stream's data
// may decode it on its own thread. With several, one caller (say, the RTSP
// client's one receive thread for all its sessions) decodes them all in
// turn: it does so only while their pictures are few enough for one thread
// (the sum below within the budget), and otherwise each keeps its decode
// thread. Sixteen small pictures decoded where they arrive spare sixteen
// threads a wake-up per picture, two task switches each.
std::atomic<u32> gulInputStreams{0};
// The pixels a second of the open input streams' last pictures at their
// frame rates; a stream with no picture yet counts none.
std::atomic<u64> gullInputPixelRate{0};
// One 1080p stream at 25 fps.
constexpr u64 kDefaultDecodeHereBudget = 1920ULL * 1080ULL * 25ULL;
std::atomic<u64> gullDecodeHereBudget{kDefaultDecodeHereBudget};
// A frame rate a stream does not tell counts as the usual one.
constexpr u32 kAssumedFrameRate = 25;

// Takes the port's pictures out of the open streams' sum.
void ForgetPictureRate(tagPlayerPortS *pstPort) {
    gullInputPixelRate.fetch_sub(pstPort->decode.ullPixelRate.exchange(0));
}

constexpr u32 kMinPacketBuf = 1000;
constexpr u32 kMaxPacketBuf = 5000;
constexpr u32 kMaxRenderDelay = 10000;

tagPlayerPortS *GetPortOrLog(u32 ulPort, const char *pcFormat) {
    tagPlayerPortS *pstPort = Player_GetPort(ulPort);
    if (pstPort == nullptr) {
        PLAYER_LOG(PLAYER_LOG_ERROR, pcFormat, static_cast<int>(ulPort));
    }
    return pstPort;
}

void WriteDefaults(tagPlayerPortS *pstPort, u32 ulSlot) {
    pstPort->ulPort = ulSlot;
    pstPort->bWaitKeyFrame = 1;
    pstPort->stStat.ulFrameIntervalMs = 40;
    pstPort->ulPacketBufSize = 1000;
    pstPort->ulFluencyLevel = 4;
    pstPort->ulFrameQueueDepth = 4;
    pstPort->stSourceCB.bContinue = 1;
    pstPort->stParseVideoCB.bContinue = 1;
    pstPort->stDecodeVideoCB.bContinue = 1;
    pstPort->stDecodeAudioCB.bContinue = 1;
    pstPort->stParseVoiceCB.bContinue = 1;
    pstPort->ulVolume = 128;
    pstPort->ulVolumeCopy = 128;
    pstPort->bWaitWhenFull = 1;
    pstPort->ulSpeed = 2;
    pstPort->fFrameTimeFactor = 1.0F;
    pstPort->ulLastVideoCodec = PLAYER_CODEC_NONE;
    pstPort->ulLastAudioCodec = PLAYER_CODEC_NONE;
    pstPort->ulRecordSplitSize = 4194304000ULL;
    for (tagCodecS *pstCodec :
         {&pstPort->stVideoCodec, &pstPort->decode.stAudioCodec, &pstPort->stThirdCodec,
          &pstPort->stRecordAudioDec, &pstPort->stRecordAudioEnc}) {
        pstCodec->enCodecType = PLAYER_CODEC_NONE;
    }
    pstPort->ulSeiAnalysisCapacity = 2048;
    pstPort->ulIvaAnalysisCapacity = 2048;
    pstPort->stCurFrame.enCodec = PLAYER_CODEC_NONE;
    pthread_mutex_init(&pstPort->stPicture.stLock, nullptr);
    pthread_mutex_init(&pstPort->stWave.stLock, nullptr);
    JQP_MutexInit(&pstPort->stPictureLock);
    JQP_MutexInit(&pstPort->stVideoDecoderLock);
    JQP_MutexInit(&pstPort->stAnalysisLock);
    JQP_MutexInit(&pstPort->stDewarpLock);
    JQP_MutexInit(&pstPort->stTalkLock);
}

template <typename T>
void FreeAndClear(T *&pPtr) {
    std::free(pPtr);
    pPtr = nullptr;
}

// The side-information records live as long as the port. A record that
// cannot be made stays null and its step is passed over.
void MakeSideRecords(tagPlayerPortS *pstPort) {
    pstPort->pstSeiInfo = static_cast<tagSeiInfoS *>(std::calloc(1, sizeof(tagSeiInfoS)));
    if (pstPort->pstSeiInfo != nullptr) {
        Sei_InitSeiInfo(pstPort->pstSeiInfo);
    }
    pstPort->pstIvaRecord = static_cast<tagIvaInfoS *>(std::calloc(1, sizeof(tagIvaInfoS)));
    pstPort->pstScramble =
        static_cast<tagScramblePortS *>(std::calloc(1, sizeof(tagScramblePortS)));
    pstPort->pstBlockCodec = static_cast<tagBlockCodecS *>(std::calloc(1, sizeof(tagBlockCodecS)));
    pstPort->pstFisheyeInfo =
        static_cast<tagFisheyeInfoS *>(std::calloc(1, sizeof(tagFisheyeInfoS)));
    if (pstPort->pstFisheyeInfo != nullptr) {
        FE_InitFisheyeInfo(pstPort->pstFisheyeInfo);
    }
}

// Ends multi-block decoding: its threads decode from the port's current
// frame, so this runs once the decode thread has stopped, and before the
// picture record whose block table it frees goes.
void EndBlockDecoding(tagPlayerPortS *pstPort) {
    if (pstPort->pstBlockCodec != nullptr) {
        BLOCK_FreeBlockCodec(pstPort->pstBlockCodec, &pstPort->stPicture);
    }
}

void FreeSideRecords(tagPlayerPortS *pstPort) {
    if (pstPort->pstSeiInfo != nullptr) {
        Sei_FreeSeiInfo(pstPort->pstSeiInfo);
        FreeAndClear(pstPort->pstSeiInfo);
    }
    if (pstPort->pstIvaRecord != nullptr) {
        DataRelease(pstPort->pstIvaRecord);
        FreeAndClear(pstPort->pstIvaRecord);
    }
    if (pstPort->pstScramble != nullptr) {
        SCRAMBLE_ReleasePort(pstPort->pstScramble);
        FreeAndClear(pstPort->pstScramble);
    }
    EndBlockDecoding(pstPort);
    FreeAndClear(pstPort->pstBlockCodec);
    if (pstPort->pstFisheyeInfo != nullptr) {
        FE_CleanupFisheyeInfo(pstPort->pstFisheyeInfo);
        FreeAndClear(pstPort->pstFisheyeInfo);
    }
    FreeAndClear(pstPort->decode.pucBlockJoinBuf);
    pstPort->decode.ulBlockJoinBufSize = 0;
}

// Releases what an input-stream open makes, leaving the port without a stream.
void ReleaseInputResources(tagPlayerPortS *pstPort) {
    QUEUE_DestroyPacketBuffer(&pstPort->stPacketQueue);
    FreeAndClear(pstPort->recv.pcFrameDataAddr);
    FreeAndClear(pstPort->recv.pcRtpAudioFrameDataAddr);
    FreeAndClear(pstPort->pstIVAInfo);
    FreeAndClear(pstPort->pstReservedInfo);
}

// Stops what a close ends before the stream itself goes: recording, sound, play.
void StopStreamUsers(u32 ulPort, tagPlayerPortS *pstPort) {
    if (pstPort->ulRecordFlag.load() != 0) {
        Player_StopRecord(ulPort);
    }
    if (pstPort->bSoundOpen == 1) {
        Player_CloseSound(ulPort);
    }
    if (pstPort->bRenderRun.load() == 1) {
        Player_StopPlay(ulPort, nullptr);
    }
}

}  // namespace

u32 Player_AbleGpuDecodeEx(i32 lEnable, u32 *pstGpuAbleState) {
    if (pstGpuAbleState == nullptr) {
        PLAYER_LOG(PLAYER_LOG_INFO, "Player_AbleGpuDecodeEx : Param pstGpuAbleState is NULL.");
        return PLAYER_ERR_PARAM;
    }
    const u32 ulRet = CODE_CatchHwDecEx(lEnable, pstGpuAbleState);
    if (ulRet != PLAYER_OK) {
        PLAYER_LOG(PLAYER_LOG_ERROR, "CODE_CatchHwDecEx Failed, Error:[0x%x].", ulRet);
        return ulRet;
    }
    PLAYER_LOG(PLAYER_LOG_INFO, "Player_AbleGpuDecodeEx, GPU Able State, H264:[%d], H265:[%d].",
               static_cast<int>(pstGpuAbleState[0]), static_cast<int>(pstGpuAbleState[1]));
    return PLAYER_OK;
}

u32 Player_PayloadKindToCodec(u32 bAudio, u32 enStreamType) {
    if (bAudio == 1) {
        switch (enStreamType) {
            case 0: return 0;
            case 1: return 1;
            case 2: return 2;
            case 3: return 5;
            case 4: return 7;
            case 5: return RTP_CODEC_AAC_LATM;
            case 6: return RTP_CODEC_L16_MONO;
            case 7: return RTP_CODEC_L16_STEREO;
            case 8: return RTP_CODEC_AAC_LATM_INBAND;
            case 9: return CODEC_OPUS;
            default:
                // Still sound: the decode stage says once that it is not
                // played, and it is never taken for pictures.
                PLAYER_LOG(PLAYER_LOG_WARN, "Unknown Audio Stream Type[%ld].",
                           static_cast<long>(enStreamType));
                return CODEC_AUDIO_UNKNOWN;
        }
    } else if (bAudio == 0) {
        switch (enStreamType) {
            case 2: return 3;
            case 3: return 4;
            case 4: return 8;
            default: break;
        }
    }
    PLAYER_LOG(PLAYER_LOG_WARN, "Unknown Stream Type[%ld].", static_cast<long>(enStreamType));
    return PLAYER_CODEC_NONE;
}

u32 Player_Startup() {
    PLAYER_LOG(PLAYER_LOG_INFO, "Player Startup.");
    const u32 ulRet = Report_Init();
    if (ulRet != PLAYER_OK) {
        PLAYER_LOG(PLAYER_LOG_FATAL, "Player Startup Failed, Report_Init Error[0x%x].", ulRet);
        return ulRet;
    }
    Report_SetDealWithCB(Player_RunMsgReportDealWith);
    for (auto &slot : gapstPort) {
        slot.store(nullptr);
    }
    Player_ResetTalkTable();
    CODE_Init();
    return PLAYER_OK;
}

void Player_Cleanup() {
    PLAYER_LOG(PLAYER_LOG_INFO, "Player Cleanup.");
    for (u32 i = 0; i < PLAYER_MAX_PORT; ++i) {
        Player_FreePort(i);
    }
    Report_Cleanup();
    CODE_DeInit();
}

tagPlayerPortS *Player_GetPort(u32 ulPort) {
    if (ulPort >= PLAYER_MAX_PORT) {
        return nullptr;
    }
    return gapstPort[ulPort].load(std::memory_order_acquire);
}

u32 Player_AllocPort(u32 *pulPort) {
    if (pulPort == nullptr) {
        return PLAYER_ERR_PARAM;
    }
    tagPlayerPortS *pstPort = nullptr;
    u32 ulSlot = 0;
    {
        std::lock_guard<std::mutex> lock(ghPortTableLock);
        for (u32 i = 0; i < PLAYER_MAX_PORT; ++i) {
            ulSlot = (gulNextPort + i) % PLAYER_MAX_PORT;
            if (gapstPort[ulSlot].load() != nullptr) {
                continue;
            }
            pstPort = new (std::nothrow) tagPlayerPortS{};
            if (pstPort == nullptr) {
                PLAYER_LOG(PLAYER_LOG_ERROR, "Player_AllocPort, Malloc Failed, Size:[%d].",
                           static_cast<int>(sizeof(tagPlayerPortS)));
                return PLAYER_ERR_NOMEM;
            }
            gulNextPort = (ulSlot + 1) % PLAYER_MAX_PORT;
            break;
        }
        if (pstPort == nullptr) {
            return PLAYER_ERR_PORT;
        }
        // Everything is in place before the record becomes visible in the table.
        WriteDefaults(pstPort, ulSlot);
        MakeSideRecords(pstPort);
        gapstPort[ulSlot].store(pstPort, std::memory_order_release);
    }
    *pulPort = ulSlot;
    PLAYER_LOG(PLAYER_LOG_INFO, "Port[%03d] Player_AllocPort Success.", static_cast<int>(ulSlot));
    return PLAYER_OK;
}

void Player_FreePort(u32 ulPort) {
    tagPlayerPortS *pstPort = Player_GetPort(ulPort);
    if (pstPort == nullptr) {
        return;
    }
    // A recording's own port goes with its recording, never under its thread.
    if (Player_IsRecordPort(ulPort)) {
        return;
    }
    switch (pstPort->enStreamKind) {
        case PLAYER_STREAM_INPUT: Player_CloseInputStream(ulPort); break;
        case PLAYER_STREAM_NET: Player_CloseNetStream(ulPort); break;
        case PLAYER_STREAM_FILE: Player_CloseMediaFile(ulPort); break;
        case PLAYER_STREAM_TALK: Player_CloseVoiceSvc(ulPort); break;
        default: break;
    }
    // Whatever the close left running (play started without a stream, a
    // recording) ends here too: no thread may outlive the record.
    StopStreamUsers(ulPort, pstPort);
    QUEUE_DestroyDecodedBufferQueue(&pstPort->stFrameQueue);
    Player_ReleaseFlvParser(pstPort);
    // The port number's HLS time line must not carry over to the next user
    // of the number.
    Player_ClearHlsList(pstPort->ulPort);
    FreeSideRecords(pstPort);
    CODE_FreeCode(&pstPort->stVideoCodec);
    CODE_FreeCode(&pstPort->decode.stAudioCodec);
    CODE_FreeCode(&pstPort->stThirdCodec);
    Player_ReleaseAudioOptimize(pstPort);
    pthread_mutex_destroy(&pstPort->stPicture.stLock);
    pthread_mutex_destroy(&pstPort->stWave.stLock);
    JQP_MutexDestroy(&pstPort->stPictureLock);
    JQP_MutexDestroy(&pstPort->stVideoDecoderLock);
    JQP_MutexDestroy(&pstPort->stAnalysisLock);
    JQP_MutexDestroy(&pstPort->stDewarpLock);
    JQP_MutexDestroy(&pstPort->stTalkLock);
    FreeAndClear(pstPort->recv.pcRecvDataTmpAddr);
    FreeAndClear(pstPort->recv.pcRecvDataAddr);
    FreeAndClear(pstPort->recv.pcFrameDataAddr);
    FreeAndClear(pstPort->recv.pcRtpAudioFrameDataAddr);
    FreeAndClear(pstPort->recv.pucEarly);
    delete[] pstPort->pstPayloadMap.exchange(nullptr);
    pstPort->vRetiredPayloadMaps.clear();
    {
        std::lock_guard<std::mutex> lock(ghPortTableLock);
        gapstPort[ulPort].store(nullptr);
        delete pstPort;
    }
    PLAYER_LOG(PLAYER_LOG_INFO, "Port[%03d] Player_FreePort Success.", static_cast<int>(ulPort));
}

u32 Player_OpenInputStream(u32 ulPort, const u8 *pucHeader, u32 ulLen) {
    tagPlayerPortS *pstPort = Player_GetPort(ulPort);
    if (pstPort == nullptr) {
        PLAYER_LOG(PLAYER_LOG_ERROR, "Port Not Exist.");
        return PLAYER_ERR_PORT;
    }
    pstPort->recv.pcFrameDataAddr = static_cast<u8 *>(std::malloc(PLAYER_FRAME_BUF_SIZE));
    if (pstPort->recv.pcFrameDataAddr == nullptr) {
        PLAYER_LOG(PLAYER_LOG_ERROR, "Port[%03d] Malloc Failed, Size:[%d].",
                   static_cast<int>(ulPort), static_cast<int>(PLAYER_FRAME_BUF_SIZE));
        return PLAYER_ERR_NOMEM;
    }
    pstPort->recv.pcRtpAudioFrameDataAddr =
        static_cast<u8 *>(std::malloc(PLAYER_RTP_AUDIO_BUF_SIZE));
    if (pstPort->recv.pcRtpAudioFrameDataAddr == nullptr) {
        PLAYER_LOG(PLAYER_LOG_ERROR, "Port[%03d] Malloc Failed, Size:[%d].",
                   static_cast<int>(ulPort), static_cast<int>(PLAYER_RTP_AUDIO_BUF_SIZE));
        ReleaseInputResources(pstPort);
        return PLAYER_ERR_NOMEM;
    }
    // The RTP depacketiser assembles frames only within these sizes.
    pstPort->recv.ulFrameDataSize = PLAYER_FRAME_BUF_SIZE;
    pstPort->recv.ulRtpAudioFrameDataSize = PLAYER_RTP_AUDIO_BUF_SIZE;
    pstPort->recv.ulParseKind = PLAYER_PARSE_NONE;
    pstPort->recv.stFrame = PLAYER_CUR_FRAME_S{};
    pstPort->recv.bLost = 0;
    pstPort->recv.bPlayEnd = 0;
    if (QUEUE_InitPacketBuffer(&pstPort->stPacketQueue, PLAYER_PACKET_PAYLOAD,
                               pstPort->ulPacketBufSize) != PLAYER_OK) {
        PLAYER_LOG(PLAYER_LOG_ERROR, "Port[%03d] QUEUE_InitPacketBuffer Failed, Num:[%d].",
                   static_cast<int>(ulPort), static_cast<int>(pstPort->ulPacketBufSize));
        ReleaseInputResources(pstPort);
        return PLAYER_ERR_THREAD;
    }
    JQP_GetTimeOfDay(&pstPort->stStat.tvRateStart, nullptr);
    pstPort->stStat.u64RateBytes = 0;
    // The receiving stage counts packets from here on.
    JQP_GetTimeOfDay(&pstPort->stStat.tvCountStart, nullptr);
    pstPort->bDecodeRun.store(1);
    pstPort->pstIVAInfo = std::calloc(1, PLAYER_IVA_INFO_SIZE);
    pstPort->pstReservedInfo = std::calloc(1, PLAYER_RESERVED_INFO_SIZE);
    if (pstPort->pstIVAInfo == nullptr || pstPort->pstReservedInfo == nullptr) {
        PLAYER_LOG(PLAYER_LOG_ERROR, "Port[%03d] Malloc Failed, Size:[%d].",
                   static_cast<int>(ulPort),
                   static_cast<int>(pstPort->pstIVAInfo == nullptr ? PLAYER_IVA_INFO_SIZE
                                                                   : PLAYER_RESERVED_INFO_SIZE));
        pstPort->bDecodeRun.store(0);
        ReleaseInputResources(pstPort);
        return PLAYER_ERR_NOMEM;
    }
    const int iRet =
        VORN_SDK_thr_create(__DecodeThreadEntry, pstPort, 0, 0, nullptr, &pstPort->hDecodeThread);
    if (iRet != 0) {
        PLAYER_LOG(PLAYER_LOG_ERROR, "Port[%03d] Create Decode Thread Failed, Error:[0x%x].",
                   static_cast<int>(ulPort), static_cast<u32>(iRet));
        pstPort->bDecodeRun.store(0);
        pstPort->hDecodeThread = 0;
        ReleaseInputResources(pstPort);
        return PLAYER_ERR_THREAD;
    }
    pstPort->bInputOpen = 1;
    gulInputStreams.fetch_add(1);
    pstPort->enStreamKind = PLAYER_STREAM_INPUT;
    PLAYER_LOG(PLAYER_LOG_INFO, "Port[%03d] Player_OpenInputStream Success.",
               static_cast<int>(ulPort));
    return Player_InputMediaData(ulPort, pucHeader, ulLen);
}

u32 Player_InputMediaData(u32 ulPort, const u8 *pucData, u32 ulLen) {
    return Player_InputMediaData(ulPort, pucData, ulLen, nullptr);
}

u32 Player_InputMediaData(u32 ulPort, const u8 *pucData, u32 ulLen, bool *pbDecodeHere) {
    if (pbDecodeHere != nullptr) {
        *pbDecodeHere = false;
    }
    tagPlayerPortS *pstPort = Player_GetPort(ulPort);
    if (pstPort == nullptr) {
        PLAYER_LOG(PLAYER_LOG_ERROR, "Port[%d] Not Exist.", static_cast<int>(ulPort));
        return PLAYER_ERR_PORT;
    }
    if (pstPort->bInputOpen != 1 || (pstPort->enStreamKind != PLAYER_STREAM_INPUT &&
                                     pstPort->enStreamKind != PLAYER_STREAM_TALK)) {
        return PLAYER_ERR_PARAM;
    }
    if (ulLen == 0) {
        PLAYER_LOG(PLAYER_LOG_WARN, "Player_InputMediaData Warning: Data Len is Zero.");
        return PLAYER_OK;
    }
    if (pucData == nullptr) {
        return PLAYER_ERR_PARAM;
    }
    NET_CountBitRate(ulLen, &pstPort->stStat);

    if (pstPort->ulRecordFlag.load() != 0) {
        // Recording never holds up live video: a full record queue drops the packet.
        const u32 ulRet = Player_RecordAddPacket(pstPort, pucData, ulLen);
        if (ulRet != PLAYER_OK) {
            PLAYER_LOG(PLAYER_LOG_WARN, "Port[%03d] QUEUE_AddPacket Record Failed, Error:[0x%x].",
                       static_cast<int>(ulPort), ulRet);
        }
    }

    Player_SourceDataCallBack(pucData, ulLen, pstPort);
    if (pstPort->stSourceCB.continueFlag() == 0) {
        return PLAYER_OK;
    }

    // A live view's frames may be decoded on the thread that pushed them, as
    // soon as each is whole: a hand-over to the decode thread would wake it
    // once a picture. The caller decodes them once it holds no lock
    // (Player_DecodePushedFrames); a decode thread at work meanwhile takes
    // them itself. Several streams are left to it while one thread can
    // decode them all.
    const bool bFewPixels =
        gulInputStreams.load() == 1 || gullInputPixelRate.load() <= gullDecodeHereBudget.load();
    const bool bDecodeHere = pbDecodeHere != nullptr &&
                             pstPort->enStreamKind == PLAYER_STREAM_INPUT && bFewPixels &&
                             Player_DecodesHere(pstPort, false);
    // The caller's thread is this stream's receiving stage: it depacketises
    // here, one pusher at a time, and hands whole frames to the decode thread
    // (or keeps them for its own decoding).
    u32 ulRet = PLAYER_OK;
    {
        std::lock_guard<std::mutex> lock(pstPort->recv.mtxInput);
        pstPort->recv.bDecodeHere = bDecodeHere ? 1 : 0;
        ulRet = Player_QueueReceivedPacket(pstPort, pucData, ulLen, [](const tagPlayerPortS *p) {
            // This caller is the reader: a full queue cannot empty while it
            // waits.
            return p->recv.bDecodeHere == 0;
        });
        pstPort->recv.bDecodeHere = 0;
    }
    if (bDecodeHere && pbDecodeHere != nullptr) {
        *pbDecodeHere = true;
    }
    if (ulRet == PLAYER_ERR_QUEUE_FULL && pstPort->stPacketQueue.ulOverflowCount % 1000 == 1) {
        PLAYER_LOG(PLAYER_LOG_WARN, "Port[%03d] QUEUE_AddPacket Failed, Error:[0x%x], Count:[%d].",
                   static_cast<int>(ulPort), ulRet,
                   static_cast<int>(pstPort->stPacketQueue.ulOverflowCount));
    }
    return ulRet;
}

void Player_NotePictureRate(tagPlayerPortS *pstPort, u32 ulWidth, u32 ulHeight, u32 ulFrameRate) {
    // Only an input stream's close takes its pictures out of the sum again.
    // (A picture is decoded only after a push, which comes after the open.)
    if (pstPort == nullptr || pstPort->enStreamKind != PLAYER_STREAM_INPUT) {
        return;
    }
    const u64 ullRate = static_cast<u64>(ulWidth) * ulHeight *
                        (ulFrameRate == 0 || ulFrameRate > 1000 ? kAssumedFrameRate : ulFrameRate);
    const u64 ullWas = pstPort->decode.ullPixelRate.exchange(ullRate);
    if (ullWas != ullRate) {
        // Unsigned: a smaller rate wraps around to the same sum.
        gullInputPixelRate.fetch_add(ullRate - ullWas);
    }
}

u64 Player_DecodeHereBudget() { return gullDecodeHereBudget.load(); }

u64 Player_SetDecodeHereBudget(u64 ullPixelsPerSecond) {
    return gullDecodeHereBudget.exchange(ullPixelsPerSecond);
}

u32 Player_SourceDataCallBack(const u8 *pucData, u32 ulLen, tagPlayerPortS *pstPort) {
    if (pstPort == nullptr || pucData == nullptr || ulLen == 0) {
        return PLAYER_OK;
    }
    const auto stCall = pstPort->stSourceCB.call();
    if (stCall.pfnCallBack == nullptr) {
        return PLAYER_OK;
    }
    u32 ulStreamType = 0;
    if (pucData[0] == 0x47) {
        ulStreamType = 0;
    } else if ((pucData[0] & 0xC0) == 0x80) {
        ulStreamType = 3;
    } else {
        PLAYER_LOG(PLAYER_LOG_ERROR, "Port[%03d] unknown stream type",
                   static_cast<int>(pstPort->ulPort));
        return PLAYER_ERR_UNKNOWN_STREAM;
    }
    stCall.pfnCallBack(pstPort->ulPort, const_cast<u8 *>(pucData), ulLen, ulStreamType,
                       stCall.pvUser, 0);
    return PLAYER_OK;
}

u32 Player_CloseInputStream(u32 ulPort) {
    tagPlayerPortS *pstPort = Player_GetPort(ulPort);
    if (pstPort == nullptr) {
        return PLAYER_OK;
    }
    StopStreamUsers(ulPort, pstPort);
    pstPort->bDecodeRun.store(0);
    // The decode loop may be waiting for a packet that will not come.
    QUEUE_WakeReader(&pstPort->stPacketQueue);
    VORN_SDK_thr_join(pstPort->hDecodeThread);
    pstPort->hDecodeThread = 0;
    // A pusher decoding in its own turn ends it at its next frame, seeing
    // the stream stopped; the decoders and queues go only after that. (It
    // takes its turn under the port's lock, held here: none comes after.)
    Player_AwaitDecodeTurn(pstPort);
    if (pstPort->bInputOpen == 1) {
        gulInputStreams.fetch_sub(1);
    }
    ForgetPictureRate(pstPort);
    EndBlockDecoding(pstPort);
    QUEUE_DestroyDecodedBufferQueue(&pstPort->stFrameQueue);
    CODE_FreeCode(&pstPort->stVideoCodec);
    Player_PublishHwDecoder(pstPort);
    CODE_FreeCode(&pstPort->decode.stAudioCodec);
    ReleaseInputResources(pstPort);
    pstPort->bInputOpen = 0;
    pstPort->enStreamKind = PLAYER_STREAM_NONE;
    PLAYER_LOG(PLAYER_LOG_INFO, "Port[%03d] Player_CloseInputStream Success.",
               static_cast<int>(ulPort));
    return PLAYER_OK;
}

u32 Player_CloseNetStream(u32 ulPort) {
    tagPlayerPortS *pstPort = Player_GetPort(ulPort);
    if (pstPort == nullptr) {
        return PLAYER_OK;
    }
    StopStreamUsers(ulPort, pstPort);
    // The receive thread is the socket's only user: it is stopped before the
    // socket goes, so its descriptor cannot be reused under it.
    pstPort->bDecodeRun.store(0);
    // The decode loop may be waiting for a packet that will not come.
    QUEUE_WakeReader(&pstPort->stPacketQueue);
    VORN_SDK_thr_join(pstPort->hNetRecvThread);
    pstPort->hNetRecvThread = 0;
    VORN_SDK_thr_join(pstPort->hDecodeThread);
    pstPort->hDecodeThread = 0;
    EndBlockDecoding(pstPort);
    NET_DestroyRecvSocket(&pstPort->recv.stNetInfo);
    QUEUE_DestroyDecodedBufferQueue(&pstPort->stFrameQueue);
    QUEUE_DestroyPacketBuffer(&pstPort->stPacketQueue);
    CODE_FreeCode(&pstPort->stVideoCodec);
    Player_PublishHwDecoder(pstPort);
    CODE_FreeCode(&pstPort->decode.stAudioCodec);
    FreeAndClear(pstPort->recv.pcRecvDataAddr);
    FreeAndClear(pstPort->recv.pcRecvDataTmpAddr);
    FreeAndClear(pstPort->recv.pcFrameDataAddr);
    FreeAndClear(pstPort->recv.pcRtpAudioFrameDataAddr);
    FreeAndClear(pstPort->recv.pucEarly);
    pstPort->recv.ulEarlyLen = 0;
    FreeAndClear(pstPort->pstIVAInfo);
    FreeAndClear(pstPort->pstReservedInfo);
    pstPort->enStreamKind = PLAYER_STREAM_NONE;
    PLAYER_LOG(PLAYER_LOG_INFO, "Port[%03d] Player_CloseNetStream Success.",
               static_cast<int>(ulPort));
    return PLAYER_OK;
}

u32 Player_StartPlay(u32 ulPort, void *hWnd) {
    tagPlayerPortS *pstPort = GetPortOrLog(ulPort, "Get Port[%03d] Failed.");
    if (pstPort == nullptr) {
        return PLAYER_ERR_PORT;
    }
    if (pstPort->bFilePlay == 1) {
        pstPort->ulFrameCtrl.store(1);
    }
    if (pstPort->bRenderRun.load() == 1) {
        PLAYER_LOG(PLAYER_LOG_WARN, "Port[%03d] Player_StartPlay Failed, Playing Now.",
                   static_cast<int>(ulPort));
        return PLAYER_OK;
    }
    // The decode thread adds pictures under the picture lock.
    JQP_MutexLock(&pstPort->stPictureLock);
    const u32 ulRet =
        QUEUE_InitDecodedBufferQueue(&pstPort->stFrameQueue, pstPort->ulFrameQueueDepth);
    JQP_MutexUnlock(&pstPort->stPictureLock);
    if (ulRet != PLAYER_OK) {
        PLAYER_LOG(PLAYER_LOG_ERROR,
                   "Port[%03d] Player_StartPlay Failed, QUEUE_InitDecodedBufferQueue Failed, "
                   "Error:[0x%x].",
                   static_cast<int>(ulPort), ulRet);
        QUEUE_DestroyDecodedBufferQueue(&pstPort->stFrameQueue);
        pstPort->bRenderRun.store(0);
        return ulRet;
    }
    pstPort->hPlayWnd = hWnd;
    pstPort->bRenderRun.store(1);
    const int iRet =
        VORN_SDK_thr_create(__RenderThreadEntry, pstPort, 0, 0, nullptr, &pstPort->hRenderThread);
    if (iRet != 0) {
        PLAYER_LOG(PLAYER_LOG_ERROR, "Port[%03d] Create Render Thread Failed, Error:[0x%x].",
                   static_cast<int>(ulPort), static_cast<u32>(iRet));
        pstPort->bRenderRun.store(0);
        pstPort->hRenderThread = 0;
        QUEUE_DestroyDecodedBufferQueue(&pstPort->stFrameQueue);
        return PLAYER_ERR_THREAD;
    }
    return PLAYER_OK;
}

u32 Player_StopPlay(u32 ulPort, void * /*hWnd*/) {
    tagPlayerPortS *pstPort = GetPortOrLog(ulPort, "Get Port[%03d] Failed.");
    if (pstPort == nullptr) {
        return PLAYER_ERR_PORT;
    }
    if (pstPort->bFilePlay == 1) {
        pstPort->ulFrameCtrl.store(0);
    }
    pstPort->bRenderRun.store(0);
    QUEUE_WakeDecodeReader(&pstPort->stFrameQueue);
    VORN_SDK_thr_join(pstPort->hRenderThread);
    pstPort->hRenderThread = 0;
    PLAYER_LOG(PLAYER_LOG_INFO, "Port[%03d] Player_StopPlay Success.", static_cast<int>(ulPort));
    return PLAYER_OK;
}

u32 Player_SetAudioOptimize(u32 ulPort, u32 bOff, u32 ulPolicy) {
    tagPlayerPortS *pstPort = GetPortOrLog(ulPort, "Get port[%d] Fail");
    if (pstPort == nullptr) {
        return PLAYER_ERR_PORT;
    }
    PLAYER_AUDIO_OPT_S &stOpt = pstPort->stAudioOpt;
    if (bOff == 1) {
        stOpt.enNsType = 0;
    } else {
        stOpt.enNsType = 2;
        stOpt.ulNsPolicy = ulPolicy;
    }
    stOpt.bEnable = (stOpt.enNsType != 0 || stOpt.bAgc != 0 || stOpt.bFixedNs != 0) ? 1 : 0;
    return PLAYER_OK;
}

u32 Player_OpenSound(u32 ulPort) {
    const u32 ulRet = Player_SetAudioOptimize(ulPort, 0, 3);
    if (ulRet != PLAYER_OK) {
        return ulRet;
    }
    Player_GetPort(ulPort)->bSoundOpen = 1;
    return PLAYER_OK;
}

u32 Player_CloseSound(u32 ulPort) {
    const u32 ulRet = Player_SetAudioOptimize(ulPort, 1, 3);
    if (ulRet != PLAYER_OK) {
        return ulRet;
    }
    Player_GetPort(ulPort)->bSoundOpen = 0;
    return PLAYER_OK;
}

u32 Player_SetSoundVolume(u32 ulPort, u32 ulVolume) {
    tagPlayerPortS *pstPort = GetPortOrLog(ulPort, "Get port[%03d] Failed.");
    if (pstPort == nullptr) {
        return PLAYER_ERR_PORT;
    }
    pstPort->ulVolume = ulVolume;
    pstPort->ulVolumeCopy = ulVolume;
    return PLAYER_OK;
}

u32 Player_GetBitRate(u32 ulPort, u32 *pulBitRate) {
    tagPlayerPortS *pstPort = GetPortOrLog(ulPort, "Get Port[%03d] Failed.");
    if (pstPort == nullptr) {
        return PLAYER_ERR_PORT;
    }
    *pulBitRate = pstPort->stStat.ulAvgByteRate * 8;
    return PLAYER_OK;
}

u32 Player_GetLostPacketRate(u32 ulPort, u32 *pulPackets, u32 *pulFailed) {
    tagPlayerPortS *pstPort = GetPortOrLog(ulPort, "Get Port[%03d] Failed.");
    if (pstPort == nullptr) {
        return PLAYER_ERR_PORT;
    }
    *pulPackets = pstPort->stStat.ulPacketSum;
    *pulFailed = pstPort->stStat.ulLostSum;
    return PLAYER_OK;
}

u32 Player_SetPacketBuffer(u32 ulPort, u32 ulBufSize, u32 ulRenderDelay) {
    tagPlayerPortS *pstPort = GetPortOrLog(ulPort, "Get Port[%03d] Failed.");
    if (pstPort == nullptr) {
        return PLAYER_ERR_PORT;
    }
    u32 ulSize = ulBufSize < kMinPacketBuf ? kMinPacketBuf : ulBufSize;
    ulSize = ulSize > kMaxPacketBuf ? kMaxPacketBuf : ulSize;
    pstPort->ulPacketBufSize = ulSize;
    pstPort->ulRenderDelay = ulRenderDelay > kMaxRenderDelay ? kMaxRenderDelay : ulRenderDelay;
    return PLAYER_OK;
}

#define PLAYER_DEFINE_CB_SETTER(name, member, type)                               \
    u32 name(u32 ulPort, type pfn, u32 bContinue, void *pvUser) {                 \
        tagPlayerPortS *pstPort = GetPortOrLog(ulPort, "Get Port[%03d] Failed."); \
        if (pstPort == nullptr) {                                                 \
            return PLAYER_ERR_PORT;                                               \
        }                                                                         \
        pstPort->member.set(pfn, bContinue, pvUser);                              \
        return PLAYER_OK;                                                         \
    }

PLAYER_DEFINE_CB_SETTER(Player_SetSourceMediaDataCB, stSourceCB, TQPLAYER_SOURCE_DATA_CB)
PLAYER_DEFINE_CB_SETTER(Player_SetParseVideoDataCB, stParseVideoCB, TQPLAYER_PARSE_VIDEO_CB)
PLAYER_DEFINE_CB_SETTER(Player_SetDecodeVideoMediaDataCB, stDecodeVideoCB, TQPLAYER_PICTURE_CB)
PLAYER_DEFINE_CB_SETTER(Player_SetDecodeAudioMediaDataCB, stDecodeAudioCB, TQPLAYER_WAVE_CB)
PLAYER_DEFINE_CB_SETTER(Player_SetParseVoiceDataCB, stParseVoiceCB, TQPLAYER_WAVE_CB)

#undef PLAYER_DEFINE_CB_SETTER

u32 Player_SetRunMsgCB(u32 ulPort, TQPLAYER_RUN_MSG_CB pfn) {
    tagPlayerPortS *pstPort = GetPortOrLog(ulPort, "Get Port[%03d] Failed.");
    if (pstPort == nullptr) {
        return PLAYER_ERR_PORT;
    }
    {
        // The report thread reads the callback under the table lock.
        std::lock_guard<std::mutex> lock(ghPortTableLock);
        pstPort->pfnRunMsgCB = pfn;
        pstPort->ulRunMsgReserved = 0;
    }
    PLAYER_LOG(PLAYER_LOG_ERROR, "Port[%03d] SDK set RunMsg Info CallBack, pfn = %p.",
               static_cast<int>(ulPort), reinterpret_cast<void *>(pfn));
    return PLAYER_OK;
}

u32 Player_SetPayloadType(u32 ulPort, u32 ulCount, const TQPLAYER_PAYLOAD_MAP_S *pstMap) {
    tagPlayerPortS *pstPort = GetPortOrLog(ulPort, "Get Port[%03d] Failed.");
    if (pstPort == nullptr) {
        return PLAYER_ERR_PORT;
    }
    if (pstMap == nullptr && ulCount > 0) {
        return PLAYER_ERR_PARAM;
    }
    auto *pstNew = new (std::nothrow) PLAYER_PAYLOAD_ENTRY_S[2]{};
    if (pstNew == nullptr) {
        PLAYER_LOG(PLAYER_LOG_ERROR, "Malloc Failed, Size:[%d].",
                   static_cast<int>(2 * sizeof(PLAYER_PAYLOAD_ENTRY_S)));
        return PLAYER_ERR_NOMEM;
    }
    const u32 ulUsed = ulCount > 2 ? 2 : ulCount;
    for (u32 i = 0; i < ulUsed; ++i) {
        pstNew[i].ucPayloadType = pstMap[i].ucPayloadType;
        pstNew[i].lCodec =
            static_cast<i32>(Player_PayloadKindToCodec(pstMap[i].bAudio, pstMap[i].enStreamType));
        pstNew[i].ulClockRate = pstMap[i].ulClockRate;
    }
    PLAYER_PAYLOAD_ENTRY_S *pstOld = pstPort->pstPayloadMap.exchange(pstNew);
    if (pstOld != nullptr) pstPort->vRetiredPayloadMaps.emplace_back(pstOld);
    return PLAYER_OK;
}

u32 Player_SetVideoParamSets(u32 ulPort, const u8 *pucData, u32 ulLen) {
    tagPlayerPortS *pstPort = GetPortOrLog(ulPort, "Get Port[%03d] Failed.");
    if (pstPort == nullptr) {
        return PLAYER_ERR_PORT;
    }
    if ((pucData == nullptr && ulLen > 0) || ulLen > sizeof(pstPort->aucVideoParamSets)) {
        return PLAYER_ERR_PARAM;
    }
    {
        std::lock_guard<std::mutex> lock(pstPort->mtxVideoParamSets);
        if (ulLen > 0) {
            std::memcpy(pstPort->aucVideoParamSets, pucData, ulLen);
        }
        pstPort->ulVideoParamSetLen = ulLen;
    }
    // The decoder is made now, while the first key frame is still on its
    // way, so that the frame is decoded the moment it is whole.
    const PLAYER_PAYLOAD_ENTRY_S *pstMap = pstPort->pstPayloadMap.load();
    for (int i = 0; ulLen > 0 && pstMap != nullptr && i < 2; ++i) {
        const u32 ulCodec = static_cast<u32>(pstMap[i].lCodec);
        if (pstMap[i].ulClockRate != 0 && (ulCodec == CODEC_H264 || ulCodec == CODEC_H265)) {
            pstPort->ulPrepareCodec.store(ulCodec, std::memory_order_release);
            QUEUE_WakeReader(&pstPort->stPacketQueue);
            break;
        }
    }
    return PLAYER_OK;
}

u32 Player_SetAudioInfo(u32 ulPort, const TQPLAYER_AUDIO_INFO_S *pstInfo) {
    tagPlayerPortS *pstPort = GetPortOrLog(ulPort, "Get Port[%03d] Failed.");
    if (pstPort == nullptr) {
        return PLAYER_ERR_PORT;
    }
    if (pstInfo == nullptr) {
        return PLAYER_ERR_PARAM;
    }
    {
        std::lock_guard<std::mutex> lock(pstPort->mtxAudioInfo);
        pstPort->stAudioInfo.ucObjectType = pstInfo->ucObjectType;
        pstPort->stAudioInfo.ucSampleRateIndex = pstInfo->ucSampleRateIndex;
        pstPort->stAudioInfo.ucChannels = pstInfo->ucChannels;
    }
    pstPort->bAudioInfoSet = 1;
    return PLAYER_OK;
}

u32 Player_SetOneFrameDecodeMode(u32 ulPort) {
    tagPlayerPortS *pstPort = GetPortOrLog(ulPort, "Get Port[%03d] Failed.");
    if (pstPort == nullptr) {
        return PLAYER_ERR_PORT;
    }
    pstPort->bOneFrameMode = 1;
    return PLAYER_OK;
}

u32 Player_SetVideoCallBackMode(u32 ulPort, i32 lRectify) {
    tagPlayerPortS *pstPort = GetPortOrLog(ulPort, "Get Port[%03d] Failed.");
    if (pstPort == nullptr) {
        return PLAYER_ERR_PORT;
    }
    pstPort->lRectify = lRectify;
    // A render thread sleeping in the drain wait shows pictures from now on.
    QUEUE_WakeDecodeReader(&pstPort->stFrameQueue);
    return PLAYER_OK;
}

u32 Player_CleanSrcMediaDataQueue(u32 ulPort) {
    tagPlayerPortS *pstPort = GetPortOrLog(ulPort, "Get port[%d] Failed");
    if (pstPort == nullptr) {
        return PLAYER_ERR_PORT;
    }
    QUEUE_ClearPacketBuffer(&pstPort->stPacketQueue);
    pstPort->bWaitKeyFrame = 1;
    // The source throws away what is still on its way too (a jump drops the
    // old position's packets): the gap that leaves is no loss.
    pstPort->recv.bStartAfresh.store(1);
    return PLAYER_OK;
}

void Player_RunMsgReportDealWith(u32 ulMsgKind, TQPLAYER_RUN_INFO_S *pstInfo) {
    if (ulMsgKind != PLAYER_MSG_STREAM || pstInfo == nullptr) {
        return;
    }
    TQPLAYER_RUN_MSG_CB pfn = nullptr;
    {
        std::lock_guard<std::mutex> lock(ghPortTableLock);
        tagPlayerPortS *pstPort = Player_GetPort(pstInfo->ulPort);
        if (pstPort != nullptr) {
            pfn = pstPort->pfnRunMsgCB;
        }
    }
    // A caller that gave the same function for the port and for the whole
    // player has had the message already: twice would double every report
    // it raises from it.
    if (pfn == nullptr || pfn == Report_GetRunMsgCB()) {
        return;
    }
    pfn(ulMsgKind, pstInfo);
    PLAYER_LOG(PLAYER_LOG_ERROR, "Deal With SDK RunMsg Info CallBack Port[%d] pfn = %p",
               static_cast<int>(pstInfo->ulPort), reinterpret_cast<void *>(pfn));
}
