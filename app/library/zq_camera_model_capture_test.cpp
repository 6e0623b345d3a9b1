// The camera side of the camera model on picture-file cameras.
#include <gtest/gtest.h>
#include <unistd.h>

#include "app/library/zq_camera_model.h"
#include "platform/capture/capture_fixtures.h"
#include "platform/foundation/main_queue.h"

namespace capture = platform::capture;
namespace fs = std::filesystem;

namespace {

// Makes the two pictures once for the whole suite and shares them through static members. The
// camera list is global, so it is reset after each test to keep one test's cameras out of the
// next.
class CameraModelCapture : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // The process id keeps test runs at the same time apart. The folder is emptied first, in case
    // an earlier process with the same id left files behind.
    dir_ = fs::temp_directory_path() / ("camera_model_capture_" + std::to_string(::getpid()));
    fs::remove_all(dir_);
    face_ = capture::fixtures::makeRotatedFacePicture(dir_);
    plain_ = capture::fixtures::makeFaceFreePicture(dir_);
  }
  static void TearDownTestSuite() { fs::remove_all(dir_); }
  void TearDown() override { capture::CaptureDevice::resetCameras(); }

  static capture::CameraSpec back(const std::string &picture) {
    return {capture::DevicePosition::Back, picture};
  }
  // The empty list is the flash modes this camera supports.
  static capture::CameraSpec front(const std::string &picture) {
    return {capture::DevicePosition::Front, picture, {}, capture::FlashMode::Off};
  }

  static inline fs::path dir_;
  static inline std::string face_, plain_;
};

// A running session on the default camera with a still output.
struct Rig {
  capture::CaptureSession session;
  capture::StillImageOutput output;
  std::shared_ptr<capture::DeviceInput> input;
  Rig() {
    // The default camera is looked up here, so useCameras has to be called before a Rig is made.
    // Without a camera the input is null and the output ends up with no video connection.
    input = capture::DeviceInput::make(capture::CaptureDevice::defaultDevice());
    if (input) session.addInput(input);
    session.addOutput(&output);
    session.startRunning();
  }
};

}  // namespace

TEST_F(CameraModelCapture, RotatedStillArrivesWithItsOrientationAndTurnsUpright) {
  ASSERT_FALSE(face_.empty());
  capture::CaptureDevice::useCameras({back(face_)});
  Rig rig;
  std::optional<ZQCapturedPicture> picture;
  bool answered = false;
  // The handler writes to locals by reference, so the test must wait for the answer before it
  // leaves.
  ZQCameraModel::photographWithOutPut(&rig.output, 1, [&](auto p, auto error) {
    EXPECT_FALSE(error);
    picture = std::move(p);
    answered = true;
  });
  EXPECT_FALSE(answered);  // asynchronous
  // Runs the main queue until the handler has set the flag. It is an ASSERT because the picture is
  // read right after.
  ASSERT_TRUE(platform::mainQueue()->runUntil([&] { return answered; }, 60));
  ASSERT_TRUE(picture);
  // The still keeps its stored orientation although portrait was asked for. The request is seen on
  // the connection instead.
  EXPECT_EQ(picture->orientation, capture::ImageOrientation::Right);
  EXPECT_EQ(rig.output.connectionWithMediaTypeVideo()->videoOrientation,
            capture::VideoOrientation::Portrait);
  const platform::Bitmap up = ZQCameraModel::uprightPicture(*picture);
  EXPECT_EQ(up.width(), capture::fixtures::kFaceUprightWidth);
  EXPECT_EQ(up.height(), capture::fixtures::kFaceUprightHeight);
  EXPECT_EQ(up.scale(), 1.0);
  // Skin at the face box's middle, background just outside its corners.
  const auto box = capture::fixtures::kFaceBox;
  const platform::Rgba mid = up.pixel(box.x + box.w / 2, box.y + box.h / 3);
  // The still has been through JPEG, which shifts colours slightly, so each channel may differ by
  // 20: red may lie between 204 and 244.
  EXPECT_NEAR(mid.r, 0xE0, 20);
  EXPECT_NEAR(mid.b, 0x90, 20);
  const platform::Rgba corner = up.pixel(box.x - 20, box.y - 20);
  EXPECT_NEAR(corner.r, 0x30, 20);
  EXPECT_NEAR(corner.b, 0xA0, 20);
}

TEST_F(CameraModelCapture, NoConnectionOrNoDataGivesNoPictureAndNoError) {
  // No camera: no connection, answered at once.
  capture::CaptureDevice::useCameras({});
  Rig none;
  int calls = 0;
  ZQCameraModel::photographWithOutPut(&none.output, 1, [&](auto p, auto error) {
    EXPECT_FALSE(p);
    EXPECT_FALSE(error);
    ++calls;
  });
  // The queue has not been run yet, so this shows that the handler was called within the call
  // itself.
  EXPECT_EQ(calls, 1);
  // A camera whose picture is gone: the capture fails without data.
  capture::CaptureDevice::useCameras({back((dir_ / "missing.jpg").string())});
  // A missing file still gives a camera and a connection, so this failure only shows up during the
  // capture and is answered through the queue.
  Rig gone;
  ZQCameraModel::photographWithOutPut(&gone.output, 3, [&](auto p, auto error) {
    EXPECT_FALSE(p);
    EXPECT_FALSE(error);
    ++calls;
  });
  // Both halves share the counter: 1 from the immediate answer, 2 once this capture has answered.
  ASSERT_TRUE(platform::mainQueue()->runUntil([&] { return calls == 2; }, 30));
  // The orientation was set before the capture failed, so it is still on the connection.
  EXPECT_EQ(gone.output.connectionWithMediaTypeVideo()->videoOrientation,
            capture::VideoOrientation::LandscapeRight);
}

TEST_F(CameraModelCapture, FlipNeedsTwoCamerasAndAnimatesTheWayBack) {
  // No camera, one camera and two: only the last may flip.
  const struct {
    std::vector<capture::CameraSpec> cameras;
    bool flips;
  } cases[] = {{{}, false}, {{back(plain_)}, false}, {{back(plain_), front(face_)}, true}};
  for (const auto &c : cases) {
    capture::CaptureDevice::useCameras(c.cameras);
    Rig rig;
    capture::PreviewLayer layer(&rig.session);
    // The rig starts on the default camera, the back one here, so the first change leads to the
    // front.
    auto other = ZQCameraModel::changeCameraDirectionWithInput(rig.input, &layer);
    EXPECT_EQ(other != nullptr, c.flips) << c.cameras.size();
    if (!c.flips) {
      // A refused change must not leave a flip on the preview.
      EXPECT_TRUE(layer.animations().empty());
      continue;
    }
    EXPECT_EQ(other->device()->position(), capture::DevicePosition::Front);
    ASSERT_EQ(layer.animations().size(), 1u);
    EXPECT_EQ(layer.animations()[0].type, "oglFlip");
    EXPECT_EQ(layer.animations()[0].subtype, "fromRight");
    EXPECT_EQ(layer.animations()[0].duration, 0.5);
    // This local hides the fixture's back() helper for the rest of the block. The layer keeps its
    // earlier animation, so the way back is entry 1.
    auto back = ZQCameraModel::changeCameraDirectionWithInput(other, &layer);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->device()->position(), capture::DevicePosition::Back);
    EXPECT_EQ(layer.animations()[1].subtype, "fromLeft");
    // Compares shared pointers: the lookup must return the same device object, not an equal new
    // one.
    EXPECT_EQ(ZQCameraModel::cameraWithPosition(2), other->device());
  }
  // The new list replaces the old one, so no back camera is left to find.
  capture::CaptureDevice::useCameras({front(face_)});
  EXPECT_FALSE(ZQCameraModel::cameraWithPosition(1));
  EXPECT_TRUE(ZQCameraModel::cameraWithPosition(2));
}

TEST_F(CameraModelCapture, FlashCyclesAndARefusedLockKeepsTheMode) {
  capture::CaptureDevice::useCameras({back(plain_)});
  auto camera = ZQCameraModel::cameraWithPosition(1);
  ASSERT_TRUE(camera);
  // Starts from auto so that the three steps give 0, 1 and 2 whatever mode the camera began with.
  ZQCameraModel::flashMode(camera, 2);
  std::vector<int> seen;
  for (int i = 0; i < 3; ++i) {
    ZQCameraModel::flashMode(camera,
                             ZQCameraModel::nextFlashMode(static_cast<int>(camera->flashMode())));
    seen.push_back(static_cast<int>(camera->flashMode()));
  }
  EXPECT_EQ(seen, (std::vector<int>{0, 1, 2}));  // auto, off, on, auto
  camera->setRefusesLock(true);
  // The loop ended on auto, so asking for off would show if the refused lock were ignored.
  ZQCameraModel::flashMode(camera, 0);
  EXPECT_EQ(camera->flashMode(), capture::FlashMode::Auto);
  // A camera without that mode keeps its own; other values mean auto.
  capture::CaptureDevice::useCameras(
      {{capture::DevicePosition::Back, plain_, {capture::FlashMode::Off}}});
  // The camera is looked up again, as the old pointer belongs to the list before the change.
  camera = ZQCameraModel::cameraWithPosition(1);
  // 7 is mapped to auto, which this camera lacks, so it stays off.
  ZQCameraModel::flashMode(camera, 7);
  EXPECT_EQ(camera->flashMode(), capture::FlashMode::Off);
  // No camera is allowed: the call returns without doing anything.
  ZQCameraModel::flashMode(nullptr, 1);
}
