// Frame reader of ZQRD recordings for the file front end: opens the record
// parser, reports the file's properties, assembles the parser's data packets
// into video and audio frames in the front end's read modes, and carries
// seeks and play-time requests to the parser.
#pragma once

#include "player/base/player_types.h"
#include "player/zqrd/zqrd_parser.h"

// Properties of an opened ZQRD file.
typedef struct {
    u64 u64Reserved1;  // the front end's
    u64 u64Reserved2;  // the front end's
    u64 u64StartTime;  // always 0
    u32 ulFrameRate;
    u32 ulTotalTime;  // seconds
    u32 ulCodec;
    u32 ulGopRead;
} ZQRD_INFO_S;

// One assembled frame; the data point into the caller's frame buffer.
typedef struct {
    u8 *pucData;
    u32 ulLen;
    u32 ulPayloadType;
    u32 ulFrameType;
    u32 ulFrameRate;
    u64 u64TimeStamp;  // 90 kHz ticks, video and audio alike
} ZQRD_FRAME_S;

// Room of the packet buffer: the sub-header and the largest packet data the
// format allows.
constexpr u32 ZQRD_PACKET_BUF_SIZE = ZQRD_PACKET_SUBHEAD_SIZE + ZQRD_PACKET_MAX_DATA;
// Largest video frame the assembler builds (the front end's frame buffer).
constexpr u32 ZQRD_FRAME_BUF_SIZE = 0x200000;
// Bounds of a packet handed to the assembler.
constexpr u32 ZQRD_SPELL_MAX_PACKET = 204800;

ZQRD_PARSER_S *ZQRD_CreateZqrdParser(const char *pcPath, u64 u64BaseOffset);
void ZQRD_DestroyZqrdParser(ZQRD_PARSER_S *pstParser);
u32 ZQRD_GetZqrdInfo(ZQRD_PARSER_S *pstParser, ZQRD_INFO_S *pstInfo);
u32 ZQRD_GetPlayTime(ZQRD_PARSER_S *pstParser, u32 *pulSeconds);
u32 ZQRD_SetPlayTime(ZQRD_PARSER_S *pstParser, u32 ulSeconds);
// The caller's frame buffer (pucData on entry) must hold ZQRD_FRAME_BUF_SIZE bytes.
u32 ZQRD_GetOneFrameData(ZQRD_PARSER_S *pstParser, i32 lReadMode, ZQRD_FRAME_S *pstFrame);

u32 ZQRD_SpellFrame(ZQRD_PARSER_S *pstParser, ZQRD_FRAME_S *pstFrame);
u32 ZQRD_SpellPacket_R1R3(ZQRD_SPELL_STATE_S *pstState, const u8 *pucPacket, u32 ulLen);
u32 ZQRD_CodecToPayload(const ZQRD_SPELL_STATE_S *pstState, u16 usCodec);
u32 getBbcSampleRate(const u8 *pucFrame, u32 ulLen);
