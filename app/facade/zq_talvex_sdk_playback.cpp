/*
 * Starts, steers and stops the playback of recordings in a channel's pane, for a login on a device
 * or on a platform. A start works out the time range, opens the stream by URL or by channel
 * number, and leaves the SDK3 handle in the pane. The channel-based controls fetch the handle from
 * there through playbackHandleOf, so they depend on a stream having been opened first; the others
 * are given a raw handle. Outcomes travel partly as return values and partly as error codes in the
 * pane, and which codes are written depends on the login kind.
 */
#include "app/facade/zq_talvex_sdk_playback.h"

#include <cstdio>
#include <string>
#include <vector>

#include "app/codes/zq_kept_record_errors.h"
#include "app/facade/zq_device_swith_model.h"
#include "app/facade/zq_facade_neighbours.h"
#include "app/facade/zq_facade_support.h"
#include "app/foundation/zq_public_util.h"
#include "platform/foundation/dates.h"
#include "sdk/api/talvex_media_api.h"
#include "sdk/api/talvex_sdk_api.h"
#include "sdk/base/url.h"

namespace {

using zqfacade::paneOf;

// What the SDK's URL buffers hold.
constexpr size_t kUrlSize = 260;
// Event types a stitched replay URL asks for: 1 to 14.
constexpr int32_t kReplayEventTypes = 14;
constexpr int32_t kNormalSpeed = 9;
constexpr int32_t kMotionFileType = 4;

using zqfacade::channelName;
using zqfacade::channelNumber;
using zqfacade::format;

void logLine(const std::string &line) { zqfacade::log(line); }

std::string timeText(const tagVEXTALTime &t) {
  return ZQPublicUtil::getDateStringWithTimeStruct(t);
}

std::string urlText(const char *url, size_t size) { return zqfacade::fieldText(url, size); }

// Century years count only when divisible by 400: 2000 and 2024 are leap years, 1900 is not.
bool isLeapYear(int32_t year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int32_t daysInMonth(int32_t year, int32_t month) {
  switch (month) {
    case 1:
    case 3:
    case 5:
    case 7:
    case 8:
    case 10:
    case 12: return 31;
    case 2: return isLeapYear(year) ? 29 : 28;
    default: return 30;
  }
}

// The path parts of a URL between its "/", empty ones left out.
std::vector<std::string> pathParts(const std::string &path) {
  // "/a//b/" gives "a" and "b". The scan continues while start equals the size, which handles an
  // empty tail, and it ends because start moves past the slash on each turn.
  std::vector<std::string> out;
  size_t start = 0;
  while (start <= path.size()) {
    size_t slash = path.find('/', start);
    if (slash == std::string::npos) slash = path.size();
    if (slash > start) out.push_back(path.substr(start, slash - start));
    start = slash + 1;
  }
  return out;
}

}  // namespace

// Puts the date of the day after the given today on oldTime and leaves its time of day alone. An
// old time of 08:15 with today as 31 December 2024 becomes 1 January 2025, 08:15.
tagVEXTALTime ZQTalvexSDK::getNewTimeWithOldTime(tagVEXTALTime oldTime, int32_t todayYear,
                                                 int32_t todayMonth, int32_t todayDay) {
  int32_t year = todayYear, month = todayMonth, day = todayDay + 1;
  // Only one day is added, so a single carry into the month, and from there into the year, is
  // enough. 28 February 2024 moves to the 29th without a carry, because the month length depends
  // on the year.
  if (day > daysInMonth(year, month)) {
    day = 1;
    if (++month > 12) {
      month = 1;
      ++year;
    }
  }
  oldTime.dwYear = static_cast<uint32_t>(year);
  oldTime.dwMonth = static_cast<uint32_t>(month);
  oldTime.dwDay = static_cast<uint32_t>(day);
  return oldTime;
}

// Takes today from the calendar at the moment of the call and leaves the date arithmetic to the
// overload, which does not read the clock itself.
tagVEXTALTime ZQTalvexSDK::getNewTimeWithOldTime(tagVEXTALTime oldTime) {
  platform::DateComponents today = platform::Calendar().components(platform::dateNow());
  return getNewTimeWithOldTime(oldTime, today.year, today.month, today.day);
}

// Widens one moment to its whole day. A position of 3 May, 14:30:05 gives 00:00:00 to 23:59:59 on
// 3 May. A year of 0 marks a position that was not set, and the fallback then picks the day.
ZQTalvexSDK::RecorderReplayDay ZQTalvexSDK::recorderReplayDay(const tagVEXTALTime &position,
                                                              const tagVEXTALTime &fallback) {
  const tagVEXTALTime &on = position.dwYear != 0 ? position : fallback;
  RecorderReplayDay day;
  day.begin = on;
  day.begin.dwHour = day.begin.dwMinute = day.begin.dwSecond = 0;
  // Copied after the hours are cleared, so both ends share the same date and differ only in the
  // time of day set next.
  day.end = day.begin;
  day.end.dwHour = 23;
  day.end.dwMinute = day.end.dwSecond = 59;
  return day;
}

// Combines two URLs: host, IPv6 flag and port come from the replay URL, scheme, path and query
// from the stitched one. Yields nothing if either cannot be split or has no host, so the caller
// must be ready for an empty result.
std::optional<std::string> ZQTalvexSDK::replayUrlOnReplayHost(const std::string &replayUrl,
                                                              const std::string &stitchedUrl) {
  ns_RirIRE::UrlParts replay, stitched;
  if (!ns_RirIRE::SplitUrl(replayUrl, replay) || !ns_RirIRE::SplitUrl(stitchedUrl, stitched))
    return std::nullopt;
  if (replay.host.empty() || stitched.host.empty()) return std::nullopt;
  ns_RirIRE::UrlParts out;
  out.scheme = stitched.scheme;
  out.host = replay.host;
  out.ipv6 = replay.ipv6;
  out.port = replay.port;
  std::string path;
  // Rebuilds the path with exactly one slash before each part: "//live/ch1?x=2" becomes
  // "/live/ch1?x=2". Path and query are split together, and a trailing slash is dropped.
  for (const std::string &part : pathParts(stitched.pathAndQuery)) path += "/" + part;
  out.pathAndQuery = path;
  return ns_RirIRE::JoinUrl(out);
}

// Has no return value: the result is read from the pane, where the last record error is 0 after a
// successful start and holds a failure code otherwise. Without a pane or a device it returns
// before writing anything there.
void ZQTalvexSDK::startPlayBackSDK3(const Channel &channel, const Device &device,
                                    const tagVEXTALTime &betweenStarttime,
                                    const tagVEXTALTime &andStoptime, const tagVEXTALTime &toTime,
                                    int32_t andFileType, fDecodeVideoCallBackV30 useVideoCallBack,
                                    fDecodeAudioCallBack andAudioCallBack,
                                    fPlayParseCallBack recordingCallBack,
                                    fPlayDataCallBack realDataCallBack) {
  auto pane = paneOf(channel);
  if (!pane || !device) return;
  ZQDeviceSwithModel::saveCloudDevConnModeWithDeviceInfo(device);
  tagVEXTALTime start = betweenStarttime, stop = andStoptime;
  const bool recorder = device->DVRType() != 0;
  if (recorder) {
    // A recorder is asked for a whole day, not the range passed in. toTime picks that day and
    // betweenStarttime stands in when it is unset; toTime is still used below as the position to
    // start from.
    const RecorderReplayDay day = recorderReplayDay(toTime, betweenStarttime);
    start = day.begin;
    stop = day.end;
  } else if (auto detail = channel->channelDetailInfo()) {
    detail->setChannelIndex(1);
  }

  // The pane numbers its recording streams from 1 and the SDK call is given a number from 0, so
  // the pane's 1 is sent as 0.
  const int32_t streamType = pane->recordingStreamType() - 1;
  const int fast = device->isSupportFastplay() ? 1 : 0;
  const std::string name = device->getDeviceName(), chl = channelName(channel);
  logLine(
      format("[Record][StartLive][SDK3][Fast Live = %d]: deviceName = %s chlName = %s "
             "StreamType = %d startTime = %s endTime = %s toTime = %s",
             fast, name.c_str(), chl.c_str(), streamType, timeText(start).c_str(),
             timeText(stop).c_str(), timeText(toTime).c_str()));
  // Both flags are cleared so that what was learnt from an earlier stream does not carry over to
  // this one. stopPlayback clears the same pair.
  channel->setIsSupportFishEye(false);
  channel->setIsNotFishEyeStream(false);

  // Start, stop and position go through the same rule for this channel; converting only some of
  // them would shift the position against the range.
  const int64_t begin = zqfacade::ZoneRule::toDeviceSeconds(*channel, start);
  const int64_t end = zqfacade::ZoneRule::toDeviceSeconds(*channel, stop);
  const int64_t position = zqfacade::ZoneRule::toDeviceSeconds(*channel, toTime);
  tagTALVEXPlayBackInfo playBack{};
  playBack.tBeginTime = begin;
  playBack.tEndTime = end;
  playBack.dwLinkMode = 1;
  // File type 2 has an effect only on a recorder, where it asks for motion files. Type 2 on
  // another device, and other types everywhere, send 0.
  playBack.dwFileType = andFileType == 2 && recorder ? kMotionFileType : 0;
  playBack.dwPlaySpeed = kNormalSpeed;
  playBack.tPlayTime = position;

  void *login = device->userId1();
  const int32_t number = channelNumber(channel);
  void *handle = nullptr;
  // Devices with fast play are opened by a URL that has to be fetched first; the others go
  // straight to the SDK with a channel number and the time range.
  if (fast) {
    tagTALVEXStreamUrlInfo stitching{};
    stitching.udwChannelID = static_cast<uint32_t>(number);
    stitching.udwStreamType = static_cast<uint32_t>(streamType);
    stitching.bReplay = true;
    stitching.tBeginTime = begin;
    stitching.tEndTime = end;
    stitching.dwEventTypeNum = kReplayEventTypes;
    for (int32_t i = 0; i < kReplayEventTypes; ++i)
      stitching.audwEventType[i] = static_cast<uint32_t>(i + 1);
    stitching.udwRelation = 1;

    char replay[kUrlSize] = {}, stitched[kUrlSize] = {};
    std::string url;
    const bool zeze = device->isSupportZEZE();
    // Three ways to get the URL. A local ZEZE device needs both the replay and the stitched URL,
    // joined by replayUrlOnReplayHost. A ZEZE device that is not local uses the stitched URL
    // alone, and a device without ZEZE uses the replay URL alone.
    if (zeze && device->isLocalDevice()) {
      if (!TALVEX_GetReplayUrl(login, static_cast<uint32_t>(number),
                               static_cast<uint32_t>(streamType), replay)) {
        // Read once, right after the failed call, so the log and the pane show the same code even
        // if a later SDK call changes the last error.
        uint32_t code = static_cast<uint32_t>(TALVEX_GetLastError());
        logLine(
            format("[Record][StartLive][Failed to get URL][SDK3][FastLive]: deviceName = %s "
                   "channelName = %s lastError = %u",
                   name.c_str(), chl.c_str(), code));
        pane->setLastRecordErrorCode(static_cast<int32_t>(code));
        return;
      }
      if (!TALVEX_StitchingStreamUrl(login, &stitching, stitched)) {
        logLine("TALVEX_StitchingStreamUrl failed");
        pane->setLastRecordErrorCode(TALVEX_GetLastError());
        return;
      }
      auto joined =
          replayUrlOnReplayHost(urlText(replay, sizeof replay), urlText(stitched, sizeof stitched));
      if (!joined) {
        // No SDK call failed here, so there is no SDK error to report; -1 tells the pane that the
        // two URLs could not be joined.
        pane->setLastRecordErrorCode(-1);
        return;
      }
      url = *joined;
      logLine(format("[Record][StartLive][Stitching url] - %s", ns_RirIRE::UrlForLog(url).c_str()));
    } else {
      BOOL ok = zeze ? TALVEX_StitchingStreamUrl(login, &stitching, stitched)
                     : TALVEX_GetReplayUrl(login, static_cast<uint32_t>(number),
                                           static_cast<uint32_t>(streamType), replay);
      if (!ok) {
        uint32_t code = static_cast<uint32_t>(TALVEX_GetLastError());
        logLine(
            format("[Record][StartLive][Stitching url Fail][SDK3][FastLive]: deviceName = %s "
                   "channelName = %s lastError = %u",
                   name.c_str(), chl.c_str(), code));
        pane->setLastRecordErrorCode(static_cast<int32_t>(code));
        return;
      }
      url = zeze ? urlText(stitched, sizeof stitched) : urlText(replay, sizeof replay);
      if (zeze)
        logLine(
            format("[Record][StartLive][Stitching url] - %s", ns_RirIRE::UrlForLog(url).c_str()));
    }
    // playBack still supplies range, position and speed. Its channel id stays 0 on this path,
    // because the URL was already requested for the channel.
    handle = TALVEX_FastPlayBackByUrl(login, url.c_str(), &playBack);
    logLine(format(
        "[Record][Start End][SDK3][FastLive]: deviceName = %s channelName = %s "
        "lastError = %u",
        name.c_str(), chl.c_str(), handle ? 0u : static_cast<uint32_t>(TALVEX_GetLastError())));
  } else {
    playBack.dwChannelID = number;
    handle = TALVEX_PlayBackByTime(login, &playBack);
    logLine(format(
        "[Record][Start End][SDK3][No Fast Live]: deviceName = %s channelName = %s "
        "lastError = %u",
        name.c_str(), chl.c_str(), handle ? 0u : static_cast<uint32_t>(TALVEX_GetLastError())));
  }
  if (!handle) {
    pane->setLastRecordErrorCode(TALVEX_GetLastError());
    return;
  }
  // Replaces a code left by an earlier attempt, which would otherwise still read as a failure of
  // this stream.
  pane->setLastRecordErrorCode(0);
  // Stored before the callbacks are registered, so code that runs from a callback and looks up the
  // handle in the pane can find it.
  pane->setRecordStreamHandleSDK3(handle);
  // From here on a failure is only logged: the stream is open and keeps its handle, even if a
  // callback or the sound could not be set.
  if (!TALVEX_SetPlayDecodeVideoCB_V30(handle, useVideoCallBack, 1, login))
    logLine("[SDK3]:Playback setting video callback failed");
  if (!TALVEX_SetPlayParseCB(handle, recordingCallBack, 1, login))
    logLine("[SDK3]:Playback setting framing video callback failed");
  if (!TALVEX_OpenSound(handle)) logLine("[SDK3]:Playback setting audio callback failed");
  if (!TALVEX_SetPlayDecodeAudioCB(handle, andAudioCallBack, 1, login))
    logLine("[SDK3]:Playback setting audio callback failed");
  if (!TALVEX_SetPlayDataCallBack(handle, realDataCallBack, 1, login))
    logLine("[SDK3]:Playback setting real-time bitstream callback failed");
  // Done last, once the stream exists and the channel's fish-eye flags have been reset above;
  // earlier returns for failed starts do not reach it.
  if (ZQFishEyeView::isFishEyeModel())
    ZQFishEyeView::enterFishEyeModelWithDeviceInfo(device, channel);
}

namespace {

bool onPlatform(ZQTalvexSDK::Login login) { return login == ZQTalvexSDK::Login::Platform; }
const char *tagOf(ZQTalvexSDK::Login login) { return onPlatform(login) ? "[VMS]" : "[SDK3]"; }

}  // namespace

// A pane has a separate handle for each login kind, so the login passed here must be the one the
// stream was opened with. The result is null for a channel without a pane, or when that handle was
// never set or has been cleared.
void *ZQTalvexSDK::playbackHandleOf(const Channel &channel, Login login) {
  auto pane = paneOf(channel);
  if (!pane) return nullptr;
  return onPlatform(login) ? pane->recordStreamHandleVMS() : pane->recordStreamHandleSDK3();
}

// Works on the bare handle and leaves the pane alone, so a failure is known only from the return
// value and the log.
bool ZQTalvexSDK::playbackControl_StartSDK3(void *streamHandle, Login login) {
  if (TALVEX_PlayBackControl(streamHandle, TALVEX_PLAY_CTRL_START, nullptr)) {
    logLine(format("%s:Play successful", tagOf(login)));
    return true;
  }
  logLine(format("%s:Play failed with error code:%d", tagOf(login), TALVEX_GetLastError()));
  return false;
}

void ZQTalvexSDK::playbackControl_PauseSDK3(void *streamHandle, Login login) {
  if (TALVEX_PlayBackControl(streamHandle, TALVEX_PLAY_CTRL_PAUSE, nullptr))
    logLine(format("%s:Pause successful", tagOf(login)));
  else
    logLine(format("%s:Pause failed with error code:%d", tagOf(login), TALVEX_GetLastError()));
}

// A failure is stored in the pane for both login kinds, while success clears the stored code for a
// device login only.
void ZQTalvexSDK::playbackControl_Resume(Login login, const Channel &channel) {
  auto pane = paneOf(channel);
  if (!pane) return;
  if (TALVEX_PlayBackControl(playbackHandleOf(channel, login), TALVEX_PLAY_CTRL_RESUME, nullptr)) {
    // A platform's segment screens keep an earlier failure shown until
    // another failure replaces it.
    if (!onPlatform(login)) pane->setLastRecordErrorCode(0);
    logLine(format("%s:recovery was successful", tagOf(login)));
    return;
  }
  int32_t code = TALVEX_GetLastError();
  pane->setLastRecordErrorCode(code);
  logLine(format("%s:Recovery failed with error code:%d", tagOf(login), code));
}

// compBlock may be empty; otherwise it is called exactly once, before the method returns. On
// failure the time returned is all zeros, so a caller can tell it from a real one by its year of
// 0.
tagVEXTALTime ZQTalvexSDK::playbackControl_GetProgess(Login login, const Channel &channel,
                                                      const std::function<void(bool)> &compBlock) {
  // The SDK fills the low 32 bits of the buffer; the rest stays zero.
  int64_t seconds = 0;
  if (paneOf(channel) && TALVEX_PlayBackControl(playbackHandleOf(channel, login),
                                                TALVEX_PLAY_CTRL_GETPLAYTIME, &seconds)) {
    tagVEXTALTime time = zqfacade::ZoneRule::fromDeviceSeconds(*channel, seconds);
    if (compBlock) compBlock(true);
    return time;
  }
  logLine(format("%s:Failed to get progress, error code:%d", tagOf(login), TALVEX_GetLastError()));
  if (compBlock) compBlock(false);
  return tagVEXTALTime{};
}

// The bool reports the outcome for both login kinds. With a device login the pane's codes are left
// as they were, so there the return value is the only result.
bool ZQTalvexSDK::playbackControl_SetProgress(Login login, const Channel &channel,
                                              const tagVEXTALTime &time) {
  auto pane = paneOf(channel);
  if (!pane) return false;
  int64_t seconds = zqfacade::ZoneRule::toDeviceSeconds(*channel, time);
  const BOOL ok = TALVEX_PlayBackControl(playbackHandleOf(channel, login),
                                         TALVEX_PLAY_CTRL_SETPLAYTIME, &seconds);
  // Fetched before anything else runs, because the same code goes to two pane fields and to the
  // log.
  const int32_t code = ok ? 0 : TALVEX_GetLastError();
  // The platform's segment screens read the outcome from the pane.
  if (onPlatform(login)) {
    pane->setLastSectionErrorCode(code);
    pane->setLastRecordErrorCode(code);
  }
  if (ok)
    logLine(format("%s:Set progress successfully", tagOf(login)));
  else
    logLine(format("%s:Failed to set progress, error code:%d", tagOf(login), code));
  return ok != 0;
}

// speed is a by-value copy that the SDK overwrites with its answer. The caller's variable does not
// change; the answer goes to the log only.
void ZQTalvexSDK::playbackControl_GetSpeedSDK3(void *streamHandle, int64_t speed, int32_t,
                                               Login login) {
  if (TALVEX_PlayBackControl(streamHandle, TALVEX_PLAY_CTRL_GETPLAYSPEED, &speed)) {
    if (onPlatform(login)) {
      logLine(format("[VMS]:Current speed:%lld", static_cast<long long>(speed)));
      return;
    }
    // The number replaces the four characters of "%llu" in the translated text. A translation
    // without that placeholder is logged as it is, without the speed.
    std::string text = zqfacade::localized("当前速度：%llu");
    // The translation is a pattern from the bundle, never handed to printf.
    if (size_t at = text.find("%llu"); at != std::string::npos)
      text.replace(at, 4, std::to_string(static_cast<unsigned long long>(speed)));
    logLine("[SDK3]:Current speed:" + text);
    return;
  }
  logLine(format("%s:failed to get speed, error code:%d", tagOf(login), TALVEX_GetLastError()));
}

// Turns the app's speed step into the SDK's value. On a platform 11, 12 and 13 become 15, 16 and
// 17; on a device only 11 changes, to 15. Other steps pass through, so 9 stays 9.
int64_t ZQTalvexSDK::playbackSpeedForSDK(int64_t speed, Login login) {
  // The platform's speed table goes three steps further than a device's.
  if (onPlatform(login)) return speed >= 11 && speed <= 13 ? speed + 4 : speed;
  return speed == 11 ? 15 : speed;
}

void ZQTalvexSDK::playbackControl_SetSpeed(Login login, const Channel &channel, int64_t speed) {
  auto pane = paneOf(channel);
  if (!pane) return;
  // Needs its own variable because the SDK takes the speed by address. The log lines show this
  // translated value, not the step the caller passed.
  int64_t sent = playbackSpeedForSDK(speed, login);
  BOOL ok = TALVEX_PlayBackControl(playbackHandleOf(channel, login), TALVEX_PLAY_CTRL_SETPLAYSPEED,
                                   &sent);
  int32_t code = ok ? 0 : TALVEX_GetLastError();
  if (ok)
    logLine(format("%s:Set speed successfully,speed:%lld ", tagOf(login),
                   static_cast<long long>(sent)));
  else
    logLine(format("%s:Failed to set speed, error code:%d  speed:%lld", tagOf(login), code,
                   static_cast<long long>(sent)));
  // A platform login overwrites the record error each time, with 0 on success. The pane's general
  // last error is written on failure only, so a success does not erase it.
  if (onPlatform(login)) {
    pane->setLastRecordErrorCode(code);
    if (!ok) pane->setLastErrorCode(code);
    return;
  }
  // With a device login one particular code is sticky: while the pane holds it, neither a
  // successful nor a failed speed change replaces it.
  if (pane->lastRecordErrorCode() != app::codes::kKeptRecordErrorSdk3)
    pane->setLastRecordErrorCode(code);
}

// Sends speed as given, without the translation that playbackControl_SetSpeed applies.
bool ZQTalvexSDK::playbackControl_PlaySingleFrameSDK3(void *streamHandle, int64_t speed) {
  return TALVEX_PlayBackControl(streamHandle, TALVEX_PLAY_CTRL_SINGLEFRAME, &speed) != 0;
}

// Looks up the handle and leaves the step itself to the handle-based method. For a platform login
// the outcome also goes into the pane's section error; for a device login only the return value
// tells.
bool ZQTalvexSDK::playbackControl_PlaySingleFrame(Login login, const Channel &channel,
                                                  int64_t speed) {
  auto pane = paneOf(channel);
  if (!pane) return false;
  const bool ok = playbackControl_PlaySingleFrameSDK3(playbackHandleOf(channel, login), speed);
  if (onPlatform(login)) pane->setLastSectionErrorCode(ok ? 0 : TALVEX_GetLastError());
  return ok;
}

// Shows the single frame at a given time, through its own SDK call and not through a play control
// command. The unnamed speed has no effect here.
bool ZQTalvexSDK::playbackControl_PlaySingleFrameSDK3(void *streamHandle, int64_t,
                                                      const tagVEXTALTime &time, Login login) {
  // A time that cannot be converted is sent as 0.
  int64_t seconds = ZQPublicUtil::getTimestampWithTimeStruct(time).value_or(0);
  if (TALVEX_SetOneFramePlayWithTime(streamHandle, seconds)) {
    logLine(format("%s:Single frame play successful, time:%s timestamp:%lld", tagOf(login),
                   timeText(time).c_str(), static_cast<long long>(seconds)));
    return true;
  }
  logLine(format("%s:Single frame play failed with error code:%d, time:%s", tagOf(login),
                 TALVEX_GetLastError(), timeText(time).c_str()));
  return false;
}

// The time decides which frame is shown; speed is only passed along. Without a pane it returns
// false before the SDK is called.
bool ZQTalvexSDK::playbackControl_PlaySingleFrame(Login login, const Channel &channel,
                                                  int64_t speed, const tagVEXTALTime &time) {
  auto pane = paneOf(channel);
  if (!pane) return false;
  const bool ok =
      playbackControl_PlaySingleFrameSDK3(playbackHandleOf(channel, login), speed, time, login);
  if (onPlatform(login)) pane->setLastSectionErrorCode(ok ? 0 : TALVEX_GetLastError());
  return ok;
}

// The handle leaves the pane whether or not the SDK could stop the stream, so later controls
// cannot reach it. After a false result a second call has no handle left to retry with.
bool ZQTalvexSDK::stopPlayback(Login login, const Channel &channel) {
  auto pane = paneOf(channel);
  if (!pane) return false;
  // Must come before the pane's handle is cleared, since the handle is read from the pane here.
  BOOL ok = TALVEX_StopPlayBack(playbackHandleOf(channel, login));
  if (ok) {
    // The fish-eye flags are reset only after a real stop; when the stop fails they keep their
    // values.
    channel->setIsSupportFishEye(false);
    channel->setIsNotFishEyeStream(false);
  } else {
    logLine(format("%s:TALVEX_StopPlayBack error %d", tagOf(login), TALVEX_GetLastError()));
  }
  // Clears only the handle of the given login kind; one of the other kind in the same pane stays
  // usable.
  if (onPlatform(login))
    pane->setRecordStreamHandleVMS(nullptr);
  else
    pane->setRecordStreamHandleSDK3(nullptr);
  return ok != 0;
}
