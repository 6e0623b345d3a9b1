// Records of the ZEZE system family that the flat interface hands out: the
// integration SDKs of a device, its running state, a channel's visible range
// and the channels of an organisation.
//
// Fixed layout shared with C callers in natural alignment.
#pragma once

#include <stdint.h>

typedef struct tagTALVEXSDKInfo {
  char szType[64];
  char szVersion[64];
} tagTALVEXSDKInfo;

typedef struct tagTALVEXNetInterfaceRunInfo {
  char szName[32];
  uint32_t udwInboundRate;
  uint32_t udwOutboundRate;
  uint8_t byRes[256];
} tagTALVEXNetInterfaceRunInfo;

#define TALVEX_MAX_NET_INTERFACE_RUN 8

typedef struct tagTALVEXDevRunInfo {
  uint32_t udwRuntime;
  uint32_t udwCPUUsage;
  uint32_t udwMemUsage;
  uint32_t udwNetInterfaceNum;  // entries filled below
  tagTALVEXNetInterfaceRunInfo astNetInterfaceList[TALVEX_MAX_NET_INTERFACE_RUN];
} tagTALVEXDevRunInfo;

typedef struct tagTALVEXVisibleRangeInfo {
  double dbAzimuthHorizontal;
  double dbAzimuthVertical;
  double dbInclinationHorizontal;
  double dbAngelHorizontal;
  double dbAngelVertical;
  double dbDistance;
  double dbInstallationHeight;
  uint8_t byRes[248];
} tagTALVEXVisibleRangeInfo;

typedef struct tagstTALVEXOrgChnInfo {
  int32_t dwOrgID;
  int32_t dwChlID;
  char szChlName[256];
  int32_t dwChlIndex;
  int32_t dwChlType;
  int32_t dwStatus;
  int32_t dwDevID;
  char szDevName[256];
  uint8_t byRes[128];
} tagstTALVEXOrgChnInfo;

static_assert(sizeof(tagTALVEXSDKInfo) == 128, "SDK information record layout");
static_assert(sizeof(tagTALVEXNetInterfaceRunInfo) == 296, "interface run record layout");
static_assert(sizeof(tagTALVEXDevRunInfo) == 16 + 8 * 296, "run information record layout");
// TALVEX_GET_VISIBLE_RANGE_INFO / TALVEX_SET_VISIBLE_RANGE_INFO refuse a
// buffer below this size.
static_assert(sizeof(tagTALVEXVisibleRangeInfo) == 304, "visible range record layout");
static_assert(sizeof(tagstTALVEXOrgChnInfo) == 664, "organisation channel record layout");
