// Alarm records from the SDKs' log records: the three log layouts read into
// one record, the alarm-input ID split into its channel, and the channel's
// name from the channel store.
#include <cstdint>
#include <cstring>
#include <string>

#include "app/facade/zq_facade_neighbours.h"
#include "app/facade/zq_facade_support.h"
#include "app/foundation/zq_public_util.h"
#include "app/system/zq_channel_info_manger.h"
#include "sdk/api/talvex_config_api.h"
#include "vextal/base/vextal_sdk_api.h"

namespace {

// An alarm input's ID carries its channel in the hundreds.
constexpr int32_t kInputIdsPerChannel = 100;

// Event times are kept as 32-bit seconds: the low half of the log's value.
int32_t low32(uint64_t v) { return static_cast<int32_t>(static_cast<uint32_t>(v)); }

ZQAlarmEventBean logEvent(ZQDeviceKind kind, uint64_t time, int32_t mainType, int32_t subType,
                          int32_t channel, const char *user, size_t userSize, const char *addr,
                          size_t addrSize, const ZQAlarmEventBeanFactory::Device &device) {
  ZQAlarmEventBean e;
  e.setKind(kind);
  e.mainType = mainType;
  e.subType = subType;
  e.channelIndex = channel;
  e.timestamp = low32(time);
  // A text that fills its array has no terminator: read within the array.
  e.userName = zqfacade::fieldText(user, userSize);
  e.userAddr = zqfacade::fieldText(addr, addrSize);
  ZQAlarmEventBeanFactory::makeInputSwitchAlarmChannelIndex(e);
  if (device) {
    e.deviceId = device->deviceId();
    e.deviceName = device->getDeviceName();
  }
  ZQAlarmEventBeanFactory::makeAlarmChannelName(e);
  return e;
}

}  // namespace

void ZQAlarmEventBeanFactory::makeInputSwitchAlarmChannelIndex(ZQAlarmEventBean &e) {
  if (e.isInputSwitchAlarm()) {
    e.inputSwitchAlarmID = e.channelIndex;
    e.channelIndex = e.channelIndex / kInputIdsPerChannel;
  } else {
    e.inputSwitchAlarmID = -1;
  }
}

void ZQAlarmEventBeanFactory::makeAlarmChannelName(ZQAlarmEventBean &e) {
  e.channelName.clear();
  auto *channels = ZQChannelInfoManger::shareInstance();
  if (!channels) return;
  if (auto channel = channels->channelInfoWithDeviceId(e.deviceId, e.channelIndex))
    if (auto detail = channel->channelDetailInfo()) e.channelName = detail->channelName();
}

ZQAlarmEventBean ZQAlarmEventBeanFactory::alarmEventWithSDK3LogInfo(const tagTALVEXOptLogInfo &log,
                                                                    const Device &device) {
  return logEvent(ZQDeviceKind::SDK3, static_cast<uint64_t>(log.tlTime), log.dwMainType,
                  log.dwSubType, log.dwID, log.szLoginName, sizeof log.szLoginName, log.szIP,
                  sizeof log.szIP, device);
}

ZQAlarmEventBean ZQAlarmEventBeanFactory::alarmEventWithSDK3LogInfoV30(
    const tagTALVEXLogInfoV30 &log, const Device &device) {
  return logEvent(ZQDeviceKind::SDK3, log.udwTime, log.dwMainType, log.dwSubType,
                  static_cast<int32_t>(log.udwID), log.szLoginName, sizeof log.szLoginName,
                  log.szIP, sizeof log.szIP, device);
}

ZQAlarmEventBean ZQAlarmEventBeanFactory::alarmEventWithSDK2LogInfo(const tagVEXTALOptLogInfo &log,
                                                                    const Device &device) {
  // Older recorders leave the seconds empty and only fill the calendar time.
  const uint64_t seconds =
      log.ullSeconds != 0
          ? log.ullSeconds
          : static_cast<uint64_t>(ZQPublicUtil::getTimestampWithTimeStruct(log.stTime).value_or(0));
  return logEvent(ZQDeviceKind::SDK2, seconds, log.iMainType, log.iSubType,
                  static_cast<int32_t>(log.ulNumber), log.szText, sizeof log.szText, log.szAddr,
                  sizeof log.szAddr, device);
}
