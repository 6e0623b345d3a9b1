#include "sdk/onvif/discovery_onvif.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <mutex>
#include <sstream>

#include "sdk/base/log.h"
#include "sdk/base/soap_helpers.h"
#include "wire/url.h"
#include "soapH.h"

namespace ns_RirIRE {

namespace {

constexpr int kSocketBuffer = 0x200000;
constexpr size_t kMaxDatagram = 65536;

// The probe's namespace table. The Types text names its prefix dn, so the
// envelope declares dn as well: a strict reader can then resolve it.
const Namespace kProbeNamespaces[] = {
    {"SOAP-ENV", "http://www.w3.org/2003/05/soap-envelope",
     "http://schemas.xmlsoap.org/soap/envelope/", nullptr},
    {"SOAP-ENC", "http://www.w3.org/2003/05/soap-encoding",
     "http://schemas.xmlsoap.org/soap/encoding/", nullptr},
    {"xsi", "http://www.w3.org/2001/XMLSchema-instance", "http://www.w3.org/*/XMLSchema-instance",
     nullptr},
    {"xsd", "http://www.w3.org/2001/XMLSchema", "http://www.w3.org/*/XMLSchema", nullptr},
    {"wsa", "http://schemas.xmlsoap.org/ws/2004/08/addressing", nullptr, nullptr},
    {"wsdd", "http://schemas.xmlsoap.org/ws/2005/04/discovery", nullptr, nullptr},
    {"wsa5", "http://www.w3.org/2005/08/addressing", nullptr, nullptr},
    {"OLD-SOAP-ENV", "http://tempuri.org/OLD-SOAP-ENV.xsd", nullptr, nullptr},
    {"tdn", "http://www.onvif.org/ver10/network/wsdl", nullptr, nullptr},
    {"dn", "http://www.onvif.org/ver10/network/wsdl", nullptr, nullptr},
    {"wsnt", "http://docs.oasis-open.org/wsn/b-2", nullptr, nullptr},
    {"xop", "http://www.w3.org/2004/08/xop/include", nullptr, nullptr},
    {nullptr, nullptr, nullptr, nullptr}};

// Every probe asks for the same local port: one at a time, so that one
// probe's answer is never read by another.
std::mutex &probeMutex() {
  static std::mutex mutex;
  return mutex;
}

struct SoapContext {
  struct soap *soap = soap_new1(SOAP_C_UTFSTRING);
  SoapContext() {
    if (soap != nullptr) soap_set_namespaces(soap, kProbeNamespaces);
  }
  ~SoapContext() {
    if (soap == nullptr) return;
    soap_destroy(soap);
    soap_end(soap);
    soap_free(soap);
  }
};

struct Fd {
  int fd = -1;
  ~Fd() {
    if (fd >= 0) close(fd);
  }
};

bool buildProbe(const std::string &messageId, std::string &out) {
  SoapContext ctx;
  struct soap *soap = ctx.soap;
  if (soap == nullptr) return false;
  std::ostringstream stream;
  soap->os = &stream;
  soap_begin(soap);
  soap_set_version(soap, 2);
  soap->encodingStyle = nullptr;
  soap_header(soap);
  if (soap->header == nullptr) return false;
  soap->header->wsa__MessageID = soap_strdup(soap, messageId.c_str());
  soap->header->wsa__To = soap_strdup(soap, "urn:schemas-xmlsoap-org:ws:2005:04:discovery");
  soap->header->wsa__Action =
      soap_strdup(soap, "http://schemas.xmlsoap.org/ws/2005/04/discovery/Probe");
  wsdd__ProbeType probe{};
  probe.Types = soap_strdup(soap, "dn:NetworkVideoTransmitter");
  struct __wsdd__Probe message {};
  message.wsdd__Probe = &probe;
  soap_serializeheader(soap);
  soap_serialize___wsdd__Probe(soap, &message);
  if (soap_begin_send(soap) || soap_envelope_begin_out(soap) || soap_putheader(soap) ||
      soap_body_begin_out(soap) || soap_put___wsdd__Probe(soap, &message, "-wsdd:Probe", "") ||
      soap_body_end_out(soap) || soap_envelope_end_out(soap) || soap_end_send(soap)) {
    return false;
  }
  out = stream.str();
  return true;
}

bool sameHost(const sockaddr_storage &a, const sockaddr_storage &b) {
  if (a.ss_family != b.ss_family) return false;
  if (a.ss_family == AF_INET) {
    return reinterpret_cast<const sockaddr_in &>(a).sin_addr.s_addr ==
           reinterpret_cast<const sockaddr_in &>(b).sin_addr.s_addr;
  }
  if (a.ss_family == AF_INET6) {
    return memcmp(&reinterpret_cast<const sockaddr_in6 &>(a).sin6_addr,
                  &reinterpret_cast<const sockaddr_in6 &>(b).sin6_addr, sizeof(in6_addr)) == 0;
  }
  return false;
}

}  // namespace

int onvifReadProbeAnswer(const char *data, size_t len, const std::string &messageId,
                         std::string &xaddrs) {
  SoapContext ctx;
  struct soap *soap = ctx.soap;
  if (soap == nullptr) return -1;
  std::istringstream stream(std::string(data, len));
  soap->is = &stream;
  soap->recv_maxlength = kMaxDatagram;
  struct __wsdd__ProbeMatches answer {};
  if (soap_recv___wsdd__ProbeMatches(soap, &answer) != SOAP_OK) return -1;
  const SOAP_ENV__Header *header = soap->header;
  if (header == nullptr || header->wsa__RelatesTo == nullptr ||
      header->wsa__RelatesTo->__item == nullptr || messageId != header->wsa__RelatesTo->__item) {
    return 0;
  }
  xaddrs.clear();
  const wsdd__ProbeMatchesType *matches = answer.wsdd__ProbeMatches;
  if (matches != nullptr && matches->__sizeProbeMatch > 0 && matches->ProbeMatch != nullptr &&
      matches->ProbeMatch[0].XAddrs != nullptr) {
    xaddrs = matches->ProbeMatch[0].XAddrs;
  }
  return 1;
}

uint16_t &CDiscoveryOnvif::probePort() {
  static uint16_t port = 3702;
  return port;
}

int &CDiscoveryOnvif::answerWaitSeconds() {
  static int seconds = 3;
  return seconds;
}

int CDiscoveryOnvif::probe(const std::string &address, int32_t addressType) {
  std::lock_guard<std::mutex> serial(probeMutex());
  const uint16_t port = probePort();
  const int family = addressType == 1 ? AF_INET6 : AF_INET;

  addrinfo hints{};
  hints.ai_family = family;
  hints.ai_socktype = SOCK_DGRAM;
  addrinfo *found = nullptr;
  const std::string service = std::to_string(port);
  if (address.empty() || getaddrinfo(address.c_str(), service.c_str(), &hints, &found) != 0 ||
      found == nullptr) {
    SDK_LOG_AS(4, "probe", "SendSoapPacket failed");
    return -1;
  }
  sockaddr_storage target{};
  const socklen_t targetLen = static_cast<socklen_t>(found->ai_addrlen);
  memcpy(&target, found->ai_addr, found->ai_addrlen);
  freeaddrinfo(found);

  Fd sock;
  sock.fd = socket(family, SOCK_DGRAM | SOCK_CLOEXEC, 0);
  if (sock.fd < 0) {
    SDK_LOG_AS(4, "probe", "malloc failed");
    return -1;
  }
  const int one = 1;
  setsockopt(sock.fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof(one));
  sockaddr_storage local{};
  socklen_t localLen = 0;
  if (family == AF_INET6) {
    auto &l6 = reinterpret_cast<sockaddr_in6 &>(local);
    l6.sin6_family = AF_INET6;
    l6.sin6_addr = in6addr_any;
    l6.sin6_port = htons(port);
    localLen = sizeof(sockaddr_in6);
  } else {
    auto &l4 = reinterpret_cast<sockaddr_in &>(local);
    l4.sin_family = AF_INET;
    l4.sin_addr.s_addr = htonl(INADDR_ANY);
    l4.sin_port = htons(port);
    localLen = sizeof(sockaddr_in);
  }
  if (bind(sock.fd, reinterpret_cast<sockaddr *>(&local), localLen) != 0) {
    // The system picks a port when sending; the answer still comes back.
    SDK_LOG_AS(4, "initUcastSoap", "soap_bind fail, IP : %s, port : %d", "(null)", port);
  } else {
    setsockopt(sock.fd, SOL_SOCKET, SO_SNDBUF, &kSocketBuffer, sizeof(kSocketBuffer));
    setsockopt(sock.fd, SOL_SOCKET, SO_RCVBUF, &kSocketBuffer, sizeof(kSocketBuffer));
  }

  const std::string messageId = GenerateUUID();
  std::string datagram;
  if (!buildProbe(messageId, datagram)) {
    SDK_LOG_AS(4, "probe", "malloc failed");
    return -1;
  }
  if (sendto(sock.fd, datagram.data(), datagram.size(), 0, reinterpret_cast<sockaddr *>(&target),
             targetLen) != static_cast<ssize_t>(datagram.size())) {
    SDK_LOG_AS(4, "probe", "SendSoapPacket failed");
    return -1;
  }

  // Only the probed address's answer to this very probe counts: anyone on
  // the network can send a datagram to port 3702.
  const auto deadline =
      std::chrono::steady_clock::now() + std::chrono::seconds(answerWaitSeconds());
  std::string buffer(kMaxDatagram, '\0');
  for (;;) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                          deadline - std::chrono::steady_clock::now())
                          .count();
    if (left <= 0) break;
    pollfd pfd{sock.fd, POLLIN, 0};
    if (poll(&pfd, 1, static_cast<int>(left)) <= 0) break;
    sockaddr_storage from{};
    socklen_t fromLen = sizeof(from);
    const ssize_t got = recvfrom(sock.fd, &buffer[0], buffer.size(), 0,
                                 reinterpret_cast<sockaddr *>(&from), &fromLen);
    if (got <= 0 || !sameHost(from, target)) continue;
    std::string xaddrs;
    if (onvifReadProbeAnswer(buffer.data(), static_cast<size_t>(got), messageId, xaddrs) != 1)
      continue;
    if (!xaddrs.empty()) m_deviceUrl = xaddrs;
    return 0;
  }
  SDK_LOG_AS(4, "probe", "Probe filed, can not find the device.");
  return kOnvifProbeNoAnswer;
}

std::string onvifUrlWithHost(const std::string &url, const std::string &address, bool isIPv6) {
  UrlParts parts;
  SplitUrl(url, parts);
  if (parts.scheme.empty()) return std::string();
  parts.hasUserInfo = false;
  parts.userInfo.clear();
  parts.host = address;
  parts.ipv6 = isIPv6;
  return JoinUrl(parts);
}

}  // namespace ns_RirIRE
