// libFuzzer entry of the ZEZE pushroute target; see zeze_reply_fuzz_targets.h.
#include "tools/fuzz/sdk/zeze_reply_fuzz_targets.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  zeze_reply_fuzz::FuzzPushRoute(data, size);
  return 0;
}
