// Replays every seed of the ZEZE reply and push-transport fuzzers
// (tools/fuzz/sdk/corpus/<target>/) through the entries the fuzzers use,
// under this build's sanitizers, and checks that the replies fuzzer sees
// every family field table.
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <set>
#include <string>

#include "testsupport/fuzz_corpus.h"
#include "tools/fuzz/sdk/zeze_reply_fuzz_targets.h"

TEST(ZezeReplyFuzzCorpus, EverySeedReadsCleanly) {
  testsupport::replayCorpus(std::filesystem::path(TALVEX_SOURCE_DIR) / "tools/fuzz/sdk/corpus",
                            zeze_reply_fuzz::targets());
}

// Each file lists its own tables (sdk/zeze/zeze_tables.h); one it forgot
// would never be fuzzed.
TEST(ZezeReplyFuzzCorpus, EveryFieldTableIsListed) {
  namespace fs = std::filesystem;
  const std::regex definition("^constexpr ZezeTable (k\\w+)\\{");
  std::multiset<std::string> defined, listed;
  for (const fs::directory_entry &entry :
       fs::directory_iterator(fs::path(TALVEX_SOURCE_DIR) / "sdk/zeze")) {
    const fs::path &path = entry.path();
    if (path.extension() != ".cpp" || path.stem().string().ends_with("_test")) continue;
    std::ifstream in(path);
    std::string line;
    std::smatch m;
    while (std::getline(in, line)) {
      if (line.starts_with("constexpr ZezeTable k") && std::regex_search(line, m, definition))
        defined.insert(path.stem().string() + "/" + m[1].str());
    }
  }
  for (const ns_RirIRE::ZezeFileTable &t : ns_RirIRE::zezeFamilyTables())
    listed.insert(std::string(t.file) + "/" + t.name);
  EXPECT_EQ(defined, listed);
  EXPECT_GT(listed.size(), 200u);
}
