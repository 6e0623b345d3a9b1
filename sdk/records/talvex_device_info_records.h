// Records the ZEZE device object converts for the flat interface: the
// device's identity texts, the manual-alarm state of the output switches,
// and the disks of every storage container kind.
#pragma once

#include <stddef.h>
#include <stdint.h>

#include "sdk/records/talvex_io_records.h"

// The record of TALVEX_GET_DEVICECFG. The caller zeroes it; only the texts
// are written, each cut so that its last byte stays as the caller left it.
struct tagTALVEXDeviceCfg {
  char szDeviceModel[64];
  char szSerialNumber[32];
  uint8_t byRes1[32];
  char szFirmwareVersion[64];
  char szMACAddress[64];  // filled from the network interfaces of ONVIF devices only
  char szDeviceName[64];
  char szManufacturer[64];
  uint8_t byRes2[384];
};

// The manual-alarm state of the output switches, entries as the IO family
// fills them (ID, the channel the ID names, 1 while in manual alarm).
struct tagTALVEXAlarmOutputStatusList {
  int32_t dwSize;
  tagstTALVEXManualAlarmStatus astStatus[64];
  uint8_t byRes[128];
};

#define TALVEX_MAX_DISK_NUM 256

// One disk-like container: the kind it belongs to as its cabinet (0 local
// disks, 1 SD cards, 2 arrays, 3 and 4 the extension cabinets, 5 NAS,
// 6 eSATA, 7 IP SAN), its ID as the slot, capacities as the device counts
// them, its status code and its manufacturer.
struct tagTALVEXDiskInfo {
  int32_t dwCabinetIndex;
  int32_t dwSlotIndex;
  int32_t dwTotalCapacity;
  int32_t dwUsedCapacity;
  int32_t dwStatus;
  char szManufacturer[32];
};

struct tagTALVEXDiskInfoList {
  int32_t dwSize;  // entries filled
  tagTALVEXDiskInfo astDisks[TALVEX_MAX_DISK_NUM];
};

#ifdef __cplusplus
static_assert(sizeof(tagTALVEXDeviceCfg) == 768, "device information record size");
static_assert(offsetof(tagTALVEXDeviceCfg, szFirmwareVersion) == 128, "firmware version offset");
static_assert(sizeof(tagTALVEXAlarmOutputStatusList) == 900, "alarm output status list size");
static_assert(sizeof(tagTALVEXDiskInfo) == 52, "disk record size");
static_assert(sizeof(tagTALVEXDiskInfoList) == 13316, "disk list record size");
#endif
