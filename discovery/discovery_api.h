// The discovery library's flat interface: one engine per process that probes
// the LAN with WS-Discovery (and the maker's extension probe) and reports
// every device that answers through the discovery callback.
#pragma once

#include <stdint.h>

#include "discovery/discovery_dev_info.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef void (*fDiscoveryCallBack)(struct tagDiscoveryDevInfo *pstDevInfo, void *pUserData);
typedef void (*fDiscoveryLogCallBack)(int level, int number, int module, const char *file, int line,
                                      const char *function, const char *message);

// 0 once the engine runs; -1 when no port of 3705..3804 (LocalPorts) binds or its
// receive thread cannot start (the engine is then not kept).
int Discovery_Init(void);
// Stops the receive thread (waiting for it and for a running probe) and
// destroys the engine.
void Discovery_Cleanup(void);
// Begin and end are IPv4 addresses in host byte order: 0 and 0 probe every
// local network, x and x the one address, otherwise the range. -1 without an
// engine or when nothing could be sent.
int Discovery_Probe(uint32_t dwBegin, uint32_t dwEnd);
// -1 without an engine; a null callback stops the delivery of records.
int Discovery_SetDiscoveryCallBack(fDiscoveryCallBack pfnCallBack, void *pUserData);
// Stores the log hook; the engine's own lines go to the SDK log writer.
int Discovery_SetLogCallBack(fDiscoveryLogCallBack pfnLog);
int32_t Discovery_GetOpenFileLimit(void);

#ifdef __cplusplus
}

#include <string>

namespace discovery {

struct ExtensionRequest;

// Sends one message of a packet kind (0 Probe, 1 SetDeviceAddrReq, 2
// SetDefaultPasswdReq, 3 SetDefaultCfgReq, 4 CorvaneProbe) to the endpoint
// "soap.udp://<dotted address>:<port>" from the engine's socket, with the
// current MessageID. -1 without an engine, for another kind or when nothing
// was sent. No probe mode sends kinds 1 to 3: they exist for the maker's
// device set-up over discovery.
int SendSoapPacket(const std::string &strEndpoint, int kind, const ExtensionRequest *request);
// Opens the pending address request for a device serial number (an empty
// one closes it); a SetDeviceAddrRsp for that serial number settles it.
int SetPendingDeviceAddr(const std::string &strSerialNo);
// Whether the pending request was answered, and its outcome.
bool PendingDeviceAddrResult(int32_t &dwResult);

// The engine's local UDP port (0 without an engine).
uint16_t LocalPort();
// The devices' discovery port, 3702; tests move it to reach a responder.
uint16_t &PeerPort();
// The local ports the engine tries in turn, 3705 to 3804; tests move them to
// ports they hold themselves, so that no other program on the host decides
// whether a port binds.
struct LocalPortRange {
  uint16_t first;
  uint16_t last;
};
LocalPortRange &LocalPorts();
}  // namespace discovery
#endif
