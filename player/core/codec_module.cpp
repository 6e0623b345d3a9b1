// The codec module: one object type for every decoder and encoder of the
// player.
#include <atomic>
#include <cstdlib>
#include <cstring>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/channel_layout.h>
#include <libavutil/opt.h>
#include <libswresample/swresample.h>
}

#include "player/core/codec.h"
#include "player/core/codec_alloc.h"
#include "player/core/codec_adapters.h"
#include "player/core/codec_h265_kit.h"
#include "player/core/module_rtp.h"
#include "player/core/codec_hw_decode.h"
#include "player/base/player_os.h"
#include "player/core/sps_reader.h"

namespace {

// Type of a record whose creation failed. It is above 8 and no 32-bit codec number can equal it,
// so CODE_Decoder refuses the record and CODE_FreeCode finds no state to free for it.
constexpr u64 kTypeUnset = ~0ull;

// G.711 turns each byte into a 16-bit sample, so the largest input, kG711DecMaxIn = 3000 bytes,
// fills these 6000 bytes exactly. Raise one only together with the other.
constexpr u32 kG711DecBuf = 6000;
// PCM frames (L16 made host order by the depacketiser) of at most one
// interleaved frame's samples.
constexpr u32 kPcmDecBuf = 0x10000;
constexpr u32 kG711DecMaxIn = 3000;
constexpr u32 kUlawEncBuf = 1500;
constexpr u32 kMp2PcmCap = 3000;
// Handing out starts at 1280 bytes, so at most 1279 wait here. A full kMp2PcmCap decode adds about
// 3000 * 8000 / 44100 = 544 bytes, which still fits.
constexpr u32 kMp2ResampledCap = 2000;
constexpr u32 kMp2HandOut = 1280;
constexpr u32 kMp2EncInCap = 6000;
// Enough for 8 kHz mono: 6000 bytes become 6000 * 5.5125 = 33075, and with up to 2304 pending and
// the margin of 100 that makes 35479 of the 36000 below. Full blocks at lower rates can pass the
// limit, and EncodeMp2 then refuses them.
constexpr u32 kMp2EncResampledCap = 36000;
constexpr u32 kMp2FrameBuf = 4000;
constexpr u32 kMp2FrameBytes = 2304;
constexpr u32 kAacFrameBytes = 2048;
constexpr u32 kAacOutBuf = 768;

// Held around dec_h264_init and around the teardown of hardware decoders, so these never overlap
// between codec objects.
pthread_mutex_t g_codec_lock = PTHREAD_MUTEX_INITIALIZER;
// The two hardware switches, H.264 in the low half and H.265 in the high: the
// caller's thread sets them while decode threads read them as they make
// their decoders, and one value lets a reader see both of one setting.
std::atomic<u64> g_hw_switch{0};
// Every port's decode thread makes its H.265 decoders on its own: each takes
// the next channel number.
std::atomic<u32> g_h265_channel{0};
// A plain pointer, like g_alloc below: both have to be set before other threads use the module.
CODE_AAC_COUNTER_FN g_aac_counter = nullptr;
CODE_ALLOC_FN g_alloc = nullptr;

// Memory from the hook is given back with free() in CODE_FreeCode, so a hook has to return blocks
// that free() accepts.
void *StateAlloc(size_t size) { return g_alloc != nullptr ? g_alloc(size) : malloc(size); }

void *StateCalloc(size_t size) {
    void *p = StateAlloc(size);
    if (p != nullptr) memset(p, 0, size);
    return p;
}

// State of one MP2 decoder. The decoder, resampler and PCM buffer are made by the first DecodeMp2
// call, not at creation; the two flags tell CODE_FreeCode whether the first two exist.
struct Mp2DecState {
    u32 bMadMade;
    void *hMad;
    tagMadDecRecS stRec;
    int16_t *psPcm;
    u32 ulDecoded;
    u8 aucResampled[kMp2ResampledCap];
    // Bytes waiting in aucResampled; back to 0 once they are handed out, while the caller still
    // reads the same array.
    u32 ulFill;
    SwrContext *pstSwr;
    u32 bSwrMade;
};

struct Mp2EncState {
    SwrContext *pstSwr;
    double dRatio;
    u32 bSwrMade;
    u32 bEncMade;
    CODE_DATA_CB pfnCb;
    void *pvUser;
    u32 ulPending;
    u8 *pucInCopy;
    u8 *pucResampled;
    u8 *pucFrame;
    AVCodecContext *pstEnc;
    AVFrame *pstFrame;
    AVPacket *pstPkt;
    // The one allocation behind pucInCopy, pucResampled and pucFrame; of these four pointers only
    // this one may be freed.
    u8 *pucBlock;
};

struct AacEncState {
    u8 *pucPcm;
    // Has two meanings. Below kAacFrameBytes it counts bytes saved in pucPcm; from kAacFrameBytes
    // up it counts bytes at the end of the caller's current block that EncodeAac has yet to read.
    u32 ulFill;
    CODE_DATA_CB pfnCb;
    void *pvUser;
    u64 ulOwnCount;
};

// Makes a mono 16-bit resampler, or gives nullptr with nothing left allocated. The options have to
// be set before swr_init, which builds the filter from them.
SwrContext *MakeResampler(int in_rate, int out_rate) {
    SwrContext *swr = nullptr;
    AVChannelLayout mono = AV_CHANNEL_LAYOUT_MONO;
    if (swr_alloc_set_opts2(&swr, &mono, AV_SAMPLE_FMT_S16, out_rate, &mono, AV_SAMPLE_FMT_S16,
                            in_rate, 0, nullptr) < 0) {
        return nullptr;
    }
    av_opt_set_int(swr, "filter_size", 16, 0);
    av_opt_set_int(swr, "phase_shift", 10, 0);
    av_opt_set_int(swr, "linear_interp", 0, 0);
    av_opt_set_double(swr, "cutoff", 0.8, 0);
    if (swr_init(swr) < 0) {
        swr_free(&swr);
        return nullptr;
    }
    return swr;
}

// The H.265 library allocates and frees through this pair, so both have to stay on the same heap.
// The first argument is ignored.
void *KitMalloc(u32, u32 size) {
    void *p = malloc(size);
    if (p == nullptr) PLAYER_LOG(PLAYER_LOG_ERROR, "malloc fail");
    return p;
}

void KitFree(u32, void *p) { free(p); }

void KitLog(u32, u32, const char *, ...) {}

// Also cleans up a half-made encoder: the FFmpeg free calls accept null contexts, and the
// resampler is freed only once bSwrMade is set.
void FreeMp2Enc(Mp2EncState *st) {
    if (st == nullptr) return;
    if (st->bSwrMade) swr_free(&st->pstSwr);
    avcodec_free_context(&st->pstEnc);
    av_frame_free(&st->pstFrame);
    av_packet_free(&st->pstPkt);
    free(st->pucBlock);
    free(st);
}

// Fills pvState, hCodec or both, depending on the codec: G.711 and PCM get an output buffer, MP2 a
// state struct, AAC and Opus a library handle, software H.264 a handle and a record, software
// H.265 a handle, and hardware video a zeroed tagHwDecInfoS. A failing call leaves neither set.
// CODE_FreeCode has to mirror these choices.
u32 CreateDecoder(u32 code, void *pExParm, tagCodecS *c) {
    switch (code) {
        case CODEC_G711U:
        case CODEC_G711A:
            c->pvState = StateAlloc(kG711DecBuf);
            if (c->pvState == nullptr) {
                PLAYER_LOG(PLAYER_LOG_ERROR, "CODE_CreateCode: Malloc Failed, Size[%d].",
                           static_cast<int>(kG711DecBuf));
                return PLAYER_ERR_NOMEM;
            }
            return 0;
        case CODEC_MP2:
            c->pvState = StateCalloc(sizeof(Mp2DecState));
            if (c->pvState == nullptr) {
                PLAYER_LOG(PLAYER_LOG_ERROR, "CODE_CreateCode: Malloc Failed, Size[%d].",
                           static_cast<int>(sizeof(Mp2DecState)));
                return PLAYER_ERR_NOMEM;
            }
            return 0;
        case CODEC_AAC:
        case CODEC_OPUS: {
            i32 r =
                code == CODEC_OPUS ? dsp_opus_dec_init(&c->hCodec) : dsp_bbd_dec_init(&c->hCodec);
            if (r != 0) {
                PLAYER_LOG(PLAYER_LOG_ERROR,
                           "CODE_CreateCode: Call dsp_bbc_dec_init Failed, Error:[%d].", r);
                c->hCodec = nullptr;
                return 1;
            }
            return 0;
        }
        case CODEC_H264:
        case CODEC_H265: {
            bool hw = code == CODEC_H264 ? c->bGpu264 == 1 : c->bGpu265 == 1;
            if (hw) {
                c->pvState = StateCalloc(sizeof(tagHwDecInfoS));
                if (c->pvState == nullptr) {
                    PLAYER_LOG(PLAYER_LOG_ERROR, "JQP_MALLOC Failed, Size[%d].",
                               static_cast<int>(sizeof(tagHwDecInfoS)));
                    return PLAYER_ERR_NOMEM;
                }
                PLAYER_LOG(PLAYER_LOG_ERROR,
                           code == CODEC_H264
                               ? "CODE_CreateCode Malloc Hw Decoder Info Success, For H.264."
                               : "CODE_CreateCode Malloc Hw Decoder Info Success, For H.265.");
                return 0;
            }
            const tagCodecCreateParamS *p = static_cast<const tagCodecCreateParamS *>(pExParm);
            if (p == nullptr) {
                PLAYER_LOG(PLAYER_LOG_ERROR, "Invalid pExParm Param");
                return PLAYER_ERR_DECODER_CREATE;
            }
            if (code == CODEC_H264) {
                u64 w = p->ulWidth;
                u64 h = p->ulHeight;
                // Later tests override earlier ones. At 25 fps, 1280x720 gets 2 threads, or 1 when
                // live; 1920x1080 is 2073600 pixels, not above the last limit, so it keeps 2;
                // 3840x2160 gets 6. The rate counts in whole multiples of 25: 1920x1080 at 200 fps
                // gives 2073600 * 8 = 16588800 and so 3 threads.
                u32 n = 2;
                if (w <= 720 && h <= 720) n = 1;
                // One thread decodes a 1280x720 picture in a few milliseconds,
                // on the thread that pushes the live stream in as its frames
                // come (Player_DecodePushedFrames): frame threads would add a
                // wake a picture, and hold every picture back one frame.
                if (p->bLive == 1 && w * h <= 1280ull * 720ull) n = 1;
                if (w * h > 24000000ull) n = 6;
                if (w * h * (p->ulFrameRate / 25) > 15200000ull) n = 3;
                if (w * h > 2073600ull) n = 6;
                if (p->bOneFrame == 1) {
                    n = 1;
                    c->bOneFrame = 1;
                }
                PLAYER_LOG(PLAYER_LOG_INFO, "Call dec_h264_init, Thread Count:[%d].",
                           static_cast<int>(n));
                pthread_mutex_lock(&g_codec_lock);
                c->hCodec = dec_h264_init(n);
                pthread_mutex_unlock(&g_codec_lock);
                if (c->hCodec == nullptr) {
                    PLAYER_LOG(PLAYER_LOG_ERROR, "Call dec_h264_init Failed.");
                    return PLAYER_ERR_DECODER_CREATE;
                }
                c->pvState = StateCalloc(sizeof(tagH264DecRecS));
                if (c->pvState == nullptr) {
                    PLAYER_LOG(PLAYER_LOG_ERROR, "CODE_CreateCode: Malloc Failed, Size[%d].",
                               static_cast<int>(sizeof(tagH264DecRecS)));
                    // DecodeH264 cannot run without the record, so the decoder just made is
                    // destroyed again and the object is left empty.
                    dec_h264_destroy(c->hCodec);
                    c->hCodec = nullptr;
                    return PLAYER_ERR_NOMEM;
                }
                return 0;
            }
            IHW265D_VERSION ver;
            if (IHW265D_GetVersion(&ver) == 0) {
                PLAYER_LOG(PLAYER_LOG_INFO, "Call H265, Version(%d), Release Time(%s).",
                           ver.lVersion, ver.szReleaseTime);
            }
            IHW265D_INIT_PARAM init;
            memset(&init, 0, sizeof(init));
            // Relaxed order is enough: the numbers only have to differ, and no other data is
            // published with them.
            init.uiChannelID = g_h265_channel.fetch_add(1, std::memory_order_relaxed);
            if (p->ulWidth > 0 && p->ulHeight > 0) {
                init.iMaxWidth = p->ulWidth;
                init.iMaxHeight = p->ulHeight;
                c->bDefaultSize = 0;
            } else {
                // With no size known, 3840 in both directions leaves room for pictures of either
                // orientation; bDefaultSize records that these limits were assumed.
                init.iMaxWidth = 3840;
                init.iMaxHeight = 3840;
                c->bDefaultSize = 1;
            }
            init.iMaxRefNum = p->ulRefNum != 0 ? p->ulRefNum : 1;
            c->ulMaxRefNum = init.iMaxRefNum;
            init.iMaxVPSNum = 3;
            init.iMaxSPSNum = 3;
            init.iMaxPPSNum = 3;
            init.uiBitDepth = 8;
            init.eThreadType = init.iMaxWidth >= 1920 ? IH265D_MULTI_THREAD : IH265D_SINGLE_THREAD;
            init.eOutputOrder = IH265D_DISPLAY_ORDER;
            init.MallocFxn = KitMalloc;
            init.FreeFxn = KitFree;
            init.LogFxn = KitLog;
            if (p->bOneFrame == 1) c->bOneFrame = 1;
            PLAYER_LOG(PLAYER_LOG_INFO, "IHW265D_Create iMaxWidth:%d, iMaxHeight:%d.",
                       static_cast<int>(init.iMaxWidth), static_cast<int>(init.iMaxHeight));
            u32 r = IHW265D_Create(&c->hCodec, &init);
            if (r != 0) {
                PLAYER_LOG(PLAYER_LOG_ERROR, "Call IHW265D_Create fail, Error:[%d].",
                           static_cast<int>(r));
                c->hCodec = nullptr;
                return 1;
            }
            return 0;
        }
        case CODEC_PCM:
            c->pvState = StateAlloc(kPcmDecBuf);
            if (c->pvState == nullptr) {
                PLAYER_LOG(PLAYER_LOG_ERROR, "CODE_CreateCode: Malloc Failed, Size[%d].",
                           static_cast<int>(kPcmDecBuf));
                return PLAYER_ERR_NOMEM;
            }
            return 0;
        case CODEC_JPEG: return PLAYER_ERR_NOT_SUPPORT;
        default: return PLAYER_ERR_PARAM;
    }
}

// Builds the parts in order of dependence and stores them in c->pvState only at the end, so a
// failure can drop the whole state and leave c untouched.
u32 CreateMp2Encoder(void *pExParm, tagCodecS *c) {
    Mp2EncState *st = static_cast<Mp2EncState *>(StateCalloc(sizeof(Mp2EncState)));
    if (st == nullptr) return 1;
    st->pucBlock = static_cast<u8 *>(calloc(1, kMp2EncInCap + kMp2EncResampledCap + kMp2FrameBuf));
    if (st->pucBlock == nullptr) {
        free(st);
        return 1;
    }
    st->pucInCopy = st->pucBlock;
    st->pucResampled = st->pucInCopy + kMp2EncInCap;
    st->pucFrame = st->pucResampled + kMp2EncResampledCap;
    const tagDecodedFrameS *in = static_cast<const tagDecodedFrameS *>(pExParm);
    u32 rate = in != nullptr && in->ulSampleRate != 0 ? in->ulSampleRate : 8000;
    u32 ch = in != nullptr && in->ulChannels != 0 ? in->ulChannels : 1;
    // Interleaved channels are resampled as one mono stream.
    int in_rate = static_cast<int>(rate * ch);
    st->pstSwr = MakeResampler(in_rate, 44100);
    if (st->pstSwr == nullptr) {
        PLAYER_LOG(PLAYER_LOG_ERROR, "CODE_CreateCode: Call resample init Failed, Error[%lu].",
                   1ul);
        FreeMp2Enc(st);
        return 1;
    }
    st->bSwrMade = 1;
    st->dRatio = 44100.0 / in_rate;
    const AVCodec *codec = avcodec_find_encoder(AV_CODEC_ID_MP2);
    st->pstEnc = codec != nullptr ? avcodec_alloc_context3(codec) : nullptr;
    st->pstFrame = av_frame_alloc();
    st->pstPkt = av_packet_alloc();
    bool ok = st->pstEnc != nullptr && st->pstFrame != nullptr && st->pstPkt != nullptr;
    if (ok) {
        st->pstEnc->sample_rate = 44100;
        st->pstEnc->bit_rate = 64000;
        st->pstEnc->sample_fmt = AV_SAMPLE_FMT_S16;
        AVChannelLayout mono = AV_CHANNEL_LAYOUT_MONO;
        av_channel_layout_copy(&st->pstEnc->ch_layout, &mono);
        // EncodeMp2 copies kMp2FrameBytes into each frame without asking the encoder, so a frame
        // size other than 1152 samples has to fail here.
        ok = avcodec_open2(st->pstEnc, codec, nullptr) == 0 &&
             st->pstEnc->frame_size == static_cast<int>(kMp2FrameBytes / 2);
    }
    if (ok) {
        st->pstFrame->nb_samples = st->pstEnc->frame_size;
        st->pstFrame->format = AV_SAMPLE_FMT_S16;
        st->pstFrame->sample_rate = 44100;
        av_channel_layout_copy(&st->pstFrame->ch_layout, &st->pstEnc->ch_layout);
        ok = av_frame_get_buffer(st->pstFrame, 0) == 0;
    }
    if (!ok) {
        PLAYER_LOG(PLAYER_LOG_ERROR, "CODE_CreateCode: mp2 encode init Failed, Error[%lu].", 1ul);
        FreeMp2Enc(st);
        return 1;
    }
    st->bEncMade = 1;
    c->pvState = st;
    c->ulStateLen = sizeof(Mp2EncState);
    return 0;
}

// The MP2 and AAC encoders start with no callback; one has to be set afterwards or their output is
// dropped.
u32 CreateEncoder(u32 code, void *pExParm, tagCodecS *c) {
    switch (code) {
        case CODEC_G711U:
            c->pvState = StateAlloc(kUlawEncBuf);
            // A missing buffer would be written by every encode.
            if (c->pvState == nullptr) {
                PLAYER_LOG(PLAYER_LOG_ERROR, "CODE_CreateCode: Malloc Failed, Size[%d].",
                           static_cast<int>(kUlawEncBuf));
                return PLAYER_ERR_NOMEM;
            }
            return 0;
        case CODEC_MP2: return CreateMp2Encoder(pExParm, c);
        case CODEC_AAC: {
            AacEncState *st = static_cast<AacEncState *>(StateCalloc(sizeof(AacEncState)));
            if (st == nullptr) return 1;
            st->pucPcm = static_cast<u8 *>(calloc(1, kAacFrameBytes));
            if (st->pucPcm == nullptr) {
                free(st);
                return 1;
            }
            // The rate is the one the caller put in the record before CODE_CreateCode, which
            // carries it over its memset; pExParm plays no part for AAC.
            tagAacEncCfgS cfg = {1, 16, c->ulSampleRate, 1, 1024, 0};
            i32 r = dsp_faac_enc_init(&c->hCodec, &cfg, 8000);
            if (r != 0) {
                PLAYER_LOG(PLAYER_LOG_ERROR,
                           "CODE_CreateCode: dsp_fbbc_enc_init Failed, Error[%d].", r);
                free(st->pucPcm);
                free(st);
                c->hCodec = nullptr;
                return 1;
            }
            c->pvState = st;
            return 0;
        }
        case CODEC_PCM: return 0;
        case CODEC_IVA: return PLAYER_ERR_PARAM;
        default: return PLAYER_ERR_NOT_SUPPORT;
    }
}

// Moves to the slot of the next result and takes its drop mark, clearing it for the slot's next
// use. Called once for each picture or decoding error, but not when the decoder has no picture
// yet, so that a mark stays with its unit through the decoder's delay.
void AdvanceOut(tagCodecS *c, bool *dropped) {
    c->ulOutSlot = (c->ulOutSlot + 1) % CODEC_SLOT_COUNT;
    *dropped = false;
    if (c->aucDropMark[c->ulOutSlot] == 1) {
        c->aucDropMark[c->ulOutSlot] = 0;
        *dropped = true;
    }
}

// Gives the incoming unit a slot. A pending bDropNext request is tied to this one unit and then
// cleared; AdvanceOut reports it when it reaches the same slot. If ulInSlot is now two ahead of
// ulOutSlot, a new mark takes effect at the second result from here.
void AdvanceIn(tagCodecS *c) {
    c->ulInSlot = (c->ulInSlot + 1) % CODEC_SLOT_COUNT;
    if (c->bDropNext == 1) {
        c->aucDropMark[c->ulInSlot] = 1;
        c->bDropNext = 0;
    }
}

// Where a decoded picture is written: the record itself or one block of it.
struct PicTarget {
    // All these pointers lead into the caller's record or block, so they are written through only
    // while lock is held.
    u8 **planes;
    u32 *lines;
    u32 *width;
    u32 *height;
    pthread_mutex_t *lock;
    // Null, like colorSpace, for blocks after the first, so both need a test before writing.
    u8 *colorRange;
    u8 *colorSpace;
};

// Fills t without taking the lock. block matters only in block mode, where a negative index or a
// missing table is refused; it must also lie below the table's length, which only the caller
// knows.
bool Target(tagDecodedFrameS *out, i32 block, PicTarget *t) {
    if (out->bBlockMode == 1) {
        if (out->pstBlockTab == nullptr || block < 0) return false;
        tagBlockPicS *b = &out->pstBlockTab[block];
        // The blocks of one picture share its colour, and each block's
        // thread holds only its own block's lock: the first block writes it.
        *t = {b->pucPlane,
              b->ulLineSize,
              &b->ulWidth,
              &b->ulHeight,
              &b->stLock,
              block == 0 ? &out->ucColorRange : nullptr,
              block == 0 ? &out->ucColorSpace : nullptr};
    } else {
        *t = {out->pucPlane, out->ulLineSize,    &out->ulWidth,     &out->ulHeight,
              &out->stLock,  &out->ucColorRange, &out->ucColorSpace};
    }
    return true;
}

// Copies each even row over the odd row below it, in place and with the lock held. Chroma has half
// the rows, as in 4:2:0. With 5 rows, rows 1 and 3 are overwritten and row 4 stays, since it has
// no row below. Whole lines are copied, padding included.
void LineDouble(const PicTarget &t) {
    u32 h = *t.height;
    for (int p = 0; p < 3; ++p) {
        u32 rows = p == 0 ? h : h / 2;
        if (t.planes[p] == nullptr) continue;
        for (u32 i = 0; i + 1 < rows; i += 2) {
            memcpy(t.planes[p] + static_cast<size_t>(i + 1) * t.lines[p],
                   t.planes[p] + static_cast<size_t>(i) * t.lines[p], t.lines[p]);
        }
    }
}

// One hardware decode. info owns the picture buffer and out only borrows it, at most until the
// next decode on this codec. The drop slots of the software decoders are not used here.
u32 DecodeHw(tagCodecS *c, tagCodecInputS *in, tagDecodedFrameS *out, const PicTarget &t,
             bool h265) {
    tagHwDecInfoS *info = static_cast<tagHwDecInfoS *>(c->pvState);
    if (info == nullptr) return PLAYER_ERR_PARAM;
    // Held across the whole decode, since the buffer that out may still name is released on the
    // way.
    pthread_mutex_lock(t.lock);
    info->enCodecKind = h265 ? HW_CODEC_H265 : HW_CODEC_H264;
    // Only units of this type are searched for a picture size, and it has to happen before
    // HwDecodeFrame, which replaces start codes in the input.
    if (in->lFrameType == 0) {
        u32 w = 0;
        u32 h = 0;
        if (h265) {
            tagH265SpsInfoS sps;
            memset(&sps, 0, sizeof(sps));
            DSP_H265_PreParse(in->pucData, in->ulLen, &sps);
            w = sps.ulWidth;
            h = sps.ulHeight;
        } else {
            tagH264SpsInfoS sps;
            memset(&sps, 0, sizeof(sps));
            DSP_H264_PreParse(in->pucData, in->ulLen, &sps);
            w = sps.usWidth;
            h = sps.usHeight;
        }
        // If no size was read, the session stays. The first size read differs from the zeroed
        // stream size, so the first pass also lands here, with no session to destroy.
        if (w != 0 && h != 0 && (w != info->ulStreamWidth || h != info->ulStreamHeight)) {
            if (out->hPixelBuffer == info->hPixelBuffer) out->hPixelBuffer = nullptr;
            HwDestroyDecoder(info);
            info->ulStreamWidth = w;
            info->ulStreamHeight = h;
        }
    }
    // The last picture goes back before a new one is decoded, so the codec keeps at most one. out
    // is cleared first, so that it does not name a released buffer if the decode then fails.
    if (info->hPixelBuffer != nullptr) {
        if (out->hPixelBuffer == info->hPixelBuffer) out->hPixelBuffer = nullptr;
        VtPixelBufferRelease(info->hPixelBuffer);
        info->hPixelBuffer = nullptr;
    }
    info->hPixelBuffer = HwDecodeFrame(in->pucData, static_cast<i32>(in->ulLen), info);
    if (info->hPixelBuffer == nullptr) {
        PLAYER_LOG(PLAYER_LOG_ERROR,
                   h265 ? "Hw Decode Failed, Type: H.265." : "Hw Decode Failed, Type: H.264.");
        pthread_mutex_unlock(t.lock);
        return PLAYER_ERR_DECODE;
    }
    HwGetDecodeInfo(info->hPixelBuffer, info);
    out->enPicKind = CODEC_PIC_KIND_HW;
    out->hPixelBuffer = info->hPixelBuffer;
    // A hardware picture has no CPU planes; old pointers from a software decode must not stay
    // beside it.
    for (int i = 0; i < 3; ++i) {
        t.planes[i] = nullptr;
        t.lines[i] = 0;
    }
    *t.width = info->ulOutWidth;
    *t.height = info->ulOutHeight;
    if (c->ulHwWidth == 0 && c->ulHwHeight == 0) {
        c->ulHwWidth = info->ulOutWidth;
        c->ulHwHeight = info->ulOutHeight;
    }
    pthread_mutex_unlock(t.lock);
    return 0;
}

// Decodes one unit in software. The planes are passed on by pointer, not copied; CODE_HoldPicture
// asks the decoder to keep a picture for longer.
u32 DecodeH264(tagCodecS *c, tagCodecInputS *in, i32 line_double, const PicTarget &t) {
    tagH264DecRecS *rec = static_cast<tagH264DecRecS *>(c->pvState);
    if (rec == nullptr || c->hCodec == nullptr) return PLAYER_ERR_PARAM;
    // Each unit given to the decoder takes a slot, and a failed one gives it up through
    // AdvanceOut, so later marks still meet their pictures.
    AdvanceIn(c);
    rec->pucIn = in->pucData;
    rec->ulInLen = in->ulLen;
    rec->ulSmartHint = static_cast<u32>(c->ulSmartHint);
    tagH264PicS pic;
    memset(&pic, 0, sizeof(pic));
    pthread_mutex_lock(t.lock);
    i32 r = dec_h264_main(c->hCodec, rec, &pic);
    bool dropped = false;
    if (r < 0) {
        pthread_mutex_unlock(t.lock);
        AdvanceOut(c, &dropped);
        PLAYER_LOG(PLAYER_LOG_ERROR, "CODE_Decoder: Call dec_h264_main Failed, Error:[%d].", r);
        return r == -5 ? static_cast<u32>(PLAYER_ERR_UNSUPPORTED_FORMAT) : PLAYER_ERR_DECODE;
    }
    // No error and no picture: the unit was taken in and a picture may come later, so the output
    // slot stays.
    if (rec->lPicStatus != 1) {
        pthread_mutex_unlock(t.lock);
        return PLAYER_ERR_NO_OUTPUT;
    }
    for (int i = 0; i < 3; ++i) {
        t.planes[i] = pic.pucPlane[i];
        t.lines[i] = pic.ulLineSize[i];
    }
    *t.width = rec->ulWidth;
    *t.height = rec->ulHeight;
    if (t.colorRange != nullptr) *t.colorRange = pic.ucColorRange;
    if (t.colorSpace != nullptr) *t.colorSpace = pic.ucColorSpace;
    if (line_double == 1) LineDouble(t);
    pthread_mutex_unlock(t.lock);
    AdvanceOut(c, &dropped);
    // A marked picture was still decoded and written to the target, since later pictures may refer
    // to it; only the return code hides it.
    return dropped ? static_cast<u32>(PLAYER_ERR_NO_OUTPUT) : 0u;
}

u32 DecodeH265(tagCodecS *c, tagCodecInputS *in, const PicTarget &t) {
    if (c->hCodec == nullptr) return PLAYER_ERR_PARAM;
    IHW265D_OUTARGS outArgs;
    memset(&outArgs, 0, sizeof(outArgs));
    IHW265D_INARGS inArgs = {in->pucData, in->ulLen, in->u64TimeStamp, 0};
    AdvanceIn(c);
    pthread_mutex_lock(t.lock);
    auto call = c->bOneFrame == 1 ? IHW265D_DecodeAU : IHW265D_DecodeFrame;
    u32 r = call(c->hCodec, &inArgs, &outArgs);
    // A retry request is answered once with the same unit; a second one is handled as an error
    // below.
    if (r == IHW265D_RETRY) r = call(c->hCodec, &inArgs, &outArgs);
    bool dropped = false;
    if (r != 0) {
        pthread_mutex_unlock(t.lock);
        if (r == IHW265D_NEED_MORE_BITS) return PLAYER_ERR_NO_OUTPUT;
        AdvanceOut(c, &dropped);
        PLAYER_LOG(PLAYER_LOG_ERROR, "Call IHW265D_DecodeFrame Failed, Error:[0x%x].", r);
        return r == IHW265D_UNSUPPORTED ? static_cast<u32>(PLAYER_ERR_UNSUPPORTED_FORMAT) : 1u;
    }
    for (int i = 0; i < 3; ++i) t.planes[i] = outArgs.pucOutYUV[i];
    t.lines[0] = outArgs.uiYStride;
    t.lines[1] = outArgs.uiUVStride;
    t.lines[2] = outArgs.uiUVStride;
    *t.width = outArgs.uiDecWidth;
    *t.height = outArgs.uiDecHeight;
    pthread_mutex_unlock(t.lock);
    AdvanceOut(c, &dropped);
    return dropped ? static_cast<u32>(PLAYER_ERR_NO_OUTPUT) : 0u;
}

// Turns MP2 into 8 kHz mono in three steps: decode, limit, resample. Output gathers over several
// calls. A mono frame of 1152 samples becomes about 209 samples or 418 bytes, so three frames stay
// below 1280 and the fourth hands out about 1670. The calls before it return PLAYER_ERR_NO_OUTPUT.
u32 DecodeMp2(tagCodecS *c, tagCodecInputS *in, tagDecodedFrameS *out) {
    Mp2DecState *st = static_cast<Mp2DecState *>(c->pvState);
    if (st == nullptr) return PLAYER_ERR_PARAM;
    if (!st->bMadMade) {
        st->hMad = dsp_mad_dec_init();
        if (st->hMad == nullptr) {
            PLAYER_LOG(PLAYER_LOG_ERROR, "CODE_Decoder: Decode Mp2 Failed.");
            return 1;
        }
        st->bMadMade = 1;
    }
    if (!st->bSwrMade) {
        st->pstSwr = MakeResampler(44100, 8000);
        if (st->pstSwr == nullptr) {
            PLAYER_LOG(PLAYER_LOG_ERROR,
                       "CODE_Decoder: Call av_audio_resample_init Failed, Error:[%d].", -1);
            return 1;
        }
        st->bSwrMade = 1;
    }
    if (st->psPcm == nullptr) {
        st->psPcm = static_cast<int16_t *>(malloc(kMp2PcmCap));
        if (st->psPcm == nullptr) {
            PLAYER_LOG(PLAYER_LOG_ERROR, "CODE_Decoder: Malloc Failed, Size:[%d].",
                       static_cast<int>(kMp2PcmCap));
            return PLAYER_ERR_NOMEM;
        }
    }
    st->stRec.pucIn = in->pucData;
    st->stRec.ulInLen = in->ulLen;
    st->stRec.psOut = st->psPcm;
    st->stRec.ulOutCap = kMp2PcmCap;
    st->stRec.ulSamples = 0;
    i32 r = dsp_mad_dec_decode(st->hMad, &st->stRec);
    if (r != 0 || st->stRec.ulSamples == 0) {
        PLAYER_LOG(PLAYER_LOG_ERROR, "CODE_Decoder: Decode Mp2 Failed.");
        return 1;
    }
    st->ulDecoded = st->stRec.ulSamples * 2;
    if (limitPcmScope(30000, st->ulDecoded, st->psPcm, 0.9f) != 0) {
        PLAYER_LOG(PLAYER_LOG_ERROR, "CODE_Decoder: Call limitPcmScope Failed.");
        return 1;
    }
    if (st->ulDecoded * 8000u / 44100u + st->ulFill > kMp2ResampledCap) {
        PLAYER_LOG(PLAYER_LOG_ERROR, "CODE_Decoder: Resample PCM Buffer is Oversize.");
        st->ulFill = 0;
        return 1;
    }
    u8 *dst[1] = {st->aucResampled + st->ulFill};
    const u8 *src[1] = {reinterpret_cast<const u8 *>(st->psPcm)};
    int room = static_cast<int>((kMp2ResampledCap - st->ulFill) / 2);
    int n = swr_convert(st->pstSwr, dst, room, src, static_cast<int>(st->stRec.ulSamples));
    if (n > 0) st->ulFill += static_cast<u32>(n) * 2;
    if (st->ulFill < kMp2HandOut) return PLAYER_ERR_NO_OUTPUT;
    out->pucPlane[0] = st->aucResampled;
    out->ulLineSize[0] = st->ulFill;
    out->ulBitsPerSample = 16;
    out->ulChannels = 1;
    out->ulSampleRate = 8000;
    // Only the count is reset. The bytes stay for the caller to read until a later decode writes
    // over them.
    st->ulFill = 0;
    return 0;
}

// Serves AAC and Opus alike. pvState is only borrowed here: it points at PCM that came from the
// decoder library, so CODE_FreeCode leaves it alone for these codecs. The caller should read the
// samples before the next decode.
u32 DecodeAac(tagCodecS *c, tagCodecInputS *in, tagDecodedFrameS *out) {
    if (c->hCodec == nullptr) return PLAYER_ERR_PARAM;
    u8 *data = nullptr;
    i32 count = 0;
    i32 r = dsp_bbd_dec_decode(c->hCodec, in->pucData, static_cast<i32>(in->ulLen), &data, &count);
    if (r < 0) {
        PLAYER_LOG(PLAYER_LOG_ERROR,
                   "CODE_Decoder: Call dsp_bbc_dec_decode Failed, Error:[%d], Len[%d].", r,
                   static_cast<int>(in->ulLen));
        return r == -3 ? PLAYER_ERR_AUDIO_DECODE : PLAYER_ERR_DECODE;
    }
    c->pvState = data;
    c->ulStateLen = static_cast<u32>(count) * 2;
    tagAacDecParamS param;
    memset(&param, 0, sizeof(param));
    r = dsp_bbd_dec_get_param(c->hCodec, &param);
    if (r < 0) {
        PLAYER_LOG(PLAYER_LOG_ERROR, "CODE_Decoder: Call dsp_bbc_dec_get_param Failed, Error:[%d].",
                   r);
        return PLAYER_ERR_DECODE;
    }
    u32 bits = 16;
    switch (param.ulSampleFmt) {
        case AV_SAMPLE_FMT_U8: bits = 8; break;
        case AV_SAMPLE_FMT_S16: bits = 16; break;
        case AV_SAMPLE_FMT_S32: bits = 32; break;
        default: {
            // Planar and floating-point frames become interleaved 16-bit PCM
            // made from every channel's plane.
            u8 *pcm = nullptr;
            u32 bytes = 0;
            if (dsp_bbd_dec_to_s16(c->hCodec, &pcm, &bytes) != 0) {
                PLAYER_LOG(PLAYER_LOG_ERROR,
                           "CODE_Decoder: Call dsp_bbc_dec_get_param Failed, Error:[%d].", -5);
                return PLAYER_ERR_DECODE;
            }
            c->pvState = pcm;
            c->ulStateLen = bytes;
            bits = 16;
            break;
        }
    }
    out->pucPlane[0] = static_cast<u8 *>(c->pvState);
    out->ulLineSize[0] = c->ulStateLen;
    out->ulSampleRate = param.ulSampleRate;
    out->ulChannels = param.ulChannels;
    out->ulBitsPerSample = bits;
    return 0;
}

// Limits, resamples to 44.1 kHz and cuts the result into MP2 frames, which go out through the
// callback; samples that do not fill a frame wait for the next call.
u32 EncodeMp2(tagCodecS *c, tagDecodedFrameS *in) {
    Mp2EncState *st = static_cast<Mp2EncState *>(c->pvState);
    if (st == nullptr || in->pucPlane[0] == nullptr) {
        PLAYER_LOG(PLAYER_LOG_ERROR, "CODE_Encoder Failed, Invalid Param.");
        return PLAYER_ERR_PARAM;
    }
    u32 len = in->ulLineSize[0];
    if (len > kMp2EncInCap) {
        len = kMp2EncInCap;
        in->ulLineSize[0] = kMp2EncInCap;
    }
    len &= ~1u;
    // limitPcmScope scales in place, so it works on a copy and the caller's samples stay as they
    // were.
    memcpy(st->pucInCopy, in->pucPlane[0], len);
    u32 r = limitPcmScope(30000, len, reinterpret_cast<int16_t *>(st->pucInCopy), 0.9f);
    if (r != 0) {
        PLAYER_LOG(PLAYER_LOG_ERROR, "CODE_Encoder: Call limitPcmScope Failed, Error:[%d].",
                   static_cast<int>(r));
        return r;
    }
    u32 expected = static_cast<u32>(len * st->dRatio);
    if (expected + st->ulPending + 100 > kMp2EncResampledCap) {
        PLAYER_LOG(PLAYER_LOG_ERROR, "pcm data size is larger than buffer size");
        return 1;
    }
    u8 *dst[1] = {st->pucResampled + st->ulPending};
    const u8 *src[1] = {st->pucInCopy};
    int room = static_cast<int>((kMp2EncResampledCap - st->ulPending) / 2);
    int n = swr_convert(st->pstSwr, dst, room, src, static_cast<int>(len / 2));
    if (n > 0) st->ulPending += static_cast<u32>(n) * 2;
    u32 taken = 0;
    // Exactly 2304 pending bytes wait too, as the test is greater-than. 640 bytes at 8 kHz become
    // about 3528: one frame is encoded and about 1224 bytes stay.
    while (st->ulPending - taken > kMp2FrameBytes) {
        // The encoder may still hold a reference to the last frame's buffer, so it is made
        // writable before it is overwritten.
        if (av_frame_make_writable(st->pstFrame) < 0) return 1;
        memcpy(st->pstFrame->data[0], st->pucResampled + taken, kMp2FrameBytes);
        taken += kMp2FrameBytes;
        if (avcodec_send_frame(st->pstEnc, st->pstFrame) < 0) return 1;
        // A frame may yield no packet yet, so the loop runs until the encoder has nothing more.
        // All packets of one call carry the input's timestamp, and pucFrame is reused, so the
        // callback has to copy what it wants to keep.
        while (avcodec_receive_packet(st->pstEnc, st->pstPkt) == 0) {
            int size = st->pstPkt->size;
            // At 64000 bit/s a frame of 1152 samples takes about 209 bytes, far below
            // kMp2FrameBuf; a packet that would not fit is skipped.
            if (size > 0 && static_cast<u32>(size) <= kMp2FrameBuf) {
                memcpy(st->pucFrame, st->pstPkt->data, static_cast<size_t>(size));
                if (st->pfnCb != nullptr)
                    st->pfnCb(st->pucFrame, size, in->u64TimeStamp, st->pvUser);
            }
            av_packet_unref(st->pstPkt);
        }
    }
    if (taken != 0) {
        memmove(st->pucResampled, st->pucResampled + taken, st->ulPending - taken);
        st->ulPending -= taken;
    }
    return 0;
}

// Encodes at most one 1024-sample frame per call. While bInputDone is 0 the caller has to call
// again with the same block. Example with 500 bytes saved and a 5000-byte block: call one takes
// 1548 bytes, encodes and sets ulFill to the 3452 left; call two starts at 5000 - 3452 = 1548,
// encodes up to 3596, saves the last 1404 and sets bInputDone to 1.
u32 EncodeAac(tagCodecS *c, tagDecodedFrameS *in) {
    AacEncState *st = static_cast<AacEncState *>(c->pvState);
    if (st == nullptr || c->hCodec == nullptr || in->pucPlane[0] == nullptr) {
        PLAYER_LOG(PLAYER_LOG_ERROR, "CODE_Encoder fail, Param is null");
        return PLAYER_ERR_PARAM;
    }
    const u8 *data = in->pucPlane[0];
    u32 L = in->ulLineSize[0];
    if (st->ulFill >= kAacFrameBytes && st->ulFill > L) {
        // The rest of an earlier block can only be taken from that same
        // block; a different one starts afresh.
        st->ulFill = 0;
    }
    u32 &F = st->ulFill;
    if (F + L < kAacFrameBytes) {
        memcpy(st->pucPcm + F, data, L);
        F += L;
        c->bInputDone = 1;
        return 0;
    }
    u32 offset;
    if (F < kAacFrameBytes) {
        u32 K = kAacFrameBytes - F;
        PLAYER_LOG(PLAYER_LOG_INFO, "BBC Encoder pcmLen[%d], Offset[%d]", static_cast<int>(F),
                   static_cast<int>(K));
        memcpy(st->pucPcm + F, data, K);
        F = kAacFrameBytes;
        offset = K;
    } else {
        // The unread bytes are the last F of the block, so reading goes on at L - F; pucPcm holds
        // nothing saved in this state.
        offset = L - F;
        PLAYER_LOG(PLAYER_LOG_INFO, "BBC Encoder PcmLen[%d], Offset[%d]", static_cast<int>(F),
                   static_cast<int>(offset));
        memcpy(st->pucPcm, data + offset, kAacFrameBytes);
        offset += kAacFrameBytes;
        c->bInputDone = 0;
    }
    u8 outBuf[kAacOutBuf];
    i32 outLen = static_cast<i32>(sizeof(outBuf));
    i32 r = dsp_faac_enc_encode(c->hCodec, reinterpret_cast<const int16_t *>(st->pucPcm), 1024,
                                outBuf, &outLen);
    if (r != 0) {
        PLAYER_LOG(PLAYER_LOG_ERROR, "BBC Encoder failed(retcode:%d)", r);
        return 1;
    }
    if (st->pfnCb != nullptr && outLen > 7) {
        u64 t = in->u64TimeStamp;
        // AAC input is timed by frame count, not by the caller's clock: count * 1024000 / rate is
        // in milliseconds. At 8000 Hz each frame adds 128, so the third gets 384. Multiplying the
        // whole count keeps the rounding from adding up at rates such as 44100 Hz.
        if (in->enCodec == CODEC_AAC) {
            // The hook may supply a counter for pvUser, so that a count can outlive this encoder.
            u64 *counter = g_aac_counter != nullptr ? g_aac_counter(st->pvUser) : nullptr;
            if (counter == nullptr) counter = &st->ulOwnCount;
            ++*counter;
            u32 rate = in->ulSampleRate;
            t = rate != 0 ? *counter * 1024000ull / rate : 0;
        }
        // outBuf is on the stack, so the callback has to copy the data before it returns.
        st->pfnCb(outBuf, outLen, t, st->pvUser);
    }
    if (offset != 0) {
        PLAYER_LOG(PLAYER_LOG_INFO, "BBC Encoder Offset[%d], CpyLen[%d]", static_cast<int>(offset),
                   static_cast<int>(L - offset));
        u32 R = L - offset;
        // At least one more whole frame is left in the block, so nothing is copied: F now says how
        // much of the block's end is unread.
        if (R >= kAacFrameBytes) {
            F = R;
            c->bInputDone = 0;
            PLAYER_LOG(PLAYER_LOG_INFO, "BBC Encoder Go On Len[%d].", static_cast<int>(R));
        } else {
            memcpy(st->pucPcm, data + offset, R);
            F = R;
            c->bInputDone = 1;
            PLAYER_LOG(PLAYER_LOG_INFO, "BBC Encoder Over Len[%d].", static_cast<int>(R));
        }
    }
    return 0;
}

}  // namespace

void CODE_SetAllocFn(CODE_ALLOC_FN pfnAlloc) { g_alloc = pfnAlloc; }

u32 CODE_Init() { return 0; }

u32 CODE_DeInit() { return 0; }

void CODE_SetAacCounterFn(CODE_AAC_COUNTER_FN pfnCounter) { g_aac_counter = pfnCounter; }

// Creates into a record the caller has partly filled: the two hardware flags, the smart hint and
// the sample rate are kept, the rest is wiped. Pointers from an earlier creation are wiped too,
// not freed, so an object in use has to go through CODE_FreeCode first.
u32 CODE_CreateCode(u32 ulMode, u32 ulCodec, void *pExParm, tagCodecS *pstCodec) {
    if (pstCodec == nullptr) return PLAYER_ERR_PARAM;
    u32 gpu264 = pstCodec->bGpu264;
    u32 gpu265 = pstCodec->bGpu265;
    u64 hint = pstCodec->ulSmartHint;
    u32 rate = pstCodec->ulSampleRate;
    memset(pstCodec, 0, sizeof(*pstCodec));
    pstCodec->bGpu264 = gpu264;
    pstCodec->bGpu265 = gpu265;
    pstCodec->ulSmartHint = hint;
    pstCodec->ulSampleRate = rate;
    pstCodec->enCodecType = kTypeUnset;
    if (ulMode > 1 || (ulCodec > 8 && !(ulCodec == CODEC_OPUS && ulMode == CODEC_MODE_DECODER)))
        return PLAYER_ERR_PARAM;
    pstCodec->enCodecMode = ulMode;
    u32 r = ulMode == CODEC_MODE_DECODER ? CreateDecoder(ulCodec, pExParm, pstCodec)
                                         : CreateEncoder(ulCodec, pExParm, pstCodec);
    if (r == 0) pstCodec->enCodecType = ulCodec;
    return r;
}

// The mode and type pick what pvState really is, so they must be unchanged since creation. The
// caller has to make sure that no decode or encode is still running on the object.
void CODE_FreeCode(tagCodecS *pstCodec) {
    if (pstCodec == nullptr) {
        PLAYER_LOG(PLAYER_LOG_WARN, "CODE_FreeCode Warn, pstCodec is NULL!");
        return;
    }
    u64 type = pstCodec->enCodecType;
    if (pstCodec->enCodecMode == CODEC_MODE_DECODER) {
        switch (type) {
            case CODEC_G711U:
            case CODEC_G711A:
            case CODEC_PCM: free(pstCodec->pvState); break;
            case CODEC_MP2: {
                Mp2DecState *st = static_cast<Mp2DecState *>(pstCodec->pvState);
                if (st != nullptr) {
                    if (st->bMadMade) dsp_mad_dec_destroy(st->hMad);
                    if (st->bSwrMade) swr_free(&st->pstSwr);
                    free(st->psPcm);
                    free(st);
                }
                break;
            }
            case CODEC_AAC:
            case CODEC_OPUS: {
                i32 r = dsp_bbd_dec_destroy(pstCodec->hCodec);
                if (r != 0) {
                    PLAYER_LOG(PLAYER_LOG_WARN,
                               "CODE_FreeCode Warning, Call dsp_bbc_dec_destroy Failed, Error[%d].",
                               r);
                }
                break;
            }
            case CODEC_H264:
            case CODEC_H265: {
                // The same flag chose the kind of state in CreateDecoder. Changing it on a live
                // codec would send a tagHwDecInfoS down the software path or the reverse.
                bool hw = type == CODEC_H264 ? pstCodec->bGpu264 == 1 : pstCodec->bGpu265 == 1;
                if (hw) {
                    pthread_mutex_lock(&g_codec_lock);
                    HwDestroyDecoder(static_cast<tagHwDecInfoS *>(pstCodec->pvState));
                    free(pstCodec->pvState);
                    pthread_mutex_unlock(&g_codec_lock);
                } else if (type == CODEC_H264) {
                    free(pstCodec->pvState);
                    if (pstCodec->hCodec != nullptr) dec_h264_destroy(pstCodec->hCodec);
                } else if (pstCodec->hCodec != nullptr) {
                    IHW265D_Delete(pstCodec->hCodec);
                }
                break;
            }
            case CODEC_JPEG: return;
            default: break;
        }
    } else if (pstCodec->enCodecMode == CODEC_MODE_ENCODER) {
        switch (type) {
            case CODEC_G711U: free(pstCodec->pvState); break;
            case CODEC_MP2: FreeMp2Enc(static_cast<Mp2EncState *>(pstCodec->pvState)); break;
            case CODEC_AAC: {
                i32 r = dsp_faac_enc_destroy(pstCodec->hCodec);
                if (r != 0) {
                    PLAYER_LOG(PLAYER_LOG_WARN,
                               "CODE_FreeCode Warning, dsp_fbbc_enc_destroy Failed, Error[%d].", r);
                }
                AacEncState *st = static_cast<AacEncState *>(pstCodec->pvState);
                if (st != nullptr) {
                    free(st->pucPcm);
                    free(st);
                }
                break;
            }
            default: break;
        }
    }
    memset(pstCodec, 0, sizeof(*pstCodec));
    pstCodec->enCodecType = CODEC_NONE;
}

// Sends one unit to the decoder picked at creation. Audio comes back in pstOut as a pointer to
// memory held by the codec, so it has to be used before the next decode or CODE_FreeCode.
// lLineDouble only matters to software H.264 and lBlockIndex only to video in block mode.
u32 CODE_Decoder(tagCodecS *pstCodec, tagCodecInputS *pstIn, i32 lLineDouble,
                 tagDecodedFrameS *pstOut, i32 lBlockIndex) {
    if (pstCodec == nullptr || pstIn == nullptr || pstOut == nullptr) return PLAYER_ERR_PARAM;
    if (pstCodec->enCodecMode != CODEC_MODE_DECODER) {
        PLAYER_LOG(PLAYER_LOG_ERROR, "CODE_Decoder Failed, Not Decoder Type.");
        return PLAYER_ERR_PARAM;
    }
    u64 type = pstCodec->enCodecType;
    if (type > 8 && type != CODEC_OPUS) return PLAYER_ERR_NOT_SUPPORT;
    // Lengths go on to libraries that count in int.
    if ((pstIn->pucData == nullptr && pstIn->ulLen != 0) || pstIn->ulLen > 0x7FFFFFFFu) {
        return PLAYER_ERR_PARAM;
    }
    switch (type) {
        case CODEC_G711U:
        case CODEC_G711A: {
            if (pstIn->ulLen > kG711DecMaxIn) {
                PLAYER_LOG(PLAYER_LOG_ERROR,
                           "CODE_Decoder: G711 Decoder failed, Data Size[%d] Out of Max.",
                           static_cast<int>(pstIn->ulLen));
                return PLAYER_ERR_DECODE;
            }
            if (pstCodec->pvState == nullptr || pstIn->pucData == nullptr) return PLAYER_ERR_PARAM;
            i32 outLen = 0;
            i32 r = G711Decoder(pstIn->pucData, static_cast<i32>(pstIn->ulLen),
                                static_cast<int16_t *>(pstCodec->pvState), &outLen,
                                type == CODEC_G711U ? 1 : 0);
            if (r < 0) {
                PLAYER_LOG(PLAYER_LOG_ERROR, "CODE_Decoder: Call G711Decoder Failed, Error:[%d].",
                           r);
                return PLAYER_ERR_DECODE;
            }
            pstCodec->ulStateLen = static_cast<u32>(outLen);
            pstOut->pucPlane[0] = static_cast<u8 *>(pstCodec->pvState);
            pstOut->ulLineSize[0] = pstIn->ulLen * 2;
            pstOut->ulBitsPerSample = 16;
            pstOut->ulChannels = 1;
            pstOut->ulSampleRate = 8000;
            return 0;
        }
        case CODEC_MP2: return DecodeMp2(pstCodec, pstIn, pstOut);
        case CODEC_PCM: {
            // Only PCM that says what it is: its header gives the channels
            // and the rate, whole 16-bit sample frames follow.
            const u8 *puc = pstIn->pucData;
            const u32 ulLen = pstIn->ulLen;
            if (pstCodec->pvState == nullptr || puc == nullptr || ulLen <= RTP_L16_HEADER_LEN ||
                puc[0] != 'L' || puc[1] != '1' || puc[2] != '6' || (puc[3] != 1 && puc[3] != 2))
                return PLAYER_ERR_DECODE;
            const u32 ulSamples = ulLen - RTP_L16_HEADER_LEN;
            // The rate is big-endian: bytes 00 00 3E 80 give 16000.
            const u32 ulRate = (static_cast<u32>(puc[4]) << 24) | (static_cast<u32>(puc[5]) << 16) |
                               (static_cast<u32>(puc[6]) << 8) | puc[7];
            // A sample frame is 2 bytes for each channel, so stereo data has to be a multiple of 4
            // bytes long. The size limit keeps the copy below inside pvState.
            if (ulSamples > kPcmDecBuf || ulSamples % (2u * puc[3]) != 0 || ulRate == 0)
                return PLAYER_ERR_DECODE;
            memcpy(pstCodec->pvState, puc + RTP_L16_HEADER_LEN, ulSamples);
            pstCodec->ulStateLen = ulSamples;
            pstOut->pucPlane[0] = static_cast<u8 *>(pstCodec->pvState);
            pstOut->ulLineSize[0] = ulSamples;
            pstOut->ulBitsPerSample = 16;
            pstOut->ulChannels = puc[3];
            pstOut->ulSampleRate = ulRate;
            return 0;
        }
        case CODEC_AAC:
        case CODEC_OPUS:
            if (pstIn->pucData == nullptr) return PLAYER_ERR_PARAM;
            return DecodeAac(pstCodec, pstIn, pstOut);
        case CODEC_H264:
        case CODEC_H265: {
            PicTarget t;
            if (!Target(pstOut, lBlockIndex, &t)) return PLAYER_ERR_PARAM;
            bool h265 = type == CODEC_H265;
            if (h265 ? pstCodec->bGpu265 == 1 : pstCodec->bGpu264 == 1) {
                return DecodeHw(pstCodec, pstIn, pstOut, t, h265);
            }
            return h265 ? DecodeH265(pstCodec, pstIn, t)
                        : DecodeH264(pstCodec, pstIn, lLineDouble, t);
        }
        default: return PLAYER_ERR_NOT_SUPPORT;
    }
}

// Asks the software H.264 decoder to keep a picture it has decoded; other codecs get nullptr. The
// picture is named by its first plane pointer, which DecodeH264 writes to the record itself only
// outside block mode. The handle has to go to CODE_ReleasePicture.
void *CODE_HoldPicture(tagCodecS *pstCodec, const tagDecodedFrameS *pstOut) {
    if (pstCodec == nullptr || pstOut == nullptr || pstCodec->enCodecMode != CODEC_MODE_DECODER ||
        pstCodec->enCodecType != CODEC_H264 || pstCodec->bGpu264 == 1 ||
        pstCodec->hCodec == nullptr)
        return nullptr;
    return dec_h264_hold(pstCodec->hCodec, pstOut->pucPlane[0]);
}

void CODE_ReleasePicture(void *hHeld) {
    if (hHeld != nullptr) dec_h264_release(hHeld);
}

// Only G.711 returns its bytes through pstOut, pointing into pvState; MP2 and AAC deliver through
// their callbacks and ignore pstOut, which may then be null.
u32 CODE_Encoder(tagCodecS *pstCodec, tagDecodedFrameS *pstIn, tagCodecOutputS *pstOut) {
    if (pstCodec == nullptr || pstIn == nullptr) return PLAYER_ERR_PARAM;
    if (pstCodec->enCodecMode != CODEC_MODE_ENCODER) {
        PLAYER_LOG(PLAYER_LOG_ERROR, "CODE_Encoder: Not Encoder Type.");
        return PLAYER_ERR_PARAM;
    }
    switch (pstCodec->enCodecType) {
        case CODEC_G711U: {
            if (pstCodec->pvState == nullptr || pstOut == nullptr) return PLAYER_ERR_PARAM;
            i32 outLen = 0;
            i32 r = G711Encoder(reinterpret_cast<const int16_t *>(pstIn->pucPlane[0]),
                                static_cast<i32>(pstIn->ulLineSize[0]),
                                static_cast<u8 *>(pstCodec->pvState), &outLen, 1);
            if (r != 0) {
                PLAYER_LOG(PLAYER_LOG_ERROR, "CODE_Encoder: Call G711Encoder Failed, Error:[%d].",
                           r);
                return 1;
            }
            pstCodec->ulStateLen = static_cast<u32>(outLen);
            pstOut->pucData = static_cast<u8 *>(pstCodec->pvState);
            pstOut->ulLen = pstCodec->ulStateLen;
            return 0;
        }
        case CODEC_MP2: return EncodeMp2(pstCodec, pstIn);
        case CODEC_AAC: return EncodeAac(pstCodec, pstIn);
        default: return PLAYER_ERR_NOT_SUPPORT;
    }
}

// If one sample reaches sLimitScope, the whole block is scaled, so the wave keeps its shape. With
// 30000 and 0.9, a peak of 32000 becomes 28800 and a sample of 100 becomes 90; a block that peaks
// at 29999 is left as it is. ulLen is in bytes. A ratio above 1 could push samples out of the
// 16-bit range.
u32 limitPcmScope(int16_t sLimitScope, u32 ulLen, int16_t *psSamples, float fLimitRatio) {
    if (sLimitScope < 0) {
        PLAYER_LOG(PLAYER_LOG_ERROR, "limitPcmScope: Invalid sLimitScope[%d].", sLimitScope);
        return 1;
    }
    if (fLimitRatio < 0) {
        PLAYER_LOG(PLAYER_LOG_ERROR, "limitPcmScope: Invalid fLimitRatio[%f].",
                   static_cast<double>(fLimitRatio));
        return 1;
    }
    if (psSamples == nullptr) return 0;
    u32 n = ulLen / 2;
    bool over = false;
    for (u32 i = 0; i < n && !over; ++i) over = psSamples[i] >= sLimitScope;
    if (over) {
        for (u32 i = 0; i < n; ++i) {
            psSamples[i] = static_cast<int16_t>(static_cast<float>(psSamples[i]) * fLimitRatio);
        }
    }
    return 0;
}

// Has to follow a successful CODE_CreateCode, which makes the state the callback is kept in. The
// mode and type are checked because pvState is a different struct for other codecs. A null pfnCb
// makes EncodeMp2 drop its packets.
u32 CODE_SetMp2DataCallBack(tagCodecS *pstCodec, CODE_DATA_CB pfnCb, void *pvUser) {
    if (pstCodec == nullptr || pstCodec->pvState == nullptr ||
        pstCodec->enCodecMode != CODEC_MODE_ENCODER || pstCodec->enCodecType != CODEC_MP2) {
        PLAYER_LOG(PLAYER_LOG_ERROR, "CODE_SetMp2DataCallBack Failed, Invalid Param.");
        return PLAYER_ERR_PARAM;
    }
    Mp2EncState *st = static_cast<Mp2EncState *>(pstCodec->pvState);
    st->pfnCb = pfnCb;
    st->pvUser = pvUser;
    return 0;
}

// pvUser goes to the callback and also to the g_aac_counter hook, which is asked for a frame
// counter with it.
u32 CODE_SetAacDataCallBack(tagCodecS *pstCodec, CODE_DATA_CB pfnCb, void *pvUser) {
    if (pstCodec == nullptr || pstCodec->pvState == nullptr ||
        pstCodec->enCodecMode != CODEC_MODE_ENCODER || pstCodec->enCodecType != CODEC_AAC) {
        PLAYER_LOG(PLAYER_LOG_ERROR, "CODE_SetAacDataCallBack fail, Param is null");
        return PLAYER_ERR_PARAM;
    }
    AacEncState *st = static_cast<AacEncState *>(pstCodec->pvState);
    st->pfnCb = pfnCb;
    st->pvUser = pvUser;
    return 0;
}

// pstGpuAbleState holds two values, [0] for H.264 and [1] for H.265. With lEnable 0 both switches
// are cleared, yet the pointer still must not be null. {1, 1} is stored as 0x100000001. Decoders
// that already exist keep the flags in their own records.
u32 CODE_CatchHwDecEx(i32 lEnable, u32 *pstGpuAbleState) {
    if (pstGpuAbleState == nullptr) {
        PLAYER_LOG(PLAYER_LOG_INFO, "CODE_CatchHwDecEx, Invalid pstGpuAbleState Param.");
        return PLAYER_ERR_PARAM;
    }
    const u64 ullSwitch =
        lEnable != 0 ? static_cast<u64>(pstGpuAbleState[1]) << 32 | pstGpuAbleState[0] : 0;
    g_hw_switch.store(ullSwitch, std::memory_order_release);
    return 0;
}

// One load gives both halves, so the pair comes from a single CODE_CatchHwDecEx call. The result
// is only a setting: CreateDecoder goes by the flags in tagCodecS, which the caller has to fill
// in.
void CODE_GetHwDecAbility(u32 *pstGpuAbleState) {
    if (pstGpuAbleState == nullptr) return;
    const u64 ullSwitch = g_hw_switch.load(std::memory_order_acquire);
    pstGpuAbleState[0] = static_cast<u32>(ullSwitch);
    pstGpuAbleState[1] = static_cast<u32>(ullSwitch >> 32);
}
