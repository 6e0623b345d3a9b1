// Hardware video decoding through the platform's decoding session.
#include "player/core/codec_hw_decode.h"

#include <cstdlib>
#include <cstring>

#include "player/base/player_os.h"

namespace {

// H.265 IDR pictures come as IDR_W_RADL (19) or, from encoders that make no
// leading pictures, IDR_N_LP (20); both start a decodable sequence.
bool IsIdr(i32 kind, i32 type) {
    return kind == HW_CODEC_H264 ? type == 5 : (type == 19 || type == 20);
}

// Type 1 is an ordinary non-IDR slice in H.264 and the TRAIL_R picture in H.265.
bool IsSlice(i32 kind, i32 type) { return type == 1 || IsIdr(kind, type); }

// Keeps the parameter set behind the unit's start code, once. Returns false
// when the whole access unit is to be given up.
bool StoreParamSet(tagNalUnitS *pstNal, u8 **ppucSet, i32 *plLen) {
    // The first set of a kind stays in use; later copies in the stream are ignored until
    // HwDestroyDecoder clears the pointer.
    if (*ppucSet != nullptr) return true;
    InfalteStartCodeWithNalunitData(pstNal);
    // The four bytes in front, by now a length, are not part of the stored set.
    i32 len = pstNal->lLen - 4;
    if (len <= 0) return false;
    u8 *p = static_cast<u8 *>(malloc(static_cast<size_t>(len)));
    if (p == nullptr) return false;
    memcpy(p, pstNal->pucNal + 4, static_cast<size_t>(len));
    *ppucSet = p;
    *plLen = len;
    return true;
}

}  // namespace

// Finds the first unit that begins with the four-byte code 00 00 00 01. pucNal points at that code
// inside the caller's data, nothing is copied, and lLen includes the four bytes. Three-byte start
// codes are not recognised and stay inside the unit. Returns 1 when a unit was found, else 0.
u32 HwFindNalUnit(u8 *pucData, i32 lLen, i32 enCodecKind, tagNalUnitS *pstNal) {
    if (pstNal == nullptr || pucData == nullptr || lLen <= 4) return 0;
    pstNal->lLen = 0;
    pstNal->pucNal = nullptr;
    i32 start = -1;
    for (i32 i = 0; i + 4 <= lLen; ++i) {
        if (pucData[i] == 0 && pucData[i + 1] == 0 && pucData[i + 2] == 0 && pucData[i + 3] == 1) {
            start = i;
            break;
        }
    }
    // The header byte must follow the start code inside the data.
    if (start < 0 || start + 4 >= lLen) return 0;
    u8 hdr = pucData[start + 4];
    // H.264 keeps the type in the low five bits, H.265 in six bits above the lowest one: 0x67
    // gives 7 and 0x40 gives 32.
    pstNal->lType = enCodecKind == HW_CODEC_H264 ? (hdr & 0x1F) : ((hdr >> 1) & 0x3F);
    i32 end = lLen;
    // A slice is taken to run to the end of the data, which spares a search through the largest
    // unit; whatever follows it is treated as part of it. Other units end at the next start code:
    // with codes at 0 and 20, the first has lLen 20.
    if (!IsSlice(enCodecKind, pstNal->lType)) {
        for (i32 i = start + 4; i + 4 <= lLen; ++i) {
            if (pucData[i] == 0 && pucData[i + 1] == 0 && pucData[i + 2] == 0 &&
                pucData[i + 3] == 1) {
                end = i;
                break;
            }
        }
    }
    pstNal->lLen = end - start;
    pstNal->pucNal = pucData + start;
    return 1;
}

// Overwrites the start code with the payload length, high byte first, as the platform decoder
// expects length-prefixed units. For lLen 20 the bytes become 00 00 00 10. This changes the
// caller's data in place, so the unit can no longer be found by HwFindNalUnit.
u32 InfalteStartCodeWithNalunitData(tagNalUnitS *pstNal) {
    if (pstNal == nullptr) {
        PLAYER_LOG(PLAYER_LOG_ERROR, "InfalteStartCodeWithNalunitData Failed, Param Is NULL!");
        return 2;
    }
    u32 n = static_cast<u32>(pstNal->lLen - 4);
    pstNal->pucNal[0] = static_cast<u8>(n >> 24);
    pstNal->pucNal[1] = static_cast<u8>(n >> 16);
    pstNal->pucNal[2] = static_cast<u8>(n >> 8);
    pstNal->pucNal[3] = static_cast<u8>(n);
    return 0;
}

// pvFrameRef is the address of the result variable in DecompressWithNalUint. The extra reference
// taken here keeps the image alive after the callback returns, and passes on to whoever receives
// that result.
void HwDecodeOutputCallback(void *pvRefCon, void *pvFrameRef, VtStatus lStatus, u32 ulInfoFlags,
                            VtPixelBuffer *hImage) {
    (void)pvRefCon;
    (void)lStatus;
    (void)ulInfoFlags;
    *static_cast<VtPixelBuffer **>(pvFrameRef) = VtPixelBufferRetain(hImage);
}

// Builds the format description and session from the stored parameter sets. An existing session is
// kept as it is, so calling this at each IDR picture is cheap. Returns 0 when a session is ready,
// 1 when sets are missing or creation fails, and 2 for a null argument.
u32 Init_HwDecoder(tagHwDecInfoS *pstHwDecInfo) {
    if (pstHwDecInfo == nullptr) {
        PLAYER_LOG(PLAYER_LOG_ERROR, "Init_HwDecoder Failed, pstHwDecInfo Is NULL!");
        return 2;
    }
    if (pstHwDecInfo->hSession != nullptr) return 0;
    VtStatus st;
    if (pstHwDecInfo->enCodecKind == HW_CODEC_H264) {
        if (pstHwDecInfo->pucSps == nullptr || pstHwDecInfo->pucPps == nullptr) {
            PLAYER_LOG(PLAYER_LOG_ERROR, "Create H.264 ParameterSets Failed, SPS or PPS Is NULL.");
            return 1;
        }
        const u8 *sets[2] = {pstHwDecInfo->pucSps, pstHwDecInfo->pucPps};
        size_t sizes[2] = {static_cast<size_t>(pstHwDecInfo->lSpsLen),
                           static_cast<size_t>(pstHwDecInfo->lPpsLen)};
        st = VtFormatDescCreateH264(sets, sizes, 2, 4, &pstHwDecInfo->hFormatDesc);
    } else {
        if (pstHwDecInfo->pucVps == nullptr || pstHwDecInfo->pucSps == nullptr ||
            pstHwDecInfo->pucPps == nullptr) {
            PLAYER_LOG(PLAYER_LOG_ERROR,
                       "Create H.265 ParameterSets Failed, VPS or SPS or PPS Is NULL.");
            return 1;
        }
        const u8 *sets[3] = {pstHwDecInfo->pucVps, pstHwDecInfo->pucSps, pstHwDecInfo->pucPps};
        size_t sizes[3] = {static_cast<size_t>(pstHwDecInfo->lVpsLen),
                           static_cast<size_t>(pstHwDecInfo->lSpsLen),
                           static_cast<size_t>(pstHwDecInfo->lPpsLen)};
        st = VtFormatDescCreateHevc(sets, sizes, 3, 4, &pstHwDecInfo->hFormatDesc);
    }
    if (st != kVtOk) {
        PLAYER_LOG(PLAYER_LOG_ERROR, "Create ParameterSets Failed, Err:[%d]", st);
        return 1;
    }
    VtDestAttributes attrs = {kVtPixelFormat420f};
    st = VtSessionCreate(pstHwDecInfo->hFormatDesc, &attrs, HwDecodeOutputCallback, nullptr,
                         &pstHwDecInfo->hSession);
    if (st != kVtOk) {
        PLAYER_LOG(PLAYER_LOG_ERROR, "Create Decode Session Failed, Err:[%d]", st);
        // The next IDR picture makes both anew.
        VtFormatDescRelease(pstHwDecInfo->hFormatDesc);
        // Both handles go back to null so that a later attempt starts afresh and HwDestroyDecoder
        // does not release the description a second time.
        pstHwDecInfo->hFormatDesc = nullptr;
        pstHwDecInfo->hSession = nullptr;
        return 1;
    }
    return 0;
}

// Decodes one unit whose start code has already been replaced by its length, and needs the session
// from Init_HwDecoder. The returned buffer carries a reference that the caller must release; null
// means no picture.
VtPixelBuffer *DecompressWithNalUint(tagNalUnitS *pstNal, tagHwDecInfoS *pstHwDecInfo) {
    if (pstNal == nullptr || pstHwDecInfo == nullptr) {
        PLAYER_LOG(PLAYER_LOG_ERROR, "DecompressWithNalUint Failed, Param Is NULL!");
        return nullptr;
    }
    VtBlockBuffer *block = nullptr;
    if (VtBlockBufferCreateWithMemory(pstNal->pucNal, static_cast<size_t>(pstNal->lLen), &block) !=
        kVtOk) {
        return nullptr;
    }
    VtSampleBuffer *sample = nullptr;
    if (VtSampleBufferCreateReady(block, pstHwDecInfo->hFormatDesc,
                                  static_cast<size_t>(pstNal->lLen), &sample) != kVtOk) {
        VtBlockBufferRelease(block);
        return nullptr;
    }
    VtPixelBuffer *result = nullptr;
    u32 info = 0;
    // The address of result travels through the session to HwDecodeOutputCallback. It is read
    // right after this call, so the callback must have run by the time the call returns; decoding
    // asynchronously would break that and leave a dangling address.
    VtStatus st = VtSessionDecodeFrame(pstHwDecInfo->hSession, sample, 0, &result, &info);
    if (st != kVtOk) {
        PLAYER_LOG(PLAYER_LOG_ERROR, "DecompressWithNalUint Decode Failed, Err:[%d]", st);
        // The callback may have stored an image even though the call reports an error; its
        // reference is given up here.
        VtPixelBufferRelease(result);
        result = nullptr;
    }
    VtSampleBufferRelease(sample);
    VtBlockBufferRelease(block);
    return result;
}

// Walks the units of one access unit from the front, storing parameter sets, and stops at the
// first slice it can decode. Null is returned for errors but also for input that merely holds no
// picture, such as parameter sets alone. The data must be writable, since start codes are
// overwritten on the way.
VtPixelBuffer *HwDecodeFrame(u8 *pucData, i32 lLen, tagHwDecInfoS *pstHwDecInfo) {
    if (pucData == nullptr || lLen <= 0 || pstHwDecInfo == nullptr) {
        PLAYER_LOG(PLAYER_LOG_ERROR, "Create Decode Session Failed, Param Is NULL.");
        return nullptr;
    }
    i32 kind = pstHwDecInfo->enCodecKind;
    i32 offset = 0;
    for (;;) {
        tagNalUnitS nal = {0, 0, nullptr};
        if (HwFindNalUnit(pucData + offset, lLen - offset, kind, &nal) == 0 ||
            nal.pucNal == nullptr || nal.lLen == 0) {
            return nullptr;
        }
        i32 t = nal.lType;
        bool ok = true;
        // H.264 types 7 and 8 are SPS and PPS; H.265 types 32, 33 and 34 are VPS, SPS and PPS.
        if (kind == HW_CODEC_H264 && t == 7) {
            ok = StoreParamSet(&nal, &pstHwDecInfo->pucSps, &pstHwDecInfo->lSpsLen);
        } else if (kind == HW_CODEC_H264 && t == 8) {
            ok = StoreParamSet(&nal, &pstHwDecInfo->pucPps, &pstHwDecInfo->lPpsLen);
        } else if (kind == HW_CODEC_H265 && t == 32) {
            ok = StoreParamSet(&nal, &pstHwDecInfo->pucVps, &pstHwDecInfo->lVpsLen);
        } else if (kind == HW_CODEC_H265 && t == 33) {
            ok = StoreParamSet(&nal, &pstHwDecInfo->pucSps, &pstHwDecInfo->lSpsLen);
        } else if (kind == HW_CODEC_H265 && t == 34) {
            ok = StoreParamSet(&nal, &pstHwDecInfo->pucPps, &pstHwDecInfo->lPpsLen);
        } else if (IsIdr(kind, t)) {
            // The session is made here and not earlier because the parameter sets come before the
            // IDR picture. If it can't be made, the walk ends below, as a slice reaches to the end
            // of the data.
            if (Init_HwDecoder(pstHwDecInfo) == 0) {
                InfalteStartCodeWithNalunitData(&nal);
                return DecompressWithNalUint(&nal, pstHwDecInfo);
            }
        } else if (t == 1) {
            // Without a session no IDR picture has opened the stream yet, so this slice has
            // nothing to refer to and is skipped.
            if (pstHwDecInfo->hSession == nullptr) return nullptr;
            InfalteStartCodeWithNalunitData(&nal);
            return DecompressWithNalUint(&nal, pstHwDecInfo);
        }
        if (!ok) return nullptr;
        // pucNal points into the whole buffer, so the difference already includes the old offset:
        // a unit at 20 with lLen 8 moves it to 28. Units of other types, such as SEI, are passed
        // over this way.
        offset = static_cast<i32>(nal.pucNal - pucData) + nal.lLen;
        if (offset >= lLen) return nullptr;
    }
}

// Records the size of a decoded picture in the decoder info. The buffer is merely read; its
// reference stays with the caller.
u32 HwGetDecodeInfo(VtPixelBuffer *hPixelBuffer, tagHwDecInfoS *pstHwDecInfo) {
    if (hPixelBuffer == nullptr || pstHwDecInfo == nullptr) {
        PLAYER_LOG(PLAYER_LOG_ERROR, "HwGetDecodeInfo Failed, Param Is NULL!");
        return 2;
    }
    VtPixelBufferLockBaseAddress(hPixelBuffer, 0);
    pstHwDecInfo->ulOutWidth = static_cast<u32>(VtPixelBufferGetWidth(hPixelBuffer));
    pstHwDecInfo->ulOutHeight = static_cast<u32>(VtPixelBufferGetHeight(hPixelBuffer));
    VtPixelBufferUnlockBaseAddress(hPixelBuffer, 0);
    return 0;
}

// Drops everything gathered from the stream but leaves enCodecKind, so the same structure can be
// used again. This is also how new parameter sets get in, since StoreParamSet fills just empty
// slots.
void HwDestroyDecoder(tagHwDecInfoS *pstHwDecInfo) {
    if (pstHwDecInfo == nullptr) return;
    free(pstHwDecInfo->pucSps);
    free(pstHwDecInfo->pucPps);
    free(pstHwDecInfo->pucVps);
    pstHwDecInfo->pucSps = pstHwDecInfo->pucPps = pstHwDecInfo->pucVps = nullptr;
    pstHwDecInfo->lSpsLen = pstHwDecInfo->lPpsLen = pstHwDecInfo->lVpsLen = 0;
    VtPixelBufferRelease(pstHwDecInfo->hPixelBuffer);
    pstHwDecInfo->hPixelBuffer = nullptr;
    // The session is shut down before its reference is released, and the format description it was
    // created from goes last.
    if (pstHwDecInfo->hSession != nullptr) {
        VtSessionInvalidate(pstHwDecInfo->hSession);
        VtSessionRelease(pstHwDecInfo->hSession);
        pstHwDecInfo->hSession = nullptr;
    }
    VtFormatDescRelease(pstHwDecInfo->hFormatDesc);
    pstHwDecInfo->hFormatDesc = nullptr;
}
