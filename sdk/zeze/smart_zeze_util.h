// Codes and small helpers of the smart family's operations: ID arrays sent
// as unsigned numbers, the per-item results of a batch written only into the
// entries of the items that were sent, and the single pictures of pass
// records.
#pragma once

#include <cJSON.h>

#include <cstdint>
#include <cstring>
#include <string>

#include "sdk/records/talvex_alarm_records.h"
#include "sdk/records/talvex_id_result.h"
#include "sdk/zeze/engine/zeze_base.h"

namespace ns_RirIRE {

namespace smart_zeze {

constexpr int32_t kNoArray = 101;   // the caller gave no result array
constexpr int32_t kTooSmall = 130;  // the caller's array is too small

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

// Adds the array `key` of the first `n` IDs; each goes out as the unsigned
// number it is (an ID of 2^31 or more never turns negative).
void smartAddIDArray(cJSON *obj, const char *key, const uint32_t *ids, uint32_t n);

// The members of one result element read into a caller's entry.
enum class SmartBatchMembers {
  SeqCodeVehicleID,  // "ReqSeq", "ResultCode", "VehicleID"
  SeqCodeID,         // "ReqSeq", "ResultCode", "ID"
  CodeID,            // "ResultCode", "ID": the request sequence is left as it was
};

// Fills entry j of the caller's array from element j of `array` for j below
// the smallest of `count`, the array's elements and `sent` (the entries the
// caller's array holds: one per item sent). A missing element, or a null
// array of the caller's, fills nothing. Returns the entries filled.
uint32_t smartFillBatch(const cJSON *array, uint32_t count, uint32_t sent,
                        tagTALVEXBatchOperateList &results, SmartBatchMembers members);

// One picture of a pass record fetched on its own (GET of `path`, logged as
// `function`): the caller's picture gives its buffer's room in Size. 0 with
// the bytes in the caller's buffer (cleared over its room first) and Size
// the byte count; 130 when the buffer is missing or too small (Size then
// tells the bytes needed); -1 when the device's "Size" (the text's length)
// is 0 or not below `limit`, before anything is decoded; 105 without memory;
// the request's code.
int32_t smartGetImageFileInfo(CZezeBase &family, const char *function, const std::string &path,
                              int32_t limit, tagTALVEXFileInfo &file);

}  // namespace ns_RirIRE
