#include "sdk/core/keep_alive_threads.h"

#include <algorithm>
#include <cmath>
#include <ctime>

#include "sdk/base/log.h"
#include "sdk/core/single_object.h"
#include "sdk/device/zev_adoice.h"

namespace ns_RirIRE {

namespace {

constexpr int kCheckWaitMs = 1000;
// Longest sleep of a thread with no device to watch.
constexpr int kIdleWaitMs = 60 * 1000;
// Keep-alive answers that end a login at once.
constexpr int kNoUser = 5;
constexpr int kNotValidPeriod = 11209;
constexpr int kNotValidTime = 11213;
// Keep-alive answers that say the device refused the account (its HTTP
// authentication, a wrong password, a locked account): asking again would
// only spend another of the account's tries.
bool accountRefused(int rc) { return rc == 401 || rc == 11201 || rc == 11211; }

}  // namespace

CKeepAliveThread::~CKeepAliveThread() { Stop(); }

int CKeepAliveThread::addDevice(CZevAdoice *device) {
  {
    CWriteLockGuard guard(m_lock);
    if (!m_mapDevice.emplace(device, device).second) {
      SDK_LOG(2, "The keep device is exist, userID : %p", static_cast<void *>(device));
      return -1;
    }
  }
  // A thread that had nothing to watch may be in its long sleep.
  wake();
  return 0;
}

int CKeepAliveThread::deleteDevice(CZevAdoice *device) {
  CWriteLockGuard guard(m_lock);
  if (m_mapDevice.erase(device) == 0) {
    SDK_LOG(2, "The keep device is not exit, userID : %p", static_cast<void *>(device));
    return -1;
  }
  return 0;
}

int CKeepAliveThread::findDevice(CZevAdoice *device) {
  CReadLockGuard guard(m_lock);
  if (m_mapDevice.find(device) == m_mapDevice.end()) return -1;
  SDK_LOG(2, "The keep device is exist, userID : %p", static_cast<void *>(device));
  return 0;
}

int CKeepAliveThread::deviceCount() {
  CReadLockGuard guard(m_lock);
  return static_cast<int>(m_mapDevice.size());
}

int CKeepAliveThread::keepAlive(CKeepAliveDevice &entry, std::string &statusCode) {
  CSingleObject *sdk = GetSingleObject();
  CZevAdoice *device = sdk ? sdk->getDeviceRef(entry.getDevHandle()) : nullptr;
  if (device == nullptr) {
    SDK_LOG(4, "keepAlive. Not find the device userID : %p", entry.getDevHandle());
    return kKeepAliveDeviceGone;
  }
  const int rc = device->keepAlive(statusCode);
  sdk->releaseDeviceRef(device);
  if (rc == 0) return 0;
  SDK_LOG(4, "Device keep alive fail, retcode : %d, url : %s, userID : %p", rc,
          entry.m_strDeviceUrl.c_str(), entry.getDevHandle());
  return rc;
}

int CKeepAliveThread::renewDevice(CKeepAliveDevice &entry) {
  CSingleObject *sdk = GetSingleObject();
  CZevAdoice *device = sdk ? sdk->getDeviceRef(entry.getDevHandle()) : nullptr;
  if (device == nullptr) {
    SDK_LOG(4, "renewDevice. Not find the device userID : %p", entry.getDevHandle());
    return kKeepAliveDeviceGone;
  }
  device->reNewPassengerFlow();
  device->reNew_V30();
  device->reNewZezeAlarm();
  device->reNewSubscribeSmart();
  device->reNewZezeAlarmV40();
  const int rc = device->reNew();
  sdk->releaseDeviceRef(device);
  if (rc == 0) return 0;
  SDK_LOG(4, "renewDevice fail, retcode : %d, userID : %p", rc, entry.getDevHandle());
  return rc;
}

void CKeepAliveThread::runPass() {
  CSingleObject *sdk = GetSingleObject();
  if (sdk == nullptr) return;
  m_listPass.clear();
  {
    CReadLockGuard guard(m_lock);
    for (auto &watched : m_mapDevice) {
      CZevAdoice *device = sdk->getDeviceRef(watched.first);
      if (device == nullptr) continue;
      std::string url;
      device->getDeviceUrl(url);
      CKeepAliveDevice entry;
      entry.setDeviceUrl(url);
      entry.setDevHandle(watched.first);
      sdk->releaseDeviceRef(device);
      m_listPass.push_back(entry);
    }
  }
  for (CKeepAliveDevice &entry : m_listPass) {
    std::string statusCode;
    const int result = keepAlive(entry, statusCode);
    const int renewResult = result == 0 ? renewDevice(entry) : -1;
    if (m_afterRequests) m_afterRequests(entry);
    CWriteLockGuard guard(m_lock);
    auto it = m_mapDevice.find(static_cast<CZevAdoice *>(entry.getDevHandle()));
    // Logged out meanwhile: logout took it out under this lock before the
    // object went, so nothing of it may be touched.
    if (it == m_mapDevice.end()) continue;
    handleOutcome(entry, it->second, result, renewResult, statusCode);
  }
}

// Runs under the write lock with the device still in the map.
void CKeepAliveThread::handleOutcome(CKeepAliveDevice &entry, CZevAdoice *device, int result,
                                     int renewResult, const std::string &statusCode) {
  const std::string ip = device->getLoginInfo().m_strServerIP;
  int32_t type = 0;
  if (result == 0) {
    std::string stored = device->getKeepAliveData();
    if (stored.empty() && !statusCode.empty()) {
      stored = statusCode;
      device->setKeepAliveData(stored);
    }
    if (!statusCode.empty() && !stored.empty() && stored != statusCode) {
      SDK_LOG_AS(4, "Thread", "Device %s keepalive faild, Device reboot", ip.c_str());
      type = kExceptionDeviceLost;
    } else {
      device->setKeepAliveFailCount(0);
      if (renewResult == 0 || !device->isWanAlarmEnabled()) {
        device->setWanAlarmFailCount(0);
      } else {
        const int32_t count = device->getWanAlarmFailCount();
        if (count < 3) {
          device->setWanAlarmFailCount(count + 1);
        } else {
          SDK_LOG_AS(4, "Thread", "wan Alarm keepalive faild device: %s", ip.c_str());
        }
      }
      return;
    }
  } else if (result == kNoUser) {
    SDK_LOG_AS(4, "Thread", "Device %s keepalive faild, No user", ip.c_str());
    type = kExceptionDeviceLost;
  } else if (result == kNotValidPeriod) {
    SDK_LOG_AS(4, "Thread", "Device %s keepalive faild, Not Valid Period", ip.c_str());
    type = kExceptionNotValidPeriod;
  } else if (result == kNotValidTime) {
    SDK_LOG_AS(4, "Thread", "Device %s keepalive faild, Not Valid Time", ip.c_str());
    type = kExceptionNotValidTime;
  } else if (accountRefused(result)) {
    SDK_LOG_AS(4, "Thread", "Device %s keepalive faild, account refused (%d)", ip.c_str(), result);
    type = kExceptionDeviceLost;
  } else {
    const uint32_t threshold = m_udwFailThreshold.load();
    const uint32_t count = static_cast<uint32_t>(device->getKeepAliveFailCount()) + 1;
    if (count < threshold) {
      device->setKeepAliveFailCount(static_cast<int32_t>(count));
      return;
    }
    device->setKeepAliveFailCount(static_cast<int32_t>(threshold));
    SDK_LOG_AS(4, "Thread", "Device keep alive fail, IP : %s, userID : %p", ip.c_str(),
               entry.getDevHandle());
    type = kExceptionDeviceLost;
  }
  // The type and the handle say which device and why; the value is the
  // code its last keep-alive failed with (0 for a reboot), so that the
  // application knows a refused account from a device out of reach.
  TALVEX_EXCEPTION_OUTPUT_INFO_S output{};
  output.dwValue = result;
  device->markGivenUp();
  CSingleObject *sdk = GetSingleObject();
  if (sdk != nullptr) sdk->reportException(entry.getDevHandle(), type, &output);
  m_mapDevice.erase(device);
}

void *CKeepAliveThread::Thread() {
  time_t mark = time(nullptr);
  while (IsRunning()) {
    const time_t now = time(nullptr);
    // A clock set back counts as time gone by as well.
    if (std::fabs(difftime(now, mark)) >= static_cast<double>(m_udwInterval.load())) {
      runPass();
      mark = now;
    }
    if (!IsRunning()) break;
    // With no device a pass does nothing: rather than look at the clock
    // every second, the thread sleeps until its next pass is due (at most
    // kIdleWaitMs), and an added device wakes it at once, so that the
    // device's first pass comes when it did.
    int waitMs = kCheckWaitMs;
    if (deviceCount() == 0) {
      const double due = static_cast<double>(m_udwInterval.load()) - difftime(time(nullptr), mark);
      waitMs = due * 1000 >= kIdleWaitMs ? kIdleWaitMs
                                         : std::max(kCheckWaitMs, static_cast<int>(due * 1000));
    }
    timeWait(waitMs);
  }
  return nullptr;
}

}  // namespace ns_RirIRE
