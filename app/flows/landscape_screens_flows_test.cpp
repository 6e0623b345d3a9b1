// The landscape window's screens as a person at a desktop finds them, on
// the simulated recorder whose recording the replay server plays: the
// recordings' calendar draws its 确定 below the time wheel (found on the
// screen's pixels, at a laptop's and a full-HD screen's window inside its
// frame) and that 确定 plays the time picked; segment playing's ‹ acts on
// the first click once its bars hid; the side menu comes out by a drag
// from the window's very left edge, over the picture, landscape and
// upright, and the click that puts it away picks no pane beneath.
#include <gtest/gtest.h>

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QScreen>
#include <QWidget>
#include <algorithm>
#include <ctime>
#include <string>
#include <vector>

#include "app/flows/flow_app.h"
#include "app/flows/flow_support.h"
#include "app/flows/landscape_flow_steps.h"
#include "app/panes/screens/zq_live_collection_view_cell.h"
#include "app/shell/screens/zq_app_window.h"
#include "app/shell/screens/zq_root_view_controller.h"

namespace landscape_screens_flow {

using appflow::FlowApp;

using LandscapeScreensFlow = appflow::land::RecorderReplayFlow;

// Segment playing picks a segment a quarter of an hour long: its
// recording runs on well past the flow's end.
class LandscapeSegmentsFlow : public appflow::land::RecorderReplayFlow {
 protected:
  LandscapeSegmentsFlow() : RecorderReplayFlow(900) {}
};

std::tm localOf(long moment) {
  const time_t t = static_cast<time_t>(moment);
  std::tm out{};
  localtime_r(&t, &out);
  return out;
}

// The index of the chosen pane among those shown, -1 with none.
int chosenPane(FlowApp &app) {
  const std::vector<appflow::LivePaneShown> panes = appflow::livePanesShown(app);
  for (size_t i = 0; i < panes.size(); ++i)
    if (panes[i].cell->isSelected) return static_cast<int>(i);
  return -1;
}

// The shown segment playing screen.
QWidget *segmentPlaying(FlowApp &app) {
  for (QWidget *w : static_cast<QWidget *>(app.window())->findChildren<QWidget *>())
    if (w->objectName() == "ZQSectionRecordPlayingViewController" && w->isVisible()) return w;
  return nullptr;
}

// The calendar's confirm button as the screen draws it under the time
// wheel: a block of strong colour across the wheel's width below it,
// found on the screen's picture, not on the widgets.
QRect okDrawnBelowTheWheel(FlowApp &app) {
  platform::ui::WheelPicker *wheel = appflow::land::calendarTimeWheel(app);
  if (!wheel) return {};
  QWidget *panel = wheel->parentWidget();
  const QRect w(wheel->mapTo(app.window(), QPoint(0, 0)), wheel->size());
  const QRect p(panel->mapTo(app.window(), QPoint(0, 0)), panel->size());
  const QImage screen = appflow::grabWindow(app);
  // Below the wheel, in the part of the panel the window shows.
  const QRect seen = p.intersected(panel->visibleRegion().boundingRect().translated(p.topLeft()));
  const QRect below(seen.left(), w.bottom() + 1, seen.width(), seen.bottom() - w.bottom());
  int n = 0, left = below.right(), right = below.left(), top = below.bottom(), bottom = below.top();
  for (int y = below.top(); y <= below.bottom(); ++y)
    for (int x = below.left(); x <= below.right(); ++x) {
      if (!screen.rect().contains(x, y)) continue;
      const QColor c = screen.pixelColor(x, y);
      if (c.hsvSaturation() < 90 || c.value() < 60) continue;
      ++n;
      left = std::min(left, x);
      right = std::max(right, x);
      top = std::min(top, y);
      bottom = std::max(bottom, y);
    }
  if (n < 400) return {};
  return QRect(QPoint(left, top), QPoint(right, bottom));
}

TEST_F(LandscapeScreensFlow, TheCalendarsOkIsDrawnBelowTheWheelAndPlaysTheTimePicked) {
  FlowApp app("the landscape calendar's 确定", options("1280x701"));
  ZQAppWindow *window = app.window();
  ASSERT_TRUE(window);
  ASSERT_TRUE(app.waitFor("Demo camera 4", 60)) << app.screenText();
  ASSERT_TRUE(appflow::waitForPictures(app, 1, 60)) << app.screenText();
  recordingsOnTheRecorder();
  if (HasFatalFailure()) return;
  app.hover(QPoint(window->width() / 2, window->height() / 2));
  ASSERT_TRUE(app.waitUntil([&] { return app.clickNamed("playBackButton"); }, 10))
      << app.screenText();
  ASSERT_TRUE(app.waitUntil([&] { return appflow::land::aRecordingPanePlays(app); }, 60))
      << appflow::land::paneMessages(app);

  // The window inside a desktop's frame on a laptop's screen, and on a
  // full-HD screen where the flows' screen is that large.
  std::vector<QSize> sizes = {QSize(1280, 701)};
  if (window->screen()->geometry().contains(QRect(0, 0, 1920, 1080)))
    sizes.push_back(QSize(1920, 1061));
  // A second into the recording each time, ten further on.
  long picked = base_ + 10;
  for (const QSize size : sizes) {
    const std::string at =
        " at " + std::to_string(size.width()) + "x" + std::to_string(size.height());
    SCOPED_TRACE(at);
    window->resize(size);
    ASSERT_TRUE(app.waitUntil([&] { return window->size() == size; }, 10));
    ASSERT_TRUE(app.waitUntil([&] { return appflow::land::aRecordingPanePlays(app); }, 60))
        << appflow::land::paneMessages(app);
    app.hover(QPoint(size.width() / 2, size.height() / 2));
    ASSERT_TRUE(app.waitUntil([&] { return app.clickNamed("searchButton"); }, 10))
        << app.screenText();
    ASSERT_TRUE(app.waitUntil([&] { return appflow::land::calendarWheelShown(app); }, 10))
        << app.screenText();
    const std::tm t = localOf(picked);
    ASSERT_TRUE(appflow::land::turnWheelTo(app, t.tm_hour, t.tm_min, t.tm_sec));
    app.pump(0.5);
    app.shot("the calendar, the time picked" + at);
    const QRect ok = okDrawnBelowTheWheel(app);
    ASSERT_FALSE(ok.isEmpty()) << "no 确定 drawn below the wheel" << at;
    EXPECT_GE(ok.width(), 60) << at;
    EXPECT_GE(ok.height(), 24) << at;
    EXPECT_LE(ok.bottom(), size.height() - 1) << at;
    app.clickAt(ok.center());
    EXPECT_TRUE(app.waitUntil([&] { return !appflow::land::calendarWheelShown(app); }, 10))
        << "the click on 确定 left the calendar open" << at;
    EXPECT_TRUE(app.waitUntil(
        [&] {
          const long shown = appflow::desktopMoment(appflow::land::recordingsTimeEvenHidden(app));
          return appflow::land::aRecordingPanePlays(app) && shown >= picked - 3 &&
                 shown <= picked + 30;
        },
        60))
        << "shows " << appflow::land::recordingsTimeEvenHidden(app) << ", picked " << picked << at;
    app.pump(1);
    app.shot("played from the time picked" + at);
    // With the bars shown, the pane's title stands above the time line's
    // hour labels, not under them.
    app.hover(QPoint(size.width() / 2 + 11, size.height() / 2 - 9));
    ASSERT_TRUE(app.waitUntil([&] { return appflow::land::recordingsBarsShown(app); }, 5));
    EXPECT_TRUE(app.waitUntil(
        [&] {
          const QRect bar = appflow::land::rectOfShown(app, "timeBgView");
          for (const appflow::LivePaneShown &p : appflow::livePanesShown(app)) {
            const QRect title(p.cell->infoLabel->mapTo(window, QPoint(0, 0)),
                              p.cell->infoLabel->size());
            if (bar.isEmpty() || (p.cell->infoLabel->isVisible() && title.intersects(bar)))
              return false;
          }
          return true;
        },
        5))
        << "a pane's title under the time line" << at;
    app.shot("the title above the time line" + at);
    picked += 40;
  }
}

TEST_F(LandscapeSegmentsFlow, SegmentPlayingsBackActsOnTheFirstClickAfterTheBarsHid) {
  // Upright as the phone's window opens, where the segments are reached.
  appflow::FlowOptions upright = appflow::addedByTheProgram(port_);
  upright.env.push_back("SDL_AUDIODRIVER=dummy");
  FlowApp app("segment playing's ‹ in a landscape window", upright);
  ZQAppWindow *window = app.window();
  ASSERT_TRUE(window);
  ASSERT_TRUE(recordingsFromLiveView(app));
  app.pump(2);
  ASSERT_TRUE(app.waitUntil([&] { return app.clickNamed("sectionRecordButton"); }, 30))
      << app.screenText();
  // The segments of the hour: the latest holds the recording.
  ASSERT_TRUE(app.waitUntil(
      [&] {
        const std::vector<appflow::LivePaneShown> panes = appflow::livePanesShown(app);
        return panes.size() == 4 && !panes.front().title.isEmpty();
      },
      30))
      << app.screenText();
  app.shot("the segments");
  QRect last;
  QString latest;
  for (const appflow::LivePaneShown &p : appflow::livePanesShown(app))
    if (p.title > latest) {
      latest = p.title;
      last = p.rect;
    }
  // The segments load under the loading indicator, which takes the clicks
  // meanwhile; the play button is on once the picked one's picture is in.
  const auto paneUnder = [&](QPoint point) {
    for (QWidget *w = static_cast<QWidget *>(window)->childAt(point); w; w = w->parentWidget())
      if (dynamic_cast<ZQLiveCollectionViewCell *>(w)) return true;
    return false;
  };
  ASSERT_TRUE(app.waitUntil([&] { return paneUnder(last.center()); }, 30));
  bool played = false;
  for (int i = 0; i < 10 && !played; ++i) {
    app.clickAt(last.center());
    played = app.waitUntil([&] { return app.clickNamed("sectionPlayButton"); }, 5);
    if (!played) app.shot("the segment not yet played " + std::to_string(i));
  }
  ASSERT_TRUE(played) << app.screenText() << replay_.output() << replay_.errors();
  ASSERT_TRUE(app.waitUntil([&] { return segmentPlaying(app) != nullptr; }, 30))
      << app.screenText();
  window->resize(QSize(1280, 712));
  ASSERT_TRUE(app.waitUntil([&] { return window->size() == QSize(1280, 712); }, 10));
  app.pump(1);
  app.hover(QPoint(640, 356));
  QRect back;
  ASSERT_TRUE(app.waitUntil(
      [&] { return !(back = appflow::land::rectOfShown(app, "leftBarButton")).isEmpty(); }, 10))
      << app.screenText();
  app.shot("segment playing, landscape");
  const auto barsShown = [&] { return appflow::land::shownNamed(app, "leftBarButton") != nullptr; };
  ASSERT_TRUE(appflow::land::barsHideAtRest(app, "segment playing", barsShown));
  // The pointer moved over the window brings them back.
  app.hover(QPoint(600, 300));
  EXPECT_TRUE(app.waitUntil(barsShown, 5)) << "the pointer brings no bars";
  app.shot("the pointer moved");
  ASSERT_TRUE(appflow::land::barsHideAtRest(app, "before ‹", barsShown));
  app.clickAt(back.center());
  EXPECT_TRUE(app.waitUntil([&] { return segmentPlaying(app) == nullptr; }, 10))
      << "‹'s first click stays in segment playing";
  app.pump(1);
  app.shot("‹ clicked once");
}

// The side menu's rows as the screen draws them: their pictures, left of
// each row's text, are told apart by their pixels; "" when every row's
// differs from every other's, else the rows that look alike.
std::string menuRowsAlike(FlowApp &app) {
  const QImage screen = appflow::grabWindow(app);
  std::vector<std::pair<QString, QImage>> icons;
  for (const char *row : {"实时预览", "录像回放", "设备管理", "文件管理", "收藏夹", "事件管理",
                          "选项", "远程配置", "帮助"})
    for (const appflow::Seen &v : app.seen())
      if (QString(v.text).remove(QChar(0x20)) == QString(row)) {
        const QRect icon(v.rect.left() - 44, v.rect.center().y() - 13, 30, 26);
        icons.emplace_back(row, screen.copy(icon));
        break;
      }
  std::string alike = icons.size() == 9 ? "" : "only " + std::to_string(icons.size()) + " rows;";
  for (size_t i = 0; i < icons.size(); ++i)
    for (size_t j = i + 1; j < icons.size(); ++j)
      if (icons[i].second == icons[j].second)
        alike += " " + icons[i].first.toStdString() + "=" + icons[j].first.toStdString();
  return alike;
}

// A drag from the window's left edge as a hand makes it: the press held a
// moment, then a few hundred pixels to the right.
void edgeDrag(FlowApp &app, int x, int y) {
  app.drag(QPoint(x, y), QPoint(x + 260, y + 6), Qt::LeftButton, 16, 0.3);
}

// The side menu comes out by a drag from the left edge over the picture,
// at the edge's first three pixels, and the click on the picture that puts
// it away picks no pane.
void sideMenuByTheEdge(FlowApp &app, const std::string &where) {
  ZQAppWindow *window = app.window();
  for (int x : {0, 1, 2}) {
    const std::string at = where + ", from x=" + std::to_string(x);
    SCOPED_TRACE(at);
    std::vector<appflow::LivePaneShown> panes = appflow::livePanesShown(app);
    ASSERT_FALSE(panes.empty());
    // Level with the first pane's picture, the edge beside it.
    const int y = panes.front().rect.center().y();
    const int chosen = chosenPane(app);
    edgeDrag(app, x, y);
    EXPECT_TRUE(app.waitUntil([&] { return window->root()->isMenuVisible(); }, 5))
        << "the drag from the edge opens no menu";
    EXPECT_TRUE(appflow::settled(app, "录像回放", 10)) << app.screenText();
    app.shot("the edge dragged, " + at);
    if (x == 0) {
      // A menu of a sensible width beside the content, a picture of its
      // own on each row.
      EXPECT_LE(window->root()->contentViewController()->x(), 330) << "the menu's width";
      EXPECT_EQ(menuRowsAlike(app), "") << "rows drawn with the same picture";
    }
    // A click on the picture pushed aside puts the menu away; the pane
    // under it is not picked.
    panes = appflow::livePanesShown(app);
    QRect other;
    for (size_t i = 0; i < panes.size(); ++i)
      if (static_cast<int>(i) != chosen && panes[i].rect.right() < window->width())
        other = panes[i].rect;
    const QPoint click = other.isEmpty() ? QPoint(window->width() - 30, y)
                                         : other.intersected(window->rect()).center();
    app.clickAt(click);
    EXPECT_TRUE(app.waitUntil([&] { return !window->root()->isMenuVisible(); }, 5))
        << "the click beside the menu leaves it open";
    app.pump(0.8);
    EXPECT_EQ(chosenPane(app), chosen) << "the click that put the menu away picked a pane";
    app.shot("the menu put away, " + at);
  }
}

TEST_F(LandscapeScreensFlow, TheSideMenuComesOutByADragFromTheLeftEdge) {
  FlowApp app("the side menu by the left edge", options("1280x712"));
  ZQAppWindow *window = app.window();
  ASSERT_TRUE(window);
  ASSERT_TRUE(app.waitFor("Demo camera 4", 60)) << app.screenText();
  ASSERT_TRUE(appflow::waitForPictures(app, 1, 60)) << app.screenText();
  app.shot("live view, landscape");
  // Opened by ≡, the menu is put away by a click on a pane that was not
  // picked, which stays unpicked.
  {
    const int chosen = chosenPane(app);
    const std::vector<appflow::LivePaneShown> panes = appflow::livePanesShown(app);
    ASSERT_GE(panes.size(), 2u);
    app.hover(QPoint(window->width() / 2, window->height() / 2));
    ASSERT_TRUE(app.waitUntil([&] { return app.clickIcon("ZQBaseNavigationMenuButton"); }, 10))
        << app.screenText();
    ASSERT_TRUE(appflow::settled(app, "录像回放", 10)) << app.screenText();
    QRect other;
    for (const appflow::LivePaneShown &p : appflow::livePanesShown(app))
      if (p.cell != panes[static_cast<size_t>(std::max(chosen, 0))].cell &&
          window->rect().contains(p.rect.center()))
        other = p.rect;
    ASSERT_FALSE(other.isEmpty()) << "no other pane beside the menu";
    app.clickAt(other.center());
    EXPECT_TRUE(app.waitUntil([&] { return !window->root()->isMenuVisible(); }, 5));
    app.pump(0.8);
    EXPECT_EQ(chosenPane(app), chosen) << "the click that put the menu away picked a pane";
    app.shot("the menu opened by ≡ put away");
  }
  sideMenuByTheEdge(app, "landscape");
  // Upright: the window narrowed as a person narrows it.
  window->resize(QSize(600, 712));
  ASSERT_TRUE(app.waitUntil([&] { return window->size() == QSize(600, 712); }, 10));
  ASSERT_TRUE(app.waitUntil([&] { return !appflow::livePanesShown(app).empty(); }, 20));
  app.pump(1);
  app.shot("live view, upright");
  sideMenuByTheEdge(app, "upright");
  // 选项 opens a page titled as its row.
  edgeDrag(app, 0, window->height() / 2);
  ASSERT_TRUE(appflow::settled(app, "选项", 10)) << app.screenText();
  ASSERT_TRUE(app.click("选项")) << app.screenText();
  ASSERT_TRUE(app.waitFor("播放时长限制", 10)) << app.screenText();
  bool titled = false, otherTitle = false;
  for (const appflow::Seen &v : app.seen()) {
    titled = titled || v.text == "选项";
    otherTitle = otherTitle || v.text == "设置";
  }
  EXPECT_TRUE(titled) << app.screenText();
  EXPECT_FALSE(otherTitle) << app.screenText();
  app.pump(0.5);
  app.shot("选项");
}

}  // namespace landscape_screens_flow
