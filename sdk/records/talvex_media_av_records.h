// Records of the flat interface that the ZEZE media family reads and fills
// for snapshots, stream and audio capabilities and settings, OSD, talk,
// voice broadcast and audio input; and the find object of alarm picture URLs.
//
// Fixed layout shared with C callers; the caller owns every record and
// clears it before a read. Codes held in these records are the device's
// numbers, passed through unchanged.
#pragma once

#include <cstdint>
#include <list>

#include "sdk/records/talvex_records.h"

// ---- snapshots ----

struct tagTALVEXAlarmSnapShotCond {
  int32_t dwChannelID;  // for an input alarm: the alarm input number
  int64_t tAlarmTime;
  int32_t enAlarmType;  // 0..28; 3 is the input alarm
};

struct tagTALVEXAlarmSnapShotPicInfo {
  char szURL[512];
  char szName[64];
  int32_t dwSize;
  uint8_t byRes[256];
};

struct tagTALVEXPicFileInfo {
  char szURL[512];
  bool bSaveToFile;
  char szFileName[260];
  unsigned char *lpBuffer;
  int32_t dwBufSize;
  uint8_t byRes[260];
};

struct tagTALVEXSnapshotResolution {
  int32_t dwWidth;
  int32_t dwHeight;
};

constexpr int kTalvexSnapshotResolutionMax = 16;

struct tagTALVEXSnapshotCapInfo {
  bool bSupportSnapshotCfg;
  uint32_t udwPictureMaxSize;
  uint32_t udwResolutionNum;
  tagTALVEXSnapshotResolution astResolutionList[kTalvexSnapshotResolutionMax];
  uint8_t byRes[256];
};

struct tagTALVEXSnapshotCfg {
  bool bEnabled;
  uint32_t udwPictureMaxSize;
  uint32_t udwSnapshotInterval;
  uint32_t udwSnapshotNum;
  tagTALVEXSnapshotResolution stResolution;
  uint8_t byRes[256];
};

namespace ns_RirIRE {

// Find object of the alarm picture URLs: the queries append in reply order,
// the find-next call hands them out from the front.
class CAlarmPicQryList : public CBaseQuery {
 public:
  std::list<tagTALVEXAlarmSnapShotPicInfo> m_lstPicInfo;
};

}  // namespace ns_RirIRE

// ---- stream and audio capabilities and settings ----

struct tagTALVEXVideoModeInfo {
  uint32_t udwWidth;
  uint32_t udwHeight;
  uint32_t udwFrameRate;
};

struct tagTALVEXResolutionCapability {
  uint32_t udwWidth;
  uint32_t udwHeight;
  uint32_t udwMinBitRate;
  uint32_t udwMaxBitRate;
  uint32_t udwDefaultBitRate;
};

struct tagTALVEXSmartEncodeInfo {
  uint32_t udwH264SmartEncodeModeNum;
  uint32_t audwH264SmartEncodeModeList[3];
  uint32_t udwH265SmartEncodeModeNum;
  uint32_t audwH265SmartEncodeModeList[3];
};

struct tagTALVEXStreamCapability {
  uint32_t udwstreamID;
  uint32_t udwResolutionNum;
  uint32_t udwFrameRateNum;
  uint32_t udwMaxFrameRate;
  uint32_t udwMaxMJPEGFrameRate;
  uint32_t audwFrameRateList[16];
  tagTALVEXResolutionCapability astResolutionCapabilityList[32];
  tagTALVEXSmartEncodeInfo stSmartEncode;
};

struct tagTALVEXVideoCapInfo {
  bool bSupportCfg;
  bool bSupportSmoothLevel;
  bool bSupportImageFormat;
  uint32_t udwEncodeFormatNum;
  uint32_t audwEncodeFormatList[3];
  uint32_t udwMinIFrameInterval;
  uint32_t udwMaxIFrameInterval;
  uint32_t udwGOPTypeNum;
  uint32_t audwGOPTypeList[4];
  uint32_t udwVideoModeNum;
  tagTALVEXVideoModeInfo astVideoModeInfoList[16];
  uint32_t udwStreamCapabilityNum;
  tagTALVEXStreamCapability astStreamCapabilityList[16];
  bool bSupportScrambled;
  uint8_t byRes[256];
};

struct tagTALVEXAudioModeInfo {
  int32_t dwChannel;
  uint32_t udwModeNum;
  uint32_t audwModeList[8];
  uint8_t byRes[128];
};

struct tagTALVEXAudioEncodeFormatInfo {
  uint32_t udwType;
  uint32_t udwNum;
  uint32_t audwSampleList[8];
  uint8_t byRes[128];
};

struct tagTALVEXAudioCapInfo {
  int32_t dwAudioInNum;
  tagTALVEXAudioModeInfo astAudioInModeInfoList[16];
  int32_t dwAudioInEncodeFormatNum;
  tagTALVEXAudioEncodeFormatInfo astAudioInEncodeFormatInfoList[16];
  int32_t dwSerialInNum;
  tagTALVEXAudioModeInfo astSerialInModeInfoList[16];
  int32_t dwSerialInEncodeFormatNum;
  tagTALVEXAudioEncodeFormatInfo astSerialInEncodeFormatInfoList[16];
  int32_t dwAudioOutTypeNum;
  uint32_t audwAudioOutTypeList[4];
  bool bSupportAudioOutGain;
  uint8_t byRes[235];  // up to the 11024 bytes a capability buffer is asked to hold
};
static_assert(sizeof(tagTALVEXAudioCapInfo) == 11024);

struct tagTALVEXVideoEncodeInfo {
  bool bEnableSVCMode;
  uint32_t udwEncodeFormat;
  uint32_t udwWidth;
  uint32_t udwHeight;
  uint32_t udwBitrate;
  uint32_t udwBitrateType;
  uint32_t udwFrameRate;
  uint32_t udwGopType;
  uint32_t udwIFrameInterval;
  uint32_t udwImageQuality;
  uint32_t udwSmoothLevel;
  uint32_t udwSmartEncodeMode;
};

struct tagTALVEXVideoStreamInfoZeze {
  bool bEnabled;
  uint32_t udwStreamID;
  uint32_t udwMainStreamType;
  tagTALVEXVideoEncodeInfo stVideoEncodeInfo;
};

struct tagTALVEXVideoStreamInfoList {
  uint32_t udwNum;
  tagTALVEXVideoStreamInfoZeze astVideoStreamInfoList[16];
};

struct tagTALVEXAudioDecodeStatus {
  int32_t dwStreamID;
  bool bDecodeAudio;
};

struct tagTALVEXAudioDecodeStatusList {
  uint32_t udwNum;
  tagTALVEXAudioDecodeStatus astStatusList[3];
};

struct tagTALVEXRecordStatus {
  int32_t dwChannelID;
  int32_t dwRecordType;
  int32_t dwStatus;
  uint8_t byRes[128];
};

struct tagTALVEXRecordStatusList {
  uint32_t udwNum;  // what the device reports; at most 512 entries are valid
  tagTALVEXRecordStatus astRecordStatusList[512];
};

// ---- OSD ----

struct tagTALVEXOSDCapInfo {
  bool bSupportCfg;
  bool bSupportFontSizeCfg;
  bool bSupportFontColorCfg;
  uint32_t udwMaxAreaNum;
  uint32_t udwMaxOSDNum;
  uint32_t udwMaxPerAreaOSDNum;
  uint32_t udwSupportedOSDContentTypeNum;
  uint32_t udwSupportedTimeFormatNum;
  uint32_t udwSupportedDateFormatNum;
  uint32_t audwSupportedDateFormatList[15];
  uint32_t audwSupportedTimeFormatList[7];
  uint32_t audwSupportedOSDContentTypeList[26];
  uint32_t udwSupportedFontSizeNum;
  uint32_t udwSupportedFontStyleNum;
  uint32_t audwSupportedFontSizeList[4];
  uint32_t audwSupportedFontStyleList[4];
  uint8_t byRes[512];
};

struct tagTALVEXOSDContentStyle {
  uint32_t udwFontStyle;
  uint32_t udwFontSize;
  uint32_t udwColor;
  uint32_t udwDateFormat;
  uint32_t udwTimeFormat;
  uint32_t audwFontAlignList[8];
  uint32_t udwMargin;
};

struct tagTALVEXOSDContentInfo {
  uint32_t udwContentType;
  char szValue[68];
};

struct tagTALVEXOSDContent {
  bool bEnabled;
  uint32_t udwID;
  uint32_t udwNum;  // as the device gives it; at most 8 items are valid
  uint32_t udwTopLeftX;
  uint32_t udwTopLeftY;
  tagTALVEXOSDContentInfo astContentInfo[8];
};

struct tagTALVEXOSDContentList {
  uint32_t udwNum;
  tagTALVEXOSDContent astContentList[32];
};

// The caller's buffer of a scrolling OSD text.
constexpr int kTalvexScrollOSDSize = 2000;

// ---- talk, voice broadcast, audio input ----

struct tagTALVEXBroadcastChl {
  int32_t dwChannelID;
  uint8_t byRes[68];
};

struct tagTALVEXBroadcastChlList {
  int32_t dwNum;
  tagTALVEXBroadcastChl *pstChlList;
};

struct tagTALVEXBroadcastModifyInfo {
  tagTALVEXBroadcastChlList *pstAddList;
  tagTALVEXBroadcastChlList *pstDeleteList;
};

struct tagTALVEXBroadcastChlStatus {
  uint32_t udwChannelID;
  uint32_t udwResultCode;
  uint32_t udwStatus;
};

struct tagTALVEXBroadcastChlStatusList {
  int32_t dwNum;
  tagTALVEXBroadcastChlStatus astChlStatus[128];
};

struct tagTALVEXBroadcastAudioCtrl {
  int32_t dwChannelID;
  uint32_t udwStatus;
};

struct tagTALVEXAudioInputInfo {
  int32_t dwID;
  uint32_t udwEnabled;
  uint32_t udwMode;
  uint8_t byRes[128];
};

struct tagTALVEXAudioInputCfg {
  bool bIsMute;
  uint32_t udwType;  // 0 the audio inputs apply, 1 the serial inputs
  uint32_t udwEncodeFormat;
  uint32_t udwSampleRate;
  uint32_t udwInputGain;
  bool bNoiseReduction;
  int32_t dwAudioInputNum;
  tagTALVEXAudioInputInfo astAudioInputList[16];
  int32_t dwSerialInputNum;
  tagTALVEXAudioInputInfo astSerialInputList[16];
  uint8_t byRes[256];
};
