#include "app/library/screens/zq_camera_view_controller.h"

#include <QPainter>
#include <QVariantAnimation>
#include <cmath>
#include <mutex>

#include "app/foundation/zq_photo_album.h"
#include "app/kit/screens/zq_kit_colors.h"
#include "app/kit/screens/zq_kit_pictures.h"
#include "app/kit/screens/zq_kit_style.h"
#include "app/kit/screens/zq_kit_text.h"
#include "app/shell/zq_permission_access.h"
#include "platform/foundation/main_queue.h"
#include "platform/ui/animations.h"
#include "platform/ui/navigation_controller.h"
#include "platform/ui/screen_metrics.h"

namespace capture = platform::capture;
using platform::ui::Orientation;
using platform::ui::ScreenMetrics;

namespace {

std::mutex g_cameraScreenMutex;
std::string g_cameraAlbumFolder;
ZQCameraViewController::CropScreenMaker g_cameraCropMaker;

constexpr double kCameraButtonSide = 30;
constexpr double kCameraShutterSide = 77.5;
constexpr double kCameraAlbumSide = 40;

enum class CameraScreenClass { Plain, Notched, Tablet };

CameraScreenClass cameraScreenClass() {
  const auto mode = ScreenMetrics::modePixelSize();
  if (!mode) return CameraScreenClass::Plain;
  const int w = std::min(mode->width(), mode->height()),
            h = std::max(mode->width(), mode->height());
  for (QSize s : {QSize(828, 1792), QSize(1125, 2436), QSize(1242, 2688), QSize(1080, 2340),
                  QSize(1170, 2532), QSize(1284, 2778)})
    if (s == QSize(w, h)) return CameraScreenClass::Notched;
  if (QSize(w, h) == QSize(1668, 2388) || QSize(w, h) == QSize(2048, 2732))
    return CameraScreenClass::Tablet;
  return CameraScreenClass::Plain;
}

// Top and bottom bar heights in portrait, left and right strip widths in
// landscape.
struct CameraBars {
  double top, bottom, left, right;
};

CameraBars cameraBars(CameraScreenClass c) {
  switch (c) {
    case CameraScreenClass::Notched: return {96.7, 154.5, 106.7, 164.5};
    case CameraScreenClass::Tablet: return {82.7, 140.5, 62.7, 120.5};
    case CameraScreenClass::Plain: break;
  }
  return {62.7, 120.5, 62.7, 120.5};
}

QRect cameraRect(double x, double y, double w, double h) { return QRectF(x, y, w, h).toRect(); }

// The theme's picture by name, else the bundle's, else one drawn here in the
// same spirit (white line art; the "选中" ones in the theme blue).
QPixmap cameraPicture(const QString &name, QSize size) {
  for (QPixmap found : {themeImageWithName(name), imageNamed(name)})
    if (!found.isNull()) return found.scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
  const QColor line =
      name.endsWith("选中") ? ZQKitStyle::colour(ZQKitPalette::kScanBlue) : QColor(Qt::white);
  const auto icon = [size](ZQKitIcon glyph, const QColor &ink) {
    return ZQKitPictures::icon(glyph, size, ink, 2.0);
  };
  if (name == "btn_close") return icon(ZQKitIcon::kCamClose, line);
  if (name == "闪光灯打开") return icon(ZQKitIcon::kCamFlashOn, line);
  if (name == "闪光灯关闭") return icon(ZQKitIcon::kCamFlashOff, line);
  if (name == "闪光灯自动") return icon(ZQKitIcon::kCamFlashAuto, line);
  if (name.startsWith("闪光灯")) return icon(ZQKitIcon::kCamFlash, line);
  if (name.startsWith("镜头切换")) return icon(ZQKitIcon::kCamSwitch, line);
  if (name == "照相按钮") return icon(ZQKitIcon::kCamShutter, Qt::white);
  if (name.startsWith("相册")) return icon(ZQKitIcon::kCamAlbum, line);
  if (name == "相机人脸背景图")
    return icon(ZQKitIcon::kCamFace, ZQKitStyle::colour(ZQKitPalette::kWhite, 220));
  QPixmap picture(size * 2);
  picture.setDevicePixelRatio(2);
  picture.fill(Qt::transparent);
  return picture;
}

void setCameraButtonImage(QPushButton *button, const QString &name) {
  button->setProperty("imageName", name);
  button->setIcon(
      QIcon(cameraPicture(name, button->size().isEmpty() ? QSize(30, 30) : button->size())));
  button->setIconSize(button->size());
}

QPushButton *cameraButton(QWidget *parent, const char *objectName, const QString &normal,
                          const QString &highlighted, QSize size) {
  auto *button = new QPushButton(parent);
  button->setObjectName(objectName);
  button->setFixedSize(size);
  button->setFlat(true);
  zqSetRole(button, "plainButton");
  button->setFocusPolicy(Qt::NoFocus);
  setCameraButtonImage(button, normal);
  if (!highlighted.isEmpty()) {
    QObject::connect(button, &QPushButton::pressed, button,
                     [button, highlighted] { setCameraButtonImage(button, highlighted); });
    QObject::connect(button, &QPushButton::released, button,
                     [button, normal] { setCameraButtonImage(button, normal); });
  }
  return button;
}

QWidget *blackBar(QWidget *parent, const char *objectName) {
  auto *bar = new QWidget(parent);
  bar->setObjectName(objectName);
  bar->setAttribute(Qt::WA_StyledBackground, true);
  bar->setStyleSheet(ZQKitStyle::sheet("#%1 { background: $black; }").arg(objectName));
  return bar;
}

QImage cameraBitmapToQImage(const platform::Bitmap &bitmap) {
  if (bitmap.width() < 1 || bitmap.height() < 1) return {};
  QImage image(bitmap.pixels().data(), bitmap.width(), bitmap.height(), bitmap.width() * 4,
               QImage::Format_RGBA8888);
  return image.copy();
}

}  // namespace

QImage zqUprightCameraPicture(const ZQCapturedPicture &picture) {
  if (picture.orientation == capture::ImageOrientation::Up)
    return cameraBitmapToQImage(picture.pixels);
  // Redrawn at its own (turned) size, scale 1, so its pixels are upright.
  return cameraBitmapToQImage(ZQCameraModel::uprightPicture(picture));
}

// ---- the preview

ZQCameraPreviewView::ZQCameraPreviewView(QWidget *parent) : QWidget(parent) {
  setObjectName("cameraView");
  setAttribute(Qt::WA_OpaquePaintEvent, true);
}

QImage ZQCameraPreviewView::shownPicture() {
  capture::CaptureSession *session = layer_ ? layer_->session() : nullptr;
  if (!session || !session->isRunning()) return {};
  auto device = session->currentDevice();
  if (device != cachedDevice_ || (device && cached_.isNull())) {
    cachedDevice_ = device;
    const auto &picture = session->previewPicture();
    cached_ = picture ? cameraBitmapToQImage(*picture) : QImage();
  }
  return cached_;
}

void ZQCameraPreviewView::playAnimations() {
  if (!layer_ || layer_->animations().empty()) return;
  const capture::PreviewTransition flip = layer_->animations().back();
  layer_->removeAllAnimations();
  fromLeft_ = flip.subtype == "fromLeft";
  auto *animation = new QVariantAnimation(this);
  animation->setStartValue(0.0);
  animation->setEndValue(1.0);
  animation->setDuration(
      platform::ui::Animations::duration(static_cast<int>(flip.duration * 1000)));
  animation->setEasingCurve(QEasingCurve::InOutQuad);
  connect(animation, &QVariantAnimation::valueChanged, this, [this](const QVariant &v) {
    flip_ = v.toDouble();
    update();
  });
  connect(animation, &QVariantAnimation::finished, this, [this] {
    flip_ = 0;
    update();
  });
  platform::ui::Animations::start(animation);
}

void ZQCameraPreviewView::paintEvent(QPaintEvent *) {
  QPainter p(this);
  p.fillRect(rect(), Qt::black);
  const QRectF frame =
      layer_ ? QRectF(layer_->x, layer_->y, layer_->width, layer_->height) : QRectF(rect());
  p.setClipRect(frame);
  const QImage picture = shownPicture();
  if (picture.isNull()) return;
  // Aspect fill: the picture covers the frame, its middle kept.
  const QSizeF fill = QSizeF(picture.size()).scaled(frame.size(), Qt::KeepAspectRatioByExpanding);
  QRectF target(frame.center().x() - fill.width() / 2, frame.center().y() - fill.height() / 2,
                fill.width(), fill.height());
  if (flip_ > 0) {
    // The turn about the vertical axis: narrowing to the middle, then
    // widening again with the other camera's picture.
    const double squeeze = std::abs(std::cos(flip_ * M_PI));
    p.translate(frame.center());
    p.scale(std::max(squeeze, 0.02), 1.0 - 0.1 * std::sin(flip_ * M_PI));
    if ((flip_ < 0.5) == fromLeft_) p.scale(-1, 1);
    p.translate(-frame.center());
  }
  p.setRenderHint(QPainter::SmoothPixmapTransform);
  p.drawImage(target, picture);
}

// ---- the screen

ZQCameraViewController::ZQCameraViewController(QWidget *parent) : ZQBaseViewController(parent) {}

ZQCameraViewController::~ZQCameraViewController() {
  if (cameraView_) cameraView_->setPreviewLayer(nullptr);
}

void ZQCameraViewController::useAlbumFolder(std::string folder) {
  std::lock_guard<std::mutex> lock(g_cameraScreenMutex);
  g_cameraAlbumFolder = std::move(folder);
}

void ZQCameraViewController::useCropScreenMaker(CropScreenMaker maker) {
  std::lock_guard<std::mutex> lock(g_cameraScreenMutex);
  g_cameraCropMaker = std::move(maker);
}

QString ZQCameraViewController::imageNameOf(const QPushButton *button) {
  return button ? button->property("imageName").toString() : QString();
}

QWidget *ZQCameraViewController::navigationItemView() {
  if (!navigationItemView_) navigationItemView_ = blackBar(this, "navigationItemView");
  return navigationItemView_;
}

QWidget *ZQCameraViewController::bottomView() {
  if (!bottomView_) bottomView_ = blackBar(this, "bottomView");
  return bottomView_;
}

QPushButton *ZQCameraViewController::backButton() {
  if (!backButton_) {
    backButton_ = cameraButton(navigationItemView(), "backButton", "btn_close", "", QSize(30, 30));
    connect(backButton_, &QPushButton::clicked, this, [this] { backToControllerClick(); });
  }
  return backButton_;
}

QPushButton *ZQCameraViewController::flashOnButton() {
  if (!flashOnButton_) {
    flashOnButton_ = cameraButton(navigationItemView(), "flashOnButton", "", "", QSize(30, 30));
    connect(flashOnButton_, &QPushButton::clicked, this, [this] { flashOnButtonClick(); });
  }
  return flashOnButton_;
}

QPushButton *ZQCameraViewController::flipButton() {
  if (!flipButton_) {
    flipButton_ = cameraButton(navigationItemView(), "flipButton", "镜头切换图标", "镜头切换选中",
                               QSize(30, 30));
    connect(flipButton_, &QPushButton::clicked, this, [this] { changeCameraButtonClick(); });
  }
  return flipButton_;
}

QPushButton *ZQCameraViewController::shotButton() {
  if (!shotButton_) {
    shotButton_ = cameraButton(bottomView(), "shotButton", "照相按钮", "", QSize(78, 78));
    connect(shotButton_, &QPushButton::clicked, this, [this] { shutterCameraButtonClick(); });
  }
  return shotButton_;
}

QPushButton *ZQCameraViewController::photoButton() {
  if (!photoButton_) {
    photoButton_ = cameraButton(bottomView(), "photoButton", "相册", "相册选中", QSize(40, 40));
    connect(photoButton_, &QPushButton::clicked, this, [this] { imageSelectButtonClick(); });
  }
  return photoButton_;
}

ZQCameraPreviewView *ZQCameraViewController::cameraView() {
  if (!cameraView_) cameraView_ = new ZQCameraPreviewView(this);
  return cameraView_;
}

QLabel *ZQCameraViewController::faceShapeImageView() {
  if (!faceShapeImageView_) {
    faceShapeImageView_ = new QLabel(cameraView());
    faceShapeImageView_->setObjectName("faceShapeImageView");
    faceShapeImageView_->setProperty("imageName", "相机人脸背景图");
    faceShapeImageView_->setScaledContents(true);
    faceShapeImageView_->setAttribute(Qt::WA_TransparentForMouseEvents, true);
  }
  return faceShapeImageView_;
}

QLabel *ZQCameraViewController::tipLable() {
  if (!tipLable_) {
    tipLable_ = new QLabel(cameraView());
    tipLable_->setObjectName("tipLable");
    tipLable_->setText(localizedText("请将人脸放入摄像机拍摄区域内"));
    tipLable_->setWordWrap(true);
    tipLable_->setAlignment(Qt::AlignCenter);
    tipLable_->setFont(systemFontOfSize(14));
    QPalette palette = tipLable_->palette();
    palette.setColor(QPalette::WindowText, ZQKitStyle::colour(ZQKitPalette::kCameraTip));
    tipLable_->setPalette(palette);
    tipLable_->setAttribute(Qt::WA_TransparentForMouseEvents, true);
  }
  return tipLable_;
}

void ZQCameraViewController::initViews() {
  ZQBaseViewController::initViews();
  setAttribute(Qt::WA_StyledBackground, true);
  setObjectName("ZQCameraViewController");
  setStyleSheet(ZQKitStyle::sheet("#ZQCameraViewController { background: $black; }"));
  navigationItemView();
  bottomView();
  backButton();
  flashOnButton();
  flipButton();
  shotButton();
  photoButton();
  cameraView();
  customCamera();
  // After the preview, so that they lie over it.
  faceShapeImageView();
  tipLable();
  updateFrame();
  setFlashBttonImageWithModel(0);
  ZQPermissionAccess::requestAccessWithPermissionAccessType(ZQPermissionAccessTypeCamera, this,
                                                            nullptr);
}

void ZQCameraViewController::customCamera() {
  device = capture::CaptureDevice::defaultDevice();
  input = capture::DeviceInput::make(device);
  ImageOutPut = std::make_unique<capture::StillImageOutput>();
  ImageOutPut->setOutputCodec("jpeg");
  session = std::make_unique<capture::CaptureSession>();
  session->setSessionPreset("photo");
  if (session->canAddInput(input)) session->addInput(input);
  if (session->canAddOutput(ImageOutPut.get())) session->addOutput(ImageOutPut.get());
  previewLayer = std::make_unique<capture::PreviewLayer>(session.get());
  previewLayer->videoGravity = "resizeAspectFill";
  cameraView()->setPreviewLayer(previewLayer.get());
  if (device && device->lockForConfiguration()) {
    if (device->isFlashModeSupported(capture::FlashMode::Auto))
      device->setFlashMode(capture::FlashMode::Auto);
    if (device->isWhiteBalanceModeSupported(capture::WhiteBalanceMode::AutoWhiteBalance))
      device->setWhiteBalanceMode(capture::WhiteBalanceMode::AutoWhiteBalance);
    device->unlockForConfiguration();
  }
}

void ZQCameraViewController::updateFrame() {
  // Layouts that come while the views are still being made wait for the
  // capture set-up and the overlay; initViews lays everything out last.
  if (!previewLayer || !tipLable_) return;
  const Orientation orientation = ScreenMetrics::statusBarOrientation(window());
  const bool portrait = ScreenMetrics::isPortrait(orientation);
  if (!portrait && !ScreenMetrics::isLandscape(orientation)) return;
  const CameraScreenClass screenClass = cameraScreenClass();
  const CameraBars bars = cameraBars(screenClass);
  const double W = width(), H = height(), s = kCameraButtonSide;
  QRectF camera;
  if (portrait) {
    navigationItemView()->setGeometry(cameraRect(0, 0, W, bars.top));
    bottomView()->setGeometry(cameraRect(0, H - bars.bottom, W, bars.bottom));
    camera = QRectF(0, bars.top, W, H - bars.top - bars.bottom);
    const double buttonY = bars.top - 16.35 - s;
    backButton()->move(cameraRect(30, buttonY, s, s).topLeft());
    flipButton()->move(cameraRect(W - 30 - s, buttonY, s, s).topLeft());
    flashOnButton()->move(cameraRect(W - 30 - s - 30 - s, buttonY, s, s).topLeft());
    shotButton()->move(cameraRect((W - kCameraShutterSide) / 2, 21.5, 0, 0).topLeft());
    photoButton()->move(cameraRect(W - 61 - kCameraAlbumSide,
                                   21.5 + (kCameraShutterSide - kCameraAlbumSide) / 2, 0, 0)
                            .topLeft());
  } else {
    navigationItemView()->setGeometry(cameraRect(0, 0, bars.left, H));
    bottomView()->setGeometry(cameraRect(W - bars.right, 0, bars.right, H));
    camera = QRectF(bars.left, 0, W - bars.left - bars.right, H);
    const double x = bars.left - 12 - s;
    const double backBottom = screenClass == CameraScreenClass::Notched  ? 71
                              : screenClass == CameraScreenClass::Tablet ? 70
                                                                         : 50;
    flipButton()->move(cameraRect(x, 30, s, s).topLeft());
    flashOnButton()->move(cameraRect(x, 80, s, s).topLeft());
    backButton()->move(cameraRect(x, H - backBottom - s, s, s).topLeft());
    shotButton()->move(cameraRect(21.5, (H - kCameraShutterSide) / 2, 0, 0).topLeft());
    photoButton()->move(
        cameraRect(21.5 + (kCameraShutterSide - kCameraAlbumSide) / 2, 63, 0, 0).topLeft());
  }
  cameraView()->setGeometry(camera.toRect());
  const double cw = camera.width(), ch = camera.height();
  // The preview frame; the camera view is exactly that, so its overlay can
  // never be drawn outside it.
  previewLayer->x = 0;
  previewLayer->y = 0;
  previewLayer->width = cw;
  previewLayer->height = ch;
  previewLayer->videoOrientation = portrait ? capture::VideoOrientation::Portrait
                                   : orientation == Orientation::LandscapeRight
                                       ? capture::VideoOrientation::LandscapeRight
                                       : capture::VideoOrientation::LandscapeLeft;
  QRectF face, tip;
  if (portrait) {
    const double side = W - 68;
    face = QRectF(34, ch - 128.7 - side, side, side);
    const double tipHeight = tipLable()->heightForWidth(static_cast<int>(W - 80));
    tip = QRectF(40, ch - 30 - tipHeight, W - 80, tipHeight);
  } else {
    const double side = H - 88;
    face = QRectF((W - H) / 2 - bars.left, 28, side, side);
    const double tipHeight = tipLable()->heightForWidth(static_cast<int>(cw - 80));
    tip = QRectF(40, ch - 30 - tipHeight, cw - 80, tipHeight);
  }
  faceShapeImageView()->setGeometry(face.toRect());
  faceShapeImageView()->setPixmap(
      cameraPicture("相机人脸背景图", faceShapeImageView()->size().expandedTo(QSize(1, 1))));
  tipLable()->setGeometry(tip.toRect());
  cameraView()->update();
}

void ZQCameraViewController::setFlashBttonImageWithModel(int) {
  if (!device) return;  // no camera: the image stays as it is
  switch (device->flashMode()) {
    case capture::FlashMode::Auto: setCameraButtonImage(flashOnButton(), "闪光灯自动"); break;
    case capture::FlashMode::On: setCameraButtonImage(flashOnButton(), "闪光灯打开"); break;
    case capture::FlashMode::Off: setCameraButtonImage(flashOnButton(), "闪光灯关闭"); break;
  }
}

void ZQCameraViewController::viewWillAppear(bool animated) {
  ZQBaseViewController::viewWillAppear(animated);
  updateFrame();
  if (auto *connection = ImageOutPut->connectionWithMediaTypeVideo())
    connection->videoOrientation =
        static_cast<capture::VideoOrientation>(ZQCameraModel::getCameraOrientation(
            static_cast<int>(ScreenMetrics::statusBarOrientation(window()))));
  isClickPhotoButton = false;
  session->startRunning();
  cameraView()->update();
}

void ZQCameraViewController::viewWillDisappear(bool animated) {
  ZQBaseViewController::viewWillDisappear(animated);
  session->stopRunning();
}

void ZQCameraViewController::viewDidLayoutSubviews() {
  ZQBaseViewController::viewDidLayoutSubviews();
  updateFrame();
}

// ---- actions

void ZQCameraViewController::backToControllerClick() {
  if (auto *nav = navigationController()) nav->popViewControllerAnimated(true);
}

void ZQCameraViewController::flashOnButtonClick() {
  if (!device || !device->lockForConfiguration()) return;
  ZQCameraModel::flashMode(device,
                           ZQCameraModel::nextFlashMode(static_cast<int>(device->flashMode())));
  setFlashBttonImageWithModel(0);
  device->unlockForConfiguration();
}

void ZQCameraViewController::changeCameraButtonClick() {
  auto other = ZQCameraModel::changeCameraDirectionWithInput(input, previewLayer.get());
  cameraView()->playAnimations();
  if (!other) return;
  session->beginConfiguration();
  session->removeInput(input);
  if (session->canAddInput(other)) {
    session->addInput(other);
    input = other;
  } else {
    session->addInput(input);
  }
  session->commitConfiguration();
  cameraView()->update();
}

void ZQCameraViewController::shutterCameraButtonClick() {
  if (isClickPhotoButton) return;
  isClickPhotoButton = true;
  std::weak_ptr<bool> alive = alive_;
  const int orientation = ZQCameraModel::getCameraOrientation(
      static_cast<int>(ScreenMetrics::statusBarOrientation(window())));
  ZQCameraModel::photographWithOutPut(
      ImageOutPut.get(), orientation,
      [this, alive](std::optional<ZQCapturedPicture> picture, std::optional<std::string> error) {
        // The output answers on the main queue; the screen may be gone.
        if (alive.expired()) return;
        captureFinished(std::move(picture), std::move(error));
      });
}

void ZQCameraViewController::captureFinished(std::optional<ZQCapturedPicture> picture,
                                             std::optional<std::string> error) {
  if (error || !photoImageBlock || !picture) {
    isClickPhotoButton = false;
    return;
  }
  const QImage photo = zqUprightCameraPicture(*picture);
  isClickPhotoButton = false;
  pushCropScreen(photo);
}

void ZQCameraViewController::imageSelectButtonClick() {
  std::weak_ptr<bool> alive = alive_;
  ZQPermissionAccess::requestAccessWithPermissionAccessType(
      ZQPermissionAccessTypePhotoReadWrite, this, [this, alive](bool granted) {
        if (!granted) return;
        // The answer may come on another thread; the picker goes up on main.
        platform::mainQueue()->async([this, alive] {
          if (alive.expired()) return;
          std::string folder;
          {
            std::lock_guard<std::mutex> lock(g_cameraScreenMutex);
            folder = g_cameraAlbumFolder;
          }
          if (folder.empty()) folder = ZQPhotoAlbum::folder();
          auto *picker = new platform::ui::PhotoPickerController(QString::fromStdString(folder));
          picker->setCompletion(
              [this, alive](platform::ui::PhotoPickerController *from,
                            std::optional<platform::ui::PhotoPickerController::Picked> picked) {
                if (!alive.expired()) didFinishPickingPhoto(from, std::move(picked));
              });
          presentViewController(picker, true);
        });
      });
}

void ZQCameraViewController::didFinishPickingPhoto(
    platform::ui::PhotoPickerController *,
    std::optional<platform::ui::PhotoPickerController::Picked> picked) {
  if (!picked) return;
  const auto picture =
      capture::decodeStillPicture(std::string(picked->data.constData(), picked->data.size()));
  if (!picture) return;  // not a picture we can read: nothing to crop
  pushCropScreen(zqUprightCameraPicture(*picture));
}

void ZQCameraViewController::pushCropScreen(const QImage &photo) {
  CropScreenMaker maker;
  {
    std::lock_guard<std::mutex> lock(g_cameraScreenMutex);
    maker = g_cameraCropMaker;
  }
  platform::ui::ViewController *crop =
      maker ? maker(photo, photoImageBlock) : zqMakeFaceCropScreen(photo, photoImageBlock);
  if (!crop) return;
  if (auto *nav = navigationController())
    nav->pushViewController(crop, true);
  else
    delete crop;
}
