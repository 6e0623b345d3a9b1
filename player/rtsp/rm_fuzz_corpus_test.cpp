// Replays every seed of the RTSP client's fuzzers (tools/fuzz/rtsp/corpus/<target>/)
// through the fuzzers' own entries under this build's sanitizers.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "tools/fuzz/rtsp/rtsp_fuzz_targets.h"

namespace {

namespace fs = std::filesystem;

TEST(RtspFuzzCorpus, EverySeedParsesCleanly) {
    const fs::path root = fs::path(TALVEX_SOURCE_DIR) / "tools/fuzz/rtsp/corpus";
    for (const rtsp_fuzz::Target &target : rtsp_fuzz::targets()) {
        const fs::path folder = root / target.name;
        ASSERT_TRUE(fs::is_directory(folder)) << folder;
        int seeds = 0;
        for (const auto &entry : fs::directory_iterator(folder)) {
            if (!entry.is_regular_file()) continue;
            std::ifstream in(entry.path(), std::ios::binary);
            const std::vector<char> bytes((std::istreambuf_iterator<char>(in)),
                                          std::istreambuf_iterator<char>());
            SCOPED_TRACE(entry.path().string());
            target.run(reinterpret_cast<const uint8_t *>(bytes.data()), bytes.size());
            ++seeds;
        }
        EXPECT_GT(seeds, 3) << target.name;
    }
}

}  // namespace
