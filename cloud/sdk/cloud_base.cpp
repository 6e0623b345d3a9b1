// The REST client's requests. Every server address is turned into an
// https URL before use (a bare host gets the scheme, any other scheme is
// refused): passwords, dynamic passwords and keys never cross plain HTTP.
// Log lines show the code, the URL without its query and the reply's
// length, never a body or a credential.
#include "cloud/sdk/cloud_base.h"

#include <strings.h>

#include <cctype>
#include <atomic>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <vector>

#include "cloud/sdk/cloud_settings.h"
#include "sdk/base/json_get.h"
#include "sdk/base/log.h"
#include "sdk/base/url.h"
#include "sdk/http/http.h"
#include "wire/http_auth.h"

#undef SDK_LOG_FILE
#define SDK_LOG_FILE "CloudBase"

namespace ns_RirIRE {

namespace {

enum class Transport { GetByAuth, PostBody, PostAllByAuth, PutAllByAuth };

// The https form of a formatted URL, or "" when it names another scheme.
std::string secureUrl(const std::string &url) {
  if (strncasecmp(url.c_str(), "https://", 8) == 0) return url;
  if (url.find("://") != std::string::npos) return "";
  return "https://" + url;
}

// Builds server + path into `out`; false (logged) when the server is not
// https or the URL is longer than the request allows.
bool makeUrl(const char *fn, const std::string &server, const std::string &path, size_t capacity,
             std::string &out) {
  out = secureUrl(server);
  if (out.empty()) {
    SDK_LOG_AS(4, fn, "Request refused: the server address is not https, url : %s",
               UrlForLog(server + path).c_str());
    return false;
  }
  out += path;
  if (out.size() > capacity) {
    SDK_LOG_AS(4, fn, "Request refused: url longer than %zu characters, url : %s", capacity,
               UrlForLog(out).c_str());
    return false;
  }
  return true;
}

std::atomic<CloudExchange> g_exchange{nullptr};

int send(Transport t, const std::string &url, const std::string *body, const std::string &cred,
         std::string &reply) {
  if (CloudExchange exchange = g_exchange.load()) {
    reply.clear();
    return exchange(url, t == Transport::GetByAuth ? nullptr : body, reply);
  }
  HttpCallOptions opts;
  opts.auth = HttpAuthScheme::Basic;
  opts.followRedirects = false;
  switch (t) {
    case Transport::GetByAuth: return httpGetByAuth(url, cred.c_str(), reply, opts);
    case Transport::PostBody: return httpPostBody(url, *body, reply, opts);
    case Transport::PostAllByAuth: return httpPostAllByAuth(url, cred.c_str(), *body, reply, opts);
    case Transport::PutAllByAuth: return httpPutAllByAuth(url, cred.c_str(), *body, reply, opts);
  }
  return kHttpFail;
}

std::string printBody(cJSON *body) {
  char *text = cJSON_PrintUnformatted(body);
  std::string out = text ? text : "";
  cJSON_free(text);
  cJSON_Delete(body);
  return out;
}

std::string cut(const std::string &s, size_t n) { return s.size() > n ? s.substr(0, n) : s; }

// A text member copied into a fixed field, cut to fit; others untouched.
template <size_t N>
void copyText(const cJSON *obj, const char *name, char (&field)[N]) {
  std::string text;
  if (GetStdString(obj, name, text) != 0) return;
  const size_t n = text.size() < N - 1 ? text.size() : N - 1;
  std::memcpy(field, text.data(), n);
  field[n] = '\0';
}

template <size_t N>
void putText(const std::string &text, char (&field)[N]) {
  const size_t n = text.size() < N - 1 ? text.size() : N - 1;
  std::memcpy(field, text.data(), n);
  field[n] = '\0';
}

int32_t clampInt(double v) {
  if (std::isnan(v)) return 0;
  if (v <= static_cast<double>(INT32_MIN)) return INT32_MIN;
  if (v >= static_cast<double>(INT32_MAX)) return INT32_MAX;
  return static_cast<int32_t>(v);
}

int32_t decimal(const std::string &text) {
  const long long v = std::strtoll(text.c_str(), nullptr, 10);
  if (v < INT32_MIN) return INT32_MIN;
  if (v > INT32_MAX) return INT32_MAX;
  return static_cast<int32_t>(v);
}

std::vector<std::string> items(const std::string &text) {
  std::vector<std::string> out;
  size_t start = 0;
  while (start <= text.size()) {
    size_t end = text.find(';', start);
    if (end == std::string::npos) end = text.size();
    if (end > start) out.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return out;
}

std::string firstItem(const std::string &text) { return text.substr(0, text.find(';')); }

const char *const kPortNames[] = {"http",   "https", "sdk",  "rtsp",        "service",
                                  "replay", "live",  "stun", "stun_tunnel", "onvif"};

// `lead` goes before the text (a call that names itself in it).
void logParseFail(const char *fn, int32_t code, const std::string &url, const std::string &reply,
                  const char *lead = "") {
  SDK_LOG_AS(4, fn, "%sParse response fail, retcode : %d, url : %s, response length : %zu", lead,
             code, UrlForLog(url).c_str(), reply.size());
}

// The reply's root and data, as parseResponse gives them; a failure is
// logged as `fn`'s, with the URL.
int32_t parseOrLog(const char *fn, const std::string &url, const std::string &reply, cJSON **root,
                   cJSON **data) {
  const int32_t rc = CCloudBase::parseResponse(reply, true, root, data);
  if (rc != 0) logParseFail(fn, rc, url, reply);
  return rc;
}

}  // namespace

void SetCloudExchange(CloudExchange exchange) { g_exchange.store(exchange); }

bool EncodePathName(const std::string &name, std::string &out) {
  out.clear();
  if (name.empty() || name == "." || name == "..") return false;
  static const char kHex[] = "0123456789ABCDEF";
  for (unsigned char c : name) {
    if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~') {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  return true;
}

int32_t CCloudBase::setLoginInfo(const std::string &server, const std::string &user,
                                 const std::string &password) {
  m_server = server;
  m_user = user;
  m_password = password;
  return 0;
}

void CCloudBase::setStunIP(const std::string &address) {
  CWriteLockGuard guard(m_stunLock);
  m_stunIP = address;
}

std::string CCloudBase::getStunIP() {
  CReadLockGuard guard(m_stunLock);
  return m_stunIP;
}

std::list<CCloudDevBaseInfo> CCloudBase::devBaseInfo() {
  CReadLockGuard guard(m_cacheLock);
  return m_cache;
}

std::string CCloudBase::credential(size_t capacity) const {
  return cut(m_user + ":" + m_password, capacity - 1);
}

int32_t CCloudBase::convertCloudErrorCode(int32_t result) {
  switch (result) {
    case 15: return 21;
    case 16: return 22;
    case 18: return 23;
    case 22: return 111;
    case 43: return 112;
    case 44: return 113;
    case 45: return 114;
    case 46: return 116;
    case 47: return 117;
    case 48: return 118;
    case 49: return 119;
    case 50: return 115;
    default: return 1;
  }
}

int32_t CCloudBase::parseResponse(const std::string &reply, bool dataRequired, cJSON **root,
                                  cJSON **data) {
  *root = nullptr;
  if (data) *data = nullptr;
  const size_t open = reply.find('{');
  if (open == std::string::npos || reply.find('}') == std::string::npos) {
    SDK_LOG_AS(4, "parseResponse", "Parse response msg fail, return buf length : %zu",
               reply.size());
    return kCloudParse;
  }
  cJSON *tree = cJSON_ParseWithOpts(reply.c_str() + open, nullptr, 0);
  if (tree == nullptr) {
    SDK_LOG_AS(4, "parseResponse", "Parse response msg fail, return buf length : %zu",
               reply.size());
    return kCloudParse;
  }
  const cJSON *r = cJSON_GetObjectItem(tree, "result");
  int32_t result = 1;
  if (cJSON_IsNumber(r)) {
    result = clampInt(r->valuedouble);
  } else if (cJSON_IsString(r) && r->valuestring) {
    result = decimal(r->valuestring);
  }
  if (result != 0) {
    cJSON_Delete(tree);
    return convertCloudErrorCode(result);
  }
  if (dataRequired) {
    cJSON *d = cJSON_GetObjectItem(tree, "data");
    if (d == nullptr) {
      SDK_LOG_AS(4, "parseResponse",
                 "Parse response msg fail. Get Data failed, return buf length : %zu", reply.size());
      cJSON_Delete(tree);
      return kCloudParse;
    }
    if (data) *data = d;
  }
  *root = tree;
  return 0;
}

// ---- account requests ----

int32_t CCloudBase::loginCloud(const std::string &server, const std::string &user,
                               const std::string &password, bool hash) {
  std::string url;
  if (!makeUrl("loginCloud", server, "/v2/s", 259, url)) return kHttpFail;
  std::string p = cut(password, 63);
  if (hash) p = md5Hex(p);
  cJSON *body = cJSON_CreateObject();
  cJSON_AddStringToObject(body, "cf", "false");
  cJSON_AddStringToObject(body, "u", user.c_str());
  cJSON_AddStringToObject(body, "p", p.c_str());
  cJSON_AddStringToObject(body, "t", "Register");
  const std::string text = printBody(body);
  std::string reply;
  int rc = send(Transport::PostBody, url, &text, "", reply);
  if (rc != 0) {
    SDK_LOG_AS(4, "loginCloud", "Http Post Login cloud fail, retcode : %d", rc);
    return rc;
  }
  cJSON *root = nullptr, *data = nullptr;
  rc = parseOrLog("loginCloud", url, reply, &root, &data);
  if (rc != 0) return rc;
  std::string newUser;
  if (GetStdString(data, "u", newUser) != 0) newUser.clear();
  std::string sa;
  std::string newServer = server;
  if (GetStdString(data, "sa", sa) == 0) {
    if (IsAllowedCloudServer(sa)) {
      newServer = sa;
    } else {
      SDK_LOG_AS(4, "loginCloud",
                 "Server address of the reply not used (not an https service host)");
    }
  }
  cJSON_Delete(root);
  m_user = cut(newUser, 259);
  m_password = p;
  m_server = newServer;
  return 0;
}

int32_t CCloudBase::updateNoAccountUserInfo(std::string &newUser, std::string &newPassword) {
  std::string url;
  if (!makeUrl("updateNoAccountUserInfo", m_server, "/v2/s", 259, url)) return kHttpFail;
  const std::string clientId = SkyHavenClientID();
  const std::string tm = std::to_string(static_cast<long long>(time(nullptr)));
  const std::string au = md5Hex(cut(m_user + clientId + tm, 63));
  cJSON *body = cJSON_CreateObject();
  cJSON_AddStringToObject(body, "t", "UpdateNoAccount");
  cJSON_AddStringToObject(body, "mi", clientId.c_str());
  cJSON_AddStringToObject(body, "tm", tm.c_str());
  cJSON_AddStringToObject(body, "au", au.c_str());
  const std::string text = printBody(body);
  std::string reply;
  int rc = send(Transport::PostBody, url, &text, "", reply);
  if (rc != 0) {
    SDK_LOG_AS(4, "updateNoAccountUserInfo", "Http Post Fail, retcode : %d", rc);
    return rc;
  }
  cJSON *root = nullptr, *data = nullptr;
  rc = parseOrLog("updateNoAccountUserInfo", url, reply, &root, &data);
  if (rc != 0) return rc;
  std::string u, p;
  if (GetStdString(data, "u", u) != 0) u.clear();
  if (GetStdString(data, "p", p) != 0) p.clear();
  cJSON_Delete(root);
  newUser = cut(u, 259);
  newPassword = cut(p, 259);
  return 0;
}

// ---- NAT record, device list, DDNS ----

int32_t CCloudBase::getPortIndex(const std::string &name) {
  for (int32_t i = 0; i < 10; ++i) {
    if (name == kPortNames[i]) return i;
  }
  return 255;
}

int32_t CCloudBase::decodePortList(const char *names, const char *local, const char *nat,
                                   INT32 (&localPorts)[255], INT32 (&natPorts)[255]) {
  if (!names || !local || !nat) return kCloudBadArg;
  const auto n = items(names), l = items(local), p = items(nat);
  INT32 lt[255] = {0}, nt[255] = {0};
  for (size_t i = 0; i < n.size(); ++i) {
    if (i >= l.size() || i >= p.size()) return kCloudPortList;
    const int32_t index = getPortIndex(n[i]);
    if (index == 255) continue;
    lt[index] = decimal(l[i]);
    nt[index] = decimal(p[i]);
  }
  std::memcpy(localPorts, lt, sizeof(lt));
  std::memcpy(natPorts, nt, sizeof(nt));
  return 0;
}

int32_t CCloudBase::getCloudNatInfo(const std::string &deviceUser, const std::string &server,
                                    int32_t type, int32_t option, tagSKYHAVENDevNatInfo *nat) {
  static const char *fn = "getCloudNatInfo";
  if (nat == nullptr) return kCloudBadArg;
  std::string name;
  if (!EncodePathName(deviceUser, name)) {
    SDK_LOG_AS(4, fn, "Device user name refused in a request path");
    return kCloudBadArg;
  }
  const char *form = m_preset ? "/v6/m/" : (type == 1 ? "/v4/m/" : "/v2/m/");
  std::string url;
  if (!makeUrl(fn, server, form + name, 127, url)) return kHttpFail;
  std::string reply;
  int rc = send(Transport::GetByAuth, url, nullptr, credential(256), reply);
  if (rc != 0) {
    SDK_LOG_AS(4, fn, "Http Get nat info fail, retcode : %d, data length : %zu, url : %s", rc,
               reply.size(), UrlForLog(url).c_str());
    return rc == kHttpAuthFail ? kCloudAuth : kCloudGetFail;
  }
  cJSON *root = nullptr, *data = nullptr;
  rc = parseOrLog(fn, url, reply, &root, &data);
  if (rc != 0) return rc;
  const int count = cJSON_IsArray(data) ? cJSON_GetArraySize(data) : 0;
  if (count == 0) {
    SDK_LOG_AS(4, fn, "getCloudNatInfo. Data is NULL, url : %s, response length : %zu",
               UrlForLog(url).c_str(), reply.size());
    cJSON_Delete(root);
    return kCloudNoData;
  }
  const cJSON *chosen = nullptr;
  const cJSON *entry = nullptr;
  cJSON_ArrayForEach(entry, data) {
    const cJSON *sc = cJSON_GetObjectItem(entry, "sc");
    if (sc == nullptr) {
      chosen = entry;
      break;
    }
    const int n = cJSON_GetArraySize(sc);
    if ((option == 1 && n > 0) || (option != 1 && n == 0)) {
      chosen = entry;
      break;
    }
  }
  if (chosen == nullptr) chosen = cJSON_GetArrayItem(data, count - 1);
  std::string pl, lp, np;
  if (GetStdString(chosen, "pl", pl) != 0 || GetStdString(chosen, "lp", lp) != 0 ||
      GetStdString(chosen, "np", np) != 0) {
    SDK_LOG_AS(4, fn, "getCloudNatInfo. Parse fail, url : %s, response length : %zu",
               UrlForLog(url).c_str(), reply.size());
    cJSON_Delete(root);
    return kCloudParse;
  }
  if (decodePortList(pl.c_str(), lp.c_str(), np.c_str(), nat->dwLocalPort, nat->dwNatPort) != 0) {
    SDK_LOG_AS(4, fn,
               "getCloudNatInfo. Port decode fail, port name : %s, port local : %s, port nat : %s",
               pl.c_str(), lp.c_str(), np.c_str());
  }
  copyText(chosen, "ip", nat->szPublicIP);
  copyText(chosen, "li", nat->szLocalIP);
  char users[260] = {0};
  copyText(chosen, "du", users);
  const std::string first = firstItem(users);
  if (!first.empty()) putText(first, nat->szLoginUser);
  copyText(chosen, "dp", nat->szDynamicPasswd);
  copyText(chosen, "sn", nat->szSerialNum);
  copyText(chosen, "sip", nat->szStunIP);
  copyText(chosen, "os", nat->szOnlineStatus);
  copyText(chosen, "ek", nat->szEncryptKey);
  copyText(chosen, "et", nat->szCloudTime);
  copyText(chosen, "sm", nat->szSecretMode);
  std::string ki;
  if (GetStdString(chosen, "ki", ki) == 0) {
    if (ki.empty() || IsAllowedCloudServer(ki)) {
      putText(ki, nat->szServerAddr);
    } else {
      SDK_LOG_AS(4, fn, "Device server address of the reply not used (not an https service host)");
    }
  }
  cJSON_Delete(root);
  return 0;
}

int32_t CCloudBase::getCloudDevList(std::list<tagSKYHAVENDevInfo> &out) {
  return getCloudDevListByUrl(m_server + "/v2/m", out);
}

int32_t CCloudBase::getCloudDevListByUrl(const std::string &raw,
                                         std::list<tagSKYHAVENDevInfo> &out) {
  static const char *fn = "getCloudDevListByUrl";
  std::string url;
  if (!makeUrl(fn, raw, "", 1023, url)) return kHttpFail;
  std::string reply;
  int rc = send(Transport::GetByAuth, url, nullptr, credential(260), reply);
  if (rc != 0) {
    SDK_LOG_AS(4, fn, "Http Get msg by authentication fail, url : %s ", UrlForLog(url).c_str());
    return rc;
  }
  cJSON *root = nullptr, *data = nullptr;
  rc = parseOrLog(fn, url, reply, &root, &data);
  if (rc != 0) return rc;
  if (!cJSON_IsArray(data) || cJSON_GetArraySize(data) == 0) {
    SDK_LOG_AS(4, fn, "list is empty, retcode : %d, url : %s, response length : %zu", kCloudNoData,
               UrlForLog(url).c_str(), reply.size());
    cJSON_Delete(root);
    return kCloudNoData;
  }
  const cJSON *e = nullptr;
  cJSON_ArrayForEach(e, data) {
    tagSKYHAVENDevInfo info;
    std::memset(&info, 0, sizeof(info));
    copyText(e, "ip", info.szDevIP);
    copyText(e, "n", info.szDevUserName);
    copyText(e, "n2", info.szDevName);
    copyText(e, "t", info.szDevModel);
    copyText(e, "sn", info.szSerialNum);
    GetINT32(e, "orgid", info.dwOrgID);
    GetINT32(e, "cm", info.dwConnectMode);
    GetINT32(e, "df", info.dwDistributeFlag);
    GetINT32(e, "dvt", info.dwDevType);
    char np[260] = {0};
    if (GetString(e, "np", np, sizeof(np)) == 0) info.dwDevPort = decimal(firstItem(np));
    char os[16] = {0};
    if (GetString(e, "os", os, sizeof(os)) == 0) info.bOnline = strcasecmp(os, "true") == 0;
    out.push_back(info);
  }
  cJSON_Delete(root);
  return 0;
}

void CCloudBase::setCloudDevBaseInfoList(const std::list<tagSKYHAVENDevInfo> &list) {
  CWriteLockGuard guard(m_cacheLock);
  m_cache.clear();
  for (const auto &d : list) {
    m_cache.push_back(
        {std::string(d.szSerialNum, strnlen(d.szSerialNum, sizeof(d.szSerialNum))),
         std::string(d.szDevUserName, strnlen(d.szDevUserName, sizeof(d.szDevUserName)))});
  }
}

int32_t CCloudBase::getDDNSInfo(const std::string &raw, const std::string &domain,
                                const std::string &, std::string &address, uint32_t *port) {
  static const char *fn = "getDDNSInfo";
  std::string url;
  if (!makeUrl(fn, raw, "", 1023, url)) return kHttpFail;
  const CCloudSettings settings = GetCloudSettings();
  cJSON *body = cJSON_CreateObject();
  cJSON_AddStringToObject(body, "t", "GetDevInfo");
  cJSON_AddStringToObject(body, "n", domain.c_str());
  cJSON_AddStringToObject(body, "u", settings.ddnsAccount.c_str());
  cJSON_AddStringToObject(body, "p", DdnsLookupPassword(settings.ddnsAccount, domain).c_str());
  const std::string text = printBody(body);
  std::string reply;
  int rc = send(Transport::PostBody, url, &text, "", reply);
  if (rc != 0) {
    SDK_LOG_AS(4, fn, "Http post get ddns info fail, url : %s ", UrlForLog(url).c_str());
    return rc;
  }
  cJSON *root = nullptr, *data = nullptr;
  rc = parseOrLog(fn, url, reply, &root, &data);
  if (rc != 0) return rc;
  std::string ip;
  char np[64] = {0};
  if (GetStdString(data, "ip", ip) != 0) {
    SDK_LOG_AS(4, fn, "Parse IP address fail, retcode : %d", -1);
    cJSON_Delete(root);
    return -1;
  }
  if (GetString(data, "np", np, sizeof(np)) != 0) {
    SDK_LOG_AS(4, fn, "Parse net port fail, retcode : %d", -1);
    cJSON_Delete(root);
    return -1;
  }
  cJSON_Delete(root);
  const auto list = items(np);
  // An answer without a port cannot be connected to: it is a failed lookup,
  // not an address with a port of all bits set.
  if (list.empty()) {
    SDK_LOG_AS(4, fn, "Parse net port fail, retcode : %d", -1);
    return -1;
  }
  address = ip;
  *port = static_cast<uint32_t>(decimal(firstItem(np)));
  return 0;
}

// ---- live relay and recordings ----

namespace {
bool pathName(const char *fn, const std::string &name, std::string &out) {
  if (EncodePathName(name, out)) return true;
  SDK_LOG_AS(4, fn, "Name refused in a request path");
  return false;
}

// What starting and stopping a pull stream differ in: the call's name, the
// word its send failure names, the transport, the member that names the
// stream's user and the status it asks for.
struct PullStatusChange {
  const char *fn;
  const char *action;
  Transport transport;
  const char *member;
  int status;
  const char *parseFailLead;
};

// Sets a live stream's pull status: the body { member: value, "Status" },
// the request, and the reply read into `root` (with its "data" member into
// *data when the caller asks for it).
int32_t changePullStatus(const PullStatusChange &change, const std::string &server,
                         const std::string &cred, const std::string &liveId,
                         const std::string &value, OwnedJson &root, cJSON **data) {
  std::string id, url;
  if (!pathName(change.fn, liveId, id)) return kCloudBadArg;
  if (!makeUrl(change.fn, server, "/ZEZE/V1.0/Live/" + id + "/Pull/Status", 1023, url))
    return kHttpFail;
  cJSON *body = cJSON_CreateObject();
  cJSON_AddStringToObject(body, change.member, value.c_str());
  cJSON_AddNumberToObject(body, "Status", change.status);
  const std::string text = printBody(body);
  std::string reply;
  int rc = send(change.transport, url, &text, cred, reply);
  if (rc != 0) {
    SDK_LOG_AS(4, change.fn,
               "Http Put %s Pull Stream fail, retcode: %d, url: %s, response length: %zu",
               change.action, rc, UrlForLog(url).c_str(), reply.size());
    return rc;
  }
  cJSON *tree = nullptr;
  rc = CCloudBase::parseResponse(reply, data != nullptr, &tree, data);
  root.reset(tree);
  if (rc != 0) {
    logParseFail(change.fn, rc, url, reply, change.parseFailLead);
    return rc;
  }
  return 0;
}

// What the GETs of a stream's or a recording's details share: the URL of
// `path` on the server, the request with the account's credentials, the
// reply read into `root` and its "data" member into *data. A failed
// exchange is logged as a failed "Http Get <what>" and is kCloudGetFail.
int32_t getDetails(const char *fn, const char *what, const std::string &server,
                   const std::string &cred, const std::string &path, OwnedJson &root,
                   cJSON **data) {
  std::string url;
  if (!makeUrl(fn, server, path, 255, url)) return kHttpFail;
  std::string reply;
  int rc = send(Transport::GetByAuth, url, nullptr, cred, reply);
  if (rc != 0) {
    SDK_LOG_AS(4, fn, "Http Get %s fail, retcode : %d, data length : %zu, url : %s", what, rc,
               reply.size(), UrlForLog(url).c_str());
    return kCloudGetFail;
  }
  cJSON *tree = nullptr;
  rc = CCloudBase::parseResponse(reply, true, &tree, data);
  root.reset(tree);
  if (rc != 0) {
    logParseFail(fn, rc, url, reply);
    return rc;
  }
  return 0;
}
}  // namespace

int32_t CCloudBase::getLiveID(const std::string &serial, int32_t channel, int32_t sid, int32_t cm,
                              int32_t lmc, std::string &liveId, int32_t *liveModeServer) {
  static const char *fn = "getLiveID";
  std::string sn;
  if (!pathName(fn, serial, sn)) return kCloudBadArg;
  char path[512];
  snprintf(path, sizeof(path), "/ZEZE/V1.0/Device/%s/LiveID?CID=%d&CSN=%s&SID=%d&CM=%d&LMC=%d",
           sn.c_str(), channel, "", sid, cm, lmc);
  OwnedJson root;
  cJSON *data = nullptr;
  const int32_t rc = getDetails(fn, "Get LiveID", m_server, credential(256), path, root, &data);
  if (rc != 0) return rc;
  std::string id;
  if (GetStdString(data, "LiveID", id) == 0) liveId = id;
  int32_t lms = 0;
  if (liveModeServer && GetINT32(data, "LMS", lms) == 0) *liveModeServer = lms;
  return 0;
}

int32_t CCloudBase::getRtmpUrl(const std::string &liveId, int32_t type, std::string &out) {
  static const char *fn = "getRtmpUrl";
  std::string id;
  if (!pathName(fn, liveId, id)) return kCloudBadArg;
  OwnedJson root;
  cJSON *data = nullptr;
  const int32_t rc =
      getDetails(fn, "Get Rtmp Url", m_server, credential(256),
                 "/ZEZE/V1.0/Live/" + id + "/Pull/Addr?Type=" + std::to_string(type), root, &data);
  if (rc != 0) return rc;
  std::string addr;
  if (GetStdString(data, "Addr", addr) == 0) out = addr;
  return 0;
}

int32_t CCloudBase::startPullStream(const std::string &liveId, const std::string &clientId,
                                    std::string &requestId) {
  static const PullStatusChange kStart = {"startPullStream", "Start", Transport::PostAllByAuth,
                                          "ClientID",        1,       "Start pull Stream fail, "};
  OwnedJson root;
  cJSON *data = nullptr;
  const int32_t rc =
      changePullStatus(kStart, m_server, credential(260), liveId, clientId, root, &data);
  if (rc != 0) return rc;
  std::string rid;
  if (GetStdString(data, "RequestID", rid) == 0) requestId = rid;
  return 0;
}

int32_t CCloudBase::stopPullStream(const std::string &liveId, const std::string &requestId) {
  static const PullStatusChange kStop = {"stopPullStream", "Stop", Transport::PutAllByAuth,
                                         "RequestID",      3,      ""};
  OwnedJson root;
  return changePullStatus(kStop, m_server, credential(260), liveId, requestId, root, nullptr);
}

int32_t CCloudBase::getPushStreamStatus(const std::string &liveId, int32_t *status) {
  static const char *fn = "getPushStreamStatus";
  std::string id;
  if (!pathName(fn, liveId, id)) return kCloudBadArg;
  OwnedJson root;
  cJSON *data = nullptr;
  const int32_t rc = getDetails(fn, "Push Stream Status", m_server, credential(256),
                                "/ZEZE/V1.0/Live/" + id + "/Push/Status", root, &data);
  if (rc != 0) return rc;
  int32_t s = 0;
  if (status && GetINT32(data, "Status", s) == 0) *status = s;
  return 0;
}

int32_t CCloudBase::keepAlivePullStream(const std::string &clientId,
                                        const std::map<std::string, std::string> &list,
                                        int32_t *nextDelay) {
  static const char *fn = "keepAlivePullStream";
  std::string id, url;
  if (!pathName(fn, clientId, id)) return kCloudBadArg;
  if (!makeUrl(fn, m_server, "/ZEZE/V1.0/Live/" + id + "/Pull/Keepalive", 1023, url))
    return kHttpFail;
  cJSON *body = cJSON_CreateObject();
  if (!list.empty()) {
    cJSON *ril = cJSON_AddArrayToObject(body, "RIL");
    for (const auto &pair : list) {
      cJSON_AddItemToArray(ril, cJSON_CreateString(cut(pair.first, 31).c_str()));
    }
  }
  const std::string text = printBody(body);
  std::string reply;
  int rc = send(Transport::PutAllByAuth, url, &text, credential(260), reply);
  if (rc != 0) {
    SDK_LOG_AS(4, fn,
               "Http Put Pull Stream Keep Alive fail, retcode: %d, url: %s, response length: %zu",
               rc, UrlForLog(url).c_str(), reply.size());
    return rc;
  }
  cJSON *root = nullptr, *data = nullptr;
  rc = parseOrLog(fn, url, reply, &root, &data);
  if (rc != 0) return rc;
  int32_t nd = 0;
  if (nextDelay && GetINT32(data, "ND", nd) == 0) *nextDelay = nd;
  cJSON_Delete(root);
  return 0;
}

int32_t CCloudBase::getCloudVideoTimeList(const tagSKYHAVENFindVideoTimeCond &cond,
                                          const std::string &serial,
                                          std::list<tagSKYHAVENVideoTimeBlock> &out) {
  static const char *fn = "getCloudVideoTimeList";
  std::string sn, url;
  if (!pathName(fn, serial, sn)) return kCloudBadArg;
  char path[512];
  snprintf(path, sizeof(path), "/ZEZE/V1.0/device/%s/ObjectTimeInfo?CID=%d&BT=%d&ET=%d", sn.c_str(),
           static_cast<int32_t>(cond.dwChannelID), clampInt(cond.dBeginTime),
           clampInt(cond.dEndTime));
  if (!makeUrl(fn, m_server, path, 255, url)) return kHttpFail;
  std::string reply;
  int rc = send(Transport::GetByAuth, url, nullptr, credential(256), reply);
  if (rc != 0) {
    SDK_LOG_AS(4, fn, "Http Get Cloud Video Time List by auth fail, url : %s ",
               UrlForLog(url).c_str());
    return rc;
  }
  cJSON *root = nullptr, *data = nullptr;
  rc = parseOrLog(fn, url, reply, &root, &data);
  if (rc != 0) return rc;
  const cJSON *e = nullptr;
  if (cJSON_IsArray(data)) {
    cJSON_ArrayForEach(e, data) {
      tagSKYHAVENVideoTimeBlock block;
      std::memset(&block, 0, sizeof(block));
      GetDouble(e, "BT", block.dBeginTime);
      GetDouble(e, "ET", block.dEndTime);
      out.push_back(block);
    }
  }
  cJSON_Delete(root);
  return 0;
}

int32_t CCloudBase::getCloudVideoM3u8Info(const tagSKYHAVENFindVideoTimeCond &cond,
                                          const std::string &serial,
                                          tagSKYHAVENVideoM3u8Info *info) {
  static const char *fn = "getCloudVideoM3u8Info";
  if (info == nullptr || info->pszM3u8 == nullptr || info->dwM3u8Len <= 0) return kCloudBadArg;
  std::string sn;
  if (!pathName(fn, serial, sn)) return kCloudBadArg;
  char path[700];
  snprintf(path, sizeof(path), "/ZEZE/V1.0/Device/%s/StreamObjectInfo?CID=%d&BT=%lf&ET=%lf",
           sn.c_str(), static_cast<int32_t>(cond.dwChannelID), cond.dBeginTime, cond.dEndTime);
  OwnedJson root;
  cJSON *data = nullptr;
  const int32_t rc =
      getDetails(fn, "Video M3u8 info", m_server, credential(256), path, root, &data);
  if (rc != 0) return rc;
  int32_t result = 0;
  std::string m3u8;
  if (GetDouble(data, "OBT", info->dBeginTime) != 0 ||
      GetDouble(data, "OET", info->dEndTime) != 0 ||
      GetDouble(data, "Expire", info->dExpireTime) != 0 || GetStdString(data, "M3u8", m3u8) != 0) {
    result = kCloudNoData;
  } else {
    const size_t room = static_cast<size_t>(info->dwM3u8Len) - 1;
    const size_t n = m3u8.size() < room ? m3u8.size() : room;
    std::memcpy(info->pszM3u8, m3u8.data(), n);
    info->pszM3u8[n] = '\0';
  }
  return result;
}

}  // namespace ns_RirIRE
