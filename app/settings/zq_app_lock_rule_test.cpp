// The wrong-try rule on the test clock: the messages of five wrong tries,
// the 30 s lock-out refused to T+28 and over from T+29 (also for a new
// rule over the same settings file), and a match resetting the series.
#include "app/settings/zq_app_lock_rule.h"

#include <gtest/gtest.h>

#include <memory>

#include "app/foundation/zq_app_storage.h"
#include "app/foundation/zq_storage_test_support.h"
#include "platform/foundation/clock.h"

namespace {

// The fraction shows that times are floored before they are stored: the first test expects exactly
// 1700000000.
constexpr double kLockT0 = 1700000000.25;

class AppLockRuleTest : public testing::Test {
 protected:
  void SetUp() override { platform::Clock::install(clock); }
  void TearDown() override { platform::Clock::install(nullptr); }

  // Follows the order a caller must keep: admit first, and recordMismatch only for an admitted
  // try. The prefix marks a try that was turned away and not counted.
  std::string wrongTry(ZQAppLockRule &rule) {
    if (!rule.admit()) return "refused " + text(rule);
    rule.recordMismatch();
    return text(rule);
  }
  static std::string text(const ZQAppLockRule &rule) {
    ZQAppLockRule::Message m = rule.message();
    return ZQAppLockRule::format(m.key, m.value);
  }

  std::shared_ptr<platform::ManualClock> clock = std::make_shared<platform::ManualClock>(kLockT0);
  ScratchStorage scratch;
  // Declared after scratch because it works on the settings scratch holds: it is built after them
  // and destroyed before them.
  std::unique_ptr<ZQAppStorage> store = std::make_unique<ZQAppStorage>(*scratch.defaults);
};

}  // namespace

TEST_F(AppLockRuleTest, FiveWrongTriesThenThirtySeconds) {
  ZQAppLockRule rule(*store);
  rule.tick();
  EXPECT_EQ(rule.waitTime(), -1);
  const std::vector<std::string> expected = {
      "密码输入错误，您还能输入4次", "密码输入错误，您还能输入3次", "密码输入错误，您还能输入2次",
      "密码输入错误，您还能输入1次", "输入错误5次，请30秒后再试"};
  for (const std::string &e : expected) EXPECT_EQ(wrongTry(rule), e);
  EXPECT_EQ(store->readPasswdInpurEeeorWithNumber(), 5);
  EXPECT_EQ(store->readPasswdInpurEeeorWithcodeTime(), int64_t{1700000000});
  // The clock has not moved, yet 30 has become 29: recordMismatch set the full 30, while the
  // refused try recomputed the wait through tick, which takes one off.
  EXPECT_EQ(wrongTry(rule), "refused 输入错误5次，请29秒后再试");
}

TEST_F(AppLockRuleTest, LockOutHoldsToT28AlsoAfterARestart) {
  {
    // This rule ends with its block, so only the stored count and time can carry the lock-out into
    // the cases below.
    ZQAppLockRule rule(*store);
    for (int i = 0; i < 5; ++i) wrongTry(rule);
  }
  const int64_t t = 1700000000;
  struct Case {
    int64_t at;
    bool refused;
    int64_t wait;
  };
  // At t + 27 d is 3 and the wait 2; at t + 30 d is 0 and the wait -1; at t + 32 d is -2 and stays
  // so. tick and lockedOut erase nothing stored, so each case starts from the same record.
  const Case cases[] = {{t + 1, true, 28},  {t + 27, true, 2},   {t + 28, true, 1},
                        {t + 29, false, 0}, {t + 30, false, -1}, {t + 32, false, -2}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.at - t);
    // Rounding would turn the 0.9 into the next second and shift each case by one; flooring keeps
    // it at c.at.
    clock->setWall(static_cast<double>(c.at) + 0.9);
    // The app restarted: a new store and rule over the same settings file.
    store.reset();
    store = std::make_unique<ZQAppStorage>(scratch.restart());
    ZQAppLockRule rule(*store);
    rule.tick();
    EXPECT_EQ(rule.waitTime(), c.wait);
    EXPECT_EQ(rule.lockedOut(), c.refused);
  }
  // The clock still stands in second t + 32, so admit clears the old count of 5 and this miss is
  // the first of a new series.
  ZQAppLockRule rule(*store);
  EXPECT_EQ(wrongTry(rule), "密码输入错误，您还能输入4次") << "a new series after the wait";
  EXPECT_EQ(store->readPasswdInpurEeeorWithcodeTime(), std::nullopt);
}

TEST_F(AppLockRuleTest, AMatchAfterThreeMissesResets) {
  ZQAppLockRule rule(*store);
  for (int i = 0; i < 3; ++i) wrongTry(rule);
  // admit clears only a count of 5, so the three misses are still stored here and the 0 below
  // comes from recordMatch.
  ASSERT_TRUE(rule.admit());
  rule.recordMatch();
  EXPECT_EQ(store->readPasswdInpurEeeorWithNumber(), 0);
  EXPECT_EQ(wrongTry(rule), "密码输入错误，您还能输入4次");
}

TEST(AppLockRuleFormat, EveryPercentTakesTheNumber) {
  EXPECT_EQ(ZQAppLockRule::format("a%b%", 7), "a7b7");
  EXPECT_EQ(ZQAppLockRule::format("none", 7), "none");
}
