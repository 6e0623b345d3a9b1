// The recordings screen's render tick over four playback panes: four pane
// views in a 2 x 2 window, each with its pane record, a feeder thread per
// pane handing the record the next picture of a raw I420 file at the
// file's rate as a decoder callback does (a try of the pane's lock, the
// planes copied, the size set), and the screen's 48 Hz tick running the
// render routine (zq_playback_screens::renderRecordPane) over every pane
// through the one shared drawing buffer, for a while. Prints the pictures
// each pane's view composed a second and the pictures the tick drew.
//
//   playback_panes_bench WIDTH HEIGHT FPS FILE SECONDS
//
// Run under X (bench/run_playback.sh starts Xvfb with Mesa's software renderer, where
// the panes draw on the CPU; TALVEX_VIDEO_DRAWING=gl measures the GL views).
#include <QApplication>
#include <QElapsedTimer>
#include <QGridLayout>
#include <QTimer>
#include <QWidget>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "app/foundation/zq_app_storage.h"
#include "app/panes/screens/open_gl_view20.h"
#include "app/panes/screens/zq_live_collection_view_cell.h"
#include "app/panes/screens/zq_pane_cpu_view.h"
#include "app/panes/screens/zq_pane_player_view.h"
#include "app/panes/screens/zq_yuv_flat_gl.h"
#include "app/playback/screens/zq_record_pane_render.h"

namespace {

constexpr int kPanes = 4;

using Pane = zq_playback_screens::Pane;

// What a decoder callback does with a new picture: drops it when the lock
// is busy, else copies the planes and sets the size.
void feedPane(ZQRecordingViewDataBean &pane, const std::vector<uint8_t> &frame,
              const ZQYuv420pLayout &l) {
  std::unique_lock<std::mutex> lock(pane.lock, std::try_to_lock);
  if (!lock.owns_lock()) return;
  std::memcpy(pane.pucDataY(), frame.data(), l.uOffset);
  std::memcpy(pane.pucDataU(), frame.data() + l.uOffset, l.vOffset - l.uOffset);
  std::memcpy(pane.pucDataV(), frame.data() + l.vOffset, l.frameSize - l.vOffset);
  pane.picWith = l.width;
  pane.picHeight = l.height;
  // As every writer of the planes does: the tick draws only a picture it
  // has not drawn.
  pane.pictureChanged();
  pane.hasVideoData = true;
}

}  // namespace

int main(int argc, char **argv) {
  if (argc != 6) {
    std::fprintf(stderr, "usage: %s WIDTH HEIGHT FPS FILE SECONDS\n", argv[0]);
    return 2;
  }
  const int width = std::atoi(argv[1]), height = std::atoi(argv[2]);
  const double fps = std::atof(argv[3]);
  const double seconds = std::atof(argv[5]);
  QApplication app(argc, argv);

  const ZQYuv420pLayout layout = ZQYuv420pLayout::of(width, height);
  std::ifstream file(argv[4], std::ios::binary);
  std::vector<std::vector<uint8_t>> frames;
  for (;;) {
    std::vector<uint8_t> frame(static_cast<size_t>(layout.frameSize));
    if (!file.read(reinterpret_cast<char *>(frame.data()), frame.size())) break;
    frames.push_back(std::move(frame));
  }
  if (!layout.valid() || frames.empty() || fps <= 0) {
    std::fprintf(stderr, "no frames of %dx%d in %s\n", width, height, argv[4]);
    return 1;
  }

  QWidget window;
  window.resize(2 * width, 2 * height);
  auto *grid = new QGridLayout(&window);
  grid->setContentsMargins(0, 0, 0, 0);
  grid->setSpacing(0);
  std::vector<Pane> panes;
  std::vector<ZQLiveCollectionViewCell *> views;
  auto swaps = std::make_shared<std::vector<long>>(kPanes, 0);
  for (int i = 0; i < kPanes; ++i) {
    auto pane = std::make_shared<ZQRecordingViewDataBean>();
    pane->channelInfo = std::make_shared<ZQChannelInfoBean>();
    pane->channelInfo->setIsSetProgressSucceed(true);
    pane->cellStatus = 1;
    panes.push_back(pane);
    auto *view = new ZQLiveCollectionViewCell;
    view->cellSetDelegate(nullptr, 4, {0, i}, nullptr, false, 4);
    grid->addWidget(view, i % 2, i / 2);
    // The pictures composed: a GL view's swaps, or the CPU view's paints
    // (counted at the end).
    if (OpenGLView20 *gl = view->playerView->renderer())
      QObject::connect(gl, &QOpenGLWidget::frameSwapped, [swaps, i] { ++(*swaps)[i]; });
    views.push_back(view);
  }
  window.show();

  std::vector<uint8_t> displayData(ZQAppStorage::kSnapBufferBytes);
  zq_playback_screens::RecordPaneTick tick;
  tick.panesPerPage = kPanes;
  tick.displayData = displayData.data();
  tick.displayBytes = displayData.size();
  long drawn = 0;
  QTimer timer;
  timer.setTimerType(Qt::PreciseTimer);
  timer.setInterval(1000 / 48);
  QObject::connect(&timer, &QTimer::timeout, [&] {
    for (int i = 0; i < kPanes; ++i)
      if (zq_playback_screens::renderRecordPane(panes[i], views[i], tick) ==
          zq_playback_screens::RecordPaneDraw::Drawn)
        ++drawn;
  });

  std::atomic<bool> running{true};
  std::vector<std::thread> feeders;
  for (int i = 0; i < kPanes; ++i)
    feeders.emplace_back([&, i] {
      const auto period = std::chrono::duration<double>(1.0 / fps);
      auto next = std::chrono::steady_clock::now();
      for (size_t n = static_cast<size_t>(i); running.load(); ++n) {
        feedPane(*panes[i], frames[n % frames.size()], layout);
        next += std::chrono::duration_cast<std::chrono::steady_clock::duration>(period);
        std::this_thread::sleep_until(next);
      }
    });

  // A second to settle (contexts, first uploads), then the measured run.
  QElapsedTimer wall;
  long drawnAtStart = 0;
  const auto cpuPaints = [&views] {
    long paints = 0;
    for (ZQLiveCollectionViewCell *view : views)
      if (ZQPaneCpuView *cpu = view->playerView->cpuView()) paints += cpu->paints();
    return paints;
  };
  long paintsAtStart = 0;
  QTimer::singleShot(1000, [&] {
    std::fill(swaps->begin(), swaps->end(), 0);
    paintsAtStart = cpuPaints();
    drawnAtStart = drawn;
    wall.start();
  });
  QTimer::singleShot(static_cast<int>(1000 + seconds * 1000), [&] { app.quit(); });
  timer.start();
  app.exec();
  running = false;
  for (std::thread &t : feeders) t.join();
  const double elapsed = wall.elapsed() / 1000.0;
  long composed = 0;
  for (long s : *swaps) composed += s;
  composed += cpuPaints() - paintsAtStart;
  std::printf("fps %.1f drawn %.1f\n", composed / double(kPanes) / elapsed,
              (drawn - drawnAtStart) / double(kPanes) / elapsed);
  return 0;
}
