#include "app/facade/zq_talvex_sdk_platform_playback.h"

#include <initializer_list>
#include <string>

#include "app/facade/zq_facade_neighbours.h"
#include "app/facade/zq_facade_support.h"
#include "app/facade/zq_talvex_sdk_search.h"
#include "app/foundation/zq_public_util.h"
#include "sdk/api/talvex_media_api.h"
#include "sdk/api/talvex_sdk_api.h"
#include "sdk/api/talvex_sdk_api2.h"

using zqfacade::format;
using zqfacade::ZoneRule;

namespace {

using zqfacade::paneOf;

// What the SDK's URL buffers hold.
constexpr size_t kUrlSize = 260;
// File types of a search and a playback: every type, or motion only.
constexpr uint32_t kAllFileTypes = 18;
constexpr int32_t kMotionFileType = 4;
constexpr int32_t kNormalSpeed = 9;
// What the pane's error fields get when there is no device to ask.
constexpr int32_t kNoDevice = 103;
// Stream type indexes of the SDK.
constexpr int32_t kSubStream = 1;
constexpr int32_t kThirdStream = 2;
// Segment types.
constexpr int32_t kMotion = 2, kSmart = 3, kAlarm = 4, kPlain = 5;

void logLine(const std::string &line) { zqfacade::log(line); }

std::string timeText(const tagVEXTALTime &t) {
  return ZQPublicUtil::getDateStringWithTimeStruct(t);
}

// The pane's stream type (1 main, 2 sub, other third) as the SDK's index.
int32_t streamIndexOf(int32_t paneType) {
  return paneType == 1 ? 0 : paneType == 2 ? kSubStream : kThirdStream;
}

// The segment types each record-list filter keeps (filter 1 keeps all).
bool filterAdmits(int32_t filter, int32_t type) {
  static const std::initializer_list<int32_t> rows[] = {
      {},
      {},
      {kMotion},
      {kSmart},
      {kAlarm},
      {kPlain},
      {kSmart, kMotion},
      {kSmart, kAlarm},
      {kSmart, kPlain},
      {kMotion, kAlarm},
      {kMotion, kPlain},
      {kAlarm, kPlain},
      {kSmart, kMotion, kAlarm},
      {kSmart, kMotion, kPlain},
      {kSmart, kAlarm, kPlain},
      {kAlarm, kMotion, kPlain},
  };
  if (filter == 1) return true;
  if (filter < 2 || filter > 15) return false;
  for (int32_t t : rows[filter])
    if (t == type) return true;
  return false;
}

}  // namespace

namespace ZQTalvexSDK {

bool isMotionRecordFileWithTypeVMS(int32_t type) {
  return ZQTalvexSDK::isMotionRecordFileWithTypeIPC(type);
}
bool isSmartRecordFileWithTypeVMS(int32_t type) {
  return ZQTalvexSDK::isSmartRecordFileWithTypeIPC(type);
}
bool isAlarmRecordFileWithTypeVMS(int32_t type) {
  return ZQTalvexSDK::isAlarmRecordFileWithTypeIPC(type);
}

int32_t findFileTypeOfRecordType(int32_t rawType) {
  if (isMotionRecordFileWithTypeVMS(rawType)) return kMotion;
  if (isSmartRecordFileWithTypeVMS(rawType)) return kSmart;
  if (isAlarmRecordFileWithTypeVMS(rawType)) return kAlarm;
  if (rawType == 0 || rawType == 255) return kPlain;
  return rawType;
}

void findFileistWithFindData(const std::shared_ptr<ZQFindData> &findData, const Channel &channel,
                             ZQFindData::List &findFileFist) {
  if (!findData || !channel) return;
  if (filterAdmits(channel->currentRecordListTpye(), findData->fileType))
    findFileFist.push_back(findData);
}

void queryFindDataList(ZQFindData::List &list, const Channel &channel, const Device &device,
                       const tagVEXTALTime &startTime, const tagVEXTALTime &stopTime) {
  auto pane = paneOf(channel);
  if (!pane || !device) return;
  pane->setRecordLocationType(channel->isVmsUnderIPC() ? 1 : 2);
  const int32_t streamType = streamIndexOf(pane->recordingStreamType());
  queryFindDataList(list, channel, device, startTime, stopTime, streamType);
  if (!list.empty()) return;
  pane->setRecordLocationType(pane->recordLocationType() == 1 ? 2 : 1);
  zqfacade::log(format("[VMS]:No recordings found, searching record location %d",
                       pane->recordLocationType()));
  queryFindDataList(list, channel, device, startTime, stopTime, streamType);
}

void queryFindDataList(ZQFindData::List &list, const Channel &channel, const Device &device,
                       const tagVEXTALTime &startTime, const tagVEXTALTime &stopTime,
                       int32_t streamType) {
  auto pane = paneOf(channel);
  if (!pane || !device) return;
  auto detail = channel->channelDetailInfo();
  tagTALVEXFileFindCond cond{};
  cond.udwChannelID = static_cast<uint32_t>(detail ? detail->channelIndex() : 0);
  cond.udwStreamType = static_cast<uint32_t>(streamType);
  cond.udwFileType = kAllFileTypes;
  cond.tBeginTime = ZoneRule::toDeviceSeconds(*channel, startTime);
  cond.tEndTime = ZoneRule::toDeviceSeconds(*channel, stopTime);
  cond.udwRecordLocation = static_cast<uint32_t>(pane->recordLocationType());

  void *const user = device->userId2();
  void *handle = TALVEX_FindFile(user, &cond);
  if (!handle) {
    const int32_t code = TALVEX_GetLastError();
    zqfacade::log(
        format("[VMS]:TALVEX_FindFile_lastErrorCode : %d, streamType : %d", code, streamType));
    if (code != kVmsSearchFailed) return;
    if (streamType == kThirdStream) {
      // The third stream may not be recorded there: the sub stream is.
      streamType = kSubStream;
      cond.udwStreamType = static_cast<uint32_t>(streamType);
      handle = TALVEX_FindFile(user, &cond);
      if (!handle) {
        zqfacade::log(format("[VMS]:TALVEX_FindFile_lastErrorCode : %d, streamType : %d",
                             TALVEX_GetLastError(), streamType));
        return;
      }
    }
  }
  pane->setRecordingStreamType(streamType + 1);
  pane->setRecordingStreamTypePlaying(pane->recordingStreamType());
  pane->setLastErrorCode(0);
  if (!handle) return;

  tagTALVEXFindData record{};
  while (TALVEX_FindNextFile(handle, &record)) {
    auto segment = std::make_shared<ZQFindData>();
    segment->fileName = zqfacade::fieldText(record.szFileName, sizeof record.szFileName);
    segment->setStartTime(ZoneRule::fromDeviceSeconds(*channel, record.tBeginTime));
    segment->setStopTime(ZoneRule::fromDeviceSeconds(*channel, record.tEndTime));
    segment->startDate = ZoneRule::dateFromDeviceSeconds(*channel, record.tBeginTime);
    segment->stopDate = ZoneRule::dateFromDeviceSeconds(*channel, record.tEndTime);
    segment->fileType = findFileTypeOfRecordType(record.byFileType);
    findFileistWithFindData(segment, channel, list);
    record = tagTALVEXFindData{};
  }
  TALVEX_FindClose(handle);
}

void startPlayBack(const Channel &channel, const Device &device, const tagVEXTALTime &startTime,
                   const tagVEXTALTime &stopTime, const tagVEXTALTime &toTime, int32_t fileType,
                   fDecodeVideoCallBackV30 videoCallBack, fPlayParseCallBack recordingCallBack,
                   fDecodeAudioCallBack audioCallBack, fPlayDataCallBack) {
  auto pane = paneOf(channel);
  if (!pane) return;
  if (!device) {
    pane->setLastRecordErrorCode(kNoDevice);
    return;
  }
  channel->setIsSupportFishEye(false);
  channel->setIsNotFishEyeStream(false);

  tagTALVEXPlayBackInfo playBack{};
  playBack.dwChannelID = zqfacade::channelNumber(channel);
  // The RTSP client reads this word's low bits as the transport framing:
  // it stays 0 (RTP on the RTSP connection). The stream index only goes to
  // the log; the platform chose the stream when it was searched.
  const int32_t streamIndex = streamIndexOf(pane->recordingStreamTypePlaying());
  playBack.dwRMStreamType = 0;
  playBack.tBeginTime = ZoneRule::toDeviceSeconds(*channel, startTime);
  playBack.tEndTime = ZoneRule::toDeviceSeconds(*channel, stopTime);
  playBack.tPlayTime = ZoneRule::toDeviceSeconds(*channel, toTime);
  if (fileType == 2) {
    playBack.dwFileType = kMotionFileType;
    logLine("record] [streaming] VMS is moving video type");
  } else {
    playBack.dwFileType = static_cast<int32_t>(kAllFileTypes);
    logLine("[Record][streaming] VMS runs all video types");
  }
  playBack.dwTransType = 0;
  playBack.dwPlaySpeed = kNormalSpeed;
  playBack.dwRecordLocation = pane->recordLocationType();

  const bool fast = device->isSupportFastplay();
  const std::string name = device->getDeviceName(), chl = zqfacade::channelName(channel);
  logLine(
      format("[Record][StartLive][VMS][Fast Live = %d]: deviceName = %s chlName = %s "
             "StreamType = %d startTime = %s endTime = %s toTime = %s",
             fast ? 1 : 0, name.c_str(), chl.c_str(), streamIndex, timeText(startTime).c_str(),
             timeText(stopTime).c_str(), timeText(toTime).c_str()));

  void *const login = device->userId2();
  void *handle = nullptr;
  if (fast) {
    playBack.dwLinkMode = 1;
    char url[kUrlSize] = {};
    if (!TALVEX_GetReplayUrl_V30(login, &playBack, url)) {
      const uint32_t code = static_cast<uint32_t>(TALVEX_GetLastError());
      logLine(
          format("[Record][StartLive][VMS][FastLive][Failed to get URL]: deviceName = %s "
                 "channelName = %s lastError = %u",
                 name.c_str(), chl.c_str(), code));
      pane->setLastRecordErrorCode(static_cast<int32_t>(code));
      return;
    }
    const std::string replay = zqfacade::fieldText(url, sizeof url);
    handle = TALVEX_FastPlayBackByUrl(login, replay.c_str(), &playBack);
    logLine(format(
        "[Record][Start End][VMS][FastLive]: deviceName = %s channelName = %s lastError = %u",
        name.c_str(), chl.c_str(), handle ? 0u : static_cast<uint32_t>(TALVEX_GetLastError())));
  } else {
    playBack.dwLinkMode = pane->linkMode();
    handle = TALVEX_PlayBackByTime(login, &playBack);
    logLine(format(
        "[Record][Start End][VMS][No Fast Live]: deviceName = %s channelName = %s lastError = %u",
        name.c_str(), chl.c_str(), handle ? 0u : static_cast<uint32_t>(TALVEX_GetLastError())));
  }
  if (!handle) {
    pane->setLastRecordErrorCode(TALVEX_GetLastError());
    return;
  }
  // Decoded pictures to the video callback, parsed frames to the recording
  // one, as the other facade hands them.
  if (!TALVEX_SetPlayDecodeVideoCB_V30(handle, videoCallBack, 1, nullptr))
    logLine(format("TALVEX_SetPlayDecodeVideoCB_V30 error %d", TALVEX_GetLastError()));
  if (!TALVEX_SetPlayParseCB(handle, recordingCallBack, 1, nullptr))
    logLine(format("TALVEX_SetPlayParseCB error %d", TALVEX_GetLastError()));
  if (!TALVEX_OpenSound(handle))
    logLine(format("TALVEX_OpenSound error %d", TALVEX_GetLastError()));
  if (!TALVEX_SetPlayDecodeAudioCB(handle, audioCallBack, 1, nullptr))
    logLine(format("TALVEX_SetPlayDecodeAudioCB error %d", TALVEX_GetLastError()));
  pane->setRecordingStreamTypePlaying(pane->recordingStreamType());
  pane->setLastErrorCode(0);
  pane->setLastRecordErrorCode(0);
  pane->setRecordStreamHandleVMS(handle);
  if (ZQFishEyeView::isFishEyeModel())
    ZQFishEyeView::enterFishEyeModelWithDeviceInfo(device, channel);
}

}  // namespace ZQTalvexSDK
