#pragma once
// What the face camera and the face crop do with the camera and with
// pictures, stateless. The camera side (over platform/capture): a camera by
// position, its flash mode under its configuration lock, one still taken
// with an orientation and decoded with the orientation it was stored with,
// and the switch to the other camera with a flip on the preview. The picture
// side: a picture redrawn so that its longer side has a given length, JPEG
// data squeezed under a byte limit (quality bisected, then the picture
// shrunk), the type of image data by its first byte, and the camera's
// orientation and flash choices.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/capture/capture.h"
#include "platform/graphics/bitmap.h"

// A still as decoded: its stored pixels and how to turn them upright.
using ZQCapturedPicture = platform::capture::StillPicture;

class ZQCameraModel {
 public:
  using Device = std::shared_ptr<platform::capture::CaptureDevice>;
  using Input = std::shared_ptr<platform::capture::DeviceInput>;
  // The picture or none, and the error the capture reported.
  using PhotoHandler = std::function<void(std::optional<ZQCapturedPicture> picture,
                                          std::optional<std::string> error)>;

  // The first camera the platform lists at `position` (1 back, 2 front).
  static Device cameraWithPosition(int position);
  // Sets `requested` (mapped by flashModeFor) when the camera takes the lock
  // and supports the mode; otherwise nothing changes.
  static void flashMode(const Device &device, int requested);
  // One still from the output's video connection at `orientation` (1 ... 4).
  // No connection: the handler at once with no picture and no error. A
  // capture without data: no picture and no error. Otherwise the decoded
  // picture with the capture's error (normally none). The handler runs where
  // the output answers: the main queue.
  static void photographWithOutPut(platform::capture::StillImageOutput *output, int orientation,
                                   PhotoHandler handler);
  // An input of the other camera (front from back, back from anything else)
  // after adding the flip to the preview; none, and no flip, with fewer
  // than two cameras.
  static Input changeCameraDirectionWithInput(const Input &input,
                                              platform::capture::PreviewLayer *previewLayer);
  // The flash button's cycle: auto to off, on to auto, off to on.
  static int nextFlashMode(int current);
  // A picture turned upright at scale 1 (a copy when it already is).
  static platform::Bitmap uprightPicture(const ZQCapturedPicture &picture);
  // JPEG or PNG data redrawn to `maxPixelSize` on its longer side (smaller
  // pictures grow); none for empty or undecodable data or a size below 1.
  static std::optional<platform::Bitmap> getThumImgOfConextWithData(const std::string &data,
                                                                    int32_t maxPixelSize);
  // JPEG data of at most `maxLength` bytes where the picture allows it.
  static std::string compressImage(const platform::Bitmap &image, uint64_t maxLength);
  // "jpeg", "png", "gif", "tiff", "webp" or none.
  static std::optional<std::string> contentTypeForImageData(const std::string &data);
  // The capture orientation for a status-bar orientation: 1 portrait (also
  // for upside down), 3 landscape right, 4 landscape left (also unknown).
  static int getCameraOrientation(int statusBarOrientation);
  // 0 off, 1 on, anything else auto (2).
  static int flashModeFor(int requested);
};
