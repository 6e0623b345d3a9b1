// The numeric lock's input rules as tables: the set and the reset screen's
// answers, and the check screen's entries that are never judged.
#include "app/settings/zq_text_pwd_rules.h"

#include <gtest/gtest.h>

using zqtextpwd::Entry;
using zqtextpwd::NewCode;

// Each row runs through both judges, because they differ where the repetition alone is at fault.
// "1234" with an empty repetition is a Mismatch on the set screen but Empty on the reset screen;
// with "1234567" it is a Mismatch and TooLong.
TEST(TextPwdRules, NewCodes) {
  struct Case {
    const char *first, *repeat;
    NewCode set, reset;
  };
  const Case cases[] = {
      {"123456", "123456", NewCode::Accepted, NewCode::Accepted},
      {"7", "7", NewCode::Accepted, NewCode::Accepted},
      {"1234", "", NewCode::Mismatch, NewCode::Empty},
      {"", "1234", NewCode::Empty, NewCode::Empty},
      {" \t", " \t", NewCode::Empty, NewCode::Empty},
      {"1234567", "1234567", NewCode::TooLong, NewCode::TooLong},
      {"1234", "1234567", NewCode::Mismatch, NewCode::TooLong},
      {"1234", "4321", NewCode::Mismatch, NewCode::Mismatch},
  };
  for (const Case &c : cases) {
    // The streamed pair names the failing row, since all rows share this line.
    EXPECT_EQ(zqtextpwd::judgeNewCode(c.first, c.repeat), c.set) << c.first << "/" << c.repeat;
    EXPECT_EQ(zqtextpwd::judgeResetCode(c.first, c.repeat), c.reset) << c.first << "/" << c.repeat;
  }
  EXPECT_STREQ(zqtextpwd::newCodeToastKey(NewCode::Mismatch), "密码输入不一致，请重新输入！");
}

// Two spaces count as Empty although their length is within the limit, which shows that blankness
// is judged first.
TEST(TextPwdRules, EntriesAndDigits) {
  EXPECT_EQ(zqtextpwd::judgeEntry(""), Entry::Empty);
  EXPECT_EQ(zqtextpwd::judgeEntry("  "), Entry::Empty);
  EXPECT_EQ(zqtextpwd::judgeEntry("1234567"), Entry::TooLong);
  EXPECT_EQ(zqtextpwd::judgeEntry("12"), Entry::Judge);
  EXPECT_TRUE(zqtextpwd::checkIsHaveNumAndLetter("0123"));
  EXPECT_TRUE(zqtextpwd::checkIsHaveNumAndLetter(""));
  EXPECT_FALSE(zqtextpwd::checkIsHaveNumAndLetter("12a"));
  // Three UTF-8 bytes, none of which lies between '0' and '9'.
  EXPECT_FALSE(zqtextpwd::checkIsHaveNumAndLetter("１"));  // a full-width digit
}
