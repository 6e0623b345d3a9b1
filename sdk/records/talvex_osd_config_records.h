// The fixed on-screen display record of the flat interface: one date and
// time OSD, one channel-name OSD and up to six text overlays, placed on a
// 0 to 10000 grid ((0, 0) upper left).
#pragma once

#include <cstdint>

typedef struct tagTALVEXOSDTimeInfo {
  int32_t enable;  // only the lowest byte is used
  int32_t locateX;
  int32_t locateY;
  int32_t timeFormat;  // 0 24-hour clock, 1 12-hour clock
  int32_t dateFormat;  // 0 to 7
} tagTALVEXOSDTimeInfo;

typedef struct tagTALVEXOSDTextOverlay {
  int32_t enable;  // only the lowest byte is used
  int32_t locateX;
  int32_t locateY;
  char text[72];
} tagTALVEXOSDTextOverlay;

typedef struct tagTALVEXOSDConfig {
  tagTALVEXOSDTimeInfo timeOSD;
  tagTALVEXOSDTextOverlay nameOSD;
  int16_t textNum;  // used entries of textOverlay, 0 to 6
  tagTALVEXOSDTextOverlay textOverlay[6];
} tagTALVEXOSDConfig;

static_assert(sizeof(tagTALVEXOSDTimeInfo) == 20, "OSD time record size");
static_assert(sizeof(tagTALVEXOSDTextOverlay) == 84, "OSD text record size");
static_assert(sizeof(tagTALVEXOSDConfig) == 612, "OSD record size");
