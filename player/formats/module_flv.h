// FLV stream input of the player: each buffer begins with "FLV" and holds
// either the FLV file header or one whole tag with its previous-tag size.
#pragma once

#include "player/base/jqp_public.h"
#include "player/formats/flv_parser.h"

// FLV output record; a length of 0 after a call means the unit completed no
// frame.
typedef struct {
    u8 *pucData;  // the port's 2 MiB frame buffer
    u32 ulLen;
    u32 enCodec;
    i32 lFrameType;
    u8 aucReserved[4];
    u64 u64TimeStamp;  // milliseconds
} FLV_FRAME_S;

// The caller's frame record. Its data must have room for FLV_MAX_FRAME_SIZE
// bytes; the frame type is left as it was for audio frames.
typedef FLV_FRAME_S FLV_STREAM_INFO_S;

CFlvParser *FLV_CreateFlvParser();
void FLV_DestroyFlvParser(CFlvParser *pstParser);

// 0 a frame (or a tag that yields none: length 0), 526 an FLV header was
// parsed, 2 bad arguments, 524 a malformed or unsupported tag.
u32 FLV_UnpacketFlvData(CFlvParser *pstParser, const u8 *pucData, u32 ulLen,
                        FLV_STREAM_INFO_S *pstInfo);

u32 ParseFlvHeader(CFlvParser *pstParser, const u8 *pucBuf, i32 lLen);
u32 CreateFlvHeader(CFlvParser *pstParser, const u8 *pucBuf, i32 lLen);
// pucTag starts at the tag type byte.
u32 ParseFlvData(CFlvParser *pstParser, const u8 *pucTag, i32 lLen, FLV_STREAM_INFO_S *pstInfo);
