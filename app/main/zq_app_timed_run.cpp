#include "app/main/zq_app_timed_run.h"

#include <QDir>
#include <QFile>
#include <QPixmap>
#include <QPointer>
#include <QTimer>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>

#include "app/main/zq_app_live_report.h"
#include "app/main/zq_app_live_run.h"
#include "app/shell/screens/zq_app_window.h"
#include "platform/ui/main_queue_driver.h"
#include "platform/ui/view_controller.h"
#include "platform/ui/window_fit.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr double kPictureWaitSeconds = 30;
// How long a measured run waits for the bars to hide once every pane has a
// picture; they hide a few seconds after the last pane started.
constexpr double kBarsWaitSeconds = 10;
constexpr int kPollMilliseconds = 100;
constexpr int kRecordMilliseconds = 4000;
constexpr QSize kLandscapeWindow{844, 390};

struct TimedRun {
  QPointer<ZQAppWindow> window;
  QPointer<platform::ui::ViewController> live;
  double seconds = 0;
  bool measureOnly = false;
  size_t panes = 0;  // the page's pane count to wait for; 0 for any
  QString out;
  std::function<void(int)> finish;
  Clock::time_point opened = Clock::now();
  std::optional<Clock::time_point> pictured;  // when every pane first had a picture

  QString file(const char *name) const { return QDir(out).filePath(name); }
  bool alive() const { return window && live; }
};
using Run = std::shared_ptr<TimedRun>;

void timedRunFail(const Run &run, const std::string &why) {
  std::fprintf(stderr, "talvex_app: %s\n", why.c_str());
  std::fflush(stderr);
  run->finish(1);
}

bool timedRunSave(const Run &run, const char *name) {
  return run->window->grab().save(run->file(name), "PNG");
}

// From the window's coordinates to the pixels of its picture.
void timedRunScale(std::vector<ZQAppPane> &panes, double scale) {
  for (ZQAppPane &p : panes) {
    p.x = static_cast<int>(std::lround(p.x * scale));
    p.y = static_cast<int>(std::lround(p.y * scale));
    p.width = static_cast<int>(std::lround(p.width * scale));
    p.height = static_cast<int>(std::lround(p.height * scale));
  }
}

// live.json and a line per pane; answers whether the file was written.
bool timedRunWriteReport(const Run &run, const std::vector<ZQAppPaneRun> &runs) {
  std::ofstream json(run->file("live.json").toStdString());
  json << zqLiveJson(runs);
  if (!json.flush()) {
    timedRunFail(run, "live.json was not written");
    return false;
  }
  for (size_t i = 0; i < runs.size(); ++i) std::printf("%s\n", zqPaneLine(i, runs[i]).c_str());
  return true;
}

void timedRunReport(const Run &run, const std::vector<ZQAppPaneRun> &runs) {
  if (!run->alive()) return;
  const std::string recorded = zqStopLiveRecording(run->live);
  std::error_code ec;
  // The writers keep no recording that no picture reached (the stream
  // stopped, or the disk full before the first one): nothing playable.
  if (!recorded.empty() && !std::filesystem::is_regular_file(recorded, ec)) {
    timedRunFail(run, "the recording was not written: no picture reached " + recorded +
                          ", and a recording without one is not kept");
    return;
  }
  if (recorded.empty() ||
      !std::filesystem::copy_file(recorded, run->file("live.mp4").toStdString(),
                                  std::filesystem::copy_options::overwrite_existing, ec)) {
    timedRunFail(run, "the recording was not written" + (ec ? ": " + ec.message() : ""));
    return;
  }
  if (!timedRunWriteReport(run, runs)) return;
  std::printf("time to first picture: %.2f s\n", zqTimeToFirstPicture(runs));
  std::fflush(stdout);
  run->finish(0);
}

// The seconds since the first reading of the panes: the pictures drawn are
// counted over the time that passed, not the time asked for, which a timer
// under load ends late.
double timedRunSecondsSince(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// The pane rectangles in the window's pixels; nothing is drawn or turned, so
// that the seconds measured are live view's alone.
void timedRunMeasure(const Run &run, const std::vector<ZQAppPane> &atStart,
                     Clock::time_point start) {
  if (!run->alive()) return;
  std::optional<std::vector<ZQAppPane>> atEnd = zqLivePanes(run->live, run->window);
  const double seconds = timedRunSecondsSince(start);
  if (!atEnd) {
    timedRunFail(run, "the live view screen reports no panes");
    return;
  }
  timedRunScale(*atEnd, run->window->devicePixelRatioF());
  if (!timedRunWriteReport(run, zqPaneRuns(atStart, *atEnd, seconds))) return;
  std::fflush(stdout);
  run->finish(0);
}

void timedRunCapture(const Run &run, const std::vector<ZQAppPane> &atStart,
                     Clock::time_point start) {
  if (!run->alive()) return;
  if (run->measureOnly) {
    timedRunMeasure(run, atStart, start);
    return;
  }
  std::optional<std::vector<ZQAppPane>> atEnd = zqLivePanes(run->live, run->window);
  const double seconds = timedRunSecondsSince(start);
  const QPixmap portrait = run->window->grab();
  if (!atEnd || !portrait.save(run->file("live-portrait.png"), "PNG")) {
    timedRunFail(run, "live-portrait.png was not written");
    return;
  }
  timedRunScale(*atEnd, portrait.devicePixelRatio());
  const std::vector<ZQAppPaneRun> runs = zqPaneRuns(atStart, *atEnd, seconds);

  // The screen follows the window's shape; its panes draw again in the new
  // layout before the picture is taken.
  // Turned by size rather than through the orientation rules: the window's
  // least size, an upright one, turns with it.
  run->window->setMinimumSize(
      platform::ui::kMinimumWindowSize.transposed().boundedTo(kLandscapeWindow));
  run->window->resize(kLandscapeWindow);
  QPointer<platform::ui::ViewController> live = run->live;
  platform::ui::pumpUntil([live] { return !live || live->width() > live->height(); }, 5);
  platform::ui::pumpFor(1.0);
  if (!run->alive() || !timedRunSave(run, "live-landscape.png")) {
    timedRunFail(run, "live-landscape.png was not written");
    return;
  }
  if (!zqStartLiveRecording(run->live)) {
    timedRunFail(run, "the selected pane has no channel to record");
    return;
  }
  QTimer::singleShot(kRecordMilliseconds, run->window, [run, runs] { timedRunReport(run, runs); });
}

void timedRunPoll(const Run &run) {
  if (!run->alive()) return;
  std::optional<std::vector<ZQAppPane>> panes = zqLivePanes(run->live, run->window);
  if (!panes) {
    timedRunFail(run, "the live view screen reports no panes");
    return;
  }
  // A pane count asked for lands a moment after live view opened, on a
  // page laid out again.
  const bool pageLaidOut = run->panes == 0 || panes->size() == run->panes;
  if (pageLaidOut && zqEveryChannelPanePictured(*panes)) {
    // A measured run counts the seconds of watching: the bars laid over the
    // panes, up for a few seconds after the panes start, are composited
    // again over every picture beneath them until they hide.
    if (!run->pictured) run->pictured = Clock::now();
    if (run->measureOnly) {
      const bool barsShown = zqLiveBarsShown(run->live);
      const double waited = timedRunSecondsSince(*run->pictured);
      if (barsShown && waited < kBarsWaitSeconds) {
        QTimer::singleShot(kPollMilliseconds, run->window, [run] { timedRunPoll(run); });
        return;
      }
      std::printf("counted from %.1f s after every pane had a picture, the bars %s\n", waited,
                  barsShown ? "still up" : "hidden");
      std::fflush(stdout);
    }
    // A precise timer: a coarse one (Qt's default from 2 s) ends on a whole
    // second, up to half a second either side of the time asked for.
    QTimer::singleShot(
        static_cast<int>(std::lround(run->seconds * 1000)), Qt::PreciseTimer, run->window,
        [run, atStart = *panes, start = Clock::now()] { timedRunCapture(run, atStart, start); });
    return;
  }
  if (std::chrono::duration<double>(Clock::now() - run->opened).count() > kPictureWaitSeconds) {
    if (!pageLaidOut) {
      timedRunFail(run, "live view shows " + std::to_string(panes->size()) + " panes a page, not " +
                            std::to_string(run->panes));
      return;
    }
    const std::vector<std::string> missing = zqMissingPictureLines(*panes);
    for (const std::string &line : missing) std::fprintf(stderr, "%s\n", line.c_str());
    timedRunFail(run, missing.empty() ? "no pane has a channel"
                                      : "not every pane had a picture within 30 s");
    return;
  }
  QTimer::singleShot(kPollMilliseconds, run->window, [run] { timedRunPoll(run); });
}

}  // namespace

void zqRunTimedLive(ZQAppWindow *window, platform::ui::ViewController *live,
                    const ZQAppOptions &options, std::function<void(int)> finish) {
  auto run = std::make_shared<TimedRun>();
  run->window = window;
  run->live = live;
  run->seconds = options.runSeconds.value_or(0);
  run->measureOnly = options.measureOnly;
  run->panes = static_cast<size_t>(options.panes.value_or(0));
  run->out = QString::fromStdString(options.outDir);
  run->finish = std::move(finish);
  // What this run leaves is this run's: an earlier run's files go first.
  if (!QDir().mkpath(run->out)) {
    timedRunFail(run, "cannot make " + options.outDir);
    return;
  }
  for (const char *name : {"live-portrait.png", "live-landscape.png", "live.mp4", "live.json"})
    QFile::remove(run->file(name));
  timedRunPoll(run);
}
