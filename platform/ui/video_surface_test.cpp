// The video surface on the offscreen platform: the picture layout, the
// conversion, and the CPU surface the factory gives where GL cannot paint.
#include <gtest/gtest.h>

#include <QApplication>
#include <QGuiApplication>
#include <QOpenGLWidget>
#include <memory>

#include "platform/ui/video_surface.h"
#include "platform/ui/video_surface_test_pictures.h"

namespace platform::ui {
namespace {

using testing::edgeColumn;
using testing::edgePicture;
using testing::flatPicture;
using testing::near;

// For 1279 x 720 the chroma planes are 640 x 360, or 230400 bytes each: U starts at 920880, V at
// 1151280, and the frame ends at 1381680. The last two rows guard against narrowing: 65537 x 65536
// would wrap to 65536 in 32 bits, and 1 << 40 would become 0 as an int. Both have to be refused by
// their sides before anything is multiplied.
TEST(I420Layout, PlanesOfEvenOddAndRefusedSizes) {
    struct Case {
        int64_t width, height;
        int chromaWidth, chromaHeight;
        int64_t uOffset, vOffset, frameSize;
    } cases[] = {
        {1920, 1080, 960, 540, 2073600, 2592000, 3110400},
        {4, 2, 2, 1, 8, 10, 12},
        {1279, 720, 640, 360, 920880, 1151280, 1381680},
        {3, 3, 2, 2, 9, 13, 17},
        {1, 1, 1, 1, 1, 2, 3},
        {0, 720, 0, 0, 0, 0, 0},
        {1280, -2, 0, 0, 0, 0, 0},
        {65537, 65536, 0, 0, 0, 0, 0},
        {int64_t{1} << 40, 2, 0, 0, 0, 0, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(::testing::Message() << c.width << "x" << c.height);
        const I420Layout l = I420Layout::of(c.width, c.height);
        EXPECT_EQ(l.chromaWidth, c.chromaWidth);
        EXPECT_EQ(l.chromaHeight, c.chromaHeight);
        EXPECT_EQ(l.uOffset, c.uOffset);
        EXPECT_EQ(l.vOffset, c.vOffset);
        EXPECT_EQ(l.frameSize, c.frameSize);
        EXPECT_EQ(l.valid(), c.frameSize > 0);
    }
}

TEST(I420Conversion, LimitedRangeBt601UnlessTheColourSaysOtherwise) {
    // Range and matrix are both stated, so the height of 0 plays no part.
    const YuvToRgb full709 = yuvToRgb({YuvRange::Full, YuvMatrix::Bt709}, 0);
    struct Case {
        uint8_t y, u, v;
        const YuvToRgb *conversion;  // nullptr: the three-byte form
        QRgb rgb;
    } cases[] = {
        {16, 128, 128, nullptr, qRgb(0, 0, 0)},
        {235, 128, 128, nullptr, qRgb(255, 255, 255)},
        {162, 44, 142, nullptr, qRgb(191, 191, 0)},  // 75 % yellow
        {255, 255, 0, nullptr, qRgb(74, 255, 255)},  // clamped at the top
        {128, 128, 128, &full709, qRgb(128, 128, 128)},
        {54, 99, 255, &full709, qRgb(254, 0, 0)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(::testing::Message() << int(c.y) << "," << int(c.u) << "," << int(c.v));
        const QRgb got = c.conversion ? i420PixelToRgb(c.y, c.u, c.v, *c.conversion)
                                      : i420PixelToRgb(c.y, c.u, c.v);
        EXPECT_TRUE(near(got, c.rgb, 1)) << qRed(got) << " " << qGreen(got) << " " << qBlue(got);
    }
    // The picture's conversion follows its colour and, unsaid, its height.
    const auto bytes = flatPicture(4, 720, 51, 109, 212);  // 75 % red in BT.709
    // No colour is passed, so the 720 rows alone have to select BT.709. A width of 4 keeps the
    // buffer small.
    const QRgb hd = i420ToImage(bytes.data(), bytes.size(), 4, 720).pixel(1, 1);
    EXPECT_TRUE(near(hd, qRgb(191, 0, 0), 2)) << qRed(hd) << " " << qGreen(hd) << " " << qBlue(hd);
    // The same bytes with BT.601 named must miss that red even with a tolerance of 8, which shows
    // that a stated colour wins over the height.
    const QRgb sd =
        i420ToImage(bytes.data(), bytes.size(), 4, 720, {YuvRange::Limited, YuvMatrix::Bt601})
            .pixel(1, 1);
    EXPECT_FALSE(near(sd, qRgb(191, 0, 0), 8));
}

// A 4 x 2 picture takes 8 + 2 + 2 = 12 bytes. The first check shows that the full buffer converts,
// so each refusal below comes from the one argument that was changed.
TEST(I420Conversion, ShortBufferOrBadSizeGivesNoImage) {
    const auto bytes = flatPicture(4, 2, 1, 2, 3);
    EXPECT_FALSE(i420ToImage(bytes.data(), bytes.size(), 4, 2).isNull());
    EXPECT_TRUE(i420ToImage(bytes.data(), bytes.size() - 1, 4, 2).isNull());
    EXPECT_TRUE(i420ToImage(bytes.data(), bytes.size(), 0, 2).isNull());
    EXPECT_TRUE(i420ToImage(nullptr, bytes.size(), 4, 2).isNull());
}

TEST(VideoSurface, OffscreenGetsTheCpuSurfaceAndNeverPaintsWithGl) {
    // Everything below depends on the platform plugin, so on another one the test stops here.
    ASSERT_EQ(QGuiApplication::platformName(), "offscreen");
    EXPECT_FALSE(VideoSurface::openGLAvailable());
    const int paintsBefore = VideoSurface::glPaintCount();
    // Auto arrives at the CPU through paneDrawing(), while OpenGL is turned down by
    // openGLAvailable() inside create(); both routes have to end in the same surface.
    for (auto drawing : {VideoSurface::Drawing::Auto, VideoSurface::Drawing::OpenGL}) {
        std::unique_ptr<VideoSurface> surface(VideoSurface::create(nullptr, drawing));
        EXPECT_FALSE(surface->usesOpenGL());
        EXPECT_TRUE(surface->findChildren<QOpenGLWidget *>().isEmpty());
        surface->resize(64, 36);
        surface->show();
        const auto bytes = flatPicture(16, 8, 128, 64, 192);
        ASSERT_TRUE(surface->display(bytes.data(), bytes.size(), 16, 8));
        // Forces a paint at once, and the event loop then runs what is still queued, so a GL paint
        // would have had its chance before the counter is compared.
        surface->repaint();
        QApplication::processEvents();
        EXPECT_FALSE(surface->picture().isNull());
    }
    EXPECT_EQ(VideoSurface::glPaintCount(), paintsBefore);
}

// The surface is never shown: the CPU picture() paints into an image of its own and needs no
// window.
TEST(VideoSurface, CpuSurfaceDrawsTheFormulaScaledIntoItself) {
    std::unique_ptr<VideoSurface> surface(VideoSurface::create());
    surface->resize(160, 90);
    const auto bytes = flatPicture(64, 36, 128, 64, 192);
    ASSERT_TRUE(surface->display(bytes.data(), bytes.size(), 64, 36));
    const QImage image = surface->picture();
    ASSERT_EQ(image.size(), QSize(160, 90) * surface->devicePixelRatioF());
    const QRgb want = i420PixelToRgb(128, 64, 192);
    // The outermost corners are included, since the picture has to reach the edges when its shape
    // is not kept.
    for (QPoint at : {QPoint(0, 0), QPoint(80, 45), QPoint(159, 89)})
        EXPECT_TRUE(near(image.pixel(at), want, 2)) << at.x() << "," << at.y();
}

TEST(VideoSurface, KeptShapeCentresThePictureOnBlack) {
    std::unique_ptr<VideoSurface> surface(VideoSurface::create());
    surface->resize(90, 160);
    surface->setKeepsAspectRatio(true);
    const auto bytes = flatPicture(64, 36, 128, 64, 192);
    ASSERT_TRUE(surface->display(bytes.data(), bytes.size(), 64, 36));
    // The points are in logical pixels, while picture() returns device pixels.
    const qreal ratio = surface->devicePixelRatioF();
    const QImage image = surface->picture();
    const QRgb want = i420PixelToRgb(128, 64, 192);
    // 16:9 in a 90 x 160 surface: 90 x 50 in the middle.
    EXPECT_TRUE(near(image.pixel(QPoint(45, 80) * ratio), want, 2));
    // The picture covers rows 55 to 104, so row 58 lies just inside it and rows 50 and 110 just
    // outside. Column 2 shows that it spans the full width.
    EXPECT_TRUE(near(image.pixel(QPoint(2, 58) * ratio), want, 2));
    // Compared exactly, because the bars are filled with plain black and not converted or scaled.
    EXPECT_EQ(image.pixel(QPoint(45, 50) * ratio), qRgb(0, 0, 0));
    EXPECT_EQ(image.pixel(QPoint(45, 110) * ratio), qRgb(0, 0, 0));
    EXPECT_EQ(VideoSurface::pictureRect(QRect(0, 0, 90, 160), 64, 36, true), QRect(0, 55, 90, 50));
    EXPECT_EQ(VideoSurface::pictureRect(QRect(0, 0, 90, 160), 64, 36, false), QRect(0, 0, 90, 160));
}

TEST(VideoSurface, RefusedPictureKeepsTheLastOne) {
    std::unique_ptr<VideoSurface> surface(VideoSurface::create());
    surface->resize(32, 32);
    const auto bytes = flatPicture(16, 16, 128, 64, 192);
    ASSERT_TRUE(surface->display(bytes.data(), bytes.size(), 16, 16));
    // The buffer holds 256 + 64 + 64 = 384 bytes, while 32 x 16 needs 512 + 128 + 128 = 768.
    EXPECT_FALSE(surface->display(bytes.data(), bytes.size(), 32, 16));
    // Here the buffer is long enough and the negative width alone causes the refusal.
    EXPECT_FALSE(surface->display(bytes.data(), bytes.size(), -16, 16));
    // Both refusals came after a good picture, so its colour must still be there.
    EXPECT_TRUE(near(surface->picture().pixel(16, 16), i420PixelToRgb(128, 64, 192), 2));
    surface->clearFrame();
    EXPECT_EQ(surface->picture().pixel(16, 16), qRgb(170, 170, 170));
}

TEST(VideoSurface, OddWidthIsNotSkewed) {
    std::unique_ptr<VideoSurface> surface(VideoSurface::create());
    surface->resize(1279, 720);
    // An odd width makes the row strides matter: luma rows are 1279 bytes and chroma rows 640,
    // where a plain 1279 / 2 would give 639.
    const auto bytes = edgePicture(1279, 720, 640);
    ASSERT_TRUE(surface->display(bytes.data(), bytes.size(), 1279, 720));
    QImage image = surface->picture();
    ASSERT_EQ(image.width(), 1279);
    // A stride wrong by one byte adds up row by row: the top row would still look right, but the
    // edge would be 360 columns off in the middle and 719 at the bottom.
    for (int row : {0, 360, 719}) EXPECT_NEAR(edgeColumn(image, row), 640, 1) << "row " << row;
}

}  // namespace
}  // namespace platform::ui
