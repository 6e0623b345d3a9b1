// Hardware video decoding: feeds each access unit to the platform's
// decoding session and hands back the retained pixel buffer it decoded into.
#pragma once

#include "platform/videotoolbox/video_toolbox.h"
#include "player/base/player_types.h"

// Zero is H.264, so a record cleared with memset decodes H.264 unless enCodecKind is set.
enum : i32 {
    HW_CODEC_H264 = 0,
    HW_CODEC_H265 = 1,
};

// Must be zeroed before its first decode; the handles and parameter-set copies then last from one
// access unit to the next, until HwDestroyDecoder.
typedef struct tagHwDecInfoS {
    u8 *pucSps;
    u8 *pucPps;
    u8 *pucVps;
    i32 lSpsLen;
    i32 lPpsLen;
    i32 lVpsLen;
    i32 enCodecKind;
    u32 ulOutWidth;
    u32 ulOutHeight;
    u32 ulStreamWidth;
    u32 ulStreamHeight;
    VtPixelBuffer *hPixelBuffer;
    VtSession *hSession;
    VtFormatDesc *hFormatDesc;
} tagHwDecInfoS;

typedef struct tagNalUnitS {
    i32 lType;
    i32 lLen;
    u8 *pucNal;
} tagNalUnitS;

// Writes into pucData, where start codes are turned into big-endian lengths, so decoding the same
// bytes twice takes a copy. The caller releases the buffer it gets.
VtPixelBuffer *HwDecodeFrame(u8 *pucData, i32 lLen, tagHwDecInfoS *pstHwDecInfo);
u32 HwGetDecodeInfo(VtPixelBuffer *hPixelBuffer, tagHwDecInfoS *pstHwDecInfo);
void HwDestroyDecoder(tagHwDecInfoS *pstHwDecInfo);
u32 Init_HwDecoder(tagHwDecInfoS *pstHwDecInfo);
u32 HwFindNalUnit(u8 *pucData, i32 lLen, i32 enCodecKind, tagNalUnitS *pstNal);
u32 InfalteStartCodeWithNalunitData(tagNalUnitS *pstNal);
VtPixelBuffer *DecompressWithNalUint(tagNalUnitS *pstNal, tagHwDecInfoS *pstHwDecInfo);
void HwDecodeOutputCallback(void *pvRefCon, void *pvFrameRef, VtStatus lStatus, u32 ulInfoFlags,
                            VtPixelBuffer *hImage);
