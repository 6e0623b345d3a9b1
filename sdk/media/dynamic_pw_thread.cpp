#include "sdk/media/dynamic_pw_thread.h"

#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "sdk/core/single_object.h"
#include "sdk/device/zev_adoice.h"
#include "sdk/media/net_media.h"
#include "sdk/service/service_instance.h"

namespace ns_RirIRE {

namespace {

constexpr int kCycleMs = 15000;
// The cloud is asked for its time again about every half hour.
constexpr int64_t kCloudSyncMs = 1800000;

}  // namespace

CDynamicPwThread::~CDynamicPwThread() { Stop(); }

CDynamicPwThread *CDynamicPwThread::GetInstance() {
  return CServiceInstance<CDynamicPwThread>::Get("Dynamic password keepalive Thread not start");
}

bool CDynamicPwThread::ReleaseInstance() { return CServiceInstance<CDynamicPwThread>::Release(); }

void CDynamicPwThread::calcElapsedSeconds() {
  CSingleObject *sdk = GetSingleObject();
  if (sdk == nullptr) return;
  const int64_t now = sdk->getRunTime();
  int64_t last = 0;
  {
    CReadLockGuard guard(sdk->m_runTimeLock);
    last = sdk->m_llSysRunTime;
  }
  const int64_t elapsedMs = last != 0 ? now - last : 0;
  {
    CWriteLockGuard guard(sdk->m_runTimeLock);
    sdk->m_llSysRunTime = now;
  }
  m_llElapsedSeconds = static_cast<int32_t>(static_cast<double>(elapsedMs) / 1000.0 + 0.5);
}

int CDynamicPwThread::advanceCloudTime() {
  CSingleObject *sdk = GetSingleObject();
  if (sdk == nullptr) return -1;
  {
    CReadLockGuard guard(sdk->m_cloudSrvTimeLock);
    if (sdk->m_strCloudSrvTime.empty()) return -1;
  }
  // The run-time lock is never taken under the cloud-time lock.
  calcElapsedSeconds();
  // Read and write in one step: a cloud time stored meanwhile by a device is
  // advanced, not overwritten with the stale copy.
  CWriteLockGuard guard(sdk->m_cloudSrvTimeLock);
  if (sdk->m_strCloudSrvTime.empty()) return -1;
  const unsigned long long base = std::strtoull(sdk->m_strCloudSrvTime.c_str(), nullptr, 10);
  char text[64] = {};
  std::snprintf(text, sizeof text, "%lld",
                static_cast<long long>(base + static_cast<unsigned long long>(m_llElapsedSeconds)));
  sdk->m_strCloudSrvTime = text;
  return 0;
}

void CDynamicPwThread::calcDevicePasswds() {
  CSingleObject *sdk = GetSingleObject();
  if (sdk == nullptr) return;
  CReadLockGuard guard(sdk->m_deviceLock);
  for (auto &entry : sdk->m_mapDevice) {
    if (!entry.second->isDynamicPasswd()) continue;
    advanceCloudTime();
    entry.second->calcDynamicPasswd();
  }
}

void CDynamicPwThread::updateMediaPasswds() {
  CSingleObject *sdk = GetSingleObject();
  if (sdk == nullptr) return;
  CReadLockGuard mediaGuard(sdk->m_mediaLock);
  for (auto &entry : sdk->m_mapMedia) {
    CNetMedia *media = entry.first;
    CReadLockGuard deviceGuard(sdk->m_deviceLock);
    auto it = sdk->m_mapDevice.find(static_cast<CZevAdoice *>(media->getDeviceHandle()));
    if (it == sdk->m_mapDevice.end() || !it->second->isDynamicPasswd()) continue;
    std::string password;
    it->second->getDynamicPasswd(password);
    media->setDynamicPasswd(password);
  }
}

void CDynamicPwThread::syncCloudTime() {
  CSingleObject *sdk = GetSingleObject();
  if (sdk == nullptr) return;
  CReadLockGuard guard(sdk->m_deviceLock);
  for (auto &entry : sdk->m_mapDevice) {
    if (!entry.second->isDynamicPasswd()) continue;
    // One cloud time serves every device.
    if (entry.second->updateCloudTime() == 0) return;
  }
}

void *CDynamicPwThread::Thread() {
  int64_t counter = 0;
  while (IsRunning()) {
    calcDevicePasswds();
    updateMediaPasswds();
    if (counter < kCloudSyncMs) {
      counter += kCycleMs;
    } else {
      syncCloudTime();
      counter = 0;
    }
    if (!IsRunning()) break;
    timeWait(kCycleMs);
  }
  return nullptr;
}

CTMSSocketKeepAliveThread::~CTMSSocketKeepAliveThread() { Stop(); }

bool CTMSSocketKeepAliveThread::ReleaseInstance() {
  return CServiceInstance<CTMSSocketKeepAliveThread>::Release();
}

void *CTMSSocketKeepAliveThread::Thread() {
  while (IsRunning()) timeWait(1000);
  return nullptr;
}

}  // namespace ns_RirIRE
