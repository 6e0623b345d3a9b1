// Frees what the smart family's reads allocated inside a record: the strategy
// array and channel ID list of a listed monitor, the action array of a
// linkage strategy, the per-device results of a monitor member. Pointers are
// cleared and counts set to 0, so releasing twice is harmless. A null record
// is ignored.
#pragma once

#include "sdk/records/talvex_smart_records.h"

namespace ns_RirIRE {

void releaseZezeRecord(tagTALVEXMonitorInfo *monitor);
void releaseZezeRecord(tagLinkageStrategyEx *strategy);
void releaseZezeRecord(tagTALVEXMonitorMemberResultList *member);

}  // namespace ns_RirIRE
