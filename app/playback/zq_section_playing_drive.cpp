#include "app/playback/zq_section_playing_drive.h"

#include <algorithm>

namespace zq_playback {

namespace {

constexpr double kZoomMarginSeconds = 1800;

bool startsBefore(const ZQFindData &r, ZQSectionDate t) { return r.startDate && *r.startDate < t; }
bool startsAfter(const ZQFindData &r, ZQSectionDate t) { return r.startDate && *r.startDate > t; }
bool stopsAfter(const ZQFindData &r, ZQSectionDate t) { return r.stopDate && *r.stopDate > t; }

}  // namespace

ZQSectionLineStep zqSectionLineStep(const ZQFindData::List &list,
                                    const std::shared_ptr<ZQFindData> &current,
                                    ZQSectionDate lineDate) {
  ZQSectionLineStep step;
  // Without a current recording there is no end to pass.
  if (!current || !current->stopDate || lineDate <= *current->stopDate) return step;
  const auto at = std::find(list.begin(), list.end(), current);
  const size_t j = static_cast<size_t>(at - list.begin());
  if (at != list.end() && j + 1 == list.size()) {
    step.kind = ZQSectionLineStep::Kind::SearchFurther;
    return step;
  }
  // A recording no longer listed has no next one: the position lies past
  // the list, and the screen stops there.
  step.kind = ZQSectionLineStep::Kind::NextRecord;
  step.next = at == list.end() ? list.size() : j + 1;
  return step;
}

ZQSectionWindowCheck zqSectionWindowCheck(ZQSectionDate now, ZQSectionDate start, ZQSectionDate end,
                                          double half, bool dragged) {
  ZQSectionWindowCheck check;
  const double after = end - now, before = now - start;
  if (after >= half && before >= half) return check;
  if (dragged) {
    if (before < half) {
      check.from = start - (half - before);
      check.to = start;
    } else {
      check.from = end;
      check.to = end + (half - after);
    }
  } else {
    check.from = now - half - kZoomMarginSeconds;
    check.to = now + half + kZoomMarginSeconds;
    if (start < check.from && check.to < end) return check;
  }
  check.search = true;
  if (check.from < start) check.newStart = check.from;
  if (check.to > end) check.newEnd = check.to;
  return check;
}

ZQSectionDragRequest zqSectionDragRequest(const ZQFindData::List &list, ZQSectionDate toDate) {
  ZQSectionDragRequest request;
  request.toDate = toDate;
  for (const auto &record : list)
    if (record && startsBefore(*record, toDate) && stopsAfter(*record, toDate)) {
      request.info = record;
      request.isMiddle = true;
      return request;
    }
  if (!list.empty()) request.info = list.back();
  return request;
}

ZQSectionDragChoice zqSectionDragChoice(const ZQFindData::List &list,
                                        const ZQSectionDragRequest &request) {
  ZQSectionDragChoice choice;
  choice.toDate = request.toDate;
  if (request.isMiddle) {
    choice.record = request.info;
    return choice;
  }
  std::shared_ptr<ZQFindData> record = request.info;
  for (const auto &r : list)
    if (r && startsAfter(*r, request.toDate)) {
      record = r;
      choice.toDate = *r->startDate;
      choice.movedToStart = true;
      break;
    }
  if (list.empty() || !list.front() || !list.back()) return choice;
  const ZQFindData &first = *list.front(), &last = *list.back();
  const bool afterLast = last.stopDate && choice.toDate > *last.stopDate;
  const bool beforeFirst = first.startDate && choice.toDate < *first.startDate;
  if (afterLast || beforeFirst) return choice;
  choice.record = record;
  return choice;
}

}  // namespace zq_playback
