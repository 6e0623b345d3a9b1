// RTP JPEG frames: the JPEG header each frame is rebuilt with (its
// quantisation tables from the Q factor, the standard Huffman tables)
// and the frame gathered from its fragments.
#include "player/core/module_rtp.h"

#include <cstdlib>
#include <cstring>

#include "player/core/codec.h"
#include "player/base/byte_reader.h"
#include "player/base/player_os.h"
#include "player/core/module_rtp_shared.h"

namespace {

constexpr u32 kJpegHeaderRoom = 1024;  // the rebuilt JPEG header is about 620 bytes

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

}  // namespace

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
