#include "vextal/core/sdk_upgrade.h"

#include <cjson/cJSON.h>
#include <curl/curl.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <mutex>
#include <thread>

#include "vextal/core/sdk_cloud.h"
#include "vextal/base/sdk_errors.h"
#include "vextal/base/sdk_runtime.h"
#include "vextal/vmp/vmp_fill.h"
#include "vextal/vmp/vmp_msg.h"

namespace vextal {

namespace {

constexpr const char *kDefaultUpdir = "/var/updir";
constexpr int kMaxChecks = 5;
constexpr int kMaxRateFailures = 3;

std::mutex g_pathLock;
std::map<std::string, std::string> g_lastPath;  // device "addr:port" -> path

std::string deviceKey(const NvrContext &ctx) {
  return std::string(ctx.devAddr) + ":" + std::to_string(ctx.httpPort);
}

void setLastPath(const NvrContext &ctx, const std::string &path) {
  std::lock_guard<std::mutex> lock(g_pathLock);
  g_lastPath[deviceKey(ctx)] = path;
}

std::string cmdUrl(const NvrContext &ctx) {
  return std::string(ctx.devAddr) + ":" + std::to_string(ctx.httpPort) + "/cgi-bin/main-cgi";
}

void copyText(char *dst, size_t size, const char *src) {
  std::snprintf(dst, size, "%s", src ? src : "");
}

size_t collect(char *data, size_t size, size_t n, void *user) {
  auto *out = static_cast<std::string *>(user);
  if (out->size() + size * n > kHttpReplyMax) return 0;
  out->append(data, size * n);
  return size * n;
}

// A PUT without credentials; the status, -1 when the transfer failed.
long httpPut(const std::string &url, const std::string &body, std::string *reply) {
  reply->clear();
  CURL *h = curl_easy_init();
  if (h == nullptr) return -1;
  curl_easy_setopt(h, CURLOPT_URL, url.c_str());
  curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(h, CURLOPT_CUSTOMREQUEST, "PUT");
  curl_easy_setopt(h, CURLOPT_POSTFIELDS, body.c_str());
  curl_easy_setopt(h, CURLOPT_POSTFIELDSIZE, static_cast<long>(body.size()));
  curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT, 5L);
  curl_easy_setopt(h, CURLOPT_TIMEOUT, 15L);
  curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, collect);
  curl_easy_setopt(h, CURLOPT_WRITEDATA, reply);
  long status = -1;
  if (curl_easy_perform(h) == CURLE_OK) curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &status);
  curl_easy_cleanup(h);
  return status;
}

// Runs one command and parses its reply; the object is the caller's.
int postForJson(const NvrContext &ctx, int cmd, const cJSON *members, cJSON **doc) {
  std::string reply;
  int rc = HTTP_NVR_PostCmd(ctx, cmd, members, &reply);
  if (rc != 0) return rc;
  *doc = cJSON_Parse(reply.c_str());
  return *doc ? 0 : kErrJson;
}

void sleepMs(uint32_t ms) { SDK_Sleep(ms); }

}  // namespace

UpgradeSettings &SDK_UpgradeSettings() {
  static UpgradeSettings s;
  return s;
}

bool SDK_NvrContext(const SdkUser &user, NvrContext *ctx) {
  // No session element: the VMP login never completed.
  if (vmp::rdHost16(ByteReader(user.vmp.session, sizeof user.vmp.session), 0) != 2) return false;
  *ctx = NvrContext{};
  copyText(ctx->devAddr, sizeof ctx->devAddr, user.devAddr);
  ctx->httpPort = user.httpPort;
  ctx->userId = user.userId;
  ctx->loginHandle = vmp::SDK_LoginHandle(user);
  std::memcpy(ctx->userName, user.vmp.session + 4, 19);
  ctx->userName[19] = 0;
  return true;
}

std::string SDK_LastDownloadPath(const NvrContext &ctx) {
  std::lock_guard<std::mutex> lock(g_pathLock);
  auto it = g_lastPath.find(deviceKey(ctx));
  return it == g_lastPath.end() ? kDefaultUpdir : it->second;
}

std::string HTTP_NVR_Body(const NvrContext &ctx, int cmd, const cJSON *members) {
  cJSON *obj = members ? cJSON_Duplicate(members, 1) : cJSON_CreateObject();
  if (obj == nullptr) return {};
  cJSON_AddNumberToObject(obj, "cmd", cmd);
  cJSON_AddStringToObject(obj, "szUserName", ctx.userName);
  cJSON_AddNumberToObject(obj, "u32UserLoginHandle", ctx.loginHandle);
  char *text = cJSON_PrintUnformatted(obj);
  cJSON_Delete(obj);
  if (text == nullptr) return {};
  std::string body = std::string("json=") + text;
  cJSON_free(text);
  return body;
}

int HTTP_NVR_PostCmd(const NvrContext &ctx, int cmd, const cJSON *members, std::string *reply) {
  const std::string url = cmdUrl(ctx);
  const std::string body = HTTP_NVR_Body(ctx, cmd, members);
  if (body.empty()) return -1;
  // The body carries the session's user name and login handle: its length
  // is all the log gets.
  VX_LOG(0, "post msg: url %s, data size %zu", url.c_str(), body.size());
  std::string data;
  long status = SDK_CLOUD_HttpPost(url, nullptr, 0, body, &data);
  if (status != 200 || data.size() <= 2) {
    VX_LOG(kErrSend, "post msg failed with %ld, data size %zu", status, data.size());
    return kErrSend;
  }
  VX_LOG(0, "ret %ld, size %zu", status, data.size());
  cJSON *doc = cJSON_Parse(data.c_str());
  if (doc == nullptr) {
    VX_LOG(kErrJson, "parse reply of %zu bytes failed", data.size());
    return kErrJson;
  }
  int32_t code = 0;
  int rc = SDK_CLOUD_GetJsonInt(doc, "code", &code);
  cJSON_Delete(doc);
  if (rc != 0) {
    VX_LOG(rc, "get item code failed");
    return rc;
  }
  if (code != 0) {
    VX_LOG(-1, "failed with code %d", code);
    return -1;
  }
  if (reply) *reply = std::move(data);
  return 0;
}

int HTTP_NVR_SendCmd(const NvrContext &ctx, int cmd, std::string *reply) {
  return HTTP_NVR_PostCmd(ctx, cmd, nullptr, reply);
}

int HTTP_NVR_GetVersionStatus(const NvrContext &ctx, int *status, UpgradeInfo *info) {
  if (status == nullptr) return kErrParam;
  cJSON *doc = nullptr;
  if (int rc = postForJson(ctx, 259, nullptr, &doc); rc != 0) {
    VX_LOG(rc, "post cmd to nvr failed");
    return rc;
  }
  int rc = 0;
  int32_t update = 0;
  if ((rc = SDK_CLOUD_GetJsonInt(doc, "u32UpdateStatus", &update)) != 0) {
    VX_LOG(rc, "get item u32UpdateStatus failed");
  } else if (update == 1) {
    *status = kVersionChecking;
  } else if (update != 0) {
    *status = kVersionOther;
  } else {
    int32_t verNum = 0;
    if (SDK_CLOUD_GetJsonInt(doc, "u32SoftWareVerNum", &verNum) != 0 || verNum == 0) {
      *status = kVersionNewest;
    } else {
      *status = kVersionNew;
      if (info != nullptr) {
        const cJSON *item = cJSON_GetArrayItem(cJSON_GetObjectItem(doc, "astCloudUpList"), 0);
        if (info->command[0] == 0) copyText(info->command, sizeof info->command, "upgradebegin");
        SDK_CLOUD_GetJsonString(item, "szURL", sizeof info->url, info->url);
        int32_t size = 0;
        rc = SDK_CLOUD_GetJsonInt(item, "u32SoftSize", &size);
        info->size = static_cast<uint32_t>(size);
        VX_LOG(0, "get version info: %s, %s, %d", info->command, info->url, size);
      }
    }
  }
  cJSON_Delete(doc);
  return rc;
}

int HTTP_NVR_StartDownload(const NvrContext &ctx, UpgradeInfo *info) {
  cJSON *members = cJSON_CreateObject();
  if (members == nullptr) return kErrNoMemory;
  cJSON_AddStringToObject(members, "szURL", info->url);
  cJSON_AddNumberToObject(members, "u32SoftwareSize", info->size);
  cJSON *doc = nullptr;
  int rc = postForJson(ctx, 291, members, &doc);
  cJSON_Delete(members);
  if (rc != 0) {
    VX_LOG(rc, "start download failed");
    return rc;
  }
  rc = SDK_CLOUD_GetJsonString(doc, "szFileNamePath", sizeof info->path, info->path);
  if (rc != 0) VX_LOG(rc, "get item szFileNamePath failed");
  cJSON_Delete(doc);
  return rc;
}

int HTTP_NVR_GetDownloadRate(const NvrContext &ctx, int *rate) {
  if (rate == nullptr) return kErrParam;
  cJSON *doc = nullptr;
  if (int rc = postForJson(ctx, 292, nullptr, &doc); rc != 0) {
    VX_LOG(rc, "post cmd to nvr failed");
    return rc;
  }
  int32_t value = 0;
  int rc = SDK_CLOUD_GetJsonInt(doc, "u8DownloadRate", &value);
  if (rc != 0)
    VX_LOG(rc, "get item u8DownloadRate failed");
  else
    *rate = value;
  cJSON_Delete(doc);
  return rc;
}

int HTTP_NVR_StartUpgrade(const NvrContext &ctx, const UpgradeInfo &info) {
  cJSON *members = cJSON_CreateObject();
  if (members == nullptr) return kErrNoMemory;
  cJSON_AddStringToObject(members, "szUpgradeCmd", info.command);
  cJSON_AddStringToObject(members, "szFileNamePath", info.path);
  int rc = HTTP_NVR_PostCmd(ctx, 256, members, nullptr);
  cJSON_Delete(members);
  if (rc != 0) VX_LOG(rc, "start upgrade failed");
  return rc;
}

namespace {
void upgradeThread(NvrContext ctx) {
  VX_LOG(0, "HTTP_NVR_UpgradeThread created");
  const UpgradeSettings settings = SDK_UpgradeSettings();
  UpgradeInfo info;
  int status = 0;
  int rate = 0;
  if (HTTP_NVR_GetVersionStatus(ctx, &status, &info) != 0) {
    VX_LOG(1, "HTTP_NVR_GetVersionStatus failed");
  } else if (status != kVersionNew) {
    VX_LOG(0, "No new version! status %d", status);
  } else {
    bool go = true;
    const std::string last = SDK_LastDownloadPath(ctx);
    if (HTTP_NVR_GetDownloadRate(ctx, &rate) != 0 || rate <= 0 || last.empty()) {
      if (HTTP_NVR_StartDownload(ctx, &info) != 0) {
        VX_LOG(1, "HTTP_NVR_StartDownload failed");
        go = false;
      } else {
        setLastPath(ctx, info.path);
      }
    } else {
      copyText(info.path, sizeof info.path, last.c_str());
      setLastPath(ctx, "");
      VX_LOG(0, "detected downloadrate %d, assume file path %s", rate, info.path);
    }
    int errors = 0;
    while (go) {
      if (rate >= 100) {
        VX_LOG(0, "Download succeed, start upgrade");
        if (HTTP_NVR_StartUpgrade(ctx, info) != 0)
          VX_LOG(1, "HTTP_NVR_StartUpgrade failed");
        else
          VX_LOG(0, "NVR start upgrade succeed!");
        break;
      }
      sleepMs(settings.rateWaitMs);
      int next = 0;
      if (HTTP_NVR_GetDownloadRate(ctx, &next) != 0) {
        ++errors;
        VX_LOG(1, "HTTP_NVR_GetDownloadRate failed, lErrCount %d", errors);
        if (errors >= kMaxRateFailures) {
          VX_LOG(1, "Continued ErrCount >= 3, break");
          break;
        }
      } else {
        errors = 0;
        rate = next;
      }
      sleepMs(settings.rateWaitMs);
    }
  }
  UserRef user;
  if (SDK_FindUserCB(ctx.userId, &user) == 0) user->upgrading = 0;
}
}  // namespace

int HTTP_NVR_StartUpgradeThread(const NvrContext &ctx) {
  try {
    std::thread(upgradeThread, ctx).detach();
  } catch (...) {
    VX_LOG(1, "Creation of thread failed");
    return 1;
  }
  return 0;
}

int SDK_HTTP_CheckDeviceVersion(SdkUser &user, char *version) {
  NvrContext ctx;
  if (!SDK_NvrContext(user, &ctx)) {
    VX_LOG(kErrParam, "pstUserCB->pstVMPUserCB is NULL");
    return kErrParam;
  }
  if (HTTP_NVR_SendCmd(ctx, 258, nullptr) != 0) {
    VX_LOG(kErrCheckFailed, "send start version check msg failed");
    return kErrCheckFailed;
  }
  for (int count = 1;; ++count) {
    cJSON *doc = nullptr;
    if (int rc = postForJson(ctx, 259, nullptr, &doc); rc != 0) {
      VX_LOG(kErrCheckFailed, "post cmd to nvr failed");
      return kErrCheckFailed;
    }
    int32_t update = 0;
    if (int rc = SDK_CLOUD_GetJsonInt(doc, "u32UpdateStatus", &update); rc != 0) {
      VX_LOG(rc, "get item u32UpdateStatus failed");
      cJSON_Delete(doc);
      return rc;
    }
    if (update != 0) {
      cJSON_Delete(doc);
      if (update == 1) VX_LOG(0, "ischecking");
      if (count >= kMaxChecks) {
        VX_LOG(kErrCheckFailed, "checking too many times, abort");
        return kErrCheckFailed;
      }
      sleepMs(SDK_UpgradeSettings().checkWaitMs);
      continue;
    }
    int32_t verNum = 0;
    int rc = SDK_CLOUD_GetJsonInt(doc, "u32SoftWareVerNum", &verNum);
    if (rc != 0) {
      VX_LOG(rc, "get item u32SoftWareVerNum failed");
    } else if (verNum == 0) {
      VX_LOG(0, "device version is newest");
      rc = kErrNewest;
    } else {
      const cJSON *item = cJSON_GetArrayItem(cJSON_GetObjectItem(doc, "astCloudUpList"), 0);
      if (item == nullptr || version == nullptr) {
        VX_LOG(kErrCheckFailed, "get item astCloudUpList failed");
        rc = kErrCheckFailed;
      } else if ((rc = SDK_CLOUD_GetJsonString(item, "szSoftwareVer", 256, version)) != 0) {
        VX_LOG(rc, "get item szSoftwareVer failed");
      }
    }
    cJSON_Delete(doc);
    return rc;
  }
}

int SDK_HTTP_UpgradeDevice(SdkUser &user) {
  if (user.upgrading.load() != 0) {
    VX_LOG(0, "device is upgrading...");
    return 0;
  }
  if (user.protocol == 1) {
    VX_LOG(kErrNotSupported, "ipc not support");
    return kErrNotSupported;
  }
  if (user.protocol != 0) return 0;
  NvrContext ctx;
  if (!SDK_NvrContext(user, &ctx)) {
    VX_LOG(kErrParam, "pstUserCB->pstVMPUserCB is NULL");
    return kErrParam;
  }
  if (HTTP_NVR_SendCmd(ctx, 258, nullptr) != 0) {
    VX_LOG(kErrCheckFailed, "send start version check msg failed");
    return kErrCheckFailed;
  }
  for (int count = 1;; ++count) {
    sleepMs(SDK_UpgradeSettings().checkWaitMs);
    int status = 0;
    if (int rc = HTTP_NVR_GetVersionStatus(ctx, &status, nullptr); rc != 0) {
      VX_LOG(rc, "send version check msg failed");
      return kErrCheckFailed;
    }
    switch (status) {
      case kVersionChecking:
        VX_LOG(0, "Still checking... Count %d", count);
        if (count < kMaxChecks) continue;
        VX_LOG(kErrCheckFailed, "checking too many times, abort");
        return kErrCheckFailed;
      case kVersionNew: {
        VX_LOG(0, "New version detected! Start upgrade process...");
        // The flag goes up before the thread can clear it at its end.
        user.upgrading = 1;
        if (int rc = HTTP_NVR_StartUpgradeThread(ctx); rc != 0) {
          user.upgrading = 0;
          VX_LOG(rc, "Start upgrade process failed");
          return rc;
        }
        return 0;
      }
      case kVersionNewest: VX_LOG(0, "Already newest!"); return kErrNewest;
      default: VX_LOG(kErrCheckFailed, "unknown status %d", status); return kErrCheckFailed;
    }
  }
}

int SDK_CLOUD_SetNetworkDiag(SdkUser &user, const tagVEXTALNetDiagInfo &diag) {
  char target[sizeof diag.szUrl];
  std::memcpy(target, diag.szUrl, sizeof target);
  target[sizeof target - 1] = 0;
  auto addMembers = [&](cJSON *obj) {
    cJSON_AddNumberToObject(obj, "size", diag.ulPacketSize);
    cJSON_AddNumberToObject(obj, "num", diag.ulPacketCount);
    cJSON_AddNumberToObject(obj, "duration", diag.ulDuration);
    cJSON_AddStringToObject(obj, "url", target);
  };
  std::string url, body;
  int method;
  if (user.protocol == 1) {
    method = 1;
    url = std::string(user.devAddr) + ":" + std::to_string(user.httpPort) +
          "/ZEZE/System/NetworkTomography";
    cJSON *obj = cJSON_CreateObject();
    if (obj == nullptr) return kErrNoMemory;
    addMembers(obj);
    char *text = cJSON_Print(obj);
    cJSON_Delete(obj);
    if (text == nullptr) return kErrNoMemory;
    body = std::string("Json=\n") + text;
    cJSON_free(text);
  } else if (user.protocol == 0) {
    method = 0;
    NvrContext ctx;
    if (!SDK_NvrContext(user, &ctx)) {
      VX_LOG(kErrParam, "pstUserCB->pstVMPUserCB is NULL");
      return kErrParam;
    }
    url = cmdUrl(ctx);
    cJSON *obj = cJSON_CreateObject();
    if (obj == nullptr) return kErrNoMemory;
    cJSON_AddNumberToObject(obj, "cmd", 826);
    cJSON_AddStringToObject(obj, "szUserName", ctx.userName);
    cJSON_AddNumberToObject(obj, "u32UserLoginHandle", ctx.loginHandle);
    addMembers(obj);
    char *text = cJSON_PrintUnformatted(obj);
    cJSON_Delete(obj);
    if (text == nullptr) return kErrNoMemory;
    body = std::string("json=") + text;
    cJSON_free(text);
  } else {
    VX_LOG(1, "unknown protocol type %d", user.protocol);
    return 1;
  }
  VX_LOG(0, "post msg: url %s, data size %zu", url.c_str(), body.size());
  std::string reply;
  long status =
      method == 1 ? httpPut(url, body, &reply) : SDK_CLOUD_HttpPost(url, nullptr, 0, body, &reply);
  if (status == 200) {
    if (!reply.empty()) {
      std::replace(reply.begin(), reply.end(), '\r', ' ');
      VX_LOG(0, "method %d, ret %ld, size %zu, data %s", method, status, reply.size(),
             reply.c_str());
    } else {
      VX_LOG(0, "post msg, ret %ld, no data", status);
    }
    return 0;
  }
  VX_LOG(kErrSend, "post msg failed with %ld", status);
  return (status == 400 || status == 599) ? kErrNotSupported : kErrSend;
}

}  // namespace vextal
