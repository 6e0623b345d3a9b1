/*
 * Each setter stores its value and asks for a repaint; paintEvent() then draws from the stored
 * frame and angle, turning a copy so that frame() stays as delivered.
 */
#include "app/devices/screens/zq_scan_preview_view.h"

#include <QPainter>
#include <QTransform>

ZQScanPreviewView::ZQScanPreviewView(QWidget *parent) : QWidget(parent) {
  setObjectName("previewView");
  // Qt does not clear an opaque widget first, so paintEvent() must cover the whole rect itself.
  setAttribute(Qt::WA_OpaquePaintEvent);
}

void ZQScanPreviewView::setFrame(QImage frame) {
  frame_ = std::move(frame);
  update();
}

void ZQScanPreviewView::setRotation(int degrees) {
  rotation_ = degrees;
  update();
}

void ZQScanPreviewView::paintEvent(QPaintEvent *) {
  QPainter p(this);
  p.fillRect(rect(), Qt::black);
  if (frame_.isNull()) return;
  QImage shown = frame_;
  if (rotation_ != 0) shown = frame_.transformed(QTransform().rotate(rotation_));
  // Aspect fill, centred.
  const QSize filled = shown.size().scaled(size(), Qt::KeepAspectRatioByExpanding);
  // The offset can be negative: 1920 x 1080 in 390 x 844 scales to 1500 x 844 and starts at x
  // -555.
  const QRect target(QPoint((width() - filled.width()) / 2, (height() - filled.height()) / 2),
                     filled);
  p.setRenderHint(QPainter::SmoothPixmapTransform);
  p.drawImage(target, shown);
}
