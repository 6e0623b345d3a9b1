// The MP4 reader under fuzzing: the bytes are a whole file. Shared by the
// libFuzzer harness fuzz_mp4.cpp and the corpus replay test beside the
// reader (player/formats/mp4_fuzz_corpus_test.cpp).
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "player/formats/mp4_parse.h"

namespace player_fuzz {

inline void FuzzMp4(const uint8_t *data, size_t size) {
  if (size == 0) return;
  std::vector<uint8_t> copy(data, data + size);
  FILE *file = fmemopen(copy.data(), copy.size(), "rb");
  if (file == nullptr) return;
  u32 start = 0;
  MP4_GetRecordStartTime(file, &start);
  mp4_parser *parser = MP4_CreateMp4Parser(file, 0);
  if (parser != nullptr) {
    static std::vector<u8> buffer(FILE_FRAME_BUF_SIZE);
    mp4_file_info info = {};
    MP4_GetMp4Info(parser, &info);
    // Every read mode in turn, then a seek and a backward run.
    for (i32 mode = 0; mode <= 4; ++mode) {
      for (int i = 0; i < 64; ++i) {
        TQPLAYER_FRAME_S frame = {};
        frame.pucData = buffer.data();
        const u32 ret = MP4_GetOneFrameData(file, parser, mode, &frame);
        if (ret == 0 && frame.ulLen > FILE_FRAME_BUF_SIZE) __builtin_trap();
        if (ret == FILE_ERR_READ_END || ret == FILE_ERR_READ_HEAD) break;
      }
    }
    MP4_SetPlayTime(file, parser, 1, static_cast<i32>(info.ulFrameRate));
    for (int i = 0; i < 8; ++i) {
      TQPLAYER_FRAME_S frame = {};
      frame.pucData = buffer.data();
      if (MP4_GetOneFrameData(file, parser, READ_PREV_SYNC, &frame) != 0) break;
    }
    u32 cur = 0;
    MP4_GetCurSampleIndex(parser, &cur);
    MP4_DestroyMp4Parser(parser);
  }
  fclose(file);
}

}  // namespace player_fuzz
