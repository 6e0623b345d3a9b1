// The reader of one scene in full, shared by the read of a scene by its ID
// and the read of a wall's current scene.
#pragma once

#include <cJSON.h>

#include "sdk/records/talvex_display_scene_records.h"

namespace ns_RirIRE {

// Reads a scene's "Data" into the caller's record. 0; 102 for a null
// argument; -1 when an array the scene counts, or an object an entry must
// hold, is missing (what was read before stays); 105 when a size is below
// the scene's count (every count written, no entry touched).
int praseXWSceneInfo(const cJSON *pJsData, tagTALVEXXWSceneDetailInfo *pstSceneDetailInfo);

}  // namespace ns_RirIRE
