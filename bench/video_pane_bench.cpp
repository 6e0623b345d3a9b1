// One video pane showing a raw I420 file: a top-level video surface of the
// given size (GL under X), one frame read from the file per tick at the
// given rate, the file looped, for the given time. Prints the process's CPU
// time (every thread: Mesa's draw threads too) and how many frames it drew.
//
//   video_pane_bench FILE WIDTH HEIGHT FPS SECONDS PANE_WIDTH PANE_HEIGHT
#include <QApplication>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <sys/resource.h>
#include <time.h>
#include <vector>

#include "platform/ui/video_surface.h"

namespace {

double cpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec +
         (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

double wallSeconds() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return now.tv_sec + now.tv_nsec / 1e9;
}

}  // namespace

int main(int argc, char **argv) {
  if (argc != 8) {
    std::fprintf(stderr, "usage: %s FILE WIDTH HEIGHT FPS SECONDS PANE_WIDTH PANE_HEIGHT\n",
                 argv[0]);
    return 2;
  }
  const char *path = argv[1];
  const int width = std::atoi(argv[2]), height = std::atoi(argv[3]);
  const double fps = std::atof(argv[4]), seconds = std::atof(argv[5]);
  const int paneWidth = std::atoi(argv[6]), paneHeight = std::atoi(argv[7]);
  const auto layout = platform::ui::I420Layout::of(width, height);
  FILE *file = std::fopen(path, "rb");
  if (!layout.valid() || fps <= 0 || seconds <= 0 || !file) {
    std::fprintf(stderr, "video_pane_bench: bad arguments or unreadable file\n");
    return 2;
  }

  QApplication app(argc, argv);
  std::unique_ptr<platform::ui::VideoSurface> pane(platform::ui::VideoSurface::create());
  pane->resize(paneWidth, paneHeight);
  pane->show();

  std::vector<uint8_t> frame(layout.frameSize);
  int shown = 0;
  QTimer tick;
  tick.setTimerType(Qt::PreciseTimer);
  tick.setInterval(static_cast<int>(1000 / fps));
  QObject::connect(&tick, &QTimer::timeout, [&] {
    if (std::fread(frame.data(), 1, frame.size(), file) != frame.size()) {
      std::rewind(file);
      if (std::fread(frame.data(), 1, frame.size(), file) != frame.size()) return;
    }
    if (pane->display(frame.data(), frame.size(), width, height)) ++shown;
  });
  const int paintsBefore = platform::ui::VideoSurface::glPaintCount();
  const double cpuStart = cpuSeconds(), wallStart = wallSeconds();
  tick.start();
  QTimer::singleShot(static_cast<int>(seconds * 1000), Qt::PreciseTimer, &app, &QApplication::quit);
  app.exec();
  const double cpu = cpuSeconds() - cpuStart, wall = wallSeconds() - wallStart;
  const int paints = platform::ui::VideoSurface::glPaintCount() - paintsBefore;
  std::printf("gl=%d cpu_s=%.2f wall_s=%.2f frames=%d paints=%d drawn_fps=%.1f\n",
              pane->usesOpenGL() ? 1 : 0, cpu, wall, shown, paints, paints / wall);
  std::fclose(file);
  return 0;
}
