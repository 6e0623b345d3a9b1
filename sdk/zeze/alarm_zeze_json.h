// JSON helpers shared by the alarm family's sources: bounded array reads
// whose counts always equal the entries stored, and the members whose name
// the caller chooses (one-field tables built where they are written).
#pragma once

#include <cJSON.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>

#include "sdk/zeze/engine/zeze_op.h"

namespace ns_RirIRE {
namespace alarm_zeze {

// The entries of `array` to read: the stated count (negative counts as 0)
// bounded by the array's real length and the record's capacity.
inline size_t boundedEntries(int64_t stated, const cJSON *array, size_t capacity) {
  if (stated <= 0 || !cJSON_IsArray(array)) return 0;
  const size_t length = arrayLength(array);
  return std::min({static_cast<size_t>(std::min<int64_t>(stated, INT32_MAX)), length, capacity});
}

// Up to `n` numbers of `array` into `out` as unsigned 32-bit values;
// returns how many were stored.
inline size_t readU32Array(const cJSON *array, size_t n, uint32_t *out) {
  return zezeReadNumbers(array, out, static_cast<uint32_t>(std::min<size_t>(n, UINT32_MAX)));
}

// One scalar under the member `name`, written by a one-field table.
template <class T>
void addScalar(cJSON *obj, const char *name, ZezeKind kind, const T &value) {
  const ZezeField field[] = {{name, kind, 0, sizeof(T)}};
  zezeWriteFields(obj, ZezeTable{field, sizeof(T)}, &value);
}

inline void addFlag(cJSON *obj, const char *name, uint8_t flag) {
  addScalar(obj, name, ZezeKind::Flag, flag);
}

inline void addFloat(cJSON *obj, const char *name, float value) {
  addScalar(obj, name, ZezeKind::Float, value);
}

// A text of any length under the member `name`.
inline void addText(cJSON *obj, const char *name, const std::string &text) {
  const ZezeField field[] = {{name, ZezeKind::Text, 0, text.size() + 1}};
  zezeWriteFields(obj, ZezeTable{field, text.size() + 1}, text.c_str());
}

// Whether the member `name` holds what a number field takes (a number, or
// a text read as one).
inline bool holdsNumber(const cJSON *obj, const char *name) {
  const cJSON *item = zezeMember(obj, name);
  return cJSON_IsNumber(item) || (cJSON_IsString(item) && item->valuestring != nullptr);
}

}  // namespace alarm_zeze
}  // namespace ns_RirIRE
