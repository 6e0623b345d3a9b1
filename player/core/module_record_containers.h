// What recording needs from the container module for its MPEG-TS and AVI
// files (the MP4 path has its own writer, mp4_writer.h). The container
// module is not part of the build yet: module_record_containers.cpp holds
// stand-ins that answer 7 (not supported) and go when the containers land.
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

// AVI writer.
typedef struct {
    u32 ulWidth;
    u32 ulHeight;
    u32 ulFrameRate;
    u32 ulSampleRate;
    u32 ulBitsPerSample;
    u32 ulChannels;
    u32 ulReserved;
    u32 ulVideoType;  // 1 mjpg, 2 avc1, 3 hev1
    u32 ulAudioType;  // 0 wave format 0x50
} AVI_ENC_PARAM_S;

typedef struct {
    u32 ulKind;  // 0 video, 1 audio
    const u8 *pucData;
    u32 ulLen;
    u32 bKey;
    u64 u64Time;
    u32 ulFrameRate;
} AVI_ENC_FRAME_S;

void *AVI_FileOpen(const char *pcPath);
u32 AVI_EncInit(const AVI_ENC_PARAM_S *pstParam, void *pvHandle);
u32 AVI_EncFrame(void *pvHandle, const AVI_ENC_FRAME_S *pstFrame);
u32 AVI_FileClose(u32 *pulReady, void *pvHandle);
