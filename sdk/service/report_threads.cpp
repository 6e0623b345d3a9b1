#include "sdk/service/report_threads.h"

#include "sdk/service/service_instance.h"

namespace ns_RirIRE {

namespace {
constexpr int kEmptyQueueWaitMs = 50;
constexpr int kKindAlarm = 1;
constexpr int kKindAlarmV30 = 30;
}  // namespace

// ---- CReportQueueThread ----------------------------------------------------

int CReportQueueThread::queuedCount() {
  CReadLockGuard guard(m_queueLock);
  return static_cast<int>(m_queue.size());
}

int CReportQueueThread::enqueue(const Entry &entry) {
  CWriteLockGuard guard(m_queueLock);
  m_queue.push_back(entry);
  return 0;
}

bool CReportQueueThread::popFront(Entry *entry) {
  CWriteLockGuard guard(m_queueLock);
  if (m_queue.empty()) return false;
  *entry = m_queue.front();
  m_queue.pop_front();
  return true;
}

void *CReportQueueThread::Thread() {
  while (IsRunning()) {
    Entry entry;
    // The callback is called without the queue lock, so that it may report
    // again from inside.
    if (canDeliver() && popFront(&entry)) {
      deliver(entry);
      continue;
    }
    timeWait(kEmptyQueueWaitMs);
  }
  return nullptr;
}

// ---- CExceptionReportThread ------------------------------------------------

std::atomic<fExceptionCallBack> CExceptionReportThread::s_callBack{nullptr};

CExceptionReportThread::~CExceptionReportThread() {
  Stop();
  s_callBack.store(nullptr);
}

CExceptionReportThread *CExceptionReportThread::GetInstance() {
  return CServiceInstance<CExceptionReportThread>::Get("Exception report thread not start");
}

bool CExceptionReportThread::ReleaseInstance() {
  return CServiceInstance<CExceptionReportThread>::Release();
}

int CExceptionReportThread::setExceptionCallBack(fExceptionCallBack callBack, void *userData) {
  s_callBack.store(callBack);
  setUserData(userData);
  return 0;
}

int CExceptionReportThread::reportException(void *handle, int type, void *data) {
  Entry entry;
  entry.handle = handle;
  entry.type = type;
  entry.record = data;
  return enqueue(entry);
}

void CExceptionReportThread::deliver(const Entry &entry) {
  fExceptionCallBack callBack = s_callBack.load();
  if (callBack != nullptr) {
    callBack(entry.handle, entry.type, const_cast<void *>(entry.record), userData());
  }
}

// ---- CAlarmReportThread ----------------------------------------------------

std::atomic<fReportCallBack> CAlarmReportThread::s_callBack{nullptr};
std::atomic<fReportCallBack> CAlarmReportThread::s_callBackV2{nullptr};
std::atomic<fReportCallBack> CAlarmReportThread::s_callBackV30{nullptr};

CAlarmReportThread::~CAlarmReportThread() {
  Stop();
  s_callBack.store(nullptr);
  s_callBackV2.store(nullptr);
  s_callBackV30.store(nullptr);
}

CAlarmReportThread *CAlarmReportThread::GetInstance() {
  return CServiceInstance<CAlarmReportThread>::Get("Alarm report thread not start");
}

bool CAlarmReportThread::ReleaseInstance() {
  return CServiceInstance<CAlarmReportThread>::Release();
}

int CAlarmReportThread::setAlarmCallBack(fReportCallBack callBack, void *userData) {
  s_callBack.store(callBack);
  setUserData(userData);
  return 0;
}

int CAlarmReportThread::setAlarmCallBackV2(fReportCallBack callBack, void *userData) {
  s_callBackV2.store(callBack);
  setUserData(userData);
  return 0;
}

int CAlarmReportThread::setAlarmCallBackV30(fReportCallBack callBack, void *userData) {
  s_callBackV30.store(callBack);
  setUserData(userData);
  return 0;
}

int CAlarmReportThread::reportAlarm(void *handle, const tagTALVEXAlarmInfo *alarmInfo) {
  Entry entry;
  entry.handle = handle;
  entry.kind = kKindAlarm;
  entry.record = alarmInfo;
  return enqueue(entry);
}

int CAlarmReportThread::reportAlarmV30(void *handle, const tagTALVEXAlarmInfoV30 *alarmInfo) {
  Entry entry;
  entry.handle = handle;
  entry.kind = kKindAlarmV30;
  entry.record = alarmInfo;
  return enqueue(entry);
}

bool CAlarmReportThread::canDeliver() {
  return s_callBack.load() != nullptr || s_callBackV2.load() != nullptr ||
         s_callBackV30.load() != nullptr;
}

void CAlarmReportThread::deliver(const Entry &entry) {
  fReportCallBack callBack = nullptr;
  if (entry.kind == kKindAlarmV30) {
    callBack = s_callBackV30.load();
  } else {
    callBack = s_callBackV2.load();
    if (callBack == nullptr) callBack = s_callBack.load();
  }
  // An entry whose family has no callback is dropped, as the caller
  // registered none for it.
  if (callBack != nullptr) callBack(entry.handle, entry.record, userData());
}

// ---- CZezeAlarmReportThread ------------------------------------------------

CZezeAlarmReportThread *CZezeAlarmReportThread::GetInstance() {
  return CServiceInstance<CZezeAlarmReportThread>::Get("ZezeAlarmReportThread not start");
}

bool CZezeAlarmReportThread::ReleaseInstance() {
  return CServiceInstance<CZezeAlarmReportThread>::Release();
}

}  // namespace ns_RirIRE
