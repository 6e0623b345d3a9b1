// HTTP requests (libcurl) and JSON field access, and what the logins ask
// over them: a device's protocol and port list from its web interface, a
// DDNS device lookup and the cloud account lookup.
#pragma once

#include <cstdint>
#include <string>

struct cJSON;

namespace vextal {

constexpr size_t kHttpReplyMax = 1048576;  // replies above this are refused

enum PortKind {
  kPortHttp,
  kPortHttps,
  kPortSdk,
  kPortRtsp,
  kPortService,
  kPortReplay,
  kPortLive,
  kPortStun,
  kPortStunTunnel,
  kPortKinds
};

struct PortList {
  uint32_t local[kPortKinds] = {};
  uint32_t nat[kPortKinds] = {};
};

struct NatInfo {
  PortList ports;
  char szDeviceIpNat[20] = {};
  char localIp[20] = {};
  char devUser[64] = {};
  char devPassword[64] = {};
  char devName[64] = {};
  char serial[64] = {};
  char sip[20] = {};
  char online[32] = {};
  char authMode[64] = {};
  char serverTime[64] = {};
  char tokenKey[64] = {};
  char szDeviceType[32] = {};
  int32_t connMode = 0;
};

// The CA file TLS replies are verified against (empty: the system's).
void SDK_CLOUD_SetCaFile(const std::string &path);

// One HTTP exchange of the requests below: the status (what the
// functions below return) and the reply; `body` is null for a GET. A
// replacement stands in for libcurl in the fuzzers of the reply readers;
// null puts libcurl back.
using HttpExchange = long (*)(const std::string &url, const std::string *body, std::string *reply);
void SDK_CLOUD_SetHttpExchange(HttpExchange exchange);
// The HTTP status of a completed transfer (404 is reported as 404), 0 when
// the transfer failed. Basic credentials go only over https.
long SDK_CLOUD_HttpGet(const std::string &url, const char *credentials, int digest, long timeoutSec,
                       std::string *reply);
// The status, -1 when the transfer failed.
long SDK_CLOUD_HttpPost(const std::string &url, const char *credentials, int digest,
                        const std::string &body, std::string *reply);

int SDK_CLOUD_GetJsonString(const cJSON *obj, const char *name, size_t size, char *out);
int SDK_CLOUD_GetJsonInt(const cJSON *obj, const char *name, int32_t *out);
std::string SDK_CLOUD_UrlEncode(const char *text, size_t n);

int SDK_CLOUD_GetPortKind(const char *name);
int SDK_CLOUD_ParsePortList(const char *names, const char *local, const char *nat, PortList *list);
int SDK_CLOUD_GetVersion(const char *addr, uint16_t port, int *protocol, char url[128]);
int SDK_CLOUD_GetPortList(const char *addr, uint16_t port, int *protocol, int *natFlag,
                          PortList *list);
// DDNS lookup of a device name at a service base URL ("scheme://host[:port]").
int SDK_CLOUD_GetDevInfo(const std::string &baseUrl, const char *devName, NatInfo *info);
// Account lookup: GET /v4/m/<name> with the account's Basic credentials.
int SDK_CLOUD_GetNatInfo(int selector, const char *user, const char *password, const char *devName,
                         const std::string &baseUrl, NatInfo *info);

// The DDNS service's fixed account word and the scheme of DDNS lookups.
void SDK_CLOUD_SetDdnsAccount(const std::string &word);
void SDK_CLOUD_SetDdnsScheme(const std::string &scheme);
std::string SDK_CLOUD_DdnsScheme();

}  // namespace vextal
