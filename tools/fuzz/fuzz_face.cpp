// libFuzzer harness: arbitrary bytes into the ZEZE face parser.
#include "tools/fuzz/zeze_fuzz_targets.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  zeze_fuzz::fuzzFace(data, size);
  return 0;
}
