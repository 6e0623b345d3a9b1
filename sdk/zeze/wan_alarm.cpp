// CWanAlarm: the alarm subscription a device answers over a connection the
// SDK keeps open to it (the WAN report mode). The subscription request, its
// renewals and its cancellation travel on that connection, and the device
// pushes its notifications on it too. The challenge decision and the
// device's Digest cache are the request layer's (CZezeBase::authRound); only
// the transport, CHttpProtocol, is this object's own.
#include <cJSON.h>

#include <atomic>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include "gen/sdk/zeze/catalogue/zeze_families.h"
#include "sdk/base/log.h"
#include "sdk/base/url.h"
#include "sdk/records/talvex_smart_subscription_records.h"
#include "sdk/service/http_protocol.h"
#include "sdk/service/zeze_alarm_listener.h"
#include "sdk/zeze/engine/zeze_envelope.h"
#include "sdk/zeze/engine/zeze_op.h"
#include "sdk/zeze/engine/zeze_result.h"
#include "sdk/zeze/zeze_tables.h"

namespace ns_RirIRE {

struct CWanAlarm::Connections {
  CHttpProtocol http;
};

namespace {

std::atomic<CWanAlarm::WanAlarmCallBack> g_wanAlarmCallBack{nullptr};

constexpr char kSubscription[] = "/ZEZE/V1.0/System/Event/Subscription";
constexpr char kPermanent[] = "/ZEZE/V1.0/System/Event/Subscription/Permanent";
constexpr int kPermanentMode = 1;
constexpr int kDuration = 600;

// The subscription bodies: each sends the members its bits name, in this
// order (none: an empty object).
struct WanBody {
  uint32_t members;
  int32_t addressType;
  int32_t duration;
  uint32_t type;
  uint32_t id;
};
enum : uint32_t { kSendAddressType = 1, kSendDuration = 2, kSendType = 4, kSendID = 8 };
constexpr ZezeField kWanBodyFields[] = {
    ZEZE_WHEN(WanBody, members, kSendAddressType,
              ZEZE_FIELD(WanBody, addressType, "AddressType", Int32)),
    ZEZE_WHEN(WanBody, members, kSendDuration, ZEZE_FIELD(WanBody, duration, "Duration", Int32)),
    ZEZE_WHEN(WanBody, members, kSendType, ZEZE_FIELD(WanBody, type, "Type", UInt32)),
    ZEZE_WHEN(WanBody, members, kSendID, ZEZE_FIELD(WanBody, id, "ID", UInt32)),
};
constexpr ZezeTable kWanBody{kWanBodyFields, sizeof(WanBody)};

cJSON *wanBody(uint32_t members, uint32_t type, uint32_t id) {
  return zezeWrite(kWanBody, WanBody{members, 0, kDuration, type, id});
}

// The smart subscription's body before its type list. An address text is
// far shorter than its field.
struct SmartBody {
  int32_t addressType;
  char ip[128];
  uint32_t port;
  int32_t duration;
  uint32_t num;
};
constexpr ZezeField kSmartBodyFields[] = {
    ZEZE_FIELD(SmartBody, addressType, "AddressType", Int32),
    ZEZE_FIELD(SmartBody, ip, "IPAddress", Text),
    ZEZE_FIELD(SmartBody, port, "Port", UInt32),
    ZEZE_FIELD(SmartBody, duration, "Duration", Int32),
    ZEZE_FIELD(SmartBody, num, "Num", UInt32),
};
constexpr ZezeTable kSmartBody{kSmartBodyFields, sizeof(SmartBody)};

// What a subscription's answer gives back.
struct Subscribed {
  uint32_t id;
  uint32_t currentTime;
  uint32_t endTime;
};
constexpr ZezeField kSubscribedFields[] = {
    ZEZE_FIELD(Subscribed, id, "ID", UInt32),
    ZEZE_FIELD(Subscribed, currentTime, "CurrrntTime", UInt32),
    ZEZE_FIELD(Subscribed, endTime, "EndTime", UInt32),
};
constexpr ZezeTable kSubscribed{kSubscribedFields, sizeof(Subscribed)};

struct StatusCode {
  uint32_t code;
};
constexpr ZezeField kStatusCodeFields[] = {ZEZE_FIELD(StatusCode, code, "StatusCode", UInt32)};
constexpr ZezeTable kStatusCode{kStatusCodeFields, sizeof(StatusCode)};

std::string printBody(cJSON *body) {
  std::string text;
  if (char *printed = cJSON_Print(body)) {
    text = printed;
    cJSON_free(printed);
  }
  cJSON_Delete(body);
  return text;
}

}  // namespace

CWanAlarm::CWanAlarm() : m_pConnections(new Connections()) {}

CWanAlarm::~CWanAlarm() {
  m_pConnections->http.stopAll();
  delete m_pConnections;
}

void CWanAlarm::setLoginInfo(const CLoginInfo &info) {
  CZezeBase::setLoginInfo(info);
  {
    CWriteLockGuard guard(&m_oAddrLock);
    m_strDevAddr = info.m_strServerIP;
    m_udwDevPort = info.m_dwPort;
  }
  m_pConnections->http.setRecvCallBack(&CWanAlarm::onPushed, this);
}

void CWanAlarm::setAlarmEventCallBack_30(WanAlarmCallBack callBack) {
  g_wanAlarmCallBack.store(callBack);
}

size_t CWanAlarm::wanConnectionCount() { return m_pConnections->http.connectionCount(); }

void CWanAlarm::setWanResponseTimeOut(int seconds) {
  m_pConnections->http.setResponseTimeOut(seconds);
}

void CWanAlarm::onPushed(std::string message, void *user) {
  auto *self = static_cast<CWanAlarm *>(user);
  const WanAlarmCallBack callBack = g_wanAlarmCallBack.load();
  if (!self || !callBack) return;
  std::string addr;
  uint32_t port = 0;
  {
    CReadLockGuard guard(&self->m_oAddrLock);
    addr = self->m_strDevAddr;
    port = self->m_udwDevPort;
  }
  callBack(addr, static_cast<int>(port), message.data());
}

int32_t CWanAlarm::parseResponse(const char *reply, uint32_t *status, cJSON **data, cJSON **root) {
  if (!reply) {
    SDK_LOG(4, "Parse Response. Invalid param. pszRetBuf : %p", static_cast<const void *>(reply));
    return kZezeFailed;
  }
  const char *open = strchr(reply, '{');
  cJSON *doc = open && strchr(open, '}') ? cJSON_ParseWithOpts(open, nullptr, 0) : nullptr;
  if (!doc || !cJSON_IsObject(doc)) {
    SDK_LOG(4, "Parse response msg fail, return buf length : %zu", strlen(reply));
    cJSON_Delete(doc);
    return kZezeFailed;
  }
  cJSON *response = const_cast<cJSON *>(zezeMember(doc, "Response"));
  if (!cJSON_IsObject(response)) {
    cJSON_Delete(doc);
    return kZezeFailed;
  }
  StatusCode statusCode{};
  zezeRead(response, kStatusCode, statusCode);
  const uint32_t code = statusCode.code;
  const int read = zezeMember(response, "StatusCode") != nullptr ? 0 : -1;
  if (code != 0) {
    SDK_LOG(4, "Parse response msg status fail, retcode : %u, dwRet : %d", code, read);
    if (code != 3) {
      cJSON_Delete(doc);
      return static_cast<int32_t>(code);
    }
  }
  cJSON *payload = const_cast<cJSON *>(zezeMember(response, "Data"));
  if (!payload) {
    SDK_LOG(4, "Get Data fail, return buf length : %zu", strlen(reply));
    cJSON_Delete(doc);
    return kZezeFailed;
  }
  if (status) *status = code;
  if (data) *data = payload;
  if (root) {
    *root = doc;
  } else {
    cJSON_Delete(doc);
  }
  return static_cast<int32_t>(code);
}

int32_t CWanAlarm::wanExchange(const char *fn, const char *method, bool bySocket, uint32_t conn,
                               const std::string &path, const std::string &body, std::string &url,
                               std::string &reply) {
  if (!digestCacheLinked()) {
    SDK_LOG_AS(4, fn, "Request before the Digest cache was linked");
    return kZezeInvalidParam;
  }
  const CLoginInfo info = getLoginInfo();
  std::string addr;
  uint32_t port = 0;
  {
    CReadLockGuard guard(&m_oAddrLock);
    addr = m_strDevAddr;
    port = m_udwDevPort;
  }
  char text[kZezeUrlSize];
  snprintf(text, sizeof(text), "HTTP://%s:%hu%s", addr.c_str(), static_cast<uint16_t>(port),
           path.c_str());
  url = text;
  const HttpConnKey key =
      bySocket ? HttpConnKey::bySocket(static_cast<int>(conn)) : HttpConnKey::byId(conn);
  CHttpProtocol &http = m_pConnections->http;
  const std::string verb(method, strlen(method) - 1);  // "POST:" -> "POST"
  const ZezeAuthSend send = [&](int, const std::string &auth, std::string &challenge) {
    reply.clear();
    int rc = -1;
    if (verb == "POST") {
      rc = http.httpPost(key, url, auth, body, reply);
    } else if (verb == "PUT") {
      rc = http.httpPut(key, url, auth, body, reply);
    } else {
      rc = http.httpDelete(key, url, auth, body, reply);
    }
    challenge = reply;
    return rc == 0 ? 0 : -1;
  };
  ZezeAuthRequest request;
  request.fn = fn;
  request.method = method;
  request.uri = path;
  request.url = &url;
  ZezeAuthOutcome round;
  return authRound(request, info, send, round);
}

int32_t CWanAlarm::subscribeWanAt(const char *fn, const std::string &path, const std::string &body,
                                  uint32_t udwType, uint32_t *pudwID) {
  std::string addr;
  uint32_t port = 0;
  {
    CReadLockGuard guard(&m_oAddrLock);
    addr = m_strDevAddr;
    port = m_udwDevPort;
  }
  CHttpProtocol &http = m_pConnections->http;
  int fd = -1;
  int rc = http.httpInit(addr, static_cast<int>(port & 0xFFFF), fd);
  if (rc != 0) {
    SDK_LOG_AS(4, fn, "wanSubscribe httpInit fail, retcode: %d", rc);
    return kZezeFailed;
  }
  const HttpConnKey opened = HttpConnKey::bySocket(fd);
  std::string url;
  std::string reply;
  rc = wanExchange(fn, "POST:", true, static_cast<uint32_t>(fd), path, body, url, reply);
  if (rc != kZezeOk) {
    if (rc == -1) {
      SDK_LOG_AS(4, fn, "Subscribe, Http Post wanSubscribe fail,url : %s", UrlForLog(url).c_str());
    }
    http.httpClose(opened);
    return rc;
  }
  cJSON *data = nullptr;
  cJSON *root = nullptr;
  rc = parseResponse(reply.c_str(), nullptr, &data, &root);
  if (rc != 0) {
    SDK_LOG_AS(4, fn, "wanSubscribe, Parse response fail, retcode : %d, url : %s", rc,
               UrlForLog(url).c_str());
    if (root) cJSON_Delete(root);
    http.httpClose(opened);
    return rc;
  }
  Subscribed subscribed{};
  zezeRead(data, kSubscribed, subscribed);
  const uint32_t id = subscribed.id;
  const int got = zezeMember(data, "ID") != nullptr ? 0 : -1;
  cJSON_Delete(root);
  if (got != 0) {
    SDK_LOG_AS(4, fn, "wanSubscribe, Parse response ID fail, retcode : %d, url : %s", -1,
               UrlForLog(url).c_str());
    http.httpClose(opened);
    return kZezeFailed;
  }
  if (http.httpUpdateIndex(fd, id) != 0) {
    // Another connection of this device already carries that ID.
    SDK_LOG_AS(4, fn, "wanSubscribe, ID %u already in use, url : %s", id, UrlForLog(url).c_str());
    http.httpClose(opened);
    return kZezeFailed;
  }
  *pudwID = id;
  SDK_LOG_AS(4, fn, "wanSubscribe success, url : %s, Type:%u, m_udwID : %u, retCode : %d",
             UrlForLog(url).c_str(), udwType, id, 0);
  return 0;
}

int32_t CWanAlarm::subscribeWan(uint32_t udwTypeMask, int32_t dwMode, uint32_t *pudwID) {
  if (!pudwID) return kZezeInvalidParam;
  if (dwMode == kPermanentMode) {
    return subscribeWanAt(__func__, kPermanent, printBody(wanBody(kSendType, udwTypeMask, 0)),
                          udwTypeMask, pudwID);
  }
  const uint32_t members = kSendAddressType | kSendDuration | kSendType;
  return subscribeWanAt(__func__, kSubscription, printBody(wanBody(members, udwTypeMask, 0)),
                        udwTypeMask, pudwID);
}

int32_t CWanAlarm::reNewWan(int32_t dwMode, uint32_t udwID) {
  std::string path;
  cJSON *body = nullptr;
  if (dwMode == kPermanentMode) {
    path = kPermanent;
    body = wanBody(kSendID, 0, udwID);
  } else {
    path = std::string(kSubscription) + "/" + std::to_string(udwID);
    body = wanBody(kSendDuration, 0, udwID);
  }
  std::string url;
  std::string reply;
  int rc = wanExchange(__func__, "PUT:", false, udwID, path, printBody(body), url, reply);
  if (rc == -1) {
    SDK_LOG(4, "HTTP PUT ZEZE wanReNew fail, retcode: %d, url: %s", rc, UrlForLog(url).c_str());
  }
  if (rc != kZezeOk) return rc;
  cJSON *root = nullptr;
  rc = parseResponse(reply.c_str(), nullptr, nullptr, &root);
  if (root) cJSON_Delete(root);
  if (rc != 0) {
    SDK_LOG(4, "wanReNew Parse responce fail, retcode : %d, url : %s", rc, UrlForLog(url).c_str());
    return rc;
  }
  SDK_LOG(4, "wanReNew success, url : %s", UrlForLog(url).c_str());
  return 0;
}

int32_t CWanAlarm::unSubscribeWan(int32_t dwMode, uint32_t udwID) {
  std::string path;
  cJSON *body = nullptr;
  if (dwMode == kPermanentMode) {
    path = kPermanent;
    body = wanBody(kSendID, 0, udwID);
  } else {
    path = std::string(kSubscription) + "/" + std::to_string(udwID);
    body = wanBody(0, 0, udwID);
  }
  std::string url;
  std::string reply;
  int rc = wanExchange(__func__, "DELETE:", false, udwID, path, printBody(body), url, reply);
  if (rc == -1) {
    SDK_LOG(4, "HTTP DELETE ZEZE wanUnSubscribe fail, retcode: %d, url: %s, %u", rc,
            UrlForLog(url).c_str(), udwID);
  }
  if (rc == kZezeOk) {
    cJSON *root = nullptr;
    rc = parseResponse(reply.c_str(), nullptr, nullptr, &root);
    if (root) cJSON_Delete(root);
    if (rc != 0) {
      SDK_LOG(4, "wanUnSubscribe Parse responce fail, ID:%u, retcode : %d, url : %s", udwID, rc,
              UrlForLog(url).c_str());
    } else {
      SDK_LOG(4, "httpDelete end udwSubID:%u", udwID);
    }
  }
  m_pConnections->http.httpClose(HttpConnKey::byId(udwID));
  return rc;
}

// ---- the channel smart subscription ----

namespace {

std::string smartPath(int32_t channel, const uint32_t *id) {
  std::string path = "/ZEZE/V1.0/Channels/" + std::to_string(channel) + "/Smart/Subscription";
  if (id) path += "/" + std::to_string(*id);
  return path;
}

// The common envelope parser's verdict on a smart reply; `data` stays
// valid until `root` is freed.
int smartReply(const std::string &reply, cJSON **data, cJSON **root) {
  cJSON *created = nullptr;
  return ns_RirIRE::parseResponse(reply.c_str(), &created, data, root);
}

}  // namespace

int32_t CWanAlarm::subscribeWanSmartChannel(int32_t dwChannelID, uint32_t udwNum,
                                            const int32_t *pdwTypes, WanSmartResult &result) {
  if (udwNum > 0 && !pdwTypes) return kZezeInvalidParam;
  const std::string path = smartPath(dwChannelID, nullptr);
  std::string addr;
  uint32_t port = 0;
  {
    CReadLockGuard guard(&m_oAddrLock);
    addr = m_strDevAddr;
    port = m_udwDevPort;
  }
  CHttpProtocol &http = m_pConnections->http;
  int fd = -1;
  int rc = http.httpInit(addr, static_cast<int>(port & 0xFFFF), fd);
  if (rc != 0) {
    SDK_LOG(4, "wanSubscribe httpInit fail, retcode: %d", rc);
    return kZezeFailed;
  }
  const HttpConnKey opened = HttpConnKey::bySocket(fd);
  std::vector<int32_t> types;
  try {
    types.assign(pdwTypes, pdwTypes + udwNum);
  } catch (const std::bad_alloc &) {
    SDK_LOG(4, "SubscribeSmart new smart type array fail,url : %s", path.c_str());
    http.httpClose(opened);
    return kZezeFailed;
  }
  SmartBody head{};
  copyField(head.ip, getLocalIP());
  head.port = CAlarmServerThreadZEZE_Old::GetZezeAlarmReportPort();
  head.duration = kDuration;
  head.num = udwNum;
  cJSON *body = zezeWrite(kSmartBody, head);
  zezeAttach(body, "SmartTypeList",
             zezeWriteNumbers(types.data(), static_cast<uint32_t>(types.size())));

  std::string url;
  std::string reply;
  rc = wanExchange(__func__, "POST:", true, static_cast<uint32_t>(fd), path, printBody(body), url,
                   reply);
  if (rc != kZezeOk) {
    if (rc == -1) {
      SDK_LOG(4, "Subscribe, Http Post wanSubscribe fail,url : %s", UrlForLog(url).c_str());
    }
    http.httpClose(opened);
    return rc;
  }
  cJSON *data = nullptr;
  cJSON *root = nullptr;
  rc = smartReply(reply, &data, &root);
  if (rc != kZezeOk) {
    SDK_LOG(4, "wanSubscribe, Parse response fail, retcode : %d, url : %s", rc,
            UrlForLog(url).c_str());
    if (root) cJSON_Delete(root);
    http.httpClose(opened);
    return rc;
  }
  WanSmartResult got = result;
  Subscribed subscribed{got.udwSubscribeID, got.udwCurrentTime, got.udwEndTime};
  zezeRead(data, kSubscribed, subscribed);
  got.udwSubscribeID = subscribed.id;
  got.udwCurrentTime = subscribed.currentTime;
  got.udwEndTime = subscribed.endTime;
  cJSON_Delete(root);
  if (http.httpUpdateIndex(fd, got.udwSubscribeID) != 0) {
    // Another connection of this device already carries that ID.
    SDK_LOG(4, "wanSubscribe, ID %u already in use, url : %s", got.udwSubscribeID,
            UrlForLog(url).c_str());
    http.httpClose(opened);
    return kZezeFailed;
  }
  result = got;
  SDK_LOG(4, "wanSubscribe success, url : %s, m_udwID : %u, retCode : %d", UrlForLog(url).c_str(),
          got.udwSubscribeID, 0);
  return 0;
}

int32_t CWanAlarm::reNewWanSmartChannel(int32_t dwChannelID, uint32_t udwSubscribeID) {
  cJSON *body = wanBody(kSendDuration, 0, udwSubscribeID);
  std::string url;
  std::string reply;
  int rc = wanExchange(__func__, "PUT:", false, udwSubscribeID,
                       smartPath(dwChannelID, &udwSubscribeID), printBody(body), url, reply);
  if (rc == -1) {
    SDK_LOG(4, "Http Put set reNewSubscribeSmart fail, retcode: %d, url: %s", rc,
            UrlForLog(url).c_str());
  }
  if (rc != kZezeOk) return rc;
  cJSON *data = nullptr;
  cJSON *root = nullptr;
  rc = smartReply(reply, &data, &root);
  if (root) cJSON_Delete(root);
  if (rc != kZezeOk) {
    SDK_LOG(4, "reNewSubscribeSmart, Parse response fail, retcode : %d, url : %s", rc,
            UrlForLog(url).c_str());
  }
  return rc;
}

int32_t CWanAlarm::unSubscribeWanSmartChannel(int32_t dwChannelID, uint32_t udwSubscribeID) {
  std::string url;
  std::string reply;
  int rc = wanExchange(__func__, "DELETE:", false, udwSubscribeID,
                       smartPath(dwChannelID, &udwSubscribeID), " ", url, reply);
  if (rc == -1) {
    SDK_LOG(4, "unSubscribeSmart, Http delete unsubscribe fail,  retcode: %d, url: %s", rc,
            UrlForLog(url).c_str());
  }
  if (rc == kZezeOk) {
    cJSON *data = nullptr;
    cJSON *root = nullptr;
    rc = smartReply(reply, &data, &root);
    if (root) cJSON_Delete(root);
    if (rc != kZezeOk) {
      SDK_LOG(4, "unSubscribeSmart, Parse response fail, retcode : %d, url : %s", rc,
              UrlForLog(url).c_str());
    }
  }
  m_pConnections->http.httpClose(HttpConnKey::byId(udwSubscribeID));
  return rc;
}

int32_t CWanAlarm::subscribeWanSmart(tagTALVEXSmartSubscribeCond *pstCond,
                                     tagstTALVEXSmartInfo *pstSmartInfo) {
  if (!pstCond || !pstSmartInfo) return kZezeInvalidParam;
  WanSmartResult result{pstSmartInfo->udwSubscribeID, pstSmartInfo->udwCurrentTime,
                        pstSmartInfo->udwEndTime};
  const int32_t rc = subscribeWanSmartChannel(pstSmartInfo->dwChannelID, pstCond->udwNum,
                                              pstCond->pdwSmartTypeList, result);
  if (rc != kZezeOk) return rc;
  pstSmartInfo->udwSubscribeID = result.udwSubscribeID;
  pstSmartInfo->udwCurrentTime = result.udwCurrentTime;
  pstSmartInfo->udwEndTime = result.udwEndTime;
  return kZezeOk;
}

int32_t CWanAlarm::reNewWanSmart(tagstTALVEXSmartInfo *pstSmartInfo) {
  if (!pstSmartInfo) return kZezeInvalidParam;
  return reNewWanSmartChannel(pstSmartInfo->dwChannelID, pstSmartInfo->udwSubscribeID);
}

int32_t CWanAlarm::unSubscribeWanSmart(tagstTALVEXSmartInfo *pstSmartInfo) {
  if (!pstSmartInfo) return kZezeInvalidParam;
  return unSubscribeWanSmartChannel(pstSmartInfo->dwChannelID, pstSmartInfo->udwSubscribeID);
}

std::span<const ZezeNamedTable> zezeTablesOfWanAlarm() {
  static constexpr ZezeNamedTable kAll[] = {
      {"kWanBody", &kWanBody},
      {"kSmartBody", &kSmartBody},
      {"kSubscribed", &kSubscribed},
      {"kStatusCode", &kStatusCode},
  };
  return kAll;
}

}  // namespace ns_RirIRE
