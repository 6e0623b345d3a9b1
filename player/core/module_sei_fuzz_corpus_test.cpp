// Replays every seed of the player fuzzers (tools/fuzz/player/corpus/<target>/)
// through the same entries the fuzzers use, under this build's sanitizers.
#include <gtest/gtest.h>

#include "testsupport/fuzz_corpus.h"
#include "tools/fuzz/player/player_fuzz_targets.h"

TEST(PlayerFuzzCorpus, EverySeedParsesCleanly) {
    testsupport::replayCorpus(std::filesystem::path(TALVEX_SOURCE_DIR) / "tools/fuzz/player/corpus",
                              player_fuzz::targets());
}
