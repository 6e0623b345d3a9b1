// The local files as the user meets them: a week of snapshots and
// recordings by day under each filter, the edit mode with three picked, no
// files at all, the grid turned, and the picture viewer; on a plain phone
// (750×1334) and a notched one (1125×2436).
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <map>

#include "app/files/shots/zq_files_manager_shots.h"
#include "app/files/screens/zq_files_manager_edit_panel.h"
#include "app/files/screens/zq_files_manager_filter_bar_panel.h"
#include "app/files/screens/zq_files_manager_view_controller.h"
#include "app/files/screens/zq_picture_view_controller.h"
#include "app/kit/screens/zq_base_navigation_controller.h"
#include "platform/foundation/clock.h"
#include "platform/foundation/paths.h"
#include "platform/ui/registry.h"
#include "platform/ui/screen_metrics.h"

namespace {

namespace fs = std::filesystem;

// A yard, a road or a hall under a camera: each picture its own sky and a
// figure.
QImage fmShotPicture(int index, QSize size) {
  QImage image(size, QImage::Format_RGB32);
  QPainter p(&image);
  QLinearGradient sky(0, 0, 0, size.height());
  // The hue moves 37 degrees with each index and wraps to stay below 360, the end of Qt's hue
  // range: index 5 gives 385 % 360 = 25.
  sky.setColorAt(0, QColor::fromHsv((200 + index * 37) % 360, 110, 170));
  sky.setColorAt(1, QColor(40, 44, 52));
  p.fillRect(image.rect(), sky);
  const int w = size.width(), h = size.height();
  p.fillRect(QRect(0, h * 2 / 3, w, h / 3), QColor(86, 90, 80));
  // The two extra pixels let the wall overlap the ground, so rounding in the divisions leaves no
  // gap: at a height of 720 the wall ends at 240 + 242 = 482 and the ground starts at 480. The
  // door below ends the same way.
  p.fillRect(QRect(w / 12, h / 3, w / 3, h / 3 + 2), QColor(130, 110, 96));
  p.fillRect(QRect(w / 6, h / 2, w / 12, h / 6 + 2), QColor(60, 48, 40));
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(220, 205, 180));
  // The figure stays in the band from the middle to five sixths of the width. At 1280 wide, index
  // 13 gives 640 + 689 % 426 = 903. The width must be at least 3, or the remainder would divide by
  // zero.
  const int x = w / 2 + (index * 53) % (w / 3);
  p.drawEllipse(QPoint(x, h * 13 / 24), h / 26, h / 26);
  p.drawRoundedRect(QRect(x - h / 22, h * 14 / 24, h / 11, h / 6), 4, 4);
  p.setPen(Qt::white);
  QFont font = p.font();
  font.setPixelSize(std::max(10, h / 16));
  p.setFont(font);
  // The camera number runs from 1 to 4 and the minute is padded to two digits: index 5 reads "CAM
  // 2  10:35", index 0 "CAM 1  10:00".
  p.drawText(QRect(0, 4, w, h / 10), Qt::AlignCenter,
             QString("CAM %1  10:%2").arg(index % 4 + 1).arg(index * 7 % 60, 2, 10, QChar('0')));
  return image;
}

// The scratch folder, which is removed when this object is destroyed, and the creation time in
// epoch seconds of each file written there, keyed by its full path.
struct FmShotFiles {
  QTemporaryDir home;
  std::map<std::string, double> created;
};

FmShotFiles &fmShotFiles() {
  // One instance serves the whole process, so files written for the first shot are still there for
  // later ones and the folder lasts until exit.
  static FmShotFiles files;
  return files;
}

// Writes the week's files (or none) into a scratch home and points the
// store at it.
void fmShotUseFiles(bool any) {
  FmShotFiles &f = fmShotFiles();
  // The two cases have separate homes, so the empty state stays empty even after other shots have
  // written their files.
  const std::string home = f.home.path().toStdString() + (any ? "/files" : "/empty");
  platform::Paths::setAppHome(home);
  const std::string save = home + "/Documents/Save";
  fs::create_directories(save);
  fs::create_directories(platform::Paths::cachesPath() + "/Thumb");
  // Files are written once; later shots find the folder filled and use the times already stored in
  // the map.
  if (any && fs::is_empty(save)) {
    // Today's day starts at 04:00: the newest files are just before now.
    const double now = platform::Clock::current()->wallNow() - 4 * 3600 - 600;
    for (int i = 0; i < 14; ++i) {
      // The offsets make three groups of days: six files 15 minutes apart, five a day earlier at
      // 10-minute steps, three another two days back at 5-minute steps. For example, i = 5 lies
      // 4500 s back, i = 6 lies 90000 s and i = 11 lies 262500 s.
      const double at = now - (i < 6 ? i * 900 : i < 11 ? 86400 + i * 600 : 3 * 86400 + i * 300);
      const std::time_t t = static_cast<std::time_t>(at);
      std::tm local{};
      localtime_r(&t, &local);
      char name[64];
      // Indexes 1, 4, 7, 10 and 13 become recordings, the other nine pictures, so each group holds
      // both kinds.
      const bool video = i % 3 == 1;
      // A recording's name has a space between date and time where a picture's has a hyphen. Names
      // go down to the second, and the offsets keep them from colliding.
      std::strftime(name, sizeof name, video ? "%Y-%m-%d %H-%M-%S-000" : "%Y-%m-%d-%H-%M-%S-000",
                    &local);
      const std::string file = save + "/" + name + (video ? ".mp4" : ".jpg");
      if (video) {
        // The recording's first picture stands ready in the thumbnail cache.
        std::ofstream(file) << "not played in the shots";
        // The thumbnail takes the recording's name without ".mp4" and adds ".jpg".
        fmShotPicture(i, QSize(320, 180))
            .save(QString::fromStdString(platform::Paths::cachesPath() + "/Thumb/" + name + ".jpg"),
                  "JPEG", 85);
      } else {
        fmShotPicture(i, QSize(1280, 720)).save(QString::fromStdString(file), "JPEG", 85);
      }
      f.created[file] = at;
    }
  }
  // The lookup needs the exact path string used when the file was written; any other path yields
  // no time. The lambda captures nothing and reaches the map through the static instance, so it
  // stays valid after this function returns.
  ZQFilesManagerModel::setDefaultCreationTime([](const std::string &path) -> std::optional<double> {
    auto it = fmShotFiles().created.find(path);
    if (it == fmShotFiles().created.end()) return std::nullopt;
    return it->second;
  });
  ZQFilesManagerViewController::Services s;
  // Both services run their task at once on the calling thread. Work handed to them is done before
  // the call that started it returns, so fmShot() can use the lists without waiting.
  s.runInBackground = [](std::function<void()> task) { task(); };
  s.runOnMain = [](std::function<void()> task) { task(); };
  ZQFilesManagerViewController::installServices(s);
}

void fmShotScreen(QSize size, QSize mode) {
  using platform::ui::ScreenMetrics;
  ScreenMetrics::setModePixelSize(mode);
  ScreenMetrics::setStatusBarOrientation(size.width() > size.height()
                                             ? platform::ui::Orientation::LandscapeRight
                                             : platform::ui::Orientation::Portrait);
}

enum class FmShot { Time, Picture, Video, Edit, Empty, Viewer };

// Builds one state from scratch. Metrics, files and services come first because the screens
// created after them use that shared state; the returned navigation controller holds the pushed
// screens.
QWidget *fmShot(QSize size, QSize mode, FmShot what) {
  fmShotScreen(size, mode);
  fmShotUseFiles(what != FmShot::Empty);
  auto *nav = new ZQBaseNavigationController;
  nav->resize(size);
  auto *files = new ZQFilesManagerViewController;
  nav->pushViewController(files, false);
  files->resize(size);
  files->loadViewIfNeeded();
  if (what == FmShot::Picture) files->filterBar->onCameraButtonClick();
  if (what == FmShot::Video) files->filterBar->onPlaybackButtonClick();
  if (what == FmShot::Edit) {
    // Edit mode is entered before the picks: items 0 and 2 of the first section and item 1 of the
    // second.
    files->edit->onEditButtonClick();
    for (auto [s, i] : {std::pair<size_t, size_t>{0, 0}, {0, 2}, {1, 1}})
      files->didSelectItemAtIndexPath(s, i);
  }
  if (what == FmShot::Viewer) {
    auto *viewer = new ZQPictureViewController;
    // The viewer gets the picture list the files screen has just built, so that screen must be
    // loaded first, even though the viewer then covers it.
    viewer->fileList = files->fileByPictureArray;
    // The second picture is shown, which leaves neighbours on both sides when there are three or
    // more; the size check keeps the index in range.
    if (viewer->fileList.size() > 1) viewer->fileBean = viewer->fileList[1];
    nav->pushViewController(viewer, false);
    viewer->resize(size);
    viewer->loadViewIfNeeded();
  }
  return nav;
}

}  // namespace

void zqRegisterFilesManagerShots() {
  using platform::ui::Shot;
  using platform::ui::ShotRegistry;
  const QSize plain(375, 667), plainMode(750, 1334), notched(375, 812), notchedMode(1125, 2436);
  // Six states on two phones make twelve shots; the three landscape ones below bring the total to
  // fifteen.
  const std::pair<const char *, FmShot> states[] = {
      {"files.grid-time", FmShot::Time},   {"files.grid-picture", FmShot::Picture},
      {"files.grid-video", FmShot::Video}, {"files.edit", FmShot::Edit},
      {"files.empty", FmShot::Empty},      {"files.viewer", FmShot::Viewer}};
  for (const auto &[name, what] : states) {
    // The init-capture copies the state under its own name, since C++17 does not let a lambda
    // capture a structured binding directly.
    ShotRegistry::add(Shot{std::string(name) + "-750x1334",
                           [=, what = what] { return fmShot(plain, plainMode, what); }, plain});
    ShotRegistry::add(Shot{std::string(name) + "-1125x2436",
                           [=, what = what] { return fmShot(notched, notchedMode, what); },
                           notched});
  }
  const QSize wide(667, 375), wideNotched(812, 375);
  ShotRegistry::add(Shot{"files.grid-time-landscape",
                         [=] { return fmShot(wide, plainMode, FmShot::Time); }, wide});
  ShotRegistry::add(Shot{"files.grid-time-landscape-1125x2436",
                         [=] { return fmShot(wideNotched, notchedMode, FmShot::Time); },
                         wideNotched});
  ShotRegistry::add(Shot{"files.viewer-landscape",
                         [=] { return fmShot(wide, plainMode, FmShot::Viewer); }, wide});
}
