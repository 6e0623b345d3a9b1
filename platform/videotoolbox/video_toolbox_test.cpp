// Decoding session stand-in: sessions from parameter sets, synchronous
// decoding into retained NV12 buffers, and refusals.
#include "platform/videotoolbox/video_toolbox.h"

#include <gtest/gtest.h>

#include <cstring>

#include "player/core/codec_test_support.h"

using namespace codec_test;

namespace {

// Collects what one decode call handed out. pb holds a reference taken in the callback, so whoever
// reads it must release it.
struct Out {
    VtPixelBuffer *pb = nullptr;
    int calls = 0;
};

// Runs inside VtSessionDecodeFrame, on the frame_ref that Decode passes through. The image is only
// valid during the call, so it is retained here for the test to inspect afterwards. The refcon
// check matches the null given at session creation.
void OnOutput(void *refcon, void *frame_ref, VtStatus status, uint32_t, VtPixelBuffer *image) {
    auto *o = static_cast<Out *>(frame_ref);
    EXPECT_EQ(refcon, nullptr);
    EXPECT_EQ(status, kVtOk);
    o->pb = VtPixelBufferRetain(image);
    o->calls++;
}

// Copies one NAL unit without its trailing zeros. A NAL unit cannot end in a zero byte, so zeros
// found there are padding of the byte stream or part of the next start code. The size check keeps
// at least one byte.
std::vector<uint8_t> Body(const std::vector<uint8_t> &d, const Nal &n) {
    std::vector<uint8_t> v(d.begin() + static_cast<long>(n.start),
                           d.begin() + static_cast<long>(n.end));
    while (v.size() > 1 && v.back() == 0) v.pop_back();
    return v;
}

// Replaces the start code with the 4-byte big-endian length the session expects: a body of 300
// bytes gets the prefix 00 00 01 2C.
std::vector<uint8_t> LengthPrefixed(const std::vector<uint8_t> &body) {
    std::vector<uint8_t> v = {
        static_cast<uint8_t>(body.size() >> 24), static_cast<uint8_t>(body.size() >> 16),
        static_cast<uint8_t>(body.size() >> 8), static_cast<uint8_t>(body.size())};
    v.insert(v.end(), body.begin(), body.end());
    return v;
}

// The block only wraps the vector's memory, so the sample must stay alive and unresized until the
// decode returns. Decoding is synchronous, which is why both wrappers can be released straight
// after it. The checks are EXPECT because ASSERT cannot be used in a function that returns a
// value.
VtStatus Decode(VtSession *s, VtFormatDesc *desc, std::vector<uint8_t> &sample, Out *out) {
    VtBlockBuffer *block = nullptr;
    EXPECT_EQ(VtBlockBufferCreateWithMemory(sample.data(), sample.size(), &block), kVtOk);
    VtSampleBuffer *sb = nullptr;
    EXPECT_EQ(VtSampleBufferCreateReady(block, desc, sample.size(), &sb), kVtOk);
    VtStatus st = VtSessionDecodeFrame(s, sb, 0, out, nullptr);
    VtSampleBufferRelease(sb);
    VtBlockBufferRelease(block);
    return st;
}

TEST(VideoToolboxTest, DecodesIntoRetainedNv12Buffers) {
    TempDir dir;
    std::string file = dir.File("v.264");
    // Without B-frames (-bf 0), decoding order equals display order, so the picture from slice i
    // can be compared with reference checksum i.
    ASSERT_TRUE(
        Ffmpeg("-f lavfi -i testsrc2=size=176x144:rate=25 -frames:v 2 -c:v libx264 -bf 0 "
               "-f h264",
               file));
    std::vector<std::string> ref = FrameMd5(file);
    std::vector<uint8_t> d = ReadAll(file);
    std::vector<uint8_t> sps, pps;
    std::vector<std::vector<uint8_t>> slices;
    for (const Nal &n : SplitNals(d)) {
        // The low five bits of the first byte are the H.264 unit type: 7 is the SPS, 8 the PPS, 5
        // an IDR slice and 1 a non-IDR slice. For example, 0x67 & 0x1F gives 7. Other units, such
        // as SEI, are left out.
        int t = d[n.start] & 0x1F;
        if (t == 7) sps = Body(d, n);
        if (t == 8) pps = Body(d, n);
        if (t == 5 || t == 1) slices.push_back(Body(d, n));
    }
    // Two slices for two frames means one slice per frame, so each slice can be sent as a complete
    // sample.
    ASSERT_EQ(slices.size(), 2u);
    const uint8_t *sets[2] = {sps.data(), pps.data()};
    size_t sizes[2] = {sps.size(), pps.size()};
    VtFormatDesc *desc = nullptr;
    // Only 4-byte length prefixes are accepted, and H.264 sets are refused as HEVC ones. The good
    // call comes last so that desc is set just once.
    EXPECT_EQ(VtFormatDescCreateH264(sets, sizes, 2, 2, &desc), kVtErrParam);
    EXPECT_EQ(VtFormatDescCreateHevc(sets, sizes, 2, 4, &desc), kVtErrParam);
    ASSERT_EQ(VtFormatDescCreateH264(sets, sizes, 2, 4, &desc), kVtOk);
    VtDestAttributes attrs = {kVtPixelFormat420f};
    VtSession *s = nullptr;
    ASSERT_EQ(VtSessionCreate(desc, &attrs, OnOutput, nullptr, &s), kVtOk);
    // Baseline for the leak check after the loop, where the count must be back to this value once
    // each picture is released.
    long live = VtPixelBufferLiveCount();
    for (size_t i = 0; i < slices.size(); ++i) {
        std::vector<uint8_t> sample = LengthPrefixed(slices[i]);
        Out out;
        ASSERT_EQ(Decode(s, desc, sample, &out), kVtOk);
        EXPECT_EQ(out.calls, 1);
        ASSERT_NE(out.pb, nullptr);
        EXPECT_EQ(VtPixelBufferGetWidth(out.pb), 176u);
        EXPECT_EQ(VtPixelBufferGetHeight(out.pb), 144u);
        EXPECT_EQ(VtPixelBufferGetPixelFormat(out.pb), kVtPixelFormat420f);
        EXPECT_EQ(VtPixelBufferGetBaseAddressOfPlane(out.pb, 0), nullptr);  // not locked
        // Plane addresses are null until the buffer is locked, so the lock must come before the
        // checksum reads them.
        VtPixelBufferLockBaseAddress(out.pb, 0);
        EXPECT_EQ(Md5Nv12(VtPixelBufferGetBaseAddressOfPlane(out.pb, 0),
                          VtPixelBufferGetBytesPerRowOfPlane(out.pb, 0),
                          VtPixelBufferGetBaseAddressOfPlane(out.pb, 1),
                          VtPixelBufferGetBytesPerRowOfPlane(out.pb, 1), 176, 144),
                  ref[i]);
        VtPixelBufferUnlockBaseAddress(out.pb, 0);
        VtPixelBufferRelease(out.pb);
    }
    EXPECT_EQ(VtPixelBufferLiveCount(), live);

    // A length prefix that runs past the sample is refused.
    std::vector<uint8_t> bad = LengthPrefixed(slices[0]);
    bad[3] += 1;
    Out out;
    EXPECT_EQ(Decode(s, desc, bad, &out), kVtErrDecode);
    EXPECT_EQ(out.calls, 0);
    // An invalidated session still has to be released, but refuses to decode. The sample sent next
    // is intact, so the refusal can only come from the session's state.
    VtSessionInvalidate(s);
    std::vector<uint8_t> ok = LengthPrefixed(slices[0]);
    EXPECT_EQ(Decode(s, desc, ok, &out), kVtErrSession);
    VtSessionRelease(s);
    VtFormatDescRelease(desc);
}

TEST(VideoToolboxTest, RefusesBadArguments) {
    VtSession *s = nullptr;
    EXPECT_EQ(VtSessionCreate(nullptr, nullptr, OnOutput, nullptr, &s), kVtErrParam);
    VtBlockBuffer *b = nullptr;
    EXPECT_EQ(VtBlockBufferCreateWithMemory(nullptr, 4, &b), kVtErrParam);
    uint8_t byte = 0;
    ASSERT_EQ(VtBlockBufferCreateWithMemory(&byte, 1, &b), kVtOk);
    VtSampleBuffer *sb = nullptr;
    EXPECT_EQ(VtSampleBufferCreateReady(b, nullptr, 2, &sb), kVtErrParam);
    VtBlockBufferRelease(b);
    EXPECT_EQ(VtPixelBufferLockBaseAddress(nullptr, 0), kVtErrParam);
    EXPECT_EQ(VtSessionDecodeFrame(nullptr, nullptr, 0, nullptr, nullptr), kVtErrParam);
}

}  // namespace

// Each row gives the asked size, row length and format, then the expected status and plane
// strides. A row length of 0 means the default, a multiple of 64: 100 becomes 128, while 1920 is
// already 30 times 64. A set length such as 1984 is kept, but 1000 is refused because it cannot
// hold a 1920-byte row. Both strides match because 960 Cb/Cr pairs also take 1920 bytes.
TEST(VideoToolboxTest, CreatesBuffersOfTheAskedSizeAndRowLength) {
    const long before = VtPixelBufferLiveCount();
    struct Case {
        size_t w, h, row;
        uint32_t format;
        VtStatus status;
        size_t stride0, stride1;
    } cases[] = {
        {1920, 1080, 0, kVtPixelFormat420f, kVtOk, 1920, 1920},
        {1920, 1080, 1984, kVtPixelFormat420f, kVtOk, 1984, 1984},
        {100, 50, 0, kVtPixelFormat420f, kVtOk, 128, 128},
        {1920, 1080, 1000, kVtPixelFormat420f, kVtErrParam, 0, 0},
        {0, 1080, 0, kVtPixelFormat420f, kVtErrParam, 0, 0},
        {64, 64, 0, 0x79343230u, kVtErrUnsupported, 0, 0},
    };
    for (const Case &c : cases) {
        VtPixelBuffer *pb = nullptr;
        VtPixelBufferAttributes attrs{c.row};
        EXPECT_EQ(VtPixelBufferCreate(c.w, c.h, c.format, &attrs, &pb), c.status) << c.w;
        if (c.status != kVtOk) {
            // A refused creation must leave the out pointer as it was.
            EXPECT_EQ(pb, nullptr);
            continue;
        }
        ASSERT_NE(pb, nullptr);
        EXPECT_EQ(VtPixelBufferGetWidth(pb), c.w);
        EXPECT_EQ(VtPixelBufferGetHeight(pb), c.h);
        EXPECT_EQ(VtPixelBufferGetPixelFormat(pb), kVtPixelFormat420f);
        EXPECT_EQ(VtPixelBufferGetBytesPerRowOfPlane(pb, 0), c.stride0);
        EXPECT_EQ(VtPixelBufferGetBytesPerRowOfPlane(pb, 1), c.stride1);
        // Exactly one above the baseline also shows that the buffers of earlier rows were
        // released.
        EXPECT_EQ(VtPixelBufferLiveCount(), before + 1);
        VtPixelBufferRelease(pb);
    }
    EXPECT_EQ(VtPixelBufferCreate(64, 64, kVtPixelFormat420f, nullptr, nullptr), kVtErrParam);
    EXPECT_EQ(VtPixelBufferLiveCount(), before);
}
