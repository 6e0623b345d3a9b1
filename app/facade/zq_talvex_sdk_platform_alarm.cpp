#include "app/facade/zq_talvex_sdk_platform_alarm.h"

#include <cstdio>
#include <string>

#include "app/facade/zq_facade_support.h"
#include "app/foundation/zq_app_storage.h"
#include "app/foundation/zq_local_device_info_bean.h"
#include "app/foundation/zq_public_util.h"
#include "app/foundation/zq_shown_name.h"
#include "app/system/zq_channel_info_manger.h"
#include "sdk/api/talvex_config_api.h"
#include "sdk/api/talvex_media_api.h"
#include "sdk/api/talvex_sdk_api2.h"

using zqfacade::format;

namespace {

// Query type and conditions of the alarm log: alarms since a time, and of
// every kind.
constexpr int32_t kAlarmQueryType = 4;
constexpr int32_t kSinceCondition = 3;
constexpr int32_t kAnyKindCondition = 9;
// Main types of the app's alarm events: a channel's, or the platform's own.
constexpr int32_t kChannelAlarm = 1;
constexpr int32_t kPlatformAlarm = 2;

bool record(const ZQTalvexSDK::Device &device, bool ok) {
  device->setLastErrorCode(ok ? 0 : TALVEX_GetLastError());
  return ok;
}

std::shared_ptr<ZQAlarmEventBean> eventOf(const ZQTalvexSDK::Device &device,
                                          const tagstTALVEXAlarmLogInfo &r,
                                          const std::string &uid) {
  auto event = std::make_shared<ZQAlarmEventBean>();
  event->uid = uid;
  event->setKind(ZQDeviceKind::VMSSDK);
  event->mainType = kPlatformAlarm;
  event->subType = r.dwAlarmType;
  event->vmsSubType = r.dwAlarmSubType;
  event->deviceId = device->deviceId();
  event->vmsDevId = r.dwDevID;
  event->deviceName = device->getDeviceName();
  event->timestamp = static_cast<int32_t>(r.tAlarmTime);
  event->channelName =
      zqtext::zqShownDeviceName(zqfacade::fieldText(r.szAlarmSrc, sizeof r.szAlarmSrc));
  event->channelIndex = r.dwChlID;
  if (event->isInputSwitchAlarm()) {
    event->inputSwitchAlarmID = r.dwChlID;
    event->inputSwitchAlarmType = r.dwAlarmSrcBelong;
  } else {
    event->inputSwitchAlarmID = -1;
  }
  // A source the channel store knows as one of this device's channels makes
  // it a channel's alarm; source 0 is the platform itself.
  if (r.dwChlID >= 1) {
    auto *channels = ZQChannelInfoManger::shareInstance();
    if (channels && channels->channelInfoWithDeviceId(event->deviceId, r.dwChlID))
      event->mainType = kChannelAlarm;
  }
  return event;
}

}  // namespace

namespace ZQTalvexSDK {

void queryAlarmEventListWithDevice(const Device &device, int32_t startTimestamp,
                                   AlarmEvents &alarmEventList) {
  if (!device) return;
  tagstTALVEXAlarmLogCond cond{};
  cond.dwLimit = kVmsAlarmLogLimit;
  cond.dwOffset = 0;
  cond.dwNum = 2;
  cond.astQryInfo[0].dwQryType = kAlarmQueryType;
  cond.astQryInfo[0].dwQryCondition = kSinceCondition;
  std::snprintf(cond.astQryInfo[0].szQryData, sizeof cond.astQryInfo[0].szQryData, "%10d",
                startTimestamp);
  cond.astQryInfo[1].dwQryType = kAlarmQueryType;
  cond.astQryInfo[1].dwQryCondition = kAnyKindCondition;
  int32_t total = 0;
  void *handle = TALVEX_FindAlarmLogList(device->userId2(), &cond, &total);
  if (!handle) {
    zqfacade::log(format("[VMS]:TALVEX_FindAlarmLogList error %d", TALVEX_GetLastError()));
    return;
  }
  const std::string uid = ZQPublicUtil::storage().readUserId();
  tagstTALVEXAlarmLogInfo info{};
  // One page: a platform that answers more than it was asked for is cut.
  for (int32_t read = 0; read < kVmsAlarmLogLimit && TALVEX_FindNextAlarmLog(handle, &info);
       ++read) {
    alarmEventList.push_back(eventOf(device, info, uid));
    info = tagstTALVEXAlarmLogInfo{};
  }
  TALVEX_FindCloseAlarmLog(handle);
}

int32_t getInputSwitchChannelInfoWithDeviceInfo(const Device &device, int32_t channelIndex,
                                                int32_t) {
  if (!device) return 0;
  tagTALVEXInputSwitchInfo info{};
  if (!TALVEX_GetInputSwitchInfo(device->userId2(), channelIndex, 0, &info)) {
    zqfacade::log(format("[VMS]:TALVEX_GetInputSwitchInfo error %d", TALVEX_GetLastError()));
    return 0;
  }
  return info.dwVideoResID;
}

bool VMS_SetDeviceSystemTime(const ZQSystemTimeBean &time, const Device &device) {
  if (!device) return false;
  tagTALVEXDSTCfgInfo info{};
  info.bEnabled = time.isTimeConfigEnable ? 1 : 0;
  auto rule = [](const std::shared_ptr<ZQDSTTimeConfigBean> &from, tagTALVEXSystemTimeDST &to) {
    if (!from) return;
    to.dwMonth = static_cast<int32_t>(from->month);
    to.dwWeekNum = static_cast<int32_t>(from->weekInMonth);
    to.dwWeekDay = static_cast<int32_t>(from->dayInWeek);
    to.dwHour = static_cast<int32_t>(from->hour);
  };
  rule(time.startTimeValue, info.stDSTBeginTime);
  rule(time.endTimeValue, info.stDSTEndTime);
  info.dwDSTBias = static_cast<int32_t>(time.timeOffset);
  const bool ok = TALVEX_SetDSTCfgInfo(device->userId2(), &info);
  if (!ok) zqfacade::log(format("[VMS]:TALVEX_SetDSTCfgInfo error %d", TALVEX_GetLastError()));
  return record(device, ok);
}

bool VMS_SetCloudState(bool state, const Device &device) {
  if (!device) return false;
  tagTALVEXMyCloudInfo info{};
  info.bEnabled = state ? 1 : 0;
  const bool ok = TALVEX_SetNetWorkCloudInfo(device->userId2(), &info);
  if (!ok)
    zqfacade::log(format("[VMS]:TALVEX_SetNetWorkCloudInfo error %d", TALVEX_GetLastError()));
  return record(device, ok);
}

bool VMS_GetDevManageInfoWithDeviceInfo(const Device &device) {
  if (!device) return false;
  void *const user = device->userId2();
  tagTALVEXDeviceBaseInfo base{};
  if (!TALVEX_GetDeviceBaseInfo(user, &base)) return record(device, false);
  const std::string serial = zqfacade::fieldText(base.szSerialNumber, sizeof base.szSerialNumber);
  tagTALVEXMyCloudInfo cloud{};
  if (!TALVEX_GetNetWorkCloudInfo(user, &cloud)) return record(device, false);
  const std::string code = zqfacade::fieldText(cloud.szRegisterCode, sizeof cloud.szRegisterCode);
  // The row itself, as every holder of the device's row sees it.
  if (auto local = device->localDeviceInfo()) {
    local->serialNumber = serial;
    local->activeCode = code;
  }
  return record(device, true);
}

}  // namespace ZQTalvexSDK
