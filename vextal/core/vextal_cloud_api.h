// Cloud login: a device registered with the maker's cloud service, reached
// on its local network, through its forwarded ports or through a tunnel
// that ends on this phone at 127.0.0.1.
#pragma once

#include <stdint.h>

#include "vextal/base/vextal_sdk_api.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef struct tagVEXTALCloudLoginInfo {
  char szAccount[64];
  char szAccountPassword[64];  // lowered in place before use
  char szDeviceName[64];
  char szServer[64];
  int32_t lTunnelWait;  // seconds; 0 means 20
  int32_t lShare;       // 1 own device, 0 shared with the account
} tagVEXTALCloudLoginInfo;

struct tagVEXTALDevLoginCBInfo {
  int32_t lpUserID;
  char szName[260];
  char szDevIP[64];
  uint32_t dwDevPort;
  uint8_t byRes[256];
};

int32_t VEXTAL_LoginCloud(tagVEXTALCloudLoginInfo *pstInfo, tagVEXTALDeviceInfo *pstDevInfo);
int VEXTAL_GetPublicIp(char *pcAddr);
void VEXTAL_SetStunAddress(const char *pcAddr);

#ifdef __cplusplus
}
#endif
