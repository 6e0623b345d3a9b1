#pragma once
// What live view's widgets add to the screen registry of platform/ui: the
// screens under their routing identifiers. Programs and tests call this
// once, after registerKitScreens(). The named screenshots are
// app/live/shots' (live_shots.h).

void registerLiveScreens();

// One per area, called by the one above.
void registerLiveViewScreens();  // the live view screen
