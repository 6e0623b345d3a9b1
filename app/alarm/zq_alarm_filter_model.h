#pragma once
// The rules that narrow the alarm events list: the five alarm-type groups an
// event falls in, the date an event is filed under (the device's own wall
// clock, zq_device_wall_time.h), the choice lists the filter panels offer
// (dates, devices with events, channels with events, devices whose alarm push
// is on) and the staged search over chosen items. No state: every operation
// reads the records handed in and the shared device and channel stores, and
// returns new lists (plain vectors: nobody else holds them yet); the inputs are never changed,
// apart from the flags and texts named on each operation.
//
// Threads: the search reads only (its group test treats a cloud event's
// "SDK2" as the normalisation would make it), so it may run on a global
// queue; the list builders and `normaliseCloudSdkTypes` write shared records
// and belong to the main thread.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/foundation/zq_alarm_event_bean.h"
#include "app/foundation/zq_channel_info_bean.h"
#include "app/foundation/zq_device_info_bean.h"
#include "app/system/zq_in_vms_beans.h"

// One chosen filter item.
class ZQAlarmFilterSelectInfo {
 public:
  // `alarmFilterTpye`.
  static constexpr int64_t kAlarmType = 0, kDevice = 1, kDate = 2;
  // `deviceSelectTpye`.
  static constexpr int64_t kWholeDevice = 0, kChannel = 1, kVmsCameraChannel = 2, kVmsRecorder = 3;

  int64_t alarmFilterTpye = 0;
  int64_t alarmSelectTpye = 0;
  int64_t deviceSelectTpye = 0;
  std::shared_ptr<ZQChannelInfoBean> channelSelectInfo;
  std::shared_ptr<ZQDeviceInfoBean> deviceSelectInfo;
  std::shared_ptr<ZQInVmsDeviceInfoBean> vmsDeviceInfoBean;
  std::string timeSelectInfo;

  static std::shared_ptr<ZQAlarmFilterSelectInfo> alarmType(int64_t index);
  static std::shared_ptr<ZQAlarmFilterSelectInfo> date(const std::string &key);
  static std::shared_ptr<ZQAlarmFilterSelectInfo> wholeDevice(
      const std::shared_ptr<ZQDeviceInfoBean> &device);
  static std::shared_ptr<ZQAlarmFilterSelectInfo> channel(
      const std::shared_ptr<ZQChannelInfoBean> &channel, int64_t deviceSelectTpye = kChannel);
  static std::shared_ptr<ZQAlarmFilterSelectInfo> vmsRecorder(
      const std::shared_ptr<ZQInVmsDeviceInfoBean> &recorder);
};

class ZQAlarmFilterModel {
 public:
  using Event = std::shared_ptr<ZQAlarmEventBean>;
  using Events = std::vector<Event>;
  using Item = std::shared_ptr<ZQAlarmFilterSelectInfo>;
  using Items = std::vector<Item>;
  using Device = std::shared_ptr<ZQDeviceInfoBean>;
  using Channel = std::shared_ptr<ZQChannelInfoBean>;

  // The rows of the alarm-type panel, in index order (string-table keys).
  static const std::vector<std::string> &alarmTypeRowTexts();
  static constexpr int64_t kAlarmTypeCount = 5;
  static constexpr int64_t kOtherAlarmIndex = 4;

  // A cloud event not of a platform gets "SDK2" on the record itself.
  static void normaliseCloudSdkType(ZQAlarmEventBean &event);
  static void normaliseCloudSdkTypes(const Events &events);
  // The group index 0-4 (normalises first, so main thread).
  static int64_t isAlarmTypeWithAlarmInfo(ZQAlarmEventBean &event);
  // The same without writing: a cloud event counts as normalised.
  static int64_t alarmTypeIndex(const ZQAlarmEventBean &event);

  // "yyyy/MM/dd" of the event's time on its device's wall clock.
  static std::string dateKey(const ZQAlarmEventBean &event);

  static Events alarmInfoFilterByArray(const Events &events, int64_t errorCodeType);
  static Events channelInfoFilterByAlarmArray(const Events &events,
                                              const ZQChannelInfoBean &channel);
  // The device's events that carry no channel name.
  static Events deviceFilterByAlarmArray(const Events &events, const ZQDeviceInfoBean &device);
  static Events deviceFilterALLAlarmArray(const Events &events, const ZQDeviceInfoBean &device);
  static bool isHasChannelWithDevice(const ZQDeviceInfoBean &device, const Items &items);
  static Events timeInfoFilterByAlarmArray(const Events &events, const std::string &key);

  // The distinct date keys in order of first appearance; sets each event's
  // `timeString` to its key (main thread).
  static std::vector<std::string> alarmInfoFilterTimeList(const Events &events);
  // The devices with events; sets `isHasAlarmInfo` (cleared on all first).
  static std::vector<Device> alarmInfoFilterDeviceList(const Events &events);
  // The channels with events; sets `isHasAlarmInfo` (cleared on all first).
  static std::vector<Channel> alarmInfoFilterChannelList(const Events &events);
  // One channel item per channel of the device, in store order.
  static Items getalarmInfoFilterChannelListByDeviceInfo(const ZQDeviceInfoBean &device);
  // The devices the device panel offers; clears the two filter flags of
  // every device and sets `isShowAlarmDevice` on those returned.
  static std::vector<Device> getOpenAlarmSwitchDevice();

  static Events resultToFilterAlarmList(const Items &items, const Events &events);
  static Events resultToFilterDeviceList(const Items &items, const Events &events);
  static Events resultToFilterTimeList(const Items &items, const Events &events);
  // Alarm type, then device (device items followed by platform-recorder
  // items), then date, each on the output of the one before; an empty stage
  // ends it. Null when nothing is chosen at all.
  static std::optional<Events> searchAlarmFilterResult(const Items &alarmTypes,
                                                       const Items &devices, const Items &times,
                                                       const Items &vmsInNvrs,
                                                       const Events &events);
};
