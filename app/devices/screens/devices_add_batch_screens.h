#pragma once
// The screens that add found LAN devices, by identifier: the auto-search
// list, the new-device list and the device account form.

void registerDevicesAddBatchScreens();
