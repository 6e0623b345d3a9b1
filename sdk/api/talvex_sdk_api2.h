// Flat functions of the device SDK for stream and replay addresses, record
// searches, device and channel queries, alarm logs and PTZ.
//
// BOOL functions return TRUE (1) or FALSE (0), find-list functions a find
// handle or NULL; every failure stores its code as the SDK's last error
// (TALVEX_GetLastError) and success leaves it alone. A find handle lives
// from its find-list call to its close call and is walked by one thread at
// a time; records come out in the order the device returned them.
#pragma once

#include <stdint.h>

#include "sdk/records/talvex_query_records.h"
#include "sdk/records/talvex_system_config_records.h"
#include "sdk/records/talvex_network_records.h"
#include "sdk/records/talvex_netif_records.h"
#include "sdk/records/talvex_image_correct_records.h"
#include "sdk/records/talvex_image_records.h"
#include "sdk/records/talvex_org_records.h"
#include "sdk/records/talvex_platform_records.h"
#include "sdk/records/talvex_pos_records.h"
#include "sdk/records/talvex_security_records.h"
#include "sdk/records/talvex_server_records.h"
#include "sdk/records/talvex_system_records.h"
#include "sdk/records/talvex_system_manage_records.h"
#include "sdk/records/talvex_storage_records.h"
#include "sdk/records/talvex_io_records.h"
#include "sdk/records/talvex_alarm_config_records.h"
#include "sdk/records/talvex_record_plan_records.h"
#include "sdk/records/talvex_week_plan_records.h"
#include "sdk/records/talvex_platform_res_records.h"
#include "sdk/records/talvex_video_wall_records.h"
#include "sdk/records/talvex_id_result.h"
#include "sdk/records/talvex_pacs_records.h"
#include "sdk/records/talvex_smart_face_records.h"
#include "sdk/records/talvex_smart_vehicle_records.h"
#include "sdk/records/talvex_smart_parking_records.h"
#include "sdk/records/talvex_smart_records.h"
#include "sdk/records/talvex_display_records.h"
#include "sdk/records/talvex_display_window_records.h"
#include "sdk/records/talvex_display_scene_records.h"
#include "sdk/records/talvex_display_caps_records.h"
#include "sdk/records/talvex_video_wall_device_records.h"
#include "sdk/records/talvex_platform_wall_records.h"
#include "sdk/records/talvex_people_lib_records.h"
#include "sdk/records/talvex_smart_flow_records.h"
#include "sdk/records/talvex_ipm_records.h"
#include "sdk/records/talvex_ipm_records2.h"
#include "sdk/records/talvex_stream_config_records.h"
#include "sdk/records/talvex_camera_setting_records.h"
#include "sdk/records/talvex_wall_output_records.h"

// Repeating an identical typedef is allowed; the other flat headers declare
// it the same way.
typedef int BOOL;

// Preset commands of TALVEX_PTZPreset_Other.
enum {
  TALVEX_PTZ_PRESET_SET = 0,
  TALVEX_PTZ_PRESET_DELETE = 1,
  TALVEX_PTZ_PRESET_GOTO = 2,
};

#ifdef __cplusplus
extern "C" {
#endif

// ---- stream and replay addresses -------------------------------------------
// pszUrl holds 260 bytes, pszUserName and pszPassword 64; NULL buffers are
// skipped.
BOOL TALVEX_GetStreamUrl_V30(void *lpUserID, tagTALVEXPreviewInfo *pstPreviewInfo, char *pszUrl,
                             char *pszUserName, char *pszPassword);
BOOL TALVEX_GetReplayUrl(void *lpUserID, uint32_t dwChannelID, uint32_t dwStreamType,
                         char *pszReplayUrl);
// A NULL pszReplayUrl is accepted (nothing is copied).
BOOL TALVEX_GetReplayUrl_V30(void *lpUserID, tagTALVEXPlayBackInfo *pstPlayBackCond,
                             char *pszReplayUrl);
// Builds the address from the login information alone (no device request);
// pszStreamUrl holds 260 bytes.
BOOL TALVEX_StitchingStreamUrl(void *lpUserID, tagTALVEXStreamUrlInfo *pstStreamUrlInfo,
                               char *pszStreamUrl);
BOOL TALVEX_MakeKeyFrame(void *lpUserID, uint32_t dwChannelID, uint32_t dwStreamType);

// ---- record search ----------------------------------------------------------
BOOL TALVEX_QuickSearch(void *lpUserID, uint32_t dwChannelID, tagTALVEXMonthInfo *pstMonthInfo,
                        tagTALVEXMonthStatus *pstMonthStatus);
BOOL TALVEX_QuickSearchMultiChl(void *lpUserID, tagTALVEXChannels *pstChannels,
                                tagTALVEXMonthInfo *pstMonthInfo,
                                tagTALVEXMonthStatus *pstMonthStatus);
void *TALVEX_FindFile(void *lpUserID, tagTALVEXFileFindCond *pstFindCond);
void *TALVEX_FindFile_V40(void *lpUserID, tagTALVEXFileFindCond *pstFindCond);
void *TALVEX_FindFileByEvent(void *lpUserID, tagTALVEXEventFindCond *pstEventFileCond);
// End of the list: FALSE with 11.
BOOL TALVEX_FindNextFile(void *lpFindHandle, tagTALVEXFindData *pstFindData);
BOOL TALVEX_FindNextFileByEventOrSmart(void *lpFindHandle, tagTALVEXEventFindData *pstFindData);
// Closes a find handle of any kind.
BOOL TALVEX_FindClose(void *lpFindHandle);

// ---- device and channel queries --------------------------------------------
BOOL TALVEX_GetDeviceBaseInfo(void *lpUserID, tagTALVEXDeviceBaseInfo *pstDeviceInfo);
// *pdwCount: in the capacity of pstVideoChlList, out the device's channel
// count (also when the capacity was too small and nothing was copied).
BOOL TALVEX_QueryVideoChlDetailListEx(void *lpUserID, int32_t *pdwCount,
                                      tagTALVEXVideoChlDetailInfoEx *pstVideoChlList);
void *TALVEX_FindDevList(void *lpUserID, uint32_t dwDevType);
// End of the list: FALSE with 205.
BOOL TALVEX_FindNextDevInfo(void *lpFindHandle, tagstTALVEXDeviceBasicInfo *pstDevBasicInfo);
BOOL TALVEX_FindCloseDevInfo(void *lpFindHandle);
void *TALVEX_FindDevChlBasicInfoList(void *lpUserID);
// End of the list: FALSE with 11.
BOOL TALVEX_FindNextDevChlBasicInfo(void *lpFindHandle, tagTALVEXChlDeviceInfo *pstDeviceInfo);
BOOL TALVEX_FindCloseDevChlBasicInfo(void *lpFindHandle);
// dwDevID 0 is the device itself; dwChnType is a channel kind (0-4, 6-8).
void *TALVEX_FindDevChnList(void *lpUserID, uint32_t dwDevID, uint32_t dwChnType);
// pstDevChnInfo is the record of the handle's kind; a buffer smaller than
// that record fails with 102 and keeps the record for the next call. End of
// the list: FALSE with 205.
BOOL TALVEX_FindNextDevChn(void *lpFindHandle, void *pstDevChnInfo, uint32_t dwBufferSize);
BOOL TALVEX_FindCloseDevChn(void *lpFindHandle);

// ---- alarm log search -------------------------------------------------------
void *TALVEX_FindAlarmLogList(void *lpUserID, tagstTALVEXAlarmLogCond *pstFindCond,
                              int32_t *pdwTotalRealRow);
// End of the list: FALSE with 205.
BOOL TALVEX_FindNextAlarmLog(void *lpFindHandle, tagstTALVEXAlarmLogInfo *pstAlarmLogInfo);
BOOL TALVEX_FindCloseAlarmLog(void *lpFindHandle);

// ---- PTZ ----------------------------------------------------------------------
// dwSpeed 1 to 9 (9 full speed); a start command keeps moving until its stop.
BOOL TALVEX_PTZControl_Other(void *lpUserID, uint32_t dwChannelID, uint32_t dwPTZCommand,
                             uint32_t dwSpeed);
// Fills at most 256 presets; dwSize keeps the device's full count.
BOOL TALVEX_GetPTZPresetList(void *lpUserID, uint32_t dwChannelID,
                             tagTALVEXPresetList *pstPresetList);
// pszPresetName is required for TALVEX_PTZ_PRESET_SET only; it is cut to 31
// bytes.
BOOL TALVEX_PTZPreset_Other(void *lpUserID, uint32_t dwChannelID, uint32_t dwPTZPresetCmd,
                            const char *pszPresetName, uint32_t dwPresetID);
BOOL TALVEX_GetPtzCapability(void *lpUserID, uint32_t dwChannelID,
                             tagTALVEXPTZCapInfo *pstPTZCapInfo);

#ifdef __cplusplus
}
#endif
