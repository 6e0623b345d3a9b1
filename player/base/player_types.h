// Shared records and result codes of the player's exported interface and of
// its internal modules. Every player module may include this header; it pulls
// in nothing but fixed-width integer types.
#pragma once

#include <cstdint>

typedef uint8_t u8;
typedef uint16_t u16;
typedef uint32_t u32;
typedef uint64_t u64;
typedef int16_t i16;
typedef int32_t i32;
typedef int64_t i64;

#ifndef TQPLAYER_BOOL_DEFINED
#define TQPLAYER_BOOL_DEFINED
typedef int BOOL;
#endif
#ifndef TRUE
#define TRUE 1
#endif
#ifndef FALSE
#define FALSE 0
#endif

// Player result codes (u32). 0 is success; exported functions return
// TRUE/FALSE and keep these as the calling thread's last error.
enum : u32 {
    PLAYER_OK = 0,
    PLAYER_ERR_PARAM = 2,
    PLAYER_ERR_NOMEM = 3,
    PLAYER_ERR_SOCKET = 4,
    PLAYER_ERR_RECV = 5,
    PLAYER_ERR_PEER_CLOSED = 6,
    PLAYER_ERR_NOT_SUPPORT = 7,
    PLAYER_ERR_THREAD = 8,
    PLAYER_ERR_SEND = 11,
    PLAYER_ERR_NO_TALK_CHANNEL = 16,
    PLAYER_ERR_STARTUP = 0x101,
    PLAYER_ERR_PORT = 0x103,
    PLAYER_ERR_QUEUE_FULL = 0x104,
    PLAYER_ERR_QUEUE_EMPTY = 0x105,
    PLAYER_ERR_FILE_OPEN = 0x106,
    PLAYER_ERR_FILE_END = 0x107,
    PLAYER_ERR_DISK_FULL = 0x108,
    // The stream's sound is in a format the player cannot decode.
    PLAYER_ERR_AUDIO_FORMAT = 0x20A,
    PLAYER_ERR_UNKNOWN_STREAM = 0x20C,
    PLAYER_ERR_RTP_SEQ_GAP = 0x20D,
    PLAYER_ERR_FRAME_INCOMPLETE = 0x20E,
    PLAYER_ERR_DECODER_CREATE = 0x20F,
    PLAYER_ERR_DECODE = 0x210,
    PLAYER_ERR_TCP_MORE = 0x211,
    PLAYER_ERR_RECORDING = 0x219,
    PLAYER_ERR_NO_OUTPUT = 0x21A,
    PLAYER_ERR_RTP_MORE = 0x21B,
    PLAYER_ERR_AUDIO_DECODE = 0x21C,
    PLAYER_ERR_DESCRAMBLE = 0x220,
    // The stream decodes to pictures the player cannot show (a sampling or
    // bit depth other than 8-bit 4:2:0).
    PLAYER_ERR_UNSUPPORTED_FORMAT = 0x221,
    PLAYER_ERR_FISHEYE_ENGINE = 0x501,
    PLAYER_ERR_FISHEYE_NO_WINDOW = 0x502,
    PLAYER_ERR_FISHEYE_INACTIVE = 0x503,
    PLAYER_ERR_FISHEYE_DEWARP = 0x504,
    PLAYER_ERR_HLS_NO_ENTRY = 0x70D,
};

// Number of ports in the table; valid port numbers are 0..PLAYER_MAX_PORT-1.
constexpr u32 PLAYER_MAX_PORT = 256;

// Codec code meaning "no codec"; the full codec table lives with the codec module.
constexpr u32 PLAYER_CODEC_NONE = 9;

// One entry of the RTP payload map given by the caller.
typedef struct {
    u8 ucPayloadType;
    u32 bAudio;
    u32 enStreamType;
    u32 ulClockRate;
} TQPLAYER_PAYLOAD_MAP_S;

// AAC stream parameters (AudioSpecificConfig values).
typedef struct {
    u8 ucObjectType;
    u8 ucSampleRateIndex;
    u8 ucChannels;
    u8 ucReserved;
} TQPLAYER_AUDIO_INFO_S;

// A run message as handed to the run-message callbacks.
typedef struct {
    u32 ulPort;
    u32 ulErrCode;
    u32 ulValue;
    char szPathName[256];
} TQPLAYER_RUN_INFO_S;

// A queued run message: its kind followed by the message itself.
typedef struct {
    u32 ulMsgKind;
    TQPLAYER_RUN_INFO_S stInfo;
} TQPLAYER_RUN_MSG_S;

static_assert(sizeof(TQPLAYER_RUN_INFO_S) == 268, "run info layout");
static_assert(sizeof(TQPLAYER_RUN_MSG_S) == 272, "run message layout");

// Run-message kinds.
enum : u32 {
    PLAYER_MSG_RECORD = 0,
    PLAYER_MSG_STREAM = 1,
    PLAYER_MSG_NET_END = 14,
    PLAYER_MSG_PLAY_END = 15,
};

// Entry of the port's internal payload map (two per port).
typedef struct {
    u8 ucPayloadType;
    i32 lCodec;
    u32 ulClockRate;
} PLAYER_PAYLOAD_ENTRY_S;

// Records delivered to the media callbacks; their layout belongs to the
// delivery side of the player.
struct TQPLAYER_PARSE_VIDEO_DATA_S;
struct TQPLAYER_PICTURE_DATA_S;
struct TQPLAYER_WAVE_DATA_S;

// Callback types of the exported interface.
typedef void (*TQPLAYER_LOG_CB)(u32 ulLevel, u32 ulModule, u32 ulReserved, const char *pcFile,
                                u32 ulLine, const char *pcText);
typedef void (*TQPLAYER_RUN_MSG_CB)(u32 ulMsgKind, TQPLAYER_RUN_INFO_S *pstInfo);
typedef void (*TQPLAYER_SOURCE_DATA_CB)(u32 ulPort, u8 *pucData, u32 ulLen, u32 ulStreamType,
                                        void *pvUser, u32 ulReserved);
typedef void (*TQPLAYER_PARSE_VIDEO_CB)(u32 ulPort, TQPLAYER_PARSE_VIDEO_DATA_S *pstData,
                                        void *pvUser, void *pvReserved);
typedef void (*TQPLAYER_PICTURE_CB)(u32 ulPort, TQPLAYER_PICTURE_DATA_S *pstData, void *pvUser,
                                    void *pvExtra);
typedef void (*TQPLAYER_WAVE_CB)(u32 ulPort, TQPLAYER_WAVE_DATA_S *pstData, void *pvUser,
                                 void *pvReserved);
