#pragma once
// Where a phone-shaped top-level window opens on a desktop screen: the
// phone's size when the screen's free area holds it with the window
// manager's frame around it, shortened (then narrowed) to what the area
// holds otherwise, never below the window's minimum, centred in the area.
// Pure arithmetic over the area a screen reports, so it is tested against
// any screen without one.

#include <QMargins>
#include <QRect>
#include <QSize>

namespace platform::ui {

// What a window manager draws around a window (title bar on top) and a
// little air, so that the frame is on the screen too.
constexpr QMargins kWindowFrameAllowance{12, 44, 12, 12};

// The smallest upright window whose screens still lay out without one
// control over another (a turned window takes it turned); below it the
// live view's page count would run into its playback button.
constexpr QSize kMinimumWindowSize{360, 600};

// The window's client geometry in `available` (a screen's available
// geometry, panels left out): `preferred` where it fits, else the room the
// area leaves, at least `minimum`.
QRect fitWindowGeometry(QSize preferred, QSize minimum, const QRect &available,
                        const QMargins &frame = kWindowFrameAllowance);

}  // namespace platform::ui
