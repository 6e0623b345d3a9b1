#pragma once
// The share screen area's own registration steps, called from
// share_device_registration.cpp.

void registerShareViewsShots();
void registerShareDeviceViewController();
void registerShareDeviceScreenShots();
