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
#include "discovery/discovery_messages.h"
#include "discovery/message_id.h"
#include "discovery/probe_reply.h"
#include "sdk/base/log.h"
#include "sdk/base/thread.h"
#include "soapH.h"

namespace discovery {
namespace {

constexpr int kSocketBuffer = 2097152;
constexpr int kReceiveWaitMs = 3000;
constexpr size_t kMaxDatagram = 65536;
constexpr uint32_t kChunk = 15;
constexpr int kChunkPauseMs = 110;
constexpr size_t kMaxLocalAddresses = 16;

struct LocalAddress {
  in_addr address;
  unsigned ifindex;
};

// Non-loopback IPv4 addresses in the system's order, at most 16.
int GetLocalIpAddr(std::vector<LocalAddress> &list) {
  ifaddrs *all = nullptr;
  if (getifaddrs(&all) != 0) {
    SDK_LOG_AS(4, "GetLocalIpAddr", "Get Ifaddrs Error\n");
    return -1;
  }
  for (ifaddrs *i = all; i != nullptr && list.size() < kMaxLocalAddresses; i = i->ifa_next) {
    if (i->ifa_addr == nullptr || i->ifa_addr->sa_family != AF_INET) continue;
    const in_addr a = reinterpret_cast<const sockaddr_in *>(i->ifa_addr)->sin_addr;
    if (ntohl(a.s_addr) == INADDR_LOOPBACK) {
      SDK_LOG_AS(4, "GetLocalIpAddr", "delete loopback IP");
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
    const LocalPortRange ports = LocalPorts();
    for (int port = ports.first; port <= ports.last; ++port) {
      const int fd = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
      if (fd < 0) return false;
      sockaddr_in local{};
      local.sin_family = AF_INET;
      local.sin_addr.s_addr = htonl(INADDR_ANY);
      local.sin_port = htons(static_cast<uint16_t>(port));
      if (bind(fd, reinterpret_cast<sockaddr *>(&local), sizeof(local)) == 0) {
        m_fd = fd;
        m_usLocalPort = static_cast<uint16_t>(port);
        break;
      }
      close(fd);
    }
    if (m_fd < 0) {
      SDK_LOG_AS(4, "Discovery_Init", "no port of %d..%d binds", ports.first, ports.last);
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
    SDK_LOG_AS(1, "Thread", "Discovery thread quit normally");
    return nullptr;
  }

 private:
  void OnDatagram(const char *data, size_t len, in_addr sender) {
    ReceivedMessage message;
    if (DispatchMessage(data, len, message) != SOAP_OK) return;
    Serve(message, sender);
  }

  // The handler of each message; the engine never answers one.
  int Serve(const ReceivedMessage &message, in_addr sender) {
    switch (message.name) {
      case MessageName::kProbeMatches: return __tns__ProbeMatchOp(message, sender);
      case MessageName::kCorvaneProbeMatches: return __tns__CorvaneProbeMatchOp(message, sender);
      case MessageName::kSetDeviceAddrRsp: return __tns__SetDeviceAddrRspOp(message);
      case MessageName::kHello:
      case MessageName::kBye:
      case MessageName::kResolve:
      case MessageName::kResolveMatches:
      case MessageName::kNone: return SOAP_NO_METHOD;
      default: return SOAP_OK;
    }
  }

  int __tns__ProbeMatchOp(const ReceivedMessage &message, in_addr sender) {
    if (!CheckSoapSrc(message, sender)) return SOAP_TAG_MISMATCH;
    OnRecvProbeMatch(message, sender);
    return SOAP_OK;
  }

  int __tns__CorvaneProbeMatchOp(const ReceivedMessage &message, in_addr sender) {
    return __tns__ProbeMatchOp(message, sender);
  }

  // Only answers to the current probe count, and after a single-address or
  // range probe only from inside the probed range.
  bool CheckSoapSrc(const ReceivedMessage &message, in_addr sender) {
    std::string messageId;
    uint32_t lo = 0, hi = 0;
    {
      std::lock_guard<std::mutex> lock(m_mutex);
      messageId = m_strMessageID;
      lo = m_rangeBegin;
      hi = m_rangeEnd;
    }
    if (!message.bHasHeader) {
      SDK_LOG_AS(4, "CheckSoapSrc", "CheckSoapSrc failed, header is null");
      return false;
    }
    if (messageId.empty() || !message.bHasRelatesTo || message.strRelatesTo != messageId) {
      return false;
    }
    const uint32_t from = ntohl(sender.s_addr);
    return hi == 0 || (from >= lo && from <= hi);
  }

  void OnRecvProbeMatch(const ReceivedMessage &message, in_addr sender) {
    if (!message.bHasBody) {
      SDK_LOG_AS(4, "OnRecvProbeMatch", "pstProbeMatches is null");
      return;
    }
    fDiscoveryCallBack cb = nullptr;
    void *user = nullptr;
    {
      std::lock_guard<std::mutex> lock(m_mutex);
      cb = m_pfnDiscoveryCallBack;
      user = m_pUserData;
    }
    char senderText[INET_ADDRSTRLEN] = {};
    inet_ntop(AF_INET, &sender, senderText, sizeof(senderText));
    for (const ProbeMatchText &m : message.matches) {
      if (!m.bHasXAddrs) {
        SDK_LOG_AS(4, "OnRecvProbeMatch", "tns__XAddrs is null");
        continue;
      }
      if (!m.bHasScopes) {
        SDK_LOG_AS(4, "OnRecvProbeMatch", "tns_Scopes is null");
        continue;
      }
      if (!m.bHasScopesText) {
        SDK_LOG_AS(4, "OnRecvProbeMatch", "tns_Scopes->__item is null");
        continue;
      }
      if (cb == nullptr) continue;
      tagDiscoveryDevInfo info;
      FillDevInfo(senderText, m.strXAddrs, m.strScopes.c_str(), info);
      cb(&info, user);
    }
  }

  // A response for the pending address request settles it; 256 reads as 0.
  int __tns__SetDeviceAddrRspOp(const ReceivedMessage &message) {
    if (!message.bHasBody) return -1;
    if (!message.bHasDeviceInfo) return SOAP_OK;
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_pending.strSerialNo.empty() || !message.bHasSerialNo ||
        message.strDeviceSerialNo != m_pending.strSerialNo) {
      return SOAP_OK;
    }
    const int32_t result = message.bHasResult ? message.dwResult : 0;
    m_pending.dwResult = result == 256 ? 0 : result;
    m_pending.bReceived = true;
    return SOAP_OK;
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

  bool SendTo(const std::string &datagram, in_addr to, uint16_t port, const LocalAddress *via) {
    sockaddr_in dst{};
    dst.sin_family = AF_INET;
    dst.sin_addr = to;
    dst.sin_port = htons(port);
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
      char text[INET_ADDRSTRLEN] = {};
      inet_ntop(AF_INET, &to, text, sizeof(text));
      SDK_LOG_AS(4, "SendSoapPacket", "send to %s failed, errno %d", text, errno);
      return false;
    }
    return true;
  }

 public:
  // Sends one message of a packet kind to "soap.udp://<address>:<port>" with
  // the current MessageID, from the engine's socket (through `via` when
  // given). 0 sent, -1 otherwise.
  int SendSoapPacket(const std::string &endpoint, int kind, const ExtensionRequest *request,
                     const LocalAddress *via) {
    if (kind < kPacketProbe || kind > kPacketCorvaneProbe) {
      SDK_LOG_AS(4, "SendSoapPacket", "unknown packet type(%d)", kind);
      return -1;
    }
    static const std::string kScheme = "soap.udp://";
    const size_t colon = endpoint.rfind(':');
    in_addr to{};
    unsigned long port = 0;
    if (endpoint.compare(0, kScheme.size(), kScheme) != 0 || colon == std::string::npos ||
        colon < kScheme.size() ||
        inet_pton(AF_INET, endpoint.substr(kScheme.size(), colon - kScheme.size()).c_str(), &to) !=
            1) {
      SDK_LOG_AS(4, "SendSoapPacket", "bad endpoint");
      return -1;
    }
    char *end = nullptr;
    port = strtoul(endpoint.c_str() + colon + 1, &end, 10);
    if (end == nullptr || *end != '\0' || port == 0 || port > 65535) {
      SDK_LOG_AS(4, "SendSoapPacket", "bad endpoint");
      return -1;
    }
    std::string datagram;
    if (!BuildPacket(CurrentMessageID(), kind, request, datagram)) {
      SDK_LOG_AS(4, "SendSoapPacket", "soap_new1 failed");
      return -1;
    }
    return SendTo(datagram, to, static_cast<uint16_t>(port), via) ? 0 : -1;
  }

  // The pending address request: its serial number, outcome and whether a
  // response came.
  void SetPendingDeviceAddr(const std::string &serialNo) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_pending = PendingAddr();
    m_pending.strSerialNo = serialNo;
  }
  bool PendingDeviceAddrResult(int32_t &result) {
    std::lock_guard<std::mutex> lock(m_mutex);
    result = m_pending.dwResult;
    return m_pending.bReceived;
  }

 private:
  static std::string Endpoint(in_addr to, uint16_t port) {
    char text[INET_ADDRSTRLEN] = {};
    inet_ntop(AF_INET, &to, text, sizeof(text));
    return "soap.udp://" + std::string(text) + ":" + std::to_string(port);
  }

  // begin 0: every local network; otherwise the one address.
  int SendProbeAuto(uint32_t begin) {
    if (begin != 0) return SendProbeSegment(begin, begin);
    NewProbe(kModeAuto, 0, 0);
    std::vector<LocalAddress> list;
    if (GetLocalIpAddr(list) != 0) SDK_LOG_AS(4, "SendProbeAuto", "Get Local IP ERROR\n");
    int sent = 0;
    in_addr group{}, bcast{};
    inet_pton(AF_INET, "239.255.255.250", &group);
    bcast.s_addr = htonl(INADDR_BROADCAST);
    for (const LocalAddress &a : list)
      sent += SendSoapPacket(Endpoint(group, PeerPort()), kPacketProbe, nullptr, &a) == 0 ? 1 : 0;
    for (const LocalAddress &a : list) {
      sent += SendSoapPacket(Endpoint(bcast, PeerPort()), kPacketCorvaneProbe, nullptr, &a) == 0
                  ? 1
                  : 0;
    }
    return sent > 0 ? 0 : -1;
  }

  int SendProbeSegment(uint32_t begin, uint32_t end) {
    NewProbe(kModeRange, begin, end);
    int sent = 0;
    uint32_t inChunk = 0;
    for (uint64_t a = begin; a <= end; ++a) {
      in_addr to{};
      to.s_addr = htonl(static_cast<uint32_t>(a));
      sent += SendSoapPacket(Endpoint(to, PeerPort()), kPacketProbe, nullptr, nullptr) == 0 ? 1 : 0;
      if (begin != end && (++inChunk == kChunk || a == end)) {
        inChunk = 0;
        std::this_thread::sleep_for(std::chrono::milliseconds(kChunkPauseMs));
      }
    }
    return sent > 0 ? 0 : -1;
  }

  struct PendingAddr {
    std::string strSerialNo;  // empty: no request pending
    int32_t dwResult = 0;
    bool bReceived = false;
  };

  int m_fd = -1;
  int m_wake = -1;
  uint16_t m_usLocalPort = 0;
  std::mutex m_mutex;       // the MessageID, range, callback pair and pending request
  std::mutex m_probeMutex;  // one probe at a time; cleanup waits for it
  std::string m_strMessageID;
  uint32_t m_rangeBegin = 0;
  uint32_t m_rangeEnd = 0;
  fDiscoveryCallBack m_pfnDiscoveryCallBack = nullptr;
  void *m_pUserData = nullptr;
  PendingAddr m_pending;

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

int SendSoapPacket(const std::string &strEndpoint, int kind, const ExtensionRequest *request) {
  std::lock_guard<std::mutex> lock(g_engineMutex);
  return g_engine != nullptr ? g_engine->SendSoapPacket(strEndpoint, kind, request, nullptr) : -1;
}

int SetPendingDeviceAddr(const std::string &strSerialNo) {
  std::lock_guard<std::mutex> lock(g_engineMutex);
  if (g_engine == nullptr) return -1;
  g_engine->SetPendingDeviceAddr(strSerialNo);
  return 0;
}

bool PendingDeviceAddrResult(int32_t &dwResult) {
  std::lock_guard<std::mutex> lock(g_engineMutex);
  dwResult = 0;
  return g_engine != nullptr && g_engine->PendingDeviceAddrResult(dwResult);
}

uint16_t &PeerPort() {
  static uint16_t port = 3702;
  return port;
}

LocalPortRange &LocalPorts() {
  static LocalPortRange ports{3705, 3804};
  return ports;
}

}  // namespace discovery

using discovery::g_engine;
using discovery::g_engineMutex;

extern "C" int Discovery_Init(void) {
  std::lock_guard<std::mutex> lock(g_engineMutex);
  if (g_engine == nullptr) {
    auto *engine = new discovery::CDiscovery();
    if (!engine->Open() || engine->Start(true) != 0) {
      SDK_LOG_AS(4, "Discovery_Init", "discovery engine failed to start");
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
  if (dwBegin == dwEnd) return engine->SendProbeAuto(dwBegin);
  return engine->SendProbeSegment(dwBegin, dwEnd);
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
