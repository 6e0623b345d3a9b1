/*
 * Checks bitmaps end to end: shapes are drawn and read back pixel by pixel, then the picture goes
 * through PNG, JPEG and scaling. The first test works on one 40 by 20 bitmap throughout, so its
 * steps build on the state left by earlier ones. The second passes bad sizes and damaged files and
 * expects a false result from each.
 */
#include "platform/graphics/bitmap.h"

#include <gtest/gtest.h>

#include <cstdlib>

using platform::Bitmap;
using platform::Rgba;

namespace {

TEST(Bitmap, ShapesCodingAndScaling) {
    auto b = Bitmap::make(40, 20);
    ASSERT_TRUE(b);
    EXPECT_EQ(b->pixel(0, 0), (Rgba{0, 0, 0, 0}));
    b->fillRect(10, 5, 10, 10, {255, 0, 0, 255});
    EXPECT_EQ(b->pixel(10, 5), (Rgba{255, 0, 0, 255}));
    // The rectangle covers x from 10 up to but not including 10 + 10, so 19 is the last red column
    // and 20 is untouched.
    EXPECT_EQ(b->pixel(19, 14), (Rgba{255, 0, 0, 255}));
    EXPECT_EQ(b->pixel(20, 14), (Rgba{0, 0, 0, 0}));
    EXPECT_EQ(b->pixel(9, 5), (Rgba{0, 0, 0, 0}));
    b->fillEllipse(25, 5, 10, 10, {0, 0, 255, 255});
    EXPECT_EQ(b->pixel(30, 10), (Rgba{0, 0, 255, 255}));
    EXPECT_EQ(b->pixel(25, 5), (Rgba{0, 0, 0, 0}));  // a corner of the circle's square

    auto png = b->encodePNG();
    ASSERT_TRUE(png);
    auto back = Bitmap::decodePNG(*png);
    ASSERT_TRUE(back);
    // PNG is lossless, so the pixels must match exactly.
    EXPECT_EQ(back->pixels(), b->pixels());

    b->fill({200, 100, 50, 255});
    auto jpeg = b->encodeJPEG(1.0);
    ASSERT_TRUE(jpeg);
    auto fromJpeg = Bitmap::decodeJPEG(*jpeg);
    ASSERT_TRUE(fromJpeg);
    EXPECT_EQ(fromJpeg->width(), 40);
    const Rgba p = fromJpeg->pixel(5, 5);
    // JPEG is lossy even at top quality: the three channel errors together may reach 9, for
    // example 3 each.
    EXPECT_LE(std::abs(p.r - 200) + std::abs(p.g - 100) + std::abs(p.b - 50), 9);

    // Whole rows written through row() read back pixel by pixel.
    std::uint8_t *second = b->row(1);
    ASSERT_NE(second, nullptr);
    // Byte 4 of a row is the red of x = 1, at four bytes a pixel.
    second[4] = 1;
    second[5] = 2;
    second[6] = 3;
    second[7] = 4;
    EXPECT_EQ(b->pixel(1, 1), (Rgba{1, 2, 3, 4}));
    EXPECT_EQ(b->row(-1), nullptr);
    EXPECT_EQ(b->row(20), nullptr);
    // Makes the bitmap one colour again, so scaling has to give back exactly that colour.
    b->setPixel(1, 1, {200, 100, 50, 255});

    auto half = b->scaled(20, 10);
    ASSERT_TRUE(half);
    EXPECT_EQ(half->pixel(3, 3), (Rgba{200, 100, 50, 255}));
}

TEST(Bitmap, RefusesBadSizesAndBrokenFiles) {
    EXPECT_FALSE(Bitmap::make(0, 10));
    EXPECT_FALSE(Bitmap::make(10, Bitmap::kMaxSide + 1));
    EXPECT_FALSE(Bitmap::decodePNG(""));
    EXPECT_FALSE(Bitmap::decodePNG("\x89PNG\r\n\x1a\n garbage"));
    EXPECT_FALSE(Bitmap::decodeJPEG("\xff\xd8\xff garbage"));
    auto b = Bitmap::make(8, 8);
    auto png = b->encodePNG();
    ASSERT_TRUE(png);
    EXPECT_FALSE(Bitmap::decodePNG(png->substr(0, png->size() / 2)));
    // Cut inside the pixel data: the error comes while the rows are read
    // (the leak checker sees anything the error path leaves behind).
    auto big = Bitmap::make(200, 200);
    // The varied pattern keeps the compressed rows long, so a cut at three quarters lands inside
    // them. The casts wrap: x = 100, y = 50 gives 750, stored as 238.
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 200; ++x)
            big->setPixel(
                x, y,
                {static_cast<std::uint8_t>(x * 7 + y), static_cast<std::uint8_t>(y * 3), 9, 255});
    auto bigPng = big->encodePNG();
    ASSERT_TRUE(bigPng);
    EXPECT_FALSE(Bitmap::decodePNG(bigPng->substr(0, bigPng->size() * 3 / 4)));
}

}  // namespace
