#include "sdk/zeze/zeze_grid.h"

#include <cstring>
#include <vector>

#include "sdk/base/encoding.h"

namespace ns_RirIRE {

namespace {

// Text the reader looks at and the bytes its Base64 may decode to.
constexpr size_t kGridTextChars = 255;
constexpr size_t kGridDecodedBytes = 1024;

size_t bitmapBytes(size_t rows, size_t cols) { return (rows * cols + 7) / 8; }

}  // namespace

std::string zezeGridToText(const int16_t *cells, size_t rows, size_t cols) {
  const size_t bytes = bitmapBytes(rows, cols);
  if (cells == nullptr || bytes == 0) return {};
  std::vector<unsigned char> bitmap(bytes, 0);
  for (size_t i = 0; i < rows * cols; ++i) {
    if (cells[i] != 0) bitmap[i / 8] |= static_cast<unsigned char>(0x80u >> (i % 8));
  }
  std::vector<unsigned char> packed(bytes + bytes / 128 + 1);
  const int packedLen = PackBits(bitmap.data(), static_cast<uint32_t>(bytes), packed.data());
  std::vector<char> text(4 * ((packed.size() + 2) / 3) + 1, '\0');
  Base64Encode(packed.data(), static_cast<uint32_t>(packedLen), text.data());
  return text.data();
}

void zezeGridFromText(const char *text, int16_t *cells, size_t rows, size_t cols) {
  if (cells == nullptr) return;
  const size_t bytes = bitmapBytes(rows, cols);
  std::vector<unsigned char> bitmap(bytes, 0);
  if (text != nullptr) {
    char coded[kGridTextChars + 1] = {};
    std::strncpy(coded, text, kGridTextChars);
    unsigned char decoded[kGridDecodedBytes];
    const int n = Base64Decode(coded, sizeof decoded, decoded);
    if (n > 0) {
      UnPackBits(decoded, static_cast<uint32_t>(bytes), static_cast<uint32_t>(n), bitmap.data());
    }
  }
  for (size_t i = 0; i < rows * cols; ++i) {
    cells[i] = (bitmap[i / 8] & (0x80u >> (i % 8))) != 0 ? 1 : 0;
  }
}

}  // namespace ns_RirIRE
