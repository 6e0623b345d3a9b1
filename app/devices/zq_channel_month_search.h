#pragma once
// The month search of the channel picker in playback mode: which days of a
// month hold recordings on at least one of the chosen channels. Each
// channel is asked through the recordings' own month query
// (app/playback/zq_record_month_search.h: a platform channel at its two
// storage positions in turn, any other over the device's "SDK3" login at
// position 0, an answer read for no more days than the record holds (31)
// and the month has). Channels of "SDK2" devices, of the demo device and
// of stand-alone "SDK3" cameras are not searched.
//
// Each channel's statuses are merged from their own start and only as far
// as that channel answered, so a short answer never shifts the days of the
// channels after it. A result goes to the calendar only while it still
// shows the searched year and month: a late answer of a month left behind,
// or of the same month of another year, is dropped.

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

class ZQChannelInfoBean;
class ZQDeviceInfoBean;

namespace zqdevices {

using ZQMonthChannel = std::shared_ptr<ZQChannelInfoBean>;

// Whether the picker asks a channel of `device` for its month.
bool zqChannelMonthSearched(const ZQDeviceInfoBean &device);

// The record-list type a searched channel takes: 1 (every type) for a
// camera's channel or an "SDK2" device's, else 1 with the all-types button
// selected and 2 without.
int32_t zqChannelRecordListType(const ZQDeviceInfoBean &device, const ZQChannelInfoBean &channel,
                                bool allTypesSelected);

// Day i (from 0) is 1 when any channel's status i is not 0; `days` entries.
std::vector<int32_t> zqMergeChannelMonths(const std::vector<std::vector<int32_t>> &perChannel,
                                          int32_t days);

struct ZQChannelMonthResult {
  int32_t year = 0;
  int32_t month = 0;
  // One entry a day of the month, 1 for a day with recordings.
  std::vector<int32_t> marks;
  // The channels asked, in the list's order.
  std::vector<ZQMonthChannel> searched;
};

// One channel's month on its device; tests replace it.
using ZQChannelMonthQuery = std::function<std::vector<int32_t>(
    const ZQDeviceInfoBean &device, const ZQChannelInfoBean &channel, int32_t year, int32_t month)>;

// The search over `channels` in order, on the caller's thread (it blocks
// for the devices' answers). Each searched channel's record-list type is
// set on the way. A channel whose device is not in the device list is
// skipped. Empty query: the recordings' month query.
ZQChannelMonthResult zqSearchChannelsMonth(const std::vector<ZQMonthChannel> &channels,
                                           int32_t year, int32_t month, bool allTypesSelected,
                                           const ZQChannelMonthQuery &query = {});

// Whether a result belongs to the month the calendar shows now.
bool zqMonthResultApplies(const ZQChannelMonthResult &result, int32_t shownYear,
                          int32_t shownMonth);

// The search on a global queue, its result handed to `apply` on the main
// queue without making the search wait for it, and only when `shownMonth`
// (asked there, at that moment) still answers the searched year and month.
// Both run on the main queue; a caller that may be gone by then guards
// them itself.
void zqStartChannelMonthSearch(std::vector<ZQMonthChannel> channels, int32_t year, int32_t month,
                               bool allTypesSelected,
                               std::function<std::pair<int32_t, int32_t>()> shownMonth,
                               std::function<void(const ZQChannelMonthResult &)> apply,
                               ZQChannelMonthQuery query = {});

}  // namespace zqdevices
