#pragma once
// The QR scanner screen, one for each kind of scanning (`qrType`): the
// camera's picture behind the square scanning frame
// (ZQScanQRCodeCameraPanel), the torch button while the picture is dark
// (ZQScanQRCodeTorchPanel), a picture file instead of the camera
// (ZQScanQRCodeAlbumPanel: the bar's picture button, and on a computer
// without a camera a labelled button over the frame), the usage guide and warning card
// (ZQScanQRCodeGuidePanel), and where a decoded text or the manual buttons
// lead (ZQScanQRCodeDispatchPanel, over app/devices/
// zq_scan_qrcode_dispatch.h). The screen keeps the buttons and the bar,
// their layout in both orientations and the program-wide choices: the
// camera is a FrameSource and the code readers are functions, all
// replaceable (tests, `--scan-frames`).

#include <QPushButton>
#include <QWidget>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/devices/screens/zq_scan_qrcode_album_panel.h"
#include "app/devices/screens/zq_scan_qrcode_camera_panel.h"
#include "app/devices/screens/zq_scan_qrcode_dispatch_panel.h"
#include "app/devices/screens/zq_scan_qrcode_guide_panel.h"
#include "app/devices/screens/zq_scan_qrcode_torch_panel.h"
#include "app/kit/screens/zq_base_view_controller.h"
#include "app/kit/screens/zq_open.h"
#include "app/kit/zq_screen_inputs_devices.h"
#include "platform/qrscan/qr_scanner.h"

class ZQScanQRCodeViewController : public ZQBaseViewController,
                                   public ZQOpensWith<ZQScanQRCodeInput> {
  Q_OBJECT

 public:
  using Decoder = ZQScanQRCodeCameraPanel::Decoder;
  using PictureDecoder = ZQScanQRCodeAlbumPanel::PictureDecoder;
  using PicturePicker = ZQScanQRCodeAlbumPanel::PicturePicker;
  using FrameSourceFactory = std::function<std::unique_ptr<platform::qrscan::FrameSource>()>;

  // Program-wide choices (null: the platform's reader, a file dialog, no
  // camera).
  static void useFrameSourceFactory(FrameSourceFactory factory);
  static void useDecoder(Decoder decoder);
  static void useAlbum(PicturePicker picker, PictureDecoder decoder);
  // Whether the scanners have a camera (a frame source is chosen).
  static bool hasCamera();
  // Before a scanner opens: with a camera, its permission asked over
  // `screen` as every camera screen asks; without one there is nothing to
  // ask for and `handler` hears YES at once, the scanner opening on its
  // picture choice.
  static void requestCameraAccess(platform::ui::ViewController *screen,
                                  std::function<void(bool granted)> handler);
  static constexpr const char *kNoCameraText = "这台电脑没有可用于扫码的摄像头，请选择二维码图片";
  static constexpr const char *kChoosePictureText = "选择图片";

  explicit ZQScanQRCodeViewController(ZQScanQRCodeKind type = ZQScanQRCodeKind::AddDevice,
                                      QWidget *parent = nullptr);
  ~ZQScanQRCodeViewController() override;

  ZQScanQRCodeKind qrType = ZQScanQRCodeKind::AddDevice;
  // Openers that make the screen through the routing table give the type.
  void openWith(const ZQScanQRCodeInput &input) override { qrType = input.qrType; }
  std::function<void(const std::string &)> getRegisterCodeBlock;
  void setGetRegisterCodeBlock(std::function<void(const std::string &)> block) {
    getRegisterCodeBlock = std::move(block);
  }
  int currentInterface = 1;
  QPushButton *_backButton = nullptr;
  QPushButton *_editButton = nullptr;
  QPushButton *_reSetPsdButton = nullptr;
  QPushButton *_albumButton = nullptr;
  QWidget *_bottomView = nullptr;
  // Without a camera, over the scanning frame: what to do instead and the
  // button that opens the picture choice.
  QWidget *_pictureChoiceView = nullptr;
  QPushButton *_choosePictureButton = nullptr;

  // The panels but the dispatcher's are built with the screen's views.
  ZQScanQRCodeCameraPanel &cameraPanel() { return *camera_; }
  ZQScanQRCodeTorchPanel &torchPanel() { return *torch_; }
  ZQScanQRCodeGuidePanel &guidePanel() { return *guide_; }
  ZQScanQRCodeDispatchPanel &dispatchPanel() { return *dispatch_; }
  platform::qrscan::FrameSource *frameSource() const {
    return camera_ ? camera_->frameSource() : nullptr;
  }
  // The frame timer's tick.
  void scanNextFrame();
  void metadataOutput(const std::vector<platform::qrscan::ScannedCode> &codes);

  // Every decoded text, from the camera or a picture.
  void changeControllerWithDataString(const std::string &text) {
    dispatch_->changeControllerWithDataString(text);
  }

  void btnClick();
  void onEnterAlbumClick() {
    if (album_) album_->onEnterAlbumClick();
  }
  bool gestureRecognizerShouldBegin(platform::ui::InteractivePopGesture *) override {
    return false;
  }

 protected:
  void initViews() override;
  void viewWillAppear(bool animated) override;
  void viewDidAppear(bool animated) override;
  void viewWillDisappear(bool animated) override;
  void viewDidLayoutSubviews() override;

 private:
  void initScanViews();
  void updateScanViews();
  void layoutSubViews(bool landscape);

  std::unique_ptr<ZQScanQRCodeCameraPanel> camera_;
  std::unique_ptr<ZQScanQRCodeTorchPanel> torch_;
  std::unique_ptr<ZQScanQRCodeAlbumPanel> album_;
  std::unique_ptr<ZQScanQRCodeGuidePanel> guide_;
  // Made with the screen: its texts can come before the views are built.
  std::unique_ptr<ZQScanQRCodeDispatchPanel> dispatch_;
};

void registerScanQRCodeScreens();

// The app's `--scan-frames DIR`: every scanner's camera shows the pictures
// of that folder in turn, and the desktop counts the folder as a camera
// when a screen asks for one; "" puts back the scanner without a camera.
void zqUseScanFramesFolder(const std::string &folder);
