// The app on a HiDPI laptop's screen: CTest runs this flow with Qt's scale
// at 2 (2560x1600) and at 1.5 (3840x2160), and once at the plain 1366x768.
// Every picture the main screens show (a label's picture, a button's icon),
// the side menu's included, is drawn for the screen's device pixels, not a
// one-to-one picture the window system blows up blurred; the texts stay
// whole and the window stays on the screen.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QGuiApplication>
#include <QIcon>
#include <QLabel>
#include <QPixmap>
#include <QScreen>
#include <QWindow>
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "app/flows/flow_app.h"
#include "app/flows/flow_support.h"
#include "app/shell/screens/zq_app_window.h"
#include "sdk/zeze/zeze_sim_test_support.h"

namespace hidpi_flow {

using appflow::FlowApp;
using appflow::FlowOptions;

// The widget's name for a failure's message: its class, object name and text.
std::string nameOf(const QWidget *w) {
  std::string out = w->metaObject()->className();
  if (!w->objectName().isEmpty()) out += " " + w->objectName().toStdString();
  if (auto *b = qobject_cast<const QAbstractButton *>(w); b && !b->text().isEmpty())
    out += " \"" + b->text().toStdString() + "\"";
  return out;
}

bool shownOnScreen(const QWidget *w) {
  return w->isVisible() && w->width() > 0 && w->height() > 0 && !w->visibleRegion().isEmpty();
}

// The pictures of every shown label and button of `top` that have fewer
// device pixels than they cover on the screen: each listed with its
// logical size, the pixels it has and the pixels it is drawn on.
std::string blurredPictures(const QWidget *top) {
  std::string out;
  const qreal ratio = top->devicePixelRatioF();
  auto need = [&](QSize logical) {
    return QSize(static_cast<int>(std::floor(logical.width() * ratio)),
                 static_cast<int>(std::floor(logical.height() * ratio)));
  };
  auto report = [&](const QWidget *w, QSize logical, QSize has) {
    const QSize want = need(logical);
    if (has.width() >= want.width() - 1 && has.height() >= want.height() - 1) return;
    out += "  " + nameOf(w) + ": " + std::to_string(logical.width()) + "x" +
           std::to_string(logical.height()) + " drawn from " + std::to_string(has.width()) + "x" +
           std::to_string(has.height()) + " px onto " + std::to_string(want.width()) + "x" +
           std::to_string(want.height()) + "\n";
  };
  for (const QLabel *l : top->findChildren<QLabel *>()) {
    // A picture scaled to fill its label (a background) is stretched at
    // any scale; the pictures drawn at their own size are the ones that
    // come out blurred.
    if (!shownOnScreen(l) || l->hasScaledContents()) continue;
    const QPixmap p = l->pixmap();
    if (p.isNull()) continue;
    report(l, p.deviceIndependentSize().toSize().boundedTo(l->size()), p.size());
  }
  for (const QAbstractButton *b : top->findChildren<QAbstractButton *>()) {
    if (!shownOnScreen(b) || b->icon().isNull()) continue;
    // The largest picture the icon holds (pixmap icons list theirs in
    // device pixels); an icon of its own drawing lists none.
    const QList<QSize> sizes = b->icon().availableSizes();
    if (sizes.isEmpty()) continue;
    QSize has;
    for (const QSize &s : sizes) has = has.expandedTo(s);
    // The button draws its icon at most at iconSize, less where the
    // picture is smaller or the button narrower.
    const QSize logical = b->icon().actualSize(b->iconSize()).boundedTo(b->size());
    if (logical.isEmpty()) continue;
    report(b, logical, has);
  }
  return out;
}

// `texts`: the texts are checked whole too (the side menu's are spread
// over their row, wider than their label says they need, and drawn whole).
void checkScreen(FlowApp &app, const std::string &where, bool texts = true) {
  app.pump(0.5);
  appflow::shotWhole(app, where);
  ZQAppWindow *window = app.window();
  EXPECT_EQ(blurredPictures(window), "") << where << ": pictures at fewer pixels than the screen's";
  if (texts) {
    EXPECT_EQ(appflow::textsCutOff(app.seen(), window), "") << where << ": texts cut off";
  }
}

TEST(HiDpiFlow, TheMainScreensDrawTheirPicturesForTheScreensPixels) {
  ns_RirIRE::zeze_test::SimDevice sim;
  ASSERT_TRUE(sim.start());
  sim.config(R"({"family_state":{"system":{"channels":4,
      "sdk_infos":[{"Type":"SDK3","Version":"2.0.0"}]}}})");
  FlowOptions options;
  options.args = {"--add-device", "127.0.0.1:" + std::to_string(sim.port), "--user", "admin"};
  options.env = {"TALVEX_PASSWORD=admin123"};
  options.desktopWindow = true;
  FlowApp app("the main screens on a HiDPI screen", options);
  ZQAppWindow *window = app.window();
  ASSERT_TRUE(window);
  ASSERT_TRUE(app.waitFor("Camera 001", 60)) << app.screenText();
  const qreal ratio = window->devicePixelRatioF();
  if (const char *scale = std::getenv("QT_SCALE_FACTOR"); scale && *scale) {
    ASSERT_NEAR(ratio, std::atof(scale), 0.01) << "the window's device pixel ratio";
  }
  EXPECT_TRUE(window->screen()->availableGeometry().contains(window->frameGeometry()));

  checkScreen(app, "live view");
  // The side menu, open over live view.
  ASSERT_TRUE(app.clickIcon("ZQBaseNavigationMenuButton"));
  ASSERT_TRUE(appflow::settled(app, "设备管理")) << app.screenText();
  checkScreen(app, "the side menu", false);
  ASSERT_TRUE(app.click("设备管理"));
  ASSERT_TRUE(app.waitFor("共1台，在线1台", 15)) << app.screenText();
  checkScreen(app, "device list");
  ASSERT_TRUE(appflow::openSectionByMenuButton(app, "选项", "密码保护"));
  checkScreen(app, "options");
  ASSERT_TRUE(appflow::openSectionByMenuButton(app, "录像回放", "REC"));
  checkScreen(app, "recordings");
}

}  // namespace hidpi_flow
