// Faults of the RTSP client, the RTMP layer and the player, turned into
// alarms of the session's device.
#include <cstdio>
#include <ctime>

#include "sdk/records/talvex_alarm_records.h"
#include "sdk/base/log.h"
#include "sdk/core/single_object.h"
#include "sdk/media/media_callbacks.h"
#include "sdk/media/net_media.h"
#include "sdk/device/zev_adoice.h"

namespace ns_RirIRE {

namespace {

constexpr uint32_t kAlarmTypeUnknown = 65535;
constexpr uint32_t kRMErrorPayloadChange = 6;
constexpr int32_t kPlayerErrorNoMemory = 1285;
constexpr int kExceptionPlayerMemory = 284;
// The player's "unsupported picture format" (545) as the SDK numbers the
// player's codes: a stream whose pictures the decoder refuses (a profile,
// chroma format or bit depth it cannot take).
constexpr int32_t kPlayerErrorUnsupportedFormat = 1545;
// The player's "audio format not supported" (522): the stream's sound is in
// a format it cannot decode; the pictures play on.
constexpr int32_t kPlayerErrorAudioFormat = 1522;

struct TypePair {
  uint32_t from;
  uint32_t to;
};

// RTSP fault types to alarm types, looked up in this order.
constexpr TypePair kRMAlarmTable[] = {
    {0, 401},   {1, 402},   {2, 403},   {3, 404},   {4, 405},   {5, 406},   {7, 409},   {201, 417},
    {202, 418}, {203, 419}, {204, 420}, {206, 421}, {208, 422}, {210, 423}, {216, 424}, {223, 425},
    {240, 426}, {241, 427}, {242, 428}, {243, 429}, {244, 430}, {245, 431}, {246, 432}, {247, 433},
    {248, 434}, {249, 435}, {250, 436}, {251, 437}, {252, 438}, {253, 439}, {200, 440}, {205, 441},
    {207, 442}, {209, 443}, {211, 444}, {212, 445}, {213, 446}, {214, 447}, {215, 448}, {217, 449},
    {218, 450}, {219, 451}, {220, 452}, {221, 453}, {222, 454}, {224, 455}, {225, 456}, {226, 457},
    {227, 458}, {228, 459}, {229, 460}, {230, 461}, {231, 462}, {232, 463}, {233, 464}, {234, 465},
    {235, 466}, {236, 467}, {237, 468}, {238, 469}, {239, 470}, {254, 471},
};
static_assert(sizeof(kRMAlarmTable) / sizeof(kRMAlarmTable[0]) == 62);

constexpr TypePair kRtmpAlarmTable[] = {
    {0, 401}, {1, 402}, {2, 404}, {3, 405}, {4, 407}, {5, 408},
};

uint32_t Lookup(const TypePair *table, size_t count, uint32_t type) {
  for (size_t i = 0; i < count; ++i) {
    if (table[i].from == type) return table[i].to;
  }
  return kAlarmTypeUnknown;
}

// The alarm callbacks the caller registered on the device; a null function
// means not registered.
struct CDeviceAlarmCallBacks {
  TALVEX_AlarmMessCallBack alarm = nullptr;
  void *alarmUser = nullptr;
  TALVEX_AlarmMessCallBack_V2 alarmV2 = nullptr;
  void *alarmUserV2 = nullptr;
  TALVEX_AlarmMessCallBack_V30 alarmV30 = nullptr;
  void *alarmUserV30 = nullptr;
};

CDeviceAlarmCallBacks ReadAlarmCallBacks(CZevAdoice *device) {
  CDeviceAlarmCallBacks out;
  out.alarm = device->getAlarmCallBack();
  out.alarmUser = device->getAlarmUserData();
  out.alarmV2 = device->getEventCallBack2();
  out.alarmUserV2 = device->getEventUserData2();
  out.alarmV30 = device->getAlarmCBFunc_V30();
  out.alarmUserV30 = device->getAlarmCBUserData_V30();
  return out;
}

// The first registered session that matches, with a reference the caller
// gives back through releaseMediaRef.
template <class Match>
CNetMedia *FindSessionRef(CSingleObject *so, Match match) {
  CReadLockGuard guard(so->m_mediaLock);
  for (const auto &entry : so->m_mapMedia) {
    CNetMedia *media = entry.first;
    if (media != nullptr && match(media)) {
      media->AddRef();
      return media;
    }
  }
  return nullptr;
}

// What the RTSP and RTMP reports share once the session is known.
void ReportStreamFault(CSingleObject *so, CNetMedia *media, uint32_t alarmType, bool withV30,
                       uint64_t sessionNo, const char *function) {
  void *deviceHandle = media->getDeviceHandle();
  const int32_t channel = media->getChannelID();
  const uint32_t playMode = media->getPlayMode();

  tagTALVEXAlarmInfo info{};
  info.dwAlarmType = alarmType;
  info.tAlarmTime = static_cast<int64_t>(time(nullptr));
  info.dwChannel = static_cast<uint32_t>(channel);
  info.dwDetail[0] = playMode;  // the three values after the channel: play mode, 0, 0

  CZevAdoice *device = so->getDeviceRef(deviceHandle);
  if (device == nullptr) {
    SDK_LOG_AS(4, function,
               "RM error report. Not find the device, device handle : %p, play Handle : %p",
               deviceHandle, static_cast<void *>(media));
    return;
  }
  // Each record goes with the callback it is for, handed over and queued in
  // one step; the report thread keeps its own copy, so the records here may
  // live on the stack.
  const CDeviceAlarmCallBacks callBacks = ReadAlarmCallBacks(device);
  if (callBacks.alarm != nullptr) {
    so->reportAlarm(media, info, callBacks.alarm, callBacks.alarmUser);
    SDK_LOG_AS(4, function,
               "Report RM error, RM session ID : %d, chl : %d, alarm type : %d, userID : %p, play "
               "handle : %p",
               static_cast<int>(sessionNo), channel, static_cast<int>(alarmType), deviceHandle,
               static_cast<void *>(media));
  }
  if (withV30 && callBacks.alarmV30 != nullptr) {
    tagTALVEXAlarmInfoV30 v30{};
    v30.dwReportType = 0;
    v30.dwAlarmType = static_cast<int32_t>(alarmType);
    v30.tTimeStamp = info.tAlarmTime;
    v30.dwChannel = channel;
    v30.dwAlarmSeq = static_cast<int32_t>(playMode);
    so->reportAlarmV30(media, &v30, callBacks.alarmV30, callBacks.alarmUserV30);
    SDK_LOG_AS(4, function,
               "Report RM error, RM session ID : %d, chl : %d, alarm type : %d, userID : %p, play "
               "handle : %p",
               static_cast<int>(sessionNo), channel, static_cast<int>(alarmType), deviceHandle,
               static_cast<void *>(media));
  }
  so->releaseDeviceRef(device);
}

// The RTSP client's state codes of a playing stream that has ended
// without the caller asking: its connection closed (0), no data or no
// keep-alive answer within the time-out (1), stopped by the server for
// another control (4).
constexpr uint32_t kRMStateConnectionLost = 0;
constexpr uint32_t kRMStateTimeout = 1;
constexpr uint32_t kRMStateThirdStop = 4;

const char *StreamEndCause(uint32_t errorType) {
  switch (errorType) {
    case kRMStateConnectionLost: return "stream stopped: the server closed the connection";
    case kRMStateTimeout: return "no data from the stream within the time-out";
    case kRMStateThirdStop: return "stream stopped by the server";
    default: return nullptr;
  }
}

// Whoever shows the stream must learn that nothing more will come: the
// alarm callbacks are the device's and may not be set, the exception
// callback is the process's.
void ReportStreamEnded(CSingleObject *so, CNetMedia *media, uint32_t errorType,
                       const char *function) {
  const char *cause = StreamEndCause(errorType);
  if (cause == nullptr) return;
  TALVEX_EXCEPTION_OUTPUT_INFO_S output{};
  output.dwValue = media->getChannelID();
  output.pData = media;
  output.dwParam[0] = static_cast<int32_t>(media->getPlayMode());
  output.dwParam[1] = static_cast<int32_t>(errorType);
  // Before whoever shows it starts it again: the device may have ended it
  // because its account changed, and the stream's start asks the device.
  if (CZevAdoice *device = so->getDeviceRef(media->getDeviceHandle())) {
    device->streamsCut();
    so->releaseDeviceRef(device);
  }
  so->reportException(media->getDeviceHandle(), kExceptionStreamEnded, &output);
  SDK_LOG_AS(4, function, "RM stream ended (%s), exception %d reported, chl : %d, play handle : %p",
             cause, kExceptionStreamEnded, output.dwValue, static_cast<void *>(media));
}

}  // namespace

uint32_t convertRMErrorToAlarmType(uint32_t errorType) {
  return Lookup(kRMAlarmTable, sizeof(kRMAlarmTable) / sizeof(kRMAlarmTable[0]), errorType);
}

uint32_t convertRtmpErrorToAlarmType(uint32_t errorType) {
  return Lookup(kRtmpAlarmTable, sizeof(kRtmpAlarmTable) / sizeof(kRtmpAlarmTable[0]), errorType);
}

namespace {

// The RTSP and RTMP reports differ only in the session kind, the alarm
// table, and whether a payload change reloads the session's payload map.
void StreamErrorReport(const char *function, tagRIRIREStreamMode kind, u64 sessionNo,
                       u32 errorType) {
  SDK_LOG_AS(4, function, "RM error report, RM sessionID : %d, RM error type : %d",
             static_cast<int>(sessionNo), static_cast<int>(errorType));
  CSingleObject *so = GetSingleObject();
  if (so == nullptr) return;
  CNetMedia *media = FindSessionRef(so, [sessionNo, kind](CNetMedia *m) {
    const int64_t id = m->getRMSessionID(kind);
    return id >= 0 && static_cast<uint64_t>(id) == sessionNo;
  });
  if (media == nullptr) {
    SDK_LOG_AS(4, function, "RM error report. Not find the session, RM sessionID : %d",
               static_cast<int>(sessionNo));
    return;
  }
  SDK_LOG_AS(4, function,
             "RM error report. Found play handle, RM sessionID : %d, RM error type : %d, play "
             "handle : %p",
             static_cast<int>(sessionNo), static_cast<int>(errorType), static_cast<void *>(media));
  const bool rtsp = kind == RIRIRE_STREAM_RM;
  if (errorType == kRMErrorPayloadChange) {
    // A payload change concerns RTSP sessions only: an RTMP session's number
    // means nothing to the RTSP client, so nothing is reloaded or reported.
    if (rtsp) media->setPayloadType();
  } else {
    const uint32_t alarmType =
        rtsp ? convertRMErrorToAlarmType(errorType) : convertRtmpErrorToAlarmType(errorType);
    ReportStreamFault(so, media, alarmType, rtsp, sessionNo, function);
    if (rtsp) ReportStreamEnded(so, media, errorType, function);
  }
  so->releaseMediaRef(media);
}

}  // namespace

void RM_ErrorReportCallBack(u64 sessionNo, u32 errorType) {
  StreamErrorReport(__func__, RIRIRE_STREAM_RM, sessionNo, errorType);
}

void RTMP_ErrorReportCallBack_EX(uint32_t sessionNo, uint32_t errorType) {
  StreamErrorReport(__func__, RIRIRE_STREAM_RTMP, sessionNo, errorType);
}

void Player_ErrorReportCallBack(int32_t port, int32_t errorType, int32_t reserved,
                                tagMediaPlayerReport *report) {
  SDK_LOG(4, "TQPlayer error report, TQPlayer port : %d, error type : %d, dwReserved : %d", port,
          errorType, reserved);
  CSingleObject *so = GetSingleObject();
  if (so == nullptr) return;
  if (errorType == kPlayerErrorNoMemory) {
    TALVEX_EXCEPTION_OUTPUT_INFO_S output{};
    if (report != nullptr) {
      output.dwValue = report->dwReportKind;
      snprintf(output.szText, sizeof(output.szText), "%s", report->szText);
    }
    so->reportException(nullptr, kExceptionPlayerMemory, &output);
    return;
  }
  CNetMedia *media = FindSessionRef(so, [port](CNetMedia *m) {
    return port >= 0 && m->getMediaPort() == static_cast<uint64_t>(port);
  });
  if (media == nullptr) {
    SDK_LOG(4, "TQPlayer error report. Not find the session, TQPlayer port : %d", port);
    return;
  }
  SDK_LOG(4,
          "TQPlayer error report. Find play handle, TQPlayer port : %d, error type : %d, play "
          "handle : %p",
          port, errorType, static_cast<void *>(media));
  void *deviceHandle = media->getDeviceHandle();
  const int32_t channel = media->getChannelID();
  const uint32_t playMode = media->getPlayMode();
  CZevAdoice *device = so->getDeviceRef(deviceHandle);
  if (device == nullptr) {
    SDK_LOG(4, "TQPlayer error report. Not find the device, userID : %p, play Handle : %p",
            deviceHandle, static_cast<void *>(media));
    so->releaseMediaRef(media);
    return;
  }
  if (errorType == kPlayerErrorUnsupportedFormat || errorType == kPlayerErrorAudioFormat) {
    // Pictures that cannot be decoded mean nothing of the stream will ever
    // be shown: the start has failed although every call of it succeeded,
    // so the caller also learns it from the last error. Sound that cannot
    // be decoded leaves the view playing without it: no last error. Either
    // way one exception report names the play handle (the player sends it
    // once per stream), so that whoever looks or listens learns why.
    const bool pictures = errorType == kPlayerErrorUnsupportedFormat;
    if (pictures) so->setLastError(kPlayerErrorUnsupportedFormat);
    TALVEX_EXCEPTION_OUTPUT_INFO_S output{};
    output.dwValue = channel;
    output.pData = media;
    output.dwParam[0] = static_cast<int32_t>(playMode);
    so->reportException(deviceHandle, errorType, &output);
    SDK_LOG(4,
            "TQPlayer error report. %s not decodable, exception reported, TQPlayer port : %d, "
            "chl : %d, play handle : %p",
            pictures ? "Pictures" : "Sound", port, channel, static_cast<void *>(media));
  }
  const int32_t kindPlusOne = report != nullptr ? report->dwReportKind + 1 : 1;
  tagTALVEXAlarmInfo info{};
  info.dwAlarmType = static_cast<uint32_t>(errorType);
  info.tAlarmTime = static_cast<int64_t>(time(nullptr));
  info.dwChannel = static_cast<uint32_t>(channel);
  info.dwDetail[0] = playMode;
  info.dwDetail[1] = static_cast<uint32_t>(reserved);
  info.dwDetail[2] = static_cast<uint32_t>(kindPlusOne);

  const CDeviceAlarmCallBacks callBacks = ReadAlarmCallBacks(device);
  if (callBacks.alarmV2 != nullptr) {
    so->reportAlarmEx(media, info, callBacks.alarmV2, callBacks.alarmUserV2);
    SDK_LOG(4,
            "Report TQPlayer error, TQPlayer port : %d, chl : %d, alarm type : %d, userID : %p, "
            "play handle : %p,AlarmCBUser_V2 : %p",
            port, channel, errorType, deviceHandle, static_cast<void *>(media),
            callBacks.alarmUserV2);
  } else if (callBacks.alarm != nullptr) {
    so->reportAlarm(media, info, callBacks.alarm, callBacks.alarmUser);
    SDK_LOG(4,
            "Report TQPlayer error, TQPlayer port : %d, chl : %d, alarm type : %d, userID : %p, "
            "play handle : %p,AlarmCBUser: %p",
            port, channel, errorType, deviceHandle, static_cast<void *>(media),
            callBacks.alarmUser);
  } else if (callBacks.alarmV30 != nullptr) {
    tagTALVEXAlarmInfoV30 v30{};
    v30.dwReportType = 0;
    v30.dwAlarmType = errorType;
    v30.tTimeStamp = info.tAlarmTime;
    v30.dwChannel = channel;
    v30.dwAlarmSeq = static_cast<int32_t>(playMode);
    v30.dwSrcType = kindPlusOne;
    v30.dwOnvifDetail[0] = static_cast<uint32_t>(reserved);
    if (report != nullptr) {
      // The record's text field is shorter than the report's text.
      snprintf(v30.szSrcName, sizeof(v30.szSrcName), "%.*s",
               static_cast<int>(sizeof(v30.szSrcName) - 1), report->szText);
    }
    so->reportAlarmV30(media, &v30, callBacks.alarmV30, callBacks.alarmUserV30);
    SDK_LOG(4,
            "Report TQPlayer error, TQPlayer port : %d, chl : %d, alarm type : %d, userID : %p, "
            "play handle : %p,AlarmCBUser_V30 : %p",
            port, channel, errorType, deviceHandle, static_cast<void *>(media),
            callBacks.alarmUserV30);
  }
  so->releaseDeviceRef(device);
  so->releaseMediaRef(media);
}

}  // namespace ns_RirIRE
