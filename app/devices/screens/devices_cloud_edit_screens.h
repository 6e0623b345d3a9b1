#pragma once
// The cloud-device edit and the password recovery's result page in the
// registries: the screens under their identifiers, the shots
// "devices.cloud-edit.*" and "devices.recovery.result-*".

void registerDevicesCloudEditScreens();
void registerDevicesCloudEditShots();
