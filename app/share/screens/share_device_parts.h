#pragma once
// The share screen area's own registration step, called from
// share_device_registration.cpp.

void registerShareDeviceViewController();
