// The NAT-traversal library: the traversal core (a context that keeps two
// STUN-mapped UDP sockets, answers the cloud server's tunnel requests,
// punches a hole to the device and holds the tunnel session) and the
// NAT-traversal client on top of it. Exported as C: the cloud SDK's tunnel
// binding and the second device SDK call these directly, and read the
// client record's device count, device entries and traversal context.
#pragma once

#include <pthread.h>
#include <stdint.h>

#include "cloud/stun/stun_api.h"
#include "cloud/t2u/t2u.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef struct LibcloudContext LibcloudContext;

typedef void (*LibcloudLogCallBack)(int level, const char *line);
typedef int (*LibcloudStunInfoCallBack)(void *user, LibcloudContext *context);
// After a punch: all present on success; both addresses NULL and both ports
// 0 on failure.
typedef int (*LibcloudStunOpenedCallBack)(void *user, const char *peerId, const char *localAddr,
                                          int localPort, const char *peerAddr, int peerPort,
                                          const char *op);
typedef void (*NetLostCallBackFunc)(void *user, int kind, long long count, const char *text);

// The single tunnel-session slot of a context.
typedef struct LibcloudT2UInfo {
  char sessionId[64];  // empty: free
  t2u_context *context;
  int sock;  // 0 in a new context, -1 after a close
} LibcloudT2UInfo;

struct LibcloudContext {
  int natType;
  char publicAddr[64];
  char publicAddr2[64];
  int probedPort;
  int probedPort2;
  char stunVersion[4];  // "1.0": the private STUN dialect
  LibcloudT2UInfo t2uInfo;
  long long lastRetransCount;
  LibcloudStunInfoCallBack stunInfoCallBack;
  void *stunInfoUser;
  LibcloudStunOpenedCallBack stunOpenedCallBack;
  void *pStunTunnelOpenedCallInfo;
  NetLostCallBackFunc netLostCallBack;
  void *netLostUser;
  int quit;  // atomic
  pthread_cond_t punchDoneCond;
  pthread_mutex_t punchDoneMutex;  // also guards the punching fields below
  pthread_t keepAliveThread;
  int keepAliveRunning;
  pthread_t natTypeThread;
  int natTypeRunning;
  char punchingSessionId[64];
  pthread_t punchingThread;
  int punchingRunning;
};

int Libcloud_SetLogCallBack(LibcloudLogCallBack callback);
LibcloudLogCallBack Libcloud_GetLogCallBack(int level);
int Libcloud_SetSleepTime(int seconds);
int Libcloud_SetNATType(int natType);
int Libcloud_GetNATTypeV1(const char *server);
int Libcloud_GetNATType(const char *server);
int Libcloud_SetT2UPayLoad(int size);
const char *Libcloud_GetDefaultRequestUrl(void);

LibcloudContext *Libcloud_CreateCloud(void);
int Libcloud_SetStunInfoCallBack(LibcloudContext *context, void *user,
                                 LibcloudStunInfoCallBack callback);
int Libcloud_SetStunOpenedCallBack(LibcloudContext *context, void *user,
                                   LibcloudStunOpenedCallBack callback);
int Libcloud_SetNetLostCallBack(LibcloudContext *context, void *user, NetLostCallBackFunc callback);
int Libcloud_StartCloud(LibcloudContext *context, const char *server, int probe);
int CleanUpCloud(LibcloudContext *context);

int Libcloud_BeginT2USession(LibcloudContext *context, const char *sessionId, const char *localAddr,
                             int localPort, const char *peerAddr, int peerPort);
int Libcloud_AddT2URule(LibcloudContext *context, const char *sessionId, int mode,
                        const char *service, const char *addr, int port);
int Libcloud_CloseT2USession(LibcloudContext *context, const char *sessionId);

// The punch and the detect burst (used by the keep-alive thread).
int Libcloud_ConnectToTunnelPeer(LibcloudContext *context, const char *callId,
                                 const char *localAddr, int localPort, const char *peerAddr,
                                 int peerPort, const char *op);
int Libcloud_StartUdpForward(const char *srcAddr, int srcPort, const char *dstAddr, int dstPort,
                             int length, int count, int pauseMs);

// ---- NAT-traversal client ----

typedef struct LibcloudClientInfo {
  char userName[64];
  char password[64];
  char serverUrl[64];
  char deviceName[64];
  char serialNumber[64];
  char stunServer[64];
} LibcloudClientInfo;

typedef struct LibcloudDeviceEntry {
  char serialNumber[64];
  char deviceName[64];
  char callId[64];
  char retryCallId[64];
  char tunnelMode[32];
} LibcloudDeviceEntry;

typedef int (*LibcloudTunnelConnectedCallBack)(void *user, const char *callId,
                                               const char *tunnelMode);

enum { LIBCLOUD_MAX_DEVICES = 1 };

typedef struct LibcloudClient {
  char userName[64];
  char password[64];
  int deviceCount;
  LibcloudDeviceEntry devices[LIBCLOUD_MAX_DEVICES];
  LibcloudContext *context;
  pthread_cond_t portsReadyCond;
  pthread_mutex_t portsReadyMutex;
  pthread_mutex_t sessionMutex;
  int natType;
  char publicAddr[64];
  char publicAddr2[64];
  int probedPort;
  int probedPort2;
  char stunServer[64];
  char serverUrl[64];
  LibcloudTunnelConnectedCallBack tunnelConnectedCallBack;
  void *tunnelConnectedUser;
  pthread_t keepAliveThread;
  int keepAliveRunning;
  int quit;  // atomic
  int stunRequested;
  int turnRetried;
  int connectMode;  // 0 STUN then relay, 1 STUN only, 2 relay
} LibcloudClient;

LibcloudClient *Libcloud_CreateClientV3(const LibcloudClientInfo *info);
int Libcloud_DeleteClient(LibcloudClient *client);
int Libcloud_SetClientTunnelConnectedCallBack(LibcloudClient *client, void *user,
                                              LibcloudTunnelConnectedCallBack callback);
int Libcloud_ClientTryConnectDeviceViaTennelV6(LibcloudClient *client, const char *serialNumber,
                                               int connectMode, const char *stunVersion);
int Libcloud_ClientTryConnectDeviceViaTennelV5(LibcloudClient *client, const char *serialNumber,
                                               int connectMode, const char *stunServer,
                                               const char *stunVersion);
int Libcloud_ClientTryConnectDeviceViaTennel2_BeginNewT2UPair(LibcloudClient *client);
int Libcloud_ClientTryConnectDeviceViaTennel2_BeginNewT2UPairV2(LibcloudClient *client,
                                                                const char *stunVersion);
int Libcloud_ClientPostStunReq2V5(LibcloudClient *client, const char *serialNumber, int unused,
                                  int requestType, const char *op);
int Libcloud_ClientPostStunReq2V4(LibcloudClient *client, const char *serialNumber, int unused,
                                  int requestType, const char *op);
int Libcloud_ClientPostStunReq2(LibcloudClient *client, const char *serialNumber, int unused,
                                int requestType, const char *op);

// The traversal core's callbacks installed by the client.
int ClientStunInfoChanged(void *client, LibcloudContext *context);
int ClientStunOpened(void *client, const char *peerId, const char *localAddr, int localPort,
                     const char *peerAddr, int peerPort, const char *op);

#ifdef __cplusplus
}
#endif
