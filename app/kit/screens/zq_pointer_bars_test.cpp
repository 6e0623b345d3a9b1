/*
 * Drives a ZQPointerBars with mouse and key events sent to a real window, and checks what its
 * hooks were asked to do. PointerScreen builds the window, the picture, and a hidden bar with a
 * button, and its hooks read and write plain flags and counters that the tests set and check.
 * Events go to the QWindow, so they take the window system's route through Qt instead of being
 * handed straight to a widget.
 */
#include "app/kit/screens/zq_pointer_bars.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QWindow>

namespace {

// A window with a screen in it: a picture under a bar with a button, the
// bar hidden until the pointer brings it.
struct PointerScreen {
  QWidget window;
  QWidget *screen = new QWidget(&window);
  QWidget *picture = new QWidget(screen);
  QWidget *bar = new QWidget(screen);
  QPushButton *button = new QPushButton(bar);
  bool hiding = false, menuOpen = false, inMode = false;
  int shows = 0, clicks = 0, pictureClicks = 0;
  ZQPointerBars *pointer = nullptr;

  // The bar is hidden before the window shows. `hiding` stays false until the window is exposed,
  // so a pointer event that arrives during showing is not counted in `shows`.
  PointerScreen() {
    window.resize(400, 300);
    screen->setGeometry(0, 0, 400, 300);
    picture->setGeometry(0, 0, 400, 300);
    bar->setGeometry(0, 0, 400, 50);
    button->setGeometry(10, 5, 40, 40);
    bar->hide();
    QObject::connect(button, &QPushButton::clicked, [this] { ++clicks; });
    ZQPointerBars::Hooks hooks;
    hooks.hiding = [this] { return hiding; };
    hooks.shown = [this] { return bar->isVisible(); };
    hooks.show = [this] {
      ++shows;
      bar->show();
      bar->raise();
    };
    hooks.bars = [this] { return std::vector<QWidget *>{bar}; };
    hooks.menuOpen = [this] { return menuOpen; };
    hooks.leaveMode = [this] {
      if (!inMode) return false;
      inMode = false;
      return true;
    };
    pointer = new ZQPointerBars(screen, std::move(hooks));
    window.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
    // The bars hide by themselves from here on.
    hiding = true;
  }
  // Null until the window has a native handle, so use it only after the constructor has shown the
  // window.
  QWindow *handle() { return window.windowHandle(); }
};

// Moving to (200, 200), over the picture, calls show once while the bars hide by themselves and
// not at all otherwise. The click at (30, 25) falls inside the button's 40 by 40 area at (10, 5),
// but the bar is still hidden then: it has to show before the press is delivered for `clicks` to
// reach 1.
TEST(ZQPointerBars, APointerMovedOverTheScreenBringsTheBarsAndTheFirstClickActs) {
  struct Case {
    bool hiding;
    int shows;
  } cases[] = {{true, 1}, {false, 0}};
  for (const Case &c : cases) {
    PointerScreen s;
    s.hiding = c.hiding;
    s.shows = 0;
    QTest::mouseMove(s.handle(), QPoint(200, 200));
    EXPECT_EQ(s.shows, c.shows) << c.hiding;
    EXPECT_EQ(s.bar->isVisible(), c.hiding) << c.hiding;
  }
  // Hidden again, a press where the button was reaches the button.
  PointerScreen s;
  QTest::mouseClick(s.handle(), Qt::LeftButton, Qt::NoModifier, QPoint(30, 25));
  EXPECT_TRUE(s.bar->isVisible());
  EXPECT_EQ(s.clicks, 1);
}

// The bar covers y 0 to 49, so y 20 is over it and y 200 is not. The menu flag and a real QMenu
// are tried with the pointer off the bar, so each has to hold the bars by itself.
TEST(ZQPointerBars, TheBarsStayWhileThePointerIsOnThemOrAMenuIsOpen) {
  PointerScreen s;
  QTest::mouseMove(s.handle(), QPoint(200, 200));
  EXPECT_FALSE(s.pointer->holdsBars()) << "over the picture";
  QTest::mouseMove(s.handle(), QPoint(200, 20));
  EXPECT_TRUE(s.pointer->holdsBars()) << "over the bar";
  QTest::mouseMove(s.handle(), QPoint(200, 200));
  s.menuOpen = true;
  EXPECT_TRUE(s.pointer->holdsBars()) << "a menu open";
  s.menuOpen = false;
  QMenu popup;
  popup.addAction("row");
  popup.popup(QPoint(0, 0));
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&popup));
  EXPECT_TRUE(s.pointer->holdsBars()) << "a popup open";
  popup.close();
  // Lets the popup's closing be processed before the next move. That move goes to a new point, so
  // the pointer's position is fresh when the bars are asked about again.
  QTest::qWait(50);
  QTest::mouseMove(s.handle(), QPoint(210, 200));
  EXPECT_FALSE(s.pointer->holdsBars());
}

// The first Esc is used up by leaveMode, which clears `inMode`. The second finds no mode,
// leaveMode returns false, and the key has to reach the window.
TEST(ZQPointerBars, EscLeavesTheScreensModeAndOtherwiseGoesOn) {
  PointerScreen s;
  s.inMode = true;
  QTest::keyClick(s.handle(), Qt::Key_Escape);
  EXPECT_FALSE(s.inMode) << "Esc left the mode";
  // In no mode the key is not taken: the window gets it.
  bool reached = false;
  struct Watch : QObject {
    bool *reached;
    explicit Watch(bool *r) : reached(r) {}
    bool eventFilter(QObject *, QEvent *e) override {
      if (e->type() == QEvent::KeyPress) *reached = true;
      return false;
    }
  } watch(&reached);
  s.window.installEventFilter(&watch);
  // Keys go to the focus widget, so the window takes the focus itself for its filter to see the
  // press.
  s.window.setFocus();
  QTest::keyClick(s.handle(), Qt::Key_Escape);
  EXPECT_TRUE(reached);
}

}  // namespace
