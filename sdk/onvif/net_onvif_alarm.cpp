// Alarm delivery of the ONVIF device object: the callback pairs, the alarm
// wiring of one device, the ZEZE alarm subscriptions (LAN and WAN), the V40
// subscription, pulled alarms and the login changes pushed to the managers.
#include <algorithm>
#include <chrono>
#include <cstring>
#include <list>
#include <vector>

#include "sdk/base/address.h"
#include "sdk/base/log.h"
#include "sdk/core/single_object.h"
#include "sdk/onvif/events_onvif.h"
#include "sdk/onvif/net_onvif.h"
#include "sdk/onvif/onvif_alarm_dispatch.h"
#include "sdk/records/talvex_records.h"
#include "sdk/records/talvex_security_records.h"
#include "sdk/service/event_server_thread.h"
#include "sdk/service/keep_alive_thread.h"
#include "sdk/service/report_threads.h"
#include "sdk/service/zeze_alarm_listener.h"
#include "sdk/zeze/zeze_alarm_dispatch.h"

namespace ns_RirIRE {

namespace {

constexpr int32_t kErrServiceNotStarted = 207;
constexpr int32_t kErrBindNotify = 24;
constexpr int32_t kWanPermanentMode = 1;
constexpr int32_t kWanTimedMode = 2;
constexpr uint32_t kWanPermanentType = 7;
constexpr int32_t kWanRenewFailLimit = 2;
constexpr int32_t kExceptionWanResubscribed = 0x8001;
// Pulled alarms fill at most this many records per call.
constexpr int32_t kMaxPulledAlarms = 1024;
// The event pull of a device without pushed subscriptions: seconds the
// device may hold a pull, messages taken per pull, the life asked for at a
// renewal, and the pause after a failed round.
constexpr int32_t kPullEventWaitSeconds = 5;
constexpr int32_t kPullEventLimit = 64;
constexpr int32_t kPullPointAskSeconds = 60;
constexpr int kPullEventRetrySeconds = 5;

int64_t steadyNowUs() {
  return std::chrono::duration_cast<std::chrono::microseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

enum CallBackIndex {
  kCbV30 = 0,
  kCbAlarm,
  kCbV2,
  kCbEvent3,
  kCbEvent4,
  kCbEvent5,
  kCbEvent6,
  kCbEvent7,
  kCbEvent8,
  kCbEvent9,
  kCbPersonVerify,
  kCbPerson,
  kCbEvent10,
  kCbEvent13,
  kCbEvent14,
  kCbEvent15,
};

}  // namespace

// ---- callback pairs --------------------------------------------------------------

void CNetOnvif::storeCallBack(int index, void *fn, void *user) {
  CWriteLockGuard guard(m_callBackLock);
  m_aCallBacks[index].fn = fn;
  m_aCallBacks[index].user = user;
}

void *CNetOnvif::callBackAt(int index) {
  CReadLockGuard guard(m_callBackLock);
  return m_aCallBacks[index].fn;
}

void *CNetOnvif::callBackUserAt(int index) {
  CReadLockGuard guard(m_callBackLock);
  return m_aCallBacks[index].user;
}

#define TALVEX_ONVIF_CALLBACK_PAIR(SET, GET, USER, TYPE, INDEX)               \
  void CNetOnvif::SET(TYPE pfnCallBack, void *pUserData) {                    \
    storeCallBack(INDEX, reinterpret_cast<void *>(pfnCallBack), pUserData);   \
  }                                                                           \
  TYPE CNetOnvif::GET() { return reinterpret_cast<TYPE>(callBackAt(INDEX)); } \
  void *CNetOnvif::USER() { return callBackUserAt(INDEX); }

TALVEX_ONVIF_CALLBACK_PAIR(setAlarmCallBack, getAlarmCallBack, getAlarmUserData,
                           TALVEXAlarmCallBack, kCbAlarm)
TALVEX_ONVIF_CALLBACK_PAIR(setEventCallBack2, getEventCallBack2, getEventUserData2,
                           TALVEXAlarmCallBackV2, kCbV2)
TALVEX_ONVIF_CALLBACK_PAIR(setEventCallBack3, getEventCallBack3, getEventUserData3,
                           TALVEXEventCallBack, kCbEvent3)
TALVEX_ONVIF_CALLBACK_PAIR(setEventCallBack4, getEventCallBack4, getEventUserData4,
                           TALVEXEventCallBack, kCbEvent4)
TALVEX_ONVIF_CALLBACK_PAIR(setEventCallBack5, getEventCallBack5, getEventUserData5,
                           TALVEXEventCallBack, kCbEvent5)
TALVEX_ONVIF_CALLBACK_PAIR(setEventCallBack6, getEventCallBack6, getEventUserData6,
                           TALVEXEventCallBack, kCbEvent6)
TALVEX_ONVIF_CALLBACK_PAIR(setEventCallBack7, getEventCallBack7, getEventUserData7,
                           TALVEXEventCallBack, kCbEvent7)
TALVEX_ONVIF_CALLBACK_PAIR(setEventCallBack8, getEventCallBack8, getEventUserData8,
                           TALVEXEventCallBack, kCbEvent8)
TALVEX_ONVIF_CALLBACK_PAIR(setEventCallBack9, getEventCallBack9, getEventUserData9,
                           TALVEXEventCallBack, kCbEvent9)
TALVEX_ONVIF_CALLBACK_PAIR(setEventCallBack10, getEventCallBack10, getEventUserData10,
                           TALVEXEventCallBack, kCbEvent10)
TALVEX_ONVIF_CALLBACK_PAIR(setPersonVerifyCallBack, getPersonVerifyCallBack,
                           getPersonVerifyUserData, TALVEXPersonVerifyCallBack, kCbPersonVerify)
TALVEX_ONVIF_CALLBACK_PAIR(setPersonCallBack, getPersonCallBack, getPersonUserData,
                           TALVEXPersonCallBack, kCbPerson)
TALVEX_ONVIF_CALLBACK_PAIR(setEventCallBack13, getEventCallBack13, getEventUserData13,
                           TALVEXEventCallBack, kCbEvent13)
TALVEX_ONVIF_CALLBACK_PAIR(setEventCallBack14, getEventCallBack14, getEventUserData14,
                           TALVEXEventCallBack, kCbEvent14)
TALVEX_ONVIF_CALLBACK_PAIR(setEventCallBack15, getEventCallBack15, getEventUserData15,
                           TALVEXEventCallBack, kCbEvent15)
#undef TALVEX_ONVIF_CALLBACK_PAIR

TALVEXAlarmCallBackV30 CNetOnvif::getAlarmCBFunc_V30() {
  return reinterpret_cast<TALVEXAlarmCallBackV30>(callBackAt(kCbV30));
}

void *CNetOnvif::getAlarmCBUserData_V30() { return callBackUserAt(kCbV30); }

// ---- alarm wiring of the device --------------------------------------------------

int32_t CNetOnvif::setAlarmCBFunc_V30(TALVEXAlarmCallBackV30 pfnCallBack, void *pUserData) {
  CSingleObject *sdk = GetSingleObject();
  if (sdk == nullptr) return kErrServiceNotStarted;
  // Both servers are asked every time: one that stopped on a failed wait is
  // started again here.
  sdk->m_pEventServerThread = CEventServerThread::GetInstance();
  if (sdk->m_pEventServerThread.load() == nullptr) {
    SDK_LOG(4, "Alarm event server thread not start.");
    return kErrServiceNotStarted;
  }
  CEventServerThread::setNotifyCallBack(&EventAlarmMessCallBack_PF);
  sdk->m_pAlarmServerThreadZEZE = CAlarmServerThreadZEZE_Old::GetInstance();
  if (sdk->m_pAlarmServerThreadZEZE.load() == nullptr) {
    SDK_LOG(4, "ZEZE Alarm server thread not start");
  }
  if (sdk->m_pZezeAlarmReportThread.load() == nullptr) {
    CZezeAlarmReportThread *thread = CZezeAlarmReportThread::GetInstance();
    if (thread == nullptr) {
      SDK_LOG(4, "ZEZE Alarm report thread not start");
    } else {
      sdk->m_pZezeAlarmReportThread.store(thread);
    }
  }
  if (sdk->m_pAlarmReportThread.load() == nullptr) {
    CAlarmReportThread *thread = CAlarmReportThread::GetInstance();
    if (thread == nullptr) {
      SDK_LOG(4, "Alarm report thread not start");
      return kErrServiceNotStarted;
    }
    sdk->m_pAlarmReportThread.store(thread);
  }
  if (pfnCallBack != nullptr) {
    (void)getNatIPAddr();  // settles the report path
    (void)unSubscribe();
    CWanAlarm::setAlarmEventCallBack_30(&AlarmMsgCallBack_PF_ZEZE_V30);
    const int32_t ret = subscribe(0);
    if (ret != 0) {
      // Many devices hand out events only at a pull point.
      const int32_t pulled = startPullEvents();
      if (pulled != 0) {
        SDK_LOG(4, "Bind notify fail, retcode : %d, pull point : %d, userID : %p", ret, pulled,
                static_cast<void *>(this));
        return kErrBindNotify;
      }
      SDK_LOG(4, "Subscribe refused, retcode : %d, events pulled instead, %s", ret,
              logContext().c_str());
    } else {
      // Pushed now: a pull from before would hand out every event twice.
      stopPullEvents();
    }
    if (sdk->m_pReSubScribeThread.load() == nullptr) {
      sdk->m_pReSubScribeThread = CReSubScribeThread::GetInstance();
      if (sdk->m_pReSubScribeThread.load() == nullptr) {
        SDK_LOG(4, "ReSubScribe thread thread not start.");
        return kErrServiceNotStarted;
      }
    }
    sdk->addSubScribeDevice(this);
  } else {
    stopPullEvents();
    (void)releasePullPoint();
    const int32_t ret = unSubscribe();
    if (ret != 0) {
      SDK_LOG(4, "Unbind notify fail, retcode : %d, userID : %p", ret, static_cast<void *>(this));
      return ret;
    }
    sdk->deleteSubScribeDevice(this);
  }
  storeCallBack(kCbV30, reinterpret_cast<void *>(pfnCallBack), pUserData);
  return 0;
}

// ---- ZEZE alarm subscriptions ----------------------------------------------------

std::map<uint32_t, CEventSubscriptionInfo> CNetOnvif::getEventSubscriptions() {
  CReadLockGuard guard(m_eventSubscriptionLock);
  return m_mapEventSubscriptions;
}

void CNetOnvif::insertEventSubscription(const CEventSubscriptionInfo &info) {
  CWriteLockGuard guard(m_eventSubscriptionLock);
  m_mapEventSubscriptions.emplace(info.udwSubscribeID, info);
}

int32_t CNetOnvif::subscibeZezeAlarm(tagstTALVEXZezeSubscribeCond *pstCond,
                                     uint32_t *pudwSubscribeID) {
  if (pstCond == nullptr || pudwSubscribeID == nullptr) return 102;
  if (m_dwNetWorkModeClient == 1) {
    uint32_t id = *pudwSubscribeID;
    const int32_t ret = m_oZezeManager.subscribeWan(pstCond->udwType, kWanTimedMode, &id);
    if (ret == 1) return 1;
    CEventSubscriptionInfo info;
    info.bWanSubscribe = 1;
    info.udwType = pstCond->udwType;
    if (ret == 0) {
      *pudwSubscribeID = id;
      m_dwWanSubscribeState = kWanTimedMode;
      info.udwWanSubscribeMode = kWanTimedMode;
      info.udwSubscribeID = id;
      insertEventSubscription(info);
      SDK_LOG(4, "Subscribe Success, retcode : %d, %s", 0,
              logContext("ReportMode", m_dwNetWorkModeClient.load()).c_str());
      return 0;
    }
    if (m_dwWanSubscribeState == kWanPermanentMode) return 0;
    uint32_t permanentID = 0;
    if (m_oZezeManager.subscribeWan(kWanPermanentType, kWanPermanentMode, &permanentID) == 0) {
      // The entry is keyed by the ID the device gave, which the caller gets
      // back, so that renewals and the unsubscription address this one.
      m_dwWanSubscribeID = static_cast<int32_t>(permanentID);
      m_dwWanSubscribeState = kWanPermanentMode;
      *pudwSubscribeID = permanentID;
      info.udwWanSubscribeMode = kWanPermanentMode;
      info.udwSubscribeID = permanentID;
      insertEventSubscription(info);
      SDK_LOG(4, "Subscribe Success, retcode : %d, %s", 0,
              logContext("ReportMode", m_dwNetWorkModeClient.load()).c_str());
      return 0;
    }
  }
  tagstTALVEXEventSubscribeResult result{};
  result.udwSubscribeID = *pudwSubscribeID;
  const int32_t ret = m_oZezeManager.subscibeZezeAlarm(pstCond, &result);
  if (ret != 0) return ret;
  *pudwSubscribeID = result.udwSubscribeID;
  CEventSubscriptionInfo info;
  info.bWanSubscribe = 0;
  info.udwSubscribeID = result.udwSubscribeID;
  info.udwType = pstCond->udwType;
  insertEventSubscription(info);
  return 0;
}

// Third failed renewal in a row: drop the WAN subscription and make it anew
// under a new ID. 0 or the new subscription's code.
int32_t CNetOnvif::replaceWanSubscription(CEventSubscriptionInfo &entry) {
  const int32_t mode = static_cast<int32_t>(entry.udwWanSubscribeMode);
  (void)m_oZezeManager.unSubscribeWan(mode, entry.udwSubscribeID);
  SDK_LOG(4, "wanUnSubscribe, Type:%d, SubID:%d", static_cast<int>(entry.udwType),
          static_cast<int>(entry.udwSubscribeID));
  uint32_t newID = 0;
  const int32_t ret = m_oZezeManager.subscribeWan(entry.udwType, mode, &newID);
  if (ret != 0) return ret;
  SDK_LOG(4, "wanSubscribe success, Type:%d, SubID:%d", static_cast<int>(entry.udwType),
          static_cast<int>(newID));
  CEventSubscriptionInfo fresh = entry;
  fresh.udwSubscribeID = newID;
  fresh.dwRenewFailCount = 0;
  CWriteLockGuard guard(m_eventSubscriptionLock);
  // The old entry goes first, so that a device handing out the same ID
  // again still leaves the fresh entry.
  m_mapEventSubscriptions.erase(entry.udwSubscribeID);
  m_mapEventSubscriptions[newID] = fresh;
  CSingleObject *sdk = GetSingleObject();
  if (sdk != nullptr) {
    TALVEX_EXCEPTION_OUTPUT_INFO_S output{};
    output.dwParam[0] = static_cast<int32_t>(entry.udwSubscribeID);
    output.dwParam[1] = static_cast<int32_t>(newID);
    output.dwParam[2] = static_cast<int32_t>(entry.udwType);
    sdk->reportException(this, kExceptionWanResubscribed, &output);
  }
  return 0;
}

int32_t CNetOnvif::reNewZezeAlarm() {
  const std::map<uint32_t, CEventSubscriptionInfo> copy = getEventSubscriptions();
  int32_t ret = -1;
  for (const auto &item : copy) {
    CEventSubscriptionInfo entry = item.second;
    if (entry.bWanSubscribe != 1) {
      ret = m_oZezeManager.reNewZezeAlarm(entry.udwSubscribeID);
      continue;
    }
    ret = m_oZezeManager.reNewWan(static_cast<int32_t>(entry.udwWanSubscribeMode),
                                  entry.udwSubscribeID);
    {
      CWriteLockGuard guard(m_eventSubscriptionLock);
      auto live = m_mapEventSubscriptions.find(entry.udwSubscribeID);
      if (ret == 0) {
        if (live != m_mapEventSubscriptions.end()) live->second.dwRenewFailCount = 0;
      } else {
        ++entry.dwRenewFailCount;
        if (live != m_mapEventSubscriptions.end()) ++live->second.dwRenewFailCount;
      }
    }
    if (ret == 0) continue;
    SDK_LOG(4, "wanReNew fail, Type:%d, SubID:%d", static_cast<int>(entry.udwType),
            static_cast<int>(entry.udwSubscribeID));
    if (entry.dwRenewFailCount > kWanRenewFailLimit) ret = replaceWanSubscription(entry);
  }
  return ret;
}

int32_t CNetOnvif::unSubscribeZezeAlarm(uint32_t udwSubscribeID) {
  CEventSubscriptionInfo entry;
  {
    CWriteLockGuard guard(m_eventSubscriptionLock);
    auto it = m_mapEventSubscriptions.find(udwSubscribeID);
    if (it == m_mapEventSubscriptions.end()) {
      SDK_LOG(4, "unSubscribeZezeAlarm fail, udwSubscribeID:%d", static_cast<int>(udwSubscribeID));
      return -1;
    }
    entry = it->second;
    m_mapEventSubscriptions.erase(it);
  }
  if (entry.bWanSubscribe == 1) {
    return m_oZezeManager.unSubscribeWan(static_cast<int32_t>(entry.udwWanSubscribeMode),
                                         udwSubscribeID);
  }
  return m_oZezeManager.unSubscribeZezeAlarm(udwSubscribeID);
}

// ---- the V40 subscription ----------------------------------------------------------

int32_t CNetOnvif::subscibeZezeAlarmV40(uint32_t *pudwType, void *pstResult) {
  const int32_t ret = m_oZezeManager.subscibeZezeAlarmV40(pudwType, pstResult);
  if (ret != 0) {
    SDK_LOG(4, "subscibeZezeAlarmV40 fail, Type:%d",
            pudwType != nullptr ? static_cast<int>(*pudwType) : -1);
    return ret;
  }
  m_bZezeAlarmV40Subscribed = true;
  return 0;
}

int32_t CNetOnvif::reNewZezeAlarmV40() {
  if (!m_bZezeAlarmV40Subscribed) return 0;
  return m_oZezeManager.reNewZezeAlarmV40();
}

int32_t CNetOnvif::unSubscribeZezeAlarmV40(uint32_t udwID) {
  const int32_t ret = m_oZezeManager.unSubscribeZezeAlarmV40(udwID);
  if (ret != 0) {
    SDK_LOG(4, "unSubscribeZezeAlarmV40 fail, udwID:%d", static_cast<int>(udwID));
    return ret;
  }
  m_bZezeAlarmV40Subscribed = false;
  return 0;
}

// ---- pulled alarms -------------------------------------------------------------------

int32_t CNetOnvif::pullAlarm(int32_t dwWaitSeconds, int32_t *pdwCount,
                             tagTALVEXAlarmInfo *pstAlarmInfo) {
  if (pdwCount == nullptr || pstAlarmInfo == nullptr || *pdwCount < 0) return 102;
  const int32_t wanted = std::min(*pdwCount, kMaxPulledAlarms);
  std::vector<COnvifPullEntry> entries(static_cast<size_t>(wanted));
  std::list<std::string> texts;
  int32_t count = wanted;
  int32_t ret = 0;
  {
    // Devices allow few pull points: one is made per device and kept while
    // pulls on it succeed; a failed pull on a kept one gets a new one once.
    std::lock_guard<std::mutex> guard(m_pullPointLock);
    for (int attempt = 0; attempt < 2; ++attempt) {
      const bool reused = m_bPullPointHeld;
      if (!m_bPullPointHeld) {
        ret = m_onvifManager.createPullPointSub();
        if (ret != 0) {
          SDK_LOG(4, "Pull alarm. Create pull point sub fail, retcode : %d, %s", ret,
                  logContext().c_str());
          return ret;
        }
        m_bPullPointHeld = true;
      }
      count = wanted;
      texts.clear();
      ret = m_onvifManager.pullMessages(dwWaitSeconds, count, entries.data(), texts);
      if (ret == 0) break;
      m_bPullPointHeld = false;
      if (!reused) break;
    }
  }
  if (ret != 0) {
    SDK_LOG(4, "Pull alarm. Pull message fail, retcode : %d, %s", ret, logContext().c_str());
    return ret;
  }
  const uint32_t type = getLoginInfo().m_dwDeviceType;
  const bool recorder =
      type == static_cast<uint32_t>(kTypeRecorder) || type == static_cast<uint32_t>(kTypeRecorder2);
  auto text = texts.begin();
  for (int32_t i = 0; i < count; ++i) {
    pstAlarmInfo[i].dwAlarmType = static_cast<uint32_t>(entries[i].alarmType);
    pstAlarmInfo[i].dwChannel = 0;
    if (recorder && text != texts.end()) {
      const int32_t channel = SafeAtoi(text->c_str());
      pstAlarmInfo[i].dwChannel = channel > 0 ? static_cast<uint32_t>(channel) : 0;
      ++text;
    }
  }
  *pdwCount = count;
  return 0;
}

int32_t CNetOnvif::pullEventsOnce() {
  std::lock_guard<std::mutex> guard(m_pullPointLock);
  if (!m_bPullPointHeld) {
    const int32_t ret = m_onvifManager.createPullPointSub();
    if (ret != 0) return ret;
    m_bPullPointHeld = true;
    m_pullPointMarkUs = steadyNowUs();
  }
  // Renewed while a whole pull still fits in what is left of its life, so
  // that the device never drops it between two pulls.
  const int64_t life = m_onvifManager.pullPointLife();
  if (life >= 0) {
    const int64_t leftUs = life * 1000000 - (steadyNowUs() - m_pullPointMarkUs);
    if (leftUs <= static_cast<int64_t>(kPullEventWaitSeconds + kPullGraceSeconds) * 1000000) {
      const int32_t ret = m_onvifManager.renewPullPoint(kPullPointAskSeconds);
      if (ret != 0) {
        // Gone or not renewable: the next round makes a new one.
        m_bPullPointHeld = false;
        return ret;
      }
      m_pullPointMarkUs = steadyNowUs();
    }
  }
  std::vector<COnvifPulledEvent> events;
  const int32_t ret = m_onvifManager.pullEvents(kPullEventWaitSeconds, kPullEventLimit, events);
  if (ret != 0) {
    m_bPullPointHeld = false;
    return ret;
  }
  m_pullPointMarkUs = steadyNowUs();
  for (const COnvifPulledEvent &event : events) {
    ReportPulledAlarm(this, event.alarm, event.name, event.source);
  }
  return 0;
}

void CNetOnvif::pullEventLoop() {
  std::unique_lock<std::mutex> lock(m_pullEventLock);
  while (!m_bPullEventStop) {
    lock.unlock();
    const int32_t ret = pullEventsOnce();
    lock.lock();
    if (ret == 0 || m_bPullEventStop) continue;
    SDK_LOG(4, "Pull events fail, retcode : %d, %s", ret, logContext().c_str());
    m_pullEventWake.wait_for(lock, std::chrono::seconds(kPullEventRetrySeconds),
                             [this] { return m_bPullEventStop; });
  }
}

int32_t CNetOnvif::startPullEvents() {
  std::lock_guard<std::mutex> lock(m_pullEventLock);
  if (m_pullEventThread.joinable()) return 0;
  // The first pull point is made here, so that a device that has none
  // fails the registration.
  {
    std::lock_guard<std::mutex> guard(m_pullPointLock);
    if (!m_bPullPointHeld) {
      const int32_t ret = m_onvifManager.createPullPointSub();
      if (ret != 0) return ret;
      m_bPullPointHeld = true;
      m_pullPointMarkUs = steadyNowUs();
    }
  }
  m_bPullEventStop = false;
  m_pullEventThread = std::thread([this] { pullEventLoop(); });
  return 0;
}

void CNetOnvif::stopPullEvents() {
  std::thread thread;
  {
    std::lock_guard<std::mutex> lock(m_pullEventLock);
    if (!m_pullEventThread.joinable()) return;
    m_bPullEventStop = true;
    thread = std::move(m_pullEventThread);
  }
  m_pullEventWake.notify_all();
  // A pull in flight ends within the wait the device was given.
  thread.join();
}

int32_t CNetOnvif::releasePullPoint() {
  std::lock_guard<std::mutex> guard(m_pullPointLock);
  if (!m_bPullPointHeld) return 0;
  m_bPullPointHeld = false;
  return m_onvifManager.unSubscribePullPoint();
}

// ---- login changes -------------------------------------------------------------------

int32_t CNetOnvif::modifyUser(tagTALVEXUserModifyInfo *pstModifyInfo) {
  if (pstModifyInfo == nullptr) return 102;
  const int32_t ret = m_oZezeManager.modifyUser(pstModifyInfo);
  if (ret != 0) return ret;
  if (pstModifyInfo->bIsModifyPassword && !pstModifyInfo->bIsModifyOtherUser) {
    CWriteLockGuard guard(m_oLoginInfoLock);
    m_oLoginInfo.m_strPassword = pstModifyInfo->szNewPassword;
    m_oZezeManager.setLoginInfo(m_oLoginInfo);
    m_onvifManager.setLoginInfo(m_oLoginInfo);
  }
  return 0;
}

int32_t CNetOnvif::modifyPassword(tagTALVEXUserPasswordInfo *pstPasswordInfo) {
  if (pstPasswordInfo == nullptr) return 102;
  const int32_t ret = m_oZezeManager.modifyPassword(pstPasswordInfo);
  if (ret != 0) return ret;
  const std::string password(
      pstPasswordInfo->szNewPassword,
      strnlen(pstPasswordInfo->szNewPassword, sizeof pstPasswordInfo->szNewPassword));
  // Every holder keeps its own copy; the object's own one changes too, so
  // that a later login-information fan-out does not bring the old
  // password back.
  CWriteLockGuard guard(m_oLoginInfoLock);
  m_oLoginInfo.m_strPassword = password;
  CLoginInfo zeze = m_oZezeManager.getLoginInfo();
  zeze.m_strPassword = password;
  m_oZezeManager.setLoginInfo(zeze);
  CLoginInfo onvif = m_onvifManager.getLoginInfo();
  onvif.m_strPassword = password;
  m_onvifManager.setLoginInfo(onvif);
  return 0;
}

int32_t CNetOnvif::setDeviceType(int32_t dwDeviceType) {
  CWriteLockGuard guard(m_oLoginInfoLock);
  CLoginInfo zeze = m_oZezeManager.getLoginInfo();
  zeze.m_dwDeviceType = static_cast<uint32_t>(dwDeviceType);
  m_oLoginInfo.m_dwDeviceType = static_cast<uint32_t>(dwDeviceType);
  m_oZezeManager.setLoginInfo(zeze);
  return 0;
}

}  // namespace ns_RirIRE
