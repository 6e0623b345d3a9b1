// The NAT-traversal client: one connection attempt to one device. It runs
// a traversal context, asks the cloud's tunnel server over verified HTTPS
// for a punched or relayed tunnel, starts the tunnel session when the punch
// succeeds and keeps the tunnel alive through a local probe rule.
#include <arpa/inet.h>
#include <curl/curl.h>
#include <errno.h>
#include <netinet/in.h>
#include <poll.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/random.h>
#include <sys/socket.h>
#include <time.h>
#include <unistd.h>

#include <mutex>
#include <string>

#include "libcloud_client.h"
#include "libcloud_internal.h"

using namespace libcloud;

namespace libcloud {

namespace {

const char *const kNatNames[] = {
    "StunTypeUnknown",           "StunTypeFailure", "StunTypeOpen",
    "StunTypeBlocked",           "StunTypeConeNat", "StunTypeRestrictedNat",
    "StunTypePortRestrictedNat", "StunTypeSymNat",  "StunTypeSymFirewall"};

struct Body {
  const std::string *text;
  size_t offset;
};

size_t readBody(char *out, size_t size, size_t n, void *user) {
  auto *b = static_cast<Body *>(user);
  size_t left = b->text->size() - b->offset;
  size_t take = left < size * n ? left : size * n;
  memcpy(out, b->text->data() + b->offset, take);
  b->offset += take;
  return take;
}

size_t writeReply(char *in, size_t size, size_t n, void *user) {
  auto *reply = static_cast<std::string *>(user);
  if (reply->size() > 65536) return 0;
  reply->append(in, size * n);
  return size * n;
}

int progress(void *user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  const int *quit = static_cast<const int *>(user);
  return quit && loadFlag(quit) ? 1 : 0;
}

}  // namespace

bool makeCallId(char *out, size_t size) {
  unsigned char bytes[32];
  size_t got = 0;
  while (got < sizeof(bytes)) {
    ssize_t n = getrandom(bytes + got, sizeof(bytes) - got, 0);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    got += static_cast<size_t>(n);
  }
  if (got < sizeof(bytes) || size < 37) {
    LC_LOG(3, "no random source for a call id");
    return false;
  }
  static const char alphabet[] = "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
  unsigned char c[16];
  for (int i = 0; i < 16; ++i) c[i] = static_cast<unsigned char>(alphabet[bytes[i] % 62]);
  snprintf(out, size, "%02X%02X%02X%02X-%02X%02X-%02X%02X-%02X%02X-%02X%02X%02X%02X%02X%02X", c[0],
           c[1], c[2], c[3], c[4], c[5], c[6], c[7], c[8], c[9], c[10], c[11], c[12], c[13], c[14],
           c[15]);
  return true;
}

std::string xmlEscape(const char *text) {
  std::string out;
  for (const char *p = text; p && *p; ++p) {
    switch (*p) {
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '&': out += "&amp;"; break;
      case '"': out += "&quot;"; break;
      case '\'': out += "&apos;"; break;
      default: out += *p;
    }
  }
  return out;
}

std::string requestName(RequestForm form, int requestType, int connectMode) {
  if (form == RequestForm::Plain) return requestType == 1 ? "TryStun" : "TryTurn";
  if (requestType == 1) {
    if (connectMode == 0 || connectMode == 1) return "TryStun";
    if (connectMode == 2) return "TryTurn";
  } else {
    if (connectMode == 0 || connectMode == 2) return "TryTurn";
    if (connectMode == 1) return "TryStun";
  }
  LC_LOG(4, "other mode");
  return "";
}

std::string buildBody(RequestForm form, const std::string &name, const char *device,
                      const LibcloudClient *c, const char *callId, const char *stunVersion,
                      const char *op) {
  int nat = c->natType;
  const char *natName = (nat >= 0 && nat <= 8) ? kNatNames[nat] : "StunTypeOther";
  std::string b = "<root><t>" + xmlEscape(name.c_str()) + "</t>";
  b += form == RequestForm::V5 ? "<sn>" + xmlEscape(device) + "</sn>"
                               : "<n>" + xmlEscape(device) + "</n>";
  b += "<u>" + xmlEscape(c->userName) + "</u><p>" + xmlEscape(c->password) + "</p>";
  b += "<ci></ci><pl>stun;stun_tunnel</pl><sp>" + std::to_string(c->probedPort) + ";" +
       std::to_string(c->probedPort2) + "</sp><cid>" + xmlEscape(callId) + "</cid>";
  b += "<si>" + xmlEscape(natName) + ";" + xmlEscape(c->publicAddr) + ";" +
       xmlEscape(c->publicAddr2);
  if (form != RequestForm::Plain) b += ";" + xmlEscape(stunVersion);
  b += "</si><op>" + xmlEscape(op) + "</op><tf>true</tf>";
  if (form != RequestForm::Plain) b += "<ftf>true</ftf>";
  b += "</root>";
  return b;
}

std::string tunnelModeText(const char *reply) {
  char mode[64] = {};
  elementText(reply, "<m>", mode, sizeof(mode));
  std::string t = std::string("\"TunnelMode\":\"") + mode + "\"";
  if (t.size() > 31) t.resize(31);
  return t;
}

std::string secureUrl(const char *url) {
  std::string u = url ? url : "";
  if (u.compare(0, 8, "https://") == 0) return u;
  if (u.find("://") != std::string::npos) return "";
  return "https://" + u;
}

int httpPost(const std::string &url, const std::string &body, std::string *reply, const int *quit) {
  if (url.compare(0, 8, "https://") != 0) {
    LC_LOG(3, "tunnel request refused: the server URL is not https");
    return -1;
  }
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_ALL); });
  CURL *h = curl_easy_init();
  if (!h) return 0;
  Body source{&body, 0};
  curl_easy_setopt(h, CURLOPT_URL, url.c_str());
  curl_easy_setopt(h, CURLOPT_POST, 1L);
  curl_easy_setopt(h, CURLOPT_READFUNCTION, readBody);
  curl_easy_setopt(h, CURLOPT_READDATA, &source);
  curl_easy_setopt(h, CURLOPT_POSTFIELDSIZE, static_cast<long>(body.size()));
  curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT, static_cast<long>(timing().httpConnectS));
  curl_easy_setopt(h, CURLOPT_TIMEOUT, static_cast<long>(timing().httpTotalS));
  curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, writeReply);
  curl_easy_setopt(h, CURLOPT_WRITEDATA, reply);
  curl_easy_setopt(h, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(h, CURLOPT_SSL_VERIFYHOST, 2L);
  curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "https");
  std::string ca = caBundle();
  if (!ca.empty()) curl_easy_setopt(h, CURLOPT_CAINFO, ca.c_str());
  curl_easy_setopt(h, CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(h, CURLOPT_XFERINFOFUNCTION, progress);
  curl_easy_setopt(h, CURLOPT_XFERINFODATA, quit);
  CURLcode rc = curl_easy_perform(h);
  long status = 0;
  curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &status);
  curl_easy_cleanup(h);
  if (rc != CURLE_OK) return -1;
  return static_cast<int>(status);
}

}  // namespace libcloud

namespace {

bool sameSerial(const LibcloudClient *c, const char *sn) {
  return sn && strncmp(c->devices[0].serialNumber, sn, 20) == 0;
}

int postRequest(LibcloudClient *c, const char *serial, int requestType, const char *op,
                RequestForm form, bool relayRetry = false) {
  if (!c) return -1;
  if (!op) op = "";
  if (form != RequestForm::V5 && !sameSerial(c, serial)) {
    LC_LOG(4, "Device SN = %s is not find, try ListAllDevice First", serial ? serial : "");
    return -1;
  }
  std::string name = requestName(form, requestType, c->connectMode);
  char callId[64];
  if (!makeCallId(callId, sizeof(callId))) return -1;
  LibcloudDeviceEntry &e = c->devices[0];
  pthread_mutex_lock(&c->sessionMutex);
  snprintf((op[0] || relayRetry) ? e.retryCallId : e.callId, sizeof(e.callId), "%s", callId);
  pthread_mutex_unlock(&c->sessionMutex);
  const char *device = form == RequestForm::V5 ? (serial ? serial : "") : e.deviceName;
  const char *version = c->context ? c->context->stunVersion : "";
  // The keep-alive thread rewrites the client's STUN findings
  // (ClientStunInfoChanged) under portsReadyMutex: the body is built from
  // one consistent reading of them.
  pthread_mutex_lock(&c->portsReadyMutex);
  LC_LOG(8, "NatType is %d", c->natType);
  std::string body = buildBody(form, name, device, c, callId, version, op);
  pthread_mutex_unlock(&c->portsReadyMutex);
  std::string url;
  if (form == RequestForm::V5) {
    url = std::string(c->serverUrl) + "/v2/rs";
  } else if (form == RequestForm::V4) {
    url = std::string(c->serverUrl) + "/rs";
  } else {
    url = Libcloud_GetDefaultRequestUrl();
  }
  if (form != RequestForm::Plain) LC_LOG(6, "Post TryStun/TURN url : %s", url.c_str());
  std::string reply;
  int status = httpPost(url, body, &reply, &c->quit);
  if (status != 200) {
    LC_LOG(7, "Post TryStun/TURN Failed");
    return -1;
  }
  if (reply.find("<r>Ok</r>") == std::string::npos) return -1;
  LC_LOG(7, "Post TryStun/TURN OK");
  std::string mode = tunnelModeText(reply.c_str());
  pthread_mutex_lock(&c->sessionMutex);
  snprintf(e.tunnelMode, sizeof(e.tunnelMode), "%s", mode.c_str());
  if (requestType == 1) storeFlag(&c->stunRequested, 1);
  if (requestType == 2) storeFlag(&c->turnRetried, 1);
  pthread_mutex_unlock(&c->sessionMutex);
  return 0;
}

// A port the keep-alive rule and the probe both may take: free on all
// addresses and on the loopback.
bool probeLocalPort(int port) {
  for (uint32_t addr : {INADDR_ANY, INADDR_LOOPBACK}) {
    int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) {
      LC_LOG(6, "create socket  failed (%d)", errno);
      return false;
    }
    struct sockaddr_in sin {};
    sin.sin_family = AF_INET;
    sin.sin_addr.s_addr = htonl(addr);
    sin.sin_port = htons(static_cast<uint16_t>(port));
    int rc = bind(fd, reinterpret_cast<sockaddr *>(&sin), sizeof(sin));
    close(fd);
    if (rc != 0) {
      LC_LOG(7, "Bind failed");
      return false;
    }
  }
  return true;
}

struct KeepAliveArg {
  LibcloudClient *client;
  char callId[64];
  int port;
};

void *KeepAliveClientThread(void *p) {
  auto *arg = static_cast<KeepAliveArg *>(p);
  LibcloudClient *c = arg->client;
  pthread_setname_np(pthread_self(), "KeepAliveClient");
  int attempts = 0;
  while (!loadFlag(&c->quit)) {
    for (int waited = 0; waited < timing().keepAliveIntervalMs && !loadFlag(&c->quit);) {
      int step = timing().keepAliveIntervalMs - waited;
      if (step > 1000) step = 1000;
      sleepMs(step);
      waited += step;
    }
    if (loadFlag(&c->quit)) break;
    int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) break;
    ++attempts;
    struct sockaddr_in sin {};
    sin.sin_family = AF_INET;
    sin.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    sin.sin_port = htons(static_cast<uint16_t>(arg->port));
    if (connect(fd, reinterpret_cast<sockaddr *>(&sin), sizeof(sin)) != 0) {
      LC_LOG(3, "Connect to T2U tennel failed (%s),which should not happened. errno[%d]",
             arg->callId, errno);
    } else {
      // Waits in steps so that a deleted client is not held up.
      int n = 0;
      for (int waited = 0; waited < timing().keepAliveReadMs && !loadFlag(&c->quit);) {
        struct pollfd pfd = {fd, POLLIN, 0};
        int step = timing().keepAliveReadMs - waited;
        if (step > 1000) step = 1000;
        n = poll(&pfd, 1, step);
        if (n != 0 && !(n < 0 && errno == EINTR)) break;
        waited += step;
      }
      char buf[257];
      if (n > 0) {
        ssize_t got = recv(fd, buf, 256, 0);
        if (got > 0) {
          buf[got] = '\0';
          LC_LOG(7, "Receive T2U Keepalive Message OK (%s) - %s", arg->callId, buf);
          attempts = 0;
        } else {
          LC_LOG(4, "Receive T2U Keepalive ERROR(%s)", arg->callId);
        }
      } else if (n == 0) {
        LC_LOG(4, "Receive T2U Keepalive ERROR 2(%s)", arg->callId);
      } else {
        LC_LOG(4, "Receive T2U Keepalive ERROR(%s)", arg->callId);
      }
    }
    close(fd);
    if (attempts >= timing().keepAliveAttempts) break;
  }
  LC_LOG(7, "T2U Keepalive failed, quiting thread and close session (%s)", arg->callId);
  pthread_mutex_lock(&c->sessionMutex);
  if (c->context && !loadFlag(&c->quit)) Libcloud_CloseT2USession(c->context, arg->callId);
  pthread_mutex_unlock(&c->sessionMutex);
  free(arg);
  return nullptr;
}

int beginPair(LibcloudClient *c, const char *version) {
  if (c->context) {
    CleanUpCloud(c->context);
    pthread_mutex_destroy(&c->context->punchDoneMutex);
    pthread_cond_destroy(&c->context->punchDoneCond);
    free(c->context);
    c->context = nullptr;
    c->probedPort = c->probedPort2 = 0;
    storeFlag(&c->stunRequested, 0);
    storeFlag(&c->turnRetried, 0);
  }
  LibcloudContext *ctx = Libcloud_CreateCloud();
  if (!ctx) return 0;
  if (version) snprintf(ctx->stunVersion, sizeof(ctx->stunVersion), "%s", version);
  Libcloud_SetSleepTime(1);
  Libcloud_SetStunInfoCallBack(ctx, c, ClientStunInfoChanged);
  Libcloud_SetStunOpenedCallBack(ctx, c, ClientStunOpened);
  c->context = ctx;
  Libcloud_StartCloud(ctx, c->stunServer, 0);
  LC_LOG(6, "StartCloud");
  pthread_mutex_lock(&c->portsReadyMutex);
  if (c->probedPort == 0 || c->probedPort2 == 0) {
    LC_LOG(6, "pthread_cond_timedwait begin");
    struct timespec deadline;
    clock_gettime(CLOCK_REALTIME, &deadline);
    long long ns = deadline.tv_nsec + static_cast<long long>(timing().portsWaitMs) * 1000000LL;
    deadline.tv_sec += static_cast<time_t>(ns / 1000000000LL);
    deadline.tv_nsec = static_cast<long>(ns % 1000000000LL);
    while ((c->probedPort == 0 || c->probedPort2 == 0) && !loadFlag(&c->quit)) {
      if (pthread_cond_timedwait(&c->portsReadyCond, &c->portsReadyMutex, &deadline) == ETIMEDOUT)
        break;
    }
    LC_LOG(6, "pthread_cond_timedwait end");
  } else {
    LC_LOG(6, "Port is ready");
  }
  pthread_mutex_unlock(&c->portsReadyMutex);
  return 0;
}

void startContext(LibcloudClient *c, const char *version) {
  Libcloud_ClientTryConnectDeviceViaTennel2_BeginNewT2UPairV2(c, version);
  if (!c->context) Libcloud_ClientTryConnectDeviceViaTennel2_BeginNewT2UPair(c);
}

}  // namespace

extern "C" {

LibcloudClient *Libcloud_CreateClientV3(const LibcloudClientInfo *info) {
  if (!info) return nullptr;
  auto *c = static_cast<LibcloudClient *>(calloc(1, sizeof(LibcloudClient)));
  if (!c) return nullptr;
  snprintf(c->userName, sizeof(c->userName), "%.63s", info->userName);
  snprintf(c->password, sizeof(c->password), "%.63s", info->password);
  std::string url = secureUrl(std::string(info->serverUrl, strnlen(info->serverUrl, 63)).c_str());
  snprintf(c->serverUrl, sizeof(c->serverUrl), "%.63s", url.c_str());
  snprintf(c->devices[0].deviceName, sizeof(c->devices[0].deviceName), "%.63s", info->deviceName);
  snprintf(c->devices[0].serialNumber, sizeof(c->devices[0].serialNumber), "%.63s",
           info->serialNumber);
  snprintf(c->stunServer, sizeof(c->stunServer), "%.63s", info->stunServer);
  c->deviceCount = 1;
  pthread_cond_init(&c->portsReadyCond, nullptr);
  pthread_mutex_init(&c->portsReadyMutex, nullptr);
  pthread_mutex_init(&c->sessionMutex, nullptr);
  return c;
}

int Libcloud_DeleteClient(LibcloudClient *c) {
  if (!c) {
    LC_LOG(7, "ClientHandle is NULL");
    return -1;
  }
  LC_LOG(7, "Libcloud_DeleteClient");
  storeFlag(&c->quit, 1);
  pthread_mutex_lock(&c->portsReadyMutex);
  pthread_cond_broadcast(&c->portsReadyCond);
  pthread_mutex_unlock(&c->portsReadyMutex);
  auto joinKeepAlive = [c] {
    pthread_mutex_lock(&c->sessionMutex);
    bool running = c->keepAliveRunning != 0;
    pthread_t t = c->keepAliveThread;
    c->keepAliveRunning = 0;
    pthread_mutex_unlock(&c->sessionMutex);
    if (running) {
      LC_LOG(7, "pthread_join (hKeepAliveClientThread) %u ...", static_cast<unsigned>(t));
      pthread_join(t, nullptr);
      LC_LOG(7, "pthread_join (hKeepAliveClientThread) %u OK", static_cast<unsigned>(t));
    }
  };
  joinKeepAlive();
  if (c->context) {
    CleanUpCloud(c->context);
    joinKeepAlive();
    pthread_mutex_destroy(&c->context->punchDoneMutex);
    pthread_cond_destroy(&c->context->punchDoneCond);
    free(c->context);
    c->context = nullptr;
  }
  pthread_cond_destroy(&c->portsReadyCond);
  pthread_mutex_destroy(&c->portsReadyMutex);
  pthread_mutex_destroy(&c->sessionMutex);
  free(c);
  return 0;
}

int Libcloud_SetClientTunnelConnectedCallBack(LibcloudClient *c, void *user,
                                              LibcloudTunnelConnectedCallBack callback) {
  if (!c) return -1;
  c->tunnelConnectedUser = user;
  c->tunnelConnectedCallBack = callback;
  return 0;
}

int Libcloud_ClientTryConnectDeviceViaTennel2_BeginNewT2UPair(LibcloudClient *c) {
  return c ? beginPair(c, nullptr) : -1;
}

int Libcloud_ClientTryConnectDeviceViaTennel2_BeginNewT2UPairV2(LibcloudClient *c,
                                                                const char *version) {
  return c ? beginPair(c, version ? version : "") : -1;
}

int Libcloud_ClientTryConnectDeviceViaTennelV6(LibcloudClient *c, const char *serial, int mode,
                                               const char *version) {
  if (!c) return -1;
  c->connectMode = mode;
  LC_LOG(6, "ConnectDeviceViaTennelV6 Version:%s", version ? version : "");
  startContext(c, version);
  if (!sameSerial(c, serial)) {
    LC_LOG(3, "Not find Device SN = %s ", serial ? serial : "");
    return -1;
  }
  int rc = postRequest(c, serial, 1, "", RequestForm::V4);
  LC_LOG(7, "Post HTTP TryStun %s - %s (200140616a)", serial, "(call id)");
  return rc;
}

int Libcloud_ClientTryConnectDeviceViaTennelV5(LibcloudClient *c, const char *serial, int mode,
                                               const char *stunServer, const char *version) {
  if (!c) return -1;
  c->connectMode = mode;
  LC_LOG(6, "ConnectDeviceViaTennelV5 Version:%s", version ? version : "");
  snprintf(c->stunServer, sizeof(c->stunServer), "%.63s", stunServer ? stunServer : "");
  startContext(c, version);
  size_t len = serial ? strlen(serial) : 0;
  if (len != 20 && len != 30) {
    LC_LOG(4, "Device SN Is Illegal");
    return -1;
  }
  c->deviceCount = 1;
  snprintf(c->devices[0].serialNumber, sizeof(c->devices[0].serialNumber), "%s", serial);
  int rc = postRequest(c, serial, 1, "", RequestForm::V5);
  LC_LOG(7, "Post HTTP TryStun %s(200140616a)", serial);
  return rc;
}

int Libcloud_ClientPostStunReq2V5(LibcloudClient *c, const char *serial, int, int type,
                                  const char *op) {
  return postRequest(c, serial, type, op, RequestForm::V5);
}

int Libcloud_ClientPostStunReq2V4(LibcloudClient *c, const char *serial, int, int type,
                                  const char *op) {
  return postRequest(c, serial, type, op, RequestForm::V4);
}

int Libcloud_ClientPostStunReq2(LibcloudClient *c, const char *serial, int, int type,
                                const char *op) {
  return postRequest(c, serial, type, op, RequestForm::Plain);
}

int ClientStunInfoChanged(void *user, LibcloudContext *ctx) {
  auto *c = static_cast<LibcloudClient *>(user);
  if (!c || !ctx) return -1;
  pthread_mutex_lock(&c->portsReadyMutex);
  c->natType = ctx->natType;
  snprintf(c->publicAddr, sizeof(c->publicAddr), "%s", ctx->publicAddr);
  snprintf(c->publicAddr2, sizeof(c->publicAddr2), "%s", ctx->publicAddr2);
  c->probedPort = ctx->probedPort;
  c->probedPort2 = ctx->probedPort2;
  if (c->probedPort && c->probedPort2) {
    pthread_cond_broadcast(&c->portsReadyCond);
    LC_LOG(6, "pthread_cond_signal");
    LC_LOG(6, "Two clinet stun port ready (%d,%d)", c->probedPort, c->probedPort2);
  }
  pthread_mutex_unlock(&c->portsReadyMutex);
  return 0;
}

int ClientStunOpened(void *user, const char *peerId, const char *localAddr, int localPort,
                     const char *peerAddr, int peerPort, const char *op) {
  auto *c = static_cast<LibcloudClient *>(user);
  if (!c || !peerId) return -1;
  LibcloudDeviceEntry &e = c->devices[0];
  pthread_mutex_lock(&c->sessionMutex);
  bool isEntry = e.callId[0] && strcmp(peerId, e.callId) == 0;
  bool isRetry = e.retryCallId[0] && strcmp(peerId, e.retryCallId) == 0;
  pthread_mutex_unlock(&c->sessionMutex);
  if (!localAddr && !peerAddr) {
    LC_LOG(4, "Stun Open failed");
    if (isEntry || isRetry) {
      if (loadFlag(&c->stunRequested) == 1 && loadFlag(&c->turnRetried) == 0 &&
          !loadFlag(&c->quit)) {
        LC_LOG(4, "Now we TryTURN DeviceSN:%s;PeerID:(call id)", e.serialNumber);
        const char *retryOp = op ? op : "";
        if (!e.deviceName[0]) {
          postRequest(c, e.serialNumber, 2, retryOp, RequestForm::V5, true);
        } else if (c->serverUrl[0]) {
          postRequest(c, e.serialNumber, 2, retryOp, RequestForm::V4, true);
        } else {
          postRequest(c, e.serialNumber, 2, retryOp, RequestForm::Plain, true);
        }
        return -2;
      }
      storeFlag(&c->stunRequested, 0);
      storeFlag(&c->turnRetried, 0);
      return -1;
    }
  }
  if (!isEntry && !isRetry) return -1;
  if (!localAddr) {
    LC_LOG(4, "Open T2U tunnel timeout");
    return -1;
  }
  pthread_mutex_lock(&c->sessionMutex);
  if (loadFlag(&c->quit) || !c->context) {
    pthread_mutex_unlock(&c->sessionMutex);
    return -1;
  }
  int rc = Libcloud_BeginT2USession(c->context, peerId, localAddr, localPort, peerAddr, peerPort);
  if (rc != 0) {
    LC_LOG(3, "Libcloud_BeginT2USession return %d", rc);
    pthread_mutex_unlock(&c->sessionMutex);
    return rc;
  }
  int keepAlivePort = 0;
  for (int port = kKeepAlivePortFirst; port <= kKeepAlivePortLast; ++port) {
    if (!probeLocalPort(port)) continue;
    int r = Libcloud_AddT2URule(c->context, peerId, 0, "MyCloudKeepAlive", "127.0.0.1", port);
    if (r == 0) {
      keepAlivePort = port;
      break;
    }
    LC_LOG(3, "call AddT2URule error,port %d:ret %d", port, r);
    if (r == -2) break;
  }
  if (keepAlivePort == 0) {
    pthread_mutex_unlock(&c->sessionMutex);
    return -1;
  }
  if (c->tunnelConnectedCallBack) {
    LC_LOG(8, "Call user code to apply T2U rules");
    c->tunnelConnectedCallBack(c->tunnelConnectedUser, peerId, e.tunnelMode);
  } else {
    LC_LOG(4, "No T2U RULE");
  }
  auto *arg = static_cast<KeepAliveArg *>(calloc(1, sizeof(KeepAliveArg)));
  if (arg && !c->keepAliveRunning) {
    arg->client = c;
    snprintf(arg->callId, sizeof(arg->callId), "%s", peerId);
    arg->port = keepAlivePort;
    int r = pthread_create(&c->keepAliveThread, nullptr, KeepAliveClientThread, arg);
    if (r == 0) {
      c->keepAliveRunning = 1;
      LC_LOG(7, "KeepAliveClientThread pthread_create %u",
             static_cast<unsigned>(c->keepAliveThread));
    } else {
      LC_LOG(3, "Start hKeepAliveClientThread Failed, return %d", r);
      free(arg);
    }
  } else {
    free(arg);
  }
  pthread_mutex_unlock(&c->sessionMutex);
  return 0;
}

}  // extern "C"
