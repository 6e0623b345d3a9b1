// The video surface under Xvfb, where the factory gives the GL surface: its
// shader draws the same colours as the CPU conversion, and odd widths are
// not skewed.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QOpenGLWidget>
#include <QTest>
#include <memory>

#include "platform/ui/video_surface.h"
#include "platform/ui/video_surface_test_pictures.h"

namespace platform::ui {
namespace {

using testing::edgeColumn;
using testing::edgePicture;
using testing::flatPicture;
using testing::near;

// Shows a top-level surface and waits until the window system has exposed it, so the GL pane can
// get its context. It has no parent, so the returned pointer owns it.
std::unique_ptr<VideoSurface> shownSurface(VideoSurface::Drawing drawing, QSize size) {
    std::unique_ptr<VideoSurface> surface(VideoSurface::create(nullptr, drawing));
    surface->resize(size);
    surface->show();
    // An ASSERT cannot be used in a function that returns a value, so a timeout is recorded and
    // the test goes on.
    EXPECT_TRUE(QTest::qWaitForWindowExposed(surface.get()));
    return surface;
}

TEST(VideoSurfaceGl, FactoryGivesTheGlSurfaceUnderX) {
    EXPECT_EQ(QGuiApplication::platformName(), "xcb");
    EXPECT_TRUE(VideoSurface::openGLAvailable());
    // Auto follows paneDrawing(), so with a software rasteriser this gives the GL surface only
    // when TALVEX_VIDEO_DRAWING=gl is set.
    std::unique_ptr<VideoSurface> surface(VideoSurface::create());
    EXPECT_TRUE(surface->usesOpenGL());
    EXPECT_EQ(surface->findChildren<QOpenGLWidget *>().size(), 1);
}

TEST(VideoSurfaceGl, BothSurfacesDrawTheFormulasColour) {
    // The expected colour comes from the limited-range BT.601 form, so a 36-row picture with no
    // colour set has to resolve to that on both surfaces.
    const QRgb want = i420PixelToRgb(128, 64, 192);
    for (auto drawing : {VideoSurface::Drawing::OpenGL, VideoSurface::Drawing::Cpu}) {
        auto surface = shownSurface(drawing, QSize(320, 180));
        SCOPED_TRACE(surface->usesOpenGL() ? "GL" : "CPU");
        EXPECT_EQ(surface->usesOpenGL(), drawing == VideoSurface::Drawing::OpenGL);
        // Read again for each surface: the GL one must raise the count by the time picture()
        // returns, the CPU one must leave it alone.
        const int paints = VideoSurface::glPaintCount();
        const auto bytes = flatPicture(64, 36, 128, 64, 192);
        ASSERT_TRUE(surface->display(bytes.data(), bytes.size(), 64, 36));
        const QImage image = surface->picture();
        ASSERT_FALSE(image.isNull());
        for (QPoint at : {QPoint(2, 2), QPoint(image.width() / 2, image.height() / 2),
                          QPoint(image.width() - 3, image.height() - 3)}) {
            const QRgb got = image.pixel(at);
            EXPECT_TRUE(near(got, want, 2)) << at.x() << "," << at.y() << ": " << qRed(got) << " "
                                            << qGreen(got) << " " << qBlue(got);
        }
        if (drawing == VideoSurface::Drawing::OpenGL)
            EXPECT_GT(VideoSurface::glPaintCount(), paints);
        else
            EXPECT_EQ(VideoSurface::glPaintCount(), paints);
    }
}

TEST(VideoSurfaceGl, OddWidthIsNotSkewed) {
    // One surface, so that each picture also changes the size of the last.
    auto surface = shownSurface(VideoSurface::Drawing::OpenGL, QSize(1279, 720));
    const auto small = flatPicture(64, 36, 128, 64, 192);
    ASSERT_TRUE(surface->display(small.data(), small.size(), 64, 36));
    ASSERT_FALSE(surface->picture().isNull());
    // 719 rows need as many chroma rows as 720, namely 360, so the second pass changes the Y
    // plane's size and not that of U and V. The third repeats a size, so new data also arrives
    // without any change of dimensions.
    for (int height : {720, 719, 719}) {
        SCOPED_TRACE(height);
        surface->resize(1279, height);
        const auto bytes = edgePicture(1279, height, 640);
        ASSERT_TRUE(surface->display(bytes.data(), bytes.size(), 1279, height));
        const QImage image = surface->picture();
        ASSERT_EQ(image.width(), 1279 * surface->devicePixelRatioF());
        // 1279 is not a multiple of four, GL's default row alignment. Rows read as 1280 bytes
        // would move the edge one column per row, so the top row is the reference and the last row
        // would show the largest drift.
        const int top = edgeColumn(image, 0);
        EXPECT_NEAR(top, 640, 2);
        for (int row : {image.height() / 2, image.height() - 1})
            EXPECT_NEAR(edgeColumn(image, row), top, 1) << "row " << row;
    }
}

TEST(VideoSurfaceGl, ClearedSurfaceShowsTheFill) {
    auto surface = shownSurface(VideoSurface::Drawing::OpenGL, QSize(64, 64));
    const auto bytes = flatPicture(16, 16, 128, 64, 192);
    // A picture is displayed first, so the fill can appear only if clearFrame really drops it.
    ASSERT_TRUE(surface->display(bytes.data(), bytes.size(), 16, 16));
    surface->clearFrame();
    EXPECT_TRUE(near(surface->picture().pixel(32, 32), qRgb(170, 170, 170), 1));
}

}  // namespace
}  // namespace platform::ui
