// The flat functions of the device SDK: start and clean-up, process-wide
// callbacks, login and logout. (The media functions are declared in
// talvex_media_api.h, the address, search, query and PTZ functions in
// talvex_sdk_api2.h, both included here.)
//
// A login handle is the address of the device object of that login; it is
// valid from a successful login until its logout. Functions returning a
// handle give NULL on failure, BOOL functions TRUE (1) or FALSE (0); every
// failure stores its code as the SDK's last error (TALVEX_GetLastError), and
// success leaves the last error alone.
#pragma once

#include <stdint.h>

#include "sdk/records/talvex_alarm_records.h"
#include "sdk/records/talvex_cloud_records.h"
#include "sdk/api/talvex_media_api.h"

#ifndef TALVEX_BOOL_DEFINED
#define TALVEX_BOOL_DEFINED
typedef int BOOL;
#endif

// Defined with the discovery functions.
struct tagDiscoveryDevInfo;

// Device protocol of TALVEX_Login_V30.
enum tagTALVEXLoginProto {
  TALVEX_LOGIN_PROTO_ONVIF = 0,
  TALVEX_LOGIN_PROTO_ZEZE = 1,
};

// Login types of tagTALVEXLoginV2Info::dwLoginType.
enum {
  TALVEX_LOGIN_DIRECT = 0,          // by address, login mode 1
  TALVEX_LOGIN_CLOUD_DYNAMIC = 1,   // cloud device, dynamic password
  TALVEX_LOGIN_DIRECT_V2 = 2,       // by address, login mode -1
  TALVEX_LOGIN_CLOUD = 3,           // cloud device
  TALVEX_LOGIN_CLOUD_REGISTER = 4,  // cloud device by register code
};

// Device type codes a device object reports.
enum {
  TALVEX_DEV_TYPE_IPC = 1,
  TALVEX_DEV_TYPE_FISHEYE = 2,
  TALVEX_DEV_TYPE_FISHEYE2 = 3,
  TALVEX_DEV_TYPE_ACCESS_IPC = 4,
  TALVEX_DEV_TYPE_NVR = 101,
  TALVEX_DEV_TYPE_DVR = 103,
  TALVEX_DEV_TYPE_DECODER = 201,
  TALVEX_DEV_TYPE_MEDIA_CTRL = 202,
  TALVEX_DEV_TYPE_ENCODER = 301,
  TALVEX_DEV_TYPE_VMS = 501,
  TALVEX_DEV_TYPE_MEDIA_SEND = 801,
};

// Login record of TALVEX_LoginV2; the caller zeroes it and fills the inputs,
// the login writes the outputs back.
struct tagTALVEXLoginV2Info {
  int32_t dwLoginType;                              // in
  void *lpUserID;                                   // in: cloud account handle (1, 3, 4)
  struct tagTALVEXCloudDevLoginInfo *pstCloudInfo;  // in (1, 3, 4)
  int32_t dwLoginOption;                            // in (1, 3)
  int32_t dwShareSrcType;                           // in (1, 3)
  char szDevIP[64];                                 // in and out
  char szUserName[64];                              // in
  char szPassword[64];                              // in
  int32_t dwDevPort;                                // in and out
  int32_t dwDevType;                                // out
  int32_t dwChnNum;                                 // out
  char szRegisterCode[64];                          // in (4)
  char szDevSN[64];                                 // out (4)
  int32_t dwRes0;
  int32_t dwRemainLockTimes;   // out, failed type-0 login
  int32_t dwRemainUnlockTime;  // out, failed type-0 login
  uint8_t byRes[256];
};

// Login record of TALVEX_Login_V30 (only read).
struct tagTALVEXDevLoginInfoV30 {
  char szIPAddr[260];
  int32_t dwPort;
  char szUserName[132];
  char szPassword[128];
  int32_t dwLoginProto;  // tagTALVEXLoginProto
  int32_t dwDeviceType;  // 501: a video-management platform
  // 1: the owner lets this device's password go unencrypted when the device
  // offers only Basic over plain HTTP or RTSP (never after it offered
  // Digest); 0: refused with 11220.
  uint8_t byAllowPlainBasic;
  uint8_t byRes[255];
};

// Filled when a device refuses the login and says how long it locks the user.
struct tagTALVEXLoginLockInfo {
  int32_t dwRemainLockTimes;
  int32_t dwRemainUnlockTime;
  uint8_t byRes[64];
};

// The alarm and exception callbacks (TALVEX_AlarmMessCallBack,
// TALVEX_AlarmMessCallBack_V2, TALVEX_AlarmMessCallBack_V30,
// TALVEX_ExceptionCallBack) and their records are declared with the alarm
// records, included here.
// (new login handle or NULL, switch-over record, user data)
typedef void (*fTALVEXSwitchTurnCallBack)(void *lpUserID, struct tagTALVEXDevLoginCBInfo *pInfo,
                                          void *pUserData);
// (one device found, user data)
typedef void (*fTALVEXDiscoveryCallBack)(struct tagDiscoveryDevInfo *pstDevInfo, void *pUserData);

#ifdef __cplusplus
extern "C" {
#endif

// ---- start, clean-up, process-wide callbacks -----------------------------
// FALSE with last error 207 when the SDK could not start.
BOOL TALVEX_Init(void);
// Stops everything TALVEX_Init and later calls started; always TRUE.
BOOL TALVEX_Cleanup(void);
int32_t TALVEX_GetLastError(void);
BOOL TALVEX_SetClientID(const char *pszClientID);
// The longest one live start (TALVEX_RealPlay and the by-URL starts) or one
// login may take, all of its requests together, in milliseconds; 0 puts the
// default of 15000 back.
BOOL TALVEX_SetCallDeadline(uint32_t dwMilliseconds);
BOOL TALVEX_SetDiscoveryCallBack(fTALVEXDiscoveryCallBack cbDiscovery, void *pUserData);
// Both "0.0.0.0" probes the whole LAN; otherwise a range of at most 2049
// IPv4 addresses.
BOOL TALVEX_Discovery(const char *pszBeginIP, const char *pszEndIP);
// The device's alarm callback, called on the SDK's alarm report thread. What
// arrives there are the faults of the device's play sessions: a live or
// playback stream that broke off, or that the player could not go on with
// (the alarm type names the fault, the channel is the session's, and the
// handle passed is the play handle). Registering it starts no alarm
// subscription on the device, so the device's own alarms do not arrive here:
// a ZEZE device's alarm pushes go to the V30 alarm callback alone, whose
// registration (TALVEX_SetAlarmCallBack_V30) subscribes the device. An
// ONVIF device so subscribed sends its event notifications here, with its
// login handle in place of a play handle.
BOOL TALVEX_SetAlarmCallBack(void *lpUserID, TALVEX_AlarmMessCallBack cbAlarm, void *pUserData);
// The device's own alarms: subscribes the device to this host's alarm
// listener (a ZEZE device's pushes), renewed by the keep-alive, and hands
// each push to `cbAlarm` on the ZEZE report thread with `pUserData`; a null
// callback cancels the subscription. FALSE with the device's refusal (or
// the service that did not start) as the last error.
BOOL TALVEX_SetAlarmCallBack_V30(void *lpUserID, TALVEX_AlarmMessCallBack_V30 cbAlarm,
                                 void *pUserData);
BOOL TALVEX_SetExceptionCallBack(TALVEX_ExceptionCallBack cbException, void *pUserData);
BOOL TALVEX_SetSwitchTurnCallBack(fTALVEXSwitchTurnCallBack cbSwitchTurn, void *pUserData);

// ---- login and logout -------------------------------------------------------
void *TALVEX_LoginV2(struct tagTALVEXLoginV2Info *pstLoginInfo);
void *TALVEX_Login_V30(const struct tagTALVEXDevLoginInfoV30 *pstDevLoginInfo,
                       struct tagTALVEXLoginLockInfo *pstLockInfo);
// A login handle or a cloud account handle.
BOOL TALVEX_Logout(void *lpUserID);
// The owner's word for a logged-in device, as byAllowPlainBasic of its
// login: TRUE lets its Basic-only challenges over plain HTTP and RTSP be
// answered from its next request and stream start on (never after the
// peer offered Digest); FALSE takes it back.
BOOL TALVEX_SetPlainBasicAllowed(void *lpUserID, BOOL bAllow);

// ---- cloud accounts and cloud devices ----------------------------------------
// A cloud account handle, or NULL. TALVEX_LoginCloud stores the cloud SDK's
// converted error on failure; the other two leave the last error alone.
void *TALVEX_LoginCloud(const char *pszCloudSrvUrl, const char *pszUserName,
                        const char *pszPassWord);
void *TALVEX_LoginCloudEx(const char *pszCloudSrvUrl, const char *pszUserName,
                          const char *pszPassWord, BOOL bNoAccount);
void *TALVEX_LoginCloud_V30(const struct tagTALVEXCloudLoginInfo *pstLoginInfo);
// The devices of a cloud account: a find handle (the cloud SDK's own), one
// device per find-next (FALSE with 20013 at the end), freed by find-close.
void *TALVEX_FindCloudDevListEx(void *lpUserID);
BOOL TALVEX_FindNextCloudDevInfoEx(void *lpFindHandle, struct tagTALVEXCloudDevInfo *pstDevInfo);
BOOL TALVEX_FindCloseCloudDevListEx(void *lpFindHandle);
// Logs one cloud device of the account in (a new login handle each time);
// FALSE-like NULL with last error 111 when no way of connecting worked.
void *TALVEX_LoginCloudDevice_V30(void *lpUserID,
                                  const struct tagTALVEXCloudDevLoginInfo *pstCloudInfo);
// How a cloud login handle is connected: 0 direct, 1 hole punching, 2 relay,
// 255 otherwise.
BOOL TALVEX_GetCloudDevConnMode(void *lpUserID, uint32_t *pdwCount);
BOOL TALVEX_SetT2UPayLoad(int32_t dwPayLoad);

#ifdef __cplusplus
}
#endif

#if __has_include("sdk/api/talvex_sdk_api2.h")
#include "sdk/api/talvex_sdk_api2.h"
#endif
#include "sdk/api/talvex_config_api.h"
