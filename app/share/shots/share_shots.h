#pragma once
// The sharing screens' named screenshots ("share.*") for the screenshot
// tool. Call once, after registerShareScreens().

void registerShareShots();

// One per area, called by the one above.
void registerShareQrShots();      // the share QR codes' list and detail
void registerShareRecordShots();  // the share records, the password, the channel chooser
void registerShareDeviceShots();  // the share screen and its views

// Each area's shots files.
void registerSharePasswordShots();
void registerShareRecordListShots();
void registerShareChannelsChooseShots();
void registerShareViewsShots();
void registerShareDeviceScreenShots();
