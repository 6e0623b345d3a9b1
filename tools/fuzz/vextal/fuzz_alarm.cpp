// libFuzzer entry of the VexTal SDK's alarm target; see vextal_fuzz_targets.h.
#include "tools/fuzz/vextal/vextal_fuzz_targets.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  vextal_fuzz::FuzzAlarm(data, size);
  return 0;
}
