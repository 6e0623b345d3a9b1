/*
 * Scans one H.264 or H.265 access unit for SEI units and decodes their private payloads into a
 * tagSeiInfoS. Sei_Parse finds the start codes and passes each SEI unit to Sei_UnitParse, which
 * picks a reader from the codec's table, or for type 5 goes through Sei_Parse_Type_V2 and its
 * sub-type table. Many readers unescape their body into one shared work buffer, so its contents
 * last only until the next such unit. The struct keeps its heap buffers and decoded values between
 * calls: Sei_InitSeiInfo must come first and Sei_FreeSeiInfo last. ulFlags alone tells which
 * payloads the current access unit brought.
 */
#include "player/core/module_sei.h"

#include <cstdlib>
#include <cstring>

#include "player/core/codec.h"
#include "player/base/byte_reader.h"
#include "player/base/player_os.h"

namespace {

constexpr u32 kSeiOk = PLAYER_OK;
constexpr u32 kSeiBad = PLAYER_ERR_PARAM;
constexpr u32 kSeiNoMem = PLAYER_ERR_NOMEM;
// Spare bytes added to each allocation, so that bodies growing slightly from frame to frame don't
// reallocate each time.
constexpr i32 kGrowSlack = 1000;

// Failures that can repeat on every frame are logged once per hundred.
bool CountAndShouldLog(tagSeiInfoS *pstInfo) {
    // One counter serves all the callers and Sei_Parse doesn't reset it, so the rate limit spans
    // frames and mixes unknown types with failed payloads.
    ++pstInfo->ulUnknownCount;
    // True for counts 1, 101, 201 and so on, so the very first failure is logged.
    return pstInfo->ulUnknownCount % 100 == 1;
}

// Grows a body buffer when the body needs its whole capacity or more; the
// old contents are not kept.
bool GrowBuffer(u8 **ppucBuf, i32 *plCap, i32 lNeed) {
    // The comparison is strict: after a need of 500 the capacity is 1500, a need of 1499 reuses
    // the buffer and 1500 reallocates it.
    if (*ppucBuf != nullptr && lNeed < *plCap) {
        return true;
    }
    // Freeing and zeroing the capacity before malloc keeps pointer and capacity in step: if malloc
    // fails, the pair is null and 0, and the next call allocates afresh.
    std::free(*ppucBuf);
    *plCap = 0;
    *ppucBuf = static_cast<u8 *>(std::malloc(static_cast<size_t>(lNeed) + kGrowSlack));
    if (*ppucBuf == nullptr) {
        PLAYER_LOG(PLAYER_LOG_ERROR, "Malloc (Size:%d) Failed", lNeed + kGrowSlack);
        return false;
    }
    *plCap = lNeed + kGrowSlack;
    return true;
}

// Reads the size field at pucBuf and checks that size bytes follow it; a
// failure is logged under the payload parser's name.
u32 ReadBody(const char *pcName, const u8 *pucBuf, i32 lRemain, const u8 **ppucBody, u32 *pulSize) {
    // On success the body pointer aims into the caller's frame, nothing is copied, and the size is
    // at least 1 because Sei_MathSeiLen refuses zero.
    u32 ulSizeBytes = 0;
    const u32 ulRet = Sei_MathSeiLen(pucBuf, lRemain, pulSize, &ulSizeBytes);
    if (ulRet != kSeiOk) {
        PLAYER_LOG(PLAYER_LOG_ERROR, "%s Failed, Sei_MathSeiLen Failed, Error:[0x%x].", pcName,
                   ulRet);
        return kSeiBad;
    }
    *ppucBody = pucBuf + ulSizeBytes;
    return kSeiOk;
}

// The sized body into the work buffer without its emulation prevention
// bytes; *plLen its length there.
u32 ReadEscapedBody(const char *pcName, const u8 *pucBuf, i32 lRemain, tagSeiInfoS *pstInfo,
                    i32 *plLen) {
    const u8 *pucBody = nullptr;
    u32 ulSize = 0;
    const u32 ulRet = ReadBody(pcName, pucBuf, lRemain, &pucBody, &ulSize);
    if (ulRet != kSeiOk) {
        return ulRet;
    }
    return Sei_RemoveEmulation(pucBody, static_cast<i32>(ulSize), pstInfo, plLen);
}

// A second-generation unit's body (what follows its sub-type, up to the
// trailing byte) into the work buffer without its emulation prevention
// bytes; an empty one is logged under the payload parser's name.
u32 ReadV2Body(const char *pcName, const u8 *pucBody, u32 ulSize, tagSeiInfoS *pstInfo,
               i32 *plLen) {
    // ulSize counts the sub-type byte, which pucBody has already passed, so a size of 10 leaves 9
    // body bytes.
    const i32 lBodyLen = static_cast<i32>(ulSize) - 1;
    if (lBodyLen <= 0) {
        PLAYER_LOG(PLAYER_LOG_ERROR, "%s, SEI Data Len Is: %d", pcName, lBodyLen);
        return kSeiBad;
    }
    return Sei_RemoveEmulation(pucBody, lBodyLen, pstInfo, plLen);
}

// Repacks the first body byte into ucUcodeState and records the unescaped length.
u32 Sei_UcodeParse(const u8 *pucBuf, i32 lRemain, tagSeiInfoS *pstInfo) {
    i32 lLen = 0;
    const u32 ulRet = ReadEscapedBody("Sei_UcodeParse", pucBuf, lRemain, pstInfo, &lLen);
    if (ulRet != kSeiOk) {
        return ulRet;
    }
    pstInfo->lUcodeLen = lLen;
    // Always present: the body has at least one byte, and the first byte is never dropped as an
    // emulation byte.
    const u8 b = pstInfo->pucWorkBuf[0];
    const u8 ucMode = (b >> 5) & 0x3;
    const u8 ucFlag = (b >> 4) & 0x1;
    const u8 ucLevel = b & 0x3;
    // 0xCE covers bits 1, 2, 3, 6 and 7, the ones rewritten below; bits 0, 4 and 5 keep their
    // former state.
    u8 s = pstInfo->ucUcodeState & static_cast<u8>(~0xCEu);
    // Mode goes to bits 1-2, the flag to bit 3 and the level to bits 6-7. For b = 0x72 they are 3,
    // 1 and 2, which gives 0x06 | 0x08 | 0x80 = 0x8E.
    s |= static_cast<u8>((ucMode << 1) | (ucFlag << 3) | (ucLevel << 6));
    pstInfo->ucUcodeState = s;
    return kSeiOk;
}

// Copies the body as it stands in the stream, emulation prevention bytes included, into a buffer
// of its own, so later units that use the work buffer leave it intact.
u32 Sei_DbugParse(const u8 *pucBuf, i32 lRemain, tagSeiInfoS *pstInfo) {
    const u8 *pucBody = nullptr;
    u32 ulSize = 0;
    const u32 ulRet = ReadBody("Sei_DbugParse", pucBuf, lRemain, &pucBody, &ulSize);
    if (ulRet != kSeiOk) {
        return ulRet;
    }
    if (!GrowBuffer(&pstInfo->pucDebugBuf, &pstInfo->lDebugCap, static_cast<i32>(ulSize))) {
        return kSeiNoMem;
    }
    std::memcpy(pstInfo->pucDebugBuf, pucBody, ulSize);
    pstInfo->lDebugLen = static_cast<i32>(ulSize);
    return kSeiOk;
}

u32 Sei_WatermarkParse(const u8 *pucBuf, i32 lRemain, tagSeiInfoS *pstInfo) {
    i32 lLen = 0;
    const u32 ulRet = ReadEscapedBody("Sei_WatermarkParse", pucBuf, lRemain, pstInfo, &lLen);
    if (ulRet != kSeiOk) {
        return ulRet;
    }
    // This is the whole unescaped length, which may exceed what is kept: a 40-byte body records 40
    // but only its first 32 bytes are copied.
    pstInfo->lWatermarkLen = lLen;
    const size_t n = lLen < 32 ? static_cast<size_t>(lLen) : 32;
    std::memcpy(pstInfo->aucWatermark, pstInfo->pucWorkBuf, n);
    return kSeiOk;
}

u32 Sei_FisheyeParse(const u8 *pucBuf, i32 lRemain, tagSeiInfoS *pstInfo) {
    i32 lLen = 0;
    const u32 ulRet = ReadEscapedBody("Sei_FisheyeParse", pucBuf, lRemain, pstInfo, &lLen);
    if (ulRet != kSeiOk) {
        return ulRet;
    }
    // Three 16-bit fields: a shorter body keeps the previous lens values.
    if (lLen < 6) {
        return kSeiBad;
    }
    // Big-endian fields at offsets 0, 2 and 4, all inside the six bytes checked above.
    ByteReader stBody(pstInfo->pucWorkBuf, static_cast<size_t>(lLen));
    pstInfo->lFisheyeLen = lLen;
    pstInfo->usFishCenterX = static_cast<u16>(stBody.Be16(0));
    pstInfo->usFishCenterY = static_cast<u16>(stBody.Be16(2));
    pstInfo->ulFishRadius = stBody.Be16(4);
    return kSeiOk;
}

// Unescaped layout: version in byte 0, a 32-bit value at 1, the text length in bytes at 5, and
// from 9 on the text as big-endian 16-bit units.
u32 Sei_PosInfoParse(const u8 *pucBody, u32 ulSize, tagSeiInfoS *pstInfo) {
    i32 lLen = 0;
    const u32 ulRet = ReadV2Body("Sei_PosInfoParse fail", pucBody, ulSize, pstInfo, &lLen);
    if (ulRet != kSeiOk) {
        return ulRet;
    }
    pstInfo->lPosLen = lLen;
    // Fetched only after ReadV2Body, since unescaping may have replaced the work buffer.
    const u8 *p = pstInfo->pucWorkBuf;
    // Nine bytes are the fixed part. Checking this first also keeps lLen - 9 below from going
    // negative before its cast to unsigned.
    if (lLen < 9) {
        PLAYER_LOG(PLAYER_LOG_ERROR, "Sei_PosInfoParse fail, SEI Data Len Is: %d", lLen);
        return kSeiBad;
    }
    if (p[0] != 1) {
        PLAYER_LOG(PLAYER_LOG_ERROR, "Sei_PosInfoParse fail, Pos_version(%d) Is Not True", p[0]);
        return kSeiBad;
    }
    ByteReader stBody(p, static_cast<size_t>(lLen));
    const u32 ulTextLen = stBody.Be32(5);
    // The text length comes from the stream: it must lie inside the body.
    if (ulTextLen > static_cast<u32>(lLen - 9)) {
        PLAYER_LOG(PLAYER_LOG_ERROR, "Sei_PosInfoParse fail, SEI Data Len Is: %d", lLen);
        return kSeiBad;
    }
    // An odd last byte is dropped: a text length of 5 gives 2 units.
    const i32 lUnits = static_cast<i32>(ulTextLen / 2);
    // The capacity counts u32 elements, not bytes, and includes one for the terminating zero.
    if (pstInfo->pulPosText == nullptr || pstInfo->lPosTextCap < lUnits + 1) {
        std::free(pstInfo->pulPosText);
        pstInfo->lPosTextCap = 0;
        pstInfo->pulPosText =
            static_cast<u32 *>(std::calloc(static_cast<size_t>(lUnits) + 1, sizeof(u32)));
        if (pstInfo->pulPosText == nullptr) {
            PLAYER_LOG(PLAYER_LOG_ERROR, "Malloc (Size:%d) Failed",
                       static_cast<int>((lUnits + 1) * sizeof(u32)));
            return kSeiNoMem;
        }
        pstInfo->lPosTextCap = lUnits + 1;
    }
    pstInfo->ulPosValue = stBody.Be32(1);
    // Kept in bytes as sent, so it is about twice the number of elements filled in pulPosText.
    pstInfo->lPosTextLen = static_cast<i32>(ulTextLen);
    for (i32 i = 0; i < lUnits; ++i) {
        // Each 16-bit unit is widened to a u32 element; surrogate pairs are not joined.
        pstInfo->pulPosText[i] = stBody.Be16(9 + 2 * static_cast<size_t>(i));
    }
    // Needed even after calloc, because a reused buffer may still hold a longer earlier text.
    pstInfo->pulPosText[lUnits] = 0;
    return kSeiOk;
}

// Reads straight from the frame without unescaping. The minimum of 7 is the sub-type byte, two
// version bytes and the four bytes of the value; only version 3.0 is accepted.
u32 Sei_ScrambleRandParse(const u8 *pucBody, u32 ulSize, tagSeiInfoS *pstInfo) {
    if (ulSize < 7) {
        // ulSize includes the sub-type, so pucBody[0] belongs to the body only from size 2 and
        // pucBody[1] from size 3; -1 is logged for a missing one.
        PLAYER_LOG(PLAYER_LOG_ERROR, "Sei_ScrambleRandParse Failed, Unknown ver%d.%d",
                   ulSize > 1 ? pucBody[0] : -1, ulSize > 2 ? pucBody[1] : -1);
        return kSeiBad;
    }
    if (pucBody[0] != 3 || pucBody[1] != 0) {
        PLAYER_LOG(PLAYER_LOG_ERROR, "Sei_ScrambleRandParse Failed, Unknown ver%d.%d", pucBody[0],
                   pucBody[1]);
        return kSeiBad;
    }
    pstInfo->ulRandValue = ByteReader(pucBody, ulSize).Be32(2);
    return kSeiOk;
}

// The minimum of 3 is the sub-type byte plus one big-endian 16-bit value, taken as signed.
u32 Sei_VoiceLocation(const u8 *pucBody, u32 ulSize, tagSeiInfoS *pstInfo) {
    if (ulSize < 3) {
        return kSeiBad;
    }
    pstInfo->sVoiceLocation = static_cast<i16>(ByteReader(pucBody, ulSize).Be16(0));
    return kSeiOk;
}

// Shared by the result and rule readers, which differ only in ulKind. The outcome of IvaV2Parse is
// discarded, so this reports success once the body has been unescaped.
u32 Sei_IvaV2Parse(u32 ulKind, const u8 *pucBody, u32 ulSize, tagSeiInfoS *pstInfo) {
    i32 lLen = 0;
    const u32 ulRet = ReadV2Body("Sei_IvaV2Parse fail", pucBody, ulSize, pstInfo, &lLen);
    if (ulRet != kSeiOk) {
        return ulRet;
    }
    pstInfo->lIvaLen = lLen;
    pstInfo->stIvaInfo.ulDataVersion = 2;
    (void)IvaV2Parse(ulKind, &pstInfo->stIvaInfo, pstInfo->pucWorkBuf, static_cast<u32>(lLen));
    return kSeiOk;
}

// Reads which block of a multi-block picture the current units belong to. It depends on the count
// and table that Sei_MutiBlockParse stored, so the block group must have been read first.
u32 Sei_BlockParse(const u8 *pucBody, u32 ulSize, tagSeiInfoS *pstInfo) {
    i32 lLen = 0;
    const u32 ulRet = ReadV2Body("Sei_MutiBlockParse Fail", pucBody, ulSize, pstInfo, &lLen);
    if (ulRet != kSeiOk) {
        return ulRet;
    }
    pstInfo->lBlockBodyLen = lLen;
    if (lLen < 8) {
        PLAYER_LOG(PLAYER_LOG_ERROR, "Sei_MutiBlockParse Fail, SEI Data Len Is Zero");
        return kSeiBad;
    }
    const u8 *p = pstInfo->pucWorkBuf;
    pstInfo->ulBlockSeq = ByteReader(p, static_cast<size_t>(lLen)).Be32(0);
    pstInfo->ulBlockRows = p[4];
    pstInfo->ulBlockColumns = p[5];
    // Both factors come from single bytes, so the product is at most 255 * 255 and cannot
    // overflow.
    const u32 ulBlocks = pstInfo->ulBlockRows * pstInfo->ulBlockColumns;
    if (ulBlocks != pstInfo->ulBlockCount || ulBlocks > SEI_MAX_BLOCKS) {
        PLAYER_LOG(PLAYER_LOG_ERROR, "Sei_MutiBlockParse Fail, Blocks Number Out Of Range");
        return kSeiBad;
    }
    // With 2 rows of 3 columns, row 2 column 1 gives 1 + 3 * 1 = 4, the fourth block. The sum is
    // signed 64-bit so that a row of 0 gives an index below 1, refused here, rather than wrapping
    // to a large one.
    const u32 ulRow = p[6];
    const u32 ulColumn = p[7];
    // Row and column count from 1; the index runs along each row first.
    const i64 lIndex = static_cast<i64>(ulColumn) +
                       static_cast<i64>(pstInfo->ulBlockColumns) * (static_cast<i64>(ulRow) - 1);
    if (lIndex >= 1 && lIndex <= static_cast<i64>(pstInfo->ulBlockCount) &&
        lIndex <= static_cast<i64>(pstInfo->ulBlockTabCap) && pstInfo->pstBlockTab != nullptr) {
        tagSeiBlockS &stEntry = pstInfo->pstBlockTab[lIndex - 1];
        stEntry.usRow = static_cast<u16>(ulRow);
        stEntry.usColumn = static_cast<u16>(ulColumn);
        // The index counting from 1 is also the zero-based index of the following block, and
        // Sei_Parse uses it as such to jump. For the last block it equals ulBlockCount, which ends
        // the jumps.
        pstInfo->ulNextBlockIndex = static_cast<u32>(lIndex);
    }
    return kSeiOk;
}

// Builds the table of block offsets and lengths for a multi-block picture from a count byte
// followed by one big-endian 32-bit length per block.
u32 Sei_MutiBlockParse(const u8 *pucBody, u32 ulSize, tagSeiInfoS *pstInfo) {
    i32 lLen = 0;
    const u32 ulRet = ReadV2Body("Sei_MutiBlockParse Fail", pucBody, ulSize, pstInfo, &lLen);
    if (ulRet != kSeiOk) {
        return ulRet;
    }
    pstInfo->lBlockBodyLen = lLen;
    const u8 *p = pstInfo->pucWorkBuf;
    const u32 n = p[0];
    // The count and the lengths come from the stream: the lengths must be in
    // the body and the blocks inside the access unit.
    if (n == 0 || 1 + 4 * static_cast<i64>(n) > lLen) {
        PLAYER_LOG(PLAYER_LOG_ERROR, "Sei_MutiBlockParse Fail, SEI Data Len Is: %d", lLen);
        return kSeiBad;
    }
    ByteReader stBody(p, static_cast<size_t>(lLen));
    // Sums every length but the first, in 64 bits so that up to 254 large values cannot wrap and
    // slip past the frame length check.
    u64 ulRest = 0;
    for (u32 j = 1; j < n; ++j) {
        ulRest += stBody.Be32(1 + 4 * static_cast<size_t>(j));
    }
    if (pstInfo->lFrameLen < 0 || ulRest > static_cast<u64>(pstInfo->lFrameLen)) {
        PLAYER_LOG(PLAYER_LOG_ERROR, "Sei_MutiBlockParse Fail, Blocks Number Out Of Range");
        return kSeiBad;
    }
    // The new table is allocated before the old one is freed, so on failure the old table and its
    // capacity still match.
    if (pstInfo->ulBlockTabCap < n) {
        auto *pstTab = static_cast<tagSeiBlockS *>(std::calloc(n, sizeof(tagSeiBlockS)));
        if (pstTab == nullptr) {
            PLAYER_LOG(PLAYER_LOG_ERROR, "Malloc (Size:%d) Failed",
                       static_cast<int>(n * sizeof(tagSeiBlockS)));
            return kSeiNoMem;
        }
        std::free(pstInfo->pstBlockTab);
        pstInfo->pstBlockTab = pstTab;
        pstInfo->ulBlockTabCap = n;
    }
    tagSeiBlockS *pstTab = pstInfo->pstBlockTab;
    for (u32 j = 0; j < n; ++j) {
        pstTab[j].ulLength = stBody.Be32(1 + 4 * static_cast<size_t>(j));
    }
    pstTab[0].ulOffset = 0;
    // The first block's sent length is replaced by what the others leave of the access unit. With
    // a 1000-byte frame and later blocks of 200 and 300, it gets 500 and the offsets are 0, 500
    // and 700.
    pstTab[0].ulLength = static_cast<u32>(static_cast<u64>(pstInfo->lFrameLen) - ulRest);
    for (u32 j = 1; j < n; ++j) {
        pstTab[j].ulOffset = pstTab[j - 1].ulOffset + pstTab[j - 1].ulLength;
    }
    // Set last, so a refused unit leaves the previous count in place.
    pstInfo->ulBlockCount = n;
    return kSeiOk;
}

// Copies the body without unescaping. ulSize includes the sub-type byte, so ulSize - 1 bytes are
// stored, and that cannot wrap because Sei_MathSeiLen never yields a size of zero.
u32 Sei_ScrambleKeyMParse(const u8 *pucBody, u32 ulSize, tagSeiInfoS *pstInfo) {
    if (ulSize > SEI_KEYM_SIZE - 1) {
        PLAYER_LOG(PLAYER_LOG_ERROR, "Sei_ScrambleKeyMParse Failed, KeyM Len[%d] out of Max[%d].",
                   static_cast<int>(ulSize), static_cast<int>(SEI_KEYM_SIZE));
        return kSeiBad;
    }
    std::memcpy(pstInfo->aucKeyM, pucBody, ulSize - 1);
    pstInfo->lKeyMLen = static_cast<i32>(ulSize - 1);
    return kSeiOk;
}

// Same scheme and same limit as Sei_ScrambleKeyMParse, with its own array and length.
u32 Sei_FileKeyMRsaParse(const u8 *pucBody, u32 ulSize, tagSeiInfoS *pstInfo) {
    if (ulSize >= SEI_FILE_KEYM_SIZE) {
        PLAYER_LOG(PLAYER_LOG_ERROR, "Sei_FileKeyMRsaParse Failed, KeyM Len[%d] out of Max[%d]",
                   static_cast<int>(ulSize), static_cast<int>(SEI_FILE_KEYM_SIZE));
        return kSeiBad;
    }
    std::memcpy(pstInfo->aucFileKeyM, pucBody, ulSize - 1);
    pstInfo->lFileKeyMLen = static_cast<i32>(ulSize - 1);
    return kSeiOk;
}

u32 Sei_IvaV2ResultParse(const u8 *pucBody, u32 ulSize, tagSeiInfoS *pstInfo) {
    return Sei_IvaV2Parse(IVA_KIND_TARGET_LIST, pucBody, ulSize, pstInfo);
}

u32 Sei_IvaV2RuleParse(const u8 *pucBody, u32 ulSize, tagSeiInfoS *pstInfo) {
    return Sei_IvaV2Parse(IVA_KIND_RULE_LIST, pucBody, ulSize, pstInfo);
}

// The payloads of a second-generation unit by sub-type: the flag a read
// one sets (before it is read, for those whose flag says the unit came at
// all), its reader and the name its failure line gives.
struct SeiV2Payload {
    u8 ucSubType;
    u32 ulFlag;
    bool bFlagAlways;
    u32 (*pfnParse)(const u8 *pucBody, u32 ulSize, tagSeiInfoS *pstInfo);
    const char *pcName;
    bool
        bShortLog;  // "Fail, ... Fail, Error(0x..)" rather than "Failed, ... Failed, Error:[0x..]."
};

// Sub-type 34 has no flag: its only trace for Sei_Parse is ulNextBlockIndex. A sub-type must
// appear once, as the lookup stops at the first match.
constexpr SeiV2Payload kSeiV2Payloads[] = {
    {19, SEI_FLAG_POSITION, false, Sei_PosInfoParse, "Sei_PosInFoParse", true},
    {20, SEI_FLAG_RAND, false, Sei_ScrambleRandParse, "Sei_ScrambleRandParse", false},
    {25, SEI_FLAG_VOICE, true, Sei_VoiceLocation, "Sei_VoiceLocation", false},
    {32, SEI_FLAG_IVA_RESULT, true, Sei_IvaV2ResultParse, "Sei_IvaV2 Result Parse", false},
    {33, SEI_FLAG_IVA_RULE, true, Sei_IvaV2RuleParse, "Sei_IvaV2 Rule Parse", false},
    {34, 0, false, Sei_BlockParse, "Sei_BlockParse", false},
    {35, SEI_FLAG_BLOCK_GROUP, false, Sei_MutiBlockParse, "Sei_BlockGroupParse", true},
    {36, SEI_FLAG_KEYM, false, Sei_ScrambleKeyMParse, "Sei_ScrambleKeyMParse", false},
    {37, SEI_FLAG_FILE_KEYM, false, Sei_FileKeyMRsaParse, "Sei_FileKeyMRsaParse", false},
};

u32 Sei_Parse_Type_V2(const u8 *pucBuf, i32 lRemain, tagSeiInfoS *pstInfo) {
    u32 ulSize = 0;
    u32 ulSizeBytes = 0;
    u32 ulRet = Sei_MathSeiLen(pucBuf, lRemain, &ulSize, &ulSizeBytes);
    if (ulRet != kSeiOk) {
        PLAYER_LOG(PLAYER_LOG_ERROR,
                   "Sei_Parse_Type_V2 Failed, Sei_MathSeiLen Failed, Error:[0x%x].", ulRet);
        return 1;
    }
    // The trailing byte's index. With one size byte holding 7, the sub-type is at 1, the body
    // fills 2 to 7 and 0x80 must be at 8.
    const u64 ulTrail = static_cast<u64>(ulSizeBytes) + ulSize;
    if (ulTrail >= static_cast<u64>(lRemain) || pucBuf[ulTrail] != 0x80) {
        PLAYER_LOG(PLAYER_LOG_ERROR, "Sei_Parse_Type_V2 Failed, Sei (Len:%d) Data Not Complete",
                   static_cast<int>(ulSize));
        return kSeiBad;
    }
    const u8 ucSubType = pucBuf[ulSizeBytes];
    const u8 *pucBody = pucBuf + ulSizeBytes + 1;
    for (const SeiV2Payload &stPayload : kSeiV2Payloads) {
        if (stPayload.ucSubType != ucSubType) {
            continue;
        }
        // Set before the reader runs, so for these entries the flag stays set even when the reader
        // fails and the fields still hold older values.
        if (stPayload.bFlagAlways) {
            pstInfo->ulFlags |= stPayload.ulFlag;
        }
        ulRet = stPayload.pfnParse(pucBody, ulSize, pstInfo);
        if (ulRet == kSeiOk) {
            pstInfo->ulFlags |= stPayload.ulFlag;
        } else if (stPayload.bShortLog) {
            PLAYER_LOG(PLAYER_LOG_ERROR, "Sei_Parse_Type_V2 Fail, %s Fail, Error(0x%x)",
                       stPayload.pcName, ulRet);
        } else {
            PLAYER_LOG(PLAYER_LOG_ERROR, "Sei_Parse_Type_V2 Failed, %s Failed, Error:[0x%x].",
                       stPayload.pcName, ulRet);
        }
        return ulRet;
    }
    // Only unknown sub-types are rate limited here; a known one whose reader fails is logged each
    // time.
    if (CountAndShouldLog(pstInfo)) {
        PLAYER_LOG(PLAYER_LOG_ERROR,
                   "Sei_Parse_Type_V2 Failed, Unknown SEI_subtype Value Type[0x%x], Count:[%d].",
                   ucSubType, static_cast<int>(pstInfo->ulUnknownCount));
    }
    return kSeiBad;
}

// The private payloads one codec's SEI units carry: H.264 and H.265 devices
// number them differently, and H.265 ones send no debug or watermark units.
struct SeiPayload {
    u8 ucType;
    u32 ulFlag;
    u32 (*pfnParse)(const u8 *pucBuf, i32 lRemain, tagSeiInfoS *pstInfo);
    const char *pcName;
};

struct SeiCodec {
    const char *pcName;  // as the log lines name the codec
    const SeiPayload *pstPayloads;
    size_t ulCount;
};

constexpr SeiPayload kH264Payloads[] = {
    {25, SEI_FLAG_DEBUG, Sei_DbugParse, "Sei_DbugParse"},
    {26, SEI_FLAG_WATERMARK, Sei_WatermarkParse, "Sei_WatermarkParse"},
    {33, SEI_FLAG_UCODE, Sei_UcodeParse, "Sei_UcodeParse"},
    {34, SEI_FLAG_FISHEYE, Sei_FisheyeParse, "Sei_FisheyeParse"},
};
constexpr SeiPayload kH265Payloads[] = {
    {230, SEI_FLAG_UCODE, Sei_UcodeParse, "Sei_UcodeParse"},
    {231, SEI_FLAG_FISHEYE, Sei_FisheyeParse, "Sei_FisheyeParse"},
};
constexpr SeiCodec kH264Sei = {"H264", kH264Payloads,
                               sizeof(kH264Payloads) / sizeof(kH264Payloads[0])};
constexpr SeiCodec kH265Sei = {"H265", kH265Payloads,
                               sizeof(kH265Payloads) / sizeof(kH265Payloads[0])};

// One SEI unit from its payload type on; type 5 (the second-generation
// private form) is read the same under both codecs.
u32 Sei_UnitParse(const SeiCodec &stCodec, const u8 *pucBuf, i32 lRemain, tagSeiInfoS *pstInfo) {
    if (lRemain < 1) {
        return kSeiBad;
    }
    const u8 ucType = pucBuf[0];
    const u8 *pucRest = pucBuf + 1;
    const i32 lRest = lRemain - 1;
    if (ucType == 5) {
        return Sei_Parse_Type_V2(pucRest, lRest, pstInfo);
    }
    for (size_t i = 0; i < stCodec.ulCount; ++i) {
        const SeiPayload &stPayload = stCodec.pstPayloads[i];
        if (stPayload.ucType != ucType) {
            continue;
        }
        // Set whatever the reader returns, so for these payloads the flag says that the unit came,
        // not that its fields were refreshed.
        pstInfo->ulFlags |= stPayload.ulFlag;
        const u32 ulRet = stPayload.pfnParse(pucRest, lRest, pstInfo);
        // The order matters: the counter moves only when the reader has failed.
        if (ulRet != kSeiOk && CountAndShouldLog(pstInfo)) {
            PLAYER_LOG(PLAYER_LOG_ERROR, "Sei_%sParse Failed, %s Failed, Error:[0x%x], Count:[%d].",
                       stCodec.pcName, stPayload.pcName, ulRet,
                       static_cast<int>(pstInfo->ulUnknownCount));
        }
        return ulRet;
    }
    if (CountAndShouldLog(pstInfo)) {
        PLAYER_LOG(PLAYER_LOG_ERROR,
                   "Sei_%s_Parse Failed, Unknown Sei Value Type[0x%x], Count:[%d].", stCodec.pcName,
                   ucType, static_cast<int>(pstInfo->ulUnknownCount));
    }
    return kSeiBad;
}

// The bounds test comes first, so no byte past lLen is read; 64-bit positions keep lAt + 4 from
// overflowing.
bool IsStartCode4(const u8 *p, i64 lAt, i64 lLen) {
    return lAt + 4 <= lLen && p[lAt] == 0 && p[lAt + 1] == 0 && p[lAt + 2] == 0 && p[lAt + 3] == 1;
}

}  // namespace

// Decodes a size written as a run of 0xFF bytes, each worth 255, closed by one smaller byte: FF FF
// 0A is 255 + 255 + 10 = 520 in 3 bytes. Both outputs are 0 on failure, and a size of 0 counts as
// one, which lets callers subtract 1 from the size.
u32 Sei_MathSeiLen(const u8 *pucBuf, i32 lRemain, u32 *pulSize, u32 *pulSizeBytes) {
    *pulSize = 0;
    *pulSizeBytes = 0;
    if (pucBuf == nullptr || lRemain <= 0) {
        return kSeiBad;
    }
    u32 ulSize = 0;
    i32 i = 0;
    while (i < lRemain && pucBuf[i] == 0xFF) {
        ulSize += 255;
        ++i;
    }
    // Only 0xFF bytes up to the end: the closing byte is absent and reading it would pass the
    // buffer.
    if (i == lRemain) {
        return kSeiBad;
    }
    ulSize += pucBuf[i];
    const u32 ulSizeBytes = static_cast<u32>(i) + 1;
    // The body must follow the size bytes inside what remains.
    if (ulSize == 0 || static_cast<u64>(ulSizeBytes) + ulSize > static_cast<u64>(lRemain)) {
        PLAYER_LOG(PLAYER_LOG_ERROR, "Sei_MathSeiLen Failed, BufferLen[%d], SeiLen[%d].", lRemain,
                   static_cast<int>(ulSize));
        return kSeiBad;
    }
    *pulSize = ulSize;
    *pulSizeBytes = ulSizeBytes;
    return kSeiOk;
}

// Measures the run of SEI units at the very start of an H.264 frame. Each must begin with a
// four-byte start code directly after the previous unit's 0x80; the first thing that doesn't fit
// ends the run. One unit without a valid size fails the whole count and leaves 0.
u32 Sei_MathSeiTotalLen(const u8 *pucFrame, i32 lLen, u32 *pulStripLen) {
    *pulStripLen = 0;
    i64 lOff = 0;
    u64 ulStrip = 0;
    while (IsStartCode4(pucFrame, lOff, lLen) && lOff + 6 <= lLen &&
           (pucFrame[lOff + 4] & 0x1F) == 6) {
        const u8 ucType = pucFrame[lOff + 5];
        const i64 lSizeAt = lOff + 6;
        u32 ulSize = 0;
        u32 ulSizeBytes = 0;
        u32 ulRet = Sei_MathSeiLen(pucFrame + lSizeAt, static_cast<i32>(lLen - lSizeAt), &ulSize,
                                   &ulSizeBytes);
        i64 lUnitLen = -1;
        if (ulRet == kSeiOk) {
            // The size starts 6 bytes in, after the start code, the NAL header and the type. A
            // single size byte of 5 puts the trailing byte at lOff + 12 and makes the unit 13
            // bytes long.
            const i64 lTrail = lSizeAt + ulSizeBytes + ulSize;
            if (lTrail < lLen && pucFrame[lTrail] == 0x80) {
                lUnitLen = lTrail - lOff + 1;
            }
        }
        if (lUnitLen < 0 && ucType == 25) {
            // Debug units of some firmware write their size little-endian in
            // two or three bytes.
            const ByteReader stFrame(pucFrame, static_cast<size_t>(lLen));
            u32 ulSmall = 0;
            if (stFrame.Le16At(static_cast<size_t>(lSizeAt), &ulSmall)) {
                // Eight bytes precede the body when the size takes two: 4 of start code, header,
                // type and the size itself. A size of 100 expects 0x80 at lOff + 108.
                const i64 lTrail = lOff + ulSmall + 8;
                if (lTrail < lLen && pucFrame[lTrail] == 0x80) {
                    lUnitLen = lTrail - lOff + 1;
                }
            }
            // Three size bytes are tried only when the two-byte reading did not land on 0x80; the
            // body then starts one byte later.
            if (lUnitLen < 0 && stFrame.Le24At(static_cast<size_t>(lSizeAt), &ulSmall)) {
                const i64 lTrail = lOff + ulSmall + 9;
                if (lTrail < lLen && pucFrame[lTrail] == 0x80) {
                    lUnitLen = lTrail - lOff + 1;
                }
            }
        }
        if (lUnitLen < 0) {
            if (ulRet == kSeiOk) {
                ulRet = kSeiBad;
            }
            PLAYER_LOG(PLAYER_LOG_ERROR, "Sei_MathSeiLen Failed, Error:[0x%x].", ulRet);
            return ulRet;
        }
        ulStrip += static_cast<u64>(lUnitLen);
        lOff += lUnitLen;
    }
    *pulStripLen = static_cast<u32>(ulStrip);
    return kSeiOk;
}

// Drops each 0x03 that follows two zeros: 00 00 03 01 becomes 00 00 01. The output is never longer
// than the input, so room for lLen bytes is enough. Each call overwrites the work buffer and may
// move it, so pointers into it from an earlier unit must not be kept.
u32 Sei_RemoveEmulation(const u8 *pucBody, i32 lLen, tagSeiInfoS *pstInfo, i32 *plOutLen) {
    *plOutLen = 0;
    if (lLen < 0) {
        return kSeiBad;
    }
    if (!GrowBuffer(&pstInfo->pucWorkBuf, &pstInfo->lWorkBufCap, lLen)) {
        return kSeiNoMem;
    }
    u8 *pucOut = pstInfo->pucWorkBuf;
    i32 lOut = 0;
    u32 ulZeros = 0;
    for (i32 i = 0; i < lLen; ++i) {
        const u8 b = pucBody[i];
        if (ulZeros >= 2 && b == 0x03) {
            // The run of zeros starts over after a dropped byte, so in 00 00 03 00 00 03 both 0x03
            // bytes go and four zeros remain.
            ulZeros = 0;
            continue;
        }
        pucOut[lOut++] = b;
        ulZeros = b == 0 ? ulZeros + 1 : 0;
    }
    *plOutLen = lOut;
    return kSeiOk;
}

// Gives the null pointers and zero capacities that the growing code relies on. Running it on a
// struct that still owns buffers would leak them.
void Sei_InitSeiInfo(tagSeiInfoS *pstInfo) {
    if (pstInfo == nullptr) {
        return;
    }
    std::memset(pstInfo, 0, sizeof(*pstInfo));
    pstInfo->stIvaInfo.ulRuleCapacity = IVA_START_CAPACITY;
    pstInfo->stIvaInfo.ulTargetCapacity = IVA_START_CAPACITY;
}

// The final wipe nulls the freed pointers, so a second call frees nothing twice. It also clears
// the IVA start capacities, so a struct to be used again goes through Sei_InitSeiInfo first.
void Sei_FreeSeiInfo(tagSeiInfoS *pstInfo) {
    if (pstInfo == nullptr) {
        return;
    }
    std::free(pstInfo->pucWorkBuf);
    std::free(pstInfo->pucDebugBuf);
    std::free(pstInfo->pstBlockTab);
    std::free(pstInfo->pulPosText);
    DataRelease(&pstInfo->stIvaInfo);
    std::memset(pstInfo, 0, sizeof(*pstInfo));
}

// Returns the outcome of the last SEI unit met, so a later good unit hides an earlier failure, and
// a frame without SEI units is a success.
u32 Sei_Parse(u32 ulPayload, const u8 *pucFrame, i32 lLen, tagSeiInfoS *pstInfo) {
    if (ulPayload != CODEC_H264 && ulPayload != CODEC_H265) {
        return PLAYER_ERR_NOT_SUPPORT;
    }
    if (pucFrame == nullptr || pstInfo == nullptr || lLen <= 0) {
        PLAYER_LOG(PLAYER_LOG_ERROR,
                   "Sei_Parse Failed, Invalid Param, Payload[%d] Buffer[%d] BufferLen[%d] "
                   "SeiInfo[%d].",
                   static_cast<int>(ulPayload), pucFrame != nullptr, lLen, pstInfo != nullptr);
        return kSeiBad;
    }
    // Only the flags and the per-frame values below are reset; decoded fields keep what an earlier
    // frame left, so check a payload's flag before using them.
    pstInfo->ulFlags = 0;
    u32 ulStrip = 0;
    // A failed count doesn't stop the parse, it just leaves nothing to strip. H.265 frames always
    // get a strip length of 0.
    if (ulPayload == CODEC_H264 && Sei_MathSeiTotalLen(pucFrame, lLen, &ulStrip) != kSeiOk) {
        ulStrip = 0;
    }
    pstInfo->ulStripLen = ulStrip;
    pstInfo->ulNextBlockIndex = 0;
    // Must be set before the scan, as Sei_MutiBlockParse derives the first block's length from it.
    pstInfo->lFrameLen = lLen;

    const bool bH264 = ulPayload == CODEC_H264;
    u32 ulResult = kSeiOk;
    i64 i = 0;
    // Leaves room for the byte after a three-byte start code; a four-byte code is matched from its
    // second zero.
    while (i + 3 < lLen) {
        if (pucFrame[i] != 0 || pucFrame[i + 1] != 0 || pucFrame[i + 2] != 1) {
            ++i;
            continue;
        }
        const u8 ucHead = pucFrame[i + 3];
        bool bSlice = false;
        if (bH264) {
            const u8 t = ucHead & 0x1F;
            if (t == 6) {
                ulResult = Sei_UnitParse(kH264Sei, pucFrame + i + 4,
                                         static_cast<i32>(lLen - (i + 4)), pstInfo);
                // The readers don't report how much they consumed, so the scan goes on byte by
                // byte through the unit to the next start code.
                ++i;
                continue;
            }
            // Types 1 and 5 are coded slices, non-IDR and IDR, where the SEI units ahead of the
            // picture data end.
            bSlice = t == 5 || t == 1;
        } else {
            // H.265 has a two-byte NAL header with the type in bits 1 to 6 of the first byte. Type
            // 39 is prefix SEI, and its payload starts at i + 5, one byte later than in H.264.
            const u8 t = (ucHead >> 1) & 0x3F;
            if (t == 39) {
                const i64 lAt = i + 5;
                ulResult = lAt < lLen ? Sei_UnitParse(kH265Sei, pucFrame + lAt,
                                                      static_cast<i32>(lLen - lAt), pstInfo)
                                      : kSeiBad;
                ++i;
                continue;
            }
            bSlice = t >= 1 && t <= 21;
        }
        if (!bSlice) {
            i += 4;
            continue;
        }
        // Blocks of a multi-block picture each carry their own SEI units: jump
        // to the next block's start, but never backwards.
        if ((pstInfo->ulFlags & SEI_FLAG_BLOCK_GROUP) != 0 &&
            pstInfo->ulNextBlockIndex < pstInfo->ulBlockCount &&
            pstInfo->ulNextBlockIndex < pstInfo->ulBlockTabCap) {
            // At the start of the scan the next index is 0 and block 0 has offset 0, so without a
            // block unit there is no jump and the scan ends at this slice.
            const i64 lOffset = pstInfo->pstBlockTab[pstInfo->ulNextBlockIndex].ulOffset;
            if (lOffset > i) {
                // Going only forward guarantees that the loop ends. One past the offset still
                // meets the 00 00 01 inside a four-byte start code.
                i = lOffset + 1;
                continue;
            }
        }
        break;
    }
    return ulResult;
}
