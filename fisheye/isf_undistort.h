// Public face of the fisheye dewarp engine: turns YUV 4:2:0 pictures of a
// 180-degree fisheye lens into panoramas, virtual PTZ views and the circle,
// side by side in one output picture. One handle per picture geometry; the
// handle owns every buffer and the engine keeps no global state.
#pragma once

#include <cstdint>

// Result codes of every entry point.
enum : int {
  ISF_UD_OK = 0,
  ISF_UD_STEP_FAILED = 1,
  ISF_UD_NO_MEMORY = 2,
  ISF_UD_BAD_PARAM = 3,
};

enum : uint32_t {
  INSTALL_CEILING = 0,
  INSTALL_DESK = 1,
  INSTALL_WALL = 2,
};

enum : uint32_t {
  MODE_FISH_RAW = 0,
  MODE_FISH_2X180 = 1,
  MODE_FISH_360_1PTZ = 2,
  MODE_FISH_360_6PTZ = 3,
  MODE_FISH_3PTZ = 4,
  MODE_FISH_MID_ON_4PTZ = 5,
  MODE_FISH_MID_OFF_4PTZ = 6,
  MODE_FISH_4PTZ = 7,
  MODE_FISH_8PTZ = 8,
  MODE_WALL_PANORAMA = 9,
  MODE_WALL_PANORAMA_3PTZ = 10,
  MODE_WALL_PANORAMA_4PTZ = 11,
  MODE_WALL_PANORAMA_8PTZ = 12,
};

enum : int32_t {
  WND_PTZ = 0,
  WND_CIRCLE = 1,
  WND_PANORAMA = 2,
  WND_WALL_PANORAMA = 3,
};

// What the pointer step asks the caller, and what the caller answers.
struct UD_QUERY_S {
  int32_t markWindow;  // PTZ view whose mark was chosen; 10 = none
  int32_t hitWindow;   // output window under the pointer; 10 = none
  int32_t hitKind;     // that window's kind; 0 when none
  int32_t markDx;
  int32_t markDy;
};

using UD_QUERY_CALLBACK = UD_QUERY_S (*)(UD_QUERY_S *query, void *userParam);

struct UD_PTZ_COMMAND_S {
  int32_t windowId;
  int32_t command;
  int32_t panSpeed;
  int32_t tiltSpeed;
};

struct ISF_UD_INIT_PARAM_S {
  uint32_t width;
  uint32_t height;
  uint32_t stride;
  int32_t radius;
  uint16_t centerX;  // 1/10000 of the width
  uint16_t centerY;  // 1/10000 of the height
  uint64_t reserved;
  UD_QUERY_CALLBACK queryCallback;
  void *userParam;
};

struct ISF_UD_FRAME_S {
  uint8_t *y;
  uint8_t *chroma;  // U plane; the V plane follows it
  uint32_t width;
  uint32_t height;
  uint32_t stride;
  uint32_t installMode;
  uint32_t mode;
  UD_PTZ_COMMAND_S ptzCommand;
  uint16_t pointX;      // 1/10000 of the output width
  uint16_t pointY;      // 1/10000 of the output height
  uint16_t voiceAngle;  // whole degrees; above 360 = none
};

struct ISF_UD_WINDOW_S {
  int32_t id;
  uint8_t *y;
  uint8_t *chroma;
  int32_t width;
  int32_t height;
  int32_t stride;
  int16_t left;
  int16_t top;
  int16_t right;
  int16_t bottom;
  int32_t kind;
};

// The picture a work step composed, in the handle's own planes: the caller
// reads it until its next call on the handle. The handle owns the planes:
// a frame of the same view leaves what no pane covers as the frame before
// cleared it, so a caller that draws on the picture draws on a copy.
struct ISF_UD_OUTPUT_S {
  uint8_t *y;
  uint8_t *chroma;
  int32_t width;
  int32_t height;
  int32_t stride;
  uint32_t windowCount;
  ISF_UD_WINDOW_S windows[9];
};

struct ISF_UD_PARAM_S;  // the handle (fisheye/ud.h)

int ISF_Undistort_InterfaceInit(const ISF_UD_INIT_PARAM_S *param, ISF_UD_PARAM_S **handle);
int ISF_Undistort_InterfaceWork(ISF_UD_PARAM_S *handle, ISF_UD_FRAME_S *frame,
                                ISF_UD_OUTPUT_S *output);
int ISF_Undistort_InterfaceDestroy(ISF_UD_PARAM_S *handle);
int ISF_UDParamFree(ISF_UD_PARAM_S *handle);
int ISF_UDGetVersion(char *buffer);

// Where the engine's error lines go (one finished line, no newline); none,
// the default, drops them. The engine never writes to stdout or stderr.
typedef void (*ISF_LOG_FN)(const char *text);
void ISF_SetLogCallBack(ISF_LOG_FN fn);
