// The player's AVI module: records AVI files for the record thread and reads
// them back for the file front end in its five read modes. Handles are the
// chunk layer's (avi_chunk.h), held by callers as opaque pointers.
#pragma once

#include <cstdio>

#include "player/base/player_types.h"
#include "player/base/module_file_types.h"

// Recording format of one file.
typedef struct {
    u32 ulWidth;
    u32 ulHeight;
    u32 ulFrameRate;
    u32 ulSampleRate;
    u32 ulBitsPerSample;
    u32 ulChannels;
    u32 ulReserved;
    u32 ulVideoType;  // 1 mjpg, 2 avc1, 3 hev1
    u32 ulAudioType;  // 0 wave format 0x50, 1 wave format 0x55
} AVI_ENC_PARAM_S;

// One frame to record.
typedef struct {
    u32 ulKind;  // 0 video, 1 audio; others write nothing
    const u8 *pucData;
    u32 ulLen;
    u32 bKey;
    u64 u64Time;      // not used by the writer
    u32 ulFrameRate;  // the stream's current rate; 0 when not known
} AVI_ENC_FRAME_S;

// One frame read back; the buffer is the front end's 2 MiB frame buffer.
typedef struct {
    u8 aucReserved[8];
    u8 *pucBuf;
    i32 lLen;
    u32 ulFlags;       // idx1 flags; in READ_NEXT_KEY_OR_MARKED the key result
    u64 u64TimeStamp;  // 90 kHz ticks
    u8 aucReserved2[4];
    i32 lFrameType;  // 0 key frame, 1 other
    u32 enPayloadType;
} AVI_FRAME_DATA_S;

typedef struct {
    u8 aucReserved[8];
    u32 ulFrameRate;  // whole frames per second
    u32 ulDuration;   // whole seconds
} AVI_FILE_INFO_S;

// Recording.
void *AVI_CreateAviFile(const char *pcPath);
u32 AVI_EncInit(const AVI_ENC_PARAM_S *pstParam, void *pvHandle);
u32 AVI_EncFrame(void *pvHandle, const AVI_ENC_FRAME_S *pstFrame);
// Closes a recording or a playback handle; on success the caller's
// encoder-initialised flag (when given) is cleared.
u32 AVI_FileClose(u32 *pulReady, void *pvHandle);

// Playing.
u32 AVI_CheckHeader(FILE *pstFile);
void *AVI_CreateAviParser(const char *pcPath);
u32 AVI_GetAviInfo(void *pvHandle, AVI_FILE_INFO_S *pstInfo);
u32 AVI_SetPlayTime(void *pvHandle, i32 lSeconds, i32 lFrameRate);
u32 AVI_GetOneFrameData(void *pvHandle, i32 lReadMode, AVI_FRAME_DATA_S *pstFrame);
u32 AVI_GetCurSampleIndex(void *pvHandle, u32 *pulSeconds);
// Fills the AAC bytes of a frame record from the current audio track's
// decoder configuration (left 0 when the track gave none).
void AVI_GetAacConfig(void *pvHandle, TQPLAYER_FRAME_S *pstFrame);
