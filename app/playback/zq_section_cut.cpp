/*
 * Cuts a time range into equal segments and spreads recordings over them, turning device time
 * records into dates in seconds, calculating there and turning the result back. A range, built
 * around the play time or from two texts, goes through zqSectionCut, which fills a pane's segment
 * list; zqSectionDealRecords then clips a search's records to each segment and tightens its
 * bounds. A time that is no date becomes an empty optional, which makes the comparisons here
 * answer false.
 */
#include "app/playback/zq_section_cut.h"

#include <algorithm>

#include "app/foundation/zq_public_util.h"

namespace zq_playback {

namespace {

std::optional<double> dateOf(const tagVEXTALTime &t) { return ZQPublicUtil::getDateWithTime(t); }

tagVEXTALTime timeOf(double date) { return ZQPublicUtil::getGregorianTimeStructWithDate(date); }

}  // namespace

// Equal times count as not later. A false answer does not prove that a is later than b, because a
// missing date gives false too.
bool zqSectionNotLater(const tagVEXTALTime &a, const tagVEXTALTime &b) {
  const auto da = dateOf(a), db = dateOf(b);
  return da && db && *da <= *db;
}

tagVEXTALTime zqSectionTimeAdding(const tagVEXTALTime &t, double seconds) {
  const auto d = dateOf(t);
  return d ? timeOf(*d + seconds) : tagVEXTALTime{};
}

bool zqSectionShorterThanMinutes(const tagVEXTALTime &start, const tagVEXTALTime &end, uint32_t n) {
  const auto s = dateOf(start), e = dateOf(end);
  // The limit is exclusive: with n = 4, 239 s is shorter and 240 s is not. The product is a
  // double, so a large n cannot wrap.
  return s && e && *e - *s < n * 60.0;
}

tagVEXTALTime zqSectionBound(const tagVEXTALTime &start, const tagVEXTALTime &end, uint32_t n,
                             uint32_t i) {
  const auto s = dateOf(start), e = dateOf(end);
  if (!s || !e || n == 0) return tagVEXTALTime{};
  // i × length first, then the division: the last bound is the end itself,
  // not the end less a rounding error that the dropped fraction would keep.
  return timeOf(*s + (*e - *s) * i / n);
}

ZQSectionRange zqSectionFirstRange(const tagVEXTALTime &playbackTime, double deviceNow) {
  ZQSectionRange r;
  r.start = zqSectionTimeAdding(playbackTime, -kSectionFirstHalfRange);
  r.end = zqSectionTimeAdding(playbackTime, kSectionFirstHalfRange);
  const auto end = dateOf(r.end);
  // A play time that is no date left r.end zero, so this line supplies the end in that case as
  // well.
  if (!end || *end >= deviceNow) r.end = timeOf(deviceNow);
  const auto s = dateOf(r.start), e = dateOf(r.end);
  // With a play time of 13:30 and a present of 12:00, the start is 12:30 and the held end 12:00,
  // so the start moves to 11:00.
  if (!s || !e || *s >= *e) r.start = timeOf(deviceNow - kSectionFirstHalfRange);
  return r;
}

std::optional<ZQSectionRange> zqSectionRangeFromTexts(const std::string &start,
                                                      const std::string &end) {
  const auto s = ZQPublicUtil::getDateWithGregorianDateString(start);
  const auto e = ZQPublicUtil::getDateWithGregorianDateString(end);
  if (!s || !e || *s >= *e) return std::nullopt;
  return ZQSectionRange{timeOf(*s), timeOf(*e)};
}

double zqSectionZeroClock(double date) { return ZQPublicUtil::localCalendar().startOfDay(date); }

tagVEXTALTime zqSectionSearchedEnd(const tagVEXTALTime &rangeEnd, const ZQFindData::List &found,
                                   double deviceNow) {
  const tagVEXTALTime reach = zqSectionTimeAdding(rangeEnd, kSectionSearchOverreach);
  const auto reachDate = dateOf(reach);
  if (reachDate && *reachDate < deviceNow) return reach;
  // Searches from the back for a record whose stop is a date. This is the last in list order, not
  // the latest by comparison, so the list is expected in time order.
  const auto last = std::find_if(found.rbegin(), found.rend(), [](const auto &r) {
    return r && dateOf(r->stopTime()).has_value();
  });
  if (last != found.rend()) return (*last)->stopTime();
  // Nothing found up to the present: the window ends there, never at a zero
  // time that every later search would start from.
  return timeOf(reachDate ? std::min(*reachDate, deviceNow) : deviceNow);
}

std::vector<int32_t> zqSectionGridOrder(uint32_t n) {
  std::vector<int32_t> order;
  for (uint32_t p = 0; p < n; ++p)
    order.push_back(ZQPublicUtil::sortLiveIndexWithScreenModel(p, static_cast<int32_t>(n)));
  return order;
}

void zqSectionCut(ZQRecordingViewDataBean &pane, const tagVEXTALTime &start,
                  const tagVEXTALTime &end, uint32_t n) {
  pane.setSectionRecordFrameImageListModel(n);
  // The snapshot shares its segments with the pane, so bounds written through it reach the pane's
  // own objects. At this point index i still means the i-th share in time.
  const ZQSectionSegments chronological = pane.sectionRecordFrameImageList.snapshot();
  for (uint32_t i = 0; i < chronological.size(); ++i) {
    chronological[i]->sectionStartTime = zqSectionBound(start, end, n, i);
    // The end comes from the same formula as the next segment's start, so neighbours meet exactly
    // even when fractions are dropped.
    chronological[i]->sectionEndTime = zqSectionBound(start, end, n, i + 1);
  }
  ZQSectionSegments grid;
  for (const int32_t at : zqSectionGridOrder(n))
    if (at >= 0 && static_cast<size_t>(at) < chronological.size())
      grid.push_back(chronological[static_cast<size_t>(at)]);
  pane.sectionRecordFrameImageList.resetObjectsFromArray(grid);
}

// Reading only front and back works in grid order too, because index 0 stays first and n - 1 stays
// last for both 4 and 9. Once records are dealt, the result follows the narrowed bounds.
ZQSectionRange zqSectionLevelRange(const ZQSectionSegments &segments) {
  if (segments.empty() || !segments.front() || !segments.back()) return {};
  return {segments.front()->sectionStartTime, segments.back()->sectionEndTime};
}

std::optional<double> zqSectionMiddleDate(const ZQSectionSegments &segments) {
  const ZQSectionRange r = zqSectionLevelRange(segments);
  const auto f = dateOf(r.start), l = dateOf(r.end);
  if (!f || !l) return std::nullopt;
  return *f + (*l - *f) / 2;
}

std::shared_ptr<ZQFindData> zqSectionClip(const ZQFindData *record, const tagVEXTALTime &start,
                                          const tagVEXTALTime &end) {
  if (!record) return nullptr;
  const tagVEXTALTime fs = record->startTime(), fe = record->stopTime();
  // Passing both tests also proves that all four times are dates, so a false answer in the two
  // choices below can only mean "later".
  if (!zqSectionNotLater(fs, end) || !zqSectionNotLater(start, fe)) return nullptr;
  auto clipped = std::make_shared<ZQFindData>();
  clipped->setStartTime(zqSectionNotLater(fs, start) ? start : fs);
  clipped->setStopTime(zqSectionNotLater(fe, end) ? fe : end);
  return clipped;
}

ZQFindData::List zqSectionClipped(const ZQFindData::List &records, const tagVEXTALTime &start,
                                  const tagVEXTALTime &end) {
  ZQFindData::List out;
  for (const auto &r : records)
    if (auto c = zqSectionClip(r.get(), start, end)) out.push_back(std::move(c));
  return out;
}

ZQSectionSpan zqSectionNarrowed(const ZQFindData::List &records, const tagVEXTALTime &start,
                                const tagVEXTALTime &end) {
  // The span starts as the whole requested range. Taking the front's start and the back's stop
  // afterwards relies on the records being in time order.
  ZQSectionSpan span{{start, end}, zqSectionClipped(records, start, end)};
  if (!span.records.empty())
    span.range = {span.records.front()->startTime(), span.records.back()->stopTime()};
  return span;
}

ZQFindData::List zqSectionLevelRecords(const ZQFindData::List &firstLevelRecords,
                                       const ZQSectionSegments &segments) {
  const ZQSectionRange r = zqSectionLevelRange(segments);
  return zqSectionClipped(firstLevelRecords, r.start, r.end);
}

void zqSectionDealRecords(const ZQSectionSegments &segments, const ZQFindData::List &records) {
  for (const auto &segment : segments) {
    if (!segment) continue;
    const ZQSectionSpan span =
        zqSectionNarrowed(records, segment->sectionStartTime, segment->sectionEndTime);
    segment->videoRecordList.addObjectsFromArray(span.records);
    // Bounds are taken from all the records the segment holds, not just those added now, so
    // records from an earlier deal still count.
    const ZQFindData::List held = segment->videoRecordList.snapshot();
    if (held.empty()) continue;
    segment->sectionStartTime = held.front()->startTime();
    segment->sectionEndTime = held.back()->stopTime();
  }
}

}  // namespace zq_playback
