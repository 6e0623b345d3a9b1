// Replays every seed of the discovery fuzzers
// (tools/fuzz/discovery/corpus/<target>/) through the same entries the
// fuzzers use, under this build's sanitizers.
#include <gtest/gtest.h>

#include "testsupport/fuzz_corpus.h"
#include "tools/fuzz/discovery/discovery_fuzz_targets.h"

TEST(DiscoveryFuzzCorpus, EverySeedParsesCleanly) {
  testsupport::replayCorpus(
      std::filesystem::path(TALVEX_SOURCE_DIR) / "tools/fuzz/discovery/corpus",
      discovery_fuzz::targets());
}
