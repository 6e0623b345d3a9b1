// Small pieces the media and PTZ family bodies share: the reply holder that
// always frees the tree, body printing, path formatting, bounded list reads.
#pragma once

#include <cJSON.h>

#include <cstddef>
#include <cstdio>
#include <cstring>
#include <string>

#include "sdk/base/log.h"
#include "sdk/zeze/media_zeze_util.h"
#include "sdk/zeze/engine/zeze_base.h"
#include "sdk/zeze/engine/zeze_op.h"

namespace ns_RirIRE {
namespace zeze_av {

using Reply = CZezeReply;

// Prints `obj` (formatted or on one line) and releases it.
inline std::string printBody(cJSON *obj, bool formatted) { return zezePrint(obj, formatted); }

// A number under a member the caller names, written by a one-field table.
inline void addNumber(cJSON *obj, const char *name, double value) {
  const ZezeField field[] = {{name, ZezeKind::Double, 0, sizeof value}};
  zezeWriteFields(obj, ZezeTable{field, sizeof value}, &value);
}

// A text of the caller's, of whatever length, under `name`.
inline void addText(cJSON *obj, const char *name, const char *text) {
  const size_t size = std::strlen(text) + 1;
  const ZezeField field[] = {{name, ZezeKind::Text, 0, size}};
  zezeWriteFields(obj, ZezeTable{field, size}, text);
}

// The member when it is an array, else null.
inline const cJSON *arrayOf(const cJSON *obj, const char *name) {
  const cJSON *item = zezeMember(obj, name);
  return cJSON_IsArray(item) ? item : nullptr;
}

// The member when it is an object, else null.
inline const cJSON *objectOf(const cJSON *obj, const char *name) {
  const cJSON *item = zezeMember(obj, name);
  return cJSON_IsObject(item) ? item : nullptr;
}

// The capacities below are read from the record arrays themselves, so that a
// record that grows or shrinks needs no second edit here.

// The number of elements of `arr` that fit the record array `into`.
template <class T, size_t N>
int boundedSize(const cJSON *arr, const T (&into)[N]) {
  (void)into;
  return static_cast<int>(arrayLength(arr) < N ? arrayLength(arr) : N);
}

// A record's own count cut to what its array `of` holds.
template <class T, size_t N>
uint32_t boundedCount(uint32_t count, const T (&of)[N]) {
  (void)of;
  return count < N ? count : static_cast<uint32_t>(N);
}

// Copies the values of a number list into `out`, as many as fit and at most
// `limit`; returns how many were taken.
template <size_t N>
int readNumberList(const cJSON *arr, uint32_t (&out)[N], int limit = static_cast<int>(N)) {
  int n = boundedSize(arr, out);
  if (limit < n) n = limit;
  if (n > 0) zezeReadNumbers(arr, out, static_cast<uint32_t>(n));
  return n;
}

}  // namespace zeze_av
}  // namespace ns_RirIRE
