#include "vextal/core/sdk_cloud.h"

#include <cjson/cJSON.h>
#include <curl/curl.h>

#include <atomic>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <vector>

#include "player/base/jqp_public.h"
#include "vextal/base/sdk_deadline.h"
#include "vextal/base/sdk_errors.h"
#include "vextal/base/sdk_runtime.h"

namespace vextal {

namespace {

std::mutex g_settingsLock;
std::string g_caFile;
std::string g_ddnsAccount = "vextal";
std::string g_ddnsScheme = "https";
std::once_flag g_curlInit;
std::atomic<HttpExchange> g_exchange{nullptr};

struct Sink {
  std::string *out;
  bool overflow = false;
};

size_t collect(char *data, size_t size, size_t n, void *user) {
  auto *sink = static_cast<Sink *>(user);
  size_t bytes = size * n;
  if (sink->out->size() + bytes > kHttpReplyMax) {
    sink->overflow = true;
    return 0;  // aborts the transfer
  }
  sink->out->append(data, bytes);
  return bytes;
}

bool isHttps(const std::string &url) { return url.rfind("https://", 0) == 0; }

// Applies what every request shares; false when the request must not go.
bool prepare(CURL *h, const std::string &url, const char *credentials, int digest, Sink *sink) {
  curl_easy_setopt(h, CURLOPT_URL, url.c_str());
  curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(h, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(h, CURLOPT_SSL_VERIFYHOST, 2L);
  {
    std::lock_guard<std::mutex> lock(g_settingsLock);
    if (!g_caFile.empty()) curl_easy_setopt(h, CURLOPT_CAINFO, g_caFile.c_str());
  }
  curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "http,https");
  if (credentials) {
    if (digest == 1) {
      VX_LOG(0, "use digest auth");
      curl_easy_setopt(h, CURLOPT_HTTPAUTH, CURLAUTH_DIGEST);
    } else {
      if (!isHttps(url)) {
        VX_LOG(kErrHttp, "basic credentials refused over plain http");
        return false;
      }
      curl_easy_setopt(h, CURLOPT_HTTPAUTH, CURLAUTH_BASIC);
    }
    curl_easy_setopt(h, CURLOPT_USERPWD, credentials);
  }
  curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, collect);
  curl_easy_setopt(h, CURLOPT_WRITEDATA, sink);
  return true;
}

long perform(CURL *h, Sink &sink) {
  CURLcode rc = curl_easy_perform(h);
  if (rc != CURLE_OK) {
    VX_LOG(static_cast<int>(rc), "curl_easy_perform() failed: %d, str: %s\n", static_cast<int>(rc),
           curl_easy_strerror(rc));
    sink.out->clear();
    return 0;
  }
  long status = 0;
  curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &status);
  return status;
}

void copyText(char *dst, size_t size, const char *src) {
  std::snprintf(dst, size, "%s", src ? src : "");
}

}  // namespace

void SDK_CLOUD_SetCaFile(const std::string &path) {
  std::lock_guard<std::mutex> lock(g_settingsLock);
  g_caFile = path;
}
void SDK_CLOUD_SetDdnsAccount(const std::string &word) {
  std::lock_guard<std::mutex> lock(g_settingsLock);
  g_ddnsAccount = word;
}
void SDK_CLOUD_SetDdnsScheme(const std::string &scheme) {
  std::lock_guard<std::mutex> lock(g_settingsLock);
  g_ddnsScheme = scheme;
}
std::string SDK_CLOUD_DdnsScheme() {
  std::lock_guard<std::mutex> lock(g_settingsLock);
  return g_ddnsScheme;
}

void SDK_CLOUD_SetHttpExchange(HttpExchange exchange) { g_exchange.store(exchange); }

long SDK_CLOUD_HttpGet(const std::string &url, const char *credentials, int digest, long timeoutSec,
                       std::string *reply) {
  if (HttpExchange exchange = g_exchange.load()) {
    reply->clear();
    return exchange(url, nullptr, reply);
  }
  std::call_once(g_curlInit, [] { curl_global_init(CURL_GLOBAL_ALL); });
  reply->clear();
  CURL *h = curl_easy_init();
  if (h == nullptr) return 0;
  Sink sink{reply};
  long status = 0;
  if (prepare(h, url, credentials, digest, &sink)) {
    if (timeoutSec > 0) {
      curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT, timeoutSec < 10 ? timeoutSec : 10L);
      curl_easy_setopt(h, CURLOPT_TIMEOUT, timeoutSec);
    }
    // Within a login, no more than what is left of its deadline.
    if (const int64_t left = SdkDeadline::remainingMs(); left >= 0) {
      const int64_t own = timeoutSec > 0 ? timeoutSec * 1000 : left;
      const long ms = static_cast<long>(left < own ? left : own);
      curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT_MS, ms > 0 ? ms : 1L);
      curl_easy_setopt(h, CURLOPT_TIMEOUT_MS, ms > 0 ? ms : 1L);
    }
    curl_easy_setopt(h, CURLOPT_USERAGENT, "libcurl-agent/1.0");
    status = perform(h, sink);
  }
  curl_easy_cleanup(h);
  return status;
}

long SDK_CLOUD_HttpPost(const std::string &url, const char *credentials, int digest,
                        const std::string &body, std::string *reply) {
  reply->clear();
  if (HttpExchange exchange = g_exchange.load()) return exchange(url, &body, reply);
  std::call_once(g_curlInit, [] { curl_global_init(CURL_GLOBAL_ALL); });
  CURL *h = curl_easy_init();
  if (h == nullptr) return 0;
  Sink sink{reply};
  long status = -1;
  if (prepare(h, url, credentials, digest, &sink)) {
    curl_easy_setopt(h, CURLOPT_POST, 1L);
    curl_easy_setopt(h, CURLOPT_POSTFIELDS, body.c_str());
    curl_easy_setopt(h, CURLOPT_POSTFIELDSIZE, static_cast<long>(body.size()));
    curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT, 5L);
    curl_easy_setopt(h, CURLOPT_TIMEOUT, 15L);
    status = perform(h, sink);
    if (status == 0) status = -1;
  }
  curl_easy_cleanup(h);
  return status;
}

int SDK_CLOUD_GetJsonString(const cJSON *obj, const char *name, size_t size, char *out) {
  const cJSON *item = cJSON_GetObjectItemCaseSensitive(obj, name);
  if (item == nullptr) {
    VX_LOG(kErrField, "get item %s failed", name);
    return kErrField;
  }
  if (cJSON_IsNull(item)) {
    if (size) out[0] = 0;
    return 0;
  }
  if (!cJSON_IsString(item)) {
    VX_LOG(kErrJson, "unknown json type %d", item->type);
    return kErrJson;
  }
  if (item->valuestring == nullptr) {
    VX_LOG(kErrNullPtr, "item->valuestring is NULL");
    return kErrNullPtr;
  }
  copyText(out, size, item->valuestring);
  return 0;
}

int SDK_CLOUD_GetJsonInt(const cJSON *obj, const char *name, int32_t *out) {
  const cJSON *item = cJSON_GetObjectItemCaseSensitive(obj, name);
  if (item == nullptr) {
    VX_LOG(kErrField, "get item %s fail", name);
    return kErrField;
  }
  // A value beyond 32 bits is taken at the nearer end of the range (as
  // cJSON's own valueint does), never cast out of range.
  if (cJSON_IsString(item)) {
    if (item->valuestring == nullptr) return kErrNullPtr;
    const long long v = std::strtoll(item->valuestring, nullptr, 10);
    *out = v < INT32_MIN ? INT32_MIN : v > INT32_MAX ? INT32_MAX : static_cast<int32_t>(v);
    return 0;
  }
  if (cJSON_IsNumber(item)) {
    *out = item->valueint;
    return 0;
  }
  VX_LOG(kErrJson, "unknown json type %d", item->type);
  return kErrJson;
}

std::string SDK_CLOUD_UrlEncode(const char *text, size_t n) {
  std::string out;
  static const char hex[] = "0123456789ABCDEF";
  for (size_t i = 0; text && i < n && text[i]; ++i) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    if (c == ' ')
      out += '+';
    else if (std::isalnum(c) || c == '-' || c == '.' || c == '_')
      out += static_cast<char>(c);
    else {
      out += '%';
      out += hex[c >> 4];
      out += hex[c & 15];
    }
  }
  return out;
}

int SDK_CLOUD_GetPortKind(const char *name) {
  static const char *const names[kPortKinds] = {"http",   "https", "sdk",  "rtsp",       "service",
                                                "replay", "live",  "stun", "stun_tunnel"};
  if (name == nullptr) return kPortKinds;
  for (int i = 0; i < kPortKinds; ++i)
    if (strcasecmp(names[i], name) == 0) return i;
  return kPortKinds;
}

int SDK_CLOUD_ParsePortList(const char *names, const char *local, const char *nat, PortList *list) {
  if (!names || !local || !nat || !list) return kErrNullPtr;
  auto split = [](const char *text) {
    std::vector<std::string> items;
    std::string cur;
    for (const char *p = text;; ++p) {
      if (*p == ';' || *p == 0) {
        items.push_back(cur);
        cur.clear();
        if (*p == 0) break;
      } else {
        cur += *p;
      }
    }
    return items;
  };
  auto n = split(names), l = split(local), t = split(nat);
  PortList out;
  size_t i = 0;
  for (; i < n.size() && i < l.size() && i < t.size(); ++i) {
    int kind = SDK_CLOUD_GetPortKind(n[i].c_str());
    if (kind == kPortKinds) {
      VX_LOG(0, "unknown port[%s], ignore", n[i].c_str());
      continue;
    }
    out.local[kind] = static_cast<uint32_t>(std::strtoul(l[i].c_str(), nullptr, 10));
    out.nat[kind] = static_cast<uint32_t>(std::strtoul(t[i].c_str(), nullptr, 10));
  }
  if (i < n.size()) return kErrPortList;
  *list = out;
  return 0;
}

int SDK_CLOUD_GetVersion(const char *addr, uint16_t port, int *protocol, char url[128]) {
  char target[300];
  std::snprintf(target, sizeof target, "%s:%u/Version.html", addr, port);
  std::string reply;
  long status = SDK_CLOUD_HttpGet(std::string("http://") + target, nullptr, 0, 5, &reply);
  if (status == 200 && reply.size() > 2) {
    cJSON *doc = cJSON_Parse(reply.c_str());
    if (doc == nullptr) {
      VX_LOG(kErrJson, "parse [%zu bytes] failed, err %s\n", reply.size(), "Version.html");
      return kErrJson;
    }
    char type[32] = {};
    if (SDK_CLOUD_GetJsonString(doc, "DeviceType", sizeof type, type) != 0) {
      VX_LOG(0, "get item[DeviceType] failed, assume VMP protocol\n");
      *protocol = 0;
    } else if (std::strcmp(type, "IPC") == 0) {
      *protocol = 1;
    } else if (std::strstr(type, "NVR")) {
      *protocol = 0;
    } else {
      VX_LOG(0, "unknown dev type %s, assume VMP protocol\n", type);
      *protocol = 0;
    }
    if (url && SDK_CLOUD_GetJsonString(doc, "URL", 128, url) != 0) {
      url[0] = 0;
      VX_LOG(1, "get item[URL] failed\n");
    }
    cJSON_Delete(doc);
    return 0;
  }
  VX_LOG(0, "port %lu get http msg failed, try as sdk port\n", static_cast<unsigned long>(port));
  *protocol = port == 81 ? 1 : port == 6060 ? 0 : 2;
  if (url) url[0] = 0;
  return 0;
}

int SDK_CLOUD_GetPortList(const char *addr, uint16_t port, int *protocol, int *natFlag,
                          PortList *list) {
  char url[128] = {};
  int rc = SDK_CLOUD_GetVersion(addr, port, protocol, url);
  if (rc != 0) {
    VX_LOG(rc, "get version failed");
    return rc;
  }
  *list = PortList{};
  if (url[0] == 0) {
    VX_LOG(0, "port %lu get http msg failed, guess sdk port from protocol %lu",
           static_cast<unsigned long>(port), static_cast<unsigned long>(*protocol));
    *natFlag = 0;
    list->local[kPortRtsp] = 554;
    list->local[kPortLive] = port;
    list->local[kPortSdk] = *protocol == 1 ? 81 : *protocol == 0 ? 6060 : port;
    return 0;
  }
  char target[400];
  std::snprintf(target, sizeof target, "http://%s:%u/%s", addr, port, url);
  std::string reply;
  long status = SDK_CLOUD_HttpGet(target, nullptr, 0, 5, &reply);
  if (status != 200 || reply.size() <= 2) {
    VX_LOG(0, "port %lu get http msg failed, try as sdk port\n", static_cast<unsigned long>(port));
    list->local[kPortSdk] = port;
    *protocol = port == 81 ? 1 : port == 6060 ? 0 : 2;
    return 0;
  }
  cJSON *doc = cJSON_Parse(reply.c_str());
  if (doc == nullptr) {
    VX_LOG(kErrJson, "parse [%zu bytes] failed, err %s\n", reply.size(), "port list");
    return kErrJson;
  }
  const cJSON *ips = cJSON_GetObjectItemCaseSensitive(doc, "IPAddr");
  if (!cJSON_IsArray(ips)) {
    VX_LOG(kErrField, "get item IPAddr failed, err %s\n", "missing");
    cJSON_Delete(doc);
    return kErrField;
  }
  *natFlag = 1;
  const cJSON *ip = nullptr;
  cJSON_ArrayForEach(ip, ips) {
    if (cJSON_IsString(ip) && ip->valuestring && std::strcmp(ip->valuestring, addr) == 0)
      *natFlag = 0;
  }
  struct {
    const char *name;
    uint32_t *slot;
  } fields[] = {{"HTTPPort", &list->local[kPortHttp]}, {"NATHTTPPort", &list->nat[kPortHttp]},
                {"APPPort", &list->local[kPortSdk]},   {"NATAPPPort", &list->nat[kPortSdk]},
                {"LivePort", &list->local[kPortLive]}, {"NATLivePort", &list->nat[kPortLive]},
                {"RTSPPort", &list->local[kPortRtsp]}, {"NATRTSPPort", &list->nat[kPortRtsp]}};
  bool missing = false;
  for (auto &f : fields) {
    int32_t v = 0;
    if (SDK_CLOUD_GetJsonInt(doc, f.name, &v) == 0)
      *f.slot = static_cast<uint32_t>(v);
    else
      missing = true;
  }
  if (missing)
    VX_LOG(0,
           "get item failed, port list[HTTPPort %d, NATHTTPPort %d, APPPort %d, NATAPPPort "
           "%d, LivePort %d, NATLivePort %d, RTSPPort %d, NATRTSPPort %d]",
           list->local[kPortHttp], list->nat[kPortHttp], list->local[kPortSdk], list->nat[kPortSdk],
           list->local[kPortLive], list->nat[kPortLive], list->local[kPortRtsp],
           list->nat[kPortRtsp]);
  cJSON_Delete(doc);
  return 0;
}

namespace {
void readPorts(const cJSON *entry, PortList *list, int *rc) {
  const cJSON *pl = cJSON_GetObjectItemCaseSensitive(entry, "pl");
  const cJSON *lp = cJSON_GetObjectItemCaseSensitive(entry, "lp");
  const cJSON *np = cJSON_GetObjectItemCaseSensitive(entry, "np");
  if (!cJSON_IsString(pl) || !cJSON_IsString(lp) || !cJSON_IsString(np)) {
    VX_LOG(kErrField, "item not exist, ports name %p, local %p, nat %p\n",
           static_cast<const void *>(pl), static_cast<const void *>(lp),
           static_cast<const void *>(np));
    *rc = kErrField;
    return;
  }
  if (SDK_CLOUD_ParsePortList(pl->valuestring, lp->valuestring, np->valuestring, list) != 0)
    VX_LOG(1, "port decode failed, %s, %s, %s\n", pl->valuestring, lp->valuestring,
           np->valuestring);
  *rc = 0;
}

cJSON *fetchJson(long status, const std::string &reply, const std::string &url, int *rc) {
  if (status != 200 || reply.size() <= 2) {
    VX_LOG(kErrHttp, "get nat info failed, respone %ld, data %p, len %zu, url %s\n", status,
           static_cast<const void *>(reply.data()), reply.size(), url.c_str());
    *rc = kErrHttp;
    return nullptr;
  }
  cJSON *doc = cJSON_Parse(reply.c_str());
  if (doc == nullptr) {
    // The reply may hold device credentials: its text is never logged.
    VX_LOG(kErrJson, "parse [%zu bytes] failed, err %s\n", reply.size(), "reply");
    *rc = kErrJson;
  }
  return doc;
}
}  // namespace

int SDK_CLOUD_GetDevInfo(const std::string &baseUrl, const char *devName, NatInfo *info) {
  if (devName == nullptr || info == nullptr) return kErrParam;
  std::string name = SDK_CLOUD_UrlEncode(devName, 64);
  std::string url = (baseUrl + "/v3/s").substr(0, 127);
  std::string account;
  {
    std::lock_guard<std::mutex> lock(g_settingsLock);
    account = g_ddnsAccount;
  }
  std::string keyText = account + name;
  uint8_t digest[16];
  MD5_Digest(reinterpret_cast<const u8 *>(keyText.data()), static_cast<u32>(keyText.size()),
             digest);
  char hex[33];
  for (int i = 0; i < 16; ++i) std::snprintf(hex + 2 * i, 3, "%02x", digest[i]);
  cJSON *body = cJSON_CreateObject();
  cJSON_AddStringToObject(body, "t", "GetDevInfo");
  cJSON_AddStringToObject(body, "n", name.c_str());
  cJSON_AddStringToObject(body, "u", account.c_str());
  cJSON_AddStringToObject(body, "p", hex);
  char *text = cJSON_PrintUnformatted(body);
  cJSON_Delete(body);
  std::string reply;
  long status = SDK_CLOUD_HttpPost(url, nullptr, 0, text ? text : "", &reply);
  cJSON_free(text);
  int rc = 0;
  cJSON *doc = fetchJson(status, reply, url, &rc);
  if (doc == nullptr) return rc;
  int32_t result = 1;
  const cJSON *data = cJSON_GetObjectItemCaseSensitive(doc, "data");
  if (SDK_CLOUD_GetJsonInt(doc, "result", &result) != 0) result = 1;
  if (result == 23)
    rc = kErrNoDomain;
  else if (result != 0 || !cJSON_IsObject(data))
    rc = kErrFailed;
  if (rc == 0) readPorts(data, &info->ports, &rc);
  if (rc == 0) {
    SDK_CLOUD_GetJsonString(data, "ip", sizeof info->szDeviceIpNat, info->szDeviceIpNat);
    SDK_CLOUD_GetJsonString(data, "li", sizeof info->localIp, info->localIp);
    SDK_CLOUD_GetJsonString(data, "sn", sizeof info->serial, info->serial);
    SDK_CLOUD_GetJsonString(doc, "n", sizeof info->devName, info->devName);
  }
  cJSON_Delete(doc);
  return rc;
}

int SDK_CLOUD_GetNatInfo(int selector, const char *user, const char *password, const char *devName,
                         const std::string &baseUrl, NatInfo *info) {
  if (!user || !password || !devName || !info) return kErrParam;
  VX_LOG(0, "RUZEZI SDK_CLOUD_GetNatInfo[%s]", devName);
  std::string url = baseUrl + "/v4/m/" + SDK_CLOUD_UrlEncode(devName, 64);
  std::string credentials = std::string(user) + ":" + password;
  std::string reply;
  long status = SDK_CLOUD_HttpGet(url, credentials.c_str(), 0, 10, &reply);
  int rc = 0;
  cJSON *doc = fetchJson(status, reply, url, &rc);
  if (doc == nullptr) return rc;
  const cJSON *data = cJSON_GetObjectItemCaseSensitive(doc, "data");
  if (data == nullptr) {
    VX_LOG(1, "itemData not exist, itemData %p\n", static_cast<const void *>(data));
    cJSON_Delete(doc);
    return kErrFailed;
  }
  const cJSON *entry = doc;
  int entries = cJSON_IsArray(data) ? cJSON_GetArraySize(data) : 1;
  if (!cJSON_IsArray(data)) {
    entry = data;
  } else if (entries == 1) {
    entry = cJSON_GetArrayItem(data, 0);
  } else if (entries == 2) {
    const cJSON *sc = cJSON_GetObjectItemCaseSensitive(cJSON_GetArrayItem(data, 0), "sc");
    int shared = cJSON_IsArray(sc) ? cJSON_GetArraySize(sc) : 0;
    int pick = selector == 0 ? (shared == 0 ? 0 : 1) : (shared == 0 ? 1 : 0);
    entry = cJSON_GetArrayItem(data, pick);
  }
  readPorts(entry, &info->ports, &rc);
  if (rc == 0) {
    struct {
      const char *name;
      size_t size;
      char *out;
    } texts[] = {{"ip", 20, info->szDeviceIpNat}, {"li", 20, info->localIp},
                 {"du", 64, info->devUser},       {"dp", 64, info->devPassword},
                 {"n", 64, info->devName},        {"sn", 64, info->serial},
                 {"sip", 20, info->sip},          {"os", 32, info->online},
                 {"sm", 32, info->authMode},      {"et", 32, info->serverTime},
                 {"ek", 32, info->tokenKey},      {"dvt", 32, info->szDeviceType}};
    for (auto &t : texts) SDK_CLOUD_GetJsonString(entry, t.name, t.size, t.out);
    SDK_CLOUD_GetJsonInt(entry, "cm", &info->connMode);
    VX_LOG(0, "device type %s", info->szDeviceType);
    if (char *semi = std::strchr(info->devUser, ';')) *semi = 0;
  }
  cJSON_Delete(doc);
  return rc;
}

}  // namespace vextal
