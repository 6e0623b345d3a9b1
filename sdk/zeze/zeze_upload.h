// What the file uploads of the system and unfiled families share: the query
// value of a path, and how a firmware upload's reply is judged.
#pragma once

#include <string>

#include "sdk/zeze/zeze_base.h"

namespace ns_RirIRE {

// `value` as a URL query value: the unreserved characters of RFC 3986 stay,
// every other byte becomes %XX (upper-case digits). A task ID or an MD5 text
// of a device can then never end the query early or start another key.
std::string zezeQueryValue(const std::string &value);

// The result of a firmware upload from the primitive's result: some devices
// answer a finished upload with a bare page instead of an envelope, which
// counts as done only when the HTTP status was 2xx; a device status code in
// an envelope is passed on as it is.
int zezeFirmwareUploadResult(int rc, const CZezeReply &reply);

}  // namespace ns_RirIRE
