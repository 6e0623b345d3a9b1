// Replays every seed of the device SDK's reader fuzzers (tools/fuzz/sdk/corpus/<target>/)
// through the same entries the fuzzers use, under this build's sanitizers: the
// targets of sdk_fuzz_targets.h, onvif_fuzz_targets.h and onvif_device_fuzz_targets.h.
#include <gtest/gtest.h>

#include "testsupport/fuzz_corpus.h"
#include "tools/fuzz/sdk/onvif_device_fuzz_targets.h"
#include "tools/fuzz/sdk/onvif_fuzz_targets.h"
#include "tools/fuzz/sdk/sdk_fuzz_targets.h"

TEST(SdkFuzzCorpus, EverySeedParsesCleanly) {
  testsupport::replayCorpus(std::filesystem::path(TALVEX_SOURCE_DIR) / "tools/fuzz/sdk/corpus",
                            sdk_fuzz::targets(), 4);
}

TEST(SdkFuzzCorpus, EveryOnvifSeedParsesCleanly) {
  testsupport::replayCorpus(std::filesystem::path(TALVEX_SOURCE_DIR) / "tools/fuzz/sdk/corpus",
                            onvif_fuzz::targets(), 4);
}

TEST(SdkFuzzCorpus, EveryOnvifDeviceSeedParsesCleanly) {
  testsupport::replayCorpus(std::filesystem::path(TALVEX_SOURCE_DIR) / "tools/fuzz/sdk/corpus",
                            onvif_device_fuzz::targets(), 4);
}
