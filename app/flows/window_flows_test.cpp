// The desktop window as a person meets it on a laptop's screen: it opens
// whole on the screen, keeps its layout at its smallest size and carries the
// app's icon. CTest runs the same flow on a 1366x768 screen and, with
// TALVEX_FLOW_SCREEN, on a 1280x720 one.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QScreen>
#include <QWindow>
#include <string>

#include "app/flows/flow_app.h"
#include "app/shell/screens/zq_app_window.h"

namespace {

using appflow::FlowApp;
using appflow::FlowOptions;
using appflow::Seen;

// Texts drawn over each other: two visible texts whose boxes cross, neither
// inside the other's widget.
std::string overlaps(const std::vector<Seen> &seen, const QWidget *top) {
  std::string out;
  for (size_t i = 0; i < seen.size(); ++i)
    for (size_t j = i + 1; j < seen.size(); ++j) {
      const Seen &a = seen[i], &b = seen[j];
      if (a.widget->window() != top || b.widget->window() != top) continue;
      if (a.widget->isAncestorOf(b.widget) || b.widget->isAncestorOf(a.widget)) continue;
      if (a.rect.intersected(b.rect).isEmpty()) continue;
      out += "  \"" + a.text.toStdString() + "\" over \"" + b.text.toStdString() + "\"\n";
    }
  return out;
}

// Every visible text of the window inside the screen's free area.
std::string offScreen(const std::vector<Seen> &seen, const QRect &area) {
  std::string out;
  for (const Seen &v : seen) {
    const QRect global(v.widget->mapToGlobal(QPoint(0, 0)), v.widget->size());
    if (!area.contains(global)) out += "  " + v.text.toStdString() + "\n";
  }
  return out;
}

}  // namespace

TEST(WindowFlow, TheWholeLayoutFitsTheScreen) {
  FlowOptions options;
  options.consented = true;
  FlowApp app("the window fits the screen", options);
  ZQAppWindow *window = app.window();
  ASSERT_TRUE(window);
  const QRect area = window->screen()->availableGeometry();
  ASSERT_TRUE(app.waitFor("我知道了")) << app.screenText();
  ASSERT_TRUE(app.click("我知道了"));
  ASSERT_TRUE(app.waitFor("查看回放")) << app.screenText();
  app.shot("live view on the screen");

  EXPECT_TRUE(area.contains(window->frameGeometry()))
      << "window " << window->frameGeometry().width() << "x" << window->frameGeometry().height()
      << " at " << window->frameGeometry().x() << "," << window->frameGeometry().y()
      << " on a screen of " << area.width() << "x" << area.height();
  EXPECT_EQ(offScreen(app.seen(), area), "") << "texts off the screen";
  EXPECT_FALSE(window->windowIcon().isNull());
  EXPECT_FALSE(QGuiApplication::windowIcon().isNull());

  // At its smallest the live view still draws every text apart. (With no
  // window manager on the flows' X server, the size hint a manager would
  // hold a user's drag to is asked of the window itself.)
  const QSize smallest = window->minimumSize();
  ASSERT_GT(smallest.width(), 0);
  ASSERT_GT(smallest.height(), 0);
  window->resize(smallest.width() - 50, smallest.height() - 50);
  app.pump(0.5);
  EXPECT_EQ(window->size(), smallest);
  app.shot("the smallest window");
  EXPECT_EQ(overlaps(app.seen(), window), "");
  EXPECT_TRUE(app.shows("查看回放")) << app.screenText();
}
