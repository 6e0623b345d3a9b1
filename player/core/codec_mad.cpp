// MPEG audio decoding over libmad. The stream, frame and synthesis state live
// in the handle from one call to the next, so that layer III's bit reservoir
// and the synthesis filter run on without a break at every input block.
#include <mad.h>

#include <cstdlib>
#include <cstring>

#include "player/core/codec_adapters.h"

namespace {

struct MadIo {
    u8 *pucBuf;
    u32 ulFill;
    u32 ulConsumed;
    int16_t *psOut;
    u32 ulOutCap;
    u32 ulWritten;
    u32 ulChannels;
};

struct MadHandle {
    mad_stream stStream;
    mad_frame stFrame;
    mad_synth stSynth;
    MadIo *pstIo;
};

// Rounds libmad's fixed-point sample to 16 bits.
int16_t ToS16(mad_fixed_t v) {
    v += (1L << (MAD_F_FRACBITS - 16));
    if (v >= MAD_F_ONE) v = MAD_F_ONE - 1;
    if (v < -MAD_F_ONE) v = -MAD_F_ONE;
    return static_cast<int16_t>(v >> (MAD_F_FRACBITS + 1 - 16));
}

}  // namespace

void *dsp_mad_dec_init() {
    MadHandle *h = static_cast<MadHandle *>(calloc(1, sizeof(MadHandle)));
    if (h == nullptr) return nullptr;
    h->pstIo = static_cast<MadIo *>(calloc(1, sizeof(MadIo)));
    if (h->pstIo == nullptr) {
        free(h);
        return nullptr;
    }
    // The guard bytes after the buffer let libmad read a frame that ends
    // exactly at the buffer's end.
    h->pstIo->pucBuf = static_cast<u8 *>(calloc(1, MAD_IN_BUF_SIZE + MAD_BUFFER_GUARD));
    if (h->pstIo->pucBuf == nullptr) {
        free(h->pstIo);
        free(h);
        return nullptr;
    }
    mad_stream_init(&h->stStream);
    mad_frame_init(&h->stFrame);
    mad_synth_init(&h->stSynth);
    return h;
}

i32 dsp_mad_dec_decode(void *hDec, tagMadDecRecS *pstRec) {
    MadHandle *h = static_cast<MadHandle *>(hDec);
    if (h == nullptr || h->pstIo == nullptr || pstRec == nullptr || pstRec->psOut == nullptr ||
        (pstRec->pucIn == nullptr && pstRec->ulInLen != 0)) {
        return -1;
    }
    MadIo *io = h->pstIo;
    io->psOut = pstRec->psOut;
    io->ulOutCap = pstRec->ulOutCap / 2;
    if (pstRec->ulInLen > MAD_IN_BUF_SIZE) return -2;
    u32 rest = io->ulFill - io->ulConsumed;
    if (rest + pstRec->ulInLen > MAD_IN_BUF_SIZE) rest = 0;
    if (rest != 0) memmove(io->pucBuf, io->pucBuf + io->ulConsumed, rest);
    if (pstRec->ulInLen != 0) memcpy(io->pucBuf + rest, pstRec->pucIn, pstRec->ulInLen);
    io->ulFill = rest + pstRec->ulInLen;
    io->ulConsumed = 0;
    io->ulWritten = 0;
    if (io->ulFill >= 9) {
        mad_stream *s = &h->stStream;
        mad_stream_buffer(s, io->pucBuf, io->ulFill);
        for (;;) {
            // A frame that may not fit whole waits for the next call, unless
            // nothing has been written yet.
            if (io->ulWritten != 0 &&
                io->ulWritten + 1152u * (io->ulChannels ? io->ulChannels : 1) > io->ulOutCap) {
                break;
            }
            if (mad_frame_decode(&h->stFrame, s) == -1) {
                if (s->error == MAD_ERROR_BUFLEN) break;
                if (MAD_RECOVERABLE(s->error)) continue;
                break;
            }
            mad_synth_frame(&h->stSynth, &h->stFrame);
            const mad_pcm &pcm = h->stSynth.pcm;
            u32 channels = pcm.channels >= 2 ? 2 : 1;
            io->ulChannels = channels;
            for (u32 i = 0; i < pcm.length && io->ulWritten + channels <= io->ulOutCap; ++i) {
                io->psOut[io->ulWritten++] = ToS16(pcm.samples[0][i]);
                if (channels == 2) io->psOut[io->ulWritten++] = ToS16(pcm.samples[1][i]);
            }
        }
        if (s->next_frame != nullptr) {
            io->ulConsumed = static_cast<u32>(s->next_frame - io->pucBuf);
            if (io->ulConsumed > io->ulFill) io->ulConsumed = io->ulFill;
        }
    }
    pstRec->ulSamples = io->ulWritten;
    pstRec->ulChannels = io->ulChannels;
    return 0;
}

i32 dsp_mad_dec_destroy(void *hDec) {
    MadHandle *h = static_cast<MadHandle *>(hDec);
    if (h == nullptr || h->pstIo == nullptr) return -1;
    mad_synth_finish(&h->stSynth);
    mad_frame_finish(&h->stFrame);
    mad_stream_finish(&h->stStream);
    free(h->pstIo->pucBuf);
    free(h->pstIo);
    free(h);
    return 0;
}
