// libFuzzer harness: see cloud_fuzz_targets.h.
#include "cloud_fuzz_targets.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  cloud_fuzz::fuzzServer(data, size);
  return 0;
}
