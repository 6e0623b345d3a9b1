// The account state one device's requests share: a refusal is not sent
// again but once a minute or with another account, and while the account
// is not known to hold the first request learns it for the others.
#include "sdk/zeze/engine/zeze_account.h"

#include <gtest/gtest.h>

#include <atomic>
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

TEST_F(ZezeAccountGateTest, OnlyTheFirstRequestAfterACutLearnsTheAccount) {
  struct Case {
    const char *what;
    Gate::Verdict first;
    Gate::Turn others;
  } cases[] = {
      {"refused", Gate::Verdict::kRefused, Gate::Turn::kRefused},
      {"answered", Gate::Verdict::kAnswered, Gate::Turn::kGo},
      {"not reached", Gate::Verdict::kUnreached, Gate::Turn::kUnreached},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    Gate gate;
    gate.proved(old_);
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

TEST_F(ZezeAccountGateTest, ADeviceAwayIsAskedByOneRequestWhenItIsBack) {
  gate_.proved(old_);
  EXPECT_EQ(ask(old_, Gate::Verdict::kUnreached), Gate::Turn::kGo);
  // Not known to hold now: one request at a time until one is answered.
  {
    Gate::Try probe(gate_, old_);
    ASSERT_EQ(probe.turn(), Gate::Turn::kGo);
    Gate::Try beside(gate_, old_, 20ms);
    EXPECT_EQ(beside.turn(), Gate::Turn::kUnreached);  // waited its limit, sent nothing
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
