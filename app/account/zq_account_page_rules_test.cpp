// The account page's rows, the user-name rule, the account of the fresh
// login after a password change and the mainland grouping.
#include "app/account/zq_account_page_rules.h"

#include <gtest/gtest.h>

namespace {

// The display text phoneForeignCode is fixed and does not follow `mobile`, so the phone rows below
// expect "+44 7700900123" whatever number is passed. userType is left for the tests to set.
ZQUserInfoBean record(const std::string &mobile, const std::string &email) {
  ZQUserInfoBean u;
  u.username = "ann_lee";
  u.mobile = mobile;
  u.email = email;
  u.phoneCode = "+44";
  u.phoneForeignCode = "+44 7700900123";
  u.serverAddress = "eu.example.test";
  u.areaCode = "GB";
  return u;
}

}  // namespace

TEST(AccountPageRules, RowsByAccountKind) {
  struct Case {
    const char *name;
    int64_t appModel;
    std::string mobile, email;
    const char *title, *text;
    bool isEmail;
  };
  // The domestic row has an e-mail too, and the phone title still wins because the app model is
  // tested first.
  const Case cases[] = {
      {"domestic", 1, "13912345678", "a@b.cn", "手机号码", "+86 13912345678", false},
      {"international phone", 3, "447700900123", "", "手机号码", "+44 7700900123", false},
      {"blank e-mail is none", 3, "447700900123", "   ", "手机号码", "+44 7700900123", false},
      {"e-mail wins over phone", 3, "447700900123", "a@b.uk", "电子邮箱", "a@b.uk", true},
  };
  for (const Case &c : cases) {
    // No lookup is needed: with `distributed` false the server rows are skipped before the country
    // function would be used.
    const ZQAccountPageRows rows =
        zqAccountPageRows(record(c.mobile, c.email), c.appModel, false, nullptr);
    EXPECT_EQ(rows.mobileTitle, c.title) << c.name;
    EXPECT_EQ(rows.mobileText, c.text) << c.name;
    EXPECT_EQ(rows.isEmailType, c.isEmail) << c.name;
    EXPECT_FALSE(rows.showServerRows) << c.name;
  }
}

TEST(AccountPageRules, ServerRowsOnlyOnDistributedInternationalServers) {
  auto lookup = [](const std::string &code) -> std::optional<std::string> {
    if (code == "GB") return std::string("United Kingdom");
    return std::nullopt;
  };
  ZQUserInfoBean u = record("447700900123", "");
  EXPECT_FALSE(zqAccountPageRows(u, 1, true, lookup).showServerRows);
  EXPECT_FALSE(zqAccountPageRows(u, 3, false, lookup).showServerRows);
  u.userType = "0";
  ZQAccountPageRows rows = zqAccountPageRows(u, 3, true, lookup);
  EXPECT_TRUE(rows.showServerRows);
  EXPECT_EQ(rows.serverAddress, "eu.example.test");
  EXPECT_EQ(rows.userArea, "United Kingdom");
  u.areaCode = "ZZ";
  EXPECT_EQ(zqAccountPageRows(u, 3, true, lookup).userArea, "") << "unknown code: central";
  // The known code is restored so that the empty area in the last check can only come from the
  // user type.
  u.areaCode = "GB";
  u.userType = "1";
  EXPECT_EQ(zqAccountPageRows(u, 3, true, lookup).userArea, "") << "other user type: central";
}

TEST(AccountPageRules, UserNames) {
  // The last name has exactly 20 characters, the longest allowed; the list below has the same
  // letters plus "u", which makes 21.
  for (const char *good : {"abc", "a", "_a1", "abcdefghijklmnopqrst"})
    EXPECT_TRUE(zqIsValidUserName(good)) << good;
  // "1_2" passes the pattern and fails only for want of a letter, while "ann-lee" and "用户名"
  // already fail the pattern.
  for (const char *bad :
       {"123", "___", "1_2", "ann-lee", "用户名", "", "abcdefghijklmnopqrstu", "ann lee"})
    EXPECT_FALSE(zqIsValidUserName(bad)) << bad;
}

TEST(AccountPageRules, ReloginAfterPasswordChange) {
  struct Case {
    const char *name;
    int64_t appModel;
    bool userNameLogin;
    int64_t loginType;
    std::string mobile, email;
    ZQPasswordRelogin want;
  };
  // Where only one of the two is present, the stored type is the opposite one, so the wanted 0 or
  // 1 must come from the record. The " " in the phone-only row must count as no e-mail.
  const Case cases[] = {
      {"user-name login", 3, true, 1, "447700900123", "a@b.uk", {"ann_lee", std::nullopt}},
      {"domestic", 1, false, 1, "13912345678", "", {"13912345678", std::nullopt}},
      {"e-mail only", 3, false, 1, "", "a@b.uk", {"a@b.uk", 0}},
      {"phone only", 3, false, 0, "447700900123", " ", {"447700900123", 1}},
      {"both, last login by e-mail",
       3,
       false,
       0,
       "447700900123",
       "a@b.uk",
       {"a@b.uk", std::nullopt}},
      {"both, last login by phone",
       3,
       false,
       1,
       "447700900123",
       "a@b.uk",
       {"447700900123", std::nullopt}},
  };
  for (const Case &c : cases)
    EXPECT_EQ(
        zqPasswordRelogin(record(c.mobile, c.email), c.appModel, c.userNameLogin, c.loginType),
        c.want)
        << c.name;
}

TEST(AccountPageRules, MainlandGrouping) {
  // The lengths sit at the edges: a blank follows as soon as one of the first two groups is full,
  // hence "139 " and "139 1234 "; 11 is the last length grouped and 12 gives nothing.
  const std::pair<const char *, const char *> cases[] = {
      {"", ""},
      {"13", "13"},
      {"139", "139 "},
      {"139123", "139 123"},
      {"1391234", "139 1234 "},
      {"13912345678", "139 1234 5678"},
      {"139123456789", ""},
  };
  for (const auto &[in, out] : cases) EXPECT_EQ(zqModileNumberFormat(in), out) << in;
}
