// What the cloud SDK's own code and its tests read of the registry.
#pragma once

#include <cstddef>

#include "cloud/sdk/skyhaven_base.h"

namespace ns_RirIRE {

// The query behind a find handle held by any registered cloud object, or
// null. No reference is taken.
CBaseQuery *SkyHavenQueryByFindHandle(void *findHandle);

// Number of registered cloud objects (0 before SKYHAVEN_Init).
size_t SkyHavenRegisteredCount();

}  // namespace ns_RirIRE
