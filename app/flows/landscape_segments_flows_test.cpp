// The segment screens' texts as a person reads them, on the simulated
// recorder whose recording the replay server plays: the segment overview's
// panes, four and nine, each show their segment's date whole, clear of the
// strip's hour labels, the range bar and the 四分段/九分段 buttons; segment
// playing's pane shows its title clear of the time line's hour labels while
// the time line shows. In the narrow window the phone's layout opens in, and
// widened to a laptop's 1280x701 and (on a screen that large) a full-HD
// 1920x1061 window inside its frame, and narrowed again.
#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QPoint>
#include <QRect>
#include <QScreen>
#include <QSize>
#include <QString>
#include <QWidget>
#include <string>
#include <vector>

#include "app/flows/flow_app.h"
#include "app/flows/flow_support.h"
#include "app/flows/landscape_flow_steps.h"
#include "app/panes/screens/zq_live_collection_view_cell.h"
#include "app/shell/screens/zq_app_window.h"

namespace landscape_segments_flow {

using appflow::FlowApp;

// A quarter of an hour of recording: it plays on past the flow's end.
class LandscapeSegmentDatesFlow : public appflow::land::RecorderReplayFlow {
 protected:
  LandscapeSegmentDatesFlow() : RecorderReplayFlow(900) {}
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
  ASSERT_TRUE(app.waitFor("查看回放", 60)) << app.screenText();
  ASSERT_TRUE(appflow::waitForPictures(app, 1, 60)) << app.screenText();
  recordingsOnTheRecorder();
  if (HasFatalFailure()) return;
  ASSERT_TRUE(app.click("查看回放")) << app.screenText();
  ASSERT_TRUE(app.waitUntil([&] { return appflow::land::aRecordingPanePlays(app); }, 60))
      << appflow::land::paneMessages(app);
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

}  // namespace landscape_segments_flow
