// The constants that make one RTSP client differ from another: wire texts,
// limits, timers, result codes and behaviour flags. The player's client runs
// with RM_DefaultProfile(); a second client (the older device SDK's) installs
// its own with RM_SetProfile() before it starts its sessions.
#pragma once

#include "player/base/player_types.h"

typedef struct tagRmProfileS {
    // Wire texts.
    const char *pcUserAgent;       // User-Agent value of every request but the keep-stream ANNOUNCE
    const char *pcBackChannelTag;  // option tag of the talk back channel's Require header

    // URL handling.
    u16 usDefaultPort;   // RTSP port when the URL gives none
    u32 ulMinUrlLen;     // shortest URL accepted, before and after the credentials are removed

    // Timers, used by the session engine.
    u32 ulConnectTimeoutS;    // a connect not finished after this many seconds fails
    u32 ulReplyTimeoutS;      // a request not answered after this many seconds fails
    u32 ulKeepAliveS;         // OPTIONS interval of kept-alive sessions
    u32 ulOptionTimeoutS;     // time allowed for a keep-alive answer
    u32 ulOptionMaxMiss;      // keep-alive misses in a row that end a session
    u32 ulMainWakeMs;         // longest wait of the engine's main thread
    u32 ulSelectMs;           // receive thread's select time-out
    u32 ulIdleSleepMs;        // receive thread's pause when nothing is watched
    u32 ulSendStallMs;        // how long a send waits for a full socket to drain

    // Limits.
    u64 ulMaxSessionLimit;    // largest session count a client may ask for
    u32 ulQueueSlotsPerSession;
    u32 ulRtcpLogEvery;       // RTCP frames between two RTCP log lines
    u32 ulWaitLogAfter;       // media units held back before the "Waitting" line

    // Result codes.
    u32 ulOk;
    u32 ulErrFail;       // 100
    u32 ulErrParam;      // 101
    u32 ulErrNoMem;      // 102
    u32 ulErrNoAddr;     // 308
    u32 ulErrSocket;     // 310
    u32 ulErrSend;       // 312
    u32 ulErrAuthType;   // 702
    u32 ulErrHeader;     // 703

    // Flags.
    u32 bAllowBasicDefault;   // value of a new session's bAllowBasic
} tagRmProfileS;

// The player's own profile.
const tagRmProfileS &RM_DefaultProfile();

// The profile in force. Installed before sessions start; not changed while
// the client runs.
const tagRmProfileS &RM_GetProfile();
void RM_SetProfile(const tagRmProfileS &stProfile);
