// Texts from a device copied into the fixed fields of the SDK's records.
#pragma once

#include <cstddef>
#include <cstring>
#include <string>

namespace ns_RirIRE {

// Copies at most N - 1 characters and always ends the field with NUL, so a
// long text from the device is cut rather than left unterminated.
template <size_t N>
void copyText(char (&field)[N], const std::string &text) {
  const size_t n = text.size() < N - 1 ? text.size() : N - 1;
  std::memcpy(field, text.data(), n);
  field[n] = '\0';
}

}  // namespace ns_RirIRE
