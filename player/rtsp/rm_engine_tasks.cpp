// The session engine's stream tasks: the calls through which the interface
// creates a session and starts it, controls, stops and tears it down, and
// reads what its setup learned (ports, SSRCs, payloads, parameter sets).
// They act on a session record under its lock; the steps that move it on
// are rm_engine.cpp's.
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

// Whether a connect begun without blocking has already ended well: the
// socket writable with no error pending.
bool ConnectedAtOnce(i32 hSocket) {
    // The zero timeout makes this a look, not a wait: a connect still under way gives no event,
    // poll returns 0 and the caller takes the slower path.
    pollfd stFd{hSocket, POLLOUT, 0};
    if (poll(&stFd, 1, 0) != 1 || (stFd.revents & (POLLERR | POLLHUP | POLLNVAL)) != 0)
        return false;
    // Writable alone does not prove a connection, because a failed connect also makes a socket
    // writable. SO_ERROR tells the two apart. Reading it clears the error, so the POLLERR test
    // comes first and leaves a failure pending on the socket.
    int iError = 0;
    socklen_t ulLen = sizeof(iError);
    return (stFd.revents & POLLOUT) != 0 &&
           getsockopt(hSocket, SOL_SOCKET, SO_ERROR, &iError, &ulLen) == 0 && iError == 0;
}

// The range is checked before the lookup. Callers run this before RM_GetSessionLock, so that a bad
// number never reaches the lock or the record.
bool ValidSession(u64 ulSession) {
    return ulSession < RM_GetMaxSession() && RM_GetSession(ulSession) != nullptr;
}

// A closed session, logged as `pcFn` saw it: a request on it goes nowhere.
bool WasClosed(const tagRtspSessionS *pst, const char *pcFn) {
    // State 0 marks a record with no session in it, whether it has ended or was never started.
    // Each caller chooses its own answer: a stop returns ulOk, a control ulErrSend.
    if (pst->enSessionState != 0) return false;
    RM_LOG(4, "%s, Session[S%03d] Was Closed.", pcFn, SessNo(pst));
    return true;
}

// A session still starting: it takes no request until it plays.
bool InProcess(const tagRtspSessionS *pst, u32 ulLevel) {
    // The waiting states count as in process too. After a PAUSE has set state 27, or a PLAY state
    // 21, a second control is turned away until the engine has moved the session back to 3, 24 or
    // 26.
    if (Streaming(pst->enSessionState)) return false;
    RM_LOG(ulLevel, "Session[S%03d] In Process, State:[%d].", SessNo(pst),
           static_cast<int>(pst->enSessionState));
    return true;
}

}  // namespace

u32 RM_GetUrlSessionID(char *pcUrl, tagRtspSessionS *pstSession) {
    const tagRmProfileS &P = RM_GetProfile();
    const size_t ulLen = strlen(pcUrl);
    // The lengths are unsigned: without the test for 9, a shorter URL would make ulLen - 9 wrap to
    // a huge bound and the loop would read past the string.
    for (size_t i = 0; ulLen >= 9 && i <= ulLen - 9; ++i) {
        if (strncmp(pcUrl + i, "SessionID", 9) != 0) continue;
        snprintf(pstSession->szSessionID, RM_SESSION_ID_LEN, "%.63s", pcUrl + i + 9);
        RM_LOG(2, "Get URL Session ID:(%s).", pstSession->szSessionID);
        pcUrl[i] = '\0';
        break;
    }
    return P.ulOk;
}

// Answers ulErrNoSupport whatever it is given. The start treats that as a message for the log, not
// as a reason to stop.
u32 RM_PortMapping(const char *, const char *, u16) { return RM_GetProfile().ulErrNoSupport; }

// Fills a closed record from the URL and the arguments, opens the socket and returns without
// waiting for the server's reply. ulOk therefore means that the start is under way, not that the
// stream plays. The early error returns come before this function has set a new state.
u32 RM_CreateStreamTaskEx(u64 ulSession, const char *pcUrl, u32 ulStreamMode, const char *pcDestIP,
                          u16 usPort, i64 tiBegin, i64 tiEnd, u32 ulKeepAliveMode, float fSpeed,
                          RM_DATA_FN pfnData, u32 ulStartMethod, u32 bPlainBasic) {
    const tagRmProfileS &P = RM_GetProfile();
    // The destination must not be null but may be empty. An empty one leaves szDestIP as the reset
    // made it.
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
    // The reset comes before the first field is written, so that it cannot undo anything this
    // start puts into the record.
    if (!RM_ResetSession(pst)) return P.ulErrNoMem;
    pst->bPlainBasicAllowed = bPlainBasic != 0 ? 1 : 0;
    snprintf(pst->szURL, RM_URL_LEN, "%.255s", pcUrl);
    // Works on the record's copy, as it cuts the string. It runs before the credentials and the
    // address are parsed, so those parsers see the URL without the session ID.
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
    // The socket is opened only after the URL has been parsed, so the error returns above have no
    // descriptor to release. The record gets it just below, once RM_InitMsg has succeeded.
    ulRet = RM_InitMsg(pst->szServerIP, pst->usServerPort, pst->ulIPType, &hSocket);
    if (ulRet != P.ulOk) {
        RM_LOG(4, "Session[S%03d] Msg Init Error, Dest:[%s:%d].", iNo, pst->szServerIP,
               pst->usServerPort);
        return ulRet;
    }
    RM_SetSessionSocket(pst, hSocket);
    pst->ulSessionNo = ulSession;
    // One argument carries two values: the low 14 bits are the stream type, the two bits above
    // them the flags. 0x8000 gives type 0 with flag 0x8000, and 10 gives type 10 with no flag.
    pst->ulStreamType = ulStreamMode & 0x3FFF;
    pst->ulStreamFlags = ulStreamMode & 0xC000;
    // The profile can force keep-alive mode 1 over the caller's choice.
    pst->ulKeepAliveMode = RM_GetProfile().bKeepAliveAlways != 0 ? 1 : ulKeepAliveMode;
    pst->usClientPort = usPort;
    // The stream uses the port after usPort as well, so a caller receiving by UDP has to keep both
    // free.
    pst->usClientPort2 = static_cast<u16>(usPort + 1);
    // Both times start at the present, so that an idle time measured from them begins at zero and
    // not at the epoch.
    pst->tiLastAction = Now();
    pst->tiLastRecv = pst->tiLastAction;
    pst->tiLastKeepAlive = 0;
    pst->ulOptionCount = 0;
    pst->bDeliverMedia = 1;
    if (pcDestIP[0] != '\0') snprintf(pst->szDestIP, RM_ADDR_LEN, "%.63s", pcDestIP);
    pst->szVideoURL[0] = '\0';
    pst->szAudioURL[0] = '\0';
    // What the server's answers will fill starts out empty. With ulTrackPortNum at 0,
    // RM_GetServerRtpPorts answers ulErrParam until ports have been learned.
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
    // A range needs both ends: 1700000000 to 1700003600 sets the flag, while 1700000000 with an
    // end of 0 leaves it clear, though both times are still stored.
    pst->bTimeRange = (tiBegin != 0 && tiEnd != 0) ? 1 : 0;
    pst->pfnDataCallBack = pfnData;
    // The argument and the record are changed together. The argument decides whether a suffix is
    // added below, and the record keeps the method for the later steps. Were only the record
    // changed, the DESCRIBE would go out for a URL with the FASTPLAY suffix.
    if (ulStartMethod == 2 && RM_FastPlayRefused(pst->szServerIP, pst->usServerPort)) {
        RM_LOG(2, "Session[S%03d] Server Refused FASTPLAY Before, Start With DESCRIBE.", iNo);
        ulStartMethod = 1;
        pst->ulStartMethod = 1;
    }
    // FASTPLAY names the wanted tracks in the path. Type 10 is tested first and so wins over the
    // flags. With mode 0x8000, ".../live_sha256" becomes ".../live_sha256/video".
    if (ulStartMethod == 2) {
        const char *pcSuffix = pst->ulStreamType == 10                    ? "/audiobackchl"
                               : pst->ulStreamFlags == RM_FLAG_AUDIO_ONLY ? "/audio"
                               : pst->ulStreamFlags == RM_FLAG_VIDEO_ONLY ? "/video"
                                                                          : "/videoaudio";
        const size_t ulHave = strlen(pst->szURL);
        snprintf(pst->szURL + ulHave, RM_URL_LEN - ulHave, "%s", pcSuffix);
        // Measured on the result and not on pcSuffix, since snprintf may have cut the suffix at
        // the end of the buffer. For a whole "/video" it is 6.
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
        // State 1 is neither closed nor streaming, so from here a second start or a control gets
        // ulErrBusy and the search for a spare number passes this record by.
        RM_SetSessionState(pst, 1);
    }
    // Posted after the state is in place, so that a thread woken by it has the new state to act
    // on.
    RM_PostMsgEvent();
    RM_LOG(2, "Session[S%03d] Start Stream Done, Dest:[%s:%d], Socket[%d].", iNo, pst->szServerIP,
           pst->usServerPort, hSocket);
    return P.ulOk;
}

// Asks the server to end the session and returns before the reply; the engine's threads finish the
// close. A closed session gives ulOk, so a stop may be repeated. One still starting or awaiting a
// reply gives ulErrBusy; RM_DestroySocket is the call that ends a session in any state.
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
    // State 8 follows a TEARDOWN that was sent. If it could not be sent there is no reply to wait
    // for, and state 5 has the session closed by force.
    if (MsgTeardown(pst) != P.ulOk) {
        RM_LOG(4, "Msg Teardown Error>> Force Close.");
        RM_SetSessionState(pst, 5);
    } else {
        RM_SetSessionState(pst, 8);
    }
    RM_PostMsgEvent();
    return P.ulOk;
}

// Ends a session at once, without a TEARDOWN and without looking at its state.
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
    // The connection goes before the state becomes 0. RM_GetSpareSessionNo reads the state without
    // this lock, and must not see the record as spare while its connection is still open.
    RM_CloseSessionConn(pst);
    RM_SetSessionState(pst, 0);
    return P.ulOk;
}

// Action 1 sends a PAUSE; any other value sends a PLAY with the given time and scale. The call
// returns once the request is sent, and the session stays in a waiting state until the reply. A
// closed session gives ulErrSend.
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
    // A PLAY without a time delivers media straight on. One with a time is a seek and holds media
    // back, except at scale 255 or -255, the values RM_SetStreamOneframe uses for single frames.
    // Time 1700000060 at scale 2 gives 0 and begins a hold; the same time at scale 255 gives 1.
    if (tiPlayTime == 0)
        pst->bDeliverMedia = 1;
    else
        pst->bDeliverMedia = std::abs(static_cast<i64>(fScale)) == 255 ? 1 : 0;
    // An earlier hold is dropped first, so that whatever RM_BeginHold then sets up stands.
    pst->bHoldMedia = 0;
    if (pst->bDeliverMedia == 0) RM_BeginHold(pst);
    // Paused or stepping, the server sends nothing until asked again.
    pst->bQuietExpected = ulAction == 1 || std::abs(static_cast<i64>(fScale)) == 255 ? 1u : 0u;
    // The silence of a pause before this request is no longer counted as time without data.
    pst->tiLastRecv = Now();
    const bool bPause = ulAction == 1;
    // Neither 27 nor 21 counts as streaming, which keeps a second control out until this one is
    // answered.
    const u32 enAwaiting = bPause ? 27 : 21;
    RM_SetSessionState(pst, enAwaiting);
    const u32 ulRet = bPause ? MsgPause(pst) : MsgPlay(pst, tiPlayTime, fScale);
    pst->ulOptionCount = 0;
    RM_LOG(2, "Session[S%03d] CSeq[%d] %s Msg Send, State[%d] Wait Reply.", iNo,
           static_cast<int>(RM_SessionCSeq(pst)), bPause ? "PAUSE" : "PLAY",
           static_cast<int>(enAwaiting));
    // State 5 replaces the waiting state just set, as no reply can come for a request that was not
    // sent. The caller gets the send's own code.
    if (ulRet != P.ulOk) {
        RM_LOG(4, "Msg Send Error>> Force Close");
        RM_SetSessionState(pst, 5);
    }
    return ulRet;
}

// Steps one frame by storing the direction as a scale of 255 or -255, which RM_StreamControl reads
// back from the record. That call takes the session's lock itself, and a std::mutex cannot be
// locked twice by one thread, so it must not be held here.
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

// Sends the single-frame request for the direction in pst->fScale, which has to be set beforehand.
// The second argument is unnamed and has no effect: the 3 passed by RM_SetStreamOneframe changes
// nothing.
u32 RM_StreamControl(tagRtspSessionS *pst, u32, i64 tiTime) {
    const tagRmProfileS &P = RM_GetProfile();
    if (pst == nullptr) return P.ulErrParam;
    const int iNo = SessNo(pst);
    std::lock_guard<std::mutex> lock(*RM_GetSessionLock(pst->ulSessionNo));
    if (WasClosed(pst, "RM_StreamControl")) return P.ulErrSend;
    if (InProcess(pst, 2)) return P.ulErrBusy;
    // When the server has asked for authentication, the type must be one of the three known here.
    // Otherwise the call ends before anything is sent or changed in the record.
    if (pst->bAuthNeeded == 1 && pst->enAuthType != RM_AUTH_DIGEST_MD5 &&
        pst->enAuthType != RM_AUTH_DIGEST_SHA256 && pst->enAuthType != RM_AUTH_BASIC) {
        RM_LOG(4, "Session[S%03d], Unknown Authenticate type:[%d].", iNo,
               static_cast<int>(pst->enAuthType));
        return P.ulErrFail;
    }
    pst->bQuietExpected = 1;
    // The sign of the scale gives the direction: 255 passes 1, -255 passes 0.
    const u32 ulRet = MsgPlayOneFrame(pst, tiTime, pst->fScale > 0 ? 1 : 0);
    // The state moves to 21 only after a send that worked. Any send error is reported as
    // ulErrSocket, whatever its own code.
    if (ulRet != P.ulOk) return P.ulErrSocket;
    RM_SetSessionState(pst, 21);
    pst->ulOptionCount = 0;
    RM_LOG(2, "Session[S%03d] CSeq[%d] Control Msg Send, Wait Reply.", iNo,
           static_cast<int>(RM_SessionCSeq(pst)));
    return P.ulOk;
}

// Searches round the table from the number after the last one given, so that a number just freed
// is not handed out again at once. With 16 sessions and the cursor at 15 it tries 15, 0, 1 and so
// on; taking 15 moves the cursor to 0. The number is not reserved: its state stays 0 until a start
// fills it, and RM_CreateStreamTaskEx checks again under the record's lock.
u32 RM_GetSpareSessionNo(u64 *pulSession) {
    const tagRmProfileS &P = RM_GetProfile();
    if (pulSession == nullptr) return P.ulErrParam;
    std::lock_guard<std::mutex> lock(Eng().mtxSpare);
    const u64 ulMax = RM_GetMaxSession();
    // With a table of size 0 the loop body, and so the modulo, is not reached and the answer is
    // ulErrNoSession.
    for (u64 i = 0; i < ulMax; ++i) {
        const u64 ulNo = (Eng().ulSpareCursor + i) % ulMax;
        // An atomic read, because only mtxSpare is held here and other threads may be changing the
        // state under the record's own lock.
        if (__atomic_load_n(&RM_GetSession(ulNo)->enSessionState, __ATOMIC_ACQUIRE) != 0) continue;
        *pulSession = ulNo;
        Eng().ulSpareCursor = (ulNo + 1) % ulMax;
        RM_LOG(2, "Session[S%03d] Select For New.", static_cast<int>(ulNo));
        return P.ulOk;
    }
    RM_LOG(4, "RM_GetSpareSessionNo, Can't Find Spare Session For New Rtsp.");
    return P.ulErrNoSession;
}

// Copies the ID out, so that the caller's text does not change with the record. pcOut needs room
// for RM_SESSION_ID_LEN bytes.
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

// Gives the descriptor's number, while the session keeps the socket and closes it. The number may
// belong to something else once the session has ended. There is no closed check: a record without
// a socket gives -1, which a cast back to i64 restores.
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

// Needs a session already started: on a closed one it gives ulErrClosed, and a start reads the
// credentials from its URL anew. A password is cut after 131 characters.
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

// Gives the server's address and port pair together or not at all. A server that names no source
// address therefore gets ulErrParam here even when its ports are known; RM_GetServerRtpPorts
// serves that case.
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

// Entries keep their track's position: a track whose SSRC is not known is written as 0 and still
// counted. No tracks at all is ulOk with a count of 0. The caller's array needs room for
// RM_TRACK_PORT_MAX entries.
u32 RM_GetTrackSsrcs(u64 ulSession, u32 *pulSsrcs, u32 *pulNum) {
    const tagRmProfileS &P = RM_GetProfile();
    if (!ValidSession(ulSession) || pulSsrcs == nullptr || pulNum == nullptr) {
        RM_LOG(4, "RM_GetTrackSsrcs, Invalid Session Num:[%ld].", static_cast<long>(ulSession));
        return P.ulErrParam;
    }
    std::lock_guard<std::mutex> lock(*RM_GetSessionLock(ulSession));
    const tagRtspSessionS *pst = RM_GetSession(ulSession);
    // The count is capped at the size of the record's arrays, which bounds both the reads and what
    // is written to the caller.
    const u32 ulNum = pst->ulTrackNum < RM_TRACK_PORT_MAX ? pst->ulTrackNum : RM_TRACK_PORT_MAX;
    for (u32 i = 0; i < ulNum; ++i)
        pulSsrcs[i] = pst->abTrackSsrc[i] != 0 ? pst->aulTrackSsrc[i] : 0;
    *pulNum = ulNum;
    return P.ulOk;
}

// Only sets a flag on the record, so it has to follow the start; a closed session gives ulErrFail.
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
    // One track with an unknown port fails the whole call. A shorter list would not show which
    // track was missing.
    if (ulNum == 0 || pst->bTrackPortUnknown != 0) return P.ulErrParam;
    for (u32 i = 0; i < ulNum; ++i) pusPorts[i] = pst->ausTrackRtpPort[i];
    *pulNum = ulNum;
    return P.ulOk;
}

// The two slots are fixed, so pstOut needs room for two entries whatever the count says. *pulCount
// is written but not read as a capacity.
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
        // An empty slot is skipped without closing the gap: if only slot 1 is filled, the count is
        // 1 and pstOut[0] is left as the caller had it.
        if (pst->astPayload[i].lCodec == 0) continue;
        pstOut[i] = pst->astPayload[i];
        ++ulCount;
    }
    u8 ucAlias = 0;
    // Applied after the loop, as the copy of slot 1 would otherwise overwrite the alias.
    if (RM_AudioPayloadAlias(pst, &ucAlias)) pstOut[1].ucPayloadType = ucAlias;
    *pulCount = ulCount;
    return P.ulOk;
}

// Writes exactly three bytes, in the order object type, sample rate index, channels. The state is
// not checked, so ulOk does not tell whether they have been learned yet.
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

// *pulLen is the buffer's size on entry and the length written on return. With 64 given and 80
// needed the answer is ulErrParam, and both buffer and length stay untouched. No stored sets is
// ulOk with length 0.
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

// Returns the flag itself, not a profile code. An invalid number, a closed session and an
// unscrambled stream all read as 0.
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
