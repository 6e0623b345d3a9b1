// The flat interface's device operations: channel list, stream settings,
// alarm subscription and outputs, PTZ, log query, resource IDs, network
// diagnosis and firmware upgrade. Plain C records, like the rest of it.
#pragma once

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef struct tagVEXTALChannelInfo {
  uint32_t ulChannel;
  uint32_t ulIsIpChannel;
  char szName[64];
  uint32_t ulStatus;
  uint32_t ulStreamCnt;
  uint32_t ulCameraType;
  char szIpAddr[64];
} tagVEXTALChannelInfo;

// The entries are one allocation the caller frees with free().
typedef struct tagVEXTALChannelList {
  uint32_t ulCount;
  tagVEXTALChannelInfo *pstChannels;
} tagVEXTALChannelList;

typedef struct tagVEXTALStreamCfg {
  uint8_t byIndex;
  uint8_t byEnable;
  uint8_t byCodeType;
  uint8_t byCodeMode;
  int32_t iImageQuality;
  int32_t iSmoothLevel;
  int32_t iFrameRate;
  int32_t iBitRate;
  int32_t iGopSize;
  int32_t iWidth;
  int32_t iHeight;
  int32_t iVinWidth;
  int32_t iVinHeight;
  int32_t iVinFrameRate;
} tagVEXTALStreamCfg;

#define VEXTAL_MAX_STREAMS 5
typedef struct tagVEXTALVideoCfg {
  int32_t iVinWidth;
  int32_t iVinHeight;
  int32_t iVinFrameRate;
  int32_t iStreamCnt;
  tagVEXTALStreamCfg astStreamInfo[VEXTAL_MAX_STREAMS];
} tagVEXTALVideoCfg;

#define VEXTAL_MAX_ALARM_OUTPUTS 256
typedef struct tagVEXTALAlarmOutput {
  uint8_t abyReserved[24];
  uint8_t abyResCode[8];
  uint8_t abyReserved2[4];
  uint32_t ulState;
} tagVEXTALAlarmOutput;

typedef struct tagVEXTALAlarmOutputList {
  uint32_t ulCount;
  tagVEXTALAlarmOutput astOutputs[VEXTAL_MAX_ALARM_OUTPUTS];
} tagVEXTALAlarmOutputList;

typedef struct tagVEXTALLogCond {
  int32_t iMainType;
  int32_t iSubType;
  tagVEXTALTime stBegin;
  tagVEXTALTime stEnd;
  uint64_t ullBeginSeconds;
  uint64_t ullEndSeconds;
} tagVEXTALLogCond;

typedef struct tagVEXTALLogPage {
  uint32_t ulMaxCount;
  uint32_t ulStart;
} tagVEXTALLogPage;

typedef struct tagVEXTALLogCount {
  uint32_t ulReturned;
  uint32_t ulTotal;
} tagVEXTALLogCount;

typedef struct tagVEXTALOptLogInfo {
  tagVEXTALTime stTime;
  uint64_t ullSeconds;
  int32_t iMainType;
  int32_t iSubType;
  uint32_t ulNumber;
  char szText[20];
  char szAddr[64];
} tagVEXTALOptLogInfo;

typedef struct tagVEXTALNetDiagInfo {
  uint32_t ulPacketSize;
  uint32_t ulPacketCount;
  uint32_t ulDuration;
  char szUrl[256];
} tagVEXTALNetDiagInfo;

int VEXTAL_QueryVideoChlDetailList(int32_t lUserID, tagVEXTALChannelList *pstList);
int VEXTAL_BindAlarm(int32_t lUserID);
int VEXTAL_UnbindAlarm(int32_t lUserID);
int VEXTAL_PTZPreset(int32_t lUserID, int32_t lChannel, int32_t lAction, int32_t lPreset);
int VEXTAL_PTZControl(int32_t lUserID, int32_t lChannel, uint16_t usCommand, int32_t lStop,
                      int32_t lSpeed);
int VEXTAL_FindLog(int32_t lUserID, const tagVEXTALLogCond *pstCond,
                   const tagVEXTALLogPage *pstPage, tagVEXTALLogCount *pstCount,
                   tagVEXTALOptLogInfo *pstRecords);
int VEXTAL_GetStreamCap(int32_t lUserID, int32_t lChannel, uint32_t *pulCap);
int VEXTAL_GetStreamCfg(int32_t lUserID, int32_t lChannel, tagVEXTALVideoCfg *pstCfg);
int VEXTAL_SetStreamCfg(int32_t lUserID, int32_t lChannel, const tagVEXTALVideoCfg *pstCfg);
int VEXTAL_GetAlarmOutTrigger(int32_t lUserID, tagVEXTALAlarmOutputList *pstList);
int VEXTAL_SetAlarmOutTrigger(int32_t lUserID, const uint8_t *pbyResCode, uint8_t byAction);
int VEXTAL_GetResID(int32_t lUserID, int32_t lChannel, int32_t lResType, char *pcResId);
int VEXTAL_ForceIFrame(int32_t lUserID, int32_t lChannel, int32_t lStream);
int VEXTAL_SetNetworkDiag(int32_t lUserID, const tagVEXTALNetDiagInfo *pstDiag);
int VEXTAL_CheckDeviceVersion(int32_t lUserID, char *pcVersion);
int VEXTAL_UpgradeDevice(int32_t lUserID);

#ifdef __cplusplus
}
#endif

#ifdef __cplusplus
static_assert(sizeof(tagVEXTALStreamCfg) == 44);
static_assert(sizeof(tagVEXTALVideoCfg) == 16 + 5 * 44);
static_assert(sizeof(tagVEXTALAlarmOutput) == 40);
static_assert(sizeof(tagVEXTALLogCond) == 72);
static_assert(sizeof(tagVEXTALOptLogInfo) == 128);
static_assert(sizeof(tagVEXTALNetDiagInfo) == 268);
#endif
