#include "app/shell/screens/zq_app_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QShortcut>
#include <QTextEdit>

#include "app/shell/screens/zq_menu_view_controller.h"
#include "app/shell/screens/zq_root_view_controller.h"
#include "platform/foundation/logger.h"
#include "platform/ui/animations.h"
#include "platform/ui/main_queue_driver.h"
#include "platform/ui/orientation_rules.h"
#include "platform/foundation/application.h"
#include "platform/ui/screen_metrics.h"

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
  resize(platform::ui::kDefaultWindowSize);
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

bool ZQAppWindow::requestOrientation(platform::ui::Orientation orientation) {
  return platform::ui::OrientationRules::requestOrientation(this, root_, orientation);
}

ZQAppWindow::~ZQAppWindow() { qApp->removeEventFilter(this); }

void ZQAppWindow::resizeEvent(QResizeEvent *event) {
  QWidget::resizeEvent(event);
  root_->setGeometry(rect());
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
  if (!terminated_) {
    terminated_ = true;
    platform::Application::shared().sendTerminate();
  }
  event->accept();
  if (onClose_) onClose_();
}

bool ZQAppWindow::eventFilter(QObject *watched, QEvent *event) {
  if (event->type() != QEvent::MouseButtonPress) return false;
  QWidget *focused = QApplication::focusWidget();
  auto *target = qobject_cast<QWidget *>(watched);
  if (!focused || !target || !appWindowIsTextField(focused) || !isAncestorOf(focused)) return false;
  if (target == focused || focused->isAncestorOf(target)) return false;
  focused->clearFocus();
  return false;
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
