// libFuzzer entry of the device SDK's onvifevent target; see sdk_fuzz_targets.h.
#include "tools/fuzz/sdk/sdk_fuzz_targets.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  sdk_fuzz::FuzzOnvifEvent(data, size);
  return 0;
}
