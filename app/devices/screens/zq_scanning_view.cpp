/*
 * Draws the dimmed surround, the frame with its corner marks and the moving scan line, all in one
 * paintEvent. A timer calls advanceLine, which moves the stored offset and requests a repaint;
 * painting only reads that offset and the public frame fields.
 */
#include "app/devices/screens/zq_scanning_view.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPointer>
#include <QRegion>
#include <algorithm>

#include "app/kit/screens/zq_kit_colors.h"
#include "app/kit/screens/zq_kit_style.h"
#include "platform/foundation/timer.h"

namespace zq_scanning_view {

// The line moves 2 points a tick, 50 ticks a second.
constexpr double kLineSeconds = 0.02;

}  // namespace zq_scanning_view

ZQScanningView::ZQScanningView(QWidget *parent) : QWidget(parent) {
  setObjectName("scanningView");
  // Mouse events pass through to the widgets beneath this overlay.
  setAttribute(Qt::WA_TransparentForMouseEvents);
}

void ZQScanningView::advanceLine() {
  // At the default width of 225 the offset runs 0, 2, ... 224, then 226 % 225 = 1, so the next
  // pass uses odd offsets. The max keeps the divisor above zero for an empty frame.
  lineOffset_ = (lineOffset_ + 2) % std::max(1, scanFrameWidth);
  update();
}

// A second call while running changes nothing, so there is one timer at a time. The QPointer turns
// null when the view is destroyed, and a later tick then does nothing.
void ZQScanningView::startTimer() {
  if (timerRunning()) return;
  QPointer<ZQScanningView> self(this);
  timer_ =
      platform::Timer::scheduled(zq_scanning_view::kLineSeconds, true, [self](platform::Timer &) {
        if (self) self->advanceLine();
      });
}

// Can be called repeatedly or before any start. The offset is kept, so a restart goes on from
// where the line stopped.
void ZQScanningView::stopTimer() {
  if (timer_) timer_->invalidate();
  timer_.reset();
}

bool ZQScanningView::timerRunning() const { return timer_ && timer_->isValid(); }

void ZQScanningView::paintEvent(QPaintEvent *) {
  QPainter p(this);
  const QRect square(scanFrameX, scanFrameY, scanFrameWidth, scanFrameWidth);
  QRegion outside(rect());
  outside -= QRegion(square);
  p.setClipRegion(outside);
  p.fillRect(rect(), ZQKitStyle::colour(ZQKitPalette::kBlack, 110));
  // The frame, corners and line lie inside the square, which the clip excludes, so it has to be
  // lifted first.
  p.setClipping(false);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(ZQKitStyle::colour(ZQKitPalette::kWhite, 120), 1));
  p.drawRect(square.adjusted(0, 0, -1, -1));
  const QColor accent = ZQKitStyle::colour(ZQKitPalette::kScanBlue);
  p.setPen(QPen(accent, 4, Qt::SolidLine, Qt::SquareCap));
  const int c = 18;
  // The inset of 2 is half the pen width of 4, which keeps the thick corner strokes within the
  // square.
  const QRect s = square.adjusted(2, 2, -2, -2);
  for (const QPoint &corner : {s.topLeft(), s.topRight(), s.bottomLeft(), s.bottomRight()}) {
    // Each arm points inwards: right from a left corner, left from a right one, and likewise down
    // or up.
    const int dx = corner.x() == s.left() ? c : -c;
    const int dy = corner.y() == s.top() ? c : -c;
    p.drawLine(corner, corner + QPoint(dx, 0));
    p.drawLine(corner, corner + QPoint(0, dy));
  }
  const int y = square.top() + lineOffset_;
  QLinearGradient line(square.left(), 0, square.right(), 0);
  line.setColorAt(0, ZQKitStyle::colour(ZQKitPalette::kScanBlue, 0));
  line.setColorAt(0.5, accent);
  line.setColorAt(1, ZQKitStyle::colour(ZQKitPalette::kScanBlue, 0));
  p.setPen(QPen(QBrush(line), 2));
  p.drawLine(QPoint(square.left() + 6, y), QPoint(square.right() - 6, y));
}
