// The traversal core: process-wide settings, the traversal context with its
// start and clean-up, and the tunnel-session slot.
#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>

#include "cloud/stun/udp.h"
#include "libcloud_internal.h"
#include "libcloud_threads.h"

namespace libcloud {

namespace {

std::atomic<LibcloudLogCallBack> g_log{nullptr};
constexpr int kLogThreshold = 8;
std::atomic<int> g_sleepTime{10};
std::atomic<int> g_natType{StunTypeOpen};
std::atomic<int> g_nextUdpPort{kUdpPortFirst};
std::mutex g_caMutex;
std::string g_caBundle;
// The cloud host of the plain request; only verified HTTPS carries the
// account's password.
const char kDefaultRequestUrl[64] = "https://tunnel.cloud.invalid/rs";

}  // namespace

Timing &timing() {
  static Timing t;
  return t;
}

void setCaBundle(const char *path) {
  std::lock_guard<std::mutex> lock(g_caMutex);
  g_caBundle = path ? path : "";
}

std::string caBundle() {
  std::lock_guard<std::mutex> lock(g_caMutex);
  return g_caBundle;
}

void logLine(int level, int line, const char *format, ...) {
  LibcloudLogCallBack cb = g_log.load();
  if (!cb || level > kLogThreshold) return;
  char text[1100];
  int n = snprintf(text, sizeof(text), "[%s:%d] ", "libcloud", line);
  va_list ap;
  va_start(ap, format);
  int m = vsnprintf(text + n, sizeof(text) - static_cast<size_t>(n), format, ap);
  va_end(ap);
  if (m < 0) return;
  size_t len = static_cast<size_t>(n) + static_cast<size_t>(m);
  if (len >= sizeof(text) - 2) return;
  if (len == 0 || text[len - 1] != '\n') {
    text[len++] = '\n';
    text[len] = '\0';
  }
  if (len > 1021) return;
  cb(level, text);
}

void elementText(const char *msg, const char *tag, char *out, size_t size) {
  if (size == 0) return;
  out[0] = '\0';
  const char *p = strstr(msg, tag);
  if (!p) return;
  p += strlen(tag);
  size_t i = 0;
  while (p[i] && p[i] != '<' && i + 1 < size) {
    out[i] = p[i];
    ++i;
  }
  out[i] = '\0';
}

void sleepMs(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

int nextUdpPort() { return g_nextUdpPort.load(); }
void setNextUdpPort(int port) { g_nextUdpPort.store(port); }
int sleepTime() { return g_sleepTime.load(); }

}  // namespace libcloud

using namespace libcloud;

extern "C" {

int Libcloud_SetLogCallBack(LibcloudLogCallBack callback) {
  g_log.store(callback);
  t2u_set_log_callback(callback);
  return 0;
}

LibcloudLogCallBack Libcloud_GetLogCallBack(int level) {
  LibcloudLogCallBack cb = g_log.load();
  return (cb && level <= kLogThreshold) ? cb : nullptr;
}

int Libcloud_SetSleepTime(int seconds) {
  if (seconds <= 0) {
    LC_LOG(3, "Set SleepTime failed,settime is %d", seconds);
    return -1;
  }
  g_sleepTime.store(seconds);
  return 0;
}

int Libcloud_SetNATType(int natType) {
  g_natType.store(natType);
  return 0;
}

int Libcloud_GetNATTypeV1(const char *server) { return Libcloud_StunGetNatTypeV1(server); }
int Libcloud_GetNATType(const char *server) { return Libcloud_StunGetNatType(server); }

int Libcloud_SetT2UPayLoad(int size) {
  if (size <= 100 || size > 1500) return -1;
  return t2u_set_payload_size(static_cast<unsigned>(size));
}

const char *Libcloud_GetDefaultRequestUrl(void) { return kDefaultRequestUrl; }

LibcloudContext *Libcloud_CreateCloud(void) {
  auto *c = static_cast<LibcloudContext *>(calloc(1, sizeof(LibcloudContext)));
  if (!c) {
    LC_LOG(3, "Fatal Error, alloc mem %d failed", static_cast<int>(sizeof(LibcloudContext)));
    return nullptr;
  }
  pthread_mutex_init(&c->punchDoneMutex, nullptr);
  pthread_cond_init(&c->punchDoneCond, nullptr);
  LC_LOG(6, "lib Ver 20181101");
  return c;
}

int Libcloud_SetStunInfoCallBack(LibcloudContext *context, void *user,
                                 LibcloudStunInfoCallBack callback) {
  if (!context) return -1;
  context->stunInfoUser = user;
  context->stunInfoCallBack = callback;
  return 0;
}

int Libcloud_SetStunOpenedCallBack(LibcloudContext *context, void *user,
                                   LibcloudStunOpenedCallBack callback) {
  if (!context) return -1;
  context->pStunTunnelOpenedCallInfo = user;
  context->stunOpenedCallBack = callback;
  return 0;
}

int Libcloud_SetNetLostCallBack(LibcloudContext *context, void *user,
                                NetLostCallBackFunc callback) {
  if (!context) return -1;
  context->netLostUser = user;
  context->netLostCallBack = callback;
  return 0;
}

int Libcloud_StartCloud(LibcloudContext *context, const char *server, int probe) {
  if (!context || !server) return -1;
  if (probe) {
    int type = Libcloud_StunGetNatTypeV1(server);
    g_natType.store(type);
    context->natType = type;
  } else {
    context->natType = g_natType.load();
  }
  if (context->stunInfoCallBack) {
    LC_LOG(8, "My Stun Info:NATType is %d.", context->natType);
    context->stunInfoCallBack(context->stunInfoUser, context);
  }
  auto *arg = static_cast<ThreadArg *>(calloc(1, sizeof(ThreadArg)));
  if (!arg) {
    LC_LOG(3, "Not Enough Memory,malloc failed");
    return -1;
  }
  snprintf(arg->server, sizeof(arg->server), "%s", server);
  arg->context = context;
  int remembered = 0;
  if (pthread_create(&context->keepAliveThread, nullptr, StunKeepAliveThread, arg) != 0) {
    LC_LOG(3, "Start StunKeepAliveThread Failed");
    free(arg);
    remembered = -2;
  } else {
    context->keepAliveRunning = 1;
    LC_LOG(7, "StunKeepAliveThread created (pthread_create %u)",
           static_cast<unsigned>(context->keepAliveThread));
  }
  if (!probe) return remembered;
  auto *arg2 = static_cast<ThreadArg *>(calloc(1, sizeof(ThreadArg)));
  if (!arg2) {
    LC_LOG(3, "Not Enough Memory,malloc failed");
    return -1;
  }
  snprintf(arg2->server, sizeof(arg2->server), "%s", server);
  arg2->context = context;
  if (pthread_create(&context->natTypeThread, nullptr, StunNATTypeThread, arg2) != 0) {
    LC_LOG(3, "Start StunNATTypeThread Failed");
    free(arg2);
    return -2;
  }
  context->natTypeRunning = 1;
  LC_LOG(7, "StunNATTypeThread created (pthread_create %u)",
         static_cast<unsigned>(context->natTypeThread));
  return remembered;
}

int CleanUpCloud(LibcloudContext *context) {
  if (!context) return 0;
  LC_LOG(7, "CleanUpCloud");
  storeFlag(&context->quit, 1);
  // Wakes a keep-alive thread waiting for a punch to hand over.
  pthread_mutex_lock(&context->punchDoneMutex);
  pthread_cond_broadcast(&context->punchDoneCond);
  pthread_mutex_unlock(&context->punchDoneMutex);
  if (context->keepAliveRunning) {
    unsigned id = static_cast<unsigned>(context->keepAliveThread);
    LC_LOG(7, "Waiting for StunKeepAliveThread to Quit(pthread_join) %u ...", id);
    pthread_join(context->keepAliveThread, nullptr);
    LC_LOG(3, " StunKeepAliveThread to Quit(pthread_join) %u ...,%p", id,
           static_cast<void *>(context));
    context->keepAliveRunning = 0;
  }
  context->stunInfoCallBack = nullptr;
  context->stunInfoUser = nullptr;
  pthread_mutex_lock(&context->punchDoneMutex);
  bool punching = context->punchingRunning != 0;
  pthread_t punch = context->punchingThread;
  if (punching) context->punchingSessionId[0] = '\0';
  pthread_mutex_unlock(&context->punchDoneMutex);
  if (punching) {
    LC_LOG(3, "Waiting for ConnectToTunnelPeerThread to Quit(pthread_join) %u ...,%p",
           static_cast<unsigned>(punch), static_cast<void *>(context));
    pthread_join(punch, nullptr);
    LC_LOG(3, "ConnectToTunnelPeerThread to Quit OK(pthread_join) %u ..., %p",
           static_cast<unsigned>(punch), static_cast<void *>(context));
    pthread_mutex_lock(&context->punchDoneMutex);
    context->punchingRunning = 0;
    pthread_mutex_unlock(&context->punchDoneMutex);
  }
  context->stunOpenedCallBack = nullptr;
  context->pStunTunnelOpenedCallInfo = nullptr;
  LibcloudT2UInfo &info = context->t2uInfo;
  if (info.sessionId[0]) {
    LC_LOG(7, "Close T2U Session %s(%d)", info.sessionId, info.sock);
    info.sessionId[0] = '\0';
    if (info.context) {
      delete_forward(info.context);
      LC_LOG(7, "Close socket (%d)", info.sock);
      close(info.sock);
      info.context = nullptr;
      info.sock = -1;
    } else {
      LC_LOG(3, "Libcloud_CloseT2USession t2u_context_s is null");
    }
  }
  if (context->natTypeRunning) {
    LC_LOG(7, "Waiting for StunNATTypeThread to Quit(pthread_join) %u ...",
           static_cast<unsigned>(context->natTypeThread));
    pthread_join(context->natTypeThread, nullptr);
    context->natTypeRunning = 0;
  }
  return 0;
}

int Libcloud_BeginT2USession(LibcloudContext *context, const char *sessionId, const char *localAddr,
                             int localPort, const char *peerAddr, int peerPort) {
  if (!context || !sessionId) return -1;
  LibcloudT2UInfo &info = context->t2uInfo;
  if (info.sessionId[0] && strncmp(info.sessionId, sessionId, sizeof(info.sessionId) - 1) == 0) {
    LC_LOG(6, "t2u session existed.sessionClsid is %s.", sessionId);
    return 0;
  }
  if (info.sessionId[0]) {
    LC_LOG(3, "t2u session creat fail,T2UInfoCB is full.sessionClsid is %s.", sessionId);
    return -1;
  }
  if (localPort < 0 || localPort > 65535 || peerPort < 0 || peerPort > 65535 || !peerAddr) {
    return -1;
  }
  int fd = -1;
  if (!cloudnet::udpIsNat64Network()) {
    struct sockaddr_in local {
    }, peer{};
    local.sin_family = AF_INET;
    local.sin_port = htons(static_cast<uint16_t>(localPort));
    if (!localAddr || inet_pton(AF_INET, localAddr, &local.sin_addr) != 1) {
      local.sin_addr.s_addr = htonl(INADDR_ANY);
    }
    peer.sin_family = AF_INET;
    peer.sin_port = htons(static_cast<uint16_t>(peerPort));
    if (inet_pton(AF_INET, peerAddr, &peer.sin_addr) != 1) return -1;
    fd = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (fd < 0) {
      LC_LOG(3, "t2u session socket fail.sessionClsid is %s.", sessionId);
      return -2;
    }
    if (bind(fd, reinterpret_cast<sockaddr *>(&local), sizeof(local)) != 0) {
      int err = errno;
      close(fd);
      LC_LOG(3, "Libcloud_BeginT2USession socket bind Error Code is %d, sessionClsid is %s.", err,
             sessionId);
      return -3;
    }
    LC_LOG(6, "connect will");
    if (connect(fd, reinterpret_cast<sockaddr *>(&peer), sizeof(peer)) != 0) {
      int err = errno;
      close(fd);
      LC_LOG(3, "Libcloud_BeginT2USession socket connect Error Code is %d, sessionClsid is %s.",
             err, sessionId);
      return -4;
    }
  } else {
    struct addrinfo hints {};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_DGRAM;
    struct addrinfo *res = nullptr;
    char portText[8];
    snprintf(portText, sizeof(portText), "%d", peerPort);
    if (cloudnet::resolve(peerAddr, portText, &hints, &res) != 0 || !res) return -1;
    LC_LOG(6, "bind will");
    fd = socket(AF_INET6, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (fd < 0) {
      cloudnet::releaseResolved(res);
      LC_LOG(3, "t2u session socket fail.sessionClsid is %s.", sessionId);
      return -2;
    }
    struct sockaddr_in6 local {};
    local.sin6_family = AF_INET6;
    local.sin6_addr = in6addr_any;
    local.sin6_port = htons(static_cast<uint16_t>(localPort));
    if (bind(fd, reinterpret_cast<sockaddr *>(&local), sizeof(local)) != 0) {
      int err = errno;
      close(fd);
      cloudnet::releaseResolved(res);
      LC_LOG(3, "Libcloud_BeginT2USession socket bind Error Code is %d,sessionClsid is %s.", err,
             sessionId);
      return -3;
    }
    LC_LOG(6, "connect will");
    int rc = connect(fd, res->ai_addr, res->ai_addrlen);
    int err = errno;
    cloudnet::releaseResolved(res);
    if (rc != 0) {
      close(fd);
      LC_LOG(3, "Libcloud_BeginT2USession socket connect Error Code is %d, sessionClsid is %s.",
             err, sessionId);
      return -4;
    }
  }
  LC_LOG(6, "create_forward will");
  LC_LOG(6, "ThisIP:%s,ThisPort:%d,PeerIP:%s,PeerPort:%d", localAddr ? localAddr : "", localPort,
         peerAddr, peerPort);
  t2u_context *tc = create_forward(fd);
  int buf = 524288;
  setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &buf, sizeof(buf));
  setsockopt(fd, SOL_SOCKET, SO_SNDBUF, &buf, sizeof(buf));
  if (!tc) {
    close(fd);
    LC_LOG(3, "create_forward fail");
    return -5;
  }
  LC_LOG(6, "create_forward OK");
  LC_LOG(6, "set_context_option will");
  set_context_option(tc, T2U_OPT_TIMEOUT_MS, 2500);
  set_context_option(tc, T2U_OPT_RETRIES, 16);
  set_context_option(tc, T2U_OPT_WINDOW, 64);
  LC_LOG(6, "set_context_option OK");
  info.context = tc;
  info.sock = fd;
  snprintf(info.sessionId, sizeof(info.sessionId), "%s", sessionId);
  LC_LOG(6, "t2u session creat successfully.sessionClsid is %s.", sessionId);
  return 0;
}

int Libcloud_AddT2URule(LibcloudContext *context, const char *sessionId, int mode,
                        const char *service, const char *addr, int port) {
  if (!context || !sessionId) return -2;
  LibcloudT2UInfo &info = context->t2uInfo;
  if (strncmp(info.sessionId, sessionId, sizeof(info.sessionId) - 1) != 0) {
    LC_LOG(3, "t2u session id not exited.expect sessionClsid is %s.", sessionId);
    return -2;
  }
  if (!sessionId[0]) {
    LC_LOG(3, "t2u session add rule failed.sessionClsid is empty");
    return -3;
  }
  if (info.context && service && port >= 0 && port <= 65535 &&
      add_forward_rule(info.context, mode, service, addr, static_cast<unsigned short>(port))) {
    LC_LOG(6, "t2u session add rule successfully.sessionClsid is %s.", sessionId);
    return 0;
  }
  LC_LOG(3, "t2u session add rule  failed.mode:%d,service:%s,addr:%s,port:%d", mode,
         service ? service : "", addr ? addr : "", port);
  return -1;
}

int Libcloud_CloseT2USession(LibcloudContext *context, const char *sessionId) {
  if (!context || !sessionId) return -1;
  LibcloudT2UInfo &info = context->t2uInfo;
  if (!info.sessionId[0] || strncmp(info.sessionId, sessionId, sizeof(info.sessionId) - 1) != 0) {
    LC_LOG(7, "Close T2U Session %s is not exited", sessionId);
    return -1;
  }
  LC_LOG(7, "Close T2U Session %s", sessionId);
  info.sessionId[0] = '\0';
  if (!info.context) {
    LC_LOG(3, "Libcloud_CloseT2USession t2u_context_s is null");
    return 0;
  }
  delete_forward(info.context);
  info.context = nullptr;
  LC_LOG(7, "Try close socket %d", info.sock);
  int rc = close(info.sock);
  int err = errno;
  LC_LOG(7, "CloseT2USession Close socket %d,ret %d", info.sock, rc);
  info.sock = -1;
  if (rc != 0) {
    LC_LOG(3, "CloseT2USession Close socket errno:%d", err);
    return -1;
  }
  return 0;
}

}  // extern "C"
