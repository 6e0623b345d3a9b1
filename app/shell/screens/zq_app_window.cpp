#include "app/shell/screens/zq_app_window.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QDir>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QResizeEvent>
#include <QScreen>
#include <QShortcut>
#include <QTextEdit>
#include <QTimer>
#include <optional>

#include "app/kit/screens/zq_alert_keys.h"
#include "app/kit/screens/zq_base_view_controller.h"
#include "app/shell/screens/zq_menu_view_controller.h"
#include "app/shell/screens/zq_root_view_controller.h"
#include "platform/foundation/logger.h"
#include "platform/ui/animations.h"
#include "platform/ui/main_queue_driver.h"
#include "platform/ui/orientation_rules.h"
#include "platform/foundation/application.h"
#include "platform/foundation/defaults.h"
#include "platform/ui/navigation_controller.h"
#include "platform/ui/screen_metrics.h"
#include "platform/ui/window_fit.h"

namespace {

bool appWindowIsTextField(const QWidget *widget) {
  return qobject_cast<const QLineEdit *>(widget) || qobject_cast<const QPlainTextEdit *>(widget) ||
         qobject_cast<const QTextEdit *>(widget);
}

}  // namespace

ZQAppWindow::ZQAppWindow(ZQRootViewController *root, std::function<void()> onClose)
    : root_(root), onClose_(std::move(onClose)) {
  setObjectName("ZQAppWindow");
  setWindowTitle(QString::fromStdString(platform::Application::displayName()));
  setWindowIcon(appIcon());
  if (QApplication::windowIcon().isNull()) QApplication::setWindowIcon(windowIcon());
  setGeometry(openingGeometry());
  saveGeometryTimer_.setSingleShot(true);
  saveGeometryTimer_.setInterval(400);
  connect(&saveGeometryTimer_, &QTimer::timeout, this, [this] { keepGeometry(); });
  root_->setParent(this);
  root_->setGeometry(rect());
  root_->show();
  qApp->installEventFilter(this);
  using platform::ui::Orientation;
  const std::pair<QKeyCombination, Orientation> turns[] = {
      {Qt::CTRL | Qt::Key_Up, Orientation::Portrait},
      {Qt::CTRL | Qt::Key_Left, Orientation::LandscapeLeft},
      {Qt::CTRL | Qt::Key_Right, Orientation::LandscapeRight}};
  for (const auto &[keys, orientation] : turns) {
    auto *shortcut = new QShortcut(QKeySequence(keys), this);
    connect(shortcut, &QShortcut::activated, this,
            [this, o = orientation] { requestOrientation(o); });
  }
}

namespace {

// Where the person left the window (its client area), in the app's
// settings: {"x", "y", "width", "height"}.
constexpr const char *kWindowGeometryKey = "ZQ_WINDOW_GEOMETRY";

std::optional<QRect> storedWindowGeometry() {
  const std::optional<platform::Value::Dict> stored =
      platform::Defaults::standard().dictionaryFor(kWindowGeometryKey);
  if (!stored) return std::nullopt;
  auto read = [&](const char *name) -> std::optional<int> {
    const auto at = stored->find(name);
    if (at == stored->end() || at->second.type() != platform::Value::Type::Int) return std::nullopt;
    const int64_t v = at->second.asInt();
    if (v < -100000 || v > 100000) return std::nullopt;
    return static_cast<int>(v);
  };
  const auto x = read("x"), y = read("y"), width = read("width"), height = read("height");
  if (!x || !y || !width || !height || *width <= 0 || *height <= 0) return std::nullopt;
  return QRect(*x, *y, *width, *height);
}

}  // namespace

QRect ZQAppWindow::openingGeometry() {
  const std::optional<QRect> stored = storedWindowGeometry();
  const QScreen *on = stored ? QGuiApplication::screenAt(stored->center()) : nullptr;
  if (!on) on = screen();
  const QRect area =
      on ? on->availableGeometry() : QRect(QPoint(0, 0), platform::ui::kDefaultWindowSize);
  if (!stored) return platform::ui::firstWindowGeometry(area);
  placed_ = true;
  const bool wide = stored->width() > stored->height();
  const QSize least =
      wide ? platform::ui::kMinimumWindowSize.transposed() : platform::ui::kMinimumWindowSize;
  return platform::ui::keptWindowGeometry(*stored, least, area);
}

void ZQAppWindow::keepGeometry() {
  // A maximised or full-screen window comes back at the size it had before.
  if (!shownOnce_ ||
      windowState() & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen))
    return;
  const QRect g = geometry();
  platform::Defaults &settings = platform::Defaults::standard();
  settings.set(kWindowGeometryKey,
               platform::Value::Dict{
                   {"x", g.x()}, {"y", g.y()}, {"width", g.width()}, {"height", g.height()}});
  settings.synchronize();
}

void ZQAppWindow::moveEvent(QMoveEvent *event) {
  QWidget::moveEvent(event);
  if (shownOnce_ && isVisible()) saveGeometryTimer_.start();
}

bool ZQAppWindow::requestOrientation(platform::ui::Orientation orientation) {
  return platform::ui::OrientationRules::requestOrientation(this, root_, orientation);
}

ZQAppWindow::~ZQAppWindow() { qApp->removeEventFilter(this); }

QIcon ZQAppWindow::appIcon() {
  QIcon icon(":/talvex/scalable/apps/talvex.svg");
  icon.addFile(":/talvex/256x256/apps/talvex.png", QSize(256, 256));
  return icon;
}

void ZQAppWindow::setVisible(bool visible) {
  if (visible && !shownOnce_ && !isVisible()) {
    // Sized by now (a size given at start included): the least size is the
    // screens' minimum in the window's shape, or the given size when smaller,
    // and the window is centred at the size it has.
    const QSize size = this->size();
    const bool wide = size.width() > size.height();
    const QSize least =
        wide ? platform::ui::kMinimumWindowSize.transposed() : platform::ui::kMinimumWindowSize;
    setMinimumSize(least.boundedTo(size));
    // The client area placed (a move would place the frame's corner there,
    // and the frame's height would go below the screen's edge).
    if (const QScreen *on = screen(); on && !placed_)
      setGeometry(platform::ui::fitWindowGeometry(size, size, on->availableGeometry()));
  }
  QWidget::setVisible(visible);
}

void ZQAppWindow::resizeEvent(QResizeEvent *event) {
  QWidget::resizeEvent(event);
  root_->setGeometry(rect());
  keepGrownOnScreen(event->oldSize());
  if (shownOnce_ && isVisible()) saveGeometryTimer_.start();
}

void ZQAppWindow::keepGrownOnScreen(QSize before) {
  // A window grown by the program (a turn, a size given) or by a window
  // manager that lets it keeps its place but would run off the screen's
  // edge, its picture and right-hand controls unseen: moved back in.
  if (!shownOnce_ || !isVisible() || !before.isValid() ||
      windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen))
    return;
  if (width() <= before.width() && height() <= before.height()) return;
  const QScreen *on = screen();
  if (!on) return;
  const QRect now = geometry();
  const QRect kept = platform::ui::grownWindowGeometry(now, on->availableGeometry());
  if (kept != now) setGeometry(kept);
}

void ZQAppWindow::toBackground() {
  if (background_ || terminated_) return;
  background_ = true;
  platform::Application::shared().sendEnterBackground();
  root_->enterBackground();
}

void ZQAppWindow::toForeground() {
  if (!background_ || terminated_) return;
  background_ = false;
  platform::Application::shared().sendEnterForeground();
  root_->enterForeground();
}

void ZQAppWindow::changeEvent(QEvent *event) {
  QWidget::changeEvent(event);
  if (event->type() != QEvent::WindowStateChange) return;
  if (isMinimized())
    toBackground();
  else if (isVisible())
    toForeground();
}

void ZQAppWindow::hideEvent(QHideEvent *event) {
  QWidget::hideEvent(event);
  if (!event->spontaneous() || isMinimized()) toBackground();
}

void ZQAppWindow::showEvent(QShowEvent *event) {
  QWidget::showEvent(event);
  if (!shownOnce_) {
    shownOnce_ = true;  // the launch, not a return
    return;
  }
  if (!isMinimized()) toForeground();
}

void ZQAppWindow::closeEvent(QCloseEvent *event) {
  if (saveGeometryTimer_.isActive()) {
    saveGeometryTimer_.stop();
    keepGeometry();
  }
  if (!terminated_) {
    terminated_ = true;
    platform::Application::shared().sendTerminate();
  }
  event->accept();
  if (onClose_) onClose_();
}

bool ZQAppWindow::eventFilter(QObject *watched, QEvent *event) {
  if (event->type() == QEvent::Show) {
    auto *shown = qobject_cast<QWidget *>(watched);
    if (dynamic_cast<platform::ui::ViewController *>(shown) && isAncestorOf(shown) &&
        ZQAlertKeys::isForm(shown))
      focusFormOf(shown);
    return false;
  }
  if (event->type() != QEvent::MouseButtonPress) return false;
  QWidget *focused = QApplication::focusWidget();
  auto *target = qobject_cast<QWidget *>(watched);
  if (!focused || !target || !appWindowIsTextField(focused) || !isAncestorOf(focused)) return false;
  if (target == focused || focused->isAncestorOf(target)) return false;
  focused->clearFocus();
  return false;
}

// After the form's first layout, so that its fields are where they show.
void ZQAppWindow::focusFormOf(QWidget *screen) {
  QPointer<QWidget> form = screen;
  QTimer::singleShot(0, this, [this, form] {
    if (!form || !form->isVisible() || ZQAlertKeys::topmostIn(this)) return;
    // The form is the screen around its shown submit: a stack holding a
    // form below its top screen shows none, and no field takes the focus.
    QAbstractButton *submit = ZQAlertKeys::shownSubmitIn(form);
    QWidget *screen = submit;
    while (screen && !dynamic_cast<platform::ui::ViewController *>(screen))
      screen = screen->parentWidget();
    if (!screen) return;
    QWidget *focused = QApplication::focusWidget();
    if (focused && screen->isAncestorOf(focused) && appWindowIsTextField(focused)) return;
    if (QLineEdit *first = ZQAlertKeys::firstTextField(screen))
      first->setFocus(Qt::OtherFocusReason);
  });
}

void ZQAppWindow::keyPressEvent(QKeyEvent *event) {
  const bool plain = (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
  if (plain && event->key() == Qt::Key_Escape && closeTopmost()) return;
  if (plain && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
    QWidget *focused = QApplication::focusWidget();
    if (QAbstractButton *submit = ZQAlertKeys::submitButtonFor(focused ? focused : this)) {
      if (submit->isEnabled()) submit->click();
      return;
    }
  }
  QWidget::keyPressEvent(event);
}

// The alert on top, the open side menu, else the screen presented last
// (or, with none, the section's pushed screen): back a step in its own
// stack, or dismissed, through its bar's back button when it has one, so
// that a screen's own leaving rules hold.
bool ZQAppWindow::closeTopmost() {
  if (ZQAlertKeys::cancelTopmostIn(this)) return true;
  // Nothing under the app lock is reached by a key.
  if (root_->isLocked()) return true;
  if (root_->isMenuVisible()) {
    root_->hideMenuViewController();
    return true;
  }
  platform::ui::ViewController *presented = nullptr;
  for (QObject *child : children()) {
    auto *screen = dynamic_cast<platform::ui::ViewController *>(child);
    if (screen && screen != root_ && screen->isVisible() && screen->presentingViewController())
      presented = screen;  // later children are on top
  }
  // Nothing presented: a screen pushed over the section's first one goes
  // back a step the same way (the section's first screen stays).
  auto *content =
      dynamic_cast<platform::ui::NavigationController *>(root_->contentViewController());
  const bool pushed = !presented && content && content->viewControllers().size() > 1;
  if (pushed) presented = content;
  if (!presented) return false;
  platform::ui::ViewController *top = presented;
  auto *nav = dynamic_cast<platform::ui::NavigationController *>(presented);
  if (nav && nav->topViewController()) top = nav->topViewController();
  const auto depth = nav ? nav->viewControllers().size() : 1;
  if (auto *base = dynamic_cast<ZQBaseViewController *>(top)) {
    ZQBaseNavigationBar *bar = base->navigationBar();
    if (bar && bar->backButton->isVisible() && bar->backButton->isEnabled()) {
      QPointer<platform::ui::ViewController> still = presented;
      bar->backButton->click();
      // Gone, a step back, or asking first: done. A back button with no
      // step to take leaves the screen as it was: dismissed below.
      if (!still || !still->isVisible() || (nav && nav->viewControllers().size() != depth) ||
          ZQAlertKeys::topmostIn(this))
        return true;
    }
  }
  if (nav && depth > 1) {
    nav->popViewControllerAnimated(true);
    return true;
  }
  if (pushed) return false;
  presented->dismissViewControllerAnimated(true);
  return true;
}

bool ZQAppWindow::snapshot(const QString &dir) {
  const QString content =
      root_->contentViewController() ? root_->contentViewController()->identifier() : "";
  QDir().mkpath(dir);
  const bool closed = grab().save(dir + "/window.png");
  // Drawn where the slide ends.
  const bool wasInstant = platform::ui::Animations::instant();
  platform::ui::Animations::setInstant(true);
  root_->presentLeftMenuViewController();
  platform::ui::pumpFor(0.1);  // the menu's first paint
  const bool open = grab().save(dir + "/window-menu.png");
  auto *menu = dynamic_cast<ZQMenuViewController *>(root_->menuViewController());
  APP_LOG_INFO("window content: %@, menu: %@, alarm dot: %@, version dot: %@",
               content.toStdString(), root_->isMenuVisible() ? "open" : "closed",
               menu && menu->eventImage->isVisible() ? "shown" : "hidden",
               menu && menu->versionImage->isVisible() ? "shown" : "hidden");
  root_->hideMenuViewController();
  platform::ui::Animations::setInstant(wasInstant);
  return closed && open;
}
