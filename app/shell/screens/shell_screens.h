#pragma once
// What the shell's screens add to the screen registry of platform/ui: the
// screens under their routing identifiers. Programs and tests call this
// once, after registerKitScreens(). The named screenshots are
// app/shell/shots' (shell_shots.h).

void registerShellScreens();

// One per area, called by the one above.
void registerRootScreens();     // root container, side menu
void registerWelcomeScreens();  // welcome screen, consent dialog, permission alert
void registerWebScreens();      // web page screens
