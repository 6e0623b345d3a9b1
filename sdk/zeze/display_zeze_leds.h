// The virtual-LED object of the video-wall family, read by the LED
// operations and by the scene reader.
#pragma once

#include <cJSON.h>

#include "sdk/records/talvex_display_records.h"

namespace ns_RirIRE {

// Reads one LED object over `led`, stopping at the first missing
// sub-object ("Area", "TopLeft", "BottomRight", "Background", "FontInfo"),
// which is logged "<member> is NULL" under `name` and gives -1; 0 otherwise.
// Missing simple members leave their fields.
int xwReadVirtualLED(const cJSON *obj, tagTALVEXXWVirtualLEDInfo &led, const char *name);

}  // namespace ns_RirIRE
