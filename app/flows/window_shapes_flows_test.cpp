// The main screens as a person sees them in the window shapes a desktop
// gives: a netbook's small landscape window (1024x600), a rotated
// monitor's portrait one (768x1024) and a large one (1920x1080). At each
// shape live view on a recorder, the recordings, the device list, the
// events, the options and the app lock draw every text whole, inside the
// widget that draws it and apart from the others; live view's "查看回放"
// pill centres its title; the recordings' time line draws its hour labels
// whole inside its bar and readable on it.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QMouseEvent>
#include <QScreen>
#include <QStyle>
#include <QTest>
#include <QWindow>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "app/flows/flow_app.h"
#include "app/flows/flow_support.h"
#include "app/panes/screens/zq_live_collection_view_cell.h"
#include "app/playback/widgets/zq_time_line_view.h"
#include "app/shell/screens/zq_app_window.h"
#include "sdk/zeze/zeze_sim_test_support.h"

namespace window_shapes_flow {

namespace fs = std::filesystem;

using appflow::FlowApp;
using appflow::FlowOptions;
using appflow::Seen;

struct Shape {
  const char *name;
  QSize size;
};

// Live view's tool buttons drawn over a pane's title: a shown button of a
// tool column whose rectangle crosses the title's text.
std::string toolsOverTitles(const std::vector<Seen> &seen, QWidget *top) {
  std::vector<std::pair<std::string, QRect>> tools;
  for (const char *column : {"leftToolView", "rightToolView"}) {
    auto *c = top->findChild<QWidget *>(column);
    if (!c || !c->isVisible()) continue;
    for (QAbstractButton *b : c->findChildren<QAbstractButton *>())
      if (b->isVisible())
        tools.push_back({b->objectName().toStdString(), QRect(b->mapTo(top, QPoint()), b->size())});
  }
  std::string out;
  for (const Seen &v : seen) {
    if (!dynamic_cast<const ZQPaneTitleLabel *>(v.widget)) continue;
    const QRect drawn = appflow::drawnTextRect(v);
    for (const auto &[name, rect] : tools)
      if (drawn.intersects(rect)) out += "  " + name + " over \"" + v.text.toStdString() + "\"\n";
  }
  return out;
}

// A colour's relative luminance, as contrast between text and its ground
// is reckoned.
double luminance(QRgb c) {
  const auto channel = [](int v) {
    const double s = v / 255.0;
    return s <= 0.03928 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * channel(qRed(c)) + 0.7152 * channel(qGreen(c)) + 0.0722 * channel(qBlue(c));
}
double contrast(QRgb a, QRgb b) {
  const double la = luminance(a), lb = luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The recordings' time line's hour labels (painted by the line left of the
// playing moment) whole in its bar and readable on it. Their ink, as the
// window draws it, is what stands apart from the bar's ground (its commonest
// colour there) outside the ticks' columns: its rows start below the bar's
// top row and end above its bottom one, where the window's edge or the
// bar's would cut them, and its strongest pixel reads against the ground at
// 4.5:1 or more, the least that small text needs.
std::string hourLabelsCutOrFaint(FlowApp &app) {
  QWidget *top = app.window();
  QWidget *bar = nullptr;
  for (QWidget *w : top->findChildren<QWidget *>("timeBgView"))
    if (w->isVisible()) bar = w;
  if (!bar) return "no time bar shows";
  const auto *line = bar->findChild<ZQTimeLineView *>();
  if (!line) return "no time line in the bar";
  const QRect r(bar->mapTo(top, QPoint()), bar->size());
  const QImage image = top->grab().toImage().convertToFormat(QImage::Format_RGB32);
  std::set<int> tickColumns;
  const int lineLeft = line->mapTo(top, QPoint()).x();
  for (const auto &tick : line->drawList().runs.ticks)
    for (int dx = -1; dx <= 1; ++dx)
      tickColumns.insert(lineLeft + static_cast<int>(std::floor(tick.x)) + dx);
  // Left of the date over the middle, where only the labels and ticks draw.
  const int right = std::min(r.right(), r.center().x() - 120);
  std::map<QRgb, int> counts;
  for (int y = r.top(); y <= r.bottom(); ++y)
    for (int x = r.left(); x < right; ++x) ++counts[image.pixel(x, y)];
  if (counts.empty()) return "no bar drawn";
  const QRgb ground =
      std::max_element(counts.begin(), counts.end(), [](const auto &a, const auto &b) {
        return a.second < b.second;
      })->first;
  int first = -1, last = -1;
  double best = 1;
  for (int y = r.top(); y <= r.bottom(); ++y)
    for (int x = r.left(); x < right; ++x) {
      if (tickColumns.count(x)) continue;
      const QRgb c = image.pixel(x, y);
      if (std::abs(qRed(c) - qRed(ground)) + std::abs(qGreen(c) - qGreen(ground)) +
              std::abs(qBlue(c) - qBlue(ground)) <
          90)
        continue;
      if (first < 0) first = y;
      last = y;
      best = std::max(best, contrast(c, ground));
    }
  if (first < 0) return "no hour label drawn in the bar";
  std::string out;
  if (first <= r.top() || last >= r.bottom())
    out += "the labels' glyphs lie over rows " + std::to_string(first - r.top()) + " to " +
           std::to_string(last - r.top()) + " of the bar's " + std::to_string(r.height()) + "; ";
  if (best < 4.5) {
    char ratio[64];
    std::snprintf(ratio, sizeof ratio, "%.1f:1 on #%06x", best, ground & 0xffffff);
    out += std::string("the labels' ink reads at ") + ratio;
  }
  return out;
}

// The "查看回放" pill's picture and title centred in it, as on the app's
// other pill buttons: the ink inside the pill's straight part (what differs
// from its white face) lies as far from its left end as from its right.
std::string playbackPillOffCentre(FlowApp &app) {
  QWidget *top = app.window();
  QWidget *pill = nullptr;
  for (const Seen &v : app.seen())
    if (v.text == "查看回放" && v.widget->isVisible()) pill = v.widget->parentWidget();
  if (!pill) return "";  // only portrait shows it
  const QRect r(pill->mapTo(top, QPoint()), pill->size());
  const QImage image = top->grab().toImage().convertToFormat(QImage::Format_RGB32);
  const int radius = r.height() / 2;
  const QRgb face = image.pixel(r.left() + radius, r.top() + 3);
  int left = -1, right = -1;
  for (int x = r.left() + radius; x <= r.right() - radius; ++x)
    for (int y = r.top() + 3; y <= r.bottom() - 3; ++y) {
      const QRgb c = image.pixel(x, y);
      if (std::abs(qRed(c) - qRed(face)) + std::abs(qGreen(c) - qGreen(face)) +
              std::abs(qBlue(c) - qBlue(face)) <
          90)
        continue;
      if (left < 0) left = x;
      right = x;
      break;
    }
  if (left < 0) return "the pill shows nothing";
  const int leftGap = left - r.left(), rightGap = r.right() - right;
  if (std::abs(leftGap - rightGap) <= 4) return "";
  return "the pill's ink starts " + std::to_string(leftGap) + " px from its left end and ends " +
         std::to_string(rightGap) + " px from its right one";
}

// The screen's texts fit at this shape.
void checkFits(FlowApp &app, const std::string &where) {
  app.pump(0.5);  // a relayout after the new shape
  appflow::shotWhole(app, where);
  const std::vector<Seen> seen = app.seen();
  EXPECT_EQ(appflow::textsCutOff(seen, app.window()), "") << where << ": texts cut off";
  EXPECT_EQ(appflow::textsOverlapping(seen, app.window()), "")
      << where << ": texts over each other";
}

TEST(WindowShapesFlow, TheMainScreensDrawEveryTextWholeInALandscapeAPortraitAndALargeWindow) {
  ns_RirIRE::zeze_test::SimDevice sim;
  ASSERT_TRUE(sim.start());
  sim.config(R"({"family_state":{"system":{"channels":4,
      "sdk_infos":[{"Type":"SDK3","Version":"2.0.0"}]}}})");
  FlowOptions options;
  options.args = {"--add-device", "127.0.0.1:" + std::to_string(sim.port),
                  "--user",       "admin",
                  "--window",     "1024x600"};
  options.env = {"TALVEX_PASSWORD=admin123"};
  FlowApp app("the main screens in three window shapes", options);
  ZQAppWindow *window = app.window();
  ASSERT_TRUE(window);
  ASSERT_TRUE(app.waitFor("Camera 001", 60)) << app.screenText();

  // The gesture lock, set once in the options.
  const std::vector<int> pattern = {1, 2, 3, 6, 9};
  ASSERT_TRUE(appflow::openSectionByMenuButton(app, "选项", "密码保护"));
  ASSERT_TRUE(app.click("密码保护"));
  ASSERT_TRUE(app.waitFor("手势密码", 10)) << app.screenText();
  ASSERT_TRUE(app.click("手势密码"));
  ASSERT_TRUE(app.waitUntil([&] { return app.iconOf("QWidget", "maxPWDView") != nullptr; }, 10));
  appflow::drawPattern(app, pattern);
  ASSERT_TRUE(app.waitFor("再次绘制手势密码", 10)) << app.screenText();
  appflow::drawPattern(app, pattern);
  ASSERT_TRUE(app.waitFor("手势密码设置成功！", 10)) << app.screenText();
  ASSERT_TRUE(app.waitGone("手势密码设置成功！", 10)) << app.screenText();
  for (int i = 0; i < 3 && !app.iconOf("ZQBaseNavigationMenuButton"); ++i) {
    app.key(Qt::Key_Escape);
    app.pump(0.5);
  }

  const Shape shapes[] = {
      {"1024x600", {1024, 600}}, {"768x1024", {768, 1024}}, {"1920x1080", {1920, 1080}}};
  for (const Shape &shape : shapes) {
    SCOPED_TRACE(shape.name);
    const std::string at = std::string(" at ") + shape.name;
    // The window's edge dragged to the shape (the flows' X server has no
    // window manager to drag it by).
    window->resize(shape.size);
    ASSERT_TRUE(app.waitUntil([&] { return window->size() == shape.size; }, 10))
        << window->width() << "x" << window->height();

    ASSERT_TRUE(appflow::openSectionByMenuButton(app, "实时预览", "Camera 001"));
    checkFits(app, "live view" + at);
    EXPECT_EQ(toolsOverTitles(app.seen(), window), "") << "live view" << at;
    EXPECT_EQ(playbackPillOffCentre(app), "") << "live view" << at;
    // The four cameras read in their order whichever way the window turned.
    std::string order;
    for (const appflow::LivePaneShown &pane : appflow::livePanesShown(app))
      order += (pane.title.isEmpty() ? std::string("+")
                                     : pane.title.section('(', 0, 0).trimmed().toStdString()) +
               "; ";
    EXPECT_EQ(order, "Camera 001; Camera 002; Camera 003; Camera 004; +; +; ") << "live view" << at;
    ASSERT_TRUE(appflow::openSectionByMenuButton(app, "录像回放", "REC"));
    checkFits(app, "recordings" + at);
    EXPECT_EQ(hourLabelsCutOrFaint(app), "") << "recordings" << at;
    ASSERT_TRUE(appflow::openSectionByMenuButton(app, "设备管理", "共1台，在线1台"));
    checkFits(app, "device list" + at);
    ASSERT_TRUE(appflow::openSectionByMenuButton(app, "事件管理", "推送设置"));
    checkFits(app, "events" + at);
    ASSERT_TRUE(appflow::openSectionByMenuButton(app, "选项", "密码保护"));
    checkFits(app, "options" + at);

    // Down and back: the lock is over everything, and opens to the pattern.
    window->windowHandle()->hide();
    ASSERT_TRUE(app.waitUntil([&] { return window->inBackground(); }, 10));
    window->windowHandle()->show();
    window->windowHandle()->requestActivate();
    ASSERT_TRUE(app.waitFor("请绘制解锁图案", 10)) << app.screenText();
    ASSERT_TRUE(app.waitUntil([&] { return app.iconOf("QWidget", "maxPWDView") != nullptr; }, 10));
    checkFits(app, "the lock" + at);
    appflow::drawPattern(app, pattern);
    ASSERT_TRUE(app.waitGone("请绘制解锁图案", 10)) << app.screenText();
  }
}

}  // namespace window_shapes_flow
