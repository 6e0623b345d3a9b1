// Fuzz entry of the FLV input path: the bytes run through the RTMP FLV tag
// reader in read sizes the input picks, and every unit it hands out goes to
// one FLV parser; the whole input also goes to the parser as one unit.
// Used by fuzz_flv.cpp and by the seed replay test beside the parser.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "player/formats/module_flv.h"
#include "player/rtmp/readflv.h"

namespace flv_fuzz {

struct Source {
  const uint8_t *data;
  size_t size;
  size_t pos;
  uint8_t step;
  static int Read(void *self, char *buf, int room) {
    auto *s = static_cast<Source *>(self);
    if (s->pos >= s->size) return 0;
    size_t n = s->size - s->pos;
    const size_t want = static_cast<size_t>(s->step) * 7 + 1;
    if (n > want) n = want;
    if (n > static_cast<size_t>(room)) n = static_cast<size_t>(room);
    std::memcpy(buf, s->data + s->pos, n);
    s->pos += n;
    return static_cast<int>(n);
  }
};

inline void Check(CFlvParser *parser, const uint8_t *unit, uint32_t len,
                  std::vector<uint8_t> &frame) {
  FLV_STREAM_INFO_S info{};
  info.pucData = frame.data();
  const u32 r = FLV_UnpacketFlvData(parser, unit, len, &info);
  if (r == 0 && info.ulLen > frame.size()) __builtin_trap();
}

inline void FuzzFlv(const uint8_t *data, size_t size) {
  if (size < 1) return;
  // Output buffer shared by every run: the parser only writes it.
  static std::vector<uint8_t> frame(FLV_MAX_FRAME_SIZE);
  CFlvParser *parser = FLV_CreateFlvParser();
  std::vector<uint8_t> whole = {'F', 'L', 'V'};
  whole.insert(whole.end(), data + 1, data + size);
  Check(parser, whole.data(), static_cast<uint32_t>(whole.size()), frame);

  TQRTMP_READFLV_S reader{};
  if (TQRtmp_CreateReadFlvHandle(&reader) == 0) {
    Source src{data + 1, size - 1, 0, data[0]};
    for (int i = 0; i < 100000; ++i) {
      uint8_t *unit = nullptr;
      uint32_t len = 0;
      const int32_t r = TQRtmp_MakeOutDataFrom(&reader, Source::Read, &src, &unit, &len);
      if (r == 0) {
        if (len < 4 || std::memcmp(unit, "FLV", 3) != 0) __builtin_trap();
        Check(parser, unit, len, frame);
      } else if (r != 8) {
        break;
      }
    }
    TQRtmp_FreeReadFlvHandle(&reader);
  }
  FLV_DestroyFlvParser(parser);
}

}  // namespace flv_fuzz
