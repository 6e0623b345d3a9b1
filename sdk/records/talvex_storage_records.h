// Records of the storage family: disks, storage containers, disk health,
// RAID, quotas and storage strategies.
//
// Fixed layout shared with C callers in natural alignment; the sizes the
// flat interface's buffers are checked against are asserted below. BOOL
// fields are one byte holding 1 or 0.
#pragma once

#include <stddef.h>
#include <stdint.h>

// ---- disks and storage containers -------------------------------------------------

// One disk of the local or the RAID disk list.
struct tagstTALVEXHDDInfo {
  uint32_t udwID;
  uint32_t udwType;
  uint32_t udwWorkMode;
  uint32_t udwTotalCapacity;
  char szRAIDName[64];
  uint32_t udwStatus;
  char szManufacturer[64];
  char szRes[128];
};
static_assert(sizeof(tagstTALVEXHDDInfo) == 276);

#define TALVEX_MAX_HDD_NUM 32
struct tagstTALVEXHDDInfoList {
  uint32_t udwNum;
  tagstTALVEXHDDInfo astHDDInfo[TALVEX_MAX_HDD_NUM];
  char szRes[128];
};
static_assert(sizeof(tagstTALVEXHDDInfoList) == 8964);

// A container of the disk-like kinds (local disks, SD cards, arrays,
// extension cabinets).
struct tagstTALVEXContainerInfo {
  uint32_t udwID;
  uint32_t udwRemainCapacity;
  uint32_t udwTotalCapacity;
  char szManufacturer[64];
  uint32_t udwStatus;
  uint32_t udwProperty;
  uint32_t udwFormatProgress;
  uint32_t udwGroupID;
  uint32_t udwTemperature;
  char szRes[124];
};
static_assert(sizeof(tagstTALVEXContainerInfo) == 220);

// A container reached by address or path (NAS, eSATA, IP SAN).
struct tagstTALVEXAddrContainerInfo {
  uint32_t udwID;
  uint32_t udwRemainCapacity;
  uint32_t udwTotalCapacity;
  uint32_t udwAddressType;
  char szIPAddress[64];
  char szPath[256];
  uint32_t udwUsageType;
  uint32_t udwStatus;
  uint32_t udwProperty;
  uint32_t udwFormatProgress;
  uint32_t udwGroupID;
  char szRes[128];
};
static_assert(sizeof(tagstTALVEXAddrContainerInfo) == 484);

struct tagstTALVEXStorageContainerInfoList {
  uint32_t udwLocalHDDNum;
  tagstTALVEXContainerInfo astLocalHDD[32];
  uint32_t udwSDNum;
  tagstTALVEXContainerInfo astSD[16];
  uint32_t udwArrayNum;
  tagstTALVEXContainerInfo astArray[16];
  uint32_t udwExtendCabinet1HDDNum;
  tagstTALVEXContainerInfo astExtendCabinet1HDD[32];
  uint32_t udwExtendCabinet2HDDNum;
  tagstTALVEXContainerInfo astExtendCabinet2HDD[32];
  uint32_t udwNASNum;
  tagstTALVEXAddrContainerInfo astNAS[16];
  uint32_t udweSATANum;
  tagstTALVEXAddrContainerInfo asteSATA[4];
  uint32_t udwIPSANNum;  // never more than the entries filled
  tagstTALVEXAddrContainerInfo astIPSAN[4];
  char szRes[256];
};
static_assert(sizeof(tagstTALVEXStorageContainerInfoList) == 40064);

// ---- disk health ---------------------------------------------------------------------

struct tagstTALVEXHDDSmartAttrInfo {
  uint32_t udwAttributeID;
  char szAttributeName[64];
  uint32_t udwStatus;
  uint32_t udwHex;
  uint32_t udwThresh;
  uint32_t udwCurrentValue;
  uint32_t udwWorstValue;
  uint32_t udwActualValue;
  char szRes[128];
};
static_assert(sizeof(tagstTALVEXHDDSmartAttrInfo) == 220);

#define TALVEX_MAX_SMART_ATTR_NUM 128
struct tagstTALVEXHDDSmartInfo {
  uint32_t udwContainerID;  // in: the disk asked about
  char szManufacturer[64];
  uint32_t udwTemperature;
  char szDeviceModel[64];
  uint32_t udwUsedDays;
  uint32_t udwHealthAssessment;
  char szFirmware[64];
  uint32_t udwAttrNum;
  tagstTALVEXHDDSmartAttrInfo astAttr[TALVEX_MAX_SMART_ATTR_NUM];
  uint8_t bCheckResult;
  uint32_t udwCheckProgress;
  uint32_t udwCheckStatus;
  uint32_t udwCheckType;
  char szRes[128];
};
static_assert(sizeof(tagstTALVEXHDDSmartInfo) == 28516);

struct tagstTALVEXHDDSmartCheckCfg {
  uint32_t udwContainerID;
  uint32_t udwCheckType;
  char szRes[128];
};
static_assert(sizeof(tagstTALVEXHDDSmartCheckCfg) == 136);

// ---- RAID ------------------------------------------------------------------------------

struct tagstTALVEXRAIDStatus {
  uint8_t bEnabled;
  char szRes[128];
};
static_assert(sizeof(tagstTALVEXRAIDStatus) == 129);

// ---- quotas and storage strategies -----------------------------------------------------

// The most channels one quota list or one quota setting holds.
#define TALVEX_MAX_QUOTA_CHL_NUM 256

// One quota applied to several channels.
struct tagstTALVEXDiskQuotaCfg {
  uint32_t udwRecordQuota;
  uint32_t udwPictureQuota;
  uint32_t udwGroupID;
  uint32_t udwChlNum;  // channel IDs sent: at most TALVEX_MAX_QUOTA_CHL_NUM
  uint32_t audwChannels[TALVEX_MAX_QUOTA_CHL_NUM];
};

struct tagstTALVEXChlQuotaInfo {
  uint32_t udwChannelID;
  char szChannelName[64];
  char szDeviceName[64];
  uint32_t udwRecordQuota;
  uint32_t udwPictureQuota;
  uint32_t udwGroupID;
  uint32_t udwOrgID;
};
static_assert(sizeof(tagstTALVEXChlQuotaInfo) == 148);

struct tagstTALVEXDiskQuotaList {
  uint32_t udwNum;  // never more than TALVEX_MAX_QUOTA_CHL_NUM
  tagstTALVEXChlQuotaInfo astQuotas[TALVEX_MAX_QUOTA_CHL_NUM];
};

// Quota of one channel: the unit of the capacities, the space used by
// recordings, pictures, AI pictures, in all, the total; the three quotas,
// the storage group and the group's total capacity.
struct tagstTALVEXChlStorageQuotaInfo {
  int32_t dwStoreCapacityUnit;
  int32_t dwRecordUsedCapability;
  int32_t dwPictureUsedCapability;
  int32_t dwAIPictureUsedCapacity;
  int32_t dwUsedCapacity;
  int32_t dwTotalCapability;
  int32_t dwRecordQuota;
  int32_t dwPictureQuota;
  int32_t dwAIPictureQuota;
  int32_t dwGroupID;
  int32_t dwGroupTotalCapability;
  char szRes[256];
};
static_assert(sizeof(tagstTALVEXChlStorageQuotaInfo) == 300);

struct tagstTALVEXRecordStoreStrategy {
  uint8_t bStoreEnabled;
  int32_t dwFullStrategy;
  int32_t dwPlanStreamType;
  int32_t dwManualStreamType;
  int32_t dwEventStreamType;
  char szRes[256];
};
static_assert(sizeof(tagstTALVEXRecordStoreStrategy) == 276);

struct tagstTALVEXPictureStoreStrategy {
  int32_t dwStoreMode;
  int32_t dwFullStrategy;
};
static_assert(sizeof(tagstTALVEXPictureStoreStrategy) == 8);

struct tagstTALVEXChlStorageStrategy {
  int32_t dwStoreResource;
  tagstTALVEXRecordStoreStrategy stRecordStrategy;
  tagstTALVEXPictureStoreStrategy stPictureStrategy;
  char szRes1[256];
  tagstTALVEXPictureStoreStrategy stAIPictureStrategy;
  char szRes[768];
};
static_assert(sizeof(tagstTALVEXChlStorageStrategy) == 1320);
