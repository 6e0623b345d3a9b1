// The caching video player's shots: "files.ym-player-landscape"
// (the full-screen page of the guide video) and "files.ym-player-portrait"
// (the same player in an upright window), each also on a notched phone,
// and "files.ym-player-timeout" (a download's time-out message), playing a
// clip that ffmpeg makes for the shot.
#include <QCoreApplication>
#include <QProcess>
#include <QSize>
#include <cstdlib>
#include <filesystem>

#include "app/files/shots/files_shots.h"
#include "app/files/screens/ym_player_host.h"
#include "platform/ui/main_queue_driver.h"
#include "platform/ui/registry.h"
#include "platform/ui/screen_metrics.h"
#include "platform/ui/video_surface.h"

namespace {

// A few seconds of ffmpeg's test pattern, made once per run.
std::string ymShotClip() {
  static std::string path;
  if (!path.empty() && std::filesystem::exists(path)) return path;
  path = (std::filesystem::temp_directory_path() /
          ("ym_player_shot_" + std::to_string(QCoreApplication::applicationPid()) + ".mp4"))
             .string();
  std::atexit([] {
    std::error_code ec;
    std::filesystem::remove(path, ec);
  });
  QProcess::execute(
      "ffmpeg", {"-loglevel", "error", "-y", "-f", "lavfi", "-i", "testsrc2=size=640x360:rate=25",
                 "-t", "4", "-c:v", "libx264", "-preset", "ultrafast", "-pix_fmt", "yuv420p",
                 QString::fromStdString(path)});
  return path;
}

QWidget *ymPlayerShot(QSize window, QSize mode, bool timedOut) {
  using platform::ui::ScreenMetrics;
  ScreenMetrics::setModePixelSize(mode);
  auto *page = new YMPlayerHostViewController;
  QObject::connect(page, &QObject::destroyed, [] { ScreenMetrics::clearModePixelSize(); });
  page->resize(window);
  page->show();
  page->player().setMuted(true);
  page->play("file://" + ymShotClip());
  YMPlayer &player = page->player();
  platform::ui::pumpUntil([&] { return player.current() >= 1 && player.currentPlayerLayer; }, 10);
  player.pause();
  player.fullScreen();  // the bars shown, as the page opens
  if (timedOut) player.showMessage(ymPlayerDownloadErrorText(-1001), false);
  platform::ui::pumpFor(0.4);
  return page;
}

}  // namespace

void registerCachingPlayerShots() {
  using platform::ui::Shot;
  using platform::ui::ShotRegistry;
  const struct {
    const char *name;
    QSize window, mode;
    bool timedOut;
  } shots[] = {
      {"files.ym-player-landscape", {667, 375}, {750, 1334}, false},
      {"files.ym-player-landscape-notched", {812, 375}, {1125, 2436}, false},
      {"files.ym-player-portrait", {375, 667}, {750, 1334}, false},
      {"files.ym-player-portrait-notched", {375, 812}, {1125, 2436}, false},
      {"files.ym-player-timeout", {812, 375}, {1125, 2436}, true},
  };
  for (const auto &s : shots) {
    const QSize window = s.window, mode = s.mode;
    const bool timedOut = s.timedOut;
    ShotRegistry::add(Shot{s.name, [=] { return ymPlayerShot(window, mode, timedOut); }, window});
  }
}
