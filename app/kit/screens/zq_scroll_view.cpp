/*
 * Scrolls the area by following left-button drags that start on its viewport. The constructor
 * installs the object as its own viewport's filter; a press starts a drag, moves shift both scroll
 * bars, and a release ends it, with `dragging_` and `last_` carrying the state between events.
 */
#include "app/kit/screens/zq_scroll_view.h"

#include <QMouseEvent>
#include <QScrollBar>

ZQScrollView::ZQScrollView(QWidget *parent) : QScrollArea(parent) {
  setFrameShape(QFrame::NoFrame);
  viewport()->installEventFilter(this);
}

bool ZQScrollView::eventFilter(QObject *watched, QEvent *event) {
  // The viewport sees only the presses no control inside took (the content
  // widget passes presses on its empty parts up as well).
  if (watched != viewport()) return QScrollArea::eventFilter(watched, event);
  switch (event->type()) {
    case QEvent::MouseButtonPress: {
      auto *mouse = static_cast<QMouseEvent *>(event);
      // Other buttons start no drag and go on to QScrollArea.
      if (mouse->button() != Qt::LeftButton) break;
      dragging_ = true;
      last_ = mouse->globalPosition().toPoint();
      return true;
    }
    case QEvent::MouseMove: {
      if (!dragging_) break;
      auto *mouse = static_cast<QMouseEvent *>(event);
      const QPoint now = mouse->globalPosition().toPoint();
      const QPoint delta = now - last_;
      last_ = now;
      // The content follows the pointer: a move 10 up gives a delta of -10 and raises the value by
      // 10. QScrollBar keeps the value within its range.
      horizontalScrollBar()->setValue(horizontalScrollBar()->value() - delta.x());
      verticalScrollBar()->setValue(verticalScrollBar()->value() - delta.y());
      return true;
    }
    case QEvent::MouseButtonRelease:
      if (!dragging_) break;
      dragging_ = false;
      return true;
    default: break;
  }
  return QScrollArea::eventFilter(watched, event);
}
