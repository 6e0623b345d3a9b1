// Start and clean-up of the device SDK and the process-wide callbacks.
//
// TALVEX_Init and TALVEX_Cleanup keep a fixed order of services; a service
// that this build does not have yet keeps its place as a marked step, so that
// adding it later does not reorder the others.
#include <curl/curl.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "discovery/discovery_api.h"
#include "sdk/api/login_manager.h"
#include "sdk/api/talvex_cloud_calls.h"
#include "sdk/api/talvex_frame.h"
#include "sdk/api/talvex_sdk_api.h"
#include "sdk/base/address.h"
#include "sdk/base/call_deadline.h"
#include "sdk/base/login_info.h"
#include "sdk/base/thread_pool.h"
#include "sdk/http/http.h"
#include "sdk/media/dynamic_pw_thread.h"
#include "sdk/media/net_media.h"
#include "sdk/onvif/onvif_alarm_dispatch.h"
#include "sdk/service/event_server_thread.h"
#include "sdk/service/keep_alive_thread.h"
#include "sdk/service/report_threads.h"
#include "sdk/service/service_instance.h"
#include "sdk/service/zeze_alarm_listener.h"

namespace ns_RirIRE {
namespace {

constexpr int kSdkVersionMajor = 2;
constexpr int kSdkVersionMinor = 5;
constexpr const char *kSdkVersionBuild = "0.0 (Built on 20200601)";
constexpr const char *kSdkLogFile = "talvexsdk.log";
constexpr int kSdkPoolThreads = 20;
constexpr int kSdkPoolQueue = 1000;
// The widest LAN search: end - begin, so at most this plus one addresses.
constexpr uint32_t kDiscoveryMaxSpan = 2048;
// What the logouts of the logins left at clean-up may take together. A
// device that has stopped answering would otherwise hold the end of the
// program for each request's whole time-out; one not reached in time ends
// the session by its own keep-alive expiry, as after a lost network. A LAN
// device answers a logout in a few milliseconds; the rest of a window's
// close (streams, saves, the service threads) must fit beside this in a
// second on a loaded machine.
constexpr uint32_t kLeftoverLogoutMs = 300;
// The logouts that go at once: each on a thread of its own, so that a
// silent device holds only its own goodbye, not those queued behind it.
constexpr size_t kLeftoverLogoutThreads = 8;

sdk_threadpool_t *g_pSdkThreadPool = nullptr;
bool g_bCurlStarted = false;

// The discovery library's log lines go to the SDK log writer.
void DiscoveryLogToSdk(int level, int /*number*/, int module, const char *file, int line,
                       const char *function, const char *message) {
  ::ns_RirIRE::WriteLog(level, module, file, line, function, "%s", message);
}

// Releases one process-wide service; a release that reports failure is
// logged with its row's text and the clean-up goes on.
void ReleaseService(bool released, const char *failText) {
  if (!released) SDK_LOG(5, "%s", failText);
}

// Starts the discovery library when TALVEX_Init could not (its port range
// was taken, say) and the SDK is running; the library keeps an engine that
// already runs. A failure is left to the library call that follows, which
// answers -1 without an engine.
void RetryDiscoveryStart() {
  if (GetSingleObject() == nullptr) return;
  const int ret = Discovery_Init();
  if (ret != 0) SDK_LOG(4, "Discovery start fail, retcode : %d", ret);
}

uint32_t HostOrderIPv4(const char *text) {
  unsigned a = 0, b = 0, c = 0, d = 0;
  if (sscanf(text, "%u.%u.%u.%u", &a, &b, &c, &d) != 4) return 0;
  return (a << 24) | (b << 16) | (c << 8) | d;
}

// Every device logged out, all within `ms` from now: a logout that starts
// after the time ran out still frees the device, it only sends nothing.
void LogoutAllWithin(const std::vector<void *> &devices, uint32_t ms) {
  using Clock = std::chrono::steady_clock;
  const Clock::time_point end = Clock::now() + std::chrono::milliseconds(ms);
  std::atomic<size_t> next{0};
  auto work = [&] {
    for (size_t k = next++; k < devices.size(); k = next++) {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now());
      const CCallDeadline goodbye(static_cast<uint32_t>(std::max<int64_t>(0, left.count())));
      TALVEX_Logout(devices[k]);
    }
  };
  std::vector<std::thread> threads;
  const size_t helpers =
      std::min(devices.size(), kLeftoverLogoutThreads) - (devices.empty() ? 0 : 1);
  threads.reserve(helpers);
  for (size_t i = 0; i < helpers; ++i) threads.emplace_back(work);
  work();
  for (std::thread &t : threads) t.join();
}

// Logins and play sessions the caller did not end would otherwise outlive
// the registries that own them, with their streams still running on a media
// layer that is about to stop.
void EndLeftoverSessions(CSingleObject *sdk) {
  std::vector<void *> devices;
  {
    CReadLockGuard guard(sdk->m_deviceLock);
    for (auto &entry : sdk->m_mapDevice) devices.push_back(entry.first);
  }
  LogoutAllWithin(devices, kLeftoverLogoutMs);
  std::vector<CNetMedia *> sessions;
  {
    CWriteLockGuard guard(sdk->m_mediaLock);
    for (auto &entry : sdk->m_mapMedia) sessions.push_back(entry.first);
    sdk->m_mapMedia.clear();
  }
  for (CNetMedia *media : sessions) {
    media->closeStream();
    sdk->releaseMediaRef(media);
  }
}

bool ReleasePassengerFlowServer() { return CPassengerFlowServerThread::ReleaseInstance(0); }

// The services TALVEX_Cleanup releases, in its order; the row without a
// release function is the transparent-channel receiver, which the singleton
// owns. Services this build does not have yet keep their place as comments.
const CTalvexCleanupRow kCleanupRows[] = {
    {"dynamic-password thread", &CDynamicPwThread::ReleaseInstance,
     "TalVEXSDK clean up fail, Dynamic password keepalive thread not release"},
    {"ONVIF event server thread", &CEventServerThread::ReleaseInstance,
     "TalVEXSDK clean up fail, Event server thread not release"},
    {"event listen thread", &CAlarmListenThread::ReleaseInstance,
     "TalVEXSDK clean up fail, Alarm listen thread not release"},
    {"ZEZE alarm server thread", &CAlarmServerThreadZEZE_Old::ReleaseInstance,
     "TalVEXSDK clean up fail, Alarm event ZEZE server thread not release."},
    {"TMS server thread", &CTmsServerThread::ReleaseInstance,
     "TalVEXSDK clean up fail, Tms server thread not release"},
    {"passenger-flow server thread", &ReleasePassengerFlowServer,
     "TalVEXSDK clean up fail, Passenger flow server thread not release"},
    {"ZEZE exception report thread", &CExceptionReportThreadZEZE::ReleaseInstance,
     "TalVEXSDK clean up fail, Alarm event ZEZE report thread not release."},
    {"alarm report thread", &CAlarmReportThread::ReleaseInstance,
     "TalVEXSDK clean up fail, Alarm report thread not release"},
    {"event listen report thread", &CAlarmListenReportThread::ReleaseInstance,
     "TalVEXSDK clean up fail, Alarm report thread not release"},
    {"exception report thread", &CExceptionReportThread::ReleaseInstance,
     "TalVEXSDK clean up fail, exception thread not release"},
    {"re-subscribe thread", &CReSubScribeThread::ReleaseInstance,
     "TalVEXSDK clean up fail, ReSubScribe thread not release"},
    {"ZEZE alarm report thread", &CZezeAlarmReportThread::ReleaseInstance,
     "TalVEXSDK clean up fail, Alarm event ZEZE report thread not release."},
    {"transparent-channel receiver thread", nullptr, nullptr},
    {"FG alarm report thread", &CFGAlarmReportThread::ReleaseInstance,
     "TalVEXSDK clean up fail, Alarm event ZEZE report thread not release."},
    {"person alarm report thread", &CPersonAlarmReportThread::ReleaseInstance,
     "TalVEXSDK clean up fail, Alarm event ZEZE report thread not release."},
    {"structure alarm report thread", &CStructAlarmReportThread::ReleaseInstance,
     "TalVEXSDK clean up fail, Alarm event ZEZE report thread not release."},
    {"TMS report thread", &CTmsReportThread::ReleaseInstance,
     "TalVEXSDK clean up fail, Tms report thread not release"},
    {"ZEZE alarm report server thread", &CAlarmReportServerThreadZEZE::ReleaseInstance,
     "TALVEXSDK clean up fail, ZEZE Alarm report server thread not release."},
    {"ZEZE face alarm report thread", &CFaceAlarmReportThreadZEZE::ReleaseInstance,
     "TALVEXSDK clean up fail, ZEZE face alarm report thread not release."},
    {"ZEZE vehicle alarm report thread", &CVehicleAlarmReportThreadZEZE::ReleaseInstance,
     "TALVEXSDK clean up fail, ZEZE vehicle alarm repor thread not release."},
    {"ZEZE resource change report thread", &CResChangeReportThreadZEZE::ReleaseInstance,
     "TALVEXSDK clean up fail, ZEZE ResChange alarm repor thread not release."},
    {"ZEZE parking event report thread", &CParkEventReportThreadZEZE::ReleaseInstance,
     "TALVEXSDK clean up fail, ZEZE ParkEvent alarm repor thread not release."},
    {"TMS socket keep-alive thread", &CTMSSocketKeepAliveThread::ReleaseInstance,
     "TalVEXSDK clean up fail, CTMSSocketKeepAliveThread thread not release"},
    {"passenger-flow report thread", &CPassengerFlowReportThread::ReleaseInstance,
     "TalVEXSDK clean up fail, Passenger flow report thread not release"},
    {"conflagration alarm report thread", &CConflagrationAlarmReportThread::ReleaseInstance,
     "TalVEXSDK clean up fail, Conflagration alarm report thread not release"},
    {"login manager reaper thread", &ReleaseLoginManagers,
     "TalVEXSDK clean up fail, Device login manager thread thread not release."},
    {"second ZEZE alarm server thread", &CAlarmServerThreadZEZE_New::ReleaseInstance,
     "TalVEXSDK clean up fail, CAlarmServerThreadZEZE_New thread thread not release."},
    {"second ZEZE alarm report thread", &CAlarmReportThreadZEZE_New::ReleaseInstance,
     "TalVEXSDK clean up fail, CZezeAlarmReportThread_New thread thread not release."},
};

}  // namespace

std::vector<CTalvexCleanupRow> TalvexCleanupRows() {
  return std::vector<CTalvexCleanupRow>(std::begin(kCleanupRows), std::end(kCleanupRows));
}

sdk_threadpool_t *GetSdkThreadPool() { return g_pSdkThreadPool; }

}  // namespace ns_RirIRE

using namespace ns_RirIRE;

extern "C" BOOL TALVEX_Init(void) {
  SetLogPath(kSdkLogFile);
  SDK_LOG(2, "SDK Version: V%d.%d.%s", kSdkVersionMajor, kSdkVersionMinor, kSdkVersionBuild);

  CSingleObject *sdk = CreateSingleObject();
  if (sdk == nullptr) {
    SDK_LOG(5, "TalVEXSDK init failed.");
    SetTalvexLastError(kTalvexErrSdkStart);
    return FALSE;
  }
  // A successful start reads 0, whatever an earlier session left.
  sdk->setLastError(0);
  // The SDK's key pair, which every ZEZE live start hands the device, is
  // made from here on beside the start and the first login, once for the
  // process, rather than while a first live start waits for it.
  sdk->prepareSdkRsaKey();

  sdk->startKeepAliveThreads();
  sdk->startTransChanelThread();
  // Its start result is not needed: a thread that cannot start logs it.
  if (!sdk->m_keepAliveRTMP.IsRunning()) sdk->m_keepAliveRTMP.Start(true);

  sdk->m_pDynamicPwThread = CDynamicPwThread::GetInstance();
  if (sdk->m_pDynamicPwThread == nullptr) {
    SDK_LOG(5, "TalVEXSDK init fail, Dynamic password keepalive thread not start");
    SetTalvexLastError(kTalvexErrSdkStart);
    return FALSE;
  }

  sdk->m_pDevLoginMgrThread = CDevLoginMgrThread::GetInstance();

  if (g_pSdkThreadPool == nullptr) {
    g_pSdkThreadPool = sdk_threadpool_create(kSdkPoolThreads, kSdkPoolQueue);
    if (g_pSdkThreadPool == nullptr) {
      SDK_LOG(5, "TalVEXSDK init failed.");
      SetTalvexLastError(kTalvexErrSdkStart);
      return FALSE;
    }
  }
  SetSdkWorkerPool(g_pSdkThreadPool);

  if (!g_bCurlStarted) {
    g_bCurlStarted = curl_global_init(CURL_GLOBAL_ALL) == CURLE_OK;
  }

  Discovery_SetLogCallBack(&DiscoveryLogToSdk);
  // LAN search is one feature among many: the SDK starts without it, the
  // caller learns why from the last error, and the next discovery call
  // tries to start it again.
  const int discoveryRet = Discovery_Init();
  if (discoveryRet != 0) {
    SDK_LOG(5, "Discovery start fail, retcode : %d, LAN search unavailable until it starts",
            discoveryRet);
    sdk->setLastError(discoveryRet);
  }
  InstallCloudSdkCalls();
  TalvexCloudCalls().init();

  if (!CNetMedia::isInitialized()) CNetMedia::init(0);

  SDK_LOG(4, "TalVEXSDK init succeed.");
  return TRUE;
}

extern "C" BOOL TALVEX_Cleanup(void) {
  CSingleObject *sdk = GetSingleObject();
  // The threads released below are waited for; one in a request to a device
  // that has stopped answering (a keep-alive, a login) would hold the
  // clean-up for that request's whole time-out. Their requests end now;
  // this thread's own (the logouts) go on under their deadline.
  HttpEndOtherThreadsExchanges();
  // A losing login thread still running could register a late login after
  // the leftover logins are ended; the login managers go first (their row
  // below then finds nothing left).
  ReleaseLoginManagers();
  if (sdk != nullptr) EndLeftoverSessions(sdk);

  // The threads about to be released are unhooked from the singleton first,
  // so that a report made meanwhile (a keep-alive thread's, a stream fault's,
  // an alarm a pool worker is handing on) finds no thread rather than one
  // being deleted; the unhook waits for reports already under way.
  if (sdk != nullptr) sdk->unhookServiceThreads();
  for (const CTalvexCleanupRow &row : TalvexCleanupRows()) {
    if (row.release != nullptr) {
      ReleaseService(row.release(), row.failText);
    } else if (sdk != nullptr) {
      sdk->stopTransChanelThread();
    }
  }
  if (sdk != nullptr) {
    sdk->stopKeepAliveThreads();
    sdk->m_keepAliveRTMP.Stop();
  }
  TalvexCloudCalls().cleanup();
  SetSdkWorkerPool(nullptr);
  if (g_pSdkThreadPool != nullptr) {
    int ret = sdk_threadpool_destroy(g_pSdkThreadPool, kThreadPoolGraceful);
    if (ret != 0) SDK_LOG(5, "TalVEXSDK destroy threadpool failed,iRet:%d", ret);
    g_pSdkThreadPool = nullptr;
  }
  if (g_bCurlStarted) {
    curl_global_cleanup();
    g_bCurlStarted = false;
  }
  Discovery_Cleanup();
  if (CNetMedia::isInitialized()) CNetMedia::cleanup();
  DestroySingleObject();
  // Nothing of the SDK runs any more: requests may be made again.
  HttpAllowExchanges();
  SDK_LOG(4, "TalVEXSDK clean up succeed.");
  return TRUE;
}

extern "C" BOOL TALVEX_SetClientID(const char *pszClientID) {
  if (!TalvexCheckPtr(__FUNCTION__, pszClientID, "pszClientID")) return FALSE;
  CSingleObject *sdk = GetSingleObject();
  if (sdk == nullptr) {
    return TalvexFail(__FUNCTION__, kTalvexErrSdkStart, "SDK not initialised");
  }
  sdk->setClientID(pszClientID);
  std::string clientID = pszClientID;
  TalvexCloudCalls().setClientID(clientID.data());
  return TRUE;
}

extern "C" BOOL TALVEX_SetCallDeadline(uint32_t dwMilliseconds) {
  NetworkParamForUpdate().setCallDeadlineMs(dwMilliseconds);
  return TRUE;
}

extern "C" BOOL TALVEX_SetDiscoveryCallBack(fTALVEXDiscoveryCallBack cbDiscovery, void *pUserData) {
  RetryDiscoveryStart();
  const int ret = Discovery_SetDiscoveryCallBack(cbDiscovery, pUserData);
  if (ret != 0) return TalvexFail(__FUNCTION__, ret, "Fail, retcode : %d", ret);
  return TRUE;
}

extern "C" BOOL TALVEX_Discovery(const char *pszBeginIP, const char *pszEndIP) {
  if (pszBeginIP == nullptr || pszEndIP == nullptr) {
    if (pszBeginIP == nullptr) SDK_LOG(4, "Invalid param, pszBeginIP : %p", pszBeginIP);
    if (pszEndIP == nullptr) SDK_LOG(4, "Invalid param, pszEndIP : %p", pszEndIP);
    SetTalvexLastError(kTalvexErrInvalidParam);
    return FALSE;
  }
  const bool wholeLan = strcmp(pszBeginIP, "0.0.0.0") == 0 && strcmp(pszEndIP, "0.0.0.0") == 0;
  bool valid = wholeLan || (IsIPv4Address(pszBeginIP) && IsIPv4Address(pszEndIP));
  if (valid && !wholeLan) {
    const uint32_t begin = HostOrderIPv4(pszBeginIP);
    const uint32_t end = HostOrderIPv4(pszEndIP);
    valid = end >= begin && end - begin <= kDiscoveryMaxSpan;
  }
  if (!valid) {
    return TalvexInvalidParam(__FUNCTION__, "Invalid param, Begin IP : %s, End IP : %s", pszBeginIP,
                              pszEndIP);
  }
  const uint32_t begin = wholeLan ? 0 : HostOrderIPv4(pszBeginIP);
  const uint32_t end = wholeLan ? 0 : HostOrderIPv4(pszEndIP);
  RetryDiscoveryStart();
  const int ret = Discovery_Probe(begin, end);
  if (ret == 0) return TRUE;
  return TalvexFail(__FUNCTION__, ret, "Discovery fail, retcode : %d, Begin IP : %s, End IP : %s",
                    ret, pszBeginIP, pszEndIP);
}

extern "C" BOOL TALVEX_SetAlarmCallBack(void *lpUserID, TALVEX_AlarmMessCallBack cbAlarm,
                                        void *pUserData) {
  if (!TalvexCheckPtr(__FUNCTION__, lpUserID, "lpUserID")) return FALSE;
  CTalvexDeviceGuard device(lpUserID, __FUNCTION__);
  if (!device) return FALSE;
  CEventServerThread::setNotifyCallBack(&EventAlarmMessCallBack_PF);
  CSingleObject *sdk = GetSingleObject();
  if (sdk->m_pAlarmReportThread.load() == nullptr) {
    // GetInstance creates and starts the thread under its own lock and
    // hands every caller the same one; the store publishes it whole to the
    // report paths that may already be looking.
    CAlarmReportThread *thread = CAlarmReportThread::GetInstance();
    if (thread == nullptr) {
      SDK_LOG(5, "Alarm report thread not start");
      return FALSE;
    }
    sdk->m_pAlarmReportThread.store(thread);
  }
  device->setAlarmCallBack(cbAlarm, pUserData);
  return TRUE;
}

extern "C" BOOL TALVEX_SetAlarmCallBack_V30(void *lpUserID, TALVEX_AlarmMessCallBack_V30 cbAlarm,
                                            void *pUserData) {
  if (!TalvexCheckPtr(__FUNCTION__, lpUserID, "lpUserID")) return FALSE;
  CTalvexDeviceGuard device(lpUserID, __FUNCTION__);
  if (!device) return FALSE;
  const int32_t ret = device->setAlarmCBFunc_V30(cbAlarm, pUserData);
  device.release();
  if (ret != 0)
    return TalvexFail(__FUNCTION__, ret, "Set alarm callback V30 fail, retcode : %d, userID : %p",
                      ret, lpUserID);
  return TRUE;
}

extern "C" BOOL TALVEX_SetExceptionCallBack(TALVEX_ExceptionCallBack cbException, void *pUserData) {
  CSingleObject *sdk = GetSingleObject();
  if (sdk == nullptr) {
    return TalvexFail(__FUNCTION__, kTalvexErrSdkStart, "SDK not initialised");
  }
  if (sdk->m_pExceptionReportThread.load() == nullptr) {
    // As for the alarm report thread: created once, published whole.
    CExceptionReportThread *thread = CExceptionReportThread::GetInstance();
    if (thread == nullptr) {
      SDK_LOG(5, "Exception thread not start");
      return FALSE;
    }
    sdk->m_pExceptionReportThread.store(thread);
  }
  sdk->setExceptionCallBack(cbException, pUserData);
  return TRUE;
}

extern "C" BOOL TALVEX_SetSwitchTurnCallBack(fTALVEXSwitchTurnCallBack cbSwitchTurn,
                                             void *pUserData) {
  CSingleObject *sdk = GetSingleObject();
  if (sdk == nullptr) {
    return TalvexFail(__FUNCTION__, kTalvexErrSdkStart, "SDK not initialised");
  }
  sdk->setSwitchTurnCallBack(cbSwitchTurn, pUserData);
  return TRUE;
}
