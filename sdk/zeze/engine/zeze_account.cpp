#include "sdk/zeze/engine/zeze_account.h"

#include <algorithm>
#include <string>

#include "sdk/base/call_deadline.h"

namespace ns_RirIRE {

size_t ZezeAccountGate::accountOf(const std::string &user, const std::string &password) {
  std::string both = user;
  both.push_back('\0');
  both += password;
  return std::hash<std::string>{}(both);
}

void ZezeAccountGate::switchTo(size_t account) {
  if (m_hasAccount && m_account == account) return;
  // Another account (a password the person typed): it is tried at once.
  m_account = account;
  m_hasAccount = true;
  m_state = State::kUnknown;
  m_code = 0;
}

bool ZezeAccountGate::provenNow() const {
  // Not for long: the password may be changed on the device at any time,
  // and a burst sent on an old proof costs the account a try each.
  return m_state == State::kProved && now() - m_provedAt < kProvenFor;
}

ZezeAccountGate::Try::Try(ZezeAccountGate &gate, size_t account,
                          std::chrono::milliseconds waitLimit)
    : m_gate(gate), m_account(account) {
  // Within what is left of the thread's own deadline too.
  const int64_t leftMs = CCallDeadline::remainingMs();
  if (leftMs >= 0 && leftMs < waitLimit.count()) waitLimit = std::chrono::milliseconds(leftMs);
  const auto until = Clock::now() + waitLimit;
  std::unique_lock<std::mutex> lock(gate.m_mutex);
  uint64_t waitedFor = 0;
  bool waited = false;
  for (;;) {
    gate.switchTo(account);
    if (gate.provenNow()) return;
    if (gate.m_state == State::kRefused) {
      // The paced try: one request, a minute after the last refused one.
      if (!gate.m_trying && gate.now() - gate.m_refusedAt >= kRetryPace) {
        gate.m_refusedAt = gate.now();
        gate.m_trying = true;
        gate.m_learnerSince = Clock::now();
        m_learner = ++gate.m_learner;
        m_holds = true;
        return;
      }
      m_turn = Turn::kRefused;
      m_code = gate.m_code;
      return;
    }
    if (waited && gate.m_turnsEnded != waitedFor && gate.m_lastUnreached) {
      // The request this one waited for did not reach the device.
      m_turn = Turn::kUnreached;
      return;
    }
    const auto at = Clock::now();
    // A learner still without a verdict after a while (a long download, a
    // slow device) lets the next request go, one at a time.
    const bool handedOn = gate.m_trying && at - gate.m_learnerSince >= gate.m_learnFor;
    if (!gate.m_trying || (handedOn && at < until)) {
      gate.m_trying = true;
      gate.m_learnerSince = at;
      m_learner = ++gate.m_learner;
      m_holds = true;
      return;
    }
    if (at >= until) {
      // Its own time is up while another request is still learning.
      m_turn = Turn::kUnreached;
      m_waitedOut = true;
      return;
    }
    waited = true;
    waitedFor = gate.m_turnsEnded;
    gate.m_cv.wait_until(lock, std::min(until, gate.m_learnerSince + gate.m_learnFor));
  }
}

ZezeAccountGate::Try::~Try() { verdict(Verdict::kNone); }

void ZezeAccountGate::Try::verdict(Verdict v, int code) {
  if (m_given || m_turn != Turn::kGo) return;
  m_given = true;
  {
    std::lock_guard<std::mutex> guard(m_gate.m_mutex);
    if (m_gate.m_hasAccount && m_gate.m_account == m_account) {
      switch (v) {
        case Verdict::kAnswered:
          m_gate.m_state = State::kProved;
          m_gate.m_provedAt = m_gate.now();
          break;
        case Verdict::kRefused:
          m_gate.m_state = State::kRefused;
          m_gate.m_code = code;
          m_gate.m_refusedAt = m_gate.now();
          break;
        case Verdict::kUnreached:
          // Away: whether the account still holds is learnt again once
          // the device answers, by one request first.
          if (m_gate.m_state == State::kProved) m_gate.m_state = State::kUnknown;
          break;
        case Verdict::kNone: break;
      }
    }
    if (m_holds) {
      // A learner the turn was handed on from leaves it to the one after.
      if (m_gate.m_learner == m_learner) m_gate.m_trying = false;
      ++m_gate.m_turnsEnded;
      m_gate.m_lastUnreached = v == Verdict::kUnreached;
    }
  }
  // Waiters take a verdict from any request, not only the learner's: one
  // sent while the account still held may be the first to hear.
  if (m_holds || v == Verdict::kAnswered || v == Verdict::kRefused) m_gate.m_cv.notify_all();
}

void ZezeAccountGate::proved(size_t account) {
  std::lock_guard<std::mutex> guard(m_mutex);
  switchTo(account);
  m_state = State::kProved;
  m_provedAt = now();
}

void ZezeAccountGate::unverified() {
  std::lock_guard<std::mutex> guard(m_mutex);
  if (m_state == State::kProved) m_state = State::kUnknown;
}

bool ZezeAccountGate::refused(int *code) {
  std::lock_guard<std::mutex> guard(m_mutex);
  if (m_state != State::kRefused) return false;
  if (code) *code = m_code;
  return true;
}

}  // namespace ns_RirIRE
