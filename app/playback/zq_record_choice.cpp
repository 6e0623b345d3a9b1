/*
 * Picks a record for a moment: one strictly around it, else the first listed that starts then or
 * later, else the last.
 */
#include "app/playback/zq_record_choice.h"

namespace zq_playback {

ZQRecordChoice zqRecordChoiceAt(const ZQFindData::List &list, double at) {
  for (const auto &r : list)
    if (r && r->startDate && r->stopDate && *r->startDate < at && at < *r->stopDate)
      return {ZQRecordChoice::Inside, r};
  for (const auto &r : list)
    if (r && r->startDate && *r->startDate >= at) return {ZQRecordChoice::Next, r};
  // An empty list also answers `Last`, with a null record.
  return {ZQRecordChoice::Last, list.empty() ? nullptr : list.back()};
}

}  // namespace zq_playback
