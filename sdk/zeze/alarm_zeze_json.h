// JSON helpers shared by the alarm family's sources: bounded array reads
// whose counts always equal the entries stored, and the float members of
// the temperature records.
#pragma once

#include <cJSON.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "sdk/base/json_get.h"

namespace ns_RirIRE {
namespace alarm_zeze {

// The entries of `array` to read: the stated count (negative counts as 0)
// bounded by the array's real length and the record's capacity.
inline size_t boundedEntries(int64_t stated, const cJSON *array, size_t capacity) {
  if (stated <= 0 || !cJSON_IsArray(array)) return 0;
  const size_t length = static_cast<size_t>(cJSON_GetArraySize(array));
  return std::min({static_cast<size_t>(std::min<int64_t>(stated, INT32_MAX)), length, capacity});
}

// Up to `n` numbers of `array` into `out` as unsigned 32-bit values;
// returns how many were stored.
inline size_t readU32Array(const cJSON *array, size_t n, uint32_t *out) {
  size_t i = 0;
  for (const cJSON *e = cJSON_IsArray(array) ? array->child : nullptr; e != nullptr && i < n;
       e = e->next) {
    out[i++] = GetUINT32Value(e);
  }
  return i;
}

inline cJSON *addU32Array(cJSON *obj, const char *name, const uint32_t *values, size_t n) {
  cJSON *array = cJSON_AddArrayToObject(obj, name);
  for (size_t i = 0; array != nullptr && i < n; ++i) {
    cJSON_AddItemToArray(array, cJSON_CreateNumber(values[i]));
  }
  return array;
}

inline void addFlag(cJSON *obj, const char *name, uint8_t flag) {
  cJSON_AddNumberToObject(obj, name, flag != 0 ? 1 : 0);
}

inline void addFloat(cJSON *obj, const char *name, float value) {
  cJSON_AddNumberToObject(obj, name, static_cast<double>(value));
}

}  // namespace alarm_zeze
}  // namespace ns_RirIRE
