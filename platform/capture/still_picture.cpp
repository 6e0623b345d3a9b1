#include "platform/capture/still_picture.h"

#include <libexif/exif-data.h>

namespace platform::capture {

int exifOrientation(const std::string &jpeg) {
    if (jpeg.size() < 4) return 1;
    ExifData *exif = exif_data_new_from_data(reinterpret_cast<const unsigned char *>(jpeg.data()),
                                             static_cast<unsigned int>(jpeg.size()));
    if (!exif) return 1;
    int value = 1;
    ExifEntry *entry = exif_content_get_entry(exif->ifd[EXIF_IFD_0], EXIF_TAG_ORIENTATION);
    if (entry && entry->format == EXIF_FORMAT_SHORT && entry->components >= 1 && entry->data &&
        entry->size >= 2) {
        const int v = exif_get_short(entry->data, exif_data_get_byte_order(exif));
        if (v >= 1 && v <= 8) value = v;
    }
    exif_data_unref(exif);
    return value;
}

ImageOrientation orientationFromExif(int exif) {
    switch (exif) {
        case 2: return ImageOrientation::UpMirrored;
        case 3: return ImageOrientation::Down;
        case 4: return ImageOrientation::DownMirrored;
        case 5: return ImageOrientation::LeftMirrored;
        case 6: return ImageOrientation::Right;
        case 7: return ImageOrientation::RightMirrored;
        case 8: return ImageOrientation::Left;
        default: return ImageOrientation::Up;
    }
}

namespace {

bool swapsSides(ImageOrientation o) {
    return o == ImageOrientation::Left || o == ImageOrientation::Right ||
           o == ImageOrientation::LeftMirrored || o == ImageOrientation::RightMirrored;
}

}  // namespace

int StillPicture::width() const {
    return swapsSides(orientation) ? pixels.height() : pixels.width();
}
int StillPicture::height() const {
    return swapsSides(orientation) ? pixels.width() : pixels.height();
}
Bitmap StillPicture::upright() const { return turnUpright(pixels, orientation); }

Bitmap turnUpright(const Bitmap &stored, ImageOrientation orientation) {
    const int w = stored.width(), h = stored.height();
    if (w < 1 || h < 1) return stored;
    const bool swap = swapsSides(orientation);
    const int ow = swap ? h : w, oh = swap ? w : h;
    Bitmap out = *Bitmap::make(ow, oh);
    const std::uint8_t *src = stored.pixels().data();
    for (int y = 0; y < oh; ++y) {
        std::uint8_t *row = out.row(y);
        for (int x = 0; x < ow; ++x) {
            // Where the shown pixel (x, y) sits in the stored picture.
            int sx = x, sy = y;
            switch (orientation) {
                case ImageOrientation::UpMirrored: sx = w - 1 - x; break;
                case ImageOrientation::Down: sx = w - 1 - x, sy = h - 1 - y; break;
                case ImageOrientation::DownMirrored: sy = h - 1 - y; break;
                case ImageOrientation::LeftMirrored: sx = y, sy = x; break;
                case ImageOrientation::Right: sx = y, sy = h - 1 - x; break;
                case ImageOrientation::RightMirrored: sx = w - 1 - y, sy = h - 1 - x; break;
                case ImageOrientation::Left: sx = w - 1 - y, sy = x; break;
                case ImageOrientation::Up: break;
            }
            const std::uint8_t *p = src + (static_cast<size_t>(sy) * w + sx) * 4;
            row[x * 4 + 0] = p[0];
            row[x * 4 + 1] = p[1];
            row[x * 4 + 2] = p[2];
            row[x * 4 + 3] = p[3];
        }
    }
    return out;
}

std::optional<StillPicture> decodeStillPicture(const std::string &data) {
    if (auto jpeg = Bitmap::decodeJPEG(data))
        return StillPicture{std::move(*jpeg), orientationFromExif(exifOrientation(data))};
    if (auto png = Bitmap::decodePNG(data))
        return StillPicture{std::move(*png), ImageOrientation::Up};
    return std::nullopt;
}

}  // namespace platform::capture
