// Start and stop of a port's recording, and its record state.
#include "player/core/module_record.h"

#include <cstdlib>
#include <cstring>
#include <ctime>

#include "player/base/jqp_public.h"
#include "player/core/codec.h"
#include "player/core/module_record_internal.h"
#include "player/core/net_recv.h"
#include "player/base/player_os.h"

namespace record_internal {

tagRecordInfoS g_astRecord[PLAYER_MAX_PORT];
std::atomic<bool> g_abRecordPort[PLAYER_MAX_PORT];

}  // namespace record_internal

using namespace record_internal;

namespace {

constexpr u32 kRecordSlot = 2048;

u64 *AacCounterOf(void *pvUser) {
    auto *pstPort = static_cast<tagPlayerPortS *>(pvUser);
    return pstPort != nullptr ? &Info(pstPort).ullAacCount : nullptr;
}

void FreeRecordPort(tagPlayerPortS *pstPort) {
    tagPlayerPortS *pstRec = pstPort->pstRecordPort;
    if (pstRec == nullptr) {
        return;
    }
    std::free(pstRec->recv.pcFrameDataAddr);
    pstRec->recv.pcFrameDataAddr = nullptr;
    std::free(pstRec->recv.pcRtpAudioFrameDataAddr);
    pstRec->recv.pcRtpAudioFrameDataAddr = nullptr;
    pstPort->pstRecordPort = nullptr;
    const u32 ulRecPort = pstRec->ulPort;
    g_abRecordPort[ulRecPort].store(false);
    Player_FreePort(ulRecPort);
}

// The recording's record as a fresh start finds it.
void ResetRecordInfo(tagRecordInfoS &stInfo, u32 ulFormat) {
    stInfo.ulRecordFormat = ulFormat;
    stInfo.ulRecordCodecReady = 0;
    stInfo.pRecordTsFile = nullptr;
    stInfo.pstRecordTsPacker = nullptr;
    stInfo.ulRecordTsReady = 0;
    stInfo.ullRecordFrameCount = 0;
    stInfo.pRecordAviHandle = nullptr;
    stInfo.ulRecordAviReady = 0;
    stInfo.lRecordMp4Fd = -1;
    stInfo.pstRecordMp4Writer = nullptr;
    stInfo.ulRecordPartIndex = 0;
    stInfo.ullRecordPrevTimeStamp = 0;
    stInfo.ullRecordTimeBase = 0;
    stInfo.ullRecordTicks = 0;
    stInfo.ullPicturesBehind = 0;
    stInfo.ulRecordFirstPlayTime = 0;
    stInfo.ulRecordLastPlayTime = 0;
    stInfo.ulAudioCodecChanged = 0;
    stInfo.ulLastPicWidth = 0;
    stInfo.ulLastPicHeight = 0;
    stInfo.ullAacCount = 0;
    stInfo.bFileBroken = 0;
    stInfo.lFileError = 0;
    stInfo.bFilePictured = 0;
}

// Undoes whatever a start did once the recording's own port was attached.
u32 FailStart(tagPlayerPortS *pstPort, tagRecordInfoS &stInfo, Box enBox, u32 ulCode) {
    StopProducers(pstPort);
    if (pstPort->hRecordThread != 0) {
        VORN_SDK_thr_join(pstPort->hRecordThread);
        pstPort->hRecordThread = 0;
    }
    QUEUE_DestroyPacketBuffer(&pstPort->stRecordQueue);
    FreeRecordPort(pstPort);
    if (enBox == Box::kTs) {
        std::free(stInfo.pstRecordTsPacker);
        stInfo.pstRecordTsPacker = nullptr;
    }
    CloseCurrentFile(stInfo, enBox);
    return ulCode;
}

// Allocates the port the recording parses its frames on and attaches it to
// pstPort; its frame buffers and payload map are left for FillRecordPort.
u32 AttachRecordPort(tagPlayerPortS *pstPort) {
    u32 ulRecPort = 0;
    const u32 ulRet = Player_AllocPort(&ulRecPort);
    if (ulRet != PLAYER_OK) {
        return ulRet;
    }
    tagPlayerPortS *pstRec = Player_GetPort(ulRecPort);
    if (pstRec == nullptr) {
        PLAYER_LOG(PLAYER_LOG_ERROR, "Get Port[%03d] Failed.", static_cast<int>(ulRecPort));
        return kPortMissing;
    }
    pstPort->pstRecordPort = pstRec;
    g_abRecordPort[ulRecPort].store(true);
    return PLAYER_OK;
}

u32 FillRecordPort(u32 ulPort, tagPlayerPortS *pstPort) {
    tagPlayerPortS *pstRec = pstPort->pstRecordPort;
    pstRec->recv.pcFrameDataAddr = static_cast<u8 *>(std::malloc(PLAYER_FRAME_BUF_SIZE));
    pstRec->recv.ulFrameDataSize = PLAYER_FRAME_BUF_SIZE;
    pstRec->recv.pcRtpAudioFrameDataAddr =
        static_cast<u8 *>(std::malloc(PLAYER_RTP_AUDIO_BUF_SIZE));
    pstRec->recv.ulRtpAudioFrameDataSize = PLAYER_RTP_AUDIO_BUF_SIZE;
    if (pstRec->recv.pcFrameDataAddr == nullptr ||
        pstRec->recv.pcRtpAudioFrameDataAddr == nullptr) {
        PLAYER_LOG(
            PLAYER_LOG_ERROR, "Port[%03d] Player_StartRecord: Malloc Failed, Size:[%d].",
            static_cast<int>(ulPort),
            static_cast<int>(pstRec->recv.pcFrameDataAddr == nullptr ? PLAYER_FRAME_BUF_SIZE
                                                                     : PLAYER_RTP_AUDIO_BUF_SIZE));
        return PLAYER_ERR_NOMEM;
    }
    Player_KeepAudioInfo(pstRec, Player_AudioInfoOf(pstPort));
    if (const PLAYER_PAYLOAD_ENTRY_S *pstMap = pstPort->pstPayloadMap.load(); pstMap != nullptr) {
        auto *pstCopy = new (std::nothrow) PLAYER_PAYLOAD_ENTRY_S[2]{};
        if (pstCopy == nullptr) {
            PLAYER_LOG(PLAYER_LOG_ERROR, "Port[%03d] Player_StartRecord: Malloc Failed, Size:[%d].",
                       static_cast<int>(ulPort),
                       static_cast<int>(2 * sizeof(PLAYER_PAYLOAD_ENTRY_S)));
            return PLAYER_ERR_NOMEM;
        }
        pstCopy[0] = pstMap[0];
        pstCopy[1] = pstMap[1];
        pstRec->pstPayloadMap = pstCopy;
    }
    return PLAYER_OK;
}

// Opens the first file with its packer and the queue, then starts the thread.
u32 OpenAndRun(u32 ulPort, tagPlayerPortS *pstPort, tagRecordInfoS &stInfo, Box enBox) {
    if (enBox == Box::kTs) {
        stInfo.pstRecordTsPacker =
            static_cast<TS_MUX_S *>(std::calloc(1, TS_GetMuxSize() > 0 ? TS_GetMuxSize() : 1));
        if (stInfo.pstRecordTsPacker == nullptr) {
            PLAYER_LOG(PLAYER_LOG_ERROR, "Port[%03d] Player_StartRecord: Malloc Failed, Size:[%d].",
                       static_cast<int>(ulPort), static_cast<int>(TS_GetMuxSize()));
            return 1;
        }
        stInfo.ulRecordTsReady = 0;
    }
    u32 ulRet = OpenCurrentFile(pstPort, enBox, true);
    if (ulRet != PLAYER_OK) {
        return ulRet;
    }
    const u32 ulSlots = pstPort->ulPacketBufSize * 4;
    ulRet = QUEUE_InitPacketBuffer(&pstPort->stRecordQueue, kRecordSlot, ulSlots);
    if (ulRet != PLAYER_OK) {
        PLAYER_LOG(PLAYER_LOG_ERROR, "Port[%03d] QUEUE_InitPacketBuffer:[%d] Failed.",
                   static_cast<int>(ulPort), static_cast<int>(ulSlots));
        return ulRet;
    }
    stInfo.ulRecordCodecReady = 0;
    stInfo.bQueueClosed.store(0);
    pstPort->ulRecordFlag.store(1);
    const int iRet =
        VORN_SDK_thr_create(__RecordThreadEntry, pstPort, 0, 0, nullptr, &pstPort->hRecordThread);
    if (iRet != 0) {
        PLAYER_LOG(PLAYER_LOG_ERROR, "Port[%03d] Create Record Thread Failed, Error:[0x%x].",
                   static_cast<int>(ulPort), static_cast<u32>(iRet));
        pstPort->hRecordThread = 0;
        return PLAYER_ERR_THREAD;
    }
    return PLAYER_OK;
}

}  // namespace

bool Player_IsRecordPort(u32 ulPort) {
    return ulPort < PLAYER_MAX_PORT && g_abRecordPort[ulPort].load();
}

const tagRecordInfoS *Player_GetRecordInfo(u32 ulPort) {
    return ulPort < PLAYER_MAX_PORT ? &g_astRecord[ulPort] : nullptr;
}

u32 Player_StartRecord(u32 ulPort, const char *pcPath, u32 ulFormat, char *pcExt, u32 ulExtSize) {
    tagPlayerPortS *pstPort = Player_GetPort(ulPort);
    if (pstPort == nullptr) {
        PLAYER_LOG(PLAYER_LOG_ERROR, "Get Port[%03d] Failed.", static_cast<int>(ulPort));
        return kPortMissing;
    }
    if (pstPort->ulRecordFlag.load() != 0) {
        PLAYER_LOG(PLAYER_LOG_ERROR,
                   "Port[%03d] Player_StartRecord: Record had been started Failed, Error:[0x%x].",
                   static_cast<int>(ulPort), RECORD_ERR_ALREADY);
        return RECORD_ERR_ALREADY;
    }
    if (pcPath == nullptr || ulFormat > RECORD_FORMAT_MAX) {
        if (ulFormat > RECORD_FORMAT_MAX) {
            PLAYER_LOG(PLAYER_LOG_WARN,
                       "Player_StartRecord Warning, Unknown Player File Formate:[%d].",
                       static_cast<int>(ulFormat));
        }
        return PLAYER_ERR_PARAM;
    }
    const Box enBox = BoxOf(ulFormat);
    const char *pcBoxExt = ExtOf(enBox);
    // The extension goes back with its NUL: a buffer without room for both
    // is refused before anything starts.
    if (pcExt != nullptr && ulExtSize <= std::strlen(pcBoxExt)) {
        PLAYER_LOG(PLAYER_LOG_ERROR,
                   "Port[%03d] Player_StartRecord: Extension Buffer Too Small:[%u].",
                   static_cast<int>(ulPort), ulExtSize);
        return PLAYER_ERR_PARAM;
    }
    tagRecordInfoS &stInfo = g_astRecord[ulPort];
    // Everything below belongs to the recording from here on.
    ResetRecordInfo(stInfo, ulFormat);
    CODE_SetAacCounterFn(AacCounterOf);
    u32 ulRet = AttachRecordPort(pstPort);
    if (ulRet != PLAYER_OK) {
        return ulRet;
    }
    ulRet = FillRecordPort(ulPort, pstPort);
    if (ulRet != PLAYER_OK) {
        return FailStart(pstPort, stInfo, enBox, ulRet);
    }
    MakeRecordPath(stInfo, pcPath, ulFormat);
    // Before the record thread starts: from then on the thread alone sets it,
    // at each new file.
    stInfo.llRecordFileStartTime = std::time(nullptr);
    ulRet = OpenAndRun(ulPort, pstPort, stInfo, enBox);
    if (ulRet != PLAYER_OK) {
        return FailStart(pstPort, stInfo, enBox, ulRet);
    }
    if (pcExt != nullptr) {
        CopyText(pcExt, ulExtSize, pcBoxExt);
    }
    return PLAYER_OK;
}

u32 Player_StopRecord(u32 ulPort) {
    tagPlayerPortS *pstPort = Player_GetPort(ulPort);
    if (pstPort == nullptr) {
        return kPortMissing;
    }
    if (pstPort->ulRecordFlag.load() != 0) {
        tagRecordInfoS &stInfo = g_astRecord[ulPort];
        StopProducers(pstPort);
        if (pstPort->hRecordThread != 0) {
            VORN_SDK_thr_join(pstPort->hRecordThread);
            pstPort->hRecordThread = 0;
        }
        QUEUE_DestroyPacketBuffer(&pstPort->stRecordQueue);
        FreeRecordPort(pstPort);
        if (stInfo.ulRecordCodecReady == 1) {
            CODE_FreeCode(&pstPort->stRecordAudioDec);
            CODE_FreeCode(&pstPort->stRecordAudioEnc);
            stInfo.ulRecordCodecReady = 0;
        }
        const u32 ulFormat = stInfo.ulRecordFormat;
        const Box enBox = BoxOf(ulFormat);
        if (enBox == Box::kNone) {
            PLAYER_LOG(PLAYER_LOG_WARN,
                       "Player_StopRecord Warning, Unknown Player File Formate:[%d].",
                       static_cast<int>(ulFormat));
        } else {
            CloseCurrentFile(stInfo, enBox);
            if (enBox == Box::kTs) {
                std::free(stInfo.pstRecordTsPacker);
                stInfo.pstRecordTsPacker = nullptr;
            }
            FinishAndReport(pstPort, ulFormat, false, RECORD_MSG_STOPPED, "Player_StopRecord");
        }
        stInfo.ulRecordPartIndex = 0;
        stInfo.ullRecordTimeBase = 0;
        stInfo.ullRecordTicks = 0;
        stInfo.ullRecordPrevTimeStamp = 0;
        stInfo.ulRecordFirstPlayTime = 0;
        stInfo.ulRecordLastPlayTime = 0;
    }
    PLAYER_LOG(PLAYER_LOG_INFO, "Port[%03d] Player_StopRecord Success.", static_cast<int>(ulPort));
    return PLAYER_OK;
}
