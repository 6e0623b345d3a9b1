#include "app/devices/zq_channel_month_search.h"

#include <algorithm>

#include "app/device_manager/zq_device_info_manager.h"
#include "app/foundation/zq_channel_info_bean.h"
#include "app/foundation/zq_device_info_bean.h"
#include "app/foundation/zq_public_util.h"
#include "app/playback/zq_record_month_search.h"
#include "platform/foundation/dispatch.h"
#include "platform/foundation/main_queue.h"

namespace zqdevices {

bool zqChannelMonthSearched(const ZQDeviceInfoBean &device) {
  if (device.sdkKind() == ZQDeviceKind::SDK2 || device.isDemoDevice()) return false;
  return !(device.sdkKind() == ZQDeviceKind::SDK3 && device.DVRType() == 0);
}

int32_t zqChannelRecordListType(const ZQDeviceInfoBean &device, const ZQChannelInfoBean &channel,
                                bool allTypesSelected) {
  if (channel.channelDetailInfo()->DVRType() == 0 || device.sdkKind() == ZQDeviceKind::SDK2)
    return 1;
  return allTypesSelected ? 1 : 2;
}

std::vector<int32_t> zqMergeChannelMonths(const std::vector<std::vector<int32_t>> &perChannel,
                                          int32_t days) {
  std::vector<int32_t> marks(static_cast<size_t>(std::max(days, 0)), 0);
  for (const std::vector<int32_t> &statuses : perChannel) {
    const size_t count = std::min(statuses.size(), marks.size());
    for (size_t i = 0; i < count; ++i)
      if (statuses[i] != 0) marks[i] = 1;
  }
  return marks;
}

ZQChannelMonthResult zqSearchChannelsMonth(const std::vector<ZQMonthChannel> &channels,
                                           int32_t year, int32_t month, bool allTypesSelected,
                                           const ZQChannelMonthQuery &query) {
  ZQChannelMonthResult result;
  result.year = year;
  result.month = month;
  if (month < 1 || month > 12 || year < 1) return result;
  const auto days = static_cast<int32_t>(
      ZQPublicUtil::daysInMonth(static_cast<uint64_t>(month), static_cast<uint64_t>(year)));
  std::vector<std::vector<int32_t>> perChannel;
  for (const ZQMonthChannel &channel : channels) {
    if (!channel) continue;
    const auto device =
        ZQDeviceInfoManager::sharedInstance().deviceInfoByDeviceId(channel->deviceId());
    if (!device) continue;
    channel->setCurrentRecordListTpye(zqChannelRecordListType(*device, *channel, allTypesSelected));
    if (!zqChannelMonthSearched(*device)) continue;
    result.searched.push_back(channel);
    perChannel.push_back(query ? query(*device, *channel, year, month)
                               : zq_playback::zqSearchMonthRecord(*device, *channel, year, month));
  }
  result.marks = zqMergeChannelMonths(perChannel, days);
  return result;
}

bool zqMonthResultApplies(const ZQChannelMonthResult &result, int32_t shownYear,
                          int32_t shownMonth) {
  return result.year == shownYear && result.month == shownMonth;
}

void zqStartChannelMonthSearch(std::vector<ZQMonthChannel> channels, int32_t year, int32_t month,
                               bool allTypesSelected,
                               std::function<std::pair<int32_t, int32_t>()> shownMonth,
                               std::function<void(const ZQChannelMonthResult &)> apply,
                               ZQChannelMonthQuery query) {
  // The caller's list may change while the devices answer: a copy is searched.
  platform::DispatchQueue::global()->async([channels = std::move(channels), year, month,
                                            allTypesSelected, shownMonth = std::move(shownMonth),
                                            apply = std::move(apply), query = std::move(query)] {
    auto result = std::make_shared<ZQChannelMonthResult>(
        zqSearchChannelsMonth(channels, year, month, allTypesSelected, query));
    platform::mainQueue()->async([result, shownMonth, apply] {
      const std::pair<int32_t, int32_t> shown =
          shownMonth ? shownMonth() : std::pair<int32_t, int32_t>{0, 0};
      if (apply && zqMonthResultApplies(*result, shown.first, shown.second)) apply(*result);
    });
  });
}

}  // namespace zqdevices
