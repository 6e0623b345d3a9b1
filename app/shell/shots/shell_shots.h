#pragma once
// The shell's named screenshots ("shell.*") for the screenshot tool. Call
// once, after registerShellScreens() and registerKitShots().

void registerShellShots();

// One per area, called by the one above.
void registerRootShots();     // root container, side menu
void registerWelcomeShots();  // welcome screen, consent dialog, permission alert
void registerWebShots();      // web page screens
void registerH5Shots();       // HTML5 configuration screen and its pickers
