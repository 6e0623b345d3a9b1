// Replays the seeds of the cloud SDK's REST reply fuzzer
// (tools/fuzz/cloud/corpus/rest/) through the entry the fuzzer uses, under
// this build's sanitizers.
#include <gtest/gtest.h>

#include "testsupport/fuzz_corpus.h"
#include "tools/fuzz/cloud/cloud_rest_fuzz_targets.h"

TEST(CloudRestFuzzCorpus, EverySeedRunsCleanly) {
  testsupport::replayCorpus(std::filesystem::path(TALVEX_SOURCE_DIR) / "tools/fuzz/cloud/corpus",
                            cloud_rest_fuzz::targets());
}
