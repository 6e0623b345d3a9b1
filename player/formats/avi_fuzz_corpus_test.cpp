// Replays every seed of the AVI fuzzer (tools/fuzz/player/corpus/avi/)
// through the fuzzer's own entry, under this build's sanitizers.
#include <gtest/gtest.h>

#include <filesystem>

#include "player/formats/avi_test_support.h"
#include "tools/fuzz/player/avi_fuzz_target.h"

namespace {

TEST(AviFuzzCorpus, EverySeedReadsCleanly) {
    const std::filesystem::path folder =
        std::filesystem::path(TALVEX_SOURCE_DIR) / "tools/fuzz/player/corpus/avi";
    ASSERT_TRUE(std::filesystem::is_directory(folder));
    int seeds = 0;
    for (const auto &entry : std::filesystem::directory_iterator(folder)) {
        const std::vector<u8> bytes = avi_test::ReadBytes(entry.path().string());
        avi_fuzz::FuzzAvi(bytes.data(), bytes.size());
        ++seeds;
    }
    EXPECT_GE(seeds, 3);
}

}  // namespace
