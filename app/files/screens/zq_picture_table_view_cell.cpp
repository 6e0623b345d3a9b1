#include "app/files/screens/zq_picture_table_view_cell.h"

#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>
#include <algorithm>

#include "app/files/screens/zq_files_manager_layout.h"

ZQPictureTableViewCell::ZQPictureTableViewCell(QWidget *parent) : QWidget(parent) {
  setObjectName("ZQPictureTableViewCell");
  setAttribute(Qt::WA_OpaquePaintEvent, false);
}

void ZQPictureTableViewCell::setCellWithBean(const ZQFileRef &bean, bool isLandScreen) {
  if (bean == fileBean && isLandScreen == isLandascreen && loaded_) {
    clampCenter();
    return;
  }
  fileBean = bean;
  isLandascreen = isLandScreen;
  picture_ = QPixmap();
  loaded_ = false;
  zoomScale_ = 1.0;
  center_ = QPointF(width() / 2.0, height() / 2.0);
  update();
}

void ZQPictureTableViewCell::loadPicture() const {
  if (loaded_) return;
  loaded_ = true;
  // Read when first drawn or measured; a file that cannot be read leaves the
  // page empty.
  if (fileBean && !fileBean->path.empty()) picture_.load(QString::fromStdString(fileBean->path));
}

bool ZQPictureTableViewCell::hasPicture() const {
  loadPicture();
  return !picture_.isNull();
}

QRectF ZQPictureTableViewCell::pictureFrame() const {
  loadPicture();
  if (picture_.isNull()) return {};
  const bool hnvr = fileBean && fileBean->fileName.find("_hnvr") != std::string::npos;
  const auto [w, h] = zqFitPicture(picture_.width(), picture_.height(), width(), height(), hnvr);
  return QRectF((width() - w) / 2.0, (height() - h) / 2.0, w, h);
}

void ZQPictureTableViewCell::setZoomScale(double scale, QPointF center) {
  zoomScale_ = std::clamp(scale, 1.0, kMaximumZoomScale);
  center_ = center;
  clampCenter();
  update();
}

void ZQPictureTableViewCell::clampCenter() {
  // Zoomed, the picture never leaves an empty edge where it could fill it;
  // smaller than the page it stays centred.
  const QRectF f = pictureFrame();
  const double halfW = width() / 2.0 / zoomScale_, halfH = height() / 2.0 / zoomScale_;
  auto clampAxis = [](double c, double lo, double hi, double half, double mid) {
    if (hi - lo <= 2 * half) return mid;
    return std::clamp(c, lo + half, hi - half);
  };
  center_.setX(clampAxis(center_.x(), f.left(), f.right(), halfW, width() / 2.0));
  center_.setY(clampAxis(center_.y(), f.top(), f.bottom(), halfH, height() / 2.0));
}

void ZQPictureTableViewCell::doubleTap(QPointF p) {
  if (zoomScale_ > 1.0) {
    setZoomScale(1.0, QPointF(width() / 2.0, height() / 2.0));
    if (delegate && !isLandascreen) delegate->doubleTapCell();
    return;
  }
  // The rectangle of 1/5 of the page around the point fills the page.
  setZoomScale(kMaximumZoomScale, p);
}

void ZQPictureTableViewCell::singleTap() {
  if (delegate) delegate->singleTapCell();
}

void ZQPictureTableViewCell::paintEvent(QPaintEvent *) {
  if (!hasPicture()) return;
  if (zoomScale_ <= 1.0) center_ = QPointF(width() / 2.0, height() / 2.0);
  QPainter p(this);
  p.setRenderHint(QPainter::SmoothPixmapTransform);
  p.translate(width() / 2.0, height() / 2.0);
  p.scale(zoomScale_, zoomScale_);
  p.translate(-center_);
  p.drawPixmap(pictureFrame(), picture_, QRectF(picture_.rect()));
}

void ZQPictureTableViewCell::mouseDoubleClickEvent(QMouseEvent *event) {
  // Page points under the tap, through the current zoom.
  const QPointF at =
      center_ + (event->position() - QPointF(width() / 2.0, height() / 2.0)) / zoomScale_;
  // The first tap of the pair was no single tap.
  if (doubleTapBegan) doubleTapBegan();
  doubleTap(at);
  event->accept();
}

void ZQPictureTableViewCell::mousePressEvent(QMouseEvent *event) {
  // Unzoomed, a drag belongs to the pager.
  if (zoomScale_ <= 1.0) {
    event->ignore();
    return;
  }
  dragFrom_ = event->position();
  event->accept();
}

void ZQPictureTableViewCell::mouseMoveEvent(QMouseEvent *event) {
  if (zoomScale_ <= 1.0) {
    event->ignore();
    return;
  }
  center_ -= (event->position() - dragFrom_) / zoomScale_;
  dragFrom_ = event->position();
  clampCenter();
  update();
}

void ZQPictureTableViewCell::wheelEvent(QWheelEvent *event) {
  const double step = event->angleDelta().y() > 0 ? 1.25 : 0.8;
  const QPointF at =
      center_ + (event->position() - QPointF(width() / 2.0, height() / 2.0)) / zoomScale_;
  setZoomScale(zoomScale_ * step, zoomScale_ * step <= 1.0 ? rect().center() : at);
  event->accept();
}
