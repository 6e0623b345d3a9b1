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

// One row per prefix: its URI and the URI pattern also accepted on input.
constexpr Namespace kEnv = {"SOAP-ENV", "http://www.w3.org/2003/05/soap-envelope",
                            "http://schemas.xmlsoap.org/soap/envelope/", nullptr};
constexpr Namespace kEnc = {"SOAP-ENC", "http://www.w3.org/2003/05/soap-encoding",
                            "http://schemas.xmlsoap.org/soap/encoding/", nullptr};
constexpr Namespace kXsi = {"xsi", "http://www.w3.org/2001/XMLSchema-instance",
                            "http://www.w3.org/*/XMLSchema-instance", nullptr};
constexpr Namespace kXsd = {"xsd", "http://www.w3.org/2001/XMLSchema",
                            "http://www.w3.org/*/XMLSchema", nullptr};
constexpr Namespace kWsa = {"wsa", "http://schemas.xmlsoap.org/ws/2004/08/addressing", nullptr,
                            nullptr};
constexpr Namespace kWsdd = {"wsdd", "http://schemas.xmlsoap.org/ws/2005/04/discovery", nullptr,
                             nullptr};
constexpr Namespace kChan = {"chan", "http://schemas.microsoft.com/ws/2005/02/duplex", nullptr,
                             nullptr};
constexpr Namespace kWsa5 = {"wsa5", "http://www.w3.org/2005/08/addressing",
                             "http://schemas.xmlsoap.org/ws/2004/08/addressing", nullptr};
constexpr Namespace kOldEnv = {"OLD-SOAP-ENV", "http://tempuri.org/OLD-SOAP-ENV.xsd", nullptr,
                               nullptr};
constexpr Namespace kC14n = {"c14n", "http://www.w3.org/2001/10/xml-exc-c14n#", nullptr, nullptr};
constexpr Namespace kWsu = {
    "wsu", "http://docs.oasis-open.org/wss/2004/01/oasis-200401-wss-wssecurity-utility-1.0.xsd",
    nullptr, nullptr};
constexpr Namespace kXenc = {"xenc", "http://www.w3.org/2001/04/xmlenc#", nullptr, nullptr};
constexpr Namespace kWsc = {"wsc", "http://schemas.xmlsoap.org/ws/2005/02/sc", nullptr, nullptr};
constexpr Namespace kDs = {"ds", "http://www.w3.org/2000/09/xmldsig#", nullptr, nullptr};
constexpr Namespace kWsse = {
    "wsse", "http://docs.oasis-open.org/wss/2004/01/oasis-200401-wss-wssecurity-secext-1.0.xsd",
    "http://docs.oasis-open.org/wss/oasis-wss-wssecurity-secext-1.1.xsd", nullptr};
constexpr Namespace kXmime = {"xmime", "http://tempuri.org/xmime.xsd", nullptr, nullptr};
constexpr Namespace kXop = {"xop", "http://www.w3.org/2004/08/xop/include", nullptr, nullptr};
constexpr Namespace kTt = {"tt", "http://www.onvif.org/ver10/schema", nullptr, nullptr};
constexpr Namespace kWsrfbf = {"wsrfbf", "http://docs.oasis-open.org/wsrf/bf-2", nullptr, nullptr};
constexpr Namespace kWstop = {"wstop", "http://docs.oasis-open.org/wsn/t-1", nullptr, nullptr};
constexpr Namespace kWsrfr = {"wsrfr", "http://docs.oasis-open.org/wsrf/r-2", nullptr, nullptr};
constexpr Namespace kWsnt = {"wsnt", "http://docs.oasis-open.org/wsn/b-2", nullptr, nullptr};
constexpr Namespace kTds = {"tds", "http://www.onvif.org/ver10/device/wsdl", nullptr, nullptr};
constexpr Namespace kTrt = {"trt", "http://www.onvif.org/ver10/media/wsdl", nullptr, nullptr};
constexpr Namespace kNs1 = {"ns1", "http://www.onvif.org/ver20/media/wsdl", nullptr, nullptr};
constexpr Namespace kTptz = {"tptz", "http://www.onvif.org/ver20/ptz/wsdl", nullptr, nullptr};
constexpr Namespace kTmd = {"tmd", "http://www.onvif.org/ver10/deviceIO/wsdl", nullptr, nullptr};
constexpr Namespace kTimg = {"timg", "http://www.onvif.org/ver20/imaging/wsdl", nullptr, nullptr};
constexpr Namespace kTad = {"tad", "http://www.onvif.org/ver10/analyticsdevice/wsdl", nullptr,
                            nullptr};
constexpr Namespace kTan = {"tan", "http://www.onvif.org/ver20/analytics/wsdl", nullptr, nullptr};
constexpr Namespace kTrp = {"trp", "http://www.onvif.org/ver10/replay/wsdl", nullptr, nullptr};
constexpr Namespace kTse = {"tse", "http://www.onvif.org/ver10/search/wsdl", nullptr, nullptr};
constexpr Namespace kTrv = {"trv", "http://www.onvif.org/ver10/receiver/wsdl", nullptr, nullptr};
constexpr Namespace kTls = {"tls", "http://www.onvif.org/ver10/display/wsdl", nullptr, nullptr};
constexpr Namespace kTev = {"tev", "http://www.onvif.org/ver10/events/wsdl", nullptr, nullptr};
constexpr Namespace kTplt = {"tplt", "http://www.onvif.org/ver10/plus/schema", nullptr, nullptr};
constexpr Namespace kTpl = {"tpl", "http://www.onvif.org/ver10/plus/wsdl", nullptr, nullptr};
constexpr Namespace kEnd = {nullptr, nullptr, nullptr, nullptr};

// The tables. None binds the ONVIF error namespace: its fault subcodes then
// reach ConvertSoapError as "\"uri\":Name", the form its table is written in.
// The device set also binds xop and xmime, the prefixes of the restore's
// attachment reference, so that request is well-formed.
const Namespace kDevice[] = {kEnv, kEnc, kXsd, kWsu, kWsse, kTt, kTds, kTse, kXop, kXmime, kEnd};
const Namespace kMedia[] = {kEnv, kEnc, kXsd, kWsu, kWsse, kTt, kTrt, kNs1, kEnd};
const Namespace kPtz[] = {kEnv, kEnc, kXsd, kWsu, kWsse, kTt, kTptz, kEnd};
const Namespace kDeviceIO[] = {kEnv, kEnc, kXsd, kWsu, kWsse, kTt, kTmd, kEnd};
#define TALVEX_NS_BASE                                                                       \
  kEnv, kEnc, kXsi, kXsd, kWsa, kWsdd, kChan, kWsa5, kOldEnv, kC14n, kWsu, kXenc, kWsc, kDs, \
      kWsse, kXmime, kXop, kTt, kWsrfbf, kWstop, kWsrfr
const Namespace kImaging[] = {TALVEX_NS_BASE, kTimg, kEnd};
const Namespace kAnalytics[] = {TALVEX_NS_BASE, kTad, kTan, kEnd};
const Namespace kReplay[] = {TALVEX_NS_BASE, kTrp, kEnd};
const Namespace kSearch[] = {TALVEX_NS_BASE, kTse, kEnd};
const Namespace kReceiver[] = {TALVEX_NS_BASE, kTrv, kEnd};
const Namespace kDisplay[] = {TALVEX_NS_BASE, kTls, kEnd};
#undef TALVEX_NS_BASE
const Namespace kEvents[] = {kEnv,   kEnc,   kXsi,  kXsd,  kChan, kWsa5, kOldEnv,
                             kC14n,  kWsu,   kXenc, kWsc,  kDs,   kWsse, kWsrfbf,
                             kWstop, kWsrfr, kTev,  kWsnt, kEnd};
const Namespace kExtension[] = {kEnv,  kEnc, kXsi,    kXsd,  kWsa,   kChan, kWsa5, kOldEnv,
                                kC14n, kWsu, kXenc,   kWsc,  kDs,    kWsse, kTplt, kXmime,
                                kXop,  kTt,  kWsrfbf, kWsnt, kWstop, kTpl,  kEnd};

}  // namespace

const struct Namespace *onvifNamespaces(OnvifNamespaceSet set) {
  switch (set) {
    case OnvifNamespaceSet::kDevice: return kDevice;
    case OnvifNamespaceSet::kMedia: return kMedia;
    case OnvifNamespaceSet::kPTZ: return kPtz;
    case OnvifNamespaceSet::kDeviceIO: return kDeviceIO;
    case OnvifNamespaceSet::kImaging: return kImaging;
    case OnvifNamespaceSet::kAnalytics: return kAnalytics;
    case OnvifNamespaceSet::kReplay: return kReplay;
    case OnvifNamespaceSet::kSearch: return kSearch;
    case OnvifNamespaceSet::kReceiver: return kReceiver;
    case OnvifNamespaceSet::kDisplay: return kDisplay;
    case OnvifNamespaceSet::kEvents: return kEvents;
    case OnvifNamespaceSet::kExtension: return kExtension;
  }
  return kDevice;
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
  if (call == nullptr || data == nullptr || call->m_rootSeen) return SOAP_OK;
  // A document type declaration can define entities that expand without
  // bound; no SOAP message has one, so any reply carrying one is refused.
  // Declarations can only stand before the root element, so the scan ends
  // there (a backup attachment behind it may hold any bytes).
  static constexpr const char *kRefused[] = {"<!DOCTYPE", "<!ENTITY"};
  std::string window(call->m_tail, call->m_tailLen);
  window.append(data, len);
  const size_t root = std::min(window.find(":Envelope"), window.find("<Envelope"));
  const std::string prolog = window.substr(0, root);
  for (const char *needle : kRefused) {
    if (prolog.find(needle) != std::string::npos) {
      return soap_set_receiver_error(soap, "Reply carries a document type declaration", nullptr,
                                     SOAP_SYNTAX_ERROR);
    }
  }
  if (root != std::string::npos) {
    call->m_rootSeen = true;
    return SOAP_OK;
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
  const time_t now = time(nullptr) + static_cast<time_t>(m_owner.clockOffset());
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

int COnvifCall::finish(int stubResult, const char *what, const char *tail) {
  if (stubResult == SOAP_OK) return 0;
  int code = ConvertSoapError(m_soap);
  // The runtime reports an HTTP 401 as "HTTP Error" with the reply's body as
  // detail; the fault table knows a refusal with a body by its status line.
  if (m_soap->error == 401 && code == 114) {
    const char *detail = soap_fault_detail(m_soap);
    if (detail != nullptr && *detail != '\0') code = 11201;
  }
  SDK_LOG_AS(4, m_operation, "%s, errcode : %d, retcode : %d, url : %s%s", what, stubResult, code,
             UrlForLog(m_url).c_str(), tail);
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
