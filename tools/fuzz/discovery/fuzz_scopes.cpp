// libFuzzer entry of the discovery library's scopes target; see
// discovery_fuzz_targets.h.
#include "tools/fuzz/discovery/discovery_fuzz_targets.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  discovery_fuzz::FuzzScopes(data, size);
  return 0;
}
