// One device found on the LAN, as the discovery callback receives it. The
// record lives only for the duration of the call; the callee copies what it
// keeps.
#pragma once

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

struct tagDiscoveryDevInfo {
  char szAddress[64];  // sender of the reply, dotted IPv4
  char szModel[64];
  char szSerialNo[64];
  char szMac[64];
  char szName[64];
  char szVersion[64];
  int32_t dwDeviceType;  // 0 when no known type applies
  int32_t dwPort;        // from XAddrs, 80 when none is given
  char szManufacturer[64];
  char szActiveCode[64];
  char szCloudUserName[64];
  uint8_t byReserved[68];
};

#ifdef __cplusplus
}
static_assert(sizeof(tagDiscoveryDevInfo) == 652, "tagDiscoveryDevInfo layout");
#endif
