#pragma once
// The face camera: the camera's picture between a black top bar (close,
// flash, camera flip) and a black bottom bar (shutter, album), with the face
// outline and the tip over it. A still from the shutter, or a picture from
// the album's photo picker, goes upright to the face crop screen with the
// photo handler the opener gave; this screen never calls the handler. The
// shutter is single-shot: taps while a still is on its way do nothing.
// The cameras are platform/capture's; bars and buttons follow the screen
// class and the status bar's orientation.

#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/kit/screens/zq_base_view_controller.h"
#include "app/library/screens/zq_face_photo_flow.h"
#include "app/library/zq_camera_model.h"
#include "platform/ui/photo_picker.h"

class QVariantAnimation;

// The preview area: what the session's camera sees, aspect-filled and clipped
// to the preview layer's frame, with the flips added to the layer played.
class ZQCameraPreviewView : public QWidget {
  Q_OBJECT

 public:
  explicit ZQCameraPreviewView(QWidget *parent = nullptr);
  void setPreviewLayer(platform::capture::PreviewLayer *layer) { layer_ = layer; }
  // Plays the layer's pending transitions, then clears them.
  void playAnimations();
  // The picture being shown (null while the session is stopped or has no
  // camera).
  QImage shownPicture();

 protected:
  void paintEvent(QPaintEvent *event) override;

 private:
  platform::capture::PreviewLayer *layer_ = nullptr;
  std::shared_ptr<platform::capture::CaptureDevice> cachedDevice_;
  QImage cached_;
  double flip_ = 0;  // 0 ... 1 while a flip plays
  bool fromLeft_ = false;
};

class ZQCameraViewController : public ZQBaseViewController {
  Q_OBJECT

 public:
  using CropScreenMaker =
      std::function<platform::ui::ViewController *(const QImage &photo, ZQFacePhotoHandler)>;

  explicit ZQCameraViewController(QWidget *parent = nullptr);
  ~ZQCameraViewController() override;

  // Program-wide: the folder the album's picker shows (null: the photo
  // album's), and what makes the crop screen (null: zqMakeFaceCropScreen).
  static void useAlbumFolder(std::string folder);
  static void useCropScreenMaker(CropScreenMaker maker);

  void addDidSelectPhotoBlock(ZQFacePhotoHandler block) { photoImageBlock = std::move(block); }
  ZQFacePhotoHandler photoImageBlock;
  bool isClickPhotoButton = false;

  QWidget *navigationItemView();
  QPushButton *flashOnButton();
  QPushButton *flipButton();
  QPushButton *backButton();
  QWidget *bottomView();
  QPushButton *shotButton();
  QPushButton *photoButton();
  ZQCameraPreviewView *cameraView();
  QLabel *faceShapeImageView();
  QLabel *tipLable();

  // The capture objects, made by customCamera.
  std::shared_ptr<platform::capture::CaptureDevice> device;
  std::shared_ptr<platform::capture::DeviceInput> input;
  std::unique_ptr<platform::capture::StillImageOutput> ImageOutPut;
  std::unique_ptr<platform::capture::CaptureSession> session;
  std::unique_ptr<platform::capture::PreviewLayer> previewLayer;

  void backToControllerClick();
  void flashOnButtonClick();
  void changeCameraButtonClick();
  void shutterCameraButtonClick();
  void imageSelectButtonClick();
  // The picker's completion: the chosen picture, or nothing.
  void didFinishPickingPhoto(platform::ui::PhotoPickerController *picker,
                             std::optional<platform::ui::PhotoPickerController::Picked> picked);

  void customCamera();
  void updateFrame();
  // The image follows the flash mode of `device`; the argument is unused.
  void setFlashBttonImageWithModel(int mode);
  // The name of the picture a button shows ("" for none), for tests.
  static QString imageNameOf(const QPushButton *button);

 protected:
  void initViews() override;
  void viewWillAppear(bool animated) override;
  void viewWillDisappear(bool animated) override;
  void viewDidLayoutSubviews() override;

 private:
  void captureFinished(std::optional<ZQCapturedPicture> picture, std::optional<std::string> error);
  void pushCropScreen(const QImage &photo);

  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
  QWidget *navigationItemView_ = nullptr;
  QPushButton *flashOnButton_ = nullptr;
  QPushButton *flipButton_ = nullptr;
  QPushButton *backButton_ = nullptr;
  QWidget *bottomView_ = nullptr;
  QPushButton *shotButton_ = nullptr;
  QPushButton *photoButton_ = nullptr;
  ZQCameraPreviewView *cameraView_ = nullptr;
  QLabel *faceShapeImageView_ = nullptr;
  QLabel *tipLable_ = nullptr;
};

// The picture of a still or an album photo as the crop screen takes it:
// upright at scale 1 (turned when it was stored turned).
QImage zqUprightCameraPicture(const ZQCapturedPicture &picture);
