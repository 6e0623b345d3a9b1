#include "app/kit/screens/zq_live_panel_tap.h"

#include <QAbstractButton>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QChildEvent>
#include <QComboBox>
#include <QLineEdit>
#include <QMouseEvent>
#include <QWidget>

ZQLivePanelTap *ZQLivePanelTap::attach(QWidget *background, ShouldReceiveTouch shouldReceive,
                                       Action action) {
  return new ZQLivePanelTap(background, std::move(shouldReceive), std::move(action));
}

ZQLivePanelTap::ZQLivePanelTap(QWidget *background, ShouldReceiveTouch shouldReceive, Action action)
    : QObject(background),
      background_(background),
      shouldReceive_(std::move(shouldReceive)),
      action_(std::move(action)) {
  watch(background);
}

void ZQLivePanelTap::watch(QObject *object) {
  object->installEventFilter(this);
  for (QObject *child : object->children())
    if (child->isWidgetType()) watch(child);
}

bool ZQLivePanelTap::eventFilter(QObject *watched, QEvent *event) {
  switch (event->type()) {
    case QEvent::ChildAdded: {
      QObject *child = static_cast<QChildEvent *>(event)->child();
      if (child->isWidgetType()) watch(child);
      break;
    }
    case QEvent::MouseButtonPress: {
      // The view under the touch sees the press first; when it ignores
      // the press, its parents see it again: only the first counts. A
      // press of another moment is a new touch, even if the last one's
      // release went elsewhere.
      auto *mouse = static_cast<QMouseEvent *>(event);
      if (mouse->button() != Qt::LeftButton) break;
      if (inTouch_ && mouse->timestamp() == pressTime_) break;
      inTouch_ = true;
      pressTime_ = mouse->timestamp();
      auto *touched = qobject_cast<QWidget *>(watched);
      counts_ = touched && (!shouldReceive_ || shouldReceive_(touched));
      break;
    }
    case QEvent::MouseButtonRelease: {
      auto *mouse = static_cast<QMouseEvent *>(event);
      if (mouse->button() != Qt::LeftButton || !inTouch_) break;
      inTouch_ = false;
      if (!counts_ || !action_) break;
      counts_ = false;
      // The action may close the panel: whatever it removes goes later.
      action_(background_->mapFromGlobal(mouse->globalPosition()).toPoint());
      break;
    }
    default: break;
  }
  return false;
}

bool ZQLivePanelTap::gestureRecognizerShouldReceiveTouch(QWidget *touched) {
  return !(qobject_cast<QAbstractButton *>(touched) || qobject_cast<QAbstractSlider *>(touched) ||
           qobject_cast<QAbstractSpinBox *>(touched) || qobject_cast<QLineEdit *>(touched) ||
           qobject_cast<QComboBox *>(touched));
}

ZQLivePanelTap *ZQLivePanelTap::attachPassingControls(QWidget *background, Action action) {
  return attach(background, &ZQLivePanelTap::gestureRecognizerShouldReceiveTouch,
                std::move(action));
}
