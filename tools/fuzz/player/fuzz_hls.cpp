// libFuzzer entry of the HLS playlist parser; see zqrd_fuzz_target.h.
#include "tools/fuzz/player/zqrd_fuzz_target.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  zqrd_fuzz::FuzzHls(data, size);
  return 0;
}
