// Playback control of a media session: pause and resume, play time, speed,
// single frames, picture fluency and the cloud playlist.
#include "sdk/base/log.h"
#include "sdk/media/media_callbacks.h"
#include "sdk/media/media_lib_calls.h"
#include "sdk/media/net_media.h"

namespace ns_RirIRE {

namespace {

constexpr int32_t kSpeedCodeMax = 36;
constexpr int32_t kLocalSpeedMin = 7;
constexpr int32_t kLocalSpeedMax = 13;
constexpr uint32_t kNtpToUnix = 2208988800u;
constexpr uint64_t kTenYears = 315360000u;
constexpr u32 kSpeedSpeedCode23 = 23;

// Player speed of each speed code.
constexpr u32 kPlayerSpeed[kSpeedCodeMax + 1] = {
    7,  8,  9,  10, 11, 12, 13, 0,  1,  2,  3,  4,  5,  6,  14, 15, 16, 17, 18,
    19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32, 33, 34, 35, 36,
};

bool IsNetworkMode(uint32_t mode) {
  return mode >= kMediaPlayModeLive && mode <= kMediaPlayModeTalkOpening;
}
bool IsPlayerMode(uint32_t mode) { return mode == kMediaPlayModeFile || mode == kMediaPlayModeHls; }
bool InSessionTable(int32_t code) { return code >= 0 && code <= kSpeedCodeMax; }

u32 PlayerLastError() { return MediaLib().TQPlayer_GetLastError(); }

// Pause (1) or resume (0) of a session played by the player itself (file or
// HLS); `what` is "Pause" or "Resume" for the log lines.
int PausePlayerPort(const char *fn, const char *what, u32 port, u32 pause, const void *handle) {
  if (!MediaLib().TQPlayer_PausePlay(port, pause)) {
    const u32 err = PlayerLastError();
    SDK_LOG_AS(4, fn, "%s fail, retcode : %d, TQPlayer port : %d, playHandle : %p", what,
               static_cast<int>(err), static_cast<int>(port), handle);
    return static_cast<int>(err);
  }
  SDK_LOG_AS(4, fn, "%s succeed, TQPlayer port : %d, playHandle : %p", what, static_cast<int>(port),
             handle);
  return 0;
}

int WrongPlayMode(const char *fn, const char *what, uint32_t mode, u32 port, int rmSession,
                  const void *handle) {
  SDK_LOG_AS(4, fn,
             "%s fail,wrong play mode : %d, TQPlayer port : %d, RM sessionID : %d, playHandle : %p",
             what, static_cast<int>(mode), static_cast<int>(port), rmSession, handle);
  return -1;
}

}  // namespace

int CNetMedia::pause() {
  const CMediaLibCalls &lib = MediaLib();
  if (IsNetworkMode(m_udwPlayMode)) {
    if (!lib.TQPlayer_CleanSrcMediaDataQueue(port32())) return static_cast<int>(PlayerLastError());
    const u32 ret = lib.VORN_RM_PauseStream(static_cast<u64>(m_lRMSessionID));
    if (ret != 0) {
      SDK_LOG(4, "Pause fail, retcode : %d, RM sessionID : %d, playHandle : %p",
              static_cast<int>(ret), rmSession32(), static_cast<void *>(this));
      return convertPlayCtrlErrorCode(static_cast<int32_t>(ret));
    }
    SDK_LOG(4, "Pause succeed, RM sessionID : %d, playHandle : %p", rmSession32(),
            static_cast<void *>(this));
    return 0;
  }
  if (IsPlayerMode(m_udwPlayMode)) return PausePlayerPort(__func__, "Pause", port32(), 1, this);
  return WrongPlayMode(__func__, "Pause", m_udwPlayMode, port32(), rmSession32(), this);
}

int CNetMedia::play(bool resumeFromPlayTime) {
  const CMediaLibCalls &lib = MediaLib();
  if (IsNetworkMode(m_udwPlayMode)) {
    const u64 session = static_cast<u64>(m_lRMSessionID);
    if (!resumeFromPlayTime) {
      const u32 ret = lib.VORN_RM_PlayStream(session, static_cast<u32>(m_dwPlaySpeed));
      if (ret != 0) {
        SDK_LOG(4, "Resume fail, retcode : %d, RM sessionID : %d, playHandle : %p, speed : %d",
                static_cast<int>(ret), rmSession32(), static_cast<void *>(this), m_dwPlaySpeed);
        return convertPlayCtrlErrorCode(static_cast<int32_t>(ret));
      }
      SDK_LOG(4, "Resume succeed, RM sessionID : %d, playHandle : %p, speed : %d", rmSession32(),
              static_cast<void *>(this), m_dwPlaySpeed);
      return 0;
    }
    uint32_t playTime = 0;
    const int timeRet = getPlayTime(&playTime);
    if (timeRet != 0) {
      SDK_LOG(4, "Get Current play time fail, retcode : %d, RM sessionID : %d, playHandle : %p",
              timeRet, rmSession32(), static_cast<void *>(this));
      return timeRet;
    }
    SDK_LOG(4, "Get Current play time succeed, RM sessionID : %d, playHandle : %p", rmSession32(),
            static_cast<void *>(this));
    const u32 ret = lib.VORN_RM_PlayStreamWithTime(session, static_cast<u32>(m_dwPlaySpeed),
                                                   static_cast<i64>(playTime));
    if (ret != 0) {
      SDK_LOG(4,
              "Resume fail, retcode : %d, RM sessionID : %d, playHandle : %p, speed : %d, current "
              "play time : %lld",
              static_cast<int>(ret), rmSession32(), static_cast<void *>(this), m_dwPlaySpeed,
              static_cast<long long>(playTime));
      return static_cast<int>(ret);
    }
    SDK_LOG(4,
            "Resume succeed, RM sessionID : %d, playHandle : %p, speed : %d, current play time : "
            "%lld",
            rmSession32(), static_cast<void *>(this), m_dwPlaySpeed,
            static_cast<long long>(playTime));
    return 0;
  }
  if (IsPlayerMode(m_udwPlayMode)) return PausePlayerPort(__func__, "Resume", port32(), 0, this);
  return WrongPlayMode(__func__, "Resume", m_udwPlayMode, port32(), rmSession32(), this);
}

int CNetMedia::normalizePlaySpeed() {
  if (m_dwPlaySpeed == static_cast<int32_t>(kSpeedSpeedCode23)) m_dwPlaySpeed = kMediaSpeedNormal;
  return 0;
}

int CNetMedia::resumePlay() {
  const CMediaLibCalls &lib = MediaLib();
  if (IsNetworkMode(m_udwPlayMode)) {
    const u64 session = static_cast<u64>(m_lRMSessionID);
    uint32_t playTime = 0;
    int ret = getPlayTime(&playTime);
    long long shownTime = playTime;
    if (ret == 0) {
      ret = static_cast<int>(lib.VORN_RM_PlayStreamWithTime(
          session, static_cast<u32>(m_dwPlaySpeed), static_cast<i64>(playTime)));
    } else {
      switch (m_dwDeviceType) {
        case 101:
        case 102:
        case 103:
          shownTime = -1;
          ret = static_cast<int>(
              lib.VORN_RM_PlayStreamWithTime(session, static_cast<u32>(m_dwPlaySpeed), -1));
          break;
        case 501:
        case 1:
        case 2:
        case 3:
          shownTime = 0;
          ret = static_cast<int>(
              lib.VORN_RM_PlayStreamWithTime(session, static_cast<u32>(m_dwPlaySpeed), 0));
          break;
        default: break;
      }
    }
    if (ret == 0) {
      SDK_LOG(4,
              "Resume succeed, RM sessionID : %d, playHandle : %p, speed : %d, current play time : "
              "%lld",
              rmSession32(), static_cast<void *>(this), m_dwPlaySpeed, shownTime);
      return 0;
    }
    SDK_LOG(4,
            "Resume fail, retcode : %d, RM sessionID : %d, playHandle : %p, speed : %d, current "
            "play time : %lld",
            ret, rmSession32(), static_cast<void *>(this), m_dwPlaySpeed, shownTime);
    return ret;
  }
  if (IsPlayerMode(m_udwPlayMode)) {
    if (!lib.TQPlayer_PausePlay(port32(), 0)) {
      const u32 err = PlayerLastError();
      SDK_LOG(4, "Resume fail, retcode : %d, TQPlayer port : %d, playHandle : %p",
              static_cast<int>(err), static_cast<int>(port32()), static_cast<void *>(this));
      return static_cast<int>(err);
    }
    SDK_LOG(4, "Resume succeed, TQPlayer port : %d, playHandle : %p", static_cast<int>(port32()),
            static_cast<void *>(this));
    return 0;
  }
  SDK_LOG(
      4, "Resume fail,wrong play mode : %d, TQPlayer port : %d, RM sessionID : %d, playHandle : %p",
      static_cast<int>(m_udwPlayMode), static_cast<int>(port32()), rmSession32(),
      static_cast<void *>(this));
  return -1;
}

int CNetMedia::getPlayTime(uint32_t *playTime) {
  u32 reported = 0;
  const bool shown = MediaLib().TQPlayer_GetPlayTime(port32(), &reported) != FALSE;
  if (IsNetworkMode(m_udwPlayMode)) {
    std::lock_guard<std::mutex> lock(m_seekLock);
    if (m_udwSoughtTime != 0) {
      if (!shown || reported == m_udwReportedAtSeek) {
        if (playTime != nullptr) *playTime = m_udwSoughtTime;
        return 0;
      }
      m_udwSoughtTime = 0;
    }
  }
  if (!shown) {
    const u32 err = PlayerLastError();
    SDK_LOG(4, "Get play time fail, retcode : %d, TQPlayer port : %d, playHandle : %p",
            static_cast<int>(err), static_cast<int>(port32()), static_cast<void *>(this));
    return convertMediaErrorCode(static_cast<int32_t>(err));
  }
  // A time counted from 1900 is recognised by being far past the requested
  // begin; values below the 1900-1970 offset cannot be such a time and
  // would wrap, so they stay as they are.
  const uint64_t limit = static_cast<uint64_t>(m_tBeginTime) + kTenYears;
  if (static_cast<uint64_t>(reported) > limit && reported >= kNtpToUnix) reported -= kNtpToUnix;
  if (playTime != nullptr) *playTime = reported;
  return 0;
}

int CNetMedia::setPlayTime(uint32_t playTime) {
  const CMediaLibCalls &lib = MediaLib();
  const int t = static_cast<int>(playTime);
  if (m_udwPlayMode == kMediaPlayModeFile) {
    if (!lib.TQPlayer_SetPlayedTime(port32(), playTime)) {
      const u32 err = PlayerLastError();
      SDK_LOG(
          4, "Set play time fail, retcode : %d, TQPlayer port : %d, playHandle : %p, play time  %d",
          static_cast<int>(err), static_cast<int>(port32()), static_cast<void *>(this), t);
      return static_cast<int>(err);
    }
    SDK_LOG(4, "Set play time succeed, TQPlayer port : %d, playHandle : %p, play time  %d",
            static_cast<int>(port32()), static_cast<void *>(this), t);
    return 0;
  }
  if (IsNetworkMode(m_udwPlayMode)) {
    u32 before = 0;
    if (!lib.TQPlayer_GetPlayTime(port32(), &before)) before = 0;
    if (!lib.TQPlayer_CleanSrcMediaDataQueue(port32())) {
      const u32 err = PlayerLastError();
      SDK_LOG(
          4, "Set play time fail, retcode : %d, TQPlayer port : %d, playHandle : %p, play time  %d",
          static_cast<int>(err), static_cast<int>(port32()), static_cast<void *>(this), t);
      return static_cast<int>(err);
    }
    const u32 ret = lib.VORN_RM_SetPlayTime(static_cast<u64>(m_lRMSessionID), playTime);
    if (ret != 0) {
      SDK_LOG(
          4, "Set play time fail, retcode : %d, RM sessionID : %d, playHandle : %p, play time : %d",
          static_cast<int>(ret), rmSession32(), static_cast<void *>(this), t);
      return convertPlayCtrlErrorCode(static_cast<int32_t>(ret));
    }
    {
      std::lock_guard<std::mutex> lock(m_seekLock);
      m_udwSoughtTime = playTime;
      m_udwReportedAtSeek = before;
    }
    SDK_LOG(4, "Set play time succeed, RM sessionID : %d, playHandle : %p, play time : %d",
            rmSession32(), static_cast<void *>(this), t);
    return 0;
  }
  if (m_udwPlayMode == kMediaPlayModeHls) {
    if (!lib.TQPlayer_UpdatePlayInfo(port32(), nullptr, playTime)) {
      const u32 err = PlayerLastError();
      SDK_LOG(
          4, "Set play time fail, retcode : %d, TQPlayer port : %d, playHandle : %p, play time  %d",
          static_cast<int>(err), static_cast<int>(port32()), static_cast<void *>(this), t);
      return convertMediaErrorCode(static_cast<int32_t>(err));
    }
    SDK_LOG(4, "Set play time succeed, TQPlayer port : %d, playHandle : %p, play time  %d",
            static_cast<int>(port32()), static_cast<void *>(this), t);
    return 0;
  }
  SDK_LOG(4,
          "Set play time fail,wrong play mode : %d, TQPlayer port : %d, RM sessionID : %d, "
          "playHandle : %p",
          static_cast<int>(m_udwPlayMode), static_cast<int>(port32()), rmSession32(),
          static_cast<void *>(this));
  return -1;
}

int CNetMedia::setPlaySpeed(int32_t speed, bool /*reserved*/) {
  const CMediaLibCalls &lib = MediaLib();
  const bool network = IsNetworkMode(m_udwPlayMode);
  if (!network && !IsPlayerMode(m_udwPlayMode)) {
    SDK_LOG(4,
            "Set play speed fail, wrong play mode : %d, TQPlayer port : %d, RM sessionID : %d, "
            "playHandle : %p",
            static_cast<int>(m_udwPlayMode), static_cast<int>(port32()), rmSession32(),
            static_cast<void *>(this));
    return -1;
  }
  const u64 session = static_cast<u64>(m_lRMSessionID);
  // Asks the RTSP server for a scale, from the current play time when known.
  auto requestScale = [&](int32_t code, long long *shownTime) -> u32 {
    uint32_t playTime = 0;
    if (getPlayTime(&playTime) != 0) {
      *shownTime = 0;
      return lib.VORN_RM_PlayStream(session, static_cast<u32>(code));
    }
    *shownTime = playTime;
    return lib.VORN_RM_PlayStreamWithTime(session, static_cast<u32>(code),
                                          static_cast<i64>(playTime));
  };
  if (network) {
    if (!InSessionTable(speed)) {
      SDK_LOG(4, "Unknow speed, RM sessionID : %d, playHandle : %p, speed : %d", rmSession32(),
              static_cast<void *>(this), speed);
      return -1;
    }
    long long shownTime = 0;
    const u32 ret = requestScale(speed, &shownTime);
    if (ret != 0) {
      SDK_LOG(4,
              "Play stream with time fail, retcode : %d, RM sessionID : %d, playHandle : %p, speed "
              ": %d, current play time : %lld",
              static_cast<int>(ret), rmSession32(), static_cast<void *>(this), speed, shownTime);
      return convertPlayCtrlErrorCode(static_cast<int32_t>(ret));
    }
    SDK_LOG(
        4,
        "Play stream with time succeed, RM sessionID : %d, playHandle : %p, speed : %d, current "
        "play time : %lld",
        rmSession32(), static_cast<void *>(this), speed, shownTime);
  } else if (speed < kLocalSpeedMin || speed > kLocalSpeedMax) {
    SDK_LOG(4, "Unknow speed, playHandle : %p, speed : %d", static_cast<void *>(this), speed);
    return -1;
  }
  if (!InSessionTable(speed)) {
    SDK_LOG(4, "Unknow speed, playHandle : %p, speed : %d", static_cast<void *>(this), speed);
    return -1;
  }
  const u32 playerSpeed = kPlayerSpeed[speed];
  if (!lib.TQPlayer_SpeedPlay(port32(), playerSpeed)) {
    const u32 err = PlayerLastError();
    SDK_LOG(4, "Set play speed fail, retcode : %d, TQPlayer port : %d, playHandle : %p, speed : %d",
            static_cast<int>(err), static_cast<int>(port32()), static_cast<void *>(this),
            static_cast<int>(playerSpeed));
    if (network) {
      // The server already plays at the new scale: ask it back to the speed
      // the session keeps, so that stream and recorded speed agree.
      long long shownTime = 0;
      const u32 back = requestScale(m_dwPlaySpeed, &shownTime);
      if (back != 0) {
        SDK_LOG(4,
                "Play stream with time fail, retcode : %d, RM sessionID : %d, playHandle : %p, "
                "speed : %d, current play time : %lld",
                static_cast<int>(back), rmSession32(), static_cast<void *>(this), m_dwPlaySpeed,
                shownTime);
      }
    }
    return static_cast<int>(err);
  }
  SDK_LOG(4, "Set play speed succeed, TQPlayer port : %d, playHandle : %p, speed : %d",
          static_cast<int>(port32()), static_cast<void *>(this), static_cast<int>(playerSpeed));
  m_dwPlaySpeed = speed;
  return 0;
}

int CNetMedia::getPlaySpeed(int32_t *speed) {
  if (speed != nullptr) *speed = m_dwPlaySpeed;
  if (!InSessionTable(m_dwPlaySpeed)) {
    SDK_LOG(4, "Unknow speed, RM sessionID : %d, playHandle : %p, speed : %d", rmSession32(),
            static_cast<void *>(this), m_dwPlaySpeed);
    return -1;
  }
  return 0;
}

int CNetMedia::oneFramePlay(bool forward) {
  const u32 ret =
      MediaLib().VORN_RM_SetStreamOneframe(static_cast<u64>(m_lRMSessionID), forward ? 1 : 0);
  return ret != 0 ? convertPlayCtrlErrorCode(static_cast<int32_t>(ret)) : 0;
}

int CNetMedia::oneFramePlayWithTime(int64_t time) {
  const u32 ret =
      MediaLib().VORN_RM_SetStreamOneframeWithTime(static_cast<u64>(m_lRMSessionID), time);
  return ret != 0 ? convertPlayCtrlErrorCode(static_cast<int32_t>(ret)) : 0;
}

int CNetMedia::setPictureFluency(int32_t fluency) {
  if (!MediaLib().TQPlayer_SetPictureFluency(port32(), static_cast<u32>(fluency))) {
    const u32 err = PlayerLastError();
    SDK_LOG(4,
            "Set Picture Fluency fail, retcode : %d, TQPlayer port : %d, RM session ID : %d, play "
            "handle : %p",
            static_cast<int>(err), static_cast<int>(port32()), rmSession32(),
            static_cast<void *>(this));
    return convertMediaErrorCode(static_cast<int32_t>(err));
  }
  return 0;
}

int CNetMedia::setUpdateM3u8Url(const std::string &url) {
  if (m_udwPlayMode == kMediaPlayModeNone) return 0;
  if (!MediaLib().TQPlayer_UpdatePlayInfo(port32(), url.c_str(), 0)) {
    const u32 err = PlayerLastError();
    SDK_LOG(4, "Update cloud media url fialed, retcode : %d, TQPlayer port : %d, playHandle : %p",
            static_cast<int>(err), static_cast<int>(port32()), static_cast<void *>(this));
    return convertMediaErrorCode(static_cast<int32_t>(err));
  }
  SDK_LOG(4, "Update m3u8 url succeed, TQPlayer port : %d", static_cast<int>(port32()));
  return 0;
}

int CNetMedia::closeUrlForM3u8Play() {
  if (m_udwPlayMode == kMediaPlayModeNone) return 0;
  if (!MediaLib().TQPlayer_CloseHlsStream(port32())) {
    const u32 err = PlayerLastError();
    SDK_LOG(4, "Stop play media file fialed, retcode : %d, TQPlayer port : %d, playHandle : %p",
            static_cast<int>(err), static_cast<int>(port32()), static_cast<void *>(this));
    return convertMediaErrorCode(static_cast<int32_t>(err));
  }
  const int port = static_cast<int>(port32());
  freePort();
  m_udwPlayMode = kMediaPlayModeNone;
  SDK_LOG(4, "Stop play media m3u8 succeed, TQPlayer port : %d, playHandle : %p", port,
          static_cast<void *>(this));
  return 0;
}

}  // namespace ns_RirIRE
