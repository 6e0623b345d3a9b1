#pragma once
// The end-to-end flows' hold on the real program: one run of talvex_app's
// start (app/main/zq_app_program.h) in a fresh home, its window on the X
// server this test process runs beside (flow_main.cpp), driven as a person
// drives it. Input goes to the top-level window through the window system
// (QtTest's QWindow events), so it lands on whatever widget is under the
// point, overlays and all; nothing is called on a widget object. What the
// flow checks is read back from the widgets the window shows, and each step
// can leave a PNG of the screen where the window is.
//
// One run per process: the program's start is once per process, as it is
// for talvex_app. The flows' suites are isolated, one process per flow.

#include <QPoint>
#include <QRect>
#include <QString>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

class QFileDialog;

class QWidget;
class QWindow;
class ZQAppWindow;

namespace appflow {

namespace fs = std::filesystem;

struct FlowOptions {
  // More of the program's command line (--home is the flow's own).
  std::vector<std::string> args;
  // The desktop's language, as LANG (LANGUAGE and LC_* are cleared).
  std::string lang = "zh_CN.UTF-8";
  // Set in the environment before the start, NAME=VALUE.
  std::vector<std::string> env;
  // The home's settings before the start: consent given and the first
  // launch over, so the flow starts where a returning user does.
  bool consented = false;
  // More settings of the home before the start (key, text value).
  std::vector<std::pair<std::string, std::string>> settings;
  // Settings of other kinds (a list, a number), each given as JSON text.
  std::vector<std::pair<std::string, std::string>> jsonSettings;
  // Files of the home, written last (path under the home, bytes): a store
  // as an earlier run or a crash left it.
  std::vector<std::pair<std::string, std::string>> files;
  // The window as the program opens it on the flows' wide screen
  // (landscape, or where an earlier run left it). Otherwise, without a
  // --window of the flow's own, the phone's portrait fitted to the screen,
  // the shape most flows were written on.
  bool desktopWindow = false;
  // Run on the home (and beside it, the keychain folder "../keychain")
  // once the files are written, right before the start: what no file's
  // bytes say (a file's mode or attributes).
  std::function<void(const fs::path &home)> beforeStart;
};

// A widget the window shows, with the text a person reads on it.
struct Seen {
  QString text;
  QWidget *widget = nullptr;
  QRect rect;  // in the coordinates of its top-level window
  bool enabled = true;
};

class FlowApp {
 public:
  // `flow` names the flow's folder of pictures.
  explicit FlowApp(const std::string &flow, FlowOptions options = {});
  FlowApp(const FlowApp &) = delete;
  FlowApp &operator=(const FlowApp &) = delete;

  const fs::path &home() const { return home_; }
  const fs::path &shots() const { return shots_; }
  ZQAppWindow *window() const { return window_; }
  QWindow *windowHandle() const;

  // Every visible text, from every top-level window the program shows.
  std::vector<Seen> seen() const;
  // The same, one a line, for a failure's message.
  std::string screenText() const;
  bool shows(const QString &text) const;

  // Runs the program's loop until a visible widget's text holds `text`
  // (true), or the time is up.
  bool waitFor(const QString &text, double seconds = 30);
  bool waitGone(const QString &text, double seconds = 30);
  bool waitUntil(const std::function<bool()> &done, double seconds = 30);
  // The file dialog once it is up and has the focus (null if it never came).
  QFileDialog *waitForFileDialog(double seconds = 10);
  // Answers an open file dialog as the person at it does: `typed` into its
  // name field once that has the focus, then Enter. "" when the dialog
  // closed; else what went wrong, and the dialog is then rejected, so that
  // the click that opened it (its own loop) returns and the flow can say so.
  std::string answerFileDialog(QFileDialog *dialog, const QString &typed);
  // Rejects an open file dialog for `why` and gives `why` back.
  static std::string rejectFileDialog(QFileDialog *dialog, const std::string &why);
  void pump(double seconds);

  // A click at the centre of the visible, enabled widget whose text is
  // `text` (failing that, the smallest that holds it).
  bool click(const QString &text);
  // Clicks the text field of the row labelled `label` (the visible field
  // level with the label, right of it), selects what it holds and types
  // `text` over it. In a form without row labels, `label` is the field's
  // placeholder.
  bool fill(const QString &label, const QString &text);
  // The visible widget of `className` (and object name, when given) drawn
  // nearest the window's top left, not under another widget: an icon
  // without text, found where a person sees it.
  QWidget *iconOf(const char *className, const char *name = nullptr) const;
  // A click at the centre of that icon.
  bool clickIcon(const char *className, const char *name = nullptr);
  // A click at the centre of the visible, enabled widget of that object
  // name.
  bool clickNamed(const QString &name);
  // The pointer moved to a point of the main window, no button held.
  void hover(QPoint point);
  // A click at a point of the main window.
  void clickAt(QPoint point);
  void doubleClickAt(QPoint point);
  // A press, a move in steps and a release, as a hand drags (a swipe is a
  // quick drag); holding the press first makes a long press.
  void drag(QPoint from, QPoint to, Qt::MouseButton button = Qt::LeftButton, int steps = 8,
            double holdSeconds = 0);
  // The rows of the open pop-up menu (a choice sheet), and a click on one.
  QStringList menuRows() const;
  bool choose(const QString &row);
  // A press held until release(), for controls that act while held.
  void press(QPoint point, Qt::MouseButton button = Qt::LeftButton);
  void release(QPoint point, Qt::MouseButton button = Qt::LeftButton);
  // The wheel turned by notches (positive away from the user, or to the
  // left sideways) over a point, as the window system delivers it: to the
  // widget there, and on to its parents while they ignore it.
  void wheelAt(QPoint point, int notches, Qt::KeyboardModifiers modifiers = Qt::NoModifier,
               Qt::Orientation orientation = Qt::Vertical);
  // Typed into whatever has the keyboard focus: keys for plain ASCII, an
  // input method's commit for any other text.
  void type(const QString &text);
  void key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
  // The window closed as its frame's close button closes it: the window
  // system's close request, which ends the program's run.
  void closeWindow();

  // The window's picture as the screen shows it, as NN-step.png in shots().
  fs::path shot(const std::string &step);
  // Qt's PNG quality for the steps' pictures: 80 is zlib's level 1.
  static constexpr int kShotPngQuality = 80;

 private:
  fs::path root_;
  fs::path home_;
  fs::path shots_;
  int step_ = 0;
  ZQAppWindow *window_ = nullptr;
};

// The where of a widget's centre in its window, for a flow that clicks
// something without text (an icon).
QPoint centreIn(const QWidget *widget, const QWidget *top);

}  // namespace appflow
