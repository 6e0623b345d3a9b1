#include "app/kit/screens/zq_hud_view.h"

#include <QEvent>
#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QPainter>
#include <QPropertyAnimation>
#include <QTimerEvent>
#include <cmath>

#include "app/kit/screens/zq_kit_colors.h"
#include "app/kit/screens/zq_kit_style.h"
#include "app/kit/screens/zq_kit_view_support.h"
#include "app/kit/zq_toast_place.h"
#include "platform/foundation/clock.h"
#include "platform/foundation/main_queue.h"
#include "platform/ui/animations.h"

namespace {

constexpr int kMargin = 20;
constexpr int kSpinnerSize = 37;
constexpr int kMaxCaptionWidth = 260;
constexpr int kPanelGap = 12;  // between a box moved off an alert and the alert

// A box that would lie over a shown alert panel goes to the larger free band
// above or below the panels, centred in it; a question stays readable, and
// the message is read beside it rather than not at all.
QRect clearOfPanels(QRect box, const QList<QRect> &panels, int height) {
  QRect taken;
  for (const QRect &panel : panels)
    if (box.intersects(panel.adjusted(-kPanelGap, -kPanelGap, kPanelGap, kPanelGap)))
      taken = taken.united(panel);
  if (taken.isNull()) return box;
  for (const QRect &panel : panels) taken = taken.united(panel);  // all that stands in its way
  const int above = taken.top() - kPanelGap;
  const int below = height - (taken.bottom() + 1 + kPanelGap);
  if (above >= below)
    box.moveTop(std::max(0, (above - box.height()) / 2));
  else
    box.moveTop(std::min(height - box.height(),
                         taken.bottom() + 1 + kPanelGap + (below - box.height()) / 2));
  return box;
}

// The box moved up or down to the nearest band free of the controls under
// its width (and of the alerts' panels), when it lay over one.
QRect clearOfControls(QRect box, const QList<QRect> &controls, int height) {
  std::vector<ZQRowSpan> taken;
  const QRect width(box.left() - kPanelGap, 0, box.width() + 2 * kPanelGap, height);
  for (const QRect &c : controls)
    if (c.intersects(width)) taken.push_back({c.top(), c.bottom() + 1});
  box.moveTop(zqToastTopClearOf(box.top(), box.height(), height, taken, kPanelGap));
  return box;
}

}  // namespace

ZQHudView *ZQHudView::showHUDAddedTo(QWidget *target, bool animated) {
  if (!target) return nullptr;
  auto *hud = new ZQHudView(target);
  hud->showAnimated(animated);
  return hud;
}

ZQHudView::ZQHudView(QWidget *target) : QWidget(target) {
  setAttribute(Qt::WA_NoSystemBackground);
  label_ = new QLabel(this);
  label_->setAlignment(Qt::AlignCenter);
  label_->setWordWrap(true);
  QFont f = label_->font();
  f.setPixelSize(ZQKitPalette::kButtonSize);
  f.setBold(true);
  label_->setFont(f);
  zqSetRole(label_, "onDark");
  fade_ = new QGraphicsOpacityEffect(this);
  fade_->setOpacity(1);
  setGraphicsEffect(fade_);
  if (target) {
    setGeometry(target->rect());
    target->installEventFilter(this);
  }
  hide();
  relayout();
}

ZQHudView::~ZQHudView() { cancelScheduledHide(); }

void ZQHudView::setLabelText(const QString &text) {
  label_->setText(text);
  relayout();
}

QString ZQHudView::labelText() const { return label_->text(); }

void ZQHudView::setMode(Mode mode) {
  mode_ = mode;
  if (mode_ == Mode::Indeterminate && isVisible() && !spinTimer_) spinTimer_ = startTimer(80);
  relayout();
}

void ZQHudView::setCustomImage(const QPixmap &image, QSize size) {
  image_ = image;
  imageSize_ = size;
  relayout();
}

bool ZQHudView::hasCustomImage() const { return !image_.isNull(); }

void ZQHudView::setBoxColour(const QColor &colour) {
  boxColour_ = colour;
  update();
}

void ZQHudView::setPosition(Position position) {
  position_ = position;
  relayout();
}

void ZQHudView::setPassesTouches(bool passes) {
  setAttribute(Qt::WA_TransparentForMouseEvents, passes);
  relayout();
}

bool ZQHudView::eventFilter(QObject *watched, QEvent *event) {
  if (watched == parentWidget() && event->type() == QEvent::Resize) {
    setGeometry(parentWidget()->rect());
    relayout();
  }
  return QWidget::eventFilter(watched, event);
}

void ZQHudView::relayout() {
  QSize top;  // what stands above the caption
  if (mode_ == Mode::Indeterminate) top = {kSpinnerSize, kSpinnerSize};
  if (mode_ == Mode::CustomView && !image_.isNull()) top = imageSize_;
  const bool hasText = !label_->text().isEmpty();
  const int maxText = std::min(kMaxCaptionWidth, std::max(60, width() - 4 * kMargin));
  QSize text;
  if (hasText) {
    const QFontMetrics fm(label_->font());
    QRect r = fm.boundingRect(QRect(0, 0, maxText, 10000), Qt::TextWordWrap | Qt::AlignCenter,
                              label_->text());
    text = r.size() + QSize(2, 0);
  }
  const int gap = !top.isEmpty() && hasText ? 8 : 0;
  const int innerW = std::max(top.width(), text.width());
  const int innerH = top.height() + gap + text.height();
  QSize boxSize(innerW + 2 * kMargin, innerH + 2 * kMargin);
  if (!top.isEmpty()) boxSize = boxSize.expandedTo({100, 100});  // a square-ish spinner box
  box_ = QRect(QPoint(), boxSize);
  if (position_ == Position::Top)
    box_.moveCenter(QPoint(width() / 2, 100 + boxSize.height() / 2));
  else
    box_.moveCenter(rect().center());
  box_ = clearOfPanels(box_, zqkit::alertPanelRects(this), height());
  // A message that lets presses through (a toast) stands clear of the
  // controls too, so that the one it would have covered is read and pressed.
  if (testAttribute(Qt::WA_TransparentForMouseEvents) && mode_ == Mode::Text)
    box_ =
        clearOfControls(box_, zqkit::controlRects(this) + zqkit::alertPanelRects(this), height());
  const int contentTop = box_.top() + (box_.height() - innerH) / 2;
  indicator_ = QRect(QPoint(box_.center().x() - top.width() / 2, contentTop), top);
  label_->setGeometry(box_.center().x() - text.width() / 2, contentTop + top.height() + gap,
                      text.width(), text.height());
  label_->setVisible(hasText);
  update();
}

void ZQHudView::paintEvent(QPaintEvent *) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Qt::NoPen);
  p.setBrush(boxColour_);
  p.drawRoundedRect(box_, 5, 5);
  if (mode_ == Mode::CustomView && !image_.isNull()) {
    p.drawPixmap(indicator_, image_);
  } else if (mode_ == Mode::Indeterminate) {
    // Twelve spokes, the brightest one turning.
    const QPointF c = QRectF(indicator_).center();
    const double r = indicator_.width() / 2.0;
    for (int i = 0; i < 12; ++i) {
      const double a = (i * 30.0) * M_PI / 180.0;
      const int age = (i - spin_ + 12) % 12;
      const QColor spoke = ZQKitStyle::colour(ZQKitPalette::kWhite, 255 - age * 17);
      p.setPen(QPen(spoke, 3, Qt::SolidLine, Qt::RoundCap));
      p.drawLine(c + QPointF(std::sin(a), -std::cos(a)) * r * 0.45,
                 c + QPointF(std::sin(a), -std::cos(a)) * r * 0.95);
    }
  }
}

void ZQHudView::timerEvent(QTimerEvent *event) {
  if (event->timerId() != spinTimer_) return QWidget::timerEvent(event);
  spin_ = (spin_ + 1) % 12;
  update(indicator_);
}

void ZQHudView::showAnimated(bool animated) {
  cancelScheduledHide();
  if (parentWidget()) setGeometry(parentWidget()->rect());
  relayout();
  show();
  raise();
  if (mode_ == Mode::Indeterminate && !spinTimer_) spinTimer_ = startTimer(80);
  auto *a = new QPropertyAnimation(fade_, "opacity");
  a->setDuration(platform::ui::Animations::duration(animated ? 300 : 0));
  a->setStartValue(animated ? 0.0 : 1.0);
  a->setEndValue(1.0);
  platform::ui::Animations::start(a);
}

void ZQHudView::hideAnimated(bool animated) {
  cancelScheduledHide();
  // On its way out it holds nothing up: the fade takes no input, so the
  // screen beneath answers a press at once (a drag of the recordings' time
  // line right after the screen opened went into the fading HUD). It stays
  // where it stood: it is not a toast to move clear of the controls.
  setAttribute(Qt::WA_TransparentForMouseEvents, true);
  if (!animated || platform::ui::Animations::instant()) {
    finishHide();
    return;
  }
  auto *a = new QPropertyAnimation(fade_, "opacity");
  a->setDuration(300);
  a->setStartValue(fade_->opacity());
  a->setEndValue(0.0);
  QPointer<ZQHudView> self = this;
  connect(a, &QAbstractAnimation::finished, this, [self] {
    if (self) self->finishHide();
  });
  platform::ui::Animations::start(a);
}

void ZQHudView::hideAnimated(bool animated, double afterDelay) {
  cancelScheduledHide();
  QPointer<ZQHudView> self = this;
  const double at = platform::Clock::current()->uptime() + std::max(0.0, afterDelay);
  hideTask_ = platform::mainQueue()->scheduleAt(at, [self, animated] {
    if (!self) return;
    self->hideTask_ = 0;
    self->hideAnimated(animated);
  });
}

void ZQHudView::cancelScheduledHide() {
  if (hideTask_) platform::mainQueue()->cancel(hideTask_);
  hideTask_ = 0;
}

void ZQHudView::finishHide() {
  if (spinTimer_) killTimer(spinTimer_);
  spinTimer_ = 0;
  hide();
  if (removeFromSuperViewOnHide) {
    if (parentWidget()) parentWidget()->removeEventFilter(this);
    setParent(nullptr);
    deleteLater();
  }
}
