#pragma once
// The add menu and the manual add, registered under their identifiers.

void registerDevicesAddScreens();
