#include "app/playback/zq_record_paths.h"

#include <mutex>

#include "app/facade/zq_sdk_playback.h"
#include "app/facade/zq_talvex_sdk_playback.h"
#include "app/facade/zq_talvex_sdk_search.h"
#include "app/facade/zq_vms_sdk_playback.h"
#include "app/playback/zq_record_player_callbacks.h"
#include "sdk/api/talvex_media_api.h"
#include "vextal/base/vextal_sdk_api.h"

namespace zq_playback {

namespace {

using PathChannel = ZQRecordPathCalls::Channel;
using PathDevice = ZQRecordPathCalls::Device;

std::mutex g_recordPathCallsLock;
ZQRecordPathCalls &recordPathCallsInstalled() {
  static ZQRecordPathCalls calls;
  return calls;
}

void recordPathFacadeStart(ZQRecordPath path, const PathChannel &channel, const PathDevice &device,
                           const tagVEXTALTime &start, const tagVEXTALTime &end,
                           const tagVEXTALTime &to, int32_t fileType) {
  switch (path) {
    case ZQRecordPath::Platform:
      ZQVmsSDK::startPlayBack(channel, device, start, end, to, fileType, RECORD_VMS_VIDEO_CALLBACK,
                              RECORD_VMS_PARSE_CALLBACK, RECORD_VMS_AUDIO_CALLBACK,
                              RECORD_TALVEX_DATA_CALLBACK);
      return;
    case ZQRecordPath::SDK3:
      ZQTalvexSDK::startPlayBackSDK3(channel, device, start, end, to, fileType,
                                     RECORD_SDK3_VIDEO_CALLBACK, RECORD_SDK3_AUDIO_CALLBACK,
                                     RECORD_SDK3_PARSE_CALLBACK, RECORD_TALVEX_DATA_CALLBACK);
      return;
    case ZQRecordPath::SDK2:
      ZQSDK::startPlayBack(channel, device, start, end, to, RECORD_VEXTAL_VIDEO_CALLBACK,
                           RECORD_VEXTAL_AUDIO_CALLBACK, RECORD_VEXTAL_PARSE_VIDEO_CALLBACK,
                           RECORD_VEXTAL_DATA_CALLBACK, RECORD_VEXTAL_PLAYER_MSG_CALLBACK,
                           RECORD_VEXTAL_PARSE_AUDIO_CALLBACK);
      return;
  }
}

void recordPathFacadeStop(ZQRecordPath path, const PathChannel &channel) {
  switch (path) {
    case ZQRecordPath::Platform: ZQVmsSDK::stopPlayback(channel); return;
    case ZQRecordPath::SDK3: ZQTalvexSDK::playbackControl_StopSDK3(channel); return;
    case ZQRecordPath::SDK2: ZQSDK::stopPlayBack(channel); return;
  }
}

bool recordPathSearchesByType(const ZQDeviceInfoBean &device) {
  auto cloud = device.cloudDeviceInfo();
  auto local = device.localDeviceInfo();
  return (cloud && cloud->isSupportSearchByRecordType != 0) ||
         (local && local->isSupportSearchByRecordType);
}

// "SDK3" devices have three searches: the newer typed one for recorders
// that speak ZEZE (and cameras that also search by type), the event search
// for the other recorders and cameras that search by type, the plain camera
// search for the rest.
void recordPathFacadeQuery(ZQRecordPath path, ZQFindData::List &out, const PathChannel &channel,
                           const PathDevice &device, const tagVEXTALTime &start,
                           const tagVEXTALTime &stop) {
  switch (path) {
    case ZQRecordPath::Platform:
      ZQVmsSDK::queryFindDataList(out, channel, device, start, stop);
      return;
    case ZQRecordPath::SDK2: ZQSDK::queryFindDataList(out, channel, device, start, stop); return;
    case ZQRecordPath::SDK3: break;
  }
  const bool zeze = device->isSupportZEZE();
  const bool byType = recordPathSearchesByType(*device);
  if (device->DVRType() == 1) {
    if (zeze)
      ZQTalvexSDK::queryFindDataListLNewApi(out, channel, device, start, stop);
    else
      ZQTalvexSDK::queryFindDataListSDK3(out, channel, device, start, stop);
  } else if (zeze && byType) {
    ZQTalvexSDK::queryFindDataListLNewApi(out, channel, device, start, stop);
  } else if (byType) {
    ZQTalvexSDK::queryFindDataListSDK3(out, channel, device, start, stop);
  } else {
    ZQTalvexSDK::queryIPCFindDataListSDK3(out, channel, device, start, stop);
  }
}

void recordPathFacadeSetSpeed(ZQRecordPath path, const PathChannel &channel, int64_t speed) {
  switch (path) {
    case ZQRecordPath::Platform: ZQVmsSDK::playbackControl_SetSpeed(channel, speed); return;
    case ZQRecordPath::SDK3: ZQTalvexSDK::playbackControl_SetSpeedSDK3(channel, speed); return;
    case ZQRecordPath::SDK2: ZQSDK::playbackControl_SetSpeed(channel, speed); return;
  }
}

void recordPathFacadePause(ZQRecordPath path, const PathChannel &channel,
                           const ZQRecordPathCalls::Stream &stream) {
  switch (path) {
    case ZQRecordPath::Platform: ZQVmsSDK::playbackControl_Pause(channel); return;
    case ZQRecordPath::SDK3: ZQTalvexSDK::playbackControl_PauseSDK3(stream.handleSDK3); return;
    case ZQRecordPath::SDK2: ZQSDK::playbackControl_Pause(stream.handleSDK2); return;
  }
}

void recordPathFacadeResume(ZQRecordPath path, const PathChannel &channel) {
  switch (path) {
    case ZQRecordPath::Platform: ZQVmsSDK::playbackControl_Resume(channel); return;
    case ZQRecordPath::SDK3: ZQTalvexSDK::playbackControl_ResumeSDK3(channel); return;
    case ZQRecordPath::SDK2: ZQSDK::playbackControl_Resume(channel); return;
  }
}

bool recordPathFacadeSetProgress(ZQRecordPath path, const PathChannel &channel,
                                 const PathDevice &device, const tagVEXTALTime &time) {
  switch (path) {
    case ZQRecordPath::Platform:
      return ZQVmsSDK::playbackControl_SetProgress(channel, device, time);
    case ZQRecordPath::SDK3:
      return ZQTalvexSDK::playbackControl_SetProgressSDK3WithChannelInfo(channel, time);
    case ZQRecordPath::SDK2: break;
  }
  return ZQSDK::playbackControl_SetProgressWithChannelInfo(channel, time);
}

tagVEXTALTime recordPathFacadeGetProgress(ZQRecordPath path, const PathChannel &channel,
                                          const PathDevice &device,
                                          const std::function<void(bool)> &block) {
  switch (path) {
    case ZQRecordPath::Platform:
      return ZQVmsSDK::playbackControl_GetProgess(channel, device, block);
    case ZQRecordPath::SDK3:
      return ZQTalvexSDK::playbackControl_GetProgessSDK3WithChannelInfo(channel, block);
    case ZQRecordPath::SDK2: break;
  }
  return ZQSDK::playbackControl_GetProgessWithChannelInfo(channel, block);
}

bool recordPathFacadePlaySingleFrame(ZQRecordPath path, const PathChannel &channel,
                                     const ZQRecordPathCalls::Stream &stream, int64_t speed,
                                     const tagVEXTALTime &time) {
  switch (path) {
    case ZQRecordPath::Platform:
      return ZQVmsSDK::playbackControl_PlaySingleFrame(channel, speed, time);
    case ZQRecordPath::SDK3:
      return ZQTalvexSDK::playbackControl_PlaySingleFrameSDK3(stream.handleSDK3, speed, time);
    case ZQRecordPath::SDK2: break;
  }
  return ZQSDK::playbackControl_PlaySingleFrame(stream.handleSDK2, time);
}

int32_t recordPathFacadeLastError(ZQRecordPath path) {
  return path == ZQRecordPath::SDK2 ? VEXTAL_GetLastError() : TALVEX_GetLastError();
}

}  // namespace

const char *recordPathName(ZQRecordPath path) {
  switch (path) {
    case ZQRecordPath::Platform: return "VMSSDK";
    case ZQRecordPath::SDK3: return "SDK3";
    case ZQRecordPath::SDK2: break;
  }
  return "SDK2";
}

ZQRecordPath recordPathOfDevice(const ZQDeviceInfoBean &device) {
  if (device.DVRType() == 2) return ZQRecordPath::Platform;
  if (device.sdkType() == "SDK3") return ZQRecordPath::SDK3;
  return ZQRecordPath::SDK2;
}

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
  return calls;
}

void ZQRecordPathCalls::install(ZQRecordPathCalls calls) {
  std::lock_guard<std::mutex> g(g_recordPathCallsLock);
  recordPathCallsInstalled() = std::move(calls);
}

ZQRecordPathCalls ZQRecordPathCalls::current() {
  ZQRecordPathCalls calls;
  {
    std::lock_guard<std::mutex> g(g_recordPathCallsLock);
    calls = recordPathCallsInstalled();
  }
  ZQRecordPathCalls real = facades();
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
