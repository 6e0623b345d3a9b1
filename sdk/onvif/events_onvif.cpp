#include "sdk/onvif/events_onvif.h"

#include <algorithm>
#include <cstdio>
#include <ctime>

#include "sdk/base/address.h"
#include "sdk/base/log.h"
#include "sdk/base/soap_helpers.h"
#include "sdk/base/url.h"
#include "sdk/onvif/onvif_alarm_dispatch.h"
#include "sdk/onvif/onvif_event_parse.h"
#include "sdk/onvif/onvif_xml.h"
#include "sdk/records/talvex_alarm_records.h"
#include "sdk/service/event_server_thread.h"
#include "soapH.h"

namespace ns_RirIRE {

namespace {

constexpr const char *kSubscribeAction =
    "http://docs.oasis-open.org/wsn/bw-2/NotificationProducer/SubscribeRequest";
constexpr const char *kRenewAction =
    "http://docs.oasis-open.org/wsn/bw-2/SubscriptionManager/RenewRequest";
constexpr const char *kCreatePullPointAction =
    "http://www.onvif.org/ver10/events/wsdl/EventPortType/CreatePullPointSubscriptionRequest";
constexpr const char *kPullMessagesAction =
    "http://www.onvif.org/ver10/events/wsdl/PullPointSubscription/PullMessagesRequest";
constexpr const char *kAnonymous = "http://www.w3.org/2005/08/addressing/anonymous";
constexpr const char *kPassengerFlowTopic = "tns1:UserAlarm/SmartHttpReport/tns1:CountAggregation/";

// The subscription operations carry the UsernameToken without an identifier.
void dropTokenId(COnvifCall &call) {
  SOAP_ENV__Header *header = call.soap()->header;
  if (header != nullptr && header->wsse__Security != nullptr &&
      header->wsse__Security->UsernameToken != nullptr) {
    header->wsse__Security->UsernameToken->wsu__Id = nullptr;
  }
}

// MessageID, ReplyTo (anonymous), To and Action. 105 when a part cannot be
// allocated.
int addAddressing(COnvifCall &call, const std::string &to, const char *action) {
  SOAP_ENV__Header *header = call.soap()->header;
  if (header == nullptr) return call.noMemory();
  header->wsa5__ReplyTo = soap_new_wsa5__EndpointReferenceType(call.soap());
  if (header->wsa5__ReplyTo == nullptr) return call.noMemory();
  header->wsa5__ReplyTo->Address = call.dup(kAnonymous);
  header->wsa5__MessageID = call.dup(GenerateUUID());
  header->wsa5__To = call.dup(to);
  header->wsa5__Action = call.dup(action);
  if (header->wsa5__ReplyTo->Address == nullptr || header->wsa5__MessageID == nullptr ||
      header->wsa5__To == nullptr || header->wsa5__Action == nullptr) {
    return call.noMemory();
  }
  return 0;
}

const char *addressOf(const wsa5__EndpointReferenceType *ref) {
  if (ref == nullptr || ref->Address == nullptr || ref->Address[0] == '\0') return nullptr;
  return ref->Address;
}

}  // namespace

bool OnvifTimeDifference(const char *earlier, const char *later, int64_t &seconds) {
  auto read = [](const char *text, int64_t &out) {
    if (text == nullptr) return false;
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0, used = 0;
    if (sscanf(text, "%4d-%2d-%2dT%2d:%2d:%2d%n", &y, &mo, &d, &h, &mi, &s, &used) != 6) {
      return false;
    }
    if (mo < 1 || mo > 12 || d < 1 || d > 31 || h > 23 || mi > 59 || s > 60) return false;
    const char *rest = text + used;
    if (*rest == '.') {
      ++rest;
      while (*rest >= '0' && *rest <= '9') ++rest;
    }
    int64_t offset = 0;
    if (*rest == 'Z') {
      ++rest;
    } else if (*rest == '+' || *rest == '-') {
      int oh = 0, om = 0, zone = 0;
      if (sscanf(rest + 1, "%2d:%2d%n", &oh, &om, &zone) != 2 || oh > 14 || om > 59) return false;
      offset = (*rest == '+' ? 1 : -1) * (static_cast<int64_t>(oh) * 3600 + om * 60);
      rest += 1 + zone;
    }
    if (*rest != '\0') return false;
    tm parts = {};
    parts.tm_year = y - 1900;
    parts.tm_mon = mo - 1;
    parts.tm_mday = d;
    parts.tm_hour = h;
    parts.tm_min = mi;
    parts.tm_sec = s;
    out = static_cast<int64_t>(timegm(&parts)) - offset;
    return true;
  };
  int64_t a = 0, b = 0;
  if (!read(earlier, a) || !read(later, b)) return false;
  seconds = b - a;
  return true;
}

// ---- accessors ---------------------------------------------------------------

void CEventsOnvif::setEventUrl(const std::string &url) {
  std::lock_guard<std::mutex> lock(m_mutex);
  m_eventUrl = url;
}
void CEventsOnvif::setLocalIP(const std::string &ip) {
  std::lock_guard<std::mutex> lock(m_mutex);
  m_localIP = ip;
}
void CEventsOnvif::setLocalIPType(int32_t type) {
  std::lock_guard<std::mutex> lock(m_mutex);
  m_localIPType = type;
}
void CEventsOnvif::setRenewPort(int32_t port) {
  std::lock_guard<std::mutex> lock(m_mutex);
  m_renewPort = port;
}
void CEventsOnvif::setPullPointUrl(const std::string &url) {
  std::lock_guard<std::mutex> lock(m_mutex);
  m_pullPointUrl = url;
}
std::string CEventsOnvif::pullPointUrl() const {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_pullPointUrl;
}
void CEventsOnvif::setSubscribeUrl(const std::string &url) {
  std::lock_guard<std::mutex> lock(m_mutex);
  m_subscribeUrl = url;
}
void CEventsOnvif::getSubscribeUrl(std::string &url) const {
  std::lock_guard<std::mutex> lock(m_mutex);
  url = m_subscribeUrl;
}
void CEventsOnvif::setSubscribePassengerUrl(const std::string &url) {
  std::lock_guard<std::mutex> lock(m_mutex);
  m_passengerUrl = url;
}
void CEventsOnvif::getSubscribePassengerUrl(std::string &url) const {
  std::lock_guard<std::mutex> lock(m_mutex);
  url = m_passengerUrl;
}
std::string CEventsOnvif::eventUrl() const {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_eventUrl;
}

std::string CEventsOnvif::consumerAddress(int32_t port, bool closingSlash) const {
  std::string ip;
  int32_t type = 0;
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    ip = m_localIP;
    type = m_localIPType;
  }
  // An IPv6 consumer address always had its closing slash.
  return MakeUrl("http", ip, port, closingSlash || type == 1 ? "/" : "");
}

std::string CEventsOnvif::managerEndpoint(const std::string &stored) const {
  if (stored.find("://") == std::string::npos) return std::string();
  int32_t renewPort = 0;
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    renewPort = m_renewPort;
  }
  if (renewPort != 0) return ReplaceUrlHostPort(stored, "127.0.0.1", 0, renewPort);
  CLoginInfo login;
  getLoginInfo(login);
  return onvifLoginAddress(stored, login);
}

// ---- pushed subscriptions ------------------------------------------------------

int CEventsOnvif::subscribeTo(const std::string &consumer, const std::string &to,
                              const char *termination, bool passengerFlow, std::string *address) {
  const char *op = passengerFlow ? "subscribePassengerFlow" : "subscribe";
  COnvifCall call(*this, OnvifNamespaceSet::kEvents, eventUrl(), op);
  if (int rc = call.start()) return rc;
  dropTokenId(call);
  _wsnt__Subscribe req = {};
  _wsnt__SubscribeResponse rsp = {};
  req.ConsumerReference.Address = call.dup(consumer);
  req.InitialTerminationTime = call.dup(termination);
  wsnt__FilterType filter = {};
  wsnt__TopicExpressionType topic = {};
  if (passengerFlow) {
    topic.__item = call.dup(kPassengerFlowTopic);
    filter.__sizeTopicExpression = 1;
    filter.TopicExpression = &topic;
    req.Filter = &filter;
  }
  if (int rc = addAddressing(call, to, kSubscribeAction)) return rc;
  const int rc = call.finish(call.invoke(soap_call___tev__Subscribe, &req, &rsp),
                             "Get services subscribe fail");
  if (rc != 0) return rc;
  const char *reference = addressOf(rsp.SubscriptionReference);
  if (reference == nullptr) {
    // Without it nothing could renew or cancel the subscription.
    SDK_LOG_AS(4, op, "Subscribe fail, SubscriptionReference Address is null, url : %s",
               UrlForLog(call.url()).c_str());
    return kOnvifFail;
  }
  *address = reference;
  return 0;
}

int CEventsOnvif::subscribe(std::string &subscriptionUrl, int32_t portType) {
  const std::string consumer =
      consumerAddress(CEventServerThread::getEventServerPort(portType), true);
  std::string address;
  const int rc = subscribeTo(consumer, consumer, "PT1H", false, &address);
  if (rc != 0) return rc;
  setSubscribeUrl(address);
  subscriptionUrl = address;
  return 0;
}

int CEventsOnvif::subscribePassengerFlow() {
  const std::string consumer = consumerAddress(kPassengerFlowReportPort, false);
  std::string address;
  const int rc = subscribeTo(consumer, eventUrl(), "PT3600S", true, &address);
  if (rc != 0) return rc;
  setSubscribePassengerUrl(address);
  return 0;
}

int CEventsOnvif::renewAt(const std::string &stored, const char *termination, int64_t *life) {
  COnvifCall call(*this, OnvifNamespaceSet::kEvents, eventUrl(), "reNew");
  if (int rc = call.start()) return rc;
  dropTokenId(call);
  const std::string endpoint = managerEndpoint(stored);
  if (endpoint.empty()) {
    SDK_LOG(4, "Renew subscribe fail, no subscription address to renew, url : %s",
            UrlForLog(stored).c_str());
    return kOnvifFail;
  }
  _wsnt__Renew req = {};
  _wsnt__RenewResponse rsp = {};
  req.TerminationTime = call.dup(termination);
  if (req.TerminationTime == nullptr) return call.noMemory();
  if (int rc = addAddressing(call, stored, kRenewAction)) return rc;
  const int rc = call.finish(call.invoke(soap_call___tev__Renew, &req, &rsp, endpoint.c_str()),
                             "Renew subscribe fail");
  if (rc == 0 && life != nullptr &&
      !OnvifTimeDifference(rsp.CurrentTime, rsp.TerminationTime, *life)) {
    *life = -1;
  }
  return rc;
}

int CEventsOnvif::reNew() {
  std::string stored;
  getSubscribeUrl(stored);
  return renewAt(stored, "PT1H");
}

int CEventsOnvif::reNewPassengerFlow() {
  std::string stored;
  getSubscribePassengerUrl(stored);
  return renewAt(stored, "PT1H");
}

int CEventsOnvif::unsubscribeAt(const std::string &stored, Held held) {
  const std::string url = eventUrl();
  static const char *const kNames[] = {"unSubscribe", "unSubscribePassengerFlow",
                                       "unSubscribePullPoint"};
  COnvifCall call(*this, OnvifNamespaceSet::kEvents, url, kNames[static_cast<int>(held)]);
  if (int rc = call.start()) return rc;
  dropTokenId(call);
  const std::string endpoint = stored.empty() ? url : managerEndpoint(stored);
  if (endpoint.empty()) {
    SDK_LOG_AS(4, call.operation(), "Unsubscribe fail, address cannot be rewritten, url : %s",
               UrlForLog(stored).c_str());
    return kOnvifFail;
  }
  _wsnt__Unsubscribe req;
  _wsnt__UnsubscribeResponse rsp;
  const int rc = call.finish(
      call.invoke(soap_call___tev__Unsubscribe, &req, &rsp, endpoint.c_str()), "Unsubscribe fail");
  if (rc != 0) return rc;
  if (held == Held::kPassengerFlow) {
    setSubscribePassengerUrl(std::string());
  } else if (held == Held::kPullPoint) {
    setPullPointUrl(std::string());
  } else {
    setSubscribeUrl(std::string());
  }
  return 0;
}

int CEventsOnvif::unSubscribe() {
  std::string stored;
  getSubscribeUrl(stored);
  return unsubscribeAt(stored, Held::kSubscription);
}

int CEventsOnvif::unSubscribePassengerFlow() {
  std::string stored;
  getSubscribePassengerUrl(stored);
  return unsubscribeAt(stored, Held::kPassengerFlow);
}

// The pull point is cancelled at its own address; without one there is
// nothing to cancel.
int CEventsOnvif::unSubscribePullPoint() {
  const std::string stored = pullPointUrl();
  if (stored.empty()) return 0;
  return unsubscribeAt(stored, Held::kPullPoint);
}

// ---- pull point ----------------------------------------------------------------

int CEventsOnvif::createPullPointSub() {
  const std::string url = eventUrl();
  COnvifCall call(*this, OnvifNamespaceSet::kEvents, url, "createPullPointSub");
  if (int rc = call.start()) return rc;
  _tev__CreatePullPointSubscription req = {};
  _tev__CreatePullPointSubscriptionResponse rsp = {};
  req.InitialTerminationTime = call.dup("PT1M");
  if (int rc = addAddressing(call, url, kCreatePullPointAction)) return rc;
  const int rc = call.finish(call.invoke(soap_call___tev__CreatePullPointSubscription, &req, &rsp),
                             "Create pull point Subscription fail");
  if (rc != 0) return rc;
  const char *address = addressOf(rsp.SubscriptionReference);
  if (address == nullptr) {
    SDK_LOG(4, "Create pull point Subscription fail, SubscriptionReference Address is null.");
    return kOnvifFail;
  }
  setPullPointUrl(address);
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_pullPointLife = -1;
  }
  notePullPointLife(rsp.wsnt__CurrentTime, rsp.wsnt__TerminationTime);
  return 0;
}

void CEventsOnvif::notePullPointLife(const char *current, const char *termination) {
  int64_t life = 0;
  if (!OnvifTimeDifference(current, termination, life)) return;
  std::lock_guard<std::mutex> lock(m_mutex);
  m_pullPointLife = life;
}

int64_t CEventsOnvif::pullPointLife() const {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_pullPointLife;
}

int CEventsOnvif::renewPullPoint(int32_t seconds) {
  const std::string stored = pullPointUrl();
  if (stored.empty()) return kOnvifFail;
  const std::string termination = "PT" + std::to_string(std::max<int32_t>(seconds, 1)) + "S";
  int64_t life = -1;
  const int rc = renewAt(stored, termination.c_str(), &life);
  if (rc != 0) return rc;
  std::lock_guard<std::mutex> lock(m_mutex);
  // A reply without both times leaves what the device said before.
  if (life >= 0) m_pullPointLife = life;
  return 0;
}

template <typename Take>
int CEventsOnvif::pull(int32_t timeoutSeconds, int32_t limit, Take take) {
  COnvifCall call(*this, OnvifNamespaceSet::kEvents, eventUrl(), "pullMessages");
  if (int rc = call.start()) return rc;
  const std::string stored = pullPointUrl();
  CLoginInfo login;
  getLoginInfo(login);
  const std::string endpoint = onvifLoginAddress(stored, login);
  if (endpoint.empty()) {
    SDK_LOG(4, "Pull Messages fail, no pull point address, url : %s", UrlForLog(stored).c_str());
    return kOnvifFail;
  }
  const int32_t wait = std::max<int32_t>(timeoutSeconds, 0);
  const int32_t wanted = std::max<int32_t>(limit, 0);
  // The device may hold the request for the whole wait; a wait of 0 still
  // ends (a receive time-out of 0 would mean none).
  call.soap()->recv_timeout = wait + kPullGraceSeconds;
  call.soap()->transfer_timeout = std::max(call.soap()->transfer_timeout, wait + kPullGraceSeconds);
  _tev__PullMessages req = {};
  _tev__PullMessagesResponse rsp = {};
  req.Timeout = static_cast<LONG64>(wait) * 1000;
  req.MessageLimit = wanted;
  if (int rc = addAddressing(call, stored, kPullMessagesAction)) return rc;
  const int rc =
      call.finish(call.invoke(soap_call___tev__PullMessages, &req, &rsp, endpoint.c_str()),
                  "Pull Messages fail");
  if (rc != 0) return rc;
  notePullPointLife(rsp.CurrentTime, rsp.TerminationTime);
  int32_t n = 0;
  for (int i = 0;
       i < rsp.__sizeNotificationMessage && rsp.wsnt__NotificationMessage != nullptr && n < wanted;
       ++i) {
    if (take(&rsp.wsnt__NotificationMessage[i])) ++n;
  }
  return 0;
}

int CEventsOnvif::pullMessages(int32_t timeoutSeconds, int32_t &count, COnvifPullEntry *entries,
                               std::list<std::string> &texts) {
  const int32_t wanted = entries != nullptr ? std::max<int32_t>(count, 0) : 0;
  int32_t n = 0;
  const int rc = pull(timeoutSeconds, wanted, [&](wsnt__NotificationMessageHolderType *message) {
    // Each message starts from a clear record, so that one that sets no
    // channel does not report an earlier message's.
    tagTALVEXAlarmInfo alarm = {};
    char sourceText[kOnvifEventTextSize] = {};
    if (parseAlarmEvent(message, &alarm, sourceText) != 0) return false;
    entries[n].alarmType = static_cast<int32_t>(alarm.dwAlarmType);
    entries[n].channel = 0;
    // A channel the message names itself wins; otherwise its source's
    // text, which a recorder sets to the channel number.
    texts.push_back(alarm.dwChannel != 0 ? std::to_string(alarm.dwChannel)
                                         : std::string(sourceText));
    ++n;
    return true;
  });
  if (rc != 0) return rc;
  count = n;
  return 0;
}

int CEventsOnvif::pullEvents(int32_t timeoutSeconds, int32_t limit,
                             std::vector<COnvifPulledEvent> &events) {
  return pull(timeoutSeconds, limit, [&](wsnt__NotificationMessageHolderType *message) {
    COnvifPulledEvent event;
    char name[kOnvifEventTextSize] = {};
    char sourceText[kOnvifEventTextSize] = {};
    event.alarm.dwDetail[kOnvifDetailUnsetWord] = kOnvifDetailUnset;
    event.alarm.pszName = name;
    if (parseAlarmEvent(message, &event.alarm, sourceText) != 0) return false;
    event.alarm.pszName = nullptr;
    event.name = name;
    event.source = sourceText;
    events.push_back(std::move(event));
    return true;
  });
}

}  // namespace ns_RirIRE
