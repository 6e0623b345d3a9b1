#include "app/panes/screens/zq_pane_cpu_view.h"

#include <QCoreApplication>
#include <QPaintEngine>
#include <QPaintEvent>
#include <QPainter>
#include <QRegion>
#include <QTimer>
#include <QTransform>
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>

#include "app/panes/screens/zq_pane_direct_draw.h"

extern "C" {
#include <libswscale/swscale.h>
}

namespace {

// The margin the GL renderer leaves around its view port.
constexpr int kCpuViewMargin = 1;
// Past the frame, for the scaler's vector loads at the end of a plane.
constexpr size_t kCpuViewPadding = ZQPaneScaledPicture::kPadding;

// A size padded as the scaled picture and the converted pixels lie: the
// width to whole runs of 16, the height to even.
QSize paddedOf(QSize size) {
  return {ZQPaneScaledPicture::stride(size.width()), ZQPaneScaledPicture::rows(size.height())};
}

QRect cpuViewArea(QRect all) {
  return all.adjusted(kCpuViewMargin, kCpuViewMargin, -kCpuViewMargin, -kCpuViewMargin);
}

// The zoom's window in whole picture pixels, its corner on even ones so
// that it starts on a chroma sample.
QRect cpuViewSource(const ZQYuv420pLayout &l, const ZQPaneZoomWindow &zoom) {
  if (zoom.size >= 1) return QRect(0, 0, l.width, l.height);
  const double x0 = static_cast<double>(zoom.left) * l.width;
  const double y0 = (1.0 - static_cast<double>(zoom.top)) * l.height;
  const int left = std::clamp(static_cast<int>(std::floor(x0)) & ~1, 0, std::max(0, l.width - 2));
  const int top = std::clamp(static_cast<int>(std::floor(y0)) & ~1, 0, std::max(0, l.height - 2));
  const int w = std::clamp(static_cast<int>(std::lround(zoom.size * l.width)), 1, l.width - left);
  const int h = std::clamp(static_cast<int>(std::lround(zoom.size * l.height)), 1, l.height - top);
  return QRect(left, top, w, h);
}

}  // namespace

SwsContext *zqPaneCpuConverter(int width, int height, platform::YuvColor color) {
  SwsContext *c = sws_getContext(width, height, AV_PIX_FMT_YUV420P, width, height, AV_PIX_FMT_BGRA,
                                 SWS_BILINEAR, nullptr, nullptr, nullptr);
  if (!c) return nullptr;
  const int *matrix = sws_getCoefficients(
      color.matrix == platform::YuvMatrix::Bt709 ? SWS_CS_ITU709 : SWS_CS_ITU601);
  const int fullRange = color.range == platform::YuvRange::Full ? 1 : 0;
  sws_setColorspaceDetails(c, matrix, fullRange, matrix, 1, 0, 1 << 16, 1 << 16);
  return c;
}

ZQPaneCpuView::ZQPaneCpuView(QWidget *parent) : QWidget(parent) {
  setAttribute(Qt::WA_OpaquePaintEvent);
}

ZQPaneCpuView::~ZQPaneCpuView() {
  dropDirect();
  freeScalers();
}

std::shared_ptr<ZQPaneDirectSink> ZQPaneCpuView::directSinkFor(const ZQPanePicture *pane) {
  if (!directTried_) {
    directTried_ = true;
    direct_ = ZQPaneDirectDraw::create(this);
  }
  if (pane != directPane_) {
    dropDirect();
    directPane_ = pane;
  }
  return direct_;
}

bool ZQPaneCpuView::presentsDirectly() const { return direct_ && direct_->armed(); }

void ZQPaneCpuView::dropDirect() {
  if (!direct_ || directAt_.isNull()) return;
  direct_->drop();
  directAt_ = {};
  QCoreApplication::instance()->removeEventFilter(this);
}

void ZQPaneCpuView::armDirect() {
  directArming_ = false;
  if (!direct_ || !directPane_ || !directAt_.isNull() || displayCount_ == 0 || !isVisible() ||
      devicePixelRatioF() != 1 || zoom_.size < 1 || !layout_.valid())
    return;
  const QRect picture = target();
  if (picture.isEmpty()) return;
  if (!direct_->arm(directPane_, QSize(layout_.width, layout_.height), picture,
                    color_.resolved(layout_.height)))
    return;
  directAt_ = direct_->plannedAt();
  QCoreApplication::instance()->installEventFilter(this);
}

bool ZQPaneCpuView::eventFilter(QObject *watched, QEvent *event) {
  if (!directAt_.isNull() && zqPaneDirectEventDrops(this, directAt_, watched, event)) dropDirect();
  return QWidget::eventFilter(watched, event);
}

bool ZQPaneCpuView::display(const uint8_t *data, size_t size, int64_t width, int64_t height) {
  const ZQYuv420pLayout l = ZQYuv420pLayout::of(width, height);
  if (!l.valid() || data == nullptr || size < static_cast<uint64_t>(l.frameSize)) return false;
  return display(l.planes(data));
}

bool ZQPaneCpuView::display(const platform::ui::YuvPlanes &planes, ZQPanePlaneRoom room) {
  const ZQYuv420pLayout l = ZQYuv420pLayout::of(planes.width, planes.height);
  if (!l.valid() || !planes.y || !planes.u || !planes.v) return false;
  const QRect before = target();
  layout_ = l;
  // Scaled straight from the planes where the scaler may read its padding
  // past their ends and, at even sides, no chroma row past the last.
  const auto luma = static_cast<size_t>(l.uOffset);
  const auto chroma = static_cast<size_t>(l.vOffset - l.uOffset);
  const bool roomy = room.y >= luma + kCpuViewPadding && room.u >= chroma + kCpuViewPadding &&
                     room.v >= chroma + kCpuViewPadding;
  const QSize size = drawnSize();
  bool scaledStraight = false;
  if (roomy && (l.width & 1) == 0 && (l.height & 1) == 0 && isVisible() && !size.isEmpty() &&
      cpuViewSource(l, zoom_).size() != size && prepare(size, true) && scaler_) {
    const Yuv yuv = sourceOf(planes.y, planes.u, planes.v);
    const ZQPaneScaledPicture::Planes scaled = scaledPlanes(size);
    sws_scale(scaler_, yuv.planes, yuv.strides, 0, cpuViewSource(l, zoom_).height(), scaled.plane,
              scaled.stride);
    scaledStraight = true;
  }
  if (scaledStraight) {
    frameHeld_ = false;
    scaledStale_ = false;
    frame_.clear();
  } else {
    const auto frameSize = static_cast<size_t>(l.frameSize);
    // Past the frame, a row of neutral chroma: the conversion reads whole
    // chroma rows, one more than the frame holds at an odd height, and
    // its padding past the last rows.
    frame_.resize(frameSize + static_cast<size_t>(l.width) + kCpuViewPadding);
    l.copy(planes, frame_.data());
    std::fill(frame_.begin() + static_cast<std::ptrdiff_t>(frameSize), frame_.end(), uint8_t{128});
    frameHeld_ = true;
    scaledStale_ = true;
  }
  return pictureTaken(before);
}

QSize ZQPaneCpuView::scaledSizeFor(int64_t width, int64_t height) const {
  const ZQYuv420pLayout l = ZQYuv420pLayout::of(width, height);
  if (!l.valid() || (l.width & 1) != 0 || (l.height & 1) != 0 || !isVisible() || zoom_.size < 1)
    return {};
  const QRect picture = targetOf(l);
  if (picture.isEmpty()) return {};
  const qreal ratio = devicePixelRatioF();
  const QSize size(static_cast<int>(std::lround(picture.width() * ratio)),
                   static_cast<int>(std::lround(picture.height() * ratio)));
  if (size == QSize(l.width, l.height)) return {};
  return size;
}

bool ZQPaneCpuView::display(ZQPaneScaledPicture &picture) {
  const QSize size(picture.width, picture.height);
  if (!picture.fresh || size.isEmpty() ||
      scaledSizeFor(picture.sourceWidth, picture.sourceHeight) != size ||
      picture.bytes.size() != ZQPaneScaledPicture::bytesFor(picture.width, picture.height))
    return false;
  const QRect before = target();
  const ZQYuv420pLayout was = layout_;
  layout_ = ZQYuv420pLayout::of(picture.sourceWidth, picture.sourceHeight);
  // The scaler, the converter and the scaled picture's buffer for this
  // size, as if the view scaled the picture itself; then the buffers trade.
  if (!prepare(size, true) || !scaler_ || scaled_.size() != picture.bytes.size()) {
    layout_ = was;
    return false;
  }
  scaled_.swap(picture.bytes);
  picture.fresh = false;
  frameHeld_ = false;
  scaledStale_ = false;
  frame_.clear();
  return pictureTaken(before);
}

ZQPaneScaledPicture::Planes ZQPaneCpuView::scaledPlanes(QSize size) {
  return ZQPaneScaledPicture::planesIn(scaled_.data(), size.width(), size.height());
}

bool ZQPaneCpuView::pictureTaken(QRect before) {
  ++displayCount_;
  stale_ = true;
  if (direct_) directTaken_ = direct_->presented();
  // A picture where the last one was repaints only itself: the margin and
  // the bars stay, and so does whatever lies over the view outside it.
  const QRect now = target();
  if (!now.isEmpty() && now == before) {
    update(now);
  } else {
    dropDirect();
    update();
  }
  return true;
}

QSize ZQPaneCpuView::drawnSize() const {
  const QRect picture = target();
  if (picture.isEmpty()) return {};
  const qreal ratio = devicePixelRatioF();
  return QSize(static_cast<int>(std::lround(picture.width() * ratio)),
               static_cast<int>(std::lround(picture.height() * ratio)));
}

QRect ZQPaneCpuView::targetOf(const ZQYuv420pLayout &layout) const {
  const QRect area = cpuViewArea(rect());
  if (area.isEmpty() || !layout.valid()) return {};
  const ZQPaneRect r =
      zqPaneLetterbox(area.width(), area.height(), layout.width, layout.height, sampleAspect_);
  if (r.empty()) return {};
  return QRect(area.x() + r.x, area.y() + r.y, r.width, r.height);
}

void ZQPaneCpuView::setSampleAspect(ZQSampleAspect sar) {
  if (sar == sampleAspect_) return;
  dropDirect();
  sampleAspect_ = sar;
  update();
}

void ZQPaneCpuView::setPictureColor(platform::YuvColor color) {
  if (color == color_) return;
  dropDirect();
  color_ = color;
  stale_ = true;
  scaledStale_ = true;
  update();
}

void ZQPaneCpuView::setBarColour(QColor colour) {
  if (colour == barColour_) return;
  barColour_ = colour;
  update();
}

void ZQPaneCpuView::scaleWithScaleRatio(float ratio, float x, float y) {
  const ZQPaneZoomWindow zoom = zqPaneZoomWindow(ratio, x, y);
  if (zoom == zoom_) return;
  dropDirect();
  zoom_ = zoom;
  stale_ = true;
  scaledStale_ = true;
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

void ZQPaneCpuView::paintEvent(QPaintEvent *event) {
  ++paints_;
  QPainter painter(this);
  draw(painter, devicePixelRatioF(), event->rect());
  if (!direct_) return;
  // A picture put into the window since the view took its own: Qt's
  // flush must not lay an older one over it.
  const QRect picture = target();
  if (!picture.isEmpty())
    direct_->drawLatest(painter, picture.topLeft(), drawnSize(), directTaken_);
  // What lies over the picture settles once this paint is flushed: the
  // plan is made then.
  if (directPane_ && directAt_.isNull() && !directArming_) {
    directArming_ = true;
    QTimer::singleShot(0, this, [this] { armDirect(); });
  }
}

void ZQPaneCpuView::draw(QPainter &painter, qreal pixelRatio, QRect dirty) {
  const QRect area = cpuViewArea(rect());
  const QRect picture = target();
  // The margin and the bars only where the paint reaches past the picture.
  if (dirty.isNull() || !picture.contains(dirty)) {
    painter.fillRect(rect(), Qt::black);
    if (picture.isEmpty()) return;
    if (picture != area) painter.fillRect(area, barColour_);
  }
  // A new picture painted on the window goes straight there; a paint of
  // the same picture again copies what the view kept.
  if (!dirty.isNull() && stale_ && drawStraight(painter, pixelRatio, picture)) return;
  QImage &image = converted(QSize(static_cast<int>(std::lround(picture.width() * pixelRatio)),
                                  static_cast<int>(std::lround(picture.height() * pixelRatio))));
  if (image.isNull()) {
    if (!frameHeld_) drawKept(painter, picture);
    return;
  }
  image.setDevicePixelRatio(pixelRatio);
  painter.drawImage(picture.topLeft(), image);
}

void ZQPaneCpuView::drawKept(QPainter &painter, QRect picture) {
  const QSize kept = scalerKey_.target;
  if (!converter_ || kept.isEmpty() || scaled_.empty()) return;
  const ZQPaneScaledPicture::Planes planes = scaledPlanes(kept);
  uint8_t *out[1] = {reinterpret_cast<uint8_t *>(pixels_.data())};
  const int outStrides[1] = {ZQPaneScaledPicture::stride(kept.width()) * 4};
  sws_scale(converter_, planes.plane, planes.stride, 0, ZQPaneScaledPicture::rows(kept.height()),
            out, outStrides);
  ++conversions_;
  imageOverPixels(kept);
  painter.drawImage(QRectF(picture), image_);
  // Converted again at the drawn size by the next picture.
  stale_ = true;
}

void ZQPaneCpuView::imageOverPixels(QSize size) {
  const int paddedWidth = ZQPaneScaledPicture::stride(size.width());
  image_ = QImage(reinterpret_cast<uchar *>(pixels_.data()), size.width(), size.height(),
                  static_cast<qsizetype>(paddedWidth) * 4, QImage::Format_RGB32);
}

bool ZQPaneCpuView::drawStraight(QPainter &painter, qreal pixelRatio, QRect picture) {
  // Whole device pixels only, and an even height: the conversion writes
  // rows in pairs.
  if (pixelRatio != 1 || picture.isEmpty() || (picture.height() & 1) != 0) return false;
  QPaintEngine *engine = painter.paintEngine();
  if (!engine || engine->type() != QPaintEngine::Raster || painter.hasClipping()) return false;
  QPaintDevice *device = engine->paintDevice();
  if (!device || device->devType() != QInternal::Image) return false;
  auto *image = static_cast<QImage *>(device);
  if (image->format() != QImage::Format_RGB32 &&
      image->format() != QImage::Format_ARGB32_Premultiplied)
    return false;
  const QTransform t = painter.deviceTransform();
  if (t.type() > QTransform::TxTranslate || t.dx() != std::floor(t.dx()) ||
      t.dy() != std::floor(t.dy()))
    return false;
  const QRect at = picture.translated(static_cast<int>(t.dx()), static_cast<int>(t.dy()));
  if (!image->rect().contains(at)) return false;
  // Only where this paint reaches: a widget over the picture that is not
  // painted again keeps its pixels.
  const QRegion reach = engine->systemClip();
  if (!reach.isEmpty() && !(QRegion(at) - reach).isEmpty()) return false;
  const QSize size = picture.size();
  if (!prepare(size, frameHeld_)) return false;
  const int w = size.width(), h = size.height();
  // The whole runs of 16 straight; libswscale writes nothing past them.
  const int body = w & ~15;
  const auto colour = scalerKey_.color;
  if (body > 0 && !body_) body_ = zqPaneCpuConverter(body, h, colour);
  if (body < w && !edge_) edge_ = zqPaneCpuConverter(16, h, colour);
  if ((body > 0 && !body_) || (body < w && !edge_)) return false;
  const Yuv yuv = scaledPicture();
  const auto stride = static_cast<int>(image->bytesPerLine());
  // Not bits(): that would detach the image from the one being painted.
  uint8_t *first =
      const_cast<uint8_t *>(image->constBits()) + int64_t{at.y()} * stride + int64_t{at.x()} * 4;
  if (body > 0) {
    uint8_t *out[1] = {first};
    const int outStrides[1] = {stride};
    sws_scale(body_, yuv.planes, yuv.strides, 0, h, out, outStrides);
  }
  if (body < w) {
    // The last columns: a run of 16 from the planes' padding, of which
    // only the picture's part is copied.
    edgePixels_.resize(static_cast<size_t>(16) * h + kCpuViewPadding / 4);
    const uint8_t *planes[3] = {yuv.planes[0] + body, yuv.planes[1] + body / 2,
                                yuv.planes[2] + body / 2};
    uint8_t *out[1] = {reinterpret_cast<uint8_t *>(edgePixels_.data())};
    const int outStrides[1] = {16 * 4};
    sws_scale(edge_, planes, yuv.strides, 0, h, out, outStrides);
    const size_t bytes = static_cast<size_t>(w - body) * 4;
    for (int row = 0; row < h; ++row)
      std::memcpy(first + int64_t{row} * stride + int64_t{body} * 4,
                  edgePixels_.data() + static_cast<size_t>(row) * 16, bytes);
  }
  ++conversions_;
  ++straightConversions_;
  return true;
}

void ZQPaneCpuView::freeScalers() {
  for (SwsContext **c : {&scaler_, &converter_, &body_, &edge_}) {
    sws_freeContext(*c);
    *c = nullptr;
  }
}

bool ZQPaneCpuView::prepare(QSize size, bool sourceAtHand) {
  if (size.isEmpty() || !layout_.valid()) return false;
  const QRect source = cpuViewSource(layout_, zoom_);
  // A picture drawn at its own size goes straight to the conversion, which
  // reads its padding from what follows in the frame (never shown).
  const bool scales = source.size() != size;
  const ScalerKey key{source.size(), size, scales, color_.resolved(layout_.height)};
  if (converter_ && key == scalerKey_) {
    // The image must still be over `pixels_` (a copy of it that detached
    // would keep the old picture).
    if (image_.isNull() || image_.constBits() != reinterpret_cast<const uchar *>(pixels_.data())) {
      imageOverPixels(size);
      stale_ = true;
    }
    return true;
  }
  if (!sourceAtHand) {
    // Only the scaled picture is kept: a new colour converts it anew, a
    // new size or zoom waits for the next picture.
    if (!converter_ || key.source != scalerKey_.source || key.target != scalerKey_.target ||
        key.scales != scalerKey_.scales)
      return false;
    const QSize padded = paddedOf(size);
    for (SwsContext **c : {&converter_, &body_, &edge_}) {
      sws_freeContext(*c);
      *c = nullptr;
    }
    converter_ = zqPaneCpuConverter(padded.width(), padded.height(), key.color);
    scalerKey_.color = key.color;
    stale_ = true;
    if (!converter_) return false;
    imageOverPixels(size);
    return true;
  }
  freeScalers();
  scalerKey_ = {};
  stale_ = true;
  scaledStale_ = true;
  // libswscale's YUV to RGB conversion is fast for an even height, and
  // its vector loop converts whole runs of 8 pixels (short of the stride,
  // the last run is left out): the conversion into the view's image works
  // on the width rounded up to 16 and the height to even; the image shows
  // only `size` of it.
  const QSize padded = paddedOf(size);
  // Bilinear, which averages what it shrinks; the scaling stays in YUV
  // and the colour conversion after it is libswscale's unscaled one.
  if (scales)
    scaler_ =
        sws_getContext(source.width(), source.height(), AV_PIX_FMT_YUV420P, size.width(),
                       size.height(), AV_PIX_FMT_YUV420P, SWS_BILINEAR, nullptr, nullptr, nullptr);
  if (!scales || scaler_)
    converter_ = zqPaneCpuConverter(padded.width(), padded.height(), key.color);
  if (!converter_) {
    freeScalers();
    image_ = QImage();
    return false;
  }
  scalerKey_ = key;
  // The scaled picture's planes at the padded size; what lies past
  // `size` is converted, never shown.
  // (A pane's picture kept scaled lies the same way: the two trade.)
  const size_t luma = static_cast<size_t>(padded.width()) * padded.height();
  scaled_.assign(ZQPaneScaledPicture::bytesFor(size.width(), size.height()), 0);
  // The image over the converted pixels, made once for the size.
  pixels_.assign(luma + kCpuViewPadding / 4, 0);
  imageOverPixels(size);
  return true;
}

ZQPaneCpuView::Yuv ZQPaneCpuView::sourceOf(const uint8_t *y, const uint8_t *u,
                                           const uint8_t *v) const {
  const ZQYuv420pLayout &l = layout_;
  const QRect source = cpuViewSource(l, zoom_);
  const int cx = source.x() / 2, cy = source.y() / 2;
  Yuv yuv;
  yuv.planes[0] = y + int64_t{source.y()} * l.width + source.x();
  yuv.planes[1] = u + int64_t{cy} * l.chromaWidth + cx;
  yuv.planes[2] = v + int64_t{cy} * l.chromaWidth + cx;
  yuv.strides[0] = l.width;
  yuv.strides[1] = l.chromaWidth;
  yuv.strides[2] = l.chromaWidth;
  return yuv;
}

ZQPaneCpuView::Yuv ZQPaneCpuView::scaledPicture() {
  const ZQYuv420pLayout &l = layout_;
  const QRect source = cpuViewSource(l, zoom_);
  Yuv yuv;
  if (frameHeld_) {
    const uint8_t *base = frame_.data();
    yuv = sourceOf(base, base + l.uOffset, base + l.vOffset);
  }
  if (!scaler_) return yuv;
  const ZQPaneScaledPicture::Planes scaled = scaledPlanes(scalerKey_.target);
  if (scaledStale_ && frameHeld_) {
    sws_scale(scaler_, yuv.planes, yuv.strides, 0, source.height(), scaled.plane, scaled.stride);
    scaledStale_ = false;
  }
  Yuv out;
  for (int i = 0; i < 3; ++i) {
    out.planes[i] = scaled.plane[i];
    out.strides[i] = scaled.stride[i];
  }
  return out;
}

QImage &ZQPaneCpuView::converted(QSize size) {
  if (!stale_ && image_.size() == size &&
      image_.constBits() == reinterpret_cast<const uchar *>(pixels_.data()))
    return image_;
  stale_ = true;
  if (!prepare(size, frameHeld_)) {
    image_ = QImage();
    return image_;
  }
  const Yuv yuv = scaledPicture();
  const QSize padded = paddedOf(size);
  uint8_t *out[1] = {reinterpret_cast<uint8_t *>(pixels_.data())};
  const int outStrides[1] = {padded.width() * 4};
  sws_scale(converter_, yuv.planes, yuv.strides, 0, padded.height(), out, outStrides);
  ++conversions_;
  stale_ = false;
  return image_;
}
