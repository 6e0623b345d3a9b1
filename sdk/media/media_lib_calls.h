// The player and RTSP client functions the media sessions call, reached
// through one table so that tests can put a recording fake in their place.
// The built-in table holds the real functions.
#pragma once

#include "player/core/player_sdk_func.h"
#include "player/rtsp/rm_client.h"

namespace ns_RirIRE {

#define TALVEX_MEDIA_LIB_CALLS(X)       \
  X(TQPlayer_GetLastError)              \
  X(TQPlayer_SetLogCallBack)            \
  X(TQPlayer_Init)                      \
  X(TQPlayer_Cleanup)                   \
  X(TQPlayer_SetPlayerRunMsgCB)         \
  X(TQPlayer_AbleGpuDecodeEx)           \
  X(TQPlayer_AllocPort)                 \
  X(TQPlayer_FreePort)                  \
  X(TQPlayer_SetPacketBuffer)           \
  X(TQPlayer_SetRunMsgCB)               \
  X(TQPlayer_OpenNetStream)             \
  X(TQPlayer_CloseNetStream)            \
  X(TQPlayer_SetNetStreamSourcePorts)   \
  X(TQPlayer_SetNetStreamTrackSsrcs)    \
  X(TQPlayer_SetNetStreamMediaNotice)   \
  X(TQPlayer_OpenInputStream)           \
  X(TQPlayer_InputMediaData)            \
  X(TQPlayer_CloseInputStream)          \
  X(TQPlayer_StartPlay)                 \
  X(TQPlayer_StopPlay)                  \
  X(TQPlayer_SetSourceMediaDataCB)      \
  X(TQPlayer_SetVideoParamSets)         \
  X(TQPlayer_SetParseVideoDataCB)       \
  X(TQPlayer_SetDecodeVideoMediaDataCB) \
  X(TQPlayer_SetDecodeAudioMediaDataCB) \
  X(TQPlayer_SetParseVoiceDataCB)       \
  X(TQPlayer_VoiceInputData)            \
  X(TQPlayer_OpenSound)                 \
  X(TQPlayer_CloseSound)                \
  X(TQPlayer_SetSoundVolume)            \
  X(TQPlayer_GetBitRate)                \
  X(TQPlayer_GetLostPacketRate)         \
  X(TQPlayer_CloseMediaFile)            \
  X(TQPlayer_StartRecord)               \
  X(TQPlayer_StopRecord)                \
  X(TQPlayer_SetVoiceEncodeType)        \
  X(TQPlayer_OpenVoiceSvc)              \
  X(TQPlayer_CloseVoiceSvc)             \
  X(TQPlayer_GetPlayTime)               \
  X(TQPlayer_SetPictureFluency)         \
  X(TQPlayer_PausePlay)                 \
  X(TQPlayer_SpeedPlay)                 \
  X(TQPlayer_SetPlayedTime)             \
  X(TQPlayer_SetPayloadType)            \
  X(TQPlayer_SetAudioInfo)              \
  X(TQPlayer_GetFishEyeParam)           \
  X(TQPlayer_SetPtzAndFixMode)          \
  X(TQPlayer_OnMouseMove)               \
  X(TQPlayer_OnLButtonDown)             \
  X(TQPlayer_OnLButtonUp)               \
  X(TQPlayer_OnMouseWheel)              \
  X(TQPlayer_SetVideoCallBackMode)      \
  X(TQPlayer_CleanSrcMediaDataQueue)    \
  X(TQPlayer_SetOneFrameDecodeMode)     \
  X(TQPlayer_CloseHlsStream)            \
  X(TQPlayer_UpdatePlayInfo)            \
  X(VORN_RM_Init)                       \
  X(VORN_RM_Cleanup)                    \
  X(VORN_RM_GetSpareSessionNo)          \
  X(VORN_RM_StartStreamV2)              \
  X(VORN_RM_SetStartWait)               \
  X(VORN_RM_SetPlainBasic)              \
  X(VORN_RM_StopStream)                 \
  X(VORN_RM_PauseStream)                \
  X(VORN_RM_PlayStream)                 \
  X(VORN_RM_SetPlayTime)                \
  X(VORN_RM_PlayStreamWithTime)         \
  X(VORN_RM_SetStreamOneframe)          \
  X(VORN_RM_SetStreamOneframeWithTime)  \
  X(VORN_RM_SetPassword)                \
  X(VORN_RM_GetSendSocket)              \
  X(VORN_RM_GetPortWithIP)              \
  X(VORN_RM_GetServerRtpPorts)          \
  X(VORN_RM_GetTrackSsrcs)              \
  X(VORN_RM_WatchMedia)                 \
  X(VORN_RM_NoteMedia)                  \
  X(VORN_RM_SetSetupCallBack)           \
  X(VORN_RM_GetPayloadType)             \
  X(VORN_RM_GetAudioInfo)               \
  X(VORN_RM_GetVideoParamSets)          \
  X(VORN_RM_IsSupport)

struct CMediaLibCalls {
#define TALVEX_MEDIA_LIB_MEMBER(name) decltype(&::name) name;
  TALVEX_MEDIA_LIB_CALLS(TALVEX_MEDIA_LIB_MEMBER)
#undef TALVEX_MEDIA_LIB_MEMBER
};

// The table in use.
const CMediaLibCalls &MediaLib();
// A start made under a caller's deadline (a live or talk start) waits for
// its RTSP session `session` no longer than what the earlier requests left of
// it; a start without one keeps the client's own wait.
void PassStartDeadline(u64 session);
// The table of the real functions.
const CMediaLibCalls &MediaLibReal();
// Installs `calls` (copied; a null member keeps the real function) and
// returns the table in use before; null restores the real table. For tests,
// not while sessions run.
CMediaLibCalls SetMediaLibCalls(const CMediaLibCalls *calls);

}  // namespace ns_RirIRE
