// Replays every seed of the cloud fuzzers (tools/fuzz/cloud/corpus/<target>/)
// through the same entries the fuzzers use, under this build's sanitizers.
#include <gtest/gtest.h>

#include "testsupport/fuzz_corpus.h"
#include "tools/fuzz/cloud/cloud_fuzz_targets.h"

TEST(CloudFuzzCorpus, EverySeedRunsCleanly) {
  testsupport::replayCorpus(std::filesystem::path(TALVEX_SOURCE_DIR) / "tools/fuzz/cloud/corpus",
                            cloud_fuzz::targets());
}
