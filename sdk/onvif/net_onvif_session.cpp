// Logout, keep-alive, the phone's NAT address and the event subscriptions
// of the ONVIF device object.
#include <list>

#include "sdk/base/call_deadline.h"
#include "sdk/base/log.h"
#include "sdk/core/single_object.h"
#include "sdk/records/talvex_query_records.h"
#include "sdk/onvif/net_onvif.h"
#include "sdk/service/event_server_thread.h"

namespace ns_RirIRE {

namespace {

constexpr int32_t kCodeZezeOffline = 200;
constexpr int32_t kWanPermanent = 2;
constexpr int32_t kWanOrdinary = 1;
constexpr int32_t kZezeAlarmMask = 15;

int32_t keepAliveLimit() {
  CSingleObject *sdk = GetSingleObject();
  return sdk != nullptr ? sdk->m_iKeepAliveFailLimit : 3;
}

}  // namespace

int32_t CNetOnvif::logout() {
  // A device whose keep-alives failed is taken as unreachable: nothing is
  // sent to it.
  stopPullEvents();
  if (m_dwKeepAliveFailCount >= keepAliveLimit()) return 0;
  int32_t ret = unsubscribePassengerFlow();
  if (ret != 0) {
    SDK_LOG(4, "Logout. Unsubscribe passenger flow fail, retcode : %d, %s", ret,
            logContext().c_str());
  }
  ret = unSubscribe();
  if (ret != 0) {
    SDK_LOG(4, "Logout. Unbind notify fail, retcode : %d, %s", ret, logContext().c_str());
  }
  ret = unSubscribe_V30();
  if (ret != 0) {
    SDK_LOG(4, "Logout. unSubscribe ZEZE alarm fail, retcode : %d, %s", ret, logContext().c_str());
  }
  ret = releasePullPoint();
  if (ret != 0) {
    SDK_LOG(4, "Logout. Unsubscribe pull point fail, retcode : %d, %s", ret, logContext().c_str());
  }
  return 0;
}

int32_t CNetOnvif::keepAlive(std::string &strKeepAliveData) {
  if (m_dwManufacturer == 1) {
    int32_t ret = m_oZezeManager.keepAlive(strKeepAliveData);
    if (ret == kCallTimedOut || ret == kCodeZezeOffline) return kCallTimedOut;
    if (ret == 0) return 0;
    tagTALVEXDeviceBaseInfo deviceInfo{};
    ret = m_oZezeManager.getDeviceInfo(&deviceInfo);
    if (ret == kCallTimedOut || ret == kCodeZezeOffline) return kCallTimedOut;
    if (ret == 0) return 0;
  }
  const int32_t type = m_dwDeviceType;
  if (type == kTypeDecoder || type == kTypeMediaController || type == kTypeMediaSend) {
    std::list<std::string> outputs;
    std::list<std::string> texts;
    return m_onvifManager.getVideoOutput(outputs, texts);
  }
  std::list<COnvifMediaProfile> profiles;
  if (m_onvifManager.getIsMedia2Login()) return m_onvifManager.getMedia2Profiles(profiles);
  return m_onvifManager.getProfiles(profiles);
}

int32_t CNetOnvif::getNatIPAddr() {
  std::string natIP;
  const CLoginInfo at = getLoginInfo();
  // A port that serves no ZEZE has no ZEZE NAT page either: its events
  // come over ONVIF to our event server.
  const int32_t ret = servesNoZeze(at.m_strServerIP, at.m_dwPort)
                          ? kCodeNoZeze
                          : m_oZezeManager.getNatIPAddr(natIP);
  if (ret != 0) {
    SDK_LOG(4, "Get Nat IP fail, retcode : %d, userID : %p", ret, static_cast<void *>(this));
    m_dwNetWorkModeClient = 0;
    return -1;
  }
  const std::string localIP = getLoginInfo().m_strLocalIP;
  CWriteLockGuard guard(m_natIPLock);
  m_strNatIP = natIP;
  if (natIP.empty() || natIP == localIP) {
    m_dwNetWorkModeClient = 0;
  } else {
    m_dwNetWorkModeClient = 1;
    SDK_LOG(4,
            "getNatIPAddr, m_dwNetWorkModeClient : %d, userID : %p, strNatIP : %s, m_strLocalIP : "
            "%s",
            1, static_cast<void *>(this), natIP.c_str(), localIP.c_str());
  }
  return 0;
}

int32_t CNetOnvif::subscribe(int32_t dwDuration) {
  const int32_t typeMask = dwDuration;
  if (m_dwNetWorkModeClient == 1) {
    // Behind a NAT the device cannot reach the event server: the WAN alarm
    // connection carries the events, permanent first, then ordinary.
    const struct {
      int32_t kind;
      uint32_t defaultMask;
    } kTries[] = {{kWanPermanent, 15}, {kWanOrdinary, 7}};
    for (const auto &attempt : kTries) {
      const uint32_t mask = typeMask != 0 ? static_cast<uint32_t>(typeMask) : attempt.defaultMask;
      m_dwWanSubscribeType = static_cast<int32_t>(mask);
      uint32_t id = 0;
      const int32_t ret = m_oZezeManager.subscribeWan(mask, attempt.kind, &id);
      if (ret == 1 && attempt.kind == kWanPermanent) return 1;
      if (ret == 0) {
        m_dwWanSubscribeID = static_cast<int32_t>(id);
        m_dwWanSubscribeKind = attempt.kind;
        m_bWanSubscribed = true;
        m_bSubscribed = true;
        SDK_LOG(4, "Subscribe Success, retcode : %d, %s", 0,
                logContext("ReportMode", m_dwNetWorkModeClient.load()).c_str());
        return 0;
      }
      if (attempt.kind == kWanPermanent) {
        SDK_LOG(4, "Subscribe fail, retcode : %d, IP : %s, ReportMode: %d, userID : %p", ret,
                addressForLog().c_str(), m_dwNetWorkModeClient.load(), static_cast<void *>(this));
      }
    }
  }
  const CLoginInfo info = getLoginInfo();
  if (info.m_dwConnectMode >= 2 && info.m_dwConnectMode <= 4) {
    m_onvifManager.setEventLocalIP(m_strRelayEventIP);
    m_onvifManager.setEventRenewPort(static_cast<int32_t>(info.m_dwPort));
  } else if (m_dwNetWorkModeClient == 1) {
    CReadLockGuard guard(m_natIPLock);
    m_onvifManager.setEventLocalIP(m_strNatIP);
  }
  std::string reference;
  const int32_t ret = m_onvifManager.subscribe(reference, 0);
  const int32_t port = CEventServerThread::getEventServerPort(0);
  if (ret != 0) {
    SDK_LOG(4,
            "Subscribe fail, retcode : %d, IP : %s, ReportMode: %d, PortType : %d, Port : %d, "
            "userID : %p",
            ret, info.m_strServerIP.c_str(), m_dwNetWorkModeClient.load(), 0, port,
            static_cast<void *>(this));
    return ret;
  }
  {
    CWriteLockGuard guard(m_subscribeLock);
    m_strSubscribeReference = reference;
  }
  SDK_LOG(4,
          "Subscribe Success, retcode : %d, IP : %s, ReportMode: %d, PortType : %d, Port : %d, "
          "userID : %p",
          0, info.m_strServerIP.c_str(), m_dwNetWorkModeClient.load(), 0, port,
          static_cast<void *>(this));
  m_bSubscribed = true;
  return 0;
}

int32_t CNetOnvif::unSubscribe() {
  if (!m_bSubscribed) return 0;
  if (m_bWanSubscribed) {
    const int32_t ret = m_oZezeManager.unSubscribeWan(m_dwWanSubscribeKind,
                                                      static_cast<uint32_t>(m_dwWanSubscribeID));
    if (ret != 0) {
      SDK_LOG(4, "unSubscribe fail, retcode : %d, %s", ret, logContext().c_str());
      return ret;
    }
    m_dwWanSubscribeKind = 0;
    m_bWanSubscribed = false;
  } else {
    const int32_t ret = m_onvifManager.unSubscribe();
    if (ret != 0) {
      SDK_LOG(4, "unSubscribe fail, retcode : %d, %s", ret, logContext().c_str());
      return ret;
    }
    m_dwWanSubscribeKind = 0;
  }
  m_bSubscribed = false;
  return 0;
}

int32_t CNetOnvif::reNew() {
  if (!m_bSubscribed) return 0;
  if (m_bWanSubscribed) {
    const int32_t ret =
        m_oZezeManager.reNewWan(m_dwWanSubscribeKind, static_cast<uint32_t>(m_dwWanSubscribeID));
    if (ret == 0) return 0;
    if (m_dwRenewFailCount <= 2) return ret;
    (void)m_oZezeManager.unSubscribeWan(m_dwWanSubscribeKind,
                                        static_cast<uint32_t>(m_dwWanSubscribeID));
    const int32_t again = subscribe(0);
    if (again != 0) {
      SDK_LOG(4, "Subscribe fail, retcode : %d, IP : %s, ReportMode: %d,  userID : %p", again,
              addressForLog().c_str(), m_dwNetWorkModeClient.load(), static_cast<void *>(this));
    }
    return again;
  }
  if (m_onvifManager.reNew() == 0) return 0;
  const int32_t again = subscribe(0);
  if (again != 0) {
    SDK_LOG(4, "Subscribe failed, retcode: %d, IP: %s, userID: %p", again, addressForLog().c_str(),
            static_cast<void *>(this));
  }
  return again;
}

int32_t CNetOnvif::subscribe_V30() {
  const int32_t ret = m_oZezeManager.subscribe(kZezeAlarmMask);
  if (ret != 0) {
    SDK_LOG(4, "Subscribe ZEZE Alarm info fail, retcode : %d, %s", ret, logContext().c_str());
    return ret;
  }
  m_bZezeAlarmSubscribed = true;
  return 0;
}

int32_t CNetOnvif::unSubscribe_V30() {
  if (m_bZezeAlarmSubscribed) {
    const int32_t ret = m_oZezeManager.unSubscribe();
    if (ret != 0) {
      SDK_LOG(4, "unSubscribe ZEZE Alarm info fail, retcode : %d, %s", ret, logContext().c_str());
      return ret;
    }
  }
  m_bZezeAlarmSubscribed = false;
  return 0;
}

int32_t CNetOnvif::reNew_V30() {
  if (!m_bZezeAlarmSubscribed || m_oZezeManager.reNew() == 0) return 0;
  const int32_t ret = m_oZezeManager.subscribe(kZezeAlarmMask);
  if (ret != 0) {
    SDK_LOG(4, "Subscribe ZEZE Alarm failed, retcode: %d, IP: %s, userID: %p", ret,
            addressForLog().c_str(), static_cast<void *>(this));
    return ret;
  }
  return 0;
}

}  // namespace ns_RirIRE
