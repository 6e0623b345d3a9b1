// H.265 decoder kit over libavcodec's HEVC decoder.
extern "C" {
#include <libavcodec/avcodec.h>
}

#include <cstdio>
#include <cstring>

#include "player/core/codec_h265_kit.h"

namespace {

// State behind the opaque handle. It lives in memory from the caller's MallocFxn and owns the
// three libavcodec objects; stInit is kept because the picture limits and FreeFxn are needed after
// creation.
struct KitDecoder {
    IHW265D_INIT_PARAM stInit;
    AVCodecContext *pstCtx;
    AVFrame *pstFrame;
    AVPacket *pstPkt;
    u32 ulInFlight;
    bool bDraining;
};

// Takes at most one picture out of the decoder. The plane pointers written to pstOut are borrowed
// from pstFrame, so they hold only until the next call that gets here, or until IHW265D_Delete; a
// caller that needs the picture longer must copy it.
u32 TakePicture(KitDecoder *d, IHW265D_OUTARGS *pstOut) {
    av_frame_unref(d->pstFrame);
    int r = avcodec_receive_frame(d->pstCtx, d->pstFrame);
    // EAGAIN means the decoder wants more input, and EOF that draining has handed out everything.
    // Callers see the same code for both.
    if (r == AVERROR(EAGAIN) || r == AVERROR_EOF) {
        if (r == AVERROR_EOF) d->ulInFlight = 0;
        return IHW265D_NEED_MORE_BITS;
    }
    if (r < 0) return IHW265D_DECODE_FAILED;
    if (d->ulInFlight > 0) d->ulInFlight--;
    AVFrame *f = d->pstFrame;
    // The decoder was made for 8-bit 4:2:0 pictures of at most the given size.
    if ((f->format != AV_PIX_FMT_YUV420P && f->format != AV_PIX_FMT_YUVJ420P) ||
        d->stInit.uiBitDepth != 8 || static_cast<u32>(f->width) > d->stInit.iMaxWidth ||
        static_cast<u32>(f->height) > d->stInit.iMaxHeight) {
        // The refused picture has already left the decoder, so it is dropped and the next call
        // goes on with the one after it.
        av_frame_unref(f);
        return IHW265D_UNSUPPORTED;
    }
    pstOut->uiDecWidth = static_cast<u32>(f->width);
    pstOut->uiDecHeight = static_cast<u32>(f->height);
    pstOut->uiYStride = static_cast<u32>(f->linesize[0]);
    pstOut->uiUVStride = static_cast<u32>(f->linesize[1]);
    for (int i = 0; i < 3; ++i) pstOut->pucOutYUV[i] = f->data[i];
    pstOut->uiTimeStamp = static_cast<u64>(f->pts);
    return IHW265D_OK;
}

// Hands one input to the decoder, or starts draining on an empty input or end-of-stream mode. It
// takes no pictures out; that is left to TakePicture.
u32 Feed(KitDecoder *d, const IHW265D_INARGS *pstIn) {
    if (pstIn->uiStreamLen == 0 || pstIn->eDecodeMode == 1) {
        // The null packet starts draining and is sent once; further empty inputs just let
        // TakePicture fetch the remaining pictures.
        if (!d->bDraining) {
            avcodec_send_packet(d->pstCtx, nullptr);
            d->bDraining = true;
        }
        return IHW265D_OK;
    }
    // A drained decoder accepts no packets until it is flushed. The flush also discards pictures
    // not yet taken out and the reference pictures.
    if (d->bDraining) {
        avcodec_flush_buffers(d->pstCtx);
        d->bDraining = false;
        d->ulInFlight = 0;
    }
    d->pstPkt->data = pstIn->pStream;
    d->pstPkt->size = static_cast<int>(pstIn->uiStreamLen);
    d->pstPkt->pts = static_cast<int64_t>(pstIn->uiTimeStamp);
    int r = avcodec_send_packet(d->pstCtx, d->pstPkt);
    // The decoder's output must be read before it takes more. The packet was not accepted, so the
    // same input can be sent again.
    if (r == AVERROR(EAGAIN)) return IHW265D_RETRY;
    if (r < 0) return IHW265D_DECODE_FAILED;
    d->ulInFlight++;
    return IHW265D_OK;
}

// A null stream is allowed just with length zero, the draining request. The upper limit keeps the
// length positive when Feed casts it to int.
bool Check(void *h, const IHW265D_INARGS *in, IHW265D_OUTARGS *out) {
    return h != nullptr && in != nullptr && out != nullptr &&
           (in->pStream != nullptr || in->uiStreamLen == 0) && in->uiStreamLen <= 0x7FFFFFFF;
}

}  // namespace

u32 IHW265D_GetVersion(IHW265D_VERSION *pstVersion) {
    if (pstVersion == nullptr) return IHW265D_INVALID_ARGUMENT;
    memset(pstVersion, 0, sizeof(*pstVersion));
    // This is the version of the libavcodec headers used at build time, packed as major, minor and
    // micro.
    pstVersion->lVersion = LIBAVCODEC_VERSION_INT;
    snprintf(pstVersion->szReleaseTime, sizeof(pstVersion->szReleaseTime), "libavcodec %s",
             LIBAVCODEC_IDENT);
    return IHW265D_OK;
}

u32 IHW265D_Create(void **phDecoder, const IHW265D_INIT_PARAM *pstInit) {
    if (phDecoder == nullptr || pstInit == nullptr) return IHW265D_INVALID_ARGUMENT;
    *phDecoder = nullptr;
    if (pstInit->iMaxWidth < 8 || pstInit->iMaxWidth > 16384 || pstInit->iMaxHeight < 8 ||
        pstInit->iMaxHeight > 16384 || pstInit->iMaxRefNum > 15 ||
        (pstInit->uiBitDepth != 8 && pstInit->uiBitDepth != 10) || pstInit->eThreadType > 1 ||
        pstInit->MallocFxn == nullptr || pstInit->FreeFxn == nullptr) {
        return IHW265D_INVALID_ARGUMENT;
    }
    const AVCodec *codec = avcodec_find_decoder(AV_CODEC_ID_HEVC);
    if (codec == nullptr) return IHW265D_UNSUPPORTED;
    KitDecoder *d = static_cast<KitDecoder *>(
        pstInit->MallocFxn(pstInit->uiChannelID, static_cast<u32>(sizeof(KitDecoder))));
    if (d == nullptr) return IHW265D_NO_MEMORY;
    memset(d, 0, sizeof(*d));
    // Must be filled in before any failure path below, because IHW265D_Delete reads FreeFxn and
    // the channel from here.
    d->stInit = *pstInit;
    d->pstCtx = avcodec_alloc_context3(codec);
    d->pstFrame = av_frame_alloc();
    d->pstPkt = av_packet_alloc();
    if (d->pstCtx == nullptr || d->pstFrame == nullptr || d->pstPkt == nullptr) {
        // Works on a half-built decoder, as libavcodec's free functions accept pointers that are
        // still null.
        IHW265D_Delete(d);
        return IHW265D_NO_MEMORY;
    }
    if (pstInit->eThreadType == IH265D_MULTI_THREAD) {
        // Frame threading decodes several pictures side by side, so with four threads output can
        // trail input by up to three more pictures.
        d->pstCtx->thread_type = FF_THREAD_FRAME;
        d->pstCtx->thread_count = 4;
    } else {
        d->pstCtx->thread_count = 1;
    }
    if (avcodec_open2(d->pstCtx, codec, nullptr) < 0) {
        IHW265D_Delete(d);
        return IHW265D_DECODE_FAILED;
    }
    *phDecoder = d;
    return IHW265D_OK;
}

// Feeds one input and returns at most one picture, which may belong to an earlier input;
// uiTimeStamp in pstOut tells which. NEED_MORE_BITS is a normal result here, with the input taken.
u32 IHW265D_DecodeFrame(void *hDecoder, const IHW265D_INARGS *pstIn, IHW265D_OUTARGS *pstOut) {
    if (!Check(hDecoder, pstIn, pstOut)) return IHW265D_INVALID_ARGUMENT;
    KitDecoder *d = static_cast<KitDecoder *>(hDecoder);
    u32 r = Feed(d, pstIn);
    if (r == IHW265D_RETRY) {
        // A picture is waiting: take it out, then the input goes in.
        u32 t = TakePicture(d, pstOut);
        // The new input has not gone in at this point and uiBytsConsumed is not written.
        if (t != IHW265D_OK) return t;
        r = Feed(d, pstIn);
        if (r != IHW265D_OK) return r;
        pstOut->uiBytsConsumed = pstIn->uiStreamLen;
        // pstOut already describes the picture taken above. Another TakePicture here would release
        // the frame its pointers refer to.
        return IHW265D_OK;
    }
    if (r != IHW265D_OK) return r;
    pstOut->uiBytsConsumed = pstIn->uiStreamLen;
    return TakePicture(d, pstOut);
}

// Unlike IHW265D_DecodeFrame, this passes IHW265D_RETRY straight back to the caller, with the
// input not taken.
u32 IHW265D_DecodeAU(void *hDecoder, const IHW265D_INARGS *pstIn, IHW265D_OUTARGS *pstOut) {
    if (!Check(hDecoder, pstIn, pstOut)) return IHW265D_INVALID_ARGUMENT;
    KitDecoder *d = static_cast<KitDecoder *>(hDecoder);
    u32 r = Feed(d, pstIn);
    if (r != IHW265D_OK) return r;
    pstOut->uiBytsConsumed = pstIn->uiStreamLen;
    u32 t = TakePicture(d, pstOut);
    // With an empty input Feed has already begun draining, so there is nothing left to push.
    if (t == IHW265D_NEED_MORE_BITS && pstIn->uiStreamLen != 0) {
        // The whole input is one picture: push it out now.
        avcodec_send_packet(d->pstCtx, nullptr);
        // Makes Feed flush the decoder before it sends the next input.
        d->bDraining = true;
        t = TakePicture(d, pstOut);
    }
    return t;
}

// Releases the libavcodec objects first, then the structure itself through the FreeFxn given at
// creation. Plane pointers from earlier pictures are invalid afterwards.
u32 IHW265D_Delete(void *hDecoder) {
    KitDecoder *d = static_cast<KitDecoder *>(hDecoder);
    if (d == nullptr) return IHW265D_INVALID_ARGUMENT;
    avcodec_free_context(&d->pstCtx);
    av_frame_free(&d->pstFrame);
    av_packet_free(&d->pstPkt);
    IHW265D_FREE_FXN pfnFree = d->stInit.FreeFxn;
    u32 ch = d->stInit.uiChannelID;
    pfnFree(ch, d);
    return IHW265D_OK;
}
