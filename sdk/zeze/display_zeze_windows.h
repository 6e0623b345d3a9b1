// The window and pane objects of the video-wall family, read by the window
// operations and by the scene reader.
#pragma once

#include <cJSON.h>

#include "sdk/records/talvex_display_window_records.h"

namespace ns_RirIRE {

// Reads one pane object over `pane`; missing members leave their fields.
// A null item is logged and gives 102.
int parseXWPaneInfo(const cJSON *item, tagTALVEXXWPaneInfo *pane);

// Adds "Area" {"TopLeft": {"X", "Y"}, "BotRight": {"X", "Y"}} to `obj`.
void addXWArea(cJSON *obj, const tagTALVEXXWArea &area);

}  // namespace ns_RirIRE
