// What the account flows share: the three account kinds shown and sent,
// the code wait and its refusal text, and the countdown on the test clock.
#include <gtest/gtest.h>

#include <vector>

#include "app/account/zq_account_kind.h"
#include "app/account/zq_code_wait.h"
#include "platform/foundation/clock.h"
#include "platform/foundation/localizer.h"
#include "platform/foundation/main_queue.h"

namespace {

TEST(AccountKind, EachKindIsShownAndSentItsOwnWay) {
  EXPECT_EQ(zqAccountKindOf(1, true), ZQAccountKind::DomesticPhone) << "China has no e-mail";
  EXPECT_EQ(zqAccountKindOf(3, false), ZQAccountKind::ForeignPhone);
  EXPECT_EQ(zqAccountKindOf(0, true), ZQAccountKind::Email);

  // Each row follows one account through both routes: the first step's fields go to
  // zqAccountFromFields, and `later`, the text the later steps hold, goes to zqAccountShown and
  // zqAccountSentLater.
  struct Case {
    ZQAccountKind kind;
    const char *phoneField, *phoneCode, *emailField;
    ZQAccountSent fromFields;
    const char *later;  // as step one hands it on
    const char *shown;
    ZQAccountSent sentLater;
  };
  // Rows also carry text their kind must ignore, such as the address in the domestic row and "+44"
  // in the e-mail row. Within a row both sent values agree, since the account is compared with the
  // last one a code went to.
  const Case cases[] = {
      {ZQAccountKind::DomesticPhone,
       " 138 0013 8000\n",
       "",
       "x@y.z",
       {"13800138000", "13800138000", ""},
       "138 0013 8000",
       "+86 138 0013 8000",
       {"13800138000", "13800138000", ""}},
      {ZQAccountKind::ForeignPhone,
       "7700 900123",
       "+44",
       "",
       {"447700 900123", "447700 900123", ""},
       "7700 900123",
       "+44 7700 900123",
       {"447700 900123", "447700 900123", ""}},
      {ZQAccountKind::Email,
       "",
       "+44",
       "a@b.example",
       {"a@b.example", "", "a@b.example"},
       "a@b.example",
       "a@b.example",
       {"a@b.example", "", "a@b.example"}},
  };
  for (const Case &c : cases) {
    EXPECT_EQ(zqAccountFromFields(c.kind, c.phoneField, c.phoneCode, c.emailField), c.fromFields)
        << c.shown;
    EXPECT_EQ(zqAccountShown(c.kind, c.later, c.phoneCode), c.shown);
    EXPECT_EQ(zqAccountSentLater(c.kind, c.later, c.phoneCode), c.sentLater) << c.shown;
  }
}

TEST(CodeWait, SixtySecondsAfterTheLastRequest) {
  // The wait is 1000 + 59 - now, so 59 means sixty seconds to go and 0 still means one; only a
  // negative value ends it.
  EXPECT_EQ(zqCodeWait(std::nullopt, 1000), -1);
  EXPECT_EQ(zqCodeWait(1000, 1000), 59);
  EXPECT_EQ(zqCodeWait(1000, 1059), 0);
  EXPECT_EQ(zqCodeWait(1000, 1060), -1);
  EXPECT_EQ(zqCodeRetryText(59), "验证码已发送，请60s秒后重试");
  platform::Localizer::setPreferredLanguages({"en"});
  platform::Localizer::setStringTable("en",
                                      {{"验证码已发送，请%秒后重试", "Code sent; retry in %"}});
  EXPECT_EQ(zqCodeRetryText(0), "Code sent; retry in 1s");
  // The string tables are shared by the whole process; left in place, this one could still
  // translate the key in later tests.
  platform::Localizer::clearStringTables();
}

TEST(CodeCountdown, CountsSixtyDownToOneThenBringsTheButtonBack) {
  auto clock = std::make_shared<platform::ManualClock>();
  platform::Clock::install(clock);
  std::vector<ZQCodeCountdown::Face> faces;
  {
    ZQCodeCountdown countdown([&](const ZQCodeCountdown::Face &f) { faces.push_back(f); });
    countdown.timeNumber = 59;  // right after a send
    countdown.start();
    // start() has already shown "60s", so 61 more ticks make 62 faces: indices 0 to 59 run from
    // "60s" to "1s", and 60 and 61 show the button.
    for (int i = 0; i < 61; ++i) {
      clock->advance(1);
      platform::mainQueue()->drain();
    }
    ASSERT_EQ(faces.size(), 62u);
    EXPECT_EQ(faces.front().label, "60s");
    EXPECT_FALSE(faces.front().buttonShown);
    EXPECT_EQ(faces[59].label, "1s");
    EXPECT_TRUE(faces[60].buttonShown);
    EXPECT_TRUE(faces[60].label.empty());
  }
  // The countdown is gone here and its destructor has invalidated the timer; a tick that still
  // fired would call into a destroyed object.
  clock->advance(5);
  platform::mainQueue()->drain();
  EXPECT_EQ(faces.size(), 62u) << "the tick ends with its screen";
  platform::Clock::install(nullptr);
}

}  // namespace
