// The TS demultiplexer's state and the packet constants, apart from the rest
// of the TS module so that the player's port record can embed the state.
#pragma once

#include "player/base/player_types.h"
#include "player/base/module_file_types.h"

constexpr u32 TS_PACKET_SIZE = 188;
constexpr u8 TS_SYNC_BYTE = 0x47;
constexpr u32 TS_MUX_BUF_SIZE = 0x200000;

// Stream kinds of a packet.
enum : u32 {
    TS_KIND_PAT = 0,
    TS_KIND_PMT = 1,
    TS_KIND_VIDEO = 2,
    TS_KIND_AUDIO = 3,
    TS_KIND_META = 4,
    TS_KIND_AUDIO2 = 5,
    TS_KIND_OTHER = 6,
    TS_KIND_COUNT = 7,
};

typedef struct {
    u8 ucSeen;
    u8 ucLastCounter;
} TS_CONTINUITY_S;

// Demultiplexer state; its owner zeroes it before first use.
typedef struct {
    u16 usPmtPid;
    u16 usVideoPid;
    u16 usAudioPid;
    u16 usMetaPid;
    u16 usAudio2Pid;
    i32 bFrameInProgress;
    TS_CONTINUITY_S astContinuity[TS_KIND_COUNT];
    i32 lVideoPayload;
    i32 lAudioPayload;
    i32 lAudio2Payload;
    i32 lMetaPayload;
    u8 *pucOutBuf;      // set by the caller before each call
    u32 ulOutLen;       // bytes of the frame gathered so far
    u32 enPayloadType;  // of the frame being gathered
    i32 lFrameType;
    u64 u64TimeStamp;  // PCR base of the last packet that carried a PCR
    // Room behind pucOutBuf; 0 means the 2 MiB frame buffer of the callers.
    u32 ulOutCap;
    // 1 from a PAT until the frame after it ends: a network sender may hand
    // PAT, PMT and the key frame over in separate calls.
    i32 bKeyPending;
} TS_DEMUX_S;
