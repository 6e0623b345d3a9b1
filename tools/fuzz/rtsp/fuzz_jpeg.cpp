// libFuzzer entry of the RTSP client's jpeg target; see rtsp_fuzz_targets.h.
#include "tools/fuzz/rtsp/rtsp_fuzz_targets.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  rtsp_fuzz::FuzzJpeg(data, size);
  return 0;
}
