/*
 * Drives the running program through a FlowApp as a person would, and starts the helper processes
 * a flow talks to: a simulated recorder, a replay server, a window manager and a mock
 * NetworkManager. The screen helpers poll through waitUntil instead of trusting a fixed delay, and
 * failures carry the window's text. Picture checks work on one grab of the screen, cut to the
 * rectangles that the pane finders report. Text checks take the widgets a flow has seen, work out
 * where each draws its text, and compare that with the room it has.
 */
#include "app/flows/flow_support.h"

#include <sys/mount.h>
#include <sys/wait.h>

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QStyle>
#include <QMouseEvent>
#include <QPoint>
#include <QTest>
#include <QWindow>
#include <QScreen>
#include <QWidget>
#include <chrono>
#include <ctime>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iomanip>
#include <map>
#include <set>
#include <sstream>
#include <thread>

#include "app/panes/screens/zq_live_collection_view_cell.h"
#include "app/playback/recordings/zq_recordings_view_controller.h"
#include "app/playback/screens/zq_record_button.h"
#include "app/panes/screens/zq_pane_player_view.h"
#include "app/shell/screens/zq_app_window.h"
#include "testsupport/peer_process.h"

namespace appflow {

using namespace std::chrono_literals;

// The camera lives in a bash process that stays up for the flow. It prints its port once the
// simulator has started, then obeys the lines cameraStep writes to its input.
int startAppCamera(testsupport::PeerProcess &camera, const std::string &work,
                   const std::vector<std::string> &env) {
  const std::string script = std::string(TALVEX_SOURCE_DIR) + "/tools/liveview/sim_app_camera.sh";
  // env puts the NAME=value words into the script's environment before it runs bash, so each entry
  // of `env` has to be of that form.
  std::vector<std::string> argv = {"/usr/bin/env"};
  argv.insert(argv.end(), env.begin(), env.end());
  // With bash -c the first word after the program text becomes $0 and the next $1, so the script's
  // path and the work folder need no quoting of their own. End of input ends the read loop, an
  // unknown step exits, and the EXIT trap stops the camera both ways.
  argv.insert(argv.end(),
              {"/bin/bash", "-c",
               "source \"$0\"; trap sim_camera_stop EXIT; "
               "sim_app_camera_start \"$1\" || exit 1; echo \"PORT $SIM_PORT\"; "
               "while read -r step; do case \"$step\" in "
               "switch-off) sim_camera_switch_off ;; switch-on) sim_camera_switch_on ;; "
               "password=*) SIM_PASSWORD=\"${step#password=}\" ;; "
               "*) exit ;; esac; echo \"DONE $step\"; done",
               script, work});
  if (!camera.start(argv)) return 0;
  return camera.waitPort(60s);
}

// The shell echoes a step only after carrying it out, so "switch-off" is answered by "DONE
// switch-off". A step the shell does not know ends the camera, and no answer to it comes.
bool cameraStep(testsupport::PeerProcess &camera, const std::string &step) {
  if (!camera.writeInput(step + "\n")) return false;
  const auto done = camera.waitLine("DONE ", 30s);
  return done && *done == step;
}

// Polls up to 200 times with 50 ms between, about ten seconds, and gives up early if the process
// ends. The caller has to keep the returned pointer for as long as it wants the window manager.
std::unique_ptr<testsupport::PeerProcess> startWindowManager() {
  auto manager = std::make_unique<testsupport::PeerProcess>();
  if (!manager->start({"/usr/bin/openbox", "--sm-disable"})) return nullptr;
  // Up once it names itself on the root window.
  for (int i = 0; i < 200 && manager->running(); ++i) {
    // The pipeline's status is grep's, so 0 means the property is there and holds a window id.
    if (std::system("xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'") == 0)
      return manager;
    std::this_thread::sleep_for(50ms);
  }
  return nullptr;
}

std::string recordingsTimeShown(FlowApp &app) {
  QWidget *top = app.window();
  ZQrecordButton *tools = nullptr;
  // Several recordings screens can exist at once; only a visible one with tools counts, and the
  // last such one found wins.
  for (auto *screen : top->findChildren<ZQRecordingsViewController *>())
    if (screen->isVisible() && screen->tools()) tools = screen->tools();
  if (!tools) return {};
  QLabel *date = tools->dateLabel(), *time = tools->timeLabel();
  // The labels can sit in another window than the main one, in which case the main window shows no
  // time.
  if (!date->isVisible() || !time->isVisible() || date->window() != top) return {};
  return (date->text() + " " + time->text()).toStdString();
}

// The text is read as local time, so the result depends on the time zone of the flow's process.
long desktopMoment(const std::string &text) {
  std::tm t{};
  std::istringstream in(text);
  in >> std::get_time(&t, "%Y-%m-%d %H:%M:%S");
  if (in.fail()) return -1;
  // -1 lets mktime find out whether daylight saving applies. The zero left by the initialiser
  // would mean standard time and put summer moments an hour off.
  t.tm_isdst = -1;
  return static_cast<long>(std::mktime(&t));
}

// True means only that the process was started; the port is not waited for here. The mount pattern
// takes paths such as /c1/b100/e200/x/replay.
bool startReplayServer(testsupport::PeerProcess &replay, const std::string &file, long base,
                       int port) {
  return replay.start({"/usr/bin/python3",
                       std::string(TALVEX_SOURCE_DIR) + "/tools/rtsp_replay_server.py", "--user",
                       "admin", "--password", "admin123", "--mount-pattern",
                       "/c[0-9]+/b[0-9]+/e[0-9]+/.*?/replay", "--file", file, "--base",
                       std::to_string(base), "--port", std::to_string(port)});
}

// Good only after SetUp, which fills in port_.
FlowOptions AppCameraFlow::onTheRecorder() const { return addedByTheProgram(port_); }

FlowOptions addedByTheProgram(int port) {
  FlowOptions options;
  options.args = {"--add-device", "127.0.0.1:" + std::to_string(port), "--user", "admin"};
  options.env = {"TALVEX_PASSWORD=admin123"};
  return options;
}

namespace {

::testing::AssertionResult failedAt(FlowApp &app, const char *step) {
  return ::testing::AssertionFailure() << step << "; the window shows:\n" << app.screenText();
}

}  // namespace

::testing::AssertionResult openAddressForm(FlowApp &app) {
  // Each text is waited for before it is clicked, since every click leads to a screen that takes
  // time to appear. The first step that fails ends the walk and is named in the result.
  if (!app.waitFor("去添加")) return failedAt(app, "no 去添加");
  if (!app.click("去添加")) return failedAt(app, "去添加 not clicked");
  if (!app.waitFor("IP/域名添加")) return failedAt(app, "no IP/域名添加");
  if (!app.click("IP/域名添加")) return failedAt(app, "IP/域名添加 not clicked");
  if (!app.waitFor("请输入IP地址/域名")) return failedAt(app, "no address form");
  return ::testing::AssertionSuccess();
}

::testing::AssertionResult fillAddressForm(FlowApp &app, int port, const QString &user,
                                           const QString &password) {
  if (!app.fill("地址", "127.0.0.1")) return failedAt(app, "地址 not filled");
  if (!app.fill("端口", QString::number(port))) return failedAt(app, "端口 not filled");
  if (!app.fill("用户名", user)) return failedAt(app, "用户名 not filled");
  if (!app.fill("密码", password)) return failedAt(app, "密码 not filled");
  return ::testing::AssertionSuccess();
}

// Samples the text's rectangle about every 30 ms and wants four equal samples in a row: the first
// sets `last`, the next three raise `still` to 3. If the text is shown more than once, the last
// one seen is followed.
bool settled(FlowApp &app, const QString &text, double seconds) {
  QRect last;
  int still = 0;
  return app.waitUntil(
      [&] {
        QRect now;
        for (const Seen &v : app.seen())
          if (v.text == text) now = v.rect;
        // A sheet still sliding in may be partly outside the window, and a null rectangle means
        // the text was not seen; neither counts as a sample.
        if (now.isNull() || !app.window()->rect().contains(now)) return false;
        still = now == last ? still + 1 : 0;
        last = now;
        app.pump(0.03);
        return still >= 3;
      },
      seconds);
}

// Three rows of three, 26 from the pad's edge and 115 - 26 apart.
QPoint gesturePadPoint(FlowApp &app, int number) {
  // Points count from 1, row by row: 5 is column 1, row 1, so (115, 115) in the pad, and 9 is
  // (204, 204). Without a visible pad the result is a null point.
  QWidget *pad = app.iconOf("QWidget", "maxPWDView");
  if (!pad) return {};
  const int column = (number - 1) % 3, row = (number - 1) / 3;
  return pad->mapTo(app.window(), QPoint(26 + 89 * column, 26 + 89 * row));
}

// `numbers` must hold at least one point, as the stroke starts at its front.
void drawPattern(FlowApp &app, const std::vector<int> &numbers) {
  QWindow *w = app.windowHandle();
  QPoint at = gesturePadPoint(app, numbers.front());
  QTest::mousePress(w, Qt::LeftButton, Qt::NoModifier, at);
  app.pump(0.05);
  for (size_t i = 1; i < numbers.size(); ++i) {
    const QPoint to = gesturePadPoint(app, numbers[i]);
    for (int step = 1; step <= 6; ++step) {
      // Six even steps per leg, each reckoned from the leg's start, so that rounding does not add
      // up and the sixth lands exactly on the target point.
      const QPoint p = at + (to - at) * step / 6;
      // A move with the button held, which QTest's moves do not send.
      QMouseEvent move(QEvent::MouseMove, QPointF(p), w->mapToGlobal(QPointF(p)), Qt::NoButton,
                       Qt::LeftButton, Qt::NoModifier);
      // sendEvent delivers at once and does not take ownership, which is why the event can live on
      // the stack.
      QGuiApplication::sendEvent(w, &move);
      app.pump(0.02);
    }
    at = to;
  }
  QTest::mouseRelease(w, Qt::LeftButton, Qt::NoModifier, at);
  app.pump(0.2);
}

// Whatever lies over the window on the screen is in the image too. The fixed 32-bit format gives
// the pixel readers below one layout to work with.
QImage grabWindow(FlowApp &app) {
  QWidget *w = static_cast<QWidget *>(app.window());
  const QPoint origin = w->mapToGlobal(QPoint(0, 0));
  return w->screen()
      ->grabWindow(0, origin.x(), origin.y(), w->width(), w->height())
      .toImage()
      .convertToFormat(QImage::Format_RGB32);
}

// Looks at every third pixel, two pixels in from the edge, and keeps the top four bits of each
// channel, so slight shading does not count as a new colour. (200, 100, 50) becomes 12, 6, 3,
// stored as 0xC63.
size_t colourCount(const QImage &image, QRect r) {
  std::set<uint32_t> colours;
  r = r.intersected(image.rect());
  for (int y = r.top() + 2; y < r.bottom() - 2; y += 3)
    for (int x = r.left() + 2; x < r.right() - 2; x += 3) {
      const QRgb c = image.pixel(x, y);
      colours.insert((qRed(c) >> 4) << 8 | (qGreen(c) >> 4) << 4 | (qBlue(c) >> 4));
    }
  return colours.size();
}

// Samples the same grid and the same coarse colours as colourCount, but also counts how often each
// colour occurs.
bool holdsAPicture(const QImage &image, QRect r) {
  std::map<uint32_t, int> colours;
  int samples = 0;
  r = r.intersected(image.rect());
  for (int y = r.top() + 2; y < r.bottom() - 2; y += 3)
    for (int x = r.left() + 2; x < r.right() - 2; x += 3) {
      const QRgb c = image.pixel(x, y);
      ++colours[(qRed(c) >> 4) << 8 | (qGreen(c) >> 4) << 4 | (qBlue(c) >> 4)];
      ++samples;
    }
  int most = 0;
  for (const auto &[colour, n] : colours) most = std::max(most, n);
  // Whole-number form of "the commonest colour fills less than 80 percent": of 1000 samples, 799
  // of one colour still pass and 800 do not. A rectangle outside the image has no colours and so
  // holds no picture.
  return colours.size() > 12 && most * 5 < samples * 4;
}

std::vector<VideoPaneShown> videoPanesShown(FlowApp &app) {
  QWidget *top = static_cast<QWidget *>(app.window());
  std::vector<VideoPaneShown> out;
  for (QWidget *w : top->findChildren<QWidget *>()) {
    auto *pane = dynamic_cast<ZQPanePlayerView *>(w);
    if (!pane || !pane->isVisible()) continue;
    const QRect rect(pane->mapTo(top, QPoint(0, 0)), pane->size());
    // childAt gives the topmost widget at the pane's centre. If that is neither the pane nor
    // something inside it, another widget covers the pane; a centre outside the window gives null
    // and drops the pane as well.
    QWidget *hit = top->childAt(rect.center());
    if (!hit || !(hit == pane || pane->isAncestorOf(hit))) continue;
    out.push_back({pane, rect});
  }
  return out;
}

// For the title "Gate (25)", "Gate" is followed by a space and passes, while "Gate (2" is followed
// by 5 and does not. The whole title is not short, so it gives false, which also keeps the index
// below in range.
bool paneTitleShortAtAPart(const QString &shown, const QString &title) {
  if (shown.isEmpty() || shown.size() >= title.size() || !title.startsWith(shown)) return false;
  const QChar next = title.at(shown.size());
  return next == ' ' || next == '(';
}

// A pane counts when its centre lies in the window; unlike videoPanesShown this does not ask
// whether something covers it.
std::vector<LivePaneShown> livePanesShown(FlowApp &app) {
  QWidget *top = static_cast<QWidget *>(app.window());
  std::vector<LivePaneShown> out;
  for (QWidget *w : top->findChildren<QWidget *>()) {
    auto *cell = dynamic_cast<ZQLiveCollectionViewCell *>(w);
    if (!cell || !cell->isVisible() || !cell->window()->isVisible()) continue;
    const QRect rect(cell->mapTo(top, QPoint(0, 0)), cell->size());
    if (!top->rect().contains(rect.center())) continue;
    out.push_back({cell, rect, cell->infoLabel->text()});
  }
  // findChildren follows the widget tree, not the screen, so the panes are sorted by top edge and
  // then left edge. Panes of one row must share the same y for this to read left to right.
  std::sort(out.begin(), out.end(), [](const LivePaneShown &a, const LivePaneShown &b) {
    return a.rect.y() != b.rect.y() ? a.rect.y() < b.rect.y() : a.rect.x() < b.rect.x();
  });
  return out;
}

bool waitForPictures(FlowApp &app, size_t count, double seconds) {
  return app.waitUntil(
      [&] {
        // One grab per poll, so all panes of a round are judged on the same moment.
        const QImage image = grabWindow(app);
        size_t shown = 0;
        for (const VideoPaneShown &p : videoPanesShown(app))
          if (holdsAPicture(image, p.rect)) ++shown;
        return shown >= count;
      },
      seconds);
}

std::optional<std::string> wifiLabCommand(const std::vector<std::string> &words) {
  std::vector<std::string> argv = {"/usr/bin/python3",
                                   std::string(TALVEX_SOURCE_DIR) + "/tools/wifi_lab.py", "ctl"};
  argv.insert(argv.end(), words.begin(), words.end());
  std::string out;
  const int status = testsupport::runToEnd(argv, 60s, &out);
  // A lab command that was killed or ended with another code than 0 gives nothing; one that
  // succeeds silently gives an empty string, so callers can tell the two apart.
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
  return out;
}

// Works in two passes, first copying the files of every link into memory and then writing them to
// the new mount. The copy is a snapshot: later changes in the kernel's folder do not reach it.
bool showWiFiLabLinkAsWireless() {
  namespace fs = std::filesystem;
  const fs::path net = "/sys/class/net";
  std::map<std::string, std::map<std::string, std::string>> links;
  std::error_code error;
  for (const auto &link : fs::directory_iterator(net, error)) {
    auto &files = links[link.path().filename().string()];
    for (const auto &file : fs::directory_iterator(link.path(), error)) {
      // Only plain files directly in a link's folder are copied; its subfolders are left out.
      if (!file.is_regular_file(error)) continue;
      std::ifstream in(file.path());
      std::stringstream text;
      text << in.rdbuf();
      if (in.good() || in.eof()) files[file.path().filename().string()] = text.str();
    }
  }
  // The mount hides the real folder, so everything must have been read by now. Without wl0 the
  // mount is not even tried, and the folder stays as it was.
  if (!links.count("wl0") || mount("tmpfs", net.c_str(), "tmpfs", 0, "mode=755") != 0) return false;
  for (const auto &[name, files] : links) {
    fs::create_directories(net / name, error);
    for (const auto &[file, text] : files) std::ofstream(net / name / file) << text;
  }
  fs::create_directories(net / "wl0" / "wireless", error);
  return !error;
}

namespace {

// The bar's menu button: the kit's, or the recordings' own bar button.
QWidget *barMenuButton(FlowApp &app) {
  // The kit's button is preferred; the result is null while neither is on the screen, which the
  // waits below poll for.
  if (QWidget *kit = app.iconOf("ZQBaseNavigationMenuButton")) return kit;
  return app.iconOf("QPushButton", "leftBarButton");
}

}  // namespace

::testing::AssertionResult openSectionByMenuButton(FlowApp &app, const QString &section,
                                                   const QString &shown) {
  // A full-window picture hides its bars after a while; a tap brings
  // them back.
  if (!app.waitUntil([&] { return barMenuButton(app); }, 1))
    app.clickAt(QPoint(app.window()->width() / 2 - 40, app.window()->height() / 2 - 40));
  // The second, longer wait also covers the time the bars need to come back after the tap.
  if (!app.waitUntil([&] { return barMenuButton(app); }, 10)) {
    shotWhole(app, "no menu button");
    return ::testing::AssertionFailure() << "no menu button: " << app.screenText();
  }
  // The button is looked up again instead of kept from the wait, so the click goes to where it is
  // now.
  app.clickAt(centreIn(barMenuButton(app), app.window()));
  // A click on a row that is still sliding could miss it, so the row has to stand still first.
  if (!settled(app, section) || !app.click(section))
    return ::testing::AssertionFailure()
           << "no " << section.toStdString() << " in the menu: " << app.screenText();
  if (!app.waitFor(shown, 15))
    return ::testing::AssertionFailure() << section.toStdString() << " shows no "
                                         << shown.toStdString() << ": " << app.screenText();
  app.pump(0.5);  // the menu slides away
  return ::testing::AssertionSuccess();
}

// A popup menu is a window of its own, so it is searched among the application's top-level widgets
// and not under the main window.
QMenu *openPopupMenu() {
  for (QWidget *w : QApplication::topLevelWidgets())
    if (auto *m = qobject_cast<QMenu *>(w); m && m->isVisible()) return m;
  return nullptr;
}

// Matches by geometry alone, as the title and the button need not share a parent. If a title
// occurs twice and its first row has no fitting button, the next one is tried.
bool clickRowButton(FlowApp &app, const QString &title) {
  const std::vector<Seen> seen = app.seen();
  for (const Seen &row : seen) {
    if (row.text != title) continue;
    for (const Seen &b : seen) {
      if (!qobject_cast<QPushButton *>(b.widget) || !b.enabled) continue;
      if (b.rect.left() <= row.rect.right()) continue;
      // Level means the centres differ by at most a quarter of the title's height: 5 pixels for a
      // title 20 high.
      if (std::abs(b.rect.center().y() - row.rect.center().y()) > row.rect.height() / 4) continue;
      app.clickAt(b.rect.center());
      return true;
    }
  }
  return false;
}

::testing::AssertionResult openRowMenu(FlowApp &app, const QString &title, QMenu **menu) {
  if (!clickRowButton(app, title))
    return ::testing::AssertionFailure()
           << "no button on the row " << title.toStdString() << ": " << app.screenText();
  QMenu *shown = nullptr;
  // The lambda stores the menu while testing it, so `shown` holds the menu found by the poll that
  // ended the wait.
  if (!app.waitUntil([&] { return (shown = openPopupMenu()); }, 5))
    return ::testing::AssertionFailure()
           << "the row " << title.toStdString() << " opened no menu: " << app.screenText();
  if (menu) *menu = shown;
  return ::testing::AssertionSuccess();
}

::testing::AssertionResult chooseMenuRowByKeys(FlowApp &app, int downs) {
  // Success says that the menu closed, not that the wanted row was taken; a flow has to check the
  // effect itself.
  for (int down = 0; down < downs; ++down) app.key(Qt::Key_Down);
  app.key(Qt::Key_Return);
  if (!app.waitUntil([&] { return !openPopupMenu(); }, 5))
    return ::testing::AssertionFailure() << "the menu stayed: " << app.screenText();
  return ::testing::AssertionSuccess();
}

::testing::AssertionResult fillOnvifAddressForm(FlowApp &app, int port, const QString &user,
                                                const QString &password) {
  if (::testing::AssertionResult filled = fillAddressForm(app, port, user, password); !filled)
    return filled;
  // The menu comes last, when the text fields are already filled; a failure of either part is
  // passed on as it is.
  if (::testing::AssertionResult menu = openRowMenu(app, "媒体流协议"); !menu) return menu;
  return chooseMenuRowByKeys(app, 3);
}

::testing::AssertionResult openSectionByKitMenuButton(FlowApp &app, const QString &section,
                                                      double seconds) {
  // Differs from openSectionByMenuButton in that it knows only the kit's button, does not tap to
  // bring hidden bars back, and returns right after the click. The caller has to wait for the
  // section's screen.
  if (!app.waitUntil([&] { return app.iconOf("ZQBaseNavigationMenuButton"); }, seconds))
    return ::testing::AssertionFailure() << "no menu button: " << app.screenText();
  if (!app.clickIcon("ZQBaseNavigationMenuButton"))
    return ::testing::AssertionFailure() << "the menu button took no click: " << app.screenText();
  if (!settled(app, section))
    return ::testing::AssertionFailure()
           << "no " << section.toStdString() << " in the menu: " << app.screenText();
  if (!app.click(section))
    return ::testing::AssertionFailure()
           << section.toStdString() << " took no click: " << app.screenText();
  return ::testing::AssertionSuccess();
}

::testing::AssertionResult openAlarmPictures(FlowApp &app, size_t count,
                                             std::vector<QWidget *> &squares) {
  if (!app.clickIcon("QPushButton", "alarmEventImageButton"))
    return ::testing::AssertionFailure() << "no picture button: " << app.screenText();
  if (!app.waitFor("告警图片", 15))
    return ::testing::AssertionFailure() << "no gallery: " << app.screenText();
  // The gallery's grid: the date heading, then a square per picture.
  if (!app.waitUntil(
          [&] {
            // Emptied on every poll, so the list holds only what the last look found. The widgets
            // still belong to the grid, and the pointers are good only while it keeps them.
            squares.clear();
            QWidget *grid = app.window()->findChild<QWidget *>("gridContent");
            if (grid)
              for (QWidget *w : grid->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
                if (w->isVisible() && w->objectName() != "ZQCollectionHeaderReusableView" &&
                    w->height() > 40)
                  squares.push_back(w);
            return squares.size() >= count;
          },
          30))
    return ::testing::AssertionFailure()
           << squares.size() << " of " << count << " pictures: " << app.screenText();
  return ::testing::AssertionSuccess();
}

void dragOutSideMenu(FlowApp &app) {
  const int w = app.window()->width(), h = app.window()->height();
  // In a window of 600 by 900 the drag runs from (100, 450) to (500, 450).
  app.drag(QPoint(w / 6, h / 2), QPoint(w * 5 / 6, h / 2));
}

bool openSectionFromSideMenu(FlowApp &app, const QString &section) {
  dragOutSideMenu(app);
  if (!app.waitFor(section, 10)) return false;
  app.pump(0.5);  // the menu's slide
  return app.click(section);
}

std::string hexOfBytes(const std::string &bytes) {
  static const char *digits = "0123456789abcdef";
  std::string out;
  // Read as unsigned: where char is signed, a byte above 0x7f would be negative and index in front
  // of the table. 0xE5 gives "e5".
  for (unsigned char c : bytes) {
    out += digits[c >> 4];
    out += digits[c & 15];
  }
  return out;
}

WiFiLabNetworkManager::WiFiLabNetworkManager()
    : nm_(std::make_unique<testsupport::PeerProcess>()) {}

// The mock is asked to quit first; stop follows whether or not that line could be written.
WiFiLabNetworkManager::~WiFiLabNetworkManager() {
  nm_->writeInput("quit\n");
  nm_->stop();
}

// The order matters: the mock first names its bus, and only then is it told to set up the Wi-Fi
// device. bus_ is filled before that second step, so a bus address alone does not mean start
// succeeded.
bool WiFiLabNetworkManager::start(std::string *why) {
  const bool started =
      nm_->start({"/usr/bin/python3", std::string(TALVEX_SOURCE_DIR) + "/tools/nm_mock.py"});
  // If the process did not start, no line is waited for and bus_ stays empty, which leads to the
  // failure below.
  if (const auto address = started ? nm_->waitLine("BUS ", 30s) : std::nullopt) bus_ = *address;
  if (!bus_.empty() && run("wifi wlan wl0 100")) return true;
  if (why) *why = nm_->output() + nm_->errors();
  return false;
}

// Waits for the mock's OK before returning, so commands run one after another. The newline ends a
// command, so `command` must not hold one.
bool WiFiLabNetworkManager::run(const std::string &command) {
  return nm_->writeInput(command + "\n") && nm_->waitLine("OK", 20s).has_value();
}

bool WiFiLabNetworkManager::addAccessPoint(const std::string &name, const std::string &ssid,
                                           const std::string &bssid) {
  // The network name goes as hex because it may hold spaces or any other bytes, which would break
  // the command's words: "home" is sent as 686f6d65. `name` is sent as it is and has to be a
  // single word.
  return run("ap wlan " + name + " " + hexOfBytes(ssid) + " " + bssid);
}

namespace {

// Where a label or a button draws its text inside its rectangle (in the
// window), the width (or wrapped height) that text needs and the room it
// has; an empty rectangle when the widget draws no plain text of its own.
struct TextInk {
  QRect rect;
  int needed = 0;
  int room = 0;
};

// Recomputes the layout from font metrics, as the widgets do not tell where their text lands.
// Callers take a null rectangle as "nothing to check".
TextInk textInkOf(const Seen &v) {
  TextInk ink;
  const QPoint origin = v.rect.topLeft();
  if (auto *l = qobject_cast<const QLabel *>(v.widget)) {
    // Plain metrics would measure the markup's tags as if they were text.
    if (l->textFormat() == Qt::RichText || Qt::mightBeRichText(l->text())) return ink;
    const QRect room =
        l->contentsRect().adjusted(l->margin(), l->margin(), -l->margin(), -l->margin());
    const QFontMetrics fm(l->font());
    QSize text;
    if (l->wordWrap()) {
      // The height is left practically open, so only the label's width decides where lines wrap
      // and the result is the height the text really needs.
      text = fm.boundingRect(QRect(0, 0, room.width(), 1 << 20),
                             Qt::TextWordWrap | int(l->alignment()), l->text())
                 .size();
      ink.needed = text.height();
      // Two pixels of slack here, and one for unwrapped text below, keep rounding in the metrics
      // from being reported as a cut.
      ink.room = room.height() + 2;
    } else {
      text = fm.boundingRect(QRect(0, 0, 1 << 20, 1 << 20), 0, l->text()).size();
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
    // An icon takes its width and a gap of 4: a text 60 wide beside an icon 16 wide needs 80.
    if (!b->icon().isNull()) ink.needed += b->iconSize().width() + 4;
    ink.room = b->width();
    const QSize text(std::min(ink.needed, b->width()), std::min(fm.height(), b->height()));
    ink.rect = QStyle::alignedRect(b->layoutDirection(), Qt::AlignCenter, text, b->rect())
                   .translated(origin);
  }
  return ink;
}

// Cuts the widget's rectangle by each parent up to `top`, which must be an ancestor of `w` for
// mapTo to work.
QRect keptOf(const QWidget *w, const QWidget *top) {
  QRect r(w->mapTo(top, QPoint(0, 0)), w->size());
  for (const QWidget *p = w->parentWidget(); p && p != top; p = p->parentWidget()) {
    // At a scroll area's viewport the walk ends: neither the viewport nor anything above it cuts
    // the result, since the rest can be scrolled into view. Cuts by parents inside the scrolled
    // content remain.
    if (auto *area = qobject_cast<const QAbstractScrollArea *>(p->parentWidget());
        area && area->viewport() == p)
      return r;
    r &= QRect(p->mapTo(top, QPoint(0, 0)), p->size());
  }
  return r & top->rect();
}

}  // namespace

QRect drawnTextRect(const Seen &v) { return textInkOf(v).rect; }

fs::path shotWhole(FlowApp &app, const std::string &step) {
  const fs::path file = app.shot(step);
  QWidget *w = app.window();
  // Also steps in when the shot left no file. The widget drawing is saved under the same path, so
  // callers get one path either way.
  if (!w->screen()->geometry().contains(w->frameGeometry()) || !fs::exists(file))
    w->grab().save(QString::fromStdString(file.string()), "PNG", FlowApp::kShotPngQuality);
  return file;
}

std::string textsCutOff(const std::vector<Seen> &seen, const QWidget *top) {
  std::string out;
  for (const Seen &v : seen) {
    // Widgets of other windows are skipped before keptOf, which can map only widgets inside `top`.
    if (v.widget->window() != top) continue;
    const TextInk ink = textInkOf(v);
    if (ink.rect.isNull()) continue;
    const QRect inkKept = ink.rect & keptOf(v.widget, top);
    // Two separate ways to be cut: the text needs more than its own widget gives, or parents hide
    // part of what is drawn. Of 80 pixels drawn, 79 showing still pass and 78 are reported.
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

std::string textsOverlapping(const std::vector<Seen> &seen, const QWidget *top) {
  std::string out;
  // Keeps pointers into `seen`, which outlives this list. Drawn text is compared instead of whole
  // widgets, because widgets may overlap in their empty parts without harm to the reader.
  std::vector<std::pair<const Seen *, QRect>> drawn;
  for (const Seen &v : seen)
    if (v.widget->window() == top)
      if (const TextInk ink = textInkOf(v); !ink.rect.isNull()) drawn.push_back({&v, ink.rect});
  for (size_t i = 0; i < drawn.size(); ++i)
    for (size_t j = i + 1; j < drawn.size(); ++j) {
      const Seen &a = *drawn[i].first, &b = *drawn[j].first;
      if (a.widget->isAncestorOf(b.widget) || b.widget->isAncestorOf(a.widget)) continue;
      // Rectangles that only touch share no pixel: one 50 wide from x 0 ends at 49 and does not
      // cross one that starts at 50.
      if (drawn[i].second.intersected(drawn[j].second).isEmpty()) continue;
      out += "  \"" + a.text.toStdString() + "\" over \"" + b.text.toStdString() + "\"\n";
    }
  return out;
}

}  // namespace appflow
