// The VexTal SDK's RTSP media sessions: waiting start, stop, pause and play
// calls for the SDK's older stream path. They run on the player's RTSP
// engine, in an instance of its own that speaks the older device dialect
// (see XzeloRmProfile), so that both SDKs stream at once.
#pragma once

#include "player/rtsp/rm_client.h"

// Scale indexes of XZELO_RM_PlayStreamByTime: -16 ... 16, 9 is normal speed.
constexpr u32 XZELO_RM_SCALE_COUNT = 14;
constexpr u32 XZELO_RM_SCALE_NORMAL = 9;

// The older dialect's constants: its wire texts, timers, limits and codes.
const tagRmProfileS &XzeloRmProfile();

// pfnReport gets RM_SENDMSG_FAILED ... RM_SESSION_OVER (0-5) for events after
// a start; pfnOutput the media; pfnPicture the packets a device pushes to a
// picture-push session (null: they are dropped). 0, 100, 102 or 105.
u32 XZELO_RM_Init(u64 ulMaxSession, RM_STATE_FN pfnReport, RM_DATA_FN pfnOutput,
                  RM_DATA_FN pfnPicture, RM_LOG_FN pfnLog);
// Replaces the report callback at any time.
void XZELO_RM_SetReportCallBack(RM_STATE_FN pfnReport);
// Device setting: whether a device that offers only Basic is answered
// (never one that offered Digest). Off unless set.
void XZELO_RM_SetAllowBasic(u32 bAllow);

u32 XZELO_RM_StartStream(const char *pcUrl, u32 enStreamType, const char *pcLocalAddr,
                         u16 usLocalPort, u32 ulKeepAlive, u64 *pulSession, char *pcSessionId);
u32 XZELO_RM_StartStreamEx(const char *pcUrl, u32 enStreamType, const char *pcLocalAddr,
                           u16 usLocalPort, u32 ulKeepAlive, i64 tiStart, i64 tiEnd, u64 ulUnused,
                           float fSpeed, RM_DATA_FN pfnData, u32 bNeedDescribe, u64 *pulSession,
                           char *pcSessionId);
u32 XZELO_RM_StopStream(u64 ulSession);
u32 XZELO_RM_PauseStream(u64 ulSession);
u32 XZELO_RM_PlayStreamByTime(u64 ulSession, u32 enScale, i64 tiStart);
u32 XZELO_RM_GetAudioInfo(u64 ulSession, u8 *pucAudioInfo);
// The password of the session's later authorised requests (a renewed
// dynamic password): 0; 101 without a password, for one longer than the
// dialect's credentials or a session number out of range; 100 for a session
// that is not running.
u32 XZELO_RM_SetPassword(u64 ulSession, const char *pcPassword);
