// FLV tag objects, decoder-configuration parsing and NAL unit rewriting.
// Every offset read from a tag is checked against the tag's DataSize before
// it is used: the tags come from the network.
#include "player/formats/flv_parser.h"

#include <cstring>

#include "player/base/byte_reader.h"
#include "player/base/player_os.h"

namespace {

// Annex-B start code. It replaces the length field in front of each NAL unit and separates
// parameter sets, so each use adds four bytes to the output size.
const u8 kStartCode[4] = {0, 0, 0, 1};

// True when [ulOff, ulOff + ulLen) lies inside a block of ulSize bytes.
bool Fits(u32 ulOff, u32 ulLen, u32 ulSize) { return static_cast<u64>(ulOff) + ulLen <= ulSize; }

// The length in front of a NAL unit; false when it runs past the tag.
bool ReadNalLength(const ByteReader &stTag, u64 ullOff, i32 lSize, u32 *pulLen) {
    // Sizes 1 to 3 have their own reader and everything else reads four bytes, so ParseH264Nalu
    // must refuse sizes outside 1 to 4 before calling.
    switch (lSize) {
        case 1: return stTag.U8At(ullOff, pulLen);
        case 2: return stTag.Be16At(ullOff, pulLen);
        case 3: return stTag.Be24At(ullOff, pulLen);
        default: return stTag.Be32At(ullOff, pulLen);
    }
}

}  // namespace

Tag::Tag()
    : vecTagData(FLV_TAG_DATA_BUF_SIZE),
      vecMedia(FLV_MEDIA_BUF_SIZE),
      vecParamSet(FLV_PARAM_SET_BUF_SIZE) {}

Tag::~Tag() = default;

// Copies the tag into this object, so the later parse steps do not depend on the caller's buffer.
// The negative size test must precede the cast to u32, and the sum is taken in 64 bits so a huge
// DataSize cannot wrap. On failure the previous header and data stay as they were.
u32 Tag::Init(const FLV_TAG_HEADER_S *pstHdr, const u8 *pucTag, i32 lLen) {
    if (pstHdr == nullptr || pucTag == nullptr || lLen < 12 || pstHdr->lDataSize < 0 ||
        static_cast<i64>(lLen) < static_cast<i64>(pstHdr->lDataSize) + FLV_TAG_HEADER_BYTES) {
        return PLAYER_ERR_PARAM;
    }
    stHeader = *pstHdr;
    std::memcpy(aucHeader, pucTag, FLV_TAG_HEADER_BYTES);
    // vecTagData is usually larger than the tag and may hold bytes of an earlier one beyond this
    // size. Parsers must therefore bound their reads by stHeader.lDataSize, not by the buffer
    // size.
    const u32 ulSize = static_cast<u32>(pstHdr->lDataSize);
    if (ulSize > vecTagData.size()) {
        vecTagData.resize(ulSize);
    }
    std::memcpy(vecTagData.data(), pucTag + FLV_TAG_HEADER_BYTES, ulSize);
    return PLAYER_OK;
}

// Growing replaces the block and drops its content, so call this before writing and take
// vecMedia.data() only afterwards. The result is true on every return.
bool Tag::ReserveMedia(u32 ulSize) {
    if (ulSize > vecMedia.size()) {
        vecMedia.resize(ulSize);
    }
    return true;
}

// Splits video tags by codec and packet type. Sequence headers (packet type 0) go to the
// configuration parsers and coded frames (type 1) to ParseH264Nalu, whose output lands in vecMedia
// with its length in _nMediaLen.
u32 CVideoTag::ParseVideoTag(CFlvParser *pstParser, const FLV_TAG_HEADER_S *pstHdr,
                             const u8 *pucTag, i32 lLen) {
    if (Init(pstHdr, pucTag, lLen) != PLAYER_OK) {
        return FLV_ERR_BAD_TAG;
    }
    const u8 *pucData = vecTagData.data();
    const u32 ulSize = static_cast<u32>(stHeader.lDataSize);
    // The high nibble is the frame type and the low one the codec: 0x17 gives key frame 1 and
    // codec 7 (AVC). ParseH264Nalu reads lFrameType, so it must be set before that call.
    lFrameType = pucData[0] >> 4;
    lCodecId = pucData[0] & 0x0F;
    u32 ulRet = PLAYER_OK;
    if (lCodecId == 7 || lCodecId == 12) {
        // Five bytes precede the payload: the type/codec byte, the packet type and a three-byte
        // composition time.
        if (ulSize < 5) {
            PLAYER_LOG(PLAYER_LOG_ERROR, "ParseVideoTag Fail, DataSize:[%u] Too Short.", ulSize);
            return FLV_ERR_BAD_TAG;
        }
        const u32 ulPacketType = pucData[1];
        if (ulPacketType == 0 && lCodecId == 7) {
            ulRet = pstParser->ParseAvcDecoderConfig(this);
            // An AVC sequence header only stores its parameter sets for a later key frame, so
            // success is turned into FLV_ERR_NO_FRAME. The HEVC branch below returns its sets as a
            // frame of their own.
            if (ulRet == PLAYER_OK) {
                ulRet = FLV_ERR_NO_FRAME;
            }
        } else if (ulPacketType == 0) {
            ulRet = pstParser->ParseHevcDecoderConfig(this);
        } else if (ulPacketType == 1) {
            ulRet = ParseH264Nalu(this, pstParser, pucData);
        } else {
            ulRet = FLV_ERR_BAD_TAG;
        }
        if (ulRet != PLAYER_OK) {
            return ulRet;
        }
    } else {
        // Codecs outside the program's subset carry no frame.
        _nMediaLen = 0;
    }
    // Reached only when the tag was accepted, so errors and AVC sequence headers leave pstCurTag
    // unchanged. ParseAudioTag sets it before parsing instead.
    pstParser->pstCurTag = this;
    return PLAYER_OK;
}

// Produces an ADTS frame for AAC or the bare payload for formats 7 and 8. An AAC configuration tag
// also returns PLAYER_OK, but with _nMediaLen 0, so callers must check the length before using the
// media.
u32 CAudioTag::ParseAudioTag(CFlvParser *pstParser, const FLV_TAG_HEADER_S *pstHdr,
                             const u8 *pucTag, i32 lLen) {
    pstParser->pstCurTag = this;
    if (Init(pstHdr, pucTag, lLen) != PLAYER_OK) {
        return FLV_ERR_BAD_TAG;
    }
    const u8 *pucData = vecTagData.data();
    const u32 ulSize = static_cast<u32>(stHeader.lDataSize);
    // Two bytes are the minimum for the AAC packet type read below, and they keep DataSize - 2 in
    // MakeAdtsFrame from wrapping.
    if (ulSize < 2) {
        return FLV_ERR_BAD_TAG;
    }
    // One byte holds four fields of 4, 2, 1 and 1 bits: 0xAF gives format 10, rate 3, size 1 and
    // type 1.
    lSoundFormat = pucData[0] >> 4;
    lSoundRate = (pucData[0] >> 2) & 3;
    lSoundSize = (pucData[0] >> 1) & 1;
    lSoundType = pucData[0] & 1;
    if (lSoundFormat == 10) {
        switch (pucData[1]) {
            case 0: return pstParser->ParseAacConfig(this);
            case 1: return pstParser->MakeAdtsFrame(this);
            default: return FLV_ERR_BAD_TAG;
        }
    }
    if (lSoundFormat == 7 || lSoundFormat == 8) {
        ReserveMedia(ulSize - 1);
        std::memcpy(vecMedia.data(), pucData + 1, ulSize - 1);
        _nMediaLen = static_cast<i32>(ulSize - 1);
        return PLAYER_OK;
    }
    return FLV_ERR_BAD_TAG;
}

CFlvParser::CFlvParser()
    : pstHeader(new FLV_HEADER_S{}), pstVideoTag(new CVideoTag()), pstAudioTag(new CAudioTag()) {}

// The parser owns the header and both tag objects. pstCurTag is only a borrowed pointer and is not
// deleted.
CFlvParser::~CFlvParser() {
    delete pstAudioTag;
    delete pstVideoTag;
    delete pstHeader;
}

// Stores the first SPS and first PPS of an AVC sequence header as Annex-B in vecParamSet.
// ParseH264Nalu later takes them from the same tag object, so the header and the key frame must go
// through the same CVideoTag.
u32 CFlvParser::ParseAvcDecoderConfig(CVideoTag *pstTag) {
    const u8 *pucData = pstTag->vecTagData.data();
    const u32 ulSize = static_cast<u32>(pstTag->stHeader.lDataSize);
    if (ulSize < 13) {
        PLAYER_LOG(PLAYER_LOG_ERROR, "ParseAvcDecoderConfig Fail, DataSize:[%u] Too Short.",
                   ulSize);
        return FLV_ERR_BAD_TAG;
    }
    ByteReader stData(pucData, ulSize);
    const u32 ulSpsLen = stData.Be16(11);
    // The extra 3 covers the PPS count byte and the two-byte PPS length after the SPS, so the next
    // Be16 stays inside the tag. With an SPS of 20 bytes, the PPS length is at 34 and the PPS at
    // 36.
    if (!Fits(13, ulSpsLen + 3, ulSize)) {
        PLAYER_LOG(PLAYER_LOG_ERROR,
                   "ParseAvcDecoderConfig Fail, SPS Len:[%u] Beyond DataSize:[%u].", ulSpsLen,
                   ulSize);
        return FLV_ERR_BAD_TAG;
    }
    const u32 ulPpsLen = stData.Be16(14 + ulSpsLen);
    if (!Fits(16 + ulSpsLen, ulPpsLen, ulSize)) {
        PLAYER_LOG(PLAYER_LOG_ERROR,
                   "ParseAvcDecoderConfig Fail, PPS Len:[%u] Beyond DataSize:[%u].", ulPpsLen,
                   ulSize);
        return FLV_ERR_BAD_TAG;
    }
    // The low two bits hold the length size minus one, so 0xFF gives 4. It is set only after both
    // length checks, so a refused header leaves the old value in force.
    lNalLengthSize = (pucData[9] & 3) + 1;
    // The 8 is two start codes: an SPS of 20 and a PPS of 4 bytes give 32.
    const u32 ulTotal = ulSpsLen + ulPpsLen + 8;
    // Parameter sets of high profiles may exceed the usual 100 bytes.
    if (ulTotal > pstTag->vecParamSet.size()) {
        pstTag->vecParamSet.resize(ulTotal);
    }
    u8 *pucOut = pstTag->vecParamSet.data();
    std::memset(pucOut, 0, pstTag->vecParamSet.size());
    std::memcpy(pucOut, kStartCode, 4);
    std::memcpy(pucOut + 4, pucData + 13, ulSpsLen);
    std::memcpy(pucOut + 4 + ulSpsLen, kStartCode, 4);
    std::memcpy(pucOut + 8 + ulSpsLen, pucData + 16 + ulSpsLen, ulPpsLen);
    // A nonzero length marks the sets as pending. ParseH264Nalu clears it once they are written.
    pstTag->lSavedParamSetLen = static_cast<i32>(ulTotal);
    return PLAYER_OK;
}

// Expects VPS, SPS and PPS in that order with one NAL unit each, and writes them to vecMedia as
// Annex-B. Each length is checked before it is used to find the next one.
u32 CFlvParser::ParseHevcDecoderConfig(CVideoTag *pstTag) {
    const u8 *pucData = pstTag->vecTagData.data();
    const u32 ulSize = static_cast<u32>(pstTag->stHeader.lDataSize);
    if (ulSize < 33) {
        PLAYER_LOG(PLAYER_LOG_ERROR, "ParseHevcDecoderConfig Fail, DataSize:[%u] Too Short.",
                   ulSize);
        return FLV_ERR_BAD_TAG;
    }
    ByteReader stData(pucData, ulSize);
    const u32 ulVpsLen = stData.Be16(31);
    // The extra 5 is the next array's head: a type byte, a two-byte count and a two-byte length.
    // With a VPS of 24 bytes, the SPS length is at 60 and the SPS at 62.
    if (!Fits(33, ulVpsLen + 5, ulSize)) {
        PLAYER_LOG(PLAYER_LOG_ERROR,
                   "ParseHevcDecoderConfig Fail, VPS Len:[%u] Beyond DataSize:[%u].", ulVpsLen,
                   ulSize);
        return FLV_ERR_BAD_TAG;
    }
    const u32 ulSpsLen = stData.Be16(36 + ulVpsLen);
    if (!Fits(38 + ulVpsLen, ulSpsLen + 5, ulSize)) {
        PLAYER_LOG(PLAYER_LOG_ERROR,
                   "ParseHevcDecoderConfig Fail, SPS Len:[%u] Beyond DataSize:[%u].", ulSpsLen,
                   ulSize);
        return FLV_ERR_BAD_TAG;
    }
    const u32 ulPpsLen = stData.Be16(41 + ulVpsLen + ulSpsLen);
    if (!Fits(43 + ulVpsLen + ulSpsLen, ulPpsLen, ulSize)) {
        PLAYER_LOG(PLAYER_LOG_ERROR,
                   "ParseHevcDecoderConfig Fail, PPS Len:[%u] Beyond DataSize:[%u].", ulPpsLen,
                   ulSize);
        return FLV_ERR_BAD_TAG;
    }
    lNalLengthSize = 4;
    const u32 ulTotal = ulVpsLen + ulSpsLen + ulPpsLen + 12;
    pstTag->ReserveMedia(ulTotal);
    u8 *pucOut = pstTag->vecMedia.data();
    u32 ulPos = 0;
    const struct {
        u32 ulOff;
        u32 ulLen;
    } astSets[3] = {
        {33, ulVpsLen}, {38 + ulVpsLen, ulSpsLen}, {43 + ulVpsLen + ulSpsLen, ulPpsLen}};
    for (const auto &stSet : astSets) {
        std::memcpy(pucOut + ulPos, kStartCode, 4);
        std::memcpy(pucOut + ulPos + 4, pucData + stSet.ulOff, stSet.ulLen);
        ulPos += 4 + stSet.ulLen;
    }
    pstTag->_nMediaLen = static_cast<i32>(ulTotal);
    return PLAYER_OK;
}

// Keeps the AudioSpecificConfig fields in the parser, because later raw AAC tags do not carry
// them. It must run before MakeAdtsFrame for the ADTS headers to describe the stream.
u32 CFlvParser::ParseAacConfig(CAudioTag *pstTag) {
    const u8 *pucData = pstTag->vecTagData.data();
    if (pstTag->stHeader.lDataSize < 4) {
        PLAYER_LOG(PLAYER_LOG_ERROR, "ParseAacConfig Fail, DataSize:[%d] Too Short.",
                   pstTag->stHeader.lDataSize);
        return FLV_ERR_BAD_TAG;
    }
    // The fields cross byte borders: 0x12 0x10 gives object type 2, so profile 1, then frequency
    // index 4 and channel configuration 2.
    stAac.lAdtsProfile = (pucData[2] >> 3) - 1;
    stAac.lFreqIndex = ((pucData[2] & 7) << 1) | (pucData[3] >> 7);
    stAac.lChannelConfig = (pucData[3] >> 3) & 0x0F;
    pstTag->_nMediaLen = 0;
    return PLAYER_OK;
}

u32 CFlvParser::MakeAdtsFrame(CAudioTag *pstTag) {
    const u8 *pucData = pstTag->vecTagData.data();
    const u32 ulRaw = static_cast<u32>(pstTag->stHeader.lDataSize) - 2;
    // Seven bytes is the ADTS header without a CRC, and the frame length field counts it too. The
    // longest raw block accepted is therefore 8184 bytes.
    const u32 ulFrame = ulRaw + 7;
    // aac_frame_length has 13 bits.
    if (ulFrame > 0x1FFF) {
        PLAYER_LOG(PLAYER_LOG_ERROR, "MakeAdtsFrame Fail, Raw Len:[%u] Too Long.", ulRaw);
        return FLV_ERR_BAD_TAG;
    }
    pstTag->ReserveMedia(ulFrame);
    u8 *pucOut = pstTag->vecMedia.data();
    const u32 ulProfile = static_cast<u32>(stAac.lAdtsProfile) & 3;
    const u32 ulFreq = static_cast<u32>(stAac.lFreqIndex) & 0x0F;
    const u32 ulChan = static_cast<u32>(stAac.lChannelConfig) & 7;
    pucOut[0] = 0xFF;
    pucOut[1] = 0xF1;
    pucOut[2] = static_cast<u8>((ulProfile << 6) | (ulFreq << 2) | ((ulChan >> 2) & 1));
    // The 13-bit frame length is spread over three bytes. For 200 raw bytes the frame is 207 long:
    // byte 3 gets 0, byte 4 gets 25 and the top three bits of byte 5 get 7.
    pucOut[3] = static_cast<u8>(((ulChan & 3) << 6) | ((ulFrame >> 11) & 3));
    pucOut[4] = static_cast<u8>((ulFrame >> 3) & 0xFF);
    pucOut[5] = static_cast<u8>(((ulFrame & 7) << 5) | 0x1F);
    pucOut[6] = 0xFC;
    std::memcpy(pucOut + 7, pucData + 2, ulRaw);
    pstTag->_nMediaLen = static_cast<i32>(ulFrame);
    return PLAYER_OK;
}

// pucData must be the tag's own data, at least DataSize bytes long. Reading vecTagData while
// writing vecMedia keeps input and output apart, so growing the media buffer cannot invalidate the
// source.
u32 ParseH264Nalu(Tag *pstTag, CFlvParser *pstParser, const u8 *pucData) {
    auto *pstVideo = static_cast<CVideoTag *>(pstTag);
    const i32 lNalSize = pstParser->lNalLengthSize;
    if (lNalSize <= 0 || lNalSize > 4) {
        PLAYER_LOG(PLAYER_LOG_ERROR, "ParseH264Nalu Fail, Invalid Param, Length is Zero.");
        return FLV_ERR_BAD_TAG;
    }
    const u32 ulSize = static_cast<u32>(pstTag->stHeader.lDataSize);
    // Upper limit for the output. Four-byte lengths become start codes of equal size, but shorter
    // ones grow by up to three bytes per unit, so each write is still checked against this room.
    const u64 ullRoom = static_cast<u64>(ulSize) + static_cast<u32>(pstTag->lSavedParamSetLen) + 10;
    pstTag->ReserveMedia(static_cast<u32>(ullRoom));
    pstTag->_nMediaLen = 0;
    u8 *pucMedia = pstTag->vecMedia.data();
    const ByteReader stData(pucData, ulSize);
    u64 ullPos = 5;
    while (ullPos < ulSize) {
        u32 ulNal = 0;
        const bool bHaveLen = ReadNalLength(stData, ullPos, lNalSize, &ulNal);
        const u64 ullNal = ulNal;
        const u64 ullMedia = static_cast<u64>(pstTag->_nMediaLen);
        // Nonzero only for a key frame with sets pending. Other frames leave them stored, and
        // later units of the same key frame see 0 because the length has been cleared.
        const u64 ullSaved = (pstTag->lSavedParamSetLen != 0 && pstVideo->lFrameType == 1)
                                 ? static_cast<u32>(pstTag->lSavedParamSetLen)
                                 : 0;
        // bHaveLen is tested first because ulNal means nothing after a failed read. The sums are
        // 64-bit, so a length near 4 GiB fails the test and does not wrap past it.
        if (!bHaveLen || ullMedia + ullSaved + 4 + ullNal > ullRoom ||
            ullPos + static_cast<u32>(lNalSize) + ullNal > ulSize) {
            PLAYER_LOG(PLAYER_LOG_ERROR,
                       "ParseH264Nalu Fail, _nMediaLen and nNaluLen Too long, MediaLen:[%d], "
                       "nNalu:[%d], DataSize:[%d], sPsLen:[%d].",
                       pstTag->_nMediaLen, static_cast<i32>(ullNal), pstTag->stHeader.lDataSize,
                       pstTag->lSavedParamSetLen);
            return FLV_ERR_BAD_TAG;
        }
        u8 *pucOut = pucMedia + ullMedia;
        if (ullSaved != 0) {
            // Parameter sets from the last sequence header go once in front
            // of the next key frame.
            std::memcpy(pucOut, pstTag->vecParamSet.data(), ullSaved);
            pucOut += ullSaved;
            pstTag->_nMediaLen += static_cast<i32>(ullSaved);
            pstTag->lSavedParamSetLen = 0;
        }
        std::memcpy(pucOut, kStartCode, 4);
        std::memcpy(pucOut + 4, pucData + ullPos + lNalSize, ullNal);
        pstTag->_nMediaLen += static_cast<i32>(ullNal + 4);
        // Moves on by at least the length field, so a zero-length unit still ends the loop. It
        // writes a bare start code.
        ullPos += static_cast<u32>(lNalSize) + ullNal;
    }
    return PLAYER_OK;
}
