#pragma once
// The LAN-device edit screen's identifier.

void registerDevicesLanEditScreens();
