// The window on a desktop with a window manager (openbox) on the flows'
// 1366x768 screen: the first start opens a landscape window that fits the
// screen with its frame, and the size and place a person leaves it at are
// where the next start opens it; a second talvex_app on the same home
// shows the first one's window and ends instead of running beside it.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QScreen>
#include <QWindow>
#include <memory>
#include <string>

#include "app/flows/flow_app.h"
#include "app/flows/flow_support.h"
#include "app/shell/screens/zq_app_window.h"
#include "platform/foundation/defaults.h"
#include "testsupport/peer_process.h"

namespace desktop_window_flow {

using appflow::FlowApp;
using appflow::FlowOptions;
using namespace std::chrono_literals;

std::string rectText(const QRect &r) {
  return std::to_string(r.width()) + "x" + std::to_string(r.height()) + " at " +
         std::to_string(r.x()) + "," + std::to_string(r.y());
}

// The window's geometry as the home's settings keep it, if they do.
std::optional<QRect> keptGeometry(const FlowApp &app) {
  platform::Defaults settings((app.home() / "Library/Preferences/settings.json").string());
  const auto kept = settings.dictionaryFor("ZQ_WINDOW_GEOMETRY");
  if (!kept) return std::nullopt;
  auto read = [&](const char *name) {
    const auto at = kept->find(name);
    return at == kept->end() ? -1 : static_cast<int>(at->second.asInt());
  };
  return QRect(read("x"), read("y"), read("width"), read("height"));
}

FlowOptions onTheDesktop() {
  FlowOptions options;
  options.consented = true;
  options.desktopWindow = true;
  return options;
}

TEST(DesktopWindowFlow, TheFirstStartOpensALandscapeWindowThatFitsWithItsFrameAndIsKept) {
  std::unique_ptr<testsupport::PeerProcess> manager = appflow::startWindowManager();
  ASSERT_TRUE(manager) << "no window manager";
  FlowApp app("the first start opens landscape and is kept", onTheDesktop());
  ZQAppWindow *window = app.window();
  ASSERT_TRUE(window);
  ASSERT_TRUE(app.waitFor("我知道了")) << app.screenText();
  // The manager has framed it by now.
  ASSERT_TRUE(app.waitUntil([&] { return window->frameGeometry() != window->geometry(); }, 10));
  app.shot("the first start");
  const QRect screen = window->screen()->geometry();
  EXPECT_GT(window->width(), window->height()) << rectText(window->geometry());
  EXPECT_TRUE(screen.contains(window->frameGeometry()))
      << "frame " << rectText(window->frameGeometry()) << " on " << rectText(screen);

  // Dragged to another size and place (by the program's own call: the
  // flow has no frame to drag), the settings keep it.
  const QRect moved(150, 90, 900, 560);
  window->setGeometry(moved);
  ASSERT_TRUE(app.waitUntil([&] { return window->geometry() == moved; }, 10))
      << rectText(window->geometry());
  ASSERT_TRUE(app.waitUntil([&] { return keptGeometry(app) == window->geometry(); }, 10))
      << rectText(keptGeometry(app).value_or(QRect())) << " kept for "
      << rectText(window->geometry());
  app.shot("moved and resized");
}

TEST(DesktopWindowFlow, ALaterStartOpensWhereThePersonLeftIt) {
  std::unique_ptr<testsupport::PeerProcess> manager = appflow::startWindowManager();
  ASSERT_TRUE(manager) << "no window manager";
  FlowOptions options = onTheDesktop();
  options.jsonSettings = {
      {"ZQ_WINDOW_GEOMETRY", R"({"x": 200, "y": 120, "width": 880, "height": 540})"}};
  FlowApp app("a later start opens where it was left", options);
  ZQAppWindow *window = app.window();
  ASSERT_TRUE(window);
  ASSERT_TRUE(app.waitFor("我知道了")) << app.screenText();
  app.pump(0.5);
  app.shot("where it was left");
  EXPECT_EQ(window->geometry(), QRect(200, 120, 880, 540)) << rectText(window->geometry());
}

TEST(DesktopWindowFlow, ASecondStartOnTheSameHomeShowsTheFirstWindowAndEnds) {
  FlowApp app("a second start shows the first window", onTheDesktop());
  ZQAppWindow *window = app.window();
  ASSERT_TRUE(window);
  ASSERT_TRUE(app.waitFor("我知道了")) << app.screenText();
  // Put away, as a person minimises it.
  window->windowHandle()->hide();
  ASSERT_TRUE(app.waitUntil([&] { return window->inBackground(); }, 10));

  testsupport::PeerProcess second;
  ASSERT_TRUE(second.start({TALVEX_APP_PATH, "--home", app.home().string()}));
  // The first window comes back while the second start asks it to.
  EXPECT_TRUE(app.waitUntil(
      [&] { return window->windowHandle()->isVisible() && !window->inBackground(); }, 60))
      << second.errors();
  std::optional<int> status;
  ASSERT_TRUE(app.waitUntil(
      [&] {
        status = second.waitExit(10ms);
        return status.has_value();
      },
      60))
      << "the second start runs beside the first\n"
      << second.errors();
  EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << *status << "\n"
                                                               << second.errors();
  EXPECT_NE(second.errors().find("already running"), std::string::npos) << second.errors();
  app.shot("the first window shown again");
}

}  // namespace desktop_window_flow
