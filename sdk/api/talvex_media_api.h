// The flat media functions of the device SDK: live view, playback, the
// callbacks of a play handle, local recording, sound, voice talk, stream
// statistics, fisheye controls and hardware decoding.
//
// A play handle (and a talk handle) is the address of a media session kept in
// the SDK's media registry; it is valid from a successful start until its
// stop. Functions returning a handle give NULL on failure, BOOL functions
// TRUE (1) or FALSE (0); every failure stores its code as the SDK's last
// error (TALVEX_GetLastError), and success leaves the last error alone.
#pragma once

#include <stdint.h>

#include "sdk/records/talvex_media_records.h"
#include "sdk/records/talvex_records.h"
#include "sdk/records/media_zeze_records.h"

// Repeating an identical typedef is allowed; the other flat headers declare
// it the same way.
typedef int BOOL;

// Control codes of TALVEX_PlayBackControl.
enum {
  TALVEX_PLAY_CTRL_START = 0,
  TALVEX_PLAY_CTRL_PAUSE = 1,
  TALVEX_PLAY_CTRL_RESUME = 2,
  TALVEX_PLAY_CTRL_GETPLAYTIME = 3,
  TALVEX_PLAY_CTRL_SETPLAYTIME = 4,
  TALVEX_PLAY_CTRL_GETPLAYSPEED = 5,
  TALVEX_PLAY_CTRL_SETPLAYSPEED = 6,
  TALVEX_PLAY_CTRL_SINGLEFRAME = 7,
  TALVEX_PLAY_CTRL_UPDATE_M3U8URL = 8,
};

#ifdef __cplusplus
extern "C" {
#endif

// The code of the last failing flat function (0 until one failed).
int32_t TALVEX_GetLastError(void);

// ---- live view ----------------------------------------------------------
// pstPreviewInfo may be changed: dwLinkMode becomes 0 for a straight
// connection, dwFluency 4 for a cloud stream.
void *TALVEX_RealPlay(void *lpUserID, tagTALVEXPreviewInfo *pstPreviewInfo,
                      fPlayDataCallBack cbPlayDataCallBack, void *lpUserData);
// pszUrl without credentials; the login's are put in.
void *TALVEX_FastRealPlayByUrl(void *lpUserID, const char *pszUrl,
                               tagTALVEXPreviewInfo *pstPreviewInfo,
                               fPlayDataCallBack cbPlayDataCallBack, void *lpUserData);
// The URL with the credentials the stream-URL query gave for it. NULL user
// name or password counts as empty.
void *TALVEX_FastRealPlayByUrl_V30(void *lpUserID, const char *pszUrl, const char *pszUserName,
                                   const char *pszPassword, tagTALVEXPreviewInfo *pstPreviewInfo,
                                   fPlayDataCallBack cbPlayDataCallBack, void *lpUserData);
// A cloud (RTMP) URL of no device.
void *TALVEX_GetCloudLiveByUrl(const char *pszUrl, fPlayDataCallBack cbPlayDataCallBack,
                               void *lpUserData);
BOOL TALVEX_StopRealPlay(void *lpPlayHandle);

// ---- callbacks of a play handle (dwFlag non-zero registers, 0 removes) ----
BOOL TALVEX_SetPlayDataCallBack(void *lpPlayHandle, fPlayDataCallBack cbPlayDataCallBack,
                                int32_t dwFlag, void *lpUserData);
BOOL TALVEX_SetPlayParseCB(void *lpPlayHandle, fPlayParseCallBack cbPlayParseCallBack,
                           int32_t dwFlag, void *lpUserData);
BOOL TALVEX_SetPlayDecodeVideoCB_V30(void *lpPlayHandle, fDecodeVideoCallBackV30 cbDecodeVideo,
                                     int32_t dwFlag, void *lpUserData);
BOOL TALVEX_SetPlayDecodeAudioCB(void *lpPlayHandle, fDecodeAudioCallBack cbDecodeAudio,
                                 int32_t dwFlag, void *lpUserData);

// ---- playback -----------------------------------------------------------
void *TALVEX_PlayBackByTime(void *lpUserID, tagTALVEXPlayBackInfo *pstPlayBackInfo);
void *TALVEX_FastPlayBackByUrl(void *lpUserID, const char *pszUrl,
                               tagTALVEXPlayBackInfo *pstPlayBackInfo);
BOOL TALVEX_StopPlayBack(void *lpPlayHandle);
BOOL TALVEX_PlayBackControl(void *lpPlayHandle, int32_t dwControlCode, void *lpBuffer);
BOOL TALVEX_SetOneFramePlayWithTime(void *lpPlayHandle, int64_t tTime);

// ---- local recording, sound, statistics ---------------------------------
BOOL TALVEX_SaveRealData(void *lpPlayHandle, const char *pszSaveFileName, int32_t dwFileFormat);
BOOL TALVEX_StopSaveRealData(void *lpPlayHandle);
BOOL TALVEX_OpenSound(void *lpPlayHandle);
BOOL TALVEX_CloseSound(void *lpPlayHandle);
BOOL TALVEX_GetBitRate(void *lpPlayHandle, int32_t *pdwBitRate);
BOOL TALVEX_GetLostPacketRate(void *lpPlayHandle, int32_t *pulRecvPktNum, int32_t *pulLostPktNum);
BOOL TALVEX_GetStatusByType(void *lpPlayHandle, tagTALVEXSupportInfo *pstSupportInfo);

// ---- voice talk ---------------------------------------------------------
void *TALVEX_StartInputVoiceSrv(void *lpUserID, int32_t dwChannelID);
BOOL TALVEX_StopInputVoiceSrv(void *lpPlayHandle);
BOOL TALVEX_SetParseVoiceDataCB(void *lpPlayHandle, fParseVoiceCallBack cbParseVoice,
                                BOOL bContinue, void *lpUserData);
BOOL TALVEX_InputVoiceData(void *lpPlayHandle, uint8_t *lpDataBuf, int32_t dwDataLen,
                           tagTALVEXVoiceParam *pstVoiceParam);

// ---- fisheye and decoding -----------------------------------------------
// lpReserved is passed on and never filled.
BOOL TALVEX_GetFishEyeParam(void *lpPlayHandle, tagTALVEXPointInfo *pstCenterPoint,
                            uint32_t *pudwRadius, void *lpReserved);
BOOL TALVEX_SetPtzAndFixMode(void *lpPlayHandle, int32_t dwPtzMode, int32_t dwFixMode);
// dwMode: 0 moved, 1 left button down, 2 left button up, 3 wheel.
BOOL TALVEX_SetMouseMoveMode(void *lpPlayHandle, int32_t dwMode, int32_t dwFlags,
                             int32_t dwWheelDelta, tagTALVEXPointInfo *pstPoint);
BOOL TALVEX_SetVideoCallBackMode(void *lpPlayHandle, int32_t dwMode);
BOOL TALVEX_EnabledGPUDecodeEx(bool bEnable, tagTALVEXGPUAbleState *pstGpuAbleState);

#ifdef __cplusplus
}
#endif
