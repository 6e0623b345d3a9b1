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

// The codes inside `crop`, in the order they were found; none for an empty
// picture or a crop outside it.
std::vector<ScannedCode> decodeCodes(const GreyImage &image, const CropRect &crop = {});

// The album: one picture file (PNG or JPEG) read whole, the last code found
// winning. Nothing when the file cannot be read or holds no code; `error`
// then says which.
std::optional<ScannedCode> decodePictureFile(const std::string &path, std::string *error = nullptr);

// The camera's brightness value of a frame, in exposure steps: about 0 for a
// well-lit scene, below -1.0 a picture too dark to read without the torch.
double brightnessFromMeanLuma(double meanLuma);

struct Frame {
    GreyImage image;
    double brightness = 0.0;
};

// A camera: frames one after the other, and its torch.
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

// The picture files of a folder (PNG, JPEG) in name order, over and over.
// A frame's brightness is scripted by a "brightness.txt" beside them (one
// value a line, line k for the k-th file), else taken from its mean luma.
// Nothing, with `error` set, for a folder without pictures.
std::unique_ptr<FrameSource> makeFolderFrameSource(const std::string &folder,
                                                   std::string *error = nullptr);

}  // namespace platform::qrscan
