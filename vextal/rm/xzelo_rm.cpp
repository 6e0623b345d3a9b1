/*
 * Runs the older dialect's RTSP sessions on the shared engine, in a separate instance. A public
 * call that reaches the engine first opens an RmInstanceScope, which directs profile reads and
 * engine calls to that instance. XZELO_RM_Init installs the dialect's profile before it starts the
 * engine. Both start calls meet in Start, while engine events come back through Report and result
 * codes mostly through Result, which fold them into the few that older callers know.
 */
#include "vextal/rm/xzelo_rm.h"

#include <atomic>
#include <cstring>

#include "player/rtsp/rm_engine.h"

namespace {

constexpr u32 kInstance = RM_INSTANCE_PLAYER + 1;

// Starts from the engine's defaults, so a field not set here keeps the player's value.
tagRmProfileS MakeProfile() {
  tagRmProfileS P = RM_DefaultProfile();
  P.pcUserAgent = "Corvane";
  P.ulConnectTimeoutS = 5;
  P.ulReplyTimeoutS = 10;
  P.ulKeepAliveS = 10;
  P.ulOptionTimeoutS = 5;
  P.ulOptionMaxMiss = 4;
  P.ulMainWakeMs = 200;
  P.ulStartWaitMs = 10000;
  P.ulStopWaitMs = 1000;
  // A lost server is found by the keep-alive rounds alone.
  P.ulRecvSilenceS = 0;
  P.ulMaxSessionLimit = 128;
  P.ulMaxCredLen = 63;
  P.ulMaxChannel = 2;
  P.ulMaxFrameLen = 10239;
  P.ulScaleCount = XZELO_RM_SCALE_COUNT;
  // Layout of a pushed packet: the length word at byte 8 plus the overhead of 16 gives the whole
  // packet. A 300-byte picture has length 320 and takes 336 bytes. The minimum of 20 is a packet
  // with an empty body, 36 bytes of head and tail.
  P.ulPushLenAt = 8;
  P.ulPushTypeAt = 16;
  P.ulPushInfoAt = 24;
  P.ulPushOverhead = 16;
  P.ulPushMinLen = 20;
  P.ulPushBindPauseMs = 10000;
  P.bKeepAliveAlways = 1;
  P.bIpv4HostOnly = 1;
  P.bRefuseLongSessionId = 1;
  // Only the starting value: XZELO_RM_Init replaces it with the stored device setting.
  P.bAllowBasicDefault = 0;
  // This dialect has no codes of its own for these refusals: they are
  // handshake failures.
  P.ulErrAuthFailed = 312;
  P.ulErrBasicRefused = 312;
  P.ulErrChallengeUnusable = 312;
  P.ulErrRefused560 = 312;
  P.ulErrNoVideo = 312;
  P.ulErrNoSession = 100;
  P.ulErrClosed = 312;  // control of a session that is not running
  P.ulErrThread = 100;
  P.ulErrNoSupport = 100;
  P.ulErrBuffer = 102;
  return P;
}

const tagRmProfileS kProfile = MakeProfile();

std::atomic<RM_STATE_FN> g_pfnReport{nullptr};
std::atomic<u32> g_bAllowBasic{0};

// The six reports of this dialect; the engine's others fold into them.
void Report(u64 ulSession, u32 ulState) {
  u32 ulOut = ulState;
  switch (ulState) {
    case RM_SENDMSG_FAILED:
    case RM_SESSION_TIMEOUT:
    case RM_SESSION_ERROR:
    case RM_STREAMNUM_FULL:
    case RM_THIRD_STOP:
    case RM_SESSION_OVER: break;
    case RM_STREAM_DOWNLOAD_OVER: ulOut = RM_SESSION_OVER; break;
    case RM_SESSION_AUTH_FALIED: ulOut = RM_SESSION_ERROR; break;
    // States outside this dialect are dropped without a call.
    default: return;
  }
  // Loaded once, so the null test and the call use the same pointer even if the callback is
  // replaced in between.
  RM_STATE_FN pfn = g_pfnReport.load();
  if (pfn != nullptr) pfn(ulSession, ulOut);
}

// A result the older callers know: the numbered refusals of a 500 reply
// are handshake failures to them.
u32 Result(u32 ulRet) { return ulRet >= kProfile.ulErrInfoBase ? kProfile.ulErrSend : ulRet; }

// Turns a speed factor into its index in g_afRmScale. The match is exact, so a speed missing from
// the table, such as 3.0, is refused and the index is left unset. Speed 0 means normal.
bool ScaleIndex(float fSpeed, u32 *pulIndex) {
  if (fSpeed == 0) {
    *pulIndex = XZELO_RM_SCALE_NORMAL;
    return true;
  }
  for (u32 i = 0; i < XZELO_RM_SCALE_COUNT; ++i)
    if (g_afRmScale[i] == fSpeed) {
      *pulIndex = i;
      return true;
    }
  return false;
}

// The common start. The caller must already hold the RmInstanceScope, since the profile, the
// session number and the stream all come from the current instance.
u32 Start(const char *pcUrl, u32 enStreamType, const char *pcLocalAddr, u16 usLocalPort,
          u32 ulKeepAlive, i64 tiStart, i64 tiEnd, u32 enScale, RM_DATA_FN pfnData,
          u32 ulStartMethod, u64 *pulSession, char *pcSessionId) {
  const tagRmProfileS &P = RM_GetProfile();
  if (pcUrl == nullptr || pcLocalAddr == nullptr || pulSession == nullptr || pcSessionId == nullptr)
    return P.ulErrParam;
  // This dialect knows the transports 0 to 5 (RTP over TCP or UDP, TS
  // over TCP or UDP, the two picture pushes) and no stream flags.
  if (enStreamType > 5) {
    RM_LOG(4, "Un-Support Stream Type[%d]", static_cast<int>(enStreamType));
    return P.ulErrFail;
  }
  // The number is reserved before the start and kept in a local, so that the cleanup below can
  // name the session whatever the engine writes through pulSession.
  u64 ulSession = 0;
  if (VORN_RM_GetSpareSessionNo(&ulSession) != P.ulOk) {
    RM_LOG(4, "RTSP Session Full!");
    return P.ulErrFail;
  }
  *pulSession = ulSession;
  const u32 ulRet = VORN_RM_StartStreamV2(ulSession, pcUrl, enStreamType, pcLocalAddr, usLocalPort,
                                          usLocalPort, ulKeepAlive, enScale, tiStart, tiEnd, 0,
                                          pfnData, ulStartMethod, pulSession, pcSessionId);
  // A start that failed leaves no engine session behind: one still
  // setting up would go on asking the device.
  if (ulRet != P.ulOk && ulRet != P.ulErrBusy) RM_DestroySocket(ulSession);
  // A numbered refusal of a 500 reply, for example, comes out as 312.
  return Result(ulRet);
}

}  // namespace

const tagRmProfileS &XzeloRmProfile() { return kProfile; }

u32 XZELO_RM_Init(u64 ulMaxSession, RM_STATE_FN pfnReport, RM_DATA_FN pfnOutput,
                  RM_DATA_FN pfnPicture, RM_LOG_FN pfnLog) {
  RmInstanceScope scope(kInstance);
  static std::atomic<u32> s_bStarted{0};
  // The exchange lets one caller through even when two threads start at once; a later call gets
  // 105.
  if (s_bStarted.exchange(1) != 0) return kProfile.ulErrInitAgain;
  // The copy adds the Basic setting chosen so far and must be installed before VORN_RM_Init, so
  // that the engine starts under this dialect.
  tagRmProfileS P = kProfile;
  P.bAllowBasicDefault = g_bAllowBasic.load();
  RM_SetProfile(P);
  // A null argument keeps a callback set earlier through XZELO_RM_SetReportCallBack.
  if (pfnReport != nullptr) g_pfnReport = pfnReport;
  const u32 ulRet = VORN_RM_Init(ulMaxSession, Report, pfnOutput, pfnPicture, pfnLog);
  if (ulRet == P.ulOk) return ulRet;
  // Clearing the flag lets a failed start be tried again.
  s_bStarted = 0;
  return ulRet == P.ulErrNoMem ? ulRet : P.ulErrFail;
}

void XZELO_RM_SetReportCallBack(RM_STATE_FN pfnReport) { g_pfnReport = pfnReport; }

// The setting is kept in two places: the global serves a later XZELO_RM_Init, which builds its
// profile afresh, and the current profile serves an engine already running.
void XZELO_RM_SetAllowBasic(u32 bAllow) {
  RmInstanceScope scope(kInstance);
  g_bAllowBasic = bAllow != 0 ? 1 : 0;
  tagRmProfileS P = RM_GetProfile();
  P.bAllowBasicDefault = g_bAllowBasic.load();
  RM_SetProfile(P);
}

// A live start: no time range, normal speed, DESCRIBE first, and no data callback of its own, so
// the media goes to the output callback given at XZELO_RM_Init.
u32 XZELO_RM_StartStream(const char *pcUrl, u32 enStreamType, const char *pcLocalAddr,
                         u16 usLocalPort, u32 ulKeepAlive, u64 *pulSession, char *pcSessionId) {
  RmInstanceScope scope(kInstance);
  return Start(pcUrl, enStreamType, pcLocalAddr, usLocalPort, ulKeepAlive, 0, 0,
               XZELO_RM_SCALE_NORMAL, nullptr, 1, pulSession, pcSessionId);
}

// Takes the speed as a factor, not as an index, and ignores the unnamed u64.
u32 XZELO_RM_StartStreamEx(const char *pcUrl, u32 enStreamType, const char *pcLocalAddr,
                           u16 usLocalPort, u32 ulKeepAlive, i64 tiStart, i64 tiEnd, u64,
                           float fSpeed, RM_DATA_FN pfnData, u32 bNeedDescribe, u64 *pulSession,
                           char *pcSessionId) {
  RmInstanceScope scope(kInstance);
  u32 enScale = 0;
  if (!ScaleIndex(fSpeed, &enScale)) {
    RM_LOG(4, "Invalid Speed [%f]", static_cast<double>(fSpeed));
    return kProfile.ulErrParam;
  }
  // Without DESCRIBE the session sets up the URL itself.
  return Start(pcUrl, enStreamType, pcLocalAddr, usLocalPort, ulKeepAlive, tiStart, tiEnd, enScale,
               pfnData, bNeedDescribe != 0 ? 1 : 0, pulSession, pcSessionId);
}

u32 XZELO_RM_StopStream(u64 ulSession) {
  RmInstanceScope scope(kInstance);
  return Result(VORN_RM_StopStream(ulSession));
}

u32 XZELO_RM_PauseStream(u64 ulSession) {
  RmInstanceScope scope(kInstance);
  return Result(VORN_RM_PauseStream(ulSession));
}

u32 XZELO_RM_PlayStreamByTime(u64 ulSession, u32 enScale, i64 tiStart) {
  RmInstanceScope scope(kInstance);
  // An index is expected here, 0 to 13, and it is checked before the session number is looked at.
  if (enScale >= XZELO_RM_SCALE_COUNT) {
    RM_LOG(4, "Invalid enScale [%d]", static_cast<int>(enScale));
    return kProfile.ulErrParam;
  }
  return Result(VORN_RM_PlayStreamWithTime(ulSession, enScale, tiStart));
}

u32 XZELO_RM_GetAudioInfo(u64 ulSession, u8 *pucAudioInfo) {
  RmInstanceScope scope(kInstance);
  return VORN_RM_GetAudioInfo(ulSession, pucAudioInfo);
}

u32 XZELO_RM_SetPassword(u64 ulSession, const char *pcPassword) {
  RmInstanceScope scope(kInstance);
  // A password that does not fit is refused, never cut.
  if (pcPassword == nullptr || std::strlen(pcPassword) > kProfile.ulMaxCredLen) {
    RM_LOG(4, "[vmp-rtsp] Session[%ld] Password Invalid", static_cast<long>(ulSession));
    return kProfile.ulErrParam;
  }
  const u32 ulRet = VORN_RM_SetPassword(ulSession, pcPassword);
  // The engine's code for a session that is not running is 312 in this profile, the same as a
  // handshake failure. Here it becomes 100, so the caller can tell that the session is missing.
  return ulRet == kProfile.ulErrClosed ? kProfile.ulErrNoSession : ulRet;
}
