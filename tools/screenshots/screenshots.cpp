// Draws the registered shots into PNG files.
//
//   screenshots --list                       the shots' names, one a line
//   screenshots --stubs                      the routing table's screens no
//                                            library registers yet
//   screenshots --out DIR [NAME|PREFIX*]...  DIR/NAME.png for each shot named
//                                            (all of them when none is)
//   screenshots --size WxH --out DIR ...     the same, each shot drawn at WxH
//                                            (a window's size to check)
//   screenshots --scenes DIR [program options]...
//                                            the app composed and started as
//                                            talvex_app starts it with those
//                                            options, driven to each scene:
//                                            DIR/app.*.png (with --add-device,
//                                            its channels playing in live
//                                            view, then the side menu and the
//                                            devices manager)
//
// Without a display it draws offscreen; under `xvfb-run -a` it draws on the
// X server, where the video panes use OpenGL. A shot that comes out blank
// (every pixel the same) is an error: the program says which and exits 1.
#include <QApplication>
#include <QDir>
#include <QImage>
#include <QWidget>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/alarm/shots/alarm_shots.h"
#include "app/compose/zq_app_compose.h"
#include "app/config/shots/config_shots.h"
#include "app/files/shots/files_shots.h"
#include "app/library/shots/library_shots.h"
#include "app/settings/shots/settings_shots.h"
#include "app/wifi/shots/wifi_shots.h"
#include "app/share/shots/share_shots.h"
#include "app/kit/shots/kit_shots.h"
#include "app/kit/screens/zq_storyboard.h"
#include "app/kit/zq_storyboard_routes.h"
#include "app/favorites/shots/favorites_shots.h"
#include "app/live/shots/live_shots.h"
#include "app/account/shots/account_shots.h"
#include "app/pickers/shots/devices_pickers_shots.h"
#include "app/devices/shots/devices_shots.h"
#include "app/playback/shots/recordings_shots.h"
#include "app/shell/shots/shell_shots.h"
#include "platform/ui/animations.h"
#include "platform/ui/fonts.h"
#include "platform/ui/main_queue_driver.h"
#include "platform/ui/registry.h"
#include "scenes.h"

namespace {

bool blank(const QImage &image) {
  if (image.isNull()) return true;
  const QRgb first = image.pixel(0, 0);
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      if (image.pixel(x, y) != first) return false;
    }
  }
  return true;
}

int usage() {
  std::fprintf(stderr,
               "usage: screenshots --list | --stubs | [--size WxH] --out DIR [NAME|PREFIX*]...\n"
               "       screenshots --scenes DIR [program options]...\n");
  return 2;
}

}  // namespace

int main(int argc, char **argv) {
  if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
  }
  if (argc >= 2 && std::string(argv[1]) == "--scenes") {
    if (argc < 3) return usage();
    const int status =
        runScenes(argc, argv, argv[2], std::vector<std::string>(argv + 3, argv + argc));
    // As the program ends: the device SDKs' engine threads run until the
    // process ends, so its static objects are not destroyed under them.
    std::fflush(nullptr);
    std::_Exit(status);
  }
  QApplication app(argc, argv);
  platform::ui::applyAppFonts();
  platform::ui::Animations::setInstant(true);
  platform::ui::driveMainQueue();
  // The screens the app registers, as it registers them; the shots draw
  // them with their own state.
  zqRegisterAppScreens(ZQAppOptions{});
  registerKitShots();
  registerShellShots();
  registerLiveShots();
  registerRecordingsShots();
  registerAccountShots();
  registerDevicesShots();
  registerAlarmShots();
  registerWifiShots();
  registerShareShots();
  registerFavoritesShots();
  registerDevicesPickerShots();
  registerConfigShots();
  registerFilesShots();
  registerLibraryShots();
  registerSettingsShots();

  std::vector<std::string> args(argv + 1, argv + argc);
  std::optional<QSize> size;
  if (args.size() >= 2 && args[0] == "--size") {
    int w = 0, h = 0;
    if (std::sscanf(args[1].c_str(), "%dx%d", &w, &h) != 2 || w < 1 || h < 1 || w > 16384 ||
        h > 16384)
      return usage();
    size = QSize(w, h);
    args.erase(args.begin(), args.begin() + 2);
  }
  if (args.size() == 1 && args[0] == "--list") {
    for (const auto &shot : platform::ui::ShotRegistry::all())
      std::printf("%s\n", shot.name.c_str());
    return 0;
  }
  if (args.size() == 1 && args[0] == "--stubs") {
    for (const std::string &identifier : ZQStoryboardRoutes::identifiers()) {
      std::unique_ptr<platform::ui::ViewController> screen(
          ZQStoryboard::ZQInstantiateViewControllerWithidentifier(identifier));
      if (screen && ZQStoryboard::isStub(screen.get())) std::printf("%s\n", identifier.c_str());
    }
    return 0;
  }
  if (args.size() < 2 || args[0] != "--out") return usage();
  const QString dir = QString::fromStdString(args[1]);
  if (!QDir().mkpath(dir)) {
    std::fprintf(stderr, "screenshots: cannot make %s\n", args[1].c_str());
    return 1;
  }
  std::vector<platform::ui::Shot> shots;
  if (args.size() == 2) shots = platform::ui::ShotRegistry::all();
  for (size_t i = 2; i < args.size(); ++i) {
    auto found = platform::ui::ShotRegistry::matching(args[i]);
    if (found.empty()) {
      std::fprintf(stderr, "screenshots: no shot matches %s\n", args[i].c_str());
      return 1;
    }
    shots.insert(shots.end(), found.begin(), found.end());
  }
  int failures = 0;
  for (const auto &shot : shots) {
    std::unique_ptr<QWidget> widget(shot.make());
    if (!widget) {
      std::fprintf(stderr, "screenshots: %s made nothing\n", shot.name.c_str());
      ++failures;
      continue;
    }
    widget->resize(size ? *size : shot.size);
    widget->show();
    platform::ui::pumpFor(0.15);
    QImage image = widget->grab().toImage();
    const QString path = dir + "/" + QString::fromStdString(shot.name) + ".png";
    if (blank(image)) {
      std::fprintf(stderr, "screenshots: %s is blank\n", shot.name.c_str());
      ++failures;
    } else if (!image.save(path)) {
      std::fprintf(stderr, "screenshots: cannot write %s\n", path.toLocal8Bit().constData());
      ++failures;
    } else {
      std::printf("%s\n", path.toLocal8Bit().constData());
    }
    widget->hide();
  }
  platform::ui::stopDrivingMainQueue();
  return failures ? 1 : 0;
}
