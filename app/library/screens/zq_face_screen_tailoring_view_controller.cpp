/*
 * Shows a photo behind a fixed window and hands the part under the window on as JPEG data. Loading
 * builds the views, then resetView picks the layout for the orientation, places them and builds
 * the dimming. Mouse, wheel and native gesture input goes through panView or pinchView, which ask
 * geometry_ for the new frame, show it and spring back if the step wants an animation. geometry_
 * owns the frame and the views follow it, so a running animation is settled before the next
 * gesture. Confirming cuts from originalImage, not from the picture on screen.
 */
#include "app/library/screens/zq_face_screen_tailoring_view_controller.h"

#include <QMouseEvent>
#include <QNativeGestureEvent>
#include <QPainter>
#include <QVariantAnimation>
#include <QWheelEvent>
#include <cstring>

#include "app/kit/screens/zq_base_navigation_controller.h"
#include "app/kit/screens/zq_kit_colors.h"
#include "app/kit/screens/zq_kit_pictures.h"
#include "app/kit/screens/zq_kit_style.h"
#include "app/library/zq_face_picture.h"
#include "platform/ui/animations.h"
#include "platform/ui/screen_metrics.h"

namespace {

QRect cropPixels(const ZQCropRect &r) {
  return QRectF(r.x, r.y, r.width, r.height).toAlignedRect();
}

// Rounds position and size separately, so a view keeps its size wherever it stands: a width of
// 100.4 becomes 100 whether x is 10.4 or 10.6.
QRect cropPoints(const ZQCropRect &r) {
  return QRect(qRound(r.x), qRound(r.y), qRound(r.width), qRound(r.height));
}

// Shows the photo stretched to its frame; never redrawn into a new picture
// while the user moves it, only painted at the frame's size.
class ZQFaceCropPhotoView : public QWidget {
 public:
  // The shown copy fits inside 2048 by 2048 with its proportions kept: a 4000 by 3000 photo is
  // painted from 2048 by 1536 pixels. A smaller photo is not enlarged.
  ZQFaceCropPhotoView(const QImage &photo, QWidget *parent) : QWidget(parent) {
    // A copy near the screen's size keeps painting cheap; the cut reads
    // the original.
    const QImage shown =
        photo.width() > 2048 || photo.height() > 2048
            ? photo.scaled(2048, 2048, Qt::KeepAspectRatio, Qt::SmoothTransformation)
            : photo;
    picture_ = QPixmap::fromImage(shown);
    // Presses fall through to the controller, which handles the drag. The shade and the outline
    // lie over the photo and need the same.
    setAttribute(Qt::WA_TransparentForMouseEvents);
  }

 protected:
  void paintEvent(QPaintEvent *) override {
    QPainter p(this);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawPixmap(rect(), picture_);
  }

 private:
  QPixmap picture_;
};

// Half-transparent black over the region its owner gives.
class ZQFaceCropShadeView : public QWidget {
 public:
  explicit ZQFaceCropShadeView(QWidget *parent) : QWidget(parent) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
  }
  // In this widget's own coordinates. Setting it repaints nothing, so the owner calls update()
  // afterwards.
  QPainterPath region;

 protected:
  void paintEvent(QPaintEvent *) override {
    QPainter p(this);
    // One fill for the whole path keeps the tone even; filling its overlapping rectangles one by
    // one would darken the corners twice.
    p.fillPath(region, ZQKitStyle::colour(ZQKitPalette::kBlack, 128));
  }
};

// The window's outline: a 1-point white border.
class ZQFaceCropOutlineView : public QWidget {
 public:
  explicit ZQFaceCropOutlineView(QWidget *parent) : QWidget(parent) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
  }

 protected:
  void paintEvent(QPaintEvent *) override {
    QPainter p(this);
    p.setPen(QPen(Qt::white, 1));
    // The pen also draws on the far edge, so a rectangle of the full size would lose its right and
    // bottom lines. At 300 by 400 the lines lie at 0 and 299 across, 0 and 399 down.
    p.drawRect(rect().adjusted(0, 0, -1, -1));
  }
};

class ZQFaceCropBar : public QWidget {
 public:
  explicit ZQFaceCropBar(QWidget *parent) : QWidget(parent) {}

 protected:
  void paintEvent(QPaintEvent *) override { QPainter(this).fillRect(rect(), Qt::black); }
};

// The theme's picture, else one drawn here so that a button never shows
// nothing on a theme without it.
QPixmap faceCropButtonPicture(const char *name) {
  QPixmap picture = themeImageWithName(QString::fromUtf8(name));
  if (!picture.isNull()) return picture;
  // The close glyph is drawn 60 pixels square, the others 176. A name that is neither close nor
  // confirm gets the back glyph.
  const bool close = std::strcmp(name, "btn_close") == 0;
  const int side = close ? 60 : 176;
  const ZQKitIcon glyph = close                                ? ZQKitIcon::kCropClose
                          : std::strcmp(name, "人脸确定") == 0 ? ZQKitIcon::kCropConfirm
                                                               : ZQKitIcon::kCropBack;
  return ZQKitPictures::icon(glyph, QSize(side, side), Qt::white);
}

QPushButton *faceCropButton(const char *name, const char *objectName, QWidget *parent) {
  auto *button = new QPushButton(parent);
  button->setObjectName(objectName);
  button->setFlat(true);
  zqSetRole(button, "plainButton");
  button->setIcon(QIcon(faceCropButtonPicture(name)));
  return button;
}

platform::Bitmap faceCropBitmap(const QImage &image) {
  const QImage rgba = image.convertToFormat(QImage::Format_RGBA8888);
  auto bitmap = platform::Bitmap::make(rgba.width(), rgba.height());
  if (!bitmap) return {};
  // Copied row by row, since the two images may pad their rows differently; the pixels take up
  // width times 4 bytes of a row.
  for (int y = 0; y < rgba.height(); ++y)
    std::memcpy(bitmap->row(y), rgba.constScanLine(y), static_cast<size_t>(rgba.width()) * 4);
  return std::move(*bitmap);
}

bool landscapeNow(const QWidget *widget) {
  return platform::ui::ScreenMetrics::isLandscape(
      platform::ui::ScreenMetrics::statusBarOrientation(widget));
}

}  // namespace

// Keeps the photo at full size for the final cut and gives the geometry its size in pixels. The
// window is not known yet; placeViews supplies it through setCropFrame.
ZQFaceScreenTailoringViewController::ZQFaceScreenTailoringViewController(const QImage &image,
                                                                         int limitScaleRatio,
                                                                         QWidget *parent)
    : ZQBaseViewController(parent),
      originalImage(image),
      limitRatio(static_cast<double>(limitScaleRatio)),
      geometry_(image.width(), image.height(), static_cast<double>(limitScaleRatio)) {}

ZQFaceScreenTailoringViewController::~ZQFaceScreenTailoringViewController() {
  // Stopped first, because its valueChanged handler moves showImgView, which is about to be
  // deleted.
  if (animation_) animation_->stop();
  // The picture view goes first: it holds the largest copy of the photo.
  delete showImgView;
  showImgView = nullptr;
}

void ZQFaceScreenTailoringViewController::viewDidLoad() {
  ZQBaseViewController::viewDidLoad();
  initSubView();
  // Has to follow initSubView: resetView returns at once while showImgView is null.
  resetView();
}

void ZQFaceScreenTailoringViewController::initSubView() {
  setAutoFillBackground(true);
  QPalette palette = this->palette();
  palette.setColor(QPalette::Window, Qt::black);
  setPalette(palette);
  // Made back to front: the photo, the dimming, the outline, the two bars.
  showImgView = new ZQFaceCropPhotoView(originalImage, this);
  shadowView = new ZQFaceCropShadeView(this);
  screenshots = new ZQFaceCropOutlineView(this);
  navigationItemView = new ZQFaceCropBar(this);
  // The buttons are children of their bars, so their frames in the layout count from the bar's
  // corner, not the screen's.
  backButton = faceCropButton("btn_close", "backButton", navigationItemView);
  bottomToolBars = new ZQFaceCropBar(this);
  cancelButton = faceCropButton("人脸返回", "cancelButton", bottomToolBars);
  sureButton = faceCropButton("人脸确定", "sureButton", bottomToolBars);
  connect(backButton, &QPushButton::clicked, this, [this] { backToControllerClick(); });
  connect(cancelButton, &QPushButton::clicked, this, [this] { cancelButtonClick(); });
  connect(sureButton, &QPushButton::clicked, this, [this] { sureButtonClick(); });
}

void ZQFaceScreenTailoringViewController::viewWillAppear(bool animated) {
  ZQBaseViewController::viewWillAppear(animated);
  statusBarHidden_ = true;
}

void ZQFaceScreenTailoringViewController::viewWillDisappear(bool animated) {
  ZQBaseViewController::viewWillDisappear(animated);
  statusBarHidden_ = false;
}

void ZQFaceScreenTailoringViewController::viewDidLayoutSubviews() {
  ZQBaseViewController::viewDidLayoutSubviews();
  // A new size is a rotation: hide the status bar again and lay out anew.
  if (showImgView && size() != laidOutFor_) {
    statusBarHidden_ = true;
    // Not done for an unchanged size, because a reset fits the photo anew and would discard the
    // user's zoom and position.
    resetView();
  }
}

void ZQFaceScreenTailoringViewController::resetView() {
  if (!showImgView) return;
  laidOutFor_ = size();
  if (landscapeNow(this))
    resetLandFrame();
  else
    resetFrame();
  overlayClipping();
}

namespace {

ZQFaceCropScreenClass faceCropScreenClass() {
  std::optional<std::pair<int, int>> mode;
  if (auto size = platform::ui::ScreenMetrics::modePixelSize())
    mode = std::pair{size->width(), size->height()};
  return ZQFaceCropLayout::screenClass(mode);
}

}  // namespace

void ZQFaceScreenTailoringViewController::resetFrame() {
  layout_ = ZQFaceCropLayout::portrait(width(), height(), faceCropScreenClass());
  placeViews();
}

void ZQFaceScreenTailoringViewController::resetLandFrame() {
  // The longer side goes in as the width whatever the widget reports, so a size of 390 by 844
  // still gives a layout for 844 by 390.
  layout_ = ZQFaceCropLayout::landscape(std::max(width(), height()), std::min(width(), height()),
                                        faceCropScreenClass());
  placeViews();
}

void ZQFaceScreenTailoringViewController::placeViews() {
  // The animation, its target and a drag in progress belong to the old window, so they are dropped
  // before the geometry gets the new one. A drag cut off here has no effect until the next press.
  if (animation_) animation_->stop();
  animationTarget_.reset();
  dragFrom_.reset();
  geometry_.setCropFrame(layout_.cropFrame);
  showFrame(geometry_.displayedFrame());
  navigationItemView->setGeometry(cropPoints(layout_.navigationItemView));
  backButton->setGeometry(cropPoints(layout_.backButton));
  bottomToolBars->setGeometry(cropPoints(layout_.bottomToolBars));
  cancelButton->setGeometry(cropPoints(layout_.cancelButton));
  sureButton->setGeometry(cropPoints(layout_.sureButton));
  for (QPushButton *b : {backButton, cancelButton, sureButton}) b->setIconSize(b->size());
  shadowView->setGeometry(cropPoints(layout_.shadowView));
  screenshots->setGeometry(cropPoints(layout_.cropFrame));
}

void ZQFaceScreenTailoringViewController::overlayClipping() {
  const ZQCropRect &c = layout_.cropFrame;
  const double sw = layout_.shadowView.width, sh = layout_.shadowView.height;
  QPainterPath path;
  // The rectangles below overlap at the corners. The odd-even rule would leave a corner covered
  // twice clear; the winding rule keeps it filled.
  path.setFillRule(Qt::WindingFill);
  // For a 360 by 640 shade and a window of 300 by 400 at 30, 120, the strips are 0 to 30 and 330
  // to 360 across, 0 to 120 and 520 to 640 down. The window's position is used unchanged inside
  // the shade, which fits a shade that starts at 0, 0.
  path.addRect(QRectF(0, 0, c.x, sh));
  path.addRect(QRectF(c.x + c.width, 0, sw - c.x - c.width, sh));
  path.addRect(QRectF(0, 0, sw, c.y));
  path.addRect(QRectF(0, c.y + c.height, sw, sh - c.y - c.height));
  overlay_ = path;
  static_cast<ZQFaceCropShadeView *>(shadowView)->region = path;
  shadowView->update();
}

void ZQFaceScreenTailoringViewController::showFrame(const ZQCropRect &frame) {
  showImgView->setGeometry(cropPixels(frame));
}

void ZQFaceScreenTailoringViewController::settle() {
  // A gesture during the spring-back starts from where the spring goes.
  if (animation_) {
    // Stopping early does not emit finished, so the target is handed to the geometry here by hand;
    // otherwise the next step would start from the frame before the spring.
    animation_->stop();
    if (animationTarget_) {
      geometry_.finishAnimation(*animationTarget_);
      showFrame(*animationTarget_);
    }
  }
  animationTarget_.reset();
}

// While the animation runs, the geometry still holds the starting frame; it learns the target
// through finishAnimation, on finishing or in settle. The callers settle first, so two springs
// don't run together.
void ZQFaceScreenTailoringViewController::animateTo(const ZQCropRect &target) {
  const ZQCropRect from = geometry_.displayedFrame();
  auto *animation = new QVariantAnimation(this);
  animation->setDuration(platform::ui::Animations::duration(300));
  animation->setStartValue(QRectF(from.x, from.y, from.width, from.height));
  animation->setEndValue(QRectF(target.x, target.y, target.width, target.height));
  connect(animation, &QVariantAnimation::valueChanged, this, [this](const QVariant &v) {
    const QRectF r = v.toRectF();
    showFrame({r.x(), r.y(), r.width(), r.height()});
  });
  connect(animation, &QVariantAnimation::finished, this, [this, target] {
    geometry_.finishAnimation(target);
    showFrame(target);
    animationTarget_.reset();
  });
  // Both members are set before the start, so an animation that ends at once clears the target in
  // its finished handler and leaves no stale one behind.
  animation_ = animation;
  animationTarget_ = target;
  platform::ui::Animations::start(animation);
}

// Before the views exist the scale comes back unchanged. The wheel and native gesture handlers
// ignore the answer, as they pass a fresh factor with each event.
double ZQFaceScreenTailoringViewController::pinchView(ZQGestureState state, double scale) {
  if (!showImgView) return scale;
  settle();
  const ZQFaceCropGeometry::Step step = geometry_.pinch(state, scale);
  showFrame(geometry_.displayedFrame());
  if (step.animates) animateTo(step.animateTo);
  return step.recognizerScale;
}

void ZQFaceScreenTailoringViewController::panView(ZQGestureState state, double tx, double ty) {
  if (!showImgView) return;
  settle();
  const ZQFaceCropGeometry::Step step = geometry_.pan(state, tx, ty, landscapeNow(this));
  showFrame(geometry_.displayedFrame());
  if (step.animates) animateTo(step.animateTo);
}

QImage ZQFaceScreenTailoringViewController::getSubImage() const {
  const ZQCropPixels p = geometry_.getSubImageRect();
  // An empty rectangle has to stop here, because copy() takes a null one as a request for the
  // whole image.
  if (p.width <= 0 || p.height <= 0) return {};
  return originalImage.copy(p.x, p.y, p.width, p.height);
}

void ZQFaceScreenTailoringViewController::sureButtonClick() {
  if (!photoImageBlock) return;
  const QImage cut = getSubImage();
  if (cut.isNull()) return;
  const ZQFacePicture::Result result = ZQFacePicture::finish(faceCropBitmap(cut));
  // Comes last, because the handler may leave this screen: the person form pops back to itself
  // while this call is still running.
  photoImageBlock(std::vector<uint8_t>(result.jpeg.begin(), result.jpeg.end()));
}

void ZQFaceScreenTailoringViewController::cancelButtonClick() {
  if (auto *nav = navigationController()) nav->popViewControllerAnimated(true);
}

void ZQFaceScreenTailoringViewController::backToControllerClick() {
  auto *nav = navigationController();
  if (!nav) return;
  // Pops to the first person form in the stack, past the camera, found by its class or by its
  // identifier. If the stack holds none, the screen stays.
  for (platform::ui::ViewController *screen : nav->viewControllers()) {
    if (screen->inherits("ZQFaceImportDetailViewController") ||
        screen->identifier() == "ZQFaceImportDetailViewController") {
      nav->popToViewController(screen, true);
      return;
    }
  }
}

// ---------------------------------------------------------------- input

void ZQFaceScreenTailoringViewController::mousePressEvent(QMouseEvent *event) {
  if (event->button() != Qt::LeftButton) return ZQBaseViewController::mousePressEvent(event);
  dragFrom_ = event->position();
  panView(ZQGestureState::kBegan, 0, 0);
}

void ZQFaceScreenTailoringViewController::mouseMoveEvent(QMouseEvent *event) {
  if (!dragFrom_) return ZQBaseViewController::mouseMoveEvent(event);
  // Measured from the previous event, not from the press, because panView takes the movement since
  // the last one: positions 100, 108 and 115 give 8 and 7.
  const QPointF d = event->position() - *dragFrom_;
  dragFrom_ = event->position();
  panView(ZQGestureState::kChanged, d.x(), d.y());
}

void ZQFaceScreenTailoringViewController::mouseReleaseEvent(QMouseEvent *event) {
  if (!dragFrom_) return ZQBaseViewController::mouseReleaseEvent(event);
  dragFrom_.reset();
  panView(ZQGestureState::kEnded, 0, 0);
}

void ZQFaceScreenTailoringViewController::wheelEvent(QWheelEvent *event) {
  // One wheel step is a whole small pinch: 10 % larger or smaller.
  const int steps = event->angleDelta().y() / 120;
  if (steps == 0) return;
  // The factors are inverses, so one step in and one step out cancel out as long as no limit
  // intervenes.
  const double scale = steps > 0 ? 1.1 : 1 / 1.1;
  pinchView(ZQGestureState::kBegan, scale);
  // A wheel has no release, so the pinch is closed at once and the geometry can correct the frame
  // in the same event.
  pinchView(ZQGestureState::kEnded, 1);
}

bool ZQFaceScreenTailoringViewController::event(QEvent *event) {
  if (event->type() == QEvent::NativeGesture) {
    auto *gesture = static_cast<QNativeGestureEvent *>(event);
    if (gesture->gestureType() == Qt::ZoomNativeGesture) {
      // The value is the change since the last event, so 0.05 becomes the factor 1.05.
      pinchView(ZQGestureState::kChanged, 1 + gesture->value());
      return true;
    }
    if (gesture->gestureType() == Qt::EndNativeGesture) {
      pinchView(ZQGestureState::kEnded, 1);
      return true;
    }
  }
  return ZQBaseViewController::event(event);
}
