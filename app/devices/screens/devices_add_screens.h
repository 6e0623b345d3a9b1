#pragma once
// The add menu's and the manual add's identifiers, and how these
// screens make the screens they open.

namespace platform::ui {
class ViewController;
}

void registerDevicesAddScreens();

// The first screen of a new navigation stack of that identifier (the
// registered one, the routing table's, or a stand-in of its own name), taken
// out of it (the screen itself when the identifier gives no stack).
platform::ui::ViewController *zqAddFirstScreenOf(const char *identifier);
