// The TV-wall record as the video-wall family reads and writes it, and the
// two wall readers, for the family's own operations and for the readers
// the device object and the manager put in front of them.
#pragma once

#include <cJSON.h>

#include <cstdint>
#include <string>

#include "sdk/records/talvex_display_records.h"

namespace ns_RirIRE {

class CZezeBase;

// The body of a wall's create or change: every field that travels, the
// three arrays always present and cut to their capacity.
std::string xwTVWallBody(const tagTALVEXXWTVWallCfg &wall);

// Reads one wall object over `wall` (missing members leave their fields).
// `fromList`: the list form, which also reads "ZoomEnabled" and does not
// turn the format names of the exceptions into codes. Missing sub-objects
// and arrays are logged under `name` and read over.
void xwReadTVWall(const cJSON *obj, tagTALVEXXWTVWallCfg &wall, bool fromList, const char *name);

// GET of every wall, appended to `list`: 0, 11 when the reply counts none,
// -1 without the array, or the request's code.
int32_t xwGetTVWallCfgList(CZezeBase &family, tagTALVEXXWTVWallCfgList &list, const char *name);

// GET of one wall, by its code when `wall` holds one, else by `id`, read
// into `wall` without clearing it: 0, 102 for a code with a control byte
// (nothing sent), or the request's code.
int32_t xwGetTVWallCfg(CZezeBase &family, uint32_t id, tagTALVEXXWTVWallCfg &wall,
                       const char *name);

}  // namespace ns_RirIRE
