// Fuzz entry of the stream format converter, shared by the libFuzzer harness
// fuzz_convert.cpp and the corpus replay test of the main build
// (player/converter/convert_fuzz_corpus_test.cpp).
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "player/converter/stream_format_converter.h"

namespace player_fuzz {

// Byte 0 picks the pair (low 3 bits, modulo 7), whether a caller buffer of
// 100 000 bytes is offered (bit 3), and whether chunk heads keep the length
// they came with (bit 4; otherwise it is set to the unit's payload so that
// the chunk forms get past their first check). The rest is a run of units,
// each a 2-byte big-endian length and its bytes; a short tail is one unit.
inline void FuzzConvert(const uint8_t *data, size_t size) {
  if (size < 1) {
    return;
  }
  static const u32 kPairs[7][2] = {{DRV_PKT_TS, DRV_PKT_FRAME},     {DRV_PKT_RTP_TS, DRV_PKT_FRAME},
                                   {DRV_PKT_RTP, DRV_PKT_FRAME},    {DRV_PKT_RTP, DRV_PKT_TS},
                                   {DRV_PKT_RTP_PS, DRV_PKT_FRAME}, {DRV_PKT_FRAME, DRV_PKT_TS},
                                   {DRV_PKT_FRAME, DRV_PKT_RTP_PS}};
  const uint8_t sel = data[0];
  const u32 *pair = kPairs[(sel & 7) % 7];
  StreamFormatConverter *conv = nullptr;
  if (DRV_ConvertPktInit(&conv, pair[0], pair[1]) != 0 || conv == nullptr) {
    __builtin_trap();
  }
  static std::vector<u8> offer(100000);
  const bool offered = (sel & 8) != 0;
  const bool keepLength = (sel & 16) != 0;
  const bool chunkInput = pair[0] == DRV_PKT_FRAME;
  const bool frameOutput = pair[1] == DRV_PKT_FRAME;
  auto check = [&](const u8 *out, u32 len) {
    if (out == nullptr) {
      if (len != 0) {
        __builtin_trap();
      }
      return;
    }
    if (offered && out == offer.data() && len > offer.size()) {
      __builtin_trap();
    }
    if (frameOutput) {
      DRV_FRAME_HEAD_S h;
      if (len < sizeof(h)) {
        __builtin_trap();
      }
      std::memcpy(&h, out, sizeof(h));
      if (h.length + sizeof(h) != len) {
        __builtin_trap();
      }
    }
    // Touch every byte handed out so that the sanitizer sees any overrun.
    volatile u8 sink = 0;
    for (u32 i = 0; i < len; ++i) {
      sink = static_cast<u8>(sink ^ out[i]);
    }
    (void)sink;
  };
  std::vector<u8> unit;
  size_t pos = 1;
  while (pos < size) {
    size_t n = size - pos;
    if (n >= 2) {
      n = (static_cast<size_t>(data[pos]) << 8) | data[pos + 1];
      pos += 2;
      n = std::min(n, size - pos);
    }
    unit.assign(data + pos, data + pos + n);
    pos += n;
    u32 inLen = static_cast<u32>(unit.size());
    if (chunkInput && unit.size() >= sizeof(DRV_FRAME_HEAD_S)) {
      const u32 payload = inLen - static_cast<u32>(sizeof(DRV_FRAME_HEAD_S));
      if (!keepLength && payload <= 0xFFFF) {
        const u16 len16 = static_cast<u16>(payload);
        std::memcpy(unit.data() + 14, &len16, 2);
      }
      if (pair[1] == DRV_PKT_RTP_PS) {
        inLen = payload;  // this form takes the payload length
      }
    } else if (chunkInput && pair[1] == DRV_PKT_RTP_PS) {
      continue;  // the form reads a whole head from its input
    }
    u8 *out = offered ? offer.data() : nullptr;
    u32 len = offered ? static_cast<u32>(offer.size()) : 0;
    conv->convert(conv, unit.empty() ? nullptr : unit.data(), inLen, &out, &len);
    check(out, len);
  }
  if (conv->flush != nullptr) {
    u8 *out = nullptr;
    u32 len = 0;
    conv->flush(conv, &out, &len);
    check(out, len);
  }
  DRV_ConvertPktUninit(conv);
}

}  // namespace player_fuzz
