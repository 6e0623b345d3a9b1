#include "sdk/onvif/onvif_link.h"

#include <memory>
#include <system_error>
#include <thread>

#include "sdk/base/call_deadline.h"
#include "sdk/service/soap_guard.h"

namespace ns_RirIRE {

COnvifLink::~COnvifLink() {
  for (struct soap *soap : m_idle) CSoapGuard::Clean(&soap);
}

void COnvifLink::setChallenge(const DigestChallenge &challenge) {
  std::lock_guard<std::mutex> guard(m_mutex);
  m_challenge = challenge;
  m_challenged = true;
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

struct soap *COnvifLink::take() {
  std::lock_guard<std::mutex> guard(m_mutex);
  if (m_idle.empty()) return nullptr;
  struct soap *soap = m_idle.back();
  m_idle.pop_back();
  return soap;
}

size_t COnvifLink::idleCount() const {
  std::lock_guard<std::mutex> guard(m_mutex);
  return m_idle.size();
}

void COnvifLink::giveBack(struct soap *soap) {
  {
    std::lock_guard<std::mutex> guard(m_mutex);
    if (m_idle.size() < kMaxIdle) {
      m_idle.push_back(soap);
      return;
    }
  }
  CSoapGuard::Clean(&soap);
}

void COnvifLink::together(const std::vector<std::function<void()>> &tasks) const {
  if (m_oneAtATime) {
    for (const std::function<void()> &task : tasks) task();
    return;
  }
  runAtOnce(tasks);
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
