#include <QProcess>
#include <QOpenGLWidget>
#include <QVBoxLayout>
#include <QWidget>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/live/shots/live_shots.h"
#include "app/panes/screens/open_gl_view20.h"
#include "app/panes/screens/zq_air_render_view.h"
#include "app/panes/screens/zq_yuv_test_pictures.h"
#include "platform/ui/main_queue_driver.h"
#include "platform/ui/registry.h"

namespace {

constexpr int kRenderShotWidth = 640;
constexpr int kRenderShotHeight = 360;

constexpr int kBowlShotSide = 480;

// Hosts a view and hands it its picture: shown first, since a GL view is
// set up by its first show, then given the picture (twice where the first
// switches the model); then runs `after`.
QWidget *renderShotHost(QOpenGLWidget *view, const std::function<bool()> &display,
                        const std::function<void()> &after = {}) {
  auto *host = new QWidget;
  auto *layout = new QVBoxLayout(host);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(view);
  host->resize(kRenderShotWidth, kRenderShotHeight);
  host->show();
  platform::ui::pumpUntil([view] { return view->isValid(); }, 10.0);
  for (int tries = 0; tries < 3 && !display(); ++tries) {
  }
  if (after) after();
  return host;
}

// A square 180-degree fisheye of ffmpeg's second test pattern, or colour
// bars where ffmpeg is missing.
std::vector<uint8_t> fishEyeShotPicture() {
  QProcess ffmpeg;
  ffmpeg.start("ffmpeg",
               {"-loglevel", "error", "-f", "lavfi", "-i", "testsrc2=s=1440x720", "-vf",
                QString("v360=e:fisheye:h_fov=180:v_fov=180:w=%1:h=%1").arg(kBowlShotSide),
                "-frames:v", "1", "-pix_fmt", "yuv420p", "-f", "rawvideo", "-"});
  const size_t frame = size_t{kBowlShotSide} * kBowlShotSide * 3 / 2;
  if (ffmpeg.waitForFinished(20000) && ffmpeg.exitCode() == 0) {
    const QByteArray out = ffmpeg.readAllStandardOutput();
    if (static_cast<size_t>(out.size()) >= frame) return {out.begin(), out.begin() + frame};
  }
  return zq_yuv_pictures::bars(kBowlShotSide, kBowlShotSide);
}

// The pane renderer in the bowl model with the fisheye picture, tilted by a
// downward drag of `dragPoints` points (0: at rest).
QWidget *bowlShot(double dragPoints) {
  auto *view = OpenGLView20::create();
  if (!view) return new QWidget;
  auto picture = std::make_shared<std::vector<uint8_t>>(fishEyeShotPicture());
  return renderShotHost(
      view,
      [view, picture] {
        return view->displayYUV420pData(picture->data(), picture->size(), kBowlShotSide,
                                        kBowlShotSide, true);
      },
      [view, dragPoints] {
        if (dragPoints <= 0) return;
        ZQFishEyeBowlModel &bowl = view->bowl();
        const double marker = ZQFishEyeBowlModel::kPanBeginMarker;
        bowl.dragViewWithPoint({marker, marker}, true);
        for (double y = 0; y <= dragPoints; y += 5) bowl.dragViewWithPoint({200, 100 + y}, false);
        bowl.finishAnimation();
      });
}

}  // namespace

void registerRenderShots() {
  // The plain render view with colour bars.
  platform::ui::ShotRegistry::add(
      {"live.render_view",
       [] {
         auto *view = ZQAirRenderView::create();
         if (!view) return new QWidget;
         return renderShotHost(view, [view] {
           return view->displayYUV420pData(
               zq_yuv_pictures::bars(kRenderShotWidth, kRenderShotHeight), kRenderShotWidth,
               kRenderShotHeight);
         });
       },
       QSize(kRenderShotWidth, kRenderShotHeight)});
  // The pane renderer with the same bars, zoomed twice into its right half
  // just above the middle, so that the ramp's top shows.
  platform::ui::ShotRegistry::add(
      {"live.opengl_view20",
       [] {
         auto *view = OpenGLView20::create();
         if (!view) return new QWidget;
         view->scaleWithScaleRatio(2, 0.9f, 0.4f);
         auto picture = std::make_shared<std::vector<uint8_t>>(
             zq_yuv_pictures::bars(kRenderShotWidth, kRenderShotHeight));
         return renderShotHost(view, [view, picture] {
           return view->displayYUV420pData(picture->data(), picture->size(), kRenderShotWidth,
                                           kRenderShotHeight, false);
         });
       },
       QSize(kRenderShotWidth, kRenderShotHeight)});
  // The bowl at rest (looking straight in) and tilted half way down its
  // wall, in a landscape pane.
  platform::ui::ShotRegistry::add(
      {"live.bowl_rest", [] { return bowlShot(0); }, QSize(kRenderShotWidth, kRenderShotHeight)});
  platform::ui::ShotRegistry::add({"live.bowl_tilted", [] { return bowlShot(40); },
                                   QSize(kRenderShotWidth, kRenderShotHeight)});
}
