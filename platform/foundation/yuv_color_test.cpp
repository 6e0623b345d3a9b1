// What a stream's colour codes mean and the conversion every YUV view uses.
#include "platform/foundation/yuv_color.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace yuv_color_test {

using platform::YuvColor;
using platform::YuvMatrix;
using platform::YuvRange;

// Rows 719 and 720 sit on both sides of the switch to BT.709. The last two rows give one part
// each, which must be kept while only the other is filled in.
TEST(YuvColor, UnsaidPartsAreLimitedRangeAndTheMatrixGoesByTheHeight) {
    struct Case {
        YuvColor color;
        int height;
        YuvColor want;
    } cases[] = {
        {{}, 576, {YuvRange::Limited, YuvMatrix::Bt601}},
        {{}, 719, {YuvRange::Limited, YuvMatrix::Bt601}},
        {{}, 720, {YuvRange::Limited, YuvMatrix::Bt709}},
        {{}, 2160, {YuvRange::Limited, YuvMatrix::Bt709}},
        {{YuvRange::Full, YuvMatrix::Unspecified}, 1080, {YuvRange::Full, YuvMatrix::Bt709}},
        {{YuvRange::Unspecified, YuvMatrix::Bt601}, 1080, {YuvRange::Limited, YuvMatrix::Bt601}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.height);
        EXPECT_EQ(c.color.resolved(c.height), c.want);
    }
}

// Range and matrix are decided separately, so a full-range format changes the range and leaves the
// matrix to the colour space code.
TEST(YuvColor, TheDecodersCodesAndTheJpegFormats) {
    struct Case {
        int range, space;
        bool jpegFormat;
        YuvColor want;
    } cases[] = {
        {0, 2, false, {}},
        {1, 1, false, {YuvRange::Limited, YuvMatrix::Bt709}},
        {2, 5, false, {YuvRange::Full, YuvMatrix::Bt601}},
        {0, 6, true, {YuvRange::Full, YuvMatrix::Bt601}},
        {1, 4, true, {YuvRange::Full, YuvMatrix::Bt601}},  // a yuvj picture is full range
        {7, 9, false, {}},                                 // codes it does not know: unsaid
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(::testing::Message() << c.range << "/" << c.space << "/" << c.jpegFormat);
        EXPECT_EQ(platform::yuvColorFromCodes(c.range, c.space, c.jpegFormat), c.want);
    }
}

// Neutral chroma (128) shows the range alone, since red, green and blue then come from Y only. The
// coloured rows test the matrix.
TEST(YuvColor, PixelsConvertWithTheRangeAndTheMatrix) {
    struct Case {
        YuvColor color;
        uint8_t y, u, v;
        int r, g, b;
    } cases[] = {
        {{YuvRange::Limited, YuvMatrix::Bt601}, 16, 128, 128, 0, 0, 0},
        {{YuvRange::Limited, YuvMatrix::Bt601}, 235, 128, 128, 255, 255, 255},
        {{YuvRange::Limited, YuvMatrix::Bt601}, 162, 44, 142, 191, 191, 0},  // 75 % yellow
        {{YuvRange::Limited, YuvMatrix::Bt709}, 168, 44, 136, 191, 191, 0},
        {{YuvRange::Limited, YuvMatrix::Bt601}, 0, 128, 128, 0, 0, 0},  // below black: clamped
        {{YuvRange::Full, YuvMatrix::Bt601}, 255, 128, 128, 255, 255, 255},
        {{YuvRange::Full, YuvMatrix::Bt601}, 76, 85, 255, 254, 0, 0},  // JPEG's red
    };
    for (const Case &c : cases) {
        // The casts print numbers; a uint8_t would be streamed as a character.
        SCOPED_TRACE(::testing::Message() << int(c.y) << "," << int(c.u) << "," << int(c.v));
        uint8_t rgb[3];
        // Height 0 has no effect, because every row names both its range and its matrix.
        platform::yuvPixelToRgb(platform::yuvToRgb(c.color, 0), c.y, c.u, c.v, rgb);
        // One step of difference is allowed because the YUV inputs are themselves rounded: the
        // BT.601 yellow 162, 44, 142 computes to 192, 192, 1 against the wanted 191, 191, 0.
        EXPECT_LE(std::abs(rgb[0] - c.r), 1) << int(rgb[0]);
        EXPECT_LE(std::abs(rgb[1] - c.g), 1) << int(rgb[1]);
        EXPECT_LE(std::abs(rgb[2] - c.b), 1) << int(rgb[2]);
    }
}

}  // namespace yuv_color_test
