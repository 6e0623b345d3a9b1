// The session engine's two threads and its start and end: the receive
// thread that waits on every session's socket and reads what comes (paced
// on the picture clock, a part-taken picture gathered), the main thread
// that takes the parsed messages and runs the per-session step, the
// threads' creation in their engine instance, and RM_Init / RM_Cleanup.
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
    // With no session in use there is nothing to time: the thread sleeps
    // until a start, a message or the cleanup posts (each does), or a
    // minute has passed.
    constexpr u32 kIdleWakeMs = 60000;
    bool bBusy = true;
    while (Eng().bMainRun.load() == 1) {
        RM_WaitMsgEvent(bBusy ? P.ulMainWakeMs : kIdleWakeMs);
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
        const u32 ulRet = ProcessSession(&bBusy);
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
