// The family files that still read or write JSON by hand (the cJSON calls
// and getters, and the page loops built from them) instead of through the
// engine's field tables and pagers (engine/zeze_op.h). The table only
// shrinks: a file not on it that reads by hand fails, and so does a file on
// it that no longer does, so that converting a family means taking it off.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

// clang-format off
const char *const kHandWritten[] = {
};
// clang-format on

// A call of a cJSON reader or writer, or of one of the getters of
// sdk/base/json_get.h, outside a comment.
bool readsByHand(const std::string &text) {
  static const std::regex line_comment("//[^\\n]*");
  static const std::regex call(
      "\\b(GetINT32|GetUINT32|GetINT64|GetBool|GetDouble|GetFloat|GetString|GetStdString|"
      "GetUINT16|GetUINT32Value|cJSON_GetObjectItem|cJSON_GetObjectItemCaseSensitive|"
      "cJSON_GetArrayItem|cJSON_GetArraySize|cJSON_Add\\w*|cJSON_Create\\w*)\\s*\\(");
  const std::string code = std::regex_replace(text, line_comment, "");
  return std::regex_search(code, call);
}

// The family sources: sdk/zeze's own files, without the tests, the engine
// below them and the device objects.
std::vector<std::string> familyFiles() {
  std::vector<std::string> out;
  const std::filesystem::path dir = std::filesystem::path(TALVEX_SOURCE_DIR) / "sdk" / "zeze";
  for (const auto &entry : std::filesystem::directory_iterator(dir)) {
    if (!entry.is_regular_file()) continue;
    const std::string name = entry.path().filename().string();
    const std::string ext = entry.path().extension().string();
    if (ext != ".cpp" && ext != ".h" && ext != ".inc") continue;
    if (name.rfind("net_zeze", 0) == 0 || name.rfind("zeze_device_object", 0) == 0) continue;
    if (name.ends_with("_test.cpp") || name.ends_with("_test_support.h")) continue;
    out.push_back(name);
  }
  std::sort(out.begin(), out.end());
  return out;
}

std::string readFile(const std::string &name) {
  std::ifstream in(std::filesystem::path(TALVEX_SOURCE_DIR) / "sdk" / "zeze" / name);
  std::stringstream all;
  all << in.rdbuf();
  return all.str();
}

TEST(ZezeHandJson, OnlyTheListedFamilyFilesReadJsonByHand) {
  const std::set<std::string> listed(std::begin(kHandWritten), std::end(kHandWritten));
  const std::vector<std::string> files = familyFiles();
  ASSERT_GT(files.size(), 100u) << "sdk/zeze not found under " << TALVEX_SOURCE_DIR;
  for (const std::string &name : files) {
    const bool byHand = readsByHand(readFile(name));
    if (byHand) {
      EXPECT_TRUE(listed.count(name))
          << name << " reads or writes JSON by hand: use the field tables and pagers of "
          << "engine/zeze_op.h";
    } else {
      EXPECT_FALSE(listed.count(name))
          << name << " no longer reads JSON by hand: take it off kHandWritten";
    }
  }
  for (const std::string &name : listed) {
    EXPECT_TRUE(std::binary_search(files.begin(), files.end(), name))
        << name << " is gone: take it off kHandWritten";
  }
}

}  // namespace
