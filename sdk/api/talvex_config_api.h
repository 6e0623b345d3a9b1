// Flat functions of the device SDK that read a device's capabilities, read
// or write its configuration records by command code, and run one
// maintenance operation each (reboot, time, upgrade, diagnosis, storage,
// cloud service, snapshots, organisation channels, identity).
//
// The caller names the record by its code and hands a buffer with its size;
// a buffer smaller than the code's record fails with 102 before anything
// reaches the device, a code the function does not know fails with -1. A
// set code is as a rule its get code plus one. BOOL functions return TRUE
// (1) or FALSE (0); a failure stores its code as the SDK's last error.
#pragma once

#include <stdint.h>

#include "sdk/records/talvex_device_info_records.h"
#include "sdk/records/talvex_maintenance_records.h"
#include "sdk/records/talvex_org_records.h"
#include "sdk/records/talvex_platform_queries.h"
#include "sdk/records/talvex_system_manage_records.h"
#include "sdk/records/talvex_media_av_records.h"

#ifndef TALVEX_BOOL_DEFINED
#define TALVEX_BOOL_DEFINED
typedef int BOOL;
#endif

#ifdef __cplusplus
extern "C" {
#endif

// *pdwBytesReturned receives 8 for code 3 and 256 for code 10; other codes
// leave it as the caller set it.
BOOL TALVEX_GetDeviceCapability(void *lpUserID, uint32_t dwChannel, uint32_t dwCommand,
                                void *lpOutBuffer, uint32_t dwOutBufferSize,
                                uint32_t *pdwBytesReturned);
// pdwBytesReturned must be set; it is never written.
BOOL TALVEX_GetDevConfig(void *lpUserID, uint32_t dwChannel, uint32_t dwCommand, void *lpOutBuffer,
                         uint32_t dwOutBufferSize, uint32_t *pdwBytesReturned);
BOOL TALVEX_SetDevConfig(void *lpUserID, uint32_t dwChannel, uint32_t dwCommand, void *lpInBuffer,
                         uint32_t dwInBufferSize);

// ---- maintenance ----------------------------------------------------------------
// The device's reboot message, if any, is not returned.
BOOL TALVEX_Reboot(void *lpUserID);
BOOL TALVEX_GetSystemTimeCfg(void *lpUserID, tagTALVEXSystemTimeInfo *pstSystemTimeInfo);
// Writes the time, then the daylight-saving part.
BOOL TALVEX_SetSystemTimeCfg(void *lpUserID, tagTALVEXSystemTimeInfo *pstSystemTimeInfo);
BOOL TALVEX_GetCurrentUserRightList(void *lpUserID, tagTALVEXUserRightList *pstUserRightList);
// dwChannelID 0 asks about the device's own firmware; any other is 203.
BOOL TALVEX_GetUpgradeInfo(void *lpUserID, int32_t dwChannelID,
                           tagTALVEXUpgradeInfo *pstUpgradeInfo);
// pszTaskNo holds TALVEX_UPGRADE_TASK_NO_LEN bytes: the task number the
// device assigned, cut to fit and NUL-terminated; left as it was when the
// device names none or the call fails.
BOOL TALVEX_UpgradeDeviceChl(void *lpUserID, tagTALVEXUpgradeChlInfo *pstUpgradeInfo,
                             char *pszTaskNo);
// Channel 0 is the device itself; a channel without upgrade state is 11.
BOOL TALVEX_GetUpgradeStatus(void *lpUserID, int32_t dwChannelID,
                             tagTALVEXUpgradeStatus *pstUpgradeStatus);
BOOL TALVEX_GetInputSwitchInfo(void *lpUserID, int32_t dwChannelID, int32_t dwSwitchIndex,
                               tagTALVEXInputSwitchInfo *pstInputSwitchInfo);
BOOL TALVEX_SetNetworkDiagnosis(void *lpUserID, tagTALVEXNetworkDiag *pstNetworkDiag);
BOOL TALVEX_GetDiskFullStrategy(void *lpUserID, uint32_t *pudwStorStrategy);
BOOL TALVEX_SetDiskFullStrategy(void *lpUserID, uint32_t udwStorStrategy);
BOOL TALVEX_GetDSTCfgInfo(void *lpUserID, tagTALVEXDSTCfgInfo *pstDSTCfgInfo);
BOOL TALVEX_SetDSTCfgInfo(void *lpUserID, tagTALVEXDSTCfgInfo *pstDSTCfgInfo);
BOOL TALVEX_GetNetWorkCloudInfo(void *lpUserID, tagTALVEXMyCloudInfo *pstMyCloudInfo);
BOOL TALVEX_SetNetWorkCloudInfo(void *lpUserID, tagTALVEXMyCloudInfo *pstMyCloudInfo);
// The picture of szURL into szFilePath + ".jpg" or the caller's buffer;
// szURL may come back pointing at the address the SDK reaches the device by.
BOOL TALVEX_SaveSnapShotFile(void *lpUserID, tagTALVEXPicFileInfo *pstPicFileInfo);
// With too small a capacity: FALSE, last error 130, and the record's count
// holds the number of channel IDs to make room for.
BOOL TALVEX_GetOrgChnInfo(void *lpUserID, int32_t dwOrgID,
                          tagTALVEXOrgChnShortInfo *pstOrgChnShortInfo);
BOOL TALVEX_GetDevManageInfo(void *lpUserID, tagTALVEXDevManageInfo *pstDevManageInfo);
// 1 for a camera, 101 for a network video recorder.
BOOL TALVEX_SetDeviceType(void *lpUserID, int32_t dwDeviceType);

// ---- find handles ---------------------------------------------------------------
// A find call asks the device for the whole list and returns a handle (null
// on failure, also when nothing matched); find-next hands out one record per
// call until FALSE with 11 (205 for organisations); any find-close call, or
// TALVEX_FindClose, frees a handle of any of these families. A handle of
// another family given to a find-next call is 10803 (205 for organisations).
// Copied texts always end in NUL.
void *TALVEX_FindLogInfoList(void *lpUserID, tagTALVEXLogFindCond *pstLogFindCond);
BOOL TALVEX_FindNextLogInfo(void *lpFindHandle, tagTALVEXOptLogInfo *pstLogInfo);
BOOL TALVEX_FindCloseLogInfo(void *lpFindHandle);
void *TALVEX_FindLogInfoList_V30(void *lpUserID, tagTALVEXQueryCondition *pstQueryCond,
                                 tagTALVEXPageResult *pstQueryResult);
BOOL TALVEX_FindNextLogInfo_V30(void *lpFindHandle, tagTALVEXLogInfoV30 *pstLogInfo);
BOOL TALVEX_FindCloseLogInfoList_V30(void *lpFindHandle);
void *TALVEX_FindAlarmInfoList(void *lpUserID, tagTALVEXAlarmFindCond *pstAlarmFindCond);
BOOL TALVEX_FindNextAlarmInfo(void *lpFindHandle, tagTALVEXFindAlarmInfo *pstAlarmInfo);
BOOL TALVEX_FindCloseAlarmInfo(void *lpFindHandle);
void *TALVEX_FindChnPermission(void *lpUserID, const char *pszUsername);
BOOL TALVEX_FindNextChnPermission(void *lpFindHandle,
                                  tagTALVEXChnPermissionInfo *pstPermissionInfo);
BOOL TALVEX_FindCloseChnPermission(void *lpFindHandle);
void *TALVEX_FindCDNChlList(void *lpUserID);
BOOL TALVEX_FindNextCDNChlInfo(void *lpFindHandle, tagstTALVEXCDNChnInfo *pstCDNChlInfo);
BOOL TALVEX_FindCloseCDNChlInfo(void *lpFindHandle);
void *TALVEX_FindAlarmSnapShotURL(void *lpUserID, tagTALVEXAlarmSnapShotCond *pstAlarmSnapShotCond);
BOOL TALVEX_FindNextAlarmSnapShotURL(void *lpFindHandle,
                                     tagTALVEXAlarmSnapShotPicInfo *pszSnapShotURL);
BOOL TALVEX_FindCloseAlarmSnapShotURL(void *lpFindHandle);
void *TALVEX_FindOrgInfoList(void *lpUserID, tagstTALVEXOrgFindCond *pstFindCond);
BOOL TALVEX_FindNextOrgInfo(void *lpFindHandle, tagstTALVEXOrgDetailInfo *pstOrgInfo);
BOOL TALVEX_FindCloseOrgInfo(void *lpFindHandle);

#ifdef __cplusplus
}
#endif
