#include "sdk/onvif/onvif_service.h"

#include <cstring>
#include <ctime>

#include "sdk/base/log.h"
#include "sdk/base/soap_helpers.h"
#include "sdk/base/url.h"
#include "sdk/service/soap_guard.h"
#include "soapH.h"

namespace ns_RirIRE {

namespace {

#define TALVEX_NS_ENV                                                                        \
  {"SOAP-ENV", "http://www.w3.org/2003/05/soap-envelope",                                    \
   "http://schemas.xmlsoap.org/soap/envelope/", nullptr},                                    \
      {"SOAP-ENC", "http://www.w3.org/2003/05/soap-encoding",                                \
       "http://schemas.xmlsoap.org/soap/encoding/", nullptr},                                \
      {"xsd", "http://www.w3.org/2001/XMLSchema", "http://www.w3.org/*/XMLSchema", nullptr}, \
      {"wsu",                                                                                \
       "http://docs.oasis-open.org/wss/2004/01/oasis-200401-wss-wssecurity-utility-1.0.xsd", \
       nullptr, nullptr},                                                                    \
      {"wsse",                                                                               \
       "http://docs.oasis-open.org/wss/2004/01/oasis-200401-wss-wssecurity-secext-1.0.xsd",  \
       "http://docs.oasis-open.org/wss/oasis-wss-wssecurity-secext-1.1.xsd", nullptr},       \
  {                                                                                          \
    "tt", "http://www.onvif.org/ver10/schema", nullptr, nullptr                              \
  }

// No table binds the ONVIF error namespace: its fault subcodes then reach
// ConvertSoapError as "\"uri\":Name", the form its table is written in.
const struct Namespace kDeviceNamespaces[] = {
    TALVEX_NS_ENV,
    {"tds", "http://www.onvif.org/ver10/device/wsdl", nullptr, nullptr},
    {"tse", "http://www.onvif.org/ver10/search/wsdl", nullptr, nullptr},
    // The restore's attachment reference is written with these prefixes.
    {"xop", "http://www.w3.org/2004/08/xop/include", nullptr, nullptr},
    {"xmime", "http://tempuri.org/xmime.xsd", nullptr, nullptr},
    {nullptr, nullptr, nullptr, nullptr}};

const struct Namespace kMediaNamespaces[] = {
    TALVEX_NS_ENV,
    {"trt", "http://www.onvif.org/ver10/media/wsdl", nullptr, nullptr},
    {"ns1", "http://www.onvif.org/ver20/media/wsdl", nullptr, nullptr},
    {nullptr, nullptr, nullptr, nullptr}};

#undef TALVEX_NS_ENV

}  // namespace

const struct Namespace *onvifNamespaces(OnvifNamespaceSet set) {
  switch (set) {
    case OnvifNamespaceSet::kDevice: return kDeviceNamespaces;
    case OnvifNamespaceSet::kMedia: return kMediaNamespaces;
  }
  return kDeviceNamespaces;
}

OnvifCallLimits &onvifCallLimits() {
  static OnvifCallLimits limits;
  return limits;
}

void COnvifServiceBase::setLoginInfo(const CLoginInfo &info) {
  CWriteLockGuard guard(m_lock);
  m_loginInfo = info;
}

void COnvifServiceBase::getLoginInfo(CLoginInfo &info) const {
  CReadLockGuard guard(m_lock);
  info = m_loginInfo;
}

COnvifCall::COnvifCall(const COnvifServiceBase &owner, OnvifNamespaceSet set,
                       const std::string &url, const char *operation)
    : m_owner(owner), m_set(set), m_url(url), m_operation(operation) {}

COnvifCall::~COnvifCall() { CSoapGuard::Clean(&m_soap); }

COnvifCall *COnvifCall::fromSoap(struct soap *soap) {
  return soap != nullptr ? static_cast<COnvifCall *>(soap->user) : nullptr;
}

int COnvifCall::checkReceived(struct soap *soap, const char *data, size_t len) {
  COnvifCall *call = fromSoap(soap);
  if (call == nullptr || data == nullptr) return SOAP_OK;
  // A document type declaration can define entities that expand without
  // bound; no SOAP message has one, so any reply carrying one is refused.
  static constexpr const char *kRefused[] = {"<!DOCTYPE", "<!ENTITY"};
  std::string window(call->m_tail, call->m_tailLen);
  window.append(data, len);
  for (const char *needle : kRefused) {
    if (window.find(needle) != std::string::npos) {
      return soap_set_receiver_error(soap, "Reply carries a document type declaration", nullptr,
                                     SOAP_SYNTAX_ERROR);
    }
  }
  const size_t keep = std::min(window.size(), sizeof(call->m_tail));
  memcpy(call->m_tail, window.data() + window.size() - keep, keep);
  call->m_tailLen = keep;
  return SOAP_OK;
}

int COnvifCall::open() {
  if (m_url.empty()) {
    SDK_LOG_AS(4, m_operation, "No Support.");
    return kOnvifFail;
  }
  m_soap = soap_new();
  const int rc = m_soap != nullptr ? SoapInit(onvifNamespaces(m_set), m_soap) : -1;
  if (rc != 0) {
    SDK_LOG_AS(4, m_operation, "Init stDevSoap fail.");
    CSoapGuard::Clean(&m_soap);
    return rc;
  }
  const OnvifCallLimits &limits = onvifCallLimits();
  m_soap->recv_maxlength = limits.maxReplyBytes;
  m_soap->maxlevel = limits.maxLevel;
  m_soap->maxoccurs = limits.maxOccurs;
  m_soap->transfer_timeout = limits.transferTimeout;
  m_soap->user = this;
  m_soap->fpreparerecv = &COnvifCall::checkReceived;
  return 0;
}

int COnvifCall::sign() {
  unsigned char nonce[kWsseNonceBytes] = {};
  CalcNonce(kWsseNonceBytes, reinterpret_cast<char *>(nonce));
  CLoginInfo login;
  m_owner.getLoginInfo(login);
  char created[32] = {};
  const time_t now = time(nullptr);
  struct tm utc = {};
  gmtime_r(&now, &utc);
  strftime(created, sizeof(created), "%Y-%m-%dT%H:%M:%SZ", &utc);
  int rc = EncryptHeader(nonce, created, login.m_strUserName.c_str(), login.m_strPassword.c_str(),
                         m_soap);
  if (rc == 0) {
    _wsse__UsernameToken *token = m_soap->header->wsse__Security->UsernameToken;
    // Written even when empty: some devices match the attribute's presence.
    token->wsu__Id = soap_strdup(m_soap, login.m_strTokenID.c_str());
    if (token->wsu__Id == nullptr) rc = -1;
  }
  if (rc != 0) {
    SDK_LOG_AS(4, m_operation, "Set user name token digest fail, retcode : %d, url : %s", rc,
               UrlForLog(m_url).c_str());
    return kOnvifFail;
  }
  return 0;
}

int COnvifCall::finish(int stubResult, const char *what) {
  if (stubResult == SOAP_OK) return 0;
  int code = ConvertSoapError(m_soap);
  // The runtime reports an HTTP 401 as "HTTP Error" with the reply's body as
  // detail; the fault table knows a refusal with a body by its status line.
  if (m_soap->error == 401 && code == 114) {
    const char *detail = soap_fault_detail(m_soap);
    if (detail != nullptr && *detail != '\0') code = 11201;
  }
  SDK_LOG_AS(4, m_operation, "%s, errcode : %d, retcode : %d, url : %s", what, stubResult, code,
             UrlForLog(m_url).c_str());
  return code;
}

char *COnvifCall::dup(const std::string &text) { return soap_strdup(m_soap, text.c_str()); }

int COnvifCall::noMemory() {
  SDK_LOG_AS(5, m_operation, "malloc memory failed");
  return kOnvifNoMemory;
}

void COnvifCall::setTransferTimeouts(int seconds) {
  m_soap->recv_timeout = seconds;
  m_soap->send_timeout = seconds;
}

}  // namespace ns_RirIRE
