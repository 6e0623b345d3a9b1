// ZezeAccountGate: what one device's requests know about the account they
// carry, shared by every family object of the device (panes' stream
// addresses, the keep-alive, subscriptions and their renewals, the logout).
//
// A device that locks an account after a few wrong answers counts every
// refused request, whichever asked it: once one request of the device was
// refused for its credentials, none of the others sends the same account
// again. Each is answered here with the refusal's code, until another
// account is set (the person typed a new password) or a minute has gone
// by, when one request tries again. While the account is not known to hold
// (before the first answer, or after the device went away), requests go one
// at a time: the first learns the device's verdict, and the others take it
// without asking, so that panes reconnecting at once send one refused
// request, not one each.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>

namespace ns_RirIRE {

class ZezeAccountGate {
 public:
  using Clock = std::chrono::steady_clock;
  // At most one refused request a minute a device.
  static constexpr std::chrono::seconds kRetryPace{60};
  // How long after the device accepted the account it is taken as holding.
  static constexpr std::chrono::seconds kProvenFor{5};
  // How long a learner holds the others back before the next one goes too.
  static constexpr std::chrono::seconds kLearnFor{5};

  enum class Turn { kGo, kRefused, kUnreached };
  enum class Verdict { kNone, kAnswered, kRefused, kUnreached };

  // One request's turn: waits while another request is learning whether
  // the account holds (at most `waitLimit`), then says whether this one
  // may go. The verdict is given once; a turn left without one gives none.
  class Try {
   public:
    Try(ZezeAccountGate &gate, size_t account,
        std::chrono::milliseconds waitLimit = std::chrono::seconds(30));
    ~Try();
    Try(const Try &) = delete;
    Try &operator=(const Try &) = delete;
    Turn turn() const { return m_turn; }
    // The refusal's code when turn() is kRefused.
    int code() const { return m_code; }
    // Whether this request learns the device's verdict for the others.
    bool learns() const { return m_holds; }
    // With kUnreached: its own time ran out while another request was
    // still learning, rather than that request finding the device away.
    bool waitedOut() const { return m_waitedOut; }
    // What the device made of the request: answered with the account,
    // refused it (`code` is what the caller returns for it), or was not
    // reached (its connection failed: it may have gone away).
    void verdict(Verdict v, int code = 0);

   private:
    ZezeAccountGate &m_gate;
    size_t m_account;
    Turn m_turn = Turn::kGo;
    int m_code = 0;
    bool m_holds = false;  // this request learns the verdict for the others
    bool m_given = false;
    bool m_waitedOut = false;
    uint64_t m_learner = 0;  // which learner this one is, when it learns
  };

  // The digest requests carry for a user and password.
  static size_t accountOf(const std::string &user, const std::string &password);

  // A login proved `account`: its requests go at once for a while.
  void proved(size_t account);
  // Something of the device ended without a word from it (its streams were
  // cut): the account must be learnt again before requests go at once.
  void unverified();
  // Whether the account is held refused; its code then.
  bool refused(int *code = nullptr);

  // For tests: the clock the pace and the proof's age are read from, and
  // how long a learner holds the others back (kLearnFor; real time).
  void setClock(std::function<Clock::time_point()> clock) { m_clock = std::move(clock); }
  void setLearnFor(std::chrono::milliseconds limit) { m_learnFor = limit; }

 private:
  enum class State { kUnknown, kProved, kRefused };
  Clock::time_point now() const { return m_clock ? m_clock() : Clock::now(); }
  void switchTo(size_t account);  // under m_mutex
  bool provenNow() const;         // under m_mutex

  std::mutex m_mutex;
  std::condition_variable m_cv;
  std::function<Clock::time_point()> m_clock;
  size_t m_account = 0;
  bool m_hasAccount = false;
  State m_state = State::kUnknown;
  int m_code = 0;
  Clock::time_point m_refusedAt{};
  Clock::time_point m_provedAt{};  // when the device last accepted the account
  std::chrono::milliseconds m_learnFor = kLearnFor;
  bool m_trying = false;
  uint64_t m_learner = 0;              // the learner that holds the turn
  Clock::time_point m_learnerSince{};  // real time: since when it holds it
  // Counts the verdicts of requests that held the turn, and whether the
  // last of them found the device unreached: a request that waited for it
  // takes that verdict too.
  uint64_t m_turnsEnded = 0;
  bool m_lastUnreached = false;
};

}  // namespace ns_RirIRE
