// Replays the converter's fuzz seeds (tools/fuzz/player/corpus/convert/)
// through the fuzzer's own entry, under this build's sanitizers.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "tools/fuzz/player/convert_fuzz_target.h"

namespace {

namespace fs = std::filesystem;

// Feeds each corpus file, read whole and in binary, to FuzzConvert; no result is compared, so a
// seed can fail only through what happens inside that call.
TEST(ConvertFuzzCorpus, EverySeedConvertsCleanly) {
    const fs::path folder = fs::path(TALVEX_SOURCE_DIR) / "tools/fuzz/player/corpus/convert";
    ASSERT_TRUE(fs::is_directory(folder)) << folder;
    int seeds = 0;
    for (const auto &entry : fs::directory_iterator(folder)) {
        std::ifstream in(entry.path(), std::ios::binary);
        const std::vector<char> bytes((std::istreambuf_iterator<char>(in)),
                                      std::istreambuf_iterator<char>());
        player_fuzz::FuzzConvert(reinterpret_cast<const uint8_t *>(bytes.data()), bytes.size());
        ++seeds;
    }
    // Without this floor an empty folder would pass, since the loop would simply run zero times.
    EXPECT_GE(seeds, 7);
}

}  // namespace
