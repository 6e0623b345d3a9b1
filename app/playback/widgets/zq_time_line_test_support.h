#pragma once
// Pans of the playback time scales as the window system sends them: a
// press, moves with the button held, a release (or a touch cancelled).
#include <QCoreApplication>
#include <QMouseEvent>
#include <QTouchEvent>
#include <QWidget>
#include <initializer_list>

namespace time_line_test {

inline void mouse(QWidget *view, QEvent::Type type, double x, double y = 10) {
  const QPointF at(x, y);
  const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
  QMouseEvent e(type, at, view->mapToGlobal(at), Qt::LeftButton, held, Qt::NoModifier);
  QCoreApplication::sendEvent(view, &e);
}

// Pressed at the first x, moved through the others, released at the last.
inline void drag(QWidget *view, std::initializer_list<double> xs) {
  const double *x = xs.begin();
  mouse(view, QEvent::MouseButtonPress, *x);
  for (++x; x != xs.end(); ++x) mouse(view, QEvent::MouseMove, *x);
  mouse(view, QEvent::MouseButtonRelease, *(xs.end() - 1));
}

// Pressed at the first x, moved through the others, then cancelled.
inline void cancelledDrag(QWidget *view, std::initializer_list<double> xs) {
  const double *x = xs.begin();
  mouse(view, QEvent::MouseButtonPress, *x);
  for (++x; x != xs.end(); ++x) mouse(view, QEvent::MouseMove, *x);
  QTouchEvent cancel(QEvent::TouchCancel);
  QCoreApplication::sendEvent(view, &cancel);
}

}  // namespace time_line_test
