// The JSON and text pieces the engine and every family share: path
// formatting without a fixed buffer, a tree's text, bounded list counts.
#pragma once

#include <cJSON.h>

#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

namespace ns_RirIRE {

// printf into a string of whatever length the values need; the caller checks
// the length against what the device accepts.
inline std::string formatText(const char *fmt, ...) __attribute__((format(printf, 1, 2)));
inline std::string formatText(const char *fmt, ...) {
  va_list ap;
  va_start(ap, fmt);
  va_list again;
  va_copy(again, ap);
  const int n = std::vsnprintf(nullptr, 0, fmt, ap);
  va_end(ap);
  std::string out;
  if (n > 0) {
    out.resize(static_cast<size_t>(n) + 1);
    std::vsnprintf(out.data(), out.size(), fmt, again);
    out.resize(static_cast<size_t>(n));
  }
  va_end(again);
  return out;
}

// The unformatted text of a JSON tree ("" when printing fails); the tree is
// left to the caller.
inline std::string printJson(const cJSON *json) {
  char *text = cJSON_PrintUnformatted(json);
  std::string out = text ? text : "";
  cJSON_free(text);
  return out;
}

// The body text of `obj`, printed formatted or on one line; `obj` is freed.
inline std::string zezePrint(cJSON *obj, bool formatted = true) {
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

// Copies a text into a fixed field, cut to its size minus one, terminated.
template <size_t N>
void copyField(char (&field)[N], const std::string &text) {
  const size_t n = text.size() < N - 1 ? text.size() : N - 1;
  std::memcpy(field, text.data(), n);
  field[n] = '\0';
}

// The element count of a JSON array, 0 for anything else.
inline uint32_t arrayLength(const cJSON *array) {
  if (!cJSON_IsArray(array)) return 0;
  const int n = cJSON_GetArraySize(array);
  return n > 0 ? static_cast<uint32_t>(n) : 0;
}

// min(declared, present, capacity): how many entries a bounded list keeps.
inline uint32_t boundedCount(uint32_t declared, uint32_t present, uint32_t capacity) {
  uint32_t n = declared < present ? declared : present;
  return n < capacity ? n : capacity;
}

}  // namespace ns_RirIRE
