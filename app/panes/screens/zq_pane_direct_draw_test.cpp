// The direct drawing's plan rules, headless: what of the picture the plan
// may put pixels on (the widgets stacked over the view cut out where
// opaque, kept as overlays where translucent; those under it, hidden or
// elsewhere left alone), and which events drop the plan. Off xcb there is
// no direct drawing at all.
#include "app/panes/screens/zq_pane_direct_draw.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QHideEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QMoveEvent>
#include <QPaintEvent>
#include <QResizeEvent>
#include <QShowEvent>
#include <QWidget>

#include "app/panes/screens/zq_pane_cpu_view.h"

namespace {

// A window: a pane holding the view and, over it, an opaque badge, a
// translucent title and a hidden cover; a widget under the view; a
// toolbar over the pane from the window's level, and a panel beside.
struct PaneWindow {
  QWidget window;
  QWidget *below = new QWidget(&window);
  QWidget *pane = new QWidget(&window);
  ZQPaneCpuView *view = new ZQPaneCpuView(pane);
  QWidget *badge = new QWidget(pane);
  QLabel *title = new QLabel(QStringLiteral("Camera 1"), pane);
  QWidget *cover = new QWidget(pane);
  QWidget *toolbar = new QWidget(&window);
  QWidget *beside = new QWidget(&window);

  static void opaque(QWidget *w) {
    w->setAutoFillBackground(true);
    QPalette p = w->palette();
    p.setColor(QPalette::Window, Qt::darkBlue);
    w->setPalette(p);
  }

  PaneWindow() {
    window.resize(400, 300);
    below->setGeometry(0, 0, 400, 300);
    opaque(below);
    pane->setGeometry(20, 10, 320, 240);
    view->setGeometry(0, 0, 320, 240);
    badge->setGeometry(300, 100, 16, 16);
    opaque(badge);
    title->setGeometry(4, 4, 120, 20);
    cover->setGeometry(0, 0, 320, 240);
    opaque(cover);
    cover->hide();
    toolbar->setGeometry(0, 230, 400, 30);
    opaque(toolbar);
    beside->setGeometry(350, 0, 50, 300);
    opaque(beside);
    window.show();
  }
  // The picture drawn over the whole view, in window pixels.
  QRect picture() const { return QRect(20, 10, 320, 240); }
};

TEST(PaneDirectPlan, TheClipCutsOutOpaqueWidgetsOverThePictureAndKeepsTranslucentOnes) {
  PaneWindow w;
  const ZQPaneDirectCover cover = zqPaneDirectCoverOf(w.view, w.picture());
  // The badge and the toolbar's part over the picture are out; the widget
  // under the view, the hidden cover and the panel beside change nothing.
  QRegion expected(w.picture());
  expected -= QRect(320, 110, 16, 16);
  expected -= QRect(20, 230, 320, 20);
  EXPECT_EQ(cover.clip, expected);
  // The title paints no background: its text is laid over each picture.
  ASSERT_EQ(cover.overlays.size(), 1u);
  EXPECT_EQ(cover.overlays[0].at, QRect(24, 14, 120, 20));
  const QImage &title = cover.overlays[0].pixels;
  ASSERT_EQ(title.size(), QSize(120, 20));
  int inked = 0, clear = 0;
  for (int y = 0; y < title.height(); ++y)
    for (int x = 0; x < title.width(); ++x) (qAlpha(title.pixel(x, y)) ? inked : clear)++;
  EXPECT_GT(inked, 0);
  EXPECT_GT(clear, inked);
}

TEST(PaneDirectPlan, APictureReachingPastThePaneHoldingItIsCutAtThePanesEdge) {
  PaneWindow w;
  w.view->setGeometry(-40, 0, 400, 240);
  const ZQPaneDirectCover cover = zqPaneDirectCoverOf(w.view, QRect(-20, 10, 400, 240));
  QRegion expected(w.picture());
  expected -= QRect(320, 110, 16, 16);
  expected -= QRect(20, 230, 320, 20);
  EXPECT_EQ(cover.clip, expected);
}

TEST(PaneDirectPlan, ACoverShownOverThePictureLeavesNothingToPutThere) {
  PaneWindow w;
  w.cover->show();
  EXPECT_TRUE(zqPaneDirectCoverOf(w.view, w.picture()).clip.isEmpty());
}

TEST(PaneDirectPlan, WhatMayChangeWhatLiesOverOrUnderThePictureDropsThePlan) {
  PaneWindow w;
  QWidget other;
  other.resize(100, 100);
  other.show();
  const QRect picture = w.picture();
  QMoveEvent moved(QPoint(20, 11), QPoint(20, 10));
  QResizeEvent resized(QSize(320, 200), QSize(320, 240));
  QShowEvent shown;
  QHideEvent hidden;
  QPaintEvent painted(QRect(0, 0, 10, 10));
  QEvent restacked(QEvent::ZOrderChange);
  QEvent windowState(QEvent::WindowStateChange);
  QMouseEvent click(QEvent::MouseButtonPress, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton,
                    Qt::LeftButton, Qt::NoModifier);
  // The panel beside moved from over the picture (its old place) to its own.
  QMoveEvent besideCame(QPoint(350, 0), QPoint(300, 0));
  QMoveEvent besideMoved(QPoint(360, 0), QPoint(350, 0));
  const struct Case {
    const char *what;
    const QObject *watched;
    const QEvent *event;
    bool drops;
  } cases[] = {
      {"the view moved", w.view, &moved, true},
      {"the view resized", w.view, &resized, true},
      {"the view hidden", w.view, &hidden, true},
      {"the pane (an ancestor) moved", w.pane, &moved, true},
      {"the window resized", &w.window, &resized, true},
      {"the window's state changed", &w.window, &windowState, true},
      {"the pane restacked", w.pane, &restacked, true},
      {"the cover shown over the picture", w.cover, &shown, true},
      {"the title hidden", w.title, &hidden, true},
      {"the title painted again", w.title, &painted, true},
      {"the toolbar painted at its left end, off the picture", w.toolbar, &painted, false},
      {"the panel beside shown", w.beside, &shown, false},
      {"the panel beside painted", w.beside, &painted, false},
      {"the panel beside moved off the picture", w.beside, &besideCame, true},
      {"the panel beside moved further off", w.beside, &besideMoved, false},
      {"the view's own paint", w.view, &painted, true},
      {"another window's widget shown", &other, &shown, false},
      {"a click on the view", w.view, &click, false},
      {"the application", QCoreApplication::instance(), &shown, false},
  };
  for (const Case &c : cases)
    EXPECT_EQ(zqPaneDirectEventDrops(w.view, picture, c.watched, c.event), c.drops) << c.what;
}

TEST(PaneDirectPlan, OffTheXcbPlatformThereIsNoDirectDrawing) {
  PaneWindow w;
  EXPECT_EQ(ZQPaneDirectDraw::create(w.view), nullptr);
  ZQPanePicture pane;
  EXPECT_EQ(w.view->directSinkFor(&pane), nullptr);
  EXPECT_FALSE(w.view->presentsDirectly());
}

}  // namespace
