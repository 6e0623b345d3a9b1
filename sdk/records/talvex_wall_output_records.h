// Records of the video-wall operations of a decoder logged in over ONVIF:
// the capability of its video outputs, the receivers behind its panes and
// its audio channels.
//
// Fixed layout shared with C callers in natural alignment.
#pragma once

#include <stdint.h>

#define TALVEX_XW_OUT_MAX_VALUES 32
// The panes one receiver list holds.
#define TALVEX_XW_MAX_RECEIVERS 64
#define TALVEX_XW_MEDIA_URI_LEN 260

// One video output's capability: its pane splits and output standards.
struct tagTALVEXVideoOutProfile {
  uint32_t udwDefaultPane;
  uint32_t udwSupportMaxPane;
  uint32_t audwSupportPane[TALVEX_XW_OUT_MAX_VALUES];  // no count: as many as the device lists
  uint32_t udwDefaultStandard;
  uint32_t udwSupportStandardNum;
  uint32_t audwSupportStandard[TALVEX_XW_OUT_MAX_VALUES];
};

struct tagTALVEXVideoOutProfiles {
  int32_t dwCount;  // entries the caller's array holds
  tagTALVEXVideoOutProfile *pstProfiles;
};

struct tagTALVEXXWReceiverInfo {
  uint16_t uwPaneIndex;  // from 1
  uint32_t udwMode;
  uint32_t udwStreamType;
  uint32_t udwProtocol;
  char szMediaURI[TALVEX_XW_MEDIA_URI_LEN];
  uint8_t byRes[64];
};

struct tagTALVEXXWReceiverInfoList {
  uint32_t udwNum;  // entries written
  tagTALVEXXWReceiverInfo astReceiverInfo[TALVEX_XW_MAX_RECEIVERS];
};

struct tagTALVEXXWRealPlayToTVWall {
  uint16_t uwChannel;    // video output
  uint16_t uwPaneIndex;  // from 1
  uint32_t udwStreamType;
  char szMediaURI[TALVEX_XW_MEDIA_URI_LEN];
  uint32_t udwProtocol;
};

struct tagTALVEXXWPlayBackToTVWall {
  uint32_t udwChannel;    // low 16 bits used
  uint32_t udwPaneIndex;  // low 16 bits used
  uint32_t udwStreamType;
  int64_t llBeginTime;
  int64_t llEndTime;
  uint32_t udwProtocol;
  char szMediaURI[TALVEX_XW_MEDIA_URI_LEN];
  uint8_t byRes[64];
};

// The audio channels of a wall device, by index (from 0).
#define TALVEX_XW_AUDIO_CHANNELS_MAX 16

struct tagTALVEXXWAudioChlInfo {
  uint32_t udwID;  // the audio channel index
  uint8_t byRes[204];
};

struct tagTALVEXXWAudioChlInfoList {
  uint32_t udwNum;  // entries written
  tagTALVEXXWAudioChlInfo astAudioChlInfo[TALVEX_XW_AUDIO_CHANNELS_MAX];
};

#ifdef __cplusplus
static_assert(sizeof(tagTALVEXVideoOutProfile) == 68 * 4, "video output profile size");
static_assert(sizeof(tagTALVEXXWReceiverInfo) == 340, "receiver record size");
static_assert(sizeof(tagTALVEXXWAudioChlInfo) == 208, "audio channel record size");
#endif
