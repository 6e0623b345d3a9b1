// Replays every seed of the VexTal fuzzers (tools/fuzz/vextal/corpus/<target>/)
// through the fuzzers' own entries under this build's sanitizers.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "tools/fuzz/vextal/vextal_fuzz_targets.h"

namespace {

namespace fs = std::filesystem;

TEST(VextalFuzzCorpus, EverySeedParsesCleanly) {
  const fs::path root = fs::path(TALVEX_SOURCE_DIR) / "tools/fuzz/vextal/corpus";
  for (const vextal_fuzz::Target &target : vextal_fuzz::targets()) {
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
    EXPECT_GT(seeds, 0) << target.name;
  }
}

}  // namespace
