// Hardware decoding session stand-in over libavcodec.
#include "platform/videotoolbox/video_toolbox.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/mem.h>
}

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

namespace {

// Raised in NewNv12 once a buffer is complete and lowered when its last reference goes.
std::atomic<long> g_live_pixel_buffers{0};

const uint8_t kStartCode[4] = {0, 0, 0, 1};

VtStatus MakeDesc(AVCodecID id, const uint8_t *const *sets, const size_t *sizes, size_t count,
                  size_t need, int nal_header_len, VtFormatDesc **out);

}  // namespace

// Codec and parameter sets, shared by reference count: the creator holds one, and each session or
// sample made with it adds its own.
struct VtFormatDesc {
    std::atomic<int> refs{1};
    AVCodecID codec = AV_CODEC_ID_NONE;
    std::vector<uint8_t> annexb;  // the parameter sets behind start codes
};

// One decoder with its working frame and packet. Those three are freed on invalidation, whereas
// desc stays referenced until the session's last release.
struct VtSession {
    std::atomic<int> refs{1};
    VtFormatDesc *desc = nullptr;
    AVCodecContext *ctx = nullptr;
    AVFrame *frame = nullptr;
    AVPacket *pkt = nullptr;
    VtOutputCallback callback = nullptr;
    void *refcon = nullptr;
    uint32_t pixel_format = kVtPixelFormat420f;
    // The current sample in start-code form; pkt points into it during a decode, and its capacity
    // is reused from frame to frame.
    std::vector<uint8_t> scratch;
    bool valid = false;
};

// A counted view of the caller's bytes. Releasing it never frees data, so the memory must outlive
// the last reference, including those held by samples.
struct VtBlockBuffer {
    std::atomic<int> refs{1};
    uint8_t *data = nullptr;
    size_t len = 0;
};

// The first `size` bytes of a block, with a reference held on the block and, when given, on the
// description. desc may be null.
struct VtSampleBuffer {
    std::atomic<int> refs{1};
    VtBlockBuffer *block = nullptr;
    VtFormatDesc *desc = nullptr;
    size_t size = 0;
};

struct VtPixelBuffer {
    std::atomic<int> refs{1};
    size_t width = 0;
    size_t height = 0;
    size_t stride[2] = {0, 0};
    uint8_t *plane[2] = {nullptr, nullptr};
    // Number of outstanding locks; plane addresses are handed out only while it is above zero.
    std::atomic<int> locks{0};
    uint32_t format = kVtPixelFormat420f;
};

namespace {

VtStatus MakeDesc(AVCodecID id, const uint8_t *const *sets, const size_t *sizes, size_t count,
                  size_t need, int nal_header_len, VtFormatDesc **out) {
    if (out == nullptr) return kVtErrParam;
    *out = nullptr;
    // Sample lengths are taken as four bytes wide, the one width ToAnnexB parses, so other header
    // lengths are refused here.
    if (sets == nullptr || sizes == nullptr || count != need || nal_header_len != 4) {
        return kVtErrParam;
    }
    VtFormatDesc *d = new (std::nothrow) VtFormatDesc;
    if (d == nullptr) return kVtErrNoMemory;
    d->codec = id;
    for (size_t i = 0; i < count; ++i) {
        // A null or empty set drops the half-built description; *out is still null at this point.
        if (sets[i] == nullptr || sizes[i] == 0) {
            delete d;
            return kVtErrFormat;
        }
        // Sets are joined in the order given: sets of 10 and 4 bytes become 4 + 10 + 4 + 4 = 22
        // bytes.
        d->annexb.insert(d->annexb.end(), kStartCode, kStartCode + 4);
        d->annexb.insert(d->annexb.end(), sets[i], sets[i] + sizes[i]);
    }
    *out = d;
    return kVtOk;
}

template <typename T>
bool Unref(T *obj) {
    // fetch_sub returns the count before the decrement, so exactly one caller sees 1 and does the
    // freeing. Null answers false, which makes the release functions accept it.
    return obj != nullptr && obj->refs.fetch_sub(1) == 1;
}

}  // namespace

VtStatus VtFormatDescCreateH264(const uint8_t *const *sets, const size_t *sizes, size_t count,
                                int nal_header_len, VtFormatDesc **out) {
    // H.264 needs exactly two sets (SPS and PPS).
    return MakeDesc(AV_CODEC_ID_H264, sets, sizes, count, 2, nal_header_len, out);
}

VtStatus VtFormatDescCreateHevc(const uint8_t *const *sets, const size_t *sizes, size_t count,
                                int nal_header_len, VtFormatDesc **out) {
    // HEVC needs exactly three sets (VPS, SPS and PPS).
    return MakeDesc(AV_CODEC_ID_HEVC, sets, sizes, count, 3, nal_header_len, out);
}

void VtFormatDescRelease(VtFormatDesc *desc) {
    if (Unref(desc)) delete desc;
}

VtStatus VtSessionCreate(VtFormatDesc *desc, const VtDestAttributes *attrs,
                         VtOutputCallback callback, void *refcon, VtSession **out) {
    if (out == nullptr) return kVtErrParam;
    *out = nullptr;
    if (desc == nullptr || callback == nullptr) return kVtErrParam;
    // No attributes means the one supported format, 420f.
    if (attrs != nullptr && attrs->pixel_format != kVtPixelFormat420f) return kVtErrUnsupported;
    const AVCodec *codec = avcodec_find_decoder(desc->codec);
    if (codec == nullptr) return kVtErrUnsupported;
    VtSession *s = new (std::nothrow) VtSession;
    if (s == nullptr) return kVtErrNoMemory;
    s->ctx = avcodec_alloc_context3(codec);
    s->frame = av_frame_alloc();
    s->pkt = av_packet_alloc();
    VtStatus st = kVtOk;
    if (s->ctx == nullptr || s->frame == nullptr || s->pkt == nullptr) st = kVtErrNoMemory;
    if (st == kVtOk) {
        // libavcodec may read past the end of extradata, so zeroed padding follows it. It has to
        // come from the av_malloc family because avcodec_free_context frees it.
        s->ctx->extradata =
            static_cast<uint8_t *>(av_mallocz(desc->annexb.size() + AV_INPUT_BUFFER_PADDING_SIZE));
        if (s->ctx->extradata == nullptr) st = kVtErrNoMemory;
    }
    if (st == kVtOk) {
        memcpy(s->ctx->extradata, desc->annexb.data(), desc->annexb.size());
        s->ctx->extradata_size = static_cast<int>(desc->annexb.size());
        // Pictures come out in decode order, one per sample, as the
        // platform's decoder gives them without temporal processing.
        s->ctx->flags |= AV_CODEC_FLAG_LOW_DELAY;
        // Frame threading would hold pictures back by several samples, and the decode call expects
        // a sample's picture at once.
        s->ctx->thread_count = 1;
        if (avcodec_open2(s->ctx, codec, nullptr) < 0) st = kVtErrSession;
    }
    // Single exit for every failure after allocation; the libav free functions accept members that
    // are still null. The description has not been retained yet, so it is not released here.
    if (st != kVtOk) {
        avcodec_free_context(&s->ctx);
        av_frame_free(&s->frame);
        av_packet_free(&s->pkt);
        delete s;
        return st;
    }
    // Retained only once nothing can fail, so the caller may release its own reference right after
    // creation.
    desc->refs.fetch_add(1);
    s->desc = desc;
    s->callback = callback;
    s->refcon = refcon;
    s->valid = true;
    *out = s;
    return kVtOk;
}

namespace {

// An NV12 buffer with rows of `bytes_per_row` (0: aligned to 64), counted
// live; null when out of memory.
VtPixelBuffer *NewNv12(size_t width, size_t height, size_t bytes_per_row) {
    VtPixelBuffer *pb = new (std::nothrow) VtPixelBuffer;
    if (pb == nullptr) return nullptr;
    pb->width = width;
    pb->height = height;
    // Chroma sizes round up so that an odd last column or row keeps its sample: a 683-wide picture
    // has 342 chroma pairs, 684 bytes a row, and both strides become 704.
    size_t cw = (pb->width + 1) / 2;
    size_t ch = (pb->height + 1) / 2;
    pb->stride[0] = (pb->width + 63) & ~static_cast<size_t>(63);
    pb->stride[1] = (cw * 2 + 63) & ~static_cast<size_t>(63);
    // A given row length applies to both planes and must hold the wider one; VtPixelBufferCreate
    // checks that beforehand.
    if (bytes_per_row != 0) pb->stride[0] = pb->stride[1] = bytes_per_row;
    pb->plane[0] = static_cast<uint8_t *>(malloc(pb->stride[0] * pb->height));
    pb->plane[1] = static_cast<uint8_t *>(malloc(pb->stride[1] * ch));
    // Either allocation may have failed alone; free() ignores the null one. The live count has not
    // been raised yet.
    if (pb->plane[0] == nullptr || pb->plane[1] == nullptr) {
        free(pb->plane[0]);
        free(pb->plane[1]);
        delete pb;
        return nullptr;
    }
    g_live_pixel_buffers.fetch_add(1);
    return pb;
}

// Copies a decoded planar 4:2:0 frame into a new buffer, so the result does not depend on the
// decoder's frame. The caller must have checked the pixel format, as three 8-bit planes are read.
VtPixelBuffer *MakeNv12(const AVFrame *f) {
    VtPixelBuffer *pb = NewNv12(static_cast<size_t>(f->width), static_cast<size_t>(f->height), 0);
    if (pb == nullptr) return nullptr;
    size_t cw = (pb->width + 1) / 2;
    size_t ch = (pb->height + 1) / 2;
    for (size_t y = 0; y < pb->height; ++y) {
        // Row by row, because the decoder's line size and the buffer's stride can differ; only the
        // visible width is copied.
        memcpy(pb->plane[0] + y * pb->stride[0], f->data[0] + y * f->linesize[0], pb->width);
    }
    for (size_t y = 0; y < ch; ++y) {
        uint8_t *dst = pb->plane[1] + y * pb->stride[1];
        const uint8_t *u = f->data[1] + y * f->linesize[1];
        const uint8_t *v = f->data[2] + y * f->linesize[2];
        // Two planes become one of pairs: U goes to the even bytes, V to the odd ones.
        for (size_t x = 0; x < cw; ++x) {
            dst[2 * x] = u[x];
            dst[2 * x + 1] = v[x];
        }
    }
    return pb;
}

// Length-prefixed sample to the start-code form libavcodec reads; every
// length is checked against what is left of the sample.
bool ToAnnexB(const uint8_t *data, size_t len, std::vector<uint8_t> &out) {
    out.clear();
    size_t pos = 0;
    while (pos < len) {
        if (len - pos < 4) return false;
        // The length is big-endian: 00 00 00 05 and five bytes become 00 00 00 01 and the same
        // five. Prefix and start code are equally long, so the output before padding is as long as
        // the input.
        uint32_t n = (static_cast<uint32_t>(data[pos]) << 24) |
                     (static_cast<uint32_t>(data[pos + 1]) << 16) |
                     (static_cast<uint32_t>(data[pos + 2]) << 8) | data[pos + 3];
        pos += 4;
        // Compared with the remainder rather than adding n to pos, so a huge length cannot wrap
        // around.
        if (n == 0 || n > len - pos) return false;
        out.insert(out.end(), kStartCode, kStartCode + 4);
        out.insert(out.end(), data + pos, data + pos + n);
        pos += n;
    }
    // Zeroed room for libavcodec's over-reading; the decode call takes it off the packet size
    // again.
    out.insert(out.end(), AV_INPUT_BUFFER_PADDING_SIZE, 0);
    return !out.empty();
}

}  // namespace

// Decodes one sample synchronously: the callback runs on the calling thread before this returns,
// at most once. Failures are told by the return value alone, without a callback.
VtStatus VtSessionDecodeFrame(VtSession *session, VtSampleBuffer *sample, uint32_t flags,
                              void *frame_ref, uint32_t *info_flags_out) {
    (void)flags;
    if (info_flags_out != nullptr) *info_flags_out = 0;
    if (session == nullptr || sample == nullptr || sample->block == nullptr) return kVtErrParam;
    if (!session->valid) return kVtErrSession;
    // A sample without a description, or with another one of the same codec, is accepted; only a
    // different codec is refused.
    if (sample->desc != session->desc && sample->desc != nullptr &&
        sample->desc->codec != session->desc->codec) {
        return kVtErrFormat;
    }
    if (!ToAnnexB(sample->block->data, sample->size, session->scratch)) return kVtErrDecode;
    session->pkt->data = session->scratch.data();
    session->pkt->size = static_cast<int>(session->scratch.size() - AV_INPUT_BUFFER_PADDING_SIZE);
    if (avcodec_send_packet(session->ctx, session->pkt) < 0) return kVtErrDecode;
    av_frame_unref(session->frame);
    int r = avcodec_receive_frame(session->ctx, session->frame);
    // The decoder took the sample but has no picture to give yet. The callback still runs, with
    // kVtOk and a null buffer, so it must accept null.
    if (r == AVERROR(EAGAIN)) {
        session->callback(session->refcon, frame_ref, kVtOk, 0, nullptr);
        return kVtOk;
    }
    if (r < 0) return kVtErrDecode;
    int fmt = session->frame->format;
    if (fmt != AV_PIX_FMT_YUV420P && fmt != AV_PIX_FMT_YUVJ420P) {
        // Only 8-bit 4:2:0 streams convert to the bi-planar format asked for.
        av_frame_unref(session->frame);
        return kVtErrUnsupported;
    }
    VtPixelBuffer *pb = MakeNv12(session->frame);
    av_frame_unref(session->frame);
    if (pb == nullptr) return kVtErrNoMemory;
    // The buffer is lent for the duration of the callback; to keep it longer the callback takes
    // its own reference with VtPixelBufferRetain.
    session->callback(session->refcon, frame_ref, kVtOk, 0, pb);
    VtPixelBufferRelease(pb);
    return kVtOk;
}

void VtSessionInvalidate(VtSession *session) {
    // A second call does nothing, so VtSessionRelease can invalidate whether or not the owner
    // already has. Later decodes answer kVtErrSession.
    if (session == nullptr || !session->valid) return;
    session->valid = false;
    avcodec_free_context(&session->ctx);
    av_frame_free(&session->frame);
    av_packet_free(&session->pkt);
}

void VtSessionRelease(VtSession *session) {
    if (!Unref(session)) return;
    VtSessionInvalidate(session);
    VtFormatDescRelease(session->desc);
    delete session;
}

VtStatus VtBlockBufferCreateWithMemory(uint8_t *data, size_t len, VtBlockBuffer **out) {
    if (out == nullptr) return kVtErrParam;
    *out = nullptr;
    if (data == nullptr || len == 0) return kVtErrParam;
    VtBlockBuffer *b = new (std::nothrow) VtBlockBuffer;
    if (b == nullptr) return kVtErrNoMemory;
    b->data = data;
    b->len = len;
    *out = b;
    return kVtOk;
}

void VtBlockBufferRelease(VtBlockBuffer *block) {
    if (Unref(block)) delete block;
}

VtStatus VtSampleBufferCreateReady(VtBlockBuffer *block, VtFormatDesc *desc, size_t sample_size,
                                   VtSampleBuffer **out) {
    if (out == nullptr) return kVtErrParam;
    *out = nullptr;
    // Keeping the size within the block is what lets ToAnnexB trust it as the bound for reading.
    if (block == nullptr || sample_size == 0 || sample_size > block->len) return kVtErrParam;
    VtSampleBuffer *s = new (std::nothrow) VtSampleBuffer;
    if (s == nullptr) return kVtErrNoMemory;
    // References are taken after the allocation has succeeded, so a failure leaves both counts as
    // they were.
    block->refs.fetch_add(1);
    s->block = block;
    if (desc != nullptr) desc->refs.fetch_add(1);
    s->desc = desc;
    s->size = sample_size;
    *out = s;
    return kVtOk;
}

void VtSampleBufferRelease(VtSampleBuffer *sample) {
    if (!Unref(sample)) return;
    VtBlockBufferRelease(sample->block);
    VtFormatDescRelease(sample->desc);
    delete sample;
}

VtStatus VtPixelBufferCreate(size_t width, size_t height, uint32_t pixel_format,
                             const VtPixelBufferAttributes *attrs, VtPixelBuffer **out) {
    if (out == nullptr) return kVtErrParam;
    *out = nullptr;
    if (pixel_format != kVtPixelFormat420f) return kVtErrUnsupported;
    if (width == 0 || height == 0 || width > 16384 || height > 16384) return kVtErrParam;
    const size_t row = attrs != nullptr ? attrs->bytes_per_row : 0;
    // The interleaved chroma row sets the minimum: a width of 683 needs 684 bytes, one more than
    // its luma row.
    if (row != 0 && row < ((width + 1) / 2) * 2) return kVtErrParam;
    *out = NewNv12(width, height, row);
    return *out != nullptr ? kVtOk : kVtErrNoMemory;
}

VtPixelBuffer *VtPixelBufferRetain(VtPixelBuffer *pb) {
    if (pb != nullptr) pb->refs.fetch_add(1);
    return pb;
}

void VtPixelBufferRelease(VtPixelBuffer *pb) {
    if (!Unref(pb)) return;
    free(pb->plane[0]);
    free(pb->plane[1]);
    delete pb;
    g_live_pixel_buffers.fetch_sub(1);
}

VtStatus VtPixelBufferLockBaseAddress(VtPixelBuffer *pb, uint32_t flags) {
    (void)flags;
    if (pb == nullptr) return kVtErrParam;
    // Locks nest: each one counts and needs its own unlock.
    pb->locks.fetch_add(1);
    return kVtOk;
}

VtStatus VtPixelBufferUnlockBaseAddress(VtPixelBuffer *pb, uint32_t flags) {
    (void)flags;
    if (pb == nullptr) return kVtErrParam;
    // Decrements without going below zero, even with several threads unlocking: a failed exchange
    // reloads prev and tries again. After a successful one prev keeps the old count, so going from
    // 1 to 0 answers kVtOk, while an unlock at 0 answers kVtErrParam.
    int prev = pb->locks.load();
    while (prev > 0 && !pb->locks.compare_exchange_weak(prev, prev - 1)) {
    }
    return prev > 0 ? kVtOk : kVtErrParam;
}

size_t VtPixelBufferGetWidth(const VtPixelBuffer *pb) { return pb != nullptr ? pb->width : 0; }

size_t VtPixelBufferGetHeight(const VtPixelBuffer *pb) { return pb != nullptr ? pb->height : 0; }

uint32_t VtPixelBufferGetPixelFormat(const VtPixelBuffer *pb) {
    return pb != nullptr ? pb->format : 0;
}

uint8_t *VtPixelBufferGetBaseAddressOfPlane(VtPixelBuffer *pb, size_t plane) {
    // Null unless the buffer is locked; plane 0 is luma, plane 1 the interleaved chroma.
    if (pb == nullptr || plane > 1 || pb->locks.load() <= 0) return nullptr;
    return pb->plane[plane];
}

// Needs no lock, unlike the address. Callers must step by this value, since rows may be padded
// beyond the width.
size_t VtPixelBufferGetBytesPerRowOfPlane(const VtPixelBuffer *pb, size_t plane) {
    if (pb == nullptr || plane > 1) return 0;
    return pb->stride[plane];
}

long VtPixelBufferLiveCount() { return g_live_pixel_buffers.load(); }
