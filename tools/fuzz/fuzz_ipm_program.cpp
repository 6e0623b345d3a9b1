// libFuzzer harness: arbitrary bytes into the publishing program content reader.
#include "tools/fuzz/zeze_fuzz_targets.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  zeze_fuzz::fuzzIpmProgram(data, size);
  return 0;
}
