// Working states and operations shared by the converter's forms.
#pragma once

#include "player/converter/stream_format_converter.h"

constexpr u32 DRV_TS_PACKET = 188;
constexpr u32 DRV_TS_VIDEO_AREA = 75200;
constexpr u32 DRV_TS_AUDIO_AREA = 10240;
constexpr u32 DRV_TS_PRIVATE_AREA = 10240;
constexpr u32 DRV_TS_CHUNK_DATA = 8192;
// A chunk's length field is 16 bits: no assembled chunk may grow past it.
constexpr u32 DRV_MAX_CHUNK_BUF = DRV_FRAME_HEAD_LEN + 0xFFFF;

// Payload left over from one chunk for the next chunk of the same frame.
struct DRV_TsCarry {
    u32 count;
    u8 data[184];
};

struct DRV_TsMuxState {
    u8 videoIndex;
    u8 audioIndex;
    i16 haveKey;
    u8 patCc;
    u8 pmtCc;
    u8 videoCc;
    u8 audioCc;
    u8 privateCc;
    u32 patCrc;
    u32 pmtCrc;
    bool crcReady;
    u8 expCodec;
    u8 expType;
    u16 expChunk;
    i32 expFrameNo;
    u32 audioFrames;
    u8 useFrameTime;
    DRV_TsCarry videoCarry;
    DRV_TsCarry privateCarry;
    u8 videoArea[DRV_TS_VIDEO_AREA];
    u32 videoLen;
    u8 audioArea[DRV_TS_AUDIO_AREA];
    u32 audioLen;
    u8 privateArea[DRV_TS_PRIVATE_AREA];
    u32 privateLen;
};

struct DRV_TsDemuxState {
    u8 videoCc;  // next expected; 255 = not synchronised
    u8 audioCc;
    u8 patSeen;
    u8 val3;
    u8 val5;
    u8 videoCodec;
    u8 audioCodec;
    i32 videoFrameNo;
    i32 audioFrameNo;
    u32 lastDts;
    u32 lastPts;
    i16 pmtPid;
    i16 pcrPid;
    i16 videoPid;
    i16 audioPid;
    u32 videoPos;
    DRV_FRAME_HEAD_S videoHead;
    u8 videoBuf[DRV_FRAME_HEAD_LEN + DRV_TS_CHUNK_DATA];
    u8 *out;
    u32 outCap;
    u32 audioPos;
    u8 audioBuf[DRV_FRAME_HEAD_LEN + DRV_TS_CHUNK_DATA];
};

struct DRV_PsPackerState {
    u8 buf[DRV_PS_RTP_BUF_SIZE];
    u32 writePos;
    u32 readPos;
    i16 seq;
    u32 room;
};

inline DRV_FRAME_HEAD_S *DRV_Head(u8 *buf) { return reinterpret_cast<DRV_FRAME_HEAD_S *>(buf); }

// TS forms.
u32 DRV_TsMuxCreate(u32 videoIndex, u32 audioIndex, DRV_TsMuxState **ppState);
u32 DRV_TsMuxFrame(DRV_TsMuxState *state, const u8 *chunk, u32 chunkLen, u8 **ppOut, u32 *pOutLen);
u32 DRV_TsDemuxCreate(DRV_TsDemuxState **ppState);
u32 DRV_TsDemuxData(DRV_TsDemuxState *state, const u8 *ts, u32 len, u8 **ppOut, u32 *pOutLen);
u32 DRV_TsDemuxFlush(StreamFormatConverter *conv, u8 **ppOut, u32 *pOutLen);
u32 DRV_TsToFrame(StreamFormatConverter *conv, const u8 *in, u32 inLen, u8 **ppOut, u32 *pOutLen);
u32 DRV_FrameToTs(StreamFormatConverter *conv, const u8 *in, u32 inLen, u8 **ppOut, u32 *pOutLen);

// RTP and PS forms.
// Length of the RTP head (with its extension), or 0 when the packet is not
// longer than its head.
u32 DRV_RtpHeaderLength(const u8 *pkt, u32 len);
u32 DRV_RtpToFrame(StreamFormatConverter *conv, const u8 *in, u32 inLen, u8 **ppOut, u32 *pOutLen);
u32 DRV_RtpFlush(StreamFormatConverter *conv, u8 **ppOut, u32 *pOutLen);
u32 DRV_RtpToTs(StreamFormatConverter *conv, const u8 *in, u32 inLen, u8 **ppOut, u32 *pOutLen);
u32 DRV_RtpPsToFrame(StreamFormatConverter *conv, const u8 *in, u32 inLen, u8 **ppOut,
                     u32 *pOutLen);
u32 DRV_RtpPsFlush(StreamFormatConverter *conv, u8 **ppOut, u32 *pOutLen);
u32 DRV_FrameToRtpPs(StreamFormatConverter *conv, const u8 *in, u32 inLen, u8 **ppOut,
                     u32 *pOutLen);
u32 DRV_RtpPsPackerCreate(DRV_PsPackerState **ppState);
u32 DRV_StripPesHeaders(u8 *bytes, u32 n);
