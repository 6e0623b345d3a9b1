// The tunnel binding of a cloud object.
#include "net_t2u.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <string.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <atomic>

#include "sdk/base/log.h"

namespace {

constexpr int kHttpFirst = 8081;
constexpr int kHttpLast = 36800;
constexpr int kRtspFirst = 36802;
constexpr int kRtspLast = 65535;

pthread_mutex_t g_portMutex = PTHREAD_MUTEX_INITIALIZER;
int g_nextHttp = kHttpFirst - 1;
int g_nextRtsp = kRtspFirst - 1;
std::atomic<int> g_dialect{1};
std::atomic<int> g_privatePort{4000};
std::atomic<int> g_classicPort{3478};

#undef SDK_LOG_FILE
#define SDK_LOG_FILE "NetT2U"

// The range of the counter's kind: HTTP ports below the RTSP ones.
void rangeOf(int counter, int *first, int *last) {
  if (counter < kRtspFirst - 1) {
    *first = kHttpFirst;
    *last = kHttpLast;
  } else {
    *first = kRtspFirst;
    *last = kRtspLast;
  }
}

}  // namespace

namespace nett2u {
void setNextPorts(int http, int rtsp) {
  pthread_mutex_lock(&g_portMutex);
  g_nextHttp = http;
  g_nextRtsp = rtsp;
  pthread_mutex_unlock(&g_portMutex);
}
void nextPorts(int *http, int *rtsp) {
  pthread_mutex_lock(&g_portMutex);
  *http = g_nextHttp;
  *rtsp = g_nextRtsp;
  pthread_mutex_unlock(&g_portMutex);
}
int stunDialect() { return g_dialect.load(); }
void setStunDialect(int flag) { g_dialect.store(flag); }
void setStunPorts(int privatePort, int classicPort) {
  g_privatePort.store(privatePort);
  g_classicPort.store(classicPort);
}
}  // namespace nett2u

CNetT2U::CNetT2U() {
  pthread_mutex_init(&m_mutex, nullptr);
  pthread_cond_init(&m_cond, nullptr);
}

CNetT2U::~CNetT2U() {
  if (m_client) {
    Libcloud_DeleteClient(m_client);
    m_client = nullptr;
  }
  pthread_mutex_destroy(&m_mutex);
  pthread_cond_destroy(&m_cond);
}

int NetT2U_ProbeLocalPort(int port) {
  int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return -1;
  struct sockaddr_in sin {};
  sin.sin_family = AF_INET;
  sin.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  sin.sin_port = htons(static_cast<uint16_t>(port));
  if (bind(fd, reinterpret_cast<sockaddr *>(&sin), sizeof(sin)) != 0) {
    close(fd);
    return -1;
  }
  return fd;
}

int NetT2U_CallCloudCodeToAddT2U(LibcloudClient *client, const char *callId, int mode,
                                 const char *service, const char *addr, INT32 *counter) {
  int first = 0, last = 0;
  rangeOf(*counter, &first, &last);
  for (int tried = 0; tried <= last - first; ++tried) {
    *counter = *counter >= last ? first : *counter + 1;
    int fd = NetT2U_ProbeLocalPort(*counter);
    if (fd < 0) continue;
    close(fd);
    int rc = Libcloud_AddT2URule(client->context, callId, mode, service, addr, *counter);
    if (rc == 0) return 0;
    SDK_LOG_AS(4, "NetT2U_CallCloudCodeToAddT2U",
               "call Libcloud_AddT2URule fail, service IP : %s, port : %d, retcode : %d", service,
               *counter, rc);
    if (rc == -2) return -2;
  }
  return -1;
}

int T2U_CloudTunnelConnetedCB(void *user, const char *callId, const char *) {
  auto *b = static_cast<CNetT2U *>(user);
  LibcloudClient *client = b->m_client;
  if (!client) return 0;
  if (b->m_netLost) {
    Libcloud_SetNetLostCallBack(client->context, nullptr, b->m_netLost);
  } else {
    SDK_LOG_AS(4, "T2U_CloudTunnelConnetedCB", "NetLostCallBackFunc is NULL");
  }
  pthread_mutex_lock(&g_portMutex);
  if (g_nextHttp > kHttpLast) g_nextHttp = kHttpFirst - 1;
  if (g_nextRtsp > kRtspLast) g_nextRtsp = kRtspFirst - 1;
  bool ok = false;
  for (int i = 0; i < client->deviceCount && i < LIBCLOUD_MAX_DEVICES; ++i) {
    const LibcloudDeviceEntry &e = client->devices[i];
    // A relayed tunnel runs under the relay request's call id.
    if (strcmp(e.callId, callId) != 0 && strcmp(e.retryCallId, callId) != 0) continue;
    ok = NetT2U_CallCloudCodeToAddT2U(client, callId, 0, "HttpPort", "127.0.0.1", &g_nextHttp) ==
             0 &&
         NetT2U_CallCloudCodeToAddT2U(client, callId, 0, "RTSPPort", "127.0.0.1", &g_nextRtsp) == 0;
    break;
  }
  int http = g_nextHttp, rtsp = g_nextRtsp;
  pthread_mutex_unlock(&g_portMutex);
  pthread_mutex_lock(&b->m_mutex);
  b->m_httpPort = http;
  b->m_rtspPort = rtsp;
  b->m_rulesFailed = !ok;
  b->m_connected = true;
  pthread_cond_broadcast(&b->m_cond);
  pthread_mutex_unlock(&b->m_mutex);
  return 0;
}

int NetT2U_TryConnect(CNetT2U *b, const char *user, const char *password, const char *serialNumber,
                      const char *deviceName, const char *serverUrl, INT32 netMode, INT32,
                      tagSKYHAVENDevNatInfo *nat) {
  b->m_servedNat = nat;
  if (b->m_client) {
    Libcloud_DeleteClient(b->m_client);
    b->m_client = nullptr;
  }
  LibcloudClientInfo info;
  memset(&info, 0, sizeof(info));
  snprintf(info.userName, sizeof(info.userName), "%.63s", user ? user : "");
  snprintf(info.password, sizeof(info.password), "%.63s", password ? password : "");
  snprintf(info.serverUrl, sizeof(info.serverUrl), "%.63s", serverUrl ? serverUrl : "");
  snprintf(info.deviceName, sizeof(info.deviceName), "%.63s", deviceName ? deviceName : "");
  snprintf(info.serialNumber, sizeof(info.serialNumber), "%.63s", serialNumber ? serialNumber : "");
  snprintf(info.stunServer, sizeof(info.stunServer), "%.63s", b->m_strStunIP.c_str());
  pthread_mutex_lock(&b->m_mutex);
  b->m_connected = false;
  b->m_rulesFailed = false;
  pthread_mutex_unlock(&b->m_mutex);
  b->m_client = Libcloud_CreateClientV3(&info);
  if (!b->m_client) {
    SDK_LOG_AS(4, "NetT2U_TryConnect",
               "NetT2U_TryConnect. Call Libcloud_CreateClientV3 fail. DeviceSN : %s.",
               serialNumber ? serialNumber : "");
    return 8;
  }
  Libcloud_SetLogCallBack(NetT2U_LogCallBack);
  Libcloud_SetClientTunnelConnectedCallBack(b->m_client, b, T2U_CloudTunnelConnetedCB);
  int mode = netMode == NETT2U_MODE_STUN ? 1 : netMode == NETT2U_MODE_RELAY ? 2 : 0;
  const char *version = nett2u::stunDialect() == 1 ? "1.0" : "0.0";
  if (b->m_presetAccount) {
    Libcloud_ClientTryConnectDeviceViaTennelV5(b->m_client, serialNumber, mode,
                                               b->m_strStunIP.c_str(), version);
    SDK_LOG_AS(4, "NetT2U_TryConnect",
               "NetT2U_TryConnectBySN.pszDeviceSN=%s,dwNetMode=%d,m_strStunIP=%s",
               serialNumber ? serialNumber : "", mode, b->m_strStunIP.c_str());
  } else {
    Libcloud_ClientTryConnectDeviceViaTennelV6(b->m_client, serialNumber, mode, version);
  }
  struct timeval now;
  gettimeofday(&now, nullptr);
  struct timespec deadline;
  deadline.tv_sec = now.tv_sec + b->m_timeout;
  deadline.tv_nsec = now.tv_usec * 1000L;
  pthread_mutex_lock(&b->m_mutex);
  while (!b->m_connected) {
    if (pthread_cond_timedwait(&b->m_cond, &b->m_mutex, &deadline) == ETIMEDOUT) break;
  }
  bool connected = b->m_connected && !b->m_rulesFailed;
  bool rulesFailed = b->m_connected && b->m_rulesFailed;
  int http = b->m_httpPort, rtsp = b->m_rtspPort;
  pthread_mutex_unlock(&b->m_mutex);
  if (!connected) {
    if (rulesFailed) {
      SDK_LOG_AS(4, "NetT2U_TryConnect", "NetT2U_TryConnect. the tunnel's listeners failed.");
    } else {
      SDK_LOG_AS(4, "NetT2U_TryConnect",
                 "[SpeedTest] NetT2U_TryConnect. Try T2U Connect time out.");
    }
    return 19;
  }
  if (nat) {
    nat->dwNatPort[0] = http;
    nat->dwNatPort[3] = rtsp;
  }
  return 0;
}

int NetT2U_SetTimeOut(CNetT2U *b, INT32 seconds) {
  if (seconds < 0) {
    SDK_LOG_AS(4, "NetT2U_SetTimeOut", "NetT2U_SetTimeOut. Invalid param, t2u timeout : %d < 0",
               seconds);
    return 5;
  }
  b->m_timeout = seconds == 0 ? 20 : seconds;
  return 0;
}

int NetT2U_ProbeForNATType(CNetT2U *, const char *stunServer, INT32 *natType) {
  int rc = nett2u::stunDialect() == 1 ? Libcloud_GetNATTypeV1(stunServer)
                                      : Libcloud_GetNATType(stunServer);
  if (rc == -1) {
    SDK_LOG_AS(4, "NetT2U_ProbeForNATType", "NetT2U_ProbeForNATType failed, retcode: %d", rc);
    return 1;
  }
  if (natType) *natType = rc;
  return 0;
}

int NetT2U_SetNATType(CNetT2U *, INT32 natType) {
  switch (natType) {
    case StunTypeOpen:
    case StunTypeConeNat:
    case StunTypeRestrictedNat:
    case StunTypePortRestrictedNat:
    case StunTypeSymNat: Libcloud_SetNATType(natType); break;
    default:
      SDK_LOG_AS(4, "NetT2U_SetNATType",
                 "NetT2U_SetNATType. natType[%d] is invalid. will not be set", natType);
  }
  return 0;
}

int NetT2U_SetT2UPayLoad(INT32 size) {
  SDK_LOG_AS(4, "NetT2U_SetT2UPayLoad", "NetT2U_SetT2UPayLoad   dwT2UPayload: %d", size);
  return Libcloud_SetT2UPayLoad(size);
}

int NetT2U_GetNatIP(CNetT2U *, const char *stunServer, char *addr, INT32 *port) {
  if (!addr) return 5;
  int p = 0;
  if (Libcloud_StunGetMappedAddressV1("0.0.0.0", 0, stunServer, g_privatePort.load(), addr, &p) ==
      0) {
    if (port) *port = p;
    return 0;
  }
  if (Libcloud_StunGetMappedAddress("0.0.0.0", 0, stunServer, g_classicPort.load(), addr, &p) ==
      0) {
    g_dialect.store(0);
    if (port) *port = p;
    return 0;
  }
  return 1;
}

void setStunIP(CNetT2U *b, const char *text) { b->m_strStunIP = text ? text : ""; }

void NetT2U_SetPresetAccountFlag(CNetT2U *b, bool flag) { b->m_presetAccount = flag; }

void NetT2U_LogCallBack(int, const char *text) {
  if (!text) return;
  // The library's lines end in a new line of their own; the SDK log adds one.
  size_t len = strlen(text);
  if (len > 0 && text[len - 1] == '\n') --len;
  ::ns_RirIRE::WriteLog(4, ::ns_RirIRE::kLogModuleCloudWrap, "", 0, "", "%.*s",
                        static_cast<int>(len), text);
}
