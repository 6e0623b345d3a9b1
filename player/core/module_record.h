// Local recording of a port: the record thread, the split decision, the
// file names, and the MP4 / TS / AVI writer paths. A recording is a second
// consumer of the port's input: producers copy each packet into the record
// queue and the record thread parses it on a record port of its own.
// The parts live in module_record*.cpp, one concern each; what they share
// is in module_record_internal.h.
#pragma once

#include <atomic>
#include <cstdio>
#include <ctime>

#include "player/core/mp4_writer.h"
#include "player/core/player_manager.h"
#include "player/base/player_types.h"
#include "player/formats/module_avi.h"
#include "player/formats/module_file.h"

// Run-message codes of recording (kind PLAYER_MSG_RECORD).
enum : u32 {
    RECORD_MSG_STOPPED = 268,
    RECORD_MSG_SPLIT = 270,
    RECORD_MSG_OPEN_FAILED = 262,
    RECORD_MSG_DISK_FULL = 264,
    // The stream's sound is of a codec the recording's container cannot
    // take: the recording holds its pictures only. Sent once a recording,
    // with the codec as the value and the file's path.
    RECORD_MSG_VIDEO_ONLY = 271,
};

constexpr u32 RECORD_FORMAT_MAX = 20;
constexpr u32 RECORD_PATH_SIZE = 256;
constexpr u32 RECORD_ERR_ALREADY = 537;
constexpr u32 RECORD_ERR_OPEN = 262;
constexpr u64 RECORD_AVI_MAX_SIZE = 2097152000ULL;

// Kinds of Player_IsFileExist.
enum : u32 {
    RECORD_KIND_TEMP = 21,
};

// Recording state of one port, beside its port record.
struct tagRecordInfoS {
    u32 ulRecordFormat;
    u32 ulRecordCodecReady;
    char szRecordPath[RECORD_PATH_SIZE];
    char szRecordBaseName[RECORD_PATH_SIZE];
    FILE *pRecordTsFile;
    TS_MUX_S *pstRecordTsPacker;
    u32 ulRecordTsReady;
    u64 ullRecordFrameCount;
    void *pRecordAviHandle;
    u32 ulRecordAviReady;
    i64 lRecordMp4Fd;
    tagMp4WriterS *pstRecordMp4Writer;
    u32 ulRecordPartIndex;
    i64 llRecordFileStartTime;
    u64 ullRecordPrevTimeStamp;
    u64 ullRecordTimeBase;
    // The rebased time line in 90 kHz ticks; millisecond time bases are
    // taken from it so that rounding never adds up over a file.
    u64 ullRecordTicks;
    // Pictures since the latest stamp that were stamped behind it (B-frames).
    u64 ullPicturesBehind;
    // A TS file's pictures: how long after its decode time a picture is
    // shown (room for the stream's reordering), and the last decode time.
    u64 ullTsShowDelay;
    u64 ullTsLastDecode;
    // A TS file's sound: each MPEG audio frame is timed by the samples
    // before it since the time its sound started at (90 kHz ticks), at the
    // rate its frames are made at.
    u64 ullTsSoundStart;
    u64 ullTsSoundSamples;
    u32 ulTsSoundRate;
    u32 ulRecordFirstPlayTime;
    u32 ulRecordLastPlayTime;
    // Set by the split check of the record port.
    u32 ulAudioCodecChanged;
    u32 ulLastPicWidth;
    u32 ulLastPicHeight;
    // AAC frames made for the current file.
    u64 ullAacCount;
    // A write into the current file failed: the next key frame starts a new file.
    u32 bFileBroken;
    // Error of the current file (errno of a failed write), reported when it is finished.
    i32 lFileError;
    // A picture reached the current file. One without any is no recording
    // (unless the format records sound alone) and is removed when it ends.
    u32 bFilePictured;
    // Values the record thread keeps across frames.
    u32 bFirstFrameSeen;
    u64 ullLastDelta;
    u64 ullLastVideoTime;
    u64 ullFirstAudioStamp;
    u32 bFirstAudioStampSet;
    // The stream's sound was found to be one the container cannot take.
    u32 bSoundRefusedSaid;
    // Producers between their look at the record flag and the end of their add.
    std::atomic<u32> ulAdders;
    // Set once the stop has seen every producer out of the queue: what the
    // queue still holds is the last of the recording, and the record thread
    // ends when it has written it.
    std::atomic<u32> bQueueClosed;
};

// pcExt, when given, takes the container's extension (".mp4", ".ts", ".avi")
// with its NUL; ulExtSize is its size, and one without room is refused.
u32 Player_StartRecord(u32 ulPort, const char *pcPath, u32 ulFormat, char *pcExt, u32 ulExtSize);
u32 Player_StopRecord(u32 ulPort);
void *__RecordThreadEntry(void *pvPort);
u32 Player_NeedNewRecordFile(tagPlayerPortS *pstPort);
u32 Player_CreateNewFile(tagPlayerPortS *pstPort);
u32 Player_IsFileExist(u32 ulKind, char *pcPath, u32 ulSize);
void Player_PlayTimeToLocalTime(u32 ulPlayTime, struct tm *pstTm);

u32 Player_Mp4EncInit(tagPlayerPortS *pstPort);
u32 Player_AviEncInit(tagPlayerPortS *pstPort);
u32 Player_PayloadToMp4Type(u32 ulCodec, u32 *pulVideoType);
u32 Player_PayloadToAviType(u32 ulCodec, u32 *pulVideoType, u32 *pulAudioType);
u32 RecordTSAudio(tagPlayerPortS *pstPort, u64 ullTime);
void Player_AacWriteToMp4(u8 *pucData, i32 lLen, u64 ullTime, void *pvPort);
void Player_Mp2WriteToAvi(u8 *pucData, i32 lLen, u64 ullTime, void *pvPort);
void Player_Mp2WriteToTS(u8 *pucData, i32 lLen, u64 ullTime, void *pvPort);

// Called by every producer of a port with each packet it receives: copies it
// into the record queue while a recording runs. It never waits: when the
// queue is full the packet is dropped for the recording (0x104).
u32 Player_RecordAddPacket(tagPlayerPortS *pstPort, const u8 *pucData, u32 ulLen);

// 1 while the port is the record port of a running recording: only the
// recording's stop releases it.
bool Player_IsRecordPort(u32 ulPort);

// Recording state of a port (for the tests and the port's users).
const tagRecordInfoS *Player_GetRecordInfo(u32 ulPort);
