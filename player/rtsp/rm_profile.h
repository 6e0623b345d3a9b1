// The constants that make one RTSP client differ from another: wire texts,
// limits, timers, result codes and behaviour flags. The player's client runs
// with RM_DefaultProfile(); a second client (the older device SDK's) installs
// its own with RM_SetProfile() before it starts its sessions.
#pragma once

#include "player/core/module_rtp.h"
#include "player/base/player_types.h"
#include "player/rtsp/rm_instance.h"

typedef struct tagRmProfileS {
    // Wire texts.
    const char *pcUserAgent;       // User-Agent value of every request but the keep-stream ANNOUNCE
    const char *pcBackChannelTag;  // option tag of the talk back channel's Require header

    // URL handling.
    u16 usDefaultPort;  // RTSP port when the URL gives none
    u32 ulMinUrlLen;    // shortest URL accepted, before and after the credentials are removed

    // Timers, used by the session engine.
    u32 ulConnectTimeoutS;  // a connect not finished after this many seconds fails
    u32 ulReplyTimeoutS;    // a request not answered after this many seconds fails
    u32 ulKeepAliveS;       // OPTIONS interval of kept-alive sessions
    u32 ulOptionTimeoutS;   // time allowed for a keep-alive answer
    u32 ulOptionMaxMiss;    // keep-alive misses in a row that end a session
    u32 ulMainWakeMs;       // longest wait of the engine's main thread
    u32 ulIdleSleepMs;      // receive thread's pause when its wait fails
    // A server writes a picture as a run of packets up to a few milliseconds
    // apart. When a read leaves a picture part-taken, the receive thread
    // lets the rest of it come for up to this long (or until a lot has
    // come) before it reads that session again, instead of waking for
    // each packet; once per read, so that a stream without markers never
    // turns it into a timer (0: every arrival is read at once).
    u32 ulPictureGatherMs;
    // Once a playing stream's pictures end where their RTP times say, its
    // socket is read at each next picture's time on that clock, a little
    // after the picture's burst, instead of at its first packet (0: read as
    // the data come, gathered as above).
    u32 bPictureClock;
    u32 ulSendStallMs;  // how long a send waits for a full socket to drain
    u32 ulStartWaitMs;  // how long a start, play, pause or step call waits for its report
    u32 ulStopWaitMs;   // how long a stop call waits for the teardown's report
    // A playing session whose media come over its RTSP connection and which
    // brought no byte for this many seconds has lost its server: it ends
    // with the time-out report (0: never).
    u32 ulRecvSilenceS;

    // Limits.
    u64 ulMaxSessionLimit;  // largest session count a client may ask for
    u32 ulQueueSlotsPerSession;
    u32 ulRtcpLogEvery;  // RTCP frames between two RTCP log lines
    u32 ulWaitLogAfter;  // media units held back before the "Waitting" line
    // Longest realm, nonce or opaque of an authentication challenge that is
    // answered (at most RM_CHALLENGE_LEN - 1); a longer one fails the start.
    u32 ulMaxChallengeLen;
    // Longest RTSP message (head and body) taken from a server, at most
    // RM_MSG_SLOT_SIZE - 1. A head or an announced length beyond it, or a
    // length that is not a number, ends the session at once.
    u32 ulMaxMessageLen;

    // Result codes. Every code the client answers with is one of these;
    // the player's values are in the comments.
    u32 ulOk;             // 0
    u32 ulErrFail;        // 100
    u32 ulErrParam;       // 101
    u32 ulErrNoMem;       // 102
    u32 ulErrBuffer;      // 103 a push buffer could not grow
    u32 ulErrInitAgain;   // 105 already started
    u32 ulErrThread;      // 106 a thread could not be made
    u32 ulErrNoSupport;   // 107
    u32 ulErrNoAddr;      // 308
    u32 ulErrSocket;      // 310
    u32 ulErrTimeout;     // 311
    u32 ulErrSend;        // 312
    u32 ulErrStreamFull;  // 313 the server answered 503
    u32 ulErrRefused560;  // 318 the server answered 560
    u32 ulErrNoVideo;     // 319 the description has no video track
    u32 ulErrBusy;        // 402 the session is starting or streaming
    u32 ulErrNoSession;   // 700 every session is in use
    u32 ulErrNeedAuth;    // 701 a reply asked for credentials; the engine answers it
    u32 ulErrAuthType;    // 702
    u32 ulErrHeader;      // 703
    // 704 the server offers only Basic and the client does not send it (the
    // profile's bAllowBasic or the process's rule, wire/http_auth.h): the
    // password was never tried, so this is not a failed authentication.
    // Kept apart from ulErrParam and ulErrAuthType: the engine tells this
    // refusal from the others by its code.
    u32 ulErrBasicRefused;
    u32 ulErrAuthFailed;  // 705
    // 707 the server's challenge cannot be read or answered (broken,
    // over-long, an unknown scheme): no answer went and the password was
    // never tried, so this is not a failed authentication either.
    u32 ulErrChallengeUnusable;
    u32 ulErrClosed;    // 706 the session is not running
    u32 ulErrInfoBase;  // 800 code of a 500 reply's ErrorInfo: base + its row

    // Longest user name or password taken from a URL (at most
    // RM_CRED_LEN - 1); a longer one is refused, never cut.
    u32 ulMaxCredLen;
    // Interleaved framing: the highest channel taken and the longest
    // payload. A frame beyond either is garbage and skipped up to the next
    // recognised start.
    u32 ulMaxChannel;
    u32 ulMaxFrameLen;
    // Scale steps the play calls accept: indexes 0 to ulScaleCount - 1 of
    // g_afRmScale (at most RM_SCALE_COUNT).
    u32 ulScaleCount;

    // Layout of a pushed picture packet: the start marker at 0, the 32-bit
    // big-endian length L at ulPushLenAt, the type (2 = picture) at
    // ulPushTypeAt, a value shown when a packet is refused at ulPushInfoAt,
    // the end marker at 8 + L; the packet is L + ulPushOverhead bytes, and L
    // is at least ulPushMinLen so that the end marker follows the head.
    u32 ulPushLenAt;
    u32 ulPushTypeAt;
    u32 ulPushInfoAt;
    u32 ulPushOverhead;
    u32 ulPushMinLen;
    u32 ulPushBindPauseMs;  // pause after each of the three binds of the push listener

    // Flags.
    // Every playing session is kept alive with OPTIONS, whatever its start
    // asked for.
    u32 bKeepAliveAlways;
    // Only a dotted IPv4 address is accepted as a URL's host, and neither
    // 0.0.0.0 nor 255.255.255.255.
    u32 bIpv4HostOnly;
    // A Session identifier longer than its field makes the reply unusable
    // (otherwise it is cut to the field).
    u32 bRefuseLongSessionId;
    // Value of a new session's bAllowBasic: whether a camera that offers only
    // Basic is answered (it never is once it offered Digest).
    u32 bAllowBasicDefault;

    // Limits of the RTP depacketiser that assembles this client's media;
    // RM_SetProfile hands them over.
    RTP_LIMITS_S stRtpLimits;
} tagRmProfileS;

// The player's own profile.
const tagRmProfileS &RM_DefaultProfile();

// The profile in force. Installed before sessions start; one installed while
// the client runs applies from each reader's next look (a reader holding the
// one it took keeps it whole). Installing one also installs its depacketiser
// limits.
const tagRmProfileS &RM_GetProfile();
void RM_SetProfile(const tagRmProfileS &stProfile);
