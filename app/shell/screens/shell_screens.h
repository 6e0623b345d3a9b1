#pragma once
// What the shell's screens add to the registries of platform/ui: the screens
// under their routing identifiers, and the named screenshots ("shell.*").
// Programs and tests call these once, after registerKitScreens() /
// registerKitShots().

void registerShellScreens();
void registerShellShots();

// One per area, called by the two above.
void registerRootScreens();  // root container, side menu
void registerRootShots();
void registerWelcomeScreens();  // welcome screen, consent dialog, permission alert
void registerWelcomeShots();
void registerWebScreens();  // web page screens
void registerWebShots();
void registerH5Screens();  // HTML5 configuration screen and its pickers
void registerH5Shots();
