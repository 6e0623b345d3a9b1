/*
 * Paints a two-state button as a sliding switch, with the checked state deciding the knob's side
 * and colour. Clicks and setOn both end in the toggled signal, which picks the new knob colour and
 * asks for a repaint.
 */
#include "app/kit/screens/zq_base_switch.h"

#include <QPainter>

#include "app/kit/screens/zq_kit_colors.h"
#include "app/kit/screens/zq_kit_style.h"

ZQBaseSwitch::ZQBaseSwitch(QWidget *parent) : QAbstractButton(parent) {
  setCheckable(true);
  setCursor(Qt::PointingHandCursor);
  resize(sizeHint());
  awakeFromNib();
  connect(this, &QAbstractButton::toggled, this, [this] { updateColor(); });
}

void ZQBaseSwitch::awakeFromNib() {
  setAttribute(Qt::WA_TranslucentBackground);
  setAutoFillBackground(false);
  onTintColor_ = Qt::white;
  borderColor_ = ZQKitStyle::colour(ZQKitPalette::kOutline);
  updateColor();
}

void ZQBaseSwitch::updateColor() {
  thumbTintColor_ =
      ZQKitStyle::colour(isChecked() ? ZQKitPalette::kTalkOn : ZQKitPalette::kBarDisabled);
  update();
}

void ZQBaseSwitch::paintEvent(QPaintEvent *) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  // Pulled in by 1 so that the rim's 1.5 wide pen, centred on this edge, is not cut off.
  const QRectF track = QRectF(rect()).adjusted(1, 1, -1, -1);
  const qreal radius = track.height() / 2;
  painter.setPen(QPen(borderColor_, 1.5));
  painter.setBrush(isChecked() ? onTintColor_ : QColor(Qt::white));
  painter.drawRoundedRect(track, radius, radius);
  // At 51 x 31 the track is 49 x 29 and the knob 25 wide; its left edge is at 3 when off and at 50
  // - 2 - 25 = 23 when on.
  const qreal knob = track.height() - 4;
  const qreal x = isChecked() ? track.right() - 2 - knob : track.left() + 2;
  painter.setPen(Qt::NoPen);
  painter.setBrush(isEnabled() ? thumbTintColor_ : thumbTintColor_.lighter(130));
  painter.drawEllipse(QRectF(x, track.top() + 2, knob, knob));
}
