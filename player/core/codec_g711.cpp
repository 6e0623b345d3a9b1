// G.711 µ-law and A-law, coded here without a library.
#include <cstdint>
#include <cstring>

#include "player/core/codec_adapters.h"

namespace {

// Upper ends of the eight µ-law segments, for a magnitude on the 14-bit scale with the bias of 33
// already added. The bias makes the smallest value 33, so the top bit alone picks the segment.
const int16_t kSegEndU[8] = {0x3F, 0x7F, 0xFF, 0x1FF, 0x3FF, 0x7FF, 0xFFF, 0x1FFF};

int Segment(int v, const int16_t *table) {
    for (int i = 0; i < 8; ++i) {
        if (v <= table[i]) return i;
    }
    return 8;
}

// Worked example: sample 1000 becomes 250, and 283 with the bias. That lies in segment 3 (up to
// 0x1FF), the four bits below the leading one are 1, so 0x31 is inverted to 0xCE. UlawToLinear
// turns 0xCE back into 988.
u8 LinearToUlaw(int16_t sample) {
    int pcm = sample >> 2;
    int mask = 0xFF;
    if (pcm < 0) {
        pcm = -pcm;
        mask = 0x7F;
    }
    // The clipped maximum plus the bias is 8192, one past the last segment end, so full-scale
    // samples take the seg >= 8 exit: 0x80 for positive, 0x00 for negative.
    if (pcm > 8159) pcm = 8159;
    pcm += 33;
    int seg = Segment(pcm, kSegEndU);
    if (seg >= 8) return static_cast<u8>(0x7F ^ mask);
    int uval = (seg << 4) | ((pcm >> (seg + 1)) & 0xF);
    return static_cast<u8>(uval ^ mask);
}

int16_t AlawToLinear(u8 code);

// A-law by the nearest output level: a 13-bit sample takes the code whose
// decoded value lies nearest (the midpoints between neighbouring levels are
// the decision points), as the common encoders do, so that files made here
// equal theirs byte for byte.
struct AlawTable {
    // Indexed by the sample divided by 4, with zero at 8192; negative samples lie below it and
    // positive ones above.
    u8 code[8192 * 2];
    AlawTable() {
        const int mask = 0xD5;
        int j = 1;
        code[8192] = static_cast<u8>(mask);
        for (int i = 0; i < 127; ++i) {
            const int v1 = AlawToLinear(static_cast<u8>(i ^ mask));
            const int v2 = AlawToLinear(static_cast<u8>((i + 1) ^ mask));
            // Halving gives the midpoint of the two levels and a further division by 4 brings it
            // to table scale. For i = 0 the levels are 8 and 24, so v is 4 and entries 1 to 3 take
            // the first code.
            const int v = (v1 + v2 + 4) >> 3;
            for (; j < v; ++j) {
                code[8192 - j] = static_cast<u8>(i ^ (mask ^ 0x80));
                code[8192 + j] = static_cast<u8>(i ^ mask);
            }
        }
        // Everything beyond the last midpoint takes the outermost code, 127.
        for (; j < 8192; ++j) {
            code[8192 - j] = static_cast<u8>(127 ^ (mask ^ 0x80));
            code[8192 + j] = static_cast<u8>(127 ^ mask);
        }
        // The loops stop at j = 8191, which reaches down to entry 1; entry 0, for samples from
        // -32768 to -32765, needs its own value.
        code[0] = code[1];
    }
};

u8 LinearToAlaw(int16_t sample) {
    static const AlawTable table;
    return table.code[(sample + 32768) >> 2];
}

int16_t UlawToLinear(u8 code) {
    // µ-law codes are stored inverted; once turned back, a set top bit means negative, the
    // opposite of A-law below.
    int u = ~code & 0xFF;
    int t = ((u & 0xF) << 3) + 0x84;
    t <<= (u & 0x70) >> 4;
    return static_cast<int16_t>((u & 0x80) ? (0x84 - t) : (t - 0x84));
}

int16_t AlawToLinear(u8 code) {
    int a = code ^ 0x55;
    int t = (a & 0xF) << 4;
    int seg = (a & 0x70) >> 4;
    if (seg == 0) {
        t += 8;
    } else {
        // 0x100 restores the implied leading bit and 8 puts the result in the middle of its step.
        t += 0x108;
        t <<= seg - 1;
    }
    return static_cast<int16_t>((a & 0x80) ? t : -t);
}

}  // namespace

i32 G711Encoder(const int16_t *psPcm, i32 lLen, u8 *pucOut, i32 *plOutLen, i32 lLaw) {
    if (psPcm == nullptr || pucOut == nullptr || plOutLen == nullptr) return -1;
    if (lLaw != 0 && lLaw != 1) {
        *plOutLen = 0;
        return -2;
    }
    // lLen counts bytes of PCM, not samples: 320 bytes are 160 samples and give 160 codes. Zero is
    // accepted and gives an empty output.
    if (lLen < 0 || lLen % 160 != 0 || lLen > 1600) return -3;
    i32 n = lLen / 2;
    for (i32 i = 0; i < n; ++i) {
        pucOut[i] = lLaw == 1 ? LinearToUlaw(psPcm[i]) : LinearToAlaw(psPcm[i]);
    }
    *plOutLen = n;
    return 0;
}

i32 G711Decoder(const u8 *pucIn, i32 lLen, int16_t *psOut, i32 *plOutLen, i32 lLaw) {
    if (pucIn == nullptr || psOut == nullptr || plOutLen == nullptr) return -1;
    if (lLaw != 0 && lLaw != 1) {
        *plOutLen = 0;
        return -2;
    }
    // Here lLen counts codes, and the length reported back is in bytes: 160 codes give 320.
    if (lLen < 0) return -4;
    for (i32 i = 0; i < lLen; ++i) {
        psOut[i] = lLaw == 1 ? UlawToLinear(pucIn[i]) : AlawToLinear(pucIn[i]);
    }
    *plOutLen = 2 * lLen;
    return 0;
}

i32 G711_Encode(const u8 *pucIn, i32 lLen, u8 *pucOut, i32 *plOutLen, i32 lType) {
    if (pucIn == nullptr) return -1;
    // This must come before the copy, since 1600 bytes are exactly what the 800 samples below can
    // hold.
    if (lLen < 0 || lLen % 160 != 0 || lLen > 1600) return -3;
    // The bytes may sit at any address: samples are copied out first.
    int16_t samples[800];
    std::memcpy(samples, pucIn, static_cast<size_t>(lLen));
    return G711Encoder(samples, lLen, pucOut, plOutLen, lType);
}

i32 G711_Decode(const u8 *pucIn, i32 lLen, u8 *pucOut, i32 *plOutLen, i32 lType) {
    if (pucOut == nullptr) return -1;
    if (lLen < 0 || lLen > 1600) return -4;
    int16_t samples[1600];
    const i32 rc = G711Decoder(pucIn, lLen, samples, plOutLen, lType);
    // pucOut must have room for twice lLen bytes.
    if (rc == 0) std::memcpy(pucOut, samples, static_cast<size_t>(*plOutLen));
    return rc;
}
