/*
 * Converts big-endian analysis data into one host-order tagIvaInfoS record and hands out
 * self-contained copies of it. DataParse joins the segments of a stream frame, then fills the
 * version-1 blocks itself or passes lists to IvaV2Parse, which converts them into buffers that the
 * record keeps and reuses. DataCopy picks the version-1 or version-2 half by ulDataVersion and
 * ages what it copies until the valid flags drop. A record starts with DataInitRecord and ends
 * with DataRelease, while a copy ends with DataFree. No lock is taken here, so calls on one record
 * must not overlap.
 */
#include "player/core/module_iva.h"

#include <cstdlib>
#include <cstring>
#include <vector>

#include "player/base/byte_reader.h"
#include "player/base/player_os.h"

namespace {

// Turn the big-endian word at ulOff of a block into a host one.
void Be32InPlace(u8 *pucBlock, size_t ulSize, size_t ulOff) {
    u32 v = 0;
    // A word the reader refuses leaves the block as it was. On a little-endian host a second pass
    // over the same word would turn it back, so each word must be converted exactly once.
    if (ByteReader(pucBlock, ulSize).Be32At(ulOff, &v)) {
        std::memcpy(pucBlock + ulOff, &v, 4);
    }
}

void Be16InPlace(u8 *pucBlock, size_t ulSize, size_t ulOff) {
    u32 v = 0;
    if (ByteReader(pucBlock, ulSize).Be16At(ulOff, &v)) {
        const u16 us = static_cast<u16>(v);
        std::memcpy(pucBlock + ulOff, &us, 2);
    }
}

u32 HostWord(const u8 *p) {
    u32 v;
    // Copied bytewise because attributes of odd length can leave the next target at an unaligned
    // address.
    std::memcpy(&v, p, 4);
    return v;
}

// Makes the buffer hold ulLen bytes; contents are not kept when it grows.
bool EnsureBuffer(u32 ulLen, u32 *pulCapacity, u8 **ppucData) {
    // The capacity may be set while the pointer is still null, as after DataInitRecord; the buffer
    // is then allocated at that size on first use. With a capacity of 2048, 2000 bytes reuse the
    // buffer, while 2049 bytes free it and ask for 2053.
    if (*pulCapacity < ulLen) {
        std::free(*ppucData);
        *ppucData = nullptr;
        *pulCapacity = ulLen + 4;
    }
    if (*ppucData == nullptr) {
        if (*pulCapacity == 0) {
            *pulCapacity = 4;
        }
        *ppucData = static_cast<u8 *>(std::malloc(*pulCapacity));
    }
    return *ppucData != nullptr;
}

// The caller must have checked that the body holds at least IVA_LIST_HEADER_LEN bytes.
void ReadListHead(ByteReader stBody, tagIvaListHeadS *pstHead) {
    pstHead->ulHeader1 = stBody.Be32(0);
    pstHead->ulHeader2 = stBody.Be32(4);
    pstHead->usCount = static_cast<u16>(stBody.Be16(8));
    pstHead->usShowTimeMs = static_cast<u16>(stBody.Be16(10));
}

u8 *DupBuffer(const u8 *pucSrc, i32 lLen) {
    const size_t n = lLen > 0 ? static_cast<size_t>(lLen) : 0;
    // The extra byte keeps the request above zero: malloc(0) may return null, which DataCopy would
    // take for a failed allocation of an empty list.
    auto *p = static_cast<u8 *>(std::malloc(n + 1));
    if (p != nullptr && n != 0 && pucSrc != nullptr) {
        std::memcpy(p, pucSrc, n);
    }
    return p;
}

}  // namespace

u32 DataMallocAndCopy(const u8 *pucSrc, u32 ulLen, i32 *plLen, u32 *pulCapacity, u8 **ppucData) {
    *plLen = static_cast<i32>(ulLen);
    if (!EnsureBuffer(ulLen, pulCapacity, ppucData)) {
        *pulCapacity = 0;
        PLAYER_LOG(PLAYER_LOG_ERROR, "DataMallocAndCopy: Malloc Failed.");
        return PLAYER_ERR_NOMEM;
    }
    if (ulLen != 0) {
        std::memcpy(*ppucData, pucSrc, ulLen);
    }
    // Only whole words are converted. With 10 bytes, the words at 0 and 4 are turned and the last
    // two bytes stay as they came.
    for (u32 i = 0; i + 4 <= ulLen; i += 4) {
        Be32InPlace(*ppucData, ulLen, i);
    }
    return PLAYER_OK;
}

// Walks the targets one after another, since each one's attribute length decides where the next
// begins. The fixed 36 bytes are converted field by field, two words, four half-words and five
// words, while the attribute bytes stay raw. Bytes left over after the last target are not an
// error here; IvaV2Parse finds them by its total.
u32 DataMallocAndCopyEx(const u8 *pucSrc, u32 ulLen, u32 ulCount, i32 *plLen, u32 *pulCapacity,
                        u32 *pulAttLen, u8 **ppucData) {
    *plLen = static_cast<i32>(ulLen);
    if (!EnsureBuffer(ulLen, pulCapacity, ppucData)) {
        *pulCapacity = 0;
        PLAYER_LOG(PLAYER_LOG_ERROR, "DataMallocAndCopyEx: Malloc Failed.");
        return PLAYER_ERR_NOMEM;
    }
    if (ulLen != 0) {
        std::memcpy(*ppucData, pucSrc, ulLen);
    }
    *pulAttLen = 0;
    u8 *pucData = *ppucData;
    u64 ulOffset = 0;
    for (u32 i = 0; i < ulCount; ++i) {
        // The offset is 64 bits wide, so neither this sum nor the one with the attribute length
        // can wrap, even for a length near the top of u32.
        if (ulOffset + IVA_TARGET_FIXED_LEN > ulLen) {
            PLAYER_LOG(PLAYER_LOG_ERROR,
                       "DataMallocAndCopyEx: Data Invalid, Total Len is [%d], Offset is [%d].",
                       static_cast<int>(ulLen), static_cast<int>(ulOffset));
            return PLAYER_ERR_PARAM;
        }
        u8 *pucTarget = pucData + ulOffset;
        const size_t ulLeft = ulLen - ulOffset;
        Be32InPlace(pucTarget, ulLeft, 0);
        Be32InPlace(pucTarget, ulLeft, 4);
        for (u32 j = 8; j < 16; j += 2) {
            Be16InPlace(pucTarget, ulLeft, j);
        }
        for (u32 j = 16; j < 36; j += 4) {
            Be32InPlace(pucTarget, ulLeft, j);
        }
        // Readable as a host word only because the loop above has just converted offset 28.
        const u32 ulAtt = HostWord(pucTarget + 28);
        // The attributes belong to the target: they must fit as well.
        if (ulOffset + IVA_TARGET_FIXED_LEN + ulAtt > ulLen) {
            PLAYER_LOG(PLAYER_LOG_ERROR,
                       "DataMallocAndCopyEx: Data Invalid, Total Len is [%d], Offset is [%d].",
                       static_cast<int>(ulLen), static_cast<int>(ulOffset + IVA_TARGET_FIXED_LEN));
            return PLAYER_ERR_PARAM;
        }
        *pulAttLen += ulAtt;
        ulOffset += IVA_TARGET_FIXED_LEN + ulAtt;
    }
    return PLAYER_OK;
}

// Reads the list header, converts the items into the record's buffer and marks the list valid only
// when the header count accounts for the whole length. It leaves ulDataVersion alone, so the
// caller must set that to 2 before DataCopy will look at the lists.
u32 IvaV2Parse(u32 ulKind, tagIvaInfoS *pstInfo, const u8 *pucBody, u32 ulLen) {
    if (pstInfo == nullptr || pucBody == nullptr) {
        return IVA_ERR_NO_DATA;
    }
    if (ulKind != IVA_KIND_TARGET_LIST && ulKind != IVA_KIND_RULE_LIST) {
        return PLAYER_ERR_PARAM;
    }
    // Too short for the list header: nothing can be read, keep what is shown.
    if (ulLen < IVA_LIST_HEADER_LEN) {
        return PLAYER_ERR_PARAM;
    }
    ByteReader stBody(pucBody, ulLen);
    // A zero second header word means the list is to be ignored: the record, with its valid flag
    // and age, is left untouched.
    if (stBody.Be32(4) == 0) {
        return PLAYER_OK;
    }
    const u8 *pucItems = pucBody + IVA_LIST_HEADER_LEN;
    const u32 ulItemsLen = ulLen - IVA_LIST_HEADER_LEN;
    if (ulKind == IVA_KIND_TARGET_LIST) {
        ReadListHead(stBody, &pstInfo->stTargetHead);
        // Cleared before the buffer is overwritten, so that a failure further down leaves no
        // half-converted list for DataCopy to hand out.
        pstInfo->bTargetValid = 0;
        const u32 ulRet = DataMallocAndCopyEx(pucItems, ulItemsLen, pstInfo->stTargetHead.usCount,
                                              &pstInfo->lTargetDataLen, &pstInfo->ulTargetCapacity,
                                              &pstInfo->Attlen, &pstInfo->pucTargetData);
        if (ulRet != PLAYER_OK) {
            PLAYER_LOG(PLAYER_LOG_ERROR, "IvaV2Parse: Data Malloc And Copy Failed, Error[0x%x].",
                       ulRet);
            return ulRet;
        }
        // Two targets with 4 attribute bytes in all need 2 * 36 + 12 + 4 = 88 bytes; a body of 89
        // is refused.
        const u64 ulWant = static_cast<u64>(pstInfo->stTargetHead.usCount) * IVA_TARGET_FIXED_LEN +
                           IVA_LIST_HEADER_LEN + pstInfo->Attlen;
        if (ulWant != ulLen) {
            PLAYER_LOG(PLAYER_LOG_ERROR,
                       "IvaV2Parse: ulDataLen Is Invalid, TargetNum Is [%d], ulDataLen Is [%d], "
                       "Attlen Is [%d].",
                       pstInfo->stTargetHead.usCount, static_cast<int>(ulLen),
                       static_cast<int>(pstInfo->Attlen));
            return PLAYER_ERR_PARAM;
        }
        pstInfo->bTargetValid = 1;
        pstInfo->lTargetAge = 0;
        return PLAYER_OK;
    }

    ReadListHead(stBody, &pstInfo->stRuleHead);
    pstInfo->bRuleValid = 0;
    const u32 ulRet = DataMallocAndCopy(pucItems, ulItemsLen, &pstInfo->lRuleDataLen,
                                        &pstInfo->ulRuleCapacity, &pstInfo->pucRuleData);
    if (ulRet != PLAYER_OK) {
        PLAYER_LOG(PLAYER_LOG_ERROR, "IvaV2Parse: Data Malloc And Copy Failed, Error[0x%x].",
                   ulRet);
        return ulRet;
    }
    // The word-wise conversion put y before x in memory; swap each point's
    // halves back so that x comes first, as the drawing side expects.
    for (u32 r = 0; (r + 1) * IVA_RULE_LEN <= ulItemsLen; ++r) {
        u8 *pucPoints = pstInfo->pucRuleData + r * IVA_RULE_LEN + 16;
        for (u32 k = 0; k < 16; ++k) {
            u32 v;
            std::memcpy(&v, pucPoints + 4 * k, 4);
            v = (v << 16) | (v >> 16);
            std::memcpy(pucPoints + 4 * k, &v, 4);
        }
    }
    if (static_cast<u64>(pstInfo->stRuleHead.usCount) * IVA_RULE_LEN + IVA_LIST_HEADER_LEN !=
        ulLen) {
        PLAYER_LOG(PLAYER_LOG_ERROR, "IvaV2Parse: ulDataLen Is Invalid, ulDataLen Is [%d].",
                   static_cast<int>(ulLen));
        return PLAYER_ERR_PARAM;
    }
    pstInfo->bRuleValid = 1;
    pstInfo->lRuleAge = 0;
    return PLAYER_OK;
}

// A frame is a type byte, a two-byte length and that many payload bytes, with a three-byte header
// before each further segment. Malformed frames are logged and still return PLAYER_OK; only null
// arguments and a failed allocation give an error.
u32 DataParse(tagIvaInfoS *pstInfo, const u8 *pucFrame, u32 ulLen) {
    if (pucFrame == nullptr || pstInfo == nullptr) {
        return IVA_ERR_NO_DATA;
    }
    if (pstInfo->bEnableA != 1 && pstInfo->bEnableB != 1) {
        return PLAYER_OK;
    }
    if (ulLen < 3) {
        PLAYER_LOG(PLAYER_LOG_ERROR, "DataParse: IVADataLen Failed.");
        return PLAYER_OK;
    }
    std::vector<u8> frame(pucFrame, pucFrame + ulLen);
    u64 ulFrameLen = ulLen;
    const u8 ucType = frame[0];
    u64 p = ByteReader(frame.data(), frame.size()).Be16(1);
    // p is the payload length joined so far, so the next segment header sits at p + 3. A 1014-byte
    // frame with segments of 500 and 508 starts with p = 500; cutting out the header leaves 1011
    // bytes and p = 1008, which ends the loop.
    while (p < ulFrameLen - 3) {
        // A further segment needs its whole header and at least one byte behind it, and the first
        // segment must not be empty.
        if (p < 1 || p + 6 >= ulFrameLen) {
            PLAYER_LOG(PLAYER_LOG_ERROR, "DataParse: IVADataLen Failed.");
            return PLAYER_OK;
        }
        const u16 usNext = static_cast<u16>(ByteReader(frame.data(), ulFrameLen).Be16(p + 4));
        frame.erase(frame.begin() + static_cast<std::ptrdiff_t>(p + 3),
                    frame.begin() + static_cast<std::ptrdiff_t>(p + 6));
        ulFrameLen -= 3;
        p += usNext;
    }
    // The lengths must use up the frame exactly; a last segment that claims too much ends the loop
    // with p too large.
    if (p != ulFrameLen - 3) {
        PLAYER_LOG(PLAYER_LOG_ERROR, "DataParse: IVADataLen Failed.");
        return PLAYER_OK;
    }
    const u8 *pucPayload = frame.data() + 3;
    const u32 ulPayloadLen = static_cast<u32>(p);
    ByteReader stPayload(pucPayload, ulPayloadLen);

    switch (ucType) {
        case 0: {
            if (ulPayloadLen < IVA_TYPE0_HEADER_LEN) {
                PLAYER_LOG(PLAYER_LOG_ERROR, "DataParse: IVADataLen Failed.");
                return PLAYER_OK;
            }
            for (u32 i = 0; i < IVA_TYPE0_HEADER_LEN / 4; ++i) {
                pstInfo->aulType0Head[i] = stPayload.Be32(4 * i);
            }
            // A frame with only the nine header words updates those words and leaves data,
            // validity, age and version as they were.
            if (ulPayloadLen > IVA_TYPE0_HEADER_LEN) {
                const u32 ulRet = DataMallocAndCopy(
                    pucPayload + IVA_TYPE0_HEADER_LEN, ulPayloadLen - IVA_TYPE0_HEADER_LEN,
                    &pstInfo->lType0DataLen, &pstInfo->ulType0Capacity, &pstInfo->pucType0Data);
                if (ulRet != PLAYER_OK) {
                    PLAYER_LOG(PLAYER_LOG_ERROR,
                               "DataParse: Data Malloc And Copy Failed, Error[0x%x].", ulRet);
                    return ulRet;
                }
                pstInfo->bType0Valid = 1;
                pstInfo->lType0Age = 0;
                pstInfo->ulDataVersion = 1;
            }
            return PLAYER_OK;
        }
        case 1:
            if (ulPayloadLen < IVA_TYPE1_BLOCK_LEN) {
                PLAYER_LOG(PLAYER_LOG_ERROR, "DataParse: IVADataLen Failed.");
                return PLAYER_OK;
            }
            for (u32 i = 0; i < IVA_TYPE1_BLOCK_LEN / 4; ++i) {
                pstInfo->aulType1[i] = stPayload.Be32(4 * i);
            }
            pstInfo->lType1Age = 0;
            pstInfo->bType1Valid = 1;
            pstInfo->ulDataVersion = 1;
            return PLAYER_OK;
        case IVA_KIND_TARGET_LIST:
        case IVA_KIND_RULE_LIST: {
            // Lists of the analysis stream are read exactly as those in SEI, so
            // both paths hand the drawing side the same layout.
            const u32 ulRet = IvaV2Parse(ucType, pstInfo, pucPayload, ulPayloadLen);
            // Set even when the list was refused, so DataCopy turns to the version-2 flags from
            // now on. Of the parse errors only a failed allocation is passed on.
            pstInfo->ulDataVersion = 2;
            return ulRet == PLAYER_ERR_NOMEM ? ulRet : PLAYER_OK;
        }
        default: return PLAYER_OK;
    }
}

// Only for records from DataCopy, because it frees the record itself as well as its buffers. A
// record embedded in another structure goes to DataRelease.
void DataFree(tagIvaInfoS *pstCopy) {
    if (pstCopy == nullptr) {
        return;
    }
    std::free(pstCopy->pucType0Data);
    std::free(pstCopy->pucRuleData);
    std::free(pstCopy->pucTargetData);
    std::free(pstCopy);
}

// Overwrites the pointers without freeing them, so a record that already owns buffers must go
// through DataRelease first.
void DataInitRecord(tagIvaInfoS *pstInfo) {
    if (pstInfo == nullptr) {
        return;
    }
    std::memset(pstInfo, 0, sizeof(*pstInfo));
    pstInfo->ulType0Capacity = IVA_START_CAPACITY;
    pstInfo->ulRuleCapacity = IVA_START_CAPACITY;
    pstInfo->ulTargetCapacity = IVA_START_CAPACITY;
}

void DataRelease(tagIvaInfoS *pstInfo) {
    if (pstInfo == nullptr) {
        return;
    }
    std::free(pstInfo->pucType0Data);
    std::free(pstInfo->pucRuleData);
    std::free(pstInfo->pucTargetData);
    // The zeroed pointers make a second release harmless. The enable flags are cleared too, so
    // DataParse ignores frames until one is set again.
    std::memset(pstInfo, 0, sizeof(*pstInfo));
}

// The copy owns its own buffers and lives independently of the record. Making it also changes the
// source: version-1 blocks age in every mode, version-2 lists only in mode 0. The frame rate must
// not be zero because it divides below.
tagIvaInfoS *DataCopy(u32 ulFrameRate, tagIvaInfoS *pstInfo, u32 ulMode) {
    if (pstInfo == nullptr || ulFrameRate == 0) {
        return nullptr;
    }
    if (ulMode == 0 && pstInfo->bEnableA == 0) {
        return nullptr;
    }
    // Only mode 0 raises these ages, so other modes get a copy only while at least one of the two
    // ages is still 0.
    if (ulMode != 0 && pstInfo->lTargetAge != 0 && pstInfo->lRuleAge != 0) {
        return nullptr;
    }
    if (pstInfo->ulDataVersion == 1) {
        if (pstInfo->bType0Valid == 0 && pstInfo->bType1Valid == 0) {
            return nullptr;
        }
    } else if (pstInfo->ulDataVersion == 2) {
        if (pstInfo->bTargetValid == 0 && pstInfo->bRuleValid == 0) {
            return nullptr;
        }
    } else {
        return nullptr;
    }

    auto *pstCopy = static_cast<tagIvaInfoS *>(std::calloc(1, sizeof(tagIvaInfoS)));
    if (pstCopy == nullptr) {
        PLAYER_LOG(PLAYER_LOG_ERROR, "DataCopy: Malloc Failed.");
        return nullptr;
    }
    pstCopy->bEnableA = 1;
    pstCopy->ulDataVersion = pstInfo->ulDataVersion;
    const u32 ulIntervalMs = 1000 / ulFrameRate;
    bool bFailed = false;

    if (pstInfo->ulDataVersion == 1) {
        if (pstInfo->bType0Valid != 0) {
            std::memcpy(pstCopy->aulType0Head, pstInfo->aulType0Head,
                        sizeof(pstCopy->aulType0Head));
            pstCopy->pucType0Data = DupBuffer(pstInfo->pucType0Data, pstInfo->lType0DataLen);
            bFailed = bFailed || pstCopy->pucType0Data == nullptr;
            pstCopy->lType0DataLen = pstInfo->lType0DataLen;
            pstCopy->bType0Valid = 1;
            // The copy is taken before the age is checked, so type-0 data goes out in six copies
            // and type-1 data, with its limit of 60, in 61.
            if (++pstInfo->lType0Age > 5) {
                pstInfo->bType0Valid = 0;
            }
        }
        if (pstInfo->bType1Valid != 0) {
            std::memcpy(pstCopy->aulType1, pstInfo->aulType1, sizeof(pstCopy->aulType1));
            pstCopy->bType1Valid = 1;
            if (++pstInfo->lType1Age > 60) {
                pstInfo->bType1Valid = 0;
            }
        }
    } else {
        if (pstInfo->bTargetValid != 0) {
            pstCopy->stTargetHead = pstInfo->stTargetHead;
            pstCopy->pucTargetData = DupBuffer(pstInfo->pucTargetData, pstInfo->lTargetDataLen);
            bFailed = bFailed || pstCopy->pucTargetData == nullptr;
            pstCopy->lTargetDataLen = pstInfo->lTargetDataLen;
            pstCopy->Attlen = pstInfo->Attlen;
            pstCopy->bTargetValid = 1;
            if (ulMode == 0) {
                ++pstInfo->lTargetAge;
                // At 25 frames per second a copy stands for 40 ms. With a display time of 200 ms
                // the fifth copy reaches 200, which is not yet more, and the sixth reaches 240 and
                // ends the list. That sixth copy still carries it.
                if (static_cast<u64>(pstInfo->lTargetAge) * ulIntervalMs >
                    pstInfo->stTargetHead.usShowTimeMs) {
                    pstInfo->bTargetValid = 0;
                }
            }
        }
        if (pstInfo->bRuleValid != 0) {
            pstCopy->stRuleHead = pstInfo->stRuleHead;
            pstCopy->pucRuleData = DupBuffer(pstInfo->pucRuleData, pstInfo->lRuleDataLen);
            bFailed = bFailed || pstCopy->pucRuleData == nullptr;
            pstCopy->lRuleDataLen = pstInfo->lRuleDataLen;
            pstCopy->bRuleValid = 1;
            if (ulMode == 0) {
                ++pstInfo->lRuleAge;
                if (static_cast<u64>(pstInfo->lRuleAge) * ulIntervalMs >
                    pstInfo->stRuleHead.usShowTimeMs) {
                    pstInfo->bRuleValid = 0;
                }
            }
        }
    }
    // Checked once for all buffers: calloc left unused pointers null, so DataFree can release a
    // partly filled copy.
    if (bFailed) {
        PLAYER_LOG(PLAYER_LOG_ERROR, "DataCopy: Malloc Failed.");
        DataFree(pstCopy);
        return nullptr;
    }
    return pstCopy;
}
