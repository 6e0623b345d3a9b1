// Reads the coded picture size (and the frame rate) of an H.264 or H.265
// access unit from its parameter sets, without decoding it.
#pragma once

#include "player/base/player_types.h"

typedef struct tagH264SpsInfoS {
    u32 ulStatus;  // 255 until an IDR slice or a size is found, then 0
    u16 usWidth;
    u16 usHeight;
    u16 usFrameRate;
    u32 bFrameCropping;
    u32 aulCrop[4];  // left, right, top, bottom, as coded
    u32 bSpsSeen;
    // The size a viewer sees: the coded size less the frame cropping, in the
    // crop units of the chroma format and field coding (the coded size when
    // the cropping is absent or larger than the picture).
    u16 usDispWidth;
    u16 usDispHeight;
} tagH264SpsInfoS;

typedef struct tagH265SpsInfoS {
    const u8 *pucData;
    u32 ulSize;
    u32 ulPos;
    u32 ulZeroRun;
    u32 ulCurByte;
    u32 ulBitsLeft;
    u32 ulWidth;
    u32 ulHeight;
    u32 ulProfile;
    u32 ulLevel;
    u32 ulPicBuffering;
    u32 ulUnitsInTick;
    u32 ulTimeScale;
} tagH265SpsInfoS;

u32 DSP_H264_PreParse(const u8 *pucData, u32 ulLen, tagH264SpsInfoS *pstInfo);
u32 DSP_H265_PreParse(const u8 *pucData, u32 ulLen, tagH265SpsInfoS *pstInfo);
