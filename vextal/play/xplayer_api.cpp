// The flat XPlayer_ interface over the ports: each call checks its port
// number, takes the port's lock and hands on to the port's player
// (xplayer.cpp); the callbacks a caller sets are kept in the port's slots.
#include <chrono>
#include <new>
#include <system_error>
#include <cstring>
#include <memory>
#include <mutex>

#include "player/base/byte_reader.h"
#include "player/base/player_os.h"
#include "player/core/module_scramble.h"
#include "player/core/sps_reader.h"
#include "vextal/play/xplayer.h"
#include "vextal/play/xplayer_port.h"
#include "vextal/play/xplayer_report.h"
#include "vextal/play/xxcodec.h"

namespace vextal_play {
namespace {

std::mutex g_aPortLocks[XPLAYER_PORT_COUNT];
std::atomic<XPLAYER_RUN_MSG_CB> g_pfnRunMsg{nullptr};

u32 SetCallback(u32 ulPort, u32 ulSlot, void *pfn, u32 bContinue, u64 ullUser, u64 ullUser2,
                void *pUser3) {
  PortRecord *pstPort = GetPortRecord(ulPort);
  if (pstPort == nullptr) {
    PLAYER_LOG(PLAYER_LOG_ERROR, "Get port(%d) fail", static_cast<int>(ulPort));
    return XPLAYER_ERR_PORT;
  }
  std::lock_guard<std::mutex> guard(pstPort->cbLock);
  pstPort->astCb[ulSlot] = {pfn, ullUser, bContinue, ullUser2, pUser3};
  return XPLAYER_OK;
}

u32 StreamTypeOf(const XPLAYER_PAYLOAD_S &stEntry) {
  if (stEntry.bAudio != 0) {
    switch (stEntry.ulCodec) {
      case 0: return 0;
      case 1: return 1;
      case 2: return 2;
      case 3: return 5;
      case 4: return 7;
      default: break;
    }
  } else {
    switch (stEntry.ulCodec) {
      case 2: return 3;
      case 3: return 4;
      case 4: return 8;
      default: break;
    }
  }
  PLAYER_LOG(PLAYER_LOG_WARN, "Unknow Stream Type[%ld]", static_cast<long>(stEntry.ulCodec));
  return 9;
}

// Runs fn under the port's lock, or answers 259 for a number past the table.
template <typename Fn>
u32 WithPort(u32 ulPort, Fn fn) {
  if (ulPort >= XPLAYER_PORT_COUNT) {
    PLAYER_LOG(PLAYER_LOG_ERROR, "Get Port[%d] fail", static_cast<int>(ulPort));
    return XPLAYER_ERR_PORT;
  }
  std::lock_guard<std::mutex> guard(g_aPortLocks[ulPort]);
  return fn();
}

// Runs fn over the port's record under its lock; a port without a record
// answers XPLAYER_ERR_PORT.
template <typename Fn>
u32 WithPortRecord(u32 ulPort, Fn fn) {
  return WithPort(ulPort, [&]() -> u32 {
    PortRecord *pstPort = GetPortRecord(ulPort);
    if (pstPort == nullptr) {
      PLAYER_LOG(PLAYER_LOG_ERROR, "Get port[%3d] fail", static_cast<int>(ulPort));
      return XPLAYER_ERR_PORT;
    }
    return fn(pstPort);
  });
}

}  // namespace

}  // namespace vextal_play

using namespace vextal_play;

u32 XPlayer_Startup() {
  const u32 ulRet = XXPlayer_Startup();
  if (ulRet != XPLAYER_OK) {
    PLAYER_LOG(PLAYER_LOG_ERROR, "Call XXPlayer_Startup failed, error(%d)",
               static_cast<int>(ulRet));
    return XPLAYER_ERR_STARTUP;
  }
  PLAYER_LOG(PLAYER_LOG_INFO, "Call TQPlayer_SUCCEED");
  return XPLAYER_OK;
}

void XPlayer_Cleanup() { XXPlayer_Cleanup(); }

u32 XPlayer_SetWriteLogCB(XPLAYER_LOG_CB) { return XPLAYER_OK; }

u32 XPlayer_GetPort(u32 *pulPort) {
  if (pulPort == nullptr) {
    return XPLAYER_ERR_PARAM;
  }
  return XXPlayer_AllocPort(pulPort);
}

void XPlayer_FreePort(u32 ulPort) {
  WithPort(ulPort, [&] {
    XXPlayer_FreePort(ulPort);
    return XPLAYER_OK;
  });
}

u32 XPlayer_SetPacketBuffer(u32 ulPort, u32 ulSlots, u32 ulDecodeWaitMs) {
  return WithPort(ulPort, [&]() -> u32 {
    PortRecord *pstPort = GetPortRecord(ulPort);
    if (pstPort == nullptr) {
      PLAYER_LOG(PLAYER_LOG_ERROR, "Get port(%d) fail", static_cast<int>(ulPort));
      return XPLAYER_ERR_PORT;
    }
    pstPort->ulPacketSlots = ulSlots < kDefaultPacketSlots
                                 ? kDefaultPacketSlots
                                 : (ulSlots > kMaxPacketSlots ? kMaxPacketSlots : ulSlots);
    pstPort->ulDecodeWaitMs = ulDecodeWaitMs > kMaxDecodeWaitMs ? kMaxDecodeWaitMs : ulDecodeWaitMs;
    return XPLAYER_OK;
  });
}

u32 XPlayer_SetReportCB(XPLAYER_REPORT_CB pfnReport) {
  Report_SetCallBack(pfnReport);
  return XPLAYER_OK;
}

u32 XPlayer_SetRunMsgCB(XPLAYER_RUN_MSG_CB pfnRunMsg) {
  g_pfnRunMsg.store(pfnRunMsg);
  return XPLAYER_OK;
}

u32 XPlayer_SetSourceMediaDataCB(u32 ulPort, XPLAYER_SOURCE_CB pfn, u32 bContinue, u64 ullUser,
                                 u64 ullUser2, void *pUser3) {
  return WithPort(ulPort, [&] {
    return SetCallback(ulPort, kCbSource, reinterpret_cast<void *>(pfn), bContinue, ullUser,
                       ullUser2, pUser3);
  });
}

u32 XPlayer_SetParseVideoDataCB(u32 ulPort, XPLAYER_FRAME_CB pfn, u32 bContinue, u64 ullUser,
                                u64 ullUser2, void *pUser3) {
  return WithPort(ulPort, [&] {
    return SetCallback(ulPort, kCbParsedVideo, reinterpret_cast<void *>(pfn), bContinue, ullUser,
                       ullUser2, pUser3);
  });
}

u32 XPlayer_SetParseAudioDataCB(u32 ulPort, XPLAYER_FRAME_CB pfn, u32 bContinue, u64 ullUser,
                                u64 ullUser2, void *pUser3) {
  return WithPort(ulPort, [&] {
    return SetCallback(ulPort, kCbParsedAudio, reinterpret_cast<void *>(pfn), bContinue, ullUser,
                       ullUser2, pUser3);
  });
}

u32 XPlayer_SetDecodeVideoMediaDataCB(u32 ulPort, XPLAYER_FRAME_CB pfn, u32 bContinue, u64 ullUser,
                                      u64 ullUser2, void *pUser3) {
  PLAYER_LOG(PLAYER_LOG_ERROR, "set decode call back");
  return WithPort(ulPort, [&] {
    return SetCallback(ulPort, kCbDecodedVideo, reinterpret_cast<void *>(pfn), bContinue, ullUser,
                       ullUser2, pUser3);
  });
}

u32 XPlayer_SetDecodeAudioMediaDataCB(u32 ulPort, XPLAYER_FRAME_CB pfn, u32 bContinue, u64 ullUser,
                                      u64 ullUser2, void *pUser3) {
  return WithPort(ulPort, [&] {
    return SetCallback(ulPort, kCbDecodedAudio, reinterpret_cast<void *>(pfn), bContinue, ullUser,
                       ullUser2, pUser3);
  });
}

u32 XPlayer_SetNatParam(u32 ulPort, u32 ulNatMode, const char *pcNatSession) {
  return WithPort(ulPort, [&]() -> u32 {
    PortRecord *pstPort = GetPortRecord(ulPort);
    if (pstPort == nullptr) {
      PLAYER_LOG(PLAYER_LOG_ERROR, "Get port(%d) fail", static_cast<int>(ulPort));
      return XPLAYER_ERR_PORT;
    }
    XXNET_SetNatParam(ulNatMode, pcNatSession, &pstPort->stNat);
    return XPLAYER_OK;
  });
}

u32 XPlayer_GetBitRate(u32 ulPort, u32 *pulBitRate) {
  return WithPortRecord(ulPort, [&](PortRecord *pstPort) -> u32 {
    if (pulBitRate == nullptr) {
      return XPLAYER_ERR_PARAM;
    }
    *pulBitRate = pstPort->stTraffic.ulByteRate.load() * 8;
    return XPLAYER_OK;
  });
}

u32 XPlayer_GetRecordAudioInfo(u32 ulPort, i32 *plObjectType, i32 *plSampleRate) {
  return WithPortRecord(ulPort, [&](PortRecord *pstPort) -> u32 {
    if (plObjectType == nullptr || plSampleRate == nullptr) {
      return XPLAYER_ERR_PARAM;
    }
    XXRTP_AUDIO_INFO_S stInfo{};
    {
      std::lock_guard<std::mutex> guard(pstPort->mapLock);
      stInfo = pstPort->stAudioInfo;
    }
    if (stInfo.ucObjectType == 2) {
      *plObjectType = 2;
      *plSampleRate = static_cast<i32>(Player_AdtsSampleRate(stInfo.ucSampleRateIndex));
    } else {
      *plObjectType = 3;
      *plSampleRate = 8000;
    }
    return XPLAYER_OK;
  });
}

u32 XPlayer_GetLostPacketRate(u32 ulPort, i32 *plReceived, i32 *plFailed) {
  return WithPortRecord(ulPort, [&](PortRecord *pstPort) -> u32 {
    if (plReceived == nullptr || plFailed == nullptr) {
      return XPLAYER_ERR_PARAM;
    }
    *plReceived = static_cast<i32>(pstPort->stTraffic.ulPackets5s.load());
    *plFailed = static_cast<i32>(pstPort->stTraffic.ulLost5s.load());
    return XPLAYER_OK;
  });
}

u32 XPlayer_CurPlayTime(u32 ulPort, u32 *pulPlayTime) {
  return WithPortRecord(ulPort, [&](PortRecord *pstPort) -> u32 {
    if (pulPlayTime == nullptr) {
      return XPLAYER_ERR_PARAM;
    }
    const u32 ulTime = Player_PlayTime(pstPort);
    if (ulTime == 0) {
      return XPLAYER_ERR_FAIL;
    }
    *pulPlayTime = ulTime;
    return XPLAYER_OK;
  });
}

u32 XPlayer_SetPayloadType(u32 ulPort, u32 ulCount, const XPLAYER_PAYLOAD_S *pstEntries) {
  if (pstEntries == nullptr) {
    PLAYER_LOG(PLAYER_LOG_ERROR, "Invalid Parameter:pstPayloadType=NULL");
    return XPLAYER_ERR_PARAM;
  }
  PLAYER_LOG(PLAYER_LOG_ERROR, "Call Port[%03d] XPlayer_SetPayloadType, payloadType : %d",
             static_cast<int>(ulPort), static_cast<int>(pstEntries[0].ucPayloadType));
  return WithPort(ulPort, [&]() -> u32 {
    PortRecord *pstPort = GetPortRecord(ulPort);
    if (pstPort == nullptr) {
      PLAYER_LOG(PLAYER_LOG_ERROR, "Get Port[%d] fail", static_cast<int>(ulPort));
      return XPLAYER_ERR_PORT;
    }
    XXRTP_PAYLOAD_S astMap[2] = {};
    const u32 ulKeep = ulCount < 2 ? ulCount : 2;
    for (u32 i = 0; i < ulKeep; ++i) {
      astMap[i].ucPayloadType = pstEntries[i].ucPayloadType;
      astMap[i].lCodec = static_cast<i32>(StreamTypeOf(pstEntries[i]));
      astMap[i].ulClockRate = pstEntries[i].ulClockRate;
    }
    {
      std::lock_guard<std::mutex> guard(pstPort->mapLock);
      std::memcpy(pstPort->astMap, astMap, sizeof(astMap));
      pstPort->bHasMap = 1;
    }
    PLAYER_LOG(PLAYER_LOG_ERROR, "Call Port[%03d] XPlayer_SetPayloadType Success",
               static_cast<int>(ulPort));
    return XPLAYER_OK;
  });
}

u32 XPlayer_SetAudioInfo(u32 ulPort, const u8 *pucAudioInfo) {
  PLAYER_LOG(PLAYER_LOG_INFO, "Call Port[%03d] XPlayer_SetAudioInfo", static_cast<int>(ulPort));
  if (pucAudioInfo == nullptr) {
    PLAYER_LOG(PLAYER_LOG_ERROR, "Invalid Parameter:pstAudioInfo=NULL");
    return XPLAYER_ERR_PARAM;
  }
  return WithPort(ulPort, [&]() -> u32 {
    PortRecord *pstPort = GetPortRecord(ulPort);
    if (pstPort == nullptr) {
      PLAYER_LOG(PLAYER_LOG_ERROR, "Get port[%d] fail", static_cast<int>(ulPort));
      return XPLAYER_ERR_PORT;
    }
    std::lock_guard<std::mutex> guard(pstPort->mapLock);
    pstPort->stAudioInfo.ucObjectType = pucAudioInfo[0];
    pstPort->stAudioInfo.ucSampleRateIndex = pucAudioInfo[1];
    pstPort->stAudioInfo.ucChannels = pucAudioInfo[2];
    return XPLAYER_OK;
  });
}

u32 XPlayer_SetOneFrameDecodeMode(u32 ulPort) {
  return WithPort(ulPort, [&]() -> u32 {
    PortRecord *pstPort = GetPortRecord(ulPort);
    if (pstPort == nullptr) {
      PLAYER_LOG(PLAYER_LOG_ERROR,
                 "Call Port[%03d] XXPlayer_SetOneFrameDecodeMode fail, error(0x%x)",
                 static_cast<int>(ulPort), XPLAYER_ERR_PORT);
      return XPLAYER_ERR_PORT;
    }
    pstPort->bOneFrameDecode = 1;
    return XPLAYER_OK;
  });
}

u32 XPlayer_GetRsaKey(XPLAYER_RSA_KEY_S *pstKey) {
  PLAYER_LOG(PLAYER_LOG_INFO, "Call TQPlayer_GetRsaKey");
  if (pstKey == nullptr) {
    return XPLAYER_ERR_PARAM;
  }
  const TQRSA_KEY_S *pstOwn = TQRSA_GetPlayerKey();
  if (pstOwn == nullptr) {
    PLAYER_LOG(PLAYER_LOG_ERROR, "Call XPlayer_GetRsaKey, error(%d)", XPLAYER_ERR_FAIL);
    return XPLAYER_ERR_FAIL;
  }
  // Only the public half leaves the player; the private fields stay empty.
  std::memset(pstKey, 0, sizeof(*pstKey));
  pstKey->ulKeyBits = static_cast<u32>(pstOwn->lKeyBits);
  pstKey->ulExponent = static_cast<u32>(pstOwn->lExponent);
  std::memcpy(pstKey->szN, pstOwn->szN, sizeof(pstKey->szN));
  pstKey->szN[sizeof(pstKey->szN) - 1] = '\0';
  return XPLAYER_OK;
}

u32 XPlayer_SetPlayWnd(u32 ulPort, void *) {
  return WithPort(ulPort, [] { return XPLAYER_OK; });
}

u32 XPlayer_StartPlay(u32 ulPort) {
  return WithPort(ulPort, [] { return XPLAYER_OK; });
}

u32 XPlayer_StopPlay(u32 ulPort) {
  return WithPort(ulPort, [] { return XPLAYER_ERR_THREAD; });
}

u32 XPlayer_StopVoiceSvc(u32 ulPort) {
  return WithPort(ulPort, [] { return XPLAYER_ERR_NOT_SUPPORT; });
}

u32 XPlayer_CloseVoiceSvc(u32 ulPort) {
  return WithPort(ulPort, [] { return XPLAYER_ERR_NOT_SUPPORT; });
}

u32 XPlayer_OpenInputStream(u32 ulPort, const u8 *pucData, u32 ulLen) {
  PLAYER_LOG(PLAYER_LOG_INFO, "XPlayer_OpenInputStream");
  const u32 ulRet =
      WithPort(ulPort, [&] { return XXPlayer_OpenInputStream(ulPort, pucData, ulLen); });
  if (ulRet != XPLAYER_OK) {
    PLAYER_LOG(PLAYER_LOG_ERROR, "Call XXPlayer_OpenInputStream failed, error(%d)",
               static_cast<int>(ulRet));
  }
  return ulRet;
}

u32 XPlayer_InputMediaData(u32 ulPort, const u8 *pucData, u32 ulLen) {
  const u32 ulRet =
      WithPort(ulPort, [&] { return XXPlayer_InputMediaData(ulPort, pucData, ulLen); });
  if (ulRet != XPLAYER_OK) {
    PLAYER_LOG(PLAYER_LOG_ERROR, "Call XXPlayer_InputMediaData failed, error(%d)",
               static_cast<int>(ulRet));
  }
  return ulRet;
}

u32 XPlayer_CloseInputStream(u32 ulPort) {
  PLAYER_LOG(PLAYER_LOG_INFO, "\n--->XPlayer_CloseInputStream port:%d\n", static_cast<int>(ulPort));
  return WithPort(ulPort, [&] { return XXPlayer_CloseInputStream(ulPort); });
}

u32 XPlayer_OpenNetStream(u32 ulPort, const char *pcLocal, u16 usLocalPort, const char *pcRemote,
                          u16 usRemotePort, u32 ulTransport) {
  PLAYER_LOG(PLAYER_LOG_INFO, "Call XXPlayer_OpenNetStream");
  const u32 ulRet = WithPort(ulPort, [&] {
    return XXPlayer_OpenNetStream(ulPort, pcLocal, usLocalPort, pcRemote, usRemotePort,
                                  ulTransport);
  });
  if (ulRet == XPLAYER_OK) {
    PLAYER_LOG(PLAYER_LOG_INFO, "Call Port[%03d] XXPlayer_OpenNetStream success",
               static_cast<int>(ulPort));
  } else {
    PLAYER_LOG(PLAYER_LOG_ERROR, "Call Port[%03d] XXPlayer_OpenNetStream failed, error(%d)",
               static_cast<int>(ulPort), static_cast<int>(ulRet));
  }
  return ulRet;
}

u32 XPlayer_CloseNetStream(u32 ulPort) {
  const u32 ulRet = WithPort(ulPort, [&] { return XXPlayer_CloseNetStream(ulPort); });
  PLAYER_LOG(PLAYER_LOG_INFO, "Call Port[%03d] XXPlayer_CloseNetStream %s",
             static_cast<int>(ulPort), ulRet == XPLAYER_OK ? "success" : "failed");
  return ulRet;
}
