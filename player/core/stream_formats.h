// What the player's stream parsing needs from the container module (MPEG-TS
// and FLV readers): the records below are the player's side of the contract.
#pragma once

#include "player/core/player_types.h"
#include "player/formats/module_ts_types.h"

// MPEG-TS reader context: the demultiplexer's state. The player sets
// pucOutBuf to the port's 2 MiB frame buffer with ulOutLen 0 when TS data
// start, and takes a frame when ulOutLen is non-zero, then sets it to 0.
typedef TS_DEMUX_S TS_PARSER_CTX_S;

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

class CFlvParser;

// Container-module operations (declared for the containers' arrival; not
// called while that module is absent).
u32 TS_ParseData(const u8 *pucData, i32 lLen, TS_DEMUX_S *pstState);
u32 FLV_UnpacketFlvData(CFlvParser *pstParser, const u8 *pucData, u32 ulLen, FLV_FRAME_S *pstFrame);

struct tagPlayerPortS;
// Frees the port's FLV parser (made at its first FLV unit), if any.
void Player_ReleaseFlvParser(tagPlayerPortS *pstPort);
