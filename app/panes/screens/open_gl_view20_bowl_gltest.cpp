// The pane renderer's bowl under Xvfb: at rest, looking straight into the
// bowl, it shows the fisheye picture's inscribed circle upright, as the
// picture itself; a tilt changes the view and is drawn by the repaint the
// bowl's step asks for.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "app/panes/screens/open_gl_view20.h"
#include "app/panes/screens/zq_yuv_gl_test_support.h"
#include "app/panes/screens/zq_yuv_test_pictures.h"
#include "platform/ui/main_queue_driver.h"
#include "platform/ui/video_surface.h"

namespace {

using zq_yuv_gl_test::shownView;

constexpr int kBowlSide = 256;

std::unique_ptr<OpenGLView20> bowlShowing(const std::vector<uint8_t> &picture) {
  auto view = shownView<OpenGLView20>(QSize(kBowlSide, kBowlSide));
  if (!view) return view;
  EXPECT_FALSE(
      view->displayYUV420pData(picture.data(), picture.size(), kBowlSide, kBowlSide, true));
  EXPECT_EQ(view->isFishEyeBowlModel(), "true");
  EXPECT_TRUE(view->displayYUV420pData(picture.data(), picture.size(), kBowlSide, kBowlSide, true));
  return view;
}

// PSNR of the green channel over the pixels within `radius` of the centre.
double discPsnr(const QImage &a, const QImage &b, double radius) {
  double sum = 0;
  long count = 0;
  const double c = (kBowlSide - 1) / 2.0;
  for (int y = 0; y < kBowlSide; ++y)
    for (int x = 0; x < kBowlSide; ++x) {
      if (std::hypot(x - c, y - c) > radius) continue;
      const double d = qGreen(a.pixel(x, y)) - qGreen(b.pixel(x, y));
      sum += d * d;
      ++count;
    }
  const double mse = sum / count;
  return mse == 0 ? 99 : 10 * std::log10(255.0 * 255.0 / mse);
}

TEST(OpenGLView20BowlGl, AtRestShowsThePicturesCircleUpright) {
  const auto picture = zq_yuv_pictures::bars(kBowlSide, kBowlSide);
  auto view = bowlShowing(picture);
  ASSERT_TRUE(view);
  const QImage shown = view->snapshotOpenGlBowlView();
  ASSERT_EQ(shown.size(), QSize(kBowlSide, kBowlSide));
  const QImage want =
      platform::ui::i420ToImage(picture.data(), picture.size(), kBowlSide, kBowlSide);
  EXPECT_GE(discPsnr(shown, want, kBowlSide * 0.45), 30.0);
  // Outside the rim: the clear colour.
  for (QPoint at : {QPoint(2, 2), QPoint(kBowlSide - 3, 2), QPoint(2, kBowlSide - 3),
                    QPoint(kBowlSide - 3, kBowlSide - 3)})
    EXPECT_EQ(shown.pixel(at), qRgb(0, 0, 0)) << at.x() << "," << at.y();
}

TEST(OpenGLView20BowlGl, ATiltIsDrawnByTheRepaintItsStepAsksFor) {
  const auto picture = zq_yuv_pictures::bars(kBowlSide, kBowlSide);
  auto view = bowlShowing(picture);
  ASSERT_TRUE(view);
  const QImage rest = view->snapshotOpenGlBowlView();
  ZQFishEyeBowlModel &bowl = view->bowl();
  bowl.dragViewWithPoint({ZQFishEyeBowlModel::kPanBeginMarker, ZQFishEyeBowlModel::kPanBeginMarker},
                         true);
  bowl.dragViewWithPoint({128, 100}, false);
  for (int i = 1; i <= 8; ++i) bowl.dragViewWithPoint({128, 100 + 5.0 * i}, false);
  EXPECT_GT(bowl.state().moveLength, 30);
  const QImage tilted = view->snapshotOpenGlBowlView();
  EXPECT_NE(tilted, rest);
  EXPECT_LT(discPsnr(tilted, rest, kBowlSide * 0.45), 25.0);
  // Back at rest, the first view again.
  bowl.resumeOriginalBowl();
  EXPECT_GE(discPsnr(view->snapshotOpenGlBowlView(), rest, kBowlSide * 0.45), 40.0);
}

}  // namespace
