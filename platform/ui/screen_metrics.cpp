/*
 * Answers questions about the display, preferring values set by hand, kept under a mutex, over
 * what Qt reports.
 */
#include "platform/ui/screen_metrics.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <mutex>

namespace platform::ui {

namespace {
std::mutex gMutex;
// Kept apart from gMode because an empty mode can be set on purpose: that means no mode at all,
// while false here means ask the display.
bool gModeSet = false;
std::optional<QSize> gMode;
std::optional<Orientation> gOrientation;
}  // namespace

std::optional<QSize> ScreenMetrics::modePixelSize() {
    {
        std::lock_guard<std::mutex> lock(gMutex);
        if (gModeSet) return gMode;
    }
    QScreen *screen = QGuiApplication::primaryScreen();
    if (!screen) return std::nullopt;
    // Qt's size is in logical units: 390 x 844 at a ratio of 3 gives 1170 x 2532 pixels.
    return screen->size() * screen->devicePixelRatio();
}

void ScreenMetrics::setModePixelSize(std::optional<QSize> size) {
    std::lock_guard<std::mutex> lock(gMutex);
    gModeSet = true;
    gMode = size;
}

void ScreenMetrics::clearModePixelSize() {
    std::lock_guard<std::mutex> lock(gMutex);
    gModeSet = false;
    gMode.reset();
}

Orientation ScreenMetrics::statusBarOrientation(const QWidget *window) {
    {
        std::lock_guard<std::mutex> lock(gMutex);
        if (gOrientation) return *gOrientation;
    }
    if (!window) return Orientation::Portrait;
    // The top-level window's shape decides, whichever child was passed; a square one counts as
    // portrait.
    const QWidget *top = window->window();
    return top->width() > top->height() ? Orientation::LandscapeRight : Orientation::Portrait;
}

void ScreenMetrics::setStatusBarOrientation(std::optional<Orientation> orientation) {
    std::lock_guard<std::mutex> lock(gMutex);
    gOrientation = orientation;
}

double ScreenMetrics::scale() {
    QScreen *screen = QGuiApplication::primaryScreen();
    return screen ? screen->devicePixelRatio() : 1.0;
}

}  // namespace platform::ui
