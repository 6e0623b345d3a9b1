// Replays every seed of the app's reader fuzzers (tools/fuzz/app/corpus/<target>/)
// through the same entries the fuzzers use, under this build's sanitizers.
#include <gtest/gtest.h>

#include "testsupport/fuzz_corpus.h"
#include "tools/fuzz/app/app_fuzz_targets.h"

TEST(AppFuzzCorpus, EverySeedParsesCleanly) {
  testsupport::replayCorpus(std::filesystem::path(TALVEX_SOURCE_DIR) / "tools/fuzz/app/corpus",
                            app_fuzz::targets(), 4);
}
