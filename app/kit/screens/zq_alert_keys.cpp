/*
 * Turns Esc and Enter into an alert's two callbacks and moves the focus into the alert when it
 * shows, through an event filter object that is a direct child of the alert. The filters register
 * in one shared list, and a running show count tells which visible alert is on top.
 * cancelTopmostIn walks from that alert back to its filter to run the cancel. Apart from alerts, a
 * dynamic property marks submit buttons, and the form lookups search child widgets for it.
 */
#include "app/kit/screens/zq_alert_keys.h"

#include <QAbstractButton>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTimer>
#include <QWidget>
#include <algorithm>

namespace {

constexpr const char *kSubmitProperty = "zqFormSubmit";

// The alerts with keys, in the order they were last shown.
QList<QPointer<ZQAlertKeys>> &alertKeysShown() {
  // Allocated once and not freed, so no static destructor can remove the list while alerts are
  // still going down at exit.
  static auto *list = new QList<QPointer<ZQAlertKeys>>;
  return *list;
}

quint64 nextShowCount() {
  // The first show gets 1, so a shownAt_ of 0 means not shown yet.
  static quint64 count = 0;
  return ++count;
}

}  // namespace

ZQAlertKeys::ZQAlertKeys(QWidget *alert, std::function<void()> cancel,
                         std::function<void()> preferred)
    : QObject(alert), alert_(alert), cancel_(std::move(cancel)), preferred_(std::move(preferred)) {
  alert->installEventFilter(this);
  // A widget without a focus policy could not be reached by keys once it is the fallback for the
  // focus.
  if (alert->focusPolicy() == Qt::NoFocus) alert->setFocusPolicy(Qt::StrongFocus);
  alertKeysShown().append(this);
  // An alert that is already visible sends no Show event for this, so it is counted and focused
  // here.
  if (alert->isVisible()) {
    shownAt_ = nextShowCount();
    focusFirst();
  }
}

void ZQAlertKeys::install(QWidget *alert, std::function<void()> cancel,
                          std::function<void()> preferred) {
  // A second install on the same alert is ignored and the first callbacks stay. Looking at direct
  // children keeps a nested alert's keys from counting as this one's.
  if (!alert || alert->findChild<ZQAlertKeys *>(QString(), Qt::FindDirectChildrenOnly)) return;
  new ZQAlertKeys(alert, std::move(cancel), std::move(preferred));
}

QLineEdit *ZQAlertKeys::firstTextField(QWidget *root) {
  if (!root) return nullptr;
  QLineEdit *first = nullptr;
  QPoint firstAt;
  for (QLineEdit *field : root->findChildren<QLineEdit *>()) {
    // isVisibleTo(root) asks whether the field would show with its root, so it works before the
    // root is on screen.
    if (!field->isVisibleTo(root) || !field->isEnabled() || field->isReadOnly() ||
        field->focusPolicy() == Qt::NoFocus)
      continue;
    const QPoint at = field->mapTo(root, QPoint(0, 0));
    // Fields at (10, 40), (200, 10) and (10, 10) give the last: the smaller y wins, then the
    // smaller x.
    if (!first || at.y() < firstAt.y() || (at.y() == firstAt.y() && at.x() < firstAt.x())) {
      first = field;
      firstAt = at;
    }
  }
  return first;
}

void ZQAlertKeys::focusFirst() {
  if (QLineEdit *field = firstTextField(alert_)) {
    field->setFocus(Qt::PopupFocusReason);
    return;
  }
  // A button of the alert may hold the focus already (the preferred one).
  QWidget *focused = alert_->focusWidget();
  if (!focused || !alert_->isAncestorOf(focused)) alert_->setFocus(Qt::PopupFocusReason);
}

bool ZQAlertKeys::eventFilter(QObject *watched, QEvent *event) {
  if (watched != alert_) return false;
  switch (event->type()) {
    case QEvent::Show:
      shownAt_ = nextShowCount();
      // After the alert's own show handling, which may pick a button.
      QTimer::singleShot(0, this, [this] {
        if (alert_->isVisible()) focusFirst();
      });
      focusFirst();
      return false;
    case QEvent::KeyPress: {
      auto *key = static_cast<QKeyEvent *>(event);
      // Enter on the number pad carries KeypadModifier and must pass. Other modifiers, as in
      // Shift+Enter, leave the key to the alert.
      if (key->modifiers() & ~(Qt::KeypadModifier)) return false;
      if (key->key() == Qt::Key_Escape) {
        if (cancel_) cancel_();
        return true;
      }
      if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
        if (preferred_) preferred_();
        return true;
      }
      return false;
    }
    default: return false;
  }
}

QWidget *ZQAlertKeys::topmostIn(const QWidget *window) {
  ZQAlertKeys *top = nullptr;
  for (const QPointer<ZQAlertKeys> &keys : alertKeysShown()) {
    if (!keys || !keys->alert_->isVisible()) continue;
    // A null window accepts alerts of whichever window they are in.
    if (window && keys->alert_->window() != window) continue;
    if (!top || keys->shownAt_ > top->shownAt_) top = keys;
  }
  // Entries of deleted alerts are cleared after the loop, since removing them inside it would
  // disturb the iteration.
  alertKeysShown().removeAll(nullptr);
  return top ? top->alert_ : nullptr;
}

bool ZQAlertKeys::cancelTopmostIn(const QWidget *window) {
  QWidget *alert = topmostIn(window);
  if (!alert) return false;
  auto *keys = alert->findChild<ZQAlertKeys *>(QString(), Qt::FindDirectChildrenOnly);
  if (keys && keys->cancel_) keys->cancel_();
  return true;
}

void ZQAlertKeys::markSubmitButton(QAbstractButton *button) {
  if (button) button->setProperty(kSubmitProperty, true);
}

bool ZQAlertKeys::isForm(const QWidget *form) {
  if (!form) return false;
  const auto buttons = form->findChildren<QAbstractButton *>();
  return std::any_of(buttons.begin(), buttons.end(), [](const QAbstractButton *b) {
    return b->property(kSubmitProperty).toBool();
  });
}

QAbstractButton *ZQAlertKeys::shownSubmitIn(const QWidget *root) {
  if (!root) return nullptr;
  for (QAbstractButton *b : root->findChildren<QAbstractButton *>())
    if (b->property(kSubmitProperty).toBool() && b->isVisible()) return b;
  return nullptr;
}

QAbstractButton *ZQAlertKeys::submitButtonFor(QWidget *widget) {
  // Up to the screen the window holds (the root or a presented one), never
  // the window itself: a form covered by another screen is not this one's.
  for (QWidget *at = widget; at && !at->isWindow(); at = at->parentWidget()) {
    for (QAbstractButton *b : at->findChildren<QAbstractButton *>()) {
      if (b->property(kSubmitProperty).toBool() && b->isVisible()) return b;
    }
    if (at->parentWidget() && at->parentWidget()->isWindow()) break;
  }
  return nullptr;
}
