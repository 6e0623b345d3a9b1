// libFuzzer harness: see cloud_rest_fuzz_targets.h.
#include "cloud_rest_fuzz_targets.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  cloud_rest_fuzz::fuzzRest(data, size);
  return 0;
}
