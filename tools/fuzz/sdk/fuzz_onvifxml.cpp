// libFuzzer entry of the device SDK's onvifxml target; see onvif_fuzz_targets.h.
#include "tools/fuzz/sdk/onvif_fuzz_targets.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  onvif_fuzz::FuzzOnvifXml(data, size);
  return 0;
}
