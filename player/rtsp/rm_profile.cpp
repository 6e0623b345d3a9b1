/*
 * Keeps a profile and a log function for each RTSP instance and picks between them by a
 * thread-local index, which RmInstanceScope sets and puts back. RM_SetProfile stores a copy and
 * publishes its address, which RM_GetProfile reads without a lock. Both setters act on the calling
 * thread's instance, so the scope must be opened before they are called.
 */
#include "player/rtsp/rm_profile.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <deque>
#include <mutex>

#include "player/rtsp/rm_core.h"

namespace {

const tagRmProfileS kPlayerProfile = {
    .pcUserAgent = "VORN",
    .pcBackChannelTag = "www.onvif.org/ver20/backchannel",
    .usDefaultPort = 554,
    .ulMinUrlLen = 20,
    .ulConnectTimeoutS = 6,
    .ulReplyTimeoutS = 31,
    .ulKeepAliveS = 30,
    .ulOptionTimeoutS = 11,
    .ulOptionMaxMiss = 4,
    .ulMainWakeMs = 750,
    .ulIdleSleepMs = 5,
    .ulPictureGatherMs = 5,
    .bPictureClock = 1,
    .ulSendStallMs = 10000,
    .ulStartWaitMs = 45000,
    .ulStopWaitMs = 1000,
    .ulRecvSilenceS = 20,
    .ulMaxSessionLimit = 128,
    .ulQueueSlotsPerSession = 3,
    .ulRtcpLogEvery = 1000,
    .ulWaitLogAfter = 300,
    .ulMaxChallengeLen = 1024,
    .ulMaxMessageLen = RM_MSG_SLOT_SIZE - 1,
    .ulOk = 0,
    .ulErrFail = 100,
    .ulErrParam = 101,
    .ulErrNoMem = 102,
    .ulErrBuffer = 103,
    .ulErrInitAgain = 105,
    .ulErrThread = 106,
    .ulErrNoSupport = 107,
    .ulErrNoAddr = 308,
    .ulErrSocket = 310,
    .ulErrTimeout = 311,
    .ulErrSend = 312,
    .ulErrStreamFull = 313,
    .ulErrRefused560 = 318,
    .ulErrNoVideo = 319,
    .ulErrBusy = 402,
    .ulErrNoSession = 700,
    .ulErrNeedAuth = 701,
    .ulErrAuthType = 702,
    .ulErrHeader = 703,
    .ulErrBasicRefused = 704,
    .ulErrAuthFailed = 705,
    .ulErrChallengeUnusable = 707,
    .ulErrClosed = 706,
    .ulErrInfoBase = 800,
    .ulMaxCredLen = RM_CRED_LEN - 1,
    .ulMaxChannel = 255,
    .ulMaxFrameLen = 65535,
    .ulScaleCount = 36,
    .ulPushLenAt = 4,
    .ulPushTypeAt = 8,
    .ulPushInfoAt = 12,
    .ulPushOverhead = 12,
    .ulPushMinLen = 8,
    .ulPushBindPauseMs = 10,
    .bKeepAliveAlways = 0,
    .bIpv4HostOnly = 0,
    .bRefuseLongSessionId = 0,
    .bAllowBasicDefault = 1,
    .stRtpLimits = RTP_DEFAULT_LIMITS,
};

// Each instance's profile in force, published whole: a caller may install
// another (a setting such as Basic changes it) while the client's threads
// read the one they took. A replaced profile is kept, since a reader may
// still hold it; an install is rare (start-up and settings), so they are few.
struct ProfileSlot {
    // Preset for each instance, so a read before the first RM_SetProfile finds the player's
    // profile and not null.
    std::atomic<const tagRmProfileS *> pstCurrent{&kPlayerProfile};
    std::mutex mtxKept;
    // A deque because push_back leaves its existing elements in place; a growing vector would move
    // the profiles that readers still point to.
    std::deque<tagRmProfileS> dqKept;
};
// Never destroyed: the client's threads may still read a profile while the
// process exits.
ProfileSlot *const g_astProfile = new ProfileSlot[RM_INSTANCE_COUNT];
// Null until RM_SetLogFunc is called; RM_WriteLog drops its lines until then.
std::atomic<RM_LOG_FN> g_apfnLog[RM_INSTANCE_COUNT];
// A new thread starts on the player's instance, whatever its creator had selected, until it opens
// a scope itself.
thread_local u32 t_ulInstance = RM_INSTANCE_PLAYER;

}  // namespace

const tagRmProfileS &RM_DefaultProfile() { return kPlayerProfile; }
u32 RM_CurrentInstance() { return t_ulInstance; }

// The old index is saved before the body replaces it, which lets scopes nest. An index out of
// range becomes the player's, keeping the array lookups here within bounds.
RmInstanceScope::RmInstanceScope(u32 ulInstance) : ulPrevious(t_ulInstance) {
    t_ulInstance = ulInstance < RM_INSTANCE_COUNT ? ulInstance : RM_INSTANCE_PLAYER;
}
RmInstanceScope::~RmInstanceScope() { t_ulInstance = ulPrevious; }

const tagRmProfileS &RM_GetProfile() {
    // The acquire pairs with the release in RM_SetProfile: whoever sees the pointer also sees the
    // whole profile behind it.
    return *g_astProfile[t_ulInstance].pstCurrent.load(std::memory_order_acquire);
}
void RM_SetProfile(const tagRmProfileS &stProfile) {
    ProfileSlot &stSlot = g_astProfile[t_ulInstance];
    {
        std::lock_guard<std::mutex> lock(stSlot.mtxKept);
        // The copy is finished before its address is published. It copies the text pointers, not
        // the texts, so those strings must live as long as the profile.
        stSlot.dqKept.push_back(stProfile);
        stSlot.pstCurrent.store(&stSlot.dqKept.back(), std::memory_order_release);
    }
    // The depacketiser is the player's: only its own client's profile sets
    // its limits.
    if (t_ulInstance == RM_INSTANCE_PLAYER) RTP_SetLimits(stProfile.stRtpLimits);
}

void RM_SetLogFunc(RM_LOG_FN pfnLog) { g_apfnLog[t_ulInstance].store(pfnLog); }

void RM_WriteLog(u32 ulLevel, const char *pcFile, u32 ulLine, const char *pcFormat, ...) {
    // Loaded once, so that a change by another thread cannot turn it null between the check and
    // the call.
    RM_LOG_FN pfn = g_apfnLog[t_ulInstance].load();
    if (pfn == nullptr) return;
    char szText[2048];
    va_list ap;
    va_start(ap, pcFormat);
    vsnprintf(szText, sizeof(szText), pcFormat, ap);
    va_end(ap);
    const char *pcBase = strrchr(pcFile, '/');
    // The finished text goes through "%s" because it may itself hold percent signs, as escaped
    // URLs do.
    pfn(ulLevel, pcBase ? pcBase + 1 : pcFile, ulLine, "%s", szText);
}

void RM_MaskUrl(const char *pcUrl, char *pcOut, size_t ulOutSize) {
    if (ulOutSize == 0) return;
    pcOut[0] = '\0';
    if (pcUrl == nullptr) return;
    const char *pcAt = strrchr(pcUrl, '@');
    if (pcAt == nullptr || strncasecmp(pcUrl, "rtsp://", 7) != 0 || pcAt < pcUrl + 7) {
        snprintf(pcOut, ulOutSize, "%s", pcUrl);
        return;
    }
    snprintf(pcOut, ulOutSize, "%.7s***%s", pcUrl, pcAt);
}
