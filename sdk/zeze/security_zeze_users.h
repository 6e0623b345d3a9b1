// What the owner of a role's permission list calls when done with it.
#pragma once

#include <list>

#include "sdk/records/talvex_security_records.h"

namespace ns_RirIRE {

// Frees the organisation and channel ID arrays that a role query allocated
// for each permission record, and empties the list.
void releasePermissionList(std::list<tagTALVEXPermissionInfo> &lstPermission);

}  // namespace ns_RirIRE
