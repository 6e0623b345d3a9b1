#include "player/core/player_sdk_func.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <mutex>
#include <vector>

#include "player/core/com_report.h"
#include "player/core/player_manager.h"
#include "player/base/player_os.h"
#include "player/core/module_decode.h"
#include "player/core/module_fileplay.h"
#include "player/core/module_fisheye.h"
#include "player/core/module_hls_play.h"
#include "player/core/module_record.h"
#include "player/core/module_render.h"
#include "player/core/module_talk.h"
#include "player/core/net_recv.h"

namespace {

constexpr int kVersionMajor = 3;
constexpr int kVersionMinor = 28;
constexpr int kVersionPatch = 1;

std::atomic<i32> gulInitCount{0};
// Each thread reads the code of its own last failed call.
thread_local u32 tl_ulLastError = 0;
// TQPlayer_DeferPushedDecodes: the thread's pushes of live views one thread
// can decode leave their frames to the thread, and the ports they were left
// on.
thread_local bool tl_bDeferDecodes = false;
thread_local std::vector<u32> tl_vDeferredPorts;
// The call locks exist for the whole process, so that a stray call before
// initialisation or after clean-up still finds a valid lock.
std::mutex gastPortLock[PLAYER_MAX_PORT];

void SetLastError(u32 ulCode) { tl_ulLastError = ulCode; }

int P(u32 ulPort) { return static_cast<int>(ulPort); }

// Step 2 of every port function: the number must name a slot of the table.
bool CheckPort(const char *pcName, u32 ulPort) {
    if (ulPort < PLAYER_MAX_PORT) {
        return true;
    }
    PLAYER_LOG(PLAYER_LOG_ERROR, "%s Get Port[%d] Failed.", pcName, P(ulPort));
    SetLastError(PLAYER_ERR_PORT);
    return false;
}

BOOL FailParam(const char *pcText) {
    PLAYER_LOG(PLAYER_LOG_ERROR, "%s", pcText);
    SetLastError(PLAYER_ERR_PARAM);
    return FALSE;
}

template <typename Op>
u32 Locked(u32 ulPort, Op op) {
    std::lock_guard<std::mutex> lock(gastPortLock[ulPort]);
    return op();
}

enum class FailLog { kPort, kCall, kNone };

BOOL Finish(const char *pcName, u32 ulPort, u32 ulRet, bool bSuccessLog,
            FailLog eFail = FailLog::kPort) {
    if (ulRet == PLAYER_OK) {
        if (bSuccessLog) {
            PLAYER_LOG(PLAYER_LOG_INFO, "Port[%03d] Call %s Success.", P(ulPort), pcName);
        }
        return TRUE;
    }
    if (eFail == FailLog::kPort) {
        PLAYER_LOG(PLAYER_LOG_ERROR, "Port[%03d] Call %s Failed, Error:[0x%x].", P(ulPort), pcName,
                   ulRet);
    } else if (eFail == FailLog::kCall) {
        PLAYER_LOG(PLAYER_LOG_ERROR, "Call %s Failed, Error:[0x%x].", pcName, ulRet);
    }
    SetLastError(ulRet);
    return FALSE;
}

void EntryLog(const char *pcName, u32 ulPort) {
    PLAYER_LOG(PLAYER_LOG_INFO, "Port[%03d] Call %s.", P(ulPort), pcName);
}

// The common shape of a port function with the plain "Port[%03d] Call %s."
// entry line and the default outcome lines.
template <typename Op>
BOOL SimplePortCall(const char *pcName, u32 ulPort, Op op) {
    if (!CheckPort(pcName, ulPort)) {
        return FALSE;
    }
    EntryLog(pcName, ulPort);
    return Finish(pcName, ulPort, Locked(ulPort, op), true);
}

}  // namespace

extern "C" {

u32 TQPlayer_GetLastError(void) { return tl_ulLastError; }

BOOL TQPlayer_SetLogCallBack(TQPLAYER_LOG_CB pfnLog) {
    JQP_SetLogCallBack(pfnLog);
    return TRUE;
}

BOOL TQPlayer_Init(void) {
    const i32 lCount = gulInitCount.fetch_add(1) + 1;
    if (lCount != 1) {
        PLAYER_LOG(PLAYER_LOG_WARN, "Call TQPlayer_Init Warning, Player Had Initlized, Count:[%d].",
                   lCount);
        return TRUE;
    }
    PLAYER_LOG(PLAYER_LOG_INFO, "Call TQPlayer_Init.");
    JQP_MapLargeBlocks();
    const u32 ulRet = Player_Startup();
    if (ulRet != PLAYER_OK) {
        PLAYER_LOG(PLAYER_LOG_FATAL, "Call TQPlayer Init Failed, Player_Startup Error:[0x%x].",
                   ulRet);
        SetLastError(PLAYER_ERR_STARTUP);
        gulInitCount.fetch_sub(1);
        return FALSE;
    }
    PLAYER_LOG(PLAYER_LOG_INFO, "Call TQPlayer_Init Success, Version: %d.%d.%d.", kVersionMajor,
               kVersionMinor, kVersionPatch);
    return TRUE;
}

void TQPlayer_Cleanup(void) {
    PLAYER_LOG(PLAYER_LOG_INFO, "Call %s.", "TQPlayer_Cleanup");
    const i32 lCount = gulInitCount.fetch_sub(1) - 1;
    if (lCount > 0) {
        PLAYER_LOG(PLAYER_LOG_INFO, "Call TQPlayer_Cleanup info, Player had Been Initlized[%d].",
                   lCount);
        return;
    }
    if (lCount < 0) {
        gulInitCount.store(0);
        return;
    }
    Player_Cleanup();
    PLAYER_LOG(PLAYER_LOG_INFO, "Call %s Success.", "TQPlayer_Cleanup");
}

BOOL TQPlayer_SetPlayerRunMsgCB(TQPLAYER_RUN_MSG_CB pfn) {
    Report_SetRunMsgCB(pfn);
    PLAYER_LOG(PLAYER_LOG_INFO, "Call %s Success.", "TQPlayer_SetPlayerRunMsgCB");
    return TRUE;
}

BOOL TQPlayer_AbleGpuDecodeEx(u32 ulEnable, u32 *pstGpuAbleState) {
    const u32 ulRet = Player_AbleGpuDecodeEx(static_cast<i32>(ulEnable), pstGpuAbleState);
    if (ulRet != PLAYER_OK) {
        return Finish("TQPlayer_AbleGpuDecodeEx", 0, ulRet, false, FailLog::kCall);
    }
    PLAYER_LOG(PLAYER_LOG_INFO, "Call %s Success.", "TQPlayer_AbleGpuDecodeEx");
    return TRUE;
}

BOOL TQPlayer_AllocPort(u32 *pulPort) {
    PLAYER_LOG(PLAYER_LOG_INFO, "Call %s.", "TQPlayer_AllocPort");
    if (pulPort == nullptr) {
        return FailParam("Call TQPlayer_AllocPort Failed, Invalid Param.");
    }
    const u32 ulRet = Player_AllocPort(pulPort);
    if (ulRet != PLAYER_OK) {
        return Finish("TQPlayer_AllocPort", 0, ulRet, false, FailLog::kCall);
    }
    PLAYER_LOG(PLAYER_LOG_INFO, "Call TQPlayer_AllocPort Success, GetPort[%03d].", P(*pulPort));
    return TRUE;
}

void TQPlayer_FreePort(u32 ulPort) {
    EntryLog("TQPlayer_FreePort", ulPort);
    if (ulPort >= PLAYER_MAX_PORT) {
        PLAYER_LOG(PLAYER_LOG_ERROR, "Get Port[%d] fail", P(ulPort));
        return;
    }
    Locked(ulPort, [&] {
        Player_FreePort(ulPort);
        return PLAYER_OK;
    });
    JQP_ReturnFreedMemory();
    PLAYER_LOG(PLAYER_LOG_INFO, "Port[%03d] Call %s Success.", P(ulPort), "TQPlayer_FreePort");
}

BOOL TQPlayer_SetPacketBuffer(u32 ulPort, u32 ulBufSize, u32 ulRenderDelay) {
    const char *pcName = "TQPlayer_SetPacketBuffer";
    if (!CheckPort(pcName, ulPort)) {
        return FALSE;
    }
    PLAYER_LOG(PLAYER_LOG_INFO,
               "Call Port[%03d] TQPlayer_SetPacketBuffer, BufferSize[%d] DelayRenderTime[%d].",
               P(ulPort), static_cast<int>(ulBufSize), static_cast<int>(ulRenderDelay));
    return Finish(
        pcName, ulPort,
        Locked(ulPort, [&] { return Player_SetPacketBuffer(ulPort, ulBufSize, ulRenderDelay); }),
        true);
}

BOOL TQPlayer_SetRunMsgCB(u32 ulPort, TQPLAYER_RUN_MSG_CB pfn) {
    return SimplePortCall("TQPlayer_SetRunMsgCB", ulPort,
                          [&] { return Player_SetRunMsgCB(ulPort, pfn); });
}

BOOL TQPlayer_OpenNetStream(u32 ulPort, const char *pcLocalIP, u16 usLocalPort,
                            const char *pcRemoteIP, u16 usRemotePort, u32 ulTransProtl) {
    const char *pcName = "TQPlayer_OpenNetStream";
    if (!CheckPort(pcName, ulPort)) {
        return FALSE;
    }
    PLAYER_LOG(PLAYER_LOG_INFO,
               "Call Port[%03d] TQPlayer_OpenNetStream, LocalIP[%s] usLocalPort[%d] RemoteIP[%s] "
               "RemotePort[%d] TransProtl[%d].",
               P(ulPort), pcLocalIP != nullptr ? pcLocalIP : "", usLocalPort,
               pcRemoteIP != nullptr ? pcRemoteIP : "", usRemotePort,
               static_cast<int>(ulTransProtl));
    return Finish(pcName, ulPort,
                  Locked(ulPort,
                         [&] {
                             return Player_OpenNetStream(ulPort, pcLocalIP, usLocalPort, pcRemoteIP,
                                                         usRemotePort, ulTransProtl);
                         }),
                  true);
}

BOOL TQPlayer_SetNetStreamSourcePorts(u32 ulPort, const u16 *pusPorts, u32 ulNum) {
    return SimplePortCall("TQPlayer_SetNetStreamSourcePorts", ulPort,
                          [&] { return Player_SetNetStreamSourcePorts(ulPort, pusPorts, ulNum); });
}

BOOL TQPlayer_SetNetStreamTrackSsrcs(u32 ulPort, const u32 *pulSsrcs, u32 ulNum) {
    return SimplePortCall("TQPlayer_SetNetStreamTrackSsrcs", ulPort,
                          [&] { return Player_SetNetStreamTrackSsrcs(ulPort, pulSsrcs, ulNum); });
}

BOOL TQPlayer_SetNetStreamMediaNotice(u32 ulPort, void (*pfnNotice)(u64), u64 ullCookie) {
    return SimplePortCall("TQPlayer_SetNetStreamMediaNotice", ulPort, [&] {
        return Player_SetNetStreamMediaNotice(ulPort, pfnNotice, ullCookie);
    });
}

BOOL TQPlayer_CloseNetStream(u32 ulPort) {
    return SimplePortCall("TQPlayer_CloseNetStream", ulPort,
                          [&] { return Player_CloseNetStream(ulPort); });
}

BOOL TQPlayer_OpenInputStream(u32 ulPort, const u8 *pucHeader, u32 ulLen) {
    return SimplePortCall("TQPlayer_OpenInputStream", ulPort,
                          [&] { return Player_OpenInputStream(ulPort, pucHeader, ulLen); });
}

BOOL TQPlayer_InputMediaData(u32 ulPort, const u8 *pucData, u32 ulLen) {
    const char *pcName = "TQPlayer_InputMediaData";
    if (!CheckPort(pcName, ulPort)) {
        return FALSE;
    }
    bool bDecodeHere = false;
    const u32 ulRet = Locked(ulPort, [&] {
        return Player_InputMediaData(ulPort, pucData, ulLen,
                                     tl_bDeferDecodes ? &bDecodeHere : nullptr);
    });
    if (bDecodeHere && std::find(tl_vDeferredPorts.begin(), tl_vDeferredPorts.end(), ulPort) ==
                           tl_vDeferredPorts.end()) {
        tl_vDeferredPorts.push_back(ulPort);
    }
    return Finish(pcName, ulPort, ulRet, false);
}

void TQPlayer_DeferPushedDecodes(BOOL bOn) { tl_bDeferDecodes = bOn != FALSE; }

void TQPlayer_DecodePushedFrames(void) {
    // Swapped out first: a callback that pushes again adds to a fresh list.
    std::vector<u32> vPorts;
    vPorts.swap(tl_vDeferredPorts);
    for (const u32 ulPort : vPorts) {
        tagPlayerPortS *pstPort = nullptr;
        // The turn is taken under the port's lock, which a close holds
        // while it waits for the turn: the port outlives the turn. A decode
        // thread at work keeps the turn and is woken for the frames.
        Locked(ulPort, [&] {
            tagPlayerPortS *pstFound = Player_GetPort(ulPort);
            if (pstFound == nullptr || pstFound->bInputOpen != 1) {
                return PLAYER_OK;
            }
            if (Player_TakeDecodeTurn(pstFound, false)) {
                pstPort = pstFound;
            } else {
                QUEUE_WakeReader(&pstFound->stPacketQueue);
            }
            return PLAYER_OK;
        });
        if (pstPort != nullptr) {
            // No lock held: the callbacks may call the port's functions as
            // they may from the decode thread.
            Player_DecodePushedFrames(pstPort);
            Player_GiveDecodeTurn(pstPort);
        }
    }
    if (tl_vDeferredPorts.empty()) {
        vPorts.clear();
        tl_vDeferredPorts.swap(vPorts);  // keeps the list's storage
    }
}

BOOL TQPlayer_CloseInputStream(u32 ulPort) {
    return SimplePortCall("TQPlayer_CloseInputStream", ulPort,
                          [&] { return Player_CloseInputStream(ulPort); });
}

BOOL TQPlayer_StartPlay(u32 ulPort, void *hWnd) {
    const char *pcName = "TQPlayer_StartPlay";
    if (!CheckPort(pcName, ulPort)) {
        return FALSE;
    }
    PLAYER_LOG(PLAYER_LOG_INFO, "Call Port[%03d] TQPlayer_StartPlay, Wnd:[0x%x].", P(ulPort),
               static_cast<u32>(reinterpret_cast<uintptr_t>(hWnd)));
    return Finish(pcName, ulPort, Locked(ulPort, [&] { return Player_StartPlay(ulPort, hWnd); }),
                  true);
}

BOOL TQPlayer_StopPlay(u32 ulPort, void *hWnd) {
    const char *pcName = "TQPlayer_StopPlay";
    if (!CheckPort(pcName, ulPort)) {
        return FALSE;
    }
    PLAYER_LOG(PLAYER_LOG_INFO, "Call Port[%03d] TQPlayer_StopPlay, Wnd:[0x%x].", P(ulPort),
               static_cast<u32>(reinterpret_cast<uintptr_t>(hWnd)));
    return Finish(pcName, ulPort, Locked(ulPort, [&] { return Player_StopPlay(ulPort, hWnd); }),
                  true);
}

#define TQPLAYER_CB_SETTER(name, op, type, faillog)                                             \
    BOOL name(u32 ulPort, type pfn, u32 bContinue, void *pvUser) {                              \
        if (!CheckPort(#name, ulPort)) {                                                        \
            return FALSE;                                                                       \
        }                                                                                       \
        PLAYER_LOG(PLAYER_LOG_INFO, "Call Port[%03d] " #name ", Continue:[%d].", P(ulPort),     \
                   static_cast<int>(bContinue));                                                \
        return Finish(#name, ulPort,                                                            \
                      Locked(ulPort, [&] { return op(ulPort, pfn, bContinue, pvUser); }), true, \
                      faillog);                                                                 \
    }

TQPLAYER_CB_SETTER(TQPlayer_SetSourceMediaDataCB, Player_SetSourceMediaDataCB,
                   TQPLAYER_SOURCE_DATA_CB, FailLog::kCall)
TQPLAYER_CB_SETTER(TQPlayer_SetParseVideoDataCB, Player_SetParseVideoDataCB,
                   TQPLAYER_PARSE_VIDEO_CB, FailLog::kPort)
TQPLAYER_CB_SETTER(TQPlayer_SetDecodeVideoMediaDataCB, Player_SetDecodeVideoMediaDataCB,
                   TQPLAYER_PICTURE_CB, FailLog::kCall)
TQPLAYER_CB_SETTER(TQPlayer_SetDecodeAudioMediaDataCB, Player_SetDecodeAudioMediaDataCB,
                   TQPLAYER_WAVE_CB, FailLog::kCall)
TQPLAYER_CB_SETTER(TQPlayer_SetParseVoiceDataCB, Player_SetParseVoiceDataCB, TQPLAYER_WAVE_CB,
                   FailLog::kPort)

#undef TQPLAYER_CB_SETTER

BOOL TQPlayer_VoiceInputData(u32 ulPort, const u8 *pucData, u32 ulLen, void * /*pvUnused*/) {
    if (!CheckPort("TQPlayer_VoiceInputData", ulPort)) {
        return FALSE;
    }
    const u32 ulRet = Locked(ulPort, [&] { return Player_VoiceInputData(ulPort, pucData, ulLen); });
    if (ulRet != PLAYER_OK) {
        PLAYER_LOG(PLAYER_LOG_ERROR,
                   "Port[%03d] Call TQPlayer_VoiceInputData Failed, DataLen:[%d], Error:[0x%x].",
                   P(ulPort), static_cast<int>(ulLen), ulRet);
    }
    return Finish("TQPlayer_VoiceInputData", ulPort, ulRet, false, FailLog::kNone);
}

BOOL TQPlayer_OpenSound(u32 ulPort) {
    return SimplePortCall("TQPlayer_OpenSound", ulPort, [&] { return Player_OpenSound(ulPort); });
}

BOOL TQPlayer_CloseSound(u32 ulPort) {
    return SimplePortCall("TQPlayer_CloseSound", ulPort, [&] { return Player_CloseSound(ulPort); });
}

BOOL TQPlayer_SetSoundVolume(u32 ulPort, u32 ulVolume) {
    if (!CheckPort("TQPlayer_SetSoundVolume", ulPort)) {
        return FALSE;
    }
    const u32 ulRet = Locked(ulPort, [&] { return Player_SetSoundVolume(ulPort, ulVolume); });
    if (ulRet == PLAYER_OK) {
        PLAYER_LOG(PLAYER_LOG_INFO, "Call Port[%03d] TQPlayer_SetSoundVolume Success, Sound:[%d].",
                   P(ulPort), static_cast<int>(ulVolume));
    }
    return Finish("TQPlayer_SetSoundVolume", ulPort, ulRet, false);
}

BOOL TQPlayer_GetBitRate(u32 ulPort, u32 *pulBitRate) {
    if (!CheckPort("TQPlayer_GetBitRate", ulPort)) {
        return FALSE;
    }
    if (pulBitRate == nullptr) {
        return FailParam("invalid param");
    }
    return Finish("TQPlayer_GetBitRate", ulPort,
                  Locked(ulPort, [&] { return Player_GetBitRate(ulPort, pulBitRate); }), false);
}

BOOL TQPlayer_GetLostPacketRate(u32 ulPort, u32 *pulPackets, u32 *pulFailed) {
    if (!CheckPort("TQPlayer_GetLostPacketRate", ulPort)) {
        return FALSE;
    }
    if (pulPackets == nullptr || pulFailed == nullptr) {
        return FailParam("invalid param");
    }
    return Finish(
        "TQPlayer_GetLostPacketRate", ulPort,
        Locked(ulPort, [&] { return Player_GetLostPacketRate(ulPort, pulPackets, pulFailed); }),
        false);
}

BOOL TQPlayer_OpenMediaFile(u32 ulPort, const char *pcPath) {
    if (!CheckPort("TQPlayer_OpenMediaFile", ulPort)) {
        return FALSE;
    }
    if (pcPath == nullptr) {
        return FailParam("invalid param");
    }
    PLAYER_LOG(PLAYER_LOG_INFO, "Call Port[%03d] TQPlayer_OpenMediaFile, FileName:(%s).", P(ulPort),
               pcPath);
    return Finish("TQPlayer_OpenMediaFile", ulPort,
                  Locked(ulPort, [&] { return Player_OpenMediaFile(ulPort, pcPath); }), true);
}

BOOL TQPlayer_CloseMediaFile(u32 ulPort) {
    return SimplePortCall("TQPlayer_CloseMediaFile", ulPort,
                          [&] { return Player_CloseMediaFile(ulPort); });
}

BOOL TQPlayer_StartRecord(u32 ulPort, const char *pcPath, u32 ulFormat, char *pcExt,
                          u32 ulExtSize) {
    if (!CheckPort("TQPlayer_StartRecord", ulPort)) {
        return FALSE;
    }
    if (pcPath == nullptr) {
        return FailParam("invalid param");
    }
    // Paths holding "%" are kept out of the log: callers' log sinks may treat
    // the line as a format.
    if (std::strchr(pcPath, '%') != nullptr) {
        PLAYER_LOG(PLAYER_LOG_INFO,
                   "Call Port[%03d] TQPlayer_StartRecord, FileFormat:[%d], FileName Contains "
                   "percentage sign.",
                   P(ulPort), static_cast<int>(ulFormat));
    } else {
        PLAYER_LOG(PLAYER_LOG_INFO,
                   "Call Port[%03d] TQPlayer_StartRecord, FileFormat:[%d], FileName:%s.", P(ulPort),
                   static_cast<int>(ulFormat), pcPath);
    }
    return Finish(
        "TQPlayer_StartRecord", ulPort,
        Locked(ulPort,
               [&] { return Player_StartRecord(ulPort, pcPath, ulFormat, pcExt, ulExtSize); }),
        true);
}

BOOL TQPlayer_StopRecord(u32 ulPort) {
    return SimplePortCall("TQPlayer_StopRecord", ulPort, [&] { return Player_StopRecord(ulPort); });
}

BOOL TQPlayer_SetVoiceEncodeType(u32 ulPort, u32 ulEncType, u32 ulSampleRate, u32 ulChannels) {
    const char *pcName = "TQPlayer_SetVoiceEncodeType";
    if (!CheckPort(pcName, ulPort)) {
        return FALSE;
    }
    PLAYER_LOG(PLAYER_LOG_INFO,
               "Call Port[%03d] TQPlayer_SetVoiceEncodeType, AudioEncType:[%d], SampleRate:[%d], "
               "Channels:[%d].",
               P(ulPort), static_cast<int>(ulEncType), static_cast<int>(ulSampleRate),
               static_cast<int>(ulChannels));
    return Finish(
        pcName, ulPort,
        Locked(
            ulPort,
            [&] { return Player_SetVoiceEncodeType(ulPort, ulEncType, ulSampleRate, ulChannels); }),
        true);
}

BOOL TQPlayer_OpenVoiceSvc(u32 ulPort, u32 ulMode, int iSocket, const char *pcLocalIP,
                           u16 usLocalPort, const char *pcRemoteIP, u16 usRemotePort,
                           u32 ulTransProtl) {
    const char *pcName = "TQPlayer_OpenVoiceSvc";
    if (!CheckPort(pcName, ulPort)) {
        return FALSE;
    }
    PLAYER_LOG(PLAYER_LOG_INFO,
               "Call Port[%03d] TQPlayer_OpenVoiceSvc, LocalIP[%s] usLocalPort[%d] RemoteIP[%s] "
               "RemotePort[%d] TransProtl[%d].",
               P(ulPort), pcLocalIP != nullptr ? pcLocalIP : "", usLocalPort,
               pcRemoteIP != nullptr ? pcRemoteIP : "", usRemotePort,
               static_cast<int>(ulTransProtl));
    return Finish(pcName, ulPort,
                  Locked(ulPort,
                         [&] {
                             return Player_OpenVoiceSvc(ulPort, ulMode, iSocket, pcLocalIP,
                                                        usLocalPort, pcRemoteIP, usRemotePort,
                                                        ulTransProtl);
                         }),
                  true);
}

BOOL TQPlayer_CloseVoiceSvc(u32 ulPort) {
    const char *pcName = "TQPlayer_CloseVoiceSvc";
    if (!CheckPort(pcName, ulPort)) {
        return FALSE;
    }
    EntryLog(pcName, ulPort);
    Locked(ulPort, [&] { return Player_CloseVoiceSvc(ulPort); });
    return Finish(pcName, ulPort, PLAYER_OK, true);
}

BOOL TQPlayer_GetPlayTime(u32 ulPort, u32 *pulTime) {
    if (!CheckPort("TQPlayer_GetPlayTime", ulPort)) {
        return FALSE;
    }
    if (pulTime == nullptr) {
        return FailParam("invalid param");
    }
    return Finish("TQPlayer_GetPlayTime", ulPort,
                  Locked(ulPort, [&] { return Player_CurPlayTime(ulPort, pulTime); }), false);
}

BOOL TQPlayer_SetPictureFluency(u32 ulPort, u32 ulFluency) {
    if (!CheckPort("TQPlayer_SetPictureFluency", ulPort)) {
        return FALSE;
    }
    PLAYER_LOG(PLAYER_LOG_INFO, "Call Port[%03d] TQPlayer_SetPictureFluency, ulFluency:[%d].",
               P(ulPort), static_cast<int>(ulFluency));
    return Finish("TQPlayer_SetPictureFluency", ulPort,
                  Locked(ulPort, [&] { return Player_SetPictureFluency(ulPort, ulFluency); }),
                  true);
}

BOOL TQPlayer_PausePlay(u32 ulPort, u32 bPause) {
    if (!CheckPort("TQPlayer_PausePlay", ulPort)) {
        return FALSE;
    }
    PLAYER_LOG(PLAYER_LOG_INFO, "Call Port[%03d] TQPlayer_PausePlay, bPause:[%d].", P(ulPort),
               static_cast<int>(bPause));
    return Finish("TQPlayer_PausePlay", ulPort,
                  Locked(ulPort, [&] { return Player_PausePlay(ulPort, bPause); }), true);
}

BOOL TQPlayer_SpeedPlay(u32 ulPort, u32 ulSpeed) {
    if (!CheckPort("TQPlayer_SpeedPlay", ulPort)) {
        return FALSE;
    }
    PLAYER_LOG(PLAYER_LOG_INFO, "Call Port[%03d] TQPlayer_SpeedPlay, ulSpeed:[%d].", P(ulPort),
               static_cast<int>(ulSpeed));
    return Finish("TQPlayer_SpeedPlay", ulPort,
                  Locked(ulPort, [&] { return Player_SpeedPlay(ulPort, ulSpeed); }), true);
}

BOOL TQPlayer_GetFileTime(u32 ulPort, u32 *pulTime) {
    if (!CheckPort("TQPlayer_GetFileTime", ulPort)) {
        return FALSE;
    }
    if (pulTime == nullptr) {
        return FailParam("invalid param");
    }
    EntryLog("TQPlayer_GetFileTime", ulPort);
    return Finish("TQPlayer_GetFileTime", ulPort,
                  Locked(ulPort, [&] { return Player_GetFileTime(ulPort, pulTime); }), true);
}

BOOL TQPlayer_SetPlayedTime(u32 ulPort, u32 ulTime) {
    if (!CheckPort("TQPlayer_SetPlayedTime", ulPort)) {
        return FALSE;
    }
    PLAYER_LOG(PLAYER_LOG_INFO, "Call Port[%03d] TQPlayer_SetPlayedTime, ulTime:[%d].", P(ulPort),
               static_cast<int>(ulTime));
    const u32 ulRet = Locked(ulPort, [&] { return Player_SetPlayedTime(ulPort, ulTime); });
    if (ulRet == PLAYER_OK) {
        PLAYER_LOG(PLAYER_LOG_INFO, "Call Port[%03d] TQPlayer_SetPlayedTime Success", P(ulPort));
    }
    return Finish("TQPlayer_SetPlayedTime", ulPort, ulRet, false);
}

BOOL TQPlayer_SetPayloadType(u32 ulPort, u32 ulCount, const TQPLAYER_PAYLOAD_MAP_S *pstMap) {
    const char *pcName = "TQPlayer_SetPayloadType";
    if (!CheckPort(pcName, ulPort)) {
        return FALSE;
    }
    if (pstMap == nullptr) {
        return FailParam("Invalid pstPayloadType Param.");
    }
    EntryLog(pcName, ulPort);
    const u32 ulUsed = ulCount > 2 ? 2 : ulCount;
    return Finish(pcName, ulPort,
                  Locked(ulPort, [&] { return Player_SetPayloadType(ulPort, ulUsed, pstMap); }),
                  true);
}

BOOL TQPlayer_SetVideoParamSets(u32 ulPort, const u8 *pucData, u32 ulLen) {
    const char *pcName = "TQPlayer_SetVideoParamSets";
    if (!CheckPort(pcName, ulPort)) {
        return FALSE;
    }
    EntryLog(pcName, ulPort);
    return Finish(pcName, ulPort,
                  Locked(ulPort, [&] { return Player_SetVideoParamSets(ulPort, pucData, ulLen); }),
                  true);
}

BOOL TQPlayer_SetAudioInfo(u32 ulPort, const TQPLAYER_AUDIO_INFO_S *pstAudioInfo) {
    const char *pcName = "TQPlayer_SetAudioInfo";
    if (!CheckPort(pcName, ulPort)) {
        return FALSE;
    }
    if (pstAudioInfo == nullptr) {
        return FailParam("Invalid Parameter:pstAudioInfo=NULL.");
    }
    EntryLog(pcName, ulPort);
    return Finish(pcName, ulPort,
                  Locked(ulPort, [&] { return Player_SetAudioInfo(ulPort, pstAudioInfo); }), true);
}

BOOL TQPlayer_GetFishEyeParam(u32 ulPort, u16 *pusCenter, u32 *pulRadius) {
    const char *pcName = "TQPlayer_GetFishEyeParam";
    if (pusCenter == nullptr || pulRadius == nullptr) {
        PLAYER_LOG(PLAYER_LOG_ERROR,
                   "Call Port[%03d] TQPlayer_GetFishEyeParam Failed, Invalid Param.", P(ulPort));
        SetLastError(PLAYER_ERR_PARAM);
        return FALSE;
    }
    if (!CheckPort(pcName, ulPort)) {
        return FALSE;
    }
    EntryLog(pcName, ulPort);
    return Finish(
        pcName, ulPort,
        Locked(ulPort, [&] { return Player_GetFishEyeParam(ulPort, pusCenter, pulRadius); }), true);
}

BOOL TQPlayer_SetPtzAndFixMode(u32 ulPort, u32 PtzMode, u32 FixMode) {
    const char *pcName = "TQPlayer_SetPtzAndFixMode";
    if (!CheckPort(pcName, ulPort)) {
        return FALSE;
    }
    PLAYER_LOG(PLAYER_LOG_INFO,
               "Call Port[%03d] TQPlayer_SetPtzAndFixMode, PtzMode:[%d] FixMode:[%d].", P(ulPort),
               static_cast<int>(PtzMode), static_cast<int>(FixMode));
    return Finish(pcName, ulPort,
                  Locked(ulPort, [&] { return Player_SetPtzAndFixMode(ulPort, PtzMode, FixMode); }),
                  true);
}

#define TQPLAYER_MOUSE_CALL(name, op)                                                              \
    BOOL name(u32 ulPort, u32 ulFlag, u32 ulPoint) {                                               \
        if (!CheckPort(#name, ulPort)) {                                                           \
            return FALSE;                                                                          \
        }                                                                                          \
        const u32 ulRet = Locked(ulPort, [&] { return op(ulPort, ulFlag, ulPoint); });             \
        if (ulRet != PLAYER_OK) {                                                                  \
            PLAYER_LOG(PLAYER_LOG_ERROR,                                                           \
                       "Call Port[%03d] " #name " Failed, Flag:[%d], Point[%u-%u], Error:[0x%x].", \
                       P(ulPort), static_cast<int>(ulFlag), ulPoint & 0xFFFFu, ulPoint >> 16,      \
                       ulRet);                                                                     \
        }                                                                                          \
        return Finish(#name, ulPort, ulRet, false, FailLog::kNone);                                \
    }

TQPLAYER_MOUSE_CALL(TQPlayer_OnMouseMove, Player_OnMouseMove)
TQPLAYER_MOUSE_CALL(TQPlayer_OnLButtonDown, Player_OnLButtonDown)
TQPLAYER_MOUSE_CALL(TQPlayer_OnLButtonUp, Player_OnLButtonUp)

#undef TQPLAYER_MOUSE_CALL

BOOL TQPlayer_OnMouseWheel(u32 ulPort, u32 ulFlag, i32 lDelta, u32 ulPoint) {
    if (!CheckPort("TQPlayer_OnMouseWheel", ulPort)) {
        return FALSE;
    }
    const u32 ulRet =
        Locked(ulPort, [&] { return Player_OnMouseWheel(ulPort, ulFlag, lDelta, ulPoint); });
    if (ulRet != PLAYER_OK) {
        PLAYER_LOG(PLAYER_LOG_ERROR,
                   "Call Port[%03d] TQPlayer_OnMouseWheel Failed, Flag:[%d], Delta:[%d], "
                   "Point[%u-%u], Error:[0x%x].",
                   P(ulPort), static_cast<int>(ulFlag),
                   static_cast<int>(static_cast<int16_t>(lDelta)), ulPoint & 0xFFFFu, ulPoint >> 16,
                   ulRet);
    }
    return Finish("TQPlayer_OnMouseWheel", ulPort, ulRet, false, FailLog::kNone);
}

BOOL TQPlayer_SetVideoCallBackMode(u32 ulPort, i32 lRectify) {
    const char *pcName = "TQPlayer_SetVideoCallBackMode";
    if (!CheckPort(pcName, ulPort)) {
        return FALSE;
    }
    PLAYER_LOG(PLAYER_LOG_INFO, "Call Port[%03d] TQPlayer_SetVideoCallBackMode, lRectify:[%d].",
               P(ulPort), lRectify);
    return Finish(pcName, ulPort,
                  Locked(ulPort, [&] { return Player_SetVideoCallBackMode(ulPort, lRectify); }),
                  true, FailLog::kCall);
}

BOOL TQPlayer_CleanSrcMediaDataQueue(u32 ulPort) {
    const char *pcName = "TQPlayer_CleanSrcMediaDataQueue";
    if (!CheckPort(pcName, ulPort)) {
        return FALSE;
    }
    PLAYER_LOG(PLAYER_LOG_INFO, "Call Port[%03d] TQPlayer_CleanSrcMediaDataQueue.", P(ulPort));
    // No call lock: a pushing thread may hold it while it waits on this very queue.
    const u32 ulRet = Player_CleanSrcMediaDataQueue(ulPort);
    if (ulRet == PLAYER_OK) {
        PLAYER_LOG(PLAYER_LOG_INFO, "Call Port[%03d] TQPlayer_CleanSrcMediaDataQueue Success.",
                   P(ulPort));
        return TRUE;
    }
    Finish(pcName, ulPort, ulRet, false);
    PLAYER_LOG(PLAYER_LOG_ERROR, "Call Port[%03d] TQPlayer_CleanSrcMediaDataQueue Failed.",
               P(ulPort));
    return FALSE;
}

BOOL TQPlayer_SetOneFrameDecodeMode(u32 ulPort) {
    if (!CheckPort("TQPlayer_SetOneFrameDecodeMode", ulPort)) {
        return FALSE;
    }
    return Finish("TQPlayer_SetOneFrameDecodeMode", ulPort,
                  Locked(ulPort, [&] { return Player_SetOneFrameDecodeMode(ulPort); }), false);
}

BOOL TQPlayer_CloseHlsStream(u32 ulPort) {
    return SimplePortCall("TQPlayer_CloseHlsStream", ulPort,
                          [&] { return Player_CloseHlsStream(ulPort); });
}

BOOL TQPlayer_UpdatePlayInfo(u32 ulPort, const char *pcPlayList, u32 ulTime) {
    const char *pcName = "TQPlayer_UpdatePlayInfo";
    if (!CheckPort(pcName, ulPort)) {
        return FALSE;
    }
    PLAYER_LOG(PLAYER_LOG_INFO, "Call Port[%03d] TQPlayer_UpdatePlayInfo, Time:[%d].", P(ulPort),
               static_cast<int>(ulTime));
    return Finish(pcName, ulPort,
                  Locked(ulPort, [&] { return Player_UpdatePlayInfo(ulPort, pcPlayList, ulTime); }),
                  true);
}

}  // extern "C"
