// The detection-grid text of the ZEZE alarm and event rules: one bit per
// cell, row by row with the first cell in the most significant bit, the
// bitmap PackBits-packed and the result in standard Base64.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace ns_RirIRE {

// The grid text of `rows` x `cols` cells (row-major); a cell that is not 0
// is in the area.
std::string zezeGridToText(const int16_t *cells, size_t rows, size_t cols);

// The cells of a grid text: 1 for a set bit, 0 otherwise. Only the first
// 255 characters are used; text that does not decode (or is null) clears
// every cell, and bits past the last cell are ignored.
void zezeGridFromText(const char *text, int16_t *cells, size_t rows, size_t cols);

template <size_t R, size_t C>
std::string zezeGridToText(const int16_t (&cells)[R][C]) {
  return zezeGridToText(&cells[0][0], R, C);
}
template <size_t R, size_t C>
void zezeGridFromText(const char *text, int16_t (&cells)[R][C]) {
  zezeGridFromText(text, &cells[0][0], R, C);
}

}  // namespace ns_RirIRE
