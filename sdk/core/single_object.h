// The device SDK's process-wide state: the registries that turn the flat
// interface's opaque handles into objects, the last error, the service
// threads and the keep-alive set. Created by TALVEX_Init, destroyed by
// TALVEX_Cleanup.
//
// Registries are public: the login, logout, media and cloud login functions
// insert and erase directly, each under that registry's own write lock. Where
// two registry locks are held, the find-handle lock comes before the device
// lock.
#pragma once

#include <mbedtls/rsa.h>

#include <atomic>
#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "sdk/base/ref_object.h"
#include "sdk/base/thread.h"
#include "sdk/core/keep_alive_threads.h"
#include "sdk/service/keep_alive_thread.h"
#include "sdk/service/report_threads.h"

struct tagTALVEXDevLoginCBInfo;

namespace ns_RirIRE {

class CZevAdoice;
class CNetMedia;
class CNetTransChanel;
class CNetTransChanelRevThread;
class CDynamicPwThread;
class CEventServerThread;
class CAlarmServerThreadZEZE_Old;
class CDevLoginMgrThread;
class CLoginManager;
class CCloudDevInfo;

// Called by the P2P login threads when a cloud connection changes its path:
// (new login handle or null, the switch-over record, user data).
using fSwitchTurnCallBack = void (*)(void *lpUserID, tagTALVEXDevLoginCBInfo *info, void *userData);

constexpr int kKeepAliveThreadCount = 10;
// Result of a forwarding operation whose service thread does not exist.
constexpr int kErrThreadNotExist = 101;

class CSingleObject {
 public:
  CSingleObject();
  ~CSingleObject();
  CSingleObject(const CSingleObject &) = delete;
  CSingleObject &operator=(const CSingleObject &) = delete;

  // ---- registries ---------------------------------------------------------
  // A reference is taken under the registry's read lock and handed to the
  // caller, who works without any registry lock and gives it back with the
  // matching release.
  CZevAdoice *getDeviceRef(void *userID);
  void releaseDeviceRef(CZevAdoice *device);
  // First device in key order whose login address equals `address` and whose
  // port equals `port` (any port when 0). No reference is taken; `*device` is
  // left alone when none matches.
  void findDeviceByAddress(const std::string &address, int port, CZevAdoice **device);

  CNetMedia *getMediaRef(void *playHandle);
  void releaseMediaRef(CRefObject *media);
  // Undoes a registration whose start failed before the handle reached the
  // caller: removes the session and drops the registry's reference.
  void eraseMediaHandle(void *playHandle);

  void addFindHandle(void *findHandle, CZevAdoice *device);
  void deleteFindHandle(void *findHandle);
  // Forgets every find handle of `device` (its logout frees their lists), so
  // no stale entry outlives them.
  void deleteFindHandlesOf(CZevAdoice *device);
  // The owning device with a reference; null when the handle is unknown or
  // its device has been logged out meanwhile.
  CZevAdoice *getDeviceByFindHandle(void *findHandle);

  // ---- keep-alive set -----------------------------------------------------
  void startKeepAliveThreads();
  void stopKeepAliveThreads();
  void addKeepAliveDevice(CZevAdoice *device);
  // Result of the thread that held the device; -1 when none did.
  int deleteKeepAliveDevice(CZevAdoice *device);
  int startTransChanelThread();
  void stopTransChanelThread();

  // ---- re-subscribe list --------------------------------------------------
  void addSubScribeDevice(CZevAdoice *device);
  void deleteSubScribeDevice(CZevAdoice *device);

  // Clears every service-thread pointer of 6, 8, 11 and 16 under the write
  // side of m_serviceThreadLock: when it returns no forwarding operation is
  // still using one of those threads, and none will find one, so clean-up
  // may release them.
  void unhookServiceThreads();

  // ---- forwarding to the service threads (101: thread does not exist) -----
  // Each report hands the record over with the callback and user data it is
  // to be delivered with, in one step (report_threads.h). A report given a
  // release function takes the record's heap parts whatever it answers
  // (discardRecord), so the producer never frees them.
  int setExceptionCallBack(TALVEX_ExceptionCallBack callBack, void *userData);
  int reportException(void *handle, int type, const TALVEX_EXCEPTION_OUTPUT_INFO_S *output);
  // An alarm for the V1 callback, or (Ex) for the V2 callback.
  int reportAlarm(void *handle, const tagTALVEXAlarmInfo &alarm, TALVEX_AlarmMessCallBack callBack,
                  void *userData);
  int reportAlarmEx(void *handle, const tagTALVEXAlarmInfo &alarm,
                    TALVEX_AlarmMessCallBack_V2 callBack, void *userData);
  // The ZEZE alarm report thread only. With releaseZezeRecord as the release
  // function the record's heap parts move into the queue.
  int reportZezeAlarm(void *handle, tagTALVEXAlarmInfoV30 *record,
                      TALVEX_AlarmMessCallBack_V30 callBack, void *userData,
                      fReleaseAlarmV30 release = nullptr);
  int reportPersonVerify(void *handle, tagTALVEXPersonVerification &record,
                         fRecordCallBack<tagTALVEXPersonVerification> callBack, void *userData,
                         fReleaseRecord<tagTALVEXPersonVerification> release);
  int reportPersonEvent(void *handle, tagTALVEXPersonEventInfo &record,
                        fRecordCallBack<tagTALVEXPersonEventInfo> callBack, void *userData,
                        fReleaseRecord<tagTALVEXPersonEventInfo> release);
  int reportFaceAlarm(void *handle, tagstTALVEXFaceRecordSnapshotInfo &record,
                      fReleaseRecord<tagstTALVEXFaceRecordSnapshotInfo> release);
  int reportVehicleAlarm(void *handle, tagstTALVEXVehRecognitionEvent &record,
                         fReleaseRecord<tagstTALVEXVehRecognitionEvent> release);
  int reportParkEvent(void *handle, tagstTALVEXParkEventInfo &record,
                      fReleaseRecord<tagstTALVEXParkEventInfo> release);
  // The alarm report thread when it exists, else the ZEZE alarm report
  // thread; -1 when neither exists.
  int reportAlarmV30(void *handle, tagTALVEXAlarmInfoV30 *record,
                     TALVEX_AlarmMessCallBack_V30 callBack, void *userData,
                     fReleaseAlarmV30 release = nullptr);

  // Class-wide callbacks of the face, vehicle and parking report threads;
  // null (logged) while the thread does not exist.
  fRecordCallBack<tagstTALVEXFaceRecordSnapshotInfo> getFaceAlarmEventCallBack();
  fRecordCallBack<tagstTALVEXVehRecognitionEvent> getVehicleAlarmCallBack();
  fRecordCallBack<tagstTALVEXParkEventInfo> getParkAlarmCallBack();

  // ---- shared values ------------------------------------------------------
  // Stores the cloud server time and the system run time taken with it; an
  // empty text is refused and changes nothing.
  void modifyCloudSrvTime(const std::string &strCloudTime);
  // The system run time in ms (whole seconds since boot times 1000), or 0
  // when it cannot be read; a test installs its own clock (null: the
  // system's again).
  int64_t getRunTime();
  static void setRunTimeSource(int64_t (*source)());
  std::string getCloudSrvTime();
  int64_t getCloudSrvRunTime();

  int getLastError() const { return m_iLastError.load(); }
  void setLastError(int error) { m_iLastError.store(error); }

  void setClientID(const std::string &clientID);
  std::string getClientID();

  void setSwitchTurnCallBack(fSwitchTurnCallBack callBack, void *userData);
  void getSwitchTurnCallBack(fSwitchTurnCallBack *callBack, void **userData);

  // The SDK's own RSA key pair. The RSA helpers take the RSA lock themselves
  // (generation swaps the new key in under the write side, decryption works
  // on a copy taken under the read side), so these only name the key.
  // 0, or -1 on failure.
  int generateSdkRsaKey();
  // A new key pair with its public halves written out as hexadecimal text
  // (the material below) and marked ready; three tries. 0, or -1.
  int makeSdkRsaKey();
  // The key pair made on first use, once for the process: requests that
  // hand the device our public key never go with an empty one. 0 once a
  // key pair is ready, or -1.
  int ensureSdkRsaKey();
  // Starts making the key pair on a thread of its own when it is not made
  // yet, so that the first live start, which hands the device our public
  // key, does not wait the milliseconds a 1024-bit pair takes; the SDK's
  // start calls it, a ZEZE login too. Once per object; the destructor waits
  // for that thread.
  void prepareSdkRsaKey();
  // Decrypts one block with the SDK's private key; the plain length or -1.
  int decodeWithSdkRsaKey(const unsigned char *cipher, size_t cipherLen, unsigned char *out,
                          size_t capacity);
  // Modulus length in bytes; 0 until a key pair was generated.
  size_t sdkRsaKeyLength();

  // ---- members, in declaration order --------------------------------------
  // 1. transparent channels; the receiver walks it under the write lock.
  JRWLock m_transChanelLock;
  std::map<CNetTransChanel *, CNetTransChanel *> m_mapTransChanel;
  // 2. media registry: play handle -> the same session seen as its
  //    reference count, so that the registry counts references without
  //    knowing the session class; the key is the session itself.
  JRWLock m_mediaLock;
  std::map<CNetMedia *, CRefObject *> m_mapMedia;
  // 3. client identifier (TALVEX_SetClientID), under its own lock.
  JRWLock m_clientIDLock;
  std::string m_strClientID;
  // 4. the SDK's own RSA key pair and the lock that serialises it; use
  //    the key operations above.
  JRWLock m_rsaLock;
  mbedtls_rsa_context m_sdkRsaContext;
  // 5. keep-alive set.
  CNetTransChanelRevThread *m_pTransChanelRevThread = nullptr;
  std::unique_ptr<CKeepAliveThread[]> m_pKeepAliveThreads;
  // Device objects compare their own failure counter against this (an ONVIF
  // device at the limit skips its logout requests).
  int m_iKeepAliveFailLimit = 3;
  JRWLock m_keepAliveIndexLock;
  int m_iKeepAliveIndex = 0;
  // 6. service threads, null until created (not owned: each is released by
  //    its own ReleaseInstance). They are created on the first callback set
  //    while other threads already report through them, so their pointers
  //    are published atomically: a reader sees null or a thread that is fully
  //    constructed and started. The forwarding operations above use a thread
  //    only under the read side of m_serviceThreadLock, and clean-up unhooks
  //    them all under its write side (unhookServiceThreads) before any is
  //    released, so no report is still using a thread when it is deleted.
  std::atomic<CExceptionReportThread *> m_pExceptionReportThread{nullptr};
  std::atomic<CReSubScribeThread *> m_pReSubScribeThread{nullptr};
  std::atomic<CEventServerThread *> m_pEventServerThread{nullptr};
  std::atomic<CAlarmReportThread *> m_pAlarmReportThread{nullptr};
  std::atomic<CAlarmServerThreadZEZE_Old *> m_pAlarmServerThreadZEZE{nullptr};
  std::atomic<CZezeAlarmReportThread *> m_pZezeAlarmReportThread{nullptr};
  // Writer first: reports arrive without pause from many threads, and the
  // unhook must not wait for a gap between them.
  JRWLock m_serviceThreadLock{true};
  // 7.
  CKeepAliveRTMP m_keepAliveRTMP;
  // 8. person-verification and person-event report threads (as 6).
  std::atomic<CFGAlarmReportThread *> m_pPersonVerifyReportThread{nullptr};
  std::atomic<CPersonAlarmReportThread *> m_pPersonEventReportThread{nullptr};
  // 9. device registry: login handle -> device.
  JRWLock m_deviceLock;
  std::map<CZevAdoice *, CZevAdoice *> m_mapDevice;
  // 10. held for writing while a device registers a cloud stream.
  JRWLock m_cloudStreamLock;
  // 11.
  std::atomic<CDynamicPwThread *> m_pDynamicPwThread{nullptr};
  // 12. cloud server time ("ZeroTime" until stored) and the system run time
  //     (ms since boot) taken when it was stored.
  JRWLock m_cloudSrvTimeLock;
  std::string m_strCloudSrvTime;
  JRWLock m_runTimeLock;
  int64_t m_llSysRunTime = 0;
  // 13. held for writing by CalcNonce while it advances its counter.
  JRWLock m_nonceLock;
  // 14. cloud account handle -> cloud devices logged in through it.
  JRWLock m_cloudDevListLock;
  std::map<void *, std::list<std::shared_ptr<CCloudDevInfo>>> m_mapCloudDevList;
  // 15. find handle -> owning device.
  JRWLock m_findHandleLock;
  std::map<void *, CZevAdoice *> m_mapFindHandle;
  // 16. face, vehicle and parking report threads (as 6).
  std::atomic<CFaceAlarmReportThreadZEZE *> m_pFaceAlarmReportThread{nullptr};
  std::atomic<CVehicleAlarmReportThreadZEZE *> m_pVehicleAlarmReportThread{nullptr};
  std::atomic<CParkEventReportThreadZEZE *> m_pParkEventReportThread{nullptr};
  // 17. RSA key material of the ZEZE device object's RSA stream operations,
  //     and whether the SDK key pair has been generated (0 until then).
  unsigned char m_abyRsaKeyMaterial32[32] = {};
  unsigned char m_abyRsaKeyMaterial260[260] = {};
  int m_iRsaKeyReady = 0;
  std::mutex m_rsaMakeMutex;     // one key pair made at a time
  std::mutex m_rsaPrepareMutex;  // guards m_rsaPrepare
  std::thread m_rsaPrepare;      // prepareSdkRsaKey's, joined by the destructor
  // 18. cloud login registry: cloud account handle -> itself.
  JRWLock m_cloudLoginLock;
  std::map<void *, void *> m_mapCloudLogin;
  // 19. one value for the whole SDK, written by whichever call fails last.
  std::atomic<int> m_iLastError{0};
  // 20. the login manager's reaper thread.
  CDevLoginMgrThread *m_pDevLoginMgrThread = nullptr;
  // 21. login managers handed over after a successful cloud login.
  JRWLock m_loginMgrLock;
  std::list<CLoginManager *> m_listLoginManager;
  // 22. held for writing by the login operations of both device classes;
  //     the two flags belong to the ONVIF code.
  JRWLock m_loginLock;
  int m_iLoginFlag0 = 0;
  int m_iLoginFlag1 = 0;
  // 23. switch-over callback and its user data, under their own lock
  //     (set by the caller's thread, read by the P2P login threads).
  JRWLock m_switchTurnLock;
  fSwitchTurnCallBack m_pfnSwitchTurnCallBack = nullptr;
  void *m_pSwitchTurnUserData = nullptr;
};

// The process-wide singleton; null before CreateSingleObject and after
// DestroySingleObject.
CSingleObject *GetSingleObject();
// Creates the singleton unless one exists; returns it (null only when the
// allocation failed).
CSingleObject *CreateSingleObject();
// Deletes the singleton and clears the pointer.
void DestroySingleObject();

}  // namespace ns_RirIRE
