#include "sdk/onvif/onvif_link.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <system_error>
#include <thread>

#include "sdk/base/call_deadline.h"
#include "sdk/service/soap_guard.h"

namespace ns_RirIRE {

namespace {

// Whether a call of this thread lost its connection since the task that
// runs on it began.
thread_local bool t_lostConnection = false;
// Whether a call of this thread holds its link's account turn.
thread_local bool t_inAccountTurn = false;

}  // namespace

bool COnvifLink::rereadClock() {
  if (!m_clockReader) return false;
  const int64_t before = m_clockOffset;
  if (!m_clockReader()) return false;
  return std::llabs(m_clockOffset - before) > kClockMoveSeconds;
}

COnvifLink::AccountTry::AccountTry(COnvifLink &link, const std::string &account,
                                   const std::string &operation)
    : m_link(link), m_account(account), m_operation(operation) {
  if (t_inAccountTurn) return;
  const int64_t leftMs = CCallDeadline::remainingMs();
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(leftMs);
  std::unique_lock<std::mutex> lock(link.m_accountMutex);
  for (;;) {
    if (link.m_account != account) {
      link.m_account = account;
      link.m_accountState = Account::kUnknown;
      link.m_answeredOperations.clear();
    }
    if (link.m_accountState == Account::kProved) return;
    if (link.m_accountState == Account::kRefused) {
      m_turn = Turn::kRefused;
      return;
    }
    if (!link.m_accountTrying) {
      link.m_accountTrying = true;
      m_holds = true;
      t_inAccountTurn = true;
      return;
    }
    ++link.m_accountWaiting;
    const bool timedOut = leftMs < 0
                              ? (link.m_accountCv.wait(lock), false)
                              : link.m_accountCv.wait_until(lock, until) == std::cv_status::timeout;
    --link.m_accountWaiting;
    // Outside a login a refusal is for the calls that waited beside it.
    const bool lastToLearn = link.m_accountWaiting == 0 && !link.m_accountTrying;
    if (link.m_accountState == Account::kRefused && link.m_account == account) {
      m_turn = Turn::kRefused;
      if (lastToLearn && !link.m_inLogin) link.m_accountState = Account::kUnknown;
      return;
    }
    if (timedOut) {
      m_turn = Turn::kTimedOut;
      return;
    }
  }
}

COnvifLink::AccountTry::~AccountTry() { verdict(Verdict::kNone); }

void COnvifLink::AccountTry::verdict(Verdict v) {
  if (m_given || m_turn != Turn::kGo) return;
  m_given = true;
  {
    std::lock_guard<std::mutex> guard(m_link.m_accountMutex);
    if (m_link.m_account == m_account && m_link.m_accountState == Account::kUnknown) {
      if (v == Verdict::kAnswered) m_link.m_accountState = Account::kProved;
      // Nobody waiting to learn of it outside a login: the next call tries.
      if (v == Verdict::kRefused && (m_link.m_inLogin || m_link.m_accountWaiting > 0))
        m_link.m_accountState = Account::kRefused;
    } else if (m_link.m_account == m_account && m_link.m_accountState == Account::kProved &&
               v == Verdict::kRefused && !m_operation.empty() &&
               m_link.m_answeredOperations.count(m_operation) != 0) {
      // What the device answered with this account before, it now refuses:
      // the account is no longer valid there.
      m_link.m_accountState = Account::kRefused;
    }
    if (m_link.m_account == m_account && v == Verdict::kAnswered && !m_operation.empty())
      m_link.m_answeredOperations.insert(m_operation);
    if (m_holds) m_link.m_accountTrying = false;
  }
  if (m_holds) {
    t_inAccountTurn = false;
    m_link.m_accountCv.notify_all();
  }
}

bool COnvifLink::accountProved() {
  std::lock_guard<std::mutex> guard(m_accountMutex);
  return m_accountState == Account::kProved;
}

bool COnvifLink::accountRefused() {
  std::lock_guard<std::mutex> guard(m_accountMutex);
  return m_accountState == Account::kRefused;
}

void COnvifLink::loginStarts() {
  std::lock_guard<std::mutex> guard(m_accountMutex);
  m_account.clear();
  m_accountState = Account::kUnknown;
  m_answeredOperations.clear();
  m_inLogin = true;
}

void COnvifLink::setChallenge(const DigestChallenge &challenge) {
  std::lock_guard<std::mutex> guard(m_mutex);
  m_challenge = challenge;
  m_challenged = true;
  m_nc = 0;
}

void COnvifLink::forgetChallenge() {
  std::lock_guard<std::mutex> guard(m_mutex);
  m_challenge = DigestChallenge();
  m_challenged = false;
  m_nc = 0;
}

bool COnvifLink::challenged() const {
  std::lock_guard<std::mutex> guard(m_mutex);
  return m_challenged;
}

std::string COnvifLink::authorization(const std::string &user, const std::string &password,
                                      const std::string &method, const std::string &uri) {
  DigestChallenge challenge;
  uint32_t nc = 0;
  {
    std::lock_guard<std::mutex> guard(m_mutex);
    if (!m_challenged) return std::string();
    challenge = m_challenge;
    nc = ++m_nc;
  }
  return buildDigestAuthorization(challenge, user, password, method, uri, makeDigestCnonce(), nc);
}

COnvifLink::~COnvifLink() {
  for (struct soap *soap : m_idle) CSoapGuard::Clean(&soap);
  for (struct soap *soap : m_opened) CSoapGuard::Clean(&soap);
}

struct soap *COnvifLink::take() {
  std::lock_guard<std::mutex> guard(m_mutex);
  std::vector<struct soap *> &from = m_idle.empty() ? m_opened : m_idle;
  if (from.empty()) return nullptr;
  struct soap *soap = from.back();
  from.pop_back();
  return soap;
}

void COnvifLink::giveBack(struct soap *soap) {
  {
    std::lock_guard<std::mutex> guard(m_mutex);
    if (m_idle.size() + m_opened.size() < kMaxIdle) {
      m_idle.push_back(soap);
      return;
    }
  }
  CSoapGuard::Clean(&soap);
}

void COnvifLink::giveBackOpened(struct soap *soap) {
  {
    std::lock_guard<std::mutex> guard(m_mutex);
    if (m_idle.size() + m_opened.size() < kMaxIdle) {
      m_opened.push_back(soap);
      return;
    }
  }
  CSoapGuard::Clean(&soap);
}

size_t COnvifLink::idleCount() const {
  std::lock_guard<std::mutex> guard(m_mutex);
  return m_idle.size() + m_opened.size();
}

void COnvifLink::closeIdle() {
  std::vector<struct soap *> idle;
  {
    std::lock_guard<std::mutex> guard(m_mutex);
    idle.swap(m_idle);
    idle.insert(idle.end(), m_opened.begin(), m_opened.end());
    m_opened.clear();
  }
  for (struct soap *soap : idle) CSoapGuard::Clean(&soap);
}

void COnvifLink::noteLostConnection() { t_lostConnection = true; }

bool COnvifLink::lostConnectionIn(const std::function<void()> &task) {
  // A group inside a task keeps its own account.
  const bool outer = t_lostConnection;
  t_lostConnection = false;
  task();
  const bool lost = t_lostConnection;
  t_lostConnection = outer;
  return lost;
}

void COnvifLink::together(const std::vector<std::function<void()>> &tasks) {
  if (m_oneAtATime || m_near) {
    for (const std::function<void()> &task : tasks) task();
    return;
  }
  std::vector<char> lost(tasks.size(), 0);
  std::vector<std::function<void()>> watched;
  for (size_t i = 0; i < tasks.size(); ++i) {
    watched.push_back([&tasks, &lost, i] { lost[i] = lostConnectionIn(tasks[i]) ? 1 : 0; });
  }
  if (tasks.size() > 1 && !accountProved()) {
    watched.front()();
    runAtOnce(std::vector<std::function<void()>>(watched.begin() + 1, watched.end()));
  } else {
    runAtOnce(watched);
  }
  const size_t lostCount = static_cast<size_t>(std::count(lost.begin(), lost.end(), 1));
  // All lost: the device is out of reach, asking again would only wait
  // as long once more.
  if (lostCount == 0 || lostCount == tasks.size()) {
    if (lostCount > 0) t_lostConnection = true;
    return;
  }
  m_oneAtATime = true;
  for (size_t i = 0; i < tasks.size(); ++i) {
    if (lost[i] != 0) tasks[i]();
  }
}

void runAtOnce(const std::vector<std::function<void()>> &tasks) {
  if (tasks.empty()) return;
  // A helper thread holds no deadline of its own: it takes the caller's.
  const int64_t left = CCallDeadline::remainingMs();
  std::vector<std::thread> helpers;
  std::vector<const std::function<void()> *> here;
  for (size_t i = 1; i < tasks.size(); ++i) {
    const std::function<void()> *task = &tasks[i];
    try {
      helpers.emplace_back([task, left] {
        std::unique_ptr<CCallDeadline> deadline;
        if (left >= 0) deadline = std::make_unique<CCallDeadline>(static_cast<uint32_t>(left));
        (*task)();
      });
    } catch (const std::system_error &) {
      // No thread to be had: the task runs here after the first.
      here.push_back(task);
    }
  }
  tasks.front()();
  for (const std::function<void()> *task : here) (*task)();
  for (std::thread &helper : helpers) helper.join();
}

}  // namespace ns_RirIRE
