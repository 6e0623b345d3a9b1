// The RTSP client's engine: the receive and main threads that run every
// session through its start sequence, keep it alive and end it, and the
// stream tasks through which the interface puts sessions into that machine.
#pragma once

#include <poll.h>

#include "player/rtsp/rm_core.h"

// Report codes handed to the report function.
enum : u32 {
    RM_REPORT_TEARDOWN = 0,
    RM_REPORT_PLAYING = 1,
    RM_REPORT_PAUSED = 2,
    RM_REPORT_SEND_FAILED = 3,
    RM_REPORT_TIMEOUT = 4,
    RM_REPORT_ERROR = 5,
    RM_REPORT_UPDATE = 6,
    RM_REPORT_OVER = 7,
    RM_REPORT_STREAM_FULL = 8,
    RM_REPORT_THIRD_STOP = 9,
    RM_REPORT_560 = 13,
    RM_REPORT_DOWNLOAD_OVER = 14,
    RM_REPORT_AUTH_FAILED = 15,
    RM_REPORT_MALFORMED = 16,      // the server sent a message that cannot be framed
    RM_REPORT_BASIC_REFUSED = 17,  // the server offers only Basic, which is not sent
    // the server's challenge cannot be read or answered: nothing is sent
    RM_REPORT_CHALLENGE_UNUSABLE = 18,
    // the description lists no video track and the session asked for video:
    // it is ended before any SETUP, which a server would refuse (459)
    RM_REPORT_NO_VIDEO = 19,
    RM_REPORT_ERRORINFO_BASE = 200,
};

constexpr u32 RM_ERRORINFO_ROWS = 55;
// A SETUP answered 461 (Unsupported Transport) is reported as the row of
// 461 in the ErrorInfo table (report 230, result 830), so that the caller
// can tell it from other refusals and try its other transport.
constexpr u32 RM_REPORT_TRANSPORT_REFUSED = RM_REPORT_ERRORINFO_BASE + 30;

// Whether a server at this address has refused FASTPLAY (400, 405, 454,
// 501 or a reply that is not RTSP) since the client started: its later
// starts ask DESCRIBE at once.
bool RM_FastPlayRefused(const char *pcServerIP, u16 usPort);

// Row of an "ErrorInfo" number in the table of 500 replies; -1 when unlisted.
i32 RM_ErrorInfoRow(i64 lErrorInfo);

typedef void (*RM_REPORT_FN)(u64 ulSessionNo, u32 ulReport);

// Threads of the RTSP client.
constexpr u32 JQR_THREAD_DETACHED = 0x40;
constexpr u32 JQR_THREAD_JOINABLE = 0x10000;
constexpr u32 JQR_THREAD_FIFO = 0x20000;
constexpr u32 JQR_THREAD_RR = 0x40000;
constexpr u32 JQR_THREAD_OTHER = 0x80000;
typedef void *(*JQR_THREAD_FN)(void *);
void *JQR_CreateThread(JQR_THREAD_FN pfn, void *pvArg, u32 ulFlags, i32 lPriority);
i32 JQR_CloseTread(void **phThread, u32 ulTimeoutMs);

u32 RM_Init(u64 ulMaxSession, RM_REPORT_FN pfnReport, RM_DATA_FN pfnData, RM_LOG_FN pfnLog);
void RM_Cleanup();

// ulOrigin is the session whose connection the message came on.
u32 ProcessReplyMsg(const tagRtspMsgInfoS *pstInfo, u64 ulOrigin);
u32 ProcessRequestMsg(const tagRtspMsgInfoS *pstInfo, u64 ulOrigin);
// Steps every session; *pbBusy, when given, tells whether any is in use
// (one that is not has nothing for the main thread to time).
u32 ProcessSession(bool *pbBusy = nullptr);

// ---- The receive thread's wait --------------------------------------------
// One wait of the receive thread: pstFds[0] is the wake descriptor
// (RM_RecvWakeFd), the rest the watched sockets. It ends when a socket is
// ready or the thread is woken (the watched set changed, or it is to stop;
// the keep-alives and time-outs are the main thread's), and takes the wake
// it found; iWaitMs bounds it only while a session gathers the rest of a
// picture (the profile's ulPictureGatherMs) or waits for its next picture's
// time (rm_recv_pace.h), else it is -1. poll's result.
int RM_WaitRecv(pollfd *pstFds, u32 ulCount, int iWaitMs);

// ---- Stream tasks --------------------------------------------------------
u32 RM_CreateStreamTaskEx(u64 ulSession, const char *pcUrl, u32 ulStreamMode, const char *pcDestIP,
                          u16 usPort, i64 tiBegin, i64 tiEnd, u32 ulKeepAliveMode, float fSpeed,
                          RM_DATA_FN pfnData, u32 ulStartMethod, u32 bPlainBasic = 0);
u32 RM_DestroyStreamTask(u64 ulSession);
u32 RM_DestroySocket(u64 ulSession);
u32 RM_ControlStream(u64 ulSession, u32 ulAction, float fScale, i64 tiPlayTime);
u32 RM_SetStreamOneframe(u64 ulSession, u32 bForward, i64 tiTime);
u32 RM_StreamControl(tagRtspSessionS *pstSession, u32 ulMode, i64 tiTime);
u32 RM_GetSpareSessionNo(u64 *pulSession);
u32 RM_GetCurSessionID(u64 ulSession, char *pcOut);
u32 RM_GetSendSocket(u64 ulSession, u64 *pulSocket);
u32 RM_SetPassword(u64 ulSession, const char *pcPassword);
u32 RM_GetPortWithIP(u64 ulSession, u16 *pusRtpPort, u16 *pusRtcpPort, char *pcSourceIP);
// The server RTP port of each SETUP'd track, in SETUP order; pusPorts has
// room for RM_TRACK_PORT_MAX. 101 until a SETUP reply named a port, or when
// a track was set up without one.
u32 RM_GetServerRtpPorts(u64 ulSession, u16 *pusPorts, u32 *pulNum);
void RM_SetSetupFunc(RM_SETUP_FN pfnSetup);
// The SSRC each SETUP'd track's reply named (0: none), in SETUP order.
u32 RM_GetTrackSsrcs(u64 ulSession, u32 *pulSsrcs, u32 *pulNum);
// The session's media are told of by RM_NoteMedia from now on.
u32 RM_WatchMedia(u64 ulSession);
u32 RM_GetPayloadType(u64 ulSession, u64 *pulCount, RM_PAYLOAD_S *pstOut);
u32 RM_GetAudioInfo(u64 ulSession, u8 *pucOut);
// The video parameter sets the SDP gave (Annex-B); *pulLen in: room, out: length.
u32 RM_GetVideoParamSets(u64 ulSession, u8 *pucOut, u32 *pulLen);
u32 RM_IsSupportScrambling(u64 ulSession);
u32 RM_GetUrlSessionID(char *pcUrl, tagRtspSessionS *pstSession);
u32 RM_PortMapping(const char *pcProtocol, const char *pcAddr, u16 usPort);

// Closes the session's connection under its send lock, so that nobody
// writing to it (the talk sender) sees the descriptor go away mid-write.
void RM_CloseSessionConn(tagRtspSessionS *pstSession);
