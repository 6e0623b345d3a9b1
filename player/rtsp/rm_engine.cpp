// The session engine: receive thread, main thread, reply and ANNOUNCE
// handling, the per-session step, and the stream tasks.
#include "player/rtsp/rm_engine.h"
#include "player/rtsp/rm_start_checks.h"

#include <pthread.h>
#include <sched.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <iterator>
#include <mutex>
#include <vector>

#include "player/core/player_sdk_func.h"

namespace {

constexpr i64 kErrorInfoTable[RM_ERRORINFO_ROWS] = {
    0,   100, 101, 102, 103, 400, 401, 402, 403, 404, 405, 406, 407, 408, 410, 411, 412, 413, 414,
    415, 451, 452, 453, 454, 455, 456, 457, 458, 459, 460, 461, 462, 500, 501, 502, 503, 504, 505,
    551, 104, 105, 106, 107, 108, 109, 110, 111, 112, 113, 114, 115, 116, 117, 118, 199};
static_assert(kErrorInfoTable[RM_REPORT_TRANSPORT_REFUSED - RM_REPORT_ERRORINFO_BASE] == 461);

// A server that refused FASTPLAY, by address and port.
struct RefusedServer {
    char szIP[RM_ADDR_LEN];
    u16 usPort;
};

struct Engine {
    RM_REPORT_FN pfnReport = nullptr;
    RM_DATA_FN pfnData = nullptr;
    RM_LOG_FN pfnLog = nullptr;
    std::atomic<u32> bRecvRun{0};
    std::atomic<u32> bMainRun{0};
    void *ghRmRecvThread = nullptr;
    void *ghRmMainThread = nullptr;
    std::mutex mtxSpare;
    u64 ulSpareCursor = 0;
    bool bUp = false;
    std::mutex mtxRefused;
    std::vector<RefusedServer> vRefused;
};

Engine &Eng() { return RM_KeptState<Engine>()[RM_CurrentInstance()]; }

int SessNo(const tagRtspSessionS *pst) { return static_cast<int>(pst->ulSessionNo); }
i64 Now() { return static_cast<i64>(time(nullptr)); }

// Reports of one record are given after its lock is released, so that a
// state callback may act on the client without meeting a held lock.
struct Pending {
    u64 ulSession;
    u32 ulReport;
};

void Deliver(const std::vector<Pending> &v) {
    for (const Pending &p : v)
        if (Eng().pfnReport != nullptr) Eng().pfnReport(p.ulSession, p.ulReport);
}

bool Streaming(u32 enState) { return enState == 3 || enState == 24 || enState == 26; }

// A request sent, its reply awaited: DESCRIBE, the three SETUPs, PLAY,
// PAUSE and FASTPLAY; each refused one has a state of its own.
constexpr u32 kAwaitingReply[] = {9, 12, 15, 18, 21, 27, 30};
constexpr u32 kRefused[] = {10, 13, 16, 19, 22, 25, 28, 31};

template <size_t N>
bool OneOf(u32 enState, const u32 (&aStates)[N]) {
    return std::find(std::begin(aStates), std::end(aStates), enState) != std::end(aStates);
}

// A playing session that should be receiving its media over the RTSP
// connection (interleaved RTP or TS over TCP) and has heard nothing for the
// profile's silence time: the server is gone without closing the connection.
// Only media count: RTCP and the answers to keep-alives say nothing of
// whether the stream still flows. A session whose RTP comes over UDP is
// watched where another receiver tells it of each packet.
i64 LastMedia(const tagRtspSessionS *pst) {
    return pst->bMediaWatched != 0 ? std::max(pst->tiLastRecv, RM_LastMediaNoted(pst->ulSessionNo))
                                   : pst->tiLastRecv;
}

bool SilentTooLong(const tagRtspSessionS *pst, i64 tiNow) {
    const tagRmProfileS &P = RM_GetProfile();
    if (P.ulRecvSilenceS == 0 || pst->bQuietExpected != 0) return false;
    if (pst->bMediaWatched == 0 && pst->ulStreamType != 0 && pst->ulStreamType != 2) return false;
    return tiNow - LastMedia(pst) >= static_cast<i64>(P.ulRecvSilenceS);
}

// A session that sets up no video track (audio streams, talk).
bool WantsAudioOnly(const tagRtspSessionS *pst) {
    return pst->ulStreamType == 10 || pst->ulStreamFlags == RM_FLAG_AUDIO_ONLY;
}

void Close(tagRtspSessionS *pst, std::vector<Pending> &vRep, u32 ulReport);

void CopyTrackUrl(tagRtspSessionS *pst, char *pcDst, const char *pcValue) {
    const size_t ulLen = strnlen(pcValue, RM_URL_LEN);
    if (ulLen == 0) return;
    if (ulLen > 20) {
        snprintf(pcDst, RM_URL_LEN, "%.255s", pcValue);
    } else {
        char szTmp[RM_URL_LEN * 2];
        snprintf(szTmp, sizeof(szTmp), "%s/%s", pst->szURL, pcValue);
        snprintf(pcDst, RM_URL_LEN, "%.255s", szTmp);
    }
}

void SessionIdCheck(tagRtspSessionS *pst, const tagRtspMsgInfoS *pstInfo) {
    if (pst->szSessionID[0] != '\0') {
        if (strncmp(pst->szSessionID, pstInfo->szSessionID, RM_SESSION_ID_LEN) != 0)
            RM_LOG(3, "SETUP A&V SessionId Conflict, V-A:(%s-%s).", pst->szSessionID,
                   pstInfo->szSessionID);
    } else {
        snprintf(pst->szSessionID, RM_SESSION_ID_LEN, "%.63s", pstInfo->szSessionID);
    }
}

void AddressCheck(tagRtspSessionS *pst, const tagRtspMsgInfoS *pstInfo) {
    if (pst->szSourceIP[0] != '\0' && pstInfo->usServerRtpPort != 0 &&
        pstInfo->usServerRtcpPort != 0) {
        if (strncmp(pst->szSourceIP, pstInfo->szSourceIP, RM_ADDR_LEN) != 0)
            RM_LOG(3, "SETUP A&V SourceIP Conflict, V-A:(%s-%s).", pst->szSourceIP,
                   pstInfo->szSourceIP);
        if (pst->usServerRtpPort != pstInfo->usServerRtpPort &&
            pst->usServerRtcpPort != pstInfo->usServerRtcpPort) {
            RM_LOG(3, "SETUP A&V Server Start Port Conflict, V-A[%d-%d].", pst->usServerRtpPort,
                   pstInfo->usServerRtpPort);
            RM_LOG(3, "SETUP A&V Server Start Port Conflict, V-A[%d-%d].", pst->usServerRtcpPort,
                   pstInfo->usServerRtcpPort);
        }
        return;
    }
    snprintf(pst->szSourceIP, RM_ADDR_LEN, "%.63s", pstInfo->szSourceIP);
    pst->usServerRtpPort = pstInfo->usServerRtpPort;
    pst->usServerRtcpPort = pstInfo->usServerRtcpPort;
}

std::atomic<RM_SETUP_FN> g_apfnSetup[RM_INSTANCE_COUNT];
std::atomic<RM_SETUP_FN> &SetupFn() { return g_apfnSetup[RM_CurrentInstance()]; }

// Media may follow PLAY at once: the receiver learns the sender ports while
// the session is still being set up, so that nothing else on the server's
// address is taken meanwhile.
void TellTrackPorts(const tagRtspSessionS *pst) {
    const RM_SETUP_FN pfn = SetupFn().load();
    if (pfn == nullptr) return;
    const u32 ulNum = pst->bTrackPortUnknown != 0 ? 0 : pst->ulTrackPortNum;
    pfn(pst->ulSessionNo, pst->ausTrackRtpPort, ulNum);
}

// Keeps the server ports one SETUP reply gave; the video SETUP starts the
// list afresh so a repeated setup does not pile up stale ports.
void KeepTrackPorts(tagRtspSessionS *pst, const tagRtspMsgInfoS *pstInfo, bool bFirstTrack) {
    if (bFirstTrack) {
        pst->ulTrackPortNum = 0;
        pst->bTrackPortUnknown = 0;
    }
    if (pstInfo->usServerRtpPort == 0) {
        pst->bTrackPortUnknown = 1;  // a partial list would shut that track out
        TellTrackPorts(pst);
        return;
    }
    if (pst->ulTrackPortNum >= RM_TRACK_PORT_MAX) return;
    pst->ausTrackRtpPort[pst->ulTrackPortNum] = pstInfo->usServerRtpPort;
    pst->ausTrackRtcpPort[pst->ulTrackPortNum] = pstInfo->usServerRtcpPort;
    ++pst->ulTrackPortNum;
    TellTrackPorts(pst);
}

// Keeps what one SETUP reply's Transport said of its track's media: the
// SSRC it named and the interleaved channel (the one asked for when the
// reply names none).
void KeepTrackTransport(tagRtspSessionS *pst, const tagRtspMsgInfoS *pstInfo, bool bFirstTrack,
                        u8 ucAskedChannel) {
    if (bFirstTrack) {
        pst->ulTrackNum = 0;
        pst->stTrackSsrc = RTP_TRACK_SSRC_S{};
    }
    const u32 t = pst->ulTrackNum;
    if (t >= RM_TRACK_PORT_MAX) return;
    pst->aucTrackChannel[t] = pstInfo->bInterleaved != 0 ? pstInfo->ucInterleaved : ucAskedChannel;
    pst->abTrackSsrc[t] = pstInfo->bSsrc;
    pst->aulTrackSsrc[t] = pstInfo->ulSsrc;
    if (pstInfo->bSsrc != 0) RTP_NameTrackSsrc(&pst->stTrackSsrc, t, pstInfo->ulSsrc);
    pst->ulTrackNum = t + 1;
}

void Fail(tagRtspSessionS *pst, const tagRtspMsgInfoS *pstInfo, u32 enState, const char *pcFmt) {
    pst->lReplyState = pstInfo->lStateCode;
    pst->lErrorInfo = pstInfo->lErrorInfo;
    RM_SetSessionState(pst, enState);
    RM_LOG(4, pcFmt, SessNo(pst), static_cast<int>(pstInfo->lStateCode));
}

// The start request (DESCRIBE or FASTPLAY) answered 401.
u32 StartRequestUnauthorised(tagRtspSessionS *pst, std::vector<Pending> &vRep,
                             const char *pcNeedFmt, const char *pcFailFmt) {
    const tagRmProfileS &P = RM_GetProfile();
    pst->lReplyState = 401;
    if (pst->bAuthNeeded == 0) {
        pst->bAuthNeeded = 1;
        RM_SetSessionState(pst, 2);
        RM_LOG(2, pcNeedFmt, SessNo(pst), 401);
        return P.ulErrNeedAuth;
    }
    RM_CloseSessionConn(pst);
    RM_SetSessionState(pst, 0);
    RM_LOG(4, pcFailFmt, SessNo(pst), 401);
    vRep.push_back({pst->ulSessionNo, RM_REPORT_AUTH_FAILED});
    return P.ulOk;
}

// The answers by which a server says it does not know FASTPLAY.
bool FastPlayRefusal(i64 lStatus) {
    return lStatus == 400 || lStatus == 405 || lStatus == 454 || lStatus == 501;
}

void RememberFastPlayRefused(const tagRtspSessionS *pst) {
    std::lock_guard<std::mutex> lock(Eng().mtxRefused);
    // One entry per server: the table stays as small as the cameras seen.
    for (const RefusedServer &e : Eng().vRefused)
        if (e.usPort == pst->usServerPort && strncmp(e.szIP, pst->szServerIP, RM_ADDR_LEN) == 0)
            return;
    RefusedServer stEntry{};
    snprintf(stEntry.szIP, sizeof(stEntry.szIP), "%.63s", pst->szServerIP);
    stEntry.usPort = pst->usServerPort;
    Eng().vRefused.push_back(stEntry);
}

// A server that does not know FASTPLAY (a standard RTSP server) is asked
// again the standard way, DESCRIBE, SETUP and PLAY, on a new connection: a
// server that refused a method may close the one it refused it on. The
// caller still waits for the same start.
void FallBackToDescribe(tagRtspSessionS *pst, const char *pcWhy) {
    const tagRmProfileS &P = RM_GetProfile();
    const int iNo = SessNo(pst);
    RM_LOG(3, "Session[S%03d] FASTPLAY Refused (%s), Start Again With DESCRIBE.", iNo, pcWhy);
    RememberFastPlayRefused(pst);
    pst->bFastPlaySent = 0;
    pst->ulStartMethod = 1;
    const size_t ulLen = strnlen(pst->szURL, RM_URL_LEN);
    if (pst->ulUrlSuffixLen <= ulLen) pst->szURL[ulLen - pst->ulUrlSuffixLen] = '\0';
    pst->ulUrlSuffixLen = 0;
    // A challenge is answered afresh on the new connection.
    pst->bAuthNeeded = 0;
    RM_CloseSessionConn(pst);
    pst->lCurRcvLen = 0;
    pst->enRecvStatus = RM_RECV_IDLE;
    pst->bTsStream = 0;
    i32 hSocket = -1;
    if (RM_InitMsg(pst->szServerIP, pst->usServerPort, pst->ulIPType, &hSocket) != P.ulOk) {
        RM_LOG(4, "Session[S%03d] Reconnect For DESCRIBE Failed.", iNo);
        RM_SetSessionState(pst, 5);
        return;
    }
    RM_SetSessionSocket(pst, hSocket);
    pst->tiLastAction = Now();
    pst->tiLastRecv = pst->tiLastAction;
    RM_SetSessionState(pst, 1);
    RM_PostMsgEvent();
}

void CopyParamSets(tagRtspSessionS *pst, const tagRtspMsgInfoS *pstInfo) {
    const u32 ulLen = pstInfo->ulVideoParamSetLen <= sizeof(pst->aucVideoParamSets)
                          ? pstInfo->ulVideoParamSetLen
                          : 0;
    memcpy(pst->aucVideoParamSets, pstInfo->aucVideoParamSets, ulLen);
    pst->ulVideoParamSetLen = ulLen;
}

// The replies that only move the session on: the state a 200 leads to and
// the state and line of a refusal. A PLAY or PAUSE answered lets the media
// through again.
struct MoveOnReply {
    u32 enAwaiting;
    u32 enOk;
    u32 enFailed;
    bool bSessionCheck;
    const char *pcOk;
    const char *pcOkCSeq;  // a second line with the CSeq, or null
    const char *pcFailed;
};
constexpr MoveOnReply kMoveOnReplies[] = {
    {18, 20, 19, true, "Session[S%03d] MsgSetup BackAudio OK.", nullptr,
     "Session[S%03d] SETUP BACK AUDIO Failed, Reply State[%d]."},
    {21, 23, 22, false, "Session[S%03d] MsgPlay OK.", "Session[S%03d] CSeq[%d] Reply PLAY Msg OK.",
     "Session[S%03d] PLAY Failed, Reply State[%d]."},
    {27, 29, 28, false, "Session[S%03d] MsgPause OK.",
     "Session[S%03d] CSeq[%d] Reply PAUSE Msg OK.",
     "Session[S%03d] PAUSE Failed, Reply State[%d]."},
};

const MoveOnReply *FindMoveOn(u32 enState) {
    for (const MoveOnReply &r : kMoveOnReplies)
        if (r.enAwaiting == enState) return &r;
    return nullptr;
}

// Only a 200 is called OK: a refused request is logged as the failure alone.
void MoveOn(tagRtspSessionS *pst, const tagRtspMsgInfoS *pstInfo, const MoveOnReply &r) {
    const int iNo = SessNo(pst);
    if (r.bSessionCheck) SessionIdCheck(pst, pstInfo);
    if (pstInfo->lStateCode != 200) {
        Fail(pst, pstInfo, r.enFailed, r.pcFailed);
        return;
    }
    RM_LOG(2, r.pcOk, iNo);
    RM_SetSessionState(pst, r.enOk);
    if (r.pcOkCSeq == nullptr) return;
    pst->bDeliverMedia = 1;
    RM_LOG(2, r.pcOkCSeq, iNo, static_cast<int>(RM_SessionCSeq(pst)));
}

u32 ApplyReply(tagRtspSessionS *pst, const tagRtspMsgInfoS *pstInfo, std::vector<Pending> &vRep) {
    const tagRmProfileS &P = RM_GetProfile();
    const i64 lStatus = pstInfo->lStateCode;
    const bool bOk = lStatus == 200;
    const int iNo = SessNo(pst);
    if (const char *pcWhy = RM_UnusableStartReply(pst, pstInfo, !WantsAudioOnly(pst))) {
        RM_LOG(4, "Session[S%03d] Reply OK in State[%d], but %s.", iNo,
               static_cast<int>(pst->enSessionState), pcWhy);
        Close(pst, vRep, RM_REPORT_MALFORMED);
        return P.ulOk;
    }
    switch (pst->enSessionState) {
        case 9:
            if (bOk && pstInfo->bNoVideoTrack != 0 && !WantsAudioOnly(pst)) {
                // Without a video track the SETUP would go to the URL itself,
                // which the server refuses: the caller hears what is missing.
                RM_LOG(4, "Session[S%03d] DESCRIBE OK, but the stream has no video track.", iNo);
                Close(pst, vRep, RM_REPORT_NO_VIDEO);
            } else if (bOk) {
                RM_LOG(2, "Session[S%03d] MsgDescribe OK.", iNo);
                CopyTrackUrl(pst, pst->szVideoURL, pstInfo->szVideoURL);
                CopyTrackUrl(pst, pst->szAudioURL, pstInfo->szAudioURL);
                CopyTrackUrl(pst, pst->szBackAudioURL, pstInfo->szBackAudioURL);
                memcpy(pst->astPayload, pstInfo->astPayload, sizeof(pst->astPayload));
                pst->stAudioInfo = pstInfo->stAudioInfo;
                CopyParamSets(pst, pstInfo);
                pst->bScramble = pstInfo->bScramble;
                RM_SetSessionState(pst, 11);
            } else if (lStatus == 401) {
                return StartRequestUnauthorised(
                    pst, vRep, "Session[S%03d] DESCRIBE Reply State[%d], Need Authenticate.",
                    "Session[S%03d] DESCRIBE Reply State[%d], Auth Failed.");
            } else {
                Fail(pst, pstInfo, 10, "Session[S%03d] DESCRIBE Failed, Reply State[%d].");
            }
            break;
        case 30:
            pst->bFastPlaySent = 0;
            if (bOk) {
                RM_LOG(2, "Session[S%03d] MsgFastplay OK.", iNo);
                memcpy(pst->astPayload, pstInfo->astPayload, sizeof(pst->astPayload));
                pst->stAudioInfo = pstInfo->stAudioInfo;
                CopyParamSets(pst, pstInfo);
                pst->bScramble = pstInfo->bScramble;
                snprintf(pst->szSessionID, RM_SESSION_ID_LEN, "%.63s", pstInfo->szSessionID);
                RM_SetSessionState(pst, 32);
            } else if (lStatus == 401) {
                return StartRequestUnauthorised(
                    pst, vRep, "Session[S%03d] FASTPLAY Reply State[%d], Need Authenticate.",
                    "Session[S%03d] FASTPLAY Reply State[%d], Auth Failed.");
            } else if (FastPlayRefusal(lStatus)) {
                char szWhy[32];
                snprintf(szWhy, sizeof(szWhy), "reply %d", static_cast<int>(lStatus));
                FallBackToDescribe(pst, szWhy);
            } else {
                Fail(pst, pstInfo, 31, "Session[S%03d] FASTPLAY Failed, Reply State[%d].");
            }
            break;
        case 12:
            if (bOk) {
                RM_LOG(2, "Session[S%03d] MsgSetup Video OK.", iNo);
                snprintf(pst->szSessionID, RM_SESSION_ID_LEN, "%.63s", pstInfo->szSessionID);
                snprintf(pst->szSourceIP, RM_ADDR_LEN, "%.63s", pstInfo->szSourceIP);
                pst->usServerRtpPort = pstInfo->usServerRtpPort;
                pst->usServerRtcpPort = pstInfo->usServerRtcpPort;
                KeepTrackPorts(pst, pstInfo, true);
                KeepTrackTransport(pst, pstInfo, true, 0);
                RM_SetSessionState(pst, 14);
            } else if (lStatus == 401) {
                pst->bAuthNeeded = 1;
                RM_SetSessionState(pst, 11);
                pst->lReplyState = 401;
                return P.ulErrNeedAuth;
            } else {
                snprintf(pst->szSessionID, RM_SESSION_ID_LEN, "%.63s", pstInfo->szSessionID);
                Fail(pst, pstInfo, 13, "Session[S%03d] SETUP VIDEO Failed, Reply State[%d].");
            }
            break;
        case 15:
            SessionIdCheck(pst, pstInfo);
            if (bOk) {
                RM_LOG(2, "Session[S%03d] MsgSetup Audio OK.", iNo);
                AddressCheck(pst, pstInfo);
                KeepTrackPorts(pst, pstInfo, false);
                // An audio-only session's audio is its first track.
                KeepTrackTransport(pst, pstInfo, false, 2);
                RM_SetSessionState(pst, 17);
            } else {
                Fail(pst, pstInfo, 16, "Session[S%03d] SETUP AUDIO Failed, Reply State[%d].");
            }
            break;
        case 18:
        case 21:
        case 27: MoveOn(pst, pstInfo, *FindMoveOn(pst->enSessionState)); break;
        case 24:
        case 26:
            RM_LOG(2, "Session[S%03d] CSeq[%d] SessionState[%d] Msg OPTION State[%d].", iNo,
                   static_cast<int>(RM_SessionCSeq(pst)), static_cast<int>(pst->enSessionState),
                   static_cast<int>(lStatus));
            if (bOk) {
                RM_SetSessionState(pst, 26);
                pst->ulOptionCount = 0;
                pst->bMediaSeen = 0;
                pst->bDeliverMedia = 1;
            } else {
                Fail(pst, pstInfo, 25, "Session[S%03d] OPTION Failed, Reply State[%d].");
            }
            break;
        case 3:
            RM_LOG(3, "Session[S%03d] Shouldn't Be Any Replay Msg For NoKeepAlive.", iNo);
            break;
        default:
            RM_LOG(3, "Session[S%03d] Un-process State:[%d].", iNo,
                   static_cast<int>(pst->enSessionState));
            break;
    }
    return P.ulOk;
}

u32 SendOr(tagRtspSessionS *pst, u32 ulRet, u32 enSent, u32 enFailed) {
    const tagRmProfileS &P = RM_GetProfile();
    RM_SetSessionState(pst, ulRet == P.ulOk ? enSent : enFailed);
    return ulRet;
}

void Close(tagRtspSessionS *pst, std::vector<Pending> &vRep, u32 ulReport) {
    RM_CloseSessionConn(pst);
    RM_SetSessionState(pst, 0);
    vRep.push_back({pst->ulSessionNo, ulReport});
}

u32 FailureReport(const tagRtspSessionS *pst) {
    switch (pst->lReplyState) {
        case 503: return RM_REPORT_STREAM_FULL;
        case 560: return RM_REPORT_560;
        case 461: return RM_REPORT_TRANSPORT_REFUSED;
        case 500: {
            // An ErrorInfo number outside the table is still a refusal the
            // caller must hear about: it is reported as the table's first row.
            const i32 lRow = RM_ErrorInfoRow(pst->lErrorInfo);
            return RM_REPORT_ERRORINFO_BASE + static_cast<u32>(lRow < 0 ? 0 : lRow);
        }
        default: return RM_REPORT_ERROR;
    }
}

void PlayStep(tagRtspSessionS *pst) { SendOr(pst, MsgPlay(pst, 0, pst->fSpeed), 21, 5); }

// The first request on a connection just made: DESCRIBE, or FASTPLAY. false
// when the start method asks for neither (its SETUP follows at once).
bool SendFirstRequest(tagRtspSessionS *pst) {
    if (pst->ulStartMethod == 1) {
        SendOr(pst, RM_MsgDescribe(pst), 9, 10);
        return true;
    }
    if (pst->ulStartMethod == 2) {
        SendOr(pst, MsgFastplay(pst), 30, 31);
        pst->bFastPlaySent = pst->enSessionState == 30 ? 1 : 0;
        return true;
    }
    return false;
}

// The session's connection is up; the record's lock is held. Its own result
// is not examined: a refused one is found when the first request cannot go.
void ConnectionMade(tagRtspSessionS *pst) {
    if (pst->szDestIP[0] == '\0' && (pst->ulStreamType == 4 || pst->ulStreamType == 5))
        GetLocalIP(pst);
    pst->tiLastAction = Now();
    RM_SetSessionState(pst, 2);
}

// The start sequence: the connection being made, then DESCRIBE or FASTPLAY
// and a SETUP per track until the session can PLAY. false ends the pass.
bool SetupStep(tagRtspSessionS *pst, std::vector<Pending> &vRep, i64 tiNow) {
    const tagRmProfileS &P = RM_GetProfile();
    const int iNo = SessNo(pst);
    switch (pst->enSessionState) {
        case 1:
            RM_LOG(4, "Session[S%03d] Init wait, time new-act:[%d-%d].", iNo,
                   static_cast<int>(tiNow), static_cast<int>(pst->tiLastAction));
            if (tiNow - pst->tiLastAction >= P.ulConnectTimeoutS) {
                RM_LOG(4, "Session[S%03d] Init Timeout.", iNo);
                Close(pst, vRep, RM_REPORT_TIMEOUT);
            }
            break;
        case 2:
            if (SendFirstRequest(pst)) break;
            [[fallthrough]];
        case 11:
            if (WantsAudioOnly(pst)) {
                RM_SetSessionState(pst, 14);
                if (RM_PostMsgEvent() != P.ulOk) {
                    RM_LOG(3, "Session[S%03d], ProcessSession warn, SetEvent Failed:[%d].", iNo,
                           errno);
                    return false;
                }
                break;
            }
            if (pst->szVideoURL[0] == '\0') {
                snprintf(pst->szVideoURL, RM_URL_LEN, "%s", pst->szURL);
                RM_LOG(2, "Session[S%03d], Use Passed-In URL For Stream Setup.", iNo);
            }
            SendOr(pst, MsgSetup(pst, RM_TRACK_VIDEO), 12, 5);
            break;
        case 14:
            if (pst->szAudioURL[0] != '\0' && pst->ulStreamFlags != RM_FLAG_VIDEO_ONLY) {
                SendOr(pst, MsgSetup(pst, RM_TRACK_AUDIO), 15, 5);
            } else {
                RM_LOG(2, "Session[S%03d] Audio Stream Skip, Setup OK >> Play.", iNo);
                PlayStep(pst);
            }
            break;
        case 17:
            if (pst->szBackAudioURL[0] != '\0') {
                SendOr(pst, MsgSetup(pst, RM_TRACK_BACK_AUDIO), 18, 5);
            } else {
                RM_LOG(2, "Session[S%03d] Back Audio Stream Skip, Setup OK >> Play.", iNo);
                PlayStep(pst);
            }
            break;
        case 20: PlayStep(pst); break;
        default: break;
    }
    return true;
}

// A playing session: PLAY or PAUSE answered, and the keep-alive (an OPTIONS
// every ulKeepAliveS, answered or made good by media within its time-out).
void PlayingStep(tagRtspSessionS *pst, std::vector<Pending> &vRep, i64 tiNow) {
    const tagRmProfileS &P = RM_GetProfile();
    const int iNo = SessNo(pst);
    const u32 enState = pst->enSessionState;
    switch (enState) {
        case 23:
        case 32:
            RM_LOG(2, "Session[S%03d] RTSP PLAY OK.", iNo);
            if (pst->ulKeepAliveMode == 1) {
                RM_SetSessionState(pst, 26);
                pst->bMediaSeen = 0;
                pst->bDeliverMedia = 1;
                vRep.push_back({pst->ulSessionNo, RM_REPORT_PLAYING});
            } else if (MsgKeepStream(pst) == P.ulOk) {
                RM_SetSessionState(pst, 3);
                vRep.push_back({pst->ulSessionNo, RM_REPORT_PLAYING});
            } else {
                RM_SetSessionState(pst, 5);
            }
            break;
        case 26:
            if (tiNow - pst->tiLastKeepAlive >= P.ulKeepAliveS) {
                if (MsgOption(pst) == P.ulOk) {
                    RM_SetSessionState(pst, 24);
                    pst->tiLastKeepAlive = tiNow;
                    pst->bMediaSeen = 0;
                    pst->bDeliverMedia = 1;
                } else {
                    RM_SetSessionState(pst, 5);
                }
            }
            break;
        case 24:
            if (pst->bMediaSeen == 1) {
                RM_LOG(4, "Session[S%03d], Keep Stream OK.", iNo);
                RM_SetSessionState(pst, 26);
                pst->ulOptionCount = 0;
                pst->bMediaSeen = 0;
            } else if (tiNow - pst->tiLastAction >= P.ulOptionTimeoutS) {
                pst->ulOptionCount += 1;
                if (pst->ulOptionCount < P.ulOptionMaxMiss) {
                    RM_SetSessionState(pst, 26);
                    pst->tiLastKeepAlive = 0;
                    RM_LOG(4, "Session[S%03d] RTSP State[%d], Option Timeout, Option Count:[%lu].",
                           iNo, 26, static_cast<unsigned long>(pst->ulOptionCount));
                } else {
                    RM_LOG(4, "Session[S%03d] Option Timeout, State:[%lu].", iNo,
                           static_cast<unsigned long>(enState));
                    Close(pst, vRep, RM_REPORT_TIMEOUT);
                }
            }
            break;
        case 29:
            RM_LOG(2, "Session[S%03d] RTSP PAUSE OK.", iNo);
            RM_SetSessionState(pst, 26);
            vRep.push_back({pst->ulSessionNo, RM_REPORT_PAUSED});
            break;
        default: break;
    }
}

// A request sent whose reply has not come: the session ends when it is
// later than ulReplyTimeoutS.
void AwaitReplyStep(tagRtspSessionS *pst, std::vector<Pending> &vRep, i64 tiNow) {
    const tagRmProfileS &P = RM_GetProfile();
    const int iNo = SessNo(pst);
    const u32 enState = pst->enSessionState;
    if (!OneOf(enState, kAwaitingReply) || tiNow - pst->tiLastAction < P.ulReplyTimeoutS) return;
    RM_LOG(4, "Session[S%03d] RTSP Timeout State:[%d].", iNo, static_cast<int>(enState));
    Close(pst, vRep, RM_REPORT_TIMEOUT);
}

// The ending states: torn down, stopped by a third party, a send or a
// message that failed, or a request refused; each closes the session with
// its report.
void EndStep(tagRtspSessionS *pst, std::vector<Pending> &vRep) {
    const int iNo = SessNo(pst);
    const u32 enState = pst->enSessionState;
    switch (enState) {
        case 8:
            RM_LOG(2, "Session[S%03d] RTSP TEARDOWN OK.", iNo);
            Close(pst, vRep, RM_REPORT_TEARDOWN);
            break;
        case 4:
            RM_LOG(2, "Session[S%03d] THIRD STOP.", iNo);
            Close(pst, vRep, RM_REPORT_THIRD_STOP);
            break;
        case 5:
            RM_LOG(4, "Session[S%03d] SEND MSG ERROR.", iNo);
            Close(pst, vRep, RM_REPORT_SEND_FAILED);
            break;
        case RM_STATE_MALFORMED:
            RM_LOG(4, "Session[S%03d] MALFORMED MESSAGE.", iNo);
            Close(pst, vRep, RM_REPORT_MALFORMED);
            break;
        default:
            if (!OneOf(enState, kRefused)) break;
            RM_LOG(4, "Session[S%03d] ERROR, State:[%d].", iNo, static_cast<int>(enState));
            Close(pst, vRep, FailureReport(pst));
            break;
    }
}

// One step of one record; the record's lock is held. false ends the pass.
bool Step(tagRtspSessionS *pst, std::vector<Pending> &vRep) {
    const int iNo = SessNo(pst);
    const i64 tiNow = Now();
    const u32 enState = pst->enSessionState;
    // The connection closed on a FASTPLAY, or the server answered it with
    // something that is not RTSP: a server that does not know the method.
    if (pst->bFastPlaySent == 1 && (enState == 5 || enState == RM_STATE_MALFORMED)) {
        FallBackToDescribe(pst, enState == 5 ? "connection closed" : "not an RTSP reply");
        return true;
    }
    if (Streaming(enState) && SilentTooLong(pst, tiNow)) {
        RM_LOG(4, "Session[S%03d] No Data For [%d] s, Connection Lost.", iNo,
               static_cast<int>(tiNow - LastMedia(pst)));
        Close(pst, vRep, RM_REPORT_TIMEOUT);
        return true;
    }
    switch (enState) {
        case 0:
        case 3: break;
        case 1:
        case 2:
        case 11:
        case 14:
        case 17:
        case 20: return SetupStep(pst, vRep, tiNow);
        case 23:
        case 32:
        case 26:
        case 24:
        case 29: PlayingStep(pst, vRep, tiNow); break;
        case 8:
        case 4:
        case 5:
        case RM_STATE_MALFORMED: EndStep(pst, vRep); break;
        default:
            if (OneOf(enState, kAwaitingReply))
                AwaitReplyStep(pst, vRep, tiNow);
            else if (OneOf(enState, kRefused))
                EndStep(pst, vRep);
            else
                RM_LOG(2, "Session[S%03d] Unknown Session State:[%d].", iNo,
                       static_cast<int>(enState));
            break;
    }
    return true;
}

// While a session gathers the rest of a picture or waits for its next
// picture's time, its socket reports data only once this much has come: a
// large picture is still read as it comes.
constexpr int kGatherLowWater = 16 * 1024;
// Reads of one session in a turn while its socket holds more: a burst is
// taken whole before the pace is set, yet one session never holds up the
// others for long.
constexpr int kReadsPerTurn = 8;

// What the receive thread keeps of one session between its turns.
struct RecvWatch {
    i32 hRaised = -1;  // the socket whose low-water mark it raised
    RmRecvPace stPace;
};

i64 SteadyUs() {
    return std::chrono::duration_cast<std::chrono::microseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Bytes the socket holds that have not been read.
int Unread(i32 hSocket) {
    int iHeld = 0;
    return ioctl(hSocket, FIONREAD, &iHeld) == 0 ? iHeld : 0;
}

// Raises the socket's low-water mark (or sets it back to one byte); the
// session's lock is held, so the descriptor is the session's own.
void SetLowWater(RecvWatch &stWatch, i32 hSocket, bool bOn) {
    const bool bRaised = stWatch.hRaised == hSocket;
    if (bOn != bRaised) {
        const int iMark = bOn ? kGatherLowWater : 1;
        setsockopt(hSocket, SOL_SOCKET, SO_RCVLOWAT, &iMark, sizeof(iMark));
        stWatch.hRaised = bOn ? hSocket : -1;
    }
}

// Reads what the session's socket holds (at most kReadsPerTurn reads) and
// sets when it is read next. llWokeUs: when the wait ended (0 when no
// session had a due time).
void ReadSession(tagRtspSessionS *pst, RecvWatch &stWatch, i64 llWokeUs, bool bReady) {
    const tagRmProfileS &P = RM_GetProfile();
    // At its due time a socket under the raised mark may hold nothing: a
    // read then would only find it empty.
    if (bReady || Unread(pst->hSocket) > 0) {
        for (int iRead = 0; iRead < kReadsPerTurn; ++iRead) {
            if (RM_ProcessRecvData(pst) != P.ulOk) break;
            const i32 h = pst->hSocket;
            if (h == -1 || h == 0 || pst->enSessionState == 0 || Unread(h) <= 0) break;
        }
    }
    const i32 h = pst->hSocket;
    if (h == -1 || h == 0) {
        stWatch = RecvWatch{};
        return;
    }
    RmRecvRead stRead{};
    stRead.llNowUs = SteadyUs();
    const i64 llDue = stWatch.stPace.llDueUs;
    stRead.bAtDue = llDue != 0 && llWokeUs >= llDue;
    stRead.bEarly = llDue != 0 && !stRead.bAtDue && llWokeUs + kRmPaceEarlyUs >= llDue;
    stRead.bPictureOpen = pst->bPictureOpen != 0;
    stRead.bFirstEnded = pst->bPictureEnded != 0;
    stRead.ulEnded = pst->stPictureClock.ulEnded;
    stRead.llIntervalUs = RM_PictureIntervalUs(&pst->stPictureClock, pst->astPayload[0].lClockRate);
    stRead.ulGatherMs = P.ulPictureGatherMs;
    // Only a playing session is read on its pictures' clock: any other
    // awaits a reply, which is read as it comes.
    stRead.bClock = P.bPictureClock != 0 && pst->bDeliverMedia == 1;
    SetLowWater(stWatch, h, RM_PaceAfterRead(stWatch.stPace, stRead));
}

// Whether a connect begun without blocking has already ended well: the
// socket writable with no error pending.
bool ConnectedAtOnce(i32 hSocket) {
    pollfd stFd{hSocket, POLLOUT, 0};
    if (poll(&stFd, 1, 0) != 1 || (stFd.revents & (POLLERR | POLLHUP | POLLNVAL)) != 0)
        return false;
    int iError = 0;
    socklen_t ulLen = sizeof(iError);
    return (stFd.revents & POLLOUT) != 0 &&
           getsockopt(hSocket, SOL_SOCKET, SO_ERROR, &iError, &ulLen) == 0 && iError == 0;
}

void *RM_ClientRcvProc(void *) {
    // Linux keeps 15 characters of a thread's name and refuses a longer one.
    pthread_setname_np(pthread_self(), "RM_ClientRcvPro");
    const tagRmProfileS &P = RM_GetProfile();
    RM_LOG(2, "Start ClientRcvProc Thread Success.");
    // The media go to the player under the session's lock: the frames of
    // views few enough for one thread are left to this thread, decoded once
    // each turn's sessions are read and their locks released (so that the
    // stream's callbacks run under none of this client's locks), instead of
    // waking the port's decode thread once a picture.
    TQPlayer_DeferPushedDecodes(TRUE);
    const u64 ulMax = RM_GetMaxSession();
    // The wake descriptor first, then the sessions put in the set this
    // turn: the table's slots are pages apart, so after the wait only
    // these are looked at again.
    std::vector<pollfd> vPoll;
    std::vector<u64> vWatched;
    std::vector<RecvWatch> vWatch(ulMax);
    vPoll.reserve(ulMax + 1);
    vWatched.reserve(ulMax);
    while (Eng().bRecvRun.load() == 1) {
        vPoll.clear();
        vWatched.clear();
        vPoll.push_back({RM_RecvWakeFd(), POLLIN, 0});
        i64 llDueUs = 0;
        for (u64 i = 0; i < ulMax; ++i) {
            tagRtspSessionS *pst = RM_GetSession(i);
            const i32 h = __atomic_load_n(&pst->hSocket, __ATOMIC_ACQUIRE);
            const u32 enState = RM_SessionState(pst);
            if (h == -1 || h == 0 || enState == 0) {
                vWatch[i] = RecvWatch{};
                continue;
            }
            vPoll.push_back({h, static_cast<short>(enState == 1 ? POLLOUT : POLLIN), 0});
            vWatched.push_back(i);
            const i64 llDue = vWatch[i].stPace.llDueUs;
            if (llDue != 0 && (llDueUs == 0 || llDue < llDueUs)) llDueUs = llDue;
        }
        // No time-out of its own: the wait ends with data, a wake, or a
        // session's due time (a picture's gather, the next picture).
        const int iWaitMs =
            llDueUs == 0 ? -1
                         : static_cast<int>(std::max<i64>(0, (llDueUs - SteadyUs() + 999) / 1000));
        if (RM_WaitRecv(vPoll.data(), static_cast<u32>(vPoll.size()), iWaitMs) < 0) {
            RM_LOG(3, "Select Failed, Error:[%d].", errno);
            usleep(P.ulIdleSleepMs * 1000);
            continue;
        }
        const i64 llNowUs = llDueUs == 0 ? 0 : SteadyUs();
        for (size_t k = 0; k < vWatched.size(); ++k) {
            const pollfd &stFd = vPoll[k + 1];
            const u64 i = vWatched[k];
            RecvWatch &stWatch = vWatch[i];
            const i64 llDue = stWatch.stPace.llDueUs;
            const bool bDue = llDue != 0 && llNowUs + kRmPaceEarlyUs >= llDue;
            // Only sessions whose descriptor the wait reported, or whose
            // due time has come, are locked: a busy stream wakes this loop
            // many times a second, and locking every session of the table
            // each time cost more than reading the data. A descriptor closed
            // meanwhile is left to the next turn, which no longer watches it.
            if ((stFd.revents == 0 && !bDue) || (stFd.revents & POLLNVAL) != 0) continue;
            tagRtspSessionS *pst = RM_GetSession(i);
            // The lock keeps a close on another thread from swapping the
            // descriptor under this read.
            std::lock_guard<std::mutex> lock(*RM_GetSessionLock(i));
            // What is kept of a session belongs to the socket it was kept
            // for: a due time left behind would end every wait at once.
            if (pst->hSocket != stFd.fd || pst->enSessionState == 0) {
                stWatch = RecvWatch{};
                continue;
            }
            if (pst->enSessionState != 1 && stFd.events == POLLIN) {
                ReadSession(pst, stWatch, llNowUs, stFd.revents != 0);
            } else if (pst->enSessionState != 1 || stFd.events != POLLOUT) {
                stWatch.stPace = RmRecvPace{};
            } else {
                stWatch = RecvWatch{};
                ConnectionMade(pst);
                RM_PostMsgEvent();
            }
        }
        TQPlayer_DecodePushedFrames();
    }
    TQPlayer_DecodePushedFrames();
    TQPlayer_DeferPushedDecodes(FALSE);
    RM_LOG(2, "Exit ClientRcvProc Thread Success.");
    return nullptr;
}

// Ends a session whose challenge gets no answer, with the report that says
// why: a Basic-only challenge refused or one that cannot be read or
// answered. Neither sent the password, so neither is a wrong password.
void RefuseChallenge(tagRtspSessionS *pst, u32 ulWhy) {
    const u32 ulReport = ulWhy == RM_GetProfile().ulErrBasicRefused ? RM_REPORT_BASIC_REFUSED
                                                                    : RM_REPORT_CHALLENGE_UNUSABLE;
    std::vector<Pending> vRep;
    {
        std::lock_guard<std::mutex> lock(*RM_GetSessionLock(pst->ulSessionNo));
        if (pst->enSessionState != 0) Close(pst, vRep, ulReport);
    }
    Deliver(vRep);
}

void *RM_MainProc(void *) {
    pthread_setname_np(pthread_self(), "RM_MainProc");
    const tagRmProfileS &P = RM_GetProfile();
    RM_LOG(2, "Start MainProc Thread Success.");
    std::vector<char> vBuf(RM_MSG_SLOT_SIZE);
    while (Eng().bMainRun.load() == 1) {
        RM_WaitMsgEvent(P.ulMainWakeMs);
        u64 ulOrigin = 0;
        while (GetRtspMsg(vBuf.data(), &ulOrigin) == P.ulOk) {
            tagRtspMsgInfoS stInfo;
            memset(&stInfo, 0, sizeof(stInfo));
            const u32 ulLen = static_cast<u32>(strnlen(vBuf.data(), RM_MSG_SLOT_SIZE));
            if (ParseRTSPMsg(vBuf.data(), ulLen, &stInfo) != P.ulOk) {
                RM_LOG(4, "MainProc, RM_ParseRTSPMsg Failed.");
                memset(vBuf.data(), 0, vBuf.size());
                break;
            }
            RM_LOG(4, "Session RM Msg(Type: [%d], Cseq:[%d], State:[%d]).", stInfo.usMsgType,
                   static_cast<int>(stInfo.ulCSeq), static_cast<int>(stInfo.lStateCode));
            if (stInfo.usMsgType == RM_MSG_REPLY) {
                const u32 ulRet = ProcessReplyMsg(&stInfo, ulOrigin);
                if (ulRet == P.ulErrNeedAuth) {
                    tagRtspSessionS *pst = RM_FindSessionByCSeq(&stInfo, ulOrigin);
                    const u32 ulAuth =
                        pst != nullptr ? GetAuthenticateInfo(vBuf.data(), pst) : P.ulOk;
                    if (ulAuth != P.ulOk) {
                        // A challenge that cannot be answered (broken, over-long,
                        // or Basic where it is not allowed) gets no reply.
                        RM_LOG(4, "MainProc, GetAuthenticateInfo Failed.");
                        RefuseChallenge(pst, ulAuth);
                    }
                } else if (ulRet != P.ulOk) {
                    RM_LOG(3, "MainProc, Drop Reply Message, CSeq:[%d].",
                           static_cast<int>(stInfo.ulCSeq));
                }
            } else if (stInfo.ulMethod == RM_METHOD_ANNOUNCE) {
                if (ProcessRequestMsg(&stInfo, ulOrigin) != P.ulOk)
                    RM_LOG(3, "Drop This Request Message: %s.", vBuf.data());
            }
        }
        const u32 ulRet = ProcessSession();
        if (ulRet != P.ulOk)
            RM_LOG(4, "Session Process Failed, Error:[%d].", static_cast<int>(ulRet));
    }
    RM_LOG(2, "Exit MainProc Thread Success.");
    return nullptr;
}

struct ThreadStart {
    JQR_THREAD_FN pfn;
    void *pvArg;
    u32 ulInstance;
};

void *ThreadTrampoline(void *pv) {
    const ThreadStart stStart = *static_cast<ThreadStart *>(pv);
    delete static_cast<ThreadStart *>(pv);
    RmInstanceScope scope(stStart.ulInstance);
    return stStart.pfn(stStart.pvArg);
}

bool ValidSession(u64 ulSession) {
    return ulSession < RM_GetMaxSession() && RM_GetSession(ulSession) != nullptr;
}

// A closed session, logged as `pcFn` saw it: a request on it goes nowhere.
bool WasClosed(const tagRtspSessionS *pst, const char *pcFn) {
    if (pst->enSessionState != 0) return false;
    RM_LOG(4, "%s, Session[S%03d] Was Closed.", pcFn, SessNo(pst));
    return true;
}

// A session still starting: it takes no request until it plays.
bool InProcess(const tagRtspSessionS *pst, u32 ulLevel) {
    if (Streaming(pst->enSessionState)) return false;
    RM_LOG(ulLevel, "Session[S%03d] In Process, State:[%d].", SessNo(pst),
           static_cast<int>(pst->enSessionState));
    return true;
}

}  // namespace

int RM_WaitRecv(pollfd *pstFds, u32 ulCount, int iWaitMs) {
    if (pstFds == nullptr || ulCount == 0) return -1;
    int iRet;
    do {
        iRet = poll(pstFds, ulCount, iWaitMs);
    } while (iRet < 0 && errno == EINTR);
    if (iRet > 0 && (pstFds[0].revents & POLLIN) != 0) {
        // The wake is taken as the set is built again; a wake sent after
        // this read leaves the descriptor readable for the next wait.
        uint64_t ullCount = 0;
        if (read(pstFds[0].fd, &ullCount, sizeof(ullCount)) < 0 && errno != EAGAIN)
            RM_LOG(3, "Receive Wake Read Failed, Error:[%d].", errno);
    }
    return iRet;
}

bool RM_FastPlayRefused(const char *pcServerIP, u16 usPort) {
    if (pcServerIP == nullptr) return false;
    std::lock_guard<std::mutex> lock(Eng().mtxRefused);
    for (const RefusedServer &e : Eng().vRefused)
        if (e.usPort == usPort && strncmp(e.szIP, pcServerIP, RM_ADDR_LEN) == 0) return true;
    return false;
}

i32 RM_ErrorInfoRow(i64 lErrorInfo) {
    for (u32 r = 0; r < RM_ERRORINFO_ROWS; ++r)
        if (kErrorInfoTable[r] == lErrorInfo) return static_cast<i32>(r);
    return -1;
}

void *JQR_CreateThread(JQR_THREAD_FN pfn, void *pvArg, u32 ulFlags, i32 lPriority) {
    if (pfn == nullptr) return nullptr;
    pthread_attr_t stAttr;
    pthread_attr_init(&stAttr);
    if (ulFlags & JQR_THREAD_DETACHED)
        pthread_attr_setdetachstate(&stAttr, PTHREAD_CREATE_DETACHED);
    int iPolicy = -1;
    if (ulFlags & JQR_THREAD_FIFO)
        iPolicy = SCHED_FIFO;
    else if (ulFlags & JQR_THREAD_RR)
        iPolicy = SCHED_RR;
    else if (ulFlags & JQR_THREAD_OTHER)
        iPolicy = SCHED_OTHER;
    if (iPolicy >= 0) {
        pthread_attr_setinheritsched(&stAttr, PTHREAD_EXPLICIT_SCHED);
        pthread_attr_setschedpolicy(&stAttr, iPolicy);
        struct sched_param stParam = {};
        const int iMin = sched_get_priority_min(iPolicy), iMax = sched_get_priority_max(iPolicy);
        stParam.sched_priority = lPriority < iMin ? iMin : (lPriority > iMax ? iMax : lPriority);
        pthread_attr_setschedparam(&stAttr, &stParam);
    }
    // The new thread works on its maker's instance.
    auto *pStart = new ThreadStart{pfn, pvArg, RM_CurrentInstance()};
    auto *pThread = new pthread_t;
    if (pthread_create(pThread, &stAttr, ThreadTrampoline, pStart) != 0) {
        delete pThread;
        delete pStart;
        pThread = nullptr;
    }
    pthread_attr_destroy(&stAttr);
    return pThread;
}

i32 JQR_CloseTread(void **phThread, u32) {
    if (phThread == nullptr || *phThread == nullptr) return 0;
    auto *pThread = static_cast<pthread_t *>(*phThread);
    const int iRet = pthread_join(*pThread, nullptr);
    delete pThread;
    *phThread = nullptr;
    return iRet;
}

void RM_CloseSessionConn(tagRtspSessionS *pst) {
    if (pst == nullptr) return;
    std::mutex *pSend = RM_GetSendLock(pst->ulSessionNo);
    if (pSend != nullptr) {
        std::lock_guard<std::mutex> lock(*pSend);
        RM_CloseMsg(&pst->hSocket);
    } else {
        RM_CloseMsg(&pst->hSocket);
    }
}

u32 RM_Init(u64 ulMaxSession, RM_REPORT_FN pfnReport, RM_DATA_FN pfnData, RM_LOG_FN pfnLog) {
    const tagRmProfileS &P = RM_GetProfile();
    if (pfnReport == nullptr || pfnData == nullptr || pfnLog == nullptr) return P.ulErrParam;
    if (Eng().bUp) return P.ulErrInitAgain;
    Eng().pfnReport = pfnReport;
    Eng().pfnData = pfnData;
    Eng().pfnLog = pfnLog;
    RM_SetLogFunc(pfnLog);
    u32 ulRet = RM_SetupCore(ulMaxSession, pfnData);
    if (ulRet == P.ulOk) ulRet = InitSessionInfo();
    if (ulRet != P.ulOk) {
        RM_LOG(4, "RM_Init, Init Session Info Failed, Error:[%d].", static_cast<int>(ulRet));
        RM_FreeCore();
        return ulRet;
    }
    ulRet = InitRtspMsgQueue();
    if (ulRet != P.ulOk) {
        RM_LOG(4, "RM_Init, Init RTSP Msg Buffer Failed, Error:[%d].", static_cast<int>(ulRet));
        RM_FreeCore();
        return ulRet;
    }
    Eng().ulSpareCursor = 0;
    Eng().bRecvRun = 1;
    Eng().ghRmRecvThread = JQR_CreateThread(RM_ClientRcvProc, nullptr, JQR_THREAD_JOINABLE, 0);
    if (Eng().ghRmRecvThread == nullptr) {
        RM_LOG(5, "RM_Init, Create Thread Rcv Client Failed.");
        Eng().bRecvRun = 0;
        RM_FreeCore();
        return P.ulErrThread;
    }
    Eng().bMainRun = 1;
    Eng().ghRmMainThread = JQR_CreateThread(RM_MainProc, nullptr, JQR_THREAD_JOINABLE, 0);
    if (Eng().ghRmMainThread == nullptr) {
        RM_LOG(5, "RM_Init, Create RM MainProc Thread Failed.");
        Eng().bRecvRun = 0;
        Eng().bMainRun = 0;
        RM_WakeRecvThread();
        JQR_CloseTread(&Eng().ghRmRecvThread, 2000);
        RM_FreeCore();
        return P.ulErrThread;
    }
    Eng().bUp = true;
    RM_LOG(2, "RM_Init Success.");
    return P.ulOk;
}

void RM_Cleanup() {
    if (!Eng().bUp) return;
    Eng().bRecvRun = 0;
    Eng().bMainRun = 0;
    RM_WakeRecvThread();
    // The main thread sleeps until a message comes or its wake period ends;
    // told now, it leaves at once instead of at the end of its sleep.
    RM_PostMsgEvent();
    RM_LOG(2, "RM_Cleanup, JQR_CloseTread ghRmRecvThread Code[%d].",
           JQR_CloseTread(&Eng().ghRmRecvThread, 2000));
    RM_LOG(2, "RM_Cleanup, JQR_CloseTread ghRmMainThread Code[%d].",
           JQR_CloseTread(&Eng().ghRmMainThread, 2000));
    for (u64 i = 0; i < RM_GetMaxSession(); ++i) {
        tagRtspSessionS *pst = RM_GetSession(i);
        if (pst->enSessionState != 0) {
            if (pst->ulKeepAliveMode == 1 && pst->hSocket != -1) MsgTeardown(pst);
            RM_CloseSessionConn(pst);
            RM_SetSessionState(pst, 0);
        }
    }
    RM_FreeCore();
    {
        std::lock_guard<std::mutex> lock(Eng().mtxRefused);
        Eng().vRefused.clear();
    }
    Eng().bUp = false;
    RM_LOG(2, "RM_Cleanup Success.");
}

u32 ProcessReplyMsg(const tagRtspMsgInfoS *pstInfo, u64 ulOrigin) {
    const tagRmProfileS &P = RM_GetProfile();
    tagRtspSessionS *pst = RM_FindSessionByCSeq(pstInfo, ulOrigin);
    if (pst == nullptr) {
        RM_LOG(2, "ProcessReplyMsg, Invalid Cseq:[%d].",
               pstInfo ? static_cast<int>(pstInfo->ulCSeq) : -1);
        return P.ulErrFail;
    }
    std::vector<Pending> vRep;
    u32 ulRet;
    {
        std::lock_guard<std::mutex> lock(*RM_GetSessionLock(pst->ulSessionNo));
        pst->tiLastAction = Now();
        ulRet = ApplyReply(pst, pstInfo, vRep);
    }
    Deliver(vRep);
    return ulRet;
}

u32 ProcessRequestMsg(const tagRtspMsgInfoS *pstInfo, u64 ulOrigin) {
    const tagRmProfileS &P = RM_GetProfile();
    tagRtspSessionS *pst = RM_FindSessionBySessionID(pstInfo, ulOrigin);
    if (pst == nullptr) return P.ulErrFail;
    const u64 ulNo = pst->ulSessionNo;
    const int iNo = SessNo(pst);
    std::vector<Pending> vRep;
    {
        std::lock_guard<std::mutex> lock(*RM_GetSessionLock(ulNo));
        switch (pstInfo->ulQuitReason) {
            case 2001:
                RM_LOG(4, "Session[S%03d], Internal Error Quit:[%d].", iNo, 2001);
                vRep.push_back({ulNo, RM_REPORT_ERROR});
                break;
            case 2002:
                RM_LOG(2, "Session[S%03d], Video Play End:Report&Pause.", iNo);
                pst->bQuietExpected = 1;
                vRep.push_back({ulNo, RM_REPORT_OVER});
                break;
            case 2003:
                memcpy(pst->astPayload, pstInfo->astPayload, sizeof(pst->astPayload));
                RM_LOG(2, "Session[S%03d], Internal Info Update:[%d].", iNo, 2003);
                vRep.push_back({ulNo, RM_REPORT_UPDATE});
                break;
            case 2004:
                RM_LOG(2, "Session[S%03d], Play Complete:Third Control Close.", iNo);
                RM_SetSessionState(pst, 4);
                vRep.push_back({ulNo, RM_REPORT_THIRD_STOP});
                break;
            default: break;
        }
        if (pstInfo->ulEventType == 1) {
            RM_LOG(2, "Sesseion[S%03d], Stream Download Over:[%d].", iNo, 1);
            vRep.push_back({ulNo, RM_REPORT_DOWNLOAD_OVER});
        } else {
            RM_LOG(4, "ProcessRequestMsg, Unknow Annouce EventType:[%d].",
                   static_cast<int>(pstInfo->ulEventType));
        }
    }
    Deliver(vRep);
    return P.ulOk;
}

u32 ProcessSession() {
    const tagRmProfileS &P = RM_GetProfile();
    const u64 ulMax = RM_GetMaxSession();
    for (u64 i = 0; i < ulMax; ++i) {
        std::vector<Pending> vRep;
        bool bGoOn;
        {
            std::lock_guard<std::mutex> lock(*RM_GetSessionLock(i));
            bGoOn = Step(RM_GetSession(i), vRep);
        }
        Deliver(vRep);
        if (!bGoOn) return P.ulErrFail;
    }
    return P.ulOk;
}

// ---- Stream tasks --------------------------------------------------------

u32 RM_GetUrlSessionID(char *pcUrl, tagRtspSessionS *pstSession) {
    const tagRmProfileS &P = RM_GetProfile();
    const size_t ulLen = strlen(pcUrl);
    for (size_t i = 0; ulLen >= 9 && i <= ulLen - 9; ++i) {
        if (strncmp(pcUrl + i, "SessionID", 9) != 0) continue;
        snprintf(pstSession->szSessionID, RM_SESSION_ID_LEN, "%.63s", pcUrl + i + 9);
        RM_LOG(2, "Get URL Session ID:(%s).", pstSession->szSessionID);
        pcUrl[i] = '\0';
        break;
    }
    return P.ulOk;
}

u32 RM_PortMapping(const char *, const char *, u16) { return RM_GetProfile().ulErrNoSupport; }

u32 RM_CreateStreamTaskEx(u64 ulSession, const char *pcUrl, u32 ulStreamMode, const char *pcDestIP,
                          u16 usPort, i64 tiBegin, i64 tiEnd, u32 ulKeepAliveMode, float fSpeed,
                          RM_DATA_FN pfnData, u32 ulStartMethod, u32 bPlainBasic) {
    const tagRmProfileS &P = RM_GetProfile();
    if (pcUrl == nullptr || pcDestIP == nullptr) return P.ulErrParam;
    if (!ValidSession(ulSession)) {
        RM_LOG(4, "RM_CreateStreamTaskEx, Invalid Session Num:[%ld].",
               static_cast<long>(ulSession));
        return P.ulErrParam;
    }
    tagRtspSessionS *pst = RM_GetSession(ulSession);
    const int iNo = SessNo(pst);
    // Two starts may pick the same spare number: the lock lets only one of
    // them fill the record.
    std::lock_guard<std::mutex> lock(*RM_GetSessionLock(ulSession));
    const u32 enState = pst->enSessionState;
    if (Streaming(enState)) {
        // The running session is left as it is, and the caller is told it
        // is busy rather than left waiting for a report that never comes.
        RM_LOG(3, "Session[S%03d] is Streaming, State:[%d].", iNo, static_cast<int>(enState));
        return P.ulErrBusy;
    }
    if (enState != 0) {
        RM_LOG(2, "Session[S%03d] In Process,State:[%d].", iNo, static_cast<int>(enState));
        return P.ulErrBusy;
    }
    if (!RM_ResetSession(pst)) return P.ulErrNoMem;
    pst->bPlainBasicAllowed = bPlainBasic != 0 ? 1 : 0;
    snprintf(pst->szURL, RM_URL_LEN, "%.255s", pcUrl);
    RM_GetUrlSessionID(pst->szURL, pst);
    u32 ulRet = RetrieveUserAndPass(pst->szURL, pst);
    if (ulRet != P.ulOk) {
        RM_LOG(4, "Session[S%03d] Retrieve Username&Password Form URL Failed.", iNo);
        return ulRet;
    }
    ulRet = RetrieveIPandPort(pst->szURL, pst);
    if (ulRet != P.ulOk) {
        RM_LOG(4, "Session[S%03d] Retrieve IP&Port From URL Failed.", iNo);
        return ulRet;
    }
    if (ulStreamMode == 1) {
        const u32 ulMap = RM_PortMapping("UDP", pst->szServerIP, usPort);
        if (ulMap != P.ulOk)
            RM_LOG(4, "Session[S%03d] Port Mapping Failed, Error:[%d].", iNo,
                   static_cast<int>(ulMap));
    }
    i32 hSocket = -1;
    ulRet = RM_InitMsg(pst->szServerIP, pst->usServerPort, pst->ulIPType, &hSocket);
    if (ulRet != P.ulOk) {
        RM_LOG(4, "Session[S%03d] Msg Init Error, Dest:[%s:%d].", iNo, pst->szServerIP,
               pst->usServerPort);
        return ulRet;
    }
    RM_SetSessionSocket(pst, hSocket);
    pst->ulSessionNo = ulSession;
    pst->ulStreamType = ulStreamMode & 0x3FFF;
    pst->ulStreamFlags = ulStreamMode & 0xC000;
    pst->ulKeepAliveMode = RM_GetProfile().bKeepAliveAlways != 0 ? 1 : ulKeepAliveMode;
    pst->usClientPort = usPort;
    pst->usClientPort2 = static_cast<u16>(usPort + 1);
    pst->tiLastAction = Now();
    pst->tiLastRecv = pst->tiLastAction;
    pst->tiLastKeepAlive = 0;
    pst->ulOptionCount = 0;
    pst->bDeliverMedia = 1;
    if (pcDestIP[0] != '\0') snprintf(pst->szDestIP, RM_ADDR_LEN, "%.63s", pcDestIP);
    pst->szVideoURL[0] = '\0';
    pst->szAudioURL[0] = '\0';
    pst->ulTrackPortNum = 0;
    pst->bTrackPortUnknown = 0;
    pst->ulTrackNum = 0;
    pst->stTrackSsrc = RTP_TRACK_SSRC_S{};
    pst->bAuthNeeded = 0;
    pst->enAuthType = 0;
    pst->ulStartMethod = ulStartMethod;
    pst->fSpeed = fSpeed;
    pst->tiBeginTime = tiBegin;
    pst->tiEndTime = tiEnd;
    pst->bTimeRange = (tiBegin != 0 && tiEnd != 0) ? 1 : 0;
    pst->pfnDataCallBack = pfnData;
    if (ulStartMethod == 2 && RM_FastPlayRefused(pst->szServerIP, pst->usServerPort)) {
        RM_LOG(2, "Session[S%03d] Server Refused FASTPLAY Before, Start With DESCRIBE.", iNo);
        ulStartMethod = 1;
        pst->ulStartMethod = 1;
    }
    if (ulStartMethod == 2) {
        const char *pcSuffix = pst->ulStreamType == 10                    ? "/audiobackchl"
                               : pst->ulStreamFlags == RM_FLAG_AUDIO_ONLY ? "/audio"
                               : pst->ulStreamFlags == RM_FLAG_VIDEO_ONLY ? "/video"
                                                                          : "/videoaudio";
        const size_t ulHave = strlen(pst->szURL);
        snprintf(pst->szURL + ulHave, RM_URL_LEN - ulHave, "%s", pcSuffix);
        pst->ulUrlSuffixLen = static_cast<u32>(strlen(pst->szURL) - ulHave);
    }
    // A connection made within the connect call (a server on this host or
    // close by) gets its first request here: left to the receive thread to
    // find writable and then to the main thread to send, it waited for two
    // thread wake-ups, each for a free core on a loaded machine. It is
    // watched for data at once, with one wake of the receive thread, not
    // for its connect first. A connect still under way or failed goes that
    // way as before.
    if (ConnectedAtOnce(hSocket)) {
        ConnectionMade(pst);
        SendFirstRequest(pst);
    } else {
        RM_SetSessionState(pst, 1);
    }
    RM_PostMsgEvent();
    RM_LOG(2, "Session[S%03d] Start Stream Done, Dest:[%s:%d], Socket[%d].", iNo, pst->szServerIP,
           pst->usServerPort, hSocket);
    return P.ulOk;
}

u32 RM_DestroyStreamTask(u64 ulSession) {
    const tagRmProfileS &P = RM_GetProfile();
    if (!ValidSession(ulSession)) {
        RM_LOG(4, "RM_DestroyStreamTask, Invalid Session Num:[%ld].", static_cast<long>(ulSession));
        return P.ulErrParam;
    }
    tagRtspSessionS *pst = RM_GetSession(ulSession);
    std::lock_guard<std::mutex> lock(*RM_GetSessionLock(ulSession));
    RM_LOG(4, "Session[%d] Stop stream Done [%s:%d].", SessNo(pst), pst->szServerIP,
           pst->usServerPort);
    if (WasClosed(pst, "RM_DestroyStreamTask")) return P.ulOk;
    if (InProcess(pst, 3)) return P.ulErrBusy;
    if (MsgTeardown(pst) != P.ulOk) {
        RM_LOG(4, "Msg Teardown Error>> Force Close.");
        RM_SetSessionState(pst, 5);
    } else {
        RM_SetSessionState(pst, 8);
    }
    RM_PostMsgEvent();
    return P.ulOk;
}

u32 RM_DestroySocket(u64 ulSession) {
    const tagRmProfileS &P = RM_GetProfile();
    if (!ValidSession(ulSession)) {
        RM_LOG(4, "RM_DestroySocket, Invalid Session Num:[%ld].", static_cast<long>(ulSession));
        return P.ulErrParam;
    }
    tagRtspSessionS *pst = RM_GetSession(ulSession);
    std::lock_guard<std::mutex> lock(*RM_GetSessionLock(ulSession));
    RM_LOG(4, "Session[%d] Stop Socket Done, Dest:[%s:%d].", SessNo(pst), pst->szServerIP,
           pst->usServerPort);
    RM_CloseSessionConn(pst);
    RM_SetSessionState(pst, 0);
    return P.ulOk;
}

u32 RM_ControlStream(u64 ulSession, u32 ulAction, float fScale, i64 tiPlayTime) {
    const tagRmProfileS &P = RM_GetProfile();
    if (!ValidSession(ulSession)) {
        RM_LOG(4, "RM_ControlStream, Invalid Session Num:[%ld].", static_cast<long>(ulSession));
        return P.ulErrParam;
    }
    tagRtspSessionS *pst = RM_GetSession(ulSession);
    const int iNo = SessNo(pst);
    // Taken so that the request never meets a close of the connection by the
    // engine's threads half-way.
    std::lock_guard<std::mutex> lock(*RM_GetSessionLock(ulSession));
    if (WasClosed(pst, "RM_ControlStream")) return P.ulErrSend;
    if (InProcess(pst, 3)) return P.ulErrBusy;
    if (tiPlayTime == 0)
        pst->bDeliverMedia = 1;
    else
        pst->bDeliverMedia = std::abs(static_cast<i64>(fScale)) == 255 ? 1 : 0;
    pst->bHoldMedia = 0;
    if (pst->bDeliverMedia == 0) RM_BeginHold(pst);
    // Paused or stepping, the server sends nothing until asked again.
    pst->bQuietExpected = ulAction == 1 || std::abs(static_cast<i64>(fScale)) == 255 ? 1u : 0u;
    pst->tiLastRecv = Now();
    const bool bPause = ulAction == 1;
    const u32 enAwaiting = bPause ? 27 : 21;
    RM_SetSessionState(pst, enAwaiting);
    const u32 ulRet = bPause ? MsgPause(pst) : MsgPlay(pst, tiPlayTime, fScale);
    pst->ulOptionCount = 0;
    RM_LOG(2, "Session[S%03d] CSeq[%d] %s Msg Send, State[%d] Wait Reply.", iNo,
           static_cast<int>(RM_SessionCSeq(pst)), bPause ? "PAUSE" : "PLAY",
           static_cast<int>(enAwaiting));
    if (ulRet != P.ulOk) {
        RM_LOG(4, "Msg Send Error>> Force Close");
        RM_SetSessionState(pst, 5);
    }
    return ulRet;
}

u32 RM_SetStreamOneframe(u64 ulSession, u32 bForward, i64 tiTime) {
    const tagRmProfileS &P = RM_GetProfile();
    tagRtspSessionS *pst = ValidSession(ulSession) ? RM_GetSession(ulSession) : nullptr;
    if (pst == nullptr) return P.ulErrParam;
    if (WasClosed(pst, "RM_SetStreamOneframe")) return P.ulErrFail;
    pst->fScale = bForward ? 255.0f : -255.0f;
    pst->fSpeed = pst->fScale;
    pst->bDeliverMedia = 1;
    return RM_StreamControl(pst, 3, tiTime);
}

u32 RM_StreamControl(tagRtspSessionS *pst, u32, i64 tiTime) {
    const tagRmProfileS &P = RM_GetProfile();
    if (pst == nullptr) return P.ulErrParam;
    const int iNo = SessNo(pst);
    std::lock_guard<std::mutex> lock(*RM_GetSessionLock(pst->ulSessionNo));
    if (WasClosed(pst, "RM_StreamControl")) return P.ulErrSend;
    if (InProcess(pst, 2)) return P.ulErrBusy;
    if (pst->bAuthNeeded == 1 && pst->enAuthType != RM_AUTH_DIGEST_MD5 &&
        pst->enAuthType != RM_AUTH_DIGEST_SHA256 && pst->enAuthType != RM_AUTH_BASIC) {
        RM_LOG(4, "Session[S%03d], Unknown Authenticate type:[%d].", iNo,
               static_cast<int>(pst->enAuthType));
        return P.ulErrFail;
    }
    pst->bQuietExpected = 1;
    const u32 ulRet = MsgPlayOneFrame(pst, tiTime, pst->fScale > 0 ? 1 : 0);
    if (ulRet != P.ulOk) return P.ulErrSocket;
    RM_SetSessionState(pst, 21);
    pst->ulOptionCount = 0;
    RM_LOG(2, "Session[S%03d] CSeq[%d] Control Msg Send, Wait Reply.", iNo,
           static_cast<int>(RM_SessionCSeq(pst)));
    return P.ulOk;
}

u32 RM_GetSpareSessionNo(u64 *pulSession) {
    const tagRmProfileS &P = RM_GetProfile();
    if (pulSession == nullptr) return P.ulErrParam;
    std::lock_guard<std::mutex> lock(Eng().mtxSpare);
    const u64 ulMax = RM_GetMaxSession();
    for (u64 i = 0; i < ulMax; ++i) {
        const u64 ulNo = (Eng().ulSpareCursor + i) % ulMax;
        if (__atomic_load_n(&RM_GetSession(ulNo)->enSessionState, __ATOMIC_ACQUIRE) != 0) continue;
        *pulSession = ulNo;
        Eng().ulSpareCursor = (ulNo + 1) % ulMax;
        RM_LOG(2, "Session[S%03d] Select For New.", static_cast<int>(ulNo));
        return P.ulOk;
    }
    RM_LOG(4, "RM_GetSpareSessionNo, Can't Find Spare Session For New Rtsp.");
    return P.ulErrNoSession;
}

u32 RM_GetCurSessionID(u64 ulSession, char *pcOut) {
    const tagRmProfileS &P = RM_GetProfile();
    if (!ValidSession(ulSession) || pcOut == nullptr) {
        RM_LOG(4, "RM_GetCurSessionID, Invalid Session Num:[%ld] or SessionID is NULL.",
               static_cast<long>(ulSession));
        return P.ulErrParam;
    }
    // The engine's threads write the session under this lock.
    std::lock_guard<std::mutex> lock(*RM_GetSessionLock(ulSession));
    tagRtspSessionS *pst = RM_GetSession(ulSession);
    if (WasClosed(pst, "RM_GetCurSessionID")) return P.ulErrClosed;
    snprintf(pcOut, RM_SESSION_ID_LEN, "%.63s", pst->szSessionID);
    return P.ulOk;
}

u32 RM_GetSendSocket(u64 ulSession, u64 *pulSocket) {
    const tagRmProfileS &P = RM_GetProfile();
    if (!ValidSession(ulSession) || pulSocket == nullptr) {
        RM_LOG(4, "RM_GetSendSocket, Invalid Session Num:[%ld].", static_cast<long>(ulSession));
        return P.ulErrParam;
    }
    std::lock_guard<std::mutex> lock(*RM_GetSessionLock(ulSession));
    *pulSocket = static_cast<u64>(static_cast<i64>(RM_GetSession(ulSession)->hSocket));
    return P.ulOk;
}

u32 RM_SetPassword(u64 ulSession, const char *pcPassword) {
    const tagRmProfileS &P = RM_GetProfile();
    if (!ValidSession(ulSession) || pcPassword == nullptr) {
        RM_LOG(4, "RM_SetPassword, Invalid Session Num:[%ld] or Password is NULL.",
               static_cast<long>(ulSession));
        return P.ulErrParam;
    }
    std::lock_guard<std::mutex> lock(*RM_GetSessionLock(ulSession));
    tagRtspSessionS *pst = RM_GetSession(ulSession);
    if (WasClosed(pst, "RM_SetPassword")) return P.ulErrClosed;
    snprintf(pst->szPassword, RM_CRED_LEN, "%.131s", pcPassword);
    return P.ulOk;
}

u32 RM_GetPortWithIP(u64 ulSession, u16 *pusRtpPort, u16 *pusRtcpPort, char *pcSourceIP) {
    const tagRmProfileS &P = RM_GetProfile();
    if (!ValidSession(ulSession) || pusRtpPort == nullptr || pusRtcpPort == nullptr ||
        pcSourceIP == nullptr) {
        RM_LOG(4, "RM_GetPortWithIP, Invalid Session Num:[%ld].", static_cast<long>(ulSession));
        return P.ulErrParam;
    }
    std::lock_guard<std::mutex> lock(*RM_GetSessionLock(ulSession));
    tagRtspSessionS *pst = RM_GetSession(ulSession);
    if (pst->szSourceIP[0] == '\0' || pst->usServerRtpPort == 0 || pst->usServerRtcpPort == 0)
        return P.ulErrParam;
    *pusRtpPort = pst->usServerRtpPort;
    *pusRtcpPort = pst->usServerRtcpPort;
    snprintf(pcSourceIP, RM_ADDR_LEN, "%.63s", pst->szSourceIP);
    return P.ulOk;
}

void RM_SetSetupFunc(RM_SETUP_FN pfnSetup) { SetupFn().store(pfnSetup); }

u32 RM_GetTrackSsrcs(u64 ulSession, u32 *pulSsrcs, u32 *pulNum) {
    const tagRmProfileS &P = RM_GetProfile();
    if (!ValidSession(ulSession) || pulSsrcs == nullptr || pulNum == nullptr) {
        RM_LOG(4, "RM_GetTrackSsrcs, Invalid Session Num:[%ld].", static_cast<long>(ulSession));
        return P.ulErrParam;
    }
    std::lock_guard<std::mutex> lock(*RM_GetSessionLock(ulSession));
    const tagRtspSessionS *pst = RM_GetSession(ulSession);
    const u32 ulNum = pst->ulTrackNum < RM_TRACK_PORT_MAX ? pst->ulTrackNum : RM_TRACK_PORT_MAX;
    for (u32 i = 0; i < ulNum; ++i)
        pulSsrcs[i] = pst->abTrackSsrc[i] != 0 ? pst->aulTrackSsrc[i] : 0;
    *pulNum = ulNum;
    return P.ulOk;
}

u32 RM_WatchMedia(u64 ulSession) {
    const tagRmProfileS &P = RM_GetProfile();
    if (!ValidSession(ulSession)) return P.ulErrParam;
    std::lock_guard<std::mutex> lock(*RM_GetSessionLock(ulSession));
    tagRtspSessionS *pst = RM_GetSession(ulSession);
    if (pst->enSessionState == 0) return P.ulErrFail;
    pst->bMediaWatched = 1;
    return P.ulOk;
}

u32 RM_GetServerRtpPorts(u64 ulSession, u16 *pusPorts, u32 *pulNum) {
    const tagRmProfileS &P = RM_GetProfile();
    if (!ValidSession(ulSession) || pusPorts == nullptr || pulNum == nullptr) {
        RM_LOG(4, "RM_GetServerRtpPorts, Invalid Session Num:[%ld].", static_cast<long>(ulSession));
        return P.ulErrParam;
    }
    std::lock_guard<std::mutex> lock(*RM_GetSessionLock(ulSession));
    const tagRtspSessionS *pst = RM_GetSession(ulSession);
    const u32 ulNum =
        pst->ulTrackPortNum < RM_TRACK_PORT_MAX ? pst->ulTrackPortNum : RM_TRACK_PORT_MAX;
    if (ulNum == 0 || pst->bTrackPortUnknown != 0) return P.ulErrParam;
    for (u32 i = 0; i < ulNum; ++i) pusPorts[i] = pst->ausTrackRtpPort[i];
    *pulNum = ulNum;
    return P.ulOk;
}

u32 RM_GetPayloadType(u64 ulSession, u64 *pulCount, RM_PAYLOAD_S *pstOut) {
    const tagRmProfileS &P = RM_GetProfile();
    if (!ValidSession(ulSession) || pulCount == nullptr || pstOut == nullptr) {
        RM_LOG(4, "RM_GetPayloadType, Invalid Session Num:[%ld] or Param is NULL.",
               static_cast<long>(ulSession));
        return P.ulErrParam;
    }
    std::lock_guard<std::mutex> lock(*RM_GetSessionLock(ulSession));
    tagRtspSessionS *pst = RM_GetSession(ulSession);
    if (WasClosed(pst, "RM_GetPayloadType")) return P.ulErrClosed;
    u64 ulCount = 0;
    for (u32 i = 0; i < 2; ++i) {
        if (pst->astPayload[i].lCodec == 0) continue;
        pstOut[i] = pst->astPayload[i];
        ++ulCount;
    }
    u8 ucAlias = 0;
    if (RM_AudioPayloadAlias(pst, &ucAlias)) pstOut[1].ucPayloadType = ucAlias;
    *pulCount = ulCount;
    return P.ulOk;
}

u32 RM_GetAudioInfo(u64 ulSession, u8 *pucOut) {
    const tagRmProfileS &P = RM_GetProfile();
    if (!ValidSession(ulSession) || pucOut == nullptr) {
        RM_LOG(4, "RM_GetAudioInfo, Invalid Session Num:[%ld] or AudioInfo is NULL.",
               static_cast<long>(ulSession));
        return P.ulErrParam;
    }
    std::lock_guard<std::mutex> lock(*RM_GetSessionLock(ulSession));
    const tagRtspSessionS *pst = RM_GetSession(ulSession);
    pucOut[0] = pst->stAudioInfo.ucObjectType;
    pucOut[1] = pst->stAudioInfo.ucSampleRateIndex;
    pucOut[2] = pst->stAudioInfo.ucChannels;
    return P.ulOk;
}

u32 RM_GetVideoParamSets(u64 ulSession, u8 *pucOut, u32 *pulLen) {
    const tagRmProfileS &P = RM_GetProfile();
    if (!ValidSession(ulSession) || pucOut == nullptr || pulLen == nullptr) {
        return P.ulErrParam;
    }
    std::lock_guard<std::mutex> lock(*RM_GetSessionLock(ulSession));
    const tagRtspSessionS *pst = RM_GetSession(ulSession);
    if (pst->ulVideoParamSetLen > *pulLen) {
        return P.ulErrParam;
    }
    memcpy(pucOut, pst->aucVideoParamSets, pst->ulVideoParamSetLen);
    *pulLen = pst->ulVideoParamSetLen;
    return P.ulOk;
}

u32 RM_IsSupportScrambling(u64 ulSession) {
    if (!ValidSession(ulSession)) return 0;
    std::lock_guard<std::mutex> lock(*RM_GetSessionLock(ulSession));
    const tagRtspSessionS *pst = RM_GetSession(ulSession);
    if (pst->enSessionState == 0) {
        RM_LOG(4, "RM_IsSupportScrambling, Session[S%03d] Was Closed.", SessNo(pst));
        return 0;
    }
    return pst->bScramble;
}
