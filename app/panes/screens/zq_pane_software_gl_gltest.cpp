// The panes on Xvfb's software GL driver as the app itself chooses: drawn
// on the CPU with no GL widget anywhere in the window, the picture on the
// screen; a fisheye bowl drawn by a GL renderer of its own for as long as it
// is shown; the GL choice keeps the GL renderer.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QOpenGLWidget>
#include <QScreen>
#include <QTest>
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/panes/screens/open_gl_view20.h"
#include "app/panes/screens/zq_live_collection_view_cell.h"
#include "app/panes/screens/zq_pane_cpu_view.h"
#include "app/panes/screens/zq_pane_letterbox_test_support.h"
#include "app/panes/screens/zq_pane_pictures.h"
#include "app/panes/screens/zq_pane_player_view.h"
#include "app/panes/zq_live_pane_test_support.h"
#include "platform/ui/main_queue_driver.h"
#include "platform/ui/video_drawing.h"
#include "platform/ui/video_surface.h"

namespace zq_pane_software_gl_gltest {

// Sets the drawing override for the test's length (unset: null), the
// choice made again under it and once more afterwards.
struct DrawingOverride {
  std::optional<std::string> was;
  explicit DrawingOverride(const char *value) {
    if (const char *old = std::getenv("TALVEX_VIDEO_DRAWING")) was = old;
    if (value)
      setenv("TALVEX_VIDEO_DRAWING", value, 1);
    else
      unsetenv("TALVEX_VIDEO_DRAWING");
    platform::ui::resetPaneDrawing();
  }
  ~DrawingOverride() {
    if (was)
      setenv("TALVEX_VIDEO_DRAWING", was->c_str(), 1);
    else
      unsetenv("TALVEX_VIDEO_DRAWING");
    platform::ui::resetPaneDrawing();
  }
};

// A window holding one pane of the grid and a plain video surface.
struct PaneWindow {
  QWidget window;
  std::shared_ptr<ZQLiveCellBean> record = zq_live_pane_test::paneWithChannel("Gate", "Cam 1");
  ZQLiveCollectionViewCell *cell = new ZQLiveCollectionViewCell(&window);
  platform::ui::VideoSurface *surface = platform::ui::VideoSurface::create(&window);

  PaneWindow() {
    window.resize(640, 320);
    cell->setGeometry(0, 0, 402, 302);
    surface->setGeometry(410, 0, 200, 150);
    cell->cellSetDelegate(nullptr, 4, {0, 0}, record, false, 4);
    cell->setSelected(false);
  }
};

// What the X server shows of the window, once `shows` holds for it.
QImage onScreen(QWidget &window, const std::function<bool(const QImage &)> &shows) {
  QImage shown;
  platform::ui::pumpUntil(
      [&] {
        shown = QGuiApplication::primaryScreen()
                    ->grabWindow(window.winId())
                    .toImage()
                    .convertToFormat(QImage::Format_RGB32);
        return shown.width() >= 402 && shows(shown);
      },
      30.0);
  return shown;
}

}  // namespace zq_pane_software_gl_gltest

TEST(PaneSoftwareGl, PanesDrawOnTheCpuWithNoGlWidgetInTheWindow) {
  using zq_pane_letterbox_test::near;
  ASSERT_TRUE(platform::ui::isSoftwareGlRenderer(platform::ui::probeGlRenderer()));
  zq_pane_software_gl_gltest::DrawingOverride automatic(nullptr);
  EXPECT_EQ(platform::ui::paneDrawing(), platform::ui::PaneDrawing::Cpu);
  zq_pane_software_gl_gltest::PaneWindow w;
  w.window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&w.window, 30000));
  EXPECT_TRUE(w.window.findChildren<QOpenGLWidget *>().isEmpty());
  EXPECT_EQ(w.cell->playerView->renderer(), nullptr);
  ASSERT_NE(w.cell->playerView->cpuView(), nullptr);
  EXPECT_FALSE(w.surface->usesOpenGL());

  zq_pane_pictures::fill(*w.record, zq_pane_letterbox_test::disc(1280, 720, 300), 1280, 720);
  ASSERT_TRUE(w.cell->drawCurrentPicture());
  w.cell->coverView->hide();  // as the live screen does on a picture
  // What the X server shows: the 16:9 picture between bars, the disc at
  // its centre, the ground beside it.
  const QRgb ground = zq_pane_letterbox_test::groundColour();
  QImage shown;
  const bool drawn = platform::ui::pumpUntil(
      [&] {
        shown = QGuiApplication::primaryScreen()
                    ->grabWindow(w.window.winId())
                    .toImage()
                    .convertToFormat(QImage::Format_RGB32);
        return shown.width() >= 402 && near(shown.pixel(201, 151), qRgb(255, 255, 255), 6) &&
               near(shown.pixel(40, 151), ground, 12);
      },
      30.0);
  EXPECT_TRUE(drawn);
  ASSERT_GE(shown.width(), 402);
  // The bars above and below in the pane's colour.
  EXPECT_TRUE(
      near(shown.pixel(40, 20), w.cell->playerView->palette().color(QPalette::Window).rgb(), 2));
  EXPECT_TRUE(w.window.findChildren<QOpenGLWidget *>().isEmpty());
}

TEST(PaneSoftwareGl, TheGlChoiceKeepsTheGlRenderer) {
  zq_pane_software_gl_gltest::DrawingOverride gl("gl");
  EXPECT_EQ(platform::ui::paneDrawing(), platform::ui::PaneDrawing::OpenGL);
  zq_pane_software_gl_gltest::PaneWindow w;
  EXPECT_NE(w.cell->playerView->renderer(), nullptr);
  EXPECT_EQ(w.cell->playerView->cpuView(), nullptr);
  EXPECT_TRUE(w.surface->usesOpenGL());
  EXPECT_EQ(w.window.findChildren<QOpenGLWidget *>().size(), 2);
}

TEST(PaneSoftwareGl, ABowlGetsAGlRendererWhileItIsShownAndLeavesNoneBehind) {
  using zq_pane_letterbox_test::near;
  zq_pane_software_gl_gltest::DrawingOverride automatic(nullptr);
  ASSERT_EQ(platform::ui::paneDrawing(), platform::ui::PaneDrawing::Cpu);
  zq_pane_software_gl_gltest::PaneWindow w;
  w.window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&w.window, 30000));
  ZQPanePlayerView &view = *w.cell->playerView;
  w.cell->coverView->hide();
  const QRgb ground = zq_pane_letterbox_test::groundColour();
  const QRgb bar = view.palette().color(QPalette::Window).rgb();
  const QRgb white = qRgb(255, 255, 255);
  // The square picture's square in the pane: 300 points wide, 51 in.
  const QPoint corner(57, 7), centre(201, 151), aboveDisc(201, 40);

  zq_pane_pictures::fill(*w.record, zq_pane_letterbox_test::disc(512, 512, 100), 512, 512);
  w.record->isFishEyeBowl = true;
  // The first bowl picture brings the renderer; the ones after it draw.
  EXPECT_TRUE(platform::ui::pumpUntil(
      [&] { return w.cell->drawCurrentPicture() && view.renderer() && view.renderer()->isValid(); },
      30.0));
  ASSERT_NE(view.renderer(), nullptr);
  EXPECT_EQ(view.renderer()->isFishEyeBowlModel(), "true");
  EXPECT_EQ(w.window.findChildren<QOpenGLWidget *>().size(), 1);
  EXPECT_TRUE(view.cpuView()->isHidden());
  // Round: the square's corners lie outside the bowl's rim, in the pane's
  // colour, where the flat picture has its ground.
  const QImage bowl = zq_pane_software_gl_gltest::onScreen(w.window, [&](const QImage &shown) {
    return near(shown.pixel(centre), white, 8) && near(shown.pixel(corner), bar, 4);
  });
  ASSERT_GE(bowl.width(), 402);
  EXPECT_TRUE(near(bowl.pixel(centre), white, 8));
  EXPECT_TRUE(near(bowl.pixel(corner), bar, 4)) << std::hex << bowl.pixel(corner);
  EXPECT_TRUE(near(bowl.pixel(aboveDisc), ground, 16)) << std::hex << bowl.pixel(aboveDisc);
  EXPECT_FALSE(w.cell->bowlSnapshotJpeg().empty());

  // Out of the bowl: the CPU view again, and no GL widget left.
  w.record->isFishEyeBowl = false;
  ASSERT_TRUE(w.cell->drawCurrentPicture());
  EXPECT_EQ(view.renderer(), nullptr);
  EXPECT_FALSE(view.cpuView()->isHidden());
  EXPECT_TRUE(platform::ui::pumpUntil(
      [&] { return w.window.findChildren<QOpenGLWidget *>().isEmpty(); }, 30.0));
  const QImage flat = zq_pane_software_gl_gltest::onScreen(
      w.window, [&](const QImage &shown) { return near(shown.pixel(corner), ground, 12); });
  ASSERT_GE(flat.width(), 402);
  EXPECT_TRUE(near(flat.pixel(corner), ground, 12)) << std::hex << flat.pixel(corner);
  EXPECT_TRUE(w.cell->bowlSnapshotJpeg().empty());
}
