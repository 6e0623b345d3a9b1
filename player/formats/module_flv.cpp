// FLV stream input: header and tag dispatch.
#include "player/formats/module_flv.h"

#include <cstring>

#include "player/base/byte_reader.h"
#include "player/base/player_os.h"

namespace {

// Reads the tag header and checks that the whole tag with its previous-tag
// size lies in the buffer.
u32 ParseFlvTag(const u8 *pucTag, i32 lLen, FLV_TAG_HEADER_S *pstHdr) {
    // Offsets count from the tag type byte: size at 1, time stamp at 4, its extension at 7, stream
    // id at 8, and data from 11.
    ByteReader stTag(pucTag, static_cast<size_t>(lLen));
    pstHdr->lTagType = static_cast<i32>(stTag.U8(0));
    pstHdr->lDataSize = static_cast<i32>(stTag.Be24(1));
    pstHdr->lTimestamp = static_cast<i32>(stTag.Be24(4));
    pstHdr->lTimestampExt = static_cast<i32>(stTag.U8(7));
    pstHdr->lStreamId = static_cast<i32>(stTag.Be24(8));
    // The extension byte holds the top eight bits: 0xFFFFFF with extension 1 makes 0x1FFFFFF.
    pstHdr->ulFullTimestamp =
        static_cast<u32>(pstHdr->lTimestamp) + (static_cast<u32>(pstHdr->lTimestampExt) << 24);
    const u32 ulSize = static_cast<u32>(pstHdr->lDataSize);
    // A tag needs at least its flags byte and one byte of payload; anything
    // larger than a frame buffer could never be handed out.
    if (ulSize < 2 || ulSize > FLV_MAX_FRAME_SIZE) {
        PLAYER_LOG(PLAYER_LOG_ERROR, "ParseFlvData Fail, Invalid DataSize:[%u].", ulSize);
        return FLV_ERR_BAD_TAG;
    }
    // The 15 bytes are the 11 of the tag header and the 4 of the previous-tag size, so a data size
    // of 3 needs 18. This must come before the trailer is read below.
    if (static_cast<u64>(lLen) < static_cast<u64>(ulSize) + 15) {
        return FLV_ERR_BAD_TAG;
    }
    // The trailer repeats header plus data size: for 3 data bytes, offset 14 must hold the value
    // 14. A mismatch means the unit was cut in the wrong place.
    if (stTag.Be32(ulSize + FLV_TAG_HEADER_BYTES) != ulSize + FLV_TAG_HEADER_BYTES) {
        return FLV_ERR_BAD_TAG;
    }
    return PLAYER_OK;
}

}  // namespace

// The caller owns the parser and gives it back through FLV_DestroyFlvParser, which accepts null.
CFlvParser *FLV_CreateFlvParser() { return new CFlvParser(); }

void FLV_DestroyFlvParser(CFlvParser *pstParser) { delete pstParser; }

u32 CreateFlvHeader(CFlvParser *pstParser, const u8 *pucBuf, i32 lLen) {
    if (pstParser == nullptr || pucBuf == nullptr || lLen < 6 || pstParser->pstHeader == nullptr) {
        PLAYER_LOG(PLAYER_LOG_ERROR, "CreateFlvHeader Fail, Invalid pBuf Param.");
        return PLAYER_ERR_PARAM;
    }
    FLV_HEADER_S *pstHdr = pstParser->pstHeader;
    pstHdr->lVersion = pucBuf[3];
    // Bit 0 stands for video and bit 2 for audio, so a flags byte of 5 announces both.
    pstHdr->lVideoPresent = pucBuf[4] & 1;
    pstHdr->lAudioPresent = (pucBuf[4] >> 2) & 1;
    // The header size needs bytes 5-8; shorter calls keep the old value.
    u32 ulHeaderSize = 0;
    if (ByteReader(pucBuf, static_cast<size_t>(lLen)).Be32At(5, &ulHeaderSize)) {
        pstHdr->lHeaderSize = static_cast<i32>(ulHeaderSize);
    }
    return PLAYER_OK;
}

// Asks for nine bytes where CreateFlvHeader takes six, so the header size is always read on this
// path. A null parser is caught one level down and comes back as FLV_ERR_BAD_TAG.
u32 ParseFlvHeader(CFlvParser *pstParser, const u8 *pucBuf, i32 lLen) {
    if (pucBuf == nullptr || lLen < 9) {
        PLAYER_LOG(PLAYER_LOG_ERROR, "Parse Flv Header Fail, Invalid Param.");
        return PLAYER_ERR_PARAM;
    }
    if (CreateFlvHeader(pstParser, pucBuf, lLen) != PLAYER_OK) {
        return FLV_ERR_BAD_TAG;
    }
    return PLAYER_OK;
}

// Checks the tag, lets the parser for its type collect the media bytes, then copies them to the
// caller. pstInfo and its data pointer must be set; FLV_UnpacketFlvData checks both before it
// calls.
u32 ParseFlvData(CFlvParser *pstParser, const u8 *pucTag, i32 lLen, FLV_STREAM_INFO_S *pstInfo) {
    if (pstParser == nullptr || pucTag == nullptr || lLen < 15) {
        PLAYER_LOG(PLAYER_LOG_ERROR,
                   "ParseFlvData Fail, Invalid Buf Param or Buffer Size Too Short.");
        return PLAYER_ERR_PARAM;
    }
    FLV_TAG_HEADER_S stHdr{};
    u32 ulRet = ParseFlvTag(pucTag, lLen, &stHdr);
    if (ulRet != PLAYER_OK) {
        return ulRet;
    }
    // Each branch must leave pstCurTag on the tag just parsed, because the media length and bytes
    // are taken from there.
    switch (stHdr.lTagType) {
        case FLV_TAG_AUDIO:
            ulRet = pstParser->pstAudioTag->ParseAudioTag(pstParser, &stHdr, pucTag, lLen);
            break;
        case FLV_TAG_VIDEO:
            ulRet = pstParser->pstVideoTag->ParseVideoTag(pstParser, &stHdr, pucTag, lLen);
            break;
        default:
            // Script data are taken in but not interpreted.
            ulRet = pstParser->pstAudioTag->Init(&stHdr, pucTag, lLen) == PLAYER_OK
                        ? static_cast<u32>(PLAYER_OK)
                        : static_cast<u32>(FLV_ERR_BAD_TAG);
            pstParser->pstCurTag = pstParser->pstAudioTag;
            break;
    }
    // Leaves before anything is written to pstInfo, so for a tag without a frame the record keeps
    // its old values.
    if (ulRet != PLAYER_OK) {
        return ulRet;
    }
    const Tag *pstCur = pstParser->pstCurTag;
    // As an unsigned number a negative length becomes huge and is refused by the limit, which also
    // matches the room the caller must provide.
    const u32 ulMedia = static_cast<u32>(pstCur->_nMediaLen);
    if (ulMedia > FLV_MAX_FRAME_SIZE) {
        PLAYER_LOG(PLAYER_LOG_ERROR, "ParseFlvData Fail, Frame Len:[%u] Too Long.", ulMedia);
        return FLV_ERR_BAD_TAG;
    }
    pstInfo->u64TimeStamp = stHdr.ulFullTimestamp;
    if (stHdr.lTagType == FLV_TAG_VIDEO) {
        const CVideoTag *pstVideo = pstParser->pstVideoTag;
        // Codec id 7 is H.264 and gives 3, 12 is H.265 and gives 8.
        pstInfo->enCodec = pstVideo->lCodecId == 7    ? 3u
                           : pstVideo->lCodecId == 12 ? 8u
                                                      : PLAYER_CODEC_NONE;
        // Key frames (1) become 0, inter frames (2) become 1, and the remaining types become 2.
        pstInfo->lFrameType = pstVideo->lFrameType == 1 ? 0 : pstVideo->lFrameType == 2 ? 1 : 2;
    } else if (stHdr.lTagType == FLV_TAG_AUDIO) {
        const CAudioTag *pstAudio = pstParser->pstAudioTag;
        // Format 10 is AAC and gives 2, 7 is A-law and gives 5; the rest, mu-law among them, gives
        // 0.
        pstInfo->enCodec = pstAudio->lSoundFormat == 10  ? 2u
                           : pstAudio->lSoundFormat == 7 ? 5u
                                                         : 0u;
    } else {
        PLAYER_LOG(PLAYER_LOG_ERROR, "ParseFlvData Fail, Invalid Header type: [0x%x].",
                   static_cast<u32>(stHdr.lTagType));
        pstInfo->enCodec = PLAYER_CODEC_NONE;
        pstInfo->ulLen = 0;
        return PLAYER_OK;
    }
    if (pstInfo->enCodec == PLAYER_CODEC_NONE) {
        pstInfo->ulLen = 0;
        return PLAYER_OK;
    }
    if (ulMedia != 0) {
        std::memcpy(pstInfo->pucData, pstCur->vecMedia.data(), ulMedia);
    }
    // The length may be 0 with a valid codec, as after an AAC configuration.
    pstInfo->ulLen = ulMedia;
    return PLAYER_OK;
}

u32 FLV_UnpacketFlvData(CFlvParser *pstParser, const u8 *pucData, u32 ulLen,
                        FLV_STREAM_INFO_S *pstInfo) {
    // Four bytes are needed to read the type at index 3, and the upper limit keeps the casts to
    // i32 below from turning negative.
    if (pstParser == nullptr || pucData == nullptr || ulLen < 4 || ulLen > 0x7FFFFFFF) {
        return PLAYER_ERR_PARAM;
    }
    // Behind the three signature bytes stands either the file header's version, 1, or a tag type,
    // 8, 9 or 18, so one byte tells the two kinds of unit apart.
    const u32 ulType = pucData[3];
    if (ulType == 1) {
        const u32 ulRet = ParseFlvHeader(pstParser, pucData, static_cast<i32>(ulLen));
        if (ulRet != PLAYER_OK) {
            PLAYER_LOG(PLAYER_LOG_ERROR, "Module_flv, Parse Flv Header Fail!");
            return ulRet;
        }
        // A parsed header is reported as "no frame", without touching pstInfo, which may therefore
        // be null for header units.
        return FLV_ERR_NO_FRAME;
    }
    if (ulType == FLV_TAG_AUDIO || ulType == FLV_TAG_VIDEO || ulType == FLV_TAG_SCRIPT) {
        if (pstInfo == nullptr || pstInfo->pucData == nullptr) {
            PLAYER_LOG(PLAYER_LOG_ERROR, "Module_flv, PstStreamInfo PchData Is Null!");
            return PLAYER_ERR_PARAM;
        }
        const u32 ulRet =
            ParseFlvData(pstParser, pucData + 3, static_cast<i32>(ulLen - 3), pstInfo);
        // FLV_ERR_NO_FRAME becomes success here. As ulLen is not written in that case, the caller
        // must set it to 0 beforehand to notice that no frame came.
        if (ulRet != PLAYER_OK && ulRet != FLV_ERR_NO_FRAME) {
            PLAYER_LOG(PLAYER_LOG_ERROR, "Module_flv, Parse Flv Data Fail!");
            return ulRet;
        }
        return PLAYER_OK;
    }
    PLAYER_LOG(PLAYER_LOG_ERROR, "Module_flv, Unknown Tag Type[0x%x].", ulType);
    return FLV_ERR_BAD_TAG;
}
