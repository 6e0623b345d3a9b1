/*
 * Puts a label's text on the clipboard after a long press. Attaching a label gives it one child
 * object that filters its mouse events: a left press starts a one-shot timer, and a release or a
 * leave before it fires cancels it. When the timer fires, the tap handler focuses a copyable label
 * and pops up a menu whose single action copies the text.
 */
#include "app/kit/screens/zq_label_copy.h"
#include "app/kit/screens/zq_kit_text.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMenu>
#include <QMouseEvent>
#include <QStyleHints>
#include <QPointer>
#include <QTextDocumentFragment>
#include <memory>

#include "platform/foundation/timer.h"

namespace {

// Turns a press held for the press-and-hold interval (on the main loop's
// clock) into handleTap.
class LongPressWatcher : public QObject {
 public:
  explicit LongPressWatcher(QLabel *label) : QObject(label), label_(label) {
    setObjectName("zq_label_long_press");
    label->installEventFilter(this);
  }
  ~LongPressWatcher() override { stop(); }

 protected:
  bool eventFilter(QObject *watched, QEvent *event) override {
    if (watched != label_) return false;
    switch (event->type()) {
      case QEvent::MouseButtonPress:
        if (static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) start();
        break;
      case QEvent::MouseButtonRelease:
      case QEvent::Leave: stop(); break;
      default: break;
    }
    // Never consumes the event, so the label still gets its own presses and releases.
    return false;
  }

 private:
  void start() {
    // A second press without a release in between replaces the pending timer, so one hold opens
    // one menu.
    stop();
    // The callback holds a guarded pointer, not the watcher, so it does nothing once the label is
    // gone.
    QPointer<QLabel> label(label_);
    // Qt gives the interval in milliseconds and the timer takes seconds: 800 becomes 0.8.
    timer_ = platform::Timer::scheduled(
        QGuiApplication::styleHints()->mousePressAndHoldInterval() / 1000.0, false,
        [label](platform::Timer &) {
          if (label) ZQLabelCopy::handleTap(label, true);
        });
  }
  void stop() {
    if (timer_) timer_->invalidate();
    timer_.reset();
  }

  QLabel *label_;
  std::shared_ptr<platform::Timer> timer_;
};

}  // namespace

void ZQLabelCopy::setIsCopyable(QLabel *label, bool copyable) {
  label->setProperty("isCopyable", copyable);
  label->setFocusPolicy(copyable ? Qt::ClickFocus : Qt::NoFocus);
  attachTapHandler(label);
}

bool ZQLabelCopy::isCopyable(const QLabel *label) {
  // A label that was never marked has no such property; the invalid variant reads as not copyable.
  QVariant v = label->property("isCopyable");
  return v.isValid() && v.toBool();
}

void ZQLabelCopy::attachTapHandler(QLabel *label) {
  // With this attribute on, Qt would hand presses to the widget behind and the filter would see
  // none.
  label->setAttribute(Qt::WA_TransparentForMouseEvents, false);
  // The object name marks a label that is already watched. Without this check, each setIsCopyable
  // call would add a watcher and one hold would open several menus.
  if (label->findChild<QObject *>("zq_label_long_press", Qt::FindDirectChildrenOnly) == nullptr)
    new LongPressWatcher(label);
}

QMenu *ZQLabelCopy::handleTap(QLabel *label, bool began) {
  if (canBecomeFirstResponder(label)) label->setFocus(Qt::OtherFocusReason);
  if (!began) return nullptr;
  auto *menu = new QMenu(label);
  menu->setAttribute(Qt::WA_DeleteOnClose);
  QAction *copy = menu->addAction(localizedText("复制"));
  QObject::connect(copy, &QAction::triggered, label, [label] { copyText(label); });
  // Under the label's frame in its parent.
  menu->popup(label->mapToGlobal(QPoint(0, label->height())));
  return menu;
}

void ZQLabelCopy::copyText(const QLabel *label) {
  QString text = label->text();
  // AutoText is judged by the text itself, so "<b>Hi</b>" is copied as "Hi" while a label set to
  // PlainText keeps its tags.
  const bool rich = label->textFormat() == Qt::RichText ||
                    (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(text));
  if (rich) text = QTextDocumentFragment::fromHtml(text).toPlainText();
  QGuiApplication::clipboard()->setText(text);
}
