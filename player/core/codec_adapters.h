// Flat handle-based adapters in front of the libraries that do the coding.
// They return 0 or a small negative code and never log through the player.
#pragma once

#include <cstdint>

#include "player/base/player_types.h"

// ---- H.264 decoding (libavcodec)
typedef struct tagH264DecRecS {
    u8 *pucIn;
    u32 ulInLen;
    u32 ulWidth;
    u32 ulHeight;
    i32 lPicStatus;
    u32 bNewPic;
    u8 *pucPlane[3];
    u32 ulLineSize[3];
    u32 ulSmartHint;
} tagH264DecRecS;

typedef struct tagH264PicS {
    u8 *pucPlane[3];
    u32 ulLineSize[3];
    // The picture's colour as the stream gave it: libavutil's AVColorRange
    // (a "yuvj" picture counted full, 2) and AVColorSpace numbers.
    u8 ucColorRange;
    u8 ucColorSpace;
} tagH264PicS;

void *dec_h264_init(u32 ulThreads);
// Bytes taken, or < 0: -2 bad arguments, -3 decode error, -5 a picture of a
// format other than 8-bit 4:2:0.
i32 dec_h264_main(void *hDec, tagH264DecRecS *pstRec, tagH264PicS *pstPic);
i32 dec_h264_destroy(void *hDec);
// A reference to the picture dec_h264_main put out last, when its luma plane
// starts at pucY: its buffers stay as they are while it is held, the
// decoder taking others for its next pictures. Nothing when there is no
// such picture. Released with dec_h264_release on any thread, before or
// after the decoder is destroyed.
void *dec_h264_hold(void *hDec, const u8 *pucY);
void dec_h264_release(void *hHeld);

// ---- AAC decoding (libavcodec)
typedef struct tagAacDecParamS {
    u32 ulChannels;
    u32 ulSampleRate;
    u32 ulFrameSize;
    u32 ulBitRate;
    u32 ulSampleFmt;
} tagAacDecParamS;

i32 dsp_bbd_dec_init(void **phDec);
// The same decoder handle over libavcodec's Opus decoder (48 kHz, mixed
// down to one channel); the other dsp_bbd_dec_ calls serve it.
i32 dsp_opus_dec_init(void **phDec);
i32 dsp_bbd_dec_decode(void *hDec, u8 *pucData, i32 lLen, u8 **ppucOut, i32 *plCount);
i32 dsp_bbd_dec_get_param(void *hDec, tagAacDecParamS *pstParam);
i32 dsp_bbd_dec_destroy(void *hDec);
// Interleaved signed 16-bit copy of the last decoded frame, made from every
// plane; valid until the next decode. Returns 0, or −1/−2/−5 (no frame or no
// memory/converter).
i32 dsp_bbd_dec_to_s16(void *hDec, u8 **ppucOut, u32 *pulBytes);

// ---- AAC encoding (libavcodec's AAC encoder, ADTS written here)
typedef struct tagAacEncCfgS {
    u32 ulChannels;
    u32 ulBitsPerSample;
    u32 ulSampleRate;
    u32 ulUnused;
    u32 ulFrameSamples;
    u32 bRawOutput;
} tagAacEncCfgS;

i32 dsp_faac_enc_init(void **phEnc, const tagAacEncCfgS *pstCfg, i32 lBitRate);
i32 dsp_faac_enc_encode(void *hEnc, const int16_t *psSamples, i32 lCount, u8 *pucOut, i32 *plLen);
i32 dsp_faac_enc_destroy(void *hEnc);

// ---- G.711
i32 G711Encoder(const int16_t *psPcm, i32 lLen, u8 *pucOut, i32 *plOutLen, i32 lLaw);
i32 G711Decoder(const u8 *pucIn, i32 lLen, int16_t *psOut, i32 *plOutLen, i32 lLaw);
// The same coder on byte buffers, for callers outside the player (audio
// files): `lLen` input bytes (whole 160-byte blocks when encoding), the
// output's byte count in *plOutLen; type 0 A-law, 1 µ-law; 0 on success.
i32 G711_Encode(const u8 *pucIn, i32 lLen, u8 *pucOut, i32 *plOutLen, i32 lType);
i32 G711_Decode(const u8 *pucIn, i32 lLen, u8 *pucOut, i32 *plOutLen, i32 lType);

// ---- MPEG audio decoding (libmad)
typedef struct tagMadDecRecS {
    u8 *pucIn;
    u32 ulInLen;
    int16_t *psOut;
    u32 ulOutCap;
    u32 ulSamples;
    u32 ulChannels;
} tagMadDecRecS;

constexpr u32 MAD_IN_BUF_SIZE = 2304;

void *dsp_mad_dec_init();
i32 dsp_mad_dec_decode(void *hDec, tagMadDecRecS *pstRec);
i32 dsp_mad_dec_destroy(void *hDec);
