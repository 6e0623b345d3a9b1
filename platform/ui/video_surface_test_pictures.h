#pragma once
// Pictures and checks the video surface's tests share (offscreen and GL).
#include <QImage>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "platform/ui/video_surface.h"

namespace platform::ui::testing {

// One colour all over.
inline std::vector<uint8_t> flatPicture(int width, int height, uint8_t y, uint8_t u, uint8_t v) {
    const I420Layout l = I420Layout::of(width, height);
    std::vector<uint8_t> bytes(l.frameSize, y);
    std::fill(bytes.begin() + l.uOffset, bytes.begin() + l.vOffset, u);
    std::fill(bytes.begin() + l.vOffset, bytes.end(), v);
    return bytes;
}

// Dark on the left of column `edge`, light from it on, in luma and chroma
// alike (the chroma edge at edge / 2), so that rows read at a wrong stride
// move the edge.
inline std::vector<uint8_t> edgePicture(int width, int height, int edge) {
    const I420Layout l = I420Layout::of(width, height);
    std::vector<uint8_t> bytes(l.frameSize);
    for (int row = 0; row < height; ++row)
        for (int col = 0; col < width; ++col)
            bytes[int64_t{row} * width + col] = col < edge ? 30 : 220;
    for (int row = 0; row < l.chromaHeight; ++row)
        for (int col = 0; col < l.chromaWidth; ++col) {
            const int64_t at = int64_t{row} * l.chromaWidth + col;
            bytes[l.uOffset + at] = col < edge / 2 ? 100 : 160;
            bytes[l.vOffset + at] = col < edge / 2 ? 100 : 160;
        }
    return bytes;
}

// The first column of a row whose green is past the middle: where the edge
// shows.
inline int edgeColumn(const QImage &image, int row) {
    for (int col = 0; col < image.width(); ++col)
        if (qGreen(image.pixel(col, row)) > 128) return col;
    return -1;
}

inline bool near(QRgb a, QRgb b, int tolerance) {
    return std::abs(qRed(a) - qRed(b)) <= tolerance &&
           std::abs(qGreen(a) - qGreen(b)) <= tolerance &&
           std::abs(qBlue(a) - qBlue(b)) <= tolerance;
}

}  // namespace platform::ui::testing
