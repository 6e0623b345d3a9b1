// The colours the YUV views draw under Xvfb: a camera's limited-range
// picture has its black at Y 16 and its white at 235, and its colour bars
// come out as the encoder mixed them (BT.601 below 720 rows, BT.709 from
// there, or as the stream says); a full-range picture spans 0..255. Each
// view (the pane renderer flat and in the bowl, the plain render view, the
// video surface on GL and on the CPU) reads the same pictures back alike.
#include <gtest/gtest.h>

#include <QOpenGLContext>
#include <functional>
#include <memory>
#include <vector>

#include "app/panes/screens/open_gl_view20.h"
#include "app/panes/screens/zq_air_render_view.h"
#include "app/panes/screens/zq_yuv_gl_test_support.h"
#include "app/panes/screens/zq_yuv_test_pictures.h"
#include "platform/foundation/yuv_color.h"
#include "platform/ui/main_queue_driver.h"
#include "platform/ui/video_surface.h"

namespace zq_yuv_colour_gltest {

using platform::YuvColor;
using platform::YuvMatrix;
using platform::YuvRange;

struct Colour {
  const char *name;
  int width, height;  // the picture's size decides an unspecified matrix
  YuvColor color;
  uint8_t y, u, v;
  QRgb want;
};

constexpr YuvColor kUnsaid{};
constexpr YuvColor kFull{YuvRange::Full, YuvMatrix::Unspecified};
constexpr YuvColor kFull709{YuvRange::Full, YuvMatrix::Bt709};
constexpr YuvColor kLimited601{YuvRange::Limited, YuvMatrix::Bt601};

// 75 % bars as 8-bit limited-range encoders write them.
const Colour kColours[] = {
    {"black", 64, 36, kUnsaid, 16, 128, 128, qRgb(0, 0, 0)},
    {"white", 64, 36, kUnsaid, 235, 128, 128, qRgb(255, 255, 255)},
    {"75% yellow, 601", 64, 36, kUnsaid, 162, 44, 142, qRgb(191, 191, 0)},
    {"75% cyan, 601", 64, 36, kUnsaid, 131, 156, 44, qRgb(0, 191, 191)},
    {"75% magenta, 601", 64, 36, kUnsaid, 84, 184, 198, qRgb(191, 0, 191)},
    {"75% blue, 601", 64, 36, kUnsaid, 35, 212, 114, qRgb(0, 0, 191)},
    {"75% red, 709 by its 720 rows", 128, 720, kUnsaid, 51, 109, 212, qRgb(191, 0, 0)},
    {"75% green, 709 by its 720 rows", 128, 720, kUnsaid, 133, 63, 52, qRgb(0, 191, 0)},
    {"75% red, 601 as the stream says", 128, 720, kLimited601, 65, 100, 212, qRgb(191, 0, 0)},
    {"full-range black", 64, 36, kFull, 0, 128, 128, qRgb(0, 0, 0)},
    {"full-range white", 64, 36, kFull, 255, 128, 128, qRgb(255, 255, 255)},
    {"full-range grey", 64, 36, kFull, 128, 128, 128, qRgb(128, 128, 128)},
    {"full-range 709 red", 128, 720, kFull709, 54, 99, 255, qRgb(255, 0, 0)},
};

std::vector<uint8_t> picture(const Colour &c) {
  return zq_yuv_pictures::flat(c.width, c.height, c.y, c.u, c.v);
}

void expectColour(const QImage &image, QPoint at, const Colour &c) {
  ASSERT_FALSE(image.isNull());
  const QRgb got = image.pixel(at);
  EXPECT_TRUE(zq_yuv_gl_test::near(got, c.want, 3))
      << c.name << " at " << at.x() << "," << at.y() << ": " << qRed(got) << " " << qGreen(got)
      << " " << qBlue(got);
}

TEST(YuvColourGl, EveryViewDrawsLimitedAndFullRangeColoursAsEncoded) {
  auto flat = zq_yuv_gl_test::shownView<OpenGLView20>(QSize(96, 96));
  auto bowl = zq_yuv_gl_test::shownView<OpenGLView20>(QSize(96, 96));
  auto air = zq_yuv_gl_test::shownView<ZQAirRenderView>(QSize(96, 96));
  ASSERT_TRUE(flat && bowl && air);
  ASSERT_FALSE(flat->setUpFailed() || bowl->setUpFailed() || air->setUpFailed());
  std::unique_ptr<platform::ui::VideoSurface> gl(
      platform::ui::VideoSurface::create(nullptr, platform::ui::VideoSurface::Drawing::OpenGL));
  std::unique_ptr<platform::ui::VideoSurface> cpu(
      platform::ui::VideoSurface::create(nullptr, platform::ui::VideoSurface::Drawing::Cpu));
  ASSERT_TRUE(gl->usesOpenGL());
  for (auto *surface : {gl.get(), cpu.get()}) {
    surface->resize(96, 96);
    surface->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(surface, 30000));
  }
  const QPoint middle(48, 48);
  for (const Colour &c : kColours) {
    SCOPED_TRACE(c.name);
    const std::vector<uint8_t> bytes = picture(c);

    flat->setPictureColor(c.color);
    ASSERT_TRUE(flat->displayYUV420pData(bytes.data(), bytes.size(), c.width, c.height, false));
    expectColour(flat->grabFramebuffer(), middle, c);

    // The bowl takes square pictures; the first one switches the model.
    const Colour square{c.name, c.height, c.height, c.color, c.y, c.u, c.v, c.want};
    const std::vector<uint8_t> squareBytes = picture(square);
    bowl->setPictureColor(c.color);
    if (bowl->isFishEyeBowlModel() != "true")
      bowl->displayYUV420pData(squareBytes.data(), squareBytes.size(), c.height, c.height, true);
    ASSERT_TRUE(
        bowl->displayYUV420pData(squareBytes.data(), squareBytes.size(), c.height, c.height, true));
    expectColour(bowl->grabFramebuffer(), middle, c);

    air->setPictureColor(c.color);
    ASSERT_TRUE(air->displayYUV420pData(bytes, c.width, c.height));
    expectColour(air->grabFramebuffer(), middle, c);

    for (auto *surface : {gl.get(), cpu.get()}) {
      SCOPED_TRACE(surface->usesOpenGL() ? "GL surface" : "CPU surface");
      surface->setColor(c.color);
      ASSERT_TRUE(surface->display(bytes.data(), bytes.size(), c.width, c.height));
      expectColour(surface->picture(), middle, c);
    }
  }
}

}  // namespace zq_yuv_colour_gltest
