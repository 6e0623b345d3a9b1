/*
 * Draws into, resamples and codes a bitmap kept as one tightly packed array of RGBA bytes, top row
 * first. Bitmaps with pixels come from make, which the scaler and both decoders go through, so its
 * size limits hold for them too. The PNG and JPEG libraries report errors by longjmp: each coder
 * sets its jump point before the library calls that can fail, and there releases the library's
 * state and returns nothing.
 */
#include "platform/graphics/bitmap.h"

#include <png.h>

#include <algorithm>
#include <cmath>
#include <csetjmp>
#include <cstdio>
#include <cstring>

#include <jpeglib.h>

namespace platform {

std::optional<Bitmap> Bitmap::make(int width, int height, double scale) {
    if (width < 1 || height < 1 || width > kMaxSide || height > kMaxSide) return std::nullopt;
    Bitmap b;
    b.width_ = width;
    b.height_ = height;
    // A zero, negative or NaN scale fails the comparison and becomes 1.
    b.scale_ = scale > 0 ? scale : 1.0;
    b.pixels_.assign(static_cast<std::size_t>(width) * height * 4, 0);
    return b;
}

// The pointer goes straight into the pixel storage, so it lasts only as long as this bitmap keeps
// that storage.
std::uint8_t *Bitmap::row(int y) {
    if (y < 0 || y >= height_) return nullptr;
    return &pixels_[static_cast<std::size_t>(y) * width_ * 4];
}

// Outside the bitmap this reads as transparent black. Inside, a pixel starts at (y * width + x) *
// 4: in a bitmap 10 wide, (3, 2) is at byte 92.
Rgba Bitmap::pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return {};
    const std::uint8_t *p = &pixels_[(static_cast<std::size_t>(y) * width_ + x) * 4];
    return {p[0], p[1], p[2], p[3]};
}

// Replaces all four components without blending, and ignores points outside the bitmap.
void Bitmap::setPixel(int x, int y, Rgba c) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    std::uint8_t *p = &pixels_[(static_cast<std::size_t>(y) * width_ + x) * 4];
    p[0] = c.r;
    p[1] = c.g;
    p[2] = c.b;
    p[3] = c.a;
}

void Bitmap::fill(Rgba c) {
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x) setPixel(x, y, c);
}

void Bitmap::fillRect(double x, double y, double w, double h, Rgba c) {
    // ceil(x - 0.5) is the first pixel whose centre is at or past x. With x = 1.5 and w = 2 the
    // bounds are 1 and 3, so pixels 1 and 2 are filled. The right edge is exclusive, so rectangles
    // sharing an edge neither overlap nor leave a gap.
    const int x0 = std::max(0, static_cast<int>(std::ceil(x - 0.5)));
    const int y0 = std::max(0, static_cast<int>(std::ceil(y - 0.5)));
    const int x1 = std::min(width_, static_cast<int>(std::ceil(x + w - 0.5)));
    const int y1 = std::min(height_, static_cast<int>(std::ceil(y + h - 0.5)));
    for (int py = y0; py < y1; ++py)
        for (int px = x0; px < x1; ++px) setPixel(px, py, c);
}

void Bitmap::fillEllipse(double x, double y, double w, double h, Rgba c) {
    // Also keeps the radii, which are divisors below, from being zero.
    if (w <= 0 || h <= 0) return;
    const double cx = x + w / 2, cy = y + h / 2, rx = w / 2, ry = h / 2;
    const int x0 = std::max(0, static_cast<int>(std::floor(x)));
    const int y0 = std::max(0, static_cast<int>(std::floor(y)));
    const int x1 = std::min(width_, static_cast<int>(std::ceil(x + w)));
    const int y1 = std::min(height_, static_cast<int>(std::ceil(y + h)));
    for (int py = y0; py < y1; ++py) {
        for (int px = x0; px < x1; ++px) {
            // The pixel's centre, measured in radii from the ellipse's centre. In a 4 by 4 circle
            // the corner pixel gives 0.75 both ways, 1.125 in all, and stays unfilled.
            const double dx = (px + 0.5 - cx) / rx, dy = (py + 0.5 - cy) / ry;
            if (dx * dx + dy * dy <= 1.0) setPixel(px, py, c);
        }
    }
}

std::optional<Bitmap> Bitmap::scaled(int width, int height) const {
    // The copy keeps the scale, so its size in points changes along with its pixels.
    auto out = make(width, height, scale_);
    if (!out || width_ == 0) return std::nullopt;
    const double sx = static_cast<double>(width_) / width,
                 sy = static_cast<double>(height_) / height;
    for (int y = 0; y < height; ++y) {
        // Maps pixel centres, not corners, back to the source. Shrinking 4 rows to 2 gives 0.5 and
        // 2.5, the means of rows 0 and 1 and of rows 2 and 3. When enlarging, the outer rows would
        // fall outside the source, hence the clamp.
        const double fy = std::clamp((y + 0.5) * sy - 0.5, 0.0, height_ - 1.0);
        // On the last row y1 equals y0, so the row is blended with itself instead of reading past
        // the end.
        const int y0 = static_cast<int>(fy), y1 = std::min(y0 + 1, height_ - 1);
        const double ty = fy - y0;
        for (int x = 0; x < width; ++x) {
            const double fx = std::clamp((x + 0.5) * sx - 0.5, 0.0, width_ - 1.0);
            const int x0 = static_cast<int>(fx), x1 = std::min(x0 + 1, width_ - 1);
            const double tx = fx - x0;
            std::uint8_t v[4];
            for (int k = 0; k < 4; ++k) {
                auto at = [&](int px, int py) {
                    return pixels_[(static_cast<std::size_t>(py) * width_ + px) * 4 + k];
                };
                const double top = at(x0, y0) * (1 - tx) + at(x1, y0) * tx;
                const double bottom = at(x0, y1) * (1 - tx) + at(x1, y1) * tx;
                // The weights add up to 1, so the rounded result stays within 0..255.
                v[k] = static_cast<std::uint8_t>(std::lround(top * (1 - ty) + bottom * ty));
            }
            out->setPixel(x, y, {v[0], v[1], v[2], v[3]});
        }
    }
    return out;
}

namespace {

// The read position in the caller's string, which is borrowed and must outlive the decoding.
struct PngReader {
    const std::string *data;
    std::size_t offset = 0;
};

void pngWrite(png_structp png, png_bytep bytes, png_size_t length) {
    static_cast<std::string *>(png_get_io_ptr(png))
        ->append(reinterpret_cast<const char *>(bytes), length);
}

// The string needs no flushing, but a null callback would make libpng use its stdio flush, which
// takes the io pointer for a FILE.
void pngFlush(png_structp) {}

void pngRead(png_structp png, png_bytep bytes, png_size_t length) {
    auto *r = static_cast<PngReader *>(png_get_io_ptr(png));
    // The offset never passes the size, so the subtraction cannot wrap. png_error does not return:
    // it jumps back to the setjmp in decodePNG.
    if (length > r->data->size() - r->offset) png_error(png, "truncated");
    std::memcpy(bytes, r->data->data() + r->offset, length);
    r->offset += length;
}

}  // namespace

std::optional<std::string> Bitmap::encodePNG() const {
    if (pixels_.empty()) return std::nullopt;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!png) return std::nullopt;
    png_infop info = png_create_info_struct(png);
    std::string out;
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return std::nullopt;
    }
    png_set_write_fn(png, &out, pngWrite, pngFlush);
    png_set_IHDR(png, info, width_, height_, 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < height_; ++y) {
        png_write_row(png,
                      const_cast<png_bytep>(&pixels_[static_cast<std::size_t>(y) * width_ * 4]));
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

std::optional<Bitmap> Bitmap::decodePNG(const std::string &data) {
    // Checks the signature without consuming it; the reader starts at offset 0 and libpng reads
    // those eight bytes again.
    if (data.size() < 8 || png_sig_cmp(reinterpret_cast<png_const_bytep>(data.data()), 0, 8))
        return std::nullopt;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!png) return std::nullopt;
    png_infop info = png_create_info_struct(png);
    PngReader reader{&data};
    std::optional<Bitmap> out;
    // Declared before setjmp: libpng's error longjmp skips the destructors
    // of anything made after it, and a damaged file would leak the rows.
    std::vector<png_bytep> rows;
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        return std::nullopt;
    }
    png_set_read_fn(png, &reader, pngRead);
    // Makes png_read_info fail on an oversized header, before any pixel memory is reserved.
    png_set_user_limits(png, kMaxSide, kMaxSide);
    png_read_info(png, info);
    // These four bring every PNG kind to 8-bit RGBA: palettes and low bit depths are expanded,
    // 16-bit samples cut to 8, grey spread over three channels, and opaque alpha added where there
    // is none.
    png_set_expand(png);
    png_set_strip_16(png);
    png_set_gray_to_rgb(png);
    png_set_add_alpha(png, 0xff, PNG_FILLER_AFTER);
    // Must follow the transformations, so that the row size checked below is that of the converted
    // rows.
    png_read_update_info(png, info);
    out = make(static_cast<int>(png_get_image_width(png, info)),
               static_cast<int>(png_get_image_height(png, info)));
    // libpng writes whole rows through bare pointers, so a row of any other length must not get
    // past this point.
    if (!out || png_get_rowbytes(png, info) != static_cast<png_size_t>(out->width_) * 4) {
        png_destroy_read_struct(&png, &info, nullptr);
        return std::nullopt;
    }
    rows.resize(out->height_);
    for (int y = 0; y < out->height_; ++y)
        rows[y] = &out->pixels_[static_cast<std::size_t>(y) * out->width_ * 4];
    // Takes all row pointers at once because an interlaced picture visits its rows in several
    // passes.
    png_read_image(png, rows.data());
    png_destroy_read_struct(&png, &info, nullptr);
    return out;
}

namespace {

struct JpegError {
    // Must stay the first member: libjpeg knows only the address of mgr, and jpegFail casts it
    // back to JpegError.
    jpeg_error_mgr mgr;
    std::jmp_buf jump;
};

// Replaces libjpeg's default handler, which ends the process. An error_exit handler must not
// return to the library.
void jpegFail(j_common_ptr info) {
    std::longjmp(reinterpret_cast<JpegError *>(info->err)->jump, 1);
}

}  // namespace

std::optional<std::string> Bitmap::encodeJPEG(double quality) const {
    if (pixels_.empty()) return std::nullopt;
    jpeg_compress_struct info{};
    JpegError err{};
    info.err = jpeg_std_error(&err.mgr);
    err.mgr.error_exit = jpegFail;
    // libjpeg allocates this buffer and may replace it as the output grows; freeing it is left to
    // the caller.
    unsigned char *buffer = nullptr;
    unsigned long size = 0;
    std::vector<std::uint8_t> row(static_cast<std::size_t>(width_) * 3);
    if (setjmp(err.jump)) {
        jpeg_destroy_compress(&info);
        std::free(buffer);
        return std::nullopt;
    }
    jpeg_create_compress(&info);
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = static_cast<JDIMENSION>(width_);
    info.image_height = static_cast<JDIMENSION>(height_);
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    // Needs the input colour space set above, and sets a quality of its own, so the wanted quality
    // has to come after it.
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, static_cast<int>(std::lround(std::clamp(quality, 0.0, 1.0) * 100)),
                     TRUE);
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height) {
        const std::uint8_t *src =
            &pixels_[static_cast<std::size_t>(info.next_scanline) * width_ * 4];
        for (int x = 0; x < width_; ++x) {
            const unsigned a = src[x * 4 + 3];
            for (int k = 0; k < 3; ++k)
                row[x * 3 + k] = static_cast<std::uint8_t>(src[x * 4 + k] * a / 255);
        }
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&info, rows, 1);
    }
    // Writes out the remaining data and settles buffer and size, so the string can be built only
    // after it.
    jpeg_finish_compress(&info);
    std::string out(reinterpret_cast<const char *>(buffer), size);
    jpeg_destroy_compress(&info);
    std::free(buffer);
    return out;
}

std::optional<Bitmap> Bitmap::decodeJPEG(const std::string &data) {
    if (data.size() < 4) return std::nullopt;
    jpeg_decompress_struct info{};
    JpegError err{};
    info.err = jpeg_std_error(&err.mgr);
    err.mgr.error_exit = jpegFail;
    std::optional<Bitmap> out;
    if (setjmp(err.jump)) {
        jpeg_destroy_decompress(&info);
        return std::nullopt;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, reinterpret_cast<const unsigned char *>(data.data()),
                 static_cast<unsigned long>(data.size()));
    jpeg_read_header(&info, TRUE);
    // jpeg_read_header picks a default output colour space, so this comes after it and before
    // decompression starts. Grey pictures are converted to RGB as well.
    info.out_color_space = JCS_RGB;
    // Checked on the header's numbers, before jpeg_start_decompress sets up its working memory.
    if (info.image_width > static_cast<JDIMENSION>(kMaxSide) ||
        info.image_height > static_cast<JDIMENSION>(kMaxSide)) {
        jpeg_destroy_decompress(&info);
        return std::nullopt;
    }
    jpeg_start_decompress(&info);
    out = make(static_cast<int>(info.output_width), static_cast<int>(info.output_height));
    // The row buffer below holds three bytes per pixel, so any other layout is refused.
    if (!out || info.output_components != 3) {
        jpeg_destroy_decompress(&info);
        return std::nullopt;
    }
    std::vector<std::uint8_t> row(static_cast<std::size_t>(out->width_) * 3);
    while (info.output_scanline < info.output_height) {
        // Taken before the read, which moves output_scanline on to the next row.
        const int y = static_cast<int>(info.output_scanline);
        JSAMPROW rows[1] = {row.data()};
        jpeg_read_scanlines(&info, rows, 1);
        for (int x = 0; x < out->width_; ++x)
            out->setPixel(x, y, {row[x * 3], row[x * 3 + 1], row[x * 3 + 2], 255});
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return out;
}

}  // namespace platform
