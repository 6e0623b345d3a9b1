// The device-wide event subscription of CNetZEZE: on the LAN (the device
// posts to this host's ZEZE alarm listener) or, when the device sees this
// host at another address, over the WAN alarm connection. Renewed by the
// keep-alive thread after each keep-alive that succeeds.
#include <mutex>
#include <string>

#include "sdk/base/log.h"
#include "sdk/zeze/net_zeze.h"

namespace ns_RirIRE {
namespace {

// The alarm types a device-wide subscription asks for.
constexpr uint32_t kAllAlarmTypes = 15;
constexpr uint32_t kWanOrdinary = 2;
constexpr uint32_t kWanPermanent = 1;
// Failed keep-alives of the WAN alarm connection after which a failed
// renewal is replaced by a new subscription.
constexpr int32_t kWanFailuresBeforeResubscribe = 3;

}  // namespace

bool CNetZEZE::isWanSubscribed() {
  std::lock_guard<std::recursive_mutex> guard(m_oSubscribeLock);
  return m_bWanSubscribed;
}

int32_t CNetZEZE::subscribe_V30() {
  std::lock_guard<std::recursive_mutex> guard(m_oSubscribeLock);
  const int32_t rc = m_oZezeManager.subscribe(kAllAlarmTypes);
  if (rc != 0) {
    SDK_LOG(4, "Subscribe ZEZE Alarm info fail, retcode : %d, IP : %s, userID : %p", rc,
            loginInfoCopy().m_strServerIP.c_str(), static_cast<void *>(this));
    return rc;
  }
  m_bLanSubscribed = true;
  return 0;
}

int32_t CNetZEZE::unSubscribe_V30() {
  std::lock_guard<std::recursive_mutex> guard(m_oSubscribeLock);
  if (m_bLanSubscribed) {
    const int32_t rc = m_oZezeManager.unSubscribe();
    if (rc != 0) {
      SDK_LOG(4, "unSubscribe ZEZE Alarm info fail, retcode : %d, IP : %s, userID : %p", rc,
              loginInfoCopy().m_strServerIP.c_str(), static_cast<void *>(this));
      return rc;
    }
  }
  m_bLanSubscribed = false;
  return 0;
}

int32_t CNetZEZE::reNew_V30() {
  std::lock_guard<std::recursive_mutex> guard(m_oSubscribeLock);
  if (!m_bLanSubscribed) return 0;
  if (m_oZezeManager.reNew() == 0) return 0;
  const std::string ip = loginInfoCopy().m_strServerIP;
  int32_t rc = m_oZezeManager.unSubscribe();
  if (rc != 0) {
    SDK_LOG(4, "unSubscribe ZEZE Alarm  failed, retcode: %d, IP: %s, userID: %p", rc, ip.c_str(),
            static_cast<void *>(this));
  }
  rc = m_oZezeManager.subscribe(kAllAlarmTypes);
  if (rc == 0) return 0;
  m_bLanSubscribed = false;
  SDK_LOG(4, "Subscribe ZEZE Alarm failed, retcode: %d, IP: %s, userID: %p", rc, ip.c_str(),
          static_cast<void *>(this));
  return rc;
}

int32_t CNetZEZE::subscribe(int32_t dwDuration) {
  // The argument is the alarm type mask the caller wants (0: all).
  const uint32_t type = dwDuration == 0 ? kAllAlarmTypes : static_cast<uint32_t>(dwDuration);
  std::lock_guard<std::recursive_mutex> guard(m_oSubscribeLock);
  m_bWanSubscribed = false;
  if (getNetWorkMode() == 1) {
    m_udwWanSubscribeType = type;
    for (uint32_t mode : {kWanOrdinary, kWanPermanent}) {
      uint32_t id = m_udwWanSubscribeID;
      if (m_oZezeManager.subscribeWan(type, static_cast<int32_t>(mode), &id) == 0) {
        m_udwWanSubscribeID = id;
        m_udwWanSubscribeMode = mode;
        m_bSubscribed = true;
        m_bWanSubscribed = true;
        return 0;
      }
    }
  }
  // The LAN subscription always asks for every type.
  const int32_t rc = m_oZezeManager.subscribe(kAllAlarmTypes);
  if (rc != 0) {
    SDK_LOG(4, "wanSubscribe Alarm  failed, retcode: %d, IP: %s, userID: %p", rc,
            loginInfoCopy().m_strServerIP.c_str(), static_cast<void *>(this));
    return rc;
  }
  m_bSubscribed = true;
  m_bLanSubscribed = true;
  return 0;
}

int32_t CNetZEZE::unSubscribe() {
  std::lock_guard<std::recursive_mutex> guard(m_oSubscribeLock);
  if (!m_bSubscribed) return 0;
  if (m_bWanSubscribed) {
    const int32_t rc = m_oZezeManager.unSubscribeWan(static_cast<int32_t>(m_udwWanSubscribeMode),
                                                     m_udwWanSubscribeID);
    if (rc != 0) return rc;
    m_bSubscribed = false;
    m_bWanSubscribed = false;
    return 0;
  }
  if (m_bLanSubscribed) {
    m_bSubscribed = false;
    m_bLanSubscribed = false;
    return m_oZezeManager.unSubscribe();
  }
  return 0;
}

int32_t CNetZEZE::reNew() {
  std::lock_guard<std::recursive_mutex> guard(m_oSubscribeLock);
  if (!m_bSubscribed) return 0;
  if (!m_bWanSubscribed) return m_oZezeManager.reNew();
  const int32_t mode = static_cast<int32_t>(m_udwWanSubscribeMode);
  int32_t rc = m_oZezeManager.reNewWan(mode, m_udwWanSubscribeID);
  if (rc == 0) return 0;
  if (getWanAlarmFailCount() < kWanFailuresBeforeResubscribe) return rc;
  const std::string ip = loginInfoCopy().m_strServerIP;
  rc = m_oZezeManager.unSubscribeWan(mode, m_udwWanSubscribeID);
  if (rc != 0) {
    SDK_LOG(4, "wanUnSubscribe Alarm  failed, retcode: %d, IP: %s, userID: %p", rc, ip.c_str(),
            static_cast<void *>(this));
  }
  uint32_t id = m_udwWanSubscribeID;
  rc = m_oZezeManager.subscribeWan(m_udwWanSubscribeType, mode, &id);
  if (rc != 0) {
    SDK_LOG(4, "wanSubscribe Alarm failed, retcode: %d, IP: %s, userID: %p", rc, ip.c_str(),
            static_cast<void *>(this));
    return rc;
  }
  m_udwWanSubscribeID = id;
  return 0;
}

}  // namespace ns_RirIRE
