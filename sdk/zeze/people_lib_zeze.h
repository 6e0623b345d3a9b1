// Helpers the people-library family's sources share: the text of a
// caller's fixed field, the ID arrays of the batch bodies, and the reading
// of one person object with its pictures.
#pragma once

#include <cJSON.h>

#include <cstdint>
#include <cstring>
#include <string>

#include "sdk/records/talvex_people_lib_records.h"

namespace ns_RirIRE {

// The text of a caller's fixed field, never read past the field even when
// the caller left it unterminated.
template <size_t N>
std::string libText(const char (&field)[N]) {
  return std::string(field, strnlen(field, N));
}

// A JSON array of the first `count` IDs, each sent as the unsigned number
// it is (an ID of 2^31 or more stays positive).
cJSON *libIdArray(const uint32_t *ids, uint32_t count);

// Pictures a person of the library may hold: the decoded bytes stay below
// 2 MiB.
constexpr uint32_t kLibPersonPictureLimit = 0x200000;

// Most entries a listed person's heap arrays get, whatever the device
// announces.
constexpr uint32_t kLibPersonListMax = 1024;

}  // namespace ns_RirIRE
