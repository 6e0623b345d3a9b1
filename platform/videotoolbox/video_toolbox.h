// Stand-in for the phone's hardware video decoding session: a session made
// from the stream's parameter sets decodes length-prefixed NAL units
// synchronously into retained NV12 pixel buffers. Same shape as the phone's
// facility, decoding done by libavcodec.
#pragma once

#include <cstddef>
#include <cstdint>

typedef int32_t VtStatus;

enum : int32_t {
    kVtOk = 0,
    kVtErrParam = -12900,
    kVtErrNoMemory = -12904,
    kVtErrFormat = -12910,
    kVtErrSession = -12911,
    kVtErrDecode = -12909,
    kVtErrUnsupported = -12906,
};

// Four-character pixel format of bi-planar 4:2:0, full range ('420f').
constexpr uint32_t kVtPixelFormat420f = 0x34323066u;

struct VtFormatDesc;
struct VtSession;
struct VtBlockBuffer;
struct VtSampleBuffer;
struct VtPixelBuffer;

// Parameter sets without start codes; the samples decoded with the format use
// big-endian length prefixes of nal_header_len bytes (only 4 is supported).
VtStatus VtFormatDescCreateH264(const uint8_t *const *sets, const size_t *sizes, size_t count,
                                int nal_header_len, VtFormatDesc **out);
VtStatus VtFormatDescCreateHevc(const uint8_t *const *sets, const size_t *sizes, size_t count,
                                int nal_header_len, VtFormatDesc **out);
void VtFormatDescRelease(VtFormatDesc *desc);

struct VtDestAttributes {
    uint32_t pixel_format;
};

// Called inside VtSessionDecodeFrame; the image is valid for the call only
// unless retained. A dropped frame gives a null image.
typedef void (*VtOutputCallback)(void *refcon, void *frame_ref, VtStatus status,
                                 uint32_t info_flags, VtPixelBuffer *image);

VtStatus VtSessionCreate(VtFormatDesc *desc, const VtDestAttributes *attrs,
                         VtOutputCallback callback, void *refcon, VtSession **out);
// Decodes one sample synchronously; the callback has run when this returns.
VtStatus VtSessionDecodeFrame(VtSession *session, VtSampleBuffer *sample, uint32_t flags,
                              void *frame_ref, uint32_t *info_flags_out);
void VtSessionInvalidate(VtSession *session);
void VtSessionRelease(VtSession *session);

// Wraps caller memory without copying or freeing it.
VtStatus VtBlockBufferCreateWithMemory(uint8_t *data, size_t len, VtBlockBuffer **out);
void VtBlockBufferRelease(VtBlockBuffer *block);
VtStatus VtSampleBufferCreateReady(VtBlockBuffer *block, VtFormatDesc *desc, size_t sample_size,
                                   VtSampleBuffer **out);
void VtSampleBufferRelease(VtSampleBuffer *sample);

// A new bi-planar 4:2:0 buffer (the only format) of the given size, its rows
// aligned to 64 bytes, or `bytes_per_row` long (each plane) when that is set
// and holds a row; contents undefined.
struct VtPixelBufferAttributes {
    size_t bytes_per_row;
};
VtStatus VtPixelBufferCreate(size_t width, size_t height, uint32_t pixel_format,
                             const VtPixelBufferAttributes *attrs, VtPixelBuffer **out);
VtPixelBuffer *VtPixelBufferRetain(VtPixelBuffer *pb);
void VtPixelBufferRelease(VtPixelBuffer *pb);
VtStatus VtPixelBufferLockBaseAddress(VtPixelBuffer *pb, uint32_t flags);
VtStatus VtPixelBufferUnlockBaseAddress(VtPixelBuffer *pb, uint32_t flags);
size_t VtPixelBufferGetWidth(const VtPixelBuffer *pb);
size_t VtPixelBufferGetHeight(const VtPixelBuffer *pb);
uint32_t VtPixelBufferGetPixelFormat(const VtPixelBuffer *pb);
// Plane 0 luma, plane 1 interleaved Cb/Cr; null unless the buffer is locked.
uint8_t *VtPixelBufferGetBaseAddressOfPlane(VtPixelBuffer *pb, size_t plane);
size_t VtPixelBufferGetBytesPerRowOfPlane(const VtPixelBuffer *pb, size_t plane);
// Number of live pixel buffers in the process (to find leaks).
long VtPixelBufferLiveCount();
