// What the player's stream parsing needs from the container module (MPEG-TS
// and FLV readers). That module is not part of the build yet: the records
// below are the player's side of the contract, and the parser answers
// "not supported" for TS and FLV data until the readers join.
#pragma once

#include "player/core/player_types.h"

// MPEG-TS reader context fields the player sets and reads.
typedef struct {
    u8 *pucOutBuf;     // set to the port's 2 MiB frame buffer when TS data start
    u32 ulOutLen;      // frame length; taken when non-zero, then set to 0
    u32 enCodec;       // codec code
    i32 lFrameType;    // 0 = key frame
    u64 u64TimeStamp;  // 90 kHz units
} TS_PARSER_CTX_S;

// FLV output record.
typedef struct {
    u8 *pucData;  // the port's 2 MiB frame buffer
    u32 ulLen;
    u32 enCodec;
    i32 lFrameType;
    u8 aucReserved[4];
    u64 u64TimeStamp;  // milliseconds
} FLV_FRAME_S;

class CFlvParser;

// Container-module operations (declared for the containers' arrival; not
// called while that module is absent).
u32 TS_ParseData(const u8 *pucData, i32 lLen, TS_PARSER_CTX_S *pstCtx);
u32 FLV_UnpacketFlvData(CFlvParser *pstParser, const u8 *pucData, u32 ulLen, FLV_FRAME_S *pstFrame);
