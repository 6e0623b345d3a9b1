// The segment screens' texts as a person reads them, on the simulated
// recorder whose recording the replay server plays: the segment overview's
// panes, four and nine, each show their segment's date whole, clear of the
// strip's hour labels, the range bar and the 四分段/九分段 buttons; segment
// playing's pane shows its title clear of the time line's hour labels while
// the time line shows. In the narrow window the phone's layout opens in, and
// widened to a laptop's 1280x701 and (on a screen that large) a full-HD
// 1920x1061 window inside its frame, and narrowed again. Segment playing's
// time bar and hour labels show the time the recording plays in each of
// those windows, as the narrow one does, played there or widened while it
// plays, and follow it on.
#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QPoint>
#include <QRect>
#include <QScreen>
#include <QSize>
#include <QString>
#include <QLabel>
#include <QWidget>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <map>
#include <string>
#include <vector>

#include "app/flows/flow_app.h"
#include "app/flows/flow_support.h"
#include "app/flows/landscape_flow_steps.h"
#include "app/panes/screens/zq_live_collection_view_cell.h"
#include "app/playback/widgets/zq_time_line_view.h"
#include "app/shell/screens/zq_app_window.h"

namespace landscape_segments_flow {

using appflow::FlowApp;

// A quarter of an hour of recording: it plays on past the flow's end.
class LandscapeSegmentDatesFlow : public appflow::land::RecorderReplayFlow {
 protected:
  LandscapeSegmentDatesFlow() : RecorderReplayFlow(900) {}
};

// The same quarter of an hour, its time read off segment playing's line.
class LandscapeSegmentTimeFlow : public appflow::land::RecorderReplayFlow {
 protected:
  LandscapeSegmentTimeFlow() : RecorderReplayFlow(900) {}
};

// The shown screen of that object name.
QWidget *screenNamed(FlowApp &app, const char *name) {
  for (QWidget *w : static_cast<QWidget *>(app.window())->findChildren<QWidget *>())
    if (w->objectName() == name && w->isVisible()) return w;
  return nullptr;
}

QRect inWindow(FlowApp &app, const QWidget *w) {
  return QRect(w->mapTo(app.window(), QPoint(0, 0)), w->size());
}

// Where a pane's title draws its text in the window: from its left, as
// wide as the line it shows.
QRect titleInk(FlowApp &app, const ZQPaneTitleLabel *title) {
  const QRect r = inWindow(app, title);
  const int width = QFontMetrics(title->font()).horizontalAdvance(title->shownText()) + 2;
  return QRect(r.left(), r.top(), std::min(r.width(), width), r.height());
}

// What is wrong with the pane titles `screen` shows: a title cut short,
// or one under a control the screen lays over its panes (its bars, the
// time line or strip and their hour labels, the range bar, the count
// buttons), each named with where it is, or panes short of the window's
// width; "" when every title is whole and clear on panes across the
// window. Wants at least `panes` titled panes.
std::string titlesCovered(FlowApp &app, QWidget *screen, size_t panes) {
  if (!screen) return "no screen shown";
  std::string out;
  size_t titled = 0;
  QWidget *grid = nullptr;
  for (QWidget *child : screen->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
    if (child->objectName() == "collectionView") grid = child;
  if (!grid) return "no pane grid";
  // The controls stacked over the grid, as the window shows them.
  std::vector<std::pair<std::string, QRect>> over;
  bool aboveGrid = false;
  for (QObject *o : screen->children()) {
    auto *w = qobject_cast<QWidget *>(o);
    if (!w) continue;
    if (w == grid) {
      aboveGrid = true;
      continue;
    }
    if (!aboveGrid || !w->isVisible() || w->size().isEmpty()) continue;
    if (w->objectName() == "toastView" || w->objectName() == "blackView") continue;
    over.emplace_back(w->objectName().toStdString(), inWindow(app, w));
  }
  for (const appflow::LivePaneShown &p : appflow::livePanesShown(app)) {
    if (!screen->isAncestorOf(p.cell)) continue;
    ZQPaneTitleLabel *title = p.cell->infoLabel;
    if (!title->isVisible() || title->text().isEmpty()) continue;
    ++titled;
    const QRect ink = titleInk(app, title);
    const std::string name = "\"" + title->text().toStdString() + "\"";
    if (title->shownText() != title->text())
      out += name + " cut to \"" + title->shownText().toStdString() + "\"; ";
    if (!p.rect.contains(ink)) out += name + " outside its pane; ";
    for (const auto &[control, r] : over)
      if (r.intersects(ink))
        out += name + " at " + std::to_string(ink.x()) + "," + std::to_string(ink.y()) + " under " +
               control + " " + std::to_string(r.x()) + "," + std::to_string(r.y()) + " " +
               std::to_string(r.width()) + "x" + std::to_string(r.height()) + "; ";
  }
  if (titled < panes) out += std::to_string(titled) + " titled panes; ";
  // The panes laid out for the window: across its whole width.
  const QRect panesAt = inWindow(app, grid);
  if (panesAt.left() > 0 || panesAt.right() < app.window()->width() - 1)
    out += "the panes span " + std::to_string(panesAt.left()) + ".." +
           std::to_string(panesAt.right()) + " of the window's " +
           std::to_string(app.window()->width()) + "; ";
  return out;
}

// The window resized as a person resizes it, the screen laid out anew.
::testing::AssertionResult resizeTo(FlowApp &app, QSize size) {
  app.window()->resize(size);
  if (!app.waitUntil([&] { return app.window()->size() == size; }, 10))
    return ::testing::AssertionFailure()
           << "the window stays " << app.window()->width() << "x" << app.window()->height();
  app.pump(1);
  return ::testing::AssertionSuccess();
}

std::string sizeText(QSize s) {
  return std::to_string(s.width()) + "x" + std::to_string(s.height());
}

// The overview's panes on `count` segments, each titled with its date.
bool overviewOn(FlowApp &app, size_t count) {
  const std::vector<appflow::LivePaneShown> panes = appflow::livePanesShown(app);
  if (panes.size() != count) return false;
  for (const appflow::LivePaneShown &p : panes)
    if (p.title.isEmpty()) return false;
  return true;
}

// The latest segment's pane, which holds the recording, where it shows.
QRect latestPane(FlowApp &app) {
  QRect last;
  QString latest;
  for (const appflow::LivePaneShown &p : appflow::livePanesShown(app))
    if (p.title > latest) {
      latest = p.title;
      last = p.rect;
    }
  return last;
}

// The count button of that object name clicked: it takes a click once a
// segment whose picture came is picked, so the latest is picked first.
bool clickCount(FlowApp &app, const char *name) {
  int step = 0;
  return app.waitUntil(
      [&] {
        const QRect pane = latestPane(app);
        if (pane.isEmpty()) return false;
        const int k = step++;
        app.clickAt(pane.center() + QPoint(k % 2 ? 9 : -9, k % 7));
        app.pump(0.3);
        return app.clickNamed(name);
      },
      60);
}

// The overview's bars shown: its count buttons, strip and range bar, which
// a click on a pane brings in the landscape window (and a second puts away).
::testing::AssertionResult overviewBarsShown(FlowApp &app) {
  const auto shown = [&] {
    return appflow::land::shownNamed(app, "sectionView") &&
           appflow::land::shownNamed(app, "timeBgView");
  };
  for (int i = 0; i < 5 && !shown(); ++i) {
    app.clickAt(latestPane(app).center() + QPoint(i * 3, -i));
    app.waitUntil(shown, 2);
  }
  if (!shown()) return ::testing::AssertionFailure() << "the overview shows no bars";
  app.pump(0.3);
  return ::testing::AssertionSuccess();
}

TEST_F(LandscapeSegmentDatesFlow, APanesDateStandsClearOfTheTimeLinesAndTheCountButtons) {
  // Upright as the phone's window opens, where the segments are reached.
  appflow::FlowOptions upright = appflow::addedByTheProgram(port_);
  upright.env.push_back("SDL_AUDIODRIVER=dummy");
  FlowApp app("the segments' dates", upright);
  ZQAppWindow *window = app.window();
  ASSERT_TRUE(window);
  const QSize narrow = window->size();
  ASSERT_TRUE(recordingsFromLiveView(app));
  app.pump(2);
  ASSERT_TRUE(app.waitUntil([&] { return app.clickNamed("sectionRecordButton"); }, 30))
      << app.screenText();
  ASSERT_TRUE(app.waitUntil([&] { return overviewOn(app, 4); }, 30)) << app.screenText();

  std::vector<QSize> sizes = {narrow, QSize(1280, 701)};
  if (window->screen()->geometry().contains(QRect(0, 0, 1920, 1080)))
    sizes.push_back(QSize(1920, 1061));
  sizes.push_back(narrow);

  // The overview, on four segments and on nine.
  for (const QSize size : sizes) {
    const std::string at = " at " + sizeText(size);
    SCOPED_TRACE(at);
    ASSERT_TRUE(resizeTo(app, size));
    for (const size_t count : {9, 4}) {
      const std::string button = "screenButton_" + std::to_string(count);
      ASSERT_TRUE(clickCount(app, button.c_str())) << app.screenText();
      ASSERT_TRUE(app.waitUntil([&] { return overviewOn(app, count); }, 30)) << app.screenText();
      // The bars shown over the panes, as a click on a pane brings them in
      // the landscape window; the narrow one always shows them.
      ASSERT_TRUE(overviewBarsShown(app)) << at;
      std::string covered;
      EXPECT_TRUE(app.waitUntil(
          [&] {
            covered =
                titlesCovered(app, screenNamed(app, "ZQSectionRecordingViewController"), count);
            return covered.empty();
          },
          3))
          << covered << at;
      app.shot("the overview on " + std::to_string(count) + at);
    }
  }

  // The latest segment played, upright as it opens.
  bool played = false;
  for (int i = 0; i < 10 && !played; ++i) {
    app.clickAt(latestPane(app).center());
    played = app.waitUntil([&] { return app.clickNamed("sectionPlayButton"); }, 5);
  }
  ASSERT_TRUE(played) << app.screenText() << replay_.output() << replay_.errors();
  ASSERT_TRUE(app.waitUntil(
      [&] { return screenNamed(app, "ZQSectionRecordPlayingViewController") != nullptr; }, 30))
      << app.screenText();

  // Segment playing, its time line shown.
  for (const QSize size : sizes) {
    const std::string at = " at " + sizeText(size);
    SCOPED_TRACE(at);
    ASSERT_TRUE(resizeTo(app, size));
    // Checked while the pointer has the time line in the window (its bars
    // slide out of it at rest).
    std::string covered = "no time line shown";
    int step = 0;
    EXPECT_TRUE(app.waitUntil(
        [&] {
          const int k = step++;
          app.hover(QPoint(size.width() / 2 - 3 * (k % 3), size.height() / 2 + k % 5));
          const QRect line = appflow::land::rectOfShown(app, "timeBgView");
          if (line.isEmpty() || !QRect(QPoint(0, 0), size).contains(line)) return false;
          covered = titlesCovered(app, screenNamed(app, "ZQSectionRecordPlayingViewController"), 1);
          return covered.empty();
        },
        20))
        << covered << at;
    app.shot("segment playing" + at);
  }
}

// The local time of a moment, as "yyyy-MM-dd HH:mm:ss".
std::string localText(long moment) {
  const time_t t = static_cast<time_t>(moment);
  std::tm tm{};
  localtime_r(&t, &tm);
  char out[32];
  std::strftime(out, sizeof out, "%Y-%m-%d %H:%M:%S", &tm);
  return out;
}

// The moment of a local "yyyy-MM-dd HH:mm:ss"; -1 when it is none.
long momentOf(const std::string &text) {
  std::tm tm{};
  if (std::sscanf(text.c_str(), "%d-%d-%d %d:%d:%d", &tm.tm_year, &tm.tm_mon, &tm.tm_mday,
                  &tm.tm_hour, &tm.tm_min, &tm.tm_sec) != 6)
    return -1;
  tm.tm_year -= 1900;
  tm.tm_mon -= 1;
  tm.tm_isdst = -1;
  return static_cast<long>(std::mktime(&tm));
}

long wallClock() { return static_cast<long>(std::time(nullptr)); }

// What segment playing's time bar reads: its date and time, "" while
// either is empty.
std::string playingTimeText(FlowApp &app) {
  QWidget *screen = screenNamed(app, "ZQSectionRecordPlayingViewController");
  if (!screen) return {};
  auto *date = screen->findChild<QLabel *>("dateLabel");
  auto *time = screen->findChild<QLabel *>("timeLabel");
  if (!date || !time || date->text().isEmpty() || time->text().isEmpty()) return {};
  return (date->text() + " " + time->text()).toStdString();
}

// The time of day (seconds) under the line's middle mark as its hour
// labels place it: the scale taken from two labels' ticks, -1 with fewer
// than two labels. The labels' texts, for a failure's report, in `texts`.
double middleByTheLabels(FlowApp &app, std::string &texts) {
  texts.clear();
  QWidget *screen = screenNamed(app, "ZQSectionRecordPlayingViewController");
  if (!screen) return -1;
  ZQTimeLineView *line = nullptr;
  for (ZQTimeLineView *l : screen->findChildren<ZQTimeLineView *>("timeLineView"))
    if (l->isVisible() && l->width() > 0) line = l;
  QWidget *mark = nullptr;
  for (QWidget *w : screen->findChildren<QWidget *>("middleLineImageView"))
    if (w->isVisible()) mark = w;
  if (!line || !mark) return -1;
  // Ticks at the labels' x + 6; times of day rising with x, across midnight too.
  std::vector<std::pair<double, double>> ticks;
  for (const zq_playback::ZQTimeLineLabel &l : line->drawList().runs.labels) {
    texts += l.text + " ";
    int h = 0, m = 0;
    if (std::sscanf(l.text.c_str(), "%d:%d", &h, &m) != 2) continue;
    double t = h * 3600.0 + m * 60.0;
    while (!ticks.empty() && t <= ticks.back().second) t += 86400;
    ticks.emplace_back(l.x + 6, t);
  }
  if (ticks.size() < 2) return -1;
  const double perPoint =
      (ticks.back().second - ticks.front().second) / (ticks.back().first - ticks.front().first);
  const double middle = mark->mapTo(app.window(), QPoint(mark->width() / 2, 0)).x() -
                        line->mapTo(app.window(), QPoint(0, 0)).x();
  return std::fmod(ticks.front().second + (middle - ticks.front().first) * perPoint + 86400, 86400);
}

// Seconds between two times of day, the short way round midnight.
double dayApart(double a, double b) {
  const double d = std::fmod(std::abs(a - b), 86400);
  return std::min(d, 86400 - d);
}

int secondsOfDay(long moment) {
  const time_t t = static_cast<time_t>(moment);
  std::tm tm{};
  localtime_r(&t, &tm);
  return tm.tm_hour * 3600 + tm.tm_min * 60 + tm.tm_sec;
}

// The latest segment played from the overview; its first time in the
// recording, as the time bar reads it, in `first` (the wall clock then in
// `wall`): the line starts at the recording's start.
::testing::AssertionResult playLatest(FlowApp &app, long from, long to, long &first, long &wall) {
  bool played = false;
  for (int i = 0; i < 10 && !played; ++i) {
    app.clickAt(latestPane(app).center());
    played = app.waitUntil([&] { return app.clickNamed("sectionPlayButton"); }, 5);
  }
  if (!played) return ::testing::AssertionFailure() << "no segment plays: " << app.screenText();
  std::string shown;
  if (!app.waitUntil(
          [&] {
            shown = playingTimeText(app);
            first = momentOf(shown);
            wall = wallClock();
            return first >= from && first <= to;
          },
          60))
    return ::testing::AssertionFailure() << "segment playing shows \"" << shown
                                         << "\", the recording runs from " << localText(from);
  // A click on the picture, as a person brings the bars in: the pane is
  // picked.
  const std::vector<appflow::LivePaneShown> panes = appflow::livePanesShown(app);
  if (!panes.empty()) app.clickAt(panes.front().rect.center());
  app.pump(0.5);
  return ::testing::AssertionSuccess();
}

// Segment playing's time bar and hour labels read twice, some seconds
// apart: each time the recording's time, `playedFrom` seconds off the wall
// clock, and under the middle mark the time the bar reads.
void readsTheTimePlayed(FlowApp &app, long playedFrom, const std::string &at) {
  const QSize size = app.window()->size();
  for (int reading = 0; reading < 2; ++reading) {
    if (reading) app.pump(6);
    // The pointer over the picture keeps the bars in the window.
    app.hover(QPoint(size.width() / 2 - 4 * reading, size.height() / 2 + reading));
    app.pump(0.5);
    const long expected = wallClock() + playedFrom;
    const std::string shown = playingTimeText(app);
    EXPECT_LE(std::labs(momentOf(shown) - expected), 4)
        << "the time bar reads \"" << shown << "\" where the recording plays "
        << localText(expected) << at;
    std::string labels;
    const double middle = middleByTheLabels(app, labels);
    EXPECT_LE(dayApart(middle, secondsOfDay(expected)), 90)
        << "the hour labels put " << middle / 3600 << " h under the middle mark (" << labels
        << ") where the recording plays " << localText(expected) << at;
    app.shot("segment playing" + at + (reading ? ", later" : "") + ", at " + shown);
  }
}

TEST_F(LandscapeSegmentTimeFlow, SegmentPlayingsTimeLineShowsTheTimePlayedInEveryWindow) {
  appflow::FlowOptions upright = appflow::addedByTheProgram(port_);
  upright.env.push_back("SDL_AUDIODRIVER=dummy");
  FlowApp app("segment playing's time", upright);
  ZQAppWindow *window = app.window();
  ASSERT_TRUE(window);
  const QSize narrow = window->size();
  ASSERT_TRUE(recordingsFromLiveView(app));
  app.pump(2);
  ASSERT_TRUE(app.waitUntil([&] { return app.clickNamed("sectionRecordButton"); }, 30))
      << app.screenText();
  ASSERT_TRUE(app.waitUntil([&] { return overviewOn(app, 4); }, 30)) << app.screenText();
  app.shot("the segments");

  // Upright, as the narrow window plays it: where the line starts, and the
  // recording's time from there on.
  long uprightFirst = 0, wall = 0;
  ASSERT_TRUE(playLatest(app, base_, base_ + seconds_, uprightFirst, wall));
  readsTheTimePlayed(app, uprightFirst - wall, " upright");

  std::vector<QSize> sizes = {QSize(1280, 701)};
  if (window->screen()->geometry().contains(QRect(0, 0, 1920, 1080)))
    sizes.push_back(QSize(1920, 1061));
  long playedFrom = uprightFirst - wall;
  for (const QSize size : sizes) {
    const std::string at = " at " + sizeText(size);
    SCOPED_TRACE(at);
    // The window widened while it plays: laid out anew, the same time.
    ASSERT_TRUE(resizeTo(app, size));
    readsTheTimePlayed(app, playedFrom, " widened" + at);
    // Back on the overview (‹, with the bars brought in), the window
    // widened, the segment played in the landscape window.
    app.hover(QPoint(window->width() / 2, window->height() / 2));
    QRect back;
    ASSERT_TRUE(app.waitUntil(
        [&] { return !(back = appflow::land::rectOfShown(app, "leftBarButton")).isEmpty(); }, 10))
        << app.screenText();
    app.clickAt(back.center());
    ASSERT_TRUE(app.waitUntil(
        [&] { return screenNamed(app, "ZQSectionRecordPlayingViewController") == nullptr; }, 10))
        << "‹ stays in segment playing" << at;
    ASSERT_TRUE(app.waitUntil([&] { return overviewOn(app, 4); }, 30)) << app.screenText();
    long first = 0;
    ASSERT_TRUE(playLatest(app, base_, base_ + seconds_, first, wall));
    // The same start of the same recording as upright.
    EXPECT_LE(std::labs(first - uprightFirst), 5)
        << "the line starts at " << localText(first) << ", upright at " << localText(uprightFirst)
        << at;
    playedFrom = first - wall;
    readsTheTimePlayed(app, playedFrom, at);
  }

  // Turned upright while it plays: played anew, from the recording's start.
  ASSERT_TRUE(resizeTo(app, narrow));
  std::string shown;
  ASSERT_TRUE(app.waitUntil(
      [&] {
        shown = playingTimeText(app);
        const long at = momentOf(shown);
        return at >= base_ && at <= base_ + seconds_;
      },
      30))
      << "segment playing shows \"" << shown << "\" upright again";
  app.pump(6);
  readsTheTimePlayed(app, momentOf(playingTimeText(app)) - wallClock(), " upright again");
}

}  // namespace landscape_segments_flow
