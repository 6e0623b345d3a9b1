// How the firmware and picture uploads of the system and unfiled families
// send a file and judge the reply.
#pragma once

#include <string>

#include "sdk/zeze/engine/zeze_op.h"

namespace ns_RirIRE {

// Posts the local `file` to `path` for the operation `name`. Some devices
// answer a finished upload with a bare page instead of an envelope, which
// counts as done only when the HTTP status was 2xx; a device status code in
// an envelope is passed on as it is.
int zezeUpload(CZezeBase &family, const char *name, const std::string &path,
               const std::string &file);

}  // namespace ns_RirIRE
