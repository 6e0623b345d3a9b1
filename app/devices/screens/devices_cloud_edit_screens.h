#pragma once
// The cloud-device edit and the password recovery's result page under
// their identifiers in the screen registry.

void registerDevicesCloudEditScreens();
