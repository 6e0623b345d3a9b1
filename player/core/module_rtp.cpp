// The RTP depacketiser's core: the header and its extensions, the payload
// map, the H.264 and H.265 frame assembly, the key-frame checks, the
// packet-by-packet assembly of a stream's frames, the packer and the
// SSRC-to-track table. The JPEG frames are rebuilt in module_rtp_jpeg.cpp,
// the audio payloads read in module_rtp_audio.cpp; what they share is in
// module_rtp_shared.h.
#include "player/core/module_rtp.h"

#include <cstdlib>
#include <cstring>

#include "player/core/codec.h"
#include "player/base/byte_reader.h"
#include "player/base/player_os.h"
#include "player/core/module_rtp_shared.h"

namespace {

// The four-byte form matters beyond the output: RTP_CheckKeyFrameAs and HoldsSlice look for
// exactly these four bytes when they walk a finished frame, so a shorter start code written here
// would hide the unit behind it from both.
constexpr u8 kStartCode[4] = {0x00, 0x00, 0x00, 0x01};

// Decides more than a name: DepacketiseOne picks the video or the audio stream state by it, and
// RTP_ParseHeader treats a sequence gap in these codecs as a loss whatever the profile says.
bool IsVideoCodec(u32 ulCodec) {
    return ulCodec == CODEC_H264 || ulCodec == CODEC_H265 || ulCodec == CODEC_JPEG;
}

// Types 1 to 5 are the coded slices and slice partitions; parameter sets, SEI, delimiters and
// filler lie above them.
bool IsH264Slice(u8 ucType) { return ucType >= 1 && ucType <= 5; }
// In H.265 the types below 32 are the coded picture data, and parameter sets start at 32. The
// argument must already be the six-bit type, not the raw header byte.
bool IsH265Slice(u8 ucType) { return ucType < 32; }

constexpr u8 kH264Filler = 12;
constexpr u8 kH265Filler = 38;

// Appends aggregated NAL units (16-bit size, unit; repeated) from pos on,
// each behind a start code. Filler units are left out. Returns 0, 1 when a
// size passes the packet, 2 on overflow; *pbSlice tells whether a slice came.
u32 AppendAggregated(const u8 *pucData, size_t ulLen, size_t ulPos, RTP_STREAM_INFO_S *pstStream,
                     bool bH265, bool *pbSlice, const char *pcOverflowFmt) {
    *pbSlice = false;
    // ulPos must not exceed ulLen on entry, because the loop condition subtracts them unsigned.
    // RTP_ParseHeader ensures this by checking the payload length before it sets ucESOffset.
    const ByteReader stData(pucData, ulLen);
    // One or two bytes left over cannot hold a size and a unit, so they are ignored. With ulLen 20
    // and ulPos 13, seven bytes remain: a size of 5 moves ulPos to 15, the unit just fits, and
    // ulPos ends at 20.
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
        // An empty unit has no header byte to read. ulPos has already moved past its size field,
        // so the loop still advances.
        if (ulSize == 0) {
            continue;
        }
        const u8 ucHead = pucData[ulPos];
        // H.264 keeps the type in the low five bits (0x67 gives 7), H.265 in the six bits below
        // the top one (0x42 gives 33).
        const u8 ucType = bH265 ? static_cast<u8>((ucHead >> 1) & 0x3F) : (ucHead & 0x1F);
        if (ucType == (bH265 ? kH265Filler : kH264Filler)) {
            ulPos += ulSize;
            continue;
        }
        // The start code and the unit are checked as one amount, so a unit that does not fit
        // leaves no lone start code behind.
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

// This is a reference to the shared limits, not a snapshot: a later RTP_SetLimits shows through
// it. RTP_MakeRtpData reads the limits afresh on each call, so a change takes effect with the next
// packet made.
const RTP_LIMITS_S &RTP_GetLimits() { return g_stLimits; }
void RTP_SetLimits(const RTP_LIMITS_S &stLimits) { g_stLimits = stLimits; }

// The map must have two entries. A clock rate of 0 marks an entry as empty, and an empty first
// entry makes the whole map count as absent, even if the second is filled. On false *pulCodec is
// left as it was.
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

// The fallback for numbers the payload map does not name. The result is either a codec or
// PLAYER_ERR_UNKNOWN_STREAM in the same u32, so a caller that needs to tell them apart must
// compare with the error first.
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
    // The remaining numbers from 1 to 18 are refused (8 was answered above), while any other
    // number not listed is taken as H.264. So 96 and 105 both give CODEC_H264, but 3 gives the
    // error.
    if ((ucPayloadType >= 1 && ucPayloadType <= 7) || (ucPayloadType >= 9 && ucPayloadType <= 18)) {
        PLAYER_LOG(PLAYER_LOG_WARN, "Unknown Stream Type[%d].", ucPayloadType);
        return PLAYER_ERR_UNKNOWN_STREAM;
    }
    return CODEC_H264;
}

// pstInfo must arrive zeroed with ulPayloadKind already set, since the codec branches are chosen
// by it. The call also changes the stream: it stores the play time and the sequence state, and on
// a gap it empties the frame buffer. It must therefore run once per received packet, in order of
// arrival.
u32 RTP_ParseHeader(const u8 *pucData, u32 ulLen, RTP_PACKET_INFO_S *pstInfo,
                    RTP_STREAM_INFO_S *pstStream) {
    const size_t ulSize = ulLen;
    if (pucData == nullptr || ulSize < 12) {
        return PLAYER_ERR_FRAME_INCOMPLETE;
    }
    ByteReader stPacket(pucData, ulSize);
    // The low four bits of the first byte count the 4-byte contributing sources behind the fixed
    // header: 0x82 means two of them, so the offset becomes 12 + 8 = 20.
    size_t ulOff = 12 + 4 * static_cast<size_t>(pucData[0] & 0x0F);
    if ((pucData[0] & 0x10) != 0) {
        u32 ulProfile = 0;
        u32 ulExtWords = 0;
        // The extension opens with a 16-bit profile and a 16-bit length in 32-bit words that
        // leaves out these four bytes. With no contributing sources and a length of 3, the data
        // start at 16 and the payload at 28.
        if (!stPacket.Be16At(ulOff, &ulProfile) || !stPacket.Be16At(ulOff + 2, &ulExtWords)) {
            return PLAYER_ERR_FRAME_INCOMPLETE;
        }
        const size_t ulWords = ulExtWords;
        const size_t ulExt = ulOff + 4;
        if (ulExt + 4 * ulWords > ulSize) {
            return PLAYER_ERR_FRAME_INCOMPLETE;
        }
        // With profile value 0xABAC the first word is taken as the play time; other profile values
        // count only if the stream's own profile allows it. The end flag sits in the third word,
        // so it needs at least three words. Both are stored before the sequence check, so a packet
        // refused further down has still updated them.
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
    // From here on at least one payload byte exists, which is what lets the codec branches read
    // pucPayload[0] without another check.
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
    // The bound keeps ulCodec within 0 to 9 before it is used as an index into ausLastSeq.
    if (ulCodec < 10) {
        const RTP_PROFILE_S &stProfile = Profile(pstStream);
        // A gap in video breaks a picture. For audio the profile decides, and CODEC_IVA is let
        // through in either case.
        const bool bLossOnGap =
            IsVideoCodec(ulCodec) || (stProfile.bAudioGapIsLoss != 0 && ulCodec != CODEC_IVA);
        const u16 usPrev = pstStream->ausLastSeq[ulCodec];
        // The cast makes the count wrap, so 0 follows 65535. A stored 0 stands for no packet yet
        // and accepts whatever comes. When the stream switches between video codecs, the number
        // kept for the new codec is stale, so the number of the stream's last packet is compared
        // instead.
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
            // The held packet and the open unit go along with the frame, as they belong to the
            // picture before the jump. The packet itself is then parsed as usual. bStartAfresh
            // stays set here; RTP_ProcessPacket clears it once a frame has come through, so
            // several jumps in a row are tolerated.
            pstStream->ulFrameLen = 0;
            pstStream->ulHeldLen = 0;
            pstStream->bUnitOpen = 0;
        } else if (bLossOnGap) {
            PLAYER_LOG(PLAYER_LOG_INFO, "Cur Num:%d, Pro Num:%d", usSeq, usPrev);
            // The new number is stored even though the packet is refused, so that one gap is
            // reported once. If 10 is followed by 13, packet 13 is refused, but 14 then counts as
            // in order.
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
        // Of the packet types that are not plain units, 24 (several units in one packet) and 28 (a
        // fragment) are handled; the rest are refused here. A fragment needs its second header
        // byte, hence the length check.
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
        // For a whole unit ucESOffset points behind the header byte, but RTP_SpellFrameH264 copies
        // from ucPayloadOffset in this mode, so the unit keeps its header.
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
            // The unit's own header is not sent with fragments. It is put together from the top
            // three bits of the first byte and the type in the second: 0x7C 0x85 is a first
            // fragment of type 5 and gives 0x65.
            pstInfo->ucNalHeader = static_cast<u8>((pucPayload[0] & 0xE0) | (ucFu & 0x1F));
            pstInfo->ucESOffset = ulOff + 2;
        } else {
            pstInfo->ucPackMode = 24;
            pstInfo->ucNalType = 5;
            pstInfo->ucESOffset = ulOff + 1;
        }
        // SEI and parameter sets come ahead of the picture data. If their marker were kept,
        // AssembleParsed would end the frame before its slices arrive.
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
            // The first header byte keeps its top and lowest bits and takes the type from the
            // fragment header, while the second byte is copied. 0x62 0x01 0x93 is a first fragment
            // of type 19: 19 shifted left is 0x26, so the header becomes 0x2601.
            const u8 ucHead0 = static_cast<u8>((pucPayload[0] & 0x81) | (pstInfo->ucNalType << 1));
            pstInfo->usH265NalHeader = static_cast<u16>((ucHead0 << 8) | pucPayload[1]);
            pstInfo->ucESOffset = ulOff + 3;
        } else {
            pstInfo->ucPackMode = ucType == 48 ? 48 : 0;
            pstInfo->ucNalType = ucType;
            pstInfo->ucESOffset = ulOff + 2;
        }
        const u8 ucNal = pstInfo->ucNalType;
        // The parameter sets (32 to 34) and the SEI units (39 and 40) do not end a picture, for
        // the same reason as in H.264.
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
        // Sizes are sent in units of eight pixels: 240 stands for 1920. One byte allows 2040 at
        // most.
        pstInfo->usJpegWidth = static_cast<u16>(pucPayload[6] * 8);
        pstInfo->usJpegHeight = static_cast<u16>(pucPayload[7] * 8);
        // Unlike in the other codecs, this points at the JPEG header itself and not at the data
        // behind it.
        pstInfo->ucESOffset = ulOff;
        size_t ulHdr = 8;
        // These types put a 4-byte restart header behind the main one. Its first two bytes are the
        // restart interval, and everything after it moves back by four.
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
            // The table header is four bytes with the length in the last two. With no restart
            // header and a length of 128, the payload must hold at least 8 + 4 + 128 = 140 bytes.
            // Only the fragment at offset 0 carries tables.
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

// Writes the packet's units into the frame buffer behind start codes, using the offsets and the
// pack mode RTP_ParseHeader found. It may clear ucMarker, so the caller must look at the marker
// afterwards. ulFrameLen grows as data are added and is not set back here when a call fails.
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
        // ulN equals ulSize only when the payload offset is 0, which means the header was never
        // parsed; copying would then put the RTP header into the picture.
        if (!Fits(pstStream, 4 + ulN) || ulN == ulSize) {
            pstStream->ulLoseCount += 1;
            // The first loss is logged and then one in 2000: counts 1, 2001, 4001 and so on.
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
            // Index 4 is the byte behind the frame's first start code, so the test looks at the
            // first unit of the whole frame, not at the first unit of this packet.
            pstInfo->ucMarker = 0;
        }
        return PLAYER_OK;
    }
    if (pstInfo->ucPackMode == 28) {
        if (pstInfo->ucFuStart != 0) {
            // Five bytes are the start code and the rebuilt one-byte header.
            if (!Fits(pstStream, 5)) {
                PLAYER_LOG(PLAYER_LOG_ERROR, "RTP_SpellFrameH264 Failed, Frame Len Overflow[%d].",
                           static_cast<int>(pstStream->ulFrameLen + 4));
                return PLAYER_ERR_PARAM;
            }
            Append(pstStream, kStartCode, 4);
            Append(pstStream, &pstInfo->ucNalHeader, 1);
        }
        const size_t ulN = ulSize - pstInfo->ucESOffset;
        // A continuation that meets an empty buffer belongs to a unit whose beginning was lost: a
        // sequence gap empties the buffer, and the fragments that follow must not start a frame
        // without a start code. The subtraction above holds because RTP_ParseHeader refuses a
        // fragment shorter than two bytes.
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

// Follows the same three ways as the H.264 assembly, with a two-byte unit header and without
// counting losses in ulLoseCount. Here too the caller must read ucMarker after the call.
u32 RTP_SpellFrameH265(const u8 *pucData, u32 ulLen, RTP_PACKET_INFO_S *pstInfo,
                       RTP_STREAM_INFO_S *pstStream) {
    const size_t ulSize = ulLen;
    if (pstInfo->ucPackMode == 0) {
        if (ulSize < pstInfo->ucPayloadOffset) {
            return 1;
        }
        // Copying starts at the payload offset rather than at ucESOffset, so both header bytes
        // stay with the unit.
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
        // Here the absence of a slice is enough to drop the marker; the H.264 side also asks that
        // the frame begin with a sequence parameter set.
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
            // The rebuilt header goes out high byte first: 0x2601 is written as 0x26, 0x01.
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

// The value is four big-endian 16-bit numbers followed by a block copied as it stands. All checks
// come before the first write, so a short value leaves *pstPriv untouched; bytes beyond the record
// are ignored.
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

// Judges by the player's own profile and not by that of a stream; code that has a stream at hand
// uses RTP_CheckKeyFrameAs with Profile(pstStream).
u32 RTP_CheckKeyFrame(u32 ulCodec, const u8 *pucFrame, u32 ulLen) {
    return RTP_CheckKeyFrameAs(RTP_PLAYER_PROFILE, ulCodec, pucFrame, ulLen);
}

// Returns 0 for a key frame and 1 otherwise, the same sense as ulFrameType. The first unit whose
// type settles the matter wins. A type that settles nothing is skipped, and a frame that runs out
// without an answer is not a key frame, nor is a null one.
u32 RTP_CheckKeyFrameAs(const RTP_PROFILE_S &stProfile, u32 ulCodec, const u8 *pucFrame,
                        u32 ulLen) {
    if (pucFrame == nullptr) {
        return 1;
    }
    size_t i = 0;
    // Stopping when fewer than five bytes are left keeps the header byte at i + 4 inside the
    // frame.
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
        // Skips the start code, the header byte and one byte more. A two-byte unit is thus passed
        // exactly, and the next start code is met at its first byte.
        i += 6;
    }
    return 1;
}

namespace {

// Records where an open fragmented unit began, so that a picture ended by a
// new timestamp leaves a half-received unit out.
void NoteFragment(const RTP_PACKET_INFO_S &stInfo, u32 ulLenBefore, u32 ulRet,
                  RTP_STREAM_INFO_S *pstStream) {
    // A packet that was not added says nothing about the units in the buffer, so the former state
    // stays.
    if (ulRet != PLAYER_OK) {
        return;
    }
    const bool bFragment = stInfo.ucPackMode == 28 || stInfo.ucPackMode == 49;
    if (bFragment && stInfo.ucFuEnd == 0 && stInfo.ucFuStart != 0) {
        pstStream->bUnitOpen = 1;
        // The length before the packet was added is where the unit's start code lies. If the
        // buffer held 1000 bytes, cutting back to 1000 removes the unit with its start code. A
        // middle fragment, with neither bit set, matches neither branch and leaves the mark alone.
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
        // Without a marker, or with nothing in the buffer to end, there is no frame to hand on.
        if (stInfo.ucMarker == 0 || pstStream->ulFrameLen == 0) {
            return PLAYER_ERR_FRAME_INCOMPLETE;
        }
        // The filler's own type tells nothing about the picture it ends. Type 1 sends H.264 to the
        // scan of the whole buffer below.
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
        // The value follows a tag byte of 0x15 and a 16-bit length, so it starts at ulEs + 3. Its
        // length is checked against what is left of the packet before it is read. The result is
        // not looked at: a value too short for the record leaves stPrivInfo as it was.
        if (ulCodec == CODEC_IVA && ulLen - ulEs >= 3 && pucData[ulEs] == 0x15 &&
            ByteReader(pucData, ulLen).Be16At(ulEs + 1, &ulValueLen)) {
            if (ulValueLen <= ulLen - ulEs - 3) {
                RTP_ParsePrivateInfo(pucData + ulEs + 3, static_cast<u32>(ulValueLen),
                                     &pstAudioRtp->stPrivInfo);
            }
        }
        // The settings are read from the third and fourth bytes of the ADTS header, the channel
        // count being split across both. 0x50 0x80 gives object type 1 + 1 = 2, rate index 4 and 2
        // channels.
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
    // The frame is complete from here on; what follows records its timestamp, codec and kind for
    // whoever takes it.
    pstStream->ulTimeStamp = stInfo.ulTimeStamp;
    pstStream->ulPayloadKind = ulCodec;
    pstStream->bUnitOpen = 0;
    const RTP_PROFILE_S &stProfile = Profile(pstStream);
    if (ulCodec == CODEC_H264) {
        const u8 ucNal = stInfo.ucNalType;
        // The last packet does not settle the kind in these cases: it may hold several units, or
        // be a plain slice or a delimiter while a unit earlier in the buffer makes the frame a key
        // frame. So the buffer is scanned.
        if (stInfo.ucPackMode == 24 || ucNal == 1 || ucNal == 9) {
            pstStream->ulFrameType = RTP_CheckKeyFrameAs(stProfile, ulCodec, pstStream->pcFrameBuf,
                                                         pstStream->ulFrameLen);
        } else {
            pstStream->ulFrameType = (ucNal == 5 || ucNal == 7 || ucNal == 8) ? 0 : 1;
        }
    } else if (ulCodec == CODEC_H265) {
        // A last unit whose type is in the key mask is enough; the frame is scanned only when it
        // is not.
        pstStream->ulFrameType =
            (stProfile.ullH265KeyMask & RtpTypeBit(stInfo.ucNalType)) != 0
                ? 0
                : RTP_CheckKeyFrameAs(stProfile, ulCodec, pstStream->pcFrameBuf,
                                      pstStream->ulFrameLen);
    } else if (ulCodec == CODEC_JPEG) {
        // JPEG frames do not depend on one another, so each one can start decoding.
        pstStream->ulFrameType = 0;
    } else {
        pstStream->ulFrameType = stProfile.ulOtherFrameKind;
    }
    return PLAYER_OK;
}

// Whether the Annex-B frame holds a slice (the assembler writes 4-byte start
// codes, and none can occur inside a unit).
bool HoldsSlice(u32 ulCodec, const u8 *pucFrame, u32 ulLen) {
    // A codec other than H.264 is read as H.265 here, so the caller must have ruled out the rest,
    // as EndByTimestamp does.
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

// Keeps a copy because the bytes are needed again in the next call. The offsets in stInfo count
// from the start of the packet, so they hold for the copy as well. A packet larger than the hold
// buffer is not kept and only counted as lost.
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
    // An open unit has not had its last fragment, so the frame is cut back to where that unit
    // began and the complete units before it are kept.
    if (pstStream->bUnitOpen != 0 && pstStream->ulUnitStart < pstStream->ulFrameLen) {
        pstStream->ulFrameLen = pstStream->ulUnitStart;
    }
    pstStream->bUnitOpen = 0;
    if (!HoldsSlice(ulCodec, pstStream->pcFrameBuf, pstStream->ulFrameLen)) {
        // Parameter sets sent under a timestamp of their own belong to the
        // picture that follows.
        return false;
    }
    // ulTimeStamp still holds the old picture's stamp when this returns, so the frame is handed on
    // with the right time. The held packet's stamp is set when that packet is replayed.
    Hold(pucData, ulLen, stInfo, pstStream);
    pstStream->ulPayloadKind = ulCodec;
    pstStream->ulFrameType = RTP_CheckKeyFrameAs(Profile(pstStream), ulCodec, pstStream->pcFrameBuf,
                                                 pstStream->ulFrameLen);
    return true;
}

// Both streams and their buffers are required whichever kind the packet is, because the payload
// type is not known until later.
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
    // The last byte counts the padding, itself included: 100 bytes ending in 4 become 96. A count
    // as large as the packet is ignored. If fewer than 12 bytes remain, RTP_ParseHeader refuses
    // the packet.
    if ((pucData[0] & 0x20) != 0) {
        const u32 ulPad = pucData[ulLen - 1];
        PLAYER_LOG(PLAYER_LOG_DETAIL, "Find padding flag, Remove len:%d.", static_cast<int>(ulPad));
        if (ulPad < ulLen) {
            ulLen -= ulPad;
        }
    }
    const u8 ucPt = pucData[1] & 0x7F;
    u32 ulCodec = 0;
    // What the map says goes before the built-in numbers. An unknown type returns before either
    // stream is touched, so frames under assembly survive it.
    if (!RTP_LookupPayloadMap(ucPt, pstPayloadMap, &ulCodec)) {
        ulCodec = RTP_PayloadToType(ucPt);
        if (ulCodec == PLAYER_ERR_UNKNOWN_STREAM) {
            return 1;
        }
    }
    RTP_PACKET_INFO_S stInfo;
    std::memset(&stInfo, 0, sizeof(stInfo));
    // The LATM and L16 codes are variants that are folded into plain AAC and PCM here, with the
    // difference kept in stInfo. RTP_PayloadToType returns none of these names; they come from the
    // map, which is why the loop below can read pstPayloadMap without a null check.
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
    // When no setting is known, aucAudioInfo keeps the zeros from the memset.
    if (pstAudioInfo != nullptr &&
        (pstAudioInfo->ucObjectType != 0 || pstAudioInfo->ucSampleRateIndex != 0 ||
         pstAudioInfo->ucChannels != 0)) {
        stInfo.aucAudioInfo[0] = pstAudioInfo->ucObjectType;
        stInfo.aucAudioInfo[1] = pstAudioInfo->ucSampleRateIndex;
        stInfo.aucAudioInfo[2] = pstAudioInfo->ucChannels;
    }

    const bool bVideo = IsVideoCodec(ulCodec);
    RTP_STREAM_INFO_S *pstStream = bVideo ? pstVideoRtp : pstAudioRtp;
    // This has to come before the held packet is replayed: if the new packet shows a gap, the held
    // one must be dropped and not added to a frame.
    const u32 ulHdrRet = RTP_ParseHeader(pucData, ulLen, &stInfo, pstStream);
    if (ulHdrRet != PLAYER_OK) {
        // A held packet belongs to the picture this loss breaks.
        pstStream->ulFrameLen = 0;
        pstStream->ulHeldLen = 0;
        return ulHdrRet;
    }
    if (bVideo) {
        // The packet that opened this picture was set aside in the last call and goes in first.
        // Say a picture stamped 1000 was ended by a packet stamped 4000: that packet is replayed
        // now and the stream's stamp becomes 4000, so a second packet stamped 4000 is seen as the
        // same picture and added behind it.
        if (pstStream->ulHeldLen != 0 && pstStream->ulHeldLen <= sizeof(pstStream->aucHeldPacket)) {
            // Copied and released before use, because AssembleParsed changes the info and Hold may
            // fill the same slot again a few lines on.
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
        // With this profile setting an unfinished picture is thrown away at a new timestamp;
        // otherwise EndByTimestamp hands it on.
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
        // AssembleParsed reports a frame only when ucMarker is 1, so it is forced here, after the
        // sent value has been saved.
        stInfo.ucMarker = 1;
        pstStream->ulTimeStamp = stInfo.ulTimeStamp;
        pstStream->ulFrameLen = 0;
    } else if (stInfo.ulTimeStamp != pstStream->ulTimeStamp) {
        // CODEC_IVA data keep their own marker: packets with one timestamp add up in the buffer
        // until the marker comes, and a new timestamp discards what was not finished.
        pstStream->ulTimeStamp = stInfo.ulTimeStamp;
        pstStream->ulFrameLen = 0;
    }
    return AssembleParsed(pucData, ulLen, stInfo, ucPt, pstAudioInfo, pstStream, pstAudioRtp);
}

}  // namespace

// Announces that the next sequence jump is meant, so RTP_ParseHeader does not report it as a loss.
// The flag is set on one stream; video and audio need a call each.
void RTP_StartAfresh(RTP_STREAM_INFO_S *pstStream) { pstStream->bStartAfresh = 1; }

// On PLAYER_OK a finished video frame lies in pcFrameBuf with ulFrameLen set. This path does not
// empty it, so the caller must do so before the next packet, or the old picture would still be in
// the buffer when the next one begins.
u32 RTP_ProcessPacket(const u8 *pucData, u32 ulLen, const PLAYER_PAYLOAD_ENTRY_S *pstPayloadMap,
                      TQPLAYER_AUDIO_INFO_S *pstAudioInfo, RTP_STREAM_INFO_S *pstVideoRtp,
                      RTP_STREAM_INFO_S *pstAudioRtp) {
    const u32 ulRet =
        DepacketiseOne(pucData, ulLen, pstPayloadMap, pstAudioInfo, pstVideoRtp, pstAudioRtp);
    if (ulRet == PLAYER_OK) {
        // For video a key frame is awaited before gaps count as losses again; for audio any frame
        // will do. The streams can be read without a null check because PLAYER_OK is not returned
        // for null ones.
        if (pstVideoRtp->ulFrameLen != 0 && pstVideoRtp->ulFrameType == 0) {
            pstVideoRtp->bStartAfresh = 0;
        }
        if (pstAudioRtp->ulFrameLen != 0) {
            pstAudioRtp->bStartAfresh = 0;
        }
    }
    return ulRet;
}

// A quick look at two bytes that touches no stream state. The first byte must be 0x80 to 0xBF,
// which is RTP version 2, and the marker must be set. The payload is not examined, so a marked
// parameter set counts here although RTP_ParseHeader would clear its marker.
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

// These numbers lead back to the same codec through RTP_PayloadToType; 105 does so by its default
// case. A null pucPayloadType is allowed, and an unknown codec leaves the output unwritten.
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

// These are the three numbers RTP_TypeToRtpPayload gives to the video codecs, so the two must be
// changed together. A number agreed through a payload map is not considered.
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
    // The factors are made unsigned before multiplying, so the product wraps instead of
    // overflowing a signed int.
    pstPack->ulSsrc = static_cast<u32>(std::rand()) * static_cast<u32>(std::rand());
}

// Clears the SSRC along with the rest, unlike RTP_InitPackInfo, which picks a new one.
void RTP_ResetPackInfo(RTP_PACK_INFO_S *pstPack) { std::memset(pstPack, 0, sizeof(*pstPack)); }

// Makes one packet per call from the data at ulOffset. *pulLen is the room in pucOut on entry and
// the packet's size on return. While PLAYER_ERR_RTP_MORE comes back, the caller must set *pulLen
// to the room again and call once more. Video codecs are not supported.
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
    // An offset at or past the end leaves 0 instead of wrapping; the call then yields a bare
    // 12-byte header and PLAYER_OK.
    const u32 ulRemain =
        pstPack->ulOffset < pstPack->ulDataLen ? pstPack->ulDataLen - pstPack->ulOffset : 0;
    const u32 ulTake = ulRemain > ulMaxPayload ? ulMaxPayload : ulRemain;
    // A buffer too small for the packet is refused rather than overrun.
    if (ulRoom < 12 + ulTake || (ulTake > 0 && pstPack->pcData == nullptr)) {
        // Nothing in pstPack has changed yet, so the call can be repeated with a larger buffer
        // without losing a sequence number.
        return PLAYER_ERR_PARAM;
    }
    pucOut[0] = 0x80;
    pucOut[1] = 0x00;
    pucOut[2] = static_cast<u8>(pstPack->usSeqNum >> 8);
    pucOut[3] = static_cast<u8>(pstPack->usSeqNum & 0xFF);
    // The number goes up with each packet and wraps from 65535 to 0. The timestamp is not
    // advanced, so all pieces of one block carry the same one.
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
    // With a limit of 1400 and 2000 bytes, the first call takes 1400 and returns
    // PLAYER_ERR_RTP_MORE, the second takes 600 and returns PLAYER_OK. A remainder of exactly the
    // limit is the last piece.
    return ulRemain > ulMaxPayload ? PLAYER_ERR_RTP_MORE : PLAYER_OK;
}

// For an SSRC announced before its packets arrive. The seen time of 0 means not heard yet, which
// GivesWay uses to reserve the track. A track number out of range is ignored.
void RTP_NameTrackSsrc(RTP_TRACK_SSRC_S *pstTracks, u32 ulTrack, u32 ulSsrc) {
    if (pstTracks == nullptr || ulTrack >= RTP_TRACK_MAX) return;
    pstTracks->aulSsrc[ulTrack] = ulSsrc;
    pstTracks->abKnown[ulTrack] = 1;
    pstTracks->abNamed[ulTrack] = 1;
    pstTracks->aullSeenMs[ulTrack] = 0;
}

namespace {

// Used both for a new owner and to refresh the time of the present one. abNamed is left alone, but
// with a seen time set the reservation no longer holds.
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
    // The track is free to take once its owner has been silent long enough. The difference is
    // unsigned, so ullNowMs must not run backwards.
    return ullNowMs - st.aullSeenMs[ulTrack] >= RTP_SSRC_GIVE_WAY_MS;
}

}  // namespace

// Returns the track number, RTP_TRACK_FOREIGN for a sender that gets no track, or RTP_TRACK_UNTOLD
// when it cannot be decided yet. If ulWhere names a track it decides alone; otherwise the known
// SSRCs are searched, and then ulByPayload is used.
u32 RTP_TrackOfSsrc(RTP_TRACK_SSRC_S *pstTracks, u32 ulSsrc, u32 ulWhere, u32 ulByPayload,
                    u32 ulTracks, u64 ullNowMs) {
    if (ulTracks == 0 || ulTracks > RTP_TRACK_MAX) ulTracks = RTP_TRACK_MAX;
    RTP_TRACK_SSRC_S &st = *pstTracks;
    if (ulWhere != RTP_TRACK_UNTOLD) {
        if (ulWhere >= ulTracks) return RTP_TRACK_FOREIGN;
        // The track's own SSRC passes through TakeSsrc as well, which renews its seen time and so
        // keeps others from taking over.
        if (st.abKnown[ulWhere] == 0 || st.aulSsrc[ulWhere] == ulSsrc ||
            GivesWay(st, ulWhere, ullNowMs))
            return TakeSsrc(st, ulWhere, ulSsrc, ullNowMs);
        return RTP_TRACK_FOREIGN;
    }
    bool bAllKnown = true;
    // All tracks are searched before the payload type is considered, so a sender keeps its track
    // even if its payload type points to another.
    for (u32 t = 0; t < ulTracks; ++t) {
        if (st.abKnown[t] != 0 && st.aulSsrc[t] == ulSsrc) {
            st.aullSeenMs[t] = ullNowMs;
            return t;
        }
        bAllKnown = bAllKnown && st.abKnown[t] != 0;
    }
    if (ulByPayload < ulTracks) {
        // A free track is preferred to pushing out a known sender: if the payload points to track
        // 0, which another SSRC holds, and track 1 is free, the sender gets track 1. Only with all
        // tracks known can a silent owner be replaced.
        if (st.abKnown[ulByPayload] == 0) return TakeSsrc(st, ulByPayload, ulSsrc, ullNowMs);
        for (u32 t = 0; t < ulTracks; ++t)
            if (st.abKnown[t] == 0) return TakeSsrc(st, t, ulSsrc, ullNowMs);
        if (GivesWay(st, ulByPayload, ullNowMs)) return TakeSsrc(st, ulByPayload, ulSsrc, ullNowMs);
    }
    // RTP_TRACK_UNTOLD comes back only when the payload named no track and at least one is still
    // free.
    return bAllKnown ? RTP_TRACK_FOREIGN : RTP_TRACK_UNTOLD;
}

// Finds the first unit of the wanted type. *ppucUnit points into pucData, so it is valid only as
// long as that buffer is. It starts behind the unit's first header byte, so for H.265 the second
// header byte is still in front. The outputs are written only on success.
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
        // Matching three bytes finds both forms of start code, as the four-byte one ends in the
        // same three.
        if (pucData[i] != 0 || pucData[i + 1] != 0 || pucData[i + 2] != 1) {
            ++i;
            continue;
        }
        const u8 ucHead = pucData[i + 3];
        const u32 ulType = ulCodec == CODEC_H264 ? (ucHead & 0x1F) : ((ucHead >> 1) & 0x3F);
        if (ulType == ulNalType) {
            const size_t ulStart = i + 4;
            // With no further start code the unit runs to the end of the data.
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
        // The search ends at picture data, since the units looked for come ahead of it. The wanted
        // type was compared first, so a search for type 5 itself still succeeds.
        if ((ulCodec == CODEC_H264 && ulType == 5) ||
            (ulCodec == CODEC_H265 && ulType >= 1 && ulType <= 21)) {
            return 1;
        }
        i += 4;
    }
    return 1;
}
