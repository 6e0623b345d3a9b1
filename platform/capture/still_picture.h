#pragma once
// A camera still or an album picture as its file stores it: the pixels in the
// order the sensor wrote them and the EXIF orientation (read with libexif)
// that says how to turn them for showing. `upright()` turns them.

#include <optional>
#include <string>

#include "platform/graphics/bitmap.h"

namespace platform::capture {

// How a stored picture is to be turned, named like a phone's image
// orientation (0 up ... 7 right mirrored), from the EXIF values 1 ... 8.
enum class ImageOrientation {
    Up = 0,
    Down = 1,
    Left = 2,
    Right = 3,
    UpMirrored = 4,
    DownMirrored = 5,
    LeftMirrored = 6,
    RightMirrored = 7,
};

// The EXIF orientation tag (1 ... 8) of JPEG data; 1 when there is none or
// its value is out of range.
int exifOrientation(const std::string &jpeg);
ImageOrientation orientationFromExif(int exif);

struct StillPicture {
    Bitmap pixels;  // as stored
    ImageOrientation orientation = ImageOrientation::Up;

    int width() const;  // as shown, after turning
    int height() const;
    // The pixels turned as the orientation says, at scale 1.
    Bitmap upright() const;
};

// JPEG (with its EXIF orientation) or PNG data; none when undecodable.
std::optional<StillPicture> decodeStillPicture(const std::string &data);
// A bitmap turned by an orientation.
Bitmap turnUpright(const Bitmap &stored, ImageOrientation orientation);

}  // namespace platform::capture
