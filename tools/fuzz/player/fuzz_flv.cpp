// libFuzzer entry of the FLV input path; see flv_fuzz_target.h.
#include "tools/fuzz/player/flv_fuzz_target.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  flv_fuzz::FuzzFlv(data, size);
  return 0;
}
