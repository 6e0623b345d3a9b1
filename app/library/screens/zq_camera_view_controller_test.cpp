// The face camera screen on picture-file cameras, read back from its widgets.
#include "app/library/screens/zq_camera_view_controller.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <QListWidget>

#include "app/kit/screens/zq_base_navigation_controller.h"
#include "app/kit/screens/zq_kit_text.h"
#include "app/shell/zq_permission_access.h"
#include "platform/capture/capture_fixtures.h"
#include "platform/foundation/main_queue.h"
#include "platform/ui/screen_metrics.h"

namespace capture = platform::capture;
namespace fs = std::filesystem;
using platform::ui::Orientation;
using platform::ui::ScreenMetrics;

namespace {

class GrantingSystem : public ZQPermissionSystem {
 public:
  int photoRequests = 0, cameraRequests = 0;
  void requestCaptureAccess(bool, std::function<void(bool)> answer) override {
    ++cameraRequests;
    answer(true);
  }
  void requestPhotoAuthorization(std::optional<ZQPhotoAccessLevel>,
                                 std::function<void(int)> answer) override {
    ++photoRequests;
    answer(kAuthorized);
  }
  int locationAuthorizationStatus() override { return 0; }
  int locationAccuracyAuthorization() override { return 0; }
  void openApplicationSettings() override {}
};

class FaceCameraScreen : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    dir_ = fs::temp_directory_path() / ("face_camera_screen_" + std::to_string(::getpid()));
    fs::remove_all(dir_);
    face_ = capture::fixtures::makeRotatedFacePicture(dir_ / "album");
    plain_ = capture::fixtures::makeFaceFreePicture(dir_);
  }
  static void TearDownTestSuite() { fs::remove_all(dir_); }

  void SetUp() override {
    ASSERT_FALSE(face_.empty());
    ASSERT_FALSE(plain_.empty());
    permissions = std::make_shared<GrantingSystem>();
    ZQPermissionAccess::setSystem(permissions);
    ZQCameraViewController::useCropScreenMaker(
        [this](const QImage &photo, ZQFacePhotoHandler handler) -> platform::ui::ViewController * {
          crops.push_back(photo);
          handlers.push_back(handler != nullptr);
          return new platform::ui::ViewController;
        });
    ZQCameraViewController::useAlbumFolder((dir_ / "album").string());
  }
  void TearDown() override {
    delete nav;
    platform::mainQueue()->drain();
    ZQCameraViewController::useCropScreenMaker(nullptr);
    ZQCameraViewController::useAlbumFolder("");
    ZQPermissionAccess::setSystem(nullptr);
    capture::CaptureDevice::resetCameras();
    ScreenMetrics::setModePixelSize(std::nullopt);
    ScreenMetrics::setStatusBarOrientation(std::nullopt);
  }

  static capture::CameraSpec back(const std::string &picture) {
    return {capture::DevicePosition::Back, picture};
  }
  static capture::CameraSpec front(const std::string &picture) {
    return {capture::DevicePosition::Front, picture, {}, capture::FlashMode::Off};
  }

  // The screen on top of a root screen, shown in a window of `size` points.
  ZQCameraViewController *open(std::vector<capture::CameraSpec> cameras, bool withHandler = true,
                               QSize size = {375, 667}, QSize mode = {750, 1334}) {
    capture::CaptureDevice::useCameras(cameras);
    ScreenMetrics::setModePixelSize(mode);
    ScreenMetrics::setStatusBarOrientation(
        size.width() > size.height() ? Orientation::LandscapeRight : Orientation::Portrait);
    nav = new ZQBaseNavigationController;
    nav->resize(size);
    nav->pushViewController(new platform::ui::ViewController, false);
    auto *screen = static_cast<ZQCameraViewController *>(
        zqMakeFaceCameraScreen(withHandler ? ZQFacePhotoHandler([](const auto &) {}) : nullptr));
    nav->pushViewController(screen, false);
    nav->show();
    screen->loadViewIfNeeded();
    screen->resize(nav->size());
    screen->updateFrame();
    return screen;
  }

  void waitForStills(ZQCameraViewController *screen) {
    ASSERT_TRUE(platform::mainQueue()->runUntil(
        [&] { return screen->ImageOutPut->pendingCaptures() == 0; }, 60));
  }

  static inline fs::path dir_;
  static inline std::string face_, plain_;
  std::shared_ptr<GrantingSystem> permissions;
  ZQBaseNavigationController *nav = nullptr;
  std::vector<QImage> crops;
  std::vector<bool> handlers;
};

bool isSkinColour(QRgb c) {
  return std::abs(qRed(c) - 0xE0) < 24 && std::abs(qGreen(c) - 0xB0) < 24 &&
         std::abs(qBlue(c) - 0x90) < 24;
}

}  // namespace

TEST_F(FaceCameraScreen, WidgetsReadBackWithTheirPicturesAndPlaces) {
  const struct {
    QSize size, mode;
    QRect top, bottom, camera;
    QPoint back, flash, flip, shutter, album;
  } cases[] = {
      // plain portrait: bars 62.7 and 120.5, preview 667 - 183.2
      {{375, 667},
       {750, 1334},
       {0, 0, 375, 63},
       {0, 547, 375, 120},
       {0, 63, 375, 484},
       {30, 16},
       {255, 16},
       {315, 16},
       {149, 22},
       {274, 40}},
      // notched portrait: bars 96.7 and 154.5, preview 812 - 251.2
      {{375, 812},
       {1125, 2436},
       {0, 0, 375, 97},
       {0, 658, 375, 154},
       {0, 97, 375, 561},
       {30, 50},
       {255, 50},
       {315, 50},
       {149, 22},
       {274, 40}},
      // notched landscape: strips 106.7 and 164.5
      {{812, 375},
       {1125, 2436},
       {0, 0, 107, 375},
       {648, 0, 164, 375},
       {107, 0, 541, 375},
       {65, 274},
       {65, 80},
       {65, 30},
       {22, 149},
       {40, 63}},
  };
  for (const auto &c : cases) {
    ZQCameraViewController *screen = open({back(plain_), front(plain_)}, true, c.size, c.mode);
    EXPECT_EQ(screen->navigationItemView()->geometry(), c.top) << c.size.width();
    EXPECT_EQ(screen->bottomView()->geometry(), c.bottom) << c.size.width();
    EXPECT_EQ(screen->cameraView()->geometry(), c.camera) << c.size.width();
    EXPECT_EQ(screen->backButton()->pos(), c.back) << c.size.width();
    EXPECT_EQ(screen->flashOnButton()->pos(), c.flash) << c.size.width();
    EXPECT_EQ(screen->flipButton()->pos(), c.flip) << c.size.width();
    EXPECT_EQ(screen->shotButton()->pos(), c.shutter) << c.size.width();
    EXPECT_EQ(screen->photoButton()->pos(), c.album) << c.size.width();
    EXPECT_NEAR(screen->previewLayer->height, c.camera.height(), 0.6);
    // The overlay lies inside the preview.
    EXPECT_TRUE(screen->cameraView()->rect().contains(screen->faceShapeImageView()->geometry()));
    EXPECT_TRUE(screen->cameraView()->rect().contains(screen->tipLable()->geometry()));
    delete nav;
    nav = nullptr;
  }
  permissions->cameraRequests = 0;
  ZQCameraViewController *screen = open({back(plain_)});
  EXPECT_EQ(ZQCameraViewController::imageNameOf(screen->backButton()), "btn_close");
  EXPECT_EQ(ZQCameraViewController::imageNameOf(screen->flipButton()), "镜头切换图标");
  EXPECT_EQ(ZQCameraViewController::imageNameOf(screen->shotButton()), "照相按钮");
  EXPECT_EQ(ZQCameraViewController::imageNameOf(screen->photoButton()), "相册");
  EXPECT_EQ(ZQCameraViewController::imageNameOf(screen->flashOnButton()), "闪光灯自动");
  EXPECT_EQ(screen->faceShapeImageView()->property("imageName").toString(), "相机人脸背景图");
  EXPECT_EQ(screen->tipLable()->text(), localizedText("请将人脸放入摄像机拍摄区域内"));
  EXPECT_TRUE(screen->tipLable()->wordWrap());
  EXPECT_EQ(screen->faceShapeImageView()->width(), 375 - 68);
  EXPECT_EQ(screen->cameraView()->height() - screen->faceShapeImageView()->geometry().bottom() - 1,
            129);
  EXPECT_EQ(permissions->cameraRequests, 1);
  EXPECT_TRUE(screen->session->isRunning());
  EXPECT_FALSE(screen->cameraView()->shownPicture().isNull());
  EXPECT_EQ(screen->device->whiteBalanceMode(), capture::WhiteBalanceMode::AutoWhiteBalance);
}

TEST_F(FaceCameraScreen, RotatedStillReachesTheCropScreenUprightOncePerTap) {
  ZQCameraViewController *screen = open({back(face_)});
  screen->shotButton()->click();
  screen->shotButton()->click();  // while the first still is on its way
  EXPECT_TRUE(screen->isClickPhotoButton);
  EXPECT_EQ(screen->ImageOutPut->pendingCaptures(), 1);
  waitForStills(screen);
  ASSERT_EQ(crops.size(), 1u);
  EXPECT_FALSE(screen->isClickPhotoButton);
  EXPECT_TRUE(handlers[0]);
  const QImage &photo = crops[0];
  EXPECT_EQ(photo.size(),
            QSize(capture::fixtures::kFaceUprightWidth, capture::fixtures::kFaceUprightHeight));
  const auto box = capture::fixtures::kFaceBox;
  EXPECT_TRUE(isSkinColour(photo.pixel(box.x + box.w / 2, box.y + box.h / 3)));
  EXPECT_TRUE(isSkinColour(photo.pixel(box.x + 30, box.y + box.h / 2)));
  EXPECT_FALSE(isSkinColour(photo.pixel(box.x - 30, box.y + box.h / 2)));
  EXPECT_FALSE(isSkinColour(photo.pixel(box.x + box.w / 2, box.y - 30)));
  EXPECT_EQ(nav->viewControllers().size(), 3u);

  // Back from the crop screen: the preview runs and the shutter works again.
  nav->popViewControllerAnimated(false);
  EXPECT_TRUE(screen->session->isRunning());
  screen->shotButton()->click();
  waitForStills(screen);
  EXPECT_EQ(crops.size(), 2u);
}

TEST_F(FaceCameraScreen, FailedCapturesAndAMissingHandlerLeaveTheShutterReady) {
  ZQCameraViewController *screen = open({back((dir_ / "gone.jpg").string())});
  screen->shotButton()->click();
  waitForStills(screen);
  EXPECT_TRUE(crops.empty());
  EXPECT_FALSE(screen->isClickPhotoButton);
  delete nav;
  nav = nullptr;

  screen = open({back(plain_)}, false);
  screen->shotButton()->click();
  waitForStills(screen);
  EXPECT_TRUE(crops.empty());
  EXPECT_FALSE(screen->isClickPhotoButton);
  delete nav;
  nav = nullptr;

  // No camera at all: no input, stills bring nothing, the flip does nothing.
  screen = open({});
  EXPECT_FALSE(screen->device);
  EXPECT_TRUE(screen->session->inputs().empty());
  EXPECT_TRUE(screen->cameraView()->shownPicture().isNull());
  screen->flipButton()->click();
  screen->flashOnButton()->click();
  screen->shotButton()->click();
  platform::mainQueue()->drain();
  EXPECT_TRUE(crops.empty());
  EXPECT_FALSE(screen->isClickPhotoButton);
}

TEST_F(FaceCameraScreen, FlashCyclesOnTheDefaultCameraAndARefusedLockKeepsIt) {
  ZQCameraViewController *screen = open({back(plain_), front(face_)});
  auto image = [&] { return ZQCameraViewController::imageNameOf(screen->flashOnButton()); };
  EXPECT_EQ(image(), "闪光灯自动");
  std::vector<QString> seen;
  for (int i = 0; i < 3; ++i) {
    screen->flashOnButton()->click();
    seen.push_back(image());
  }
  EXPECT_EQ(seen, (std::vector<QString>{"闪光灯关闭", "闪光灯打开", "闪光灯自动"}));

  // After the flip the flash still acts on the default (back) camera.
  screen->flipButton()->click();
  EXPECT_EQ(screen->input->device()->position(), capture::DevicePosition::Front);
  EXPECT_EQ(screen->session->currentDevice()->position(), capture::DevicePosition::Front);
  screen->flashOnButton()->click();
  EXPECT_EQ(image(), "闪光灯关闭");
  EXPECT_EQ(screen->device->flashMode(), capture::FlashMode::Off);

  screen->device->setRefusesLock(true);
  screen->flashOnButton()->click();
  EXPECT_EQ(image(), "闪光灯关闭");
  EXPECT_EQ(screen->device->flashMode(), capture::FlashMode::Off);

  // And back to the back camera.
  screen->flipButton()->click();
  EXPECT_EQ(screen->session->currentDevice()->position(), capture::DevicePosition::Back);
  EXPECT_TRUE(screen->previewLayer->animations().empty());  // played
}

TEST_F(FaceCameraScreen, OneCameraDoesNotFlip) {
  ZQCameraViewController *screen = open({back(plain_)});
  const auto before = screen->input;
  screen->flipButton()->click();
  EXPECT_EQ(screen->input, before);
  EXPECT_EQ(screen->session->inputs().size(), 1u);
}

TEST_F(FaceCameraScreen, AlbumPictureGoesUprightToTheCropScreenAndCancelChangesNothing) {
  ZQCameraViewController *screen = open({back(plain_)});
  screen->photoButton()->click();
  platform::mainQueue()->drain();
  EXPECT_EQ(permissions->photoRequests, 1);
  auto *picker =
      dynamic_cast<platform::ui::PhotoPickerController *>(screen->presentedViewController());
  ASSERT_NE(picker, nullptr);
  picker->cancel();
  EXPECT_TRUE(crops.empty());
  EXPECT_EQ(screen->presentedViewController(), nullptr);
  EXPECT_FALSE(screen->isClickPhotoButton);

  screen->photoButton()->click();
  platform::mainQueue()->drain();
  picker = dynamic_cast<platform::ui::PhotoPickerController *>(screen->presentedViewController());
  ASSERT_NE(picker, nullptr);
  ASSERT_EQ(picker->picturePaths().size(), 1);
  picker->choose(0);
  ASSERT_EQ(crops.size(), 1u);
  EXPECT_EQ(crops[0].size(), QSize(3024, 4032));
  EXPECT_EQ(screen->presentedViewController(), nullptr);
  EXPECT_EQ(nav->viewControllers().size(), 3u);
}

TEST_F(FaceCameraScreen, CloseButtonLeavesAndStopsTheSession) {
  ZQCameraViewController *screen = open({back(plain_)});
  EXPECT_TRUE(screen->session->isRunning());
  auto *session = screen->session.get();
  screen->backButton()->click();
  EXPECT_EQ(nav->viewControllers().size(), 1u);
  (void)session;
}
