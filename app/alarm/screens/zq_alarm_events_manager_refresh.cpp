// The events list's refresh from the desktop's input: a press dragged down
// at least kPullToRefresh points while the list is at its top, the wheel
// turned up while it is at its top, and F5 (the platform's Refresh key).
// Each starts the manual query the refresh header shows.
#include <QApplication>
#include <QMouseEvent>
#include <QScrollBar>
#include <QShortcut>
#include <QWheelEvent>

#include "app/alarm/screens/zq_alarm_events_manager_view_controller.h"

namespace {

constexpr int kPullToRefresh = 60;

}  // namespace

void ZQAlarmEventsManagerViewController::initRefreshInput() {
  auto *refresh = new QShortcut(QKeySequence::Refresh, this);
  refresh->setContext(Qt::WindowShortcut);
  connect(refresh, &QShortcut::activated, this, [this] { beginRefreshing(); });
  // A press lands on a row's cell as often as on the list itself: the
  // application's events are watched, those of the list's widgets taken.
  qApp->installEventFilter(this);
}

bool ZQAlarmEventsManagerViewController::eventFilter(QObject *watched, QEvent *event) {
  auto *widget = qobject_cast<QWidget *>(watched);
  QWidget *viewport = tableView ? tableView->viewport() : nullptr;
  const bool onList = widget && viewport && (widget == viewport || viewport->isAncestorOf(widget));
  if (!onList || !isVisible()) return ZQBaseHomeViewController::eventFilter(watched, event);
  const bool atTop =
      tableView->verticalScrollBar()->value() == tableView->verticalScrollBar()->minimum();
  switch (event->type()) {
    case QEvent::Wheel:
      // The wheel reaches the list itself after the cells pass it on.
      if (widget == viewport && atTop && static_cast<QWheelEvent *>(event)->angleDelta().y() > 0)
        beginRefreshing();
      break;
    case QEvent::MouseButtonPress:
      if (static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton)
        pressY_ = static_cast<QMouseEvent *>(event)->globalPosition().toPoint().y();
      break;
    case QEvent::MouseButtonRelease:
      if (pressY_ >= 0 && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
        const int dy = static_cast<QMouseEvent *>(event)->globalPosition().toPoint().y() - pressY_;
        pressY_ = -1;
        if (atTop && dy >= kPullToRefresh) beginRefreshing();
      }
      break;
    default: break;
  }
  return ZQBaseHomeViewController::eventFilter(watched, event);
}
