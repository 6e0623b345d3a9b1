// Replays the seeds of the ZQRD and HLS fuzzers (tools/fuzz/player/corpus/
// zqrd and hls) through the fuzzers' own entries, under this build's
// sanitizers.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tools/fuzz/player/zqrd_fuzz_target.h"

namespace {

namespace fs = std::filesystem;

int Replay(const std::string &target, void (*run)(const uint8_t *, size_t)) {
    const fs::path folder = fs::path(TALVEX_SOURCE_DIR) / "tools/fuzz/player/corpus" / target;
    int seeds = 0;
    for (const auto &entry : fs::directory_iterator(folder)) {
        std::ifstream in(entry.path(), std::ios::binary);
        const std::vector<char> bytes((std::istreambuf_iterator<char>(in)),
                                      std::istreambuf_iterator<char>());
        run(reinterpret_cast<const uint8_t *>(bytes.data()), bytes.size());
        ++seeds;
    }
    return seeds;
}

TEST(ZqrdFuzzCorpus, EverySeedRunsCleanly) {
    EXPECT_GT(Replay("zqrd", zqrd_fuzz::FuzzZqrd), 0);
    EXPECT_GT(Replay("hls", zqrd_fuzz::FuzzHls), 0);
}

}  // namespace
