// What the SDK calls of layers above it, wired in when they start: the cloud
// tunnel's payload size and the SOAP login and logout. Each is a hook that
// stays empty until the layer that provides it installs it.
#pragma once

#include <cstdint>

#include "vextal/base/sdk_client.h"

namespace vextal {

struct Neighbours {
  // Libcloud_SetT2UPayLoad of the cloud SDK: 0 stored, -1 refused.
  int (*setT2UPayLoad)(uint32_t size) = nullptr;
  // The SOAP interface layer's login: the user ID or -1 with its code.
  int32_t (*soapLogin)(const char *addr, uint16_t port, const char *user, const char *password,
                       SdkUser *record, tagVEXTALDeviceInfo *info, int *code) = nullptr;
  int (*soapLogout)(SdkUser *record) = nullptr;
  // STUN: the phone's public IPv4 address; 0 with the text, else a failure.
  int (*getPublicIp)(char out[20]) = nullptr;
};

Neighbours &SDK_Neighbours();

// Forgets the cached public address and NAT probe (the network changed).
void SDK_ClearPublicIp();

// The STUN server set by VEXTAL_SetStunAddress (or the built-in one).
void SDK_StunServer(char out[64]);

}  // namespace vextal
