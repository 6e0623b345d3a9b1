// The asynchronous searches of the smart family (passenger-flow counts,
// cross-line and intrusion pictures): the result readers and the release of
// the records they fill.
#pragma once

#include <cJSON.h>

#include <cstdint>

#include "sdk/records/talvex_smart_flow_records.h"

namespace ns_RirIRE {

// One element of "PassengerFlowInfos" into a cleared record. 0; 102 for a
// missing element or record; 204 when a count list holds a missing entry.
int32_t parseTrafficStatisticInfo(const cJSON *element, tagTALVEXTrafficStatisticsInfo *info);

// The largest "Size" a search picture may announce: its text and its bytes
// each fit a 1 MiB work buffer.
constexpr uint32_t kSearchPictureLimit = 1048576;

// Frees the picture a search result owns (the pointer is cleared, the size
// set to 0); harmless twice and for null.
void releaseZezeRecord(tagTALVEXPicDataInfo *picture);

}  // namespace ns_RirIRE
