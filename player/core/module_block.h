// Multi-block pictures: very large pictures coded as up to four independent
// blocks in one access unit. Each block gets its own decoder and decode
// thread so that the blocks of a picture decode in parallel; the decode
// thread waits for all of them and hands on one picture.
#pragma once

#include "player/core/codec.h"
#include "player/core/module_sei.h"
#include "player/base/player_os.h"
#include "player/base/player_types.h"

struct tagPlayerPortS;

typedef struct tagBlockUnitS {
    VORN_THREAD_T hThread;
    u32 bThreadValid;
    tagCodecS *pstDecoder;
    u32 ulRow;
    u32 ulColumn;
    u32 ulOffset;
    u32 ulLength;
    i32 lResult;
    u32 bDone;  // the hand-over: read and written with acquire/release
} tagBlockUnitS;

typedef struct tagBlockCodecS {
    u32 bActive;
    u32 ulRows;
    u32 ulColumns;
    u32 ulBlockSeq;
    tagBlockUnitS *pstUnits;
    u32 bRunning;  // read by the block threads with acquire
    u32 ulNextThreadIndex;
    JQP_MUTEX_T stMutex;
    u32 ulBlockCount;  // kept here: the picture record has no count field
} tagBlockCodecS;

u32 BLOCK_InitBlockCodec(u32 ulRows, u32 ulColumns, tagBlockCodecS *pstBlock,
                         tagDecodedFrameS *pstPicture);
void BLOCK_FreeBlockCodec(tagBlockCodecS *pstBlock, tagDecodedFrameS *pstPicture);
u32 BLOCK_SetBlockParam(u32 ulIndex, u32 ulRow, u32 ulColumn, u32 ulOffset, u32 ulLength,
                        tagBlockCodecS *pstBlock);
u32 BLOCK_GetCurThreadID(tagBlockCodecS *pstBlock);
u32 BLOCK_CheckDecComplete(tagBlockCodecS *pstBlock);
u32 BLOCK_CheckDecStatus(tagBlockCodecS *pstBlock);
u32 BLOCK_CheckBlockData(const tagDecodedFrameS *pstPicture);
// Marks a unit decoded with the given result (what a block thread does).
void BLOCK_SetUnitDone(tagBlockCodecS *pstBlock, u32 ulIndex, i32 lResult);
// Whether the block pictures fit a joined picture of the given line sizes
// and height: every block present and of block 0's size, the layout's
// columns within each line and its rows within the height; 0 or 2.
u32 BLOCK_CheckJoin(const tagBlockCodecS *pstBlock, const tagDecodedFrameS *pstPicture,
                    const u32 aulLineSize[3], u32 ulHeight);
// Copies the block pictures into one 4:2:0 picture of the given line sizes
// and height: each block lands at ((column - 1) x block width, (row - 1) x
// block height), row and column as the block SEI counts them from 1 (unit
// order when the stream gave no usable place); 0, or 2 when BLOCK_CheckJoin
// refuses.
u32 BLOCK_JoinPicture(const tagBlockCodecS *pstBlock, const tagDecodedFrameS *pstPicture,
                      u8 *apucPlane[3], const u32 aulLineSize[3], u32 ulHeight);

// Port-level operations used by the decode thread.
u32 Player_CatchBlockInfo(tagPlayerPortS *pstPort);
void *__BlockDecodeThreadEntry(void *pvPort);
u32 BLOCK_IsActive(const tagPlayerPortS *pstPort);
u32 BLOCK_IsThreadRun(const tagPlayerPortS *pstPort);
u32 BLOCK_CheckDecComplete(tagPlayerPortS *pstPort);
u32 BLOCK_CheckDecStatus(tagPlayerPortS *pstPort);
// The first block's decoder type, picture size and line sizes, and the layout.
typedef struct {
    u32 enCodecType;
    u32 ulWidth;
    u32 ulHeight;
    u32 aulLineSize[3];
    u32 ulColumns;
    u32 ulRows;
} BLOCK_FIRST_INFO_S;
u32 BLOCK_GetFirstBlockInfo(const tagPlayerPortS *pstPort, BLOCK_FIRST_INFO_S *pstInfo);
// A block's own decoder and picture (null outside multi-block decoding), and
// where its data lie inside the access unit.
tagCodecS *BLOCK_GetCodec(tagPlayerPortS *pstPort, i32 lBlockIndex);
tagDecodedFrameS *BLOCK_GetPicture(tagPlayerPortS *pstPort, i32 lBlockIndex);
u32 BLOCK_GetSlice(const tagPlayerPortS *pstPort, i32 lBlockIndex, u32 *pulOffset, u32 *pulLen);
