/*
 * Searches a channel's recordings for a time window and keeps the pane's list and searched range
 * in step with the results. The incremental check seeds missing range bounds, sends each side that
 * the window reaches through a search of its own, then drops records already listed, merges the
 * rest and hands them to the completion. Both sides end in the plain query, which picks a search
 * path by device and appends to one result list. Failures travel apart from the records, as two
 * error codes on the channel's preview record, so the side search clears those codes before the
 * query and reads them straight after it.
 */
#include "app/playback/zq_record_query.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "app/codes/zq_kept_record_errors.h"
#include "app/facade/zq_device_swith_model.h"
#include "app/foundation/zq_device_time_beans.h"
#include "app/foundation/zq_public_util.h"
#include "app/playback/zq_record_paths.h"
#include "platform/foundation/logger.h"

namespace zq_playback {

namespace {

using Search = ZQRecordPathCalls::Search;
using QueryDate = ZQRecordQuery::Date;

bool querySameTime(const tagVEXTALTime &a, const tagVEXTALTime &b) {
  // Compares raw bytes, so two times are equal only when the whole struct matches; different
  // fields that mean the same moment count as different.
  return std::memcmp(&a, &b, sizeof a) == 0;
}

// Start and stop alone identify a recording: two entries with equal times but different file names
// count as one.
bool querySameRecord(const ZQFindData &a, const ZQFindData &b) {
  return querySameTime(a.startTime(), b.startTime()) && querySameTime(a.stopTime(), b.stopTime());
}

// Sort key for merging. A stored start date wins over converting the time struct, and a time that
// can't be converted gives 0, which sorts it ahead of records with later dates.
QueryDate queryStartKey(const ZQFindData &record) {
  if (record.startDate) return *record.startDate;
  return ZQPublicUtil::getDateWithTime(record.startTime()).value_or(0);
}

// Null entries are passed over, so a list may hold them. The scan is linear, which makes filtering
// a whole list quadratic in its length.
bool queryListed(const ZQFindData::List &list, const ZQFindData &record) {
  return std::any_of(list.begin(), list.end(),
                     [&](const auto &r) { return r && querySameRecord(*r, record); });
}

// The records of `found` that `list` does not hold yet, each once.
ZQFindData::List queryUnlisted(const ZQFindData::List &found, const ZQFindData::List &list) {
  // Checking against this list as well removes repeats within the found records themselves; the
  // first copy stays and the order is kept.
  ZQFindData::List out;
  for (const auto &record : found)
    if (record && !queryListed(list, *record) && !queryListed(out, *record)) out.push_back(record);
  return out;
}

// A missing date stays missing, so a rule that gives no date leaves that end of the period empty.
// Fractions of a second are kept down to the clock's own tick.
YYDate queryYYDate(std::optional<QueryDate> date) {
  if (!date) return std::nullopt;
  return std::chrono::system_clock::time_point(
      std::chrono::duration_cast<std::chrono::system_clock::duration>(
          std::chrono::duration<double>(*date)));
}

// "%p" of a pointer, which the log's formatter leaves to its callers.
std::string queryPointerText(const void *p) {
  char text[32];
  std::snprintf(text, sizeof text, "%p", p);
  return text;
}

// The date must be set: it is dereferenced without a test, so callers check it first.
int64_t queryWholeSeconds(const YYDate &date) {
  return std::chrono::duration_cast<std::chrono::seconds>(date->time_since_epoch()).count();
}

}  // namespace

ZQFindData::List ZQRecordQuery::checkRecordListWithPlaybackCell(const Pane &pane,
                                                                std::optional<Date> selectDate,
                                                                std::optional<Date> startDate,
                                                                std::optional<Date> endDate,
                                                                const Completion &completed) {
  if (!endDate || !startDate || !selectDate || !pane || !pane->channelInfo) return {};
  // Seeding here, before the other overload runs, keeps it from starting the range at the window's
  // start. With a selected date of 0 and a window of -3600 to 3600, both bounds become 0 and the
  // sides searched are [-3600, 0] and [0, 3600].
  if (!pane->queryRangeStartDate) pane->queryRangeStartDate = *selectDate;
  if (!pane->queryRangeEndDate) pane->queryRangeEndDate = *selectDate;
  return checkRecordListWithPlaybackCell(pane, startDate, endDate, completed)
      .value_or(ZQFindData::List{});
}

std::optional<ZQFindData::List> ZQRecordQuery::checkRecordListWithPlaybackCell(
    const Pane &pane, std::optional<Date> startDate, std::optional<Date> endDate,
    const Completion &completed) {
  if (!endDate || !startDate || !pane || !pane->channelInfo) return std::nullopt;
  if (!pane->queryRangeStartDate) pane->queryRangeStartDate = *startDate;
  // Both bounds begin at the window's start, so a first check without a selected date has an empty
  // left side and the whole window as its right side.
  if (!pane->queryRangeEndDate) pane->queryRangeEndDate = *startDate;
  ZQFindData::List found;
  if (needCheckRecord(*pane, *startDate, *endDate)) {
    if (*startDate <= *pane->queryRangeStartDate) {
      const auto left = checkLeftSideRecord(pane, *startDate, *endDate);
      found.insert(found.end(), left.begin(), left.end());
    }
    // The left search moves only the start bound, so this test still sees the end bound as it was
    // before the check.
    if (*endDate >= *pane->queryRangeEndDate) {
      const auto right = checkRightSideRecord(pane, *startDate, *endDate);
      found.insert(found.end(), right.begin(), right.end());
    }
  }
  // A recording reaching over a bound is found again on that side.
  ZQFindData::List fresh = queryUnlisted(found, pane->videoRecordList.snapshot());
  // The merge has to follow the filtering above: once merged, the records would count as listed
  // and none would be reported as new.
  addNewRecordList(fresh, *pane);
  // Runs on the caller's thread after the merge, so the callback sees the updated list. It is
  // called with an empty list too when nothing new was found.
  if (completed) completed(fresh);
  return fresh;
}

bool ZQRecordQuery::needCheckRecord(const ZQRecordingViewDataBean &pane, Date startDate,
                                    Date endDate) const {
  // The comparisons include equality, and a bound that is not set never asks for a search.
  return (pane.queryRangeStartDate && startDate <= *pane.queryRangeStartDate) ||
         (pane.queryRangeEndDate && endDate >= *pane.queryRangeEndDate);
}

bool ZQRecordQuery::searchSide(const Pane &pane, Date from, Date to, ZQFindData::List &found) {
  const auto preview = pane->channelInfo->previewInfoBean();
  const int32_t streamError = preview->lastErrorCode();
  const int32_t streamRecordError = preview->lastRecordErrorCode();
  preview->setLastErrorCode(0);
  preview->setLastRecordErrorCode(0);
  // The result is stored before the codes are looked at, so records found ahead of a failure still
  // reach the caller.
  found = queryRecordListWithPlaybackCell(pane, from, to);
  // On failure the new codes stay on the stream record and the saved ones are dropped.
  if (preview->lastErrorCode() != 0 || preview->lastRecordErrorCode() != 0) return false;
  preview->setLastErrorCode(streamError);
  // An earlier record error comes back only if it is one of these two codes; another one stays
  // cleared at 0. The stream error above is put back whatever its value.
  if (streamRecordError == app::codes::kKeptRecordErrorSdk3 ||
      streamRecordError == app::codes::kKeptRecordErrorVexTal)
    preview->setLastRecordErrorCode(streamRecordError);
  return true;
}

// The window's end is not used, as this side stops at the searched start: a window of -7200 to
// 7200 over a range of -3600 to 3600 asks for [-7200, -3600] here.
ZQFindData::List ZQRecordQuery::checkLeftSideRecord(const Pane &pane, Date startDate, Date) {
  ZQFindData::List found;
  if (!pane || !pane->channelInfo || !pane->queryRangeStartDate) return found;
  // A bound left in place after a failure makes the next check that reaches it ask for the same
  // gap again.
  if (searchSide(pane, startDate, *pane->queryRangeStartDate, found))
    pane->queryRangeStartDate = startDate;
  return found;
}

ZQFindData::List ZQRecordQuery::checkRightSideRecord(const Pane &pane, Date, Date endDate) {
  ZQFindData::List found;
  if (!pane || !pane->channelInfo || !pane->queryRangeEndDate) return found;
  // The caller must have found the end at or past the bound. That is not tested here, and an
  // earlier end would pull the bound back.
  if (searchSide(pane, *pane->queryRangeEndDate, endDate, found)) pane->queryRangeEndDate = endDate;
  return found;
}

void ZQRecordQuery::addNewRecordList(const ZQFindData::List &list, ZQRecordingViewDataBean &pane) {
  if (list.empty()) return;
  ZQFindData::List merged = pane.videoRecordList.snapshot();
  // Nulls go first because the sort below dereferences each entry.
  merged.erase(std::remove(merged.begin(), merged.end(), nullptr), merged.end());
  // Filters again although the check has done so, because this method can also be called directly
  // with an unfiltered list.
  const ZQFindData::List fresh = queryUnlisted(list, merged);
  if (fresh.empty()) return;
  merged.insert(merged.end(), fresh.begin(), fresh.end());
  // Stability keeps records with the same start in their present order, those listed earlier ahead
  // of the new ones.
  std::stable_sort(merged.begin(), merged.end(), [](const auto &a, const auto &b) {
    return queryStartKey(*a) < queryStartKey(*b);
  });
  pane.videoRecordList.resetObjectsFromArray(merged);
}

ZQFindData::List ZQRecordQuery::queryRecordListWithPlaybackCell(const Pane &pane, Date startDate,
                                                                Date endDate) {
  ZQFindData::List list;
  if (!pane || !pane->channelInfo) return list;
  const Channel channel = pane->channelInfo;
  const auto preview = channel->previewInfoBean();
  const Device device = pane->deviceInfo();
  // Returns before the inquiry state and percentage are touched, so both keep their previous
  // values on a pane without a device.
  if (!device) {
    preview->setLastErrorCode(kNotLoggedIn);
    APP_LOG_INFO("lastErrorCode=%d", kNotLoggedIn);
    return list;
  }
  ZQDeviceSwithModel::switchRecordCopyUserID(device);
  preview->setRecordCurrentPercentage(0);
  channel->setRecordStreamInquiryVideoState(kInquiring);
  const tagVEXTALTime start = ZQPublicUtil::getGregorianTimeStructWithDate(startDate);
  const tagVEXTALTime stop = ZQPublicUtil::getGregorianTimeStructWithDate(endDate);
  setChannelDstAndLocalZoneInfotWithChannelInfoBean(channel, *pane, device, start, stop);

  const ZQRecordPathCalls calls = ZQRecordPathCalls::current();
  if (device->DVRType() == 2) {
    // The platform takes the whole window, empty or not, in one request.
    calls.search(Search::Platform, list, channel, device, start, stop);
  } else {
    // A time that can't be converted counts as 0, so a failed stop leaves the loop nothing to do
    // when the start is positive.
    int64_t s = ZQPublicUtil::getTimestampWithTimeStruct(start).value_or(0);
    const int64_t t = ZQPublicUtil::getTimestampWithTimeStruct(stop).value_or(0);
    // "SDK3" slices are whole two hours, the last one reaching past T; a
    // device that changes its kind between slices goes on by its new one.
    while (t > s) {
      if (device->sdkKind() == ZQDeviceKind::SDK3) {
        // The slice counts as done even if the device's kind has no search, so the loop still
        // ends.
        checkRecordFileListWith(list, channel, device, s, s + kSliceSeconds);
        s += kSliceSeconds;
        continue;
      }
      // Tested before each slice, so a logout midway stops the search but keeps the records of
      // earlier slices. The state below still changes to kInquired.
      if (device->userId() == -1) {
        preview->setLastErrorCode(kNotLoggedIn);
        APP_LOG_INFO("lastErrorCode=%d", kNotLoggedIn);
        break;
      }
      // For 10800 seconds the first slice ends at 7200; then 3600 remain, so the second ends at
      // 10800. Neighbouring slices share their cut, so a recording there can be returned twice,
      // and this query does not remove the repeat.
      const int64_t sliceEnd = t - s < kSliceSeconds ? t : s + kSliceSeconds;
      calls.search(Search::SDK2, list, channel, device, ZQPublicUtil::getTimeStructWithTimestamp(s),
                   ZQPublicUtil::getTimeStructWithTimestamp(sliceEnd));
      s = sliceEnd;
    }
  }
  channel->setRecordStreamInquiryVideoState(kInquired);
  preview->setRecordCurrentPercentage(kSearchedPercentage);
  return list;
}

void ZQRecordQuery::checkRecordFileListWith(ZQFindData::List &list, const Channel &channel,
                                            const Device &device, int64_t start, int64_t stop) {
  if (!channel || !device) return;
  const auto search = recordSearchOfSDK3Device(*device);
  // No search is run and no error code is set for a device kind without one.
  if (!search) return;
  ZQRecordPathCalls::current().search(*search, list, channel, device,
                                      ZQPublicUtil::getTimeStructWithTimestamp(start),
                                      ZQPublicUtil::getTimeStructWithTimestamp(stop));
}

void ZQRecordQuery::setChannelDstAndLocalZoneInfotWithChannelInfoBean(const Channel &channel,
                                                                      ZQRecordingViewDataBean &pane,
                                                                      const Device &device,
                                                                      const tagVEXTALTime &start,
                                                                      const tagVEXTALTime &) {
  if (!channel || !device) return;
  const auto zone = device->localZoneAndDstTimeBean();
  if (!zone) return;
  // Read once, so both copying steps below decide by the same answer.
  const bool unlistedYet = pane.videoRecordList.count() == 0;
  if (!zone->deviceTimeZone.empty() && unlistedYet) {
    channel->setPreviewDstTimeBean(zone->copyCurrentObj());
    APP_LOG_INFO("DST::ZoneAndDstTimeBean uccessful assignment in time zone, device name:%@",
                 device->getDeviceName());
  }
  // A device with a zone but no daylight saving leaves here with its zone record copied and no
  // period worked out.
  if (zone->deviceTimeDST == 0) return;
  if (unlistedYet) {
    channel->setPreviewDstTimeBean(zone->copyCurrentObj());
    APP_LOG_INFO(
        "DST::ZoneAndDstTimeBean Successful assignment of daylight saving time configuration, "
        "device name:%@ previewDstTimeBean = %@ localZoneAndDstTimeBean = %@",
        device->getDeviceName(), queryPointerText(channel->previewDstTimeBean().get()),
        queryPointerText(zone.get()));
  }
  const auto current = channel->previewDstTimeBean();
  if (!current || !zone->beginTime || !zone->endTime) return;
  // The period goes onto a copy that then replaces the channel's record:
  // the time line reads the record on other threads.
  auto period = current->copyCurrentObj();
  const int64_t year = start.dwYear;
  const auto &begin = *zone->beginTime;
  const auto &end = *zone->endTime;
  period->dstStartDate = queryYYDate(ZQPublicUtil::getDstDateWithDstTimeConfigBean(begin, year));
  // With a start in October, an end in April and the year 2025, the first attempt is October 2025
  // to April 2026. A selected date in January 2025 lies outside it, so the period becomes October
  // 2024 to April 2025.
  if (ZQPublicUtil::isStraddleYearWithStartDstTimeConfigBean(begin, end, year)) {
    period->dstEndDate = queryYYDate(ZQPublicUtil::getDstDateWithDstTimeConfigBean(end, year + 1));
    // Both ends are exclusive and compared in whole seconds. A missing selected date or period end
    // counts as outside.
    const bool inside =
        pane.selectDate && period->dstStartDate && period->dstEndDate &&
        queryWholeSeconds(period->dstStartDate) < static_cast<int64_t>(*pane.selectDate) &&
        static_cast<int64_t>(*pane.selectDate) < queryWholeSeconds(period->dstEndDate);
    if (!inside) {
      period->dstStartDate =
          queryYYDate(ZQPublicUtil::getDstDateWithDstTimeConfigBean(begin, year - 1));
      period->dstEndDate = queryYYDate(ZQPublicUtil::getDstDateWithDstTimeConfigBean(end, year));
    }
  } else {
    period->dstEndDate = queryYYDate(ZQPublicUtil::getDstDateWithDstTimeConfigBean(end, year));
  }
  channel->setPreviewDstTimeBean(period);
}

}  // namespace zq_playback
