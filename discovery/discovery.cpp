#include <arpa/inet.h>
#include <errno.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <poll.h>
#include <string.h>
#include <sys/eventfd.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "discovery/discovery_api.h"
#include "discovery/message_id.h"
#include "discovery/probe_reply.h"
#include "sdk/base/log.h"
#include "sdk/base/thread.h"
#include "soapH.h"

namespace discovery {
namespace {

constexpr uint16_t kFirstPort = 3705;
constexpr int kPortTries = 100;
constexpr int kSocketBuffer = 2097152;
constexpr int kReceiveWaitMs = 3000;
constexpr size_t kMaxDatagram = 65536;
constexpr uint32_t kChunk = 15;
constexpr int kChunkPauseMs = 110;
constexpr size_t kMaxLocalAddresses = 16;
constexpr const char *kDiscoveryNs = "http://schemas.xmlsoap.org/ws/2005/04/discovery";

#define DISC_LOG(level, fn, ...)                                                                 \
  ::ns_RirIRE::WriteLog((level), ::ns_RirIRE::kLogModuleSdk, ::ns_RirIRE::LogBaseName(__FILE__), \
                        __LINE__, (fn), __VA_ARGS__)

const Namespace kNamespaces[] = {
    {"SOAP-ENV", "http://www.w3.org/2003/05/soap-envelope",
     "http://schemas.xmlsoap.org/soap/envelope/", nullptr},
    {"SOAP-ENC", "http://www.w3.org/2003/05/soap-encoding",
     "http://schemas.xmlsoap.org/soap/encoding/", nullptr},
    {"xsi", "http://www.w3.org/2001/XMLSchema-instance", "http://www.w3.org/*/XMLSchema-instance",
     nullptr},
    {"xsd", "http://www.w3.org/2001/XMLSchema", "http://www.w3.org/*/XMLSchema", nullptr},
    {"xop", "http://www.w3.org/2004/08/xop/include", nullptr, nullptr},
    {"wsa", "http://schemas.xmlsoap.org/ws/2004/08/addressing", nullptr, nullptr},
    {"wsdd", kDiscoveryNs, nullptr, nullptr},
    {"dn", "http://www.onvif.org/ver10/network/wsdl", nullptr, nullptr},
    {"wsa5", "http://www.w3.org/2005/08/addressing", nullptr, nullptr},
    {nullptr, nullptr, nullptr, nullptr}};

struct SoapContext {
  struct soap *soap = soap_new1(SOAP_C_UTFSTRING);
  SoapContext() {
    if (soap != nullptr) soap_set_namespaces(soap, kNamespaces);
  }
  ~SoapContext() {
    if (soap == nullptr) return;
    soap_destroy(soap);
    soap_end(soap);
    soap_free(soap);
  }
};

// One Probe envelope; the extension probe differs only in its body element.
bool BuildProbe(const std::string &messageId, const char *element, std::string &out) {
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
  soap->header->wsa__Action = soap_strdup(soap, (std::string(kDiscoveryNs) + "/Probe").c_str());
  wsdd__ProbeType probe{};
  probe.Types = soap_strdup(soap, "dn:NetworkVideoTransmitter");
  soap_serializeheader(soap);
  soap_serialize_wsdd__ProbeType(soap, &probe);
  if (soap_begin_send(soap) || soap_envelope_begin_out(soap) || soap_putheader(soap) ||
      soap_body_begin_out(soap) || soap_out_wsdd__ProbeType(soap, element, -1, &probe, "") ||
      soap_body_end_out(soap) || soap_envelope_end_out(soap) || soap_end_send(soap)) {
    return false;
  }
  out = stream.str();
  return true;
}

struct Match {
  std::string xaddrs;
  std::string scopes;
};

// Parses a ProbeMatches (or the extension's CorvaneProbeMatches) datagram.
// false when it is neither or cannot be read.
bool ParseMatches(const char *data, size_t len, std::string &relatesTo,
                  std::vector<Match> &matches) {
  SoapContext ctx;
  struct soap *soap = ctx.soap;
  if (soap == nullptr) return false;
  std::istringstream stream(std::string(data, len));
  soap->is = &stream;
  soap->recv_maxlength = kMaxDatagram;
  if (soap_begin_recv(soap) || soap_envelope_begin_in(soap) || soap_recv_header(soap) ||
      soap_body_begin_in(soap)) {
    return false;
  }
  wsdd__ProbeMatchesType body;
  soap_default_wsdd__ProbeMatchesType(soap, &body);
  if (soap_in_wsdd__ProbeMatchesType(soap, "wsdd:ProbeMatches", &body, "") == nullptr) {
    if (soap->error != SOAP_TAG_MISMATCH && soap->error != SOAP_NO_TAG) return false;
    soap->error = SOAP_OK;
    if (soap_in_wsdd__ProbeMatchesType(soap, "wsdd:CorvaneProbeMatches", &body, "") == nullptr) {
      return false;
    }
  }
  const SOAP_ENV__Header *header = soap->header;
  if (header == nullptr) {
    DISC_LOG(4, "CheckSoapSrc", "CheckSoapSrc failed, header is null");
    return false;
  }
  relatesTo.clear();
  if (header->wsa__RelatesTo != nullptr && header->wsa__RelatesTo->__item != nullptr) {
    relatesTo = header->wsa__RelatesTo->__item;
  }
  for (int i = 0; i < body.__sizeProbeMatch && body.ProbeMatch != nullptr; ++i) {
    const wsdd__ProbeMatchType &m = body.ProbeMatch[i];
    if (m.XAddrs == nullptr) {
      DISC_LOG(4, "OnRecvProbeMatch", "tns__XAddrs is null");
      continue;
    }
    if (m.Scopes == nullptr) {
      DISC_LOG(4, "OnRecvProbeMatch", "tns_Scopes is null");
      continue;
    }
    if (m.Scopes->__item == nullptr) {
      DISC_LOG(4, "OnRecvProbeMatch", "tns_Scopes->__item is null");
      continue;
    }
    matches.push_back({m.XAddrs, m.Scopes->__item});
  }
  return true;
}

struct LocalAddress {
  in_addr address;
  unsigned ifindex;
};

// Non-loopback IPv4 addresses in the system's order, at most 16.
int GetLocalIpAddr(std::vector<LocalAddress> &list) {
  ifaddrs *all = nullptr;
  if (getifaddrs(&all) != 0) {
    DISC_LOG(4, "GetLocalIpAddr", "Get Ifaddrs Error\n");
    return -1;
  }
  for (ifaddrs *i = all; i != nullptr && list.size() < kMaxLocalAddresses; i = i->ifa_next) {
    if (i->ifa_addr == nullptr || i->ifa_addr->sa_family != AF_INET) continue;
    const in_addr a = reinterpret_cast<const sockaddr_in *>(i->ifa_addr)->sin_addr;
    if (ntohl(a.s_addr) == INADDR_LOOPBACK) {
      DISC_LOG(4, "GetLocalIpAddr", "delete loopback IP");
      continue;
    }
    list.push_back({a, if_nametoindex(i->ifa_name)});
  }
  freeifaddrs(all);
  return 0;
}

class CDiscovery : public ns_RirIRE::JThread {
 public:
  CDiscovery() = default;
  ~CDiscovery() override {
    Shutdown();
    if (m_fd >= 0) close(m_fd);
    if (m_wake >= 0) close(m_wake);
  }

  // Binds the one socket every probe leaves from and every reply reaches.
  bool Open() {
    m_wake = eventfd(0, EFD_CLOEXEC);
    if (m_wake < 0) return false;
    for (int i = 0; i < kPortTries; ++i) {
      const int fd = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
      if (fd < 0) return false;
      sockaddr_in local{};
      local.sin_family = AF_INET;
      local.sin_addr.s_addr = htonl(INADDR_ANY);
      local.sin_port = htons(static_cast<uint16_t>(kFirstPort + i));
      if (bind(fd, reinterpret_cast<sockaddr *>(&local), sizeof(local)) == 0) {
        m_fd = fd;
        m_usLocalPort = static_cast<uint16_t>(kFirstPort + i);
        break;
      }
      close(fd);
    }
    if (m_fd < 0) {
      DISC_LOG(4, "Discovery_Init", "no port of %d..%d binds", kFirstPort,
               kFirstPort + kPortTries - 1);
      return false;
    }
    const int one = 1, ttl = 10;
    setsockopt(m_fd, SOL_SOCKET, SO_SNDBUF, &kSocketBuffer, sizeof(kSocketBuffer));
    setsockopt(m_fd, SOL_SOCKET, SO_RCVBUF, &kSocketBuffer, sizeof(kSocketBuffer));
    setsockopt(m_fd, SOL_SOCKET, SO_BROADCAST, &one, sizeof(one));
    setsockopt(m_fd, IPPROTO_IP, IP_MULTICAST_TTL, &ttl, sizeof(ttl));
    return true;
  }

  void Shutdown() {
    if (m_wake >= 0) {
      const uint64_t one = 1;
      (void)!write(m_wake, &one, sizeof(one));
    }
    Stop();
  }

  uint16_t Port() const { return m_usLocalPort; }

  void setDiscoveryCallBack(fDiscoveryCallBack cb, void *user) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_pfnDiscoveryCallBack = cb;
    m_pUserData = user;
  }

  int32_t m_dwOpenFileLimit = 1024;

 protected:
  void *Thread() override {
    std::vector<char> buffer(kMaxDatagram);
    while (IsRunning()) {
      pollfd fds[2] = {{m_fd, POLLIN, 0}, {m_wake, POLLIN, 0}};
      const int ready = poll(fds, 2, kReceiveWaitMs);
      if (ready <= 0 || (fds[1].revents & POLLIN) != 0) continue;
      sockaddr_in from{};
      socklen_t fromLen = sizeof(from);
      const ssize_t got = recvfrom(m_fd, buffer.data(), buffer.size(), 0,
                                   reinterpret_cast<sockaddr *>(&from), &fromLen);
      if (got <= 0 || from.sin_family != AF_INET) continue;
      OnDatagram(buffer.data(), static_cast<size_t>(got), from.sin_addr);
    }
    DISC_LOG(1, "Thread", "discovery receive thread ends");
    return nullptr;
  }

 private:
  void OnDatagram(const char *data, size_t len, in_addr sender) {
    std::string relatesTo;
    std::vector<Match> matches;
    if (!ParseMatches(data, len, relatesTo, matches)) return;
    std::string messageId;
    uint32_t lo = 0, hi = 0;
    fDiscoveryCallBack cb = nullptr;
    void *user = nullptr;
    {
      std::lock_guard<std::mutex> lock(m_mutex);
      messageId = m_strMessageID;
      lo = m_rangeBegin;
      hi = m_rangeEnd;
      cb = m_pfnDiscoveryCallBack;
      user = m_pUserData;
    }
    // Only answers to the current probe count, and after a single-address or
    // range probe only from inside the probed range.
    if (messageId.empty() || relatesTo != messageId) return;
    const uint32_t from = ntohl(sender.s_addr);
    if (hi != 0 && (from < lo || from > hi)) return;
    char senderText[INET_ADDRSTRLEN] = {};
    inet_ntop(AF_INET, &sender, senderText, sizeof(senderText));
    for (const Match &m : matches) {
      if (cb == nullptr) continue;
      tagDiscoveryDevInfo info;
      FillDevInfo(senderText, m.xaddrs, m.scopes.c_str(), info);
      cb(&info, user);
    }
  }

  void NewProbe(unsigned mode, uint32_t begin, uint32_t end) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_strMessageID = NewMessageID(mode);
    m_rangeBegin = begin;
    m_rangeEnd = end;
  }

  std::string CurrentMessageID() {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_strMessageID;
  }

  bool SendTo(const std::string &datagram, in_addr to, const LocalAddress *via) {
    sockaddr_in dst{};
    dst.sin_family = AF_INET;
    dst.sin_addr = to;
    dst.sin_port = htons(PeerPort());
    iovec iov{const_cast<char *>(datagram.data()), datagram.size()};
    msghdr msg{};
    msg.msg_name = &dst;
    msg.msg_namelen = sizeof(dst);
    msg.msg_iov = &iov;
    msg.msg_iovlen = 1;
    alignas(cmsghdr) char control[CMSG_SPACE(sizeof(in_pktinfo))] = {};
    if (via != nullptr) {
      // Leaves through that interface with that source address.
      msg.msg_control = control;
      msg.msg_controllen = sizeof(control);
      cmsghdr *c = CMSG_FIRSTHDR(&msg);
      c->cmsg_level = IPPROTO_IP;
      c->cmsg_type = IP_PKTINFO;
      c->cmsg_len = CMSG_LEN(sizeof(in_pktinfo));
      in_pktinfo info{};
      info.ipi_ifindex = static_cast<int>(via->ifindex);
      info.ipi_spec_dst = via->address;
      memcpy(CMSG_DATA(c), &info, sizeof(info));
      if (IN_MULTICAST(ntohl(to.s_addr))) {
        ip_mreqn mreq{};
        mreq.imr_address = via->address;
        mreq.imr_ifindex = static_cast<int>(via->ifindex);
        setsockopt(m_fd, IPPROTO_IP, IP_MULTICAST_IF, &mreq, sizeof(mreq));
      }
    }
    if (sendmsg(m_fd, &msg, 0) != static_cast<ssize_t>(datagram.size())) {
      DISC_LOG(4, "SendSoapPacket", "send to %s failed, errno %d", inet_ntoa(to), errno);
      return false;
    }
    return true;
  }

  int SendProbeAuto() {
    NewProbe(kModeAuto, 0, 0);
    const std::string id = CurrentMessageID();
    std::string probe, corvane;
    if (!BuildProbe(id, "wsdd:Probe", probe) || !BuildProbe(id, "wsdd:CorvaneProbe", corvane)) {
      DISC_LOG(4, "SendProbeAuto", "soap_new1 failed");
      return -1;
    }
    std::vector<LocalAddress> list;
    if (GetLocalIpAddr(list) != 0) DISC_LOG(4, "SendProbeAuto", "Get Local IP ERROR\n");
    int sent = 0;
    in_addr group{}, bcast{};
    inet_pton(AF_INET, "239.255.255.250", &group);
    bcast.s_addr = htonl(INADDR_BROADCAST);
    for (const LocalAddress &a : list) sent += SendTo(probe, group, &a) ? 1 : 0;
    for (const LocalAddress &a : list) sent += SendTo(corvane, bcast, &a) ? 1 : 0;
    return sent > 0 ? 0 : -1;
  }

  int SendProbeRange(uint32_t begin, uint32_t end) {
    NewProbe(kModeRange, begin, end);
    std::string probe;
    if (!BuildProbe(CurrentMessageID(), "wsdd:Probe", probe)) {
      DISC_LOG(4, "SendProbeSegment", "soap_new1 failed");
      return -1;
    }
    int sent = 0;
    uint32_t inChunk = 0;
    for (uint64_t a = begin; a <= end; ++a) {
      in_addr to{};
      to.s_addr = htonl(static_cast<uint32_t>(a));
      sent += SendTo(probe, to, nullptr) ? 1 : 0;
      if (begin != end && (++inChunk == kChunk || a == end)) {
        inChunk = 0;
        std::this_thread::sleep_for(std::chrono::milliseconds(kChunkPauseMs));
      }
    }
    return sent > 0 ? 0 : -1;
  }

  int m_fd = -1;
  int m_wake = -1;
  uint16_t m_usLocalPort = 0;
  std::mutex m_mutex;       // the MessageID, range and callback pair
  std::mutex m_probeMutex;  // one probe at a time; cleanup waits for it
  std::string m_strMessageID;
  uint32_t m_rangeBegin = 0;
  uint32_t m_rangeEnd = 0;
  fDiscoveryCallBack m_pfnDiscoveryCallBack = nullptr;
  void *m_pUserData = nullptr;

  friend int ::Discovery_Probe(uint32_t, uint32_t);
  friend void ::Discovery_Cleanup();
};

std::mutex g_engineMutex;
CDiscovery *g_engine = nullptr;
fDiscoveryLogCallBack g_logHook = nullptr;

int32_t OpenFileLimit() {
  rlimit limit{};
  if (getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) return 1024;
  return limit.rlim_cur > INT32_MAX ? INT32_MAX : static_cast<int32_t>(limit.rlim_cur);
}

}  // namespace

uint16_t LocalPort() {
  std::lock_guard<std::mutex> lock(g_engineMutex);
  return g_engine != nullptr ? g_engine->Port() : 0;
}

uint16_t &PeerPort() {
  static uint16_t port = 3702;
  return port;
}

}  // namespace discovery

using discovery::g_engine;
using discovery::g_engineMutex;

extern "C" int Discovery_Init(void) {
  std::lock_guard<std::mutex> lock(g_engineMutex);
  if (g_engine == nullptr) {
    auto *engine = new discovery::CDiscovery();
    if (!engine->Open() || engine->Start(true) != 0) {
      DISC_LOG(4, "Discovery_Init", "discovery engine failed to start");
      delete engine;
      return -1;
    }
    g_engine = engine;
  }
  g_engine->m_dwOpenFileLimit = discovery::OpenFileLimit();
  return 0;
}

extern "C" void Discovery_Cleanup(void) {
  std::lock_guard<std::mutex> lock(g_engineMutex);
  if (g_engine == nullptr) return;
  {
    // Waits for a probe still sending on another thread.
    std::lock_guard<std::mutex> probe(g_engine->m_probeMutex);
  }
  delete g_engine;
  g_engine = nullptr;
}

extern "C" int Discovery_Probe(uint32_t dwBegin, uint32_t dwEnd) {
  discovery::CDiscovery *engine = nullptr;
  std::unique_lock<std::mutex> lock(g_engineMutex);
  engine = g_engine;
  if (engine == nullptr) return -1;
  // The engine lives while its probe mutex is held: cleanup takes it first.
  std::unique_lock<std::mutex> probe(engine->m_probeMutex);
  lock.unlock();
  if (dwBegin == 0 && dwEnd == 0) return engine->SendProbeAuto();
  return engine->SendProbeRange(dwBegin, dwEnd);
}

extern "C" int Discovery_SetDiscoveryCallBack(fDiscoveryCallBack pfnCallBack, void *pUserData) {
  std::lock_guard<std::mutex> lock(g_engineMutex);
  if (g_engine == nullptr) return -1;
  g_engine->setDiscoveryCallBack(pfnCallBack, pUserData);
  return 0;
}

extern "C" int Discovery_SetLogCallBack(fDiscoveryLogCallBack pfnLog) {
  std::lock_guard<std::mutex> lock(g_engineMutex);
  discovery::g_logHook = pfnLog;
  return 0;
}

extern "C" int32_t Discovery_GetOpenFileLimit(void) {
  std::lock_guard<std::mutex> lock(g_engineMutex);
  return g_engine != nullptr ? g_engine->m_dwOpenFileLimit : 1024;
}
