// What recording needs from the container module for its MPEG-TS and AVI
// files (the MP4 path has its own writer, mp4_writer.h).
#pragma once

#include <cstdio>

#include "player/core/player_manager.h"
#include "player/core/player_types.h"

// A port's current frame as handed to the TS packetizer.
typedef struct {
    const u8 *pucData;
    i32 lLen;
    i32 lPayloadType;  // codec code; the packetizer may rewrite it (audio made MP2)
    u32 ulFrameType;   // 0 key frame, 3 audio
    u64 u64TimeStamp;  // 90 kHz ticks
} TQPLAYER_FRAME_INFO_S;

// TS packetizer context; its layout belongs to the container module.
struct TS_MUX_S;
// Size the recording allocates (zeroed) for one packetizer context.
u32 TS_GetMuxSize();

u32 File_CreatePacketDec(u32 ulKind, u32 ulVideoPayload, u32 ulAudioPayload, TS_MUX_S *pstMux);
u32 File_PacketData(TS_MUX_S *pstMux, TQPLAYER_FRAME_INFO_S *pstFrame, u32 ulRecode,
                    u8 **ppucData, u32 *pulLen);

// AVI writer: the records and calls of the AVI module.
#include "player/formats/module_avi.h"

