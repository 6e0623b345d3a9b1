// The app's own string table read back: every key the code looks up that
// reads as a name has real wording behind it, through the lookup the
// screens use, whatever the desktop's language.
#include "app/text/zq_app_string_table.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

namespace zq_app_string_table_test {

bool identifierChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

// The identifier that ends just before `at` (spaces skipped), and where it starts.
std::string identifierBefore(const std::string &body, size_t at, size_t *from = nullptr) {
  size_t end = at;
  while (end > 0 && body[end - 1] == ' ') --end;
  size_t begin = end;
  while (begin > 0 && identifierChar(body[begin - 1])) --begin;
  if (from) *from = begin;
  return body.substr(begin, end - begin);
}

// The index of the bracket closing the one at `open`, string literals
// skipped; npos when it does not close.
size_t closing(const std::string &body, size_t open, char in, char out) {
  int depth = 0;
  for (size_t i = open; i < body.size(); ++i) {
    const char c = body[i];
    if (c == '"' || c == '\'') {
      for (++i; i < body.size() && body[i] != c; ++i)
        if (body[i] == '\\') ++i;
    } else if (c == in) {
      ++depth;
    } else if (c == out && --depth == 0) {
      return i;
    }
  }
  return std::string::npos;
}

// The file's own helpers that hand their one text parameter on to a lookup
// ("QString configText(const char *key) { return localizedText(key); }", or
// the same as a lambda), added to `lookups` until no more are found.
void addWrappers(const std::string &body, std::set<std::string> &lookups) {
  for (bool grew = true; grew;) {
    grew = false;
    for (const std::string type : {"(const char *", "(const std::string &", "(const QString &"}) {
      for (size_t at = body.find(type); at != std::string::npos; at = body.find(type, at + 1)) {
        size_t p = at + type.size();
        const size_t paramFrom = p;
        while (p < body.size() && identifierChar(body[p])) ++p;
        const std::string param = body.substr(paramFrom, p - paramFrom);
        if (param.empty() || p >= body.size() || body[p] != ')') continue;
        const size_t open = body.find('{', p);
        if (open == std::string::npos || body.find(';', p) < open || open - p > 80) continue;
        const size_t close = closing(body, open, '{', '}');
        if (close == std::string::npos || close - open > 400) continue;
        const std::string inside = body.substr(open, close - open);
        bool forwards = false;
        for (const std::string &lookup : lookups) {
          for (const std::string &arg : {param + ")", param + ".", param + " ?"})
            forwards = forwards || inside.find(lookup + "(" + arg) != std::string::npos ||
                       inside.find(lookup + "(QString::fromStdString(" + arg) != std::string::npos;
        }
        if (!forwards) continue;
        // A function's name stands before its parameters; a lambda's
        // before "= [...]".
        std::string name = identifierBefore(body, at);
        if (name.empty() && at > 0 && body[at - 1] == ']') {
          const size_t capture = body.rfind('[', at);
          size_t eq = capture == std::string::npos ? 0 : capture;
          while (eq > 0 && body[eq - 1] == ' ') --eq;
          if (eq > 0 && body[eq - 1] == '=') name = identifierBefore(body, eq - 1);
        }
        if (!name.empty() && name != "if" && lookups.insert(name).second) grew = true;
      }
    }
  }
}

// The literals that are a whole argument of a lookup: the argument itself
// or either side of its choice ("a ? \"x\" : \"y\""), not a literal joined to
// another or handed to another call inside it.
void addLiteralArguments(const std::string &body, const std::string &lookup,
                         std::set<std::string> &keys) {
  const std::string call = lookup + "(";
  for (size_t at = body.find(call); at != std::string::npos; at = body.find(call, at + 1)) {
    if (at > 0 && identifierChar(body[at - 1])) continue;
    // Someone else's member of the same name (bus.text(...)); the lookups
    // of the localiser itself are called through their class.
    const bool base = lookup == "localizedString" || lookup == "localizedText";
    if (!base && at > 0 && (body[at - 1] == '.' || body[at - 1] == '>' || body[at - 1] == ':'))
      continue;
    const size_t open = at + lookup.size();
    const size_t close = closing(body, open, '(', ')');
    if (close == std::string::npos) continue;
    int depth = 0;
    for (size_t i = open + 1; i < close; ++i) {
      const char c = body[i];
      if (c == '(') ++depth;
      if (c == ')') --depth;
      if (c == '\'') {
        for (++i; i < close && body[i] != '\''; ++i)
          if (body[i] == '\\') ++i;
        continue;
      }
      if (c != '"') continue;
      const size_t from = i + 1;
      std::string text;
      for (++i; i < close && body[i] != '"'; ++i) {
        if (body[i] == '\\' && i + 1 < close) {
          ++i;
          text += body[i] == 'n' ? '\n' : body[i];
        } else {
          text += body[i];
        }
      }
      if (depth != 0) continue;
      size_t before = from - 1;
      while (before > open + 1 && body[before - 1] == ' ') --before;
      size_t after = i + 1;
      while (after < close && body[after] == ' ') ++after;
      const char left = body[before - 1], right = after < close ? body[after] : ')';
      if ((left == '(' || left == '?' || left == ':') && (right == ')' || right == ':'))
        keys.insert(text);
    }
  }
}

// The keys the program's sources look up by a literal, directly or through
// a helper of their own file.
std::set<std::string> literalKeys() {
  namespace fs = std::filesystem;
  std::set<std::string> keys;
  for (const char *folder : {"app", "platform"}) {
    const fs::path root = fs::path(TALVEX_SOURCE_DIR) / folder;
    for (const auto &entry : fs::recursive_directory_iterator(root)) {
      const std::string name = entry.path().filename().string();
      const std::string ext = entry.path().extension().string();
      if ((ext != ".cpp" && ext != ".h") || name.find("_test") != std::string::npos) continue;
      std::ifstream in(entry.path());
      std::stringstream text;
      text << in.rdbuf();
      const std::string body = text.str();
      std::set<std::string> lookups = {"localizedText", "localizedString"};
      addWrappers(body, lookups);
      for (const std::string &lookup : lookups) addLiteralArguments(body, lookup, keys);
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
  // Found whether looked up directly, through a helper of its file or as
  // one side of a choice.
  for (const char *named :
       {"WiFi添加问题诊断提示语1", "设备添加默认填充字段", "流量统计提示", "International",
        "预置位名称限制提示语", "登录账号国内提示信息", "重试"})
    EXPECT_TRUE(keys.count(named)) << named;
  std::string bare;
  for (const std::string &key : keys)
    if (ZQAppStringTable::looksLikeAName(key) && platform::Localizer::localizedString(key) == key)
      bare += "  " + key + "\n";
  EXPECT_EQ(bare, "") << "keys shown as they stand";
  // Each entry is wording, not another name, and reaches an English desktop
  // that has no table of its own too: in English where the app has it.
  platform::Localizer::setPreferredLanguages({"en-GB"});
  const platform::Localizer::Table &english = ZQAppStringTable::english();
  for (const auto &[key, text] : ZQAppStringTable::chinese()) {
    EXPECT_NE(text, key);
    EXPECT_FALSE(ZQAppStringTable::looksLikeAName(text)) << text;
    const auto inEnglish = english.find(key);
    EXPECT_EQ(platform::Localizer::localizedString(key),
              inEnglish == english.end() ? text : inEnglish->second);
  }
  // Every English text has its Chinese one, and holds no Chinese.
  for (const auto &[key, text] : english) {
    EXPECT_TRUE(ZQAppStringTable::chinese().count(key)) << key;
    EXPECT_TRUE(std::all_of(text.begin(), text.end(), [](char c) {
      return static_cast<unsigned char>(c) < 0x80;
    })) << text;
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
      {"预置位名称限制提示语", true},
      {"International", true},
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
