// Records of the stream and device configuration commands answered by a
// device logged in over ONVIF: encoder capability, one stream's encoder
// settings, the single NTP server, the numbered OSD text list, the
// privacy masks, the tamper and motion detection settings, the alarm
// inputs and the IPv4 settings.
#pragma once

#include <stdbool.h>
#include <stddef.h>
#include <stdint.h>

#define TALVEX_MAX_CODEC_SECTIONS 16
#define TALVEX_MAX_CODEC_RESOLUTIONS 32

// Codec codes of the stream records.
#define TALVEX_CODEC_MJPEG 0
#define TALVEX_CODEC_H264 1
#define TALVEX_CODEC_H265 2

typedef struct tagTALVEXResolution {
  int32_t dwWidth;
  int32_t dwHeight;
} tagTALVEXResolution;

// What one codec can encode.
typedef struct tagTALVEXCodecSection {
  int32_t dwCodec;
  int32_t dwResolutionNum;
  tagTALVEXResolution astResolutions[TALVEX_MAX_CODEC_RESOLUTIONS];
  int32_t dwGovLengthMin;
  int32_t dwGovLengthMax;
  int32_t dwFrameRateMin;
  int32_t dwFrameRateMax;
  int32_t dwEncodingIntervalMin;
  int32_t dwEncodingIntervalMax;
  int32_t dwBitrateMin;
  int32_t dwBitrateMax;
} tagTALVEXCodecSection;

// TALVEX_CAP_VIDEO_ENCODE: the caller sets the stream type.
typedef struct tagTALVEXVideoEncodeCap {
  int32_t dwStreamType;
  int32_t dwSectionNum;
  tagTALVEXCodecSection astSections[TALVEX_MAX_CODEC_SECTIONS];
  int32_t dwQualityMin;
  int32_t dwQualityMax;
} tagTALVEXVideoEncodeCap;

// TALVEX_GET_STREAMCFG / TALVEX_SET_STREAMCFG: the caller sets the stream
// type. Quality is a code from 0 (best) to 31 (worst).
typedef struct tagTALVEXVideoStreamCfg {
  int32_t dwStreamType;
  int32_t dwEnable;
  int32_t dwHeight;
  int32_t dwWidth;
  int32_t dwFrameRate;
  int32_t dwBitRate;
  int32_t dwCodec;
  int32_t dwQuality;
  int32_t dwGovLength;
  int32_t dwConstantBitRate;  // 1 constant, 0 variable
  uint8_t byRes[28];
} tagTALVEXVideoStreamCfg;

// TALVEX_GET_NTPCFG / TALVEX_SET_NTPCFG: one server. Bit 0 of the flag: the
// server comes from DHCP.
typedef struct tagTALVEXNTPCfg {
  int32_t dwDHCPFlag;
  int32_t dwAddressType;  // 0 IPv4, 1 IPv6, 2 domain name
  char szAddress[132];
} tagTALVEXNTPCfg;

#define TALVEX_MAX_OSD_TEXTS 8

// One entry of TALVEX_GET_OSDCFG_EX: ID 1..8, type 0 date and time, 1 text.
typedef struct tagTALVEXOSDTextEntry {
  uint32_t udwID;
  int32_t dwType;
  int32_t dwLocateX;
  int32_t dwLocateY;
  char szText[68];
} tagTALVEXOSDTextEntry;

typedef struct tagTALVEXOSDTextList {
  uint32_t udwNum;
  tagTALVEXOSDTextEntry astTexts[TALVEX_MAX_OSD_TEXTS];
} tagTALVEXOSDTextList;

#define TALVEX_MAX_PRIVACY_MASKS 8

// One mask rectangle on the 0..10000 grid; the index is the number the last
// read gave the mask (0 for a mask still to be created).
typedef struct tagTALVEXPrivacyMaskArea {
  int32_t dwEnable;
  int32_t dwTopLeftX;
  int32_t dwTopLeftY;
  int32_t dwBottomRightX;
  int32_t dwBottomRightY;
  int32_t dwIndex;
} tagTALVEXPrivacyMaskArea;

typedef struct tagTALVEXPrivacyMaskCfg {
  int32_t dwCount;
  tagTALVEXPrivacyMaskArea astAreas[TALVEX_MAX_PRIVACY_MASKS];
} tagTALVEXPrivacyMaskCfg;

typedef struct tagTALVEXTamperAlarmCfg {
  int32_t dwSensitivity;
  uint8_t byRes[256];
} tagTALVEXTamperAlarmCfg;

#define TALVEX_MOTION_ROWS 18
#define TALVEX_MOTION_COLUMNS 22

// Motion detection: the cell grid row by row from the top, 1 active. The
// minimum count is a percentage of the cells on the maker's cameras.
typedef struct tagTALVEXMotionAlarmCfg {
  int32_t dwSensitivity;
  int32_t dwMinCount;
  int32_t dwAlarmDelay;  // seconds
  uint16_t awCells[TALVEX_MOTION_ROWS][TALVEX_MOTION_COLUMNS];
  uint8_t byRes[64];
} tagTALVEXMotionAlarmCfg;

// TALVEX_GET_ALARM_INPUTCFG: the inputs' tokens.
typedef struct tagTALVEXAlarmInputName {
  char szName[64];
} tagTALVEXAlarmInputName;

typedef struct tagTALVEXAlarmInputCfgList {
  int32_t dwNum;
  tagTALVEXAlarmInputName astAlarmInputs[64];
} tagTALVEXAlarmInputCfgList;

// TALVEX_GET_NETWORKCFG / TALVEX_SET_NETWORKCFG: texts end in NUL.
typedef struct tagTALVEXNetworkCfg {
  int32_t dwMTU;
  bool bDHCP;
  char szIPv4Address[32];
  char szIPv4Gateway[32];
  char szIPv4SubnetMask[32];
  uint8_t byRes[483];
} tagTALVEXNetworkCfg;

#ifdef __cplusplus
static_assert(sizeof(tagTALVEXCodecSection) == 296, "codec section size");
static_assert(sizeof(tagTALVEXVideoEncodeCap) == 4752, "encoder capability size");
static_assert(sizeof(tagTALVEXVideoStreamCfg) == 68, "stream record size");
static_assert(sizeof(tagTALVEXNTPCfg) == 140, "NTP record size");
static_assert(sizeof(tagTALVEXOSDTextList) == 676, "OSD text list size");
static_assert(sizeof(tagTALVEXPrivacyMaskCfg) == 196, "privacy mask record size");
static_assert(sizeof(tagTALVEXTamperAlarmCfg) == 260, "tamper record size");
static_assert(sizeof(tagTALVEXMotionAlarmCfg) == 868, "motion record size");
static_assert(sizeof(tagTALVEXAlarmInputCfgList) == 4100, "alarm input list size");
static_assert(sizeof(tagTALVEXNetworkCfg) == 584, "network record size");
#endif
