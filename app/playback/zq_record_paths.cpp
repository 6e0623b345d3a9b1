/*
 * Sends each playback call to the facade that serves the device's path, and lets another set of
 * calls stand in for the facades. The recordPathFacade functions switch on the path or the search
 * kind, and facades() binds them into one ZQRecordPathCalls. install() keeps a replacement set in
 * a process-wide slot under a mutex, and current() returns a copy of it with the empty members
 * filled from the facades. Callers take the path from recordPathOfDevice; for an SDK3 device
 * recordSearchOfSDK3Device also picks the search.
 */
#include "app/playback/zq_record_paths.h"

#include <mutex>

#include "app/facade/zq_sdk_playback.h"
#include "app/facade/zq_talvex_sdk_playback.h"
#include "app/facade/zq_talvex_sdk_search.h"
#include "app/facade/zq_talvex_sdk_platform_playback.h"
#include "app/playback/zq_record_player_callbacks.h"
#include "sdk/api/talvex_media_api.h"
#include "vextal/base/vextal_sdk_api.h"

namespace zq_playback {

namespace {

using PathChannel = ZQRecordPathCalls::Channel;
using PathDevice = ZQRecordPathCalls::Device;

// The login of the paths over TALVEX_: a platform's or the device's own.
ZQTalvexSDK::Login loginOf(ZQRecordPath path) {
  // SDK2 would come out as Device too, so the callers ask only in their Platform and SDK3 cases.
  return path == ZQRecordPath::Platform ? ZQTalvexSDK::Login::Platform : ZQTalvexSDK::Login::Device;
}

// Held only while the installed set is copied or replaced; the calls themselves run outside it, so
// a slow device request does not block an install.
std::mutex g_recordPathCallsLock;
ZQRecordPathCalls &recordPathCallsInstalled() {
  // Built on first use, so an install during another file's static initialisation finds it
  // constructed. It starts with its members empty, which current() reads as the facades.
  static ZQRecordPathCalls calls;
  return calls;
}

void recordPathFacadeStart(ZQRecordPath path, const PathChannel &channel, const PathDevice &device,
                           const tagVEXTALTime &start, const tagVEXTALTime &end,
                           const tagVEXTALTime &to, int32_t fileType) {
  switch (path) {
    case ZQRecordPath::Platform:
      // Here the parse callback goes before the audio one, while the SDK3 call takes audio before
      // parse; the two argument lists are not interchangeable.
      ZQTalvexSDK::startPlayBack(channel, device, start, end, to, fileType,
                                 RECORD_VMS_VIDEO_CALLBACK, RECORD_VMS_PARSE_CALLBACK,
                                 RECORD_VMS_AUDIO_CALLBACK, RECORD_TALVEX_DATA_CALLBACK);
      return;
    case ZQRecordPath::SDK3:
      ZQTalvexSDK::startPlayBackSDK3(channel, device, start, end, to, fileType,
                                     RECORD_SDK3_VIDEO_CALLBACK, RECORD_SDK3_AUDIO_CALLBACK,
                                     RECORD_SDK3_PARSE_CALLBACK, RECORD_TALVEX_DATA_CALLBACK);
      return;
    case ZQRecordPath::SDK2:
      // The VexTal call takes no file type, but has two callbacks more than the others: one for
      // player messages and one for parsed audio.
      ZQSDK::startPlayBack(channel, device, start, end, to, RECORD_VEXTAL_VIDEO_CALLBACK,
                           RECORD_VEXTAL_AUDIO_CALLBACK, RECORD_VEXTAL_PARSE_VIDEO_CALLBACK,
                           RECORD_VEXTAL_DATA_CALLBACK, RECORD_VEXTAL_PLAYER_MSG_CALLBACK,
                           RECORD_VEXTAL_PARSE_AUDIO_CALLBACK);
      return;
  }
}

// Platform and SDK3 share the TALVEX_ call and differ only in the login it is given.
void recordPathFacadeStop(ZQRecordPath path, const PathChannel &channel) {
  switch (path) {
    case ZQRecordPath::Platform:
    case ZQRecordPath::SDK3: ZQTalvexSDK::stopPlayback(loginOf(path), channel); return;
    case ZQRecordPath::SDK2: ZQSDK::stopPlayBack(channel); return;
  }
}

// Switches on the search rather than the path, because one path, SDK3, has three different
// searches.
void recordPathFacadeSearch(ZQRecordPathCalls::Search search, ZQFindData::List &out,
                            const PathChannel &channel, const PathDevice &device,
                            const tagVEXTALTime &start, const tagVEXTALTime &stop) {
  using Search = ZQRecordPathCalls::Search;
  switch (search) {
    case Search::Platform:
      ZQTalvexSDK::queryFindDataList(out, channel, device, start, stop);
      return;
    case Search::SDK2: ZQSDK::queryFindDataList(out, channel, device, start, stop); return;
    case Search::SDK3Typed:
      ZQTalvexSDK::queryFindDataListLNewApi(out, channel, device, start, stop);
      return;
    case Search::SDK3Event:
      ZQTalvexSDK::queryFindDataListSDK3(out, channel, device, start, stop);
      return;
    case Search::SDK3Camera:
      ZQTalvexSDK::queryIPCFindDataListSDK3(out, channel, device, start, stop);
      return;
  }
}

void recordPathFacadeQuery(ZQRecordPath path, ZQFindData::List &out, const PathChannel &channel,
                           const PathDevice &device, const tagVEXTALTime &start,
                           const tagVEXTALTime &stop) {
  using Search = ZQRecordPathCalls::Search;
  // Stays empty when an SDK3 device's type has no search; nothing is then asked and `out` is left
  // as the caller passed it.
  std::optional<Search> search;
  switch (path) {
    case ZQRecordPath::Platform: search = Search::Platform; break;
    case ZQRecordPath::SDK2: search = Search::SDK2; break;
    // The only case that reads the device here, so it must not be null on the SDK3 path.
    case ZQRecordPath::SDK3: search = recordSearchOfSDK3Device(*device); break;
  }
  if (search) recordPathFacadeSearch(*search, out, channel, device, start, stop);
}

void recordPathFacadeSetSpeed(ZQRecordPath path, const PathChannel &channel, int64_t speed) {
  switch (path) {
    case ZQRecordPath::Platform:
    case ZQRecordPath::SDK3:
      ZQTalvexSDK::playbackControl_SetSpeed(loginOf(path), channel, speed);
      return;
    case ZQRecordPath::SDK2: ZQSDK::playbackControl_SetSpeed(channel, speed); return;
  }
}

void recordPathFacadePause(ZQRecordPath path, const PathChannel &channel,
                           const ZQRecordPathCalls::Stream &stream) {
  // The platform finds its stream by login and channel; the other two paths need their own handle
  // from `stream`, and the member for the other SDK is ignored.
  switch (path) {
    case ZQRecordPath::Platform: ZQTalvexSDK::playbackControl_Pause(loginOf(path), channel); return;
    case ZQRecordPath::SDK3: ZQTalvexSDK::playbackControl_PauseSDK3(stream.handleSDK3); return;
    case ZQRecordPath::SDK2: ZQSDK::playbackControl_Pause(stream.handleSDK2); return;
  }
}

// Unlike the pause, the resume takes the channel on all three paths, so no stream handle has to be
// passed.
void recordPathFacadeResume(ZQRecordPath path, const PathChannel &channel) {
  switch (path) {
    case ZQRecordPath::Platform:
    case ZQRecordPath::SDK3: ZQTalvexSDK::playbackControl_Resume(loginOf(path), channel); return;
    case ZQRecordPath::SDK2: ZQSDK::playbackControl_Resume(channel); return;
  }
}

bool recordPathFacadeSetProgress(ZQRecordPath path, const PathChannel &channel, const PathDevice &,
                                 const tagVEXTALTime &time) {
  switch (path) {
    case ZQRecordPath::Platform:
    case ZQRecordPath::SDK3:
      return ZQTalvexSDK::playbackControl_SetProgress(loginOf(path), channel, time);
    // SDK2 leaves the switch for the return below it, which keeps a return value on every route
    // through the function.
    case ZQRecordPath::SDK2: break;
  }
  return ZQSDK::playbackControl_SetProgressWithChannelInfo(channel, time);
}

tagVEXTALTime recordPathFacadeGetProgress(ZQRecordPath path, const PathChannel &channel,
                                          const PathDevice &,
                                          const std::function<void(bool)> &block) {
  switch (path) {
    case ZQRecordPath::Platform:
    case ZQRecordPath::SDK3:
      // `block` goes on to the facade unchanged; this layer neither calls nor keeps it.
      return ZQTalvexSDK::playbackControl_GetProgess(loginOf(path), channel, block);
    case ZQRecordPath::SDK2: break;
  }
  return ZQSDK::playbackControl_GetProgessWithChannelInfo(channel, block);
}

bool recordPathFacadePlaySingleFrame(ZQRecordPath path, const PathChannel &channel,
                                     const ZQRecordPathCalls::Stream &stream, int64_t speed,
                                     const tagVEXTALTime &time) {
  switch (path) {
    case ZQRecordPath::Platform:
      return ZQTalvexSDK::playbackControl_PlaySingleFrame(loginOf(path), channel, speed, time);
    case ZQRecordPath::SDK3:
      return ZQTalvexSDK::playbackControl_PlaySingleFrameSDK3(stream.handleSDK3, speed, time);
    case ZQRecordPath::SDK2: break;
  }
  return ZQSDK::playbackControl_PlaySingleFrame(stream.handleSDK2, time);
}

// Each SDK keeps its own last error, so the path has to be the one whose call just failed; asking
// with another path reads the wrong SDK.
int32_t recordPathFacadeLastError(ZQRecordPath path) {
  return path == ZQRecordPath::SDK2 ? VEXTAL_GetLastError() : TALVEX_GetLastError();
}

}  // namespace

const char *recordPathName(ZQRecordPath path) {
  switch (path) {
    case ZQRecordPath::Platform: return zqDeviceKindText(ZQDeviceKind::VMSSDK).c_str();
    case ZQRecordPath::SDK3: return zqDeviceKindText(ZQDeviceKind::SDK3).c_str();
    case ZQRecordPath::SDK2: break;
  }
  return zqDeviceKindText(ZQDeviceKind::SDK2).c_str();
}

ZQRecordPath recordPathOfDevice(const ZQDeviceInfoBean &device) {
  // Tested before the SDK kind, so a platform that reports the SDK3 kind still runs on the
  // Platform path with the platform's login.
  if (device.DVRType() == 2) return ZQRecordPath::Platform;
  if (device.sdkKind() == ZQDeviceKind::SDK3) return ZQRecordPath::SDK3;
  return ZQRecordPath::SDK2;
}

const char *recordSearchName(ZQRecordPathCalls::Search search) {
  using Search = ZQRecordPathCalls::Search;
  switch (search) {
    case Search::Platform: return "VMS";
    case Search::SDK2: return zqDeviceKindText(ZQDeviceKind::SDK2).c_str();
    case Search::SDK3Typed: return "LNewApi";
    case Search::SDK3Event: return zqDeviceKindText(ZQDeviceKind::SDK3).c_str();
    case Search::SDK3Camera: break;
  }
  return "IPC";
}

// Folds the three SDK3 searches into one path. current() uses it to run a search through a `query`
// that only knows paths, which therefore cannot tell the three apart.
ZQRecordPath recordPathOfSearch(ZQRecordPathCalls::Search search) {
  using Search = ZQRecordPathCalls::Search;
  switch (search) {
    case Search::Platform: return ZQRecordPath::Platform;
    case Search::SDK2: return ZQRecordPath::SDK2;
    case Search::SDK3Typed:
    case Search::SDK3Event:
    case Search::SDK3Camera: break;
  }
  return ZQRecordPath::SDK3;
}

std::optional<ZQRecordPathCalls::Search> recordSearchOfSDK3Device(const ZQDeviceInfoBean &device) {
  using Search = ZQRecordPathCalls::Search;
  const auto cloud = device.cloudDeviceInfo();
  const auto local = device.localDeviceInfo();
  // Either record may be missing, and one that allows the search by type is enough. The cloud
  // record holds a number, where any value but 0 counts as yes.
  const bool byType = (cloud && cloud->isSupportSearchByRecordType != 0) ||
                      (local && local->isSupportSearchByRecordType);
  const bool zeze = device.isSupportZEZE();
  // A type 1 device is judged by ZEZE alone. For type 0 both flags count: with ZEZE but no search
  // by type it gets SDK3Camera, with search by type but no ZEZE SDK3Event. Other types, a
  // platform's 2 among them, get no search.
  switch (device.DVRType()) {
    case 1: return zeze ? Search::SDK3Typed : Search::SDK3Event;
    case 0:
      if (zeze) return byType ? Search::SDK3Typed : Search::SDK3Camera;
      return byType ? Search::SDK3Event : Search::SDK3Camera;
    default: return std::nullopt;
  }
}

// Has to set every member: current() fills gaps from this set, so a new member forgotten here
// could reach a caller empty, and calling an empty std::function throws.
ZQRecordPathCalls ZQRecordPathCalls::facades() {
  ZQRecordPathCalls calls;
  calls.start = &recordPathFacadeStart;
  calls.stop = &recordPathFacadeStop;
  calls.closeSound = [](void *handle) { TALVEX_CloseSound(handle); };
  calls.query = &recordPathFacadeQuery;
  calls.setSpeed = &recordPathFacadeSetSpeed;
  calls.pause = &recordPathFacadePause;
  calls.resume = &recordPathFacadeResume;
  calls.setProgress = &recordPathFacadeSetProgress;
  calls.getProgress = &recordPathFacadeGetProgress;
  calls.playSingleFrame = &recordPathFacadePlaySingleFrame;
  calls.lastError = &recordPathFacadeLastError;
  calls.search = &recordPathFacadeSearch;
  return calls;
}

// Replaces the whole set and does not merge with the previous one. Installing a
// default-constructed ZQRecordPathCalls brings back the facades.
void ZQRecordPathCalls::install(ZQRecordPathCalls calls) {
  std::lock_guard<std::mutex> g(g_recordPathCallsLock);
  recordPathCallsInstalled() = std::move(calls);
}

// Returns a copy, so a caller that keeps it through several steps works with one set even if
// another is installed meanwhile.
ZQRecordPathCalls ZQRecordPathCalls::current() {
  ZQRecordPathCalls calls;
  {
    std::lock_guard<std::mutex> g(g_recordPathCallsLock);
    calls = recordPathCallsInstalled();
  }
  ZQRecordPathCalls real = facades();
  // Must come before `query` is filled below. Later, `query` would be set in any case, and the
  // facade's own query would be wrapped: it picks the search from the device again and would
  // ignore the one asked for.
  if (!calls.search && calls.query)
    calls.search = [query = calls.query](Search search, ZQFindData::List &out,
                                         const Channel &channel, const Device &device,
                                         const tagVEXTALTime &start, const tagVEXTALTime &stop) {
      query(recordPathOfSearch(search), out, channel, device, start, stop);
    };
  // Reached with `search` still empty only when neither a search nor a query was installed.
  if (!calls.search) calls.search = std::move(real.search);
  if (!calls.start) calls.start = std::move(real.start);
  if (!calls.stop) calls.stop = std::move(real.stop);
  if (!calls.closeSound) calls.closeSound = std::move(real.closeSound);
  if (!calls.query) calls.query = std::move(real.query);
  if (!calls.setSpeed) calls.setSpeed = std::move(real.setSpeed);
  if (!calls.pause) calls.pause = std::move(real.pause);
  if (!calls.resume) calls.resume = std::move(real.resume);
  if (!calls.setProgress) calls.setProgress = std::move(real.setProgress);
  if (!calls.getProgress) calls.getProgress = std::move(real.getProgress);
  if (!calls.playSingleFrame) calls.playSingleFrame = std::move(real.playSingleFrame);
  if (!calls.lastError) calls.lastError = std::move(real.lastError);
  return calls;
}

}  // namespace zq_playback
