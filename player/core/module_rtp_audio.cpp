// RTP audio payloads: AAC with AU headers or in LATM, 16-bit linear PCM,
// and the other payloads that are taken as they come, each unit handed on
// whole (AAC behind an ADTS header).
#include "player/core/module_rtp.h"

#include <cstdlib>
#include <cstring>

#include "player/core/codec.h"
#include "player/base/byte_reader.h"
#include "player/base/player_os.h"
#include "player/core/module_rtp_shared.h"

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
