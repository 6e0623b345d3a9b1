#pragma once
// What the UI kit adds to the registries of platform/ui: its base screens
// under their routing identifiers, and its named screenshots ("kit.*").
// Programs and tests call these once; a static library would otherwise drop
// registrars nothing refers to.

void registerKitScreens();
void registerKitShots();

// One per area of the kit, called by the two above.
void installScreenTextLocalisation();
void registerBaseScreens();
void registerBaseScreenShots();
void registerAlertShots();
void registerCategoryShots();
void registerPickerShots();
void registerVideoShots();
