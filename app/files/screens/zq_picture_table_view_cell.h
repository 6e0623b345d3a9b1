#pragma once
// One page of the picture viewer: the picture fitted to the page and
// zoomable up to 5× (double tap around the tapped point, the wheel, a drag
// when zoomed), with the taps told to its delegate.

#include <QPixmap>
#include <QWidget>
#include <functional>

#include "app/files/zq_files_manager_model.h"

class ZQPictureTableViewCellDelegate {
 public:
  virtual ~ZQPictureTableViewCellDelegate() = default;
  virtual void singleTapCell() = 0;
  virtual void doubleTapCell() = 0;
};

// One page: the picture fitted to the screen, zoomable.
class ZQPictureTableViewCell : public QWidget {
 public:
  static constexpr double kMaximumZoomScale = 5.0;
  explicit ZQPictureTableViewCell(QWidget *parent = nullptr);

  ZQFileRef fileBean;
  ZQPictureTableViewCellDelegate *delegate = nullptr;
  bool isLandascreen = false;
  // Told when a double tap arrives, before it acts.
  std::function<void()> doubleTapBegan;

  void setCellWithBean(const ZQFileRef &bean, bool isLandScreen);
  // The fitted picture's rectangle at scale 1, centred in the page.
  QRectF pictureFrame() const;
  double zoomScale() const { return zoomScale_; }
  // The page point shown at the page's centre.
  QPointF zoomCenter() const { return center_; }
  bool hasPicture() const;
  // Double tap at `p` (page coordinates): back to 1× when zoomed (telling
  // the delegate in portrait), else 5× around the point.
  void doubleTap(QPointF p);
  void singleTap();
  void setZoomScale(double scale, QPointF center);

 protected:
  void paintEvent(QPaintEvent *event) override;
  void mouseDoubleClickEvent(QMouseEvent *event) override;
  void mousePressEvent(QMouseEvent *event) override;
  void mouseMoveEvent(QMouseEvent *event) override;
  void wheelEvent(QWheelEvent *event) override;

 private:
  void clampCenter();
  void loadPicture() const;
  mutable QPixmap picture_;
  mutable bool loaded_ = false;
  double zoomScale_ = 1.0;
  QPointF center_;
  QPointF dragFrom_;
};
