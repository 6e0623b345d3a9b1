/*
 * Wraps pthread threads and mutexes, malloc tuning, folder creation, date arithmetic and logging
 * in small functions with plain results. Logging goes through one process-wide callback: JQP_Log
 * and JQP_LogLimited format the message, then EmitLine puts the process and thread in front and
 * calls the callback on the logging thread, with no lock of this layer held. Without a callback,
 * lines are dropped. JQP_LogLimited first asks JQP_LogLimitPass, whose state lives in a record the
 * caller owns.
 */
#include "player/base/player_os.h"

#include <malloc.h>
#include <sched.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <cstdlib>
#include <mutex>

namespace {

// Atomic because it can be exchanged while other threads log. A thread that has already loaded the
// old pointer may still call it shortly after the exchange, so the old callback must stay callable
// for a while.
std::atomic<TQPLAYER_LOG_CB> g_pfnLogCallBack{nullptr};

bool IsLeapYear(u64 ulYear) { return (ulYear % 4 == 0 && ulYear % 100 != 0) || ulYear % 400 == 0; }

}  // namespace

// Turns the flags into pthread attributes and starts the thread. Each failure after the attributes
// are set up leaves the loop by break, so they are destroyed once on every path. The handle is
// written only on success, and a null phThread is accepted.
int VORN_SDK_thr_create(VORN_THREAD_FN pfnEntry, void *pvArg, u32 ulFlags, i64 lPriority,
                        void * /*pvReserved*/, VORN_THREAD_T *phThread) {
    if (pfnEntry == nullptr) {
        return -1;
    }
    pthread_attr_t stAttr;
    if (pthread_attr_init(&stAttr) != 0) {
        return -1;
    }
    int iRet = -1;
    do {
        if ((ulFlags & VORN_THR_DETACHED) != 0 &&
            pthread_attr_setdetachstate(&stAttr, PTHREAD_CREATE_DETACHED) != 0) {
            break;
        }
        // Applied after the detached flag, so joinable wins when both are given.
        if ((ulFlags & VORN_THR_JOINABLE) != 0 &&
            pthread_attr_setdetachstate(&stAttr, PTHREAD_CREATE_JOINABLE) != 0) {
            break;
        }
        int iPolicy = -1;
        // With several policy flags the first match counts: FIFO, then RR, then OTHER. With none,
        // the attribute keeps its default policy.
        if ((ulFlags & VORN_THR_SCHED_FIFO) != 0) {
            iPolicy = SCHED_FIFO;
        } else if ((ulFlags & VORN_THR_SCHED_RR) != 0) {
            iPolicy = SCHED_RR;
        } else if ((ulFlags & VORN_THR_SCHED_OTHER) != 0) {
            iPolicy = SCHED_OTHER;
        }
        if (iPolicy != -1 && pthread_attr_setschedpolicy(&stAttr, iPolicy) != 0) {
            break;
        }
        int iInEffect = 0;
        if (pthread_attr_getschedpolicy(&stAttr, &iInEffect) != 0) {
            break;
        }
        // The valid range depends on the policy. On Linux it is 0 to 0 for SCHED_OTHER and 1 to 99
        // for SCHED_FIFO, so a request of 0 under FIFO becomes 1. Clamping keeps an out-of-range
        // request from failing the whole creation.
        const int iMin = sched_get_priority_min(iInEffect);
        const int iMax = sched_get_priority_max(iInEffect);
        i64 lPrio = lPriority;
        if (lPrio < iMin) {
            lPrio = iMin;
        }
        if (lPrio > iMax) {
            lPrio = iMax;
        }
        struct sched_param stParam;
        std::memset(&stParam, 0, sizeof(stParam));
        stParam.sched_priority = static_cast<int>(lPrio);
        if (pthread_attr_setschedparam(&stAttr, &stParam) != 0) {
            break;
        }
        pthread_t hThread;
        if (pthread_create(&hThread, &stAttr, pfnEntry, pvArg) != 0) {
            break;
        }
        if (phThread != nullptr) {
            *phThread = hThread;
        }
        iRet = 0;
    } while (false);
    pthread_attr_destroy(&stAttr);
    return iRet;
}

// A handle of 0 stands for "no thread", so a zero-initialised handle may be passed. The call
// blocks until the thread ends and drops its return value; a thread created as detached must not
// be passed.
int VORN_SDK_thr_join(VORN_THREAD_T hThread) {
    if (hThread == 0) {
        return 0;
    }
    pthread_join(hThread, nullptr);
    return 0;
}

// Null makes init and lock fail with -1, whereas unlock and destroy treat it as nothing to do and
// return 0. Otherwise the pthread result, 0 or an error number, is passed on.
int JQP_MutexInit(JQP_MUTEX_T *pstMutex) {
    return pstMutex == nullptr ? -1 : pthread_mutex_init(pstMutex, nullptr);
}

int JQP_MutexLock(JQP_MUTEX_T *pstMutex) {
    return pstMutex == nullptr ? -1 : pthread_mutex_lock(pstMutex);
}

int JQP_MutexUnlock(JQP_MUTEX_T *pstMutex) {
    return pstMutex == nullptr ? 0 : pthread_mutex_unlock(pstMutex);
}

int JQP_MutexDestroy(JQP_MUTEX_T *pstMutex) {
    return pstMutex == nullptr ? 0 : pthread_mutex_destroy(pstMutex);
}

namespace {

// A sanitizer's allocator serves malloc in its own way: the C library's
// threshold and trim mean nothing there, and trimming the C library's
// arenas, which its allocator never set up, can break the bookkeeping of
// threads that exit afterwards.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool kLibcAllocator = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) || \
    __has_feature(memory_sanitizer)
constexpr bool kLibcAllocator = false;
#else
constexpr bool kLibcAllocator = true;
#endif
#else
constexpr bool kLibcAllocator = true;
#endif

}  // namespace

void JQP_MapLargeBlocks(void) {
    if (!kLibcAllocator) return;
    static std::once_flag once;
    std::call_once(once, [] {
        // mallopt would override a threshold given through the environment, so either variable
        // ends the setup here. The tunables string can hold several settings, hence the substring
        // search.
        const char *pcTunables = std::getenv("GLIBC_TUNABLES");
        if (std::getenv("MALLOC_MMAP_THRESHOLD_") != nullptr ||
            (pcTunables != nullptr && std::strstr(pcTunables, "mmap_threshold") != nullptr)) {
            return;
        }
        // mallopt returns 1 on success, unlike most calls in this file. The setting holds for the
        // whole process.
        if (mallopt(M_MMAP_THRESHOLD, static_cast<int>(JQP_LARGE_BLOCK)) != 1) {
            JQP_Log(PLAYER_LOG_WARN, __FILE__, __LINE__, "Set Mapping Threshold Failed.");
        }
    });
}

void JQP_ReturnFreedMemory(void) {
    // The argument is the number of spare bytes to keep at the top of the heap; 0 keeps as little
    // as possible.
    if (kLibcAllocator) malloc_trim(0);
}

// The process umask still reduces the mode: 0775 under umask 022 gives 0755. Only the last folder
// of the path is made, so a missing parent is a failure too.
int JQP_Mkdir(const char *pcPath, u16 usMode) {
    if (pcPath == nullptr) {
        return 1;
    }
    return mkdir(pcPath, static_cast<mode_t>(usMode)) == 0 ? 0 : 1;
}

constexpr u64 kMaxYear = 9999;

// Counts whole days since 1970, then adds the time of day. For 2000-03-01 that is 30 * 365 = 10950
// days, 7 leap days, 31 + 28 for the months and 1 for the leap February: 11017 days, or 951868800
// seconds.
int JQP_MakeTime(const JQP_DATE_TIME_S *pstTime, u64 *pulSeconds) {
    if (pstTime == nullptr || pulSeconds == nullptr) {
        return -1;
    }
    // Years past 9999 come only from damaged or hostile input; counting the
    // leap days up to them one by one would hang and overflow the day count.
    if (pstTime->ulYear < 1970 || pstTime->ulYear > kMaxYear || pstTime->ulMonth > 12 ||
        pstTime->ulDay > 31 || pstTime->ulHour > 23 || pstTime->ulMinute > 59 ||
        pstTime->ulSecond > 59 || pstTime->lZone < -12 || pstTime->lZone > 12) {
        return -1;
    }
    static const u64 aulMonthDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    i64 lDays = 365 * static_cast<i64>(pstTime->ulYear - 1970);
    for (u64 y = 1970; y < pstTime->ulYear; ++y) {
        if (IsLeapYear(y)) {
            ++lDays;
        }
    }
    // Adds the months before the given one, so months 0 and 1 both add nothing.
    for (u64 m = 1; m < pstTime->ulMonth; ++m) {
        lDays += static_cast<i64>(aulMonthDays[m - 1]);
        if (m == 2 && IsLeapYear(pstTime->ulYear)) {
            ++lDays;
        }
    }
    // Day 1 adds no day, so day 0 means the last day of the month before. The zone is subtracted
    // to reach UTC, in signed arithmetic because the difference can be negative: hour 3 in zone 8
    // is -5.
    const i64 lSeconds = (lDays + static_cast<i64>(pstTime->ulDay) - 1) * 86400 +
                         static_cast<i64>(pstTime->ulMinute) * 60 +
                         static_cast<i64>(pstTime->ulSecond) +
                         (static_cast<i64>(pstTime->ulHour) - pstTime->lZone) * 3600;
    *pulSeconds = static_cast<u64>(lSeconds);
    return 0;
}

void JQP_GetLocalTime(struct tm *pstTm) {
    if (pstTm == nullptr) {
        return;
    }
    const time_t tNow = time(nullptr);
    struct tm stLocal;
    std::memset(&stLocal, 0, sizeof(stLocal));
    localtime_r(&tNow, &stLocal);
    *pstTm = stLocal;
    // From here on the record no longer follows the C convention, so it must not go to mktime or
    // strftime as it is.
    pstTm->tm_year += 1900;
    pstTm->tm_mon += 1;
}

int JQP_SetLogCallBack(TQPLAYER_LOG_CB pfnLog) {
    g_pfnLogCallBack.store(pfnLog);
    return 0;
}

namespace {

void EmitLine(u32 ulLevel, const char *pcFile, u32 ulLine, const char *szMsg) {
    // Loaded once into a local, so that the null check and the call below see the same pointer
    // even if another thread exchanges it.
    const TQPLAYER_LOG_CB pfnLog = g_pfnLogCallBack.load();
    if (pfnLog == nullptr) {
        return;
    }
    char szLine[1024];
    // pthread_t is an integer handle here; its low 32 bits name the thread.
    const int iTid = static_cast<int>(static_cast<u32>(pthread_self()));
    // The line is cut to its buffer like the message itself.
    const int iPrefix =
        snprintf(szLine, sizeof(szLine), "[%d-%d] ", static_cast<int>(getpid()), iTid);
    if (iPrefix > 0 && static_cast<size_t>(iPrefix) < sizeof(szLine)) {
        // One byte is kept for the NUL. A prefix of 15 characters leaves 1024 - 15 - 1 = 1008 for
        // the message.
        const size_t nRoom = sizeof(szLine) - static_cast<size_t>(iPrefix) - 1;
        const size_t nMsg = std::min(std::strlen(szMsg), nRoom);
        std::memcpy(szLine + iPrefix, szMsg, nMsg);
        szLine[static_cast<size_t>(iPrefix) + nMsg] = '\0';
    }
    // The line lives on this stack frame, so a callback that keeps the text must copy it.
    pfnLog(ulLevel, PLAYER_LOG_MODULE, 0, pcFile != nullptr ? pcFile : "", ulLine, szLine);
}

}  // namespace

void JQP_Log(u32 ulLevel, const char *pcFile, u32 ulLine, const char *pcFormat, ...) {
    // Checked before formatting, so a player without a callback does not pay for building the
    // text.
    const TQPLAYER_LOG_CB pfnLog = g_pfnLogCallBack.load();
    if (pfnLog == nullptr || pcFormat == nullptr) {
        return;
    }
    char szMsg[1024];
    va_list args;
    va_start(args, pcFormat);
    vsnprintf(szMsg, sizeof(szMsg), pcFormat, args);
    va_end(args);
    EmitLine(ulLevel, pcFile, ulLine, szMsg);
}

// Holds a time mark that the passing caller moves on by the interval. From a zeroed record, a call
// at 5000 passes and sets the mark to 6000; calls up to 5999 are counted as held, and the count is
// handed over and reset at the next pass. On false, *pulHeld is left untouched.
bool JQP_LogLimitPass(JQP_LOG_LIMIT_S *pstLimit, i64 llNowMs, u32 *pulHeld) {
    i64 llNext = pstLimit->llNextMs.load();
    // Of several threads at the same moment only the one that moves the
    // mark on lets its line through.
    while (llNowMs >= llNext) {
        // A failed exchange reloads llNext. A thread that lost the race then sees the later mark
        // and leaves the loop, while a spurious failure of the weak form simply tries again.
        if (pstLimit->llNextMs.compare_exchange_weak(llNext, llNowMs + JQP_LOG_LIMIT_MS)) {
            *pulHeld = pstLimit->ulHeld.exchange(0);
            return true;
        }
    }
    pstLimit->ulHeld.fetch_add(1);
    return false;
}

void JQP_LogLimited(JQP_LOG_LIMIT_S *pstLimit, u32 ulLevel, const char *pcFile, u32 ulLine,
                    const char *pcFormat, ...) {
    // Tested before the limit is asked, so that without a callback neither the mark nor the count
    // changes.
    if (pstLimit == nullptr || pcFormat == nullptr || g_pfnLogCallBack.load() == nullptr) {
        return;
    }
    struct timespec stNow {};
    // The monotonic clock does not jump when the wall clock is set, so a time change cannot
    // silence or flood a limited line.
    clock_gettime(CLOCK_MONOTONIC, &stNow);
    const i64 llNowMs = static_cast<i64>(stNow.tv_sec) * 1000 + stNow.tv_nsec / 1000000;
    u32 ulHeld = 0;
    if (!JQP_LogLimitPass(pstLimit, llNowMs, &ulHeld)) {
        return;
    }
    char szMsg[1024];
    va_list args;
    va_start(args, pcFormat);
    const int iLen = vsnprintf(szMsg, sizeof(szMsg), pcFormat, args);
    va_end(args);
    // vsnprintf returns the length the full text would have had. The note is added only when the
    // message fitted whole, because otherwise szMsg + iLen would lie outside the buffer.
    if (ulHeld != 0 && iLen >= 0 && static_cast<size_t>(iLen) < sizeof(szMsg)) {
        snprintf(szMsg + iLen, sizeof(szMsg) - static_cast<size_t>(iLen),
                 " (%u more like it held back)", ulHeld);
    }
    EmitLine(ulLevel, pcFile, ulLine, szMsg);
}
