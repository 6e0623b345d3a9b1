// Fisheye control of a port: takes the lens circle over from the stream's
// side information, tells the caller whether the stream is a fisheye stream,
// keeps the chosen display and installation modes, turns pointer and wheel
// events into PTZ commands and drives the dewarp engine for every picture
// the render thread delivers while dewarping is on.
#pragma once

#include <cstddef>

#include "fisheye/isf_undistort.h"
#include "player/core/module_queue.h"
#include "player/base/player_os.h"
#include "player/base/player_types.h"

struct tagPlayerPortS;

// Run-message codes (kind 1) of the fisheye state.
constexpr u32 PLAYER_MSG_CODE_FISHEYE = 1285;
constexpr u32 PLAYER_MSG_CODE_NOT_FISHEYE = 1286;

// Mode types of FE_PlayerModeToIsf.
enum : u32 {
    FE_MODE_TYPE_FIX = 0,
    FE_MODE_TYPE_PTZ = 1,
};

// PTZ commands written into the engine's pointer event.
enum : i32 {
    FE_CMD_ZOOM_IN = 0x102,
    FE_CMD_ZOOM_OUT = 0x104,
    FE_CMD_UP = 0x202,
    FE_CMD_DOWN = 0x204,
    FE_CMD_RIGHT = 0x302,
    FE_CMD_LEFT = 0x304,
    FE_CMD_LEFT_UP = 0x402,
    FE_CMD_LEFT_DOWN = 0x404,
    FE_CMD_RIGHT_UP = 0x502,
    FE_CMD_RIGHT_DOWN = 0x504,
};

typedef struct tagFisheyeInfoS {
    u32 bFisheyeStream;
    u32 ulRadius;   // 1/10000 of the picture width
    u16 usCenterX;  // 1/10000 of the picture width
    u16 usCenterY;  // 1/10000 of the picture height
    u64 ulReserved;
    u32 ulFixMode;
    u32 ulPtzMode;
    u16 usPressX;
    u16 usPressY;
    u32 bPointerHeld;
    u16 usCurX;
    u16 usCurY;
    i16 sWheelDelta;
    u32 ulHandleWidth;
    u32 ulHandleHeight;
    u32 ulHandleStride;
    ISF_UD_PARAM_S *pstHandle;
    ISF_UD_OUTPUT_S stResult;
    JQP_MUTEX_T stMutex;
    u32 ulFramesWithoutSei;
    i32 alQueryCache[5];
    i16 sVoiceLocation;
    u32 bWorkOn;
    u32 ulReportsSent;
    // The lens circle the handle was made for: a camera that announces a
    // new circle gets a new handle, as a new picture size does.
    u32 ulHandleRadius;
    u16 usHandleCenterX;
    u16 usHandleCenterY;
    // Chroma planes of a picture whose V plane does not follow its U plane
    // at half the Y line size, laid out the way the engine reads them.
    u8 *pucChromaBuf;
    size_t ulChromaBufSize;
    u32 bMutexReady;
} tagFisheyeInfoS;

// Result of a dewarp: Y plane, the chroma planes (U, then V after
// stride/2 x height/2 bytes), size and stride.
typedef struct {
    u8 *pucY;
    u8 *pucUV;
    u32 ulWidth;
    u32 ulHeight;
    u32 ulStride;
} FE_RESULT_S;

void FE_InitFisheyeInfo(tagFisheyeInfoS *pstFisheye);
void FE_CleanupFisheyeInfo(tagFisheyeInfoS *pstFisheye);
u32 FE_SetFisheyeParam(u16 usCenterX, u16 usCenterY, u32 ulRadius, tagFisheyeInfoS *pstFisheye);
u32 FE_SetVoiceLocation(int16_t sLocation, tagFisheyeInfoS *pstFisheye);
u32 FE_PlayerModeToIsf(u32 ulModeType, u32 ulPlayerMode, u32 *pulIsfMode);
u32 FE_SetPtzAndFixMode(u32 ulPtzMode, u32 ulFixMode, tagFisheyeInfoS *pstFisheye);
// Speed level 1..5 of a pointer distance in pixels.
u32 FE_GetMoveSpeed(u32 ulDistance);
// Window id of the table's first window holding the point; 1282 when none.
u32 GetWndIdFromPoint(const ISF_UD_OUTPUT_S *pstResult, u16 usX, u16 usY, i32 *plWndId);
// Fills the frame record's pointer event from the record's pointer state.
void FE_ParseMouseEven(tagFisheyeInfoS *pstFisheye, ISF_UD_FRAME_S *pstFrame);
UD_QUERY_S FE_QueryRsltCB(UD_QUERY_S *pstQuery, void *pvUserParam);

// Decode thread: takes the fisheye SEI over and sends the run messages.
u32 Player_CatchFishState(tagPlayerPortS *pstPort);
// 1 when the stream has been reported as a fisheye stream.
u32 FE_IsFishEyeStream(const tagPlayerPortS *pstPort);
// 1 when a display mode other than 0 was chosen for the port.
u32 FE_IsFishEyeWorkOn(const tagPlayerPortS *pstPort);
// 0 dewarped picture in pstResult; 1283 no dewarping for this picture;
// 2 no picture; 1281 no dewarp handle; 1284 the engine failed.
u32 FE_FishEyeWork(const QUEUE_DECODED_NODE_S *pstPicture, tagFisheyeInfoS *pstFisheye,
                   FE_RESULT_S *pstResult);

// Caller API (under the port's call lock).
u32 Player_GetFishEyeParam(u32 ulPort, u16 *pusCenter, u32 *pulRadius);
u32 Player_SetPtzAndFixMode(u32 ulPort, u32 ulPtzMode, u32 ulFixMode);
u32 Player_OnMouseMove(u32 ulPort, u32 ulFlag, u32 ulPoint);
u32 Player_OnLButtonDown(u32 ulPort, u32 ulFlag, u32 ulPoint);
u32 Player_OnLButtonUp(u32 ulPort, u32 ulFlag, u32 ulPoint);
u32 Player_OnMouseWheel(u32 ulPort, u32 ulFlag, i32 lDelta, u32 ulPoint);
