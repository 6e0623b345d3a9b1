// libFuzzer entry of the app's reply target; see app_fuzz_targets.h.
#include "tools/fuzz/app/app_fuzz_targets.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  app_fuzz::FuzzReply(data, size);
  return 0;
}
