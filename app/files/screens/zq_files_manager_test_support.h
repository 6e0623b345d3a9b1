/*
 * Builds a repeatable world for the files screens' tests and opens the real screen in it. SetUp
 * replaces process-wide state (time zone, home folder, clock, presenter, permissions, screen
 * metrics, services) and TearDown puts it back. A test first calls put() to create files, then
 * open() to show the screen, which scans them at once because background and main work both run in
 * place. The service fakes write down what they were asked in the fixture's vectors, which the
 * tests then compare.
 */
#pragma once
// The files screens' test fixture: a scratch home whose "Save" folder holds
// ffmpeg-made snapshots and recordings named as the writers name them, with
// creation times the test chooses, the test clock, the album answering as
// told, and the model's work run in place.

#include <gtest/gtest.h>

#include <QApplication>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>

#include "app/files/screens/files_screens.h"
#include "app/files/screens/zq_files_manager_delete_panel.h"
#include "app/files/screens/zq_files_manager_edit_panel.h"
#include "app/files/screens/zq_files_manager_export_panel.h"
#include "app/files/screens/zq_files_manager_filter_bar_panel.h"
#include "app/files/screens/zq_files_manager_grid_panel.h"
#include "app/files/screens/zq_files_manager_share_panel.h"
#include "app/files/screens/zq_files_manager_view_controller.h"
#include "app/files/screens/zq_picture_view_controller.h"
#include "app/foundation/qmtk_presenter.h"
#include "app/kit/screens/zq_base_navigation_controller.h"
#include "app/kit/screens/zq_kit_text.h"
#include "app/shell/zq_permission_access.h"
#include "platform/foundation/clock.h"
#include "platform/foundation/main_queue.h"
#include "platform/foundation/paths.h"
#include "platform/ui/screen_metrics.h"
#include "player/core/codec_test_support.h"

namespace fm_test {

namespace fs = std::filesystem;

// Grants capture and photo access at once, in the caller's stack, so an export never waits for a
// system prompt.
class AlbumAccess : public ZQPermissionSystem {
 public:
  void requestCaptureAccess(bool, std::function<void(bool)> answer) override { answer(true); }
  void requestPhotoAuthorization(std::optional<ZQPhotoAccessLevel>,
                                 std::function<void(int)> answer) override {
    answer(kAuthorized);
  }
  int locationAuthorizationStatus() override { return 0; }
  int locationAccuracyAuthorization() override { return 0; }
  void openApplicationSettings() override {}
};

// The moment of a local (Shanghai) time.
inline double localTime(int y, int mo, int d, int h, int mi, int s = 0) {
  // The fields follow the C conventions, years from 1900 and months from 0: April 2024 is stored
  // as 124 and 3. mktime reads them in the process's time zone, so the result is Shanghai time
  // only after SetUp has set TZ.
  std::tm t{};
  t.tm_year = y - 1900;
  t.tm_mon = mo - 1;
  t.tm_mday = d;
  t.tm_hour = h;
  t.tm_min = mi;
  t.tm_sec = s;
  // A negative value lets mktime work out itself whether daylight saving applies.
  t.tm_isdst = -1;
  return static_cast<double>(std::mktime(&t));
}

// Made once per run, removed when the run ends: a 1920×1080 snapshot and a
// short H.264 recording.
inline const std::string &sampleFolder() {
  // Declared before the folder, whose initializer needs it; as a static it lasts until the program
  // exits, so the files are encoded once and copied for each put().
  static const codec_test::TempDir samples;
  static const std::string folder = [] {
    const std::string dir = samples.File("samples");
    fs::create_directories(dir);
    const std::string jpg = dir + "/sample.jpg", mp4 = dir + "/sample.mp4";
    const int a = std::system(("ffmpeg -loglevel error -y -f lavfi -i testsrc2=size=1920x1080 "
                               "-frames:v 1 -q:v 2 '" +
                               jpg + "'")
                                  .c_str());
    // 0.4 seconds at 5 frames a second gives two frames, enough for a real recording while the
    // encode stays quick.
    const int b = std::system(("ffmpeg -loglevel error -y -f lavfi -i testsrc=size=640x360:rate=5 "
                               "-t 0.4 -pix_fmt yuv420p -c:v libx264 '" +
                               mp4 + "'")
                                  .c_str());
    // A missing ffmpeg or encoder shows up here as a failed expectation in the first test that
    // needs a sample.
    EXPECT_EQ(a, 0);
    EXPECT_EQ(b, 0);
    return dir;
  }();
  return folder;
}

class FilesScreenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    registerFilesManagerScreens();
    // The value is copied into a string before setenv, which may invalidate the pointer getenv
    // returned.
    oldTz_ = std::getenv("TZ") ? std::getenv("TZ") : "";
    setenv("TZ", "Asia/Shanghai", 1);
    tzset();
    // The save and thumbnail folders are asked for after this, so that they lie inside the scratch
    // home.
    platform::Paths::setAppHome(dir_.File("home"));
    save_ = ZQFilesManagerModel::saveFolder();
    fs::create_directories(save_);
    fs::create_directories(ZQFilesManagerModel::thumbFolder());
    // Noon on 15 April 2024 is "now" for tests that don't set the clock themselves.
    clock_ = std::make_shared<platform::ManualClock>(localTime(2024, 4, 15, 12, 0));
    platform::Clock::install(clock_);
    presenter_ = std::make_shared<QMTKRecordingPresenter>();
    setQMTKPresenter(presenter_);
    ZQPermissionAccess::setSystem(std::make_shared<AlbumAccess>());
    platform::ui::ScreenMetrics::setModePixelSize(QSize(750, 1334));
    platform::ui::ScreenMetrics::setStatusBarOrientation(platform::ui::Orientation::Portrait);
    ZQFilesManagerViewController::Services s;
    // Run in place but counted, so a test can still tell that the work was handed to the
    // background entry.
    s.runInBackground = [this](std::function<void()> t) {
      ++backgroundTasks;
      t();
    };
    s.runOnMain = [](std::function<void()> t) { t(); };
    // Answers from the times put() noted, not from the disk, and logs the order of the lookups. A
    // path put() did not make has no time.
    s.store.creationTime = [this](const std::string &path) -> std::optional<double> {
      scanned.push_back(path);
      auto it = times_.find(path);
      if (it == times_.end()) return std::nullopt;
      return it->second;
    };
    // The name is logged before the result is decided, so saved counts attempts, failed ones
    // included.
    s.store.saveImage = [this](const std::vector<uint8_t> &, const std::string &name) {
      saved.push_back(name);
      return !failing.count(name);
    };
    s.store.saveVideo = [this](const std::string &path) {
      saved.push_back(fs::path(path).filename().string());
      return !failing.count(fs::path(path).filename().string());
    };
    s.store.isVideoCompatible = [](const std::string &) { return true; };
    s.shareByPlatform = [this](ZQFilesManagerModel &, const std::vector<ZQShareItem> &items,
                               int platform, platform::ui::ViewController *) {
      shares.push_back({platform, items.size()});
    };
    ZQFilesManagerViewController::installServices(s);
  }
  void TearDown() override {
    // The screens go first, then the queue is run dry while the fakes are still installed, so late
    // work does not reach the app's own services.
    delete nav;
    platform::mainQueue()->drain();
    ZQFilesManagerViewController::installServices({});
    ZQPermissionAccess::setSystem(nullptr);
    setQMTKPresenter(nullptr);
    platform::Clock::install(nullptr);
    platform::ui::ScreenMetrics::setModePixelSize(std::nullopt);
    platform::ui::ScreenMetrics::setStatusBarOrientation(std::nullopt);
    platform::Paths::setAppHome("");
    setenv("TZ", oldTz_.c_str(), 1);
    tzset();
  }
  // A snapshot ("yyyy-MM-dd-HH-mm-ss-SSS.jpg") or recording
  // ("yyyy-MM-dd HH-mm-ss-SSS.mp4") made at `at`, a copy of the samples.
  std::string put(double at, bool video, int millis = 0) {
    // Fractions of a second are dropped here, and millis goes only into the name. 08:30 on 15
    // April 2024 with millis 2 gives "2024-04-15 08-30-00-002.mp4" for a recording.
    const std::time_t t = static_cast<std::time_t>(at);
    std::tm local{};
    localtime_r(&t, &local);
    char stamp[64];
    std::strftime(stamp, sizeof stamp, video ? "%Y-%m-%d %H-%M-%S" : "%Y-%m-%d-%H-%M-%S", &local);
    char name[96];
    std::snprintf(name, sizeof name, "%s-%03d%s", stamp, millis, video ? ".mp4" : ".jpg");
    const std::string path = save_ + "/" + name;
    // The same moment, kind and millis give the same name, so a second such put() overwrites the
    // file instead of adding one. Vary millis to get two files of one second.
    fs::copy_file(sampleFolder() + (video ? "/sample.mp4" : "/sample.jpg"), path,
                  fs::copy_options::overwrite_existing);
    // Keyed by full path, as the creation time lookup receives it; the test gets back the bare
    // name.
    times_[path] = at;
    return name;
  }
  // The default size is the 750×1334 mode at two pixels a point. Calling it again drops the
  // previous navigation stack, so pointers into the old screen must not be kept.
  ZQFilesManagerViewController *open(QSize size = QSize(375, 667), bool jumpTo = false) {
    delete nav;
    nav = new ZQBaseNavigationController;
    nav->resize(size);
    screen = new ZQFilesManagerViewController;
    // Set before the push, because initViews reads it once to choose between the menu and back
    // buttons.
    screen->isJumpTo = jumpTo;
    nav->pushViewController(screen, false);
    screen->loadViewIfNeeded();
    nav->show();
    screen->resize(size);
    QApplication::processEvents();
    return screen;
  }
  std::vector<std::string> toasts() const {
    std::vector<std::string> out;
    for (const auto &c : presenter_->calls())
      if (c.what == "toast") out.push_back(c.text);
    return out;
  }
  static std::string text(const char *key) { return localizedText(key).toStdString(); }
  QString title() const { return screen->navigationTitleLabel->text(); }
  // picked(2) is the edit mode title for two files: the localized word followed by "(2)".
  QString picked(size_t n) const { return QString("%1(%2)").arg(localizedText("已选择")).arg(n); }
  // The grid's day headers' texts, and which show "today".
  std::vector<std::string> days() const {
    std::vector<std::string> out;
    for (auto *h : screen->grid->headers()) out.push_back(h->timeLabel->text().toStdString());
    return out;
  }
  std::vector<bool> todays() const {
    std::vector<bool> out;
    // isHidden looks at the label's own flag, so the answer does not depend on the window being
    // shown.
    for (auto *h : screen->grid->headers()) out.push_back(!h->todayLabel->isHidden());
    return out;
  }

  codec_test::TempDir dir_;
  std::string oldTz_, save_;
  std::map<std::string, double> times_;
  std::shared_ptr<platform::ManualClock> clock_;
  std::shared_ptr<QMTKRecordingPresenter> presenter_;
  ZQBaseNavigationController *nav = nullptr;
  ZQFilesManagerViewController *screen = nullptr;
  std::vector<std::string> scanned, saved;
  std::set<std::string> failing;
  // Each entry is the platform passed and the number of items.
  std::vector<std::pair<int, size_t>> shares;
  int backgroundTasks = 0;
};

}  // namespace fm_test
