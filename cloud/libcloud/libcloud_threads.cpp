// The traversal context's threads: the STUN keep-alive of two sockets with
// the server's "TryStun" and "TryDetect" messages, the hole punch to the
// device, the detect burst and the NAT re-classification.
#include <arpa/inet.h>
#include <errno.h>
#include <netinet/in.h>
#include <poll.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/socket.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <mutex>

#include "cloud/stun/stun.h"
#include "libcloud_internal.h"
#include "libcloud_threads.h"

namespace libcloud {

void parseTryStun(const char *msg, TryStunMessage *out) {
  *out = TryStunMessage{};
  const char *sp = strstr(msg, "<sp>");
  int first = 0, second = 0;
  if (sp && sscanf(sp, "<sp>%d;%d</sp>", &first, &second) == 2) out->devicePort = second;
  elementText(msg, "<ci>", out->deviceAddr, sizeof(out->deviceAddr));
  elementText(msg, "<cid>", out->callId, sizeof(out->callId));
  elementText(msg, "<op>", out->op, sizeof(out->op));
}

void parseTryDetect(const char *msg, TryDetectMessage *m) {
  auto number = [msg](const char *format, const char *tag, int *value) {
    const char *p = strstr(msg, tag);
    int v = 0;
    if (p && sscanf(p, format, &v) == 1) *value = v;
  };
  number("<sp>%d</sp>", "<sp>", &m->srcPort);
  number("<dp>%d</dp>", "<dp>", &m->dstPort);
  number("<pl>%d</pl>", "<pl>", &m->length);
  number("<pn>%d</pn>", "<pn>", &m->count);
  number("<pt>%d</pt>", "<pt>", &m->pauseMs);
  if (strstr(msg, "<si>")) elementText(msg, "<si>", m->srcAddr, sizeof(m->srcAddr));
  if (strstr(msg, "<di>")) elementText(msg, "<di>", m->dstAddr, sizeof(m->dstAddr));
}

bool detectAllowed(const TryDetectMessage &m) {
  return m.count >= 0 && m.count <= kDetectMaxCount && m.length >= 0 &&
         m.length <= kDetectMaxLength && m.pauseMs >= kDetectMinPauseMs && m.srcPort >= 0 &&
         m.srcPort <= 65535 && m.dstPort > 0 && m.dstPort <= 65535;
}

int detectDatagram(int index, int length, char *out, size_t size) {
  char pattern[1401];
  for (int i = 0; i < 1400; ++i) pattern[i] = static_cast<char>('0' + i % 10);
  pattern[1400] = '\0';
  snprintf(out, size, "%d,%d,%s", index, length, pattern);
  return length;
}

}  // namespace libcloud

using namespace libcloud;

namespace {

// One detect burst at a time per process.
std::atomic<int> g_detectRunning{0};

struct PunchArg {
  char callId[64];
  char deviceAddr[64];
  char localAddr[64];
  int devicePort;
  int localPort;
  char op[256];
  LibcloudContext *context;
};

struct DetectArg {
  TryDetectMessage m;
};

bool quitting(LibcloudContext *c) { return loadFlag(&c->quit) != 0; }

void reportStunInfo(LibcloudContext *c) {
  if (c->stunInfoCallBack) c->stunInfoCallBack(c->stunInfoUser, c);
}

bool privateDialect(LibcloudContext *c) { return strcmp(c->stunVersion, "1.0") == 0; }

int sendBinding(LibcloudContext *c, int fd, const char *server) {
  return privateDialect(c) ? Libcloud_StunSendRequestV1(fd, server)
                           : Libcloud_StunSendRequest(fd, server);
}

int parseBinding(LibcloudContext *c, const char *buf, int len, char *addr, int *port) {
  return privateDialect(c) ? Libcloud_StunParseMappedAddressV1(buf, len, addr, port)
                           : Libcloud_StunParseMappedAddress(buf, len, addr, port);
}

int portAfter(int port) { return port >= kUdpPortLast - 1 ? kUdpPortFirst : port + 1; }

// Opens the second keep-alive socket from `from` upward; -1 when none.
int openSecond(int from, int *portOut) {
  int port = from;
  for (int tries = 0; tries <= kUdpPortLast - kUdpPortFirst + 1; ++tries) {
    if (port > kUdpPortLast) return -1;
    int fd = Libcloud_StunOpenPort(port);
    if (fd >= 0) {
      *portOut = port;
      setNextUdpPort(port);
      return fd;
    }
    if (port >= 31999) {
      LC_LOG(6, "FromPort2nd fulled :%d\n", port + 1);
      port = kUdpPortFirst;
    } else {
      ++port;
      if (port % 22 == 0) sleepMs(10);
    }
  }
  return -1;
}

void logWaitError(int err, int count) {
  LC_LOG(3, "Connect Stun Sockets Error Code is %d\xA3\xAC Retry Number: %d", err, count);
}

struct LastAccepted {
  bool set = false;
  char addr[64] = {};
  char callId[64] = {};
  int port = 0;
};

void handleTryStun(LibcloudContext *c, const char *msg, int *fd2, int port2, LastAccepted *last) {
  LC_LOG(7, "Get TryStun UDP msg from server");
  TryStunMessage m;
  parseTryStun(msg, &m);
  bool same = last->set && strcmp(last->addr, m.deviceAddr) == 0 &&
              strcmp(last->callId, m.callId) == 0 && last->port == m.devicePort;
  if (!m.deviceAddr[0] || m.devicePort <= 0 || m.devicePort > 65535 || !m.callId[0] || same) {
    LC_LOG(6, "ClientID is null or same UDP ");
    return;
  }
  if (*fd2 >= 0) {
    close(*fd2);
    *fd2 = -1;
  }
  pthread_mutex_lock(&c->punchDoneMutex);
  if (c->punchingRunning && c->punchingSessionId[0]) {
    LC_LOG(6, "pthread_ConnectTunnelThreadcond_timedwait begin");
    struct timespec deadline;
    clock_gettime(CLOCK_REALTIME, &deadline);
    long long ns = deadline.tv_nsec + static_cast<long long>(timing().punchHandoverMs) * 1000000LL;
    deadline.tv_sec += static_cast<time_t>(ns / 1000000000LL);
    deadline.tv_nsec = static_cast<long>(ns % 1000000000LL);
    while (c->punchingRunning && !quitting(c)) {
      if (pthread_cond_timedwait(&c->punchDoneCond, &c->punchDoneMutex, &deadline) == ETIMEDOUT) {
        break;
      }
    }
    LC_LOG(6, "pthread_ConnectTunnelThreadcond_timedwait end");
  }
  if (c->punchingRunning || quitting(c)) {
    // The running punch keeps its place; this request is answered as failed
    // and may come again.
    pthread_mutex_unlock(&c->punchDoneMutex);
    InfoTryStunFailed(c, m.callId, m.op);
    return;
  }
  auto *arg = static_cast<PunchArg *>(calloc(1, sizeof(PunchArg)));
  if (!arg) {
    pthread_mutex_unlock(&c->punchDoneMutex);
    LC_LOG(3, "Not Enough Memory,malloc failed");
    return;
  }
  snprintf(arg->callId, sizeof(arg->callId), "%s", m.callId);
  snprintf(arg->deviceAddr, sizeof(arg->deviceAddr), "%s", m.deviceAddr);
  snprintf(arg->localAddr, sizeof(arg->localAddr), "%s", "0.0.0.0");
  snprintf(arg->op, sizeof(arg->op), "%s", m.op);
  arg->devicePort = m.devicePort;
  arg->localPort = port2;
  arg->context = c;
  snprintf(c->punchingSessionId, sizeof(c->punchingSessionId), "%s", m.callId);
  int rc = pthread_create(&c->punchingThread, nullptr, ConnectToTunnelPeerThread, arg);
  if (rc == 0) c->punchingRunning = 1;
  pthread_mutex_unlock(&c->punchDoneMutex);
  LC_LOG(7, "ConnectToTunnelPeerThread created (pthread_create rt:%d;id:%u)", rc,
         static_cast<unsigned>(c->punchingThread));
  if (rc != 0) {
    LC_LOG(3, "Start ConnectToTunnelPeerThread Failed");
    pthread_mutex_lock(&c->punchDoneMutex);
    c->punchingSessionId[0] = '\0';
    pthread_mutex_unlock(&c->punchDoneMutex);
    free(arg);
    return;
  }
  last->set = true;
  snprintf(last->addr, sizeof(last->addr), "%s", m.deviceAddr);
  snprintf(last->callId, sizeof(last->callId), "%s", m.callId);
  last->port = m.devicePort;
}

void handleTryDetect(const char *msg, TryDetectMessage *previous) {
  parseTryDetect(msg, previous);
  if (!detectAllowed(*previous)) {
    LC_LOG(3, "TryDetect refused: %d datagrams of %d bytes every %d ms", previous->count,
           previous->length, previous->pauseMs);
    return;
  }
  const TryDetectMessage &m = *previous;
  Libcloud_StartUdpForward(m.srcAddr, m.srcPort, m.dstAddr, m.dstPort, m.length, m.count,
                           m.pauseMs);
}

void keepAliveLoop(LibcloudContext *c, const char *server, int fd1, int *fd2, int port2) {
  bool answered1 = false, answered2 = false;
  int errors = 0, idle = 0, secondReports = 0;
  LastAccepted last;
  TryDetectMessage detect;
  uint32_t serverAddr = 0;
  uint16_t serverPort = 0;
  bool serverKnown = cloudstun::stunParseServerName(
      privateDialect(c) ? cloudstun::Dialect::Private : cloudstun::Dialect::Classic, server,
      &serverAddr, &serverPort);
  char buf[2049];
  while (!quitting(c)) {
    if (*fd2 < 0) {
      int from = portAfter(port2);
      if (port2 >= kUdpPortLast - 1) LC_LOG(6, "FromPort2nd fulled :%d\n", port2 + 1);
      *fd2 = openSecond(from, &port2);
      if (*fd2 >= 0 && sendBinding(c, *fd2, server) != 0) {
        LC_LOG(3, "Sencond Fd Send Stun Package Failed,, StunServerIP is %s", server);
      }
    }
    int waitMs = (answered1 && answered2) ? sleepTime() * 1000 : timing().stunFastMs;
    struct pollfd fds[2] = {{fd1, POLLIN, 0}, {*fd2, POLLIN, 0}};
    int n = poll(fds, *fd2 >= 0 ? 2 : 1, waitMs);
    if (n < 0) {
      int err = errno;
      if (err == EINTR) continue;
      LC_LOG(3, "select StunFd:%d, StunFd2nd:%d, maxfd:%d, tv.tv_sec:%d, tv.tv_usec:%d\n", fd1,
             *fd2, (fd1 > *fd2 ? fd1 : *fd2) + 1, waitMs / 1000, (waitMs % 1000) * 1000);
      logWaitError(err, errors + 1);
      if (errors > 3) {
        LC_LOG(3, "Connect Stun Sockets Error, StunKeepalive Quit!");
        break;
      }
      sleepMs(20);
      ++errors;
      continue;
    }
    errors = 0;
    if (n == 0) {
      ++idle;
      if (answered1 && answered2 && sleepTime() * idle < timing().stunRefreshS) continue;
      if (sendBinding(c, fd1, server) != 0) {
        LC_LOG(3, "First Fd Send Stun Package Failed, StunServerIP is %s", server);
      }
      if (*fd2 >= 0 && sendBinding(c, *fd2, server) != 0) {
        LC_LOG(3, "Sencond Fd Send Stun Package Failed,, StunServerIP is %s", server);
      }
      idle = 0;
      continue;
    }
    if (fds[0].revents & (POLLIN | POLLERR)) {
      char from[16] = {};
      int fromPort = 0;
      int len = Libcloud_StunRecvMessage(fd1, buf, from, &fromPort);
      if (len <= 0) {
        sleepMs(1);
      } else {
        buf[len] = '\0';
        char addr[16] = {};
        int port = 0;
        if (parseBinding(c, buf, len, addr, &port)) {
          if (port == 0 || !addr[0]) {
            snprintf(c->publicAddr, sizeof(c->publicAddr), "%s", addr);
            c->probedPort = port;
            if (c->stunInfoCallBack) {
              LC_LOG(8, "Get My Stun Info failed:ProbedIP is %s,ProbedPort is %d.", addr, port);
              reportStunInfo(c);
            }
            secondReports = 0;
          } else if (strcmp(addr, c->publicAddr) != 0 || port != c->probedPort) {
            snprintf(c->publicAddr, sizeof(c->publicAddr), "%s", addr);
            c->probedPort = port;
            if (c->stunInfoCallBack) {
              LC_LOG(8, "My Stun Info:ProbedIP is %s,ProbedPort is %d.", addr, port);
              reportStunInfo(c);
            }
            secondReports = 0;
          }
        } else {
          struct in_addr in {};
          bool fromServer = serverKnown && inet_pton(AF_INET, from, &in) == 1 &&
                            ntohl(in.s_addr) == serverAddr && fromPort == serverPort;
          bool tryStun = strstr(buf, "<t>TryStun</t>") != nullptr;
          bool tryDetect = !tryStun && strstr(buf, "<t>TryDetect</t>") != nullptr;
          if ((tryStun || tryDetect) && !fromServer) {
            LC_LOG(3, "server message from %s:%d ignored: not the STUN server", from, fromPort);
          } else if (tryStun) {
            handleTryStun(c, buf, fd2, port2, &last);
          } else if (tryDetect) {
            handleTryDetect(buf, &detect);
          }
        }
      }
      answered1 = true;
    }
    if (*fd2 >= 0 && (fds[1].revents & (POLLIN | POLLERR))) {
      char from[16] = {};
      int fromPort = 0;
      int len = Libcloud_StunRecvMessage(*fd2, buf, from, &fromPort);
      if (len <= 0) {
        sleepMs(1);
      } else {
        char addr[16] = {};
        int port = 0;
        if (parseBinding(c, buf, len, addr, &port) && addr[0] && port != 0 &&
            (strcmp(addr, c->publicAddr2) != 0 || port != c->probedPort2 || secondReports > 5)) {
          snprintf(c->publicAddr2, sizeof(c->publicAddr2), "%s", addr);
          c->probedPort2 = port;
          if (c->stunInfoCallBack) {
            LC_LOG(8, "My Stun Info:ProbedIP2nd is %s,ProbedPort2nd is %d.", addr, port);
            reportStunInfo(c);
          }
          secondReports = 0;
        }
        answered2 = true;
        ++secondReports;
      }
    }
  }
}

}  // namespace

extern "C" {

void *StunKeepAliveThread(void *p) {
  auto *arg = static_cast<ThreadArg *>(p);
  LibcloudContext *c = arg->context;
  pthread_setname_np(pthread_self(), "StunKeepAlive");
  int start = nextUdpPort();
  if (start > 31997) start = kUdpPortFirst;
  if (start == kUdpPortFirst) {
    static std::once_flag seeded;
    std::call_once(seeded, [] { srand(static_cast<unsigned>(time(nullptr))); });
    start += rand() % 50;
  }
  LC_LOG(3, "T2U_UDPPORT_START :%d", start);
  int port1 = start;
  int fd1 = -1;
  for (int tries = 0; fd1 < 0 && tries <= kUdpPortLast - kUdpPortFirst && !quitting(c); ++tries) {
    fd1 = Libcloud_StunOpenPort(port1);
    if (fd1 >= 0) break;
    port1 = port1 >= 31996 ? kUdpPortFirst : port1 + 1;
    if (port1 % 20 == 0) sleepMs(10);
  }
  int port2 = 0;
  int fd2 = -1;
  if (fd1 >= 0 && port1 + 2 <= kUdpPortLast) fd2 = openSecond(port1 + 2, &port2);
  if (fd1 >= 0) {
    if (sendBinding(c, fd1, arg->server) != 0) {
      LC_LOG(3, "First Fd Send Stun Package Failed, StunServerIP is %s", arg->server);
    }
    if (fd2 >= 0 && sendBinding(c, fd2, arg->server) != 0) {
      LC_LOG(3, "Sencond Fd Send Stun Package Failed, StunServerIP is %s", arg->server);
    }
    if (fd2 < 0) port2 = port1 + 1;
    if (!quitting(c)) keepAliveLoop(c, arg->server, fd1, &fd2, port2);
    close(fd1);
  }
  if (fd2 >= 0) close(fd2);
  free(arg);
  LC_LOG(6, "StunKeepalive Quit");
  return nullptr;
}

void InfoTryStunFailed(LibcloudContext *c, const char *callId, const char *op) {
  LC_LOG(7, "InfoTryStunFailed");
  if (c->stunOpenedCallBack && c->pStunTunnelOpenedCallInfo) {
    c->stunOpenedCallBack(c->pStunTunnelOpenedCallInfo, callId, nullptr, 0, nullptr, 0, op);
  } else if (!c->pStunTunnelOpenedCallInfo) {
    LC_LOG(7, "InfoTryStun h->pStunTunnelOpenedCallInfo is null");
  }
}

void *ConnectToTunnelPeerThread(void *p) {
  auto *arg = static_cast<PunchArg *>(p);
  LibcloudContext *c = arg->context;
  LC_LOG(7, "ConnectToTunnelPeerThread started");
  if (Libcloud_ConnectToTunnelPeer(c, arg->callId, arg->localAddr, arg->localPort, arg->deviceAddr,
                                   arg->devicePort, arg->op) != 0) {
    LC_LOG(3, "ConnectToTunnelPeer Return Fail");
  }
  pthread_mutex_lock(&c->punchDoneMutex);
  if (strcmp(c->punchingSessionId, arg->callId) == 0 && c->punchingRunning) {
    if (!quitting(c)) {
      pthread_detach(pthread_self());
      c->punchingSessionId[0] = '\0';
      c->punchingRunning = 0;
    }
  }
  LC_LOG(7, "ConnectTunnelCB Clean OK");
  pthread_cond_broadcast(&c->punchDoneCond);
  LC_LOG(6, "pthread_ConnectTunnelThreadcond_signal");
  pthread_mutex_unlock(&c->punchDoneMutex);
  free(arg);
  LC_LOG(7, "ConnectToTunnelPeerThread ended");
  return nullptr;
}

int Libcloud_ConnectToTunnelPeer(LibcloudContext *c, const char *callId, const char *localAddr,
                                 int localPort, const char *peerAddr, int peerPort,
                                 const char *op) {
  int fd = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
  if (fd < 0) {
    LC_LOG(3, "Creat sock_s failed,Error Code is %d", errno);
    return -1;
  }
  struct sockaddr_in local {
  }, dest{};
  local.sin_family = AF_INET;
  local.sin_port = htons(static_cast<uint16_t>(localPort));
  if (inet_pton(AF_INET, localAddr, &local.sin_addr) != 1) local.sin_addr.s_addr = INADDR_ANY;
  if (bind(fd, reinterpret_cast<sockaddr *>(&local), sizeof(local)) != 0) {
    int err = errno;
    LC_LOG(3, "socket bind() addr_s.sin_addr.s_addr: %s, addr_s.sin_port: %d", localAddr,
           local.sin_port);
    close(fd);
    LC_LOG(3, "ibcloud_ConnectToTunnelPeer socket bind Error Code is %d,This IP:%s,ThisPort:%d",
           err, localAddr, localPort);
    return -1;
  }
  dest.sin_family = AF_INET;
  dest.sin_port = htons(static_cast<uint16_t>(peerPort));
  if (inet_pton(AF_INET, peerAddr, &dest.sin_addr) != 1) {
    close(fd);
    InfoTryStunFailed(c, callId, op);
    return -1;
  }
  char probe[256];
  snprintf(probe, sizeof(probe),
           "<root><PeerID>%s</PeerID><PeerIP>%s</PeerIP><PeerPort>%d</PeerPort></root>", callId, "",
           0);
  auto sendProbe = [&]() {
    return static_cast<int>(
        sendto(fd, probe, strlen(probe), 0, reinterpret_cast<sockaddr *>(&dest), sizeof(dest)));
  };
  int ret = sendProbe();
  LC_LOG(7, "NAT PROBE %s:%d -> %s:%d (ret=%d)", localAddr, localPort, peerAddr, peerPort, ret);
  if (quitting(c)) {
    close(fd);
    return 0;
  }
  int tries = 0, burst = 0, confirm = 0, errors = 0;
  const int maxTries = timing().punchTries;
  char destText[64];
  snprintf(destText, sizeof(destText), "%s", peerAddr);
  for (;;) {
    if (fd < 0) {
      LC_LOG(3, "Nat Tunnel sock_s is INVALID_SOCKET");
      return -1;
    }
    struct pollfd pfd = {fd, POLLIN, 0};
    int n = poll(&pfd, 1, timing().punchWaitMs);
    if (n < 0) {
      int err = errno;
      if (err != EINTR) {
        logWaitError(err, errors + 1);
        if (errors > 3) {
          LC_LOG(3, "Connect Stun Sockets Error, Libcloud_ConnectToTunnelPeer Quit!");
          close(fd);
          return 0;
        }
        sleepMs(20);
        ++errors;
      }
    } else if (n == 0) {
      errors = 0;
      if (tries >= maxTries) {
        close(fd);
        LC_LOG(3, "Nat Tunnel Connected Require Time Out,PeerIP is %s,PeerPort is %d", destText,
               ntohs(dest.sin_port));
        InfoTryStunFailed(c, callId, op);
        return -1;
      }
      ++tries;
      if (burst <= 2) {
        for (int i = 0; i < 3 - burst; ++i) sendProbe();
        LC_LOG(7, "A NAT PROBE resend %d times", tries);
        burst = 3;
      }
    } else {
      errors = 0;
      char buf[257];
      struct sockaddr_in from {};
      socklen_t fromLen = sizeof(from);
      ssize_t got = recvfrom(fd, buf, 256, 0, reinterpret_cast<sockaddr *>(&from), &fromLen);
      if (got <= 0) {
        if (tries >= maxTries) {
          close(fd);
          LC_LOG(3, "Nat Tunnel Recv Peer Message Failed ");
          InfoTryStunFailed(c, callId, op);
          return -1;
        }
        LC_LOG(7, "Rec Probe rec error %d", static_cast<int>(got));
      } else {
        buf[got] = '\0';
        char peerId[64] = {}, peerIp[64] = {};
        int peerPortSeen = 0;
        const char *p = strstr(buf, "<PeerID>");
        if (p) sscanf(p, "<PeerID>%63[^<]", peerId);
        p = strstr(buf, "<PeerIP>");
        if (p) sscanf(p, "<PeerIP>%63[^<]", peerIp);
        p = strstr(buf, "<PeerPort>");
        if (p) sscanf(p, "<PeerPort>%d</PeerPort>", &peerPortSeen);
        if (callId[0] && strcmp(peerId, callId) == 0) {
          char senderText[INET_ADDRSTRLEN] = {};
          inet_ntop(AF_INET, &from.sin_addr, senderText, sizeof(senderText));
          int senderPort = ntohs(from.sin_port);
          LC_LOG(6, "Peer IP or Port Geted,PeerIP is %s,PeerPort is %d", senderText, senderPort);
          if (from.sin_addr.s_addr != dest.sin_addr.s_addr || from.sin_port != dest.sin_port) {
            dest.sin_addr = from.sin_addr;
            dest.sin_port = from.sin_port;
            snprintf(destText, sizeof(destText), "%s", senderText);
            LC_LOG(6, "Peer IP or Port Changed,PeerIP is %s,PeerPort is %d", senderText,
                   senderPort);
          }
          snprintf(probe, sizeof(probe),
                   "<root><PeerID>%s</PeerID><PeerIP>%s</PeerIP><PeerPort>%d</PeerPort></root>",
                   callId, senderText, senderPort);
          if (peerIp[0] && peerPortSeen != 0) {
            if (confirm <= 2) {
              for (int i = 0; i < 3 - confirm; ++i) sendProbe();
              confirm = 4;
            } else {
              ++confirm;
            }
            close(fd);
            fd = -1;
            if (c->stunOpenedCallBack) {
              LC_LOG(6, "Nat Tunnel Connected OK,PeerID is %s,PeerIP is %s,PeerPort is %d", callId,
                     senderText, senderPort);
              c->stunOpenedCallBack(c->pStunTunnelOpenedCallInfo, callId, localAddr, localPort,
                                    senderText, senderPort, op);
              return 0;
            }
            if (quitting(c)) return 0;
            continue;
          }
          if (tries >= maxTries) {
            close(fd);
            LC_LOG(6,
                   "Nat Tunnel Connected Fail,Peer can't recv my msg,PeerID is %s,PeerIP is "
                   "%s,PeerPort is %d",
                   callId, senderText, senderPort);
            InfoTryStunFailed(c, callId, op);
            return -1;
          }
          ++tries;
          sendProbe();
          LC_LOG(7, "B NAT PROBE resend %d times", tries);
        } else {
          if (tries >= maxTries) {
            close(fd);
            LC_LOG(3, "Nat Tunnel Connected Fail,Session ID:%s is Unexpected", callId);
            InfoTryStunFailed(c, callId, op);
            return -1;
          }
          ++tries;
          sendProbe();
          LC_LOG(7, "B NAT PROBE resend %d times", tries);
        }
      }
    }
    if (quitting(c)) {
      if (fd >= 0) close(fd);
      return 0;
    }
  }
}

static void *UdpForwardThread(void *p) {
  auto *arg = static_cast<DetectArg *>(p);
  pthread_detach(pthread_self());
  const TryDetectMessage &m = arg->m;
  int fd = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
  if (fd < 0) {
    LC_LOG(3, "Creat sock_s failed,Error Code is %d", errno);
  } else {
    struct sockaddr_in src {
    }, dst{};
    src.sin_family = AF_INET;
    src.sin_port = htons(static_cast<uint16_t>(m.srcPort));
    if (inet_pton(AF_INET, m.srcAddr, &src.sin_addr) != 1) src.sin_addr.s_addr = INADDR_ANY;
    dst.sin_family = AF_INET;
    dst.sin_port = htons(static_cast<uint16_t>(m.dstPort));
    bool ok = inet_pton(AF_INET, m.dstAddr, &dst.sin_addr) == 1;
    if (bind(fd, reinterpret_cast<sockaddr *>(&src), sizeof(src)) != 0) {
      int err = errno;
      LC_LOG(3, "socket bind() addr_s.sin_addr.s_addr: %s, addr_s.sin_port: %d ", m.srcAddr,
             src.sin_port);
      LC_LOG(3, "Libcloud_ConnectToTunnelPeer socket bind Error Code is %d,This IP:%s,ThisPort:%d",
             err, m.srcAddr, m.srcPort);
      ok = false;
    }
    char buf[2048];
    for (int i = 0; ok && i < m.count; ++i) {
      int len = detectDatagram(i, m.length, buf, sizeof(buf));
      ssize_t sent = sendto(fd, buf, static_cast<size_t>(len), 0,
                            reinterpret_cast<sockaddr *>(&dst), sizeof(dst));
      if (sent != len) LC_LOG(3, "sendto datasize is not right");
      sleepMs(m.pauseMs);
    }
    close(fd);
  }
  free(arg);
  g_detectRunning.store(0);
  return nullptr;
}

int Libcloud_StartUdpForward(const char *srcAddr, int srcPort, const char *dstAddr, int dstPort,
                             int length, int count, int pauseMs) {
  TryDetectMessage m;
  snprintf(m.srcAddr, sizeof(m.srcAddr), "%s", srcAddr ? srcAddr : "");
  snprintf(m.dstAddr, sizeof(m.dstAddr), "%s", dstAddr ? dstAddr : "");
  m.srcPort = srcPort;
  m.dstPort = dstPort;
  m.length = length;
  m.count = count;
  m.pauseMs = pauseMs;
  if (!detectAllowed(m)) return -1;
  int idle = 0;
  if (!g_detectRunning.compare_exchange_strong(idle, 1)) {
    LC_LOG(3, "TryDetect refused: a burst is still being sent");
    return -1;
  }
  auto *arg = static_cast<DetectArg *>(calloc(1, sizeof(DetectArg)));
  if (!arg) {
    g_detectRunning.store(0);
    return -1;
  }
  arg->m = m;
  pthread_t t;
  if (pthread_create(&t, nullptr, UdpForwardThread, arg) != 0) {
    LC_LOG(3, "Start UdpForwardThread Failed");
    free(arg);
    g_detectRunning.store(0);
    return -1;
  }
  return 0;
}

void *StunNATTypeThread(void *p) {
  auto *arg = static_cast<ThreadArg *>(p);
  LibcloudContext *c = arg->context;
  LC_LOG(6, "StunNATTypeThread start");
  pthread_setname_np(pthread_self(), "StunNATType");
  int turns = 0;
  while (!quitting(c)) {
    int slept = 0;
    while (slept < sleepTime() * 1000 && !quitting(c)) {
      sleepMs(100);
      slept += 100;
    }
    if (quitting(c)) break;
    long long counter = 0;
    if (c->t2uInfo.sessionId[0] && c->t2uInfo.context) {
      counter = get_context_stat(c->t2uInfo.context, T2U_STAT_RETRANS_REQUESTS);
    }
    if (counter - c->lastRetransCount >= 1 && c->netLostCallBack) {
      c->netLostCallBack(c->netLostUser, 2, counter - c->lastRetransCount, "");
    }
    c->lastRetransCount = counter;
    ++turns;
    if ((turns * sleepTime()) % timing().reprobeS == 0) {
      int type = Libcloud_StunGetNatTypeV1(arg->server);
      turns = 0;
      if (type != -1 && type != c->natType) {
        c->natType = type;
        if (c->stunInfoCallBack) {
          LC_LOG(8, "My Stun Nat Info:NATType is %d.", type);
          c->stunInfoCallBack(c->stunInfoUser, c);
        }
      }
    }
  }
  free(arg);
  LC_LOG(6, "StunNATTypeThread Quit");
  return nullptr;
}

}  // extern "C"
