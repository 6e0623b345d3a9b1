// Video decoding through the codec module: software and hardware paths give
// the same pictures as ffmpeg for ffmpeg-made elementary streams.
#include <gtest/gtest.h>

#include <cstring>

#include "player/core/codec.h"
#include "player/core/codec_test_support.h"
#include "player/core/module_queue.h"
#include "player/core/sps_reader.h"
#include "platform/videotoolbox/video_toolbox.h"

using namespace codec_test;

namespace {

// One stream to encode and the way it is to be checked. The name becomes part of the file name,
// and for kCases also of the test name, where gtest takes only letters, digits and underscores.
struct StreamCase {
    const char *name;
    bool h265;
    int width;
    int height;
    const char *extra;  // encoder options
    bool hw;            // pictures come out in decode order: no B-frames
};

// Encodes 12 test pictures and returns the file's path, or an empty string if ffmpeg made no file.
// The key frame interval of 100 is longer than the stream, so no second key frame falls due by
// interval. Delimiters are inserted because SplitAccessUnits cuts at them.
std::string MakeStream(const TempDir &dir, const StreamCase &c) {
    std::string out = dir.File(std::string(c.name) + (c.h265 ? ".265" : ".264"));
    std::string args = "-f lavfi -i testsrc2=size=" + std::to_string(c.width) + "x" +
                       std::to_string(c.height) + ":rate=25 -frames:v 12 ";
    if (c.h265) {
        // For H.265 the extra text continues the colon-separated x265 list, so it has to begin
        // with x265 options. Anything after a space is an ffmpeg option again, as in "bframes=0
        // -pix_fmt yuv420p10le".
        args += "-c:v libx265 -x265-params log-level=none:keyint=100:" + std::string(c.extra) +
                " -bsf:v hevc_metadata=aud=insert -f hevc";
    } else {
        args += "-c:v libx264 -preset veryfast -g 100 " + std::string(c.extra) +
                " -bsf:v h264_metadata=aud=insert -f h264";
    }
    return Ffmpeg(args, out) ? out : "";
}

// Digests in the order the pictures came out, and the error codes met on the way. A call that
// merely had no picture to give is not counted as an error.
struct Decoded {
    std::vector<std::string> md5s;
    std::vector<u32> errors;
};

// Runs a whole stream through one codec, creating it, decoding every access unit, draining the
// software decoder and freeing it again. Hardware or software is chosen by the flags in the codec
// structure, which have to be set after it is zeroed and before CODE_CreateCode.
Decoded DecodeAll(const std::vector<std::vector<uint8_t>> &aus, bool h265, bool hw) {
    Decoded res;
    tagCodecS codec;
    memset(&codec, 0, sizeof(codec));
    codec.bGpu264 = hw && !h265;
    codec.bGpu265 = hw && h265;
    tagCodecCreateParamS param = {0, 0, 0, 25, 1};
    // The software decoder is created with the size read from the first access unit, which carries
    // the parameter sets. For H.265 the picture buffer count is passed on too.
    if (!aus.empty()) {
        if (h265) {
            tagH265SpsInfoS sps{};
            DSP_H265_PreParse(aus[0].data(), static_cast<u32>(aus[0].size()), &sps);
            param.ulWidth = sps.ulWidth;
            param.ulHeight = sps.ulHeight;
            param.ulRefNum = sps.ulPicBuffering;
        } else {
            tagH264SpsInfoS sps{};
            DSP_H264_PreParse(aus[0].data(), static_cast<u32>(aus[0].size()), &sps);
            param.ulWidth = sps.usWidth;
            param.ulHeight = sps.usHeight;
        }
    }
    // The hardware path gets no parameters here; the tests further down pass them for both paths.
    u32 r = CODE_CreateCode(1, h265 ? CODEC_H265 : CODEC_H264, hw ? nullptr : &param, &codec);
    EXPECT_EQ(r, 0u);
    // Nothing but the codec structure has been set up at this point, so there is no mutex to
    // destroy.
    if (r != 0) return res;
    tagDecodedFrameS pic;
    memset(&pic, 0, sizeof(pic));
    // The mutex is initialised after the memset, which would otherwise wipe it.
    pthread_mutex_init(&pic.stLock, nullptr);
    // Turns the result of one decode call into a digest or a recorded error. An ASSERT in here
    // leaves only the lambda, and DecodeAll goes on with the next access unit.
    auto take = [&](u32 rc) {
        if (rc != 0) {
            if (rc != PLAYER_ERR_NO_OUTPUT) res.errors.push_back(rc);
            return;
        }
        if (hw) {
            // A hardware picture comes as a pixel buffer with luma in plane 0 and interleaved
            // chroma in plane 1, so it is hashed through Md5Nv12 and not from pucPlane. The planes
            // are read between lock and unlock.
            VtPixelBuffer *pb = static_cast<VtPixelBuffer *>(pic.hPixelBuffer);
            EXPECT_EQ(pic.enPicKind, CODEC_PIC_KIND_HW);
            ASSERT_NE(pb, nullptr);
            VtPixelBufferLockBaseAddress(pb, 0);
            res.md5s.push_back(Md5Nv12(VtPixelBufferGetBaseAddressOfPlane(pb, 0),
                                       VtPixelBufferGetBytesPerRowOfPlane(pb, 0),
                                       VtPixelBufferGetBaseAddressOfPlane(pb, 1),
                                       VtPixelBufferGetBytesPerRowOfPlane(pb, 1),
                                       static_cast<int>(pic.ulWidth),
                                       static_cast<int>(pic.ulHeight)));
            VtPixelBufferUnlockBaseAddress(pb, 0);
        } else {
            const uint8_t *planes[3] = {pic.pucPlane[0], pic.pucPlane[1], pic.pucPlane[2]};
            res.md5s.push_back(Md5Yuv420(planes, pic.ulLineSize, static_cast<int>(pic.ulWidth),
                                         static_cast<int>(pic.ulHeight)));
        }
    };
    for (size_t i = 0; i < aus.size(); ++i) {
        std::vector<uint8_t> au = aus[i];  // the hardware path rewrites start codes
        // The last field is 0 for the first access unit, the key frame, and 1 for those that
        // follow.
        tagCodecInputS in = {au.data(), static_cast<u32>(au.size()), 0, i == 0 ? 0 : 1};
        take(CODE_Decoder(&codec, &in, 0, &pic, 0));
    }
    // Only the software decoder is drained. Streams meant for the hardware path have no B-frames,
    // so none of their pictures are held back for reordering.
    if (!hw) {
        // Empty inputs hand out the pictures the decoder still holds.
        for (int i = 0; i < 40; ++i) {
            tagCodecInputS in = {nullptr, 0, 0, 1};
            u32 rc = CODE_Decoder(&codec, &in, 0, &pic, 0);
            // The first call without a picture ends the draining, and its code is not recorded as
            // an error. The count of 40 only bounds the loop.
            if (rc != 0) break;
            take(rc);
        }
    }
    CODE_FreeCode(&codec);
    // Freeing must also reset the type, so that the structure no longer passes for an open codec.
    EXPECT_EQ(codec.enCodecType, CODEC_NONE);
    pthread_mutex_destroy(&pic.stLock);
    return res;
}

// The crop cases have heights that are not whole coding blocks: 360 is not a multiple of 16 and is
// coded as 368 lines, and 356 is not a multiple of 8. The extra lines must not show up in the
// digests. B-frame streams run in software only.
const StreamCase kCases[] = {
    {"h264_cif", false, 352, 288, "-bf 0", true},
    {"h264_crop", false, 640, 360, "-bf 0", true},
    {"h264_bframes", false, 320, 240, "-bf 3", false},
    {"h264_interlaced", false, 720, 576, "-bf 0 -flags +ildct+ilme", true},
    {"h265_cif", true, 352, 288, "bframes=0", true},
    {"h265_crop", true, 640, 356, "bframes=0", true},
    {"h265_bframes", true, 416, 240, "bframes=3", false},
};

// Adds nothing but the StreamCase parameter. Its tests are listed under the prefix Streams/, apart
// from the plain tests that use the same suite name.
class VideoDecodeTest : public ::testing::TestWithParam<StreamCase> {};

TEST_P(VideoDecodeTest, MatchesFfmpeg) {
    const StreamCase &c = GetParam();
    TempDir dir;
    std::string file = MakeStream(dir, c);
    ASSERT_FALSE(file.empty());
    std::vector<std::string> ref = FrameMd5(file);
    ASSERT_EQ(ref.size(), 12u);
    auto aus = SplitAccessUnits(ReadAll(file), c.h265);
    // Equal counts mean one access unit for each picture, in the interlaced case as well.
    ASSERT_EQ(aus.size(), 12u);

    Decoded sw = DecodeAll(aus, c.h265, false);
    EXPECT_TRUE(sw.errors.empty());
    EXPECT_EQ(sw.md5s, ref);
    if (c.hw) {
        // Counted after the software run and again once DecodeAll has freed its codec: a pixel
        // buffer the hardware path failed to release would leave the second count higher.
        long live = VtPixelBufferLiveCount();
        Decoded hw = DecodeAll(aus, c.h265, true);
        EXPECT_TRUE(hw.errors.empty());
        EXPECT_EQ(hw.md5s, ref);
        EXPECT_EQ(VtPixelBufferLiveCount(), live);
    }
}

// The case name replaces gtest's running number, so a failure names its stream. Names in kCases
// therefore have to be unique.
INSTANTIATE_TEST_SUITE_P(Streams, VideoDecodeTest, ::testing::ValuesIn(kCases),
                         [](const auto &info) { return std::string(info.param.name); });

// Pictures are handed on as three 8-bit planes; deeper streams are refused
// (with a code of their own) instead of being passed on as garbage.
TEST(VideoDecodeTest, TenBitStreamsAreRefused) {
    TempDir dir;
    // Both paths are run for these streams whatever the hw field says; this test does not read it.
    const StreamCase cases[] = {
        {"h264_10bit", false, 352, 288, "-bf 0 -pix_fmt yuv420p10le -profile:v high10", false},
        {"h265_10bit", true, 352, 288, "bframes=0 -pix_fmt yuv420p10le", false},
    };
    for (const StreamCase &c : cases) {
        std::string file = MakeStream(dir, c);
        ASSERT_FALSE(file.empty()) << c.name;
        // Makes sure the encoder really wrote ten-bit pictures. With an eight-bit stream the
        // checks below would say nothing about refusal.
        ASSERT_EQ(Probe(file, "pix_fmt"), "yuv420p10le");
        auto aus = SplitAccessUnits(ReadAll(file), c.h265);
        Decoded sw = DecodeAll(aus, c.h265, false);
        EXPECT_TRUE(sw.md5s.empty()) << c.name;
        ASSERT_FALSE(sw.errors.empty()) << c.name;
        // The two paths refuse with different codes: the software decoder names the format as
        // unsupported, while the hardware path reports a general decode error. Only the first
        // recorded code is compared.
        EXPECT_EQ(sw.errors[0], static_cast<u32>(PLAYER_ERR_UNSUPPORTED_FORMAT)) << c.name;
        Decoded hw = DecodeAll(aus, c.h265, true);
        EXPECT_TRUE(hw.md5s.empty()) << c.name;
        ASSERT_FALSE(hw.errors.empty()) << c.name;
        EXPECT_EQ(hw.errors[0], static_cast<u32>(PLAYER_ERR_DECODE)) << c.name;
    }
}

}  // namespace

namespace {

// A key frame with a new coded size makes the hardware path start over with
// the new parameter sets; the software decoder follows by itself.
TEST(VideoDecodeTest, SizeChangeAtKeyFrame) {
    TempDir dir;
    for (bool h265 : {false, true}) {
        std::vector<std::vector<uint8_t>> aus;
        std::vector<std::string> ref;
        // Two streams are encoded on their own and joined. The second therefore starts at access
        // unit 12 with its own key frame and parameter sets, and the reference digests are joined
        // in the same order.
        for (const char *size : {"352x288", "176x144"}) {
            StreamCase c = {size, h265, 0, 0, h265 ? "bframes=0" : "-bf 0", true};
            // The size string serves as the file name too; the two zeros above are overwritten
            // with the numbers read from it.
            sscanf(size, "%dx%d", &c.width, &c.height);
            std::string file = MakeStream(dir, c);
            ASSERT_FALSE(file.empty());
            auto part = SplitAccessUnits(ReadAll(file), h265);
            aus.insert(aus.end(), part.begin(), part.end());
            auto md5s = FrameMd5(file);
            ref.insert(ref.end(), md5s.begin(), md5s.end());
        }
        for (bool hw : {false, true}) {
            tagCodecS codec;
            memset(&codec, 0, sizeof(codec));
            codec.bGpu264 = hw && !h265;
            codec.bGpu265 = hw && h265;
            // The codec is created for the first size only, so the change to 176x144 has to be
            // picked up from the stream.
            tagCodecCreateParamS param = {0, 352, 288, 25, 1};
            ASSERT_EQ(CODE_CreateCode(1, h265 ? CODEC_H265 : CODEC_H264, &param, &codec), 0u);
            tagDecodedFrameS pic;
            memset(&pic, 0, sizeof(pic));
            pthread_mutex_init(&pic.stLock, nullptr);
            std::vector<std::string> got;
            for (size_t i = 0; i < aus.size(); ++i) {
                // Each pass decodes a copy, because the hardware path changes the start codes in
                // place and the same access units are used again for the next pass.
                std::vector<uint8_t> au = aus[i];
                // Each part has 12 pictures, so indexes 0 and 12 are the key frames and get 0
                // here.
                tagCodecInputS in = {au.data(), static_cast<u32>(au.size()), 0,
                                     (i % 12) == 0 ? 0 : 1};
                // Every call has to give a picture at once, even at the size change. That can be
                // asked because the streams have no B-frames.
                ASSERT_EQ(CODE_Decoder(&codec, &in, 0, &pic, 0), 0u) << i;
                if (hw) {
                    auto *pb = static_cast<VtPixelBuffer *>(pic.hPixelBuffer);
                    VtPixelBufferLockBaseAddress(pb, 0);
                    got.push_back(Md5Nv12(VtPixelBufferGetBaseAddressOfPlane(pb, 0),
                                          VtPixelBufferGetBytesPerRowOfPlane(pb, 0),
                                          VtPixelBufferGetBaseAddressOfPlane(pb, 1),
                                          VtPixelBufferGetBytesPerRowOfPlane(pb, 1),
                                          static_cast<int>(pic.ulWidth),
                                          static_cast<int>(pic.ulHeight)));
                    VtPixelBufferUnlockBaseAddress(pb, 0);
                } else {
                    const uint8_t *planes[3] = {pic.pucPlane[0], pic.pucPlane[1], pic.pucPlane[2]};
                    got.push_back(Md5Yuv420(planes, pic.ulLineSize, static_cast<int>(pic.ulWidth),
                                            static_cast<int>(pic.ulHeight)));
                }
            }
            EXPECT_EQ(got, ref) << (h265 ? "h265" : "h264") << (hw ? " hw" : " sw");
            // The structure still describes the last picture, which has the second size.
            EXPECT_EQ(pic.ulWidth, 176u);
            if (hw) {
                // The codec keeps the first size in ulHwWidth while the picture itself reports
                // 176, so the two differ after a change.
                EXPECT_EQ(codec.ulHwWidth, 352u);  // the size first delivered
            }
            CODE_FreeCode(&codec);
            pthread_mutex_destroy(&pic.stLock);
        }
    }
}

}  // namespace

namespace codec_video_hold_test {

// A held picture keeps its planes through the decoder's later pictures and
// past the codec itself; only the software H.264 decoder lends its pictures.
TEST(VideoDecodeTest, HeldPicturesStayAsDecodedPastLaterPicturesAndTheCodec) {
    TempDir dir;
    for (bool h265 : {false, true}) {
        for (bool hw : {false, true}) {
            SCOPED_TRACE(std::string(h265 ? "h265" : "h264") + (hw ? " hw" : " sw"));
            StreamCase c = {"hold", h265, 352, 288, h265 ? "bframes=0" : "-bf 0", true};
            std::string file = MakeStream(dir, c);
            ASSERT_FALSE(file.empty());
            const auto aus = SplitAccessUnits(ReadAll(file), h265);
            const auto ref = FrameMd5(file);
            tagCodecS codec;
            memset(&codec, 0, sizeof(codec));
            codec.bGpu264 = hw && !h265;
            codec.bGpu265 = hw && h265;
            tagCodecCreateParamS param = {0, 352, 288, 25, 1};
            ASSERT_EQ(CODE_CreateCode(1, h265 ? CODEC_H265 : CODEC_H264, &param, &codec), 0u);
            tagDecodedFrameS pic;
            memset(&pic, 0, sizeof(pic));
            pthread_mutex_init(&pic.stLock, nullptr);
            // The plane pointers and line sizes are copied out because the next decode call
            // overwrites the frame structure. They are good for reading until the hold is
            // released.
            struct Held {
                void *hold;
                const uint8_t *planes[3];
                u32 lines[3];
            };
            std::vector<Held> held;
            size_t refused = 0;
            for (size_t i = 0; i < aus.size(); ++i) {
                std::vector<uint8_t> au = aus[i];
                tagCodecInputS in = {au.data(), static_cast<u32>(au.size()), 0, i == 0 ? 0 : 1};
                ASSERT_EQ(CODE_Decoder(&codec, &in, 0, &pic, 0), 0u) << i;
                // A null result means this decoder does not lend its pictures; it is counted and
                // is not a failure in itself.
                void *hold = CODE_HoldPicture(&codec, &pic);
                if (hold == nullptr) {
                    ++refused;
                    continue;
                }
                held.push_back(Held{hold,
                                    {pic.pucPlane[0], pic.pucPlane[1], pic.pucPlane[2]},
                                    {pic.ulLineSize[0], pic.ulLineSize[1], pic.ulLineSize[2]}});
            }
            // The codec goes first on purpose, with all the holds still open.
            CODE_FreeCode(&codec);
            pthread_mutex_destroy(&pic.stLock);
            const bool lends = !h265 && !hw;
            // It is all or nothing: the software H.264 decoder must refuse none of the pictures,
            // the other three combinations every one.
            EXPECT_EQ(lends ? 0u : aus.size(), refused);
            std::vector<std::string> got;
            for (Held &h : held) {
                got.push_back(Md5Yuv420(h.planes, h.lines, 352, 288));
                // Each hold is released once, after its planes have been read for the last time.
                CODE_ReleasePicture(h.hold);
            }
            // Where every picture was refused, nothing was collected that could be compared.
            if (lends) {
                EXPECT_EQ(got, ref);
            }
        }
    }
}

}  // namespace codec_video_hold_test

namespace codec_video_colour_test {

// The software decoder hands on the colour a stream declares: a JPEG-range
// ("yuvj") stream as full range, a BT.709-tagged one with its matrix and
// range; one that declares nothing is never taken for full range.
TEST(VideoDecodeTest, PicturesCarryTheColourTheStreamDeclares) {
    TempDir dir;
    // Marks a value the stream does not declare. No exact value is then asked for, only that the
    // range is not 2.
    constexpr int kAny = -1;
    // The expected numbers follow libavutil's colour constants: range 1 is limited and 2 is full,
    // and space 1 is the BT.709 matrix.
    struct Case {
        StreamCase stream;
        int range, space;
    } cases[] = {
        {{"untagged", false, 176, 144, "-bf 0 -pix_fmt yuv420p", false}, kAny, kAny},
        {{"jpeg_range", false, 176, 144, "-bf 0 -pix_fmt yuvj420p", false}, 2, kAny},
        {{"bt709", false, 176, 144,
          "-bf 0 -pix_fmt yuv420p -color_range tv -colorspace bt709 -color_primaries bt709 "
          "-color_trc bt709",
          false},
         1,
         1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.stream.name);
        const std::string file = MakeStream(dir, c.stream);
        ASSERT_FALSE(file.empty());
        const auto aus = SplitAccessUnits(ReadAll(file), false);
        tagCodecS codec;
        memset(&codec, 0, sizeof(codec));
        tagCodecCreateParamS param = {0, 176, 144, 25, 1};
        ASSERT_EQ(CODE_CreateCode(1, CODEC_H264, &param, &codec), 0u);
        tagDecodedFrameS pic;
        memset(&pic, 0, sizeof(pic));
        pthread_mutex_init(&pic.stLock, nullptr);
        int pictures = 0;
        for (size_t i = 0; i < aus.size(); ++i) {
            std::vector<uint8_t> au = aus[i];
            tagCodecInputS in = {au.data(), static_cast<u32>(au.size()), 0, i == 0 ? 0 : 1};
            // Calls without a picture are passed over, which is why the count is checked after the
            // loop: with no picture at all, none of the colour checks would have run.
            if (CODE_Decoder(&codec, &in, 0, &pic, 0) != 0u) continue;
            ++pictures;
            if (c.range == kAny)
                EXPECT_NE(pic.ucColorRange, 2) << i;
            else
                EXPECT_EQ(pic.ucColorRange, c.range) << i;
            if (c.space != kAny) {
                EXPECT_EQ(pic.ucColorSpace, c.space) << i;
            }
        }
        EXPECT_GT(pictures, 0);
        CODE_FreeCode(&codec);
        pthread_mutex_destroy(&pic.stLock);
    }
}

}  // namespace codec_video_colour_test

namespace codec_video_lend_test {

// The render queue keeps a software H.264 decoder's pictures by reference:
// a picture the render side takes two pictures later, the decoder having
// decoded on meanwhile, is still the one decoded, and it was not copied. The
// H.265 decoder's pictures, which cannot be held, are copied.
TEST(VideoDecodeTest, QueuedPictureStaysAsDecodedWhileTheDecoderMovesOn) {
    TempDir dir;
    for (bool h265 : {false, true}) {
        SCOPED_TRACE(h265 ? "h265" : "h264");
        StreamCase c = {"lend", h265, 352, 288, h265 ? "bframes=0" : "-bf 0", true};
        const std::string file = MakeStream(dir, c);
        ASSERT_FALSE(file.empty());
        const auto aus = SplitAccessUnits(ReadAll(file), h265);
        const auto ref = FrameMd5(file);
        tagCodecS codec;
        memset(&codec, 0, sizeof(codec));
        tagCodecCreateParamS param = {0, 352, 288, 25, 1};
        ASSERT_EQ(CODE_CreateCode(1, h265 ? CODEC_H265 : CODEC_H264, &param, &codec), 0u);
        tagDecodedFrameS pic;
        memset(&pic, 0, sizeof(pic));
        pthread_mutex_init(&pic.stLock, nullptr);
        QUEUE_DECODED_BUFFER_S queue{};
        ASSERT_EQ(QUEUE_InitDecodedBufferQueue(&queue, 6), 0u);
        QUEUE_DECODED_NODE_S *node = nullptr;
        // The first node taken stands for no picture. Removing it here makes the later takes line
        // up with the decoded pictures, so that take number i gives picture i.
        ASSERT_EQ(QUEUE_GetDecodeData(&queue, &node), 0u);  // the placeholder
        std::vector<const u8 *> decoded;
        std::vector<std::string> got;
        size_t copied = 0;
        // Takes the next picture from the queue and hashes it. The number of digests so far is
        // also the index of the picture, since the queue keeps their order.
        auto take = [&] {
            ASSERT_EQ(QUEUE_GetDecodeData(&queue, &node), 0u);
            const size_t i = got.size();
            // The same luma address as the decoder gave means the picture was lent; another
            // address means the queue made a copy, which adds 1.
            copied += node->pucY != decoded[i];
            const uint8_t *planes[3] = {node->pucY, node->pucU, node->pucV};
            // Line sizes are taken from the node and not from the decoder, as a copy may be laid
            // out differently.
            const uint32_t lines[3] = {node->ulYLineSize, node->ulULineSize, node->ulVLineSize};
            got.push_back(Md5Yuv420(planes, lines, 352, 288));
        };
        for (size_t i = 0; i < aus.size(); ++i) {
            std::vector<uint8_t> au = aus[i];
            tagCodecInputS in = {au.data(), static_cast<u32>(au.size()), 0, i == 0 ? 0 : 1};
            ASSERT_EQ(CODE_Decoder(&codec, &in, 0, &pic, 0), 0u) << i;
            QUEUE_PICTURE_S st{};
            st.pucY = pic.pucPlane[0];
            st.pucU = pic.pucPlane[1];
            st.pucV = pic.pucPlane[2];
            st.ulYLineSize = pic.ulLineSize[0];
            st.ulULineSize = pic.ulLineSize[1];
            st.ulVLineSize = pic.ulLineSize[2];
            st.ulWidth = pic.ulWidth;
            st.ulHeight = pic.ulHeight;
            // Null for the H.265 decoder, whose pictures cannot be held; the queue then has to
            // copy the planes. Otherwise the queue gets the hold together with the function that
            // ends it.
            st.pvHeld = CODE_HoldPicture(&codec, &pic);
            st.pfnRelease = CODE_ReleasePicture;
            // Kept only to compare addresses later; the planes are never read through this
            // pointer.
            decoded.push_back(pic.pucPlane[0]);
            ASSERT_EQ(QUEUE_AddDecodeData(&st, &queue), 0u) << i;
            // Picture 0 is taken when picture 2 has been queued, and so on. Of 12 pictures, 10 are
            // read inside the loop and the last two after the codec has been freed.
            if (i >= 2) take();
        }
        // The last pictures are read after the decoder itself is gone.
        CODE_FreeCode(&codec);
        while (got.size() < decoded.size()) take();
        // The queue is destroyed only after the last digest, because the node and its planes are
        // reached through it.
        QUEUE_DestroyDecodedBufferQueue(&queue);
        pthread_mutex_destroy(&pic.stLock);
        EXPECT_EQ(got, ref);
        // Every H.265 picture must have been copied and not one H.264 picture, so a needless copy
        // fails here even if the digests are right.
        EXPECT_EQ(h265 ? aus.size() : 0u, copied);
    }
}

}  // namespace codec_video_lend_test
