#pragma once
// What the recordings screen adds to the screen registry of platform/ui: the
// screen, the side menu's recordings section and the channel picker under
// their routing identifiers. Programs and tests call this once, after
// registerLiveScreens(). The named screenshots are app/playback/shots'
// (recordings_shots.h).

void registerRecordingsScreens();
