// The cloud NAT layers' entries under fuzzing: the tunnel's datagram
// dispatch (a fresh context with a mode-0 and a mode-1 rule per input, the
// input cut into datagrams), the STUN decoders of both dialects and
// libcloud's readers of the server's messages (TryStun, TryDetect, the
// tunnel reply's mode). The
// libFuzzer harnesses beside this file call these, and so does the corpus
// replay test of the main build.
#pragma once

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <string.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "cloud/libcloud/libcloud_client.h"
#include "cloud/libcloud/libcloud_internal.h"
#include "cloud/libcloud/libcloud_threads.h"
#include "cloud/stun/stun.h"
#include "cloud/stun/stun_api.h"
#include "cloud/t2u/t2u.h"
#include "cloud/t2u/t2u_internal.h"

namespace cloud_fuzz {

// Sockets and a context that outlive the inputs, so the runner stays.
struct Harness {
  int anchorFd = -1, peerFd = -1, listenFd = -1;
  int listenPort = 0;
  t2u_context *anchor = nullptr;

  Harness() {
    anchorFd = socket(AF_INET, SOCK_DGRAM, 0);
    peerFd = socket(AF_INET, SOCK_DGRAM, 0);
    struct sockaddr_in sin;
    memset(&sin, 0, sizeof(sin));
    sin.sin_family = AF_INET;
    sin.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(peerFd, reinterpret_cast<struct sockaddr *>(&sin), sizeof(sin));
    listenFd = socket(AF_INET, SOCK_STREAM, 0);
    bind(listenFd, reinterpret_cast<struct sockaddr *>(&sin), sizeof(sin));
    listen(listenFd, 1024);
    fcntl(listenFd, F_SETFL, fcntl(listenFd, F_GETFL) | O_NONBLOCK);
    socklen_t len = sizeof(sin);
    getsockname(listenFd, reinterpret_cast<struct sockaddr *>(&sin), &len);
    listenPort = ntohs(sin.sin_port);
    anchor = create_forward(anchorFd);
  }
  // Accepted connections are closed at once: the sessions see their end.
  void reap() {
    for (;;) {
      struct sockaddr_in sin;
      socklen_t len = sizeof(sin);
      int fd = accept4(listenFd, reinterpret_cast<struct sockaddr *>(&sin), &len, SOCK_NONBLOCK);
      if (fd < 0) break;
      close(fd);
    }
  }
};

inline Harness &harness() {
  static Harness *h = new Harness();  // lives to the end of the process
  return *h;
}

struct DispatchRun {
  t2u_context *context;
  const std::vector<std::string> *datagrams;
};

inline void dispatchAll(t2u_runner *, void *arg) {
  auto *run = static_cast<DispatchRun *>(arg);
  for (const std::string &d : *run->datagrams) {
    std::vector<uint8_t> buf(kT2uRecvBuffer, 0);
    size_t n = std::min(d.size(), buf.size());
    memcpy(buf.data(), d.data(), n);
    t2uDispatch(run->context, buf.data(), static_cast<int>(n));
  }
}

// Input: datagrams, each preceded by its length (2 bytes, big-endian).
inline void fuzzDispatch(const uint8_t *data, size_t size) {
  Harness &h = harness();
  std::vector<std::string> datagrams;
  size_t pos = 0;
  while (pos + 2 <= size) {
    size_t len = (size_t(data[pos]) << 8) | data[pos + 1];
    pos += 2;
    len = std::min(len, size - pos);
    datagrams.emplace_back(reinterpret_cast<const char *>(data + pos), len);
    pos += len;
  }
  int udp = socket(AF_INET, SOCK_DGRAM, 0);
  struct sockaddr_in sin;
  memset(&sin, 0, sizeof(sin));
  socklen_t len = sizeof(sin);
  getsockname(h.peerFd, reinterpret_cast<struct sockaddr *>(&sin), &len);
  connect(udp, reinterpret_cast<struct sockaddr *>(&sin), sizeof(sin));
  t2uSetHandleCounter(0);
  t2u_context *c = create_forward(udp);
  add_forward_rule(c, 1, "a", "127.0.0.1", static_cast<unsigned short>(h.listenPort));
  add_forward_rule(c, 0, "b", "127.0.0.1", 0);
  // One record per datagram, so that the loop runs the sessions' events
  // (local connects, timers) in between.
  for (const std::string &d : datagrams) {
    std::vector<std::string> one = {d};
    DispatchRun run = {c, &one};
    t2u_control cdata = {dispatchAll, &run};
    t2u_runner_control_process(c->runner_, &cdata);
    h.reap();
  }
  delete_forward(c);
  close(udp);
  // Drain what the tunnel sent to the peer.
  char sink[2048];
  while (recv(h.peerFd, sink, sizeof(sink), MSG_DONTWAIT) > 0) {
  }
}

inline void fuzzStun(const uint8_t *data, size_t size) {
  for (cloudstun::Dialect d : {cloudstun::Dialect::Classic, cloudstun::Dialect::Private}) {
    cloudstun::StunMessage m;
    if (cloudstun::stunDecodeMessage(d, data, size, &m)) {
      uint8_t out[4096];
      cloudstun::stunEncodeMessage(d, m, out, sizeof(out));
    }
  }
  char addr[16];
  int port = 0;
  if (size > 0 && size < 1u << 20) {
    Libcloud_StunParseMappedAddress(reinterpret_cast<const char *>(data), static_cast<int>(size),
                                    addr, &port);
    Libcloud_StunParseMappedAddressV1(reinterpret_cast<const char *>(data), static_cast<int>(size),
                                      addr, &port);
  }
}

// The input is one server message as the keep-alive socket received it (a
// NUL ends it there too); the TryDetect reader starts from a message read
// before, as the thread keeps it.
inline void fuzzServer(const uint8_t *data, size_t size) {
  const std::string text(reinterpret_cast<const char *>(data), size);
  const char *msg = text.c_str();
  libcloud::TryStunMessage stun;
  libcloud::parseTryStun(msg, &stun);
  if (!memchr(stun.deviceAddr, 0, sizeof stun.deviceAddr) ||
      !memchr(stun.callId, 0, sizeof stun.callId) || !memchr(stun.op, 0, sizeof stun.op))
    __builtin_trap();
  libcloud::TryDetectMessage detect;
  detect.dstPort = 5000;
  detect.count = 3;
  detect.pauseMs = 10;
  libcloud::parseTryDetect(msg, &detect);
  if (!memchr(detect.srcAddr, 0, sizeof detect.srcAddr) ||
      !memchr(detect.dstAddr, 0, sizeof detect.dstAddr))
    __builtin_trap();
  if (libcloud::detectAllowed(detect)) {
    char datagram[2048];
    for (int i : {0, detect.count - 1}) {
      const int len = libcloud::detectDatagram(i, detect.length, datagram, sizeof datagram);
      if (len < 0 || static_cast<size_t>(len) > sizeof datagram) __builtin_trap();
    }
  }
  if (libcloud::tunnelModeText(msg).size() > 31) __builtin_trap();
  char small[1];
  libcloud::elementText(msg, "<m>", small, sizeof small);
  if (small[0] != 0) __builtin_trap();
}

struct Target {
  const char *name;
  void (*run)(const uint8_t *, size_t);
};

inline std::vector<Target> targets() {
  return {{"t2u", fuzzDispatch}, {"stun", fuzzStun}, {"server", fuzzServer}};
}

}  // namespace cloud_fuzz
