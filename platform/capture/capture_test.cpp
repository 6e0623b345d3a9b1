#include "platform/capture/capture.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>

#include "platform/capture/capture_fixtures.h"
#include "platform/foundation/main_queue.h"

namespace capture = platform::capture;
namespace fs = std::filesystem;

namespace {

fs::path scratchRoot() {
    return fs::temp_directory_path() / ("capture_test_" + std::to_string(::getpid()));
}

// The pictures go when the program ends.
struct ScratchCleanup {
    ~ScratchCleanup() {
        std::error_code ec;
        fs::remove_all(scratchRoot(), ec);
    }
} g_scratchCleanup;

fs::path scratch(const std::string &name) {
    const fs::path dir = scratchRoot() / name;
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

std::string readAll(const std::string &path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

bool isSkin(platform::Rgba p) {
    return std::abs(p.r - 0xE0) < 24 && std::abs(p.g - 0xB0) < 24 && std::abs(p.b - 0x90) < 24;
}

}  // namespace

TEST(CaptureStill, RotatedPhotoComesOutUprightWithItsFaceInPlace) {
    const std::string path = capture::fixtures::makeRotatedFacePicture(scratch("face"));
    ASSERT_FALSE(path.empty());
    const std::string data = readAll(path);
    EXPECT_EQ(capture::exifOrientation(data), 6);
    const auto still = capture::decodeStillPicture(data);
    ASSERT_TRUE(still);
    EXPECT_EQ(still->orientation, capture::ImageOrientation::Right);
    EXPECT_EQ(still->pixels.width(), 4032);
    EXPECT_EQ(still->width(), 3024);
    const platform::Bitmap up = still->upright();
    ASSERT_EQ(up.width(), 3024);
    ASSERT_EQ(up.height(), 4032);
    // The skin-coloured pixels fill the face box and nothing outside it.
    int minX = up.width(), minY = up.height(), maxX = -1, maxY = -1;
    for (int y = 0; y < up.height(); y += 4)
        for (int x = 0; x < up.width(); x += 4)
            if (isSkin(up.pixel(x, y))) {
                minX = std::min(minX, x), maxX = std::max(maxX, x);
                minY = std::min(minY, y), maxY = std::max(maxY, y);
            }
    const auto box = capture::fixtures::kFaceBox;
    EXPECT_NEAR(minX, box.x, 8);
    EXPECT_NEAR(maxX, box.x + box.w, 8);
    EXPECT_NEAR(minY, box.y, 8);
    EXPECT_NEAR(maxY, box.y + box.h, 8);
}

TEST(CaptureStill, EveryOrientationTurnsTheStoredPixels) {
    // Stored 3 x 2, pixel values name their stored place: r = x, g = y.
    auto stored = platform::Bitmap::make(3, 2).value();
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
            stored.setPixel(x, y, {static_cast<uint8_t>(x), static_cast<uint8_t>(y), 0, 255});
    const struct {
        int exif;
        int w, h;
        int topLeftX, topLeftY;  // the stored pixel shown at the top left
    } cases[] = {{1, 3, 2, 0, 0}, {2, 3, 2, 2, 0}, {3, 3, 2, 2, 1}, {4, 3, 2, 0, 1},
                 {5, 2, 3, 0, 0}, {6, 2, 3, 0, 1}, {7, 2, 3, 2, 1}, {8, 2, 3, 2, 0}};
    for (const auto &c : cases) {
        const auto up = capture::turnUpright(stored, capture::orientationFromExif(c.exif));
        EXPECT_EQ(up.width(), c.w) << c.exif;
        EXPECT_EQ(up.height(), c.h) << c.exif;
        EXPECT_EQ(up.pixel(0, 0).r, c.topLeftX) << c.exif;
        EXPECT_EQ(up.pixel(0, 0).g, c.topLeftY) << c.exif;
    }
    EXPECT_EQ(capture::exifOrientation("no picture"), 1);
    EXPECT_FALSE(capture::decodeStillPicture("no picture"));
}

TEST(CaptureDevices, TheFolderNamesTheCameras) {
    const fs::path dir = scratch("folder");
    const std::string face = capture::fixtures::makeFaceFreePicture(dir, "back.jpg");
    ASSERT_FALSE(face.empty());
    EXPECT_EQ(capture::CaptureDevice::camerasInFolder(dir.string()).size(), 1u);
    fs::copy_file(face, dir / "front.jpg");
    auto both = capture::CaptureDevice::camerasInFolder(dir.string());
    ASSERT_EQ(both.size(), 2u);
    EXPECT_EQ(both[0].position, capture::DevicePosition::Back);
    EXPECT_EQ(both[1].position, capture::DevicePosition::Front);
    EXPECT_TRUE(both[1].flashModes.empty());
    EXPECT_TRUE(capture::CaptureDevice::camerasInFolder((dir / "missing").string()).empty());

    capture::CaptureDevice::useCameras({});
    EXPECT_EQ(capture::CaptureDevice::defaultDevice(), nullptr);
    EXPECT_EQ(capture::DeviceInput::make(nullptr), nullptr);
    capture::CaptureDevice::useCameras(both);
    EXPECT_EQ(capture::CaptureDevice::devices().size(), 2u);
    capture::CaptureDevice::resetCameras();
}

TEST(CaptureDevices, FlashChangesOnlyUnderTheLock) {
    capture::CaptureDevice camera({capture::DevicePosition::Back,
                                   "",
                                   {capture::FlashMode::Off, capture::FlashMode::Auto},
                                   capture::FlashMode::Auto,
                                   false});
    EXPECT_FALSE(camera.setFlashMode(capture::FlashMode::Off));
    ASSERT_TRUE(camera.lockForConfiguration());
    EXPECT_FALSE(camera.setFlashMode(capture::FlashMode::On));  // not supported
    EXPECT_TRUE(camera.setFlashMode(capture::FlashMode::Off));
    camera.unlockForConfiguration();
    camera.setRefusesLock(true);
    std::string why;
    EXPECT_FALSE(camera.lockForConfiguration(&why));
    EXPECT_FALSE(why.empty());
    EXPECT_FALSE(camera.setFlashMode(capture::FlashMode::Auto));
    EXPECT_EQ(camera.flashMode(), capture::FlashMode::Off);
}

TEST(CaptureSession, StillsAreTheCamerasPictureAnsweredOnTheMainQueue) {
    const fs::path dir = scratch("session");
    const std::string path = capture::fixtures::makeFaceFreePicture(dir, "back.jpg");
    ASSERT_FALSE(path.empty());
    auto camera = std::make_shared<capture::CaptureDevice>(
        capture::CameraSpec{capture::DevicePosition::Back, path});
    capture::CaptureSession session;
    capture::StillImageOutput output;
    session.addOutput(&output);
    EXPECT_EQ(output.connectionWithMediaTypeVideo(), nullptr);
    auto input = capture::DeviceInput::make(camera);
    ASSERT_TRUE(session.canAddInput(input));
    session.addInput(input);
    EXPECT_FALSE(session.canAddInput(capture::DeviceInput::make(camera)));
    ASSERT_TRUE(session.previewPicture());
    EXPECT_EQ(session.previewPicture()->width(), 1280);

    auto *connection = output.connectionWithMediaTypeVideo();
    ASSERT_NE(connection, nullptr);
    int answers = 0;
    std::optional<std::string> got, error;
    auto take = [&] {
        output.captureStillImageAsynchronously(connection, [&](auto jpeg, auto err) {
            EXPECT_TRUE(platform::mainQueue()->isMainThread());
            got = std::move(jpeg), error = std::move(err);
            ++answers;
        });
    };
    take();  // not running: no data
    ASSERT_TRUE(platform::mainQueue()->runUntil([&] { return answers == 1; }, 30));
    EXPECT_FALSE(got);
    EXPECT_TRUE(error);
    session.startRunning();
    take();
    EXPECT_EQ(output.pendingCaptures(), 1);
    ASSERT_TRUE(platform::mainQueue()->runUntil([&] { return answers == 2; }, 30));
    EXPECT_EQ(output.pendingCaptures(), 0);
    ASSERT_TRUE(got);
    EXPECT_EQ(*got, readAll(path));
    EXPECT_FALSE(error);
}
