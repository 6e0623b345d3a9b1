// Replays every seed of the VexTal fuzzers (tools/fuzz/vextal/corpus/<target>/)
// through the same entries the fuzzers use, under this build's sanitizers.
#include <gtest/gtest.h>

#include "testsupport/fuzz_corpus.h"
#include "tools/fuzz/vextal/vextal_fuzz_targets.h"

TEST(VextalFuzzCorpus, EverySeedParsesCleanly) {
  testsupport::replayCorpus(std::filesystem::path(TALVEX_SOURCE_DIR) / "tools/fuzz/vextal/corpus",
                            vextal_fuzz::targets());
}
