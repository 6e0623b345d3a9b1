// No family file reads or writes JSON by hand (the cJSON calls and getters,
// and the page loops built from them): every one goes through the engine's
// field tables, pagers and one-member calls (engine/zeze_op.h), so that a
// reply is bounded and read one way everywhere.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {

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

TEST(ZezeHandJson, NoFamilyFileReadsJsonByHand) {
  const std::vector<std::string> files = familyFiles();
  ASSERT_GT(files.size(), 100u) << "sdk/zeze not found under " << TALVEX_SOURCE_DIR;
  for (const std::string &name : files) {
    EXPECT_FALSE(readsByHand(readFile(name)))
        << name << " reads or writes JSON by hand: use the field tables, pagers and one-member "
        << "calls of engine/zeze_op.h";
  }
}

}  // namespace
