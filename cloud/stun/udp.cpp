/*
 * Opens, sends on and receives from UDP sockets, with addresses and ports in host order at the
 * interface. Each open and each addressed send first asks udpIsNat64Network whether IPv4 literals
 * resolve to IPv6; if so, the address goes through the replaceable resolver, otherwise a plain
 * IPv4 sockaddr is filled in. getMessage folds an IPv6 sender back to its IPv4 tail, so callers
 * can compare it with the address they sent to. The resolver pair is process-wide state and should
 * not be swapped while a lookup's list is still held.
 */
#include "udp.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <string.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cassert>
#include <string>

namespace cloudnet {
namespace {

// Null means the system's getaddrinfo and freeaddrinfo. The two belong together, because a list
// has to be released by the partner of the function that made it.
std::atomic<GetAddrInfoFn> g_resolve{nullptr};
std::atomic<FreeAddrInfoFn> g_release{nullptr};

std::string dotted(uint32_t addr) {
  char text[INET_ADDRSTRLEN];
  struct in_addr in;
  in.s_addr = htonl(addr);
  inet_ntop(AF_INET, &in, text, sizeof(text));
  return text;
}

}  // namespace

void setResolver(GetAddrInfoFn resolveFn, FreeAddrInfoFn releaseFn) {
  g_resolve = resolveFn;
  g_release = releaseFn;
}

int resolve(const char *host, const char *service, const struct addrinfo *hints,
            struct addrinfo **result) {
  GetAddrInfoFn fn = g_resolve.load();
  return fn ? fn(host, service, hints, result) : getaddrinfo(host, service, hints, result);
}

void releaseResolved(struct addrinfo *result) {
  FreeAddrInfoFn fn = g_release.load();
  if (fn) {
    fn(result);
  } else {
    freeaddrinfo(result);
  }
}

bool udpIsNat64Network() {
  struct addrinfo hints;
  memset(&hints, 0, sizeof(hints));
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_DGRAM;
  struct addrinfo *res = nullptr;
  // An IPv4 literal normally comes back as AF_INET; an IPv6 first entry means the network
  // synthesises addresses. A failed lookup counts as no.
  if (resolve("192.168.10.1", nullptr, &hints, &res) != 0 || !res) {
    return false;
  }
  bool v6 = res->ai_family == AF_INET6;
  releaseResolved(res);
  return v6;
}

int udpOpenPort(uint16_t port, uint32_t ifaceAddr) {
  bool anyIface = ifaceAddr == 0 || ifaceAddr == INADDR_LOOPBACK;
  if (udpIsNat64Network()) {
    struct addrinfo hints;
    memset(&hints, 0, sizeof(hints));
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_DGRAM;
    hints.ai_flags = AI_PASSIVE;
    std::string host = anyIface ? "::" : dotted(ifaceAddr);
    std::string service = std::to_string(port);
    struct addrinfo *res = nullptr;
    if (resolve(host.c_str(), service.c_str(), &hints, &res) != 0 || !res) {
      return -1;
    }
    int fd = socket(res->ai_family, SOCK_DGRAM, 0);
    if (fd >= 0 && bind(fd, res->ai_addr, res->ai_addrlen) != 0) {
      close(fd);
      fd = -1;
    }
    // Released only after bind, which still reads ai_addr from the list; both the bound and the
    // failed path pass here.
    releaseResolved(res);
    return fd;
  }
  int fd = socket(AF_INET, SOCK_DGRAM, 0);
  if (fd < 0) {
    return -1;
  }
  struct sockaddr_in sin;
  memset(&sin, 0, sizeof(sin));
  sin.sin_family = AF_INET;
  sin.sin_port = htons(port);
  sin.sin_addr.s_addr = anyIface ? htonl(INADDR_ANY) : htonl(ifaceAddr);
  if (bind(fd, reinterpret_cast<struct sockaddr *>(&sin), sizeof(sin)) != 0) {
    close(fd);
    return -1;
  }
  return fd;
}

bool udpSendMessage(int fd, const char *buf, int len, uint32_t addr, uint16_t port) {
  ssize_t sent;
  // Port 0 with address 0 means a connected socket, sent to with send(). Just one of the two being
  // 0 is refused.
  if (port == 0) {
    if (addr != 0) {
      return false;
    }
    sent = send(fd, buf, len, 0);
  } else if (addr == 0) {
    return false;
  } else if (udpIsNat64Network()) {
    struct addrinfo hints;
    memset(&hints, 0, sizeof(hints));
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_DGRAM;
    std::string host = addr == INADDR_LOOPBACK ? "::" : dotted(addr);
    std::string service = std::to_string(port);
    struct addrinfo *res = nullptr;
    if (resolve(host.c_str(), service.c_str(), &hints, &res) != 0 || !res) {
      return false;
    }
    sent = sendto(fd, buf, len, 0, res->ai_addr, res->ai_addrlen);
    releaseResolved(res);
  } else {
    struct sockaddr_in sin;
    memset(&sin, 0, sizeof(sin));
    sin.sin_family = AF_INET;
    sin.sin_port = htons(port);
    sin.sin_addr.s_addr = htonl(addr);
    sent = sendto(fd, buf, len, 0, reinterpret_cast<struct sockaddr *>(&sin), sizeof(sin));
  }
  return sent == len;
}

bool getMessage(int fd, char *buf, int *len, uint32_t *addr, uint16_t *port) {
  // *len is the buffer size on entry and the received length on return, so the size is saved
  // first.
  int capacity = *len;
  assert(capacity > 0 && "originalSize > 0");
  struct sockaddr_storage from;
  socklen_t fromLen = sizeof(from);
  ssize_t got =
      recvfrom(fd, buf, capacity, 0, reinterpret_cast<struct sockaddr *>(&from), &fromLen);
  // An empty datagram is reported like an error, with *addr and *port untouched.
  if (got <= 0) {
    *len = 0;
    return false;
  }
  *len = static_cast<int>(got);
  if (from.ss_family == AF_INET) {
    auto *sin = reinterpret_cast<struct sockaddr_in *>(&from);
    *addr = ntohl(sin->sin_addr.s_addr);
    *port = ntohs(sin->sin_port);
  } else if (from.ss_family == AF_INET6) {
    auto *sin6 = reinterpret_cast<struct sockaddr_in6 *>(&from);
    uint32_t tail;
    memcpy(&tail, sin6->sin6_addr.s6_addr + 12, 4);
    *addr = ntohl(tail);
    *port = ntohs(sin6->sin6_port);
  } else {
    *addr = 0;
    *port = 0;
  }
  // Leaves room for the terminator and refuses a datagram that filled the buffer and may have been
  // cut. With 2048 bytes, 2046 is the longest accepted. Length and sender are already set when
  // this returns false.
  if (got > capacity - 2) {
    return false;
  }
  buf[got] = 0;
  return true;
}

}  // namespace cloudnet
