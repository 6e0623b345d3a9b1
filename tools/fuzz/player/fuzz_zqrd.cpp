// libFuzzer entry of the ZQRD reader; see zqrd_fuzz_target.h.
#include "tools/fuzz/player/zqrd_fuzz_target.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  zqrd_fuzz::FuzzZqrd(data, size);
  return 0;
}
