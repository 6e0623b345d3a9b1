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

#include "player/formats/flv_parser.h"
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

// A parser and its 4 MiB of tag buffers, and the reader's two 1 MiB
// buffers, cost more to allocate under the sanitizer than a whole run, so
// one of each serves every run, put back before it into the state a new one
// has. The buffers keep their size and bytes: a new one's hold nothing
// readable either. A buffer grown past its first size could hide an overrun
// a new parser would show, so then the parser is made anew.
inline bool ResetParser(CFlvParser *p) {
  // A field added to these classes must be put back here too.
  static_assert(sizeof(CFlvParser) == 56 && sizeof(CVideoTag) == 112 && sizeof(CAudioTag) == 120,
                "reset every field of the parser and its tags");
  for (Tag *t : {static_cast<Tag *>(p->pstVideoTag), static_cast<Tag *>(p->pstAudioTag)}) {
    if (t->vecTagData.size() != FLV_TAG_DATA_BUF_SIZE || t->vecMedia.size() != FLV_MEDIA_BUF_SIZE ||
        t->vecParamSet.size() != FLV_PARAM_SET_BUF_SIZE)
      return false;
    t->stHeader = {};
    std::memset(t->aucHeader, 0, sizeof t->aucHeader);
    t->lSavedParamSetLen = 0;
    t->_nMediaLen = 0;
  }
  p->pstVideoTag->lFrameType = 0;
  p->pstVideoTag->lCodecId = 0;
  p->pstAudioTag->lSoundFormat = 0;
  p->pstAudioTag->lSoundRate = 0;
  p->pstAudioTag->lSoundSize = 0;
  p->pstAudioTag->lSoundType = 0;
  *p->pstHeader = {};
  p->pstCurTag = nullptr;
  p->lNalLengthSize = 4;
  p->stAac = {};
  return true;
}

struct Kept {
  CFlvParser *parser = FLV_CreateFlvParser();
  TQRTMP_READFLV_S reader{};
  bool haveReader = TQRtmp_CreateReadFlvHandle(&reader) == 0;
  ~Kept() {
    if (haveReader) TQRtmp_FreeReadFlvHandle(&reader);
    FLV_DestroyFlvParser(parser);
  }
  void Reset() {
    if (!ResetParser(parser)) {
      FLV_DestroyFlvParser(parser);
      parser = FLV_CreateFlvParser();
    }
    static_assert(sizeof(TQRTMP_READFLV_S) == 32, "reset every field of the reader");
    reader.held = 0;
    reader.carry = 0;
  }
};

inline void FuzzFlv(const uint8_t *data, size_t size) {
  if (size < 1) return;
  // Output buffer shared by every run: the parser only writes it.
  static std::vector<uint8_t> frame(FLV_MAX_FRAME_SIZE);
  static Kept kept;
  kept.Reset();
  CFlvParser *parser = kept.parser;
  std::vector<uint8_t> whole = {'F', 'L', 'V'};
  whole.insert(whole.end(), data + 1, data + size);
  Check(parser, whole.data(), static_cast<uint32_t>(whole.size()), frame);

  if (kept.haveReader) {
    TQRTMP_READFLV_S &reader = kept.reader;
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
  }
}

}  // namespace flv_fuzz
