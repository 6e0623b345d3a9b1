// The SDK's side of the cloud tunnel: a tunnel client record, one
// connection attempt in a given mode, the race of hole punching against the
// relay, the forwarding rules that map the device's services to local
// ports, and the MD5 hex digest several layers use.
#pragma once

#include <pthread.h>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>

#include "cloud/libcloud/libcloud.h"
#include "cloud/stun/stun_api.h"

namespace vextal::t2u {

// The NAT-traversal library calls the tunnel makes; real ones by default,
// tests put fakes in.
// clang-format off
struct T2uLibrary {
  LibcloudClient *(*createClient)(const LibcloudClientInfo *info) = Libcloud_CreateClientV3;
  int (*deleteClient)(LibcloudClient *client) = Libcloud_DeleteClient;
  int (*setConnectedCallBack)(LibcloudClient *client, void *user,
                              LibcloudTunnelConnectedCallBack cb) = Libcloud_SetClientTunnelConnectedCallBack;
  int (*tryConnect)(LibcloudClient *client, const char *serial, int mode,
                    const char *stunVersion) = Libcloud_ClientTryConnectDeviceViaTennelV6;
  int (*addRule)(LibcloudContext *context, const char *sessionId, int mode, const char *service,
                 const char *addr, int port) = Libcloud_AddT2URule;
  int (*setNetLost)(LibcloudContext *context, void *user,
                    NetLostCallBackFunc cb) = Libcloud_SetNetLostCallBack;
  int (*getNatTypeV1)(const char *server) = Libcloud_GetNATTypeV1;
  int (*getNatType)(const char *server) = Libcloud_GetNATType;
  int (*setNatType)(int natType) = Libcloud_SetNATType;
  int (*getMappedAddress)(const char *localAddr, int localPort, const char *server, int serverPort,
                          char *mappedAddr, int *mappedPort) = Libcloud_StunGetMappedAddress;
  int (*getMappedAddressV1)(const char *localAddr, int localPort, const char *server,
                            int serverPort, char *mappedAddr,
                            int *mappedPort) = Libcloud_StunGetMappedAddressV1;
};
// clang-format on
T2uLibrary &SDK_T2U_Library();

// Forwarded local ports of one tunnel (0: no rule for that service).
struct T2uPorts {
  uint16_t http = 0;
  uint16_t sdk = 0;
  uint16_t rtsp = 0;
  uint16_t live = 0;
};

struct T2uClient {
  LibcloudClient *client = nullptr;
  int waitSeconds = 0;
  NetLostCallBackFunc netLost = nullptr;
  char serial[64] = {};
  std::mutex lock;
  std::condition_variable connected;
  bool isConnected = false;
  T2uPorts ports;
};

// The six configuration texts of an attempt, in the order of the cloud
// login's arguments (the fourth is the device serial).
struct T2uTexts {
  char text[6][64] = {};
};

T2uClient *sdk_t2u_create();
void sdk_t2u_destroy(T2uClient *client);
int SDK_T2U_SetWaitTime(T2uClient *client, int seconds);
// One attempt: 0 with the forwarded ports in `ports`, -1 otherwise.
int sdk_t2u_tryT2uConnectV1(T2uClient *client, const T2uTexts &texts, T2uPorts *ports, int mode);
int sdk_t2u_tryT2uConnect(T2uClient *client, const T2uTexts &texts, T2uPorts *ports);

// The local port counters of the forwarded services and the number of ports
// a rule tries before it gives up.
struct T2uPortCounters {
  std::atomic<int> http{8080};
  std::atomic<int> rtsp{5554};
  std::atomic<int> media{7070};
  std::atomic<int> sdkMap{6060};
  std::atomic<int> httpMap{4443};
  int attempts = 64;
};
T2uPortCounters &SDK_T2U_Counters();

// Takes the next free local port above `counter` (bound on 127.0.0.1 only:
// the forwarded device services are for this phone, not its network) and
// asks the library to forward it. The port, or -2 refused, -1 no port
// within the attempts.
int SDK_T2U_AddRule(LibcloudClient *client, const char *serial, const char *service,
                    std::atomic<int> &counter);

// The race of hole punching (mode 1) against the relay (mode 2). 0 with the
// winning mode, its ports and its tunnel client (the caller owns it and
// destroys it with sdk_t2u_destroy), or -1. A hole-punching tunnel that
// connects after a relay win goes to `late` (when given and with the
// two-mode flag) which then owns it; other late tunnels are destroyed.
using T2uLateTunnel = std::function<void(T2uClient *client, const T2uPorts &ports)>;
int TryT2UConnectWithTwoMode(int twoMode, int waitSeconds, const T2uTexts &texts, int *mode,
                             T2uPorts *ports, T2uClient **winner, T2uLateTunnel late = nullptr);

// 32 lower-case hexadecimal digits and a NUL (33 bytes).
void MD5_HexDigest(const uint8_t *data, uint32_t len, char out[33]);

// The STUN form that answered the public-address query last, for the whole
// process: -1 not yet known, 0 the first form (server port 3478), 1 the
// second (server port 4000).
std::atomic<int> &SDK_T2U_StunVersion();
// The phone's public address as the STUN server ("host" or "host:port")
// sees it: 0 with the dotted text and the port; -1 for a missing server or
// output, -2 when every STUN form failed. A form not yet known tries the
// second form, then the first.
int SDK_T2U_GetPublicIP(const char *server, char addr[20], int *port);

}  // namespace vextal::t2u
