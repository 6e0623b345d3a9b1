// The client interface: synchronous calls over the engine's reports, and the
// JPEG push receiver.
#include "player/rtsp/rm_client.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/select.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <memory>

#include "player/base/byte_reader.h"
#include "player/core/module_talk.h"
#include "player/rtsp/rm_engine.h"

// Indexed by the enScale argument of the start and play calls, so the order of the values is part
// of the interface: index 6 gives -0.25, index 9 gives 1 and index 13 gives 16. Inserting a value
// in the middle would change the speed that existing callers get. The callers check the index
// against RM_SCALE_COUNT and the profile's own ulScaleCount before reading here.
const float g_afRmScale[RM_SCALE_COUNT] = {-16,  -8,   -4,   -2,   -1,   -0.5f, -0.25f, 0.25f, 0.5f,
                                           1,    2,    4,    8,    16,   202,   204,    208,   216,
                                           -202, -204, -208, -216, 301,  255,   -255,   40,    232,
                                           -232, 264,  -264, 328,  -328, 456,   -456,   32,    -32};

namespace {

// State of one client instance, built by the first VORN_RM_Init and taken down by the last
// VORN_RM_Cleanup. The callbacks are atomic because other threads load them while an init or
// cleanup may store them. The record array and both lock arrays have ulMaxSession entries and
// share the session number as index.
struct Client {
    // Counts nested inits. The one that raises it from 0 to 1 builds everything and the cleanup
    // that brings it back to 0 frees everything; calls in between just move the count.
    std::atomic<u64> ulInitCount{0};
    u64 ulMaxSession = 0;
    tagRmSyncInfoS *gpstSyncInfo = nullptr;
    // One per session, held by the play, pause and stop calls through their whole wait, so two of
    // these calls cannot share the session's single event and report state. RM_StateReport must
    // not take it: the waiting caller holds it until the report arrives.
    std::unique_ptr<std::mutex[]> pIfLocks;
    // One per session, guarding the push socket, its listening flag and the receive buffer. Each
    // record also carries a pointer to its entry, so functions that get just the record can still
    // lock it. Locks nest in the order push lock first, then mtxMid or mtxTcpIdle.
    std::unique_ptr<std::mutex[]> pPushLocks;
    std::atomic<RM_STATE_FN> pfnState{nullptr};
    std::atomic<RM_DATA_FN> pfnData{nullptr};
    std::atomic<RM_DATA_FN> pfnJpeg{nullptr};
    RM_LOG_FN pfnLog = nullptr;
    void *ghTcpDataRecvThread = nullptr;
    std::atomic<u32> bTcpRun{0};
    // Wakes the receiver thread while it has no socket to watch: a new
    // listening socket or the stop.
    std::mutex mtxTcpIdle;
    std::condition_variable cvTcpIdle;
    // The condition the receiver sleeps on. Set and cleared under mtxTcpIdle, so a wake that comes
    // just before the thread goes to sleep is still seen.
    bool bTcpWake = false;
    // One scratch buffer for the push data of the whole client. KeepFrom swaps it with a session's
    // buffer, so the pointers change owner all the time; both kinds must come from malloc, because
    // either may later be grown with realloc or given to free. ulMidCap travels with the pointer,
    // and mtxMid guards both.
    char *gpcTcpDataMidBuf = nullptr;
    u64 ulMidCap = 0;
    std::mutex mtxMid;
    // Percentage applied to each wait in RM_WaitSyncEvent; 100 leaves the profile's times as they
    // are.
    std::atomic<u32> ulWaitPercent{100};
};

// Looks up the state by the current instance on each call, so instances with different numbers
// keep separate sessions, locks and callbacks.
Client &Cli() { return RM_KeptState<Client>()[RM_CurrentInstance()]; }

// Used when the caller passes no log function, so that RM_SetLogFunc and RM_Init are given
// something callable instead of null.
void NoLog(u32, const char *, u32, const char *, ...) {}

// Callers must change the state first and wake afterwards: the new socket stored in the record, or
// bTcpRun set to 0. In the other order the receiver could wake, find nothing new and go back to
// sleep. The wake reaches the idle sleep but does not interrupt a running select.
void WakeTcpReceiver() {
    {
        std::lock_guard<std::mutex> lock(Cli().mtxTcpIdle);
        Cli().bTcpWake = true;
    }
    Cli().cvTcpIdle.notify_all();
}

// Narrows a session number for the %03d of the log lines; the value is not used as an index.
int No(u64 ul) { return static_cast<int>(ul); }

// The engine is given this fixed function and the application's callback is looked up for each
// packet, so a callback supplied by a later init takes effect at once. The pointer is loaded one
// time into a local, so a cleanup that clears it between the test and the call cannot lead to a
// call through null.
void MediaForward(u64 ulSession, const char *pcData, u32 ulLen) {
    RM_DATA_FN pfn = Cli().pfnData.load();
    if (pfn != nullptr) pfn(ulSession, pcData, ulLen);
}

// False before the first init and after the last cleanup, when the array is null. With
// ulMaxSession 4, numbers 0 to 3 pass, while 4 and the all-ones "pick one for me" value fail.
bool Valid(u64 ulSession) {
    return Cli().gpstSyncInfo != nullptr && ulSession < Cli().ulMaxSession;
}

// A report posted after an earlier wait gave up must not answer the next
// call: the event is emptied before each wait begins.
void BeginWait(tagRmSyncInfoS *pst) {
    // Each successful sem_trywait takes one old post away: with two left over, the loop runs twice
    // and the third try fails, which ends it.
    if (pst->hSyncEvent != nullptr)
        while (sem_trywait(pst->hSyncEvent) == 0) {
        }
    // Must be set before the engine is asked for anything. A fast answer that found it still 0
    // would go to the application's state callback in RM_StateReport, and the caller would wait
    // out its full time.
    pst->bWaitReport = 1;
}

// Takes the handle by address so that it becomes -1 together with the close. A second call then
// does nothing, and a descriptor number that the system has since given to someone else is not
// closed by mistake.
void CloseSock(i64 *ph) {
    if (*ph == -1) return;
    shutdown(static_cast<int>(*ph), SHUT_RDWR);
    close(static_cast<int>(*ph));
    *ph = -1;
}

// Address text of a socket's peer; empty when it has none.
void PeerAddr(int h, char *pcOut, size_t ulSize) {
    // Set first, so each way out that writes no address leaves an empty string, which the receiver
    // treats as a reason to refuse the peer.
    pcOut[0] = '\0';
    sockaddr_storage st = {};
    socklen_t ulLen = sizeof(st);
    if (h < 0 || getpeername(h, reinterpret_cast<sockaddr *>(&st), &ulLen) != 0) return;
    if (st.ss_family == AF_INET) {
        inet_ntop(AF_INET, &reinterpret_cast<sockaddr_in *>(&st)->sin_addr, pcOut,
                  static_cast<socklen_t>(ulSize));
    } else if (st.ss_family == AF_INET6) {
        const in6_addr &a = reinterpret_cast<sockaddr_in6 *>(&st)->sin6_addr;
        // An IPv6 socket shows an IPv4 peer as a mapped address. Writing its last four bytes in
        // IPv4 form gives the same text as an IPv4 socket would, which matters because the
        // receiver compares push peer and server as strings.
        if (IN6_IS_ADDR_V4MAPPED(&a))
            inet_ntop(AF_INET, &a.s6_addr[12], pcOut, static_cast<socklen_t>(ulSize));
        else
            inet_ntop(AF_INET6, &a, pcOut, static_cast<socklen_t>(ulSize));
    }
}

// Keeps the held bytes from lFrom on: they go to the front of the scratch
// buffer, which then becomes the session's.
void KeepFrom(tagRmSyncInfoS *pst, i64 lFrom) {
    // The caller must hold mtxMid, and the scratch buffer must be at least as large as the held
    // data. With 1000 bytes held and lFrom 940, 60 bytes are copied, the buffers change places and
    // the length becomes 60. With lFrom 1000 nothing is copied and the length becomes 0. As the
    // two buffers are separate, memcpy has no overlap to fear.
    const i64 lLeft = pst->lTcpDataLen - lFrom;
    if (lLeft > 0)
        memcpy(Cli().gpcTcpDataMidBuf, pst->pcTcpDataBuf + lFrom, static_cast<size_t>(lLeft));
    std::swap(Cli().gpcTcpDataMidBuf, pst->pcTcpDataBuf);
    // The capacities must move with their pointers, or the growth checks in RM_ProcessJpegBuf
    // would judge each buffer by the other's size.
    std::swap(Cli().ulMidCap, pst->ulTcpDataCap);
    pst->lTcpDataLen = lLeft > 0 ? lLeft : 0;
}

// One thread serves the push sockets of the whole client. Each round collects the sockets under
// their push locks, waits in select with no lock held, then takes each lock again and either
// accepts the device's connection or reads from it. hTcpDataSocket holds the listener at first and
// the accepted connection later; bTcpListening tells which.
void *RM_TcpDataRcvProc(void *) {
    const tagRmProfileS &P = RM_GetProfile();
    pthread_setname_np(pthread_self(), "RM_TcpDataRcvProc");
    while (Cli().bTcpRun.load() == 1) {
        // Built anew each round, because select overwrites the set and sessions open and close
        // sockets meanwhile.
        fd_set stRead;
        FD_ZERO(&stRead);
        int iMax = -1;
        for (u64 i = 0; i < Cli().ulMaxSession; ++i) {
            // A release is waiting for this session's push lock. Passing over the session without
            // touching the lock lets the release get in.
            if (Cli().gpstSyncInfo[i].ulPushClosers.load() != 0) continue;
            std::lock_guard<std::mutex> lock(Cli().pPushLocks[i]);
            const i64 h = Cli().gpstSyncInfo[i].hTcpDataSocket;
            // An fd_set has room for descriptors below FD_SETSIZE; FD_SET with a larger one would
            // write outside it, so such a socket is not watched.
            if (h <= 0 || h >= FD_SETSIZE) continue;
            FD_SET(static_cast<int>(h), &stRead);
            if (h > iMax) iMax = static_cast<int>(h);
        }
        if (iMax < 0) {
            // Nothing to watch: sleep until a new socket or the stop wakes
            // the thread (both do). Most streams never push, so this is
            // where the thread spends its life; the bound only backs up a
            // wake-up that never comes.
            std::unique_lock<std::mutex> lock(Cli().mtxTcpIdle);
            Cli().cvTcpIdle.wait_for(lock, std::chrono::seconds(60),
                                     [] { return Cli().bTcpWake || Cli().bTcpRun.load() != 1; });
            // Cleared under the lock and followed by a new round, which collects the sockets
            // again. Since a socket is stored before the wake is sent, that round finds it.
            Cli().bTcpWake = false;
            continue;
        }
        // Half a second is also the longest a new socket or the stop goes unnoticed while other
        // sockets are being watched. The value is set again each round because Linux's select
        // changes it.
        struct timeval tv = {0, 500000};
        const int iRet = select(iMax + 1, &stRead, nullptr, nullptr, &tv);
        if (iRet < 0) {
            // Another thread may close a socket between the collecting and the select, which makes
            // select fail. The short pause keeps repeated failures from using up a processor, and
            // the next round works with fresh handles.
            usleep(5000);
            continue;
        }
        if (iRet == 0) continue;
        for (u64 i = 0; i < Cli().ulMaxSession; ++i) {
            tagRmSyncInfoS *pst = &Cli().gpstSyncInfo[i];
            bool bTearDown = false;
            if (pst->ulPushClosers.load() != 0) continue;
            {
                std::lock_guard<std::mutex> lock(Cli().pPushLocks[i]);
                const i64 h = pst->hTcpDataSocket;
                // The lock was free during select, so the socket may have been closed or replaced
                // since. One that is above iMax or not marked in the set had no data reported in
                // this round and waits for the next.
                if (h <= 0 || h > iMax || !FD_ISSET(static_cast<int>(h), &stRead)) continue;
                if (pst->bTcpListening == 1) {
                    const int hNew = accept(static_cast<int>(h), nullptr, nullptr);
                    // The listener is non-blocking, and a connection can vanish between select and
                    // accept. In that case, or after a signal, the listener stays and the next
                    // round tries again.
                    if (hNew < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR))
                        continue;
                    if (hNew < 0) {
                        RM_LOG(4, "RM_TcpDataRcvProc, Accept Socket Failed, Error[%ld].",
                               static_cast<long>(errno));
                        // Other accept errors give up the listener, and the whole stream is torn
                        // down once the lock is released.
                        CloseSock(&pst->hTcpDataSocket);
                        pst->bTcpListening = 0;
                        bTearDown = true;
                    } else {
                        // Only the device the session talks to may push into it.
                        char szPeer[INET6_ADDRSTRLEN], szServer[INET6_ADDRSTRLEN];
                        PeerAddr(hNew, szPeer, sizeof(szPeer));
                        // The session's socket is stored atomically by
                        // whoever opens or closes it.
                        tagRtspSessionS *pstSess = RM_GetSession(i);
                        PeerAddr(pstSess != nullptr
                                     ? __atomic_load_n(&pstSess->hSocket, __ATOMIC_ACQUIRE)
                                     : -1,
                                 szServer, sizeof(szServer));
                        // The empty test is needed on its own: if neither address could be read,
                        // the two empty strings would compare equal. A refused peer costs just its
                        // own connection; the listener stays open, so the right device can still
                        // connect.
                        if (szPeer[0] == '\0' || strcmp(szPeer, szServer) != 0) {
                            RM_LOG(3, "RM_TcpDataRcvProc, Refuse Push From (%s), Server (%s).",
                                   szPeer, szServer);
                            shutdown(hNew, SHUT_RDWR);
                            close(hNew);
                            continue;
                        }
                        // RM_ProcessJpegBuf relies on this. A blocking recv on one quiet peer
                        // would hold up every other session this thread serves, with the push lock
                        // held.
                        fcntl(hNew, F_SETFL, fcntl(hNew, F_GETFL, 0) | O_NONBLOCK);
                        // The listener gives way to the accepted connection, so a start takes one
                        // push connection. It has to be closed before the field is overwritten, or
                        // its descriptor would be lost. From here on the socket is read as data
                        // because bTcpListening is 0.
                        CloseSock(&pst->hTcpDataSocket);
                        pst->bTcpListening = 0;
                        pst->hTcpDataSocket = hNew;
                        RM_LOG(2, "RM_TcpDataRcvProc, Accept Socket Success, Start Receive Jpeg.");
                    }
                } else if (RM_ProcessJpegBuf(i, pst) != P.ulOk) {
                    RM_LOG(4, "RM_TcpDataRcvProc, Recv Jpeg Buf Failed, TearDown All.");
                    // A peer that simply closes its connection ends up here too, as the receive of
                    // 0 bytes is returned as an error. The end of the push is therefore the end of
                    // the stream.
                    bTearDown = true;
                }
            }
            // Done after the push lock is released. A report for the session can lead
            // RM_StateReport into RM_UnInitTcpRecv, which takes the same lock; a thread that
            // already held it would block on itself.
            if (bTearDown) RM_DestroyStreamTask(i);
        }
    }
    return nullptr;
}

// Talk frames go out on the session's RTSP connection under its send lock,
// only while that connection is still the one the talk was given.
u32 RM_TalkSend(i32 lSocket, const u8 *pucData, u32 ulLen) {
    // Finds the session by comparing socket numbers, so the talk side needs to know nothing but
    // the socket. ulErrSend means no session has that socket any more and nothing was sent;
    // ulErrSocket means sending itself failed, possibly after part of the frame went out.
    const tagRmProfileS &P = RM_GetProfile();
    const u64 ulMax = RM_GetMaxSession();
    for (u64 i = 0; i < ulMax; ++i) {
        tagRtspSessionS *pst = RM_GetSession(i);
        if (pst == nullptr || __atomic_load_n(&pst->hSocket, __ATOMIC_ACQUIRE) != lSocket) continue;
        std::lock_guard<std::mutex> lock(*RM_GetSendLock(i));
        // Between the first look and the lock the connection may have been closed and its number
        // reused. Without this second test the frame could go into a different connection.
        if (pst->hSocket != lSocket) return P.ulErrSend;
        u32 ulSent = 0;
        // Counts the waits for a full send buffer over the whole frame and is not reset by
        // progress. Twenty waits of up to 100 ms let a frame stall for about 2 seconds before it
        // fails, and the session's send lock is held all that time.
        int iStalls = 0;
        while (ulSent < ulLen) {
            // send may take just part of the data, so the loop goes on from ulSent. MSG_NOSIGNAL
            // turns a connection closed by the peer into an error code; the default SIGPIPE would
            // end the process.
            const ssize_t lRet = send(lSocket, pucData + ulSent, ulLen - ulSent, MSG_NOSIGNAL);
            if (lRet > 0) {
                ulSent += static_cast<u32>(lRet);
                continue;
            }
            if (lRet < 0 && errno == EINTR) continue;
            if (lRet < 0 && (errno == EAGAIN || errno == EWOULDBLOCK) && iStalls++ < 20) {
                pollfd stPoll = {lSocket, POLLOUT, 0};
                poll(&stPoll, 1, 100);
                continue;
            }
            return P.ulErrSocket;
        }
        return P.ulOk;
    }
    return P.ulErrSend;
}

// Sets the flag on every failed wait, a session without an event included. The record's state is
// left as it was, so after a timeout it still holds an older report and each caller has to decide
// what to make of it.
u32 SyncCall(u64 ulSession, tagRmSyncInfoS *pst, u32 ulTimeoutMs, bool *pbTimedOut) {
    const tagRmProfileS &P = RM_GetProfile();
    const u32 ulRet = RM_WaitSyncEvent(pst, ulTimeoutMs);
    *pbTimedOut = ulRet != P.ulOk;
    (void)ulSession;
    return pst->enReportState;
}

// Common body of the three play calls. VORN_RM_PlayStream passes time 0, VORN_RM_SetPlayTime
// passes scale 0 and VORN_RM_PlayStreamWithTime passes both. It arms the wait, asks the engine,
// sleeps until RM_StateReport posts the answer and turns that into a result.
u32 ModePlayStream(u64 ulSession, i64 tiPlayTime, float fScale) {
    const tagRmProfileS &P = RM_GetProfile();
    if (!Valid(ulSession)) {
        RM_LOG(4, "RM_ModePlayStream, Invalid Source Num, Param [%ld], [%f].",
               static_cast<long>(ulSession), static_cast<double>(fScale));
        return P.ulErrParam;
    }
    tagRmSyncInfoS *pst = &Cli().gpstSyncInfo[ulSession];
    std::lock_guard<std::mutex> lock(Cli().pIfLocks[ulSession]);
    BeginWait(pst);
    u32 ulRet = RM_ControlStream(ulSession, 0, fScale, tiPlayTime);
    // A busy session or one whose stream has already ended counts as success and is not waited
    // for. The state tested here can come from an earlier report or from one that arrived during
    // the request.
    if (ulRet == P.ulErrBusy || pst->enReportState == RM_REPORT_OVER) {
        RM_LOG(2, "RM_ModePlayStream, Session[S%03d] Stream In Process or Control Finish.",
               No(ulSession));
        // Needed on every way out after BeginWait. Left at 1, later reports that nobody asked for
        // would be posted to the event and the application's state callback would stop hearing
        // about the session.
        pst->bWaitReport = 0;
        return P.ulOk;
    }
    if (ulRet != P.ulOk) {
        RM_LOG(4, "RM_ModePlayStream, Session[S%03d] Stream Task Control Failed, Error: [%d].",
               No(ulSession), static_cast<int>(ulRet));
        pst->bWaitReport = 0;
        return ulRet;
    }
    bool bTimedOut = false;
    SyncCall(ulSession, pst, P.ulStartWaitMs, &bTimedOut);
    if (bTimedOut) {
        // Written into the record so that RM_ReportToResult below returns ulErrTimeout and not the
        // meaning of some older report.
        pst->enReportState = RM_REPORT_TIMEOUT;
        RM_LOG(4, "RM_ModePlayStream, Session[S%03d] Wait Timeout, Overtime[%d ms].", No(ulSession),
               static_cast<int>(P.ulStartWaitMs));
    }
    // The playing report has to be tested first: RM_ReportToResult lists failures and would turn
    // it into ulErrFail.
    ulRet =
        pst->enReportState == RM_REPORT_PLAYING ? P.ulOk : RM_ReportToResult(pst->enReportState);
    if (ulRet != P.ulOk)
        RM_LOG(4, "RM_ModePlayStream, Session[S%03d] Control Stream Failed, Return[%d].",
               No(ulSession), static_cast<int>(ulRet));
    pst->bWaitReport = 0;
    RM_LOG(2,
           "RM_ModePlayStream, Session[S%03d] Control Stream Succeed, fScale:[%f], "
           "tiPlayTime:[%d], Return:[%d].",
           No(ulSession), static_cast<double>(fScale), static_cast<int>(tiPlayTime),
           static_cast<int>(ulRet));
    return ulRet;
}

// Common body of both single-frame calls. bTimed chooses the wording of the log lines and nothing
// else; direction and time go to the engine as given. Unlike the play calls, a failed report or a
// timeout comes back as plain ulErrFail, with the detail in the log.
u32 OneFrame(u64 ulSession, u32 bForward, i64 tiTime, bool bTimed) {
    const tagRmProfileS &P = RM_GetProfile();
    const char *pcName = bTimed ? "VORN_RM_SetStreamOneframeWithTime" : "VORN_RM_SetStreamOneframe";
    if (!Valid(ulSession)) {
        RM_LOG(4, "%s, Invalid Session Num:[%ld].", pcName, static_cast<long>(ulSession));
        return P.ulErrParam;
    }
    tagRmSyncInfoS *pst = &Cli().gpstSyncInfo[ulSession];
    pst->ulSessionNo = ulSession;
    BeginWait(pst);
    u32 ulRet = RM_SetStreamOneframe(ulSession, bForward, tiTime);
    if (ulRet == P.ulErrBusy || pst->enReportState == RM_REPORT_OVER) {
        RM_LOG(2, "%s, Session[S%03d] Stream In Process or Control Finish.", pcName, No(ulSession));
        pst->bWaitReport = 0;
        return P.ulOk;
    }
    if (ulRet != P.ulOk) {
        RM_LOG(4, "Session[S%03d] %s Failed, Error:[%d].", No(ulSession), pcName,
               static_cast<int>(ulRet));
        pst->bWaitReport = 0;
        return ulRet;
    }
    bool bTimedOut = false;
    SyncCall(ulSession, pst, P.ulStartWaitMs, &bTimedOut);
    if (bTimedOut) {
        pst->enReportState = RM_REPORT_TIMEOUT;
        RM_LOG(4, "%s, Session[S%03d] Wait Timeout, Overtime[%d ms].", pcName, No(ulSession),
               static_cast<int>(P.ulStartWaitMs));
        // A timeout here also drops the session's socket, while ModePlayStream leaves it open
        // after one.
        RM_DestroySocket(ulSession);
    }
    ulRet = P.ulOk;
    if (pst->enReportState != RM_REPORT_PLAYING) {
        // Read before the release, because RM_UnInitTcpRecv sets enReportState back to 0 and the
        // log would then show 0.
        const u32 enState = pst->enReportState;
        RM_UnInitTcpRecv(pst);
        if (bTimed)
            RM_LOG(4, "Session[S%03d] VORN_RM_SetStreamOneframeWithTime Failed, State[%d].",
                   No(ulSession), static_cast<int>(enState));
        else
            RM_LOG(4, "Session[S%03d] VORN_RM_SetStreamOneframe Failed, State[%d], Error [%d].",
                   No(ulSession), static_cast<int>(enState), static_cast<int>(P.ulErrFail));
        ulRet = P.ulErrFail;
    }
    pst->bWaitReport = 0;
    if (bTimed)
        RM_LOG(2, "Session[S%03d] VORN_RM_SetStreamOneframeWithTime Done=%ld, tiPlayTime:[%ld].",
               No(ulSession), static_cast<long>(ulRet), static_cast<long>(tiTime));
    else
        RM_LOG(2, "Session[S%03d] VORN_RM_SetStreamOneframe Done=%ld, bForward:[%d].",
               No(ulSession), static_cast<long>(ulRet), static_cast<int>(bForward));
    return ulRet;
}

}  // namespace

// Shortens or stretches later waits: with 50, a 5000 ms wait becomes 2500 ms. Zero is raised to 1,
// so 5000 ms still leaves 50 ms.
void RM_SetSyncWaitScale(u32 ulPercent) { Cli().ulWaitPercent = ulPercent == 0 ? 1 : ulPercent; }

// Maps a failure report to the profile's result code. Success reports have no case of their own
// and fall through to ulErrFail, so callers test for the report they hope for before coming here.
u32 RM_ReportToResult(u32 ulReport) {
    const tagRmProfileS &P = RM_GetProfile();
    switch (ulReport) {
        case RM_REPORT_SEND_FAILED: return P.ulErrSocket;
        case RM_REPORT_TIMEOUT: return P.ulErrTimeout;
        case RM_REPORT_ERROR: return P.ulErrSend;
        case RM_REPORT_STREAM_FULL: return P.ulErrStreamFull;
        case RM_REPORT_560: return P.ulErrRefused560;
        case RM_REPORT_NO_VIDEO: return P.ulErrNoVideo;
        case RM_REPORT_AUTH_FAILED: return P.ulErrAuthFailed;
        case RM_REPORT_BASIC_REFUSED: return P.ulErrBasicRefused;
        case RM_REPORT_CHALLENGE_UNUSABLE: return P.ulErrChallengeUnusable;
        case RM_REPORT_MALFORMED: return P.ulErrHeader;
        default:
            // These reports keep their row number: RM_REPORT_ERRORINFO_BASE + 3 becomes
            // ulErrInfoBase + 3. The row count bounds the range, so the first value past the table
            // gives ulErrFail.
            if (ulReport >= RM_REPORT_ERRORINFO_BASE &&
                ulReport < RM_REPORT_ERRORINFO_BASE + RM_ERRORINFO_ROWS)
                return P.ulErrInfoBase + (ulReport - RM_REPORT_ERRORINFO_BASE);
            return P.ulErrFail;
    }
}

sem_t *RM_CreateSyncEvent(tagRmSyncInfoS *pstSync) {
    // An unnamed semaphore: private to the process by construction, with no
    // name another program could take over or pre-create.
    if (sem_init(&pstSync->stSyncSem, 0, 0) != 0) return nullptr;
    // The handle points into the record itself, so the record must stay at its place in memory
    // while the event is open.
    return &pstSync->stSyncSem;
}

void RM_CloseSyncEvent(tagRmSyncInfoS *pstSync) {
    // The null handle marks a closed event: a second close does nothing, and BeginWait and
    // RM_WaitSyncEvent test for it. No thread may still be waiting, since destroying a semaphore
    // in use is undefined.
    if (pstSync->hSyncEvent == nullptr) return;
    sem_destroy(pstSync->hSyncEvent);
    pstSync->hSyncEvent = nullptr;
}

u32 RM_WaitSyncEvent(tagRmSyncInfoS *pstSync, u32 ulTimeoutMs) {
    const tagRmProfileS &P = RM_GetProfile();
    if (pstSync->hSyncEvent == nullptr) return P.ulErrFail;
    // The caller sleeps on the event itself, so a report wakes it at once:
    // polling it every 5 ms held each start, play and stop call up to 5 ms
    // after its reply, and the start's first packets waited for the port
    // as long. A report already posted is taken whatever the budget.
    const u64 ulBudgetMs = static_cast<u64>(ulTimeoutMs) * Cli().ulWaitPercent.load() / 100;
    // The end is a fixed point on the monotonic clock, so setting the system time neither cuts the
    // wait short nor stretches it. The budget was multiplied in 64 bits, so a large timeout times
    // the percentage does not wrap.
    timespec stEnd{};
    clock_gettime(CLOCK_MONOTONIC, &stEnd);
    stEnd.tv_sec += static_cast<time_t>(ulBudgetMs / 1000);
    stEnd.tv_nsec += static_cast<long>(ulBudgetMs % 1000) * 1000000L;
    // sem_clockwait refuses a nanosecond part of a full second or more. With 900000000 ns on the
    // clock and a budget of 5250 ms, the sum is 1150000000 ns, so one second is carried: 6 seconds
    // are added in total and 150000000 ns remain.
    if (stEnd.tv_nsec >= 1000000000L) {
        stEnd.tv_sec += 1;
        stEnd.tv_nsec -= 1000000000L;
    }
    // A signal merely restarts the wait. Since the end time is absolute, restarts do not add to
    // it. Other errors, the timeout among them, return ulErrFail.
    for (;;) {
        if (sem_clockwait(pstSync->hSyncEvent, CLOCK_MONOTONIC, &stEnd) == 0) return P.ulOk;
        if (errno != EINTR) return P.ulErrFail;
    }
}

// The engine's reports arrive here. If a call is waiting on the session, the report becomes that
// call's answer; otherwise it is translated to a public state and given to the application.
// Numbers outside the session range are dropped, as are reports while no records exist.
void RM_StateReport(u64 ulSessionNo, u32 ulReport) {
    if (!Valid(ulSessionNo)) return;
    tagRmSyncInfoS *pst = &Cli().gpstSyncInfo[ulSessionNo];
    const int iNo = No(ulSessionNo);
    if (pst->bWaitReport == 1) {
        // Stored before the post, because the woken caller reads it at once. Nothing of the push
        // is released on this path; the waiting call does that itself when it fails.
        pst->enReportState = ulReport;
        if (pst->hSyncEvent == nullptr || sem_post(pst->hSyncEvent) != 0)
            RM_LOG(4, "RM_StateReport, Session[S%03d] SetEvent Failed, Error[%d].", iNo, errno);
        RM_LOG(2, "Session[S%03d] Report SetEvent, State[%d], SyncEvent[0x%p].", iNo,
               static_cast<int>(ulReport), static_cast<void *>(pst->hSyncEvent));
        return;
    }
    RM_STATE_FN pfn = Cli().pfnState.load();
    // Logs the report and runs the application's callback on the thread that delivered it. The
    // pointer was loaded beforehand, so test and call use the same value.
    auto Tell = [&](u32 ulState, const char *pcName) {
        RM_LOG(2, "RM_StateReport, Session[S%03d] Error State Report[%d]: %s.", iNo,
               static_cast<int>(ulReport), pcName);
        if (pfn != nullptr) pfn(ulSessionNo, ulState);
    };
    switch (ulReport) {
        case 3:
        case 4:
        case 5:
        case 8:
        case RM_REPORT_MALFORMED: {
            // These failures end the stream, so the push socket and buffer go before the
            // application hears of it. This also resets enReportState to 0, one reason why
            // VORN_RM_StopStream looks at the engine's session state as well.
            RM_UnInitTcpRecv(pst);
            // The public state doubles as the index, so the names must stand in the order of the
            // states: report 3 gives 0, RM_SENDMSG_FAILED; 4 gives 1; 5 gives 2; and 8, which does
            // not follow the subtraction, is set to 3, RM_STREAMNUM_FULL.
            static const char *const kNames[] = {"RM_SENDMSG_FAILED", "RM_SESSION_TIMEOUT",
                                                 "RM_SESSION_ERROR", "RM_STREAMNUM_FULL"};
            // A message that cannot be framed is the server's error.
            const u32 ulState = ulReport == 8                     ? 3
                                : ulReport == RM_REPORT_MALFORMED ? RM_SESSION_ERROR
                                                                  : ulReport - 3;
            Tell(ulState, kNames[ulState]);
            break;
        }
        case 7:
            // Kept in the record, so a later VORN_RM_StopStream finds a non-zero state and goes
            // through the engine's teardown.
            pst->enReportState = 7;
            Tell(RM_SESSION_OVER, "RM_SESSION_OVER");
            break;
        case 9: Tell(RM_THIRD_STOP, "RM_THIRD_STOP"); break;
        case 6: Tell(RM_SESSION_UPDATE, "RM_SESSION_UPDATE"); break;
        case 14: Tell(RM_STREAM_DOWNLOAD_OVER, "RM_STREAM_DOWNLOAD_OVER"); break;
        case 15:
        case RM_REPORT_BASIC_REFUSED:
        case RM_REPORT_CHALLENGE_UNUSABLE:
            Tell(RM_SESSION_AUTH_FALIED, "RM_SESSION_AUTH_FALIED");
            break;
        default:
            // Passed to the application with its number unchanged, so 203 arrives as 203. Reports
            // that match no case and lie outside this range are logged and go no further.
            if (ulReport >= 200 && ulReport < 200 + RM_ERRORINFO_ROWS) {
                RM_LOG(2, "RM_StateReport, Session[S%03d] Error State Report[%d].", iNo,
                       static_cast<int>(ulReport));
                if (pfn != nullptr) pfn(ulSessionNo, ulReport);
            } else {
                RM_LOG(2, "RM_StateReport, Session[S%03d] Error State Report[%d].", iNo,
                       static_cast<int>(ulReport));
            }
            break;
    }
}

// Builds the client in the order its parts depend on each other: records, events and locks, then
// the callbacks, then the engine, and last the receiver thread. A failure on the way takes the
// earlier steps back and lowers the count, so a new init can be tried.
u32 VORN_RM_Init(u64 ulMaxSession, RM_STATE_FN pfnState, RM_DATA_FN pfnData, RM_DATA_FN pfnJpeg,
                 RM_LOG_FN pfnLog) {
    const tagRmProfileS &P = RM_GetProfile();
    if (ulMaxSession == 0 || ulMaxSession > P.ulMaxSessionLimit) {
        if (pfnLog != nullptr)
            pfnLog(5, __FILE__, __LINE__, "VORN_RM_Init, Invalid MaxSession[%ld], Init Failed.",
                   static_cast<long>(ulMaxSession));
        return P.ulErrParam;
    }
    // A repeated init fills in callbacks that are still null and replaces none that are set; its
    // session limit and log function are not used. It returns ulErrInitAgain yet stays counted, so
    // it needs a VORN_RM_Cleanup of its own.
    if (++Cli().ulInitCount > 1) {
        RM_STATE_FN pfnNullState = nullptr;
        RM_DATA_FN pfnNullData = nullptr, pfnNullJpeg = nullptr;
        if (pfnState != nullptr) Cli().pfnState.compare_exchange_strong(pfnNullState, pfnState);
        if (pfnData != nullptr) Cli().pfnData.compare_exchange_strong(pfnNullData, pfnData);
        if (pfnJpeg != nullptr) Cli().pfnJpeg.compare_exchange_strong(pfnNullJpeg, pfnJpeg);
        return P.ulErrInitAgain;
    }
    Cli().ulMaxSession = ulMaxSession;
    Cli().pfnLog = pfnLog != nullptr ? pfnLog : NoLog;
    RM_SetLogFunc(Cli().pfnLog);
    // The parentheses zero the plain fields of each record, and nothrow makes the null test below
    // meaningful.
    Cli().gpstSyncInfo = new (std::nothrow) tagRmSyncInfoS[ulMaxSession]();
    if (Cli().gpstSyncInfo == nullptr) {
        RM_LOG(5, "VORN_RM_Init, Failed to Malloc gpstSyncInfo.");
        --Cli().ulInitCount;
        return P.ulErrNoMem;
    }
    Cli().pIfLocks.reset(new std::mutex[ulMaxSession]);
    Cli().pPushLocks.reset(new std::mutex[ulMaxSession]);
    const unsigned long ulNow = static_cast<unsigned long>(time(nullptr));
    for (u64 i = 0; i < ulMaxSession; ++i) {
        tagRmSyncInfoS *pst = &Cli().gpstSyncInfo[i];
        snprintf(pst->szEventName, sizeof(pst->szEventName), "phCallSyncEvent%10lu_%03lu", ulNow,
                 static_cast<unsigned long>(i));
        pst->hSyncEvent = RM_CreateSyncEvent(pst);
        // A failed event is logged and the init goes on. Calls on that session then get a failed
        // wait at once, because RM_WaitSyncEvent returns ulErrFail for a null handle.
        if (pst->hSyncEvent == nullptr)
            RM_LOG(5, "VORN_RM_Init, CreateEvent Failed In Count[%d], Error:[%d].",
                   static_cast<int>(i), errno);
        pst->pcTcpDataBuf = nullptr;
        // Zero would not do as "no socket": 0 is a valid descriptor, and CloseSock would close it.
        pst->hTcpDataSocket = -1;
        pst->pPushLock = &Cli().pPushLocks[i];
    }
    // Stored before the engine starts, so its first report or packet already finds them.
    Cli().pfnState = pfnState;
    Cli().pfnData = pfnData;
    Cli().pfnJpeg = pfnJpeg;
    // The engine gets this file's own functions and not the application's, so reports can be
    // steered to a waiting call first.
    const u32 ulRet = RM_Init(ulMaxSession, RM_StateReport, MediaForward, Cli().pfnLog);
    // For failures after the records exist. The receiver thread must not be running, and an engine
    // that was started has to be cleaned up first, because both work on the records freed here.
    auto Undo = [&]() {
        for (u64 i = 0; i < ulMaxSession; ++i) RM_CloseSyncEvent(&Cli().gpstSyncInfo[i]);
        delete[] Cli().gpstSyncInfo;
        Cli().gpstSyncInfo = nullptr;
        Cli().pIfLocks.reset();
        Cli().pPushLocks.reset();
        Cli().ulMaxSession = 0;
        --Cli().ulInitCount;
    };
    if (ulRet != P.ulOk) {
        RM_LOG(5, "VORN_RM_Init, RM_Init Failed, Error:[%ld].", static_cast<long>(ulRet));
        Undo();
        return ulRet;
    }
    // The player talks back through its own client only.
    const bool bTalker = RM_CurrentInstance() == RM_INSTANCE_PLAYER;
    if (bTalker) Player_SetTalkSender(RM_TalkSend);
    // Set before the thread is created: its loop tests the flag first and would end at once if it
    // still read 0.
    Cli().bTcpRun = 1;
    Cli().ghTcpDataRecvThread =
        JQR_CreateThread(RM_TcpDataRcvProc, nullptr, JQR_THREAD_JOINABLE, 0);
    if (Cli().ghTcpDataRecvThread == nullptr) {
        RM_LOG(5, "VORN_RM_Init, Create Tcp Data Recv Thread Failed.");
        // Undone in reverse order: the talk sender is withdrawn and the engine cleaned up before
        // Undo frees the records that RM_StateReport writes to.
        Cli().bTcpRun = 0;
        if (bTalker) Player_SetTalkSender(nullptr);
        RM_Cleanup();
        Undo();
        return P.ulErrThread;
    }
    RM_LOG(2, "VORN_RM_Init Success, MaxSession:[%ld].", static_cast<long>(ulMaxSession));
    return P.ulOk;
}

// Without a matching init it does nothing, and with several inits outstanding it just counts down.
// The last one stops the receiver, then the engine, and frees the records after both.
void VORN_RM_Cleanup() {
    if (Cli().ulInitCount.load() == 0) return;
    if (--Cli().ulInitCount > 0) return;
    // Cleared before the wake, so a receiver sleeping without sockets sees the stop at once. One
    // that is inside select notices it when its half second runs out.
    Cli().bTcpRun = 0;
    WakeTcpReceiver();
    RM_LOG(2, "VORN_RM_Cleanup,JQR_CloseTread ghTcpDataRecvThread Code[%d].",
           JQR_CloseTread(&Cli().ghTcpDataRecvThread, 2000));
    if (RM_CurrentInstance() == RM_INSTANCE_PLAYER) Player_SetTalkSender(nullptr);
    // Comes before the records are freed, since the engine holds RM_StateReport, which reads and
    // writes them.
    RM_Cleanup();
    for (u64 i = 0; i < Cli().ulMaxSession; ++i) {
        tagRmSyncInfoS *pst = &Cli().gpstSyncInfo[i];
        RM_CloseSyncEvent(pst);
        CloseSock(&pst->hTcpDataSocket);
        free(pst->pcTcpDataBuf);
        pst->pcTcpDataBuf = nullptr;
    }
    free(Cli().gpcTcpDataMidBuf);
    Cli().gpcTcpDataMidBuf = nullptr;
    Cli().ulMidCap = 0;
    delete[] Cli().gpstSyncInfo;
    Cli().gpstSyncInfo = nullptr;
    Cli().pIfLocks.reset();
    Cli().pPushLocks.reset();
    // Reset after the loop above, which still needs it as its bound.
    Cli().ulMaxSession = 0;
    Cli().pfnState = nullptr;
    Cli().pfnData = nullptr;
    Cli().pfnJpeg = nullptr;
    RM_LOG(2, "VORN_RM_Cleanup Success.");
}

u32 VORN_RM_GetSpareSessionNo(u64 *pulSession) {
    const tagRmProfileS &P = RM_GetProfile();
    if (pulSession == nullptr) return P.ulErrParam;
    const u32 ulRet = RM_GetSpareSessionNo(pulSession);
    if (ulRet != P.ulOk) {
        RM_LOG(4, "VORN_RM_GetSpareSessionNo Failed, RTSP Session Full.");
        // Whatever the reason, a failed search is returned as ulErrNoSession.
        return P.ulErrNoSession;
    }
    RM_LOG(2, "Get VORN_RM_GetSpareSessionNo Done=%ld, Space Session Num[%ld].",
           static_cast<long>(P.ulOk), static_cast<long>(*pulSession));
    return P.ulOk;
}

// Starts a stream and returns when the engine reports it playing, reports a failure or the time
// runs out. A session number of all ones asks for a free session. The two output arguments are
// written on success only, so a caller must not read them after an error.
u32 VORN_RM_StartStreamV2(u64 ulSession, const char *pcUrl, u32 ulStreamMode, const char *pcDestIP,
                          u16 usPort, u16 usJpegPort, u32 ulKeepAliveMode, u32 enScale, i64 tiBegin,
                          i64 tiEnd, u64, RM_DATA_FN pfnData, u32 ulStartMethod, u64 *pulSessionOut,
                          char *pcSessionIdOut) {
    const tagRmProfileS &P = RM_GetProfile();
    if (pcUrl == nullptr || pcDestIP == nullptr || pulSessionOut == nullptr ||
        pcSessionIdOut == nullptr) {
        RM_LOG(4, "Session[S%03d] VORN_RM_StartStreamV2, Invalid NULL Param.", No(ulSession));
        return P.ulErrParam;
    }
    // The top two bits of the 16-bit mode are looked at together: 0x4001 is refused, while 0x0001,
    // 0x8001 and 0xC001 pass.
    if ((ulStreamMode & 0xC000) == 0x4000) {
        RM_LOG(4, "VORN_RM_StartStreamV2 Failed, Stream mode not support: 0x%x", ulStreamMode);
        return P.ulErrParam;
    }
    if (Cli().gpstSyncInfo == nullptr) return P.ulErrParam;
    if (ulSession == static_cast<u64>(-1)) {
        if (RM_GetSpareSessionNo(&ulSession) != P.ulOk) {
            RM_LOG(4, "VORN_RM_StartStreamV2 Failed, RTSP Session Full.");
            return P.ulErrNoSession;
        }
    } else if (ulSession >= Cli().ulMaxSession) {
        RM_LOG(4, "VORN_RM_StartStreamV2, Invalid Session Num: [%ld].",
               static_cast<long>(ulSession));
        return P.ulErrParam;
    }
    // Two limits: the table's size keeps the read of g_afRmScale inside the array, and the profile
    // may allow fewer entries than the table has.
    if (enScale >= RM_SCALE_COUNT || enScale >= P.ulScaleCount) return P.ulErrParam;
    const int iNo = No(ulSession);
    tagRmSyncInfoS *pst = &Cli().gpstSyncInfo[ulSession];
    pst->ulSessionNo = ulSession;
    BeginWait(pst);
    // Removes what the session's previous stream left behind. An old RM_REPORT_OVER would
    // otherwise make a later play call return early.
    pst->enReportState = 0;
    RM_LOG(2, "Session[S%03d] VORN_RM_StartStreamV2 info, Get new session for RTSP.", iNo);
    // Drops the two top bits and keeps the type, so 0x8004 gives 4. Types 4 and 5 need the push
    // listener.
    const u32 ulType = ulStreamMode & 0x3FFF;
    if (ulType == 4 || ulType == 5) {
        RM_LOG(2, "VORN_RM_StartStreamV2, Session[S%03d] Jpeg Send To LocalMachine[%d].", iNo,
               usJpegPort);
        // The listener is opened before the engine starts the session, so it is ready when the
        // device begins to push. If it cannot be opened, the engine is not asked at all.
        const u32 ulRet = RM_InitTcpRecv(usJpegPort, pcUrl, pst);
        if (ulRet != P.ulOk) {
            RM_LOG(4, "VORN_RM_StartStreamV2, Session[S%03d] Init Tcp Recv Failed, Dest:[%s:[%d].",
                   iNo, pcDestIP, usJpegPort);
            pst->bWaitReport = 0;
            return ulRet;
        }
    }
    // A separate copy, cut to 255 characters, because VORN_RM_DeleteUserAndPass edits its argument
    // in place. The engine still gets the caller's own URL.
    char szLogUrl[RM_URL_LEN];
    snprintf(szLogUrl, sizeof(szLogUrl), "%.255s", pcUrl);
    VORN_RM_DeleteUserAndPass(szLogUrl);
    // The permission set by VORN_RM_SetPlainBasic is read and cleared in one step, so it counts
    // for this start and not for the next.
    u32 ulRet = RM_CreateStreamTaskEx(ulSession, pcUrl, ulStreamMode, pcDestIP, usPort, tiBegin,
                                      tiEnd, ulKeepAliveMode, g_afRmScale[enScale], pfnData,
                                      ulStartMethod, pst->bPlainBasicNext.exchange(0));
    if (ulRet != P.ulOk) {
        RM_LOG(4,
               "VORN_RM_StartStreamV2, Session[S%03d] Create Stream Task[%s] Failed, Error:[%ld].",
               iNo, szLogUrl, static_cast<long>(ulRet));
        // A session already running keeps its JPEG push.
        if (ulRet != P.ulErrBusy) RM_UnInitTcpRecv(pst);
        pst->bWaitReport = 0;
        return ulRet;
    }
    bool bTimedOut = false;
    // Also used up by this start. The budget can shorten the wait but not lengthen it: if
    // ulStartWaitMs were 10000, a budget of 3000 would give 3000, while 0 or 20000 would both give
    // 10000.
    const u32 ulBudget = pst->ulStartBudgetMs.exchange(0);
    const u32 ulWait = ulBudget != 0 && ulBudget < P.ulStartWaitMs ? ulBudget : P.ulStartWaitMs;
    SyncCall(ulSession, pst, ulWait, &bTimedOut);
    if (bTimedOut) {
        RM_LOG(4, "VORN_RM_StartStreamV2, Session[S%03d] Wait Timeout, Overtime[%d ms].", iNo,
               static_cast<int>(ulWait));
        // The caller is about to be told that the start failed, so the connection must not live on
        // behind its back.
        RM_DestroySocket(ulSession);
    }
    if (!bTimedOut && pst->enReportState == RM_REPORT_PLAYING) {
        RM_LOG(2, "Session[S%03d] VORN_RM_StartStreamV2 Success, Type:[0x%x].", iNo, ulStreamMode);
        *pulSessionOut = ulSession;
        // Made an empty string first, as the result of RM_GetCurSessionID is not looked at.
        pcSessionIdOut[0] = '\0';
        RM_GetCurSessionID(ulSession, pcSessionIdOut);
        ulRet = P.ulOk;
    } else {
        // A report that came after the wait gave up does not count: the
        // session is gone.
        const u32 enState = bTimedOut ? RM_REPORT_TIMEOUT : pst->enReportState.load();
        // The result below is taken from the local enState, so the record can be reset without
        // losing the reason for the failure.
        if (bTimedOut) pst->enReportState = 0;
        ulRet = RM_ReportToResult(enState);
        RM_LOG(2, "Session[S%03d] VORN_RM_StartStreamV2 Failed, State:[%d], Return:[%ld].", iNo,
               static_cast<int>(enState), static_cast<long>(ulRet));
        // Comes after the state has been read, because the release sets it to 0.
        RM_UnInitTcpRecv(pst);
    }
    pst->bWaitReport = 0;
    RM_LOG(2,
           "Session[S%03d] VORN_RM_StartStreamV2 Done=%ld, URL:(%s), Type:[0x%x], Dest[%s:%d], "
           "Speed:[%d], Time[%d-%d].",
           iNo, static_cast<long>(ulRet), szLogUrl, ulStreamMode, pcDestIP, usJpegPort,
           static_cast<int>(enScale), static_cast<int>(tiBegin), static_cast<int>(tiEnd));
    return ulRet;
}

// Has to be called before the start it is meant for; that start clears the setting again when it
// hands it to the engine.
u32 VORN_RM_SetPlainBasic(u64 ulSession, u32 bAllow) {
    const tagRmProfileS &P = RM_GetProfile();
    if (!Valid(ulSession)) return P.ulErrParam;
    Cli().gpstSyncInfo[ulSession].bPlainBasicNext = bAllow != 0 ? 1 : 0;
    return P.ulOk;
}

// Limits the wait of the next start in milliseconds and is cleared by it. Zero means the profile's
// normal wait.
u32 VORN_RM_SetStartWait(u64 ulSession, u32 ulMs) {
    const tagRmProfileS &P = RM_GetProfile();
    if (!Valid(ulSession)) return P.ulErrParam;
    Cli().gpstSyncInfo[ulSession].ulStartBudgetMs = ulMs;
    return P.ulOk;
}

// Safe to repeat from the caller's view: when neither the record nor the engine shows a live
// session, nothing is sent and no wait takes place. The push receiver is released in that case
// too.
u32 VORN_RM_StopStream(u64 ulSession) {
    const tagRmProfileS &P = RM_GetProfile();
    if (!Valid(ulSession)) {
        RM_LOG(4, "VORN_RM_StopStream, Invalid Session Num:[%ld].", static_cast<long>(ulSession));
        return P.ulErrParam;
    }
    const int iNo = No(ulSession);
    tagRmSyncInfoS *pst = &Cli().gpstSyncInfo[ulSession];
    std::lock_guard<std::mutex> lock(Cli().pIfLocks[ulSession]);
    BeginWait(pst);
    // The record's report alone does not say the session is gone: an error
    // announce is reported like a closed session while the engine keeps the
    // session and its keep-alive going, so its own state counts as well.
    tagRtspSessionS *pstSess = RM_GetSession(ulSession);
    // Read atomically because the engine may change it from another thread. A session without an
    // engine record counts as idle, state 0.
    const u32 enEngineState =
        pstSess != nullptr ? __atomic_load_n(&pstSess->enSessionState, __ATOMIC_ACQUIRE) : 0;
    if (pst->enReportState != 0 || enEngineState != 0) {
        const u32 ulRet = RM_DestroyStreamTask(ulSession);
        if (ulRet != P.ulOk) {
            RM_LOG(4, "VORN_RM_StopStream, Session[S%03d] Destory Stream Failed, Error:[%ld].", iNo,
                   static_cast<long>(ulRet));
            pst->bWaitReport = 0;
            return ulRet;
        }
        bool bTimedOut = false;
        SyncCall(ulSession, pst, P.ulStopWaitMs, &bTimedOut);
        if (bTimedOut)
            RM_LOG(4, "VORN_RM_StopStream, Session[S%03d] Wait Timeout, Overtime[%d ms].", iNo,
                   static_cast<int>(P.ulStopWaitMs));
    }
    u32 ulRet = P.ulOk;
    // Zero is the state of a stopped session and counts as success. Other values are translated
    // like any failed call, so a state left over when the wait runs out shows up in the result.
    if (pst->enReportState != 0) {
        ulRet = RM_ReportToResult(pst->enReportState);
        RM_LOG(4, "Session[S%03d] Stop Stream Failed, State:[%d], Return[%ld].", iNo,
               static_cast<int>(pst->enReportState), static_cast<long>(ulRet));
    }
    // Placed after the result is worked out, since it clears enReportState.
    RM_UnInitTcpRecv(pst);
    pst->bWaitReport = 0;
    RM_LOG(2, "Session[S%03d] VORN_RM_StopStream Done=%ld.", iNo, static_cast<long>(ulRet));
    return ulRet;
}

// Same course as a play call, but success is RM_REPORT_PAUSED, and a busy engine is returned as an
// error here, whereas ModePlayStream turns it into ulOk.
u32 VORN_RM_PauseStream(u64 ulSession) {
    const tagRmProfileS &P = RM_GetProfile();
    if (!Valid(ulSession)) {
        RM_LOG(4, "VORN_RM_PauseStream, Invalid Session Num:[%ld].", static_cast<long>(ulSession));
        return P.ulErrParam;
    }
    const int iNo = No(ulSession);
    tagRmSyncInfoS *pst = &Cli().gpstSyncInfo[ulSession];
    std::lock_guard<std::mutex> lock(Cli().pIfLocks[ulSession]);
    BeginWait(pst);
    // The second argument selects the action: 1 for pause, 0 in ModePlayStream for play. Scale and
    // time are passed as 0.
    u32 ulRet = RM_ControlStream(ulSession, 1, 0, 0);
    if (ulRet != P.ulOk) {
        RM_LOG(4, "Session[S%03d] Pause Stream Task Failed, Error[%ld].", iNo,
               static_cast<long>(ulRet));
        pst->bWaitReport = 0;
        return ulRet;
    }
    bool bTimedOut = false;
    SyncCall(ulSession, pst, P.ulStartWaitMs, &bTimedOut);
    if (bTimedOut)
        RM_LOG(4, "VORN_RM_PauseStream, Session[S%03d] Wait Timeout, Overtime[%d ms].", iNo,
               static_cast<int>(P.ulStartWaitMs));
    if (!bTimedOut && pst->enReportState == RM_REPORT_PAUSED) {
        RM_LOG(2, "VORN_RM_PauseStream, Session[S%03d] Pause Stream Success.", iNo);
        ulRet = P.ulOk;
    } else {
        // A timeout gives ulErrFail here and not ulErrTimeout, and the record keeps its older
        // state.
        ulRet = bTimedOut ? P.ulErrFail : RM_ReportToResult(pst->enReportState);
        RM_LOG(4, "Session[S%03d] Pause Stream Task Failed, State[%d], Error[%ld].", iNo,
               static_cast<int>(pst->enReportState), static_cast<long>(ulRet));
    }
    pst->bWaitReport = 0;
    RM_LOG(2, "Session[S%03d] VORN_RM_PauseStream Done=%ld.", iNo, static_cast<long>(ulRet));
    return ulRet;
}

// Checks the scale index and leaves the check of the session number to ModePlayStream. The time
// goes out as 0.
u32 VORN_RM_PlayStream(u64 ulSession, u32 enScale) {
    const tagRmProfileS &P = RM_GetProfile();
    if (enScale >= RM_SCALE_COUNT || enScale >= P.ulScaleCount) {
        RM_LOG(4, "VORN_RM_PlayStream, Session[S%03d] Set Invalid enScale: [%d].", No(ulSession),
               static_cast<int>(enScale));
        return P.ulErrParam;
    }
    const u32 ulRet = ModePlayStream(ulSession, 0, g_afRmScale[enScale]);
    RM_LOG(2, "Session[S%03d] VORN_RM_PlayStream Done=%ld, enScale[%d].", No(ulSession),
           static_cast<long>(ulRet), static_cast<int>(enScale));
    return ulRet;
}

// Moves to a time without naming a speed: the scale goes to the engine as 0.
u32 VORN_RM_SetPlayTime(u64 ulSession, i64 tiPlayTime) {
    const u32 ulRet = ModePlayStream(ulSession, tiPlayTime, 0);
    RM_LOG(2, "Session[S%03d] VORN_RM_SetPlayTime Done=%ld, Time:[%ld].", No(ulSession),
           static_cast<long>(ulRet), static_cast<long>(tiPlayTime));
    return ulRet;
}

u32 VORN_RM_PlayStreamWithTime(u64 ulSession, u32 enScale, i64 tiPlayTime) {
    const tagRmProfileS &P = RM_GetProfile();
    if (enScale >= RM_SCALE_COUNT || enScale >= P.ulScaleCount) {
        RM_LOG(4, "VORN_RM_PlayStreamWithTime, Session[S%03d] Set Invalid enScale: [%d].",
               No(ulSession), static_cast<int>(enScale));
        return P.ulErrParam;
    }
    const u32 ulRet = ModePlayStream(ulSession, tiPlayTime, g_afRmScale[enScale]);
    RM_LOG(2, "Session[S%03d] VORN_RM_PlayStreamWithTime Done=%ld, enScale:[%d], Time:[%ld].",
           No(ulSession), static_cast<long>(ulRet), static_cast<int>(enScale),
           static_cast<long>(tiPlayTime));
    return ulRet;
}

u32 VORN_RM_SetStreamOneframe(u64 ulSession, u32 bForward) {
    // The time of -1 goes with the untimed step; the timed call below passes the caller's time and
    // fixes the direction at 1.
    return OneFrame(ulSession, bForward, -1, false);
}

u32 VORN_RM_SetStreamOneframeWithTime(u64 ulSession, i64 tiPlayTime) {
    return OneFrame(ulSession, 1, tiPlayTime, true);
}

u32 VORN_RM_SetPassword(u64 ulSession, const char *pcPassword) {
    const tagRmProfileS &P = RM_GetProfile();
    if (pcPassword == nullptr) {
        RM_LOG(4, "Session[S%03d] VORN_RM_SetPassword, Invalid Password Param.", No(ulSession));
        return P.ulErrParam;
    }
    return RM_SetPassword(ulSession, pcPassword);
}

u32 VORN_RM_GetSendSocket(u64 ulSession, u64 *pulSocket) {
    return RM_GetSendSocket(ulSession, pulSocket);
}

// The address buffer is required, while the log line below allows for either port pointer being
// null. The address is logged after success only, because the buffer may hold nothing readable
// otherwise.
u32 VORN_RM_GetPortWithIP(u64 ulSession, u16 *pusRtpPort, u16 *pusRtcpPort, char *pcSourceIP) {
    const tagRmProfileS &P = RM_GetProfile();
    if (pcSourceIP == nullptr) return P.ulErrParam;
    const u32 ulRet = RM_GetPortWithIP(ulSession, pusRtpPort, pusRtcpPort, pcSourceIP);
    RM_LOG(
        2,
        "Session[S%03d] VORN_RM_GetPortWithIP Done=%ld, PortS:[%d], PortS:[%d], SourceAdrr:(%s).",
        No(ulSession), static_cast<long>(ulRet), pusRtpPort ? *pusRtpPort : 0,
        pusRtcpPort ? *pusRtcpPort : 0, ulRet == P.ulOk ? pcSourceIP : "");
    return ulRet;
}

u32 VORN_RM_SetSetupCallBack(RM_SETUP_FN pfnSetup) {
    RM_SetSetupFunc(pfnSetup);
    return RM_GetProfile().ulOk;
}

u32 VORN_RM_GetServerRtpPorts(u64 ulSession, u16 *pusPorts, u32 *pulNum) {
    const tagRmProfileS &P = RM_GetProfile();
    const u32 ulRet = RM_GetServerRtpPorts(ulSession, pusPorts, pulNum);
    // The outputs are read only when the call succeeded, and the second port only when more than
    // one was returned; with one track pusPorts[1] need not have been written.
    RM_LOG(2,
           "Session[S%03d] VORN_RM_GetServerRtpPorts Done=%ld, Num:[%d], PortS:[%d], PortS:[%d].",
           No(ulSession), static_cast<long>(ulRet), ulRet == P.ulOk ? static_cast<int>(*pulNum) : 0,
           ulRet == P.ulOk ? pusPorts[0] : 0, ulRet == P.ulOk && *pulNum > 1 ? pusPorts[1] : 0);
    return ulRet;
}

u32 VORN_RM_GetTrackSsrcs(u64 ulSession, u32 *pulSsrcs, u32 *pulNum) {
    const tagRmProfileS &P = RM_GetProfile();
    const u32 ulRet = RM_GetTrackSsrcs(ulSession, pulSsrcs, pulNum);
    RM_LOG(2, "Session[S%03d] VORN_RM_GetTrackSsrcs Done=%ld, Num:[%d].", No(ulSession),
           static_cast<long>(ulRet), ulRet == P.ulOk ? static_cast<int>(*pulNum) : 0);
    return ulRet;
}

u32 VORN_RM_WatchMedia(u64 ulSession) {
    const u32 ulRet = RM_WatchMedia(ulSession);
    RM_LOG(2, "Session[S%03d] VORN_RM_WatchMedia Done=%ld.", No(ulSession),
           static_cast<long>(ulRet));
    return ulRet;
}

void VORN_RM_NoteMedia(u64 ulSession) { RM_NoteMedia(ulSession); }

// On entry *pulNum is the room in pstPayload, on success it becomes the number of entries written.
// With room for 1 and 2 entries present, the call returns ulErrParam and leaves the array and the
// count as they were.
u32 VORN_RM_GetPayloadType(u64 ulSession, u64 *pulNum, tagRmPayloadTypeS *pstPayload) {
    const tagRmProfileS &P = RM_GetProfile();
    const int iNo = No(ulSession);
    if (pstPayload == nullptr || pulNum == nullptr) {
        RM_LOG(4, "Session[S%03d] VORN_RM_GetPayloadType, Invalid PayloadType Param.", iNo);
        return P.ulErrParam;
    }
    RM_PAYLOAD_S astEntries[2] = {};
    u64 ulCount = 0;
    const u32 ulRet = RM_GetPayloadType(ulSession, &ulCount, astEntries);
    if (ulRet != P.ulOk) {
        RM_LOG(4, "Session[S%03d] VORN_RM_GetPayloadType Failed, Error: [%ld].", iNo,
               static_cast<long>(ulRet));
        return ulRet;
    }
    if (*pulNum < ulCount) {
        RM_LOG(4, "Session[S%03d] VORN_RM_GetPayloadType, Invalid pulNum: [%ld].", iNo,
               static_cast<long>(*pulNum));
        return P.ulErrParam;
    }
    // Entries are taken in order from the session's non-empty slots.
    u64 ulOut = 0;
    for (u32 i = 0; i < 2 && ulOut < ulCount; ++i) {
        // Empty slots leave no gap in the output: if slot 0 is empty and slot 1 is used, the entry
        // lands in pstPayload[0].
        if (astEntries[i].lCodec == 0) continue;
        tagRmPayloadTypeS &d = pstPayload[ulOut++];
        d.ucPayloadType = astEntries[i].ucPayloadType;
        d.ulClockRate = static_cast<u64>(astEntries[i].lClockRate);
        // Two ranges of codec numbers are passed through unchanged. Another number becomes
        // RM_MEDIA_UNKNOWN, but the entry is still returned with its payload type and clock rate.
        if ((astEntries[i].lCodec >= 1 && astEntries[i].lCodec <= 9) ||
            (astEntries[i].lCodec >= RM_MEDIA_AAC_LATM &&
             astEntries[i].lCodec <= RM_MEDIA_AUDIO_UNKNOWN)) {
            d.enCodecType = static_cast<u32>(astEntries[i].lCodec);
        } else {
            d.enCodecType = RM_MEDIA_UNKNOWN;
            RM_LOG(3, "Session[S%03d] VORN_RM_GetPayloadType, Unknow Stream Type[%ld].", iNo,
                   static_cast<long>(astEntries[i].lCodec));
        }
    }
    *pulNum = ulCount;
    RM_LOG(2, "Session[S%03d] VORN_RM_GetPayloadType Done=%ld, pulNum:[%d].", iNo,
           static_cast<long>(P.ulOk), static_cast<int>(ulCount));
    return P.ulOk;
}

u32 VORN_RM_GetAudioInfo(u64 ulSession, u8 *pstAudioInfo) {
    const tagRmProfileS &P = RM_GetProfile();
    const int iNo = No(ulSession);
    if (pstAudioInfo == nullptr) {
        RM_LOG(4, "Session[S%03d] VORN_RM_GetAudioInfo, Invalid pstAudioInfo Param.", iNo);
        return P.ulErrParam;
    }
    const u32 ulRet = RM_GetAudioInfo(ulSession, pstAudioInfo);
    if (ulRet != P.ulOk) {
        RM_LOG(4, "Session[S%03d] VORN_RM_GetAudioInfo Failed, Error: [%ld].", iNo,
               static_cast<long>(ulRet));
        // Each engine failure is returned as this one code; the engine's own code is found in the
        // log line above.
        return P.ulErrNoMem;
    }
    RM_LOG(2, "Session[S%03d] VORN_RM_GetAudioInfo Done=%ld.", iNo, static_cast<long>(P.ulOk));
    return P.ulOk;
}

u32 VORN_RM_GetVideoParamSets(u64 ulSession, u8 *pucOut, u32 *pulLen) {
    const tagRmProfileS &P = RM_GetProfile();
    const u32 ulRet = RM_GetVideoParamSets(ulSession, pucOut, pulLen);
    if (ulRet != P.ulOk) {
        RM_LOG(4, "Session[S%03d] VORN_RM_GetVideoParamSets Failed, Error: [%ld].", No(ulSession),
               static_cast<long>(ulRet));
    }
    return ulRet;
}

// A function type other than 0 is not an error: the call returns ulOk with bSupport 0, so callers
// must read the field and not just the result.
u32 VORN_RM_IsSupport(u64 ulSession, tagRmFuncInfoS *pstFuncInfo) {
    const tagRmProfileS &P = RM_GetProfile();
    const int iNo = No(ulSession);
    if (pstFuncInfo == nullptr) {
        RM_LOG(4, "Session[S%03d] VORN_RM_IsSupport, Invalid FuncInfo Param.", iNo);
        return P.ulErrParam;
    }
    if (pstFuncInfo->enFuncType == 0) {
        pstFuncInfo->bSupport = RM_IsSupportScrambling(ulSession);
    } else {
        RM_LOG(3, "VORN_RM_IsSupport, Session[S%03d] Unknown Type[%d].", iNo,
               static_cast<int>(pstFuncInfo->enFuncType));
        pstFuncInfo->bSupport = 0;
    }
    RM_LOG(2, "VORN_RM_IsSupport Done=%ld, Session[S%03d] Fun Type[%d].", static_cast<long>(P.ulOk),
           iNo, static_cast<int>(pstFuncInfo->enFuncType));
    return P.ulOk;
}

// Removes the login from the caller's buffer in place. After the scheme, "user:pw@cam/live"
// becomes "cam/live"; "cam:554/live" has no '@' and stays as it is with ulOk. Text without a colon
// after the scheme returns ulErrParam unchanged.
u32 VORN_RM_DeleteUserAndPass(char *pcUrl) {
    const tagRmProfileS &P = RM_GetProfile();
    if (pcUrl == nullptr) return P.ulErrParam;
    const size_t ulLen = strlen(pcUrl);
    const char *pcColon = ulLen >= P.ulMinUrlLen && strncasecmp(pcUrl, "rtsp://", 7) == 0
                              ? strchr(pcUrl + 7, ':')
                              : nullptr;
    if (pcColon == nullptr) {
        RM_LOG(4, "VORN_RM_DeleteUserAndPass, Invalid URL:(%s).", pcUrl);
        return P.ulErrParam;
    }
    // Searched from the end, so a password that contains '@' goes completely: "user:p@ss@cam/live"
    // becomes "cam/live".
    const char *pcAt = strrchr(pcColon, '@');
    if (pcAt == nullptr) {
        RM_LOG(3, "VORN_RM_DeleteUserAndPass, No User And Password In URL:(%s).", pcUrl);
        return P.ulOk;
    }
    // Source and target overlap inside pcUrl, so the rest goes through a buffer of its own. It is
    // cut at 248 characters, and the result is not longer than the input, so it fits where the old
    // text was.
    char szHost[249];
    snprintf(szHost, sizeof(szHost), "%s", pcAt + 1);
    memcpy(pcUrl + 7, szHost, strlen(szHost) + 1);
    return P.ulOk;
}

// ---- JPEG push --------------------------------------------------------------

void RM_JpegDataForward(u64 ulSessionNo, const char *pcData, u32 ulLen) {
    // Runs on the receiver thread with the session's push lock and mtxMid held. A callback that
    // stops or starts a push from here would wait for a lock its own thread holds. The data lies
    // in the receive buffer, which is reused afterwards, so it must be copied if needed later.
    RM_DATA_FN pfn = Cli().pfnJpeg.load();
    if (pfn != nullptr) pfn(ulSessionNo, pcData, ulLen);
}

// Opens the listener for one session's push. Everything is prepared outside the push lock and put
// into the record at the very end, so a failure leaves the record as it was. The URL serves just
// to choose between IPv4 and IPv6; the socket is bound to any local address.
u32 RM_InitTcpRecv(u16 usPort, const char *pcUrl, tagRmSyncInfoS *pstSync) {
    const tagRmProfileS &P = RM_GetProfile();
    if (pcUrl == nullptr || pstSync == nullptr) return P.ulErrParam;
    char szUrl[RM_URL_LEN];
    snprintf(szUrl, sizeof(szUrl), "%.255s", pcUrl);
    RetrieveUserAndPass(szUrl, nullptr);
    // Host of the URL, without port and path.
    const char *pcHost = strncasecmp(szUrl, "rtsp://", 7) == 0 ? szUrl + 7 : szUrl;
    const char *pcAt = strrchr(pcHost, '@');
    if (pcAt != nullptr) pcHost = pcAt + 1;
    char szHost[RM_URL_LEN] = "";
    // Colons inside brackets belong to an IPv6 address, so the host ends at the closing bracket.
    // Otherwise it ends at the first ':' or '/', and "cam:554/live" gives "cam". An opening
    // bracket without a closing one leaves the host empty, which is refused below.
    if (*pcHost == '[') {
        const char *pcEnd = strchr(pcHost, ']');
        if (pcEnd != nullptr)
            snprintf(szHost, sizeof(szHost), "%.*s", static_cast<int>(pcEnd - pcHost - 1),
                     pcHost + 1);
    } else {
        size_t n = strcspn(pcHost, ":/");
        snprintf(szHost, sizeof(szHost), "%.*s", static_cast<int>(n), pcHost);
    }
    int iFamily;
    in_addr st4;
    in6_addr st6;
    if (inet_pton(AF_INET, szHost, &st4) == 1) {
        iFamily = AF_INET;
    } else if (inet_pton(AF_INET6, szHost, &st6) == 1) {
        iFamily = AF_INET6;
    } else {
        addrinfo stHints = {}, *pstRes = nullptr;
        // Names are looked up for IPv4 only, so a named host gets an IPv4 listener. The address
        // found is not used; what counts is that the name can be resolved.
        stHints.ai_family = AF_INET;
        if (szHost[0] == '\0' || getaddrinfo(szHost, nullptr, &stHints, &pstRes) != 0 ||
            pstRes == nullptr) {
            char szMasked[RM_URL_LEN + 8];
            RM_MaskUrl(pcUrl, szMasked, sizeof(szMasked));
            RM_LOG(4, "RM_InitTcpRecv, Can't parse url:(%s).", szMasked);
            return P.ulErrParam;
        }
        freeaddrinfo(pstRes);
        iFamily = AF_INET;
        RM_LOG(2, "RM_InitTcpRecv, Domain(%s) to ipv4.", szHost);
    }
    {
        // Two sessions may start at the same moment, so the scratch buffer is created under its
        // lock. It is made by the first push and lives until the client is cleaned up.
        std::lock_guard<std::mutex> lock(Cli().mtxMid);
        if (Cli().gpcTcpDataMidBuf == nullptr) {
            Cli().gpcTcpDataMidBuf = static_cast<char *>(malloc(RM_JPEG_BUF_SIZE));
            if (Cli().gpcTcpDataMidBuf == nullptr) {
                RM_LOG(4, "RM_InitTcpRecv, Failed to Malloc gpcTcpDataMidBuf, size[%d].",
                       static_cast<int>(RM_JPEG_BUF_SIZE));
                return P.ulErrNoMem;
            }
            Cli().ulMidCap = RM_JPEG_BUF_SIZE;
        }
    }
    char *pcBuf = static_cast<char *>(malloc(RM_JPEG_BUF_SIZE));
    if (pcBuf == nullptr) {
        RM_LOG(4, "RM_InitTcpRecv, Failed to Malloc TcpDataBuf, size[%d].",
               static_cast<int>(RM_JPEG_BUF_SIZE));
        return P.ulErrNoMem;
    }
    int h = socket(iFamily, SOCK_STREAM, 0);
    if (h < 0) {
        RM_LOG(4, "RM_InitTcpRecv, Create Tcp Receive socket Failed, Error[%d].", errno);
        free(pcBuf);
        return P.ulErrSocket;
    }
    RM_LOG(2, "RM_InitTcpRecv, Create socket success, hNewSocket[%ld].", static_cast<long>(h));
    // Asks for a 2 MiB receive buffer before listen, so the accepted connection inherits it. If
    // the system refuses, the push still works with the default size, which is why this is just
    // logged.
    int iOpt = 2097152;
    if (setsockopt(h, SOL_SOCKET, SO_RCVBUF, &iOpt, sizeof(iOpt)) != 0)
        RM_LOG(3, "RM_InitTcpRecv, Socket[%ld] setsockopt Failed, error[%d].", static_cast<long>(h),
               errno);
    // Lets the port be bound again while connections of an earlier stream are still in their
    // closing wait.
    iOpt = 1;
    setsockopt(h, SOL_SOCKET, SO_REUSEADDR, &iOpt, sizeof(iOpt));
    sockaddr_storage stAddr = {};
    socklen_t ulAddrLen;
    if (iFamily == AF_INET) {
        auto *p = reinterpret_cast<sockaddr_in *>(&stAddr);
        p->sin_family = AF_INET;
        p->sin_port = htons(usPort);
        p->sin_addr.s_addr = htonl(INADDR_ANY);
        ulAddrLen = sizeof(sockaddr_in);
    } else {
        auto *p = reinterpret_cast<sockaddr_in6 *>(&stAddr);
        p->sin6_family = AF_INET6;
        p->sin6_port = htons(usPort);
        p->sin6_addr = in6addr_any;
        ulAddrLen = sizeof(sockaddr_in6);
    }
    bool bBound = false;
    // Up to three tries with a pause after each failure, since the port may be about to come free.
    // With a pause of 100 ms, a port that stays taken costs the start about 300 ms.
    for (int i = 1; i <= 3 && !bBound; ++i) {
        if (bind(h, reinterpret_cast<sockaddr *>(&stAddr), ulAddrLen) == 0) {
            bBound = true;
            break;
        }
        RM_LOG(3, "RM_InitTcpRecv, Socket[%ld] Bind Failed, Times[%d], Error[%d].",
               static_cast<long>(h), i, errno);
        usleep(P.ulPushBindPauseMs * 1000);
    }
    if (!bBound) {
        RM_LOG(4, "RM_InitTcpRecv, Socket[%ld] Bind Port[%d] Tcp Receive Socket Failed.",
               static_cast<long>(h), usPort);
        shutdown(h, SHUT_RDWR);
        close(h);
        free(pcBuf);
        return P.ulErrSocket;
    }
    if (listen(h, 10) != 0) {
        RM_LOG(4, "RM_InitTcpRecv, Socket[%ld] Listen[%d] Tcp Receive Socket Failed, Error[%ld].",
               static_cast<long>(h), 10, static_cast<long>(errno));
        close(h);
        free(pcBuf);
        return P.ulErrSocket;
    }
    // Keeps accept from blocking the receiver thread when the connection has gone again by the
    // time it is called.
    fcntl(h, F_SETFL, fcntl(h, F_GETFL, 0) | O_NONBLOCK);
    std::lock_guard<std::mutex> lock(*pstSync->pPushLock);
    if (pstSync->hTcpDataSocket != -1) {
        RM_LOG(3, "RM_InitTcpRecv, old hTcpDataSocket[%ld] Exist, Close it.",
               static_cast<long>(pstSync->hTcpDataSocket));
        CloseSock(&pstSync->hTcpDataSocket);
    }
    // Bytes left from an earlier push are dropped with their buffer, and the length goes back to
    // 0, so the new stream does not begin in the middle of an old packet. From here the record
    // owns pcBuf.
    free(pstSync->pcTcpDataBuf);
    pstSync->pcTcpDataBuf = pcBuf;
    pstSync->ulTcpDataCap = RM_JPEG_BUF_SIZE;
    pstSync->lTcpDataLen = 0;
    pstSync->hTcpDataSocket = h;
    pstSync->bTcpListening = 1;
    // Sent after the record is complete. It takes mtxTcpIdle while the push lock is held, which
    // cannot deadlock because the receiver does not take a push lock while holding mtxTcpIdle.
    WakeTcpReceiver();
    RM_LOG(2, "Init Tcp Data Recv Socket Success, Socket[%ld], Listen Port:[%d].",
           static_cast<long>(h), usPort);
    return P.ulOk;
}

// Can be called for a session that has no push or was released before; it then finds nothing to
// close or free. It also sets enReportState to 0, so callers that need the last report must read
// it first.
void RM_UnInitTcpRecv(tagRmSyncInfoS *pstSync) {
    if (pstSync == nullptr) return;
    // The receiver thread works on the record under this lock: a release
    // never frees the buffer or closes the socket under its hands.
    std::unique_lock<std::mutex> lock;
    if (pstSync->pPushLock != nullptr) {
        // The receiver takes the lock again at once after each read: without
        // the mark a flooding peer could keep this waiting for minutes.
        ++pstSync->ulPushClosers;
        lock = std::unique_lock<std::mutex>(*pstSync->pPushLock);
    }
    CloseSock(&pstSync->hTcpDataSocket);
    free(pstSync->pcTcpDataBuf);
    pstSync->pcTcpDataBuf = nullptr;
    pstSync->ulTcpDataCap = 0;
    pstSync->lTcpDataLen = 0;
    pstSync->bTcpListening = 0;
    pstSync->enReportState = 0;
    // Lowered while the lock is still held, so the receiver comes back to a session that is
    // already emptied: its socket is -1 and is passed over.
    if (lock.owns_lock()) --pstSync->ulPushClosers;
    RM_LOG(2, "UnInit Tcp Data Recv Success.");
}

// Does one receive and then hands out each complete packet in the buffer. The caller holds the
// session's push lock; mtxMid is taken here because the scratch buffer is shared. Half a packet
// stays for the next call. An error result makes the receiver tear down the stream.
u32 RM_ProcessJpegBuf(u64 ulSessionNo, tagRmSyncInfoS *pst) {
    const tagRmProfileS &P = RM_GetProfile();
    if (pst->pcTcpDataBuf == nullptr) return P.ulErrSocket;
    std::lock_guard<std::mutex> lockMid(Cli().mtxMid);
    // Reached when a packet larger than the buffer is still coming in. The size doubles up to
    // RM_JPEG_BUF_MAX. With a capacity of 1024, 1023 held bytes trigger the growth and 1022 do
    // not.
    if (pst->lTcpDataLen + 1 >= static_cast<i64>(pst->ulTcpDataCap)) {
        const u64 ulNew = pst->ulTcpDataCap * 2;
        char *pcNew = ulNew <= RM_JPEG_BUF_MAX
                          ? static_cast<char *>(realloc(pst->pcTcpDataBuf, ulNew))
                          : nullptr;
        if (pcNew == nullptr) {
            RM_LOG(4, "RM_ProcessJpegBuf, Tcp Data Buffer Realloc Failed.");
            return P.ulErrBuffer;
        }
        // Stored at once, before the scratch buffer is touched: realloc has already released the
        // old block, and a failure further down must not leave the record pointing at it.
        pst->pcTcpDataBuf = pcNew;
        pst->ulTcpDataCap = ulNew;
        if (Cli().ulMidCap < ulNew) {
            char *pcMid = static_cast<char *>(realloc(Cli().gpcTcpDataMidBuf, ulNew));
            if (pcMid == nullptr) {
                RM_LOG(4, "RM_ProcessJpegBuf, Tcp Data Buffer Realloc Failed.");
                return P.ulErrBuffer;
            }
            Cli().gpcTcpDataMidBuf = pcMid;
            Cli().ulMidCap = ulNew;
        }
        RM_LOG(3, "RM_ProcessJpegBuf, Buffer For Tcp Data Expand To Two Times.");
    }
    // The scratch buffer must be able to take whatever this buffer holds.
    if (Cli().ulMidCap < pst->ulTcpDataCap) {
        // Needed because swaps spread the sizes around. Suppose session A and the scratch buffer
        // both grew to 2N while B still has N: after B's swap, B holds 2N and the scratch buffer
        // N, which is too small for A's next turn.
        char *pcMid = static_cast<char *>(realloc(Cli().gpcTcpDataMidBuf, pst->ulTcpDataCap));
        if (pcMid == nullptr) return P.ulErrBuffer;
        Cli().gpcTcpDataMidBuf = pcMid;
        Cli().ulMidCap = pst->ulTcpDataCap;
    }
    // At least 1 after the growth check above. That matters because a recv with no room returns 0,
    // which would look like a closed connection. One byte of the buffer stays unused.
    const size_t ulRoom = pst->ulTcpDataCap - static_cast<u64>(pst->lTcpDataLen) - 1;
    ssize_t lGot;
    do {
        lGot = recv(static_cast<int>(pst->hTcpDataSocket), pst->pcTcpDataBuf + pst->lTcpDataLen,
                    ulRoom, 0);
    } while (lGot < 0 && errno == EINTR);
    // select can announce data that is gone by now. Nothing was received, so the held bytes stay
    // as they are and the stream goes on.
    if (lGot < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return P.ulOk;
    // Zero means the peer closed the connection. The socket is closed here and the caller ends the
    // stream; bytes of an unfinished packet are not delivered.
    if (lGot <= 0) {
        RM_LOG(4, "RM_ProcessJpegBuf, Tcp Data Receive Failed, Error[%d].", lGot == 0 ? 0 : errno);
        CloseSock(&pst->hTcpDataSocket);
        return P.ulErrSocket;
    }
    pst->lTcpDataLen += lGot;
    // Packets are taken in place from lStart on; the rest is moved to the
    // front once at the end, so a burst of small packets costs one move and
    // not one per packet. A packet that is dropped is stepped over with its
    // head, so the search goes on after it and never runs over it again.
    i64 lStart = 0;
    while (pst->lTcpDataLen - lStart >= 20) {
        const char *pcBuf = pst->pcTcpDataBuf + lStart;
        const i64 lHeld = pst->lTcpDataLen - lStart;
        ByteReader stHeld(reinterpret_cast<const u8 *>(pcBuf), static_cast<size_t>(lHeld));
        i64 i = 0;
        u32 ulMark = 0;
        // Tries each byte position, because after lost or foreign data the mark can begin
        // anywhere. The four bytes are read in big-endian order.
        for (; i <= lHeld - 4; ++i)
            if (stHeld.Be32At(static_cast<size_t>(i), &ulMark) && ulMark == 0x77AA77AAu) break;
        if (i > lHeld - 4) {
            // The last three bytes are kept, since they may be the beginning of a mark whose rest
            // has not arrived. With 50 bytes and no mark among them, 47 are dropped.
            lStart += lHeld - 3;
            RM_LOG(3, "RM_ProcessJpegBuf, Drop Unknown Data [PackHead Lost].");
            break;
        }
        // The mark is there but the head is not complete yet. What lies before the mark is
        // dropped, and the search waits for more data with the mark at the front.
        if (lHeld - i < 20) {
            if (i != 0) RM_LOG(3, "RM_ProcessJpegBuf, Drop Unknown Data proc1.");
            lStart += i;
            break;
        }
        const size_t ulAt = static_cast<size_t>(i);
        // The fields are read at offsets from the profile, and the last one needed here ends at
        // ulPushInfoAt + 4. Reading it earlier would go past the held bytes.
        if (lHeld - i < static_cast<i64>(P.ulPushInfoAt) + 4) {
            if (i != 0) RM_LOG(3, "RM_ProcessJpegBuf, Drop Unknown Data proc1.");
            lStart += i;
            break;
        }
        // The peer's length is bounded before anything else of the packet
        // is believed, and before it can ask for any room.
        const u32 ulL = stHeld.Be32(ulAt + P.ulPushLenAt);
        if (ulL < P.ulPushMinLen || ulL > RM_JPEG_PACKET_MAX) {
            RM_LOG(3, "RM_ProcessJpegBuf, Bad Packet Length[%lu], Drop It.",
                   static_cast<unsigned long>(ulL));
            // Steps over the four bytes of the mark and not over the stated length, which is not
            // to be believed. A genuine head that follows closely is then still found.
            lStart += i + 4;
            continue;
        }
        const u32 ulType = stHeld.Be32(ulAt + P.ulPushTypeAt);
        if (ulType != 2) {
            RM_LOG(3, "RM_ProcessJpegBuf, Bad Packet[%ld:%ld] Drop It.", static_cast<long>(ulType),
                   static_cast<long>(stHeld.Be32(ulAt + P.ulPushInfoAt)));
            lStart += i + 4;
            continue;
        }
        // ulL counts part of the packet; ulPushOverhead adds the rest, so lPacket runs from the
        // head mark to the packet's end. The sum is made in 64 bits and cannot wrap.
        const i64 lPacket = static_cast<i64>(ulL) + P.ulPushOverhead;
        // The packet is still arriving. It stays in the buffer from its mark on and is examined
        // again from the start after the next receive.
        if (lHeld < i + lPacket) {
            if (i != 0) RM_LOG(3, "RM_ProcessJpegBuf, Drop Unknown Data proc2.");
            lStart += i;
            break;
        }
        // The tail mark begins 8 + ulL bytes after the head: for ulL 100 it is bytes 108 to 111.
        // If it is not there, the length or the head was wrong, so the search goes on just behind
        // the head mark.
        if (!stHeld.Be32At(ulAt + 8 + ulL, &ulMark) || ulMark != 0x77AB77ABu) {
            RM_LOG(3, "RM_ProcessJpegBuf, Bad Packet Tail, Drop It.");
            lStart += i + 4;
            continue;
        }
        // Hands out the packet from its head mark on, lPacket bytes in all, so the application
        // sees the framing as well as the image data.
        RM_JpegDataForward(ulSessionNo, pcBuf + i, static_cast<u32>(lPacket));
        RM_LOG(2, "RM_ProcessJpegBuf, One Jpeg Data Out, Size:[%d].", static_cast<int>(lPacket));
        lStart += i + lPacket;
    }
    // With nothing consumed there is nothing to move, so a large packet that arrives in many
    // pieces is not copied on each receive.
    if (lStart > 0) KeepFrom(pst, lStart);
    return P.ulOk;
}
