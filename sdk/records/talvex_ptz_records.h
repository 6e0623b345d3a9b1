// Records of the flat interface that the ZEZE PTZ family reads and fills:
// capability, home position, area rectangles, absolute positions, presets,
// patrols and recorded (track) patrols.
//
// Fixed layout shared with C callers; the caller owns every record and
// clears it before a read.
#pragma once

#include <cstdint>

// Capacities of the lists below. Nothing in this system allocates patrol or
// track lists, so their sizes are ours; the readers never go past them.
constexpr int kTalvexPTZPresetMax = 256;
constexpr int kTalvexPTZCruiseActionMax = 32;
constexpr int kTalvexPTZCruiseMax = 32;
constexpr int kTalvexPTZTrackMax = 32;

struct tagTALVEXPTZCapInfo {
  bool bIsSupportPTZ;
  bool bIsSupportRecordPatrol;
  uint8_t byRes[254];
};

struct tagTALVEXPTZHomePosInfo {
  bool bEnabled;
  uint32_t udwMode;
  uint32_t udwParam;
  uint32_t udwTime;
};

struct tagTALVEXPTZAreaInfo {
  uint32_t udwCenterPointX;
  uint32_t udwCenterPointY;
  uint32_t udwLengthX;
  uint32_t udwLengthY;
  uint32_t udwWidth;
  uint32_t udwHeight;
};

struct tagTALVEXPTZAbsolutePTInfo {
  float fLongitude;
  float fLatitude;
};

struct tagTALVEXPTZLensAngle {
  float fHorizontalAngle;
  float fVerticalAngle;
};

struct tagTALVEXPTZPresetInfo {
  int32_t dwPresetID;
  char szPresetName[32];
};

struct tagTALVEXPTZPresetList {
  int32_t dwSize;  // what the device reports; never more than 256 entries are valid
  tagTALVEXPTZPresetInfo astPreset[kTalvexPTZPresetMax];
};

struct tagTALVEXPTZCruiseAction {
  int32_t dwPresetID;
  int32_t dwDuration;
  int32_t dwPara1;
  int32_t dwActionID;
};

struct tagTALVEXPTZCruiseInfo {
  int32_t dwCruiseID;
  char szCruiseName[32];
  int32_t dwActionNum;
  tagTALVEXPTZCruiseAction astActions[kTalvexPTZCruiseActionMax];
};

struct tagTALVEXPTZCruiseList {
  int32_t dwSize;
  tagTALVEXPTZCruiseInfo astCruiseInfo[kTalvexPTZCruiseMax];
};

struct tagTALVEXPTZTrackInfo {
  uint32_t udwTrackID;
  char szTrackName[64];
  uint8_t byRes[64];
};

struct tagTALVEXPTZTrackList {
  int32_t dwSize;
  tagTALVEXPTZTrackInfo astTrackInfo[kTalvexPTZTrackMax];
};

struct tagTALVEXPTZActionStatus {
  int32_t dwStatus;
  int32_t dwID;
};
