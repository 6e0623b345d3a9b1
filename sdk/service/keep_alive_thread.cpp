#include "sdk/service/keep_alive_thread.h"

#include "sdk/base/log.h"
#include "sdk/service/service_instance.h"

namespace ns_RirIRE {

namespace {
// Idle rounds wake this often; Stop() cuts a wait short.
constexpr int kIdleWaitMs = 1000;
constexpr int kReSubScribeWaitMs = 50;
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

CKeepAliveRTMP::~CKeepAliveRTMP() { Stop(); }

void *CKeepAliveRTMP::Thread() {
  while (IsRunning()) timeWait(kIdleWaitMs);
  return nullptr;
}

}  // namespace ns_RirIRE
