#include "sdk/api/talvex_frame.h"

#include <atomic>
#include <cstdio>
#include <mutex>

#include "sdk/api/talvex_sdk_api.h"
#include "sdk/base/log.h"
#include "sdk/zeze/net_zeze.h"

namespace ns_RirIRE {
namespace {

// Used only while no singleton exists.
std::atomic<int32_t> g_lastErrorWithoutSdk{0};

// Find-next calls take the front record and remove it; two calls on the same
// handle must not do that at once. Find-next is rare and quick, so one lock
// for all handles is enough.
std::mutex g_findNextMutex;

void VLog(int level, const char *function, const char *format, va_list args) {
  char line[1024];
  vsnprintf(line, sizeof(line), format, args);
  SDK_LOG_AS(level, function, "%s", line);
}

}  // namespace

void SetTalvexLastError(int32_t error) {
  CSingleObject *sdk = GetSingleObject();
  if (sdk != nullptr) {
    sdk->setLastError(error);
  } else {
    g_lastErrorWithoutSdk.store(error);
  }
}

void TalvexLog(int level, const char *function, const char *format, ...) {
  va_list args;
  va_start(args, format);
  VLog(level, function, format, args);
  va_end(args);
}

BOOL TalvexFail(const char *function, int32_t error, const char *format, ...) {
  va_list args;
  va_start(args, format);
  VLog(4, function, format, args);
  va_end(args);
  SetTalvexLastError(error);
  return FALSE;
}

BOOL TalvexInvalidParam(const char *function, const char *format, ...) {
  va_list args;
  va_start(args, format);
  VLog(4, function, format, args);
  va_end(args);
  SetTalvexLastError(kTalvexErrInvalidParam);
  return FALSE;
}

bool TalvexCheckPtr(const char *function, const void *value, const char *name) {
  if (value != nullptr) return true;
  TalvexInvalidParam(function, "Invalid param, %s : %p", name, value);
  return false;
}

bool TalvexCheckText(const char *function, const char *text, const char *name) {
  if (text != nullptr && text[0] != '\0') return true;
  TalvexInvalidParam(function, "Invalid param, %s : %s", name, text != nullptr ? text : "(null)");
  return false;
}

CTalvexDeviceGuard::CTalvexDeviceGuard(void *lpUserID, const char *function) {
  CSingleObject *sdk = GetSingleObject();
  if (sdk != nullptr && lpUserID != nullptr) m_pDevice = sdk->getDeviceRef(lpUserID);
  if (m_pDevice == nullptr) {
    TalvexFail(function, kTalvexErrNoDevice, "Not find the device userID : %p", lpUserID);
  }
}

// The reference is the device object's own: a call still holding it while
// the SDK was cleaned up (a worker outliving TALVEX_Cleanup) must still
// give it back, or the logged-out object is never freed.
void CTalvexDeviceGuard::release() {
  if (m_pDevice != nullptr) m_pDevice->ReleaseRef();
  m_pDevice = nullptr;
}

CTalvexPlayGuard::CTalvexPlayGuard(void *lpPlayHandle, const char *function) {
  if (lpPlayHandle == nullptr) {
    TalvexInvalidParam(function, "Invalid param, playhandle : %p", lpPlayHandle);
    return;
  }
  CSingleObject *sdk = GetSingleObject();
  if (sdk != nullptr) m_pMedia = sdk->getMediaRef(lpPlayHandle);
  if (m_pMedia == nullptr) {
    TalvexFail(function, kTalvexErrNoPlayHandle, "Not find the play handle : %p", lpPlayHandle);
  }
}

void CTalvexPlayGuard::release() {
  CSingleObject *sdk = GetSingleObject();
  if (m_pMedia != nullptr && sdk != nullptr) sdk->releaseMediaRef(m_pMedia);
  m_pMedia = nullptr;
}

BOOL TalvexDeviceResult(const char *function, int32_t ret, void *lpUserID) {
  if (ret == 0) return TRUE;
  return TalvexFail(function, ret, "Fail, retcode : %d, userID : %p", ret, lpUserID);
}

namespace talvex_frame_detail {

void RegisterFindHandle(CZevAdoice *device, CBaseQuery *query) {
  CSingleObject *sdk = GetSingleObject();
  device->insertFindHandle(query, query);
  // A list of a device logged out before its find-close leaves its entry
  // behind; a new list at the same address must not inherit that owner.
  sdk->deleteFindHandle(query);
  sdk->addFindHandle(query, device);
}

void UseFindList(CZevAdoice *device, void *lpFindHandle, void (*use)(CBaseQuery *, void *),
                 void *context) {
  std::lock_guard<std::mutex> serialise(g_findNextMutex);
  if (auto *zeze = dynamic_cast<CNetZEZE *>(device)) {
    zeze->useFindHandleQuery(lpFindHandle, [&](CBaseQuery *query) { use(query, context); });
    return;
  }
  // Other device objects keep no lock of their own to lend; the device
  // reference the caller holds keeps a logout from clearing the list, and
  // the mutex above keeps other find-next calls out.
  use(device->getFindHandle(lpFindHandle), context);
}

}  // namespace talvex_frame_detail

BOOL TalvexFindClose(const char *function, void *lpFindHandle) {
  return TalvexFindClose(function, lpFindHandle, "Succeed, find handle : %p");
}

BOOL TalvexFindClose(const char *function, void *lpFindHandle, const char *successFormat) {
  if (!TalvexCheckPtr(function, lpFindHandle, "lpFindHandle")) return FALSE;
  CSingleObject *sdk = GetSingleObject();
  CZevAdoice *device = sdk != nullptr ? sdk->getDeviceByFindHandle(lpFindHandle) : nullptr;
  if (device == nullptr) {
    // The owner was logged out (its lists are gone with it): forget the entry
    // so it cannot outlive the handle.
    if (sdk != nullptr) sdk->deleteFindHandle(lpFindHandle);
    return TalvexFail(function, kTalvexErrNoDevice, "Invalid FindHandle : %p", lpFindHandle);
  }
  {
    // A find-next copying out of this list finishes first.
    std::lock_guard<std::mutex> serialise(g_findNextMutex);
    device->eraseFindHandle(lpFindHandle);
  }
  sdk->deleteFindHandle(lpFindHandle);
  sdk->releaseDeviceRef(device);
  TalvexLog(4, function, successFormat, lpFindHandle);
  return TRUE;
}

}  // namespace ns_RirIRE

extern "C" int32_t TALVEX_GetLastError(void) {
  ns_RirIRE::CSingleObject *sdk = ns_RirIRE::GetSingleObject();
  return sdk != nullptr ? sdk->getLastError() : ns_RirIRE::g_lastErrorWithoutSdk.load();
}
