#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>
#include <functional>
#include <memory>
#include <vector>

#include "app/live/screens/live_screens.h"
#include "app/live/screens/open_gl_view20.h"
#include "app/live/screens/zq_air_render_view.h"
#include "app/live/screens/zq_yuv_test_pictures.h"
#include "platform/ui/registry.h"

namespace {

constexpr int kRenderShotWidth = 640;
constexpr int kRenderShotHeight = 360;

// Hosts a view and hands it its picture once its GL is set up (after the
// first show), retrying on a short timer.
QWidget *renderShotHost(QWidget *view, std::function<bool()> display) {
  auto *host = new QWidget;
  auto *layout = new QVBoxLayout(host);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(view);
  auto *timer = new QTimer(host);
  timer->setInterval(5);
  auto tries = std::make_shared<int>(0);
  QObject::connect(timer, &QTimer::timeout, host, [timer, display, tries] {
    if (display() || ++*tries > 200) timer->stop();
  });
  timer->start();
  return host;
}

}  // namespace

// The renderers are views inside panes, not screens of their own.
void registerRenderScreens() {}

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
}
