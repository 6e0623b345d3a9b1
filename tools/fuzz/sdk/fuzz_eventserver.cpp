// libFuzzer entry of the device SDK's eventserver target; see onvif_device_fuzz_targets.h.
#include "tools/fuzz/sdk/onvif_device_fuzz_targets.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  onvif_device_fuzz::FuzzEventServer(data, size);
  return 0;
}
