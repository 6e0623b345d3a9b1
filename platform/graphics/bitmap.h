#pragma once
// A small RGBA bitmap (8 bits per component, alpha last, straight colour)
// with a point-to-pixel scale, simple filled shapes, resampling and PNG /
// JPEG coding. Images of the app's views and utilities are drawn into it.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace platform {

struct Rgba {
    std::uint8_t r = 0, g = 0, b = 0, a = 0;
    bool operator==(const Rgba &o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
};

class Bitmap {
public:
    // Largest side accepted, in pixels: decoded files past it are refused.
    static constexpr int kMaxSide = 16384;

    Bitmap() = default;
    // A fully transparent bitmap; nothing when a side is not in 1..kMaxSide.
    static std::optional<Bitmap> make(int width, int height, double scale = 1.0);

    int width() const { return width_; }
    int height() const { return height_; }
    double scale() const { return scale_; }
    const std::vector<std::uint8_t> &pixels() const { return pixels_; }
    // The width * 4 bytes of row y, for decoders that write whole rows;
    // nullptr outside the bitmap.
    std::uint8_t *row(int y);

    Rgba pixel(int x, int y) const;
    void setPixel(int x, int y, Rgba colour);
    void fill(Rgba colour);
    // Pixels whose centres lie inside the shape take the colour.
    void fillRect(double x, double y, double w, double h, Rgba colour);
    void fillEllipse(double x, double y, double w, double h, Rgba colour);
    // A bilinear copy at the given pixel size.
    std::optional<Bitmap> scaled(int width, int height) const;

    std::optional<std::string> encodePNG() const;
    // quality 0..1; JPEG has no alpha, so transparent pixels come out black.
    std::optional<std::string> encodeJPEG(double quality) const;
    static std::optional<Bitmap> decodePNG(const std::string &data);
    static std::optional<Bitmap> decodeJPEG(const std::string &data);

private:
    int width_ = 0;
    int height_ = 0;
    double scale_ = 1.0;
    std::vector<std::uint8_t> pixels_;
};

}  // namespace platform
