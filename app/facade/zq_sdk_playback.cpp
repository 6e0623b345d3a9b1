/*
 * Searches a channel's recordings and drives their playback through the VEXTAL C API. A search
 * settles which find call the device speaks, collects the entries and leaves the stream type it
 * settled on in the channel's preview. startPlayBack opens its session with that stream type and
 * stores the handle in the same preview, where the controls that take a channel and stopPlayBack
 * find it. Calls that take a channel convert times with ZoneRule, while controls that take a bare
 * handle pass times as given. The preview's lastRecordErrorCode carries the outcome of several
 * calls, so the order in which it is cleared and written matters.
 */
#include "app/facade/zq_sdk_playback.h"

#include <cstring>
#include <memory>
#include <string>

#include "app/device_manager/zq_device_info_manager.h"
#include "app/facade/zq_facade_support.h"
#include "app/foundation/zq_public_util.h"
#include "platform/foundation/localizer.h"

namespace {

using zqfacade::ZoneRule;

// The first three codes are written by this file itself: two before the SDK is called at all, the
// third when an open fails while the SDK's last error is 0.
constexpr int32_t kCameraRefused = 260;
constexpr int32_t kNotLoggedIn = 103;
constexpr int32_t kStartFailed = 151;
// A search or a speed change leaves this code in place in the preview; startPlayBack replaces it,
// with 0 once the session is open.
constexpr int32_t kScrambleUnplayable = VEXTAL_MSG_SCRAMBLE_UNPLAYABLE;
constexpr int kSecondFormRefused = 34;

template <typename... Args>
void logLine(const std::string &format, const Args &...args) {
  zqfacade::logf(format, args...);
}

std::string timeText(const tagVEXTALTime &t) {
  return ZQPublicUtil::getDateStringWithTimeStruct(t);
}

// The device manager keeps what a device told about its search form on its
// own record; a device the manager does not list keeps it on the record
// given.
std::shared_ptr<ZQDeviceInfoBean> managedRecord(const ZQSDK::Channel &channel,
                                                const ZQSDK::Device &device) {
  // Both the search-form flags and the user id are taken from the record returned, so a search can
  // run on the listed record's login while `device` itself has none.
  auto record = ZQDeviceInfoManager::sharedInstance().deviceInfoByDeviceId(channel->deviceId());
  return record ? record : device;
}

// Once per record: a handle to the second form says it is spoken, a refusal
// (34) that it is not; any other failure leaves the question open.
void detectRequestForm(ZQDeviceInfoBean &record, const tagVEXTALFindCond &cond) {
  if (record.isDetect()) return;
  // The probe is a real search with the caller's own condition. After it succeeds,
  // queryFindDataList sends the search again for its results.
  if (VEXTAL_FindFileEx(record.userId(), &cond) != -1) {
    record.setIsDetect(true);
    record.setSupportNewAPI(true);
  } else if (VEXTAL_GetLastError() == kSecondFormRefused) {
    // From here on the record's searches go through VEXTAL_FindFile. When the question stays open,
    // supportNewAPI keeps its value and the next search probes again.
    record.setIsDetect(true);
    record.setSupportNewAPI(false);
  }
}

// Kind 0 alone does not mean empty: an entry of kind 0 with a start time still counts. A record
// zeroed before a fetch that writes nothing passes as empty, which is how a search without results
// is recognised.
bool emptySegment(const tagVEXTALFindData &d) {
  return d.byKind == 0 && ZQPublicUtil::isEmptyTimeStruct(d.stBegin) &&
         ZQPublicUtil::isEmptyTimeStruct(d.stEnd);
}

std::shared_ptr<ZQFindData> findDataOf(const ZQChannelInfoBean &channel,
                                       const tagVEXTALFindData &d) {
  auto f = std::make_shared<ZQFindData>();
  // The name is a fixed-size field, so its size goes along to bound the read.
  f->fileName = zqfacade::fieldText(d.szName, sizeof d.szName);
  f->setStartTime(ZoneRule::fromDeviceTime(channel, d.stBegin));
  f->setStopTime(ZoneRule::fromDeviceTime(channel, d.stEnd));
  // The dates come from the same device times as the time records above, so both forms name the
  // same moment on the phone's clock.
  f->startDate = ZoneRule::dateFromDeviceTime(channel, d.stBegin);
  f->stopDate = ZoneRule::dateFromDeviceTime(channel, d.stEnd);
  f->fileType = 1;
  return f;
}

// The SDK reads a whole time record for commands 0, 4 and 7 and writes one
// for command 3; every buffer handed to it has that size.
int control(int32_t handle, uint32_t command, const void *in, uint32_t inLen, void *out,
            uint32_t outLen) {
  // The SDK takes the output length by pointer. A local copy is handed over, and whatever it holds
  // afterwards is dropped.
  uint32_t len = outLen;
  return VEXTAL_PlayBackControl(handle, command, in, inLen, out, &len);
}

// Nothing is converted here: the caller must pass a time that is already in the clock the device
// expects.
int controlWithTime(int32_t handle, uint32_t command, const tagVEXTALTime &time) {
  return control(handle, command, &time, sizeof time, nullptr, 0);
}

}  // namespace

// Entries are added behind whatever `out` holds. When the device is refused or the search cannot
// open, `out` and the preview's stream types stay as they were.
void ZQSDK::queryFindDataList(ZQFindData::List &out, const Channel &channel, const Device &device,
                              tagVEXTALTime startTime, tagVEXTALTime stopTime) {
  auto preview = channel->previewInfoBean();
  if (device->DVRType() == 0) {
    preview->setLastRecordErrorCode(kCameraRefused);
    logLine("[sdk2] IPC does not support record search: %@", device->getDeviceName());
    return;
  }
  const tagVEXTALTime start = ZoneRule::toDeviceTime(*channel, startTime);
  const tagVEXTALTime stop = ZoneRule::toDeviceTime(*channel, stopTime);
  const int32_t channelIndex = channel->channelDetailInfo()->channelIndex();
  int32_t streamType = preview->recordingStreamType();
  int32_t find = -1;
  tagVEXTALFindData data{};
  int more = 0;
  // Runs at most twice: the only retry lowers the stream type from 3 to 2, and 2 no longer meets
  // the condition for a retry. The condition is rebuilt on each pass so that it carries the
  // current type.
  for (;;) {
    tagVEXTALFindCond cond{};
    cond.ulChannel = static_cast<uint32_t>(channelIndex);
    cond.ulRecordType = 10;
    cond.stBegin = start;
    cond.stEnd = stop;
    cond.ulStreamType = static_cast<uint32_t>(streamType);
    auto record = managedRecord(channel, device);
    // Has to run before supportNewAPI is read below, as it may change that answer.
    detectRequestForm(*record, cond);
    const int32_t userId = record->userId();
    find =
        record->supportNewAPI() ? VEXTAL_FindFileEx(userId, &cond) : VEXTAL_FindFile(userId, &cond);
    if (find == -1) {
      logLine("[sdk2] Record search failed, error code:%d", VEXTAL_GetLastError());
      return;
    }
    // A search that opened clears an older code, for example 9 becomes 0. This comes after the
    // handle check, so a failed search leaves the code alone.
    if (preview->lastRecordErrorCode() != kScrambleUnplayable) preview->setLastRecordErrorCode(0);
    // Zeroed before the fetch because emptySegment must see zeros, not an earlier entry, when
    // there is nothing to fetch.
    data = tagVEXTALFindData{};
    more = VEXTAL_FindNextFile(find, &data);
    // The third stream keeps no recordings here: the sub stream's are shown.
    if (streamType == 3 && emptySegment(data)) {
      // With 3 asked and nothing recorded, 3 and then 2 are searched and 2 is settled, even if it
      // is empty too.
      streamType = 2;
      continue;
    }
    break;
  }
  // startPlayBack reads this type, so playback opens on the stream whose recordings were listed.
  preview->setRecordingStreamType(streamType);
  preview->setRecordingStreamTypePlaying(streamType);
  // The loop above has already fetched the first entry to test it, so it is appended before the
  // next fetch; fetching first would lose it.
  while (more != 0) {
    out.push_back(findDataOf(*channel, data));
    logLine("[sdk2] Record type:%d", static_cast<int>(data.byKind));
    data = tagVEXTALFindData{};
    more = VEXTAL_FindNextFile(find, &data);
  }
}

// The order matters: open the session, store its handle, register the stream callbacks, then send
// the start command, so the callbacks are in place when playing begins. A stored handle is
// replaced, so an earlier session has to be stopped first.
void ZQSDK::startPlayBack(const Channel &channel, const Device &device, tagVEXTALTime startTime,
                          tagVEXTALTime stopTime, tagVEXTALTime toTime,
                          VEXTAL_StreamDataCallBack useVideoCallBack,
                          VEXTAL_StreamDataCallBack andAudioCallBack,
                          VEXTAL_StreamDataCallBack recordingCallBack,
                          VEXTAL_SourceDataCallBack realDataCallBack,
                          VEXTAL_PlayerMsgCallBack playerMsgCallBack,
                          VEXTAL_StreamDataCallBack audioParseAudioCallBack) {
  auto preview = channel->previewInfoBean();
  auto detail = channel->channelDetailInfo();
  const bool demo = device->isDemoDevice();
  if (demo) detail->setIsHasDemoPlayingRecord(true);
  channel->setIsSupportFishEye(false);
  channel->setIsNotFishEyeStream(false);
  const int32_t userId = device->userId();
  // A missing login is reported through lastErrorCode, while a failed open below goes to
  // lastRecordErrorCode.
  if (userId == -1) {
    preview->setLastErrorCode(kNotLoggedIn);
    logLine("lastErrorCode=%d", kNotLoggedIn);
    return;
  }
  // A local copy, so the demo shift changes the request and not the stored type; repeated starts
  // do not sink lower. A stored 3 asks for 2, a stored 2 for 1, and 1 stays 1.
  int32_t streamType = preview->recordingStreamType();
  // The demo recorder's fourth channel records one stream lower.
  if (demo && detail->channelIndex() == 4 && (streamType == 3 || streamType == 2)) --streamType;

  tagVEXTALPlayBackInfo info{};
  info.stBegin = ZoneRule::toDeviceTime(*channel, startTime);
  info.stEnd = ZoneRule::toDeviceTime(*channel, stopTime);
  // Not part of the open request, which covers start to stop; this position goes out with the
  // start command at the end.
  const tagVEXTALTime at = ZoneRule::toDeviceTime(*channel, toTime);
  info.lChannel = detail->channelIndex();
  info.lStreamIndex = streamType;
  // Fixed values the SDK takes in these two fields of a playback request.
  info.lPlayWnd = 72;
  info.lReserved2 = 184;
  info.lDecodeWaitMs = device->isCloudDevice() ? 1500 : 300;
  info.lPacketSlots = 500;
  info.pfnPlayerMsg = playerMsgCallBack;
  const std::string name = device->getDeviceName();
  const std::string chlName = detail->channelName();
  logLine(
      "[Record][StartLive][SDK2]: deviceName = %@ chlName = %@ StreamType = %d startTime = %@ "
      "endTime = %@ toTime = %@",
      name, chlName, streamType, timeText(info.stBegin), timeText(info.stEnd), timeText(at));

  int32_t protocol = 0;
  const int32_t handle = VEXTAL_PlayBackByTime(userId, &info, 0, &protocol);
  // Read at once, before another SDK call can replace it. Apart from the log, it counts only when
  // the handle is -1.
  const int lastError = VEXTAL_GetLastError();
  logLine("[Record][Start End][SDK2]: deviceName = %@ chlName = %@ lastError = %u", name, chlName,
          static_cast<uint32_t>(lastError));
  device->setNvrFinalProtocolType(protocol);
  // A code of 0 would look like success in the preview, so 151 takes its place; a real code such
  // as 253 is kept.
  if (handle == -1) {
    preview->setLastRecordErrorCode(lastError != 0 ? lastError : kStartFailed);
    return;
  }
  // Cleared before the callbacks are registered, so that a code written by `check` below survives.
  preview->setLastRecordErrorCode(0);
  preview->setStreamHandle(handle);
  preview->setRecordStreamHandleSDK2(handle);
  // Starts at 1, so scrambling counts as supported if the query leaves the value alone.
  uint32_t scrambling = 1;
  VEXTAL_PlayBackIsSupportScrambling(handle, &scrambling);
  preview->setIsSupportScrambling(static_cast<int32_t>(scrambling));

  // A callback that cannot be set leaves the stream running; its code stays.
  auto check = [&](int ok, const char *text) {
    if (ok == 1) return;
    preview->setLastRecordErrorCode(VEXTAL_GetLastError());
    logLine("[sdk2] %@", std::string(text));
  };
  check(VEXTAL_SetPlayBackDecodeVideoMediaDataCB(handle, useVideoCallBack, nullptr, 0),
        "Failed to set video callback");
  check(VEXTAL_SetPlayBackParseVideoDataCB(handle, recordingCallBack, nullptr),
        "Failed to set framing video callback");
  check(VEXTAL_SetPlayBackDecodeAudioMediaDataCB(handle, andAudioCallBack, nullptr),
        "Failed to set audio callback");
  check(VEXTAL_SetPlayBackParseAudioDataCB(handle, audioParseAudioCallBack, nullptr),
        "Audio callback failed after framing");
  // A failure here or in the start command below is logged and does not touch lastRecordErrorCode.
  if (VEXTAL_SetSourceMediaDataCB(handle, realDataCallBack, nullptr) != 1)
    logLine("[sdk2] Failed to set real-time stream callback");
  if (controlWithTime(handle, PLAY_CONTROL_STATUS_START, at) != 1)
    logLine("[sdk2] Failed to set start playback");
}

// The handle is forgotten whatever the SDK answers, so a failed stop cannot be repeated through
// the preview. A successful stop leaves lastRecordErrorCode as it was.
bool ZQSDK::stopPlayBack(const Channel &channel) {
  auto preview = channel->previewInfoBean();
  channel->setIsSupportFishEye(false);
  channel->setIsNotFishEyeStream(false);
  const int32_t handle = preview->recordStreamHandleSDK2();
  const int ret = VEXTAL_StopPlayBack(handle);
  // The SDK lets the session go either way.
  preview->setRecordStreamHandleSDK2(0);
  if (ret == 1) {
    logLine("[sdk2] Stop playback succeeded, handle:%d", handle);
    return true;
  }
  // Still the error of the stop itself, as no other SDK call lies in between.
  const int code = VEXTAL_GetLastError();
  preview->setLastRecordErrorCode(code);
  logLine("[sdk2] Stop playback failed, error code:%d", code);
  return false;
}

// The answer is the reverse of the SDK's: 0 is success here, while the SDK call and the bool
// helpers below report success as 1 or true. Arguments the command does not use are ignored.
int32_t ZQSDK::playbackControl(int32_t handle, uint32_t useCommand, int64_t withOffset,
                               int64_t inSpeed, const tagVEXTALTime *withTime) {
  int ret = 0;
  switch (useCommand) {
    case PLAY_CONTROL_STATUS_START: {
      // The offset's bytes lead the time record the SDK reads; the rest is 0.
      tagVEXTALTime in{};
      // Needs a time record of at least eight bytes. An offset of 0 gives the same all-zero record
      // that playbackControl_Start sends.
      std::memcpy(&in, &withOffset, sizeof withOffset);
      ret = controlWithTime(handle, useCommand, in);
      break;
    }
    case PLAY_CONTROL_STATUS_GETPLAYTIME: {
      // The SDK writes a whole record here, so it needs a buffer of full size although the caller
      // learns only whether the read worked.
      tagVEXTALTime discarded{};
      ret = control(handle, useCommand, nullptr, 0, &discarded, sizeof discarded);
      break;
    }
    case PLAY_CONTROL_STATUS_SETPLAYTIME:
      // A null time goes out with length 0, so pointer and length agree.
      ret = control(handle, useCommand, withTime, withTime ? sizeof *withTime : 0, nullptr, 0);
      break;
    case PLAY_CONTROL_STATUS_GETPLAYSPEED: {
      // The speed is read into four bytes, whereas setting it below sends all eight bytes of the
      // int64_t.
      int32_t discarded = 0;
      ret = control(handle, useCommand, nullptr, 0, &discarded, sizeof discarded);
      break;
    }
    case PLAY_CONTROL_STATUS_SETPLAYSPEED:
      ret = control(handle, useCommand, &inSpeed, sizeof inSpeed, nullptr, 0);
      break;
    default: ret = control(handle, useCommand, nullptr, 0, nullptr, 0); break;
  }
  return ret != 0 ? 0 : VEXTAL_GetLastError();
}

bool ZQSDK::playbackControl_Start(int32_t handle) {
  // The SDK reads a whole time record for this command even when no position is wanted, hence the
  // zeroed one.
  return controlWithTime(handle, PLAY_CONTROL_STATUS_START, tagVEXTALTime{}) == 1;
}

bool ZQSDK::playbackControl_Pause(int32_t handle) {
  return control(handle, PLAY_CONTROL_STATUS_PAUSE, nullptr, 0, nullptr, 0) == 1;
}

bool ZQSDK::playbackControl_Resume(const Channel &channel) {
  auto preview = channel->previewInfoBean();
  const int32_t handle = preview->recordStreamHandleSDK2();
  if (control(handle, PLAY_CONTROL_STATUS_RESUME, nullptr, 0, nullptr, 0) == 1) return true;
  preview->setLastRecordErrorCode(VEXTAL_GetLastError());
  return false;
}

// The block, if there is one, is called once and before the return. False comes with an all-zero
// time.
tagVEXTALTime ZQSDK::playbackControl_GetProgessWithChannelInfo(
    const Channel &channel, const std::function<void(bool)> &compBlock) {
  const int32_t handle = channel->previewInfoBean()->recordStreamHandleSDK2();
  tagVEXTALTime time{};
  if (control(handle, PLAY_CONTROL_STATUS_GETPLAYTIME, nullptr, 0, &time, sizeof time) != 1) {
    if (compBlock) compBlock(false);
    // A fresh record is returned, since a failed call may have written part of `time`.
    return tagVEXTALTime{};
  }
  time = ZoneRule::fromDeviceTime(*channel, time);
  if (compBlock) compBlock(true);
  return time;
}

bool ZQSDK::playbackControl_SetProgressWithChannelInfo(const Channel &channel, tagVEXTALTime time) {
  const int32_t handle = channel->previewInfoBean()->recordStreamHandleSDK2();
  return controlWithTime(handle, PLAY_CONTROL_STATUS_SETPLAYTIME,
                         ZoneRule::toDeviceTime(*channel, time)) == 1;
}

bool ZQSDK::playbackControl_GetSpeed(int32_t handle, int64_t, int64_t) {
  int32_t speed = 0;
  return control(handle, PLAY_CONTROL_STATUS_GETPLAYSPEED, nullptr, 0, &speed, sizeof speed) == 1;
}

bool ZQSDK::playbackControl_SetSpeed(const Channel &channel, int64_t speed) {
  auto preview = channel->previewInfoBean();
  const int32_t handle = preview->recordStreamHandleSDK2();
  const bool ok =
      control(handle, PLAY_CONTROL_STATUS_SETPLAYSPEED, &speed, sizeof speed, nullptr, 0) == 1;
  // Success writes 0 as well, so a working speed change clears an older code other than the
  // scrambling one.
  if (preview->lastRecordErrorCode() != kScrambleUnplayable)
    preview->setLastRecordErrorCode(ok ? 0 : VEXTAL_GetLastError());
  return ok;
}

// The time is sent as given: with only a handle there is no channel whose zone could be applied.
bool ZQSDK::playbackControl_PlaySingleFrame(int32_t handle, tagVEXTALTime time) {
  return controlWithTime(handle, PLAY_CONTROL_STATUS_SINGLEFRAME, time) == 1;
}

// The argument's type picks the overload, and with it another command and an eight-byte payload.
bool ZQSDK::playbackControl_PlaySingleFrame(int32_t handle, int64_t speed) {
  return control(handle, PLAY_CONTROL_STATUS_SINGLEFRAME_SPEED, &speed, sizeof speed, nullptr, 0) ==
         1;
}
