/*
 * Lays a cover over a host widget and keeps a panel centred on it. Whichever way the frame gets
 * its parent, watchHost moves the event filter to that parent, so its resizes come back through
 * eventFilter and set the frame's geometry, after which placePanel centres the panel again. The
 * host and the panel are held by QPointer, so either may be destroyed before the frame.
 */
#include "app/kit/screens/zq_kit_alert_frame.h"

#include <QEvent>
#include <QPainter>
#include <QPropertyAnimation>

#include "app/kit/screens/zq_alert_keys.h"
#include "platform/ui/animations.h"

// A parent passed here is set while QWidget is being built, before this class's event() can run,
// so the host is picked up by hand.
ZQKitAlertFrame::ZQKitAlertFrame(QWidget *parent) : QWidget(parent) { watchHost(); }

ZQKitAlertFrame::~ZQKitAlertFrame() {
  if (host_) host_->removeEventFilter(this);
}

void ZQKitAlertFrame::setAlertPanel(QWidget *panel) {
  panel_ = panel;
  placePanel();
}

void ZQKitAlertFrame::setCoverColour(const QColor &colour) {
  if (colour == coverColour_) return;
  coverColour_ = colour;
  update();
}

void ZQKitAlertFrame::setPanelLift(int lift) {
  lift_ = lift;
  placePanel();
}

void ZQKitAlertFrame::setAnswers(std::function<void()> cancel, std::function<void()> preferred) {
  cancel_ = std::move(cancel);
  preferred_ = std::move(preferred);
  // The key handlers are installed once. They read cancel_ and preferred_ at the time of the
  // press, so a later call only has to swap the answers.
  if (keys_) return;
  keys_ = true;
  ZQAlertKeys::install(
      this,
      [this] {
        if (cancel_) cancel_();
      },
      [this] {
        if (preferred_) preferred_();
      });
}

bool ZQKitAlertFrame::presentIn(QWidget *host) {
  if (!host) return false;
  setParent(host);
  setGeometry(host->rect());
  // setParent hides the widget, so show() is needed even when it was visible before.
  show();
  raise();
  return true;
}

bool ZQKitAlertFrame::presentUnder(QWidget *sibling) {
  QWidget *host = sibling ? sibling->parentWidget() : nullptr;
  if (!host) return false;
  setParent(host);
  setGeometry(host->rect());
  show();
  stackUnder(sibling);
  return true;
}

void ZQKitAlertFrame::animateIn() {
  if (!panel_) return;
  placePanel();
  const QRect end = panel_->geometry();
  // A 201 by 120 panel starts at 181 by 108 and grows to the geometry placePanel has just given
  // it.
  QRect start(QPoint(), end.size() * 0.9);
  start.moveCenter(end.center());
  auto *grow = new QPropertyAnimation(panel_, "geometry");
  grow->setDuration(platform::ui::Animations::duration(250));
  grow->setStartValue(start);
  grow->setEndValue(end);
  grow->setEasingCurve(QEasingCurve::Linear);
  platform::ui::Animations::start(grow);
}

void ZQKitAlertFrame::takeDown(bool remove) {
  hide();
  if (!remove) return;
  // Leaving the parent sends ParentChange, which makes watchHost drop the event filter at once,
  // before the deferred deletion.
  setParent(nullptr);
  deleteLater();
}

void ZQKitAlertFrame::placePanel() {
  fitPanel();
  if (!panel_) return;
  panel_->move((width() - panel_->width()) / 2, (height() - panel_->height()) / 2 - lift_);
}

void ZQKitAlertFrame::hostResized() {
  if (host_) setGeometry(host_->rect());
}

void ZQKitAlertFrame::paintEvent(QPaintEvent *) {
  QPainter p(this);
  p.fillRect(rect(), coverColour_);
}

void ZQKitAlertFrame::resizeEvent(QResizeEvent *) { placePanel(); }

// A prompt moved into a window covers it whole.
bool ZQKitAlertFrame::event(QEvent *e) {
  if (e->type() == QEvent::ParentChange) {
    watchHost();
    if (host_) setGeometry(host_->rect());
  }
  return QWidget::event(e);
}

void ZQKitAlertFrame::watchHost() {
  if (host_ == parentWidget()) return;
  if (host_) host_->removeEventFilter(this);
  host_ = parentWidget();
  if (host_) host_->installEventFilter(this);
}

bool ZQKitAlertFrame::eventFilter(QObject *watched, QEvent *e) {
  if (watched == host_ && e->type() == QEvent::Resize) {
    // A turn puts the panel in the middle, whatever it stood at first.
    lift_ = 0;
    hostResized();
    // Needed as well for a hostResized override that leaves the frame's size alone.
    placePanel();
  }
  return QWidget::eventFilter(watched, e);
}

// Nothing behind the cover is reached while the prompt is up.
void ZQKitAlertFrame::mousePressEvent(QMouseEvent *) {}
// An empty body leaves the event accepted; QWidget's own handler would ignore it and so pass it on
// to the host.
void ZQKitAlertFrame::mouseReleaseEvent(QMouseEvent *) {}
void ZQKitAlertFrame::mouseDoubleClickEvent(QMouseEvent *) {}
void ZQKitAlertFrame::wheelEvent(QWheelEvent *) {}
