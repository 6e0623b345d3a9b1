// libFuzzer entry of the stream format converter; see convert_fuzz_target.h.
#include "tools/fuzz/player/convert_fuzz_target.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  player_fuzz::FuzzConvert(data, size);
  return 0;
}
