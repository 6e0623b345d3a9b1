// What the parts of a recording share: the table of record formats, the
// per-port record state and the calls one part makes into another. The
// parts are module_record.cpp (start, stop and the port's record state),
// module_record_queue.cpp (the record queue and thread),
// module_record_naming.cpp (file names and the split into a new file),
// module_record_containers.cpp (opening and closing files, the writers'
// set-up), module_record_mux.cpp (each frame into its container) and
// module_record_audio.cpp (the audio transcoding).
#pragma once

#include <atomic>
#include <cstdio>

#include "player/core/codec.h"
#include "player/core/com_report.h"
#include "player/core/module_record.h"

namespace record_internal {

constexpr u32 kPortMissing = PLAYER_ERR_PORT;
constexpr u32 kTenYears = 315360000;
constexpr u32 kSeconds1900To1970 = 2208988800U;
constexpr u32 kAacRates[12] = {96000, 88200, 64000, 48000, 44100, 32000,
                               24000, 22050, 16000, 12000, 11025, 8000};

enum class Box { kNone, kMp4, kTs, kAvi };
enum class Streams { kBoth, kAudio, kVideo };
enum class Final { kPlain, kEndTime, kStreamTimes };

struct FormatRow {
    Box enBox;
    bool bStartTime;
    bool bNumbered;
    Streams enStreams;
    bool bSplit;
    Final enFinal;
};

constexpr FormatRow kFormats[RECORD_FORMAT_MAX + 1] = {
    {Box::kMp4, false, false, Streams::kBoth, true, Final::kPlain},        // 0
    {Box::kTs, false, false, Streams::kBoth, true, Final::kPlain},         // 1
    {Box::kMp4, true, false, Streams::kBoth, true, Final::kEndTime},       // 2
    {Box::kTs, true, false, Streams::kBoth, true, Final::kEndTime},        // 3
    {Box::kTs, false, false, Streams::kAudio, false, Final::kPlain},       // 4
    {Box::kMp4, false, false, Streams::kAudio, false, Final::kPlain},      // 5
    {Box::kTs, true, false, Streams::kAudio, false, Final::kEndTime},      // 6
    {Box::kMp4, true, false, Streams::kAudio, false, Final::kEndTime},     // 7
    {Box::kMp4, true, true, Streams::kBoth, true, Final::kStreamTimes},    // 8
    {Box::kTs, true, true, Streams::kBoth, true, Final::kStreamTimes},     // 9
    {Box::kMp4, true, true, Streams::kAudio, false, Final::kStreamTimes},  // 10
    {Box::kTs, true, true, Streams::kAudio, false, Final::kStreamTimes},   // 11
    {Box::kMp4, true, true, Streams::kVideo, true, Final::kStreamTimes},   // 12
    {Box::kTs, true, true, Streams::kVideo, true, Final::kStreamTimes},    // 13
    {Box::kAvi, false, false, Streams::kBoth, true, Final::kPlain},        // 14
    {Box::kAvi, true, false, Streams::kBoth, true, Final::kEndTime},       // 15
    {Box::kAvi, false, false, Streams::kAudio, false, Final::kPlain},      // 16
    {Box::kAvi, true, false, Streams::kAudio, false, Final::kEndTime},     // 17
    {Box::kAvi, true, true, Streams::kBoth, true, Final::kStreamTimes},    // 18
    {Box::kAvi, true, true, Streams::kAudio, false, Final::kStreamTimes},  // 19
    {Box::kAvi, true, true, Streams::kVideo, true, Final::kStreamTimes},   // 20
};

extern tagRecordInfoS g_astRecord[PLAYER_MAX_PORT];
extern std::atomic<bool> g_abRecordPort[PLAYER_MAX_PORT];

inline int P(const tagPlayerPortS *pstPort) { return static_cast<int>(pstPort->ulPort); }

inline tagRecordInfoS &Info(const tagPlayerPortS *pstPort) { return g_astRecord[pstPort->ulPort]; }

inline Box BoxOf(u32 ulFormat) {
    return ulFormat <= RECORD_FORMAT_MAX ? kFormats[ulFormat].enBox : Box::kNone;
}

inline const char *ExtOf(Box enBox) {
    switch (enBox) {
        case Box::kMp4: return ".mp4";
        case Box::kTs: return ".ts";
        case Box::kAvi: return ".avi";
        default: return "";
    }
}

// Sound a recording takes: decoded and encoded again into its container's
// audio codec.
inline bool IsAudio(u32 ulCodec) {
    return ulCodec == CODEC_G711U || ulCodec == CODEC_AAC || ulCodec == CODEC_G711A ||
           ulCodec == CODEC_OPUS;
}
inline bool IsVideo(u32 ulCodec) { return ulCodec == CODEC_H264 || ulCodec == CODEC_H265; }

inline void CopyText(char *pcDst, size_t ulSize, const char *pcSrc) {
    std::snprintf(pcDst, ulSize, "%s", pcSrc);
}

inline u32 SendReport(u32 ulPort, u32 ulCode, u32 ulValue, const char *pcPath) {
    return Report_PostMsg(PLAYER_MSG_RECORD, ulPort, ulCode, ulValue, pcPath);
}

// ---- defined in module_record_queue.cpp

// Stops producers from touching the record queue, waits for the ones that
// are adding to it right now, then tells the record thread that nothing more
// comes.
void StopProducers(tagPlayerPortS *pstPort);

// ---- defined in module_record_naming.cpp

// Moves the finished file to its final name and reports where it really is:
// the final name, or the temporary one with the error when it could not be
// moved or could not be finished.
void FinishAndReport(tagPlayerPortS *pstPort, u32 ulFormat, bool bSplit, u32 ulCode,
                     const char *pcLogPrefix);

// The first file's name: the caller's path without a container extension,
// the start time where the format wants it, the number where it is taken.
void MakeRecordPath(tagRecordInfoS &stInfo, const char *pcPath, u32 ulFormat);

// ---- defined in module_record_containers.cpp

// Finishes the current file of a container; the error of an unfinished one
// is kept for its report.
void CloseCurrentFile(tagRecordInfoS &stInfo, Box enBox);

// Opens the current path for a container; 0 or the start's error code.
u32 OpenCurrentFile(tagPlayerPortS *pstPort, Box enBox, bool bLogStart);

// ---- defined in module_record_mux.cpp

// Releases an MP4 writer whose write failed; the file it wrote is not
// finished, and the next key frame starts a new file.
bool DropMp4Writer(tagPlayerPortS *pstPort, i32 lResult);

// MP4 path of one frame; true when the record thread must end.
bool Mp4Path(tagPlayerPortS *pstPort);

// AVI path of one frame.
void AviPath(tagPlayerPortS *pstPort);

// TS path of one frame; true when the record thread must end.
bool TsPath(tagPlayerPortS *pstPort);

// ---- defined in module_record_audio.cpp

// Audio transcoding through the record codec pair: decode the frame, then
// encode into ulEncCodec with the given callback. bRepeat feeds the encoder
// until it reports the decoded block consumed (the AAC encoder works in
// 1024-sample frames).
struct TranscodeTexts {
    const char *pcDecCreate;
    const char *pcDecode;
    const char *pcEncCreate;
};

constexpr TranscodeTexts kRecordThreadTexts = {
    "Port[%03d] Record Thread: CODE_CreateCode Payload[%d] Failed, Error:[0x%x].",
    "Port[%03d] Record Thread: CODE_Decoder Failed, Error:[0x%x].",
    "Port[%03d] Record Thread: CODE_CreateCode Failed, Error:[0x%x].",
};

u32 Transcode(tagPlayerPortS *pstPort, u32 ulEncCodec, CODE_DATA_CB pfnCb, bool bRepeat,
              u64 ullTime, const TranscodeTexts &stTexts, const char *pcSetCbText);

}  // namespace record_internal
