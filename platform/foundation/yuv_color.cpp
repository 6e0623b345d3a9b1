/*
 * Turns a stream's colour description into a matrix and offset, and applies them to single pixels.
 * Decoder codes become a YuvColor that may have gaps, yuvToRgb fills those by picture height
 * before it computes, and yuvPixelToRgb uses the result.
 */
#include "platform/foundation/yuv_color.h"

#include <algorithm>
#include <cmath>

namespace platform {

YuvColor YuvColor::resolved(int height) const {
    YuvColor c = *this;
    if (c.range == YuvRange::Unspecified) c.range = YuvRange::Limited;
    if (c.matrix == YuvMatrix::Unspecified)
        c.matrix = height >= 720 ? YuvMatrix::Bt709 : YuvMatrix::Bt601;
    return c;
}

YuvColor yuvColorFromCodes(int avColorRange, int avColorSpace, bool fullRangeFormat) {
    YuvColor c;
    // The pixel format wins over the stream's code: a full-range format with code 1 is still Full.
    if (fullRangeFormat || avColorRange == 2)
        c.range = YuvRange::Full;
    else if (avColorRange == 1)
        c.range = YuvRange::Limited;
    if (avColorSpace == 1)
        c.matrix = YuvMatrix::Bt709;
    else if (avColorSpace == 4 || avColorSpace == 5 || avColorSpace == 6)
        c.matrix = YuvMatrix::Bt601;
    return c;
}

YuvToRgb yuvToRgb(YuvColor color, int height) {
    const YuvColor c = color.resolved(height);
    const bool bt709 = c.matrix == YuvMatrix::Bt709;
    const double kr = bt709 ? 0.2126 : 0.299;
    const double kb = bt709 ? 0.0722 : 0.114;
    const double kg = 1 - kr - kb;
    // Samples in 0..1 as textures give them: limited range spans 16..235
    // for Y and 16..240 around 128 for chroma, full range all of 0..255.
    const bool limited = c.range == YuvRange::Limited;
    // Stretches the limited span to 0..1: Y 235 gives (235 - 16) / 255 * 255 / 219 = 1.
    const double ys = limited ? 255.0 / 219.0 : 1.0;
    const double cs = limited ? 255.0 / 224.0 : 1.0;
    YuvToRgb m{};
    m.offset[0] = static_cast<float>(limited ? 16.0 / 255.0 : 0.0);
    m.offset[1] = m.offset[2] = static_cast<float>(128.0 / 255.0);
    const double rv = 2 * (1 - kr);
    const double bu = 2 * (1 - kb);
    const double gu = 2 * kb * (1 - kb) / kg;
    const double gv = 2 * kr * (1 - kr) / kg;
    // Column by column, the shares of Y, U and V in red, green and blue; U adds nothing to red and
    // V nothing to blue.
    const double columns[9] = {ys, ys, ys, 0, -gu * cs, bu * cs, rv * cs, -gv * cs, 0};
    for (int i = 0; i < 9; ++i) m.matrix[i] = static_cast<float>(columns[i]);
    return m;
}

void yuvPixelToRgb(const YuvToRgb &m, uint8_t y, uint8_t u, uint8_t v, uint8_t rgb[3]) {
    const float in[3] = {y / 255.0f - m.offset[0], u / 255.0f - m.offset[1],
                         v / 255.0f - m.offset[2]};
    for (int row = 0; row < 3; ++row) {
        const float x =
            m.matrix[row] * in[0] + m.matrix[3 + row] * in[1] + m.matrix[6 + row] * in[2];
        // Clamping comes before the narrowing cast, which would otherwise wrap: -1 would become
        // 255.
        rgb[row] = static_cast<uint8_t>(std::clamp(std::lround(x * 255.0f), 0L, 255L));
    }
}

}  // namespace platform
