// How the firmware uploads of the system and unfiled families judge a reply.
#pragma once

#include <string>

#include "sdk/zeze/zeze_base.h"

namespace ns_RirIRE {

// The result of a firmware upload from the primitive's result: some devices
// answer a finished upload with a bare page instead of an envelope, which
// counts as done only when the HTTP status was 2xx; a device status code in
// an envelope is passed on as it is.
int zezeFirmwareUploadResult(int rc, const CZezeReply &reply);

}  // namespace ns_RirIRE
