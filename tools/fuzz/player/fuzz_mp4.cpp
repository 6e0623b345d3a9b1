// libFuzzer entry of the player's mp4 target; see mp4_fuzz_target.h.
#include "tools/fuzz/player/mp4_fuzz_target.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  player_fuzz::FuzzMp4(data, size);
  return 0;
}
