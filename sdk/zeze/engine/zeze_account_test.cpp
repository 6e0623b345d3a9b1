// The account state one device's requests share: a refusal is not sent
// again but once a minute or with another account; the account holds for
// a few seconds after the device accepted it, and while it is not known to
// hold the first request learns it for the others.
#include "sdk/zeze/engine/zeze_account.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <utility>
#include <thread>
#include <vector>

namespace ns_RirIRE {
namespace {

using Gate = ZezeAccountGate;
using namespace std::chrono_literals;

class ZezeAccountGateTest : public ::testing::Test {
 protected:
  void SetUp() override {
    gate_.setClock([this] { return now_; });
  }
  // One request that the device answers as `v`; its turn.
  Gate::Turn ask(size_t account, Gate::Verdict v, int code = 401) {
    Gate::Try t(gate_, account);
    if (t.turn() == Gate::Turn::kGo) t.verdict(v, code);
    return t.turn();
  }
  Gate gate_;
  Gate::Clock::time_point now_ = Gate::Clock::time_point(1000s);
  const size_t old_ = Gate::accountOf("admin", "old");
  const size_t new_ = Gate::accountOf("admin", "new");
};

TEST_F(ZezeAccountGateTest, ARefusalIsSentOnceAMinuteAndANewPasswordAtOnce) {
  gate_.proved(old_);
  EXPECT_EQ(ask(old_, Gate::Verdict::kAnswered), Gate::Turn::kGo);
  EXPECT_EQ(ask(old_, Gate::Verdict::kRefused), Gate::Turn::kGo);
  int code = 0;
  ASSERT_TRUE(gate_.refused(&code));
  EXPECT_EQ(code, 401);
  // Every request of the device within the minute: answered here.
  struct Step {
    std::chrono::seconds later;
    Gate::Turn want;
  } steps[] = {{0s, Gate::Turn::kRefused},  {30s, Gate::Turn::kRefused},
               {29s, Gate::Turn::kRefused}, {1s, Gate::Turn::kGo},  // the paced try
               {1s, Gate::Turn::kRefused},  {59s, Gate::Turn::kGo}};
  for (const Step &s : steps) {
    now_ += s.later;
    Gate::Try t(gate_, old_);
    EXPECT_EQ(t.turn(), s.want);
    if (t.turn() == Gate::Turn::kRefused) {
      EXPECT_EQ(t.code(), 401);
    }
    if (t.turn() == Gate::Turn::kGo) t.verdict(Gate::Verdict::kRefused, 401);
  }
  // The password the person typed goes at once, and holds.
  EXPECT_EQ(ask(new_, Gate::Verdict::kAnswered), Gate::Turn::kGo);
  EXPECT_FALSE(gate_.refused());
  EXPECT_EQ(ask(new_, Gate::Verdict::kAnswered), Gate::Turn::kGo);
}

// Whether a request asked `later` after the events of `before` goes at
// once (the account holds) or learns it for the others.
TEST_F(ZezeAccountGateTest, TheAccountHoldsForAFewSecondsAfterTheDeviceAcceptedIt) {
  enum Event { kLogin, kAnswered, kRefused, kUnreached, kCut };
  struct Row {
    const char *what;
    std::vector<std::pair<std::chrono::seconds, Event>> before;  // each after the one before it
    std::chrono::seconds later;
    bool atOnce;
  } rows[] = {
      {"just logged in", {{0s, kLogin}}, 0s, true},
      {"logged in 4 s before", {{0s, kLogin}}, 4s, true},
      {"logged in 5 s before", {{0s, kLogin}}, 5s, false},
      {"logged in an hour before", {{0s, kLogin}}, 3600s, false},
      {"answered 3 s before", {{0s, kLogin}, {20s, kAnswered}}, 3s, true},
      {"answered, then quiet", {{0s, kLogin}, {20s, kAnswered}}, 30s, false},
      {"answered after a quiet", {{0s, kLogin}, {20s, kAnswered}, {30s, kAnswered}}, 1s, true},
      {"the device away since", {{0s, kLogin}, {1s, kUnreached}}, 1s, false},
      {"its streams cut since", {{0s, kLogin}, {1s, kCut}}, 1s, false},
      {"back after away", {{0s, kLogin}, {1s, kUnreached}, {9s, kAnswered}}, 2s, true},
      {"never answered", {}, 0s, false},
  };
  for (const Row &r : rows) {
    SCOPED_TRACE(r.what);
    Gate gate;
    auto now = Gate::Clock::time_point(1000s);
    gate.setClock([&now] { return now; });
    for (const auto &[after, event] : r.before) {
      now += after;
      if (event == kLogin) gate.proved(old_);
      if (event == kCut) gate.unverified();
      if (event == kLogin || event == kCut) continue;
      Gate::Try t(gate, old_);
      ASSERT_EQ(t.turn(), Gate::Turn::kGo);
      t.verdict(event == kAnswered  ? Gate::Verdict::kAnswered
                : event == kRefused ? Gate::Verdict::kRefused
                                    : Gate::Verdict::kUnreached,
                401);
    }
    now += r.later;
    Gate::Try first(gate, old_);
    ASSERT_EQ(first.turn(), Gate::Turn::kGo);
    EXPECT_EQ(first.learns(), !r.atOnce);
    // A second request beside it: goes too, or waits (here its whole limit).
    Gate::Try second(gate, old_, 20ms);
    EXPECT_EQ(second.turn(), r.atOnce ? Gate::Turn::kGo : Gate::Turn::kUnreached);
    EXPECT_FALSE(second.learns());
  }
}

TEST_F(ZezeAccountGateTest, OnlyTheFirstRequestAfterACutOrAQuietLearnsTheAccount) {
  struct Case {
    const char *what;
    Gate::Verdict first;
    Gate::Turn others;
  } cases[] = {
      {"refused", Gate::Verdict::kRefused, Gate::Turn::kRefused},
      {"answered", Gate::Verdict::kAnswered, Gate::Turn::kGo},
      {"not reached", Gate::Verdict::kUnreached, Gate::Turn::kUnreached},
  };
  for (const bool quiet : {false, true})
    for (const Case &c : cases) {
      SCOPED_TRACE(std::string(c.what) + (quiet ? ", after a quiet minute" : ", after a cut"));
      Gate gate;
      std::atomic<int64_t> shift{0};  // seconds added to the clock
      gate.setClock([&shift] { return Gate::Clock::now() + std::chrono::seconds(shift.load()); });
      gate.proved(old_);
      if (quiet)
        shift = 60;
      else
        gate.unverified();
      std::vector<Gate::Turn> turns(4, Gate::Turn::kGo);
      std::atomic<int> sent{0};
      {
        // The first pane's request holds the turn; three more come meanwhile.
        Gate::Try first(gate, old_);
        ASSERT_EQ(first.turn(), Gate::Turn::kGo);
        std::vector<std::thread> panes;
        for (int i = 1; i < 4; ++i)
          panes.emplace_back([&, i] {
            Gate::Try t(gate, old_);
            turns[i] = t.turn();
            if (t.turn() == Gate::Turn::kGo) {
              ++sent;
              t.verdict(Gate::Verdict::kAnswered);
            }
          });
        std::this_thread::sleep_for(50ms);
        EXPECT_EQ(sent.load(), 0);  // none went beside the first
        first.verdict(c.first, 401);
        for (auto &p : panes) p.join();
      }
      for (int i = 1; i < 4; ++i) EXPECT_EQ(turns[i], c.others) << i;
    }
}

// A learner without a verdict for long (a download, a slow device) holds
// the others back only so long; then the next one learns, one at a time.
TEST_F(ZezeAccountGateTest, ALearnerWithoutAVerdictHandsTheTurnOnAfterAWhile) {
  gate_.setLearnFor(50ms);
  Gate::Try slow(gate_, old_);
  ASSERT_EQ(slow.turn(), Gate::Turn::kGo);
  ASSERT_TRUE(slow.learns());
  Gate::Try next(gate_, old_, 30s);  // waits for the hand-over, not its own limit
  ASSERT_EQ(next.turn(), Gate::Turn::kGo);
  EXPECT_TRUE(next.learns());
  Gate::Try beside(gate_, old_, 10ms);  // the turn is the next one's now
  EXPECT_EQ(beside.turn(), Gate::Turn::kUnreached);
  EXPECT_TRUE(beside.waitedOut());
  next.verdict(Gate::Verdict::kAnswered);
  // The account holds: the slow one's end takes nothing from that.
  slow.verdict(Gate::Verdict::kNone);
  Gate::Try after(gate_, old_, 0ms);
  EXPECT_EQ(after.turn(), Gate::Turn::kGo);
  EXPECT_FALSE(after.learns());
}

TEST_F(ZezeAccountGateTest, ADeviceAwayIsAskedByOneRequestWhenItIsBack) {
  gate_.proved(old_);
  EXPECT_EQ(ask(old_, Gate::Verdict::kUnreached), Gate::Turn::kGo);
  // Not known to hold now: one request at a time until one is answered.
  {
    Gate::Try probe(gate_, old_);
    ASSERT_EQ(probe.turn(), Gate::Turn::kGo);
    Gate::Try beside(gate_, old_, 20ms);
    EXPECT_EQ(beside.turn(), Gate::Turn::kUnreached);  // waited its limit, sent nothing
    EXPECT_TRUE(beside.waitedOut());
    probe.verdict(Gate::Verdict::kAnswered);
  }
  EXPECT_EQ(ask(old_, Gate::Verdict::kAnswered), Gate::Turn::kGo);
  // A turn left without a verdict lets the next request learn it.
  { Gate::Try dropped(gate_, new_); }
  EXPECT_EQ(ask(new_, Gate::Verdict::kRefused), Gate::Turn::kGo);
  EXPECT_EQ(ask(new_, Gate::Verdict::kAnswered), Gate::Turn::kRefused);
}

}  // namespace
}  // namespace ns_RirIRE
