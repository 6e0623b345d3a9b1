// Delivery of a port's media to the caller's callbacks and the render
// thread that paces decoded pictures.
#pragma once

#include "player/core/module_queue.h"
#include "player/core/player_manager.h"

// A compressed video frame, before decoding.
struct TQPLAYER_PARSE_VIDEO_DATA_S {
    u8 *pucData;
    u32 ulLen;
    i32 lFrameType;   // 0 key frame
    u32 enVideoType;  // 2 H.264, 3 JPEG, 4 H.265
    u32 ulReserved[2];
    u64 u64TimeStamp;  // 90 kHz
    u32 ulPlayTime;
};

// A decoded picture. Height comes before width.
struct TQPLAYER_PICTURE_DATA_S {
    u8 *pucData[4];
    i32 lLineSize[4];
    u32 ulHeight;
    u32 ulWidth;
    u32 ulReserved;
    u32 ulFrameRate;
    u64 u64TimeStamp;
    i32 enBufferType;  // 0 planes, 2 platform pixel buffer
    void *hPixelBuffer;
    i32 lReserved[2];
    // The play time the stream gave with the frame (the RTP header
    // extension's UTC second; 0 none). Unlike the RTP time above it follows
    // a seek: a replay server may run its RTP clock on, or start it again.
    u32 ulPlayTime;
    // The colour the decoder read from the stream: range 0 unsaid, 1
    // limited, 2 full; matrix as libavutil's AVColorSpace numbers (2 unsaid).
    u8 ucColorRange;
    u8 ucColorSpace;
};

// Decoded PCM (16-bit samples).
struct TQPLAYER_WAVE_DATA_S {
    u8 *pucData;
    u32 ulLen;
    u32 enSampleRate;  // 8000 0, 16000 1, 44100 2, 11025 3, 48000 6, other 7
};

// A picture as the render thread hands it over.
typedef struct {
    u8 *pucPlane[4];
    u32 ulLineSize[4];
    u32 ulWidth;
    u32 ulHeight;
    u64 u64TimeStamp;
    u32 ulPlayTime;
} PLAYER_RENDER_PIC_S;

void *__RenderThreadEntry(void *pvPort);
u32 Player_RenderLoop(tagPlayerPortS *pstPort);
// Whether the render thread paces the pictures it takes (fluency modes 1, 3
// and 4); otherwise it only drains the frame queue.
inline bool Player_RenderPaces(u32 enFluency) {
    return enFluency == 1 || enFluency == 3 || enFluency == 4;
}
// Marks the port's pictures as hardware output (or not). A render thread
// asleep in its drain wait is woken when they become so: it paces them by
// its own clock from then on.
void Player_SetHwOutput(tagPlayerPortS *pstPort, bool bOn);

u32 Player_ParseDataCallBack(tagPlayerPortS *pstPort);
u32 Player_DecodeDataCallBack(tagPlayerPortS *pstPort);
u32 Player_RenderDataCallBack(tagPlayerPortS *pstPort, const PLAYER_RENDER_PIC_S *pstPic);
u32 Player_SetPictureFluency(u32 ulPort, u32 ulFluency);
u32 Player_SampleRateCode(u32 ulSampleRate);
