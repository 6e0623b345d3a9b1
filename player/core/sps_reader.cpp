// Parameter-set reader for H.264 and H.265 access units.
#include "player/core/sps_reader.h"

#include <cstring>

namespace {

// Most bytes of an SPS that are looked at. A longer one is cut here, and reads past the cut give
// zeros.
constexpr u32 kSpsWorkSize = 200;

// ---------------------------------------------------------------- H.264

struct BitReader {
    const u8 *data;
    u32 bits;  // size in bits
    u32 pos;
};

// Bits come out most significant first. Past the end pos stays put and missing bits read as 0, so
// a cut set cannot lead to a read outside the buffer.
u32 ReadBits(BitReader &r, u32 n) {
    u32 v = 0;
    for (u32 i = 0; i < n; ++i) {
        u32 bit = 0;
        if (r.pos < r.bits) {
            bit = (r.data[r.pos >> 3] >> (7 - (r.pos & 7))) & 1u;
            ++r.pos;
        }
        v = (v << 1) | bit;
    }
    return v;
}

// Exp-Golomb code: count the zeros before the first 1, then read that many bits. For 00101 zeros
// is 2 and the rest is 01, so the value is 4 - 1 + 1 = 4. A run of 32 zeros gives 0xFFFFFFFF, and
// a read that starts at the end of the data gives 0.
u32 ReadUe(BitReader &r) {
    u32 zeros = 0;
    while (r.pos < r.bits && ReadBits(r, 1) == 0) {
        if (++zeros >= 32) return 0xFFFFFFFFu;
    }
    if (zeros == 0) return 0;
    u64 v = (1ull << zeros) - 1 + ReadBits(r, zeros);
    return v > 0xFFFFFFFFull ? 0xFFFFFFFFu : static_cast<u32>(v);
}

// Odd codes are positive, even ones zero or negative: 3 gives 2 and 4 gives -2. For the saturated
// code k + 1 wraps, so the result is 0.
i32 ReadSe(BitReader &r) {
    u32 k = ReadUe(r);
    if (k & 1u) return static_cast<i32>((k + 1) / 2);
    return -static_cast<i32>(k / 2);
}

// Drops emulation-prevention bytes in place; returns the usable length.
u32 Unescape(u8 *buf, u32 len) {
    u32 out = 0;
    u32 zeros = 0;
    for (u32 i = 0; i < len; ++i) {
        u8 b = buf[i];
        // An escaped set cannot contain 00 00 01, so this is a start code. Its two zeros are
        // already in the output, hence out - 2. Start codes of other unit types are copied like
        // data.
        if (zeros >= 2 && b == 1 && i + 1 < len) {
            u8 t = buf[i + 1] & 0x1F;
            if (t == 1 || t == 5) {
                // A slice follows: the parameter sets end before its start code.
                return out >= 2 ? out - 2 : 0;
            }
        }
        // The 3 in 00 00 03 01 was added by the encoder and is left out, giving 00 00 01. A 3
        // before a byte above 3, or at the very end, is kept.
        if (zeros >= 2 && b == 3 && i + 1 < len && buf[i + 1] <= 3) {
            zeros = 0;
            continue;
        }
        zeros = (b == 0) ? zeros + 1 : 0;
        buf[out++] = b;
    }
    return out;
}

// The values are not needed, but the list must be decoded to find where it ends: once next is 0
// the remaining entries take no bits.
void SkipScalingList(BitReader &r, u32 size) {
    u32 last = 8;
    u32 next = 8;
    for (u32 j = 0; j < size; ++j) {
        if (next != 0) {
            // A valid delta lies in -128..127; a corrupt one may be anything,
            // so the sum is taken wide and wrapped into 0..255 either way.
            const int64_t sum = static_cast<int64_t>(last) + ReadSe(r);
            next = static_cast<u32>(((sum % 256) + 256) % 256);
        }
        if (next != 0) last = next;
    }
}

u32 Clamp(u32 v, u32 lo, u32 hi) { return v < lo ? lo : (v > hi ? hi : v); }

// Walks the fields in coded order; those without use are read too, since the next field starts
// where they end. The returns of false come before info is written.
bool ReadH264Sps(const u8 *data, u32 len, tagH264SpsInfoS *info) {
    BitReader r = {data, len * 8, 0};
    u32 profile = ReadBits(r, 8);
    ReadBits(r, 8);
    ReadBits(r, 8);
    ReadUe(r);
    // 4:2:0 unless the high profiles say otherwise.
    u32 chroma = 1;
    u32 separate_planes = 0;
    // Other profiles do not code the chroma format, bit depths and scaling lists; reading them
    // there would shift the fields that follow.
    if (profile == 100 || profile == 110 || profile == 122 || profile == 244 || profile == 44 ||
        profile == 83 || profile == 86) {
        chroma = ReadUe(r);
        u32 lists = 8;
        if (chroma == 3) {
            separate_planes = ReadBits(r, 1);
            lists = 12;
        }
        ReadUe(r);
        ReadUe(r);
        ReadBits(r, 1);
        if (ReadBits(r, 1)) {
            for (u32 i = 0; i < lists; ++i) {
                if (ReadBits(r, 1)) SkipScalingList(r, i < 6 ? 16 : 64);
            }
        }
    }
    ReadUe(r);
    u32 poc = ReadUe(r);
    if (poc == 0) {
        ReadUe(r);
    } else if (poc == 1) {
        ReadBits(r, 1);
        ReadSe(r);
        ReadSe(r);
        u32 cycle = ReadUe(r);
        if (cycle > 255) return false;
        for (u32 i = 0; i < cycle; ++i) ReadSe(r);
    } else if (poc > 2) {
        return false;
    }
    u32 refs = ReadUe(r);
    ReadBits(r, 1);
    u32 wmbs = ReadUe(r);
    u32 hmap = ReadUe(r);
    u32 frame_mbs_only = ReadBits(r, 1);
    u64 hmbs;
    if (frame_mbs_only) {
        if (refs > 16) return false;
        hmbs = static_cast<u64>(hmap) + 1;
    } else {
        ReadBits(r, 1);
        if (refs > 32) return false;
        // Without frame_mbs_only a map unit covers two macroblock rows: hmap 33 gives (33 + 1) * 2
        // = 68 rows, or 1088 lines.
        hmbs = (static_cast<u64>(hmap) + 1) * 2;
    }
    // The saturated value is tested first because adding 1 would wrap it to 0. The limit of 541
    // macroblocks gives 8656, which fits the u16 fields.
    u32 w = Clamp(wmbs == 0xFFFFFFFFu ? 541 : wmbs + 1, 1, 541) * 16;
    u32 h = static_cast<u32>(hmbs > 541 ? 541 : (hmbs < 1 ? 1 : hmbs)) * 16;
    ReadBits(r, 1);
    info->bFrameCropping = ReadBits(r, 1);
    if (info->bFrameCropping) {
        for (u32 &c : info->aulCrop) c = ReadUe(r);
    }
    u16 rate = 0;
    if (ReadBits(r, 1)) {
        if (ReadBits(r, 1)) {
            if (ReadBits(r, 8) == 255) {
                ReadBits(r, 16);
                ReadBits(r, 16);
            }
        }
        if (ReadBits(r, 1)) ReadBits(r, 1);
        if (ReadBits(r, 1)) {
            ReadBits(r, 3);
            ReadBits(r, 1);
            if (ReadBits(r, 1)) ReadBits(r, 24);
        }
        if (ReadBits(r, 1)) {
            ReadUe(r);
            ReadUe(r);
        }
        if (ReadBits(r, 1)) {
            u32 units = (ReadBits(r, 16) << 16) | ReadBits(r, 16);
            u32 scale = (ReadBits(r, 16) << 16) | ReadBits(r, 16);
            // The time scale counts fields, two to a frame: 50 / (2 * 1) is 25. The division drops
            // fractions, so 60000 over 1001 gives 29. Zero units leave the rate at 0.
            if (units != 0) rate = static_cast<u16>(scale / (2ull * units));
        }
    }
    info->usWidth = static_cast<u16>(w);
    info->usHeight = static_cast<u16>(h);
    info->usFrameRate = rate;
    // Crop units: chroma samples per luma sample across and down (none for
    // monochrome or separately coded planes), doubled down for field coding.
    const bool has_chroma = chroma != 0 && separate_planes == 0;
    const u64 unit_x = has_chroma && chroma != 3 ? 2 : 1;
    // Field-coded 4:2:0 has units of 2 * 2 = 4 lines, so a bottom offset of 2 turns 1088 into
    // 1080.
    const u64 unit_y = (has_chroma && chroma == 1 ? 2 : 1) * (frame_mbs_only ? 1 : 2);
    const u64 crop_x =
        info->bFrameCropping ? unit_x * (static_cast<u64>(info->aulCrop[0]) + info->aulCrop[1]) : 0;
    const u64 crop_y =
        info->bFrameCropping ? unit_y * (static_cast<u64>(info->aulCrop[2]) + info->aulCrop[3]) : 0;
    // The crops are summed in 64 bits, so saturated offsets cannot wrap into a small one. A crop
    // as large as the picture fails too, as nothing would be left.
    const bool crop_fits = crop_x < w && crop_y < h;
    info->usDispWidth = static_cast<u16>(crop_fits ? w - crop_x : w);
    info->usDispHeight = static_cast<u16>(crop_fits ? h - crop_y : h);
    return true;
}

// ---------------------------------------------------------------- H.265

u32 NextByte(tagH265SpsInfoS *s) {
    // Drops emulation-prevention bytes while reading, without a copy. The zero run lives in s
    // because it must carry over from one call to the next. The end of the data reads as 0.
    for (;;) {
        if (s->ulPos >= s->ulSize) return 0;
        u32 b = s->pucData[s->ulPos++];
        if (s->ulZeroRun >= 2 && b == 3) {
            s->ulZeroRun = 0;
            continue;
        }
        s->ulZeroRun = (b == 0) ? s->ulZeroRun + 1 : 0;
        return b;
    }
}

// ulBitsLeft counts the unread low bits of ulCurByte; FindUnit sets it to 0, so the first read
// fetches a byte.
u32 HBits(tagH265SpsInfoS *s, u32 n) {
    u32 v = 0;
    for (u32 i = 0; i < n; ++i) {
        if (s->ulBitsLeft == 0) {
            s->ulCurByte = NextByte(s);
            s->ulBitsLeft = 8;
        }
        --s->ulBitsLeft;
        v = (v << 1) | ((s->ulCurByte >> s->ulBitsLeft) & 1u);
    }
    return v;
}

bool HAtEnd(const tagH265SpsInfoS *s) { return s->ulPos >= s->ulSize && s->ulBitsLeft == 0; }

u32 HUe(tagH265SpsInfoS *s) {
    u32 zeros = 0;
    while (!HAtEnd(s) && HBits(s, 1) == 0) {
        if (++zeros >= 32) return 0xFFFFFFFFu;
    }
    if (zeros == 0) return 0;
    u64 v = (1ull << zeros) - 1 + HBits(s, zeros);
    return v > 0xFFFFFFFFull ? 0xFFFFFFFFu : static_cast<u32>(v);
}

// Leaves the general profile and level in s; the call for the SPS replaces what the VPS gave. Both
// callers refuse m = 7, so m is at most 6.
void ProfileTierLevel(tagH265SpsInfoS *s, u32 m) {
    HBits(s, 2);
    HBits(s, 1);
    s->ulProfile = HBits(s, 5);
    HBits(s, 32);
    HBits(s, 4);
    HBits(s, 32);
    HBits(s, 12);
    s->ulLevel = HBits(s, 8);
    u32 prof[8] = {0};
    u32 lev[8] = {0};
    for (u32 i = 0; i < m; ++i) {
        prof[i] = HBits(s, 1);
        lev[i] = HBits(s, 1);
    }
    // With sub-layers present the flag pairs are padded to eight: m = 6 is followed by two unused
    // pairs.
    if (m > 0) {
        for (u32 i = m; i < 8; ++i) HBits(s, 2);
    }
    for (u32 i = 0; i < m; ++i) {
        if (prof[i]) {
            HBits(s, 8);
            HBits(s, 32);
            HBits(s, 4);
            HBits(s, 32);
            HBits(s, 12);
        }
        if (lev[i]) HBits(s, 8);
    }
}

// Points the reader after the NAL header of the first unit with this header
// byte; fails when a slice comes first.
bool FindUnit(const u8 *data, u32 len, u8 header, tagH265SpsInfoS *s) {
    for (u32 i = 0; i + 4 < len; ++i) {
        if (data[i] != 0 || data[i + 1] != 0 || data[i + 2] != 1) continue;
        u8 h = data[i + 3];
        // The unit type sits above the lowest bit: 0x26 >> 1 is 19, an IDR slice, and 0x02 >> 1 is
        // 1, a trailing picture.
        if (h == 0x02 || h == 0x26) return false;
        if (h == header) {
            u32 start = i + 5;
            if (start > len) start = len;
            // Points into the caller's buffer, also after the parse has returned. The size set
            // next reaches to the end of that buffer, not of the unit.
            s->pucData = data + start;
            s->ulSize = len - start;
            s->ulPos = 0;
            s->ulZeroRun = 0;
            s->ulCurByte = 0;
            s->ulBitsLeft = 0;
            return true;
        }
    }
    return false;
}

// The standard's largest number of layer sets.
constexpr u32 kMaxLayerSets = 1024;

}  // namespace

// Returns 0 in every case; the outcome is in pstInfo. One pass finds the SPS and the IDR slice in
// either order and stops when it has both.
u32 DSP_H264_PreParse(const u8 *pucData, u32 ulLen, tagH264SpsInfoS *pstInfo) {
    if (pstInfo == nullptr) return 0;
    pstInfo->ulStatus = 255;
    pstInfo->usWidth = 0;
    pstInfo->usHeight = 0;
    pstInfo->usDispWidth = 0;
    pstInfo->usDispHeight = 0;
    pstInfo->usFrameRate = 0;
    if (pucData == nullptr) return 0;
    // All ones, so that nothing before the data can pass for the zeros of a start code.
    u32 win = 0xFFFFFFFFu;
    bool size_read = false;
    bool idr = false;
    u8 work[kSpsWorkSize];
    for (u32 i = 0; i < ulLen; ++i) {
        if (size_read && idr) break;
        if ((win & 0xFFFFFFu) == 1u) {
            u32 type = pucData[i] & 0x1Fu;
            if (type == 7 && !size_read) {
                pstInfo->bSpsSeen = 1;
                u32 n = ulLen - (i + 1);
                if (n > kSpsWorkSize) n = kSpsWorkSize;
                memcpy(work, pucData + i + 1, n);
                n = Unescape(work, n);
                if (n > 0) {
                    // Parsed into a copy: a refused set leaves the size at 0, and a later SPS is
                    // still tried.
                    tagH264SpsInfoS tmp = *pstInfo;
                    if (ReadH264Sps(work, n, &tmp)) {
                        *pstInfo = tmp;
                    }
                }
                size_read = pstInfo->usWidth != 0 && pstInfo->usHeight != 0;
            } else if (type == 5) {
                idr = true;
                pstInfo->ulStatus = 0;
            }
        }
        win = (win << 8) | pucData[i];
    }
    if (pstInfo->usWidth != 0 && pstInfo->usHeight != 0) pstInfo->ulStatus = 0;
    return 0;
}

// Returns 1 when both the VPS and the SPS were accepted. After a 0 some fields may already have
// been overwritten, so none should be used.
u32 DSP_H265_PreParse(const u8 *pucData, u32 ulLen, tagH265SpsInfoS *pstInfo) {
    if (pstInfo == nullptr || pucData == nullptr || ulLen <= 19) return 0;
    tagH265SpsInfoS *s = pstInfo;
    if (!FindUnit(pucData, ulLen, 0x40, s)) return 0;
    HBits(s, 4);
    HBits(s, 2);
    HBits(s, 6);
    u32 sub = HBits(s, 3);
    if (sub == 7) return 0;
    HBits(s, 1);
    HBits(s, 16);
    ProfileTierLevel(s, sub);
    u32 ordering = HBits(s, 1);
    u32 buffering = 1;
    // When ordering is 0, values are coded for the last sub-layer alone. The largest is kept, and
    // at least 1.
    for (u32 i = ordering ? 0 : sub; i <= sub; ++i) {
        u32 b = HUe(s);
        if (b != 0xFFFFFFFFu && b > buffering) buffering = b;
        HUe(s);
        HUe(s);
    }
    u32 max_layer_id = HBits(s, 6);
    u32 layer_sets = HUe(s);
    // A damaged count must not turn into billions of reads.
    if (layer_sets >= kMaxLayerSets) return 0;
    for (u32 i = 1; i <= layer_sets; ++i) {
        for (u32 j = 0; j <= max_layer_id; ++j) HBits(s, 1);
    }
    u32 units = 0;
    u32 scale = 0;
    // The timing waits in locals and reaches pstInfo once the SPS has been accepted.
    if (HBits(s, 1)) {
        units = HBits(s, 32);
        scale = HBits(s, 32);
    }
    pstInfo->ulPicBuffering = buffering;
    // The search starts again at the front of the buffer, so the two sets may come in either
    // order.
    if (!FindUnit(pucData, ulLen, 0x42, s)) return 0;
    HBits(s, 4);
    u32 ssub = HBits(s, 3);
    if (ssub == 7) return 0;
    HBits(s, 1);
    ProfileTierLevel(s, ssub);
    if (HUe(s) >= 16) return 0;
    u32 chroma = HUe(s);
    if (chroma > 3) return 0;
    if (chroma == 3) HBits(s, 1);
    pstInfo->ulWidth = HUe(s);
    pstInfo->ulHeight = HUe(s);
    if (HBits(s, 1)) {
        // The window offsets are read but not applied: ulWidth and ulHeight are the coded size.
        for (int i = 0; i < 4; ++i) HUe(s);
    }
    u32 luma = HUe(s);
    u32 chroma_depth = HUe(s);
    if (luma != chroma_depth) return 0;
    pstInfo->ulUnitsInTick = units;
    pstInfo->ulTimeScale = scale;
    return 1;
}
