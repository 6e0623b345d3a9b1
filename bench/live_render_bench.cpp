// The pane renderer's cost: N OpenGLView20 panes in a grid filling one
// window, each handed the next picture of a raw YUV420 file on a 48 Hz
// tick, for a while. Prints the frames per second each pane showed (frames
// its widget composed, averaged over the panes) and the process's CPU use
// in percent of one core.
//
//   live_render_bench PANES WIDTH HEIGHT FILE SECONDS WINDOW_W WINDOW_H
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
#include <fstream>
#include <memory>
#include <sys/resource.h>
#include <vector>

#include "app/live/screens/open_gl_view20.h"
#include "app/live/screens/zq_yuv_flat_gl.h"

namespace {

double cpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_utime.tv_sec + usage.ru_utime.tv_usec / 1e6 + usage.ru_stime.tv_sec +
         usage.ru_stime.tv_usec / 1e6;
}

}  // namespace

int main(int argc, char **argv) {
  if (argc != 8) {
    std::fprintf(stderr, "usage: %s PANES WIDTH HEIGHT FILE SECONDS WINDOW_W WINDOW_H\n", argv[0]);
    return 2;
  }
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
  auto swaps = std::make_shared<std::vector<long>>(panes, 0);
  for (int i = 0; i < panes; ++i) {
    auto *view = new OpenGLView20;
    grid->addWidget(view, i / side, i % side);
    QObject::connect(view, &QOpenGLWidget::frameSwapped, [swaps, i] { ++(*swaps)[i]; });
    views.push_back(view);
  }
  window.show();

  long tick = 0;
  QTimer timer;
  timer.setTimerType(Qt::PreciseTimer);
  timer.setInterval(1000 / 48);
  QObject::connect(&timer, &QTimer::timeout, [&] {
    const auto &frame = frames[tick++ % frames.size()];
    for (OpenGLView20 *view : views)
      view->displayYUV420pData(frame.data(), frame.size(), width, height, false);
  });
  // A second to settle (contexts, first uploads), then the measured run.
  double cpuStart = 0;
  QElapsedTimer wall;
  QTimer::singleShot(1000, [&] {
    std::fill(swaps->begin(), swaps->end(), 0);
    cpuStart = cpuSeconds();
    wall.start();
  });
  QTimer::singleShot(static_cast<int>(1000 + seconds * 1000), [&] { app.quit(); });
  timer.start();
  app.exec();
  const double elapsed = wall.elapsed() / 1000.0;
  const double cpu = cpuSeconds() - cpuStart;
  long total = 0;
  for (long s : *swaps) total += s;
  std::printf("fps %.1f cpu %.1f\n", total / double(panes) / elapsed, 100.0 * cpu / elapsed);
  return 0;
}
