// Small pieces the media and PTZ family bodies share: the reply holder that
// always frees the tree, body printing, path formatting, bounded list reads.
#pragma once

#include <cJSON.h>

#include <cstdio>
#include <string>

#include "sdk/base/json_get.h"
#include "sdk/base/log.h"
#include "sdk/zeze/media_zeze_util.h"
#include "sdk/zeze/zeze_base.h"

namespace ns_RirIRE {
namespace zeze_av {

using Reply = CZezeReply;

// Prints `obj` (formatted or on one line) and releases it.
inline std::string printBody(cJSON *obj, bool formatted) {
  std::string body;
  if (formatted) {
    char *text = cJSON_Print(obj);
    body = text ? text : "";
    cJSON_free(text);
  } else {
    body = printJson(obj);
  }
  cJSON_Delete(obj);
  return body;
}

inline void addNumber(cJSON *obj, const char *name, double value) {
  cJSON_AddNumberToObject(obj, name, value);
}

// The member when it is an array, else null.
inline cJSON *arrayOf(const cJSON *obj, const char *name) {
  cJSON *item = cJSON_GetObjectItem(obj, name);
  return cJSON_IsArray(item) ? item : nullptr;
}

// The member when it is an object, else null.
inline cJSON *objectOf(const cJSON *obj, const char *name) {
  cJSON *item = cJSON_GetObjectItem(obj, name);
  return cJSON_IsObject(item) ? item : nullptr;
}

// The number of elements of `arr` taken into a record array of `capacity`.
inline int boundedSize(const cJSON *arr, int capacity) {
  const int n = cJSON_GetArraySize(arr);
  return n < capacity ? n : capacity;
}

// Copies the values of a number list into `out`, at most `capacity` of them;
// returns how many were taken.
inline int readNumberList(const cJSON *arr, uint32_t *out, int capacity) {
  const int n = boundedSize(arr, capacity);
  for (int i = 0; i < n; ++i) out[i] = GetUINT32Value(cJSON_GetArrayItem(arr, i));
  return n;
}

}  // namespace zeze_av
}  // namespace ns_RirIRE
