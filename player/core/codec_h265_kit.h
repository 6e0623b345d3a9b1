// H.265 decoder kit interface (creation parameters, stream and access-unit
// decoding, result codes) answered over libavcodec's HEVC decoder.
#pragma once

#include <cstdint>

#include "player/base/player_types.h"

enum : u32 {
    IHW265D_OK = 0,
    IHW265D_NEED_MORE_BITS = 1,
    IHW265D_INVALID_ARGUMENT = 0xF0401001,
    IHW265D_NO_MEMORY = 0xF0401002,
    IHW265D_DECODE_FAILED = 0xF0402001,
    IHW265D_UNSUPPORTED = 0xF0402002,
    IHW265D_RETRY = 0xF0404005,
};

enum : u32 {
    IH265D_SINGLE_THREAD = 0,
    IH265D_MULTI_THREAD = 1,
};

enum : u32 {
    IH265D_DECODE_ORDER = 0,
    IH265D_DISPLAY_ORDER = 1,
};

typedef void *(*IHW265D_MALLOC_FXN)(u32 uiChannelID, u32 uiSize);
typedef void (*IHW265D_FREE_FXN)(u32 uiChannelID, void *pMem);
typedef void (*IHW265D_LOG_FXN)(u32 uiChannelID, u32 eLevel, const char *pszMsg, ...);

typedef struct {
    u32 uiChannelID;
    u32 iMaxWidth;
    u32 iMaxHeight;
    u32 iMaxRefNum;
    u32 iMaxVPSNum;
    u32 iMaxSPSNum;
    u32 iMaxPPSNum;
    u32 uiBitDepth;
    u32 eThreadType;
    u32 eOutputOrder;
    IHW265D_MALLOC_FXN MallocFxn;
    IHW265D_FREE_FXN FreeFxn;
    IHW265D_LOG_FXN LogFxn;
} IHW265D_INIT_PARAM;

typedef struct {
    i32 lVersion;
    char szReleaseTime[76];
} IHW265D_VERSION;

typedef struct {
    u8 *pStream;
    u32 uiStreamLen;
    u64 uiTimeStamp;
    u32 eDecodeMode;  // 0 normal; 1 end of stream: hand out held pictures
} IHW265D_INARGS;

typedef struct {
    u32 uiDecWidth;
    u32 uiDecHeight;
    u32 uiYStride;
    u32 uiUVStride;
    u8 *pucOutYUV[3];
    u64 uiTimeStamp;
    u32 uiBytsConsumed;
    u8 aucReserved[256 - 56];
} IHW265D_OUTARGS;

u32 IHW265D_GetVersion(IHW265D_VERSION *pstVersion);
u32 IHW265D_Create(void **phDecoder, const IHW265D_INIT_PARAM *pstInit);
// Stream mode: may keep pictures back; an empty input or end-of-stream mode
// hands them out one per call.
u32 IHW265D_DecodeFrame(void *hDecoder, const IHW265D_INARGS *pstIn, IHW265D_OUTARGS *pstOut);
// Access-unit mode: the input is one whole picture, decoded without delay.
u32 IHW265D_DecodeAU(void *hDecoder, const IHW265D_INARGS *pstIn, IHW265D_OUTARGS *pstOut);
u32 IHW265D_Delete(void *hDecoder);
