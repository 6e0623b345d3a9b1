/*
 * Starts the app inside the test process with a home folder of its own, then drives it with
 * synthetic mouse, key and wheel events. The constructor prepares the environment, settings and
 * files first and opens the window last, so the app finds them in place as it starts. Text lookups
 * go through seen(), which collects what a person could read at that moment. The app shares the
 * test's thread and event loop, so the waits and pauses keep processing events while they poll.
 * Points are in the coordinates of the top-level window concerned, which for the calls that take a
 * bare point is window_.
 */
#include "app/flows/flow_app.h"

#include <QPointer>
#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QScreen>
#include <QTest>
#include <QTextDocumentFragment>
#include <QTextEdit>
#include <QWindow>
#include <gtest/gtest.h>
#include <qpa/qwindowsysteminterface.h>

#include <algorithm>
#include <fstream>
#include <mutex>
#include <system_error>
#include <vector>
#include <cstdlib>
#include <optional>
#include <sstream>

#include "app/flows/flow_process.h"
#include "app/main/zq_app_instance.h"
#include "app/main/zq_app_options.h"
#include "app/main/zq_app_program.h"
#include "app/shell/screens/zq_app_window.h"
#include "platform/foundation/defaults.h"
#include "platform/foundation/value.h"
#include "platform/ui/screen_metrics.h"
#include "platform/ui/view_controller.h"
#include "platform/ui/window_fit.h"

namespace appflow {

namespace {

// Markup is dropped so that texts compare by their visible words: a label holding "<b>Save</b>"
// reads as "Save".
QString plain(const QString &text) {
  if (!Qt::mightBeRichText(text)) return text;
  return QTextDocumentFragment::fromHtml(text).toPlainText();
}

// The text a person reads on `w`, if any.
QString textOf(const QWidget *w) {
  if (auto *l = qobject_cast<const QLabel *>(w)) return plain(l->text());
  if (auto *b = qobject_cast<const QAbstractButton *>(w)) {
    // A button with only an icon answers with its accessible name, so it can still be found by
    // text.
    if (!b->text().isEmpty()) return b->text();
    return b->accessibleName();
  }
  if (auto *e = qobject_cast<const QLineEdit *>(w)) {
    // A field that hides its input reads as four dots whatever its length, so passwords stay out
    // of failure messages.
    if (!e->text().isEmpty()) return e->echoMode() == QLineEdit::Normal ? e->text() : "••••";
    // An empty field reads as its placeholder, so a wait for a placeholder ends once something is
    // typed there.
    return e->placeholderText();
  }
  if (auto *t = qobject_cast<const QTextEdit *>(w)) return t->toPlainText();
  if (auto *t = qobject_cast<const QPlainTextEdit *>(w)) return t->toPlainText();
  if (auto *c = qobject_cast<const QComboBox *>(w)) return c->currentText();
  return w->accessibleName();
}

// The screen a widget belongs to: its nearest view controller.
const QWidget *screenOf(const QWidget *w) {
  // The walk starts at the widget itself, so a view controller is its own screen; a widget under
  // none gives null.
  for (const QWidget *p = w; p; p = p->parentWidget())
    if (dynamic_cast<const platform::ui::ViewController *>(p)) return p;
  return nullptr;
}

// Whether `w` can be seen: shown with all its ancestors, not clipped away
// by them, and not under another widget at its centre (an overlay, a sheet
// or a screen pushed over it).
bool onScreen(const QWidget *w, const QWidget *top) {
  if (!w->isVisible() || w->width() <= 0 || w->height() <= 0) return false;
  if (w->visibleRegion().isEmpty()) return false;
  // The hit test below would find a child at the window's centre, so the window itself is answered
  // for here.
  if (w == top) return true;
  // Clicks pass through a toast: the hit test cannot see it, and it is
  // drawn over what it passes them to.
  for (const QWidget *p = w; p && p != top; p = p->parentWidget())
    if (p->testAttribute(Qt::WA_TransparentForMouseEvents)) return true;
  // Only the centre is tested: a widget whose edges show around a cover counts as hidden, and one
  // covered only at an edge counts as seen.
  const QWidget *hit = top->childAt(w->mapTo(top, w->rect().center()));
  if (!hit || hit == w || w->isAncestorOf(hit) || hit->isAncestorOf(w)) return true;
  // A widget of the same screen over it (a row's button over its title)
  // leaves it readable; another screen, a sheet or a cover does not.
  return screenOf(hit) == screenOf(w);
}

// Guards the list below, which flowScratch() adds to and removeFlowScratch() walks.
std::mutex scratchMutex;
std::vector<fs::path> &scratchFolders() {
  static std::vector<fs::path> folders;
  return folders;
}

// "A=b" sets A, "A=" sets it to an empty text and a bare "A" removes it. The first equals sign
// splits, so "A=b=c" gives A the value "b=c".
void setEnv(const std::string &assignment) {
  const size_t eq = assignment.find('=');
  if (eq == std::string::npos) {
    unsetenv(assignment.c_str());
    return;
  }
  setenv(assignment.substr(0, eq).c_str(), assignment.c_str() + eq + 1, 1);
}

}  // namespace

// Makes a new folder and returns the "run" folder within it, or an empty path when none can be
// made. The outer folder is the one remembered, so removing it takes everything beneath along.
fs::path flowScratch() {
  std::string base = (fs::temp_directory_path() / "talvex-flow.XXXXXX").string();
  // mkdtemp writes the chosen name over the X's in place, so base holds the real path from here
  // on.
  if (!mkdtemp(base.data())) return {};
  std::lock_guard<std::mutex> lock(scratchMutex);
  scratchFolders().push_back(base);
  const fs::path folder = fs::path(base) / "run";
  fs::create_directories(folder);
  return folder;
}

void removeFlowScratch() {
  // The variable's presence alone keeps the folders, even with an empty value.
  if (std::getenv("TALVEX_FLOW_KEEP")) return;
  std::lock_guard<std::mutex> lock(scratchMutex);
  for (const fs::path &folder : scratchFolders()) {
    // The error code overload does not throw on a file system error, so one folder that cannot be
    // removed does not keep the others from being tried.
    std::error_code ec;
    fs::remove_all(folder, ec);
  }
}

fs::path flowShotsRoot() {
  // An empty variable counts as unset and falls back to the folder fixed at build time.
  if (const char *set = std::getenv("TALVEX_FLOW_SHOTS"); set && *set) return set;
  return TALVEX_FLOW_SHOTS_DIR;
}

// `widget` must be `top` or lie below it, as mapTo requires.
QPoint centreIn(const QWidget *widget, const QWidget *top) {
  return widget->mapTo(top, widget->rect().center());
}

FlowApp::FlowApp(const std::string &flow, FlowOptions options) {
  root_ = flowScratch();  // home, keychain
  home_ = root_ / "home";
  fs::create_directories(home_);
  shots_ = flowShotsRoot() / flow;
  std::error_code ec;
  // Pictures of an earlier run go first, so a shorter run leaves no stale steps behind. The flow's
  // name is the folder, so two flows must not share one.
  fs::remove_all(shots_, ec);
  fs::create_directories(shots_);

  // These take precedence over LANG, so a value inherited from the developer's shell would
  // override the language the flow asks for.
  for (const char *name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES"}) unsetenv(name);
  setenv("LANG", options.lang.c_str(), 1);
  // The keychain beside the home, never the user's.
  setenv("TALVEX_KEYCHAIN_DIR", (root_ / "keychain").c_str(), 1);
  // Applied after the defaults above, so a flow can replace LANG or the keychain folder with an
  // entry of its own.
  for (const std::string &e : options.env) setEnv(e);
  // With nothing to preset, the settings are not opened at all and the app starts as for a new
  // user.
  if (options.consented || !options.settings.empty() || !options.jsonSettings.empty()) {
    platform::Defaults settings((home_ / "Library/Preferences/settings.json").string());
    if (options.consented) {
      settings.set("PRIVACY_POLICY_FLAG", true);
      settings.set("STORAGE_LAUNCH_FLAG", true);
    }
    for (const auto &[key, value] : options.settings) settings.set(key, value);
    for (const auto &[key, text] : options.jsonSettings) {
      // Parsing without exceptions: bad text comes back as a discarded value, which fails the test
      // by its key and is skipped while the other settings are still written.
      const nlohmann::json value = nlohmann::json::parse(text, nullptr, false);
      if (value.is_discarded()) {
        ADD_FAILURE() << "the setting " << key << " is no JSON: " << text;
        continue;
      }
      settings.set(key, platform::Value::fromJson(value));
    }
    // The settings must be stored before the program starts further down, since that is when it
    // can first read them.
    settings.synchronize();
  }
  for (const auto &[relative, bytes] : options.files) {
    const fs::path file = home_ / relative;
    std::error_code ec;
    fs::create_directories(file.parent_path(), ec);
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << bytes;
    // A failed open leaves the stream in error too, so this one check also reports a file that
    // could not be created.
    if (!out) ADD_FAILURE() << "cannot write " << file;
  }

  // Runs after the settings and files are written and before the program starts, so the hook can
  // inspect or change the prepared home.
  if (options.beforeStart) options.beforeStart(home_);

  std::vector<std::string> args = {"--home", home_.string()};
  args.insert(args.end(), options.args.begin(), options.args.end());
  // A size the flow passes itself wins over the portrait size computed below. Only an argument
  // that is exactly "--window" is recognised.
  const bool sized = std::find(args.begin(), args.end(), "--window") != args.end();
  if (!options.desktopWindow && !sized)
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
      // The default size is fitted to the free area of the screen, and the result goes in as an
      // ordinary command line option of the form WIDTHxHEIGHT.
      const QSize portrait = platform::ui::fitWindowGeometry(platform::ui::kDefaultWindowSize,
                                                             platform::ui::kMinimumWindowSize,
                                                             screen->availableGeometry())
                                 .size();
      args.insert(args.end(), {"--window", std::to_string(portrait.width()) + "x" +
                                               std::to_string(portrait.height())});
    }
  const ZQAppOptionsResult parsed = zqParseAppOptions(args, std::getenv(kZQAppPasswordVariable));
  // Nothing can be started without options, so the constructor stops here, before window_ is
  // assigned.
  if (!parsed.options) {
    ADD_FAILURE() << "the program refuses its command line: " << parsed.error;
    return;
  }
  // The home claimed as talvex_app claims it: a second start finds it.
  std::string why;
  // A failed claim fails the test, but the start goes on.
  if (!zq_app_instance::claim(home_.string(), &why)) ADD_FAILURE() << "the home: " << why;
  ZQAppDelegate *delegate = zqStartAppProgram(*parsed.options);
  window_ = zqOpenAppWindow(delegate, *parsed.options, {});
  // The handle is read afresh: a run that turns the window at once makes
  // it anew.
  if (!waitUntil([this] { return windowHandle() && windowHandle()->isExposed(); }, 30))
    ADD_FAILURE() << "the window never showed";
  window_->activateWindow();
  // Without a window manager the window may never be told it is active;
  // keys still reach it through the focus window.
  (void)QTest::qWaitForWindowActive(window_->windowHandle(), 5000);
}

// Null while there is no window or its native handle has not been made. Fetch it for each use
// instead of storing it, because turning the window can replace it.
QWindow *FlowApp::windowHandle() const { return window_ ? window_->windowHandle() : nullptr; }

// Visits the visible top-level windows, so dialogs and menus are read along with the main window.
// Each rectangle is relative to the window its widget is in, not to window_.
std::vector<Seen> FlowApp::seen() const {
  std::vector<Seen> out;
  for (QWidget *top : QApplication::topLevelWidgets()) {
    if (!top->isVisible()) continue;
    // findChildren leaves out the window it is called on, so that is put in by hand.
    std::vector<QWidget *> all = {top};
    for (QWidget *child : top->findChildren<QWidget *>()) all.push_back(child);
    for (QWidget *w : all) {
      if (!onScreen(w, top)) continue;
      const QString text = textOf(w).trimmed();
      if (text.isEmpty()) continue;
      out.push_back({text, w, QRect(w->mapTo(top, QPoint(0, 0)), w->size()), w->isEnabled()});
    }
  }
  return out;
}

std::string FlowApp::screenText() const {
  std::ostringstream s;
  for (const Seen &v : seen())
    s << "  [" << v.widget->metaObject()->className() << (v.enabled ? "" : ", disabled") << "] "
      << v.text.toStdString() << "\n";
  return s.str();
}

// Matches part of a text, but only within a single widget: a sentence split over two labels is not
// found. Disabled widgets count as well.
bool FlowApp::shows(const QString &text) const {
  for (const Seen &v : seen())
    if (v.text.contains(text)) return true;
  return false;
}

// Handles events for about the given time. The body runs before the clock is checked, so pump(0)
// still makes one pass, and the short sleep keeps the loop from taking a whole core.
void FlowApp::pump(double seconds) {
  QElapsedTimer t;
  t.start();
  do {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    QTest::qSleep(5);
  } while (t.elapsed() < seconds * 1000);
}

// Waits until the dialog is also the active window, so that keys typed next reach it. After a
// timeout the result is null if no dialog was seen, or the dialog found even though it never
// became active.
QFileDialog *FlowApp::waitForFileDialog(double seconds) {
  QFileDialog *dialog = nullptr;
  waitUntil(
      [&] {
        for (QWidget *w : QApplication::topLevelWidgets())
          if (auto *d = qobject_cast<QFileDialog *>(w); d && d->isVisible()) dialog = d;
        return dialog && QApplication::activeWindow() == dialog;
      },
      seconds);
  return dialog;
}

// Closes the dialog before handing the reason back, so that a failed answer does not leave it open
// over the steps that follow.
std::string FlowApp::rejectFileDialog(QFileDialog *dialog, const std::string &why) {
  if (dialog->isVisible()) dialog->reject();
  return why;
}

// Returns an empty string on success and otherwise the reason, with the dialog rejected. It relies
// on Qt's own dialog, whose name field is called "fileNameEdit"; a native one has no such child.
std::string FlowApp::answerFileDialog(QFileDialog *dialog, const QString &typed) {
  // The field takes the focus once the dialog is shown, which a busy
  // machine may leave for a moment.
  auto *name = dialog->findChild<QLineEdit *>("fileNameEdit");
  if (!name || !waitUntil([&] { return name->hasFocus(); }, 10))
    return rejectFileDialog(dialog, "the file name field has no focus:\n" + screenText());
  type(typed);
  // Checked before Enter, so that the dialog is never accepted with a name other than the one
  // asked for.
  if (name->text() != typed)
    return rejectFileDialog(dialog,
                            "the text typed is not in the field: " + name->text().toStdString());
  pump(0.2);
  key(Qt::Key_Return);
  // A completion list over the field takes the first Enter.
  if (dialog->isVisible()) key(Qt::Key_Return);
  if (!waitUntil([&] { return !dialog->isVisible(); }, 5))
    return rejectFileDialog(dialog, "Enter did not close the dialog:\n" + screenText());
  return {};
}

// The condition is tested before the clock, so one that already holds returns at once without
// processing events, and one that comes true in the last pass still counts. It is called again and
// again, so it must bear repetition.
bool FlowApp::waitUntil(const std::function<bool()> &done, double seconds) {
  QElapsedTimer t;
  t.start();
  while (!done()) {
    if (t.elapsed() > seconds * 1000) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    QTest::qSleep(10);
  }
  return true;
}

bool FlowApp::waitFor(const QString &text, double seconds) {
  return waitUntil([&] { return shows(text); }, seconds);
}

// A text counts as gone when it is covered by another screen, too, not only when its widget is
// hidden or destroyed.
bool FlowApp::waitGone(const QString &text, double seconds) {
  return waitUntil([&] { return !shows(text); }, seconds);
}

// An exact text is preferred, so "OK" presses the button and not a sentence containing it. Only
// without one is a partial match taken. True means that a click was sent, not that anything
// reacted to it.
bool FlowApp::click(const QString &text) {
  std::optional<Seen> best;
  // Stricter than being seen: a readable title may lie under a button of its own screen, and a
  // click at its centre would land on that button.
  auto reachable = [](const Seen &v) {
    QWidget *top = v.widget->window();
    QWidget *hit = top->childAt(v.rect.center());
    return hit && (hit == v.widget || v.widget->isAncestorOf(hit) || hit->isAncestorOf(v.widget));
  };
  for (const Seen &v : seen()) {
    if (!v.enabled || v.text != text) continue;
    // The first match stands unless it cannot be reached and a later one can.
    if (!best || (reachable(v) && !reachable(*best))) best = v;
  }
  if (!best)
    for (const Seen &v : seen()) {
      if (!v.enabled || !v.text.contains(text)) continue;
      const auto area = [](const QRect &r) { return r.width() * r.height(); };
      // The smallest widget is the closest fit: a button of 80 by 30 (2400) beats a paragraph of
      // 300 by 40 (12000) that also holds the words.
      if (!best || area(v.rect) < area(best->rect)) best = v;
    }
  if (!best) return false;
  QWindow *target = best->widget->window()->windowHandle();
  QTest::mouseClick(target, Qt::LeftButton, Qt::NoModifier, best->rect.center());
  pump(0.1);
  return true;
}

// Finds the field by the label on its row, or by its placeholder when no label has that text, then
// replaces its content. False means no field was found, the focus never came or the field ended up
// with another text.
bool FlowApp::fill(const QString &label, const QString &text) {
  std::optional<Seen> row;
  for (const Seen &v : seen())
    if (v.text == label && qobject_cast<QLabel *>(v.widget)) row = v;
  QLineEdit *field = nullptr;
  QWidget *top = nullptr;
  if (!row) {
    // A form without row labels: the field by its placeholder.
    for (QWidget *t : QApplication::topLevelWidgets())
      for (QLineEdit *e : t->findChildren<QLineEdit *>())
        if (t->isVisible() && onScreen(e, t) && e->placeholderText() == label) {
          field = e;
          top = t;
        }
    if (!field) return false;
  } else {
    top = row->widget->window();
  }
  int nearest = 1 << 30;
  // With a field already found by placeholder the list is empty, so the search beside a label
  // leaves that field alone.
  for (QLineEdit *e : row ? top->findChildren<QLineEdit *>() : QList<QLineEdit *>()) {
    if (!onScreen(e, top)) continue;
    const QRect r(e->mapTo(top, QPoint(0, 0)), e->size());
    // The field's centre may be off the label's by half the label's height plus 8: for a label 30
    // high, up to 23 pixels.
    const int level = std::abs(r.center().y() - row->rect.center().y());
    if (r.left() < row->rect.left() || level > row->rect.height() / 2 + 8) continue;
    // Of the fields on the row the one with the smallest gap wins: with the label ending at 100, a
    // field at 110 (gap 10) beats one at 300 (gap 200).
    if (r.left() - row->rect.right() < nearest) {
      nearest = r.left() - row->rect.right();
      field = e;
    }
  }
  if (!field) return false;
  // A screen that has just come in may still be sliding into place on a
  // loaded machine, so a click can land beside the field: clicked again
  // where the field stands now until it has the focus.
  QPointer<QLineEdit> target(field);
  for (int tries = 0; tries < 40 && target && QGuiApplication::focusObject() != target; ++tries) {
    // Clicks on tries 0, 8, 16, 24 and 32, with about 0.4 seconds between them for the focus to
    // arrive. The loop gives up after some two seconds.
    if (tries % 8 == 0)
      QTest::mouseClick(top->windowHandle(), Qt::LeftButton, Qt::NoModifier, centreIn(target, top));
    pump(0.05);
  }
  // The guarded pointer turns null if the field was destroyed while events were processed, so this
  // must come before any further use of it.
  if (!target || QGuiApplication::focusObject() != target) return false;
  // Selecting and deleting the old content first makes the typed text replace it instead of
  // joining it.
  key(Qt::Key_A, Qt::ControlModifier);
  key(Qt::Key_Delete);
  type(text);
  // A field that filters, shortens or reformats its input gives false here, even though the keys
  // were delivered.
  return field->text() == text;
}

// Searches the main window only and accepts subclasses of `className`; a null `name` takes any
// object name. Of several matches the one nearest the top left corner is returned, and null if
// there is none.
QWidget *FlowApp::iconOf(const char *className, const char *name) const {
  QWidget *top = window_;
  if (!top) return nullptr;
  QWidget *best = nullptr;
  int bestDistance = 1 << 30;
  for (QWidget *w : top->findChildren<QWidget *>()) {
    if (!w->isVisible() || !w->inherits(className)) continue;
    if (name && w->objectName() != name) continue;
    if (w->visibleRegion().isEmpty()) continue;
    QWidget *hit = top->childAt(centreIn(w, top));
    // Unlike onScreen(), this refuses a widget with anything but itself or its own child at its
    // centre, so a click there lands on it.
    if (!hit || (hit != w && !w->isAncestorOf(hit))) continue;
    const QPoint at = w->mapTo(top, QPoint(0, 0));
    if (at.x() < 0 || at.y() < 0 || at.x() > top->width() || at.y() > top->height()) continue;
    // The distance is x plus y of the widget's corner: one at (10, 20) scores 30 and beats one at
    // (200, 5) with 205.
    if (at.manhattanLength() < bestDistance) {
      bestDistance = at.manhattanLength();
      best = w;
    }
  }
  return best;
}

bool FlowApp::clickIcon(const char *className, const char *name) {
  QWidget *icon = iconOf(className, name);
  if (!icon) return false;
  clickAt(centreIn(icon, window_));
  return true;
}

// Looks through the visible windows, dialogs included, and clicks the first enabled match that can
// be seen, whereas clickIcon() keeps to the main window.
bool FlowApp::clickNamed(const QString &name) {
  for (QWidget *top : QApplication::topLevelWidgets()) {
    if (!top->isVisible()) continue;
    for (QWidget *w : top->findChildren<QWidget *>(name)) {
      if (!w->isEnabled() || !onScreen(w, top)) continue;
      QTest::mouseClick(top->windowHandle(), Qt::LeftButton, Qt::NoModifier, centreIn(w, top));
      pump(0.1);
      return true;
    }
  }
  return false;
}

void FlowApp::hover(QPoint point) {
  QTest::mouseMove(windowHandle(), point);
  pump(0.1);
}

void FlowApp::clickAt(QPoint point) {
  QTest::mouseClick(windowHandle(), Qt::LeftButton, Qt::NoModifier, point);
  pump(0.1);
}

void FlowApp::doubleClickAt(QPoint point) {
  QTest::mouseDClick(windowHandle(), Qt::LeftButton, Qt::NoModifier, point);
  pump(0.1);
}

void FlowApp::drag(QPoint from, QPoint to, Qt::MouseButton button, int steps, double holdSeconds) {
  QWindow *w = windowHandle();
  QTest::mousePress(w, button, Qt::NoModifier, from);
  // Holding still before the first move lets a long press take effect, for drags that begin with
  // one.
  if (holdSeconds > 0) pump(holdSeconds);
  // At least one step, which also keeps the division below from dividing by zero.
  steps = std::max(1, steps);
  for (int i = 1; i <= steps; ++i) {
    // Points are spread evenly and the last is exactly `to`: from 0 to 100 in 4 steps gives 25,
    // 50, 75 and 100.
    const QPoint at = from + (to - from) * i / steps;
    // QTest::mouseMove sends no button state; a drag needs it held.
    QMouseEvent move(QEvent::MouseMove, QPointF(at), w->mapToGlobal(QPointF(at)), Qt::NoButton,
                     button, Qt::NoModifier);
    QGuiApplication::sendEvent(w, &move);
    // Events are processed between moves, so the app can follow the drag step by step instead of
    // seeing one jump.
    pump(0.02);
  }
  QTest::mouseRelease(w, button, Qt::NoModifier, to);
  pump(0.1);
}

namespace {
QMenu *openMenu() {
  for (QWidget *top : QApplication::topLevelWidgets())
    if (auto *menu = qobject_cast<QMenu *>(top); menu && menu->isVisible()) return menu;
  return nullptr;
}
}  // namespace

// Lists the open menu's rows as read, without separators and with the mnemonic mark removed, so
// "&Open" gives "Open". Disabled rows are included, though choose() will not take them.
QStringList FlowApp::menuRows() const {
  QStringList rows;
  if (QMenu *menu = openMenu())
    for (QAction *a : menu->actions())
      if (a->isVisible() && !a->isSeparator()) rows << QString(a->text()).remove('&');
  return rows;
}

bool FlowApp::choose(const QString &row) {
  QMenu *menu = openMenu();
  if (!menu) return false;
  for (QAction *a : menu->actions()) {
    if (!a->isVisible() || !a->isEnabled() || QString(a->text()).remove('&') != row) continue;
    // The row's rectangle is relative to the menu, which is a window of its own, so the click goes
    // to the menu's handle and not to the main window's.
    QTest::mouseClick(menu->windowHandle(), Qt::LeftButton, Qt::NoModifier,
                      menu->actionGeometry(a).center());
    pump(0.2);
    return true;
  }
  return false;
}

// Leaves the button down, so a test can look at the held state; release() with the same button
// ends it.
void FlowApp::press(QPoint point, Qt::MouseButton button) {
  QTest::mousePress(windowHandle(), button, Qt::NoModifier, point);
  pump(0.05);
}

void FlowApp::release(QPoint point, Qt::MouseButton button) {
  QTest::mouseRelease(windowHandle(), button, Qt::NoModifier, point);
  pump(0.1);
}

void FlowApp::wheelAt(QPoint point, int notches, Qt::KeyboardModifiers modifiers,
                      Qt::Orientation orientation) {
  // Through the window system's queue: a wheel event sent straight to the
  // window is not spontaneous, and Qt gives such an event to the widget
  // under the point only, never to the parent that pages or scrolls.
  QWindow *w = windowHandle();
  // Qt counts a wheel's turn in eighths of a degree, and a usual notch of 15 degrees makes 120:
  // two notches give 240, and minus one gives -120.
  const QPoint angle =
      orientation == Qt::Vertical ? QPoint(0, 120 * notches) : QPoint(120 * notches, 0);
  QWindowSystemInterface::handleWheelEvent(w, QPointF(point), w->mapToGlobal(QPointF(point)),
                                           QPoint(), angle, modifiers);
  // Delivers the queued event now, so the wheel has reached the window before the pause.
  QWindowSystemInterface::flushWindowSystemEvents();
  pump(0.1);
}

// Printable ASCII goes in as key presses, one for each character. Text with any other character
// has no plain keys to press and is committed whole, as an input method would do it; if nothing
// has the focus, such text is dropped.
void FlowApp::type(const QString &text) {
  bool ascii = std::all_of(text.begin(), text.end(),
                           [](QChar c) { return c.unicode() >= 0x20 && c.unicode() < 0x7f; });
  // The focus may be in a dialog's window, which must get the keys; the main window is only the
  // fallback.
  QWindow *focused = QGuiApplication::focusWindow();
  if (!focused) focused = windowHandle();
  if (ascii) {
    for (QChar c : text) QTest::keyClick(focused, c.toLatin1());
  } else if (QObject *target = QGuiApplication::focusObject()) {
    QInputMethodEvent commit;
    commit.setCommitString(text);
    QCoreApplication::sendEvent(target, &commit);
  }
  pump(0.05);
}

void FlowApp::key(int key, Qt::KeyboardModifiers modifiers) {
  QWindow *focused = QGuiApplication::focusWindow();
  QTest::keyClick(focused ? focused : windowHandle(), static_cast<Qt::Key>(key), modifiers);
  pump(0.1);
}

void FlowApp::closeWindow() {
  if (QWindow *w = windowHandle()) {
    // Goes in as the window system's own close request, as from the title bar, so the app gets its
    // usual chance to answer it.
    QWindowSystemInterface::handleCloseEvent(w);
    QWindowSystemInterface::flushWindowSystemEvents();
  }
  pump(0.2);
}

fs::path FlowApp::shot(const std::string &step) {
  char number[16];
  // The two-digit number makes the files sort in the order taken, as in "03-agreed.png". `step`
  // becomes part of the file name, so it must hold no slash.
  std::snprintf(number, sizeof number, "%02d-", ++step_);
  const fs::path file = shots_ / (number + step + ".png");
  pump(0.05);
  // Without a window the path is still returned, but no picture is written.
  if (!window_) return file;
  // The window and whatever the program shows beside it (a file dialog
  // wider than the window).
  QRect area = window_->frameGeometry();
  // Menus and tooltips do not widen the picture; they appear only as far as they lie within the
  // area of the other windows.
  for (QWidget *top : QApplication::topLevelWidgets())
    if (top->isVisible() && top->isWindow() && !top->inherits("QMenu") &&
        !(top->windowFlags() & Qt::ToolTip))
      area = area.united(top->frameGeometry());
  QScreen *screen = window_->screen();
  // zlib's fastest level: a flow saves a picture at every step, and the
  // default level spent more time than some steps themselves.
  screen->grabWindow(0, area.x(), area.y(), area.width(), area.height())
      .save(QString::fromStdString(file.string()), "PNG", kShotPngQuality);
  return file;
}

}  // namespace appflow
