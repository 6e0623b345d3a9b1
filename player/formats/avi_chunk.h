// AVI files chunk by chunk: the writer appends data chunks behind a fixed
// 2048-byte header area and finishes the index and header at close; the
// reader parses the header list, takes (or rebuilds) the index and reads
// video frames by index or every chunk in file order.
#pragma once

#include <cstddef>

#include "player/base/player_types.h"

constexpr int AVI_MAX_TRACKS = 8;
constexpr int AVI_HEADER_BYTES = 2048;
// Largest file the writer produces: 2^32 - 1 less 16 MiB less the header area.
constexpr u64 AVI_MAX_FILE_SIZE = 0xFEFFF7FFULL;
// idx1 flag of a key frame (and of every audio chunk).
constexpr u32 AVI_KEY_FRAME = 0x10;

typedef struct {
    i64 llFormatTag;
    i64 llChannels;
    i64 llSampleRate;
    i64 llBitsPerSample;
    i64 llBitRate;  // kbit/s
    i64 llBytesWritten;
    char acTag[4];
    // Reading an AAC track: its decoder configuration, 0 when none was given.
    u8 ucAacObjectType;
    u8 ucAacSampleIndex;
    u8 ucAacChannels;
} AVI_TRACK_S;

typedef struct {
    i64 llFlags;
    i64 llOffset;  // file offset of the frame's first data byte
    i64 llLength;
} AVI_VIDEO_INDEX_S;

// One idx1 entry.
typedef struct {
    char acTag[4];
    u32 ulFlags;
    u32 ulOffset;
    u32 ulLength;
} AVI_INDEX_ENTRY_S;

typedef struct {
    int lFd;
    int lMode;  // 0 writing, 1 reading
    i64 llWidth;
    i64 llHeight;
    double dFrameRate;
    char acVideoFourcc[5];
    i64 llVideoStream;
    i64 llVideoFrames;
    char acVideoTag[4];
    i64 llVideoPos;
    AVI_TRACK_S astTracks[AVI_MAX_TRACKS];
    u64 ullWritePos;
    i64 llIndexUsed;
    i64 llIndexAlloc;
    AVI_INDEX_ENTRY_S *pstIndex;
    AVI_VIDEO_INDEX_S *pstVideoIndex;
    u64 ullMoviStart;
    i32 lTrackCount;
    i32 lCurTrack;
    u64 ullFileSize;  // reading: length of the file when it was opened
} AVI_FILE_S;

// Writing.
AVI_FILE_S *AVI_create_output_file(const char *pcPath);
void AVI_set_video_format(AVI_FILE_S *pstAvi, i32 lWidth, i32 lHeight, double dFrameRate,
                          const char *pcFourcc);
// -1 when the handle already carries the most tracks a file can hold.
int AVI_add_audio_track(AVI_FILE_S *pstAvi, i32 lChannels, i64 llSampleRate, i32 lBits,
                        i32 lFormatTag, i64 llBitRate);
void AVI_set_frame_rate(AVI_FILE_S *pstAvi, i64 llFrameRate);
int AVI_put_video_frame(AVI_FILE_S *pstAvi, const u8 *pucData, u64 ullLen, i32 lKey);
int AVI_put_audio_chunk(AVI_FILE_S *pstAvi, const u8 *pucData, u64 ullLen);
int AVI_close_output_file(AVI_FILE_S *pstAvi);
int AVI_close_file(AVI_FILE_S *pstAvi);

// Reading.
AVI_FILE_S *AVI_open_read_file(const char *pcPath);
i64 AVI_frame_count(const AVI_FILE_S *pstAvi);
double AVI_get_frame_rate(const AVI_FILE_S *pstAvi);
i64 AVI_frame_size(const AVI_FILE_S *pstAvi, i64 llFrame);
i64 AVI_frame_key_flag(const AVI_FILE_S *pstAvi, i64 llFrame);
int AVI_seek_video_frame(AVI_FILE_S *pstAvi, i64 llFrame);
i64 AVI_read_video_frame(AVI_FILE_S *pstAvi, u8 *pucBuf, i64 llCapacity, i32 *plKey);
// 0 video chunk, 1 audio chunk of the current track, -1 failure or end.
int AVI_read_next_chunk(AVI_FILE_S *pstAvi, u8 *pucVideo, i64 llCapacity, u8 *pucAudio,
                        i64 *pllLen);
