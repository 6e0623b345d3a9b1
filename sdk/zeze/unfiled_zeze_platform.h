// What the owner of a platform's capability texts calls when done with them.
#pragma once

#include <list>

#include "sdk/records/talvex_platform_records.h"

namespace ns_RirIRE {

// Frees the text buffer of every record and empties the list.
void releaseSystemCapList(std::list<tagTALVEXSystemCapabilityInfo> &lstCapInfo);

}  // namespace ns_RirIRE
