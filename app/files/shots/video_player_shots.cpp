// The local recording player's shots. The shots play a
// 59.9 s clip ffmpeg makes once into the temporary folder, stop at its
// first picture and show it: upright and turned on a notched phone
// (1125×2436) and on a plain one (750×1334).
#include <QVBoxLayout>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "app/files/shots/files_shots.h"
#include "app/files/screens/zq_video_view_controller.h"
#include "app/live/shots/live_shots_support.h"
#include "app/playback/zq_mp4_model.h"
#include "platform/ui/registry.h"
#include "platform/ui/screen_metrics.h"

namespace {

// Returns the clip's path, or an empty string when the command fails. The finished file's
// existence is the whole cache check, so a changed command has no effect until the old clip is
// deleted.
std::string videoShotClip() {
  namespace fs = std::filesystem;
  const fs::path dir = fs::temp_directory_path() / "talvex-video-shot";
  const fs::path clip = dir / "2024-03-10 10-20-30-000.mp4";
  if (fs::exists(clip)) return clip.string();
  fs::create_directories(dir);
  // ffmpeg writes to tmp.mp4, and mv gives it the final name only after success. A run broken off
  // halfway therefore leaves nothing that the exists() check would take for a finished clip. The
  // single quotes are needed because the clip's name contains a space.
  const std::string command =
      "ffmpeg -loglevel error -y -f lavfi -i testsrc2=size=640x360:rate=25 -f lavfi -i "
      "'sine=frequency=440:sample_rate=44100' -t 59.9 -c:v libx264 -preset veryfast -g 50 "
      "-pix_fmt yuv420p -c:a aac '" +
      (dir / "tmp.mp4").string() + "' && mv '" + (dir / "tmp.mp4").string() + "' '" +
      clip.string() + "'";
  if (std::system(command.c_str()) != 0) return {};
  return clip.string();
}

QWidget *videoShot(QSize size, QSize mode) {
  using platform::ui::ScreenMetrics;
  // Orientation follows from the size in points alone; the mode keeps its portrait pixels in both
  // cases, so 812×375 is landscape while the mode stays 1125×2436.
  const bool landscape = size.width() > size.height();
  ScreenMetrics::setModePixelSize(mode);
  ScreenMetrics::setStatusBarOrientation(landscape ? platform::ui::Orientation::LandscapeRight
                                                   : platform::ui::Orientation::Portrait);
  QWidget *window = liveShotWindow("videoShot", size);
  auto *screen = new ZQVideoViewController(window);
  ZQFileBean file;
  file.path = videoShotClip();
  file.fileName = std::filesystem::path(file.path).filename().string();
  file.isVideo = true;
  file.creationTimestamp = 1710066030;  // 2024-03-10 10:20:30 UTC
  screen->setFileBean(file);
  screen->resize(size);
  window->layout()->addWidget(screen);
  screen->loadViewIfNeeded();
  window->show();
  screen->viewWillAppear(false);
  // The first decoded picture, then still.
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!screen->Mp4Model->PlayData()->hasVideoData.load() &&
         std::chrono::steady_clock::now() < until)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  // Playback is paused before the screen is updated, so that the shown picture is not followed by
  // later ones.
  screen->pauseVideo("shot");
  screen->updateScreenYUVData();
  return window;
}

}  // namespace

void registerVideoPlayerShots() {
  using platform::ui::Shot;
  using platform::ui::ShotRegistry;
  // The wide sizes are the upright ones with their sides swapped, which is what videoShot() reads
  // as landscape.
  const QSize tall(375, 812), wide(812, 375), plain(375, 667), plainWide(667, 375);
  const QSize notched(1125, 2436), plainMode(750, 1334);
  ShotRegistry::add(Shot{"files.player-portrait", [=] { return videoShot(tall, notched); }, tall});
  ShotRegistry::add(Shot{"files.player-landscape", [=] { return videoShot(wide, notched); }, wide});
  ShotRegistry::add(
      Shot{"files.player-portrait-plain", [=] { return videoShot(plain, plainMode); }, plain});
  ShotRegistry::add(Shot{"files.player-landscape-plain",
                         [=] { return videoShot(plainWide, plainMode); }, plainWide});
}
