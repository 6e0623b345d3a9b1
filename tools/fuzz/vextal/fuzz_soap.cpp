// libFuzzer entry of the camera client's soap target; see
// vextal_soap_fuzz_targets.h.
#include "tools/fuzz/vextal/vextal_soap_fuzz_targets.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  vextal_soap_fuzz::fuzzSoap(data, size);
  return 0;
}
