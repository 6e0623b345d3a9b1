// Car-park entrance and exit events and the plate and vehicle pictures of
// the car-park queries.
//
// Stateless. The entrance and exit parts and all picture data belong to the
// record; releaseZezeRecord frees them.
#pragma once

#include <cJSON.h>

#include <cstdint>

#include "sdk/records/talvex_alarm_records.h"

namespace ns_RirIRE {

// Fills a cleared `event` (entrance and exit pointers null) from a car-park
// notification. 0; 102 for a null argument; 202 for a text that is not JSON.
// A missing entrance or exit part leaves its pointer null.
int32_t parseParkEventInfo(const char *text, tagstTALVEXParkEventInfo *event);

// The entrance part: time, plate and vehicle pictures (each decoded only
// when its "Size" is above 0 and below 1,400,000).
void parseEntrJsonInfo(const cJSON *object, tagstTALVEXEntrInfo *entrance);

// The exit part. 0 when "OperatorName" is present, -1 when it is not (the
// rest is filled all the same).
int32_t parseExitJsonInfo(const cJSON *object, tagstTALVEXExitInfo *exit);

// One plate or vehicle picture of a query reply. 0, or -1 for a size of 0 or
// of 1,400,000 or more (name, size and URL are kept).
int32_t parsePlateVehImage(const cJSON *object, tagTALVEXFileInfo *picture);

}  // namespace ns_RirIRE
