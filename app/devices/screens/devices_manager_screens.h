#pragma once
// The devices manager under its routing identifiers (the screen, and the
// side menu's section with the screen at its root).

void registerDevicesManagerScreens();
