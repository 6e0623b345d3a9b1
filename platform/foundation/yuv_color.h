#pragma once
// How a decoded YUV picture's numbers become colours: the range its samples
// use and the matrix its encoder mixed R, G and B with. Cameras send
// limited-range pictures (Y 16..235, chroma 16..240) almost always, full
// range only as JPEG ("yuvj") pictures; the matrix is BT.601 for standard
// definition and BT.709 for HD. Every YUV view, on the GPU and on the CPU,
// converts with the numbers given here, so that a picture looks the same in
// each of them. Qt-free.

#include <cstdint>

namespace platform {

enum class YuvRange : uint8_t { Unspecified, Limited, Full };
enum class YuvMatrix : uint8_t { Unspecified, Bt601, Bt709 };

struct YuvColor {
    YuvRange range = YuvRange::Unspecified;
    YuvMatrix matrix = YuvMatrix::Unspecified;

    // What the stream left unsaid, for a picture `height` rows high: limited
    // range, and BT.709 from 720 rows on, BT.601 below.
    YuvColor resolved(int height) const;
    bool operator==(const YuvColor &o) const { return range == o.range && matrix == o.matrix; }
    bool operator!=(const YuvColor &o) const { return !(*this == o); }
};

// From a decoder's codes: libavutil's AVColorRange (1 limited, 2 full) and
// AVColorSpace (1 BT.709; 4, 5 and 6 BT.601) numbers, and whether the
// picture's pixel format is one of the full-range "yuvj" ones. Other codes
// are left unspecified.
YuvColor yuvColorFromCodes(int avColorRange, int avColorSpace, bool fullRangeFormat);

// rgb = matrix * (yuv - offset), everything in 0..1 (a sample's value / 255);
// the matrix column-major, as GLSL's mat3 takes it.
struct YuvToRgb {
    float matrix[9];
    float offset[3];
};
// For a colour whose unspecified parts are resolved for `height` rows.
YuvToRgb yuvToRgb(YuvColor color, int height);
// One pixel, each channel rounded and clamped to 0..255.
void yuvPixelToRgb(const YuvToRgb &m, uint8_t y, uint8_t u, uint8_t v, uint8_t rgb[3]);

// The names the YUV fragment shaders take the conversion under: a mat3 and
// a vec3, for rgb = yuvMatrix * (yuv - yuvOffset).
inline constexpr const char kYuvMatrixUniform[] = "yuvMatrix";
inline constexpr const char kYuvOffsetUniform[] = "yuvOffset";

}  // namespace platform
