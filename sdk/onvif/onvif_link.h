// What the service objects of one device share about talking to it: the
// offset of the device's clock, the HTTP Digest challenge the device last
// gave with its request count, the idle SOAP contexts whose kept-alive
// connection the next call reuses, and whether calls that need nothing of
// each other may go to the device at the same time.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "wire/http_auth.h"

struct soap;

namespace ns_RirIRE {

class COnvifLink {
 public:
  COnvifLink() = default;
  ~COnvifLink();
  COnvifLink(const COnvifLink &) = delete;
  COnvifLink &operator=(const COnvifLink &) = delete;

  // Seconds the device's clock runs ahead of ours (negative: behind).
  void setClockOffset(int64_t seconds) { m_clockOffset = seconds; }
  int64_t clockOffset() const { return m_clockOffset; }
  // How to read the device's clock again (it stores the offset itself);
  // set once, before calls start. rereadClock says whether the offset moved
  // by more than kClockMoveSeconds: false without a reader, when the device
  // did not tell its time, or when its clock is where we had it (a token
  // dated on it was refused for its password, and sending it again would
  // only spend another of the device's tries).
  void setClockReader(std::function<bool()> reader) { m_clockReader = std::move(reader); }
  bool rereadClock();
  static constexpr int64_t kClockMoveSeconds = 5;

  // Whether the account the calls carry is known to be right. Until a call
  // that carried it has been answered, such calls go one at a time, so that
  // a wrong password is refused once rather than once per call made at the
  // same time: the calls waiting beside a refused one send nothing. Within a
  // login (from loginStarts) a refusal holds for every later call until the
  // next login or another account; outside one, only for the calls that
  // waited beside it. A refusal after the account was proved is the
  // operation's (an account may lack the rights for it), unless the device
  // had answered that operation with this account before: then the
  // account itself stopped being valid (its password changed on the
  // device), and the refusal holds for every later call until the next
  // login or another account, so that the device's loops (keep-alive,
  // pull point, renewals, streams) spend none of its tries.
  enum class Turn { kGo, kRefused, kTimedOut };
  enum class Verdict { kNone, kAnswered, kRefused };
  class AccountTry {
   public:
    // Waits for the turn of a call of `operation` carrying `account` (a
    // digest of the user and password), within what is left of the
    // thread's deadline. A call made inside another's turn (the clock read
    // of a refused call) takes none.
    AccountTry(COnvifLink &link, const std::string &account, const std::string &operation = {});
    ~AccountTry();
    AccountTry(const AccountTry &) = delete;
    AccountTry &operator=(const AccountTry &) = delete;
    Turn turn() const { return m_turn; }
    // What the device made of the account; given once.
    void verdict(Verdict v);

   private:
    COnvifLink &m_link;
    std::string m_account;
    std::string m_operation;
    Turn m_turn = Turn::kGo;
    bool m_holds = false;
    bool m_given = false;
  };
  // A login begins: its account is tried afresh, once.
  void loginStarts();
  // Whether a call answered with the account last tried.
  bool accountProved();
  // Whether the account last tried was refused and is held so: its calls
  // send nothing until the next login or another account.
  bool accountRefused();

  // A Digest challenge of the device: later requests answer it, counting
  // from 1, until the device gives another.
  void setChallenge(const DigestChallenge &challenge);
  bool challenged() const;
  // Forgets the challenge: the next request goes without an answer and
  // learns a fresh one (a login does, so that a nonce of an earlier one,
  // refused, is not taken for a refused password and answered again).
  void forgetChallenge();
  // "Authorization: Digest ..." for one request to `uri`, with the next
  // request count; empty when the device never challenged.
  std::string authorization(const std::string &user, const std::string &password,
                            const std::string &method, const std::string &uri);

  // An idle context (its connection may still be open), or null: one whose
  // connection has carried a call first, then one opened ahead.
  struct soap *take();
  // A context after its call; kept for the next call up to kMaxIdle, else
  // freed (which closes its connection).
  void giveBack(struct soap *soap);
  // A context whose connection was opened ahead and has carried nothing.
  void giveBackOpened(struct soap *soap);
  static constexpr size_t kMaxIdle = 4;
  size_t idleCount() const;
  // Frees every idle context, closing its connection.
  void closeIdle();
  // Called by a call whose connection was refused, reset or closed before
  // its reply: together() learns which of its tasks lost one.
  static void noteLostConnection();
  // Runs `task` on this thread and says whether a call in it lost its
  // connection.
  static bool lostConnectionIn(const std::function<void()> &task);

  // Runs every task and returns when all have ended: at the same time
  // (runAtOnce), each call on a connection of its own, or one after
  // another, in order, for a device that serves one connection at a time
  // or is near. A task that lost its connection while another got through
  // is run once more after the others, and the device is taken for one
  // that serves one connection at a time. While the account is not proved,
  // the first task runs alone before the others: it carries the account
  // first, and the others learn its verdict without waiting beside it on
  // connections of their own. Tasks must not touch what another task of
  // the group writes.
  void together(const std::vector<std::function<void()>> &tasks);
  // A device that refused a second connection while one was open serves
  // one at a time: its calls take turns.
  void setOneAtATime(bool one) { m_oneAtATime = one; }
  bool oneAtATime() const { return m_oneAtATime; }
  // A device so near that its calls go faster one after another than
  // threads and connections of their own are made: together() runs its
  // tasks in turn.
  void setNear(bool near) { m_near = near; }
  bool near() const { return m_near; }

 private:
  std::atomic<int64_t> m_clockOffset{0};
  std::function<bool()> m_clockReader;
  std::atomic<bool> m_oneAtATime{false};
  std::atomic<bool> m_near{false};
  enum class Account { kUnknown, kProved, kRefused };
  std::mutex m_accountMutex;
  std::condition_variable m_accountCv;
  std::string m_account;
  Account m_accountState = Account::kUnknown;
  bool m_accountTrying = false;
  bool m_inLogin = false;
  int m_accountWaiting = 0;
  // The operations the device answered with the account last tried.
  std::set<std::string> m_answeredOperations;
  mutable std::mutex m_mutex;
  DigestChallenge m_challenge;
  bool m_challenged = false;
  uint32_t m_nc = 0;
  std::vector<struct soap *> m_idle;
  std::vector<struct soap *> m_opened;
};

// Runs every task at once and returns when all have ended: the first on the
// calling thread, each other one on a thread of its own under what is left
// of the caller's deadline (one that cannot be started runs on the calling
// thread after the first).
void runAtOnce(const std::vector<std::function<void()>> &tasks);

}  // namespace ns_RirIRE
