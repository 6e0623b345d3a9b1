// Records of the servers a ZEZE device works with: its master and slave
// (hot standby) configuration, a channel's data servers and the management
// platforms it registers with.
//
// Fixed layout shared with C callers in natural alignment.
#pragma once

#include <stdint.h>

#define TALVEX_MAX_DATA_SERVER 4
#define TALVEX_MAX_MANAGER_SERVER 4

typedef struct tagstTALVEXMasterSlaveAddr {
  uint32_t udwAddressType;
  char szAddress[64];
  uint8_t byRes[256];
} tagstTALVEXMasterSlaveAddr;

typedef struct tagstTALVEXHotStandbyParam {
  uint32_t udwVirtualRouterID;
  char szVirtualNETMask[64];
  uint32_t udwCleanupFlag;
  tagstTALVEXMasterSlaveAddr stMasterAddress;
  tagstTALVEXMasterSlaveAddr stBackupAddress;
  tagstTALVEXMasterSlaveAddr stVirtualAddress;
  uint8_t byRes[256];
} tagstTALVEXHotStandbyParam;

typedef struct tagstTALVEXMasterSlaveCfg {
  uint32_t udwMode;
  uint32_t udwStatus;
  tagstTALVEXMasterSlaveAddr stAddress;
  uint32_t udwHotStandbyMode;
  tagstTALVEXHotStandbyParam stHotStandbyParam;
  uint32_t udwOldHotStandbyMode;
} tagstTALVEXMasterSlaveCfg;

// One data server; the PIN (clear text, sent encrypted) goes out only when
// bPINFlag is 1.
typedef struct tagstTALVEXDataServerInfo {
  uint32_t udwIndex;
  uint8_t bEnabled;
  uint32_t udwProtocol;
  char szCameraID[128];
  char szTollgateID[128];
  char szAddress[32];
  uint32_t udwPort;
  char szDrivewayID[64];
  char szDirectionID[64];
  char szDeviceID[64];
  char szAreaId[64];
  char szUserName[132];
  uint8_t bPINFlag;
  char szPIN[128];
} tagstTALVEXDataServerInfo;

typedef struct tagstTALVEXIntelligentServerInfo {
  uint32_t udwNum;
  tagstTALVEXDataServerInfo astServers[TALVEX_MAX_DATA_SERVER];
  uint8_t byRes[128];
} tagstTALVEXIntelligentServerInfo;

// One management platform; RegPassword is clear text here and goes out
// encrypted.
typedef struct tagstTALVEXManagerServerInfo {
  uint32_t udwIndex;
  uint32_t udwMngProtocol;
  char szDeviceID[64];
  char szServerID[64];
  char szDeviceName[64];
  char szRegPassword[32];
  char szVideoChlID[64];
  char szAudioChlID[64];
  uint32_t udwExpire;
  char szAddress[64];
  uint32_t udwPort;
  uint8_t byRes[256];
} tagstTALVEXManagerServerInfo;

typedef struct tagstTALVEXManagerServerCfg {
  uint32_t udwNum;
  tagstTALVEXManagerServerInfo astServers[TALVEX_MAX_MANAGER_SERVER];
  uint8_t byRes[128];
} tagstTALVEXManagerServerCfg;
