#pragma once
// Where the app's top-level window opens on a desktop screen: landscape on
// a screen wider than tall, the phone's portrait on an upright one, at its
// size when the screen's free area holds it with the window manager's frame
// around it, shortened (then narrowed) to what the area holds otherwise,
// never below the window's minimum, centred in the area; or where the
// person left it, moved back inside the area when it no longer fits.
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

// A desktop's own shape for a screen wider than tall: the window opens
// landscape there (the phone's portrait on an upright screen), at most this
// size, so that live view's many panes are not phone-sized.
constexpr QSize kLandscapeWindowSize{1280, 720};

// The window's first client geometry on a screen with this free area:
// landscape on a wide one, portrait on an upright one, fitted and centred.
QRect firstWindowGeometry(const QRect &available, const QMargins &frame = kWindowFrameAllowance);

// Where a window the person left at `stored` (client geometry) opens again
// in `available`: as it was when it and its frame lie inside the area,
// else shrunk to the room (never below `minimum`) and moved inside.
QRect keptWindowGeometry(const QRect &stored, QSize minimum, const QRect &available,
                         const QMargins &frame = kWindowFrameAllowance);

// Where a window just grown to `grown` (client geometry) stays on the
// screen with this free area: at its size, moved in as little as it takes
// along each side the area holds with the frame (else with none, at the
// area's edge), so that its new part is not off the screen.
QRect grownWindowGeometry(const QRect &grown, const QRect &available,
                          const QMargins &frame = kWindowFrameAllowance);

}  // namespace platform::ui
