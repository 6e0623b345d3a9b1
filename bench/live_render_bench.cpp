// The pane renderer's cost: N OpenGLView20 panes in a grid filling one
// window, each handed the next picture of a raw YUV420 file on a 48 Hz
// tick (or RATE pictures a second), for a while. Prints the frames per
// second each pane showed (frames its widget composed, averaged over the
// panes), the process's CPU use in percent of one core, and the wall time
// the hand-over of one picture took on the GUI thread (for GL the texture
// upload, with its context switch; for the CPU path the copy).
//
// "cpu" puts the panes' CPU path (ZQPaneCpuView, what a pane draws where GL
// cannot paint) in their place: no GL widget in the window, so the window
// is flushed as a raster window, only where a pane changed; its fps is
// the pictures a pane painted a second.
//
//   live_render_bench PANES WIDTH HEIGHT FILE SECONDS WINDOW_W WINDOW_H [gl|cpu [RATE]]
//
// Run under X (the script starts Xvfb with Mesa's software renderer).
#include <QApplication>
#include <QElapsedTimer>
#include <QGridLayout>
#include <QTimer>
#include <QWidget>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <sys/resource.h>
#include <vector>

#include "app/panes/screens/open_gl_view20.h"
#include "app/panes/screens/zq_pane_cpu_view.h"
#include "app/panes/screens/zq_yuv_flat_gl.h"

namespace {

double cpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_utime.tv_sec + usage.ru_utime.tv_usec / 1e6 + usage.ru_stime.tv_sec +
         usage.ru_stime.tv_usec / 1e6;
}

// Counts the paints of the widgets it watches.
class PaintCounter : public QObject {
 public:
  explicit PaintCounter(std::shared_ptr<std::vector<long>> counts) : counts_(std::move(counts)) {}
  bool eventFilter(QObject *watched, QEvent *event) override {
    if (event->type() == QEvent::Paint) ++(*counts_)[watched->property("pane").toInt()];
    return false;
  }

 private:
  std::shared_ptr<std::vector<long>> counts_;
};

}  // namespace

int main(int argc, char **argv) {
  if (argc < 8 || argc > 10) {
    std::fprintf(stderr,
                 "usage: %s PANES WIDTH HEIGHT FILE SECONDS WINDOW_W WINDOW_H [gl|cpu [RATE]]\n",
                 argv[0]);
    return 2;
  }
  const bool cpuPath = argc > 8 && std::strcmp(argv[8], "cpu") == 0;
  const double rate = argc > 9 ? std::atof(argv[9]) : 48;
  const int panes = std::atoi(argv[1]), width = std::atoi(argv[2]), height = std::atoi(argv[3]);
  const double seconds = std::atof(argv[5]);
  const int windowW = std::atoi(argv[6]), windowH = std::atoi(argv[7]);
  QApplication app(argc, argv);

  const ZQYuv420pLayout layout = ZQYuv420pLayout::of(width, height);
  std::ifstream file(argv[4], std::ios::binary);
  std::vector<std::vector<uint8_t>> frames;
  for (;;) {
    std::vector<uint8_t> frame(layout.frameSize);
    if (!file.read(reinterpret_cast<char *>(frame.data()), frame.size())) break;
    frames.push_back(std::move(frame));
  }
  if (!layout.valid() || frames.empty() || panes < 1) {
    std::fprintf(stderr, "no frames of %dx%d in %s\n", width, height, argv[4]);
    return 1;
  }

  QWidget window;
  window.resize(windowW, windowH);
  auto *grid = new QGridLayout(&window);
  grid->setContentsMargins(0, 0, 0, 0);
  grid->setSpacing(0);
  const int side = static_cast<int>(std::ceil(std::sqrt(panes)));
  std::vector<OpenGLView20 *> views;
  std::vector<ZQPaneCpuView *> cpuViews;
  auto swaps = std::make_shared<std::vector<long>>(panes, 0);
  PaintCounter paints(swaps);
  for (int i = 0; i < panes; ++i) {
    if (cpuPath) {
      auto *view = new ZQPaneCpuView;
      view->setProperty("pane", i);
      view->installEventFilter(&paints);
      grid->addWidget(view, i / side, i % side);
      cpuViews.push_back(view);
      continue;
    }
    auto *view = new OpenGLView20;
    grid->addWidget(view, i / side, i % side);
    QObject::connect(view, &QOpenGLWidget::frameSwapped, [swaps, i] { ++(*swaps)[i]; });
    views.push_back(view);
  }
  window.show();

  long tick = 0;
  QTimer timer;
  timer.setTimerType(Qt::PreciseTimer);
  timer.setInterval(static_cast<int>(std::lround(1000 / (rate > 0 ? rate : 48))));
  QElapsedTimer handOver;
  double handOverSeconds = 0;
  long handedOver = 0;
  bool measuring = false;
  QObject::connect(&timer, &QTimer::timeout, [&] {
    const auto &frame = frames[tick++ % frames.size()];
    handOver.start();
    for (OpenGLView20 *view : views)
      view->displayYUV420pData(frame.data(), frame.size(), width, height, false);
    for (ZQPaneCpuView *view : cpuViews) view->display(frame.data(), frame.size(), width, height);
    if (!measuring) return;
    handOverSeconds += handOver.nsecsElapsed() / 1e9;
    handedOver += panes;
  });
  // A second to settle (contexts, first uploads), then the measured run.
  double cpuStart = 0;
  QElapsedTimer wall;
  QTimer::singleShot(1000, [&] {
    std::fill(swaps->begin(), swaps->end(), 0);
    cpuStart = cpuSeconds();
    measuring = true;
    wall.start();
  });
  QTimer::singleShot(static_cast<int>(1000 + seconds * 1000), [&] { app.quit(); });
  timer.start();
  app.exec();
  const double elapsed = wall.elapsed() / 1000.0;
  const double cpu = cpuSeconds() - cpuStart;
  long total = 0;
  for (long s : *swaps) total += s;
  std::printf("fps %.1f cpu %.1f handover_ms %.3f\n", total / double(panes) / elapsed,
              100.0 * cpu / elapsed, handedOver ? 1000 * handOverSeconds / handedOver : 0.0);
  return 0;
}
