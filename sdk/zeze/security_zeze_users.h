// Shared by the families that send secrets: the device key learnt before
// the first secret, and the release of a role's permission list.
#pragma once

#include <cstdint>
#include <functional>
#include <list>

#include "sdk/records/talvex_security_records.h"

namespace ns_RirIRE {

class CZezeBase;

// RSAEncode's failure: the operation ends before anything is sent.
constexpr int kZezeEncryptFailed = 200;

// Fetches the device key (V1.1, then V1.0) into `module` when it holds
// none, so that no secret goes out without one; 0, or the fetch's result.
int32_t ensureDeviceKey(CZezeBase &module, const char *function);
// ensureDeviceKey, then `inner` inside the retry on 60068 (one key fetch,
// one more try; a second refusal is returned).
int32_t runWithDeviceKey(CZezeBase &module, const std::function<int32_t()> &inner,
                         const char *function);

// Frees the organisation and channel ID arrays that a role query allocated
// for each permission record, and empties the list.
void releasePermissionList(std::list<tagTALVEXPermissionInfo> &lstPermission);

}  // namespace ns_RirIRE
