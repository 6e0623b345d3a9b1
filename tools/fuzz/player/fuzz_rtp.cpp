// libFuzzer entry of the player's rtp target; see player_fuzz_targets.h.
#include "tools/fuzz/player/player_fuzz_targets.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  player_fuzz::FuzzRtp(data, size);
  return 0;
}
