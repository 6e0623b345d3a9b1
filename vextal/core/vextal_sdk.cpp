// The VEXTAL_ frame: initialisation, last error, callbacks, clock helpers.
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <mutex>

#include "vextal/base/sdk_client.h"
#include "vextal/base/sdk_errors.h"
#include "vextal/core/sdk_keepalive.h"
#include "vextal/core/sdk_media.h"
#include "vextal/core/sdk_neighbours.h"
#include "vextal/base/sdk_runtime.h"
#include "vextal/base/vextal_sdk_api.h"
#include "vextal/vmp/vmp_if.h"

using namespace vextal;

namespace vextal {
Neighbours &SDK_Neighbours() {
  static Neighbours n;
  return n;
}
}  // namespace vextal

namespace {
std::mutex g_sdkInit;
std::mutex g_serverTimeLock;
char g_serverTime[64];
int64_t g_serverTimeAt;
}  // namespace

namespace vextal {

int SDK_Init() {
  {
    std::lock_guard<std::mutex> lock(g_sdkInit);
    if (SDK_Client() != nullptr) {
      SDK_SetLastError(kErrAlreadyInit);
      return 0;
    }
    int rc = SDK_InitClient();
    if (rc != 0) return 0;
    if (rc = SDK_StartMedia(); rc != 0) {
      SDK_SetLastError(rc);
      return 0;
    }
  }
  int rc = vmp::VMP_Init();
  if (rc != 0) {
    SDK_SetLastError(rc);
    return 0;
  }
  if (SDK_StartKeepAliveThreads() != 0) {
    SDK_SetLastError(kErrThread);
    return 0;
  }
  if (auto fn = SDK_Neighbours().setT2UPayLoad) fn(1100);
  return 1;
}

}  // namespace vextal

extern "C" {

int VEXTAL_GetLastError(void) {
  SdkClient *c = SDK_Client();
  return c ? c->lastError.load() : kErrNotInit;
}

// The callback setters' common frame: nothing before init, and a null
// callback is a parameter error.
static SdkClient *clientForCallback(bool given) {
  SdkClient *c = SDK_Client();
  if (c == nullptr) return nullptr;
  if (!given) {
    VX_LOG(kErrParam, "parameter is null");
    SDK_SetLastError(kErrParam);
    return nullptr;
  }
  return c;
}

int VEXTAL_SetExceptionCallBack(int32_t, void *, VEXTAL_ExceptionCallBack fn, void *pvUser) {
  SdkClient *c = clientForCallback(fn != nullptr);
  if (c == nullptr) return 0;
  c->exceptionCb.store(fn);
  c->cbUser.store(pvUser);
  return 1;
}

int VEXTAL_SetAlarmCallBack(VEXTAL_AlarmCallBack fn) {
  SdkClient *c = clientForCallback(fn != nullptr);
  if (c == nullptr) return 0;
  c->alarmCb.store(fn);
  return 1;
}

int VEXTAL_SetAppLogCallBack(VEXTAL_AppLogCallBack fn) {
  SdkClient *c = clientForCallback(fn != nullptr);
  if (c == nullptr) return 0;
  c->appLogCb.store(fn);
  return 1;
}

int VEXTAL_SetCloudLoginCallBack(VEXTAL_CloudLoginCallBack fn, void *pvUser) {
  SdkClient *c = clientForCallback(fn != nullptr);
  if (c == nullptr) return 0;
  c->cloudLoginCb.store(fn);
  c->cbUser.store(pvUser);
  return 1;
}

int VEXTAL_GetSystemUpTime(int64_t *plSeconds) {
  if (plSeconds == nullptr) return 1;
  *plSeconds = static_cast<int64_t>(std::time(nullptr));
  return 0;
}

int VEXTAL_SetServerTime(const char *pcTime, int) {
  if (pcTime == nullptr) return 0;
  unsigned long long value = std::strtoull(pcTime, nullptr, 10);
  if (value > 1481472000ULL) {
    std::lock_guard<std::mutex> lock(g_serverTimeLock);
    std::memset(g_serverTime, 0, sizeof g_serverTime);
    std::strncpy(g_serverTime, pcTime, sizeof g_serverTime - 1);
    int64_t now = 0;
    if (VEXTAL_GetSystemUpTime(&now) == 0) g_serverTimeAt = now;
  }
  return 1;
}

int VEXTAL_SetNetworkChange(void) {
  SDK_ClearPublicIp();
  return 1;
}

}  // extern "C"

namespace vextal {
// The stored server time text, for the token and the tests.
std::string SDK_ServerTime() {
  std::lock_guard<std::mutex> lock(g_serverTimeLock);
  return g_serverTime;
}

int64_t SDK_ServerTimeAt() {
  std::lock_guard<std::mutex> lock(g_serverTimeLock);
  return g_serverTimeAt;
}
}  // namespace vextal
