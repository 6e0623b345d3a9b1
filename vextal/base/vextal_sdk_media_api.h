// The flat interface's streams: live view, recording search and playback,
// the callbacks on a stream's data and the stream queries. Included by
// vextal_sdk_api.h.
#pragma once

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

// What the SDK tells a stream's message callback: only the code is filled
// (2285 a fisheye stream, 2287 a scrambled stream that cannot be played).
typedef struct VEXTAL_PLAYER_RUN_INFO_S {
  int32_t lMsgCode;
  int32_t alReserved[7];
} VEXTAL_PLAYER_RUN_INFO_S;

enum { VEXTAL_MSG_FISHEYE_STREAM = 2285, VEXTAL_MSG_SCRAMBLE_UNPLAYABLE = 2287 };

typedef void (*VEXTAL_PlayerMsgCallBack)(int32_t lHandle, VEXTAL_PLAYER_RUN_INFO_S *pstInfo,
                                         void *pvUser);
// Raw stream data: handle, bytes, length, kind (0 transport stream, 3 RTP),
// a value the SDK passes as 0, user value.
typedef void (*VEXTAL_SourceDataCallBack)(int32_t lHandle, const uint8_t *pucData, uint32_t ulLen,
                                          uint32_t ulKind, uint32_t ulValue, void *pvUser);
// Framed video or audio, decoded pictures (tagVEXTALPictureData) or decoded
// audio (tagVEXTALWaveData): handle, record, user value, and 0 for a live
// stream or the playback handle for a playback.
typedef void (*VEXTAL_StreamDataCallBack)(int32_t lHandle, void *pvData, void *pvUser,
                                          int32_t lValue);

typedef struct tagVEXTALRealPlayInfo {
  int32_t lChannel;
  int32_t lStreamIndex;  // 1 main, 2 sub, 3 third
  int32_t lLinkMode;     // player transport: 0 UDP, 1 TCP
  int32_t lReserved1;
  int32_t lSecondMode;
  int32_t lReserved2;
  int32_t lDecodeWaitMs;
  int32_t lPacketSlots;
  uint8_t abyReserved[256];
  VEXTAL_PlayerMsgCallBack pfnPlayerMsg;
} tagVEXTALRealPlayInfo;

typedef struct tagVEXTALPlayBackInfo {
  tagVEXTALTime stBegin;
  tagVEXTALTime stEnd;
  int32_t lChannel;
  int32_t lStreamIndex;
  uint8_t abyReserved1[72];
  int32_t lPlayWnd;
  int32_t lReserved2;
  int32_t lDecodeWaitMs;
  int32_t lPacketSlots;
  uint8_t abyReserved3[24];
  void *pvUser;
  VEXTAL_PlayerMsgCallBack pfnPlayerMsg;
} tagVEXTALPlayBackInfo;

typedef struct tagVEXTALFindCond {
  uint32_t ulChannel;
  uint32_t ulRecordType;  // 10: every type
  tagVEXTALTime stBegin;
  tagVEXTALTime stEnd;
  uint32_t ulStreamType;  // 1, 2 or 3; other values send none
  uint64_t ullBeginSec;   // both non-zero: used instead of the two times
  uint64_t ullEndSec;
} tagVEXTALFindCond;

typedef struct tagVEXTALFindData {
  char szName[64];
  tagVEXTALTime stBegin;
  tagVEXTALTime stEnd;
  uint8_t byKind;
  uint64_t ullBeginSec;
  uint64_t ullEndSec;
} tagVEXTALFindData;

typedef struct tagVEXTALStreamDiagnosis {
  uint32_t ulBitRate;
  uint32_t ulPackets;
  uint32_t ulLost;
} tagVEXTALStreamDiagnosis;

typedef struct tagVEXTALPictureData {
  const uint8_t *apucPlane[4];
  uint32_t aulLineSize[4];
  uint32_t ulHeight;
  uint32_t ulWidth;
  uint32_t ulFormat;
  uint64_t ullTimeStamp;
} tagVEXTALPictureData;

typedef struct tagVEXTALWaveData {
  const uint8_t *pucData;
  uint32_t ulLen;
  uint32_t ulFormat;
} tagVEXTALWaveData;

// Framed video as the framed-video callbacks receive it.
typedef struct VexTalFramedVideo {
  const uint8_t *pucData;
  uint32_t ulLen;
  uint32_t ulFrameType;  // 0 key frame
  uint32_t ulFormat;     // 2 H.264, 3 JPEG, 4 H.265
  uint32_t aulReserved[5];
  uint64_t ullTimeStamp;  // 90 kHz
  uint32_t ulFrameRate;
} VexTalFramedVideo;

// Framed audio as the framed-audio callbacks receive it.
typedef struct VexTalFramedAudio {
  const uint8_t *pucData;
  uint32_t ulLen;
  uint32_t ulKind;
  uint32_t ulParam;
  uint64_t ullTimeStamp;
} VexTalFramedAudio;

enum {
  PLAY_CONTROL_STATUS_START = 0,
  PLAY_CONTROL_STATUS_PAUSE = 1,
  PLAY_CONTROL_STATUS_RESUME = 2,
  PLAY_CONTROL_STATUS_GETPLAYTIME = 3,
  PLAY_CONTROL_STATUS_SETPLAYTIME = 4,
  PLAY_CONTROL_STATUS_GETPLAYSPEED = 5,
  PLAY_CONTROL_STATUS_SETPLAYSPEED = 6,
  PLAY_CONTROL_STATUS_SINGLEFRAME = 7,
  PLAY_CONTROL_STATUS_SINGLEFRAME_SPEED = 102,
};

int32_t VEXTAL_RealPlay(int32_t lUserID, const tagVEXTALRealPlayInfo *pstInfo,
                        VEXTAL_SourceDataCallBack pfnData, void *pvUser, int32_t lRtspMode);
int VEXTAL_StopRealPlay(int32_t lHandle);
int32_t VEXTAL_PlayBackByTime(int32_t lUserID, const tagVEXTALPlayBackInfo *pstInfo,
                              int32_t lRtspMode, int32_t *plRtsp);
int VEXTAL_StopPlayBack(int32_t lHandle);
int VEXTAL_PlayBackControl(int32_t lHandle, uint32_t ulCommand, const void *pvIn, uint32_t ulInLen,
                           void *pvOut, uint32_t *pulOutLen);
int32_t VEXTAL_FindFile(int32_t lUserID, const tagVEXTALFindCond *pstCond);
int32_t VEXTAL_FindFileEx(int32_t lUserID, const tagVEXTALFindCond *pstCond);
int VEXTAL_FindNextFile(int32_t lFindHandle, tagVEXTALFindData *pstData);

int VEXTAL_SetSourceMediaDataCB(int32_t lHandle, VEXTAL_SourceDataCallBack pfn, void *pvUser);
int VEXTAL_SetParseVideoDataCB(int32_t lHandle, VEXTAL_StreamDataCallBack pfn, void *pvUser);
int VEXTAL_SetParseAudioDataCB(int32_t lHandle, VEXTAL_StreamDataCallBack pfn, void *pvUser);
int VEXTAL_SetDecodeVideoMediaDataCB(int32_t lHandle, VEXTAL_StreamDataCallBack pfn, void *pvUser,
                                     uint32_t ulValue);
int VEXTAL_SetDecodeAudioMediaDataCB(int32_t lHandle, VEXTAL_StreamDataCallBack pfn, void *pvUser);
int VEXTAL_SetPlayBackParseVideoDataCB(int32_t lHandle, VEXTAL_StreamDataCallBack pfn,
                                       void *pvUser);
int VEXTAL_SetPlayBackParseAudioDataCB(int32_t lHandle, VEXTAL_StreamDataCallBack pfn,
                                       void *pvUser);
int VEXTAL_SetPlayBackDecodeVideoMediaDataCB(int32_t lHandle, VEXTAL_StreamDataCallBack pfn,
                                             void *pvUser, uint32_t ulValue);
int VEXTAL_SetPlayBackDecodeAudioMediaDataCB(int32_t lHandle, VEXTAL_StreamDataCallBack pfn,
                                             void *pvUser);
int VEXTAL_GetStreamDiagnosis(int32_t lHandle, tagVEXTALStreamDiagnosis *pstDiag);
int VEXTAL_GetRecordAudioInfo(int32_t lHandle, uint32_t *pulKind, uint32_t *pulSampleRate);
int VEXTAL_RealPlayIsSupportScrambling(int32_t lHandle, uint32_t *pulFlag);
int VEXTAL_PlayBackIsSupportScrambling(int32_t lHandle, uint32_t *pulFlag);
int32_t VEXTAL_GetHandleWithSession(int32_t lSession);

#ifdef __cplusplus
}
static_assert(sizeof(tagVEXTALPlayBackInfo) == 184);
static_assert(sizeof(tagVEXTALFindData) == 136);
#endif
