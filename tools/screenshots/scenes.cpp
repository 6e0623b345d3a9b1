#include "scenes.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QTemporaryDir>
#include <QWindow>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>

#include "app/main/zq_app_live_report.h"
#include "app/main/zq_app_live_run.h"
#include "app/main/zq_app_options.h"
#include "app/panes/screens/zq_pane_player_view.h"
#include "app/main/zq_app_program.h"
#include "app/shell/screens/zq_app_window.h"
#include "app/shell/screens/zq_root_view_controller.h"
#include "platform/foundation/localizer.h"
#include "platform/foundation/paths.h"
#include "platform/ui/main_queue_driver.h"
#include "platform/ui/screen_metrics.h"
#include "platform/ui/view_controller.h"

namespace {

// A device's live streams come up within seconds; a loaded machine under
// the sanitizers takes its time.
constexpr double kPlayWaitSeconds = 120;
constexpr double kScreenWaitSeconds = 30;
constexpr QSize kLandscapeWindow{844, 390};

bool blankImage(const QImage &image) {
  if (image.isNull()) return true;
  const QRgb first = image.pixel(0, 0);
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (image.pixel(x, y) != first) return false;
  return true;
}

// A file below the app's folder of saved snapshots and recordings.
bool savedFile() {
  std::error_code ec;
  for (const auto &entry : std::filesystem::recursive_directory_iterator(
           platform::Paths::documentsPath() + "/Save", ec))
    if (entry.is_regular_file(ec) && entry.file_size(ec) > 0) return true;
  return false;
}

class SceneRun {
 public:
  SceneRun(ZQAppWindow *window, QString dir) : window_(window), dir_(std::move(dir)) {}

  int failures() const { return failures_; }

  platform::ui::ViewController *top() const {
    return window_ && window_->root() ? window_->root()->topContentScreen() : nullptr;
  }

  // The live screen on top shows `count` panes (any number for 0), and
  // every one of them that has a channel has drawn the channel's pictures.
  bool livePlaying(size_t count = 0) const {
    const auto panes = zqLivePanes(top(), window_);
    return panes && (count == 0 || panes->size() == count) && zqEveryChannelPanePictured(*panes);
  }

  // The side menu's section `identifier` is the content, its menu closed.
  bool section(const char *identifier) const {
    const platform::ui::ViewController *shown = window_->root()->contentViewController();
    return shown && shown->identifier() == identifier && !window_->root()->isMenuVisible();
  }

  // A video pane the window shows holds a picture: its pixels spread over
  // many colours, none of which covers most of it (a cover, a spinner on
  // grey or black bars alone do not).
  bool panePictured() const {
    const QImage image = window_->grab().toImage();
    const double scale = image.devicePixelRatio();
    for (ZQPanePlayerView *pane : window_->findChildren<ZQPanePlayerView *>()) {
      if (!pane->isVisible()) continue;
      const QRect r =
          QRect(QPointF(pane->mapTo(window_, QPoint(0, 0))).toPoint() * scale, pane->size() * scale)
              .intersected(image.rect());
      std::map<QRgb, int> colours;
      int samples = 0;
      for (int y = r.top() + 2; y < r.bottom() - 2; y += 3)
        for (int x = r.left() + 2; x < r.right() - 2; x += 3) {
          const QRgb c = image.pixel(x, y);
          ++colours[qRgb(qRed(c) & 0xf0, qGreen(c) & 0xf0, qBlue(c) & 0xf0)];
          ++samples;
        }
      int most = 0;
      for (const auto &entry : colours) most = std::max(most, entry.second);
      if (colours.size() > 12 && most * 5 < samples * 4) return true;
    }
    return false;
  }

  // The window shows the text `text` in a visible label.
  bool shows(const std::string &text) const {
    const QString wanted = QString::fromStdString(text);
    for (const QLabel *label : window_->findChildren<QLabel *>())
      if (label->isVisible() && label->text() == wanted) return true;
    return false;
  }

  // The panes of the live screen's page, 0 when no live screen is on top.
  size_t livePanes() const {
    const auto panes = zqLivePanes(top(), window_);
    return panes ? panes->size() : 0;
  }

  // Waits for `reached` (at most `seconds`), lets what follows it draw, and
  // saves the window as DIR/NAME.png.
  bool scene(const char *name, const std::function<bool()> &reached, double seconds) {
    if (!window_ || !platform::ui::pumpUntil([&] { return window_ && reached(); }, seconds)) {
      std::fprintf(stderr, "screenshots: the scene %s was not reached in %.0f s\n", name, seconds);
      ++failures_;
      return false;
    }
    platform::ui::pumpFor(1.0);
    const QImage image = window_->grab().toImage();
    const QString path = dir_ + "/" + name + ".png";
    if (blankImage(image)) {
      std::fprintf(stderr, "screenshots: %s is blank\n", name);
      ++failures_;
      return false;
    }
    if (!image.save(path, "PNG")) {
      std::fprintf(stderr, "screenshots: cannot write %s\n", path.toLocal8Bit().constData());
      ++failures_;
      return false;
    }
    std::printf("%s\n", path.toLocal8Bit().constData());
    std::fflush(stdout);
    return true;
  }

  // A press and release of the left button on the visible text `text` of
  // the window, through the window system's window, as a person's click
  // arrives; false, and a failure, when the window shows no such text.
  bool click(const QString &text) {
    return clickOn(text, [&text](QWidget *w) {
      const auto *label = qobject_cast<QLabel *>(w);
      const auto *button = qobject_cast<QAbstractButton *>(w);
      return (label && label->text() == text) || (button && button->text() == text);
    });
  }

  // The same on the visible button named `name` (one drawn without text).
  bool clickNamed(const QString &name) {
    return clickOn(name, [&name](QWidget *w) {
      return qobject_cast<QAbstractButton *>(w) && w->objectName() == name;
    });
  }

  ZQAppWindow *window() const { return window_; }

  // A step between scenes that did not come about, `why` said.
  void fail(const char *why) {
    std::fprintf(stderr, "screenshots: %s\n", why);
    ++failures_;
  }

 private:
  bool clickOn(const QString &what, const std::function<bool(QWidget *)> &wanted) {
    if (!window_) return false;
    QWidget *target = nullptr;
    for (QWidget *w : window_->findChildren<QWidget *>()) {
      if (w->isVisible() && w->isEnabled() && wanted(w)) {
        target = w;
        break;
      }
    }
    QWindow *handle = window_->windowHandle();
    if (!target || !handle) {
      std::fprintf(stderr, "screenshots: the window shows no %s to click\n",
                   what.toUtf8().constData());
      ++failures_;
      return false;
    }
    const QPointF at = target->mapTo(window_, target->rect().center());
    const QPointF global = window_->mapToGlobal(at);
    QMouseEvent press(QEvent::MouseButtonPress, at, global, Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(handle, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, global, Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(handle, &release);
    return true;
  }

  QPointer<ZQAppWindow> window_;
  QString dir_;
  int failures_ = 0;
};

// The scenes of a device's channels: live view playing on the page it
// opened on, turned to landscape, on one pane and with a snapshot taken,
// the recordings of the selected channel, the side menu over them, the
// devices manager and the files manager with the snapshot.
void deviceScenes(SceneRun &run) {
  if (!run.scene(
          "app.live.portrait", [&] { return run.livePlaying(); }, kPlayWaitSeconds))
    return;
  const size_t opened = run.livePanes();
  ZQAppWindow *window = run.window();
  const QSize portrait = window->size();
  const QSize least = window->minimumSize();
  // Turned by size, as the program's timed run turns it: the window's least
  // size, an upright one, turns with it.
  window->setMinimumSize(least.transposed().boundedTo(kLandscapeWindow));
  window->resize(kLandscapeWindow);
  run.scene(
      "app.live.landscape",
      [&] {
        const platform::ui::ViewController *live = run.top();
        return live && live->width() > live->height() && run.livePlaying();
      },
      kPlayWaitSeconds);
  window->setMinimumSize(least);
  window->resize(portrait);
  if (!platform::ui::pumpUntil(
          [&] {
            const platform::ui::ViewController *live = run.top();
            return !live || live->height() > live->width();
          },
          kScreenWaitSeconds)) {
    run.fail("live view did not turn upright again");
    return;
  }
  zqSetLivePaneCount(run.top(), 1);
  run.scene(
      "app.live.one-pane", [&] { return run.livePlaying(1); }, kPlayWaitSeconds);
  zqSetLivePaneCount(run.top(), opened);
  if (!platform::ui::pumpUntil([&] { return run.livePlaying(opened); }, kPlayWaitSeconds)) {
    run.fail("live view did not play its first page again");
    return;
  }
  // A snapshot of the selected pane, which the files manager shows later.
  // Tapped again, as a person would, when a tap took no picture (the
  // selected pane's picture held by its decoder at that moment).
  for (int tap = 0; tap < 5 && !savedFile(); ++tap) {
    if (!run.clickNamed("cameraButton")) return;
    platform::ui::pumpUntil(savedFile, kScreenWaitSeconds / 3);
  }
  if (!run.scene("app.live.snapshot", savedFile, kScreenWaitSeconds)) return;
  // The selected channel's recordings, as 查看回放 opens them: the time
  // ruler and the date above it on the time being played. A recorder with
  // a recording there plays it; one without says it has none.
  if (!run.click("查看回放")) return;
  const auto playbackShown = [&] {
    const platform::ui::ViewController *shown = run.top();
    return shown && shown->isVisible() && !zqLivePanes(run.top(), window);
  };
  platform::ui::pumpUntil([&] { return playbackShown() && run.panePictured(); },
                          kPlayWaitSeconds / 2);
  const std::string none = platform::Localizer::localizedString("该时间点没有录像");
  if (!run.scene(
          "app.playback",
          [&] { return playbackShown() && (run.panePictured() || run.shows(none)); },
          kScreenWaitSeconds))
    return;
  if (run.panePictured()) std::printf("app.playback: a recording plays\n");
  window->root()->presentLeftMenuViewController();
  if (!run.scene(
          "app.menu", [&] { return window->root()->isMenuVisible(); }, kScreenWaitSeconds))
    return;
  if (!run.click("设备管理")) return;
  if (!run.scene(
          "app.devices", [&] { return run.section("DevicesManagerNavigationController"); },
          kScreenWaitSeconds))
    return;
  window->root()->presentLeftMenuViewController();
  if (!platform::ui::pumpUntil([&] { return window->root()->isMenuVisible(); },
                               kScreenWaitSeconds)) {
    run.fail("the side menu did not open");
    return;
  }
  platform::ui::pumpFor(1.0);  // the menu slides in before its rows take a click
  if (!run.click("文件管理")) return;
  run.scene(
      "app.files", [&] { return run.section("FilesManagerNavigationController"); },
      kScreenWaitSeconds);
}

}  // namespace

int runScenes(int argc, char **argv, const std::string &dir, const std::vector<std::string> &args) {
  std::vector<std::string> programArgs = args;
  // The app never writes into the home of the person running the tool.
  QTemporaryDir scratch;
  if (std::find(args.begin(), args.end(), "--home") == args.end()) {
    if (!scratch.isValid()) {
      std::fprintf(stderr, "screenshots: no scratch folder for the app's home\n");
      return 1;
    }
    const std::string home = scratch.filePath("home").toStdString();
    QDir().mkpath(QString::fromStdString(home));
    programArgs.insert(programArgs.begin(), {"--home", home});
    if (!std::getenv("TALVEX_KEYCHAIN_DIR"))
      setenv("TALVEX_KEYCHAIN_DIR", scratch.filePath("keychain").toLocal8Bit().constData(), 1);
  }
  // The scenes are the phone's upright screens, turned by size where a
  // scene asks: the window the program would open on a wide desktop is
  // landscape.
  if (std::find(programArgs.begin(), programArgs.end(), "--window") == programArgs.end())
    programArgs.insert(programArgs.end(),
                       {"--window", std::to_string(platform::ui::kDefaultWindowSize.width()) + "x" +
                                        std::to_string(platform::ui::kDefaultWindowSize.height())});
  const ZQAppOptionsResult parsed =
      zqParseAppOptions(programArgs, std::getenv(kZQAppPasswordVariable));
  if (!parsed.options) {
    std::fprintf(stderr, "screenshots: the program's options are refused: %s\n",
                 parsed.error.c_str());
    return 2;
  }
  if (!QDir().mkpath(QString::fromStdString(dir))) {
    std::fprintf(stderr, "screenshots: cannot make %s\n", dir.c_str());
    return 1;
  }
  ZQAppDelegate *delegate = zqStartAppProgram(*parsed.options);
  QApplication app(argc, argv);
  int status = 0;
  ZQAppWindow *window =
      zqOpenAppWindow(delegate, *parsed.options, [&status](int result) { status = result; });
  SceneRun run(window, QString::fromStdString(dir));
  // Without a device, the window as the launch leaves it (a fresh home's
  // privacy consent).
  if (parsed.options->addsDevice())
    deviceScenes(run);
  else
    run.scene(
        "app.window", [] { return true; }, kScreenWaitSeconds);
  if (window) window->close();
  platform::ui::stopDrivingMainQueue();
  return run.failures() || status ? 1 : 0;
}
