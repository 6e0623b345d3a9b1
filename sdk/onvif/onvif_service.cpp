#include "sdk/onvif/onvif_service.h"

#include <strings.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <climits>
#include <cstring>
#include <ctime>
#include <mutex>
#include <optional>

#include "sdk/base/call_deadline.h"
#include "sdk/base/log.h"
#include "sdk/base/soap_helpers.h"
#include "sdk/base/url.h"
#include "sdk/http/http.h"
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

// The runtime's own header writer and reader, which the call frame's hooks
// pass on to (the same for every context).
int (*g_httpPost)(struct soap *, const char *, const char *, int, const char *, const char *,
                  ULONG64) = nullptr;
int (*g_parseHeader)(struct soap *, const char *, const char *) = nullptr;
// The longest single wait for a reply's bytes (see COnvifCall::readRaw).
constexpr int64_t kReceiveSliceUs = 100 * 1000;
size_t (*g_recv)(struct soap *, char *, size_t) = nullptr;
std::once_flag g_hooksOnce;

int64_t steadyUs() {
  return std::chrono::duration_cast<std::chrono::microseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

// A gSOAP time-out value (seconds when positive, microseconds when
// negative, 0 none) in microseconds; 0 for none.
int64_t soapTimeoutUs(int value) {
  if (value > 0) return static_cast<int64_t>(value) * 1000000;
  return value < 0 ? -static_cast<int64_t>(value) : 0;
}

int postHook(struct soap *soap, const char *endpoint, const char *host, int port, const char *path,
             const char *action, ULONG64 count) {
  if (COnvifCall *call = COnvifCall::fromSoap(soap)) call->beforePost(path);
  return g_httpPost(soap, endpoint, host, port, path, action, count);
}

int headerHook(struct soap *soap, const char *key, const char *value) {
  if (COnvifCall *call = COnvifCall::fromSoap(soap)) call->onReplyHeader(key, value);
  return g_parseHeader(soap, key, value);
}

// A transfer that ended cleanly (a reply read to its end, a fault, or an
// HTTP error status whose body the runtime read) leaves the connection
// fit for the next request; anything else may leave bytes unread.
bool cleanEnd(const struct soap *soap) {
  return soap->error == SOAP_OK || soap->error == SOAP_FAULT ||
         (soap->error >= 200 && soap->error < 600);
}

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

COnvifCall::~COnvifCall() { release(); }

void COnvifCall::release() {
  if (m_soap == nullptr) return;
  // A reply undone of its chunks ended for the runtime as one ended by the
  // input: its connection is not kept.
  const bool reusable = !m_dechunked && cleanEnd(m_soap) && m_soap->imode == m_imode &&
                        m_soap->omode == m_omode && m_soap->fmimewriteopen == nullptr &&
                        m_soap->fmimereadopen == nullptr;
  // A device that serves one connection at a time refuses or drops the
  // others.
  if (m_soap->error == SOAP_TCP_ERROR || m_soap->error == SOAP_EOF) {
    COnvifLink::noteLostConnection();
  }
  soap_destroy(m_soap);
  soap_end(m_soap);
  if (!reusable || !soap_valid_socket(m_soap->socket) || !m_soap->keep_alive) {
    CSoapGuard::Clean(&m_soap);
    return;
  }
  // Nothing of this call stays with the context: soap_end freed its data.
  m_soap->header = nullptr;
  m_soap->fault = nullptr;
  m_soap->user = nullptr;
  m_soap->http_extra_header = nullptr;
  m_soap->fpreparefinalrecv = nullptr;
  m_soap->error = SOAP_OK;
  m_owner.link().giveBack(m_soap);
  m_soap = nullptr;
}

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

size_t COnvifCall::receive(struct soap *soap, char *buffer, size_t length) {
  COnvifCall *call = fromSoap(soap);
  if (call == nullptr || call->m_openedUs == 0) return g_recv(soap, buffer, length);
  for (;;) {
    if (call->m_readyAt < call->m_ready.size()) {
      const size_t n = std::min(length, call->m_ready.size() - call->m_readyAt);
      memcpy(buffer, call->m_ready.data() + call->m_readyAt, n);
      call->m_readyAt += n;
      if (call->m_readyAt == call->m_ready.size()) {
        call->m_ready.clear();
        call->m_readyAt = 0;
      }
      return n;
    }
    if (call->m_framing == Framing::kDone || call->m_badFraming) {
      // The reply's end, as the runtime reads a reply with no length.
      soap->errnum = 0;
      return 0;
    }
    const size_t got = call->readRaw(soap, buffer, length);
    if (got == 0) return 0;
    // A body with no chunks goes on as it came.
    if (call->m_framing == Framing::kPlain) return got;
    call->frame(buffer, got);
  }
}

void COnvifCall::resetFraming() {
  m_framing = Framing::kHead;
  m_pending.clear();
  m_ready.clear();
  m_readyAt = 0;
  m_chunkLeft = 0;
  m_badFraming = false;
}

void COnvifCall::frame(const char *data, size_t len) {
  // Longest head, and longest chunk or trailer line, taken as one.
  constexpr size_t kMaxHead = 64 * 1024;
  constexpr size_t kMaxLine = 4096;
  size_t at = 0;
  while (at < len && !m_badFraming) {
    switch (m_framing) {
      case Framing::kHead: {
        m_pending.append(data + at, len - at);
        at = len;
        size_t end = m_pending.find("\r\n\r\n");
        size_t endLen = 4;
        if (const size_t lf = m_pending.find("\n\n"); lf < end) {
          end = lf;
          endLen = 2;
        }
        if (end == std::string::npos) {
          if (m_pending.size() > kMaxHead) {
            // No head to read: the runtime refuses it itself.
            m_ready += m_pending;
            m_pending.clear();
            m_framing = Framing::kPlain;
          }
          break;
        }
        std::string head = m_pending.substr(0, end + endLen);
        const std::string rest = m_pending.substr(end + endLen);
        m_pending.clear();
        const bool interim = head.size() > 9 && head.compare(0, 5, "HTTP/") == 0 &&
                             head.find(' ') != std::string::npos && head[head.find(' ') + 1] == '1';
        bool chunked = false;
        if (!interim) {
          // The transfer coding's line is renamed, so that the runtime
          // reads the body as one that ends with the input.
          size_t line = head.find('\n');
          while (line != std::string::npos && line + 1 < head.size()) {
            const size_t next = head.find('\n', line + 1);
            const std::string text = head.substr(line + 1, next - line - 1);
            static constexpr char kName[] = "transfer-encoding:";
            if (text.size() > sizeof kName - 1 &&
                strncasecmp(text.c_str(), kName, sizeof kName - 1) == 0 &&
                strcasestr(text.c_str() + sizeof kName - 1, "chunked") != nullptr) {
              head.insert(line + 1, "X-Undone-");
              chunked = true;
              break;
            }
            line = next;
          }
        }
        m_ready += head;
        if (interim) {
          frame(rest.data(), rest.size());
          return;
        }
        m_framing = chunked ? Framing::kChunkSize : Framing::kPlain;
        m_dechunked = m_dechunked || chunked;
        if (!rest.empty()) frame(rest.data(), rest.size());
        return;
      }
      case Framing::kPlain:
        m_ready.append(data + at, len - at);
        at = len;
        break;
      case Framing::kChunkData: {
        const size_t n = static_cast<size_t>(std::min<uint64_t>(m_chunkLeft, len - at));
        m_ready.append(data + at, n);
        at += n;
        m_chunkLeft -= n;
        if (m_chunkLeft == 0) m_framing = Framing::kChunkDataEnd;
        break;
      }
      case Framing::kChunkSize:
      case Framing::kChunkDataEnd:
      case Framing::kTrailer: {
        const char *nl = static_cast<const char *>(memchr(data + at, '\n', len - at));
        const size_t n = nl != nullptr ? static_cast<size_t>(nl - (data + at)) : len - at;
        m_pending.append(data + at, n);
        at += n;
        if (m_pending.size() > kMaxLine) {
          m_badFraming = true;
          break;
        }
        if (nl == nullptr) break;
        ++at;  // the line feed
        std::string line = m_pending;
        m_pending.clear();
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (m_framing == Framing::kChunkDataEnd) {
          // Each chunk's data ends with its own line end.
          if (!line.empty()) m_badFraming = true;
          m_framing = Framing::kChunkSize;
        } else if (m_framing == Framing::kTrailer) {
          if (line.empty()) m_framing = Framing::kDone;
        } else {
          // Hex digits, then perhaps extensions after ';'.
          const size_t stop = line.find(';');
          std::string size = line.substr(0, stop);
          while (!size.empty() && (size.back() == ' ' || size.back() == '\t')) size.pop_back();
          if (size.empty() || size.size() > 15 ||
              size.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos) {
            m_badFraming = true;
            break;
          }
          m_chunkLeft = std::stoull(size, nullptr, 16);
          m_framing = m_chunkLeft == 0 ? Framing::kTrailer : Framing::kChunkData;
        }
        break;
      }
      case Framing::kDone:
        // Nothing belongs after the last chunk's trailer.
        at = len;
        break;
    }
  }
}

size_t COnvifCall::readRaw(struct soap *soap, char *buffer, size_t length) {
  const int64_t wholeUs = soapTimeoutUs(soap->transfer_timeout);
  const int64_t ownUs = soapTimeoutUs(soap->recv_timeout);
  int64_t waitUs = ownUs;
  if (wholeUs > 0) {
    const int64_t leftUs = m_openedUs + wholeUs - steadyUs();
    if (leftUs <= 0) {
      m_timedOut = true;
      soap->errnum = 0;
      return 0;
    }
    if (waitUs == 0 || leftUs < waitUs) waitUs = leftUs;
  }
  // The reply's size is counted here, head, chunk lines and body alike,
  // whatever way its length is told, so that a reply over the limit ends
  // as too large wherever its chunks fall. No read goes past the limit; at
  // it the reply ends.
  const uint64_t cap = soap->recv_maxlength;
  if (cap != 0) {
    if (m_receivedBytes >= cap) {
      m_tooLarge = true;
      soap->errnum = 0;
      return 0;
    }
    length = static_cast<size_t>(std::min<uint64_t>(length, cap - m_receivedBytes));
  }
  const int saved = soap->recv_timeout;
  const int64_t startUs = steadyUs();
  size_t got = 0;
  bool ended = false;
  // The wait goes in slices: a call of a thread the SDK's clean-up waits
  // for (a pull of events, a keep-alive) ends within one once the clean-up
  // has ended other threads' exchanges, rather than after the device's wait.
  for (;;) {
    const int64_t leftUs = waitUs > 0 ? waitUs - (steadyUs() - startUs) : kReceiveSliceUs;
    if (leftUs <= 0) break;
    const int64_t sliceUs = std::min(leftUs, kReceiveSliceUs);
    soap->recv_timeout = -static_cast<int>(sliceUs);
    const int64_t sliceStartUs = steadyUs();
    got = g_recv(soap, buffer, length);
    // Bytes, an error, or nothing well before the slice's end (closed).
    if (got != 0 || soap->errnum != 0 || steadyUs() - sliceStartUs < sliceUs * 9 / 10) break;
    if (HttpExchangesEnded()) {
      ended = true;
      break;
    }
  }
  soap->recv_timeout = saved;
  m_receivedBytes += got;
  // Nothing and no error: the peer closed, or the wait ran out.
  if (got == 0 && soap->errnum == 0 &&
      (ended || (waitUs > 0 && steadyUs() - startUs >= waitUs * 9 / 10))) {
    m_timedOut = true;
  } else if (got == 0) {
    m_inputEnded = true;  // closed or reset by the peer
  }
  return got;
}

int COnvifCall::transportCode() const {
  const int error = m_soap->error;
  if (m_tooLarge) return kOnvifReplyTooLarge;
  if (m_timedOut) return kCallTimedOut;
  if (m_badFraming) return kOnvifBadReply;
  if (error == SOAP_EOF) return kOnvifConnectionDropped;
  // A reply whose connection ended before the reply did: the parser only
  // saw its text stop.
  if (m_inputEnded && (soap_xml_error_check(error) || error == 200)) {
    return kOnvifConnectionDropped;
  }
  if (error == SOAP_EOM || error == SOAP_LENGTH || error == SOAP_LEVEL || error == SOAP_OCCURS)
    return kOnvifReplyTooLarge;
  if (soap_xml_error_check(error) || error == SOAP_NO_DATA || error == SOAP_UTF_ERROR ||
      error == SOAP_HTTP_ERROR || error == 200) {
    // Whatever came back is no SOAP reply (an HTTP 200 whose body is not
    // one included).
    return kOnvifBadReply;
  }
  if (error == 404 || error == 405 || error == 501) return kOnvifNotServed;
  if (error == 401 && !m_challenges.empty()) {
    // A challenge was there, and none of it could be answered: no password
    // went out, so it is not a refused password either.
    bool answerable = false;
    for (const std::string &line : m_challenges) {
      for (const AuthChallenge &offer : parseAuthenticateChallenges(line)) {
        DigestChallenge challenge;
        if (strcasecmp(offer.scheme.c_str(), "Digest") == 0 &&
            digestFromChallenge(offer, challenge)) {
          answerable = true;
        }
      }
    }
    if (!answerable && !m_answered) {
      bool basic = false;
      for (const std::string &line : m_challenges) basic = basic || isBasicChallengeLine(line);
      return basic ? kOnvifBasicRefused : kOnvifChallengeUnusable;
    }
  }
  return 0;
}

int COnvifCall::newContext(OnvifNamespaceSet set, struct soap **out) {
  struct soap *soap = soap_new();
  int rc = soap != nullptr ? SoapInit(onvifNamespaces(set), soap) : -1;
  if (rc == 0) {
    // A client asks the device to keep the connection only when its
    // output mode says so; the input mode alone keeps nothing.
    soap_set_omode(soap, SOAP_IO_KEEPALIVE);
    // The runtime's own writers are the same for every context.
    std::call_once(g_hooksOnce, [soap] {
      g_httpPost = soap->fpost;
      g_parseHeader = soap->fparsehdr;
      g_recv = soap->frecv;
    });
    soap->fpost = &postHook;
    soap->fparsehdr = &headerHook;
    soap->frecv = &COnvifCall::receive;
  }
  *out = soap;
  return rc;
}

size_t COnvifCall::openAhead(const COnvifServiceBase &owner, const std::string &url, size_t count) {
  if (url.empty() || count == 0) return 0;
  std::atomic<size_t> opened{0};
  std::vector<std::function<void()>> tasks(count, [&owner, &url, &opened] {
    struct soap *soap = nullptr;
    if (newContext(OnvifNamespaceSet::kDevice, &soap) != 0 || !SoapLimitToDeadline(soap)) {
      CSoapGuard::Clean(&soap);
      return;
    }
    // What the runtime's connect step leaves: the peer's host and port and
    // an open socket it keeps for the next request to that same peer.
    soap_set_endpoint(soap, url.c_str());
    soap->socket = soap->fopen(soap, url.c_str(), soap->host, soap->port);
    if (!soap_valid_socket(soap->socket) || soap->error != SOAP_OK) {
      CSoapGuard::Clean(&soap);
      return;
    }
    soap->keep_alive = -((soap->omode & SOAP_IO_KEEPALIVE) != 0);
    owner.link().giveBackOpened(soap);
    ++opened;
  });
  runAtOnce(tasks);
  return opened;
}

int COnvifCall::open() {
  if (m_url.empty()) {
    SDK_LOG_AS(4, m_operation, "No Support.");
    return kOnvifFail;
  }
  m_soap = m_owner.link().take();
  int rc = 0;
  if (m_soap != nullptr) {
    rc = soap_set_namespaces(m_soap, onvifNamespaces(m_set)) == SOAP_OK ? 0 : -1;
    const int timeout = GetNetworkParam().getRevTimeOut();
    m_soap->recv_timeout = timeout;
    m_soap->send_timeout = timeout;
    m_soap->connect_timeout = timeout;
  } else {
    rc = newContext(m_set, &m_soap);
  }
  if (rc != 0) {
    SDK_LOG_AS(4, m_operation, "Init stDevSoap fail.");
    CSoapGuard::Clean(&m_soap);
    return rc;
  }
  m_imode = m_soap->imode;
  m_omode = m_soap->omode;
  const OnvifCallLimits &limits = onvifCallLimits();
  m_soap->recv_maxlength = limits.maxReplyBytes;
  m_soap->maxlevel = limits.maxLevel;
  m_soap->maxoccurs = limits.maxOccurs;
  m_soap->transfer_timeout = limits.transferTimeout;
  m_soap->user = this;
  m_soap->fpreparerecv = &COnvifCall::checkReceived;
  m_openedUs = steadyUs();
  m_timedOut = false;
  m_inputEnded = false;
  m_tooLarge = false;
  m_receivedBytes = 0;
  m_dechunked = false;
  resetFraming();
  // A call made under an operation's deadline (a login) takes no more than
  // what is left of it, and is not sent once it has passed.
  if (!SoapLimitToDeadline(m_soap)) {
    SDK_LOG_AS(4, m_operation, "Deadline passed before the request, url : %s",
               UrlForLog(m_url).c_str());
    return kCallTimedOut;
  }
  return 0;
}

int COnvifCall::writeToken() {
  unsigned char nonce[kWsseNonceBytes] = {};
  CalcNonce(kWsseNonceBytes, reinterpret_cast<char *>(nonce));
  CLoginInfo login;
  m_owner.getLoginInfo(login);
  char created[32] = {};
  const time_t now = time(nullptr) + static_cast<time_t>(m_owner.clockOffset());
  struct tm utc = {};
  gmtime_r(&now, &utc);
  strftime(created, sizeof(created), "%Y-%m-%dT%H:%M:%SZ", &utc);
  return EncryptHeader(nonce, created, login.m_strUserName.c_str(), login.m_strPassword.c_str(),
                       m_soap);
}

int COnvifCall::start() {
  if (int rc = open()) return rc;
  return sign() != 0 ? kOnvifFail : 0;
}

int COnvifCall::sign() {
  int rc = writeToken();
  if (rc == 0) {
    CLoginInfo login;
    m_owner.getLoginInfo(login);
    _wsse__UsernameToken *token = m_soap->header->wsse__Security->UsernameToken;
    // Written even when empty: some devices match the attribute's presence.
    token->wsu__Id = soap_strdup(m_soap, login.m_strTokenID.c_str());
    if (token->wsu__Id == nullptr) rc = -1;
  }
  m_signed = rc == 0;
  if (rc != 0) {
    SDK_LOG_AS(4, m_operation, "Set user name token digest fail, retcode : %d, url : %s", rc,
               UrlForLog(m_url).c_str());
    return kOnvifFail;
  }
  return 0;
}

void COnvifCall::onReplyHeader(const char *key, const char *value) {
  if (key != nullptr && value != nullptr && strcasecmp(key, "WWW-Authenticate") == 0) {
    m_challenges.emplace_back(value);
  }
}

void COnvifCall::beforePost(const char *path) {
  // The request line's target, as the runtime writes it.
  if (path == nullptr) path = "";
  const std::string uri = std::string("/") + (path[0] == '/' ? path + 1 : path);
  CLoginInfo login;
  m_owner.getLoginInfo(login);
  m_authorization =
      m_owner.link().authorization(login.m_strUserName, login.m_strPassword, "POST", uri);
  m_answered = !m_authorization.empty();
  m_soap->http_extra_header = m_answered ? m_authorization.c_str() : nullptr;
}

bool COnvifCall::pickChallenge(bool &stale) {
  // The first Digest challenge we can answer, of all the reply offered.
  for (const std::string &line : m_challenges) {
    for (const AuthChallenge &offer : parseAuthenticateChallenges(line)) {
      DigestChallenge challenge;
      if (strcasecmp(offer.scheme.c_str(), "Digest") != 0 ||
          !digestFromChallenge(offer, challenge) ||
          buildDigestAuthorization(challenge, "u", "p", "POST", "/", "c", 1).empty()) {
        continue;
      }
      const std::string *flag = offer.param("stale");
      stale = flag != nullptr && strcasecmp(flag->c_str(), "true") == 0;
      m_owner.link().setChallenge(challenge);
      return true;
    }
  }
  return false;
}

std::string COnvifCall::accountKey() const {
  CLoginInfo login;
  m_owner.getLoginInfo(login);
  return sha256Hex(login.m_strUserName + '\0' + login.m_strPassword);
}

bool COnvifCall::accountRefused(int rc) const {
  // A 401 refuses the account when it answered a challenge, or when the
  // device asks for none and judged the token; one to a request that could
  // not answer yet is no try.
  if (rc == 401) return m_answered || (m_signed && m_challenges.empty());
  return rc != SOAP_OK && ConvertSoapError(m_soap) == 11201;
}

int COnvifCall::exchange(const std::function<int()> &send) {
  // A signed call waits for its turn while the account is not yet known to
  // be right. The clock, asked unsigned, is no proof of it: the device
  // tells its time to anyone.
  std::optional<COnvifLink::AccountTry> account;
  if (m_signed) {
    account.emplace(m_owner.link(), accountKey(), m_operation != nullptr ? m_operation : "");
    if (account->turn() == COnvifLink::Turn::kTimedOut) {
      m_timedOut = true;
      return soap_set_receiver_error(m_soap, "Deadline passed before the request", nullptr,
                                     SOAP_FAULT);
    }
    if (account->turn() == COnvifLink::Turn::kRefused) {
      // Refused a moment ago on this link: nothing is sent, the device's
      // answer is the one it gave then.
      SDK_LOG_AS(4, m_operation, "The account was refused, not sent again, url : %s",
                 UrlForLog(m_url).c_str());
      return soap_set_sender_error(m_soap, "HTTP/1.1 401 Unauthorized", nullptr, SOAP_FAULT);
    }
  }
  const int rc = exchangeNow(send);
  if (account) {
    account->verdict(rc == SOAP_OK        ? COnvifLink::Verdict::kAnswered
                     : accountRefused(rc) ? COnvifLink::Verdict::kRefused
                                          : COnvifLink::Verdict::kNone);
  }
  return rc;
}

int COnvifCall::exchangeNow(const std::function<int()> &send) {
  // The reply's header replaces the request's: keep ours for a second send.
  SOAP_ENV__Header *header = m_soap->header;
  // A nonce the device says is used up (stale) was answered right: calls
  // made at the same time may use up each other's, so a stale one is
  // answered again a few times; any other is answered once.
  constexpr int kMaxFreshAnswers = 3;
  int freshAnswers = 0;
  bool clockRead = false;
  for (;;) {
    m_challenges.clear();
    m_rootSeen = false;
    m_tailLen = 0;
    m_receivedBytes = 0;
    m_inputEnded = false;
    m_tooLarge = false;
    resetFraming();
    const int rc = send();
    if (rc == SOAP_OK) return rc;
    bool again = false;
    bool stale = false;
    if (rc == 401 && freshAnswers < kMaxFreshAnswers && pickChallenge(stale) &&
        (freshAnswers == 0 || stale)) {
      // A first challenge, or one that replaces the nonce we answered.
      ++freshAnswers;
      again = true;
    } else if (m_signed && !clockRead && !(rc == 401 && m_answered) &&
               (rc == 401 || ConvertSoapError(m_soap) == 11201)) {
      // A token dated on a clock the device no longer agrees with is
      // refused like a wrong password: read its clock, and try once more
      // only when the clock moved. A refused Digest answer owes nothing to
      // the clock.
      clockRead = true;
      again = m_owner.link().rereadClock();
    }
    if (!again) return rc;
    m_soap->header = header;
    if (m_signed && writeToken() != 0) return rc;
  }
}

int COnvifCall::finish(int stubResult, const char *what, const char *tail) {
  if (stubResult == SOAP_OK) return 0;
  int code = ConvertSoapError(m_soap);
  // A fault of the device's own is its answer; without one, what the
  // transport ran into names the cause better than the table's time-out.
  // A reply cut at the size limit is too large whatever the parser made of
  // its last bytes.
  // A body whose chunks cannot be read is no reply either.
  if (m_tooLarge) {
    code = kOnvifReplyTooLarge;
  } else if (m_badFraming) {
    code = kOnvifBadReply;
  } else if (code == kCallTimedOut) {
    if (const int transport = transportCode(); transport != 0) code = transport;
  }
  // The runtime reports an HTTP 401 as "HTTP Error" with the reply's body as
  // detail; the fault table knows a refusal with a body by its status line.
  // A 401 to a request that answered a Digest challenge is a refusal too.
  if (m_soap->error == 401 && code == kCallTimedOut) {
    const char *detail = soap_fault_detail(m_soap);
    if (m_answered || (detail != nullptr && *detail != '\0')) code = 11201;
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
  (void)SoapLimitToDeadline(m_soap);
}

}  // namespace ns_RirIRE
