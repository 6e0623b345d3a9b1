#include "player/zqrd/zqrd_parser.h"

#include <cerrno>
#include <chrono>
#include <thread>
#include <cstring>
#include <new>

#include "player/base/byte_reader.h"

#undef PLAYER_LOG_FILE
#define PLAYER_LOG_FILE "zqrd_parser"

namespace {

constexpr u32 kErrGeneral = 1;
constexpr u32 kErrParam = 2;
constexpr u32 kErrNoMem = 3;
constexpr u32 kErrNotOpened = 262;
constexpr u32 kErrUnit = 265;
constexpr u32 kErrHead = 284;

// A main index holds at most the entries that fit between its start and the
// first sub data block; a sub index at most the items that fit in its block.
// Larger counts can only come from a damaged index and would send the
// searches over millions of empty items.
constexpr u32 kMaxMainCount = static_cast<u32>((ZQRD_SUB_BLOCK_POS - ZQRD_MAIN_INDEX_POS) / 8);
constexpr u32 kMaxSubCount = static_cast<u32>((ZQRD_SUB_BLOCK_SIZE - 16) / 16);

long long Ll(u64 v) { return static_cast<long long>(v); }

bool SeekTo(ZQRD_PARSER_S *p, u64 pos) {
    return pos <= static_cast<u64>(INT64_MAX) &&
           fseeko(p->pstFile, static_cast<off_t>(pos), SEEK_SET) == 0;
}

bool ReadExact(ZQRD_PARSER_S *p, void *buf, size_t n) { return fread(buf, 1, n, p->pstFile) == n; }

void UnpackTime(u64 v, struct tm *t) {
    *t = {};
    t->tm_year = static_cast<int>(v & 0xFFF);
    t->tm_mon = static_cast<int>((v >> 12) & 0xF);
    t->tm_mday = static_cast<int>((v >> 16) & 0x1F);
    t->tm_hour = static_cast<int>((v >> 21) & 0x1F);
    t->tm_min = static_cast<int>((v >> 26) & 0x3F);
    t->tm_sec = static_cast<int>((v >> 32) & 0x3F);
}

// Order key of a broken-down time in the file's convention.
i64 TimeKey(const struct tm &t) {
    return ((((static_cast<i64>(t.tm_year) * 16 + t.tm_mon) * 32 + t.tm_mday) * 32 + t.tm_hour) *
                64 +
            t.tm_min) *
               64 +
           t.tm_sec;
}

bool CountOk(u32 value, u32 max) { return value >= 2 && value - 1 <= max; }

u64 SubBlockPos(const ZQRD_PARSER_S *p, u32 mainNo) {
    return p->u64BaseOffset + ZQRD_SUB_BLOCK_POS +
           static_cast<u64>(mainNo - 1) * ZQRD_SUB_BLOCK_SIZE;
}

void SetCurTime(ZQRD_PARSER_S *p, const struct tm &t) {
    JQP_MutexLock(&p->stLock);
    p->stCurTime = t;
    JQP_MutexUnlock(&p->stLock);
}

void ParseHead(const u8 (&b)[ZQRD_PACKET_HEAD_SIZE], ZQRD_BLOCK_DATA_HEAD_S *h) {
    h->ulPacketHead = ByteReader(b, sizeof(b)).Le32(0);
    memcpy(h->aucSubHead, b + 4, 8);
    h->ulFlags = ByteReader(b, sizeof(b)).Le32(12);
    h->ucSubByte = b[16];
    h->ucCodec = b[17];
    h->usDataLen = static_cast<u16>(ByteReader(b, sizeof(b)).Le16(18));
    h->ulFrameSeq = ByteReader(b, sizeof(b)).Le32(20);
}

void HeadBytes(const ZQRD_BLOCK_DATA_HEAD_S *h, u8 *out /* 24 bytes */) {
    auto put32 = [](u8 *d, u32 v) {
        d[0] = static_cast<u8>(v);
        d[1] = static_cast<u8>(v >> 8);
        d[2] = static_cast<u8>(v >> 16);
        d[3] = static_cast<u8>(v >> 24);
    };
    put32(out, h->ulPacketHead);
    memcpy(out + 4, h->aucSubHead, 8);
    put32(out + 12, h->ulFlags);
    out[16] = h->ucSubByte;
    out[17] = h->ucCodec;
    out[18] = static_cast<u8>(h->usDataLen);
    out[19] = static_cast<u8>(h->usDataLen >> 8);
    put32(out + 20, h->ulFrameSeq);
}

// Reads the SubIndexInfo of the current sub data block; the count check is
// left to the caller because its message differs by step.
bool ReadSubIndexInfo(ZQRD_PARSER_S *p, u32 *value) {
    u8 info[16];
    if (!ReadExact(p, info, sizeof(info))) {
        return false;
    }
    *value = ByteReader(info, sizeof(info)).Le32(4);
    return true;
}

// Moves onto the sub data block of the current main index entry, the step
// both GOP directions take when they cross a block: seeks to the block, reads
// its SubIndexInfo and checks the count, which then holds the block's items.
// A damaged count leaves the parser on the block with no items, so that the
// next step skips it (forward past it, backward to the block before it); the
// main index numbers stay where the caller moved them.
u32 EnterSubBlock(ZQRD_PARSER_S *p) {
    p->u64SubBlockPos = SubBlockPos(p, p->ulMainIndexNo);
    if (!SeekTo(p, p->u64SubBlockPos)) {
        PLAYER_LOG(PLAYER_LOG_ERROR,
                   "Failed to Seek File Point[%lld] to SubIndex Begin of File[%s]",
                   Ll(p->u64SubBlockPos), p->szFilePath);
        return ZQRD_ERR_SEEK;
    }
    u32 value = 0;
    if (!ReadSubIndexInfo(p, &value)) {
        PLAYER_LOG(PLAYER_LOG_ERROR, "Failed to Read SubIndexInfo[FileReadPos :%lld] of File[%s]",
                   Ll(p->u64SubBlockPos), p->szFilePath);
        return kErrUnit;
    }
    p->u64SubIndexPos = p->u64SubBlockPos + 16;
    if (!CountOk(value, kMaxSubCount)) {
        PLAYER_LOG(PLAYER_LOG_ERROR, "The SubIndexInfo is Error[FileReadPos :%lld] of File[%s].",
                   Ll(p->u64SubBlockPos), p->szFilePath);
        p->ulSubIndexCount = 0;
        p->ulSubIndexNo = 1;
        return ZQRD_ERR_DAMAGED;
    }
    p->ulSubIndexCount = value - 1;
    return 0;
}

}  // namespace

i32 ZQRD_ProbeFile(FILE *pstFile) {
    if (pstFile == nullptr || fseeko(pstFile, 0, SEEK_SET) != 0) {
        return 0;
    }
    u8 head[ZQRD_FILE_HEADER_SIZE];
    if (fread(head, 1, sizeof(head), pstFile) != sizeof(head)) {
        return 0;
    }
    return ByteReader(head, sizeof(head)).Le32(0) == ZQRD_FILE_MAGIC ? 1 : 0;
}

ZQRD_PARSER_S *Zqrd_createParser(const char *pcPath, u64 u64BaseOffset) {
    ZQRD_PARSER_S *p = new (std::nothrow) ZQRD_PARSER_S();
    if (p == nullptr) {
        PLAYER_LOG(PLAYER_LOG_ERROR, "No Memory Create Zqrd Parser.");
        return nullptr;
    }
    p->u64ReadPos = 0;
    p->u64BaseOffset = u64BaseOffset;
    p->ulCodec = 8;
    p->ulGopRead = 11;
    // A path cut to fit could name another file: a path that does not fit
    // is left out, and the open then fails.
    if (pcPath != nullptr && strlen(pcPath) < sizeof(p->szFilePath)) {
        snprintf(p->szFilePath, sizeof(p->szFilePath), "%s", pcPath);
    }
    JQP_MutexInit(&p->stLock);
    return p;
}

void Zqrd_releaseParser(ZQRD_PARSER_S *pstParser) {
    if (pstParser == nullptr) {
        return;
    }
    Zqrd_closeFile(pstParser);
    JQP_MutexDestroy(&pstParser->stLock);
    delete pstParser;
}

i64 Zqrd_timeToSeconds(const struct tm *pstTime) {
    struct tm t = *pstTime;
    t.tm_year -= 1900;
    t.tm_mon -= 1;
    const time_t now = time(nullptr);
    struct tm local = {};
    localtime_r(&now, &local);
    t.tm_isdst = local.tm_isdst;
    return static_cast<i64>(mktime(&t));
}

i64 Zqrd_timeDiff(const struct tm *pstA, const struct tm *pstB) {
    return Zqrd_timeToSeconds(pstA) - Zqrd_timeToSeconds(pstB);
}

void Zqrd_closeFile(ZQRD_PARSER_S *p) {
    if (p == nullptr) {
        return;
    }
    if (p->pstFile != nullptr) {
        fclose(p->pstFile);
    }
    p->pstFile = nullptr;
    p->lHeadPending = 0;
    p->ulMainIndexNo = p->ulMainIndexCount = 0;
    p->u64MainIndexPos = 0;
    p->ulSubIndexNo = p->ulSubIndexCount = 0;
    p->u64SubIndexPos = p->u64SubBlockPos = 0;
    p->ulFrameRate = 0;
    p->ulBlockLen = p->ulBlockCap = p->ulBlockTaken = 0;
    p->u64ReadPos = 0;
    p->u64BaseOffset = 0;
    p->ulCodec = 8;
    p->ulGopRead = 11;
    JQP_MutexLock(&p->stLock);
    p->stBeginTime = {};
    p->stCurTime = {};
    p->stEndTime = {};
    JQP_MutexUnlock(&p->stLock);
    p->lTotalTime = 0;
    p->szFilePath[0] = '\0';
    p->lComplete = 0;
    p->stBlockDataHead = {};
}

namespace {

// Seeks to the main index info and reads its count, the first step of both
// time reads: ZQRD_ERR_SEEK when the stream refuses the seek, kErrUnit when
// the info cannot be read whole, ZQRD_ERR_DAMAGED for a count no index holds.
u32 ReadMainIndexInfo(ZQRD_PARSER_S *p, u32 *value) {
    const u64 pos = p->u64BaseOffset + ZQRD_MAIN_INDEX_INFO_POS;
    if (!SeekTo(p, pos)) {
        PLAYER_LOG(PLAYER_LOG_ERROR,
                   "Failed to Seek File Point[%lld] to MainIndexinfo Begin of File[%s]", Ll(pos),
                   p->szFilePath);
        return ZQRD_ERR_SEEK;
    }
    u8 info[16];
    if (!ReadExact(p, info, sizeof(info))) {
        PLAYER_LOG(PLAYER_LOG_ERROR, "Failed to Read MainIndexInfo[FileReadPos :%lld] of File[%s]",
                   Ll(pos), p->szFilePath);
        return kErrUnit;
    }
    *value = ByteReader(info, sizeof(info)).Le32(0);
    if (!CountOk(*value, kMaxMainCount)) {
        PLAYER_LOG(PLAYER_LOG_ERROR, "The MainIndexInfo is Error[FileReadPos :%lld] of File[%s].",
                   Ll(pos), p->szFilePath);
        return ZQRD_ERR_DAMAGED;
    }
    return 0;
}

}  // namespace

u32 Zqrd_readBeginTime(ZQRD_PARSER_S *p) {
    u32 value = 0;
    const u32 rc = ReadMainIndexInfo(p, &value);
    if (rc != 0) {
        return rc;
    }
    const u64 pos = p->u64BaseOffset + ZQRD_MAIN_INDEX_INFO_POS;
    p->ulMainIndexCount = value - 1;
    u8 entry[8];
    if (!ReadExact(p, entry, sizeof(entry))) {
        PLAYER_LOG(PLAYER_LOG_ERROR, "Failed to Read MainIndex[FileReadPos :%lld] of File[%s]",
                   Ll(pos + 16), p->szFilePath);
        return kErrUnit;
    }
    struct tm begin;
    UnpackTime(ByteReader(entry, sizeof(entry)).Le64(0), &begin);
    JQP_MutexLock(&p->stLock);
    p->stBeginTime = begin;
    JQP_MutexUnlock(&p->stLock);
    return 0;
}

u32 Zqrd_readEndTime(ZQRD_PARSER_S *p) {
    u32 mainValue = 0;
    const u32 rc = ReadMainIndexInfo(p, &mainValue);
    if (rc != 0) {
        return rc;
    }
    const u32 n = mainValue - 1;
    const u64 block = SubBlockPos(p, n);
    if (!SeekTo(p, block)) {
        PLAYER_LOG(
            PLAYER_LOG_ERROR,
            "The %u SubIndex Begin Position. Failed to Seek File Point[%lld] to SubIndexinfo of "
            "File[%s]",
            n, Ll(block), p->szFilePath);
        return ZQRD_ERR_SEEK;
    }
    u32 subValue = 0;
    if (!ReadSubIndexInfo(p, &subValue)) {
        PLAYER_LOG(PLAYER_LOG_ERROR, "Failed to Read SubIndexInfo[FileReadPos :%lld] of File[%s]",
                   Ll(block), p->szFilePath);
        return kErrUnit;
    }
    if (!CountOk(subValue, kMaxSubCount)) {
        PLAYER_LOG(PLAYER_LOG_ERROR, "The SubIndexInfo is Error[FileReadPos :%lld] of File[%s].",
                   Ll(block), p->szFilePath);
        return ZQRD_ERR_DAMAGED;
    }
    const u32 m = subValue - 1;
    const u64 itemPos = block + 16 + static_cast<u64>(m - 1) * 16;
    if (!SeekTo(p, itemPos)) {
        PLAYER_LOG(PLAYER_LOG_ERROR, "Failed to Seek File Point[%lld] to LastIndex of File[%s]",
                   Ll(itemPos), p->szFilePath);
        return ZQRD_ERR_SEEK;
    }
    u8 item[16];
    if (!ReadExact(p, item, sizeof(item))) {
        PLAYER_LOG(PLAYER_LOG_ERROR, "Failed to Read Last SubIndex[FileReadPos :%lld] of File[%s]",
                   Ll(itemPos), p->szFilePath);
        return kErrUnit;
    }
    struct tm end;
    UnpackTime(ByteReader(item, sizeof(item)).Le64(0), &end);
    JQP_MutexLock(&p->stLock);
    p->stEndTime = end;
    JQP_MutexUnlock(&p->stLock);
    return 0;
}

u32 Zqrd_readGopHead(ZQRD_PARSER_S *p) {
    if (p->pstFile == nullptr) {
        PLAYER_LOG(PLAYER_LOG_ERROR, "The File[%s] has not been Open.", p->szFilePath);
        return ZQRD_ERR_NOT_OPEN;
    }
    p->u64ReadPos = p->u64SubIndexPos;
    if (!SeekTo(p, p->u64ReadPos)) {
        PLAYER_LOG(PLAYER_LOG_ERROR,
                   "Failed to Seek File Point[FileReadPos :%lld] of File[%s] to SubIndex.",
                   Ll(p->u64ReadPos), p->szFilePath);
        return kErrUnit;
    }
    u8 item[16];
    if (!ReadExact(p, item, sizeof(item))) {
        PLAYER_LOG(PLAYER_LOG_ERROR,
                   "Failed to Read SubIndex[SubIndexNumber: %u][FileReadPos: %lld] of File[%s].",
                   p->ulSubIndexNo, Ll(p->u64ReadPos), p->szFilePath);
        return kErrUnit;
    }
    p->u64ReadPos += 16;
    const u64 v = ByteReader(item, sizeof(item)).Le64(0);
    struct tm cur;
    UnpackTime(v, &cur);
    SetCurTime(p, cur);

    p->ulBlockCap = static_cast<u32>(((v >> 40) & 0x3FF) * ZQRD_GOP_UNIT);
    p->u64ReadPos = p->u64SubBlockPos + (v >> 50) * ZQRD_GOP_UNIT;
    if (!SeekTo(p, p->u64ReadPos)) {
        PLAYER_LOG(PLAYER_LOG_ERROR,
                   "Failed to Seek File Point[FileReadPos :%lld] of File[%s] to GOP Begin.",
                   Ll(p->u64ReadPos), p->szFilePath);
        return kErrUnit;
    }
    u8 blockInfo[8];
    if (!ReadExact(p, blockInfo, sizeof(blockInfo))) {
        PLAYER_LOG(PLAYER_LOG_ERROR, "Failed to Read stBlockInfo[FileReadPos :%lld] of File[%s]",
                   Ll(p->u64ReadPos), p->szFilePath);
        return kErrUnit;
    }
    const u64 blockPos = p->u64ReadPos;
    p->u64ReadPos += 8;
    const u32 reserved = ByteReader(blockInfo, sizeof(blockInfo)).Le32(0);
    const u32 length = ByteReader(blockInfo, sizeof(blockInfo)).Le32(4);
    if (reserved != ZQRD_BLOCK_RESERVED) {
        PLAYER_LOG(PLAYER_LOG_ERROR,
                   "The stBlockInfo.ulreserved[%u] isn't 0x2006. The Position in File[%s] is %d.",
                   reserved, p->szFilePath, static_cast<int>(blockPos));
        return ZQRD_ERR_DAMAGED;
    }
    if (length > p->ulBlockCap) {
        PLAYER_LOG(PLAYER_LOG_ERROR,
                   "stBlockInfo.ulLength[length :%u] is Error. The Position in File is %d.", length,
                   static_cast<int>(blockPos));
        return ZQRD_ERR_DAMAGED;
    }
    p->ulBlockLen = length;
    p->ulBlockTaken = 8;
    p->lHeadPending = 0;

    u8 head[ZQRD_PACKET_HEAD_SIZE];
    if (!ReadExact(p, head, sizeof(head))) {
        PLAYER_LOG(PLAYER_LOG_ERROR,
                   "Failed to Read pstZqrdParser->stBlockDataHead [FileReadPos :%lld] of File[%s]",
                   Ll(p->u64ReadPos), p->szFilePath);
        return kErrUnit;
    }
    p->u64ReadPos += ZQRD_PACKET_HEAD_SIZE;
    ParseHead(head, &p->stBlockDataHead);
    if (p->stBlockDataHead.ulPacketHead != ZQRD_PACKET_HEAD) {
        PLAYER_LOG(PLAYER_LOG_ERROR,
                   "The pstZqrdParser->stBlockDataHead.ulPacketHead isn't 0x1357. The Position in "
                   "File[%s] is %lld.",
                   p->szFilePath, Ll(p->u64ReadPos - ZQRD_PACKET_HEAD_SIZE));
        return ZQRD_ERR_DAMAGED;
    }
    const u32 rate = (p->stBlockDataHead.ulFlags >> 8) & 0x1F;
    p->ulFrameRate = rate != 0 ? rate : 25;
    p->ulCodec = p->stBlockDataHead.ucCodec & 0x7;
    p->ulGopRead = 1;
    p->u64ReadPos -= ZQRD_PACKET_HEAD_SIZE;
    if (!SeekTo(p, p->u64ReadPos)) {
        PLAYER_LOG(PLAYER_LOG_ERROR, "Failed to Seek File[%s] Point[%lld] to PacketData Head",
                   p->szFilePath, Ll(p->u64ReadPos));
        return ZQRD_ERR_SEEK;
    }
    return 0;
}

u32 Zqrd_retryOpen(ZQRD_PARSER_S *p) {
    if (p->pstFile == nullptr) {
        PLAYER_LOG(PLAYER_LOG_ERROR, "The File[%s] has not been Open.", p->szFilePath);
        return ZQRD_ERR_NOT_OPEN;
    }
    while (p->ulMainIndexNo <= p->ulMainIndexCount) {
        const u32 i = p->ulMainIndexNo;
        p->u64MainIndexPos = p->u64BaseOffset + ZQRD_MAIN_INDEX_POS + static_cast<u64>(i - 1) * 8;
        p->u64SubBlockPos = SubBlockPos(p, i);
        if (!SeekTo(p, p->u64SubBlockPos)) {
            PLAYER_LOG(PLAYER_LOG_ERROR,
                       "Failed to Seek Point[FileReadPos :%lld] of File[%s] to Sub Index Begin",
                       Ll(p->u64SubBlockPos), p->szFilePath);
            return kErrUnit;
        }
        u32 value = 0;
        if (!ReadSubIndexInfo(p, &value)) {
            PLAYER_LOG(PLAYER_LOG_ERROR,
                       "Failed to Read SubIndexInfo[FileReadPos :%lld] of File[%s]",
                       Ll(p->u64SubBlockPos), p->szFilePath);
            return kErrUnit;
        }
        if (!CountOk(value, kMaxSubCount)) {
            PLAYER_LOG(PLAYER_LOG_ERROR,
                       "The SubIndexInfo is Error[FileReadPos :%lld] of File[%s].",
                       Ll(p->u64SubBlockPos), p->szFilePath);
            return ZQRD_ERR_DAMAGED;
        }
        p->ulSubIndexCount = value - 1;
        while (p->ulSubIndexNo < p->ulSubIndexCount) {
            ++p->ulSubIndexNo;
            p->u64SubIndexPos = p->u64SubBlockPos + 16 + static_cast<u64>(p->ulSubIndexNo - 1) * 16;
            const u32 r = Zqrd_readGopHead(p);
            if (r == 0) {
                PLAYER_LOG(PLAYER_LOG_INFO, "Succeed to Open File[%s].", p->szFilePath);
                return 0;
            }
            if (r != ZQRD_ERR_DAMAGED) {
                PLAYER_LOG(PLAYER_LOG_ERROR, "Failed to Retry Refresh File Info of File[%s].",
                           p->szFilePath);
                return kErrUnit;
            }
            PLAYER_LOG(PLAYER_LOG_ERROR,
                       "Failed to Refresh File Info of File[%s] When Refresh the Index  %u-%u",
                       p->szFilePath, p->ulMainIndexNo, p->ulSubIndexNo);
        }
        p->ulSubIndexNo = 0;
        ++p->ulMainIndexNo;
    }
    return ZQRD_ERR_DAMAGED;
}

u32 Zqrd_openFile(ZQRD_PARSER_S *p) {
    if (p == nullptr) {
        return kErrParam;
    }
    if (p->pstFile != nullptr) {
        PLAYER_LOG(PLAYER_LOG_ERROR, "The File[%s] has been Opened.", p->szFilePath);
        fclose(p->pstFile);
        p->pstFile = nullptr;
    }
    p->pstFile = fopen(p->szFilePath, "rb");
    if (p->pstFile == nullptr) {
        PLAYER_LOG(PLAYER_LOG_ERROR, "Failed to Open File[%s], System Error is %d", p->szFilePath,
                   errno);
        return kErrNotOpened;
    }
    if (Zqrd_readBeginTime(p) != 0) {
        PLAYER_LOG(PLAYER_LOG_ERROR, "Failed to Read Begin Time of File[%s].", p->szFilePath);
        Zqrd_closeFile(p);
        return ZQRD_ERR_DAMAGED;
    }
    if (Zqrd_readEndTime(p) != 0) {
        PLAYER_LOG(PLAYER_LOG_ERROR, "Failed to Read End Time of File[%s].", p->szFilePath);
        Zqrd_closeFile(p);
        return ZQRD_ERR_DAMAGED;
    }
    p->lTotalTime = Zqrd_timeDiff(&p->stEndTime, &p->stBeginTime);
    if (p->lTotalTime <= 0) {
        PLAYER_LOG(PLAYER_LOG_ERROR, "Total Time[%d(s)] of File[%s] is Error.",
                   static_cast<int>(p->lTotalTime), p->szFilePath);
        Zqrd_closeFile(p);
        return ZQRD_ERR_DAMAGED;
    }
    p->ulMainIndexNo = 1;
    p->u64MainIndexPos = p->u64BaseOffset + ZQRD_MAIN_INDEX_POS;
    p->u64ReadPos = p->u64BaseOffset + ZQRD_SUB_BLOCK_POS;
    if (!SeekTo(p, p->u64ReadPos)) {
        PLAYER_LOG(
            PLAYER_LOG_ERROR,
            "Failed to Seek Point[FileReadPos :%lld] of File[%s] to First SubDataBlock Begin",
            Ll(p->u64ReadPos), p->szFilePath);
        Zqrd_closeFile(p);
        return kErrUnit;
    }
    u32 value = 0;
    if (!ReadSubIndexInfo(p, &value)) {
        PLAYER_LOG(PLAYER_LOG_ERROR,
                   "Failed to Read First SubIndexInfo [FileReadPos :%lld] of File[%s].",
                   Ll(p->u64ReadPos), p->szFilePath);
        Zqrd_closeFile(p);
        return kErrUnit;
    }
    if (!CountOk(value, kMaxSubCount)) {
        PLAYER_LOG(PLAYER_LOG_ERROR, "The SubIndexInfo of File[%s] is Error [FileReadPos :%lld].",
                   p->szFilePath, Ll(p->u64ReadPos));
        return ZQRD_ERR_DAMAGED;
    }
    p->ulSubIndexCount = value - 1;
    p->ulSubIndexNo = 1;
    p->u64SubBlockPos = p->u64BaseOffset + ZQRD_SUB_BLOCK_POS;
    p->u64SubIndexPos = p->u64SubBlockPos + 16;
    const u32 r = Zqrd_readGopHead(p);
    if (r == 0) {
        PLAYER_LOG(PLAYER_LOG_INFO, "Succeed to Open File[%s].", p->szFilePath);
        return 0;
    }
    if (r == ZQRD_ERR_DAMAGED) {
        PLAYER_LOG(PLAYER_LOG_ERROR,
                   "Failed to Refresh File Info of File[%s] When Refresh the First Index %u-%u  ",
                   p->szFilePath, p->ulMainIndexNo, p->ulSubIndexNo);
        const u32 retry = Zqrd_retryOpen(p);
        if (retry == 0) {
            return 0;
        }
        PLAYER_LOG(PLAYER_LOG_ERROR, "Failed to Refresh File Info of File[%s].", p->szFilePath);
        Zqrd_closeFile(p);
        return retry == ZQRD_ERR_DAMAGED ? ZQRD_ERR_DAMAGED : kErrUnit;
    }
    PLAYER_LOG(PLAYER_LOG_ERROR, "Failed to Refresh File Info of File[%s].", p->szFilePath);
    Zqrd_closeFile(p);
    return kErrUnit;
}

u32 Zqrd_nextGop(ZQRD_PARSER_S *p) {
    if (p->pstFile == nullptr) {
        return ZQRD_ERR_NOT_OPEN;
    }
    p->lHeadPending = 0;
    const u32 oldSub = p->ulSubIndexNo;
    ++p->ulSubIndexNo;
    if (p->ulSubIndexNo <= p->ulSubIndexCount) {
        p->u64SubIndexPos += 16;
    } else {
        const u32 oldMain = p->ulMainIndexNo;
        ++p->ulMainIndexNo;
        if (p->ulMainIndexNo > p->ulMainIndexCount) {
            p->ulMainIndexNo = oldMain;
            p->ulSubIndexNo = oldSub;
            if (p->lComplete == 0) {
                PLAYER_LOG(PLAYER_LOG_ERROR, "Have Read File[%s] Completely.", p->szFilePath);
                p->lComplete = 1;
            }
            return ZQRD_ERR_COMPLETE;
        }
        p->u64MainIndexPos += 8;
        const u32 r = EnterSubBlock(p);
        if (r != 0) {
            return r;
        }
        p->ulSubIndexNo = 1;
    }
    const u32 r = Zqrd_readGopHead(p);
    if (r != 0) {
        PLAYER_LOG(PLAYER_LOG_ERROR,
                   "Failed to Refresh File Info of File[%s], The Position of File is %lld.",
                   p->szFilePath, Ll(p->u64ReadPos));
        return r;
    }
    // Standing on a readable GOP again: reads may go on (a step back from the
    // end of the file), and an earlier damaged packet no longer calls for a
    // move that would skip this GOP.
    p->lComplete = 0;
    p->lResync = 0;
    return 0;
}

u32 Zqrd_prevGop(ZQRD_PARSER_S *p) {
    if (p->pstFile == nullptr) {
        return ZQRD_ERR_NOT_OPEN;
    }
    p->lHeadPending = 0;
    const u32 oldSub = p->ulSubIndexNo;
    if (p->ulSubIndexNo > 1) {
        --p->ulSubIndexNo;
        p->u64SubIndexPos -= 16;
    } else {
        const u32 oldMain = p->ulMainIndexNo;
        if (p->ulMainIndexNo <= 1) {
            p->ulMainIndexNo = oldMain;
            p->ulSubIndexNo = oldSub;
            // Reaching the head leaves the parser at the start of the first
            // GOP, from where forward reading carries on; it does not end the
            // file the way running past the last GOP does.
            PLAYER_LOG(PLAYER_LOG_ERROR, "Have Read File[%s] Completely.", p->szFilePath);
            const u32 r = Zqrd_readGopHead(p);
            if (r == 0) {
                p->lComplete = 0;
            }
            return kErrHead;
        }
        --p->ulMainIndexNo;
        p->u64MainIndexPos -= 8;
        const u32 r = EnterSubBlock(p);
        if (r != 0) {
            return r;
        }
        p->ulSubIndexNo = p->ulSubIndexCount;
        p->u64SubIndexPos = p->u64SubBlockPos + 16 + static_cast<u64>(p->ulSubIndexCount - 1) * 16;
    }
    const u32 r = Zqrd_readGopHead(p);
    if (r != 0) {
        PLAYER_LOG(PLAYER_LOG_ERROR,
                   "Failed to Refresh File Info of File[%s], The Position of File is %lld.",
                   p->szFilePath, Ll(p->u64ReadPos));
        return r;
    }
    p->lComplete = 0;
    p->lResync = 0;
    return 0;
}

u32 Zqrd_stepGop(ZQRD_PARSER_S *p, i32 lDirection) {
    return lDirection == 1 ? Zqrd_nextGop(p) : Zqrd_prevGop(p);
}

u32 Zqrd_jumpByTime(ZQRD_PARSER_S *p, i64 t) {
    if (p->pstFile == nullptr) {
        return ZQRD_ERR_NOT_OPEN;
    }
    if (t < 0) {
        PLAYER_LOG(PLAYER_LOG_ERROR, "The Parameter is Invalid[pstZqrdParser->stJumpTime: %d(s)].",
                   static_cast<int>(t));
        return kErrParam;
    }
    if (t > p->lTotalTime) {
        PLAYER_LOG(PLAYER_LOG_ERROR, "The JumpTime[%d] is Over TotalTime[%d].", static_cast<int>(t),
                   static_cast<int>(p->lTotalTime));
        return ZQRD_ERR_JUMP_OVER;
    }
    // The target is found by calendar arithmetic on the file's local times;
    // a round trip through the local zone could shift it by a daylight-saving
    // hour that the file's times never carried.
    struct tm begin = p->stBeginTime;
    begin.tm_year -= 1900;
    begin.tm_mon -= 1;
    begin.tm_isdst = 0;
    const time_t targetSecs = timegm(&begin) + static_cast<time_t>(t);
    struct tm target = {};
    gmtime_r(&targetSecs, &target);
    target.tm_year += 1900;
    target.tm_mon += 1;
    const i64 targetKey = TimeKey(target);

    const u64 mainPos = p->u64BaseOffset + ZQRD_MAIN_INDEX_POS;
    if (!SeekTo(p, mainPos)) {
        PLAYER_LOG(PLAYER_LOG_ERROR,
                   "Failed to Seek File Point[%lld] of File[%s] to MainIndex Begin", Ll(mainPos),
                   p->szFilePath);
        return kErrUnit;
    }
    u32 chosenMain = p->ulMainIndexCount;
    for (u32 i = 1; i <= p->ulMainIndexCount; ++i) {
        u8 entry[8];
        if (!ReadExact(p, entry, sizeof(entry))) {
            PLAYER_LOG(
                PLAYER_LOG_ERROR,
                "Failed to Read MainIndex[MainIndexNumber: %u][FileReadPos: %lld] of File[%s].", i,
                Ll(mainPos + static_cast<u64>(i - 1) * 8), p->szFilePath);
            return kErrUnit;
        }
        struct tm et;
        UnpackTime(ByteReader(entry, sizeof(entry)).Le64(0), &et);
        if (TimeKey(et) > targetKey) {
            chosenMain = i > 1 ? i - 1 : 1;
            break;
        }
    }
    const u64 block = SubBlockPos(p, chosenMain);
    if (!SeekTo(p, block)) {
        return kErrUnit;
    }
    u32 value = 0;
    if (!ReadSubIndexInfo(p, &value)) {
        PLAYER_LOG(PLAYER_LOG_ERROR,
                   "Failed to Seek Point[FileReadPos :%lld] of File[%s] to SubDataBlock Begin",
                   Ll(block), p->szFilePath);
        return kErrUnit;
    }
    if (!CountOk(value, kMaxSubCount)) {
        return ZQRD_ERR_DAMAGED;
    }
    const u32 m = value - 1;
    u32 chosenSub = m;
    for (u32 j = 1; j <= m; ++j) {
        u8 item[16];
        if (!ReadExact(p, item, sizeof(item))) {
            PLAYER_LOG(PLAYER_LOG_ERROR,
                       "Failed to Read CurSubIndexItem[FileReadPos :%lld] of File[%s].",
                       Ll(block + 16 + static_cast<u64>(j - 1) * 16), p->szFilePath);
            return kErrUnit;
        }
        struct tm it;
        UnpackTime(ByteReader(item, sizeof(item)).Le64(0), &it);
        if (TimeKey(it) > targetKey) {
            chosenSub = j > 1 ? j - 1 : 1;
            break;
        }
    }
    p->ulMainIndexNo = chosenMain;
    p->u64MainIndexPos = mainPos + static_cast<u64>(chosenMain - 1) * 8;
    p->u64SubBlockPos = block;
    p->ulSubIndexCount = m;
    p->ulSubIndexNo = chosenSub;
    p->u64SubIndexPos = block + 16 + static_cast<u64>(chosenSub - 1) * 16;
    p->lHeadPending = 0;
    const u32 r = Zqrd_readGopHead(p);
    if (r != 0) {
        PLAYER_LOG(PLAYER_LOG_ERROR, "Failed to Refresh File Info of File[%s], JumpTime is %d(s).",
                   p->szFilePath, static_cast<int>(t));
        return r;
    }
    PLAYER_LOG(PLAYER_LOG_INFO, "Successed to Refresh File Info of File[%s], JumpTime is %d(s).",
               p->szFilePath, static_cast<int>(t));
    p->lComplete = 0;
    p->lResync = 0;
    return 0;
}

void Zqrd_requestJump(ZQRD_PARSER_S *p, i64 lSeconds) {
    p->lJumpTime.store(lSeconds, std::memory_order_relaxed);
    p->lJumpRequest.store(1, std::memory_order_release);
}

u32 Zqrd_getPlayTime(ZQRD_PARSER_S *p, u32 *pulSeconds) {
    JQP_MutexLock(&p->stLock);
    const struct tm cur = p->stCurTime;
    const struct tm begin = p->stBeginTime;
    JQP_MutexUnlock(&p->stLock);
    *pulSeconds = static_cast<u32>(Zqrd_timeDiff(&cur, &begin));
    if (p->pstFile == nullptr) {
        PLAYER_LOG(PLAYER_LOG_ERROR, "The File[%s] has not been Open.", p->szFilePath);
        return ZQRD_ERR_NOT_OPEN;
    }
    return 0;
}

u32 Zqrd_readDataPacket(ZQRD_PARSER_S *p, ZQRD_PACKET_S *pkt) {
    if (pkt == nullptr || pkt->pucBuf == nullptr) {
        PLAYER_LOG(PLAYER_LOG_ERROR, "No Memory Save Data.");
        return kErrParam;
    }
    const u32 capacity = pkt->ulLen;
    pkt->ulLen = 0;
    if (p->pstFile == nullptr) {
        PLAYER_LOG(PLAYER_LOG_ERROR, "The File[%s] has not been Open.", p->szFilePath);
        return ZQRD_ERR_NOT_OPEN;
    }
    if (p->lJumpRequest.exchange(0, std::memory_order_acq_rel) != 0) {
        const i64 when = p->lJumpTime.load(std::memory_order_acquire);
        const u32 r = Zqrd_jumpByTime(p, when);
        if (r != 0) {
            PLAYER_LOG(PLAYER_LOG_ERROR, "Failed to Jump by Time : [FileReadPos :%lld].",
                       Ll(p->u64ReadPos));
            // A time outside the recording can never be reached, so only a
            // failed read keeps the request for the next packet read.
            if (r != kErrParam && r != ZQRD_ERR_JUMP_OVER) {
                i32 expected = 0;
                p->lJumpRequest.compare_exchange_strong(expected, 1, std::memory_order_acq_rel);
            }
            return kErrUnit;
        }
    }
    if (p->lComplete != 0) {
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        return ZQRD_ERR_COMPLETE;
    }
    if (p->lResync != 0) {
        p->lResync = 0;
        const u32 r = Zqrd_nextGop(p);
        if (r == ZQRD_ERR_DAMAGED) {
            p->lResync = 1;
            return 0;
        }
        if (r == ZQRD_ERR_COMPLETE) {
            PLAYER_LOG(PLAYER_LOG_ERROR, "The File Read End");
            return ZQRD_ERR_COMPLETE;
        }
        if (r != 0) {
            PLAYER_LOG(PLAYER_LOG_ERROR, "Read Packet Data Error When Jumping GOP Frames.");
            return r;
        }
    }
    if (p->lHeadPending == 0) {
        u8 head[ZQRD_PACKET_HEAD_SIZE];
        if (!SeekTo(p, p->u64ReadPos) || !ReadExact(p, head, sizeof(head))) {
            return kErrUnit;
        }
        p->u64ReadPos += ZQRD_PACKET_HEAD_SIZE;
        p->ulBlockTaken += ZQRD_PACKET_HEAD_SIZE;
        ParseHead(head, &p->stBlockDataHead);
        if (p->stBlockDataHead.ulPacketHead != ZQRD_PACKET_HEAD) {
            PLAYER_LOG(PLAYER_LOG_ERROR,
                       "The DataPacketHead of File[%s] is Error, The "
                       "pstZqrdParser->stBlockDataHead.ulPacketHead[%u] "
                       "isn't 0x1357, [FileReadPos :%lld].",
                       p->szFilePath, p->stBlockDataHead.ulPacketHead, Ll(p->u64ReadPos));
            p->lResync = 1;
            return 0;
        }
        p->lHeadPending = 1;
    }
    pkt->ulKind = (p->stBlockDataHead.ulFlags & 1) != 0 ? ZQRD_PACKET_AUDIO : ZQRD_PACKET_VIDEO;
    const u32 n = p->stBlockDataHead.usDataLen;
    // The format caps a packet's data below 1500 bytes; a longer one can only
    // be damage, whatever room the caller has.
    if (n >= ZQRD_PACKET_MAX_DATA) {
        PLAYER_LOG(PLAYER_LOG_ERROR, "DataPacketLength[%u] is Over.", n);
        p->lResync = 1;
        p->lHeadPending = 0;
        return 0;
    }
    if (capacity < n + ZQRD_PACKET_SUBHEAD_SIZE) {
        PLAYER_LOG(PLAYER_LOG_ERROR, "The Memory(Input) Length is %u, The Data Length is %u",
                   capacity, n + ZQRD_PACKET_SUBHEAD_SIZE);
        return kErrNoMem;
    }
    u8 head[ZQRD_PACKET_HEAD_SIZE];
    HeadBytes(&p->stBlockDataHead, head);
    memcpy(pkt->pucBuf, head + 4, ZQRD_PACKET_SUBHEAD_SIZE);
    if (!SeekTo(p, p->u64ReadPos) || !ReadExact(p, pkt->pucBuf + ZQRD_PACKET_SUBHEAD_SIZE, n)) {
        PLAYER_LOG(PLAYER_LOG_ERROR,
                   "Failed to Read DatapacketData[FileReadPos :%lld] of File[%s].",
                   Ll(p->u64ReadPos), p->szFilePath);
        return kErrUnit;
    }
    if (!SeekTo(p, p->u64ReadPos + n)) {
        return kErrGeneral;
    }
    u8 tail[4];
    if (!ReadExact(p, tail, sizeof(tail))) {
        PLAYER_LOG(PLAYER_LOG_ERROR,
                   "Failed to Read DataPacketTail Flag [FileReadPos :%lld] of File[%s].",
                   Ll(p->u64ReadPos + n), p->szFilePath);
        return kErrUnit;
    }
    pkt->ulLen = n + ZQRD_PACKET_SUBHEAD_SIZE;
    p->u64ReadPos += n + 4;
    p->ulBlockTaken += n + 4;
    if (ByteReader(tail, sizeof(tail)).Le32(0) != ZQRD_PACKET_TAIL) {
        p->lResync = 1;
        p->lHeadPending = 0;
        return 0;
    }
    if (static_cast<u64>(p->ulBlockTaken) + 4 < p->ulBlockLen) {
        p->lHeadPending = 0;
        return 0;
    }
    const u32 r = Zqrd_nextGop(p);
    if (r == ZQRD_ERR_DAMAGED) {
        p->lResync = 1;
        p->lHeadPending = 0;
        return 0;
    }
    if (r == ZQRD_ERR_COMPLETE) {
        PLAYER_LOG(PLAYER_LOG_ERROR, "Have Read File[%s] Completely.", p->szFilePath);
        p->lHeadPending = 0;
        return ZQRD_ERR_COMPLETE;
    }
    if (r != 0) {
        PLAYER_LOG(PLAYER_LOG_ERROR, "Read Packet Data Error When Jumping GOP Frames.");
        return r;
    }
    p->lHeadPending = 0;
    return 0;
}
