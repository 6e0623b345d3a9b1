#include "sdk/service/keep_alive_thread.h"

#include <sys/time.h>

#include <atomic>
#include <set>
#include <vector>

#include "sdk/base/log.h"
#include "sdk/service/service_instance.h"

namespace ns_RirIRE {

namespace {
// Idle rounds wake this often; Stop() cuts a wait short.
constexpr int kIdleWaitMs = 1000;
// A pull-stream keep-alive with no cloud account sleeps this long at most: a
// login wakes it.
constexpr int kNoAccountWaitMs = 60 * 1000;
// The re-subscribe thread keeps its registry for the alarm listeners and
// has no round of its own: it sleeps until stopped.
constexpr int kReSubScribeWaitMs = 60 * 60 * 1000;
}  // namespace

CReSubScribeThread::~CReSubScribeThread() { Stop(); }

CReSubScribeThread *CReSubScribeThread::GetInstance() {
  return CServiceInstance<CReSubScribeThread>::Get("ReSubScribe thread not start");
}

bool CReSubScribeThread::ReleaseInstance() {
  return CServiceInstance<CReSubScribeThread>::Release();
}

int CReSubScribeThread::addDevice(CZevAdoice *device) {
  CWriteLockGuard guard(m_registryLock);
  if (!m_registry.emplace(device, device).second) {
    SDK_LOG(2, "The SubScribe device is exit, userID : %p", static_cast<void *>(device));
    return -1;
  }
  return 0;
}

int CReSubScribeThread::deleteDevice(CZevAdoice *device) {
  CWriteLockGuard guard(m_registryLock);
  if (m_registry.erase(device) == 0) {
    SDK_LOG(2, "The SubScribe device is not exit, userID : %p", static_cast<void *>(device));
    return -1;
  }
  return 0;
}

int CReSubScribeThread::findDevice(CZevAdoice *device) {
  CReadLockGuard guard(m_registryLock);
  if (m_registry.find(device) == m_registry.end()) return -1;
  SDK_LOG(2, "The SubScribe device is exit, userID : %p", static_cast<void *>(device));
  return 0;
}

int CReSubScribeThread::deviceCount() {
  CReadLockGuard guard(m_registryLock);
  return static_cast<int>(m_registry.size());
}

void *CReSubScribeThread::Thread() {
  while (IsRunning()) timeWait(kReSubScribeWaitMs);
  return nullptr;
}

namespace {
int noKeepAlive(void *, char *, uint32_t *) { return 0; }
std::atomic<RtmpKeepAliveCall> g_keepAliveCall{&noKeepAlive};

double wallClock() {
  timeval tv{};
  gettimeofday(&tv, nullptr);
  return static_cast<double>(tv.tv_sec) + static_cast<double>(tv.tv_usec) / 1e6;
}
}  // namespace

RtmpKeepAliveCall SetRtmpKeepAliveCall(RtmpKeepAliveCall call) {
  return g_keepAliveCall.exchange(call != nullptr ? call : &noKeepAlive);
}

CKeepAliveRTMP::~CKeepAliveRTMP() { Stop(); }

void CKeepAliveRTMP::checkOnce(double now) {
  if (!m_source) return;
  std::set<void *> seen;
  // The call runs under the source's lock, so a cloud login or logout
  // waits for a running keep-alive.
  m_source([&](void *handle, const std::string &clientId) {
    if (handle == nullptr) return;
    seen.insert(handle);
    auto found = m_accounts.find(handle);
    if (found == m_accounts.end()) {
      // A new account is due at once.
      found = m_accounts.emplace(handle, Account{now, 0}).first;
    }
    Account &a = found->second;
    if (clientId.empty() || now - a.mark < static_cast<double>(a.delay)) return;
    std::vector<char> id(clientId.begin(), clientId.end());
    id.push_back('\0');
    uint32_t next = static_cast<uint32_t>(a.delay);
    // A failed call writes no delay: the old one stays and the mark moves.
    if (g_keepAliveCall.load()(handle, id.data(), &next) != 0) a.delay = next;
    a.mark = now;
  });
  for (auto it = m_accounts.begin(); it != m_accounts.end();) {
    it = seen.count(it->first) ? std::next(it) : m_accounts.erase(it);
  }
}

void *CKeepAliveRTMP::Thread() {
  while (IsRunning()) {
    checkOnce(wallClock());
    if (!IsRunning()) break;
    // Without an account a check does nothing: rather than look every
    // second, the thread sleeps until a login wakes it (also one that came
    // during the check).
    timeWait(m_accounts.empty() ? kNoAccountWaitMs : kIdleWaitMs);
  }
  return nullptr;
}

}  // namespace ns_RirIRE
