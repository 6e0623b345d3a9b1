// Live view in the narrowest window a landscape one narrows to (600 px wide
// and taller than wide: the portrait layout): its rows lie apart, no control
// or text drawn over another nor over a pane's title, and 查看回放 opens
// the recordings, whose time line has the room of its bar.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QWidget>
#include <string>
#include <utility>
#include <vector>

#include "app/flows/flow_app.h"
#include "app/flows/flow_support.h"
#include "app/panes/screens/zq_live_collection_view_cell.h"
#include "app/panes/screens/zq_live_pane_grid.h"
#include "app/playback/widgets/zq_time_line_view.h"
#include "app/shell/screens/zq_app_window.h"
#include "platform/foundation/foundation_test_support.h"
#include "testsupport/peer_process.h"

namespace narrow_window_flow {

using appflow::FlowApp;
using appflow::FlowOptions;

bool insideGrid(const QWidget *w) {
  for (; w; w = w->parentWidget())
    if (dynamic_cast<const ZQLivePaneGrid *>(w)) return true;
  return false;
}

QRect inWindow(const QWidget *w, const QWidget *top) {
  return QRect(w->mapTo(top, QPoint(0, 0)), w->size());
}

// Live view's controls over each other: each shown button (the panes' own
// left out) and each text, the panes' titles included; a widget and what
// it holds, or two parts of one control, are not two. "" when none.
std::string controlsOverlapping(FlowApp &app) {
  QWidget *top = app.window();
  std::vector<std::pair<std::string, QWidget *>> controls;
  for (QAbstractButton *b : top->findChildren<QAbstractButton *>()) {
    if (!b->isVisible() || b->visibleRegion().isEmpty() || insideGrid(b)) continue;
    if (b->width() <= 1 || b->height() <= 1) continue;
    controls.push_back({b->objectName().toStdString(), b});
  }
  for (const appflow::Seen &v : app.seen()) {
    if (insideGrid(v.widget) && !dynamic_cast<const ZQPaneTitleLabel *>(v.widget)) continue;
    if (qobject_cast<QAbstractButton *>(v.widget)) continue;  // counted above
    controls.push_back({"\"" + v.text.toStdString() + "\"", v.widget});
  }
  // A button laid over its own title (a pill, a toast's 查看) is one control.
  const auto over = [](const QWidget *button, const QWidget *label) {
    return qobject_cast<const QAbstractButton *>(button) &&
           button->parentWidget() == label->parentWidget() &&
           button->geometry().contains(label->geometry());
  };
  const auto related = [&](const QWidget *a, const QWidget *b) {
    return a->isAncestorOf(b) || b->isAncestorOf(a) || over(a, b) || over(b, a);
  };
  std::string out;
  for (size_t i = 0; i < controls.size(); ++i)
    for (size_t j = i + 1; j < controls.size(); ++j) {
      QWidget *a = controls[i].second, *b = controls[j].second;
      if (related(a, b)) continue;
      const QRect ra = dynamic_cast<const ZQPaneTitleLabel *>(a)
                           ? appflow::drawnTextRect({QString(), a, inWindow(a, top)})
                           : inWindow(a, top);
      const QRect rb = dynamic_cast<const ZQPaneTitleLabel *>(b)
                           ? appflow::drawnTextRect({QString(), b, inWindow(b, top)})
                           : inWindow(b, top);
      if (ra.intersects(rb)) out += "  " + controls[i].first + " over " + controls[j].first + "\n";
    }
  return out;
}

// The shown buttons outside the recordings' time bar drawn over it (its
// zoom button stands at its right end by design).
std::string buttonsOverTheTimeBar(FlowApp &app) {
  QWidget *top = app.window();
  QWidget *bar = nullptr;
  for (QWidget *w : top->findChildren<QWidget *>("timeBgView"))
    if (w->isVisible()) bar = w;
  if (!bar) return "no time bar shows";
  const QRect r = inWindow(bar, top);
  std::string out;
  for (QAbstractButton *b : top->findChildren<QAbstractButton *>()) {
    if (!b->isVisible() || b->visibleRegion().isEmpty() || bar->isAncestorOf(b)) continue;
    if (b->objectName() == "sliderButton") continue;
    if (inWindow(b, top).intersects(r)) out += " " + b->objectName().toStdString();
  }
  return out;
}

class NarrowWindowFlow : public appflow::AppCameraFlow {};

TEST_F(NarrowWindowFlow, LiveViewsRowsLieApartAndItsPlaybackButtonOpensTheRecordings) {
  FlowOptions options = appflow::addedByTheProgram(port_);
  options.args.insert(options.args.end(), {"--window", "600x712"});
  FlowApp app("live view in the narrowest window", options);
  ZQAppWindow *window = app.window();
  ASSERT_TRUE(window);
  ASSERT_TRUE(app.waitFor("Demo camera 4", 60)) << app.screenText();
  ASSERT_TRUE(app.waitFor("查看回放", 10)) << app.screenText();
  app.pump(1);
  app.shot("live view");
  EXPECT_EQ(controlsOverlapping(app), "");

  ASSERT_TRUE(app.click("查看回放")) << app.screenText();
  ZQTimeLineView *line = nullptr;
  ASSERT_TRUE(app.waitUntil(
      [&] {
        for (auto *l : window->findChildren<ZQTimeLineView *>())
          if (l->isVisible()) line = l;
        return line != nullptr;
      },
      20))
      << "查看回放 opens no recordings\n"
      << app.screenText();
  app.pump(1);
  app.shot("the recordings");
  EXPECT_GE(line->width(), window->width() / 2)
      << "the time line squeezed to " << line->width() << " px";
  EXPECT_EQ(buttonsOverTheTimeBar(app), "");
}

}  // namespace narrow_window_flow
