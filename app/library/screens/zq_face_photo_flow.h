#pragma once
// How the steps of taking a face picture meet: the person form makes the face
// camera screen with its photo handler, the camera pushes the crop screen
// with the photo, and only the crop screen calls the handler, with the JPEG
// data of the final face picture.

#include <QImage>
#include <cstdint>
#include <functional>
#include <vector>

namespace platform::ui {
class ViewController;
}

using ZQFacePhotoHandler = std::function<void(const std::vector<uint8_t> &jpeg)>;

// `ZQCameraViewController`, ready to be pushed.
platform::ui::ViewController *zqMakeFaceCameraScreen(ZQFacePhotoHandler handler);
// `ZQFaceScreenTailoringViewController` over `photo` (upright), ready to be pushed.
platform::ui::ViewController *zqMakeFaceCropScreen(const QImage &photo, ZQFacePhotoHandler handler);
