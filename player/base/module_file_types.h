// Records and codes shared by the file front end and the container readers
// behind it (MP4, ZQRD, MPEG-TS, AVI): the frame record every reader fills,
// the player's payload-type codes, the read modes and the result codes that
// travel up through the front end.
#pragma once

#include "player/base/player_types.h"

// Elementary stream codes as the readers hand them back.
enum TQPLAYER_PAYLOAD_E : i32 {
    TQPLAYER_PAYLOAD_G711U = 0,
    TQPLAYER_PAYLOAD_MP2 = 1,
    TQPLAYER_PAYLOAD_AAC = 2,
    TQPLAYER_PAYLOAD_H264 = 3,
    TQPLAYER_PAYLOAD_MJPEG = 4,
    TQPLAYER_PAYLOAD_G711A = 5,
    TQPLAYER_PAYLOAD_METADATA = 6,
    TQPLAYER_PAYLOAD_PCM = 7,
    TQPLAYER_PAYLOAD_H265 = 8,
    TQPLAYER_PAYLOAD_NONE = 9,
};

// One frame read from a file. The data point into the file record's frame
// buffer; the three AAC bytes are set for MP4 AAC frames only.
typedef struct {
    u8 ucAacSampleIndex;
    u8 ucAacObjectType;
    u8 ucAacChannels;
    u8 *pucData;
    u32 ulLen;
    u32 enPayloadType;
    u32 ulFrameType;
    u64 u64TimeStamp;  // 90 kHz ticks
} TQPLAYER_FRAME_S;

// Read modes of the MP4, AVI and ZQRD readers.
enum : u32 {
    READ_NEXT = 0,
    READ_NEXT_SYNC = 1,
    READ_NEXT_VIDEO = 2,
    READ_NEXT_KEY_OR_MARKED = 3,
    READ_PREV_SYNC = 4,
};

// Result codes used by the file readers beyond the player's common ones.
enum : u32 {
    FILE_ERR_GENERAL = 1,
    FILE_ERR_PARAM = 2,
    FILE_ERR_NOMEM = 3,
    FILE_ERR_NOT_SUPPORT = 7,
    FILE_ERR_PERMISSION = 12,
    FILE_ERR_NOT_FOUND = 13,
    FILE_ERR_NOT_OPENED = 262,
    FILE_ERR_READ_END = 263,
    FILE_ERR_DISK_FULL = 264,
    FILE_ERR_UNIT_READ = 265,
    FILE_ERR_MORE_PACKETS = 267,
    FILE_ERR_READ_HEAD = 284,
    TS_ERR_UNKNOWN_STREAM = 524,
    TS_ERR_BROKEN = 525,
    TS_ERR_INCOMPLETE = 526,
};

// Size of the frame buffer and of the TS packet buffer of a file record.
constexpr u32 FILE_FRAME_BUF_SIZE = 0x200000;
