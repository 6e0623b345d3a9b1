// MPEG transport stream in the player's own flavour: the demultiplexer that
// turns one frame's packets into elementary-stream bytes, the file reader that
// gathers a frame's packets from a file, the probe, and the multiplexer that
// packs recorded frames. The flavour: the last packet of every frame carries
// the transport_priority bit, the first packet of every frame carries a PCR,
// a PAT and a PMT precede every video key frame, PIDs are fixed per payload.
#pragma once

#include <cstdio>

#include "player/base/player_types.h"
#include "player/base/module_file_types.h"

#include "player/formats/module_ts_types.h"

// Multiplexer context of one recording file.
struct TS_MUX_S {
    i32 lVideoPayload;
    i32 lAudioPayload;
    i32 lMetaPayload;
    u8 ucPatCounter;
    u8 ucPmtCounter;
    u8 ucVideoCounter;
    u8 ucAudioCounter;
    u8 ucMetaCounter;
    u32 ulPatCrc;
    u32 ulPmtCrc;
    u8 aucPat[TS_PACKET_SIZE];
    u8 aucPmt[TS_PACKET_SIZE];
    u8 aucOutBuf[TS_MUX_BUF_SIZE];
    u32 ulOutLen;
    u32 ulPackedBytes;
    u32 ulMjpegCount;
    u32 ulNoVideoCount;
    u32 ulLastVideoClock;  // the program clock: the last picture's decode time
    // The latest presentation time of the pictures so far (clock units): the
    // time the sound beside them is shown at.
    u32 ulLastVideoShown;
};

// A port's current frame as the record thread hands it to the packer.
typedef struct tagTqPlayerFrameInfoS {
    const u8 *pucData;
    i32 lLen;
    i32 lPayloadType;  // codec code; the packetizer may rewrite it (audio made MP2)
    u32 ulFrameType;   // 0 key frame, 3 audio
    u64 u64TimeStamp;  // 90 kHz ticks; a picture's presentation time
    // A picture's decode time (90 kHz) where it differs from its presentation
    // time (a stream with B-frames); else 0.
    u32 bDecodeTime = 0;
    u64 u64DecodeTime = 0;
} TQPLAYER_FRAME_INFO_S;

// Demultiplexer.
u32 TS_ParseData(const u8 *pucData, i32 lLen, TS_DEMUX_S *pstState);
u32 TS_ParsePacket(const u8 *pucPacket, TS_DEMUX_S *pstState, u32 *pulKind, u32 *pulStart);
u32 TS_AppendPayload(const u8 *pucPacket, u32 ulStart, u32 ulKind, TS_DEMUX_S *pstState);
u32 TS_FinishFrame(u32 ulKind, TS_DEMUX_S *pstState);
u32 TS_ParsePAT(const u8 *pucPacket, TS_DEMUX_S *pstState);
u32 TS_ParsePMT(const u8 *pucPacket, TS_DEMUX_S *pstState);
// Clears the continuity records of kinds 0 to 5 (after a seek).
void TS_ResetContinuity(TS_DEMUX_S *pstState);

// File reader and probe.
u32 TS_GetOneFrameData(FILE *pFile, u32 ulFrameCtrl, u8 *pucBuf, u32 *pulCount);
u32 TS_ProbeFile(FILE *pFile, u64 *pullFirstOffset);

// PCR search over a file.
// Direction 0 forward from the current position, 1 backward from the end.
u32 File_GetPCR(FILE *pFile, u32 ulDirection, u16 *pusPcrPid, u64 *pullPcr, u64 *pullPos);
u32 File_ResyncPCR(FILE *pFile, u16 usPcrPid, u64 *pullPcr);
u32 File_SearchPcrOffset(FILE *pFile, u32 ulDepth, u64 ullLow, u64 ullHigh, u8 *pucWindow,
                         u64 ullTarget, u64 *pullOffset);

// Packet functions.
u32 TS_IsSyncByte(const u8 *pucPacket);
u32 TS_IsFrameEnd(const u8 *pucPacket);
u32 TS_IsPatPacket(const u8 *pucPacket);
u32 TS_GetPCR(const u8 *pucPacket, u16 *pusBoundPid, u64 *pullPcr);
u32 TS_FindSyncOffset(const u8 *pucWindow, u32 ulStride, u32 *pulOffset);

// Multiplexer.
u32 TS_CreatePAT(TS_MUX_S *pstMux);
u32 TS_CreatePMT(TS_MUX_S *pstMux);
u32 TS_UpdatePAT(TS_MUX_S *pstMux);
u32 TS_UpdatePMT(TS_MUX_S *pstMux);
u32 TS_PackFirstPacket(const TQPLAYER_FRAME_INFO_S *pstFrame, TS_MUX_S *pstMux);
u32 TS_PackNextPacket(const TQPLAYER_FRAME_INFO_S *pstFrame, TS_MUX_S *pstMux);
u32 TS_Crc32(const u8 *pucData, u32 ulLen);
void TS_SetPid(const TQPLAYER_FRAME_INFO_S *pstFrame, u8 *pucByte1);
u32 TS_GetClock32(u64 u64TimeStamp);

// Elementary PID of a payload type (0 for an unknown one).
u16 TS_ElementaryPid(i32 lPayload);
