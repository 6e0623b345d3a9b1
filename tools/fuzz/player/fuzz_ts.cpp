// libFuzzer entry of the player's TS target; see ts_fuzz_target.h.
#include "tools/fuzz/player/ts_fuzz_target.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  player_fuzz::FuzzTs(data, size);
  return 0;
}
