#pragma once
// Reading QR codes and bar codes from pictures: the stand-in for the phone's
// camera scanner. Camera frames come from a FrameSource (picture files
// here), codes are read inside the scanning frame's crop of a grey picture,
// and a picture picked from the album is read whole. Only QR, EAN-13, EAN-8
// and Code 128 are looked for.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/graphics/bitmap.h"

namespace platform::qrscan {

enum class Symbology { QR, EAN13, EAN8, Code128 };

struct ScannedCode {
    Symbology symbology = Symbology::QR;
    std::string text;
};

// 8-bit luma, row by row, width * height bytes.
struct GreyImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> luma;

    // BT.601 luma of each pixel over white (a transparent pixel is white, as
    // a QR image with a transparent background is shown).
    static GreyImage fromBitmap(const Bitmap &bitmap);
    double meanLuma() const;
};

// Fractions of the picture's width and height. The default is the scanning
// frame's square in the middle of the camera picture.
struct CropRect {
    double x = 0.25;
    double y = 0.25;
    double width = 0.5;
    double height = 0.5;
};
inline constexpr CropRect kWholePicture{0.0, 0.0, 1.0, 1.0};

// The codes inside `crop` (zbar over the crop alone, so a code partly
// outside it is not read), in zbar's order; none for an empty picture, an
// image whose luma does not fill width * height, or a crop outside it. A
// crop is clamped to the picture. QR texts come as UTF-8 (zbar's reading
// of byte data: UTF-8 when it is valid UTF-8, else ISO 8859-1 or Shift JIS
// turned into UTF-8).
std::vector<ScannedCode> decodeCodes(const GreyImage &image, const CropRect &crop = {});

// A PNG or JPEG file (told by its first bytes, not its name) as a bitmap.
// Nothing when it cannot be opened, is neither or does not decode; `error`
// then says which.
std::optional<Bitmap> readPictureFile(const std::string &path, std::string *error = nullptr);

// The album: one picture file (PNG or JPEG) read whole, the last code found
// winning. Nothing when the file cannot be read or holds no code; `error`
// then says which ("no QR code or bar code found in <path>" for the latter).
std::optional<ScannedCode> decodePictureFile(const std::string &path, std::string *error = nullptr);

// The mean luma a well-lit scene's frame averages: the sRGB value of an 18%
// grey card.
inline constexpr double kMidGreyLuma = 118.0;

// The camera's brightness value of a frame, in exposure steps: log2 of the
// mean luma over kMidGreyLuma (mean luma taken within 1..255), so a
// mid-grey frame gives 0, each halving of the light one step less, and a
// frame darker than about 59 (half of mid grey) below -1.0, too dark to
// read without the torch. The range is about -6.9 (black) to +1.1 (white).
double brightnessFromMeanLuma(double meanLuma);

struct Frame {
    GreyImage image;
    double brightness = 0.0;
};

// A camera: frames one after the other, and its torch (a flag the screen
// sets; the picture files do not change with it).
class FrameSource {
public:
    virtual ~FrameSource() = default;
    // The next frame, or nothing when none is ready or the source has ended.
    virtual std::optional<Frame> nextFrame() = 0;
    virtual void setTorch(bool on) { torch_ = on; }
    bool torch() const { return torch_; }

private:
    bool torch_ = false;
};

// The picture files of a folder (PNG, JPEG: ".png", ".jpg", ".jpeg" in any
// case) in name order, over and over, each decoded when its turn comes (a
// file that no longer decodes is passed over). A frame's brightness is
// scripted by a "brightness.txt" beside them (one value a line, line k for
// the k-th file in name order), else, for files past its end or lines that
// are not one number, taken from its mean luma (brightnessFromMeanLuma).
// Nothing, with `error` set, for a folder that cannot be read or holds no
// pictures.
std::unique_ptr<FrameSource> makeFolderFrameSource(const std::string &folder,
                                                   std::string *error = nullptr);

}  // namespace platform::qrscan
