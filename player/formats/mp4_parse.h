// MP4 reader used by the media file front end: probes a file, builds the
// sample index from its box tree and hands out one elementary-stream frame
// at a time (H.264/H.265 with 4-byte start codes, raw AAC or MPEG audio).
#pragma once

#include <cstdio>

#include "player/base/player_types.h"
#include "player/base/module_file_types.h"

struct mp4_parser;
struct mp4_sample_node;

// What MP4_GetMp4Info writes; the caller zeroes it first.
typedef struct {
    u32 ulFrameRate;  // frames per second
    u32 ulDuration;   // whole seconds
} mp4_file_info;

// The frame record (TQPLAYER_FRAME_S), the read modes (READ_*) and the result
// codes (FILE_ERR_*) are the front end's. The caller's data pointer must
// hold FILE_FRAME_BUF_SIZE bytes; a frame that would not fit is dropped.

// 1 when the 4 bytes at offset 4 are "ftyp"; the file position is kept.
int MP4_ProbeFile(FILE *pFile);

// Reads the box tree and builds the sample index; nullptr on failure.
mp4_parser *MP4_CreateMp4Parser(FILE *pFile, u32 ulReserved);

// Releases the parser and everything it owns; accepts nullptr.
void MP4_DestroyMp4Parser(mp4_parser *pstParser);

// Frame rate and duration; 0, or 2 without a parser.
u32 MP4_GetMp4Info(mp4_parser *pstParser, mp4_file_info *pstInfo);

// One frame in the given read mode: 0; 1 the frame would not fit the buffer;
// 2; 263 end; 265 the file does not hold the whole sample; 284 head. After
// 1 or 265 the sample is skipped, so the next read goes on after it.
u32 MP4_GetOneFrameData(FILE *pFile, mp4_parser *pstParser, i32 lReadMode,
                        TQPLAYER_FRAME_S *pstFrame);

// Makes the frame of one sample record into pstFrame.
u32 MP4_MakeOneFrame(FILE *pFile, mp4_parser *pstParser, const mp4_sample_node *pstSample,
                     TQPLAYER_FRAME_S *pstFrame);

// Moves to the first key frame at or after lSeconds; 0, 1 or 2.
u32 MP4_SetPlayTime(FILE *pFile, mp4_parser *pstParser, i32 lSeconds, i32 lFrameRate);

// Whole seconds of the last frame made (0 after a seek); 0, or 2.
u32 MP4_GetCurSampleIndex(mp4_parser *pstParser, u32 *pulCurTime);

// Seconds of the local day at which the recording started, from the end of
// the file's first box; 1 when the file holds one, else 0 (out then 0).
int MP4_GetRecordStartTime(FILE *pFile, u32 *pulStartTime);

// Signed hours from UTC to local time, -12 to 12.
int MP4_GetLocalHourOffset();

// Signed seconds from UTC to local time (keeps the minutes of +5:30 zones).
i32 MP4_GetLocalSecondOffset();
