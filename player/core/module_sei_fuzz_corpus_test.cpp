// Replays every seed of the player fuzzers (tools/fuzz/player/corpus/<target>/)
// through the same entries the fuzzers use, under this build's sanitizers.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tools/fuzz/player/player_fuzz_targets.h"

namespace {

namespace fs = std::filesystem;

TEST(PlayerFuzzCorpus, EverySeedParsesCleanly) {
    const fs::path root = fs::path(TALVEX_SOURCE_DIR) / "tools/fuzz/player/corpus";
    for (const player_fuzz::Target &target : player_fuzz::targets()) {
        const fs::path folder = root / target.name;
        ASSERT_TRUE(fs::is_directory(folder)) << folder;
        int seeds = 0;
        for (const auto &entry : fs::directory_iterator(folder)) {
            std::ifstream in(entry.path(), std::ios::binary);
            const std::vector<char> bytes((std::istreambuf_iterator<char>(in)),
                                          std::istreambuf_iterator<char>());
            target.run(reinterpret_cast<const uint8_t *>(bytes.data()), bytes.size());
            ++seeds;
        }
        EXPECT_GT(seeds, 0) << target.name;
    }
}

}  // namespace
