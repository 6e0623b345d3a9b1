// Live view's pages as a person turns them on a recorder of more channels
// than a page holds: the simulated recorder of 17 channels
// (tools/liveview/sim_app_camera.sh with SIM_CHANNELS, each channel its own
// picture), added by the program's --add-device. At nine panes Page Down
// turns to channels 10 to 17 and a swipe back; at sixteen a swipe turns to
// the seventeenth alone, Page Up back, and a sideways wheel the same way.
// Every page shows its channels' titles and their pictures, read from the screen.
#include <gtest/gtest.h>

#include <QImage>
#include <QToolTip>
#include <QPixmap>
#include <QScreen>
#include <QWidget>
#include <QWindow>
#include <QtTest/qtestmouse.h>
#include <algorithm>
#include <chrono>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "app/flows/flow_app.h"
#include "app/flows/flow_support.h"
#include "app/panes/screens/zq_live_collection_view_cell.h"
#include "app/panes/screens/zq_pane_player_view.h"
#include "app/shell/screens/zq_app_window.h"
#include "platform/foundation/foundation_test_support.h"
#include "testsupport/peer_process.h"

// Named: the flows build as one unit, where anonymous names meet.
namespace live_paging_flow {

using appflow::FlowApp;
using appflow::FlowOptions;
using namespace std::chrono_literals;

constexpr int kChannels = 17;

QWidget *topOf(FlowApp &app) { return static_cast<QWidget *>(app.window()); }

// A pane of the page in view: where it is, the camera its title names
// (empty for a pane without a channel) and where its picture is drawn.
struct PageShown {
  ZQLiveCollectionViewCell *cell = nullptr;
  QRect rect;  // in the window
  QString camera;
  QRect picture;  // the player view, in the window
};

std::vector<PageShown> pageShown(FlowApp &app) {
  QWidget *top = topOf(app);
  std::vector<PageShown> out;
  for (QWidget *w : top->findChildren<QWidget *>()) {
    auto *cell = dynamic_cast<ZQLiveCollectionViewCell *>(w);
    if (!cell || !cell->isVisible() || !cell->window()->isVisible()) continue;
    // A pane of a page out of view (or half in during a turn) is clipped by
    // the grid.
    const QRect rect(cell->mapTo(top, QPoint(0, 0)), cell->size());
    QRect shown = rect;
    for (QWidget *p = cell->parentWidget(); p; p = p->parentWidget())
      shown &= QRect(p->mapTo(top, QPoint(0, 0)), p->size());
    if (shown != rect) continue;
    QRect picture;
    if (cell->playerView && cell->playerView->isVisible())
      picture = QRect(cell->playerView->mapTo(top, QPoint(0, 0)), cell->playerView->size());
    out.push_back({cell, rect, cell->infoLabel->text().section('(', 0, 0), picture});
  }
  return out;
}

// The cameras the page in view names, in no order.
std::set<QString> camerasShown(FlowApp &app) {
  std::set<QString> out;
  for (const PageShown &p : pageShown(app))
    if (!p.camera.isEmpty()) out.insert(p.camera);
  return out;
}

std::set<QString> cameras(int first, int last) {
  std::set<QString> out;
  for (int n = first; n <= last; ++n) out.insert(QString("Demo camera %1").arg(n));
  return out;
}

// The screen where the window is: the panes' pictures are drawn through
// OpenGL, which a widget grab misses.
QImage screenOf(FlowApp &app) {
  QWidget *w = topOf(app);
  const QPoint origin = w->mapToGlobal(QPoint(0, 0));
  return w->screen()
      ->grabWindow(0, origin.x(), origin.y(), w->width(), w->height())
      .toImage()
      .convertToFormat(QImage::Format_RGB32);
}

// How many coarse colours the rectangle holds: a picture many (a black and
// white test pattern in a sixteenth of the window some twenty), a bare pane
// or its message one or two.
size_t colourCount(const QImage &image, QRect r) {
  std::set<uint32_t> colours;
  r = r.adjusted(2, 2, -2, -2).intersected(image.rect());
  for (int y = r.top(); y < r.bottom(); y += 3)
    for (int x = r.left(); x < r.right(); x += 3) {
      const QRgb c = image.pixel(x, y);
      colours.insert((qRed(c) >> 4) << 8 | (qGreen(c) >> 4) << 4 | (qBlue(c) >> 4));
    }
  return colours.size();
}

bool holdsAPicture(const QImage &image, QRect r) { return colourCount(image, r) > 12; }

std::string describe(FlowApp &app) {
  const QImage image = screenOf(app);
  std::string s;
  for (const PageShown &p : pageShown(app))
    s += "  pane " + std::to_string(p.rect.width()) + "x" + std::to_string(p.rect.height()) +
         " at " + std::to_string(p.rect.x()) + "," + std::to_string(p.rect.y()) + ": \"" +
         p.cell->infoLabel->text().toStdString() + "\"" +
         (p.cell->coverView->isHidden() && p.cell->coverView3->isHidden() ? "" : ", covered") +
         ", " + std::to_string(colourCount(image, p.picture)) + " colours\n";
  return s;
}

// The page in view names exactly `expected` on its `panes` panes, and each
// of those plays: no cover over it and a picture on the screen.
bool pageShows(FlowApp &app, size_t panes, const std::set<QString> &expected) {
  const std::vector<PageShown> page = pageShown(app);
  if (page.size() != panes || camerasShown(app) != expected) return false;
  const QImage image = screenOf(app);
  for (const PageShown &p : page) {
    if (p.camera.isEmpty()) continue;
    if (!p.cell->coverView->isHidden() || !p.cell->coverView3->isHidden()) return false;
    if (p.picture.isEmpty() || !holdsAPicture(image, p.picture)) return false;
  }
  return true;
}

// Inside the picture of a pane that plays a channel: a click there picks
// the pane (an empty pane's click would offer to add a device).
QPoint insideAPlayingPane(FlowApp &app) {
  for (const PageShown &p : pageShown(app))
    if (!p.camera.isEmpty() && !p.picture.isEmpty()) return p.picture.center();
  return {};
}

// One pointer event of a swipe, as the window system hands it over, on
// QTest's clock of pointer events so that the program's double-click
// timing sees it in order with the flow's clicks.
void swipeEvent(QWindow *window, QEvent::Type type, QPoint at, Qt::MouseButtons held) {
  QTest::lastMouseTimestamp += 1;
  qt_handleMouseEvent(window, QPointF(at), window->mapToGlobal(QPointF(at)), held,
                      type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, type,
                      Qt::NoModifier, QTest::lastMouseTimestamp);
}

// A swipe across the page in view, from its right edge to its left
// (`forward`) or back. The hand moves on from its press at once: QTest's
// press (and so FlowApp::drag) runs the program's loop before the first
// move, and on two loaded cores that pass over sixteen playing panes
// outlasted the pane's press and hold, so the pane under the press was
// lifted and the swipe dragged it onto its neighbour instead of turning
// the page.
void swipe(FlowApp &app, bool forward) {
  const std::vector<PageShown> page = pageShown(app);
  QWindow *window = app.windowHandle();
  if (page.empty() || !window) return;
  int left = page.front().rect.left(), right = page.front().rect.right();
  for (const PageShown &p : page) {
    left = std::min(left, p.rect.left());
    right = std::max(right, p.rect.right());
  }
  const int y = page.front().rect.center().y();
  const QPoint east(right - 40, y), west(left + 40, y);
  const QPoint from = forward ? east : west, to = forward ? west : east;
  constexpr int kSteps = 8;
  swipeEvent(window, QEvent::MouseButtonPress, from, Qt::LeftButton);
  for (int i = 1; i <= kSteps; ++i) {
    swipeEvent(window, QEvent::MouseMove, from + (to - from) * i / kSteps, Qt::LeftButton);
    app.pump(0.02);
  }
  swipeEvent(window, QEvent::MouseButtonRelease, to, Qt::NoButton);
  QTest::lastMouseTimestamp += QTest::mouseDoubleClickInterval;
  app.pump(0.1);
}

// Swipes until `turned`, as a person swipes again when the page did not
// turn (a swipe that comes while the grid still settles from the last turn
// is not taken).
bool swipeUntil(FlowApp &app, bool forward, const std::function<bool()> &turned) {
  for (int attempt = 0; attempt < 3; ++attempt) {
    swipe(app, forward);
    if (app.waitUntil(turned, 30)) return true;
  }
  return false;
}

class LivePagingFlow : public appflow::AppCameraFlow {
 protected:
  std::vector<std::string> cameraSettings() const override {
    return {"SIM_CHANNELS=" + std::to_string(kChannels)};
  }

  // The layout button's chooser, then its `panes` entry.
  void choosePanes(FlowApp &app, int panes) {
    ASSERT_TRUE(app.waitUntil([&] { return app.clickIcon("QWidget", "screenButton"); }, 20));
    const std::string entry = "screenButton_" + std::to_string(panes);
    ASSERT_TRUE(app.waitUntil([&] { return app.clickIcon("QWidget", entry.c_str()); }, 10));
  }
};

TEST_F(LivePagingFlow, NineAndSixteenPanesTurnTheirPagesByKeysSwipesAndTheWheel) {
  FlowApp app("live pages at nine and sixteen panes", onTheRecorder());
  ASSERT_TRUE(app.waitFor("Demo camera 4", 90)) << app.screenText();

  // Nine panes: the first nine channels, each playing.
  choosePanes(app, 9);
  ASSERT_TRUE(app.waitUntil([&] { return pageShows(app, 9, cameras(1, 9)); }, 90)) << describe(app);
  app.shot("nine panes, the first page");

  // A click gives the grid the keys; Page Down turns to the other eight
  // channels, the ninth pane left without one.
  app.clickAt(insideAPlayingPane(app));
  app.key(Qt::Key_PageDown);
  ASSERT_TRUE(app.waitUntil([&] { return pageShows(app, 9, cameras(10, kChannels)); }, 90))
      << describe(app);
  app.shot("Page Down, channels 10 to 17");

  // A swipe to the right turns back.
  ASSERT_TRUE(swipeUntil(app, false, [&] { return pageShows(app, 9, cameras(1, 9)); }))
      << describe(app);
  app.shot("a swipe back to the first page");

  // Sixteen panes: the first sixteen channels.
  choosePanes(app, 16);
  const bool sixteen = app.waitUntil([&] { return pageShows(app, 16, cameras(1, 16)); }, 120);
  app.shot("sixteen panes, the first page");
  ASSERT_TRUE(sixteen) << describe(app);

  // A swipe to the left turns to the seventeenth channel alone.
  ASSERT_TRUE(swipeUntil(app, true, [&] {
    return pageShows(app, 16, cameras(kChannels, kChannels));
  })) << describe(app);
  app.shot("a swipe, the seventeenth channel");

  // Page Up goes back to the first sixteen.
  app.clickAt(insideAPlayingPane(app));
  app.key(Qt::Key_PageUp);
  ASSERT_TRUE(app.waitUntil([&] { return pageShows(app, 16, cameras(1, 16)); }, 120))
      << describe(app);
  app.shot("Page Up, back to the first page");

  // A sideways wheel (a trackpad's or a tilt wheel's) over a pane turns a
  // page too, and back.
  app.wheelAt(insideAPlayingPane(app), -1, Qt::NoModifier, Qt::Horizontal);
  ASSERT_TRUE(app.waitUntil([&] { return pageShows(app, 16, cameras(kChannels, kChannels)); }, 90))
      << describe(app);
  app.shot("a sideways wheel, the seventeenth channel");
  app.wheelAt(insideAPlayingPane(app), 1, Qt::NoModifier, Qt::Horizontal);
  ASSERT_TRUE(app.waitUntil([&] { return pageShows(app, 16, cameras(1, 16)); }, 120))
      << describe(app);
  app.shot("the wheel back, the first page");
}

TEST_F(LivePagingFlow, TheArrowKeysAndTheWheelTurnPages) {
  FlowApp app("live pages turned by the arrow keys and the wheel", onTheRecorder());
  ASSERT_TRUE(app.waitFor("Demo camera 4", 90)) << app.screenText();
  choosePanes(app, 9);
  ASSERT_TRUE(app.waitUntil([&] { return pageShows(app, 9, cameras(1, 9)); }, 90)) << describe(app);

  // Straight after the layout's choice, the right arrow turns to the next
  // page and the left one back, wherever the keyboard's focus was left.
  app.pump(0.5);
  app.key(Qt::Key_Right);
  ASSERT_TRUE(app.waitUntil([&] { return pageShows(app, 9, cameras(10, kChannels)); }, 90))
      << describe(app);
  app.shot("the right arrow, channels 10 to 17");
  app.key(Qt::Key_Left);
  ASSERT_TRUE(app.waitUntil([&] { return pageShows(app, 9, cameras(1, 9)); }, 90)) << describe(app);
  app.shot("the left arrow, the first page");

  // The wheel turned towards the person turns to the next page, away back.
  app.wheelAt(insideAPlayingPane(app), -1);
  ASSERT_TRUE(app.waitUntil([&] { return pageShows(app, 9, cameras(10, kChannels)); }, 90))
      << describe(app);
  app.shot("the wheel down, channels 10 to 17");
  app.pump(0.5);
  app.wheelAt(insideAPlayingPane(app), 1);
  ASSERT_TRUE(app.waitUntil([&] { return pageShows(app, 9, cameras(1, 9)); }, 90)) << describe(app);
  app.shot("the wheel up, the first page");
}

// At nine and sixteen panes every text of live view shows whole, short of
// its rate or cut with an ellipsis (its whole text then in its tooltip): in the phone's
// portrait, and in the desktop's landscape window.
void titlesFit(FlowApp &app, const std::string &at) {
  app.pump(1);
  appflow::shotWhole(app, at);
  // A pane's title shortened shows whole in a tooltip over it;
  // the other texts fit.
  // Everything is measured as it was seen, before the hovers below let a
  // pane's title change under the check (a rate arriving makes its line
  // longer and shortened).
  std::vector<appflow::Seen> others;
  std::vector<appflow::Seen> shortened;
  for (const appflow::Seen &v : app.seen()) {
    auto *title = dynamic_cast<ZQPaneTitleLabel *>(v.widget);
    if (!title || title->shownText() == title->text())
      others.push_back(v);
    else
      shortened.push_back(v);
  }
  const std::string cutOff = appflow::textsCutOff(others, app.window());
  for (const appflow::Seen &v : shortened) {
    auto *title = static_cast<ZQPaneTitleLabel *>(v.widget);
    EXPECT_TRUE(title->shownText().endsWith(QChar(0x2026)) ||
                appflow::paneTitleShortAtAPart(title->shownText(), title->text()))
        << title->shownText().toStdString();
    QTest::mouseMove(app.windowHandle(), v.rect.center());
    EXPECT_TRUE(app.waitUntil(
        [&] { return QToolTip::isVisible() && QToolTip::text() == title->text(); }, 5))
        << at << ": no tooltip \"" << title->text().toStdString() << "\" over \""
        << title->shownText().toStdString() << "\" but \"" << QToolTip::text().toStdString()
        << "\"";
  }
  EXPECT_EQ(cutOff, "") << at;
  QToolTip::hideText();
}

TEST_F(LivePagingFlow, TheTitlesFitAtNineAndSixteenPanesInPortrait) {
  FlowApp app("live titles at nine and sixteen panes in portrait", onTheRecorder());
  ASSERT_TRUE(app.waitFor("Demo camera 4", 90)) << app.screenText();
  for (const int panes : {9, 16}) {
    choosePanes(app, panes);
    ASSERT_TRUE(
        app.waitUntil([&] { return pageShown(app).size() == static_cast<size_t>(panes); }, 60))
        << describe(app);
    titlesFit(app, std::to_string(panes) + " panes");
  }
}

TEST_F(LivePagingFlow, TheTitlesFitAtSixteenPanesInTheDesktopsWindow) {
  FlowOptions options = onTheRecorder();
  options.args.insert(options.args.end(), {"--panes", "16"});
  options.desktopWindow = true;
  FlowApp app("live titles at sixteen panes in the desktop's window", options);
  ASSERT_TRUE(app.waitUntil([&] { return pageShown(app).size() == 16; }, 90)) << describe(app);
  titlesFit(app, "16 panes, landscape");
}

}  // namespace live_paging_flow
