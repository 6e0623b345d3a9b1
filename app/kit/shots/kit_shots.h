#pragma once
// The UI kit's named screenshots ("kit.*") for the screenshot tool. Call
// once, after registerKitScreens().

void registerKitShots();

// One per area of the kit, called by the one above.
void registerBaseScreenShots();
void registerAlertShots();
void registerCategoryShots();
void registerPickerShots();
void registerVideoShots();
