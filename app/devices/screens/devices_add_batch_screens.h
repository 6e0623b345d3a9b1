#pragma once
// The screens that add found LAN devices, by identifier, and their shots:
// the auto-search list, the new-device list and the device account form.

void registerDevicesAddBatchScreens();
void registerDevicesAddBatchShots();
