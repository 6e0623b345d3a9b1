// Records of the cloud account login, the cloud device list, the cloud
// device login and the switch-over callback.
//
// Fixed layout shared with C callers in natural alignment.
#pragma once

#include <stdint.h>

// TALVEX_LoginCloud_V30. The caller zeroes it; at most 63, 63 and 127
// characters of the texts are used.
struct tagTALVEXCloudLoginInfo {
  char szCloudSrvUrl[64];
  char szUserName[64];
  char szPassword[128];
  uint8_t bNoAccount;         // no-account login (empty user: the preset one)
  uint8_t bPasswdDigest;      // send the password's digest
  uint8_t bSkipAccountLogin;  // record the account without a login request
  uint8_t byRes[256];
};

// What TALVEX_LoginCloudDevice_V30 and the cloud types of TALVEX_LoginV2
// read through pstCloudInfo.
struct tagTALVEXCloudDevLoginInfo {
  char szDevName[260];     // the device's name in the cloud account
  char szDevPassword[64];  // may be empty for a device with a dynamic password
  int32_t dwRes0;
  // 1 direct first, then hole punching racing relay; 2 hole punching only;
  // 3 relay only; any other value direct first, then automatic.
  int32_t dwConnectMode;
  int32_t dwLoginProto;  // 0 ONVIF, 1 ZEZE
  uint8_t byRes[252];
};

// One device of a cloud account (TALVEX_FindNextCloudDevInfoEx).
struct tagTALVEXCloudDevInfo {
  char szDevIP[16];
  char szDevUserName[260];
  char szDevName[260];
  char szDevModel[64];
  char szDevSN[64];
  int32_t dwOrgID;
  int32_t dwDevPort;
  int32_t dwRes1;
  char szRes1[260];
  int32_t dwDevType;
  uint8_t bOnline;
  uint8_t bRes2;
  int32_t dwRes2;
  char szRes2[260];
  int32_t dwConnMode;
  int32_t dwDistributeFlag;
  int32_t dwRes3;
  uint8_t byRes[120];
};

// Handed to the switch-over callback when a cloud device got a second,
// hole-punched login.
struct tagTALVEXDevLoginCBInfo {
  void *lpUserID;  // the new login handle
  char szName[260];
  char szDevIP[64];
  int32_t dwDevPort;
  uint8_t byRes[256];
};

static_assert(sizeof(struct tagTALVEXCloudLoginInfo) == 515, "cloud login record size");
static_assert(sizeof(struct tagTALVEXCloudDevLoginInfo) == 588, "cloud device login record size");
static_assert(sizeof(struct tagTALVEXCloudDevInfo) == 1340, "cloud device record size");
static_assert(sizeof(struct tagTALVEXDevLoginCBInfo) == 592, "switch-over record size");
