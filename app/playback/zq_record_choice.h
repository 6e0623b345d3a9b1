#pragma once
// The recording of a pane's list that plays a chosen date, as the playback
// model and the segment playing screen choose it: the first (in list order)
// holding the date strictly inside, else the first starting at or after it,
// else the last. Dates are seconds since 1970 in the phone's zone.

#include <memory>

#include "app/foundation/zq_find_data.h"

namespace zq_playback {

struct ZQRecordChoice {
  enum Kind { Inside, Next, Last } kind = Last;
  std::shared_ptr<ZQFindData> record;  // null only for an empty list
};

ZQRecordChoice zqRecordChoiceAt(const ZQFindData::List &list, double at);

}  // namespace zq_playback
