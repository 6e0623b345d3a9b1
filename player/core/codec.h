// The player's codec object and the operations that create, run and free
// every decoder and encoder behind it. Every module names codecs by the codes
// below.
#pragma once

#include <pthread.h>

#include <cstdint>

#include "player/base/player_types.h"

// Codec codes.
enum : u32 {
    CODEC_G711U = 0,
    CODEC_MP2 = 1,
    CODEC_AAC = 2,
    CODEC_H264 = 3,
    CODEC_JPEG = 4,
    CODEC_G711A = 5,
    CODEC_IVA = 6,
    CODEC_PCM = 7,
    CODEC_H265 = 8,
    CODEC_NONE = 9,
    // Opus (RFC 7587: one packet a frame), decoded at 48 kHz in one channel.
    CODEC_OPUS = 10,
    // Sound the player has no decoder for (G.722, G.726, ...): its frames
    // are dropped, and said once per stream, while the pictures play on.
    CODEC_AUDIO_UNKNOWN = 11,
};

enum : u64 {
    CODEC_MODE_ENCODER = 0,
    CODEC_MODE_DECODER = 1,
};

// Picture kind of a decoded picture made by the hardware decoder.
constexpr u32 CODEC_PIC_KIND_HW = 2;

constexpr u32 CODEC_SLOT_COUNT = 32;

typedef struct tagCodecS {
    u64 enCodecMode;
    u64 enCodecType;
    void *hCodec;
    void *pvState;
    u32 ulStateLen;
    u64 ulSmartHint;
    u32 bGpu264;
    u32 bGpu265;
    u32 ulHwWidth;
    u32 ulHwHeight;
    u32 ulMaxRefNum;
    u32 bDropNext;
    u32 ulInSlot;
    u32 ulOutSlot;
    u8 aucDropMark[CODEC_SLOT_COUNT];
    u32 bDefaultSize;
    u32 bOneFrame;
    u32 ulSampleRate;
    u32 bInputDone;
} tagCodecS;

// One block of a multi-block picture.
typedef struct tagBlockPicS {
    u8 *pucPlane[3];
    u32 ulLineSize[3];
    u32 ulWidth;
    u32 ulHeight;
    pthread_mutex_t stLock;
} tagBlockPicS;

// Decoder output record: a picture or a block of PCM.
typedef struct tagDecodedFrameS {
    u8 *pucPlane[4];
    u32 ulLineSize[4];
    u32 enCodec;
    u32 ulWidth;
    u32 ulHeight;
    u32 enPicKind;
    void *hPixelBuffer;
    pthread_mutex_t stLock;
    u32 bBlockMode;
    tagBlockPicS *pstBlockTab;
    u32 ulSampleRate;
    u32 ulChannels;
    u32 ulBitsPerSample;
    u64 u64TimeStamp;
    // A picture's colour as its decoder read it (0 where it did not):
    // AVColorRange and AVColorSpace numbers.
    u8 ucColorRange;
    u8 ucColorSpace;
} tagDecodedFrameS;

// Decoder input taken from the current frame.
typedef struct tagCodecInputS {
    u8 *pucData;
    u32 ulLen;
    u64 u64TimeStamp;
    i32 lFrameType;
} tagCodecInputS;

// Creation fields of the current-frame record that the software video
// decoders size themselves from.
typedef struct tagCodecCreateParamS {
    u32 bOneFrame;
    u32 ulWidth;
    u32 ulHeight;
    u32 ulFrameRate;
    u32 ulRefNum;
    // A live stream's decoder (a port its session pushes into): the H.264
    // decoder's thread count rule gives it one thread up to 1280x720.
    u32 bLive;
} tagCodecCreateParamS;

// Encoder output (µ-law only).
typedef struct tagCodecOutputS {
    u8 *pucData;
    u32 ulLen;
} tagCodecOutputS;

// Called once per encoded frame: data, length, time, user value.
typedef void (*CODE_DATA_CB)(u8 *pucData, i32 lLen, u64 u64Time, void *pvUser);

// Gives the AAC frame counter that belongs to the AAC encoder callback's user
// value (the recording port's counter). Without one the encoder counts on
// its own.
typedef u64 *(*CODE_AAC_COUNTER_FN)(void *pvUser);

u32 CODE_Init();
u32 CODE_DeInit();
u32 CODE_CreateCode(u32 ulMode, u32 ulCodec, void *pExParm, tagCodecS *pstCodec);
void CODE_FreeCode(tagCodecS *pstCodec);
u32 CODE_Decoder(tagCodecS *pstCodec, tagCodecInputS *pstIn, i32 lLineDouble,
                 tagDecodedFrameS *pstOut, i32 lBlockIndex);
u32 CODE_Encoder(tagCodecS *pstCodec, tagDecodedFrameS *pstIn, tagCodecOutputS *pstOut);
// A hold on the picture CODE_Decoder just put in pstOut, for a caller that
// keeps it past the next decode: its planes stay as they are until
// CODE_ReleasePicture (on any thread, before or after the codec is freed),
// so they need no copy. Nothing when the decoder cannot lend its picture
// (only the software H.264 decoder can): then the planes are valid until
// the next decode only.
void *CODE_HoldPicture(tagCodecS *pstCodec, const tagDecodedFrameS *pstOut);
void CODE_ReleasePicture(void *hHeld);
u32 limitPcmScope(int16_t sLimitScope, u32 ulLen, int16_t *psSamples, float fLimitRatio);
u32 CODE_SetMp2DataCallBack(tagCodecS *pstCodec, CODE_DATA_CB pfnCb, void *pvUser);
u32 CODE_SetAacDataCallBack(tagCodecS *pstCodec, CODE_DATA_CB pfnCb, void *pvUser);
u32 CODE_CatchHwDecEx(i32 lEnable, u32 *pstGpuAbleState);
void CODE_GetHwDecAbility(u32 *pstGpuAbleState);
void CODE_SetAacCounterFn(CODE_AAC_COUNTER_FN pfnCounter);
