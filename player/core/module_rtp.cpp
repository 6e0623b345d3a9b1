#include "player/core/module_rtp.h"

#include <cstdlib>
#include <cstring>

#include "player/core/codec.h"
#include "player/base/byte_reader.h"
#include "player/base/player_os.h"

namespace {

constexpr u8 kStartCode[4] = {0x00, 0x00, 0x00, 0x01};
constexpr u32 kJpegHeaderRoom = 1024;  // the rebuilt JPEG header is about 620 bytes

bool IsVideoCodec(u32 ulCodec) {
    return ulCodec == CODEC_H264 || ulCodec == CODEC_H265 || ulCodec == CODEC_JPEG;
}

RTP_LIMITS_S g_stLimits = RTP_DEFAULT_LIMITS;

const RTP_PROFILE_S &Profile(const RTP_STREAM_INFO_S *pstStream) {
    return pstStream->pstProfile != nullptr ? *pstStream->pstProfile : RTP_PLAYER_PROFILE;
}

u32 FrameLimit(const RTP_STREAM_INFO_S *pstStream, u32 ulLimit) {
    return pstStream->ulFrameBufSize < ulLimit ? pstStream->ulFrameBufSize : ulLimit;
}

u32 VideoFrameMax(const RTP_STREAM_INFO_S *pstStream) {
    const u32 ulOwn = Profile(pstStream).ulVideoFrameMax;
    return ulOwn != 0 ? ulOwn : g_stLimits.ulVideoFrameMax;
}

// Room check of a video frame, in 64-bit arithmetic so that no sum can wrap.
bool Fits(const RTP_STREAM_INFO_S *pstStream, size_t ulAdd) {
    return static_cast<u64>(pstStream->ulFrameLen) + ulAdd <=
           FrameLimit(pstStream, VideoFrameMax(pstStream));
}

void Append(RTP_STREAM_INFO_S *pstStream, const u8 *pucData, size_t ulLen) {
    if (ulLen > 0) {
        std::memcpy(pstStream->pcFrameBuf + pstStream->ulFrameLen, pucData, ulLen);
        pstStream->ulFrameLen += static_cast<u32>(ulLen);
    }
}

bool IsH264Slice(u8 ucType) { return ucType >= 1 && ucType <= 5; }
bool IsH265Slice(u8 ucType) { return ucType < 32; }

constexpr u8 kH264Filler = 12;
constexpr u8 kH265Filler = 38;

// JPEG Annex K tables in natural order and the zig-zag walk over them.
constexpr u8 kLumaQ[64] = {16, 11, 10, 16, 24,  40,  51,  61,  12, 12, 14, 19, 26,  58,  60,  55,
                           14, 13, 16, 24, 40,  57,  69,  56,  14, 17, 22, 29, 51,  87,  80,  62,
                           18, 22, 37, 56, 68,  109, 103, 77,  24, 35, 55, 64, 81,  104, 113, 92,
                           49, 64, 78, 87, 103, 121, 120, 101, 72, 92, 95, 98, 112, 100, 103, 99};
constexpr u8 kChromaQ[64] = {17, 18, 24, 47, 99, 99, 99, 99, 18, 21, 26, 66, 99, 99, 99, 99,
                             24, 26, 56, 99, 99, 99, 99, 99, 47, 66, 99, 99, 99, 99, 99, 99,
                             99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99,
                             99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99};
constexpr u8 kZigzag[64] = {0,  1,  8,  16, 9,  2,  3,  10, 17, 24, 32, 25, 18, 11, 4,  5,
                            12, 19, 26, 33, 40, 48, 41, 34, 27, 20, 13, 6,  7,  14, 21, 28,
                            35, 42, 49, 56, 57, 50, 43, 36, 29, 22, 15, 23, 30, 37, 44, 51,
                            58, 59, 52, 45, 38, 31, 39, 46, 53, 60, 61, 54, 47, 55, 62, 63};

constexpr u8 kLumDcCodelens[16] = {0, 1, 5, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0};
constexpr u8 kLumDcSymbols[12] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
constexpr u8 kLumAcCodelens[16] = {0, 2, 1, 3, 3, 2, 4, 3, 5, 5, 4, 4, 0, 0, 1, 0x7d};
constexpr u8 kLumAcSymbols[162] = {
    0x01, 0x02, 0x03, 0x00, 0x04, 0x11, 0x05, 0x12, 0x21, 0x31, 0x41, 0x06, 0x13, 0x51, 0x61,
    0x07, 0x22, 0x71, 0x14, 0x32, 0x81, 0x91, 0xa1, 0x08, 0x23, 0x42, 0xb1, 0xc1, 0x15, 0x52,
    0xd1, 0xf0, 0x24, 0x33, 0x62, 0x72, 0x82, 0x09, 0x0a, 0x16, 0x17, 0x18, 0x19, 0x1a, 0x25,
    0x26, 0x27, 0x28, 0x29, 0x2a, 0x34, 0x35, 0x36, 0x37, 0x38, 0x39, 0x3a, 0x43, 0x44, 0x45,
    0x46, 0x47, 0x48, 0x49, 0x4a, 0x53, 0x54, 0x55, 0x56, 0x57, 0x58, 0x59, 0x5a, 0x63, 0x64,
    0x65, 0x66, 0x67, 0x68, 0x69, 0x6a, 0x73, 0x74, 0x75, 0x76, 0x77, 0x78, 0x79, 0x7a, 0x83,
    0x84, 0x85, 0x86, 0x87, 0x88, 0x89, 0x8a, 0x92, 0x93, 0x94, 0x95, 0x96, 0x97, 0x98, 0x99,
    0x9a, 0xa2, 0xa3, 0xa4, 0xa5, 0xa6, 0xa7, 0xa8, 0xa9, 0xaa, 0xb2, 0xb3, 0xb4, 0xb5, 0xb6,
    0xb7, 0xb8, 0xb9, 0xba, 0xc2, 0xc3, 0xc4, 0xc5, 0xc6, 0xc7, 0xc8, 0xc9, 0xca, 0xd2, 0xd3,
    0xd4, 0xd5, 0xd6, 0xd7, 0xd8, 0xd9, 0xda, 0xe1, 0xe2, 0xe3, 0xe4, 0xe5, 0xe6, 0xe7, 0xe8,
    0xe9, 0xea, 0xf1, 0xf2, 0xf3, 0xf4, 0xf5, 0xf6, 0xf7, 0xf8, 0xf9, 0xfa};
constexpr u8 kChmDcCodelens[16] = {0, 3, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0};
constexpr u8 kChmDcSymbols[12] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
constexpr u8 kChmAcCodelens[16] = {0, 2, 1, 2, 4, 4, 3, 4, 7, 5, 4, 4, 0, 1, 2, 0x77};
constexpr u8 kChmAcSymbols[162] = {
    0x00, 0x01, 0x02, 0x03, 0x11, 0x04, 0x05, 0x21, 0x31, 0x06, 0x12, 0x41, 0x51, 0x07, 0x61,
    0x71, 0x13, 0x22, 0x32, 0x81, 0x08, 0x14, 0x42, 0x91, 0xa1, 0xb1, 0xc1, 0x09, 0x23, 0x33,
    0x52, 0xf0, 0x15, 0x62, 0x72, 0xd1, 0x0a, 0x16, 0x24, 0x34, 0xe1, 0x25, 0xf1, 0x17, 0x18,
    0x19, 0x1a, 0x26, 0x27, 0x28, 0x29, 0x2a, 0x35, 0x36, 0x37, 0x38, 0x39, 0x3a, 0x43, 0x44,
    0x45, 0x46, 0x47, 0x48, 0x49, 0x4a, 0x53, 0x54, 0x55, 0x56, 0x57, 0x58, 0x59, 0x5a, 0x63,
    0x64, 0x65, 0x66, 0x67, 0x68, 0x69, 0x6a, 0x73, 0x74, 0x75, 0x76, 0x77, 0x78, 0x79, 0x7a,
    0x82, 0x83, 0x84, 0x85, 0x86, 0x87, 0x88, 0x89, 0x8a, 0x92, 0x93, 0x94, 0x95, 0x96, 0x97,
    0x98, 0x99, 0x9a, 0xa2, 0xa3, 0xa4, 0xa5, 0xa6, 0xa7, 0xa8, 0xa9, 0xaa, 0xb2, 0xb3, 0xb4,
    0xb5, 0xb6, 0xb7, 0xb8, 0xb9, 0xba, 0xc2, 0xc3, 0xc4, 0xc5, 0xc6, 0xc7, 0xc8, 0xc9, 0xca,
    0xd2, 0xd3, 0xd4, 0xd5, 0xd6, 0xd7, 0xd8, 0xd9, 0xda, 0xe2, 0xe3, 0xe4, 0xe5, 0xe6, 0xe7,
    0xe8, 0xe9, 0xea, 0xf2, 0xf3, 0xf4, 0xf5, 0xf6, 0xf7, 0xf8, 0xf9, 0xfa};

constexpr u32 SumOf(const u8 (&aucLens)[16]) {
    u32 ulSum = 0;
    for (u8 ucLen : aucLens) {
        ulSum += ucLen;
    }
    return ulSum;
}
static_assert(SumOf(kLumDcCodelens) == sizeof(kLumDcSymbols));
static_assert(SumOf(kLumAcCodelens) == sizeof(kLumAcSymbols));
static_assert(SumOf(kChmDcCodelens) == sizeof(kChmDcSymbols));
static_assert(SumOf(kChmAcCodelens) == sizeof(kChmAcSymbols));

u8 *PutQuantHeader(u8 *p, const u8 *pucTable, u8 ucId) {
    *p++ = 0xFF;
    *p++ = 0xDB;
    *p++ = 0;
    *p++ = 67;
    *p++ = ucId;
    std::memcpy(p, pucTable, 64);
    return p + 64;
}

template <size_t N>
u8 *PutHuffmanHeader(u8 *p, const u8 (&aucLens)[16], const u8 (&aucSymbols)[N], u8 ucClass,
                     u8 ucId) {
    *p++ = 0xFF;
    *p++ = 0xC4;
    *p++ = 0;
    *p++ = static_cast<u8>(3 + 16 + N);
    *p++ = static_cast<u8>((ucClass << 4) | ucId);
    std::memcpy(p, aucLens, 16);
    p += 16;
    std::memcpy(p, aucSymbols, N);
    return p + N;
}

// Appends aggregated NAL units (16-bit size, unit; repeated) from pos on,
// each behind a start code. Filler units are left out. Returns 0, 1 when a
// size passes the packet, 2 on overflow; *pbSlice tells whether a slice came.
u32 AppendAggregated(const u8 *pucData, size_t ulLen, size_t ulPos, RTP_STREAM_INFO_S *pstStream,
                     bool bH265, bool *pbSlice, const char *pcOverflowFmt) {
    *pbSlice = false;
    const ByteReader stData(pucData, ulLen);
    while (ulLen - ulPos > 2) {
        u32 ulUnit = 0;
        if (!stData.Be16At(ulPos, &ulUnit)) {
            return 1;
        }
        const size_t ulSize = ulUnit;
        ulPos += 2;
        if (ulSize > ulLen - ulPos) {
            return 1;
        }
        if (ulSize == 0) {
            continue;
        }
        const u8 ucHead = pucData[ulPos];
        const u8 ucType = bH265 ? static_cast<u8>((ucHead >> 1) & 0x3F) : (ucHead & 0x1F);
        if (ucType == (bH265 ? kH265Filler : kH264Filler)) {
            ulPos += ulSize;
            continue;
        }
        if (!Fits(pstStream, 4 + ulSize)) {
            PLAYER_LOG(PLAYER_LOG_ERROR, pcOverflowFmt,
                       static_cast<int>(pstStream->ulFrameLen + 4 + ulSize));
            return 2;
        }
        Append(pstStream, kStartCode, 4);
        Append(pstStream, pucData + ulPos, ulSize);
        *pbSlice = *pbSlice || (bH265 ? IsH265Slice(ucType) : IsH264Slice(ucType));
        ulPos += ulSize;
    }
    return 0;
}

}  // namespace

const RTP_LIMITS_S &RTP_GetLimits() { return g_stLimits; }
void RTP_SetLimits(const RTP_LIMITS_S &stLimits) { g_stLimits = stLimits; }

bool RTP_LookupPayloadMap(u8 ucPayloadType, const PLAYER_PAYLOAD_ENTRY_S *pstMap, u32 *pulCodec) {
    if (pstMap == nullptr || pstMap[0].ulClockRate == 0) {
        return false;
    }
    for (int i = 0; i < 2; ++i) {
        if (pstMap[i].ulClockRate != 0 && pstMap[i].ucPayloadType == ucPayloadType) {
            *pulCodec = static_cast<u32>(pstMap[i].lCodec);
            return true;
        }
    }
    return false;
}

u32 RTP_PayloadToType(u8 ucPayloadType) {
    switch (ucPayloadType) {
        case 0: return CODEC_G711U;
        case 8: return CODEC_G711A;
        case 26: return CODEC_JPEG;
        case 50: return CODEC_IVA;
        case 104:
        case 120: return CODEC_AAC;
        case 108: return CODEC_H265;
        case 121: return CODEC_PCM;
        default: break;
    }
    if ((ucPayloadType >= 1 && ucPayloadType <= 7) || (ucPayloadType >= 9 && ucPayloadType <= 18)) {
        PLAYER_LOG(PLAYER_LOG_WARN, "Unknown Stream Type[%d].", ucPayloadType);
        return PLAYER_ERR_UNKNOWN_STREAM;
    }
    return CODEC_H264;
}

u32 RTP_ParseHeader(const u8 *pucData, u32 ulLen, RTP_PACKET_INFO_S *pstInfo,
                    RTP_STREAM_INFO_S *pstStream) {
    const size_t ulSize = ulLen;
    if (pucData == nullptr || ulSize < 12) {
        return PLAYER_ERR_FRAME_INCOMPLETE;
    }
    ByteReader stPacket(pucData, ulSize);
    size_t ulOff = 12 + 4 * static_cast<size_t>(pucData[0] & 0x0F);
    if ((pucData[0] & 0x10) != 0) {
        u32 ulProfile = 0;
        u32 ulExtWords = 0;
        if (!stPacket.Be16At(ulOff, &ulProfile) || !stPacket.Be16At(ulOff + 2, &ulExtWords)) {
            return PLAYER_ERR_FRAME_INCOMPLETE;
        }
        const size_t ulWords = ulExtWords;
        const size_t ulExt = ulOff + 4;
        if (ulExt + 4 * ulWords > ulSize) {
            return PLAYER_ERR_FRAME_INCOMPLETE;
        }
        const bool bPlayTime = ulProfile == 0xABAC || Profile(pstStream).bAnyExtensionProfile != 0;
        if (bPlayTime && ulWords >= 1) {
            pstStream->ulPlayTime = stPacket.Be32(ulExt);
            if (ulProfile == 0xABAC && ulWords >= 3 && (pucData[ulExt + 8] & 0x10) != 0) {
                pstStream->bPlayEnd = 1;
            }
        }
        ulOff = ulExt + 4 * ulWords;
    }
    pstInfo->ucPayloadOffset = ulOff;
    if (ulOff >= ulSize) {
        return PLAYER_ERR_FRAME_INCOMPLETE;
    }
    pstInfo->ucMarker = pucData[1] >> 7;
    const u32 ulCodec = pstInfo->ulPayloadKind;
    const u8 *pucPayload = pucData + ulOff;
    const size_t ulPayloadLen = ulSize - ulOff;

    // The sequence is checked before the payload is judged, so that a packet
    // refused for its content does not also look like a gap later.
    const u16 usSeq = static_cast<u16>(stPacket.Be16(2));
    pstInfo->usSeqNum = usSeq;
    if (ulCodec < 10) {
        const RTP_PROFILE_S &stProfile = Profile(pstStream);
        const bool bLossOnGap =
            IsVideoCodec(ulCodec) || (stProfile.bAudioGapIsLoss != 0 && ulCodec != CODEC_IVA);
        const u16 usPrev = pstStream->ausLastSeq[ulCodec];
        const bool bInOrder = usSeq == static_cast<u16>(usPrev + 1) || usPrev == 0 ||
                              (IsVideoCodec(ulCodec) && ulCodec != pstStream->ulLastKind &&
                               usSeq == static_cast<u16>(pstStream->usLastSeqNum + 1)) ||
                              (usPrev == 0xFFFF && usSeq == 0);
        if (bInOrder) {
            pstStream->ausLastSeq[ulCodec] = usSeq;
        } else if (pstStream->bStartAfresh != 0) {
            // The source dropped what lay between: this packet begins anew,
            // the frame the gap broke is forgotten.
            pstStream->ausLastSeq[ulCodec] = usSeq;
            pstStream->ulFrameLen = 0;
            pstStream->ulHeldLen = 0;
            pstStream->bUnitOpen = 0;
        } else if (bLossOnGap) {
            PLAYER_LOG(PLAYER_LOG_INFO, "Cur Num:%d, Pro Num:%d", usSeq, usPrev);
            pstStream->ausLastSeq[ulCodec] = usSeq;
            pstStream->ulFrameLen = 0;
            pstStream->ulLastKind = ulCodec;
            pstStream->usLastSeqNum = usSeq;
            return PLAYER_ERR_RTP_SEQ_GAP;
        }
        pstStream->ulLastKind = ulCodec;
        pstStream->usLastSeqNum = usSeq;
    }

    if (ulCodec == CODEC_H264) {
        const u8 ucType = pucPayload[0] & 0x1F;
        const bool bKnown = ucType == 1 || ucType == 5 || ucType == 6 || ucType == 7 ||
                            ucType == 8 || ucType == 9 || ucType == kH264Filler || ucType == 24 ||
                            ucType == 28;
        if (!bKnown || (ucType == 28 && ulPayloadLen < 2)) {
            PLAYER_LOG(PLAYER_LOG_DETAIL, "%02x %02x %02x %02x\t %02x %02x", pucData[0], pucData[1],
                       pucData[2], pucData[3], pucData[12], ulSize > 13 ? pucData[13] : 0);
            return PLAYER_ERR_FRAME_INCOMPLETE;
        }
    }

    pstInfo->ulTimeStamp = stPacket.Be32(4);

    if (ulCodec == CODEC_H264) {
        const u8 ucType = pucPayload[0] & 0x1F;
        if (ucType <= 23) {
            pstInfo->ucPackMode = 0;
            pstInfo->ucNalType = ucType;
            pstInfo->ucESOffset = ulOff + 1;
        } else if (ucType == 28) {
            const u8 ucFu = pucPayload[1];
            pstInfo->ucPackMode = 28;
            pstInfo->ucFuStart = ucFu >> 7;
            pstInfo->ucNalType = ucFu & 0x1F;
            pstInfo->ucFuEnd = static_cast<u8>((ucFu >> 6) & 1);
            pstInfo->ucNalHeader = static_cast<u8>((pucPayload[0] & 0xE0) | (ucFu & 0x1F));
            pstInfo->ucESOffset = ulOff + 2;
        } else {
            pstInfo->ucPackMode = 24;
            pstInfo->ucNalType = 5;
            pstInfo->ucESOffset = ulOff + 1;
        }
        if (pstInfo->ucNalType == 6 || pstInfo->ucNalType == 7 || pstInfo->ucNalType == 8) {
            pstInfo->ucMarker = 0;
        }
    } else if (ulCodec == CODEC_H265) {
        if (ulPayloadLen < 2) {
            return PLAYER_ERR_FRAME_INCOMPLETE;
        }
        const u8 ucType = (pucPayload[0] >> 1) & 0x3F;
        if (ucType == 49) {
            if (ulPayloadLen < 3) {
                return PLAYER_ERR_FRAME_INCOMPLETE;
            }
            const u8 ucFu = pucPayload[2];
            pstInfo->ucPackMode = 49;
            pstInfo->ucFuStart = ucFu >> 7;
            pstInfo->ucNalType = ucFu & 0x3F;
            pstInfo->ucFuEnd = static_cast<u8>((ucFu >> 6) & 1);
            const u8 ucHead0 = static_cast<u8>((pucPayload[0] & 0x81) | (pstInfo->ucNalType << 1));
            pstInfo->usH265NalHeader = static_cast<u16>((ucHead0 << 8) | pucPayload[1]);
            pstInfo->ucESOffset = ulOff + 3;
        } else {
            pstInfo->ucPackMode = ucType == 48 ? 48 : 0;
            pstInfo->ucNalType = ucType;
            pstInfo->ucESOffset = ulOff + 2;
        }
        const u8 ucNal = pstInfo->ucNalType;
        if (ucNal == 32 || ucNal == 33 || ucNal == 34 || ucNal == 39 || ucNal == 40) {
            pstInfo->ucMarker = 0;
        }
    } else if (ulCodec == CODEC_JPEG) {
        if (ulPayloadLen < 8) {
            return PLAYER_ERR_FRAME_INCOMPLETE;
        }
        ByteReader stJpeg(pucPayload, ulPayloadLen);
        pstInfo->ulJpegFragOffset = stJpeg.Be24(1);
        pstInfo->ulJpegType = pucPayload[4];
        pstInfo->ulJpegQ = pucPayload[5];
        pstInfo->usJpegWidth = static_cast<u16>(pucPayload[6] * 8);
        pstInfo->usJpegHeight = static_cast<u16>(pucPayload[7] * 8);
        pstInfo->ucESOffset = ulOff;
        size_t ulHdr = 8;
        if (pstInfo->ulJpegType >= 64 && pstInfo->ulJpegType <= 127) {
            if (ulPayloadLen < ulHdr + 4) {
                return PLAYER_ERR_FRAME_INCOMPLETE;
            }
            pstInfo->usJpegDri = static_cast<u16>(stJpeg.Be16(ulHdr));
            ulHdr += 4;
        }
        // Tables come in band for every Q from 128 on (255 included: that
        // Q only says they are repeated in every frame).
        if (pstInfo->ulJpegFragOffset == 0 && pstInfo->ulJpegQ >= 128) {
            if (ulPayloadLen < ulHdr + 4) {
                return PLAYER_ERR_FRAME_INCOMPLETE;
            }
            pstInfo->ulJpegQTableLen = stJpeg.Be16(ulHdr + 2);
            if (ulPayloadLen < ulHdr + 4 + pstInfo->ulJpegQTableLen) {
                return PLAYER_ERR_FRAME_INCOMPLETE;
            }
        }
    } else {
        pstInfo->ucESOffset = ulOff;
    }
    return PLAYER_OK;
}

u32 RTP_SpellFrameH264(const u8 *pucData, u32 ulLen, RTP_PACKET_INFO_S *pstInfo,
                       RTP_STREAM_INFO_S *pstStream) {
    const size_t ulSize = ulLen;
    if (pstInfo->ucPackMode == 0) {
        if (!Fits(pstStream, 4)) {
            PLAYER_LOG(PLAYER_LOG_ERROR, "RTP_SpellFrameH264 Failed, Frame Len Overflow[%d].",
                       static_cast<int>(pstStream->ulFrameLen + 4));
            return PLAYER_ERR_PARAM;
        }
        if (ulSize < pstInfo->ucPayloadOffset) {
            PLAYER_LOG(PLAYER_LOG_ERROR, "NALOffset[%d] > RTP PacketLen[%d].",
                       static_cast<int>(pstInfo->ucPayloadOffset), static_cast<int>(ulLen));
            return PLAYER_ERR_RTP_SEQ_GAP;
        }
        const size_t ulN = ulSize - pstInfo->ucPayloadOffset;
        if (!Fits(pstStream, 4 + ulN) || ulN == ulSize) {
            pstStream->ulLoseCount += 1;
            if (pstStream->ulLoseCount % 2000 == 1) {
                PLAYER_LOG(PLAYER_LOG_INFO, "PACKET LOSE Data, Count[%d].",
                           static_cast<int>(pstStream->ulLoseCount));
            }
            return PLAYER_ERR_RTP_SEQ_GAP;
        }
        Append(pstStream, kStartCode, 4);
        Append(pstStream, pucData + pstInfo->ucPayloadOffset, ulN);
        return PLAYER_OK;
    }
    if (pstInfo->ucPackMode == 24) {
        bool bSlice = false;
        const u32 ulRet =
            AppendAggregated(pucData, ulSize, pstInfo->ucESOffset, pstStream, false, &bSlice,
                             "RTP_SpellFrameH264 Failed, Frame Len Overflow[%d].");
        if (ulRet == 1) {
            PLAYER_LOG(PLAYER_LOG_ERROR, "RTP_SpellFrameH264 Failed, STAP_A Packet Len No Enough");
        }
        if (ulRet != PLAYER_OK) {
            return ulRet;
        }
        // Parameter sets sent ahead of a picture end nothing, whatever their
        // marker says; a packet that also carries a slice is judged normally.
        if (!bSlice && pstStream->ulFrameLen > 4 && (pstStream->pcFrameBuf[4] & 0x1F) == 7) {
            pstInfo->ucMarker = 0;
        }
        return PLAYER_OK;
    }
    if (pstInfo->ucPackMode == 28) {
        if (pstInfo->ucFuStart != 0) {
            if (!Fits(pstStream, 5)) {
                PLAYER_LOG(PLAYER_LOG_ERROR, "RTP_SpellFrameH264 Failed, Frame Len Overflow[%d].",
                           static_cast<int>(pstStream->ulFrameLen + 4));
                return PLAYER_ERR_PARAM;
            }
            Append(pstStream, kStartCode, 4);
            Append(pstStream, &pstInfo->ucNalHeader, 1);
        }
        const size_t ulN = ulSize - pstInfo->ucESOffset;
        if (pstStream->ulFrameLen == 0 || !Fits(pstStream, ulN) || ulN == ulSize) {
            pstStream->ulLoseCount += 1;
            if (pstStream->ulLoseCount % 20 == 1) {
                PLAYER_LOG(PLAYER_LOG_INFO, "PACKET LOSE Data, Count[%d].",
                           static_cast<int>(pstStream->ulLoseCount));
            }
            return PLAYER_ERR_RTP_SEQ_GAP;
        }
        Append(pstStream, pucData + pstInfo->ucESOffset, ulN);
        return PLAYER_OK;
    }
    PLAYER_LOG(PLAYER_LOG_WARN, "Unknown Nal Type");
    return PLAYER_ERR_UNKNOWN_STREAM;
}

u32 RTP_SpellFrameH265(const u8 *pucData, u32 ulLen, RTP_PACKET_INFO_S *pstInfo,
                       RTP_STREAM_INFO_S *pstStream) {
    const size_t ulSize = ulLen;
    if (pstInfo->ucPackMode == 0) {
        if (ulSize < pstInfo->ucPayloadOffset) {
            return 1;
        }
        const size_t ulN = ulSize - pstInfo->ucPayloadOffset;
        if (!Fits(pstStream, 4 + ulN)) {
            PLAYER_LOG(PLAYER_LOG_ERROR, "RTP_SpellFrameH265 Failed, Frame Len Overflow[%d].",
                       static_cast<int>(pstStream->ulFrameLen + 4 + ulN));
            return PLAYER_ERR_PARAM;
        }
        Append(pstStream, kStartCode, 4);
        Append(pstStream, pucData + pstInfo->ucPayloadOffset, ulN);
        return PLAYER_OK;
    }
    if (pstInfo->ucPackMode == 48) {
        bool bSlice = false;
        const u32 ulRet =
            AppendAggregated(pucData, ulSize, pstInfo->ucESOffset, pstStream, true, &bSlice,
                             "RTP_SpellFrameH265 Failed, Frame Len Overflow[%d].");
        if (ulRet == 1) {
            PLAYER_LOG(PLAYER_LOG_ERROR, "RTP_SpellFrameH265 Failed, AP Packet Len No Enough");
        }
        if (ulRet != PLAYER_OK) {
            return ulRet;
        }
        if (!bSlice) {
            pstInfo->ucMarker = 0;
        }
        return PLAYER_OK;
    }
    if (pstInfo->ucPackMode == 49) {
        if (pstInfo->ucFuStart != 0) {
            if (!Fits(pstStream, 6)) {
                PLAYER_LOG(PLAYER_LOG_ERROR, "RTP_SpellFrameH265 Failed, Frame Len Overflow[%d].",
                           static_cast<int>(pstStream->ulFrameLen + 4));
                return PLAYER_ERR_PARAM;
            }
            const u8 aucHead[2] = {static_cast<u8>(pstInfo->usH265NalHeader >> 8),
                                   static_cast<u8>(pstInfo->usH265NalHeader & 0xFF)};
            Append(pstStream, kStartCode, 4);
            Append(pstStream, aucHead, 2);
        }
        const size_t ulN = ulSize - pstInfo->ucESOffset;
        if (pstStream->ulFrameLen == 0 || !Fits(pstStream, ulN) || ulN == ulSize) {
            return PLAYER_ERR_RTP_SEQ_GAP;
        }
        Append(pstStream, pucData + pstInfo->ucESOffset, ulN);
        return PLAYER_OK;
    }
    PLAYER_LOG(PLAYER_LOG_WARN, "Unknown Nal Type");
    return PLAYER_ERR_UNKNOWN_STREAM;
}

void MakeTables(i32 lQ, u8 *pucLumaQ, u8 *pucChromaQ) {
    i32 lFactor = lQ;
    if (lQ < 1) {
        lFactor = 1;
    }
    if (lQ > 99) {
        lFactor = 99;
    }
    const i32 lScale = lQ < 50 ? 5000 / lFactor : 200 - lFactor * 2;
    for (int i = 0; i < 64; ++i) {
        i32 lLuma = (kLumaQ[kZigzag[i]] * lScale + 50) / 100;
        i32 lChroma = (kChromaQ[kZigzag[i]] * lScale + 50) / 100;
        lLuma = lLuma < 1 ? 1 : (lLuma > 255 ? 255 : lLuma);
        lChroma = lChroma < 1 ? 1 : (lChroma > 255 ? 255 : lChroma);
        pucLumaQ[i] = static_cast<u8>(lLuma);
        pucChromaQ[i] = static_cast<u8>(lChroma);
    }
}

i32 MakeHeaders(u8 *pucOut, u32 ulType, u32 ulWidth, u32 ulHeight, const u8 *pucLumaQ,
                const u8 *pucChromaQ, u32 ulDri) {
    if (pucOut == nullptr || pucLumaQ == nullptr || pucChromaQ == nullptr) {
        return 0;
    }
    static constexpr u8 kJfif[18] = {0xFF, 0xE0, 0x00, 0x10, 0x4A, 0x46, 0x49, 0x46, 0x00,
                                     0x01, 0x01, 0x00, 0x00, 0x01, 0x00, 0x01, 0x00, 0x00};
    u8 *p = pucOut;
    *p++ = 0xFF;
    *p++ = 0xD8;
    std::memcpy(p, kJfif, sizeof(kJfif));
    p += sizeof(kJfif);
    p = PutQuantHeader(p, pucLumaQ, 0);
    p = PutQuantHeader(p, pucChromaQ, 1);
    if (ulDri != 0) {
        *p++ = 0xFF;
        *p++ = 0xDD;
        *p++ = 0x00;
        *p++ = 0x04;
        *p++ = static_cast<u8>(ulDri >> 8);
        *p++ = static_cast<u8>(ulDri & 0xFF);
    }
    *p++ = 0xFF;
    *p++ = 0xC0;
    *p++ = 0;
    *p++ = 17;
    *p++ = 8;
    *p++ = static_cast<u8>(ulHeight >> 8);
    *p++ = static_cast<u8>(ulHeight & 0xFF);
    *p++ = static_cast<u8>(ulWidth >> 8);
    *p++ = static_cast<u8>(ulWidth & 0xFF);
    *p++ = 3;
    *p++ = 1;
    *p++ = ulType == 0 ? 0x21 : 0x22;
    *p++ = 0;
    *p++ = 2;
    *p++ = 0x11;
    *p++ = 1;
    *p++ = 3;
    *p++ = 0x11;
    *p++ = 1;
    p = PutHuffmanHeader(p, kLumDcCodelens, kLumDcSymbols, 0, 0);
    p = PutHuffmanHeader(p, kLumAcCodelens, kLumAcSymbols, 1, 0);
    p = PutHuffmanHeader(p, kChmDcCodelens, kChmDcSymbols, 0, 1);
    p = PutHuffmanHeader(p, kChmAcCodelens, kChmAcSymbols, 1, 1);
    static constexpr u8 kSos[14] = {0xFF, 0xDA, 0x00, 0x0C, 0x03, 0x01, 0x00,
                                    0x02, 0x11, 0x03, 0x11, 0x00, 0x3F, 0x00};
    std::memcpy(p, kSos, sizeof(kSos));
    p += sizeof(kSos);
    return static_cast<i32>(p - pucOut);
}

u32 RTP_SpellFrameJPEG(const u8 *pucData, u32 ulLen, RTP_PACKET_INFO_S *pstInfo,
                       RTP_STREAM_INFO_S *pstStream) {
    const size_t ulSize = ulLen;
    size_t ulScan = pstInfo->ucESOffset + 8;
    if (pstInfo->usJpegDri != 0) {
        ulScan += 4;
    }
    const bool bTableHeader = pstInfo->ulJpegFragOffset == 0 && pstInfo->ulJpegQ >= 128;
    const size_t ulTables = ulScan + 4;
    if (bTableHeader) {
        ulScan += 4 + pstInfo->ulJpegQTableLen;
    }
    if (ulScan > ulSize) {
        return 1;
    }
    if (pstInfo->ulJpegFragOffset == 0 && pstInfo->usJpegWidth != 0 && pstInfo->usJpegHeight != 0) {
        u8 aucLuma[64];
        u8 aucChroma[64];
        bool bTablesOk = true;
        if (bTableHeader) {
            // Two 8-bit tables (precision byte 0), luma first; a frame may
            // also refer to the tables sent earlier by giving none.
            if (pstInfo->ulJpegQTableLen >= 128 && pucData[ulTables - 3] == 0) {
                std::memcpy(pstStream->aucJpegQTables, pucData + ulTables, 128);
                pstStream->bJpegQTablesValid = 1;
            } else if (pstInfo->ulJpegQTableLen >= 64 && pucData[ulTables - 3] == 0) {
                // One table serves both luma and chroma.
                std::memcpy(pstStream->aucJpegQTables, pucData + ulTables, 64);
                std::memcpy(pstStream->aucJpegQTables + 64, pucData + ulTables, 64);
                pstStream->bJpegQTablesValid = 1;
            } else if (pstInfo->ulJpegQTableLen != 0 || pstStream->bJpegQTablesValid == 0) {
                bTablesOk = false;
            }
            std::memcpy(aucLuma, pstStream->aucJpegQTables, 64);
            std::memcpy(aucChroma, pstStream->aucJpegQTables + 64, 64);
        } else {
            MakeTables(static_cast<i32>(pstInfo->ulJpegQ) + 1, aucLuma, aucChroma);
        }
        const i32 lHeaderLen =
            bTablesOk && pstStream->ulFrameBufSize >= kJpegHeaderRoom
                ? MakeHeaders(pstStream->pcFrameBuf, pstInfo->ulJpegType, pstInfo->usJpegWidth,
                              pstInfo->usJpegHeight, aucLuma, aucChroma, pstInfo->usJpegDri)
                : 0;
        if (lHeaderLen <= 0) {
            PLAYER_LOG(PLAYER_LOG_ERROR, "RTP_SpellFrameJPEG Failed, MakeHeaders Failed");
            pstStream->ulFrameLen = 0;
            return 1;
        }
        pstStream->ulFrameLen = static_cast<u32>(lHeaderLen);
    } else if (pstStream->ulFrameLen == 0) {
        // The picture's first packet (and its header) is missing: scan data
        // alone would make no picture.
        pstStream->ulLoseCount += 1;
        return PLAYER_ERR_RTP_SEQ_GAP;
    }
    const size_t ulN = ulSize - ulScan;
    if (!Fits(pstStream, ulN)) {
        PLAYER_LOG(PLAYER_LOG_ERROR, "RTP_SpellFrameJPEG Failed, JPEG Len[%d] out of Buffer Size.",
                   static_cast<int>(pstStream->ulFrameLen + ulN));
        return PLAYER_ERR_PARAM;
    }
    Append(pstStream, pucData + ulScan, ulN);
    return PLAYER_OK;
}

namespace {

// The 7-byte ADTS header of one AAC access unit of ulAuLen bytes.
void PutAdtsHeader(const RTP_PACKET_INFO_S &stInfo, size_t ulAuLen, u8 *pucOut) {
    const u32 ulL = static_cast<u32>(ulAuLen + 7);
    const u8 ucObject = stInfo.aucAudioInfo[0];
    const u8 ucFreq = stInfo.aucAudioInfo[1];
    const u8 ucChannels = stInfo.aucAudioInfo[2];
    pucOut[0] = 0xFF;
    pucOut[1] = 0xF9;
    pucOut[2] = static_cast<u8>(((ucObject - 1) << 6) | (ucFreq << 2) | ((ucChannels >> 2) & 1));
    pucOut[3] = static_cast<u8>((ucChannels << 6) | (ulL >> 11));
    pucOut[4] = static_cast<u8>((ulL >> 3) & 0xFF);
    pucOut[5] = static_cast<u8>(((ulL & 7) << 5) | 0x1F);
    pucOut[6] = 0xFC;
}

// AAC comes as ADTS frames under the system's own payload number 120 and
// from anything that sends them so (they open with the 12-bit sync word),
// as one access unit behind one AU header under the system's own 104, else
// as RFC 3640 access units behind AU headers (MPEG4-GENERIC, whatever its
// dynamic payload number).
bool CarriesAuHeaders(const RTP_PACKET_INFO_S &stInfo, const u8 *pucPayload, size_t ulLen) {
    if (stInfo.ulPayloadKind != CODEC_AAC || stInfo.bLatm != 0 || stInfo.ucPayloadType == 120 ||
        stInfo.ucPayloadType == 104)
        return false;
    return !(ulLen >= 2 && pucPayload[0] == 0xFF && (pucPayload[1] & 0xF0) == 0xF0);
}

// The access units of an RFC 3640 payload in the AAC-hbr layout (16-bit AU
// headers: 13-bit size, 3-bit index or index delta), each made an ADTS
// frame of the frame under assembly. Every length is checked against the
// packet before it is used; a payload that does not add up is refused whole.
u32 AppendAccessUnits(const u8 *pucPayload, size_t ulLen, const RTP_PACKET_INFO_S &stInfo,
                      RTP_STREAM_INFO_S *pstStream) {
    ByteReader stData(pucPayload, ulLen);
    u32 ulHeaderBits = 0;
    if (!stData.Be16At(0, &ulHeaderBits) || ulHeaderBits == 0 || ulHeaderBits % 16 != 0) {
        PLAYER_LOG(PLAYER_LOG_WARN, "RTP AAC AU Headers Refused, Length[%d] Bits.",
                   static_cast<int>(ulHeaderBits));
        return PLAYER_ERR_PARAM;
    }
    const size_t ulHeaders = ulHeaderBits / 16;
    size_t ulAt = 2 + 2 * ulHeaders;  // the first access unit
    if (ulAt > ulLen) {
        PLAYER_LOG(PLAYER_LOG_WARN, "RTP AAC AU Headers Refused, %d Headers In [%d] Bytes.",
                   static_cast<int>(ulHeaders), static_cast<int>(ulLen));
        return PLAYER_ERR_PARAM;
    }
    size_t ulNeed = 0;
    for (size_t i = 0; i < ulHeaders; ++i) {
        ulNeed += 7 + (stData.Be16(2 + 2 * i) >> 3);
    }
    const size_t ulData = ulLen - ulAt;
    if (ulNeed - 7 * ulHeaders > ulData) {
        // A fragment of an access unit larger than one packet, or a broken one.
        PLAYER_LOG(PLAYER_LOG_WARN, "RTP AAC Access Units Refused, Sizes[%d] Over Data[%d].",
                   static_cast<int>(ulNeed - 7 * ulHeaders), static_cast<int>(ulData));
        return PLAYER_ERR_PARAM;
    }
    if (static_cast<u64>(pstStream->ulFrameLen) + ulNeed >= pstStream->ulFrameBufSize ||
        static_cast<u64>(pstStream->ulFrameLen) + ulNeed > g_stLimits.ulOtherFrameMax) {
        PLAYER_LOG(PLAYER_LOG_ERROR, "RTP_SpellFrameNotH264 Failed, Frame Len Overflow[%d].",
                   static_cast<int>(pstStream->ulFrameLen + ulNeed));
        return PLAYER_ERR_PARAM;
    }
    pstStream->ulFrameLen = 0;
    for (size_t i = 0; i < ulHeaders; ++i) {
        const size_t ulAu = stData.Be16(2 + 2 * i) >> 3;
        u8 aucAdts[7];
        PutAdtsHeader(stInfo, ulAu, aucAdts);
        Append(pstStream, aucAdts, sizeof(aucAdts));
        Append(pstStream, pucPayload + ulAt, ulAu);
        ulAt += ulAu;
    }
    return PLAYER_OK;
}

// A LATM audio mux element read bit by bit: in band, its StreamMuxConfig
// and the units after it are aligned to no byte.
struct LatmBits {
    const u8 *pucData;
    size_t ulBits;
    size_t ulAt = 0;
    size_t Left() const { return ulBits - ulAt; }
    bool Read(u32 ulCount, u32 *pulValue) {
        if (ulCount > 32 || Left() < ulCount) return false;
        u32 ulValue = 0;
        for (u32 i = 0; i < ulCount; ++i, ++ulAt)
            ulValue = (ulValue << 1) | ((pucData[ulAt >> 3] >> (7 - (ulAt & 7))) & 1u);
        *pulValue = ulValue;
        return true;
    }
    bool Skip(size_t ulCount) {
        if (Left() < ulCount) return false;
        ulAt += ulCount;
        return true;
    }
};

enum class LatmRead { kWhole, kShort, kBroken };

// A StreamMuxConfig sent in band (ISO 14496-3 1.7.3), taken only in the
// form the SDP's is taken (RM_ReadStreamMuxConfig): version 0, one program
// of one layer framed alike, an AAC object ADTS can name, units whose
// lengths the element gives (frame length type 0).
LatmRead ReadLatmConfig(LatmBits &stBits, RTP_STREAM_INFO_S *pstStream) {
    u32 ulVersion = 0, ulSame = 0, ulSubFrames = 0, ulPrograms = 0, ulLayers = 0;
    u32 ulObject = 0, ulRate = 0, ulChannels = 0, ulFlag = 0, ulCore = 0, ulExtension = 0;
    u32 ulLengthType = 0, ulOther = 0, ulCrc = 0;
    if (!stBits.Read(1, &ulVersion) || !stBits.Read(1, &ulSame) || !stBits.Read(6, &ulSubFrames) ||
        !stBits.Read(4, &ulPrograms) || !stBits.Read(3, &ulLayers) || !stBits.Read(5, &ulObject) ||
        !stBits.Read(4, &ulRate) || !stBits.Read(4, &ulChannels) || !stBits.Read(1, &ulFlag) ||
        !stBits.Read(1, &ulCore) || (ulCore != 0 && !stBits.Skip(14)) ||
        !stBits.Read(1, &ulExtension) || (ulExtension != 0 && !stBits.Skip(1)) ||
        !stBits.Read(3, &ulLengthType))
        return LatmRead::kShort;
    if (ulVersion != 0 || ulSame != 1 || ulPrograms != 0 || ulLayers != 0 || ulObject == 0 ||
        ulObject > 4 || ulRate > 12 || ulChannels == 0 || ulChannels > 7 || ulLengthType != 0) {
        PLAYER_LOG(PLAYER_LOG_WARN, "RTP LATM Config Refused, Object[%d] Layout Not Read.",
                   static_cast<int>(ulObject));
        return LatmRead::kBroken;
    }
    if (!stBits.Skip(8) || !stBits.Read(1, &ulOther)) return LatmRead::kShort;
    u32 ulOtherBits = 0;
    if (ulOther != 0) {
        u32 ulEscape = 1;
        for (int i = 0; ulEscape != 0; ++i) {
            u32 ulPart = 0;
            if (i == 3) return LatmRead::kBroken;  // more other data than any element holds
            if (!stBits.Read(1, &ulEscape) || !stBits.Read(8, &ulPart)) return LatmRead::kShort;
            ulOtherBits = (ulOtherBits << 8) + ulPart;
        }
    }
    if (!stBits.Read(1, &ulCrc) || (ulCrc != 0 && !stBits.Skip(8))) return LatmRead::kShort;
    pstStream->aucLatmAudio[0] = static_cast<u8>(ulObject);
    pstStream->aucLatmAudio[1] = static_cast<u8>(ulRate);
    pstStream->aucLatmAudio[2] = static_cast<u8>(ulChannels);
    pstStream->ucLatmSubFrames = static_cast<u8>(ulSubFrames);
    pstStream->ulLatmOtherBits = ulOtherBits;
    pstStream->bLatmConfig = 1;
    return LatmRead::kWhole;
}

// One access unit of `ulAu` bytes from the element, made an ADTS frame of
// the frame under assembly.
LatmRead TakeLatmUnit(LatmBits &stBits, size_t ulAu, const RTP_PACKET_INFO_S &stInfo,
                      RTP_STREAM_INFO_S *pstStream) {
    if (ulAu == 0 || ulAu + 7 > 0x1FFF) {
        PLAYER_LOG(PLAYER_LOG_WARN, "RTP LATM Refused, Unit[%d].", static_cast<int>(ulAu));
        return LatmRead::kBroken;
    }
    if (stBits.Left() / 8 < ulAu) return LatmRead::kShort;
    const u64 ulNeed = static_cast<u64>(pstStream->ulFrameLen) + 7 + ulAu;
    if (ulNeed >= pstStream->ulFrameBufSize || ulNeed > g_stLimits.ulOtherFrameMax) {
        PLAYER_LOG(PLAYER_LOG_ERROR, "RTP_SpellFrameNotH264 Failed, LATM Frame Len[%d].",
                   static_cast<int>(ulNeed));
        return LatmRead::kBroken;
    }
    u8 aucAdts[7];
    PutAdtsHeader(stInfo, ulAu, aucAdts);
    Append(pstStream, aucAdts, sizeof(aucAdts));
    if (stBits.ulAt % 8 == 0) {
        Append(pstStream, stBits.pucData + stBits.ulAt / 8, ulAu);
        stBits.ulAt += 8 * ulAu;
        return LatmRead::kWhole;
    }
    for (size_t i = 0; i < ulAu; ++i) {
        u32 ulByte = 0;
        stBits.Read(8, &ulByte);
        const u8 ucByte = static_cast<u8>(ulByte);
        Append(pstStream, &ucByte, 1);
    }
    return LatmRead::kWhole;
}

// A PayloadLengthInfo: bytes of 255 summed up to the first that is not.
LatmRead ReadLatmLength(LatmBits &stBits, size_t *pulAu) {
    *pulAu = 0;
    u32 ulByte = 0xFF;
    while (ulByte == 0xFF) {
        if (!stBits.Read(8, &ulByte)) return LatmRead::kShort;
        *pulAu += ulByte;
    }
    return LatmRead::kWhole;
}

// The audio mux elements of a LATM payload, every access unit made an ADTS
// frame of the frame under assembly. With the StreamMuxConfig in the SDP an
// element is its units, each behind its length; in band (bLatm 2) each
// element opens with the bit that says whether a config follows, and its
// units take the settings of the config last sent. Every length is checked
// against the data before it is used; kShort: the data end inside an element.
LatmRead ReadLatmElements(const u8 *pucData, size_t ulLen, const RTP_PACKET_INFO_S &stInfo,
                          RTP_STREAM_INFO_S *pstStream) {
    LatmBits stBits{pucData, 8 * ulLen};
    RTP_PACKET_INFO_S stUnit = stInfo;
    pstStream->ulFrameLen = 0;
    u32 ulUnits = 0;
    while (stBits.Left() >= 8) {
        size_t ulSubFrames = 1;
        if (stInfo.bLatm == 2) {
            u32 ulSameMux = 0;
            if (!stBits.Read(1, &ulSameMux)) return LatmRead::kShort;
            if (ulSameMux == 0) {
                const LatmRead eConfig = ReadLatmConfig(stBits, pstStream);
                if (eConfig != LatmRead::kWhole) return eConfig;
            } else if (pstStream->bLatmConfig == 0) {
                PLAYER_LOG(PLAYER_LOG_DETAIL, "RTP LATM Element Before Any Config, Dropped.");
                return LatmRead::kBroken;
            }
            std::memcpy(stUnit.aucAudioInfo, pstStream->aucLatmAudio, sizeof(stUnit.aucAudioInfo));
            ulSubFrames = static_cast<size_t>(pstStream->ucLatmSubFrames) + 1;
        }
        for (size_t i = 0; i < ulSubFrames; ++i) {
            size_t ulAu = 0;
            LatmRead eRead = ReadLatmLength(stBits, &ulAu);
            if (eRead == LatmRead::kWhole) eRead = TakeLatmUnit(stBits, ulAu, stUnit, pstStream);
            if (eRead != LatmRead::kWhole) return eRead;
            ++ulUnits;
        }
        if (stInfo.bLatm == 2) {
            if (!stBits.Skip(pstStream->ulLatmOtherBits)) return LatmRead::kShort;
            stBits.Skip((8 - stBits.ulAt % 8) % 8);  // the element ends on a byte
        }
    }
    if (stBits.Left() != 0 || ulUnits == 0) return LatmRead::kShort;
    return LatmRead::kWhole;
}

// A LATM payload (MP4A-LATM): its audio mux elements may be cut across
// packets, the marker set on the packet that ends one, so the payloads of
// one time stamp are gathered until they hold whole elements. A packet of
// another time stamp, or one out of sequence, drops what was gathered
// before it; a payload that cannot be read, or that the marker ends inside
// an element, is refused whole.
u32 AppendLatmUnits(const u8 *pucPayload, size_t ulLen, const RTP_PACKET_INFO_S &stInfo,
                    RTP_STREAM_INFO_S *pstStream) {
    if (pstStream->ulLatmLen != 0 &&
        (stInfo.ulTimeStamp != pstStream->ulLatmTimeStamp ||
         stInfo.usSeqNum != static_cast<u16>(pstStream->usLatmLastSeq + 1))) {
        PLAYER_LOG(PLAYER_LOG_WARN, "RTP LATM Element Of [%d] Bytes Lost Its End.",
                   static_cast<int>(pstStream->ulLatmLen));
        pstStream->ulLatmLen = 0;
    }
    if (ulLen > sizeof(pstStream->aucLatm) - pstStream->ulLatmLen) {
        PLAYER_LOG(PLAYER_LOG_WARN, "RTP LATM Refused, Element Over [%d] Bytes.",
                   static_cast<int>(sizeof(pstStream->aucLatm)));
        pstStream->ulLatmLen = 0;
        return PLAYER_ERR_PARAM;
    }
    std::memcpy(pstStream->aucLatm + pstStream->ulLatmLen, pucPayload, ulLen);
    pstStream->ulLatmLen += static_cast<u32>(ulLen);
    pstStream->ulLatmTimeStamp = stInfo.ulTimeStamp;
    pstStream->usLatmLastSeq = stInfo.usSeqNum;
    const LatmRead eRead =
        ReadLatmElements(pstStream->aucLatm, pstStream->ulLatmLen, stInfo, pstStream);
    if (eRead == LatmRead::kShort && stInfo.ucSentMarker == 0) {
        // The element goes on in the next packet.
        pstStream->ulFrameLen = 0;
        return PLAYER_ERR_FRAME_INCOMPLETE;
    }
    pstStream->ulLatmLen = 0;
    if (eRead != LatmRead::kWhole) {
        PLAYER_LOG(PLAYER_LOG_WARN, "RTP LATM Refused, Payload Does Not Add Up.");
        pstStream->ulFrameLen = 0;
        return PLAYER_ERR_PARAM;
    }
    return PLAYER_OK;
}

// L16 samples (big-endian, whole sample frames) behind the frame's header,
// in host order. A payload of no whole sample frame, a rate that cannot be
// one, or more than the frame buffer holds is refused.
u32 AppendL16Samples(const u8 *pucPayload, size_t ulLen, const RTP_PACKET_INFO_S &stInfo,
                     RTP_STREAM_INFO_S *pstStream) {
    const size_t ulFrame = 2 * static_cast<size_t>(stInfo.ucL16Channels);
    const u32 ulRate = stInfo.ulL16Rate;
    if (ulLen == 0 || ulLen % ulFrame != 0 || ulRate < 8000 || ulRate > 192000) {
        PLAYER_LOG(PLAYER_LOG_WARN, "RTP L16 Refused, Len[%d], Rate[%u], Channels[%d].",
                   static_cast<int>(ulLen), ulRate, static_cast<int>(stInfo.ucL16Channels));
        return PLAYER_ERR_PARAM;
    }
    const u64 ullNeed = RTP_L16_HEADER_LEN + static_cast<u64>(ulLen);
    if (ullNeed >= pstStream->ulFrameBufSize || ullNeed > g_stLimits.ulOtherFrameMax) {
        PLAYER_LOG(PLAYER_LOG_ERROR, "RTP_SpellFrameNotH264 Failed, L16 Frame Len[%d].",
                   static_cast<int>(ullNeed));
        return PLAYER_ERR_PARAM;
    }
    const u8 aucHead[RTP_L16_HEADER_LEN] = {'L',
                                            '1',
                                            '6',
                                            stInfo.ucL16Channels,
                                            static_cast<u8>(ulRate >> 24),
                                            static_cast<u8>(ulRate >> 16),
                                            static_cast<u8>(ulRate >> 8),
                                            static_cast<u8>(ulRate)};
    pstStream->ulFrameLen = 0;
    Append(pstStream, aucHead, sizeof(aucHead));
    u8 *pucOut = pstStream->pcFrameBuf + pstStream->ulFrameLen;
    for (size_t i = 0; i + 1 < ulLen; i += 2) {
        const int16_t sSample =
            static_cast<int16_t>((static_cast<u16>(pucPayload[i]) << 8) | pucPayload[i + 1]);
        std::memcpy(pucOut + i, &sSample, sizeof(sSample));
    }
    pstStream->ulFrameLen += static_cast<u32>(ulLen);
    return PLAYER_OK;
}

}  // namespace

u32 RTP_SpellFrameNotH264(const u8 *pucData, u32 ulLen, RTP_PACKET_INFO_S *pstInfo,
                          RTP_STREAM_INFO_S *pstStream) {
    const size_t ulSize = ulLen;
    size_t ulFrom = pstInfo->ucESOffset;
    const bool bAuHeader = pstInfo->ucPayloadType == 104;
    if (bAuHeader) {
        ulFrom += 4;
    }
    if (ulSize < ulFrom ||
        static_cast<u64>(pstStream->ulFrameLen) + (ulSize - ulFrom) > g_stLimits.ulOtherFrameMax) {
        PLAYER_LOG(PLAYER_LOG_ERROR,
                   "RTP_SpellFrameNotH264 Failed, ulLen[%d], pstRTPPacketInfo->ucESOffset[%d], "
                   "pstRTPStreamInfo->ulFrameLen(%d)",
                   static_cast<int>(ulLen), static_cast<int>(pstInfo->ucESOffset),
                   static_cast<int>(pstStream->ulFrameLen));
        pstStream->ulFrameLen = 0;
        return PLAYER_ERR_PARAM;
    }
    if (pstInfo->bLatm != 0) {
        return AppendLatmUnits(pucData + ulFrom, ulSize - ulFrom, *pstInfo, pstStream);
    }
    if (pstInfo->ucL16Channels != 0) {
        return AppendL16Samples(pucData + ulFrom, ulSize - ulFrom, *pstInfo, pstStream);
    }
    if (CarriesAuHeaders(*pstInfo, pucData + ulFrom, ulSize - ulFrom)) {
        return AppendAccessUnits(pucData + ulFrom, ulSize - ulFrom, *pstInfo, pstStream);
    }
    const size_t ulN = ulSize - ulFrom;
    const size_t ulAdts = bAuHeader ? 7 : 0;
    // The audio buffer always keeps one byte spare, as the frame limit is
    // one below its size.
    if (static_cast<u64>(pstStream->ulFrameLen) + ulAdts + ulN >= pstStream->ulFrameBufSize) {
        PLAYER_LOG(PLAYER_LOG_ERROR, "RTP_SpellFrameNotH264 Failed, Frame Len Overflow[%d].",
                   static_cast<int>(pstStream->ulFrameLen + ulAdts + ulN));
        return PLAYER_ERR_PARAM;
    }
    if (bAuHeader) {
        u8 aucAdts[7];
        PutAdtsHeader(*pstInfo, ulN, aucAdts);
        pstStream->ulFrameLen = 0;
        Append(pstStream, aucAdts, sizeof(aucAdts));
    }
    Append(pstStream, pucData + ulFrom, ulN);
    return PLAYER_OK;
}

u32 RTP_ParsePrivateInfo(const u8 *pucValue, u32 ulLen, RTP_PRIV_INFO_S *pstPriv) {
    // The record takes 8 + 396 bytes, so a value must hold that many.
    if (pucValue == nullptr || pstPriv == nullptr || ulLen < 8 + sizeof(pstPriv->aucData)) {
        return 1;
    }
    ByteReader stValue(pucValue, ulLen);
    for (int i = 0; i < 4; ++i) {
        pstPriv->ausValue[i] = static_cast<u16>(stValue.Be16(2 * static_cast<size_t>(i)));
    }
    std::memcpy(pstPriv->aucData, pucValue + 8, sizeof(pstPriv->aucData));
    return 0;
}

u32 RTP_CheckKeyFrame(u32 ulCodec, const u8 *pucFrame, u32 ulLen) {
    return RTP_CheckKeyFrameAs(RTP_PLAYER_PROFILE, ulCodec, pucFrame, ulLen);
}

u32 RTP_CheckKeyFrameAs(const RTP_PROFILE_S &stProfile, u32 ulCodec, const u8 *pucFrame,
                        u32 ulLen) {
    if (pucFrame == nullptr) {
        return 1;
    }
    size_t i = 0;
    while (i + 4 < ulLen) {
        if (pucFrame[i] != 0 || pucFrame[i + 1] != 0 || pucFrame[i + 2] != 0 ||
            pucFrame[i + 3] != 1) {
            ++i;
            continue;
        }
        const u8 ucHead = pucFrame[i + 4];
        if (ulCodec == CODEC_H264) {
            const u8 ucType = ucHead & 0x1F;
            if ((stProfile.ulH264ScanKeyMask & RtpTypeBit(ucType)) != 0) {
                return 0;
            }
            if (ucType == 1) {
                return 1;
            }
        } else if (ulCodec == CODEC_H265) {
            const u8 ucType = (ucHead >> 1) & 0x3F;
            if ((stProfile.ullH265KeyMask & RtpTypeBit(ucType)) != 0) {
                return 0;
            }
            if ((stProfile.ullH265NotKeyMask & RtpTypeBit(ucType)) != 0) {
                return 1;
            }
        } else {
            return 1;
        }
        i += 6;
    }
    return 1;
}

namespace {

// Records where an open fragmented unit began, so that a picture ended by a
// new timestamp leaves a half-received unit out.
void NoteFragment(const RTP_PACKET_INFO_S &stInfo, u32 ulLenBefore, u32 ulRet,
                  RTP_STREAM_INFO_S *pstStream) {
    if (ulRet != PLAYER_OK) {
        return;
    }
    const bool bFragment = stInfo.ucPackMode == 28 || stInfo.ucPackMode == 49;
    if (bFragment && stInfo.ucFuEnd == 0 && stInfo.ucFuStart != 0) {
        pstStream->bUnitOpen = 1;
        pstStream->ulUnitStart = ulLenBefore;
    } else if (!bFragment || stInfo.ucFuEnd != 0) {
        pstStream->bUnitOpen = 0;
    }
}

// Adds one parsed packet to its stream's frame; PLAYER_OK when the packet
// ends the frame.
u32 AssembleParsed(const u8 *pucData, u32 ulLen, RTP_PACKET_INFO_S &stInfo, u8 ucPt,
                   TQPLAYER_AUDIO_INFO_S *pstAudioInfo, RTP_STREAM_INFO_S *pstStream,
                   RTP_STREAM_INFO_S *pstAudioRtp) {
    const u32 ulCodec = stInfo.ulPayloadKind;
    // Filler data carry nothing: the packet is passed over and the frame
    // under assembly is kept (its marker still ends the frame).
    const bool bFiller =
        stInfo.ucPackMode == 0 && ((ulCodec == CODEC_H264 && stInfo.ucNalType == kH264Filler) ||
                                   (ulCodec == CODEC_H265 && stInfo.ucNalType == kH265Filler));
    u32 ulRet = PLAYER_OK;
    const u32 ulLenBefore = pstStream->ulFrameLen;
    if (bFiller) {
        if (stInfo.ucMarker == 0 || pstStream->ulFrameLen == 0) {
            return PLAYER_ERR_FRAME_INCOMPLETE;
        }
        stInfo.ucNalType = 1;
    } else if (ulCodec == CODEC_H264) {
        ulRet = RTP_SpellFrameH264(pucData, ulLen, &stInfo, pstStream);
        NoteFragment(stInfo, ulLenBefore, ulRet, pstStream);
        if (ulRet != PLAYER_OK && pstStream->ulLoseCount % 2000 == 1) {
            PLAYER_LOG(PLAYER_LOG_ERROR, "SpellFrame Failed, Count[%d].",
                       static_cast<int>(pstStream->ulLoseCount));
        }
    } else if (ulCodec == CODEC_H265) {
        ulRet = RTP_SpellFrameH265(pucData, ulLen, &stInfo, pstStream);
        NoteFragment(stInfo, ulLenBefore, ulRet, pstStream);
    } else if (ulCodec == CODEC_JPEG) {
        ulRet = RTP_SpellFrameJPEG(pucData, ulLen, &stInfo, pstStream);
    } else {
        const size_t ulEs = stInfo.ucESOffset;
        u32 ulValueLen = 0;
        if (ulCodec == CODEC_IVA && ulLen - ulEs >= 3 && pucData[ulEs] == 0x15 &&
            ByteReader(pucData, ulLen).Be16At(ulEs + 1, &ulValueLen)) {
            if (ulValueLen <= ulLen - ulEs - 3) {
                RTP_ParsePrivateInfo(pucData + ulEs + 3, static_cast<u32>(ulValueLen),
                                     &pstAudioRtp->stPrivInfo);
            }
        }
        if (ucPt == 120 && ulLen - ulEs >= 4 && pstAudioInfo != nullptr) {
            const u8 *pucAdts = pucData + ulEs;
            pstAudioInfo->ucObjectType = static_cast<u8>((pucAdts[2] >> 6) + 1);
            pstAudioInfo->ucSampleRateIndex = static_cast<u8>((pucAdts[2] >> 2) & 0x0F);
            pstAudioInfo->ucChannels = static_cast<u8>(((pucAdts[2] & 1) << 2) | (pucAdts[3] >> 6));
        }
        ulRet = RTP_SpellFrameNotH264(pucData, ulLen, &stInfo, pstStream);
        if (ulRet == PLAYER_OK && stInfo.bLatm == 2 && pstStream->bLatmConfig != 0 &&
            pstAudioInfo != nullptr) {
            // The recorder's AAC track takes the settings the camera sends.
            pstAudioInfo->ucObjectType = pstStream->aucLatmAudio[0];
            pstAudioInfo->ucSampleRateIndex = pstStream->aucLatmAudio[1];
            pstAudioInfo->ucChannels = pstStream->aucLatmAudio[2];
        }
    }
    if (ulRet != PLAYER_OK) {
        return ulRet;
    }
    // A fragment's end bit ends one NAL unit, which may be one slice of a
    // picture cut into several: only the marker ends the picture.
    if (stInfo.ucMarker != 1) {
        return PLAYER_ERR_FRAME_INCOMPLETE;
    }
    pstStream->ulTimeStamp = stInfo.ulTimeStamp;
    pstStream->ulPayloadKind = ulCodec;
    pstStream->bUnitOpen = 0;
    const RTP_PROFILE_S &stProfile = Profile(pstStream);
    if (ulCodec == CODEC_H264) {
        const u8 ucNal = stInfo.ucNalType;
        if (stInfo.ucPackMode == 24 || ucNal == 1 || ucNal == 9) {
            pstStream->ulFrameType = RTP_CheckKeyFrameAs(stProfile, ulCodec, pstStream->pcFrameBuf,
                                                         pstStream->ulFrameLen);
        } else {
            pstStream->ulFrameType = (ucNal == 5 || ucNal == 7 || ucNal == 8) ? 0 : 1;
        }
    } else if (ulCodec == CODEC_H265) {
        pstStream->ulFrameType =
            (stProfile.ullH265KeyMask & RtpTypeBit(stInfo.ucNalType)) != 0
                ? 0
                : RTP_CheckKeyFrameAs(stProfile, ulCodec, pstStream->pcFrameBuf,
                                      pstStream->ulFrameLen);
    } else if (ulCodec == CODEC_JPEG) {
        pstStream->ulFrameType = 0;
    } else {
        pstStream->ulFrameType = stProfile.ulOtherFrameKind;
    }
    return PLAYER_OK;
}

// Whether the Annex-B frame holds a slice (the assembler writes 4-byte start
// codes, and none can occur inside a unit).
bool HoldsSlice(u32 ulCodec, const u8 *pucFrame, u32 ulLen) {
    const size_t ulSize = ulLen;
    for (size_t i = 0; i + 4 < ulSize; ++i) {
        if (pucFrame[i] != 0 || pucFrame[i + 1] != 0 || pucFrame[i + 2] != 0 ||
            pucFrame[i + 3] != 1) {
            continue;
        }
        const u8 ucHead = pucFrame[i + 4];
        if (ulCodec == CODEC_H264 ? IsH264Slice(ucHead & 0x1F)
                                  : IsH265Slice(static_cast<u8>((ucHead >> 1) & 0x3F))) {
            return true;
        }
    }
    return false;
}

void Hold(const u8 *pucData, u32 ulLen, const RTP_PACKET_INFO_S &stInfo,
          RTP_STREAM_INFO_S *pstStream) {
    if (ulLen > sizeof(pstStream->aucHeldPacket)) {
        pstStream->ulLoseCount += 1;
        return;
    }
    std::memcpy(pstStream->aucHeldPacket, pucData, ulLen);
    pstStream->stHeldInfo = stInfo;
    pstStream->ulHeldLen = ulLen;
}

// A camera that never sets the marker (or whose marker packet was lost)
// still starts every picture with a new timestamp: the picture in the buffer
// ends there. Returns true when it was handed on; the new packet then waits
// in the stream for the next call, as the buffer now belongs to the taker.
bool EndByTimestamp(const u8 *pucData, u32 ulLen, const RTP_PACKET_INFO_S &stInfo,
                    RTP_STREAM_INFO_S *pstStream) {
    const u32 ulCodec = stInfo.ulPayloadKind;
    if ((ulCodec != CODEC_H264 && ulCodec != CODEC_H265) || pstStream->ulFrameLen == 0 ||
        stInfo.ulTimeStamp == pstStream->ulTimeStamp) {
        return false;
    }
    if (pstStream->bUnitOpen != 0 && pstStream->ulUnitStart < pstStream->ulFrameLen) {
        pstStream->ulFrameLen = pstStream->ulUnitStart;
    }
    pstStream->bUnitOpen = 0;
    if (!HoldsSlice(ulCodec, pstStream->pcFrameBuf, pstStream->ulFrameLen)) {
        // Parameter sets sent under a timestamp of their own belong to the
        // picture that follows.
        return false;
    }
    Hold(pucData, ulLen, stInfo, pstStream);
    pstStream->ulPayloadKind = ulCodec;
    pstStream->ulFrameType = RTP_CheckKeyFrameAs(Profile(pstStream), ulCodec, pstStream->pcFrameBuf,
                                                 pstStream->ulFrameLen);
    return true;
}

u32 DepacketiseOne(const u8 *pucData, u32 ulLen, const PLAYER_PAYLOAD_ENTRY_S *pstPayloadMap,
                   TQPLAYER_AUDIO_INFO_S *pstAudioInfo, RTP_STREAM_INFO_S *pstVideoRtp,
                   RTP_STREAM_INFO_S *pstAudioRtp) {
    if (pucData == nullptr || pstVideoRtp == nullptr || pstAudioRtp == nullptr ||
        pstVideoRtp->pcFrameBuf == nullptr || pstAudioRtp->pcFrameBuf == nullptr) {
        return PLAYER_ERR_PARAM;
    }
    if (ulLen < 12) {
        return PLAYER_ERR_FRAME_INCOMPLETE;
    }
    if ((pucData[0] & 0x20) != 0) {
        const u32 ulPad = pucData[ulLen - 1];
        PLAYER_LOG(PLAYER_LOG_DETAIL, "Find padding flag, Remove len:%d.", static_cast<int>(ulPad));
        if (ulPad < ulLen) {
            ulLen -= ulPad;
        }
    }
    const u8 ucPt = pucData[1] & 0x7F;
    u32 ulCodec = 0;
    if (!RTP_LookupPayloadMap(ucPt, pstPayloadMap, &ulCodec)) {
        ulCodec = RTP_PayloadToType(ucPt);
        if (ulCodec == PLAYER_ERR_UNKNOWN_STREAM) {
            return 1;
        }
    }
    RTP_PACKET_INFO_S stInfo;
    std::memset(&stInfo, 0, sizeof(stInfo));
    if (ulCodec == RTP_CODEC_AAC_LATM || ulCodec == RTP_CODEC_AAC_LATM_INBAND) {
        stInfo.bLatm = ulCodec == RTP_CODEC_AAC_LATM ? 1 : 2;
        ulCodec = CODEC_AAC;
    } else if (ulCodec == RTP_CODEC_L16_MONO || ulCodec == RTP_CODEC_L16_STEREO) {
        stInfo.ucL16Channels = ulCodec == RTP_CODEC_L16_STEREO ? 2 : 1;
        for (int i = 0; i < 2; ++i)
            if (pstPayloadMap[i].ucPayloadType == ucPt)
                stInfo.ulL16Rate = pstPayloadMap[i].ulClockRate;
        ulCodec = CODEC_PCM;
    }
    stInfo.ucPayloadType = ucPt;
    stInfo.ulPayloadKind = ulCodec;
    if (pstAudioInfo != nullptr &&
        (pstAudioInfo->ucObjectType != 0 || pstAudioInfo->ucSampleRateIndex != 0 ||
         pstAudioInfo->ucChannels != 0)) {
        stInfo.aucAudioInfo[0] = pstAudioInfo->ucObjectType;
        stInfo.aucAudioInfo[1] = pstAudioInfo->ucSampleRateIndex;
        stInfo.aucAudioInfo[2] = pstAudioInfo->ucChannels;
    }

    const bool bVideo = IsVideoCodec(ulCodec);
    RTP_STREAM_INFO_S *pstStream = bVideo ? pstVideoRtp : pstAudioRtp;
    const u32 ulHdrRet = RTP_ParseHeader(pucData, ulLen, &stInfo, pstStream);
    if (ulHdrRet != PLAYER_OK) {
        // A held packet belongs to the picture this loss breaks.
        pstStream->ulFrameLen = 0;
        pstStream->ulHeldLen = 0;
        return ulHdrRet;
    }
    if (bVideo) {
        if (pstStream->ulHeldLen != 0 && pstStream->ulHeldLen <= sizeof(pstStream->aucHeldPacket)) {
            RTP_PACKET_INFO_S stHeld = pstStream->stHeldInfo;
            const u32 ulHeldLen = pstStream->ulHeldLen;
            pstStream->ulHeldLen = 0;
            pstStream->ulTimeStamp = stHeld.ulTimeStamp;
            if (AssembleParsed(pstStream->aucHeldPacket, ulHeldLen, stHeld, stHeld.ucPayloadType,
                               pstAudioInfo, pstStream, pstAudioRtp) == PLAYER_OK) {
                // The held packet ended its picture by itself: this one waits.
                Hold(pucData, ulLen, stInfo, pstStream);
                return PLAYER_OK;
            }
        }
        if (Profile(pstStream).bNewStampDropsFrame != 0) {
            if (stInfo.ulTimeStamp != pstStream->ulTimeStamp) {
                pstStream->ulFrameLen = 0;
                pstStream->bUnitOpen = 0;
            }
        } else if (EndByTimestamp(pucData, ulLen, stInfo, pstStream)) {
            return PLAYER_OK;
        }
        pstStream->ulTimeStamp = stInfo.ulTimeStamp;
    } else if (ulCodec != CODEC_IVA) {
        // Every audio packet is a frame, but a LATM element the packet cuts
        // goes on in the next: the marker the sender set says where it ends.
        stInfo.ucSentMarker = stInfo.ucMarker;
        stInfo.ucMarker = 1;
        pstStream->ulTimeStamp = stInfo.ulTimeStamp;
        pstStream->ulFrameLen = 0;
    } else if (stInfo.ulTimeStamp != pstStream->ulTimeStamp) {
        pstStream->ulTimeStamp = stInfo.ulTimeStamp;
        pstStream->ulFrameLen = 0;
    }
    return AssembleParsed(pucData, ulLen, stInfo, ucPt, pstAudioInfo, pstStream, pstAudioRtp);
}

}  // namespace

void RTP_StartAfresh(RTP_STREAM_INFO_S *pstStream) { pstStream->bStartAfresh = 1; }

u32 RTP_ProcessPacket(const u8 *pucData, u32 ulLen, const PLAYER_PAYLOAD_ENTRY_S *pstPayloadMap,
                      TQPLAYER_AUDIO_INFO_S *pstAudioInfo, RTP_STREAM_INFO_S *pstVideoRtp,
                      RTP_STREAM_INFO_S *pstAudioRtp) {
    const u32 ulRet =
        DepacketiseOne(pucData, ulLen, pstPayloadMap, pstAudioInfo, pstVideoRtp, pstAudioRtp);
    if (ulRet == PLAYER_OK) {
        if (pstVideoRtp->ulFrameLen != 0 && pstVideoRtp->ulFrameType == 0) {
            pstVideoRtp->bStartAfresh = 0;
        }
        if (pstAudioRtp->ulFrameLen != 0) {
            pstAudioRtp->bStartAfresh = 0;
        }
    }
    return ulRet;
}

u32 RTP_IsFrameEndPacket(const u8 *pucData, u32 ulLen, const PLAYER_PAYLOAD_ENTRY_S *pstMap) {
    if (pucData == nullptr || ulLen < 2 || pucData[0] < 0x80 || pucData[0] > 0xBF ||
        (pucData[1] & 0x80) == 0) {
        return 0;
    }
    const u8 ucPt = pucData[1] & 0x7F;
    u32 ulCodec = 0;
    if (!RTP_LookupPayloadMap(ucPt, pstMap, &ulCodec)) {
        ulCodec = RTP_PayloadToType(ucPt);
    }
    return IsVideoCodec(ulCodec) ? 1 : 0;
}

u32 RTP_TypeToRtpPayload(u32 ulCodec, u8 *pucPayloadType) {
    u8 ucPt = 0;
    switch (ulCodec) {
        case CODEC_G711U: ucPt = 0; break;
        case CODEC_AAC: ucPt = 120; break;
        case CODEC_H264: ucPt = 105; break;
        case CODEC_JPEG: ucPt = 26; break;
        case CODEC_G711A: ucPt = 8; break;
        case CODEC_IVA: ucPt = 50; break;
        case CODEC_PCM: ucPt = 121; break;
        case CODEC_H265: ucPt = 108; break;
        default:
            PLAYER_LOG(PLAYER_LOG_ERROR, "RTP_TypeToRtpPayload Failed, Unknown Type[%d].",
                       static_cast<int>(ulCodec));
            return PLAYER_ERR_UNKNOWN_STREAM;
    }
    if (pucPayloadType != nullptr) {
        *pucPayloadType = ucPt;
    }
    return PLAYER_OK;
}

u32 RTP_IsVideoPayload(u8 ucPayloadType) {
    return (ucPayloadType == 26 || ucPayloadType == 105 || ucPayloadType == 108) ? 1 : 0;
}

void RTP_InitPackInfo(RTP_PACK_INFO_S *pstPack) {
    pstPack->pcData = nullptr;
    pstPack->ulDataLen = 0;
    pstPack->ulOffset = 0;
    pstPack->ulPayloadKind = CODEC_NONE;
    pstPack->usSeqNum = 0;
    pstPack->ulTimeStamp = 0;
    pstPack->ulSsrc = static_cast<u32>(std::rand()) * static_cast<u32>(std::rand());
}

void RTP_ResetPackInfo(RTP_PACK_INFO_S *pstPack) { std::memset(pstPack, 0, sizeof(*pstPack)); }

u32 RTP_MakeRtpData(RTP_PACK_INFO_S *pstPack, u8 *pucOut, u32 *pulLen) {
    if (pstPack == nullptr || pucOut == nullptr || pulLen == nullptr) {
        return PLAYER_ERR_PARAM;
    }
    const u32 ulRoom = *pulLen;
    const u32 ulMaxPayload = g_stLimits.ulSendPayloadMax;
    if (ulRoom < ulMaxPayload) {
        PLAYER_LOG(PLAYER_LOG_WARN, "RTP_MakeRtpData Warning, Buffer Len[%d] Little Than [%d].",
                   static_cast<int>(ulRoom), 1500);
    }
    u8 ucPt = 0;
    const u32 ulRet = RTP_TypeToRtpPayload(pstPack->ulPayloadKind, &ucPt);
    if (ulRet != PLAYER_OK) {
        PLAYER_LOG(PLAYER_LOG_ERROR,
                   "RTP_MakeRtpData Failed, RTP_TypeToRtpPayload Failed, Error:[0x%x].", ulRet);
        return ulRet;
    }
    if (RTP_IsVideoPayload(ucPt) == 1) {
        return PLAYER_ERR_NOT_SUPPORT;
    }
    const u32 ulRemain =
        pstPack->ulOffset < pstPack->ulDataLen ? pstPack->ulDataLen - pstPack->ulOffset : 0;
    const u32 ulTake = ulRemain > ulMaxPayload ? ulMaxPayload : ulRemain;
    // A buffer too small for the packet is refused rather than overrun.
    if (ulRoom < 12 + ulTake || (ulTake > 0 && pstPack->pcData == nullptr)) {
        return PLAYER_ERR_PARAM;
    }
    pucOut[0] = 0x80;
    pucOut[1] = 0x00;
    pucOut[2] = static_cast<u8>(pstPack->usSeqNum >> 8);
    pucOut[3] = static_cast<u8>(pstPack->usSeqNum & 0xFF);
    pstPack->usSeqNum = static_cast<u16>(pstPack->usSeqNum + 1);
    for (int i = 0; i < 4; ++i) {
        pucOut[4 + i] = static_cast<u8>(pstPack->ulTimeStamp >> (24 - 8 * i));
        pucOut[8 + i] = static_cast<u8>(pstPack->ulSsrc >> (24 - 8 * i));
    }
    if (ulTake > 0) {
        std::memcpy(pucOut + 12, pstPack->pcData + pstPack->ulOffset, ulTake);
    }
    pstPack->ulOffset += ulTake;
    *pulLen = 12 + ulTake;
    return ulRemain > ulMaxPayload ? PLAYER_ERR_RTP_MORE : PLAYER_OK;
}

void RTP_NameTrackSsrc(RTP_TRACK_SSRC_S *pstTracks, u32 ulTrack, u32 ulSsrc) {
    if (pstTracks == nullptr || ulTrack >= RTP_TRACK_MAX) return;
    pstTracks->aulSsrc[ulTrack] = ulSsrc;
    pstTracks->abKnown[ulTrack] = 1;
    pstTracks->abNamed[ulTrack] = 1;
    pstTracks->aullSeenMs[ulTrack] = 0;
}

namespace {

u32 TakeSsrc(RTP_TRACK_SSRC_S &st, u32 ulTrack, u32 ulSsrc, u64 ullNowMs) {
    st.aulSsrc[ulTrack] = ulSsrc;
    st.abKnown[ulTrack] = 1;
    st.aullSeenMs[ulTrack] = ullNowMs;
    return ulTrack;
}

// A named SSRC that has not been seen yet keeps its track: a stray sender
// that comes first does not take it.
bool GivesWay(const RTP_TRACK_SSRC_S &st, u32 ulTrack, u64 ullNowMs) {
    if (st.abNamed[ulTrack] != 0 && st.aullSeenMs[ulTrack] == 0) return false;
    return ullNowMs - st.aullSeenMs[ulTrack] >= RTP_SSRC_GIVE_WAY_MS;
}

}  // namespace

u32 RTP_TrackOfSsrc(RTP_TRACK_SSRC_S *pstTracks, u32 ulSsrc, u32 ulWhere, u32 ulByPayload,
                    u32 ulTracks, u64 ullNowMs) {
    if (ulTracks == 0 || ulTracks > RTP_TRACK_MAX) ulTracks = RTP_TRACK_MAX;
    RTP_TRACK_SSRC_S &st = *pstTracks;
    if (ulWhere != RTP_TRACK_UNTOLD) {
        if (ulWhere >= ulTracks) return RTP_TRACK_FOREIGN;
        if (st.abKnown[ulWhere] == 0 || st.aulSsrc[ulWhere] == ulSsrc ||
            GivesWay(st, ulWhere, ullNowMs))
            return TakeSsrc(st, ulWhere, ulSsrc, ullNowMs);
        return RTP_TRACK_FOREIGN;
    }
    bool bAllKnown = true;
    for (u32 t = 0; t < ulTracks; ++t) {
        if (st.abKnown[t] != 0 && st.aulSsrc[t] == ulSsrc) {
            st.aullSeenMs[t] = ullNowMs;
            return t;
        }
        bAllKnown = bAllKnown && st.abKnown[t] != 0;
    }
    if (ulByPayload < ulTracks) {
        if (st.abKnown[ulByPayload] == 0) return TakeSsrc(st, ulByPayload, ulSsrc, ullNowMs);
        for (u32 t = 0; t < ulTracks; ++t)
            if (st.abKnown[t] == 0) return TakeSsrc(st, t, ulSsrc, ullNowMs);
        if (GivesWay(st, ulByPayload, ullNowMs)) return TakeSsrc(st, ulByPayload, ulSsrc, ullNowMs);
    }
    return bAllKnown ? RTP_TRACK_FOREIGN : RTP_TRACK_UNTOLD;
}

u32 RTP_FindDataByNAL(u32 ulCodec, u32 ulNalType, const u8 *pucData, u32 ulLen, const u8 **ppucUnit,
                      u32 *pulUnitLen) {
    if (ulCodec != CODEC_H264 && ulCodec != CODEC_H265) {
        PLAYER_LOG(PLAYER_LOG_ERROR, "RTP_FindDataByNAL Failed, Unknown Payload Type[%d].",
                   static_cast<int>(ulCodec));
        return PLAYER_ERR_NOT_SUPPORT;
    }
    if (pucData == nullptr || ppucUnit == nullptr || pulUnitLen == nullptr) {
        return 1;
    }
    const size_t ulSize = ulLen;
    size_t i = 0;
    while (i + 3 < ulSize) {
        if (pucData[i] != 0 || pucData[i + 1] != 0 || pucData[i + 2] != 1) {
            ++i;
            continue;
        }
        const u8 ucHead = pucData[i + 3];
        const u32 ulType = ulCodec == CODEC_H264 ? (ucHead & 0x1F) : ((ucHead >> 1) & 0x3F);
        if (ulType == ulNalType) {
            const size_t ulStart = i + 4;
            size_t ulEnd = ulSize;
            for (size_t j = ulStart; j + 2 < ulSize; ++j) {
                if (pucData[j] == 0 && pucData[j + 1] == 0 && pucData[j + 2] == 1) {
                    ulEnd = j;
                    break;
                }
            }
            *ppucUnit = pucData + ulStart;
            *pulUnitLen = static_cast<u32>(ulEnd - ulStart);
            return 0;
        }
        if ((ulCodec == CODEC_H264 && ulType == 5) ||
            (ulCodec == CODEC_H265 && ulType >= 1 && ulType <= 21)) {
            return 1;
        }
        i += 4;
    }
    return 1;
}
