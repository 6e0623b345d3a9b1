// Records of the ZEZE network family for the wired setup: interface
// capability, interfaces with their addresses, service ports and DNS.
//
// Fixed layout shared with C callers in natural alignment; the reserved
// tails keep each record at the size callers allocate.
#pragma once

#include <stdint.h>

typedef struct TALVEX_NIC_CAP_INFO_S {
  uint32_t udwWorkModeNum;
  uint32_t audwWorkModeList[8];
  uint32_t udwNICNum;
  uint32_t udwPortWorkModeNum;
  uint32_t audwPortWorkModeList[8];
  uint8_t szReserved[576];
} TALVEX_NIC_CAP_INFO_S;
static_assert(sizeof(TALVEX_NIC_CAP_INFO_S) == 652, "network card capability record size");

typedef struct tagstTALVEXIPv4AddressInfo {
  char szAddress[64];
  char szNetmask[64];
  char szGateway[64];
} tagstTALVEXIPv4AddressInfo;

typedef struct tagstTALVEXIPv6AddressInfo {
  uint32_t udwPrefixLength;
  char szAddress[64];
  char szGateway[64];
} tagstTALVEXIPv6AddressInfo;

typedef struct tagstTALVEXNetworkCardInfo {
  uint32_t udwID;
  char szName[256];
  uint32_t udwWorkMode;
  uint8_t bIsInnerNIC;
  char szInnerNICIPAddress[64];
  char szInnerNICNetmask[64];
  char szInnerNICName[256];
  uint32_t udwMTU;
  char szMAC[48];
  uint32_t udwNegotiationMode;
  uint32_t udwIPv4GetType;
  char szPPPoELoginName[64];
  char szPPPoEPIN[128];
  uint32_t udwIPv4AddressNum;
  tagstTALVEXIPv4AddressInfo astIPv4Addresses[8];
  uint32_t udwIPv6GetType;
  uint32_t udwIPv6AddressNum;
  tagstTALVEXIPv6AddressInfo astIPv6Addresses[8];
  uint8_t szReserved[144];
} tagstTALVEXNetworkCardInfo;
static_assert(sizeof(tagstTALVEXNetworkCardInfo) == 3652, "network card record size");

typedef struct tagstTALVEXNetworkCardList {
  uint32_t udwNum;  // the device's number, which may exceed the array
  uint32_t udwDefaultRouteNIC;
  uint32_t udwWorkMode;
  tagstTALVEXNetworkCardInfo astCards[8];
} tagstTALVEXNetworkCardList;
static_assert(sizeof(tagstTALVEXNetworkCardList) == 29228, "network card list record size");

typedef struct tagstTALVEXNetworkPorts {
  uint32_t udwHTTPPort;
  uint32_t udwHTTPSPort;
  uint32_t udwRTSPPort;
  uint8_t szReserved[64];
} tagstTALVEXNetworkPorts;
static_assert(sizeof(tagstTALVEXNetworkPorts) == 76, "network ports record size");

typedef struct tagstTALVEXDNSInfo {
  uint32_t udwAddressType;
  char szIPAddress[64];
  char szIPv6Address[64];
} tagstTALVEXDNSInfo;

typedef struct tagstTALVEXDNSList {
  uint32_t udwNum;  // the device's number, which may exceed the array
  tagstTALVEXDNSInfo astServers[2];
  uint8_t szReserved[384];
} tagstTALVEXDNSList;
static_assert(sizeof(tagstTALVEXDNSList) == 652, "DNS list record size");

// What the device spends on live view, replay/download and keeps free.
typedef struct tagstTALVEXNetworkBandWidth {
  uint32_t udwTotalInput;  // the sum of the three inputs
  uint32_t udwLiveInput;
  uint32_t udwReplayInput;
  uint32_t udwFreeInput;
  uint32_t udwTotalOutput;  // the sum of the three outputs
  uint32_t udwLiveOutput;
  uint32_t udwReplayOutput;
  uint32_t udwFreeOutput;
  int32_t dwCurrentStreamNum;
  int32_t dwTotalStreamNum;
} tagstTALVEXNetworkBandWidth;

typedef struct tagstTALVEXWifiSnifferMacInfo {
  char szMAC[64];
  int16_t wMaxSig;
  char szMaxSigTime[64];
} tagstTALVEXWifiSnifferMacInfo;

typedef struct tagstTALVEXWifiSnifferMacList {
  int32_t dwNums;  // the device's number, which may exceed the array
  tagstTALVEXWifiSnifferMacInfo astMacs[128];
} tagstTALVEXWifiSnifferMacList;

typedef struct tagstTALVEXWiFiLinkStatus {
  uint8_t bConnected;
  char szSSID[64];
  char szIPAddress[64];
  char szNetmask[64];
  char szGateway[64];
  uint32_t udwSignalPercent;
} tagstTALVEXWiFiLinkStatus;

typedef struct tagstTALVEXNetworkDiagInfo {
  uint32_t udwSize;  // packet size
  uint32_t udwNum;   // packet count
  uint32_t udwDuration;
  char szUrl[260];
} tagstTALVEXNetworkDiagInfo;
