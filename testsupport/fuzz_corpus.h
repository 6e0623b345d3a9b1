// Replays every seed of a fuzz corpus (<root>/<target name>/) through the
// same entries the fuzzers use, under the test build's sanitizers. `targets`
// is a fuzz folder's table: entries with a `name` and a
// `run(const uint8_t *, size_t)`. Each target needs at least `minSeeds`.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace testsupport {

template <class Targets>
void replayCorpus(const std::filesystem::path &root, const Targets &targets, int minSeeds = 1) {
  namespace fs = std::filesystem;
  for (const auto &target : targets) {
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
    EXPECT_GE(seeds, minSeeds) << target.name;
  }
}

}  // namespace testsupport
