// libFuzzer entry of the RTSP client's recv target; see rtsp_fuzz_targets.h.
#include "tools/fuzz/rtsp/rtsp_fuzz_targets.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  static rtsp_fuzz::RecvCore core;
  rtsp_fuzz::FuzzRecvOn(core, data, size);
  return 0;
}
