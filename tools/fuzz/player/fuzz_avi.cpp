// libFuzzer entry of the player's avi target; see avi_fuzz_target.h.
#include "tools/fuzz/player/avi_fuzz_target.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  avi_fuzz::FuzzAvi(data, size);
  return 0;
}
