// The RTSP client's interface: synchronous start, stop and play controls
// over the engine, the queries the media sessions need, and the JPEG push
// receiver of the transports whose pictures the device pushes over TCP.
#pragma once

#include <semaphore.h>

#include <atomic>
#include <mutex>

#include "player/rtsp/rm_core.h"

constexpr u32 RM_SCALE_COUNT = 36;
constexpr u32 RM_JPEG_BUF_SIZE = 5242880;
// Largest push packet accepted; the length field of the peer is checked
// against it before anything grows.
constexpr u32 RM_JPEG_PACKET_MAX = 16 * 1024 * 1024;
constexpr u32 RM_JPEG_BUF_MAX = 4 * RM_JPEG_BUF_SIZE;

// State codes handed to the state report callback.
enum : u32 {
    RM_SENDMSG_FAILED = 0,
    RM_SESSION_TIMEOUT = 1,
    RM_SESSION_ERROR = 2,
    RM_STREAMNUM_FULL = 3,
    RM_THIRD_STOP = 4,
    RM_SESSION_OVER = 5,
    RM_SESSION_UPDATE = 6,
    RM_STREAM_DOWNLOAD_OVER = 7,
    RM_SESSION_AUTH_FALIED = 8,
};

typedef void (*RM_STATE_FN)(u64 ulSessionNo, u32 ulState);

// bWaitReport and enReportState are set by the caller's thread and by the
// receive thread's reports (RM_StateReport), which takes no session lock.
typedef struct tagRmSyncInfoS {
    std::atomic<u32> bWaitReport;
    char szEventName[256];
    sem_t *hSyncEvent;
    std::atomic<u32> enReportState;
    u32 bTcpListening;
    i64 hTcpDataSocket;
    char *pcTcpDataBuf;
    i64 lTcpDataLen;
    u64 ulSessionNo;
    // Capacity of pcTcpDataBuf, the event's storage, and the lock that keeps
    // the push's release off the receiver thread's work on the same record.
    u64 ulTcpDataCap;
    sem_t stSyncSem;
    std::mutex *pPushLock;
    // Longest wait of the session's next start, all of its requests
    // together; 0 for the profile's ulStartWaitMs.
    std::atomic<u32> ulStartBudgetMs;
    // The owner's leave for Basic in clear for the next start (VORN_RM_SetPlainBasic).
    std::atomic<u32> bPlainBasicNext;
    // Releases of the push waiting for pPushLock: while there is one the
    // receiver thread leaves the record alone, so that a peer flooding the
    // push cannot keep the release (and the stop behind it) waiting.
    std::atomic<u32> ulPushClosers;
} tagRmSyncInfoS;

typedef struct {
    u8 ucPayloadType;
    u32 enCodecType;
    u64 ulClockRate;
} tagRmPayloadTypeS;

typedef struct {
    u32 enFuncType;
    u32 bSupport;
} tagRmFuncInfoS;

extern const float g_afRmScale[RM_SCALE_COUNT];

u32 VORN_RM_Init(u64 ulMaxSession, RM_STATE_FN pfnState, RM_DATA_FN pfnData, RM_DATA_FN pfnJpeg,
                 RM_LOG_FN pfnLog);
void VORN_RM_Cleanup();
u32 VORN_RM_GetSpareSessionNo(u64 *pulSession);
u32 VORN_RM_StartStreamV2(u64 ulSession, const char *pcUrl, u32 ulStreamMode, const char *pcDestIP,
                          u16 usPort, u16 usJpegPort, u32 ulKeepAliveMode, u32 enScale, i64 tiBegin,
                          i64 tiEnd, u64 ulReserved, RM_DATA_FN pfnData, u32 ulStartMethod,
                          u64 *pulSessionOut, char *pcSessionIdOut);
// The most the session's next VORN_RM_StartStreamV2 may wait, in
// milliseconds (what is left of the caller's own deadline); the start fails
// with the time-out code when it passes. 0 (and any value beyond the
// profile's ulStartWaitMs) leaves the profile's wait.
u32 VORN_RM_SetStartWait(u64 ulSession, u32 ulMs);
// Whether the session's next VORN_RM_StartStreamV2 may answer a server that
// offers only Basic (the password then goes unencrypted): the device owner's
// choice, kept with the device. A server that offered Digest is never
// answered with Basic. Taken by that start; 0 afterwards.
u32 VORN_RM_SetPlainBasic(u64 ulSession, u32 bAllow);
u32 VORN_RM_StopStream(u64 ulSession);
u32 VORN_RM_PauseStream(u64 ulSession);
u32 VORN_RM_PlayStream(u64 ulSession, u32 enScale);
u32 VORN_RM_SetPlayTime(u64 ulSession, i64 tiPlayTime);
u32 VORN_RM_PlayStreamWithTime(u64 ulSession, u32 enScale, i64 tiPlayTime);
u32 VORN_RM_SetStreamOneframe(u64 ulSession, u32 bForward);
u32 VORN_RM_SetStreamOneframeWithTime(u64 ulSession, i64 tiPlayTime);
u32 VORN_RM_SetPassword(u64 ulSession, const char *pcPassword);
u32 VORN_RM_GetSendSocket(u64 ulSession, u64 *pulSocket);
u32 VORN_RM_GetPortWithIP(u64 ulSession, u16 *pusRtpPort, u16 *pusRtcpPort, char *pcSourceIP);
// Server RTP port of each SETUP'd track (at most 2, room for 2 expected);
// 101 before any SETUP reply named one.
u32 VORN_RM_GetServerRtpPorts(u64 ulSession, u16 *pusPorts, u32 *pulNum);
// The SSRC each SETUP'd track's reply named, in SETUP order (0 where it
// named none); room for 2 expected.
u32 VORN_RM_GetTrackSsrcs(u64 ulSession, u32 *pulSsrcs, u32 *pulNum);
// The session's RTP goes to another receiver (a UDP socket), which calls
// VORN_RM_NoteMedia for every packet it takes, from any thread: from now
// on a playing session silent for the profile's ulRecvSilenceS ends as one
// whose connection is silent does (RM_SESSION_TIMEOUT), whatever the
// answers to its keep-alives.
u32 VORN_RM_WatchMedia(u64 ulSession);
void VORN_RM_NoteMedia(u64 ulSession);
// Who hears of the server ports as soon as SETUP names them; null for no one.
u32 VORN_RM_SetSetupCallBack(RM_SETUP_FN pfnSetup);
u32 VORN_RM_GetPayloadType(u64 ulSession, u64 *pulNum, tagRmPayloadTypeS *pstPayload);
u32 VORN_RM_GetAudioInfo(u64 ulSession, u8 *pstAudioInfo);
// The video track's parameter sets from the SDP (sprop-*), each behind a
// 4-byte start code; *pulLen in: room, out: length (0 when the SDP had none).
u32 VORN_RM_GetVideoParamSets(u64 ulSession, u8 *pucOut, u32 *pulLen);
u32 VORN_RM_IsSupport(u64 ulSession, tagRmFuncInfoS *pstFuncInfo);
u32 VORN_RM_DeleteUserAndPass(char *pcUrl);

void RM_StateReport(u64 ulSessionNo, u32 ulReport);
u32 RM_ReportToResult(u32 ulReport);
sem_t *RM_CreateSyncEvent(tagRmSyncInfoS *pstSync);
void RM_CloseSyncEvent(tagRmSyncInfoS *pstSync);
u32 RM_WaitSyncEvent(tagRmSyncInfoS *pstSync, u32 ulTimeoutMs);

// Scales every synchronous wait of the interface; tests shorten them.
void RM_SetSyncWaitScale(u32 ulPercent);

// JPEG push.
u32 RM_InitTcpRecv(u16 usPort, const char *pcUrl, tagRmSyncInfoS *pstSync);
void RM_UnInitTcpRecv(tagRmSyncInfoS *pstSync);
u32 RM_ProcessJpegBuf(u64 ulSessionNo, tagRmSyncInfoS *pstSync);
void RM_JpegDataForward(u64 ulSessionNo, const char *pcData, u32 ulLen);
