// The pane renderer without drawing (offscreen): no GL views where Qt
// cannot paint with GL, and the digital zoom's window table.
#include "app/panes/screens/open_gl_view20.h"

#include <gtest/gtest.h>

#include "app/panes/screens/zq_air_render_view.h"

namespace {

TEST(OpenGLView20, NoGlViewsWhereQtCannotPaintWithGl) {
  EXPECT_EQ(OpenGLView20::create(), nullptr);
  EXPECT_EQ(ZQAirRenderView::create(), nullptr);
}

TEST(OpenGLView20, ZoomWindowStaysInsideThePicture) {
  struct Case {
    float ratio, x, y;
    float left, top;  // of the visible window, top measured upward
  } cases[] = {
      {2, 0.9f, 0.5f, 0.5f, 0.75f},     // past the right edge: L = 1 - d
      {2, 0.1f, 0.5f, 0.0f, 0.75f},     // past the left edge: L = 0
      {2, 0.5f, 0.9f, 0.25f, 1.0f},     // past the top: T = 1
      {2, 0.5f, 0.1f, 0.25f, 0.5f},     // past the bottom: T = d
      {4, 0.5f, 0.5f, 0.375f, 0.625f},  // inside
  };
  OpenGLView20 view;
  for (const Case &c : cases) {
    SCOPED_TRACE(testing::Message() << c.ratio << " at " << c.x << "," << c.y);
    view.scaleWithScaleRatio(c.ratio, c.x, c.y);
    const float d = 1 / c.ratio;
    // Corners top-left, top-right, bottom-left, bottom-right; y as the
    // texture takes it (first row at 0).
    const float want[8] = {c.left, 1 - c.top,     c.left + d, 1 - c.top,
                           c.left, 1 - c.top + d, c.left + d, 1 - c.top + d};
    for (int i = 0; i < 8; ++i) EXPECT_NEAR(view.coordVertices[i], want[i], 1e-6) << i;
    EXPECT_DOUBLE_EQ(view.mScaleRatio, c.ratio);
    EXPECT_EQ(view.centerPoint, QPointF(c.x, c.y));
  }
  view.scaleWithScaleRatio(1, 0.2f, 0.2f);
  EXPECT_EQ(view.centerPoint, QPointF(0.5, 0.5));
  EXPECT_DOUBLE_EQ(view.mScaleRatio, 1);
}

TEST(OpenGLView20, AViewNotShownIgnoresPicturesAndClears) {
  OpenGLView20 view;
  const std::vector<uint8_t> bytes(32 * 32 * 3 / 2, 128);
  EXPECT_FALSE(view.displayYUV420pData(bytes.data(), bytes.size(), 32, 32, false));
  EXPECT_FALSE(view.displayYUV420pData(bytes.data(), bytes.size(), 32, 32, true));
  EXPECT_EQ(view.isFishEyeBowlModel(), "false");
  view.clearFrame();
  EXPECT_EQ(view.uploadCount(), 0);
}

}  // namespace
