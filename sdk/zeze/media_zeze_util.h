// Small helpers the media family's operation files share: path formatting
// without a fixed buffer, and JSON text.
#pragma once

#include <cJSON.h>

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>

#include "sdk/zeze/zeze_base.h"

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

// Copies a text into a fixed field, cut to its size minus one, terminated.
template <size_t N>
void copyField(char (&field)[N], const std::string &text) {
  const size_t n = text.size() < N - 1 ? text.size() : N - 1;
  std::memcpy(field, text.data(), n);
  field[n] = '\0';
}

}  // namespace ns_RirIRE
