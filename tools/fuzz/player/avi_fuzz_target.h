// Fuzz entry of the AVI reader, shared by the libFuzzer harness
// (fuzz_avi.cpp) and the seed replay test of the main build
// (player/formats/avi_fuzz_corpus_test.cpp). The reader opens files by path,
// so the input is handed over as an in-memory file.
#pragma once

#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "player/formats/avi_chunk.h"
#include "player/formats/module_avi.h"

namespace avi_fuzz {

inline void FuzzAvi(const uint8_t *data, size_t size) {
  const int fd = ::memfd_create("avi_fuzz", 0);
  if (fd < 0) {
    return;
  }
  size_t done = 0;
  while (done < size) {
    const ssize_t n = ::write(fd, data + done, size - done);
    if (n <= 0) {
      ::close(fd);
      return;
    }
    done += static_cast<size_t>(n);
  }
  const std::string path = "/proc/self/fd/" + std::to_string(fd);
  void *handle = AVI_CreateAviParser(path.c_str());
  if (handle != nullptr) {
    static std::vector<u8> buf(FILE_FRAME_BUF_SIZE);
    AVI_FILE_INFO_S info{};
    (void)AVI_GetAviInfo(handle, &info);
    for (i32 mode = READ_NEXT; mode <= static_cast<i32>(READ_PREV_SYNC) + 1; ++mode) {
      (void)AVI_SetPlayTime(handle, mode == READ_PREV_SYNC ? 1 : 0, 25);
      for (int i = 0; i < 64; ++i) {
        AVI_FRAME_DATA_S rec{};
        rec.pucBuf = buf.data();
        const u32 ret = AVI_GetOneFrameData(handle, mode, &rec);
        if (ret == 0 && (rec.lLen < 0 || static_cast<u32>(rec.lLen) > FILE_FRAME_BUF_SIZE)) {
          __builtin_trap();
        }
        if (ret != 0) {
          break;
        }
      }
      u32 secs = 0;
      (void)AVI_GetCurSampleIndex(handle, &secs);
    }
    AVI_FileClose(nullptr, handle);
  }
  ::close(fd);
}

}  // namespace avi_fuzz
