// The player's operating-system layer: threads, mutex wrappers, folders,
// calendar helpers and the log writer that hands lines to the caller.
#pragma once

#include <pthread.h>

#include <atomic>
#include <ctime>

#include "player/base/player_types.h"

// Module number carried by every log line of the player.
constexpr u32 PLAYER_LOG_MODULE = 358;

// Log levels.
enum : u32 {
    PLAYER_LOG_DETAIL = 1,
    PLAYER_LOG_INFO = 2,
    PLAYER_LOG_WARN = 3,
    PLAYER_LOG_ERROR = 4,
    PLAYER_LOG_FATAL = 5,
};

// Thread creation flags.
enum : u32 {
    VORN_THR_DETACHED = 0x40,
    VORN_THR_JOINABLE = 0x10000,
    VORN_THR_SCHED_FIFO = 0x20000,
    VORN_THR_SCHED_RR = 0x40000,
    VORN_THR_SCHED_OTHER = 0x80000,
};

typedef void *(*VORN_THREAD_FN)(void *);
typedef pthread_t VORN_THREAD_T;
typedef pthread_mutex_t JQP_MUTEX_T;

int VORN_SDK_thr_create(VORN_THREAD_FN pfnEntry, void *pvArg, u32 ulFlags, i64 lPriority,
                        void *pvReserved, VORN_THREAD_T *phThread);
int VORN_SDK_thr_join(VORN_THREAD_T hThread);

int JQP_MutexInit(JQP_MUTEX_T *pstMutex);
int JQP_MutexLock(JQP_MUTEX_T *pstMutex);
int JQP_MutexUnlock(JQP_MUTEX_T *pstMutex);
int JQP_MutexDestroy(JQP_MUTEX_T *pstMutex);

// Creates one directory; 0 on success, 1 on any failure (also when it exists).
int JQP_Mkdir(const char *pcPath, u16 usMode);

// Blocks of at least JQP_LARGE_BLOCK bytes (a stream's packet and frame
// buffers, its decoder's picture pools) are mapped on their own from then on
// and go back to the system when freed. The C library otherwise raises its
// mapping threshold to the largest block freed so far, so that after the
// first stream stops the next streams' buffers land in the heap, where every
// camera reconnect leaves them fragmented and the process grows without a
// leak. Once per process; the process's own setting (MALLOC_MMAP_THRESHOLD_
// or glibc.malloc.mmap_threshold) is kept.
constexpr size_t JQP_LARGE_BLOCK = 256 * 1024;
void JQP_MapLargeBlocks(void);
// Hands the free pages a stopped stream left inside the heap back to the
// system, so that the smaller blocks of 16 views restarting together do not
// keep the process at its highest size.
void JQP_ReturnFreedMemory(void);

typedef struct {
    i64 lZone;
    u64 ulSecond;
    u64 ulMinute;
    u64 ulHour;
    u64 ulDay;
    u64 ulMonth;
    u64 ulYear;
} JQP_DATE_TIME_S;

// Seconds since 1970-01-01 00:00 UTC of a date given in a zone; -1 when a
// field is out of range (the output is left untouched).
int JQP_MakeTime(const JQP_DATE_TIME_S *pstTime, u64 *pulSeconds);

// Current local time with the full year and the month counted from 1.
void JQP_GetLocalTime(struct tm *pstTm);

int JQP_SetLogCallBack(TQPLAYER_LOG_CB pfnLog);

void JQP_Log(u32 ulLevel, const char *pcFile, u32 ulLine, const char *pcFormat, ...)
    __attribute__((format(printf, 4, 5)));

// The player's one way to log. A line carries the path of the file that logs
// it, unless that file goes by a module name its readers know (the file
// formats and the record-file parser); such a file names itself once, after
// its includes:
//     #undef PLAYER_LOG_FILE
//     #define PLAYER_LOG_FILE "module_hls"
#define PLAYER_LOG_FILE __FILE__
#define PLAYER_LOG(level, ...) JQP_Log((level), PLAYER_LOG_FILE, __LINE__, __VA_ARGS__)

// A line that can come many times a second (a read that keeps failing in a
// thread's loop) goes through a limit of its own: at most one line per
// JQP_LOG_LIMIT_MS, and the next line let through tells how many were held
// back. Zero-initialised; one per place that logs.
typedef struct {
    std::atomic<i64> llNextMs;  // monotonic time from which a line may pass
    std::atomic<u32> ulHeld;    // lines held back since the last one
} JQP_LOG_LIMIT_S;

constexpr i64 JQP_LOG_LIMIT_MS = 1000;

// True when a line may pass at llNowMs (monotonic milliseconds); *pulHeld
// then takes the count of lines held back before it. A false counts one.
bool JQP_LogLimitPass(JQP_LOG_LIMIT_S *pstLimit, i64 llNowMs, u32 *pulHeld);

void JQP_LogLimited(JQP_LOG_LIMIT_S *pstLimit, u32 ulLevel, const char *pcFile, u32 ulLine,
                    const char *pcFormat, ...) __attribute__((format(printf, 5, 6)));

#define PLAYER_LOG_LIMITED(limit, level, ...) \
    JQP_LogLimited((limit), (level), PLAYER_LOG_FILE, __LINE__, __VA_ARGS__)
