#include "sdk/service/report_threads.h"

#include <cstring>

#include "sdk/service/service_instance.h"

namespace ns_RirIRE {

namespace {

std::atomic<size_t> g_reportQueueCapacity{kReportQueueCapacityDefault};

constexpr uint32_t kAlarmV2MaxChannel = 65535;
constexpr size_t kExceptionTextMax = 255;

// Copies at most `max` characters of `text` and a terminating zero.
void CopyText(char *out, size_t max, const char *text) {
  size_t n = 0;
  if (text != nullptr) {
    while (n < max && text[n] != '\0') ++n;
    memcpy(out, text, n);
  }
  out[n] = '\0';
}

}  // namespace

void setReportQueueCapacity(size_t capacity) {
  g_reportQueueCapacity.store(capacity == 0 ? kReportQueueCapacityDefault : capacity);
}

size_t getReportQueueCapacity() { return g_reportQueueCapacity.load(); }

// ---- CAlarmV30Copy ---------------------------------------------------------

CAlarmV30Copy::CAlarmV30Copy(tagTALVEXAlarmInfoV30 *source, fReleaseAlarmV30 releaseFn)
    : release(releaseFn) {
  memset(&record, 0, sizeof(record));
  if (source == nullptr) return;
  record = *source;
  if (release != nullptr) {
    source->pstMoreResInfo = nullptr;
  } else {
    // The overflow array stays the producer's: the copy must not point
    // into it, nor count entries it cannot reach.
    record.pstMoreResInfo = nullptr;
    if (record.dwResNum > static_cast<uint32_t>(kTalvexResInfoInline)) {
      record.dwResNum = kTalvexResInfoInline;
    }
  }
}

CAlarmV30Copy::~CAlarmV30Copy() {
  if (release != nullptr) release(&record);
}

// ---- CAlarmReportInfo ------------------------------------------------------

CAlarmReportInfo::CAlarmReportInfo() { alarm.pszName = text; }

CAlarmReportInfo::CAlarmReportInfo(const CAlarmReportInfo &other)
    : handle(other.handle),
      kind(other.kind),
      alarm(other.alarm),
      callBack(other.callBack),
      callBackV2(other.callBackV2),
      userData(other.userData),
      callBackV30(other.callBackV30),
      userDataV30(other.userDataV30) {
  memcpy(text, other.text, sizeof(text));
  alarm.pszName = text;
}

void CAlarmReportInfo::setAlarmInfo(const tagTALVEXAlarmInfo &source) {
  alarm.dwAlarmType = source.dwAlarmType;
  alarm.tAlarmTime = source.tAlarmTime;
  alarm.dwChannel = source.dwChannel;
  alarm.wIndex = source.wIndex;
  memcpy(alarm.dwDetail, source.dwDetail, sizeof(alarm.dwDetail));
  CopyText(text, kTextSize - 1, source.pszName);
  alarm.pszName = text;
}

void buildAlarmInfoV2(const CAlarmReportInfo &info, tagTALVEXAlarmInfoV2 *out) {
  memset(out, 0, sizeof(*out));
  out->dwAlarmType = info.alarm.dwAlarmType;
  out->tAlarmTime = info.alarm.tAlarmTime;
  out->dwChannel = info.alarm.dwChannel;
  out->dwMaxChannel = kAlarmV2MaxChannel;
  CopyText(out->szName, sizeof(out->szName) - 1, info.text);
  out->wIndex = info.alarm.wIndex;
  memcpy(out->dwDetail, info.alarm.dwDetail, sizeof(out->dwDetail));
  out->dwDetail7 = info.alarm.dwDetail[6];
}

// ---- CAlarmReportThread ----------------------------------------------------

CAlarmReportThread::~CAlarmReportThread() { Stop(); }

CAlarmReportThread *CAlarmReportThread::GetInstance() {
  return CServiceInstance<CAlarmReportThread>::Get("Alarm report Thread not start");
}

bool CAlarmReportThread::ReleaseInstance() {
  return CServiceInstance<CAlarmReportThread>::Release();
}

int CAlarmReportThread::reportAlarm(void *handle, const tagTALVEXAlarmInfo &alarm,
                                    TALVEX_AlarmMessCallBack callBack, void *userData) {
  if (handle == nullptr || callBack == nullptr) return 0;
  auto info = std::make_unique<CAlarmReportInfo>();
  info->handle = handle;
  info->setAlarmInfo(alarm);
  info->callBack = callBack;
  info->userData = userData;
  queue(std::move(info));
  return 0;
}

int CAlarmReportThread::reportAlarmV2(void *handle, const tagTALVEXAlarmInfo &alarm,
                                      TALVEX_AlarmMessCallBack_V2 callBack, void *userData) {
  if (handle == nullptr || callBack == nullptr) return 0;
  auto info = std::make_unique<CAlarmReportInfo>();
  info->handle = handle;
  info->setAlarmInfo(alarm);
  info->callBackV2 = callBack;
  info->userData = userData;
  queue(std::move(info));
  return 0;
}

int CAlarmReportThread::reportAlarmV30(void *handle, tagTALVEXAlarmInfoV30 *record,
                                       TALVEX_AlarmMessCallBack_V30 callBack, void *userData,
                                       fReleaseAlarmV30 release) {
  if (handle == nullptr || record == nullptr || callBack == nullptr) {
    discardRecord(record, release);
    return 0;
  }
  auto info = std::make_unique<CAlarmReportInfo>();
  info->handle = handle;
  info->kind = CAlarmReportInfo::kAlarmV30;
  info->alarmV30 = std::make_unique<CAlarmV30Copy>(record, release);
  info->callBackV30 = callBack;
  info->userDataV30 = userData;
  queue(std::move(info));
  return 0;
}

void CAlarmReportThread::deliver(CAlarmReportInfo &info) {
  SDK_LOG(4, "event_thread NO IPC Function");
  if (info.kind == CAlarmReportInfo::kAlarmV30) {
    if (info.callBackV30 != nullptr && info.alarmV30) {
      info.callBackV30(info.handle, &info.alarmV30->record, nullptr, 0, info.userDataV30);
    }
    return;
  }
  if (info.callBackV2 != nullptr) {
    tagTALVEXAlarmInfoV2 v2;
    buildAlarmInfoV2(info, &v2);
    info.callBackV2(info.handle, &v2, info.userData);
  } else if (info.callBack != nullptr) {
    info.alarm.pszName = info.text;
    info.callBack(info.handle, static_cast<int32_t>(info.alarm.dwChannel), info.alarm, nullptr, 0,
                  info.userData);
  }
}

// ---- CExceptionReportThread ------------------------------------------------

CExceptionReportThread::~CExceptionReportThread() { Stop(); }

CExceptionReportThread *CExceptionReportThread::GetInstance() {
  return CServiceInstance<CExceptionReportThread>::Get("Exception report thread not start");
}

bool CExceptionReportThread::ReleaseInstance() {
  return CServiceInstance<CExceptionReportThread>::Release();
}

int CExceptionReportThread::setExceptionCallBack(TALVEX_ExceptionCallBack callBack,
                                                 void *userData) {
  // The user data first: the thread reads the callback, then the user data.
  m_userData.store(userData);
  m_callBack.store(callBack);
  return 0;
}

int CExceptionReportThread::reportException(void *handle, int32_t type,
                                            const TALVEX_EXCEPTION_OUTPUT_INFO_S *output) {
  auto info = std::make_unique<CExceptionReportInfo>();
  info->type = type;
  if (handle != nullptr) {
    info->handle = handle;
    if (output != nullptr) {
      info->output.dwValue = output->dwValue;
      info->output.pData = output->pData;
      memcpy(info->output.dwParam, output->dwParam, sizeof(info->output.dwParam));
    }
  } else if (type == kTypePlayerMemory) {
    CopyText(info->output.szText, kExceptionTextMax, output != nullptr ? output->szText : nullptr);
  } else {
    return 0;
  }
  queue(std::move(info));
  return 0;
}

void CExceptionReportThread::deliver(CExceptionReportInfo &info) {
  TALVEX_ExceptionCallBack callBack = m_callBack.load();
  if (callBack != nullptr) {
    callBack(info.handle, info.type, nullptr, m_userData.load(), &info.output);
  }
}

// ---- CZezeAlarmReportThread ------------------------------------------------

std::atomic<CZezeAlarmReportThread::fChannelRefresh> CZezeAlarmReportThread::s_refresh{nullptr};

CZezeAlarmReportThread::~CZezeAlarmReportThread() { Stop(); }

CZezeAlarmReportThread *CZezeAlarmReportThread::GetInstance() {
  return CServiceInstance<CZezeAlarmReportThread>::Get("ZezeAlarmReportThread not start");
}

bool CZezeAlarmReportThread::ReleaseInstance() {
  return CServiceInstance<CZezeAlarmReportThread>::Release();
}

void CZezeAlarmReportThread::setChannelRefresh(fChannelRefresh refresh) {
  s_refresh.store(refresh);
}

bool CZezeAlarmReportThread::isChannelChange(int32_t alarmType) {
  switch (alarmType) {
    case 201:  // DeviceOnline
    case 202:  // DeviceOffline
    case 205:  // IPCOnline
    case 206:  // IPCOffline
    case 207:  // ChannelDeleted
      return true;
    default: return false;
  }
}

int CZezeAlarmReportThread::reportAlarmV30(void *handle, tagTALVEXAlarmInfoV30 *record,
                                           TALVEX_AlarmMessCallBack_V30 callBack, void *userData,
                                           fReleaseAlarmV30 release) {
  if (handle == nullptr || record == nullptr || callBack == nullptr) {
    discardRecord(record, release);
    return -1;
  }
  auto info = std::make_unique<CZezeAlarmReportInfo>(handle, record, release);
  info->callBack = callBack;
  info->userData = userData;
  queue(std::move(info));
  return 0;
}

void CZezeAlarmReportThread::deliver(CZezeAlarmReportInfo &info) {
  tagTALVEXAlarmInfoV30 &record = info.alarm.record;
  if (isChannelChange(record.dwAlarmType)) {
    if (fChannelRefresh refresh = s_refresh.load(); refresh != nullptr) {
      refresh(info.handle, record.dwChannel, record.dwAlarmType);
    }
  }
  info.callBack(info.handle, &record, nullptr, 0, info.userData);
}

// ---- report threads of one record kind -------------------------------------

std::atomic<fRecordCallBack<tagstTALVEXFaceRecordSnapshotInfo>>
    CFaceAlarmReportThreadZEZE::s_callBack{nullptr};
std::atomic<fRecordCallBack<tagstTALVEXVehRecognitionEvent>>
    CVehicleAlarmReportThreadZEZE::s_callBack{nullptr};
std::atomic<fRecordCallBack<tagstTALVEXParkEventInfo>> CParkEventReportThreadZEZE::s_callBack{
    nullptr};

bool CFGAlarmReportThread::ReleaseInstance() {
  return CServiceInstance<CFGAlarmReportThread>::Release();
}
bool CPersonAlarmReportThread::ReleaseInstance() {
  return CServiceInstance<CPersonAlarmReportThread>::Release();
}
bool CFaceAlarmReportThreadZEZE::ReleaseInstance() {
  return CServiceInstance<CFaceAlarmReportThreadZEZE>::Release();
}
bool CVehicleAlarmReportThreadZEZE::ReleaseInstance() {
  return CServiceInstance<CVehicleAlarmReportThreadZEZE>::Release();
}
bool CParkEventReportThreadZEZE::ReleaseInstance() {
  return CServiceInstance<CParkEventReportThreadZEZE>::Release();
}

// ---- never-created singletons ----------------------------------------------

bool CPassengerFlowServerThread::ReleaseInstance(int type) {
  switch (type) {
    case 0: return CIdleServiceThread<PassengerFlowServerTag>::ReleaseInstance();
    case 1: return CIdleServiceThread<PassengerFlowServer1Tag>::ReleaseInstance();
    default: SDK_LOG(5, "PassengerFlowServerThread not close"); return false;
  }
}

}  // namespace ns_RirIRE
