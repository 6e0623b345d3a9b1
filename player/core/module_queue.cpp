#include "player/core/module_queue.h"

#include <sys/mman.h>
#include <unistd.h>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <new>

#include "player/base/jqp_public.h"
#include "player/core/module_block.h"
#include "player/core/module_rtp.h"

namespace {

constexpr u32 kOutBufInitSize = 10240;
constexpr u32 kOutBufGrowth = 10000;

constexpr u32 kPlaceholderWidth = 800;
constexpr u32 kPlaceholderHeight = 600;
constexpr u8 kPlaceholderLuma = 0x3E;
constexpr u8 kPlaceholderChroma = 0x80;

// A number naming the calling thread, never 0 (0 marks an unclaimed queue).
u64 ThisReader() {
    static std::atomic<u64> s_ulNext{1};
    thread_local const u64 ulSelf = s_ulNext.fetch_add(1);
    return ulSelf;
}

u32 NextSlot(const QUEUE_PACKET_BUFFER_S *pstQueue, u32 ulIdx) {
    return (ulIdx + 1) % pstQueue->ulSlotNum;
}

u8 *SlotAt(const QUEUE_PACKET_BUFFER_S *pstQueue, u32 ulIdx) {
    return pstQueue->pcSlots + static_cast<size_t>(ulIdx) * pstQueue->ulSlotSize;
}

// Only the length word and the data are written: nothing reads a slot past
// its packet, and a short packet leaves the rest of its slot untouched.
void WriteSlot(QUEUE_PACKET_BUFFER_S *pstQueue, u32 ulIdx, u32 ulWord, const u8 *pucData,
               u32 ulLen) {
    u8 *pucSlot = SlotAt(pstQueue, ulIdx);
    std::memcpy(pucSlot, &ulWord, sizeof(ulWord));
    if (ulLen > 0) {
        std::memcpy(pucSlot + 4, pucData, ulLen);
    }
}

// The pages of the slots the reader has passed go back to the system once
// they add up to this much (or half the ring, for a short one): a madvise
// at every take would cost more than the few pages are worth.
constexpr size_t kGiveBackBytes = 64u << 10;

size_t PageSize() {
    static const size_t s_nPage = [] {
        const long lPage = sysconf(_SC_PAGESIZE);
        return lPage > 0 ? static_cast<size_t>(lPage) : size_t{4096};
    }();
    return s_nPage;
}

size_t MappedSize(size_t nBytes) {
    const size_t nPage = PageSize();
    return nBytes == 0 ? nPage : (nBytes + nPage - 1) / nPage * nPage;
}

// Anonymous memory, zero and not resident until written.
void *MapUntouched(size_t nBytes) {
    void *pv = mmap(nullptr, MappedSize(nBytes), PROT_READ | PROT_WRITE,
                    MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    return pv == MAP_FAILED ? nullptr : pv;
}

void Unmap(void *pv, size_t nBytes) {
    if (pv != nullptr) {
        munmap(pv, MappedSize(nBytes));
    }
}

// Gives back the pages of an array of ulNum elements of nElem bytes at pcBase
// that lie over the ulCount elements from ulFrom on, round the ring, and
// over none of the ulUsed elements from ulUsedFrom on (those queued). A page
// given back reads as zeros when it is next written. Under stLock, where the
// writer fills slots, so that no element is queued meanwhile.
void GiveBackPages(u8 *pcBase, size_t nElem, u32 ulNum, u32 ulFrom, u32 ulCount, u32 ulUsedFrom,
                   u32 ulUsed) {
    const size_t nPage = PageSize();
    const size_t nEnd = static_cast<size_t>(ulNum) * nElem;
    // The queued elements are one span round the ring, a page's a span
    // without a turn: they meet when the page's first element is queued or
    // the queued span starts within the page.
    auto bHoldsQueued = [&](size_t nAt) {
        if (ulUsed == 0) {
            return false;
        }
        const u32 ulFirst = static_cast<u32>(nAt / nElem);
        const u32 ulLast = static_cast<u32>((std::min(nEnd, nAt + nPage) - 1) / nElem);
        return (ulFirst + ulNum - ulUsedFrom) % ulNum < ulUsed ||
               (ulUsedFrom >= ulFirst && ulUsedFrom <= ulLast);
    };
    size_t nRunFrom = 0;
    size_t nRunTo = 0;
    auto flush = [&] {
        if (nRunTo > nRunFrom) {
            madvise(pcBase + nRunFrom, nRunTo - nRunFrom, MADV_DONTNEED);
        }
        nRunFrom = nRunTo = 0;
    };
    u32 ulLeft = std::min(ulCount, ulNum);
    u32 ulStart = ulFrom;
    while (ulLeft > 0) {
        const u32 ulStop = static_cast<u32>(std::min<u64>(ulNum, u64{ulStart} + ulLeft));
        ulLeft -= ulStop - ulStart;
        for (size_t nAt = ulStart * nElem / nPage * nPage; nAt < ulStop * nElem; nAt += nPage) {
            if (bHoldsQueued(nAt)) {
                flush();
                continue;
            }
            if (nRunTo != nAt) {
                flush();
                nRunFrom = nAt;
            }
            nRunTo = nAt + nPage;
        }
        flush();
        ulStart = 0;
    }
}

// Moves the read position to ulTo, under stLock, and gives back the pages
// of the slots passed once there are enough of them.
void MoveReadLocked(QUEUE_PACKET_BUFFER_S *pstQueue, u32 ulTo) {
    const u32 ulNum = pstQueue->ulSlotNum;
    const u32 ulFrom = pstQueue->ulReadIdx.load(std::memory_order_relaxed);
    pstQueue->ulReadIdx.store(ulTo, std::memory_order_release);
    if (ulNum == 0) {
        return;
    }
    const u64 ulPassed = u64{pstQueue->ulPassedSlots} + (ulTo + ulNum - ulFrom) % ulNum;
    pstQueue->ulPassedSlots = static_cast<u32>(std::min<u64>(ulPassed, ulNum));
    const size_t nSlot = pstQueue->ulSlotSize;
    const size_t nEnough = std::min(kGiveBackBytes, static_cast<size_t>(ulNum) * nSlot / 2);
    if (pstQueue->ulPassedSlots * nSlot < std::max<size_t>(nEnough, 1)) {
        return;
    }
    const u32 ulWrite = pstQueue->ulWriteIdx.load(std::memory_order_relaxed);
    const u32 ulUsed = (ulWrite + ulNum - ulTo) % ulNum;
    GiveBackPages(pstQueue->pcSlots, nSlot, ulNum, pstQueue->ulPassedFrom, pstQueue->ulPassedSlots,
                  ulTo, ulUsed);
    GiveBackPages(reinterpret_cast<u8 *>(pstQueue->pstInfos), sizeof(QUEUE_FRAME_INFO_S), ulNum,
                  pstQueue->ulPassedFrom, pstQueue->ulPassedSlots, ulTo, ulUsed);
    pstQueue->ulPassedFrom = ulTo;
    pstQueue->ulPassedSlots = 0;
}

// Slots a packet of ulLen bytes takes.
u64 SlotsFor(u32 ulLen, u32 ulPayload) {
    return ulLen == 0 ? 1 : (u64{ulLen} + ulPayload - 1) / ulPayload;
}

bool IsFrameCounted(const u8 *pucData, u32 ulLen, const PLAYER_PAYLOAD_ENTRY_S *pstMap) {
    return RTP_IsFrameEndPacket(pucData, ulLen, pstMap) == 1 ||
           (ulLen > 2 && FLV_CheckHeader(pucData, ulLen) == 1);
}

void GiveBack(void *pvHeld, void (*pfnRelease)(void *)) {
    if (pvHeld != nullptr && pfnRelease != nullptr) {
        pfnRelease(pvHeld);
    }
}

void FreeNodePlanes(QUEUE_DECODED_NODE_S *pstNode) {
    if (pstNode->pvHeld != nullptr) {
        // The planes are the decoder's: they go back to it, never to free().
        GiveBack(pstNode->pvHeld, pstNode->pfnRelease);
        pstNode->pvHeld = nullptr;
        pstNode->pfnRelease = nullptr;
    } else {
        std::free(pstNode->pucY);
        std::free(pstNode->pucU);
    }
    pstNode->pucY = nullptr;
    pstNode->pucU = nullptr;
    pstNode->pucV = nullptr;
}

// Picks the node the next picture is written into. When the ring is full the
// oldest waiting picture gives up its node, so the newest pictures are kept
// and the ring never wraps onto its read position (which would make a full
// ring look empty). The node on screen is never chosen.
QUEUE_DECODED_NODE_S *WriteTargetOf(QUEUE_DECODED_BUFFER_S *pstQueue, bool bWarn, bool *pbInPlace) {
    *pbInPlace = false;
    if (pstQueue->ulNodeNum == 1) {
        return pstQueue->pstWriteNode;
    }
    QUEUE_DECODED_NODE_S *pstWrite = pstQueue->pstWriteNode;
    QUEUE_DECODED_NODE_S *pstOldest = pstQueue->pstReadNode;
    if (pstWrite->pstNext != pstOldest) {
        return pstWrite;
    }
    if (bWarn) {
        PLAYER_LOG(PLAYER_LOG_WARN,
                   "QUEUE_AddDecodeData Warning, Decode Buffer Full, One Frame Is Covered!");
    }
    pstQueue->ulFramesWaiting.fetch_sub(1);
    if (pstWrite->bInUse == 0) {
        // Nothing is on screen yet: the write node is free, and dropping the
        // oldest waiting picture frees the node the write position moves to.
        pstQueue->pstReadNode = pstOldest->pstNext;
        return pstWrite;
    }
    if (pstQueue->ulNodeNum == 2) {
        // One node on screen, one waiting: the waiting picture is replaced
        // where it is.
        *pbInPlace = true;
        return pstOldest;
    }
    // Move the oldest waiting node behind the newest one, just before the
    // node on screen, and write into it.
    QUEUE_DECODED_NODE_S *pstPrev = pstWrite;
    while (pstPrev->pstNext != pstWrite) {
        pstPrev = pstPrev->pstNext;
    }
    pstQueue->pstReadNode = pstOldest->pstNext;
    pstWrite->pstNext = pstOldest->pstNext;
    pstPrev->pstNext = pstOldest;
    pstOldest->pstNext = pstWrite;
    pstQueue->pstWriteNode = pstOldest;
    return pstOldest;
}

// The node a picture is written into is a picture from then on.
QUEUE_DECODED_NODE_S *TakeWriteTarget(QUEUE_DECODED_BUFFER_S *pstQueue, bool bWarn,
                                      bool *pbInPlace) {
    QUEUE_DECODED_NODE_S *pstNode = WriteTargetOf(pstQueue, bWarn, pbInPlace);
    pstNode->bPlaceholder = 0;
    return pstNode;
}

u32 SizeNode(QUEUE_DECODED_NODE_S *pstNode, u32 ulLineSize, u32 ulHeight, const char *pcYFail,
             const char *pcUvFail) {
    if (pstNode->pvHeld == nullptr && pstNode->pucY != nullptr &&
        pstNode->ulYLineSize == ulLineSize && pstNode->ulHeight == ulHeight) {
        return PLAYER_OK;
    }
    FreeNodePlanes(pstNode);
    const size_t nYSize = static_cast<size_t>(ulLineSize) * ulHeight;
    pstNode->pucY = static_cast<u8 *>(std::malloc(nYSize == 0 ? 1 : nYSize));
    if (pstNode->pucY == nullptr) {
        PLAYER_LOG(PLAYER_LOG_ERROR, pcYFail, static_cast<int>(nYSize));
        return PLAYER_ERR_NOMEM;
    }
    pstNode->pucU = static_cast<u8 *>(std::malloc(nYSize / 2 == 0 ? 1 : nYSize / 2));
    if (pstNode->pucU == nullptr) {
        PLAYER_LOG(PLAYER_LOG_ERROR, "%s", pcUvFail);
        FreeNodePlanes(pstNode);
        return PLAYER_ERR_NOMEM;
    }
    pstNode->pucV = pstNode->pucU + nYSize / 4;
    return PLAYER_OK;
}

// Nodes between the read and the write position: pictures not taken yet.
// Under stLock.
u32 WaitingNodes(const QUEUE_DECODED_BUFFER_S *pstQueue) {
    u32 ulWaiting = 0;
    for (const QUEUE_DECODED_NODE_S *pstNode = pstQueue->pstReadNode;
         pstNode != pstQueue->pstWriteNode && ulWaiting < pstQueue->ulNodeNum;
         pstNode = pstNode->pstNext) {
        ++ulWaiting;
    }
    return ulWaiting;
}

// ulWakeAt: the reader is signalled once that many pictures wait (1: at
// every add).
void FinishAdd(QUEUE_DECODED_BUFFER_S *pstQueue, bool bInPlace, u32 ulWakeAt = 1) {
    JQP_MutexLock(&pstQueue->stLock);
    if (pstQueue->ulNodeNum > 1 && !bInPlace) {
        pstQueue->pstWriteNode = pstQueue->pstWriteNode->pstNext;
    }
    pstQueue->bHasData = 1;
    ++pstQueue->ulWakeCount;
    const bool bWake = ulWakeAt <= 1 || WaitingNodes(pstQueue) >= ulWakeAt;
    JQP_MutexUnlock(&pstQueue->stLock);
    pstQueue->ulFramesWaiting.fetch_add(1);
    // After the unlock, as for packets: the reader checks under the lock
    // before it waits, so the signal cannot be lost.
    if (bWake) {
        pthread_cond_signal(&pstQueue->stDataCond);
    }
}

void InitDataCond(pthread_cond_t *pstCond) {
    // Waits are measured on the monotonic clock so that a wall-clock step
    // never stretches or cuts one.
    pthread_condattr_t stAttr;
    pthread_condattr_init(&stAttr);
    pthread_condattr_setclock(&stAttr, CLOCK_MONOTONIC);
    pthread_cond_init(pstCond, &stAttr);
    pthread_condattr_destroy(&stAttr);
}

timespec MonotonicDeadline(u32 ulMaxWaitUs) {
    timespec stUntil{};
    clock_gettime(CLOCK_MONOTONIC, &stUntil);
    const u64 ullNs = static_cast<u64>(stUntil.tv_nsec) + u64{ulMaxWaitUs} * 1000;
    stUntil.tv_sec += static_cast<time_t>(ullNs / 1000000000);
    stUntil.tv_nsec = static_cast<long>(ullNs % 1000000000);
    return stUntil;
}

// Waits, until *pstUntil (without end when it is null), while bEmpty()
// holds and no wake was sent.
// bEmpty is checked under stLock, where the writers move the queue, so no
// add can fall between the check and the wait.
template <class Queue, class Empty>
u32 WaitWhileEmptyUntil(Queue *pstQueue, const timespec *pstUntil, Empty bEmpty) {
    u32 ulRet = PLAYER_OK;
    JQP_MutexLock(&pstQueue->stLock);
    const u32 ulWakeCount = pstQueue->ulWakeCount;
    while (pstQueue->ulWakeCount == ulWakeCount && bEmpty()) {
        if (pstUntil == nullptr) {
            pthread_cond_wait(&pstQueue->stDataCond, &pstQueue->stLock);
        } else if (pthread_cond_timedwait(&pstQueue->stDataCond, &pstQueue->stLock, pstUntil) ==
                   ETIMEDOUT) {
            ulRet = PLAYER_ERR_QUEUE_EMPTY;
            break;
        }
    }
    JQP_MutexUnlock(&pstQueue->stLock);
    return ulRet;
}

// Waits, at most ulMaxWaitUs, while bEmpty() holds and no wake was sent.
template <class Queue, class Empty>
u32 WaitWhileEmpty(Queue *pstQueue, u32 ulMaxWaitUs, Empty bEmpty) {
    const timespec stUntil = MonotonicDeadline(ulMaxWaitUs);
    return WaitWhileEmptyUntil(pstQueue, &stUntil, bEmpty);
}

template <class Queue>
void WakeWaiters(Queue *pstQueue) {
    JQP_MutexLock(&pstQueue->stLock);
    ++pstQueue->ulWakeCount;
    pthread_cond_broadcast(&pstQueue->stDataCond);
    JQP_MutexUnlock(&pstQueue->stLock);
}

}  // namespace

u32 QUEUE_InitPacketBuffer(QUEUE_PACKET_BUFFER_S *pstQueue, u32 ulPayloadSize, u32 ulSlotNum) {
    if (pstQueue == nullptr || ulPayloadSize > UINT32_MAX - 4) {
        return PLAYER_ERR_PARAM;
    }
    pstQueue->pcOutBuf = static_cast<u8 *>(std::malloc(kOutBufInitSize));
    if (pstQueue->pcOutBuf == nullptr) {
        PLAYER_LOG(PLAYER_LOG_ERROR, "Malloc (Size:%d) Failed", static_cast<int>(kOutBufInitSize));
        return PLAYER_ERR_NOMEM;
    }
    pstQueue->ulOutBufSize = kOutBufInitSize;
    const size_t nInfosSize = static_cast<size_t>(ulSlotNum) * sizeof(QUEUE_FRAME_INFO_S);
    pstQueue->pstInfos = static_cast<QUEUE_FRAME_INFO_S *>(MapUntouched(nInfosSize));
    if (pstQueue->pstInfos == nullptr) {
        PLAYER_LOG(PLAYER_LOG_ERROR, "Malloc (Size:%d) Failed", static_cast<int>(nInfosSize));
        std::free(pstQueue->pcOutBuf);
        pstQueue->pcOutBuf = nullptr;
        pstQueue->ulOutBufSize = 0;
        return PLAYER_ERR_NOMEM;
    }
    const size_t nSlotsSize = static_cast<size_t>(ulSlotNum) * (size_t{ulPayloadSize} + 4);
    pstQueue->pcSlots = static_cast<u8 *>(MapUntouched(nSlotsSize));
    if (pstQueue->pcSlots == nullptr) {
        PLAYER_LOG(PLAYER_LOG_ERROR, "Malloc (Size:%d) Failed", static_cast<int>(nSlotsSize));
        Unmap(pstQueue->pstInfos, nInfosSize);
        pstQueue->pstInfos = nullptr;
        std::free(pstQueue->pcOutBuf);
        pstQueue->pcOutBuf = nullptr;
        pstQueue->ulOutBufSize = 0;
        return PLAYER_ERR_NOMEM;
    }
    pstQueue->ulWriteIdx.store(0);
    pstQueue->ulReadIdx.store(0);
    pstQueue->ulSlotNum = ulSlotNum;
    pstQueue->ulSlotSize = ulPayloadSize + 4;
    pstQueue->ulFramesInQueue.store(0);
    pstQueue->ulOverflowCount = 0;
    pstQueue->ulReader.store(0);
    JQP_MutexInit(&pstQueue->stLock);
    JQP_MutexInit(&pstQueue->stReadLock);
    InitDataCond(&pstQueue->stDataCond);
    pstQueue->ulWakeCount = 0;
    pstQueue->ulPassedFrom = 0;
    pstQueue->ulPassedSlots = 0;
    pstQueue->bLockReady = 1;
    return PLAYER_OK;
}

void QUEUE_DestroyPacketBuffer(QUEUE_PACKET_BUFFER_S *pstQueue) {
    if (pstQueue == nullptr) {
        return;
    }
    Unmap(pstQueue->pcSlots, static_cast<size_t>(pstQueue->ulSlotNum) * pstQueue->ulSlotSize);
    std::free(pstQueue->pcOutBuf);
    Unmap(pstQueue->pstInfos,
          static_cast<size_t>(pstQueue->ulSlotNum) * sizeof(QUEUE_FRAME_INFO_S));
    pstQueue->pstInfos = nullptr;
    pstQueue->pcSlots = nullptr;
    pstQueue->pcOutBuf = nullptr;
    pstQueue->ulOutBufSize = 0;
    pstQueue->ulSlotNum = 0;
    pstQueue->ulWriteIdx.store(0);
    pstQueue->ulReadIdx.store(0);
    pstQueue->ulSlotSize = 0;
    pstQueue->ulFramesInQueue.store(0);
    pstQueue->ulReader.store(0);
    pstQueue->ulPassedFrom = 0;
    pstQueue->ulPassedSlots = 0;
    if (pstQueue->bLockReady != 0) {
        JQP_MutexDestroy(&pstQueue->stLock);
        JQP_MutexDestroy(&pstQueue->stReadLock);
        pthread_cond_destroy(&pstQueue->stDataCond);
        pstQueue->bLockReady = 0;
    }
}

u32 QUEUE_ClaimReader(QUEUE_PACKET_BUFFER_S *pstQueue) {
    if (pstQueue == nullptr) {
        return PLAYER_ERR_PARAM;
    }
    u64 ulFree = 0;
    const u64 ulSelf = ThisReader();
    if (pstQueue->ulReader.compare_exchange_strong(ulFree, ulSelf) || ulFree == ulSelf) {
        return PLAYER_OK;
    }
    return PLAYER_ERR_PARAM;
}

void QUEUE_ReleaseReader(QUEUE_PACKET_BUFFER_S *pstQueue) {
    if (pstQueue == nullptr) {
        return;
    }
    u64 ulSelf = ThisReader();
    pstQueue->ulReader.compare_exchange_strong(ulSelf, 0);
}

u64 QUEUE_LendReader(QUEUE_PACKET_BUFFER_S *pstQueue) {
    return pstQueue == nullptr ? 0 : pstQueue->ulReader.exchange(ThisReader());
}

void QUEUE_ReturnReader(QUEUE_PACKET_BUFFER_S *pstQueue, u64 ulLent) {
    if (pstQueue != nullptr) {
        pstQueue->ulReader.store(ulLent);
    }
}

// pstInfo: a frame's record, or null for a packet (bStream: a stream packet,
// counted by what it holds).
static u32 AddPacketCommon(const u8 *pucData, u32 ulLen, const PLAYER_PAYLOAD_ENTRY_S *pstMap,
                           QUEUE_PACKET_BUFFER_S *pstQueue, bool bStream,
                           const QUEUE_FRAME_INFO_S *pstInfo) {
    if (pstQueue == nullptr || pstQueue->ulSlotNum == 0 || pstQueue->pcSlots == nullptr ||
        pstQueue->pstInfos == nullptr) {
        PLAYER_LOG(PLAYER_LOG_WARN, "QUEUE_AddPacket Warning, Buffer Num is Zero");
        return PLAYER_ERR_PARAM;
    }
    if (pucData == nullptr) {
        ulLen = 0;
    }
    const u32 ulPayload = pstQueue->ulSlotSize - 4;
    if ((ulLen > 0 && ulPayload == 0) || SlotsFor(ulLen, ulPayload) >= pstQueue->ulSlotNum) {
        // No take would ever make room for it: a writer that waits while
        // the ring is full would wait for good.
        PLAYER_LOG(PLAYER_LOG_ERROR,
                   "QUEUE_AddPacket Error, Packet of %u Bytes Longer Than the Ring Holds (%llu)",
                   static_cast<unsigned>(ulLen),
                   static_cast<unsigned long long>(QUEUE_GetLongestPacket(pstQueue)));
        return PLAYER_ERR_PARAM;
    }
    JQP_MutexLock(&pstQueue->stLock);
    const u32 ulRead = pstQueue->ulReadIdx.load(std::memory_order_acquire);
    const u32 ulWrite = pstQueue->ulWriteIdx.load(std::memory_order_relaxed);
    if (NextSlot(pstQueue, ulWrite) == ulRead) {
        ++pstQueue->ulOverflowCount;
        JQP_MutexUnlock(&pstQueue->stLock);
        return PLAYER_ERR_QUEUE_FULL;
    }
    u32 ulIdx = ulWrite;
    u32 ulChunk = ulLen < ulPayload ? ulLen : ulPayload;
    WriteSlot(pstQueue, ulIdx, ulLen, pucData, ulChunk);
    u32 ulDone = ulChunk;
    while (ulDone < ulLen) {
        const u32 ulNext = NextSlot(pstQueue, ulIdx);
        if (NextSlot(pstQueue, ulNext) == ulRead) {
            ++pstQueue->ulOverflowCount;
            if (pstQueue->ulOverflowCount % 20 == 1) {
                PLAYER_LOG(PLAYER_LOG_ERROR, " Buffer Full[%d], Count[%d].",
                           static_cast<int>(pstQueue->ulSlotNum),
                           static_cast<int>(pstQueue->ulOverflowCount));
            }
            JQP_MutexUnlock(&pstQueue->stLock);
            return PLAYER_ERR_QUEUE_FULL;
        }
        ulIdx = ulNext;
        const u32 ulRemain = ulLen - ulDone;
        ulChunk = ulRemain < ulPayload ? ulRemain : ulPayload;
        WriteSlot(pstQueue, ulIdx, ulRemain, pucData + ulDone, ulChunk);
        ulDone += ulChunk;
    }
    // The record goes with the packet's first slot; the take reads the
    // count from it, so that a payload map changed meanwhile cannot make
    // the take count otherwise than the add did.
    QUEUE_FRAME_INFO_S &stSlotInfo = pstQueue->pstInfos[ulWrite];
    if (pstInfo != nullptr) {
        stSlotInfo = *pstInfo;
    } else {
        stSlotInfo = QUEUE_FRAME_INFO_S{};
        stSlotInfo.bCounted = bStream && IsFrameCounted(pucData, ulLen, pstMap) ? 1 : 0;
    }
    pstQueue->ulWriteIdx.store(NextSlot(pstQueue, ulIdx), std::memory_order_release);
    if (stSlotInfo.bCounted != 0) {
        pstQueue->ulFramesInQueue.fetch_add(1);
    }
    const bool bWake = stSlotInfo.bQuiet == 0;
    JQP_MutexUnlock(&pstQueue->stLock);
    // Cheap when nobody waits. Sent after the unlock so that the woken reader
    // does not block at once on the lock still held here; it cannot be lost,
    // as the reader checks for data under the lock before it waits.
    if (bWake) {
        pthread_cond_signal(&pstQueue->stDataCond);
    }
    return PLAYER_OK;
}

u32 QUEUE_AddPacket(const u8 *pucData, u32 ulLen, QUEUE_PACKET_BUFFER_S *pstQueue) {
    return AddPacketCommon(pucData, ulLen, nullptr, pstQueue, false, nullptr);
}

u32 QUEUE_AddFrame(const u8 *pucData, u32 ulLen, const QUEUE_FRAME_INFO_S *pstInfo,
                   QUEUE_PACKET_BUFFER_S *pstQueue) {
    if (pstInfo == nullptr) {
        return PLAYER_ERR_PARAM;
    }
    return AddPacketCommon(pucData, ulLen, nullptr, pstQueue, true, pstInfo);
}

u32 QUEUE_AddStreamPacket(const u8 *pucData, u32 ulLen, const PLAYER_PAYLOAD_ENTRY_S *pstMap,
                          QUEUE_PACKET_BUFFER_S *pstQueue) {
    return AddPacketCommon(pucData, ulLen, pstMap, pstQueue, true, nullptr);
}

static u32 TakeLocked(QUEUE_PACKET_BUFFER_S *pstQueue, QUEUE_FRAME_INFO_S *pstInfo, u8 **ppucData,
                      u32 *pulLen, bool bStream) {
    const u32 ulRead = pstQueue->ulReadIdx.load(std::memory_order_relaxed);
    const u32 ulWrite = pstQueue->ulWriteIdx.load(std::memory_order_acquire);
    if (ulRead == ulWrite) {
        return PLAYER_ERR_QUEUE_EMPTY;
    }
    const u32 ulPayload = pstQueue->ulSlotSize - 4;
    u32 ulLen = 0;
    std::memcpy(&ulLen, SlotAt(pstQueue, ulRead), sizeof(ulLen));
    const QUEUE_FRAME_INFO_S stSlotInfo = pstQueue->pstInfos[ulRead];

    // A length that claims more slots than are in use can only come from a
    // damaged ring; drop everything rather than read past the packet.
    const u32 ulUsed = (ulWrite - ulRead + pstQueue->ulSlotNum) % pstQueue->ulSlotNum;
    const u64 ulNeeded = ulLen == 0 ? 1 : (u64{ulLen} + ulPayload - 1) / ulPayload;
    if (ulPayload == 0 || ulNeeded > ulUsed) {
        QUEUE_ClearPacketBuffer(pstQueue);
        return PLAYER_ERR_QUEUE_EMPTY;
    }
    if (pstQueue->ulOutBufSize < ulLen) {
        std::free(pstQueue->pcOutBuf);
        pstQueue->pcOutBuf = nullptr;
        pstQueue->ulOutBufSize = 0;
        const u64 ulNewSize = u64{ulLen} + kOutBufGrowth;
        pstQueue->pcOutBuf = static_cast<u8 *>(std::malloc(ulNewSize));
        if (pstQueue->pcOutBuf == nullptr) {
            PLAYER_LOG(PLAYER_LOG_ERROR, "Malloc (Size:%d) Failed", static_cast<int>(ulNewSize));
            return PLAYER_ERR_NOMEM;
        }
        pstQueue->ulOutBufSize = static_cast<u32>(ulNewSize);
    }
    u32 ulIdx = ulRead;
    u32 ulDone = 0;
    if (ulLen < ulPayload) {
        std::memcpy(pstQueue->pcOutBuf, SlotAt(pstQueue, ulIdx) + 4, ulLen);
        ulDone = ulLen;
    } else {
        while (ulDone < ulLen) {
            const u32 ulRemain = ulLen - ulDone;
            const u32 ulChunk = ulRemain < ulPayload ? ulRemain : ulPayload;
            std::memcpy(pstQueue->pcOutBuf + ulDone, SlotAt(pstQueue, ulIdx) + 4, ulChunk);
            ulDone += ulChunk;
            if (ulDone < ulLen) {
                ulIdx = NextSlot(pstQueue, ulIdx);
            }
        }
    }
    // Publish the new read position only if nobody emptied the queue while
    // the packet was copied; an emptied queue has dropped this packet too.
    JQP_MutexLock(&pstQueue->stLock);
    const bool bStillOurs = pstQueue->ulReadIdx.load(std::memory_order_relaxed) == ulRead;
    if (bStillOurs) {
        MoveReadLocked(pstQueue, NextSlot(pstQueue, ulIdx));
    }
    JQP_MutexUnlock(&pstQueue->stLock);
    if (!bStillOurs) {
        return PLAYER_ERR_QUEUE_EMPTY;
    }
    *ppucData = pstQueue->pcOutBuf;
    *pulLen = ulLen;
    if (pstInfo != nullptr) {
        *pstInfo = stSlotInfo;
    }
    if (bStream && stSlotInfo.bCounted != 0) {
        pstQueue->ulFramesInQueue.fetch_sub(1);
    }
    return PLAYER_OK;
}

static u32 GetPacketCommon(QUEUE_PACKET_BUFFER_S *pstQueue, QUEUE_FRAME_INFO_S *pstInfo,
                           u8 **ppucData, u32 *pulLen, bool bStream) {
    if (pstQueue == nullptr || ppucData == nullptr || pulLen == nullptr ||
        pstQueue->ulSlotNum == 0 || pstQueue->pcSlots == nullptr || pstQueue->pstInfos == nullptr ||
        pstQueue->bLockReady == 0) {
        return PLAYER_ERR_PARAM;
    }
    const u64 ulReader = pstQueue->ulReader.load(std::memory_order_acquire);
    if (ulReader != 0 && ulReader != ThisReader()) {
        return PLAYER_ERR_PARAM;
    }
    JQP_MutexLock(&pstQueue->stReadLock);
    const u32 ulRet = TakeLocked(pstQueue, pstInfo, ppucData, pulLen, bStream);
    JQP_MutexUnlock(&pstQueue->stReadLock);
    return ulRet;
}

u32 QUEUE_GetPacket(QUEUE_PACKET_BUFFER_S *pstQueue, u8 **ppucData, u32 *pulLen) {
    return GetPacketCommon(pstQueue, nullptr, ppucData, pulLen, false);
}

u32 QUEUE_GetStreamPacket(QUEUE_PACKET_BUFFER_S *pstQueue, const PLAYER_PAYLOAD_ENTRY_S *,
                          u8 **ppucData, u32 *pulLen) {
    return GetPacketCommon(pstQueue, nullptr, ppucData, pulLen, true);
}

u32 QUEUE_GetFrame(QUEUE_PACKET_BUFFER_S *pstQueue, QUEUE_FRAME_INFO_S *pstInfo, u8 **ppucData,
                   u32 *pulLen) {
    if (pstInfo == nullptr) {
        return PLAYER_ERR_PARAM;
    }
    return GetPacketCommon(pstQueue, pstInfo, ppucData, pulLen, true);
}

u32 QUEUE_SkipToLastKeyPicture(QUEUE_PACKET_BUFFER_S *pstQueue, u64 u64Span,
                               bool (*pfnIsPicture)(u32 enCodec)) {
    if (pstQueue == nullptr || pfnIsPicture == nullptr || pstQueue->ulSlotNum == 0 ||
        pstQueue->pcSlots == nullptr || pstQueue->pstInfos == nullptr ||
        pstQueue->bLockReady == 0 || pstQueue->ulSlotSize <= 4) {
        return 0;
    }
    const u64 ulReader = pstQueue->ulReader.load(std::memory_order_acquire);
    if (ulReader != 0 && ulReader != ThisReader()) {
        return 0;
    }
    JQP_MutexLock(&pstQueue->stReadLock);
    JQP_MutexLock(&pstQueue->stLock);
    const u32 ulPayload = pstQueue->ulSlotSize - 4;
    const u32 ulRead = pstQueue->ulReadIdx.load(std::memory_order_relaxed);
    const u32 ulWrite = pstQueue->ulWriteIdx.load(std::memory_order_relaxed);
    bool bFirst = true;
    u64 u64First = 0;
    u64 u64Newest = 0;
    u32 ulKey = ulRead;
    u32 ulCountedBefore = 0;  // counted frames before the last key picture
    u32 ulCounted = 0;
    u32 ulPacketsBefore = 0;
    u32 ulPackets = 0;
    // Packets follow each other slot by slot; the walk stops at a length
    // that would run past the packets written (a damaged ring, which the
    // next take clears).
    u32 ulIdx = ulRead;
    while (ulIdx != ulWrite) {
        u32 ulLen = 0;
        std::memcpy(&ulLen, SlotAt(pstQueue, ulIdx), sizeof(ulLen));
        const QUEUE_FRAME_INFO_S &stInfo = pstQueue->pstInfos[ulIdx];
        const u32 ulUsed = (ulWrite - ulIdx + pstQueue->ulSlotNum) % pstQueue->ulSlotNum;
        const u64 ulSlots = ulLen == 0 ? 1 : (u64{ulLen} + ulPayload - 1) / ulPayload;
        if (ulSlots > ulUsed) {
            break;
        }
        if (stInfo.bSourceClock != 0 && pfnIsPicture(stInfo.enCodec)) {
            if (bFirst) {
                bFirst = false;
                u64First = stInfo.u64TimeStamp;
            } else if (stInfo.lFrameType == 0 && stInfo.u64TimeStamp > u64First) {
                ulKey = ulIdx;
                ulCountedBefore = ulCounted;
                ulPacketsBefore = ulPackets;
            }
            u64Newest = std::max(u64Newest, stInfo.u64TimeStamp);
        }
        ulCounted += stInfo.bCounted != 0 ? 1 : 0;
        ++ulPackets;
        ulIdx = static_cast<u32>((ulIdx + ulSlots) % pstQueue->ulSlotNum);
    }
    u32 ulDropped = 0;
    if (!bFirst && ulKey != ulRead && u64Newest - u64First >= u64Span) {
        MoveReadLocked(pstQueue, ulKey);
        pstQueue->ulFramesInQueue.fetch_sub(ulCountedBefore);
        ulDropped = ulPacketsBefore;
    }
    JQP_MutexUnlock(&pstQueue->stLock);
    JQP_MutexUnlock(&pstQueue->stReadLock);
    return ulDropped;
}

void QUEUE_ClearPacketBuffer(QUEUE_PACKET_BUFFER_S *pstQueue) {
    if (pstQueue == nullptr || pstQueue->bLockReady == 0) {
        return;
    }
    JQP_MutexLock(&pstQueue->stLock);
    MoveReadLocked(pstQueue, pstQueue->ulWriteIdx.load(std::memory_order_relaxed));
    pstQueue->ulFramesInQueue.store(0);
    // A reader waiting for data is told of the flush at once.
    ++pstQueue->ulWakeCount;
    pthread_cond_broadcast(&pstQueue->stDataCond);
    JQP_MutexUnlock(&pstQueue->stLock);
}

u32 QUEUE_WaitPacket(QUEUE_PACKET_BUFFER_S *pstQueue, u32 ulMaxWaitUs) {
    if (pstQueue == nullptr || pstQueue->bLockReady == 0) {
        usleep(ulMaxWaitUs);
        return PLAYER_ERR_PARAM;
    }
    return WaitWhileEmpty(pstQueue, ulMaxWaitUs, [pstQueue] {
        return pstQueue->ulReadIdx.load(std::memory_order_acquire) ==
               pstQueue->ulWriteIdx.load(std::memory_order_relaxed);
    });
}

u32 QUEUE_WaitPacketWhileRunning(QUEUE_PACKET_BUFFER_S *pstQueue, const std::atomic<u32> &bRun) {
    if (pstQueue == nullptr || pstQueue->bLockReady == 0) {
        return PLAYER_ERR_PARAM;
    }
    return WaitWhileEmptyUntil(pstQueue, nullptr, [pstQueue, &bRun] {
        return bRun.load() == 1 && pstQueue->ulReadIdx.load(std::memory_order_acquire) ==
                                       pstQueue->ulWriteIdx.load(std::memory_order_relaxed);
    });
}

void QUEUE_WakeReader(QUEUE_PACKET_BUFFER_S *pstQueue) {
    if (pstQueue == nullptr || pstQueue->bLockReady == 0) {
        return;
    }
    WakeWaiters(pstQueue);
}

u32 QUEUE_GetUsedSlots(const QUEUE_PACKET_BUFFER_S *pstQueue) {
    if (pstQueue == nullptr || pstQueue->ulSlotNum == 0) {
        return 0;
    }
    const u32 ulWrite = pstQueue->ulWriteIdx.load(std::memory_order_acquire);
    const u32 ulRead = pstQueue->ulReadIdx.load(std::memory_order_acquire);
    return (ulWrite - ulRead + pstQueue->ulSlotNum) % pstQueue->ulSlotNum;
}

u64 QUEUE_GetLongestPacket(const QUEUE_PACKET_BUFFER_S *pstQueue) {
    if (pstQueue == nullptr || pstQueue->ulSlotNum == 0 || pstQueue->ulSlotSize < 4) {
        return 0;
    }
    return u64{pstQueue->ulSlotNum - 1} * (pstQueue->ulSlotSize - 4);
}

u32 QUEUE_InitDecodedBufferQueue(QUEUE_DECODED_BUFFER_S *pstQueue, u32 ulNodeNum) {
    if (pstQueue == nullptr) {
        PLAYER_LOG(PLAYER_LOG_ERROR,
                   "QUEUE_InitDecodedBufferQueue Failed, DecodedBufferQueue is NULL");
        return PLAYER_ERR_PARAM;
    }
    if (ulNodeNum == 0) {
        PLAYER_LOG(PLAYER_LOG_ERROR, "QUEUE_InitDecodedBufferQueue Failed, Buffer Num is Zero");
        return PLAYER_ERR_PARAM;
    }
    QUEUE_DECODED_NODE_S *pstFirst = new (std::nothrow) QUEUE_DECODED_NODE_S{};
    if (pstFirst == nullptr) {
        PLAYER_LOG(PLAYER_LOG_ERROR, "Malloc (Size:%d) Failed",
                   static_cast<int>(sizeof(QUEUE_DECODED_NODE_S)));
        return PLAYER_ERR_NOMEM;
    }
    QUEUE_DestroyDecodedBufferQueue(pstQueue);
    pstFirst->pstNext = pstFirst;
    QUEUE_DECODED_NODE_S *pstLast = pstFirst;
    auto freeRing = [&]() {
        QUEUE_DECODED_NODE_S *pstNode = pstFirst;
        do {
            QUEUE_DECODED_NODE_S *pstNext = pstNode->pstNext;
            FreeNodePlanes(pstNode);
            delete pstNode;
            pstNode = pstNext;
        } while (pstNode != pstFirst);
    };
    for (u32 i = 1; i < ulNodeNum; ++i) {
        QUEUE_DECODED_NODE_S *pstNode = new (std::nothrow) QUEUE_DECODED_NODE_S{};
        if (pstNode == nullptr) {
            PLAYER_LOG(PLAYER_LOG_ERROR, "Malloc (Size:%d) Failed",
                       static_cast<int>(sizeof(QUEUE_DECODED_NODE_S)));
            freeRing();
            return PLAYER_ERR_NOMEM;
        }
        pstNode->pstNext = pstFirst;
        pstLast->pstNext = pstNode;
        pstLast = pstNode;
    }
    // The first node carries a dark grey picture so that the render side has
    // something to show before the first decoded picture arrives.
    const u32 ulYSize = kPlaceholderWidth * kPlaceholderHeight;
    pstFirst->pucY = static_cast<u8 *>(std::malloc(ulYSize));
    pstFirst->pucU = static_cast<u8 *>(std::malloc(ulYSize / 2));
    if (pstFirst->pucY == nullptr || pstFirst->pucU == nullptr) {
        PLAYER_LOG(PLAYER_LOG_ERROR, "Malloc (Size:%d) Failed", static_cast<int>(ulYSize));
        freeRing();
        return PLAYER_ERR_NOMEM;
    }
    pstFirst->pucV = pstFirst->pucU + ulYSize / 4;
    std::memset(pstFirst->pucY, kPlaceholderLuma, ulYSize);
    std::memset(pstFirst->pucU, kPlaceholderChroma, ulYSize / 2);
    pstFirst->ulYLineSize = kPlaceholderWidth;
    pstFirst->ulULineSize = kPlaceholderWidth / 2;
    pstFirst->ulVLineSize = kPlaceholderWidth / 2;
    pstFirst->ulWidth = kPlaceholderWidth;
    pstFirst->ulHeight = kPlaceholderHeight;
    pstFirst->bShown = 1;
    pstFirst->bPlaceholder = 1;

    pstQueue->pstReadNode = pstFirst;
    pstQueue->pstWriteNode = pstFirst->pstNext;
    pstQueue->ulNodeNum = ulNodeNum;
    pstQueue->ulFramesWaiting.store(1);
    pstQueue->bHasData = 0;
    JQP_MutexInit(&pstQueue->stLock);
    InitDataCond(&pstQueue->stDataCond);
    pstQueue->ulWakeCount = 0;
    pstQueue->bLockReady = 1;
    return PLAYER_OK;
}

void QUEUE_DestroyDecodedBufferQueue(QUEUE_DECODED_BUFFER_S *pstQueue) {
    if (pstQueue == nullptr) {
        return;
    }
    QUEUE_DECODED_NODE_S *pstNode = pstQueue->pstReadNode;
    for (u32 i = 0; i < pstQueue->ulNodeNum && pstNode != nullptr; ++i) {
        QUEUE_DECODED_NODE_S *pstNext = pstNode->pstNext;
        FreeNodePlanes(pstNode);
        delete pstNode;
        pstNode = pstNext;
    }
    pstQueue->ulNodeNum = 0;
    pstQueue->ulFramesWaiting.store(0);
    pstQueue->pstReadNode = nullptr;
    pstQueue->pstWriteNode = nullptr;
    pstQueue->bHasData = 0;
    if (pstQueue->bLockReady != 0) {
        JQP_MutexDestroy(&pstQueue->stLock);
        pthread_cond_destroy(&pstQueue->stDataCond);
        pstQueue->bLockReady = 0;
    }
}

namespace {

// The checks a picture passes before any node gives up its picture, and the
// line sizes it is joined at. The joined picture keeps the node's own layout
// (chroma lines half the Y line), which its chroma planes are sized for;
// blocks that would not fit it are refused here.
u32 CheckPicture(const QUEUE_PICTURE_S *pstPicture, const QUEUE_DECODED_BUFFER_S *pstQueue,
                 u32 aulJoinLine[3]) {
    const u32 ulYLine = pstPicture != nullptr ? pstPicture->ulYLineSize : 0;
    aulJoinLine[0] = ulYLine;
    aulJoinLine[1] = ulYLine / 2;
    aulJoinLine[2] = ulYLine / 2;
    if (pstPicture == nullptr || pstQueue == nullptr || pstQueue->ulNodeNum == 0) {
        PLAYER_LOG(PLAYER_LOG_ERROR, "QUEUE_AddDecodeData Failed, Invalid Param");
        return PLAYER_ERR_PARAM;
    }
    const bool bBlock = pstPicture->bBlock != 0;
    if (bBlock) {
        if (pstPicture->pstBlockPicture == nullptr || pstPicture->pstBlockCodec == nullptr ||
            BLOCK_CheckBlockData(pstPicture->pstBlockPicture) != 0) {
            return PLAYER_ERR_PARAM;
        }
    } else if (pstPicture->pucY == nullptr || pstPicture->pucU == nullptr ||
               pstPicture->pucV == nullptr) {
        return PLAYER_ERR_PARAM;
    }
    if (pstPicture->ulYLineSize < pstPicture->ulWidth) {
        PLAYER_LOG(PLAYER_LOG_WARN, "QUEUE_AddDecodeData Warning, LineSize:%d < Width:%d",
                   static_cast<int>(pstPicture->ulYLineSize),
                   static_cast<int>(pstPicture->ulWidth));
        return PLAYER_ERR_PARAM;
    }
    if (bBlock && BLOCK_CheckJoin(pstPicture->pstBlockCodec, pstPicture->pstBlockPicture,
                                  aulJoinLine, pstPicture->ulHeight) != PLAYER_OK) {
        return PLAYER_ERR_PARAM;
    }
    return PLAYER_OK;
}

// Puts the decoder's picture into the node by its hold: the node's planes
// become the picture's, so the 3 MB of a 1080p picture are not copied.
void KeepLent(const QUEUE_PICTURE_S *pstPicture, QUEUE_DECODED_NODE_S *pstNode) {
    FreeNodePlanes(pstNode);
    pstNode->pucY = pstPicture->pucY;
    pstNode->pucU = pstPicture->pucU;
    pstNode->pucV = pstPicture->pucV;
    pstNode->pvHeld = pstPicture->pvHeld;
    pstNode->pfnRelease = pstPicture->pfnRelease;
    pstNode->ulYLineSize = pstPicture->ulYLineSize;
    pstNode->ulULineSize = pstPicture->ulULineSize;
    pstNode->ulVLineSize = pstPicture->ulVLineSize;
    pstNode->ulWidth = pstPicture->ulWidth;
    pstNode->ulHeight = pstPicture->ulHeight;
    pstNode->bBlock = 0;
    pstNode->ulBlockNum = pstPicture->ulBlockNum;
    pstNode->ulFrameInfo = pstPicture->ulFrameInfo;
    pstNode->u64TimeStamp = pstPicture->u64TimeStamp;
    pstNode->ulPlayTime = pstPicture->ulPlayTime;
}

}  // namespace

u32 QUEUE_AddDecodeData(const QUEUE_PICTURE_S *pstPicture, QUEUE_DECODED_BUFFER_S *pstQueue) {
    u32 aulJoinLine[3];
    const u32 ulCheck = CheckPicture(pstPicture, pstQueue, aulJoinLine);
    if (ulCheck != PLAYER_OK) {
        if (pstPicture != nullptr) {
            GiveBack(pstPicture->pvHeld, pstPicture->pfnRelease);
        }
        return ulCheck;
    }
    const bool bBlock = pstPicture->bBlock != 0;
    // A one-node ring's node is read by the render side while the next
    // picture is written into it: a lent picture given back there would be
    // freed under the reader, so such a ring copies.
    const bool bLend = pstPicture->pvHeld != nullptr && pstPicture->pfnRelease != nullptr &&
                       !bBlock && pstQueue->ulNodeNum > 1;
    if (!bLend) {
        // The decoder keeps its picture until its next decode anyway: the
        // copy below needs no hold.
        GiveBack(pstPicture->pvHeld, pstPicture->pfnRelease);
    }
    bool bInPlace = false;
    JQP_MutexLock(&pstQueue->stLock);
    QUEUE_DECODED_NODE_S *pstNode = TakeWriteTarget(pstQueue, true, &bInPlace);
    if (!bInPlace) {
        JQP_MutexUnlock(&pstQueue->stLock);
    }
    // A node replaced in place is reachable by the render side, so it is
    // filled under the lock.
    u32 ulRet = PLAYER_OK;
    if (bLend) {
        KeepLent(pstPicture, pstNode);
    } else {
        ulRet = SizeNode(pstNode, pstPicture->ulYLineSize, pstPicture->ulHeight, "malloc failed",
                         "QUEUE_AddDecodeData Error, Malloc Filed");
    }
    if (ulRet == PLAYER_OK && bBlock) {
        pstNode->ulYLineSize = aulJoinLine[0];
        pstNode->ulULineSize = aulJoinLine[1];
        pstNode->ulVLineSize = aulJoinLine[2];
        pstNode->ulWidth = pstPicture->ulWidth;
        pstNode->ulHeight = pstPicture->ulHeight;
        pstNode->ulBlockNum = pstPicture->ulBlockNum;
        pstNode->ulFrameInfo = pstPicture->ulFrameInfo;
        pstNode->u64TimeStamp = pstPicture->u64TimeStamp;
        pstNode->ulPlayTime = pstPicture->ulPlayTime;
        u8 *apucPlane[3] = {pstNode->pucY, pstNode->pucU, pstNode->pucV};
        ulRet = BLOCK_JoinPicture(pstPicture->pstBlockCodec, pstPicture->pstBlockPicture, apucPlane,
                                  aulJoinLine, pstPicture->ulHeight);
        // The node now holds one whole picture.
        pstNode->bBlock = 0;
    } else if (ulRet == PLAYER_OK && !bLend) {
        pstNode->ulYLineSize = pstPicture->ulYLineSize;
        pstNode->ulULineSize = pstPicture->ulULineSize;
        pstNode->ulVLineSize = pstPicture->ulVLineSize;
        pstNode->ulWidth = pstPicture->ulWidth;
        pstNode->ulHeight = pstPicture->ulHeight;
        pstNode->bBlock = pstPicture->bBlock;
        pstNode->ulBlockNum = pstPicture->ulBlockNum;
        pstNode->ulFrameInfo = pstPicture->ulFrameInfo;
        pstNode->u64TimeStamp = pstPicture->u64TimeStamp;
        pstNode->ulPlayTime = pstPicture->ulPlayTime;
        const size_t nY = static_cast<size_t>(pstPicture->ulYLineSize) * pstPicture->ulHeight;
        // The node's chroma planes hold a quarter of the Y size each.
        const size_t nU = std::min(
            static_cast<size_t>(pstPicture->ulULineSize) * pstPicture->ulHeight / 2, nY / 4);
        const size_t nV = std::min(
            static_cast<size_t>(pstPicture->ulVLineSize) * pstPicture->ulHeight / 2, nY / 4);
        std::memcpy(pstNode->pucY, pstPicture->pucY, nY);
        std::memcpy(pstNode->pucU, pstPicture->pucU, nU);
        std::memcpy(pstNode->pucV, pstPicture->pucV, nV);
    }
    if (bInPlace) {
        if (ulRet != PLAYER_OK) {
            // The waiting picture is gone and nothing replaced it: step past it.
            pstQueue->pstReadNode = pstNode->pstNext;
        }
        JQP_MutexUnlock(&pstQueue->stLock);
    }
    if (ulRet != PLAYER_OK) {
        return ulRet;
    }
    FinishAdd(pstQueue, bInPlace);
    return PLAYER_OK;
}

u32 QUEUE_AddDecodeDataWithoutPixels(const QUEUE_PICTURE_S *pstPicture,
                                     QUEUE_DECODED_BUFFER_S *pstQueue) {
    u32 aulJoinLine[3];
    const u32 ulCheck = CheckPicture(pstPicture, pstQueue, aulJoinLine);
    if (ulCheck != PLAYER_OK) {
        return ulCheck;
    }
    // A one-node ring's only node is also the one the render side holds:
    // its planes cannot be taken from under it.
    if (pstQueue->ulNodeNum == 1) {
        return QUEUE_AddDecodeData(pstPicture, pstQueue);
    }
    bool bInPlace = false;
    JQP_MutexLock(&pstQueue->stLock);
    QUEUE_DECODED_NODE_S *pstNode = TakeWriteTarget(pstQueue, true, &bInPlace);
    if (!bInPlace) {
        JQP_MutexUnlock(&pstQueue->stLock);
    }
    // Planes a node still holds from an earlier picture would pass for this
    // one's: they go, and an empty node tells the render side that there is
    // nothing to show in it.
    FreeNodePlanes(pstNode);
    pstNode->ulYLineSize = aulJoinLine[0];
    pstNode->ulULineSize = pstPicture->bBlock != 0 ? aulJoinLine[1] : pstPicture->ulULineSize;
    pstNode->ulVLineSize = pstPicture->bBlock != 0 ? aulJoinLine[2] : pstPicture->ulVLineSize;
    pstNode->ulWidth = pstPicture->ulWidth;
    pstNode->ulHeight = pstPicture->ulHeight;
    pstNode->bBlock = 0;
    pstNode->ulBlockNum = pstPicture->ulBlockNum;
    pstNode->ulFrameInfo = pstPicture->ulFrameInfo;
    pstNode->u64TimeStamp = pstPicture->u64TimeStamp;
    pstNode->ulPlayTime = pstPicture->ulPlayTime;
    if (bInPlace) {
        JQP_MutexUnlock(&pstQueue->stLock);
    }
    // Nothing is shown from such a node: the render thread only drains it,
    // and does so for two pictures at one wake (with four nodes or more two
    // fit beside the one it holds) instead of waking, and cutting into the
    // decode thread, for each of them. Its wait's time-out still drains a
    // lone picture.
    FinishAdd(pstQueue, bInPlace, pstQueue->ulNodeNum >= 4 ? 2 : 1);
    return PLAYER_OK;
}

u32 QUEUE_OwnNodePlanes(QUEUE_DECODED_NODE_S *pstNode) {
    if (pstNode == nullptr) {
        return PLAYER_ERR_PARAM;
    }
    if (pstNode->pvHeld == nullptr) {
        return PLAYER_OK;
    }
    const u32 ulLine = pstNode->ulYLineSize;
    FreeNodePlanes(pstNode);
    pstNode->ulULineSize = ulLine / 2;
    pstNode->ulVLineSize = ulLine / 2;
    return SizeNode(pstNode, ulLine, pstNode->ulHeight, "malloc failed",
                    "QUEUE_OwnNodePlanes Error, Malloc Failed");
}

namespace {

// Source bytes 0, 2, ..., 2 * (ulCount - 1) into ulCount bytes: a row halved
// by point sampling, reading no byte past the last of those. Sixteen at a
// time where SSE2 is (every x86-64): the byte loop cost a third of a 1080p
// stream's CPU when its pictures went to the render queue at half size.
void HalveRow(const u8 *__restrict pucSrc, u8 *__restrict pucDst, u32 ulCount) {
    u32 j = 0;
#if defined(__SSE2__)
    const __m128i stLow = _mm_set1_epi16(0x00FF);
    // 32 bytes read from 2 * j: the last, 2 * j + 31, at most 2 * (ulCount - 1).
    for (; j + 17 <= ulCount; j += 16) {
        const __m128i stA =
            _mm_loadu_si128(reinterpret_cast<const __m128i *>(pucSrc + 2 * static_cast<size_t>(j)));
        const __m128i stB = _mm_loadu_si128(
            reinterpret_cast<const __m128i *>(pucSrc + 2 * static_cast<size_t>(j) + 16));
        _mm_storeu_si128(reinterpret_cast<__m128i *>(pucDst + j),
                         _mm_packus_epi16(_mm_and_si128(stA, stLow), _mm_and_si128(stB, stLow)));
    }
#endif
    for (; j < ulCount; ++j) {
        pucDst[j] = pucSrc[2 * static_cast<size_t>(j)];
    }
}

}  // namespace

u32 Image_Compress(const QUEUE_PICTURE_S *pstSrc, QUEUE_DECODED_NODE_S *pstDst) {
    if (pstSrc == nullptr || pstDst == nullptr || pstSrc->pucY == nullptr ||
        pstDst->pucY == nullptr || pstDst->ulYLineSize * 2 != pstSrc->ulYLineSize) {
        PLAYER_LOG(PLAYER_LOG_ERROR,
                   "Image_Compress Failed, Invalid Param, ulDstW[%d], ulSrcW[%d].",
                   pstDst != nullptr ? static_cast<int>(pstDst->ulYLineSize) : 0,
                   pstSrc != nullptr ? static_cast<int>(pstSrc->ulYLineSize) : 0);
        return PLAYER_ERR_PARAM;
    }
    const u32 ulDstW = pstDst->ulYLineSize;
    const u32 ulSrcW = pstSrc->ulYLineSize;
    // Rows beyond the source picture (a rounded-up height) are left as they are.
    const u32 ulRows = std::min(pstDst->ulHeight, pstSrc->ulHeight / 2);
    for (u32 i = 0; i < ulRows; ++i) {
        HalveRow(pstSrc->pucY + static_cast<size_t>(2 * i) * ulSrcW,
                 pstDst->pucY + static_cast<size_t>(i) * ulDstW, ulDstW);
        if ((i % 2) == 0 && pstSrc->pucU != nullptr && pstSrc->pucV != nullptr) {
            const u32 ulSrcC = ulSrcW / 2;
            // As many as the even columns below ulDstW.
            const u32 ulDstC = (ulDstW + 1) / 2;
            const size_t nDstAt = static_cast<size_t>(i / 2) * (ulDstW / 2);
            HalveRow(pstSrc->pucU + static_cast<size_t>(i) * ulSrcC, pstDst->pucU + nDstAt, ulDstC);
            HalveRow(pstSrc->pucV + static_cast<size_t>(i) * ulSrcC, pstDst->pucV + nDstAt, ulDstC);
        }
    }
    return PLAYER_OK;
}

u32 QUEUE_AddDecodeDataCompress(const QUEUE_PICTURE_S *pstPicture, u32 ulLineSize, u32 ulWidth,
                                u32 ulHeight, QUEUE_DECODED_BUFFER_S *pstQueue) {
    if (pstPicture == nullptr || pstQueue == nullptr || pstQueue->ulNodeNum == 0) {
        PLAYER_LOG(PLAYER_LOG_ERROR, "QUEUE_AddDecodeData Failed, Invalid Param");
        return PLAYER_ERR_PARAM;
    }
    if (pstPicture->bBlock != 0 || pstPicture->pucY == nullptr || pstPicture->pucU == nullptr ||
        pstPicture->pucV == nullptr) {
        return PLAYER_ERR_PARAM;
    }
    if (pstPicture->ulYLineSize < pstPicture->ulWidth) {
        PLAYER_LOG(PLAYER_LOG_WARN, "QUEUE_AddDecodeData Warning, LineSize:%d < Width:%d",
                   static_cast<int>(pstPicture->ulYLineSize),
                   static_cast<int>(pstPicture->ulWidth));
        return PLAYER_ERR_PARAM;
    }
    // The halved picture is checked before any node gives up its picture.
    if (ulLineSize * 2 != pstPicture->ulYLineSize) {
        PLAYER_LOG(PLAYER_LOG_ERROR,
                   "Image_Compress Failed, Invalid Param, ulDstW[%d], ulSrcW[%d].",
                   static_cast<int>(ulLineSize), static_cast<int>(pstPicture->ulYLineSize));
        return PLAYER_OK;
    }
    bool bInPlace = false;
    JQP_MutexLock(&pstQueue->stLock);
    QUEUE_DECODED_NODE_S *pstNode = TakeWriteTarget(pstQueue, false, &bInPlace);
    if (!bInPlace) {
        JQP_MutexUnlock(&pstQueue->stLock);
    }
    u32 ulRet = SizeNode(pstNode, ulLineSize, ulHeight, "Malloc (Size:%d) Failed.",
                         "QUEUE_AddDecodeData Error, Malloc Filed.");
    if (ulRet == PLAYER_OK) {
        pstNode->ulYLineSize = ulLineSize;
        pstNode->ulULineSize = ulLineSize / 2;
        pstNode->ulVLineSize = ulLineSize / 2;
        pstNode->ulWidth = ulWidth;
        pstNode->ulHeight = ulHeight;
        pstNode->bBlock = 0;
        pstNode->ulBlockNum = pstPicture->ulBlockNum;
        pstNode->ulFrameInfo = pstPicture->ulFrameInfo;
        pstNode->u64TimeStamp = pstPicture->u64TimeStamp;
        pstNode->ulPlayTime = pstPicture->ulPlayTime;
        ulRet = Image_Compress(pstPicture, pstNode);
    }
    if (bInPlace) {
        if (ulRet != PLAYER_OK) {
            pstQueue->pstReadNode = pstNode->pstNext;
        }
        JQP_MutexUnlock(&pstQueue->stLock);
    }
    if (ulRet != PLAYER_OK) {
        return ulRet == PLAYER_ERR_PARAM ? PLAYER_OK : ulRet;
    }
    FinishAdd(pstQueue, bInPlace);
    return PLAYER_OK;
}

u32 QUEUE_GetDecodeData(QUEUE_DECODED_BUFFER_S *pstQueue, QUEUE_DECODED_NODE_S **ppstNode) {
    if (pstQueue == nullptr || ppstNode == nullptr || pstQueue->ulNodeNum == 0) {
        return PLAYER_ERR_PARAM;
    }
    if (pstQueue->ulNodeNum == 1) {
        if (pstQueue->pstReadNode->pucY == nullptr) {
            return PLAYER_ERR_QUEUE_EMPTY;
        }
        *ppstNode = pstQueue->pstReadNode;
        return PLAYER_OK;
    }
    JQP_MutexLock(&pstQueue->stLock);
    if (pstQueue->pstReadNode == pstQueue->pstWriteNode) {
        JQP_MutexUnlock(&pstQueue->stLock);
        return PLAYER_ERR_QUEUE_EMPTY;
    }
    if (*ppstNode != nullptr) {
        (*ppstNode)->bInUse = 0;
        (*ppstNode)->bShown = 0;
    }
    QUEUE_DECODED_NODE_S *pstNode = pstQueue->pstReadNode;
    // The placeholder stands in only until the first picture: a first take
    // that comes late, with a picture waiting behind it, passes it over, or
    // the grey stand-in would be shown as a picture with no times.
    u32 ulTaken = 1;
    if (pstNode->bPlaceholder != 0 && pstNode->pstNext != pstQueue->pstWriteNode) {
        pstNode->bPlaceholder = 0;
        pstNode = pstNode->pstNext;
        ulTaken = 2;
    }
    pstNode->bPlaceholder = 0;
    pstNode->bInUse = 1;
    pstQueue->pstReadNode = pstNode->pstNext;
    JQP_MutexUnlock(&pstQueue->stLock);
    pstQueue->ulFramesWaiting.fetch_sub(ulTaken);
    *ppstNode = pstNode;
    return PLAYER_OK;
}

u32 QUEUE_WaitingPictures(QUEUE_DECODED_BUFFER_S *pstQueue) {
    if (pstQueue == nullptr || pstQueue->ulNodeNum == 0 || pstQueue->bLockReady == 0) {
        return 0;
    }
    JQP_MutexLock(&pstQueue->stLock);
    const u32 ulWaiting = WaitingNodes(pstQueue);
    JQP_MutexUnlock(&pstQueue->stLock);
    return ulWaiting;
}

u32 QUEUE_WaitDecodeData(QUEUE_DECODED_BUFFER_S *pstQueue, u32 ulMaxWaitUs) {
    if (pstQueue == nullptr || pstQueue->bLockReady == 0 || pstQueue->ulNodeNum == 0) {
        usleep(ulMaxWaitUs);
        return PLAYER_ERR_PARAM;
    }
    return WaitWhileEmpty(pstQueue, ulMaxWaitUs, [pstQueue] {
        return pstQueue->ulNodeNum == 1 || pstQueue->pstReadNode == pstQueue->pstWriteNode;
    });
}

void QUEUE_WakeDecodeReader(QUEUE_DECODED_BUFFER_S *pstQueue) {
    if (pstQueue == nullptr || pstQueue->bLockReady == 0) {
        return;
    }
    WakeWaiters(pstQueue);
}
