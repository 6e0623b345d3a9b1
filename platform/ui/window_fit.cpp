#include "platform/ui/window_fit.h"

#include <algorithm>

#include "platform/ui/screen_metrics.h"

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

QRect firstWindowGeometry(const QRect &available, const QMargins &frame) {
    const bool wide = available.width() > available.height();
    return wide ? fitWindowGeometry(kLandscapeWindowSize, kMinimumWindowSize.transposed(),
                                    available, frame)
                : fitWindowGeometry(kDefaultWindowSize, kMinimumWindowSize, available, frame);
}

QRect keptWindowGeometry(const QRect &stored, QSize minimum, const QRect &available,
                         const QMargins &frame) {
    const QRect room = available.marginsRemoved(frame);
    const int width = std::max(minimum.width(), std::min(stored.width(), room.width()));
    const int height = std::max(minimum.height(), std::min(stored.height(), room.height()));
    // Moved in as little as it takes; the title bar wins over the bottom.
    const int left = std::max(room.left(), std::min(stored.left(), room.right() + 1 - width));
    const int top = std::max(room.top(), std::min(stored.top(), room.bottom() + 1 - height));
    return {left, top, width, height};
}

QRect grownWindowGeometry(const QRect &grown, const QRect &available, const QMargins &frame) {
    const QRect room = available.marginsRemoved(frame);
    const auto along = [](int at, int length, int first, int last, int roomFirst, int roomLast) {
        // With the frame where the area holds it, else the window alone.
        if (length > roomLast + 1 - roomFirst) {
            roomFirst = first;
            roomLast = last;
        }
        return std::max(roomFirst, std::min(at, roomLast + 1 - length));
    };
    const int left = along(grown.left(), grown.width(), available.left(), available.right(),
                           room.left(), room.right());
    const int top = along(grown.top(), grown.height(), available.top(), available.bottom(),
                          room.top(), room.bottom());
    return {QPoint(left, top), grown.size()};
}

}  // namespace platform::ui
