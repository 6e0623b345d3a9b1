// The device-wide event subscription of CNetZEZE: on the LAN (the device
// posts to this host's ZEZE alarm listener) or, when the device sees this
// host at another address, over the WAN alarm connection. Renewed by the
// keep-alive thread after each keep-alive that succeeds.
#include <mutex>
#include <string>
#include <vector>

#include "sdk/base/log.h"
#include "sdk/records/talvex_alarm_records.h"
#include "sdk/records/talvex_smart_subscription_records.h"
#include "sdk/zeze/net_zeze.h"

namespace ns_RirIRE {
namespace {

// The alarm types a device-wide subscription asks for.
constexpr uint32_t kAllAlarmTypes = 15;
// These mode numbers go as they are to the manager's WAN calls.
constexpr uint32_t kWanOrdinary = 2;
constexpr uint32_t kWanPermanent = 1;
// Failed keep-alives of the WAN alarm connection after which a failed
// renewal is replaced by a new subscription.
constexpr int32_t kWanFailuresBeforeResubscribe = 3;
// The alarm types of the permanent WAN subscription a people-library
// subscription falls back to.
constexpr uint32_t kPermanentPeopleLibTypes = 7;

}  // namespace

// Waits while another thread subscribes or renews, since those hold the lock across their device
// requests.
bool CNetZEZE::isWanSubscribed() {
  std::lock_guard<std::recursive_mutex> guard(m_oSubscribeLock);
  return m_bWanSubscribed;
}

// Sets the LAN flag but not m_bSubscribed, so a subscription made only here is renewed and
// cancelled by the other two _V30 methods; reNew and unSubscribe see nothing to do. A failure
// leaves the flag as it was.
int32_t CNetZEZE::subscribe_V30() {
  std::lock_guard<std::recursive_mutex> guard(m_oSubscribeLock);
  const int32_t rc = m_oZezeManager.subscribe(kAllAlarmTypes);
  if (rc != 0) {
    SDK_LOG(4, "Subscribe ZEZE Alarm info fail, retcode : %d, %s", rc, logContext().c_str());
    return rc;
  }
  m_bLanSubscribed = true;
  return 0;
}

int32_t CNetZEZE::unSubscribe_V30() {
  std::lock_guard<std::recursive_mutex> guard(m_oSubscribeLock);
  if (m_bLanSubscribed) {
    const int32_t rc = m_oZezeManager.unSubscribe();
    // The flag survives a refused cancellation, so the caller can try again and renewals go on.
    if (rc != 0) {
      SDK_LOG(4, "unSubscribe ZEZE Alarm info fail, retcode : %d, %s", rc, logContext().c_str());
      return rc;
    }
  }
  m_bLanSubscribed = false;
  return 0;
}

// Returns 0 without a request when there is no LAN subscription. A failed renewal is answered with
// a cancel and a new subscription, and only the outcome of the latter reaches the caller.
int32_t CNetZEZE::reNew_V30() {
  std::lock_guard<std::recursive_mutex> guard(m_oSubscribeLock);
  if (!m_bLanSubscribed) return 0;
  if (m_oZezeManager.reNew() == 0) return 0;
  const std::string ip = loginInfoCopy().m_strServerIP;
  int32_t rc = m_oZezeManager.unSubscribe();
  // A failed cancel is logged but does not stop the new subscription below.
  if (rc != 0) {
    SDK_LOG(4, "unSubscribe ZEZE Alarm  failed, retcode: %d, IP: %s, userID: %p", rc, ip.c_str(),
            static_cast<void *>(this));
  }
  rc = m_oZezeManager.subscribe(kAllAlarmTypes);
  if (rc == 0) return 0;
  // From here on renewals return 0 without a request, until a new LAN subscription sets the flag
  // again.
  m_bLanSubscribed = false;
  SDK_LOG(4, "Subscribe ZEZE Alarm failed, retcode: %d, IP: %s, userID: %p", rc, ip.c_str(),
          static_cast<void *>(this));
  return rc;
}

// Tries the WAN when the network mode is 1, and the LAN when the mode differs or both WAN modes
// are refused. An argument of 3 asks the WAN for mask 3, an argument of 0 for mask 15.
int32_t CNetZEZE::subscribe(int32_t dwDuration) {
  // The argument is the alarm type mask the caller wants (0: all).
  const uint32_t type = dwDuration == 0 ? kAllAlarmTypes : static_cast<uint32_t>(dwDuration);
  std::lock_guard<std::recursive_mutex> guard(m_oSubscribeLock);
  // Cleared before any attempt, so that after a fall back to the LAN reNew and unSubscribe take
  // the LAN route.
  m_bWanSubscribed = false;
  if (getNetWorkMode() == 1) {
    // Kept for reNew, which may have to subscribe again with the same mask.
    m_udwWanSubscribeType = type;
    for (uint32_t mode : {kWanOrdinary, kWanPermanent}) {
      // A working copy: a refused attempt cannot change the identity already stored.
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
  // m_bSubscribed tells reNew and unSubscribe that there is something to act on; the WAN flag then
  // picks the route.
  m_bSubscribed = true;
  m_bLanSubscribed = true;
  return 0;
}

// The two routes treat failure differently. A refused WAN cancel keeps the flags, so a second call
// asks the device again; the LAN flags are cleared before the request, so its error is returned
// once and a second call gives 0.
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

// On the LAN the renewal's result is simply passed on, with no new subscription as in reNew_V30.
// On the WAN a failed renewal can end in a replacement.
int32_t CNetZEZE::reNew() {
  std::lock_guard<std::recursive_mutex> guard(m_oSubscribeLock);
  if (!m_bSubscribed) return 0;
  if (!m_bWanSubscribed) return m_oZezeManager.reNew();
  const int32_t mode = static_cast<int32_t>(m_udwWanSubscribeMode);
  int32_t rc = m_oZezeManager.reNewWan(mode, m_udwWanSubscribeID);
  if (rc == 0) return 0;
  // With 2 failed keep-alives counted, the renewal's error is returned and the old subscription
  // stays; with 3, the code goes on to cancel it and subscribe anew.
  if (getWanAlarmFailCount() < kWanFailuresBeforeResubscribe) return rc;
  const std::string ip = loginInfoCopy().m_strServerIP;
  rc = m_oZezeManager.unSubscribeWan(mode, m_udwWanSubscribeID);
  if (rc != 0) {
    SDK_LOG(4, "wanUnSubscribe Alarm  failed, retcode: %d, IP: %s, userID: %p", rc, ip.c_str(),
            static_cast<void *>(this));
  }
  // The new request keeps mode and mask, without trying the other mode. If it fails, identity and
  // flags stay as they were, so the next renewal starts from the same state.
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

// ---- people-library subscriptions ------------------------------------------

int32_t CNetZEZE::subscibeZezeAlarm(tagstTALVEXZezeSubscribeCond *pstCond,
                                    uint32_t *pudwSubscribeID) {
  if (pstCond == nullptr || pudwSubscribeID == nullptr) return kZezeInvalidParam;
  const uint32_t type = pstCond->udwType;
  // Notes how a subscription was made, which reNewZezeAlarm and unSubscribeZezeAlarm need to pick
  // the matching request. It takes m_oEventSubLock while m_oSubscribeLock is already held, and
  // that order must be kept elsewhere.
  auto record = [&](uint32_t id, int32_t wan, uint32_t mode) {
    CEventSubscriptionInfo info;
    info.udwSubscribeID = id;
    info.bWanSubscribe = wan;
    info.udwWanSubscribeMode = mode;
    info.udwType = type;
    CWriteLockGuard guard(m_oEventSubLock);
    m_mapEventSubInfo.emplace(id, info);  // an identity already held keeps its record
  };
  std::lock_guard<std::recursive_mutex> guard(m_oSubscribeLock);
  // Up to three attempts follow: an ordinary WAN subscription, a permanent one, then the
  // people-library request, which is also the sole one outside network mode 1.
  if (getNetWorkMode() == 1) {
    const std::string ip = loginInfoCopy().m_strServerIP;
    uint32_t id = *pudwSubscribeID;
    if (m_oZezeManager.subscribeWan(type, static_cast<int32_t>(kWanOrdinary), &id) == 0) {
      *pudwSubscribeID = id;
      m_udwWanSubscribeMode = kWanOrdinary;
      record(id, 1, kWanOrdinary);
      SDK_LOG(4, "Subscribe Success, retcode : %d, %s", 0, logContext("ReportMode", 1).c_str());
      return 0;
    }
    // A permanent device-wide WAN subscription already carries every event.
    if (m_udwWanSubscribeMode == kWanPermanent) return 0;
    // Starts from the stored device-wide identity, not from the caller's value as the ordinary
    // attempt does.
    uint32_t permanentID = m_udwWanSubscribeID;
    if (m_oZezeManager.subscribeWan(kPermanentPeopleLibTypes, static_cast<int32_t>(kWanPermanent),
                                    &permanentID) == 0) {
      // The record, and the caller, get the permanent subscription's own
      // identity: renewing or cancelling it names that one.
      m_udwWanSubscribeID = permanentID;
      m_udwWanSubscribeMode = kWanPermanent;
      *pudwSubscribeID = permanentID;
      record(permanentID, 1, kWanPermanent);
      SDK_LOG(4, "Subscribe Success, retcode : %d, IP : %s, ReportMode : %d,userID : %p", 0,
              ip.c_str(), 1, static_cast<void *>(this));
      return 0;
    }
  }
  // The people-library family fills a whole result record; only its
  // identity goes to the caller's variable.
  tagstTALVEXEventSubscribeResult result{};
  // Passes the caller's value in; the variable is written back only on success.
  result.udwSubscribeID = *pudwSubscribeID;
  const int32_t rc = m_oZezeManager.subscibeZezeAlarm(pstCond, &result);
  if (rc == 0) {
    *pudwSubscribeID = result.udwSubscribeID;
    // A WAN mark of 0 sends later renewals and the cancel through the people-library family, where
    // the mode is not used.
    record(result.udwSubscribeID, 0, 0);
  }
  return rc;
}

// Renews the recorded subscriptions in the order of their identities and returns the result of the
// last one: results 5 and then 0 give 0. Without any record it returns -1.
int32_t CNetZEZE::reNewZezeAlarm() {
  std::map<uint32_t, CEventSubscriptionInfo> copy;
  {
    CReadLockGuard guard(m_oEventSubLock);
    // Working on a copy frees the lock during the requests. A subscription cancelled meanwhile may
    // therefore still be renewed once.
    copy = m_mapEventSubInfo;
  }
  int32_t rc = -1;
  for (const auto &entry : copy) {
    const CEventSubscriptionInfo &info = entry.second;
    if (info.bWanSubscribe == 1) {
      rc = m_oZezeManager.reNewWan(static_cast<int32_t>(info.udwWanSubscribeMode),
                                   info.udwSubscribeID);
    } else {
      rc = m_oZezeManager.reNewZezeAlarm(info.udwSubscribeID);
    }
  }
  return rc;
}

int32_t CNetZEZE::unSubscribeZezeAlarm(uint32_t udwSubscribeID) {
  int32_t wan = 0;
  {
    CWriteLockGuard guard(m_oEventSubLock);
    auto it = m_mapEventSubInfo.find(udwSubscribeID);
    if (it == m_mapEventSubInfo.end()) {
      SDK_LOG_AS(4, "unSubscribeZezeAlarm", "unSubscribeSmart fail, udwSubscribeID:%d",
                 static_cast<int>(udwSubscribeID));
      return -1;
    }
    wan = it->second.bWanSubscribe;
    // The record goes before the request is sent, so a failed cancel is not renewed again, and a
    // second cancel of the same identity returns -1.
    m_mapEventSubInfo.erase(it);
  }
  if (wan != 1) return m_oZezeManager.unSubscribeZezeAlarm(udwSubscribeID);
  // Taken only after the block above has released m_oEventSubLock. subscibeZezeAlarm takes the two
  // locks the other way round, so holding both here could deadlock.
  std::lock_guard<std::recursive_mutex> guard(m_oSubscribeLock);
  // The permanent device-wide WAN subscription stays: it carries the
  // device's other events too.
  if (m_udwWanSubscribeMode == kWanPermanent) return 0;
  return m_oZezeManager.unSubscribeWan(static_cast<int32_t>(m_udwWanSubscribeMode), udwSubscribeID);
}

// ---- smart subscriptions ------------------------------------------------------

int32_t CNetZEZE::smartAlarmSubIDAdd(uint32_t udwSubscribeID, const tagstTALVEXSmartInfo *pstInfo) {
  if (pstInfo == nullptr) return -1;
  CWriteLockGuard guard(m_oSmartInfoLock);
  // An identity already present keeps its first record and gives -1.
  return m_mapSmartInfo.emplace(udwSubscribeID, *pstInfo).second ? 0 : -1;
}

// A null pstInfo asks only whether the identity is known. Otherwise the record is copied under the
// lock, so the caller can use it after a concurrent delete.
bool CNetZEZE::smartAlarmSubIDFind(uint32_t udwSubscribeID, tagstTALVEXSmartInfo *pstInfo) {
  CReadLockGuard guard(m_oSmartInfoLock);
  auto it = m_mapSmartInfo.find(udwSubscribeID);
  if (it == m_mapSmartInfo.end()) return false;
  if (pstInfo != nullptr) *pstInfo = it->second;
  return true;
}

int32_t CNetZEZE::smartAlarmSubIDDelete(uint32_t udwSubscribeID) {
  CWriteLockGuard guard(m_oSmartInfoLock);
  return m_mapSmartInfo.erase(udwSubscribeID) == 1 ? 0 : -1;
}

// A failed WAN request falls back to the ordinary one, and a failure of that is returned as -1
// whatever its code was.
int32_t CNetZEZE::subscribeSmart(tagstTALVEXSmartSubscribeCond *pstCond,
                                 tagstTALVEXSmartInfo *pstSmartInfo) {
  if (pstCond == nullptr || pstSmartInfo == nullptr) return kZezeInvalidParam;
  bool wan = false;
  if (getNetWorkMode() == 1) {
    // The WAN form takes the same codes as signed values.
    std::vector<int32_t> types;
    // A null list gives a count of 0 even if udwNum says otherwise, because the count below is
    // taken from the vector.
    if (pstCond->pudwSmartTypeList != nullptr) {
      types.assign(pstCond->pudwSmartTypeList, pstCond->pudwSmartTypeList + pstCond->udwNum);
    }
    tagTALVEXSmartSubscribeCond cond{static_cast<uint32_t>(types.size()), types.data()};
    wan = m_oZezeManager.subscribeWanSmart(&cond, pstSmartInfo) == 0;
  }
  if (wan) {
    pstSmartInfo->bWanSubscribe = 1;
  } else {
    if (m_oZezeManager.subscribeSmart(pstCond, pstSmartInfo) != 0) return -1;
    pstSmartInfo->bWanSubscribe = 0;
  }
  // Has to follow the setting of bWanSubscribe, as the map stores a copy and the flag in it
  // decides the route of renewal and cancel.
  smartAlarmSubIDAdd(pstSmartInfo->udwSubscribeID, pstSmartInfo);
  return 0;
}

// The caller's record supplies the identity, but the stored copy decides between WAN and LAN, so
// the caller's own bWanSubscribe does not matter here.
int32_t CNetZEZE::unSubscribeSmart(tagstTALVEXSmartInfo *pstSmartInfo) {
  if (pstSmartInfo == nullptr) return kZezeInvalidParam;
  tagstTALVEXSmartInfo stored{};
  if (!smartAlarmSubIDFind(pstSmartInfo->udwSubscribeID, &stored)) {
    SDK_LOG(4, "unSubscribeSmart fail, udwSubscribeID:%d",
            static_cast<int>(pstSmartInfo->udwSubscribeID));
    return -1;
  }
  // Removed before the request: a cancel the device refuses still ends the renewals.
  smartAlarmSubIDDelete(pstSmartInfo->udwSubscribeID);
  if (stored.bWanSubscribe == 1) return m_oZezeManager.unSubscribeWanSmart(pstSmartInfo);
  return m_oZezeManager.unSubscribeSmart(pstSmartInfo);
}

int32_t CNetZEZE::reNewSubscribeSmart() {
  // The lock is held across the renewals: a cancellation waits for them.
  CReadLockGuard guard(m_oSmartInfoLock);
  // Stays -1 when nothing is subscribed; otherwise the last renewal's result overwrites the
  // earlier ones.
  int32_t rc = -1;
  for (auto &entry : m_mapSmartInfo) {
    // The manager gets a copy, so whatever it writes cannot change the map, which is held only
    // under a read lock.
    tagstTALVEXSmartInfo info = entry.second;
    rc = info.bWanSubscribe == 1 ? m_oZezeManager.reNewWanSmart(&info)
                                 : m_oZezeManager.reNewSubscribeSmart(&info);
  }
  return rc;
}

}  // namespace ns_RirIRE
