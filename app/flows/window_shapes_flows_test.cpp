// The main screens as a person sees them in the window shapes a desktop
// gives: a netbook's small landscape window (1024x600), a rotated
// monitor's portrait one (768x1024) and a large one (1920x1080). At each
// shape live view on a recorder, the recordings, the device list, the
// events, the options and the app lock draw every text whole, inside the
// widget that draws it and apart from the others.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QScreen>
#include <QStyle>
#include <QTest>
#include <QWindow>
#include <filesystem>
#include <string>
#include <vector>

#include "app/flows/flow_app.h"
#include "app/flows/flow_support.h"
#include "app/live/screens/zq_live_collection_view_cell.h"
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

// Where a label or a button draws its text inside its rectangle (in the
// window), and the width that text needs; empty when the widget draws no
// plain text of its own.
struct Ink {
  QRect rect;
  int needed = 0;
  int room = 0;
};

Ink inkOf(const Seen &v) {
  Ink ink;
  const QPoint origin = v.rect.topLeft();
  if (auto *l = qobject_cast<const QLabel *>(v.widget)) {
    if (l->textFormat() == Qt::RichText || Qt::mightBeRichText(l->text())) return ink;
    const QRect room =
        l->contentsRect().adjusted(l->margin(), l->margin(), -l->margin(), -l->margin());
    const QFontMetrics fm(l->font());
    QSize text;
    if (l->wordWrap()) {
      const QRect drawn = fm.boundingRect(QRect(0, 0, room.width(), 1 << 20),
                                          Qt::TextWordWrap | int(l->alignment()), l->text());
      text = drawn.size();
      ink.needed = text.height();
      ink.room = room.height() + 2;
    } else {
      const QRect drawn = fm.boundingRect(QRect(0, 0, 1 << 20, 1 << 20), 0, l->text());
      text = drawn.size();
      ink.needed = fm.horizontalAdvance(l->text().split('\n').first());
      for (const QString &line : l->text().split('\n'))
        ink.needed = std::max(ink.needed, fm.horizontalAdvance(line));
      ink.room = room.width() + 1;
    }
    ink.rect =
        QStyle::alignedRect(l->layoutDirection(), l->alignment(), text.boundedTo(room.size()), room)
            .translated(origin);
    return ink;
  }
  if (auto *b = qobject_cast<const QAbstractButton *>(v.widget)) {
    // A mark drawn in a transparent colour until it is switched on.
    if (b->text().isEmpty() || b->palette().color(QPalette::ButtonText).alpha() == 0) return ink;
    const QFontMetrics fm(b->font());
    ink.needed = fm.horizontalAdvance(b->text());
    if (!b->icon().isNull()) ink.needed += b->iconSize().width() + 4;
    ink.room = b->width();
    const QSize text(std::min(ink.needed, b->width()), std::min(fm.height(), b->height()));
    ink.rect = QStyle::alignedRect(b->layoutDirection(), Qt::AlignCenter, text, b->rect())
                   .translated(origin);
  }
  return ink;
}

// The part of `w` (in the window) its ancestors leave, or its whole
// rectangle inside a scrolled area, whose rows a person scrolls to.
QRect clippedRect(const QWidget *w, const QWidget *top) {
  QRect r(w->mapTo(top, QPoint(0, 0)), w->size());
  for (const QWidget *p = w->parentWidget(); p && p != top; p = p->parentWidget()) {
    if (auto *area = qobject_cast<const QAbstractScrollArea *>(p->parentWidget());
        area && area->viewport() == p)
      return r;
    r &= QRect(p->mapTo(top, QPoint(0, 0)), p->size());
  }
  return r & top->rect();
}

// The texts of the main window that are cut: wider (or, wrapped, taller)
// than their widget, or cut by a parent or the window's edge.
std::string cutOff(const std::vector<Seen> &seen, const QWidget *top) {
  std::string out;
  for (const Seen &v : seen) {
    if (v.widget->window() != top) continue;
    const Ink ink = inkOf(v);
    if (ink.rect.isNull()) continue;
    const QRect kept = clippedRect(v.widget, top);
    const QRect inkKept = ink.rect & kept;
    if (ink.needed > ink.room || inkKept.width() + 1 < ink.rect.width() ||
        inkKept.height() + 2 < ink.rect.height())
      out += "  \"" + v.text.toStdString() + "\" [" + v.widget->metaObject()->className() +
             "] needs " + std::to_string(ink.needed) + " of " + std::to_string(ink.room) +
             ", drawn " + std::to_string(ink.rect.width()) + "x" +
             std::to_string(ink.rect.height()) + " of which " + std::to_string(inkKept.width()) +
             "x" + std::to_string(inkKept.height()) + " shows\n";
  }
  return out;
}

// Texts drawn over each other in the main window: two texts whose drawn
// rectangles cross, neither inside the other's widget.
std::string overlaps(const std::vector<Seen> &seen, const QWidget *top) {
  std::string out;
  std::vector<std::pair<const Seen *, QRect>> drawn;
  for (const Seen &v : seen)
    if (v.widget->window() == top)
      if (const Ink ink = inkOf(v); !ink.rect.isNull()) drawn.push_back({&v, ink.rect});
  for (size_t i = 0; i < drawn.size(); ++i)
    for (size_t j = i + 1; j < drawn.size(); ++j) {
      const Seen &a = *drawn[i].first, &b = *drawn[j].first;
      if (a.widget->isAncestorOf(b.widget) || b.widget->isAncestorOf(a.widget)) continue;
      if (drawn[i].second.intersected(drawn[j].second).isEmpty()) continue;
      out += "  \"" + a.text.toStdString() + "\" over \"" + b.text.toStdString() + "\"\n";
    }
  return out;
}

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
    const Ink ink = inkOf(v);
    for (const auto &[name, rect] : tools)
      if (ink.rect.intersects(rect))
        out += "  " + name + " over \"" + v.text.toStdString() + "\"\n";
  }
  return out;
}

void shot(FlowApp &app, const std::string &step);

// The step's picture; a window larger than the flows' screen is drawn
// whole from its widgets in place of the screen's part of it.
void shot(FlowApp &app, const std::string &step) {
  const fs::path file = app.shot(step);
  QWidget *w = app.window();
  if (!w->screen()->geometry().contains(w->frameGeometry()) || !fs::exists(file))
    w->grab().save(QString::fromStdString(file.string()));
}

// The screen's texts fit at this shape.
void checkFits(FlowApp &app, const std::string &where) {
  app.pump(0.5);  // a relayout after the new shape
  shot(app, where);
  const std::vector<Seen> seen = app.seen();
  EXPECT_EQ(cutOff(seen, app.window()), "") << where << ": texts cut off";
  EXPECT_EQ(overlaps(seen, app.window()), "") << where << ": texts over each other";
}

// The bar's menu button: the kit's, or the recordings' own bar button.
QWidget *menuButton(FlowApp &app) {
  if (QWidget *kit = app.iconOf("ZQBaseNavigationMenuButton")) return kit;
  return app.iconOf("QPushButton", "leftBarButton");
}

// A section from the side menu, by the bar's menu button.
::testing::AssertionResult openSection(FlowApp &app, const QString &section, const QString &shown) {
  // A full-window picture hides its bars after a while; a tap brings
  // them back.
  if (!app.waitUntil([&] { return menuButton(app); }, 1))
    app.clickAt(QPoint(app.window()->width() / 2 - 40, app.window()->height() / 2 - 40));
  if (!app.waitUntil([&] { return menuButton(app); }, 10)) {
    shot(app, "no menu button");
    return ::testing::AssertionFailure() << "no menu button: " << app.screenText();
  }
  app.clickAt(appflow::centreIn(menuButton(app), app.window()));
  if (!appflow::settled(app, section) || !app.click(section))
    return ::testing::AssertionFailure()
           << "no " << section.toStdString() << " in the menu: " << app.screenText();
  if (!app.waitFor(shown, 15))
    return ::testing::AssertionFailure() << section.toStdString() << " shows no "
                                         << shown.toStdString() << ": " << app.screenText();
  app.pump(0.5);  // the menu slides away
  return ::testing::AssertionSuccess();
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
  ASSERT_TRUE(openSection(app, "选项", "密码保护"));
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

    ASSERT_TRUE(openSection(app, "实时预览", "Camera 001"));
    checkFits(app, "live view" + at);
    EXPECT_EQ(toolsOverTitles(app.seen(), window), "") << "live view" << at;
    // The four cameras read in their order whichever way the window turned.
    std::string order;
    for (const appflow::LivePaneShown &pane : appflow::livePanesShown(app))
      order += (pane.title.isEmpty() ? std::string("+")
                                     : pane.title.section('(', 0, 0).trimmed().toStdString()) +
               "; ";
    EXPECT_EQ(order, "Camera 001; Camera 002; Camera 003; Camera 004; +; +; ") << "live view" << at;
    ASSERT_TRUE(openSection(app, "录像回放", "REC"));
    checkFits(app, "recordings" + at);
    ASSERT_TRUE(openSection(app, "设备管理", "共1台，在线1台"));
    checkFits(app, "device list" + at);
    ASSERT_TRUE(openSection(app, "事件管理", "推送设置"));
    checkFits(app, "events" + at);
    ASSERT_TRUE(openSection(app, "选项", "密码保护"));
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
