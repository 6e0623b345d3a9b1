// Replays every seed of the ZEZE parser fuzzers (tools/fuzz/corpus/<target>/)
// through the same entries the fuzzers use, under this build's sanitizers.
#include <gtest/gtest.h>

#include "testsupport/fuzz_corpus.h"
#include "tools/fuzz/zeze_fuzz_targets.h"

TEST(ZezeFuzzCorpus, EverySeedParsesCleanly) {
  testsupport::replayCorpus(std::filesystem::path(TALVEX_SOURCE_DIR) / "tools/fuzz/corpus",
                            zeze_fuzz::targets());
}
