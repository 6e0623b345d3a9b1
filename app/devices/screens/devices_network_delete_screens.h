#pragma once
// The shots of the devices manager's network test ("devices.network-test.*").

void registerDevicesNetworkDeleteShots();
