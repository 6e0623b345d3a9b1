#pragma once
// The add menu's and the manual add's identifiers, and how these
// screens make the screens they open.

namespace platform::ui {
class ViewController;
}

void registerDevicesAddScreens();

// A new screen of that identifier: the registered one, the routing table's
// (a stand-in while its library is missing), or a stand-in of its own name
// for a screen that is made in code rather than from a storyboard.
platform::ui::ViewController *zqAddMakeScreen(const char *identifier);
// The first screen of a new navigation stack of that identifier, taken out
// of it (the screen itself when the identifier gives no stack).
platform::ui::ViewController *zqAddFirstScreenOf(const char *identifier);
