// The first step's rows by kind, its Next rule, the domestic grouping and
// the record stored after a sign-up or a reset.
#include "app/account/zq_sign_up_rules.h"

#include <gtest/gtest.h>

namespace {

// Pins the rows for each kind; only the international phone kind has the kind switch.
TEST(SignUpRules, TheInternationalPhoneKindOpensOnItsCountryAndPhoneRows) {
  EXPECT_EQ(zqSignUpOpeningLayout(ZQAccountKind::DomesticPhone),
            (ZQSignUpLayout{false, true, false, false}));
  // Not the e-mail row: the phone account the login screen handed over is
  // shown with its country, so Next can be tapped for it.
  EXPECT_EQ(zqSignUpOpeningLayout(ZQAccountKind::ForeignPhone),
            (ZQSignUpLayout{true, true, false, true}));
  EXPECT_EQ(zqSignUpOpeningLayout(ZQAccountKind::Email),
            (ZQSignUpLayout{false, false, true, false}));
}

TEST(SignUpRules, FieldsAreValidByTheirKind) {
  struct Case {
    ZQAccountKind kind;
    const char *phone, *code, *email;
    bool valid;
  };
  // The refused rows each break one rule: a number starting with 2, ten digits instead of eleven,
  // a blank calling code, fifteen digits where fourteen is the limit, an address without a
  // top-level name, and a phone number given under the e-mail kind.
  const Case cases[] = {
      {ZQAccountKind::DomesticPhone, "138 0013 8000", "+86", "", true},
      {ZQAccountKind::DomesticPhone, "238 0013 8000", "+86", "", false},
      {ZQAccountKind::DomesticPhone, "138 0013 800", "+86", "", false},
      {ZQAccountKind::ForeignPhone, "7700900123", "+44", "", true},
      {ZQAccountKind::ForeignPhone, "7700900123", " ", "", false},
      {ZQAccountKind::ForeignPhone, "770090012345678", "+44", "", false},
      {ZQAccountKind::Email, "", "", "ann@example.com", true},
      {ZQAccountKind::Email, "", "", "ann@example", false},
      {ZQAccountKind::Email, "13800138000", "+86", "", false},
  };
  for (const Case &c : cases)
    EXPECT_EQ(zqAccountFieldsValid(c.kind, c.phone, c.code, c.email), c.valid)
        << c.phone << c.email;
}

TEST(SignUpRules, DomesticGroupingAndRecoveryEmailTest) {
  EXPECT_EQ(zqDomesticGrouping("13800138000"), "138 0013 8000");
  // The fourth digit follows the blank set after the third; the second blank would need seven
  // digits.
  EXPECT_EQ(zqDomesticGrouping("1380"), "138 0");
  // Two digits do not complete the first group, so no blank is added.
  EXPECT_EQ(zqDomesticGrouping("13"), "13");
  // Twelve digits are one too many, and the result is empty rather than cut to eleven.
  EXPECT_EQ(zqDomesticGrouping("138001380001"), "");
  EXPECT_TRUE(zqIsValiEmail("a.b@mail.test"));
  EXPECT_FALSE(zqIsValiEmail("a.b@mail.example")) << "a top-level name of 2 to 4 letters";
  EXPECT_FALSE(zqIsValiEmail("x a@b.cd"));
}

TEST(SignUpRules, StoredRecordTakesTheContactSentAndSplitsTheCallingCode) {
  struct Case {
    ZQAccountKind kind;
    ZQAccountSent sent;
    // The country whose calling code is split off. The same number gives "7700900123" under "GB"
    // but stays whole under "QQ".
    const char *areaCode;
    // -1 expects the login type to be left unwritten, as for the domestic kind.
    int64_t loginType;
    const char *mobile, *email, *noCode, *withCode;
  };
  const Case cases[] = {
      {ZQAccountKind::DomesticPhone,
       {"13800138000", "13800138000", ""},
       "CN",
       -1,
       "13800138000",
       "",
       "",
       ""},
      {ZQAccountKind::ForeignPhone,
       {"447700900123", "447700900123", ""},
       "GB",
       1,
       "447700900123",
       "",
       "7700900123",
       "+44 7700900123"},
      // A country without calling code: both forms are the number sent.
      {ZQAccountKind::ForeignPhone,
       {"447700900123", "447700900123", ""},
       "QQ",
       1,
       "447700900123",
       "",
       "447700900123",
       "447700900123"},
      {ZQAccountKind::Email,
       {"a@b.example", "", "a@b.example"},
       "DE",
       0,
       "",
       "a@b.example",
       "",
       ""},
  };
  for (const Case &c : cases) {
    ZQUserInfoBean record;
    // Has to be set before the call, which reads the country from the record and is not given it
    // separately.
    record.areaCode = c.areaCode;
    EXPECT_EQ(zqFillSignedUpRecord(record, c.kind, c.sent, "d1g").loginType, c.loginType);
    // The digest is stored exactly as passed, whatever the kind.
    EXPECT_EQ(record.password, "d1g");
    EXPECT_EQ(record.mobile, c.mobile);
    EXPECT_EQ(record.email, c.email);
    // Empty for the domestic and e-mail kinds, whose records are not split.
    EXPECT_EQ(record.phoneForeignNoCode, c.noCode) << c.areaCode;
    EXPECT_EQ(record.phoneForeignCode, c.withCode) << c.areaCode;
  }
}

}  // namespace
