// The session engine's request and reply steps: what each reply (and an
// ANNOUNCE) does to its session, and the per-session step the main thread
// runs on every record: the start sequence, the keep-alive, the time-outs
// and the ending states. The threads that drive them are in
// rm_engine_loop.cpp, the stream tasks in rm_engine_tasks.cpp; what the three
// share is in rm_engine_shared.h.
#include "player/rtsp/rm_engine.h"
#include "player/rtsp/rm_start_checks.h"
#include "player/rtsp/rm_engine_shared.h"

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
}  // namespace

namespace rm_engine {

void Close(tagRtspSessionS *pst, std::vector<Pending> &vRep, u32 ulReport) {
    RM_CloseSessionConn(pst);
    RM_SetSessionState(pst, 0);
    vRep.push_back({pst->ulSessionNo, ulReport});
}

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

}  // namespace rm_engine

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

u32 ProcessSession(bool *pbBusy) {
    const tagRmProfileS &P = RM_GetProfile();
    const u64 ulMax = RM_GetMaxSession();
    if (pbBusy != nullptr) *pbBusy = false;
    for (u64 i = 0; i < ulMax; ++i) {
        std::vector<Pending> vRep;
        bool bGoOn;
        {
            std::lock_guard<std::mutex> lock(*RM_GetSessionLock(i));
            bGoOn = Step(RM_GetSession(i), vRep);
            if (pbBusy != nullptr && RM_GetSession(i)->enSessionState != 0) *pbBusy = true;
        }
        Deliver(vRep);
        if (!bGoOn) return P.ulErrFail;
    }
    return P.ulOk;
}

void RM_SetSetupFunc(RM_SETUP_FN pfnSetup) { SetupFn().store(pfnSetup); }
