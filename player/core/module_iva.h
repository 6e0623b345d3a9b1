// Analysis (IVA) overlay data: target and rule lists that cameras send with
// the video, either inside SEI or as a separate analysis stream. The data is
// converted to host order once, when it is parsed, so that the copies handed
// to the picture path and the drawing callback are plain memory copies.
#pragma once

#include <cstddef>

#include "player/base/player_types.h"

constexpr u32 IVA_KIND_TARGET_LIST = 16;
constexpr u32 IVA_KIND_RULE_LIST = 17;
constexpr u32 IVA_TARGET_FIXED_LEN = 36;
constexpr u32 IVA_RULE_LEN = 108;
constexpr u32 IVA_LIST_HEADER_LEN = 12;
constexpr u32 IVA_TYPE1_BLOCK_LEN = 1008;
constexpr u32 IVA_TYPE0_HEADER_LEN = 36;
constexpr u32 IVA_START_CAPACITY = 2048;
constexpr u32 IVA_ERR_NO_DATA = 0x401;

// Header of a version-2 list, in host order.
typedef struct {
    u32 ulHeader1;
    u32 ulHeader2;
    u16 usCount;
    u16 usShowTimeMs;
} tagIvaListHeadS;

typedef struct tagIvaInfoS {
    u32 bEnableA;
    u32 bEnableB;
    u32 ulDataVersion;
    u32 bType1Valid;
    u32 aulType1[IVA_TYPE1_BLOCK_LEN / 4];
    i32 lType1Age;
    u32 bType0Valid;
    u32 aulType0Head[IVA_TYPE0_HEADER_LEN / 4];
    u8 *pucType0Data;
    i32 lType0DataLen;
    u32 ulType0Capacity;
    i32 lType0Age;
    u32 bRuleValid;
    tagIvaListHeadS stRuleHead;
    u8 *pucRuleData;
    i32 lRuleDataLen;
    u32 ulRuleCapacity;
    i32 lRuleAge;
    u32 bTargetValid;
    tagIvaListHeadS stTargetHead;
    u8 *pucTargetData;
    i32 lTargetDataLen;
    u32 Attlen;
    u32 ulTargetCapacity;
    i32 lTargetAge;
} tagIvaInfoS;

static_assert(sizeof(tagIvaInfoS) == 1176, "analysis record layout");

// Parses one version-2 list (kind 16 targets, 17 rules) into the record.
u32 IvaV2Parse(u32 ulKind, tagIvaInfoS *pstInfo, const u8 *pucBody, u32 ulLen);
// Parses one analysis-stream frame (payload code 6). The frame is copied
// before its segments are joined; the caller's bytes are not changed.
u32 DataParse(tagIvaInfoS *pstInfo, const u8 *pucFrame, u32 ulLen);
// Mode of DataCopy for pictures handed to the render thread.
constexpr u32 IVA_COPY_DISPLAY = 0;
// A copy of the record for the picture path (mode 0) or the drawing
// callback (other modes); nullptr when there is nothing to show.
tagIvaInfoS *DataCopy(u32 ulFrameRate, tagIvaInfoS *pstInfo, u32 ulMode);
void DataFree(tagIvaInfoS *pstCopy);
// Zeroes a record and gives its three data buffers their starting capacity.
void DataInitRecord(tagIvaInfoS *pstInfo);
// Frees the buffers a record owns and zeroes it.
void DataRelease(tagIvaInfoS *pstInfo);

u32 DataMallocAndCopy(const u8 *pucSrc, u32 ulLen, i32 *plLen, u32 *pulCapacity, u8 **ppucData);
u32 DataMallocAndCopyEx(const u8 *pucSrc, u32 ulLen, u32 ulCount, i32 *plLen, u32 *pulCapacity,
                        u32 *pulAttLen, u8 **ppucData);
