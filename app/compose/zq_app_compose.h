#pragma once
// The app's composition: what builds its screens and their services, the
// same for the program (app/main's zq_app_program.h) and the screenshot
// tool's scenes, so that a scene draws what a person starting the program
// sees. The process's start, its arguments and the runs they ask for are
// the program's.

#include <functional>

#include "app/main/zq_app_options.h"

class ZQAppDelegate;
class ZQAppWindow;

// Before the QApplication, once per process: the delegate, which lives as
// long as the process, the composition root (zq_app_composition.h) with
// the delegate's file server as the device manager's, the device handle
// switch's neighbours; the delegate installed as the application's.
ZQAppDelegate *zqComposeAppServices();

// Every screens library's screens, with what the options set up before the
// window opens (--scan-frames) in its place among them.
void zqRegisterAppScreens(const ZQAppOptions &options);

// With the QApplication made, once per process: the app's fonts, the main
// queue on Qt's loop, every screen, the widget presenter that draws toasts
// and HUDs in the window, the desktop's seams (web addresses in the
// browser, the live screen's configuration page, the hand-offs to live
// view, the fisheye view's device editor) and the window's orientation
// rule.
void zqComposeAppScreens(ZQAppDelegate *delegate, const ZQAppOptions &options);

// The app's window over the main storyboard's first screen, not shown;
// closing it quits Qt's loop.
ZQAppWindow *zqMakeAppWindow();
