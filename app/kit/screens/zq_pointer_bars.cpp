#include "app/kit/screens/zq_pointer_bars.h"

#include <QApplication>
#include <QDateTime>
#include <QEnterEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>
#include <QWindow>

#include "app/kit/screens/zq_alert_keys.h"

namespace {

// A pointer resting on the bars moves a little all the time: the count
// starts again at most this often while the bars show.
constexpr qint64 kRestartEveryMs = 250;

}  // namespace

ZQPointerBars::ZQPointerBars(QWidget *screen, Hooks hooks)
    : QObject(screen), screen_(screen), hooks_(std::move(hooks)) {
  // The window's own events, before they are handed to the widget under
  // the pointer: its handle may be made anew (a turn), so the application's.
  qApp->installEventFilter(this);
}

ZQPointerBars::~ZQPointerBars() {
  if (qApp) qApp->removeEventFilter(this);
}

bool ZQPointerBars::onTop(QPoint point) const {
  QWidget *top = screen_->window();
  QWidget *hit = top->childAt(point);
  return hit && (hit == screen_ || screen_->isAncestorOf(hit));
}

bool ZQPointerBars::holdsBars() const {
  if (!screen_) return false;
  if (QApplication::activePopupWidget()) return true;
  if (hooks_.menuOpen && hooks_.menuOpen()) return true;
  if (!pointerIn_ || !hooks_.bars) return false;
  QWidget *top = screen_->window();
  for (QWidget *bar : hooks_.bars()) {
    if (!bar || !bar->isVisible() || bar->window() != top) continue;
    if (QRect(bar->mapTo(top, QPoint(0, 0)), bar->size()).contains(pointer_)) return true;
  }
  return false;
}

void ZQPointerBars::pointerActed(QPoint point, bool pressed) {
  pointerIn_ = true;
  pointer_ = point;
  if (!hooks_.hiding || !hooks_.hiding() || !onTop(point)) return;
  const bool shown = hooks_.shown && hooks_.shown();
  const qint64 now = QDateTime::currentMSecsSinceEpoch();
  if (shown && !pressed && now - lastShow_ < kRestartEveryMs) return;
  lastShow_ = now;
  if (hooks_.show) hooks_.show();
}

bool ZQPointerBars::eventFilter(QObject *watched, QEvent *event) {
  if (!screen_ || !watched->isWindowType()) return false;
  const QEvent::Type type = event->type();
  if (type != QEvent::MouseMove && type != QEvent::MouseButtonPress &&
      type != QEvent::MouseButtonDblClick && type != QEvent::Wheel && type != QEvent::Leave &&
      type != QEvent::Enter && type != QEvent::KeyPress)
    return false;
  QWidget *top = screen_->window();
  if (!screen_->isVisible() || watched != top->windowHandle()) return false;
  switch (type) {
    case QEvent::Leave: pointerIn_ = false; return false;
    case QEvent::Enter:
      pointerActed(static_cast<QEnterEvent *>(event)->position().toPoint(), false);
      return false;
    case QEvent::MouseMove:
      pointerActed(static_cast<QMouseEvent *>(event)->position().toPoint(), false);
      return false;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
      pointerActed(static_cast<QMouseEvent *>(event)->position().toPoint(), true);
      return false;
    case QEvent::Wheel:
      pointerActed(static_cast<QWheelEvent *>(event)->position().toPoint(), false);
      return false;
    default: break;
  }
  auto *key = static_cast<QKeyEvent *>(event);
  const bool plain = (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
  if (key->key() != Qt::Key_Escape || !plain || !hooks_.leaveMode) return false;
  // An alert or a menu over the screen takes the key first.
  if (ZQAlertKeys::topmostIn(top) || QApplication::activePopupWidget()) return false;
  if (!onTop(screen_->mapTo(top, screen_->rect().center()))) return false;
  return hooks_.leaveMode();
}
