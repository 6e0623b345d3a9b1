// MP4 writer: one H.264 or H.265 video track and an optional AAC or MP2
// audio track, written through libavformat's mov muxer onto a descriptor the
// caller owns. The file-type box carries the recording's start time in its
// last two words, which is how this system's own readers find it.
#pragma once

#include "player/base/player_types.h"

// Creation parameters.
typedef struct {
    u8 ucObjectType;       // AAC object type (2 AAC LC)
    u8 ucSampleRateIndex;  // MPEG-4 sampling-frequency index 0..11
    u8 ucChannels;         // channel configuration
    u8 ucReserved;
    u32 ulWidth;
    u32 ulHeight;
    u32 ulFrameRate;  // denominator of the video time base; 0 = not known yet
    u32 ulSampleRate;
    u32 ulBitsPerSample;
    u32 ulChannels;
    u32 ulCreateTime;  // seconds since 1970; 0 = now
    u32 ulPlayTime;
    u32 bPlayTimeValid;
    u32 ulVideoType;  // 2 H.264, 3 H.265
    u32 ulAudioType;  // 0 MP2, 2 AAC, other: no audio track
} tagMp4EncParamS;

// One frame to write.
typedef struct {
    u32 ulTrack;  // 0 video, 1 audio
    const u8 *pucData;
    u32 ulLen;
    u32 bKey;
    // Milliseconds from the start of the file; a picture's presentation
    // time, pictures coming in decode order (a stream with B-frames goes
    // back and forth).
    i64 llTime;
    u32 ulFrameRate;
    i64 llFrameIndex;
} tagMp4FrameS;

enum : u32 {
    MP4_VIDEO_H264 = 2,
    MP4_VIDEO_H265 = 3,
    MP4_AUDIO_MP2 = 0,
    MP4_AUDIO_AAC = 2,
};

// Size of the store that keeps the video parameter sets of the last key frame.
constexpr u32 MP4_PARAM_SET_STORE = 1024;
// Pictures a file's start holds to learn the stream's reordering.
constexpr u32 MP4_REORDER_PROBE = 16;

struct tagMp4WriterS;

i64 MP4Writer_OpenFile(const char *pcPath, int iFlags, u32 ulMode);
tagMp4WriterS *MP4Writer_Init(const tagMp4EncParamS *pstParam, i64 llFd);
// The first pictures of a file are held until the writer knows how far the
// stream reorders (MP4_REORDER_PROBE of them, or the file's end), then
// written with decode times that rise and presentation times from the stream.
i32 MP4Writer_WriteFrame(tagMp4WriterS *pstWriter, const tagMp4FrameS *pstFrame);
// Writes the pictures still held for the stream's reordering now, as the
// finish would (learning the depth from those held): what the file holds
// is then known before it is finished. 0, or the first failed write's result:
// the pictures stop at the first one refused.
i32 MP4Writer_WriteHeld(tagMp4WriterS *pstWriter);
// Whether a key frame reached the file (one still held does not count):
// without one no picture of it decodes. A file without one is no
// recording, whatever else it holds: its writer is released rather than
// finished, and the file removed.
bool MP4Writer_HasPicture(const tagMp4WriterS *pstWriter);
// Finishes the file (moov box); 0, or the muxer's negative result when the
// trailer could not be written. The writer is released in both cases.
i32 MP4Writer_Destroy(tagMp4WriterS *pstWriter);
// Releases the writer without finishing the file.
void MP4Writer_Release(tagMp4WriterS *pstWriter);
i32 MP4Writer_CloseFile(i64 llFd);
// errno of the first write or seek of the descriptor that failed, 0 if none;
// ENOSPC also when a frame was refused because the disk had no room for it
// and for the movie box behind it (the file then still finishes whole).
i32 MP4Writer_GetError(const tagMp4WriterS *pstWriter);
// Whether every byte handed to the descriptor so far reached it, so that
// MP4Writer_Destroy can still finish the file.
bool MP4Writer_CanFinish(const tagMp4WriterS *pstWriter);

// Inspection for the recording and its tests.
u32 MP4Writer_GetParamSets(const tagMp4WriterS *pstWriter, const u8 **ppucData);
const u8 *MP4Writer_GetAacConfig(const tagMp4WriterS *pstWriter);
// The last decode time handed to the muxer for a track (-1 before any), in
// the track's own time base (1/frame rate for video, 1/sample rate for audio).
i64 MP4Writer_GetLastStamp(const tagMp4WriterS *pstWriter, u32 ulTrack);
