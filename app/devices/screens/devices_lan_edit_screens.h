#pragma once
// The LAN-device edit screen's identifier and its shots: the address form
// and the DDNS form.

void registerDevicesLanEditScreens();
void registerDevicesLanEditShots();
