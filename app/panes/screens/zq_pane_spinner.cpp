/*
 * Two things decide whether the arc turns: running_, which startAnimating and stopAnimating set,
 * and visibility, which the show and hide events report. The timer is started only when both hold,
 * and each tick moves angle_ for the next paint.
 */
#include "app/panes/screens/zq_pane_spinner.h"

#include <QPainter>
#include <QPen>
#include <algorithm>

#include "app/kit/screens/zq_kit_colors.h"
#include "app/kit/zq_kit_palette.h"
#include "app/kit/screens/zq_kit_style.h"

ZQPaneSpinner::ZQPaneSpinner(QWidget *parent) : QWidget(parent) {
  setAttribute(Qt::WA_TransparentForMouseEvents);
  timer_.setInterval(50);
  connect(&timer_, &QTimer::timeout, this, [this] {
    // Twelve ticks of 30 degrees make a full turn in 0.6 seconds.
    angle_ = (angle_ + 30) % 360;
    update();
  });
}

void ZQPaneSpinner::startAnimating() {
  running_ = true;
  if (isVisible() && !timer_.isActive()) timer_.start();
}

void ZQPaneSpinner::stopAnimating() {
  running_ = false;
  timer_.stop();
}

// Sent too when a widget it lies in is shown or hidden.
void ZQPaneSpinner::showEvent(QShowEvent *event) {
  QWidget::showEvent(event);
  if (running_ && !timer_.isActive()) timer_.start();
}

// running_ stays as it is, so the next show event takes up the turning again.
void ZQPaneSpinner::hideEvent(QHideEvent *event) {
  QWidget::hideEvent(event);
  timer_.stop();
}

void ZQPaneSpinner::paintEvent(QPaintEvent *) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const int side = std::min(width(), height()) - 4;
  if (side <= 0) return;
  const QRectF box((width() - side) / 2.0, (height() - side) / 2.0, side, side);
  painter.setPen(QPen(ZQKitStyle::colour(ZQKitPalette::kWhite, 60), 2.5));
  painter.drawEllipse(box);
  painter.setPen(
      QPen(ZQKitStyle::colour(ZQKitPalette::kWhite, 230), 2.5, Qt::SolidLine, Qt::RoundCap));
  // Qt counts arcs in sixteenths of a degree, counter-clockwise, so the minus turns it clockwise.
  painter.drawArc(box, -angle_ * 16, 100 * 16);
}
