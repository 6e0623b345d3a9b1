// The decoding-channel object of the video-wall family, read by the decode
// list and by the single-channel read.
#pragma once

#include <cJSON.h>

#include "sdk/records/talvex_display_caps_records.h"

namespace ns_RirIRE {

// Reads one decoding channel over `info`; missing members leave their
// fields. A null item or record, or no "Resolution", is logged and gives 204
// (the fields after "Transport" then stay as they were).
int praseXWDecodeInfo(const cJSON *item, tagTALVEXXWDecodeInfo *info);

}  // namespace ns_RirIRE
