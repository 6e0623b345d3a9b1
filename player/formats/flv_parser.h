// FLV tag objects and the per-port parser that turns FLV tags into
// elementary frames (Annex-B video, ADTS AAC, raw G.711).
#pragma once

#include <memory>

#include "player/base/player_types.h"

// Sizes of the reusable buffers; larger tags enlarge them once.
constexpr u32 FLV_TAG_DATA_BUF_SIZE = 1048676;  // 1 MiB + 100
constexpr u32 FLV_MEDIA_BUF_SIZE = 1048686;     // 1 MiB + 110
constexpr u32 FLV_PARAM_SET_BUF_SIZE = 100;
constexpr u32 FLV_TAG_HEADER_BYTES = 11;
// The largest frame handed to a caller: the player's frame buffer. Tags whose
// data exceed it can never become a frame and are refused before any copy.
constexpr u32 FLV_MAX_FRAME_SIZE = 2097152;

// FLV tag types.
enum : i32 { FLV_TAG_AUDIO = 8, FLV_TAG_VIDEO = 9, FLV_TAG_SCRIPT = 18 };

// Player results of this module.
enum : u32 { FLV_ERR_BAD_TAG = 524, FLV_ERR_NO_FRAME = 526 };

typedef struct {
    i32 lVersion;
    i32 lVideoPresent;
    i32 lAudioPresent;
    i32 lHeaderSize;
} FLV_HEADER_S;

typedef struct {
    i32 lTagType;
    i32 lDataSize;
    i32 lTimestamp;     // lower 24 bits
    i32 lTimestampExt;  // upper 8 bits
    i32 lStreamId;
    u32 ulFullTimestamp;  // milliseconds
} FLV_TAG_HEADER_S;

// AAC settings taken from an AudioSpecificConfig; each parser keeps its own,
// so ports with different audio never mix their ADTS headers.
typedef struct {
    i32 lAdtsProfile;  // audioObjectType - 1
    i32 lFreqIndex;
    i32 lChannelConfig;
} FLV_AAC_CONFIG_S;

// A byte buffer that only grows; growing drops the old content, since
// every user writes it afresh right after. Left uninitialised: parsers are
// made per port and the buffers are large.
class FlvBuffer {
public:
    explicit FlvBuffer(u32 ulSize) : pucData(new u8[ulSize]), ulSize(ulSize) {}
    u8 *data() { return pucData.get(); }
    const u8 *data() const { return pucData.get(); }
    u32 size() const { return ulSize; }
    void resize(u32 ulNew) {
        if (ulNew > ulSize) {
            pucData.reset(new u8[ulNew]);
            ulSize = ulNew;
        }
    }

private:
    std::unique_ptr<u8[]> pucData;
    u32 ulSize;
};

class Tag {
public:
    Tag();
    virtual ~Tag();
    Tag(const Tag &) = delete;
    Tag &operator=(const Tag &) = delete;

    // Takes the header record and the tag's data (which follow the 11
    // header bytes of pucTag); the caller has checked that pucTag holds
    // lLen >= DataSize + 11 bytes.
    u32 Init(const FLV_TAG_HEADER_S *pstHeader, const u8 *pucTag, i32 lLen);
    // Makes sure the media buffer holds at least ulSize bytes.
    bool ReserveMedia(u32 ulSize);

    FLV_TAG_HEADER_S stHeader{};
    u8 aucHeader[16]{};
    FlvBuffer vecTagData;
    FlvBuffer vecMedia;
    FlvBuffer vecParamSet;
    i32 lSavedParamSetLen = 0;
    i32 _nMediaLen = 0;
};

class CFlvParser;

class CVideoTag : public Tag {
public:
    ~CVideoTag() override = default;
    u32 ParseVideoTag(CFlvParser *pstParser, const FLV_TAG_HEADER_S *pstHeader, const u8 *pucTag,
                      i32 lLen);

    i32 lFrameType = 0;
    i32 lCodecId = 0;
};

class CAudioTag : public Tag {
public:
    ~CAudioTag() override = default;
    u32 ParseAudioTag(CFlvParser *pstParser, const FLV_TAG_HEADER_S *pstHeader, const u8 *pucTag,
                      i32 lLen);

    i32 lSoundFormat = 0;
    i32 lSoundRate = 0;
    i32 lSoundSize = 0;
    i32 lSoundType = 0;
};

class CFlvParser {
public:
    CFlvParser();
    virtual ~CFlvParser();
    CFlvParser(const CFlvParser &) = delete;
    CFlvParser &operator=(const CFlvParser &) = delete;

    u32 ParseAvcDecoderConfig(CVideoTag *pstTag);
    u32 ParseHevcDecoderConfig(CVideoTag *pstTag);
    u32 ParseAacConfig(CAudioTag *pstTag);
    u32 MakeAdtsFrame(CAudioTag *pstTag);

    FLV_HEADER_S *pstHeader;
    Tag *pstCurTag = nullptr;
    CVideoTag *pstVideoTag;
    CAudioTag *pstAudioTag;
    i32 lNalLengthSize = 4;
    FLV_AAC_CONFIG_S stAac{};
};

// Turns the length-prefixed NAL units of an AVC or HEVC tag into Annex-B.
u32 ParseH264Nalu(Tag *pstTag, CFlvParser *pstParser, const u8 *pucData);
