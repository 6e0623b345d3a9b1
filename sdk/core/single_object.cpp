/*
 * Holds the SDK's shared state in one object and controls who may touch it and when. Registry
 * lookups take a reference under the registry's lock, so callers work on the object after the lock
 * is gone. Reports read a service thread's pointer and queue their record under the read side of
 * m_serviceThreadLock; unhookServiceThreads clears the pointers under the write side and has to
 * run before those threads are released. The RSA key pair is made once, either ahead of use on its
 * own thread or by the first caller that needs it, and both ways meet in ensureSdkRsaKey.
 * Destruction stops the threads this object owns before the members they use go away.
 */
#include "sdk/core/single_object.h"

#include <mbedtls/bignum.h>

#include <mutex>
#include <new>
#include <system_error>
#include <thread>

#include "sdk/base/encoding.h"
#include "sdk/base/log.h"
#include "sdk/base/time_zone.h"
#include "sdk/service/trans_chanel_thread.h"
#include "sdk/device/zev_adoice.h"

namespace ns_RirIRE {

namespace {

// The same clock the dynamic-password computation reads to age the stored
// cloud time; 0 when the platform gives no boot time.
int64_t SystemRunTimeMs() {
  int64_t ms = 0;
  GetRunTime(ms);
  return ms;
}

// Null means the system clock. Atomic, because it can be replaced while other threads ask for the
// run time.
std::atomic<int64_t (*)()> g_runTimeSource{nullptr};

std::atomic<CSingleObject *> g_singleObject{nullptr};
// Serialises creation and destruction only; GetSingleObject reads the atomic pointer without it.
std::mutex g_singleObjectMutex;

// The ZEZE alarm report thread's refresh before a channel-change alarm is
// delivered: the device's base information and the channel, when the device
// is still logged in (a device gone meanwhile is skipped silently).
void RefreshDeviceChannels(void *handle, int32_t channel, int32_t alarmType) {
  // The singleton is looked up on each call because this is a plain function with no object bound
  // to it, and it may run when none exists.
  CSingleObject *sdk = GetSingleObject();
  if (sdk == nullptr) return;
  // The reference keeps the device alive through both updates, which run without the registry
  // lock, even if it is logged out meanwhile. Each path after this point has to reach
  // releaseDeviceRef.
  CZevAdoice *device = sdk->getDeviceRef(handle);
  if (device == nullptr) return;
  device->updateBaseInfo();
  device->updateVideoChlInfo(channel, alarmType);
  sdk->releaseDeviceRef(device);
}

}  // namespace

CSingleObject::CSingleObject() : m_strCloudSrvTime("ZeroTime") {
  // The context must be initialised before a key is generated into it, and also so that the
  // destructor can free it when no key was ever made.
  mbedtls_rsa_init(&m_sdkRsaContext, MBEDTLS_RSA_PKCS_V15, 0);
  CZezeAlarmReportThread::setChannelRefresh(&RefreshDeviceChannels);
  // The visitor runs while the read side of m_cloudLoginLock is held, so it must not log an
  // account in or out. m_clientIDLock is taken inside that lock, which fixes the order of the two.
  // The client identifier is read once, so one walk gives each login the same value.
  m_keepAliveRTMP.setLoginSource([this](const CKeepAliveRTMP::Visitor &visit) {
    CReadLockGuard guard(m_cloudLoginLock);
    const std::string clientId = getClientID();
    for (const auto &pair : m_mapCloudLogin) visit(pair.second, clientId);
  });
}

CSingleObject::~CSingleObject() {
  // The pull-stream keep-alive walks the cloud login registry, which is
  // destroyed before the thread's own member would stop it.
  m_keepAliveRTMP.Stop();
  // Each keep-alive thread stops as it is destroyed; that must happen before
  // the locks and registries it may still look at go away.
  m_pKeepAliveThreads.reset();
  // A receiver left running would walk the channel registry after it is gone.
  stopTransChanelThread();
  {
    // A key pair still being made ahead of use writes the context freed below.
    std::lock_guard<std::mutex> lock(m_rsaPrepareMutex);
    // Joining under m_rsaPrepareMutex cannot block the worker: it takes m_rsaMakeMutex and
    // m_rsaLock, but not this mutex.
    if (m_rsaPrepare.joinable()) m_rsaPrepare.join();
  }
  {
    CWriteLockGuard guard(m_rsaLock);
    mbedtls_rsa_free(&m_sdkRsaContext);
  }
}

// ---- registries ----------------------------------------------------------

CZevAdoice *CSingleObject::getDeviceRef(void *userID) {
  // The handle serves only as a search key until it is found, so a stale one gives null without
  // being dereferenced. AddRef happens under the read lock: logout erases under the write side, so
  // the registry's reference cannot be dropped between the find and the AddRef.
  if (userID == nullptr) return nullptr;
  CReadLockGuard guard(m_deviceLock);
  auto it = m_mapDevice.find(static_cast<CZevAdoice *>(userID));
  if (it == m_mapDevice.end()) return nullptr;
  it->second->AddRef();
  return it->second;
}

void CSingleObject::releaseDeviceRef(CZevAdoice *device) {
  if (device != nullptr) device->ReleaseRef();
}

void CSingleObject::findDeviceByAddress(const std::string &address, int port, CZevAdoice **device) {
  if (device == nullptr) return;
  CReadLockGuard guard(m_deviceLock);
  // The address is compared as text, so a host name does not match the IP address it stands for.
  // With port 0 the first device at the address wins; otherwise both must match. The pointer
  // handed out carries no reference, so it stays valid only as long as something else keeps the
  // device alive.
  for (const auto &entry : m_mapDevice) {
    CLoginInfo info = entry.second->getLoginInfo();
    if (info.m_strServerIP != address) continue;
    if (port != 0 && info.m_dwPort != static_cast<uint32_t>(port)) continue;
    *device = entry.second;
    return;
  }
}

CNetMedia *CSingleObject::getMediaRef(void *playHandle) {
  if (playHandle == nullptr) return nullptr;
  CReadLockGuard guard(m_mediaLock);
  auto it = m_mapMedia.find(static_cast<CNetMedia *>(playHandle));
  if (it == m_mapMedia.end()) return nullptr;
  // The count is raised through the mapped CRefObject, while the key, the session itself, is what
  // the caller gets. The caller gives the reference back through releaseMediaRef.
  it->second->AddRef();
  return it->first;
}

void CSingleObject::releaseMediaRef(CRefObject *media) {
  if (media != nullptr) media->ReleaseRef();
}

void CSingleObject::eraseMediaHandle(void *playHandle) {
  // Carries the registry's reference out of the locked block, so that if it is the last one the
  // session is destroyed with m_mediaLock already free.
  CRefObject *media = nullptr;
  {
    CWriteLockGuard guard(m_mediaLock);
    auto it = m_mapMedia.find(static_cast<CNetMedia *>(playHandle));
    if (it == m_mapMedia.end()) {
      SDK_LOG(4, "eraseMediaHandle. Not find the play handle : %p", playHandle);
      return;
    }
    media = it->second;
    m_mapMedia.erase(it);
  }
  // The registry's reference is dropped rather than the object deleted
  // outright: a media callback that looked the session up a moment ago
  // still holds its own reference.
  media->ReleaseRef();
}

void CSingleObject::addFindHandle(void *findHandle, CZevAdoice *device) {
  CWriteLockGuard guard(m_findHandleLock);
  // emplace does not overwrite: a handle that is already present keeps its first owner.
  m_mapFindHandle.emplace(findHandle, device);
}

void CSingleObject::deleteFindHandle(void *findHandle) {
  CWriteLockGuard guard(m_findHandleLock);
  m_mapFindHandle.erase(findHandle);
}

void CSingleObject::deleteFindHandlesOf(CZevAdoice *device) {
  CWriteLockGuard guard(m_findHandleLock);
  // Owners are compared as pointers and not dereferenced, so the device's state does not matter
  // here.
  std::erase_if(m_mapFindHandle, [device](const auto &entry) { return entry.second == device; });
}

CZevAdoice *CSingleObject::getDeviceByFindHandle(void *findHandle) {
  // Stays held while getDeviceRef takes the device lock. This nesting sets the order, find-handle
  // lock first; code holding the device lock must not come back for this one.
  CReadLockGuard guard(m_findHandleLock);
  auto it = m_mapFindHandle.find(findHandle);
  if (it == m_mapFindHandle.end()) return nullptr;
  // Goes through the device registry, so a logged-out owner gives null.
  return getDeviceRef(it->second);
}

// ---- keep-alive set -------------------------------------------------------

void CSingleObject::startKeepAliveThreads() {
  {
    CWriteLockGuard guard(m_keepAliveIndexLock);
    m_iKeepAliveIndex = 0;
  }
  // A second start would otherwise leave the first set running unowned.
  if (m_pKeepAliveThreads) return;
  m_pKeepAliveThreads = std::make_unique<CKeepAliveThread[]>(kKeepAliveThreadCount);
  for (int i = 0; i < kKeepAliveThreadCount; ++i) {
    // A thread that fails to start is logged and the loop goes on, so one failure does not keep
    // the others from starting.
    if (m_pKeepAliveThreads[i].Start(true) != 0) {
      SDK_LOG(5, "Keep alive thread %d not start", i);
    }
  }
}

void CSingleObject::stopKeepAliveThreads() {
  if (!m_pKeepAliveThreads) return;
  // Each thread is stopped before the array is freed. Afterwards the null pointer makes
  // addKeepAliveDevice log and return, and deleteKeepAliveDevice answer -1.
  for (int i = 0; i < kKeepAliveThreadCount; ++i) m_pKeepAliveThreads[i].Stop();
  m_pKeepAliveThreads.reset();
}

void CSingleObject::addKeepAliveDevice(CZevAdoice *device) {
  if (!m_pKeepAliveThreads) {
    SDK_LOG(4, "Keep alive threads not start, device : %p", static_cast<void *>(device));
    return;
  }
  // The whole set is searched first, because a device may sit in any of the threads and must not
  // be asked by two of them.
  for (int i = 0; i < kKeepAliveThreadCount; ++i) {
    if (m_pKeepAliveThreads[i].findDevice(device) == 0) {
      SDK_LOG(2, "the device is exist");
      return;
    }
  }
  CWriteLockGuard guard(m_keepAliveIndexLock);
  // Devices are dealt out in turn. The first ten go to threads 0 to 9 and leave the index at 10;
  // the eleventh finds 10 > 9, wraps to 0 and joins thread 0. Without the wrap it would index past
  // the array.
  if (m_iKeepAliveIndex > kKeepAliveThreadCount - 1 || m_iKeepAliveIndex < 0) m_iKeepAliveIndex = 0;
  m_pKeepAliveThreads[m_iKeepAliveIndex].addDevice(device);
  ++m_iKeepAliveIndex;
}

int CSingleObject::deleteKeepAliveDevice(CZevAdoice *device) {
  if (!m_pKeepAliveThreads) return -1;
  for (int i = 0; i < kKeepAliveThreadCount; ++i) {
    // Which thread holds a device is not stored anywhere, so the set is searched; the result comes
    // from the thread that has it.
    if (m_pKeepAliveThreads[i].findDevice(device) == 0) {
      return m_pKeepAliveThreads[i].deleteDevice(device);
    }
  }
  return -1;
}

int CSingleObject::startTransChanelThread() {
  if (m_pTransChanelRevThread != nullptr) return 0;
  // The receiver works on this object's own lock and channel map, so it must be stopped before
  // either is destroyed.
  m_pTransChanelRevThread = new CNetTransChanelRevThread(m_transChanelLock, m_mapTransChanel);
  return m_pTransChanelRevThread->Start(true);
}

void CSingleObject::stopTransChanelThread() {
  if (m_pTransChanelRevThread == nullptr) return;
  // Stopped before it is deleted, so no receiver is left running on a freed object. Clearing the
  // pointer lets the destructor call this again after an explicit stop.
  m_pTransChanelRevThread->Stop();
  delete m_pTransChanelRevThread;
  m_pTransChanelRevThread = nullptr;
}

// ---- re-subscribe list ----------------------------------------------------

void CSingleObject::addSubScribeDevice(CZevAdoice *device) {
  // Held over both the search and the append, so the thread cannot be unhooked and released
  // between the two.
  CReadLockGuard hooked(m_serviceThreadLock);
  CReSubScribeThread *thread = m_pReSubScribeThread.load();
  if (thread == nullptr) return;
  if (thread->findDevice(device) == 0) {
    SDK_LOG(2, "the device is exist");
    return;
  }
  thread->addDevice(device);
}

void CSingleObject::deleteSubScribeDevice(CZevAdoice *device) {
  CReadLockGuard hooked(m_serviceThreadLock);
  CReSubScribeThread *thread = m_pReSubScribeThread.load();
  if (thread == nullptr) return;
  if (thread->findDevice(device) == 0) thread->deleteDevice(device);
}

void CSingleObject::unhookServiceThreads() {
  // Waits until the reports already inside have let go of the read side. Any further service
  // thread that is released by clean-up needs its pointer cleared here too, or a report could
  // still find it after its release. The threads themselves are not stopped here; that is left to
  // the caller.
  CWriteLockGuard guard(m_serviceThreadLock);
  m_pDynamicPwThread = nullptr;
  m_pExceptionReportThread = nullptr;
  m_pReSubScribeThread = nullptr;
  m_pEventServerThread = nullptr;
  m_pAlarmReportThread = nullptr;
  m_pAlarmServerThreadZEZE = nullptr;
  m_pZezeAlarmReportThread = nullptr;
  m_pPersonVerifyReportThread = nullptr;
  m_pPersonEventReportThread = nullptr;
  m_pFaceAlarmReportThread = nullptr;
  m_pVehicleAlarmReportThread = nullptr;
  m_pParkEventReportThread = nullptr;
}

// ---- forwarding -----------------------------------------------------------

// The report threads may be published while these run, and unhooked and
// released by clean-up: each reads its pointer once, under the read side of
// the lock that clean-up's unhook takes for writing, and keeps that side
// until it is done with the thread. What they do under it is a queue append,
// never a callback, so the unhook waits only briefly.

int CSingleObject::setExceptionCallBack(TALVEX_ExceptionCallBack callBack, void *userData) {
  CReadLockGuard hooked(m_serviceThreadLock);
  CExceptionReportThread *thread = m_pExceptionReportThread.load();
  // The caller gets 101 and the callback is not kept, so it has to be set again once the thread
  // exists.
  if (thread == nullptr) return kErrThreadNotExist;
  return thread->setExceptionCallBack(callBack, userData);
}

int CSingleObject::reportException(void *handle, int type,
                                   const TALVEX_EXCEPTION_OUTPUT_INFO_S *output) {
  CReadLockGuard hooked(m_serviceThreadLock);
  CExceptionReportThread *thread = m_pExceptionReportThread.load();
  if (thread == nullptr) return kErrThreadNotExist;
  return thread->reportException(handle, type, output);
}

int CSingleObject::reportAlarm(void *handle, const tagTALVEXAlarmInfo &alarm,
                               TALVEX_AlarmMessCallBack callBack, void *userData) {
  CReadLockGuard hooked(m_serviceThreadLock);
  CAlarmReportThread *thread = m_pAlarmReportThread.load();
  if (thread == nullptr) return kErrThreadNotExist;
  return thread->reportAlarm(handle, alarm, callBack, userData);
}

int CSingleObject::reportAlarmEx(void *handle, const tagTALVEXAlarmInfo &alarm,
                                 TALVEX_AlarmMessCallBack_V2 callBack, void *userData) {
  CReadLockGuard hooked(m_serviceThreadLock);
  CAlarmReportThread *thread = m_pAlarmReportThread.load();
  if (thread == nullptr) return kErrThreadNotExist;
  return thread->reportAlarmV2(handle, alarm, callBack, userData);
}

int CSingleObject::reportZezeAlarm(void *handle, tagTALVEXAlarmInfoV30 *record,
                                   TALVEX_AlarmMessCallBack_V30 callBack, void *userData,
                                   fReleaseAlarmV30 release) {
  CReadLockGuard hooked(m_serviceThreadLock);
  CZezeAlarmReportThread *thread = m_pZezeAlarmReportThread.load();
  if (thread == nullptr) {
    // No queue took the record, so its heap parts are disposed of here; the producer counts on
    // that and would otherwise leak them. The other reports with a release function do the same.
    discardRecord(record, release);
    return kErrThreadNotExist;
  }
  return thread->reportAlarmV30(handle, record, callBack, userData, release);
}

int CSingleObject::reportPersonVerify(void *handle, tagTALVEXPersonVerification &record,
                                      fRecordCallBack<tagTALVEXPersonVerification> callBack,
                                      void *userData,
                                      fReleaseRecord<tagTALVEXPersonVerification> release) {
  CReadLockGuard hooked(m_serviceThreadLock);
  CFGAlarmReportThread *thread = m_pPersonVerifyReportThread.load();
  if (thread == nullptr) {
    discardRecord(&record, release);
    return kErrThreadNotExist;
  }
  return thread->reportRecord(handle, record, callBack, userData, release);
}

int CSingleObject::reportPersonEvent(void *handle, tagTALVEXPersonEventInfo &record,
                                     fRecordCallBack<tagTALVEXPersonEventInfo> callBack,
                                     void *userData,
                                     fReleaseRecord<tagTALVEXPersonEventInfo> release) {
  CReadLockGuard hooked(m_serviceThreadLock);
  CPersonAlarmReportThread *thread = m_pPersonEventReportThread.load();
  if (thread == nullptr) {
    discardRecord(&record, release);
    return kErrThreadNotExist;
  }
  return thread->reportRecord(handle, record, callBack, userData, release);
}

int CSingleObject::reportFaceAlarm(void *handle, tagstTALVEXFaceRecordSnapshotInfo &record,
                                   fReleaseRecord<tagstTALVEXFaceRecordSnapshotInfo> release) {
  CReadLockGuard hooked(m_serviceThreadLock);
  CFaceAlarmReportThreadZEZE *thread = m_pFaceAlarmReportThread.load();
  if (thread == nullptr) {
    discardRecord(&record, release);
    return kErrThreadNotExist;
  }
  // The class-wide callback is read at the moment of queueing and travels with the record, with no
  // user data. The vehicle and parking reports work the same way.
  return thread->reportRecord(handle, record, CFaceAlarmReportThreadZEZE::getFaceAlarmCallBack(),
                              nullptr, release);
}

int CSingleObject::reportVehicleAlarm(void *handle, tagstTALVEXVehRecognitionEvent &record,
                                      fReleaseRecord<tagstTALVEXVehRecognitionEvent> release) {
  CReadLockGuard hooked(m_serviceThreadLock);
  CVehicleAlarmReportThreadZEZE *thread = m_pVehicleAlarmReportThread.load();
  if (thread == nullptr) {
    discardRecord(&record, release);
    return kErrThreadNotExist;
  }
  return thread->reportRecord(
      handle, record, CVehicleAlarmReportThreadZEZE::getVehicleAlarmCallBack(), nullptr, release);
}

int CSingleObject::reportParkEvent(void *handle, tagstTALVEXParkEventInfo &record,
                                   fReleaseRecord<tagstTALVEXParkEventInfo> release) {
  CReadLockGuard hooked(m_serviceThreadLock);
  CParkEventReportThreadZEZE *thread = m_pParkEventReportThread.load();
  if (thread == nullptr) {
    discardRecord(&record, release);
    return kErrThreadNotExist;
  }
  return thread->reportRecord(handle, record, CParkEventReportThreadZEZE::getParkEventCallBack(),
                              nullptr, release);
}

int CSingleObject::reportAlarmV30(void *handle, tagTALVEXAlarmInfoV30 *record,
                                  TALVEX_AlarmMessCallBack_V30 callBack, void *userData,
                                  fReleaseAlarmV30 release) {
  CReadLockGuard hooked(m_serviceThreadLock);
  // The second thread is tried only when the first does not exist, not when it refuses the record.
  // A refused record may already have been released, so passing it on would use freed parts. Both
  // pointers are read under one hold of the lock.
  if (CAlarmReportThread *thread = m_pAlarmReportThread.load(); thread != nullptr) {
    return thread->reportAlarmV30(handle, record, callBack, userData, release);
  }
  if (CZezeAlarmReportThread *thread = m_pZezeAlarmReportThread.load(); thread != nullptr) {
    return thread->reportAlarmV30(handle, record, callBack, userData, release);
  }
  discardRecord(record, release);
  return -1;
}

fRecordCallBack<tagstTALVEXFaceRecordSnapshotInfo> CSingleObject::getFaceAlarmEventCallBack() {
  // The pointer is only tested for null and the callback comes from a static function, so no
  // thread object is touched and m_serviceThreadLock is not needed.
  if (m_pFaceAlarmReportThread.load() == nullptr) {
    SDK_LOG(4,
            "getFaceAlarmEventCallBack failed, m_pFaceAlarmReportThread is NULL, Thread Not Start");
    return nullptr;
  }
  return CFaceAlarmReportThreadZEZE::getFaceAlarmCallBack();
}

fRecordCallBack<tagstTALVEXVehRecognitionEvent> CSingleObject::getVehicleAlarmCallBack() {
  if (m_pVehicleAlarmReportThread.load() == nullptr) {
    SDK_LOG(
        4, "getVehicleAlarmCallBack failed, m_pVehicleAlarmReportThread is NULL, Thread Not Start");
    return nullptr;
  }
  return CVehicleAlarmReportThreadZEZE::getVehicleAlarmCallBack();
}

fRecordCallBack<tagstTALVEXParkEventInfo> CSingleObject::getParkAlarmCallBack() {
  if (m_pParkEventReportThread.load() == nullptr) {
    SDK_LOG(4, "getParkAlarmCallBack failed, m_pParkEventReportThread is NULL, Thread Not Start");
    return nullptr;
  }
  return CParkEventReportThreadZEZE::getParkEventCallBack();
}

// ---- shared values --------------------------------------------------------

void CSingleObject::modifyCloudSrvTime(const std::string &strCloudTime) {
  if (strCloudTime.empty()) {
    SDK_LOG(4, "Fail!. strCloudTime is invalid");
    return;
  }
  {
    CWriteLockGuard guard(m_cloudSrvTimeLock);
    m_strCloudSrvTime = strCloudTime;
  }
  // Read before the lock is taken, so an installed clock runs with neither lock held. The value
  // dates the text stored above: stored at 5000 ms and looked at when the clock shows 65000 ms,
  // the cloud time is 60 seconds old.
  const int64_t now = getRunTime();
  CWriteLockGuard guard(m_runTimeLock);
  m_llSysRunTime = now;
}

int64_t CSingleObject::getRunTime() {
  // Loaded once, so the null test and the call use the same pointer even if the source is replaced
  // in between.
  int64_t (*source)() = g_runTimeSource.load();
  return source ? source() : SystemRunTimeMs();
}

void CSingleObject::setRunTimeSource(int64_t (*source)()) { g_runTimeSource.store(source); }

std::string CSingleObject::getCloudSrvTime() {
  CReadLockGuard guard(m_cloudSrvTimeLock);
  // Returns a copy made under the lock; a reference would let the caller read the text while
  // modifyCloudSrvTime changes it.
  return m_strCloudSrvTime;
}

int64_t CSingleObject::getCloudSrvRunTime() {
  CReadLockGuard guard(m_runTimeLock);
  return m_llSysRunTime;
}

void CSingleObject::setClientID(const std::string &clientID) {
  CWriteLockGuard guard(m_clientIDLock);
  m_strClientID = clientID;
}

std::string CSingleObject::getClientID() {
  CReadLockGuard guard(m_clientIDLock);
  return m_strClientID;
}

void CSingleObject::setSwitchTurnCallBack(fSwitchTurnCallBack callBack, void *userData) {
  // Callback and user data change under one hold of the lock, so a reader cannot get a new
  // callback with the old user data.
  CWriteLockGuard guard(m_switchTurnLock);
  m_pfnSwitchTurnCallBack = callBack;
  m_pSwitchTurnUserData = userData;
}

void CSingleObject::getSwitchTurnCallBack(fSwitchTurnCallBack *callBack, void **userData) {
  CReadLockGuard guard(m_switchTurnLock);
  // Either output may be null when the caller wants only the other.
  if (callBack != nullptr) *callBack = m_pfnSwitchTurnCallBack;
  if (userData != nullptr) *userData = m_pSwitchTurnUserData;
}

// Up to four makers at once, one a core: a live start may be waiting for
// the pair. The makers pool their primes, so more of them cost no more CPU
// time in all (the search stops at the second good prime) and finish sooner
// where cores are free.
int CSingleObject::generateSdkRsaKey() {
  // May be 0 when the platform cannot tell, which falls into the lower case: 0 or 3 cores give 2
  // makers, 4 or 16 give 4.
  const unsigned cores = std::thread::hardware_concurrency();
  const int racers = cores >= 4 ? 4 : 2;
  return RSAGenKey(&m_sdkRsaContext, &m_rsaLock, racers);
}

int CSingleObject::makeSdkRsaKey() {
  int rc = -1;
  // Starting from -1 guarantees a first try, and the loop ends at the first success. m_rsaLock is
  // not held here, because the generation takes it itself.
  for (int attempt = 0; attempt < 3 && rc != 0; ++attempt) rc = generateSdkRsaKey();
  if (rc != 0) return -1;
  CWriteLockGuard guard(m_rsaLock);
  // The library requires this output, but nothing reads it. The modulus of a 1024-bit pair is 256
  // hexadecimal digits, 257 bytes with the terminating null, which fits the 260-byte buffer.
  size_t written = 0;
  (void)mbedtls_mpi_write_string(&m_sdkRsaContext.E, 16,
                                 reinterpret_cast<char *>(m_abyRsaKeyMaterial32),
                                 sizeof m_abyRsaKeyMaterial32, &written);
  (void)mbedtls_mpi_write_string(&m_sdkRsaContext.N, 16,
                                 reinterpret_cast<char *>(m_abyRsaKeyMaterial260),
                                 sizeof m_abyRsaKeyMaterial260, &written);
  // Set under the same write lock as the two texts, so whoever sees 1 under the read side also
  // finds the texts complete.
  m_iRsaKeyReady = 1;
  return 0;
}

int CSingleObject::ensureSdkRsaKey() {
  // Held over the check and the making. Of two first callers, the second waits here, then sees the
  // flag set and returns 0 rather than replacing a pair whose public half may already be with a
  // device. After a failure the flag is still 0, so the next call tries again. This mutex is taken
  // before m_rsaLock.
  std::lock_guard<std::mutex> serialise(m_rsaMakeMutex);
  {
    // Scoped to the check alone, since makeSdkRsaKey needs the write side of the same lock.
    CReadLockGuard guard(m_rsaLock);
    if (m_iRsaKeyReady != 0) return 0;
  }
  return makeSdkRsaKey();
}

void CSingleObject::prepareSdkRsaKey() {
  {
    // Checked without m_rsaMakeMutex, so a caller does not wait here for a pair that is being
    // made.
    CReadLockGuard guard(m_rsaLock);
    if (m_iRsaKeyReady != 0) return;
  }
  std::lock_guard<std::mutex> lock(m_rsaPrepareMutex);
  // A finished thread stays joinable until it is joined, so this also holds after the work is
  // done. One thread is started per object even if its attempt failed; the first use then tries
  // again through ensureSdkRsaKey.
  if (m_rsaPrepare.joinable()) return;
  try {
    m_rsaPrepare = std::thread([this] {
      if (ensureSdkRsaKey() != 0) SDK_LOG(4, "generate RSAKey fail");
    });
  } catch (const std::system_error &) {
    // No thread: the pair is made on first use, as without this call.
    SDK_LOG(3, "no thread to make the SDK key pair ahead of use");
  }
}

int CSingleObject::decodeWithSdkRsaKey(const unsigned char *cipher, size_t cipherLen,
                                       unsigned char *out, size_t capacity) {
  // The lock goes along with the key because the helper takes it itself; the caller must not hold
  // it.
  return RSADecode(cipher, cipherLen, out, capacity, &m_sdkRsaContext, &m_rsaLock);
}

size_t CSingleObject::sdkRsaKeyLength() {
  CReadLockGuard guard(m_rsaLock);
  // For a 1024-bit pair this is 128, the size of one encrypted block.
  return mbedtls_rsa_get_len(&m_sdkRsaContext);
}

// ---- process-wide pointer -------------------------------------------------

CSingleObject *GetSingleObject() { return g_singleObject.load(); }

CSingleObject *CreateSingleObject() {
  std::lock_guard<std::mutex> lock(g_singleObjectMutex);
  CSingleObject *current = g_singleObject.load();
  if (current == nullptr) {
    // A failed allocation stores null, so a later call tries again. The mutex is held during
    // construction, so two callers at once get the same object.
    current = new (std::nothrow) CSingleObject();
    g_singleObject.store(current);
  }
  return current;
}

void DestroySingleObject() {
  std::lock_guard<std::mutex> lock(g_singleObjectMutex);
  // The pointer is cleared before the destructor runs, so GetSingleObject already gives null while
  // the threads are being stopped. The mutex stays held until the destructor is done, so a new
  // singleton cannot appear beside a dying one; code that the destructor runs or waits for must
  // therefore not create or destroy the singleton. With none present, deleting null does nothing.
  delete g_singleObject.exchange(nullptr);
}

}  // namespace ns_RirIRE
