// The cloud notice's checker on the test clock: validity with both ends
// included, the text by language, and the per-account memory through the
// login's taking rule.
#include "app/settings/zq_app_notice_check.h"

#include <gtest/gtest.h>

#include "app/cloud/zq_login_accounts.h"
#include "app/kit/zq_launch_checks.h"
#include "platform/foundation/clock.h"
#include "platform/foundation/foundation_test_support.h"

namespace {

// The flag and the content go both into the notice's own fields and into its record; the window
// and the two language texts are in the record only. `begin` and `end` stay text, so a test can
// pass values that are not numbers.
ZQLoginNotice zqTestNotice(const std::string &begin, const std::string &end,
                           const std::string &content = "c1") {
  ZQLoginNotice n;
  n.noticeFlag = "true";
  n.noticeCotent = content;
  n.record = {{"Noticeflag", "true"}, {"ValidTimeBegin", begin},  {"ValidTimeEnd", end},
              {"Content", content},   {"Content_zh", "中文公告"}, {"Content_en", "Notice"}};
  return n;
}

struct NoticeFixture : ::testing::Test {
  foundation_test::ScratchFolder folder;
  // A quarter second past 5000 on purpose: a window that ends at 5000 still counts as valid below,
  // which holds only if the fraction is dropped before the comparison.
  std::shared_ptr<platform::ManualClock> clock = std::make_shared<platform::ManualClock>(5000.25);
  int network = 2;
  std::string language = "zh-Hans-CN";
  std::vector<std::string> posted;
  std::unique_ptr<ZQAppNoticeCheck> check;
  void SetUp() override {
    // The clock and the launch search helper are shared by the whole process, so both are set up
    // before the checker is built.
    platform::Clock::install(clock);
    ZQLaunchSearchUtils::reset();
    ZQNoticeCheckServices s;
    s.documentsFolder = folder.path();
    // Reads the fixture's member at each call, so a test can change `network` or `language`
    // between two checks without building a new checker.
    s.networkStatus = [this] { return network; };
    s.language = [this] { return language; };
    s.post = [this](const std::string &n) { posted.push_back(n); };
    check = std::make_unique<ZQAppNoticeCheck>(s);
  }
  void TearDown() override { platform::Clock::install(nullptr); }
};

}  // namespace

TEST_F(NoticeFixture, ValidityBothEndsIncluded) {
  struct Case {
    const char *begin, *end;
    int network;
    bool valid;
  } cases[] = {
      {"1000", "2000", 2, false},       {"5000", "5000", 2, true},  {"4000", "5000", 1, true},
      {"5000", "9000", 2, true},        {"5001", "9000", 2, false}, {"4000", "4999", 2, false},
      {"1000", "99999999999", 2, true},  // the end saturates at the 32-bit top
      {"abc", "9000", 2, true},          // no digits read as 0
      {"4000", "9000", 0, false},        // no network: nothing pending
  };
  for (const Case &c : cases) {
    network = c.network;
    // Raised before each case, so the last expectation shows that a check lowers it whatever the
    // verdict, even without a network.
    check->setNoticeOccurring(true);
    check->checkNoticeWithNoticeData(zqTestNotice(c.begin, c.end));
    EXPECT_EQ(check->hasNewNotice(), c.valid) << c.begin << ".." << c.end;
    EXPECT_FALSE(check->isNoticeOccurring());
  }
}

TEST_F(NoticeFixture, TextFollowsTheLanguage) {
  // Neither expected text is the plain content "c1", so a checker that fell back to it would fail
  // here.
  check->checkNoticeWithNoticeData(zqTestNotice("0", "9000"));
  EXPECT_EQ(check->noticeNotes(), "中文公告");
  language = "en-US";
  check->checkNoticeWithNoticeData(zqTestNotice("0", "9000"));
  EXPECT_EQ(check->noticeNotes(), "Notice");
}

TEST_F(NoticeFixture, PopupOnceAndFlagsPerAccount) {
  ZQAccountModel accounts(folder.path());
  check->checkNoticeWithNoticeData(zqTestNotice("0", "9000"));
  check->setNoticeOccurring(true);
  int parked = 0;
  check->noticeAlertBlock = [&] { ++parked; };
  // Raised by hand, so that its being down after the close can only come from noticePopupClosed.
  ZQLaunchSearchUtils::sharedInstance()->setIsAlertViewShowed(true);
  ASSERT_TRUE(check->beginNoticePopup("u1"));
  EXPECT_EQ(accounts.readNoticeOccurredFlagWithAccountUid("u1"),
            std::optional<std::string>("false"));
  EXPECT_FALSE(check->beginNoticePopup("u1"));  // shown since the last check
  check->noticePopupClosed("u1");
  EXPECT_EQ(accounts.readNoticeOccurredFlagWithAccountUid("u1"),
            std::optional<std::string>("true"));
  EXPECT_EQ(posted, std::vector<std::string>{"hasCloseNotice"});
  EXPECT_FALSE(check->isNoticeOccurring());
  EXPECT_FALSE(ZQLaunchSearchUtils::sharedInstance()->isAlertViewShowed());
  EXPECT_EQ(parked, 1);
  check->checkNoticeWithNoticeData(zqTestNotice("0", "9000"));
  EXPECT_TRUE(check->beginNoticePopup("u1"));  // a new check may show again
}
