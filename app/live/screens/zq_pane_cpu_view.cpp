/*
 * Keeps the last I420 picture and paints it with QPainter, converting to RGB just the pixels that
 * end up on screen. display() stores the planes and their layout, the setters store aspect, bar
 * colour and zoom, and each asks for a repaint. The paint event and picture() share draw(), which
 * letterboxes the picture and has sampled() build an image at device resolution. Until display()
 * has accepted a picture the layout is invalid and the view stays black.
 */
#include "app/live/screens/zq_pane_cpu_view.h"

#include <QPainter>
#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/ui/video_surface.h"

namespace {

// The margin the GL renderer leaves around its view port.
constexpr int kCpuViewMargin = 1;

QRect cpuViewArea(QRect all) {
  return all.adjusted(kCpuViewMargin, kCpuViewMargin, -kCpuViewMargin, -kCpuViewMargin);
}

}  // namespace

ZQPaneCpuView::ZQPaneCpuView(QWidget *parent) : QWidget(parent) {
  // Qt no longer clears the widget before painting, so draw() has to cover the whole rectangle
  // itself.
  setAttribute(Qt::WA_OpaquePaintEvent);
  // Gestures belong to the pane's player view behind.
  setAttribute(Qt::WA_TransparentForMouseEvents);
}

// The checks come before any member changes, so a refused picture leaves the previous one showing.
// A longer buffer is accepted, but only frameSize bytes are copied.
bool ZQPaneCpuView::display(const uint8_t *data, size_t size, int64_t width, int64_t height) {
  const ZQYuv420pLayout l = ZQYuv420pLayout::of(width, height);
  if (!l.valid() || data == nullptr || size < static_cast<uint64_t>(l.frameSize)) return false;
  frame_.assign(data, data + l.frameSize);
  layout_ = l;
  ++displayCount_;
  update();
  return true;
}

void ZQPaneCpuView::setSampleAspect(ZQSampleAspect sar) {
  if (sar == sampleAspect_) return;
  sampleAspect_ = sar;
  update();
}

void ZQPaneCpuView::setBarColour(QColor colour) {
  if (colour == barColour_) return;
  barColour_ = colour;
  update();
}

void ZQPaneCpuView::scaleWithScaleRatio(float ratio, float x, float y) {
  zoom_ = zqPaneZoomWindow(ratio, x, y);
  update();
}

ZQPaneRect ZQPaneCpuView::pictureRect() const {
  return zqPaneLetterbox(width(), height(), layout_.width, layout_.height, sampleAspect_);
}

QImage ZQPaneCpuView::picture() {
  const qreal ratio = devicePixelRatioF();
  QImage out(size() * ratio, QImage::Format_RGB32);
  out.setDevicePixelRatio(ratio);
  QPainter painter(&out);
  draw(painter, ratio);
  return out;
}

void ZQPaneCpuView::paintEvent(QPaintEvent *) {
  QPainter painter(this);
  draw(painter, devicePixelRatioF());
}

void ZQPaneCpuView::draw(QPainter &painter, qreal pixelRatio) {
  painter.fillRect(rect(), Qt::black);
  const QRect area = cpuViewArea(rect());
  if (area.isEmpty() || !layout_.valid()) return;
  const ZQPaneRect r =
      zqPaneLetterbox(area.width(), area.height(), layout_.width, layout_.height, sampleAspect_);
  if (r.empty()) return;
  // Bars exist only where the letterbox leaves part of the area free; the picture then covers the
  // middle of this fill.
  if (r.width != area.width() || r.height != area.height()) painter.fillRect(area, barColour_);
  const QRect target(area.x() + r.x, area.y() + r.y, r.width, r.height);
  // Sampling at device pixels spares drawImage any scaling: 358 points at a ratio of 2 become 716
  // samples.
  QImage image = sampled(QSize(static_cast<int>(std::lround(r.width * pixelRatio)),
                               static_cast<int>(std::lround(r.height * pixelRatio))));
  if (image.isNull()) return;
  image.setDevicePixelRatio(pixelRatio);
  painter.drawImage(target.topLeft(), image);
}

QImage ZQPaneCpuView::sampled(QSize size) const {
  if (size.isEmpty() || !layout_.valid()) return {};
  const ZQYuv420pLayout &l = layout_;
  QImage image(size, QImage::Format_RGB32);
  // The zoom's window in picture pixels, rows counted from the top.
  const double x0 = static_cast<double>(zoom_.left) * l.width;
  // zoom_.top is measured from the bottom, rows from the top: top 0.75 on 720 rows starts at row
  // 180.
  const double y0 = (1.0 - static_cast<double>(zoom_.top)) * l.height;
  const double stepX = static_cast<double>(zoom_.size) * l.width / size.width();
  const double stepY = static_cast<double>(zoom_.size) * l.height / size.height();
  // Columns are the same for each row, so they are worked out once. The half samples at pixel
  // centres: 1280 columns over 400 pixels step by 3.2, so pixel 0 reads column 1.
  std::vector<int> cols(static_cast<size_t>(size.width()));
  for (int i = 0; i < size.width(); ++i)
    cols[i] = std::clamp(static_cast<int>(std::floor(x0 + (i + 0.5) * stepX)), 0, l.width - 1);
  const uint8_t *yPlane = frame_.data();
  const uint8_t *uPlane = frame_.data() + l.uOffset;
  const uint8_t *vPlane = frame_.data() + l.vOffset;
  const bool chroma = l.chromaWidth > 0 && l.chromaHeight > 0;
  for (int j = 0; j < size.height(); ++j) {
    const int row =
        std::clamp(static_cast<int>(std::floor(y0 + (j + 0.5) * stepY)), 0, l.height - 1);
    // Two luma rows share a chroma row. The limit matters for odd heights: with 2 chroma rows for
    // 5 luma rows, row 4 halves to 2 and is held at 1.
    const int chromaRow = chroma ? std::min(row / 2, l.chromaHeight - 1) : 0;
    const uint8_t *y = yPlane + int64_t{row} * l.width;
    const uint8_t *u = uPlane + int64_t{chromaRow} * l.chromaWidth;
    const uint8_t *v = vPlane + int64_t{chromaRow} * l.chromaWidth;
    auto *out = reinterpret_cast<QRgb *>(image.scanLine(j));
    for (int i = 0; i < size.width(); ++i) {
      const int col = cols[i];
      const int c = chroma ? std::min(col / 2, l.chromaWidth - 1) : 0;
      // 128 is neutral chroma, so a picture without chroma samples comes out grey.
      out[i] = platform::ui::i420PixelToRgb(y[col], chroma ? u[c] : 128, chroma ? v[c] : 128);
    }
  }
  return image;
}
