// The flat interface of the VexTal device SDK: initialisation, callbacks,
// the SDK-wide last error, LAN login and logout. Plain C records only, so
// the app's facade can call it from any language bridge.
#pragma once

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#pragma pack(push, 1)
// What a device tells about itself at login: byte 0 the device type, byte 4
// the local (analogue) channels, byte 5 the IP channels.
typedef struct tagVEXTALDeviceInfo {
  uint8_t abyInfo[45];
} tagVEXTALDeviceInfo;
#pragma pack(pop)

typedef struct tagVEXTALLoginInfo {
  char szAddress[64];
  int32_t iPort;
  uint32_t ulLoginHandle;
} tagVEXTALLoginInfo;

// The app's date utilities declare the same record (app/foundation/vextal_time.h).
#ifndef TALVEX_VEXTAL_TIME_DEFINED
#define TALVEX_VEXTAL_TIME_DEFINED
typedef struct tagVEXTALTime {
  uint32_t dwYear;
  uint32_t dwMonth;
  uint32_t dwDay;
  uint32_t dwHour;
  uint32_t dwMinute;
  uint32_t dwSecond;
} tagVEXTALTime;
#endif

typedef struct tagVEXTALDevLoginCBInfo tagVEXTALDevLoginCBInfo;

typedef void (*VEXTAL_ExceptionCallBack)(uint32_t ulType, int32_t lUserID, int32_t lValue,
                                         void *pvUser);
typedef void (*VEXTAL_AlarmCallBack)(int32_t lUserID, uint32_t ulChannel, void *pvData,
                                     uint32_t ulLen);
typedef void (*VEXTAL_AppLogCallBack)(int32_t lCode, const char *pcFile, int32_t lLine,
                                      const char *pcText);
typedef void (*VEXTAL_CloudLoginCallBack)(int32_t lUserID, tagVEXTALDevLoginCBInfo *pstInfo,
                                          void *pvUser);
// An RTSP media session of a stream ended or failed: the session number and
// the session's report (0 a request could not be sent, 1 time-out, 2 session
// error, 3 no stream left, 4 stopped by another client, 5 session over).
typedef void (*VEXTAL_RtspExceptionCallBack)(int32_t lSessionNo, uint32_t ulErrorType);

int VEXTAL_Init(void);
int VEXTAL_GetLastError(void);
int VEXTAL_SetExceptionCallBack(int32_t lIgnored, void *pvIgnored, VEXTAL_ExceptionCallBack fn,
                                void *pvUser);
int VEXTAL_SetAlarmCallBack(VEXTAL_AlarmCallBack fn);
int VEXTAL_SetAppLogCallBack(VEXTAL_AppLogCallBack fn);
int VEXTAL_SetCloudLoginCallBack(VEXTAL_CloudLoginCallBack fn, void *pvUser);
// Called on the RTSP client's thread; null stops the reports. Always 1.
int VEXTAL_SetRtspExceptionCallBack(VEXTAL_RtspExceptionCallBack fn);
int VEXTAL_GetSystemUpTime(int64_t *plSeconds);
int VEXTAL_SetServerTime(const char *pcTime, int iIgnored);
int VEXTAL_SetNetworkChange(void);

int32_t VEXTAL_Login(const char *pcAddress, uint16_t usPort, const char *pcUser,
                     const char *pcPassword, tagVEXTALDeviceInfo *pstInfo);
int VEXTAL_Logout(int32_t lUserID);
int VEXTAL_LogoutEx(int32_t lUserID);
int VEXTAL_GetLoginInfo(int32_t lUserID, tagVEXTALLoginInfo *pstInfo);

#ifdef __cplusplus
}
#endif

#ifdef __cplusplus
static_assert(sizeof(tagVEXTALDeviceInfo) == 45);
static_assert(sizeof(tagVEXTALLoginInfo) == 72);
static_assert(sizeof(tagVEXTALTime) == 24);
#endif

// The device operations declare their records with the same conventions.
#include "vextal/base/vextal_sdk_ops_api.h"
// Live view, search, playback and stream callbacks.
#include "vextal/base/vextal_sdk_media_api.h"
