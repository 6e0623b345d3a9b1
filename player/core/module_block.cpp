/*
 * Decodes the blocks of one picture in parallel and joins them into a single picture.
 * Player_CatchBlockInfo takes the layout and the block places from the parsed SEI, builds or drops
 * the units, and hands each block over by clearing its unit's bDone. The unit's thread decodes the
 * block, stores lResult and sets bDone again. Results and block pictures may be read once
 * BLOCK_CheckDecComplete returns 1. Teardown stops and joins the threads before it frees the
 * tables they work on.
 */
#include "player/core/module_block.h"

#include <unistd.h>

#include <cstdlib>
#include <cstring>

#include "player/core/module_decode.h"
#include "player/core/player_manager.h"
#include "player/core/module_sei.h"

namespace {

// In microseconds. No signal wakes a block thread, so this bounds how long an idle one takes to
// notice new work or a stop, about 2 ms.
constexpr useconds_t kBlockPollUs = 2000;

// Pairs with StoreRelease: whoever sees the new flag value also sees the fields written before it,
// such as a unit's offset and length or its result.
u32 LoadAcquire(const u32 *p) { return __atomic_load_n(p, __ATOMIC_ACQUIRE); }
void StoreRelease(u32 *p, u32 v) { __atomic_store_n(p, v, __ATOMIC_RELEASE); }

// Gives 0 for an inactive record, so index checks against it refuse every index and loops over the
// units do nothing.
u32 UnitCount(const tagBlockCodecS *pstBlock) {
    return pstBlock->bActive != 0 ? pstBlock->ulRows * pstBlock->ulColumns : 0;
}

// ulMade is the number of leading entries that have both a decoder and an initialised lock. Only
// those are undone, since destroying a mutex that was never initialised is undefined. A failed
// setup passes the index it had reached.
void FreeTables(tagBlockCodecS *pstBlock, tagDecodedFrameS *pstPicture, u32 ulMade) {
    for (u32 i = 0; i < ulMade; ++i) {
        if (pstPicture != nullptr && pstPicture->pstBlockTab != nullptr) {
            pthread_mutex_destroy(&pstPicture->pstBlockTab[i].stLock);
        }
        if (pstBlock->pstUnits != nullptr && pstBlock->pstUnits[i].pstDecoder != nullptr) {
            // Releases what the decoder holds; the record around it was allocated separately and
            // is freed next.
            CODE_FreeCode(pstBlock->pstUnits[i].pstDecoder);
            std::free(pstBlock->pstUnits[i].pstDecoder);
        }
    }
    if (pstPicture != nullptr) {
        std::free(pstPicture->pstBlockTab);
        pstPicture->pstBlockTab = nullptr;
    }
    std::free(pstBlock->pstUnits);
    pstBlock->pstUnits = nullptr;
}

// Gives the port's own video decoder up so that it is set up afresh when
// single pictures come back or the layout changes.
void ResetPortDecoder(tagPlayerPortS *pstPort) { Player_DestroyVideoDecoder(pstPort, -1); }

}  // namespace

// Replaces whatever layout the record had. The old one is given up before the new one is checked,
// so after a refused layout or a failed allocation the record is inactive. It starts no threads;
// Player_CatchBlockInfo does that. The record must be zeroed before its first use, because bActive
// decides whether there is something to free.
u32 BLOCK_InitBlockCodec(u32 ulRows, u32 ulColumns, tagBlockCodecS *pstBlock,
                         tagDecodedFrameS *pstPicture) {
    if (pstBlock == nullptr || pstPicture == nullptr) {
        return PLAYER_ERR_PARAM;
    }
    BLOCK_FreeBlockCodec(pstBlock, pstPicture);
    // Multiplied in 64 bits, as 2147483649 rows by 2 columns would wrap to 2 in 32 bits and pass
    // the limit below.
    const u64 n = static_cast<u64>(ulRows) * ulColumns;
    if (n == 0) {
        PLAYER_LOG(PLAYER_LOG_ERROR, "BLOCK_InitBlockCodec Failed, Invalid Param.");
        return PLAYER_ERR_PARAM;
    }
    if (n > SEI_MAX_BLOCKS) {
        PLAYER_LOG(PLAYER_LOG_ERROR, "BLOCK_InitBlockCodec Failed, Blocks Out Of Range");
        return PLAYER_ERR_PARAM;
    }
    std::memset(pstBlock, 0, sizeof(*pstBlock));
    pstBlock->pstUnits = static_cast<tagBlockUnitS *>(std::calloc(n, sizeof(tagBlockUnitS)));
    if (pstBlock->pstUnits == nullptr) {
        PLAYER_LOG(PLAYER_LOG_ERROR, "Malloc (Size:%d) Failed",
                   static_cast<int>(n * sizeof(tagBlockUnitS)));
        return PLAYER_ERR_NOMEM;
    }
    // Zero would mean that work is waiting, and a thread would start decoding before any block was
    // handed to it. Idle units therefore count as done.
    for (u64 i = 0; i < n; ++i) {
        pstBlock->pstUnits[i].bDone = 1;
    }
    // Always room for the largest layout, so that readers without the count
    // stay inside the table.
    pstPicture->pstBlockTab =
        static_cast<tagBlockPicS *>(std::calloc(SEI_MAX_BLOCKS, sizeof(tagBlockPicS)));
    if (pstPicture->pstBlockTab == nullptr) {
        PLAYER_LOG(PLAYER_LOG_ERROR, "BLOCK_InitBlockCodec Failed, Malloc (Size:%d) Failed",
                   static_cast<int>(SEI_MAX_BLOCKS * sizeof(tagBlockPicS)));
        FreeTables(pstBlock, pstPicture, 0);
        return PLAYER_ERR_NOMEM;
    }
    // Decoder and lock are made in pairs, with the lock last. If the decoder of entry i cannot be
    // allocated, exactly the entries 0 to i - 1 are complete, which is the count FreeTables needs.
    for (u32 i = 0; i < n; ++i) {
        pstBlock->pstUnits[i].pstDecoder =
            static_cast<tagCodecS *>(std::calloc(1, sizeof(tagCodecS)));
        if (pstBlock->pstUnits[i].pstDecoder == nullptr) {
            PLAYER_LOG(PLAYER_LOG_ERROR, "BLOCK_InitBlockCodec Failed, Malloc (Size:%d) Failed",
                       static_cast<int>(sizeof(tagCodecS)));
            FreeTables(pstBlock, pstPicture, i);
            return PLAYER_ERR_NOMEM;
        }
        pthread_mutex_init(&pstPicture->pstBlockTab[i].stLock, nullptr);
    }
    pstBlock->ulRows = ulRows;
    pstBlock->ulColumns = ulColumns;
    pstBlock->ulBlockCount = static_cast<u32>(n);
    pstPicture->bBlockMode = 1;
    // The mutex is made only after every allocation has succeeded, so the failure paths above have
    // none to destroy.
    JQP_MutexInit(&pstBlock->stMutex);
    // Set last, since the other functions take this flag as the sign that the tables and the
    // counts are there.
    pstBlock->bActive = 1;
    return PLAYER_OK;
}

// Does nothing on an inactive record, so it may be called twice or before any setup. It must not
// run on a block thread, as it joins them all.
void BLOCK_FreeBlockCodec(tagBlockCodecS *pstBlock, tagDecodedFrameS *pstPicture) {
    if (pstBlock == nullptr || pstBlock->bActive == 0) {
        return;
    }
    // Taken before bActive is cleared, because UnitCount would give 0 afterwards and neither
    // threads nor decoders would be released.
    const u32 n = UnitCount(pstBlock);
    JQP_MutexLock(&pstBlock->stMutex);
    // Ends the thread loops. A thread in the middle of a block finishes it first, so the joins
    // below can take as long as one decode.
    StoreRelease(&pstBlock->bRunning, 0);
    if (pstPicture != nullptr) {
        pstPicture->bBlockMode = 0;
    }
    pstBlock->bActive = 0;
    // Released before the joins: a thread that is just starting needs this mutex to fetch its
    // index, and waiting for it with the mutex held would never end.
    JQP_MutexUnlock(&pstBlock->stMutex);
    for (u32 i = 0; i < n; ++i) {
        if (pstBlock->pstUnits[i].bThreadValid != 0) {
            VORN_SDK_thr_join(pstBlock->pstUnits[i].hThread);
            pstBlock->pstUnits[i].bThreadValid = 0;
        }
    }
    FreeTables(pstBlock, pstPicture, n);
    JQP_MutexDestroy(&pstBlock->stMutex);
    // Rows and columns go back to 0 as well, which makes the next block group in
    // Player_CatchBlockInfo look like a new layout, and thread numbering starts again at 0.
    std::memset(pstBlock, 0, sizeof(*pstBlock));
}

// Hands one block to the thread of its unit. Row and column are stored as the stream gives them,
// counted from 1; BlockPlace checks them later.
u32 BLOCK_SetBlockParam(u32 ulIndex, u32 ulRow, u32 ulColumn, u32 ulOffset, u32 ulLength,
                        tagBlockCodecS *pstBlock) {
    if (pstBlock == nullptr || pstBlock->pstUnits == nullptr || ulIndex >= UnitCount(pstBlock)) {
        PLAYER_LOG(PLAYER_LOG_ERROR, "BLOCK_SetBlockParam Failed, Invalid Param.");
        return PLAYER_ERR_PARAM;
    }
    tagBlockUnitS &stUnit = pstBlock->pstUnits[ulIndex];
    stUnit.ulRow = ulRow;
    stUnit.ulColumn = ulColumn;
    stUnit.ulOffset = ulOffset;
    stUnit.ulLength = ulLength;
    // Must stay the last store. From here until bDone is 1 again the unit belongs to its thread,
    // which reads offset and length without a lock.
    StoreRelease(&stUnit.bDone, 0);
    return PLAYER_OK;
}

u32 BLOCK_GetCurThreadID(tagBlockCodecS *pstBlock) {
    JQP_MutexLock(&pstBlock->stMutex);
    // Read and incremented under the mutex, so that threads starting together get different units:
    // the first to arrive gets 0, the next 1.
    const u32 ulIndex = pstBlock->ulNextThreadIndex++;
    JQP_MutexUnlock(&pstBlock->stMutex);
    return ulIndex;
}

// Returns 1 only when no unit is still at work, so one pending block out of four gives 0. A record
// without units also gives 0 and never looks finished.
u32 BLOCK_CheckDecComplete(tagBlockCodecS *pstBlock) {
    if (pstBlock == nullptr || pstBlock->pstUnits == nullptr) {
        PLAYER_LOG(PLAYER_LOG_ERROR, "BLOCK_CheckDecComplete Failed, Invalid Param");
        return 0;
    }
    const u32 n = UnitCount(pstBlock);
    for (u32 i = 0; i < n; ++i) {
        if (LoadAcquire(&pstBlock->pstUnits[i].bDone) == 0) {
            return 0;
        }
    }
    return 1;
}

// Sums up the units in one code, where a real error outranks missing output: results 538 and 0
// give 538, while 538 and 1 give 1. Every real error is reported as 1, whatever its own value was.
u32 BLOCK_CheckDecStatus(tagBlockCodecS *pstBlock) {
    if (pstBlock == nullptr || pstBlock->pstUnits == nullptr) {
        return PLAYER_ERR_PARAM;
    }
    const u32 n = UnitCount(pstBlock);
    bool bMore = false;
    for (u32 i = 0; i < n; ++i) {
        // Relaxed is enough here, because the order comes from bDone, which the caller has checked
        // through BLOCK_CheckDecComplete.
        const i32 r = __atomic_load_n(&pstBlock->pstUnits[i].lResult, __ATOMIC_RELAXED);
        if (r != 0 && r != static_cast<i32>(PLAYER_ERR_NO_OUTPUT)) {
            return 1;
        }
        bMore = bMore || r == static_cast<i32>(PLAYER_ERR_NO_OUTPUT);
    }
    return bMore ? PLAYER_ERR_NO_OUTPUT : PLAYER_OK;
}

u32 BLOCK_CheckBlockData(const tagDecodedFrameS *pstPicture) {
    if (pstPicture == nullptr || pstPicture->pstBlockTab == nullptr) {
        PLAYER_LOG(PLAYER_LOG_ERROR, "BLOCK_CheckBlockData Failed, Invalid Param");
        return PLAYER_ERR_PARAM;
    }
    // Without a count field in the picture record, a table is as long as its
    // entries that were given planes; a block decoded into entry i has all
    // three, so an entry with some but not all is the incomplete case.
    for (u32 i = 0; i < SEI_MAX_BLOCKS; ++i) {
        const tagBlockPicS &b = pstPicture->pstBlockTab[i];
        const int nPlanes =
            (b.pucPlane[0] != nullptr) + (b.pucPlane[1] != nullptr) + (b.pucPlane[2] != nullptr);
        if (nPlanes != 3) {
            // Plane counts 3, 3, 0 end the table after two blocks and give 0. Counts 3, 2 give 1,
            // and so does an empty first entry, since then no block has a picture.
            return i == 0 || nPlanes != 0 ? 1 : 0;
        }
    }
    return 0;
}

void BLOCK_SetUnitDone(tagBlockCodecS *pstBlock, u32 ulIndex, i32 lResult) {
    if (pstBlock == nullptr || pstBlock->pstUnits == nullptr || ulIndex >= UnitCount(pstBlock)) {
        return;
    }
    // The result goes in before the release of bDone, so whoever sees the unit done reads this
    // result and not the one before.
    __atomic_store_n(&pstBlock->pstUnits[ulIndex].lResult, lResult, __ATOMIC_RELAXED);
    StoreRelease(&pstBlock->pstUnits[ulIndex].bDone, 1);
}

namespace {

// Where block i lands, counted from 0.
void BlockPlace(const tagBlockCodecS *pstBlock, u32 i, u32 *pulCol, u32 *pulRow) {
    const tagBlockUnitS &u = pstBlock->pstUnits[i];
    // Places count from 1. In a 2x2 layout row 2, column 1 becomes column 0, row 1. A row of 0 or
    // 3 is unusable there, and unit 3, for example, then goes to column 1, row 1.
    if (u.ulColumn == 0 || u.ulRow == 0 || u.ulColumn > pstBlock->ulColumns ||
        u.ulRow > pstBlock->ulRows) {
        // No usable place from the stream: fall back to unit order.
        *pulCol = i % pstBlock->ulColumns;
        *pulRow = i / pstBlock->ulColumns;
        return;
    }
    *pulCol = u.ulColumn - 1;
    *pulRow = u.ulRow - 1;
}

}  // namespace

u32 BLOCK_CheckJoin(const tagBlockCodecS *pstBlock, const tagDecodedFrameS *pstPicture,
                    const u32 aulLineSize[3], u32 ulHeight) {
    if (pstBlock == nullptr || pstPicture == nullptr || pstPicture->pstBlockTab == nullptr ||
        pstBlock->pstUnits == nullptr || aulLineSize == nullptr || UnitCount(pstBlock) == 0) {
        return PLAYER_ERR_PARAM;
    }
    const u32 n = UnitCount(pstBlock);
    const tagBlockPicS &b0 = pstPicture->pstBlockTab[0];
    // Every block is taken to be as large as block 0, so with blocks 96 lines high and two rows
    // the target needs at least 192 lines. The product is 64 bits wide so that it cannot wrap.
    if (b0.ulWidth == 0 || b0.ulHeight == 0 ||
        static_cast<u64>(b0.ulHeight) * pstBlock->ulRows > ulHeight) {
        return PLAYER_ERR_PARAM;
    }
    // Chroma is half as wide in 4:2:0. Two columns of 128 pixels need lines of 256 bytes for luma
    // and 128 for each chroma plane.
    for (int p = 0; p < 3; ++p) {
        const u32 ulShift = p == 0 ? 0 : 1;
        if (static_cast<u64>(b0.ulWidth >> ulShift) * pstBlock->ulColumns > aulLineSize[p]) {
            return PLAYER_ERR_PARAM;
        }
    }
    // Blocks of another size than block 0 would not fit the picture that
    // block 0's size gave.
    for (u32 i = 0; i < n; ++i) {
        // A source line shorter than the block's width is refused too, because the join copies
        // full widths from each line.
        const tagBlockPicS &b = pstPicture->pstBlockTab[i];
        if (b.pucPlane[0] == nullptr || b.pucPlane[1] == nullptr || b.pucPlane[2] == nullptr ||
            b.ulWidth != b0.ulWidth || b.ulHeight != b0.ulHeight || b.ulLineSize[0] < b.ulWidth ||
            b.ulLineSize[1] < (b.ulWidth >> 1) || b.ulLineSize[2] < (b.ulWidth >> 1)) {
            return PLAYER_ERR_PARAM;
        }
    }
    return PLAYER_OK;
}

u32 BLOCK_JoinPicture(const tagBlockCodecS *pstBlock, const tagDecodedFrameS *pstPicture,
                      u8 *apucPlane[3], const u32 aulLineSize[3], u32 ulHeight) {
    // All checks run before the first byte is copied, so a refused join leaves the target as it
    // was.
    if (apucPlane == nullptr || apucPlane[0] == nullptr || apucPlane[1] == nullptr ||
        apucPlane[2] == nullptr ||
        BLOCK_CheckJoin(pstBlock, pstPicture, aulLineSize, ulHeight) != PLAYER_OK) {
        return PLAYER_ERR_PARAM;
    }
    const u32 n = UnitCount(pstBlock);
    // Two blocks claiming one place would leave another place unwritten:
    // then every block goes by unit order.
    u32 ulTaken = 0;
    bool bByOrder = false;
    for (u32 i = 0; i < n; ++i) {
        u32 ulCol = 0;
        u32 ulRow = 0;
        BlockPlace(pstBlock, i, &ulCol, &ulRow);
        // One bit for each place, numbered row by row. The layout limit of four blocks keeps the
        // bit number at 3 or below. In a 1x2 layout where both blocks claim column 1, bit 0 comes
        // up twice and unit order takes over.
        const u32 ulBit = 1u << (ulRow * pstBlock->ulColumns + ulCol);
        bByOrder = bByOrder || (ulTaken & ulBit) != 0;
        ulTaken |= ulBit;
    }
    for (u32 i = 0; i < n; ++i) {
        const tagBlockPicS &b = pstPicture->pstBlockTab[i];
        u32 ulCol = i % pstBlock->ulColumns;
        u32 ulRow = i / pstBlock->ulColumns;
        if (!bByOrder) {
            BlockPlace(pstBlock, i, &ulCol, &ulRow);
        }
        for (int p = 0; p < 3; ++p) {
            const u32 ulShift = p == 0 ? 0 : 1;
            const u32 ulW = b.ulWidth >> ulShift;
            const u32 ulH = b.ulHeight >> ulShift;
            const size_t ulX = static_cast<size_t>(ulCol) * ulW;
            const size_t ulY = static_cast<size_t>(ulRow) * ulH;
            // Copied line by line, as source and target lines differ in length. For 128x96 blocks
            // in a 2x2 layout, the last place starts at x 128, y 96 in luma, which is byte 24704
            // with lines of 256, and at 64, 48 in chroma.
            for (u32 y = 0; y < ulH; ++y) {
                std::memcpy(apucPlane[p] + (ulY + y) * aulLineSize[p] + ulX,
                            b.pucPlane[p] + static_cast<size_t>(y) * b.ulLineSize[p], ulW);
            }
        }
    }
    return PLAYER_OK;
}

// Body of a block thread. It serves one unit for its whole life and polls that unit's bDone until
// bRunning is cleared.
void *__BlockDecodeThreadEntry(void *pvPort) {
    auto *pstPort = static_cast<tagPlayerPortS *>(pvPort);
    if (pstPort == nullptr || pstPort->pstBlockCodec == nullptr) {
        PLAYER_LOG(PLAYER_LOG_ERROR, "Port Not Exist.");
        return reinterpret_cast<void *>(static_cast<uintptr_t>(259));
    }
    tagBlockCodecS *pstBlock = pstPort->pstBlockCodec;
    // The index follows the order in which threads get here, not the order of creation. The handle
    // kept in unit i may therefore belong to a thread that serves another unit, which does no harm
    // because all of them are joined together.
    const u32 ulIndex = BLOCK_GetCurThreadID(pstBlock);
    PLAYER_LOG(PLAYER_LOG_INFO, "Thread[%d] Start __BlockDecodeThreadEntry Thread Succeed.",
               static_cast<int>(ulIndex));
    if (ulIndex >= pstBlock->ulBlockCount) {
        return nullptr;
    }
    tagBlockUnitS *pstUnit = &pstBlock->pstUnits[ulIndex];
    while (LoadAcquire(&pstBlock->bRunning) == 1) {
        if (LoadAcquire(&pstUnit->bDone) != 0) {
            usleep(kBlockPollUs);
            continue;
        }
        const u32 ulRet =
            Player_DecodingProcess(pstPort->stCurFrame.enCodec, pstPort, static_cast<i32>(ulIndex));
        // Read by other block threads' decoder choice while this AU runs.
        __atomic_store_n(&pstUnit->lResult, static_cast<i32>(ulRet), __ATOMIC_RELAXED);
        // Set after a failed decode as well; otherwise BLOCK_CheckDecComplete would never return 1
        // for this access unit. The failure travels in lResult.
        StoreRelease(&pstUnit->bDone, 1);
    }
    return nullptr;
}

// Runs for each access unit after its SEI has been parsed. It enters, keeps or leaves block mode
// and then hands the blocks out, so the units must be idle when it is called.
u32 Player_CatchBlockInfo(tagPlayerPortS *pstPort) {
    if (pstPort == nullptr || pstPort->pstSeiInfo == nullptr || pstPort->pstBlockCodec == nullptr) {
        return PLAYER_ERR_PARAM;
    }
    tagSeiInfoS *pstSei = pstPort->pstSeiInfo;
    tagBlockCodecS *pstBlock = pstPort->pstBlockCodec;
    // A picture without a block group, or a JPEG one, ends block mode, and the port's own decoder
    // takes over from a fresh start.
    if ((pstSei->ulFlags & SEI_FLAG_BLOCK_GROUP) == 0 ||
        pstPort->stCurFrame.enCodec == CODEC_JPEG) {
        if (pstBlock->bActive != 0) {
            ResetPortDecoder(pstPort);
            BLOCK_FreeBlockCodec(pstBlock, &pstPort->stPicture);
        }
        return PLAYER_OK;
    }
    const u64 ulWant = static_cast<u64>(pstSei->ulBlockRows) * pstSei->ulBlockColumns;
    // An inactive record holds 0 x 0, so the first block group gets in here. While the block count
    // stays the same, decoders and threads live on, since later pictures are predicted from what
    // the decoders hold.
    if (ulWant != static_cast<u64>(pstBlock->ulRows) * pstBlock->ulColumns) {
        ResetPortDecoder(pstPort);
        const u32 ulRet = BLOCK_InitBlockCodec(pstSei->ulBlockRows, pstSei->ulBlockColumns,
                                               pstBlock, &pstPort->stPicture);
        if (ulRet != PLAYER_OK) {
            PLAYER_LOG(PLAYER_LOG_ERROR,
                       "Port[%03d] Player_CatchBlockInfo Failed, BLOCK_Init Failed, Error:[0x%x].",
                       pstPort->ulPort, ulRet);
            return ulRet;
        }
        // Must come before the first thread is created: a thread that read 0 here would leave its
        // loop at once.
        StoreRelease(&pstBlock->bRunning, 1);
        for (u32 i = 0; i < pstBlock->ulBlockCount; ++i) {
            tagBlockUnitS &stUnit = pstBlock->pstUnits[i];
            if (VORN_SDK_thr_create(__BlockDecodeThreadEntry, pstPort, 0, 0, nullptr,
                                    &stUnit.hThread) != 0) {
                // Stops and joins the threads created so far. The unit that failed still has
                // bThreadValid 0 and is skipped.
                BLOCK_FreeBlockCodec(pstBlock, &pstPort->stPicture);
                PLAYER_LOG(PLAYER_LOG_ERROR,
                           "Port[%03d] Player_CatchMutiBlock, Create __BlockDecodeThreadEntry "
                           "Failed, Error:[0x%x].",
                           pstPort->ulPort, PLAYER_ERR_THREAD);
                return PLAYER_ERR_THREAD;
            }
            stUnit.bThreadValid = 1;
        }
    }
    pstBlock->ulBlockSeq = pstSei->ulBlockSeq;
    // The announced count may exceed the table's capacity, so the smaller of the two bounds the
    // reading, and the loop also stops at the number of units.
    u32 ulEntries =
        pstSei->ulBlockCount < pstSei->ulBlockTabCap ? pstSei->ulBlockCount : pstSei->ulBlockTabCap;
    for (u32 i = 0; i < ulEntries && i < pstBlock->ulBlockCount; ++i) {
        tagSeiBlockS &stEntry = pstSei->pstBlockTab[i];
        if (BLOCK_SetBlockParam(i, stEntry.usRow, stEntry.usColumn, stEntry.ulOffset,
                                stEntry.ulLength, pstBlock) != PLAYER_OK) {
            PLAYER_LOG(PLAYER_LOG_ERROR,
                       "Port[%03d] Player_CatchMutiBlock, Create __BlockDecodeThreadEntry Failed, "
                       "Error:[0x%x].",
                       pstPort->ulPort, PLAYER_ERR_PARAM);
            break;
        }
        // The unit has its own copy by now. Clearing the entry keeps offsets of this access unit
        // from being taken for those of a later one.
        std::memset(&stEntry, 0, sizeof(stEntry));
    }
    return PLAYER_OK;
}

u32 BLOCK_IsActive(const tagPlayerPortS *pstPort) {
    return pstPort != nullptr && pstPort->pstBlockCodec != nullptr &&
                   pstPort->pstBlockCodec->bActive != 0
               ? 1
               : 0;
}

// Differs from BLOCK_IsActive after a bare BLOCK_InitBlockCodec, which sets up the units but
// leaves bRunning at 0.
u32 BLOCK_IsThreadRun(const tagPlayerPortS *pstPort) {
    return BLOCK_IsActive(pstPort) == 1 && LoadAcquire(&pstPort->pstBlockCodec->bRunning) == 1 ? 1
                                                                                               : 0;
}

// A null port is passed on as a null record, which the overload above answers with 0, not
// complete.
u32 BLOCK_CheckDecComplete(tagPlayerPortS *pstPort) {
    return BLOCK_CheckDecComplete(pstPort != nullptr ? pstPort->pstBlockCodec : nullptr);
}

u32 BLOCK_CheckDecStatus(tagPlayerPortS *pstPort) {
    return BLOCK_CheckDecStatus(pstPort != nullptr ? pstPort->pstBlockCodec : nullptr);
}

u32 BLOCK_GetFirstBlockInfo(const tagPlayerPortS *pstPort, BLOCK_FIRST_INFO_S *pstInfo) {
    if (pstInfo == nullptr || BLOCK_IsActive(pstPort) == 0 ||
        pstPort->stPicture.pstBlockTab == nullptr) {
        return PLAYER_ERR_PARAM;
    }
    const tagBlockCodecS *pstBlock = pstPort->pstBlockCodec;
    const tagBlockPicS &b = pstPort->stPicture.pstBlockTab[0];
    // Every unit of an active record has a decoder record, so this needs no null check.
    pstInfo->enCodecType = static_cast<u32>(pstBlock->pstUnits[0].pstDecoder->enCodecType);
    pstInfo->ulWidth = b.ulWidth;
    pstInfo->ulHeight = b.ulHeight;
    for (int i = 0; i < 3; ++i) {
        pstInfo->aulLineSize[i] = b.ulLineSize[i];
    }
    pstInfo->ulColumns = pstBlock->ulColumns;
    pstInfo->ulRows = pstBlock->ulRows;
    return PLAYER_OK;
}

// Gives null for a negative index; -1 is how the port's own decoder is named elsewhere.
tagCodecS *BLOCK_GetCodec(tagPlayerPortS *pstPort, i32 lBlockIndex) {
    if (BLOCK_IsActive(pstPort) == 0 || lBlockIndex < 0 ||
        static_cast<u32>(lBlockIndex) >= pstPort->pstBlockCodec->ulBlockCount) {
        return nullptr;
    }
    return pstPort->pstBlockCodec->pstUnits[lBlockIndex].pstDecoder;
}

// All blocks share the port's one picture record; a block's planes lie in its pstBlockTab entry.
tagDecodedFrameS *BLOCK_GetPicture(tagPlayerPortS *pstPort, i32 lBlockIndex) {
    if (BLOCK_IsActive(pstPort) == 0 || lBlockIndex < 0 ||
        static_cast<u32>(lBlockIndex) >= pstPort->pstBlockCodec->ulBlockCount) {
        return nullptr;
    }
    return &pstPort->stPicture;
}

u32 BLOCK_GetSlice(const tagPlayerPortS *pstPort, i32 lBlockIndex, u32 *pulOffset, u32 *pulLen) {
    if (BLOCK_IsActive(pstPort) == 0 || lBlockIndex < 0 || pulOffset == nullptr ||
        pulLen == nullptr ||
        static_cast<u32>(lBlockIndex) >= pstPort->pstBlockCodec->ulBlockCount) {
        return PLAYER_ERR_PARAM;
    }
    // Meant for the unit's thread between hand-over and bDone, when nobody else writes these
    // fields.
    const tagBlockUnitS &stUnit = pstPort->pstBlockCodec->pstUnits[lBlockIndex];
    *pulOffset = stUnit.ulOffset;
    *pulLen = stUnit.ulLength;
    return PLAYER_OK;
}
