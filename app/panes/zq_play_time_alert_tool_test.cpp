// The play-time limit on the test clock: the count is a timer on the main
// queue, moved a second at a time.
#include "app/panes/zq_play_time_alert_tool.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/foundation/zq_app_storage.h"
#include "app/foundation/zq_config_records.h"
#include "app/foundation/zq_public_util.h"
#include "app/foundation/zq_storage_test_support.h"
#include "platform/foundation/clock.h"
#include "platform/foundation/main_queue.h"

namespace {

// The tool is one object for the whole process, so each test has to set its blocks, timer and
// allowance to a known state and put them back afterwards.
class PlayTime : public ::testing::Test {
 protected:
  void SetUp() override {
    // Comes before the first use of tool(), whose constructor already reads the stored allowance.
    ZQPublicUtil::useStorage(&store_);
    // Installed before any count starts, so that the timer runs on the manual clock.
    platform::Clock::install(clock_);
    // The blocks go first: with a resume block still set, stopCountPlayTime would leave a count in
    // its warning running.
    tool().clearAllBlock();
    tool().stopCountPlayTime();
    tool().limitTime = 1;  // neither paused nor warning
    tool().showAlert = [this](const std::shared_ptr<ZQPlayTimeAlert> &a) {
      shown_.push_back({seconds(), a->message});
    };
    tool().closeBlock = [this](const std::shared_ptr<ZQPlayTimeAlert> &a) {
      paused_.push_back({seconds(), a->message});
    };
  }
  void TearDown() override {
    tool().clearAllBlock();
    tool().stopCountPlayTime();
    // Leaves a fresh allowance behind, as a limitTime of 0 would look like a pause to the next
    // user of the tool. It reads the storage, so the test's store must still be installed here.
    tool().resetTime();
    platform::mainQueue()->drain();
    platform::Clock::install(nullptr);
    ZQPublicUtil::useStorage(nullptr);
  }
  static ZQPlayTimeAlertTool &tool() { return ZQPlayTimeAlertTool::shareInstance(); }
  // Time since the last call of start, not since the test began.
  double seconds() const { return clock_->uptime() - start_; }
  void store(const char *t, const char *d) {
    ZQPlayTimeLimitInfo info;
    info.LimitTime = t;
    info.CountDownTIme = d;
    store_.writePlayTimeLimitInfo(&info);
  }
  void start() {
    start_ = clock_->uptime();
    tool().startCountPlayTime();
  }
  void advance(double s) { platform::mainQueue()->advanceClock(*clock_, s); }

  struct Seen {
    double at;
    std::string message;
  };
  // Must stay above store_, which is built on its defaults; members are constructed in the order
  // of their declaration.
  ScratchStorage scratch_;
  ZQAppStorage store_{*scratch_.defaults};
  std::shared_ptr<platform::ManualClock> clock_ = std::make_shared<platform::ManualClock>();
  double start_ = 0;
  std::vector<Seen> shown_, paused_;
};

TEST_F(PlayTime, WarningAt570AndPauseAt600WithoutARecord) {
  start();
  EXPECT_TRUE(tool().isCounting());
  EXPECT_EQ(tool().limitTime, 600);
  // 569 ticks leave 31 seconds, one more than the lead, so the next tick is the first that may
  // warn.
  advance(569);
  EXPECT_TRUE(shown_.empty());
  advance(1);
  ASSERT_EQ(shown_.size(), 1u);
  EXPECT_EQ(shown_[0].at, 570);
  const std::string tail = "（30s）";
  ASSERT_GE(shown_[0].message.size(), tail.size());
  EXPECT_EQ(shown_[0].message.substr(shown_[0].message.size() - tail.size()), tail);
  EXPECT_EQ(shown_[0].message, "长时间未操作，播放将暂停（30s）");
  // Each later tick writes the message anew and says so.
  std::vector<std::string> written;
  // Reads the message through the tool to show that the new text is already in place when the
  // callback runs.
  tool().closeAlertController()->messageChanged = [&] {
    written.push_back(tool().closeAlertController()->message);
  };
  advance(1);
  EXPECT_EQ(tool().closeAlertController()->message, "长时间未操作，播放将暂停（29s）");
  EXPECT_EQ(written, (std::vector<std::string>{"长时间未操作，播放将暂停（29s）"}));
  // The callback refers to a local vector, while the alert lives on in the tool after this test.
  tool().closeAlertController()->messageChanged = nullptr;
  // A start during the warning leaves it alone.
  tool().startCountPlayTime();
  // A renewed count would read 600 here.
  EXPECT_EQ(tool().limitTime, 29);
  // 570 + 1 + 29 makes 600, the moment the allowance runs out.
  advance(29);
  ASSERT_EQ(paused_.size(), 1u);
  EXPECT_EQ(paused_[0].at, 600);
  EXPECT_EQ(paused_[0].message, "长时间未操作，播放已暂停");
  EXPECT_EQ(tool().limitTime, 0);
  EXPECT_FALSE(tool().isCounting());
  // Paused: starts are skipped until the user resumes.
  tool().startCountPlayTime();
  EXPECT_FALSE(tool().isCounting());
  EXPECT_EQ(tool().limitTime, 0);
  bool resumed = false;
  tool().resumeBlock = [&] {
    resumed = true;
    // Without this the start below would be skipped, as limitTime would still be 0.
    tool().resetTime();
  };
  EXPECT_TRUE(tool().resumeAlertController()->tap("继续播放"));
  EXPECT_TRUE(resumed);
  tool().startCountPlayTime();
  EXPECT_TRUE(tool().isCounting());
}

TEST_F(PlayTime, StoredAllowancesAndTheSwitch) {
  // Each case gives the stored record, the switch and what a start must make of them: whether a
  // count runs, the allowance and the lead. The switched-off case expects a limit of 1, the value
  // set before the start, because the start returns without reading the record.
  struct Case {
    const char *what;
    std::optional<std::pair<const char *, const char *>> record;
    const char *flag;  // "STORAGE_TIME_LIMIT_FLAG", null unset
    bool counts;
    int32_t limit, lead;
  } cases[] = {
      {"no record", std::nullopt, nullptr, true, 600, 30},
      {"120 and 10", std::pair{"120", "10"}, nullptr, true, 120, 10},
      {"allowance not above the lead", std::pair{"20", "30"}, nullptr, false, 20, 30},
      {"T 0: no limit", std::pair{"0", "30"}, nullptr, false, ZQPlayTimeAlertTool::kNoLimit, 30},
      {"T unreadable: no limit", std::pair{"never", "30"}, nullptr, false,
       ZQPlayTimeAlertTool::kNoLimit, 30},
      {"switch off", std::nullopt, "false", false, 1, 30},
      {"switch on", std::nullopt, "true", true, 600, 30},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    if (c.record)
      store(c.record->first, c.record->second);
    else
      store_.saveObject("STORAGE_PLAY_TIME_LIMIT_INFO", platform::Value(std::string()));
    if (c.flag)
      store_.saveObject("STORAGE_TIME_LIMIT_FLAG", platform::Value(std::string(c.flag)));
    else
      store_.saveObject("STORAGE_TIME_LIMIT_FLAG", platform::Value());
    // Gives each case the same beginning: no timer, and an allowance that is not 0, so the start
    // is taken neither for a pause nor for a warning left by the case before.
    tool().stopCountPlayTime();
    tool().limitTime = 1;
    tool().countSeconds = 30;
    start();
    EXPECT_EQ(tool().isCounting(), c.counts);
    EXPECT_EQ(tool().limitTime, c.limit);
    EXPECT_EQ(tool().countSeconds, c.lead);
  }
  // With no limit the count never pauses play.
  store("0", "30");
  start();
  // Goes past the default allowance of 600, so a count started by mistake would have paused play
  // by now.
  advance(700);
  EXPECT_TRUE(paused_.empty());
  EXPECT_NE(tool().limitTime, 0);
}

TEST_F(PlayTime, SwitchedOffWhilePausedLiftsThePause) {
  store("120", "10");
  start();
  advance(120);
  ASSERT_EQ(tool().limitTime, 0);
  // The pause is lifted by the next start and not by the switch itself. That start renews the
  // allowance to 120 but sets no timer.
  store_.writeTimeLimitFlag(false);
  tool().startCountPlayTime();
  EXPECT_EQ(tool().limitTime, 120);
  EXPECT_FALSE(tool().isCounting());
}

TEST_F(PlayTime, StopKeepsAWarningWithAResumeBlockAndGotItRenews) {
  store("120", "10");
  start();
  // The warning comes at 120 - 10 = 110, and two more ticks leave 8 seconds.
  advance(112);
  ASSERT_EQ(shown_.size(), 1u);
  EXPECT_EQ(shown_[0].at, 110);
  EXPECT_EQ(tool().limitTime, 8);
  // An empty function is enough, since stopCountPlayTime only asks whether a resume block is set.
  tool().resumeBlock = [] {};
  tool().stopCountPlayTime();
  EXPECT_TRUE(tool().isCounting());
  tool().resumeBlock = nullptr;
  tool().stopCountPlayTime();
  EXPECT_FALSE(tool().isCounting());

  // "我知道了" at 12 seconds left renews the allowance; the next warning
  // comes a further allowance minus the lead later.
  store("120", "30");
  // The timer was stopped just above, so the 8 seconds left over do not count as a running warning
  // and the allowance is renewed.
  start();
  advance(108);
  ASSERT_EQ(tool().limitTime, 12);
  bool confirmed = false;
  tool().confirmBlock = [&] { confirmed = true; };
  // The tap does not restart the timer, so the next warning is due 120 - 30 = 90 seconds after
  // this moment.
  const double tapped = seconds();
  EXPECT_TRUE(tool().closeAlertController()->tap("我知道了"));
  EXPECT_TRUE(confirmed);
  EXPECT_EQ(tool().limitTime, 120);
  shown_.clear();
  advance(90);
  ASSERT_EQ(shown_.size(), 1u);
  EXPECT_EQ(shown_[0].at - tapped, 90);
  // "取消" on the paused alert stops the count and leaves play paused.
  bool cancelled = false;
  tool().cancelBlock = [&] { cancelled = true; };
  // The 30 seconds of the second warning run out, which takes the allowance to 0.
  advance(30);
  ASSERT_EQ(tool().limitTime, 0);
  EXPECT_TRUE(tool().resumeAlertController()->tap("取消"));
  EXPECT_TRUE(cancelled);
  EXPECT_FALSE(tool().isCounting());

  int dismissed = 0;
  tool().closeAlertController()->dismiss = [&] { ++dismissed; };
  tool().resumeAlertController()->dismiss = [&] { ++dismissed; };
  tool().dismissAlertController();
  // One call dismisses both alerts, whether or not either is on show.
  EXPECT_EQ(dismissed, 2);
  // Both functions refer to the local counter and must not stay on alerts that outlive the test.
  tool().closeAlertController()->dismiss = nullptr;
  tool().resumeAlertController()->dismiss = nullptr;
  EXPECT_EQ(tool().messageAttrDic().fontSize, 14);
}

}  // namespace
