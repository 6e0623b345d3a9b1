// The app's own string table read back: every key the code looks up that
// reads as a name has real wording behind it, through the lookup the
// screens use, whatever the desktop's language.
#include "app/text/zq_app_string_table.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

namespace zq_app_string_table_test {

// The keys the program's sources look up by a literal.
std::set<std::string> literalKeys() {
  namespace fs = std::filesystem;
  std::set<std::string> keys;
  for (const char *folder : {"app", "platform"}) {
    const fs::path root = fs::path(TALVEX_SOURCE_DIR) / folder;
    for (const auto &entry : fs::recursive_directory_iterator(root)) {
      const std::string name = entry.path().filename().string();
      if (entry.path().extension() != ".cpp" || name.find("_test") != std::string::npos) continue;
      std::ifstream in(entry.path());
      std::stringstream text;
      text << in.rdbuf();
      const std::string body = text.str();
      for (const std::string call : {"localizedText(\"", "localizedString(\""}) {
        for (size_t at = body.find(call); at != std::string::npos; at = body.find(call, at + 1)) {
          const size_t from = at + call.size();
          const size_t to = body.find('"', from);
          if (to == std::string::npos) break;
          // A literal whole between its quotes, not joined to another.
          if (to + 1 < body.size() && (body[to + 1] == ')' || body[to + 1] == ','))
            keys.insert(body.substr(from, to - from));
        }
      }
    }
  }
  return keys;
}

}  // namespace zq_app_string_table_test

TEST(AppStringTable, EveryKeyThatNamesATextShowsRealWording) {
  ZQAppStringTable::install();
  platform::Localizer::setPreferredLanguages({"zh-Hans-CN"});
  std::set<std::string> keys = zq_app_string_table_test::literalKeys();
  ASSERT_GT(keys.size(), 200u) << "the sources were read";
  // Looked up through a choice of two, which the literal scan does not read.
  for (const char *chosen : {"登录账号国内提示信息", "登录账号国外提示信息"}) keys.insert(chosen);
  for (const char *named : {"WiFi添加问题诊断提示语1", "设备添加默认填充字段", "流量统计提示"})
    EXPECT_TRUE(keys.count(named)) << named;
  std::string bare;
  for (const std::string &key : keys)
    if (ZQAppStringTable::looksLikeAName(key) && platform::Localizer::localizedString(key) == key)
      bare += "  " + key + "\n";
  EXPECT_EQ(bare, "") << "keys shown as they stand";
  // Each entry is wording, not another name, and reaches an English desktop
  // that has no table of its own too.
  platform::Localizer::setPreferredLanguages({"en-GB"});
  for (const auto &[key, text] : ZQAppStringTable::chinese()) {
    EXPECT_NE(text, key);
    EXPECT_FALSE(ZQAppStringTable::looksLikeAName(text)) << text;
    EXPECT_EQ(platform::Localizer::localizedString(key), text);
  }
  EXPECT_EQ(platform::Localizer::localizedString("设备添加默认填充字段"), "我的摄像机");
  platform::Localizer::resetPreferredLanguages();
}

// The device forms' protocol choices keep their stored values ("SDK2",
// "SDK3") and their keys; a person reads what each one speaks.
TEST(AppStringTable, TheProtocolChoicesSayWhatTheySpeak) {
  ZQAppStringTable::install();
  platform::Localizer::setPreferredLanguages({"zh-Hans-CN"});
  EXPECT_EQ(platform::Localizer::localizedString("默认"), "默认");
  EXPECT_EQ(platform::Localizer::localizedString("协议2"), "旧设备私有协议");
  EXPECT_EQ(platform::Localizer::localizedString("协议3"), "ZEZE/ONVIF");
  // The prompts that send a person to the newer protocol name it so.
  for (const char *prompt :
       {"当前功能需要将媒体流协议切换为协议3，是否切换？", "请将接入协议切换至协议3后再进行查询"})
    EXPECT_NE(platform::Localizer::localizedString(prompt).find("ZEZE/ONVIF"), std::string::npos)
        << prompt;
  platform::Localizer::setPreferredLanguages({});
}

TEST(AppStringTable, TellsNamesFromTexts) {
  const std::pair<const char *, bool> cases[] = {
      {"WiFi添加问题诊断提示语4", true},
      {"设备添加默认填充字段", true},
      {"流量统计提示", true},
      {"ENABLE-DISABLE-NOTIFICATIONS", true},
      {"登录账号国内提示信息", true},
      {"系统提示", false},
      {"不再提示", false},
      {"设备升级提示", false},
      {"请输入设备名称", false},
      {"Wi-Fi密码", false},
      {"通道1", false},
  };
  for (const auto &[key, name] : cases)
    EXPECT_EQ(ZQAppStringTable::looksLikeAName(key), name) << key;
}
