// The cloud SDK's tunnel binding: creates the NAT-traversal client of a
// device connection, waits for its tunnel, adds the local HTTP and RTSP
// listeners and reports their ports through the device's NAT record; and
// wraps the library's STUN queries and settings.
#pragma once

#include <pthread.h>

#include <string>

#include "cloud/libcloud/libcloud.h"
#include "cloud/api/skyhaven_api.h"

class CNetT2U {
 public:
  CNetT2U();
  ~CNetT2U();
  CNetT2U(const CNetT2U &) = delete;
  CNetT2U &operator=(const CNetT2U &) = delete;

  LibcloudClient *m_client = nullptr;
  INT32 m_timeout = 0;
  NetLostCallBackFunc m_netLost = nullptr;
  pthread_mutex_t m_mutex;
  pthread_cond_t m_cond;
  bool m_connected = false;    // under m_mutex
  bool m_rulesFailed = false;  // under m_mutex: the tunnel came up without its listeners
  // The caller's record of the last attempt; written only by that attempt
  // on its own thread, never by a tunnel that comes up late.
  tagSKYHAVENDevNatInfo *m_servedNat = nullptr;
  std::string m_strStunIP;
  bool m_presetAccount = false;
  // The rule ports of the current tunnel (HTTP, RTSP), under m_mutex.
  INT32 m_httpPort = 0;
  INT32 m_rtspPort = 0;
};

// Net modes.
enum { NETT2U_MODE_RELAY = 4, NETT2U_MODE_STUN = 5 };

int NetT2U_TryConnect(CNetT2U *binding, const char *user, const char *password,
                      const char *serialNumber, const char *deviceName, const char *serverUrl,
                      INT32 netMode, INT32 reserved, tagSKYHAVENDevNatInfo *nat);
int T2U_CloudTunnelConnetedCB(void *user, const char *callId, const char *tunnelMode);
// 0 with *counter the rule's port; -2 the call id is no longer the tunnel's
// session; -1 no free port left in the counter's range.
int NetT2U_CallCloudCodeToAddT2U(LibcloudClient *client, const char *callId, int mode,
                                 const char *service, const char *addr, INT32 *counter);
int NetT2U_ProbeLocalPort(int port);
int NetT2U_SetTimeOut(CNetT2U *binding, INT32 seconds);
int NetT2U_ProbeForNATType(CNetT2U *binding, const char *stunServer, INT32 *natType);
int NetT2U_SetNATType(CNetT2U *binding, INT32 natType);
int NetT2U_SetT2UPayLoad(INT32 size);
int NetT2U_GetNatIP(CNetT2U *binding, const char *stunServer, char *addr, INT32 *port);
void setStunIP(CNetT2U *binding, const char *text);
void NetT2U_SetPresetAccountFlag(CNetT2U *binding, bool flag);
void NetT2U_LogCallBack(int level, const char *text);

// Process-wide state, for the tests.
namespace nett2u {
void setNextPorts(int http, int rtsp);
void nextPorts(int *http, int *rtsp);
int stunDialect();  // 1 private, 0 classic
void setStunDialect(int flag);
// The STUN servers' ports of the public-address query (4000 and 3478).
void setStunPorts(int privatePort, int classicPort);
}  // namespace nett2u
