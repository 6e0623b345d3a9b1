#include "stun.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/random.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <array>
#include <cassert>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>

#include "stun_api.h"
#include "udp.h"
#include "wire/byte_reader.h"

namespace cloudstun {
namespace {

// Attribute types of RFC 3489 and its extensions, as the classic dialect
// writes them; the private dialect adds 0xFF000000.
enum : uint32_t {
  kMappedAddress = 0x0001,
  kResponseAddress = 0x0002,
  kChangeRequest = 0x0003,
  kSourceAddress = 0x0004,
  kChangedAddress = 0x0005,
  kUsername = 0x0006,
  kPassword = 0x0007,
  kMessageIntegrity = 0x0008,
  kErrorCode = 0x0009,
  kUnknownAttributes = 0x000A,
  kReflectedFrom = 0x000B,
  kXorOnly = 0x0021,
  kXorMappedAddress = 0x8020,
  kServerName = 0x8022,
  kSecondaryAddress = 0x8050,
};
constexpr uint32_t kPrivateBase = 0xFF000000u;
constexpr uint32_t kBindingRequest = 0x0001;

class Writer {
 public:
  Writer(Dialect d, uint8_t *buf, size_t cap)
      : wide_(d == Dialect::Private), buf_(buf), cap_(cap) {}
  bool u8(uint8_t v) {
    if (pos_ + 1 > cap_) return false;
    buf_[pos_++] = v;
    return true;
  }
  bool u16(uint16_t v) { return u8(v >> 8) && u8(v & 0xFF); }
  bool u32(uint32_t v) { return u16(v >> 16) && u16(v & 0xFFFF); }
  bool field(uint32_t v) { return wide_ ? u32(v) : u16(static_cast<uint16_t>(v)); }
  bool bytes(const uint8_t *p, size_t n) {
    if (pos_ + n > cap_) return false;
    memcpy(buf_ + pos_, p, n);
    pos_ += n;
    return true;
  }
  bool attrHeader(uint32_t type, uint32_t len) {
    return field(wide_ ? (kPrivateBase | type) : type) && field(len);
  }
  bool address(uint32_t type, const StunAddress &a) {
    if (!a.present) return true;
    return attrHeader(type, 8) && u8(0) && u8(a.family) && u16(a.port) && u32(a.addr);
  }
  bool blob(uint32_t type, const StunBytes &b) {
    if (!b.present) return true;
    return attrHeader(type, b.size) && bytes(b.value, b.size);
  }
  size_t pos() const { return pos_; }
  uint8_t *data() { return buf_; }
  bool wide() const { return wide_; }

 private:
  bool wide_;
  uint8_t *buf_;
  size_t cap_;
  size_t pos_ = 0;
};

bool readAddress(const uint8_t *v, uint32_t len, StunAddress *a) {
  ByteReader r(v, len);
  if (len != 8 || r.U8(1) != 1) return false;
  a->present = true;
  a->family = static_cast<uint8_t>(r.U8(1));
  a->port = static_cast<uint16_t>(r.Be16(2));
  a->addr = r.Be32(4);
  return true;
}

bool readBlob(const uint8_t *v, uint32_t len, StunBytes *b) {
  if (len > sizeof(b->value)) return false;
  b->present = true;
  b->size = static_cast<uint16_t>(len);
  memcpy(b->value, v, len);
  return true;
}

bool readText(const uint8_t *v, uint32_t len, StunBytes *b) {
  return len % 4 == 0 && len <= 252 && readBlob(v, len, b);
}

bool isKnown(uint32_t t) {
  switch (t) {
    case kMappedAddress:
    case kResponseAddress:
    case kChangeRequest:
    case kSourceAddress:
    case kChangedAddress:
    case kUsername:
    case kPassword:
    case kMessageIntegrity:
    case kErrorCode:
    case kUnknownAttributes:
    case kReflectedFrom:
    case kXorOnly:
    case kXorMappedAddress:
    case kServerName:
    case kSecondaryAddress: return true;
    default: return false;
  }
}

// One attribute's value into the record; false when a value rule fails.
bool readAttribute(Dialect d, uint32_t t, const uint8_t *v, uint32_t len, StunMessage *m) {
  switch (t) {
    case kMappedAddress: return readAddress(v, len, &m->mappedAddress);
    case kResponseAddress: return readAddress(v, len, &m->responseAddress);
    case kSourceAddress: return readAddress(v, len, &m->sourceAddress);
    case kChangedAddress: return readAddress(v, len, &m->changedAddress);
    case kReflectedFrom: return readAddress(v, len, &m->reflectedFrom);
    case kXorMappedAddress: return readAddress(v, len, &m->xorMappedAddress);
    case kSecondaryAddress: return readAddress(v, len, &m->secondaryAddress);
    case kChangeRequest:
      if (d == Dialect::Classic) {
        if (len != 4) return false;
        m->changeRequest = ByteReader(v, len).Be32(0);
      } else {
        if (len != 2) return false;
        uint32_t flags = ByteReader(v, len).Be16(0);
        m->changeRequest = ((flags & 0x40) ? kChangeIp : 0) | ((flags & 0x20) ? kChangePort : 0);
      }
      m->hasChangeRequest = true;
      return true;
    case kUsername: return readText(v, len, &m->username);
    case kPassword: return readText(v, len, &m->password);
    case kServerName: return readText(v, len, &m->serverName);
    case kMessageIntegrity: return len == 20 && readBlob(v, len, &m->messageIntegrity);
    case kErrorCode: return len <= 7 && readBlob(v, len, &m->errorCode);
    case kUnknownAttributes:
      return (len == 0 || len == 4) && readBlob(v, len, &m->unknownAttributes);
    case kXorOnly: m->hasXorOnly = true; return true;
    default: return false;
  }
}

std::once_flag g_seedOnce;

void seedOnce() {
  std::call_once(g_seedOnce, [] {
    struct timeval tv;
    gettimeofday(&tv, nullptr);
    srandom(static_cast<unsigned>(tv.tv_usec));
  });
}

void sleepMs(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

void fillRandom(uint8_t *p, size_t n) {
  while (n > 0) {
    ssize_t got = getrandom(p, n, 0);
    if (got <= 0) continue;
    p += got;
    n -= static_cast<size_t>(got);
  }
}

using Id = std::array<uint8_t, 16>;

bool idSent(const std::vector<Id> &sent, const uint8_t *id) {
  for (const Id &s : sent) {
    if (memcmp(s.data(), id, 16) == 0) return true;
  }
  return false;
}

// Reads one datagram; false when none could be read.
bool receive(int fd, uint8_t *buf, int *len, uint32_t *fromAddr) {
  *len = kMaxMessage;
  uint16_t fromPort = 0;
  return cloudnet::getMessage(fd, reinterpret_cast<char *>(buf), len, fromAddr, &fromPort);
}

}  // namespace

uint16_t stunRandomPort() {
  seedOnce();
  return static_cast<uint16_t>((random() & 0x3FFF) + 16384);
}

bool stunParseServerName(Dialect dialect, const char *text, uint32_t *addr, uint16_t *port) {
  assert(text && "serverName");
  uint16_t defaultPort = dialect == Dialect::Classic ? kClassicDefaultPort : kPrivateDefaultPort;
  std::string host(text, strnlen(text, 511));
  uint32_t value = defaultPort;
  size_t colon = host.find(':');
  if (colon != std::string::npos) {
    std::string tail = host.substr(colon + 1);
    host.resize(colon);
    bool digits = true;
    uint32_t n = 0;
    for (char c : tail) {
      if (c < '0' || c > '9') {
        digits = false;
        break;
      }
      n = n > 100000 ? n : n * 10 + static_cast<uint32_t>(c - '0');
    }
    if (digits) value = n;
  }
  bool ok = value >= 1024 && value <= 65534;
  if (ok && !host.empty() && host[0] >= '0' && host[0] <= '9') {
    struct in_addr in;
    ok = inet_pton(AF_INET, host.c_str(), &in) == 1;
    if (ok) *addr = ntohl(in.s_addr);
  } else if (ok) {
    struct addrinfo hints;
    memset(&hints, 0, sizeof(hints));
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_DGRAM;
    struct addrinfo *res = nullptr;
    int err = cloudnet::resolve(host.c_str(), nullptr, &hints, &res);
    if (err != 0 || !res) {
      printf("error was :%d\n", err);
      ok = false;
    } else {
      *addr = ntohl(reinterpret_cast<struct sockaddr_in *>(res->ai_addr)->sin_addr.s_addr);
      cloudnet::releaseResolved(res);
    }
  }
  *port = ok ? static_cast<uint16_t>(value) : 65535;
  return ok;
}

void stunBuildReqSimple(StunMessage *msg, int testNum) {
  assert(msg && "msg");
  bool valid = (testNum >= 1 && testNum <= 5) || testNum == 10 || testNum == 11;
  assert(valid && "0");
  (void)valid;
  *msg = StunMessage{};
  msg->type = kBindingRequest;
  // A forged answer must not guess the id: it comes from the kernel.
  fillRandom(msg->id, sizeof(msg->id));
  msg->id[0] = static_cast<uint8_t>(testNum);
  msg->hasChangeRequest = true;
  msg->changeRequest = (testNum == 2 || testNum == 4) ? kChangeIp : testNum == 3 ? kChangePort : 0;
}

int stunEncodeMessage(Dialect dialect, const StunMessage &m, uint8_t *buf, size_t bufLen) {
  size_t header = dialect == Dialect::Classic ? kClassicHeader : kPrivateHeader;
  if (bufLen < header) return 0;
  Writer w(dialect, buf, bufLen);
  uint32_t type = m.type;
  if (w.wide() && type <= 0xFFFF) type |= kPrivateBase;
  w.field(type);
  w.field(0);
  w.bytes(m.id, 16);
  bool ok =
      w.address(kMappedAddress, m.mappedAddress) && w.address(kResponseAddress, m.responseAddress);
  if (ok && m.hasChangeRequest) {
    if (dialect == Dialect::Classic) {
      ok = w.attrHeader(kChangeRequest, 4) && w.u32(m.changeRequest);
    } else {
      uint16_t flags =
          ((m.changeRequest & kChangeIp) ? 0x40 : 0) | ((m.changeRequest & kChangePort) ? 0x20 : 0);
      ok = w.attrHeader(kChangeRequest, 2) && w.u16(flags);
    }
  }
  ok = ok && w.address(kSourceAddress, m.sourceAddress) &&
       w.address(kChangedAddress, m.changedAddress) && w.blob(kUsername, m.username) &&
       w.blob(kPassword, m.password) && w.blob(kMessageIntegrity, m.messageIntegrity) &&
       w.blob(kErrorCode, m.errorCode) && w.blob(kUnknownAttributes, m.unknownAttributes) &&
       w.address(kReflectedFrom, m.reflectedFrom) &&
       w.address(kXorMappedAddress, m.xorMappedAddress);
  if (ok && m.hasXorOnly) ok = w.attrHeader(kXorOnly, 0);
  ok = ok && w.blob(kServerName, m.serverName) && w.address(kSecondaryAddress, m.secondaryAddress);
  if (!ok) return 0;
  size_t total = w.pos();
  size_t body = total - header;
  if (dialect == Dialect::Classic) {
    buf[2] = static_cast<uint8_t>(body >> 8);
    buf[3] = static_cast<uint8_t>(body);
  } else {
    buf[4] = static_cast<uint8_t>(body >> 24);
    buf[5] = static_cast<uint8_t>(body >> 16);
    buf[6] = static_cast<uint8_t>(body >> 8);
    buf[7] = static_cast<uint8_t>(body);
  }
  return static_cast<int>(total);
}

bool stunDecodeMessage(Dialect dialect, const uint8_t *buf, size_t len, StunMessage *m) {
  assert(m && "msg");
  *m = StunMessage{};
  bool wide = dialect == Dialect::Private;
  size_t header = wide ? kPrivateHeader : kClassicHeader;
  if (!buf || len < header) return false;
  ByteReader r(buf, len);
  uint32_t bodyLen = wide ? r.Be32(4) : r.Be16(2);
  m->type = wide ? r.Be32(0) : r.Be16(0);
  memcpy(m->id, buf + (wide ? 8 : 4), 16);
  if (static_cast<uint64_t>(bodyLen) + header != len) return false;
  size_t attrHead = wide ? 8 : 4;
  const uint8_t *p = buf + header;
  size_t rest = bodyLen;
  while (rest > 0) {
    if (rest < attrHead) return false;
    const size_t at = static_cast<size_t>(p - buf);
    uint32_t type = wide ? r.Be32(at) : r.Be16(at);
    uint32_t alen = wide ? r.Be32(at + 4) : r.Be16(at + 2);
    if (alen > rest - attrHead) return false;
    const uint8_t *value = p + attrHead;
    uint32_t base;
    bool known;
    if (wide) {
      known = (type & 0xFF000000u) == kPrivateBase && isKnown(type & 0x00FFFFFFu);
      base = type & 0x00FFFFFFu;
      if (!known && !(type >= 0x00008000u && type <= 0x7FFFFFFFu)) return false;
    } else {
      known = isKnown(type);
      base = type;
      if (!known && type < 0x8000) return false;
    }
    if (known && !readAttribute(dialect, base, value, alen, m)) return false;
    p += attrHead + alen;
    rest -= attrHead + alen;
  }
  return true;
}

bool stunSendTest(Dialect dialect, int fd, uint32_t addr, uint16_t port, int testNum,
                  uint8_t *idOut) {
  if (addr == 0 || port == 0) return false;
  StunMessage req;
  stunBuildReqSimple(&req, testNum);
  uint8_t buf[kMaxMessage];
  int len = stunEncodeMessage(dialect, req, buf, sizeof(buf));
  if (idOut) memcpy(idOut, req.id, 16);
  bool ok = cloudnet::udpSendMessage(fd, reinterpret_cast<const char *>(buf), len, addr, port);
  sleepMs(10);
  return ok;
}

bool stunTest(Dialect dialect, uint32_t serverAddr, uint16_t serverPort, uint32_t iface,
              uint16_t localPort, StunAddress *mapped) {
  *mapped = StunAddress{};
  if (serverAddr == 0 || serverPort == 0) return false;
  uint16_t port = localPort ? localPort : stunRandomPort();
  int fd = cloudnet::udpOpenPort(port, iface);
  if (fd < 0) return false;
  std::vector<Id> sent;
  for (int i = 0; i < 3; ++i) {
    Id id{};
    stunSendTest(dialect, fd, serverAddr, serverPort, 1, id.data());
    sent.push_back(id);
    sleepMs(5);
  }
  // Datagrams that do not answer one of our requests, or come from
  // elsewhere than the server, are passed over until the time runs out.
  auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(3001);
  bool answered = false;
  while (!answered) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                    deadline - std::chrono::steady_clock::now())
                    .count();
    if (left <= 0) break;
    struct pollfd pfd = {fd, POLLIN, 0};
    if (poll(&pfd, 1, static_cast<int>(left)) <= 0) break;
    uint8_t buf[kMaxMessage];
    int len = 0;
    uint32_t from = 0;
    if (!receive(fd, buf, &len, &from)) continue;
    StunMessage answer;
    stunDecodeMessage(dialect, buf, static_cast<size_t>(len), &answer);
    if (from != serverAddr || !idSent(sent, answer.id)) continue;
    answered = true;
    if (answer.mappedAddress.present) *mapped = answer.mappedAddress;
  }
  close(fd);
  return answered && mapped->port != 0;
}

int stunNatType(Dialect dialect, uint32_t serverAddr, uint16_t serverPort) {
  uint16_t base = stunRandomPort();
  int a = -1, b = -1;
  for (uint16_t p = base;; p = static_cast<uint16_t>(p + 2)) {
    a = cloudnet::udpOpenPort(static_cast<uint16_t>(p + 2), 0);
    b = cloudnet::udpOpenPort(static_cast<uint16_t>(p + 4), 0);
    if (a >= 0 && b >= 0) break;
    if (a >= 0) close(a);
    if (b >= 0) close(b);
  }

  bool answered[12] = {};
  StunAddress mapped1, changed1;
  bool sameMapping = true;
  std::vector<Id> sent;
  auto send = [&](int fd, uint32_t addr, uint16_t port, int test) {
    Id id{};
    if (stunSendTest(dialect, fd, addr, port, test, id.data())) sent.push_back(id);
  };
  // Only our own requests' answers count, and only from the server's
  // addresses (or, for the hairpin test, from our own mapping): a host on
  // the LAN cannot forge the NAT kind or the mapping.
  auto handle = [&](int fd) {
    uint8_t buf[kMaxMessage];
    int len = 0;
    uint32_t from = 0;
    if (!receive(fd, buf, &len, &from)) return false;
    StunMessage m;
    stunDecodeMessage(dialect, buf, static_cast<size_t>(len), &m);
    if (!idSent(sent, m.id)) return false;
    int test = m.id[0];
    bool fromServer = from == serverAddr || (changed1.addr != 0 && from == changed1.addr);
    bool fromSelf = mapped1.addr != 0 && from == mapped1.addr;
    if (test == 11 ? !fromSelf : !fromServer) return false;
    if (test == 1 && !answered[1]) {
      mapped1 = m.mappedAddress;
      changed1 = m.changedAddress;
      answered[1] = true;
      return true;  // the cycles start over
    }
    if (test == 10 && !answered[10]) {
      sameMapping = m.mappedAddress.addr == mapped1.addr && m.mappedAddress.port == mapped1.port;
    }
    if (test >= 1 && test <= 11) answered[test] = true;
    return false;
  };

  int cycles = 0;
  bool first = true;
  while (cycles < 7) {
    struct pollfd fds[2] = {{a, POLLIN, 0}, {b, POLLIN, 0}};
    int ready = poll(fds, 2, first ? 0 : 150);
    first = false;
    if (ready < 0) {
      close(a);
      close(b);
      return StunTypeFailure;
    }
    if (ready == 0) {
      if (!answered[1]) {
        send(a, serverAddr, serverPort, 1);
      } else if (!answered[10] && changed1.addr != 0 && changed1.port != 0) {
        send(a, changed1.addr, changed1.port, 10);
      }
      if (!answered[2]) send(b, serverAddr, serverPort, 2);
      if (!answered[3]) send(b, serverAddr, serverPort, 3);
      ++cycles;
      if (answered[1] && !answered[11] && mapped1.addr != 0 && mapped1.port != 0) {
        send(a, mapped1.addr, mapped1.port, 11);
      }
      continue;
    }
    if ((fds[0].revents & POLLIN) && handle(a)) cycles = 0;
    if ((fds[1].revents & POLLIN) && handle(b)) cycles = 0;
  }

  bool nat = true;
  if (answered[1] && mapped1.addr != 0) {
    int probe = socket(AF_INET, SOCK_DGRAM, 0);
    if (probe >= 0) {
      struct sockaddr_in sin;
      memset(&sin, 0, sizeof(sin));
      sin.sin_family = AF_INET;
      sin.sin_addr.s_addr = htonl(mapped1.addr);
      nat = bind(probe, reinterpret_cast<struct sockaddr *>(&sin), sizeof(sin)) != 0;
      close(probe);
    }
  }
  close(a);
  close(b);

  if (!answered[1]) return StunTypeBlocked;
  if (!nat) return answered[2] ? StunTypeOpen : StunTypeSymFirewall;
  if (answered[2]) return StunTypeConeNat;
  if (sameMapping) return answered[3] ? StunTypeRestrictedNat : StunTypePortRestrictedNat;
  return StunTypeSymNat;
}

}  // namespace cloudstun

using cloudstun::Dialect;

namespace {

void writeDotted(uint32_t addr, char *out) {
  if (out) {
    snprintf(out, 16, "%d.%d.%d.%d", (addr >> 24) & 0xFF, (addr >> 16) & 0xFF, (addr >> 8) & 0xFF,
             addr & 0xFF);
  }
}

int natType(Dialect d, const char *server) {
  uint32_t addr = 0;
  uint16_t port = 0;
  if (!server || !cloudstun::stunParseServerName(d, server, &addr, &port) || addr == 0) return -1;
  return cloudstun::stunNatType(d, addr, port);
}

int mappedAddress(Dialect d, const char *localAddr, int localPort, const char *server,
                  int serverPort, char *mappedAddr, int *mappedPort) {
  const char *local = (localAddr && *localAddr) ? localAddr : "0.0.0.0";
  struct in_addr in;
  if (inet_pton(AF_INET, local, &in) != 1 || localPort < 0 || localPort > 65535) return -1;
  uint32_t addr = 0;
  uint16_t port = 0;
  if (!server || !cloudstun::stunParseServerName(d, server, &addr, &port) || addr == 0) return -1;
  if (serverPort > 0 && serverPort <= 65535) port = static_cast<uint16_t>(serverPort);
  cloudstun::StunAddress mapped;
  if (!cloudstun::stunTest(d, addr, port, ntohl(in.s_addr), static_cast<uint16_t>(localPort),
                           &mapped)) {
    return -1;
  }
  writeDotted(mapped.addr, mappedAddr);
  if (mappedPort) *mappedPort = mapped.port;
  return 0;
}

int sendRequest(Dialect d, int sock, const char *server) {
  uint32_t addr = 0;
  uint16_t port = 0;
  if (sock == -1 || !server || !cloudstun::stunParseServerName(d, server, &addr, &port)) return -1;
  cloudstun::stunSendTest(d, sock, addr, port, 1);
  return 0;
}

int parseMapped(Dialect d, const char *buf, int len, char *mappedAddr, int *mappedPort) {
  if (!buf || len <= 0) return 0;
  cloudstun::StunMessage m;
  if (!cloudstun::stunDecodeMessage(d, reinterpret_cast<const uint8_t *>(buf),
                                    static_cast<size_t>(len), &m)) {
    return 0;
  }
  writeDotted(m.mappedAddress.present ? m.mappedAddress.addr : 0, mappedAddr);
  if (mappedPort) *mappedPort = m.mappedAddress.present ? m.mappedAddress.port : 0;
  return 1;
}

}  // namespace

extern "C" {

int Libcloud_StunGetNatType(const char *server) { return natType(Dialect::Classic, server); }
int Libcloud_StunGetNatTypeV1(const char *server) { return natType(Dialect::Private, server); }

int Libcloud_StunGetMappedAddress(const char *localAddr, int localPort, const char *server,
                                  int serverPort, char *mappedAddr, int *mappedPort) {
  return mappedAddress(Dialect::Classic, localAddr, localPort, server, serverPort, mappedAddr,
                       mappedPort);
}
int Libcloud_StunGetMappedAddressV1(const char *localAddr, int localPort, const char *server,
                                    int serverPort, char *mappedAddr, int *mappedPort) {
  return mappedAddress(Dialect::Private, localAddr, localPort, server, serverPort, mappedAddr,
                       mappedPort);
}

int Libcloud_StunSendRequest(int sock, const char *server) {
  return sendRequest(Dialect::Classic, sock, server);
}
int Libcloud_StunSendRequestV1(int sock, const char *server) {
  return sendRequest(Dialect::Private, sock, server);
}

int Libcloud_StunParseMappedAddress(const char *buf, int len, char *mappedAddr, int *mappedPort) {
  return parseMapped(Dialect::Classic, buf, len, mappedAddr, mappedPort);
}
int Libcloud_StunParseMappedAddressV1(const char *buf, int len, char *mappedAddr, int *mappedPort) {
  return parseMapped(Dialect::Private, buf, len, mappedAddr, mappedPort);
}

int Libcloud_StunOpenPort(int port) {
  if (port < 0 || port > 65535) return -1;
  return cloudnet::udpOpenPort(static_cast<uint16_t>(port), 0);
}

int Libcloud_StunRecvMessage(int sock, char *buf, char *fromAddr, int *fromPort) {
  if (sock < 0 || !buf) return -1;
  int len = cloudstun::kMaxMessage;
  uint32_t addr = 0;
  uint16_t port = 0;
  if (!cloudnet::getMessage(sock, buf, &len, &addr, &port)) return -1;
  writeDotted(addr, fromAddr);
  if (fromPort) *fromPort = port;
  return len;
}

}  // extern "C"
