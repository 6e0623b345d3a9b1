// Record parser of the maker's ZQRD recordings: recognises a file, reads its
// two-level time index (main index entries over 256 MiB sub data blocks, sub
// index items over GOP blocks), and hands out the data packets of the GOP
// blocks one by one. Frames are built from the packets by module_zqrd.
#pragma once

#include <atomic>
#include <cstdio>
#include <ctime>

#include "player/base/player_os.h"
#include "player/base/player_types.h"

// Fixed words and positions of the file layout (relative to the base offset).
constexpr u32 ZQRD_FILE_MAGIC = 0x1367;
constexpr u32 ZQRD_FILE_HEADER_SIZE = 144;
constexpr u64 ZQRD_MAIN_INDEX_INFO_POS = 0x4000;
constexpr u64 ZQRD_MAIN_INDEX_POS = 0x4010;
constexpr u64 ZQRD_SUB_BLOCK_POS = 0x14000;
constexpr u64 ZQRD_SUB_BLOCK_SIZE = 0x10000000;
constexpr u64 ZQRD_GOP_UNIT = 16384;
constexpr u32 ZQRD_BLOCK_RESERVED = 0x2006;
constexpr u32 ZQRD_PACKET_HEAD = 0x1357;
constexpr u32 ZQRD_PACKET_TAIL = 0x1358;
constexpr u32 ZQRD_PACKET_HEAD_SIZE = 24;
constexpr u32 ZQRD_PACKET_SUBHEAD_SIZE = 20;
constexpr u32 ZQRD_PACKET_MAX_DATA = 1500;

// Result codes of the ZQRD reader beyond the player's common ones.
enum : u32 {
    ZQRD_ERR_DAMAGED = 271,
    ZQRD_ERR_SEEK = 272,
    ZQRD_ERR_NOT_OPEN = 273,
    ZQRD_ERR_COMPLETE = 274,
    ZQRD_ERR_JUMP_OVER = 275,
    ZQRD_ERR_FRAME_OVER = 280,
    ZQRD_ERR_PACKET_LEN = 281,
};

// Packet kinds of ZQRD_PACKET_S.
enum : u32 {
    ZQRD_PACKET_AUDIO = 1,
    ZQRD_PACKET_VIDEO = 2,
};

// The caller's packet record: kind and length are set on return; on entry the
// length is the capacity of the buffer.
typedef struct {
    u32 ulKind;
    u32 ulLen;
    u8 *pucBuf;
} ZQRD_PACKET_S;

// The 24-byte head of a data packet.
typedef struct {
    u32 ulPacketHead;
    u8 aucSubHead[8];
    u32 ulFlags;
    u8 ucSubByte;
    u8 ucCodec;
    u16 usDataLen;
    u32 ulFrameSeq;
} ZQRD_BLOCK_DATA_HEAD_S;

// State of the frame assembler of module_zqrd; it lives in the parser object.
typedef struct {
    u8 ucLastPacketEnded;
    u32 ulMaxFrameSeq;
    u8 *pucFrameBuf;
    u32 ulFrameLen;
    u32 ulAudioDataLen;
    u64 u64VideoTimeStamp;  // 90 kHz ticks
    u64 u64AudioTimeStamp;  // 90 kHz ticks
    u32 ulAudioSinceVideo;
    u32 ulVideoSeen;
    u32 ulFirstFrameSeq;
    u32 ulFirstFrameSeqSet;
    u32 ulFrameRate;
    u32 ulAudioCodec;
    u32 ulFrameType;
    u32 ulSampleRate;
    u32 ulFrameComplete;
    u32 ulLastIsVideo;
    u16 usCodec;
} ZQRD_SPELL_STATE_S;

typedef struct ZQRD_PARSER_S {
    FILE *pstFile = nullptr;
    i32 lHeadPending = 0;
    u32 ulMainIndexNo = 0;
    u32 ulMainIndexCount = 0;
    u64 u64MainIndexPos = 0;
    u32 ulSubIndexNo = 0;
    u32 ulSubIndexCount = 0;
    u64 u64SubIndexPos = 0;
    u64 u64SubBlockPos = 0;
    u32 ulFrameRate = 0;
    u32 ulBlockLen = 0;
    u32 ulBlockCap = 0;
    u32 ulBlockTaken = 0;
    u64 u64ReadPos = 0;
    u64 u64BaseOffset = 0;
    u32 ulCodec = 0;
    u32 ulGopRead = 0;
    struct tm stBeginTime = {};
    struct tm stCurTime = {};
    struct tm stEndTime = {};
    i64 lTotalTime = 0;
    char szFilePath[256] = {};
    ZQRD_BLOCK_DATA_HEAD_S stBlockDataHead = {};
    i32 lComplete = 0;
    JQP_MUTEX_T stLock;
    // Written by the control side, consumed by the play thread.
    std::atomic<i32> lJumpRequest{0};
    std::atomic<i64> lJumpTime{0};
    i32 lResync = 0;
    i32 lSkipAudio = 0;
    ZQRD_SPELL_STATE_S stSpell = {};
} ZQRD_PARSER_S;

// 1 when the open file starts with a ZQRD header, else 0.
i32 ZQRD_ProbeFile(FILE *pstFile);

ZQRD_PARSER_S *Zqrd_createParser(const char *pcPath, u64 u64BaseOffset);
// Releases a parser made by Zqrd_createParser (closes its file first).
void Zqrd_releaseParser(ZQRD_PARSER_S *pstParser);

u32 Zqrd_openFile(ZQRD_PARSER_S *pstParser);
void Zqrd_closeFile(ZQRD_PARSER_S *pstParser);
u32 Zqrd_readDataPacket(ZQRD_PARSER_S *pstParser, ZQRD_PACKET_S *pstPacket);
u32 Zqrd_stepGop(ZQRD_PARSER_S *pstParser, i32 lDirection);
u32 Zqrd_nextGop(ZQRD_PARSER_S *pstParser);
u32 Zqrd_prevGop(ZQRD_PARSER_S *pstParser);
u32 Zqrd_jumpByTime(ZQRD_PARSER_S *pstParser, i64 lSeconds);
u32 Zqrd_getPlayTime(ZQRD_PARSER_S *pstParser, u32 *pulSeconds);
// Posts a jump for the play thread's next packet read.
void Zqrd_requestJump(ZQRD_PARSER_S *pstParser, i64 lSeconds);

i64 Zqrd_timeToSeconds(const struct tm *pstTime);
i64 Zqrd_timeDiff(const struct tm *pstA, const struct tm *pstB);

// Steps of the open and the GOP moves, exposed for the frame reader's tests.
u32 Zqrd_readBeginTime(ZQRD_PARSER_S *pstParser);
u32 Zqrd_readEndTime(ZQRD_PARSER_S *pstParser);
u32 Zqrd_readGopHead(ZQRD_PARSER_S *pstParser);
u32 Zqrd_retryOpen(ZQRD_PARSER_S *pstParser);
