// The phone-shaped window on common laptop screens: the phone's size where
// the free area holds it and its frame, shortened (never narrowed first)
// where it does not, the minimum kept, frame and window centred.
#include "platform/ui/window_fit.h"

#include <gtest/gtest.h>

#include <QWidget>

#include "platform/ui/orientation_rules.h"
#include "platform/ui/screen_metrics.h"

using platform::ui::fitWindowGeometry;
using platform::ui::kDefaultWindowSize;
using platform::ui::kMinimumWindowSize;
using platform::ui::kWindowFrameAllowance;

namespace {

struct FitCase {
    const char *screen;
    QRect available;
    QRect expected;
};

TEST(WindowFit, OpensWhereTheScreensFreeAreaHoldsItAndItsFrame) {
    const FitCase cases[] = {
        // No panel (Xvfb, a kiosk): 768 - 56 of frame and air.
        {"1366x768", {0, 0, 1366, 768}, {488, 44, 390, 712}},
        // A top panel of 27 pixels leaves 741.
        {"1366x768 under a panel", {0, 27, 1366, 741}, {488, 71, 390, 685}},
        {"1280x720", {0, 0, 1280, 720}, {445, 44, 390, 664}},
        // Room for the whole phone: centred, frame included.
        {"1920x1080", {0, 0, 1920, 1080}, {765, 134, 390, 844}},
        // A second screen to the right of the first.
        {"1280x720 at 1920", {1920, 0, 1280, 720}, {2365, 44, 390, 664}},
        // Smaller than the minimum: the minimum, its title bar on the screen.
        {"800x600", {0, 0, 800, 600}, {205, 44, 390, 600}},
        {"320x480", {0, 0, 320, 480}, {12, 44, 360, 600}},
    };
    for (const FitCase &c : cases) {
        const QRect got = fitWindowGeometry(kDefaultWindowSize, kMinimumWindowSize, c.available);
        EXPECT_EQ(got, c.expected) << c.screen;
        // Window and frame inside the free area whenever the minimum allows.
        if (c.available.height() - 56 >= kMinimumWindowSize.height()) {
            EXPECT_TRUE(c.available.contains(got.marginsAdded(kWindowFrameAllowance))) << c.screen;
        }
    }
}

TEST(WindowFit, AWideScreenOpensALandscapeWindowAnUprightOneAPortrait) {
    const FitCase cases[] = {
        {"1366x768", {0, 0, 1366, 768}, {43, 44, 1280, 712}},
        {"1920x1080", {0, 0, 1920, 1080}, {320, 196, 1280, 720}},
        {"1024x600", {0, 0, 1024, 600}, {12, 44, 1000, 544}},
        {"768x1024", {0, 0, 768, 1024}, {189, 106, 390, 844}},
    };
    for (const FitCase &c : cases) {
        const QRect got = platform::ui::firstWindowGeometry(c.available);
        EXPECT_EQ(got, c.expected) << c.screen;
        EXPECT_TRUE(c.available.contains(got.marginsAdded(kWindowFrameAllowance))) << c.screen;
    }
}

TEST(WindowFit, AWindowLeftInsideTheScreenOpensThereAndOneOutsideIsMovedIn) {
    const QRect screen(0, 0, 1366, 768);
    const FitCase cases[] = {
        {"inside", {100, 80, 900, 500}, {100, 80, 900, 500}},
        // Off the right and the bottom (a larger screen then): moved in.
        {"off the corner", {1000, 500, 900, 500}, {454, 256, 900, 500}},
        // Above the top: the title bar comes back on the screen.
        {"above the top", {50, -30, 900, 500}, {50, 44, 900, 500}},
        // Larger than the screen: the room it has.
        {"too large", {0, 0, 1920, 1080}, {12, 44, 1342, 712}},
    };
    for (const FitCase &c : cases)
        EXPECT_EQ(
            platform::ui::keptWindowGeometry(c.available, kMinimumWindowSize.transposed(), screen),
            c.expected)
            << c.screen;
}

TEST(WindowFit, AWindowGrownPastTheScreensEdgeIsMovedBackAtItsSize) {
    const QRect screen(0, 0, 1920, 1080);
    const FitCase cases[] = {
        {"still inside", {320, 184, 1400, 800}, {320, 184, 1400, 800}},
        // Grown off the right and the bottom: back with its frame.
        {"off the corner", {320, 184, 1600, 1000}, {308, 68, 1600, 1000}},
        // As large as the screen: at its corner, no room left for a frame.
        {"the screen's size", {320, 184, 1920, 1080}, {0, 0, 1920, 1080}},
        // Only its width leaves no room for the frame.
        {"the screen's width", {320, 184, 1920, 700}, {0, 184, 1920, 700}},
    };
    for (const FitCase &c : cases)
        EXPECT_EQ(platform::ui::grownWindowGeometry(c.available, screen), c.expected) << c.screen;
}

TEST(WindowFit, ATurnTurnsTheMinimumWithTheWindow) {
    using platform::ui::Orientation;
    using platform::ui::OrientationRules;
    using platform::ui::ScreenMetrics;
    QWidget window;
    window.setMinimumSize(kMinimumWindowSize);
    window.resize(390, 664);
    ASSERT_TRUE(
        OrientationRules::requestOrientation(&window, nullptr, Orientation::LandscapeRight));
    EXPECT_EQ(window.size(), QSize(664, 390));
    EXPECT_EQ(window.minimumSize(), kMinimumWindowSize.transposed());
    ASSERT_TRUE(OrientationRules::requestOrientation(&window, nullptr, Orientation::Portrait));
    EXPECT_EQ(window.size(), QSize(390, 664));
    EXPECT_EQ(window.minimumSize(), kMinimumWindowSize);
    ScreenMetrics::setStatusBarOrientation(std::nullopt);
}

}  // namespace
