// Records of a device's alarm inputs and outputs and of manual alarms.
//
// Fixed layout shared with C callers in natural alignment. A switch is named
// on the device by one ID; on recorders it packs channel x 100 + index.
#pragma once

#include <stdbool.h>
#include <stdint.h>

typedef struct tagstTALVEXInputSwitchInfo {
  int32_t dwChannel;
  int32_t dwIndex;
  char szName[64];
  char szGBID[32];
  int32_t dwRunMode;
  int32_t dwEnabled;
  int32_t dwVideoResID;
  char szReserved[124];
} tagstTALVEXInputSwitchInfo;

// About 240 KB: callers keep it on the heap.
typedef struct tagstTALVEXInputSwitchList {
  int32_t dwNum;
  tagstTALVEXInputSwitchInfo astInputSwitchInfos[1024];
} tagstTALVEXInputSwitchList;

typedef struct tagstTALVEXManualAlarmStatus {
  int32_t dwID;
  int32_t dwChannel;
  int32_t dwStatus;  // 1 while the output is in manual alarm
} tagstTALVEXManualAlarmStatus;

typedef struct tagstTALVEXManualAlarmStatusList {
  int32_t dwNum;
  tagstTALVEXManualAlarmStatus astStatus[64];
  char szReserved[128];
} tagstTALVEXManualAlarmStatusList;

typedef struct tagstTALVEXManualAlarmCfg {
  int32_t dwNum;
  int32_t adwIDs[64];
  int32_t dwAlarmAction;
  char szReserved[128];
} tagstTALVEXManualAlarmCfg;

typedef struct tagTALVEXSwitchOutputAlarmStatus {
  uint32_t udwID;
  int32_t dwAlarmStatus;
  char szReserved[32];
} tagTALVEXSwitchOutputAlarmStatus;

typedef struct tagstTALVEXOutputSwitchInfo {
  int32_t dwID;
  char szReserved[60];
} tagstTALVEXOutputSwitchInfo;

typedef struct tagstTALVEXOutputSwitchList {
  int32_t dwNum;
  tagstTALVEXOutputSwitchInfo *pstOutputSwitches;
} tagstTALVEXOutputSwitchList;

typedef struct tagTALVEXAlarmOutputInfo {
  char szName[64];
  int32_t dwChannel;
  int32_t dwRunMode;
  int32_t dwDuration;  // seconds; the device counts milliseconds
  int32_t dwIndex;
} tagTALVEXAlarmOutputInfo;

typedef struct tagstTALVEXAlarmOutputList {
  int32_t dwNum;
  tagTALVEXAlarmOutputInfo astAlarmOutputs[64];
} tagstTALVEXAlarmOutputList;

typedef struct tagstTALVEXEmergencyBellInfo {
  uint32_t udwID;
  bool bEnabled;
  char szName[128];
  uint32_t udwRegionCode;
  uint32_t udwDistrictCode;
  uint32_t udwAddressCode;
  char szReserved[108];
} tagstTALVEXEmergencyBellInfo;

// udwNum: on input the capacity of pstBells, on output the device's total,
// which may exceed the entries filled.
typedef struct tagstTALVEXEmergencyBellList {
  uint32_t udwNum;
  tagstTALVEXEmergencyBellInfo *pstBells;
} tagstTALVEXEmergencyBellList;

typedef struct tagstTALVEXSerialPortInfo {
  int32_t dwChannelID;
  int32_t dwMode;
  int32_t dwBaudRate;
  int32_t dwDataBit;
  int32_t dwFlowCtrl;
  int32_t dwParity;
  int32_t dwStopBit;
  char szReserved[1024];
} tagstTALVEXSerialPortInfo;

// The caller owns pstPorts; a read fills at most one record.
typedef struct tagstTALVEXSerialPortList {
  int32_t dwNum;
  tagstTALVEXSerialPortInfo *pstPorts;
  char szReserved[512];
} tagstTALVEXSerialPortList;

typedef struct tagstTALVEXSerialData {
  int32_t dwChannelID;
  uint32_t udwDataLen;  // sent as given
  char *pszData;        // NUL-terminated
} tagstTALVEXSerialData;

typedef struct tagstTALVEXSerialAddress {
  int32_t dwAddressType;
  char szIPAddress[64];
  int32_t dwPort;
  char szReserved[512];
} tagstTALVEXSerialAddress;

typedef struct tagstTALVEXSerialTransInfo {
  int32_t dwChannelID;
  bool bEnabled;
  int32_t dwSerialID;
  int32_t dwTransMode;
  tagstTALVEXSerialAddress stLocalAddress;
  tagstTALVEXSerialAddress stPeerAddress;
  char szReserved[1024];
} tagstTALVEXSerialTransInfo;

// The caller owns pstTrans; a read fills at most one record.
typedef struct tagstTALVEXSerialTransList {
  int32_t dwNum;
  tagstTALVEXSerialTransInfo *pstTrans;
} tagstTALVEXSerialTransList;

#ifdef __cplusplus
static_assert(sizeof(tagstTALVEXInputSwitchInfo) == 240, "input switch record size");
static_assert(sizeof(tagstTALVEXInputSwitchList) == 245764, "input switch list record size");
static_assert(sizeof(tagTALVEXAlarmOutputInfo) == 80, "alarm output record size");
static_assert(sizeof(tagstTALVEXAlarmOutputList) == 5124, "alarm output list record size");
static_assert(sizeof(tagstTALVEXManualAlarmStatusList) == 900, "manual alarm status size");
static_assert(sizeof(tagstTALVEXManualAlarmCfg) == 392, "manual alarm record size");
static_assert(sizeof(tagstTALVEXEmergencyBellInfo) == 256, "emergency bell record size");
static_assert(sizeof(tagstTALVEXSerialPortInfo) == 1052, "serial port record size");
static_assert(sizeof(tagstTALVEXSerialPortList) == 528, "serial port list record size");
static_assert(sizeof(tagstTALVEXSerialAddress) == 584, "serial address record size");
static_assert(sizeof(tagstTALVEXSerialTransInfo) == 2208, "serial channel record size");
#endif
