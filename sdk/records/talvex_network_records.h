// Records of the ZEZE network family that the flat interface hands out:
// cloud access, the CDN and the VPN client.
//
// Fixed layout shared with C callers in natural alignment.
#pragma once

#include <stdint.h>

typedef struct tagstTALVEXCloudInfo {
  uint8_t bEnabled;
  uint32_t udwType;
  uint32_t udwConStatus;
  char szDomain[64];
  char szDeviceName[64];
  char szUserName[64];
  char szPasswd[64];
  uint32_t udwErrorCode;
  char szRegisterCode[64];
  char szRandomCode[32];
  uint32_t udwRegisterStatus;
  char szActiveCode[64];
  char szRedirectServer[128];
} tagstTALVEXCloudInfo;

typedef struct tagstTALVEXDevManageInfo {
  char szSerialNum[64];
  char szActiveCode[64];
} tagstTALVEXDevManageInfo;

typedef struct tagstTALVEXCDNSrvInfo {
  uint32_t udwState;
  float fSurplusFlux;
  char szServerDomain[256];
} tagstTALVEXCDNSrvInfo;

typedef struct tagstTALVEXCDNRuleInfo {
  uint8_t bEnabled;
  uint32_t udwProtocolType;
} tagstTALVEXCDNRuleInfo;

typedef struct tagstTALVEXCDNChnInfo {
  uint32_t udwID;
  uint32_t udwStreamType;
  char szStreamURL[260];
} tagstTALVEXCDNChnInfo;

// The VPN client; the PIN is clear text here and goes out encrypted.
typedef struct tagstTALVEXVPNClientInfo {
  uint32_t udwEnabled;
  uint32_t udwCompatibilityMode;
  uint32_t udwAuthEnabled;
  uint32_t udwEncryptEnabled;
  uint32_t udwInterface;
  char szLoginName[64];
  char szPIN[256];
  uint32_t udwAddressType;
  char szAddress[64];
  uint32_t udwPort;
  uint32_t udwUNPSuccessd;
  char szUNPShareIPAddr[64];
  char szUNPShareMask[64];
  char szUNPShareWayAddr[64];
} tagstTALVEXVPNClientInfo;
