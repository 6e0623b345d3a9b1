// libFuzzer entry of the app's plist target; see app_fuzz_targets.h.
#include "tools/fuzz/app/app_fuzz_targets.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  app_fuzz::FuzzPlist(data, size);
  return 0;
}
