#pragma once
// What the screens ask of the display: the current mode's pixel size (for
// the notched-screen test), the status bar's orientation, the scale. On a
// desktop the orientation follows the window's shape; tests set both.

#include <QSize>
#include <optional>

class QWidget;

namespace platform::ui {

// Status-bar orientations, numbered as the screens store them.
enum class Orientation {
    Unknown = 0,
    Portrait = 1,
    PortraitUpsideDown = 2,
    LandscapeRight = 3,
    LandscapeLeft = 4
};
// Interface orientation masks: one bit per orientation above.
constexpr unsigned kMaskPortrait = 1u << 1;
constexpr unsigned kMaskPortraitUpsideDown = 1u << 2;
constexpr unsigned kMaskLandscapeRight = 1u << 3;
constexpr unsigned kMaskLandscapeLeft = 1u << 4;
constexpr unsigned kMaskAllButUpsideDown = kMaskPortrait | kMaskLandscapeLeft | kMaskLandscapeRight;

// The phone-shaped window a screen opens in unless it is resized.
constexpr QSize kDefaultWindowSize{390, 844};

class ScreenMetrics {
public:
    // The main screen's current mode in pixels; empty when there is none.
    static std::optional<QSize> modePixelSize();
    // Tests (and the notch test of screenshots) fix the mode; empty restores
    // the display's own.
    static void setModePixelSize(std::optional<QSize> size);
    static void clearModePixelSize();

    // The orientation of `window`'s status bar: the one set, else landscape
    // right when the window is wider than high, portrait otherwise.
    static Orientation statusBarOrientation(const QWidget *window = nullptr);
    static void setStatusBarOrientation(std::optional<Orientation> orientation);
    static bool isLandscape(Orientation o) {
        return o == Orientation::LandscapeRight || o == Orientation::LandscapeLeft;
    }
    static bool isPortrait(Orientation o) {
        return o == Orientation::Portrait || o == Orientation::PortraitUpsideDown;
    }
    static double scale();
};

}  // namespace platform::ui
