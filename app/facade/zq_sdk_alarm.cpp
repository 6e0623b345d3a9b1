/*
 * Subscribes recorders to alarms and gathers alarm events and their pictures. Recorder events come
 * from the device's log through VEXTAL_FindLog, camera events from a ZEZE request; both are
 * appended to the caller's list as beans. Pictures take two steps: the SDK turns the alarm's
 * channel and sub-type into a resource id, and a ZEZE request with that id brings the picture
 * addresses. The ZEZE callbacks capture locals and arguments by reference, so they must run before
 * the function that passed them returns.
 */
#include "app/facade/zq_sdk_alarm.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <limits>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/facade/zq_facade_neighbours.h"
#include "app/facade/zq_facade_support.h"
#include "app/facade/zq_zeze_api.h"
#include "app/facade/zq_zeze_reply.h"
#include "app/foundation/zq_app_storage.h"
#include "app/foundation/zq_public_util.h"
#include "platform/foundation/localizer.h"

namespace {

using zqfacade::dataList;
using zqfacade::int32Of;
using zqfacade::intOf;
using zqfacade::member;
using zqfacade::textOf;

constexpr int32_t kRecorder = 1;
// Serves both as the page size asked of the recorder and as the length of the receiving buffer, so
// the two cannot drift apart.
constexpr uint32_t kLogPage = 200;
constexpr int64_t kOneDay = 86400;
constexpr int32_t kNoEventType = 65535;
constexpr const char *kMediaPath = "/ZEZE/V1.0/Media/";

template <typename... Args>
void logLine(const std::string &format, const Args &...args) {
  zqfacade::logf(format, args...);
}

std::string typeText(int32_t mainType) {
  if (mainType == 1) return "告警类";
  if (mainType == 2) return "查询异常类";
  return "其他类";
}

ZQAlarmPicInfo &picInfoOf(ZQAlarmEventBean &holder) {
  // Made on first need, since a caller may pass a bean without a picture record; an existing
  // record is kept, with its mutex and earlier pictures.
  if (!holder.picInfo) holder.picInfo = std::make_shared<ZQAlarmPicInfo>();
  return *holder.picInfo;
}

}  // namespace

void ZQSDK::bindAlarmEventWithDevice(const Device &device) {
  const std::string who = device->description();
  // Both refusals come before the SDK is called and leave lastErrorCode() as it was, so an old
  // code there says nothing about this attempt.
  if (device->DVRType() != kRecorder) {
    logLine("[sdk2] IPC VMS does not support alarms %@", who);
    return;
  }
  if (device->isCloudDevice()) {
    logLine("[sdk2] The cloud device does not support binding alarms %@", who);
    return;
  }
  if (VEXTAL_BindAlarm(device->userId()) == 1) {
    device->setLastErrorCode(0);
    logLine("[sdk2] Bind device alarm succeeded = >%@", who);
  } else {
    device->setLastErrorCode(VEXTAL_GetLastError());
    logLine("[sdk2] Bind device alarm failed = > %@", who);
  }
}

void ZQSDK::unbindAlarmEventWithDevice(const Device &device) {
  // Demo devices and cameras leave without a log line, while a cloud recorder gets one. None of
  // them has its last error code changed.
  if (device->isDemoDevice() || device->DVRType() != kRecorder) return;
  const std::string who = device->description();
  if (device->isCloudDevice()) {
    logLine("[sdk2] The cloud device does not support unbinding alarm %@", who);
    return;
  }
  if (VEXTAL_UnbindAlarm(device->userId()) == 1) {
    device->setLastErrorCode(0);
    logLine("[sdk2] Unbind device alarm succeeded = >%@", who);
  } else {
    device->setLastErrorCode(VEXTAL_GetLastError());
    logLine("[sdk2] Unbind device alarm failed = > %@", who);
  }
}

void ZQSDK::queryAlarmEventListWithDevice(const Device &device, int32_t startTimestamp,
                                          AlarmEvents &alarmEventList) {
  // The start time bounds only the recorder's log; a camera's request is made without it.
  if (device->DVRType() == kRecorder)
    queryNVRAlarmEventListWithDevice(device, startTimestamp, alarmEventList);
  else
    queryIPCAlarmEventListWithDevice(device, alarmEventList);
}

void ZQSDK::queryNVRAlarmEventListWithDevice(const Device &device, int32_t startTimestamp,
                                             AlarmEvents &alarmEventList) {
  // A day on both sides: the recorder's clock may stand in another zone.
  const tagVEXTALTime start =
      ZQPublicUtil::getTimeStructWithTimestamp(static_cast<int64_t>(startTimestamp) - kOneDay);
  // The end is counted from the present, not from startTimestamp. Both sums are done in 64 bits,
  // so adding or taking 86400 seconds cannot overflow a 32-bit timestamp.
  const tagVEXTALTime end =
      ZQPublicUtil::getTimeStructWithTimestamp(static_cast<int64_t>(std::time(nullptr)) + kOneDay);
  logLine("[sdk2] Alarm query start time = > %@", ZQPublicUtil::getDateStringWithTimeStruct(start));
  logLine("[sdk2] Alarm query end time = > %@", ZQPublicUtil::getDateStringWithTimeStruct(end));
  // Alarms are appended before exceptions, so the joined list is not sorted by time across the
  // two, and a failure of the first query does not stop the second.
  queryAlarmEventListWithDevice(device, start, end, alarmEventList, 1);
  queryAlarmEventListWithDevice(device, start, end, alarmEventList, 2);
}

void ZQSDK::queryIPCAlarmEventListWithDevice(const Device &device, AlarmEvents &alarmEventList) {
  const std::string uid = ZQPublicUtil::storage().readUserId();
  ZQZezeApi::queryIPCAlarmEventListWithDeviceInfo(
      device, [&](int64_t code, const nlohmann::json &reply) {
        // On an error, or a reply without the list, the caller's events stay as they were.
        if (code != 0) return;
        const nlohmann::json *list = dataList(reply, "EventInfo");
        if (!list) return;
        for (const auto &entry : *list) {
          auto e = std::make_shared<ZQAlarmEventBean>();
          e->deviceId = device->deviceId();
          e->deviceName = device->getDeviceName();
          e->uid = uid;
          e->mainType = 1;
          e->subType = int32Of(member(entry, "SubType"));
          e->channelIndex = int32Of(member(entry, "Channel"));
          e->timestamp = int32Of(member(entry, "Time"));
          e->setKind(ZQDeviceKind::SDK2);
          alarmEventList.push_back(e);
        }
      });
}

void ZQSDK::queryAlarmEventListWithDevice(const Device &device, tagVEXTALTime startTime,
                                          tagVEXTALTime endTime, AlarmEvents &alarmEventList,
                                          int32_t mainType) {
  tagVEXTALLogCond cond{};
  cond.iMainType = mainType;
  cond.iSubType = 257;
  cond.stBegin = startTime;
  cond.stEnd = endTime;
  tagVEXTALLogPage page{kLogPage, 1};
  tagVEXTALLogCount count{};
  // One page: the buffer holds the page's records and no more are read.
  std::vector<tagVEXTALOptLogInfo> records(kLogPage);
  if (VEXTAL_FindLog(device->userId(), &cond, &page, &count, records.data()) != 1) {
    logLine("[sdk2] Failed to query%@ list", typeText(mainType));
    return;
  }
  logLine("[sdk2] %@ Number of lists:%d", typeText(mainType), count.ulReturned);
  // The returned count is the SDK's figure and is held to the buffer's 200 entries before it
  // limits the loop.
  const uint32_t n = std::min<uint32_t>(count.ulReturned, kLogPage);
  const std::string uid = ZQPublicUtil::storage().readUserId();
  for (uint32_t i = 0; i < n; ++i) {
    // The factory is given only the log record and the device, so the user id from storage is
    // added afterwards.
    auto e = std::make_shared<ZQAlarmEventBean>(
        ZQAlarmEventBeanFactory::alarmEventWithSDK2LogInfo(records[i], device));
    e->uid = uid;
    alarmEventList.push_back(e);
  }
}

void ZQSDK::queryAlarmImageListWithAlarm(const ZQAlarmEventBean &alarm, const Device &deviceInfo,
                                         ZQAlarmEventBean &alarmPicInfo,
                                         const std::function<void(bool)> &compBlock) {
  auto done = [&](bool found) {
    if (compBlock) compBlock(found);
  };
  char resId[100] = {};
  // Without a resource id no request can be made: the pictures are hidden, the query status keeps
  // its earlier value and the block hears false.
  if (VEXTAL_GetResID(deviceInfo->userId(), alarm.channelIndex, alarm.subType, resId) != 1) {
    ZQAlarmPicInfo &info = picInfoOf(alarmPicInfo);
    {
      // The braces end the lock before the block is called; a block that locked the same mutex
      // would otherwise deadlock, as std::mutex is not recursive.
      std::lock_guard<std::mutex> g(info.mutex);
      info.isShow = false;
    }
    done(false);
    return;
  }
  const std::string resIdText = zqfacade::fieldText(resId, sizeof resId);
  const std::string host = deviceInfo->deviceHostName();
  ZQZezeApi::getAlarmImageListWithDeviceInfo(
      deviceInfo, alarm, resIdText, findZEZEEventType(alarm),
      [&](int64_t code, const nlohmann::json &reply) {
        ZQAlarmPicInfo &info = picInfoOf(alarmPicInfo);
        if (code != 0) {
          {
            std::lock_guard<std::mutex> g(info.mutex);
            info.isShow = false;
            // -1: the request never reached the device.
            info.queryPicInfoStatus = code == -1 ? 1 : 2;
          }
          done(false);
          return;
        }
        const nlohmann::json *list = dataList(reply, "PictureList");
        std::vector<ZQFileBean> pictures;
        if (list)
          for (const auto &entry : *list) {
            // The device's own address may not be the one the app reaches it
            // by: the picture's path is kept, the host is the app's.
            const std::string url = textOf(member(entry, "URL"));
            // Only what follows the media path is kept: for an address ending in
            // /ZEZE/V1.0/Media/Picture/5 with ID 7 that is Picture/5, and the result is the app's
            // host followed by /ZEZE/V1.0/Media/Picture/5&ID=7. An entry without the media path is
            // skipped.
            const std::size_t at = url.find(kMediaPath);
            if (at == std::string::npos) continue;
            const std::string path = url.substr(at + std::char_traits<char>::length(kMediaPath));
            ZQFileBean file;
            file.imageUrl = platform::stringWithFormat("http://%@/ZEZE/V1.0/Media/%@", host, path);
            file.imageUrl =
                platform::stringWithFormat("%@&ID=%@", file.imageUrl, textOf(member(entry, "ID")));
            pictures.push_back(file);
          }
        const bool found = !pictures.empty();
        {
          // The screens read the record on the main thread meanwhile.
          std::lock_guard<std::mutex> g(info.mutex);
          // The status ends as 3 with pictures, 2 when the device answered with an error or with
          // none, and 1 when it was not reached. Pictures from an earlier query stay in the list
          // when none are found now.
          info.queryPicInfoStatus = found ? 3 : 2;
          info.isShow = found;
          if (found) info.alarmPicList = std::move(pictures);
        }
        done(found);
      });
}

int32_t ZQSDK::findZEZEEventType(const ZQAlarmEventBean &alarm) {
  static const std::map<int32_t, int32_t> kTypes = {
      {350, 1},    {351, 1001}, {352, 2},   {353, 1002}, {354, 3},      {355, 1003},
      {356, 4},    {357, 1004}, {358, 408}, {359, 409},  {360, 5},      {361, 1005},
      {362, 6},    {363, 7},    {364, 8},   {365, 1006}, {366, 1007},   {367, 1008},
      {400, 1206}, {401, 206},  {402, 403}, {403, 201},  {404, 1201},   {405, 202},
      {406, 1202}, {407, 404},  {408, 204}, {409, 205},  {131088, 410}, {131089, 411},
  };
  auto it = kTypes.find(alarm.subType);
  // Sub-type 131088 gives 410; 368, one past the first run, has no entry and gives 65535, which
  // still goes into the picture request.
  return it == kTypes.end() ? kNoEventType : it->second;
}
