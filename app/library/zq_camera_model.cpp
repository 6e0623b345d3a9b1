/*
 * Computes picture sizes, JPEG data and camera choices from its arguments and keeps nothing
 * between calls. Stills travel from the output's video connection through the decoder to the
 * caller's handler, and cameras are looked up afresh in the platform's list. Missing input mostly
 * ends in a null or empty result, so callers have to check what they get.
 */
#include "app/library/zq_camera_model.h"

#include <cmath>

namespace {

// Tries JPEG first and then PNG. Anything else gives none.
std::optional<platform::Bitmap> decodePicture(const std::string &data) {
  if (auto jpeg = platform::Bitmap::decodeJPEG(data)) return jpeg;
  return platform::Bitmap::decodePNG(data);
}

}  // namespace

std::optional<platform::Bitmap> ZQCameraModel::getThumImgOfConextWithData(const std::string &data,
                                                                          int32_t maxPixelSize) {
  if (data.empty() || maxPixelSize < 1) return std::nullopt;
  const auto image = decodePicture(data);
  if (!image) return std::nullopt;
  const int w = image->width(), h = image->height();
  int nw, nh;
  // The ratio in single precision, the quotient in double and truncated: 4032 × 3024
  // at 1080 is 1080 × 809.
  if (w > h) {
    const float r = static_cast<float>(w) / static_cast<float>(maxPixelSize);
    nw = maxPixelSize;
    // 4032 / 1080 rounded to a float lies just above 3.7333, so 3024 divided by it is a little
    // under 810 and is cut to 809.
    nh = static_cast<int>(static_cast<double>(h) / r);
  } else {
    const float r = static_cast<float>(h) / static_cast<float>(maxPixelSize);
    nh = maxPixelSize;
    nw = static_cast<int>(static_cast<double>(w) / r);
  }
  // Very narrow pictures can lose their short side: 1 × 2000 at 1080 would be 0 wide.
  if (nw < 1 || nh < 1) return std::nullopt;
  return image->scaled(nw, nh);
}

std::string ZQCameraModel::compressImage(const platform::Bitmap &image, uint64_t maxLength) {
  std::string data = image.encodeJPEG(1.0).value_or("");
  if (data.size() < maxLength) return data;
  double low = 0, high = 1, q = 1;
  // At most six qualities are tried, from 0.5 on. With a limit of 100000, 80000 bytes at 0.5 is
  // under 90 percent and moves on to 0.75; 120000 there goes back to 0.625; 95000 there is close
  // enough and stops.
  for (int i = 0; i < 6; ++i) {
    q = (low + high) / 2;
    data = image.encodeJPEG(q).value_or("");
    if (static_cast<double>(data.size()) < 0.9 * static_cast<double>(maxLength)) {
      low = q;
    } else if (data.size() <= maxLength) {
      break;
    } else {
      high = q;
    }
  }
  // The last quality tried decides, not the best one seen. It may be well under the limit, which
  // is accepted, or still over it.
  if (data.size() <= maxLength) return data;
  std::optional<platform::Bitmap> picture = decodePicture(data);
  size_t previous = 0;
  // The size check against the previous round ends the loop when shrinking no longer changes the
  // data.
  while (picture && data.size() > maxLength && data.size() != previous) {
    previous = data.size();
    // Data size goes roughly with the area, so each side shrinks by the square root: 400000 bytes
    // against 100000 gives 0.5, and 2000 × 1000 becomes 1000 × 500. As this is an estimate, it may
    // take several rounds.
    const float s = std::sqrt(static_cast<float>(maxLength) / static_cast<float>(data.size()));
    const int w = static_cast<int>(picture->width() * s),
              h = static_cast<int>(picture->height() * s);
    // Stopping here returns data that is still over the limit.
    if (w < 1 || h < 1) break;
    picture = picture->scaled(w, h);
    if (!picture) break;
    // A failed encoding keeps the old data, whose unchanged size then ends the loop.
    data = picture->encodeJPEG(q).value_or(data);
  }
  return data;
}

std::optional<std::string> ZQCameraModel::contentTypeForImageData(const std::string &data) {
  if (data.empty()) return std::nullopt;
  // char may be signed, and without the cast 0xFF and 0x89 would not match.
  switch (static_cast<unsigned char>(data[0])) {
    case 0xFF: return "jpeg";
    case 0x89: return "png";
    case 0x47: return "gif";
    case 0x49:
    case 0x4D: return "tiff";
    case 0x52:
      // RIFF is a container for other formats too, so the name at byte 8 is checked as well, which
      // needs 12 bytes.
      if (data.size() >= 12 && data.compare(0, 4, "RIFF") == 0 && data.compare(8, 4, "WEBP") == 0)
        return "webp";
      return std::nullopt;
    default: return std::nullopt;
  }
}

int ZQCameraModel::getCameraOrientation(int statusBarOrientation) {
  switch (statusBarOrientation) {
    case 1:
    case 2: return 1;
    case 3: return 3;
    default: return 4;
  }
}

int ZQCameraModel::flashModeFor(int requested) {
  return requested == 0 || requested == 1 ? requested : 2;
}

// ---- the camera side

namespace capture = platform::capture;

ZQCameraModel::Device ZQCameraModel::cameraWithPosition(int position) {
  for (const auto &device : capture::CaptureDevice::devices())
    if (static_cast<int>(device->position()) == position) return device;
  return nullptr;
}

void ZQCameraModel::flashMode(const Device &device, int requested) {
  if (!device) return;
  const auto mode = static_cast<capture::FlashMode>(flashModeFor(requested));
  // A refused lock returns without unlocking; past this line the unlock is always reached.
  if (!device->lockForConfiguration()) return;
  if (device->isFlashModeSupported(mode)) device->setFlashMode(mode);
  device->unlockForConfiguration();
}

void ZQCameraModel::photographWithOutPut(capture::StillImageOutput *output, int orientation,
                                         PhotoHandler handler) {
  capture::CaptureConnection *connection =
      output ? output->connectionWithMediaTypeVideo() : nullptr;
  if (!connection) {
    if (handler) handler(std::nullopt, std::nullopt);
    return;
  }
  // Set before the capture starts, and it stays on the connection afterwards.
  connection->videoOrientation = static_cast<capture::VideoOrientation>(orientation);
  output->captureStillImageAsynchronously(
      connection, [handler = std::move(handler)](std::optional<std::string> jpeg,
                                                 std::optional<std::string> error) {
        if (!handler) return;
        // Without data the capture's error is not passed on: callers treat a
        // result without a picture as a failed capture.
        if (!jpeg) return handler(std::nullopt, std::nullopt);
        handler(capture::decodeStillPicture(*jpeg), std::move(error));
      });
}

ZQCameraModel::Input ZQCameraModel::changeCameraDirectionWithInput(
    const Input &input, capture::PreviewLayer *previewLayer) {
  if (capture::CaptureDevice::devices().size() < 2) return nullptr;
  // Without an input the position is 0, which counts as not front, so the change goes to the front
  // camera.
  const int position = input && input->device() ? static_cast<int>(input->device()->position()) : 0;
  if (previewLayer)
    previewLayer->addAnimation(
        {"oglFlip", position == 2 ? "fromLeft" : "fromRight", 0.5, "easeInEaseOut"});
  return capture::DeviceInput::make(cameraWithPosition(position == 2 ? 1 : 2));
}

int ZQCameraModel::nextFlashMode(int current) {
  switch (current) {
    case 2: return 0;
    case 1: return 2;
    default: return 1;
  }
}

platform::Bitmap ZQCameraModel::uprightPicture(const ZQCapturedPicture &picture) {
  return picture.upright();
}
