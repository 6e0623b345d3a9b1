#include "app/playback/zq_record_month_search.h"

#include <algorithm>

#include "app/foundation/zq_channel_info_bean.h"
#include "app/foundation/zq_device_info_bean.h"
#include "app/foundation/zq_public_util.h"
#include "app/system/zq_in_vms_managers.h"
#include "sdk/api/talvex_sdk_api.h"

namespace zq_playback {

namespace {

bool monthSearchMarksADay(const std::vector<int32_t> &days) {
  return std::any_of(days.begin(), days.end(), [](int32_t d) { return d != 0; });
}

std::vector<int32_t> monthSearchOfPlatform(const ZQDeviceInfoBean &device,
                                           const ZQChannelInfoBean &channel, int32_t year,
                                           int32_t month) {
  const int32_t index = channel.channelDetailInfo()->channelIndex();
  const auto record = ZQInVmsChannelInfoManager::sharedInstance().inVmsChannelInfoBeanByVmsDeviceId(
      device.deviceId(), index);
  const std::vector<uint32_t> positions =
      zqMonthSearchPositions(record ? std::optional<uint64_t>(record->deviceType()) : std::nullopt,
                             channel.isVmsUnderIPC());
  tagTALVEXChannels channels{};
  channels.udwNum = 1;
  channels.audwChannelID[0] = static_cast<uint32_t>(index);
  // One answer record for every position: a position the device does not
  // answer leaves what the one before filled.
  tagTALVEXMonthStatus answer{};
  std::vector<int32_t> days;
  for (uint32_t position : positions) {
    tagTALVEXMonthInfo info{static_cast<uint32_t>(year), static_cast<uint32_t>(month), position};
    TALVEX_QuickSearchMultiChl(device.userId2(), &channels, &info, &answer);
    days = zqMonthStatuses(answer, year, month);
    if (monthSearchMarksADay(days)) break;
  }
  return days;
}

}  // namespace

std::vector<uint32_t> zqMonthSearchPositions(std::optional<uint64_t> deviceType,
                                             bool isVmsUnderIPC) {
  if (deviceType == 1u || isVmsUnderIPC) return {1, 2};
  // Without the platform's record the channel's storage is unknown.
  if (deviceType == 0u) return {2, 1};
  return {};
}

std::vector<int32_t> zqMonthStatuses(const tagTALVEXMonthStatus &answer, int32_t year,
                                     int32_t month) {
  if (month < 1 || month > 12 || year < 1) return {};
  const uint64_t monthDays =
      ZQPublicUtil::daysInMonth(static_cast<uint64_t>(month), static_cast<uint64_t>(year));
  const uint64_t count = std::min<uint64_t>({answer.udwNum, kTalvexMonthDays, monthDays});
  std::vector<int32_t> days;
  days.reserve(count);
  for (uint64_t d = 0; d < count; ++d)
    days.push_back(static_cast<int32_t>(answer.audwDayStatus[d]));
  return days;
}

std::vector<int32_t> zqSearchMonthRecord(const ZQDeviceInfoBean &device,
                                         const ZQChannelInfoBean &channel, int32_t year,
                                         int32_t month) {
  if (device.DVRType() == 2) return monthSearchOfPlatform(device, channel, year, month);
  tagTALVEXMonthInfo info{static_cast<uint32_t>(year), static_cast<uint32_t>(month), 0};
  tagTALVEXMonthStatus answer{};
  TALVEX_QuickSearch(device.userId1(),
                     static_cast<uint32_t>(channel.channelDetailInfo()->channelIndex()), &info,
                     &answer);
  return zqMonthStatuses(answer, year, month);
}

}  // namespace zq_playback
