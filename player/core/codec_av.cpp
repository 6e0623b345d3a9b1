// H.264, AAC and Opus decoding and AAC encoding over libavcodec.
extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/channel_layout.h>
#include <libavutil/opt.h>
#include <libswresample/swresample.h>
}

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "player/base/player_os.h"
#include "player/core/codec_adapters.h"

namespace {

// Owns one reusable frame and packet. The frame keeps the last picture until the next decode, so
// the planes given to callers point into it and dec_h264_hold can still take a reference to it.
struct H264Handle {
    AVCodecContext *pstCtx;
    AVFrame *pstFrame;
    AVPacket *pstPkt;
    u32 ulInFlight;  // packets taken in whose pictures have not come out yet
    // Set once the end of stream has been signalled; the decoder then takes no more packets until
    // it is flushed.
    bool bDraining;
};

// The two formats have the same plane layout and differ only in the range of their values.
bool IsPlanar8Bit420(int fmt) { return fmt == AV_PIX_FMT_YUV420P || fmt == AV_PIX_FMT_YUVJ420P; }

// Hands on addresses and line sizes, not pixels, so the result lives only as long as the frame's
// buffers.
void CopyPlanes(const AVFrame *f, u8 *planes[3], u32 lines[3]) {
    for (int i = 0; i < 3; ++i) {
        planes[i] = f->data[i];
        lines[i] = static_cast<u32>(f->linesize[i]);
    }
}

}  // namespace

void *dec_h264_init(u32 ulThreads) {
    const AVCodec *codec = avcodec_find_decoder(AV_CODEC_ID_H264);
    if (codec == nullptr) return nullptr;
    // Zero-filled, so that dec_h264_destroy can run on a half-built handle: the libav free
    // functions accept null pointers.
    H264Handle *h = static_cast<H264Handle *>(calloc(1, sizeof(H264Handle)));
    if (h == nullptr) return nullptr;
    h->pstCtx = avcodec_alloc_context3(codec);
    h->pstFrame = av_frame_alloc();
    h->pstPkt = av_packet_alloc();
    if (h->pstCtx == nullptr || h->pstFrame == nullptr || h->pstPkt == nullptr) {
        dec_h264_destroy(h);
        return nullptr;
    }
    if (codec->capabilities & AV_CODEC_CAP_FRAME_THREADS) {
        h->pstCtx->thread_type = FF_THREAD_FRAME;
        // 0 asks for the default of two threads. Frame threads hold pictures back, one for each
        // thread beyond the first, which is why input and output are counted apart in ulInFlight.
        h->pstCtx->thread_count = ulThreads == 0 ? 2 : static_cast<int>(ulThreads);
    }
    if (avcodec_open2(h->pstCtx, codec, nullptr) < 0) {
        dec_h264_destroy(h);
        return nullptr;
    }
    return h;
}

// One access unit in, at most one picture out. An empty input after the last
// access unit hands out the pictures the decoder still holds, one per call.
i32 dec_h264_main(void *hDec, tagH264DecRecS *pstRec, tagH264PicS *pstPic) {
    H264Handle *h = static_cast<H264Handle *>(hDec);
    // Checked before the other arguments because the status fields are cleared through it; any
    // later refusal then reads as "no picture".
    if (pstRec == nullptr) return -2;
    pstRec->lPicStatus = -1;
    pstRec->bNewPic = 0;
    // A null input is allowed only with length 0, the request to drain. The upper limit keeps the
    // length within the int of AVPacket.
    if (h == nullptr || pstPic == nullptr || h->pstCtx == nullptr || h->pstFrame == nullptr ||
        (pstRec->pucIn == nullptr && pstRec->ulInLen != 0) || pstRec->ulInLen > 0x7FFFFFFFu) {
        return -2;
    }
    AVCodecContext *ctx = h->pstCtx;
    int used = 0;
    bool bTaken = false;  // a picture already taken out for this call
    if (pstRec->ulInLen == 0) {
        // Nothing is left to drain. The last picture's planes are given again if there is one, but
        // bNewPic stays 0 and lPicStatus -1, so it does not count as new.
        if (h->ulInFlight == 0) {
            if (h->pstFrame->data[0] != nullptr) {
                CopyPlanes(h->pstFrame, pstPic->pucPlane, pstPic->ulLineSize);
            }
            return 0;
        }
        // A null packet signals the end of stream. It is sent once, and later empty calls only
        // collect the remaining pictures.
        if (!h->bDraining) {
            avcodec_send_packet(ctx, nullptr);
            h->bDraining = true;
        }
    } else {
        // Data after a drain starts decoding again. Without the flush the decoder would refuse the
        // packet; the flush also drops held pictures, so the count restarts at 0.
        if (h->bDraining) {
            avcodec_flush_buffers(ctx);
            h->bDraining = false;
            h->ulInFlight = 0;
        }
        ctx->opaque = reinterpret_cast<void *>(static_cast<uintptr_t>(pstRec->ulSmartHint));
        // The packet borrows the caller's bytes without a buffer reference, so libavcodec makes
        // its own copy when it takes the packet in, and the caller may reuse the buffer after the
        // call.
        h->pstPkt->data = pstRec->pucIn;
        h->pstPkt->size = static_cast<int>(pstRec->ulInLen);
        int ret = avcodec_send_packet(ctx, h->pstPkt);
        if (ret == AVERROR(EAGAIN)) {
            // A picture is waiting: take it (it is this call's picture) and
            // give the packet in again.
            av_frame_unref(h->pstFrame);
            bTaken = avcodec_receive_frame(ctx, h->pstFrame) == 0;
            // The guard keeps the unsigned count from wrapping below 0.
            if (bTaken && h->ulInFlight > 0) h->ulInFlight--;
            ret = avcodec_send_packet(ctx, h->pstPkt);
        }
        if (ret < 0) {
            av_log(ctx, AV_LOG_ERROR, "ff_h264_decode_frame error(%d)\n", ret);
            return -3;
        }
        // Counted only once accepted. If the first picture comes with the third access unit, the
        // count goes 1, 2, 3 and back to 2; two empty calls then bring the other pictures, and a
        // third finds 0 and returns early.
        h->ulInFlight++;
        used = static_cast<int>(pstRec->ulInLen);
    }
    int r = 0;
    // When a picture was already taken to make room, no second one is fetched: the call has one
    // output slot, and further pictures wait in the decoder.
    if (!bTaken) {
        // This ends the life of the planes from the previous call, unless dec_h264_hold took its
        // own reference.
        av_frame_unref(h->pstFrame);
        r = avcodec_receive_frame(ctx, h->pstFrame);
        if (r == 0 && h->ulInFlight > 0) h->ulInFlight--;
    }
    if (r == 0) {
        if (!IsPlanar8Bit420(h->pstFrame->format)) {
            // Callers read three 8-bit 4:2:0 planes; anything else would be
            // handed on as garbage.
            av_log(ctx, AV_LOG_ERROR, "ff_h264_decode_frame unsupported picture format(%d)\n",
                   h->pstFrame->format);
            av_frame_unref(h->pstFrame);
            return -5;
        }
        CopyPlanes(h->pstFrame, pstPic->pucPlane, pstPic->ulLineSize);
        CopyPlanes(h->pstFrame, pstRec->pucPlane, pstRec->ulLineSize);
        const AVFrame *f = h->pstFrame;
        // The yuvj format itself means full range, so it overrides whatever color_range says.
        pstPic->ucColorRange = f->format == AV_PIX_FMT_YUVJ420P
                                   ? static_cast<u8>(AVCOL_RANGE_JPEG)
                                   : static_cast<u8>(f->color_range & 0xFF);
        pstPic->ucColorSpace = static_cast<u8>(f->colorspace & 0xFF);
        pstRec->ulWidth = static_cast<u32>(ctx->width);
        pstRec->ulHeight = static_cast<u32>(ctx->height);
        pstRec->lPicStatus = 1;
        pstRec->bNewPic = 1;
        return used;
    }
    // EAGAIN (more input needed) and EOF (drain finished) are normal ends without a picture; only
    // other codes are decode errors.
    if (r != AVERROR(EAGAIN) && r != AVERROR_EOF) {
        av_log(ctx, AV_LOG_ERROR, "ff_h264_decode_frame error(%d)\n", r);
        return -3;
    }
    // The drain is over even if some packets never gave a picture. Clearing the count sends the
    // next empty call down the early return.
    if (r == AVERROR_EOF) h->ulInFlight = 0;
    if (h->ulInFlight == 0 && pstRec->ulInLen != 0) {
        av_log(ctx, AV_LOG_ERROR, "ff_h264_decode_frame no picture out(%d)\n", used);
    }
    return used;
}

i32 dec_h264_destroy(void *hDec) {
    H264Handle *h = static_cast<H264Handle *>(hDec);
    if (h == nullptr) return -2;
    // Pictures held through dec_h264_hold outlive this, since each has its own references to the
    // buffers.
    avcodec_free_context(&h->pstCtx);
    av_frame_free(&h->pstFrame);
    av_packet_free(&h->pstPkt);
    free(h);
    return 0;
}

void *dec_h264_hold(void *hDec, const u8 *pucY) {
    H264Handle *h = static_cast<H264Handle *>(hDec);
    // Comparing the luma address proves that the caller's picture is still the current one; after
    // a further decode an old address normally no longer matches and gets null.
    if (h == nullptr || h->pstFrame == nullptr || pucY == nullptr || h->pstFrame->data[0] != pucY ||
        h->pstFrame->buf[0] == nullptr)
        return nullptr;
    // The clone is a new AVFrame on the same reference-counted buffers, so no pixels are copied
    // and the decoder must use other buffers while it exists. Null when memory runs out.
    return av_frame_clone(h->pstFrame);
}

void dec_h264_release(void *hHeld) {
    AVFrame *f = static_cast<AVFrame *>(hHeld);
    av_frame_free(&f);
}

// ---------------------------------------------------------------- AAC decode

namespace {

// Serves AAC and Opus alike. The lSwr and stSwrLayout fields record the input for which pstSwr was
// built, and pucS16 is the conversion buffer, which only grows.
struct AacDecHandle {
    AVCodecContext *pstCtx;
    AVPacket *pstPkt;
    u32 ulChannels;
    u32 ulSampleFmt;
    AVFrame *pstFrame;
    SwrContext *pstSwr;
    int lSwrFmt;
    int lSwrRate;
    AVChannelLayout stSwrLayout;
    u8 *pucS16;
    u32 ulS16Cap;
};

}  // namespace

namespace {

// Common creation for both codecs. Once phDec itself is valid, every failure leaves *phDec null,
// and an error from opening the codec is passed on as libavcodec's own negative code.
i32 AudioDecInit(void **phDec, AVCodecID enId) {
    if (phDec == nullptr) return -1;
    *phDec = nullptr;
    const AVCodec *codec = avcodec_find_decoder(enId);
    if (codec == nullptr) return -3;
    AacDecHandle *h = static_cast<AacDecHandle *>(calloc(1, sizeof(AacDecHandle)));
    if (h == nullptr) return -2;
    h->pstCtx = avcodec_alloc_context3(codec);
    // Freed directly, as nothing but the handle exists yet. From here on the context is set and
    // dsp_bbd_dec_destroy clears up the rest.
    if (h->pstCtx == nullptr) {
        free(h);
        return -3;
    }
    h->pstPkt = av_packet_alloc();
    h->pstFrame = av_frame_alloc();
    if (h->pstPkt == nullptr || h->pstFrame == nullptr) {
        dsp_bbd_dec_destroy(h);
        return -4;
    }
    // Only a request, which a decoder may ignore; the format actually delivered is read from each
    // decoded frame.
    h->pstCtx->request_sample_fmt = AV_SAMPLE_FMT_S16;
    if (enId == AV_CODEC_ID_OPUS) {
        // RFC 7587 signals two channels whatever a sender codes, and the
        // decoded-audio record names a rate but no channel count: the
        // decoder mixes a stereo stream down to the one channel every
        // consumer of that record plays.
        av_channel_layout_uninit(&h->pstCtx->ch_layout);
        av_channel_layout_default(&h->pstCtx->ch_layout, 1);
        h->pstCtx->sample_rate = 48000;
    }
    int ret = avcodec_open2(h->pstCtx, codec, nullptr);
    if (ret < 0) {
        dsp_bbd_dec_destroy(h);
        return ret;
    }
    *phDec = h;
    return 0;
}

}  // namespace

i32 dsp_bbd_dec_init(void **phDec) { return AudioDecInit(phDec, AV_CODEC_ID_AAC); }

i32 dsp_opus_dec_init(void **phDec) { return AudioDecInit(phDec, AV_CODEC_ID_OPUS); }

i32 dsp_bbd_dec_decode(void *hDec, u8 *pucData, i32 lLen, u8 **ppucOut, i32 *plCount) {
    AacDecHandle *h = static_cast<AacDecHandle *>(hDec);
    // Empty input is refused because libavcodec takes a packet with no data as the end of the
    // stream.
    if (h == nullptr || pucData == nullptr || lLen <= 0 || ppucOut == nullptr ||
        plCount == nullptr) {
        return -1;
    }
    if (h->pstCtx == nullptr || h->pstPkt == nullptr || h->pstFrame == nullptr) return -2;
    *plCount = 0;
    h->pstPkt->data = pucData;
    h->pstPkt->size = lLen;
    if (avcodec_send_packet(h->pstCtx, h->pstPkt) < 0) return -3;
    // The samples handed out by the previous call end here.
    av_frame_unref(h->pstFrame);
    int r = avcodec_receive_frame(h->pstCtx, h->pstFrame);
    // The packet was accepted but gave no frame yet, which -4 keeps apart from the decode failure
    // -3.
    if (r == AVERROR(EAGAIN) || r == AVERROR_EOF) return -4;
    if (r < 0) return -3;
    // Taken from every frame, as a stream may change its layout midway. The count handed back
    // covers all channels: a stereo frame of 1024 samples gives 2048.
    h->ulChannels = static_cast<u32>(h->pstFrame->ch_layout.nb_channels);
    h->ulSampleFmt = static_cast<u32>(h->pstFrame->format);
    // With a planar format this is the first channel only; dsp_bbd_dec_to_s16 reads every plane.
    if (h->pstFrame->data[0] != nullptr) *ppucOut = h->pstFrame->data[0];
    *plCount = static_cast<i32>(h->ulChannels) * h->pstFrame->nb_samples;
    return lLen;
}

i32 dsp_bbd_dec_to_s16(void *hDec, u8 **ppucOut, u32 *pulBytes) {
    AacDecHandle *h = static_cast<AacDecHandle *>(hDec);
    if (h == nullptr || ppucOut == nullptr || pulBytes == nullptr) return -1;
    AVFrame *f = h->pstFrame;
    // No frame is there before the first decode, or after one that returned -4.
    if (f == nullptr || f->data[0] == nullptr || f->nb_samples <= 0) return -1;
    int channels = f->ch_layout.nb_channels;
    if (channels <= 0) return -1;
    // The converter is kept while format, rate and layout stay the same, so it is not rebuilt for
    // each frame.
    bool same = h->pstSwr != nullptr && h->lSwrFmt == f->format && h->lSwrRate == f->sample_rate &&
                av_channel_layout_compare(&h->stSwrLayout, &f->ch_layout) == 0;
    if (!same) {
        // swr_free also nulls the pointer, so if the rebuild fails the next call sees no converter
        // and tries again.
        swr_free(&h->pstSwr);
        av_channel_layout_uninit(&h->stSwrLayout);
        // Rate and layout are the same on both sides. Only the sample format changes, so the
        // output has as many samples as the input.
        if (swr_alloc_set_opts2(&h->pstSwr, &f->ch_layout, AV_SAMPLE_FMT_S16, f->sample_rate,
                                &f->ch_layout, static_cast<AVSampleFormat>(f->format),
                                f->sample_rate, 0, nullptr) < 0 ||
            swr_init(h->pstSwr) < 0) {
            swr_free(&h->pstSwr);
            return -2;
        }
        av_channel_layout_copy(&h->stSwrLayout, &f->ch_layout);
        h->lSwrFmt = f->format;
        h->lSwrRate = f->sample_rate;
    }
    // Two bytes a sample: two channels of 1024 samples need 4096 bytes.
    u32 need = static_cast<u32>(channels) * static_cast<u32>(f->nb_samples) * 2u;
    if (need > h->ulS16Cap) {
        // The result goes to a separate pointer first, so that on failure the old buffer is still
        // owned by the handle and freed with it.
        u8 *p = static_cast<u8 *>(realloc(h->pucS16, need));
        if (p == nullptr) return -5;
        h->pucS16 = p;
        h->ulS16Cap = need;
    }
    u8 *out[1] = {h->pucS16};
    // extended_data lists every plane, also where there are more channels than data has entries.
    int n = swr_convert(h->pstSwr, out, f->nb_samples, const_cast<const u8 **>(f->extended_data),
                        f->nb_samples);
    if (n < 0) return -2;
    *ppucOut = h->pucS16;
    *pulBytes = static_cast<u32>(n) * static_cast<u32>(channels) * 2u;
    return 0;
}

i32 dsp_bbd_dec_get_param(void *hDec, tagAacDecParamS *pstParam) {
    AacDecHandle *h = static_cast<AacDecHandle *>(hDec);
    if (h == nullptr || pstParam == nullptr) return -1;
    if (h->pstCtx == nullptr) return -2;
    // Channels and sample format come from the last decoded frame and are 0 before the first; the
    // other values are the context's own.
    pstParam->ulChannels = h->ulChannels;
    pstParam->ulSampleRate = static_cast<u32>(h->pstCtx->sample_rate);
    pstParam->ulFrameSize = static_cast<u32>(h->pstCtx->frame_size);
    pstParam->ulBitRate = static_cast<u32>(h->pstCtx->bit_rate);
    pstParam->ulSampleFmt = h->ulSampleFmt;
    return 0;
}

i32 dsp_bbd_dec_destroy(void *hDec) {
    AacDecHandle *h = static_cast<AacDecHandle *>(hDec);
    if (h == nullptr) return -1;
    if (h->pstCtx == nullptr) {
        free(h);
        return -2;
    }
    av_packet_free(&h->pstPkt);
    avcodec_free_context(&h->pstCtx);
    av_frame_free(&h->pstFrame);
    swr_free(&h->pstSwr);
    av_channel_layout_uninit(&h->stSwrLayout);
    free(h->pucS16);
    free(h);
    return 0;
}

// ---------------------------------------------------------------- AAC encode

namespace {

struct AacEncHandle {
    u32 ulInputSamples;
    u32 ulMaxOutBytes;
    i32 lBitRate;
    i32 lBandWidth;
    i32 lQuality;
    u32 bRaw;
    AVCodecContext *pstCtx;
    tagAacEncCfgS *pstCfg;
    AVFrame *pstFrame;
    AVPacket *pstPkt;
    // Time stamp of the next frame, counted in samples per channel.
    i64 llPts;
    u32 ulSfIndex;
};

// The order is ADTS's own table of sampling frequency indexes, because the position found here is
// written into the header: 44100 is 4, 8000 is 11.
const u32 kAdtsRates[13] = {96000, 88200, 64000, 48000, 44100, 32000, 24000,
                            22050, 16000, 12000, 11025, 8000,  7350};

// Also clears up a half-built encoder, since each of these calls accepts null.
void FreeEnc(AacEncHandle *h) {
    avcodec_free_context(&h->pstCtx);
    av_frame_free(&h->pstFrame);
    av_packet_free(&h->pstPkt);
    free(h->pstCfg);
    free(h);
}

}  // namespace

i32 dsp_faac_enc_init(void **phEnc, const tagAacEncCfgS *pstCfg, i32 lBitRate) {
    if (phEnc == nullptr || pstCfg == nullptr || pstCfg->ulChannels == 0) return -2;
    *phEnc = nullptr;
    if (pstCfg->ulBitsPerSample != 16 && pstCfg->ulBitsPerSample != 24 &&
        pstCfg->ulBitsPerSample != 32) {
        return -5;
    }
    // 13 is one past the table and stands for "rate not found".
    u32 sf = 13;
    for (u32 i = 0; i < 13; ++i) {
        if (kAdtsRates[i] == pstCfg->ulSampleRate) sf = i;
    }
    // Raw output has no ADTS header and so needs no index; it may go on with a rate outside the
    // table.
    if (sf == 13 && pstCfg->bRawOutput != 1) {
        PLAYER_LOG(PLAYER_LOG_ERROR, "AAC encoder: unsupported output format, rate:[%u].",
                   static_cast<unsigned>(pstCfg->ulSampleRate));
        return -6;
    }
    AacEncHandle *h = static_cast<AacEncHandle *>(calloc(1, sizeof(AacEncHandle)));
    if (h == nullptr) return -3;
    h->pstCfg = static_cast<tagAacEncCfgS *>(malloc(sizeof(tagAacEncCfgS)));
    h->pstFrame = av_frame_alloc();
    h->pstPkt = av_packet_alloc();
    const AVCodec *codec = avcodec_find_encoder(AV_CODEC_ID_AAC);
    if (h->pstCfg == nullptr || h->pstFrame == nullptr || h->pstPkt == nullptr) {
        FreeEnc(h);
        return -3;
    }
    *h->pstCfg = *pstCfg;
    h->pstCtx = codec != nullptr ? avcodec_alloc_context3(codec) : nullptr;
    if (h->pstCtx == nullptr) {
        FreeEnc(h);
        return -4;
    }
    AVCodecContext *ctx = h->pstCtx;
    ctx->sample_rate = static_cast<int>(pstCfg->ulSampleRate);
    av_channel_layout_default(&ctx->ch_layout, static_cast<int>(pstCfg->ulChannels));
    // libavcodec's AAC encoder takes planar float only, which is why dsp_faac_enc_encode splits
    // and scales the samples.
    ctx->sample_fmt = AV_SAMPLE_FMT_FLTP;
    ctx->bit_rate = lBitRate;
    ctx->profile = FF_PROFILE_AAC_LOW;
    if (avcodec_open2(ctx, codec, nullptr) < 0) {
        FreeEnc(h);
        return -4;
    }
    // frame_size is known only once the codec is open. With 1024 samples a frame, stereo input
    // must come as 2048 interleaved samples.
    h->ulInputSamples = static_cast<u32>(ctx->frame_size) * pstCfg->ulChannels;
    h->ulMaxOutBytes = 768 * pstCfg->ulChannels + 7;
    h->lBitRate = lBitRate;
    h->lBandWidth = -1;
    h->lQuality = -1;
    h->bRaw = pstCfg->bRawOutput == 1 ? 1 : 0;
    h->ulSfIndex = sf;
    h->pstFrame->nb_samples = ctx->frame_size;
    h->pstFrame->format = AV_SAMPLE_FMT_FLTP;
    av_channel_layout_copy(&h->pstFrame->ch_layout, &ctx->ch_layout);
    h->pstFrame->sample_rate = ctx->sample_rate;
    // The buffer's size is worked out from the sample count, format and layout, so these must be
    // set first.
    if (av_frame_get_buffer(h->pstFrame, 0) < 0) {
        FreeEnc(h);
        return -3;
    }
    *phEnc = h;
    return 0;
}

// Takes exactly one frame of interleaved samples. The encoder keeps its first
// frame back (its priming delay), so the first call produces 0 bytes.
i32 dsp_faac_enc_encode(void *hEnc, const int16_t *psSamples, i32 lCount, u8 *pucOut, i32 *plLen) {
    AacEncHandle *h = static_cast<AacEncHandle *>(hEnc);
    // The count covers all channels and must match exactly; a caller with shorter pieces has to
    // gather them first.
    if (h == nullptr || h->pstCtx == nullptr || psSamples == nullptr || pucOut == nullptr ||
        plLen == nullptr || lCount < 0 || static_cast<u32>(lCount) != h->ulInputSamples) {
        return -2;
    }
    // *plLen brings in the room in pucOut and takes back the bytes written. Clearing it here makes
    // every early return below report 0 bytes.
    i32 cap = *plLen;
    *plLen = 0;
    // The encoder may still hold a reference to the previous input. This gives the frame buffers
    // of its own if so, and the samples kept back are not overwritten.
    if (av_frame_make_writable(h->pstFrame) < 0) return -7;
    u32 ch = h->pstCfg->ulChannels;
    u32 per = h->ulInputSamples / ch;
    u32 bits = h->pstCfg->ulBitsPerSample;
    for (u32 c = 0; c < ch; ++c) {
        float *dst = reinterpret_cast<float *>(h->pstFrame->data[c]);
        for (u32 i = 0; i < per; ++i) {
            // Position in the interleaved input: in stereo, sample 3 of the second channel is 3 *
            // 2 + 1 = 7.
            u32 k = i * ch + c;
            // Every branch scales to about -1..1. 16-bit input is divided by 2^15 and 24-bit
            // input, held in 32-bit integers, by 2^23; 32-bit input is read as floats on the
            // 16-bit scale. For the last two, psSamples must hold four bytes a sample.
            if (bits == 16) {
                dst[i] = static_cast<float>(psSamples[k]) / 32768.0f;
            } else if (bits == 24) {
                const int32_t *s = reinterpret_cast<const int32_t *>(psSamples);
                dst[i] = static_cast<float>(s[k]) / 8388608.0f;
            } else {
                const float *s = reinterpret_cast<const float *>(psSamples);
                dst[i] = s[k] / 32768.0f;
            }
        }
    }
    h->pstFrame->pts = h->llPts;
    h->llPts += per;
    if (avcodec_send_frame(h->pstCtx, h->pstFrame) < 0) return -7;
    int r = avcodec_receive_packet(h->pstCtx, h->pstPkt);
    // The frame was taken but no packet is ready. This is success with *plLen at 0, so callers
    // must look at the length as well.
    if (r == AVERROR(EAGAIN)) return 0;
    if (r < 0) return -7;
    u32 hdr = h->bRaw ? 0 : 7;
    u32 total = hdr + static_cast<u32>(h->pstPkt->size);
    // 0x1FFF is the largest value of the 13-bit ADTS length field. A packet that does not fit is
    // dropped whole, never cut.
    if (total > static_cast<u32>(cap) || total > 0x1FFF) {
        av_packet_unref(h->pstPkt);
        return -7;
    }
    if (hdr != 0) {
        // ADTS: MPEG-2 syntax, no CRC, AAC LC, one raw data block.
        pucOut[0] = 0xFF;
        pucOut[1] = 0xF9;
        // Audio object type LC less one, then the rate index, then the channel count's top bit.
        // For 44100 Hz stereo this is 0x40 | 4 << 2 = 0x50; the other two channel bits open the
        // next byte.
        pucOut[2] = static_cast<u8>((1u << 6) | (h->ulSfIndex << 2) | ((ch >> 2) & 1u));
        pucOut[3] = static_cast<u8>(((ch & 3u) << 6) | (total >> 11));
        // The length's middle eight bits. A frame of 371 bytes gives 0 in the byte before, 46
        // (0x2E) here and 3 << 5 | 0x1F = 0x7F in the next.
        pucOut[4] = static_cast<u8>((total >> 3) & 0xFFu);
        // The five set bits here and the six in the next byte form a buffer fullness of 0x7FF,
        // which marks a variable rate.
        pucOut[5] = static_cast<u8>(((total & 7u) << 5) | 0x1Fu);
        pucOut[6] = 0xFC;
    }
    memcpy(pucOut + hdr, h->pstPkt->data, static_cast<size_t>(h->pstPkt->size));
    av_packet_unref(h->pstPkt);
    *plLen = static_cast<i32>(total);
    return 0;
}

i32 dsp_faac_enc_destroy(void *hEnc) {
    AacEncHandle *h = static_cast<AacEncHandle *>(hEnc);
    if (h == nullptr || h->pstCtx == nullptr) return -2;
    // No end of stream is sent first, so a frame the encoder still keeps back is discarded.
    FreeEnc(h);
    return 0;
}
