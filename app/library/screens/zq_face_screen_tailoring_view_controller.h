#pragma once
// The face crop screen: the photo full screen behind a 3:4 window, dimmed
// outside it, between a black bar with the close button and a black bar
// with cancel and confirm. Dragging moves the photo and the wheel (or a
// pinch) zooms it, within the limits of the crop geometry; confirming cuts
// the window's part of the photo, reduces it to at most 1080 pixels on its
// longer side, compresses it to JPEG under 51,200 bytes and hands the data
// to the photo handler. The screen stays; the handler decides what follows.

#include <QImage>
#include <QPainterPath>
#include <QPointer>
#include <QPushButton>
#include <optional>

#include "app/kit/screens/zq_base_view_controller.h"
#include "app/library/screens/zq_face_photo_flow.h"
#include "app/library/zq_face_crop_geometry.h"
#include "app/library/zq_face_crop_layout.h"

class QVariantAnimation;

class ZQFaceScreenTailoringViewController : public ZQBaseViewController {
  Q_OBJECT

 public:
  // `image` upright; `limitScaleRatio` the largest zoom over the fitted size.
  ZQFaceScreenTailoringViewController(const QImage &image, int limitScaleRatio,
                                      QWidget *parent = nullptr);
  ~ZQFaceScreenTailoringViewController() override;

  void setPhotoImageBlock(ZQFacePhotoHandler block) { photoImageBlock = std::move(block); }

  QImage originalImage;
  double limitRatio;
  ZQFacePhotoHandler photoImageBlock;

  QWidget *showImgView = nullptr;
  QWidget *shadowView = nullptr;
  QWidget *screenshots = nullptr;
  QWidget *navigationItemView = nullptr;
  QPushButton *backButton = nullptr;
  QWidget *bottomToolBars = nullptr;
  QPushButton *cancelButton = nullptr;
  QPushButton *sureButton = nullptr;

  const ZQFaceCropGeometry &geometry() const { return geometry_; }
  const ZQFaceCropLayout &layout() const { return layout_; }
  // The dimmed region of shadowView: everything but the window.
  const QPainterPath &overlayPath() const { return overlay_; }
  bool statusBarHidden() const { return statusBarHidden_; }

  // The layout of the current orientation, a new fit and a new dimming.
  void resetView();
  // One event of a pinch (the recognizer's scale; answers the scale the
  // recognizer keeps) and of a pan (its translation since the last event).
  double pinchView(ZQGestureState state, double scale);
  void panView(ZQGestureState state, double tx, double ty);
  // The photo's pixels under the window, from the last corrected frame.
  QImage getSubImage() const;

  void backToControllerClick();
  void cancelButtonClick();
  void sureButtonClick();

 protected:
  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewWillDisappear(bool animated) override;
  void viewDidLayoutSubviews() override;
  void mousePressEvent(QMouseEvent *event) override;
  void mouseMoveEvent(QMouseEvent *event) override;
  void mouseReleaseEvent(QMouseEvent *event) override;
  void wheelEvent(QWheelEvent *event) override;
  bool event(QEvent *event) override;

 private:
  void initSubView();
  void resetFrame();
  void resetLandFrame();
  void placeViews();
  void overlayClipping();
  void showFrame(const ZQCropRect &frame);
  void settle();
  void animateTo(const ZQCropRect &target);

  ZQFaceCropGeometry geometry_;
  ZQFaceCropLayout layout_;
  QPainterPath overlay_;
  QPointer<QVariantAnimation> animation_;
  std::optional<ZQCropRect> animationTarget_;
  std::optional<QPointF> dragFrom_;
  QSize laidOutFor_;
  bool statusBarHidden_ = false;
};
