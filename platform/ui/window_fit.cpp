#include "platform/ui/window_fit.h"

#include <algorithm>

namespace platform::ui {

QRect fitWindowGeometry(QSize preferred, QSize minimum, const QRect &available,
                        const QMargins &frame) {
    const int frameWidth = frame.left() + frame.right();
    const int frameHeight = frame.top() + frame.bottom();
    const int roomWidth = std::max(0, available.width() - frameWidth);
    const int roomHeight = std::max(0, available.height() - frameHeight);
    // The phone's width is kept as long as the area allows: a shorter window
    // scrolls, a narrower one would crowd every row.
    const int width = std::max(minimum.width(), std::min(preferred.width(), roomWidth));
    const int height = std::max(minimum.height(), std::min(preferred.height(), roomHeight));
    // The frame and the window centred together.
    // A screen smaller than the minimum keeps the title bar on it.
    const int left =
        available.left() + std::max(0, (available.width() - width - frameWidth) / 2) + frame.left();
    const int top = available.top() + std::max(0, (available.height() - height - frameHeight) / 2) +
                    frame.top();
    return {left, top, width, height};
}

}  // namespace platform::ui
