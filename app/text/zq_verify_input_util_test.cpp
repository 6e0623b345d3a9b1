#include "app/text/zq_verify_input_util.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/text/zq_string_ext.h"
#include "platform/foundation/localizer.h"

namespace {

struct Shown {
  std::string text;
  ZQVerifyInputUtil::ToastKind kind;
};

struct Toasts {
  std::vector<Shown> shown;
  Toasts() {
    ZQVerifyInputUtil::setToastPresenter(
        [this](const std::string &text, ZQVerifyInputUtil::ToastKind kind) {
          shown.push_back({text, kind});
        });
  }
  ~Toasts() { ZQVerifyInputUtil::setToastPresenter(nullptr); }
  std::string last() const { return shown.empty() ? "" : shown.back().text; }
};

std::string repeat(const std::string &s, int n) {
  std::string out;
  while (n-- > 0) out += s;
  return out;
}

}  // namespace

TEST(ZQStringExt, Checks) {
  using S = ZQStringExt;
  struct Case {
    const char *what;
    bool got, want;
  };
  const std::string local = repeat("a", 52);  // 52 + "@example.com" = 64
  const Case cases[] = {
      {"three blanks empty", S::isEmpty(std::string("   ")), true},
      {"tab empty", S::isEmpty(std::string("\t")), true},
      {"line break not empty", S::isEmpty(std::string("\n")), false},
      {"null empty", S::isEmpty(platform::Value()), true},
      {"number not empty", S::isEmpty(platform::Value(3)), false},
      {"true", S::isTrue(platform::Value("true")), true},
      {"true null", S::isTrue(platform::Value()), false},
      {"true bool", S::isTrue(platform::Value(true)), false},
      {"false", S::isFalse(platform::Value("false")), true},
      {"mobile", S::isMobileNumber("13812345678"), true},
      {"mobile 2", S::isMobileNumber("23812345678"), false},
      {"mobile short", S::isMobileNumber("1381234567"), false},
      {"email", S::isEmail("user.name@example.com"), true},
      {"email 64", S::isEmail(local + "@example.com"), true},
      {"email 65", S::isEmail(local + "a@example.com"), false},
      {"email no at", S::isEmail("user.example.com"), false},
      {"foreign 14", S::isForeignPhone(repeat("9", 14)), true},
      {"foreign 15", S::isForeignPhone(repeat("9", 15)), false},
      {"foreign letters", S::isForeignPhone("12a"), false},
      {"password", S::isPassword("abc123"), true},
      {"password digits", S::isPassword("123456"), false},
      {"password letters", S::isPassword("abcdef"), false},
      {"password others", S::isPassword("!@#$%^"), false},
      {"password 5", S::isPassword("ab12!"), false},
      {"password 21", S::isPassword(repeat("a1", 10) + "a"), false},
      {"quick lower", S::isQuickAddPassword("abcdefgh"), false},
      {"quick 7+1", S::isQuickAddPassword("abcdefg1"), true},
      {"quick upper lower", S::isQuickAddPassword("ABCDefgh"), true},
      {"quick 21", S::isQuickAddPassword(repeat("a1", 10) + "a"), false},
      {"quick 7", S::isQuickAddPassword("abcde1!"), false},
      {"wifi 7", S::isWifiPassword("1234567"), false},
      {"wifi 8", S::isWifiPassword("12345678"), true},
      {"serial 25", S::isSerialNumber(repeat("A1b2c", 5)), true},
      {"serial 24", S::isSerialNumber(repeat("A1b2c", 5).substr(1)), false},
      {"serial 26", S::isSerialNumber(repeat("A1b2c", 5) + "d"), false},
      {"serial sign", S::isSerialNumber(repeat("A1b2c", 4) + "A1b2-"), false},
      {"only number", S::onlyContainsNumber("0123"), true},
      {"only number no", S::onlyContainsNumber("01a"), false},
      {"only character", S::onlyContainsCharacter("abcXYZ"), true},
      {"only character no", S::onlyContainsCharacter("ab c"), false},
      {"ptz plain", S::isContrainPTZName("Gate 1"), false},
      {"ptz slash", S::isContrainPTZName("a/b"), true},
      {"ptz quote", S::isContrainPTZName("say \"hi\""), true},
      {"ptz percent", S::isContrainPTZName("50%"), true},
      {"ptz amp", S::isContrainPTZName("a&b"), true},
  };
  for (const Case &c : cases) EXPECT_EQ(c.got, c.want) << c.what;
  EXPECT_EQ(S::utf16Length("a摄😀"), 4);
}

TEST(ZQVerifyInputUtil, ChecksWithMessages) {
  using V = ZQVerifyInputUtil;
  struct Case {
    const char *what;
    bool (*check)(const std::string &);
    std::string input;
    bool passes;
    std::string message;  // "" when none is shown
  };
  const Case cases[] = {
      {"account", V::verifyAccount, " ", false, "账号不能为空"},
      {"account ok", V::verifyAccount, "me", true, ""},
      {"username", V::verifyUsername, "", false, "用户名不能为空"},
      {"mobile empty", V::verifyMobile, "", false, "手机号码不能为空"},
      {"mobile bad", V::verifyMobile, "2381234567", false, "手机号码不正确"},
      {"mobile ok", V::verifyMobile, "13812345678", true, ""},
      {"email empty", V::verifyEmail, "", false, "邮箱不能为空"},
      {"email bad", V::verifyEmail, "nobody", false, "邮箱格式不正确"},
      {"foreign empty", V::verifyForeignPhone, "", false, "手机号码不能为空"},
      {"foreign bad", V::verifyForeignPhone, repeat("1", 15), false, "手机号码不正确"},
      {"code", V::verifyCode, "", false, "验证码不能为空"},
      {"device name", V::verifyDeviceName, "", false, "设备名不能为空"},
      {"address", V::verifyIpAddress, "", false, "地址不能为空"},
      {"port empty", V::verifyPort, "", false, "端口不能为空"},
      {"port 0", V::verifyPort, "0", false, "端口不正确"},
      {"port 65536", V::verifyPort, "65536", false, "端口不正确"},
      {"port letters", V::verifyPort, "http", false, "端口不正确"},
      {"port huge", V::verifyPort, "99999999999999999999", false, "端口不正确"},
      {"port 554", V::verifyPort, "554", true, ""},
      {"port leading", V::verifyPort, "80abc", true, ""},
      {"device user", V::verifyDeviceUserName, "", false, "用户名不能为空"},
      {"serial", V::verifySerialNumber, "ABC", false, "请输入有效的注册码"},
      {"number", V::verifyNumberWithString, "123", true, ""},
      {"number negative", V::verifyNumberWithString, "-2147483648", true, ""},
      {"number overflow", V::verifyNumberWithString, "2147483648", false, ""},
      {"number tail", V::verifyNumberWithString, "12a", false, ""},
      {"number empty", V::verifyNumberWithString, "", false, ""},
      {"character", V::verifyCharacterWithString, "abc", true, ""},
      {"character 21", V::verifyCharacterWithString, repeat("a", 21), false, ""},
      {"alnum", V::verifyNumberAndCharacterWithString, "abc123", true, ""},
      {"alnum 5", V::verifyNumberAndCharacterWithString, "abc12", false, ""},
  };
  for (const Case &c : cases) {
    Toasts toasts;
    EXPECT_EQ(c.check(c.input), c.passes) << c.what;
    EXPECT_EQ(toasts.last(), c.message) << c.what;
    if (!c.message.empty()) {
      ASSERT_EQ(toasts.shown.size(), 1u) << c.what;
      EXPECT_EQ(toasts.shown[0].kind, V::ToastKind::Warning) << c.what;
    }
  }
}

TEST(ZQVerifyInputUtil, PasswordMessages) {
  using V = ZQVerifyInputUtil;
  {
    Toasts t;
    EXPECT_FALSE(V::verifyOldPassword("", "旧密码"));
    EXPECT_EQ(t.last(), "旧密码不能为空");
    EXPECT_FALSE(V::verifyOldPassword("  ", ""));
    EXPECT_EQ(t.last(), "密码不能为空");
    EXPECT_TRUE(V::verifyOldPassword("x", ""));
    EXPECT_EQ(t.shown.size(), 2u);
  }
  {
    Toasts t;
    EXPECT_FALSE(V::verifyNewPassword("123456", "any"));
    EXPECT_EQ(t.last(), "密码校验");
    EXPECT_TRUE(V::verifyNewPassword("abc123", "any"));
  }
  {
    Toasts t;
    EXPECT_TRUE(V::verifyisQuickAddPasswordNewPassword("abcdefg1", ""));
    EXPECT_FALSE(V::verifyisQuickAddPasswordNewPassword("", ""));
    EXPECT_EQ(t.last(), "不能为空");
    EXPECT_FALSE(V::verifyisQuickAddPasswordNewPassword("abcdefgh", ""));
    EXPECT_EQ(t.last(), "请输入强密码（9-20个字符，包含字母、数字和特殊字符）");
  }
  {
    Toasts t;
    EXPECT_FALSE(V::verifyWiFiPassWord("1234567"));
    ASSERT_EQ(t.shown.size(), 1u);
    EXPECT_EQ(t.shown[0].text, "密码不能少于8位字符");
    EXPECT_EQ(t.shown[0].kind, V::ToastKind::Plain);
  }
  {
    platform::Localizer::setPreferredLanguages({"en"});
    platform::Localizer::setStringTable("en", {{"密码", "Password"}, {"不能为空", " is empty"}});
    Toasts t;
    EXPECT_FALSE(V::verifyOldPassword("", ""));
    EXPECT_EQ(t.last(), "Password is empty");
    EXPECT_FALSE(V::verifyCode(""));
    EXPECT_EQ(t.last(), "验证码不能为空");  // untranslated: the key itself
    platform::Localizer::clearStringTables();
  }
}

TEST(ZQVerifyInputUtil, CharacterLimit) {
  struct Case {
    const char *what;
    std::string text;
    ZQTextRange range;
    std::string insert;
    bool answer;
    std::string after;  // the field's text after the call
  };
  const Case cases[] = {
      {"paste cut", "abcdefgh", {8, 0}, "WXYZ", false, "abcdefghWX"},
      {"type one", "abcdefgh", {8, 0}, "W", true, "abcdefgh"},
      {"full", "abcdefghij", {10, 0}, "W", false, "abcdefghij"},
      {"delete", "abcdefghij", {9, 1}, "", true, "abcdefghij"},
      {"selection replaced", "abcdefghij", {2, 3}, "WXYZ", false, "abWXYfghij"},
      {"selection fits", "abcdefghij", {2, 3}, "WXY", true, "abcdefghij"},
      {"chinese paste", "摄像机", {3, 0}, "录像机录像机录像机", false, "摄像机录像机录像机录"},
      {"no half emoji", "abcdefghi", {9, 0}, "😀", false, "abcdefghi"},
      {"range outside", "abc", {5, 0}, "x", false, "abc"},
  };
  for (const Case &c : cases) {
    ZQTextInput field{c.text};
    EXPECT_EQ(ZQVerifyInputUtil::limitInputTextField(&field, nullptr, c.range, c.insert, 10),
              c.answer)
        << c.what;
    EXPECT_EQ(field.text, c.after) << c.what;
  }
  ZQTextInput view{"abcdefgh"};
  EXPECT_FALSE(ZQVerifyInputUtil::limitInputTextField(nullptr, &view, {8, 0}, "WXYZ", 10));
  EXPECT_EQ(view.text, "abcdefghWX");
}

TEST(ZQVerifyInputUtil, ByteLimit) {
  struct Case {
    std::string text;
    bool marked;
    int64_t limit;
    std::string after;
  };
  const Case cases[] = {
      {"ab摄像", false, 6, "ab摄"},         {"ab摄像", true, 6, "ab摄像"},
      {"ab摄像", false, 8, "ab摄像"},       {"abcdef", false, 6, "abcdef"},
      {"abcde\xC3\xA9", false, 6, "abcde"},  // "é" takes two bytes
      {"ae\xCC\x81z", false, 3, "a"},        // "e" + combining accent stays whole
  };
  for (const Case &c : cases) {
    ZQTextInput field{c.text, c.marked};
    ZQVerifyInputUtil::limitInputWithByteTextField(field, c.limit);
    EXPECT_EQ(field.text, c.after) << c.text;
  }
}

TEST(ZQVerifyInputUtil, MobileGrouping) {
  struct Case {
    const char *what;
    std::string before, now;
    int64_t cursor;
    std::string after;
    int64_t cursorAfter;
  };
  const Case cases[] = {
      {"fourth digit", "123", "1234", 4, "123 4", 5},
      {"third digit", "12", "123", 3, "123 ", 3},
      {"eleven", "138 1234 567", "138 1234 5678", 13, "138 1234 5678", 13},
      {"eighth digit", "138 1234 ", "138 1234 5", 10, "138 1234 5", 10},
      {"seventh to eighth", "138 1234", "138 12345", 9, "138 1234 5", 10},
      {"seven", "138 123", "138 1234", 8, "138 1234 ", 8},
      {"paste 12", "", "138123456789", 12, "", 0},
      {"too long cut", "138 1234 5678", "138 1234 56789", 14, "138 1234 5678", 13},
      {"delete at 4", "123 4", "123 ", 4, "123 ", 3},
      {"delete at 9", "138 1234 5", "138 1234 ", 9, "138 1234 ", 8},
      {"two", "1", "12", 2, "12", 2},
  };
  for (const Case &c : cases) {
    ZQTextInput field{c.now, false, c.cursor};
    ZQVerifyInputUtil::LimitPhoneNumberForMatWithTextFieldContent(c.before, {}, field);
    EXPECT_EQ(field.text, c.after) << c.what;
    EXPECT_EQ(field.selectionLocation, c.cursorAfter) << c.what;
  }
}
