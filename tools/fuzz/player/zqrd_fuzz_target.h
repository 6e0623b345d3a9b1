// Fuzz entries of the ZQRD reader and the HLS playlist parser. The libFuzzer
// harnesses fuzz_zqrd.cpp and fuzz_hls.cpp call these, and so does the seed
// replay test of the main build (player/formats/module_zqrd_fuzz_corpus_test.cpp).
#pragma once

#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "player/formats/module_hls.h"
#include "player/formats/module_zqrd.h"

namespace zqrd_fuzz {

// Input: u16 (little-endian) length L, then L bytes placed at the main index
// (0x4000), then the rest placed at the first sub data block (0x14000). The
// file header with its magic is fixed. Then a short script of reads: each
// of the index part's last (up to) 32 bytes picks a read mode (low 3 bits)
// and, with bit 3, a seek to (byte >> 4) seconds first.
inline void FuzzZqrd(const uint8_t *data, size_t size) {
  if (size < 2) return;
  const size_t indexLen = static_cast<size_t>(data[0] | (data[1] << 8));
  if (indexLen > size - 2) return;
  const uint8_t *index = data + 2;
  const uint8_t *block = index + indexLen;
  const size_t blockLen = size - 2 - indexLen;

  const int fd = memfd_create("zqrd_fuzz", 0);
  if (fd < 0) return;
  uint8_t header[144] = {0x67, 0x13, 0, 0};
  bool ok = pwrite(fd, header, sizeof(header), 0) == static_cast<ssize_t>(sizeof(header));
  ok = ok && pwrite(fd, index, indexLen, 0x4000) == static_cast<ssize_t>(indexLen);
  ok = ok &&
       (blockLen == 0 || pwrite(fd, block, blockLen, 0x14000) == static_cast<ssize_t>(blockLen));
  if (!ok) {
    close(fd);
    return;
  }
  const std::string path = "/proc/self/fd/" + std::to_string(fd);
  FILE *probe = fopen(path.c_str(), "rb");
  if (probe != nullptr) {
    if (ZQRD_ProbeFile(probe) != 1) __builtin_trap();
    fclose(probe);
  }
  static std::vector<u8> frameBuf(ZQRD_FRAME_BUF_SIZE);
  ZQRD_PARSER_S *parser = ZQRD_CreateZqrdParser(path.c_str(), 0);
  ZQRD_INFO_S info = {};
  if (parser != nullptr && ZQRD_GetZqrdInfo(parser, &info) == 0) {
    const size_t steps = indexLen < 32 ? indexLen : 32;
    const uint8_t *script = index + indexLen - steps;
    for (size_t i = 0; i < steps + 8; ++i) {
      const uint8_t op = i < steps ? script[i] : 0;
      if ((op & 8) != 0) ZQRD_SetPlayTime(parser, op >> 4);
      ZQRD_FRAME_S frame = {};
      frame.pucData = frameBuf.data();
      const u32 r = ZQRD_GetOneFrameData(parser, op & 7, &frame);
      if (r == 0 && (frame.pucData != frameBuf.data() || frame.ulLen >= ZQRD_FRAME_BUF_SIZE))
        __builtin_trap();
      // Past the end every read waits a little: stop there.
      if (r == 263) break;
      u32 t = 0;
      ZQRD_GetPlayTime(parser, &t);
    }
  }
  ZQRD_DestroyZqrdParser(parser);
  close(fd);
}

// Input: a playlist text, parsed twice into one list (the second time merging).
inline void FuzzHls(const uint8_t *data, size_t size) {
  const std::string text(reinterpret_cast<const char *>(data), size);
  HLS_NODE_LIST list;
  for (int round = 0; round < 2; ++round) {
    u64 first = 0;
    HLS_m3u8_update(text.c_str(), &list, "/nonexistent-hls-fuzz-cache", &first);
  }
  u64 last = 0;
  for (const tagHlsNodeInfoS &n : list) {
    const std::string name = n.strLocalFile.substr(n.strLocalFile.rfind('/') + 1);
    if (n.strLocalFile.compare(0, 28, "/nonexistent-hls-fuzz-cache/") != 0 ||
        name.find("..") != std::string::npos || n.strHost.size() > 1023 ||
        n.strPath.size() > 1023 || n.u64StartTime < last) {
      __builtin_trap();
    }
    last = n.u64StartTime;
  }
}

}  // namespace zqrd_fuzz
