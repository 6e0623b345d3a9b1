#pragma once
// What the alarm screens add to the screen registry of platform/ui: each
// screen under its routing identifier. Programs and tests call this once,
// after registerKitScreens(). The named screenshots are app/alarm/shots'
// (alarm_shots.h).

void registerAlarmScreens();
