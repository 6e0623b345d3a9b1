// Codes and small helpers of the smart family's operations.
#pragma once

#include <cJSON.h>

#include <cstdint>
#include <cstring>
#include <string>

#include "sdk/zeze/zeze_base.h"

namespace ns_RirIRE {
namespace smart_zeze {

constexpr int32_t kNoResultList = 11;  // the reply lacks its result list
constexpr int32_t kNoArray = 101;      // the caller gave no result array
constexpr int32_t kNoMemory = 105;     // nothing allocated, or a count past its cap
constexpr int32_t kTooSmall = 130;     // the caller's array is too small
constexpr int32_t kNoRecords = 205;    // the reply reports no records

// Most strategies one listed monitor may allocate: a device that claims more
// is not believed (each strategy holds nine actions of some 6.5 KiB).
constexpr uint32_t kMaxListedStrategies = 64;
// Most channel IDs a listed face monitor's rule may allocate on its second
// read.
constexpr uint32_t kMaxListedChannels = 4096;
// Most monitors, members or results one list read appends.
constexpr uint32_t kMaxListed = 100000;

// A text field up to its first NUL or its end, whichever comes first.
template <size_t N>
std::string fieldText(const char (&field)[N]) {
  return std::string(field, strnlen(field, N));
}

}  // namespace smart_zeze
}  // namespace ns_RirIRE
