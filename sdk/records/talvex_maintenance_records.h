// Records of the device maintenance calls: the names the flat interface
// gives to the families' records, and the device's management identity.
#pragma once

#include <stdint.h>

#include "sdk/records/talvex_io_records.h"
#include "sdk/records/talvex_netif_records.h"
#include "sdk/records/talvex_network_records.h"
#include "sdk/records/talvex_org_records.h"
#include "sdk/records/talvex_security_records.h"
#include "sdk/records/talvex_system_config_records.h"

typedef tagTALVEXUserRightInfo tagTALVEXUserRightList;
typedef tagTALVEXUpgradeAvailability tagTALVEXUpgradeInfo;
typedef tagTALVEXUpgradeRequest tagTALVEXUpgradeChlInfo;
typedef tagstTALVEXInputSwitchInfo tagTALVEXInputSwitchInfo;
typedef tagstTALVEXNetworkDiagInfo tagTALVEXNetworkDiag;
typedef tagstTALVEXCloudInfo tagTALVEXMyCloudInfo;
typedef tagstTALVEXOrgChnShortInfo tagTALVEXOrgChnShortInfo;

// The bytes TALVEX_UpgradeDeviceChl writes to pszTaskNo at most, NUL included.
#define TALVEX_UPGRADE_TASK_NO_LEN 32

// The serial number and the activation code, each at most 63 characters.
struct tagTALVEXDevManageInfo {
  char szSerialNumber[64];
  char szActivationCode[64];
};

#ifdef __cplusplus
static_assert(sizeof(tagTALVEXDevManageInfo) == 128, "device management record size");
#endif
