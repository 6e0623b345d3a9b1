// The plain render view under Xvfb: the shader's colours in a one-pixel
// margin, odd sizes, textures remade only for a new size, pictures handed
// over from another thread, and the pictures it does not draw.
#include "app/panes/screens/zq_air_render_view.h"

#include <gtest/gtest.h>

#include <QOpenGLContext>
#include <thread>
#include <vector>

#include "app/panes/screens/zq_yuv_flat_gl.h"
#include "app/panes/screens/zq_yuv_gl_test_support.h"
#include "app/panes/screens/zq_yuv_test_pictures.h"
#include "platform/ui/main_queue_driver.h"
#include "platform/ui/video_surface.h"

namespace {

using zq_yuv_gl_test::edgeColumn;
using zq_yuv_gl_test::near;
using zq_yuv_gl_test::shownView;

// For tests that need working shaders; the test of the failed link calls shownView() directly, as
// this helper expects the set-up to succeed.
std::unique_ptr<ZQAirRenderView> shownAirView(QSize size) {
  auto view = shownView<ZQAirRenderView>(size);
  EXPECT_TRUE(view);
  EXPECT_FALSE(view->setUpFailed());
  return view;
}

TEST(ZQAirRenderViewGl, DrawsTheFormulasColourInsideAOnePixelMargin) {
  auto view = shownAirView(QSize(200, 120));
  EXPECT_TRUE(view->context()->isOpenGLES());
  ASSERT_TRUE(view->displayYUV420pData(zq_yuv_pictures::flat(64, 36, 128, 64, 192), 64, 36));
  const QImage image = view->grabFramebuffer();
  const QRgb want = platform::ui::i420PixelToRgb(128, 64, 192);
  // The points 1,1 and 198,118 are the outermost drawn pixels of a 200 by 120 view, so a margin
  // wider than one pixel would fail here. The tolerance of 2 leaves room for rounding in the
  // shader.
  for (QPoint at : {QPoint(1, 1), QPoint(100, 60), QPoint(198, 118)})
    EXPECT_TRUE(near(image.pixel(at), want, 2)) << at.x() << "," << at.y();
  // These points lie in the margin, which is cleared and not shaded, so the black must be exact.
  for (QPoint at : {QPoint(0, 0), QPoint(199, 119), QPoint(100, 0), QPoint(0, 60)})
    EXPECT_EQ(image.pixel(at), qRgb(0, 0, 0)) << at.x() << "," << at.y();
}

TEST(ZQAirRenderViewGl, OddSizesDrawWithoutSkewAndANewSizeRemakesTheTextures) {
  // The view is the picture's 353 by 289 plus the margin of one pixel on each side, so one texel
  // falls on one pixel.
  auto view = shownAirView(QSize(355, 291));
  ASSERT_TRUE(view->displayYUV420pData(zq_yuv_pictures::edge(353, 289, 177), 353, 289));
  EXPECT_EQ(view->textureRemakes(), 1);
  ASSERT_TRUE(view->displayYUV420pData(zq_yuv_pictures::edge(353, 289, 177), 353, 289));
  EXPECT_EQ(view->textureRemakes(), 1);  // same size: texels replaced only
  const QImage image = view->grabFramebuffer();
  // The edge at 177 appears at 178 because of the left margin. Rows at the top, middle and bottom
  // are checked because a wrong row stride would slant the edge.
  for (int row : {1, 145, 289}) EXPECT_NEAR(edgeColumn(image, row, 1), 178, 1) << row;

  view->resize(1281, 722);
  ASSERT_TRUE(view->displayYUV420pData(zq_yuv_pictures::edge(1279, 720, 640), 1279, 720));
  EXPECT_EQ(view->textureRemakes(), 2);
  EXPECT_EQ(view->videoW(), 1279u);
  const QImage wide = view->grabFramebuffer();
  for (int row : {1, 360, 720}) EXPECT_NEAR(edgeColumn(wide, row, 1), 641, 1) << row;
}

TEST(ZQAirRenderViewGl, PictureFromAnotherThreadIsDrawnOnTheMainThread) {
  auto view = shownAirView(QSize(64, 64));
  std::thread([&] {
    EXPECT_FALSE(view->displayYUV420pData(zq_yuv_pictures::flat(32, 32, 200, 128, 128), 32, 32));
  }).join();
  // The other thread has only queued the picture, so the main loop must run before it is drawn.
  // The width starts at 0 and is set during the upload, which makes it the sign that the call ran.
  EXPECT_TRUE(platform::ui::pumpUntil([&] { return view->videoW() == 32; }, 5.0));
  EXPECT_TRUE(
      near(view->grabFramebuffer().pixel(32, 32), platform::ui::i420PixelToRgb(200, 128, 128), 2));
}

TEST(ZQAirRenderViewGl, RefusedAndUndrawnPictures) {
  auto view = shownAirView(QSize(64, 64));
  auto bytes = zq_yuv_pictures::flat(32, 32, 200, 128, 128);
  bytes.pop_back();  // one byte short of 32*32*3/2
  EXPECT_FALSE(view->displayYUV420pData(bytes, 32, 32));
  const int limit = view->maxTextureSize();
  ASSERT_GT(limit, 0);
  // With a height of 2 the picture needs (limit + 2) * 2 * 3 / 2 bytes, exactly what the buffer
  // holds, so only the side limit can refuse it.
  EXPECT_FALSE(
      view->displayYUV420pData(std::vector<uint8_t>(int64_t{limit + 2} * 3, 128), limit + 2, 2));
  // Both refusals come before setVideoSize(), so no texture has been defined yet.
  EXPECT_EQ(view->textureRemakes(), 0);
  view->setOffScreen(true);
  EXPECT_FALSE(view->displayYUV420pData(zq_yuv_pictures::flat(32, 32, 200, 128, 128), 32, 32));
  view->setOffScreen(false);
  // Puts a picture in the textures first, so that the black after clearFrame() shows the clearing
  // and not an empty view.
  ASSERT_TRUE(view->displayYUV420pData(zq_yuv_pictures::flat(32, 32, 200, 128, 128), 32, 32));
  view->clearFrame();
  EXPECT_EQ(view->grabFramebuffer().pixel(32, 32), qRgb(0, 0, 0));
  view->hide();
  EXPECT_FALSE(view->displayYUV420pData(zq_yuv_pictures::flat(32, 32, 200, 128, 128), 32, 32));
}

TEST(ZQAirRenderViewGl, AShaderThatDoesNotLinkFailsTheSetUpAndDrawsNothing) {
  // Compiles, but its varying has no writer in the vertex shader.
  zqSetFlatYuvSourcesForTests(
      nullptr, "varying lowp vec2 Other;void main(void){gl_FragColor = vec4(Other, 0, 1);}");
  // The program is built while the view is being shown, so the broken source must be set before
  // this and can be reset right after.
  auto view = shownView<ZQAirRenderView>(QSize(64, 64));
  zqSetFlatYuvSourcesForTests(nullptr, nullptr);
  ASSERT_TRUE(view);
  EXPECT_TRUE(view->setUpFailed());
  EXPECT_FALSE(view->displayYUV420pData(zq_yuv_pictures::flat(32, 32, 200, 128, 128), 32, 32));
  // The grab still paints, but a program that is not ready stops paintGL() after the clear.
  EXPECT_EQ(view->grabFramebuffer().pixel(32, 32), qRgb(0, 0, 0));
}

}  // namespace
