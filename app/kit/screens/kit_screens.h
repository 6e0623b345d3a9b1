#pragma once
// What the UI kit adds to the screen registry of platform/ui: its base
// screens under their routing identifiers. Programs and tests call this
// once; a static library would otherwise drop registrars nothing refers
// to. The kit's named screenshots are app/kit/shots' (kit_shots.h).

void registerKitScreens();

// Called by the one above.
void installScreenTextLocalisation();
void registerBaseScreens();
