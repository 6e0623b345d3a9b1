#include "app/playback/zq_record_query.h"

namespace zq_playback {

// Placeholder bodies: the search itself lands with its own change.

ZQFindData::List ZQRecordQuery::checkRecordListWithPlaybackCell(const Pane &, std::optional<Date>,
                                                                std::optional<Date>,
                                                                std::optional<Date>,
                                                                const Completion &) {
  return {};
}

std::optional<ZQFindData::List> ZQRecordQuery::checkRecordListWithPlaybackCell(const Pane &,
                                                                               std::optional<Date>,
                                                                               std::optional<Date>,
                                                                               const Completion &) {
  return std::nullopt;
}

ZQFindData::List ZQRecordQuery::queryRecordListWithPlaybackCell(const Pane &, Date, Date) {
  return {};
}

bool ZQRecordQuery::needCheckRecord(const ZQRecordingViewDataBean &, Date, Date) const {
  return false;
}

ZQFindData::List ZQRecordQuery::checkLeftSideRecord(const Pane &, Date, Date) { return {}; }

ZQFindData::List ZQRecordQuery::checkRightSideRecord(const Pane &, Date, Date) { return {}; }

void ZQRecordQuery::addNewRecordList(const ZQFindData::List &, ZQRecordingViewDataBean &) {}

}  // namespace zq_playback
