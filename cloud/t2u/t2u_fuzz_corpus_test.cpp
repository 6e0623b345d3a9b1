// Replays every seed of the cloud fuzzers (tools/fuzz/cloud/corpus/<target>/)
// through the same entries the fuzzers use, under this build's sanitizers.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "tools/fuzz/cloud/cloud_fuzz_targets.h"

namespace {

namespace fs = std::filesystem;

TEST(CloudFuzzCorpus, EverySeedRunsCleanly) {
  const fs::path root = fs::path(TALVEX_SOURCE_DIR) / "tools/fuzz/cloud/corpus";
  for (const cloud_fuzz::Target &target : cloud_fuzz::targets()) {
    const fs::path folder = root / target.name;
    ASSERT_TRUE(fs::is_directory(folder)) << folder;
    int seeds = 0;
    for (const fs::directory_entry &entry : fs::directory_iterator(folder)) {
      if (!entry.is_regular_file()) continue;
      std::ifstream in(entry.path(), std::ios::binary);
      std::ostringstream bytes;
      bytes << in.rdbuf();
      const std::string seed = bytes.str();
      SCOPED_TRACE(entry.path().string());
      target.run(reinterpret_cast<const uint8_t *>(seed.data()), seed.size());
      ++seeds;
    }
    EXPECT_GT(seeds, 0) << target.name;
  }
}

}  // namespace
