#pragma once
// Which days of a month hold recordings of a channel, as the device answers
// its month query: one status per day, 0 for a day without recordings. The
// recording calendars (the channel picker's, the recordings screen's
// through the playback model) mark their days from it.
//
// A device behind a video-management platform is asked over the platform's
// login (`userId2`) for the one channel, at the storage positions of the
// platform's channel record in turn until one answers a day that is not 0;
// any other device over its "SDK3" login (`userId1`) at position 0. A
// missing login gets nothing from the SDK, so nothing is marked.
//
// Runs on the caller's thread and blocks for the device's answers.

#include <cstdint>
#include <optional>
#include <vector>

#include "sdk/records/media_zeze_records.h"

class ZQChannelInfoBean;
class ZQDeviceInfoBean;

namespace zq_playback {

// The positions a platform channel's month is asked at, in order, from the
// `deviceType` of the platform's channel record (none: no record): a
// camera behind the platform (1, or a channel shown under its camera) 1
// then 2; a recorder's (0) 2 then 1; none for another kind.
std::vector<uint32_t> zqMonthSearchPositions(std::optional<uint64_t> deviceType,
                                             bool isVmsUnderIPC);

// The statuses of an answer, day by day: as many as the answer counts, but
// never more than its record holds (31) nor than the month has days.
std::vector<int32_t> zqMonthStatuses(const tagTALVEXMonthStatus &answer, int32_t year,
                                     int32_t month);

// The month of `channel` (on `device`); empty when the device answered
// nothing.
std::vector<int32_t> zqSearchMonthRecord(const ZQDeviceInfoBean &device,
                                         const ZQChannelInfoBean &channel, int32_t year,
                                         int32_t month);

}  // namespace zq_playback
