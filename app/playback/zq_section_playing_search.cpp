/*
 * Works out which recording plays a chosen time, how a search's results join the list, and where
 * replay and the time line stand. Device times become dates by way of a text, so a time that gives
 * no date shows up as an empty optional that callers must handle. The functions keep no state, but
 * choosing a recording can write the select time into the shared object.
 */
#include "app/playback/zq_section_playing_search.h"

#include <algorithm>
#include <cstdio>

#include "app/foundation/zq_public_util.h"
#include "app/playback/zq_record_choice.h"
#include "app/playback/zq_recordings_screen_time_line.h"

namespace zq_playback {

namespace {

// Two missing dates compare equal, so recordings that both lack start and stop count as the same
// span.
bool sectionSameSpan(const ZQFindData &a, const ZQFindData &b) {
  return a.startDate == b.startDate && a.stopDate == b.stopDate;
}

}  // namespace

std::string zqSectionTimeString(const tagVEXTALTime &t) {
  char text[96];
  std::snprintf(text, sizeof text, "%u-%u-%u %u:%u:%u", t.dwYear, t.dwMonth, t.dwDay, t.dwHour,
                t.dwMinute, t.dwSecond);
  return text;
}

std::optional<ZQSectionDate> zqSectionDateWithTime(const tagVEXTALTime &time) {
  return ZQPublicUtil::getDateWithGregorianDateString(zqSectionTimeString(time));
}

std::shared_ptr<ZQFindData> zqSectionFindDataWithSelectTime(const ZQFindData::List &list,
                                                            const tagVEXTALTime &time) {
  if (list.empty()) return nullptr;
  const std::optional<ZQSectionDate> p = zqSectionDateWithTime(time);
  if (!p) return nullptr;
  const ZQRecordChoice choice = zqRecordChoiceAt(list, *p);
  // The record is shared with the list, so the list's entry changes too. In the other cases an
  // earlier select time stays.
  if (choice.kind == ZQRecordChoice::Inside) choice.record->setSelectTime(time);
  return choice.record;
}

ZQFindData::List zqSectionMergedRecordList(const ZQFindData::List &listed,
                                           const ZQFindData::List &found) {
  // Null entries are left out while copying, because the sort and the span comparison dereference
  // each one.
  ZQFindData::List all;
  all.reserve(listed.size() + found.size());
  for (const auto *from : {&listed, &found})
    for (const auto &r : *from)
      if (r) all.push_back(r);
  // Recordings without a start keep their place at the end.
  std::stable_sort(all.begin(), all.end(), [](const auto &a, const auto &b) {
    // Two recordings without a start compare as equal, which keeps the ordering consistent for the
    // sort.
    if (!a->startDate || !b->startDate) return a->startDate.has_value() && !b->startDate;
    return *a->startDate < *b->startDate;
  });
  ZQFindData::List out;
  out.reserve(all.size());
  for (const auto &r : all) {
    // Listed recordings were copied first and the sort is stable, so of two equal spans the listed
    // object is kept.
    const bool seen = std::any_of(out.begin(), out.end(),
                                  [&r](const auto &kept) { return sectionSameSpan(*kept, *r); });
    if (!seen) out.push_back(r);
  }
  return out;
}

tagVEXTALTime zqSectionReplayStartTime(const ZQFindData &record) {
  const tagVEXTALTime select = record.selectTime();
  return select.dwYear != 0 ? select : record.startTime();
}

std::optional<ZQSectionDate> zqSectionDateWithFindData(const ZQFindData &record,
                                                       const ZQFindData *current) {
  // The choice hangs on current, the value comes from record. A null current means the start is
  // used.
  const bool selected = current && current->selectTime().dwYear != 0;
  return zqSectionDateWithTime(selected ? record.selectTime() : record.startTime());
}

std::vector<double> zqSectionSpans(const ZQFindData::List &list, ZQSectionDate zeroClock,
                                   double halfHourWidth, int32_t gradution) {
  std::vector<double> spans = zqRecordingsSpans(list, zeroClock, halfHourWidth, gradution);
  // Entries 2, 5, 8 and so on are the third number of each recording; offset and width stay as
  // computed.
  for (size_t i = 2; i < spans.size(); i += 3) spans[i] = 1;
  return spans;
}

bool zqSectionEmptySearchEndsPlayback(const ZQFindData::List &listed,
                                      std::optional<ZQSectionDate> redLineDate) {
  const std::optional<ZQSectionDate> lastStop =
      listed.empty() || !listed.back() ? std::nullopt
                                       : zqSectionDateWithTime(listed.back()->stopTime());
  if (!lastStop) return true;
  // Without a red line date nothing can be compared and playback goes on.
  return redLineDate && *redLineDate >= *lastStop;
}

std::optional<ZQSectionWindow> zqSectionWindowAround(const std::string &timeText,
                                                     double halfWidthSeconds) {
  const std::optional<ZQSectionDate> d = ZQPublicUtil::getDateWithGregorianDateString(timeText);
  if (!d) return std::nullopt;
  ZQSectionWindow w;
  w.start = ZQPublicUtil::getGregorianTimeStructWithDate(*d - halfWidthSeconds);
  w.stop = ZQPublicUtil::getGregorianTimeStructWithDate(*d + halfWidthSeconds);
  w.select = ZQPublicUtil::getGregorianTimeStructWithDate(*d);
  return w;
}

}  // namespace zq_playback
