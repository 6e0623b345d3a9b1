#pragma once
// The program's start in two steps, shared by talvex_app's main() and the
// end-to-end flows (app/flows), so that a flow drives exactly the program a
// person starts: the same composition, screens, presenter, window and seams.

#include <functional>

#include "app/main/zq_app_options.h"

class ZQAppDelegate;
class ZQAppWindow;

// Before the QApplication: the home (--home), the cloud options, the
// composition root, the launch search of a run with a user at the window and
// the device handle switch's neighbours; the delegate is installed and
// answered. It lives as long as the process. Once per process.
ZQAppDelegate *zqStartAppProgram(const ZQAppOptions &options);

// With the QApplication made (and the home claimed, zq_app_instance.h):
// the app's fonts, the main queue on Qt's loop,
// every screen, the desktop's seams and the presenter that draws toasts and
// HUDs in the window; then the window is shown, a later start on the same
// home shows it again instead of running beside it, and the launch runs, with
// --snapshot and --add-device started as the options ask. `end(status)` runs
// once that run is over (the window is closing; the program quits its loop
// from the window's close). Once per process.
ZQAppWindow *zqOpenAppWindow(ZQAppDelegate *delegate, const ZQAppOptions &options,
                             std::function<void(int status)> end);

// After the run, right before the process ends: a reset asked for on the
// lock screen clears the home's folders now rather than at the next start
// (its keychain items went when it was asked; any the end wrote go too).
void zqEndAppProgram();
