// CNetZEZE: the device object of a device logged in over ZEZE. Nearly every
// operation goes to its ZEZE manager (what each slot does is chosen in
// sdk/zeze/catalogue/dispositions.tsv; the plain forwards, the manager and
// the bodies the ONVIF object shares are in CZezeDeviceObject); the session,
// the channel lists, the login data and the device-state operations are its
// own.
#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <string>

#include "sdk/records/net_zeze_records.h"
#include "sdk/records/talvex_display_records.h"
#include "sdk/records/talvex_smart_subscription_records.h"
#include "sdk/device/event_subscription_info.h"
#include "sdk/zeze/zeze_device_object.h"

namespace ns_RirIRE {

class CNetZEZE : public CZezeDeviceObject {
 public:
  CNetZEZE();
  ~CNetZEZE() override;

#include "gen/sdk/zeze/catalogue/net_zeze_ops.inc"

  // Runs `use` with the query registered under `pFindHandle` (null when none)
  // while the find-handle lock is held for reading, so that a concurrent
  // eraseFindHandle or clearFindHandles waits until the use is over.
  // getFindHandle's pointer is only safe while the caller itself keeps the
  // handle from being closed.
  // The device-wide subscription is on the WAN alarm connection.
  bool isWanSubscribed();

  // The smart subscriptions recorded by identity. Add: -1 when the identity
  // is recorded already (the first record stays). Find: true when recorded,
  // the record copied out when `pstInfo` is given. Delete: -1 when not
  // recorded.
  int32_t smartAlarmSubIDAdd(uint32_t udwSubscribeID, const tagstTALVEXSmartInfo *pstInfo);
  bool smartAlarmSubIDFind(uint32_t udwSubscribeID, tagstTALVEXSmartInfo *pstInfo);
  int32_t smartAlarmSubIDDelete(uint32_t udwSubscribeID);

  template <class Use>
  void useFindHandleQuery(void *pFindHandle, Use &&use) {
    CReadLockGuard guard(m_oFindHandleLock);
    auto it = m_mapFindHandle.find(pFindHandle);
    use(it == m_mapFindHandle.end() ? nullptr : it->second);
  }

 private:
  struct CallBack {
    void *fn = nullptr;
    void *user = nullptr;
  };
  // Device-state values and callbacks (one lock; never held with another).
  JRWLock m_oLock;
  CallBack m_aCallBacks[16];  // 0 alarm, 1-2 events 2-3, 3 V30, 4.. events, 10-11 person
  int32_t m_dwWanAlarmFailCount = 0;
  int32_t m_dwKeepAliveFailCount = 0;
  int32_t m_dwDevFlag = 0;
  int32_t m_dwDevValue = 0;
  int32_t m_dwReportMode = 0;  // 1: the device sees us at another address
  int16_t m_wCloudHttpPort = 0;
  int32_t m_dwCloudHttpPort = 0;
  int32_t m_dwCloudRtspPort = 0;
  int32_t m_dwLoginMode = 0;
  bool m_bCloudLogin = false;
  void *m_pLoginContext = nullptr;
  std::string m_strKeepAliveData;  // device status code of the last keep-alive
  std::string m_strNatIP;
  std::string m_strCloudDevID;

  // The device-wide event subscription. One lock serialises subscribing,
  // renewing and cancelling: the caller's thread, the keep-alive thread and
  // the re-subscribe thread all reach these, and a renewal must not run
  // between a cancellation and the subscription that replaces it. Recursive:
  // the alarm-callback registration cancels and subscribes under it. The LAN
  // subscription's ID is the system family's.
  std::recursive_mutex m_oSubscribeLock;
  bool m_bSubscribed = false;
  bool m_bWanSubscribed = false;
  bool m_bLanSubscribed = false;
  uint32_t m_udwWanSubscribeID = 0;
  uint32_t m_udwWanSubscribeMode = 0;  // 2 ordinary (600 s), 1 permanent
  uint32_t m_udwWanSubscribeType = 0;

  // People-library subscriptions by their identity.
  JRWLock m_oEventSubLock;
  std::map<uint32_t, CEventSubscriptionInfo> m_mapEventSubInfo;

  // Smart subscriptions by their identity.
  JRWLock m_oSmartInfoLock;
  std::map<uint32_t, tagstTALVEXSmartInfo> m_mapSmartInfo;

  // Find handles; the map does not own what it names until it deletes it.
  JRWLock m_oFindHandleLock;
  std::map<void *, CBaseQuery *> m_mapFindHandle;

  // The last dynamic password and the serial number (the password's inputs
  // are the base's).
  JRWLock m_oCloudLock;
  std::string m_strDynamicPasswd;
  std::string m_strDevSN;

  // The cloud account a device reached through the cloud belongs to, and
  // what the cloud slots (net_zeze_media.cpp) send with it.
  JRWLock m_oCloudUserLock;
  void *m_lpCloudUserID = nullptr;
  std::string m_strCloudDevName;
  std::string m_strCloudSrvUrl;
  int32_t m_dwCloudStreamMode = 0;
};

}  // namespace ns_RirIRE
