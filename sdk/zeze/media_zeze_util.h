// What the media family's operation files share: the engine's path
// formatting and JSON text (engine/zeze_json.h).
#pragma once

#include <cJSON.h>

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>

#include "sdk/zeze/engine/zeze_base.h"
#include "sdk/zeze/engine/zeze_json.h"

namespace ns_RirIRE {}  // namespace ns_RirIRE
