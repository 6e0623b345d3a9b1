// Stream format converter: turns a media stream from one packet form into
// another (MPEG-TS, TS in RTP, RTP elementary streams, PS in RTP, and the
// framed elementary stream whose chunks carry a 20-byte head). A converter is
// made for one (source, target) pair and fed one input unit per call; each
// call hands out at most one output unit.
#pragma once

#include <bit>
#include <cstddef>

#include "player/base/player_types.h"

// Form codes (source and target).
enum : u32 {
    DRV_PKT_TS = 0,      // a buffer of whole 188-byte TS packets
    DRV_PKT_RTP_TS = 1,  // one RTP packet whose payload is whole TS packets
    DRV_PKT_RTP = 2,     // one RTP packet of an elementary stream (H.264 or audio)
    DRV_PKT_RTP_PS = 3,  // one RTP packet whose payload is program stream
    DRV_PKT_FRAME = 6,   // one chunk of the framed elementary stream
    DRV_PKT_MAX = 10,    // codes 4, 5, 7 to 10 are accepted without a conversion
};

// Result codes of the converter.
enum : u32 {
    DRV_OK = 0,
    DRV_ERR_ARG = 1,       // bad argument, refused input, or no operation for the pair
    DRV_ERR_TS_ARG = 2,    // bad argument to the TS forms
    DRV_ERR_NOMEM = 3,     // out of memory or output room
    DRV_ERR_PS_START = 4,  // an unexpected start code after a pack header
    DRV_ERR_PS_SYNC = 5,   // no program stream map while resynchronising, or a PES header cut short
    DRV_ERR_PS_SHORT = 7,  // a pack, system header or map cut short
    DRV_ERR_TS_PACKET = 0x1B00,   // a TS packet the demultiplexer cannot take
    DRV_ERR_TS_REFUSED = 0x1B01,  // a chunk the multiplexer refuses
    DRV_ERR_TS_CC = 0x1B03,       // a continuity-counter break
    DRV_ERR_TS_AUDIO = 0x1B04,    // an audio frame too large for its buffer
};

static_assert(std::endian::native == std::endian::little,
              "frame heads are laid out little-endian and used in place");

// Head of every chunk of the framed elementary stream; the payload follows
// at offset 20. All fields little-endian.
struct DRV_FRAME_HEAD_S {
    u32 dts;      // decode time / 2 (45 kHz units), 0 when unknown
    u32 pts;      // presentation time / 2 (45 kHz units), 0 when unknown
    u16 flags;    // DRV_FLAG_* below
    u16 chunk;    // index of the chunk within its frame, 0 for the first
    u8 tag;       // 1 in chunks made from PS in RTP
    u8 codec;     // codec code
    u16 length;   // payload bytes after the head
    u32 frameNo;  // frame number, counted separately for video and audio
};
static_assert(sizeof(DRV_FRAME_HEAD_S) == 20);

constexpr u32 DRV_FRAME_HEAD_LEN = 20;

// Bits of DRV_FRAME_HEAD_S::flags.
enum : u16 {
    DRV_FLAG_AUDIO = 0x0001,
    DRV_FLAG_FIRST = 0x0002,
    DRV_FLAG_TYPE_MASK = 0x000C,  // 0 key frame, 1 other (shifted by 2)
    DRV_FLAG_VAL3_MASK = 0x0070,  // a 3-bit value carried through TS
    DRV_FLAG_LAST = 0x0080,
    DRV_FLAG_VAL5_MASK = 0x1F00,  // a 5-bit value carried through TS
};

// Codec codes of DRV_FRAME_HEAD_S::codec.
enum : u8 {
    DRV_CODEC_AUDIO_0 = 0,     // TS stream type 0x81; RTP payload type 8 and others
    DRV_CODEC_AUDIO_1 = 1,     // TS stream type 0x80; RTP payload type 0
    DRV_CODEC_AUDIO_2 = 2,     // TS stream type 0x82; RTP payload type 9
    DRV_CODEC_MPEG_AUDIO = 3,  // TS stream type 0x03
    DRV_CODEC_MPEG2 = 4,
    DRV_CODEC_MPEG4 = 5,
    DRV_CODEC_VIDEO_90 = 7,  // TS stream type 0x90
    DRV_CODEC_PS_MPEG4 = 13,
    DRV_CODEC_H264 = 14,
    DRV_CODEC_PRIVATE = 16,     // 16 and above: private data
    DRV_CODEC_AUDIO_121 = 121,  // RTP payload type 121
};

struct StreamFormatConverter;

// Converts one input unit. On entry *ppOut / *pOutLen may offer a buffer of
// the caller's; on return they give the unit produced (possibly in the
// converter's own buffer, valid until the next call) or null and 0; a failed
// call always gives null and 0. A chunk given to the TS form is passed with
// its whole length (head and payload); the PS-in-RTP form takes the payload
// length, which must equal the head's `length`.
using DRV_ConvertFunc = u32 (*)(StreamFormatConverter *conv, const u8 *in, u32 inLen, u8 **ppOut,
                                u32 *pOutLen);
// Hands out what is still being assembled, or null and 0.
using DRV_FlushFunc = u32 (*)(StreamFormatConverter *conv, u8 **ppOut, u32 *pOutLen);

struct StreamFormatConverter {
    u32 source;
    u32 target;
    DRV_ConvertFunc convert;
    DRV_FlushFunc flush;
    void *state;  // TS demultiplexer, TS multiplexer or PS-in-RTP packetiser

    // Working fields of the RTP and PS forms.
    int markerTrust;
    int waitKey;
    int lastSeq;
    int packCounter;
    u32 endsWithoutMarker;
    u8 *work;  // working chunk buffer: head + data
    u32 held;
    u8 *park;  // parking buffer: head + data
    u32 parked;
    int newPack;
    u8 lastPack[10];
    u8 *audio;   // audio chunk buffer: head + data
    u8 *outBuf;  // current output buffer
    u32 outCap;
    u32 clock;  // running 90 kHz clock
    // Kind of the pack being started (PS in RTP), kept until its frame head is made.
    int packKey;
    u8 packCodec;
};

constexpr u32 DRV_WORK_BUF_SIZE = 16384;
constexpr u32 DRV_PARK_BUF_SIZE = 8192;
constexpr u32 DRV_AUDIO_BUF_SIZE = 2048;
constexpr u32 DRV_OWN_OUT_CAP = 8192;
constexpr u32 DRV_PS_RTP_BUF_SIZE = 66560;

// Makes a converter for the pair; 1 for a missing pointer or a code above 10,
// 3 when memory runs out. Pairs without a conversion give a converter that
// holds neither operation.
u32 DRV_ConvertPktInit(StreamFormatConverter **ppConv, u32 source, u32 target);
// Frees the converter and its working state; 1 for none.
u32 DRV_ConvertPktUninit(StreamFormatConverter *conv);

// CRC-32 of MPEG-2 sections (polynomial 0x04C11DB7, initial 0xFFFFFFFF, no
// reflection, no final inversion).
u32 DRV_Crc32(const u8 *data, u32 len);
